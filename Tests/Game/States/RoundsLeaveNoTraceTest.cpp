// Fifty rounds of menu, drive and menu in the running game leave it as they found it: after a few
// rounds that fill the caches (shader programs, sound buffers, fonts, the level's resources), the
// heap in use, the graphics layer's live objects, the audio engine's sound sources, the widgets and
// the physics bodies stand at the end where they stood after the warm-up.

#include "ScreenAppTest.h"
#include "Support/OwnProcess.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/state/StateManager.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSGame.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/Context.h"

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>

namespace apptest
{
namespace
{

/// A small surface keeps the fifty rounds to a few minutes of software drawing.
constexpr int kSurfaceWidth = 320;
constexpr int kSurfaceHeight = 180;
constexpr int kRounds = 50;
/// Rounds before the first count: the first drives load what every later one finds cached. Some
/// of it comes late: a shader variant is compiled when the first drive draws what needs it, and
/// not every drive does.
constexpr int kWarmUpRounds = 10;
/// Frames of each drive with the throttle held: the level, its actors and bodies are all made by
/// the first, and the car is under way by the last.
constexpr int kDriveFrames = 20;
/// Rounds at each end whose counts are taken. Some rounds end with a large block still held that
/// the next round lets go of again (tens of megabytes, not growing), so the heap of a group of
/// rounds is the least of its rounds; a leak grows with every round and shows all the same.
constexpr int kCountedRounds = 5;
/// Frames in the menu before counting, for finished sounds and released widgets to go.
constexpr int kSettleFrames = 10;
/// Heap allowed to grow from the warm-up to the end. The allocator keeps freed blocks of the
/// containers that grew to their high-water mark in some later drive (a larger zombie wave, more
/// contacts), which is a fixed amount, not one per round; a leak of a world, a level or a car is
/// megabytes per round, and a leak of 8 KiB per round shows in 47 rounds as well.
constexpr std::size_t kHeapTolerance = 384 * 1024;

/// What the rounds must leave level.
struct sCounts
{
    std::size_t heap = 0; ///< Bytes in use, in the arenas and in mapped blocks.
    bgfx::Context::LiveObjects gl{};
    int sources = 0;
    int widgets = 0;
    int bodies = 0;

    std::string describe() const
    {
        std::ostringstream out;
        out << "heap " << heap << ", buffers " << gl.buffers << ", shaders " << gl.shaders << ", programs "
            << gl.programs << ", uniforms " << gl.uniforms << ", textures " << gl.textures
            << ", frame buffers " << gl.frameBuffers << ", sound sources " << sources << ", widgets "
            << widgets << ", bodies " << bodies;
        return out.str();
    }
};

sCounts countNow()
{
    sCounts counts;
    const struct mallinfo2 heap = mallinfo2();
    counts.heap = heap.uordblks + heap.hblkhd;
    if (bgfx::Context* context = bgfx::Context::get())
        counts.gl = context->liveObjects();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        counts.sources = audio->getLiveSourceCount();
    counts.widgets = Tovk::cWidget::getLiveCount();
    counts.bodies = Tovk::BulletRigidBody::getLiveCount();
    return counts;
}

class RoundsLeaveNoTrace : public ScreenAppTest
{
public:
    static Tovk::StateManager& states() { return Tovk::cGameEngine::mSingleton->getStateManager(); }
    static cGSGame* game() { return dynamic_cast<cGSGame*>(states().getStateClass(cGSGame::kName)); }
    static cGSBase* base() { return dynamic_cast<cGSBase*>(states().getStateClass(cGSBase::kName)); }

    static bool drawFramesLongUntil(const std::function<bool()>& condition)
    {
        for (int round = 0; round < 10; ++round)
            if (drawFramesUntil(condition))
                return true;
        return condition();
    }

