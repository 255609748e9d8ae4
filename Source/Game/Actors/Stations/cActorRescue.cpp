/*
 * Each update checks for zombies, moves the circle's colour, calls or recalls the person, then
 * looks at the person's state to end the visit. Colour lives in mRed and mGreen and reaches the
 * material through paintArea, while changes of place go through placeArea. create builds the nodes
 * and the circle's material, and destroy clears them. Once mRescued is set, update does nothing
 * more.
 */
#include "Game/Actors/Stations/cActorRescue.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Npcs/cActorRescueNpc.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>

using namespace Tovk;

namespace
{
constexpr const char* kTintFlag = "_F16_DiffuseColor";
constexpr const char* kTintUniform = "matDiffuseCol";
} // namespace

void cActorRescue::registerClass()
{
    cAttributes npc;
    npc.editorTemplateSelector("Npc");
    cAttributes event;
    event.flags = cAttributes::kActorScript | cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("NpcTemplate", &cActorRescue::getNpcTemplate, &cActorRescue::setNpcTemplate, false,
                      npc);
    Reflect::property("CircleOffset", &cActorRescue::getCircleOffset, &cActorRescue::setCircleOffset);
    Reflect::event<&cActorRescue::mRescuedEvent>("Rescued", event);
}

cActorRescue::cActorRescue() = default;

cActorRescue::~cActorRescue()
{
    delete mEditorNode;
    delete mAreaNode;
}

void cActorRescue::create(cGameWorld* world)
{
    cActor::create(world);
    if (!world)
        return;
    if (world->isEditorMode())
    {
        delete mEditorNode;
        mEditorNode = new cRenderNodeModel(world->getRenderWorld(), kEditorModel, 0);
    }
    delete mAreaNode;
    cRenderResModel area(kAreaModel, 0);
    area.loadWithGeometry();
    mAreaNode = new cRenderNodeModel(world->getRenderWorld(), area);
    // A copy of the circle's material, so that each area shows its own colour.
    for (int mesh : cRenderNodeModel::getSubMeshIDs(mAreaNode->getHandle(), true))
    {
        // The first mesh supplies the material to clone, and that one copy is set on each mesh, so
        // a single uniform write in paintArea colours the whole circle.
        if (mAreaMaterial.getHandle() == 0)
        {
            mAreaMaterial =
                cRenderResMaterial(cRenderResMaterial(mAreaNode->getMeshMaterialID(mesh)).clone(""));
            // The mesh shader tints by its colour uniform only with this flag.
            mAreaMaterial.setShaderFlag(kTintFlag, true);
        }
        mAreaNode->setMeshMaterial(mesh, mAreaMaterial);
    }
    mRed = 1.0f;
    mGreen = 0.0f;
    paintArea();
    placeArea();
}

void cActorRescue::destroy()
{
    delete mEditorNode;
    mEditorNode = nullptr;
    delete mAreaNode;
    mAreaNode = nullptr;
    // An empty material has handle 0, which makes paintArea do nothing and the next create clone a
    // fresh one.
    mAreaMaterial = cRenderResMaterial();
}

bool cActorRescue::hasRenderNode(cRenderNode* node)
{
    return node && (node == mEditorNode || node == mAreaNode);
}

void cActorRescue::setPosition(const vec3& position)
{
    cActor::setPosition(position);
    placeArea();
}

void cActorRescue::setScale(float scale)
{
    cActor::setScale(scale);
    placeArea();
}

void cActorRescue::setCircleOffset(const vec3& offset)
{
    mCircleOffset = offset;
    placeArea();
}

// The editor model stands at the actor itself at scale 1; the circle stands at the offset centre
// with the actor's scale.
void cActorRescue::placeArea()
{
    const quat& q = mOrientation;
    if (mEditorNode)
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, q.x, q.y, q.z, q.w, 1.0f, 1.0f,
                                  1.0f);
    if (mAreaNode)
    {
        const vec3 centre = getCircleCentre();
        mAreaNode->setTransform(centre.x, centre.y, centre.z, q.x, q.y, q.z, q.w, mScale, mScale, mScale);
    }
}

void cActorRescue::paintArea()
{
    if (mAreaMaterial.getHandle() != 0)
        mAreaMaterial.setUniform(kTintUniform, mRed, mGreen, 0.0f, 1.0f, true);
}

void cActorRescue::checkZombies()
{
    mZombiesNear = false;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const vec3 centre = getCircleCentre();
    // One zombie is enough, so the search stops at the first. Distances stay squared: with radius
    // 15 the limit is 225, so a zombie 14 away (196) counts and one at exactly 15 does not.
    for (cActorDestroyable* actor : game->mOtherDestroyables)
        if (actor && actor->getSideCode() == eSideCode::Zombie &&
            (actor->getPosition() - centre).lengthSquared() < mRadius * mRadius)
        {
            mZombiesNear = true;
            return;
        }
}

void cActorRescue::update(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || game->isEditorMode() || mRescued)
        return;
    checkZombies();
    cActorVehicle* vehicle = game->getPlayerVehicle(0);
    const bool vehicleAlive = vehicle && vehicle->getHealth() >= 1;
    bool calling = false;
    // Rise is twice as fast as fall, so the colours overlap during a change: from pure green, red
    // is full after 0.25 s and green gone after 0.5 s. Without a living vehicle the colour stands
    // still.
    if (vehicleAlive && mZombiesNear)
    {
        mRed = std::min(1.0f, mRed + kColourRise * dt);
        mGreen = std::max(0.0f, mGreen - kColourFall * dt);
    }
    else if (vehicleAlive)
    {
        mGreen = std::min(1.0f, mGreen + kColourRise * dt);
        mRed = std::max(0.0f, mRed - kColourFall * dt);
        const vec3 centre = getCircleCentre();
        const float reach = mRadius * mRadius + vehicle->getRadius() * vehicle->getRadius();
        if ((vehicle->getPosition() - centre).lengthSquared() < reach)
        {
            calling = true;
            bool spawned = false;
            if (!mNpc.get())
            {
                mNpc = dyn_cast<cActorRescueNpc>(game->spawnActorByTemplate(mNpcTemplate.c_str(), mPosition));
                spawned = mNpc.get() != nullptr;
                if (spawned)
                    mNpc->setHomePoint(mPosition);
            }
            // A person who already has a target is left alone. Only a newly spawned one is also
            // turned; one on the way home just gets the target.
            if (cActorRescueNpc* npc = mNpc.get(); npc && !npc->hasTarget())
            {
                npc->setTarget(vehicle);
                if (spawned)
                    npc->turnToTarget();
            }
        }
    }
    // Zombies near, a dead or missing vehicle, or one out of reach all end the call and send the
    // person back to the actor's position.
    if (!calling)
        if (cActorRescueNpc* npc = mNpc.get())
        {
            npc->clearTarget();
            npc->setHomePoint(mPosition);
        }
    paintArea();

    cActorRescueNpc* npc = mNpc.get();
    if (!npc)
        return;
    // Tested before hasArrived, so a person for whom both hold counts as rescued. mRescued is set
    // before the event is raised, so a listener that asks already gets true.
    if (npc->isRunOver())
    {
        mRescued = true;
        delete mAreaNode;
        mAreaNode = nullptr;
        mRescuedEvent.raise(mWorld);
        mWorld->releaseActor(npc);
        mNpc = nullptr;
    }
    else if (npc->hasArrived())
    {
        // mRescued stays false here, so the area remains in play and the next approach can spawn
        // another person.
        mWorld->releaseActor(npc);
        mNpc = nullptr;
    }
}
