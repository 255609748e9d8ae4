/*
 * Offers a challenge at a spot in the world and hands it to the free-roam world when the player
 * accepts. Each update places the nodes, then portalTriggerStep turns recorded contact into
 * activate, which builds the panel on the HUD, or deactivate, which starts its closing timer. The
 * button handler calls play, and play passes the record from challengeData to enterPortal. A
 * stored result in cUserData decides the marker model, the first choice of reward and whether
 * updateUI still shows the cup.
 */
#include "Game/Actors/Challenges/cActorGameModePortal.h"

#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Portals/PortalTutorial.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/cGameWorldHmap.h"
#include "Game/World/ePlayState.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

using namespace Tovk;

namespace
{
constexpr const char* kSpotModel = "models/gameobjects/challenge_spot.r3d";
constexpr const char* kMarkerModel = "models/gameobjects/poi_challenge_marker.r3d";
constexpr const char* kDoneMarkerModel = "models/gameobjects/poi_challenge_marker_done.r3d";
constexpr const char* kCupImage = "images/overlay_cup.png";
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kModePictures = "images/Mini_Games.png";
constexpr const char* kTutorialText =
    "STOP IN THE BLUE CIRCLE TO #05FF32START A CHALLENGE#FFFFFF AND #05FF32EARN REWARDS!#FFFFFF";
constexpr float kTutorialTextWidth = 650.0f;
constexpr float kTutorialTextY = 310.0f;
constexpr float kPanelOpacity = 0.7f;
constexpr int kEditorFlag = 2;

// The table of these rows also serves isNamedMode, so a mode without a row gets no picture of its
// own and cannot be started by play.
struct sModeTile
{
    int mode;
    int tile;
};
// Tiles of the mode picture sheet.
constexpr sModeTile kModeTiles[] = {
    {eMapGameMode::Survival, 4},       {eMapGameMode::Defense, 7},   {eMapGameMode::Rampage, 5},
    {eMapGameMode::CheckpointHunt, 2}, {eMapGameMode::Transport, 1}, {eMapGameMode::BossFight, 3},
    {eMapGameMode::Pusher, 0},         {eMapGameMode::RingJump, 6},
};

int modeTile(int mode)
{
    for (const sModeTile& row : kModeTiles)
        if (row.mode == mode)
            return row.tile;
    // A mode without a row falls back to tile 0, which is also the picture of Pusher.
    return 0;
}

// The eight modes the editor names; any other value has no mode to run.
bool isNamedMode(int mode)
{
    for (const sModeTile& row : kModeTiles)
        if (row.mode == mode)
            return true;
    return false;
}

struct sDifficultyLook
{
    const char* text;
    sGuiColor3f colour;
};
// Indexed by the difficulty value, so the order has to stay 0, 1, 2 as in the editor's list.
constexpr sDifficultyLook kDifficultyLooks[] = {
    {"EASY", {0.0f, 1.0f, 0.0f}},
    {"MEDIUM", {1.0f, 0.4627451f, 0.12941177f}},
    {"HARD", {1.0f, 0.0f, 0.0f}},
};
constexpr sDifficultyLook kOtherDifficulty = {"EASY", {1.0f, 1.0f, 1.0f}};

const sDifficultyLook& difficultyLook(int difficulty)
{
    // Values outside 0 to 2 must not reach the array. The editor's Tutorial, value 3, therefore
    // reads EASY in white instead of green.
    return difficulty >= 0 && difficulty < 3 ? kDifficultyLooks[difficulty] : kOtherDifficulty;
}

// The cast gives null for a null world as well as for one of another class, so callers need just
// one test.
cGameWorldFreeRoam* freeRoam(cGameWorld* world)
{
    return dynamic_cast<cGameWorldFreeRoam*>(world);
}
} // namespace

