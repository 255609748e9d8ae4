/*
 * Runs the GUI for each frame and feeds it input. Events enter through GuiPushEvent, are converted
 * by adjustEvent to the GUI's y-up space while they refresh the input clocks, and then go down the
 * widget tree from the root. The update step runs the widget queues, the input mode and the hover
 * pulse, and ends by deleting unreferenced widgets; draw walks the same tree between the
 * renderer's begin and end. The manager owns its renderer, resource loader, statistics and
 * particle objects, so replacing or destroying them follows a fixed order.
 */
#include "Core/gui/manager/cGuiManager.h"

#include "Core/engine/Profiler.h"
#include "Core/engine/cTimer.h"
#include "Core/gui/manager/cGuiResourceLoader.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cCheckbox.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cParticle2D.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/cSysLabel.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/EGLView.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Tovk
{

namespace
{
/// The shell's axis ids that count as controller use, in the order they are read.
constexpr int kWatchedAxes[] = {5, 4, 0, 1, 2, 3};
// Base and amplitude keep the pulse between 0.76 and 1.0; at 8 radians per second one cycle takes
// about 0.79 seconds.
constexpr float kHoverPulseBase = 0.88f;
constexpr float kHoverPulseAmplitude = 0.12f;
constexpr float kHoverPulseSpeed = 8.0f; ///< Radians per second.
} // namespace

cGuiManager::cGuiManager() : mStatistics(new sGuiRendererStat())
{
    // The GUI keeps a particle library and device of its own, apart from the 3D layer's, so that the
    // 2D particle widgets set the device's view and transform without touching the scene's effects.
    mParticleDevice = new MoteParticles::CGraphics_R3D();
    mParticleLibrary = CreateParticleLibrary(kParticleLibraryVersion, 0);
    if (mParticleLibrary)
        mParticleLibrary->Init(mParticleDevice, nullptr);
    registerWidgets();
}

// The order follows the dependencies. The global font and material, the hovered widget and the
// root are let go before the sweep of unreferenced widgets. The particle library goes before the
// device it was initialised with, and the white image before the renderer that created it.
cGuiManager::~cGuiManager()
{
    cWidget::setGlobalFont(static_cast<cFont*>(nullptr));
    cWidget::setGlobalMaterial(static_cast<cGuiMaterial*>(nullptr));
    if (mParticleLibrary)
    {
        mParticleLibrary->Done();
        DestroyParticleLibrary(mParticleLibrary);
        mParticleLibrary = nullptr;
    }
    delete mParticleDevice;
    mParticleDevice = nullptr;
    mHovered = nullptr;
    mRoot = nullptr;
    // The widgets go while the queues they unschedule from still exist.
    cWidget::deleteUnreferencedWidgets();
    mWhiteImage = nullptr;
    delete mRenderer;
    mRenderer = nullptr;
    delete mStatistics;
    mStatistics = nullptr;
    delete mLoader;
    mLoader = nullptr;
    mResources.clear();
}

void cGuiManager::registerWidgets()
{
    cWidget::registerClass();
    cAnimSprite::registerClass();
    cButton::registerClass();
    cCheckbox::registerClass();
    cDockLayout::registerClass();
    cLabel::registerClass();
    cMultiLabel::registerClass();
    cParticle2D::registerClass();
    cSlider::registerClass();
    cSprite::registerClass();
    cSprite9Patch::registerClass();
    cScrollArea::registerClass();
    cSysLabel::registerClass();
    cViewport3D::registerClass();
}

void cGuiManager::setRootWidget(cWidget* root)
{
    mRoot = root;
}

// Takes ownership of the renderer. The white image is dropped first because the old renderer made
// it. Passing the current renderer again keeps it and only rebuilds the image; passing null leaves
// the GUI without either.
void cGuiManager::setRenderer(cGuiRenderer* renderer)
{
    mWhiteImage = nullptr;
    if (renderer != mRenderer)
        delete mRenderer;
    mRenderer = renderer;
    createWhiteImage();
}

void cGuiManager::createWhiteImage()
{
    if (!mRenderer)
        return;
    constexpr unsigned kSide = 4;
    constexpr unsigned kBytes = kSide * kSide * 4;
    mWhiteImage = mRenderer->createImage(kWhiteImageName);
    if (!mWhiteImage)
        return;
    mWhiteImage->setBuffered(true);
    unsigned char pixels[kBytes];
    // All 64 bytes at 255 make 4 by 4 opaque white pixels.
    std::fill(std::begin(pixels), std::end(pixels), 255);
    mWhiteImage->load(pixels, kBytes, kSide, kSide, eImageFormat::RGBA8);
}

cImage* cGuiManager::getWhiteImage() const
{
    return mWhiteImage.get();
}

// Takes ownership; setting the loader already in place does not delete it.
void cGuiManager::setResourceLoader(cGuiResourceLoader* loader)
{
    if (loader != mLoader)
        delete mLoader;
    mLoader = loader;
}

void cGuiManager::setWindow(const sGuiVec2& size, const sGuiVec4& insets, int dpi)
{
    const bool sameInsets = insets.x == mSafeAreaInsets.x && insets.y == mSafeAreaInsets.y &&
                            insets.z == mSafeAreaInsets.z && insets.w == mSafeAreaInsets.w;
    if (size == mWindowSize && sameInsets && dpi == mDPI)
        return;
    mWindowSize = size;
    mSafeAreaInsets = insets;
    mDPI = dpi;
    // Raised only on a real change and after all three values are stored, so a handler that reads
    // them gets the new ones.
    mOnWindowChanged.raiseNow();
}

// Rewrites Escape as Back in the caller's own event, so widgets only have to handle Back. The
// profiler check comes before the manager is looked up and works without one.
void GuiPushEvent(sGuiEvent& event)
{
    if ((event.type == eGuiEventType::KeyDown || event.type == eGuiEventType::KeyUp) &&
        event.getInt(0) == eGuiKey::Escape)
        event.setInt(0, eGuiKey::Back);
    if ((event.type == eGuiEventType::KeyDown && event.getInt(0) == eGuiKey::ProfilerToggle) ||
        (event.type == eGuiEventType::TouchBegin && event.getInt(0) == sGuiEvent::kTouchIdFourthFinger))
        ProfileScreenToggle();
    if (cGuiManager::mSingleton)
        cGuiManager::mSingleton->pushEvent(event);
}

void cGuiManager::pushEvent(sGuiEvent& event)
{
    // Without a root the event is dropped before adjustEvent, so the pointer position, input
    // clocks and controller list stay as they were.
    if (!mRoot)
        return;
    bool route = true;
    adjustEvent(event, route);
    if (route)
        mRoot->handleEventHier(event);
}

// Changes the event in place, so each event may pass through only once: a second flip would undo
// the first. In a window 720 high, y 20 from the top becomes 700 from the bottom. The slot holding
// y differs by type: 2 for mouse buttons and touches, 1 for mouse moves.
void cGuiManager::adjustEvent(sGuiEvent& event, bool& route)
{
    const int windowHeight = static_cast<int>(mWindowSize.y);
    switch (event.type)
    {
    case eGuiEventType::KeyDown:
    case eGuiEventType::KeyUp:
        mInputState.keysUsed();
        break;
    case eGuiEventType::MouseButtonDown:
    case eGuiEventType::MouseButtonUp:
        event.setInt(2, windowHeight - event.getInt(2));
        break;
    case eGuiEventType::MouseMoved:
        event.setInt(1, windowHeight - event.getInt(1));
        mMouseX = static_cast<float>(event.getInt(0));
        mMouseY = static_cast<float>(event.getInt(1));
        break;
    case eGuiEventType::CapturedMouseDown:
        // A click while the pointer is captured only gives the pointer back.
        captureMouse(false);
        route = false;
        break;
    case eGuiEventType::ControllerButtonDown:
    case eGuiEventType::ControllerButtonUp:
        mActiveController = event.getInt(0);
        mInputState.controllerUsed();
        mSinceControllerButton = 0.0f;
        break;
    case eGuiEventType::ControllerConnected:
    {
        const int id = event.getInt(0);
        const bool known = std::any_of(mControllers.begin(), mControllers.end(),
                                       [id](const sGameController& c) { return c.id == id; });
        // A repeated connect event for a known id adds no second entry and does not count as
        // controller use.
        if (!known)
        {
            mControllers.push_back({id, event.getInt(1)});
            mInputState.controllerUsed();
        }
        break;
    }
    case eGuiEventType::ControllerDisconnected:
    {
        const int id = event.getInt(0);
        const auto found = std::find_if(mControllers.begin(), mControllers.end(),
                                        [id](const sGameController& c) { return c.id == id; });
        if (found != mControllers.end())
            mControllers.erase(found);
        break;
    }
    case eGuiEventType::TouchBegin:
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
    case eGuiEventType::TouchMove:
        event.setFloat(2, mWindowSize.y - event.getFloat(2));
        // Touch events from other sources are still flipped and routed, but do not move the input
        // mode to touch.
        if (event.getInt(3) == sGuiEvent::kFingerSource)
            mInputState.touchUsed();
        break;
    default:
        break;
    }
}

void cGuiManager::captureMouse(bool capture)
{
    if (shell::EGLView* view = shell::EGLView::sharedOpenGLView())
        view->captureMouse(capture);
}

// Without a dispatcher each axis reads 0, as if at rest.
float cGuiManager::getGameControllerAxisValue(unsigned controller, int axis)
{
    const shell::ControllerDispatcher* dispatcher = shell::ControllerDispatcher::sharedControllerDispatcher();
    return dispatcher ? dispatcher->getAxisValue(static_cast<int>(controller), axis) : 0.0f;
}

void cGuiManager::update(float dt)
{
    // The first update skips the widget state queue, which therefore starts with the second one.
    if (mUpdatedOnce)
        mWidgetStateQueue.process(dt);
    mUpdatedOnce = true;
    mSinceControllerButton += dt;
    updateRootActivity(dt);
    updateInputState(dt);
    mHoverClock += dt;
    mHoverPulse = kHoverPulseBase + kHoverPulseAmplitude * std::sin(kHoverPulseSpeed * mHoverClock);
    mScheduleQueue.process(dt);
    // Comes last so that widgets released by this frame's queues are collected in the same update.
    cWidget::deleteUnreferencedWidgets();
}

void cGuiManager::updateRootActivity(float dt)
{
    if (!mRoot)
        return;
    if (mRoot->getActive())
    {
        mRootInactiveSeconds = 0.0f;
        return;
    }
    // Counts only unbroken inactivity, as an active root resets it to 0. Past the limit the root
    // is switched on again, so the GUI cannot stay inactive for good.
    mRootInactiveSeconds += dt;
    if (mRootInactiveSeconds > kRootReactivationSeconds)
        mRoot->setActive(true);
}

void cGuiManager::updateInputState(float dt)
{
    // Axes are read only once a button event has named the active controller. A push past the dead
    // zone in either direction counts as use, and it has to be noted before the state machine's
    // update below, which looks for a clock at exactly 0.
    if (!mControllers.empty() && mActiveController >= 0)
        for (int axis : kWatchedAxes)
            if (std::fabs(getGameControllerAxisValue(static_cast<unsigned>(mActiveController), axis)) >
                kControllerAxisDeadZone)
                mInputState.controllerUsed();
    mInputState.update(dt);
}

void cGuiManager::draw()
{
    if (!mRenderer || (mRenderer->getFlags() & eGuiRendererFlags::SkipGuiDraw))
        return;
    // Reset before the tree is drawn, so the count covers one frame.
    mStatistics->drawCalls = 0;
    const sGuiRectanglei viewport{0, 0, static_cast<int>(mWindowSize.x), static_cast<int>(mWindowSize.y)};
    mRenderer->begin(viewport, mWindowSize);
    if (mRoot)
        mRoot->drawHier(mRenderer);
    mRenderer->end();
}

// Uses a begin and end pair of its own, so it belongs outside draw. Unlike draw, it does not look
// at the SkipGuiDraw flag.
void cGuiManager::clearScreen()
{
    if (!mRenderer)
        return;
    const sGuiRectanglei viewport{0, 0, static_cast<int>(mWindowSize.x), static_cast<int>(mWindowSize.y)};
    mRenderer->begin(viewport, mWindowSize);
    mRenderer->clearScreen(0.0f, 0.0f, 0.0f, 0.0f);
    mRenderer->end();
}

void cGuiManager::setHoveredWidget(cWidget* widget)
{
    cWidget* current = mHovered.get();
    // Hovering the same widget again must not restart its pulse. Null is let through, which clears
    // the old hover.
    if (widget && widget == current)
        return;
    if (current)
        current->setHoveredRec(false);
    if (widget)
        widget->setHoveredRec(true);
    mHovered = widget;
    // Shows full strength until the next update, which computes 0.88 at phase 0 if its step equals
    // the timer's.
    mHoverPulse = 1.0f;
    // The next update adds this frame's step, so the pulse starts at phase 0.
    mHoverClock = cTimer::mSingleton ? -cTimer::mSingleton->getDeltaTime() : 0.0f;
}

} // namespace Tovk
