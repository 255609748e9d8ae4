/*
 * Checks which items and lights a Scene reports as visible, using a separate local Scene for each
 * test, so handles start at 1 every time. An item is added with a type and filter bits, given a
 * box through its handle, and then tested against a list of frustums by collectRenderables; lights
 * take a frustum as their volume and go through collectLights. Each collect call replaces the
 * previous visible list, so results have to be read before the next one.
 */
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using r3dBgfx::BoundingBox;
using r3dBgfx::Plane;
using r3dBgfx::Scene;
using r3dBgfx::SceneNode;
using r3dBgfx::sFrustumList;
using r3dBgfx::Vec3f;

namespace
{

/// The six outward planes of the axis-aligned box [lo, hi].
std::vector<Plane> boxPlanes(const Vec3f& lo, const Vec3f& hi)
{
    // A point is outside a plane when its signed distance is positive. With lo.x = 0 the first
    // plane gives 1 for x = -1 and -5 for x = 5.
    return {Plane(-1, 0, 0, lo.x), Plane(1, 0, 0, -hi.x), Plane(0, -1, 0, lo.y),
            Plane(0, 1, 0, -hi.y), Plane(0, 0, -1, lo.z), Plane(0, 0, 1, -hi.z)};
}

// The cube starts at x rather than being centred on it: cube(30.5f) spans x from 30.5 to 31.5, and
// y and z from 0 to 1.
BoundingBox cube(float x, float size = 1.0f)
{
    return BoundingBox(Vec3f(x, 0, 0), Vec3f(x + size, size, size));
}

// These nodes outlive every Scene in the tests, which compare only their addresses to tell items
// apart.
SceneNode nodeA(1), nodeB(1);

TEST(VisibilityScene, ParentedFrustumsSeeOnlyWhatAnEarlierOneSaw)
{
    Scene scene;
    const int item = scene.addRenderableNode(&nodeA, nullptr, 2, 1);
    scene.updateRenderableNode(item, cube(30.5f));

    // Frustum i covers x from 10 i to 10 i + 10; the item lies in frustum 3 only.
    sFrustumList list;
    // The plane vector dies at the end of this statement, so the list has to hold its own copy.
    // Frustum 3 gets frustum 2 as parent, which covers x from 20 to 30 and misses the item, so
    // frustum 3 may not report it either.
    for (int i = 0; i < 4; ++i)
        list.add(boxPlanes(Vec3f(10.0f * i, -5, -5), Vec3f(10.0f * i + 10, 5, 5)).data(), 1, i == 3 ? 2 : -1);
    scene.collectRenderables(list, nullptr);
    EXPECT_TRUE(scene.getVisibleRenderables().empty());

    // Without a parent frustum 3 is tested on its own, and its hit sets bit 3, which is 8.
    list.parents[3] = -1;
    scene.collectRenderables(list, nullptr);
    ASSERT_EQ(scene.getVisibleRenderables().size(), 1u);
    EXPECT_EQ(scene.getVisibleRenderables()[0].frustumBits, 8u);
    EXPECT_EQ(scene.getVisibleRenderables()[0].node, &nodeA);
    EXPECT_EQ(scene.getVisibleRenderables()[0].type, 2u);
}

TEST(VisibilityScene, MasksFiltersAndTheThirtyTwoBitLimit)
{
    Scene scene;
    // Only the address of this variable matters; it serves as the item's owner key.
    int owner = 0;
    const int a = scene.addRenderableNode(&nodeA, &owner, 2, 1);
    const int b = scene.addRenderableNode(&nodeB, nullptr, 2, 4);
    scene.updateRenderableNode(a, cube(0.0f));
    scene.updateRenderableNode(b, cube(0.0f));

    // 40 copies of one frustum around both items.
    sFrustumList list;
    const std::vector<Plane> planes = boxPlanes(Vec3f(-5, -5, -5), Vec3f(5, 5, 5));
    // The visible entry has 32 frustum bits, so frustums 32 to 39 leave no mark in it.
    for (int i = 0; i < 40; ++i)
        list.add(planes.data(), 1, -1);
    scene.collectRenderables(list, nullptr);
    ASSERT_EQ(scene.getVisibleRenderables().size(), 1u) << "mask 4 shares no bit with 1";
    EXPECT_EQ(scene.getVisibleRenderables()[0].frustumBits, 0xFFFFFFFFu);

    // The set names the owners to let through. Item b was added with a null owner and passes,
    // while a has &owner and is dropped; a null set pointer turns this filter off.
    const std::unordered_set<void*> others{nullptr};
    // The cast selects the overload that changes the filter bits, and b keeps the box it was given
    // before.
    scene.updateRenderableNode(b, uint16_t(1));
    scene.collectRenderables(list, &others);
    ASSERT_EQ(scene.getVisibleRenderables().size(), 1u);
    EXPECT_EQ(scene.getVisibleRenderables()[0].node, &nodeB);

    scene.removeRenderableNode(a);
    EXPECT_TRUE(scene.getVisibleRenderables().empty()) << "removal empties the visible list";
    scene.removeRenderableNode(a); // free already: nothing happens
    EXPECT_EQ(scene.addRenderableNode(&nodeA, nullptr, 2, 1), a) << "the free entry comes back";
    // Handles 1 and 2 are both in use again, so the table grows and returns 3.
    EXPECT_EQ(scene.addRenderableNode(&nodeA, nullptr, 2, 1), 3);
}

TEST(VisibilityScene, ALiveItemTakesItsBoxWithoutALookAndHandlesPastTheItemsDoNothing)
{
    Scene scene;
    const int a = scene.addRenderableNode(&nodeA, nullptr, 2, 1);
    const int b = scene.addRenderableNode(&nodeB, nullptr, 2, 1);
    scene.updateRenderableNode(b, cube(40.0f));
    scene.updateLiveRenderableNode(a, cube(2.0f));
    // Valid handles here are 1 and 2. A stray write would leave 7 in one of the boxes or enlarge
    // the table, and the checks below would catch either.
    for (const int outside : {0, -1, 3, 1000})
        scene.updateLiveRenderableNode(outside, cube(7.0f));
    EXPECT_EQ(scene.getRenderables()[0].bbox.min.x, 2.0f);
    EXPECT_EQ(scene.getRenderables()[1].bbox.min.x, 40.0f);
    ASSERT_EQ(scene.getRenderables().size(), 2u);

    sFrustumList list;
    list.add(boxPlanes(Vec3f(0, -5, -5), Vec3f(10, 5, 5)).data(), 1, -1);
    scene.collectRenderables(list, nullptr);
    ASSERT_EQ(scene.getVisibleRenderables().size(), 1u);
    EXPECT_EQ(scene.getVisibleRenderables()[0].node, &nodeA);
}

TEST(VisibilityScene, ABoxTouchingAPlaneFromInsideStaysVisible)
{
    Scene scene;
    const int item = scene.addRenderableNode(&nodeA, nullptr, 2, 1);
    sFrustumList list;
    list.add(boxPlanes(Vec3f(0, 0, 0), Vec3f(10, 10, 10)).data(), 1, -1);
    struct Case
    {
        BoundingBox box;
        // cube(10.0f) has its near face at distance 0 from the plane x = 10 and is kept; at 10.001
        // every corner is 0.001 outside and it is culled.
        bool visible;
    } cases[] = {{cube(10.0f), true}, {cube(10.001f), false}, {cube(-1.0f), true}, {cube(-1.001f), false}};
    for (const Case& c : cases)
    {
        scene.updateRenderableNode(item, c.box);
        scene.collectRenderables(list, nullptr);
        EXPECT_EQ(scene.getVisibleRenderables().size(), c.visible ? 1u : 0u) << c.box.min.x;
    }
}

TEST(VisibilityScene, ALightNeedsOneCornerStrictlyInsideEveryPlane)
{
    Scene scene;
    const int light = scene.addLightNode(&nodeA, nullptr, 1);
    r3dBgfx::Frustum view;
    view.buildBoxFrustum(r3dBgfx::Matrix4f(), -10, 10, -10, 10, 0, -10); // x, y in [-10, 10], z in [-10, 0]

    // A light volume whose nearest corners touch x = 10 from outside, then one that pokes in.
    r3dBgfx::Frustum outside;
    // Moved by 12, the volume spans x from 10 to 14, so its nearest corners have distance 0. That
    // is not enough for a light, unlike for a box; at 11.9 they reach x = 9.9 and count as inside.
    outside.buildBoxFrustum(r3dBgfx::Matrix4f::TransMat(12, 0, -5), -2, 2, -1, 1, 1, -1);
    scene.updateLightNode(light, outside);
    scene.collectLights(view, 1, nullptr);
    EXPECT_TRUE(scene.getVisibleLights().empty());

    r3dBgfx::Frustum inside;
    inside.buildBoxFrustum(r3dBgfx::Matrix4f::TransMat(11.9f, 0, -5), -2, 2, -1, 1, 1, -1);
    scene.updateLightNode(light, inside);
    scene.collectLights(view, 1, nullptr);
    ASSERT_EQ(scene.getVisibleLights().size(), 1u);
    EXPECT_EQ(scene.getVisibleLights()[0].lightFrustum, -1);
    EXPECT_EQ(scene.getVisibleLights()[0].shadowFrustum, -1);
    scene.collectLights(view, 2, nullptr);
    EXPECT_TRUE(scene.getVisibleLights().empty()) << "mask 2 shares no bit with the light's flags";
}

} // namespace
