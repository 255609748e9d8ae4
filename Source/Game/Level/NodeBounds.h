#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{
class cRenderNode;
} // namespace Tovk

/// Centre and size of a box given by its corners.
void boxCentreAndSize(const Tovk::vec3& min, const Tovk::vec3& max, Tovk::vec3& centre, Tovk::vec3& size);
/// The render node's world or local box as centre and size.
void renderNodeBox(const Tovk::cRenderNode& node, bool world, Tovk::vec3& centre, Tovk::vec3& size);
