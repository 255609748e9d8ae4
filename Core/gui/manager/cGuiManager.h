#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/geometry/sGuiVec4.h"
#include "Core/gui/manager/cGuiInputStateMachine.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/resources/cGuiResource.h"
#include "Core/gui/resources/eGuiResourceType.h"
#include "Core/object/cEvent.h"
#include "Core/object/cEventQueue.h"
#include "Core/object/cSingleton.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace MoteParticles
{
class CGraphics_R3D;
class IMoteParticleLibrary;
} // namespace MoteParticles

namespace Tovk
{

class cBMFont;
class cFixFont;
class cFont;
class cGuiFocusHandler;
class cGuiMaterial;
class cGuiRenderer;
class cGuiResourceLoader;
class cImage;
class cImageAtlas;
class cParticle2DFile;
class cWidget;
struct sGuiRendererStat;

/// The resource type that the typed look-ups of the GUI manager ask for.
template <class T> struct sGuiResourceKind;
template <> struct sGuiResourceKind<cImage>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::Image;
};
template <> struct sGuiResourceKind<cImageAtlas>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::ImageAtlas;
};
template <> struct sGuiResourceKind<cFont>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::Font;
};
template <> struct sGuiResourceKind<cFixFont>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::FixFont;
};
template <> struct sGuiResourceKind<cBMFont>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::BMFont;
};
template <> struct sGuiResourceKind<cGuiMaterial>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::Material;
};
template <> struct sGuiResourceKind<cParticle2DFile>
{
    static constexpr eGuiResourceType::Enum kType = eGuiResourceType::Particle2DFile;
};

/// What getStat reports.
namespace eGuiStat
{
enum Enum : int
{
    ImageMemory = 0, ///< Megabytes of image pixels.
    DrawCalls = 1,   ///< Draws of the last drawn frame.
};
} // namespace eGuiStat

/// The GUI's singleton: the root of the widget tree, the window it covers, the input path from the
/// shell into the tree, the hovered widget, the queues that step widgets and actions, and the table of
/// GUI resources shared by name. Main thread only.
class cGuiManager : public cSingleton<cGuiManager>
{
public:
    static constexpr int kResourceTypeCount = 8;
    /// A root left inactive for longer than this is activated again, so that no screen blocks input.
    static constexpr float kRootReactivationSeconds = 10.0f;
    static constexpr float kControllerAxisDeadZone = 0.1f;
    static constexpr unsigned kParticleLibraryVersion = 0x1010F;
    static constexpr const char* kWhiteImageName = "__white4x4__";

    struct sGameController
    {
        int id = 0;
        int type = 0;
    };

    cGuiManager();
    ~cGuiManager();
    cGuiManager(const cGuiManager&) = delete;
    cGuiManager& operator=(const cGuiManager&) = delete;

    /// Registers the toolkit's widget classes with the class registry.
    static void registerWidgets();

    void setRootWidget(cWidget* root);
    cWidget* getRootWidget() const { return mRoot.get(); }
    /// Takes ownership and makes the white image through it.
    void setRenderer(cGuiRenderer* renderer);
    cGuiRenderer* getRenderer() const { return mRenderer; }
    sGuiRendererStat* getStatistics() const { return mStatistics; }
    /// Takes ownership.
    void setResourceLoader(cGuiResourceLoader* loader);
    void setFocusHandler(cGuiFocusHandler* handler) { mFocusHandler = handler; }
    cGuiFocusHandler* getFocusHandler() const { return mFocusHandler; }

    /// Stores the window and raises mOnWindowChanged, unless nothing changed.
    void setWindow(const sGuiVec2& size, const sGuiVec4& insets, int dpi);
    sGuiVec2 getWindowSize() const { return mWindowSize; }
    sGuiVec4 getSafeAreaInsets() const { return mSafeAreaInsets; }
    int getDPI() const { return mDPI; }
    cEvent<> mOnWindowChanged;

    void frame() { ++mFrameCounter; }
    int getFrameCounter() const { return mFrameCounter; }
    void update(float dt);
    void draw();
    /// Clears the whole window to transparent black (while the application is in the background).
    void clearScreen();

    /// Turns the shell's event into GUI space and routes it through the tree.
    void pushEvent(sGuiEvent& event);
    void captureMouse(bool capture);
    sGuiVec2 getMousePosition() const { return {mMouseX, mMouseY}; }

    void setHoveredWidget(cWidget* widget);
    cWidget* getHoveredWidget() const { return mHovered.get(); }
    float getHoverPulse() const { return mHoverPulse; }

