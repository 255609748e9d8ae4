/*
 * Runs a challenge from the moment a portal is entered until its mode object is deleted. Entry
 * stores the challenge record and schedules two events: the first brakes the car, the second
 * builds the mode, its panel and its actors. Those actors come from the level nodes that a path of
 * script links joins to the portal, and they are tracked by weak pointers so that the end can
 * clear them. mRunningChallenge owns the mode and, together with mChallengeStarting, keeps a
 * second entry out. Ending takes two steps: finishGM settles the result and clears actors and
 * panel, then the next updateRunningChallenge deletes the mode.
 */
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Modes/cComponentGMBossFight.h"
#include "Game/Modes/cComponentGMCheckPointHunt.h"
#include "Game/Modes/cComponentGMJump.h"
#include "Game/Modes/cComponentGMMoveAround.h"
#include "Game/Modes/cComponentGMSurvival.h"
#include "Game/Modes/cComponentGMTaxi.h"
#include "Game/Modes/cComponentGMTimeTrial.h"
#include "Game/Modes/cComponentGMTowerDefense.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Tovk;

namespace
{

constexpr const char* kPortalTemplate = "GameModePortal";
constexpr const char* kCheckPointTemplate = "checkPoint";
constexpr const char* kModeIcons = "images/Mini_Games.png";
constexpr const char* kAbortImage = "images/Button_176.png";
constexpr const char* kDialogImage = "images/dialog_box.png";

// Both delays count from the portal entry, so the car is braked 0.25 s before the mode is made.
// Phase 2 must stay the later one.
constexpr float kPhase1Delay = 0.5f;
constexpr float kPhase2Delay = 0.75f;
constexpr float kIntroOffscreenY = -500.0f;
constexpr float kAbortTouchExtend = 60.0f;
constexpr float kChallengeLostDelay = 2.0f; ///< s from a lost challenge to its end.

// Clearing kills the challenge's zombies inside a small blast around each.
constexpr float kClearBlastRadius = 5.0f;
constexpr float kClearBlastDistance = 1.0f;
constexpr float kClearBlastForce = 1000.0f;
constexpr int kClearBlastDamage = 100000;
// A mode may make further challenge actors while the old ones die; they are cleared in later rounds.
constexpr int kClearRounds = 4;

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;

/// The tile of each mode's icon, by mode id 0 to 9.
constexpr int kModeIconTiles[] = {0, 4, 7, 5, 0, 2, 1, 3, 0, 6};

// Mode 2 gives tile 7. An id outside the table, such as -1 or 10, gives tile 0 instead of reading
// past the array.
int modeIconTile(int mode)
{
    return mode >= 0 && mode < static_cast<int>(std::size(kModeIconTiles)) ? kModeIconTiles[mode] : 0;
}

// Matches the template's full name or its short name. A null node or a node without a template
// matches nothing, so callers may pass the result of a failed lookup.
bool templateNamed(const cNode* node, const char* name)
{
    const cNodeTemplate* nodeTemplate = node ? node->getTemplate() : nullptr;
    return nodeTemplate &&
           (nodeTemplate->getFullName() == name || std::strcmp(nodeTemplate->getName(), name) == 0);
}

// A value set on the node itself overrides the one on its template. Null means that neither has
// the property.
const char* nodeProperty(const cNode_Actor& node, const cNodeTemplate_Actor& actorTemplate, const char* name)
{
    if (const char* own = node.getPropertyValue(name, nullptr))
        return own;
    return actorTemplate.getPropertyValue(name, nullptr);
}

bool isPortalNode(const cNode* node, int portalId)
{
    // A portal's id is the uid of its level node, so both the template and the uid must match;
    // another portal gives false.
    return node && templateNamed(node, kPortalTemplate) && static_cast<int>(node->getUid()) == portalId;
}

// The type tag is checked before the static cast. Null and nodes of other types come back as null,
// which ends a walk along the links.
const cNode_Actor* asActorNode(const cNode* node)
{
    return node && node->getType() == eNodeType::Actor ? static_cast<const cNode_Actor*>(node) : nullptr;
}

// Links are followed in both directions, whichever end they were drawn from. `from` must be one of
// the two ends: for a stranger this returns the source.
cNode* farEnd(const cNode_ScriptLink& link, const cNode* from)
{
    return link.getSource() == from ? link.getTarget() : link.getSource();
}

/// Blinks forever: waits 1.5 s, goes to `first` in 0.5 s, waits 1.5 s, goes to `second` in 0.5 s.
cGuiAction* blinkForever(float first, float second)
{
    return new cGuiRepeatForever(new cGuiSequence(
        new cGuiDelay(1.5f), GuiLinearTo(0.5f, cWidget::getPropertyOpacity(), first, kLinear, 0.0f),
        new cGuiDelay(1.5f), GuiLinearTo(0.5f, cWidget::getPropertyOpacity(), second, kLinear, 0.0f),
        nullptr));
}

} // namespace

