#pragma once

#include "Core/engine/BgfxCallback.h"
#include "Core/engine/sGameEngineTask.h"
#include "Core/engine/sScreenshotData.h"
#include "Core/engine/sShaderFlagCacheShader.h"
#include "Core/object/cEvent.h"
#include "Core/object/cEventQueue.h"
#include "Core/object/cSingleton.h"
#include "Core/state/StateManager.h"
#include "Platform/bgfx/bgfx.h"

#include <memory>
#include <vector>

namespace Tovk
{

class cAudioEngine;
class cFileManager;
class cFileWatcher;
class cGuiManager;
class cLogger;
class cPhysicsMeshManager;
class cRenderRoot;
class cTaskManager;
class cTimer;

/// The one engine object. It makes the engine's services in a fixed order, starts the graphics layer
/// on the current GL context, drives the frame road (beginFrame, then updateAndRender), runs the
/// frame's engine tasks on the job system, rebuilds the graphics device after a lost context in four
/// phases, and keeps the window size.
///
/// Main thread only. Background tasks (each world's physics step) run on the workers from the end of
/// one updateAndRender to the next beginFrame, or to joinBackgroundTasks, whichever comes first.
class cGameEngine : public cSingleton<cGameEngine>
{
public:
    /// Flag bits given at construction; the game passes kRunTasks.
    static constexpr int kRunTasks = 1;        ///< Registered engine tasks run on the job system.
    static constexpr int kLowAnisotropy = 2;   ///< Anisotropy ceiling 1 instead of 2 at creation.
    static constexpr float kAnisotropy = 2.0f; ///< Ceiling of anisotropic filtering.
    static constexpr float kLowAnisotropyValue = 1.0f;
    static constexpr unsigned kDefaultWindowWidth = 960;  ///< Pixels, until setWindowSize.
    static constexpr unsigned kDefaultWindowHeight = 640; ///< Pixels.
    /// Renderer options the engine sets once the render root exists.
    static constexpr int kMaxSamplesOption = 9;
    static constexpr float kMaxSamples = 4.0f;
    static constexpr int kShaderCompilationMessagesOption = 17;
    static constexpr float kShaderCompilationMessages = 1.0f; ///< On.
    /// Seconds of resource loading per frame in the last phase of a device reset.
    static constexpr float kResetLoadBudget = 1.0f;
    static constexpr const char* kViewportUniform = "uview_fragcoordToViewport3D";
    static constexpr const char* kShaderFlagCacheFile = "cache/shaderflags.json";

    /// Phases of resetGraphicsDevice, one per frame.
    enum eResetPhase
    {
        kResetRestartDevice = 0,   ///< Renderer objects released, graphics layer restarted.
        kResetRecreateObjects = 1, ///< Renderer objects made again.
        kResetReloadGui = 2,       ///< GUI textures reloaded.
        kResetReloadResources = 3, ///< Resources loaded again, repeated until none is left.
    };

    explicit cGameEngine(int flags);
    ~cGameEngine();
    cGameEngine(const cGameEngine&) = delete;
    cGameEngine& operator=(const cGameEngine&) = delete;

    /// Joins the previous frame's background tasks, then starts the GUI's frame. Called before input
    /// is pumped, only while rendering is enabled.
    void beginFrame();
    /// The frame road: states, GUI, audio, render root, queues, engine tasks, drawing.
    void updateAndRender(float dt);
    /// Waits for the background tasks of the last updateAndRender, when they run; nothing otherwise.
    /// Whatever reads or tears down world state outside the frame road (saving on pause, a device
    /// reset, the teardown) calls it first, because beginFrame is skipped then.
    void joinBackgroundTasks();

    /// Appends a task for the next updateAndRender; the list empties each time tasks run.
    void registerTask(eGameEngineTask::Enum kind, cWeakPtrBase* owner,
                      const sGameEngineTask::tDelegate& delegate);

    /// Runs one phase of the device rebuild and advances phase; true once the device is complete.
    bool resetGraphicsDevice(int& phase);

