// The gameplay world's in-game interface: the HUD buttons and their dispatcher, pause and resume,
// the exit dialog, the minimap's info boxes, the flying reward numbers, the gem counter, the
// end-of-mission headlines, the player-on-foot effects, restart, and the panels shown over the
// running world through the world's panel dock.

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/state/StateManager.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Pickups/cActorExploreFlag.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cGuiPlaySoundAction.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/IPanel.h"
#include "Game/States/cGSBase.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldApocalypseCallback.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

using namespace Tovk;

namespace
{

constexpr const char* kLogTag = "game";
constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;
constexpr int kHudZ = 3;
constexpr int kButtonStateBit = 4; ///< Switched off on the pause and exit buttons.
constexpr int kVehicleWithoutWeapons = 12;
constexpr int kWeaponShownAsFirst = 5; ///< Shown in the garage as weapon 0.
constexpr float kCoverScale = 1000.0f;
constexpr const char* kEditorState = "editor";
constexpr const char* kBackFromPlay = "back_from_play";
constexpr const char* kGaragePanel = "garage";
// Both ends of this range are included. onButtonPressed drops a tag outside it before its switch,
// so a HUD button numbered 221 would do nothing until the range is widened too.
constexpr int kTagFirstHudButton = 200;
constexpr int kTagLastHudButton = 220;

// The in-game menu's buttons and the HUD's buttons, as onButtonPressed receives them.
namespace eHudButton
{
// These values must equal the tags the buttons are created with, since the press handler knows a
// button only by its tag. ToBase asks the player first through a dialog, while ExitToBase leaves
// at once.
enum Enum : int
{
    Pause = 200,
    ToBase = 201,
    ExitToBase = 202,
    Restart = 203,
    Resume = 204,
    Settings = 205,
    Powerup = 207,
    Chest = 208,
    CloseMenu = 209,
    Camera = 210,
    Minimap = 212,
    MinimapClose = 213,
    MinimapShowAll = 217,
    Walk = 218,
    Use = 219,
    Kick = 220,
};
} // namespace eHudButton

// The buttons that the world adds to its panels.
namespace ePanelButton
{
// These tags go to onGarageButtonPressed, not to onButtonPressed, so they may start at 0 without
// clashing with the HUD's numbers from 200 on.
enum Enum : int
{
    Weapons = 0,
    Garage = 1,
    Play = 2,
    Shop = 3,
};
} // namespace ePanelButton

// Results of the world's message boxes.
constexpr int kResultCancel = 20;
// The result that makes the dialog's handler leave the mission. A box finished with kResultCancel
// passes the same handler and changes nothing.
constexpr int kResultToBase = 21;
constexpr int kResultChange = 11;

// Minimap info box.
constexpr int kTagChestCount = 10;
// The four tags from kTagChestCount to kTagProgress are used by both the small and the large info
// box. That lets refreshMinimapInfoLabels update whichever box is present without knowing which
// one it is.
constexpr int kTagFlagCount = 11;
constexpr int kTagChallengeCount = 12;
constexpr int kTagProgress = 13;
// Has to stay equal to eHudButton::MinimapShowAll, as kTagMinimapClose has to stay equal to
// eHudButton::MinimapClose. The buttons are built with these constants but dispatched through the
// enum.
constexpr int kTagShowAllButton = 217;
// Looked up among the children of the show-all button, not among those of the info box, so it
// needs to be unique only there.
constexpr int kTagShowAllLabel = 2;
constexpr int kTagMinimapClose = 213;
constexpr const char* kPortalTemplate = "GameModePortal";

// Reward numbers and the gem counter.
constexpr char kGemGlyph = 1;
// Like kGemGlyph, a character code written directly in front of the number in a label's text.
constexpr char kXpGlyph = 2;
constexpr sGuiColor3f kBoostedXpColour{0.349f, 1.0f, 0.369f};

// Gives null while there is no engine, so a caller has to test the result before it changes state.
StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

cGuiFiniteTimeAction* scaleTo(float seconds, float scale)
{
    return GuiLinearTo(seconds, cWidget::getPropertyScale(), scale, kLinear, 0.0f);
}

// Accepts null, which lets callers pass the result of child() straight in: a button that was not
// created is skipped without a test at each call.
void show(cWidget* widget, bool visible)
{
    if (widget)
        widget->setVisible(visible);
}

// Null for a missing parent as well as for a missing child, so lookups can be chained from a dock
// that may not exist.
cWidget* child(cWidget* parent, long long tag)
{
    return parent ? parent->getChildByTag(tag) : nullptr;
}

/// A text label for a number or a given text; the text is never read as a format.
cLabel* makeLabel(const std::string& text)
{
    return new cLabel(cLocalizedString(text.c_str(), FromFLOC), static_cast<cFont*>(nullptr));
}

// Labels of one line and of several lines are separate classes with their own setText, so each is
// tried in turn. A widget of another class keeps its content.
void setLabelText(cWidget* widget, const std::string& text)
{
    if (auto* label = dyn_cast<cLabel>(widget))
        label->setText(cLocalizedString(text.c_str(), FromFLOC));
    else if (auto* multi = dyn_cast<cMultiLabel>(widget))
        multi->setText(cLocalizedString(text.c_str(), FromFLOC));
}

std::string number(int value)
{
    return std::to_string(value);
}

// With 42 percent the small box gets "Progress 42%" and the large one gets "42 perc".
std::string progressText(int percent, bool collapsed)
{
    return collapsed ? "Progress " + number(percent) + "%" : number(percent) + " perc";
}

/// A full-screen sprite of the GUI's white image in a colour.
cSprite* makeScreenFill(const sGuiColor3f& colour)
{
    // Without a GUI manager the sprite is made with no image. The colour works as a tint, which is
    // why the image underneath is white.
    cGuiManager* gui = cGuiManager::mSingleton;
    auto* fill = new cSprite(gui ? gui->getWhiteImage() : nullptr);
    // The enlargement is a fixed factor rather than one worked out from the window size, so the
    // fill does not have to follow the screen's resolution.
    fill->setScale(kCoverScale);
    fill->setColor(colour);
    fill->setPosition({0.0f, 0.0f});
    return fill;
}

cButton* makeImageButton(const char* image, long long tag)
{
    auto* button = new cButton(image);
    // The tag is set on the button itself because addPressButton reads it back as the child tag,
    // and onButtonPressed reads it to choose the action.
    button->setTag(tag);
    return button;
}

/// The button that leaves a screen, placed by its right edge: the back key presses it too.
cButton* makeBackButton(const char* image, long long tag, const sGuiVec2& position,
                        const sGuiVec4& touchExtend)
{
    cButton* button = makeImageButton(image, tag);
    button->setShortcutKey(eGuiKey::Back);
    button->setAnchorPoint({1.0f, 0.5f});
    button->setPosition(position);
    button->setStateEnabled(kButtonStateBit, false);
    button->setTouchExtend(touchExtend);
    return button;
}

/// Puts the button under the parent by its tag, its presses handled by the world.
void addPressButton(cGameWorldApocalypse* world, cWidget* parent, cButton* button, int z)
{
    // The button must already carry its tag here. The same number then serves for finding it under
    // its parent and for dispatching its press.
    button->mOnPressed.addHandler(world, &cGameWorldApocalypse::onButtonPressed);
    parent->addChild(button, z, button->getTag());
}

/// How many actors of the class, live or virtual, are not yet in the current map's persistent set.
template <class T> int countUnfinished(const cGameWorldApocalypse& world)
{
    // Without user data the map number falls back to 0 and nothing counts as finished, so each
    // matching actor is counted as remaining.
    cUserData* progress = cUserData::mSingleton;
    const int map = progress ? progress->getCurrentMap() : 0;
    auto unfinished = [&](cActor* actor)
    { return dyn_cast<T>(actor) && !(progress && progress->isActorInSet(map, actor->getUID())); };
    int remaining = 0;
    for (const shared_ptr<cActor>& actor : world.getActors())
        remaining += unfinished(actor.get()) ? 1 : 0;
    // Actors swapped out to the virtual list still belong to the map, so they are counted too. An
    // entry whose mActive is off is passed over before its actor is looked at.
    for (const sVirtualActor& entry : world.getVirtualActors())
        remaining += entry.mActive && unfinished(entry.mActor.get()) ? 1 : 0;
    return remaining;
}

/// Switches off the first mesh whose name holds "muzzle_flash": the garage shows the gun at rest.
void hideMuzzleFlash(cRenderNodeModel& node)
{
    for (int mesh : cRenderNodeModel::getSubMeshIDs(node.getHandle(), true))
    {
        const char* name = node.getMeshName(mesh);
        // The name is tested for null first because strstr must not be given a null pointer. The
        // match is on a part of the name, so "gun_muzzle_flash_01" would qualify.
        if (name && std::strstr(name, "muzzle_flash"))
        {
            node.setMeshFlags(mesh, 1, false, true);
            return;
        }
    }
}

} // namespace

