// The game's first start through the real library and the launcher's Java shell: the splash opens the
// built archive, measures the fill rate, makes the managers and hands over to the base scene, whose
// garage is drawn; a picture of it goes to <build>/Tests/pictures/.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "ScreenAppTest.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/state/StateManager.h"
#include "Game/Audio/cGameMusic.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cCursor.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSSplash.h"
#include "Game/World/cGameWorldBase.h"
#include "Support/ScreenPixels.h"

#include <vector>

namespace apptest
{
namespace
{

using Startup = ScreenAppTest;

TEST_F(Startup, FirstStartRunsSplashThenBaseWithTheGarageDrawn)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    createSurface(kWidth, kHeight);
    ASSERT_NE(getMyApplication(), nullptr);
    EXPECT_EQ(settings().getInt(cGSSplash::kKeyAutoDetail, -1), -1); // a first start: never measured

    ASSERT_TRUE(drawFramesUntil([] { return inState("splash"); }));
    auto* splash =
        dynamic_cast<cGSSplash*>(Tovk::cGameEngine::mSingleton->getStateManager().getStateClass("splash"));
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(drawFramesUntil([&] { return splash->isSplashShown(); }));

    // The splash screen stands with the cursor above it; the cursor is the manager's focus handler.
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    Tovk::cWidget* layout = splash->getSplashLayout();
    ASSERT_NE(layout, nullptr);
    // Held, so that it can still be read once the splash has let it go.
    const Tovk::shared_ptr<Tovk::cWidget> heldLayout(layout);
    EXPECT_EQ(layout->getZOrder(), cGSSplash::kLayoutZ);
    EXPECT_NE(layout->getChildByTag(cGSSplash::kBackdropTag), nullptr);
    EXPECT_NE(layout->getChildByTag(cGSSplash::kPictureTag), nullptr);
    auto* cursor = dynamic_cast<cCursor*>(gui->getFocusHandler());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->getParent(), gui->getRootWidget());
    EXPECT_EQ(cursor->getZOrder(), cGSSplash::kCursorZ);
    EXPECT_FLOAT_EQ(cursor->getScale(), kWidth / 960.0f);

    // Thirty frames of benchmark, then three more to the start-up sequence and the change to "base".
    ASSERT_TRUE(drawFramesUntil([] { return inState("base"); }));
    EXPECT_EQ(settings().getInt(cGSSplash::kKeyAutoDetail, -1), 1);
    const int detail = settings().getInt(cApplication::kKeyLevelOfDetail, -1);
    EXPECT_GE(detail, 0);
    EXPECT_LE(detail, 3);
    EXPECT_EQ(getMyApplication()->getApplication()->mLevelOfDetail, detail);
    EXPECT_EQ(splash->getSplashLayout(), nullptr);
    EXPECT_EQ(layout->getParent(), nullptr);
    EXPECT_EQ(cursor->getParent(), gui->getRootWidget()); // the cursor stays for good

    // Every manager of the start-up sequence exists.
    EXPECT_NE(cResourceProject::mSingleton, nullptr);
    EXPECT_NE(cGameData::mSingleton, nullptr);
    EXPECT_NE(cUserData::mSingleton, nullptr);
    EXPECT_NE(cMissionManager::mSingleton, nullptr);
    ASSERT_NE(cLightmapper::mSingleton, nullptr);
    EXPECT_FLOAT_EQ(cLightmapper::mSingleton->getShadowStrength(),
                    cGSSplash::shadowStrengthForDetail(detail));
    EXPECT_NE(cSoundMgr::mSingleton, nullptr);
    ASSERT_NE(cGameMusic::mSingleton, nullptr);
    EXPECT_EQ(cGameMusic::mSingleton->getTrackCount(), 5);
    EXPECT_NE(cAchievementData::mSingleton, nullptr);
    // The cursor's class joins the registry once, among the game's classes, before the cast numbering.
    int cursorRecords = 0;
    for (unsigned i = 0; i < Tovk::cClassManager::getClassCount(); ++i)
        cursorRecords += Tovk::cClassManager::getClassInfo(i)->getName() == "cCursor" ? 1 : 0;
    EXPECT_EQ(cursorRecords, 1);
    EXPECT_TRUE(Tovk::cClassManager::isCastInfoCurrent());

    // The base scene: the garage world with its viewport and the main menu as its first panel.
    auto* base =
        dynamic_cast<cGSBase*>(Tovk::cGameEngine::mSingleton->getStateManager().getStateClass("base"));
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->getWorld(), nullptr);
    ASSERT_NE(base->getWorld()->getViewport(), nullptr);
    EXPECT_STREQ(base->getCurrentPanelName(), "mainmenu");
    EXPECT_NE(dynamic_cast<cMainMenuWindow*>(base->getPanel()), nullptr);

    // Let the garage settle, then take the picture of the back buffer.
    for (int frame = 0; frame < 20; ++frame)
        drawFrame();
    testsupport::ScreenPixels pixels;
    ASSERT_NO_FATAL_FAILURE(takePicture("base_state.png", pixels));
    // The garage fills the screen: the picture is not one flat colour.
    EXPECT_GT(differingSamples(pixels), 100);
}

} // namespace
} // namespace apptest
