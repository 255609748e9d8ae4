#pragma once

#include "Core/math/vec2.h"
#include "Core/object/cSingleton.h"
#include "Core/object/cWeakPtrBase.h"
#include "Game/Data/cWeaponData.h"

#include <cfloat>
#include <string>
#include <vector>

class cCloudSaveData;
class cUserDataServices;
namespace Tovk
{
class cChunkReader;
class cChunkWriter;
class cSmartPtrBase;
} // namespace Tovk

namespace eCurrencyType
{
enum Enum
{
    Gems = 0,
    Experience = 1,
    Count = 2,
    None = 2, ///< A free delayed-credit record.
};
} // namespace eCurrencyType

/// A chest's kind; also the content of a chest slot.
namespace sChestSlot
{
enum Enum
{
    Empty = -1,
    Normal = 0,
    Rare = 1,
    Epic = 2,
};
} // namespace sChestSlot

namespace ePowerups
{
enum Enum
{
    Commando = 0,
    Repair = 1,
    Shield = 2,
    TimeTrap = 3,
    DeathTrap = 4,
    WeaponSupply = 5,
    Nitro = 6,
    Count = 7,
};
} // namespace ePowerups

/// The timed boosts.
namespace ePassiveItem
{
enum Enum
{
    DoubleExperience = 0,
    DoubleDamage = 1,
    Count = 2,
};
} // namespace ePassiveItem

/// An on-screen control layout; only scheme 0 keeps positions of its own.
namespace eControlScheme
{
enum Enum
{
    Custom = 0,
};
} // namespace eControlScheme

/// The on-screen controls whose positions a scheme keeps.
namespace eControlButtons
{
enum Enum
{
    First = 0,
    SteerLeft = 0,
    SteerRight = 1, ///< Steering pedals exist in scheme 0 only.
    Throttle = 2,
    Brake = 3,
    Powerup = 4,
    VehicleDoor = 5, ///< The walk and use buttons: leave and enter the vehicle.
    Kick = 10,
    Stick = 11, ///< On foot.
    Count = 12,
};
} // namespace eControlButtons

/// Which buttons a reset restores.
namespace eControlSchemeReset
{
enum Enum
{
    All = 0,
    Upper = 1, ///< Buttons 5 to 11.
    Lower = 2, ///< Buttons 0 to 5.
};
} // namespace eControlSchemeReset

struct sUserFreeroamMapInfo
{
    int mMapId = 0;
    bool mNew = false; ///< Flagged as new in the menus.
    int mProgress = 0;
    std::vector<int> mActors; ///< Persistent actors already collected or destroyed here.
};

struct sUserChallengeInfo
{
    int mMapId = 0;
    int mChallengeId = 0;
    float mBestTime = FLT_MAX; ///< Seconds; FLT_MAX while there is none.
    int mBestScore = 0;
    int mAttempts = 0;
};

struct sUserVehicleInfo
{
    int mVehicleId = 0;
    int mParts = 0;
    int mLevel = -1; ///< -1 locked, else 0..6.
};

struct sUserWeaponInfo
{
    int mWeaponId = 0;
    int mLevel = 0; ///< The level bought.
};

/// The player's whole progress and the clockwork of the economy: currencies, experience and level,
/// chest slots and their opening timer, power-ups, timed boosts, owned weapons and vehicles, free-roam
/// maps with their persistent actors, challenge results, the custom button layout and the cloud-sync
/// fields. Delayed credits, chests, timer cuts and the wall-clock timers tick in update(). Stored as
/// the settings blob "UserData". Main thread only.
class cUserData : public cSingleton<cUserData>
{
public:
    static constexpr int kMaxAmount = 9999999; ///< Ceiling of a balance and of a power-up count.
    static constexpr int kChestSlotCount = 3;
    static constexpr int kDelayedCreditCount = 6;
    static constexpr int kDelayedChestCount = 3;
    static constexpr int kDelayedTimerCutCount = 5;
    static constexpr int kStartPowerups = 3;
    static constexpr int kStartThreshold = 150; ///< Experience for level 2.
    static constexpr int kStartMap = 4;
    static constexpr int kStartVehicle = 0;
    static constexpr float kClockBackWait = 3600.0f; ///< Seconds of play a turned-back clock is ignored.
    static constexpr int kMaxChallengeAttempts = 3;
    static constexpr unsigned kActorIdFlag = 0x80000000u; ///< A mark some worlds set on an actor id.
    static constexpr const char* kBlobName = "UserData";
    static constexpr const char* kOpenBoxState = "openbox";
    /// Cloud states.
    static constexpr int kCloudFailed = -1;
    static constexpr int kCloudNotLoaded = 0;
    static constexpr int kCloudLoading = 1;
    static constexpr int kCloudLoaded = 2;

