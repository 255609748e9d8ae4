// Collision shapes and the engine's heightfield, against the real physics library.

#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeCapsule.h"
#include "Core/physics/BulletShapeCompound.h"
#include "Core/physics/BulletShapeConvex.h"
#include "Core/physics/BulletShapeCylinder.h"
#include "Core/physics/BulletShapeHeightField.h"
#include "Core/physics/BulletShapeSphere.h"
#include "Core/physics/BulletShapeStaticConcave.h"
#include "Core/physics/btHeightfieldTerrainShape.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

using namespace Tovk;

// Sizes are full edge lengths, and the caller owns the result until it passes it on with
// release().
std::unique_ptr<BulletShapeBox> makeBox(float x, float y, float z, float mass)
{
    auto box = std::make_unique<BulletShapeBox>();
    float size[3] = {x, y, z};
    box->init(btTransform::getIdentity(), size, mass);
    return box;
}

TEST(Shapes, PrimitivesGetTheLibraryDimensionsFromTheirParams)
{
    auto box = makeBox(2.0f, 4.0f, 6.0f, 3.0f);
    // The library stores half sizes, so 2, 4, 6 must arrive as 1, 2, 3. Asking for them with the
    // margin gives the real outer size, because the library keeps the margin inside the box.
    const btVector3 half = static_cast<btBoxShape*>(box->getBulletShape())->getHalfExtentsWithMargin();
    EXPECT_FLOAT_EQ(half.x(), 1.0f);
    EXPECT_FLOAT_EQ(half.y(), 2.0f);
    EXPECT_FLOAT_EQ(half.z(), 3.0f);
    EXPECT_EQ(box->getKind(), eShapeKind::Box);
    EXPECT_FLOAT_EQ(box->getMass(), 3.0f);

    BulletShapeCylinder cylinder;
    // One array serves both shapes, radius first and then the full height.
    float radiusHeight[2] = {0.5f, 3.0f};
    cylinder.init(btTransform::getIdentity(), radiusHeight, 1.0f);
    const btVector3 cylinderHalf =
        static_cast<btCylinderShape*>(cylinder.getBulletShape())->getHalfExtentsWithMargin();
    EXPECT_FLOAT_EQ(cylinderHalf.x(), 0.5f);
    EXPECT_FLOAT_EQ(cylinderHalf.y(), 1.5f);
    // Axis 1 is y: the shape stands upright, and the height must go to that axis.
    EXPECT_EQ(static_cast<btCylinderShape*>(cylinder.getBulletShape())->getUpAxis(), 1);

    BulletShapeCapsule capsule;
    capsule.init(btTransform::getIdentity(), radiusHeight, 1.0f);
    auto* capsuleShape = static_cast<btCapsuleShape*>(capsule.getBulletShape());
    EXPECT_FLOAT_EQ(capsuleShape->getRadius(), 0.5f);
    // For a capsule the height counts the straight part alone. The round ends add a radius each,
    // so this one is 3 + 2 × 0.5 = 4 tall, while a cylinder with the same numbers is 3 tall.
    EXPECT_FLOAT_EQ(capsuleShape->getHalfHeight(), 1.5f);
    EXPECT_EQ(capsuleShape->getUpAxis(), 1);
}

