#include "Core/engine/cLogger.h"
#include "Core/net/HttpGet.h"
#include "Core/shell/JniHelper.h"

#include <gtest/gtest.h>

#include <jni.h>

#include <string>

using namespace Tovk;

namespace
{
void ignoreCompletion(const char*, const void*, unsigned) {}

/// A VM whose class path holds none of the game's classes, as on a device whose Java side lacks
/// the downloader; one per program, kept until the process ends.
JavaVM* vmWithoutGameClasses()
{
    static JavaVM* vm = []
    {
        std::string classPath = "-Djava.class.path=" + std::string(DT_BINARY_DIR) + "/no-classes-here";
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}};
        JavaVMInitArgs arguments = {};
        arguments.version = JNI_VERSION_1_8;
        arguments.nOptions = 1;
        arguments.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &arguments) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}
} // namespace

TEST(HttpGetWithoutJavaClass, FailsAndGivesTheSlotBack)
{
    cLogger logger;
    const HttpCallbackDelegate delegate(&ignoreCompletion);

    // No VM at all yet: nothing can be sent.
    EXPECT_FALSE(httpGet("http://127.0.0.1/news.json", delegate, nullptr, nullptr, 0));
    EXPECT_EQ(addHttpCallback("probe", delegate, nullptr), 0) << "the slot was given back";
    callHttpCallback(0, nullptr, 0);

    JavaVM* vm = vmWithoutGameClasses();
    ASSERT_NE(vm, nullptr);
    shell::JniHelper::setJavaVM(vm);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(httpGet("http://127.0.0.1/news.json", delegate, nullptr, nullptr, 0));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("I/ravlo: HttpGet class  not found\n"), std::string::npos) << log;
        EXPECT_EQ(addHttpCallback("probe", delegate, nullptr), 0) << "the slot was given back";
        callHttpCallback(0, nullptr, 0);
    }
}
