#pragma once

#include "Core/physics/sPivotOffsetInfo.h"

namespace Tovk
{

/// Surface values of a physics description, with the defaults a description may replace.
struct sPhysicsBodyInfo
{
    bool walkable = false;
    float friction = 0.5f;
    float restitution = 0.1f;
    float rollingFriction = 0.0f;
    sPivotOffsetInfo pivot;
};

} // namespace Tovk
