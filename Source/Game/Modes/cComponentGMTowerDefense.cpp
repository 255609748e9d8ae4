/*
 * Runs a timed defence: setup takes the turret place, the car place and the crates from the
 * challenge's actors, adds a turret to the world and locks the car, and finish gives the car back.
 * The base's update calls checkEndGame before this class's update lowers mTimeLeft, so the end
 * test works with the previous frame's clock. Touches, camera and grenades reach the turret
 * through mTurret, which is weak and null before setup and after destroyTurret, so each of them
 * tests it. destroy may follow finish or come without it.
 */
#include "Game/Modes/cComponentGMTowerDefense.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Challenges/cActorChallengeDefObject.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Turrets/cActorTDefenseTurret.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>

using namespace Tovk;

namespace
{
constexpr sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
constexpr sGuiColor3f kRed{1.0f, 0.0f, 0.0f};
constexpr float kNoParameter = -1.0f;
constexpr int kNoGrenadeParameter = -1;
const vec3 kEyeLift(0.0f, 3.0f, 0.0f);
constexpr float kEyeBehind = 2.0f;
constexpr float kLookAhead = 5.0f;

// A vehicle without data counts as no tank, so setup and finish do change its armour.
bool isTank(const cActorVehicle& vehicle)
{
    const cVehicleData* data = vehicle.getVehicleData();
    return data && data->mIsTank;
}
} // namespace

void cComponentGMTowerDefense::registerClass()
{
    Reflect::begin();
}

cComponentGMTowerDefense::cComponentGMTowerDefense() = default;

cComponentGMTowerDefense::cComponentGMTowerDefense(cGameWorldFreeRoam* world, sChallengeData challenge)
    : cComponentGameMode(world, challenge)
{
    // The number is cut to a whole one before the test, so -1 gives the default of 1 grenade, 3
    // gives 3, and 0 starts the mode with none.
    const int grenades = static_cast<int>(challenge.mModeParam2);
    mGrenades = grenades == kNoGrenadeParameter ? kDefaultGrenades : grenades;
    mTurretDamage =
        challenge.mModeParam == kNoParameter ? kDefaultDamage : static_cast<int>(challenge.mModeParam);
    // destroy compares the camera with this value, so it has to hold the current mode even when
    // setup has not run.
    if (world)
        mSavedCameraMode = world->getCameraMode();
    updatePowerupups();
}

cComponentGMTowerDefense::~cComponentGMTowerDefense() = default;

Tovk::cWidget* cComponentGMTowerDefense::powerupButton() const
{
    cWidget* dock = hudDock();
    return dock ? dock->getChildByTagRec(cGameWorldApocalypse::kTagPowerupButton) : nullptr;
}

void cComponentGMTowerDefense::updatePowerupups()
{
    if (!mWorld.get())
        return;
    cWidget* button = powerupButton();
    auto* count =
        button ? dyn_cast<cLabel>(button->getChildByTag(cGameWorldFreeRoam::kTagPowerupCount)) : nullptr;
    if (!count)
        return;
    count->setVisible(true);
    count->setText(LocalizedStringPrintf("%d", mGrenades));
}

