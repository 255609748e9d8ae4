/*
 * Represents one drawable range of a model's geometry and keeps its world transform, its world box
 * and its entry in the visibility scene in step. Setting a transform changes only the relative
 * one; updateWorld later combines it with the parent's and sends the new box to the scene. A
 * _renderableHandle of 0 means that the mesh is not listed. ModelNode fills in the parent, the
 * child range, the skinning choice and the local box, and calls updateWorld itself when it brings
 * the whole model up to date.
 */
#include "r3d-bgfx/scene/MeshNode.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/models/ModelResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/scene/RayIntersection.h"
#include "r3d-bgfx/scene/Scene.h"

namespace r3dBgfx
{

namespace
{
/// bgfx's primitive-type bits; all 0 for triangle lists.
constexpr uint64_t kPrimitiveMask = UINT64_C(0x0007000000000000);
// A mesh must carry both flags to be hit by a ray.
constexpr uint16_t kQueryMask = SceneNodeFlags::Drawn | SceneNodeFlags::RayQueryable;
} // namespace

// The model pointer, parent and child range are set afterwards by ModelNode::instantiateSubNodes,
// and the skinning flags by ModelNode::chooseSkinning.
void MeshNode::init(const ModelSubNodeTpl& tpl)
{
    _material = tpl.material;
    _renderState = tpl.primitiveState;
    _batchStart = tpl.batchStart;
    _batchCount = tpl.batchCount;
    _vertRStart = tpl.vertRStart;
    _vertREnd = tpl.vertREnd;
    _relTransform = tpl.relativeTransform;
    _name = tpl.name;
}

void MeshNode::setTransform(Vec3f translation, Vec3f rotation, Vec3f scale)
{
    // The base builds into the node's transform; a sub-node keeps that one for the world transform.
    const Matrix4f world = _transform;
    SceneNode::setTransform(translation, rotation, scale);
    _relTransform = _transform;
    _transform = world;
}

void MeshNode::setTransform(const Matrix4f& matrix)
{
    // The world transform stays at its old value until the next update.
    _relTransform = matrix;
    markDirty();
}

void MeshNode::setFlags(int flags, bool set, bool recursive)
{
    SceneNode::setFlags(flags, set, recursive);
    // Follows the base call so that getFlags() already includes the change.
    if (_renderableHandle != 0 && Modules::hasVisScene())
        Modules::visScene().updateRenderableNode(_renderableHandle, getFlags());
    if (!recursive || !_model)
        return;
    const std::vector<ModelSubNode*>& list = _model->getNodeList();
    // A mesh without children has _lastChild one below _firstChild, so the loop does not run.
    for (int i = _firstChild; i <= _lastChild; ++i)
    {
        if (i >= 0 && i < static_cast<int>(list.size()))
            list[i]->setFlags(flags, set, recursive);
    }
}

int MeshNode::getParamI(int param)
{
    switch (param)
    {
    case MeshNodeParams::MatResI:
        return _material ? _material->getHandle() : 0;
    case MeshNodeParams::BatchStartI:
        return static_cast<int>(_batchStart);
    case MeshNodeParams::BatchCountI:
        return static_cast<int>(_batchCount);
    case MeshNodeParams::VertRStartI:
        return static_cast<int>(_vertRStart);
    case MeshNodeParams::VertREndI:
        return static_cast<int>(_vertREnd);
    case MeshNodeParams::BatchableI:
        return _batchable ? 1 : 0;
    default:
        return SceneNode::getParamI(param);
    }
}

void MeshNode::setParamI(int param, int value)
{
    switch (param)
    {
    case MeshNodeParams::MatResI:
    {
        // Unlike a light, a mesh cannot give up its material here: 0 is treated as an invalid
        // handle and the current material stays.
        Resource* res = value != 0 ? Modules::resMan().resolveResHandle(value) : nullptr;
        if (!res || res->getType() != ResourceTypes::Material)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DMesh::MatResI");
            return;
        }
        _material = static_cast<MaterialResource*>(res);
        return;
    }
    case MeshNodeParams::BatchStartI:
        _batchStart = static_cast<uint32_t>(value);
        return;
    case MeshNodeParams::BatchCountI:
        _batchCount = static_cast<uint32_t>(value);
        return;
    case MeshNodeParams::VertRStartI:
        _vertRStart = static_cast<uint32_t>(value);
        return;
    case MeshNodeParams::VertREndI:
        _vertREnd = static_cast<uint32_t>(value);
        return;
    case MeshNodeParams::BatchableI:
        _batchable = value != 0;
        return;
    default:
        SceneNode::setParamI(param, value);
    }
}

