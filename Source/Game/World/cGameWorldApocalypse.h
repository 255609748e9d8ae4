#pragma once

#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderResource.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/Environment/sCameraAnimation.h"
#include "Game/World/Effects/cElectricCharge.h"
#include "Game/World/IPanelDock.h"
#include "Game/World/cGameWorldHmap.h"
#include "Game/World/eBulletTypes.h"
#include "Game/World/eExplosionParticleType.h"
#include "Game/World/eGameCameraMode.h"
#include "Game/World/eGameWorldMeshParticles.h"
#include "Game/World/ePlayState.h"

#include <memory>
#include <string>
#include <vector>

class btDynamicsWorld;

namespace Tovk
{
class BulletRigidBody;
class BulletShapePlane;
class cActorMesh;
class cButton;
class cDockLayout;
class cImage;
class cLabel;
class cRenderNode;
class cRenderNodeCamera;
class cRenderNodeModel;
class cSlider;
class cSprite;
class cViewport3D;
class cWidget;
struct sGuiEvent;
} // namespace Tovk

class cActorDestroyableContainer;
class cActorMovingVhc;
class cActorProjectile;
class cActorRagdoll;
class cActorWeaponCrate;
class cActorZombie;
class cBulletTrail;
class cButtonNormal;
class cCarCamera2;
class cCharacterController;
class cChestSlotWindow;
class cGameWorldApocalypseCallback;
class cMeshParticleEntry;
class cMeshParticleSystem;
class cMessageBox;
class cNode;
class cNode_Actor;
class cNodeTemplate_Actor;
class cNode_ScriptLink;
class cTeslaRenderer;
class cTopInfoPanel;
class IPanel;

/// One far-away actor kept out of the world: remembered by where it was and how large it looks, and
/// brought back when that sphere comes into view.
struct sVirtualActor
{
    Tovk::vec3 mPosition;                  ///< Where the actor was when it became virtual.
    float mRadius = 0.0f;                  ///< Radius of its visibility sphere.
    bool mActive = false;                  ///< The entry holds an actor; inactive entries are reused.
    Tovk::shared_ptr<Tovk::cActor> mActor; ///< Keeps the actor alive while it is out of the world.
};

/// A circle on the ground inside which no actor is virtual, for as long as its owner lives.
struct sNonVirtualArea
{
    float mX = 0.0f;
    float mZ = 0.0f;
    float mRadius = 0.0f;
    Tovk::weak_ptr<Tovk::cActor> mOwner;
};

/// Damage that lands after a delay, so that it reaches the target when the tracer does.
struct sDelayedDamage
{
    Tovk::weak_ptr<cActorDestroyable> mTarget;
    Tovk::weak_ptr<cActorDestroyable> mAttacker; ///< Gone by then: applied with no attacker.
    int mDamage = 1;
    Tovk::vec3 mPosition;      ///< Where the hit lands; the blast centre of an explosion.
    float mDelay = 0.0f;       ///< Seconds left.
    bool mExplosion = false;   ///< Applied as a blast through the target's inExplosionArea.
    bool mStrongBlast = false; ///< The blast pushes with 300 instead of 150.
};

/// An area that pulls zombies toward its centre until its time runs out.
struct sImplosionArea
{
    float mRadius = 0.0f;
    Tovk::vec3 mCentre;
    float mSeconds = 0.0f;                      ///< Left.
    std::unique_ptr<Tovk::cRenderNode> mMarker; ///< The ball model that shows it.
};

/// The gameplay world: the heightmap world with the player's vehicle (or the player on foot), the HUD
/// and on-screen controls, the cameras, bullets, explosions and damage, virtual actors, timed world
/// effects and the play states from the intro to the results. Only its free-roam subclass is ever
/// created; the game state calls setup, onLoadingFinished and, each frame, update.
///
/// Main thread only, except physicsUpdate and handlePhysicsContacts, which also run on the physics
/// worker during the world's physics step (and the actors' handleHit with them).
class cGameWorldApocalypse : public cGameWorldHmap, public IPanelDock
{
public:
    // Values that several of the world's parts share.
    static constexpr float kRenderFov = 60.0f; ///< Degrees.
    static constexpr float kRenderAspect = 1.5f;
    static constexpr float kRenderNear = 1.0f;
    static constexpr float kRenderFar = 1000.0f;
    static constexpr float kPhysicsStep = 0.01f;   ///< s; fixed-step mode from setup on.
    static constexpr int kTeslaQuadCapacity = 100; ///< At most 24 lightning lines a frame.
    static constexpr float kMeshParticleSinkTime = 2.0f;
    static constexpr float kResultsDelay = 3.0f; ///< s from gameEnded to the results.
    static constexpr int kWarmUpFrames = 2;      ///< Frames the warm-up nodes live.
    static constexpr int kVirtualActorReserve = 1000;
    static constexpr float kBulletTimeScale = 0.1f;
    static constexpr float kOxygenSeconds = 7.0f;    ///< Under water before the bar runs out.
    static constexpr float kIdleTimeToReturn = 1.5f; ///< s without drag before the yaw offset returns.
    static constexpr float kStickRange = 90.0f;      ///< HUD units of full stick deflection.
    static constexpr float kButtonReach = 150.0f;    ///< HUD units within which a touch takes a button.
    static constexpr float kControlAreaRadius = 100.0f;
    static constexpr float kDragUnit = 17.0f; ///< HUD units of drag per unit of camera drag.
    static constexpr float kStickDeadZone = 0.4f;
    static constexpr float kViewPlanePadding = 25.0f; ///< Units around the vehicle always in view.
    static constexpr float kMinViewSize = 0.00075f;   ///< Squared radius over squared eye distance.

