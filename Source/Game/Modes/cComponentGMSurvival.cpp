/*
 * Keeps zombies coming at the player until a clock runs out, and fails a player who stays outside
 * a round area for too long. setup collects the spawn areas, the boundary mesh and the car's
 * starting place from the challenge's actors. update drives three timers, for the time left, the
 * next wave and the warning, while checkEndGame turns the time left into a win and starts or
 * cancels the warning. Waves are drawn from a table of sets: mCurrentWave holds what is still to
 * be spawned, and spawnNextWave uses it up and refills it at random.
 */
#include "Game/Modes/cComponentGMSurvival.h"

#include "Core/gui/widgets/cWidget.h"
#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{
/// The zombies a challenge may hold at once, by difficulty; any other difficulty allows 50.
constexpr int kMaxZombiesByDifficulty[] = {40, 60, 80};
constexpr int kOtherMaxZombies = 50;
constexpr float kNoAreaNearer = 999999.0f;

// lrand48 gives no negative numbers, so the remainder is 0 to 4, a set that setCurrentWave
// accepts.
int randomSet()
{
    return static_cast<int>(lrand48() % cComponentGMSurvival::kWaveSets);
}
} // namespace

// Addressed as set * 5 + entry, so set 3 starts at index 15. Since the counts of a set add up to
// the size of a wave, one wave uses up one set. Keep a count above 0 in each set: spawnNextWave
// draws sets until it has placed its zombies, and would not end if the sets gave it none.
const sSurvivalWave cComponentGMSurvival::kWaves[kWaveSets * kWaveEntries] = {
    {"zombie", 1},
    {"zombie_armored", 1},
    {"zombie_corrosive", 2},
    {"zombie_heavy", 1},
    {"", 0},
    {"zombie", 1},
    {"zombie_armored", 2},
    {"zombie_corrosive", 1},
    {"zombie_heavy", 1},
    {"", 0},
    {"zombie", 1},
    {"zombie_armored", 0},
    {"zombie_corrosive", 2},
    {"zombie_heavy", 1},
    {"zombie_exploding", 1},
    {"zombie", 1},
    {"zombie_armored", 0},
    {"zombie_corrosive", 3},
    {"zombie_heavy", 1},
    {"", 0},
    {"zombie", 2},
    {"zombie_armored", 1},
    {"zombie_corrosive", 2},
    {"zombie_heavy", 0},
    {"", 0},
};

void cComponentGMSurvival::registerClass()
{
    Reflect::begin();
}

cComponentGMSurvival::cComponentGMSurvival() = default;

cComponentGMSurvival::cComponentGMSurvival(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
    // Set here and not in setup, so that getDescription can name the seconds before the challenge
    // is set up.
    mTimeLeft = challenge.mModeParam > 0.0f ? challenge.mModeParam : kDefaultTime;
    setCurrentWave(randomSet());
}

cComponentGMSurvival::~cComponentGMSurvival() = default;

void cComponentGMSurvival::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::setup();
    world->changeGMCameraMode(eGameCameraMode::FarChase);
    mKills = 0;
    mElapsed = 0.0f;
    mWarningTime = 0.0f;
    // The range is tested before the table is read, so a negative or unknown difficulty gets the
    // fallback and does not index outside the array.
    mMaxZombies = mDifficulty >= 0 && mDifficulty < static_cast<int>(std::size(kMaxZombiesByDifficulty))
                      ? kMaxZombiesByDifficulty[mDifficulty]
                      : kOtherMaxZombies;

    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        cActor* actor = entry.get();
        if (auto* area = dyn_cast<cActorSurvivalSpawnArea>(actor))
            mSpawnAreas.emplace_back(area);
        else if (auto* mesh = dyn_cast<cActorChallengeMesh>(actor))
        {
            // The first mesh in the list becomes the boundary; later ones are ignored.
            if (!mChallengeArea.get())
                mChallengeArea = mesh;
        }
        else if (auto* point = dyn_cast<cActorSpecialPoint>(actor))
        {
            if (point->getType() == eSpecialPointType::CarPos)
                if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
                    vehicle->setMatrix(point->getPosition(), point->getOrientation());
        }
    }

    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    createGUIElement(ElementWarning, cLocalizedString(kWarningText, FromFLOC));
    // Replaces the 2 s the timer is constructed with, so that the first wave comes sooner. It must
    // be above 0, because update treats 0 as a stopped timer.
    mWaveTimer = kFirstWaveDelay;
}

