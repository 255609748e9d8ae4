#pragma once

#include "Game/Data/cGameData.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/sChallengeData.h"

#include <vector>

#include <memory>

namespace Tovk
{
class cLabel;
class cRenderNodeModel;
} // namespace Tovk

class cActorCollectable;
class cActorExploreFlag;
class cActorGem;
class cActorLootChest;
class cActorMissionSpot;
class cActorTime;
class cActorZombieYeti;
class cComponentGameMode;
class cFuelAmmoComponent;
class cMission;
class cNodeTemplate;
struct sMapData;

/// A zombie waiting to come back where it was placed.
struct sZombieEcho
{
    Tovk::vec3 mPosition;
    float mTimer = 0.0f; ///< s left.
    cNodeTemplate* mTemplate = nullptr;
    eZombieType::Enum mZombieType = eZombieType::Basic;
};

/// The world of every drive: the gameplay world on an open map, with the map's completion progress and
/// the unlocking of further maps, the HUD for chests, missions and power-ups, respawns at the map's
/// garage stations, the rescue of an overturned car, zombie echoes, the chest finder arrow, the timed
/// rewarded-video offer, the first-time hints, and the challenge portals with their game modes.
/// Owned by the game state; main thread only.
class cGameWorldFreeRoam : public cGameWorldApocalypse
{
public:
    static constexpr float kZombieSightMultiplier = 1.5f;
    static constexpr float kXpMultiplier = 2.0f;
    static constexpr float kRescueSeconds = 3.0f;
    static constexpr float kStuckCooldown = 8.0f; ///< s between overturn checks that rescue.
    static constexpr float kStuckUpY = -0.6f; ///< The up axis's world y below which the car lies upside down.
    static constexpr float kStuckSpeed = 0.5f;
    static constexpr float kDistanceSampleSeconds = 0.3f;
    static constexpr float kNearestChestSeconds = 1.0f;
    static constexpr float kAdOfferInterval = 300.0f; ///< s between offers, counted across drives.
    static constexpr float kAdOfferSeconds = 15.0f;   ///< s an offer stays.
    static constexpr float kPowerupCooldown = 5.0f;
    static constexpr float kUnlimitedPowerupCooldown = 1.0f;
    static constexpr int kUnlimitedPowerupVehicle = 13;
    static constexpr float kGemDropCooldown = 5.0f;
    static constexpr float kTimeDropCooldown = 15.0f;
    static constexpr float kWreckResultsDelay = 5.0f;
    static constexpr float kChallengeGuiHideSeconds = 7.2f; ///< The challenge HUD gives way to progress.
    static constexpr float kSideBarrierInset = 8.0f;        ///< Units inside each terrain edge.

    // Tags on the GUI root.
    static constexpr int kTagResultsParent = 25;
    static constexpr int kTagResultsPopup = 26;
    static constexpr int kTagResultsPopupSprite1 = 27;
    static constexpr int kTagResultsPopupSprite2 = 28;
    static constexpr int kTagChallengeInner = 30;
    static constexpr int kTagResultsPopupButton = 31;
    static constexpr int kTagResultsPopupAmount = 32;
    static constexpr int kTagAbortButton = 203;
    static constexpr int kTagChestButton = 208;
    static constexpr int kTagCameraButton = 210;
    static constexpr int kTagAdWatchButton = 214;
    static constexpr int kTagAdCloseButton = 215;
    static constexpr int kTagAdSkipLabel = 216;
    static constexpr int kTagChestFullLabel = 768;
    static constexpr int kTagAnnouncement = 776;
    static constexpr int kTagAdOfferPanel = 888;
    static constexpr int kTagChallengeIntro = 889;
    static constexpr int kTagPauseMenu = 1006;
    static constexpr int kTagChestTimerLabel = 27; ///< In the chest container.
    // Children of the power-up button.
    static constexpr int kTagPowerupIcon = 100;
    static constexpr int kTagPowerupCount = 101;
    static constexpr int kTagPowerupCover = 102;
    static constexpr int kTagPowerupCountdown = 103;
    static constexpr int kTagPowerupBuy = 104;
    // Action tags.
    static constexpr int kActionChestWobble = 55;
    static constexpr int kActionChestBlink = 1001;