    // HUD tags.
    static constexpr int kTagPauseButton = 200;
    static constexpr int kTagGarageExitButton = 201;
    static constexpr int kTagPowerupButton = 207;
    static constexpr int kTagMinimapButton = 212;
    static constexpr int kTagWalkButton = 218; ///< Leave the car.
    static constexpr int kTagUseButton = 219;  ///< Enter the car.
    static constexpr int kTagKickButton = 220;
    static constexpr int kTagPedalSteerLeft = 256;
    static constexpr int kTagPedalSteerRight = 257;
    static constexpr int kTagPedalThrottle = 258;
    static constexpr int kTagPedalBrake = 259;
    static constexpr int kTagStickBase = 267;
    static constexpr int kTagStickKnob = 367;
    static constexpr int kTagIntroDock = 1234;
    static constexpr int kTagIntroCover = 998;
    static constexpr int kTagIntroName = 5;
    static constexpr int kTagMinimapWindow = 1; ///< In the minimap root.
    static constexpr int kTagMinimapInfo = 2;   ///< In the minimap root.
    static constexpr int kTagMinimapDimmer = 100;

    /// One queued explosion effect; the frame road drains the queue into doExplosion.
    struct sExplosionInfo
    {
        Tovk::vec3 mPosition;
        Tovk::vec3 mDirection; ///< The effect's emit velocity; (0, 0, 0) for an explosion in place.
        eExplosionParticleType::Enum mType = eExplosionParticleType::Small;
    };

    /// A side plane of the camera's view, widened toward the sun: mD = min(n . sun, 0) - n . eye, so
    /// that what casts shadows into the view counts as in it.
    struct sViewPlane
    {
        Tovk::vec3 mNormal;
        float mD = 0.0f;
    };

    /// The vehicle that changePlayerVehicle restores, as the free-roam world's respawn saved it.
    struct sSavedVehicle
    {
        int mVehicleId = -1;
        int mHitPoints = -1; ///< Restored when 0 or more.
        int mTurretId = -1;  ///< -1: none to recreate.
        int mTurretValue = 0;
    };

    explicit cGameWorldApocalypse(cGameWorldApocalypseCallback* callback);
    ~cGameWorldApocalypse() override;

    // The engine world's operations.
    /// The engine's end of the world; the actors go with it, and so do the world's pointers to them.
    bool destroy() override;
    /// The engine's lookup first, then the virtual actors.
    Tovk::cActor* getActorByUID(int uid) override;
    /// The frame road.
    void update(float dt) override;
    /// Runs on the physics worker: steps the chase camera.
    void physicsUpdate(float dt) override;
    /// A nitro pickup touched by exactly a player's vehicle.
    void onTriggerHit(Tovk::cActor* a, Tovk::cActor* b) override;

    // The heightmap world's operations.
    using cGameWorldHmap::getPlayerVehicle;
    /// Loads the map, caches its resources and creates its actors.
    void createLevel() override;

