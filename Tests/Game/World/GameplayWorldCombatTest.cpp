// The gameplay world's damage road, explosions with their reach and exceptions, delayed damage,
// implosion areas, force fields, bullet trails and the bullet factory, on the real free-roam world.

#include "GameplayWorldCombatRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/cLevelResourceHelper.h"
#include "Game/World/ePlayState.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace combattest;
using Tovk::vec3;

TEST_F(GameplayWorldCombat, AnExplosionReachesWhatItsRadiusAndTheirHitRadiusTogetherTouch)
{
    // A box of 6 x 0 x 8 has a hit radius of 5, so a blast of radius 12 reaches sqrt(144 + 25) = 13.
    const vec3 box(6.0f, 0.0f, 8.0f);
    // The case at 12.9 lies outside the blast's own 12 and is reached through the hit radius. At
    // exactly 13 the probe is missed on either side, so the comparison is strict.
    struct
    {
        // Offset from the blast's centre along x. The probes share its y and z, so the distance is
        // simply the absolute value of this.
        float x;
        bool reached;
    } const cases[] = {{0.0f, true}, {12.9f, true}, {13.0f, false}, {-13.0f, false}, {20.0f, false}};
    std::vector<tProbe*> probes;
    for (const auto& c : cases)
        probes.push_back(addProbe(vec3(100.0f + c.x, 2.0f, 50.0f), box));

    world->explosionOccured(vec3(100.0f, 2.0f, 50.0f), 12.0f, 300.0f, 40, eExplosionParticleType::Normal,
                            false);

    for (size_t i = 0; i < probes.size(); ++i)
    {
        SCOPED_TRACE(cases[i].x);
        // This has to be an assertion that stops the test, since blasts[0] is read below.
        ASSERT_EQ(probes[i]->blasts.size(), cases[i].reached ? 1u : 0u);
        if (!cases[i].reached)
            continue;
        const sBlast& blast = probes[i]->blasts[0];
        // The distance is reported from centre to centre and is not shortened by the hit radius,
        // so a probe can be told 12.9 for a radius of 12.
        EXPECT_FLOAT_EQ(blast.mDistance, std::fabs(cases[i].x));
        EXPECT_FLOAT_EQ(blast.mRadius, 12.0f);
        EXPECT_FLOAT_EQ(blast.mForce, 300.0f);
        EXPECT_EQ(blast.mDamage, 40);
        EXPECT_FALSE(blast.mFlag);
    }
    ASSERT_EQ(world->mExplosionQueue.size(), 1u);
    EXPECT_EQ(world->mExplosionQueue[0].mType, eExplosionParticleType::Normal);
    // An ordinary explosion has no direction of its own, unlike the tank shell's muzzle puff in
    // the bullet factory test.
    EXPECT_FLOAT_EQ(world->mExplosionQueue[0].mDirection.length(), 0.0f);
    EXPECT_TRUE(world->mDecals.empty()) << "no decal was asked for";
}

TEST_F(GameplayWorldCombat, AnExceptedActorIsPushedButNotHurtAndOnlyByTheNextExplosion)
{
    tProbe* spared = addProbe(vec3(0.0f, 0.0f, 1.0f));
    tProbe* other = addProbe(vec3(0.0f, 0.0f, -1.0f));
    // The exception must be entered before the blast. It takes away the damage but not the call,
    // so the actor can still be pushed.
    world->addToExplosionExceptions(spared);

    // The damages of 70 and 30 differ so that the records show which blast they came from. The
    // first blast uses up the exception list, and the second hurts the spared probe with its full
    // 30.
    world->explosionOccured(vec3(0.0f, 0.0f, 0.0f), 5.0f, 200.0f, 70, eExplosionParticleType::Small, false);
    EXPECT_TRUE(world->mExplosionExceptions.empty());
    world->explosionOccured(vec3(0.0f, 0.0f, 0.0f), 5.0f, 200.0f, 30, eExplosionParticleType::Small, false);

    ASSERT_EQ(spared->blasts.size(), 2u);
    EXPECT_EQ(spared->blasts[0].mDamage, 0);
    EXPECT_EQ(spared->blasts[1].mDamage, 30);
    ASSERT_EQ(other->blasts.size(), 2u);
    EXPECT_EQ(other->blasts[0].mDamage, 70);
    EXPECT_TRUE(spared->hits.empty()) << "a blast reaches actors through inExplosionArea alone";
}

