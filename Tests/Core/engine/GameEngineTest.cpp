// The engine object over the real services: the file manager in a temporary folder, the graphics
// layer on an offscreen GL ES context, the job system's workers.

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/BgfxCallback.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cMemory.h"
#include "Core/engine/cTaskManager.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cFileManager.h"
#include "Core/files/cFileWatcher.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderRoot.h"
#include "Core/shell/JniHelper.h"
#include "Core/world/cWorldEngineServices.h"
#include "EngineRig.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using namespace Tovk;
using enginetest::EngineRig;

using Engine = EngineRig;
/// The engine's tasks on the job system's workers.
using EngineTasksThreaded = EngineRig;

// Checks the same globals on both sides of the engine's life. What start makes reachable through
// static pointers must read null again after the reset, since a pointer left behind would dangle
// into a destroyed object.
TEST_F(Engine, MakesItsServicesAndTakesThemAwayWhenItGoes)
{
    start(cGameEngine::kRunTasks);
    EXPECT_EQ(cGameEngine::mSingleton, engine.get());
    EXPECT_NE(cTaskManager::mSingleton, nullptr);
    EXPECT_NE(cLogger::mSingleton, nullptr);
    EXPECT_NE(cTimer::mSingleton, nullptr);
    EXPECT_NE(cFileManager::mSingleton, nullptr);
    ASSERT_NE(cRenderRoot::mSingleton, nullptr);
    EXPECT_NE(cPhysicsMeshManager::mSingleton, nullptr);
    ASSERT_NE(cGuiManager::mSingleton, nullptr);
    EXPECT_NE(cGuiManager::mSingleton->getRenderer(), nullptr);
    EXPECT_NE(cAudioEngine::mSingleton, nullptr);
    EXPECT_NE(cMemory::mSingleton, nullptr);
    EXPECT_EQ(bgfx::getRendererType(), bgfx::RendererType::OpenGLES);
    EXPECT_TRUE(bgfx::isValid(engine->getViewportUniform()));
    EXPECT_EQ(engine->getFileWatcher()->getChangedFileDelegateCount(), 2u);

    // The worlds and the game's schedulers find the engine's queues.
    EXPECT_EQ(cEngineEventQueues::getMain(), &engine->getMainQueue());
    EXPECT_EQ(cEngineEventQueues::getAfterRender(), &engine->getAfterRenderQueue());
    EXPECT_EQ(cWorldEngineServices::getAfterTasksQueue(), &engine->getAfterTasksQueue());
    EXPECT_TRUE(cWorldEngineServices::runsTasks());

    // The world's classes, the mesh actors among them, are known by name.
    for (const char* name : {"cGameWorld", "cActor", "cActorMesh", "cActorMesh2"})
        EXPECT_NE(cClassManager::getClassInfo(name), nullptr) << name;
    EXPECT_EQ(cClassManager::getClassInfo("cActorMesh")->getParentName(), "cActor");

    const std::vector<std::string>& textures =
        cRenderRoot::mSingleton->getResourcePaths(eRenderResourceType::Texture);
    // Fatal on purpose: the next line indexes the first element, which an empty list does not
    // have.
    ASSERT_EQ(textures.size(), 1u);
    EXPECT_EQ(textures[0], "engine/textures/");
    EXPECT_EQ(cRenderRoot::mSingleton->getResourcePaths(eRenderResourceType::Shader)[0],
              "engine/r3d-bgfx/shaders/");
    EXPECT_EQ(cRenderRoot::mSingleton->getResourcePaths(eRenderResourceType::Pipeline)[0],
              "engine/r3d-bgfx/pipelines/");
    EXPECT_EQ(cGuiManager::mSingleton->getPathPrefix(eGuiResourceType::Material), "engine/gui-bgfx/");
    EXPECT_EQ(r3dGetOption(cGameEngine::kMaxSamplesOption), cGameEngine::kMaxSamples);

    // Reset here and not left to TearDown, because the checks below need the state after
    // destruction. TearDown's own reset then finds an empty pointer and does nothing.
    engine.reset();
    EXPECT_EQ(cGameEngine::mSingleton, nullptr);
    EXPECT_EQ(cTaskManager::mSingleton, nullptr);
    EXPECT_EQ(cRenderRoot::mSingleton, nullptr);
    EXPECT_EQ(cGuiManager::mSingleton, nullptr);
    EXPECT_EQ(cAudioEngine::mSingleton, nullptr);
    EXPECT_EQ(cPhysicsMeshManager::mSingleton, nullptr);
    EXPECT_NE(cMemory::mSingleton, nullptr); // the memory tracker outlives the engine
    EXPECT_EQ(cEngineEventQueues::getMain(), nullptr);
    EXPECT_EQ(cWorldEngineServices::getAfterTasksQueue(), nullptr);
    EXPECT_FALSE(cWorldEngineServices::runsTasks());
    // bgfx reports the Null renderer when it is not initialised, so together with the OpenGLES
    // check above this shows the device being shut down with the engine.
    EXPECT_EQ(bgfx::getRendererType(), bgfx::RendererType::Null);
}

