// Projectiles in the real free-roam world: balls that finish by range, fuse or first contact, rockets
// that home on a living target or its last place, grenades that hit or land and go off, the survival
// grenade's own fuse, the time bubble's slow-down, and the impacts the world applies.

#include "Game/World/GameplayWorldCombatRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"

using namespace combattest;
using Tovk::vec3;

namespace
{
// Data path of the ball's physics description; SetUp writes the file there and launch hands the
// same path to each projectile, so the two must stay equal.
constexpr const char* kBall = "physics/ball.xml";
constexpr float kFrame = 1.0f / 60.0f;

// Fixture for projectiles that need a body. Tests call update, handleHit or bulletImpact
// themselves instead of letting the world run, so each step has an exact time and outcome.
class Projectiles : public GameplayWorldCombat
{
protected:
    void SetUp() override
    {
        // Goes first, because the next statement already uses rig.
        GameplayWorldCombat::SetUp();
        rig->writeData(kBall, R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    }

    // Puts a projectile into the world at a point and returns it with its own type, so a test can
    // go on to set fuse, range or damage. File name, position and start point are all set before
    // addActor; the start point is what the range is measured from.
    template <class P> P* launch(P* projectile, vec3 at)
    {
        projectile->setPhysicsFilename(kBall);
        projectile->setPosition(at);
        projectile->mStartPos = at;
        world->addActor(projectile);
        return projectile;
    }
};

// A contact with a force of 100 and everything else at its defaults, for handing to handleHit
// directly.
cCollisionInfo contact()
{
    cCollisionInfo info;
    info.mForce = 100.0f;
    return info;
}
} // namespace

// Each ending is tried apart from the other: the first ball has a fuse of 100 s, so two frames
// cannot use it up and only the range of 2 can end it.
TEST_F(Projectiles, ABallIsDoneBeyondItsRangeOrWhenItsFuseRunsOut)
{
    auto* far = launch(new cActorSlowProjectile(), vec3(0.0f, 90.0f, 0.0f));
    far->mRange = 2.0f;
    far->mFuse = 100.0f;
    Tovk::BulletRigidBody* body = far->getBone();
    ASSERT_NE(body, nullptr);
    // The body is moved by hand, so the distance is exact: 1.5 is within the range of 2, and 2.1
    // further down is beyond it.
    body->setMatrix(btTransform(btQuaternion::getIdentity(), btVector3(1.5f, 90.0f, 0.0f)));
    far->update(kFrame);
    EXPECT_FALSE(far->mDone) << "1.5 from the start";
    body->setMatrix(btTransform(btQuaternion::getIdentity(), btVector3(2.1f, 90.0f, 0.0f)));
    far->update(kFrame);
    EXPECT_TRUE(far->mDone);
    EXPECT_FLOAT_EQ(far->getPosition().x, 2.1f) << "the ball stands where its body is";

    auto* timed = launch(new cActorSlowProjectile(), vec3(10.0f, 90.0f, 0.0f));
    timed->mFuse = 0.05f;
    // The fuse of 0.05 s has 0.02 left after this step and has run out after the next, 0.06 s in
    // all.
    timed->update(0.03f);
    EXPECT_FALSE(timed->mDone);
    timed->update(0.03f);
    EXPECT_TRUE(timed->mDone);
}

TEST_F(Projectiles, ABallIsDoneAtItsFirstContactAndKeepsWhatItTouched)
{
    tProbe* zombie = addProbe(vec3(5.0f, 0.0f, 0.0f), vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie);
    tProbe* other = addProbe(vec3(9.0f, 0.0f, 0.0f));
    auto* ball = launch(new cActorSlowProjectile(), vec3(0.0f, 90.0f, 0.0f));
    cCollisionInfo info = contact();
    ball->handleHit(info, zombie);
    ball->handleHit(info, other);
    EXPECT_TRUE(ball->mDone);
    EXPECT_EQ(ball->getActorHit(), zombie) << "later contacts are ignored";

    auto* grounded = launch(new cActorSlowProjectile(), vec3(3.0f, 90.0f, 0.0f));
    // A null actor stands for a contact with something that is no actor. It counts as the first
    // contact too, so the zombie touched afterwards is not recorded.
    grounded->handleHit(info, nullptr);
    grounded->handleHit(info, zombie);
    EXPECT_TRUE(grounded->mDone);
    EXPECT_EQ(grounded->getActorHit(), nullptr);

    // What a contact touched is no longer there once it has gone.
    auto* late = launch(new cActorSlowProjectile(), vec3(6.0f, 90.0f, 0.0f));
    late->handleHit(info, other);
    late->update(kFrame);
    world->releaseActor(other);
    // The released actor is asked for again only after a step of the rig; by then the ball must
    // answer null and not a stale pointer.
    rig->step();
    EXPECT_EQ(late->getActorHit(), nullptr);
}

TEST_F(Projectiles, ARocketAtADeadTargetIsDoneAtOnce)
{
    // No target is set, which to the rocket is the same as a dead one. It is done on joining the
    // world, before any update.
    auto* rocket = new cActorRocketProjectile();
    rocket->setPosition(vec3(0.0f, 90.0f, 0.0f));
    world->addActor(rocket);
    EXPECT_TRUE(rocket->mDone);
    EXPECT_EQ(rocket->getActorHit(), nullptr);
}

TEST_F(Projectiles, ARocketHomesOnItsTargetAndFliesOnToItsLastPlaceWhenItDies)
{
    tProbe* target = addProbe(vec3(30.0f, 90.0f, 40.0f));
    auto* rocket = new cActorRocketProjectile();
    // Set before addActor, since a rocket that joins without a target is done at once. That is why
    // launch is not used here.
    rocket->mTarget = target;
    rocket->setPosition(vec3(0.0f, 90.0f, 0.0f));
    world->addActor(rocket);
    ASSERT_FALSE(rocket->mDone);

    // 60 units a second along (0.6, 0, 0.8).
    rocket->update(0.5f);
    EXPECT_NEAR(rocket->getPosition().x, 18.0f, 1e-3f);
    EXPECT_NEAR(rocket->getPosition().z, 24.0f, 1e-3f);
    EXPECT_FALSE(rocket->mDone);

    // The target steps aside, is seen there once, and dies.
    target->setPosition(vec3(18.0f, 90.0f, 34.0f));
    // A step of no time moves nothing but lets the rocket note the target's new place. Without it
    // the last place known would still be (30, 90, 40).
    rocket->update(0.0f);
    world->releaseActor(target);
    rig->engineFrame();
    ASSERT_EQ(rocket->mTarget.get(), nullptr) << "the target is gone";
    // 0.1 s is 6 units, from z = 24 to 30; the next 0.05 s adds 3 and leaves it 1 short of the
    // point at z = 34.
    rocket->update(0.1f);
    EXPECT_NEAR(rocket->getPosition().z, 30.0f, 1e-3f) << "straight on to where it was last seen";
    rocket->update(0.05f);
    EXPECT_NEAR(rocket->getPosition().z, 33.0f, 1e-3f);
    EXPECT_FALSE(rocket->mDone);
    // Arrival is tested before the move: the last step ended within 2 of the point without
    // finishing, and this one finishes without moving, so z stays at 33.
    rocket->update(0.05f);
    EXPECT_TRUE(rocket->mDone) << "within 2 of that point";
    EXPECT_NEAR(rocket->getPosition().z, 33.0f, 1e-3f);
    EXPECT_EQ(rocket->getActorHit(), nullptr);
}

TEST_F(Projectiles, ARocketThatArrivesHitsItsLivingTarget)
{
    tProbe* target = addProbe(vec3(1.5f, 90.0f, 0.0f));
    auto* rocket = new cActorRocketProjectile();
    rocket->mTarget = target;
    rocket->setPosition(vec3(0.0f, 90.0f, 0.0f));
    world->addActor(rocket);
    rocket->update(kFrame);
    EXPECT_TRUE(rocket->mDone);
    EXPECT_EQ(rocket->getActorHit(), target);

    // Same start and target as the rocket: 1.5 is inside the rocket's reach of 2 but outside the
    // orb's reach of 1.
    auto* orb = new cActorTeslaProjectile();
    orb->mTarget = target;
    orb->setPosition(vec3(0.0f, 90.0f, 0.0f));
    world->addActor(orb);
    orb->update(kFrame);
    EXPECT_FALSE(orb->mDone) << "an orb arrives only within 1";
}

TEST_F(Projectiles, AGrenadeThatHitsAnActorBeforeLandingIsADirectHit)
{
    tProbe* zombie = addProbe(vec3(2.0f, 0.0f, 0.0f), vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie);
    auto* grenade = launch(new cActorGrenadeProjectile(), vec3(0.0f, 90.0f, 0.0f));
    // The test sets no range; 5 is what the grenade brings itself.
    EXPECT_FLOAT_EQ(grenade->mRange, 5.0f);
    cCollisionInfo info = contact();
    grenade->handleHit(info, zombie);
    EXPECT_TRUE(grenade->mDone);
    EXPECT_EQ(grenade->getActorHit(), zombie);
    EXPECT_FALSE(grenade->mLanded);
}

TEST_F(Projectiles, AGrenadeThatLandsRestsOnTheGroundAndGoesOffAfterItsFuse)
{
    tProbe* near = addProbe(vec3(3.0f, 0.0f, 0.0f));
    auto* grenade = launch(new cActorGrenadeProjectile(), vec3(0.0f, 90.0f, 0.0f));
    grenade->mFuse = 0.05f;
    grenade->mDamage = 60;
    grenade->mGrenadeRadius = 6.0f;
    cCollisionInfo info = contact();
    // A contact without an actor is a landing. It starts no blast; from here on the fuse decides.
    grenade->handleHit(info, nullptr);
    EXPECT_TRUE(grenade->mLanded);
    grenade->handleHit(info, near);
    EXPECT_FALSE(grenade->mDone) << "contacts after landing are ignored";

    // The first update after landing drops the body and sets the grenade on the ground, with 0.02
    // s of its fuse left.
    grenade->update(0.03f);
    EXPECT_EQ(grenade->getBone(), nullptr) << "lying still, it needs no body";
    EXPECT_FLOAT_EQ(grenade->getPosition().y, world->getGroundHeight(0.0f, 90.0f, 0.0f));
    EXPECT_FALSE(grenade->mDone);
    // The grenade came down from y = 90, so the probe is brought to its height now that this is
    // known. It then stands 3 away, inside the blast radius of 6, and still gets the full 60.
    near->setPosition(vec3(3.0f, grenade->getPosition().y, 0.0f));
    grenade->update(0.03f);
    EXPECT_TRUE(grenade->mDone);
    ASSERT_EQ(near->blasts.size(), 1u);
    EXPECT_FLOAT_EQ(near->blasts[0].mRadius, 6.0f);
    EXPECT_FLOAT_EQ(near->blasts[0].mForce, 200.0f);
    EXPECT_EQ(near->blasts[0].mDamage, 60);
    EXPECT_EQ(grenade->getActorHit(), nullptr);

    // Its blast was its own: the world's impact adds nothing for a projectile without a body.
    world->bulletImpact(grenade, nullptr);
    EXPECT_EQ(near->blasts.size(), 1u);
}

TEST_F(Projectiles, TheSurvivalGrenadeBouncesAndGoesOffByItsFuse)
{
    tProbe* near = addProbe(vec3(1.0f, 90.0f, 0.0f));
    auto* grenade = launch(new cActorSurvivalGrenade(), vec3(0.0f, 90.0f, 0.0f));
    grenade->mFuse = 0.05f;
    grenade->mDamage = 45;
    cCollisionInfo info = contact();
    // Neither an actor nor the ground ends this grenade or makes it rest, unlike the ordinary one.
    grenade->handleHit(info, near);
    grenade->handleHit(info, nullptr);
    EXPECT_FALSE(grenade->mDone);
    grenade->update(0.03f);
    EXPECT_FALSE(grenade->mDone);
    grenade->update(0.03f);
    EXPECT_TRUE(grenade->mDone);
    ASSERT_EQ(near->blasts.size(), 1u);
    EXPECT_EQ(near->blasts[0].mDamage, 45);
    // An update after the end must not set off a second blast.
    grenade->update(0.03f);
    EXPECT_EQ(near->blasts.size(), 1u) << "once";
}

TEST_F(Projectiles, ReleasingASlowedBallRestoresTheVelocityItHadWhenSlowed)
{
    auto* ball = launch(new cActorSlowProjectile(), vec3(0.0f, 90.0f, 0.0f));
    Tovk::BulletRigidBody* body = ball->getBone();
    ASSERT_NE(body, nullptr);
    body->setLinearVelocity(btVector3(10.0f, 5.0f, 0.0f));
    ball->slowDown(0.2f, true);
    EXPECT_NEAR(body->getLinearVelocity().x(), 2.0f, 1e-5f);
    // A repeated call must not scale again, or the speed would fall from 2 to 0.4.
    ball->slowDown(0.2f, true);
    EXPECT_NEAR(body->getLinearVelocity().x(), 2.0f, 1e-5f) << "slowed once";
    // The velocity changes while slowed, to show that release puts back the stored (10, 5) and
    // does not scale the current one up, which would give (5, -15).
    body->setLinearVelocity(btVector3(1.0f, -3.0f, 0.0f));
    ball->slowDown(0.2f, false);
    EXPECT_NEAR(body->getLinearVelocity().x(), 10.0f, 1e-5f);
    EXPECT_NEAR(body->getLinearVelocity().y(), 5.0f, 1e-5f);
    // Releasing a ball that is not slowed leaves its velocity alone.
    ball->slowDown(0.2f, false);
    EXPECT_NEAR(body->getLinearVelocity().x(), 10.0f, 1e-5f);
}

TEST_F(Projectiles, AShotThatHitsItsOwnerOrNothingOfADeadOwnerHasNoEffect)
{
    tProbe* shooter = addProbe(vec3(0.0f, 90.0f, 0.0f));
    shooter->setHealth(100);
    auto* ball = launch(new cActorSlowProjectile(), vec3(0.0f, 90.0f, 0.0f));
    ball->mKind = eImpactKind::Grenade;
    ball->mOwner = shooter;
    world->bulletImpact(ball, shooter);
    EXPECT_TRUE(shooter->hits.empty());
    EXPECT_TRUE(world->getActors().size() > 0);
    // Counted after the first impact, so that the comparison below covers the second one alone.
    const size_t actors = world->getActors().size();

    ball->mOwner = nullptr;
    world->bulletImpact(ball, nullptr);
    EXPECT_EQ(world->getActors().size(), actors) << "no explosion effect was made";
}

TEST_F(Projectiles, ARocketImpactDamagesTheHitActorDirectlyAndSparesItFromItsBlast)
{
    // Both probes stand 2 from the rocket, on opposite sides and well inside the radius of 6, so
    // distance cannot explain the difference in their damage.
    tProbe* hit = addProbe(vec3(0.0f, 90.0f, 2.0f));
    tProbe* bystander = addProbe(vec3(0.0f, 90.0f, -2.0f));
    hit->setHealth(500);
    auto* rocket = launch(new cActorRocketProjectile(), vec3(0.0f, 90.0f, 0.0f));
    rocket->mDamage = 80;
    rocket->mBlastRadius = 6.0f;
    world->bulletImpact(rocket, hit);

    ASSERT_EQ(hit->hits.size(), 1u);
    EXPECT_EQ(hit->hits[0].mAmount, 80);
    EXPECT_EQ(hit->hits[0].mModifier, 0);
    // The actor hit is still told of the blast, but with no damage: it takes 80 in all, not 160.
    ASSERT_EQ(hit->blasts.size(), 1u);
    EXPECT_EQ(hit->blasts[0].mDamage, 0) << "the direct hit is all it takes";
    ASSERT_EQ(bystander->blasts.size(), 1u);
    EXPECT_EQ(bystander->blasts[0].mDamage, 80);
    EXPECT_FLOAT_EQ(bystander->blasts[0].mForce, 360.0f);
    EXPECT_FLOAT_EQ(bystander->blasts[0].mRadius, 6.0f);
}
