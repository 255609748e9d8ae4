// The terrain in the physics world: the static body over the heightmap's samples agrees with the
// height query and the ray test, and the edge-contact fix gives contacts on edges between coplanar
// triangles the face normal, so that a box sliding over flat ground keeps a smooth velocity.

#include "DrawnTerrain.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/BulletShapeHeightField.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/btHeightfieldTerrainShape.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/TerrainContact.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using Tovk::vec3;

namespace
{

constexpr int kSecond = Tovk::btHeightfieldTerrainShape::kSecondTriangleBit;

/// A 4 × 4 grid (3 × 3 cells) of cell size 2, flat at 0 unless a case raises samples.
struct tTerrain
{
    explicit tTerrain(const std::vector<std::pair<int, float>>& raised = {})
    {
        heights.fill(0.0f);
        for (const auto& [sample, h] : raised)
            heights[sample] = h;
        shape =
            std::make_unique<Tovk::btHeightfieldTerrainShape>(4, 4, heights.data(), 0.5f, -112.0f, 112.0f);
        shape->setLocalScaling(btVector3(2.0f, 1.0f, 2.0f));
        shape->setUseInternalEdgeInfo(true);
        object.setCollisionShape(shape.get());
    }

    std::array<float, 16> heights{};
    std::unique_ptr<Tovk::btHeightfieldTerrainShape> shape;
    btCollisionObject object;
};

struct sContactCase
{
    const char* what;
    std::vector<std::pair<int, float>> raised; ///< Sample index z × 4 + x and its height.
    int x, z, which;                           ///< The terrain triangle of the contact.
    btVector3 point;                           ///< In the terrain's frame (centred, cell size 2).
    bool fixed;                                ///< The normal becomes the triangle's face normal.
};

/// Runs the callback for a contact of a box with the terrain triangle; terrainFirst puts the terrain
/// in the place of object 0.
btVector3 contactNormal(const sContactCase& c, bool terrainFirst, btVector3 normal)
{
    tTerrain terrain(c.raised);
    btVector3 v[3];
    EXPECT_TRUE(terrain.shape->getTriangle(c.x, c.z, c.which, v)) << c.what;
    btTriangleShape triangle(v[0], v[1], v[2]);
    const int index = c.which ? (c.z | kSecond) : c.z;
    const btCollisionObjectWrapper terrainWrap(nullptr, &triangle, &terrain.object,
                                               btTransform::getIdentity(), c.x, index);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject box;
    box.setCollisionShape(&boxShape);
    const btCollisionObjectWrapper boxWrap(nullptr, &boxShape, &box, btTransform::getIdentity(), -1, -1);

    btManifoldPoint cp;
    cp.m_normalWorldOnB = normal;
    // The other object's point lies well away from every edge, so only the terrain's point can count.
    const btVector3 away(0.37f, 5.0f, -0.41f);
    if (terrainFirst)
    {
        cp.m_localPointA = c.point;
        cp.m_localPointB = away;
        EXPECT_TRUE(terrainContactAdded(cp, &terrainWrap, c.x, index, &boxWrap, -1, -1));
    }
    else
    {
        cp.m_localPointA = away;
        cp.m_localPointB = c.point;
        EXPECT_TRUE(terrainContactAdded(cp, &boxWrap, -1, -1, &terrainWrap, c.x, index));
    }
    return cp.m_normalWorldOnB;
}

} // namespace

