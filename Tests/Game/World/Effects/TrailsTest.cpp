// Bullet trails, skidmark strips and lightning ribbons in a real renderer.

#include "EffectsRig.h"

#include "Core/render/cRenderNode.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/Effects/cTeslaRenderer.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{

using effectstest::tEffectsRig;
using Tovk::vec3;

// The prism runs from its model's z = 0 end, placed at the front of the tracer, to its z = 1 end at
// the rear.
vec3 prismFront(const Tovk::cRenderNode& node)
{
    const float* relative = nullptr;
    node.getTransformMatrices(&relative, nullptr);
    return vec3(relative[12], relative[13], relative[14]);
}

vec3 prismRear(const Tovk::cRenderNode& node)
{
    const float* relative = nullptr;
    node.getTransformMatrices(&relative, nullptr);
    return vec3(relative[8] + relative[12], relative[9] + relative[13], relative[10] + relative[14]);
}

} // namespace

TEST(BulletTrail, FliesAtItsSpeedAndEndsOnThePointHit)
{
    tEffectsRig rig("bullet-trail");
    cBulletTrail trail;
    EXPECT_FLOAT_EQ(trail.mSpeed, 1.0f);
    const vec3 from(0.0f, 1.0f, 0.0f), to(0.0f, 1.0f, 140.0f);
    EXPECT_FLOAT_EQ(trail.create(rig.world.get(), from, to, vec3(1.0f, 0.8f, 0.3f)), 1.0f);
    ASSERT_NE(trail.mNode, nullptr);
    float r, g, b, a;
    ASSERT_TRUE(trail.mNode->getMaterial().getUniform("diffuseColor", &r, &g, &b, &a));
    EXPECT_FLOAT_EQ(g, 0.8f);
    EXPECT_FLOAT_EQ(a, 0.0f);

    trail.update(0.5f);
    EXPECT_FALSE(trail.isFinished());
    // Half way along the 138.5 units the head travels before its front reaches the target.
    EXPECT_NEAR(trail.mHead.z, 0.5f * 138.5f, 1e-3f);
    EXPECT_NEAR(prismFront(*trail.mNode).z, 0.5f * 138.5f + 1.5f, 1e-3f);
    EXPECT_NEAR(prismRear(*trail.mNode).z, 0.5f * 138.5f, 1e-3f);
    trail.update(0.5f);
    EXPECT_TRUE(trail.isFinished());
    EXPECT_NEAR(prismFront(*trail.mNode).z, 140.0f, 1e-3f);
    const vec3 head = trail.mHead;
    trail.update(0.5f);
    EXPECT_EQ(trail.mHead.z, head.z) << "a finished trail stays where it arrived";
}

TEST(BulletTrail, AShotThatStartsWhereItHitsArrivesAtOnce)
{
    tEffectsRig rig("bullet-trail-zero");
    cBulletTrail trail;
    EXPECT_EQ(trail.create(rig.world.get(), vec3(1, 2, 3), vec3(1, 2, 3), vec3(1, 1, 1)), 0.0f);
    trail.update(1.0f / 60.0f);
    EXPECT_FALSE(std::isnan(trail.mHead.x));
}

namespace
{

struct tSkidStreams
{
    const float* positions = nullptr;
    const float* statics = nullptr;
    unsigned colour(int vertex) const
    {
        unsigned c;
        std::memcpy(&c, statics + vertex * 7 + 6, 4);
        return c;
    }
    vec3 position(int vertex) const
    {
        return vec3(positions[vertex * 3], positions[vertex * 3 + 1], positions[vertex * 3 + 2]);
    }
};

} // namespace

TEST(Skidmark, SegmentCountHasAFloorOf32)
{
    tEffectsRig rig("skid-count");
    const struct
    {
        int requested, expected;
    } cases[] = {{10, 32}, {32, 32}, {33, 33}, {100, 100}};
    for (const auto& c : cases)
    {
        cSkidmarkRenderer skid(2, c.requested, 0.2f, 2.0f);
        EXPECT_EQ(skid.getSegments(), c.expected) << c.requested;
    }
}

