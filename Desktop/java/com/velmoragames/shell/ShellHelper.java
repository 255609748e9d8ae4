package com.velmoragames.shell;

import com.utils.FileHelper;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;
import java.util.Locale;
import java.util.Properties;

/**
 * The shell's static services for the library: screen density, language, dialogs, the user
 * defaults, the accelerometer switch and the end of the process.
 *
 * <p>Methods marked JNI are called by the library with the given signature; the others are for
 * the launcher.
 */
public final class ShellHelper {
    /** Android's baseline density; a desktop screen reports it unless the launcher knows better. */
    public static final int DEFAULT_DPI = 160;
    public static final String PACKAGE_NAME = "com.velmoragames.dusktrailrun";
    /** The file of the user defaults, in the save folder. */
    public static final String PREFERENCES_FILE = "shell-preferences.properties";

    private static volatile int sDPI = DEFAULT_DPI;
    private static volatile boolean sTerminateRequested;
    private static volatile boolean sAccelerometerEnabled;
    private static volatile float sAccelerometerInterval;
    private static final Object sPreferencesLock = new Object();
    private static Properties sPreferences;

    /** An edit-text dialog the game asked for and the launcher has not answered yet. */
    public static final class EditTextRequest {
        public final String title;
        public final String message;
        public final int inputMode;
        public final int inputFlag;
        public final int returnType;
        public final int maxLength;

        EditTextRequest(String title, String message, int inputMode, int inputFlag, int returnType,
                        int maxLength) {
            this.title = title;
            this.message = message;
            this.inputMode = inputMode;
            this.inputFlag = inputFlag;
            this.returnType = returnType;
            this.maxLength = maxLength;
        }
    }

    private static volatile EditTextRequest sEditTextRequest;

    private ShellHelper() {}

    // ---- Set up by the launcher ----

    /** Launcher: the density of the screen the window is on, in dots per inch. */
    public static void setDPI(int dpi) {
        sDPI = dpi > 0 ? dpi : DEFAULT_DPI;
    }

    /** Launcher: the path of the game's package (its data folder on a desktop). */
    public static void setApkPath(String path) {
        nativeSetApkPath(path == null ? "" : path);
    }

    /** Launcher: true once the game asked to end the process; the launcher then shuts down. */
    public static boolean isTerminateRequested() {
        return sTerminateRequested;
    }

    /** Launcher: the edit-text dialog waiting for an answer, or null. */
    public static EditTextRequest getEditTextRequest() {
        return sEditTextRequest;
    }

    /** Launcher: answers the waiting edit-text dialog; the text is cut to its maximum length. */
    public static void submitEditTextDialog(String text) {
        EditTextRequest request = sEditTextRequest;
        if (request == null) {
            return;
        }
        sEditTextRequest = null;
        String answer = text == null ? "" : text;
        if (request.maxLength > 0 && answer.codePointCount(0, answer.length()) > request.maxLength) {
            answer = answer.substring(0, answer.offsetByCodePoints(0, request.maxLength));
        }
        nativeSetEditTextDialogResult(answer.getBytes(StandardCharsets.UTF_8));
    }

    public static boolean isAccelerometerEnabled() {
        return sAccelerometerEnabled;
    }

    public static float getAccelerometerInterval() {
        return sAccelerometerInterval;
    }

    // ---- Called by the library ----

    /** JNI "()I". */
    public static int getDPI() {
        return sDPI;
    }

    /** JNI "()V": the game's exit; the launcher sees it through isTerminateRequested(). */
    public static void terminateProcess() {
        sTerminateRequested = true;
    }

    /** JNI "()Ljava/lang/String;": the two-letter language code of the user's locale. */
    public static String getCurrentLanguage() {
        return Locale.getDefault().getLanguage();
    }

    /** JNI "(Ljava/lang/String;Ljava/lang/String;)V". */
    public static void showDialog(String title, String message) {
        System.err.println("ShellHelper: " + (title == null ? "" : title) + ": " + message);
    }

    /** JNI "(Ljava/lang/String;Ljava/lang/String;)V": shows the message, then ends the game. */
    public static void showDialogAndTerminate(String title, String message) {
        showDialog(title, message);
        terminateProcess();
    }

    /** JNI "([B[BIIII)V": the texts arrive as UTF-8 bytes. */
    public static void showEditTextDialog(byte[] title, byte[] message, int inputMode, int inputFlag,
                                          int returnType, int maxLength) {
        sEditTextRequest = new EditTextRequest(utf8(title), utf8(message), inputMode, inputFlag,
                                               returnType, maxLength);
    }

    /** JNI "()Ljava/lang/String;". */
    public static String getShellPackageName() {
        return PACKAGE_NAME;
    }

    /** JNI "()Ljava/lang/String;": the folder the game may write to. */
    public static String getShellWritablePath() {
        return FileHelper.getInstance().getSaveDir();
    }

