// Fifty rounds of menu, drive and menu in the running game leave it as they found it: after a few
// rounds that fill the caches (shader programs, sound buffers, fonts, the level's resources), the
// memory the game holds, the graphics layer's live objects, the audio engine's sound sources, the
// widgets and the physics bodies stand at the end where they stood after the warm-up.
//
// This case has a program of its own because it counts every operator new of the program.

#include "../ScreenAppTest.h"
#include "Support/OwnProcess.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/state/StateManager.h"
#include "Game/Screens/cLoadingWindow.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSGame.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/Context.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/Resource.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/ShaderProgram.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>

namespace
{
/// Bytes held through operator new, which every object of the game, the engine and the renderer
/// comes from. The software GL driver allocates with malloc and stays out of it: what it builds for
/// the draws it meets it keeps in caches of its own, which some processes fill by tens of megabytes
/// over tens of rounds and others in the first, so the heap as a whole is no measure of the game.
std::atomic<long long> gNewBytes{0};

/// Null when the system has no memory left.
void* countedAllocation(std::size_t size) noexcept
{
    void* block = std::malloc(size ? size : 1);
    if (block)
        gNewBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void* countedAllocationOrThrow(std::size_t size)
{
    if (void* block = countedAllocation(size))
        return block;
    throw std::bad_alloc();
}

void countedRelease(void* block) noexcept
{
    if (!block)
        return;
    gNewBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}
} // namespace

// Every form but the aligned ones, which keep their own pairs: the address sanitizer's runtime has a
// form of each, and a block must go back through the pair it came from.
void* operator new(std::size_t size)
{
    return countedAllocationOrThrow(size);
}

void* operator new[](std::size_t size)
{
    return countedAllocationOrThrow(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void operator delete(void* block) noexcept
{
    countedRelease(block);
}

void operator delete[](void* block) noexcept
{
    countedRelease(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    countedRelease(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    countedRelease(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    countedRelease(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    countedRelease(block);
}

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
/// Frames in the menu before counting, for finished sounds and released widgets to go.
constexpr int kSettleFrames = 10;
/// Bytes through operator new allowed to grow from the warm-up to the end. Measured, the forty
/// rounds after the warm-up add about 1 KiB, and a round moves it by a few hundred bytes either
/// way; a container of the managers that reaches its high-water mark in some later drive keeps
/// that capacity, once. A leak of 1 KiB a round shows over the forty rounds counted; a world, a
/// level or a car is megabytes.
constexpr long long kNewBytesTolerance = 32 * 1024;

/// What the rounds must leave level.
struct sCounts
{
    long long newBytes = 0; ///< Held through operator new.
    std::size_t heap = 0;   ///< All of the heap in use, the driver's caches with it; for the record.
    bgfx::Context::LiveObjects gl{};
    /// The shader variants compiled so far, each holding a program, and the uniforms and samplers
    /// their code names. A variant is compiled on its first draw and kept with its shader, so a
    /// round that meets a material, light or effect the warm-up did not meet adds one for good: a
    /// slow machine's frames are long, and its car drives further in the same frames.
    int variants = 0;
    int variantNames = 0;
    int sources = 0;
    int widgets = 0;
    int bodies = 0;

    std::string describe() const
    {
        std::ostringstream out;
        out << "operator new " << newBytes << " (heap " << heap << "), buffers " << gl.buffers << ", shaders "
            << gl.shaders << ", programs " << gl.programs << ", uniforms " << gl.uniforms << ", textures "
            << gl.textures << ", frame buffers " << gl.frameBuffers << ", shader variants " << variants
            << " naming " << variantNames << ", sound sources " << sources << ", widgets " << widgets
            << ", bodies " << bodies;
        return out.str();
    }
};

sCounts countNow()
{
    sCounts counts;
    counts.newBytes = gNewBytes.load();
    const struct mallinfo2 heap = mallinfo2();
    counts.heap = heap.uordblks + heap.hblkhd;
    if (bgfx::Context* context = bgfx::Context::get())
        counts.gl = context->liveObjects();
    r3dBgfx::ResourceManager& resources = r3dBgfx::Modules::resMan();
    constexpr int kShader = r3dBgfx::ResourceTypes::Shader;
    for (r3dBgfx::Resource* res = resources.getNextResource(kShader, 0); res;
         res = resources.getNextResource(kShader, res->getHandle()))
        for (const r3dBgfx::ShaderProgram& program :
             static_cast<r3dBgfx::ShaderResource*>(res)->getPrograms())
            for (const r3dBgfx::ShaderCombination& variant : program.combinations)
                if (bgfx::isValid(variant.program))
                {
                    ++counts.variants;
                    counts.variantNames += int(variant.uniforms.size() + variant.samplers.size());
                }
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

    /// A loading window covers a change of scene until the renderer has loaded all it needs. It takes
    /// the touches meant for the screen below and holds widgets of its own, so a round waits for it
    /// to go, as a player does.
    static bool loadingWindowUp()
    {
        const Tovk::cWidget* root = Tovk::cGuiManager::mSingleton->getRootWidget();
        return std::any_of(root->getChildren().begin(), root->getChildren().end(),
                           [](const Tovk::cWidget::sChild& child)
                           { return dynamic_cast<const cLoadingWindow*>(child.widget.get()) != nullptr; });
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
        ASSERT_TRUE(drawFramesLongUntil([] { return !loadingWindowUp(); }));
        cGameWorldFreeRoam* world = game()->getWorld();
        ASSERT_NE(world->getHudDock(), nullptr);
        ASSERT_NO_FATAL_FAILURE(touchPedal(*world, Tovk::eGuiEventType::TouchBegin));
        for (int frame = 0; frame < kDriveFrames; ++frame)
            drawFrame();
        ASSERT_NO_FATAL_FAILURE(touchPedal(*world, Tovk::eGuiEventType::TouchEnd));
        world->pauseGame(true);
        drawFrame();
        game()->exitToBase();
        ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName) && !loadingWindowUp(); }));
        ASSERT_EQ(game()->getWorld(), nullptr);
    }

    /// The counts some frames into the menu. A frame's own buffers come and go, so the memory is the
    /// least that these frames show.
    static sCounts countSettled()
    {
        sCounts settled;
        for (int frame = 0; frame < kSettleFrames; ++frame)
        {
            drawFrame();
            const sCounts now = countNow();
            const long long least = frame == 0 ? now.newBytes : std::min(settled.newBytes, now.newBytes);
            const std::size_t leastHeap = frame == 0 ? now.heap : std::min(settled.heap, now.heap);
            settled = now;
            settled.newBytes = least;
            settled.heap = leastHeap;
        }
        return settled;
    }
};

TEST_F(RoundsLeaveNoTrace, FiftyRoundsOfMenuDriveMenuLeaveEverythingLevel)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    createSurface(kSurfaceWidth, kSurfaceHeight);
    ASSERT_TRUE(drawFramesLongUntil([] { return inState(cGSBase::kName) && !loadingWindowUp(); }));
    ASSERT_NE(base(), nullptr);
    ASSERT_NE(game(), nullptr);

    for (int round = 0; round < kWarmUpRounds; ++round)
        ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
    const sCounts before = countSettled();
    for (int round = kWarmUpRounds; round < kRounds; ++round)
        ASSERT_NO_FATAL_FAILURE(playRound()) << "round " << round;
    const sCounts after = countSettled();

    SCOPED_TRACE("after the warm-up: " + before.describe() + "\nat the end: " + after.describe());
    EXPECT_LE(after.newBytes, before.newBytes + kNewBytesTolerance);
    EXPECT_EQ(after.gl.buffers, before.gl.buffers);
    // What the variants compiled after the warm-up hold is cache, not a leak: every other program
    // stays level, and they bring at most their two shaders and the uniforms they name.
    const int newVariants = after.variants - before.variants;
    EXPECT_EQ(after.gl.programs - after.variants, before.gl.programs - before.variants);
    EXPECT_LE(after.gl.shaders, before.gl.shaders + 2 * std::max(newVariants, 0));
    EXPECT_LE(after.gl.uniforms, before.gl.uniforms + std::max(after.variantNames - before.variantNames, 0));
    EXPECT_EQ(after.gl.textures, before.gl.textures);
    EXPECT_EQ(after.gl.frameBuffers, before.gl.frameBuffers);
    EXPECT_EQ(after.sources, before.sources);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(after.bodies, before.bodies);
}

} // namespace
} // namespace apptest
