// Destructible props in the world of a drive: the barrel the car knocks, which burns for a second and
// blows up sparing the car (unless a zombie threw it), the tree that sways back or falls over, the
// crate and the player's grave that break open and give back what they hold, and the shack that
// caves in and is still a ruin when its map is loaded again. Pictures go to
// <build>/Tests/pictures/destructibles/.

#include "Game/Actors/Destructibles/cActorCollider.h"
#include "Game/Actors/Destructibles/cActorDestroyableBuilding.h"
#include "Game/Actors/Destructibles/cActorDestroyableContainer.h"
#include "Game/Actors/Destructibles/cActorExplodingObject.h"
#include "Game/Actors/Destructibles/cActorNoiseMaker.h"
#include "Game/Actors/Destructibles/cActorTree.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty.h"
#include "Core/object/weak_ptr.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/world/sActorLink.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cUserData.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/ActionCounter.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GlContext.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

using testsupport::ActionCounter;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

namespace
{

namespace fs = std::filesystem;

// The length of one default rig step; the frame counts in these tests turn into seconds through
// it.
constexpr float kFrame = 1.0f / 60.0f;
// Each counter made by linkCounter takes this one UID, so a world may hold only one at a time.
constexpr int kCounterUid = 2000000001;
// The map whose level holds the shacks; the other tests run on the test ground.
constexpr int kCinderPit = 6;
// At 60 frames a second this is about 1.67 s, a little past the 1.5 s.
constexpr int kCreditFrames = 100; ///< A reward's experience is credited 1.5 s after it flies off.

/// The touch of a contact with that applied impulse, as the world's contact pass hands it on.
struct sContact
{
    // Fills the contact point and the force from one impulse so that the two agree: an impulse of
    // 150 gives a force of 15000.
    explicit sContact(float impulse)
    {
        point.m_appliedImpulse = impulse;
        // The info points at this object's own point, so the contact must stay alive and in place
        // while a handler reads it; a copy would still point into the original.
        info.mPoint = &point;
        info.mForce = impulse / 0.01f;
    }
    btManifoldPoint point;
    cCollisionInfo info;
};

// Tells whether an actor is still in play, and may be asked after the actor was deleted, because
// the weak pointer is then null and the state is not read.
bool inWorld(const Tovk::weak_ptr<Tovk::cActor>& actor)
{
    return actor.get() && actor->getWorldState() == Tovk::eActorWorldState::InWorld;
}

// Takes the place of the physics body where there is one, since that is what a hit acts on, and
// falls back to the actor's position for actors without a body.
vec3 bodyPosition(Tovk::cActorMesh& actor)
{
    if (Tovk::BulletRigidBody* body = actor.getBone())
    {
        const btVector3 at = body->getMatrixNow().getOrigin();
        return vec3(at.x(), at.y(), at.z());
    }
    return actor.getPosition();
}

// Each test calls start() to get its world, and some call it more than once, so the setup is not
// done in SetUp. The world and the car belong to the rig and go stale with it.
class Destructibles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The class info is static and outlives a test, so the class is registered by the first
        // test only.
        if (!ActionCounter::mClassInfo)
            ActionCounter::registerClass();
    }
    void TearDown() override
    {
        // The rig goes first on purpose. Left to the destructors, the look would go before it,
        // because members are destroyed in reverse order of declaration.
        rig.reset();
        look.reset();
    }

    /// The drive on the map, at play, with the car standing at its start.
    void start(const char* name, int map = GameplayWorldRig::kTestGroundMap)
    {
        // One window for the whole program, made before the first rig, as the pictures need.
        ASSERT_NE(testsupport::GlContext::get(), nullptr);
        static testsupport::ScreenSurface screen;
        ASSERT_TRUE(screen.valid());
        rig = std::make_unique<GameplayWorldRig>(name);
        bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
        look = std::make_unique<testsupport::GuiLook>();
        // The level files have to be in the rig's folder and the map entered before makeWorld,
        // which builds the world for the current map. The test ground needs none of this.
        if (map != GameplayWorldRig::kTestGroundMap)
        {
            copyLevel(map);
            rig->userData->unlockFreeroamMap(map);
            rig->userData->enterMap(map);
        }
        world = &rig->makeWorld();
        world->onLoadingFinished();
        world->setPlayState(ePlayState::Running);
        car = world->getPlayerVehicle(0);
        ASSERT_NE(car, nullptr);
        // Lets the car settle on its wheels, so that positions and health read later are steady.
        rig->steps(10);
    }

    // Copies the level's files from the build's output into the rig's own data folder. Existing
    // files are overwritten, so calling it twice is harmless.
    void copyLevel(int map)
    {
        const char* level = map == kCinderPit ? "cinderpit" : "";
        const fs::path built = fs::path(DT_BINARY_DIR) / "levels";
        // The search with rfind from position 0 can match only at the start of the name, so it
        // works as a test for the prefix.
        for (const fs::directory_entry& entry : fs::directory_iterator(built))
            if (entry.is_regular_file() && entry.path().filename().string().rfind(level, 0) == 0)
                fs::copy_file(entry.path(), rig->folders->data() / "levels" / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }

    /// On the ground `ahead` units in front of the car and `aside` to its right.
    vec3 nearCar(float aside, float ahead) const
    {
        const vec3 at = car->getPhysicsPosition();
        // Column 2 of the body's rotation points forward and column 0 to the right. Only their x
        // and z are used, so a slight pitch of the car does not lift the point.
        const btVector3 forward = car->getBone()->getMatrixNow().getBasis().getColumn(2);
        const btVector3 right = car->getBone()->getMatrixNow().getBasis().getColumn(0);
        const float x = at.x + forward.x() * ahead + right.x() * aside;
        const float z = at.z + forward.z() * ahead + right.z() * aside;
        // The small lift of 0.05 keeps the new actor from starting inside the ground.
        return vec3(x, world->getGroundHeight(x, z) + 0.05f, z);
    }

    // Fails the test but still returns null when the template is missing or of another class,
    // since a fatal GoogleTest assertion cannot be used in a function that returns a value.
    // Callers therefore assert on the result before using it.
    template <class T> T* spawn(const char* templateName, const vec3& at)
    {
        T* actor = Tovk::dyn_cast<T>(world->spawnActorByTemplate(templateName, at));
        EXPECT_NE(actor, nullptr) << templateName;
        return actor;
    }

    // Puts a counter into the world and links the source's event to the counter's count action, so
    // that the calls field tells how often the event was raised. The link names its target by UID,
    // and it has to be in place before the event can fire.
    ActionCounter* linkCounter(Tovk::cActor& source, const char* event)
    {
        auto* counter = new ActionCounter();
        counter->setUID(kCounterUid);
        rig->addActor(counter);
        Tovk::sActorLink link(kCounterUid);
        link.action =
            static_cast<Tovk::cPropertyActorAction*>(ActionCounter::mClassInfo->getProperty("count"));
        source.getProperty(event)->set(static_cast<Tovk::cObject*>(&source), &link);
        return counter;
    }

    std::unique_ptr<GameplayWorldRig> rig;
    std::unique_ptr<testsupport::GuiLook> look;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* car = nullptr;
};

