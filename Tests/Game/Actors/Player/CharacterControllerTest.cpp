// The player on foot in the real free-roam world: getting out and back in with the controls of each
// state, walking, the kick and what it reaches, blasts and death, the speed rules, and swimming in the
// marsh. Pictures of each state go to <build>/Tests/pictures/on_foot/.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Destructibles/cActorExplodingObject.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/eExplosionParticleType.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GuiLook.h"
#include "Support/OwnProcess.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

constexpr int kKeyW = 119;

/// Frames until a kick started now has landed: the leg runs from 0.6 to past 1.35 at 10 a second.
constexpr int kFramesToLand = 5;

void key(cGameWorldFreeRoam& world, int type, int code)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, code);
    world.eventHandler(nullptr, event);
}

void press(cGameWorldFreeRoam& world, GameplayWorldRig& rig, int tag)
{
    auto* button = Tovk::dyn_cast<Tovk::cButton>(rig.hud()->getChildByTagRec(tag));
    ASSERT_NE(button, nullptr) << "no button " << tag;
    world.onButtonPressed(button);
}

bool shown(GameplayWorldRig& rig, int tag)
{
    Tovk::cWidget* widget = rig.hud()->getChildByTagRec(tag);
    return widget && widget->isVisibleRec();
}

/// The HUD of driving or of walking, all at once: the kick button and the stick against the walk
/// button and the pedals; the use button only while the walker stands by the car.
void expectControls(GameplayWorldRig& rig, bool onFoot, bool byTheCar = true)
{
    EXPECT_EQ(shown(rig, cGameWorldApocalypse::kTagWalkButton), !onFoot);
    EXPECT_EQ(shown(rig, cGameWorldApocalypse::kTagUseButton), onFoot && byTheCar);
    EXPECT_EQ(shown(rig, cGameWorldApocalypse::kTagKickButton), onFoot);
    EXPECT_EQ(shown(rig, cGameWorldApocalypse::kTagStickBase), onFoot);
    EXPECT_EQ(shown(rig, cGameWorldApocalypse::kTagPedalThrottle), !onFoot);
}

int walkersInWorld(cGameWorldFreeRoam& world)
{
    int count = 0;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : world.getActors())
        if (Tovk::dyn_cast<cCharacterController>(actor.get()))
            ++count;
    return count;
}

std::string picture(const char* name)
{
    fs::create_directories(fs::path(DT_BINARY_DIR) / "Tests" / "pictures" / "on_foot");
    return std::string("on_foot/") + name;
}

/// A weightless box that the kick can reach, with a chosen side code; it keeps the blast it felt.
class tKickTarget : public cActorDestroyable
{
public:
    explicit tKickTarget(int sideCode)
    {
        mSideCode = sideCode;
        setHealth(1000);
    }
    void create(Tovk::cGameWorld* world) override
    {
        cActorDestroyable::create(world);
        mShape.init(btTransform::getIdentity(), mSize, kMass);
        const btTransform place(btQuaternion::getIdentity(),
                                btVector3(mPosition.x, mPosition.y, mPosition.z));
        mBody = world->getPhysicsWorld()->createRigidBody(&mShape, place, kGroup, kMask);
        mBody->setUserData(static_cast<Tovk::cActor*>(this));
        mBody->setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    void inExplosionArea(vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override
    {
        mBlastCentre = centre;
        mBlast = {radius, distance, force, float(damage), flag ? 1.0f : 0.0f};
        ++mBlasts;
    }
    /// Along the push the kick gives: -Z of the walker's heading.
    float speedAlong(vec3 direction) const
    {
        const btVector3 v = mBody->getLinearVelocity();
        return v.x() * direction.x + v.y() * direction.y + v.z() * direction.z;
    }

    static constexpr float kMass = 10.0f; ///< Its kick: min(10 x 50, 600) = 500, 50 units a second.
    float mSize[3] = {0.6f, 0.6f, 0.6f};
    Tovk::BulletShapeBox mShape;
    int mBlasts = 0;
    vec3 mBlastCentre;
    std::array<float, 5> mBlast{};
};

/// The world with a car standing still on the test ground, in play, with the default control layout.
cGameWorldFreeRoam& drivingWorld(GameplayWorldRig& rig)
{
    rig.userData->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    world.setPlayState(ePlayState::Running);
    rig.steps(30);
    return world;
}

} // namespace

TEST(PlayerOnFoot, GetsOutWalksAndGetsBackInWithTheControlsOfEachState)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("on-foot-walk");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook guiLook;
    cGameWorldFreeRoam& world = drivingWorld(rig);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    expectControls(rig, false);

    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(world.getControlMode(), 0);
    expectControls(rig, true);
    rig.steps(30);
    EXPECT_EQ(walkersInWorld(world), 1);
    EXPECT_EQ(walker->getHealth(), cCharacterController::kHealth);
    // Beside the car, facing where it faces.
    const vec3 out = walker->getPosition();
    const vec3 chassis = car->getPhysicsPosition();
    EXPECT_LT(std::hypot(out.x - chassis.x, out.z - chassis.z), car->getBoxSize().x + 3.0f);
    EXPECT_FLOAT_EQ(world.getPlayerPos().x, out.x);
    testsupport::shootRig(rig, picture("got_out").c_str());