    // The gameplay world's own operations, in this order.
    /// The viewport's handler for every touch event, after the keys.
    virtual bool touchEventsHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    /// A destroyable died: every one but the player vehicle leaves the world.
    virtual void destroyableDestroyed(cActorDestroyable* destroyable);
    /// Camera, physics set-up, HUD, level and controls; the subclass calls it first in its own setup.
    virtual void setup();
    virtual void setupUI();
    virtual void onButtonPressed(Tovk::cButton* button);
    /// Loading ended: the intro flight starts when there is one.
    virtual void onLoadingFinished();
    /// Gore, ragdoll, reward and statistics of a zombie's death.
    virtual void zombieDied(cActorZombie* zombie, bool byVehicle, bool noRagdoll, bool reward);
    virtual void weaponCrateDestroyed(cActorWeaponCrate*) {}
    /// Kill statistics: achievements and mission events by zombie type.
    virtual void onKilled(int zombieType, bool notByVehicle);
    /// Entry `index` of the player-vehicle list; entry 0 is the driven vehicle.
    /// Null outside the list: callers ask for entry 0 before a vehicle exists and after it is gone.
    virtual cActorVehicle* getPlayerVehicle(int index)
    {
        return index >= 0 && index < static_cast<int>(mPlayerVehicles.size()) ? mPlayerVehicles[index]
                                                                              : nullptr;
    }
    /// Scales a zombie's attack damage and health by the map's zombie difficulty.
    virtual void tuneActorForDifficulty(Tovk::cActor* actor);
    virtual void vehicleDamaged(int) {}
    /// A zombie asks with its PortalID; -1 outside any challenge.
    virtual float getZombieSeeRadiusMultiplier2(int) { return mZombieSightMultiplier; }
    virtual void addBuffIndicator(const char*, float) {}
    /// Mounts a picked-up weapon on the player vehicle; the position is not used.
    virtual void pickableWeaponPicked(int weaponId, Tovk::vec3 position);
    virtual void usePowerup() {}
    const char* getCurrentPanelName() override { return ""; }
    void changePanel(const char* name) override;
    void back() override;
    void play() override;
    int getSelectedVehicle() override { return mCurrentVehicleId; }
    void changeVehicle(int vehicleId) override;
    void applyCarTuning(bool) override {}
    /// Weapon 5 shows weapon 0.
    void changeWeapon(int weaponId) override;
    void onWeaponUpgraded() override {}
    void setCameraTarget(ePanelCameraTarget::Enum) override {}
    void setTopInfoPanelVisible(bool) override {}
    /// Play state 1: the first-map play time, the game-over check and the controls.
    virtual void updateIngame(float dt);
    virtual void updateWaitResults(float) {}
    /// Saves the settings store.
    virtual void createBaseResults();
    virtual void createResultsTitle();
    virtual void createPlayerVehicle() {}
    virtual void createControls();
    /// The headline and the wait for the results, after a mission success or failure.
    virtual void gameEnded();
    virtual void gameEndedPlayerOnFoot() {}
    virtual void handleExit();
    virtual void rescue() {}
    virtual void checkGameOver() {}
    virtual void restart();
    /// The chase camera's eye and the look-at point above the vehicle.
    virtual void setCamPos(Tovk::vec3& eye, Tovk::vec3& target);
    virtual void touchBegan(int id, float x, float y);
    virtual void touchEnded(int id, float x, float y);
    virtual void touchMoved(int, float, float) {}
    /// Chooses and loads the level file of the current map.
    virtual void loadMap();
    virtual void createIngameMenu() {}
    /// The gem counter.
    virtual void updatePremium();
    /// The driving or walking input of a running frame.
    virtual void updateControls(float dt);
    /// A pedal pressed or released at a HUD-dock position.
    virtual void updateControls(bool pressed, Tovk::sGuiVec2 position, int touchId);
    virtual void tmpImplosionDebug();
    virtual bool canUsePowerup(ePowerups::Enum) { return true; }
    virtual void activatePowerup(ePowerups::Enum, Tovk::vec3) {}
    /// The experience a kill gives, before truncation.
    virtual float calcXpBonus(float xp) { return xp; }
    virtual void showAdOffer() {}
    virtual void buyPowerup() {}
    virtual void refreshPowerupIcon() {}
    virtual void checkMapVehicleTierUnlocks() {}

    // Life cycle.
    void onExternalPause();
    void onExternalResume();
    /// The base results and the achievements' upload.
    void createResults();
    /// Removes the actor from the world unless it is null or already released.
    void destroyActor(Tovk::cActor* actor);
    /// Destroys the explosion decals' shadow casters.
    void cleanDecals();
    void removeTrails();
    /// The world's debris system with its eleven types.
    void createMeshParticles();
    /// Shield on with armour 99999 for `seconds`, or off with armour 0.
    void setInvulnerableMode(bool on, float seconds);
    /// Play starts from the pre-start state: the intro ends quickly, the hold goes, play state 1,
    /// and the start hint goes unless the world is paused.
    void startPlay();
    /// The frame road's countdown of the warm-up nodes, the avoid power-up's and the invulnerability's
    /// timers.
    void updateWarmUpNodes();
    void updateAvoidPowerup(float dt);
    void updateInvulnerability(float dt);
    // Nothing calls these; they do nothing.
    void updateTankHp() {}
    void createRoof(float) {}
    void UIDebug(float) {}
    void updateCarHeightLimit(float) {}
    void updateTank(float) {}
    void mouseClick(int, int) {}

