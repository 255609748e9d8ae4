#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/math/vec3.h"

namespace Tovk
{
class cRenderNodeCamera;
class cWidget;
} // namespace Tovk

/// What the free-roam world's screens share: the edges of a root's visible area and the screen point
/// of a world position in a root's coordinates.
namespace FreeRoamGui
{

struct sEdges
{
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

/// The GUI manager's root; null without a GUI.
Tovk::cWidget* managerRoot();
/// The root's visible area in its own coordinates; the 1500 x 1000 design area without a root or
/// before the root has a size.
sEdges edges(Tovk::cWidget* root);
Tovk::sGuiVec2 centre(Tovk::cWidget* root);
/// The point as the camera shows it, in the root's coordinates; false when it is behind the camera or
/// off the screen (either normalised coordinate at 0 or less, or above 1).
bool project(Tovk::cRenderNodeCamera* camera, Tovk::cWidget* root, const Tovk::vec3& point,
             Tovk::sGuiVec2& out);
/// project, or the root's centre when that fails.
Tovk::sGuiVec2 projectOrCentre(Tovk::cRenderNodeCamera* camera, Tovk::cWidget* root, const Tovk::vec3& point);

} // namespace FreeRoamGui