    // The up key holds the stick full forward: the walker takes 1.0 - 0.4 of it and walks against
    // its look vector, no faster than its limit of 8.
    const vec3 look = walker->getLookVect();
    key(world, Tovk::eGuiEventType::KeyDown, kKeyW);
    rig.steps(120);
    EXPECT_NEAR(walker->getInputForward(), 0.6f, 1e-5f);
    const vec3 walked = walker->getPosition();
    const float along = -((walked.x - out.x) * look.x + (walked.z - out.z) * look.z);
    const float across = std::fabs((walked.x - out.x) * look.z - (walked.z - out.z) * look.x);
    EXPECT_GT(along, 6.0f);
    EXPECT_LT(along, 8.0f * 2.0f + 0.5f);
    EXPECT_LT(across, 0.25f * along);
    EXPECT_FLOAT_EQ(walker->getForwardSpeed(), 8.0f);
    expectControls(rig, true, false);

    walker->startKick();
    rig.steps(kFramesToLand);
    EXPECT_EQ(walker->getKickState(), 2);
    const testsupport::ScreenPixels walking = testsupport::shootRig(rig, picture("walk_kick").c_str());
    EXPECT_FALSE(walking.rgba.empty());
    key(world, Tovk::eGuiEventType::KeyUp, kKeyW);

    // Back by the car's side the use button comes back, and takes the player in.
    walker->getBone()->setMatrix(btTransform(btQuaternion::getIdentity(), btVector3(out.x, out.y, out.z)));
    rig.steps(10);
    expectControls(rig, true, true);
    press(world, rig, cGameWorldApocalypse::kTagUseButton);
    EXPECT_EQ(world.getPlayerOnFoot(), nullptr);
    EXPECT_EQ(world.getControlMode(), 1);
    expectControls(rig, false);
    rig.steps(2);
    EXPECT_EQ(walkersInWorld(world), 0);
    testsupport::shootRig(rig, picture("back_in").c_str());

    // The debug key b gets out and back in by the same roads.
    key(world, Tovk::eGuiEventType::KeyUp, 98);
    ASSERT_NE(world.getPlayerOnFoot(), nullptr);
    expectControls(rig, true);
    key(world, Tovk::eGuiEventType::KeyUp, 98);
    EXPECT_EQ(world.getPlayerOnFoot(), nullptr);
    expectControls(rig, false);
}

