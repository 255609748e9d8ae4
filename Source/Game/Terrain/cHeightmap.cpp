/*
 * Keeps a terrain as two row-major arrays, one height per grid sample and one byte per cell
 * between samples, and answers height, tile and ray queries on them. A world position becomes grid
 * units through division by the cell size and a shift of half the grid. Height and tile reads
 * outside the grid use the nearest edge, while writes to a single sample or cell there are
 * dropped. The ray test clips its segment to the terrain's outline, walks the cells it crosses in
 * order and stops at the first whose triangles it meets.
 */
#include "Game/Terrain/cHeightmap.h"

#include <algorithm>
#include <cmath>

using Tovk::vec3;

namespace
{

/// Direction components and determinants smaller than this count as zero in the ray test.
constexpr float kRayEpsilon = 1e-10f;
/// A traversal step on an axis the clipped segment does not move along.
constexpr float kNoCrossing = 1e10f;
/// Keeps the height query inside the last cell: the far samples belong to the cell before them.
constexpr float kLastCellMargin = 1.001f;
/// Levels of the 16-bit heights over their range (65535 values, 65534 steps).
constexpr float kQuantizeSteps = 65534.0f;

/// std::clamp that also takes a NaN to the low end, so that the result is always a safe index.
float clampIndex(float value, float low, float high)
{
    // The test value >= low has to come first: it is false for a NaN, which therefore ends at low.
    return value >= low ? (value <= high ? value : high) : low;
}

// A 5 × 4 grid has 4 × 3 = 12 cells. The sizes are tested first because width - 1 on an unsigned 0
// wraps to a huge count.
size_t cellCount(unsigned width, unsigned height)
{
    return width > 1 && height > 1 ? static_cast<size_t>(width - 1) * (height - 1) : 0;
}

vec3 sub(const vec3& a, const vec3& b)
{
    return vec3(a.x - b.x, a.y - b.y, a.z - b.z);
}

vec3 cross(const vec3& a, const vec3& b)
{
    return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float dot(const vec3& a, const vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

/// Möller–Trumbore: the distance along dir (unit) from origin to triangle (a, b, c), or a negative value.
float intersectTriangle(const vec3& origin, const vec3& dir, const vec3& a, const vec3& b, const vec3& c)
{
    const vec3 e1 = sub(b, a);
    const vec3 e2 = sub(c, a);
    const vec3 p = cross(dir, e2);
    const float det = dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle. Taking its magnitude
    // lets hits from either side count, so the order of the corners does not matter.
    if (std::fabs(det) < kRayEpsilon)
        return -1.0f;
    const float inv = 1.0f / det;
    const vec3 t = sub(origin, a);
    const float u = dot(t, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const vec3 q = cross(t, e1);
    const float v = dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    return dot(e2, q) * inv;
}

/// Narrows [t0, t1] to where origin + t × dir lies within [low, high] on one axis; false when empty.
bool clipAxis(float origin, float dir, float low, float high, float& t0, float& t1)
{
    if (std::fabs(dir) < kRayEpsilon)
        return origin >= low && origin <= high;
    // From 2 with direction -0.5 in [0, 10], the low side is met at 4 and the high side at -16;
    // swapped, they narrow [0, 20] to [0, 4].
    float enter = (low - origin) / dir;
    float leave = (high - origin) / dir;
    if (enter > leave)
        std::swap(enter, leave);
    t0 = std::max(t0, enter);
    t1 = std::min(t1, leave);
    return t0 <= t1;
}

} // namespace

cHeightmap::cHeightmap(const float* heights, const unsigned char* tiles, unsigned width, unsigned height,
                       float cellSize)
    : mWidth(width), mHeight(height), mCellSize(cellSize),
      mHeights(static_cast<size_t>(width) * height, 0.0f), mTiles(cellCount(width, height), 0)
{
    if (heights)
        std::copy(heights, heights + mHeights.size(), mHeights.begin());
    if (tiles)
        std::copy(tiles, tiles + mTiles.size(), mTiles.begin());
}

std::unique_ptr<cHeightmap> cHeightmap::clone() const
{
    return std::make_unique<cHeightmap>(*this);
}

bool cHeightmap::inGrid(int col, int row) const
{
    return col >= 0 && row >= 0 && col < static_cast<int>(mWidth) && row < static_cast<int>(mHeight);
}

bool cHeightmap::cellInGrid(int col, int row) const
{
    return col >= 0 && row >= 0 && col + 1 < static_cast<int>(mWidth) && row + 1 < static_cast<int>(mHeight);
}

unsigned char cHeightmap::getTile(int col, int row) const
{
    // With no cells the upper bounds below could fall under 0, which std::clamp does not allow.
    if (mTiles.empty())
        return 0;
    col = std::clamp(col, 0, static_cast<int>(mWidth) - 2);
    row = std::clamp(row, 0, static_cast<int>(mHeight) - 2);
    // Tile rows are mWidth - 1 long, one shorter than the height rows.
    return mTiles[static_cast<size_t>(row) * (mWidth - 1) + col];
}

float cHeightmap::getHeight(float x, float z) const
{
    if (mWidth < 2 || mHeight < 2)
        return mHeights.empty() ? 0.0f : mHeights[0];
    // Five samples with cell size 2 put x = 3 at 1.5 + 2 = 3.5, halfway through cell 3. The upper
    // bound 5 - 1.001 = 3.999 keeps c + 1 at the last sample, 4.
    const float fx = clampIndex(x / mCellSize + static_cast<float>(mWidth / 2), 0.0f,
                                static_cast<float>(mWidth) - kLastCellMargin);
    const float fz = clampIndex(z / mCellSize + static_cast<float>(mHeight / 2), 0.0f,
                                static_cast<float>(mHeight) - kLastCellMargin);
    const int c = static_cast<int>(std::floor(fx));
    const int r = static_cast<int>(std::floor(fz));
    const float u = fx - static_cast<float>(c);
    const float v = fz - static_cast<float>(r);
    const float h00 = getHeightSample(c, r);
    const float h10 = getHeightSample(c + 1, r);
    const float h01 = getHeightSample(c, r + 1);
    const float h11 = getHeightSample(c + 1, r + 1);
    // Picks the triangle on one side of the diagonal and evaluates its plane. With h11 = 4, the
    // other corners 0 and u = v = 0.75, the result is 4 - 1 - 1 = 2; bilinear blending would give
    // 2.25 and leave the surface that the ray test meets.
    if (v < 1.0f - u)
        return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

void cHeightmap::getGridCoords(float x, float z, int& col, int& row) const
{
    // The bound is the last sample, not the last cell: five samples allow column 4 although the
    // last cell is 3. The zero case keeps the unsigned subtraction from wrapping.
    const float maxCol = mWidth > 0 ? static_cast<float>(mWidth - 1) : 0.0f;
    const float maxRow = mHeight > 0 ? static_cast<float>(mHeight - 1) : 0.0f;
    col = static_cast<int>(
        std::floor(clampIndex(x / mCellSize + static_cast<float>(mWidth / 2), 0.0f, maxCol)));
    row = static_cast<int>(
        std::floor(clampIndex(z / mCellSize + static_cast<float>(mHeight / 2), 0.0f, maxRow)));
}

void cHeightmap::getGridCenterPos(int col, int row, vec3& out) const
{
    out.x = mCellSize * (static_cast<float>(col) - static_cast<float>(mWidth) / 2.0f + 1.0f);
    out.z = mCellSize * (static_cast<float>(row) - static_cast<float>(mHeight) / 2.0f + 1.0f);
    out.y = getHeight(out.x, out.z);
}

int cHeightmap::getTexture(float x, float z) const
{
    if (mTiles.empty())
        return 0;
    // Truncation then clamping to the cells, in one step that no position can overflow.
    const float col =
        clampIndex(x / mCellSize + static_cast<float>(mWidth / 2), 0.0f, static_cast<float>(mWidth - 2));
    const float row =
        clampIndex(z / mCellSize + static_cast<float>(mHeight / 2), 0.0f, static_cast<float>(mHeight - 2));
    return getTile(static_cast<int>(col), static_cast<int>(row)) & kTextureMask;
}

int cHeightmap::getTileTexture(int col, int row) const
{
    return getTile(col, row) & kTextureMask;
}

void cHeightmap::setTileTexture(int col, int row, int index)
{
    if (!cellInGrid(col, row))
        return;
    unsigned char& tile = mTiles[static_cast<size_t>(row) * (mWidth - 1) + col];
    // Only the low seven bits of index are stored, so 130 becomes 2, and a tile 0x85 given index 3
    // becomes 0x83.
    tile = static_cast<unsigned char>((tile & kVegetationBit) | (index & kTextureMask));
}

void cHeightmap::setVegetation(int col, int row, bool on)
{
    if (!cellInGrid(col, row))
        return;
    unsigned char& tile = mTiles[static_cast<size_t>(row) * (mWidth - 1) + col];
    tile = static_cast<unsigned char>(on ? (tile | kVegetationBit) : (tile & kTextureMask));
}

bool cHeightmap::getVegetation(int col, int row) const
{
    return (getTile(col, row) & kVegetationBit) != 0;
}

float cHeightmap::getHeightSample(int col, int row) const
{
    if (mHeights.empty())
        return 0.0f;
    col = std::clamp(col, 0, static_cast<int>(mWidth) - 1);
    row = std::clamp(row, 0, static_cast<int>(mHeight) - 1);
    return mHeights[static_cast<size_t>(row) * mWidth + col];
}

void cHeightmap::setHeightSample(int col, int row, float h)
{
    if (inGrid(col, row))
        mHeights[static_cast<size_t>(row) * mWidth + col] = h;
}

void cHeightmap::setHeightSamples(float h)
{
    std::fill(mHeights.begin(), mHeights.end(), h);
}

void cHeightmap::setHeightSamples(const cHeightmap* other)
{
    // The cell sizes are not compared; the sample counts alone decide whether the arrays fit.
    if (other && other->mWidth == mWidth && other->mHeight == mHeight)
        mHeights = other->mHeights;
}

void cHeightmap::setTileAttributes(const cHeightmap* other)
{
    if (other && other->mWidth == mWidth && other->mHeight == mHeight)
        mTiles = other->mTiles;
}

void cHeightmap::quantizeHeight16bit()
{
    const float step = (kQuantizeHigh - kQuantizeLow) / kQuantizeSteps;
    for (float& h : mHeights)
    {
        // One step is 128 / 65534, about 0.00195. Height 0 lies 8191.75 steps above the low end,
        // rounds to level 8192 and comes back as about 0.0005.
        const float level = std::round((std::clamp(h, kQuantizeLow, kQuantizeHigh) - kQuantizeLow) / step);
        h = kQuantizeLow + level * step;
    }
}

bool cHeightmap::intersectCell(int col, int row, const vec3& start, const vec3& dir, float length,
                               vec3& hit) const
{
    auto corner = [&](int c, int r) {
        return vec3(static_cast<float>(c) * mCellSize, getHeightSample(c, r),
                    static_cast<float>(r) * mCellSize);
    };
    const vec3 p00 = corner(col, row);
    const vec3 p10 = corner(col + 1, row);
    const vec3 p01 = corner(col, row + 1);
    const vec3 p11 = corner(col + 1, row + 1);
    // A line can cross both halves of a folded cell; the nearer crossing is where it meets the ground.
    const vec3 triangles[2][3] = {{p00, p10, p01}, {p11, p10, p01}};
    float nearest = -1.0f;
    for (const auto& t : triangles)
    {
        const float distance = intersectTriangle(start, dir, t[0], t[1], t[2]);
        // A negative nearest stands for no hit so far. The upper limit drops crossings beyond the
        // segment's end, which works because dir has length 1 and distance is therefore in world
        // units.
        if (distance >= 0.0f && distance <= length && (nearest < 0.0f || distance < nearest))
            nearest = distance;
    }
    if (nearest < 0.0f)
        return false;
    // Written only on a hit, and still in grid space; checkIntersection moves it back.
    hit = vec3(start.x + dir.x * nearest, start.y + dir.y * nearest, start.z + dir.z * nearest);
    return true;
}

bool cHeightmap::checkIntersection(const vec3& from, const vec3& segment, vec3& hit) const
{
    if (mWidth < 2 || mHeight < 2)
        return false;
    const float extentX = static_cast<float>(mWidth - 1) * mCellSize;
    const float extentZ = static_cast<float>(mHeight - 1) * mCellSize;
    const vec3 p(from.x + extentX * 0.5f, from.y, from.z + extentZ * 0.5f);
    const float length = segment.length();
    // A segment without length has no direction to walk; one that is not finite has no cells.
    if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(p.x) || !std::isfinite(p.y) ||
        !std::isfinite(p.z))
        return false;
    const vec3 d(segment.x / length, segment.y / length, segment.z / length);

    float t0 = 0.0f;
    float t1 = length;
    if (!clipAxis(p.x, d.x, 0.0f, extentX, t0, t1) || !clipAxis(p.z, d.z, 0.0f, extentZ, t0, t1))
        return false;

    // Only the cell walk begins at the clipped start. intersectCell is given p and the full
    // length, so its distances count from the unclipped start.
    const vec3 start(p.x + d.x * t0, p.y + d.y * t0, p.z + d.z * t0);
    const float deltaX = d.x * (t1 - t0);
    const float deltaZ = d.z * (t1 - t0);
    // A start exactly on the far edge floors to an index past the last cell. cellInGrid skips it,
    // and a segment heading inward has its first boundary at parameter 0, so a step takes it into
    // the grid.
    int col = static_cast<int>(std::floor(start.x / mCellSize));
    int row = static_cast<int>(std::floor(start.z / mCellSize));
    const int stepX = deltaX > 0.0f ? 1 : -1;
    const int stepZ = deltaZ > 0.0f ? 1 : -1;
    // Parameters run from 0 at the clipped start to 1 at the clipped end.
    const float tDeltaX = deltaX != 0.0f ? mCellSize / std::fabs(deltaX) : kNoCrossing;
    const float tDeltaZ = deltaZ != 0.0f ? mCellSize / std::fabs(deltaZ) : kNoCrossing;
    auto firstBoundary = [&](float position, int cell, float delta, float tDelta)
    {
        if (delta == 0.0f)
            return kNoCrossing;
        // The next grid line is the cell's upper edge when moving up the axis and its lower edge
        // when moving down. From 3 in cell 1 with cell size 2, a delta of 8 meets the line at 4
        // after 1 / 2 × 0.25 = 0.125 of the way.
        const float boundary = static_cast<float>(delta > 0.0f ? cell + 1 : cell) * mCellSize;
        return std::fabs(boundary - position) / mCellSize * tDelta;
    };
    float tMaxX = firstBoundary(start.x, col, deltaX, tDeltaX);
    float tMaxZ = firstBoundary(start.z, row, deltaZ, tDeltaZ);

    for (;;)
    {
        // Cells come in the order the segment crosses them and a triangle does not reach outside
        // its cell, so the first cell with a hit holds the first hit.
        if (cellInGrid(col, row) && intersectCell(col, row, p, d, length, hit))
        {
            hit.x -= extentX * 0.5f;
            hit.z -= extentZ * 0.5f;
            return true;
        }
        // Both next grid lines lie past the clipped end, so this was the last cell. A vertical
        // segment ends here after one cell, since both values are kNoCrossing.
        if (tMaxX > 1.0f && tMaxZ > 1.0f)
            return false;
        if (tMaxX < tMaxZ)
        {
            col += stepX;
            tMaxX += tDeltaX;
        }
        else
        {
            row += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
}
