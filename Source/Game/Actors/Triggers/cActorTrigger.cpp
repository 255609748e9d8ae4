/*
 * Turns physics contacts into one Enter and one Leave per visit of the player. The contact pass
 * calls handleHit, which decides whether the other actor counts and sets a flag; update then
 * compares that flag with the previous frame's, raises the events and clears it for the next pass.
 * The box body is built from position, orientation and scale, and is rebuilt when the scale
 * changes but only moved when the position changes. Activating or deactivating wipes both flags,
 * so the next frame starts without a remembered visit.
 */
#include "Game/Actors/Triggers/cActorTrigger.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Triggers/PlayerPresence.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

#include <LinearMath/btTransform.h>

namespace
{
constexpr const char* kEditorModel = "editor/models/trigger.r3d";

// Enter and Leave reach the level's links only while the player can act.
bool eventsAllowed(Tovk::cGameWorld* world)
{
    cGameWorldApocalypse* game = gameplayWorld(world);
    if (!game)
        return false;
    // Outside these three states the presence flags are still tracked and only the events are
    // dropped. A player who drives in while events are blocked gets no late Enter once they are
    // allowed again.
    const int state = game->getPlayState();
    return state == ePlayState::Running || state == ePlayState::WaitResults || state == ePlayState::Garage;
}
} // namespace

void cActorTrigger::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("ScaleMod", &cActorTrigger::getScaleMod, &cActorTrigger::setScaleMod);
    Reflect::property("OneHit", &cActorTrigger::getOneHit, &cActorTrigger::setOneHit);
    Reflect::property("WalkOnly", &cActorTrigger::getWalkOnly, &cActorTrigger::setWalkOnly);
    Reflect::property("Active", &cActorTrigger::getActive, &cActorTrigger::setActive);
    Reflect::event<&cActorTrigger::mEnter>("Enter", event);
    Reflect::event<&cActorTrigger::mLeave>("Leave", event);
    Reflect::action("activate", &cActorTrigger::activate, action);
    Reflect::action("deactivate", &cActorTrigger::deactivate, action);
}

cActorTrigger::cActorTrigger() = default;

cActorTrigger::~cActorTrigger()
{
    // The body goes before the shape it was built on, since a Bullet body keeps using its shape
    // for as long as it exists.
    delete mBody;
    delete mShape;
    delete mDebugRenderNode;
    delete mEditorNode;
}

Tovk::vec3 cActorTrigger::getScaleMod() const
{
    return mScaleMod;
}

void cActorTrigger::setScaleMod(const Tovk::vec3& scale)
{
    mScaleMod = scale;
    // Before the actor is in a world the value is only stored, and create builds the box from it
    // later.
    if (mBody && mWorldState == Tovk::eActorWorldState::InWorld)
        recreateTrigger();
}

void cActorTrigger::setScale(float scale)
{
    Tovk::cActor::setScale(scale);
    if (mBody && mWorldState == Tovk::eActorWorldState::InWorld)
        recreateTrigger();
}

void cActorTrigger::setPosition(const Tovk::vec3& position)
{
    Tovk::cActor::setPosition(position);
    setTriggerPos(position);
}

void cActorTrigger::setTriggerPos(const Tovk::vec3& position)
{
    // There is no body before create, after destroy or when the world has no physics; the actor's
    // own position is still kept, and recreateTrigger reads it.
    if (!mBody)
        return;
    btTransform place;
    place.setIdentity();
    place.setOrigin(btVector3(position.x, position.y, position.z));
    mBody->setMatrixNow(place);
}

void cActorTrigger::recreateTrigger()
{
    // The old pair is removed and nulled first, so an early return below leaves no dangling
    // pointer for setTriggerPos or the destructor.
    delete mBody;
    mBody = nullptr;
    delete mShape;
    mShape = nullptr;
    if (!mWorld || !mWorld->getPhysicsWorld())
        return;

    // Both scales multiply per axis: an actor scale of 1.5 with the default modifier of 2 gives 3
    // on that axis.
    float size[3] = {mScale * mScaleMod.x, mScale * mScaleMod.y, mScale * mScaleMod.z};
    mShape = new Tovk::BulletShapeBox();
    mShape->init(btTransform::getIdentity(), size, 0.0f);

    btTransform place(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                      btVector3(mPosition.x, mPosition.y, mPosition.z));
    mBody = mWorld->getPhysicsWorld()->createRigidBody(mShape, place, kGroup, kMask);
    if (!mBody)
        return;
    mBody->setCollisionFiltering(kGroup, kMask);
    mBody->setTrigger();
    // Ties the body back to this actor.
    mBody->setUserData(this);
}

void cActorTrigger::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    recreateTrigger();
    if (world && world->showsEditorModels())
        mEditorNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), kEditorModel, 0);
}

void cActorTrigger::destroy()
{
    // Each pointer is nulled after the delete because the destructor deletes the same four again,
    // and deleting null does nothing.
    delete mBody;
    mBody = nullptr;
    delete mShape;
    mShape = nullptr;
    delete mDebugRenderNode;
    mDebugRenderNode = nullptr;
    delete mEditorNode;
    mEditorNode = nullptr;
}

bool cActorTrigger::hasRenderNode(Tovk::cRenderNode* node)
{
    return mEditorNode && node == mEditorNode;
}

void cActorTrigger::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    // Once the flag is set, further contacts in the same frame have nothing to add and are
    // skipped.
    if (!mActive || !other || mInsideThisFrame)
        return;
    const bool onFoot = PlayerPresence::isPlayerOnFoot(other);
    const bool vehicle = PlayerPresence::isVehicle(other);
    if (!onFoot && !vehicle)
        return;
    // This test comes before the driver test below, so a walk-only trigger ignores a vehicle
    // whether or not someone is driving it.
    if (mWalkOnly && vehicle)
        return;
    if (onFoot)
    {
        mInsideThisFrame = true;
        return;
    }
    // A vehicle whose driver has got out does not count.
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Without a game world nobody can be known to have got out, so the vehicle counts.
    if (!game || !game->getPlayerOnFoot())
        mInsideThisFrame = true;
}

void cActorTrigger::update(float)
{
    if (mEditorNode)
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

    if (mActive)
    {
        if (mWorld && mWorld->isEditorMode())
            return;
        const bool allowed = eventsAllowed(mWorld);
        if (mInsideThisFrame)
        {
            // Enter needs a change from outside to inside. Over four frames with the flag at 0, 1,
            // 1, 0, it is raised in the second and Leave in the fourth.
            if (!mInsideLastFrame && allowed)
                mEnter.raise(mWorld);
            // Switching off here means the next update takes the inactive branch and forgets the
            // visit, so a one-hit trigger left alone raises no Leave.
            if (mOneHit)
                mActive = false;
        }
        else if (mInsideLastFrame && allowed)
        {
            mLeave.raise(mWorld);
        }
        // Stored after the comparisons above, which need the previous frame's value.
        mInsideLastFrame = mInsideThisFrame;
    }
    else
    {
        mInsideLastFrame = false;
    }
    // Cleared last, so that contacts reported from here on count for the next update.
    mInsideThisFrame = false;
}

void cActorTrigger::reset()
{
    mActive = true;
    mInsideThisFrame = false;
}

void cActorTrigger::activate(int, const void*)
{
    // Clearing both flags makes a player who is already standing inside count as a new arrival, so
    // Enter is raised again on the next contact.
    mActive = true;
    mInsideThisFrame = false;
    mInsideLastFrame = false;
}

void cActorTrigger::deactivate(int, const void*)
{
    mActive = false;
    mInsideThisFrame = false;
    mInsideLastFrame = false;
}