    float getGameControllerAxisValue(unsigned controller, int axis);
    const std::vector<sGameController>& getControllers() const { return mControllers; }
    int getActiveController() const { return mActiveController; }
    float getSecondsSinceControllerButton() const { return mSinceControllerButton; }
    cGuiInputStateMachine& getInputState() { return mInputState; }

    /// Per-frame state updates of widgets (sliders, the focus cursor).
    cEventQueue& getWidgetStateQueue() { return mWidgetStateQueue; }
    /// Widget actions and cWidget::schedule.
    cEventQueue& getScheduleQueue() { return mScheduleQueue; }

    // Resource table.
    const std::string& getPathPrefix(eGuiResourceType::Enum type) const;
    void setPathPrefix(eGuiResourceType::Enum type, const char* prefix);
    cGuiResource* loadResource(eGuiResourceType::Enum type, const char* name, bool unused);
    cGuiResource* findResource(eGuiResourceType::Enum type, const char* name) const;
    cGuiResource* addResource(eGuiResourceType::Enum type, const char* name);
    bool loadResource(cGuiResource* resource);
    void releaseUnusedResources();
    void releaseUnusedResourcesWithPrefix(const char* prefix);
    void loadUnloadedResources();
    void reloadGraphicsResources();
    void reloadLocalizedResources();
    void reloadResource(const char* name);
    float getStat(eGuiStat::Enum stat) const;
    cImage* getWhiteImage() const;
    std::size_t getResourceCount() const { return mResources.size(); }

    /// The resource as a T: null when the name is held by a resource of another kind (a name first
    /// loaded as a font and then asked for as an image, say), never a wrongly typed pointer.
    template <class T> T* loadResource(const char* name, bool unused)
    {
        return dynamic_cast<T*>(loadResource(sGuiResourceKind<T>::kType, name, unused));
    }
    template <class T> T* findResource(const char* name) const
    {
        return dynamic_cast<T*>(findResource(sGuiResourceKind<T>::kType, name));
    }
    template <class T> T* addResource(const char* name)
    {
        return dynamic_cast<T*>(addResource(sGuiResourceKind<T>::kType, name));
    }

    MoteParticles::IMoteParticleLibrary* getParticleLibrary() const { return mParticleLibrary; }
    /// The device the GUI's particle library draws through; 2D particle widgets set its draw params.
    MoteParticles::CGraphics_R3D* getParticleDevice() const { return mParticleDevice; }

private:
    void adjustEvent(sGuiEvent& event, bool& route);
    void updateRootActivity(float dt);
    void updateInputState(float dt);
    void setHoveredRec(cWidget* widget, bool hovered);
    void createWhiteImage();
    void eraseUnused(bool (*keep)(const cGuiResource&, const std::string&), const std::string& prefix);

    shared_ptr<cWidget> mRoot;
    cGuiRenderer* mRenderer = nullptr;       ///< Owned.
    sGuiRendererStat* mStatistics = nullptr; ///< Owned; the renderer counts into it.
    cGuiResourceLoader* mLoader = nullptr;   ///< Owned.
    cGuiFocusHandler* mFocusHandler = nullptr;
    weak_ptr<cWidget> mHovered;
    float mHoverClock = 0.0f; ///< Seconds since the hover began.
    float mHoverPulse = 1.0f;
    int mFrameCounter = 0;
    bool mUpdatedOnce = false;
    cEventQueue mWidgetStateQueue;
    cEventQueue mScheduleQueue;
    sGuiVec2 mWindowSize{1024.0f, 768.0f};
    sGuiVec4 mSafeAreaInsets; ///< left, right, top, bottom
    int mDPI = 0;
    std::unordered_map<std::string, shared_ptr<cGuiResource>> mResources;
    std::string mPathPrefixes[kResourceTypeCount];
    shared_ptr<cImage> mWhiteImage;
    MoteParticles::CGraphics_R3D* mParticleDevice = nullptr;         ///< Owned.
    MoteParticles::IMoteParticleLibrary* mParticleLibrary = nullptr; ///< Owned.
    std::vector<sGameController> mControllers;
    int mActiveController = -1;
    float mSinceControllerButton = cGuiInputStateMachine::kLongAgo;
    float mRootInactiveSeconds = 0.0f;
    float mMouseX = 0.0f;
    float mMouseY = 0.0f;
    cGuiInputStateMachine mInputState;
};

/// The shell's events enter the GUI here: Escape becomes Back, key 313 and a fourth finger toggle the
/// profiler screen, then the event goes to the manager.
void GuiPushEvent(sGuiEvent& event);

} // namespace Tovk
