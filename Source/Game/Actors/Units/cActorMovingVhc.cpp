#include "Game/Actors/Units/cActorMovingVhc.h"

#include "Core/math/RandomFraction.h"
#include "Core/math/vec2.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Props/cActorMovingMesh.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cGameWorldHmap.h"

#include <LinearMath/btMatrix3x3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
constexpr float kCasterOpacity = 1.0f;
constexpr const char* kSunShadowUniform = "sunShadowFactor";
constexpr const char* kSmokeMaterial = "particle.material";
constexpr float kMinPushApart = 0.001f;

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

/// The forward axis of a heading: (0, 0, 1) turned about +y.
btVector3 headingForward(float heading)
{
    return btVector3(std::sin(heading), 0.0f, std::cos(heading));
}

/// Whether the current map's water can be walked on. The map records say what their water is made of;
/// units walk on the surface of frozen water and wade through any other.
bool mapWaterHoldsUnits()
{
    if (!cUserData::mSingleton || !cGameData::mSingleton)
        return false;
    const sMapData* map = cGameData::mSingleton->getMapByID(cUserData::mSingleton->getCurrentMap());
    return map && map->mIceWater;
}
} // namespace

void cActorMovingVhc::registerClass()
{
    Tovk::cAttributes movement;
    movement.groupName = "Movement";
    Reflect::begin();
    Reflect::property("MaxVelocity", &cActorMovingVhc::getMaxVelocity, &cActorMovingVhc::setMaxVelocity,
                      false, movement);
    Reflect::property("Acceleration", &cActorMovingVhc::getAcceleration, &cActorMovingVhc::setAcceleration,
                      false, movement);
    Reflect::property("TurnSpeed", &cActorMovingVhc::getTurnSpeed, &cActorMovingVhc::setTurnSpeed, false,
                      movement);
}

cActorMovingVhc::cActorMovingVhc()
{
    mHealth = 100;
    mNonWalkableArea = true;
    mRiseSpeed = kMinRiseSpeed + Tovk::randomFraction() * kRiseSpeedRange;
}

cActorMovingVhc::~cActorMovingVhc() = default;

void cActorMovingVhc::setPosition(const Tovk::vec3& position)
{
    cActorDestroyable::setPosition(position);
    mPhysicsTransform.setOrigin(toBt(position));
    // The mesh actor places the node by the actor's orientation, which a unit does not follow: it
    // turns by its heading. A unit pushed by one that came later in the frame would be drawn for that
    // frame facing the way it was spawned and without its sinking; so it is placed again as its own
    // update places it. The editor keeps orientation and heading together and places by the former.
    if (hasModelNode() && !(mWorld && mWorld->isEditorMode()))
    {
        float matrix[16];
        headingMatrix(matrix);
        placeNode(matrix);
    }
}

void cActorMovingVhc::setOrientation(const Tovk::quat& orientation)
{
    cActorDestroyable::setOrientation(orientation);
    const btMatrix3x3 basis(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w));
    btScalar yaw = 0.0f;
    btScalar pitch = 0.0f;
    btScalar roll = 0.0f;
    basis.getEulerZYX(yaw, pitch, roll, 2);
    mHeading = pitch;
}

void cActorMovingVhc::getVelocityVector(Tovk::vec3& forward)
{
    const btVector3 axis = mPhysicsTransform.getBasis().getColumn(2);
    forward = Tovk::vec3(axis.x(), axis.y(), axis.z());
}

const cActorMovingVhc::sWorldCasts& cActorMovingVhc::worldCasts() const
{
    if (mWorldCasts.world != mWorld)
    {
        mWorldCasts.world = mWorld;
        mWorldCasts.gameplay = gameplayWorld(mWorld);
        mWorldCasts.heightmap = dynamic_cast<cGameWorldHmap*>(mWorld);
        mWorldCasts.freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    }
    return mWorldCasts;
}

void cActorMovingVhc::create(Tovk::cGameWorld* world)
{
    // A world made where a freed one stood is another world: its casts are made afresh.
    mWorldCasts = sWorldCasts{};
    mSunShadowMaterial = 0;
    cActorDestroyable::create(world);
    mPhysicsWorld = world ? world->getPhysicsWorld() : nullptr;
    cGameWorldHmap* hmap = heightmap();
    if (mSnapToGroundOnCreate)
    {
        const float ground = hmap ? hmap->getGroundHeight(mPosition.x, mPosition.z) : 0.0f;
        const Tovk::vec3 size = getLocalBoundingBoxSize();
        const Tovk::vec3 centre = getLocalBoundingBoxCenter();
        setPosition(Tovk::vec3(mPosition.x, ground + (size.y - centre.y) * 0.5f, mPosition.z));
        mSnapToGroundOnCreate = false;
    }
    if (world && !world->isEditorMode() && mMeasureGroundOffset)
    {
        const Tovk::vec3 centre = getWorldBoundingBoxCenter();
        const Tovk::vec3 size = getWorldBoundingBoxSize();
        const float bottom = centre.y - 0.5f * size.y;
        mGroundOffset = mPosition.y - (hmap ? hmap->getGroundHeight(mPosition.x, bottom, mPosition.z) : 0.0f);
        mMeasureGroundOffset = false;
    }
    if (mBody)
    {
        mBody->setKinematic();
        setCollisionFiltering();
    }
    // With virtualization on, far units become virtual records instead, so the live ones always animate.
    if (cGameWorldApocalypse* game = gameplayWorld(world))
        mAnimateOnlyInView = !game->isVirtualizationOn();
}

