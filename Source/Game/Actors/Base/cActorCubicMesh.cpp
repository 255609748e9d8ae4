/*
 * Runs a mesh actor that may have a physics body, a second model, a shadow caster in the
 * lightmapper and buoyancy in water. create builds these parts and places them. Each update then
 * copies the body's matrix to the models, the position and the caster, samples the sun shadow
 * there and passes the factor to the model's rendering. Water handling comes after the position is
 * refreshed, because it compares that height with the water level. destroy releases the parts and
 * resets their handles, so the destructor finds nothing left to free.
 */
#include "Game/Actors/Base/cActorCubicMesh.h"

#include "Core/math/bbox.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <cstdio>

namespace
{
constexpr float kCasterOpacity = 1.0f;
constexpr float kSplashVolume = 1.0f;
constexpr const char* kSunShadowUniform = "sunShadowFactor";
const Tovk::vec3 kSplashColour(0.41960785f, 0.65098041f, 1.0f); ///< Water blue.

std::string formatBox(const Tovk::vec3& v)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%.2f %.2f, %.2f", v.x, v.y, v.z);
    return text;
}
} // namespace

void cActorCubicMesh::registerClass()
{
    Tovk::cAttributes flagged;
    flagged.flags = Tovk::cAttributes::kActorBase;
    Tovk::cAttributes info;
    info.groupName = "Info";
    Reflect::begin();
    Reflect::property("Floats", &cActorCubicMesh::getFloats, &cActorCubicMesh::setFloats);
    Reflect::property("DynamicBatching", &cActorCubicMesh::getDynamicBatching,
                      &cActorCubicMesh::setDynamicBatching);
    Reflect::property("ShadowCasterTemplate", &cActorCubicMesh::getShadowCasterTemplate,
                      &cActorCubicMesh::setShadowCasterTemplate, false, flagged);
    Reflect::property("RenderModel2Filename", &cActorCubicMesh::getRenderModel2Filename,
                      &cActorCubicMesh::setRenderModel2Filename, false, flagged);
    // The two box properties have no setter: their text is worked out from the model on each read.
    Reflect::property("BBC", &cActorCubicMesh::getBBC, nullptr, true, info);
    Reflect::property("BBS", &cActorCubicMesh::getBBS, nullptr, true, info);
}

cActorCubicMesh::~cActorCubicMesh()
{
    delete mSecondModelNode;
    // The lightmapper may already be gone when an actor dies, so it is tested before the caster is
    // handed back. A negative id means there is no caster.
    if (mShadowCasterId >= 0 && cLightmapper::mSingleton)
        cLightmapper::mSingleton->destroyShadowCaster(mShadowCasterId);
}

bool cActorCubicMesh::hasModelNode() const
{
    // A node object can exist with a handle of 0, which counts as having no model.
    return mNode && mNode->getHandle() != 0;
}

cGameWorldHmap* cActorCubicMesh::heightmapWorld() const
{
    // The comparison is on the world, not on the cast's result, so a null result is remembered too
    // and the cast is not repeated every frame.
    if (mCastWorld != mWorld)
    {
        mCastWorld = mWorld;
        mHeightmapWorld = dynamic_cast<cGameWorldHmap*>(mWorld);
    }
    return mHeightmapWorld;
}

void cActorCubicMesh::create(Tovk::cGameWorld* world)
{
    if (cLightmapper::mSingleton)
        mShadowCasterId = cLightmapper::mSingleton->createShadowCaster(mShadowCasterTemplate.c_str());
    // A world made where a freed one stood is another world: it is cast afresh.
    mCastWorld = nullptr;
    Tovk::cActor::create(world);
    if (!mRenderModel2Filename.empty())
        mSecondModelNode = new Tovk::cRenderNodeModel(world ? world->getRenderWorld() : nullptr,
                                                      mRenderModel2Filename.c_str(), 0);
    Tovk::cActorMesh::create(world);
    if (hasModelNode())
    {
        // update writes the sun shadow factor into this material when the node is not batched.
        mInstanceMaterial = Tovk::cRenderResMaterial("", 0);
        mNode->setMaterial(mInstanceMaterial);
        if (mDynamicBatching)
            mNode->setDynamicBatching(true);
    }
    // Comes last so that both nodes and the shadow caster get their first placement.
    setRenderNodeTransform();
}

void cActorCubicMesh::update(float dt)
{
    if (mBody)
    {
        float matrix[16];
        // The matrix combines the body's pose with the actor's scale; elements 12 to 14 are its
        // translation.
        Tovk::MeshActorBody::toNodeMatrix(mBody->getMatrix(), mScale, matrix);
        if (hasModelNode())
            Tovk::MeshActorBody::moveNode(*mNode, matrix);
        if (mSecondModelNode)
            Tovk::MeshActorBody::moveNode(*mSecondModelNode, matrix);
        mPosition = Tovk::vec3(matrix[12], matrix[13], matrix[14]);
        const Tovk::bbox box = mWorld ? mWorld->getWorldBox() : Tovk::bbox();
        // The second argument is the bottom of the world box: a centre at 10 with a half size of
        // 50 gives -40. A body judged to be below the world is put to sleep.
        if (Tovk::MeshActorBody::hasFallenOut(mPosition.y, box.centre.y - box.halfSize.y))
            mBody->sleep();
        moveShadowCaster(matrix);
        if (cGameWorldHmap* hmap = heightmapWorld())
            mSunShadowFactor = hmap->getSunShadowFactor(mPosition.x, mPosition.z, mSunShadowSample);
        handleWaterBuoyancy(dt);
    }
    else if (hasModelNode() && mShadowCasterId >= 0)
    {
        const float* absolute = nullptr;
        mNode->getTransformMatrices(nullptr, &absolute);
        if (absolute)
        {
            moveShadowCaster(absolute);
            if (cGameWorldHmap* hmap = heightmapWorld())
                mSunShadowFactor = hmap->getSunShadowFactor(absolute[12], absolute[14], mSunShadowSample);
        }
    }
    if (!hasModelNode())
        return;
    // A batched node takes the factor as an instance parameter, any other through the uniform of
    // its own material.
    if (mDynamicBatching)
        mNode->setInstanceParam(mSunShadowFactor, 0.0f, 0.0f, 0.0f);
    else
        mInstanceMaterial.setUniform(kSunShadowUniform, mSunShadowFactor, 0.0f, 0.0f, 0.0f, true);
}

