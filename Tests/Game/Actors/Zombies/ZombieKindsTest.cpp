// The zombie kinds on the real test ground, each doing its own thing to the player's car: the charger
// runs at it and knocks it away, the exploder lights its fuse and blows up (or dies plainly unlit), the
// spitter and the grenadier shoot from a distance, the hidden zombie shows only its eyes from afar, and
// the thrower fetches a loose crate and throws it.

#include "KindsWorld.h"

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombieCharger.h"
#include "Game/Actors/Zombies/cActorZombieCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieExploder.h"
#include "Game/Actors/Zombies/cActorZombieGrenadier.h"
#include "Game/Actors/Zombies/cActorZombieHidden.h"
#include "Game/Actors/Zombies/cActorZombieThrower.h"
#include "r3d-bgfx/r3d.h"

#include "Game/World/cCollisionInfo.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

using kindstest::dressed;
using kindstest::flatDistance;
using kindstest::KindsWorld;
using kindstest::tBlastProbe;

namespace
{
// Step length in seconds, used to turn frame counts from playUntil into time. The hidden zombie's
// test expects half of a one-second fade after 30 frames, so a frame is about 1/60 s here.
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

// Relies on the world appending new shots at the end of its list. The pointer is borrowed from the
// list's own smart pointer, so read it before stepping the world on; an empty list gives null.
cActorProjectile* newestProjectile(cGameWorldFreeRoam& world)
{
    const auto& list = world.getProjectiles();
    return list.empty() ? nullptr : list.back().get();
}

TEST(ZombieCharger, ChargesAtElevenAfterTwoAndAHalfSecondsAndHitsTheCarOnce)
{
    KindsWorld w("charger");
    ASSERT_NE(w.car, nullptr);
    auto* charger = w.place(dressed(new cActorZombieCharger(), "zombie_charger"), 14.0f, 0.0f);
    // Kept now because the charge overwrites the maximum velocity, and the end of the charge is
    // later checked against this value.
    const float walkSpeed = charger->getMaxVelocity();
    EXPECT_EQ(walkSpeed, charger->getWalkSpeed());
    // The target is awaited first so that the frame count of the next wait starts with the chase.
    // A wait can also end by running out of time, which is why the condition is asserted again
    // right after it.
    w.playUntil(1.0f, [&] { return charger->getTarget() == w.car; });
    ASSERT_EQ(charger->getTarget(), w.car);

    // 2.5 s of the chase at its walking speed, then the charge.
    const int frames = w.playUntil(3.0f, [&] { return charger->getState() == eZombieState::AttackSpecial; });
    // Two frames of slack allow for the frame in which the target was found and the one in which
    // the state changed. At 60 frames a second, 2.5 s is 150 frames, so 148 to 152 pass.
    EXPECT_NEAR(float(frames) * kFrame, cActorZombieCharger::kFirstChargeAfter, 2.0f * kFrame);
    EXPECT_EQ(charger->getMaxVelocity(), 11.0f);

    // It reaches the car, hits it once for its damage and walks again.
    const int health = w.car->getHealth();
    w.playUntil(5.0f, [&] { return charger->getState() != eZombieState::AttackSpecial; });
    EXPECT_EQ(charger->getMaxVelocity(), walkSpeed);
    // Half a second more beside the car: a second blow from the same charge would leave its health
    // lower by more than one attack damage.
    w.play(30);
    EXPECT_EQ(w.car->getHealth(), health - charger->getAttackDamage());
}

TEST(ZombieCharger, TheChargeEndsWithinTheSquareRootOfTheTargetsRadiusWithAKnockAlongItsForwardAxis)
{
    // Here the charge is not played out. The test sets up the moment of contact itself and calls
    // updateAttackSpecial directly, so no physics step moves the car or the charger between the
    // readings before and after.
    KindsWorld w("chargerknock");
    ASSERT_NE(w.car, nullptr);
    auto* charger = w.place(dressed(new cActorZombieCharger(), "zombie_charger"), 30.0f, 0.0f);
    w.play(2);
    // With a radius of 4, for example, the charge would end within 2 units and not within 4; the
    // two cases would then stand at 2.2 and 1.8 units, just outside and just inside.
    const float reach = std::sqrt(w.car->getRadius()); // the radius is compared with the squared distance
    struct tCase
    {
        float distance;
        bool ends;
    } cases[] = {{reach * 1.1f, false}, {reach * 0.9f, true}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.distance);
        // Target, state and speed are set anew in both rounds, so the second case starts in
        // mid-charge whatever the first one left behind.
        charger->setTargetBrain(w.car);
        charger->setState(eZombieState::AttackSpecial);
        charger->setMaxVelocity(charger->getChargeSpeed());
        const Tovk::vec3 car = w.car->getPosition();
        // Shifted along x alone, at the car's own height, so the distance between the two is
        // exactly the case's distance.
        charger->setPosition(Tovk::vec3(car.x + c.distance, car.y, car.z));
        // Column 2 of the basis is the body's local z axis in world space. It is read before the
        // update, together with the car's velocity and health, as the state the knock starts from.
        const btVector3 forward = charger->getPhysicsTransform().getBasis().getColumn(2);
        const btVector3 before = w.carVelocity();
        const int health = w.car->getHealth();
        charger->updateAttackSpecial(kFrame);
        // The difference isolates the knock from any motion the car already had from settling on
        // the ground.
        const btVector3 change = w.carVelocity() - before;
        // Just out of reach nothing may happen: the charge goes on, and the car loses neither
        // health nor its present velocity.
        if (!c.ends)
        {
            EXPECT_EQ(charger->getState(), eZombieState::AttackSpecial);
            EXPECT_EQ(w.car->getHealth(), health);
            EXPECT_LT(change.length(), 1e-4f);
            continue;
        }
        EXPECT_EQ(charger->getState(), eZombieState::Attack);
        // The end of the charge winds the timer up for the next one, this time with the charge
        // interval, and gives the walking speed back.
        EXPECT_FLOAT_EQ(charger->getSpecialTimer(), charger->getChargeInterval());
        EXPECT_EQ(charger->getMaxVelocity(), charger->getWalkSpeed());
        EXPECT_EQ(w.car->getHealth(), health - charger->getAttackDamage());
        // An impulse of 4 x the car's mass: 4 units a second more along the charger's forward axis.
        EXPECT_NEAR(change.x(), 4.0f * forward.x(), 1e-3f);
        // Velocity change is impulse over mass, so the car's mass cancels out: 4m / m = 4. The
        // height is compared too, so the knock has to follow the axis as it is, without being
        // flattened or given extra lift.
        EXPECT_NEAR(change.y(), 4.0f * forward.y(), 1e-3f);
        EXPECT_NEAR(change.z(), 4.0f * forward.z(), 1e-3f);
    }
}

