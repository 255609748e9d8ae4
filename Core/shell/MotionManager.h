#pragma once

#include <jni.h>

namespace shell
{

/// The device's motion sensors through the Java class com/utils/Motion. Nothing in the game asks
/// for motion, but the bridge is kept whole.
class MotionManager
{
public:
    struct sSample
    {
        double x = 0.0; ///< In units of g, the sign inverted from the sensor's m/s².
        double y = 0.0;
        double z = 0.0;
    };

    /// The one manager, created (and its Java side looked up) on first use.
    static MotionManager* sharedMotionManager();

    bool isAccelerometerAvailable();
    void startAccelerometerUpdate(float interval);
    void stopAccelerometerUpdate();
    /// The last sample the Java side delivered (onSensorChanged).
    sSample getAccelerationData() const;
    bool isGyroscopeAvailable() const { return false; }
    sSample getRotationRate() const { return {}; }
    void startGyroscopeUpdate(float) {}
    void stopGyroscopeUpdate() {}

    /// Stores a sample in m/s²; any thread.
    static void setAccelerometerSample(float x, float y, float z);

private:
    MotionManager();
    ~MotionManager();
    void callVoid(jmethodID method);

    jobject mMotion = nullptr; ///< Global reference to the Java singleton; null without the class.
    jmethodID mIsAccelerometerAvailable = nullptr;
    jmethodID mStartAccelerometerUpdate = nullptr;
    jmethodID mStopAccelerometerUpdate = nullptr;
    jmethodID mGetAccelerationData = nullptr;
};

} // namespace shell