    // Level and virtual actors.
    void cacheResources();
    /// Creates the level's actor nodes of the portal group; -1 at level creation.
    void createLevelNodes(int portalId);
    /// Whether a linked node may spawn at level creation: not when a link leads to a challenge portal.
    bool canSpawnObject(cNode_Actor* node, cNode* from, std::vector<cNode_ScriptLink*>& visited);
    /// Keeps the actor as a virtual entry instead of adding it to the world.
    void addActorAsVirtual(Tovk::cActor* actor, float radius);
    /// Turns a live actor into a virtual entry and releases it from the world.
    void virtualizeActor(Tovk::cActor* actor);
    void releaseVirtualActor(Tovk::cActor* actor);
    void updateVirtualActors(float dt);
    bool isInsideView(const Tovk::vec3& position, float radius);
    /// isInCameraFrustum with a margin of 2, negated.
    bool isOutsideView(const Tovk::vec3& position, float radius);
    bool isInCameraFrustum(const Tovk::vec3& position, float radius, float extra);
    void addNonVirtualArea(Tovk::cActor* owner, float x, float z, float radius);
    void removeNonVirtualArea(Tovk::cActor* owner);
    bool isInNonVirtualArea(const Tovk::vec3& position, float radius);
    /// Forgets at most one area whose owner is gone, per frame.
    void updateNonVirtualAreas();
    /// The garage's vehicle change: a new vehicle where the old one stood.
    void changePlayerVehicle(int vehicleId);
    /// Nothing calls it.
    Tovk::cActor* createActorByTemplateID(unsigned templateId, Tovk::vec3 position, Tovk::quat orientation);
    /// The level's start node for the map the player came from (the last one without a match).
    void chooseStartPosition();
    /// Loads the models and physics meshes of the level's templates, once per template.
    void cacheLevelTemplates();
    /// One actor node of createLevelNodes: spawn chance, portal group, counters, virtual or live.
    /// `counting`: the node adds to the level's counters of flags, chests and portals.
    void createLevelNode(cNode_Actor& node, const cNodeTemplate_Actor& actorTemplate, int portalId,
                         bool counting);
    /// Brings the entry's actor back into the world and frees the entry.
    void reviveVirtualEntry(sVirtualActor& entry);

    // Controls and touch.
    void resetControls();
    void setControlButtonVis(bool visible);
    bool isButtonActive(eControlButtons::Enum button);
    /// Within 100 HUD units of an active button.
    bool inControlArea(float x, float y);
    /// The nearest listed active button strictly within 150 HUD units; -1 when none.
    int getControlButton(Tovk::sGuiVec2 position, eControlScheme::Enum scheme,
                         const eControlButtons::Enum* buttons, int count);
    /// Keys, then touchEventsHandler; always handled.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);
    /// The stick on foot; true when the event was taken.
    bool controlEventOnFoot(int kind, Tovk::sGuiVec2 position, int touchId);
    /// Picks the targeted actor under the touch.
    void pickingTest(float x, float y);
    void updateControlsVehicle(float dt);
    void updateControlsOnFoot(float dt);
    /// Gets out of the vehicle at that place.
    void spawnPlayer(Tovk::vec3 position, Tovk::quat orientation);
    /// Moves the vehicle 5 units down.
    void rescueCar();
    /// The walking player's position, else the vehicle's physics position.
    Tovk::vec3 getPlayerPos();
    /// Nothing calls it.
    void dbg_teleportToUid(int uid);

    // Cameras.
    void updateCamera(float dt);
    void updateCameraVehicle(float dt);
    void updateCameraOnFoot(float dt);
    void changeGMCameraMode(int mode);
    /// A fixed eye on a point in slow motion for `seconds`, then back to the previous mode.
    void activateActionCam(Tovk::vec3 position, float seconds);
    void setupCameraAnim();
    void updatePreStart(float dt);
    void cameraAnimEnd();
    void cameraAnimEndFast();
    void createMinimap();

    // Per-frame updaters.
    void updateVehicleStopped();
    void updateBulletTime(float dt);
    void updateProjectiles();
    void updateTrails(float dt);
    void handleExplosions();
    void updateTargetables();
    void updateHpComponents(float dt);
    void updateVehicleOxygen(float dt);
    void handleElectricCharges(float dt);
    void handleDelayedDamages(float dt);
    void handleImplosionAreas(float dt);
    void updateJumpMission();
    void updateMinimap();
    void collectMovingDestroyables();
    void updatePlayer(float dt);
    void updateGarage(float dt);
    /// The oxygen bar, its icon and its glow in the HUD dock, hidden; once.
    void createOxygenBar();
    /// A delayed damage whose time has come: a blast through the target, or a direct hit.
    void applyDelayedDamage(const sDelayedDamage& record, cActorDestroyable& target);