// ---- exploding objects ---------------------------------------------------------------------------

TEST_F(Destructibles, ABarrelsDamageTakesItsArmourButNeverLessThanOneAndLightsItAtZero)
{
    // This barrel stands in no world, so damage only changes its numbers and no blast can follow.
    cActorExplodingObject barrel;
    barrel.setArmour(5);
    int bonus = 0;
    // 3 less the armour of 5 would be below zero, so the least damage of 1 applies. The 100 below
    // loses 5 and deals 95.
    EXPECT_EQ(barrel.addDamage(3, vec3(), nullptr, bonus), 1);
    EXPECT_EQ(barrel.getHealth(), cActorExplodingObject::kHealth - 1);
    EXPECT_FALSE(barrel.isLit());
    EXPECT_EQ(barrel.addDamage(100, vec3(), nullptr, bonus), 95);
    EXPECT_EQ(barrel.getHealth(), 0);
    EXPECT_TRUE(barrel.isLit());
    EXPECT_FLOAT_EQ(barrel.getFuse(), 0.0f); // Shot down: it blasts in the next update.
    // Once it is lit, further damage is ignored and reported as 0, so a barrel cannot be set off
    // twice.
    EXPECT_EQ(barrel.addDamage(100, vec3(), nullptr, bonus), 0);
}

