/*
 * Keeps a joint's transform relative to its parent and derives from it a world transform, a
 * model-space transform and one skinning matrix in the owning model's table. Setting a transform
 * changes the relative one and tells the model that joints moved; updateWorld works out the rest
 * later. It reads the parent joint's model-space transform, so parents must be updated before
 * their children. ModelNode calls updateWorld directly, while onUpdateTransform also goes on to
 * the children.
 */
#include "r3d-bgfx/scene/JointNode.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/scene/ModelNode.h"

namespace r3dBgfx
{

void JointNode::init(const ModelSubNodeTpl& tpl)
{
    _jointIndex = tpl.jointIndex;
    _name = tpl.name;
    _relTransform = tpl.relativeTransform;
}

void JointNode::setTransform(Vec3f translation, Vec3f rotation, Vec3f scale)
{
    // SceneNode::setTransform leaves its result in _transform, which here holds the world
    // transform. So the world is saved, the result moved to _relTransform and the world put back.
    const Matrix4f world = _transform;
    SceneNode::setTransform(translation, rotation, scale);
    _relTransform = _transform;
    _transform = world;
    if (_model)
        _model->_jointsMoved = true;
}

void JointNode::setTransform(const Matrix4f& matrix)
{
    _relTransform = matrix;
    markDirty();
    if (_model)
        _model->_jointsMoved = true;
}

void JointNode::setFlags(int flags, bool set, bool recursive)
{
    SceneNode::setFlags(flags, set, recursive);
    if (!recursive || !_model)
        return;
    const std::vector<ModelSubNode*>& list = _model->getNodeList();
    for (int i = _firstChild; i <= _lastChild; ++i)
    {
        // The bounds check also covers a list that ModelNode::onDetach has emptied.
        if (i >= 0 && i < static_cast<int>(list.size()))
            list[i]->setFlags(flags, set, recursive);
    }
}

int JointNode::getParamI(int param)
{
    if (param == JointNodeParams::JointIndexI)
        return static_cast<int>(_jointIndex);
    return SceneNode::getParamI(param);
}

const char* JointNode::getParamStr(int param)
{
    if (param == JointNodeParams::NameStr)
        return _name.c_str();
    return SceneNode::getParamStr(param);
}

BoundingBox JointNode::getBBox()
{
    const Vec3f position = _transform.getTrans();
    return BoundingBox(position, position);
}

void JointNode::onUpdateTransform()
{
    updateWorld();
    // Without geometry a joint's update never reached its children.
    if (_model && _model->getGeometry())
        updateChildren();
}

void JointNode::updateWorld()
{
    computeWorldTransform();
    GeometryResource* geometry = _model ? _model->getGeometry() : nullptr;
    if (!geometry)
        return;

    // The model-space transforms and skinning matrices depend on the relative transforms alone:
    // a model that only moved keeps them.
    if (!_model->_skinningStale)
        return;

    // A joint at the top, or one below a mesh, starts from its own relative transform.
    if (_parentSubNode && _parentSubNode->getType() == SceneNodeTypes::Joint)
        _modelSpaceTransform = static_cast<JointNode*>(_parentSubNode)->_modelSpaceTransform * _relTransform;
    else
        _modelSpaceTransform = _relTransform;

    const std::vector<Joint>& skeleton = geometry->getJoints();
    // Joint 0 writes no matrix here, so its rows stay as ModelNode::setGeometryRes or
    // setSkinningMat left them.
    if (_jointIndex != 0 && _jointIndex < _model->getSkeletonJointCount() && _jointIndex < skeleton.size())
    {
        Matrix4f invBind = skeleton[_jointIndex].invBindMat;
        if (!_model->_animSkeleton.empty())
        {
            // A skeleton set from outside (updateAnimSkeleton) meets the bind pose turned a quarter
            // turn about x: each column (x, y, z, w) becomes (x, -z, y, w).
            for (unsigned column = 0; column < 4; ++column)
            {
                // Both values are read before either is written: (1, 2, 3, 0) becomes (1, -3, 2,
                // 0).
                const float y = invBind.at(column, 1);
                const float z = invBind.at(column, 2);
                invBind.at(column, 1) = -z;
                invBind.at(column, 2) = y;
            }
        }
        _model->writeSkinningMat(_jointIndex, _modelSpaceTransform * invBind);
    }
}

void JointNode::onAttach()
{
    flagModelNodeList();
}

} // namespace r3dBgfx