// Three things have to stay in step as children come and go: the summed mass, the list of wrappers
// and the library's own list of child shapes.
TEST(Shapes, CompoundMassFollowsItsChildren)
{
    auto compound = std::make_unique<BulletShapeCompound>();
    compound->init(btTransform::getIdentity(), nullptr, 0.0f);
    auto heavy = makeBox(1, 1, 1, 10.0f);
    auto light = makeBox(1, 1, 1, 5.0f);
    BulletShape* first = heavy.get();
    BulletShape* second = light.get();
    // Kept because the wrapper's reference is cleared below, and the test must still recognise the
    // shape later.
    btCollisionShape* secondShape = second->getBulletShape();
    // The compound takes over the wrapper, so first and second are now mere views into it.
    compound->AddShapeToCompound(heavy.release());
    compound->AddShapeToCompound(light.release());
    // A child may give up its reference once it is inside. The compound must then know the library
    // shape from its own list and not ask the wrapper for it.
    first->clearBulletShape();
    second->clearBulletShape();
    EXPECT_FLOAT_EQ(compound->getMass(), 15.0f);
    EXPECT_EQ(compound->getChildShape(1), second);

    compound->removeShapeFromCompound(first);
    // The mass of 10 goes with the child, 15 - 10 = 5.
    EXPECT_FLOAT_EQ(compound->getMass(), 5.0f);
    EXPECT_EQ(compound->getNumChildren(), 1);
    // The remaining child moves from index 1 to 0 in both lists. If just one of them closed the
    // gap, a wrapper would answer for the wrong library shape.
    EXPECT_EQ(compound->getChildBulletShape(0), secondShape);
    EXPECT_EQ(compound->getChildShape(0), second);
    // An index past the end gives null.
    EXPECT_EQ(compound->getChildShape(1), nullptr);
    // The removed wrapper is the caller's again, with its own library shape to delete.
    EXPECT_NE(first->getBulletShape(), nullptr);
    // Ownership came back with the removal, so the compound will not delete this one.
    delete first;
}

TEST(Shapes, CompoundDeletesEachLibraryShapeOnceEvenWhenAChildKeptItsReference)
{
    // Run under the address sanitizer this shows a double free; plainly it must not crash.
    auto compound = std::make_unique<BulletShapeCompound>();
    compound->init(btTransform::getIdentity(), nullptr, 0.0f);
    // In contrast to the test above, clearBulletShape is not called. Wrapper and compound both
    // point at the library shape, and just one of them may delete it.
    compound->AddShapeToCompound(makeBox(1, 1, 1, 1.0f).release());
    btTransform moved = btTransform::getIdentity();
    moved.setOrigin(btVector3(0, 2, 0));
    // The second child has its own place inside the compound, so both forms of the call are
    // covered.
    compound->AddShapeToCompound(makeBox(1, 1, 1, 1.0f).release(), moved, true);
    EXPECT_FLOAT_EQ(compound->getChildTransform(1).getOrigin().y(), 2.0f);
    compound.reset();
}

TEST(Shapes, StaticConcaveBuildsTrianglesAndEdgeInformation)
{
    btVector3 vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // The square is cut along the edge from vertex 0 to vertex 2, which both triangles use.
    int indices[6] = {0, 1, 2, 0, 2, 3};
    BulletShapeStaticConcave mesh;
    // The mass of 12 is ignored: a concave mesh is static, so getMass gives 0 below.
    mesh.init(btTransform::getIdentity(), nullptr, 12.0f);
    mesh.setData(vertices, 4, indices, 6);
    EXPECT_FLOAT_EQ(mesh.getMass(), 0.0f);
    auto* shape = static_cast<btBvhTriangleMeshShape*>(mesh.getBulletShape());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getMeshInterface()->getNumSubParts(), 1);
    const unsigned char* vertexBase;
    int vertexCount;
    PHY_ScalarType vertexType;
    int vertexStride;
    const unsigned char* indexBase;
    int indexStride;
    int triangles;
    PHY_ScalarType indexType;
    // The call fills the variables above by reference. It is the view that the library itself has
    // of the mesh, so wrong strides would show here as they would in a collision.
    shape->getMeshInterface()->getLockedReadOnlyVertexIndexBase(
        &vertexBase, vertexCount, vertexType, vertexStride, &indexBase, indexStride, triangles, indexType, 0);
    EXPECT_EQ(triangles, 2);
    // A triangle is three 4-byte indices, and a vertex is a btVector3 with four floats, so 12 and
    // 16 bytes.
    EXPECT_EQ(indexStride, 12);
    EXPECT_EQ(vertexStride, 16);
    // Each lock is matched by an unlock on the same sub part.
    shape->getMeshInterface()->unLockReadOnlyVertexBase(0);
    ASSERT_NE(mesh.getTriangleInfoMap(), nullptr);
    EXPECT_EQ(mesh.getTriangleInfoMap()->size(), 2); // both triangles share the inner edge
    // The map is found through the shape during contact handling, so the shape must point at the
    // very one the wrapper holds.
    EXPECT_EQ(shape->getTriangleInfoMap(), mesh.getTriangleInfoMap());

    // The wrapper reads from its own copies.
    vertices[0].setValue(99, 99, 99);
    int count = 0;
    // The getter writes the number of elements into count, which the next line checks. The vertex
    // was changed after setData, so the old 0 proves the copy.
    EXPECT_FLOAT_EQ(mesh.getVertexData(count)[0].x(), 0.0f);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(mesh.getIndices(count)[5], 3);
    EXPECT_EQ(count, 6);
}

