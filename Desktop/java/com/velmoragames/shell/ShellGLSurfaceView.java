package com.velmoragames.shell;

/**
 * The GL surface of the shell: it owns the renderer, forwards the window's input to it and keeps
 * the requests the library makes of the window (pause the GL thread, capture the mouse, open the
 * soft keyboard) for the launcher to carry out.
 *
 * <p>All instance methods are called by the launcher on the GL thread. Input is delivered as the
 * Android framework would: key codes are Android key codes, and the Escape key is delivered as
 * {@link #KEYCODE_BACK}.
 */
public class ShellGLSurfaceView {
    /** Touch source of a finger on a touch screen. */
    public static final int SOURCE_TOUCHSCREEN = 1;
    /** Touch source of a captured (relative) mouse: x and y are the motion since the last event. */
    public static final int SOURCE_CAPTURED_MOUSE = 2;
    /** Touch source of a free mouse pointer: x and y are the pointer's position on the surface. */
    public static final int SOURCE_MOUSE = 3;

    /** Android's key code of the back key, which Escape stands for on a desktop. */
    public static final int KEYCODE_BACK = 4;

    private static volatile ShellGLSurfaceView sInstance;

    private final ShellRenderer mRenderer;
    private volatile boolean mGLThreadPaused;
    private volatile boolean mPauseGLThreadOnActivityPause = true;
    private volatile boolean mMouseCaptured;
    private volatile boolean mIMEKeyboardOpen;

    public ShellGLSurfaceView(ShellRenderer renderer) {
        mRenderer = renderer;
        sInstance = this;
    }

    /** The view that the static requests of the library address; null before the first view exists. */
    public static ShellGLSurfaceView getInstance() {
        return sInstance;
    }

    public ShellRenderer getRenderer() {
        return mRenderer;
    }

    // ---- Called by the library (static JNI methods) ----

    /** JNI "()V": the activity stopped; no frames until the view resumes. */
    public static void pauseGLThread() {
        ShellGLSurfaceView view = sInstance;
        if (view != null) {
            view.mGLThreadPaused = true;
        }
    }

    /** JNI "(Z)V": whether the library pauses the GL thread when the activity stops (it tells us so). */
    public static void setPauseGLThreadOnActivityPause(boolean pause) {
        ShellGLSurfaceView view = sInstance;
        if (view != null) {
            view.mPauseGLThreadOnActivityPause = pause;
        }
    }

    /** JNI "(Z)V": capture (hide and lock) or release the mouse pointer. */
    public static void captureMouse(boolean capture) {
        ShellGLSurfaceView view = sInstance;
        if (view != null) {
            view.mMouseCaptured = capture;
        }
    }

    /** JNI "()V". */
    public static void openIMEKeyboard() {
        ShellGLSurfaceView view = sInstance;
        if (view != null) {
            view.mIMEKeyboardOpen = true;
        }
    }

    /** JNI "()V". */
    public static void closeIMEKeyboard() {
        ShellGLSurfaceView view = sInstance;
        if (view != null) {
            view.mIMEKeyboardOpen = false;
        }
    }

    // ---- Read by the launcher ----

    /** Launcher: while true, do not call onDrawFrame(). */
    public boolean isGLThreadPaused() {
        return mGLThreadPaused;
    }

    public boolean isPauseGLThreadOnActivityPause() {
        return mPauseGLThreadOnActivityPause;
    }

    /** Launcher: while true, the pointer is hidden and mouse motion is delivered as SOURCE_CAPTURED_MOUSE. */
    public boolean isMouseCaptured() {
        return mMouseCaptured;
    }

    /** Launcher: while true, text input is delivered through onInsertText(). */
    public boolean isIMEKeyboardOpen() {
        return mIMEKeyboardOpen;
    }

    // ---- Surface, called by the launcher on the GL thread ----

    /** Launcher: a GL context was made current for this surface (again after a context loss). */
    public void onSurfaceCreated(int width, int height) {
        mRenderer.onSurfaceCreated(width, height);
    }

    /** Launcher: the surface was resized. */
    public void onSurfaceChanged(int width, int height) {
        mRenderer.onSurfaceChanged(width, height);
    }

    /**
     * Launcher: draws one frame unless the GL thread is paused; true when a frame was drawn and
     * the buffers are to be swapped. Pace the calls by ShellRenderer.getAnimationInterval().
     */
    public boolean onDrawFrame() {
        if (mGLThreadPaused || !mRenderer.isSurfaceCreated()) {
            return false;
        }
        mRenderer.onDrawFrame();
        return true;
    }

    // ---- Life cycle, called by the activity ----

    void onActivityStart() {
        mRenderer.handleOnStart();
    }

    /** The activity returns to the foreground: the GL thread runs again. */
    void onResume() {
        mGLThreadPaused = false;
        mRenderer.handleOnResume();
    }

    /**
     * The activity goes to the background. Frames go on at the paused interval; the library
     * pauses the GL thread itself when the activity stops.
     */
    void onPause() {
        mRenderer.handleOnPause();
    }

    void onActivityStop() {
        mRenderer.handleOnStop();
    }

    // ---- Input, called by the launcher on the GL thread ----

    /** Launcher: a pointer went down (a finger, or a mouse button with the source of the mouse). */
    public void onTouchBegan(int id, float x, float y, int source) {
        mRenderer.handleTouchBegan(id, x, y, source);
    }

    /** Launcher: a pointer went up. */
    public void onTouchEnded(int id, float x, float y, int source) {
        mRenderer.handleTouchEnded(id, x, y, source);
    }

    /** Launcher: pointers moved; the three arrays have one entry per pointer. */
    public void onTouchesMoved(int[] ids, float[] xs, float[] ys, int source) {
        mRenderer.handleTouchesMoved(ids, xs, ys, source);
    }

    /** Launcher: the system took the pointers away (for example the window lost focus). */
    public void onTouchesCancelled(int[] ids, float[] xs, float[] ys) {
        mRenderer.handleTouchesCancelled(ids, xs, ys);
    }

    /** Launcher: an Android key code went down; true when the game handled it. */
    public boolean onKeyDown(int keyCode) {
        return mRenderer.handleKeyDown(keyCode);
    }

    /** Launcher: an Android key code went up; true when the game handled it. */
    public boolean onKeyUp(int keyCode) {
        return mRenderer.handleKeyUp(keyCode);
    }

    /** Launcher: the mouse wheel turned by delta notches (positive away from the user). */
    public void onMouseWheel(int delta) {
        mRenderer.handleMouseWheel(delta);
    }

    /** Launcher: text was typed while the soft keyboard is open. */
    public void onInsertText(String text) {
        if (text != null && !text.isEmpty()) {
            mRenderer.handleInsertText(text);
        }
    }

    /** Launcher: backspace while the soft keyboard is open. */
    public void onDeleteBackward() {
        mRenderer.handleDeleteBackward();
    }

    /** The text the game's edit field holds (always empty: the game keeps no editable text). */
    public String getContentText() {
        return mRenderer.handleGetContentText();
    }
}
