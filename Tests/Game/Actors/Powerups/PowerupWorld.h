#pragma once
// The drive's world as the power-up tests see it: the real free-roam world on the test ground with
// its effect lists and the power-up button's state opened, and helpers that place still zombies and
// power-ups on the ground away from the start.

#include "Core/object/dyn_cast.h"
#include "Core/world/cActor.h"
#include "Game/Actors/Powerups/cActorPowerup.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <algorithm>
#include <memory>

namespace powerupstest
{

class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    size_t implosionAreas() const { return mImplosionAreas.size(); }
    const sImplosionArea* implosionArea(size_t i) const { return mImplosionAreas[i]; }
    size_t delayedDamages() const { return mDelayedDamages.size(); }
    size_t trails() const { return mBulletTrails.size(); }
    size_t projectiles() const { return mProjectiles.size(); }
    void addProjectile(cActorProjectile* projectile) { mProjectiles.emplace_back(projectile); }
    float powerupCooldown() const { return mPowerupCooldown; }
    void setPowerupCooldown(float seconds) { mPowerupCooldown = seconds; }
    void setVehicleId(int id) { mCurrentVehicleId = id; }
};

/// A rig with its world in play, the map's own zombies gone, and a place to work far from the start.
class tPlaying
{
public:
    static constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

    explicit tPlaying(const char* name) : rig(name)
    {
        world = &rig.makeWorldOf<tWorld>();
        world->setVirtualizationOn(false);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        const Tovk::vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x + 40.0f, car.z - 60.0f);
        play(0.1f);
    }

    /// Frames in play state 1 (the world's setup may leave it in its intro).
    void play(float seconds, float dt = kFrame)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt)
        {
            if (world->getPlayState() == ePlayState::PreStart)
                world->setPlayState(ePlayState::Running);
            rig.step(dt);
        }
    }

    Tovk::vec3 ground(float x, float z) const { return Tovk::vec3(x, world->getGroundHeight(x, z), z); }
    Tovk::vec3 at(float dx, float dz) const { return ground(home.x + dx, home.z + dz); }

    /// A zombie that does not move or die, at (dx, dz) from home.
    cActorZombie* zombieAt(float dx, float dz, int health = 100000)
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setTargetable(true);
        z->setMaxVelocity(0.0f);
        z->setHealth(health);
        z->setPosition(at(dx, dz));
        rig.addActor(z);
        return z;
    }

    /// A power-up of the template at home, with its level, about to fire (no health left).
    template <class T = cActorPowerup> T* fire(const char* templateName, int level, Tovk::vec3 where)
    {
        auto* p = Tovk::dyn_cast<T>(world->spawnActorByTemplate(templateName, where));
        if (!p)
            return nullptr;
        p->setLevel(level);
        p->setHealth(0);
        return p;
    }

    bool inWorld(const Tovk::cActor* actor) const
    {
        const auto& actors = world->getActors();
        return std::any_of(actors.begin(), actors.end(), [&](const auto& a) { return a.get() == actor; });
    }

    testsupport::GameplayWorldRig rig;
    tWorld* world = nullptr;
    Tovk::vec3 home;
};

} // namespace powerupstest
