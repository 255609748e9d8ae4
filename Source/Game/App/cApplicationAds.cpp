/*
 * Applies the rules for ads, ad consent, rate prompts, news and cloud loading on top of bridges
 * that may not exist, so pointers are checked before use. An ad goes out through a show method,
 * and its end or its reward comes back through the events that listenToBridges connects. Pending
 * rewards, prompt times and news ids live in the settings store, which carries them to the next
 * start once it is saved. loadRateTimer has to run before the first timed prompt, because a timer
 * still at 0 counts as long expired.
 */
#include "Game/App/cApplication.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cConfig.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/net/HttpGet.h"
#include "Core/shell/Application.h"
#include "Game/App/BuildSettings.h"
#include "Game/Data/cUserData.h"
#include "Game/Services/cAdmob.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/Services/cUnityAds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr const char* kConsentCountries[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                                             "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                                             "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
// showRate uses each entry as a shift count in an int of shown bits, so a level added here has to
// stay below 31.
constexpr int kRateEventLevels[] = {1, 3, 5};
// The two fallbacks serve a stored reward whose type is present but whose other values are not.
constexpr int kNoRewardFirst = 0;
constexpr int kNoRewardSecond = 1;
constexpr const char* kNewsDocument = "/main.php?platform=googleplay";
constexpr const char* kNewsPage = "/news_android.html";
constexpr const char* kNewsIdMember = "id";

/// Which rewarded-video provider a draw names.
enum eRewardedProvider
{
    kRewardedAdmob = 0,
    kRewardedUnity = 1,
};

int now()
{
    return Tovk::cTimer::getUnixTime();
}

Tovk::cConfig* config()
{
    return Tovk::cConfig::mSingleton;
}

// Joins the parts without adding a separator, so the server comes without a trailing slash and
// each path constant starts with one.
std::string newsAddress(const char* server, const char* path)
{
    return std::string(server) + path;
}

/// A 4-byte time blob of the settings store; `missing` when it is not there.
int readTimeBlob(const char* key, int missing)
{
    void* data = nullptr;
    unsigned size = 0;
    if (!config() || !config()->getBlob(key, &data, &size) || !data)
        return missing;
    int value = 0;
    // Copies at most four bytes over a zeroed int: a shorter blob leaves the remaining bytes at 0,
    // and a longer one cannot write past the value.
    std::memcpy(&value, data, std::min<unsigned>(size, sizeof(value)));
    return value;
}

} // namespace

// ---- Full-screen and rewarded ads ----------------------------------------------------------------

void cApplication::resetAdTimer()
{
    mAdTimer = now();
}

// Tries both providers in a drawn order and returns true only when one reports that it showed an
// interstitial. Forcing skips the spacing test, but a forced ad still restarts the spacing for the
// next one.
bool cApplication::showFullScreenAd(bool force)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogTag, "showFullScreenAd@1");
    const int time = now();
    // With the last ad at 1000, a call at 1179 is refused and one at 1180 goes on. The timer
    // starts at 0, so the first call passes.
    if (time - mAdTimer < kAdSpacingSeconds && !force)
        return false;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogTag, "showFullScreenAd@2 - %ld - %ld",
                               static_cast<long>(time), static_cast<long>(mAdTimer));
    // Draws 0 to 50 put Unity first, draws 51 to 99 AdMob.
    const bool unityFirst = lrand48() % 100 <= kUnityFirstPercent;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // The comparison flips on the second pass. With unityFirst false, attempt 0 gives false
        // (AdMob) and attempt 1 gives true (Unity).
        const bool unity = (attempt == 0) == unityFirst;
        bool shown = false;
        if (unity)
            shown = cUnityAds::mSingleton && cUnityAds::mSingleton->showInterstitial();
        else
            shown = cAdmob::mSingleton && cAdmob::mSingleton->showInterstitial();
        if (shown)
        {
            // Stamped only on success, so a failed try does not delay the next one. onAdFinished
            // stamps again, which makes the gap run from the end of the ad.
            mAdTimer = time;
            return true;
        }
    }
    return false;
}

