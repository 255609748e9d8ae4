#include "Platform/desktop/SteppedClock.h"

#include "Platform/PlatformClock.h"

extern "C"
{

    JNIEXPORT void JNICALL Java_com_velmoragames_desktop_SteppedClock_nativeStartStepping(JNIEnv*, jclass)
    {
        platform::PlatformClock::startStepping();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_desktop_SteppedClock_nativeAdvance(JNIEnv*, jclass,
                                                                                    jlong nanoseconds)
    {
        // A clock that runs backwards would give the frame loop negative frame times.
        if (nanoseconds <= 0 || !platform::PlatformClock::isStepping())
            return;
        platform::PlatformClock::advance(nanoseconds);
    }
}
