/*
 * Owns the engine's services and drives one frame through them. The constructor brings them up in
 * order of need, graphics before the render root and the GUI, and the destructor takes them down
 * with the device near the end. A frame is beginFrame, which joins the background tasks of the
 * frame before, followed by updateAndRender, which updates, runs the registered tasks, draws and
 * starts the next background tasks. Whatever changes or deletes data those tasks use must call
 * joinBackgroundTasks first. resetGraphicsDevice restarts the device in steps, one per call.
 */
#include "Core/engine/cGameEngine.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cMemory.h"
#include "Core/engine/cTaskManager.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cFileManager.h"
#include "Core/files/cFileWatcher.h"
#include "Core/files/json_doc.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/cGuiResourceLoader_cFile.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/object/cEngineEventQueues.h"
#include "Core/object/cObject.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/cWorldEngineServices.h"
#include "r3d-bgfx/r3d.h"

#include <EGL/egl.h>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Engine";
/// Reset flag the graphics layer wants on Metal; never the case on GL ES, kept for the rule's sake.
constexpr unsigned kMetalResetFlags = BGFX_RESET_FLIP_AFTER_RENDER;
} // namespace

cGameEngine::cGameEngine(int flags) : mFlags(flags)
{
    // Both calls hand out pointers to members of this engine, ahead of the services built below.
    // The destructor withdraws them again.
    cEngineEventQueues::set(&mMainQueue, &mAfterRenderQueue);
    cWorldEngineServices::set(&mAfterTasksQueue, mFlags,
                              cWorldEngineServices::tRegisterTask(this, &cGameEngine::registerTask));
    cObject::registerClass();

    mTaskManager = std::make_unique<cTaskManager>(-1);
    // The memory tracker outlives the engine: one per process, made by the first engine.
    if (!cMemory::mSingleton)
        new cMemory();
    mLogger = std::make_unique<cLogger>();
    mTimer = std::make_unique<cTimer>();
    mFileManager = std::make_unique<cFileManager>();

    bgfx::PlatformData platform;
    // The graphics layer draws into the EGL context that is current on the calling thread, so the
    // host must make one current before it creates the engine.
    platform.context = eglGetCurrentContext();
    bgfx::setPlatformData(platform);
    startGraphics((mFlags & kLowAnisotropy) ? kLowAnisotropyValue : kAnisotropy);
    mResetFlags = bgfx::getRendererType() == bgfx::RendererType::Metal ? kMetalResetFlags : 0;

    // Comes after startGraphics, as do the GUI renderer and the 3D options, because they work on
    // the running device.
    mRenderRoot = std::make_unique<cRenderRoot>(nullptr);
    r3dSetOption(kMaxSamplesOption, kMaxSamples);
    r3dSetOption(kShaderCompilationMessagesOption, kShaderCompilationMessages);

    mPhysicsMeshManager = std::make_unique<cPhysicsMeshManager>();
    cGameWorld::registerClasses();

    mGuiManager = std::make_unique<cGuiManager>();
    // Finds the render root and the GUI manager through their singletons and skips one that is
    // null, so a call before both exist would leave paths unset without an error.
    SetResourcePaths();
    mGuiManager->setRenderer(new cGuiRendererBgfx(mGuiManager->getStatistics()));
    mGuiManager->setResourceLoader(new cGuiResourceLoader_cFile());

    mAudioEngine = std::make_unique<cAudioEngine>();

    mFileWatcher = std::make_unique<cFileWatcher>("./");
    // The watcher keeps delegates bound to the GUI manager and the render root, which is why the
    // destructor drops the watcher before either of them.
    mFileWatcher->addChangedFileDelegate(
        cFileWatcher::ChangedFileDelegate(mGuiManager.get(), &cGuiManager::reloadResource));
    mFileWatcher->addChangedFileDelegate(
        cFileWatcher::ChangedFileDelegate(mRenderRoot.get(), &cRenderRoot::reloadResource));

    mStateManager.init();
    loadShaderFlagCacheDatabase();
}

cGameEngine::~cGameEngine()
{
    // The states delete their worlds, so a physics step still running on a worker is joined first.
    joinBackgroundTasks();
    // States go while the services they may still use are alive.
    mStateManager.term();
    mFileWatcher.reset();
    mAudioEngine.reset();
    mGuiManager.reset();
    mRenderRoot.reset();
    // The renderer's device objects go while the device still runs, so that an engine made later in
    // the same process starts a clean 3D layer on its own device.
    r3dRelease();
    mPhysicsMeshManager.reset();
    mFileManager.reset();
    mTimer.reset();
    mLogger.reset();
    mTaskManager.reset();
    // Follows the release of the GUI, the render root and the 3D layer, whose device objects need
    // a running device. The callback goes after it, since the layer may call it until shutdown
    // returns.
    bgfx::shutdown();
    mBgfxCallback.reset();
    mShaderFlagCache.clear();
    mShaderFlagCacheUnused.clear();
    mTasks.clear();
    mRunningTasks.clear();
    // The queues and the task delegate published by the constructor belong to this object and must
    // not be reached once it is gone.
    cWorldEngineServices::clear();
    cEngineEventQueues::set(nullptr, nullptr);
}

