// The game's sound on Android, played from the unpacked asset files. Effects (sounds played once) are
// decoded into a SoundPool and mixed from memory; music (looping sounds) streams from its file through a
// MediaPlayer of its own. The native audio backend calls every method on the GL thread, with the instance
// ids it chooses; a preload's outcome goes back to it through nativeLoaded, on the GL thread too (through
// the executor this is given), never from inside the call that asked for it.
//
// A sound that cannot be loaded or played is answered with the reason, which the native side logs with
// the file's name; nothing here throws into the game.
package jp.vornk.quimbelpuzzle;

import android.media.AudioAttributes;
import android.media.MediaMetadataRetriever;
import android.media.MediaPlayer;
import android.media.SoundPool;
import java.io.IOException;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Executor;

public final class GameAudio {
    // Effects that may sound at once; SoundPool stops the oldest beyond that.
    private static final int MAX_EFFECTS = 8;

    // An effect file in the pool: loading, then loaded with its length.
    private static final class Sample {
        final String path;
        final int sampleId;
        boolean loaded;
        long lengthNanos;
        final List<Integer> waitingRequests = new ArrayList<>();
        final List<Integer> waitingPlays = new ArrayList<>();

        Sample(String path, int sampleId) {
            this.path = path;
            this.sampleId = sampleId;
        }
    }

    // One effect played: its SoundPool stream (0 until its sample has loaded) and when it ends. SoundPool
    // tells nobody when a stream ends, so the sample's length says it.
    private static final class Effect {
        final Sample sample;
        float volume;
        int stream;
        long endNanos;
        long remainingNanos;  // while paused

        Effect(Sample sample, float volume) {
            this.sample = sample;
            this.volume = volume;
        }
    }

    private final Executor mGlThread;
    private final SoundPool mPool;
    private final AudioAttributes mMusicAttributes;
    private final Map<String, Sample> mSamples = new HashMap<>();       // by file
    private final Map<Integer, Sample> mSamplesById = new HashMap<>();  // by SoundPool sample id
    private final Map<Integer, Effect> mEffects = new HashMap<>();      // by instance id
    private final Map<Integer, MediaPlayer> mMusic = new HashMap<>();   // by instance id
    private boolean mPaused;

    // `glThread` runs a task on the game's GL thread (GLSurfaceView::queueEvent).
    public GameAudio(Executor glThread) {
        mGlThread = glThread;
        mPool = new SoundPool.Builder()
                    .setMaxStreams(MAX_EFFECTS)
                    .setAudioAttributes(attributes(AudioAttributes.CONTENT_TYPE_SONIFICATION))
                    .build();
        // The pool reports on a thread of its own choosing: the outcome is handled on the GL thread.
        mPool.setOnLoadCompleteListener((pool, sampleId, status) -> mGlThread.execute(() -> loaded(sampleId, status)));
        mMusicAttributes = attributes(AudioAttributes.CONTENT_TYPE_MUSIC);
    }

