#include "r3d-bgfx/scene/SceneManager.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneNode.h"

#include <algorithm>

namespace r3dBgfx
{

SceneManager::SceneManager()
{
    // Slot 0 would be handle 1, which names the root.
    _nodes.push_back(nullptr);
}

SceneManager::~SceneManager()
{
    // Sub-nodes live inside their models: only root nodes are deleted, and a model detaching
    // unlists its own sub-nodes first.
    removeAllNodes();
}

int SceneManager::addNode(SceneNode* node)
{
    if (!node)
        return 0;
    node->onAttach();
    node->markDirty();

    int slot;
    if (!_freeSlots.empty())
    {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
        _nodes[slot] = node;
    }
    else
    {
        slot = static_cast<int>(_nodes.size());
        _nodes.push_back(node);
    }
    node->_handle = slot + 1;
    return node->_handle;
}

void SceneManager::removeNode(SceneNode& node)
{
    const int slot = node._handle - 1;
    // A sub-node removed on its own is unlisted already when its model goes; unlisting it again
    // would free its slot twice and hand one slot to two later nodes.
    if (node._handle == 0 || slot >= static_cast<int>(_nodes.size()) || _nodes[slot] != &node)
        return;

    node.onDetach();
    const bool root = node.isRootNode();
    if (root)
        std::replace(_dirtyNodes.begin(), _dirtyNodes.end(), &node, static_cast<SceneNode*>(nullptr));
    if (node._handle == kRootNodeHandle)
        return;

    _nodes[slot] = nullptr;
    _freeSlots.push_back(slot);
    node._handle = 0;
    if (root)
        delete &node;
}

int SceneManager::removeAllNodes()
{
    int count = 0;
    for (size_t slot = 0; slot < _nodes.size(); ++slot)
    {
        SceneNode* node = _nodes[slot];
        if (node && node->isRootNode())
        {
            removeNode(*node);
            ++count;
        }
    }
    return count;
}

int SceneManager::getNodeCount() const
{
    return static_cast<int>(
        std::count_if(_nodes.begin(), _nodes.end(), [](SceneNode* n) { return n && n->isRootNode(); }));
}

SceneNode* SceneManager::resolveNodeHandle(int handle) const
{
    const int slot = handle - 1;
    if (slot <= 0 || slot >= static_cast<int>(_nodes.size()))
        return nullptr;
    return _nodes[slot];
}

SceneNode* SceneManager::getNextNode(int type, int start) const
{
    for (size_t slot = static_cast<size_t>(std::max(start, 0)); slot < _nodes.size(); ++slot)
    {
        SceneNode* node = _nodes[slot];
        if (node && node->isRootNode() && (type == 0 || node->getType() == type))
            return node;
    }
    return nullptr;
}

void SceneManager::updateNodes()
{
    // Index loop: an update may queue further nodes. The nodes are cold by the time the frame draws,
    // so their memory is asked for in stages a node apart, each stage reading only what the one before
    // asked for: the node three ahead, the sub-nodes of the model two ahead, and the visibility items
    // of the meshes of the model one ahead. A model brought up to date since it was queued (a walker at
    // its pose) needs neither.
    const auto model = [this](size_t i) -> ModelNode*
    {
        SceneNode* node = i < _dirtyNodes.size() ? _dirtyNodes[i] : nullptr;
        return node && node->getType() == SceneNodeTypes::Model ? static_cast<ModelNode*>(node) : nullptr;
    };
    for (size_t i = 0; i < _dirtyNodes.size(); ++i)
    {
        if (i + 3 < _dirtyNodes.size() && _dirtyNodes[i + 3])
            _dirtyNodes[i + 3]->prefetch();
        if (ModelNode* ahead = model(i + 2); ahead && ahead->isDirty())
            ahead->prefetchSubNodes();
        if (ModelNode* next = model(i + 1); next && next->isDirty())
            next->prefetchRenderables();
        if (SceneNode* node = _dirtyNodes[i])
            node->updateTransform();
    }
    _dirtyNodes.clear();
}

int SceneManager::castRay(const Vec3f& origin, const Vec3f& direction, int maxResults,
                          const std::vector<SceneNode*>* nodes)
{
    _castRayResults.clear();
    _rayOrigin = origin;
    _rayDirection = direction;
    _maxResults = maxResults;

    const std::vector<SceneNode*>& candidates = nodes ? *nodes : _nodes;
    constexpr uint16_t kQueryMask = SceneNodeFlags::Drawn | SceneNodeFlags::RayQueryable;
    for (SceneNode* node : candidates)
    {
        if (!node || !node->isRootNode() || (node->getFlags() & kQueryMask) != kQueryMask)
            continue;
        Vec3f point;
        if (!node->checkIntersection(origin, direction, point))
            continue;

        CastRayResult hit{node, (point - origin).length(), point};
        auto farther = std::find_if(_castRayResults.begin(), _castRayResults.end(),
                                    [&](const CastRayResult& r) { return r.distance > hit.distance; });
        _castRayResults.insert(farther, hit);
        if (maxResults > 0 && static_cast<int>(_castRayResults.size()) > maxResults)
            _castRayResults.pop_back();
    }
    return static_cast<int>(_castRayResults.size());
}

bool SceneManager::getCastRayResult(int index, CastRayResult& result) const
{
    if (index < 0 || index >= static_cast<int>(_castRayResults.size()))
        return false;
    result = _castRayResults[index];
    return true;
}

bool SceneManager::checkIntersection(SceneNode& node, const Vec3f& origin, const Vec3f& direction)
{
    constexpr uint16_t kQueryMask = SceneNodeFlags::Drawn | SceneNodeFlags::RayQueryable;
    if ((node.getFlags() & kQueryMask) != kQueryMask)
        return false;
    Vec3f point;
    return node.checkIntersection(origin, direction, point);
}

int SceneManager::frustumTest(CameraNode& camera, bool, bool)
{
    sFrustumList frustums;
    const Frustum& f = camera.getFrustum();
    Plane planes[Frustum::PlaneCount];
    for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
        planes[i] = f.getPlane(i);
    frustums.add(planes, SceneNodeFlags::Drawn, -1);
    Scene& scene = Modules::visScene();
    scene.collectRenderables(frustums, nullptr);
    return static_cast<int>(scene.getVisibleRenderables().size());
}

SceneNode* SceneManager::getFrustumTestResult(int index) const
{
    const auto& visible = Modules::visScene().getVisibleRenderables();
    if (index < 0 || index >= static_cast<int>(visible.size()))
        return nullptr;
    return visible[index].node;
}

int SceneManager::checkNodeVisibility(SceneNode& node, CameraNode& camera, bool, bool)
{
    if (node.isDirty())
        updateNodes();
    return camera.getFrustum().cullBox(node.getBBox()) ? -1 : 0;
}

} // namespace r3dBgfx
