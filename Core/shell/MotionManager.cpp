/*
 * Connects the device's acceleration sensor to the game in two directions. Commands go out to a
 * Java singleton whose global reference and method ids are looked up once, in the constructor; a
 * command returns without effect when one it needs is null. Samples come in through the exported
 * native at the end, are scaled to g and kept in one shared sample under a mutex, so reading them
 * needs no Java call.
 */
#include "Core/shell/MotionManager.h"

#include "Core/shell/JniHelper.h"
#include "Core/shell/ShellExports.h"
#include "Platform/android/log.h"

#include <mutex>

namespace shell
{

namespace
{

constexpr const char* kTag = "game";
constexpr const char* kMotionClass = "com/utils/Motion";
constexpr double kStandardGravity = 9.80665; ///< m/s² in one g.

// Sensor samples arrive on the sensor's Java thread and are read on the main thread.
std::mutex gSampleMutex;
MotionManager::sSample gSample;

} // namespace

MotionManager* MotionManager::sharedMotionManager()
{
    // Set up once even if threads race here. A lookup that fails in the constructor is not tried
    // again, since later calls return the same object.
    static MotionManager* sManager = new MotionManager();
    return sManager;
}

MotionManager::MotionManager()
{
    __android_log_write(ANDROID_LOG_DEBUG, kTag, "MotionManager::MotionManager()");
    JniMethodInfo_ getInstance;
    if (!JniHelper::getStaticMethodInfo(getInstance, kMotionClass, "getInstance", "()Lcom/utils/Motion;"))
    {
        __android_log_write(ANDROID_LOG_DEBUG, kTag, "Motion not found");
        return;
    }
    JNIEnv* env = getInstance.env;
    jobject motion = env->CallStaticObjectMethod(getInstance.classID, getInstance.methodID);
    // The exception check comes first because JNI forbids NewGlobalRef and the lookups while one
    // is pending.
    if (!JniHelper::clearException(env, "Motion.getInstance") && motion)
    {
        // The local reference is released below; the global one lasts, and by keeping the object
        // alive it keeps its class loaded and the method ids valid.
        mMotion = env->NewGlobalRef(motion);
        mIsAccelerometerAvailable = env->GetMethodID(getInstance.classID, "isAccelerometerAvailable", "()Z");
        mStartAccelerometerUpdate = env->GetMethodID(getInstance.classID, "startAccelerometerUpdate", "(F)V");
        mStopAccelerometerUpdate = env->GetMethodID(getInstance.classID, "stopAccelerometerUpdate", "()V");
        mGetAccelerationData = env->GetMethodID(getInstance.classID, "getAccelerationData", "()[F");
        // A missing method leaves its id null and a NoSuchMethodError to clear.
        env->ExceptionClear();
    }
    if (motion)
        env->DeleteLocalRef(motion);
    env->DeleteLocalRef(getInstance.classID);
}

MotionManager::~MotionManager()
{
    if (JNIEnv* env = JniHelper::getJNIEnv(); env && mMotion)
        env->DeleteGlobalRef(mMotion);
}

bool MotionManager::isAccelerometerAvailable()
{
    JNIEnv* env = JniHelper::getJNIEnv();
    if (!env || !mMotion || !mIsAccelerometerAvailable)
        return false;
    const jboolean available = env->CallBooleanMethod(mMotion, mIsAccelerometerAvailable);
    // The check stands first so that it runs even when the answer is false; after an exception the
    // returned value means nothing.
    return !JniHelper::clearException(env, "Motion.isAccelerometerAvailable") && available;
}

void MotionManager::startAccelerometerUpdate(float interval)
{
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "startAccelerometerUpdate - %f", interval);
    JNIEnv* env = JniHelper::getJNIEnv();
    if (!env || !mMotion || !mStartAccelerometerUpdate)
        return;
    // A variadic call widens float to double anyway, and JNI takes the F argument from that
    // double, so the cast agrees with the (F)V signature.
    env->CallVoidMethod(mMotion, mStartAccelerometerUpdate, static_cast<jdouble>(interval));
    JniHelper::clearException(env, "Motion.startAccelerometerUpdate");
}

void MotionManager::stopAccelerometerUpdate()
{
    callVoid(mStopAccelerometerUpdate);
}

void MotionManager::callVoid(jmethodID method)
{
    JNIEnv* env = JniHelper::getJNIEnv();
    if (!env || !mMotion || !method)
        return;
    env->CallVoidMethod(mMotion, method);
    JniHelper::clearException(env, "Motion");
}

MotionManager::sSample MotionManager::getAccelerationData() const
{
    // Held until the copy is made, so x, y and z come from one sample.
    std::lock_guard<std::mutex> lock(gSampleMutex);
    return gSample;
}

void MotionManager::setAccelerometerSample(float x, float y, float z)
{
    std::lock_guard<std::mutex> lock(gSampleMutex);
    // A reading of 9.80665 becomes -1.0, and one of -4.903325 becomes 0.5.
    gSample.x = x / -kStandardGravity;
    gSample.y = y / -kStandardGravity;
    gSample.z = z / -kStandardGravity;
}

} // namespace shell

extern "C"
{

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellAccelerometer_onSensorChanged(JNIEnv*, jclass,
                                                                                          jfloat x, jfloat y,
                                                                                          jfloat z, jlong)
    {
        // The call is static, so a sample can be stored before the manager exists. The timestamp
        // is dropped.
        shell::MotionManager::setAccelerometerSample(x, y, z);
    }

} // extern "C"
