/*
 * Builds scenes through the integer handles of the flat interface and checks what reads back. The
 * node tests place models made by the fixture's quadModel under node 1, set a transform, then
 * compare the transform, box or ray hits with values worked out by hand. The resource tests need
 * no scene: they follow user counts, name lookup and texture pixels. Failure is reported by a 0 or
 * false result, and some tests also check that no error flag was raised.
 */
#include "FlatFixture.h"

#include <cmath>

namespace
{

using flattest::FlatTest;

TEST_F(FlatTest, TransformOfAScaledTurnedNodeReadsBackInDegrees)
{
    // The scale of 2 lengthens the matrix columns, so the angles come back right only if the scale
    // is divided out before they are extracted.
    const int model = r3dAddModel(1, quadModel());
    ASSERT_TRUE(r3dSetNodeTransform(model, 1, 2, 3, 0, 90, 0, 2, 2, 2));
    float t[3], r[3], s[3];
    ASSERT_TRUE(r3dGetNodeTransform(model, &t[0], &t[1], &t[2], &r[0], &r[1], &r[2], &s[0], &s[1], &s[2]));
    const float expected[9] = {1, 2, 3, 0, 90, 0, 2, 2, 2};
    const float* got[9] = {&t[0], &t[1], &t[2], &r[0], &r[1], &r[2], &s[0], &s[1], &s[2]};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(*got[i], expected[i], 1e-3f) << "component " << i;
    // Every output may be left out.
    EXPECT_TRUE(r3dGetNodeTransform(model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, nullptr));
}

TEST_F(FlatTest, QuaternionTransformRoundTripsAndIsNormalisedFirst)
{
    const int model = r3dAddModel(1, quadModel());
    // 90 degrees about y, given at twice its length: (0, sin 45, 0, cos 45) * 2.
    const float h = std::sqrt(0.5f);
    // Used unnormalised in the usual formula, y * y would be 2 and element 0 would come out as 1 -
    // 2 * 2 = -3 where 0 is expected.
    ASSERT_TRUE(r3dSetNodeTransformQ(model, 4, 5, 6, 0, 2 * h, 0, 2 * h, 1, 2, 3));

    const float* relative = nullptr;
    ASSERT_TRUE(r3dGetNodeTransMats(model, &relative, nullptr));
    // Column 0 is the x axis turned onto -z, scaled by 1; column 2 is z turned onto x, scaled by 3.
    const float expectedMatrix[16] = {0, 0, -1, 0, 0, 2, 0, 0, 3, 0, 0, 0, 4, 5, 6, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(relative[i], expectedMatrix[i], 1e-5f) << "element " << i;

    float v[10];
    ASSERT_TRUE(
        r3dGetNodeTransformQ(model, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]));
    // The rotation reads back at unit length, h and not the 2 * h that was set, and the scales 1,
    // 2, 3 are not mixed into it.
    const float expected[10] = {4, 5, 6, 0, h, 0, h, 1, 2, 3};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-5f) << "component " << i;
}