void cActorGameModePortal::registerClass()
{
    cAttributes mode;
    mode.groupName = "GameMode";
    // The attributes with the bare group name are copied for each list, which keeps the mode names
    // out of the difficulty list.
    cAttributes modeList = mode;
    modeList.editorEnum("CheckPointHunt", 5, "TimeTrial", 3, "TowerDefense", 2, "Taxi", 6, "Bossfight", 7,
                        "Tologatos", 8, "Survival", 1, "Jump", 9, nullptr);
    cAttributes difficulty = mode;
    difficulty.editorEnum("Easy", 0, "Medium", 1, "Hard", 2, "Tutorial", 3, nullptr);
    Reflect::begin();
    Reflect::property("XpReward", &cActorGameModePortal::getXpReward, &cActorGameModePortal::setXpReward);
    Reflect::property("GemReward", &cActorGameModePortal::getGemReward, &cActorGameModePortal::setGemReward);
    Reflect::property("GameModeParam", &cActorGameModePortal::getGameModeParam,
                      &cActorGameModePortal::setGameModeParam);
    Reflect::property("GameMode", &cActorGameModePortal::getGameMode, &cActorGameModePortal::setGameMode,
                      false, modeList);
    Reflect::property("Difficulty", &cActorGameModePortal::getDifficulty,
                      &cActorGameModePortal::setDifficulty, false, difficulty);
    Reflect::property("SecondGMParam", &cActorGameModePortal::getSecondGMParam,
                      &cActorGameModePortal::setSecondGMParam);
}

cActorGameModePortal::cActorGameModePortal() = default;

cActorGameModePortal::~cActorGameModePortal()
{
    // After destroy these are null already; the deletes matter for a portal that goes without it.
    delete mSpotNode;
    delete mMarkerNode;
    delete mThirdNode;
}

bool cActorGameModePortal::hasResult() const
{
    const cUserData* user = cUserData::mSingleton;
    if (!user)
        return false;
    const int map = user->getCurrentMap();
    const float time = user->getChallengeBestTime(map, mUID);
    // A score of 1 or more is enough by itself. Otherwise the time decides, with both 0 and the
    // largest float read as no time: score 0 with time 42.5 is a result, score 0 with time 0 is
    // not.
    return user->getChallengeBestScore(map, mUID) >= 1 ||
           (time != 0.0f && time != std::numeric_limits<float>::max());
}

bool cActorGameModePortal::challengeRunning() const
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    return world && world->getRunningChallenge();
}

void cActorGameModePortal::create(cGameWorld* world)
{
    mSpotModel = kSpotModel;
    mScaleMod = {kBoxSize, kBoxSize, kBoxSize};
    cActorTrigger::create(world);
    if (!world)
        return;
    mSpotNode = new cRenderNodeModel(world->getRenderWorld(), mSpotModel.c_str(), 0);

    // Read before the marker is built because it picks the model; update watches for a result that
    // arrives later.
    mCompletedBefore = hasResult();
    mMarkerNode =
        new cRenderNodeModel(world->getRenderWorld(), mCompletedBefore ? kDoneMarkerModel : kMarkerModel, 0);
    // The same two cups spin over every portal, so the copies in view share their draws.
    mMarkerNode->setDynamicBatching(true);

    // Chosen once per object. destroy leaves mRewardChosen set, so creating the portal again
    // neither rolls a new reward nor overwrites mGemReward.
    if (!mRewardChosen)
    {
        mRewardChosen = true;
        if (mCompletedBefore)
            setRandomRewardType();
        else
            mRewardType = RewardFirstGems;
    }

    if (world->isEditorMode())
    {
        mSpotNode->setFlags(kEditorFlag, true);
        if (mEditorNode)
            mEditorNode->setFlags(kEditorFlag, true);
    }
}

void cActorGameModePortal::destroy()
{
    cActorTrigger::destroy();
    mOverlay.destroy();
    mOverlayShown = false;
    delete mSpotNode;
    // Cleared because the destructor deletes the same pointers, and setEnablePortal and placeNodes
    // test them for null.
    mSpotNode = nullptr;
    delete mMarkerNode;
    mMarkerNode = nullptr;
    delete mThirdNode;
    mThirdNode = nullptr;
    removeTutorial();
    removePanel();
}