// Runs the same kick twice, with the barrel sparing the car and then harming it. Only the car's
// health after the blast may differ between the two.
TEST_F(Destructibles, AKickedBarrelFliesFromTheCarAndBlowsUpASecondLaterSparingItUnlessToldNotTo)
{
    for (bool damagesCar : {false, true})
    {
        SCOPED_TRACE(damagesCar ? "DamagesCar" : "spares the car");
        start(damagesCar ? "barrel-kick-damages" : "barrel-kick");
        auto* barrel = spawn<cActorExplodingObject>("Barrel", nearCar(2.5f, 5.0f));
        ASSERT_NE(barrel, nullptr);
        barrel->setDamagesCar(damagesCar);
        rig->steps(30); // Settled on the ground.
        // The barrel is deleted after its blast, so the later checks go through this weak pointer
        // and not through the raw one.
        const Tovk::weak_ptr<Tovk::cActor> alive(barrel);
        const int health = car->getHealth();
        ASSERT_GT(health, 0);

        sContact kick(150.0f); // Above the 100 that lights it.
        // The contact is handed over directly, which fixes the impulse exactly; the next test gets
        // the same effect from a real collision.
        barrel->handleHit(kick.info, car);
        ASSERT_TRUE(barrel->isLit());
        EXPECT_FLOAT_EQ(barrel->getFuse(), cActorExplodingObject::kCarFuseSeconds);
        // The sum below is the dot product, in the ground plane, of the barrel's velocity and the
        // line from car to barrel. It is positive when the barrel moves away from the car.
        const btVector3 away = barrel->getBone()->getLinearVelocity();
        const vec3 carAt = bodyPosition(*car);
        const vec3 barrelAt = bodyPosition(*barrel);
        EXPECT_GT(away.x() * (barrelAt.x - carAt.x) + away.z() * (barrelAt.z - carAt.z), 0.0f)
            << "knocked toward the car";

        rig->steps(57); // 0.95 s of fire.
        EXPECT_TRUE(inWorld(alive));
        EXPECT_EQ(car->getHealth(), health);
        if (!damagesCar)
            testsupport::shootRig(*rig, "destructibles_barrel_burning");
        // Now 63 frames, or 1.05 s, have passed since the kick, so the two checks lie just before
        // and just after the end of the fuse.
        rig->steps(6); // Past the second: the blast, and the barrel is gone.
        EXPECT_FALSE(inWorld(alive));
        if (damagesCar)
            EXPECT_LT(car->getHealth(), health);
        else
            EXPECT_EQ(car->getHealth(), health);
        // Done here so that the old world is gone before start() builds the next rig; a plain
        // assignment would make the new one while the old one still exists.
        rig.reset();
    }
}

// The same kick from a real ram: the physics contact must reach the barrel through the world's contact
// pass with an impulse above the threshold, and light it for a second, not at once.
TEST_F(Destructibles, ACarDrivenIntoABarrelLightsItAndTheBlastSparesTheCar)
{
    start("barrel-ram");
    auto* barrel = spawn<cActorExplodingObject>("Barrel", nearCar(0.0f, 6.0f));
    ASSERT_NE(barrel, nullptr);
    rig->steps(30);
    const Tovk::weak_ptr<Tovk::cActor> alive(barrel);
    ASSERT_FALSE(barrel->isLit());

    Tovk::BulletRigidBody* chassis = car->getBone();
    const btVector3 forward = chassis->getMatrixNow().getBasis().getColumn(2);
    // The heading is flattened and brought back to length 1, so the car is pushed level at exactly
    // 10 units a second even if its nose points up or down.
    const btVector3 ahead = btVector3(forward.x(), 0.0f, forward.z()).normalized();
    int frames = 0;
    // At 10 units a second, 90 frames cover up to 15 units, well over the 6 to the barrel. The
    // limit ends the loop if the contact never lights it.
    while (!barrel->isLit() && frames < 90)
    {
        // Held at speed as the throttle would; left alone the car brakes to a stop.
        chassis->wake();
        // The vertical speed is passed through unchanged, so gravity and the ground still act on
        // the car.
        chassis->setLinearVelocity(ahead * 10.0f + btVector3(0.0f, chassis->getLinearVelocity().y(), 0.0f));
        rig->steps(1);
        ++frames;
    }
    ASSERT_TRUE(barrel->isLit()) << "the car at 10 per second never lit the barrel";
    // The fuse may already have burned for part of the frame that lit it, hence the two frames of
    // allowance. A barrel set to blast at once would show 0 here.
    EXPECT_GT(barrel->getFuse(), cActorExplodingObject::kCarFuseSeconds - 2 * kFrame) << "lit by the ram";
    // Read after the ram, so that damage from the collision itself is not mistaken for damage from
    // the blast.
    const int health = car->getHealth();

    // 50 frames are about 0.83 s and the 20 after them bring it to 1.17 s, one check on either
    // side of the one-second fuse.
    rig->steps(50);
    EXPECT_TRUE(inWorld(alive)) << "still burning";
    rig->steps(20);
    EXPECT_FALSE(inWorld(alive)) << "blown up a second after the ram";
    EXPECT_EQ(car->getHealth(), health);
}

// Sets off one barrel by damage and one by its explode action in the same world. Both must go in
// the next update, without the second of fire that a kick gives.
TEST_F(Destructibles, ABarrelShotOrSetOffByItsActionBlastsInTheNextUpdateAndIsDestroyedOnce)
{
    start("barrel-shot");
    for (bool byAction : {false, true})
    {
        SCOPED_TRACE(byAction ? "explode action" : "shot");
        auto* barrel = spawn<cActorExplodingObject>("Barrel", nearCar(byAction ? -3.0f : 3.0f, 6.0f));
        ASSERT_NE(barrel, nullptr);
        ActionCounter* destroyed = linkCounter(*barrel, "Destroyed");
        const Tovk::weak_ptr<Tovk::cActor> alive(barrel);
        rig->step();
        int bonus = 0;
        if (byAction)
            barrel->explode(0, nullptr);
        else
            barrel->addDamage(50, barrel->getPosition(), nullptr, bonus);
        rig->step();
        EXPECT_FALSE(inWorld(alive));
        // The extra frames give a second Destroyed event the chance to show up, so the count of 1
        // really means once.
        rig->steps(3);
        EXPECT_EQ(destroyed->calls, 1);
        // The counter has to leave, with a step to carry that out, before the next round adds
        // another one under the same UID.
        world->releaseActor(destroyed);
        rig->step();
    }
}

