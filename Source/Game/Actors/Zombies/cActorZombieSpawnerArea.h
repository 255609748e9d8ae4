#pragma once

#include "Core/world/cActorEvent.h"
#include "Core/world/cActorRef.h"
#include "Game/Actors/Base/cActorArea.h"

#include <cstdint>
#include <string>
#include <vector>

class cNodeTemplate;

/// The spawners' own position generator, so that a non-zero seed gives the same points every burst.
class cSpawnRandom
{
public:
    static constexpr uint32_t kMultiplier = 16807;
    static constexpr uint32_t kZeroSeed = 4046791781u; ///< Used in place of a seed of 0.

    explicit cSpawnRandom(uint32_t seed) : mState(seed ? seed : kZeroSeed) {}
    /// Uniform in [0, 1).
    float next();

private:
    uint32_t mState;
};

/// A level rectangle that creates ChildLimit units of one template at random points of its area
/// (inside the inscribed ellipse or the whole rectangle) after a delay or when activated.
class cActorZombieSpawnerArea : public cActorArea
{
    TOVK_OBJECT(cActorZombieSpawnerArea, cActorArea)
public:
    static void registerClass();

    cActorZombieSpawnerArea();

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;

    /// Level action: a burst is due.
    void activate(int parameterType, const void* parameter);
    void addHikingArea(const Tovk::cActorRef& target) { mHikingArea = target; }
    void spawnUnit(const Tovk::vec3& position);

    std::string getSpawnTemplate() const { return mSpawnTemplate; }
    void setSpawnTemplate(const char* name) { mSpawnTemplate = name ? name : ""; }
    int getChildLimit() const { return mChildLimit; }
    void setChildLimit(int count) { mChildLimit = count; }
    float getFirstSpawnDelay() const { return mFirstSpawnDelay; }
    /// A delay above 0 also makes the units rise from the ground.
    void setFirstSpawnDelay(float seconds);
    bool getSpawnEnabled() const { return mSpawnEnabled; }
    void setSpawnEnabled(bool on) { mSpawnEnabled = on; }
    int getSpawnChance() const { return mSpawnChance; }
    void setSpawnChance(int percent) { mSpawnChance = percent; }
    int getSpawnSeed() const { return mSpawnSeed; }
    void setSpawnSeed(int seed) { mSpawnSeed = seed; }
    bool getCircleSpawn() const { return mCircleSpawn; }
    void setCircleSpawn(bool on) { mCircleSpawn = on; }
    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }

protected:
    std::string mSpawnTemplate;
    int mChildLimit = 1;
    float mFirstSpawnDelay = 0.0f;
    bool mSpawnEnabled = false;
    int mSpawnedCount = 0; ///< Never decreases.
    float mDelayTimer = 0.0f;
    int mSpawnChance = 100; ///< Percent.
    int mSpawnSeed = 0;     ///< 0: a new seed every burst.
    bool mCircleSpawn = true;
    int mPortalID = -1;
    Tovk::cActorEvent mZombieDeath; ///< Its links join the "Death" event of every unit spawned.
    Tovk::cActorRef mHikingArea;
    bool mRiseSpawn = false; ///< Units rise out of the ground.
};

/// A rectangle that notices the first zombie inside it.
class cActorZombieTrigger : public cActorArea
{
    TOVK_OBJECT(cActorZombieTrigger, cActorArea)
public:
    static void registerClass();

    cActorZombieTrigger();

    void update(float dt) override;

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    /// Still waiting for its first zombie.
    bool isArmed() const { return mArmed; }

protected:
    int mPortalID = -1;
    Tovk::cActorEvent mEnter;
    bool mArmed = true;
};

/// A spawn point that the survival mode fills with waves, one unit a frame.
class cActorSurvivalSpawnArea : public cActorArea
{
    TOVK_OBJECT(cActorSurvivalSpawnArea, cActorArea)
public:
    static void registerClass();

    static constexpr size_t kQueueReserve = 100;

    /// One unit waiting to be made.
    struct sSpawnInfo
    {
        cNodeTemplate* mTemplate = nullptr;
        float mX = 0.0f;
        float mGroundY = 0.0f;
        float mZ = 0.0f;
        float mCoinsFactor = 1.0f;
        float mDamageFactor = 1.0f;
    };

    cActorSurvivalSpawnArea();

    void update(float dt) override;

    /// Queues count units around the area, away from avoidCenter by at least minDistance.
    void spawn(const char* templateName, int count, Tovk::vec3 avoidCenter, float minDistance);
    void spawn(const char* templateName, int count, Tovk::vec3 avoidCenter, float minDistance,
               Tovk::vec3 base);

    /// Makes one queued unit at once.
    void spawnUnit(cNodeTemplate* nodeTemplate, Tovk::vec3 position, float coinsFactor, float damageFactor);

    int getPortalID() const { return mPortalID; }
    void setPortalID(int id) { mPortalID = id; }
    const std::vector<sSpawnInfo>& getSpawnQueue() const { return mSpawnQueue; }

protected:
    int mPortalID = -1;
    std::vector<sSpawnInfo> mSpawnQueue;
};