    /// Bits of the player's tutorial flags.
    enum eTutorialFlag : int
    {
        TutorialPowerup = 1,
        TutorialChest = 2,
        TutorialMinimap = 4,
    };

    explicit cGameWorldFreeRoam(cGameWorldApocalypseCallback* callback);
    /// Deletes the echoes and removes the side barriers before the gameplay world goes.
    ~cGameWorldFreeRoam() override;

    // The gameplay world's operations.
    void update(float dt) override;
    bool touchEventsHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event) override;
    void setup() override;
    void onButtonPressed(Tovk::cButton* button) override;
    void onLoadingFinished() override;
    void zombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll, bool rewarded) override;
    /// The running challenge's answer when it has one that is not negative, else 1.5.
    float getZombieSeeRadiusMultiplier2(int portalId) override;
    void pickableWeaponPicked(int weaponId, Tovk::vec3 position) override;
    void usePowerup() override;
    void onWeaponUpgraded() override;
    void updateWaitResults(float dt) override;
    void createBaseResults() override;
    void createPlayerVehicle() override;
    void createControls() override;
    /// The car was wrecked.
    void gameEnded() override;
    /// The walking player died.
    void gameEndedPlayerOnFoot() override;
    void handleExit() override;
    /// Starts the rescue countdown unless one runs.
    void rescue() override;
    void checkGameOver() override;
    /// The pause menu's abort or rescue.
    void restart() override;
    void setCamPos(Tovk::vec3& eye, Tovk::vec3& target) override;
    void loadMap() override;
    /// The pause menu.
    void createIngameMenu() override;
    void activatePowerup(ePowerups::Enum powerup, Tovk::vec3 position) override;
    /// Adds the map's bonus share, carrying the fraction over to the next gain.
    float calcXpBonus(float xp) override;
    void showAdOffer() override;
    void buyPowerup() override;
    void refreshPowerupIcon() override;
    void checkMapVehicleTierUnlocks() override;

    // The free-roam world's own operations, in this order.
    virtual void lootChestPicked(cActorLootChest* chest);
    virtual void collectablePicked(cActorCollectable* collectable);
    virtual void gemPicked(cActorGem* gem);
    virtual void timePicked(cActorTime* time);
    /// True when a new mission was taken.
    virtual bool missionSpot(cActorMissionSpot* spot);
    virtual void refreshResults() {}
    /// The mission HUD, every frame.
    virtual void refreshMissions();

    // Per-frame updaters.
    void updateChestGui();
    void updatePowerupIndicator(float dt);
    void handleZombieEchoes(float dt);
    void updateDistanceTraveled(float dt);
    void updateNearestChestArrow(float dt);
    void checkCarLvlChange();
    void updateRescue(float dt);
    void checkCarStuck();
    void checkLevelUp();
    void updateAdOffer(float dt);
    void updateAnnouncements();
    /// Recomputes the map's progress and unlocks maps by percent.
    void progressEvent();
    /// Unlocks maps by player level.
    void levelupEvent();
    void collectLootChests();
    /// Four invisible walls 8 units inside the terrain's edges.
    void createSideBarriers();
    void removeSideBarriers();
    void setChestArrowVisibility(bool visible);
    void destroyChestFinder();
    /// Nothing calls it.
    void activateChestFinder(float seconds);

    // Deaths, drops and pickups.
    void handleZombieEchoes(cActorZombie* zombie, float delay);
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll, bool dropsAllowed);
    void spawnZombieFromEcho(cNodeTemplate* nodeTemplate, Tovk::vec3 position);
    /// radiusSquared -1 matches by type alone, type -1 by distance alone.
    void resetZombieEchoes(Tovk::vec3 centre, float radiusSquared, eZombieType::Enum type);
    void gemPickAnim(Tovk::vec3 position, int count);
    void gemPickAnim2D(Tovk::sGuiVec2 position, int count);
    /// `expires` makes the gem destroy itself after its lifetime.
    void spawnGem(Tovk::vec3 position, Tovk::vec3 velocity, bool expires);
    void timePickAnim(Tovk::vec3 position, int minutes);
    void spawnTime(Tovk::vec3 position, Tovk::vec3 velocity);
    void chestPickAnim(Tovk::vec3 position, sChestSlot::Enum type);
    /// Nothing calls it.
    void chestPickAnim2D(Tovk::sGuiVec2 position, sChestSlot::Enum type);
    /// The chest slots are full.
    void lootChestCantPick();
    /// Puts the car on the nearest garage station, or the start position.
    void respawnPlayer();

    // Challenges and missions.
    /// Starts a challenge from a portal; ignored while one runs.
    void enterPortal(sChallengeData challenge);
    using cGameWorldApocalypse::enterPortal;
    void activateChallengePhase1Schedule(float dt);
    void activateChallengePhase2Schedule(float dt);
    void createGMComponent(sChallengeData challenge);
    void createGMNodes(int portalId);
    void clearGMNodes();
    /// Whether a path of script links leads from the node to the portal.
    bool canSpawnObject(cNode_Actor* node, cNode* from, int portalId,
                        std::vector<cNode_ScriptLink*>& visited);
    using cGameWorldApocalypse::canSpawnObject;
    void addNextWayPointToCp(cNode* checkpoint, cNode* from);
    /// An actor made for the running challenge; `renumber` gives it the challenge's next object id.
    void addGMNode(Tovk::cActor* actor, bool renumber);
    void finishGM();
    void finishGMSuccess();
    void updateGMPortalReward(int portalId);
    void removeChallengeProgressPanel();
    // Nothing calls these.
    void deleteGMNode(int uid);
    void addComponentToChallengeGUI(Tovk::cWidget* widget, int tag);
    void restartGM(int);
    /// The mode of a challenge record; null for a mode without one.
    virtual cComponentGameMode* makeGameMode(const sChallengeData& challenge);
    /// True from a portal entry until its second start phase.
    bool isChallengeStarting() const { return mChallengeStarting; }

    // Power-ups, game over and announcements.
    void refreshPowerupIndicator();
    void flagPicked(cActorExploreFlag* flag);
    void commandoDied();
    void YetiDisappear(cActorZombieYeti* yeti);
    void challengeFinishedEvent();
    void chestPickEvent();
    void flagPickedEvent();
    void announceLevelUnlock(sMapData* map);

    // Plain state.
    cComponentGameMode* getRunningChallenge() const { return mRunningChallenge; }
    const sChallengeData& getPendingChallenge() const { return mPendingChallenge; }
    const std::vector<sZombieEcho*>& getZombieEchoes() const { return mZombieEchoes; }
    /// Every actor made for the running challenge.
    const std::vector<Tovk::weak_ptr<Tovk::cActor>>& getChallengeActors() const { return mChallengeActors; }
    cCarCamera2* getChaseCamera() const { return mCarCamera.get(); }
    Tovk::cWidget* getChallengeProgressPanel() const { return mChallengeProgressPanel; }
    int getCommandoCount() const { return mCommandoCount; }
    bool isChestFinderActive() const { return mChestFinderActive; }
    void setResultsPopupReward(int isGems, int amount)
    {
        mResultsPopupIsGems = isGems;
        mResultsPopupAmount = amount;
    }

    /// s to the next video offer; shared by every world of the process.
    static inline float mAdOfferTimer = kAdOfferInterval;