    /// Needs the game data: the first vehicle is unlocked from its record. Null services take the
    /// engine-only base.
    explicit cUserData(cUserDataServices* services = nullptr);
    ~cUserData();
    cUserData(const cUserData&) = delete;
    cUserData& operator=(const cUserData&) = delete;

    /// The game's bridges; null restores the engine-only base. The object must outlive its use.
    void setServices(cUserDataServices* services);

    void loadFromConfig();
    void saveToConfig(bool uploadToCloud);
    /// The blob saveToConfig stores; also what goes to the cloud.
    void writeBlob(Tovk::cChunkWriter& writer) const;
    /// Replaces the progress with a blob's chunks; unknown chunks are skipped.
    void readBlob(const void* data, unsigned size);
    void update(float dt);
    /// The cloud save's answer: a good upload settles the gems counted since the last one.
    void onCloudSaveFinished(bool success, Tovk::cSmartPtrBase* context);
    /// Asks the cloud for its copy once per run; the answer is merged by onCloudLoadFinished.
    void loadFromCloud();
    void onCloudLoadFinished(bool success, cCloudSaveData* data, Tovk::cSmartPtrBase* context, int value,
                             std::string text);
    /// Merges a cloud copy's chunks into the progress by the per-field rules, then saves with upload.
    void mergeCloudBlob(const void* data, unsigned size);

    // Currencies and level.
    int getCurrency(eCurrencyType::Enum type) const;
    void addCurrency(eCurrencyType::Enum type, int amount, float delay);
    /// Up to five credits 0.15 s apart, so that a reward counts up on screen.
    void addCurrencyPortion(eCurrencyType::Enum type, int amount, float delay);
    bool spendCurrency(eCurrencyType::Enum type, int cost);
    /// Sets a balance as it is, with no sound and no cap: the level-up takes its experience so.
    void setCurrency(eCurrencyType::Enum type, int amount)
    {
        if (type >= 0 && type < eCurrencyType::Count)
            mBalances[type] = amount;
    }
    void levelUp();
    int getLevel() const { return mLevel; }
    int getExperienceThreshold() const { return mExperienceThreshold; }
    void setExperienceThreshold(int threshold) { mExperienceThreshold = threshold; }
    bool isLevelUpPending() const { return mLevelUpPending; }
    void clearLevelUpPending() { mLevelUpPending = false; }
    int getGemDelta() const { return mGemDelta; }

    // Chests.
    bool addChest(sChestSlot::Enum type, float delay);
    int getChestCount(bool includeDelayed) const;
    int getChestContent(int slot) const;
    int getChestTimer(int slot) const;
    int getChestOpeningSlot() const { return mOpeningSlot; }
    void setChestOpeningSlot(int slot);
    void decChestTimer(int seconds, float delay);
    void decChestTimerPortion(int seconds, float delay);
    bool claimChestSlot(int slot);
    void claimChest(sChestSlot::Enum type) { mClaimedChest = type; }
    int getAndClearClaimedChest();
    int getChestsReceived() const { return mChestsReceived; }

    // Power-ups and timed boosts.
    int getPowerupCount(ePowerups::Enum type) const;
    void addPowerup(ePowerups::Enum type, int n);
    bool usePowerup(ePowerups::Enum type);
    void addPassiveItem(ePassiveItem::Enum type, int seconds);
    int getPassiveItemTimer(ePassiveItem::Enum type) const;

    // Weapons.
    int getWeaponLevel(int id) const;
    bool isWeaponUnlocked(int id) const { return getWeaponLevel(id) >= 0; }
    void purchaseNextWeaponLevel(int id);

