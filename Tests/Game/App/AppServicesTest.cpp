#include "AppFixture.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cTimer.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/shell/Application.h"
#include "Core/state/IBaseState.h"
#include "Game/App/BuildSettings.h"
#include "Game/App/cProgressBar.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cCursor.h"
#include "Game/Services/cAdmob.h"
#include "Game/Services/cCloudSave.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/Services/cUnityAds.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apptest
{
namespace
{

constexpr int kRewardKind = 5;
constexpr int kRewardFirst = 2;
constexpr int kRewardSecond = 30;

/// What the screens' hooks were asked to open.
struct sOpened
{
    int rateWindows = 0;
    std::vector<std::vector<int>> claimDialogs; ///< {reward, first, second} of each.
    std::thread::id claimThread;
};

void hookScreens(cApplication& app, sOpened& opened)
{
    app.getScreens().openRateWindow = [&opened] { ++opened.rateWindows; };
    app.getScreens().openClaimDialog = [&opened](int reward, int first, int second)
    {
        opened.claimDialogs.push_back({reward, first, second});
        opened.claimThread = std::this_thread::get_id();
    };
}

/// Counts the ad-finished events.
struct sFinishCounter : public Tovk::cWeakPtrBase
{
    void onFinished() { ++count; }
    int count = 0;
};

/// Gives the provider's Java class an ad to show, or takes it away.
void scriptAds(const char* provider, bool interstitial, bool rewarded)
{
    AppTest::callStatic(provider, "scriptAd", "(ZZ)V", static_cast<jboolean>(interstitial),
                        static_cast<jboolean>(rewarded));
}

constexpr const char* kAdmobClass = "com/utils/Admob";
constexpr const char* kUnityClass = "com/utils/UnityAds";

TEST_F(AppTest, InterstitialsKeepTheirSpacingUnlessForced)
{
    cApplication* app = ensureStarted();
    cAdmob admob("app");
    cUnityAds unity("game", "rewardedVideo", "video");
    const int now = Tovk::cTimer::getUnixTime();

    // 100 s after the last ad: none, whatever the providers have.
    scriptAds(kAdmobClass, true, false);
    scriptAds(kUnityClass, true, false);
    app->setAdTimer(now - 100);
    EXPECT_FALSE(app->showFullScreenAd(false));
    EXPECT_EQ(app->getAdTimer(), now - 100);
    EXPECT_TRUE(app->showFullScreenAd(true));
    EXPECT_GE(app->getAdTimer(), now);

    // Only one provider has an ad: whichever is drawn first, the other is tried in the same call.
    for (const char* provider : {kAdmobClass, kUnityClass})
    {
        scriptAds(kAdmobClass, false, false);
        scriptAds(kUnityClass, false, false);
        scriptAds(provider, true, false);
        app->setAdTimer(now - 200);
        EXPECT_TRUE(app->showFullScreenAd(false)) << provider;
        EXPECT_GE(app->getAdTimer(), now) << provider;
    }

    // Neither has one: false, and the timer stays.
    scriptAds(kAdmobClass, false, false);
    scriptAds(kUnityClass, false, false);
    app->setAdTimer(now - 200);
    EXPECT_FALSE(app->showFullScreenAd(false));
    EXPECT_EQ(app->getAdTimer(), now - 200);
}

/// The first lrand48() after srand48(seed), by the generator's published recurrence: a 48-bit state
/// of the seed's low 32 bits over 0x330E, times 0x5DEECE66D plus 11, of which bits 47 to 17 are drawn.
long firstDraw(unsigned seed)
{
    constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
    const uint64_t state = (uint64_t{seed} << 16) | 0x330E;
    return static_cast<long>(((0x5DEECE66Dull * state + 0xB) & kMask) >> 17);
}

/// The smallest seed whose first draw meets the condition.
unsigned seedWhere(const std::function<bool(long)>& condition)
{
    unsigned seed = 1;
    while (!condition(firstDraw(seed)))
        ++seed;
    return seed;
}

TEST_F(AppTest, ProviderOrderFollowsTheDraw)
{
    cApplication* app = ensureStarted();
    cAdmob admob("app");
    cUnityAds unity("game", "rewardedVideo", "video");

    // Interstitials: a percent up to 50 tries Unity Ads first. With both ready, the one tried first
    // shows, and the other keeps its ad.
    struct sInterstitialCase
    {
        int percent;
        bool unityFirst;
    };
    for (const sInterstitialCase c : {sInterstitialCase{0, true}, sInterstitialCase{50, true},
                                      sInterstitialCase{51, false}, sInterstitialCase{99, false}})
    {
        scriptAds(kAdmobClass, true, false);
        scriptAds(kUnityClass, true, false);
        srand48(seedWhere([&](long draw) { return draw % 100 == c.percent; }));
        EXPECT_TRUE(app->showFullScreenAd(true)) << c.percent;
        EXPECT_EQ(admob.showInterstitial(), c.unityFirst) << c.percent;
        EXPECT_EQ(unity.showInterstitial(), !c.unityFirst) << c.percent;
    }

    // Rewarded videos: an even draw tries AdMob first, an odd one Unity Ads.
    for (const bool even : {true, false})
    {
        scriptAds(kAdmobClass, false, true);
        scriptAds(kUnityClass, false, true);
        srand48(seedWhere([&](long draw) { return (draw % 2 == 0) == even; }));
        app->showRewardedVideoAd(kRewardKind, kRewardFirst, kRewardSecond);
        EXPECT_EQ(admob.hasCachedRewardedAd(), !even) << even;
        EXPECT_EQ(unity.hasCachedRewardedAd(), even) << even;
    }
    scriptAds(kAdmobClass, false, false);
    scriptAds(kUnityClass, false, false);
    settings().removeInt(cApplication::kKeyRewardType);
    Tovk::cAudioEngine::mSingleton->unMute();
}

TEST_F(AppTest, RewardOfAVideoIsClaimedOnTheMainThread)
{
    cApplication* app = ensureStarted();
    sOpened opened;
    hookScreens(*app, opened);
    cAdmob admob("app");
    cUnityAds unity("game", "rewardedVideo", "video");
    app->listenToBridges();
    sFinishCounter finished;
    app->mAdFinishedEvent.addHandler(&finished, &sFinishCounter::onFinished);

    EXPECT_FALSE(app->isRewardedVideoAdAvailable());
    app->showRewardedVideoAd(kRewardKind, kRewardFirst, kRewardSecond);
    EXPECT_FALSE(settings().getInt(cApplication::kKeyRewardType, nullptr)); // no provider had one

    // Only the second provider has one; the draw may name either first.
    scriptAds(kUnityClass, false, true);
    EXPECT_TRUE(app->isRewardedVideoAdAvailable());
    app->setAdTimer(0);
    app->showRewardedVideoAd(kRewardKind, kRewardFirst, kRewardSecond);
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    EXPECT_TRUE(audio->isMuted());
    int stored = 0;
    EXPECT_TRUE(settings().getInt(cApplication::kKeyRewardType, &stored));
    EXPECT_EQ(stored, kRewardKind);

    // The provider answers from a Java thread; the claim happens in a frame on this one.
    ASSERT_TRUE(drawFramesUntil([&] { return !opened.claimDialogs.empty() && finished.count > 0; }));
    ASSERT_EQ(opened.claimDialogs.size(), 1u);
    EXPECT_EQ(opened.claimDialogs[0], (std::vector<int>{kRewardKind, kRewardFirst, kRewardSecond}));
    EXPECT_EQ(opened.claimThread, std::this_thread::get_id());
    EXPECT_FALSE(settings().getInt(cApplication::kKeyRewardType, &stored)); // claimed once
    EXPECT_FALSE(audio->isMuted());
    EXPECT_GT(app->getAdTimer(), 0);
}

TEST_F(AppTest, RewardLeftFromAnEarlierRunIsStillClaimed)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    ASSERT_TRUE(writeEarlierRun([](Tovk::cConfig& config, Tovk::cFileManager&)
                                { config.setInt(cApplication::kKeyRewardType, kRewardKind); }));
    cApplication* app = ensureStarted();
    // While no screen can open the dialog, the reward waits for one.
    app->getScreens().openClaimDialog = nullptr;
    app->showClaimVideoAdRewardDialog();
    EXPECT_TRUE(settings().getInt(cApplication::kKeyRewardType, nullptr));
    sOpened opened;
    hookScreens(*app, opened);
    app->showClaimVideoAdRewardDialog();
    ASSERT_EQ(opened.claimDialogs.size(), 1u);
    EXPECT_EQ(opened.claimDialogs[0], (std::vector<int>{kRewardKind, 0, 1})); // the parameters' defaults
    app->showClaimVideoAdRewardDialog();
    EXPECT_EQ(opened.claimDialogs.size(), 1u);
}

TEST_F(AppTest, FinishedClaimDialogResumesTheGameState)
{
    cApplication* app = ensureStarted();
    static Tovk::IBaseState* resumed = nullptr;
    const auto ownResume = app->getScreens().resumeGame;
    app->getScreens().resumeGame = [](Tovk::IBaseState& state) { resumed = &state; };
    Tovk::IBaseState* game = app->getEngine()->getStateManager().getStateClass("game");
    ASSERT_NE(game, nullptr); // registered with the other states at start-up
    app->onClaimVideoRewardDialogFinished(nullptr);
    EXPECT_EQ(resumed, game);
    app->getScreens().resumeGame = ownResume;
}

TEST_F(AppTest, SaveWithUploadSendsTheSignedProgressOnceTheCloudCopyWasSeen)
{
    const std::filesystem::path cloud = sFolder / "cloud";
    setProperty("dusktrail.cloudDir", cloud.string());
    cApplication* app = ensureStarted();
    cUserData progress(&app->getUserDataServices());
    ASSERT_NE(cCloudSave::mSingleton, nullptr);
    ASSERT_TRUE(cCloudSave::mSingleton->isAvailable());

    app->saveConfig(true); // the cloud copy is not loaded yet: no upload
    EXPECT_FALSE(progress.isUploadInProgress());
    progress.setCloudState(cUserData::kCloudLoaded);
    app->saveConfig(false);
    EXPECT_FALSE(progress.isUploadInProgress());
    app->saveConfig(true);
    EXPECT_TRUE(progress.isUploadInProgress());
    // The answer comes from a Java thread and completes in a frame.
    ASSERT_TRUE(drawFramesUntil([&] { return !progress.isUploadInProgress(); }));

    // What went up is the stored save game, signed with the build's key.
    void* stored = nullptr;
    unsigned storedSize = 0;
    ASSERT_TRUE(settings().getBlob(cUserData::kBlobName, &stored, &storedSize));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(cloud))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0], std::ios::binary);
    const std::vector<char> blob((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(blob.size(), storedSize + cCloudSave::kSignatureSize);
    std::unique_ptr<cCloudSaveData> payload(cCloudSave::mSingleton->_decryptData(
        cUserData::kBlobName, blob.data(), static_cast<unsigned>(blob.size())));
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(std::memcmp(payload->mBuffer.data(), stored, storedSize), 0);
}

void scriptNetwork(bool connected)
{
    AppTest::callStatic("com/utils/DeviceAndSystem", "scriptNetwork", "(Z)V",
                        static_cast<jboolean>(connected));
}

void scriptSignIn(const char* playerId, const char* playerName)
{
    JNIEnv* env = JavaVm::env();
    AppTest::callStatic("com/utils/GPlayService", "scriptSignIn", "(Ljava/lang/String;Ljava/lang/String;)V",
                        LocalRef<jstring>(env->NewStringUTF(playerId)).get(),
                        LocalRef<jstring>(env->NewStringUTF(playerName)).get());
}

TEST_F(AppTest, SignInStartsTheCloudSync)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    setProperty("dusktrail.cloudSyncDisabled", "false");
    setProperty("dusktrail.cloudDir", (sFolder / "cloud").string());
    // The device's network is scripted both ways, so the case means the same on any machine.
    scriptNetwork(false);
    cApplication* app = ensureStarted();
    cUserData progress(&app->getUserDataServices());
    cSocialGaming social;
    app->listenToBridges();
    sFinishCounter signIns; // behind the application's own handler, so it counts handled sign-ins
    social.mSignedInEvent.addHandler(fastdelegate::MakeDelegate(&signIns, &sFinishCounter::onFinished),
                                     &signIns);
    app->startSync(); // nobody signed in yet
    EXPECT_EQ(progress.getCloudState(), cUserData::kCloudNotLoaded);

    // Signed in while offline: no load starts, and none is remembered for later.
    scriptSignIn("p-17", "Rider");
    ASSERT_TRUE(drawFramesUntil([&] { return signIns.count == 1; }));
    EXPECT_EQ(progress.getCloudState(), cUserData::kCloudNotLoaded);
    scriptNetwork(true);
    drawFrame();
    EXPECT_EQ(progress.getCloudState(), cUserData::kCloudNotLoaded);

    // Online, the next sign-in is answered on a Java thread; its handler asks for the cloud copy,
    // which is empty.
    scriptSignIn("p-17", "Rider");
    ASSERT_TRUE(drawFramesUntil([&] { return progress.getCloudState() == cUserData::kCloudLoaded; }));
    EXPECT_EQ(signIns.count, 2);
    scriptSignIn("", "");
    ASSERT_TRUE(drawFramesUntil([&] { return signIns.count == 3; }));
}

