#pragma once

#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"
#include "Game/Modes/cComponentGameMode.h"

#include <string>
#include <vector>

class cActorChallengeMesh;
class cActorSurvivalSpawnArea;

/// One entry of a survival wave: a zombie node template and how many of it.
struct sSurvivalWave
{
    sSurvivalWave() = default;
    sSurvivalWave(const char* templateName, int count) : mTemplateName(templateName), mCount(count) {}

    std::string mTemplateName;
    int mCount = 0;
};

/// SURVIVAL: waves of five zombies come out of the challenge's spawn areas while the time runs; the
/// player wins by staying inside the challenge area until the time is up, and fails after 3 s outside
/// it. Kills are the score. Main thread only.
class cComponentGMSurvival : public cComponentGameMode
{
    TOVK_OBJECT(cComponentGMSurvival, cComponentGameMode)
public:
    static void registerClass();

    static constexpr int kWaveSets = 5;
    static constexpr int kWaveEntries = 5;
    static constexpr int kZombiesPerWave = 5;
    static constexpr float kDefaultTime = 60.0f;   ///< s, when the first mode parameter gives none.
    static constexpr float kFirstWaveDelay = 1.0f; ///< s after the start.
    static constexpr float kWaveInterval = 2.0f;   ///< s.
    static constexpr float kLeavingSeconds = 3.0f; ///< Outside the area this long fails.
    static constexpr float kLeavingGrace = 0.75f;  ///< s of running before leaving is tested.
    static constexpr float kSpawnMinDistance = 10.0f;
    static constexpr float kReleaseDistance = 12.0f; ///< Zombies farther make room for a new wave.
    static constexpr int kMaxReleased = 5;
    static constexpr float kEchoMinDelay = 5.0f; ///< s before a killed zombie may come back.
    static constexpr const char* kWarningText = "#FF0000WARNING - LEAVING CHALLENGE!";

    /// The five sets of five entries; every set holds five zombies.
    static const sSurvivalWave kWaves[kWaveSets * kWaveEntries];

    /// For the class registry: five empty wave entries.
    cComponentGMSurvival();
    cComponentGMSurvival(cGameWorldFreeRoam* world, sChallengeData challenge);
    ~cComponentGMSurvival() override;

    void setup() override;
    void update(float dt) override;
    void updateGUI(float dt) override;
    void checkEndGame(float dt) override;
    void finish(float delay) override;
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll) override;
    bool canDropResources() override { return false; }
    std::string getDescription() override;
    /// setup places the car itself.
    void rotateCar() override {}

    /// Copies that set into the current wave; entries without a count lose their name.
    void setCurrentWave(int set);
    /// Makes room when the zombies near their maximum, then spawns five at the nearest area.
    void spawnNextWave();
    /// Live challenge actors that are zombies.
    int calculateZombieNum();
    bool hasAnyZombieLeftInTheWave() const;

    int getKills() const { return mKills; }
    int getMaxZombies() const { return mMaxZombies; }
    float getTimeLeft() const { return mTimeLeft; }
    float getElapsed() const { return mElapsed; }
    float getWaveTimer() const { return mWaveTimer; }
    float getLeavingTimer() const { return mWarningTime; }
    const sSurvivalWave* getCurrentWave() const { return mCurrentWave; }
    const std::vector<Tovk::weak_ptr<cActorSurvivalSpawnArea>>& getSpawnAreas() const { return mSpawnAreas; }
    cActorChallengeMesh* getChallengeArea() const { return mChallengeArea.get(); }

private:
    /// The live area nearest to the player; the first live one when none is nearer than 999999.
    cActorSurvivalSpawnArea* nearestSpawnArea(const Tovk::vec3& player) const;

    int mKills = 0;
    int mMaxZombies = 0;
    float mTimeLeft = kDefaultTime; ///< s.
    float mElapsed = 0.0f;          ///< s of running.
    float mWaveTimer = kWaveInterval;
    std::vector<Tovk::weak_ptr<cActorSurvivalSpawnArea>> mSpawnAreas;
    Tovk::weak_ptr<cActorChallengeMesh> mChallengeArea;
    sSurvivalWave mCurrentWave[kWaveEntries];
    int mFrameEndState = StateCountdown; ///< The state at the end of the last update.
};