// Used by the constructor and by a device restart. RendererType::Count lets bgfx choose the
// renderer. A failed start is logged and the function carries on.
void cGameEngine::startGraphics(float anisotropy)
{
    // The old callback stays alive until the layer that calls it has stopped.
    std::unique_ptr<BgfxCallback> callback = std::make_unique<BgfxCallback>();
    bgfx::Options options;
    options.maxAnisotropy = anisotropy;
    if (!bgfx::init(&options, bgfx::RendererType::Count, 0, 0, callback.get(), nullptr))
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "The graphics layer did not start");
    // Destroys the callback of the previous device, which a restart has already shut down.
    mBgfxCallback = std::move(callback);
    // Uniform handles end with their device, so each start creates this one again.
    mViewportUniform = bgfx::createUniform(kViewportUniform, bgfx::UniformType::Vec4);
}

// Group 0 means nothing is running, so repeated calls are harmless: the first waits and sets 0,
// the next returns at once.
void cGameEngine::joinBackgroundTasks()
{
    if (!runsTasks() || !mBackgroundGroup)
        return;
    if (mTaskManager)
        mTaskManager->wait(mBackgroundGroup);
    mBackgroundGroup = 0;
}

void cGameEngine::beginFrame()
{
    // Background tasks overlap the drawing of their own frame but not the update of the next one,
    // so the wait comes before anything else in the frame.
    joinBackgroundTasks();
    if (mGuiManager)
        mGuiManager->frame();
}

// A registration lasts for one run: runEngineTasks empties the list, so an owner that wants a task
// each frame registers it each frame. The owner is looked up again just before the task is added,
// and a task whose owner is gone by then is dropped.
void cGameEngine::registerTask(eGameEngineTask::Enum kind, cWeakPtrBase* owner,
                               const sGameEngineTask::tDelegate& delegate)
{
    sGameEngineTask task;
    task.kind = kind;
    task.owner = owner;
    task.delegate = delegate;
    mTasks.push_back(task);
}

void cGameEngine::updateAndRender(float dt)
{
    mDeltaTime = dt;
    mFileWatcher->update();
    mStateManager.update(dt);
    if (mGuiManager)
        mGuiManager->update(dt);
    if (mAudioEngine)
        mAudioEngine->update();
    if (mRenderRoot)
        mRenderRoot->update();
    // Runs after the updates above and before the tasks, so its handlers can still change what the
    // tasks of this frame will read.
    mMainQueue.process(dt);
    cTaskManager::runMainThreadTasks();
    // Both branches process mAfterTasksQueue once per frame; with tasks, that happens inside
    // runEngineTasks between the two groups.
    if (runsTasks())
        runEngineTasks(dt);
    else
        mAfterTasksQueue.process(dt);
    setViewportUniform();
    if (mGuiManager)
        mGuiManager->draw();
    mAfterRenderQueue.process(dt);
}

// Runs two groups in turn: WaitInFrame tasks are finished before this returns, while Background
// tasks are only started and go on during the drawing.
void cGameEngine::runEngineTasks(float dt)
{
    mRunningTasks.clear();
    // Swapping leaves mTasks empty, so a task registered by a running task's follow-up or a queue
    // handler waits for the next frame and does not disturb the loops here.
    mRunningTasks.swap(mTasks);

    const unsigned inFrame = mTaskManager->beginAdd(cTaskManager::TaskDelegate(), 1, 0, 0);
    for (const sGameEngineTask& task : mRunningTasks)
        if (task.kind == eGameEngineTask::WaitInFrame && task.owner.get())
            mTaskManager->add(task.delegate, 1, inFrame);
    // The group is closed before the wait, once its last task has been added.
    mTaskManager->finishAdd(inFrame);
    mTaskManager->wait(inFrame);

    // Handlers run with the in-frame tasks done and the background tasks not yet started, so they
    // can read results and change shared data without a race against either group.
    mAfterTasksQueue.process(dt);

    // Joined by the next beginFrame: these run while this frame draws.
    mBackgroundGroup = mTaskManager->beginAdd(cTaskManager::TaskDelegate(), 1, 0, 0);
    // Owners are tested again here, because a handler of the queue above may have deleted one
    // since the first loop.
    for (const sGameEngineTask& task : mRunningTasks)
        if (task.kind == eGameEngineTask::Background && task.owner.get())
            mTaskManager->add(task.delegate, 1, mBackgroundGroup);
    mTaskManager->finishAdd(mBackgroundGroup);
}

// Gives shaders the inverse window size in x and y, and in w the share of the GUI window's height
// that exceeds mWindowHeight. A GUI window of 1000 by 500 with mWindowHeight 400 gives 0.001,
// 0.002, 0 and 0.2; equal heights give w 0. An empty window is skipped, as it would divide by
// zero.
void cGameEngine::setViewportUniform()
{
    if (!mGuiManager)
        return;
    const sGuiVec2 window = mGuiManager->getWindowSize();
    if (window.x <= 0.0f || window.y <= 0.0f)
        return;
    const float value[4] = {1.0f / window.x, 1.0f / window.y, 0.0f,
                            (window.y - static_cast<float>(mWindowHeight)) / window.y};
    bgfx::setUniform(mViewportUniform, value);
}

