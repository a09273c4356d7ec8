// The host activity of Quimbel Puzzle: a full-screen GLSurfaceView whose renderer runs the game from the
// native library with its sounds played by GameAudio, the input and lifecycle events queued onto the GL
// thread, and the static methods the game calls for ads, sharing and analytics. Those are answered by the
// app's HostServices; the outcome of a rewarded video goes back to the game through the nine native
// reports, always on the GL thread.
//
// Keep this class, its static host methods and its native methods under their names (ProGuard/R8): the
// game finds them by name and signature.
package jp.vornk.quimbelpuzzle;

import android.app.Activity;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.MotionEvent;
import java.io.File;
import java.io.IOException;

public class MainActivity extends Activity implements GameRenderer.Listener {
    static {
        System.loadLibrary("quimbelpuzzle");
    }

    private static final String TAG = "QuimbelPuzzle";

    private static volatile HostServices sServices = new HostServices.NoServices();
    private static volatile MainActivity sActivity;

    private GLSurfaceView mView;
    private GameRenderer mRenderer;
    private GameAudio mAudio;

    // The app's ad, analytics and sharing integration; set before the game starts.
    public static void setServices(HostServices services) {
        sServices = services != null ? services : new HostServices.NoServices();
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        File assets;
        try {
            assets = AssetUnpacker.unpack(this);
        } catch (IOException e) {
            onGameFailed("quimbel-puzzle: the packaged assets cannot be unpacked: " + e.getMessage());
            return;
        }
        GLSurfaceView view = new GLSurfaceView(this);
        mAudio = new GameAudio(view::queueEvent);
        GameRenderer renderer = new GameRenderer(assets.getPath(), new File(getFilesDir(), "data").getPath(),
                                                 true, mAudio, this);
        view.setEGLContextClientVersion(2);
        view.setEGLConfigChooser(8, 8, 8, 8, 24, 8);  // colour 8/8/8/8, depth 24, stencil 8
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(renderer);
        attach(view, renderer);
        setContentView(view);
    }

    // Joins the view and the renderer to this activity: touches go to the game, and this is the activity
    // the game's host calls reach.
    void attach(GLSurfaceView view, GameRenderer renderer) {
        mView = view;
        mRenderer = renderer;
        view.setOnTouchListener((v, event) -> {
            onTouch(event);
            return true;
        });
        sActivity = this;
    }

    @Override
    protected void onPause() {
        if (mView != null) {
            mView.queueEvent(mRenderer::pause);
            mView.onPause();
        }
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        if (mView != null) {
            mView.onResume();
            mView.queueEvent(mRenderer::resume);
        }
    }

    @Override
    protected void onDestroy() {
        if (mView != null) {
            final GameAudio audio = mAudio;
            mView.queueEvent(() -> {
                mRenderer.destroy();
                if (audio != null) audio.release();
            });
        }
        if (sActivity == this) sActivity = null;
        super.onDestroy();
    }