TEST_F(AppTest, ConsentCountries)
{
    const char* asked[] = {"AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR",
                           "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL",
                           "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
    for (const char* country : asked)
        EXPECT_TRUE(cApplication::isConsentCountry(country)) << country;
    for (const char* country : {"US", "", "de", "CH", "NO", "D", "DEU", "UK"})
        EXPECT_FALSE(cApplication::isConsentCountry(country)) << country;
}

TEST_F(AppTest, DeviceInAConsentCountryNeedsConsent)
{
    // The device's country is asked once per process.
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> locale(env->FindClass("java/util/Locale"));
    LocalRef<jstring> language(env->NewStringUTF("de"));
    LocalRef<jstring> country(env->NewStringUTF("DE"));
    LocalRef<jobject> german(
        env->NewObject(locale, env->GetMethodID(locale, "<init>", "(Ljava/lang/String;Ljava/lang/String;)V"),
                       language.get(), country.get()));
    env->CallStaticVoidMethod(locale, env->GetStaticMethodID(locale, "setDefault", "(Ljava/util/Locale;)V"),
                              german.get());
    JavaVm::expectNoException("Locale.setDefault");
    EXPECT_TRUE(ensureStarted()->needsAdConsent());
}

TEST_F(AppTest, RatePromptAtEventLevelsShowsOncePerLevel)
{
    cApplication* app = ensureStarted();
    sOpened opened;
    hookScreens(*app, opened);
    app->showRateAtSignificantEvent(2);
    EXPECT_EQ(opened.rateWindows, 0);
    app->showRateAtSignificantEvent(3);
    EXPECT_EQ(opened.rateWindows, 1);
    EXPECT_EQ(settings().getInt(cApplication::kKeyRateByLevel, 0), 1 << 3);
    app->showRateAtSignificantEvent(3);
    EXPECT_EQ(opened.rateWindows, 1);
    app->showRateAtSignificantEvent(5);
    EXPECT_EQ(opened.rateWindows, 2);
    app->showRate(7, 1); // no such mode
    EXPECT_EQ(opened.rateWindows, 2);
}

TEST_F(AppTest, TimedRatePromptComesAfterItsDays)
{
    cApplication* app = ensureStarted();
    sOpened opened;
    hookScreens(*app, opened);
    const int now = Tovk::cTimer::getUnixTime();
    // The first start set the timer to now and the period to a day.
    app->showRateTimed();
    EXPECT_EQ(opened.rateWindows, 0);

    settings().setInt(cApplication::kKeyFirstLaunch, 1); // a drive was started since
    app->updateRateTimer(now - 86400);
    app->showRateTimed();
    EXPECT_EQ(opened.rateWindows, 1);
    EXPECT_GE(app->getRateTimer(), now);
    EXPECT_EQ(settings().getInt(cApplication::kKeyRateTimeLimit, 0), 3);
    void* blob = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(settings().getBlob(cApplication::kKeyRateTimer, &blob, &size));
    int stored = 0;
    std::memcpy(&stored, blob, sizeof(stored));
    EXPECT_EQ(stored, app->getRateTimer());

    // Now three days: two and a half are not enough.
    app->updateRateTimer(now - 86400 * 5 / 2);
    app->showRateTimed();
    EXPECT_EQ(opened.rateWindows, 1);
}

TEST_F(AppTest, AnsweredVersionSuppressesBothPrompts)
{
    cApplication* app = ensureStarted();
    sOpened opened;
    hookScreens(*app, opened);
    settings().setString(cApplication::kKeyRateVersion,
                         shell::Application::sharedApplication()->getAppVersion().c_str());
    app->updateRateTimer(0);
    app->showRateTimed();
    app->showRateAtSignificantEvent(1);
    EXPECT_EQ(opened.rateWindows, 0);
    // An answer for another version does not.
    settings().setString(cApplication::kKeyRateVersion, "0.0.0-earlier");
    app->showRateAtSignificantEvent(1);
    EXPECT_EQ(opened.rateWindows, 1);
}

TEST_F(AppTest, NewsBadgeCountsUnseenItemsUpToThree)
{
    cApplication* app = ensureStarted();
    struct sCase
    {
        int newest;
        int seen;
        int badge;
    };
    for (const sCase& c :
         {sCase{7, 2, 3}, sCase{2, 5, 0}, sCase{4, 3, 1}, sCase{0, 0, 0}, sCase{INT_MAX, INT_MIN, 3}})
    {
        settings().setInt(cApplication::kKeyNewsId, c.newest);
        settings().setInt(cApplication::kKeyNewsLastSeen, c.seen);
        EXPECT_EQ(app->getNewsBadge(), c.badge) << c.newest << " - " << c.seen;
    }
}

TEST_F(AppTest, NewsDocumentGivesTheNewestItem)
{
    cApplication* app = ensureStarted();
    struct sCase
    {
        const char* document;
        int expected;
    };
    const sCase cases[] = {
        {R"({"id": 7})", 7},      {R"({"title": "x", "id": "12"})", 12},
        {R"({"id": "soon"})", 0}, {R"({"other": 4})", 0},
        {"not json", 0},
    };
    for (const sCase& c : cases)
    {
        settings().setInt(cApplication::kKeyNewsId, 99);
        app->onNewsDownloaded("", c.document, static_cast<unsigned>(std::strlen(c.document)));
        EXPECT_EQ(settings().getInt(cApplication::kKeyNewsId, -1), c.expected) << c.document;
    }
    // A failed or empty download changes nothing.
    settings().setInt(cApplication::kKeyNewsId, 99);
    app->onNewsDownloaded("", nullptr, 0);
    app->onNewsDownloaded("", "", 0);
    EXPECT_EQ(settings().getInt(cApplication::kKeyNewsId, -1), 99);
}

/// A one-answer HTTP server on the loopback: it takes one request, keeps its first line and answers
/// with the body.
class OneShotServer
{
public:
    explicit OneShotServer(std::string body) : mBody(std::move(body))
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(mSocket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(mSocket, 1) != 0 ||
            ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    ~OneShotServer()
    {
        if (mThread.joinable())
            mThread.join();
        ::close(mSocket);
    }
    std::string link() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    /// The request line, once the request came; "" before.
    std::string requestLine()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequestLine;
    }

private:
    void serve()
    {
        pollfd waiting{mSocket, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) != 1)
            return;
        const int client = ::accept(mSocket, nullptr, nullptr);
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = ::read(client, buffer, sizeof(buffer));
            if (got <= 0)
                break;
            request.append(buffer, static_cast<size_t>(got));
        }
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                   std::to_string(mBody.size()) + "\r\nConnection: close\r\n\r\n" + mBody;
        (void)!::write(client, answer.data(), answer.size());
        ::close(client);
        std::lock_guard<std::mutex> lock(mMutex);
        mRequestLine = request.substr(0, request.find("\r\n"));
    }

    std::string mBody;
    int mSocket = -1;
    int mPort = 0;
    std::thread mThread;
    std::mutex mMutex;
    std::string mRequestLine;
};

