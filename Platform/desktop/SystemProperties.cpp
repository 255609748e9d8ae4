/*
 * Copies a Java name and value into native strings and passes them to the property store, turning
 * its result into a Java boolean.
 */
#include "Platform/desktop/SystemProperties.h"

#include "Platform/android/system_properties.h"

#include <string>

namespace
{

/// The string's modified UTF-8 text; false for a null reference.
bool readString(JNIEnv* env, jstring text, std::string& out)
{
    if (!text)
        return false;
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // GetStringUTFChars returns null when it fails, and there is then nothing to release.
    if (!chars)
        return false;
    // The copy must come before the release, after which the characters may no longer be read.
    out = chars;
    env->ReleaseStringUTFChars(text, chars);
    return true;
}

} // namespace

extern "C"
{

    JNIEXPORT jboolean JNICALL Java_com_velmoragames_desktop_SystemProperties_nativeSet(JNIEnv* env, jclass,
                                                                                        jstring name,
                                                                                        jstring value)
    {
        std::string key;
        std::string text;
        if (!readString(env, name, key) || !readString(env, value, text))
            return JNI_FALSE;
        // A result of 0 counts as success.
        return __system_property_set(key.c_str(), text.c_str()) == 0 ? JNI_TRUE : JNI_FALSE;
    }
}