    // Vehicles.
    void unlockVehicle(int id);
    bool isVehicleUnlocked(int id) const;
    void addVehiclePart(int id, int n);
    int getVehiclePartCount(int id) const;
    bool upgradeVehicle(int id);
    int getVehicleLevel(int id) const;
    int getVehicleLastAvailableLevel(int id) const;
    int getVehicle() const { return mSelectedVehicle; }
    void setVehicle(int id);
    void lockVehicle(int id);
    int getUnlockedVehiclesCount() const;

    // Maps and persistent actors.
    void unlockFreeroamMap(int id);
    bool isFreeroamMapUnlocked(int id) const { return findMap(id) != nullptr; }
    bool isNewFreeroamMap(int id) const;
    void setFreeroamMapNew(int id);
    void clearFreeroamMapNew(int id);
    void setFreeroamMapProgress(int id, int progress);
    int getFreeroamMapProgress(int id) const;
    int getCurrentMap() const { return mCurrentMap; }
    int getPreviousMap() const { return mPreviousMap; }
    void enterMap(int id);
    void exitMap();
    void addActorToSet(int mapId, int actorId);
    bool isActorInSet(int mapId, int actorId) const;
    void clearAllActorFromSets();
    void setFreeroamState(int vehicleId, eWeaponTypes::Enum weapon, int weaponLevel);
    void getFreeroamState(int& vehicleId, eWeaponTypes::Enum& weapon, int& weaponLevel) const;
    void clearFreeroamState();

    // Challenges.
    void startChallenge(int mapId, int challengeId);
    bool setChallengeResults(int mapId, int challengeId, float time, int score, bool noSave);
    void challengeFailed(int /*mapId*/, int /*challengeId*/) {}
    int getChallengeBestScore(int mapId, int challengeId) const;
    float getChallengeBestTime(int mapId, int challengeId) const;
    bool hasChallengeResult(int mapId, int challengeId) const;
    bool isChallengeActivated(int mapId, int challengeId) const;
    /// Attempts left of kMaxChallengeAttempts.
    int getChallengeAttemptCount(int mapId, int challengeId) const;
    void resetChallengeAttempts(int mapId, int challengeId);

    // Controls.
    void resetControlScheme(eControlScheme::Enum scheme, eControlSchemeReset::Enum mode);
    void setControlButtonPosition(eControlScheme::Enum scheme, eControlButtons::Enum button,
                                  const Tovk::vec2& at);
    /// GUI units; (-1, -1) while the button has no position of its own.
    Tovk::vec2 getControlButtonPosition(eControlScheme::Enum scheme, eControlButtons::Enum button) const;
    int getCurrentControlScheme() const { return mControlScheme; }
    void setCurrentControlScheme(eControlScheme::Enum scheme) { mControlScheme = scheme; }

    // Flags and cloud fields.
    bool getAdConsent() const { return mAdConsent; }
    void setAdConsent(bool given) { mAdConsent = given; }
    bool getDistancesInYards() const { return mYards; }
    void setDistancesInYards(bool yards) { mYards = yards; }
    int getTutorialFlags() const { return mTutorialFlags; }
    void setTutorialFlags(int flags) { mTutorialFlags = flags; }
    bool isCloudEnabled() const { return mCloudEnabled; }
    void setCloudEnabled(bool enabled) { mCloudEnabled = enabled; }
    bool isUploadInProgress() const { return mUploadInProgress; }
    void setUploadInProgress(bool running) { mUploadInProgress = running; }
    int getLastUploadTime() const { return mLastUploadTime; }
    int getCloudState() const { return mCloudState; }
    void setCloudState(int state) { mCloudState = state; }

private:
    struct sDelayedCredit
    {
        int mType = eCurrencyType::None;
        int mAmount = 0; ///< 0: a free record.
        float mSecondsLeft = 0.0f;
    };
    struct sChestSlotState
    {
        int mType = sChestSlot::Empty;
        int mSecondsLeft = 0;
    };
    struct sDelayedChest
    {
        int mType = sChestSlot::Empty; ///< Empty: a free record.
        float mSecondsLeft = 0.0f;
    };
    struct sDelayedTimerCut
    {
        int mSeconds = 0; ///< 0: a free record.
        float mSecondsLeft = 0.0f;
    };