// ---- entering a portal ---------------------------------------------------------------------------

void cGameWorldFreeRoam::enterPortal(sChallengeData challenge)
{
    // This also holds for a challenge that has ended but is not deleted yet, so a portal entered
    // in that frame is ignored.
    if (mRunningChallenge)
        return;
    // A second entry before the first one's mode exists would make a second mode over the first.
    if (mChallengeStarting)
        return;
    // A portal whose mode has no class would start a challenge that cannot run.
    if (!cComponentGameMode::isPlayableMode(challenge.mGameMode))
        return;

    enterVehicle();
    clearGMNodes();

    // Without a GUI root only the black curtain is left out; the two phases are scheduled all the
    // same.
    if (cWidget* root = FreeRoamGui::managerRoot())
    {
        cGuiManager* gui = cGuiManager::mSingleton;
        auto* black = new cSprite(gui ? gui->getWhiteImage() : nullptr);
        black->setScale(1000.0f);
        black->setColor({0.0f, 0.0f, 0.0f});
        black->setPosition({0.0f, 0.0f});
        root->addChild(black, 0);
        FadeInHier(black, 0.0f, 0.5f, false, 1.0f);
        FadeOutHier(black, 0.75f, 1.0f, true, false);
    }

    // The scheduled methods receive nothing but a time, so the record waits here for phase 2. It
    // has to be stored before the events are scheduled.
    mPendingChallenge = challenge;
    mChallengeStarting = true;
    getEventQueue().schedule(this, &cGameWorldFreeRoam::activateChallengePhase1Schedule, kPhase1Delay, true);
    getEventQueue().schedule(this, &cGameWorldFreeRoam::activateChallengePhase2Schedule, kPhase2Delay, true);
}

void cGameWorldFreeRoam::activateChallengePhase1Schedule(float)
{
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        vehicle->instantBrake();
}

void cGameWorldFreeRoam::activateChallengePhase2Schedule(float)
{
    // Cleared before the mode is made, so that a creation that comes to nothing does not leave the
    // portals refusing entry.
    mChallengeStarting = false;
    createGMComponent(mPendingChallenge);
    if (!mRunningChallenge)
        return;
    // The start is recorded and saved only once a mode exists; a failed creation leaves the
    // progress untouched.
    if (cUserData* progress = cUserData::mSingleton)
        progress->startChallenge(progress->getCurrentMap(), mPendingChallenge.mPortalId);
    if (cApplication* application = cApplication::mSingleton)
        application->saveConfig(true);
}

// Takes back a portal entry whose mode is not made yet. Both events have to go: phase 2 left in
// the queue would still create the mode after the challenge was called off. Clearing the flag lets
// the next portal entry through.
void cGameWorldFreeRoam::stopChallengeStart()
{
    getEventQueue().unSchedule(
        fastdelegate::MakeDelegate(this, &cGameWorldFreeRoam::activateChallengePhase1Schedule));
    getEventQueue().unSchedule(
        fastdelegate::MakeDelegate(this, &cGameWorldFreeRoam::activateChallengePhase2Schedule));
    mChallengeStarting = false;
}

