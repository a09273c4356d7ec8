package android.opengl;

import android.content.Context;
import android.view.View;
import java.util.ArrayList;
import java.util.List;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public class GLSurfaceView extends View {
    public interface Renderer {
        void onSurfaceCreated(GL10 gl, EGLConfig config);
        void onSurfaceChanged(GL10 gl, int width, int height);
        void onDrawFrame(GL10 gl);
    }

    private final List<Runnable> mQueue = new ArrayList<>();

    public GLSurfaceView(Context context) { super(context); }
    public void setEGLContextClientVersion(int version) {}
    public void setEGLConfigChooser(int red, int green, int blue, int alpha, int depth, int stencil) {}
    public void setPreserveEGLContextOnPause(boolean preserve) {}
    public void setRenderer(Renderer renderer) {}
    public void onPause() {}
    public void onResume() {}
    public synchronized void queueEvent(Runnable r) { mQueue.add(r); }

    // Stand-in only: runs what was queued, on the caller's thread (the test's stand-in GL thread).
    public void runQueuedEvents() {
        List<Runnable> now;
        synchronized (this) {
            now = new ArrayList<>(mQueue);
            mQueue.clear();
        }
        for (Runnable r : now) r.run();
    }
}