// ---- HUD buttons ----

void cGameWorldApocalypse::setupUI()
{
    // The buttons live under the HUD dock and are placed from its safe area, so without a dock
    // there is nothing to build.
    if (!mHudDock)
        return;
    const sGuiVec2 m = mHudDock->mSafeAreaMax;

    addPressButton(this, mHudDock,
                   makeBackButton("images/ingame_pause.png", kTagPauseButton, {m.x - 30.0f, m.y - 25.0f},
                                  {40.0f, 45.0f, 45.0f, 45.0f}),
                   kHudZ);

    cButton* minimap = makeImageButton("images/Button_176.png", kTagMinimapButton);
    minimap->setAnchorPoint({0.0f, 0.5f});
    minimap->setPosition({10.0f, m.y - 100.0f});
    addPressButton(this, mHudDock, minimap, kHudZ);

    // Walk and Use share the place of the vehicle door control. One of them is hidden at a time:
    // Walk shows while driving, and Use starts hidden here.
    const sGuiVec2 door = mButtonPositions[eControlButtons::VehicleDoor];
    cButton* walk = makeImageButton("images/Player_Walk.png", kTagWalkButton);
    walk->setPosition(door);
    addPressButton(this, mHudDock, walk, kHudZ);

    cButton* use = makeImageButton("images/Player_Use.png", kTagUseButton);
    use->setPosition(door);
    use->setVisible(false);
    addPressButton(this, mHudDock, use, kHudZ);

    cButton* kick = makeImageButton("images/Player_Kick.png", kTagKickButton);
    kick->setPosition(mButtonPositions[eControlButtons::Kick]);
    kick->setTouchExtend({40.0f, 40.0f, 20.0f, 20.0f});
    kick->setVisible(false);
    // Kick listens to the beginning of the press instead of the completed press, so the kick
    // starts as soon as the button is touched. This is why it is not added through addPressButton.
    kick->mOnPressBegan.addHandler(this, &cGameWorldApocalypse::onButtonPressed);
    mHudDock->addChild(kick, kHudZ, kTagKickButton);
}

// Clears mPaused directly instead of going through resumeGame. Callers that open a window run this
// first and pauseGame afterwards; in the reverse order the new pause would be cancelled here.
// Without a tutorial layer the pause state is left alone.
void cGameWorldApocalypse::removeTutorialLayer()
{
    if (!mTutorialLayer)
        return;
    mTutorialLayer->removeFromParent();
    mTutorialLayer = nullptr;
    mTutorialPause = false;
    mPaused = false;
}

void cGameWorldApocalypse::onButtonPressed(cButton* button)
{
    // A null button becomes tag 0, which lies below the HUD range and is therefore ignored.
    const long long tag = button ? button->getTag() : 0;
    if (tag < kTagFirstHudButton || tag > kTagLastHudButton)
        return;
    switch (int(tag))
    {
    case eHudButton::Pause:
        pauseGame(true);
        break;
    case eHudButton::ToBase:
        openExitToBaseDialog();
        break;
    case eHudButton::ExitToBase:
        // A world started from the editor goes back to the editor state. Otherwise the owner of
        // the world decides through the callback, and with neither the press has no effect.
        if (mPlayedFromEditor)
        {
            if (StateManager* states = stateManager())
                states->changeState(kEditorState, kBackFromPlay);
        }
        else if (mCallback)
            mCallback->exitToBase();
        break;
    case eHudButton::Restart:
        restart();
        break;
    case eHudButton::Resume:
        resumeGame();
        break;
    case eHudButton::Settings:
        changePanel("settings");
        break;
    case eHudButton::Powerup:
        // A powerup needs a running, unpaused game, except while a tutorial layer is up: then the
        // press is let through even though the tutorial may hold the game paused.
        if ((!mPaused && mPlayState == ePlayState::Running) || mTutorialLayer)
            usePowerup();
        break;
    case eHudButton::Chest:
        if (mPlayState == ePlayState::WaitResults)
            break;
        // The tutorial goes first because it may hold mPaused. pauseGame would return early on
        // that flag and skip muting the sounds and zeroing the car's inputs.
        removeTutorialLayer();
        pauseGame(false);
        if (showChestSlotWindow())
            mChestWindowShown = true;
        else
            resumeGame();
        break;
    case eHudButton::CloseMenu:
        if (mIngameMenu)
            mIngameMenu->removeFromParent();
        mIngameMenu = nullptr;
        break;
    case eHudButton::Camera:
        // A two-way switch: Chase becomes FarChase, and whatever else is active becomes Chase.
        mCameraMode =
            mCameraMode == eGameCameraMode::Chase ? eGameCameraMode::FarChase : eGameCameraMode::Chase;
        break;
    case eHudButton::Minimap:
        if (mMinimapCollapsed)
        {
            removeTutorialLayer();
            pauseGame(false);
            expandMinimap();
        }
        else
            collapseMinimap();
        break;
    case eHudButton::MinimapClose:
        resumeGame();
        collapseMinimap();
        break;
    case eHudButton::MinimapShowAll:
        toggleFinishedTasks(button);
        break;
    case eHudButton::Walk:
        leaveVehicle();
        break;
    case eHudButton::Use:
        enterVehicle();
        break;
    case eHudButton::Kick:
        if (mPlayerOnFoot)
            mPlayerOnFoot->startKick();
        break;
    default:
        break;
    }
}

// Flips the map window's filter and rewrites the caption in place. The caption names what the next
// press will do, not the present state: once finished tasks are shown it reads "SHOW UNFINISHED".
// createMinimapInfo chooses its caption by the same rule, so the two must be changed together.
void cGameWorldApocalypse::toggleFinishedTasks(cButton* button)
{
    auto* window = dyn_cast<cMiniMapWindow>(child(mMinimapRoot, kTagMinimapWindow));
    if (!window)
        return;
    const bool showFinished = !window->getShowFinishedTasks();
    window->setShowFinishedTasks(showFinished);
    setLabelText(child(button, kTagShowAllLabel), showFinished ? "SHOW UNFINISHED" : "SHOW ALL");
}

void cGameWorldApocalypse::openExitToBaseDialog()
{
    auto* box = new cMessageBox(cLocalizedString("RETURN TO THE BASE"),
                                cLocalizedString("DO YOU WANT TO RETURN TO THE BASE?"),
                                eMessageBoxType::Picture, 0.0f, true);
    box->addButton(kResultCancel, cLocalizedString("CANCEL"));
    box->addButton(kResultToBase, cLocalizedString("TO BASE"));
    cGameData* data = cGameData::mSingleton;
    // The picture is added only when the current vehicle id is known to the game data; the
    // question and both buttons appear either way.
    if (data && data->getVehicleByID(mCurrentVehicleId))
    {
        auto* picture = new cSprite("images/garage/garage_exit.png");
        picture->setPosition({150.0f, 190.0f});
        picture->setScale(1.5f);
        if (cWidget* content = box->getDialog())
            content->addChild(picture, 1);
    }
    box->mOnFinished.addHandler(this, &cGameWorldApocalypse::onExitToBaseMessageBoxFinished);
    box->show();
}