TEST_F(Destructibles, ABarrelAZombieThrewBlowsUpOnTheCarAndHurtsItHowHardItStrikes)
{
    // The harder strike is the one the car's own kick rule sees first; it must not make the blast
    // spare the car.
    for (float impulse : {50.0f, 150.0f})
    {
        SCOPED_TRACE(impulse);
        start("barrel-thrown");
        auto* barrel = spawn<cActorExplodingObject>("Barrel", nearCar(2.0f, 3.0f));
        ASSERT_NE(barrel, nullptr);
        rig->steps(10);
        const int health = car->getHealth();
        // Marked as thrown before the strike, because the hit is judged by this mark: the same
        // contact on an unmarked barrel would start the one-second fuse.
        barrel->setThrown(true);
        sContact strike(impulse);
        barrel->handleHit(strike.info, car);
        EXPECT_TRUE(barrel->isLit());
        EXPECT_TRUE(barrel->hasThrownHit());
        // A fuse of zero means the blast comes in the next update, while the barrel is still at
        // the car.
        EXPECT_FLOAT_EQ(barrel->getFuse(), 0.0f);
        rig->steps(2);
        EXPECT_LT(car->getHealth(), health);
        rig.reset();
    }
}

// ---- trees ----------------------------------------------------------------------------------------

TEST_F(Destructibles, ATreeHitAt5000SwaysAwayFromTheCarAndSettlesBackUpright)
{
    start("tree-sway");
    auto* tree = spawn<cActorTree>("FallingPine", nearCar(4.0f, 10.0f));
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->getNonWalkableArea());
    rig->step();
    sContact hit(5000.0f);
    tree->handleHit(hit.info, car);
    // 1.5 x (5000 - 1000) / 7000, pointing from the car to the tree in the ground plane.
    EXPECT_NEAR(tree->getTiltSpeed().length(), 1.5f * 4000.0f / 7000.0f, 1e-4f);
    EXPECT_TRUE(tree->isWobbling());
    EXPECT_FALSE(tree->isFalling());
    const vec3 from = bodyPosition(*car);
    const vec3 to = tree->getPosition();
    // The tilt speed is a pair in the ground plane: its x goes with the world's x and its y with
    // the world's z. That is why y is multiplied by the difference in z.
    EXPECT_GT(tree->getTiltSpeed().x * (to.x - from.x) + tree->getTiltSpeed().y * (to.z - from.z), 0.0f);

    rig->steps(12); // A fifth of a second: leaning out.
    EXPECT_GT(tree->getTilt().length(), 0.1f);
    testsupport::shootRig(*rig, "destructibles_tree_sway");
    rig->steps(600); // Ten seconds: the spring has all but stopped it.
    EXPECT_LT(tree->getTilt().length(), 0.005f);
    // A tree that only swayed keeps its body and still blocks walkers, while a felled one loses
    // both.
    EXPECT_NE(tree->getBone(), nullptr);
    EXPECT_TRUE(tree->getNonWalkableArea());
}

// Gives two hits with no step between them, so the first push has not slowed down when the second
// is added. Together they would make about 2.57, which is cut to the limit.
TEST_F(Destructibles, ATreeHitTwiceQuicklySwaysNoFasterThanTwo)
{
    start("tree-twice");
    auto* tree = spawn<cActorTree>("FallingPine", nearCar(4.0f, 10.0f));
    ASSERT_NE(tree, nullptr);
    sContact hit(7000.0f); // Each alone gives 1.5 x 6000 / 7000, about 1.29.
    tree->handleHit(hit.info, car);
    tree->handleHit(hit.info, car);
    EXPECT_NEAR(tree->getTiltSpeed().length(), cActorTree::kMaxSwaySpeed, 1e-4f);
    sContact soft(1000.0f); // Not above 1000: nothing.
    const Tovk::vec2 before = tree->getTiltSpeed();
    tree->handleHit(soft.info, car);
    EXPECT_FLOAT_EQ(tree->getTiltSpeed().x, before.x);
    EXPECT_FLOAT_EQ(tree->getTiltSpeed().y, before.y);
}

