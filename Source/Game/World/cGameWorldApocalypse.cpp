/*
 * Carries a gameplay world from set-up through its frames to its end. The constructor hooks the
 * outside pause and resume events, setup builds camera, physics, map, level and HUD, and the
 * destructor takes these down in dependency order. update is the frame road: it steps the base
 * world, branches on mPlayState, then runs effects and timers. Play moves from PreStart to Running
 * through startPlay, and to WaitResults through gameEnded. The physics step may run on a worker,
 * so the event handlers and the destructor wait for it before touching shared state.
 */
#include "Game/World/cGameWorldApocalypse.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/gui/manager/cGuiFocusHandler.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/shell/Director.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cGameMusic.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/sMapData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/IPanel.h"
#include "Game/Terrain/TerrainContact.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/Effects/cTeslaRenderer.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <LinearMath/btTransform.h>

#include <climits>

namespace
{
constexpr const char* kPipeline = "forward.pipeline";
constexpr unsigned kCameraFlags = 12;
constexpr const char* kRenderWorldMaterial = "renderWorldGlobal.material";
constexpr const char* kDisplayColourFlag = "_F16_DiffuseColor";
constexpr const char* kViewTimeUniform = "uview_time";
constexpr float kAttenuationReference = 25.0f;
constexpr float kAttenuationMax = 60.0f;
constexpr eScreenMode::Enum kTopInfoScreenMode = eScreenMode::DriveHud;
constexpr float kHudWidth = 1500.0f;
constexpr float kHudHeight = 1000.0f;
constexpr float kIceBelowWater = 0.05f;
constexpr short kIceGroup = 16;
// All bits of the mask are set, so the ice itself rules out no collision group.
constexpr short kIceMask = -1;
constexpr float kIceFriction = 0.35f;
constexpr float kInvulnerableArmour = 99999;
constexpr float kShieldBlinkSeconds = 1.0f;
constexpr int kFirstMapId = 1;
constexpr int kFallbackMapId = 4; ///< The map a drive falls back to when the current one is unknown.
constexpr float kResumeProgressStep = 0.001f;

constexpr float kGravityEarth = -11.0f;
constexpr float kGravityMoon = -5.6f;
constexpr float kGravityJupiter = -16.0f;

constexpr const char* kEndTitleFont = "fonts/font_big.fnt";
constexpr float kEndTitleWidth = 500.0f;
constexpr float kEndTitleX = 750.0f;
constexpr float kEndTitleAboveBottom = 200.0f;
constexpr const char* kResultsTitleFont = "fonts/font_billboard.fnt";

/// The debris types of the world: index, model, physics description and type value.
struct sMeshParticleType
{
    int mIndex;
    const char* mModel;
    const char* mPhysics;
    float mValue;
};
// Both shells bring their own model but use the voxel's physics description, so a change to that
// file alters three types.
constexpr sMeshParticleType kMeshParticleTypes[] = {
    {0, "particles/voxel.r3d", "particles/voxel.xml", 0.35f},
    {1, "particles/shell.r3d", "particles/voxel.xml", 1.0f},
    {2, "particles/shotgun_shell.r3d", "particles/voxel.xml", 1.0f},
    {3, "models/Resources/box_small_part_1.r3d", "models/Resources/box_small_part_1.xml", 1.0f},
    {4, "models/Resources/box_small_part_2.r3d", "models/Resources/box_small_part_2.xml", 1.0f},
    {5, "models/Resources/box_small_part_3.r3d", "models/Resources/box_small_part_3.xml", 1.0f},
    {6, "models/Resources/box_small_part_4.r3d", "models/Resources/box_small_part_4.xml", 1.0f},
    {7, "models/Resources/box_large_part_1.r3d", "models/Resources/box_large_part_1.xml", 1.0f},
    {8, "models/Resources/box_large_part_2.r3d", "models/Resources/box_large_part_2.xml", 1.0f},
    {9, "models/Resources/box_large_part_3.r3d", "models/Resources/box_large_part_3.xml", 1.0f},
    {10, "models/Resources/box_large_part_4.r3d", "models/Resources/box_large_part_4.xml", 1.0f},
};

// Any kind other than Moon or Jupiter, an unknown value included, gets Earth's gravity.
float gravityOfMapKind(int kind)
{
    switch (kind)
    {
    case eMapGravity::Moon:
        return kGravityMoon;
    case eMapGravity::Jupiter:
        return kGravityJupiter;
    default:
        return kGravityEarth;
    }
}

/// The physics step of the last frame may still run on a worker; what reads or changes the world
/// outside the frame road waits for it first.
void joinPhysics()
{
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->joinBackgroundTasks();
}

// Accepts null because widgets are made only when there is a GUI to hold them. The caller must
// clear its own pointer afterwards.
void removeWidget(Tovk::cWidget* widget)
{
    if (widget)
        widget->removeFromParent();
}
} // namespace