TEST(Skidmark, StripAdvancesBreaksAndOnlyMovesItsHeadByDistanceKindAndBend)
{
    tEffectsRig rig("skid-steps");
    // Segment length 2: from the middle point B, more than 4 breaks, 2 to 4 advances, nearer moves H.
    struct tCase
    {
        const char* what;
        vec3 next;
        int kind;
        bool breaks;
        bool advances;
    };
    const tCase cases[] = {
        {"near: only the head moves", {0, 0, 1.5f}, 0, false, false},
        {"between 2 and 4: one segment", {0, 0, 3.0f}, 0, false, true},
        {"beyond 4: a new strip", {0, 0, 4.5f}, 0, true, false},
        {"same place, other ground", {0, 0, 0.0f}, 1, true, false},
    };
    for (const tCase& c : cases)
    {
        cSkidmarkRenderer skid(1, 40, 0.2f, 2.0f);
        skid.updateWheelPos(0, vec3(0, 0, 0), vec3(), 0);
        skid.endUpdate();
        const cSkidmarkRenderer::sWheelInfo before = skid.getWheel(0);
        EXPECT_TRUE(before.mStarted);
        EXPECT_EQ(before.mSlots[0], 0);
        EXPECT_EQ(before.mSlots[4], 4);
        skid.updateWheelPos(0, c.next, vec3(), c.kind);
        skid.endUpdate();
        const cSkidmarkRenderer::sWheelInfo& w = skid.getWheel(0);
        EXPECT_EQ(w.mH.z, c.next.z) << c.what;
        if (c.breaks)
        {
            EXPECT_EQ(w.mSlots[0], 4) << c.what;
            EXPECT_EQ(w.mB.z, c.next.z) << c.what;
            EXPECT_EQ(w.mCount, 0.0f) << c.what;
        }
        else if (c.advances)
        {
            EXPECT_EQ(w.mSlots[0], 1) << c.what;
            EXPECT_EQ(w.mSlots[4], 5) << c.what;
            EXPECT_EQ(w.mCount, 1.0f) << c.what;
            EXPECT_EQ(w.mB.z, 0.0f) << c.what;
        }
        else
        {
            EXPECT_EQ(w.mSlots[0], 0) << c.what;
            EXPECT_EQ(w.mB.z, 0.0f) << c.what;
        }
        EXPECT_EQ(w.mKind, c.kind);
    }
}

TEST(Skidmark, ASharpBendBreaksTheStripAndShortDirectionsCountAsStraight)
{
    tEffectsRig rig("skid-bend");
    cSkidmarkRenderer skid(1, 40, 0.2f, 2.0f);
    // Straight along z in steps of 1.5: every second step lays a segment (B lags one behind H).
    for (float z : {0.0f, 1.5f, 3.0f, 4.5f})
        skid.updateWheelPos(0, vec3(0, 0, z), vec3(), 0);
    ASSERT_EQ(skid.getWheel(0).mSlots[0], 2);
    // The head swings to the side of B: H - B points along x, B - A along z (cosine 0): a break.
    skid.updateWheelPos(0, vec3(1.5f, 0, 3.0f), vec3(), 0);
    EXPECT_EQ(skid.getWheel(0).mSlots[0], 2) << "only the head moved";
    skid.updateWheelPos(0, vec3(1.6f, 0, 3.0f), vec3(), 0);
    EXPECT_EQ(skid.getWheel(0).mSlots[0], 6) << "the bend of 90 degrees breaks the strip";
    // Just after the break A = B = H: both directions are zero, the bend counts as straight.
    skid.updateWheelPos(0, vec3(1.6f, 0, 4.0f), vec3(), 0);
    EXPECT_EQ(skid.getWheel(0).mSlots[0], 6);
    skid.endUpdate();
}

TEST(Skidmark, AnInvalidWheelChangesNothing)
{
    tEffectsRig rig("skid-wheel");
    cSkidmarkRenderer skid(2, 32, 0.2f, 2.0f);
    for (int wheel : {-1, 2})
    {
        skid.updateWheelPos(wheel, vec3(1, 2, 3), vec3(), 0);
        EXPECT_FALSE(skid.getWheel(0).mStarted);
        EXPECT_FALSE(skid.getWheel(1).mStarted);
    }
    skid.endUpdate();
}

TEST(Skidmark, TheHeadIsOpaqueAcrossTheStripAndTheTailFadesToAPoint)
{
    tEffectsRig rig("skid-vertices");
    cSkidmarkRenderer skid(1, 40, 0.5f, 2.0f);
    // Steps of 1.5 lay a segment every second update: 30 segments round a ring of 40.
    for (int i = 0; i < 61; ++i)
        skid.updateWheelPos(0, vec3(0, 0, 1.5f * float(i)), vec3(), 2);
    const cSkidmarkRenderer::sWheelInfo w = skid.getWheel(0);
    skid.endUpdate();

    // Read the streams back through a fresh mapping of the renderer's geometry.
    char name[64];
    std::snprintf(name, sizeof(name), "Skidmark_%p", static_cast<void*>(&skid));
    const int geometry = r3dFindResource(2, name);
    ASSERT_NE(geometry, 0);
    Tovk::cRenderResGeometry res(geometry);
    tSkidStreams streams;
    streams.positions =
        static_cast<const float*>(res.mapStream(Tovk::eRenderResGeometryStream::Positions, true, false));
    streams.statics =
        static_cast<const float*>(res.mapStream(Tovk::eRenderResGeometryStream::StaticData, true, false));
    ASSERT_NE(streams.positions, nullptr);
    ASSERT_NE(streams.statics, nullptr);

    // Slot s2 is the head at H, half width 0.5 to each side of the z axis, opaque, in band 2.
    const int head = 2 * w.mSlots[2];
    EXPECT_EQ(streams.colour(head), 0xFFFFFFFFu);
    EXPECT_NEAR(std::fabs(streams.position(head).x - streams.position(head + 1).x), 1.0f, 1e-5f);
    EXPECT_NEAR(streams.statics[head * 7 + 1], 0.02f + 0.5f, 1e-6f);
    EXPECT_NEAR(streams.statics[(head + 1) * 7 + 1], 0.75f - 0.02f, 1e-6f);
    EXPECT_EQ(streams.statics[head * 7], w.mCount + 1.0f);
    // The tip s3 is transparent; the oldest slot s4 is pinched to a point and transparent; the fade
    // rises by 15 a slot from there.
    EXPECT_EQ(streams.colour(2 * w.mSlots[3]) >> 24, 0u);
    const int oldest = 2 * w.mSlots[4];
    EXPECT_EQ(streams.position(oldest).x, streams.position(oldest + 1).x);
    for (int i = 0; i < 16; ++i)
    {
        const int v = 2 * ((w.mSlots[4] + i) % 40);
        EXPECT_EQ(streams.colour(v) >> 24, unsigned(15 * i)) << i;
        EXPECT_EQ(streams.colour(v + 1), streams.colour(v)) << i;
    }
    res.unmapStream();
}

