/*
 * Checks the native wrappers around the Java helper classes in both directions. Most tests call a
 * wrapper and then ask the Java side what arrived, or set a value in Java and read it through the
 * wrapper; others let Java deliver an answer, a bitmap or a sensor sample into native code. Java
 * statics and native singletons live as long as the process, so the order of calls within a test
 * matters, and some tests put shared state back at the end.
 */
#include "Core/shell/JniWrappers.h"
#include "Core/shell/BitmapDC.h"
#include "Core/shell/Device.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/Image.h"
#include "Core/shell/JniHelper.h"
#include "Core/shell/MessageBox.h"
#include "Core/shell/MotionManager.h"
#include "ShellFixture.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using shelltest::ShellTest;
using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";
constexpr const char* kHelperClass = "com/velmoragames/shell/ShellHelper";

// For static Java methods without parameters that return a boolean. An exception thrown by the
// method is reported under the method's name.
bool callStaticBoolean(const char* className, const char* method)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass(className));
    const jboolean value = env->CallStaticBooleanMethod(type, env->GetStaticMethodID(type, method, "()Z"));
    JavaVm::expectNoException(method);
    return value != JNI_FALSE;
}

// The text comes back as standard UTF-8. A null from Java reads as "", so the two cannot be told
// apart here.
std::string callStaticString(const char* className, const char* method)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass(className));
    LocalRef<jstring> value(static_cast<jstring>(
        env->CallStaticObjectMethod(type, env->GetStaticMethodID(type, method, "()Ljava/lang/String;"))));
    JavaVm::expectNoException(method);
    return shell::JniHelper::jstring2string(value);
}

// Sets a system property of the running VM, which stays set after the test. NewStringUTF reads the
// VM's modified UTF-8, which matches standard UTF-8 for plain text but not for characters beyond
// U+FFFF.
void setJavaProperty(const char* key, const std::string& value)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    LocalRef<jstring> javaKey(env->NewStringUTF(key));
    LocalRef<jstring> javaValue(env->NewStringUTF(value.c_str()));
    LocalRef<jobject> previous(env->CallStaticObjectMethod(
        system,
        env->GetStaticMethodID(system, "setProperty",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;"),
        javaKey.get(), javaValue.get()));
    JavaVm::expectNoException("System.setProperty");
}

// Adds nothing but a suite name of its own. GoogleTest therefore runs the inherited
// SetUpTestSuite() for this suite too, where a static flag keeps the start-up from happening
// twice.
class JniWrappersTest : public ShellTest
{
};

// Device::getDPI() keeps its first answer, so 240 stays after Java changes to 320. This needs the
// call below to be the first in the process; an earlier one would have fixed another value.
TEST_F(JniWrappersTest, DpiIsAskedOnce)
{
    callStatic(kHelperClass, "setDPI", "(I)V", 240);
    EXPECT_EQ(shell::Device::getDPI(), 240);
    callStatic(kHelperClass, "setDPI", "(I)V", 320);
    EXPECT_EQ(shell::Device::getDPI(), 240);
    EXPECT_EQ(shell::getDPIJNI(), 320); // the wrapper itself asks every time
}

TEST_F(JniWrappersTest, DialogAndTerminateNeedsAMessage)
{
    // Without a message the call does nothing, not even the terminate part. The one call that sets
    // the flag comes last, so both checks for false run before it.
    shell::MessageBoxAndTerminate(nullptr, "Title");
    EXPECT_FALSE(callStaticBoolean(kHelperClass, "isTerminateRequested"));
    shell::MessageBox("Saved", nullptr); // a null title is sent as ""
    EXPECT_FALSE(callStaticBoolean(kHelperClass, "isTerminateRequested"));
    shell::MessageBoxAndTerminate("The data is damaged.", "Dusktrail Run");
    EXPECT_TRUE(callStaticBoolean(kHelperClass, "isTerminateRequested"));
}

TEST_F(JniWrappersTest, LoadingWindowShowsTheText)
{
    // The text holds a three-byte and a four-byte UTF-8 sequence and must come back byte for byte.
    // The VM's modified UTF-8 would write the second one as six bytes.
    shell::showLoadingWindowJNI("Dusktrail Run \xe2\x80\x94 \xf0\x9f\x9a\x97");
    EXPECT_TRUE(callStaticBoolean(kActivityClass, "isLoadingWindowShown"));
    EXPECT_EQ(callStaticString(kActivityClass, "getLoadingWindowText"),
              "Dusktrail Run \xe2\x80\x94 \xf0\x9f\x9a\x97");
    shell::hideLoadingWindowJNI();
    EXPECT_FALSE(callStaticBoolean(kActivityClass, "isLoadingWindowShown"));
}