void cActorMovingVhc::update(float dt)
{
    if (!mActorRefsChecked)
        checkActorRefs();
    if (mWorld && mWorld->isEditorMode())
    {
        // The mesh's own update sets the factor in its own way.
        mSunShadowMaterial = 0;
        cActorDestroyable::update(dt);
        return;
    }
    cGameWorldApocalypse* game = gameplay();
    const bool animate = !mAnimateOnlyInView || (game && game->isInsideView(mPosition, getVirtualRadius()));
    if (mSinkOffset < 0.0f)
    {
        mSinkOffset += mRiseSpeed * dt;
        if (mSinkOffset > 0.0f)
            mSinkOffset = 0.0f;
    }
    drive(dt);
    handleCollision(dt);
    handleImpulseCollision(dt);
    updateRenderNode();
    // Posed after the node has its new place: the pose then brings the joints' world transforms up to
    // date once, where posing first left them to be computed again at the draw.
    if (animate)
        mAnimQueue.update(dt);
    if (mBody)
    {
        mBody->disableDeactivation();
        mBody->setMatrix(mPhysicsTransform);
        mBody->setMatrixNow(mPhysicsTransform);
    }
    if (mMeshParticles)
        mMeshParticles->update(dt);
    if (mHealth == 0)
    {
        if (mSilentDeath)
            imDestroyedVirtual();
        else
            imDestroyed();
        mHealth = kDeathHandled;
    }
    checkVirtuality();
    updatePhysicsLOD(dt);
}

void cActorMovingVhc::drive(float dt)
{
    mPreviousSpeed = mSpeed;
    const float topSpeed = mMaxVelocity * mMaxSpeedFactor;
    if (mForwardRequest)
    {
        mSpeed = std::min(mSpeed + mAcceleration * mAccelerationFactor * dt, topSpeed);
    }
    else if (mBackwardRequest)
    {
        // Braking is not clamped at 0 within the step that crosses it.
        if (mSpeed > 0.0f)
            mSpeed -= mBrakeDeceleration * dt;
        else
            mSpeed = std::max(mSpeed - mReverseAcceleration * dt, -topSpeed);
    }
    else if (mSpeed > 0.0f)
    {
        mSpeed = std::max(mSpeed - mCoastDeceleration * dt, 0.0f);
    }
    else if (mSpeed < 0.0f)
    {
        mSpeed = std::min(mSpeed + mCoastDeceleration * dt, 0.0f);
    }

    if (mTurnLeftRequest)
        mHeading += mTurnSpeed * dt;
    else if (mTurnRightRequest)
        mHeading -= mTurnSpeed * dt;
    if (mHeading > kHeadingWrap)
        mHeading -= kTwoPi;

    btVector3 origin = mPhysicsTransform.getOrigin();
    mPreviousPosition = Tovk::vec3(origin.x(), origin.y(), origin.z());

    cGameWorldHmap* hmap = heightmap();
    const btVector3 forward = headingForward(mHeading);
    mSlopeFactor = 1.0f;
    if (hmap)
    {
        const float here = hmap->getGroundHeight(origin.x(), origin.z());
        const float ahead = hmap->getGroundHeight(origin.x() + forward.x(), origin.z() + forward.z());
        if (ahead > here)
            mSlopeFactor = std::max(1.0f + (ahead - here) * kSlopeFactorPerRise, kMinSlopeFactor);
    }
    // The forward axis is horizontal and of unit length by construction, so it needs no normalising.
    const btVector3 velocity = forward * (mSpeed * mSpeedFactor * mSlopeFactor);
    mVelocity = Tovk::vec3(velocity.x(), 0.0f, velocity.z());

    float x = origin.x() + mVelocity.x * dt;
    float y = origin.y() + mVelocity.y * dt;
    float z = origin.z() + mVelocity.z * dt;
    if (mFollowGround)
    {
        float target = (hmap ? hmap->getGroundHeight(x, y - mGroundOffset, z) : 0.0f) + mGroundOffset;
        cGameWorldApocalypse* game = gameplay();
        if (game && mapWaterHoldsUnits() && game->getWaterLevel() > target - mGroundOffset)
            target = game->getWaterLevel() + mGroundOffset;
        if (y > target)
        {
            mVerticalSpeed -= kGravity * dt;
            y += mVerticalSpeed * dt;
            if (y < target)
            {
                if (mVerticalSpeed < kFallDamageSpeed)
                    fallDamage();
                y = target;
                mVerticalSpeed = 0.0f;
            }
        }
        else
        {
            y = target;
            mVerticalSpeed = 0.0f;
        }
    }
    mPhysicsTransform.setOrigin(btVector3(x, y, z));
}