// The common route divides by w, which is 0 here. Starting from the largest diagonal element
// instead gives x = sqrt(1 + 1 + 1 + 1) / 2 = 1.
TEST_F(FlatTest, QuaternionOfAHalfTurnTakesTheLargestDiagonalBranch)
{
    const int model = r3dAddModel(1, quadModel());
    // 180 degrees about x: the trace is -1, so w is 0 and x carries the turn.
    const float m[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    ASSERT_TRUE(r3dSetNodeTransMat(model, m));
    float q[4];
    ASSERT_TRUE(r3dGetNodeTransformQ(model, nullptr, nullptr, nullptr, &q[0], &q[1], &q[2], &q[3], nullptr,
                                     nullptr, nullptr));
    // A quaternion and its negative are the same turn, so the sign of x is left open.
    EXPECT_NEAR(std::fabs(q[0]), 1.0f, 1e-6f);
    EXPECT_NEAR(q[1], 0.0f, 1e-6f);
    EXPECT_NEAR(q[2], 0.0f, 1e-6f);
    EXPECT_NEAR(q[3], 0.0f, 1e-6f);
}

TEST_F(FlatTest, BoxWithChildrenTakesTheSubNodesIn)
{
    // The model text below names quads.geo, so that geometry has to exist before the model is
    // loaded.
    quadGeometry();
    // A square with a second one 5 above it hanging from it.
    const int res = r3dAddResource(1, "nested.r3d", 0);
    const std::string text = "Model m { geometry = quads.geo Mesh square { batchStart = 0 batchCount = 6 "
                             "vertRStart = 0 vertREnd = 3 Mesh upper { batchStart = 0 batchCount = 6 "
                             "vertRStart = 0 vertREnd = 3 ty = 5 } } }";
    ASSERT_TRUE(r3dLoadResource(res, text.c_str(), int(text.size()) + 1));
    const int model = r3dAddModel(1, res);
    r3dSetNodeTransform(model, 10, 0, 0, 0, 0, 0, 1, 1, 1);
    const int square = r3dGetNodeChild(model, 0);
    ASSERT_EQ(r3dGetNodeType(square), 2);

    float box[6];
    // Without children the box is the square's own in world space: x from 10 - 1 to 10 + 1, y up
    // to 1.
    ASSERT_TRUE(r3dGetNodeAABB(square, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], false));
    EXPECT_FLOAT_EQ(box[0], 9);
    EXPECT_FLOAT_EQ(box[3], 11);
    EXPECT_FLOAT_EQ(box[4], 1);
    // The upper square covers y from 4 to 6, so the union with the lower one runs from -1 to 6.
    ASSERT_TRUE(r3dGetNodeAABB(square, &box[0], &box[1], &box[2], &box[3], &box[4], &box[5], true));
    EXPECT_FLOAT_EQ(box[1], -1);
    EXPECT_FLOAT_EQ(box[4], 6);

    float local[6];
    ASSERT_TRUE(
        r3dGetMeshNodeLocalAABB(square, &local[0], &local[1], &local[2], &local[3], &local[4], &local[5]));
    // The local box covers the mesh's own vertices only; with the child taken in, the upper y
    // would be 6.
    EXPECT_FLOAT_EQ(local[1], -1);
    EXPECT_FLOAT_EQ(local[4], 1);
}

TEST_F(FlatTest, RaysReturnTheNearerModelFirstAndNoMoreThanAsked)
{
    const int model = quadModel();
    const int near = r3dAddModel(1, model);
    const int far = r3dAddModel(1, model);
    r3dSetNodeTransform(near, 0, 0, 0, 0, 0, 0, 1, 1, 1);
    r3dSetNodeTransform(far, 0, 0, -5, 0, 0, 0, 1, 1, 1);

    // The segment from z 10 to z -20 crosses both squares.
    ASSERT_EQ(r3dCastRay(0, 0, 10, 0, 0, -30, 0), 2);
    int node = 0;
    float distance = 0, point[3] = {};
    ASSERT_TRUE(r3dGetCastRayResult(0, &node, &distance, point));
    // The hit names the mesh node, so its parent is what tells which of the two models was struck.
    EXPECT_EQ(r3dGetNodeParent(node) ? r3dGetNodeParent(node) : node, near);
    // Distances are in world units from the origin of the ray, not fractions of its length of 30:
    // 10 - 0 here and 10 - (-5) = 15 for the far model.
    EXPECT_FLOAT_EQ(distance, 10);
    EXPECT_FLOAT_EQ(point[2], 0);
    ASSERT_TRUE(r3dGetCastRayResult(1, &node, &distance, point));
    EXPECT_FLOAT_EQ(distance, 15);
    EXPECT_FALSE(r3dGetCastRayResult(2, &node, &distance, point));

    // The last argument caps the number of hits kept, and the 0 passed above means no cap.
    EXPECT_EQ(r3dCastRay(0, 0, 10, 0, 0, -30, 1), 1);
    // Against the far model alone; a bad handle in the list is skipped.
    const int list[2] = {far, 4000};
    ASSERT_EQ(r3dCastRayNodes(0, 0, 10, 0, 0, -30, 0, list, 2), 1);
    ASSERT_TRUE(r3dGetCastRayResult(0, &node, &distance, point));
    EXPECT_FLOAT_EQ(distance, 15);
    // Neither the skipped handle nor the request for a third hit leaves an error behind.
    EXPECT_FALSE(r3dGetError());
}