/// Writes what ran, and on which thread, into one journal.
struct tJournal : public cWeakPtrBase
{
    // Tasks call this from worker threads while the test thread may be noting or searching, so the
    // vector is only touched here under the lock.
    void note(const char* what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(what);
    }
    // Gives the position of the first matching entry, or -1 if there is none. Since -1 is lower
    // than every real position, an ordering check passes when its left side never ran; the count
    // of five entries in the frame road test is what shows that all of them did.
    int indexOf(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == what)
                return static_cast<int>(i);
        return -1;
    }
    void inFrameTask(int) { note("in-frame task"); }
    // Notes only after the sleep, so an entry in the journal means the task has finished, not
    // merely started.
    void backgroundTask(int)
    {
        // Long enough that a frame road that does not wait for it is seen ending first.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        note("background task");
    }
    void mainQueue(float) { note("main queue"); }
    void afterTasks(float) { note("after-tasks queue"); }
    void afterRender(float) { note("after-render queue"); }

    std::mutex mutex;
    std::vector<std::string> entries;
};

// The journal is passed twice: as the owner the engine can watch for destruction, and as the
// object the delegate calls. A registration serves one frame that runs tasks, so call this again
// for each further frame that should run them.
void registerBoth(cGameEngine& engine, tJournal& journal)
{
    engine.registerTask(eGameEngineTask::WaitInFrame, &journal,
                        sGameEngineTask::tDelegate(&journal, &tJournal::inFrameTask));
    engine.registerTask(eGameEngineTask::Background, &journal,
                        sGameEngineTask::tDelegate(&journal, &tJournal::backgroundTask));
}

// All three are scheduled with zero delay, so they come due in the next updateAndRender. Each runs
// once: a second frame adds no entry to the journal.
void scheduleQueues(cGameEngine& engine, tJournal& journal)
{
    engine.getMainQueue().schedule(&journal, &tJournal::mainQueue, 0.0f, true);
    engine.getAfterTasksQueue().schedule(&journal, &tJournal::afterTasks, 0.0f, true);
    engine.getAfterRenderQueue().schedule(&journal, &tJournal::afterRender, 0.0f, true);
}

TEST_F(EngineTasksThreaded, FrameRoadRunsTheTasksBetweenTheQueues)
{
    start(cGameEngine::kRunTasks);
    // The journal lives in the test body and is destroyed before TearDown resets the engine. A
    // body that starts a background task must therefore join it before it ends, or the worker
    // would write into a dead journal.
    tJournal journal;
    registerBoth(*engine, journal);
    scheduleQueues(*engine, journal);
    engine->updateAndRender(0.016f);

    // The in-frame task is waited for before removed actors are purged.
    EXPECT_LT(journal.indexOf("main queue"), journal.indexOf("in-frame task"));
    EXPECT_LT(journal.indexOf("in-frame task"), journal.indexOf("after-tasks queue"));
    EXPECT_LT(journal.indexOf("after-tasks queue"), journal.indexOf("after-render queue"));
    EXPECT_TRUE(engine->getRegisteredTasks().empty()); // registered anew each frame
    // A non-zero group means background tasks were handed to the workers and not yet joined;
    // joining sets it back to 0.
    EXPECT_NE(engine->getBackgroundGroup(), 0u);
    // The background task still sleeps on its worker while the frame has ended...
    EXPECT_EQ(journal.indexOf("background task"), -1);
    // ...and the next frame's start waits for it.
    engine->beginFrame();
    EXPECT_GE(journal.indexOf("background task"), 0);

    engine->updateAndRender(0.016f); // nothing registered: nothing runs again
    engine->beginFrame();
    // Two tasks and three queue entries make five. The vector is read without the lock here, which
    // works because beginFrame has already joined the only worker task that writes to it.
    EXPECT_EQ(journal.entries.size(), 5u);
}