// A hit hard enough to fell the tree changes its state at once, while the event and the loss of
// the body are checked after some updates.
TEST_F(Destructibles, ATreeHitAt9000FallsRaisesFallingOnceAndLiesAsWalkableGround)
{
    start("tree-fall");
    auto* tree = spawn<cActorTree>("FallingPine", nearCar(4.0f, 10.0f));
    ASSERT_NE(tree, nullptr);
    ActionCounter* falling = linkCounter(*tree, "Falling");
    rig->step();
    sContact hit(9000.0f);
    tree->handleHit(hit.info, car);
    EXPECT_TRUE(tree->isFalling());
    EXPECT_TRUE(tree->isFallen());
    EXPECT_FALSE(tree->getNonWalkableArea());
    // The sway formula would give 1.5 x 8000 / 7000, about 1.71, but the push is held at 1.5.
    EXPECT_NEAR(tree->getTiltSpeed().length(), 1.5f, 1e-4f);
    tree->handleHit(hit.info, car); // Falling already: no second push.
    EXPECT_NEAR(tree->getTiltSpeed().length(), 1.5f, 1e-4f);

    rig->steps(30);
    // Still 1 after the second hit, and checked once more when the tree has come to rest, so
    // neither the hit nor the bounces raise the event again.
    EXPECT_EQ(falling->calls, 1);
    // The body is gone once the tree falls, so the trunk no longer stands in the way of the car.
    EXPECT_EQ(tree->getBone(), nullptr);
    testsupport::shootRig(*rig, "destructibles_tree_falling");
    rig->steps(600);
    EXPECT_EQ(falling->calls, 1);
    EXPECT_FALSE(tree->isFalling()); // Bounced to rest.
    // Lying nearly flat: the tilt's up component cos a cos b below 0.1.
    const Tovk::vec2 tilt = tree->getTilt();
    // A product below 0.1 puts the trunk within about six degrees of flat.
    EXPECT_LT(std::cos(tilt.x) * std::cos(tilt.y), 0.1f);
    testsupport::shootRig(*rig, "destructibles_tree_fallen");
}

// ---- containers and the grave ---------------------------------------------------------------------

TEST_F(Destructibles, AWreckLeavesAGraveHoldingTheDroppedExperienceThatTheCarTakesBack)
{
    start("grave");
    cUserData& progress = *rig->userData;
    // Set far above the amounts used here, so that reaching the threshold plays no part in the
    // sums.
    progress.setExperienceThreshold(100000);
    progress.addCurrency(eCurrencyType::Experience, 250, 0.0f);
    world->gameEnded();
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), 225);
    rig->step();

    cActorDestroyableContainer* grave = nullptr;
    // The grave is an ordinary container actor, so it is found by class and then told from a crate
    // by isGrave.
    for (const auto& actor : world->getActors())
        if (auto* box = Tovk::dyn_cast<cActorDestroyableContainer>(actor.get()))
            grave = box;
    ASSERT_NE(grave, nullptr) << "no grave";
    EXPECT_TRUE(grave->isGrave());
    EXPECT_EQ(grave->getResourceCount(), 25);
    EXPECT_TRUE(grave->needsOverlay());
    EXPECT_FALSE(grave->isLevelPlaced());
    const Tovk::weak_ptr<Tovk::cActor> alive(grave);

    // Outside play neither the car nor a blast opens it.
    sContact touch(10.0f);
    grave->handleHit(touch.info, car);
    grave->inExplosionArea(grave->getPosition(), 10.0f, 1.0f, 300.0f, 500, false);
    rig->step();
    EXPECT_TRUE(inWorld(alive));

    // Only the play state changes between the refused touch and this one, so the same contact now
    // opens the grave.
    world->setPlayState(ePlayState::Running);
    grave->handleHit(touch.info, car);
    rig->steps(3);
    EXPECT_FALSE(inWorld(alive));
    // The container is already gone, but its reward is still on the way; the total is back at 225
    // + 25 only after the credit delay.
    rig->steps(kCreditFrames);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), 250);
}

// Ends the drive again and again while nobody opens the first grave. It must last through four
// more deaths and be gone after the fifth.
TEST_F(Destructibles, AGraveIsGivenUpAfterFiveMoreDeaths)
{
    start("grave-deaths");
    cUserData& progress = *rig->userData;
    progress.setExperienceThreshold(100000);
    progress.addCurrency(eCurrencyType::Experience, 100000, 0.0f);
    world->gameEnded();
    rig->step();
    cActorDestroyableContainer* first = nullptr;
    // Searched right after the first death, before later deaths can add containers of their own.
    // From here on the weak pointer follows this one grave.
    for (const auto& actor : world->getActors())
        if (auto* box = Tovk::dyn_cast<cActorDestroyableContainer>(actor.get()))
            first = box;
    ASSERT_NE(first, nullptr);
    const Tovk::weak_ptr<Tovk::cActor> alive(first);
    for (int death = 1; death <= 5; ++death)
    {
        world->gameEnded();
        rig->step();
        EXPECT_EQ(inWorld(alive), death < 5) << death;
    }
}