// A bad index would make the library read outside the vertex array while it builds its tree, so
// the data has to be checked before a shape is made.
TEST(Shapes, StaticConcaveRefusesIndicesOutsideItsVertices)
{
    btVector3 vertices[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 3 is just past the end and -1 just
    // before the start. Two indices do not make a triangle, and an empty list holds none.
    const std::vector<std::vector<int>> cases = {{0, 1, 3}, {0, -1, 2}, {0, 1}, {}};
    // Each list is taken by value because setData is given a pointer that is not const.
    for (std::vector<int> indices : cases)
    {
        BulletShapeStaticConcave mesh;
        mesh.init(btTransform::getIdentity(), nullptr, 0.0f);
        mesh.setData(vertices, 3, indices.data(), static_cast<int>(indices.size()));
        // Refusal leaves the wrapper without a shape, which callers can test for. The wrapper must
        // still be destroyed normally afterwards.
        EXPECT_EQ(mesh.getBulletShape(), nullptr) << indices.size();
    }
}

TEST(Shapes, ConvexHullKeepsItsOwnPoints)
{
    btVector3 points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    BulletShapeConvex convex;
    convex.init(btTransform::getIdentity(), nullptr, 2.0f);
    convex.setData(points, 4);
    // Changed after setData, so a shape that pointed at the caller's array would show 50 in the
    // checks below.
    points[1].setValue(50, 50, 50);
    auto* hull = static_cast<btConvexHullShape*>(convex.getBulletShape());
    ASSERT_EQ(hull->getNumPoints(), 4);
    EXPECT_FLOAT_EQ(hull->getUnscaledPoints()[1].x(), 1.0f);
    int count = 0;
    // The library hull and the wrapper are asked separately, as both give out the points.
    EXPECT_FLOAT_EQ(convex.getVertexData(count)[1].x(), 1.0f);
    EXPECT_EQ(count, 4);
}

/// A 3 × 3 sample terrain, cells 2 m apart, samples 0..8 by row.
class Terrain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The height of sample (x, z) is 3z + x, so each sample has its own value and swapped axes
        // are noticed.
        for (int i = 0; i < 9; ++i)
            mHeights[i] = static_cast<float>(i);
        // The mass of 5 is there to be ignored, because a terrain is static.
        mShape.init(btTransform::getIdentity(), nullptr, 5.0f);
        mShape.setData(mHeights, 3, 3, 0.0f, 8.0f, 2.0f);
    }
    btHeightfieldTerrainShape& terrain() { return *mShape.getTerrainShape(); }

    // The shape reads these heights in place and does not copy them. They are declared before the
    // shape so that they are destroyed after it.
    float mHeights[9];
    BulletShapeHeightField mShape;
};

