/*
 * Passes transform changes between a model and its sub-nodes. A change marks the sub-node, its
 * ancestors, its descendants and the model dirty, and a later update builds world transforms from
 * the parent down. Both walks find children as index ranges into the model's node list, so the
 * ranges must match that list.
 */
#include "r3d-bgfx/scene/ModelSubNode.h"

#include "r3d-bgfx/animation/AnimationController.h"
#include "r3d-bgfx/scene/ModelNode.h"

namespace r3dBgfx
{

void ModelSubNode::getTransMatrices(const float** relative, const float** absolute)
{
    if (relative)
        *relative = _relTransform.x;
    if (absolute)
    {
        // The whole model is updated, not just this node, because the world transform builds on
        // every ancestor's.
        if (isDirty() && _model)
            _model->updateTransform();
        *absolute = _transform.x;
    }
}

IAnimatableNode* ModelSubNode::getANParent()
{
    return _parentSubNode;
}

namespace
{

void dirtyDescendants(ModelNode& model, const ModelSubNode& node)
{
    const std::vector<ModelSubNode*>& list = model.getNodeList();
    // The initial range, 0 to -1, is empty, so a node without children ends the recursion here.
    for (int i = node.getFirstChild(); i <= node.getLastChild(); ++i)
    {
        if (i < 0 || i >= static_cast<int>(list.size()))
            continue;
        ModelSubNode* child = list[i];
        if (child->isDirty())
            continue;
        child->setDirtyNonRoot(true);
        dirtyDescendants(model, *child);
    }
}

} // namespace

void ModelSubNode::markDirty()
{
    setDirtyNonRoot(true);
    if (!_model)
        return;
    // Without this the model could keep skinning matrices computed from the old relative
    // transform.
    _model->_skinningStale = true;
    // The next pose overwrites a relative transform set from outside, even on the frame it holds.
    if (_model->_animController)
        _model->_animController->invalidatePose();
    _model->setDirty(false);
    for (ModelSubNode* ancestor = _parentSubNode; ancestor; ancestor = ancestor->_parentSubNode)
        ancestor->setDirtyNonRoot(false);
    dirtyDescendants(*_model, *this);
}

void ModelSubNode::computeWorldTransform()
{
    // The parent's transform is read as it stands and must already be current. Without rotation or
    // scale, a relative x of 2 under a parent at x 10 gives 12.
    if (_parentSubNode)
        Matrix4f::fastMult43(_transform, _parentSubNode->getTransform(), _relTransform);
    else if (_model)
        Matrix4f::fastMult43(_transform, _model->getTransform(), _relTransform);
    else
        _transform = _relTransform;
}

void ModelSubNode::updateChildren()
{
    if (!_model)
        return;
    const std::vector<ModelSubNode*>& list = _model->getNodeList();
    for (int i = _firstChild; i <= _lastChild; ++i)
    {
        if (i >= 0 && i < static_cast<int>(list.size()))
            list[i]->updateTransform();
    }
}

void ModelSubNode::flagModelNodeList()
{
    if (_model)
        _model->_nodeListDirty = true;
}

} // namespace r3dBgfx