TEST_F(GameplayWorldCombat, DamageGoesThroughTheTargetsOwnRuleDirectOrNot)
{
    tProbe* target = addProbe(vec3(10.0f, 0.0f, 10.0f));
    tProbe* attacker = addProbe(vec3(0.0f, 0.0f, 0.0f));
    target->setHealth(100);

    // The last argument says whether the damage is direct. It arrives at the target as a modifier
    // of 0 when true and of -1 when false.
    world->addDamage(target, attacker, 30, vec3(1.0f, 2.0f, 3.0f), true);
    // Damage without an attacker is valid, and the target then sees a null source.
    world->addDamage(target, nullptr, 5, vec3(), false);
    // A null target is ignored, which is why two hits and not three are expected.
    world->addDamage(nullptr, attacker, 5, vec3(), true);

    ASSERT_EQ(target->hits.size(), 2u);
    EXPECT_EQ(target->hits[0].mAmount, 30);
    EXPECT_EQ(target->hits[0].mSource, attacker);
    EXPECT_EQ(target->hits[0].mModifier, 0);
    EXPECT_FLOAT_EQ(target->hits[0].mPosition.y, 2.0f);
    EXPECT_EQ(target->hits[1].mModifier, -1);
    // The modifier of -1 does not change the amount: 100 - 30 - 5 leaves 65.
    EXPECT_EQ(target->getHealth(), 100 - 30 - 5);
}

TEST_F(GameplayWorldCombat, DelayedDamageLandsAfterItsDelayAndOutlivesItsAttacker)
{
    tProbe* target = addProbe(vec3(5.0f, 0.0f, 5.0f));
    tProbe* attacker = addProbe(vec3(0.0f, 0.0f, 0.0f));
    target->setHealth(1000);
    // With frames of 0.1 s a delay of 0.25 s is still running after two frames, at 0.2, and has
    // passed in the third, at 0.3.
    world->addDelayedDamage(target, attacker, 25, vec3(5.0f, 1.0f, 5.0f), 0.25f, false, false);
    ASSERT_EQ(world->mDelayedDamages.size(), 1u);
    EXPECT_EQ(world->mDelayedDamages[0]->mDamage, 25);

    // The attacker goes while the damage is waiting. The waiting entry must notice this and pass
    // on a null source, not a pointer to an actor that is gone.
    world->releaseActor(attacker);
    rig->steps(2, 0.1f);
    EXPECT_TRUE(target->hits.empty()) << "0.2 s of 0.25";
    EXPECT_EQ(target->getHealth(), 1000);

    rig->step(0.1f);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_EQ(target->hits[0].mAmount, 25);
    EXPECT_EQ(target->hits[0].mSource, nullptr) << "the attacker was gone by then";
    EXPECT_EQ(target->getHealth(), 975);
    // The entry is removed once it has landed; left in the list, it would strike again in a later
    // frame.
    EXPECT_TRUE(world->mDelayedDamages.empty());
}

TEST_F(GameplayWorldCombat, DelayedDamageOfAGoneTargetIsDropped)
{
    tProbe* target = addProbe(vec3(5.0f, 0.0f, 5.0f));
    world->addDelayedDamage(target, nullptr, 25, vec3(), 0.05f, false, false);
    // The target leaves before the first frame, and the delay of 0.05 s ends within that frame.
    // The pointer is not read afterwards, since the actor may no longer exist; the emptied list is
    // the whole proof.
    world->releaseActor(target);
    rig->steps(3, 0.1f);
    EXPECT_TRUE(world->mDelayedDamages.empty());
}

