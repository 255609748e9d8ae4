// Pictures of a challenge on the test ground at 1280 x 720: the countdown over the drive, and the
// results panel of a won challenge; both go to <build>/Tests/pictures/challenge/.

#include "ChallengeTestWorld.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace challengetest;
using testsupport::GameplayWorldRig;

namespace
{

constexpr unsigned kWidth = 1280;
constexpr unsigned kHeight = 720;

/// How many of the sampled pixels differ between two pictures of the same size.
int differingSamples(const testsupport::ScreenPixels& a, const testsupport::ScreenPixels& b)
{
    int differing = 0;
    for (std::size_t i = 0; i + 4 <= a.rgba.size() && i + 4 <= b.rgba.size(); i += 4 * 409)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
            ++differing;
    return differing;
}

} // namespace

TEST(ChallengePicture, TheCountdownStandsOverTheDriveAndTheResultsPanelOverTheWonChallenge)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("challenge-picture");
    rig.engine->setWindowSize(kWidth, kHeight);
    bgfx::reset(kWidth, kHeight);
    const testsupport::GuiLook look;
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "challenge");
    tWorld& world = rig.makeWorldOf<tWorld>();
    world.setVirtualizationOn(false);
    world.onLoadingFinished();
    rig.steps(30);
    const testsupport::ScreenPixels drive = testsupport::shootRig(rig, "challenge/drive");

    world.enterPortal(sChallengeData{eMapGameMode::Survival, 1, 0, 25, 0, 0.0f, 0.0f});
    for (int i = 0; i < 120 && !(world.mode() && world.mode()->getCountdown() < 2.5f); ++i)
        rig.step();
    ASSERT_NE(world.mode(), nullptr);
    ASSERT_NE(world.mode()->getCountdownLabel(), nullptr);
    EXPECT_EQ(world.mode()->getCountdownLabel()->getText(), "2");
    const testsupport::ScreenPixels countdown = testsupport::shootRig(rig, "challenge/countdown");
    ASSERT_EQ(countdown.width, kWidth);
    ASSERT_EQ(countdown.height, kHeight);
    EXPECT_GT(differingSamples(drive, countdown), 50);

    for (int i = 0; i < 180 && world.mode()->getState() == cComponentGameMode::StateCountdown; ++i)
        rig.step();
    world.mode()->outcome = eOutcome::Win;
    rig.steps(180); // the panel comes after 1 s, and its reward has faded in by 2.5 s
    ASSERT_NE(rig.hud()->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr);
    const testsupport::ScreenPixels results = testsupport::shootRig(rig, "challenge/results");
    EXPECT_GT(differingSamples(countdown, results), 50);
}
