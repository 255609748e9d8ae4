#pragma once

#include "r3d-bgfx/animation/IAnimatableNode.h"
#include "r3d-bgfx/scene/SceneNode.h"

#include <string>

namespace r3dBgfx
{

class ModelNode;

/// A mesh or joint of a model: placed relative to its parent (another sub-node or the model),
/// transformed and destroyed by its model, and animated through IAnimatableNode.
class ModelSubNode : public SceneNode, public IAnimatableNode
{
public:
    explicit ModelSubNode(int type) : SceneNode(type) {}

    /// relative: relTransform; absolute: the world transform, brought up to date first when dirty.
    void getTransMatrices(const float** relative, const float** absolute) override;
    bool isRootNode() override { return false; }
    /// Dirties the node and its descendants and queues the model.
    void markDirty() override;

    const std::string& getANName() override { return _name; }
    IAnimatableNode* getANParent() override;
    Matrix4f& getANRelTransRef() override { return _relTransform; }

    const Matrix4f& getRelTransform() const { return _relTransform; }
    const std::string& getName() const { return _name; }
    ModelNode* getModel() const { return _model; }
    /// The parent sub-node, or null when the parent is the model.
    ModelSubNode* getParentSubNode() const { return _parentSubNode; }
    int getFirstChild() const { return _firstChild; }
    int getLastChild() const { return _lastChild; }

protected:
    friend class ModelNode;

    /// The parent's world transform times relTransform (relTransform alone without a parent).
    void computeWorldTransform();
    void updateChildren();
    /// Sets the model's nodeListDirty.
    void flagModelNodeList();

    Matrix4f _relTransform;
    std::string _name;
    ModelNode* _model = nullptr;
    ModelSubNode* _parentSubNode = nullptr; ///< null: the parent is the model
    int _firstChild = 0;                    ///< children are the model's nodeList[firstChild, lastChild]
    int _lastChild = -1;
};

} // namespace r3dBgfx
