/*
 * Assembles a display vehicle out of separate render nodes and places them by arithmetic instead
 * of simulation. Vehicle data supplies the mesh names, the turret mount and a physics XML, of
 * which only the wheel layout is read; create() then builds the nodes from these, so the data has
 * to be set first. The body's node is the reference for everything else: the refresh methods read
 * its absolute matrix, strip the scale and derive the places of the wheels, mudguards and weapon
 * from it. They therefore have to run after the body has moved, which setRenderNodeTransform takes
 * care of.
 */
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"

#include <LinearMath/btTransform.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int kShown = 1;
constexpr int kStiffSuspensionVehicle = 8;
constexpr float kStiffSuspensionFactor = 0.85f;
constexpr const char* kLocalTimeUniform = "localTime";

/// The wheel's half turn for the side whose outside faces the other way.
const btMatrix3x3 kWheelTurn(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 3.14f));
/// The mudguard's turn from the wheel's frame into the model's.
const btMatrix3x3 kMudguardTurn(-0.9999987f, -0.0000013f, 0.0015925f, 0.0015925f, -0.0007963f, 0.9999985f,
                                0.0f, 0.9999997f, 0.0007963f);

// A null on either side is not a match. Both strings must end together, so "Brake_Light" equals
// "brake_light" but "brake" does not.
bool sameNoCase(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    while (*a && *b &&
           std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b)))
        ++a, ++b;
    return *a == '\0' && *b == '\0';
}

// The fallback covers a missing child as well as a missing attribute, because pugixml answers a
// lookup on an empty node with another empty handle. An attribute that is present but not numeric
// gives 0, not the fallback.
float attributeFloat(const pugi::xml_node& node, const char* child, const char* attribute, float fallback)
{
    const pugi::xml_node element = node.child(child);
    const pugi::xml_attribute value = element.attribute(attribute);
    return value ? static_cast<float>(std::strtod(value.value(), nullptr)) : fallback;
}

btTransform nodeTransform(Tovk::cRenderNode* node)
{
    const float* absolute = nullptr;
    node->getTransformMatrices(nullptr, &absolute);
    btTransform transform = btTransform::getIdentity();
    if (absolute)
        transform.setFromOpenGLMatrix(absolute);
    // The node's matrix carries the actor's scale; the callers scale on their own.
    btMatrix3x3& basis = transform.getBasis();
    // Each basis column is divided by its own length, which removes uneven scale too. A column of
    // zero length is left alone to avoid dividing by zero.
    for (int column = 0; column < 3; ++column)
    {
        const btVector3 axis = basis.getColumn(column);
        const float length = axis.length();
        if (length > 0.0f)
            for (int row = 0; row < 3; ++row)
                basis[row][column] /= length;
    }
    return transform;
}

/// The node matrix of a transform with its basis scaled.
void setScaled(Tovk::cRenderNode* node, const btTransform& transform, float scale)
{
    float matrix[16];
    transform.getOpenGLMatrix(matrix);
    // The matrix is stored by columns, so this touches elements 0-2, 4-6 and 8-10. The translation
    // in 12-14 stays as it is, and scaling does not shift the node.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix[column * 4 + row] *= scale;
    node->setTransformMatrix(matrix);
}

/// The weapon model of the mark in use at the level.
std::string weaponMesh(const cWeaponData& weapon, int level)
{
    // Without this check the lookup below would index an empty list.
    if (weapon.mMks.empty())
        return std::string();
    return weapon.mMks[weapon.getMkLevel(level)].mMeshName;
}
} // namespace

void cActorGarageVehicle::registerClass()
{
    Reflect::begin();
    Reflect::property("VehicleID", &cActorGarageVehicle::getVehicleID, &cActorGarageVehicle::setVehicleID);
    Reflect::property("SteerAngle", &cActorGarageVehicle::getSteerAngle, &cActorGarageVehicle::setSteerAngle);
    Reflect::property("WeaponId", &cActorGarageVehicle::getWeaponId, &cActorGarageVehicle::setWeaponId);
    Reflect::property("WeaponLevel", &cActorGarageVehicle::getWeaponLevel,
                      &cActorGarageVehicle::setWeaponLevel);
}

cActorGarageVehicle::cActorGarageVehicle() = default;

cActorGarageVehicle::cActorGarageVehicle(bool onlyBuiltInWeapon) : mOnlyBuiltInWeapon(onlyBuiltInWeapon) {}

