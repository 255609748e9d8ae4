/*
 * Checks a StateManager by the exact order of the calls it makes on its states. Each state writes
 * its callbacks into one shared journal, and a test compares that journal with the expected list.
 * Change, push and pop requests are queued and run in a later update once their delay has passed;
 * the same update then calls the states on the stack from the top down. Tests therefore request
 * first, step the manager, and read the journal afterwards.
 */
#include "Core/state/StateManager.h"

#include "Core/engine/cLogger.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Tovk;

namespace
{

/// A state that writes every call it gets into a shared journal, e.g. "base.enter(invalid state,)".
class cJournalState : public IBaseState
{
public:
    // The journal is held by reference, so it must outlive the state.
    cJournalState(std::string name, std::vector<std::string>& journal)
        : mName(std::move(name)), mJournal(journal)
    {
    }

    void onEnter(const char* previous, const char* parameter) override
    {
        // Logged before the hook runs, so the enter entry precedes whatever the hook causes.
        log("enter(" + std::string(previous) + "," + parameter + ")");
        if (mOnEnter)
            mOnEnter();
    }
    void update(float) override { log("update"); }
    void onExit(const char* next) override { log("exit(" + std::string(next) + ")"); }
    void onOverride(const char* next) override { log("override(" + std::string(next) + ")"); }
    void onResume(const char* previous) override { log("resume(" + std::string(previous) + ")"); }

    // Optional hook, empty by default. It runs inside the manager's update, which lets a test
    // queue commands while another command is being carried out.
    std::function<void()> mOnEnter;

private:
    void log(const std::string& what) { mJournal.push_back(mName + "." + what); }

    std::string mName;
    std::vector<std::string>& mJournal;
};

// Registers four states whose order matters: state(0) is splash, then base, game and openbox.
// Splash comes first and so is the initial state, entered only by the first update; that is why
// the tests begin with a step().
class StateManagerFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        mManager.init();
        for (const char* name : {"splash", "base", "game", "openbox"})
        {
            // The manager gets a raw pointer. Holding each state through unique_ptr keeps its
            // address fixed while the vector grows.
            mStates.push_back(std::make_unique<cJournalState>(name, mJournal));
            ASSERT_TRUE(mManager.registerState(name, mStates.back().get()));
        }
    }

    cJournalState& state(int i) { return *mStates[i]; }
    /// One update, returning what it called and starting a fresh journal.
    std::vector<std::string> step(float dt = 0.1f)
    {
        // Cleared before the update, not after, so mJournal still holds the last step's calls for
        // later checks.
        mJournal.clear();
        mManager.update(dt);
        return mJournal;
    }

    StateManager mManager;
    std::vector<std::string> mJournal;
    // Declared after mJournal, so the states are destroyed before the journal they refer to.
    std::vector<std::unique_ptr<cJournalState>> mStates;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(StateManager, RegistrationNeedsInitAndUniqueNames)
{
    std::vector<std::string> journal;
    cJournalState a("a", journal), b("b", journal);
    StateManager manager;
    EXPECT_FALSE(manager.registerState("a", &a));
    manager.update(1.0f); // nothing registered: no time passes, nothing happens
    manager.init();
    EXPECT_TRUE(manager.registerState("a", &a));
    EXPECT_FALSE(manager.registerState("a", &b));
    EXPECT_TRUE(manager.registerState("b", &b));
    EXPECT_EQ(manager.getNumberOfRegisteredStates(), 2u);
    EXPECT_EQ(manager.getStateClass("a"), &a);
    EXPECT_EQ(manager.getStateClass("zzz"), nullptr);
    // An index past the end gives an empty string, whereas an unknown name above gives a null
    // class.
    EXPECT_STREQ(manager.getRegisteredStateName(5), "");
    const std::string first = manager.getRegisteredStateName(0), second = manager.getRegisteredStateName(1);
    EXPECT_TRUE((first == "a" && second == "b") || (first == "b" && second == "a"));

    // The first registered state is the initial one, entered on the first update.
    EXPECT_STREQ(manager.getState(), "a");
    EXPECT_TRUE(journal.empty());
    // Even a zero time step enters the initial state and updates it.
    manager.update(0.0f);
    EXPECT_EQ(journal, (Calls{"a.enter(invalid state,)", "a.update"}));

    manager.clear();
    EXPECT_EQ(manager.getState(), nullptr);
    EXPECT_FALSE(manager.registerState("a", &a)); // closed again until the next init()
}

TEST_F(StateManagerFixture, ChangeWaitsForItsDelay)
{
    // Moves the clock well past the delay, which shows that the delay counts from the request: 10
    // + 0.5 is due at 10.5. These steps are exact in binary, so reaching the due time exactly is
    // enough.
    step(10.0f);
    mManager.changeState("base", "", 0.5f, false);
    EXPECT_TRUE(mManager.isStateChangePending());
    EXPECT_EQ(step(0.25f), (Calls{"splash.update"}));                                           // 10.25
    EXPECT_EQ(step(0.25f), (Calls{"splash.exit(base)", "base.enter(splash,)", "base.update"})); // 10.5
    EXPECT_FALSE(mManager.isStateChangePending());
    EXPECT_EQ(mManager.getStateStackSize(), 1u);
    EXPECT_EQ(mManager.getCurrentStateClass(), &state(1));
}