TEST_F(Terrain, SamplesArePlacedAroundTheCentreInCells)
{
    EXPECT_EQ(terrain().getShapeType(), TERRAIN_SHAPE_PROXYTYPE);
    EXPECT_STREQ(terrain().getName(), "HEIGHTFIELD");
    EXPECT_FLOAT_EQ(mShape.getMass(), 0.0f);
    EXPECT_FLOAT_EQ(terrain().getHeightScale(), 0.5f); // 1 / cell size
    EXPECT_FLOAT_EQ(terrain().getMinHeight(), 0.0f);
    EXPECT_FLOAT_EQ(terrain().getMaxHeight(), 8.0f);
    EXPECT_EQ(mShape.getWidth(), 3);
    // Local origin at ((3 − 1) / 2, (0 + 8) / 2, (3 − 1) / 2) = (1, 4, 1), scaled by (2, 1, 2).
    btVector3 corner;
    terrain().getVertex(2, 1, corner);
    // Sample (2, 1) is one column from the centre and in the middle row: (2 - 1) × 2 = 2 and (1 -
    // 1) × 2 = 0. Its height is entry 1 × 3 + 2 = 5 of the array.
    EXPECT_FLOAT_EQ(corner.x(), 2.0f);
    EXPECT_FLOAT_EQ(corner.y(), 5.0f - 4.0f);
    EXPECT_FLOAT_EQ(corner.z(), 0.0f);
    mHeights[5] = 7.0f; // used in place
    terrain().getVertex(2, 1, corner);
    // The new height 7 minus the centre 4 gives 3. It stays within the range 0 to 8 given to
    // setData, so the bounds still hold.
    EXPECT_FLOAT_EQ(corner.y(), 3.0f);

    btVector3 low;
    btVector3 high;
    // The margin would widen the bounds, so it is set to zero to allow exact numbers.
    terrain().setMargin(0.0f);
    btTransform at = btTransform::getIdentity();
    at.setOrigin(btVector3(10, 0, 0));
    terrain().getAabb(at, low, high);
    // The terrain reaches (3 - 1) / 2 × 2 = 2 to each side of the body at x = 10, and 4 up and
    // down from its origin.
    EXPECT_FLOAT_EQ(low.x(), 8.0f);
    EXPECT_FLOAT_EQ(high.x(), 12.0f);
    EXPECT_FLOAT_EQ(low.y(), -4.0f);
    EXPECT_FLOAT_EQ(high.y(), 4.0f);
}

/// Collects what a terrain passes on.
struct TriangleLog : btTriangleCallback
{
    // The corners are ignored. The terrain passes the cell's x as the part and its z as the
    // triangle index, so each pair names a cell.
    void processTriangle(btVector3*, int partId, int triangleIndex) override
    {
        seen.push_back({partId, triangleIndex});
    }
    std::vector<std::pair<int, int>> seen;
};

TEST_F(Terrain, TrianglesInABoxCarryTheirCellAndTag)
{
    TriangleLog all;
    // The box is larger than the terrain, so the log holds the whole walk: 2 × 2 cells with two
    // triangles each, x running fastest.
    terrain().processAllTriangles(&all, btVector3(-100, -100, -100), btVector3(100, 100, 100));
    const std::vector<std::pair<int, int>> untagged = {{0, 0}, {0, 0}, {1, 0}, {1, 0},
                                                       {0, 1}, {0, 1}, {1, 1}, {1, 1}};
    EXPECT_EQ(all.seen, untagged);

    // With edge info on, the second triangle of a cell has an extra bit in its index. A receiver
    // must take the bit out before using the index as a row.
    mShape.setUseInternalEdgeInfo(true);
    TriangleLog tagged;
    terrain().processAllTriangles(&tagged, btVector3(-100, -100, -100), btVector3(100, 100, 100));
    ASSERT_EQ(tagged.seen.size(), 8u);
    EXPECT_EQ(tagged.seen[0], std::make_pair(0, 0));
    EXPECT_EQ(tagged.seen[1], std::make_pair(0, btHeightfieldTerrainShape::kSecondTriangleBit));
    // The last cell is (1, 1), so the row 1 and the tag share one number.
    EXPECT_EQ(tagged.seen[7], std::make_pair(1, 1 | btHeightfieldTerrainShape::kSecondTriangleBit));

    // The highest sample is 8 − 4 = 4 in the shape's frame.
    TriangleLog above;
    // The box covers the terrain in x and z but begins at 4.5, so heights have to be tested as
    // well as cells.
    terrain().processAllTriangles(&above, btVector3(-100, 4.5f, -100), btVector3(100, 9, 100));
    EXPECT_TRUE(above.seen.empty());
}

