/*
 * Marks a flag as explored in two steps: handleHit only notes that the player reached it, and
 * update then swaps the meshes, saves the progress and tells the free-roam world. The state comes
 * back from the saved progress at the first create and from mExplored at later ones.
 */
#include "Game/Actors/Pickups/cActorExploreFlag.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Pickups/PickupMemory.h"
#include "Game/App/cApplication.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cstring>

namespace
{
constexpr int kFlagHealth = 1000000;
}

void cActorExploreFlag::registerClass()
{
    Reflect::begin();
}

void cActorExploreFlag::create(Tovk::cGameWorld* world)
{
    mHealth = kFlagHealth;
    cActorDestroyable::create(world);
    setFlagVisible(false);
    if (!mCreatedBefore)
    {
        mCreatedBefore = true;
        if (PickupMemory::remembered(*this))
        {
            mExplored = true;
            setFlagVisible(true);
        }
    }
    else if (mExplored)
    {
        // The flag was set to white above, so an explored one must be turned blue again after each
        // rebuild.
        setFlagVisible(true);
    }
    if (mBody)
        mBody->setTrigger();
}

void cActorExploreFlag::setFlagVisible(bool explored)
{
    if (!mNode)
        return;
    // Meshes are chosen by name: the blue flag gets the state, the white flag and flare its
    // opposite. Other and nameless meshes keep their flags.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (!name)
            continue;
        if (std::strstr(name, "flag_blue"))
            mNode->setMeshFlags(mesh, 1, explored, true);
        else if (std::strstr(name, "flag_white") || std::strstr(name, "flare"))
            mNode->setMeshFlags(mesh, 1, !explored, true);
    }
}

void cActorExploreFlag::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (!mReached && !mExplored && mWorld && !mWorld->isEditorMode() && PickupMemory::isPlayer(other))
        mReached = true;
}

void cActorExploreFlag::update(float dt)
{
    cActorDestroyable::update(dt);
    if (!mReached || mExplored)
        return;
    // Set before mReached is cleared, so a hit arriving between the two lines still finds one of
    // them true and does not mark the flag again.
    mExplored = true;
    mReached = false;
    setFlagVisible(true);
    // Must come before saveConfig, so that the save includes this flag.
    PickupMemory::remember(*this);
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
        freeRoam->flagPicked(this);
}
