// The bridges to the desktop's Java services, through the real Java VM. Java answers on its own
// threads; the events reach their handlers only when the main thread runs its queue.
#include "Game/Services/cAdmob.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/Services/cJavaSingleton.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/Services/cUnityAds.h"

#include "Core/engine/cTaskManager.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

// Sets a system property inside the running VM. The value outlives the test that sets it, so a
// test that changes a property has to leave behind a value that suits the tests after it.
void setProperty(const char* name, const char* value)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                           "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF(name));
    LocalRef<jstring> text(env->NewStringUTF(value));
    // System.setProperty returns the previous value, or null if there was none, so the call goes
    // through the object variant and the returned local reference is held like the others.
    LocalRef<jobject> old(env->CallStaticObjectMethod(system, set, key.get(), text.get()));
    // A pending Java exception must not be carried into further JNI calls, so it is looked for
    // right after the call that could have raised it.
    JavaVm::expectNoException("System.setProperty");
}

// Tells one ad service which kinds of ad it has ready. The class name selects the service, since
// Admob and UnityAds both have a static scriptAd taking the two flags.
void scriptAd(const char* className, bool interstitial, bool rewarded)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass(className));
    jmethodID script = env->GetStaticMethodID(type, "scriptAd", "(ZZ)V");
    env->CallStaticVoidMethod(type, script, static_cast<jboolean>(interstitial),
                              static_cast<jboolean>(rewarded));
    JavaVm::expectNoException("scriptAd");
}

// Sets the player that GPlayService reports. The call itself does not run the handlers of the
// bridge's signed-in event; a test has to pump the main-thread queue afterwards to see them
// called.
void scriptSignIn(const char* id, const char* name)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass("com/utils/GPlayService"));
    jmethodID script =
        env->GetStaticMethodID(type, "scriptSignIn", "(Ljava/lang/String;Ljava/lang/String;)V");
    LocalRef<jstring> jid(env->NewStringUTF(id));
    LocalRef<jstring> jname(env->NewStringUTF(name));
    env->CallStaticVoidMethod(type, script, jid.get(), jname.get());
    JavaVm::expectNoException("scriptSignIn");
}

/// Runs the main-thread queue until the condition holds or a second has passed.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 2000)
{
    // The steady clock keeps the deadline independent of changes to the system time. With the
    // default argument the wait ends after 2000 milliseconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        // The condition is tested before the deadline, so one that already holds succeeds without
        // running the queue at all.
        if (std::chrono::steady_clock::now() > until)
            return false;
        Tovk::cTaskManager::runMainThreadTasks();
        // The short sleep leaves the Java threads time to post their answers instead of spinning
        // on an empty queue.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Counts the calls of an event's handlers; its weak pointer dies with it.
struct Listener : public Tovk::cWeakPtrBase
{
    // Stores the position of this call among the calls of all listeners, so that the order between
    // two listeners can be compared. Starting from 0, a first listener stores 1 and the next one
    // called stores 2.
    void onEvent() { calls.push_back(++order); }
    void onScores(sSGLeaderboardScores* scores)
    {
        // Copies the rows and the board name into the listener, so the checks made after pumping
        // do not depend on the event's object still existing.
        board = scores->mLeaderboardID;
        entries = scores->mEntries;
    }
    // Shared by all listeners and not reset between tests, so compare the stored numbers with each
    // other and not with fixed values.
    static inline int order = 0;
    std::vector<int> calls;
    std::string board;
    std::vector<sSGLeaderboardEntry> entries;
};

class ServiceBridges : public ::testing::Test
{
protected:
    void SetUp() override { JavaVm::env(); }
};

} // namespace

