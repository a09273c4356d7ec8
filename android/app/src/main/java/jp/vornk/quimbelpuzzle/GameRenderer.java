// The GLSurfaceView renderer that runs the game: every call into the native library happens here, on the GL
// thread. The activity hands it input and lifecycle events through queue(), which GLSurfaceView runs on
// that thread before the next frame.
package jp.vornk.quimbelpuzzle;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public class GameRenderer implements GLSurfaceView.Renderer {
    // The touch phases nativeTouch takes.
    public static final int PHASE_BEGAN = 0;
    public static final int PHASE_MOVED = 1;
    public static final int PHASE_ENDED = 2;
    public static final int PHASE_CANCELLED = 3;

    // What the renderer tells its activity.
    public interface Listener {
        // The game could not start, or failed while running: show the message and finish.
        void onGameFailed(String message);
        // The game asked to quit (Back at the title): finish the activity.
        void onQuitRequested();
    }

    private final String mAssetsDir;
    private final String mDataDir;
    private final boolean mDrawWithGl;
    private final GameAudio mAudio;
    private final Listener mListener;
    private boolean mRunning;
    private long mLastFrameNanos;

    // `drawWithGl` false runs the game without drawing (a test on a machine without EGL). `audio` plays the
    // game's sounds (its owner releases it after destroy()); null runs the game silent.
    public GameRenderer(String assetsDir, String dataDir, boolean drawWithGl, GameAudio audio, Listener listener) {
        mAssetsDir = assetsDir;
        mDataDir = dataDir;
        mDrawWithGl = drawWithGl;
        mAudio = audio;
        mListener = listener;
    }

    public boolean isRunning() { return mRunning; }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        // A new EGL context (the first, or after the old one was lost): the game starts on it afresh. Its
        // progress is in the data folder, written as it happens.
        mRunning = false;
        nativeDestroy();
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (mRunning) {
            nativeResize(width, height);
            return;
        }
        String error = nativeInit(mAssetsDir, mDataDir, width, height, mDrawWithGl, mAudio);
        if (error != null) {
            mListener.onGameFailed(error);
            return;
        }
        mRunning = true;
        mLastFrameNanos = System.nanoTime();
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (!mRunning) return;
        long now = System.nanoTime();
        double seconds = (now - mLastFrameNanos) / 1e9;
        mLastFrameNanos = now;
        drawFrame(seconds);
    }

    // One frame of the given length; also what a test calls to step exact frames.
    public void drawFrame(double seconds) {
        if (!mRunning) return;
        boolean goOn;
        try {
            goOn = nativeDrawFrame(seconds);
        } catch (IllegalStateException e) {
            mRunning = false;
            mListener.onGameFailed(e.getMessage());
            return;
        }
        if (!goOn) {
            mRunning = false;
            mListener.onQuitRequested();
        }
    }

    // ---- input and lifecycle, on the GL thread
    public void touch(int phase, int pointerId, float x, float y) {
        if (mRunning) guard(() -> nativeTouch(phase, pointerId, x, y));
    }
    public void key(int keyCode, boolean pressed) {
        if (mRunning) guard(() -> nativeKey(keyCode, pressed));
    }
    public void pause() {
        if (mRunning) guard(GameRenderer::nativePause);
    }
    public void resume() {
        if (!mRunning) return;
        guard(GameRenderer::nativeResume);
        mLastFrameNanos = System.nanoTime();  // the time away is no frame time
    }
    public void destroy() {
        mRunning = false;
        nativeDestroy();
    }

    private void guard(Runnable call) {
        try {
            call.run();
        } catch (IllegalStateException e) {
            mRunning = false;
            mListener.onGameFailed(e.getMessage());
        }
    }

    // ---- the embedding, in libquimbelpuzzle.so
    // Answers null when the game runs, or why it could not start (a missing or wrong folder).
    static native String nativeInit(String assetsDir, String dataDir, int width, int height, boolean drawWithGl,
                                    GameAudio audio);
    static native void nativeResize(int width, int height);
    // Answers false once the game asks to quit.
    static native boolean nativeDrawFrame(double elapsedSeconds);
    static native void nativeTouch(int phase, int pointerId, float x, float y);
    static native void nativeKey(int androidKeyCode, boolean pressed);
    static native void nativePause();
    static native void nativeResume();
    static native void nativeDestroy();
}
