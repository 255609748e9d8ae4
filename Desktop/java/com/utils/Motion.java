package com.utils;

/**
 * Motion sensors of the device. A desktop has no accelerometer: the class reports none, and the
 * sample stays at rest.
 */
public final class Motion {
    private static final Motion sInstance = new Motion();

    private volatile boolean mUpdating;
    private volatile float mInterval;

    private Motion() {}

    /** JNI "()Lcom/utils/Motion;". */
    public static Motion getInstance() {
        return sInstance;
    }

    /** JNI "()Z". */
    public boolean isAccelerometerAvailable() {
        return false;
    }

    /** JNI "(F)V": seconds between samples. */
    public void startAccelerometerUpdate(float interval) {
        mInterval = interval;
        mUpdating = true;
    }

    /** JNI "()V". */
    public void stopAccelerometerUpdate() {
        mUpdating = false;
    }

    /** JNI "()[F": x, y and z in units of g. */
    public float[] getAccelerationData() {
        return new float[] {0.0f, 0.0f, 0.0f};
    }

    public boolean isUpdating() {
        return mUpdating;
    }

    public float getInterval() {
        return mInterval;
    }
}