TEST(PlayerOnFoot, ThrownThingsAndBlastsHurtAndDeathPutsThePlayerBackInTheCar)
{
    GameplayWorldRig rig("on-foot-death");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(10);
    // Away from the car, which the blasts would reach too.
    const vec3 out = walker->getPosition();
    const vec3 away(out.x + 30.0f, 0.0f, out.z);
    walker->getBone()->setMatrix(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(away.x, world.getGroundHeight(away.x, away.z) + 1.5f, away.z)));
    rig.steps(30);

    // A thrown box that strikes the walker deals its impact damage once, and lands as a plain box.
    const vec3 at = walker->getPosition();
    auto* thrown = new tKickTarget(eSideCode::Default);
    thrown->setPosition(at + vec3(0.0f, 5.0f, 0.0f));
    rig.addActor(thrown);
    rig.step();
    thrown->setThrown(true);
    thrown->setImpactDamage(30);
    cCollisionInfo contact;
    walker->handleHit(contact, thrown);
    walker->handleHit(contact, thrown);
    EXPECT_FALSE(thrown->isThrown());
    EXPECT_EQ(thrown->getImpactDamage(), 1);
    rig.step();
    EXPECT_EQ(walker->getHealth(), cCharacterController::kHealth - 30);

    // At 9 units of a blast of radius 10 the walker takes the whole 100.
    world.explosionOccured(vec3(at.x + 9.0f, at.y, at.z), 10.0f, 0.0f, 100, eExplosionParticleType::Small,
                           false);
    EXPECT_EQ(walker->getHealth(), cCharacterController::kHealth - 30 - 100);

    world.explosionOccured(at, 1.0f, 0.0f, 1000, eExplosionParticleType::Small, false);
    EXPECT_EQ(walker->getHealth(), 0);
    rig.step();
    EXPECT_EQ(world.getPlayerOnFoot(), nullptr);
    EXPECT_EQ(world.getControlMode(), 1);
    expectControls(rig, false);
    rig.steps(2);
    EXPECT_EQ(walkersInWorld(world), 0);
}

TEST(PlayerOnFoot, AKickReachesAlongItsThreeUnitLineAndHurtsByKind)
{
    GameplayWorldRig rig("on-foot-kick");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(20);

    // In the heading frame: ahead is -Z, beside is X. Targets stand in the air, weightless, so that
    // nothing but the kick moves them.
    const vec3 z = walker->getLookVect();
    const vec3 x(z.z, 0.0f, -z.x);
    const vec3 ahead = z * -1.0f;
    const vec3 o = walker->getPosition() + vec3(0.0f, 1.0f, 0.0f);
    struct sCase
    {
        const char* what;
        int sideCode;
        float forward;
        float beside;
        bool reached;
    };
    const sCase cases[] = {
        {"container 2 beside the line", eSideCode::Container, 1.5f, 2.0f, true},
        {"container past the line's end on its axis", eSideCode::Container, 6.0f, 0.0f, false},
        {"container 2.6 beside the line", eSideCode::Container, 1.5f, 2.6f, false},
        {"zombie on the line", eSideCode::Zombie, 2.0f, -0.5f, true},
        {"exploding object at the line's end", eSideCode::ExplodingObject, 3.0f, 1.0f, true},
    };
    std::vector<tKickTarget*> targets;
    for (const sCase& c : cases)
    {
        auto* target = new tKickTarget(c.sideCode);
        target->setPosition(o + ahead * c.forward + x * c.beside);
        rig.addActor(target);
        targets.push_back(target);
    }
    rig.step();

    walker->startKick();
    ASSERT_EQ(walker->getKickState(), 1);
    ASSERT_NE(walker->getKickLeg(), nullptr);
    rig.steps(kFramesToLand);
    ASSERT_EQ(walker->getKickState(), 2);

    for (std::size_t i = 0; i < targets.size(); ++i)
    {
        const sCase& c = cases[i];
        tKickTarget& target = *targets[i];
        SCOPED_TRACE(c.what);
        // A kick of 500 on 10 kg: 50 units a second away from the walker, along its heading.
        if (c.reached)
            EXPECT_NEAR(target.speedAlong(ahead), 50.0f, 1.0f);
        else
            EXPECT_NEAR(target.speedAlong(ahead), 0.0f, 1e-3f);
        const bool hurt = c.reached && c.sideCode == eSideCode::Container;
        EXPECT_EQ(target.getHealth(), hurt ? 950 : 1000);
        const bool blasted = c.reached && c.sideCode == eSideCode::Zombie;
        EXPECT_EQ(target.mBlasts, blasted ? 1 : 0);
        if (blasted)
        {
            EXPECT_FLOAT_EQ(target.mBlastCentre.x, walker->getPosition().x);
            const std::array<float, 5> expected{5.0f, 1.0f, 700.0f, 250.0f, 1.0f};
            EXPECT_EQ(target.mBlast, expected);
        }
    }

    // Out, back, and the leg hidden again; a second kick may start only then.
    walker->startKick();
    EXPECT_EQ(walker->getKickState(), 2);
    rig.steps(10);
    EXPECT_EQ(walker->getKickState(), 0);
    walker->startKick();
    EXPECT_EQ(walker->getKickState(), 1);
}