TEST_F(ServiceBridges, LinksOpenOnlyForHttpAndHttpsWithTheHandlersAnswer)
{
    cDeviceAndSystem device;
    struct Case
    {
        const char* handler;
        const char* url;
        bool opened;
    };
    // The rows with a refused address use /bin/true as handler, which would report success, so
    // their false can come only from the check of the address. The /bin/false row turns this
    // round: the address is good and the handler's exit status decides.
    const Case cases[] = {
        {"/bin/true", "https://example.org/store?id=1", true},
        {"/bin/true", "HTTP://example.org", true},
        {"/bin/true", "http://example.org/$(reboot);x", true}, // one argument, no shell
        {"/bin/false", "https://example.org", false},          // the handler failed
        {"/bin/true", "file:///etc/passwd", false},
        {"/bin/true", "javascript:alert(1)", false},
        {"/bin/true", "market://details?id=x", false},
        {"/bin/true", "https:///no-host", false},
        {"/bin/true", "not a url", false},
        {"/no/such/handler", "https://example.org", false},
    };
    for (const Case& c : cases)
    {
        // The handler is set anew for each row, because the property keeps the value of the row
        // before.
        setProperty("dusktrail.urlHandler", c.handler);
        EXPECT_EQ(device.openURL(c.url, true, {}), c.opened) << c.handler << " " << c.url;
    }
    // Leaves a handler that does nothing but fail, so a link opened by a later test in this
    // process starts no real program.
    setProperty("dusktrail.urlHandler", "/bin/false");
}

TEST_F(ServiceBridges, DeviceAnswersAreTheSystemsOwn)
{
    cDeviceAndSystem device;
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    // The expected text is built from uname, so the test fits whatever kernel it runs on: release
    // "6.1.0" gives "linux 6.1.0".
    EXPECT_EQ(device.getOS(), std::string("linux ") + system.release);
    // Equal addresses show that both calls refer to the same string object, so a reference taken
    // from one call is not replaced by the next.
    EXPECT_EQ(&device.getOS(), &device.getOS());
    EXPECT_EQ(device.getDeviceID().size(), 36u);
    EXPECT_EQ(device.getDeviceID(), cDeviceAndSystem().getDeviceID()); // stable
    EXPECT_FALSE(device.hasVibrator());
    EXPECT_EQ(device.getClipboardText(), nullptr); // empty reads as null
    EXPECT_STREQ(device.getDeviceType(), "Android");
}

TEST_F(ServiceBridges, SignInReachesLiveHandlersOnTheMainThreadOnly)
{
    cSocialGaming social;
    EXPECT_EQ(social.getLoggedInPlayerID(), "");
    EXPECT_EQ(social.getLoggedInPlayerName(), "");
    EXPECT_STREQ(social.getPlatformID(), "GPL");
    social.showDashboard(static_cast<eSGScreen::Enum>(3));

    Listener first;
    auto gone = std::make_unique<Listener>();
    Listener third;
    social.mSignedInEvent.addHandler(fastdelegate::MakeDelegate(&first, &Listener::onEvent), &first);
    social.mSignedInEvent.addHandler(fastdelegate::MakeDelegate(gone.get(), &Listener::onEvent), gone.get());
    social.mSignedInEvent.addHandler(fastdelegate::MakeDelegate(&third, &Listener::onEvent), &third);
    // The middle owner dies while its delegate is still registered. The delegate holds a plain
    // pointer to it, so the event has to skip this slot by its weak pointer; calling it would use
    // freed memory.
    gone.reset();

    scriptSignIn("player-7", "Seven");
    // Gives the Java thread time to answer without running the queue. A handler called directly
    // from that thread would show up in the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(first.calls.empty()); // not before the main thread runs its queue
    // Waits for the third listener because it is the last in slot order; once it was called, the
    // first one must have been called too.
    ASSERT_TRUE(pumpUntil([&] { return !third.calls.empty(); }));
    ASSERT_EQ(first.calls.size(), 1u);
    EXPECT_LT(first.calls[0], third.calls[0]); // in slot order
    EXPECT_EQ(social.getLoggedInPlayerID(), "player-7");
    EXPECT_EQ(social.getLoggedInPlayerName(), "Seven");

    // A dead owner's slot is taken by the next handler.
    Listener fourth;
    social.mSignedInEvent.addHandler(fastdelegate::MakeDelegate(&fourth, &Listener::onEvent), &fourth);
    // The slots were first, gone and third. The fourth handler takes the middle one, so the count
    // stays 3; appending would make it 4.
    EXPECT_EQ(social.mSignedInEvent.getSlots().size(), 3u);

    scriptSignIn("", "");
    // The signed-in event is raised for this change as well, which brings the first listener to
    // its second call.
    ASSERT_TRUE(pumpUntil([&] { return first.calls.size() == 2; }));
}

