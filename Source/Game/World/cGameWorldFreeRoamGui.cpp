/*
 * Turns world positions and root sizes into the coordinates that free-roam widgets are laid out
 * in. Sizes come from the root widget once it has any, and from a fixed design area before that,
 * so callers get usable numbers even without a GUI. No state is kept between calls.
 */
#include "Game/World/cGameWorldFreeRoamGui.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/render/cRenderNodeCamera.h"

namespace FreeRoamGui
{

namespace
{
constexpr float kDesignWidth = 1500.0f;
constexpr float kDesignHeight = 1000.0f;
} // namespace

Tovk::cWidget* managerRoot()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    return gui ? gui->getRootWidget() : nullptr;
}

sEdges edges(Tovk::cWidget* root)
{
    sEdges e;
    e.right = kDesignWidth;
    e.top = kDesignHeight;
    if (!root)
        return e;
    // Both sides must be positive: a root 800 wide and 0 high yields 1500 x 1000, not a mix of the
    // two.
    const Tovk::sGuiVec2 size = root->getContentSize();
    if (size.x > 0.0f && size.y > 0.0f)
    {
        e.right = size.x;
        e.top = size.y;
    }
    return e;
}

Tovk::sGuiVec2 centre(Tovk::cWidget* root)
{
    const sEdges e = edges(root);
    return {(e.left + e.right) * 0.5f, (e.bottom + e.top) * 0.5f};
}

bool project(Tovk::cRenderNodeCamera* camera, Tovk::cWidget* root, const Tovk::vec3& point,
             Tovk::sGuiVec2& out)
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    if (!camera || !gui || !root)
        return false;
    float sx = 0.0f;
    float sy = 0.0f;
    if (!camera->project(point.x, point.y, point.z, &sx, &sy))
        return false;
    if (sx <= 0.0f || sy <= 0.0f || sx > 1.0f || sy > 1.0f)
        return false;
    // The normalised point is scaled to the window first, so 0.5 in a window 1280 wide becomes
    // 640.
    const Tovk::sGuiVec2 window = gui->getWindowSize();
    out = root->convertToNodeSpace({sx * window.x, sy * window.y});
    return true;
}

Tovk::sGuiVec2 projectOrCentre(Tovk::cRenderNodeCamera* camera, Tovk::cWidget* root, const Tovk::vec3& point)
{
    Tovk::sGuiVec2 screen;
    return project(camera, root, point, screen) ? screen : centre(root);
}

} // namespace FreeRoamGui