    void setWindowSize(unsigned width, unsigned height);
    void setBgfxResetFlags(unsigned flags);
    /// False when nobody handles screenshots; otherwise what the handlers answered.
    bool processScreenShot(const char* name, unsigned width, unsigned height, unsigned pitch,
                           const void* data, unsigned size, bool yflip);

    /// Reads the shader flag combinations to prepare, once.
    void loadShaderFlagCacheDatabase();
    void saveShaderFlagCacheDatabase() {}
    void processShaderCompilationMessages(bool) {}
    /// Prepares up to budget shader combinations after the first start ones; true when some are left.
    bool compileShadersForFileDatabase(int start, int budget);

    /// The renderer's and the GUI's search folders.
    static void SetResourcePaths();

    int getFlags() const { return mFlags; }
    bool runsTasks() const { return (mFlags & kRunTasks) != 0; }
    StateManager& getStateManager() { return mStateManager; }
    cEventQueue& getMainQueue() { return mMainQueue; }
    cEventQueue& getAfterTasksQueue() { return mAfterTasksQueue; }
    cEventQueue& getAfterRenderQueue() { return mAfterRenderQueue; }
    float getDeltaTime() const { return mDeltaTime; }
    unsigned getWindowWidth() const { return mWindowWidth; }
    unsigned getWindowHeight() const { return mWindowHeight; }
    unsigned getBgfxResetFlags() const { return mResetFlags; }
    unsigned getBackgroundGroup() const { return mBackgroundGroup; }
    const std::vector<sGameEngineTask>& getRegisteredTasks() const { return mTasks; }
    const std::vector<sShaderFlagCacheShader>& getShaderFlagCache() const { return mShaderFlagCache; }
    bgfx::UniformHandle getViewportUniform() const { return mViewportUniform; }
    cFileWatcher* getFileWatcher() const { return mFileWatcher.get(); }

    cEvent<> mGraphicsReloadEvent;  ///< Nothing raises it; text actors listen.
    cEvent<bool> mDeviceResetEvent; ///< true before the device goes, false once GUI textures are back.
    cEvent<sScreenshotData*> mScreenshotEvent; ///< Handlers set the record's handled flag.
    cEvent<> mWindowSizeEvent;

private:
    void startGraphics(float anisotropy);
    void runEngineTasks(float dt);
    void setViewportUniform();

    int mFlags = 0;
    StateManager mStateManager;
    cEventQueue mMainQueue;
    cEventQueue mAfterTasksQueue;
    cEventQueue mAfterRenderQueue;
    float mDeltaTime = 0.0f;       ///< s, of the last frame.
    unsigned mBackgroundGroup = 0; ///< Task group started by the last updateAndRender; 0 none.
    std::vector<sGameEngineTask> mTasks;
    std::vector<sGameEngineTask> mRunningTasks; ///< The frame's copy, kept to avoid allocating.
    unsigned mWindowWidth = kDefaultWindowWidth;
    unsigned mWindowHeight = kDefaultWindowHeight;
    unsigned mResetFlags = 0;
    std::vector<sShaderFlagCacheShader> mShaderFlagCache;
    std::vector<sShaderFlagCacheShader> mShaderFlagCacheUnused; ///< Never filled.
    bgfx::UniformHandle mViewportUniform{bgfx::kInvalidHandle};

    // The services, in the order they are made; torn down in the order the destructor names.
    std::unique_ptr<cTaskManager> mTaskManager;
    std::unique_ptr<cLogger> mLogger;
    std::unique_ptr<cTimer> mTimer;
    std::unique_ptr<cFileManager> mFileManager;
    std::unique_ptr<BgfxCallback> mBgfxCallback; ///< The graphics layer calls it until shutdown.
    std::unique_ptr<cRenderRoot> mRenderRoot;
    std::unique_ptr<cPhysicsMeshManager> mPhysicsMeshManager;
    std::unique_ptr<cGuiManager> mGuiManager;
    std::unique_ptr<cAudioEngine> mAudioEngine;
    std::unique_ptr<cFileWatcher> mFileWatcher;
};

} // namespace Tovk