void cActorCubicMesh::moveShadowCaster(const float* matrix)
{
    if (mShadowCasterId >= 0 && cLightmapper::mSingleton)
        cLightmapper::mSingleton->updateShadowCaster(mShadowCasterId, matrix, kCasterOpacity);
}

void cActorCubicMesh::handleWaterBuoyancy(float dt)
{
    cGameWorldHmap* hmap = heightmapWorld();
    // Bullet gives static bodies a mass of 0, so they are left alone, as is everything in editor
    // mode.
    if (!mFloats || !hmap || hmap->isEditorMode() || !mBody || mBody->getMass() <= 0.0f)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Heightmap worlds other than the gameplay world keep their water line at 0.
    const float waterLevel = game ? game->getWaterLevel() : 0.0f;
    if (mPosition.y >= waterLevel)
    {
        // Undoes the lift set below as soon as the actor is at or above the surface; otherwise a
        // body that left the water would keep rising or falling with the water's gravity.
        mBody->setGravity(btVector3(0.0f, kGravity, 0.0f));
        return;
    }
    const float mass = mBody->getMass();
    mBody->setGravity(btVector3(0.0f, kWaterLift, 0.0f));
    // The factor of mass makes the slowing from this force the same for light and heavy bodies.
    mBody->addForceAtPos(-dt * kWaterDrag * mass * mBody->getLinearVelocity(), btVector3(0.0f, 0.0f, 0.0f));
    mBody->addTorque(-dt * kWaterDrag * mass * mBody->getAngularVelocity());
    // A splash needs the ground to lie below the actor, so a mesh under the terrain makes none.
    // mSplashed keeps it from repeating on every frame under water.
    if (!mSplashed && game && hmap->getGroundHeight(mPosition.x, mPosition.z) < mPosition.y)
        splash();
}

void cActorCubicMesh::splash()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::WaterSplash, mPosition, kSplashVolume);
    // Set even when there is no sound manager, so a missing sound does not bring the splash back.
    mSplashed = true;
    // The particles start at the water's surface above the actor, not at its own height, which is
    // already below it.
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->meshParticleBulletDust(
            kSplashParticles, Tovk::vec3(mPosition.x, game->getWaterLevel(), mPosition.z), kSplashColour);
}

void cActorCubicMesh::setRenderNodeTransform()
{
    const Tovk::vec3& p = mPosition;
    const Tovk::quat& q = mOrientation;
    if (hasModelNode())
        mNode->setTransform(p.x, p.y, p.z, q.x, q.y, q.z, q.w, mScale, mScale, mScale);
    if (mSecondModelNode)
        mSecondModelNode->setTransform(p.x, p.y, p.z, q.x, q.y, q.z, q.w, mScale, mScale, mScale);
    // The matrix is read back after setTransform, so the caster gets the node's new absolute
    // transform.
    if (hasModelNode() && mShadowCasterId >= 0)
    {
        const float* absolute = nullptr;
        mNode->getTransformMatrices(nullptr, &absolute);
        if (absolute)
            moveShadowCaster(absolute);
    }
}

bool cActorCubicMesh::hasRenderNode(Tovk::cRenderNode* node)
{
    // Without the null test, a null argument would match an actor that has no second model.
    return node && (node == mNode || node == mSecondModelNode);
}

// Bullet hits have no effect at this level.
void cActorCubicMesh::handleBulletHit(Tovk::vec3, Tovk::vec3, float) {}

void cActorCubicMesh::destroy()
{
    Tovk::cActorMesh::destroy();
    delete mSecondModelNode;
    mSecondModelNode = nullptr;
    if (mShadowCasterId >= 0 && cLightmapper::mSingleton)
        cLightmapper::mSingleton->destroyShadowCaster(mShadowCasterId);
    // Marks the caster as released, so neither the destructor nor a second destroy hands the same
    // id back again.
    mShadowCasterId = -1;
    mInstanceMaterial = Tovk::cRenderResMaterial();
}

std::string cActorCubicMesh::getBBC() const
{
    if (!hasModelNode())
        return std::string();
    const Tovk::vec3 centre = getWorldBoundingBoxCenter();
    // The centre is given relative to the actor: a box centre of (12, 3, 5) with the actor at (10,
    // 3, 5) gives x 2 and 0 for y and z.
    return formatBox(Tovk::vec3(centre.x - mPosition.x, centre.y - mPosition.y, centre.z - mPosition.z));
}

std::string cActorCubicMesh::getBBS() const
{
    // No model means no box, and the text is then empty rather than a row of zeros.
    if (!hasModelNode())
        return std::string();
    return formatBox(getWorldBoundingBoxSize());
}