void cGameWorldApocalypse::onExitToBaseMessageBoxFinished(cMessageBox* box)
{
    // The handler runs for each way the box can finish, so the result is compared with the one
    // that means leaving. Other results leave the game as it was.
    if (box && box->mResult == kResultToBase)
        handleExit();
}

void cGameWorldApocalypse::handleExit()
{
    if (mPlayedFromEditor)
    {
        if (StateManager* states = stateManager())
            states->changeState(kEditorState, kBackFromPlay);
    }
    else if (mCallback)
        mCallback->exitToBase();
    // pauseGame mutes the looped sounds and resumeGame normally restores them. This way out does
    // not pass through resumeGame, so the sounds are unmuted here; otherwise they would stay muted
    // after the world is left.
    if (cAudioEngine* audio = cAudioEngine::mSingleton)
        audio->unmuteLoopedSounds();
}

void cGameWorldApocalypse::leaveVehicle()
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    BulletRigidBody* chassis = vehicle ? vehicle->getBone() : nullptr;
    // A player who is already on foot must not be spawned twice, and without a chassis body there
    // is no transform to place the walker by.
    if (mPlayerOnFoot || !chassis)
        return;
    const vec3 box = vehicle->getBoxSize();
    const btVector3 candidates[] = {{box.x + 1.0f, 1.0f, 0.0f},
                                    {-(box.x + 1.0f), 1.0f, 0.0f},
                                    {-(box.z + 1.0f), 1.0f, 0.0f},
                                    {box.z + 1.0f, 1.0f, 0.0f}};
    const btTransform transform = chassis->getMatrix();
    const btQuaternion rotation = transform.getRotation();
    PhysicsWorld* physics = getPhysicsWorld();
    // The spots are tried in order and the first free one is used. If each of them is blocked, the
    // loop ends without spawning and the player stays in the car.
    for (const btVector3& candidate : candidates)
    {
        const btVector3 p = transform * candidate;
        // The ray runs from 3 units above the spot down to it, and a hit on the way counts as
        // blocked. The 3 units are added after the transform, so they point up in the world even
        // when the car is tilted. Without a physics world the first spot is accepted.
        const bool blocked = physics && physics->castRay(p + btVector3(0.0f, 3.0f, 0.0f), p, short(-1)).hit;
        if (!blocked)
        {
            spawnPlayer({p.x(), p.y(), p.z()}, quat{rotation.x(), rotation.y(), rotation.z(), rotation.w()});
            return;
        }
    }
}

// Undoes the on-foot state: the walker is released, the buttons and control groups go back to
// driving, and the car gets its sounds and driver back. playerDied makes the same switch, so a
// change to the controls here usually belongs there as well.
void cGameWorldApocalypse::enterVehicle()
{
    if (!mPlayerOnFoot)
        return;
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::EnterVehicle, 1.0f);
    releaseActor(mPlayerOnFoot);
    // A non-null mPlayerOnFoot is what marks the player as walking. It has to be cleared with the
    // release, both to avoid a stale pointer and to let leaveVehicle work again.
    mPlayerOnFoot = nullptr;
    mControlMode = 1;
    show(child(mHudDock, kTagWalkButton), true);
    show(child(mHudDock, kTagUseButton), false);
    show(child(mHudDock, kTagKickButton), false);
    show(mPedalsGroup, true);
    show(mStickGroup, false);
    if (mPlayerVehicle)
    {
        mPlayerVehicle->resumeSounds();
        mPlayerVehicle->setDriverPresent(true);
    }
}

// ---- Pause and resume ----

void cGameWorldApocalypse::pauseGame(bool withMenu)
{
    // The state is compared by its order in the enum, so a state placed after Running cannot be
    // paused outside the editor. When the game is already paused the call does nothing at all, so
    // pauseGame(true) after pauseGame(false) does not bring up the menu.
    if ((!mPlayedFromEditor && mPlayState > ePlayState::Running) || mRescueRunning || mPaused)
        return;
    mPaused = true;
    if (withMenu)
        createIngameMenu();
    for (cActorVehicle* vehicle : mPlayerVehicles)
    {
        vehicle->pauseSounds();
        // The inputs are zeroed, and the controls reset below, so that a pedal or stick held at
        // the moment of pausing does not still act on the car after the pause.
        vehicle->setSteerAngle(0.0f);
        vehicle->setThrottle(0.0f);
        vehicle->setBrake(0.0f);
    }
    resetControls();
    if (cAudioEngine* audio = cAudioEngine::mSingleton)
        audio->muteLoopedSounds();
}

void cGameWorldApocalypse::resumeGame()
{
    // Calling this when nothing is paused does nothing, which is why restart, back and the chest
    // window's handler call it without checking first.
    if (!mPaused)
        return;
    if (mIngameMenu)
        mIngameMenu->removeFromParent();
    mIngameMenu = nullptr;
    mPaused = false;
    for (cActorVehicle* vehicle : mPlayerVehicles)
        vehicle->resumeSounds();
    if (cAudioEngine* audio = cAudioEngine::mSingleton)
        audio->unmuteLoopedSounds();
}

void cGameWorldApocalypse::onResume()
{
    cUserData* progress = cUserData::mSingleton;
    // The window is not offered over the results or over a chest window that is already open.
    if (mPlayState == ePlayState::WaitResults || mChestWindowShown || !progress)
        return;
    const int slot = progress->getChestOpeningSlot();
    // A negative slot means that no chest is being opened, and it is tested before the slot is
    // used to ask for the timer. A timer of 0 means the opening has run out and the chest is
    // ready.
    if (slot < 0 || progress->getChestTimer(slot) != 0)
        return;
    removeTutorialLayer();
    pauseGame(false);
    if (showChestSlotWindow())
        mChestWindowShown = true;
    else
        resumeGame();
}

// Reports whether a window was put up, because callers pause the game beforehand and have to
// resume it when there is no window to do that later.
bool cGameWorldApocalypse::showChestSlotWindow()
{
    auto* window = new cChestSlotWindow(this, true);
    window->mOnFinished.addHandler(this, &cGameWorldApocalypse::handleChestSlowWindowFinished);
    window->show();
    return true;
}

void cGameWorldApocalypse::handleChestSlowWindowFinished(cChestSlotWindow*)
{
    // The same handler serves a window opened during the drive and one opened over the garage. If
    // the game was not paused, the resume does nothing and only the flag changes.
    resumeGame();
    mChestWindowShown = false;
}

// ---- Restart ----

void cGameWorldApocalypse::restart()
{
    if (mResultsParent)
        mResultsParent->removeFromParent();
    mResultsParent = nullptr;
    mVirtualActors.clear();
    mVirtualActors.reserve(kVirtualActorReserve);
    mNonVirtualAreas.clear();
    mAvoidPowerup = false;
    mAvoidPowerupTime = 0.0f;
    cleanDecals();
    // Has to come while mPlayerVehicles still holds the cars, because resumeGame walks that list.
    // It also takes down the in-game menu.
    resumeGame();
    mExplosionQueue.clear();
    resetControls();
    mNpcMessageActive = false;
    mProjectiles.clear();
    resetCameraState();
    mDestroyables.clear();
    mSide1Destroyables.clear();
    mOtherDestroyables.clear();
    mPlayState = ePlayState::PreStart;
    // The clean-up releases the car and the walker with every other actor, then makes the level's actors
    // again, and those may look for the player's car as they are made: none may be found until the new one.
    mPlayerVehicles.clear();
    mPlayerVehicle = nullptr;
    mPlayerOnFoot = nullptr;
    cleanupLevel();
    mControlMode = 1;
    // Comes after cleanupLevel, which releases the actors present at that time: a car made earlier
    // would be released with them.
    createPlayerVehicle();
    // The three destroyable lists were emptied above and are filled again here, once both the
    // level's actors and the new car exist.
    collectDestroyables();
    mKillCount = 0;
    updatePremium();
    removeTrails();
    mExplosionExceptions.clear();
    mHpBarList.clear();
    if (mPlayerVehicle)
        mHpBarList.push_back(weak_ptr<cActorDestroyable>(mPlayerVehicle));
    bulletTimeEnd();
    // A slow-motion start scheduled before the restart would otherwise fire in the new run, after
    // bulletTimeEnd has already been called.
    getEventQueue().unSchedule(cEventQueue::tCall(this, &cGameWorldApocalypse::bulletTimeStartSchedule));
    // One step of about a sixtieth of a second gives the camera a position from the new car at
    // once, since resetCameraState has just cleared the eye position.
    updateCamera(0.016f);
}