TEST_F(ServiceBridges, LeaderboardRowsArriveWithTheirFields)
{
    cSocialGaming social;
    EXPECT_FALSE(social.loadScores("board", 0, 10)); // signed out
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> entry(env->FindClass("com/utils/GPLeaderboardEntry"));
    // The constructor takes id, name, rank, score and formatted score. The loop makes the rows (a,
    // Ann, 1, 1000, "1,000") and (b, Bo, 2, 900, "900").
    jmethodID make =
        env->GetMethodID(entry, "<init>", "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;)V");
    LocalRef<jobjectArray> rows(env->NewObjectArray(2, entry, nullptr));
    const char* names[] = {"Ann", "Bo"};
    for (int i = 0; i < 2; ++i)
    {
        LocalRef<jstring> id(env->NewStringUTF(i == 0 ? "a" : "b"));
        LocalRef<jstring> name(env->NewStringUTF(names[i]));
        LocalRef<jstring> formatted(env->NewStringUTF(i == 0 ? "1,000" : "900"));
        LocalRef<jobject> row(
            env->NewObject(entry, make, id.get(), name.get(), i + 1, i == 0 ? 1000 : 900, formatted.get()));
        // The array keeps its own reference to the row, so the local references may go at the end
        // of each round.
        env->SetObjectArrayElement(rows, i, row);
    }
    LocalRef<jclass> service(env->FindClass("com/utils/GPlayService"));
    env->CallStaticVoidMethod(
        service, env->GetStaticMethodID(service, "scriptScores", "([Lcom/utils/GPLeaderboardEntry;)V"),
        rows.get());
    JavaVm::expectNoException("scriptScores");
    // The same kind of request was refused at the top of the test; after this sign-in loadScores
    // is expected to accept it.
    scriptSignIn("p", "P");

    Listener listener;
    social.mScoresEvent.addHandler(fastdelegate::MakeDelegate(&listener, &Listener::onScores), &listener);
    // True means only that the request was taken. The rows come later through mScoresEvent, so the
    // listener has to be registered before this call.
    ASSERT_TRUE(social.loadScores("weekly", 0, 10));
    ASSERT_TRUE(pumpUntil([&] { return !listener.entries.empty(); }));
    // The scripted rows carry no board name, so "weekly" must have travelled from the request
    // through to the event.
    EXPECT_EQ(listener.board, "weekly");
    ASSERT_EQ(listener.entries.size(), 2u);
    EXPECT_EQ(listener.entries[1].mPlayerID, "b");
    EXPECT_EQ(listener.entries[1].mPlayerName, "Bo");
    EXPECT_EQ(listener.entries[1].mRank, 2);
    EXPECT_EQ(listener.entries[1].mScore, 900);
    EXPECT_EQ(listener.entries[0].mFormattedScore, "1,000");
    scriptSignIn("", "");
    // The condition never holds, so this simply runs the queue for 50 milliseconds and lets the
    // event of the last sign-in change be delivered within this test.
    pumpUntil([] { return false; }, 50);
}