TEST(Tesla, LinesFillFourQuadsEachUpToTheCapacity)
{
    tEffectsRig rig("tesla-lines");
    cTeslaRenderer tesla(100);
    tesla.beginUpdate(0.1f, vec3(0, 0, -10));
    for (int i = 0; i < 25; ++i)
        tesla.addLine(vec3(float(i), 0, 0), vec3(float(i), 5, 0));
    // 24 lines fill 96 quads; a 25th would need quad count + 4 = 100, which is not below 100.
    EXPECT_EQ(tesla.getQuadCount(), 96);
    tesla.endUpdate();
}

TEST(Tesla, EndsStayOnTheLineAndOnlyWrittenQuadsAreDrawn)
{
    tEffectsRig rig("tesla-draw");
    cTeslaRenderer tesla(100);
    char name[64];
    std::snprintf(name, sizeof(name), "Tesla_%p", static_cast<void*>(&tesla));
    const int geometry = r3dFindResource(2, name);
    ASSERT_NE(geometry, 0);
    Tovk::cRenderResGeometry res(geometry);
    EXPECT_EQ(res.getVertexCount(), 400) << "4 vertices per quad";
    EXPECT_EQ(res.getIndexCount(), 600);
    const int mesh = r3dGetNodeChild(tesla.getNode()->getHandle(), 0);
    ASSERT_NE(mesh, 0);

    // A frame without lines draws nothing.
    tesla.beginUpdate(0.1f, vec3(0, 0, -10));
    tesla.endUpdate();
    EXPECT_EQ(r3dGetNodeParamI(mesh, 302), 0);
    EXPECT_EQ(r3dGetNodeParamI(mesh, 304), -1);

    // A vertical line 8 long seen from -z: across the view is x, the ribbon 2 wide.
    tesla.beginUpdate(0.25f, vec3(0, 4, -10));
    tesla.addLine(vec3(0, 0, 0), vec3(0, 8, 0));
    tesla.endUpdate();
    EXPECT_EQ(r3dGetNodeParamI(mesh, 302), 24);
    EXPECT_EQ(r3dGetNodeParamI(mesh, 304), 15);
    const auto* p =
        static_cast<const float*>(res.mapStream(Tovk::eRenderResGeometryStream::Positions, true, false));
    const auto* st =
        static_cast<const float*>(res.mapStream(Tovk::eRenderResGeometryStream::StaticData, true, false));
    ASSERT_NE(p, nullptr);
    // Quad 0 starts on p itself, quad 3 ends on q itself, each 1 to either side.
    EXPECT_NEAR(p[0 * 3 + 1], 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(p[0 * 3 + 0] - p[1 * 3 + 0]), 2.0f, 1e-5f);
    EXPECT_NEAR(p[0 * 3] + p[1 * 3], 0.0f, 1e-5f);
    EXPECT_NEAR(p[14 * 3 + 1], 8.0f, 1e-5f);
    EXPECT_NEAR(p[14 * 3] + p[15 * 3], 0.0f, 1e-5f);
    // Across the ribbon u is 0 then 1; along it v grows by the seen length over 32 per quad.
    EXPECT_EQ(st[0 * 7], 0.0f);
    EXPECT_EQ(st[1 * 7], 1.0f);
    EXPECT_NEAR(st[3 * 7 + 1], 8.0f / 32.0f, 1e-5f);
    EXPECT_NEAR(st[15 * 7 + 1], 4.0f * 8.0f / 32.0f, 1e-5f);
    res.unmapStream();
    // Nothing would delete a wrapper of the mesh: the model's removal only takes the node.
    EXPECT_EQ(Tovk::cRenderNode::getNode(mesh), nullptr);
}
