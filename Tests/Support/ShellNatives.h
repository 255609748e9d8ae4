#pragma once
// Binds the natives that the library exports by name to the Java shell classes, for test programs
// that link the engine instead of loading the library (see JavaVm.h).

#include <jni.h>

namespace testsupport
{

using InitFunction = void(JNICALL*)(JNIEnv*, jclass, jint, jint);

/// Every exported native of the shell classes; nativeInit is the given function (the game's
/// real entry point, or a test's stand-in for the game).
void bindShellNatives(InitFunction nativeInit);

} // namespace testsupport
