/*
 * Turns a stream of wheel positions into tyre marks by rewriting a few vertices of a mesh whose
 * triangles never change. Each updateWheelPos call decides whether the wheel's head stretches,
 * advances one slot or starts a new strip, then rewrites the pairs near the head. When the slots
 * move on, the ring's oldest end is pinched and faded ahead of its reuse. All wheels share one
 * mapping of the vertex streams, opened by the first update and held until endUpdate.
 */
#include "Game/World/Effects/cSkidmarkRenderer.h"

#include "Core/engine/cLogger.h"
#include "Core/render/cRenderNode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* kLogCategory = "Skidmark";
constexpr const char* kMaterial = "levels/materials/skidmark.material";
constexpr int kGeometryFlags = 1024;    ///< Kept in memory so its streams can be mapped.
constexpr int kNoShadowFlag = 4;        ///< Marks cast no shadow.
constexpr float kZOrderOffset = 100.0f; ///< Drawn after the ground's other transparent layers.
constexpr float kBandInset = 0.02f;     ///< Keeps a band's edges off its neighbours in the texture.
constexpr float kBandHeight = 0.25f;    ///< One of four bands per ground kind.
constexpr int kFadeStep = 15;           ///< Alpha lost per slot toward the oldest end.
constexpr int kStaticFloats = 7;        ///< Texture coordinates, joints, weights, second set, colour.
constexpr int kTangentFloats = 7;       ///< Normal, tangent, handedness.

// Adding the segment count before the second modulo brings a negative slot back into the ring:
// with 32 segments, -1 gives 31 and 33 gives 1.
int wrap(int slot, int segments)
{
    return ((slot % segments) + segments) % segments;
}

} // namespace

cSkidmarkRenderer::cSkidmarkRenderer(int wheels, int segments, float halfWidth, float segmentLength)
    : mWheelCount(std::max(0, wheels)), mSegments(segments < kMinSegments + 1 ? kMinSegments : segments),
      mHalfWidth(halfWidth), mSegmentLength(segmentLength)
{
    const int vertexCount = 2 * mSegments * mWheelCount;
    const int indexCount = 6 * mSegments * mWheelCount;

    // The object's address keeps the name distinct among live renderers. Geometry and model are
    // both given this name, the only link between them here.
    char name[64];
    std::snprintf(name, sizeof(name), "Skidmark_%p", static_cast<void*>(this));
    mGeometry = Tovk::cRenderResGeometry(name, kGeometryFlags);
    if (vertexCount > 0)
    {
        float* positions = nullptr;
        unsigned* indices = nullptr;
        short* normals = nullptr;
        float* texCoords = nullptr;
        unsigned* colours = nullptr;
        Tovk::cRenderResGeometryData data(vertexCount, indexCount, &positions, &indices, &normals, nullptr,
                                          nullptr, &texCoords, nullptr, &colours);
        if (data.getData())
        {
            // Unused slots start as quads without area or alpha. closeTail keeps the lower alpha
            // of two, so slots not yet driven over stay invisible through its fades.
            std::memset(positions, 0, size_t(vertexCount) * 12);
            std::fill(colours, colours + vertexCount, kTransparentWhite);
            writeIndices(indices);
            mGeometry.load(data);
        }
    }

    mModel = Tovk::cRenderResModel("", 0);
    Tovk::sRenderResModelMeshDesc mesh("mesh", kMaterial, 0, indexCount, 0, vertexCount - 1,
                                       Tovk::eRenderPrimitiveType::Triangles);
    mModel.load(name, &mesh, 1);
    mNode = std::make_unique<Tovk::cRenderNodeModel>(nullptr, mModel);
    mNode->setFlags(kNoShadowFlag, true);
    mNode->setTransparentZOrderOffset(kZOrderOffset);
    mWheels.resize(size_t(mWheelCount));
}

cSkidmarkRenderer::~cSkidmarkRenderer()
{
    endUpdate();
    mNode.reset();
    mWheels.clear();
    mModel = Tovk::cRenderResModel();
    mGeometry = Tovk::cRenderResGeometry();
}

void cSkidmarkRenderer::writeIndices(unsigned* indices) const
{
    for (int w = 0; w < mWheelCount; ++w)
    {
        unsigned* out = indices + size_t(6 * w * mSegments);
        for (int k = 0; k < mSegments - 1; ++k)
        {
            const unsigned e = unsigned(2 * (w * mSegments + k));
            const unsigned quad[6] = {e, e + 2, e + 1, e + 2, e + 3, e + 1};
            std::copy(quad, quad + 6, out + 6 * k);
        }
        // Joins the ring's last pair to its first with the same winding: for wheel 0 with 32
        // segments, 62, 0, 63 and 0, 1, 63. Neighbouring pairs are joined for good, so a gap in a
        // mark has to be made by pinching pairs to points.
        const unsigned f = unsigned(2 * w * mSegments);
        const unsigned l = f + unsigned(2 * mSegments - 2);
        const unsigned closing[6] = {l, f, l + 1, f, f + 1, l + 1};
        std::copy(closing, closing + 6, out + 6 * (mSegments - 1));
    }
}

