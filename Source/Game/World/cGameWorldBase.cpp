/*
 * Shows a vehicle and a weapon in a garage level, seen by a camera that orbits a target point. The
 * constructor loads the level, takes the start point from it and aims the camera there; changeCar
 * later stands the vehicle on that same point. Touch input, coasting and blending only change the
 * stored camera values, and placeCamera turns them into a view near the end of each update. The
 * sun node can come from the level or from a reloaded environment, and mSunLight points at the one
 * in use. The viewport and the file watcher both call back into this object, so the destructor
 * detaches them.
 */
#include "Game/World/cGameWorldBase.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/files/cFileWatcher.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/math/matrix4.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActorParticle.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr const char* kLogCategory = "World";
constexpr const char* kPipeline = "forward.pipeline";
constexpr const char* kStartTemplate = "playerStartPos";
constexpr const char* kGroundMaterial = "models/Garage/Garage_Big.r3d#Ground_Receive_Shadow";
constexpr const char* kMetalMaterial = "models/Garage/Garage_Big.r3d#Metal_Receive_Shadow";
constexpr const char* kReceiveShadowFlag = "_F19_ReceiveShadow";
constexpr const char* kTerrainLightmapFlag = "_F28_TerrainLightmap";
constexpr const char* kGlobalMaterial = "renderWorldGlobal.material";
constexpr const char* kTimeUniform = "uview_time";
constexpr const char* kEffectFile = "particles/demolution.mote";
constexpr const char* kEffectMaterial = "particle.material";
constexpr const char* kLevelOfDetailKey = "LevelOfDetail";
constexpr const char* kVehiclesFile = "vehicles/vehicles.json";
constexpr const char* kGarageEnvironmentFile = "levels/environments/garage.env";
constexpr const char* kGarageEnvironment = "garage.env";
constexpr const char* kGarageModelFile = "models/garage/garage.r3d";
constexpr float kDegreesPerRadian = 57.295784f;
constexpr float kShadowBias = 0.001f;
constexpr int kVisibleFlag = 1;
constexpr int kTouchIndexWord = 0;
constexpr int kTouchXWord = 1;
constexpr int kTouchYWord = 2;
// Word 0 is the touch index in a touch event and the key code in a key event, so the event's type
// has to be known before it is read.
constexpr int kKeyCodeWord = 0;

/// The rotation about the vertical of an orientation, in radians (the yaw of its Ry · Rx · Rz angles).
float yawOf(const Tovk::quat& q)
{
    // A quarter turn about the vertical has y and w of about 0.7071: the first argument becomes 1,
    // the second 0, and the result is half of pi.
    return std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
}

// Gives -1 without a configuration, so a configuration that appears later is noticed as a change
// of level.
int currentLevelOfDetail()
{
    return Tovk::cConfig::mSingleton ? Tovk::cConfig::mSingleton->getInt(kLevelOfDetailKey, -1) : -1;
}

Tovk::cFileWatcher* fileWatcher()
{
    return Tovk::cGameEngine::mSingleton ? Tovk::cGameEngine::mSingleton->getFileWatcher() : nullptr;
}

// Turns on shadow receiving for a named material and, on request, the terrain lightmap. A missing
// material is logged and skipped, and the world still starts.
void setMaterialFlags(const char* name, bool terrainLightmap, const char* missingMessage)
{
    Tovk::cRenderResMaterial material(name, 0);
    if (!material.isLoaded())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory, "%s", missingMessage);
        return;
    }
    material.setShaderFlag(kReceiveShadowFlag, true);
    if (terrainLightmap)
        material.setShaderFlag(kTerrainLightmapFlag, true);
}
} // namespace