bool cActorGameModePortal::hasRenderNode(cRenderNode* node)
{
    return node && (node == mSpotNode || node == mMarkerNode || cActorTrigger::hasRenderNode(node));
}

void cActorGameModePortal::setEnablePortal(bool enabled)
{
    // Remembered as well as applied, since replaceMarker may build a new node while the portals
    // are hidden.
    mPortalShown = enabled;
    for (cRenderNodeModel* node : {mSpotNode, mMarkerNode, mThirdNode})
        if (node)
            node->setFlags(1, enabled);
}

void cActorGameModePortal::setRandomRewardType()
{
    if (mWorld && mWorld->isEditorMode())
        return;
    // The roll is 0 to 99, so 51 of the 100 values choose gems, provided the experience is worth
    // at least one. With mXpReward 100 the gems are 100 / 35 = 2, rounded down; with 34 the reward
    // is experience whatever the roll.
    const int roll = static_cast<int>(lrand48() % 100);
    if (roll < kGemChance && mXpReward >= kMinXpForGems)
    {
        mRewardType = RewardGems;
        mGemReward = std::max(1, mXpReward / kMinXpForGems);
    }
    else
    {
        mRewardType = RewardXp;
    }
}

sChallengeData cActorGameModePortal::challengeData() const
{
    sChallengeData data;
    data.mGameMode = mGameMode;
    data.mPortalId = mUID;
    // One of the two rewards is always zeroed. A first completion with 100 experience and 10 gems
    // set hands over 0 experience and 10 gems.
    data.mXpReward = mRewardType == RewardXp ? mXpReward : 0;
    data.mGemReward = mRewardType != RewardXp ? mGemReward : 0;
    data.mDifficulty = mDifficulty;
    data.mModeParam = mGameModeParam;
    data.mModeParam2 = mSecondGMParam;
    return data;
}

void cActorGameModePortal::play()
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    // A portal placed with a mode the game does not have would start a challenge with nothing to run.
    if (!world || !isNamedMode(mGameMode))
        return;
    world->enterPortal(challengeData());
}

void cActorGameModePortal::update(float dt)
{
    // Comes before the active test, so the marker of an inactive portal keeps turning.
    placeNodes(dt);
    if (!mActive)
    {
        // Forgetting the contact makes a portal that is switched on again under the player count
        // as newly entered.
        mInsideThisFrame = false;
        mInsideLastFrame = false;
        return;
    }
    if (mWorld && mWorld->isEditorMode())
        return;

    portalTriggerStep();
    // Runs after the trigger step, so a timer set by a Leave in this frame already loses dt: from
    // 1.0 s with a dt of 0.25, 0.75 s remain. A timer of 0 means no closing is due.
    if (mPanelCloseTimer > 0.0f)
    {
        mPanelCloseTimer -= dt;
        if (mPanelCloseTimer <= 0.0f)
        {
            mPanelCloseTimer = 0.0f;
            removePanel();
        }
    }
    // The result is polled here. Setting mCompletedBefore ends the polling, so the marker is
    // swapped once, and updateUI takes the cup away.
    if (!mCompletedBefore && hasResult())
    {
        mCompletedBefore = true;
        replaceMarker(kDoneMarkerModel);
    }
}

void cActorGameModePortal::placeNodes(float dt)
{
    const bool editor = mWorld && mWorld->isEditorMode();
    if (mEditorNode && mWorld && mWorld->showsEditorModels())
        mEditorNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 2.0f);
    if (mSpotNode)
    {
        // In play the spot lies on the height map's ground below the portal; the editor, and
        // worlds without a height map, use the portal's own height.
        float ground = mPosition.y;
        if (!editor)
            if (auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld))
                ground = hmap->getGroundHeight(mPosition.x, mPosition.y, mPosition.z);
        mSpotNode->setTransform(mPosition.x, ground, mPosition.z, mOrientation.x, mOrientation.y,
                                mOrientation.z, mOrientation.w, 1.0f, 1.0f, 1.0f);
    }
    // At 1.5 rad/s a full turn takes about 4.2 s.
    mMarkerAngle += kSpinRate * dt;
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y + kMarkerHeight, mPosition.z, 0.0f, mMarkerAngle,
                                  0.0f, kMarkerScale, kMarkerScale, kMarkerScale);
}