    // Bullets, damage and explosions.
    /// `actor` is the target of types 0, 2 and 5 and the shooter of the others; `direction` points from
    /// the target back to the shooter; `ints` and `floats` each point to two values.
    void createBullet(eBulletTypes::Enum type, cActorDestroyable* actor, Tovk::vec3 position,
                      Tovk::vec3 direction, float speed, int* ints, float* floats);
    /// The hit actor is null for the ground or nothing.
    void bulletImpact(cActorProjectile* projectile, Tovk::cActor* hitActor);
    /// The one road by which the world damages an actor.
    void addDamage(cActorDestroyable* target, cActorDestroyable* attacker, int damage, Tovk::vec3 position,
                   bool direct);
    /// The next explosionOccured pushes the actor but does not damage it.
    void addToExplosionExceptions(cActorDestroyable* destroyable);
    void explosionOccured(Tovk::vec3 position, float radius, float force, int damage,
                          eExplosionParticleType::Enum type, bool decal);
    void doExplosion(Tovk::vec3 position, eExplosionParticleType::Enum type);
    void doExplosion(Tovk::vec3 position, Tovk::vec3 direction, eExplosionParticleType::Enum type);
    void addDelayedDamage(cActorDestroyable* target, cActorDestroyable* attacker, int damage,
                          Tovk::vec3 position, float delay, bool asExplosion, bool strongBlast);
    void addImplosionArea(Tovk::vec3 centre, float radius, float seconds);
    /// Null when the template does not exist, is not an actor template or its class cannot be made.
    Tovk::cActor* spawnActorByTemplate(const char* templateName, Tovk::vec3 position);
    /// Pushes the body away from the centre; the radius is not used.
    void applyForceFieldToBody(Tovk::BulletRigidBody* body, Tovk::vec3 centre, float radius, float strength);
    /// Returns the tracer's flight time in seconds; the width is not used.
    float addBulletTrail(Tovk::vec3 from, Tovk::vec3 to, float width, Tovk::vec3 colour);
    void containerDestroyed(cActorDestroyableContainer* container);
    /// Nothing calls it.
    void explosionDamage(cActorMovingVhc* source, Tovk::vec3 centre, float radius, int damage,
                         Tovk::cActor* excluded);

    // Contacts, pickups and bullet time.
    /// Reports every contact point of the last physics step to both actors.
    void handlePhysicsContacts(float dt);
    void ammoPickup(float fraction, cActorDestroyable* crate);
    void healthPickup(float fraction, cActorDestroyable* crate);
    /// Saves the drive and travels to another open map.
    void enterPortal(int mapId);
    /// Starts or refreshes the lightning link between the two meshes.
    void createElectricCharge(Tovk::cActorMesh* a, Tovk::cActorMesh* b, float seconds);
    void bulletTimeStart(float seconds);
    /// An event-queue callback: bullet time for 3 s.
    void bulletTimeStartSchedule(float dt);
    void bulletTimeEnd();
    /// Shakes only when the position is in view; returns whether it did.
    bool cameraShake(float strength, float decay, Tovk::vec3& position);
    /// The shake of an explosion by its level; the position and the value are not used.
    void explosion(Tovk::vec3 position, int level, float value);
    cActorRagdoll* createZombieDoll(cActorZombie* zombie, bool byVehicle);
    /// Lightning that hit the zombie goes on hitting its body.
    void findAndReplaceChargedZombie(cActorZombie* zombie, cActorRagdoll* ragdoll);
    void meshParticleSpark(int count, Tovk::vec3 colour, Tovk::vec3 position, Tovk::vec3 direction,
                           bool spread);
    void meshParticleBulletDust(int count, Tovk::vec3 position, Tovk::vec3 colour);
    void meshParticleShellCasing(Tovk::vec3 baseVelocity, Tovk::vec3 position, Tovk::vec3 ejectDirection,
                                 eGameWorldMeshParticles::Enum type);
    void meshParticleZombieSquish(Tovk::vec3 size, Tovk::vec3 centre);
    /// Null without a mesh particle system.
    cMeshParticleEntry* addUserMeshParticle(std::string model, std::string physics, Tovk::vec3 position,
                                            Tovk::quat orientation, Tovk::vec3 velocity,
                                            Tovk::vec3 angularVelocity, float life);
    /// Once per destroyable.
    void addToHpComponentUpdateList(cActorDestroyable* destroyable);
    /// eGroundType at (x, z); 0 without a heightmap.
    int getGroundType(float x, float z);
    /// Nothing calls it.
    int getPlayerWeaponType();

    // HUD, pause menu, results and panels.
    void onGarageButtonPressed(Tovk::cButton* button);
    void pauseGame(bool withMenu);
    void resumeGame();
    /// The application came back.
    void onResume();
    void onExitToBaseMessageBoxFinished(cMessageBox* box);
    void handleChestSlowWindowFinished(cChestSlotWindow* window);
    /// Releases the level's actors and creates them again from its nodes.
    void cleanupLevel();
    void expandMinimap();
    void collapseMinimap();
    void createMinimapInfo();
    void refreshMinimapInfoLabels();
    /// Each returns how many are left and sets `total`.
    int calcNumChests(int& total);
    int calcNumFlags(int& total);
    int calcNumChallenges(int& total);
    /// A reward number that flies from a world point to the XP bar; credited at once.
    void xpAnim(Tovk::vec3 position, int amount);
    void xpAnim2D(Tovk::sGuiVec2 position, int amount);
    void missionFailed(int);
    void missionSuccess(int);
    void enterVehicle();
    void playerDied();
    void playerhit();
    /// Freezes the world while an NPC speaks.
    void setNpcMessageActive(bool on);
    /// Nothing calls it.
    void clearZombieTargets();
    Tovk::cViewport3D* getViewPort() const { return mViewport; }
    void setGarageWeapon(int weaponId);
    void updateGarageWeapon(float dt);
    void onVehicleLockedMessageBoxFinished(cMessageBox* box);

