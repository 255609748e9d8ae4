/*
 * Serves a grid of height samples as collision triangles, built on demand and never stored. Two
 * frames are in play: grid units, where a cell is 1 wide and heights are raw, and the shape's
 * frame, which is centred on the grid box and scaled. getVertex goes from grid to shape and toGrid
 * goes back, so the two must stay exact inverses. Box queries and ray walks convert their input
 * with toGrid, choose cells there, and hand the callback triangles in the shape's frame. Both use
 * the vertex order of getTriangle, on which the edge numbers of getNeighbourTriangle depend.
 */
#include "Core/physics/btHeightfieldTerrainShape.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

/// A ray that does not move along an axis never reaches that axis's next boundary.
constexpr float kNoCrossing = 9999999.0f;
/// Shorter rays count as vertical: they visit the start cell only.
constexpr float kShortestRay = 0.0001f;
/// Boxes up to this many samples wide keep their rows' corners at hand while their triangles are listed.
constexpr int kCachedColumns = 32;

int roundHalfAwayFromZero(float value)
{
    return static_cast<int>(value >= 0.0f ? value + 0.5f : value - 0.5f);
}

/// Whether a triangle's height span meets [low, high].
bool overlapsHeights(const btVector3 v[3], float low, float high)
{
    const float top = std::max({v[0].getY(), v[1].getY(), v[2].getY()});
    const float bottom = std::min({v[0].getY(), v[1].getY(), v[2].getY()});
    // Both ends are inclusive, so a flat triangle lying exactly on the box's top or bottom is
    // still reported.
    return top >= low && bottom <= high;
}

} // namespace

btHeightfieldTerrainShape::btHeightfieldTerrainShape(int width, int length, const float* heights,
                                                     float heightScale, float minHeight, float maxHeight)
    : m_width(width), m_length(length), m_widthCells(static_cast<float>(width - 1)),
      m_lengthCells(static_cast<float>(length - 1)), m_minHeight(minHeight), m_maxHeight(maxHeight),
      m_heightScale(heightScale), m_heights(heights)
{
    // This type lies in the library's concave range, so its dispatcher collides other shapes with
    // the terrain through processAllTriangles.
    m_shapeType = TERRAIN_SHAPE_PROXYTYPE;
    // The box is in unscaled grid units, and its middle becomes the shape's origin. With 65
    // samples in x it spans 0 to 64, the origin is at 32, and sample 0 lands at -32. The height
    // limits are taken as given, not measured from the samples; a sample beyond them would stick
    // out of the box that getAabb reports.
    m_localAabbMin.setValue(0.0f, minHeight, 0.0f);
    m_localAabbMax.setValue(m_widthCells, maxHeight, m_lengthCells);
    m_localOrigin = (m_localAabbMin + m_localAabbMax) * 0.5f;
}

void btHeightfieldTerrainShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const
{
    const btVector3 halfExtents = (m_localAabbMax - m_localAabbMin) * m_localScaling * 0.5f;
    // Absolute basis rows dotted with the half extents give the smallest axis-aligned box around
    // the rotated one; a quarter turn about y, for example, swaps the x and z extents. The body's
    // origin serves as centre because getVertex already centres the grid.
    const btMatrix3x3 absBasis = t.getBasis().absolute();
    const btVector3 centre = t.getOrigin();
    const btVector3 margin(getMargin(), getMargin(), getMargin());
    const btVector3 extent =
        btVector3(absBasis[0].dot(halfExtents), absBasis[1].dot(halfExtents), absBasis[2].dot(halfExtents)) +
        margin;
    aabbMin = centre - extent;
    aabbMax = centre + extent;
}

void btHeightfieldTerrainShape::calculateLocalInertia(btScalar, btVector3& inertia) const
{
    inertia.setValue(0.0f, 0.0f, 0.0f);
}

// Does no bounds check: x must be in 0 to width - 1 and z in 0 to length - 1. Vertices are built
// through this virtual call, so an override changes box queries and rays alike.
float btHeightfieldTerrainShape::getRawHeightFieldValue(int x, int z) const
{
    return m_heights[z * m_width + x];
}

void btHeightfieldTerrainShape::getVertex(int x, int z, btVector3& out) const
{
    out.setValue(static_cast<float>(x) - m_widthCells * 0.5f,
                 getRawHeightFieldValue(x, z) - m_localOrigin.getY(),
                 static_cast<float>(z) - m_lengthCells * 0.5f);
    out *= m_localScaling;
}