TEST(PlayerOnFoot, SpeedRisesFallsAndReversesAtItsRates)
{
    GameplayWorldRig rig("on-foot-speeds");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(10);

    // One physics step of 0.01 s with full input, run straight on the walker between frames. Forward
    // and side speeds gain 15 a second, forward reverses 4 times and sideways 5.5 times as fast, and
    // without input they fall by 20 and 80 a second.
    constexpr float dt = 0.01f;
    struct sCase
    {
        const char* what;
        float forward, back, left, right;     ///< Held until the speed settles.
        float forward2, back2, left2, right2; ///< Then held for one step.
        float forwardAfter, sideAfter;
    };
    const sCase cases[] = {
        {"forward from rest", 0, 0, 0, 0, 1, 0, 0, 0, 0.15f, 0.0f},
        {"forward while backing at full speed", 0, 1, 0, 0, 1, 0, 0, 0, -8.0f + 0.6f, 0.0f},
        {"back while walking at full speed", 1, 0, 0, 0, 0, 1, 0, 0, 8.0f - 0.6f, 0.0f},
        {"letting go at full speed", 1, 0, 0, 0, 0, 0, 0, 0, 8.0f - 0.2f, 0.0f},
        {"left from rest", 0, 0, 0, 0, 0, 0, 1, 0, 0.0f, 0.15f},
        {"left while going right at full speed", 0, 0, 0, 1, 0, 0, 1, 0, 0.0f, -8.0f + 0.825f},
        {"letting go sideways at full speed", 0, 0, 1, 0, 0, 0, 0, 0, 0.0f, 8.0f - 0.8f},
    };
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Run down to rest, then up to the held speed (8 is reached within 0.54 s).
        for (int i = 0; i < 100; ++i)
        {
            walker->setMoveInput(0, 0, 0, 0);
            walker->physicsUpdate(dt);
        }
        ASSERT_EQ(walker->getForwardSpeed(), 0.0f);
        ASSERT_EQ(walker->getSideSpeed(), 0.0f);
        for (int i = 0; i < 100; ++i)
        {
            walker->setMoveInput(c.forward, c.back, c.left, c.right);
            walker->physicsUpdate(dt);
        }
        walker->setMoveInput(c.forward2, c.back2, c.left2, c.right2);
        walker->physicsUpdate(dt);
        EXPECT_NEAR(walker->getForwardSpeed(), c.forwardAfter, 1e-4f);
        EXPECT_NEAR(walker->getSideSpeed(), c.sideAfter, 1e-4f);
    }
}