int newsRequestTime()
{
    void* blob = nullptr;
    unsigned size = 0;
    if (!AppTest::settings().getBlob(cApplication::kKeyNewsLastUpdate, &blob, &size) || size != 4)
        return 0;
    int time = 0;
    std::memcpy(&time, blob, sizeof(time));
    return time;
}

TEST_F(AppTest, NewsIsAskedForAtMostOnceADay)
{
    cApplication* app = ensureStarted();
    OneShotServer server(R"({"id": 7, "title": "Winter roads"})");
    const int now = Tovk::cTimer::getUnixTime();
    const uint32_t saves = settings().getSaveCounter();
    app->requestNews(server.link().c_str());
    EXPECT_GE(newsRequestTime(), now);
    EXPECT_EQ(settings().getSaveCounter(), saves + 1);
    ASSERT_TRUE(drawFramesUntil([] { return settings().getInt(cApplication::kKeyNewsId, 0) == 7; }));
    EXPECT_EQ(server.requestLine(), "GET /main.php?platform=googleplay HTTP/1.1");

    // Within the day nothing is asked, not even of another server.
    const int asked = newsRequestTime();
    app->requestNews("http://127.0.0.1:1");
    EXPECT_EQ(newsRequestTime(), asked);
    EXPECT_EQ(settings().getSaveCounter(), saves + 1);

    // A day later it is; a download that fails keeps the newest item known.
    const int dayBefore = asked - 86400;
    settings().setBlob(cApplication::kKeyNewsLastUpdate, &dayBefore, sizeof(dayBefore));
    app->requestNews("http://127.0.0.1:1");
    EXPECT_GE(newsRequestTime(), now);
    for (int frame = 0; frame < 20; ++frame)
        drawFrame();
    EXPECT_EQ(settings().getInt(cApplication::kKeyNewsId, 0), 7);
}

