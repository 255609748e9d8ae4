#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cObject.h"

namespace Tovk
{
class cGameWorld;
class cLabel;
class cSprite;
} // namespace Tovk

struct sObjectiveView;

/// A screen indicator for a point of the world: an icon where the point shows on the screen, its
/// distance under it and an optional name over it. The widgets belong to the GUI tree; the component
/// only points at them. Hidden while a challenge runs. Main thread only.
class cComponent3dOverlay : public Tovk::cObject
{
    TOVK_OBJECT(cComponent3dOverlay, Tovk::cObject)
public:
    static void registerClass();

    static constexpr int kTagIcon = 1;       ///< In the HUD dock.
    static constexpr int kTagName = 2;       ///< In the icon.
    static constexpr float kEdgeMin = 0.05f; ///< Screen share kept at the sides with edge tracking.
    static constexpr float kEdgeMax = 0.95f;
    static constexpr float kFarChaseMaxY = 0.9f; ///< Highest screen share in the far chase camera.
    static constexpr float kMetresPerYard = 0.914f;

    /// Makes the icon and the distance label; nothing when an icon exists already.
    void create(Tovk::cGameWorld* world, const char* iconImage);
    /// Puts a name over the icon, pulsing between light green and white when `blink` is set.
    void addName(const char* name, bool blink);
    /// Places the icon for the point and refreshes the distance.
    void update(const Tovk::vec3& position, Tovk::cGameWorld* world);
    /// Takes the widgets out of the GUI tree.
    void destroy();

    // The same steps on a view already read from the world.
    void create(const sObjectiveView& view, const char* iconImage);
    void update(const Tovk::vec3& position, const sObjectiveView& view);

    Tovk::cSprite* getIcon() const { return mIcon; }
    Tovk::cLabel* getDistanceLabel() const { return mDistanceLabel; }
    Tovk::cLabel* getNameLabel() const { return mNameLabel; }

    bool mEdgeTracking = false; ///< Keeps the icon at the side of the screen while the point is off it.

private:
    Tovk::cSprite* mIcon = nullptr;
    Tovk::cLabel* mDistanceLabel = nullptr; ///< In the icon, under it.
    Tovk::cLabel* mNameLabel = nullptr;     ///< In the icon, over it.
};