    void creditDelayed(float dt);
    void deliverDelayedChests(float dt);
    void applyDelayedTimerCuts(float dt);
    void runPassiveTimers();
    void runChestTimer(float dt);
    /// Experience that would reach the threshold is cut while no chest could be given for it.
    int capExperience(int amount) const;
    void creditNow(eCurrencyType::Enum type, int amount);
    void scheduleCredit(eCurrencyType::Enum type, int amount, float delay);
    /// The balance with the credits of its currency still waiting in the delayed records.
    int withPending(eCurrencyType::Enum type) const;

    void readChunk(unsigned id, Tovk::cChunkReader& reader);
    /// A cloud chunk: takes its sync switch; when the copy is this device's own upload, keeps the gems
    /// not yet in it as the gem difference and returns true: nothing of it is to be merged.
    bool takeCloudChunk(Tovk::cChunkReader& chunk, const void* data, unsigned size);
    void mergeChunk(unsigned id, Tovk::cChunkReader& reader);
    void mergeMaps(Tovk::cChunkReader& reader);
    void mergeCurrencies(Tovk::cChunkReader& reader);

    sUserFreeroamMapInfo* findMap(int id);
    const sUserFreeroamMapInfo* findMap(int id) const;
    sUserChallengeInfo* findChallenge(int mapId, int challengeId);
    const sUserChallengeInfo* findChallenge(int mapId, int challengeId) const;
    sUserChallengeInfo& challengeRecord(int mapId, int challengeId);
    sUserVehicleInfo* findVehicle(int id);
    const sUserVehicleInfo* findVehicle(int id) const;
    sUserWeaponInfo* findWeapon(int id);

    cUserDataServices* mServices;
    /// Owns the per-frame update on the engine's queue: the entry goes when the progress goes.
    Tovk::cWeakPtrBase mUpdateOwner;

    std::vector<sUserFreeroamMapInfo> mMaps;
    std::vector<sUserChallengeInfo> mChallenges;
    std::vector<sUserVehicleInfo> mVehicles;
    std::vector<sUserWeaponInfo> mWeapons;
    int mPowerups[ePowerups::Count] = {};
    int mBalances[eCurrencyType::Count] = {};
    int mGemDelta = 0;         ///< Gems earned minus spent since the last good upload.
    int mUploadedGemDelta = 0; ///< The gem delta the running upload carries.
    sDelayedCredit mDelayedCredits[kDelayedCreditCount];
    int mExperienceThreshold = kStartThreshold;
    int mChestsReceived = 0;
    int mChestClock = 0;                        ///< Unix seconds the opening chest's timer was counted to.
    float mClockBackCountdown = kClockBackWait; ///< Seconds.
    int mClaimedChest = sChestSlot::Empty;
    sChestSlotState mChestSlots[kChestSlotCount];
    int mOpeningSlot = -1;
    int mPassiveTimers[ePassiveItem::Count] = {}; ///< Seconds.
    int mPassiveClock = 0;                        ///< Unix seconds.
    sDelayedChest mDelayedChests[kDelayedChestCount];
    sDelayedTimerCut mDelayedTimerCuts[kDelayedTimerCutCount];
    int mSelectedVehicle = kStartVehicle;
    int mCurrentMap = kStartMap;
    int mPreviousMap = -1;
    int mLevel = 1;
    bool mLevelUpPending = false;
    int mCarriedVehicle = -1; ///< Across a challenge portal; not saved.
    eWeaponTypes::Enum mCarriedWeapon = static_cast<eWeaponTypes::Enum>(-1);
    int mCarriedWeaponLevel = 0;
    bool mAdConsent = false;
    bool mCloudEnabled = true;
    bool mUploadInProgress = false;
    int mLastUploadTime = 0; ///< Unix seconds.
    int mCloudState = kCloudNotLoaded;
    Tovk::vec2 mButtonPositions[eControlButtons::Count];
    int mControlScheme = eControlScheme::Custom;
    bool mYards = false;
    int mTutorialFlags = 0;
};