// Either provider is enough, since showRewardedVideoAd falls back to the one that has an ad
// cached.
bool cApplication::isRewardedVideoAdAvailable() const
{
    if (cAdmob::mSingleton && cAdmob::mSingleton->hasCachedRewardedAd())
        return true;
    return cUnityAds::mSingleton && cUnityAds::mSingleton->hasCachedRewardedAd();
}

// Shows at most one ad and records what it will pay. When neither provider has an ad cached,
// nothing is shown, muted or stored.
void cApplication::showRewardedVideoAd(int reward, int a, int b)
{
    const long draw = lrand48();
    for (int i = 0; i < 2; ++i)
    {
        // Consecutive numbers differ in parity, so the two passes name both providers: a draw of 7
        // gives 1 (Unity), then 8 gives 0 (AdMob).
        const int provider = static_cast<int>((draw + i) % 2);
        if (provider == kRewardedAdmob)
        {
            if (!cAdmob::mSingleton || !cAdmob::mSingleton->hasCachedRewardedAd())
                continue;
            cAdmob::mSingleton->showRewardedAd();
        }
        else
        {
            if (!cUnityAds::mSingleton || !cUnityAds::mSingleton->hasCachedRewardedAd())
                continue;
            cUnityAds::mSingleton->showRewardedAd();
        }
        // Stays muted until onAdFinished lifts it.
        if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
            audio->mute();
        // Kept in the store from now on, so that a reward earned just before the app is closed is still
        // granted at the next start once the store was saved.
        if (config())
        {
            config()->setInt(kKeyRewardType, reward);
            config()->setInt(kKeyRewardFirst, a);
            config()->setInt(kKeyRewardSecond, b);
        }
        return;
    }
}

// Turns the stored reward into a claim dialog. The presence of the reward type is what marks a
// reward as pending; the two other values alone mean nothing.
void cApplication::showClaimVideoAdRewardDialog()
{
    int reward = 0;
    if (!config() || !config()->getInt(kKeyRewardType, &reward))
        return;
    const int first = config()->getInt(kKeyRewardFirst, kNoRewardFirst);
    const int second = config()->getInt(kKeyRewardSecond, kNoRewardSecond);
    // Until the screens can open the dialog the reward stays pending, to be claimed once they can.
    if (!mScreens.openClaimDialog)
        return;
    mScreens.openClaimDialog(reward, first, second);
    // Removed only after the dialog was opened, so the same stored reward does not open a second
    // one. The other two values may stay, as they are not read without the type.
    config()->removeInt(kKeyRewardType);
}

void cApplication::onClaimVideoRewardDialogFinished(cClaimVideoRewardDialog*)
{
    // Continuing needs both the engine, which finds the game state, and the callback from the
    // state layer that knows how to resume it.
    if (!mEngine || !mScreens.resumeGame)
        return;
    if (Tovk::IBaseState* game = mEngine->getStateManager().getStateClass("game"))
        mScreens.resumeGame(*game);
}

void cApplication::onAdFinished()
{
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->unMute();
    // Runs for rewarded videos too, so watching one also holds back the next unforced interstitial
    // for 180 seconds.
    resetAdTimer();
    mAdFinishedEvent.raiseNow();
}

void cApplication::onRewardEarned()
{
    showClaimVideoAdRewardDialog();
}

void cApplication::onLocalUserChanged()
{
    startSync();
}

// A bridge that does not exist yet is skipped and not retried here, so the bridges have to be
// created before this call.
void cApplication::listenToBridges()
{
    if (cAdmob* admob = cAdmob::mSingleton)
    {
        admob->mAdFinishedEvent.addHandler(fastdelegate::MakeDelegate(this, &cApplication::onAdFinished),
                                           this);
        admob->mRewardEvent.addHandler(fastdelegate::MakeDelegate(this, &cApplication::onRewardEarned), this);
    }
    if (cUnityAds* unity = cUnityAds::mSingleton)
    {
        unity->mAdFinishedEvent.addHandler(fastdelegate::MakeDelegate(this, &cApplication::onAdFinished),
                                           this);
        unity->mRewardEvent.addHandler(fastdelegate::MakeDelegate(this, &cApplication::onRewardEarned), this);
    }
    if (cSocialGaming* social = cSocialGaming::mSingleton)
        social->mSignedInEvent.addHandler(fastdelegate::MakeDelegate(this, &cApplication::onLocalUserChanged),
                                          this);
}

