#pragma once
// Native side of com.velmoragames.desktop.SteppedClock: the desktop launcher switches the
// library's clock to stepping for a scripted run and moves it on by one frame's time per frame.

#include <jni.h>

extern "C"
{
    /// Freezes the clock at its current time; from then on only advance moves it.
    JNIEXPORT void JNICALL Java_com_velmoragames_desktop_SteppedClock_nativeStartStepping(JNIEnv* env,
                                                                                          jclass cls);
    /// Moves the stepped clock on by a non-negative number of nanoseconds; ignored while not stepping.
    JNIEXPORT void JNICALL Java_com_velmoragames_desktop_SteppedClock_nativeAdvance(JNIEnv* env, jclass cls,
                                                                                    jlong nanoseconds);
}