// Breaks a crate with a blast and then calls destroyme on it before any update has run. The second
// call may change the size but must not pay out or raise the event again.
TEST_F(Destructibles, ACrateBreaksOnceAndDestroymeOnABrokenOneOnlySetsItsSize)
{
    start("crate");
    auto* crate = spawn<cActorDestroyableContainer>("CrateBox", nearCar(3.0f, 3.0f));
    ASSERT_NE(crate, nullptr);
    const Tovk::weak_ptr<Tovk::cActor> alive(crate);
    ActionCounter* destroyed = linkCounter(*crate, "Destroyed");
    // Kept as a base, so the check at the end measures only what the crate added.
    const int experience = rig->userData->getCurrency(eCurrencyType::Experience);
    crate->inExplosionArea(crate->getPosition(), 10.0f, 2.0f, 300.0f, 1, false); // Any blast breaks it.
    EXPECT_EQ(crate->getHealth(), 0);
    crate->destroyme(0, nullptr);
    EXPECT_EQ(crate->getContainerSize(), cActorDestroyableContainer::kScriptedSize);
    rig->steps(3);
    EXPECT_FALSE(inWorld(alive));
    EXPECT_EQ(destroyed->calls, 1);
    rig->steps(kCreditFrames);
    // One payment of 5. A second break would show up here as 10, even if the event had been
    // counted once.
    EXPECT_EQ(rig->userData->getCurrency(eCurrencyType::Experience), experience + 5);
}

// ---- buildings ------------------------------------------------------------------------------------

TEST_F(Destructibles, AShackCavesInAfterItsDelayAndIsStillARuinWhenItsMapIsLoadedAgain)
{
    start("shack", kCinderPit);
    cActorDestroyableBuilding* shack = nullptr;
    // Takes the first building in the list; the others are left alone.
    for (const auto& actor : world->getActors())
        if (auto* building = Tovk::dyn_cast<cActorDestroyableBuilding>(actor.get()))
            if (!shack)
                shack = building;
    ASSERT_NE(shack, nullptr) << "the map has no shack";
    // The car stands in front of it, looking at it.
    const vec3 front = shack->getPosition() + vec3(0.0f, 1.5f, 14.0f);
    car->setMatrix(front, Tovk::quat(0.0f, 1.0f, 0.0f, 0.0f));
    rig->steps(60);
    // The UID and the model name are copied now, because the shack is deleted with its world
    // before they are needed again.
    const int uid = shack->getUID();
    const std::string standing = shack->getRenderModelFilename();
    EXPECT_FALSE(shack->getWalkRects().empty());
    EXPECT_EQ(shack->getPartCount(), 5);
    ASSERT_FALSE(rig->userData->isActorInSet(kCinderPit, uid));
    testsupport::shootRig(*rig, "destructibles_shack_standing");

    int bonus = 0;
    // The extra 100 makes sure the hit is deadly after any reduction; the health stops at 0 and
    // does not go below.
    shack->addDamage(shack->getHealth() + 100, shack->getPosition(), nullptr, bonus);
    EXPECT_EQ(shack->getHealth(), 0);
    // Remembered at the moment of the hit, before the walls come down, so leaving the map during
    // the delay does not bring the shack back.
    EXPECT_TRUE(rig->userData->isActorInSet(kCinderPit, uid));
    rig->step();
    EXPECT_TRUE(shack->isDestroyPending());
    // With the step before, 28 frames or about 0.47 s have passed. The 6 frames below make it 0.57
    // s, past the half second.
    rig->steps(27); // Under its half-second delay it still stands.
    EXPECT_FALSE(shack->getWalkRects().empty());
    rig->steps(6);
    EXPECT_FALSE(shack->isDestroyPending());
    // The ruin gives up its walk boxes, so walkers no longer get a height from a roof that is
    // gone.
    EXPECT_TRUE(shack->getWalkRects().empty());
    EXPECT_EQ(shack->getParts()->getParticles().size(), 5u);
    rig->steps(20);
    testsupport::shootRig(*rig, "destructibles_shack_caving_in");

    // Only the world is deleted; the rig keeps the user data with the stored UID. The car and the
    // shack pointers are stale from here on and must not be used below.
    rig->deleteWorld();
    world = &rig->makeWorld();
    world->setPlayState(ePlayState::Running);
    // The level's actors wait as virtual entries until the camera comes near; the link goes on first.
    cActorDestroyableBuilding* again = nullptr;
    for (const sVirtualActor& entry : world->getVirtualActors())
        if (entry.mActive && entry.mActor && entry.mActor->getUID() == uid)
            again = Tovk::dyn_cast<cActorDestroyableBuilding>(entry.mActor.get());
    ASSERT_NE(again, nullptr);
    ActionCounter* destroyed = linkCounter(*again, "Destroyed");
    rig->steps(10);
    ASSERT_EQ(again->getWorldState(), Tovk::eActorWorldState::InWorld);
    EXPECT_EQ(again->getRenderModelFilename(), again->getDestroyedRenderModelFilename());
    EXPECT_NE(again->getRenderModelFilename(), standing);
    EXPECT_TRUE(again->getWalkRects().empty());
    // A ruin restored at loading has a health below zero, while one destroyed in play stands at 0.
    EXPECT_LT(again->getHealth(), 0);
    // The mark is taken back once the first update has dealt with it, which is why the event is
    // not raised a second time.
    EXPECT_FALSE(again->isDestroyedAtLoad());
    EXPECT_EQ(destroyed->calls, 1) << "raised once, in its first update";
    rig->steps(30);
    testsupport::shootRig(*rig, "destructibles_shack_ruin_reloaded");
}

