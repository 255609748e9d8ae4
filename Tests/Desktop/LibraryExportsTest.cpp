// The Java classes find the library's natives by name when they are first called, so a name that
// drifted apart would only fail on that call. Every native the classes declare (found by reflection
// in the real VM) must be exported by the built library under its JNI name.

#include "Support/JavaVm.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using testsupport::JavaVm;
using testsupport::LocalRef;

/// Classes whose natives the library exports by name. GameControllerInput and HttpGet are left
/// out: their natives are registered at run time.
constexpr const char* kClasses[] = {
    "com/velmoragames/shell/ShellRenderer",      "com/velmoragames/shell/ShellActivity",
    "com/velmoragames/shell/ShellHelper",        "com/velmoragames/shell/ShellBitmap",
    "com/velmoragames/shell/ShellAccelerometer", "com/velmoragames/desktop/SteppedClock",
    "com/velmoragames/desktop/SystemProperties",
};

/// JNI's short name of a method: slashes become underscores, underscores "_1".
std::string jniName(const std::string& className, const std::string& method)
{
    std::string name = "Java_";
    auto append = [&name](const std::string& part)
    {
        for (char c : part)
        {
            if (c == '/')
                name += '_';
            else if (c == '_')
                name += "_1";
            else
                name += c;
        }
    };
    append(className);
    name += '_';
    append(method);
    return name;
}

/// The names of the native methods the class declares.
std::vector<std::string> declaredNatives(const char* className)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> classClass(env->FindClass("java/lang/Class"));
    LocalRef<jclass> methodClass(env->FindClass("java/lang/reflect/Method"));
    LocalRef<jclass> modifierClass(env->FindClass("java/lang/reflect/Modifier"));
    jmethodID getDeclaredMethods =
        env->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    jmethodID isNative = env->GetStaticMethodID(modifierClass, "isNative", "(I)Z");
    LocalRef<jclass> cls(env->FindClass(className));
    JavaVm::expectNoException(className);
    std::vector<std::string> natives;
    if (!cls.get())
        return natives;
    LocalRef<jobjectArray> methods(static_cast<jobjectArray>(env->CallObjectMethod(cls, getDeclaredMethods)));
    JavaVm::expectNoException("getDeclaredMethods");
    const jsize count = methods.get() ? env->GetArrayLength(methods) : 0;
    for (jsize i = 0; i < count; ++i)
    {
        LocalRef<jobject> method(env->GetObjectArrayElement(methods, i));
        const jint modifiers = env->CallIntMethod(method, getModifiers);
        JavaVm::expectNoException("getModifiers");
        const jboolean native = env->CallStaticBooleanMethod(modifierClass, isNative, modifiers);
        JavaVm::expectNoException("isNative");
        if (!native)
            continue;
        LocalRef<jstring> name(static_cast<jstring>(env->CallObjectMethod(method, getName)));
        JavaVm::expectNoException("getName");
        const char* chars = env->GetStringUTFChars(name, nullptr);
        natives.emplace_back(chars);
        env->ReleaseStringUTFChars(name, chars);
    }
    return natives;
}

TEST(LibraryExports, EveryNativeOfTheShellClassesIsExportedByName)
{
    // Looked up only: nothing of the library runs but its static set-up.
    void* library = dlopen(DT_BINARY_DIR "/libdusktrail.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    size_t checked = 0;
    for (const char* className : kClasses)
    {
        const std::vector<std::string> natives = declaredNatives(className);
        EXPECT_FALSE(natives.empty()) << className;
        for (const std::string& method : natives)
        {
            const std::string symbol = jniName(className, method);
            EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << symbol;
            ++checked;
        }
    }
    // The natives the shell's classes carry: 16 of the renderer, one each of the activity,
    // bitmap and accelerometer, two of the helper, and the desktop's three.
    EXPECT_EQ(checked, 24u);
    // The game's start-up entry points, which no class lists by reflection alone.
    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    EXPECT_NE(dlsym(library, "isCloudSyncDisabled"), nullptr);
    dlclose(library);
}

} // namespace
