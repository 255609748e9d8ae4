#pragma once

#include "Core/render/cRenderResource.h"

namespace testsupport
{

/// A model of one mesh, "body": the box between two opposite corners, in a geometry of its own
/// named after the model with ".geo" appended.
Tovk::cRenderResModel boxModel(const char* name, const float (&corner0)[3], const float (&corner1)[3]);

} // namespace testsupport