TEST_F(AppTest, WithoutAddressesNothingIsFetchedOrOpened)
{
    ASSERT_STREQ(buildsettings::newsServer(), "") << "this build has a news server";
    ASSERT_STREQ(buildsettings::developerPage(), "") << "this build has a store page";
    // A link handler that leaves a mark for every link it is given.
    const std::filesystem::path marks = sFolder / "opened.txt";
    const std::filesystem::path handler = sFolder / "handler.sh";
    {
        std::ofstream script(handler);
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << marks.string() << "'\n";
    }
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    setProperty("dusktrail.urlHandler", handler.string());
    cApplication* app = ensureStarted();

    settings().removeInt(cApplication::kKeyNewsLastSeen);
    settings().removeBlob(cApplication::kKeyNewsLastUpdate);
    app->updateNews();
    void* blob = nullptr;
    unsigned size = 0;
    EXPECT_FALSE(settings().getBlob(cApplication::kKeyNewsLastUpdate, &blob, &size));
    settings().setInt(cApplication::kKeyNewsId, 4);
    app->showNews();
    app->showOurGames();
    EXPECT_FALSE(std::filesystem::exists(marks));
    EXPECT_EQ(settings().getInt(cApplication::kKeyNewsLastSeen, -1), -1);

    // The handler does take a link given to the device bridge, so the silence above is the game's.
    ASSERT_TRUE(cDeviceAndSystem::mSingleton->openURL("https://example.org/x", false, {}));
    std::ifstream taken(marks);
    std::string line;
    std::getline(taken, line);
    EXPECT_EQ(line, "https://example.org/x");
}