// The marsh is a map of its own; the case runs in a process of its own with a screen.
TEST(PlayerOnFoot, SwimsAfloatInTheMarshAndWalksOutOfIt)
{
    if (testsupport::ranInOwnProcess(false))
        return;
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("on-foot-swim");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook guiLook;
    const fs::path built = fs::path(DT_BINARY_DIR) / "levels";
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.is_regular_file() && entry.path().filename().string().rfind("saltmarsh", 0) == 0)
            fs::copy_file(entry.path(), rig.folders->data() / "levels" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    rig.userData->enterMap(7);
    cGameWorldFreeRoam& world = drivingWorld(rig);
    ASSERT_FALSE(rig.callback.exitsToBase) << "the marsh did not load";

    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(60);
    EXPECT_FALSE(walker->isSwimming());

    // Into the lake nearest the start, over deep water: the walker floats with its centre half a unit
    // under the water line, and swims on along it.
    const float water = world.getWaterLevel();
    const vec3 pool(-60.0f, 0.0f, -20.0f);
    ASSERT_LT(world.getGroundHeight(pool.x, pool.z), water - 2.0f) << "no deep water at the pool";
    walker->getBone()->setMatrix(btTransform(btQuaternion::getIdentity(), btVector3(pool.x, water, pool.z)));
    rig.steps(240);
    EXPECT_TRUE(walker->isSwimming());
    EXPECT_NEAR(walker->getPosition().y, water - cCharacterController::kFloatDepth, 0.4f);

    const vec3 afloat = walker->getPosition();
    key(world, Tovk::eGuiEventType::KeyDown, kKeyW);
    for (int frame = 0; frame < 60; ++frame)
    {
        rig.step();
        EXPECT_NEAR(walker->getPosition().y, water - cCharacterController::kFloatDepth, 0.6f) << frame;
    }
    EXPECT_TRUE(walker->isSwimming());
    const vec3 swum = walker->getPosition();
    EXPECT_GT(std::hypot(swum.x - afloat.x, swum.z - afloat.z), 2.0f);
    expectControls(rig, true, false);
    testsupport::shootRig(rig, picture("swim").c_str());
    key(world, Tovk::eGuiEventType::KeyUp, kKeyW);

    // Back on dry ground it walks again.
    const vec3 start(-85.0f, 0.0f, -85.0f);
    walker->getBone()->setMatrix(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(start.x, world.getGroundHeight(start.x, start.z) + 2.0f, start.z)));
    rig.steps(120);
    EXPECT_FALSE(walker->isSwimming());
}

TEST(PlayerOnFoot, GroundMoreThanOneHigherAheadStopsTheWalkThatWay)
{
    GameplayWorldRig rig("on-foot-ledges");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(30);

    // A raised patch of walk map one unit from the walker, in the direction it moves; the probes see
    // it as ground. Moving forward (along -Z) the probe looks 1 ahead, moving left (along -X) 1 aside.
    const vec3 z = walker->getLookVect();
    const vec3 x(z.z, 0.0f, -z.x);
    const btVector3 origin = walker->getBone()->getMatrixNow().getOrigin();
    const vec3 at(origin.x(), origin.y(), origin.z());
    const float here = world.getGroundHeight(at.x, at.y, at.z);
    struct sCase
    {
        const char* what;
        bool sideways;
        float towards; ///< Where the patch lies: 1 the way the walker moves, -1 the other way.
        float height;  ///< Above the ground under the walker.
        bool stopped;
    };
    const sCase cases[] = {
        {"a step of 1.2 ahead", false, 1.0f, 1.2f, true},
        {"a step of 0.8 ahead", false, 1.0f, 0.8f, false},
        {"a step of 1.2 behind", false, -1.0f, 1.2f, false},
        {"a step of 1.2 to the left, walking left", true, 1.0f, 1.2f, true},
        {"a step of 1.2 to the right, walking left", true, -1.0f, 1.2f, false},
    };
    constexpr float dt = 0.01f;
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 100; ++i) // To rest.
        {
            walker->setMoveInput(0, 0, 0, 0);
            walker->physicsUpdate(dt);
        }
        const float forward = c.sideways ? 0.0f : 1.0f;
        const float left = c.sideways ? 1.0f : 0.0f;
        walker->setMoveInput(forward, 0, left, 0); // Under way before the patch is there.
        walker->physicsUpdate(dt);
        ASSERT_GT(c.sideways ? walker->getSideSpeed() : walker->getForwardSpeed(), 0.0f);

        const vec3 way = (c.sideways ? x : z) * -c.towards;
        const vec3 centre = at + way;
        const int patch = world.addWalkMapRect(vec3(centre.x - 0.25f, here + c.height, centre.z - 0.25f),
                                               vec3(0.5f, 0.0f, 0.0f), vec3(0.0f, 0.0f, 0.5f));
        walker->setMoveInput(forward, 0, left, 0);
        walker->physicsUpdate(dt);
        const float kept = c.sideways ? walker->getInputLeft() : walker->getInputForward();
        EXPECT_EQ(kept, c.stopped ? 0.0f : 1.0f);
        world.removeWalkMapRect(patch);
    }
}

