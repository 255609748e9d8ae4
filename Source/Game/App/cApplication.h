#pragma once

#include "Core/object/cEvent.h"
#include "Core/object/cSingleton.h"
#include "Core/object/cWeakPtrBase.h"
#include "Game/App/cGameUserDataServices.h"
#include "Game/App/sApplicationScreens.h"
#include "Game/Data/cAchievementBridge.h"

#include <memory>
#include <string>

namespace Tovk
{
class cButton;
class cConfig;
class cGameEngine;
class cWidget;
struct sGuiEvent;
} // namespace Tovk

class cAppRater;
class cClaimVideoRewardDialog;
class cCloudSave;
class cDeviceAndSystem;

/// The game's application object: starts the engine, the settings store and the first service
/// bridges, steps every frame, pauses and resumes, saves everything persistent, and deals with ads,
/// ad consent, the rate prompt and the daily news. The splash state creates the game's managers
/// afterwards and hands the bridges' events to the handlers here. Main thread only.
class cApplication : public cSingleton<cApplication>, public Tovk::cWeakPtrBase
{
public:
    static constexpr const char* kLogTag = "game";
    static constexpr const char* kConfigFileName = "config.dat";
    static constexpr const char* kSafeModeFile = "safemode";
    /// A debug property that, when set to a decimal number, seeds the random source in place of
    /// the clock, so that a scripted run repeats.
    static constexpr const char* kSeedProperty = "debug.dusktrail.seed";
    static constexpr int kSafeModeValue = 1;
    /// Each world's physics step runs as a job-system task.
    static constexpr unsigned char kEngineFlags = 1;
    static constexpr int kDefaultWindowWidth = 1200; ///< Pixels, until the view's frame size is read.
    static constexpr int kDefaultWindowHeight = 800;
    static constexpr int kMaxLevelOfDetail = 100;
    /// The highest level the splash benchmark chooses; any level above 2 draws as this one.
    static constexpr int kTopLevelOfDetail = 3;
    static constexpr double kFrameInterval = 1.0 / 60.0;          ///< Seconds.
    static constexpr double kPowerSaveFrameInterval = 1.0 / 30.0; ///< Seconds.
    static constexpr float kWrittenMusicVolume = 0.6f;            ///< The first start's default.
    static constexpr int kWrittenControlMethod = 1;
    static constexpr unsigned kDetailResetFlags = 0x30000; ///< bgfx reset flags for any level but 0.
    static constexpr int kShadowMapSize = 2048;            ///< At the top level.
    /// The input record that ends a frame at once; the records behind it wait for the next frame.
    static constexpr int kEventStopFrame = 0;
    /// Tag of the progress indicator shown while the store page opens.
    static constexpr int kStorePageIndicatorTag = 796;
    static constexpr float kStorePageBackDelay = 15.0f; ///< Seconds.

    // Ads.
    static constexpr int kAdSpacingSeconds = 180; ///< Between two interstitials unless forced.
    /// A percent drawn at or below it tries Unity Ads before AdMob, one above it AdMob first.
    static constexpr int kUnityFirstPercent = 50;
    // Rate prompt.
    static constexpr int kDefaultRateDays = 3;
    static constexpr int kSecondsPerDay = 86400;
    enum eRateMode
    {
        kRateAtEventLevel = 0,
        kRateTimed = 1,
    };
    // News.
    static constexpr int kNewsBadgeMax = 3;
    static constexpr int kNewsIntervalSeconds = 86400;

    /// Settings keys of the application.
    static constexpr const char* kKeyFxVolume = "FxVolume";
    static constexpr const char* kKeyMusicVolume = "MusicVolume";
    static constexpr const char* kKeyControlMethod = "ControlMethod";
    static constexpr const char* kKeyLevelOfDetail = "LevelOfDetail";
    static constexpr const char* kKeyPowerSaveMode = "PowerSaveMode";
    static constexpr const char* kKeyFirstLaunch = "FirstLaunch";
    static constexpr const char* kKeyRateTimeLimit = "RateTimeLimit";
    static constexpr const char* kKeyRateVersion = "RateVersion";
    static constexpr const char* kKeyRateByLevel = "RateBYLVL";
    static constexpr const char* kKeyRateTimer = "DeadVRateTimer";
    static constexpr const char* kKeyNewsLastUpdate = "NewsLastUpdateTime";
    static constexpr const char* kKeyNewsId = "NewsID";
    static constexpr const char* kKeyNewsLastSeen = "NewsID_LastSeen";
    static constexpr const char* kKeyRewardType = "VREW_T";
    static constexpr const char* kKeyRewardFirst = "VREW_S";
    static constexpr const char* kKeyRewardSecond = "VREW_C";

    /// Debug feature bits.
    static constexpr int kDebugCloudSyncDisabled = 1;

    cApplication();
    ~cApplication();
    cApplication(const cApplication&) = delete;
    cApplication& operator=(const cApplication&) = delete;

    // Start-up and level of detail.
    virtual bool applicationDidFinishLaunching();
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    virtual bool step(float dt);