// The caller owns the result: createGMComponent keeps it in mRunningChallenge and
// deleteRunningChallenge deletes it. A further mode needs a case here and must also pass
// isPlayableMode, or enterPortal turns it away; its icon comes from kModeIconTiles, where an id
// beyond 9 falls back to tile 0.
cComponentGameMode* cGameWorldFreeRoam::makeGameMode(const sChallengeData& challenge)
{
    // The eight modes join here as they are built.
    switch (challenge.mGameMode)
    {
    case eMapGameMode::Survival:
        return new cComponentGMSurvival(this, challenge);
    case eMapGameMode::Defense:
        return new cComponentGMTowerDefense(this, challenge);
    case eMapGameMode::Rampage:
        return new cComponentGMTimeTrial(this, challenge);
    case eMapGameMode::CheckpointHunt:
        return new cComponentGMCheckPointHunt(this, challenge);
    case eMapGameMode::Transport:
        return new cComponentGMTaxi(this, challenge);
    case eMapGameMode::BossFight:
        return new cComponentGMBossFight(this, challenge);
    case eMapGameMode::Pusher:
        return new cComponentGMMoveAround(this, challenge);
    case eMapGameMode::RingJump:
        return new cComponentGMJump(this, challenge);
    default:
        return nullptr;
    }
}

// ---- creating the challenge ----------------------------------------------------------------------

void cGameWorldFreeRoam::createGMComponent(sChallengeData challenge)
{
    // The root is looked up before the mode is made, so returning here leaves no mode without an
    // owner. mRunningChallenge then stays null, which is how phase 2 notices the failure.
    cWidget* root = guiRoot();
    if (!root)
        return;
    cComponentGameMode* mode = makeGameMode(challenge);
    if (!mode)
        return;

    // Only one panel is remembered. Overwriting the pointer without removing the old panel would
    // leave that one on the screen.
    removeChallengeProgressPanel();
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    auto* panel = new cWidget();
    root->addChild(panel, 1);
    mChallengeProgressPanel = panel;
    auto* inner = new cWidget();
    inner->setAnchorPoint({0.0f, 0.0f});
    inner->setPosition({0.0f, 0.0f});
    panel->addChild(inner, 0, kTagChallengeInner);

    // finishGM shows the button again under the same mode condition, so a change to one of the two
    // conditions must be made in the other.
    if (challenge.mGameMode == eMapGameMode::Defense)
        if (cWidget* walk = root->getChildByTagRec(kTagWalkButton))
            walk->setVisible(false);

    const float x = edges.right * 0.5f;
    auto* icon = new cAnimSprite(kModeIcons, {125.0f, 125.0f});
    icon->setTileIndexInt(modeIconTile(challenge.mGameMode));
    icon->setPosition({x, 170.0f});
    inner->addChild(icon, 0);

    // This label and the next share one position and blink in opposite phase: over a cycle of 4 s
    // one fades out while the other fades in, so the spot reads TAP TO and ABORT in turn.
    auto* tapTo = new cLabel(cLocalizedString("TAP TO"), static_cast<const char*>(nullptr));
    tapTo->setPosition({x, 100.0f});
    tapTo->setScale(0.8f);
    inner->addChild(tapTo, 0);
    tapTo->runAction(blinkForever(0.0f, 1.0f));
    auto* abortText = new cLabel(cLocalizedString("ABORT"), static_cast<const char*>(nullptr));
    abortText->setPosition({x, 100.0f});
    abortText->setScale(0.8f);
    abortText->setOpacity(0.0f);
    inner->addChild(abortText, 0);
    abortText->runAction(blinkForever(1.0f, 0.0f));

    // The button is fully transparent and lies on the icon, so the icon and the blinking text
    // serve as its face. The touch area reaches 60 units further on each side.
    auto* abort = new cButtonNormal(kAbortImage, cLocalizedString(""));
    abort->setOpacity(0.0f);
    abort->setScale(0.75f);
    abort->setTouchExtend(
        sGuiVec4{kAbortTouchExtend, kAbortTouchExtend, kAbortTouchExtend, kAbortTouchExtend});
    abort->setPosition({x, 170.0f});
    inner->addChild(abort, 0, kTagAbortButton);
    abort->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);

    // Set before the nodes are created, because an addGMNode call made meanwhile takes its object
    // ids from the running challenge. The mode's setup comes after the nodes, when the level's
    // challenge actors exist.
    mRunningChallenge = mode;
    createGMNodes(challenge.mPortalId);
    mode->setup();
    setGameModePortalsEnabled(false);
    showChallengeIntro(*mode, challenge.mGameMode);
}

