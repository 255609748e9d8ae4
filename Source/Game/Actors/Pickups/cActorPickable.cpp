/*
 * Flies an actor to the vehicle of player 0 over a number of frames and then sets its health to 0.
 * startMoving drops the physics body and fixes the start point; from then on update calls
 * moveToCar, which places the actor by mProgress until that reaches 1.
 */
#include "Game/Actors/Pickups/cActorPickable.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>

namespace
{
constexpr int kPickableHealth = 1000000;
constexpr float kPi = 3.14159265f;
constexpr float kAboveVehicle = 1.5f;
constexpr float kArcHeight = 3.0f;
constexpr float kShrink = 0.8f;
} // namespace

void cActorPickable::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::action("startMoving", &cActorPickable::startMoving, action);
}

cActorPickable::cActorPickable()
{
    setHealth(kPickableHealth);
}

void cActorPickable::startMoving(int, const void*)
{
    if (mStarted)
        return;
    mStarted = true;
    mMoving = true;
    delete mBody;
    mBody = nullptr;
    mStart = mPosition;
}

void cActorPickable::update(float dt)
{
    cActorDestroyable::update(dt);
    if (mMoving)
        moveToCar(dt);
}

// The target is read again each frame, so the path follows a moving vehicle; without a vehicle the
// flight pauses. At progress 0.5 the actor is halfway, 3 units above the straight line, at scale 1
// - 0.8 * 0.25 = 0.8.
void cActorPickable::moveToCar(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    cActorVehicle* vehicle = game ? game->getPlayerVehicle(0) : nullptr;
    if (!vehicle)
        return;
    const Tovk::vec3 target = vehicle->getPhysicsPosition() + Tovk::vec3(0.0f, kAboveVehicle, 0.0f);
    const float t = mProgress;
    Tovk::vec3 place = mStart + (target - mStart) * t;
    place.y += kArcHeight * std::sin(kPi * t);
    setPosition(place);
    setScale(1.0f - kShrink * t * t);
    setRenderNodeTransform();
    // Advanced after placing, so the first frame of the flight sits exactly at mStart.
    mProgress += dt * mSpeed;
    if (mProgress >= 1.0f)
    {
        mHealth = 0;
        mMoving = false;
    }
}