TEST_F(GameplayWorldCombat, AnImplosionAreaPullsZombiesInsideItUntilItsTimeRunsOut)
{
    // Two things decide who is pulled, and the probes separate them: this one is a zombie inside
    // the radius of 8, the next a zombie at 9, and the prop stands at 3 but has the default side
    // code.
    tProbe* zombie = addProbe(vec3(5.0f, 0.0f, 0.0f), vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie);
    tProbe* farZombie = addProbe(vec3(0.0f, 0.0f, 9.0f), vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie);
    tProbe* prop = addProbe(vec3(-3.0f, 0.0f, 0.0f));
    world->addImplosionArea(vec3(0.0f, 0.0f, 0.0f), 8.0f, 0.35f);
    ASSERT_EQ(world->mImplosionAreas.size(), 1u);
    EXPECT_NE(world->mImplosionAreas[0]->mMarker, nullptr);

    // 10 units a second toward the centre: 5 - 1 after a frame of 0.1 s.
    rig->step(0.1f);
    EXPECT_NEAR(zombie->getPosition().x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(farZombie->getPosition().z, 9.0f) << "outside the radius";
    EXPECT_FLOAT_EQ(prop->getPosition().x, -3.0f) << "only zombies are pulled";

    // Together with the first frame this makes 0.5 s, well past the area's 0.35 s.
    rig->steps(4, 0.1f);
    EXPECT_TRUE(world->mImplosionAreas.empty());
    // Taken once the area is gone, so that one more frame shows whether anything still pulls.
    const float afterwards = zombie->getPosition().x;
    rig->step(0.1f);
    EXPECT_FLOAT_EQ(zombie->getPosition().x, afterwards);
}

TEST_F(GameplayWorldCombat, AForceFieldPushesABodyAwayFromItsCentreAndNeverByNaN)
{
    rig->writeData("physics/probe.xml", R"(<Body><Shape type="box" mass="2" a="1" b="1" c="1"/></Body>)");
    // addProbe is not used because it adds the probe to the world at once, leaving no moment to
    // name the physics file first.
    auto* probe = new tProbe();
    probe->setPhysicsFilename("physics/probe.xml");
    probe->setPosition(vec3(3.0f, 20.0f, 4.0f));
    world->addActor(probe);
    Tovk::BulletRigidBody* body = probe->getBone();
    ASSERT_NE(body, nullptr);

    // An impulse of 10 along (3, 0, 4) / 5 on a mass of 2.
    world->applyForceFieldToBody(body, vec3(0.0f, 20.0f, 0.0f), 99.0f, 10.0f);
    // 10 over a mass of 2 is a speed of 5, which splits into 5 x 3/5 = 3 and 5 x 4/5 = 4. The
    // third argument, 99, does not enter the result.
    EXPECT_NEAR(body->getLinearVelocity().x(), 3.0f, 1e-4f);
    EXPECT_NEAR(body->getLinearVelocity().z(), 4.0f, 1e-4f);
    // Bullet does not move a sleeping body, so the push has to wake it or the new velocity would
    // have no effect.
    EXPECT_FALSE(body->isSleeping());

    // Cleared so that whatever is measured next comes from the second call alone.
    body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // The centre is now exactly the body's position, so the direction has zero length. Normalising
    // it would divide by zero, and a NaN velocity would spoil the body's position from the next
    // step on.
    world->applyForceFieldToBody(body, vec3(3.0f, 20.0f, 4.0f), 5.0f, 10.0f);
    const btVector3 v = body->getLinearVelocity();
    EXPECT_TRUE(std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()));
    EXPECT_FLOAT_EQ(v.length(), 0.0f) << "a body at the centre has no way out";
    // A null body must be accepted; returning without a crash is all that is asked.
    world->applyForceFieldToBody(nullptr, vec3(), 1.0f, 1.0f);
}