protected:
    static constexpr short kBarrierCreateGroup = 1;
    static constexpr short kBarrierGroup = 16; ///< Only bodies of group 2 meet the side barriers.
    static constexpr short kBarrierMask = 2;

    /// Where the world's screens go: the HUD dock in its 1500 x 1000 design space, or the GUI manager's
    /// root before the HUD exists.
    Tovk::cWidget* guiRoot() const;
    int vehiclePowerup() const; ///< The driven vehicle's power-up; -1 without a record.
    int heldPowerups() const;   ///< How many of it the player holds.
    int findNearestChest() const;
    void flashChestTimeSkip(Tovk::cLabel* timer);
    void startChestWobble(bool claim);
    void showLevelUpArrow(const Tovk::vec3& point, float startScale, float peakScale, float endScale);
    void startBlackFlash();
    void addProgressLabels(Tovk::cWidget* panel, int before, int after);
    void refreshMinimapList();
    void updateTutorialHints();
    void showTutorialHint(const char* text, Tovk::sGuiVec2 position, Tovk::cWidget* const* targets, int bit);
    void showFloatingText(const char* text, const char* font, float belowTop);
    void closeCompletedMission(int slot, const cMission& mission);
    /// The picture, the text and what is left to find, over the progress of the map.
    void announceFound(const char* image, const char* text, int left);
    /// Takes a tenth of the experience; the grave goes at `gravePosition` when there is one.
    void experienceDrop(const Tovk::vec3* gravePosition);
    /// One frame of the running challenge; deletes it on the frame after it ended.
    void updateRunningChallenge(float dt);
    /// Destroys and deletes the running challenge.
    void deleteRunningChallenge();
    void stopChallengeStart();
    void showChallengeIntro(cComponentGameMode& mode, int gameMode);
    void setGameModePortalsEnabled(bool enabled);
    /// gameOver(2.0) for a challenge that is running, or also counting down when `orCountdown`; one
    /// that is finishing keeps its result.
    void failRunningChallenge(bool orCountdown);

    Tovk::cWidget* mChallengeProgressPanel = nullptr;
    std::vector<sZombieEcho*> mZombieEchoes; ///< Owned.
    cFuelAmmoComponent* mVehicleBars = nullptr;
    cFuelAmmoComponent* mOnFootBars = nullptr;
    std::vector<Tovk::vec3> mRespawnPositions;    ///< The level's garage stations.
    std::vector<Tovk::quat> mRespawnOrientations; ///< Same order.
    float mXpBonusRemainder = 0.0f;               ///< The fraction of bonus experience carried over.
    Tovk::cLabel* mMissionLabels[3] = {};
    Tovk::cWidget* mMissionBackgrounds[3] = {};
    bool mMissionPulse[3] = {};                      ///< The slot's label bounces on the next refresh.
    cComponentGameMode* mRunningChallenge = nullptr; ///< Owned.
    bool mChallengeStarting = false;                 ///< A portal was entered; its mode is not made yet.
    sChallengeData mPendingChallenge;                ///< Copied at portal entry.
    std::vector<Tovk::weak_ptr<Tovk::cActor>> mChallengeActors;
    float mDistanceSampleTimer = kDistanceSampleSeconds;
    Tovk::vec3 mLastSamplePosition;
    Tovk::cWidget* mChestButton = nullptr;
    Tovk::cWidget* mChestBadge = nullptr;
    int mShownChestCount = 0;
    std::unique_ptr<Tovk::cRenderNodeModel> mChestArrowNode;
    Tovk::cLabel* mChestFinderLabel = nullptr;
    float mChestFinderTime = 0.0f;
    bool mChestFinderActive = false;
    std::vector<Tovk::weak_ptr<cActorLootChest>> mLootChests; ///< Not yet collected on this map.
    int mNearestChest = -1;                                   ///< Index into mLootChests.
    float mNearestChestTimer = kNearestChestSeconds;
    int mTurretWeaponLevel = 0;
    int mVehicleUpgradeLevel = 0; ///< The vehicle's level when last seen.
    std::unique_ptr<Tovk::BulletRigidBody> mSideBarrierBodies[4];
    std::unique_ptr<Tovk::BulletShapePlane> mSideBarrierShapes[4];
    int mCommandoCount = 0;
    float mRescueCountdown = kRescueSeconds;
    float mStuckCooldown = 0.0f;
    int mAdOfferReward[3] = {}; ///< Kind, sub-kind and amount.
    float mAdOfferTime = 0.0f;
    Tovk::cWidget* mAdOfferPanel = nullptr;
    int mKnownPlayerLevel = 0;
    Tovk::cWidget* mPowerupIcon = nullptr;
    float mPowerupCooldown = 0.1f;
    int mShownPowerupCount = 0;
    float mTimeDropCooldown = 0.0f;
    float mGemDropCooldown = 0.0f;
    int mLastChestTimer = 0;
    int mResultsPopupIsGems = 0;
    int mResultsPopupAmount = 0;
    bool mAnnounceChallenge = false;
    bool mAnnounceChest = false;
    bool mAnnounceFlag = false;
    bool mAnnounceMapUnlock = false;
    int mAnnouncedMap = 0;
};