/// Writes a link handler that notes every link it is given and answers with the exit status.
std::filesystem::path writeLinkHandler(const std::filesystem::path& folder, const char* name,
                                       const std::filesystem::path& marks, int status)
{
    const std::filesystem::path handler = folder / name;
    {
        std::ofstream script(handler);
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << marks.string() << "'\nexit " << status << "\n";
    }
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    return handler;
}

std::vector<std::string> readLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(AppTest, NewsCountAsSeenOnlyOnceTheirPageOpened)
{
    const std::filesystem::path marks = sFolder / "pages.txt";
    const std::filesystem::path opens = writeLinkHandler(sFolder, "opens.sh", marks, 0);
    const std::filesystem::path fails = writeLinkHandler(sFolder, "fails.sh", marks, 1);
    cApplication* app = ensureStarted();
    const std::string server = "http://127.0.0.1:1";

    // The page did not open: the news stay unseen and nothing is saved.
    setProperty("dusktrail.urlHandler", fails.string());
    settings().setInt(cApplication::kKeyNewsId, 6);
    settings().setInt(cApplication::kKeyNewsLastSeen, 2);
    const uint32_t saves = settings().getSaveCounter();
    app->openNewsPage(server.c_str());
    EXPECT_EQ(settings().getInt(cApplication::kKeyNewsLastSeen, -1), 2);
    EXPECT_EQ(app->getNewsBadge(), 3);
    EXPECT_EQ(settings().getSaveCounter(), saves);

    setProperty("dusktrail.urlHandler", opens.string());
    app->openNewsPage(server.c_str());
    EXPECT_EQ(settings().getInt(cApplication::kKeyNewsLastSeen, -1), 6);
    EXPECT_EQ(app->getNewsBadge(), 0);
    EXPECT_EQ(settings().getSaveCounter(), saves + 1);

    app->openDeveloperPage("https://store.example.org/developer?id=7");
    EXPECT_EQ(readLines(marks),
              (std::vector<std::string>{server + "/news_android.html", server + "/news_android.html",
                                        "https://store.example.org/developer?id=7"}));
}

