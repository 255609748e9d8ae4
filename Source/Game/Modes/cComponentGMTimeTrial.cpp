/*
 * Draws a zombie kind and a kill count when the challenge is made, then counts deaths of that kind
 * until the count is reached. The constructor fixes both values, setup clears the counter and
 * brings echoes back, and handleZombieDied raises mKills. The base's update calls checkEndGame
 * while the mode runs, and there the success is recorded and finish called. This class's update
 * wraps the base's to redraw the counter and to announce the outcome once, on the frame the state
 * turns to finishing.
 */
#include "Game/Modes/cComponentGMTimeTrial.h"

#include "Core/gui/widgets/cWidget.h"
#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{

constexpr int kDifficulties = 4;
constexpr int kDefaultKillsNeeded = 10;

// One row per kind; mKills is indexed by the clamped difficulty, so it needs kDifficulties
// entries.
struct sKillTarget
{
    int mKind;
    int mKills[kDifficulties];
};

// The columns run from difficulty 0 to 3, and the last is smaller than the third in every row:
// exploding zombies are asked for as 1, 3, 5 and then 1.
constexpr sKillTarget kKillTargets[] = {
    {eZombieType::Basic, {30, 60, 100, 15}}, {eZombieType::Armored, {3, 10, 20, 1}},
    {eZombieType::Charger, {3, 8, 15, 1}},   {eZombieType::Exploding, {1, 3, 5, 1}},
    {eZombieType::Spitter, {1, 3, 10, 1}},   {eZombieType::Thrower, {1, 3, 8, 1}},
};

// The special kinds a rampage may ask for, in the order the draw picks them.
constexpr eZombieType::Enum kSpecialKinds[] = {eZombieType::Armored, eZombieType::Spitter,
                                               eZombieType::Exploding, eZombieType::Charger,
                                               eZombieType::Thrower};

constexpr float kPortraitX = 590.0f;
constexpr float kPortraitBelowTop = 137.0f;

int clampedDifficulty(int difficulty)
{
    return std::clamp(difficulty, 0, kDifficulties - 1);
}

} // namespace

int getZombieToKill(int zombieKind, int difficulty)
{
    // Clamping keeps the index inside mKills: -1 reads column 0 and 9 reads column 3.
    const int column = clampedDifficulty(difficulty);
    for (const sKillTarget& row : kKillTargets)
        if (row.mKind == zombieKind)
            return row.mKills[column];
    return kDefaultKillsNeeded;
}

const char* cComponentGMTimeTrial::portraitOf(int zombieKind)
{
    switch (zombieKind)
    {
    case eZombieType::Armored:
        return "images/zombies/portrait_armored.png";
    case eZombieType::Charger:
        return "images/zombies/portrait_heavy.png";
    case eZombieType::Exploding:
        return "images/zombies/portrait_exploding.png";
    case eZombieType::Spitter:
        return "images/zombies/portrait_corrosive.png";
    case eZombieType::Thrower:
        return "images/zombies/portrait_thrower.png";
    default:
        return nullptr;
    }
}

void cComponentGMTimeTrial::registerClass()
{
    Reflect::begin();
}

cComponentGMTimeTrial::cComponentGMTimeTrial() = default;

cComponentGMTimeTrial::cComponentGMTimeTrial(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
    // Clamped before the draw, so a difficulty of 7 is treated as 3 here as well as in the table.
    // At 3 the kind stays Basic and 15 kills are asked; at 1 a draw of 73 picks a special kind,
    // and a charger then needs 8.
    const int difficulty = clampedDifficulty(challenge.mDifficulty);
    // The modulus 5 in the second draw must match the length of kSpecialKinds.
    if (lrand48() % 100 >= kKindChancePercent && difficulty != kDifficulties - 1)
        mZombieKind = kSpecialKinds[lrand48() % 5];
    mKillsNeeded = getZombieToKill(mZombieKind, difficulty);
}

