#pragma once

#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"

#include <vector>

#include <memory>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// Tyre marks on the ground: one dynamic mesh holding a ring of quad strips per wheel. A long drive
/// reuses the oldest segments; a sharp turn, a long jump or a change of ground starts a new strip.
class cSkidmarkRenderer
{
public:
    static constexpr int kMinSegments = 32;
    static constexpr float kBreakCosine = 0.5f;   ///< A turn sharper than 60 degrees breaks the strip.
    static constexpr float kMinDirection = 0.01f; ///< Shorter directions count as straight.
    static constexpr int kFadeSlots = 16;         ///< The oldest slots fade in steps of 15 alpha.
    static constexpr unsigned kOpaqueWhite = 0xFFFFFFFFu;
    static constexpr unsigned kTransparentWhite = 0x00FFFFFFu;

    /// One wheel's strip; its slots are five consecutive ring positions (modulo the segment count).
    struct sWheelInfo
    {
        float mCount = 0.0f; ///< Segments laid since the strip began; the length coordinate at B.
        Tovk::vec3 mA;       ///< The last two laid points.
        Tovk::vec3 mB;
        Tovk::vec3 mH;      ///< The head: the wheel's latest position.
        int mSlots[5] = {}; ///< The pairs at A, B and H, the transparent tip and the ring's oldest pair.
        int mKind = 0;      ///< The ground kind of the last update.
        bool mStarted = false;
    };

    /// Fewer than 33 requested segments give 32.
    cSkidmarkRenderer(int wheels, int segments, float halfWidth, float segmentLength);
    ~cSkidmarkRenderer();
    cSkidmarkRenderer(const cSkidmarkRenderer&) = delete;
    cSkidmarkRenderer& operator=(const cSkidmarkRenderer&) = delete;

    /// Extends, advances or restarts the wheel's strip; the second vector is not read. An invalid
    /// wheel index is logged and changes nothing.
    void updateWheelPos(int wheel, Tovk::vec3 position, Tovk::vec3 contact, int kind);
    /// Unmaps the vertex streams after the frame's wheel updates.
    void endUpdate();

    int getSegments() const { return mSegments; }
    int getWheelCount() const { return mWheelCount; }
    Tovk::cRenderNodeModel* getNode() const { return mNode.get(); }
    const sWheelInfo& getWheel(int wheel) const { return mWheels[wheel]; }

private:
    void writeIndices(unsigned* indices) const;
    /// Maps the three vertex streams unless they are mapped already; false when one cannot be.
    bool mapStreams();
    /// The left vertex of a ring position of a wheel; the right one follows it.
    int vertexOf(int wheel, int slot) const;
    void setPair(int wheel, int slot, const Tovk::vec3& left, const Tovk::vec3& right);
    void setColour(int vertex, unsigned colour);
    unsigned colourOf(int vertex) const;
    void setSurface(int vertex, float u, float v, unsigned colour);
    /// Rewrites the pairs at B and H and the transparent tip.
    void writeHead(int wheel, const sWheelInfo& w);
    /// Pinches the ring's oldest pair to a point and fades the sixteen oldest slots.
    void closeTail(int wheel, const sWheelInfo& w);

    Tovk::cRenderResGeometry mGeometry;
    Tovk::cRenderResModel mModel;
    std::unique_ptr<Tovk::cRenderNodeModel> mNode;
    std::vector<sWheelInfo> mWheels;
    int mWheelCount = 0;
    int mSegments = kMinSegments; ///< Per wheel.
    float mHalfWidth = 0.0f;
    float mSegmentLength = 0.0f;
    float* mPositions = nullptr; ///< Mapped from the first wheel update to endUpdate, null otherwise.
    float* mTangents = nullptr;
    float* mStatic = nullptr;
};
