#pragma once
// The library's start-up entry points, declared for programs that link the game directly (the
// tests bind nativeInit with RegisterNatives).

#include <jni.h>

extern "C"
{
    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height);
    /// Asks the activity; false when it cannot be asked.
    JNIEXPORT bool isCloudSyncDisabled();
}

class MyApplication;
/// The application object the first nativeInit created; null before.
MyApplication* getMyApplication();
