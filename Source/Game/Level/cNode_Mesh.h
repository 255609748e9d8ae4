#pragma once

#include "Game/Level/cNode.h"

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// A static model of a mesh template, drawn in the level world's render world.
class cNode_Mesh : public cNode
{
public:
    explicit cNode_Mesh(unsigned templateId) : cNode(templateId) {}
    ~cNode_Mesh() override;

    eNodeType::Enum getType() const override { return eNodeType::Mesh; }
    /// With no render node the outputs are left as they are.
    void getWorldBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void getLocalBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void create() override;
    void destroy() override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void updateTransform() override;

    Tovk::cRenderNodeModel* getRenderNode() const { return mRenderNode; }

private:
    Tovk::cRenderNodeModel* mRenderNode = nullptr; ///< Owned; null until created.
};