TEST_F(GameplayWorldCombat, ABulletTrailTakesItsDistanceOver140Seconds)
{
    // The return value is the flight time. The ends are 30 and 40 apart, which makes 50 units and
    // about 0.357 s, and the 9.0 passed along has no part in it.
    const float flight =
        world->addBulletTrail(vec3(0.0f, 1.0f, 0.0f), vec3(30.0f, 1.0f, 40.0f), 9.0f, vec3(1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(flight, 50.0f / 140.0f);
}

TEST_F(GameplayWorldCombat, ADeadDestroyableLeavesTheWorldUnlessItIsThePlayersVehicle)
{
    tProbe* prop = addProbe(vec3());
    // This is a plain probe with the vehicle's side code, so the rule is seen to go by the side
    // code and not by the class.
    tProbe* car = addProbe(vec3(), vec3(1.0f, 1.0f, 1.0f), eSideCode::PlayerVehicle);
    world->destroyableDestroyed(prop);
    world->destroyableDestroyed(car);
    world->destroyableDestroyed(nullptr);
    // The states are read straight after the calls, with no frame between them in which the
    // released prop could be removed.
    EXPECT_EQ(prop->getWorldState(), Tovk::eActorWorldState::Released);
    EXPECT_EQ(car->getWorldState(), Tovk::eActorWorldState::InWorld);
}

TEST_F(GameplayWorldCombat, ExplosionDamageHurtsAllInReachButTheSourceAndTheExcluded)
{
    tProbe* near = addProbe(vec3(2.0f, 0.0f, 0.0f));
    // The excluded probe stands nearer than the one that is hurt, so distance cannot be what
    // spares it.
    tProbe* excluded = addProbe(vec3(1.0f, 0.0f, 0.0f));
    tProbe* edge = addProbe(vec3(0.0f, 0.0f, 4.0f));
    // Unlike explosionOccured, this measures to the actor's centre alone: the probe at exactly 4
    // is missed although its box has a hit radius of its own.
    world->explosionDamage(nullptr, vec3(0.0f, 0.0f, 0.0f), 4.0f, 12, excluded);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_EQ(near->hits[0].mAmount, 12);
    // Blast damage of this kind arrives as indirect damage, with the modifier of -1.
    EXPECT_EQ(near->hits[0].mModifier, -1);
    EXPECT_TRUE(excluded->hits.empty());
    EXPECT_TRUE(edge->hits.empty()) << "at the radius itself";
}

TEST_F(GameplayWorldCombat, NoBulletOutsidePlayOrOfAnUnknownType)
{
    tProbe* shooter = addProbe(vec3(0.0f, 10.0f, 0.0f));
    int ints[2] = {10, 2};
    float floats[2] = {20.0f, 5.0f};
    const int states[] = {ePlayState::PreStart,      ePlayState::MissionComplete, ePlayState::Wrecked,
                          ePlayState::MissionFailed, ePlayState::WaitResults,     ePlayState::Garage};
    for (int state : states)
    {
        // Set anew for every state in the list. The projectiles are checked once at the end, since
        // a single bullet from any of these calls would remain visible there.
        world->mPlayState = state;
        world->createBullet(eBulletTypes::Slow, shooter, vec3(0.0f, 10.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f),
                            10.0f, ints, floats);
    }
    world->mPlayState = ePlayState::Running;
    // Play is running by now, so the state cannot be the reason for refusal; the number 7 is cast
    // because it names no bullet type.
    world->createBullet(static_cast<eBulletTypes::Enum>(7), shooter, vec3(), vec3(1.0f, 0.0f, 0.0f), 10.0f,
                        ints, floats);
    EXPECT_TRUE(world->mProjectiles.empty());
}

TEST_F(GameplayWorldCombat, TheBulletFactoryFillsEachTypeFromItsTable)
{
    // The same small sphere is written to both folders, so that a bullet type naming either path
    // finds a body to build.
    rig->writeData("models/gameobjects/ball.xml",
                   R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    rig->writeData("models/Projectiles/ball.xml",
                   R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    world->mPlayState = ePlayState::Running;
    tProbe* actor = addProbe(vec3(0.0f, 30.0f, 40.0f));
    // The first value becomes the damage. The second becomes the extra value, except for the slow
    // ball, which keeps 0.
    int ints[2] = {33, 4};
    // The first value is the range. The second depends on the type: the blast radius of rockets
    // and tank shells, the grenade radius of thrown grenades, and unused by the rest of the table.
    float floats[2] = {25.0f, 7.0f};
    // The direction points back to the shooter; balls fly the other way.
    const vec3 direction(-0.6f, 0.0f, -0.8f);

    // The order of the rows matters: the checks after the loop take index 0 for the rocket, 4 for
    // the tank shell and 5 for the thrown grenade.
    struct
    {
        eBulletTypes::Enum type;
        int kind;
        float fuse;
        int extra;
        bool targeted;
        float gravity; ///< 0: not set
        float damping; ///< Angular; -1: not set
        float blast;   ///< -1: the class's
        float grenadeRadius;
    } const cases[] = {
        {eBulletTypes::Rocket, 0, 5.0f, 4, true, 0.0f, -1.0f, 7.0f, 5.0f},
        {eBulletTypes::Slow, 1, 5.0f, 0, false, -2.0f, -1.0f, 5.0f, 5.0f},
        {eBulletTypes::Tesla, 2, 5.0f, 4, true, 0.0f, -1.0f, 10.0f, 5.0f},
        {eBulletTypes::Grenade, 3, 0.01f, 4, false, -8.0f, -1.0f, 5.0f, 5.0f},
        {eBulletTypes::TankShell, 0, 5.0f, 4, true, 0.0f, -1.0f, 7.0f, 5.0f},
        {eBulletTypes::ThrownGrenade, 3, 0.01f, 4, false, -10.0f, 0.4f, 5.0f, 7.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        world->createBullet(c.type, actor, vec3(0.0f, 30.0f, 0.0f), direction, 12.0f, ints, floats);
        // back() on an empty list is undefined, so the test stops here if nothing was made.
        ASSERT_FALSE(world->mProjectiles.empty());
        cActorProjectile* p = world->mProjectiles.back().get();
        ASSERT_NE(p, nullptr);
        // By the exact letter case, as a phone's assets are found.
        EXPECT_TRUE(std::filesystem::is_regular_file(rig->folders->data() / p->getRenderModelFilename()))
            << p->getRenderModelFilename();
        EXPECT_EQ(p->mKind, c.kind);
        EXPECT_FLOAT_EQ(p->mFuse, c.fuse);
        EXPECT_EQ(p->mDamage, 33);
        EXPECT_EQ(p->mExtraValue, c.extra);
        EXPECT_FLOAT_EQ(p->mRange, 25.0f);
        EXPECT_FLOAT_EQ(p->mBlastRadius, c.blast);
        EXPECT_FLOAT_EQ(p->mStartPos.y, 30.0f);
        Tovk::BulletRigidBody* body = p->getBone();
        ASSERT_NE(body, nullptr);
        if (c.gravity != 0.0f)
        {
            EXPECT_FLOAT_EQ(body->getGravity().y(), c.gravity);
        }
        if (c.targeted)
        {
            cActorDestroyable* target = nullptr;
            // Rockets and orbs each have a target field of their own, so both classes are tried.
            // If neither fits, the target stays null and the comparison fails.
            if (auto* rocket = dynamic_cast<cActorRocketProjectile*>(p))
                target = rocket->mTarget.get();
            if (auto* orb = dynamic_cast<cActorTeslaProjectile*>(p))
                target = orb->mTarget.get();
            EXPECT_EQ(target, actor);
            EXPECT_EQ(p->mOwner.get(), static_cast<cActorDestroyable*>(world->getPlayerVehicle(0)))
                << "shots at anything but the player's vehicle are the vehicle's";
        }
        else
        {
            // For the balls the same argument is the shooter and not the target, so the actor
            // becomes the owner.
            EXPECT_EQ(p->mOwner.get(), actor);
            auto* ball = dynamic_cast<cActorSlowProjectile*>(p);
            ASSERT_NE(ball, nullptr);
            EXPECT_FLOAT_EQ(ball->mGrenadeRadius, c.grenadeRadius);
            // -direction x speed, but a thrown grenade's lift is -20 x direction.y.
            EXPECT_NEAR(body->getLinearVelocity().x(), 7.2f, 1e-4f);
            // -(-0.8) x 12 = 9.6, and likewise 7.2 along x. The direction has no y part, so the
            // different lift of a thrown grenade does not show here.
            EXPECT_NEAR(body->getLinearVelocity().z(), 9.6f, 1e-4f);
            EXPECT_FALSE(body->isSleeping());
        }
    }
    // The thrown grenade damps its spin alone; its flight must stay undamped.
    EXPECT_FLOAT_EQ(world->mProjectiles[5]->getBone()->getBody()->getAngularDamping(), 0.4f);
    EXPECT_FLOAT_EQ(world->mProjectiles[5]->getBone()->getBody()->getLinearDamping(), 0.0f);

    // The survival grenade's own fuse: 0.8 s and up to a quarter more, drawn anew for each.
    for (int i = 0; i < 8; ++i)
    {
        // Eight are made because the fuse is random, and one draw would say little about its
        // range.
        world->createBullet(eBulletTypes::SurvivalGrenade, actor, vec3(0.0f, 30.0f, 0.0f), direction, 12.0f,
                            ints, floats);
        cActorProjectile* grenade = world->mProjectiles.back().get();
        ASSERT_NE(dynamic_cast<cActorSurvivalGrenade*>(grenade), nullptr);
        EXPECT_EQ(grenade->mKind, eImpactKind::SurvivalGrenade);
        EXPECT_GE(grenade->mFuse, 0.8f);
        // The quarter is of a second: 0.8 + 0.25 = 1.05, with the upper end itself excluded.
        EXPECT_LT(grenade->mFuse, 1.05f);
        EXPECT_FLOAT_EQ(static_cast<cActorSlowProjectile*>(grenade)->mGrenadeRadius, 7.0f);
        EXPECT_FLOAT_EQ(grenade->getBone()->getGravity().y(), -10.0f);
        EXPECT_FLOAT_EQ(grenade->getBone()->getBody()->getAngularDamping(), 0.4f);
    }
    // The index still holds, since the survival grenades were added behind the first six.
    auto* shell = dynamic_cast<cActorRocketProjectile*>(world->mProjectiles[4].get());
    ASSERT_NE(shell, nullptr);
    // The tank shell takes the speed it was given, while the rocket flies at 60 although it was
    // passed the same 12.
    EXPECT_FLOAT_EQ(shell->mSpeed, 12.0f);
    EXPECT_FLOAT_EQ(dynamic_cast<cActorRocketProjectile*>(world->mProjectiles[0].get())->mSpeed, 60.0f);
    // The tank shell's muzzle puff: 3.5 along the direction, moving at 10 times it.
    ASSERT_FALSE(world->mExplosionQueue.empty());
    // The newest entry is still the tank shell's, so the grenades made after it must not have
    // queued anything.
    const auto& puff = world->mExplosionQueue.back();
    EXPECT_EQ(puff.mType, eExplosionParticleType::SmokePuff);
    // The shell starts at x = 0 and z = 0, so the offsets are -0.6 x 3.5 = -2.1 and -0.8 x 3.5 =
    // -2.8; the speed along z is -0.8 x 10 = -8.
    EXPECT_NEAR(puff.mPosition.x, -2.1f, 1e-5f);
    EXPECT_NEAR(puff.mPosition.z, -2.8f, 1e-5f);
    EXPECT_NEAR(puff.mDirection.z, -8.0f, 1e-5f);
}

TEST_F(GameplayWorldCombat, ASpawnedUnitStandsHalfItsTemplateRadiusAboveTheGround)
{
    // An unknown name gives null and no substitute actor.
    EXPECT_EQ(world->spawnActorByTemplate("no such template", vec3()), nullptr);

    const cNodeTemplate* walker = nullptr;
    // The search goes by the short name, but spawning and the radius lookup take the full name,
    // which is fetched below.
    for (const cNodeTemplate* candidate : rig->project->getNodePackage().getTemplates())
        if (std::string(candidate->getName()) == "ZombieWalker")
            walker = candidate;
    ASSERT_NE(walker, nullptr);
    const std::string name = walker->getFullName();
    const float radius = rig->resourceHelper->getTemplateRadius(name.c_str());

    Tovk::cActor* spawned = world->spawnActorByTemplate(name.c_str(), vec3(6.0f, 500.0f, -4.0f));
    auto* zombie = Tovk::dyn_cast<cActorZombie>(spawned);
    ASSERT_NE(zombie, nullptr);
    EXPECT_EQ(zombie->getWorldState(), Tovk::eActorWorldState::InWorld);
    // The height passed in, 500, is ignored. Over ground at 2, a template radius of 1.5 would put
    // the zombie at 2.75.
    EXPECT_FLOAT_EQ(zombie->getPosition().y, world->getGroundHeight(6.0f, -4.0f) + 0.5f * radius);
    EXPECT_FLOAT_EQ(zombie->getScale(), 1.0f);
    EXPECT_EQ(zombie->getHealth(), 100) << "the template's properties";
    EXPECT_EQ(zombie->getShadowCasterTemplate(), name);
    EXPECT_TRUE(zombie->isSpawnedAtRunTime());
}

TEST_F(GameplayWorldCombat, ATemplateOfARegisteredClassThatIsNoActorSpawnsNothing)
{
    // There are two ways to fail: the first class can be created but is not an actor, the second
    // is not known at all.
    rig->writeData("levels/nodes.json", R"({
        "odd": { "NotAnActor": { "class": "cComponentVirtualization" }, "Nothing": { "class": "cNoSuchClass" } }
    })");
    // Loading replaces the templates read before, so the loop below sees just the two written
    // here.
    rig->project->getNodePackage().load();
    const size_t actors = world->getActors().size();
    for (const cNodeTemplate* candidate : rig->project->getNodePackage().getTemplates())
    {
        SCOPED_TRACE(candidate->getFullName());
        EXPECT_EQ(world->spawnActorByTemplate(candidate->getFullName().c_str(), vec3()), nullptr);
    }
    // Without this count the loop could pass over an empty list and prove nothing.
    EXPECT_EQ(rig->project->getNodePackage().getTemplates().size(), 2u);
    // A refused template must not leave a half-made actor in the world either.
    EXPECT_EQ(world->getActors().size(), actors);
}
