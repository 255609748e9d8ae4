package com.velmoragames.shell;

/**
 * The renderer of the shell's GL surface: it starts the library on a new GL context, asks it for
 * one frame at a time and hands it the input that the view receives.
 *
 * <p>Every method here, and every native it calls, runs on the GL thread (the thread that holds
 * the GL context). The launcher calls them through {@link ShellGLSurfaceView}, which is the one
 * place that knows whether the GL thread is paused.
 */
public class ShellRenderer {
    /** Frame interval until the library asks for another one, in seconds. */
    public static final double DEFAULT_ANIMATION_INTERVAL = 1.0 / 60.0;

    // Written by the library on the GL thread, read by the launcher's frame pacing on the same thread
    // or another one, so it is volatile.
    private static volatile double sAnimationInterval = DEFAULT_ANIMATION_INTERVAL;

    private int mScreenWidth;
    private int mScreenHeight;
    private boolean mSurfaceCreated;

    /**
     * Called by the library (JNI "(D)V") when it wants frames at another interval: 0.25 s while
     * paused, 1/60 s (or 1/30 s in power-save mode) while running.
     */
    public static void setAnimationInterval(double seconds) {
        sAnimationInterval = seconds;
    }

    /** Launcher: seconds to wait from the start of one onDrawFrame() to the start of the next. */
    public static double getAnimationInterval() {
        return sAnimationInterval;
    }

    /**
     * Launcher (through the view): a GL context is current on this thread. The first call starts
     * the library; a later one tells it that the old context was lost and its graphics must be
     * rebuilt.
     */
    public void onSurfaceCreated(int width, int height) {
        mScreenWidth = width;
        mScreenHeight = height;
        mSurfaceCreated = true;
        nativeInit(width, height);
    }

    /** Launcher (through the view): the surface has a new size. The library keeps its first size. */
    public void onSurfaceChanged(int width, int height) {
        mScreenWidth = width;
        mScreenHeight = height;
    }

    /** Launcher (through the view): draws one frame; the view swaps the buffers afterwards. */
    public void onDrawFrame() {
        if (mSurfaceCreated) {
            nativeRender();
        }
    }

    public int getScreenWidth() {
        return mScreenWidth;
    }

    public int getScreenHeight() {
        return mScreenHeight;
    }

    public boolean isSurfaceCreated() {
        return mSurfaceCreated;
    }

    void handleOnStart() {
        nativeOnStart();
    }

    void handleOnResume() {
        nativeOnResume();
    }

    void handleOnPause() {
        nativeOnPause();
    }

    void handleOnStop() {
        nativeOnStop();
    }

    void handleTouchBegan(int id, float x, float y, int source) {
        nativeTouchesBegin(id, x, y, source);
    }

    void handleTouchEnded(int id, float x, float y, int source) {
        nativeTouchesEnd(id, x, y, source);
    }

    void handleTouchesMoved(int[] ids, float[] xs, float[] ys, int source) {
        nativeTouchesMove(ids, xs, ys, source);
    }

    void handleTouchesCancelled(int[] ids, float[] xs, float[] ys) {
        nativeTouchesCancel(ids, xs, ys);
    }

    boolean handleKeyDown(int keyCode) {
        return nativeKeyDown(keyCode);
    }

    boolean handleKeyUp(int keyCode) {
        return nativeKeyUp(keyCode);
    }

    void handleMouseWheel(int delta) {
        nativeMouseWheelMoved(delta);
    }

    void handleInsertText(String text) {
        nativeInsertText(text);
    }

    void handleDeleteBackward() {
        nativeDeleteBackward();
    }

    String handleGetContentText() {
        return nativeGetContentText();
    }

    private static native void nativeInit(int width, int height);

    private static native void nativeRender();

    private static native void nativeOnPause();

    private static native void nativeOnResume();

    private static native void nativeOnStart();

    private static native void nativeOnStop();

    private static native void nativeTouchesBegin(int id, float x, float y, int source);

    private static native void nativeTouchesEnd(int id, float x, float y, int source);

    private static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys, int source);

    private static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);

    private static native boolean nativeKeyDown(int keyCode);

    private static native boolean nativeKeyUp(int keyCode);

    private static native void nativeMouseWheelMoved(int delta);

    private static native void nativeInsertText(String text);

    private static native void nativeDeleteBackward();

    private static native String nativeGetContentText();
}