void cComponentGMSurvival::update(float dt)
{
    if (!mWorld.get())
        return;
    // The state as the previous frame left it, after what this update changed following the base's.
    const int before = mFrameEndState;
    cComponentGameMode::update(dt);
    // Tested again because the world may be gone once the base's update returns.
    if (!mWorld.get())
        return;
    if (mState == StateRunning)
    {
        mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        mElapsed += dt;
        if (mWaveTimer > 0.0f)
        {
            mWaveTimer -= dt;
            if (mWaveTimer <= 0.0f)
            {
                // Restarted from the full interval, so a long frame's overshoot is dropped and one
                // update brings at most one wave. A wave skipped for want of a spawn area is tried
                // again 2 s later.
                mWaveTimer = kWaveInterval;
                spawnNextWave();
            }
        }
        // 0 means that no warning is running. checkEndGame sets the timer when the player leaves;
        // the failure itself is declared here when it runs out.
        if (mWarningTime > 0.0f)
        {
            mWarningTime -= dt;
            if (mWarningTime <= 0.0f)
                gameOver(kSuccessFinishDelay);
        }
        updateGUI(dt);
    }
    if (mState == StateFinishing && before != StateFinishing)
        announceOutcome();
    // Stored last, so a game over from the warning above is announced in this update and not again
    // in the next.
    mFrameEndState = mState;
}

void cComponentGMSurvival::updateGUI(float dt)
{
    if (!mWorld.get())
        return;
    cComponentGameMode::updateGUI(dt);
    updateGUIElement(ElementText0, LocalizedStringPrintf("#0077FF%s", "TIME LEFT"));
    updateGUIElement(ElementText1, LocalizedStringPrintf("%s", FormatTimeShortSecOnly(mTimeLeft).c_str()));
}

void cComponentGMSurvival::checkEndGame(float)
{
    cGameWorldFreeRoam* world = mWorld.get();
    // Once an outcome stands, neither the clock nor leaving the area can change it.
    if (!world || mResult != ResultUndecided)
        return;
    if (mTimeLeft <= 0.0f)
    {
        mResult = ResultSuccess;
        sendResultsScore(mKills);
        finish(kSuccessFinishDelay);
        return;
    }
    cActorChallengeMesh* area = mChallengeArea.get();
    // Without a boundary mesh the player cannot fail by leaving. The grace time keeps the first
    // moments of the run from raising a warning.
    if (!area || mElapsed <= kLeavingGrace)
        return;
    const vec3 offset = world->getPlayerPos() - area->getPosition();
    const float reach = area->getScaleMod().x;
    // Compares squares to spare the root. Height counts too, so the area is a sphere with the
    // mesh's x scale as its radius: with a reach of 50, an offset of (30, 0, 40) gives 2500
    // against 2500 and is still inside.
    if (offset.lengthSquared() > reach * reach)
    {
        // Started once per exit; setting it again on later checks outside would keep it from ever
        // running out.
        if (mWarningTime <= 0.0f)
        {
            mWarningTime = kLeavingSeconds;
            if (cWidget* warning = getGUIElement(ElementWarning))
                warning->setVisible(true);
        }
    }
    else
    {
        // Coming back cancels the countdown, so the next exit gets the full 3 s again.
        mWarningTime = 0.0f;
    }
}

void cComponentGMSurvival::finish(float delay)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::finish(delay);
    world->changeGMCameraMode(world->getPreviousCameraMode());
    world->clearGMNodes();
}

void cComponentGMSurvival::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !zombie)
        return;
    // Goes from 5 s towards the zombie's own respawn time by a random share: with a respawn time
    // of 15 s and a fraction of 0.5, the delay is 5 + 0.5 * 10 = 10 s.
    const float delay = kEchoMinDelay + Tovk::randomFraction() * (zombie->getRespawnTime() - kEchoMinDelay);
    world->handleZombieEchoes(zombie, delay);
    world->handleZombieDied(zombie, runOver, noRagdoll, zombie->getPortalID() == -1);
    ++mKills;
}