TEST(TerrainContact, EdgeContactsBetweenCoplanarTrianglesTakeTheFaceNormal)
{
    // Sample (x, z) of the 4 × 4 grid sits at ((x − 1.5) × 2, h, (z − 1.5) × 2).
    const sContactCase cases[] = {
        {"diagonal of a flat cell", {}, 1, 1, 0, btVector3(0, 0, 0), true},
        {"diagonal seen from the second triangle", {}, 1, 1, 1, btVector3(0.5f, 0, -0.5f), true},
        {"diagonal of a ridge", {{2 * 4 + 2, 1.0f}}, 1, 1, 0, btVector3(0, 0, 0), false},
        {"left edge into the cell before", {}, 1, 1, 0, btVector3(-1, 0, 0.3f), true},
        {"lower edge into the cell below", {}, 1, 1, 0, btVector3(-0.2f, 0, -1), true},
        {"upper edge into the cell above", {}, 1, 1, 1, btVector3(0.4f, 0, 1), true},
        {"right edge into the next cell", {}, 1, 1, 1, btVector3(1, 0, 0.6f), true},
        {"right edge onto a raised cell", {{1 * 4 + 3, 2.0f}}, 1, 1, 1, btVector3(1, 0, 0.6f), false},
        {"left border of the grid", {}, 0, 1, 0, btVector3(-3, 0, 0), false},
        {"upper border of the grid", {}, 1, 2, 1, btVector3(0.2f, 0, 3), false},
        {"inside the triangle", {}, 1, 1, 0, btVector3(-0.5f, 0, -0.5f), false},
    };
    const btVector3 tilted = btVector3(0.3f, 0.95f, 0.1f).normalized();
    for (const sContactCase& c : cases)
    {
        for (bool terrainFirst : {false, true})
        {
            const btVector3 normal = contactNormal(c, terrainFirst, tilted);
            const btVector3 expected = c.fixed ? btVector3(0, 1, 0) : tilted;
            EXPECT_NEAR(normal.x(), expected.x(), 1e-6f)
                << c.what << (terrainFirst ? " (terrain first)" : "");
            EXPECT_NEAR(normal.y(), expected.y(), 1e-6f) << c.what;
            EXPECT_NEAR(normal.z(), expected.z(), 1e-6f) << c.what;
        }
    }
}

TEST(TerrainContact, ContactsWithoutTheTerrainLeaveTheNormal)
{
    btBoxShape shape(btVector3(1, 1, 1));
    btCollisionObject a;
    btCollisionObject b;
    a.setCollisionShape(&shape);
    b.setCollisionShape(&shape);
    const btCollisionObjectWrapper wrapA(nullptr, &shape, &a, btTransform::getIdentity(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, &shape, &b, btTransform::getIdentity(), -1, -1);
    btManifoldPoint cp;
    cp.m_normalWorldOnB = btVector3(0.6f, 0.8f, 0.0f);
    EXPECT_TRUE(terrainContactAdded(cp, &wrapA, -1, -1, &wrapB, -1, -1));
    EXPECT_FLOAT_EQ(cp.m_normalWorldOnB.x(), 0.6f);
    EXPECT_FLOAT_EQ(cp.m_normalWorldOnB.y(), 0.8f);
}

TEST(TerrainContact, SegmentDistanceClampsToTheEnds)
{
    struct sCase
    {
        btVector3 a, b, point;
        float expected;
    };
    const sCase cases[] = {
        {{0, 0, 0}, {4, 0, 0}, {1, 3, 0}, 9.0f},  // beside the middle
        {{0, 0, 0}, {4, 0, 0}, {-2, 1, 0}, 5.0f}, // before the start
        {{0, 0, 0}, {4, 0, 0}, {7, 0, 4}, 25.0f}, // past the end
        {{1, 1, 1}, {1, 1, 1}, {1, 3, 1}, 4.0f},  // a segment of no length
        {{0, 0, 0}, {2, 2, 0}, {1, 1, 0}, 0.0f},  // on it
    };
    for (const sCase& c : cases)
        EXPECT_NEAR(SegmentSqrDistance(c.a, c.b, c.point), c.expected, 1e-5f);
}

namespace
{

/// A real physics world with a level whose terrain component made its static body.
class TerrainWorld : public testing::Test
{
protected:
    /// Rolling hills, or flat ground at height 0 when flat is set.
    void build(unsigned size, float cell, bool flat)
    {
        std::vector<float> heights(size * size, 0.0f);
        if (!flat)
            for (unsigned row = 0; row < size; ++row)
                for (unsigned col = 0; col < size; ++col)
                    heights[row * size + col] = 4.0f * std::sin(0.21f * col) * std::cos(0.17f * row) +
                                                0.3f * static_cast<float>((col * 5 + row * 3) % 7);
        mComponent = new cLevelComponent_Heightmap();
        mLevel.addComponent(mComponent);
        mComponent->init(size, size, cell);
        mComponent->getHeightmap()->setHeightSamples(0.0f);
        for (unsigned row = 0; row < size; ++row)
            for (unsigned col = 0; col < size; ++col)
                mComponent->getHeightmap()->setHeightSample(col, row, heights[row * size + col]);
        mComponent->createGroundPhysics();
    }

    Tovk::PhysicsWorld& physics() { return *mWorld.getPhysicsWorld(); }

    Tovk::cGameWorld mWorld{false, false, true};
    cLevel mLevel{&mWorld, false};
    cLevelComponent_Heightmap* mComponent = nullptr; ///< Owned by the level.
};

} // namespace

TEST_F(TerrainWorld, TheBodySitsInGroup16AndBouncesLittle)
{
    build(9, 1.0f, true);
    Tovk::BulletRigidBody* body = mComponent->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->getMass(), 0.0f);
    EXPECT_FLOAT_EQ(body->getRestitution(), 0.1f);
    ASSERT_NE(mComponent->getPhysicsShape()->getTerrainShape(), nullptr);
    EXPECT_TRUE(mComponent->getPhysicsShape()->getTerrainShape()->getUseInternalEdgeInfo());
    // Rays of group 4 meet it; a mask without group 16 does not.
    EXPECT_TRUE(physics().castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 16).hit);
    EXPECT_FALSE(physics().castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 1 | 2 | 8).hit);
    // Group 32 is the one group of 1..128 that passes through it.
    EXPECT_TRUE(physics().castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 4, -1).hit);
    EXPECT_FALSE(physics().castRay(btVector3(0, 10, 0), btVector3(0, -10, 0), 32, -1).hit);
}