TEST(PlayerOnFoot, AKickedZombieTakesTheKicksBlow)
{
    GameplayWorldRig rig("on-foot-kick-zombie");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(20);

    // A heavy zombie, the game's own, two units ahead, where the car's nearness gives it its body.
    const vec3 ahead = walker->getLookVect() * -2.0f;
    const vec3 at = walker->getPosition() + ahead;
    auto* zombie = Tovk::dyn_cast<cActorDestroyable>(
        world.spawnActorByTemplate("ZombieHeavy", vec3(at.x, world.getGroundHeight(at.x, at.z), at.z)));
    ASSERT_NE(zombie, nullptr);
    rig.steps(2);
    ASSERT_NE(zombie->getBone(), nullptr) << "the zombie has no body to kick";
    const int before = zombie->getHealth();
    ASSERT_GT(before, 250);
    // Out of play the car's gun holds its fire, so that only the kick reaches the zombie.
    world.setPlayState(ePlayState::PreStart);

    walker->startKick();
    rig.steps(kFramesToLand);
    EXPECT_EQ(zombie->getHealth(), before - 250);
}

TEST(PlayerOnFoot, AZombieTouchesTheWalkerWithinBothRadiiAndATenthMore)
{
    GameplayWorldRig rig("on-foot-zombie-touch");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(20);

    struct Case
    {
        const char* name;
        float beyondReach; ///< Units past the sum of both radii and 0.1; negative is within.
        bool touching;
    };
    for (const Case& c : {Case{"within", -0.4f, true}, Case{"beyond", 1.0f, false}})
    {
        SCOPED_TRACE(c.name);
        const vec3 side = walker->getLookVect() * -1.0f;
        const vec3 from = walker->getPosition();
        auto* zombie = Tovk::dyn_cast<cActorZombie>(world.spawnActorByTemplate("ZombieWalker", from));
        ASSERT_NE(zombie, nullptr);
        const float distance = zombie->getRadius() + walker->getRadius() + 0.1f + c.beyondReach;
        zombie->setPosition(from + side * distance);
        zombie->setTargetBrain(walker);
        rig.steps(1);
        ASSERT_EQ(zombie->getTarget(), walker);
        EXPECT_EQ(zombie->isTouchingTarget(), c.touching);
        world.releaseActor(zombie);
        rig.steps(1);
    }
}

TEST(PlayerOnFoot, ADragTurnsTheViewAndThePitchStopsAtOne)
{
    GameplayWorldRig rig("on-foot-look");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(10);

    // A finger away from the stick drags the view: the drag in HUD units / 17 reaches the walker once,
    // which turns by 4 x 0.012 of it and settles there.
    auto touch = [&](int type, float x, float y)
    {
        Tovk::sGuiEvent event;
        event.type = type;
        event.setInt(0, 5);
        event.setFloat(1, x);
        event.setFloat(2, y);
        world.eventHandler(nullptr, event);
    };
    auto dragBy = [&](float dx, float dy)
    {
        const Tovk::sGuiVec2 from{750.0f, 500.0f};
        const Tovk::sGuiVec2 to{from.x + dx, from.y + dy};
        const Tovk::sGuiVec2 a = rig.hud()->convertToNodeSpace(from);
        const Tovk::sGuiVec2 b = rig.hud()->convertToNodeSpace(to);
        touch(Tovk::eGuiEventType::TouchBegin, from.x, from.y);
        touch(Tovk::eGuiEventType::TouchMove, to.x, to.y);
        rig.step(); // A finger's release clears the drag, so the world takes it in a frame before.
        touch(Tovk::eGuiEventType::TouchEnd, to.x, to.y);
        return std::pair{(b.x - a.x) / 17.0f, (b.y - a.y) / 17.0f};
    };

    const float yaw = walker->getYaw();
    const auto [dx, dy] = dragBy(200.0f, 100.0f);
    ASSERT_GT(dx, 0.0f);
    rig.steps(120);
    EXPECT_NEAR(walker->getYaw(), yaw - 4.0f * dx * 0.012f, 1e-4f);
    EXPECT_NEAR(walker->getPitch(), 4.0f * dy * 0.012f, 1e-4f);

    dragBy(0.0f, 600.0f); // Far past straight up.
    rig.steps(120);
    EXPECT_FLOAT_EQ(walker->getPitch(), 1.0f);
    dragBy(0.0f, -170.0f); // The target stopped at 1 too, so the way down starts from there.
    rig.steps(120);
    const Tovk::sGuiVec2 a = rig.hud()->convertToNodeSpace({750.0f, 500.0f});
    const Tovk::sGuiVec2 b = rig.hud()->convertToNodeSpace({750.0f, 330.0f});
    EXPECT_NEAR(walker->getPitch(), 1.0f + 4.0f * (b.y - a.y) / 17.0f * 0.012f, 1e-4f);
}

