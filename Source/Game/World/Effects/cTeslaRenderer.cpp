/*
 * Draws lightning as jagged ribbons that face the camera, rebuilt each frame in a mesh of fixed
 * capacity. A frame runs beginUpdate, then addLine for each bolt, then endUpdate: the first maps
 * the streams, empties the quad count and moves the jitter on, the second appends quads, and the
 * third unmaps and limits drawing to the quads written. The lines of one frame share the same
 * jitter and camera position, so they have to be added between those two calls.
 */
#include "Game/World/Effects/cTeslaRenderer.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderRoot.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

constexpr const char* kMaterial = "levels/materials/tesla.material";
constexpr const char* kBlendTexture = "vehicles/Weapons/lightning_blend.png";
constexpr const char* kGlowTexture = "vehicles/Weapons/lightning_glow.png";
constexpr int kGeometryFlags = 1024; ///< Kept in memory so its streams can be mapped.
constexpr int kTextureFlags = 4;
constexpr int kNoShadowFlag = 4;
constexpr int kMeshBatchCount = 302;
constexpr int kMeshVertREnd = 304;
constexpr float kJitterRate = 12.0f; ///< Jitter phase per second.
constexpr float kJitterSize = 0.1f;  ///< Share of the line's length a joint strays across it.
constexpr int kStaticFloats = 7;

} // namespace

cTeslaRenderer::cTeslaRenderer(int quadCapacity) : mQuadCapacity(std::max(0, quadCapacity))
{
    const int vertexCount = 4 * mQuadCapacity;
    const int indexCount = 6 * mQuadCapacity;
    char name[64];
    std::snprintf(name, sizeof(name), "Tesla_%p", static_cast<void*>(this));
    mGeometry = Tovk::cRenderResGeometry(name, kGeometryFlags);
    if (vertexCount > 0)
    {
        float* positions = nullptr;
        unsigned* indices = nullptr;
        float* texCoords = nullptr;
        Tovk::cRenderResGeometryData data(vertexCount, indexCount, &positions, &indices, nullptr, nullptr,
                                          nullptr, &texCoords, nullptr, nullptr);
        if (data.getData())
        {
            std::memset(positions, 0, size_t(vertexCount) * 12);
            for (int q = 0; q < mQuadCapacity; ++q)
            {
                // Quads share no vertices, so quad 1 uses 4 to 7 and the triangles 4, 6, 5 and 6,
                // 7, 5. The index list is written once; later only positions and texture
                // coordinates change.
                const unsigned c = unsigned(4 * q);
                const unsigned quad[6] = {c, c + 2, c + 1, c + 2, c + 3, c + 1};
                std::copy(quad, quad + 6, indices + 6 * q);
            }
            mGeometry.load(data);
        }
    }

    Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton;
    // The mesh description below names this same material by its path, not through mMaterial.
    mMaterial = Tovk::cRenderResMaterial(kMaterial, 0);
    if (root && !mMaterial.isLoaded())
        root->loadResource(mMaterial);
    const Tovk::cRenderResTexture blend(kBlendTexture, kTextureFlags);
    const Tovk::cRenderResTexture glow(kGlowTexture, kTextureFlags);
    if (root)
    {
        if (!blend.isLoaded())
            root->loadResource(blend);
        if (!glow.isLoaded())
            root->loadResource(glow);
    }
    mMaterial.setTexture("albedoMap", blend, 0, true);
    mMaterial.setTexture("albedo2Map", glow, 0, true);

    mModel = Tovk::cRenderResModel("", 0);
    Tovk::sRenderResModelMeshDesc mesh("mesh", kMaterial, 0, indexCount, 0, vertexCount - 1,
                                       Tovk::eRenderPrimitiveType::Triangles);
    mModel.load(name, &mesh, 1);
    mNode = std::make_unique<Tovk::cRenderNodeModel>(nullptr, mModel);
    mNode->setFlags(kNoShadowFlag, true);
    mTime = 0.0f;
    mQuadCount = 0;
}

cTeslaRenderer::~cTeslaRenderer()
{
    // Covers destruction between beginUpdate and endUpdate: the streams are unmapped while
    // mGeometry still holds them.
    if (mPositions || mStatic)
        mGeometry.unmapStream();
    mNode.reset();
    mMaterial = Tovk::cRenderResMaterial();
    mModel = Tovk::cRenderResModel();
    mGeometry = Tovk::cRenderResGeometry();
}