void cGameWorldFreeRoam::showChallengeIntro(cComponentGameMode& mode, int gameMode)
{
    cWidget* root = guiRoot();
    if (!root)
        return;
    auto* intro = new cWidget();
    intro->setPosition({0.0f, kIntroOffscreenY});
    root->addChild(intro, 10, kTagChallengeIntro);
    // Slides in for 0.5 s, stays 4.4 s, slides out for 0.3 s and then removes itself, 5.2 s in
    // all. No member points to it, so nothing has to be reset when it goes.
    intro->runAction(new cGuiSequence(
        GuiLinearTo(0.5f, cWidget::getPropertyPosition(), sGuiVec2{0.0f, 0.0f}, kLinear, 0.0f),
        new cGuiDelay(4.4f),
        GuiLinearTo(0.3f, cWidget::getPropertyPosition(), sGuiVec2{0.0f, kIntroOffscreenY}, kLinear, 0.0f),
        new cGuiRemove(), nullptr));

    auto* box = new cSprite9Patch(kDialogImage, {510.0f, 200.0f});
    box->setAnchorPoint({0.5f, 0.0f});
    box->setOpacity(0.7f);
    // 750 is the middle of the 1500 unit wide design space; the labels' x of 255 is likewise the
    // middle of the 510 wide box.
    box->setPosition({750.0f, 50.0f});
    intro->addChild(box, 0);

    auto* name = new cMultiLabel(cLocalizedString(getGameModeName(static_cast<eMapGameMode::Enum>(gameMode))),
                                 660.0f, static_cast<const char*>(nullptr));
    name->setAnchorPoint({0.5f, 0.5f});
    name->setPosition({255.0f, 170.0f});
    name->setScale(0.9f);
    box->addChild(name, 1);
    auto* description = new cMultiLabel(cLocalizedString(mode.getDescription().c_str()), 660.0f,
                                        static_cast<const char*>(nullptr));
    description->setAnchorPoint({0.5f, 0.5f});
    description->setPosition({255.0f, 85.0f});
    description->setScale(0.75f);
    box->addChild(description, 1);
}

void cGameWorldFreeRoam::setGameModePortalsEnabled(bool enabled)
{
    // The class is compared exactly, so an actor of a class derived from the portal would be
    // passed over.
    for (const shared_ptr<cActor>& actor : getActors())
        if (actor && actor->getClass() == cActorGameModePortal::mClassInfo)
            static_cast<cActorGameModePortal*>(actor.get())->setEnablePortal(enabled);
}

// ---- the challenge's actors ----------------------------------------------------------------------

