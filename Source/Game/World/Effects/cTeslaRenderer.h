#pragma once

#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"

#include <memory>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// One dynamic mesh of camera-facing, jittering lightning ribbons, rewritten every frame from the
/// lines added between beginUpdate and endUpdate. Quad q uses vertices 4q to 4q + 3; a line takes four
/// quads, so a capacity of Q quads draws fewer than Q / 4 lines.
class cTeslaRenderer
{
public:
    static constexpr int kQuadsPerLine = 4;
    static constexpr float kHalfWidth = 1.0f;      ///< Units on each side of the line.
    static constexpr float kTextureRepeat = 32.0f; ///< Units along the line per texture length.

    explicit cTeslaRenderer(int quadCapacity);
    ~cTeslaRenderer();
    cTeslaRenderer(const cTeslaRenderer&) = delete;
    cTeslaRenderer& operator=(const cTeslaRenderer&) = delete;

    /// Starts a frame: maps the streams and draws the frame's jitter.
    void beginUpdate(float dt, const Tovk::vec3& cameraPosition);
    /// Dropped when the capacity is used up.
    void addLine(const Tovk::vec3& from, const Tovk::vec3& to);
    /// Unmaps the streams and draws only the quads written this frame.
    void endUpdate();

    int getQuadCount() const { return mQuadCount; }
    int getQuadCapacity() const { return mQuadCapacity; }
    Tovk::cRenderNodeModel* getNode() const { return mNode.get(); }

private:
    Tovk::cRenderResGeometry mGeometry;
    Tovk::cRenderResModel mModel;
    Tovk::cRenderResMaterial mMaterial;
    std::unique_ptr<Tovk::cRenderNodeModel> mNode;
    int mQuadCapacity = 0;
    int mQuadCount = 0;
    Tovk::vec3 mCameraPosition;
    float mTime = 0.0f;          ///< s since creation.
    float mJitter[4] = {};       ///< Offsets of the three inner joints across the line; the last is 0.
    float* mPositions = nullptr; ///< Mapped between beginUpdate and endUpdate, null otherwise.
    float* mStatic = nullptr;
};
