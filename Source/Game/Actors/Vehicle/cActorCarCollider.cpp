/*
 * Gives the actor a box-shaped rigid body and keeps that body in step with the actor's placement
 * and size. Creation goes through recreateCollider, which builds shape and body from the current
 * fields. Later moves only write a new matrix to the body, while a change of size rebuilds both,
 * because the size goes in when the shape is initialised.
 */
#include "Game/Actors/Vehicle/cActorCarCollider.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/world/cGameWorld.h"

namespace
{
constexpr short kCreateGroup = 1;
constexpr short kCreateMask = -1;
} // namespace

void cActorCarCollider::registerClass()
{
    Reflect::begin();
    Reflect::property("ScaleMod", &cActorCarCollider::getScaleMod, &cActorCarCollider::setScaleMod);
}

cActorCarCollider::cActorCarCollider() = default;

cActorCarCollider::~cActorCarCollider()
{
    destroy();
}

void cActorCarCollider::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    recreateCollider();
}

void cActorCarCollider::destroy()
{
    // The body goes before the shape it was built on, and the nulls make a second call harmless.
    delete mBody;
    mBody = nullptr;
    delete mShape;
    mShape = nullptr;
}

void cActorCarCollider::recreateCollider()
{
    // Dropping the old pair first lets this run repeatedly; without a physics world the actor ends
    // up with neither.
    destroy();
    Tovk::PhysicsWorld* physics = mWorld ? mWorld->getPhysicsWorld() : nullptr;
    if (!physics)
        return;
    // The box's edges are half the scaled ScaleMod: the default ScaleMod of 2 gives a unit cube.
    float size[3] = {mScale * mScaleMod.x * 0.5f, mScale * mScaleMod.y * 0.5f, mScale * mScaleMod.z * 0.5f};
    mShape = new Tovk::BulletShapeBox;
    mShape->init(btTransform::getIdentity(), size, 0.0f);
    btTransform transform;
    transform.setRotation(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w));
    transform.setOrigin(btVector3(mPosition.x, mPosition.y, mPosition.z));
    mBody = physics->createRigidBody(mShape, transform, kCreateGroup, kCreateMask);
    if (!mBody)
        return;
    mBody->setCollisionFiltering(kGroup, kMask);
    mBody->setUserData(this);
}

void cActorCarCollider::setPosition(const Tovk::vec3& position)
{
    Tovk::cActor::setPosition(position);
    if (mBody)
        setColliderPos();
}

void cActorCarCollider::setOrientation(const Tovk::quat& orientation)
{
    Tovk::cActor::setOrientation(orientation);
    if (mBody)
        setColliderOri();
}

void cActorCarCollider::setScale(float scale)
{
    Tovk::cActor::setScale(scale);
    // Without a body the scale is only stored, and create() picks it up later.
    if (mBody && mWorldState == Tovk::eActorWorldState::InWorld)
        recreateCollider();
}

void cActorCarCollider::setScaleMod(const Tovk::vec3& scaleMod)
{
    mScaleMod = scaleMod;
    if (mBody && mWorldState == Tovk::eActorWorldState::InWorld)
        recreateCollider();
}

void cActorCarCollider::setColliderPos()
{
    btTransform transform;
    transform.setRotation(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w));
    transform.setOrigin(btVector3(mPosition.x, mPosition.y, mPosition.z));
    mBody->setMatrix(transform);
}

void cActorCarCollider::setColliderOri()
{
    // The matrix is written whole, so a turn also rewrites the position.
    setColliderPos();
}