cGameWorldApocalypse::cGameWorldApocalypse(cGameWorldApocalypseCallback* callback)
    : mCallback(callback), mRenderWorldMaterial(kRenderWorldMaterial, 0), mDisplayMaterial("", 0)
{
    mDisplayMaterial.setShaderFlag(kDisplayColourFlag, true);
    mTeslaRenderer = new cTeslaRenderer(kTeslaQuadCapacity);
    mVirtualActors.reserve(kVirtualActorReserve);
    resetControls();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->setSourceAttenuation(kAttenuationReference, kAttenuationMax);
    shell::Director* director = shell::Director::sharedDirector();
    // The director keeps a pointer to this world from here on, so each handler added needs its
    // matching removal in the destructor.
    director->getPauseEvent().addHandler(this, &cGameWorldApocalypse::onExternalPause);
    director->getResumeEvent().addHandler(this, &cGameWorldApocalypse::onExternalResume);
    setInvulnerableMode(false, 0.0f);
}

cGameWorldApocalypse::~cGameWorldApocalypse()
{
    // The physics task steps this world and calls back into it; nothing may go while it runs.
    joinPhysics();
    // The director lives for the process: its handlers must not reach a world that is gone.
    shell::Director* director = shell::Director::sharedDirector();
    // Removal goes by an equal delegate, so object and method must be the same pair that the
    // constructor registered.
    director->getPauseEvent().removeHandler(
        Tovk::cEvent<>::tDelegate(this, &cGameWorldApocalypse::onExternalPause));
    director->getResumeEvent().removeHandler(
        Tovk::cEvent<>::tDelegate(this, &cGameWorldApocalypse::onExternalResume));

    delete mHeightmapCopy;
    mHeightmapCopy = nullptr;
    cleanDecals();
    removeWidget(mViewport);
    mViewport = nullptr;
    delete mTeslaRenderer;
    mTeslaRenderer = nullptr;
    removeWidget(mHudDock);
    mHudDock = nullptr;
    removeWidget(mTopInfoPanel);
    mTopInfoPanel = nullptr;
    // The garage's top bar hangs from the GUI root and reports its buttons to this world.
    removeWidget(mGarageTopPanel);
    mGarageTopPanel = nullptr;
    if (mCurrentPanel)
        mCurrentPanel->onRemove();
    mCurrentPanel = nullptr;
    removeWidget(mIngameMenu);
    mIngameMenu = nullptr;
    mLargeNonWalkableAreas.clear();
    mElectricCharges.clear();
    delete mMeshParticles;
    mMeshParticles = nullptr;
    removeTrails();
    // The body was created on this shape and refers to it, so the body must go first.
    mIceBody.reset();
    mIceShape.reset();
    removeWidget(mOxygenBar);
    mOxygenBar = nullptr;
    removeWidget(mOxygenGlow);
    mOxygenGlow = nullptr;
    // The list holds plain pointers that this world owns, so clearing it without the deletes would
    // leak them.
    for (sDelayedDamage* damage : mDelayedDamages)
        delete damage;
    mDelayedDamages.clear();
    // Owned like the delayed damages; their markers are render nodes of this world.
    for (sImplosionArea* area : mImplosionAreas)
        delete area;
    mImplosionAreas.clear();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->unmuteLoopedSounds();
    mGarageWeaponNode.reset();
    // The drive switched the key-and-controller cursor off; the menus after it need it again.
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    // The focus handler belongs to the GUI manager and outlasts this world, so the setting made in
    // setup would otherwise carry over.
    if (gui && gui->getFocusHandler())
        gui->getFocusHandler()->setEnabled(true);
    // The level's actors go with the world; the warm-up nodes and the camera before the render world.
    mWarmUpNodes.clear();
    mVirtualActors.clear();
}