TEST_F(AppTest, ProgressIndicatorIsModalWithADelayedBackButton)
{
    cApplication* app = ensureStarted();
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    Tovk::cWidget* root = gui->getRootWidget();
    app->onStorePageProgress(false); // an earlier case in this process may have left one up
    ASSERT_EQ(root->getChildByTag(cApplication::kStorePageIndicatorTag), nullptr);
    root->addChild(new Tovk::cSprite(), 5000); // a screen already up
    app->onStorePageProgress(true);
    auto* layer = dynamic_cast<Tovk::cDockLayout*>(root->getChildByTag(cApplication::kStorePageIndicatorTag));
    ASSERT_NE(layer, nullptr);
    // Added at the top z order: above everything under the root but the focus cursor, which once
    // made stays over every screen.
    EXPECT_GT(layer->getZOrder(), 5000);
    for (const Tovk::cWidget::sChild& child : root->getChildren())
        if (child.widget.get() != layer && !dynamic_cast<cCursor*>(child.widget.get()))
        {
            EXPECT_LT(child.widget->getZOrder(), layer->getZOrder());
        }
    EXPECT_EQ(layer->getMode(), Tovk::eDockLayout::FitCenter);
    EXPECT_EQ(layer->getBaseVirtualSize().x, 480.0f);
    EXPECT_EQ(layer->getBaseVirtualSize().y, 320.0f);
    Tovk::sGuiEvent touch{};
    touch.type = 20;
    EXPECT_TRUE(layer->_handleEvent(touch)); // swallowed

    auto* dim = dynamic_cast<Tovk::cSprite*>(layer->getChildByTag(999));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getScale(), 1000.0f);
    EXPECT_EQ(dim->getOpacity(), 0.5f);
    const Tovk::sGuiColor3f black = dim->getColor();
    EXPECT_EQ(std::vector<float>({black.r, black.g, black.b}), std::vector<float>(3, 0.0f));
    EXPECT_EQ(dim->getPosition().x, 160.0f);
    EXPECT_EQ(dim->getPosition().y, 240.0f);
    auto* spinner = dynamic_cast<Tovk::cSprite*>(layer->getChildByTag(1001));
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getScale(), 0.7f);
    EXPECT_EQ(spinner->getPosition().x, 240.0f);
    EXPECT_EQ(spinner->getPosition().y, 160.0f);
    auto* back = dynamic_cast<cButtonNormal*>(layer->getChildByTag(cApplication::kStorePageIndicatorTag));
    ASSERT_NE(back, nullptr); // the game's standard button
    EXPECT_FALSE(back->getVisible());
    EXPECT_EQ(back->getScale(), 0.5f);
    EXPECT_EQ(back->getPosition().x, 240.0f);
    EXPECT_EQ(back->getPosition().y, 100.0f);

    // The spinner turns half a turn every 0.3 s; the button shows after 15 s.
    gui->update(0.15f);
    EXPECT_NEAR(spinner->getRotation(), 3.14159f / 2.0f, 1e-4f);
    gui->update(14.75f);
    EXPECT_FALSE(back->getVisible());
    gui->update(0.25f);
    EXPECT_TRUE(back->getVisible());
    back->raiseOnPressed();
    EXPECT_EQ(root->getChildByTag(cApplication::kStorePageIndicatorTag), nullptr);

    // Without a back delay only the owner removes it.
    app->showProgressIndicator(42, -1.0f);
    layer = dynamic_cast<Tovk::cDockLayout*>(root->getChildByTag(42));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildCount(), 2);
    EXPECT_EQ(layer->getChildByTag(42), nullptr);
    app->hideProgressIndicator(42);
    EXPECT_EQ(root->getChildByTag(42), nullptr);
}

