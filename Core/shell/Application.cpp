/*
 * Holds the application object the shell reaches through sharedApplication() and answers questions
 * about language, platform and version. Version and language code come from Java through the JNI
 * wrappers, and a table turns the code into a language. run() starts the game through the derived
 * class's applicationDidFinishLaunching.
 */
#include "Core/shell/Application.h"

#include "Core/shell/JniWrappers.h"
#include "Platform/android/log.h"

namespace shell
{

namespace
{

Application* gSharedApplication = nullptr;

struct sLanguageCode
{
    const char* code;
    eLanguage::Enum language;
};

constexpr sLanguageCode kLanguageCodes[] = {
    {"en", eLanguage::English},   {"zh", eLanguage::Chinese},    {"fr", eLanguage::French},
    {"it", eLanguage::Italian},   {"de", eLanguage::German},     {"es", eLanguage::Spanish},
    {"ru", eLanguage::Russian},   {"ko", eLanguage::Korean},     {"ja", eLanguage::Japanese},
    {"hu", eLanguage::Hungarian}, {"pt", eLanguage::Portuguese}, {"ar", eLanguage::Arabic},
};

constexpr const char* kTag = "game";

} // namespace

Application::Application()
{
    gSharedApplication = this;
}

Application::~Application()
{
    // A newer instance may have taken the pointer over, and destroying the older one must not
    // clear it.
    if (gSharedApplication == this)
        gSharedApplication = nullptr;
}

Application* Application::sharedApplication()
{
    return gSharedApplication;
}

void Application::setAnimationInterval(double seconds)
{
    setAnimationIntervalJNI(seconds);
}

eLanguage::Enum Application::getCurrentLanguage()
{
    return languageOf(getCurrentLanguageJNI());
}

int Application::getTargetPlatform()
{
    return kTargetPlatformAndroid;
}

const std::string& Application::getAppVersion()
{
    // The flag, not the string, records that Java was asked, so an empty answer is not asked for
    // again.
    if (!mAppVersionAsked)
    {
        mAppVersion = getAppVersionJNI();
        mAppVersionAsked = true;
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "getAppVersion:%s", mAppVersion.c_str());
    }
    return mAppVersion;
}

int Application::run()
{
    applicationDidFinishLaunching();
    return 0;
}

eLanguage::Enum Application::languageOf(const std::string& code)
{
    // The whole code is compared, case included: "fr" gives French, while "FR" or "fr-CA" matches
    // nothing and gives English.
    for (const sLanguageCode& entry : kLanguageCodes)
        if (code == entry.code)
            return entry.language;
    return eLanguage::English;
}

} // namespace shell