void cGameWorldFreeRoam::createGMNodes(int portalId)
{
    // enterPortal cleared the list too, but that was 0.75 s earlier; actors tracked since then go
    // here.
    clearGMNodes();
    if (!mLevel)
        return;
    // By index: an actor may add nodes to the level while it is made.
    const std::vector<shared_ptr<cNode>>& nodes = mLevel->getNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        cNode* node = nodes[i].get();
        if (!node || node->getType() != eNodeType::Actor)
            continue;
        const cNodeTemplate* nodeTemplate = node->getTemplate();
        if (!nodeTemplate || nodeTemplate->getType() != eNodeTemplateType::Actor)
            continue;
        auto& actorNode = static_cast<cNode_Actor&>(*node);
        const auto& actorTemplate = static_cast<const cNodeTemplate_Actor&>(*nodeTemplate);

        // The roll is 0 to 99, so "30" lets the node through on 0 to 29, "100" always and "0"
        // never. Text that is not a number counts as 0. A node without the property skips the
        // roll. It is rolled anew for each challenge start, so the set of actors can differ
        // between two runs.
        if (const char* chance = nodeProperty(actorNode, actorTemplate, "SpawnChance"))
            if (!(static_cast<int>(lrand48() % 100) < std::atoi(chance)))
                continue;
        if (actorTemplate.mClassName == "cActorAmmoCrate")
            continue;

        // Only linked nodes can belong to a challenge, and portals are left out since they are the
        // ends of the paths, not objects of the challenge.
        if (!actorNode.getLinks().empty() && !templateNamed(node, kPortalTemplate))
        {
            std::vector<cNode_ScriptLink*> visited;
            if (canSpawnObject(&actorNode, node, portalId, visited))
            {
                char id[16];
                std::snprintf(id, sizeof(id), "%d", portalId);
                // The property is set before create, so the portal's id is already on the node
                // while its actor is being made.
                actorNode.setProperty("PortalID", id);
                actorNode.create();
                if (cActor* actor = actorNode.getActor())
                {
                    tuneActorForDifficulty(actor);
                    mChallengeActors.push_back(weak_ptr<cActor>(actor));
                }
            }
        }
        // Reached for nodes outside this challenge too: a zombie whose node already had an actor
        // also gets its template here.
        if (auto* zombie = dyn_cast<cActorZombie>(actorNode.getActor()))
            zombie->setSpawnTemplate(const_cast<cNodeTemplate*>(nodeTemplate));
    }

    // The checkpoint chain starts at the first checkpoint linked to the portal itself.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        cNode* node = nodes[i].get();
        const cNode_Actor* actorNode = asActorNode(node);
        auto* checkPoint = actorNode ? dyn_cast<cActorCheckPoint>(actorNode->getActor()) : nullptr;
        if (!checkPoint)
            continue;
        bool linkedToPortal = false;
        for (int index : actorNode->getLinks())
            if (auto* link = dynamic_cast<cNode_ScriptLink*>(mLevel->getNodeByIndex(index)))
                linkedToPortal = linkedToPortal || isPortalNode(farEnd(*link, node), portalId);
        if (!linkedToPortal)
            continue;
        for (int index : actorNode->getLinks())
        {
            auto* link = dynamic_cast<cNode_ScriptLink*>(mLevel->getNodeByIndex(index));
            cNode* other = link ? farEnd(*link, node) : nullptr;
            if (!other || !templateNamed(other, kCheckPointTemplate) || templateNamed(other, kPortalTemplate))
                continue;
            // Only the first linked checkpoint becomes the next one. With links portal-A-B-C, A
            // gets B here, then addNextWayPointToCp gives B its C, and C, whose only link leads
            // back to B, stays the last.
            if (checkPoint->getNextWaypointUID() == cActorRef::kNone)
            {
                checkPoint->addNextWaypoint(cActorRef(static_cast<int>(other->getUid())));
                addNextWayPointToCp(other, node);
            }
        }
        // One chain per challenge: further checkpoints linked to the portal do not start another.
        break;
    }
}

// Searches depth first. The outer call passes the node itself as `from`, which marks it as the
// start. For crate-spawner-portal the crate's link leads to the spawner, which is no portal, so
// the search goes on there; the spawner skips the link it was reached by, finds the portal on its
// other link and returns true. The list of visited links is shared by the whole search, so a
// branch that failed is not tried again. Another portal's node is walked through like any other
// actor node, while nodes of other types end their branch.
bool cGameWorldFreeRoam::canSpawnObject(cNode_Actor* node, cNode* from, int portalId,
                                        std::vector<cNode_ScriptLink*>& visited)
{
    if (!node || !mLevel)
        return false;
    const bool start = node == from;
    for (int index : node->getLinks())
    {
        auto* link = dynamic_cast<cNode_ScriptLink*>(mLevel->getNodeByIndex(index));
        if (!link)
            continue;
        const bool seen = std::find(visited.begin(), visited.end(), link) != visited.end();
        // The starting node's own links are all taken; beyond it a link is walked once.
        if (seen && !start)
            continue;
        if (!seen)
            visited.push_back(link);
        cNode* other = farEnd(*link, node);
        if (isPortalNode(other, portalId))
            return true;
        if (auto* next = const_cast<cNode_Actor*>(asActorNode(other)))
            if (canSpawnObject(next, node, portalId, visited))
                return true;
    }
    return false;
}