bool cSkidmarkRenderer::mapStreams()
{
    // If one stream cannot be mapped, the others stay mapped until endUpdate, and updateWheelPos
    // returns before it touches the wheel's state.
    if (!mPositions)
        mPositions =
            static_cast<float*>(mGeometry.mapStream(Tovk::eRenderResGeometryStream::Positions, true, true));
    if (!mTangents)
        mTangents =
            static_cast<float*>(mGeometry.mapStream(Tovk::eRenderResGeometryStream::TangentData, true, true));
    if (!mStatic)
        mStatic =
            static_cast<float*>(mGeometry.mapStream(Tovk::eRenderResGeometryStream::StaticData, true, true));
    return mPositions && mTangents && mStatic;
}

void cSkidmarkRenderer::endUpdate()
{
    if (mPositions || mTangents || mStatic)
        mGeometry.unmapStream();
    mPositions = nullptr;
    mTangents = nullptr;
    mStatic = nullptr;
}

int cSkidmarkRenderer::vertexOf(int wheel, int slot) const
{
    return 2 * (wheel * mSegments + wrap(slot, mSegments));
}

void cSkidmarkRenderer::setPair(int wheel, int slot, const Tovk::vec3& left, const Tovk::vec3& right)
{
    const int v = vertexOf(wheel, slot);
    std::memcpy(mPositions + 3 * v, &left, 12);
    std::memcpy(mPositions + 3 * (v + 1), &right, 12);
}

void cSkidmarkRenderer::setColour(int vertex, unsigned colour)
{
    // The packed colour is copied bit for bit into the last of the vertex's seven floats; a plain
    // assignment would convert its value.
    std::memcpy(mStatic + size_t(vertex) * kStaticFloats + 6, &colour, 4);
}

unsigned cSkidmarkRenderer::colourOf(int vertex) const
{
    unsigned colour = 0;
    std::memcpy(&colour, mStatic + size_t(vertex) * kStaticFloats + 6, 4);
    return colour;
}

void cSkidmarkRenderer::setSurface(int vertex, float u, float v, unsigned colour)
{
    float* st = mStatic + size_t(vertex) * kStaticFloats;
    st[0] = u;
    st[1] = v;
    setColour(vertex, colour);
    float* tan = mTangents + size_t(vertex) * kTangentFloats;
    tan[0] = 0.0f;
    tan[1] = 1.0f;
    tan[2] = 0.0f;
}

namespace
{

// The offset across a strip heading along `direction`; a direction too short to have one collapses
// the pair onto its point.
Tovk::vec3 sideOf(Tovk::vec3 direction, float halfWidth)
{
    if (direction.lengthSquared() <= 0.0f)
        return Tovk::vec3(0.0f, 0.0f, 0.0f);
    direction.normalize();
    // A quarter turn in the ground plane: heading (0, 0, 1) with half width 0.2 gives (-0.2, 0,
    // 0), added for the left vertex and subtracted for the right.
    return Tovk::vec3(-halfWidth * direction.z, 0.0f, halfWidth * direction.x);
}

} // namespace

