// The state "game": it builds the drive's world on entry, forwards the frames, pauses the world when
// a state is pushed over it, and leaves through the loading window to the base scene, the chest
// opening or the next map.

#include "Support/GameplayWorldRig.h"

#include "Core/files/cConfig.h"
#include "Core/state/IBaseState.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/States/cGSGame.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using testsupport::GameplayWorldRig;

namespace
{

constexpr int kUnknownMap = 99;
constexpr int kMaxFrames = 600; ///< Ten seconds of frames; every loading window is done well before.

/// A neighbouring state ("base" or "openbox") that records what the state manager does with it.
class tNeighbour : public Tovk::IBaseState
{
public:
    explicit tNeighbour(cGSGame& game) : mGame(game) {}
    void onEnter(const char*, const char*) override
    {
        ++entered;
        gameHadWorld = mGame.getWorld() != nullptr;
    }
    void update(float) override {}
    void onExit(const char*) override {}
    void onOverride(const char*) override {}
    void onResume(const char*) override {}

    int entered = 0;
    bool gameHadWorld = true;

private:
    cGSGame& mGame;
};

/// The engine and managers of a drive, the settings store, and the states "game", "base" and
/// "openbox" in the engine's state manager. The states go before the rig.
struct tStates
{
    tStates() : rig("game-state"), config("game-state.dat", "game"), base(game), openbox(game)
    {
        Tovk::StateManager& states = rig.engine->getStateManager();
        states.registerState(cGSGame::kName, &game);
        states.registerState("base", &base);
        states.registerState("openbox", &openbox);
    }
    ~tStates() { rig.engine->getStateManager().clear(); }

    Tovk::StateManager& states() { return rig.engine->getStateManager(); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            rig.engineFrame();
    }
    /// Frames until `done` holds; false when it never did.
    template <class F> bool framesUntil(F done)
    {
        for (int i = 0; i < kMaxFrames; ++i)
        {
            if (done())
                return true;
            rig.engineFrame();
        }
        return done();
    }
    const char* top() const { return rig.engine->getStateManager().getState(); }

    GameplayWorldRig rig;
    Tovk::cConfig config;
    cGSGame game;
    tNeighbour base;
    tNeighbour openbox;
};

} // namespace

TEST(GameState, EnteringBuildsTheCurrentMapsWorldAndLeavingDeletesIt)
{
    tStates s;
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    ASSERT_STREQ(s.top(), cGSGame::kName);
    cGameWorldFreeRoam* world = s.game.getWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(world->getLevel(), nullptr);
    EXPECT_FALSE(world->getLevel()->getComponents().empty()); // The test ground's terrain, loaded by setup.
    EXPECT_EQ(s.config.getInt(cGSGame::kKeyFirstLaunch, 0), 1);

    // Every frame reaches the world: its video offer timer counts down.
    const float before = cGameWorldFreeRoam::mAdOfferTimer;
    s.frames(3);
    EXPECT_LT(cGameWorldFreeRoam::mAdOfferTimer, before);

    s.states().changeState("base");
    s.frames(1);
    EXPECT_EQ(s.base.entered, 1);
    EXPECT_EQ(s.game.getWorld(), nullptr);
}

TEST(GameState, AnUnknownMapLeavesTheStateWithoutAWorld)
{
    tStates s;
    s.rig.userData->enterMap(kUnknownMap);
    s.states().changeState(cGSGame::kName);
    s.frames(3);
    EXPECT_STREQ(s.top(), cGSGame::kName);
    EXPECT_EQ(s.game.getWorld(), nullptr);
    EXPECT_EQ(s.config.getInt(cGSGame::kKeyFirstLaunch, 0), 1);
    s.game.onLoadingFinished(); // Nothing to tell.
    s.game.resumeGame();
}

TEST(GameState, EditorPlayBuildsTheWorldForAnyMapAndLeavesTheFirstLaunchAlone)
{
    tStates s;
    s.rig.userData->enterMap(kUnknownMap);
    s.config.setInt(cGSGame::kKeyPlayFromEditor, 1);
    s.config.setString("PlayFromEditorFilename", "levels/testground.lvl");
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    cGameWorldFreeRoam* world = s.game.getWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->isPlayedFromEditor());
    EXPECT_FALSE(world->getLevel()->getComponents().empty());
    EXPECT_EQ(s.config.getInt(cGSGame::kKeyFirstLaunch, 0), 0);
    // One shot: the next start is a normal one.
    EXPECT_EQ(s.config.getInt(cGSGame::kKeyPlayFromEditor, -1), 0);
}