void cGameWorldApocalypse::resetCameraState()
{
    // The current, previous and saved modes are reset together. play() copies the saved mode back
    // when the garage closes, so a value left from before the restart could return there.
    mCameraMode = eGameCameraMode::Chase;
    mPreviousCameraMode = eGameCameraMode::Chase;
    mSavedCameraMode = eGameCameraMode::Chase;
    // A new object replaces the old camera, so nothing it had gathered while following the
    // previous car carries over.
    mCarCamera = std::make_unique<cCarCamera2>();
    mIntroTime = 0.0f;
    mIntroRunning = false;
    mEyePosition = {};
    mYawOffset = 0.0f;
    mIdleTime = kIdleTimeToReturn;
    mYawReturning = false;
    mActionCameraTime = 0.0f;
    mGarageViewPosition = {};
    mGarageWeaponView = false;
    mShakeStrength = 0.0f;
    mShakeDecay = 0.0f;
}

// Actors are released and nodes destroyed first, then the terrain is put back and the actors
// purged, and only then are the nodes created again, so the new ones stand on the restored ground.
void cGameWorldApocalypse::cleanupLevel()
{
    for (const shared_ptr<cActor>& actor : getActors())
        releaseActor(actor.get());
    if (mLevel)
        for (const shared_ptr<cNode>& node : mLevel->getNodes())
            if (node)
                node->destroy();
    restoreTerrainHeights();
    purgeActors();
    createLevelNodes(-1);
}

void cGameWorldApocalypse::restoreTerrainHeights()
{
    cLevelComponent_Heightmap* terrain = mLevel ? mLevel->getComponent<cLevelComponent_Heightmap>() : nullptr;
    cHeightmap* heights = terrain ? terrain->getHeightmap() : nullptr;
    // Both height fields must have the same size, because the copy below takes its length from the
    // live one. With a smaller saved copy it would read past the end.
    if (!heights || !mHeightmapCopy || heights->getWidth() != mHeightmapCopy->getWidth() ||
        heights->getLength() != mHeightmapCopy->getLength())
        return;
    // The width is widened to size_t before the multiplication, so the product is not computed as
    // an int. A field of 257 by 257 gives 66049 heights.
    const std::size_t count = std::size_t(heights->getWidth()) * heights->getLength();
    std::copy(mHeightmapCopy->getHeights(), mHeightmapCopy->getHeights() + count, heights->getHeights());
}

// ---- Gem counter and reward numbers ----

void cGameWorldApocalypse::updatePremium()
{
    // The label is made on the first call that finds a HUD dock, and later calls reuse it. Its
    // anchor is on the right edge, so a longer number grows to the left and stays inside the safe
    // area.
    if (!mGemLabel && mHudDock)
    {
        mGemLabel = makeLabel("");
        mGemLabel->setAnchorPoint({1.0f, 0.5f});
        mGemLabel->setPosition({mHudDock->mSafeAreaMax.x, mHudDock->mSafeAreaMax.y - 85.0f});
        mHudDock->addChild(mGemLabel, 1);
    }
    cUserData* progress = cUserData::mSingleton;
    if (!mGemLabel || !progress)
        return;
    const int gems = progress->getCurrency(eCurrencyType::Gems);
    // In mGemsShown, -1 means that no amount has been written yet. An unchanged amount returns
    // here, so repeated calls neither rewrite the text nor restart the pulse.
    if (mGemsShown != -1 && gems == mGemsShown)
        return;
    // The string constructor takes the count first and then the character: one glyph, followed by
    // the digits.
    setLabelText(mGemLabel, std::string(1, kGemGlyph) + number(gems));
    // The first amount appears without a pulse. A later change, such as 50 to 60, grows the label
    // to 1.3 and back to 1.0 in 0.2 seconds.
    if (mGemsShown != -1)
    {
        // A second change may arrive during the pulse. Stopping the old actions first keeps two
        // sequences from driving the same scale.
        mGemLabel->stopAllActions();
        mGemLabel->runAction(new cGuiSequence(scaleTo(0.1f, 1.3f), scaleTo(0.1f, 1.0f), nullptr));
    }
    mGemsShown = gems;
}

void cGameWorldApocalypse::xpAnim(vec3 position, int amount)
{
    cGuiManager* gui = cGuiManager::mSingleton;
    float sx = 0.0f;
    float sy = 0.0f;
    if (mCamera)
        mCamera->project(position.x, position.y, position.z, &sx, &sy);
    const sGuiVec2 window = gui ? gui->getWindowSize() : sGuiVec2{};
    // The projected values are used as fractions of the window, so 0.5 and 0.25 in a window of
    // 1280 by 720 become the point 640, 180.
    const sGuiVec2 point{sx * window.x, sy * window.y};
    // The label becomes a child of the dock, so the window point is converted to the dock's own
    // coordinates before it is passed on.
    flyXp(mHudDock ? mHudDock->convertToNodeSpace(point) : point, amount, 1.0f, 0.7f);
}

// For rewards that start on the interface. The position is taken as already being in the HUD
// dock's coordinates, so it is not projected or converted.
void cGameWorldApocalypse::xpAnim2D(sGuiVec2 position, int amount)
{
    flyXp(position, amount, 0.8f, 1.0f);
}

// Both reward animations end here, and this is also where the experience is credited. Calling it
// only for the visual effect would give the player the amount as well.
void cGameWorldApocalypse::flyXp(sGuiVec2 position, int amount, float labelScale, float popScale)
{
    if (mHudDock)
    {
        cLabel* label = makeLabel(std::string(1, kXpGlyph) + number(amount));
        label->setPosition(position);
        label->setScale(labelScale);
        label->setVisible(false);
        cUserData* progress = cUserData::mSingleton;
        if (progress && progress->getPassiveItemTimer(ePassiveItem::DoubleExperience) >= 1)
            label->setColor(kBoostedXpColour);
        mHudDock->addChild(label, 2);

        // Without a top panel the goal stays at the starting point: the label does not travel, but
        // the delay and the sound keep their timing.
        sGuiVec2 goal = position;
        if (mTopInfoPanel)
            goal = mHudDock->convertToNodeSpace(mTopInfoPanel->getXpSliderProgressPos());
        // The number waits 0.8 seconds, flies to the experience bar in 0.6 and then plays the
        // sound, 1.4 seconds after the start. The trailing nullptr ends the argument list of the
        // sequence.
        label->runAction(new cGuiSequence(
            new cGuiDelay(0.8f),
            new cGuiEase(2.5f, GuiLinearTo(0.6f, cWidget::getPropertyPosition(), goal, kLinear, 0.0f)),
            new cGuiPlaySoundAction("sounds/xp.wav", 0.7f, 1.0f), nullptr));
        // The 1.4 passed here equals the 0.8 of waiting plus the 0.6 of flight, so the three
        // durations should be changed together.
        AnimateInOutSprite(label, 0.1f, 1.4f, popScale);
    }
    // Outside the dock check on purpose of the result: the experience is added even when there is
    // no HUD to show the label on.
    if (cUserData* progress = cUserData::mSingleton)
        progress->addCurrency(eCurrencyType::Experience, amount, 1.5f);
}

// ---- Minimap info boxes ----