bool cGameWorldApocalypse::destroy()
{
    // The base does the ending and its result is passed on unchanged; the lists and pointers below
    // are only emptied, and only after it has run.
    const bool ended = cGameWorldHmap::destroy();
    // The world's actors are gone now: nothing may reach them through the world afterwards.
    mPlayerVehicles.clear();
    mPlayerVehicle = nullptr;
    mPlayerOnFoot = nullptr;
    mVehicleNextToPlayer = nullptr;
    mVirtualActors.clear();
    mMovingDestroyables.clear();
    return ended;
}

// ---- set-up ---------------------------------------------------------------------------------------

void cGameWorldApocalypse::setup()
{
    if (cGameMusic* music = cGameMusic::mSingleton)
        music->nextMusic();

    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    mCamera =
        new Tovk::cRenderNodeCamera(getRenderWorld(), Tovk::cRenderResPipeline(kPipeline, 0), kCameraFlags);
    mCamera->setProjection(kRenderFov, kRenderAspect, kRenderNear, kRenderFar, 0.0f, 0.0f);
    // The viewport is the window's size in pixels, so without a GUI manager the camera keeps the
    // viewport it was created with.
    if (gui)
        mCamera->setViewport(0.0f, 0.0f, gui->getWindowSize().x, gui->getWindowSize().y);

    if (Tovk::PhysicsWorld* physics = getPhysicsWorld())
    {
        // Bullet calls this from inside its stepping, with this world as user data. That may be on
        // the physics worker, hence the wait at the start of the destructor.
        if (physics->mDynamicsWorld)
            physics->mDynamicsWorld->setInternalTickCallback(internalTickCallback, this);
        physics->setCCD(true);
    }

    // The map whose level loadMap loads: an id without map data falls back to the default map, whose
    // gravity, ice and intro then apply as well.
    sMapData* map = nullptr;
    if (cGameData* data = cGameData::mSingleton)
    {
        // Without user data the fallback map is asked for directly; the second lookup below covers
        // a stored id that has no map data.
        map =
            data->getMapByID(cUserData::mSingleton ? cUserData::mSingleton->getCurrentMap() : kFallbackMapId);
        if (!map)
            map = data->getMapByID(kFallbackMapId);
    }
    // The map may still be null when there is no game data; the kind is then Earth, and the ice
    // and intro steps further down are skipped.
    mMapKind = map ? static_cast<int>(map->mGravity) : eMapGravity::Earth;
    if (Tovk::PhysicsWorld* physics = getPhysicsWorld())
        physics->setGravity(btVector3(0.0f, gravityOfMapKind(mMapKind), 0.0f));

    // This is one global of the Bullet library, not a setting of this world. Bullet calls it only
    // for contacts in which a body has the custom material callback flag.
    gContactAddedCallback = terrainContactAdded;

    if (gui && gui->getRootWidget())
    {
        // No size of its own: centred on the window's corner, its space is the window's, in which the
        // actors place their health bars and markers from the camera's projection.
        auto* viewport = new Tovk::cViewport3D(mCamera);
        // Goes in at order 0, while the HUD dock below gets the largest integer, which keeps the
        // two far apart whatever is added between them.
        gui->getRootWidget()->addChild(viewport, 0);
        viewport->setStateEnabled(Tovk::eWidgetFlags::Active, true);
        viewport->setEventHandler(this, &cGameWorldApocalypse::eventHandler);
        mViewport = viewport;

        mTopInfoPanel = new cTopInfoPanel(nullptr, kTopInfoScreenMode);
        mHudDock = new Tovk::cDockLayout(Tovk::eDockLayout::FitWidth, {kHudWidth, kHudHeight}, true);
        gui->getRootWidget()->addChild(mHudDock, INT_MAX);
    }

    createLevel();
    createPlayerVehicle();
    createMeshParticles();
    createControls();
    setupUI();

    // No key-and-controller cursor in play.
    if (gui && gui->getFocusHandler())
        gui->getFocusHandler()->setEnabled(false);

    mDayNumber = 0;
    mFixedStep = kPhysicsStep;
    mFixedStepMode = true;
    updatePremium();

    // The ice is an endless plane facing up, set slightly under the surface: a water level of 2.0
    // puts it at 1.95. mWaterLevel must have its final value by now, since the plane is not moved
    // afterwards.
    if (map && map->mIceWater)
    {
        mIce = true;
        mIceShape = std::make_unique<Tovk::BulletShapePlane>();
        btTransform identity;
        identity.setIdentity();
        float plane[4] = {0.0f, 1.0f, 0.0f, mWaterLevel - kIceBelowWater};
        mIceShape->init(identity, plane, 0.0f);
        if (Tovk::PhysicsWorld* physics = getPhysicsWorld())
        {
            // The shape is passed as a plain pointer while mIceShape keeps ownership, so it has to
            // live as long as the body.
            mIceBody.reset(physics->createRigidBody(mIceShape.get(), identity, kIceGroup, kIceMask));
            if (mIceBody)
                mIceBody->setFriction(kIceFriction);
        }
    }

    createMinimap();

    if (map)
    {
        cUserData* progress = cUserData::mSingleton;
        // The intro plays only on a map still marked new. The mark is read here and cleared below;
        // in the opposite order the intro would never play. Both use the id of the map actually
        // found, which may be the fallback and not the stored one.
        if (!map->mCameraAnimation.empty() && progress && progress->isNewFreeroamMap(map->mId))
        {
            mIntroAnimation.load(map->mCameraAnimation.c_str());
            mCameraMode = eGameCameraMode::Intro;
        }
        if (progress)
            progress->clearFreeroamMapNew(map->mId);
    }
}