TEST_F(AppTest, ProgressBarShowsForTwoSecondsAfterAChange)
{
    ensureStarted();
    Tovk::shared_ptr<cProgressBar> bar(new cProgressBar());
    bar->create(Tovk::sGuiColor3f{0.2f, 0.2f, 0.2f}, Tovk::sGuiColor3f{0.0f, 1.0f, 0.0f},
                Tovk::sGuiVec2{200.0f, 10.0f});
    ASSERT_NE(bar->getFill(), nullptr);
    EXPECT_EQ(bar->getChildCount(), 2);
    EXPECT_EQ(bar->getFill()->getScaleXY().x, 0.0f);
    EXPECT_EQ(bar->getFill()->getScaleXY().y, 10.0f);
    EXPECT_EQ(bar->getBackground()->getScaleXY().x, 200.0f);
    EXPECT_FALSE(bar->getFill()->getVisible());
    EXPECT_FALSE(bar->getBackground()->getVisible());
    // Both grow from the bar's left edge; the background is drawn under the fill.
    for (Tovk::cSprite* sprite : {bar->getBackground(), bar->getFill()})
    {
        EXPECT_EQ(sprite->getAnchorPoint().x, 0.0f);
        EXPECT_EQ(sprite->getAnchorPoint().y, 0.5f);
    }
    EXPECT_EQ(bar->getBackground()->getColor().r, 0.2f);
    EXPECT_EQ(bar->getFill()->getColor().g, 1.0f);
    EXPECT_EQ(bar->getFill()->getColor().r, 0.0f);
    EXPECT_LT(bar->getBackground()->getZOrder(), bar->getFill()->getZOrder());

    bar->setPercent(25.0f);
    EXPECT_EQ(bar->getFill()->getScaleXY().x, 50.0f);
    bar->update(0.5f); // the change shows it for 2 s from here
    EXPECT_TRUE(bar->getFill()->getVisible());
    EXPECT_TRUE(bar->getBackground()->getVisible());
    bar->update(1.5f);
    EXPECT_TRUE(bar->getFill()->getVisible());
    bar->setPercent(25.0f); // no change: no new show time
    bar->update(0.5f);
    EXPECT_FALSE(bar->getFill()->getVisible());
    EXPECT_FALSE(bar->getBackground()->getVisible());
}

} // namespace
} // namespace apptest