void cGameWorldApocalypse::expandMinimap()
{
    // Must be set before createMinimapInfo is called below, which chooses between the small and
    // the large box by this flag.
    mMinimapCollapsed = false;
    show(child(mMinimapRoot, kTagMinimapDimmer), true);
    const sGuiVec2 m = mHudDock ? mHudDock->mSafeAreaMax : sGuiVec2{};
    if (auto* window = dyn_cast<cMiniMapWindow>(child(mMinimapRoot, kTagMinimapWindow)))
    {
        window->setScale(1.0f);
        window->setIconScale(1.0f);
        const sGuiVec2 size = window->getContentSize();
        // Taking off half the size centres the map on x 520, at the height where the info box is
        // placed. For a map of 500 by 500 and a safe height of 720, x is 750 - 250 - 230 = 270 and
        // y is 360 - 250 - 35 = 75.
        window->setPosition({750.0f - 0.5f * size.x - 230.0f, 0.5f * m.y - 0.5f * size.y - 35.0f});
    }
    createMinimapInfo();
    if (cWidget* button = child(mHudDock, kTagMinimapButton))
        button->setPosition({m.x - 1000.0f, m.y - 100.0f});
}

void cGameWorldApocalypse::collapseMinimap()
{
    mMinimapCollapsed = true;
    show(child(mMinimapRoot, kTagMinimapDimmer), false);
    const sGuiVec2 m = mHudDock ? mHudDock->mSafeAreaMax : sGuiVec2{};
    if (auto* window = dyn_cast<cMiniMapWindow>(child(mMinimapRoot, kTagMinimapWindow)))
    {
        window->setScale(0.4f);
        // The icons are doubled while the map shrinks to 0.4, which keeps them readable on the
        // small map.
        window->setIconScale(2.0f);
        // The content size is the unscaled one, so it is multiplied by the same 0.4 as the scale.
        // With a height of 500 and a safe height of 720, y is 720 - 200 - 2 = 518.
        window->setPosition({0.0f, m.y - 0.4f * window->getContentSize().y - 2.0f});
    }
    createMinimapInfo();
    if (auto* button = dyn_cast<cButton>(child(mHudDock, kTagMinimapButton)))
    {
        button->setTouchExtend({15.0f, 26.0f, 70.0f, 137.0f});
        button->setPosition({10.0f, m.y - 100.0f});
    }
}

// Returns how many chests are still to be found, while the total for the map goes out through the
// reference. calcNumFlags and calcNumChallenges follow the same pattern.
int cGameWorldApocalypse::calcNumChests(int& total)
{
    total = mLootChestCount;
    return countUnfinished<cActorLootChest>(*this);
}

int cGameWorldApocalypse::calcNumFlags(int& total)
{
    total = mExploreFlagCount;
    return countUnfinished<cActorExploreFlag>(*this);
}

int cGameWorldApocalypse::calcNumChallenges(int& total)
{
    total = mGameModePortalCount;
    cUserData* progress = cUserData::mSingleton;
    const int map = progress ? progress->getCurrentMap() : 0;
    int remaining = 0;
    if (mLevel)
        for (const shared_ptr<cNode>& node : mLevel->getNodes())
        {
            cNodeTemplate* kind = node ? node->getTemplate() : nullptr;
            // Challenges are counted from the level's nodes, not from actors. A node counts when
            // its template has exactly the portal's name and no result is stored for its uid on
            // this map. Without user data each portal counts as open.
            if (kind && std::strcmp(kind->getName(), kPortalTemplate) == 0 &&
                !(progress && progress->hasChallengeResult(map, int(node->getUid()))))
                ++remaining;
        }
    return remaining;
}

int cGameWorldApocalypse::computeMapProgress(int& chests, int& flags, int& challenges)
{
    int chestTotal = 0;
    int flagTotal = 0;
    int challengeTotal = 0;
    chests = calcNumChests(chestTotal);
    flags = calcNumFlags(flagTotal);
    challenges = calcNumChallenges(challengeTotal);
    const int total = chestTotal + flagTotal + challengeTotal;
    // With 40 tasks in all and 10 remaining, this gives (1 - 0.25) * 100 = 75. The cast drops the
    // fraction, so 1 remaining of 3 gives 66. A map without tasks reports 0 and avoids the
    // division by zero.
    mMapProgress = total == 0 ? 0 : int((1.0f - float(chests + flags + challenges) / float(total)) * 100.0f);
    return mMapProgress;
}

// Builds the box from scratch for the present state of the minimap. It is needed when the layout
// changes; when only the numbers change, refreshMinimapInfoLabels is enough.
void cGameWorldApocalypse::createMinimapInfo()
{
    if (!mMinimapRoot)
        return;
    // The old box goes first, so repeated calls leave a single box under this tag.
    mMinimapRoot->removeChildByTag(kTagMinimapInfo);
    int chests = 0;
    int flags = 0;
    int challenges = 0;
    const int percent = computeMapProgress(chests, flags, challenges);
    const sGuiVec2 m = mHudDock ? mHudDock->mSafeAreaMax : sGuiVec2{};

    auto addSprite = [](cWidget* box, const char* image, sGuiVec2 at, float scale)
    {
        auto* sprite = new cSprite(image);
        sprite->setPosition(at);
        sprite->setScale(scale);
        box->addChild(sprite, 3);
    };
    // Returns the label so that the caller can still change its anchor or colour. The tag is what
    // makes a number findable for later refreshes; headings pass 0 because they are not updated.
    auto addText = [](cWidget* box, const std::string& text, sGuiVec2 at, float scale, long long tag)
    {
        cLabel* label = makeLabel(text);
        label->setPosition(at);
        label->setScale(scale);
        box->addChild(label, 3, tag);
        return label;
    };

    if (mMinimapCollapsed)
    {
        auto* box = new cSprite9Patch("images/dialog_box.png", {215.0f, 280.0f});
        box->setPosition({103.0f, m.y - 135.0f});
        box->setOpacity(0.7f);
        mMinimapRoot->addChild(box, 1, kTagMinimapInfo);
        addSprite(box, "images/mainmenu_header_chest.png", {89.0f, 24.0f}, 0.5f);
        addText(box, number(chests), {123.0f, 24.0f}, 0.7f, kTagChestCount);
        addSprite(box, "images/flag.png", {171.0f, 24.0f}, 0.5f);
        addText(box, number(flags), {194.0f, 24.0f}, 0.7f, kTagFlagCount);
        addSprite(box, "images/challenge.png", {18.0f, 24.0f}, 0.5f);
        addText(box, number(challenges), {44.0f, 24.0f}, 0.7f, kTagChallengeCount);
        cLabel* progressLabel =
            addText(box, progressText(percent, true), {109.0f, 54.0f}, 0.6f, kTagProgress);
        progressLabel->setAnchorPoint({0.5f, 0.5f});
        return;
    }

    auto* box = new cSprite9Patch("images/dialog_box.png", {1000.0f, 570.0f});
    box->setPosition({750.0f, 0.5f * m.y - 35.0f});
    box->setOpacity(0.7f);
    // The large box takes part in event handling and its handler answers true, so a touch between
    // its buttons is treated as handled by the box.
    box->setActive(true);
    box->setEventHandlerNonManaged(cWidget::tEventHandler(&WidgetEventHandler_ReturnTrue));
    mMinimapRoot->addChild(box, 1, kTagMinimapInfo);

    cGameData* data = cGameData::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    // Both the game data and the user data are needed to find the map's entry. If either is
    // missing, or the map is unknown, the name label stays empty.
    const sMapData* map = data && progress ? data->getMapByID(progress->getCurrentMap()) : nullptr;
    cLabel* name = makeLabel(map ? map->mKey : "");
    name->setPosition({749.0f, 517.0f});
    box->addChild(name, 1);

    // A null colour keeps the label's default, as for the progress and chest headings.
    auto addHeading = [&](const char* text, sGuiVec2 at, const sGuiColor3f* colour)
    {
        cLabel* label = addText(box, text, at, 1.0f, 0);
        label->setAnchorPoint({0.0f, 0.5f});
        if (colour)
            label->setColor(*colour);
        return label;
    };
    auto addCount = [&](const std::string& text, sGuiVec2 at, long long tag) {
        addText(box, text, at, 1.0f, tag)->setAnchorPoint({0.0f, 0.5f});
    };
    static constexpr sGuiColor3f kChallengeColour{0.0f, 0.467f, 1.0f};
    static constexpr sGuiColor3f kFlagColour{1.0f, 0.02f, 0.949f};
    addHeading("COMPLETION PROGRESS", {539.0f, 470.0f}, nullptr);
    // The box opens with the percentage; later refreshes write it in words.
    addCount(number(percent) + "%", {609.0f, 424.0f}, kTagProgress);
    addHeading("CHALLENGES", {539.0f, 374.0f}, &kChallengeColour);
    addSprite(box, "images/challenge.png", {568.0f, 324.0f}, 1.0f);
    addCount(number(challenges), {609.0f, 324.0f}, kTagChallengeCount);
    addHeading("FLAGS", {539.0f, 274.0f}, &kFlagColour);
    addSprite(box, "images/flag.png", {568.0f, 224.0f}, 1.0f);
    addCount(number(flags), {609.0f, 224.0f}, kTagFlagCount);
    addHeading("LOOTCHESTS", {539.0f, 174.0f}, nullptr);
    addSprite(box, "images/mainmenu_header_chest.png", {568.0f, 124.0f}, 0.8f);
    addCount(number(chests), {609.0f, 124.0f}, kTagChestCount);

    cButton* close = makeImageButton("images/button_x.png", kTagMinimapClose);
    close->setAnchorPoint({0.5f, 0.5f});
    close->setTouchExtend({30.0f, 30.0f, 30.0f, 30.0f});
    close->setPosition({993.0f, 561.0f});
    addPressButton(this, box, close, 3);

    cButton* showAll = makeImageButton("images/Button_238_tall.png", kTagShowAllButton);
    showAll->setScale(0.8f);
    showAll->setTouchExtend({30.0f, 30.0f, 30.0f, 30.0f});
    showAll->setPosition({893.0f, 58.0f});
    addPressButton(this, box, showAll, 3);
    auto* window = dyn_cast<cMiniMapWindow>(child(mMinimapRoot, kTagMinimapWindow));
    // The filter belongs to the map window, which outlives this box. The caption is therefore
    // derived from the window each time and is right even if the filter was changed before the box
    // was rebuilt.
    const bool finishedShown = window && window->getShowFinishedTasks();
    auto* caption =
        new cMultiLabel(cLocalizedString(finishedShown ? "SHOW UNFINISHED" : "SHOW ALL", FromFLOC), 230.0f,
                        static_cast<cFont*>(nullptr));
    caption->setAlignment(eMultiLabelAlign::Center);
    caption->setMaxWidthIsContentWidth(true);
    caption->setScale(0.8f);
    caption->setPosition({120.0f, 60.0f});
    // The caption is a child of the button, so toggleFinishedTasks can reach it from the pressed
    // button alone.
    showAll->addChild(caption, 1, kTagShowAllLabel);
}