// Deletes any earlier system first, so calling it again replaces the debris and does not leak it.
void cGameWorldApocalypse::createMeshParticles()
{
    delete mMeshParticles;
    mMeshParticles = new cMeshParticleSystem(this);
    mMeshParticles->setSinkTime(kMeshParticleSinkTime);
    for (const sMeshParticleType& type : kMeshParticleTypes)
        mMeshParticles->addType(type.mIndex, type.mModel, type.mPhysics, type.mValue);
}

// ---- the frame road -------------------------------------------------------------------------------

void cGameWorldApocalypse::update(float dt)
{
    // Everything below is skipped in a pause, so the timers, the view time and the warm-up
    // countdown all stand still with the world.
    if (mPaused)
        return;
    if (isDestroyed())
    {
        // The engine's world refuses and says so; the rest of the road has no world to work on.
        cGameWorldHmap::update(dt);
        return;
    }
    // Brought up to date ahead of the base update, so that a virtuality check made during it sees
    // this frame's areas and not the last one's.
    updateNonVirtualAreas();
    updateVehicleStopped();
    cGameWorldHmap::update(dt);
    handlePhysicsContacts(dt);
    updateBulletTime(dt);

    // Only this part depends on the play state. The steps after it run in every state, so they
    // must cope with a world that has no running drive.
    switch (mPlayState)
    {
    case ePlayState::PreStart:
        updatePreStart(dt);
        break;
    case ePlayState::Running:
        updateIngame(dt);
        break;
    case ePlayState::WaitResults:
        updateWaitResults(dt);
        break;
    case ePlayState::Garage:
        updateGarage(dt);
        break;
    default:
        break;
    }

    updateProjectiles();
    if (cLightmapper* lightmapper = cLightmapper::mSingleton; lightmapper && mCamera)
        lightmapper->update(mCamera);
    // Debris gets time multiplied by the world's time scale, unlike the timers below, which count
    // plain dt: at a scale of 0.5 a frame of 0.02 s moves it by 0.01 s.
    if (mMeshParticles)
        mMeshParticles->update(dt * getTimeScale());
    updateTrails(dt);
    handleExplosions();
    updateCamera(dt);
    updateVirtualActors(dt);
    updateTargetables();
    updateHpComponents(dt);

    // Grows by unscaled time and feeds the shaders, so their animation keeps its pace when the
    // time scale changes.
    mViewTime += dt;
    mRenderWorldMaterial.setUniform(kViewTimeUniform, mViewTime, 0.0f, 0.0f, 0.0f, true);

    updateVehicleOxygen(dt);
    handleElectricCharges(dt);
    handleDelayedDamages(dt);
    updateWarmUpNodes();
    updateAvoidPowerup(dt);
    updateInvulnerability(dt);
    handleImplosionAreas(dt);
    updateJumpMission();
    updateMinimap();

    // By index: a GUI step may add actors.
    for (size_t i = 0; i < mActors.size(); ++i)
    {
        // Holds a reference of its own for the call: if updateUI grows the list or drops the actor
        // from it, the object stays alive until the call returns.
        const Tovk::shared_ptr<Tovk::cActor> actor = mActors[i];
        if (actor)
            actor->updateUI(dt);
    }

    collectMovingDestroyables();
    updatePlayer(dt);
}