TEST_F(TerrainWorld, HeightQueryRayTestAndPhysicsAgree)
{
    build(65, 1.5f, false);
    const cHeightmap& map = *mComponent->getHeightmap();
    const float half = 32.0f * 1.5f;

    // Every surface that answers "how high is the ground at (x, z)" takes part; a miss is nullopt.
    struct sSurface
    {
        const char* name;
        std::function<std::optional<float>(float x, float z)> height;
    };
    const std::vector<sSurface> surfaces = {
        {"ray test",
         [&](float x, float z) -> std::optional<float>
         {
             vec3 hit;
             if (!map.checkIntersection(vec3(x, 100.0f, z), vec3(0.0f, -200.0f, 0.0f), hit))
                 return std::nullopt;
             return hit.y;
         }},
        {"physics",
         [&](float x, float z) -> std::optional<float>
         {
             const sPhysicsRayResult ray =
                 physics().castRay(btVector3(x, 100.0f, z), btVector3(x, -100.0f, z), 16);
             if (!ray.hit)
                 return std::nullopt;
             return ray.hitPoint.y();
         }},
        {"drawn mesh",
         [drawn = std::make_shared<terraintest::tDrawnTerrain>(terraintest::tDrawnTerrain::gridOf(map))](
             float x, float z) { return drawn->heightAt(x, z); }},
    };

    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-half + 0.001f, half - 0.001f);
    for (int i = 0; i < 4000; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        const float expected = map.getHeight(x, z);
        for (const sSurface& surface : surfaces)
        {
            const std::optional<float> h = surface.height(x, z);
            ASSERT_TRUE(h.has_value()) << surface.name << " at " << x << ", " << z;
            ASSERT_NEAR(*h, expected, 2e-3f) << surface.name << " at " << x << ", " << z;
        }
    }
}