TEST(ZombieExploder, LitItBlowsUpWithRadiusEightAndNoCorpseUnlitItDiesPlainly)
{
    struct tCase
    {
        const char* name;
        bool lit;
    } cases[] = {{"unlit", false}, {"lit", true}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps the corpses and recorded blasts of one out of the counts
        // of the other.
        KindsWorld w("exploder");
        ASSERT_NE(w.car, nullptr);
        auto* exploder = w.place(dressed(new cActorZombieExploder(), "zombie_exploding"), 15.0f, 0.0f);
        exploder->setMaxVelocity(0.0f); // it must not reach the car
        // The probe stands 19 - 15 = 4 units from the exploder, well within the blast radius of 8,
        // and records what reaches it.
        auto* probe = w.place(new tBlastProbe(), 19.0f, 0.0f);
        // A second owner, because the exploder's health and attack damage are still read after its
        // death, when the world may have let go of it.
        const Tovk::shared_ptr<cActorZombieExploder> hold(exploder);
        w.playUntil(1.0f, [&] { return exploder->getTarget() != nullptr; });
        ASSERT_EQ(exploder->getState(), eZombieState::Attack);
        if (c.lit)
        {
            // The fuse is lit a second into the chase.
            const int frames =
                w.playUntil(2.0f, [&] { return exploder->getState() == eZombieState::AttackSpecial; });
            // The count began when the target was found, so this measures the fuse delay from the
            // start of the chase and not from the exploder's creation.
            EXPECT_NEAR(float(frames) * kFrame, cActorZombieExploder::kFuseAfter, 2.0f * kFrame);
        }
        // Taken just before the kill; the checks below compare against this count, so they don't
        // depend on the world starting without corpses.
        const int corpses = w.count<cActorRagdoll>();
        // 1000 is far above the default health of 100, so a single hit kills in both cases and the
        // fuse alone decides how it dies.
        w.world->addDamage(exploder, w.car, 1000, exploder->getPosition(), false);
        w.play(2);
        EXPECT_LE(exploder->getHealth(), 0);
        if (c.lit)
        {
            // Exactly one blast, even though another frame has run since the death. The size is
            // asserted first because the next lines index the entry.
            ASSERT_EQ(probe->blasts.size(), 1u);
            EXPECT_EQ(probe->blasts[0].radius, 8.0f);
            EXPECT_EQ(probe->blasts[0].force, 370.0f);
            EXPECT_EQ(probe->blasts[0].damage, exploder->getAttackDamage());
            EXPECT_EQ(w.count<cActorRagdoll>(), corpses);
        }
        else
        {
            EXPECT_TRUE(probe->blasts.empty());
            EXPECT_EQ(w.count<cActorRagdoll>(), corpses + 1);
        }
    }
}