    /** JNI "()V": a desktop has no accelerometer; the switch is only kept. */
    public static void enableAccelerometer() {
        sAccelerometerEnabled = true;
    }

    /** JNI "()V". */
    public static void disableAccelerometer() {
        sAccelerometerEnabled = false;
    }

    /** JNI "(F)V": seconds between samples. */
    public static void setAccelerometerInterval(float interval) {
        sAccelerometerInterval = interval;
    }

    /** JNI "(Ljava/lang/String;Z)Z". */
    public static boolean getBoolForKey(String key, boolean defaultValue) {
        String value = getPreference(key);
        return value == null ? defaultValue : Boolean.parseBoolean(value);
    }

    /** JNI "(Ljava/lang/String;I)I". */
    public static int getIntegerForKey(String key, int defaultValue) {
        String value = getPreference(key);
        try {
            return value == null ? defaultValue : Integer.parseInt(value);
        } catch (NumberFormatException e) {
            return defaultValue;
        }
    }

    /** JNI "(Ljava/lang/String;F)F". */
    public static float getFloatForKey(String key, float defaultValue) {
        String value = getPreference(key);
        try {
            return value == null ? defaultValue : Float.parseFloat(value);
        } catch (NumberFormatException e) {
            return defaultValue;
        }
    }

    /** JNI "(Ljava/lang/String;D)D". */
    public static double getDoubleForKey(String key, double defaultValue) {
        String value = getPreference(key);
        try {
            return value == null ? defaultValue : Double.parseDouble(value);
        } catch (NumberFormatException e) {
            return defaultValue;
        }
    }

    /** JNI "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;". */
    public static String getStringForKey(String key, String defaultValue) {
        String value = getPreference(key);
        return value == null ? defaultValue : value;
    }

    /** JNI "(Ljava/lang/String;Z)V". */
    public static void setBoolForKey(String key, boolean value) {
        setPreference(key, Boolean.toString(value));
    }

    /** JNI "(Ljava/lang/String;I)V". */
    public static void setIntegerForKey(String key, int value) {
        setPreference(key, Integer.toString(value));
    }

    /** JNI "(Ljava/lang/String;F)V". Java's number texts do not depend on the locale. */
    public static void setFloatForKey(String key, float value) {
        setPreference(key, Float.toString(value));
    }

    /** JNI "(Ljava/lang/String;D)V". */
    public static void setDoubleForKey(String key, double value) {
        setPreference(key, Double.toString(value));
    }

    /** JNI "(Ljava/lang/String;Ljava/lang/String;)V". */
    public static void setStringForKey(String key, String value) {
        setPreference(key, value == null ? "" : value);
    }

    // ---- User defaults: one properties file, rewritten whole through a temporary file ----

    private static String getPreference(String key) {
        if (key == null) {
            return null;
        }
        synchronized (sPreferencesLock) {
            return preferences().getProperty(key);
        }
    }

    private static void setPreference(String key, String value) {
        if (key == null) {
            return;
        }
        synchronized (sPreferencesLock) {
            preferences().setProperty(key, value);
            savePreferences();
        }
    }

    private static Path preferencesPath() {
        return Paths.get(FileHelper.getInstance().getSaveDir(), PREFERENCES_FILE);
    }

    private static Properties preferences() {
        if (sPreferences == null) {
            sPreferences = new Properties();
            Path path = preferencesPath();
            if (Files.isRegularFile(path)) {
                try (InputStream in = Files.newInputStream(path)) {
                    sPreferences.load(in);
                } catch (IOException | IllegalArgumentException e) {
                    System.err.println("ShellHelper: cannot read " + path + ": " + e.getMessage());
                }
            }
        }
        return sPreferences;
    }

    private static void savePreferences() {
        Path path = preferencesPath();
        Path temporary = path.resolveSibling(PREFERENCES_FILE + "~tmp");
        try {
            Files.createDirectories(path.getParent());
            try (FileOutputStream out = new FileOutputStream(temporary.toFile())) {
                sPreferences.store(out, null);
                out.getFD().sync();
            }
            // The rename replaces the old file whole, so a failed write keeps the last good one.
            try {
                Files.move(temporary, path, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                Files.move(temporary, path, StandardCopyOption.REPLACE_EXISTING);
            }
        } catch (IOException | SecurityException e) {
            System.err.println("ShellHelper: cannot write " + path + ": " + e.getMessage());
        }
    }

    private static String utf8(byte[] bytes) {
        if (bytes == null) {
            return "";
        }
        int end = 0;
        while (end < bytes.length && bytes[end] != 0) {
            end++;
        }
        return new String(Arrays.copyOf(bytes, end), StandardCharsets.UTF_8);
    }

    private static native void nativeSetApkPath(String path);

    private static native void nativeSetEditTextDialogResult(byte[] text);
}
