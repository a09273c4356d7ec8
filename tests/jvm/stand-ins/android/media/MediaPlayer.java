package android.media;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

// Stand-in: keeps the state a real player would have (source, looping, volume, playing); every player not
// yet released can be listed by the test.
public class MediaPlayer {
    private static final List<MediaPlayer> sUnreleased = new ArrayList<>();

    private String mSource;
    private boolean mPrepared, mPlaying, mLooping;
    private float mVolume = 1;

    public MediaPlayer() {
        synchronized (sUnreleased) {
            sUnreleased.add(this);
        }
    }

    public void setAudioAttributes(AudioAttributes attributes) {}

    public void setDataSource(String path) throws IOException {
        if (!new File(path).isFile()) throw new FileNotFoundException(path + ": open failed: ENOENT");
        mSource = path;
    }

    public void prepare() throws IOException {
        if (mSource == null) throw new IllegalStateException("prepare without a data source");
        if (!StandInDecoder.decodes(mSource)) throw new IOException("Prepare failed.: status=0x1");
        mPrepared = true;
    }

    public void start() {
        if (!mPrepared) throw new IllegalStateException("start before prepare");
        mPlaying = true;
    }

    public void pause() { mPlaying = false; }

    public void stop() {
        mPlaying = false;
        mPrepared = false;
    }

    public void release() {
        mPlaying = false;
        synchronized (sUnreleased) {
            sUnreleased.remove(this);
        }
    }

    public void setLooping(boolean looping) { mLooping = looping; }
    public boolean isLooping() { return mLooping; }
    public boolean isPlaying() { return mPlaying; }
    public void setVolume(float leftVolume, float rightVolume) { mVolume = leftVolume; }

    // ---- stand-in only
    public static List<MediaPlayer> unreleased() {
        synchronized (sUnreleased) {
            return new ArrayList<>(sUnreleased);
        }
    }
    public String dataSource() { return mSource; }
    public float volume() { return mVolume; }
}
