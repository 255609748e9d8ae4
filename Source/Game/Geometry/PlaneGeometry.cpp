/*
 * Tests points and circles against flat shapes by comparing coordinates, with no state kept
 * between calls.
 */
#include "Game/Geometry/PlaneGeometry.h"

#include <cmath>

bool inArea(Tovk::vec3 p, Tovk::vec3 min, Tovk::vec3 max)
{
    return p.x > min.x && p.z < max.z && p.z > min.z && p.x < max.x;
}

bool pointInTriangle(Tovk::vec3 p, Tovk::vec3 a, Tovk::vec3 b, Tovk::vec3 c)
{
    // s and t are the unscaled weights of b and c. For a (0,0), b (4,0), c (0,4) and p (1,1) in x
    // and z, both are 4 and area is 16, so p is inside.
    float s = a.z * c.x - a.x * c.z + (c.z - a.z) * p.x + (a.x - c.x) * p.z;
    float t = a.x * b.z - a.z * b.x + (a.z - b.z) * p.x + (b.x - a.x) * p.z;
    if ((s < 0.0f) != (t < 0.0f))
        return false;

    // Twice the signed area; its sign follows the winding, which the flip below cancels.
    float area = (c.x - b.x) * a.z - b.z * c.x + (b.z - c.z) * a.x + b.x * c.z;
    if (area < 0.0f)
    {
        s = -s;
        t = -t;
        area = -area;
    }
    return s > 0.0f && t > 0.0f && s + t < area;
}

bool circleSquareCollision(Tovk::vec2 centre, float radius, const sRect& rect, float& distance)
{
    float nearestX = centre.x;
    if (centre.x > rect.maxX)
        nearestX = rect.maxX;
    else if (centre.x < rect.minX)
        nearestX = rect.minX;

    float nearestY = centre.y;
    if (centre.y > rect.maxY)
        nearestY = rect.maxY;
    else if (centre.y < rect.minY)
        nearestY = rect.minY;

    const float dx = centre.x - nearestX;
    const float dy = centre.y - nearestY;
    const float squared = dx * dx + dy * dy;
    distance = std::sqrt(squared);
    // A circle that just touches does not collide: a distance of 5 with radius 5 gives false.
    return squared < radius * radius;
}