namespace
{

struct sSlide
{
    float worstVertical = 0.0f; ///< Largest |vertical velocity| while sliding, m/s.
    float worstSpin = 0.0f;     ///< Largest angular speed, rad/s.
    float worstJerk = 0.0f;     ///< Largest change of horizontal speed in one step beyond friction's, m/s.
    float travelled = 0.0f;     ///< m.
    float finalHeight = 0.0f;   ///< Of the box's centre, m.
};

/// Settles a unit box on the ground at y = 0, pushes it at an angle to the grid across cells and
/// diagonals, and records how smoothly it slides for four seconds.
sSlide slideBox(Tovk::PhysicsWorld& physics, ContactAddedCallback callback)
{
    const ContactAddedCallback previous = gContactAddedCallback;
    gContactAddedCallback = callback;
    constexpr float kFriction = 0.2f;
    const float step = Tovk::PhysicsWorld::kFixedStep;

    Tovk::BulletShapeBox shape;
    float size[3] = {1.0f, 1.0f, 1.0f};
    shape.init(btTransform::getIdentity(), size, 1.0f);
    btTransform start = btTransform::getIdentity();
    start.setOrigin(btVector3(-40.0f, 0.5f, -17.0f));
    std::unique_ptr<Tovk::BulletRigidBody> box(physics.createRigidBody(&shape, start, 1, -1));
    box->setFriction(kFriction);
    box->disableDeactivation();
    for (int i = 0; i < 30; ++i)
        physics.step(step, 1);
    box->setLinearVelocity(btVector3(9.0f, 0.0f, 4.0f));
    box->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));

    sSlide slide;
    const btVector3 from = box->getMatrixNow().getOrigin();
    float lastSpeed = btVector3(9.0f, 0.0f, 4.0f).length();
    // Friction alone takes μ g dt off the speed each step.
    const float frictionLoss = kFriction * 9.81f * step;
    for (int i = 0; i < 240; ++i)
    {
        physics.step(step, 1);
        const btVector3 v = box->getLinearVelocity();
        const float speed = btVector3(v.x(), 0.0f, v.z()).length();
        if (speed > 0.5f)
        {
            slide.worstJerk = std::max(slide.worstJerk, std::fabs((lastSpeed - speed) - frictionLoss));
            slide.worstVertical = std::max(slide.worstVertical, std::fabs(v.y()));
            slide.worstSpin = std::max(slide.worstSpin, box->getAngularVelocity().length());
        }
        lastSpeed = speed;
    }
    slide.travelled = (box->getMatrixNow().getOrigin() - from).length();
    slide.finalHeight = box->getMatrixNow().getOrigin().y();
    box.reset();
    gContactAddedCallback = previous;
    return slide;
}

} // namespace

TEST_F(TerrainWorld, ABoxSlidesOverFlatGroundWithoutCatchingOnEdges)
{
    build(129, 1.0f, true);
    const sSlide terrain = slideBox(physics(), terrainContactAdded);

    // The same slide on the physics library's infinite plane, which has no edges: the terrain must do
    // as well as it.
    Tovk::cGameWorld planeWorld(false, false, true);
    planeWorld.getPhysicsWorld()->createPlane();
    const sSlide plane = slideBox(*planeWorld.getPhysicsWorld(), terrainContactAdded);

    EXPECT_GT(terrain.travelled, 0.95f * plane.travelled);
    EXPECT_LT(terrain.worstVertical, std::max(2.0f * plane.worstVertical, 0.05f));
    EXPECT_LT(terrain.worstSpin, std::max(2.0f * plane.worstSpin, 0.1f));
    EXPECT_LT(terrain.worstJerk, std::max(2.0f * plane.worstJerk, 0.05f));
    EXPECT_NEAR(terrain.finalHeight, 0.5f, 0.02f);

    // Without the fix the box does catch on this ground, so the comparison above means something.
    Tovk::cGameWorld bareWorld(false, false, true);
    cLevel bareLevel(&bareWorld, false);
    auto* bare = new cLevelComponent_Heightmap();
    bareLevel.addComponent(bare);
    bare->init(129, 129, 1.0f);
    bare->createGroundPhysics();
    const sSlide caught = slideBox(*bareWorld.getPhysicsWorld(), nullptr);
    EXPECT_GT(caught.worstSpin, 4.0f * std::max(plane.worstSpin, 0.1f));
}