TEST(ZombieExploder, BitesNeverAndLitItBlowsUpOnTouchingItsTarget)
{
    KindsWorld w("exploderbump");
    ASSERT_NE(w.car, nullptr);
    auto* exploder = w.place(dressed(new cActorZombieExploder(), "zombie_exploding"), 15.0f, 0.0f);
    exploder->setMaxVelocity(0.0f);
    auto* probe = w.place(new tBlastProbe(), 19.0f, 0.0f);
    const Tovk::shared_ptr<cActorZombieExploder> hold(exploder);
    w.play(2);
    // The target is given by hand, so attack() has one without waiting for the zombie's own
    // search.
    exploder->setTargetBrain(w.car);
    const int health = w.car->getHealth();
    exploder->attack();
    EXPECT_EQ(w.car->getHealth(), health) << "no melee blow";
    // The attack deals no damage but still starts the cooldown, as a real blow would.
    EXPECT_EQ(exploder->getAttackCooldown(), exploder->getAttackInterval());

    // Lit, the touch of its target costs it its life and it goes off where it stands.
    const int corpses = w.count<cActorRagdoll>();
    // Lights it directly, without waiting out the fuse delay.
    exploder->setState(eZombieState::AttackSpecial);
    // With its speed at zero the exploder never walks into the car, so the contact is made by
    // hand. The collision info merely points to this manifold point, which must therefore outlive
    // the handleHit call.
    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0.0f);
    cCollisionInfo info;
    info.mPoint = &point;
    exploder->handleHit(info, w.car);
    w.play(3);
    EXPECT_FALSE(w.inWorld(exploder));
    ASSERT_EQ(probe->blasts.size(), 1u);
    EXPECT_EQ(probe->blasts[0].radius, 8.0f);
    EXPECT_EQ(w.count<cActorRagdoll>(), corpses);
}

