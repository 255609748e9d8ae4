#include "Core/shell/JniHelper.h"
#include "Core/shell/UnicodeText.h"
#include "Support/JavaVm.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <thread>

using shell::JniHelper;
using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

jstring javaStringOf(const std::u16string& text)
{
    return JavaVm::env()->NewString(reinterpret_cast<const jchar*>(text.data()),
                                    static_cast<jsize>(text.size()));
}

} // namespace

TEST(JavaVmFixture, JniWarningFailsTheTest)
{
    JNIEnv* env = JavaVm::env();
    EXPECT_NONFATAL_FAILURE(
        {
            env->FindClass("does/not/Exist");
            LocalRef<jclass> other(env->FindClass("java/lang/String")); // with an exception pending
            env->ExceptionClear();
        },
        "exception pending");
}

TEST(JavaVmFixture, OnlyTheJdkFontNativesAreExcused)
{
    struct Case
    {
        const char* frame;
        bool excused;
    };
    // Stack lines as HotSpot prints them after a JNI warning.
    const Case cases[] = {
        {"\tat sun.font.FreetypeFontScaler.initNativeScaler(java.desktop@17.0.21.1/Native Method)", true},
        {"\tat sun.java2d.loops.Blit.Blit(java.desktop@17.0.21.1/Native Method)", false}, // no font code
        // The JDK's library loader runs the library's JNI_OnLoad: a warning there is ours.
        {"\tat jdk.internal.loader.NativeLibraries.load(java.base@17.0.21.1/Native Method)", false},
        // Java code of the font packages makes no JNI calls; a warning under it came from elsewhere.
        {"\tat sun.font.FontScaler.getScaler(java.desktop@17.0.21.1/FontScaler.java:102)", false},
        {"\tat com.velmoragames.shell.ShellRenderer.nativeRender(Native Method)", false},
        {"\tat sun.font.Fake.call(Native Method)", false}, // not from the JDK's module
        {"Native frames: (J=compiled Java code, j=interpreted, Vv=VM code, C=native code)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JavaVm::isJdkFontNativeFrame(c.frame), c.excused) << c.frame;
}

TEST(JniHelper, FailedLookUpsLeaveNoExceptionPending)
{
    JNIEnv* env = JavaVm::env();
    EXPECT_EQ(JniHelper::getClassID("com/velmoragames/shell/NoSuchClass"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());

    shell::JniMethodInfo_ info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/velmoragames/shell/NoSuchClass", "x", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_FALSE(
        JniHelper::getStaticMethodInfo(info, "com/velmoragames/shell/ShellHelper", "noSuchMethod", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    // A real method under the wrong signature is as missing as no method.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/velmoragames/shell/ShellHelper", "getDPI", "()F"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "com/utils/GameControllerInput", "init", "(I)V"));
    EXPECT_FALSE(env->ExceptionCheck());

    ASSERT_TRUE(JniHelper::getStaticMethodInfo(info, "com/velmoragames/shell/ShellHelper", "getDPI", "()I"));
    EXPECT_EQ(info.env, env);
    EXPECT_EQ(info.env->CallStaticIntMethod(info.classID, info.methodID), 160);
    JavaVm::expectNoException("getDPI");
    env->DeleteLocalRef(info.classID);
    ASSERT_TRUE(JniHelper::getMethodInfo(info, "com/utils/GameControllerInput", "init", "()V"));
    env->DeleteLocalRef(info.classID);
}

TEST(JniHelper, StringsComeOutAsStandardUtf8)
{
    EXPECT_EQ(JniHelper::jstring2string(nullptr), "");
    struct Case
    {
        std::u16string java;
        std::string utf8;
    };
    const Case cases[] = {
        {u"", ""},
        {u"PLAY", "PLAY"},
        {u"\u00e9t\u00e9", "\xc3\xa9t\xc3\xa9"},
        {u"\u4e2d", "\xe4\xb8\xad"},
        // U+1F600 is one four-byte sequence, not two encoded surrogates.
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        // A lone surrogate cannot be encoded and becomes U+FFFD.
        {std::u16string(1, char16_t(0xD800)), "\xef\xbf\xbd"},
    };
    for (const Case& c : cases)
    {
        LocalRef<jstring> text(javaStringOf(c.java));
        EXPECT_EQ(JniHelper::jstring2string(text), c.utf8);
    }
}

TEST(JniHelperThreaded, OtherThreadsAreAttached)
{
    JavaVm::env();
    JNIEnv* mainEnv = JniHelper::getJNIEnv();
    JNIEnv* workerEnv = nullptr;
    JNIEnv* engineEnv = nullptr;
    bool found = false;
    std::thread worker(
        [&]
        {
            workerEnv = JniHelper::getJNIEnv();
            engineEnv = Tovk::getJNIEnv();
            jclass helper = JniHelper::getClassID("java/lang/String", workerEnv);
            found = helper != nullptr;
            if (helper)
                workerEnv->DeleteLocalRef(helper);
        });
    worker.join();
    EXPECT_NE(mainEnv, nullptr);
    EXPECT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, mainEnv);
    // The engine's own entry gives the same thread the same environment.
    EXPECT_EQ(engineEnv, workerEnv);
    EXPECT_TRUE(found);
}

TEST(UnicodeText, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case
    {
        const char* utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"PLAY", u"PLAY"},
        {"\xf0\x9f\x98\x80", u"\U0001F600"},
        {"\xef\xbf\xbf", u"\uFFFF"},
        {"\xff", u"\uFFFD"},         // no lead byte
        {"\x80x", u"\uFFFDx"},       // a stray continuation byte
        {"\xc0\x80", u"\uFFFD"},     // overlong NUL (the VM's own form)
        {"\xed\xa0\x80", u"\uFFFD"}, // an encoded surrogate
        {"a\xe4\xb8"
         "b",
         u"a\uFFFDb"},                         // cut short
        {"\xf4\x90\x80\x80", u"\uFFFD"},       // beyond U+10FFFF
        {"\xe4\xb8\xad\xe4", u"\u4e2d\uFFFD"}, // cut at the end, as a text record may be
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::UnicodeText::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
}

TEST(JniHelper, MalformedTextReachesJavaSafely)
{
    JNIEnv* env = JavaVm::env();
    // Handed to the VM's own UTF-8 reader these bytes would be refused (-Xcheck:jni) or misread.
    LocalRef<jstring> text(JniHelper::string2jstring(env, "\xc0\x80\xff drive \xf0\x9f\x9a\x97"));
    ASSERT_NE(text.get(), nullptr);
    EXPECT_EQ(JniHelper::jstring2string(text), "\xef\xbf\xbd\xef\xbf\xbd drive \xf0\x9f\x9a\x97");
    EXPECT_EQ(JniHelper::string2jstring(env, nullptr), nullptr);
}