// Continues the chain from `checkpoint`, leaving out `from` so that it does not turn back. In a
// closed ring A-B-C-A, C gets A as its next; the call for A then finds that A already leads to B
// and stops, so the ring stays closed without endless recursion.
void cGameWorldFreeRoam::addNextWayPointToCp(cNode* checkpoint, cNode* from)
{
    const cNode_Actor* actorNode = asActorNode(checkpoint);
    if (!actorNode || !mLevel)
        return;
    auto* checkPoint = dyn_cast<cActorCheckPoint>(actorNode->getActor());
    for (int index : actorNode->getLinks())
    {
        auto* link = dynamic_cast<cNode_ScriptLink*>(mLevel->getNodeByIndex(index));
        cNode* other = link ? farEnd(*link, checkpoint) : nullptr;
        if (!other || other == from || !templateNamed(other, kCheckPointTemplate) ||
            templateNamed(other, kPortalTemplate))
            continue;
        // A checkpoint that already leads somewhere ends the chain here.
        if (!checkPoint || checkPoint->getNextWaypointUID() != cActorRef::kNone)
            continue;
        checkPoint->addNextWaypoint(cActorRef(static_cast<int>(other->getUid())));
        addNextWayPointToCp(other, checkpoint);
    }
}

void cGameWorldFreeRoam::clearGMNodes()
{
    for (int round = 0; round < kClearRounds && !mChallengeActors.empty(); ++round)
    {
        // Dying zombies call back into the mode, which may add actors to the list meanwhile.
        std::vector<weak_ptr<cActor>> actors;
        // The list is emptied by the swap, so actors added during this round land in the member
        // and not in the vector being walked. They are the work of the next round.
        actors.swap(mChallengeActors);
        for (const weak_ptr<cActor>& entry : actors)
        {
            cActor* actor = entry.get();
            if (!actor || actor->getWorldState() == eActorWorldState::NotInWorld)
                continue;
            if (auto* spawner = dyn_cast<cActorZombieSpawnerArea>(actor))
                spawner->setSpawnEnabled(false);
            // A zombie away in the virtual list cannot die where nobody sees it; it is released below
            // like the rest, or it would come back after its challenge.
            auto* zombie = dyn_cast<cActorZombie>(actor);
            if (zombie && actor->getWorld() && actor->getWorldState() == eActorWorldState::InWorld)
            {
                zombie->destroySpecAbility();
                vec3 centre = zombie->getPosition();
                // lrand48 times 2^-31 lies between 0 and 1, so the shift lies between -1 and 1; a
                // draw of 2^30 gives 0.5 and a shift of 0. On both axes together that is at most
                // about 1.41 units, which keeps the zombie well inside the blast radius of 5.
                centre.x += static_cast<float>(lrand48()) * 0x1p-31f * 2.0f - 1.0f;
                centre.z += static_cast<float>(lrand48()) * 0x1p-31f * 2.0f - 1.0f;
                zombie->inExplosionArea(centre, kClearBlastRadius, kClearBlastDistance, kClearBlastForce,
                                        kClearBlastDamage, true);
                // A zombie in the world is left to die from the blast; releasing it here as well
                // would take it away at once.
                continue;
            }
            if (!actor->getWorld() && actor->getWorldState() == eActorWorldState::Purged)
                releaseVirtualActor(actor);
            else
                releaseActor(actor);
        }
    }
    // The entries are weak pointers, so this ends the tracking and destroys no actor.
    mChallengeActors.clear();
}

// Puts an actor that a mode made under the clearing done by clearGMNodes. Unlike the actors from
// level nodes it is not tuned for difficulty here. Without a running challenge `renumber` has no
// effect and the actor keeps its uid.
void cGameWorldFreeRoam::addGMNode(cActor* actor, bool renumber)
{
    if (!actor)
        return;
    if (renumber && mRunningChallenge)
        actor->setUID(mRunningChallenge->getNextObjectID());
    mChallengeActors.push_back(weak_ptr<cActor>(actor));
}

