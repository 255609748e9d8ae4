#pragma once

#include "r3d-bgfx/scene/ModelSubNode.h"

#include <cstdint>

namespace r3dBgfx
{

struct ModelSubNodeTpl;

struct JointNodeParams
{
    enum Enum
    {
        NameStr = 1,
        JointIndexI = 400 ///< read only
    };
};

/// A joint of a model's skeleton; its update feeds the model's skinning matrices.
class JointNode : public ModelSubNode
{
public:
    JointNode() : ModelSubNode(SceneNodeTypes::Joint) {}

    /// Copies joint index, name and relative transform.
    void init(const ModelSubNodeTpl& tpl);

    void setTransform(Vec3f translation, Vec3f rotation, Vec3f scale) override;
    void setTransform(const Matrix4f& matrix) override;
    void setFlags(int flags, bool set, bool recursive) override;
    int getParamI(int param) override;
    const char* getParamStr(int param) override;
    /// A point box at the joint's world position.
    BoundingBox getBBox() override;
    void onUpdateTransform() override;
    void onAttach() override;

    uint32_t getJointIndex() const { return _jointIndex; }
    const Matrix4f& getModelSpaceTransform() const { return _modelSpaceTransform; }

private:
    friend class ModelNode;

    /// The world transform and, while the model's skinning is stale, the model-space transform and
    /// skinning matrix; the children are left alone.
    void updateWorld();

    uint32_t _jointIndex = 0;
    Matrix4f _modelSpaceTransform; ///< relative to the model
};

} // namespace r3dBgfx