TEST(ZombieSpitter, SpitsSlowShotsAtTwelveFromAfarButNotWhileItRises)
{
    struct tCase
    {
        const char* name;
        bool rising;
    } cases[] = {{"standing", false}, {"rising from the ground", true}};
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        KindsWorld w("spitter");
        ASSERT_NE(w.car, nullptr);
        auto* spitter = new cActorZombieCorrosive();
        // Chosen before the actor is placed, so it enters the world already set to rise or to
        // stand.
        spitter->setRiseFromGround(c.rising);
        w.place(dressed(spitter, "zombie_corrosive"), 12.0f, 0.0f);
        const size_t shots = w.world->getProjectiles().size();
        w.playUntil(1.0f, [&] { return spitter->getTarget() != nullptr; });
        ASSERT_EQ(spitter->getTarget(), w.car);
        // Within its 17 units it stands and spits at once, unless it is still rising.
        const bool wasRising = spitter->getSinkOffset() < 0.0f;
        // Ten seconds leave room for the whole rise; the standing spitter needs a fraction of
        // that.
        const int frames = w.playUntil(10.0f, [&] { return w.world->getProjectiles().size() > shots; });
        ASSERT_GT(w.world->getProjectiles().size(), shots);
        EXPECT_EQ(wasRising, c.rising);
        // The shot came once it stood on the ground: at once, or after the rise.
        EXPECT_GE(spitter->getSinkOffset(), 0.0f);
        // Separates the cases by time: the standing spitter must fire within 10 frames of finding
        // its target, the rising one later than that. The count is printed on failure.
        EXPECT_EQ(c.rising, frames > 10) << frames;
        cActorProjectile* shot = newestProjectile(*w.world);
        ASSERT_NE(shot, nullptr);
        ASSERT_NE(shot->getBone(), nullptr);
        EXPECT_LT(spitter->getSpeed(), 0.5f) << "it stands while it spits";
        // A shot leaves at 12 toward the car, before the physics steps have slowed or deflected it (a
        // spitter still turning toward the car may spit into its own shoulder).
        spitter->attack();
        // Read straight after attack(), with no step in between, so this is the launch velocity of
        // the shot just added at the end of the list.
        const btVector3 v = newestProjectile(*w.world)->getBone()->getLinearVelocity();
        EXPECT_NEAR(v.length(), 12.0f, 1e-3f);
        const Tovk::vec3 from = spitter->getPosition();
        const btVector3 toCar(w.carAt.x - from.x, 0.0f, w.carAt.z - from.z);
        // Height is left out on both sides, so only the heading counts. A dot product above 0.95
        // means within about 18 degrees of the car.
        EXPECT_GT(btVector3(v.x(), 0.0f, v.z()).normalized().dot(toCar.normalized()), 0.95f);
    }
}

TEST(ZombieGrenadier, AGrenadeLeavesUpwardAtFiveWhateverTheTargetsHeight)
{
    KindsWorld w("grenadier");
    ASSERT_NE(w.car, nullptr);
    auto* grenadier = w.place(dressed(new cActorZombieGrenadier(), "zombie_mortar"), 40.0f, 0.0f);
    // A second target, 12 units up and 10 units further out, to show that the target's height
    // doesn't change the upward speed.
    auto* high = w.place(new tBlastProbe(), 50.0f, 0.0f, 12.0f);
    high->setSide(1);
    w.play(2);
    // The casts give both pointers their common base type, which the braced list needs in order to
    // have one element type.
    for (cActorDestroyable* target :
         {static_cast<cActorDestroyable*>(w.car), static_cast<cActorDestroyable*>(high)})
    {
        grenadier->setTargetBrain(target);
        const size_t shots = w.world->getProjectiles().size();
        // Called directly for both targets without a step in between. The second call must fire
        // although the first has just set the cooldown to 2 seconds, so attack() itself doesn't
        // wait for it.
        grenadier->attack();
        ASSERT_EQ(w.world->getProjectiles().size(), shots + 1);
        const btVector3 v = newestProjectile(*w.world)->getBone()->getLinearVelocity();
        EXPECT_NEAR(v.y(), 5.0f, 1e-3f);
        EXPECT_FLOAT_EQ(grenadier->getAttackCooldown(), 2.0f);
    }
}

// Reads bit 0 of the node's flags as its visibility and ignores the other bits.
bool meshVisible(int mesh)
{
    return (r3dGetNodeFlags(mesh) & 1) != 0;
}