cActorGarageVehicle::~cActorGarageVehicle()
{
    // After destroy() these pointers are null and the deletes do nothing; they matter for a
    // vehicle that is deleted without it.
    for (Tovk::cRenderNodeModel*& node : mWheelNodes)
        delete node;
    delete mChassisModNode;
    delete mWeaponNode;
    for (Tovk::cRenderNodeModel* node : mMudguardNodes)
        delete node;
}

// Stores names and layout only and builds no nodes, so a vehicle that already exists keeps its old
// models until create() runs again. A null record changes nothing.
void cActorGarageVehicle::setVehicleData(cVehicleData* data)
{
    if (!data)
        return;
    mVehicleData = data;
    setRenderModelFilename(!data->mMenuChassisMesh.empty() ? data->mMenuChassisMesh.c_str()
                                                           : data->getChassisMesh().c_str());
    mWheelMeshFile = data->getWheelMesh();
    setShadowCasterTemplate(data->mSoftShadow.c_str());
    mTurretLocalPos = Tovk::vec3(data->mTurretPos[0], data->mTurretPos[1], data->mTurretPos[2]);
    parseVehicleXml(data->getPhysics().c_str());
    if (data->mId == kStiffSuspensionVehicle)
        mSuspensionFactor = kStiffSuspensionFactor;
}

void cActorGarageVehicle::setVehicleID(int id)
{
    // This happens before the lookup, so even an unknown id ends the built-in-weapon restriction,
    // while the previous id and data stay.
    mOnlyBuiltInWeapon = false;
    cVehicleData* data = cGameData::mSingleton ? cGameData::mSingleton->getVehicleByID(id) : nullptr;
    if (!data)
        return;
    mVehicleID = id;
    setVehicleData(data);
}

void cActorGarageVehicle::parseVehicleXml(const char* file)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files || !file || !*file)
        return;
    Tovk::shared_ptr<Tovk::cFile> data = files->load(file);
    if (!data || data->getSize() == 0)
        return;
    pugi::xml_document document;
    if (!document.load_buffer(data->getData(), data->getSize()))
        return;
    // From here the old layout is replaced: a document that parses but has no WHEELS gives a count
    // of 0, since pugixml iterates an empty node zero times.
    const pugi::xml_node wheels = document.child("VEHICLE").child("WHEELS");
    int count = 0;
    for (pugi::xml_node wheel : wheels.children("WHEEL"))
    {
        if (count == kMaxWheels)
        {
            // More wheels than the display holds: the first ones are shown.
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetWarning, "", "%s: only %d wheels are shown",
                                       file, kMaxWheels);
            break;
        }
        const pugi::xml_node point = wheel.child("CONNECTIONPOINT");
        mWheelConnectionPoints[count] =
            Tovk::vec3(point.attribute("x").as_float(), point.attribute("y").as_float(),
                       point.attribute("z").as_float());
        // One rest length and one radius serve the whole vehicle. Each wheel that states a value
        // overwrites the last, and one that does not keeps it: radii of 0.4, 0.5 and none end as
        // 0.5.
        mSuspensionRestLength =
            attributeFloat(wheel, "SUSPENSION_RESTLENGTH", "value", mSuspensionRestLength);
        mWheelRadius = attributeFloat(wheel, "RADIUS", "value", mWheelRadius);
        ++count;
    }
    mWheelCount = count;
}

float cActorGarageVehicle::getCarBottom() const
{
    // The first wheel stands for all of them. With a connection height of 0.2, a rest length of
    // 0.5 and a radius of 0.4 the result is 0.2 - 0.4 - 0.4 = -0.6; a bottom below the origin is
    // negative.
    const float y = mWheelCount > 0 ? mWheelConnectionPoints[0].y : 0.0f;
    return y - 0.8f * mSuspensionRestLength - mWheelRadius;
}