// What the dialog callback received. The counter shows a second or unwanted call, which the text
// alone would not.
struct sEditTextAnswer
{
    int calls = 0;
    std::string text;
};

// The context is the sEditTextAnswer that was handed over with the callback. The text is copied
// into a std::string, so nothing depends on the pointer after the return.
void rememberAnswer(const char* text, void* context)
{
    auto* answer = static_cast<sEditTextAnswer*>(context);
    ++answer->calls;
    answer->text = text;
}

TEST_F(JniWrappersTest, EditTextAnswerReachesTheCallback)
{
    sEditTextAnswer answer;
    // The 6 is the limit in characters. The context points to a local variable, so the answer has
    // to arrive, or the dialog be invalidated, before the test returns.
    shell::showEditTextDialogJNI("Name", "Your driver's name", 0, 0, 0, 6, &rememberAnswer, &answer);
    JNIEnv* env = JavaVm::env();
    // The Java side cuts the answer to six characters (the emoji is one) and sends it as UTF-8 bytes.
    const std::u16string typed = u"Zo\u00eb \U0001F697 driving";
    LocalRef<jstring> text(
        env->NewString(reinterpret_cast<const jchar*>(typed.data()), static_cast<jsize>(typed.size())));
    callStatic(kHelperClass, "submitEditTextDialog", "(Ljava/lang/String;)V", text.get());
    EXPECT_EQ(answer.calls, 1);
    // Six characters are left: Z, o, U+00EB, a space, the emoji and a space. In UTF-8 they are 1 +
    // 1 + 2 + 1 + 4 + 1 = 10 bytes.
    EXPECT_EQ(answer.text, "Zo\xc3\xab \xf0\x9f\x9a\x97 ");

    shell::showEditTextDialogJNI("Name", "", 0, 0, 0, 0, &rememberAnswer, &answer);
    // Invalidating drops the callback: the answer submitted next must not reach it, so the count
    // stays at 1.
    shell::invalidateEditTextDialogJNI();
    callStatic(kHelperClass, "submitEditTextDialog", "(Ljava/lang/String;)V", text.get());
    EXPECT_EQ(answer.calls, 1);
}

TEST_F(JniWrappersTest, UserDefaultsKeepTheirValues)
{
    // The process id keeps test runs at the same time apart. Ids are reused, so a folder left by
    // an earlier run is removed first, or its values would spoil the checks for missing keys.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dusktrail-defaults-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    // Set before the first read or write, so that the values go to this folder and not to the
    // user's own.
    setJavaProperty("dusktrail.saveDir", folder.string());

    EXPECT_EQ(shell::getIntegerForKeyJNI("Missing", 17), 17);
    EXPECT_EQ(shell::getStringForKeyJNI("Missing", "fallback"), "fallback");
    shell::setBoolForKeyJNI("Sound", true);
    shell::setIntegerForKeyJNI("Runs", -42);
    shell::setFloatForKeyJNI("Volume", 0.6f);
    // One third has no finite binary or decimal form. It has to come back as the identical double,
    // so the stored form must keep enough digits; the same goes for the float 0.6f.
    shell::setDoubleForKeyJNI("Best", 1.0 / 3.0);
    shell::setStringForKeyJNI("Driver", "Zo\xc3\xab \xf0\x9f\x9a\x97");
    EXPECT_TRUE(shell::getBoolForKeyJNI("Sound", false));
    EXPECT_EQ(shell::getIntegerForKeyJNI("Runs", 0), -42);
    EXPECT_EQ(shell::getFloatForKeyJNI("Volume", 0.0f), 0.6f);
    EXPECT_EQ(shell::getDoubleForKeyJNI("Best", 0.0), 1.0 / 3.0);
    EXPECT_EQ(shell::getStringForKeyJNI("Driver", ""), "Zo\xc3\xab \xf0\x9f\x9a\x97");
    // A text that is no number reads as the default.
    shell::setStringForKeyJNI("Runs", "many");
    // The key is the one that held -42: the types share one set of keys, and the later string
    // replaced the number.
    EXPECT_EQ(shell::getIntegerForKeyJNI("Runs", 5), 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "shell-preferences.properties"));
    std::filesystem::remove_all(folder);
}