void cActorMovingVhc::handleImpulseCollision(float dt)
{
    if (mPushTimer < kPushInterval)
    {
        mPushTimer += dt;
        return;
    }
    if (mBody)
        return;
    mPushTimer = 0.0f;
    if (!mWorld)
        return;
    cGameWorldApocalypse* game = gameplay();
    const Tovk::cActor* playerVehicle = game ? game->getPlayerVehicle(0) : nullptr;
    // The world gathers the bodies with mass once a frame for every unit that pushes in it; each is
    // checked again here, as a body may have gone or lost its mass since.
    for (Tovk::cActorMesh* mesh : mWorld->getActorsWithMass())
    {
        if (mesh == this || !mesh->getBone() || mesh->getBone()->getMass() <= 0.0f)
            continue;
        if (static_cast<const Tovk::cActor*>(mesh) == playerVehicle)
            continue;
        cActorDestroyable* destroyable = Tovk::dyn_cast<cActorDestroyable>(mesh);
        if (destroyable && (destroyable->getNonWalkableArea() || destroyable->isCarried()))
            continue;
        const float radius =
            destroyable ? destroyable->getRadius() : 0.5f * mesh->getWorldBoundingBoxSize().length();
        const Tovk::vec3 other = mesh->getPosition();
        Tovk::vec3 d(other.x - mPosition.x, 0.0f, other.z - mPosition.z);
        const float distanceSquared = d.x * d.x + d.z * d.z;
        if (distanceSquared >= kPushReachSquared + radius * radius)
            continue;
        // A prop standing exactly on the unit has no direction to be pushed in; it is left where it is.
        if (distanceSquared <= 0.0f)
            continue;
        const float length = std::sqrt(distanceSquared);
        d = Tovk::vec3(d.x / length, 0.0f, d.z / length);
        Tovk::BulletRigidBody* body = mesh->getBone();
        const float mass = body->getMass();
        body->applyImpulseAtPos(btVector3(d.x, 0.0f, d.z) * (mass * kPushStrength),
                                btVector3(0.0f, 0.0f, 0.0f));
        body->wake();
    }
}

void cActorMovingVhc::updateRenderNode()
{
    const btVector3 origin = mPhysicsTransform.getOrigin();
    mPosition = Tovk::vec3(origin.x(), origin.y(), origin.z());
    if (!hasModelNode())
        return;
    float matrix[16];
    headingMatrix(matrix);
    if (cGameWorldApocalypse* game = gameplay())
        mSunShadowFactor = game->getSunShadowFactor(matrix[12], matrix[14], mSunShadowSample);
    if (mDynamicBatching)
        mNode->setInstanceParam(mSunShadowFactor, 0.0f, 0.0f, 0.0f);
    else
        setSunShadowUniform();
    placeNode(matrix);
}

void cActorMovingVhc::headingMatrix(float* matrix)
{
    mPhysicsTransform.setBasis(btMatrix3x3(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mHeading)));
    btTransform(mPhysicsTransform.getBasis(), mPhysicsTransform.getOrigin()).getOpenGLMatrix(matrix);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix[column * 4 + row] *= mScale;
    if (mShadowCasterId >= 0 && cLightmapper::mSingleton)
        cLightmapper::mSingleton->updateShadowCaster(mShadowCasterId, matrix, kCasterOpacity);
}

void cActorMovingVhc::placeNode(float (&matrix)[16])
{
    matrix[13] += mSinkOffset;
    // A walker that stands, as the crowd round a wrecked car does, has the place it had: the node is
    // left as it is, where placing it again would mark its meshes and joints for the draw to bring up
    // to date once more.
    Tovk::MeshActorBody::moveNode(*mNode, matrix);
}