// Both ways of ending a shack leave a ruin, but only destruction by damage is stored in the user
// data.
TEST_F(Destructibles, AShackEndedByTheRemoveActionIsNotRemembered)
{
    start("shack-removed", kCinderPit);
    cActorDestroyableBuilding* shack = nullptr;
    for (const auto& actor : world->getActors())
        if (auto* building = Tovk::dyn_cast<cActorDestroyableBuilding>(actor.get()))
            shack = building;
    ASSERT_NE(shack, nullptr);
    shack->remove(0, nullptr);
    // 40 frames are about 0.67 s, enough to pass the half-second delay.
    rig->steps(40);
    EXPECT_FALSE(rig->userData->isActorInSet(kCinderPit, shack->getUID()));
    EXPECT_TRUE(shack->getWalkRects().empty()); // The ruin came all the same.
}

// ---- noise makers, colliders and walk maps ----------------------------------------------------------

TEST_F(Destructibles, ASirenRammedHardStartsNextFrameDrawsTheZombiesNearForFiveSecondsAndRunsOnce)
{
    start("siren");
    auto* siren = spawn<cActorNoiseMaker>("Siren", nearCar(6.0f, 6.0f));
    // The first zombie stands 10 units from the siren and the second 34, one inside its reach and
    // one outside.
    auto* near = spawn<cActorZombie>("ZombieWalker", nearCar(6.0f, 16.0f));
    auto* far = spawn<cActorZombie>("ZombieWalker", nearCar(6.0f, 40.0f));
    ASSERT_TRUE(siren && near && far);
    ActionCounter* activated = linkCounter(*siren, "Activated");
    rig->step();

    sContact soft(1000.0f); // Not above 1000.
    siren->handleHit(soft.info, car);
    rig->step();
    EXPECT_FALSE(siren->isRunning());
    sContact ram(1200.0f);
    siren->handleHit(ram.info, car);
    // The start waits for an update because the hit comes from the contact pass; the event and the
    // running state follow together in the next step.
    EXPECT_FALSE(siren->isRunning()) << "only recorded: it starts in the next frame";
    rig->step();
    EXPECT_TRUE(siren->isRunning());
    EXPECT_EQ(activated->calls, 1);
    EXPECT_FALSE(siren->getTargetable());
    rig->step();
    // The siren does not count as targetable, yet a frame later it is the near zombie's target.
    EXPECT_EQ(near->getTarget(), siren);
    EXPECT_NE(far->getTarget(), siren);

    rig->steps(300); // Past five seconds: quiet, and the zombies let go.
    EXPECT_FALSE(siren->isRunning());
    EXPECT_FALSE(siren->isSirenPlaying());
    EXPECT_NE(near->getTarget(), siren);
    // Both ways of starting it are tried once more. A siren that has run stays silent, and the
    // event count stays at 1.
    siren->picked();
    siren->handleHit(ram.info, car);
    rig->steps(2);
    EXPECT_FALSE(siren->isRunning());
    EXPECT_EQ(activated->calls, 1);
}

// Checks the order of the end: the sound stops at 4.5 s, the blast comes at 5 s. The bait needs
// neither a hit nor a pick.
TEST_F(Destructibles, AnExplodingSirenFallsSilentHalfASecondBeforeItsBlastAndTheBaitStartsByItself)
{
    start("siren-bomb");
    auto* bomb = spawn<cActorNoiseMaker>("SirenBomb", nearCar(6.0f, 6.0f));
    ASSERT_NE(bomb, nullptr);
    const Tovk::weak_ptr<Tovk::cActor> alive(bomb);
    const int health = car->getHealth();
    // Picking starts the siren at once, with no step in between, unlike a ram.
    bomb->picked();
    EXPECT_TRUE(bomb->isSirenPlaying());
    EXPECT_FLOAT_EQ(bomb->getVirtualRadius(), cActorNoiseMaker::kExplodingVirtualRadius);
    rig->steps(267); // 4.45 s
    EXPECT_TRUE(bomb->isSirenPlaying());
    rig->steps(6); // 4.55 s
    EXPECT_FALSE(bomb->isSirenPlaying());
    EXPECT_TRUE(inWorld(alive));
    // 303 frames in all, or 5.05 s, which is just past the blast.
    rig->steps(30);
    EXPECT_FALSE(inWorld(alive));
    EXPECT_EQ(car->getHealth(), health) << "the siren's blast spares the car";

    auto* bait = spawn<cActorNoiseMaker>("baitBomb", nearCar(6.0f, 6.0f));
    ASSERT_NE(bait, nullptr);
    // Asked before any step has run, so the bait must already be running when it enters the world.
    EXPECT_TRUE(bait->isRunning());
    EXPECT_TRUE(bait->getExploding());
    EXPECT_EQ(bait->getBone(), nullptr);
}

