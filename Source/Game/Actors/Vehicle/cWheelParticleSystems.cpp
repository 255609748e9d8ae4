/*
 * Gives a wheel one particle node per ground kind and switches emission between them as the ground
 * changes. create makes the nodes up front with emission off. update chooses a kind from the
 * ground type, water and lava, moves that node to the contact point and lets it emit, while the
 * other nodes are still updated but told to stop. cleanup nulls each slot it deletes, so the
 * destructor can safely repeat it.
 */
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"

#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include <cmath>

// The index is the ground type passed to update, and the splash effect has to stay at index
// kSplash.
const char* const cWheelParticleSystems::kGroundParticles[kGroundKinds] = {
    "",
    "particles/snow_smoke.mote",
    "particles/sand_smoke.mote",
    "particles/grass_smoke.mote",
    "particles/asphalt_smoke.mote",
    "particles/asphalt_smoke.mote",
    "particles/splash.mote",
};

cWheelParticleSystems::~cWheelParticleSystems()
{
    cleanup();
}

void cWheelParticleSystems::create(cActorVehicle* vehicle, int wheel)
{
    mVehicle = vehicle;
    mWheel = wheel;
    Tovk::cGameWorld* world = vehicle ? vehicle->getWorld() : nullptr;
    if (!world || !world->getRenderWorld())
        return;
    mMaterial = Tovk::cRenderResMaterial("particle.material", 0);
    for (int kind = 0; kind < kGroundKinds; ++kind)
    {
        if (kGroundParticles[kind][0] == '\0')
            continue;
        Tovk::cRenderResMote effect(kGroundParticles[kind], 0);
        effect.loadFromFile();
        mNodes[kind] = new Tovk::cRenderNodeMote(world->getRenderWorld(), effect, "", mMaterial);
        mNodes[kind]->setEmitting(false);
    }
}

Tovk::cRenderNodeMote* cWheelParticleSystems::getNode(int groundType) const
{
    return groundType >= 0 && groundType < kGroundKinds ? mNodes[groundType] : nullptr;
}

void cWheelParticleSystems::update(float dt, int groundType)
{
    Tovk::BulletVehicle* physics = mVehicle ? mVehicle->getPhysicsVehicle() : nullptr;
    if (!physics || mWheel >= static_cast<int>(physics->mWheels.size()))
        return;
    const Tovk::BulletWheel& wheel = *physics->mWheels[mWheel];
    btTransform transform = wheel.getMatrix();
    const Tovk::RaycastInfo& ray = wheel.mRaycastInfo;
    int kind = groundType;
    if (ray.isInContact)
    {
        btVector3 at = ray.contactPointWS;
        const float water = mVehicle->getWaterLevel();
        // Lifts the effect to the water surface: contact at height 1.0 under a level of 1.5 emits
        // at 1.5.
        if (at.y() < water)
            at.setY(water);
        transform.setOrigin(at);
        // Kind 0 has no node, so in lava the wheel emits nothing, even under water.
        if (mVehicle->isInLava())
            kind = 0;
        else if (ray.contactPointWS.y() < water)
            kind = kSplash;
    }
    // The absolute spin lets a reversing wheel emit too. A ground type outside the table matches
    // no index in the loop, so every node then stops emitting.
    const bool emit = std::fabs(wheel.mSpin) > kEmitSpin && ray.isInContact && wheel.mEnabled;
    float matrix[16];
    transform.getOpenGLMatrix(matrix);
    for (int i = 0; i < kGroundKinds; ++i)
    {
        if (!mNodes[i])
            continue;
        mNodes[i]->update(dt);
        if (i == kind && emit)
        {
            mNodes[i]->setTransformMatrix(matrix);
            mNodes[i]->setEmitting(true);
        }
        else
        {
            mNodes[i]->setEmitting(false);
        }
    }
}

void cWheelParticleSystems::cleanup()
{
    for (Tovk::cRenderNodeMote*& node : mNodes)
    {
        delete node;
        node = nullptr;
    }
}