void cActorMovingVhc::setSunShadowUniform()
{
    // The renderer finds the material and its uniform by name on each call, for every unit in every
    // frame; in the sun, or standing still, the factor seldom changes. Compared bit for bit, so that
    // the material holds exactly the factor of the last frame.
    const int material = mInstanceMaterial.getHandle();
    if (material != 0 && material == mSunShadowMaterial &&
        std::bit_cast<std::uint32_t>(mSunShadowFactor) == std::bit_cast<std::uint32_t>(mSunShadowSet))
        return;
    if (mInstanceMaterial.setUniform(kSunShadowUniform, mSunShadowFactor, 0.0f, 0.0f, 0.0f, true))
    {
        mSunShadowMaterial = material;
        mSunShadowSet = mSunShadowFactor;
    }
}

bool cActorMovingVhc::collideToCircle(Tovk::vec3& pos, float radius, cActorDestroyable* other,
                                      float otherRadius)
{
    if (!other)
        return false;
    const Tovk::vec3 p = other->getPosition();
    if (std::fabs(p.y - pos.y) > kCircleHeightReach)
        return false;
    Tovk::vec3 d(p.x - pos.x, 0.0f, p.z - pos.z);
    const float n = std::sqrt(d.x * d.x + d.z * d.z);
    if (n <= kMinPushApart || n >= radius + otherRadius)
        return false;
    d = Tovk::vec3(d.x / n, 0.0f, d.z / n);
    const float push = (radius + otherRadius - n) * 0.5f;
    pos = Tovk::vec3(pos.x - d.x * push, pos.y, pos.z - d.z * push);
    other->setPosition(Tovk::vec3(p.x + d.x * push, p.y, p.z + d.z * push));
    btVector3 forward = mPhysicsTransform.getBasis().getColumn(2);
    forward.setY(0.0f);
    if (forward.length2() > 0.0f)
    {
        forward.normalize();
        if (d.x * forward.x() + d.z * forward.z() > kBlockedAheadDot)
            mBlockedAhead = true;
    }
    return true;
}

bool cActorMovingVhc::collideToAABB(float, Tovk::vec3& pos, float radius, const Tovk::vec3& rectMin,
                                    const Tovk::vec3& rectMax)
{
    Tovk::vec2 point(pos.x, pos.z);
    const sRect rect{rectMin.x, rectMax.x, rectMin.z, rectMax.z};
    if (!resolveCollision(point, radius, rect))
        return false;
    pos.x = point.x;
    pos.z = point.y;
    return true;
}

bool cActorMovingVhc::collideToObb(float, Tovk::vec3& pos, float radius, cActorDestroyable* other)
{
    Tovk::BulletRigidBody* body = other ? other->getBone() : nullptr;
    if (!body)
        return false;
    const btTransform frame = body->getMatrix();
    const Tovk::vec3 centre = other->getBoxCenter();
    const Tovk::vec3 half = other->getBoxSize() * 0.5f;
    const btVector3 local = frame.invXform(toBt(pos)) - toBt(centre);
    Tovk::vec3 point(local.x(), local.y(), local.z());
    const sBox box{-half.x, -half.y, -half.z, half.x, half.y, half.z};
    if (!resolveCollision(point, radius, box))
        return false;
    const btVector3 world = frame * (btVector3(point.x, point.y, point.z) + toBt(centre));
    pos.x = world.x();
    pos.z = world.z();
    return true;
}

void cActorMovingVhc::createSmokeParticles(const char* effectFile)
{
    Tovk::cRenderWorld* renderWorld = mWorld ? mWorld->getRenderWorld() : nullptr;
    Tovk::cRenderResMote effect(effectFile ? effectFile : "", 0);
    Tovk::cRenderResMaterial material(kSmokeMaterial, 0);
    for (std::unique_ptr<Tovk::cRenderNodeMote>& node : mSmokeNodes)
    {
        node = std::make_unique<Tovk::cRenderNodeMote>(renderWorld, effect, "", material);
        node->setEmitting(false);
    }
}

void cActorMovingVhc::updateSmokeParticles(float dt)
{
    const btVector3 origin = mPhysicsTransform.getOrigin();
    const btVector3 forward = mPhysicsTransform.getBasis().getColumn(2);
    const btVector3 side = mPhysicsTransform.getBasis().getColumn(0);
    const float sign[2] = {-1.0f, 1.0f}; // left, then right
    for (int i = 0; i < 2; ++i)
    {
        if (!mSmokeNodes[i])
            continue;
        const btVector3 at = origin + forward * mSmokeForwardOffset + side * (sign[i] * mSmokeSideOffset);
        mSmokeNodes[i]->setTransform(at.x(), at.y(), at.z(), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        mSmokeNodes[i]->setEmitting(mSpeed > kSmokeSpeed);
        mSmokeNodes[i]->update(dt);
    }
}

void cActorMovingVhc::destroy()
{
    cActorDestroyable::destroy();
    mSunShadowMaterial = 0;
    for (std::unique_ptr<Tovk::cRenderNodeMote>& node : mSmokeNodes)
        node.reset();
}
