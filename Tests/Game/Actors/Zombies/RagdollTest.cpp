// The corpse on the real test ground: limb springs that keep off the shared random generator, the
// squish rule of a vehicle landing on it, and its life from tumbling to release.

#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Support/GameplayWorldRig.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

class Ragdoll : public ::testing::Test
{
protected:
    void SetUp() override { world = &rig.makeWorld(); }

    cActorRagdoll* corpse(float x, float z, float above)
    {
        auto* ragdoll = new cActorRagdoll();
        ragdoll->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        ragdoll->setPhysicsFilename("models/enemies/Zombies/zombie_basic.xml");
        ragdoll->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z) + above, z));
        rig.addActor(ragdoll);
        return ragdoll;
    }

    testsupport::GameplayWorldRig rig{"ragdoll"};
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(Ragdoll, LimbsSwingWithoutDrawingFromTheSharedGenerator)
{
    cActorRagdoll* ragdoll = corpse(0.0f, 30.0f, 3.0f);
    ASSERT_NE(ragdoll->getBone(), nullptr);
    ASSERT_EQ(ragdoll->getLimbs().size(), 5u);
    // A shove sideways and a tumble: the body's own-frame velocity changes from step to step.
    ragdoll->addForce(Tovk::vec3(300.0f, 200.0f, 150.0f));
    ragdoll->getBone()->setAngularVelocity(btVector3(3.0f, 1.0f, 2.0f));

    srand48(2024);
    const long expected = lrand48();
    srand48(2024);
    for (int i = 0; i < 30; ++i)
    {
        ragdoll->getBone()->setLinearVelocity(btVector3(3.0f * (i % 3), 1.0f, -2.0f * (i % 2)));
        ragdoll->physicsUpdate(0.01f);
    }
    EXPECT_EQ(lrand48(), expected) << "the springs run on the physics worker and keep their own generator";
    bool swung = false;
    for (const sRagdollPart& limb : ragdoll->getLimbs())
    {
        swung = swung || limb.mAngleZ != 0.0f || limb.mAngleX != 0.0f;
        EXPECT_LE(std::fabs(limb.mAngleZ), limb.mLimitZ);
        EXPECT_LE(std::fabs(limb.mAngleX), limb.mLimitX);
    }
    EXPECT_TRUE(swung);
}

TEST_F(Ragdoll, OnlyThePlayersCarComingDownOnItSquishes)
{
    // A car made outside the world has no model: its box centre reads as the origin, so the corpse is
    // put below or above y = 0 to have the car come from above or from the side.
    auto* vehicle = new cActorVehicle();
    struct tCase
    {
        const char* what;
        float corpseY;
        float normalY;
        bool squishes;
    };
    const tCase cases[] = {
        {"from above, pressing down", -2.0f, -0.8f, true},
        {"from above, a glancing blow", -2.0f, -0.7f, false},
        {"from the side", 1.0f, -0.9f, false},
    };
    float x = 10.0f;
    for (const tCase& c : cases)
    {
        cActorRagdoll* fresh = corpse(x, 34.0f, 0.5f);
        x += 3.0f;
        fresh->setPosition(Tovk::vec3(fresh->getPosition().x, c.corpseY, fresh->getPosition().z));
        btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0.0f, c.normalY, 0.6f), 0.0f);
        cCollisionInfo info;
        info.mPoint = &point;
        fresh->handleHit(info, vehicle);
        EXPECT_EQ(fresh->isSquishRequested(), c.squishes) << c.what;
    }
    delete vehicle;

    // A squished corpse turns to gore and is gone at the next update.
    cActorRagdoll* squished = corpse(20.0f, 30.0f, 0.5f);
    Tovk::weak_ptr<cActorRagdoll> watch(squished);
    auto* car = new cActorVehicle();
    squished->setPosition(Tovk::vec3(squished->getPosition().x, -2.0f, squished->getPosition().z));
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0.0f, -1.0f, 0.0f), 0.0f);
    cCollisionInfo info;
    info.mPoint = &point;
    squished->handleHit(info, car);
    delete car;
    rig.step();
    ASSERT_TRUE(watch.get());
    EXPECT_EQ(watch->getBone(), nullptr);
    EXPECT_EQ(watch->getAge(), 16.0f);
    rig.step();
    EXPECT_FALSE(watch.get());
}

