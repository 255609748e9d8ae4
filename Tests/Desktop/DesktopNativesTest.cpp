// The desktop's own natives through the real Java classes: the stepped clock of scripted runs and
// the system properties the launcher sets.

#include "Support/JavaVm.h"

#include "Platform/PlatformClock.h"
#include "Platform/android/system_properties.h"
#include "Platform/desktop/SteppedClock.h"
#include "Platform/desktop/SystemProperties.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using testsupport::JavaVm;
using testsupport::LocalRef;

// The tests bind the desktop's C++ natives to their Java classes, call the classes as the
// launcher's Java side would, and read the outcome back through the C++ side. For the clock,
// Java's frame steps are compared with what PlatformClock reports; for the properties, Java writes
// and __system_property_get reads. Binding has to come before the first Java call that reaches a
// native. What a test sets stays set for its later steps, so their order matters.
constexpr const char* kClockClass = "com/velmoragames/desktop/SteppedClock";
constexpr const char* kPropertiesClass = "com/velmoragames/desktop/SystemProperties";

void bindClock()
{
    // Name and signature must match the Java native declaration: "(J)V" is one 64-bit long in,
    // nothing out. The casts drop const because the JDK's jni.h declares both fields as plain
    // char*.
    JavaVm::registerNatives(
        kClockClass,
        {{const_cast<char*>("nativeStartStepping"), const_cast<char*>("()V"),
          reinterpret_cast<void*>(&Java_com_velmoragames_desktop_SteppedClock_nativeStartStepping)},
         {const_cast<char*>("nativeAdvance"), const_cast<char*>("(J)V"),
          reinterpret_cast<void*>(&Java_com_velmoragames_desktop_SteppedClock_nativeAdvance)}});
}

void bindProperties()
{
    JavaVm::registerNatives(
        kPropertiesClass,
        {{const_cast<char*>("nativeSet"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)Z"),
          reinterpret_cast<void*>(&Java_com_velmoragames_desktop_SystemProperties_nativeSet)}});
}

std::string property(const char* name)
{
    char value[PROP_VALUE_MAX];
    int length = __system_property_get(name, value);
    // A missing property gives length 0 and an empty string. A negative length would become a huge
    // size_t and fail here too.
    EXPECT_EQ(static_cast<size_t>(length), std::string(value).size());
    return value;
}

bool setThroughJava(const char* name, const std::string& value)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> cls(env->FindClass(kPropertiesClass));
    jmethodID set = env->GetStaticMethodID(cls, "set", "(Ljava/lang/String;Ljava/lang/String;)Z");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jstring> text(env->NewStringUTF(value.c_str()));
    // Arguments of a variadic JNI call are not converted implicitly, so the raw references are
    // taken with get().
    bool result = env->CallStaticBooleanMethod(cls, set, key.get(), text.get()) == JNI_TRUE;
    JavaVm::expectNoException("SystemProperties.set");
    return result;
}

TEST(SteppedClock, SixtyFramesAreExactlyOneSecond)
{
    bindClock();
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> cls(env->FindClass(kClockClass));
    jmethodID start = env->GetStaticMethodID(cls, "start", "()V");
    jmethodID advance = env->GetStaticMethodID(cls, "advanceOneFrame", "()J");
    // GetStaticMethodID gives null for a method it cannot find, and calling through a null id is
    // undefined, so the test stops here.
    ASSERT_TRUE(start && advance);

    auto step = [&]
    {
        jlong nanoseconds = env->CallStaticLongMethod(cls, advance);
        JavaVm::expectNoException("SteppedClock.advanceOneFrame");
        return nanoseconds;
    };
    env->CallStaticVoidMethod(cls, start);
    JavaVm::expectNoException("SteppedClock.start");
    ASSERT_TRUE(platform::PlatformClock::isStepping());
    // Only differences from this reading are checked, so the clock may start at any value.
    int64_t begin = platform::PlatformClock::monotonicNanoseconds();

    // Frame n ends at round(n * 10^9 / 60) ns: 16666666.7, 33333333.3, 50000000 for the first three.
    const int64_t firstSteps[] = {16666667, 16666666, 16666667};
    // Each step is the difference of two rounded frame ends, such as 33333333 - 16666667 =
    // 16666666, so rounding never adds up. Sixty fixed steps of 16666667 would end 20 ns late.
    for (int64_t expected : firstSteps)
        EXPECT_EQ(step(), expected);
    for (int frame = 3; frame < 60; ++frame)
        step();
    EXPECT_EQ(platform::PlatformClock::monotonicNanoseconds() - begin, 1000000000);

    // The clock never runs backwards, and stays frozen between frames.
    Java_com_velmoragames_desktop_SteppedClock_nativeAdvance(env, cls, -5);
    Java_com_velmoragames_desktop_SteppedClock_nativeAdvance(env, cls, 0);
    EXPECT_EQ(platform::PlatformClock::monotonicNanoseconds() - begin, 1000000000);
}

TEST(SystemProperties, DeviceValuesAndLauncherValues)
{
    bindProperties();
    EXPECT_EQ(property("ro.build.version.sdk"), "34");
    EXPECT_EQ(property("no.such.property"), "");

    // One byte of PROP_VALUE_MAX is left for the terminator, so this is the longest value that
    // fits property()'s buffer.
    const std::string longest(PROP_VALUE_MAX - 1, '7');
    struct Case
    {
        const char* name;
        std::string value;
        bool accepted;
        const char* afterwards;
    };
    // The rows run in order and build on each other: the second "fresh" row is refused only
    // because the first one set the name. A refused row must leave the earlier value in place.
    const Case cases[] = {
        {"debug.dusktrail.seed", "42", true, "42"},
        {"debug.dusktrail.seed", "43", true, "43"}, // writable names may change
        {"debug.dusktrail.long", longest, true, longest.c_str()},
        {"debug.dusktrail.toolong", longest + "7", false, ""},
        {"ro.build.version.sdk", "1", false, "34"}, // read-only once set
        {"ro.dusktrail.fresh", "yes", true, "yes"},
        {"ro.dusktrail.fresh", "no", false, "yes"},
        {"", "x", false, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        EXPECT_EQ(setThroughJava(c.name, c.value), c.accepted);
        // The empty name is only checked for being refused; there is nothing to read back under
        // it.
        if (*c.name)
        {
            EXPECT_EQ(property(c.name), c.afterwards);
        }
    }
    EXPECT_EQ(std::string(DUSKTRAIL_SEED_PROPERTY), "debug.dusktrail.seed");
}

} // namespace