void cActorGarageVehicle::create(Tovk::cGameWorld* world)
{
    cActorCubicMesh::create(world);
    Tovk::cRenderWorld* render = world ? world->getRenderWorld() : nullptr;
    if (render && !mWheelMeshFile.empty())
    {
        for (int i = 0; i < mWheelCount; ++i)
            mWheelNodes[i] = new Tovk::cRenderNodeModel(render, mWheelMeshFile.c_str(), 0);
        // All wheels share one mesh file, so measuring the first is enough. A radius of 0.5 with a
        // model 0.8 high gives 0.5 / 0.4 = 1.25.
        if (mWheelCount > 0 && mWheelNodes[0]->getHandle() != 0)
        {
            float lo[3];
            float hi[3];
            mWheelNodes[0]->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
            const float half = 0.5f * (hi[1] - lo[1]);
            // A wheel model without height keeps its own size.
            mWheelScale = half > 0.0f ? mWheelRadius / half : 1.0f;
        }
    }
    applyTuning(false);
    // Places the wheels for a vehicle that leaves at the check below; the call at the end repeats
    // it once the mudguards exist.
    refreshWheels();
    if (!mVehicleData || !hasModelNode())
        return;
    createTurret();
    refreshTurret();
    float lo[3];
    float hi[3];
    mNode->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
    // The three bits of corner choose low or high on x, y and z: corner 5 is high x, low y, high
    // z. Distances are taken from the model's origin, not the box centre, and the radius only
    // grows from kMinBoundingRadius.
    for (int corner = 0; corner < 8; ++corner)
    {
        const float x = (corner & 1) ? hi[0] : lo[0];
        const float y = (corner & 2) ? hi[1] : lo[1];
        const float z = (corner & 4) ? hi[2] : lo[2];
        mBoundingRadius = std::max(mBoundingRadius, std::sqrt(x * x + y * y + z * z));
    }
    // Hides parts that the display does not show. The first two names must match whole but in any
    // case; the other two may be part of a longer name and are case-sensitive.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (sameNoCase(name, "brake_light") || sameNoCase(name, "weapon_holder") ||
            (name && (std::strstr(name, "space_helmet") || std::strstr(name, "gunner_spring"))))
            mNode->setMeshFlags(mesh, kShown, false, true);
    }
    mBodyMaterial = Tovk::cRenderResMaterial("", 0);
    mNode->setMaterial(mBodyMaterial);
    const std::string* guards[2] = {&mVehicleData->mMudguardLeft, &mVehicleData->mMudguardRight};
    for (int i = 0; i < 2; ++i)
        if (!guards[i]->empty() && render)
            mMudguardNodes[i] = new Tovk::cRenderNodeModel(render, guards[i]->c_str(), 0);
    refreshWheels();
}

void cActorGarageVehicle::destroy()
{
    // The pointers are cleared as well as freed, because the refresh methods and the destructor
    // test or delete them afterwards.
    for (Tovk::cRenderNodeModel*& node : mWheelNodes)
    {
        delete node;
        node = nullptr;
    }
    delete mChassisModNode;
    mChassisModNode = nullptr;
    delete mWeaponNode;
    mWeaponNode = nullptr;
    for (Tovk::cRenderNodeModel*& node : mMudguardNodes)
    {
        delete node;
        node = nullptr;
    }
    mBodyMaterial = Tovk::cRenderResMaterial();
    cActorCubicMesh::destroy();
}

void cActorGarageVehicle::applyTuning(bool)
{
    if (!mVehicleData || !cUserData::mSingleton)
        return;
    const int level = cUserData::mSingleton->getVehicleLevel(mVehicleData->mId);
    // Skips the rebuild when the level matches the one recorded for the shown model.
    if (level == mShownTuningLevel)
        return;
    mShownTuningLevel = level;
    delete mChassisModNode;
    mChassisModNode = nullptr;
    Tovk::cRenderWorld* render = mWorld ? mWorld->getRenderWorld() : nullptr;
    const std::vector<sChassisMod>& mods = mVehicleData->mChassisMods;
    // Searching from the back takes the last modification whose minimum level is reached, which is
    // the highest one as long as the list ascends. With minimums 0, 3 and 6 and level 4, the 6 is
    // passed over and the 3 is used. Without a render world the loop does not run.
    for (auto mod = mods.rbegin(); mod != mods.rend() && render; ++mod)
    {
        if (mod->mMinLevel > level)
            continue;
        mShownTuningLevel = mod->mMinLevel;
        mChassisModNode = new Tovk::cRenderNodeModel(render, mod->mRenderName.c_str(), 0);
        if (hasModelNode())
            setScaled(mChassisModNode, nodeTransform(mNode), 1.0f);
        break;
    }
}

