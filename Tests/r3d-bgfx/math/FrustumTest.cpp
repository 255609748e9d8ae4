#include "r3d-bgfx/math/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace r3dBgfx;

namespace
{

void expectVec(const Vec3f& v, float x, float y, float z, float tol = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

/// A camera at the origin looking down -z with a 90-degree square view from 1 to 10.
Frustum unitView(const Matrix4f& transform = Matrix4f())
{
    Frustum f;
    f.buildViewFrustum(transform, -1, 1, -1, 1, 1, 10);
    return f;
}

} // namespace

TEST(Frustum, ViewFrustumCornersAndOutwardPlanes)
{
    const Frustum f = unitView(Matrix4f::TransMat(0, 0, 5));
    expectVec(f.getOrigin(), 0, 0, 5);
    const float corners[8][3] = {{-1, -1, 4},    {1, -1, 4},    {1, 1, 4},    {-1, 1, 4},
                                 {-10, -10, -5}, {10, -10, -5}, {10, 10, -5}, {-10, 10, -5}};
    for (unsigned i = 0; i < 8; ++i)
        expectVec(f.getCorner(i), corners[i][0], corners[i][1], corners[i][2]);

    // Left plane through the origin and the left edge: normal (-1, 0, 1) / sqrt 2.
    const float r = std::sqrt(0.5f);
    expectVec(f.getPlane(Frustum::Left).normal, -r, 0, r);
    expectVec(f.getPlane(Frustum::Right).normal, r, 0, r);
    expectVec(f.getPlane(Frustum::Bottom).normal, 0, -r, r);
    expectVec(f.getPlane(Frustum::Top).normal, 0, r, r);
    expectVec(f.getPlane(Frustum::Near).normal, 0, 0, 1);
    EXPECT_NEAR(f.getPlane(Frustum::Near).dist, -4, 1e-5f);
    expectVec(f.getPlane(Frustum::Far).normal, 0, 0, -1);
    EXPECT_NEAR(f.getPlane(Frustum::Far).dist, -5, 1e-5f);

    Vec3f min, max;
    f.calcAABB(min, max);
    expectVec(min, -10, -10, -5);
    expectVec(max, 10, 10, 4);
}

TEST(Frustum, FieldOfViewIsVerticalInDegrees)
{
    Frustum f;
    f.buildViewFrustum(Matrix4f(), 90.0f, 2.0f, 1, 10);
    expectVec(f.getCorner(1), 2, -1, -1);
    expectVec(f.getCorner(6), 20, 10, -10, 1e-3f);
}

TEST(Frustum, CullBoxUsesTheInnermostCornerOfEachPlane)
{
    const Frustum f = unitView();
    struct Case
    {
        Vec3f min, max;
        bool culled;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, -5.5f}, {0.5f, 0.5f, -4.5f}, false}, // in the middle
        {{-0.5f, -0.5f, 4}, {0.5f, 0.5f, 5}, true},          // behind the camera
        {{20, -0.5f, -5.5f}, {21, 0.5f, -4.5f}, true},       // right of the view
        {{-20, -20, -9}, {20, 20, -2}, false},               // larger than the view
        {{-0.1f, -0.1f, -1}, {0.1f, 0.1f, 0.5f}, false},     // innermost corner exactly on the near plane
        {{-0.1f, -0.1f, -0.999f}, {0.1f, 0.1f, 0.5f}, true},
        {{-0.1f, -0.1f, -10.5f}, {0.1f, 0.1f, -10}, false}, // reaching out through the far plane
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.cullBox(BoundingBox(c.min, c.max)), c.culled) << c.min.z << " " << c.max.z;
}

TEST(Frustum, ConvexSetIsCulledWhenNoPointIsStrictlyInsideOnePlane)
{
    const Frustum f = unitView();
    // All on the near plane (distance 0) or in front of it.
    const Vec3f onNear[] = {{0, 0, -1}, {0.5f, 0.5f, -1}, {0, 0, 0}};
    EXPECT_TRUE(f.cullConvex(onNear, 3));

    const Vec3f oneInside[] = {{0, 0, -1}, {0.5f, 0.5f, -1}, {0, 0, -2}};
    EXPECT_FALSE(f.cullConvex(oneInside, 3));

    EXPECT_TRUE(f.cullSphere(Vec3f(0, 0, 2), 2.5f));
    EXPECT_FALSE(f.cullSphere(Vec3f(0, 0, 2), 3.5f));

    // A frustum behind this one; and one that overlaps it.
    EXPECT_TRUE(f.cullFrustum(unitView(Matrix4f::RotMat(0, 3.14159265f, 0))));
    EXPECT_FALSE(f.cullFrustum(unitView(Matrix4f::TransMat(0, 0, -3))));
}