// ---- Cloud sync ----------------------------------------------------------------------------------

void cApplication::startSync()
{
    cSocialGaming* social = cSocialGaming::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    if (!social || !progress || !mDevice)
        return;
    // Loading needs a signed-in player and a network connection. Failing either is no error: the
    // call just returns, and a later sign-in event tries again.
    if (social->getLoggedInPlayerID().empty() || !mDevice->isConnectedToNetwork())
        return;
    if (!progress->isCloudEnabled() || (mDebugFeatures & kDebugCloudSyncDisabled) != 0)
        return;
    // Only a state of not loaded starts a load, so repeated sign-in events do not load over
    // progress that was already fetched.
    if (progress->getCloudState() != cUserData::kCloudNotLoaded)
        return;
    progress->loadFromCloud();
}

// Checks the same two switches as startSync, but not sign-in, network or load state: true means
// allowed, not in progress.
bool cApplication::isCloudSaveEnabled() const
{
    cUserData* progress = cUserData::mSingleton;
    return progress && progress->isCloudEnabled() && (mDebugFeatures & kDebugCloudSyncDisabled) == 0;
}

// ---- Consent ---------------------------------------------------------------------------------------

bool cApplication::isConsentCountry(const std::string& countryCode)
{
    // Compares the text, not the pointers. An empty or lower-case code matches nothing and so asks
    // for no consent.
    for (const char* country : kConsentCountries)
        if (countryCode == country)
            return true;
    return false;
}

bool cApplication::needsAdConsent() const
{
    // Without the device bridge the country is unknown and the answer is false.
    return mDevice && isConsentCountry(mDevice->getCountryCode());
}

// ---- Rate prompt -----------------------------------------------------------------------------------

void cApplication::showRate(int mode, int level)
{
    Tovk::cConfig* store = config();
    if (!store)
        return;
    // A stored version equal to the running one silences both kinds of prompt. After an update the
    // strings differ and prompts may appear again.
    const char* answered = nullptr;
    if (store->getString(kKeyRateVersion, &answered) && answered)
        if (shell::Application* shellApp = shell::Application::sharedApplication())
            if (shellApp->getAppVersion() == answered)
                return;

    if (mode == kRateTimed)
    {
        const int time = now();
        // Three days make 259200 seconds. The product is taken in long long because a stored limit
        // of 24856 days or more would overflow an int.
        if (static_cast<long long>(time) - mRateTimer <
            static_cast<long long>(store->getInt(kKeyRateTimeLimit, kDefaultRateDays)) * kSecondsPerDay)
            return;
        // Restarts the period before the window opens, so the next timed prompt is a full period
        // away whatever the player answers.
        updateRateTimer(time);
        if (store->getInt(kKeyFirstLaunch, 0) != 0)
            updateRateTimePeriod(kDefaultRateDays);
        if (mScreens.openRateWindow)
            mScreens.openRateWindow();
    }
    else if (mode == kRateAtEventLevel)
    {
        if (std::find(std::begin(kRateEventLevels), std::end(kRateEventLevels), level) ==
            std::end(kRateEventLevels))
            return;
        const int shown = store->getInt(kKeyRateByLevel, 0);
        // Levels 1, 3 and 5 map to bits 2, 8 and 32. After prompts at 1 and 3 the stored value is
        // 10, so level 3 is refused while level 5 still passes.
        const int bit = 1 << level;
        if ((shown & bit) != 0)
            return;
        // Saved at once, so a restart does not repeat the prompt for this level.
        store->setInt(kKeyRateByLevel, shown | bit);
        store->save();
        if (mScreens.openRateWindow)
            mScreens.openRateWindow();
    }
}