// The order matters: the level has to be loaded before its start point can be found, and the start
// point must be known before the camera is aimed. Reading the level of detail here keeps the first
// update from rebuilding the environment without need. No vehicle is made yet; that is left to
// changeCar.
cGameWorldBase::cGameWorldBase(const char* levelFile, float shadowSplit, float lightmapRadius)
    : mShadowSplit(shadowSplit), mLightmapRadius(lightmapRadius), mLevelOfDetail(currentLevelOfDetail())
{
    mCamera = std::make_unique<Tovk::cRenderNodeCamera>(getRenderWorld(),
                                                        Tovk::cRenderResPipeline(kPipeline, 0), 0);
    mCamera->setProjection(kCameraStartFov, kCameraAspect, kCameraNear, kCameraFar, 0.0f, 0.0f);
    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
        mCamera->setViewport(0.0f, 0.0f, gui->getWindowSize().x, gui->getWindowSize().y);

    mLevel = new cLevel(this, false);
    mLevel->loadFromFile(levelFile);
    createLevel();
    findStartPoint();
    // Asked for after createLevel, which sets up the environment.
    mSunLight = mLevel->getSunRenderNode();
    setupGarageMaterials();

    mCameraTarget = mStartPosition + kTargetAboveStart;
    mCameraDistance = kVehicleCameraDistance;
    mCameraPitch = kStartPitch;
    // Subtracting the start yaw, turned into degrees, ties the first view to the way the vehicle
    // faces: a start yaw of 90 degrees gives the offset minus 90.
    mCameraYaw = kStartYawOffset - yawOf(mStartOrientation) * kDegreesPerRadian;
    // Equal to the current yaw, so coastYaw does not take the starting angle for movement in the
    // first frame.
    mLastCameraYaw = mCameraYaw;
    mCameraYawVelocity = 0.0f;
    mCameraOffsetX = 0.0f;
    mCameraOffsetY = kCameraOffsetY;

    // Without a GUI the world still runs, but has no viewport and receives no touches.
    if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton; gui && gui->getRootWidget())
    {
        // The viewport gets a plain pointer to the camera, which the world goes on owning.
        auto* viewport = new Tovk::cViewport3D(mCamera.get());
        viewport->setContentSize(gui->getWindowSize());
        viewport->setStateEnabled(Tovk::eWidgetFlags::Active, true);
        viewport->setEventHandler(this, &cGameWorldBase::eventHandler);
        gui->getRootWidget()->addChild(viewport, 0);
        mViewport = viewport;
    }

    changeWeapon(0);
    if (Tovk::cFileWatcher* watcher = fileWatcher())
        watcher->addChangedFileDelegate(
            Tovk::cFileWatcher::ChangedFileDelegate(this, &cGameWorldBase::reloadResource));
}

// Detaches the callbacks first and frees the render nodes afterwards.
cGameWorldBase::~cGameWorldBase()
{
    // The viewport has to leave the GUI before the camera is freed, since it was built on that
    // camera and sends its events to this object. It may already be gone, hence the test.
    if (Tovk::cViewport3D* viewport = mViewport.get())
        viewport->removeFromParent();
    mViewport = nullptr;
    // The delegate is built from the same object and method as in the constructor, which is how
    // the watcher can find the one to remove.
    if (Tovk::cFileWatcher* watcher = fileWatcher())
        watcher->removeChangedFileDelegate(
            Tovk::cFileWatcher::ChangedFileDelegate(this, &cGameWorldBase::reloadResource));
    mWeaponModel.reset();
    mGarageModel.reset();
    mReloadedSun.reset();
    mCamera.reset();
}

void cGameWorldBase::createLevel()
{
    for (cLevelComponent* component : mLevel->getComponents())
        component->create();
    // The garage draws its own set: of the level's nodes only the actors are made.
    for (const Tovk::shared_ptr<cNode>& node : mLevel->getNodes())
    {
        const cNodeTemplate* nodeTemplate = node ? node->getTemplate() : nullptr;
        if (nodeTemplate && node->getType() == eNodeType::Actor &&
            nodeTemplate->getType() == eNodeTemplateType::Actor)
            node->create();
    }
    mLevel->createEnvironment();
    initWalkableMap(mLevel);
}

// Takes the first node made from the start template. If the level has none, position and
// orientation keep the values they had.
void cGameWorldBase::findStartPoint()
{
    for (const Tovk::shared_ptr<cNode>& node : mLevel->getNodes())
    {
        const cNodeTemplate* nodeTemplate = node ? node->getTemplate() : nullptr;
        if (nodeTemplate && nodeTemplate->getFullName() == kStartTemplate)
        {
            mStartPosition = node->getPosition();
            mStartOrientation = node->getOrientation();
            return;
        }
    }
}

void cGameWorldBase::setupGarageMaterials()
{
    setMaterialFlags(kGroundMaterial, true,
                     "'Ground_Receive_Shadow' material is not found in 'models/Garage/Garage_Big.r3d'");
    setMaterialFlags(kMetalMaterial, false,
                     "'Metal_Receive_Shadow' material is not found in 'models/Garage/Garage_Big.r3d'");
}

// ---- the displayed vehicle and weapon ------------------------------------------------------------