bool btHeightfieldTerrainShape::getTriangle(int x, int z, int which, btVector3 out[3]) const
{
    // inGrid stops one short of the last sample on each axis, so the x + 1 and z + 1 reads below
    // stay inside the samples.
    if (!inGrid(x, z))
        return false;
    if (which == 0)
    {
        getVertex(x, z, out[0]);
        getVertex(x, z + 1, out[1]);
        getVertex(x + 1, z, out[2]);
    }
    else
    {
        getVertex(x + 1, z, out[0]);
        getVertex(x, z + 1, out[1]);
        getVertex(x + 1, z + 1, out[2]);
    }
    return true;
}

bool btHeightfieldTerrainShape::getNeighbourTriangle(int x, int z, int edge, btVector3 out[3]) const
{
    if (edge < 0 || edge > 2)
        return false;
    if ((z & kSecondTriangleBit) == 0)
    {
        // A first triangle: its edges border the second triangles of the cells left, here and below.
        static constexpr int kDx[3] = {-1, 0, 0};
        static constexpr int kDz[3] = {0, 0, -1};
        // Edge 0 (P00-P01) leads to the cell at x - 1, edge 1 is the diagonal within the same
        // cell, and edge 2 (P10-P00) leads to z - 1. On the border getTriangle returns false and
        // leaves out untouched.
        return getTriangle(x + kDx[edge], z + kDz[edge], 1, out);
    }
    // The tag must go before z is used as a coordinate, or the bounds test would reject every
    // second triangle.
    z &= ~kSecondTriangleBit;
    static constexpr int kDx[3] = {0, 0, 1};
    static constexpr int kDz[3] = {0, 1, 0};
    return getTriangle(x + kDx[edge], z + kDz[edge], 0, out);
}

btVector3 btHeightfieldTerrainShape::toGrid(const btVector3& point) const
{
    // Needs a scaling with no zero component.
    return point / m_localScaling + m_localOrigin;
}

void btHeightfieldTerrainShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                                    const btVector3& aabbMax) const
{
    btVector3 low = toGrid(aabbMin);
    btVector3 high = toGrid(aabbMax);
    // Clamping before rounding keeps the values small enough for the int conversion, however large
    // the query box is.
    low.setMax(m_localAabbMin);
    low.setMin(m_localAabbMax);
    high.setMax(m_localAabbMin);
    high.setMin(m_localAabbMax);
    // One cell of slack on each side: rounding may cut off a triangle the box still touches.
    const int lowX = roundHalfAwayFromZero(low.getX()) - 1;
    // For example, a low edge at 3.6 rounds to 4, which alone would skip cell 3, where the box
    // begins.
    const int lowZ = roundHalfAwayFromZero(low.getZ()) - 1;
    const int highX = roundHalfAwayFromZero(high.getX()) + 1;
    const int highZ = roundHalfAwayFromZero(high.getZ()) + 1;

    const int startX = std::max(lowX, 0);
    // endX and endZ are sample indices; the loops stop before them, so the last cell visited is at
    // most width - 2 or length - 2.
    const int endX = std::min(highX, m_width - 1);
    const int startZ = std::max(lowZ, 0);
    const int endZ = std::min(highZ, m_length - 1);
    // Without the tag, both triangles of a cell reach the callback with the same index.
    const int secondTag = m_useInternalEdgeInfo ? kSecondTriangleBit : 0;
    btVector3 vertices[3];
    const int columns = endX - startX + 1;
    // Counts samples, not cells: 32 columns span 31 cells and just fit the row arrays. Both paths
    // report the same triangles in the same order.
    if (columns > kCachedColumns)
    {
        for (int z = startZ; z < endZ; ++z)
            for (int x = startX; x < endX; ++x)
            {
                getTriangle(x, z, 0, vertices);
                if (overlapsHeights(vertices, aabbMin.getY(), aabbMax.getY()))
                    callback->processTriangle(vertices, x, z);
                getTriangle(x, z, 1, vertices);
                if (overlapsHeights(vertices, aabbMin.getY(), aabbMax.getY()))
                    callback->processTriangle(vertices, x, z | secondTag);
            }
        return;
    }

    // Each corner is shared by up to six triangles, so the corners of two rows of samples are made
    // once; a triangle still gets an array of its own, which the callback may write over.
    btVector3 rows[2][kCachedColumns];
    btVector3* thisRow = rows[0];
    btVector3* nextRow = rows[1];
    if (startZ < endZ)
        for (int c = 0; c < columns; ++c)
            getVertex(startX + c, startZ, thisRow[c]);
    for (int z = startZ; z < endZ; ++z)
    {
        for (int c = 0; c < columns; ++c)
            getVertex(startX + c, z + 1, nextRow[c]);
        for (int x = startX; x < endX; ++x)
        {
            const int c = x - startX;
            vertices[0] = thisRow[c];
            vertices[1] = nextRow[c];
            vertices[2] = thisRow[c + 1];
            if (overlapsHeights(vertices, aabbMin.getY(), aabbMax.getY()))
                callback->processTriangle(vertices, x, z);
            vertices[0] = thisRow[c + 1];
            vertices[1] = nextRow[c];
            vertices[2] = nextRow[c + 1];
            if (overlapsHeights(vertices, aabbMin.getY(), aabbMax.getY()))
                callback->processTriangle(vertices, x, z | secondTag);
        }
        // The upper row of this pass is the lower row of the next, so only one new row is made per
        // z.
        std::swap(thisRow, nextRow);
    }
}