cComponentGMTimeTrial::~cComponentGMTimeTrial() = default;

void cComponentGMTimeTrial::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::setup();
    mKills = 0;
    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    const vec3 player = world->getPlayerPos();
    // One of the two filters is -1 in each call: Basic gives a radius and no kind, a special kind
    // gives itself and no radius.
    if (mZombieKind == eZombieType::Basic)
        world->resetZombieEchoes(player, kEchoRadiusSquared, static_cast<eZombieType::Enum>(-1));
    else
        world->resetZombieEchoes(player, -1.0f, static_cast<eZombieType::Enum>(mZombieKind));
}

void cComponentGMTimeTrial::start()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::start();
    if (mZombieKind == eZombieType::Basic)
        return;
    if (const char* portrait = portraitOf(mZombieKind))
        if (cWidget* dock = hudDock())
            createGUIElement(ElementPicture, portrait,
                             {kPortraitX, FreeRoamGui::edges(dock).top - kPortraitBelowTop});
}

void cComponentGMTimeTrial::update(float dt)
{
    if (!mWorld.get())
        return;
    const int before = mLastState; // as the previous frame ended: finish may come between frames
    cComponentGameMode::update(dt);
    if (mState == StateRunning)
        updateGUI(dt);
    // The base's update may itself reach finish through checkEndGame, so the state is compared
    // after it. On the next frame mLastState is already StateFinishing, and nothing is announced
    // twice.
    if (mState == StateFinishing && before != StateFinishing)
        announceOutcome();
}

void cComponentGMTimeTrial::updateGUI(float)
{
    if (!mWorld.get())
        return;
    const int left = mKillsNeeded - mKills;
    if (left > 0)
    {
        updateGUIElement(ElementText0,
                         cLocalizedString(left > 1 ? "#0077FFZOMBIES LEFT" : "#0077FFZOMBIE LEFT", FromFLOC));
        updateGUIElement(ElementText1, LocalizedStringPrintf("%d", left));
    }
    else
    {
        updateGUIElement(ElementText0, cLocalizedString("", FromFLOC));
        updateGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    }
}

void cComponentGMTimeTrial::checkEndGame(float)
{
    if (!mWorld.get())
        return;
    if (mKills >= mKillsNeeded)
    {
        // finish calls completed() when mResult is already ResultSuccess, so the result has to be
        // set before it.
        mResult = ResultSuccess;
        sendResultsScore(mKills);
        finish(kSuccessFinishDelay);
    }
}

void cComponentGMTimeTrial::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !zombie)
        return;
    // The delay runs from 5 seconds towards the zombie's respawn time: with 25 and a fraction of
    // 0.5 it is 5 + 0.5 * 20 = 15 seconds.
    world->handleZombieEchoes(zombie, kEchoMinSeconds + Tovk::randomFraction() *
                                                            (zombie->getRespawnTime() - kEchoMinSeconds));
    world->handleZombieDied(zombie, runOver, noRagdoll, true);
    // Kinds are compared for equality, so a Basic rampage does not count an armored zombie.
    if (zombie->getZombieType() == mZombieKind)
        ++mKills;
}

std::string cComponentGMTimeTrial::getDescription()
{
    char text[128];
    if (mZombieKind == eZombieType::Basic)
        std::snprintf(text, sizeof(text), "#FF7535Kill %d zombies#FFFFFF to win this challenge!",
                      mKillsNeeded);
    else if (mKillsNeeded == 1)
        std::snprintf(text, sizeof(text), "#FF7535Kill a %s zombie#FFFFFF to win this challenge!",
                      toString(static_cast<eZombieType::Enum>(mZombieKind)));
    else
        std::snprintf(text, sizeof(text), "#FF7535Kill %d %s zombies#FFFFFF to win this challenge!",
                      mKillsNeeded, toString(static_cast<eZombieType::Enum>(mZombieKind)));
    return text;
}
