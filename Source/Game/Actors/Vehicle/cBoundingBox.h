#pragma once

#include "Core/math/vec3.h"

#include <LinearMath/btTransform.h>

/// An axis-aligned box and the axis-aligned box that encloses it after a transform.
class cBoundingBox
{
public:
    cBoundingBox(Tovk::vec3 min, Tovk::vec3 max) : mMin(min), mMax(max) {}

    void getTransformed(const btTransform& transform, Tovk::vec3& outMin, Tovk::vec3& outMax) const;

    Tovk::vec3 mMin;
    Tovk::vec3 mMax;
};