// Setting WeaponId or WeaponLevel only stores the number; this has to run again for the model to
// change. A tank ignores both and uses kTankWeapon at level 0.
void cActorGarageVehicle::createTurret()
{
    const bool tank = mVehicleData && mVehicleData->mIsTank;
    if (mOnlyBuiltInWeapon && !tank)
        return;
    // Removed before the lookup, so an unknown weapon id leaves the mount empty instead of showing
    // the previous weapon.
    delete mWeaponNode;
    mWeaponNode = nullptr;
    const cWeaponData* weapon = cGameData::mSingleton
                                    ? cGameData::mSingleton->getWeaponByID(tank ? kTankWeapon : mWeaponId)
                                    : nullptr;
    Tovk::cRenderWorld* render = mWorld ? mWorld->getRenderWorld() : nullptr;
    if (!weapon || !render)
        return;
    mWeaponNode = new Tovk::cRenderNodeModel(render, weaponMesh(*weapon, tank ? 0 : mWeaponLevel).c_str(), 0);
    if (mVehicleData)
        mTurretLocalPos =
            Tovk::vec3(mVehicleData->mTurretPos[0], mVehicleData->mTurretPos[1], mVehicleData->mTurretPos[2]);
    // A handle of 0 means there is no model whose sub-meshes could be listed; the node itself is
    // kept.
    if (mWeaponNode->getHandle() == 0)
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mWeaponNode->getHandle(), true))
    {
        const char* name = mWeaponNode->getMeshName(mesh);
        if (name && (std::strstr(name, "muzzle_flash") || std::strstr(name, "bulletpos")))
            mWeaponNode->setMeshFlags(mesh, kShown, false, true);
    }
}

void cActorGarageVehicle::refreshTurret()
{
    const bool tank = mVehicleData && mVehicleData->mIsTank;
    if (!mWeaponNode || !hasModelNode() || (mOnlyBuiltInWeapon && !tank))
        return;
    // The mount is an offset in the body's own frame, so multiplying it on the right makes the
    // weapon turn and tilt with the body. mTurretLift raises it along the body's y axis.
    btTransform mount = btTransform::getIdentity();
    mount.setOrigin(btVector3(mTurretLocalPos.x, mTurretLocalPos.y + mTurretLift, mTurretLocalPos.z));
    setScaled(mWeaponNode, nodeTransform(mNode) * mount, 1.0f);
}

void cActorGarageVehicle::refreshWheels()
{
    // Wheel nodes are created from index 0 upwards, so an empty first slot means there are none.
    if (!hasModelNode() || !mWheelNodes[0])
        return;
    const btTransform body = nodeTransform(mNode);
    for (int i = 0; i < mWheelCount; ++i)
    {
        if (!mWheelNodes[i])
            continue;
        const Tovk::vec3& point = mWheelConnectionPoints[i];
        // The wheel hangs below its connection point by part of the rest length. With y 0.1, rest
        // length 0.5 and factor 0.7 it sits at 0.1 - 0.35 = -0.25 in the body's frame, which body
        // then carries into the world.
        const btVector3 at =
            body * btVector3(point.x, point.y - mSuspensionRestLength * mSuspensionFactor, point.z);
        btMatrix3x3 rotation = body.getBasis();
        if (point.x < 0.0f)
            rotation = rotation * kWheelTurn;
        // Both this turn and kWheelTurn are about the y axis, so they add up and their order does
        // not matter. They stand to the right of the body's basis to act in its frame.
        if (i < 2)
            rotation = rotation * btMatrix3x3(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mSteerAngle));
        setScaled(mWheelNodes[i], btTransform(rotation, at), mScale * mWheelScale);
        // The mudguard shares the wheel's position but starts from the body's basis, so it does
        // not follow the steering.
        if (i < 2 && mMudguardNodes[i])
            setScaled(mMudguardNodes[i], btTransform(body.getBasis() * kMudguardTurn * kMudguardTurn, at),
                      1.0f);
    }
}

void cActorGarageVehicle::setRenderNodeTransform()
{
    // The base call has to come first: everything below reads the matrix it gives the body's node.
    cActorCubicMesh::setRenderNodeTransform();
    refreshWheels();
    if (mChassisModNode && hasModelNode())
        setScaled(mChassisModNode, nodeTransform(mNode), mChassisModScale);
    refreshTurret();
}

void cActorGarageVehicle::update(float dt)
{
    cActorCubicMesh::update(dt);
    if (mChassisModNode && hasModelNode())
        setScaled(mChassisModNode, nodeTransform(mNode), mChassisModScale);
    if (hasModelNode())
        mBodyMaterial.setUniform(kLocalTimeUniform, 0.0f, 1.0f, 0.0f, 0.0f, true);
}