void cActorGameModePortal::portalTriggerStep()
{
    const bool inside = mInsideThisFrame;
    if (inside && !mInsideLastFrame)
    {
        cGameWorldApocalypse* game = dynamic_cast<cGameWorldApocalypse*>(mWorld);
        // Entering asks for a running drive because it opens the panel. The Leave branch below has
        // no such test, so a panel can close in other play states too.
        if (game && game->getPlayState() == ePlayState::Running)
        {
            mEnter.raise(mWorld);
            activate(0, nullptr);
        }
    }
    if (inside && mOneHit)
        mActive = false;
    if (!inside && mInsideLastFrame)
    {
        mLeave.raise(mWorld);
        deactivate(0, nullptr);
    }
    // Updated even when Enter was held back, so a player who came in outside Running has to leave
    // and return to open the panel.
    mInsideLastFrame = inside;
    mInsideThisFrame = false;
}

void cActorGameModePortal::replaceMarker(const char* model)
{
    if (!mWorld)
        return;
    delete mMarkerNode;
    mMarkerNode = new cRenderNodeModel(mWorld->getRenderWorld(), model, 0);
    // A new node knows nothing of the old one's settings, so batching and, below, visibility are
    // applied again.
    mMarkerNode->setDynamicBatching(true);
    // A finished challenge stores its result while the world still hides the portals.
    if (!mPortalShown)
        mMarkerNode->setFlags(1, false);
}

void cActorGameModePortal::activate(int, const void*)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    // A panel that is still open is kept instead of a second one being stacked on it, and none
    // opens during a challenge.
    if (mPanel.get() || !world || world->getRunningChallenge())
        return;
    cDockLayout* layer = world->getHudDock();
    if (!layer)
        return;

    auto* panel = new cWidget();
    // Halfway to the right edge of the safe area: an mSafeAreaMax.x of 1280 gives 640.
    panel->setPosition({layer->mSafeAreaMax.x * 0.5f, 0.0f});
    layer->addChild(panel, kPanelZ, kTagPanel);
    // The widget tree holds the panel while this weak pointer just watches it, which is why other
    // methods ask get() before using it.
    mPanel = panel;
    mPanelCloseTimer = 0.0f;

    auto* box = new cSprite9Patch(kDialogImage, {600.0f, 250.0f});
    box->setOpacity(kPanelOpacity);
    box->setPosition({0.0f, 168.0f});
    box->setActive(true);
    panel->addChild(box, 0, kTagBox);

    auto* picture = new cAnimSprite(kModePictures, {125.0f, 125.0f});
    picture->setTileIndexInt(modeTile(mGameMode));
    picture->setPosition({96.0f, 140.0f});
    box->addChild(picture, 1, kTagPicture);

    const sDifficultyLook& look = difficultyLook(mDifficulty);
    auto* difficulty = new cLabel(LocalizedStringPrintf("%s", look.text), static_cast<cFont*>(nullptr));
    difficulty->setAnchorPoint({0.5f, 0.5f});
    difficulty->setPosition({98.0f, 61.0f});
    difficulty->setColor(look.colour);
    box->addChild(difficulty, 1, kTagDifficulty);

    auto* start = new cButtonNormal(cLocalizedString("START!"));
    start->setPosition({325.0f, 56.0f});
    start->setTouchExtend({25.0f, 25.0f, 25.0f, 25.0f});
    start->mOnPressed.addHandler(this, &cActorGameModePortal::onButtonPressed);
    box->addChild(start, 1, 0);

    auto* name =
        new cLabel(LocalizedStringPrintf("%s", getGameModeName(static_cast<eMapGameMode::Enum>(mGameMode))),
                   static_cast<cFont*>(nullptr));
    name->setPosition({320.0f, 205.0f});
    box->addChild(name, 1, kTagName);

    // Makes the same choice as challengeData, so the label shows the amount that is handed over.
    // Change the two together.
    auto* reward = new cLabel(mRewardType != RewardXp ? LocalizedStringPrintf("REWARD: \x01%d", mGemReward)
                                                      : LocalizedStringPrintf("REWARD: \x02%d", mXpReward),
                              static_cast<cFont*>(nullptr));
    reward->setPosition({325.0f, 140.0f});
    reward->setScale(0.9f);
    box->addChild(reward, 1, kTagReward);

    cUserData* user = cUserData::mSingleton;
    // The hint returns with later panels until its flag is stored, which onButtonPressed does;
    // walking away without starting does not count as seen.
    if (user && !(user->getTutorialFlags() & kTutorialFlag) && !mTutorialLayer.get())
        mTutorialLayer =
            PortalTutorial::show(*world, panel, start, kTutorialText, kTutorialTextWidth, kTutorialTextY);
}