void cComponentGMTowerDefense::setup()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::setup();
    mScore = 0;
    mTimeLeft = kDuration;
    createGUIElement(ElementText0, cLocalizedString("", FromFLOC));
    createGUIElement(ElementText1, cLocalizedString("", FromFLOC));
    mSightMultiplier = kOutsideSight;

    world->setControlButtonVis(false);
    if (cWidget* button = powerupButton())
    {
        button->setVisible(true);
        if (auto* icon = dyn_cast<cAnimSprite>(button->getChildByTag(cGameWorldFreeRoam::kTagPowerupIcon)))
            icon->setTileIndexInt(kGrenadeTile);
    }

    // If several points share a type, the last in the list wins. Without a TurretPos point the
    // turret keeps the unturned orientation given here.
    vec3 turretPosition;
    quat turretOrientation(0.0f, 0.0f, 0.0f, 1.0f);
    for (const weak_ptr<cActor>& entry : world->getChallengeActors())
    {
        cActor* actor = entry.get();
        if (auto* point = dyn_cast<cActorSpecialPoint>(actor))
        {
            if (point->getType() == eSpecialPointType::TurretPos)
            {
                turretPosition = point->getPosition();
                turretOrientation = point->getOrientation();
            }
            else if (point->getType() == eSpecialPointType::CarPos)
            {
                mCarPosition = point->getPosition();
                mCarOrientation = point->getOrientation();
            }
        }
        else if (auto* crate = dyn_cast<cActorChallengeDefObject>(actor))
        {
            // Held weakly: a crate deleted elsewhere turns into null, which checkEndGame counts as
            // fallen.
            mDefendedObjects.emplace_back(crate);
        }
    }

    auto* turret = new cActorTDefenseTurret();
    turret->setTurretRenderModelFilename(kTurretModel);
    turret->setPosition(turretPosition);
    turret->setOrientation(turretOrientation);
    turret->setTurretLocalOri(turretOrientation);
    turret->setDamage(mTurretDamage);
    turret->setRate(kTurretRate);
    world->addActor(turret);
    mTurret = turret;

    if (cWidget* dock = hudDock())
    {
        auto* crosshair = new cSprite(kCrosshairImage);
        crosshair->setAnchorPoint({0.5f, 0.5f});
        const sGuiVec2 size = dock->getContentSize();
        crosshair->setPosition({size.x * 0.5f, size.y * 0.5f});
        dock->addChild(crosshair, 1);
        mCrosshair = crosshair;
    }

    if (cActorVehicle* vehicle = world->getPlayerVehicle(0))
    {
        // Tanks keep their own armour here and in finish. The two tests have to stay alike, or
        // finish would clear armour that setup did not set.
        if (!isTank(*vehicle))
            vehicle->setArmour(kParkedArmour);
        vec3 position = mCarPosition;
        if (const cVehicleData* data = vehicle->getVehicleData())
            position.y += data->mSpawnHeight;
        vehicle->setMatrix(position, mCarOrientation);
        vehicle->instantBrake();
        vehicle->setStopped(true);
        vehicle->setWeaponEnabled(false);
        // setStopped alone would not last: the base's enabledControl calls setStopped(false) in
        // the last second of the countdown. The controls are therefore switched off separately,
        // until finish turns them on again.
        vehicle->setControlsEnabled(false);
    }

    // Read again because the mode may have changed since the constructor, and before the switch to
    // Chase, which would otherwise be the mode restored at the end.
    mSavedCameraMode = world->getCameraMode();
    world->changeGMCameraMode(eGameCameraMode::Chase);
}

// Repeats the steps of the base's start instead of calling it, because the base would also enable
// the weapons. A step added to the base's start has to be added here too.
void cComponentGMTowerDefense::start()
{
    if (!mWorld.get())
        return;
    mCountdown = 0.0f;
    mState = StateRunning;
    destroy321GO();
}

void cComponentGMTowerDefense::update(float dt)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    // The state as the previous frame left it, after what this update changed following the base's.
    const int before = mFrameEndState;
    cComponentGameMode::update(dt);
    // The base's update can call finishGM on the world, so the pointer is checked again before it
    // is used.
    if (!mWorld.get())
        return;
    if (mState == StateRunning)
    {
        // checkEndGame has already run for this frame, so a clock that reaches zero here wins on
        // the next update: 0.01 left and a frame of 0.016 give 0 now and the success one frame
        // later.
        mTimeLeft = std::max(0.0f, mTimeLeft - dt);
        updateGUI(dt);
        if (cActorTDefenseTurret* turret = mTurret.get())
            world->setEyePosition(turret->getPosition());
    }
    if (mState == StateFinishing && before != StateFinishing)
    {
        // Runs on the one frame that enters StateFinishing, whether finish came from checkEndGame
        // or from a call between two updates.
        world->changeGMCameraMode(mSavedCameraMode);
        announceOutcome();
    }
    mFrameEndState = mState;
}

