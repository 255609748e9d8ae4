#pragma once

#include "Core/math/vec2.h"
#include "Core/math/vec3.h"

/// An axis-aligned rectangle of the plane.
struct sRect
{
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
};

// Tests on the ground plane for weapon aiming and collisions against rectangles. The 3D forms look
// only at x and z; y is ignored.

/// Strictly inside the box in x and z.
bool inArea(Tovk::vec3 p, Tovk::vec3 min, Tovk::vec3 max);

/// Strictly inside the triangle a, b, c of the x-z plane, for either winding. Points on an edge or a
/// corner are outside, and a degenerate triangle holds no point.
bool pointInTriangle(Tovk::vec3 p, Tovk::vec3 a, Tovk::vec3 b, Tovk::vec3 c);

/// Writes the distance from the centre to the nearest point of the rectangle (0 inside it) and tells
/// whether that distance is less than the radius.
bool circleSquareCollision(Tovk::vec2 centre, float radius, const sRect& rect, float& distance);