TEST_F(JniWrappersTest, DeviceQuestionsHaveDesktopAnswers)
{
    EXPECT_EQ(shell::getPackageNameJNI(), "com.velmoragames.dusktrailrun");
    EXPECT_EQ(shell::getApkExpansionFilenameJNI(0), "");
    EXPECT_FALSE(shell::isHpeExperience());
    EXPECT_FALSE(shell::isChromeOS());
    EXPECT_EQ(application().getCurrentLanguage(), shell::eLanguage::English); // the VM runs in English
    EXPECT_EQ(application().getTargetPlatform(), 3);
    EXPECT_EQ(application().getAppVersion(), "1.0");

    callStatic(kHelperClass, "setApkPath", "(Ljava/lang/String;)V",
               JavaVm::env()->NewStringUTF("/opt/dusktrail"));
    EXPECT_EQ(shell::getApkPath(), "/opt/dusktrail");

    shell::enableAccelerometerJNI();
    EXPECT_TRUE(callStaticBoolean(kHelperClass, "isAccelerometerEnabled"));
    shell::disableAccelerometerJNI();
    EXPECT_FALSE(callStaticBoolean(kHelperClass, "isAccelerometerEnabled"));
}

// Needs no VM, because languageOf() works on the code alone. Only the exact two-letter codes in
// lower case match; others, such as "nl", "EN", "eng" and the empty code, fall back to 0.
TEST(Language, CodesMapToTheTable)
{
    const std::pair<const char*, int> cases[] = {
        {"en", 0}, {"zh", 1}, {"fr", 2},  {"it", 3},  {"de", 4}, {"es", 5}, {"ru", 6}, {"ko", 7},
        {"ja", 8}, {"hu", 9}, {"pt", 10}, {"ar", 11}, {"nl", 0}, {"", 0},   {"EN", 0}, {"eng", 0},
    };
    for (const auto& [code, language] : cases)
        EXPECT_EQ(shell::Application::languageOf(code), language) << code;
}

