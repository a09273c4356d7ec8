package android.view;

// Stand-in: one event of `action` with the given pointers (ids and pixel positions).
public final class MotionEvent {
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    private final int mAction, mIndex;
    private final int[] mIds;
    private final float[] mXs, mYs;

    public MotionEvent(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        mAction = action;
        mIndex = actionIndex;
        mIds = ids;
        mXs = xs;
        mYs = ys;
    }

    public int getActionMasked() { return mAction; }
    public int getActionIndex() { return mIndex; }
    public int getPointerCount() { return mIds.length; }
    public int getPointerId(int index) { return mIds[index]; }
    public float getX(int index) { return mXs[index]; }
    public float getY(int index) { return mYs[index]; }
}