TEST_F(StateManagerFixture, PushOverridesAndStackUpdatesTopFirst)
{
    step();
    mManager.pushState("game", "map3");
    // The covered state hears of the override before the new one enters, and it keeps being
    // updated underneath.
    EXPECT_EQ(step(),
              (Calls{"splash.override(game)", "game.enter(splash,map3)", "game.update", "splash.update"}));
    EXPECT_EQ(mManager.getStateStackSize(), 2u);

    // A push or change to the state on top does nothing at all.
    mManager.pushState("game");
    mManager.changeState("game");
    EXPECT_EQ(step(), (Calls{"game.update", "splash.update"}));

    mManager.popState();
    EXPECT_EQ(step(), (Calls{"game.exit(splash)", "splash.resume(game)", "splash.update"}));
}

TEST_F(StateManagerFixture, PopsBeyondTheBottomDoNothing)
{
    step();
    mManager.pushState("base");
    step();
    // Asks for three pops with two states on the stack: one is carried out and the bottom state
    // stays.
    mManager.popState(3, 0.0f, false);
    EXPECT_EQ(step(), (Calls{"base.exit(splash)", "splash.resume(base)", "splash.update"}));
    EXPECT_STREQ(mManager.getState(), "splash");

    mManager.pushState("base");
    mManager.pushState("game");
    mManager.pushState("openbox");
    step();
    mManager.popAllStates(1.0f);
    EXPECT_EQ(step(0.5f).size(), 4u); // still waiting: four updates
    // Pops go one at a time, so game and base are each resumed briefly before they exit. Updates
    // follow only when all pops are done.
    EXPECT_EQ(step(0.5f),
              (Calls{"openbox.exit(game)", "game.resume(openbox)", "game.exit(base)", "base.resume(game)",
                     "base.exit(splash)", "splash.resume(base)", "splash.update"}));
}

TEST_F(StateManagerFixture, ClearQueueDropsEarlierRequests)
{
    step();
    mManager.pushState("game", "", 0.0f, false);
    // The last argument drops the queued push, so splash is never overridden by game.
    mManager.changeState("base", "", 0.0f, true);
    EXPECT_EQ(step(), (Calls{"splash.exit(base)", "base.enter(splash,)", "base.update"}));
}

TEST_F(StateManagerFixture, CommandsQueuedByCallbacksRunWhenDue)
{
    step();
    // Entering base asks for the chest screen at once: it runs within the same update.
    state(1).mOnEnter = [this] { mManager.pushState("openbox", "chest"); };
    mManager.changeState("base");
    EXPECT_EQ(step(), (Calls{"splash.exit(base)", "base.enter(splash,)", "base.override(openbox)",
                             "openbox.enter(base,chest)", "openbox.update", "base.update"}));
}

// The clearing happens while the manager is still carrying out the change to base. The stale
// openbox push must go, yet the command queued by the same call must survive, leaving game alone
// on the stack.
TEST_F(StateManagerFixture, CallbackThatClearsTheQueueKeepsItsOwnCommand)
{
    step();
    // The loading screen's pattern: on entering, drop whatever is pending and queue the next state.
    state(1).mOnEnter = [this] { mManager.changeState("game", "level2", 0.0f, true); };
    mManager.changeState("base");
    mManager.pushState("openbox"); // stale: the callback drops it
    step();
    EXPECT_STREQ(mManager.getState(), "game");
    EXPECT_EQ(mManager.getStateStackSize(), 1u);
    EXPECT_FALSE(mManager.isStateChangePending());
}

TEST_F(StateManagerFixture, OverlongNamesAreRefused)
{
    step();
    // One character too many: a name of kNameSize characters leaves no room for the terminator.
    const std::string longName(GSCommand::kNameSize, 'x');
    const std::string fits(GSCommand::kNameSize - 1, 'y');
    cJournalState longState(fits, mJournal);
    ASSERT_TRUE(mManager.registerState(fits.c_str(), &longState));

    cLogger logger; // the refusal is reported through the engine log
    testing::internal::CaptureStderr();
    mManager.changeState(longName.c_str());
    mManager.pushState("base", longName.c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("State name"), std::string::npos);
    // Neither request was queued, so the limit covers the parameter as well as the state name.
    EXPECT_FALSE(mManager.isStateChangePending());

    mManager.pushState(fits.c_str(), fits.c_str()); // 63 bytes still fit, terminator included
    step();
    EXPECT_STREQ(mManager.getState(), fits.c_str());
    // Entry 0 is splash's override, so the enter call is entry 1.
    EXPECT_EQ(mJournal[1], fits + ".enter(splash," + fits + ")");
}

// A name without a class still takes a place on the stack: splash is overridden and later resumed,
// but there is no object to enter, update or exit.
TEST_F(StateManagerFixture, UnregisteredNameStaysOnTheStackWithoutCalls)
{
    step();
    mManager.pushState("nowhere");
    EXPECT_EQ(step(), (Calls{"splash.override(nowhere)", "splash.update"}));
    EXPECT_STREQ(mManager.getState(), "nowhere");
    EXPECT_EQ(mManager.getCurrentStateClass(), nullptr);
    mManager.popState();
    EXPECT_EQ(step(), (Calls{"splash.resume(nowhere)", "splash.update"}));
}

TEST_F(StateManagerFixture, TermExitsEveryStateTopFirst)
{
    step();
    mManager.pushState("base");
    step();
    // term() is called directly rather than through step(), so the journal must be emptied by
    // hand.
    mJournal.clear();
    mManager.term();
    // Unlike popping, shutting down resumes nothing in between, and each state is told that no
    // valid state follows.
    EXPECT_EQ(mJournal, (Calls{"base.exit(invalid state)", "splash.exit(invalid state)"}));
    EXPECT_EQ(mManager.getStateStackSize(), 0u);
    EXPECT_EQ(mManager.getNumberOfRegisteredStates(), 0u);
    mJournal.clear();
    mManager.term(); // closed: nothing more
    EXPECT_TRUE(mJournal.empty());
}