TEST_F(Ragdoll, ItsModelAndLimbsStandAsItsBodyAndSpringsPlaceThemWhateverMovedThemMeanwhile)
{
    cActorRagdoll* ragdoll = corpse(4.0f, 30.0f, 3.0f);
    ASSERT_NE(ragdoll->getBone(), nullptr);
    ASSERT_TRUE(ragdoll->hasModelNode());
    ASSERT_FALSE(ragdoll->getLimbs().empty());
    Tovk::cRenderNodeModel& node = *ragdoll->getNode();
    const auto relative = [&](int mesh)
    {
        const float* m = nullptr;
        if (mesh < 0)
            node.getTransformMatrices(&m, nullptr);
        else
            node.getMeshTransformMatrices(mesh, &m, nullptr);
        return std::vector<float>(m, m + 16);
    };
    // The model (-1) and every limb, as the corpse last placed them.
    const auto placed = [&]
    {
        std::vector<std::vector<float>> all{relative(-1)};
        for (const sRagdollPart& limb : ragdoll->getLimbs())
            all.push_back(relative(limb.mMeshId));
        return all;
    };
    // Swung limbs: the body's own-frame velocity changes from step to step.
    for (int i = 0; i < 10; ++i)
    {
        ragdoll->getBone()->setLinearVelocity(btVector3(3.0f * (i % 3), 1.0f, -2.0f * (i % 2)));
        ragdoll->physicsUpdate(0.01f);
    }
    ragdoll->update(0.0f);
    const std::vector<std::vector<float>> before = placed();
    for (const sRagdollPart& limb : ragdoll->getLimbs())
        ASSERT_TRUE(limb.mAngleZ != 0.0f && limb.mAngleX != 0.0f) << limb.mName;
    float body[16];
    ragdoll->getBone()->getMatrix().getOpenGLMatrix(body);
    EXPECT_EQ(before[0], std::vector<float>(body, body + 16));

    ragdoll->update(0.0f);
    EXPECT_EQ(before, placed()) << "nothing moved";

    // Moved from outside: the next update places the model and the limbs again.
    const std::vector<float> elsewhere = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1};
    node.setTransformMatrix(elsewhere.data());
    // A limb keeps its place in the model, which the corpse reads back; only its turn is undone.
    for (const sRagdollPart& limb : ragdoll->getLimbs())
    {
        std::vector<float> unturned = elsewhere;
        const std::vector<float> own = relative(limb.mMeshId);
        std::copy(own.begin() + 12, own.end(), unturned.begin() + 12);
        node.setMeshTransformMatrix(limb.mMeshId, unturned.data());
    }
    ragdoll->update(0.0f);
    EXPECT_EQ(before, placed()) << "placed again after an outside move";

    // The springs swing the limbs on: each limb whose angles changed is turned anew.
    std::vector<sRagdollPart> angles = ragdoll->getLimbs();
    ragdoll->getBone()->setLinearVelocity(btVector3(5.0f, 1.0f, -4.0f));
    ragdoll->physicsUpdate(0.01f);
    ragdoll->update(0.0f);
    const std::vector<std::vector<float>> after = placed();
    for (size_t i = 0; i < angles.size(); ++i)
    {
        const sRagdollPart& limb = ragdoll->getLimbs()[i];
        const bool turned = limb.mAngleZ != angles[i].mAngleZ || limb.mAngleX != angles[i].mAngleX;
        EXPECT_EQ(turned, after[i + 1] != before[i + 1]) << limb.mName;
        // Its place in the model stays where the model put it.
        EXPECT_EQ(std::vector<float>(after[i + 1].begin() + 12, after[i + 1].end()),
                  std::vector<float>(before[i + 1].begin() + 12, before[i + 1].end()));
    }
}

TEST_F(Ragdoll, SettlesThenSinksForTheLastSecond)
{
    cActorRagdoll* ragdoll = corpse(-10.0f, 30.0f, 0.3f);
    Tovk::weak_ptr<cActorRagdoll> watch(ragdoll);
    float seconds = 0.0f;
    while (watch.get() && watch->getBone() && seconds < 14.0f)
    {
        rig.step();
        seconds += kFrame;
    }
    ASSERT_TRUE(watch.get());
    EXPECT_EQ(watch->getBone(), nullptr) << "a corpse at rest gives up its body";
    EXPECT_GT(seconds, 1.0f);
    EXPECT_EQ(watch->getSinkSpeed(), 2.0f);
    const float rest = watch->getRestHeight();
    while (watch->getAge() < 14.95f)
        rig.step();
    EXPECT_EQ(watch->getSinkDepth(), 0.0f) << "no sinking before 15 s";
    // Half a second of sinking at 2 units per second.
    while (watch->getAge() < 15.5f)
        rig.step();
    EXPECT_NEAR(watch->getSinkDepth(), -2.0f * (watch->getAge() - 15.0f), 2.0f * kFrame + 1e-4f);
    EXPECT_NEAR(watch->getRestHeight(), rest, 1e-6f);
    while (watch.get() && seconds < 20.0f)
    {
        rig.step();
        seconds += kFrame;
    }
    EXPECT_FALSE(watch.get()) << "released after 16 s";
}

} // namespace
