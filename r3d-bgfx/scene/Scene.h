#pragma once

#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Frustum.h"
#include "r3d-bgfx/math/Plane.h"
#include "r3d-bgfx/math/Vec3f.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace r3dBgfx
{

class SceneNode;

/// The frustums one culling pass tests, six planes each. A frustum that names a parent sees only
/// items that an earlier frustum of the list already saw.
struct sFrustumList
{
    /// Frustums at this index or later never set a bit.
    static constexpr int kMaxBits = 32;

    std::vector<Plane> planes;   ///< six consecutive planes per frustum
    std::vector<int> parents;    ///< -1 when none
    std::vector<uint16_t> masks; ///< node flags the frustum tests

    /// Appends a frustum; returns its index.
    int add(const Plane* sixPlanes, uint16_t mask, int parent);
    void clear();
    int size() const { return static_cast<int>(masks.size()); }
};

struct RenderableItem
{
    SceneNode* node = nullptr; ///< null for a free entry
    void* userData = nullptr;  ///< the owning model of a mesh; the key of the filter set
    uint32_t type = 0;         ///< node type, which selects the render function
    uint16_t mask = 0;         ///< the node's flags
    BoundingBox bbox;          ///< world space
};

struct VisibleRenderableItem
{
    uint32_t type = 0;
    uint32_t frustumBits = 0; ///< bit i: visible in frustum i of the list
    SceneNode* node = nullptr;
};

struct LightItem
{
    SceneNode* node = nullptr; ///< null for a free entry
    void* userData = nullptr;
    uint16_t mask = 0;                    ///< the light's flags
    Vec3f corners[Frustum::kCornerCount]; ///< the light volume, world space
};

struct VisibleLightItem
{
    SceneNode* light = nullptr;
    int lightFrustum = -1;  ///< filled by the renderer
    int shadowFrustum = -1; ///< filled by the renderer
};

/// The visibility scene: renderable items with world boxes and light items with volume corners,
/// culled in one linear pass against a list of frustums. Handles are index + 1; freed entries are
/// reused last first. It stores pointers only. Every addition or removal empties the visible list
/// it touches, since that list may point at the item.
class Scene
{
public:
    int addRenderableNode(SceneNode* node, void* userData, uint32_t type, uint16_t mask);
    /// Handle 0 or a free entry does nothing.
    void removeRenderableNode(int handle);
    void updateRenderableNode(int handle, const BoundingBox& bbox);
    void updateRenderableNode(int handle, uint16_t mask);
    /// Writes the box of the item of a handle its node holds, which is live, without reading the item
    /// first: a check of its node would wait for the item's memory, where a store need not wait.
    /// A handle past the items does nothing.
    void updateLiveRenderableNode(int handle, const BoundingBox& bbox)
    {
        if (handle > 0 && handle <= static_cast<int>(_renderables.size()))
            _renderables[static_cast<size_t>(handle - 1)].bbox = bbox;
    }
    /// Asks for the memory of the item ahead of an update; changes nothing.
    void prefetchRenderable(int handle) const
    {
        if (handle <= 0 || handle > static_cast<int>(_renderables.size()))
            return;
        const RenderableItem* item = &_renderables[static_cast<size_t>(handle - 1)];
        __builtin_prefetch(item);
        __builtin_prefetch(reinterpret_cast<const char*>(item) + sizeof(RenderableItem) - 1);
    }
    /// Rebuilds the visible renderables, in item order; with a filter only items whose userData it holds.
    void collectRenderables(const sFrustumList& frustums, const std::unordered_set<void*>* filter);

    int addLightNode(SceneNode* node, void* userData, uint16_t mask);
    void removeLightNode(int handle);
    void updateLightNode(int handle, const Frustum& volume);
    void updateLightNode(int handle, uint16_t mask);
    /// Rebuilds the visible lights: items sharing a bit with mask whose corners the frustum does not cull.
    void collectLights(const Frustum& frustum, uint16_t mask, const std::unordered_set<void*>* filter);

    const std::vector<RenderableItem>& getRenderables() const { return _renderables; }
    const std::vector<VisibleRenderableItem>& getVisibleRenderables() const { return _visibleRenderables; }
    const std::vector<LightItem>& getLights() const { return _lights; }
    std::vector<VisibleLightItem>& getVisibleLights() { return _visibleLights; }

private:
    RenderableItem* renderable(int handle);
    LightItem* light(int handle);

    std::vector<RenderableItem> _renderables;
    std::vector<int> _freeRenderables;
    std::vector<VisibleRenderableItem> _visibleRenderables;
    std::vector<LightItem> _lights;
    std::vector<int> _freeLights;
    std::vector<VisibleLightItem> _visibleLights;
};

} // namespace r3dBgfx
