#pragma once

#include <string>

namespace shell
{

/// Languages the shell tells apart, by the value getCurrentLanguage() gives.
namespace eLanguage
{
enum Enum
{
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Russian = 6,
    Korean = 7,
    Japanese = 8,
    Hungarian = 9,
    Portuguese = 10,
    Arabic = 11,
};
} // namespace eLanguage

/// The base of the game's application object: the shell calls the game through it. Its
/// constructor makes it the one sharedApplication() returns.
class Application
{
public:
    /// The platform code getTargetPlatform() reports: Android.
    static constexpr int kTargetPlatformAndroid = 3;

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The one instance, or null before the game created it.
    static Application* sharedApplication();

    /// Tells the Java renderer to deliver frames every `seconds`.
    virtual void setAnimationInterval(double seconds);
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /// The game's work of one frame; dt in seconds.
    virtual void step(float dt) = 0;
    virtual eLanguage::Enum getCurrentLanguage();
    virtual int getTargetPlatform();
    /// The app's version, asked of Java once and kept.
    virtual const std::string& getAppVersion();

    /// Starts the game (the first nativeInit calls it).
    int run();

    /// The language of a two-letter code; English for any code not in the table.
    static eLanguage::Enum languageOf(const std::string& code);

private:
    std::string mAppVersion;
    bool mAppVersionAsked = false;
};

} // namespace shell