void cComponentGMTowerDefense::updateGUI(float)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    updateGUIElement(ElementText0, LocalizedStringPrintf("#0077FF%s", "TIME LEFT"));
    updateGUIElement(ElementText1, LocalizedStringPrintf("%s", FormatTimeShortSecOnly(mTimeLeft).c_str()));

    cSprite* crosshair = mCrosshair.get();
    cActorTDefenseTurret* turret = mTurret.get();
    cRenderNodeCamera* camera = world->getCamera();
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* dock = hudDock();
    if (!crosshair || !turret || !camera || !gui || !dock)
        return;
    const vec3 aim = turret->getCrossHairPos();
    float sx = 0.0f;
    float sy = 0.0f;
    camera->project(aim.x, aim.y, aim.z, &sx, &sy);
    const sGuiVec2 window = gui->getWindowSize();
    // project gives fractions of the window: 0.5 on a width of 960 becomes 480, which is then
    // turned into the dock's own coordinates.
    crosshair->setPosition(dock->convertToNodeSpace(sGuiVec2{sx * window.x, sy * window.y}));
}

void cComponentGMTowerDefense::hideGUI()
{
    if (!mWorld.get())
        return;
    cComponentGameMode::hideGUI();
    // The crosshair is not one of the base's elements, so the base's hideGUI leaves it on the
    // dock.
    if (cSprite* crosshair = mCrosshair.get())
        crosshair->removeFromParent();
    mCrosshair = nullptr;
}

void cComponentGMTowerDefense::checkEndGame(float)
{
    if (!mWorld.get())
        return;
    // The clock is tested before the crates, so once it is at zero the crates are no longer looked
    // at.
    if (mTimeLeft <= 0.0f)
    {
        mResult = ResultSuccess;
        sendResultsScore(mScore);
        finish(kSuccessFinishDelay);
        return;
    }
    // A crate stands while it exists, is in the world and has a health of 1 or more. With no
    // crates in the list any_of is false, and the challenge is lost on the first running frame.
    const bool anyStanding = std::any_of(mDefendedObjects.begin(), mDefendedObjects.end(),
                                         [](const weak_ptr<cActorChallengeDefObject>& e)
                                         {
                                             const cActorChallengeDefObject* crate = e.get();
                                             return crate &&
                                                    crate->getWorldState() == eActorWorldState::InWorld &&
                                                    crate->getHealth() >= 1;
                                         });
    if (!anyStanding)
        gameOver(kLostDelay);
}

void cComponentGMTowerDefense::destroyTurret()
{
    cGameWorldFreeRoam* world = mWorld.get();
    cActorTDefenseTurret* turret = mTurret.get();
    if (world && turret && turret->getWorldState() == eActorWorldState::InWorld)
        world->releaseActor(turret);
    // finish and destroy both come here; with mTurret cleared, the second call releases nothing.
    mTurret = nullptr;
}

void cComponentGMTowerDefense::finish(float delay)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    destroyTurret();
    cComponentGameMode::finish(delay);
    mSightMultiplier = -1.0f;
    world->clearGMNodes();
    cActorVehicle* vehicle = world->getPlayerVehicle(0);
    if (vehicle)
    {
        vehicle->setStopped(false);
        vehicle->setWeaponEnabled(true);
        vehicle->setControlsEnabled(true);
    }
    world->setControlButtonVis(true);
    if (vehicle && !isTank(*vehicle))
        vehicle->setArmour(0);
    world->refreshPowerupIcon();
    // updatePowerupups made the count visible for the grenades; for the vehicle with unlimited
    // power-ups it is hidden again.
    if (vehicle && vehicle->getVehicleId() == cGameWorldFreeRoam::kUnlimitedPowerupVehicle)
        if (cWidget* button = powerupButton())
            if (cWidget* count = button->getChildByTag(cGameWorldFreeRoam::kTagPowerupCount))
                count->setVisible(false);
}

void cComponentGMTowerDefense::destroy()
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world)
        return;
    cComponentGameMode::destroy();
    destroyTurret();
    mDefendedObjects.clear();
    // A challenge ended from outside never reaches the finishing update that gives the camera back.
    if (world->getCameraMode() != mSavedCameraMode)
        world->changeGMCameraMode(mSavedCameraMode);
}