TEST_F(EngineTasksThreaded, WithoutTheTaskFlagTasksNeverRun)
{
    start(0);
    EXPECT_FALSE(cWorldEngineServices::runsTasks()); // worlds step their physics themselves
    tJournal journal;
    registerBoth(*engine, journal);
    scheduleQueues(*engine, journal);
    engine->updateAndRender(0.016f);
    engine->beginFrame();
    // Longer than the 30 ms the background task sleeps, so a task started by mistake would have
    // had time to write its entry before the checks.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(journal.indexOf("in-frame task"), -1);
    EXPECT_EQ(journal.indexOf("background task"), -1);
    EXPECT_GE(journal.indexOf("after-tasks queue"), 0); // the purge point still comes
    // With the flag set the frame empties this list; without it both registrations stay, which
    // shows that they were never taken up.
    EXPECT_EQ(engine->getRegisteredTasks().size(), 2u);
    EXPECT_EQ(engine->getBackgroundGroup(), 0u);
}

TEST_F(EngineTasksThreaded, TaskOfADeadOwnerIsNotStarted)
{
    start(cGameEngine::kRunTasks);
    tJournal journal;
    {
        // Destroyed at the closing brace, before any frame runs, while the engine still holds its
        // two registrations. Starting either would call a method on a dead object.
        tJournal gone;
        registerBoth(*engine, gone);
    }
    engine->registerTask(eGameEngineTask::WaitInFrame, &journal,
                         sGameEngineTask::tDelegate(&journal, &tJournal::inFrameTask));
    engine->updateAndRender(0.016f);
    engine->beginFrame();
    // Of the three registered tasks only the one with a living owner may reach this journal.
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(journal.entries.size(), 1u);
    EXPECT_EQ(journal.entries[0], "in-frame task");
}

TEST_F(EngineTasksThreaded, JoiningOutsideTheFrameWaitsForTheBackgroundTasks)
{
    start(cGameEngine::kRunTasks);
    tJournal journal;
    registerBoth(*engine, journal);
    engine->updateAndRender(0.016f);
    // Does the waiting that beginFrame does in the frame road, for callers that have no next frame
    // to rely on. The background entry must be there as soon as it returns.
    engine->joinBackgroundTasks();
    EXPECT_GE(journal.indexOf("background task"), 0);
    EXPECT_EQ(engine->getBackgroundGroup(), 0u);
    engine->beginFrame(); // nothing left to wait for
}

struct tShotHandler : public cWeakPtrBase
{
    void onShot(sScreenshotData* shot)
    {
        // The copy is taken before the answer is written, so seen.handled keeps the value the
        // engine passed in and can be checked to start as false.
        seen = *shot;
        shot->handled = answer;
    }
    bool answer = true;
    sScreenshotData seen;
};

TEST_F(Engine, ScreenshotGoesToItsHandlers)
{
    start(cGameEngine::kRunTasks);
    // Two pixels of four bytes in one row: the pitch is 2 * 4 = 8, and with a height of 1 the
    // total size is 8 as well.
    const unsigned char pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // With no handler added nobody can mark the shot as handled, so the result is false.
    EXPECT_FALSE(engine->processScreenShot("none.png", 2, 1, 8, pixels, 8, true));

    tShotHandler handler;
    engine->mScreenshotEvent.addHandler(&handler, &tShotHandler::onShot);
    EXPECT_TRUE(engine->processScreenShot("shot.png", 2, 1, 8, pixels, 8, true));
    EXPECT_STREQ(handler.seen.name, "shot.png");
    EXPECT_EQ(handler.seen.width, 2u);
    EXPECT_EQ(handler.seen.height, 1u);
    EXPECT_EQ(handler.seen.pitch, 8u);
    // Compares pointers, not contents: the handler sees the caller's own buffer, so a handler that
    // needs the pixels later has to copy them.
    EXPECT_EQ(handler.seen.data, pixels);
    EXPECT_EQ(handler.seen.size, 8u);
    EXPECT_TRUE(handler.seen.yflip);
    EXPECT_FALSE(handler.seen.handled);
    // The handler still runs, but its answer becomes the result: being called is not enough to
    // count as handled.
    handler.answer = false;
    EXPECT_FALSE(engine->processScreenShot("shot.png", 2, 1, 8, pixels, 8, false));
}

struct tCounter : public cWeakPtrBase
{
    void onEvent() { ++count; }
    int count = 0;
};