// Counts updates, not seconds: a countdown of 3 frees the nodes in the third call. At 0 it returns
// at once, so the nodes are cleared once per countdown.
void cGameWorldApocalypse::updateWarmUpNodes()
{
    if (mWarmUpCountdown <= 0)
        return;
    if (--mWarmUpCountdown == 0)
        mWarmUpNodes.clear();
}

// Runs two independent timers, for fleeing and for the avoid powerup; either may end while the
// other goes on.
void cGameWorldApocalypse::updateAvoidPowerup(float dt)
{
    if (mFlee)
    {
        mFleeTime -= dt;
        if (mFleeTime <= 0.0f)
        {
            mFlee = false;
            mFleeTime = 0.0f;
        }
    }
    if (!mAvoidPowerup)
        return;
    if (mAvoidPowerupTime > 0.0f)
        mAvoidPowerupTime -= dt;
    // Tested after the subtraction, so the powerup ends in the frame that uses up its time: 0.01 s
    // left and a dt of 0.016 end it now. One with no time at all ends in its first update.
    if (mAvoidPowerupTime <= 0.0f)
        mAvoidPowerup = false;
}

void cGameWorldApocalypse::updateInvulnerability(float dt)
{
    if (!mInvulnerable)
        return;
    if (mInvulnerableTime > 0.0f)
    {
        // Blinks in every frame of the last second: a 5 s shield starts blinking after about 4 s.
        if (mInvulnerableTime <= kShieldBlinkSeconds && mPlayerVehicle)
            mPlayerVehicle->blinkShield();
        mInvulnerableTime -= dt;
    }
    // Ends through the setter and not by clearing the flag here, because the setter also takes
    // away the armour and the shield.
    if (mInvulnerableTime <= 0.0f)
        setInvulnerableMode(false, 0.0f);
}

void cGameWorldApocalypse::updateIngame(float dt)
{
    // Only time spent running on the first map is counted; other play states do not reach this
    // method.
    if (cUserData::mSingleton && cUserData::mSingleton->getCurrentMap() == kFirstMapId)
        mFirstMapPlayTime += dt;
    checkGameOver();
    updateControls(dt);
}

// ---- outside pause and resume ---------------------------------------------------------------------

void cGameWorldApocalypse::onExternalPause()
{
    // The event comes from outside the frame road, so a physics step may still be under way when
    // the pause changes the world.
    joinPhysics();
    pauseGame(true);
    // A pause before the start also ends the waiting phase, so after the resume the drive is
    // already Running.
    if (mPlayState == ePlayState::PreStart)
        startPlay();
}

void cGameWorldApocalypse::onExternalResume()
{
    joinPhysics();
    if (cUserData* progress = cUserData::mSingleton)
        progress->update(kResumeProgressStep);
    onResume();
}

void cGameWorldApocalypse::startPlay()
{
    // A running intro is cut short and the camera handed to the chase mode, so play never starts
    // with the intro still in control.
    if (mCameraMode == eGameCameraMode::Intro)
    {
        cameraAnimEndFast();
        mCameraMode = eGameCameraMode::Chase;
    }
    mHoldVehicle = false;
    mPlayState = ePlayState::Running;
    // In a pause the hint is left alone, which is the case when onExternalPause has paused the
    // game before calling this.
    if (!mPaused && mStartHintWidget)
    {
        mStartHintWidget->removeFromParent();
        mStartHintWidget = nullptr;
    }
}