TEST(ZombieHidden, OnlyItsEyesShowBeyondFourteenUnitsAndItFadesInOverASecondWithin)
{
    KindsWorld w("hidden");
    ASSERT_NE(w.car, nullptr);
    auto* hidden = w.place(dressed(new cActorZombieHidden(), "zombie_hidden"), 20.0f, 0.0f);
    // Standing still, its distance to the car changes only when the test moves it, so the test
    // decides on which side of the 14 units it is.
    hidden->setMaxVelocity(0.0f);
    w.play(2);
    ASSERT_NE(hidden->getNode(), nullptr);
    // Both eyes must be real meshes: the helpers below leave them out of the body by their ids,
    // and an id of -1 would match nothing and let an eye count as body.
    ASSERT_GE(hidden->getLeftEyeMesh(), 0);
    ASSERT_GE(hidden->getRightEyeMesh(), 0);
    const std::vector<int> meshes =
        Tovk::cRenderNodeModel::getSubMeshIDs(hidden->getNode()->getHandle(), true);
    const auto bodyVisible = [&]
    {
        int shown = 0;
        for (int mesh : meshes)
            if (mesh != hidden->getLeftEyeMesh() && mesh != hidden->getRightEyeMesh())
                shown += meshVisible(mesh) ? 1 : 0;
        return shown;
    };
    // All submeshes but the two eyes. It must be above zero, or the checks that the body is fully
    // shown or fully hidden would hold for no mesh at all.
    const int bodyMeshes = int(meshes.size()) - 2;
    ASSERT_GT(bodyMeshes, 0);
    // The body's materials, and the alpha of their diffuse colour, mesh by mesh.
    const auto bodyMaterials = [&]
    {
        // A set drops duplicates, so a size of 1 means that all body meshes share a single
        // material.
        std::set<int> materials;
        for (int mesh : meshes)
            if (mesh != hidden->getLeftEyeMesh() && mesh != hidden->getRightEyeMesh())
                materials.insert(hidden->getNode()->getMeshMaterialID(mesh));
        return materials;
    };
    const auto alphaOf = [](int material)
    {
        // Starts at -1, which is no valid alpha, so a uniform that wasn't found can't pass for
        // fully faded or fully shown.
        float alpha = -1.0f;
        Tovk::cRenderResMaterial(material).getUniform("diffuseColor", nullptr, nullptr, nullptr, &alpha);
        return alpha;
    };
    // The whole body wears one faded copy of its material from the start.
    const std::set<int> faded = bodyMaterials();
    ASSERT_EQ(faded.size(), 1u);

    // Created hidden: the first fade-out ends at once, leaving the eyes.
    EXPECT_TRUE(hidden->isHiding());
    EXPECT_EQ(hidden->getFadeAlpha(), 0.0f);
    EXPECT_EQ(bodyVisible(), 0);
    EXPECT_TRUE(meshVisible(hidden->getLeftEyeMesh()));
    EXPECT_TRUE(meshVisible(hidden->getRightEyeMesh()));

    // At 13 units it fades in over one second.
    const Tovk::vec3 near = w.ground(13.0f, 0.0f);
    hidden->setPosition(near);
    w.play(30);
    EXPECT_FALSE(hidden->isHiding());
    // 30 frames at 1/60 s give 0.5; the slack covers a fade that starts a frame or so after the
    // move.
    EXPECT_NEAR(hidden->getFadeAlpha(), 0.5f, 2.0f * kFrame);
    // The body meshes are all switched on as soon as the fade begins, and the eye mesh goes off.
    // How much is seen now depends on the alpha of the faded material.
    EXPECT_EQ(bodyVisible(), bodyMeshes);
    EXPECT_FALSE(meshVisible(hidden->getLeftEyeMesh()));
    EXPECT_EQ(bodyMaterials(), faded);
    EXPECT_FLOAT_EQ(alphaOf(*faded.begin()), hidden->getFadeAlpha());
    // 62 frames in all, two more than the 60 of a full second, so the fade has ended and its alpha
    // must have stopped at exactly 1.
    w.play(32);
    EXPECT_EQ(hidden->getFadeAlpha(), 1.0f);
    EXPECT_EQ(hidden->getFadeDirection(), cActorZombieHidden::NoFade);
    // Fully shown, the body is back in its own material.
    const std::set<int> shown = bodyMaterials();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(*shown.begin(), *faded.begin());

    // Back at 15 units it fades out again and only the eyes stay.
    hidden->setPosition(w.ground(15.0f, 0.0f));
    // Again a full second and two frames, this time for the way down to exactly 0.
    w.play(62);
    EXPECT_TRUE(hidden->isHiding());
    EXPECT_EQ(hidden->getFadeAlpha(), 0.0f);
    EXPECT_EQ(bodyVisible(), 0);
    EXPECT_TRUE(meshVisible(hidden->getLeftEyeMesh()));
    // Its fade ran in the faded copy down to nothing.
    EXPECT_EQ(bodyMaterials(), faded);
    EXPECT_EQ(alphaOf(*faded.begin()), 0.0f);
}