// The caller keeps `phase`, starts it at kResetRestartDevice and calls again until the result is
// true. Each call does one step and sets the next.
bool cGameEngine::resetGraphicsDevice(int& phase)
{
    switch (phase)
    {
    case kResetRestartDevice:
        // The physics step of the last drawn frame may still run; nothing may change under it.
        joinBackgroundTasks();
        // Listeners and the 3D layer hear of the reset while the old device still exists, so they
        // can let go of their objects. They are told false in later steps, once the new device
        // runs.
        mDeviceResetEvent.raiseNow(true);
        r3dHandleBgfxReset(true);
        bgfx::shutdown();
        startGraphics(kAnisotropy);
        // startGraphics passes no size or flags, so the stored ones are applied to the new device
        // here.
        bgfx::reset(mWindowWidth, mWindowHeight, mResetFlags);
        phase = kResetRecreateObjects;
        return false;
    case kResetRecreateObjects:
        r3dHandleBgfxReset(false);
        phase = kResetReloadGui;
        return false;
    case kResetReloadGui:
        if (mGuiManager)
            mGuiManager->reloadGraphicsResources();
        mDeviceResetEvent.raiseNow(false);
        phase = kResetReloadResources;
        return false;
    case kResetReloadResources:
        // The phase stays as it is, so further calls go on loading within the budget until
        // loadResources reports true. Without a render root there is nothing to load.
        return mRenderRoot ? mRenderRoot->loadResources(kResetLoadBudget) : true;
    default:
        return true;
    }
}

// The size is stored for later resets, which pass it to bgfx again. The GUI keeps its insets and
// DPI, and the event comes last so that listeners find the new size in place everywhere.
void cGameEngine::setWindowSize(unsigned width, unsigned height)
{
    mWindowWidth = width;
    mWindowHeight = height;
    bgfx::reset(width, height, mResetFlags);
    if (mGuiManager)
        mGuiManager->setWindow(sGuiVec2{static_cast<float>(width), static_cast<float>(height)},
                               mGuiManager->getSafeAreaInsets(), mGuiManager->getDPI());
    if (mRenderRoot)
        mRenderRoot->setViewportSize(width, height);
    mWindowSizeEvent.raiseNow();
}

// Replaces the whole set of flags, so the one Metal needs is added back each time.
void cGameEngine::setBgfxResetFlags(unsigned flags)
{
    mResetFlags = flags;
    if (bgfx::getRendererType() == bgfx::RendererType::Metal)
        mResetFlags |= kMetalResetFlags;
    bgfx::reset(mWindowWidth, mWindowHeight, mResetFlags);
}

// Hands a picture to the screenshot handlers and reports whether one of them took it; without
// handlers it returns false and creates nothing. The pixels are not copied, so a handler that
// needs them after the call must copy them itself.
bool cGameEngine::processScreenShot(const char* name, unsigned width, unsigned height, unsigned pitch,
                                    const void* data, unsigned size, bool yflip)
{
    if (mScreenshotEvent.empty())
        return false;
    sScreenshotData* shot = new sScreenshotData();
    // The engine's own reference keeps the object alive through the handlers, so `handled` can be
    // read before the release below.
    shot->addRef();
    shot->name = name;
    shot->width = width;
    shot->height = height;
    shot->pitch = pitch;
    shot->data = data;
    shot->size = size;
    shot->yflip = yflip;
    mScreenshotEvent.raiseNow(shot);
    const bool handled = shot->handled;
    shot->release();
    return handled;
}

// Shader folders depend on the renderer, with separate ones for Metal; textures, materials and
// pipelines share one folder each.
void cGameEngine::SetResourcePaths()
{
    cRenderRoot* root = cRenderRoot::mSingleton;
    const bool metal = bgfx::getRendererType() == bgfx::RendererType::Metal;
    if (root)
    {
        root->addResourcePath(eRenderResourceType::Texture, "engine/textures/");
        root->addResourcePath(eRenderResourceType::Code,
                              metal ? "engine/r3d-bgfx/shaders-metalsl/" : "engine/r3d-bgfx/shaders/");
        root->addResourcePath(eRenderResourceType::Shader,
                              metal ? "engine/r3d-bgfx/shaders/metalsl/" : "engine/r3d-bgfx/shaders/");
        root->addResourcePath(eRenderResourceType::Material, "engine/r3d-bgfx/materials/");
        root->addResourcePath(eRenderResourceType::Pipeline, "engine/r3d-bgfx/pipelines/");
    }
    if (cGuiManager* gui = cGuiManager::mSingleton)
        gui->setPathPrefix(eGuiResourceType::Material,
                           metal ? "engine/gui-bgfx-metalsl/" : "engine/gui-bgfx/");
}

} // namespace Tovk