void cTeslaRenderer::beginUpdate(float dt, const Tovk::vec3& cameraPosition)
{
    mQuadCount = 0;
    mCameraPosition = cameraPosition;
    // When either mapping fails, addLine adds nothing and endUpdate sets the mesh to draw no
    // indices.
    mPositions =
        static_cast<float*>(mGeometry.mapStream(Tovk::eRenderResGeometryStream::Positions, true, true));
    mStatic =
        static_cast<float*>(mGeometry.mapStream(Tovk::eRenderResGeometryStream::StaticData, true, true));

    mTime += dt;
    // Each inner joint sways by a slow wave plus a quarter-size faster one, with different rates
    // and phases so that the joints do not move together. The sum stays within 1.25 * 0.1, an
    // eighth of the length used in addLine.
    const float a = kJitterRate * mTime;
    mJitter[0] = kJitterSize * (std::sin(1.2f + 1.1f * a) + 0.25f * std::cos(3.2f + 4.7f * a));
    mJitter[1] = kJitterSize * (std::sin(a) + 0.25f * std::sin(1.2f + 4.1f * a));
    mJitter[2] = kJitterSize * (std::sin(1.5f + 1.2f * a) + 0.25f * std::sin(3.2f + 4.7f * a));
    // Joint 4 reads this entry and so stays on the line, as joint 0 does through its fixed zero
    // offset.
    mJitter[3] = 0.0f;
}

void cTeslaRenderer::addLine(const Tovk::vec3& p, const Tovk::vec3& q)
{
    // A line that would bring the count up to mQuadCapacity is dropped whole, without a report.
    if (mQuadCount + kQuadsPerLine >= mQuadCapacity || !mPositions || !mStatic)
        return;
    Tovk::vec3 view = (p + q) * 0.5f - mCameraPosition;
    const Tovk::vec3 d = q - p;
    Tovk::vec3 side(0.0f, 0.0f, 0.0f);
    float length = 0.0f;
    // A line seen end-on, or one from the camera's own eye, has no side to spread across; its
    // ribbon collapses onto the line and shows nothing.
    if (view.lengthSquared() > 0.0f)
    {
        view.normalize();
        // The cross product of view direction and line is perpendicular to both, which turns the
        // ribbon's width toward the camera. Its length is the line's length as seen: a 10 unit
        // line gives 10 when viewed squarely and 5 at 30 degrees, so the jitter shrinks with
        // foreshortening.
        const Tovk::vec3 c(view.y * d.z - d.y * view.z, d.x * view.z - d.z * view.x,
                           d.y * view.x - d.x * view.y);
        length = c.length();
        if (length > 0.0f)
            side = c / length;
    }

    Tovk::vec3 joints[kQuadsPerLine + 1];
    float offsets[kQuadsPerLine + 1];
    float along[kQuadsPerLine + 1];
    for (int k = 0; k <= kQuadsPerLine; ++k)
    {
        joints[k] = p + d * (float(k) / float(kQuadsPerLine));
        offsets[k] = k == 0 ? 0.0f : length * mJitter[k - 1];
        // The coordinate grows by the same amount at each joint, and neighbouring quads use the
        // same value where they meet, so the texture runs on without a seam.
        along[k] = float(k) * length / kTextureRepeat;
    }
    for (int k = 0; k < kQuadsPerLine; ++k)
    {
        const int first = 4 * (mQuadCount + k);
        // The last two corners repeat as the first two of the next quad, which keeps the ribbon
        // closed at its bends.
        const Tovk::vec3 corners[4] = {joints[k] + side * (offsets[k] + kHalfWidth),
                                       joints[k] + side * (offsets[k] - kHalfWidth),
                                       joints[k + 1] + side * (offsets[k + 1] + kHalfWidth),
                                       joints[k + 1] + side * (offsets[k + 1] - kHalfWidth)};
        const float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        const float v[4] = {along[k], along[k], along[k + 1], along[k + 1]};
        for (int i = 0; i < 4; ++i)
        {
            std::memcpy(mPositions + 3 * (first + i), &corners[i], 12);
            float* st = mStatic + size_t(first + i) * kStaticFloats;
            st[0] = u[i];
            st[1] = v[i];
        }
    }
    mQuadCount += kQuadsPerLine;
}

void cTeslaRenderer::endUpdate()
{
    if (mPositions || mStatic)
        mGeometry.unmapStream();
    // The mesh is reached by its handle: a wrapper made for it would belong to no one and outlive
    // the model, one for every world that draws lightning.
    if (mNode)
        if (const int mesh = r3dGetNodeChild(mNode->getHandle(), 0))
        {
            // Vertices past the count still hold earlier frames' lines, and these limits keep them
            // from being drawn. Eight quads give 48 indices and last vertex 31; none give 0 and
            // -1.
            r3dSetNodeParamI(mesh, kMeshBatchCount, 6 * mQuadCount);
            r3dSetNodeParamI(mesh, kMeshVertREnd, 4 * mQuadCount - 1);
        }
    mPositions = nullptr;
    mStatic = nullptr;
}
