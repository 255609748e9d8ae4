#include "Support/JavaVm.h"

#include "Core/shell/JniHelper.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport
{

namespace
{

// HotSpot starts every -Xcheck:jni complaint with one of these; ordinary output (and its
// "Warning:" lines about signal handlers) has neither.
constexpr const char* kWarningMarkers[] = {"WARNING in native method", "WARNING: JNI"};
constexpr const char* kFatalMarker = "FATAL ERROR";
// After a warning the VM prints where it happened: the Java frame that made the call, or, for a
// call from a native thread with no Java frame (our C++ in a test), the native frames. The
// desktop JDK's font natives make unchecked calls of their own; only a warning whose calling
// frame is such a native method is let pass. Any other JDK frame still counts: the library's
// JNI_OnLoad, for one, runs under the JDK's library loader.
constexpr const char* kJavaFrame = "\tat ";
constexpr const char* kJdkFontPackages[] = {"sun.font."};
constexpr const char* kJdkDesktopModule = "(java.desktop@";
constexpr const char* kNativeMethodEnd = "Native Method)";

/// What the VM has printed. The VM lives until the process ends and its threads may still print while
/// the program's statics are destroyed, so this is made once and never destroyed.
struct VmOutput
{
    std::mutex mutex;
    std::string text;
    std::string line;           ///< The VM's current output line, until its newline.
    std::string pendingWarning; ///< A warning whose origin has not been printed yet.
};

VmOutput& vmOutput()
{
    static VmOutput* const sOutput = new VmOutput;
    return *sOutput;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool JavaVm::isJdkFontNativeFrame(const std::string& frame)
{
    if (frame.rfind(kJavaFrame, 0) != 0 || frame.find(kJdkDesktopModule) == std::string::npos ||
        !endsWith(frame, kNativeMethodEnd))
        return false;
    const std::string method = frame.substr(std::strlen(kJavaFrame));
    for (const char* package : kJdkFontPackages)
        if (method.rfind(package, 0) == 0)
            return true;
    return false;
}

namespace
{

/// Looks at one whole line of VM output; returns the warning to fail the test with, if any.
std::string judgeLine(const std::string& line)
{
    if (line.find(kFatalMarker) != std::string::npos)
        return line;
    bool warning = false;
    for (const char* marker : kWarningMarkers)
        warning = warning || line.find(marker) != std::string::npos;
    if (warning)
    {
        std::string earlier;
        earlier.swap(vmOutput().pendingWarning); // a warning without an origin line counts as ours
        vmOutput().pendingWarning = line;
        return earlier;
    }
    if (vmOutput().pendingWarning.empty())
        return {};
    // The line after a warning names its origin; whatever else it says, the warning is ours.
    std::string pending;
    pending.swap(vmOutput().pendingWarning);
    if (JavaVm::isJdkFontNativeFrame(line))
        return {};
    return pending;
}

jint JNICALL catchVmOutput(FILE* stream, const char* format, va_list args)
{
    char text[4096];
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    std::fputs(text, stream ? stream : stderr);
    std::vector<std::string> failures;
    {
        VmOutput& output = vmOutput();
        std::lock_guard<std::mutex> lock(output.mutex);
        output.text += text;
        for (const char* c = text; *c; ++c)
        {
            if (*c != '\n')
            {
                output.line += *c;
                continue;
            }
            std::string failure = judgeLine(output.line);
            if (!failure.empty())
                failures.push_back(failure);
            output.line.clear();
        }
    }
    for (const std::string& failure : failures)
        ADD_FAILURE() << "Java VM: " << failure;
    return length;
}

JavaVM* startVm()
{
    std::string classPath = std::string("-Djava.class.path=") + DT_JAVA_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Djava.awt.headless=true"), nullptr},
        // The Java side answers in the user's language; tests must not depend on the machine's.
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
    VmOutput& output = vmOutput();
    std::lock_guard<std::mutex> lock(output.mutex);
    std::string taken;
    taken.swap(output.text);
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