void btHeightfieldTerrainShape::performRaycast(btTriangleCallback* callback, const btVector3& from,
                                               const btVector3& to) const
{
    const btVector3 start = toGrid(from);
    const btVector3 end = toGrid(to);
    float dx = end.getX() - start.getX();
    float dz = end.getZ() - start.getZ();
    const float length = std::sqrt(dx * dx + dz * dz);
    // With no direction both steps are 0 and both next crossings lie beyond the length, so the
    // loop ends after the start cell.
    if (length < kShortestRay)
        dx = dz = 0.0f;
    else
    {
        dx /= length;
        dz /= length;
    }
    const int stepX = dx > 0.0f ? 1 : (dx < 0.0f ? -1 : 0);
    const int stepZ = dz > 0.0f ? 1 : (dz < 0.0f ? -1 : 0);
    // Distance along the ray, in grid units, between two crossings of x boundaries. With dx = 0.6
    // it is about 1.67, and a start at x = 1.25 meets x = 2 after 0.75 × 1.67 = 1.25.
    const float deltaX = stepX ? 1.0f / std::fabs(dx) : kNoCrossing;
    const float deltaZ = stepZ ? 1.0f / std::fabs(dz) : kNoCrossing;

    // A start exactly on a boundary, moving down, already lies in the cell below.
    auto firstCell = [](float p, int step)
    {
        const float cell = std::floor(p);
        return static_cast<int>(step < 0 && cell == p ? cell - 1.0f : cell);
    };
    auto firstBoundary = [](float p, int cell, int step, float delta)
    {
        if (step > 0)
            return (static_cast<float>(cell) + 1.0f - p) * delta;
        if (step < 0)
            return (p - static_cast<float>(cell)) * delta;
        return kNoCrossing;
    };
    int x = firstCell(start.getX(), stepX);
    int z = firstCell(start.getZ(), stepZ);
    float nextX = firstBoundary(start.getX(), x, stepX, deltaX);
    float nextZ = firstBoundary(start.getZ(), z, stepZ, deltaZ);

    btVector3 vertices[3];
    for (;;)
    {
        // A ray may start outside and walk in, so cells off the grid are passed over without
        // ending the walk.
        if (inGrid(x, z))
        {
            // Heights are not compared with the ray here; the callback has to test each triangle
            // itself.
            getTriangle(x, z, 0, vertices);
            callback->processTriangle(vertices, x, z);
            getTriangle(x, z, 1, vertices);
            callback->processTriangle(vertices, x, z);
        }
        // Once the walk has left the grid for good, no later cell can be in it.
        const bool leftX = (x < 0 && stepX <= 0) || (x > m_width - 2 && stepX >= 0);
        const bool leftZ = (z < 0 && stepZ <= 0) || (z > m_length - 2 && stepZ >= 0);
        if (leftX || leftZ)
            break;
        // The nearer boundary is crossed first. On a tie z steps first and x follows, so a ray
        // through a corner also visits one cell beside it.
        if (nextX < nextZ)
        {
            // A boundary at or past the segment's end is not crossed, which bounds the walk by the
            // segment's length.
            if (nextX >= length)
                break;
            x += stepX;
            nextX += deltaX;
        }
        else
        {
            if (nextZ >= length)
                break;
            z += stepZ;
            nextZ += deltaZ;
        }
    }
}

} // namespace Tovk