void cGameWorldApocalypse::refreshMinimapInfoLabels()
{
    // No box means the minimap information has not been built, and then there is nothing to
    // update, including the map window.
    cWidget* box = child(mMinimapRoot, kTagMinimapInfo);
    if (!box)
        return;
    int chests = 0;
    int flags = 0;
    int challenges = 0;
    const int percent = computeMapProgress(chests, flags, challenges);
    setLabelText(child(box, kTagChestCount), number(chests));
    setLabelText(child(box, kTagFlagCount), number(flags));
    setLabelText(child(box, kTagChallengeCount), number(challenges));
    setLabelText(child(box, kTagProgress), progressText(percent, mMinimapCollapsed));
    if (auto* window = dyn_cast<cMiniMapWindow>(child(mMinimapRoot, kTagMinimapWindow)))
        window->refresh();
}

// ---- End of a mission and the player on foot ----

void cGameWorldApocalypse::missionSuccess(int)
{
    // Only a running game can end, so the first result stands: a failure reported after a success
    // is ignored, and the reverse too. missionFailed has the same guard.
    if (mPlayState != ePlayState::Running)
        return;
    mPlayState = ePlayState::MissionComplete;
    // The state and the headline are both set before gameEnded is called, so it runs with the
    // final result in place.
    mEndTitleText = "MISSION COMPLETE";
    gameEnded();
}

void cGameWorldApocalypse::missionFailed(int)
{
    if (mPlayState != ePlayState::Running)
        return;
    mPlayState = ePlayState::MissionFailed;
    mEndTitleText = "MISSION FAILED";
    gameEnded();
}

// Ends the walk and puts the player back in the driver's seat. The car's rescue, the control
// groups, the buttons and the driver flag all have to change together, as in enterVehicle.
void cGameWorldApocalypse::playerDied()
{
    mControlMode = 1;
    rescue();
    show(mPedalsGroup, true);
    show(mStickGroup, false);
    if (mPlayerVehicle)
        mPlayerVehicle->resumeSounds();
    if (mHudDock)
    {
        cSprite* black = makeScreenFill({0.0f, 0.0f, 0.0f});
        mHudDock->addChild(black, 9999);
        FadeInHier(black, 0.0f, 0.0f, false, 1.0f);
        FadeOutHier(black, 3.0f, 1.0f, true, false);

        auto* died = new cLabel(cLocalizedString("YOU DIED", FromFLOC), "fonts/font_big.fnt");
        died->setColor({1.0f, 0.0f, 0.0f});
        died->setScale(1.5f);
        died->setPosition({0.5f * mHudDock->mSafeAreaMax.x, 0.5f * mHudDock->mSafeAreaMax.y});
        // The headline gets the highest possible order so that it stays above the black cover,
        // which is at 9999.
        mHudDock->addChild(died, INT_MAX);
        FadeInHier(died, 0.0f, 0.001f, false, 1.0f);
        FadeOutHier(died, 2.5f, 1.0f, true, false);
    }
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::PlayerDied, 1.0f);
    show(child(mHudDock, kTagKickButton), false);
    show(child(mHudDock, kTagUseButton), false);
    show(child(mHudDock, kTagWalkButton), true);
    // Called while mPlayerOnFoot still points to the walker; the release and the clearing of the
    // pointer follow below.
    gameEndedPlayerOnFoot();
    if (mPlayerOnFoot)
        releaseActor(mPlayerOnFoot);
    mPlayerOnFoot = nullptr;
    if (mPlayerVehicle)
        mPlayerVehicle->setDriverPresent(true);
}

void cGameWorldApocalypse::playerhit()
{
    if (!mHudDock)
        return;
    cSprite* flash = makeScreenFill({1.0f, 0.0f, 0.0f});
    // Order 0 puts the red flash below the HUD's buttons, which are added at kHudZ, and the low
    // opacity leaves the scene visible through it.
    mHudDock->addChild(flash, 0);
    flash->setOpacity(0.3f);
    FadeOutHier(flash, 0.002f, 1.0f, true, false);
}

void cGameWorldApocalypse::setNpcMessageActive(bool on)
{
    if (on)
        bulletTimeStart(1000.0f);
    else
        bulletTimeEnd();
    mNpcMessageActive = on;
}

// Makes the zombies in the live actor list drop their target. Entries in the virtual list are not
// visited.
void cGameWorldApocalypse::clearZombieTargets()
{
    for (const shared_ptr<cActor>& actor : getActors())
        if (auto* zombie = dyn_cast<cActorZombie>(actor.get()))
            zombie->setTargetBrain(nullptr);
}

// ---- Panel dock ----

IPanel* cGameWorldApocalypse::makePanel(const char* name)
{
    // The panels are made by the screens' factories, the same ones the base scene shows.
    const cGSBase::sPanelKind* kind = cGSBase::findPanelKind(name);
    return kind && kind->make ? kind->make(*this) : nullptr;
}

cButtonNormal* cGameWorldApocalypse::addPanelButton(IPanel* panel, const char* image, long long tag,
                                                    sGuiVec2 at)
{
    // IPanel is only the panel's interface, so the widget behind it is reached with a dynamic
    // cast. A null panel, or one that is not a widget, gets no button and the caller receives
    // null.
    auto* window = dynamic_cast<cWidget*>(panel);
    if (!window)
        return nullptr;
    auto* button = new cButtonNormal(image, cLocalizedString("", FromFLOC));
    button->setAnchorPoint({0.5f, 0.0f});
    button->setPosition(at);
    button->mOnPressed.addHandler(this, &cGameWorldApocalypse::onGarageButtonPressed);
    window->addChild(button, 1, tag);
    return button;
}