TEST(ZombieHidden, CreatedNearThePlayerItStillStartsHiddenAndFadesInOnceThatFadeHasEnded)
{
    KindsWorld w("hiddennear");
    ASSERT_NE(w.car, nullptr);
    // 8 units is well inside the 14 at which it shows itself, so nothing but the fade it was
    // created with can keep it hidden.
    auto* hidden = w.place(dressed(new cActorZombieHidden(), "zombie_hidden"), 8.0f, 0.0f);
    hidden->setMaxVelocity(0.0f);
    // Its first frame only ends the instant fade-out it was created with.
    w.play(1);
    EXPECT_TRUE(hidden->isHiding());
    EXPECT_EQ(hidden->getFadeAlpha(), 0.0f);
    EXPECT_EQ(hidden->getFadeDirection(), cActorZombieHidden::NoFade);
    w.play(1);
    EXPECT_FALSE(hidden->isHiding());
    EXPECT_EQ(hidden->getFadeDirection(), cActorZombieHidden::FadeIn);
    // The frame that starts the fade also advances it, so alpha is already one frame's worth,
    // about 0.017, and not 0.
    EXPECT_NEAR(hidden->getFadeAlpha(), kFrame, 1e-5f);
}

// Makes a crate marked as fit to be carried. It comes back as a plain new object, not yet in any
// world; the tests pass it straight to place().
cActorDestroyable* looseCrate()
{
    auto* crate = new cActorDestroyable();
    crate->setRenderModelFilename("models/props/crate.r3d");
    crate->setPhysicsFilename("models/props/crate_loose.xml");
    crate->setCanBeCarried(true);
    return crate;
}

TEST(ZombieThrower, FetchesALooseCrateLiftsItAndThrowsItAtTheCarAtThirty)
{
    KindsWorld w("thrower");
    ASSERT_NE(w.car, nullptr);
    auto* thrower = w.place(dressed(new cActorZombieThrower(), "zombie_thrower"), 16.0f, 0.0f);
    auto* crate = w.place(looseCrate(), 16.0f, 6.0f);
    // Keeps the crate alive for the readings after the throw, whatever the world does with it on
    // impact.
    const Tovk::shared_ptr<cActorDestroyable> holdCrate(crate);
    w.playUntil(1.0f, [&] { return thrower->isSeeking(); });
    ASSERT_TRUE(thrower->isSeeking());
    // The wait may end with the crate still being the target or already in hand, so either is
    // accepted.
    EXPECT_TRUE(thrower->getTarget() == crate || thrower->getCarriedObject() == crate);

    w.playUntil(15.0f, [&] { return thrower->getCarriedObject() == crate; });
    ASSERT_EQ(thrower->getCarriedObject(), crate) << "picked up on touching it";
    // As a trigger the carried crate reports contacts without pushing the thrower or the ground;
    // it has to become solid again once thrown.
    EXPECT_TRUE(crate->getBone()->isTrigger());
    w.play(10);
    EXPECT_TRUE(crate->isCarried());
    EXPECT_GT(crate->getPosition().y, thrower->getPosition().y + 1.0f) << "over its head";

    w.playUntil(15.0f, [&] { return crate->isThrown(); });
    ASSERT_TRUE(crate->isThrown());
    EXPECT_FALSE(crate->isCarried());
    EXPECT_FALSE(crate->getBone()->isTrigger());
    EXPECT_EQ(thrower->getCarriedObject(), nullptr);
    // The crate carries the thrower's attack damage with it, since the blow lands after it has
    // left the hands.
    EXPECT_EQ(crate->getImpactDamage(), thrower->getAttackDamage());
    const btVector3 v = crate->getBone()->getLinearVelocity();
    // A whole unit of slack, because the crate may already have been through a physics step since
    // it left at 30.
    EXPECT_NEAR(v.length(), 30.0f, 1.0f);
    const Tovk::vec3 from = crate->getPosition();
    const btVector3 toCar(w.carAt.x - from.x, w.carAt.y - from.y, w.carAt.z - from.z);
    // Height is included here, unlike in the spitter's test, so the bound is looser: 0.9 is within
    // about 26 degrees.
    EXPECT_GT(v.normalized().dot(toCar.normalized()), 0.9f);
}