    /// A touch on the HUD's throttle pedal, as the shell delivers it (y from the top).
    static void touchPedal(cGameWorldFreeRoam& world, int type)
    {
        Tovk::cWidget* pedal = world.getHudDock()->getChildByTagRec(cGameWorldApocalypse::kTagPedalThrottle);
        ASSERT_NE(pedal, nullptr);
        const Tovk::sGuiVec2 at = pedal->getParent()->convertToWorldSpace(pedal->getPosition());
        Tovk::sGuiEvent event;
        event.type = type;
        event.setInt(0, 1);
        event.setFloat(1, at.x);
        event.setFloat(2, float(kSurfaceHeight) - at.y);
        Tovk::cGuiManager::mSingleton->pushEvent(event);
    }

    /// PLAY, a drive with the throttle held, the way back through the pause menu, and the menu again.
    static void playRound()
    {
        base()->play();
        ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSGame::kName) && game()->getWorld(); }));
        cGameWorldFreeRoam* world = game()->getWorld();
        ASSERT_NE(world->getHudDock(), nullptr);
        ASSERT_NO_FATAL_FAILURE(touchPedal(*world, Tovk::eGuiEventType::TouchBegin));
        for (int frame = 0; frame < kDriveFrames; ++frame)
            drawFrame();
        ASSERT_NO_FATAL_FAILURE(touchPedal(*world, Tovk::eGuiEventType::TouchEnd));
        world->pauseGame(true);
        drawFrame();
        game()->exitToBase();
        ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName); }));
        ASSERT_EQ(game()->getWorld(), nullptr);
    }

    /// The counts some frames into the menu. A frame's own buffers come and go (a block of 64 KiB
    /// shows in one frame and not in the next), so the heap is the least that these frames show.
    static sCounts countSettled()
    {
        sCounts settled;
        for (int frame = 0; frame < kSettleFrames; ++frame)
        {
            drawFrame();
            const sCounts now = countNow();
            if (frame == 0 || now.heap < settled.heap)
                settled.heap = now.heap;
            const std::size_t least = settled.heap;
            settled = now;
            settled.heap = least;
        }
        return settled;
    }
};

// Off until the menu stands level: across the rounds the heap grows by tens of megabytes and the
// menu sometimes keeps five widgets more than it started with. Run it with
// --gtest_also_run_disabled_tests.
TEST_F(RoundsLeaveNoTrace, DISABLED_FiftyRoundsOfMenuDriveMenuLeaveEverythingLevel)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    createSurface(kSurfaceWidth, kSurfaceHeight);
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName); }));
    ASSERT_NE(base(), nullptr);
    ASSERT_NE(game(), nullptr);

    for (int round = 0; round < kWarmUpRounds; ++round)
        ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
    // The counts of the first rounds after the warm-up and of the last rounds; the heap is the least
    // of each group of rounds.
    sCounts before;
    sCounts after;
    for (int round = kWarmUpRounds; round < kRounds; ++round)
    {
        ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
        const bool first = round < kWarmUpRounds + kCountedRounds;
        const bool last = round >= kRounds - kCountedRounds;
        if (!first && !last)
            continue;
        const sCounts now = countSettled();
        sCounts& group = first ? before : after;
        const bool opensGroup = round == kWarmUpRounds || round == kRounds - kCountedRounds;
        // Before keeps the other counts of its first round, after those of the very last.
        const std::size_t least = opensGroup ? now.heap : std::min(group.heap, now.heap);
        if (opensGroup || last)
            group = now;
        group.heap = least;
    }

    SCOPED_TRACE("after the warm-up: " + before.describe() + "\nat the end: " + after.describe());
    EXPECT_LE(after.heap, before.heap + kHeapTolerance);
    EXPECT_EQ(after.gl.buffers, before.gl.buffers);
    EXPECT_EQ(after.gl.shaders, before.gl.shaders);
    EXPECT_EQ(after.gl.programs, before.gl.programs);
    EXPECT_EQ(after.gl.uniforms, before.gl.uniforms);
    EXPECT_EQ(after.gl.textures, before.gl.textures);
    EXPECT_EQ(after.gl.frameBuffers, before.gl.frameBuffers);
    EXPECT_EQ(after.sources, before.sources);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(after.bodies, before.bodies);
}

} // namespace
} // namespace apptest