// Replaces the panel shown over the world. The new panel is built first, with the state and camera
// it needs, then the old one is removed, and finally the shared top panel and the HUD are
// adjusted. play() is the way back to the HUD.
void cGameWorldApocalypse::changePanel(const char* name)
{
    const std::string shown = name ? name : "";
    const bool garage = shown == "garage" || shown == "mainmenu";
    const bool weapons = shown == "weapons";
    IPanel* panel = nullptr;

    if (weapons)
    {
        cActorVehicle* first = getPlayerVehicle(0);
        // With no car, or a car reporting -1, the display falls back to weapon 0.
        const int weapon = std::max(mPlayerVehicle ? mPlayerVehicle->getWeaponId() : -1, 0);
        panel = makePanel("weapons");
        auto* window = dynamic_cast<cDockLayout*>(panel);
        if (window)
            addPanelButton(panel, "images/MainMenu_Garage.png", ePanelButton::Garage,
                           {window->mSafeAreaMin.x + 170.0f, window->mSafeAreaMin.y + 190.0f});
        // The chosen weapon is drawn as a separate model at the turret's place, so the car's own
        // weapon is hidden to keep the two from overlapping.
        if (first)
            first->setWeaponVisible(false);
        mGarageWeaponDisplay = 1;
        changeWeapon(weapon);
    }
    else if (garage)
    {
        // The drive's camera is saved only on entering the garage view. Coming back here from the
        // weapons panel the mode is already GarageView, and saving it again would make play()
        // restore the garage camera instead of the drive's.
        if (mCameraMode != eGameCameraMode::GarageView)
        {
            mSavedCameraMode = mCameraMode;
            // A copy by value, so whatever happens to the live camera in the garage does not alter
            // the saved one.
            mSavedCarCamera = mCarCamera ? std::make_unique<cCarCamera2>(*mCarCamera) : nullptr;
        }
        if (cApplication* app = cApplication::mSingleton)
            app->saveConfig(true);
        if (cAchievementData* achievements = cAchievementData::mSingleton)
            achievements->uploadAchievements(true);
        mGarageWeaponDisplay = 0;
        mPlayState = ePlayState::Garage;
        mCameraMode = eGameCameraMode::GarageView;
        // Over a drive the main menu is the garage: the garage's way back leads to it, and the drive
        // has no main menu of its own.
        panel = makePanel(kGaragePanel);
        if (auto* window = dynamic_cast<cDockLayout*>(panel))
        {
            cButtonNormal* weaponsButton =
                addPanelButton(panel, "images/MainMenu_Weapons.png", ePanelButton::Weapons,
                               {window->mSafeAreaMin.x + 170.0f, window->mSafeAreaMin.y + 190.0f});
            cVehicleData* data = mPlayerVehicle ? mPlayerVehicle->getVehicleData() : nullptr;
            if (weaponsButton && data && data->mId == kVehicleWithoutWeapons)
                weaponsButton->setVisible(false);
        }
        if (cActorVehicle* first = getPlayerVehicle(0))
            first->setWeaponVisible(true);
        // A negative id only removes the separate weapon model; the car's own weapon has just been
        // made visible again.
        setGarageWeapon(-1);
        cApplication* app = cApplication::mSingleton;
        if (!(app && app->showFullScreenAd(false)))
            if (cAchievementData* achievements = cAchievementData::mSingleton)
                achievements->uploadAchievements(true);
    }
    else if (shown == "shop_gems" || shown == "shop_chests" || shown == "settings" || shown == "credits" ||
             shown == "customizecontrols")
    {
        panel = makePanel(shown.c_str());
        // The shop can be opened straight from the drive, which then has to stop. In the garage
        // the state is not Running and no pause is added.
        if ((shown == "shop_gems" || shown == "shop_chests") && mPlayState == ePlayState::Running)
            pauseGame(false);
    }
    else
        cLogger::logInternal(eLogSeverity::CodeError, kLogTag, "Invalid panel name:%s", shown.c_str());

    // The garage and the weapons screen share the Play and Shop buttons. They are placed from the
    // right edge of the safe area, 250 units apart, while the buttons above are placed from the
    // left.
    if (weapons || garage)
        if (auto* window = dynamic_cast<cDockLayout*>(panel))
        {
            const sGuiVec2 m = window->mSafeAreaMin;
            const sGuiVec2 w = window->mSafeAreaMax;
            addPanelButton(panel, "images/MainMenu_Play.png", ePanelButton::Play,
                           {w.x - 170.0f, m.y + 190.0f});
            addPanelButton(panel, "images/MainMenu_Shop.png", ePanelButton::Shop,
                           {w.x - 420.0f, m.y + 190.0f});
        }

    // The comparison protects the panel that is about to be shown in case it is the same object as
    // the current one.
    if (mCurrentPanel && mCurrentPanel != panel)
        mCurrentPanel->onRemove();
    mCurrentPanel = panel;
    // Tells changeVehicle that the current panel is the garage, the one panel that carries the
    // Weapons button. It stays false if the garage panel could not be made.
    mGaragePanelShown = garage && panel;

    // One top panel serves the whole visit and is kept while panels change beneath it. play()
    // removes it, so the next visit makes a new one.
    if (!mGarageTopPanel)
        createGarageTopPanel();
    // Tests the exact name, so opening under the name "mainmenu" shows the garage without offering
    // the chests.
    if (shown == "garage")
        openChestSlotsWhenDue();

    const bool fullScreen = shown == "settings" || shown == "customizecontrols" || shown == "credits";
    if (mGarageTopPanel)
    {
        mGarageTopPanel->setVisible(!fullScreen);
        mGarageTopPanel->setBackVisible(shown == "shop_gems" || shown == "settings" || shown == "credits");
    }
    show(mHudDock, false);
    show(mTopInfoPanel, false);
}

void cGameWorldApocalypse::createGarageTopPanel()
{
    mGarageTopPanel = new cTopInfoPanel(this, eScreenMode::GameMenus);
    mGarageTopPanel->show();
    mGarageTopPanel->setSettingsVisible(false);
    if (mMovedHintWidget)
    {
        // Holds a reference while the widget has no parent. Without it, removeFromParent could
        // drop the last one and destroy the widget before it is added again.
        shared_ptr<cWidget> keep(mMovedHintWidget);
        const int z = mMovedHintWidget->getZOrder();
        mMovedHintWidget->removeFromParent();
        mGarageTopPanel->addChild(mMovedHintWidget, z);
    }
    const sGuiVec2 t = mGarageTopPanel->mSafeAreaMax;
    addPressButton(this, mGarageTopPanel,
                   makeBackButton("images/garage/garage_exit.png", kTagGarageExitButton,
                                  {t.x - 10.0f, t.y - 35.0f}, {0.0f, 45.0f, 45.0f, 45.0f}),
                   kHudZ);
}

void cGameWorldApocalypse::openChestSlotsWhenDue()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const int slot = progress->getChestOpeningSlot();
    // Due in two cases: nothing is being opened but a chest is waiting, or the chest being opened
    // has a timer of 0. Slot 2 with time left is not due, nor is slot -1 with no chests. onResume
    // reacts only to the second case.
    const bool due = (slot < 0 && progress->getChestCount(false) >= 1) ||
                     (slot >= 0 && progress->getChestTimer(slot) == 0);
    if (due && showChestSlotWindow())
        mChestWindowShown = true;
}

void cGameWorldApocalypse::onGarageButtonPressed(cButton* button)
{
    // A null button becomes -1 here and not 0, because 0 is the tag of the Weapons button.
    const long long tag = button ? button->getTag() : -1;
    if (tag < ePanelButton::Weapons || tag > ePanelButton::Shop)
        return;
    switch (int(tag))
    {
    case ePanelButton::Weapons:
        changePanel("weapons");
        break;
    case ePanelButton::Garage:
        changePanel("garage");
        break;
    case ePanelButton::Play:
        play();
        break;
    case ePanelButton::Shop:
        changePanel("shop_gems");
        break;
    default:
        break;
    }
}