TEST_F(ServiceBridges, NoAdIsShownUnlessOneIsScriptedAndOnlyARewardedOneRewards)
{
    cAdmob admob("app");
    cUnityAds unity("game", "rewardedVideo", "video");
    // Both networks report to the same two listeners, so the counts add up over the test: finished
    // is at 1 after the Unity ad and at 2 after the Admob one.
    Listener finished, rewarded;
    admob.mAdFinishedEvent.addHandler(fastdelegate::MakeDelegate(&finished, &Listener::onEvent), &finished);
    admob.mRewardEvent.addHandler(fastdelegate::MakeDelegate(&rewarded, &Listener::onEvent), &rewarded);
    unity.mAdFinishedEvent.addHandler(fastdelegate::MakeDelegate(&finished, &Listener::onEvent), &finished);
    unity.mRewardEvent.addHandler(fastdelegate::MakeDelegate(&rewarded, &Listener::onEvent), &rewarded);

    EXPECT_FALSE(admob.hasCachedRewardedAd());
    EXPECT_FALSE(unity.hasCachedRewardedAd());
    EXPECT_FALSE(admob.showInterstitial());
    admob.showRewardedAd();
    unity.showRewardedAd();
    // Here the timeout is the expected result: for 200 milliseconds neither network may report a
    // finished ad.
    EXPECT_FALSE(pumpUntil([&] { return !finished.calls.empty(); }, 200));
    EXPECT_TRUE(rewarded.calls.empty());

    scriptAd("com/utils/UnityAds", true, true);
    ASSERT_TRUE(unity.hasCachedRewardedAd());
    unity.showRewardedAd();
    ASSERT_TRUE(pumpUntil([&] { return finished.calls.size() == 1; }));
    ASSERT_EQ(rewarded.calls.size(), 1u);
    // The reward comes before the finish event. That is why waiting for finished is enough to
    // check the reward count right after it.
    EXPECT_LT(rewarded.calls[0], finished.calls[0]);
    EXPECT_FALSE(unity.hasCachedRewardedAd()); // watched once

    scriptAd("com/utils/Admob", true, false);
    EXPECT_TRUE(admob.showInterstitial());
    ASSERT_TRUE(pumpUntil([&] { return finished.calls.size() == 2; }));
    // Still 1 from the Unity ad: the interstitial finished without adding a reward.
    EXPECT_EQ(rewarded.calls.size(), 1u);

    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass("com/utils/UnityAds"));
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/UnityAds;");
    jmethodID getPlacements = env->GetMethodID(type, "getPlacements", "()Ljava/lang/String;");
    LocalRef<jobject> instance(env->CallStaticObjectMethod(type, getInstance));
    JavaVm::expectNoException("UnityAds.getInstance");
    LocalRef<jstring> placements(static_cast<jstring>(env->CallObjectMethod(instance, getPlacements)));
    JavaVm::expectNoException("UnityAds.getPlacements");
    const char* text = env->GetStringUTFChars(placements, nullptr);
    // The two placement names given to the cUnityAds constructor come back from the Java object
    // joined by a comma, which shows that they reached it in this order.
    EXPECT_STREQ(text, "rewardedVideo,video");
    // The characters belong to the VM until released. The comparison above is an EXPECT, so this
    // line is reached even when the texts differ.
    env->ReleaseStringUTFChars(placements, text);
}

TEST_F(ServiceBridges, AMissingClassLeavesTheBridgeInert)
{
    // With no class behind it, the bridge hands out a null method id, and its call functions must
    // accept that null: callBool answers false, callString an empty string, and callVoid just
    // returns.
    cJavaSingleton missing("com/utils/NoSuchService");
    EXPECT_FALSE(missing.isValid());
    EXPECT_EQ(missing.method("anything", "()V"), nullptr);
    EXPECT_FALSE(missing.callBool(nullptr));
    EXPECT_EQ(missing.callString(nullptr), "");
    missing.callVoid(nullptr);
    // A failed JNI class lookup leaves an exception pending, which would disturb the next JNI
    // call, so the bridge must not leave one behind.
    JavaVm::expectNoException("missing class");
}