TEST(ZombieThrower, GivesUpForGoodACrateItGetsNoCloserToWithinASecond)
{
    KindsWorld w("throwerstuck");
    ASSERT_NE(w.car, nullptr);
    auto* thrower = w.place(dressed(new cActorZombieThrower(), "zombie_thrower"), 16.0f, 0.0f);
    // Unable to walk, it can't get any closer to the crate 8 units away, which is what makes it
    // give up.
    thrower->setMaxVelocity(0.0f);
    auto* crate = w.place(looseCrate(), 16.0f, 8.0f);
    w.playUntil(1.0f, [&] { return thrower->getTarget() == crate; });
    ASSERT_EQ(thrower->getTarget(), crate);
    // The limit of 1.5 s leaves half a second beyond the second after which it should give up.
    w.playUntil(1.5f, [&] { return thrower->isIgnoring(crate); });
    EXPECT_TRUE(thrower->isIgnoring(crate));
    // Two more seconds, time enough for its search to come round again; the crate must stay
    // ignored.
    w.play(120);
    EXPECT_NE(thrower->getTarget(), crate);
    EXPECT_EQ(thrower->getCarriedObject(), nullptr);
}

} // namespace

namespace
{
TEST(ZombieThrower, PicksUpOnlyAPropThatIsNotFlyingAndItsSearchSkipsCarriedOnes)
{
    KindsWorld w("throwerpick");
    ASSERT_NE(w.car, nullptr);
    auto* thrower = w.place(dressed(new cActorZombieThrower(), "zombie_thrower"), 16.0f, 0.0f);
    thrower->setMaxVelocity(0.0f);
    // The carried crate is 5 units away and the other one 40, so a search going by distance alone
    // would settle on the carried one.
    auto* carried = w.place(looseCrate(), 16.0f, 5.0f);
    auto* flying = w.place(looseCrate(), 16.0f, -40.0f);
    carried->setCarried(true); // as if another thrower held it
    w.playUntil(1.0f, [&] { return thrower->isSeeking(); });
    ASSERT_TRUE(thrower->isSeeking());
    w.play(30);
    EXPECT_NE(thrower->getTarget(), carried) << "the search skips a carried prop";

    btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0), 0.0f);
    cCollisionInfo info;
    info.mPoint = &point;
    flying->setThrown(true);
    // The same contact is reported twice with just the thrown flag changed in between, so that
    // flag alone decides the pickup. A frame runs after each report before the result is read.
    thrower->handleHit(info, flying);
    w.play(1);
    EXPECT_EQ(thrower->getCarriedObject(), nullptr) << "a flying prop is not caught";
    flying->setThrown(false);
    thrower->handleHit(info, flying);
    w.play(1);
    EXPECT_EQ(thrower->getCarriedObject(), flying);
    // Holding a prop switches the thrower to its carrying turn speed.
    EXPECT_EQ(thrower->getTurnSpeed(), cActorZombieThrower::kCarryTurnSpeed);
}
} // namespace