void cGameWorldBase::changeCar(int vehicleId, bool flag)
{
    // The requested id is kept even when the data below falls back to vehicle 0, so a later reload
    // tries the requested vehicle again.
    mVehicleId = vehicleId;
    // The old vehicle is released and its pointer cleared before the new one is built, so the
    // member does not refer to a released actor in between.
    if (mVehicle)
        releaseActor(mVehicle);
    mVehicle = nullptr;
    cVehicleData* data = nullptr;
    if (cGameData* gameData = cGameData::mSingleton)
    {
        data = gameData->getVehicleByID(vehicleId);
        if (!data)
            data = gameData->getVehicleByID(0);
    }
    auto* vehicle = new cActorGarageVehicle(flag);
    vehicle->setOrientation(mStartOrientation);
    vehicle->setVehicleData(data);
    addActor(vehicle);
    // The bottom is the wheels' height below the body's origin: raising the body by it stands the
    // wheels on the start point.
    vehicle->setPosition(mStartPosition - Tovk::vec3(0.0f, vehicle->getCarBottom(), 0.0f));
    mVehicle = vehicle;
    mVehicleCentreZ = 0.0f;
    if (Tovk::cRenderNodeModel* node = vehicle->getNode())
    {
        float lo[3];
        float hi[3];
        node->getLocalAABB(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2]);
        // The negated middle of the model's box along z, which is the shift that would centre it:
        // from -2.5 to 1.5 the middle is -0.5 and the value 0.5. Without a model node it stays 0.
        mVehicleCentreZ = -0.5f * (lo[2] + hi[2]);
    }
}

void cGameWorldBase::applyCarTuning(bool animate)
{
    if (mVehicle)
        mVehicle->applyTuning(animate);
}