TEST(PlayerOnFoot, AKickBreaksACrateAndShovesABarrelWithoutLightingIt)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("on-foot-kick-props");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook guiLook;
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(20);

    // The game's own crate and fuel barrel, side by side two units ahead.
    const vec3 z = walker->getLookVect();
    const vec3 x(z.z, 0.0f, -z.x);
    const vec3 ahead = z * -1.0f;
    auto place = [&](const char* name, float beside)
    {
        const vec3 at = walker->getPosition() + ahead * 2.0f + x * beside;
        return Tovk::dyn_cast<cActorDestroyable>(
            world.spawnActorByTemplate(name, vec3(at.x, world.getGroundHeight(at.x, at.z) + 0.6f, at.z)));
    };
    cActorDestroyable* crate = place("CrateBox", -1.0f);
    cActorDestroyable* barrel = place("Barrel", 1.0f);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(barrel, nullptr);
    rig.steps(30); // Settled on the ground.
    ASSERT_NE(barrel->getBone(), nullptr);
    const int barrelHealth = barrel->getHealth();
    const float mass = barrel->getBone()->getMass();
    ASSERT_GT(mass, 0.0f);
    // Out of play the car's gun holds its fire, so that only the kick reaches them.
    world.setPlayState(ePlayState::PreStart);
    const Tovk::weak_ptr<Tovk::cActor> crateAlive(crate);
    rig.steps(3);
    ASSERT_NE(crateAlive.get(), nullptr);

    testsupport::shootRig(rig, picture("kick_before").c_str());
    walker->startKick();
    rig.steps(kFramesToLand);
    // The barrel leaves at min(50 x mass, 600) / mass, less what the ground's friction took in a frame.
    const float kicked = std::min(50.0f * mass, 600.0f) / mass;
    const btVector3 v = barrel->getBone()->getLinearVelocity();
    const float along = v.x() * ahead.x + v.z() * ahead.z;
    EXPECT_GT(along, 0.7f * kicked);
    EXPECT_LT(along, 1.05f * kicked);
    EXPECT_EQ(barrel->getHealth(), barrelHealth);
    auto* fuel = Tovk::dyn_cast<cActorExplodingObject>(barrel);
    ASSERT_NE(fuel, nullptr);
    EXPECT_FALSE(fuel->isLit());

    // The crate's 10 points are gone at the kick's 50: it breaks, and the world takes it away.
    rig.steps(3);
    EXPECT_EQ(crateAlive.get(), nullptr);
    testsupport::shootRig(rig, picture("kick_after").c_str());
}