TEST_F(Engine, WindowSizeReachesTheGuiAndTheRenderRoot)
{
    start(cGameEngine::kRunTasks);
    tCounter windowEvents;
    // Added after start, because the rig's start already calls setWindowSize once. The count of 1
    // below is thus for the 48 by 24 call alone.
    engine->mWindowSizeEvent.addHandler(&windowEvents, &tCounter::onEvent);
    engine->setWindowSize(48, 24);
    EXPECT_EQ(engine->getWindowWidth(), 48u);
    EXPECT_EQ(engine->getWindowHeight(), 24u);
    EXPECT_EQ(cGuiManager::mSingleton->getWindowSize(), (sGuiVec2{48.0f, 24.0f}));
    EXPECT_EQ(cRenderRoot::mSingleton->mViewportWidth, 48u);
    EXPECT_EQ(cRenderRoot::mSingleton->mViewportHeight, 24u);
    EXPECT_EQ(windowEvents.count, 1);

    engine->setBgfxResetFlags(BGFX_RESET_VSYNC);
    EXPECT_EQ(engine->getBgfxResetFlags(), BGFX_RESET_VSYNC);
    // The flags are replaced, not added to: passing 0 also drops the vsync bit set just before.
    engine->setBgfxResetFlags(0); // GL ES adds nothing of its own
    EXPECT_EQ(engine->getBgfxResetFlags(), 0u);
}

TEST_F(Engine, ShaderFlagCacheIsReadOnceAtStart)
{
    writeData(cGameEngine::kShaderFlagCacheFile, R"({
        // combinations seen on earlier runs
        "mesh.shader": ["1", "8000000000000001", "fF"],
        "sky.shader": []
    })");
    start(cGameEngine::kRunTasks);
    const std::vector<sShaderFlagCacheShader>& cache = engine->getShaderFlagCache();
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache[0].name, "mesh.shader");
    // The strings are hexadecimal without a prefix, in either letter case: "fF" gives 255. The
    // second value has its top bit set, so it only survives if the full unsigned 64-bit range is
    // parsed.
    EXPECT_EQ(cache[0].combinations, (std::vector<uint64_t>{1, 0x8000000000000001ull, 0xff}));
    EXPECT_EQ(cache[1].name, "sky.shader");
    // A shader with an empty list keeps its entry, and entries keep the order of the file.
    EXPECT_TRUE(cache[1].combinations.empty());

    writeData(cGameEngine::kShaderFlagCacheFile, R"({"other.shader": ["2"]})");
    // The new file names one shader, so a real second read would give a size of 1 and the name
    // "other.shader". Both checks still find the first content.
    engine->loadShaderFlagCacheDatabase();
    EXPECT_EQ(engine->getShaderFlagCache().size(), 2u);
    EXPECT_EQ(engine->getShaderFlagCache()[0].name, "mesh.shader");
}

TEST_F(Engine, BrokenShaderFlagCacheIsReportedAndLeftEmpty)
{
    writeData(cGameEngine::kShaderFlagCacheFile, "{\n  \"mesh.shader\": [\"1\",\n}\n");
    // Capture has to begin before start, since the cache is read and the error logged while the
    // engine is being made.
    testing::internal::CaptureStderr();
    start(cGameEngine::kRunTasks);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Parse error in cache/shaderflags.json at line 3: "), std::string::npos) << log;
    // The "1" read before the error is not kept: a broken file yields nothing rather than its
    // first part.
    EXPECT_TRUE(engine->getShaderFlagCache().empty());
}

TEST_F(Engine, ShaderPreparationCountsCombinationsAcrossShaders)
{
    // Three combinations in list order: two of the first shader, one of the second.
    writeData(cGameEngine::kShaderFlagCacheFile, R"({"a.shader": ["1", "2"], "b.shader": ["4"]})");
    start(cGameEngine::kRunTasks);
    struct sCase
    {
        int start;
        int budget;
        bool more;
    };
    // Start is a position in the flat list a/1, a/2, b/4, and the result tells whether any remain
    // after the budget. From 0 with 2, position 2 is left, so true; from 0 with 3, the end is
    // reached across both shaders, so false; from 3 the start is already past the last one, so
    // false.
    const sCase cases[] = {{0, 2, true}, {0, 3, false}, {1, 1, true}, {2, 1, false}, {3, 5, false}};
    for (const sCase& c : cases)
        EXPECT_EQ(engine->compileShadersForFileDatabase(c.start, c.budget), c.more)
            << c.start << " " << c.budget;
}