void cSkidmarkRenderer::updateWheelPos(int wheel, Tovk::vec3 position, Tovk::vec3, int kind)
{
    if (wheel < 0 || wheel >= int(mWheels.size()))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory, "Invalid wheel index:%d",
                                   wheel);
        return;
    }
    if (!mapStreams())
        return;

    sWheelInfo& w = mWheels[size_t(wheel)];
    bool tail = false;
    if (!w.mStarted)
    {
        w.mStarted = true;
        w.mKind = kind;
        w.mA = w.mB = w.mH = position;
        w.mCount = 0.0f;
        // writeHead starts at B, so A's pair has to be placed here. It remains a transparent point
        // from which the mark fades in.
        setPair(wheel, 0, position, position);
        for (int i = 0; i < 5; ++i)
            w.mSlots[i] = i;
        tail = true;
    }
    else
    {
        const Tovk::vec3 last = w.mH - w.mB;
        const Tovk::vec3 previous = w.mB - w.mA;
        // Measured from the laid point B, not from the last head, so many short moves add up to a
        // segment.
        const float dist = (w.mB - position).length();
        // Compares stored points only, so a sharp turn is noticed on the update after the head
        // took it. Directions too short to trust leave the value at 1, straight.
        float bend = 1.0f;
        if (last.length() >= kMinDirection && previous.length() >= kMinDirection)
            bend = last.normalized().dot(previous.normalized());

        // With a segment length of 0.5, a distance of 0.4 only moves the head, 0.6 lays a segment
        // and 1.1 starts a new strip.
        if (dist > 2.0f * mSegmentLength || kind != w.mKind || bend < kBreakCosine)
        {
            // Two points, one at the old head and one at the new position, leave the quad across
            // the gap without width. The second is the ring's oldest pair, which becomes the new
            // strip's A when slots 0 to 4 turn into 4 to 8.
            setPair(wheel, w.mSlots[2] + 1, w.mH, w.mH);
            setPair(wheel, w.mSlots[2] + 2, position, position);
            w.mA = w.mB = w.mH = position;
            w.mCount = 0.0f;
            for (int& slot : w.mSlots)
                slot = wrap(slot + 4, mSegments);
            tail = true;
        }
        else if (dist > mSegmentLength)
        {
            // The old head becomes B, and A's pair keeps what was written while it was B. Raising
            // mCount keeps the texture in place: a head at 0 + 1 becomes B at 1.
            w.mA = w.mB;
            w.mB = w.mH;
            w.mH = position;
            for (int i = 0; i < 4; ++i)
                w.mSlots[i] = w.mSlots[i + 1];
            w.mSlots[4] = wrap(w.mSlots[4] + 1, mSegments);
            w.mCount += 1.0f;
            tail = true;
        }
        else
        {
            w.mH = position;
        }
        w.mKind = kind;
    }

    writeHead(wheel, w);
    if (tail)
        closeTail(wheel, w);
}

void cSkidmarkRenderer::writeHead(int wheel, const sWheelInfo& w)
{
    // Kind 1 spans 0.27 to 0.48; kinds 0 to 3 stay between 0 and 1.
    const float vLeft = kBandInset + kBandHeight * float(w.mKind);
    const float vRight = kBandHeight * float(w.mKind + 1) - kBandInset;

    // Taken across the line from A to H, B's edge blends the headings of the two segments that
    // meet there.
    const Tovk::vec3 sideB = sideOf(w.mH - w.mA, mHalfWidth);
    setPair(wheel, w.mSlots[1], w.mB + sideB, w.mB - sideB);
    const int b = vertexOf(wheel, w.mSlots[1]);
    setSurface(b, w.mCount, vLeft, kOpaqueWhite);
    setSurface(b + 1, w.mCount, vRight, kOpaqueWhite);

    const Tovk::vec3 sideH = sideOf(w.mH - w.mB, mHalfWidth);
    setPair(wheel, w.mSlots[2], w.mH + sideH, w.mH - sideH);
    const int h = vertexOf(wheel, w.mSlots[2]);
    setSurface(h, w.mCount + 1.0f, vLeft, kOpaqueWhite);
    setSurface(h + 1, w.mCount + 1.0f, vRight, kOpaqueWhite);

    setPair(wheel, w.mSlots[3], w.mH, w.mH);
    const int tip = vertexOf(wheel, w.mSlots[3]);
    setColour(tip, kTransparentWhite);
    setColour(tip + 1, kTransparentWhite);
}

void cSkidmarkRenderer::closeTail(int wheel, const sWheelInfo& w)
{
    const int oldest = vertexOf(wheel, w.mSlots[4]);
    const float* pair = mPositions + 3 * oldest; // the left vertex, then the right one
    const Tovk::vec3 left(pair[0], pair[1], pair[2]), right(pair[3], pair[4], pair[5]);
    // The oldest pair follows the tip in the ring. With both reduced to points, the quad leading
    // from the head back to the tail has no width.
    const Tovk::vec3 middle = (left + right) * 0.5f;
    setPair(wheel, w.mSlots[4], middle, middle);

    for (int i = 0; i < kFadeSlots; ++i)
    {
        const int v = vertexOf(wheel, w.mSlots[4] + i);
        // The limits run 0, 15, 30 up to 225 from the oldest slot on. Taking the lower alpha keeps
        // gaps transparent and dims a mark step by step as the oldest slot advances. Both vertices
        // of a pair share one colour, so reading the left one is enough.
        const unsigned alpha = std::min(colourOf(v) >> 24, unsigned(kFadeStep * i));
        const unsigned colour = (alpha << 24) | 0x00FFFFFFu;
        setColour(v, colour);
        setColour(v + 1, colour);
    }
}
