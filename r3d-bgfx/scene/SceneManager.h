#pragma once

#include "r3d-bgfx/math/Vec3f.h"

#include <vector>

namespace r3dBgfx
{

class CameraNode;
class SceneNode;

struct CastRayResult
{
    SceneNode* node = nullptr;
    float distance = 0.0f;
    Vec3f intersection;
};

/// The table of every node, addressed by handle (slot index + 1). Slot 0 stays empty, so handle 1
/// names the root and no node. Root nodes are owned here; a model owns its sub-nodes, which are
/// listed here too so that they have handles.
class SceneManager
{
public:
    SceneManager();
    /// Removes every root node still listed (a model taking its sub-nodes with it).
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// Attaches the node and gives it a slot, last-freed first; 0 for null.
    int addNode(SceneNode* node);
    /// Detaches the node and frees its slot, deleting it when it is a root node. A node that is no
    /// longer listed (a sub-node removed before its model) is left alone.
    void removeNode(SceneNode& node);
    /// Removes every root node in slot order; returns how many.
    int removeAllNodes();
    /// The number of root nodes listed.
    int getNodeCount() const;
    /// The node of that handle, or null (0, 1, out of range, freed).
    SceneNode* resolveNodeHandle(int handle) const;
    /// The first root node at slot index start or later of that type (0: any type).
    SceneNode* getNextNode(int type, int start) const;
    /// Brings every node queued dirty up to date.
    void updateNodes();

    /// Casts the segment origin to origin + direction against the listed nodes (all when null);
    /// keeps at most maxResults hits (all when 0 or less), nearest first. Returns their number.
    int castRay(const Vec3f& origin, const Vec3f& direction, int maxResults,
                const std::vector<SceneNode*>* nodes = nullptr);
    /// False, leaving result untouched, for an index out of range.
    bool getCastRayResult(int index, CastRayResult& result) const;
    /// False unless the node is drawn and answers ray queries; otherwise the node's own test.
    bool checkIntersection(SceneNode& node, const Vec3f& origin, const Vec3f& direction);

    /// Culls every renderable against the camera's frustum alone; the number visible.
    int frustumTest(CameraNode& camera, bool, bool);
    SceneNode* getFrustumTestResult(int index) const;
    /// -1 when the camera culls the node's box, else 0.
    int checkNodeVisibility(SceneNode& node, CameraNode& camera, bool, bool);

private:
    friend class SceneNode;

    void queueDirty(SceneNode& node) { _dirtyNodes.push_back(&node); }

    std::vector<SceneNode*> _nodes;      ///< slot i holds handle i + 1; slot 0 stays empty
    std::vector<int> _freeSlots;         ///< freed slot indices, reused last first
    std::vector<SceneNode*> _dirtyNodes; ///< root nodes made dirty since the last update; may hold nulls
    std::vector<CastRayResult> _castRayResults; ///< nearest first
    Vec3f _rayOrigin;
    Vec3f _rayDirection;
    int _maxResults = 0;
};

} // namespace r3dBgfx
