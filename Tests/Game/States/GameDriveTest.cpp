// A drive through the running game: from the base scene's play into the state "game" behind the
// loading window, frames of the drive on the first map, the pause menu, and back to the base scene
// with the progress kept. A picture of the drive goes to <build>/Tests/pictures/.

#include "ScreenAppTest.h"
#include "Support/OwnProcess.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cUserData.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSGame.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/ScreenPixels.h"

#include <vector>

namespace apptest
{
namespace
{

class GameDrive : public ScreenAppTest
{
public:
    static Tovk::StateManager& states() { return Tovk::cGameEngine::mSingleton->getStateManager(); }
    static cGSGame* game() { return dynamic_cast<cGSGame*>(states().getStateClass(cGSGame::kName)); }
    /// drawFramesUntil for longer waits: several of its rounds.
    static bool drawFramesLongUntil(const std::function<bool()>& condition)
    {
        for (int round = 0; round < 10; ++round)
            if (drawFramesUntil(condition))
                return true;
        return condition();
    }
};

TEST_F(GameDrive, PlayLeadsIntoTheDriveAndTheWayBackKeepsTheProgress)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    createSurface(kWidth, kHeight);
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName); }));
    auto* base = dynamic_cast<cGSBase*>(states().getStateClass(cGSBase::kName));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(game(), nullptr);

    // Play: the loading window covers the change, the state "game" builds the first map's world.
    cUserData* progress = cUserData::mSingleton;
    ASSERT_NE(progress, nullptr);
    base->play();
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSGame::kName) && game()->getWorld(); }));
    cGameWorldFreeRoam* world = game()->getWorld();
    EXPECT_EQ(progress->getCurrentMap(), 4);
    ASSERT_NE(world->getHudDock(), nullptr);
    EXPECT_NE(world->getHudDock()->getChildByTag(cGameWorldFreeRoam::kTagCameraButton), nullptr);

    // Some frames of the drive, then the picture.
    for (int frame = 0; frame < 90; ++frame)
        drawFrame();
    testsupport::ScreenPixels pixels;
    ASSERT_NO_FATAL_FAILURE(takePicture("drive.png", pixels));
    EXPECT_GT(differingSamples(pixels), 100); // The map is drawn, not one flat colour.

    // Pause: the world stops behind its menu.
    world->pauseGame(true);
    drawFrame();
    EXPECT_TRUE(world->isPaused());
    EXPECT_NE(world->getHudDock()->getChildByTag(cGameWorldFreeRoam::kTagPauseMenu), nullptr);

    // Back to the base scene; what the drive earned stays.
    progress->addCurrency(eCurrencyType::Gems, 7, 0.0f);
    const int gems = progress->getCurrency(eCurrencyType::Gems);
    game()->exitToBase();
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName); }));
    EXPECT_EQ(game()->getWorld(), nullptr);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), gems);
    EXPECT_EQ(progress->getCurrentMap(), 4);

    // And once more into the drive: the same map again.
    base->play();
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSGame::kName) && game()->getWorld(); }));
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), gems);
}

} // namespace
} // namespace apptest