    /// Applies the level of detail to the renderer; false forces level 0 while in safe mode.
    void setupLevelOfDetail(bool keepLevelInSafeMode);
    /// The shader preamble of a level, with the vendor patch when the vendor and system ask for it.
    static std::string buildDetailPreamble(int level, const char* vendor, const std::string& system);
    /// The seed of lrand48: the seed property when it holds a decimal number, else the clock.
    static long randomSeed();
    void checkSafeMode();
    void writeSafeModeFlag();
    bool eraseSafeModeFlag();
    bool isSafeMode() const { return mSafeMode; }
    void setDebugFeatures(int bits) { mDebugFeatures |= bits; }
    int getDebugFeatures() const { return mDebugFeatures; }

    // Saving and the progress indicator.
    /// Writes the level of detail and every manager that exists into the settings store, then saves it.
    void saveConfig(bool uploadToCloud);
    void showProgressIndicator(int tag, float backDelay);
    void hideProgressIndicator(int tag);

    // Cloud sync.
    void startSync();
    bool isCloudSaveEnabled() const;

    // Ads.
    bool showFullScreenAd(bool force);
    bool isRewardedVideoAdAvailable() const;
    void showRewardedVideoAd(int reward, int a, int b);
    void showClaimVideoAdRewardDialog();
    void onClaimVideoRewardDialogFinished(cClaimVideoRewardDialog* dialog);
    void resetAdTimer();
    void onAdFinished();
    void onRewardEarned();
    void onLocalUserChanged();
    /// Connects the ad providers' and the social-gaming bridge's events that exist to the handlers
    /// above; the splash state calls it once it made the bridges.
    void listenToBridges();

    // Consent.
    bool needsAdConsent() const;
    /// Countries where ad consent must be asked; two-letter codes, exact and case-sensitive.
    static bool isConsentCountry(const std::string& countryCode);

    // Rate prompt.
    void showRateTimed() { showRate(kRateTimed, 0); }
    void showRateAtSignificantEvent(int level) { showRate(kRateAtEventLevel, level); }
    void showRate(int mode, int level);
    void loadRateTimer();
    void updateRateTimer(long now);
    void updateRateTimePeriod(int days);

    // News and store pages.
    /// Asks the build's news server for the news document, at most once a day.
    void updateNews();
    /// The same with the server given: scheme, host and port, no path; "" asks nothing.
    void requestNews(const char* server);
    /// The news document's answer: its "id" becomes the newest news item.
    void onNewsDownloaded(const char* url, const void* data, unsigned size);
    int getNewsBadge() const;
    /// Opens the news page of the build's news server; once it opened, the news count as seen.
    void showNews();
    /// The same with the server given as for requestNews; "" opens nothing.
    void openNewsPage(const char* server);
    /// Opens the maker's page in the store, when the build has one.
    void showOurGames();
    /// The same with the page's link given; "" opens nothing.
    void openDeveloperPage(const char* page);
    /// The store page's progress: true shows the indicator, false hides it.
    void onStorePageProgress(bool opening);

    /// What the state layer provides; see sApplicationScreens.
    sApplicationScreens& getScreens() { return mScreens; }
    /// The progress model's services, for the user data the splash state creates.
    cGameUserDataServices& getUserDataServices() { return mUserDataServices; }
    cAchievementBridge& getAchievementServices() { return mAchievementServices; }

    Tovk::cGameEngine* getEngine() const { return mEngine.get(); }
    int getWindowWidth() const { return mWindowWidth; }
    int getWindowHeight() const { return mWindowHeight; }
    int getAdTimer() const { return mAdTimer; }
    void setAdTimer(int seconds) { mAdTimer = seconds; }
    int getRateTimer() const { return mRateTimer; }

    int mLevelOfDetail = -1;         ///< 0 lowest, 3 highest the benchmark picks; 0..100 once read.
    Tovk::cEvent<> mAdFinishedEvent; ///< Raised after every ad; nobody listens yet.

private:
    void writeDefaults();
    void readLevelOfDetail();
    void applyVolumes();
    void setupGui();
    void applySafeAreaInsets();
    bool pumpEvents();
    void onControllersChanged();
    bool handleIndicatorEvent(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    void onIndicatorBack(Tovk::cButton* button);

    int mWindowWidth = kDefaultWindowWidth;
    int mWindowHeight = kDefaultWindowHeight;
    // Torn down in reverse: the bridges and the store before the engine.
    std::unique_ptr<Tovk::cGameEngine> mEngine;
    std::unique_ptr<Tovk::cConfig> mConfig;
    std::unique_ptr<cAppRater> mAppRater;
    std::unique_ptr<cDeviceAndSystem> mDevice;
    std::unique_ptr<cCloudSave> mCloudSave;
    int mAdTimer = 0;   ///< Unix seconds of the last full-screen ad.
    int mRateTimer = 0; ///< Unix seconds of the last timed rate prompt.
    bool mSafeMode = false;
    bool mSafeModeFlagWritten = false;
    int mDebugFeatures = 0;
    sApplicationScreens mScreens;
    cGameUserDataServices mUserDataServices;
    cAchievementBridge mAchievementServices;
};
