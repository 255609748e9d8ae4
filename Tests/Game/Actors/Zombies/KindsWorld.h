#pragma once
// A drive's world on the test ground for the zombie kinds, bosses and mines: the car stands still with
// its gun off and takes every hit whole, and the helpers place actors on the ground around it.

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <cmath>
#include <string>
#include <vector>

namespace kindstest
{

/// A destroyable without a model that writes down every blast that reaches it.
class tBlastProbe : public cActorDestroyable
{
public:
    struct sBlast
    {
        float radius;
        float force;
        int damage;
    };
    void inExplosionArea(Tovk::vec3, float radius, float, float force, int damage, bool) override
    {
        blasts.push_back(sBlast{radius, force, damage});
    }
    std::vector<sBlast> blasts;
};

inline float flatDistance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}

/// The model, clips and collider of a zombie kind as its template gives them.
template <class T>
T* dressed(T* zombie, const std::string& model, const char* physics = "models/zombies/walker.xml")
{
    zombie->setRenderModelFilename(("models/Enemies/Zombies/" + model + ".r3d").c_str());
    zombie->setAnimFile(("models/Enemies/Zombies/" + model + ".clips.json").c_str());
    zombie->setPhysicsFilename(physics);
    zombie->setTargetable(true);
    return zombie;
}

class KindsWorld
{
public:
    explicit KindsWorld(const char* name) : rig(name)
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        car = world->getPlayerVehicle(0);
        if (car)
        {
            car->setWeaponEnabled(false);
            car->setDamageAbsorb(0);
            carAt = car->getPosition();
        }
        play(10);
    }

    /// The ground point at this offset from the car.
    Tovk::vec3 ground(float dx, float dz) const
    {
        const float x = carAt.x + dx;
        const float z = carAt.z + dz;
        return Tovk::vec3(x, world->getGroundHeight(x, z), z);
    }

    template <class T> T* place(T* actor, float dx, float dz, float lift = 0.0f)
    {
        Tovk::vec3 p = ground(dx, dz);
        p.y += lift;
        actor->setPosition(p);
        rig.addActor(actor);
        return actor;
    }

    /// Frames in play.
    void play(int frames, float dt = testsupport::GameplayWorldRig::kFrame)
    {
        for (int i = 0; i < frames; ++i)
        {
            world->setPlayState(ePlayState::Running);
            rig.step(dt);
        }
    }

    /// Frames in play until `until` holds, at most `seconds`; the frames taken.
    template <class Until>
    int playUntil(float seconds, Until until, float dt = testsupport::GameplayWorldRig::kFrame)
    {
        int frames = 0;
        while (float(frames) * dt < seconds && !until())
        {
            play(1, dt);
            ++frames;
        }
        return frames;
    }

    template <class T> int count() const
    {
        int n = 0;
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : world->getActors())
            n += Tovk::dyn_cast<T>(actor.get()) && actor->getWorldState() != Tovk::eActorWorldState::Released;
        return n;
    }

    bool inWorld(const Tovk::cActor* actor) const
    {
        for (const Tovk::shared_ptr<Tovk::cActor>& entry : world->getActors())
            if (entry.get() == actor)
                return actor->getWorldState() != Tovk::eActorWorldState::Released;
        return false;
    }

    btVector3 carVelocity() const { return car->getBone()->getLinearVelocity(); }

    testsupport::GameplayWorldRig rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* car = nullptr;
    Tovk::vec3 carAt;
};

} // namespace kindstest