// In the garage this goes one step back to the panel named by the current one, or to the drive if
// it names none. Outside the garage state it resumes the game and closes what is open through
// play().
void cGameWorldApocalypse::back()
{
    if (mPlayState == ePlayState::Garage)
    {
        IPanel* panel = mCurrentPanel;
        if (!panel)
            return;
        // The panel goes below, so its back panel's name is copied first; a panel may give none.
        const char* backName = panel->getOnBackPanelName();
        const std::string target = backName ? backName : "";
        panel->onBackAction();
        panel->onRemove();
        // Cleared before changePanel or play() runs. Both call onRemove on the current panel, and
        // this one has already had that call.
        mCurrentPanel = nullptr;
        mGaragePanelShown = false;
        if (!target.empty())
        {
            changePanel(target.c_str());
            return;
        }
        resumeGame();
        createControls();
        play();
        return;
    }
    resumeGame();
    play();
}

void cGameWorldApocalypse::play()
{
    cUserData* progress = cUserData::mSingleton;
    // Checked before anything is closed, so with a locked vehicle the panels stay as they are
    // beneath the message. Without user data the check is skipped and play goes on.
    if (progress && !progress->isVehicleUnlocked(mCurrentVehicleId))
    {
        showVehicleLocked();
        return;
    }
    if (mGarageTopPanel)
        mGarageTopPanel->removeFromParent();
    mGarageTopPanel = nullptr;
    if (mCurrentPanel)
        mCurrentPanel->onRemove();
    mCurrentPanel = nullptr;
    mGaragePanelShown = false;
    show(mTopInfoPanel, true);
    if (mMovedHintWidget && mHudDock && mMovedHintWidget->getParent() != mHudDock)
    {
        shared_ptr<cWidget> keep(mMovedHintWidget);
        const int z = mMovedHintWidget->getZOrder();
        mMovedHintWidget->removeFromParent();
        mHudDock->addChild(mMovedHintWidget, z);
    }
    show(mHudDock, true);
    // Only a return from the garage restores the camera and applies the tuning. Closing a shop
    // opened over the drive skips this block, as the state never became Garage.
    if (mPlayState == ePlayState::Garage)
    {
        mHoldVehicle = false;
        mPlayState = ePlayState::Running;
        mCameraMode = mSavedCameraMode;
        // Copies the saved values into the existing camera object instead of replacing it, so the
        // object that mCarCamera owns stays the same.
        if (mSavedCarCamera && mCarCamera)
            *mCarCamera = *mSavedCarCamera;
        if (mPlayerVehicle)
        {
            // The car may have been upgraded or exchanged in the garage, so its tuning is applied
            // again before the drive goes on.
            mPlayerVehicle->applyTuning(mPlayerVehicle->getVehicleData(), false);
            mPlayerVehicle->applyChassisTuning();
            mPlayerVehicle->setWheelHeightSmoothing(true);
        }
        if (cActorVehicle* first = getPlayerVehicle(0))
            first->setWeaponVisible(true);
        checkMapVehicleTierUnlocks();
    }
    mGarageWeaponDisplay = 0;
    setGarageWeapon(-1);
}

void cGameWorldApocalypse::showVehicleLocked()
{
    auto* box =
        new cMessageBox(cLocalizedString("VEHICLE LOCKED"),
                        cLocalizedString("THIS VEHICLE IS LOCKED. PLEASE CHANGE TO A VEHICLE YOU OWN."),
                        eMessageBoxType::Picture, 0.0f, true);
    box->addButton(kResultChange, cLocalizedString("CHANGE"));
    cGameData* data = cGameData::mSingleton;
    if (data && data->getVehicleByID(mCurrentVehicleId))
    {
        auto* car = new cAnimSprite("images/cars.png", {300.0f, 128.0f});
        // The vehicle id is used directly as the tile number, so the pictures in the sheet have to
        // be ordered by vehicle id.
        car->setTileIndexInt(mCurrentVehicleId);
        car->setPosition({150.0f, 190.0f});
        if (cWidget* content = box->getDialog())
            content->addChild(car, 1);
    }
    box->mOnFinished.addHandler(this, &cGameWorldApocalypse::onVehicleLockedMessageBoxFinished);
    box->show();
}

void cGameWorldApocalypse::onVehicleLockedMessageBoxFinished(cMessageBox* box)
{
    if (!box || box->mResult != kResultChange)
        return;
    // Goes back to the vehicle stored in the user data, then opens the garage so that the player
    // can choose from there. Another result of the box changes nothing.
    if (cUserData* progress = cUserData::mSingleton)
        changeVehicle(progress->getVehicle());
    changePanel("garage");
}

void cGameWorldApocalypse::changeVehicle(int vehicleId)
{
    // Choosing the vehicle already in use is not treated as a change, so the car is not rebuilt.
    if (vehicleId == mCurrentVehicleId)
        return;
    changePlayerVehicle(vehicleId);
    if (!mGaragePanelShown)
        return;
    // The tag is searched only while the garage is shown. Tags this low are meaningful only within
    // the panel that the button was added to.
    if (cWidget* weaponsButton = child(dynamic_cast<cWidget*>(mCurrentPanel), ePanelButton::Weapons))
        weaponsButton->setVisible(vehicleId != kVehicleWithoutWeapons);
}

void cGameWorldApocalypse::changeWeapon(int weaponId)
{
    // Weapon 5 is displayed as weapon 0, while 3, for example, stays 3.
    setGarageWeapon(weaponId == kWeaponShownAsFirst ? 0 : weaponId);
}

void cGameWorldApocalypse::setGarageWeapon(int weaponId)
{
    // The old model goes before any check, so a negative id, an unknown weapon or a level without
    // a model leaves the display empty rather than showing the previous gun.
    mGarageWeaponNode.reset();
    if (weaponId < 0)
        return;
    mGarageDisplayClock = 0.0f;
    cGameData* data = cGameData::mSingleton;
    cWeaponData* weapon = data ? data->getWeaponByID(weaponId) : nullptr;
    if (!weapon)
        return;
    cUserData* progress = cUserData::mSingleton;
    const int level = progress ? progress->getWeaponLevel(weaponId) : 0;
    const int mk = weapon->getMkLevel(level);
    // The mark comes from the weapon's level and is used as an index into mMks, so both ends are
    // checked before the access.
    if (mk < 0 || mk >= int(weapon->mMks.size()))
        return;
    mGarageWeaponNode = std::make_unique<cRenderNodeModel>(
        getRenderWorld(), weapon->mMks[std::size_t(mk)].mMeshName.c_str(), 0);
    mGarageWeaponNode->setMaterial(mDisplayMaterial);
    hideMuzzleFlash(*mGarageWeaponNode);
    // Places the new model at the turret at once, so it is not drawn at its initial position
    // before the next regular update.
    updateGarageWeapon(0.016f);
}

void cGameWorldApocalypse::updateGarageWeapon(float dt)
{
    if (!mGarageWeaponNode)
        return;
    mGarageDisplayClock += dt;
    if (mPlayerVehicle)
    {
        const vec3 at = mPlayerVehicle->getTurretWorldPos();
        // This is the identity rotation, which is used when the car has no chassis body to take
        // the rotation from.
        quat rotation{0.0f, 0.0f, 0.0f, 1.0f};
        if (BulletRigidBody* chassis = mPlayerVehicle->getBone())
        {
            const btQuaternion r = chassis->getMatrix().getRotation();
            rotation = {r.x(), r.y(), r.z(), r.w()};
        }
        mGarageWeaponNode->setTransform(at.x, at.y, at.z, rotation.x, rotation.y, rotation.z, rotation.w,
                                        1.0f, 1.0f, 1.0f);
    }
    // The brightness swings between 1.0 and 2.0 about once a second, since 2 * pi / 6 is roughly
    // 1.05. It starts at 1.5, because setGarageWeapon sets the clock to 0 and the sine of 0 is 0.
    const float c = 1.5f + 0.5f * std::sin(6.0f * mGarageDisplayClock);
    // The colour is written to the world's display material, not to the model, so anything else
    // drawn with that material pulses too.
    mDisplayMaterial.setUniform("diffuseColor", c, c, c, 1.0f, true);
}