TEST_F(JniWrappersTest, TextBitmapComesFromJava)
{
    shell::Image image;
    EXPECT_FALSE(image.initWithString(nullptr, 0, 0, shell::eTextAlign::Center, "", 20, 1, 1, 1));

    // With 0 for width and height the bitmap takes its size from the text, so only lower bounds
    // are checked; the exact size depends on the font.
    ASSERT_TRUE(image.initWithString("PLAY", 0, 0, shell::eTextAlign::Center, "", 24, 1.0f, 1.0f, 1.0f));
    EXPECT_GT(image.getWidth(), 24);
    EXPECT_GT(image.getHeight(), 12);
    EXPECT_EQ(image.getBitsPerComponent(), 8);
    EXPECT_TRUE(image.hasAlpha());
    // Four bytes for each pixel and no padding at the end of a row. The loop below relies on this
    // when it reads the alpha value at every fourth byte.
    ASSERT_EQ(image.getData().size(), static_cast<size_t>(image.getWidth() * image.getHeight() * 4));
    int opaque = 0;
    for (size_t i = 0; i < image.getData().size(); i += 4)
        opaque += image.getData()[i + 3] == 255 ? 1 : 0;
    EXPECT_GT(opaque, 20); // the letters are drawn

    shell::Image fixed;
    // A size that is given is kept exactly: 64 × 32 pixels, 8192 bytes.
    ASSERT_TRUE(fixed.initWithString("PLAY", 64, 32, shell::eTextAlign::TopLeft, "", 16, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(fixed.getWidth(), 64);
    EXPECT_EQ(fixed.getHeight(), 32);
    for (size_t i = 0; i < fixed.getData().size(); i += 4)
    {
        EXPECT_EQ(fixed.getData()[i + 1], 0); // red text: no green or blue anywhere
        EXPECT_EQ(fixed.getData()[i + 2], 0);
    }

    // Without shadow and stroke the second form draws the same, each pixel rotated right by 8 bits.
    shell::Image rotated;
    // Example: a red pixel with the bytes 255, 0, 0, 128 is the word 0x800000FF. Rotated right by
    // 8 bits it is 0xFF800000, which lies in memory as 0, 0, 128, 255.
    ASSERT_TRUE(rotated.initWithStringShadowStroke("PLAY", 64, 32, shell::eTextAlign::TopLeft, "", 16, 1.0f,
                                                   0.0f, 0.0f, false, 0, 0, 0, false, 0, 0, 0, 0));
    ASSERT_EQ(rotated.getData().size(), fixed.getData().size());
    for (size_t i = 0; i < fixed.getData().size(); i += 4)
    {
        const unsigned char* plain = &fixed.getData()[i];
        const unsigned char* turned = &rotated.getData()[i];
        // Little-endian: byte 0 is the lowest; it moves to the top byte.
        EXPECT_EQ(turned[0], plain[1]);
        EXPECT_EQ(turned[1], plain[2]);
        EXPECT_EQ(turned[2], plain[3]);
        EXPECT_EQ(turned[3], plain[0]);
    }
}

TEST_F(JniWrappersTest, BitmapLargerThanItsPixelsIsRefused)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> bitmapClass(env->FindClass("com/velmoragames/shell/ShellBitmap"));
    jmethodID deliver = env->GetStaticMethodID(bitmapClass, "nativeInitBitmapDC", "(II[B)V");
    // Exactly enough for 2 × 2 pixels of four bytes.
    LocalRef<jbyteArray> pixels(env->NewByteArray(16));
    // Sizes that need 40000 bytes over an array of 16.
    env->CallStaticVoidMethod(bitmapClass, deliver, 100, 100, pixels.get());
    JavaVm::expectNoException("nativeInitBitmapDC");
    EXPECT_FALSE(shell::BitmapDC::shared().hasData());
    // The product hides the signs: -2 × -2 × 4 is 16, just the length of the array. Comparing
    // sizes alone would accept this, so negative sides have to be refused as such.
    env->CallStaticVoidMethod(bitmapClass, deliver, -2, -2, pixels.get());
    JavaVm::expectNoException("nativeInitBitmapDC");
    EXPECT_FALSE(shell::BitmapDC::shared().hasData());
    env->CallStaticVoidMethod(bitmapClass, deliver, 2, 2, pixels.get());
    JavaVm::expectNoException("nativeInitBitmapDC");
    EXPECT_TRUE(shell::BitmapDC::shared().hasData());
    // The bitmap store is shared by the process, so the accepted pixels are not left there for a
    // later test.
    shell::BitmapDC::shared().clear();
}

TEST_F(JniWrappersTest, AccelerometerSampleIsInUnitsOfG)
{
    callStatic("com/velmoragames/shell/ShellAccelerometer", "deliverSample", "(FFFJ)V", 0.0, -4.903325,
               9.80665, static_cast<jlong>(1));
    const shell::MotionManager::sSample sample =
        shell::MotionManager::sharedMotionManager()->getAccelerationData();
    EXPECT_DOUBLE_EQ(sample.x, 0.0);
    EXPECT_NEAR(sample.y, 0.5, 1e-6);
    EXPECT_NEAR(sample.z, -1.0, 1e-6);
    // Delivering a sample by hand does not make the sensor count as available. Starting and
    // stopping the updates must still be possible without one.
    EXPECT_FALSE(shell::MotionManager::sharedMotionManager()->isAccelerometerAvailable());
    shell::MotionManager::sharedMotionManager()->startAccelerometerUpdate(0.05f);
    shell::MotionManager::sharedMotionManager()->stopAccelerometerUpdate();
}

} // namespace

namespace
{

// Each request is made on the native view and read back from the Java object. Both switches are
// turned off again, since the view is shared with the other tests.
TEST_F(JniWrappersTest, ViewRequestsReachTheJavaView)
{
    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    view->captureMouse(true);
    EXPECT_TRUE(callViewBoolean("isMouseCaptured", "()Z"));
    view->captureMouse(false);
    EXPECT_FALSE(callViewBoolean("isMouseCaptured", "()Z"));
    view->setIMEKeyboardState(true);
    EXPECT_TRUE(callViewBoolean("isIMEKeyboardOpen", "()Z"));
    view->setIMEKeyboardState(false);
    EXPECT_FALSE(callViewBoolean("isIMEKeyboardOpen", "()Z"));
    EXPECT_TRUE(view->isOpenGLReady());
}

} // namespace
