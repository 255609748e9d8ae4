#pragma once
// Native side of com.velmoragames.desktop.SystemProperties: lets the desktop launcher set the
// device's system properties before the game starts, as a device's own start-up would.

#include <jni.h>

/// Property that carries the launcher's --seed: the decimal seed of the game's random source.
#define DUSKTRAIL_SEED_PROPERTY "debug.dusktrail.seed"

extern "C"
{
    /// True when the property was set (see __system_property_set for what is refused).
    JNIEXPORT jboolean JNICALL Java_com_velmoragames_desktop_SystemProperties_nativeSet(JNIEnv* env,
                                                                                        jclass cls,
                                                                                        jstring name,
                                                                                        jstring value);
}
