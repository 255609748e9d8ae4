#pragma once
// A challenge as its tests see it: a small mode that ends when the test says so and counts what the
// world tells it, and the free-roam world with its challenge state opened for reading, on the test
// ground or on a level the test builds in code.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cWidget.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace challengetest
{

/// What the modes of a test went through; modes are deleted by the world, so the record outlives them.
struct sModeLog
{
    int made = 0;
    int zombieDeaths = 0;
    int finishes = 0;
    int completions = 0;
    int checks = 0;
};
inline sModeLog gLog;

/// The outcome a test asks of the running mode.
enum class eOutcome
{
    None,
    Win,
    Lose,
};

/// A mode that wins or loses on the test's word, as a real mode does from its checkEndGame.
class tMode : public cComponentGameMode
{
public:
    tMode(cGameWorldFreeRoam* world, sChallengeData challenge) : cComponentGameMode(world, challenge)
    {
        ++gLog.made;
    }

    void checkEndGame(float) override
    {
        ++gLog.checks;
        if (outcome == eOutcome::Win)
        {
            mResult = ResultSuccess;
            finish(kSuccessFinishDelay);
        }
        else if (outcome == eOutcome::Lose)
            gameOver(2.0f);
        outcome = eOutcome::None;
    }
    void finish(float delay) override
    {
        ++gLog.finishes;
        cComponentGameMode::finish(delay);
        if (mResult == ResultSuccess)
            createResults();
    }
    void completed() override
    {
        ++gLog.completions;
        cComponentGameMode::completed();
    }
    void handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll) override
    {
        ++gLog.zombieDeaths;
        cComponentGameMode::handleZombieDied(zombie, runOver, noRagdoll);
    }
    std::string getDescription() override { return "DRIVE AROUND"; }

    void setWarningTime(float seconds) { mWarningTime = seconds; }

    eOutcome outcome = eOutcome::None;
};

/// A level built by a test in place of the map's file; null plays the test ground.
inline std::function<void(cLevel&)> gBuildLevel;

class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    void loadMap() override
    {
        if (!gBuildLevel)
        {
            cGameWorldFreeRoam::loadMap();
            return;
        }
        auto* terrain = new cLevelComponent_Heightmap();
        terrain->init(33, 33, 4.0f);
        for (int row = 0; row < 33; ++row)
            for (int col = 0; col < 33; ++col)
                terrain->getHeightmap()->setHeightSample(col, row, 0.0f);
        mLevel->addComponent(terrain);
        gBuildLevel(*mLevel);
    }
    cComponentGameMode* makeGameMode(const sChallengeData& challenge) override
    {
        return useRealModes ? cGameWorldFreeRoam::makeGameMode(challenge) : new tMode(this, challenge);
    }

    tMode* mode() const { return dynamic_cast<tMode*>(mRunningChallenge); }
    cLevel* level() const { return mLevel; }
    Tovk::cWidget* progressPanel() const { return mChallengeProgressPanel; }
    bool challengeAnnounced() const { return mAnnounceChallenge; }
    int popupAmount() const { return mResultsPopupAmount; }
    std::vector<int> challengeUids() const
    {
        std::vector<int> uids;
        for (const Tovk::weak_ptr<Tovk::cActor>& actor : mChallengeActors)
            if (actor.get())
                uids.push_back(actor->getUID());
        return uids;
    }

    bool useRealModes = false;
};

inline unsigned templateId(const char* name)
{
    cNodeTemplate* nodeTemplate = cNodeTemplate::get(name);
    return nodeTemplate ? nodeTemplate->getId() : 0;
}

inline cNode_Actor* addNode(cLevel& level, const char* templateName, unsigned uid, Tovk::vec3 position,
                            std::vector<std::pair<const char*, const char*>> properties = {})
{
    auto* node = static_cast<cNode_Actor*>(level.addNode(templateId(templateName), uid));
    node->setPosition(position, false);
    for (const auto& [name, value] : properties)
        node->setProperty(name, value);
    return node;
}

inline void link(cLevel& level, cNode_Actor* source, cNode_Actor* target, unsigned uid)
{
    level.addNode(new cNode_ScriptLink(&level, source, target, uid));
    const int index = level.getNodeCount() - 1;
    source->addLink(index);
    target->addLink(index);
}

/// The text of a label or multi-line label; empty for other widgets.
inline std::string textOf(const Tovk::cWidget* widget)
{
    if (auto* label = dynamic_cast<const Tovk::cLabel*>(widget))
        return label->getText();
    if (auto* multi = dynamic_cast<const Tovk::cMultiLabel*>(widget))
        return multi->getLocalizedText();
    return "";
}

/// The widgets under `root` (itself included) whose text is `text`.
inline int countText(Tovk::cWidget* root, const std::string& text)
{
    if (!root)
        return 0;
    int count = textOf(root) == text ? 1 : 0;
    for (const auto& child : root->getChildren())
        count += countText(child.widget.get(), text);
    return count;
}

} // namespace challengetest