TEST_F(FlatTest, HandleWrappersKeepTheUserCountBalanced)
{
    const int material = r3dAddResource(4, "counted.material", 0);
    auto* res = r3dBgfx::Modules::resMan().resolveResHandle(material);
    ASSERT_NE(res, nullptr);
    // Adding the resource took the first user reference, which belongs to the test and is given
    // back by r3dRemoveResource below.
    ASSERT_EQ(res->getUserRefCount(), 1);
    {
        r3dResMaterial a(material);
        EXPECT_EQ(res->getUserRefCount(), 2);
        r3dResMaterial b(a);
        EXPECT_EQ(res->getUserRefCount(), 3);
        // Self-assignment must take and give back in balance, or the count would drift from 3.
        b = b;
        EXPECT_EQ(res->getUserRefCount(), 3);
        r3dResMaterial other("other.material", 0);
        // Assignment gives up the reference to the old material, 3 to 2, and takes one on the
        // other.
        b = other;
        EXPECT_EQ(res->getUserRefCount(), 2);
        const r3dRes empty;
        r3dRes copy(empty);
        copy = empty;
        EXPECT_FALSE(r3dGetError()) << "a wrapper of 0 makes no reference call";
    }
    // Leaving the block destroyed the last wrapper on this material, a, so only the test's own
    // reference is left.
    EXPECT_EQ(res->getUserRefCount(), 1);
    EXPECT_EQ(r3dRemoveResource(material), 0);
    // Already at 0: stays there.
    EXPECT_EQ(r3dRemoveResource(material), 0);
}

TEST_F(FlatTest, CreatedTexturesAreAddedOnlyUnderAFreeName)
{
    // The pixels of a mipmapped texture hold every level: 4 x 4, 2 x 2 and 1 x 1.
    const unsigned char pixels[(4 * 4 + 2 * 2 + 1) * 4] = {};
    const int first = r3dCreateTexture("made.tex", 4, 4, 1, 1, 0, pixels);
    ASSERT_NE(first, 0);
    EXPECT_EQ(r3dGetResType(first), 7);
    // A taken name gives 0, not the handle of the existing texture.
    EXPECT_EQ(r3dCreateTexture("made.tex", 4, 4, 1, 1, 0, pixels), 0);

    int width = 0, height = 0, format = 0;
    unsigned char small[16];
    EXPECT_FALSE(r3dReadTexture(first, 0, &width, &height, &format, small, sizeof(small)))
        << "a 4 x 4 level does not fit into 16 bytes";
    r3dGetError();
    // Level 0 needs 4 * 4 texels of 4 bytes, exactly 64.
    unsigned char enough[64];
    EXPECT_TRUE(r3dReadTexture(first, 0, &width, &height, &format, enough, sizeof(enough)));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(format, 4);
}

TEST_F(FlatTest, ResourcesAreWalkedFoundAndClonedByName)
{
    // The order of adding matters: the walk below goes from a to b and ends with 0.
    const int a = r3dAddResource(4, "a.material", 0);
    const int b = r3dAddResource(4, "b.material", 0);
    EXPECT_EQ(r3dFindResource(4, "b.material"), b);
    EXPECT_EQ(r3dFindResource(4, nullptr), 0);
    EXPECT_EQ(r3dGetNextResource(4, a), b);
    EXPECT_EQ(r3dGetNextResource(4, b), 0);
    EXPECT_EQ(std::string(r3dGetResName(b)), "b.material");
    const int clone = r3dCloneResource(b, "c.material");
    EXPECT_EQ(r3dFindResource(4, "c.material"), clone);
    EXPECT_EQ(r3dCloneResource(b, "a.material"), 0) << "the name is taken";
    EXPECT_EQ(r3dAddResource(77, "x", 0), 0);
    // A null name, a taken name and an unknown type are all answered by 0 without raising the
    // error flag.
    EXPECT_FALSE(r3dGetError());
}

} // namespace
