#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/math/Vec4f.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <cstdint>

namespace r3dBgfx
{

class GeometryResource;
class MaterialResource;
class MeshNode;
class ModelNode;

/// Copies of one mesh gathered for one render command, drawn together in one call.
struct DynamicBatch
{
    static constexpr unsigned kMaxCopies = 15;

    // The key: copies agree in all of these.
    int commandIndex = 0;
    const GeometryResource* geometry = nullptr;
    MaterialResource* material = nullptr;
    uint64_t overrideFlags = 0; ///< the override material's flags, 0 without one
    uint64_t renderState = 0;
    uint32_t batchStart = 0;
    uint32_t batchCount = 0;

    MeshNode* nodes[kMaxCopies] = {};
    Vec4f params[kMaxCopies]; ///< each copy's model shader parameters
};

/// The render function of mesh nodes (node type 2): for every render command it binds each visible
/// mesh's material, picks the vertices (the geometry's own, or skinned on the CPU into transient
/// memory), sets transforms and instancing data, and submits. Meshes of models that ask for dynamic
/// batching are gathered into batches of up to 15 copies drawn in one call.
class MeshRenderer
{
public:
    static constexpr unsigned kBatchBuckets = 127;
    static constexpr unsigned kBatchSlots = 4;
    static constexpr unsigned kMaxSkinningMatrices = 100;
    /// Combination flag bits the render function adds.
    static constexpr uint64_t kFlagGpuSkinning = 1ull << 31;
    static constexpr uint64_t kFlagDynamicBatch = 1ull << 30;
    static constexpr uint64_t kFlagInstancing = 1ull << 29;

    /// Creates "u_inst0" (at start-up and after a device reset).
    static void rendererInit();
    static void rendererDraw(const Vec3f& cameraPosition, const RenderableCommand* commands, unsigned count);

    /// Writes the mesh's vertex range into buffer, skinned on the CPU when the mesh is; false when
    /// no transient memory is left or the range or its joint indices do not fit the data.
    static bool uploadTransientGeometry(bgfx::TransientVertexBuffer& buffer, ModelNode& model, MeshNode& mesh,
                                        GeometryResource& geometry);
    static void rendererDynamicBatchDraw(const DynamicBatch& batch, unsigned copies,
                                         const RenderableCommand* commands, unsigned count);

    static bgfx::UniformHandle instanceParamUniform() { return _uniInstanceParam; }
    /// The sort depth of a blended draw: nearer draws get larger depths.
    static uint32_t blendedSortDepth(float distance);
    /// Whether a render state blends (a blend function or equation is set).
    static bool hasBlending(uint64_t state);

private:
    /// Gathers one copy of the index range [start, start + indexCount) of the mesh's model, drawn with
    /// the mesh's material, state and transform.
    static void gatherIntoBatch(MeshNode& mesh, ModelNode& model, uint32_t start, uint32_t indexCount,
                                int commandIndex, const RenderableCommand* commands, unsigned count);
    /// Counts, per command, the visible meshes of each model that may be drawn whole.
    static void tallyWholeModels(const RenderableCommand* commands, unsigned count);
    /// Whether the model's meshes are drawn as one copy for the command: every one of them visible in
    /// it and all alike in material, state and transform. The first of its meshes met gathers the
    /// copy; the others are then skipped.
    static bool drawnWhole(ModelNode& model, unsigned commandIndex);

    static bgfx::UniformHandle _uniInstanceParam;
};

} // namespace r3dBgfx