    private static AudioAttributes attributes(int contentType) {
        return new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME).setContentType(contentType).build();
    }

    // ---- what the native backend calls, on the GL thread

    // Loads `path`; nativeLoaded(request, null or the reason) follows. A long file (music) is only checked
    // to open and decode: it streams when played.
    public void preload(int request, String path, boolean streamed) {
        if (streamed) {
            String error = null;
            MediaPlayer check = new MediaPlayer();
            try {
                check.setDataSource(path);
                check.prepare();
            } catch (IOException | RuntimeException e) {
                error = "the music player cannot open it: " + e.getMessage();
            } finally {
                check.release();
            }
            report(request, error);
            return;
        }
        Sample sample = mSamples.get(path);
        if (sample == null) {
            sample = load(path);
            if (sample == null) {
                report(request, "the effect player cannot open it");
                return;
            }
        }
        if (sample.loaded) report(request, null);
        else sample.waitingRequests.add(request);
    }

    // Starts instance `id` of `path` at `volume`; answers null, or why it cannot play. An effect whose file
    // is still loading starts once it has.
    public String play(int id, String path, boolean loop, float volume) {
        if (loop) return playMusic(id, path, volume);
        forgetEndedEffects();
        Sample sample = mSamples.containsKey(path) ? mSamples.get(path) : load(path);
        if (sample == null) return "the effect player cannot open it";
        Effect effect = new Effect(sample, volume);
        mEffects.put(id, effect);
        if (sample.loaded) start(id, effect);
        else sample.waitingPlays.add(id);
        return null;
    }

    public void stop(int id) {
        MediaPlayer music = mMusic.remove(id);
        if (music != null) {
            inAnyState(music::stop);
            music.release();
        }
        Effect effect = mEffects.remove(id);
        if (effect != null && effect.stream != 0) mPool.stop(effect.stream);
    }

    public void stopAll() {
        for (Integer id : new ArrayList<>(mMusic.keySet())) stop(id);
        for (Integer id : new ArrayList<>(mEffects.keySet())) stop(id);
    }

    // Everything holds where it is until resumeAll; sounds started meanwhile start held.
    public void pauseAll() {
        if (mPaused) return;
        mPaused = true;
        for (MediaPlayer music : mMusic.values())
            if (music.isPlaying()) inAnyState(music::pause);  // pausing a player never started is an error
        long now = System.nanoTime();
        for (Effect effect : mEffects.values()) {
            if (effect.stream == 0) continue;
            mPool.pause(effect.stream);
            effect.remainingNanos = Math.max(0, effect.endNanos - now);
        }
    }

    public void resumeAll() {
        if (!mPaused) return;
        mPaused = false;
        for (MediaPlayer music : mMusic.values()) inAnyState(music::start);
        long now = System.nanoTime();
        for (Effect effect : mEffects.values()) {
            if (effect.stream == 0) continue;
            mPool.resume(effect.stream);
            effect.endNanos = now + effect.remainingNanos;
        }
    }

    public void setVolume(int id, float volume) {
        MediaPlayer music = mMusic.get(id);
        if (music != null) music.setVolume(volume, volume);
        Effect effect = mEffects.get(id);
        if (effect == null) return;
        effect.volume = volume;
        if (effect.stream != 0) mPool.setVolume(effect.stream, volume, volume);
    }

    // Music plays until stopped, paused or not; an effect until its length has passed (or, still loading,
    // until it has started and ended).
    public boolean isPlaying(int id) {
        if (mMusic.containsKey(id)) return true;
        Effect effect = mEffects.get(id);
        if (effect == null) return false;
        if (effect.stream == 0) return true;
        return mPaused ? effect.remainingNanos > 0 : System.nanoTime() < effect.endNanos;
    }

    // ---- the app's own

    // Stops every sound and frees the players; the app calls it once the game has ended.
    public void release() {
        stopAll();
        mPool.release();
        mSamples.clear();
        mSamplesById.clear();
    }

    // ---- inside

    private Sample load(String path) {
        int sampleId = mPool.load(path, 1);
        if (sampleId == 0) return null;
        Sample sample = new Sample(path, sampleId);
        mSamples.put(path, sample);
        mSamplesById.put(sampleId, sample);
        return sample;
    }

    private void loaded(int sampleId, int status) {
        Sample sample = mSamplesById.get(sampleId);
        if (sample == null) return;  // released meanwhile
        String error = null;
        if (status == 0) {
            sample.loaded = true;
            sample.lengthNanos = lengthNanos(sample.path);
        } else {
            // Forgotten, so a later preload tries again.
            error = "the effect player cannot decode it (status " + status + ")";
            mSamples.remove(sample.path);
            mSamplesById.remove(sampleId);
            mPool.unload(sampleId);
        }
        for (int request : sample.waitingRequests) nativeLoaded(request, error);
        sample.waitingRequests.clear();
        for (int id : sample.waitingPlays) {
            Effect effect = mEffects.get(id);
            if (effect == null || effect.sample != sample) continue;  // stopped before it could start
            if (error == null) start(id, effect);
            else mEffects.remove(id);
        }
        sample.waitingPlays.clear();
    }

    private void start(int id, Effect effect) {
        effect.stream = mPool.play(effect.sample.sampleId, effect.volume, effect.volume, 1, 0, 1f);
        if (effect.stream == 0) {
            mEffects.remove(id);
            return;
        }
        effect.endNanos = System.nanoTime() + effect.sample.lengthNanos;
        if (mPaused) {
            mPool.pause(effect.stream);
            effect.remainingNanos = effect.sample.lengthNanos;
        }
    }

    private String playMusic(int id, String path, float volume) {
        MediaPlayer music = new MediaPlayer();
        try {
            music.setAudioAttributes(mMusicAttributes);
            music.setDataSource(path);
            music.setLooping(true);
            music.setVolume(volume, volume);
            music.prepare();
            if (!mPaused) music.start();
        } catch (IOException | RuntimeException e) {
            music.release();
            return "the music player cannot play it: " + e.getMessage();
        }
        mMusic.put(id, music);
        return null;
    }

    // A player that met a decoding error refuses to be started, paused or stopped: it stays silent, and the
    // others still follow.
    private static void inAnyState(Runnable call) {
        try {
            call.run();
        } catch (IllegalStateException e) {
            // Nothing to hold or go on with.
        }
    }

    // Effects whose length has passed, dropped so the table keeps only what may still sound.
    private void forgetEndedEffects() {
        if (mPaused) return;
        long now = System.nanoTime();
        for (Iterator<Effect> it = mEffects.values().iterator(); it.hasNext();) {
            Effect effect = it.next();
            if (effect.stream != 0 && now >= effect.endNanos) it.remove();
        }
    }

    // The file's length, or 0 when it cannot be read (the effect then counts as ended at once).
    private static long lengthNanos(String path) {
        MediaMetadataRetriever retriever = new MediaMetadataRetriever();
        try {
            retriever.setDataSource(path);
            String millis = retriever.extractMetadata(MediaMetadataRetriever.METADATA_KEY_DURATION);
            return millis == null ? 0 : Long.parseLong(millis) * 1_000_000L;
        } catch (RuntimeException e) {
            return 0;
        } finally {
            try {
                retriever.release();
            } catch (Exception e) {
                // Newer Android versions declare an IOException here; nothing is left to free.
            }
        }
    }

    private void report(int request, String error) {
        mGlThread.execute(() -> nativeLoaded(request, error));
    }

    // ---- in libquimbelpuzzle.so: a preload's outcome (null when it loaded)
    static native void nativeLoaded(int request, String error);
}