    // Plain state.
    int getPlayState() const { return mPlayState; }
    void setPlayState(int state) { mPlayState = state; }
    int getPreviousPlayState() const { return mPreviousPlayState; }
    bool isPaused() const { return mPaused; }
    int getControlMode() const { return mControlMode; }
    int getCameraMode() const { return mCameraMode; }
    /// The mode that changeGMCameraMode replaced last.
    int getPreviousCameraMode() const { return mPreviousCameraMode; }
    const Tovk::vec3& getEyePosition() const { return mEyePosition; }
    /// The eye (and listener) until the next camera update places it.
    void setEyePosition(const Tovk::vec3& eye) { mEyePosition = eye; }
    cActorVehicle* getDrivenVehicle() const { return mPlayerVehicle; }
    const std::vector<cActorVehicle*>& getPlayerVehicles() const { return mPlayerVehicles; }
    cCharacterController* getPlayerOnFoot() const { return mPlayerOnFoot; }
    Tovk::cRenderNodeCamera* getCamera() const { return mCamera; }
    Tovk::cDockLayout* getHudDock() const { return mHudDock; }
    cTopInfoPanel* getTopInfoPanel() const { return mTopInfoPanel; }
    cMeshParticleSystem* getMeshParticles() const { return mMeshParticles; }
    float getWaterLevel() const { return mWaterLevel; }
    int getMapKind() const { return mMapKind; }
    bool isVirtualizationOn() const { return mVirtualizationOn; }
    /// Zombies near their target run away while it is on.
    bool isFleeOn() const { return mFlee; }
    /// Switches the flee switch; updateAvoidPowerup counts its seconds down and clears it at 0.
    void setFlee(bool on, float seconds)
    {
        mFlee = on;
        mFleeTime = seconds;
    }
    /// The world's factor on the see radius of ordinary zombies.
    float getZombieSightMultiplier() const { return mZombieSightMultiplier; }
    void setVirtualizationOn(bool on) { mVirtualizationOn = on; }
    bool isBulletTime() const { return mBulletTime; }
    bool isInvulnerable() const { return mInvulnerable; }
    bool isAvoidPowerup() const { return mAvoidPowerup; }
    void setAvoidPowerup(bool on, float seconds)
    {
        mAvoidPowerup = on;
        mAvoidPowerupTime = seconds;
    }
    bool isPlayedFromEditor() const { return mPlayedFromEditor; }
    /// An NPC message is open, with the world slowed to a tenth.
    bool isNpcMessageActive() const { return mNpcMessageActive; }
    /// The level could not be loaded or has no heightmap; the drive went back to the menu.
    bool hasLevelFailed() const { return mLevelFailed; }
    const std::vector<sVirtualActor>& getVirtualActors() const { return mVirtualActors; }
    const std::vector<Tovk::weak_ptr<cActorProjectile>>& getProjectiles() const { return mProjectiles; }
    const std::vector<Tovk::weak_ptr<cActorDestroyable>>& getMovingDestroyables() const
    {
        return mMovingDestroyables;
    }
    const Tovk::vec3& getStartPosition() const { return mStartPosition; }
    const Tovk::quat& getStartOrientation() const { return mStartOrientation; }
    int getKillCount() const { return mKillCount; }
    float getFirstMapPlayTime() const { return mFirstMapPlayTime; }

protected:
    // Flow.
    cGameWorldApocalypseCallback* mCallback = nullptr; ///< The game state's exits.
    int mPlayState = ePlayState::PreStart;
    int mPreviousPlayState = ePlayState::PreStart; ///< The state that gameEnded replaced.
    bool mPaused = false;                          ///< update does nothing while set.
    bool mPlayedFromEditor = false;                ///< The level came from the level editor.
    bool mLevelFailed = false;                     ///< No level or no heightmap: back to the menu.
    bool mNpcMessageActive = false;
    bool mTutorialPause = false;  ///< A tutorial hint is showing; cleared when it is dismissed.
    bool mRescueRunning = false;  ///< The free-roam world's rescue of an overturned car.
    bool mChestHudEnabled = true; ///< The free-roam world keeps the chest counter.
    Tovk::cWidget* mChestContainer = nullptr;
    Tovk::cWidget* mTutorialLayer = nullptr; ///< The hint layer shown over the HUD.
    std::string mEndTitleText;               ///< "MISSION COMPLETE" or "MISSION FAILED".
    Tovk::cWidget* mEndTitleWidget = nullptr;
    float mResultsDelay = 0.0f; ///< s.
    int mDayNumber = 1;
    float mFirstMapPlayTime = 0.0f; ///< s played on map 1.
    bool mHoldVehicle = true;       ///< The stop assist: holds the vehicle before play starts.
    Tovk::cWidget* mStartHintWidget = nullptr;
    int mKillCount = 0;
    float mXpMultiplier = 1.0f; ///< Applied to a kill's experience before calcXpBonus.