void cComponentGMTowerDefense::handleZombieDied(cActorZombie* zombie, bool runOver, bool noRagdoll)
{
    cGameWorldFreeRoam* world = mWorld.get();
    if (!world || !zombie)
        return;
    // The last argument is true just for zombies with portal id -1, while the base passes true for
    // every death.
    world->handleZombieDied(zombie, runOver, noRagdoll, zombie->getPortalID() == -1);
    // Squaring widens the gap between kinds: a worth of 2 adds 4, a worth of 5 adds 25.
    mScore += zombie->getCoinsWorth() * zombie->getCoinsWorth();
}

std::string cComponentGMTowerDefense::getDescription()
{
    return "#FF7535Defend#FFFFFF the goods for #FF753560s#FFFFFF, don't let the zombies destroy the crates!";
}

float cComponentGMTowerDefense::getZombieSeeRadius(int portalId)
{
    return portalId == -1 ? mSightMultiplier : -1.0f;
}

bool cComponentGMTowerDefense::touchEventsHandler(cWidget*, sGuiEvent& event)
{
    cActorTDefenseTurret* turret = mTurret.get();
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!mWorld.get() || !turret || !gui)
        return true;
    switch (event.type)
    {
    case eGuiEventType::TouchEnd:
    case eGuiEventType::TouchCancel:
        // A cancelled touch counts as a release; otherwise the turret would stay engaged with no
        // finger down.
        turret->setEngage(false);
        break;
    case eGuiEventType::TouchBegin:
    case eGuiEventType::TouchMove:
    {
        const sGuiVec2 window = gui->getWindowSize();
        const float x = window.x > 0.0f ? event.getFloat(1) / window.x : 0.0f;
        const float y = window.y > 0.0f ? event.getFloat(2) / window.y : 0.0f;
        // A new touch just stores its place, so the aim does not jump from where the last finger
        // was lifted. A drag from 480 to 528 on a width of 960 goes from 0.50 to 0.55 and passes
        // -0.05 to the turret.
        if (event.type == eGuiEventType::TouchMove)
            turret->moveTurret(-(x - mLastTouchX), -(y - mLastTouchY));
        mLastTouchX = x;
        mLastTouchY = y;
        turret->setEngage(true);
        break;
    }
    default:
        break;
    }
    return true;
}

void cComponentGMTowerDefense::setCampos(vec3& eye, vec3& target)
{
    cActorTDefenseTurret* turret = mTurret.get();
    if (!mWorld.get() || !turret)
        return;
    const vec3 position = turret->getPosition();
    const vec3 direction = turret->getTurretDir();
    // For a turret at the origin aiming along (0, 0, 1), the eye is at (0, 3, -2) and the target
    // at (0, 0, 5).
    eye = position + kEyeLift - direction * kEyeBehind;
    target = position + direction * kLookAhead;
}

void cComponentGMTowerDefense::throwGrenade()
{
    if (!mWorld.get())
        return;
    if (mGrenades > 0)
    {
        if (cActorTDefenseTurret* turret = mTurret.get())
            turret->throwGrenade();
        --mGrenades;
        updatePowerupups();
        return;
    }
    cWidget* button = powerupButton();
    cWidget* count = button ? button->getChildByTag(cGameWorldFreeRoam::kTagPowerupCount) : nullptr;
    if (!count)
        return;
    // Stopping the running flash lets a second press restart it. The sequence ends on white, so a
    // flash cut off in red is still put right; 6 rounds of 0.1 + 0.1 seconds last 1.2 seconds.
    count->stopAllActions();
    count->runAction(new cGuiRepeat(kFlashes, new cGuiSequence(GuiSet(cWidget::getPropertyColor(), kRed),
                                                               new cGuiDelay(kFlashSeconds),
                                                               GuiSet(cWidget::getPropertyColor(), kWhite),
                                                               new cGuiDelay(kFlashSeconds), nullptr)));
}