    // Back, the arrows, Enter and Escape go to the game (Back closes its top dialog; at the title the game
    // asks to quit and the activity finishes).
    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (!isGameKey(keyCode) || mView == null) return super.onKeyDown(keyCode, event);
        if (event.getRepeatCount() == 0) mView.queueEvent(() -> mRenderer.key(keyCode, true));
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (!isGameKey(keyCode) || mView == null) return super.onKeyUp(keyCode, event);
        mView.queueEvent(() -> mRenderer.key(keyCode, false));
        return true;
    }

    private static boolean isGameKey(int keyCode) {
        switch (keyCode) {
            case KeyEvent.KEYCODE_BACK:
            case KeyEvent.KEYCODE_ESCAPE:
            case KeyEvent.KEYCODE_DPAD_UP:
            case KeyEvent.KEYCODE_DPAD_DOWN:
            case KeyEvent.KEYCODE_DPAD_LEFT:
            case KeyEvent.KEYCODE_DPAD_RIGHT:
            case KeyEvent.KEYCODE_DPAD_CENTER:
            case KeyEvent.KEYCODE_ENTER:
                return true;
            default:
                return false;
        }
    }

    // The event's fingers, copied out now (the event is recycled) and passed in pixels on the GL thread.
    private void onTouch(MotionEvent event) {
        final int action = event.getActionMasked();
        final int changed = event.getActionIndex();
        final int count = event.getPointerCount();
        for (int i = 0; i < count; ++i) {
            final int phase;
            switch (action) {
                case MotionEvent.ACTION_DOWN:
                case MotionEvent.ACTION_POINTER_DOWN:
                    if (i != changed) continue;
                    phase = GameRenderer.PHASE_BEGAN;
                    break;
                case MotionEvent.ACTION_UP:
                case MotionEvent.ACTION_POINTER_UP:
                    if (i != changed) continue;
                    phase = GameRenderer.PHASE_ENDED;
                    break;
                case MotionEvent.ACTION_MOVE:
                    phase = GameRenderer.PHASE_MOVED;
                    break;
                case MotionEvent.ACTION_CANCEL:
                    phase = GameRenderer.PHASE_CANCELLED;
                    break;
                default:
                    return;
            }
            final int id = event.getPointerId(i);
            final float x = event.getX(i), y = event.getY(i);
            mView.queueEvent(() -> mRenderer.touch(phase, id, x, y));
        }
    }

    // ---- the renderer's news, on the GL thread
    @Override
    public void onGameFailed(String message) {
        Log.e(TAG, message);
        runOnUiThread(this::finish);
    }

    @Override
    public void onQuitRequested() {
        runOnUiThread(this::finish);
    }

    // ---- what the game calls, on the GL thread
    public static void showAdInterstitial() { sServices.showInterstitial(); }
    public static void showAdRewardedVideoHint() { showVideo(HostServices.Video.HINT); }
    public static void showAdRewardedVideoGacha() { showVideo(HostServices.Video.GACHA); }
    public static void showAdRewardedVideoStamina() { showVideo(HostServices.Video.STAMINA); }
    public static void shareApp() { sServices.share(); }
    public static void sendLogBase(String event) { sServices.log(event); }
    public static void sendLogBase(String event, String name, int value) { sServices.log(event, name, value); }
    public static void sendLogBase(String event, String name1, int value1, String name2, int value2) {
        sServices.log(event, name1, value1, name2, value2);
    }

    private static void showVideo(HostServices.Video video) {
        MainActivity activity = sActivity;
        if (activity == null) return;
        sServices.showRewardedVideo(video, activity.mReports);
    }

    // The services' reports, from any thread, queued onto the GL thread as the game requires.
    private final HostServices.VideoReports mReports = new HostServices.VideoReports() {
        @Override
        public void rewarded(HostServices.Video video) {
            queue(video, MainActivity.this::rewardedVideoHint, MainActivity.this::rewardedVideoGacha,
                  MainActivity.this::rewardedVideoStamina);
        }

        @Override
        public void closed(HostServices.Video video) {
            queue(video, MainActivity.this::closedVideoHint, MainActivity.this::closedVideoGacha,
                  MainActivity.this::closedVideoStamina);
        }

        @Override
        public void notLoaded(HostServices.Video video) {
            queue(video, MainActivity.this::noLoadVideoHint, MainActivity.this::noLoadVideoGacha,
                  MainActivity.this::noLoadVideoStamina);
        }

        // The report of `video`'s kind, run on the GL thread while the game runs.
        private void queue(HostServices.Video video, Runnable hint, Runnable gacha, Runnable stamina) {
            final Runnable report = video == HostServices.Video.HINT    ? hint
                                    : video == HostServices.Video.GACHA ? gacha
                                                                        : stamina;
            if (mView != null) mView.queueEvent(() -> {
                if (mRenderer.isRunning()) report.run();
            });
        }
    };

    // ---- the game's nine rewarded-video reports, in libquimbelpuzzle.so
    private native void rewardedVideoHint();
    private native void closedVideoHint();
    private native void noLoadVideoHint();
    private native void rewardedVideoGacha();
    private native void closedVideoGacha();
    private native void noLoadVideoGacha();
    private native void rewardedVideoStamina();
    private native void closedVideoStamina();
    private native void noLoadVideoStamina();
}