// Replaces the model on the weapon stand. The old one goes first, so the stand is left empty when
// the weapon is unknown or has no marks. An unknown weapon sets the id to -1; one without marks
// keeps its id.
void cGameWorldBase::changeWeapon(int weaponId)
{
    mWeaponModel.reset();
    const cWeaponData* data =
        cGameData::mSingleton ? cGameData::mSingleton->getWeaponByID(weaponId) : nullptr;
    if (!data)
    {
        mWeaponId = -1;
        return;
    }
    mWeaponId = weaponId;
    if (data->mMks.empty())
        return;
    // A negative level counts as 0, so the weapon is still shown with a mesh.
    const int level =
        cUserData::mSingleton ? std::max(cUserData::mSingleton->getWeaponLevel(weaponId), 0) : 0;
    // getMkLevel turns the weapon's level into an index, which must lie within mMks.
    const std::string& mesh = data->mMks[size_t(data->getMkLevel(level))].mMeshName;
    auto model = std::make_unique<Tovk::cRenderNodeModel>(getRenderWorld(), mesh.c_str(), 0);
    model->setTransform(kWeaponStand.x, kWeaponStand.y, kWeaponStand.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    for (int meshId : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
    {
        const char* name = model->getMeshName(meshId);
        // Hides the helper parts of the mesh, the muzzle flash and the bullet position, which
        // would otherwise show on a weapon at rest.
        if (name && (std::strstr(name, "muzzle_flash") || std::strstr(name, "bulletpos")))
            model->setMeshFlags(meshId, kVisibleFlag, false, false);
    }
    mWeaponModel = std::move(model);
}

// ---- the camera ---------------------------------------------------------------------------------

void cGameWorldBase::setCameraTarget(ePanelCameraTarget::Enum target)
{
    // Changes target and distance at once, without a blend. A blend still under way goes on
    // writing the distance and so overrides the one set here.
    if (target == ePanelCameraTarget::Vehicle)
    {
        mCameraDistance = kVehicleCameraDistance;
        mCameraTarget = mStartPosition + kTargetAboveStart;
    }
    else
    {
        mCameraDistance = kStandCameraDistance;
        mCameraTarget = kWeaponStand;
    }
}

// Starts a blend from wherever the camera is now, so a call in the middle of another blend does
// not make it jump. The values themselves first change in the next update.
void cGameWorldBase::setCameraParams(float distance, float offset)
{
    mBlendTime = 0.0f;
    mBlendDuration = kCameraBlendTime;
    mBlendFromDistance = mCameraDistance;
    mBlendToDistance = distance;
    mBlendFromOffset = mCameraOffsetY;
    mBlendToOffset = offset;
}

// The effect removes itself when it finishes, so no pointer to it is kept.
void cGameWorldBase::spawnEffect()
{
    auto* effect = new Tovk::cActorParticle();
    effect->setEffectFilename(kEffectFile);
    effect->setMaterialFilename(kEffectMaterial);
    effect->setPosition(mStartPosition + kEffectAboveStart);
    effect->setRemoveOnFinish(true);
    addActor(effect);
}

// Turns the first finger's drag into yaw and pitch; other fingers are ignored. It returns true for
// whatever event arrives, used or not.
bool cGameWorldBase::eventHandler(Tovk::cWidget*, Tovk::sGuiEvent& event)
{
    const bool firstTouch = event.isTouch() && event.getInt(kTouchIndexWord) == 0;
    switch (event.type)
    {
    case Tovk::eGuiEventType::TouchBegin:
        if (firstTouch)
        {
            // Touching the view stops a turn that is still coasting.
            mCameraYawVelocity = 0.0f;
            mDragging = true;
            mLastTouchX = event.getFloat(kTouchXWord);
            mLastTouchY = event.getFloat(kTouchYWord);
        }
        break;
    case Tovk::eGuiEventType::TouchEnd:
        // The yaw speed is left alone here, so the view coasts on with the speed of the drag.
        if (firstTouch)
            mDragging = false;
        break;
    case Tovk::eGuiEventType::TouchMove:
        if (firstTouch && mDragging)
        {
            const float x = event.getFloat(kTouchXWord);
            const float y = event.getFloat(kTouchYWord);
            // Only the step since the last touch position is added. Yaw may grow without limit,
            // while pitch is held between 0 and kMaxPitch.
            mCameraYaw += (x - mLastTouchX) * kDegreesPerDragUnit;
            mCameraPitch =
                std::clamp(mCameraPitch - (y - mLastTouchY) * kDegreesPerDragUnit, 0.0f, kMaxPitch);
            mLastTouchX = x;
            mLastTouchY = y;
        }
        break;
    case Tovk::eGuiEventType::KeyUp:
        if (event.getInt(kKeyCodeWord) == kReloadKey)
            changeCar(mVehicleId, false);
        break;
    default:
        break;
    }
    return true;
}

// ---- per frame ----------------------------------------------------------------------------------

void cGameWorldBase::update(float dt)
{
    // Comes first because it may replace the sun node, which is used further down. The yaw and the
    // blend must likewise be advanced before placeCamera reads them.
    followLevelOfDetail();
    cGameWorldHmap::update(dt);
    coastYaw(dt);
    mWobbleTime += kWobbleRate * dt;
    // Set in every frame, so a sun node that has just been exchanged gets its shadow settings too.
    if (mSunLight && mVehicle)
        mSunLight->setShadowParams(1, &mShadowSplit, kShadowBias, true, 0.0f);
    blendCamera(dt);
    placeCamera();
    updateLightmapper();
    updateSceneTime(dt);
}

void cGameWorldBase::followLevelOfDetail()
{
    const int levelOfDetail = currentLevelOfDetail();
    if (levelOfDetail == mLevelOfDetail)
        return;
    // Stored before the rebuild, so the environment is rebuilt once per change and not in each
    // frame.
    mLevelOfDetail = levelOfDetail;
    mLevel->destroyEnvironment();
    mLevel->createEnvironment();
    // The level supplies the sun again after the rebuild, so one made by a reload is dropped and
    // the pointer is fetched anew.
    mReloadedSun.reset();
    mSunLight = mLevel->getSunRenderNode();
}

// During a drag it measures how fast the yaw turns; after the release it goes on turning at that
// speed and slows to a stop.
void cGameWorldBase::coastYaw(float dt)
{
    if (mDragging)
    {
        // A frame of no time says nothing about the drag's speed: dividing by it would make the
        // speed, and the yaw it coasts with, not a number.
        if (dt > 0.0f)
        {
            // The measured speed is followed gradually to even out jerky input. With a share of
            // 0.5, a turn of 2 degrees in 0.02 s, which is 100 degrees per second, lifts the speed
            // from 0 to 50. The cap of 1 keeps a long frame from overshooting the measured value.
            const float follow = std::min(kYawVelocityFollow * dt, 1.0f);
            mCameraYawVelocity += follow * ((mCameraYaw - mLastCameraYaw) / dt - mCameraYawVelocity);
            mCameraYawVelocity = std::clamp(mCameraYawVelocity, -kMaxYawVelocity, kMaxYawVelocity);
        }
    }
    else
    {
        mCameraYaw += mCameraYawVelocity * dt;
        const float slowdown = kYawDeceleration * dt;
        // Stopping at 0 from either side keeps the slowdown from turning the camera back: a speed
        // of 3 with a slowdown of 5 becomes 0, not -2.
        if (mCameraYawVelocity > 0.0f)
            mCameraYawVelocity = std::max(mCameraYawVelocity - slowdown, 0.0f);
        else
            mCameraYawVelocity = std::min(mCameraYawVelocity + slowdown, 0.0f);
    }
    // Also stored while coasting, so a new drag measures only its own movement.
    mLastCameraYaw = mCameraYaw;
}

void cGameWorldBase::blendCamera(float dt)
{
    // A duration of zero also ends here, so the division below is never by zero.
    if (!(mBlendTime < mBlendDuration))
        return;
    // Capped at the duration, so the last step lands on the end of the blend.
    mBlendTime = std::min(mBlendTime + dt, mBlendDuration);
    const float s = 2.0f * mBlendTime / mBlendDuration;
    // Speeds up over the first half and slows down over the second: a quarter of the time gives
    // 0.125 of the way, half gives 0.5 and three quarters 0.875.
    const float eased = s < 1.0f ? s * s / 2.0f : 1.0f - (2.0f - s) * (2.0f - s) / 2.0f;
    mCameraDistance = mBlendFromDistance + eased * (mBlendToDistance - mBlendFromDistance);
    mCameraOffsetY = mBlendFromOffset + eased * (mBlendToOffset - mBlendFromOffset);
}

// Builds the view from the stored values plus a slow sway of up to 1 degree in yaw and 0.5 in
// pitch. The sway is not written back, so it neither adds up nor counts as drag speed.
void cGameWorldBase::placeCamera()
{
    const float wobbleYaw = std::sin(3.0f * mWobbleTime);
    const float wobblePitch = std::sin(1.5f * mWobbleTime);
    Tovk::matrix4 view;
    Tovk::matrix4SetObjectViewTransform(view, mCameraTarget.x, mCameraTarget.y, mCameraTarget.z,
                                        mCameraDistance, mCameraYaw + wobbleYaw,
                                        mCameraPitch + 0.5f * wobblePitch);
    mCamera->setViewTransform(view);
    // The offsets belong to the projection, so it is set again each frame for a blend to show.
    // This also replaces the starting field of view from the constructor.
    mCamera->setProjection(kCameraFov, kCameraAspect, kCameraNear, kCameraFar, mCameraOffsetX,
                           mCameraOffsetY);
}

// Passes the corners of a square on the ground around the camera target, as x and z. With a target
// at 0, 0 and a radius of 10 it reaches from -10 to 10 on both axes.
void cGameWorldBase::updateLightmapper()
{
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    if (!lightmapper)
        return;
    const float r = mLightmapRadius;
    Tovk::vec2 corners[4] = {{mCameraTarget.x - r, mCameraTarget.z - r},
                             {mCameraTarget.x - r, mCameraTarget.z + r},
                             {mCameraTarget.x + r, mCameraTarget.z - r},
                             {mCameraTarget.x + r, mCameraTarget.z + r}};
    lightmapper->update(corners);
}

// Adds up the frame times and hands the sum to the global material as the first component of its
// time uniform.
void cGameWorldBase::updateSceneTime(float dt)
{
    mSceneTime += dt;
    Tovk::cRenderResMaterial(kGlobalMaterial, 0).setUniform(kTimeUniform, mSceneTime, 0.0f, 0.0f, 0.0f, true);
}

// ---- development reload -------------------------------------------------------------------------

void cGameWorldBase::reloadResource(const char* path)
{
    // Paths are compared exactly, letter case included, and a path that matches none of the three
    // names is ignored.
    if (!path)
        return;
    if (std::strcmp(path, kVehiclesFile) == 0)
    {
        changeCar(mVehicleId, false);
    }
    else if (std::strcmp(path, kGarageEnvironmentFile) == 0)
    {
        // The level's own sun is removed first, so it does not light the scene together with the
        // reloaded one. The pointer is cleared with it and set again only at the end.
        mLevel->deleteSunRenderNode();
        mReloadedSun.reset();
        mSunLight = nullptr;
        sEnvironmentParams* environment =
            cResourceProject::mSingleton
                ? cResourceProject::mSingleton->getEnvironmentParams(kGarageEnvironment)
                : nullptr;
        if (environment)
            mReloadedSun.reset(environment->setup(getRenderWorld(), false));
        // Below this level of detail no sun is kept; mSunLight is then null and update skips the
        // shadow settings.
        if (mLevelOfDetail < kMinShadowLevelOfDetail)
            mReloadedSun.reset();
        mSunLight = mReloadedSun.get();
    }
    else if (std::strcmp(path, kGarageModelFile) == 0)
    {
        // The new model is built before the assignment frees the previous one.
        mGarageModel = std::make_unique<Tovk::cRenderNodeModel>(getRenderWorld(), kGarageModelFile, 0);
    }
}
