#pragma once

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/scene/ModelSubNode.h"

#include <cstdint>

namespace r3dBgfx
{

struct ModelSubNodeTpl;

/// Mesh parameter ids.
struct MeshNodeParams
{
    enum Enum
    {
        NameStr = 1,
        MatResI = 300,
        BatchStartI = 301,
        BatchCountI = 302,
        VertRStartI = 303,
        VertREndI = 304,
        BatchableI = 306
    };
};

/// A drawable piece of a model: a material and ranges of the geometry's indices and vertices,
/// listed in the visibility scene with its world box.
class MeshNode : public ModelSubNode
{
public:
    MeshNode() : ModelSubNode(SceneNodeTypes::Mesh) {}

    /// Copies material, primitive state, ranges, relative transform and name.
    void init(const ModelSubNodeTpl& tpl);

    void setTransform(Vec3f translation, Vec3f rotation, Vec3f scale) override;
    void setTransform(const Matrix4f& matrix) override;
    void setFlags(int flags, bool set, bool recursive) override;
    int getParamI(int param) override;
    void setParamI(int param, int value) override;
    const char* getParamStr(int param) override;
    BoundingBox getBBox() override { return _worldBox; }
    bool checkIntersection(const Vec3f& origin, const Vec3f& direction, Vec3f& point) override;
    void onDetach() override;
    void onUpdateTransform() override;
    void onAttach() override;

    MaterialResource* getMaterial() const { return _material.get(); }
    uint64_t getRenderState() const { return _renderState; }
    uint32_t getBatchStart() const { return _batchStart; }
    uint32_t getBatchCount() const { return _batchCount; }
    uint32_t getVertRStart() const { return _vertRStart; }
    uint32_t getVertREnd() const { return _vertREnd; }
    bool isBatchable() const { return _batchable; }
    bool isGpuSkinned() const { return _gpuSkinned; }
    bool isSoftwareSkinned() const { return _softwareSkinned; }
    int getRenderableHandle() const { return _renderableHandle; }
    const BoundingBox& getLocalBox() const { return _localBox; }
    const BoundingBox& getWorldBox() const { return _worldBox; }

private:
    friend class ModelNode;

    /// The world transform and box from the parent's world transform; the children are left alone.
    void updateWorld();

    SmartResPtr<MaterialResource> _material;
    uint64_t _renderState = 0; ///< extra bgfx state bits; primitive bits 0: triangle lists
    uint32_t _batchStart = 0;
    uint32_t _batchCount = 0;
    uint32_t _vertRStart = 0;
    uint32_t _vertREnd = 0; ///< inclusive
    bool _batchable = true;
    bool _gpuSkinned = false;
    bool _softwareSkinned = false;
    int _renderableHandle = 0;
    BoundingBox _localBox; ///< model space
    BoundingBox _worldBox;
};

} // namespace r3dBgfx
