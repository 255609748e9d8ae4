#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{

/// A body's pivot offset from its physics description, and whether the description gave one.
struct sPivotOffsetInfo
{
    vec3 offset;
    bool given = false;
};

} // namespace Tovk