TEST(Frustum, BoxFrustumPlanes)
{
    Frustum f;
    f.buildBoxFrustum(Matrix4f(), -1, 1, -2, 2, -1, -5);
    expectVec(f.getCorner(0), -1, -2, -1);
    expectVec(f.getCorner(6), 1, 2, -5);
    struct Case
    {
        Vec3f point;
        bool culled;
    };
    const Case cases[] = {{{0, 0, -3}, false},   {{0, 0, -0.5f}, true},  {{0, 0, -6}, true},
                          {{1.5f, 0, -3}, true}, {{-1.5f, 0, -3}, true}, {{0, 2.5f, -3}, true},
                          {{0, -2.5f, -3}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(f.cullConvex(&c.point, 1), c.culled) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(Frustum, FromViewAndProjectionMatchesTheDirectBuild)
{
    const Matrix4f camera = Matrix4f::TransMat(3, 0, 0);
    const Frustum direct = unitView(camera);

    Frustum fromMatrices;
    fromMatrices.buildViewFrustum(camera.inverted(), Matrix4f::PerspectiveMat(-1, 1, -1, 1, 1, 10, true));

    expectVec(fromMatrices.getOrigin(), 3, 0, 0);
    for (unsigned i = 0; i < Frustum::kCornerCount; ++i)
    {
        const Vec3f& a = direct.getCorner(i);
        expectVec(fromMatrices.getCorner(i), a.x, a.y, a.z, 1e-3f);
    }
    for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
    {
        const Plane& a = direct.getPlane(i);
        expectVec(fromMatrices.getPlane(i).normal, a.normal.x, a.normal.y, a.normal.z);
        EXPECT_NEAR(fromMatrices.getPlane(i).dist, a.dist, 1e-4f) << i;
    }
}

TEST(Frustum, BoundingSphereOfWideAndNarrowViews)
{
    Vec3f centre;
    float radius = 0;

    // Wide: the far rectangle's centre, reaching its corners (10, 10).
    unitView().calcBoundingSphere(centre, radius);
    expectVec(centre, 0, 0, -10);
    EXPECT_NEAR(radius, std::sqrt(200.0f), 1e-3f);

    // Narrow (half-size 0.1 at 1): k^2 = 0.02, zc = -0.5 * 11 * 1.02 = -5.61; the near and far
    // corners are then equally far: 0.02 + 4.61^2 = 2 + 4.39^2 = 21.2721.
    Frustum narrow;
    narrow.buildViewFrustum(Matrix4f::TransMat(5, 0, 0), -0.1f, 0.1f, -0.1f, 0.1f, 1, 10);
    narrow.calcBoundingSphere(centre, radius);
    expectVec(centre, 5, 0, -5.61f);
    EXPECT_NEAR(radius, std::sqrt(21.2721f), 1e-3f);
}

TEST(Frustum, PlaneAgainstCone)
{
    const Plane floor(0, 0, 1, 0); // outer side z > 0
    struct Case
    {
        Vec3f apex, direction;
        float height, radius;
        bool culled;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, -1}, 2, 1, false},    // apex outside
        {{0, 0, -1}, {0, 0, -1}, 2, 1, true},    // pointing away, all inside
        {{0, 0, -1}, {0, 0, 1}, 2, 1, false},    // pointing through the plane
        {{0, 0, -0.5f}, {1, 0, 0}, 2, 1, false}, // the rim reaches z = 0.5
        {{0, 0, -1.5f}, {1, 0, 0}, 2, 1, true},  // the rim stays at z = -0.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(cullPlaneCone(floor, c.apex, c.direction, c.height, c.radius), c.culled) << c.apex.z;
}