const char* MeshNode::getParamStr(int param)
{
    if (param == MeshNodeParams::NameStr)
        return _name.c_str();
    return SceneNode::getParamStr(param);
}

// Runs the cheap tests first: primitive type and flags, then the world box, then the triangles one
// by one. point is in world space and is written only on a hit.
bool MeshNode::checkIntersection(const Vec3f& origin, const Vec3f& direction, Vec3f& point)
{
    if ((_renderState & kPrimitiveMask) != 0 || (getFlags() & kQueryMask) != kQueryMask)
        return false;
    if (!rayAABBIntersection(origin, direction, _worldBox.min, _worldBox.max))
        return false;
    GeometryResource* geometry = _model ? _model->getGeometry() : nullptr;
    if (!geometry || !geometry->getIndices() || !geometry->getPositions())
        return false;

    // The ray is taken into the mesh's space once, so the vertices need no transforming. The
    // direction is the difference of two transformed points, which cancels the translation.
    const Matrix4f toLocal = _transform.inverted();
    const Vec3f localOrigin = toLocal * origin;
    const Vec3f localDirection = toLocal * (origin + direction) - localOrigin;

    const uint16_t* indices = geometry->getIndices();
    const Vec3f* positions = geometry->getPositions();
    // Counted in 64 bits so that start plus count cannot wrap: 4294967295 + 6 would come out as 5
    // in 32 bits.
    const uint64_t indexCount = static_cast<uint64_t>(geometry->getIndexCount());
    const uint32_t vertexCount = static_cast<uint32_t>(geometry->getVertexCount());
    // A range that reaches past the geometry's indices is tested only as far as they go.
    const uint64_t end = std::min<uint64_t>(uint64_t(_batchStart) + _batchCount, indexCount);

    bool hit = false;
    float nearest = 0.0f;
    Vec3f nearestPoint;
    // Indices left over after the last full triangle are ignored: a range of 8 tests two
    // triangles.
    for (uint64_t i = _batchStart; i + 3 <= end; i += 3)
    {
        const uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
            continue;
        Vec3f p;
        if (!rayTriangleIntersection(localOrigin, localDirection, positions[a], positions[b], positions[c],
                                     p))
            continue;
        // Measured in the mesh's space. The hits lie on one line, so their order along the ray is
        // the same there as in the world, even under uneven scale.
        const float distance = (p - localOrigin).length();
        if (!hit || distance < nearest)
        {
            hit = true;
            nearest = distance;
            nearestPoint = p;
        }
    }
    if (hit)
        point = _transform * nearestPoint;
    return hit;
}

void MeshNode::onDetach()
{
    if (_renderableHandle != 0 && Modules::hasVisScene())
        Modules::visScene().removeRenderableNode(_renderableHandle);
    // Later flag changes and updates see 0 and leave the scene alone.
    _renderableHandle = 0;
}

// The route for a mesh updated on its own. ModelNode::onUpdateTransform visits the sub-nodes
// itself and therefore calls updateWorld, which does not go on to the children.
void MeshNode::onUpdateTransform()
{
    updateWorld();
    updateChildren();
}

void MeshNode::updateWorld()
{
    computeWorldTransform();
    // Starts again from the local box each time; transforming the previous world box would make it
    // grow with every rotation.
    _worldBox = _localBox;
    _worldBox.transform(_transform);
    if (_renderableHandle != 0 && Modules::hasVisScene())
        Modules::visScene().updateLiveRenderableNode(_renderableHandle, _worldBox);
}

void MeshNode::onAttach()
{
    flagModelNodeList();
    // The world box is not part of this call; updateWorld sends it once the handle is set.
    if (Modules::hasVisScene())
        _renderableHandle =
            Modules::visScene().addRenderableNode(this, _model, SceneNodeTypes::Mesh, getFlags());
}

} // namespace r3dBgfx
