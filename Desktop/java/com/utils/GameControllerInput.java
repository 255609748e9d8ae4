package com.utils;

import java.util.LinkedHashMap;
import java.util.Map;

/**
 * Game controllers: the launcher reports controllers and their buttons and axes here in Android's
 * numbering, and this class hands them to the library's controller natives.
 *
 * <p>The library registers the natives and then calls init(); until then nothing is forwarded,
 * but the controllers already connected are remembered and reported by init(), so a controller
 * plugged in before the game started is not lost. Any thread may call in; the library moves the
 * work to its main thread itself.
 */
public final class GameControllerInput {
    // Android key codes of controller buttons.
    public static final int KEYCODE_DPAD_UP = 19;
    public static final int KEYCODE_DPAD_DOWN = 20;
    public static final int KEYCODE_DPAD_LEFT = 21;
    public static final int KEYCODE_DPAD_RIGHT = 22;
    public static final int KEYCODE_MENU = 82;
    public static final int KEYCODE_BUTTON_A = 96;
    public static final int KEYCODE_BUTTON_B = 97;
    public static final int KEYCODE_BUTTON_X = 99;
    public static final int KEYCODE_BUTTON_Y = 100;
    public static final int KEYCODE_BUTTON_L1 = 102;
    public static final int KEYCODE_BUTTON_R1 = 103;
    /** Digital left trigger; it moves the trigger axis until the controller reports a real one. */
    public static final int KEYCODE_BUTTON_L2 = 104;
    public static final int KEYCODE_BUTTON_R2 = 105;
    public static final int KEYCODE_BUTTON_START = 108;
    public static final int KEYCODE_BUTTON_SELECT = 109;
    public static final int KEYCODE_BUTTON_1 = 188;

    // Android axis numbers. Stick axes run from -1 to 1 with y positive downward; triggers from 0 to 1;
    // the hat axes are -1, 0 or 1.
    public static final int AXIS_X = 0;
    public static final int AXIS_Y = 1;
    public static final int AXIS_Z = 11;
    public static final int AXIS_RZ = 14;
    public static final int AXIS_HAT_X = 15;
    public static final int AXIS_HAT_Y = 16;
    public static final int AXIS_LTRIGGER = 17;
    public static final int AXIS_RTRIGGER = 18;
    public static final int AXIS_GAS = 22;
    public static final int AXIS_BRAKE = 23;

    /** Button layout where the bottom face button is A. */
    public static final int LAYOUT_STANDARD = 0;
    /** Button layout where the face buttons are labelled the other way (X and Y act as A and B). */
    public static final int LAYOUT_ALTERNATE = 1;

    /** The controller type reported for a controller the launcher knows nothing more about. */
    public static final int TYPE_GAMEPAD = 0;

    private static final GameControllerInput sInstance = new GameControllerInput();

    private final Object mLock = new Object();
    private final Map<Integer, int[]> mConnected = new LinkedHashMap<>(); // id -> {type, layout}
    private boolean mInitialised;

    private GameControllerInput() {}

    /** JNI "()Lcom/utils/GameControllerInput;". */
    public static GameControllerInput getInstance() {
        return sInstance;
    }

    /** JNI "()V": the natives are registered; reports every controller connected so far. */
    public void init() {
        synchronized (mLock) {
            mInitialised = true;
            for (Map.Entry<Integer, int[]> controller : mConnected.entrySet()) {
                nativeGamepadConnected(controller.getKey(), controller.getValue()[0]);
            }
        }
    }

    public boolean isInitialised() {
        synchronized (mLock) {
            return mInitialised;
        }
    }

    /** Launcher: a controller was connected; its id stays the same until it is disconnected. */
    public void onControllerConnected(int id, int type, int layout) {
        synchronized (mLock) {
            mConnected.put(id, new int[] {type, layout});
            if (mInitialised) {
                nativeGamepadConnected(id, type);
            }
        }
    }

    /** Launcher: a controller went away. */
    public void onControllerDisconnected(int id) {
        synchronized (mLock) {
            if (mConnected.remove(id) != null && mInitialised) {
                nativeGamepadDisconnected(id, 0);
            }
        }
    }

    /** Launcher: a button of a connected controller went down (an Android key code). */
    public void onButtonDown(int id, int keyCode) {
        synchronized (mLock) {
            int[] controller = mConnected.get(id);
            if (controller != null && mInitialised) {
                nativeGamepadButtonDown(id, keyCode, controller[1]);
            }
        }
    }

    /** Launcher: a button of a connected controller went up. */
    public void onButtonUp(int id, int keyCode) {
        synchronized (mLock) {
            int[] controller = mConnected.get(id);
            if (controller != null && mInitialised) {
                nativeGamepadButtonUp(id, keyCode, controller[1]);
            }
        }
    }

    /** Launcher: an axis of a connected controller has a new value (an Android axis number). */
    public void onAxisChanged(int id, int axis, float value) {
        synchronized (mLock) {
            if (mConnected.containsKey(id) && mInitialised) {
                nativeGamepadAxisValueChanged(id, axis, 0, value);
            }
        }
    }

    // Registered by the library at run time, not looked up by name.
    private static native void nativeGamepadButtonDown(int id, int keyCode, int layout);

    private static native void nativeGamepadButtonUp(int id, int keyCode, int layout);

    private static native void nativeGamepadAxisValueChanged(int id, int axis, int unused, float value);

    private static native void nativeGamepadConnected(int id, int type);

    private static native void nativeGamepadDisconnected(int id, int unused);
}
