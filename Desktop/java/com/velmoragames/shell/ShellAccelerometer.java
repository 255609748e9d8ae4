package com.velmoragames.shell;

/**
 * The accelerometer of the device. A desktop has none, so nothing produces samples unless a
 * launcher that can read a sensor passes them to onSensorChanged.
 */
public final class ShellAccelerometer {
    private ShellAccelerometer() {}

    /**
     * Launcher: one sample in metres per second squared along the device's axes, with the
     * sample's time in nanoseconds.
     */
    public static void deliverSample(float x, float y, float z, long timestampNanoseconds) {
        onSensorChanged(x, y, z, timestampNanoseconds);
    }

    private static native void onSensorChanged(float x, float y, float z, long timestamp);
}
