package android.app;

import android.content.Context;
import android.os.Bundle;
import android.view.KeyEvent;
import android.view.View;

public class Activity extends Context {
    private boolean mFinishing;

    protected void onCreate(Bundle savedInstanceState) {}
    protected void onPause() {}
    protected void onResume() {}
    protected void onDestroy() {}
    public boolean onKeyDown(int keyCode, KeyEvent event) { return false; }
    public boolean onKeyUp(int keyCode, KeyEvent event) { return false; }
    public void setContentView(View view) {}
    public final void runOnUiThread(Runnable action) { action.run(); }
    public void finish() { mFinishing = true; }
    public boolean isFinishing() { return mFinishing; }
}
