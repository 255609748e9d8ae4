/*
 * Supplies the defaults that node types inherit, with one matrix serving as both relative and
 * absolute transform. Setting a transform goes through markDirty, which in the base puts a clean
 * root node on the scene manager's dirty list. The manager's update then calls updateTransform,
 * which runs the node's hook and clears the flag.
 */
#include "r3d-bgfx/scene/SceneNode.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/scene/SceneManager.h"
#include "r3d-bgfx/scene/SceneStrings.h"

#include <climits>
#include <limits>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 0.017453292f;
}

void SceneNode::setTransform(Vec3f translation, Vec3f rotation, Vec3f scale)
{
    Matrix4f m = Matrix4f::ScaleMat(scale.x, scale.y, scale.z);
    // Scale comes first and translation last; otherwise the scale would stretch the offset or the
    // rotation would swing it round the origin.
    m.rotate(rotation.x * kDegToRad, rotation.y * kDegToRad, rotation.z * kDegToRad);
    m.translate(translation.x, translation.y, translation.z);
    _transform = m;
    markDirty();
}

void SceneNode::setTransform(const Matrix4f& matrix)
{
    _transform = matrix;
    markDirty();
}

void SceneNode::getTransMatrices(const float** relative, const float** absolute)
{
    if (relative)
        *relative = _transform.x;
    if (absolute)
        *absolute = _transform.x;
}

void SceneNode::setFlags(int flags, bool set, bool)
{
    if (set)
        _flags = static_cast<uint16_t>(_flags | flags);
    else
        _flags = static_cast<uint16_t>(_flags & ~flags);
}

int SceneNode::getParamI(int)
{
    Modules::setError("Invalid param in r3dGetNodeParamI");
    return INT_MIN;
}

void SceneNode::setParamI(int, int)
{
    Modules::setError("Invalid param in r3dSetNodeParamI");
}

float SceneNode::getParamF(int, int)
{
    Modules::setError("Invalid param in r3dGetNodeParamF");
    return std::numeric_limits<float>::quiet_NaN();
}

void SceneNode::setParamF(int, int, float)
{
    Modules::setError("Invalid param in r3dSetNodeParamF");
}

const char* SceneNode::getParamStr(int)
{
    Modules::setError("Invalid param in r3dGetNodeParamStr");
    return emptyCString;
}

void SceneNode::setParamStr(int, const char*)
{
    Modules::setError("Invalid param in r3dSetNodeParamStr");
}

BoundingBox SceneNode::getBBox()
{
    return BoundingBox();
}

bool SceneNode::checkIntersection(const Vec3f&, const Vec3f&, Vec3f&)
{
    return false;
}

void SceneNode::setDirty(bool transformed)
{
    // Only the change from clean to dirty queues, so several moves before one update add one
    // entry.
    if (isRootNode() && !_dirty && Modules::hasSceneManager())
        Modules::sceneMan().queueDirty(*this);
    _dirty = true;
    _transformed = _transformed || transformed;
}

void SceneNode::updateTransform()
{
    if (!_dirty)
        return;
    // The flag drops after the hook, so a setDirty on this node from inside it neither queues the
    // node again nor leaves it dirty.
    onUpdateTransform();
    _dirty = false;
}

} // namespace r3dBgfx