TEST_F(Engine, MissingShaderFlagCacheLeavesItEmpty)
{
    start(cGameEngine::kRunTasks);
    EXPECT_TRUE(engine->getShaderFlagCache().empty());
    EXPECT_FALSE(engine->compileShadersForFileDatabase(0, 10)); // nothing to prepare
}

TEST_F(Engine, ProgramCacheEntriesLiveInTheCacheFolder)
{
    BgfxCallback callback;
    char bytes[8] = {};
    // Before the engine there is no file manager to ask.
    cFileManager* outside = cFileManager::mSingleton;
    // Cleared by hand so that the callback runs with no file manager, then put back before start.
    // The callback must answer with 0 and false instead of following the null pointer.
    cFileManager::mSingleton = nullptr;
    EXPECT_EQ(callback.cacheReadSize(0x1a2b), 0u);
    EXPECT_FALSE(callback.cacheRead(0x1a2b, bytes, sizeof(bytes)));
    cFileManager::mSingleton = outside;

    start(cGameEngine::kRunTasks);
    const char program[5] = {'p', 'r', 'o', 'g', '!'};
    callback.cacheWrite(0x1a2b, program, sizeof(program));
    // The entry's file name is "sh_" followed by the id in lowercase hexadecimal.
    EXPECT_TRUE(std::filesystem::exists(folders->root() / "cache" / "sh_1a2b"));
    EXPECT_EQ(callback.cacheReadSize(0x1a2b), 5u);
    // The entry holds 5 bytes and the buffer is said to hold 4, so the read is refused as a whole
    // instead of being cut short.
    EXPECT_FALSE(callback.cacheRead(0x1a2b, bytes, 4)); // too small for the entry
    ASSERT_TRUE(callback.cacheRead(0x1a2b, bytes, sizeof(bytes)));
    EXPECT_EQ(std::memcmp(bytes, program, sizeof(program)), 0);
    // An unknown id gives size 0. It also makes this the last id asked for, which sets up the read
    // below.
    EXPECT_EQ(callback.cacheReadSize(0xdead), 0u);
    // A read of another id than the last one asked for loads that entry.
    EXPECT_TRUE(callback.cacheRead(0x1a2b, bytes, sizeof(bytes)));
}

/// Runs a test body in another working folder and comes back.
class tWorkingFolder
{
public:
    // The old folder is stored in the initialiser list, before the body changes it; the other way
    // round the destructor would return to the new folder. The working folder belongs to the whole
    // process, so relative paths on every thread follow it.
    explicit tWorkingFolder(const std::filesystem::path& folder) : mBefore(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~tWorkingFolder() { std::filesystem::current_path(mBefore); }

private:
    std::filesystem::path mBefore;
};

TEST_F(Engine, ProgramCacheIsOffWithoutACacheFolder)
{
    // Without the Java side the file manager knows no cache folder: an entry's bare name would land
    // in, and be read back from, the working folder.
    cFileManager* outside = cFileManager::mSingleton;
    JavaVM* vm = shell::JniHelper::getJavaVM();
    // Java is taken away only while the file manager is constructed and given back right after;
    // the cache folder stays empty all the same.
    shell::JniHelper::setJavaVM(nullptr);
    {
        cFileManager bare;
        shell::JniHelper::setJavaVM(vm);
        ASSERT_EQ(cFileManager::mSingleton, &bare);
        ASSERT_TRUE(bare.getCacheDir().empty());

        const std::filesystem::path work = folders->root() / "work";
        std::filesystem::create_directories(work);
        tWorkingFolder inWork(work);
        // The relative name puts this file in the work folder under exactly the name that id
        // 0x1a2b maps to. If the callback fell back to bare names, it would find these 5 bytes and
        // not report 0.
        std::ofstream("sh_1a2b", std::ios::binary) << "stale";
        BgfxCallback callback;
        char bytes[8] = {};
        EXPECT_EQ(callback.cacheReadSize(0x1a2b), 0u);
        EXPECT_FALSE(callback.cacheRead(0x1a2b, bytes, sizeof(bytes)));
        const char program[4] = {'p', 'r', 'o', 'g'};
        // Uses another id than the stale file, so that the missing sh_77 proves nothing was
        // written.
        callback.cacheWrite(0x77, program, sizeof(program));
        EXPECT_FALSE(std::filesystem::exists(work / "sh_77"));
    }
    shell::JniHelper::setJavaVM(vm);
    // The local file manager had made itself the singleton and is destroyed by now, so the earlier
    // pointer is put back by hand for whatever runs next.
    cFileManager::mSingleton = outside;
}

} // namespace
