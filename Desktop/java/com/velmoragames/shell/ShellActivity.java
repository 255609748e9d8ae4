package com.velmoragames.shell;

import java.io.File;

/**
 * The base of the game's activity: it owns the GL surface view and follows the activity's life
 * cycle, and it answers the library's static questions about the device and the loading window.
 *
 * <p>The game's activity class derives from it and loads the library before onCreate(). The
 * launcher calls the life-cycle methods in Android's order (onCreate, onStart, onResume, ...,
 * onPause, onStop, onDestroy) on the GL thread.
 */
public class ShellActivity {
    /** The version the desktop build reports. */
    public static final String APP_VERSION = "1.0";
    /** Density of a desktop screen, in Android's density units (1.0 = 160 dpi). */
    public static final float DEFAULT_DISPLAY_DENSITY = 1.0f;
    /** System property that, set to "false", lets the game sync its saves with the cloud. */
    public static final String CLOUD_SYNC_DISABLED_PROPERTY = "dusktrail.cloudSyncDisabled";

    private static volatile ShellActivity sInstance;
    private static volatile boolean sLoadingWindowShown;
    private static volatile String sLoadingWindowText = "";

    private ShellGLSurfaceView mGLSurfaceView;

    public static ShellActivity getInstance() {
        return sInstance;
    }

    // ---- Life cycle, called by the launcher on the GL thread ----

    /** Launcher: the activity is created; its view and renderer are made here. */
    public void onCreate() {
        sInstance = this;
        mGLSurfaceView = new ShellGLSurfaceView(new ShellRenderer());
    }

    /** Launcher: the window is shown. */
    public void onStart() {
        mGLSurfaceView.onActivityStart();
    }

    /** Launcher: the window has the focus and the game runs in the foreground. */
    public void onResume() {
        mGLSurfaceView.onResume();
    }

    /** Launcher: the window lost the foreground (minimised); the game pauses and saves. */
    public void onPause() {
        mGLSurfaceView.onPause();
    }

    /** Launcher: the window is hidden; the library pauses the GL thread. */
    public void onStop() {
        mGLSurfaceView.onActivityStop();
    }

    /** Launcher: the activity goes away. */
    public void onDestroy() {
        if (sInstance == this) {
            sInstance = null;
        }
    }

    /** Launcher: the view to deliver the surface, the frames and the input to. */
    public ShellGLSurfaceView getGLSurfaceView() {
        return mGLSurfaceView;
    }

    /**
     * Launcher: the parts of the window the game must keep clear (a notch or rounded corners), each
     * as a fraction of the window's width (left, right) or height (top, bottom).
     */
    public void onCutoutChanged(float left, float right, float top, float bottom) {
        nativeCutoutChanged(left, right, top, bottom);
    }

    // ---- Called by the library (static JNI methods) ----

    /** JNI "()Ljava/lang/String;". */
    public static String getAppVersion() {
        return APP_VERSION;
    }

    /** JNI "(Ljava/lang/String;)V": shown while the game rebuilds its graphics after a context loss. */
    public static void showLoadingWindow(String text) {
        sLoadingWindowText = text == null ? "" : text;
        sLoadingWindowShown = true;
        System.err.println("ShellActivity: " + sLoadingWindowText);
    }

    /** JNI "()V". */
    public static void hideLoadingWindow() {
        sLoadingWindowShown = false;
    }

    /** Launcher: whether the loading window is up, and its text. */
    public static boolean isLoadingWindowShown() {
        return sLoadingWindowShown;
    }

    public static String getLoadingWindowText() {
        return sLoadingWindowText;
    }

    /** JNI "()F": the screen's density in Android's units, derived from the dpi the launcher gave. */
    public static float getDisplayDensity() {
        return ShellHelper.getDPI() / (float) ShellHelper.DEFAULT_DPI * DEFAULT_DISPLAY_DENSITY;
    }

    /**
     * JNI "(I)Ljava/lang/String;": the path of the expansion file of that kind (0 main, 1 patch). A
     * desktop build keeps all data in its asset folder, so there is none: an empty string.
     */
    public static String getApkExpansionFilename(int kind) {
        return "";
    }

    /** JNI "(I)V": there is no expansion file to delete on a desktop. */
    public static void deleteApkExpansionFile(int kind) {
        String name = getApkExpansionFilename(kind);
        if (!name.isEmpty()) {
            new File(name).delete();
        }
    }

    /** JNI "()Z": a desktop is no phone running a PC-experience mode. */
    public static boolean isHpeExperience() {
        return false;
    }

    /** JNI "()Z". */
    public static boolean isChromeOS() {
        return false;
    }

    /**
     * JNI "()Z": a desktop build has no cloud saves unless the property says otherwise.
     */
    public static boolean isCloudSyncDisabled() {
        return !"false".equalsIgnoreCase(System.getProperty(CLOUD_SYNC_DISABLED_PROPERTY, "true"));
    }

    private static native void nativeCutoutChanged(float left, float right, float top, float bottom);
}
