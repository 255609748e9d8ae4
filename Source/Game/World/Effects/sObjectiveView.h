#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{
class cGameWorld;
class cRenderNodeCamera;
class cRenderWorld;
class cWidget;
} // namespace Tovk

/// What the objective arrow and the overlay labels read of the free-roam world in a frame.
struct sObjectiveView
{
    Tovk::cRenderWorld* renderWorld = nullptr;
    Tovk::cRenderNodeCamera* camera = nullptr;
    Tovk::cWidget* hudDock = nullptr; ///< The world's HUD dock, which holds the overlay icons.
    int cameraMode = 0;               ///< eGameCameraMode.
    Tovk::vec3 vehiclePosition;       ///< The chassis of player vehicle 0.
    Tovk::vec3 playerPosition;        ///< The walking player when there is one, else the vehicle.
    bool challengeRunning = false;
    bool distancesInYards = false;
};

/// Fills the view from a free-roam world with its player vehicle 0; false for any other world, or
/// before that vehicle has a chassis. An overlay's icon may be made in any gameplay world, free-roam
/// or not, since its create needs only the HUD dock; it is moved only in a free-roam one.
bool objectiveView(Tovk::cGameWorld* world, sObjectiveView& view);