std::string cComponentGMSurvival::getDescription()
{
    char text[128];
    std::snprintf(text, sizeof(text),
                  "#FF7535Survive#FFFFFF for #FF7535%ds#FFFFFF without leaving the challenge area! Fight or "
                  "avoid it's up to you.",
                  static_cast<int>(mTimeLeft));
    return text;
}

void cComponentGMSurvival::setCurrentWave(int set)
{
    if (set < 0 || set >= kWaveSets)
        return;
    for (int i = 0; i < kWaveEntries; ++i)
    {
        mCurrentWave[i] = kWaves[set * kWaveEntries + i];
        if (mCurrentWave[i].mCount < 1)
            mCurrentWave[i].mTemplateName.clear();
    }
}

bool cComponentGMSurvival::hasAnyZombieLeftInTheWave() const
{
    return std::any_of(std::begin(mCurrentWave), std::end(mCurrentWave),
                       [](const sSurvivalWave& entry) { return entry.mCount >= 1; });
}

int cComponentGMSurvival::calculateZombieNum()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return 0;
    int count = 0;
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
        if (auto* zombie = dyn_cast<cActorZombie>(entry.get()))
            if (zombie->getWorldState() == eActorWorldState::InWorld)
                ++count;
    return count;
}

cActorSurvivalSpawnArea* cComponentGMSurvival::nearestSpawnArea(const vec3& player) const
{
    cActorSurvivalSpawnArea* best = nullptr;
    float bestDistance = kNoAreaNearer;
    for (const weak_ptr<cActorSurvivalSpawnArea>& entry : mSpawnAreas)
    {
        cActorSurvivalSpawnArea* area = entry.get();
        if (!area)
            continue;
        const float distance = (area->getPosition() - player).length();
        // Strictly nearer, so of two areas at the same distance the earlier one stays.
        if (distance < bestDistance)
        {
            best = area;
            bestDistance = distance;
        }
    }
    if (best)
        return best;
    // Reached when no live area beat the starting distance; a far area is still preferred to
    // skipping the wave.
    for (const weak_ptr<cActorSurvivalSpawnArea>& entry : mSpawnAreas)
        if (cActorSurvivalSpawnArea* area = entry.get())
            return area;
    return nullptr;
}

void cComponentGMSurvival::spawnNextWave()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    const vec3 player = world->getPlayerPos();
    // With a maximum of 40, 35 zombies leave room for exactly five and nothing is released; at 36
    // the test is 4 < 5 and the release starts.
    if (mMaxZombies - calculateZombieNum() < kZombiesPerWave)
    {
        int released = 0;
        // A copy: releasing may change the world's list.
        const std::vector<weak_ptr<cActor>> actors = world->getChallengeActors();
        for (const weak_ptr<cActor>& entry : actors)
        {
            auto* zombie = dyn_cast<cActorZombie>(entry.get());
            if (!zombie || zombie->getWorldState() != eActorWorldState::InWorld)
                continue;
            // Zombies within 12 units stay, so none vanishes right beside the player. If they are
            // all that near, nothing is released and the wave still comes, so the maximum is not a
            // hard limit.
            if ((zombie->getPosition() - player).lengthSquared() <= kReleaseDistance * kReleaseDistance)
                continue;
            world->releaseActor(zombie);
            if (++released >= kMaxReleased)
                break;
        }
    }

    // Without a live spawn area the wave is skipped: there is nowhere to put it.
    cActorSurvivalSpawnArea* area = nearestSpawnArea(player);
    if (!area)
        return;
    int toPlace = kZombiesPerWave;
    // With the counts 1, 0, 2, 1, 1, toPlace goes from 5 to 4, 2, 1 and 0. The set is then empty,
    // and another is drawn at once for the next wave. If a set ran out early, the outer loop would
    // go on with the newly drawn one.
    while (toPlace > 0)
    {
        for (sSurvivalWave& entry : mCurrentWave)
        {
            if (toPlace <= 0)
                break;
            if (entry.mCount < 1)
                continue;
            const int n = std::min(entry.mCount, toPlace);
            area->spawn(entry.mTemplateName.c_str(), n, player, kSpawnMinDistance);
            entry.mCount -= n;
            toPlace -= n;
        }
        if (!hasAnyZombieLeftInTheWave())
            setCurrentWave(randomSet());
    }
}