// ---- the end of a drive ---------------------------------------------------------------------------

void cGameWorldApocalypse::gameEnded()
{
    resetControls();
    mResultsDelay = kResultsDelay;
    // Must be saved before the next line overwrites it.
    mPreviousPlayState = mPlayState;
    mPlayState = ePlayState::WaitResults;

    // Clears a title left from an earlier end, so two never lie on top of each other.
    removeWidget(mEndTitleWidget);
    mEndTitleWidget = nullptr;
    // By now the state and the delay are set, so a world without a HUD still goes on to its
    // results, just without a title.
    if (!mHudDock)
        return;
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    auto* title = new Tovk::cMultiLabel(Tovk::LocalizedStringPrintf("%s", mEndTitleText.c_str()),
                                        kEndTitleWidth, kEndTitleFont);
    // x is half the HUD's design width of 1500. y is counted from the safe area's edge: a minimum
    // of 40 puts the title at 240.
    title->setPosition({kEndTitleX, mHudDock->mSafeAreaMin.y + kEndTitleAboveBottom});
    mHudDock->addChild(title, 1);
    title->setOpacity(0.0f);
    AnimateSpriteSpinEffect(title, 0.1f, 2.0f, true);
}

void cGameWorldApocalypse::createResults()
{
    // The save comes before the achievements upload, and does not depend on there being any
    // achievement data.
    createBaseResults();
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->uploadAchievements(true);
}

void cGameWorldApocalypse::createBaseResults()
{
    if (cApplication* application = cApplication::mSingleton)
        application->saveConfig(true);
}

void cGameWorldApocalypse::createResultsTitle()
{
    // Without a parent there is nothing to hang the title on, so no label is made that nobody
    // would own.
    if (!mResultsParent)
        return;
    auto* title =
        new Tovk::cLabel(Tovk::LocalizedStringPrintf("DAY %d COMPLETE", mDayNumber), kResultsTitleFont);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition({0.0f, 235.0f});
    // Colour channels run from 0 to 1, so the usual 0 to 255 values are divided: 222 becomes about
    // 0.87.
    title->setColor(Tovk::sGuiColor3f{255.0f / 255.0f, 222.0f / 255.0f, 12.0f / 255.0f});
    mResultsParent->addChild(title, 2);
}

// ---- small services -------------------------------------------------------------------------------

void cGameWorldApocalypse::destroyActor(Tovk::cActor* actor)
{
    // An actor already released is skipped, so asking twice for the same one releases it once.
    if (!actor || actor->getWorldState() == Tovk::eActorWorldState::Released)
        return;
    releaseActor(actor);
}

// The ids name shadow casters kept by the lightmapper. If that is gone, they refer to nothing and
// are just forgotten.
void cGameWorldApocalypse::cleanDecals()
{
    if (cLightmapper* lightmapper = cLightmapper::mSingleton)
        for (int id : mDecals)
            lightmapper->destroyShadowCaster(id);
    mDecals.clear();
}

// The trails are owned through plain pointers, so each is deleted before the list is emptied.
void cGameWorldApocalypse::removeTrails()
{
    for (cBulletTrail* trail : mBulletTrails)
        delete trail;
    mBulletTrails.clear();
}

// Armour and shield change only when the mode really switches. Turning it on while it is on just
// sets a new time, and turning it off while it is off leaves the vehicle's armour alone.
void cGameWorldApocalypse::setInvulnerableMode(bool on, float seconds)
{
    if (cActorVehicle* vehicle = mPlayerVehicle)
    {
        if (on && !mInvulnerable)
        {
            // Any shield already up is taken down first, so the one raised below starts afresh.
            vehicle->deActivateShield();
            vehicle->setArmour(static_cast<int>(kInvulnerableArmour));
            vehicle->activateShield();
        }
        else if (!on && mInvulnerable)
        {
            // The armour ends at 0, whatever it was before the mode began.
            vehicle->setArmour(0);
            vehicle->deActivateShield();
        }
    }
    // Set after the vehicle's part, which compares against the old flag, and also without a
    // vehicle, so the timer still runs.
    mInvulnerable = on;
    mInvulnerableTime = seconds;
}