void cActorGameModePortal::deactivate(int, const void*)
{
    // With a challenge running, neither the timer nor the hint is touched.
    if (challengeRunning())
        return;
    // update counts this down and then calls removePanel, which copes with a panel that is already
    // gone.
    mPanelCloseTimer = kCloseSeconds;
    removeTutorial();
}

void cActorGameModePortal::onButtonPressed(cButton* button)
{
    cGameWorldFreeRoam* world = freeRoam(mWorld);
    if (!world || !mPanel.get() || !button || button->getTag() != 0)
        return;
    // The button is a child of the panel, so it is not used again once removePanel has run.
    play();
    removePanel();
    if (mTutorialLayer.get())
    {
        removeTutorial();
        // Or-ing keeps the flags of other hints: 5 becomes 5 | 64 = 69.
        if (cUserData* user = cUserData::mSingleton)
            user->setTutorialFlags(user->getTutorialFlags() | kTutorialFlag);
    }
}

void cActorGameModePortal::removePanel()
{
    if (cWidget* panel = mPanel.get())
        panel->removeFromParent();
    mPanel = nullptr;
    // Stopping the timer keeps an old countdown from closing a panel opened later.
    mPanelCloseTimer = 0.0f;
}

void cActorGameModePortal::removeTutorial()
{
    cTutorialLayer* layer = mTutorialLayer.get();
    if (!layer)
        return;
    // Taken down through PortalTutorial, the counterpart of the show call in activate, and not
    // simply removed from its parent.
    PortalTutorial::hide(dynamic_cast<cGameWorldApocalypse*>(mWorld), layer);
    mTutorialLayer = nullptr;
}

void cActorGameModePortal::updateUI(float)
{
    cGameWorldApocalypse* game = dynamic_cast<cGameWorldApocalypse*>(mWorld);
    if (!mActive || !game || game->isEditorMode())
        return;
    const vec3 player = game->getPlayerPos();
    const float dx = player.x - mPosition.x;
    const float dy = player.y - mPosition.y;
    const float dz = player.z - mPosition.z;
    // Squares are compared to spare the root. An offset of 120 in x and 160 in z gives 14400 +
    // 25600 = 40000, exactly 200 units, which is just too far.
    const bool near = dx * dx + dy * dy + dz * dz < kCupDistanceSquared;
    if (!mCompletedBefore && near)
    {
        // The overlay is made on the first near frame and destroyed when the player moves off or
        // gets a result; mOverlayShown keeps create and destroy paired.
        if (!mOverlayShown)
        {
            mOverlay.create(mWorld, kCupImage);
            mOverlayShown = true;
        }
        mOverlay.update({mPosition.x, mPosition.y + kCupHeight, mPosition.z}, mWorld);
    }
    else if (mOverlayShown)
    {
        mOverlay.destroy();
        mOverlayShown = false;
    }
}
