/*
 * Keeps the renderables and lights that can be drawn and picks out those visible to given
 * frustums. Items live in reusable slots addressed by handles; owners add a node, send its bounds
 * and mask as they change, and remove it by handle. Collecting fills a visible list, which holds
 * plain node pointers and is emptied whenever an item of that kind is added or removed.
 */
#include "r3d-bgfx/scene/Scene.h"

#include <algorithm>

namespace r3dBgfx
{

// The three arrays grow together: frustum i has its planes from i * PlaneCount on. The returned
// index can serve as the parent of a later frustum.
int sFrustumList::add(const Plane* sixPlanes, uint16_t mask, int parent)
{
    planes.insert(planes.end(), sixPlanes, sixPlanes + Frustum::PlaneCount);
    parents.push_back(parent);
    masks.push_back(mask);
    return static_cast<int>(masks.size()) - 1;
}

void sFrustumList::clear()
{
    planes.clear();
    parents.clear();
    masks.clear();
}

namespace
{

/// The box test of Frustum::cullBox on six planes: each plane is tested against the corner that
/// lies furthest inside it, so a box costs at most six dot products.
bool cullBoxPlanes(const Plane* planes, const BoundingBox& box)
{
    for (int i = 0; i < Frustum::PlaneCount; ++i)
    {
        const Plane& p = planes[i];
        // Normals point out of the frustum. For a box from x 2 to 5 and a normal along +x, the
        // corner at 2 is tested: if even that is outside, the whole box is. A box outside the
        // frustum but not wholly beyond any single plane is kept.
        const Vec3f corner(p.normal.x > 0.0f ? box.min.x : box.max.x,
                           p.normal.y > 0.0f ? box.min.y : box.max.y,
                           p.normal.z > 0.0f ? box.min.z : box.max.z);
        if (p.distToPoint(corner) > 0.0f)
            return true;
    }
    return false;
}

// The handle is the slot index plus 1, which leaves 0 to mean no item. The slot freed last is
// reused first: after handle 2 is removed, index 1 is free and the next add returns 2 again, so a
// handle must be dropped once its item is removed.
template <class Item> int addItem(std::vector<Item>& items, std::vector<int>& freeItems, const Item& item)
{
    int index;
    if (!freeItems.empty())
    {
        index = freeItems.back();
        freeItems.pop_back();
        items[index] = item;
    }
    else
    {
        index = static_cast<int>(items.size());
        items.push_back(item);
    }
    return index + 1;
}

// Null for a handle out of range or a slot whose node is cleared, which lets updates and removals
// ignore such handles.
template <class Item> Item* findItem(std::vector<Item>& items, int handle)
{
    if (handle <= 0 || handle > static_cast<int>(items.size()))
        return nullptr;
    Item& item = items[handle - 1];
    return item.node ? &item : nullptr;
}

} // namespace

RenderableItem* Scene::renderable(int handle)
{
    return findItem(_renderables, handle);
}

LightItem* Scene::light(int handle)
{
    return findItem(_lights, handle);
}

int Scene::addRenderableNode(SceneNode* node, void* userData, uint32_t type, uint16_t mask)
{
    // The box is not set here; it has to follow through updateRenderableNode before culling can
    // give a meaningful result.
    _visibleRenderables.clear();
    RenderableItem item;
    item.node = node;
    item.userData = userData;
    item.type = type;
    item.mask = mask;
    return addItem(_renderables, _freeRenderables, item);
}

void Scene::removeRenderableNode(int handle)
{
    RenderableItem* item = renderable(handle);
    if (!item)
        return;
    _visibleRenderables.clear();
    // A null node marks the slot as free. Items are never erased, since that would shift the
    // indices behind other handles.
    item->node = nullptr;
    _freeRenderables.push_back(handle - 1);
}

void Scene::updateRenderableNode(int handle, const BoundingBox& bbox)
{
    if (RenderableItem* item = renderable(handle))
        item->bbox = bbox;
}

void Scene::updateRenderableNode(int handle, uint16_t mask)
{
    if (RenderableItem* item = renderable(handle))
        item->mask = mask;
}

void Scene::collectRenderables(const sFrustumList& frustums, const std::unordered_set<void*>* filter)
{
    _visibleRenderables.clear();
    const int frustumCount = frustums.size();
    if (frustumCount == 0)
        return;
    // Each frustum owns one bit of the result, so those beyond kMaxBits are not tested.
    const int bitCount = std::min(frustumCount, sFrustumList::kMaxBits);
    const Plane* planes = frustums.planes.data();
    const uint16_t* masks = frustums.masks.data();
    const int* parents = frustums.parents.data();

    for (const RenderableItem& item : _renderables)
    {
        if (!item.node || (filter && filter->count(item.userData) == 0))
            continue;

        uint32_t bits = 0;
        // The first frustum is tested whatever its parent entry says, as no earlier result exists.
        if ((masks[0] & item.mask) != 0 && !cullBoxPlanes(planes, item.bbox))
            bits = 1;
        for (int j = 1; j < bitCount; ++j)
        {
            if ((masks[j] & item.mask) == 0)
                continue;
            // A frustum with a parent only looks at what an earlier frustum already saw.
            if (bits == 0 && parents[j] >= 0)
                continue;
            if (!cullBoxPlanes(planes + j * Frustum::PlaneCount, item.bbox))
                bits |= 1u << j;
        }
        // Bit j stands for frustum j: an item seen by frustums 0 and 2 gets bits 5. Items seen by
        // none are left out.
        if (bits != 0)
            _visibleRenderables.push_back({item.type, bits, item.node});
    }
}

int Scene::addLightNode(SceneNode* node, void* userData, uint16_t mask)
{
    _visibleLights.clear();
    LightItem item;
    item.node = node;
    item.userData = userData;
    item.mask = mask;
    return addItem(_lights, _freeLights, item);
}

void Scene::removeLightNode(int handle)
{
    LightItem* item = light(handle);
    if (!item)
        return;
    _visibleLights.clear();
    item->node = nullptr;
    _freeLights.push_back(handle - 1);
}

void Scene::updateLightNode(int handle, const Frustum& volume)
{
    // The corners are copied, so a light that moves or changes its volume must be sent again.
    if (LightItem* item = light(handle))
        std::copy(volume.getCorners(), volume.getCorners() + Frustum::kCornerCount, item->corners);
}

void Scene::updateLightNode(int handle, uint16_t mask)
{
    if (LightItem* item = light(handle))
        item->mask = mask;
}

void Scene::collectLights(const Frustum& frustum, uint16_t mask, const std::unordered_set<void*>* filter)
{
    _visibleLights.clear();
    for (const LightItem& item : _lights)
    {
        if (!item.node || (mask & item.mask) == 0 || (filter && filter->count(item.userData) == 0))
            continue;
        // The light's volume is tested as a convex body of corners against a single frustum, so no
        // bit mask is needed.
        if (!frustum.cullConvex(item.corners, Frustum::kCornerCount))
            _visibleLights.push_back({item.node, -1, -1});
    }
}

} // namespace r3dBgfx
