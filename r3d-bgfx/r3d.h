#pragma once
// The renderer's flat interface: plain functions on integer handles. Misuse never aborts; it sets
// the error flag (r3dGetError), logs a message and returns a failure value.

#include <cstdint>

extern "C"
{
    typedef void (*r3dMessageCallback)(int level, const char* message);

    const char* r3dGetVersionString();
    bool r3dCheckExtension(const char* extensionName);
    bool r3dGetError();

    /// True at once when already initialised; the device pointer is not used.
    bool r3dInit(void* device);
    void r3dRelease();

    /// Pops the oldest queued message; the text stays valid until the next call. Empty when none.
    const char* r3dGetMessage(int* level, float* time);
    /// Null makes messages queue again.
    void r3dSetMessageCallback(r3dMessageCallback callback);
    bool r3dGetShaderCompilationMessage(int* shaderHandle, unsigned long long* flags, int* materialHandle);

    float r3dGetOption(int param);
    bool r3dSetOption(int param, float value);
    float r3dGetStat(int param, bool reset);
    int r3dGetCaps(int param);

    /// Called with true before the graphics device goes away and with false once it is back.
    void r3dHandleBgfxReset(bool release);
}
