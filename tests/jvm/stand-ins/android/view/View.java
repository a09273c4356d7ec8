package android.view;

import android.content.Context;

public class View {
    public interface OnTouchListener {
        boolean onTouch(View v, MotionEvent event);
    }

    private OnTouchListener mTouchListener;

    public View(Context context) {}
    public void setOnTouchListener(OnTouchListener listener) { mTouchListener = listener; }
    // Stand-in only: delivers an event as the system would.
    public boolean dispatchTouch(MotionEvent event) {
        return mTouchListener != null && mTouchListener.onTouch(this, event);
    }
}