/// Records each triangle's corners, then writes over them as a callback of the library may.
struct CornerLog : btTriangleCallback
{
    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override
    {
        // The corners are copied first, because the loop below destroys the originals.
        seen.push_back({partId, triangleIndex, {triangle[0], triangle[1], triangle[2]}});
        // A walk that reused corners from one triangle to the next without writing them again
        // would now pass on -1000, and the comparison would fail.
        for (int i = 0; i < 3; ++i)
            triangle[i].setValue(-1000.0f, -1000.0f, -1000.0f);
    }
    struct Triangle
    {
        int x;
        int z;
        btVector3 corners[3];
    };
    std::vector<Triangle> seen;
};

// The terrain's walk is compared with a plain double loop that works out each corner anew, so any
// shortcut in the walk must give the same triangles in the same order.
TEST(TerrainTriangles, EachTriangleGetsItsCellsCornersInRowOrder)
{
    // Narrow and wide grids, two rows of cells, samples 2 m apart; sample (x, z) is x / 4 + z high.
    for (const int width : {3, 9, 40, 80})
    {
        // Names the width in a failure message, as the loop runs the same checks for each grid.
        SCOPED_TRACE(width);
        const int length = 3;
        std::vector<float> heights(size_t(width) * length);
        for (int z = 0; z < length; ++z)
            for (int x = 0; x < width; ++x)
                heights[size_t(z) * width + x] = 0.25f * float(x) + float(z);
        // The highest sample is the last column of the last row, z = 2. For width 3 that is 0.5 +
        // 2 = 2.5.
        const float top = 0.25f * float(width - 1) + 2.0f;
        BulletShapeHeightField shape;
        shape.init(btTransform::getIdentity(), nullptr, 5.0f);
        shape.setData(heights.data(), width, length, 0.0f, top, 2.0f);
        // This repeats the shape's placement by hand: the centre of the grid and the middle of the
        // height range become the origin. For width 3, sample (0, 0) lands at (-2, -1.25, -2).
        const auto corner = [&](int x, int z)
        {
            return btVector3((float(x) - 0.5f * float(width - 1)) * 2.0f,
                             heights[size_t(z) * width + x] - 0.5f * top, (float(z) - 1.0f) * 2.0f);
        };

        CornerLog log;
        // The widest grid reaches 79 to each side, well inside this box, so no cell is left out.
        shape.getTerrainShape()->processAllTriangles(&log, btVector3(-500, -500, -500),
                                                     btVector3(500, 500, 500));
        // Width 3 gives 2 × 2 × 2 = 8 triangles and width 80 gives 316. A wrong count stops the
        // test here, before the log is read past its end.
        ASSERT_EQ(log.seen.size(), size_t(2 * (width - 1) * (length - 1)));
        size_t next = 0;
        for (int z = 0; z < length - 1; ++z)
            for (int x = 0; x < width - 1; ++x)
            {
                // The two triangles share the diagonal from (x, z + 1) to (x + 1, z). Both are
                // listed in the order that makes their normal point up, so a changed order would
                // turn the surface over.
                const btVector3 first[3] = {corner(x, z), corner(x, z + 1), corner(x + 1, z)};
                const btVector3 second[3] = {corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1)};
                for (const btVector3* expected : {first, second})
                {
                    // The log is read strictly in sequence, so this checks the order of the walk
                    // as well as its content.
                    const CornerLog::Triangle& got = log.seen[next++];
                    EXPECT_EQ(got.x, x);
                    EXPECT_EQ(got.z, z);
                    for (int i = 0; i < 3; ++i)
                    {
                        EXPECT_FLOAT_EQ(got.corners[i].x(), expected[i].x())
                            << x << "," << z << " corner " << i;
                        EXPECT_FLOAT_EQ(got.corners[i].y(), expected[i].y())
                            << x << "," << z << " corner " << i;
                        EXPECT_FLOAT_EQ(got.corners[i].z(), expected[i].z())
                            << x << "," << z << " corner " << i;
                    }
                }
            }
    }
}