    // View.
    Tovk::cViewport3D* mViewport = nullptr; ///< Owned by the GUI tree.
    Tovk::cRenderNodeCamera* mCamera = nullptr;
    Tovk::cDockLayout* mHudDock = nullptr; ///< 1500 x 1000, fit to width.
    cTopInfoPanel* mTopInfoPanel = nullptr;
    Tovk::cWidget* mResultsParent = nullptr;
    Tovk::cRenderResMaterial mRenderWorldMaterial; ///< "renderWorldGlobal.material".
    float mViewTime = 0.0f;                        ///< s since setup, for the shaders.
    Tovk::cRenderResMaterial mDisplayMaterial;     ///< The garage weapon's glowing material.

    // Camera.
    int mCameraMode = eGameCameraMode::Chase;
    int mPreviousCameraMode = eGameCameraMode::Chase;
    int mSavedCameraMode = eGameCameraMode::Chase; ///< Kept while the in-game garage shows.
    std::unique_ptr<cCarCamera2> mCarCamera;       ///< Follows the driven vehicle.
    std::unique_ptr<cCarCamera2> mSavedCarCamera;  ///< Its state when the garage opened.
    sCameraAnimation mIntroAnimation;
    float mIntroTime = 0.0f;
    bool mIntroRunning = false;
    Tovk::vec3 mEyePosition;             ///< Also the listener's position.
    float mYawOffset = 0.0f;             ///< Radians in [-pi, pi], from dragging.
    float mIdleTime = kIdleTimeToReturn; ///< s without camera drag, at most 1.5.
    bool mYawReturning = false;
    float mShakeStrength = 0.0f;
    float mShakeDecay = 0.0f;       ///< Strength lost per second.
    float mActionCameraTime = 0.0f; ///< s left in the action camera.
    Tovk::vec3 mGarageViewPosition;
    bool mGarageWeaponView = false; ///< The garage shows the weapon page.
    sViewPlane mViewPlanes[4];
    Tovk::vec3 mViewTestPosition; ///< The driven vehicle's position.

    // Actors.
    std::vector<cActorVehicle*> mPlayerVehicles; ///< Entry 0 is the driven vehicle.
    cActorVehicle* mPlayerVehicle = nullptr;
    cCharacterController* mPlayerOnFoot = nullptr;
    int mControlMode = 1;                          ///< 1 driving, 0 on foot.
    cActorVehicle* mVehicleNextToPlayer = nullptr; ///< Recomputed every frame.
    int mCurrentVehicleId = 0;
    int mVehicleLevel = 0;
    sSavedVehicle mSavedVehicle;
    float mZombieSightMultiplier = 1.0f;
    std::vector<sVirtualActor> mVirtualActors;
    bool mVirtualizationOn = true;
    std::vector<sNonVirtualArea> mNonVirtualAreas;

    // Combat.
    std::vector<Tovk::weak_ptr<cActorProjectile>> mProjectiles;
    std::vector<cBulletTrail*> mBulletTrails; ///< Owned.
    std::vector<sExplosionInfo> mExplosionQueue;
    std::vector<Tovk::weak_ptr<cActorDestroyable>> mExplosionExceptions; ///< Emptied by every explosion.
    std::vector<cElectricCharge> mElectricCharges;
    std::vector<sDelayedDamage*> mDelayedDamages; ///< Owned.
    std::vector<sImplosionArea*> mImplosionAreas; ///< Owned.
    std::vector<Tovk::weak_ptr<cActorDestroyable>> mHpBarList;
    std::vector<Tovk::weak_ptr<cActorDestroyable>> mMovingDestroyables; ///< Moving faster than sqrt(2).
    cTeslaRenderer* mTeslaRenderer = nullptr;                           ///< Owned; made by the constructor.
    cMeshParticleSystem* mMeshParticles = nullptr;                      ///< Owned; made by setup.
    bool mBulletTime = false;
    float mBulletTimeRemaining = 0.0f;
    float mBulletTimeScale = 1.0f;
    bool mInvulnerable = false;
    float mInvulnerableTime = 0.0f;
    bool mAvoidPowerup = false;
    float mAvoidPowerupTime = 0.0f;
    bool mFlee = false;     ///< Zombies near their target run away at double speed while set.
    float mFleeTime = 0.0f; ///< s until the flee switch clears.
    bool mJumping = false;
    Tovk::vec3 mJumpTakeOff; ///< Its height is 0.

    // Level.
    int mMapKind = 0; ///< Chooses the gravity.
    bool mIce = false;
    std::unique_ptr<Tovk::BulletShapePlane> mIceShape;
    std::unique_ptr<Tovk::BulletRigidBody> mIceBody;
    float mWaterLevel = 0.0f;
    cHeightmap* mHeightmapCopy = nullptr; ///< Owned; restores the terrain for cleanupLevel.
    Tovk::vec3 mStartPosition{0.0f, 0.5f, 0.0f};
    Tovk::quat mStartOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    int mExploreFlagCount = 0;
    int mLootChestCount = 0;
    int mGameModePortalCount = 0;
    std::vector<int> mLockedMapIds;
    std::vector<int> mDecals; ///< Shadow-caster ids of the explosion decals.
    int mMapProgress = 0;     ///< Percent, as last computed.

