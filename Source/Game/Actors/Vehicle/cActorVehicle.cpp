/*
 * Builds and tears down a drivable vehicle: a ray-cast physics model plus the render nodes,
 * sounds, particles and skid marks that go with it. setVehicleData records file names and ids,
 * create() turns them into objects, and the tuning methods scale durability, speed, torque and
 * traction by the player's level for that vehicle. Without a usable physics description mVehicle
 * stays null, and the methods here test for that or loop over zero wheels. Spring and spinner
 * lists hold sub-mesh ids of the body or of the chassis modification, so they have to be renewed
 * whenever that modification is replaced. destroy() frees what create() made and leaves null
 * pointers and empty lists behind.
 */
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Vehicle/cPart.h"
#include "Game/Actors/Vehicle/cWheelBone.h"
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/sMapData.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace
{
// The id under which create() registers the wheel mesh with mDebris.
constexpr int kWheelParticleType = 3;
constexpr int kSkidmarkSegments = 100;
constexpr float kSkidmarkSegmentLength = 2.0f;
constexpr float kBoxShrink = 0.9f; ///< The destroyable box is a little inside the model's.
constexpr float kRollingVolume = 0.25f;
constexpr float kWaterRollingVolume = 0.6f;
// Has to agree with cActorCarCollider::kMask, which accepts group 2 alone. In return the mask 255
// covers bits 0 to 7 and so includes that collider's group 32.
constexpr short kChassisGroup = 2;
constexpr short kChassisMask = 255;
constexpr float kCcdMotionThreshold = 1.0f;
constexpr float kCcdSweptRadius = 0.2f;
constexpr unsigned kLoop = 1;
constexpr int kShown = 1; ///< Render flag: drawn in the main view.
constexpr const char* kEngineSmokeEffect = "particles/enginesmoke.mote";
constexpr const char* kParticleMaterial = "particle.material";
constexpr const char* kNitroModel = "vehicles/Common/nitro.r3d";
constexpr const char* kRollingTarmac = "sounds/rolling_tarmac.wav";
constexpr const char* kRollingWater = "sounds/rolling_water.wav";
constexpr const char* kRollingLava = "sounds/rolling_lava.wav";

bool containsNoCase(const char* text, const char* part)
{
    if (!text || !part)
        return false;
    const size_t n = std::strlen(text);
    const size_t m = std::strlen(part);
    // Written as i + m <= n because n - m would wrap round for a part longer than the text. An
    // empty part is found in any text, even an empty one.
    for (size_t i = 0; i + m <= n; ++i)
    {
        size_t k = 0;
        while (k < m && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                            std::tolower(static_cast<unsigned char>(part[k])))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool equalsNoCase(const char* text, const char* other)
{
    // With equal lengths the part can only fit at offset 0, so containment amounts to equality.
    return text && other && std::strlen(text) == std::strlen(other) && containsNoCase(text, other);
}

/// The last node under root, depth first, whose name contains the text.
Tovk::cRenderNode* findLastNode(Tovk::cRenderNode* root, const char* text)
{
    Tovk::cRenderNode* found = nullptr;
    for (int i = 0;; ++i)
    {
        Tovk::cRenderNode* child = root->getChild(i);
        // The child list ends at a null or at a node with handle 0.
        if (!child || child->getHandle() == 0)
            break;
        if (std::strstr(child->getName(), text))
            found = child;
        // A match deeper down replaces the child's own, and later siblings replace earlier ones.
        // The root's own name is not tested.
        if (Tovk::cRenderNode* below = findLastNode(child, text))
            found = below;
    }
    return found;
}

// Linear between the ends: 100 to 200 at f = 0.25 gives 125. The value is not clamped here, so f
// has to be within 0 to 1 to stay in the range.
float tuned(float min, float max, float f)
{
    return min + f * (max - min);
}
} // namespace

void cActorVehicle::registerClass()
{
    Reflect::begin();
}

cActorVehicle::cActorVehicle()
{
    mSideCode = eSideCode::PlayerVehicle;
    mSide = 1;
    mTargetable = true;
    mNonWalkableArea = true;
}

// Covers a vehicle deleted without destroy(); after destroy() the pointers it shares with this
// list are null and the part and bone lists are empty.
cActorVehicle::~cActorVehicle()
{
    delete mShieldNode;
    deleteWheelNodes();
    delete mNitroFlameNode;
    delete mDebris;
    delete mMudguardLeft;
    delete mMudguardRight;
    delete mWeaponNode;
    delete mChassisModNode;
    delete mSkidmarks;
    for (cPart* part : mParts)
        delete part;
    for (cWheelBone* bone : mWheelBones)
        delete bone;
    mVehicle.reset();
}

Tovk::cRenderWorld* cActorVehicle::renderWorld() const
{
    return mWorld ? mWorld->getRenderWorld() : nullptr;
}

// Null when the game or user data is not there, which the two water tests below treat as neither
// lava nor ice.
const sMapData* cActorVehicle::currentMap() const
{
    if (!cGameData::mSingleton || !cUserData::mSingleton)
        return nullptr;
    return cGameData::mSingleton->getMapByID(cUserData::mSingleton->getCurrentMap());
}

bool cActorVehicle::hasLavaWater() const
{
    const sMapData* map = currentMap();
    return map && map->mLavaWater;
}

bool cActorVehicle::hasIceWater() const
{
    const sMapData* map = currentMap();
    return map && map->mIceWater;
}

int cActorVehicle::wheelLimit() const
{
    // A description may list more wheels than the per-wheel tables hold; the extra ones are simulated
    // but not drawn.
    if (!mVehicle)
        return 0;
    return std::min(static_cast<int>(mVehicle->mWheels.size()), kMaxWheels);
}

int cActorVehicle::getWheelCount() const
{
    // The full number of simulated wheels, which can exceed kMaxWheels. Loops that index the
    // per-wheel tables must use wheelLimit() instead.
    return mVehicle ? static_cast<int>(mVehicle->mWheels.size()) : 0;
}

float cActorVehicle::getWheelScale(int wheel) const
{
    return wheel >= 0 && wheel < kMaxWheels ? mWheelScale[wheel] : 1.0f;
}

Tovk::cRenderNodeModel* cActorVehicle::getWheelNode(int wheel) const
{
    return wheel >= 0 && wheel < kMaxWheels ? mWheelNodes[wheel] : nullptr;
}

cWheelParticleSystems* cActorVehicle::getWheelParticles(int wheel) const
{
    return wheel >= 0 && wheel < kMaxWheels ? mWheelParticles[wheel] : nullptr;
}

// Either model can be absent, so the result may be null; findMeshes accepts that and returns an
// empty list.
Tovk::cRenderNodeModel* cActorVehicle::meshOwner(bool onChassisMod) const
{
    if (onChassisMod)
        return mChassisModNode;
    return hasModelNode() ? mNode : nullptr;
}

std::vector<int> cActorVehicle::findMeshes(Tovk::cRenderNodeModel* model, const char* text, bool exact)
{
    std::vector<int> found;
    if (!model || model->getHandle() == 0)
        return found;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
    {
        const char* name = model->getMeshName(mesh);
        // The exact test ignores case, the partial one does not: "Brake_Light" is found by an
        // exact "brake_light", but "Spinner_y" is not found by a partial "spinner".
        if (exact ? equalsNoCase(name, text) : (name && std::strstr(name, text)))
            found.push_back(mesh);
    }
    return found;
}

void cActorVehicle::showMeshes(Tovk::cRenderNodeModel* model, const char* text, bool show)
{
    // A null model yields no meshes, so the loop body does not dereference it.
    for (int mesh : findMeshes(model, text, false))
        model->setMeshFlags(mesh, kShown, show, true);
}

// Only records what create() will load, so it belongs before create(). Models that already exist
// are not exchanged.
void cActorVehicle::setVehicleData(cVehicleData* data)
{
    if (!data)
        return;
    mVehicleData = data;
    mVehicleId = data->mId;
    setRenderModelFilename(data->getChassisMesh().c_str());
    mWheelMeshFile = data->getWheelMesh();
    setPhysicsFilename(data->getPhysics().c_str());
    setShadowCasterTemplate(data->mSoftShadow.c_str());
    mTurretLocalPos = Tovk::vec3(data->mTurretPos[0], data->mTurretPos[1], data->mTurretPos[2]);
}

void cActorVehicle::setDamping(float linear, float angular)
{
    if (mVehicle && mVehicle->getChassis())
        mVehicle->getChassis()->setDamping(linear, angular);
}

float cActorVehicle::tuningFraction() const
{
    if (!mVehicleData)
        return 0.0f;
    const int levels = mVehicleData->getLevelCount();
    const int level = cUserData::mSingleton ? cUserData::mSingleton->getVehicleLevel(mVehicleId) : 0;
    // With a single level the division below would be by zero. With five levels, level 2 gives 2 /
    // 4 = 0.5 and level 4 gives 1.
    if (levels <= 1)
        return 0.0f;
    // A vehicle driven before it is unlocked (level -1) is tuned as at level 0, not below its range.
    const float f = static_cast<float>(level) / static_cast<float>(levels - 1);
    return std::clamp(f, 0.0f, 1.0f);
}

// A null data keeps the current record. Without refill the maximum health moves but the current
// health stays as it is.
void cActorVehicle::applyTuning(cVehicleData* data, bool refill)
{
    if (data)
        mVehicleData = data;
    cVehicleData* record = mVehicleData;
    if (!record)
        return;
    const float f = tuningFraction();
    const cVehicleChassisTuning& chassis = record->mChassisTuning;
    // The cast drops the fraction: a range of 100 to 250 at f = 0.25 is 137.5 and becomes 137.
    const int dura = static_cast<int>(
        tuned(static_cast<float>(chassis.mDurabilityMin), static_cast<float>(chassis.mDurabilityMax), f));
    if (refill)
        mHealth = dura;
    mMaxHealth = dura;
    mTopSpeed = tuned(record->mEngineTuning.mTopSpeedMin, record->mEngineTuning.mTopSpeedMax, f);
    if (mVehicle)
        mVehicle->tuneSetTorqueMul(
            tuned(record->mEngineTuning.mTorqueMulMin, record->mEngineTuning.mTorqueMulMax, f));
    if (record->mIsTank || record->mId == kArmouredVehicleId)
        mDamageAbsorb = kFullAbsorb;
    // The modification is only removed here; applyChassisTuning builds the one for the level, so
    // it has to run after this method, not before.
    delete mChassisModNode;
    mChassisModNode = nullptr;
    // Spinners of the chassis modification went with it.
    mSpinners.erase(std::remove_if(mSpinners.begin(), mSpinners.end(),
                                   [](const sSpinner& spinner) { return spinner.mOnChassisMod; }),
                    mSpinners.end());
    mTraction = tuned(record->mTractionTuning.mTractionMin, record->mTractionTuning.mTractionMax, f);
    // Runs after the removal above, so the new list holds meshes of the body alone.
    findSpringMeshes(record);
    if (mVehicle)
    {
        mVehicle->mSlipStart = record->mSlipCurve[0];
        mVehicle->mSlipEnd = record->mSlipCurve[1];
        mVehicle->mSlipFloor = record->mSlipCurve[2];
        mVehicle->mFullGripSpeedFast = record->mSlipCurve[3];
    }
}

// Takes the top of each range whatever the player's level and refills the health. Traction and the
// chassis modification are left untouched.
void cActorVehicle::applyFullTuning()
{
    if (!mVehicleData)
        return;
    mHealth = mVehicleData->mChassisTuning.mDurabilityMax;
    mMaxHealth = mHealth;
    mDamageAbsorb = (mVehicleData->mIsTank || mVehicleData->mId == kArmouredVehicleId) ? kFullAbsorb : 0;
    if (mVehicle)
        mVehicle->tuneSetTorqueMul(mVehicleData->mEngineTuning.mTorqueMulMax);
    mTopSpeed = mVehicleData->mEngineTuning.mTopSpeedMax;
}

void cActorVehicle::applyChassisTuning()
{
    delete mChassisModNode;
    mChassisModNode = nullptr;
    if (mVehicleData && renderWorld())
    {
        const int level = cUserData::mSingleton ? cUserData::mSingleton->getVehicleLevel(mVehicleId) : 0;
        const std::vector<sChassisMod>& mods = mVehicleData->mChassisMods;
        // Goes from the back to the first modification the level reaches, so the list has to
        // ascend by minimum level. With minimums 0 and 3, level 2 gets the first; a locked vehicle
        // at level -1 gets none, as 0 is already above it.
        for (auto mod = mods.rbegin(); mod != mods.rend(); ++mod)
        {
            if (mod->mMinLevel > level)
                continue;
            mChassisModNode = new Tovk::cRenderNodeModel(renderWorld(), mod->mRenderName.c_str(), 0);
            mChassisModNode->setMaterial(mInstanceMaterial);
            break;
        }
    }
    // The lists are rebuilt once the new model is in place, because the old ids belonged to the
    // deleted one.
    findSpringMeshes(mVehicleData);
    findSpinners();
}

void cActorVehicle::setWheelHeightSmoothing(bool smoothing)
{
    if (mVehicle)
        mVehicle->setWheelHeightSmoothing(smoothing);
}

// Also moves the spawn position. Before the physics model exists only the fields change, and
// create() later starts the chassis from them.
void cActorVehicle::setMatrix(Tovk::vec3 position, Tovk::quat orientation)
{
    mSpawnPos = position;
    mPosition = position;
    mOrientation = orientation;
    if (!mVehicle)
        return;
    btTransform transform = Tovk::MeshActorBody::toTransform(position, orientation);
    mVehicle->setMatrix(transform);
}

void cActorVehicle::createSmokeParticles(const char*)
{
    for (int i = 0; i < wheelLimit(); ++i)
    {
        // Freed first so that a repeated call replaces the particles. The name passed in is not
        // used.
        delete mWheelParticles[i];
        mWheelParticles[i] = new cWheelParticleSystems;
        mWheelParticles[i]->create(this, i);
    }
}

void cActorVehicle::calculateWheelScaleFactor()
{
    for (int i = 0; i < wheelLimit(); ++i)
    {
        // mVehicle needs no test in this loop, since wheelLimit() is 0 without it.
        if (!mWheelNodes[i] || mWheelNodes[i]->getHandle() == 0)
            continue;
        float lo[3];
        float hi[3];
        mWheelNodes[i]->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        const float half = 0.5f * (hi[1] - lo[1]);
        // A wheel model without height keeps its own size.
        mWheelScale[i] = half > 0.0f ? mVehicle->getWheelRadius(i) / half : 1.0f;
    }
}

float cActorVehicle::getCarRadius()
{
    if (!hasModelNode())
        return 0.5f;
    const Tovk::vec3 size = getLocalBoundingBoxSize();
    // Half the diagonal of the box: a size of 2 x 1 x 4 gives 0.5 * sqrt(21), about 2.29.
    return 0.5f * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
}

void cActorVehicle::findSpringMeshes(cVehicleData* data)
{
    // The list is emptied even when the record has no sprung parts, so that no entry outlives the
    // chassis modification it pointed into.
    mSpringMeshes.clear();
    if (!data)
        return;
    for (const sSpringPartData& part : data->mSpringParts)
    {
        // The first pass searches the body, the second the chassis modification. One record can
        // give several entries if its name occurs more than once.
        for (int onMod = 0; onMod < 2; ++onMod)
        {
            for (int mesh : findMeshes(meshOwner(onMod != 0), part.mMeshName.c_str(), true))
            {
                sSpringPart spring;
                spring.mMesh = mesh;
                spring.mOnChassisMod = onMod != 0;
                spring.mSpringK = part.mSpringK;
                spring.mSpringKZ = part.mSpringKZ;
                spring.mSpringD = part.mSpringD;
                spring.mSpringDZ = part.mSpringDZ;
                spring.mAngleLimit = part.mAngleLimit;
                spring.mAngleLimitZ = part.mAngleLimitZ;
                spring.mFlipped = part.mFlipped;
                mSpringMeshes.push_back(spring);
            }
        }
    }
}

void cActorVehicle::findSpinners()
{
    mSpinners.clear();
    for (int onMod = 0; onMod < 2; ++onMod)
    {
        Tovk::cRenderNodeModel* model = meshOwner(onMod != 0);
        for (int mesh : findMeshes(model, "spinner", false))
        {
            sSpinner spinner;
            const char* name = model->getMeshName(mesh);
            // Only the two full names select y or z. Any other name that contains "spinner", such
            // as "spinner_y2", turns about axis 0.
            spinner.mAxis = std::strcmp(name, "spinner_y") == 0   ? 1
                            : std::strcmp(name, "spinner_z") == 0 ? 2
                                                                  : 0;
            spinner.mMesh = mesh;
            spinner.mOnChassisMod = onMod != 0;
            mSpinners.push_back(spinner);
        }
    }
}

void cActorVehicle::deleteWheelNodes()
{
    // Runs over the whole table rather than up to wheelLimit(), which would be 0 once the physics
    // model is gone. Unused slots are null.
    for (int i = 0; i < kMaxWheels; ++i)
    {
        delete mWheelNodes[i];
        mWheelNodes[i] = nullptr;
        delete mWheelParticles[i];
        mWheelParticles[i] = nullptr;
        delete mRayDebugNodes[i];
        mRayDebugNodes[i] = nullptr;
    }
}

// The order matters: physics comes first because the wheel nodes are counted and scaled from it,
// then the wheels, then the debris, bones and skid marks that depend on them.
void cActorVehicle::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    createNode();
    Tovk::PhysicsWorld* physics = world ? world->getPhysicsWorld() : nullptr;
    btVector3 chassisMin(0.0f, 0.0f, 0.0f);
    btVector3 chassisMax(0.0f, 0.0f, 0.0f);
    if (!mPhysicsFilename.empty() && physics)
    {
        mVehicle = std::make_unique<Tovk::BulletVehicle>(physics);
        btTransform transform = Tovk::MeshActorBody::toTransform(mPosition, mOrientation);
        mVehicle->create(mPhysicsFilename.c_str(), transform);
        if (Tovk::BulletRigidBody* chassis = mVehicle->getChassis())
        {
            chassis->setUserData(static_cast<Tovk::cActor*>(this));
            chassis->getBody()->getAabb(chassisMin, chassisMax);
            chassis->setCollisionFiltering(kChassisGroup, kChassisMask);
        }
        else
        {
            // A description that gave no chassis leaves the car without a ray-cast model.
            mVehicle.reset();
        }
    }
    if (hasModelNode())
    {
        // The body's node starts at identity, so the absolute matrices read for the wheel bones
        // further down are offsets within the model, not places in the world.
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        mNode->setTransformMatrix(identity);
        // One material instance is shared by the body, the wheels and later the chassis
        // modification, so it has to exist before the wheel nodes are given it.
        mInstanceMaterial = Tovk::cRenderResMaterial("", 0);
        mNode->setMaterial(mInstanceMaterial);
    }
    if (!mWheelMeshFile.empty() && mVehicle && !mVehicle->mWheels.empty() && renderWorld())
    {
        // Loaded once, and every wheel node is then made from the same resource.
        Tovk::cRenderResModel wheelModel(mWheelMeshFile.c_str(), 0);
        wheelModel.loadWithGeometry();
        const bool tank = mVehicleData && mVehicleData->mIsTank;
        for (int i = 0; i < wheelLimit(); ++i)
        {
            mWheelNodes[i] = new Tovk::cRenderNodeModel(renderWorld(), wheelModel);
            mWheelNodes[i]->setMaterial(mInstanceMaterial);
        }
        if (!tank)
            calculateWheelScaleFactor();
    }
    if (world)
    {
        mDebris = new cMeshParticleSystem(world);
        // Uses the first wheel's scale, so this has to follow calculateWheelScaleFactor for the
        // debris wheels to match the fitted ones.
        mDebris->addType(kWheelParticleType, mWheelMeshFile,
                         mVehicleData ? mVehicleData->getWheelPhysics() : "", mWheelScale[0]);
    }
    if (world)
    {
        Tovk::cRenderResMote(kEngineSmokeEffect, 0).loadFromFile();
        Tovk::cRenderResMaterial(kParticleMaterial, 0).loadDefault();
        auto* smoke = new cActorMeshExplosionParticleSystem;
        smoke->setExplosionType(eExplosionParticleType::Smoke);
        smoke->setEmitting(false);
        // The vehicle keeps hold of this actor and releases it in destroy(), so it must not remove
        // itself when it finishes.
        smoke->setRemoveOnFinish(false);
        smoke->setPosition(mPosition);
        world->addActor(smoke);
        mEngineSmoke = smoke;
    }
    mBalanceTorque = kDefaultBalanceTorque;
    mSmokeOffset = Tovk::vec3(0.0f, 0.0f, 0.0f);

    if (mVehicle && hasModelNode())
    {
        for (int i = 0; i < wheelLimit(); ++i)
        {
            Tovk::cRenderNode* boneNode = nullptr;
            btVector3 offset(0.0f, 0.0f, 0.0f);
            if (mVehicleData)
            {
                for (const std::unique_ptr<cWheelBoneDef>& def : mVehicleData->getWheelBoneDefs())
                {
                    if (def->mWheelId != i)
                        continue;
                    // Should several definitions name the same wheel, the last one whose node is
                    // found wins.
                    if (Tovk::cRenderNode* node = findLastNode(mNode, def->mName.c_str()))
                    {
                        boneNode = node;
                        const float* absolute = nullptr;
                        node->getTransformMatrices(nullptr, &absolute);
                        if (absolute)
                            offset = btVector3(absolute[12], absolute[13], absolute[14]);
                    }
                }
            }
            // Added for each drawn wheel even when no bone was found, with a null node and zero
            // offset, so that the index in mWheelBones equals the wheel's index.
            mWheelBones.push_back(new cWheelBone(boneNode, offset));
        }
    }

    mBraking = false;
    // A flame left from before is kept. A new one starts hidden.
    if (!mNitroFlameNode && renderWorld())
    {
        mNitroFlameNode = new Tovk::cRenderNodeModel(renderWorld(), kNitroModel, 0);
        if (mNitroFlameNode->getHandle() != 0)
            mNitroFlameNode->setFlags(kShown, false);
    }
    if (mVehicle)
    {
        mChassisSize = Tovk::vec3(chassisMax.x() - chassisMin.x(), chassisMax.y() - chassisMin.y(),
                                  chassisMax.z() - chassisMin.z());
        // The chassis needs no null test: a physics model without one was discarded above.
        mVehicle->getChassis()->setCCDParams(kCcdMotionThreshold, kCcdSweptRadius);
    }
    if (cLightmapper::mSingleton)
        mShadowCasterId = cLightmapper::mSingleton->createShadowCaster(mShadowCasterTemplate.c_str());
    findSpringMeshes(mVehicleData);
    if (hasModelNode())
    {
        float lo[3];
        float hi[3];
        mNode->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        // The centre is the model's own, and only the extent shrinks: a model 4 long gets a box
        // 3.6 long.
        mBoxCenter = Tovk::vec3(0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.5f * (lo[2] + hi[2]));
        mBoxSize = Tovk::vec3(kBoxShrink * (hi[0] - lo[0]), kBoxShrink * (hi[1] - lo[1]),
                              kBoxShrink * (hi[2] - lo[2]));
        for (int corner = 0; corner < 8; ++corner)
        {
            const Tovk::vec3 p(mBoxCenter.x + ((corner & 1) ? 0.5f : -0.5f) * mBoxSize.x,
                               mBoxCenter.y + ((corner & 2) ? 0.5f : -0.5f) * mBoxSize.y,
                               mBoxCenter.z + ((corner & 4) ? 0.5f : -0.5f) * mBoxSize.z);
            // Measured from the actor's origin, so an off-centre box counts in full. With centre
            // (0, 0.5, 0) and size 2 x 1 x 4 the farthest corner is (1, 1, 2), about 2.45 away.
            // The radius can only grow here.
            mRadius = std::max(mRadius, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
        }
    }
    createHpSlider();
    if (cGameWorldApocalypse* game = gameplayWorld(world))
        mWaterLevel = game->getWaterLevel();
    // Sized by the full wheel count, not by wheelLimit(), so simulated wheels without a node are
    // counted too.
    if (mVehicle && !mVehicle->mWheels.empty())
        mSkidmarks =
            new cSkidmarkRenderer(getWheelCount(), kSkidmarkSegments,
                                  mVehicleData ? mVehicleData->mWheelWidth : 0.0f, kSkidmarkSegmentLength);

    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
    {
        // Both rolling loops are started and paused at once, so they exist at their set volume
        // without being heard yet. Either may be null.
        mRollingSound = audio->playSound2D(kRollingTarmac, kLoop);
        if (mRollingSound)
        {
            mRollingSound->setVolume(kRollingVolume);
            mRollingSound->pause();
        }
        // The choice between lava and water is made once, from the map that is current at
        // creation.
        mWaterRollingSound = audio->playSound2D(hasLavaWater() ? kRollingLava : kRollingWater, kLoop);
        if (mWaterRollingSound)
        {
            mWaterRollingSound->setVolume(kWaterRollingVolume);
            mWaterRollingSound->pause();
        }
    }
    if (mVehicleData)
        mEngineSound.create(mVehicleData->mEngineSound.mFile.c_str());

    const std::vector<int> brakeLights = findMeshes(meshOwner(false), "brake_light", true);
    // The first match is used; -1 marks a body without a brake light.
    mBrakeLightMesh = brakeLights.empty() ? -1 : brakeLights.front();
    if (mVehicleData && mVehicleData->mIsTank)
        createTurretById(kTankWeapon);
    if (Tovk::cRenderNodeModel* model = meshOwner(false))
    {
        // Hidden on the body only, as the chassis modification is a separate model.
        showMeshes(model, "weapon_holder", false);
        showMeshes(model, "space_helmet", false);
    }
    if (mVehicleData && renderWorld())
    {
        if (!mVehicleData->mMudguardLeft.empty())
            mMudguardLeft = new Tovk::cRenderNodeModel(renderWorld(), mVehicleData->mMudguardLeft.c_str(), 0);
        if (!mVehicleData->mMudguardRight.empty())
            mMudguardRight =
                new Tovk::cRenderNodeModel(renderWorld(), mVehicleData->mMudguardRight.c_str(), 0);
    }
}

// Returns an existing vehicle to its starting state without rebuilding it: nodes, sounds and
// tuning remain. Health and fuel are not touched here.
void cActorVehicle::reset()
{
    if (mVehicle)
        mVehicle->reset();
    mNitroActive = false;
    mNitroTime = 0.0f;
    for (sSpringPart& spring : mSpringMeshes)
    {
        // Clears the remembered motion so that the springs do not carry it over the reset.
        spring.mLastYawRate = 0.0f;
        spring.mLastForwardSpeed = 0.0f;
    }
    if (mNitroLoopSound)
        mNitroLoopSound->stop();
    if (mVehicle)
    {
        for (size_t i = 0; i < mVehicle->mWheels.size(); ++i)
        {
            mVehicle->mWheels[i]->mEnabled = true;
            // Every simulated wheel is enabled again, but only the first kMaxWheels have a slot in
            // the node table, hence the bound before the lookup.
            if (i < static_cast<size_t>(kMaxWheels) && mWheelNodes[i])
                mWheelNodes[i]->setFlags(kShown, true);
        }
    }
    // Parts in other states are left as they are.
    for (cPart* part : mParts)
        if (part->getState() == cPart::Detached || part->getState() == cPart::Loose)
            part->repair();
    if (mDebris)
        mDebris->cleanUp();
}

void cActorVehicle::destroy()
{
    for (Tovk::shared_ptr<Tovk::cSoundSource>* sound :
         {&mRollingSound, &mWaterRollingSound, &mNitroLoopSound})
    {
        // Stopped explicitly, because letting go of a shared pointer does not end a loop that
        // someone else still holds.
        if (*sound)
            (*sound)->stop();
        *sound = nullptr;
    }
    mEngineSound.pause();
    // The smoke is an actor of the world that the vehicle made; it goes with the vehicle.
    if (cActorMeshExplosionParticleSystem* smoke = mEngineSmoke.get())
        if (mWorld)
            mWorld->releaseActor(smoke);
    mEngineSmoke = nullptr;
    deleteWheelNodes();
    delete mNitroFlameNode;
    mNitroFlameNode = nullptr;
    delete mDebris;
    mDebris = nullptr;
    delete mMudguardLeft;
    mMudguardLeft = nullptr;
    delete mMudguardRight;
    mMudguardRight = nullptr;
    delete mWeaponNode;
    mWeaponNode = nullptr;
    mVehicle.reset();
    for (cPart* part : mParts)
        delete part;
    // Emptied after the deletes, so the destructor does not free the same parts again; the wheel
    // bones below are handled the same way.
    mParts.clear();
    cActorDestroyable::destroy();
    delete mChassisModNode;
    mChassisModNode = nullptr;
    // Their entries refer to sub-meshes of models that are gone by now.
    mSpringMeshes.clear();
    mSpinners.clear();
    if (mRepairLabel)
        mRepairLabel->removeFromParent();
    mRepairLabel = nullptr;
    mHpSlider = nullptr;
    delete mSkidmarks;
    mSkidmarks = nullptr;
    for (cWheelBone* bone : mWheelBones)
        delete bone;
    mWheelBones.clear();
}

Tovk::BulletRigidBody* cActorVehicle::getBone()
{
    // Falls back to the plain body for a vehicle without a ray-cast model; that may be null as
    // well.
    return mVehicle ? mVehicle->getChassis() : mBody;
}

// Reads the place from the simulation itself, which can differ from mPosition; without a physics
// model the two are the same.
Tovk::vec3 cActorVehicle::getPhysicsPosition()
{
    if (!mVehicle)
        return mPosition;
    const btVector3 origin = mVehicle->getMatrix().getOrigin();
    return Tovk::vec3(origin.x(), origin.y(), origin.z());
}

float cActorVehicle::getFuelNormalized() const
{
    // A capacity of 0 reads as empty instead of dividing by zero. A fuel of 30 out of 120 gives
    // 0.25; the result is not clamped.
    return mMaxFuel > 0.0f ? mFuel / mMaxFuel : 0.0f;
}