TEST_F(Terrain, NeighboursAcrossEachEdge)
{
    btVector3 expected[3];
    btVector3 got[3];
    const int second = btHeightfieldTerrainShape::kSecondTriangleBit;
    // Edge n runs from corner n to the next one, with edge 2 closing the triangle. The last three
    // fields name the expected neighbour, which 0 or 1 marks as first or second triangle, and
    // matter only when found is true.
    struct Case
    {
        int x, z, edge;
        bool found;
        int nx, nz, which;
    };
    const Case cases[] = {
        {1, 0, 0, true, 0, 0, 1},          // first triangle, left edge: second of the cell to the left
        {1, 1, 1, true, 1, 1, 1},          // the diagonal: second of the same cell
        {1, 1, 2, true, 1, 0, 1},          // the lower edge: second of the cell below
        {0, 0, 0, false, 0, 0, 0},         // outside on the left
        {0, 0 | second, 0, true, 0, 0, 0}, // second triangle, the diagonal
        {0, 0 | second, 1, true, 0, 1, 0}, // upper edge
        {0, 0 | second, 2, true, 1, 0, 0}, // right edge
        {1, 1 | second, 2, false, 0, 0, 0}, {0, 0, 3, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The cell goes in as a callback receives it, with the tag bit inside z. The last two
        // cases ask beyond the right border and for an edge 3 that a triangle does not have, and
        // both must be refused.
        ASSERT_EQ(terrain().getNeighbourTriangle(c.x, c.z, c.edge, got), c.found)
            << c.x << "," << c.z << " " << c.edge;
        // Without a neighbour there are no corners to compare.
        if (!c.found)
            continue;
        // The corners must match in order too, so the neighbour comes back just as the terrain
        // itself would list it.
        terrain().getTriangle(c.nx, c.nz, c.which, expected);
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(got[v], expected[v]) << c.x << "," << c.z << " " << c.edge;
    }
}

TEST_F(Terrain, RayWalkVisitsTheCellsTheSegmentCrosses)
{
    // Grid space = frame / (2, 1, 2) + (1, 4, 1); from grid (0.5, 0.5) to (1.5, 0.5): cells (0,0) then (1,0).
    TriangleLog along;
    terrain().performRaycast(&along, btVector3(-1, 10, -1), btVector3(1, -10, -1));
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
    // The walk picks cells by x and z and passes on both triangles of each. Whether the ray really
    // hits one is left to the callback.
    EXPECT_EQ(along.seen, expected);

    TriangleLog straightDown;
    // The ray has no extent in x or z, so the walk must neither divide by that length nor wait to
    // cross a boundary. Frame (1, 1) is grid (1.5, 1.5), hence cell (1, 1).
    terrain().performRaycast(&straightDown, btVector3(1, 10, 1), btVector3(1, -10, 1));
    const std::vector<std::pair<int, int>> oneCell = {{1, 1}, {1, 1}};
    EXPECT_EQ(straightDown.seen, oneCell);

    // A start exactly on a boundary moving toward lower x begins in the cell below it.
    TriangleLog back;
    // Frame x = 0 is grid x = 1, the line between cells 0 and 1. Rounding down alone would choose
    // cell 1, which this ray never enters.
    terrain().performRaycast(&back, btVector3(0, 0, -1), btVector3(-1, 0, -1));
    const std::vector<std::pair<int, int>> leftCell = {{0, 0}, {0, 0}};
    EXPECT_EQ(back.seen, leftCell);

    TriangleLog far;
    terrain().performRaycast(&far, btVector3(-1, 0, -1), btVector3(-1e9f, 0, -1));
    // The ray leaves the grid after its first cell, and the walk must end there. Following it to
    // its end would mean some 500 million cells.
    EXPECT_EQ(far.seen.size(), 2u);
}

} // namespace