void cApplication::loadRateTimer()
{
    void* data = nullptr;
    unsigned size = 0;
    if (config() && config()->getBlob(kKeyRateTimer, &data, &size) && data)
    {
        mRateTimer = readTimeBlob(kKeyRateTimer, 0);
        return;
    }
    // With no stored time the period starts now, so a new player is not prompted straight away.
    updateRateTimer(now());
}

void cApplication::updateRateTimer(long time)
{
    mRateTimer = static_cast<int>(time);
    // Written as the same four-byte int that readTimeBlob expects.
    if (config())
        config()->setBlob(kKeyRateTimer, &mRateTimer, sizeof(mRateTimer));
    saveConfig(true);
}

void cApplication::updateRateTimePeriod(int days)
{
    if (!config())
        return;
    config()->setInt(kKeyRateTimeLimit, days);
    config()->save();
}

// ---- News and store pages ------------------------------------------------------------------------

void cApplication::updateNews()
{
    requestNews(buildsettings::newsServer());
}

void cApplication::requestNews(const char* server)
{
    if (!config() || !server || server[0] == '\0')
        return;
    const int time = now();
    // A missing stamp reads as 0, which lies far more than a day back, so the first request goes
    // out.
    if (static_cast<long long>(time) - readTimeBlob(kKeyNewsLastUpdate, 0) < kNewsIntervalSeconds)
        return;
    // Stamped before the answer arrives, so further calls within the day send nothing, even if the
    // download fails.
    config()->setBlob(kKeyNewsLastUpdate, &time, sizeof(time));
    saveConfig(true);
    Tovk::httpGet(newsAddress(server, kNewsDocument).c_str(),
                  fastdelegate::MakeDelegate(this, &cApplication::onNewsDownloaded), this);
}

void cApplication::onNewsDownloaded(const char*, const void* data, unsigned size)
{
    if (!data || size == 0 || !config())
        return;
    // The parser works in place and wants the text to end.
    std::vector<char> text(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    text.push_back('\0');
    json_doc document;
    const json_node root = document.parse_buffer_inplace(text.data(), size);
    // An answer without an id stores 0, which getNewsBadge shows as no badge. The value stays in
    // the store's memory until something saves it.
    config()->setInt(kKeyNewsId, root.child(kNewsIdMember).value_int(0));
}

int cApplication::getNewsBadge() const
{
    if (!config())
        return 0;
    // Counts by id difference, so ids are expected to rise by one per item. Newest 12 and seen 10
    // give 2, 20 and 10 give 3, and 0 and 10 give 0. The long long keeps extreme ids from
    // overflowing.
    const long long unseen =
        static_cast<long long>(config()->getInt(kKeyNewsId, 0)) - config()->getInt(kKeyNewsLastSeen, 0);
    return static_cast<int>(std::clamp<long long>(unseen, 0, kNewsBadgeMax));
}

void cApplication::showNews()
{
    openNewsPage(buildsettings::newsServer());
}

void cApplication::openNewsPage(const char* server)
{
    if (!mDevice || !server || server[0] == '\0')
        return;
    // A page that did not open leaves the badge as it was.
    if (!mDevice->openURL(newsAddress(server, kNewsPage).c_str(), true, fastdelegate::FastDelegate0<>()))
        return;
    if (config())
        config()->setInt(kKeyNewsLastSeen, config()->getInt(kKeyNewsId, 0));
    saveConfig(true);
}

void cApplication::showOurGames()
{
    openDeveloperPage(buildsettings::developerPage());
}

void cApplication::openDeveloperPage(const char* page)
{
    if (!mDevice || !page || page[0] == '\0')
        return;
    // This platform's device bridge opens the page at once and reports no progress, so the delegate
    // it takes stays empty; onStorePageProgress is what a reporting bridge would call.
    mDevice->openURL(page, false, fastdelegate::FastDelegate0<>());
}

void cApplication::onStorePageProgress(bool opening)
{
    // Both branches use the same tag, which is how hiding finds the indicator that was shown.
    if (opening)
        showProgressIndicator(kStorePageIndicatorTag, kStorePageBackDelay);
    else
        hideProgressIndicator(kStorePageIndicatorTag);
}