namespace
{

/// Copies of an effect sounding now; a play adds one until the audio engine's next update lets a
/// finished one go.
int sounding(int id)
{
    cSoundType* type = cSoundMgr::mSingleton ? cSoundMgr::mSingleton->getType(id) : nullptr;
    if (!type)
        return 0;
    int count = 0;
    for (int slot = 0; slot < cSoundType::kSlotCount; ++slot)
        count += type->getSlot(slot).isPlaying() ? 1 : 0;
    return count;
}

/// Snow 1, sand 2 and grass 3 have steps and landings of their own; any other ground sounds hard.
int stepSound(int ground)
{
    return ground == 1 ? 41 : ground == 2 ? 43 : ground == 3 ? 39 : 42;
}

int landingSound(int ground)
{
    return ground >= 1 && ground <= 3 ? 49 - ground : 44;
}

} // namespace

// The walker's own updates, run straight between frames: the body is moved by hand, ground
// contacts are reported by hand, and nothing lets a sound go in between.
TEST(PlayerOnFoot, FootstepsAndLandingsSoundByStrideAndGround)
{
    GameplayWorldRig rig("on-foot-steps");
    cGameWorldFreeRoam& world = drivingWorld(rig);
    press(world, rig, cGameWorldApocalypse::kTagWalkButton);
    cCharacterController* walker = world.getPlayerOnFoot();
    ASSERT_NE(walker, nullptr);
    rig.steps(20);
    // The rig leaves the game's sound effects out; the walker plays them through the one made here.
    ASSERT_EQ(cSoundMgr::mSingleton, nullptr);
    cSoundMgr sounds;
    sounds.loadTypes("sounds/Sounds.json");
    for (int id : {39, 41, 42, 43, 44, 46, 47, 48, 54})
        ASSERT_GT(cSoundMgr::mSingleton->getType(id)->getVariantCount(), 0) << id;

    const vec3 start = walker->getPosition();
    const float water = world.getWaterLevel();
    ASSERT_GT(start.y, water + 2.0f) << "the walker starts in water";

    btManifoldPoint floor(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    cCollisionInfo contact;
    contact.mPoint = &floor;
    float x = start.x;
    auto place = [&](float y)
    {
        walker->getBone()->setMatrix(btTransform(btQuaternion::getIdentity(), btVector3(x, y, start.z)));
        walker->getBone()->setLinearVelocity(btVector3(0, 0, 0));
        floor.m_positionWorldOnB = btVector3(x, y - 1.4f, start.z);
    };
    // Eleven moves of one unit on at height y, each checked once (a check every 0.1 s); a move
    // counts when the sound its place calls for is heard.
    auto walk = [&](float y, bool standing, bool swimming)
    {
        int heard = 0;
        for (int move = 0; move < 11; ++move)
        {
            x += 1.0f;
            place(y);
            if (standing)
                walker->handleHit(contact, nullptr);
            const int sound = swimming ? 54 : stepSound(world.getGroundType(x, start.z));
            const int before = sounding(sound);
            walker->update(0.1f);
            heard += sounding(sound) - before;
        }
        return heard;
    };

    place(start.y);
    walker->update(0.1f); // The step check starts from here.
    // On land a step every 3.5 units: at 4, 8 and 11 (leaving 0.5).
    EXPECT_EQ(walk(start.y, true, false), 3);
    // In the air nothing is heard; the distance still counts: 0.5 + 11 - 3 x 3.5 = 1.
    EXPECT_EQ(walk(start.y + 5.0f, false, false), 0);
    EXPECT_FALSE(walker->isSwimming());
    // Afloat (from the end of the first move on) a stroke every 5 units: from the 1 left over, at the
    // fifth move and the tenth.
    EXPECT_EQ(walk(water - 2.0f, false, true), 2);
    EXPECT_TRUE(walker->isSwimming());

    // Back on land, a fall faster than 8 is heard where it lands, once.
    walk(start.y, true, false);
    EXPECT_FALSE(walker->isSwimming());
    const int landing = landingSound(world.getGroundType(x, start.z));
    walker->getBone()->setLinearVelocity(btVector3(0.0f, -9.0f, 0.0f));
    walker->update(0.1f);
    for (int expected : {1, 0})
    {
        const int before = sounding(landing);
        walker->handleHit(contact, nullptr);
        walker->update(0.1f);
        EXPECT_EQ(sounding(landing) - before, expected);
    }
}