TEST(GameState, APushedStatePausesTheWorldUntilThePlayerResumes)
{
    tStates s;
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    cGameWorldFreeRoam* world = s.game.getWorld();
    ASSERT_NE(world, nullptr);
    s.states().pushState("openbox");
    s.frames(1);
    EXPECT_TRUE(world->isPaused());
    s.states().popState();
    s.frames(1);
    EXPECT_STREQ(s.top(), cGSGame::kName);
    EXPECT_TRUE(world->isPaused()); // Still behind its menu.
    s.game.resumeGame();
    EXPECT_FALSE(world->isPaused());
}

TEST(GameState, TheWayBackToBaseDropsTheWorldBehindTheLoadingWindowAndKeepsTheMap)
{
    tStates s;
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    ASSERT_NE(s.game.getWorld(), nullptr);
    const int map = s.rig.userData->getCurrentMap();

    s.game.exitToBase();
    ASSERT_TRUE(s.framesUntil([&] { return s.base.entered > 0; }));
    EXPECT_FALSE(s.base.gameHadWorld); // Deleted by the loading window's first event, before the base.
    EXPECT_STREQ(s.top(), "base");
    EXPECT_EQ(s.rig.userData->getCurrentMap(), map);
}

TEST(GameState, TheChestExitPushesTheOpeningOverAStateWithoutAWorld)
{
    tStates s;
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    s.game.exitToChestOpen();
    ASSERT_TRUE(s.framesUntil([&] { return s.openbox.entered > 0; }));
    EXPECT_STREQ(s.top(), "openbox");
    EXPECT_EQ(s.states().getStateStackSize(), 2u);
    EXPECT_EQ(s.game.getWorld(), nullptr);
}

TEST(GameState, TheNextLevelIsBuiltFromTheCurrentMapAndAMissingOneLeavesNoWorld)
{
    tStates s;
    s.states().changeState(cGSGame::kName);
    s.frames(1);
    cGameWorldFreeRoam* first = s.game.getWorld();
    ASSERT_NE(first, nullptr);

    s.game.nextLevel();
    // The old world goes first, then the new one is built while the window still covers the screen.
    ASSERT_TRUE(s.framesUntil([&] { return s.game.getWorld() == nullptr; }));
    ASSERT_TRUE(s.framesUntil([&] { return s.game.getWorld() != nullptr; }));
    EXPECT_STREQ(s.top(), cGSGame::kName);

    s.rig.userData->enterMap(kUnknownMap);
    s.game.nextLevel();
    ASSERT_TRUE(s.framesUntil([&] { return s.game.getWorld() == nullptr; }));
    s.frames(120);
    EXPECT_EQ(s.game.getWorld(), nullptr);
    EXPECT_STREQ(s.top(), cGSGame::kName);
}

TEST(GameState, WithoutAWorldTheWayOutRebuildsTheDriveOnTheMapThePlayerCameFrom)
{
    struct Case
    {
        const char* name;
        void (cGSGame::*exit)();
    } cases[] = {{"to base", &cGSGame::exitToBase}, {"to the chest opening", &cGSGame::exitToChestOpen}};
    for (const Case& c : cases)
    {
        tStates s;
        const int map = s.rig.userData->getCurrentMap();
        s.rig.userData->enterMap(kUnknownMap);
        s.states().changeState(cGSGame::kName);
        s.frames(1);
        ASSERT_EQ(s.game.getWorld(), nullptr) << c.name;

        (s.game.*c.exit)();
        ASSERT_TRUE(s.framesUntil([&] { return s.game.getWorld() != nullptr; })) << c.name;
        EXPECT_EQ(s.rig.userData->getCurrentMap(), map) << c.name;
        s.frames(60);
        EXPECT_STREQ(s.top(), cGSGame::kName) << c.name;
        EXPECT_EQ(s.states().getStateStackSize(), 1u) << c.name;
        EXPECT_EQ(s.base.entered, 0) << c.name;
        EXPECT_EQ(s.openbox.entered, 0) << c.name;
    }
}