// Builds a collider by hand, without a template, to see how the two scales combine in its box and
// its radius.
TEST_F(Destructibles, AColliderIsAnInvisibleTriggerSizedByItsScaleMod)
{
    start("collider");
    auto* collider = new cActorCollider();
    collider->setRenderModelFilename("models/props/crate.r3d");
    collider->setPhysicsFilename("levels/physics/crate.xml");
    // The files and both scales are set before the collider enters the world, where its body and
    // box are made from them.
    collider->setScaleMod(vec3(4.0f, 2.0f, 1.0f));
    collider->setScale(0.5f);
    collider->setPosition(nearCar(-6.0f, 6.0f));
    rig->addActor(collider);
    ASSERT_NE(collider->getBone(), nullptr);
    EXPECT_TRUE(collider->getBone()->isTrigger());
    EXPECT_TRUE(collider->getNonWalkableArea());
    EXPECT_EQ(collider->getSideCode(), eSideCode::Collider);
    // The crate's model is a unit box standing on the ground, scaled by 0.5 x (4, 2, 1).
    EXPECT_NEAR(collider->getBoxSize().x, 2.0f, 0.02f);
    EXPECT_NEAR(collider->getBoxSize().y, 1.0f, 0.02f);
    EXPECT_NEAR(collider->getBoxSize().z, 0.5f, 0.02f);
    // The farthest corner, (1, 1, 0.25) from the origin at the box's foot.
    EXPECT_NEAR(collider->getRadius(), std::sqrt(1.0f + 1.0f + 0.0625f), 0.02f);
    // For a collider the distance at which it turns virtual is simply its own radius.
    EXPECT_NEAR(collider->getVirtualRadius(), collider->getRadius(), 1e-5f);
}

// Loads one good walk map, one with broken XML and one that does not exist. The bad two must leave
// a building without walk boxes and nothing worse.
TEST_F(Destructibles, AWalkMapTakesBoxesOfAnyCaseAndSkipsOtherShapes)
{
    start("walkmap");
    // The type is written once as Box and once as box to show that case does not matter. The
    // sphere between them must be skipped without stopping the reading of the shape after it.
    rig->writeData("models/test_walk.xml", R"(<Body>
    <Shape type="Box" a="2" b="1" c="4"><Pos x="0" y="0.5" z="0"/></Shape>
    <Shape type="sphere" radius="1"><Pos x="0" y="3" z="0"/></Shape>
    <Shape type="box" a="1" b="2" c="1"><Pos x="3" y="1" z="0"/><QuatOri x="0" y="0.7071068" z="0" w="0.7071068"/></Shape>
</Body>)");
    rig->writeData("models/broken_walk.xml", "<Body><Shape");
    // The third file is never written, so it stands for a missing one.
    for (const char* file : {"models/test_walk.xml", "models/broken_walk.xml", "models/no_walk.xml"})
    {
        SCOPED_TRACE(file);
        auto* shed = new cActorDestroyableBuilding();
        shed->setRenderModelFilename("models/props/crate.r3d");
        shed->setWalkMapFilename(file);
        shed->setHealth(50);
        const vec3 at = nearCar(-8.0f, 8.0f);
        shed->setPosition(at);
        rig->addActor(shed);
        const bool good = std::string(file) == "models/test_walk.xml";
        // Two boxes out of three shapes for the good file, and an empty list for the others.
        ASSERT_EQ(shed->getWalkRects().size(), good ? 2u : 0u);
        if (good)
        {
            // The first box's top lies 1 above the shed's foot; the second's, turned a quarter, 2 above
            // it 3 along x, and 0.9 along z is inside it only because the turn made it 1 wide there.
            EXPECT_NEAR(world->getWalkMapHeight(at.x, at.z + 1.9f), at.y + 1.0f, 1e-3f);
            EXPECT_NEAR(world->getWalkMapHeight(at.x + 3.0f, at.z + 0.4f), at.y + 2.0f, 1e-3f);
            // The first box is 4 deep and centred on the shed, so it ends 2 units out: 1.9 is
            // still on it and 2.1 gets the value for no walk map.
            EXPECT_FLOAT_EQ(world->getWalkMapHeight(at.x, at.z + 2.1f), cGameWorldHmap::kNoWalkMapHeight);
        }
        // Each round removes its shed, because the next one is put at the same place and its
        // heights would mix with boxes left behind.
        world->releaseActor(shed);
        rig->step(); // the shed is deleted here; the world's walk map must not keep its boxes
        if (good)
        {
            EXPECT_FLOAT_EQ(world->getWalkMapHeight(at.x, at.z + 1.9f), cGameWorldHmap::kNoWalkMapHeight)
                << "taken back when it leaves the world";
        }
    }
}

} // namespace