    // Caches kept for the drive.
    std::vector<Tovk::shared_ptr<Tovk::cImage>> mGuiImages;
    std::vector<Tovk::cRenderResource>
        mModels; ///< Models, the prism, the explosion effect and the timer texture.
    std::vector<std::unique_ptr<Tovk::cRenderNode>>
        mWarmUpNodes; ///< Deleted two frames after level creation.
    int mWarmUpCountdown = kWarmUpFrames;

    // HUD.
    Tovk::cWidget* mMinimapRoot = nullptr;
    bool mMinimapCollapsed = false;
    Tovk::cSlider* mOxygenBar = nullptr;
    Tovk::cSprite* mOxygenGlow = nullptr;
    float mOxygenSeconds = kOxygenSeconds;
    bool mOxygenShown = false;
    Tovk::cWidget* mIngameMenu = nullptr;
    Tovk::cLabel* mGemLabel = nullptr;
    int mGemsShown = -1; ///< -1 before the first update.

    // Panels.
    IPanel* mCurrentPanel = nullptr;
    cTopInfoPanel* mGarageTopPanel = nullptr; ///< Screen mode 2.
    Tovk::cWidget* mMovedHintWidget = nullptr;
    bool mChestWindowShown = false;
    std::unique_ptr<Tovk::cRenderNodeModel> mGarageWeaponNode;
    int mGarageWeaponDisplay = 0; ///< 1 while the weapons panel shows the weapon.
    float mGarageDisplayClock = 0.0f;
    float mGarageHealTime = 0.0f; ///< s toward the next 0.1 s heal step.

    // Input.
    Tovk::sGuiVec2 mButtonPositions[eControlButtons::Count]; ///< HUD units; x < 0: not used.
    Tovk::cWidget* mControlsRoot = nullptr;
    Tovk::cWidget* mPedalsGroup = nullptr;
    Tovk::cWidget* mStickGroup = nullptr;
    int mSteerLeftId = -1;
    int mSteerRightId = -1;
    int mThrottleId = -1;
    int mBrakeId = -1;
    int mStickId = -1;
    float mStickX = 0.0f; ///< Stick deflection / 90; keys set +-1.
    float mStickY = 0.0f;
    float mCameraDragX = 0.0f; ///< Since the last camera update, in HUD units / 17.
    float mCameraDragY = 0.0f;
    int mCameraDragId = -1;
    Tovk::sGuiVec2 mLastDragPosition;
    bool mTouchHeld = false;
    float mSteerValue = 0.0f; ///< -limit to +limit.

private:
    // Steps of the controls and the cameras.
    /// startPlay, only from the pre-start state.
    void startPlayFromPreStart();
    /// From the pre-start state: only the hold goes and play state 1; the intro flies on.
    void startPlayQuietly();
    void handleKey(int key, bool pressed);
    /// Key b: back into the car on foot, out of it while driving.
    void toggleOnFoot();
    /// The walking player at that place, added to the world; null while there is none to make.
    cCharacterController* createPlayerOnFoot(Tovk::vec3 position, Tovk::quat orientation);
    void updateViewPlanes();
    void updateListener();
    /// The yaw offset runs back to 0 after a drag.
    void returnYaw(float dt);
    /// Sets the chase camera for the chase or, with `far`, the far chase.
    void followWithChaseCamera(bool far);
    /// Moves the garage view's eye; returns the point it looks at.
    Tovk::vec3 moveGarageView(float dt);
    /// Keeps the eye above the ground around it and above the water.
    void keepEyeAboveGround(const Tovk::vec3& target);

    // Steps of the HUD, the pause menu and the panels.
    /// Removes a tutorial layer that is shown, which also lifts its pause.
    void removeTutorialLayer();
    /// The expanded minimap box's show-all button.
    void toggleFinishedTasks(Tovk::cButton* button);
    void openExitToBaseDialog();
    /// Out of the car at the first free side of it; the player stays in when every side is blocked.
    void leaveVehicle();
    /// Opens the chest-slot window; false when none opened.
    bool showChestSlotWindow();
    /// The camera members back to their construction values.
    void resetCameraState();
    void restoreTerrainHeights();
    void flyXp(Tovk::sGuiVec2 position, int amount, float labelScale, float popScale);
    /// Counts what is left on the map and stores the percentage done.
    int computeMapProgress(int& chests, int& flags, int& challenges);
    /// Null for a name without a panel screen.
    IPanel* makePanel(const char* name);
    cButtonNormal* addPanelButton(IPanel* panel, const char* image, long long tag, Tovk::sGuiVec2 at);
    void createGarageTopPanel();
    void openChestSlotsWhenDue();
    void showVehicleLocked();

    bool mGaragePanelShown = false; ///< The current panel is the garage (or main menu) panel.
};

/// Installed as the physics library's internal tick callback with the world as its user data.
void internalTickCallback(btDynamicsWorld* world, float timeStep);
