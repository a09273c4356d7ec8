package android.media;

import java.io.File;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

// Stand-in: loads by checking that the file opens (load answers 0 when not) and decodes, and reports it later
// on a thread of its own, as the real pool does; each stream played is a record the test can read.
public class SoundPool {
    public interface OnLoadCompleteListener {
        void onLoadComplete(SoundPool soundPool, int sampleId, int status);
    }

    public static class Builder {
        public Builder setMaxStreams(int maxStreams) { return this; }
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public SoundPool build() { return new SoundPool(); }
    }

    // Stand-in only: one stream played, with its state now.
    public static final class Stream {
        public final String path;
        public volatile float volume;
        public volatile boolean paused, stopped;

        Stream(String path, float volume) {
            this.path = path;
            this.volume = volume;
        }
    }

    private static final List<Stream> sStreams = new ArrayList<>();

    private final ExecutorService mReporter = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "SoundPool stand-in");
        thread.setDaemon(true);
        return thread;
    });
    private final Map<Integer, String> mSamples = new HashMap<>();
    private final Map<Integer, Stream> mStreams = new HashMap<>();
    private OnLoadCompleteListener mListener;
    private int mNextSample = 1, mNextStream = 1;

    private SoundPool() {}

    public synchronized void setOnLoadCompleteListener(OnLoadCompleteListener listener) { mListener = listener; }

    public synchronized int load(String path, int priority) {
        if (!new File(path).isFile()) return 0;
        final int sampleId = mNextSample++;
        final boolean decodes = StandInDecoder.decodes(path);
        if (decodes) mSamples.put(sampleId, path);
        final OnLoadCompleteListener listener = mListener;
        mReporter.execute(() -> {
            if (listener != null) listener.onLoadComplete(this, sampleId, decodes ? 0 : 1);
        });
        return sampleId;
    }

    public synchronized boolean unload(int sampleId) { return mSamples.remove(sampleId) != null; }

    public synchronized int play(int soundId, float leftVolume, float rightVolume, int priority, int loop, float rate) {
        String path = mSamples.get(soundId);
        if (path == null) return 0;
        Stream stream = new Stream(path, leftVolume);
        synchronized (sStreams) {
            sStreams.add(stream);
        }
        mStreams.put(mNextStream, stream);
        return mNextStream++;
    }

    public synchronized void pause(int streamId) {
        Stream stream = mStreams.get(streamId);
        if (stream != null) stream.paused = true;
    }

    public synchronized void resume(int streamId) {
        Stream stream = mStreams.get(streamId);
        if (stream != null) stream.paused = false;
    }

    public synchronized void stop(int streamId) {
        Stream stream = mStreams.remove(streamId);
        if (stream != null) stream.stopped = true;
    }

    public synchronized void setVolume(int streamId, float leftVolume, float rightVolume) {
        Stream stream = mStreams.get(streamId);
        if (stream != null) stream.volume = leftVolume;
    }

    public synchronized void release() {
        for (Stream stream : mStreams.values()) stream.stopped = true;
        mStreams.clear();
        mSamples.clear();
        mReporter.shutdown();
    }

    // ---- stand-in only: every stream played by any pool, in order
    public static List<Stream> streams() {
        synchronized (sStreams) {
            return new ArrayList<>(sStreams);
        }
    }
}