void cGameWorldFreeRoam::deleteGMNode(int uid)
{
    for (auto it = mChallengeActors.begin(); it != mChallengeActors.end(); ++it)
        if (cActor* actor = it->get(); actor && actor->getUID() == uid)
        {
            mChallengeActors.erase(it);
            return;
        }
}

// ---- running, finishing and success --------------------------------------------------------------

void cGameWorldFreeRoam::updateRunningChallenge(float dt)
{
    if (!mRunningChallenge)
        return;
    // An ended challenge lives one more frame, for the deaths of the zombies its end cleared away, and
    // is not run again: its finishing would end it twice.
    if (mRunningChallenge->isFinished())
        deleteRunningChallenge();
    else
        mRunningChallenge->update(dt);
}

// Leaves the challenge's actors, its panel and the disabled portals as they are; finishGM is what
// puts those in order, so it belongs before this.
void cGameWorldFreeRoam::deleteRunningChallenge()
{
    cComponentGameMode* mode = mRunningChallenge;
    if (!mode)
        return;
    // Null first: what destroy sets off must not reach a mode that is going.
    mRunningChallenge = nullptr;
    mode->destroy();
    delete mode;
}

void cGameWorldFreeRoam::finishGM()
{
    // Comes before the check for a mode, because a portal entry still waiting for phase 2 has no
    // mode yet and must be cancelled too.
    stopChallengeStart();
    cComponentGameMode* mode = mRunningChallenge;
    if (!mode || mode->isFinished())
        return;
    // The walk button returns only for a player who is in the car; on foot it stays hidden.
    if (mode->getGameMode() == eMapGameMode::Defense && !getPlayerOnFoot())
        if (cWidget* root = guiRoot())
            if (cWidget* walk = root->getChildByTagRec(kTagWalkButton))
                walk->setVisible(true);
    // A challenge cut short while counting down or running counts as failed. In other states the
    // result is already settled and is left alone.
    if (mode->getState() == cComponentGameMode::StateCountdown ||
        mode->getState() == cComponentGameMode::StateRunning)
    {
        mode->failed();
        mode->finish(-1.0f);
    }
    // Marked finished before the actors are cleared: zombies dying in clearGMNodes call back into
    // the mode, and a nested finishGM then returns at the check above.
    mode->setFinished();
    clearGMNodes();
    refreshMinimapInfoLabels();
    removeChallengeProgressPanel();
    setGameModePortalsEnabled(true);
}

void cGameWorldFreeRoam::failRunningChallenge(bool orCountdown)
{
    cComponentGameMode* mode = mRunningChallenge;
    if (!mode || mode->isFinished())
        return;
    const int state = mode->getState();
    if (state == cComponentGameMode::StateRunning ||
        (orCountdown && state == cComponentGameMode::StateCountdown))
        mode->gameOver(kChallengeLostDelay);
}

// Only raises a flag for the announcement. It neither ends the challenge nor clears anything; that
// is left to finishGM.
void cGameWorldFreeRoam::finishGMSuccess()
{
    mAnnounceChallenge = true;
}

// Gives the portal with this uid a new random reward type and stops at the first match. Nothing
// happens when no such portal is among the world's actors.
void cGameWorldFreeRoam::updateGMPortalReward(int portalId)
{
    for (const shared_ptr<cActor>& actor : getActors())
        if (auto* portal = dyn_cast<cActorGameModePortal>(actor.get());
            portal && portal->getUID() == portalId)
        {
            portal->setRandomRewardType();
            return;
        }
}

void cGameWorldFreeRoam::removeChallengeProgressPanel()
{
    if (mChallengeProgressPanel)
        mChallengeProgressPanel->removeFromParent();
    // Reset so that no pointer to the removed panel remains; a second call then does nothing.
    mChallengeProgressPanel = nullptr;
}

void cGameWorldFreeRoam::addComponentToChallengeGUI(cWidget* widget, int tag)
{
    if (!widget || !mChallengeProgressPanel || mChallengeProgressPanel->getChildCount() == 0)
        return;
    if (cWidget* inner = mChallengeProgressPanel->getChildByIndex<cWidget>(0))
        inner->addChild(widget, 0, tag);
}

void cGameWorldFreeRoam::restartGM(int) {}
