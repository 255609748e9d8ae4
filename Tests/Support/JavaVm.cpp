#include "Support/JavaVm.h"

#include "Core/shell/JniHelper.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace testsupport
{

namespace
{

// HotSpot writes these at the start of every -Xcheck:jni complaint; ordinary output (and its
// "Warning:" lines about signal handlers) does not contain them.
constexpr const char* kFailureMarkers[] = {"WARNING", "FATAL ERROR"};

std::mutex gOutputMutex;
std::string gOutput;

jint JNICALL catchVmOutput(FILE* stream, const char* format, va_list args)
{
    char text[4096];
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    std::fputs(text, stream ? stream : stderr);
    {
        std::lock_guard<std::mutex> lock(gOutputMutex);
        gOutput += text;
    }
    for (const char* marker : kFailureMarkers)
    {
        if (std::strstr(text, marker))
            ADD_FAILURE() << "Java VM: " << text;
    }
    return length;
}

JavaVM* startVm()
{
    std::string classPath = std::string("-Djava.class.path=") + DT_JAVA_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Djava.awt.headless=true"), nullptr},
        // The library parses and prints numbers itself; the VM must not change the C locale's
        // meaning under it, and tests must not depend on the machine's language.
        {const_cast<char*>("-Duser.language=en"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&catchVmOutput)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
    {
        std::fprintf(stderr, "JavaVm: the Java VM did not start\n");
        std::abort();
    }
    shell::JniHelper::setJavaVM(vm);
    return vm;
}

} // namespace

JavaVM* JavaVm::vm()
{
    static JavaVM* const sVm = startVm();
    return sVm;
}

JNIEnv* JavaVm::env()
{
    JavaVM* javaVm = vm();
    JNIEnv* env = nullptr;
    if (javaVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) == JNI_OK)
        return env;
    // A test's own thread: attached as a daemon so that it never holds the VM up at exit.
    if (javaVm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    return env;
}

void JavaVm::registerNatives(const char* className, const std::vector<JNINativeMethod>& methods)
{
    JNIEnv* e = env();
    jclass found = e->FindClass(className);
    if (!found)
    {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "no Java class " << className;
        return;
    }
    if (e->RegisterNatives(found, methods.data(), static_cast<jint>(methods.size())) != JNI_OK)
    {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "RegisterNatives failed for " << className;
    }
    e->DeleteLocalRef(found);
}

std::string JavaVm::takeOutput()
{
    std::lock_guard<std::mutex> lock(gOutputMutex);
    std::string taken;
    taken.swap(gOutput);
    return taken;
}

void JavaVm::expectNoException(const char* context)
{
    JNIEnv* e = env();
    if (e->ExceptionCheck())
    {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Java exception pending after " << context;
    }
}

} // namespace testsupport
