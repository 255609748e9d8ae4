#include "Game/Actors/Units/cActorEnemySoldier.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"

namespace
{
/// The side codes of the vehicles whose touch kills a soldier: AI vehicles, codes 2, 3 and 8 that no
/// class of the game takes yet, and the player's vehicle.
bool isVehicleSideCode(int code)
{
    return code == eSideCode::AiVehicle || code == 2 || code == 3 || code == 8 ||
           code == eSideCode::PlayerVehicle;
}
} // namespace

void cActorEnemySoldier::registerClass()
{
    Reflect::begin();
}

cActorEnemySoldier::cActorEnemySoldier()
{
    mSideCode = eSideCode::EnemySoldier;
    mHealth = kHealth;
    mTurnToTarget = true;
    mAttackInterval = 0.5f;
    mMaxVelocity = 2.0f;
    mAcceleration = 2.0f;
    mTurnSpeed = 4.0f;
}

cActorEnemySoldier::~cActorEnemySoldier() = default;

void cActorEnemySoldier::create(Tovk::cGameWorld* world)
{
    cActorAiVehicle::create(world);
    if (mBody)
    {
        mBody->setKinematic();
        mBody->disableDeactivation();
        mBody->wake();
    }
}

void cActorEnemySoldier::destroy()
{
    cActorAiVehicle::destroy();
}

void cActorEnemySoldier::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    const auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (destroyable && mHealth > 0 && isVehicleSideCode(destroyable->getSideCode()))
        mRunOver.store(true, std::memory_order_relaxed);
}

void cActorEnemySoldier::update(float dt)
{
    if (mRunOver.exchange(false, std::memory_order_relaxed) && mHealth > 0)
    {
        int bonus = 0;
        addDamage(kTouchDamage, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    }
    cActorAiVehicle::update(dt);
}

void cActorEnemySoldier::imDestroyed()
{
    // The soldier's death is the destroyable's own; the AI unit's camera shake is left out.
    cActorDestroyable::imDestroyed();
}
