/*
 * Runs the free-roam mode on top of cGameWorldApocalypse. After the base setup, setup() gathers
 * respawn points and loot chests from the level, walls in the terrain and builds the first HUD
 * widgets. From then on update() drives each frame: the base first, then the chest and power-up
 * HUD, then the gameplay steps, which are skipped while a tutorial hint holds the pause. Most
 * steps poll cUserData and compare it with a value remembered in a member, so a change in level,
 * chest count or power-ups is noticed without a callback. Events raise announcement flags that are
 * shown later, once no other popup is open.
 */
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/files/cConfig.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiActionGroup.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/actions/cGuiTimeline.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorSurvivalWeapon.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cFuelAmmoComponent.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Tovk;

namespace
{

constexpr const char* kRespawnTemplate = "HealingTrigger";
constexpr const char* kCameraButtonImage = "images/camera.png";
constexpr float kCameraButtonX = 1335.0f;
constexpr float kCameraButtonBelowTop = 23.0f;
constexpr float kCameraButtonTouchExtend = 20.0f;

constexpr const char* kChestButtonImage = "images/mainmenu_header_chest.png";
constexpr const char* kChestBadgeImage = "images/badge.png";
constexpr const char* kChestOutlineImage = "images/MainMenu_Header_Chest_outline.png";
constexpr const char* kNumbersFont = "fonts/numbers.fnt";
constexpr float kChestButtonScale = 1.3f;
constexpr float kChestButtonPulseScale = 1.7f;
constexpr float kChestOutlineScale = 2.2f;
constexpr float kChestTimerScale = 0.65f;
// A normal frame lowers the timer by a second at most, so only a deliberate skip reaches this
// threshold.
constexpr int kChestTimeSkip = 40; ///< s the opening chest's time must drop in one frame to flash.

constexpr const char* kChestArrowModel = "models/gameobjects/Arrow.r3d";
constexpr float kChestArrowHeight = 6.0f;
constexpr float kChestArrowLabelHeight = 6.75f;
constexpr float kChestArrowScale = 0.4f;
// The search starts above kChestSearchLimit, so a search that finds no chest fails the limit test
// in findNearestChest and gives -1.
constexpr float kChestSearchStart = 1000000.0f;
constexpr float kChestSearchLimit = 99999.0f;

constexpr const char* kPowerupFlashImage = "images/Powerup_Bg_rect.png";
constexpr const char* kLevelUpArrowImage = "images/leveluparrow.png";
constexpr const char* kBigFont = "fonts/font_big.fnt";
constexpr float kRescueFlashAt = 0.5f; ///< s left on the countdown when the screen goes black.

constexpr const char* kFingerImage = "images/finger.png";
constexpr float kHintRevealRate = 300.0f; ///< Characters per second.
// Together with the rate this allows 300 * 10 = 3000 characters, so a shorter hint is fully shown
// well before the action ends.
constexpr float kHintRevealTime = 10.0f;
constexpr float kMinimapHintPlayTime = 5.0f;
constexpr int kMinimapHintMap = 1;
constexpr int kHintVehicle = 0;
constexpr const char* kKeyTutorialFlags = "TutorialFlags";

constexpr sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
constexpr sGuiColor3f kBlack{0.0f, 0.0f, 0.0f};
constexpr sGuiColor3f kGreen{0.0f, 1.0f, 0.0f};
constexpr sGuiColor3f kProgressFlash{1.0f, 0.5059f, 0.0784f};

constexpr float kMapProgressAchieved = 100.0f;
/// The achievement of a map completed to 100 %, by map id; -1 none.
constexpr int kMapCompletedAchievement[] = {20, 18, 21, 19, 17, 22};

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;
constexpr int kNodeVisible = 1; ///< Render-node flag: drawn.

void revealHint(cWidget* widget, float progress)
{
    if (auto* label = dyn_cast<cMultiLabel>(widget))
        label->setVisibleCharCount(static_cast<unsigned>(progress * kHintRevealTime * kHintRevealRate));
}

// The "To" helpers end at an absolute value whatever the widget has when they start; the "By"
// helpers below add a change to it. A cut-off "By" action therefore leaves the widget off its base
// value, and the caller has to restore it.
cGuiFiniteTimeAction* scaleTo(float duration, float scale)
{
    return GuiLinearTo(duration, cWidget::getPropertyScale(), scale, kLinear, 0.0f);
}

cGuiFiniteTimeAction* opacityTo(float duration, float opacity)
{
    return GuiLinearTo(duration, cWidget::getPropertyOpacity(), opacity, kLinear, 0.0f);
}

cGuiFiniteTimeAction* colorTo(float duration, const sGuiColor3f& color)
{
    return GuiLinearTo(duration, cWidget::getPropertyColor(), color, kLinear, 0.0f);
}

cGuiFiniteTimeAction* rotateBy(float duration, float change, eGuiEaseFunction::Enum ease, float parameter)
{
    return GuiLinearBy(duration, cWidget::getPropertyRotation(), change, ease, parameter);
}

cGuiFiniteTimeAction* scaleBy(float duration, float change)
{
    return GuiLinearBy(duration, cWidget::getPropertyScale(), change, kLinear, 0.0f);
}

// The ease parameter is fixed at 2 here, unlike in rotateBy, where the caller passes it.
cGuiFiniteTimeAction* moveBy(float duration, const sGuiVec2& change, eGuiEaseFunction::Enum ease)
{
    return GuiLinearBy(duration, cWidget::getPropertyPosition(), change, ease, 2.0f);
}

cGuiFiniteTimeAction* setVisible(bool visible)
{
    return GuiSet(cWidget::getPropertyVisible(), visible);
}

// Accepts null, so callers need no test of their own. It can't clear the caller's pointer; each
// caller that keeps one sets it to null afterwards.
void removeWidget(cWidget* widget)
{
    if (widget)
        widget->removeFromParent();
}

/// A label in the default font.
cLabel* makeLabel(const std::string& text, const char* font = nullptr)
{
    return new cLabel(cLocalizedString(text.c_str()), font);
}

// The pattern must take exactly one int. Output beyond 63 characters is cut off by snprintf, not
// written past the buffer.
std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

float distance(const vec3& a, const vec3& b)
{
    const vec3 d(a.x - b.x, a.y - b.y, a.z - b.z);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

cLevelComponent_Heightmap* terrainOf(cLevel* level)
{
    return level ? level->getComponent<cLevelComponent_Heightmap>() : nullptr;
}

} // namespace

// ---- life cycle ----------------------------------------------------------------------------------

cGameWorldFreeRoam::cGameWorldFreeRoam(cGameWorldApocalypseCallback* callback)
    : cGameWorldApocalypse(callback)
{
    // The fallback that getZombieSeeRadiusMultiplier2 returns when no running challenge supplies a
    // radius.
    mZombieSightMultiplier = kZombieSightMultiplier;
    mXpMultiplier = kXpMultiplier;
    mChestContainer = nullptr;
    mRescueRunning = false;
}

cGameWorldFreeRoam::~cGameWorldFreeRoam()
{
    // The echoes are held as raw pointers owned by this class, so clearing the vector alone would
    // leak them.
    for (sZombieEcho* echo : mZombieEchoes)
        delete echo;
    mZombieEchoes.clear();
    // This body runs before the base class is destroyed, so the barrier bodies are taken down
    // while the base's members still exist.
    removeSideBarriers();
    mLootChests.clear();
    deleteRunningChallenge();
    mChallengeActors.clear();
    mRespawnPositions.clear();
    mRespawnOrientations.clear();
}

// The base setup has to run first, because the steps below read the level's nodes and the actors.
void cGameWorldFreeRoam::setup()
{
    cGameWorldApocalypse::setup();

    if (mLevel && cNodeTemplate::get(kRespawnTemplate))
    {
        const cNodeTemplate* station = cNodeTemplate::get(kRespawnTemplate);
        // Templates are compared by pointer, so a node counts as a station only if it shares the
        // very template object looked up above.
        for (const shared_ptr<cNode>& node : mLevel->getNodes())
            if (node && node->getTemplate() == station)
            {
                // Position and orientation are pushed together, so the same index in both lists
                // means the same station.
                mRespawnPositions.push_back(node->getPosition());
                mRespawnOrientations.push_back(node->getOrientation());
            }
    }

    if (mChestHudEnabled)
        updateChestGui();
    collectLootChests();
    createSideBarriers();

    if (cWidget* root = guiRoot())
    {
        auto* camera = new cButtonNormal(kCameraButtonImage, cLocalizedString(""));
        // Widens the area that reacts to touch by the same margin on all four sides without
        // changing the drawn size.
        camera->setTouchExtend(sGuiVec4{kCameraButtonTouchExtend, kCameraButtonTouchExtend,
                                        kCameraButtonTouchExtend, kCameraButtonTouchExtend});
        camera->setPosition({kCameraButtonX, FreeRoamGui::edges(guiRoot()).top - kCameraButtonBelowTop});
        root->addChild(camera, 1, kTagCameraButton);
        camera->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);
    }

    // The level at the start is the baseline for checkLevelUp, which reacts only to levels gained
    // later.
    if (cUserData* progress = cUserData::mSingleton)
        mKnownPlayerLevel = progress->getLevel();
    progressEvent();
    setResultsPopupReward(0, 0);
}

// Calls levelupEvent directly because checkLevelUp fires only on a rise above the level stored in
// setup(). Maps whose level the player had already reached would otherwise stay locked until the
// next level.
void cGameWorldFreeRoam::onLoadingFinished()
{
    cGameWorldApocalypse::onLoadingFinished();
    levelupEvent();
    checkMapVehicleTierUnlocks();
}

// A running challenge may set its own radius for each portal. A negative answer means it has none
// and the world's multiplier applies; 0 is a valid answer and is returned as it is.
float cGameWorldFreeRoam::getZombieSeeRadiusMultiplier2(int portalId)
{
    if (mRunningChallenge)
    {
        const float radius = mRunningChallenge->getZombieSeeRadius(portalId);
        if (radius >= 0.0f)
            return radius;
    }
    return mZombieSightMultiplier;
}

// Only starts the countdown; updateRescue counts it down and does the respawn. A call during a
// running rescue is ignored, so repeated requests can't push the respawn back.
void cGameWorldFreeRoam::rescue()
{
    if (mRescueRunning)
        return;
    mRescueRunning = true;
    mRescueCountdown = kRescueSeconds;
}

// Builds the vehicle chosen in the user data and gives it the health, weapon and ammo carried over
// from before. All lookups come before the allocation, so a missing record leaves without a
// half-made vehicle.
void cGameWorldFreeRoam::createPlayerVehicle()
{
    cUserData* progress = cUserData::mSingleton;
    cGameData* data = cGameData::mSingleton;
    if (!progress || !data)
        return;
    // Negative health and weapon -1 stand for nothing carried; these defaults hold unless
    // getFreeroamState overwrites them.
    int carriedHealth = -1;
    eWeaponTypes::Enum carriedWeapon = static_cast<eWeaponTypes::Enum>(-1);
    int carriedAmmo = 0;
    progress->getFreeroamState(carriedHealth, carriedWeapon, carriedAmmo);

    cVehicleData* record = data->getVehicleByID(progress->getVehicle());
    if (!record)
        return;
    auto* vehicle = new cActorVehicle();
    vehicle->setVehicleData(record);
    // Placed 2 units along world x from the start point and raised by the vehicle's own spawn
    // height.
    const vec3 start(mStartPosition.x + 2.0f, mStartPosition.y + record->mSpawnHeight, mStartPosition.z);
    vehicle->setMatrix(start, mStartOrientation);
    addActor(vehicle);
    vehicle->applyTuning(record, true);
    vehicle->setDamping(0.0f, 0.6f);
    // Gives the distance sampler a valid starting position before its first interval has passed.
    mLastSamplePosition = vehicle->getPosition();
    // The carried health replaces the health alone; the maximum stays the tuned one.
    if (carriedHealth >= 0)
        vehicle->addHealth(carriedHealth - vehicle->getHealth());
    if (static_cast<int>(carriedWeapon) != -1)
    {
        vehicle->createTurretById(carriedWeapon);
        // addAmmo takes a change, not a total: with 50 rounds on the vehicle and 20 carried it
        // gets -30. The difference is therefore worked out after the turret has been created.
        vehicle->addAmmo(carriedAmmo - vehicle->getAmmo());
        // Remembering the level now keeps checkCarLvlChange from building the same turret again in
        // the next frame.
        mTurretWeaponLevel = progress->getWeaponLevel(carriedWeapon);
    }
    vehicle->createSmokeParticles("particles/smoke.mote");
    vehicle->createDirtParticles("particles/dirtbrown.mote");
    mPlayerVehicles.push_back(vehicle);
    mPlayerVehicle = vehicle;
    mCurrentVehicleId = record->mId;
    vehicle->applyChassisTuning();
    // Also a baseline for checkCarLvlChange; without it the new vehicle could be tuned again and
    // show a level-up arrow straight away.
    mVehicleUpgradeLevel = progress->getVehicleLevel(record->mId);
    mVehicleLevel = mVehicleUpgradeLevel;
    if (mCarCamera)
    {
        mCarCamera->setTarget(vehicle);
        // A fresh temporary camera supplies the default height. Adding the offset to the camera's
        // current height would make it grow with every vehicle created.
        mCarCamera->mBaseHeight = cCarCamera2().mBaseHeight + record->mCameraOffsetY;
        mCarCamera->cameraToBasePos();
    }
}

// ---- frame road ----------------------------------------------------------------------------------

void cGameWorldFreeRoam::update(float dt)
{
    cGameWorldApocalypse::update(dt);
    if (mChestHudEnabled)
        updateChestGui();
    updatePowerupIndicator(dt);
    updatePremium();
    // The chest HUD, the power-up indicator and the premium step above keep running during a hint;
    // rescue, echoes, timers and checks below stand still.
    if (mTutorialPause)
        return;

    handleZombieEchoes(dt);
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
    {
        if (mVehicleBars)
        {
            mVehicleBars->setAmmoValue(vehicle->getAmmoNormalized());
            mVehicleBars->setFuelValue(vehicle->getHealthFraction());
        }
    }
    if (mPlayerOnFoot && mOnFootBars)
        mOnFootBars->setFuelValue(mPlayerOnFoot->getHealthFraction());
    refreshMissions();
    updateRunningChallenge(dt);
    if (mPlayState == ePlayState::Running)
        updateDistanceTraveled(dt);
    updateNearestChestArrow(dt);
    checkCarLvlChange();
    updateRescue(dt);
    if (mStuckCooldown > 0.0f)
        mStuckCooldown -= dt;
    checkCarStuck();

    mAdOfferTimer -= dt;
    cWidget* root = guiRoot();
    // While a panel is open or a challenge runs, the timer goes on falling below zero, so the
    // offer is tried in the first frame in which both are gone.
    if (mAdOfferTimer <= 0.0f && !(root && root->getChildByTag(kTagAdOfferPanel)) && !mRunningChallenge)
    {
        cApplication* application = cApplication::mSingleton;
        if (application && application->isRewardedVideoAdAvailable())
            showAdOffer();
        // Restarted even when no video was available, so availability is asked once per interval
        // and not every frame.
        mAdOfferTimer = kAdOfferInterval;
    }

    checkLevelUp();
    updateAdOffer(dt);
    mTimeDropCooldown = std::max(0.0f, mTimeDropCooldown - dt);
    mGemDropCooldown = std::max(0.0f, mGemDropCooldown - dt);
    updateAnnouncements();
    updateTutorialHints();
}

// ---- chest HUD -----------------------------------------------------------------------------------

void cGameWorldFreeRoam::updateChestGui()
{
    cUserData* progress = cUserData::mSingleton;
    cWidget* root = guiRoot();
    if (!progress || !root)
        return;
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(guiRoot());
    const int count = progress->getChestCount(false);

    // With no chests left, button, badge and timer go, while the empty container stays for the
    // next chest.
    if (count < 1)
    {
        if (mChestButton)
        {
            mChestButton->stopActionByTag(kActionChestWobble);
            mChestButton->setRotation(0.0f);
            mChestButton->setScale(kChestButtonScale);
            removeWidget(mChestButton);
            // The pointer must be cleared, as it decides further down whether a new button is
            // made.
            mChestButton = nullptr;
        }
        removeWidget(mChestBadge);
        mChestBadge = nullptr;
        if (mChestContainer)
            mChestContainer->removeChildByTag(kTagChestTimerLabel);
        // Storing the zero makes the next chest count as a change, so its badge is built.
        mShownChestCount = count;
        return;
    }

    if (!mChestContainer)
    {
        mChestContainer = new cWidget();
        root->addChild(mChestContainer, 0);
    }
    if (!mChestButton)
    {
        auto* button = new cButton(kChestButtonImage);
        button->setScale(kChestButtonScale);
        button->setPosition({1444.0f, edges.top - 180.0f});
        mChestContainer->addChild(button, 1, kTagChestButton);
        button->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);
        mChestButton = button;
    }
    // The badge is thrown away and rebuilt instead of relabelled, and the button gives a short
    // pulse, 1.3 to 1.7 and back in 0.2 s.
    if (count != mShownChestCount)
    {
        removeWidget(mChestBadge);
        auto* badge = new cSprite(kChestBadgeImage);
        badge->setPosition({1390.0f, edges.top - 140.0f});
        mChestContainer->addChild(badge, 2);
        cLabel* number = makeLabel(format("%d", count), kNumbersFont);
        const sGuiVec2 size = badge->getContentSize();
        // The number is a child of the badge, so half the badge's content size puts it in the
        // badge's middle.
        number->setPosition({size.x * 0.5f, size.y * 0.5f});
        badge->addChild(number, 0);
        mChestBadge = badge;
        mChestButton->runAction(new cGuiSequence(scaleTo(0.1f, kChestButtonPulseScale),
                                                 scaleTo(0.1f, kChestButtonScale), nullptr));
    }
    auto* timer = dynamic_cast<cLabel*>(mChestContainer->getChildByTag(kTagChestTimerLabel));
    if (!timer)
    {
        timer = makeLabel("00.00");
        // Anchored at its right edge, so the label grows to the left when the time text gets
        // longer.
        timer->setAnchorPoint({1.0f, 0.5f});
        timer->setPosition({1495.0f, edges.top - 230.0f});
        timer->setScale(kChestTimerScale);
        mChestContainer->addChild(timer, 1, kTagChestTimerLabel);
    }

    const int slot = progress->getChestOpeningSlot();
    const int previous = mLastChestTimer;
    // Without an opening chest the time counts as 0. When a new chest then starts, previous - left
    // is negative and no skip is shown.
    const int left = slot >= 0 ? progress->getChestTimer(slot) : 0;
    mLastChestTimer = left;
    // From 3600 to 1800 s in one frame the difference is 1800 and the flash plays; from 100 to 99
    // s it is 1 and nothing happens.
    if (slot >= 0 && previous - left >= kChestTimeSkip)
        flashChestTimeSkip(timer);

    // Three states: a chest counting down shows its time, an opening chest with under 1 s left
    // shows "CLAIM!", and no opening chest shows "UNLOCK!". The button wobbles in the last two
    // only.
    if (slot >= 0 && left >= 1)
    {
        timer->setTextIfChanged(cLocalizedString(FormatTimeClash(static_cast<float>(left), true).c_str()));
        if (mChestButton->getActionByTag(kActionChestWobble))
        {
            // The wobble is made of relative changes, so stopping it midway leaves the button
            // tilted or enlarged; rotation and scale have to be put back by hand.
            mChestButton->stopActionByTag(kActionChestWobble);
            mChestButton->setRotation(0.0f);
            mChestButton->setScale(kChestButtonScale);
        }
    }
    else
    {
        const bool claim = slot >= 0;
        timer->setTextIfChanged(cLocalizedString(claim ? "CLAIM!" : "UNLOCK!"));
        // This runs every frame, so the tag is checked first; otherwise wobbles would pile up on
        // one another.
        if (!mChestButton->getActionByTag(kActionChestWobble))
            startChestWobble(claim);
    }
    mShownChestCount = count;
}

// Plays a green copy of the timer that grows to full scale and fades out within 0.2 s, then
// removes itself, while the real label goes on showing the new time.
void cGameWorldFreeRoam::flashChestTimeSkip(cLabel* timer)
{
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(guiRoot());
    cLabel* copy = makeLabel(timer->getText().c_str());
    copy->setAnchorPoint({0.5f, 0.5f});
    copy->setScale(kChestTimerScale);
    const float width = timer->getContentSize().x;
    // The timer is anchored at its right edge and the copy at its centre. Half the width at scale
    // 0.65 is 0.325 of it, so for a width of 200 the centre lies at 1495 - 65 = 1430, right over
    // the original.
    copy->setPosition({1495.0f - 0.325f * width, edges.top - 230.0f});
    copy->setColor(kGreen);
    mChestContainer->addChild(copy, 1, kTagChestTimerLabel);
    // Scale and opacity run as two actions at the same time and of equal length; the removal at
    // the end of the first ends both.
    copy->runAction(new cGuiSequence(scaleTo(0.2f, 1.0f), new cGuiRemove(), nullptr));
    copy->runAction(opacityTo(0.2f, 0.0f));
}

// Starts the button's repeating wobble and three rings that spread from it once. The chest sound
// plays only if a chest is ready to claim.
void cGameWorldFreeRoam::startChestWobble(bool claim)
{
    if (claim)
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound2D(eSoundTypes::ChestOpen, 1.0f);

    // The turns add up to 0.2 - 0.35 + 0.15 = 0, so the button ends each round at the angle it
    // began with and does not drift over many rounds.
    auto* rotation =
        new cGuiSequence(rotateBy(0.2f, 0.2f, eGuiEaseFunction::InversePower, 2.0f),
                         rotateBy(0.4f, -0.35f, eGuiEaseFunction::InOutPower, 2.0f),
                         rotateBy(0.2f, 0.15f, eGuiEaseFunction::Power, 2.0f), new cGuiDelay(2.0f), nullptr);
    // Lasts 0.1 + 0.1 + 2.6 = 2.8 s, the same as the rotation's 0.2 + 0.4 + 0.2 + 2.0, which keeps
    // both tracks in step. Change one length and the other has to follow.
    auto* scale = new cGuiSequence(scaleBy(0.1f, 0.4f), scaleBy(0.1f, -0.4f), new cGuiDelay(2.6f), nullptr);
    auto* round = new cGuiTimeline();
    round->add(0.0f, rotation);
    round->add(0.0f, scale);
    auto* wobble = new cGuiSequence(new cGuiDelay(2.0f), new cGuiRepeat(10000, round), nullptr);
    // Run under a tag so that updateChestGui can tell whether it is active and stop it.
    mChestButton->runAction(kActionChestWobble, wobble); // "CHEST_ROTATION"

    cWidget* root = guiRoot();
    if (!root)
        return;
    // The rings start 0.2 s apart and take 0.8 s each, so the last is gone after 1.2 s.
    const float delays[] = {0.0f, 0.2f, 0.4f};
    for (float delay : delays)
    {
        auto* outline = new cSprite(kChestOutlineImage);
        outline->setPosition(mChestButton->getPosition());
        outline->setScale(kChestButtonScale);
        root->addChild(outline, 1);
        outline->runAction(new cGuiSequence(new cGuiDelay(delay), scaleTo(0.8f, kChestOutlineScale),
                                            new cGuiRemove(), nullptr));
        outline->runAction(new cGuiSequence(new cGuiDelay(delay), opacityTo(0.8f, 0.0f), nullptr));
    }
}

// ---- power-up indicator --------------------------------------------------------------------------

void cGameWorldFreeRoam::updatePowerupIndicator(float dt)
{
    if (mRunningChallenge && mRunningChallenge->getGameMode() == eMapGameMode::Defense)
    {
        // heldPowerups gives 0 when there is nothing to count, so -1 marks the shown count as
        // unknown and forces a refresh once the defence challenge is over. The cooldown doesn't
        // run down during that time.
        mShownPowerupCount = -1;
        return;
    }
    if (mPowerupCooldown > 0.0f)
    {
        mPowerupCooldown -= dt;
        if (mPowerupIcon)
        {
            // Adding 1 before the cut to int rounds up: 4.2 s left shows 5 and 0.3 s shows 1, so
            // the label doesn't reach 0 while time remains.
            if (auto* countdown = dynamic_cast<cLabel*>(mPowerupIcon->getChildByTag(kTagPowerupCountdown)))
                countdown->setTextIfChanged(
                    cLocalizedString(format("%d", static_cast<int>(mPowerupCooldown + 1.0f)).c_str()));
        }
        // The outer test needs a cooldown above zero at the start of the frame, so this block runs
        // once, in the frame in which it runs out.
        if (mPowerupCooldown <= 0.0f && mPowerupIcon)
        {
            if (cWidget* cover = mPowerupIcon->getChildByTag(kTagPowerupCover))
                cover->setVisible(false);
            if (cWidget* count = mPowerupIcon->getChildByTag(kTagPowerupCount))
                count->setVisible(true);
            // The buy mark appears only when the player holds none of this vehicle's power-up.
            if (cWidget* buy = mPowerupIcon->getChildByTag(kTagPowerupBuy))
                buy->setVisible(heldPowerups() == 0);
            if (cWidget* countdown = mPowerupIcon->getChildByTag(kTagPowerupCountdown))
                countdown->setVisible(false);
            if (cWidget* root = guiRoot())
            {
                auto* flash = new cSprite(kPowerupFlashImage);
                // The flash is added to the GUI root and not to the icon, so the icon's position
                // goes through world space into the root's coordinates.
                flash->setPosition(
                    root->convertToNodeSpace(mPowerupIcon->convertToWorldSpaceAR({0.0f, 0.0f})));
                root->addChild(flash, 1);
                flash->runAction(new cGuiSequence(scaleTo(0.8f, 1.8f), new cGuiRemove(), nullptr));
                flash->runAction(opacityTo(0.8f, 0.0f));
            }
        }
    }
    if (heldPowerups() != mShownPowerupCount)
        refreshPowerupIndicator();
}

// The power-up belongs to the current vehicle's data record; -1 when the data or the record is
// missing.
int cGameWorldFreeRoam::vehiclePowerup() const
{
    cGameData* data = cGameData::mSingleton;
    const cVehicleData* record = data ? data->getVehicleByID(mCurrentVehicleId) : nullptr;
    return record ? record->mPowerup : -1;
}

int cGameWorldFreeRoam::heldPowerups() const
{
    cUserData* progress = cUserData::mSingleton;
    const int powerup = vehiclePowerup();
    // The range is checked before the cast, so -1 from vehiclePowerup never reaches
    // getPowerupCount as an enum value.
    if (!progress || powerup < 0 || powerup >= ePowerups::Count)
        return 0;
    return progress->getPowerupCount(static_cast<ePowerups::Enum>(powerup));
}

// ---- zombie echoes, distance and the chest finder ------------------------------------------------

void cGameWorldFreeRoam::handleZombieEchoes(float dt)
{
    // The index moves on only when nothing was erased, since erasing shifts the next echo into the
    // current slot.
    for (size_t i = 0; i < mZombieEchoes.size();)
    {
        sZombieEcho* echo = mZombieEchoes[i];
        echo->mTimer -= dt;
        if (echo->mTimer < 0.0f)
        {
            // The spawn reads the echo's template and position, so it has to come before the
            // delete.
            spawnZombieFromEcho(echo->mTemplate, echo->mPosition);
            delete echo;
            mZombieEchoes.erase(mZombieEchoes.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

// Records the vehicle's position once per kDistanceSampleSeconds; update() calls it only in the
// Running state.
void cGameWorldFreeRoam::updateDistanceTraveled(float dt)
{
    mDistanceSampleTimer -= dt;
    if (mDistanceSampleTimer > 0.0f)
        return;
    mDistanceSampleTimer = kDistanceSampleSeconds;
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        mLastSamplePosition = vehicle->getPosition();
}

// Replaces the time still left instead of adding to it. The zeroed search timer makes the next
// update look for a chest at once.
void cGameWorldFreeRoam::activateChestFinder(float seconds)
{
    mChestFinderActive = true;
    mChestFinderTime = seconds;
    mNearestChestTimer = 0.0f;
}

void cGameWorldFreeRoam::setChestArrowVisibility(bool visible)
{
    if (mChestArrowNode)
        mChestArrowNode->setFlags(kNodeVisible, visible);
    if (mChestFinderLabel)
        mChestFinderLabel->setVisible(visible);
}

// Safe to call with nothing built. updateNearestChestArrow makes the arrow and label again as soon
// as it has a chest to point at.
void cGameWorldFreeRoam::destroyChestFinder()
{
    mChestArrowNode.reset();
    removeWidget(mChestFinderLabel);
    mChestFinderLabel = nullptr;
}

// Returns an index into mLootChests, or -1 without a vehicle or with no chest in range. At equal
// distances the earlier entry wins.
int cGameWorldFreeRoam::findNearestChest() const
{
    // The const_cast is there because getPlayerVehicle is called on a non-const world; nothing is
    // changed through it here.
    cActorVehicle* vehicle = const_cast<cGameWorldFreeRoam*>(this)->getPlayerVehicle(0);
    if (!vehicle)
        return -1;
    const vec3 from = vehicle->getPosition();
    float best = kChestSearchStart;
    int nearest = -1;
    for (size_t i = 0; i < mLootChests.size(); ++i)
    {
        // The list holds weak pointers, so a chest destroyed since it was collected reads as null
        // and is passed over.
        cActorLootChest* chest = mLootChests[i].get();
        if (!chest)
            continue;
        const float d = distance(chest->getPosition(), from);
        if (d < best)
        {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return best < kChestSearchLimit ? nearest : -1;
}

// Keeps an arrow above the car turned towards the nearest chest, with the finder's remaining
// seconds as a label. The search is repeated only every kNearestChestSeconds, but the arrow
// follows the car each frame.
void cGameWorldFreeRoam::updateNearestChestArrow(float dt)
{
    if (!mChestFinderActive)
        return;
    // This returns before the time is lowered, so the finder's time stands still during a
    // challenge and isn't used up by it.
    if (mRunningChallenge)
    {
        setChestArrowVisibility(false);
        return;
    }
    mChestFinderTime -= dt;
    if (mChestFinderTime <= 0.0f)
    {
        mChestFinderActive = false;
        mChestFinderTime = 0.0f;
        destroyChestFinder();
        return;
    }
    mNearestChestTimer -= dt;
    if (mNearestChestTimer <= 0.0f)
    {
        mNearestChestTimer = kNearestChestSeconds;
        mNearestChest = findNearestChest();
        if (mNearestChest < 0)
            destroyChestFinder();
    }
    else if (mNearestChest < 0)
    {
        destroyChestFinder();
    }

    cActorLootChest* chest = nullptr;
    // The index may be as old as the search interval, so it is checked against the list, and the
    // chest behind it may have gone since.
    if (mNearestChest >= 0 && mNearestChest < static_cast<int>(mLootChests.size()))
        chest = mLootChests[mNearestChest].get();
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (!chest || !vehicle)
        return;

    const vec3 car = vehicle->getPosition();
    const vec3 target = chest->getPosition();
    if (!mChestArrowNode && getRenderWorld())
        mChestArrowNode = std::make_unique<cRenderNodeModel>(getRenderWorld(), kChestArrowModel, 0);
    if (mChestArrowNode)
    {
        // Only x and z enter the angle, so the arrow stays level however high the chest lies. A
        // chest straight along +z gives atan2(0, d) = 0 and a yaw of pi; one along +x gives pi/2 +
        // pi.
        const float yaw = std::atan2(target.x - car.x, target.z - car.z) + static_cast<float>(M_PI);
        mChestArrowNode->setTransform(car.x, car.y + kChestArrowHeight, car.z, 0.0f, yaw, 0.0f,
                                      kChestArrowScale, kChestArrowScale, kChestArrowScale);
        mChestArrowNode->setFlags(kNodeVisible, true);
    }
    cWidget* root = guiRoot();
    if (!mChestFinderLabel && root)
    {
        mChestFinderLabel = makeLabel("");
        mChestFinderLabel->setAnchorPoint({0.5f, 1.0f});
        root->addChild(mChestFinderLabel, 0);
        // Done only when the label is created: the height comes from projecting a point 6.75 above
        // the car, while x is fixed at half the right edge. Later frames change the text alone.
        const sGuiVec2 screen = FreeRoamGui::projectOrCentre(
            mCamera, guiRoot(), vec3(car.x, car.y + kChestArrowLabelHeight, car.z));
        mChestFinderLabel->setPosition({FreeRoamGui::edges(guiRoot()).right * 0.5f, screen.y});
    }
    if (mChestFinderLabel)
        mChestFinderLabel->setTextIfChanged(
            cLocalizedString(FormatTimeShortSecOnly(mChestFinderTime).c_str()));
}

// ---- vehicle level, rescue and overturn ----------------------------------------------------------

void cGameWorldFreeRoam::checkCarLvlChange()
{
    cUserData* progress = cUserData::mSingleton;
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (!progress || !vehicle)
        return;
    const int level = progress->getVehicleLevel(vehicle->getVehicleId());
    if (level != mVehicleUpgradeLevel)
    {
        // Compares with the remembered level, so the tuning and the arrow come once per change and
        // not every frame.
        vehicle->applyTuning(vehicle->getVehicleData(), true);
        vehicle->applyChassisTuning();
        mVehicleUpgradeLevel = level;
        showLevelUpArrow(vehicle->getPosition(), 1.0f, 1.4f, 1.0f);
    }
    // In the garage state the turret is left alone; only the vehicle tuning above is kept up to
    // date.
    if (mPlayState == ePlayState::Garage)
        return;
    const int weapon = vehicle->getWeaponId();
    if (weapon < 0)
    {
        // -1 lies below any level from 0 up, so a weapon fitted later counts as improved and has
        // its turret created once.
        mTurretWeaponLevel = -1;
        return;
    }
    const int weaponLevel = progress->getWeaponLevel(weapon);
    if (weaponLevel > mTurretWeaponLevel)
    {
        vehicle->createTurretById(weapon);
        mTurretWeaponLevel = weaponLevel;
    }
}

// Shows an arrow sprite at a world point that rises, swells to peakScale, settles at endScale and
// flies off upwards while fading.
void cGameWorldFreeRoam::showLevelUpArrow(const vec3& point, float startScale, float peakScale,
                                          float endScale)
{
    if (!mViewport)
        return;
    sGuiVec2 screen;
    // A point that can't be projected falls back to the middle of the screen, so the arrow is
    // still seen.
    if (!FreeRoamGui::project(mCamera, guiRoot(), point, screen))
        screen = FreeRoamGui::centre(guiRoot());
    auto* arrow = new cSprite(kLevelUpArrowImage);
    // The projected point is in the GUI root's coordinates but the arrow becomes a child of the
    // viewport, hence the way through world space. It starts 50 units below the point and rises 60
    // + 150 in all, ending 160 above it.
    arrow->setPosition(
        mViewport->convertToNodeSpace(guiRoot() ? guiRoot()->convertToWorldSpace(screen) : screen) -
        sGuiVec2{0.0f, 50.0f});
    arrow->setScale(startScale);
    // An arrow that starts smaller than full size also starts invisible and fades in; otherwise it
    // keeps its opacity.
    arrow->setOpacity(startScale < 1.0f ? 0.0f : arrow->getOpacity());
    mViewport->addChild(arrow, 1);
    arrow->runAction("LevelupArrow",
                     new cGuiSequence(moveBy(0.4f, {0.0f, 60.0f}, eGuiEaseFunction::InversePower),
                                      scaleTo(0.2f, peakScale), scaleTo(0.2f, endScale), new cGuiDelay(0.2f),
                                      moveBy(0.4f, {0.0f, 150.0f}, eGuiEaseFunction::Power), nullptr));
    // Fading takes 0.4 + 0.7 + 0.4 = 1.5 s, and the movement 0.4 + 0.2 + 0.2 + 0.2 + 0.4 = 1.4 s,
    // so the sprite isn't removed before the motion is done.
    arrow->runAction(new cGuiSequence(opacityTo(0.4f, 1.0f), new cGuiDelay(0.7f), opacityTo(0.4f, 0.0f),
                                      new cGuiRemove(), nullptr));
}

// Runs the countdown that rescue() started: a label per second, a black flash near the end, then
// the respawn.
void cGameWorldFreeRoam::updateRescue(float dt)
{
    if (!mRescueRunning)
        return;
    const float before = mRescueCountdown;
    mRescueCountdown -= dt;
    cWidget* root = guiRoot();
    // True when the countdown crosses a whole second. Going from 3.01 to 2.99 the floor drops from
    // 3 to 2 and the label reads 2 + 1 = 3.
    if (static_cast<int>(std::floor(before)) != static_cast<int>(std::floor(mRescueCountdown)) && root)
    {
        const int shown = static_cast<int>(std::floor(mRescueCountdown)) + 1;
        cLabel* label = makeLabel(format("RESCUE IN %d", shown), kBigFont);
        label->setPosition({750.0f, FreeRoamGui::edges(guiRoot()).top - 150.0f});
        root->addChild(label, cWidget::kTopZOrder);
        label->runAction(
            new cGuiSequence(new cGuiDelay(0.5f), opacityTo(0.4f, 0.0f), new cGuiRemove(), nullptr));
    }
    // Testing both sides of the threshold fires the flash in one frame only. The black needs 0.4 s
    // to cover the screen and holds for 0.5 s, so with 0.5 s left it is opaque from about 0.1 s
    // before the respawn until 0.4 s after it and hides the jump.
    if (before >= kRescueFlashAt && mRescueCountdown < kRescueFlashAt)
        startBlackFlash();
    if (mRescueCountdown <= 0.0f)
    {
        mPlayState = ePlayState::Running;
        // Cleared so that the next rescue() is accepted again.
        mRescueRunning = false;
        mRescueCountdown = kRescueSeconds;
        resetControls();
        respawnPlayer();
        enterVehicle();
        changePanel("garage");
    }
}

void cGameWorldFreeRoam::startBlackFlash()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!gui || !gui->getRootWidget())
        return;
    auto* layout = new cDockLayout(static_cast<eDockLayout::Enum>(4), {1500.0f, 1000.0f}, false);
    // Added to the GUI manager's root at the top order, not to the HUD, so it also covers widgets
    // outside the HUD.
    gui->getRootWidget()->addChild(layout, cWidget::kTopZOrder);
    auto* black = new cSprite(gui->getWhiteImage());
    black->setScale(1000.0f);
    black->setColor(kBlack);
    black->setOpacity(0.0f);
    black->setPosition({750.0f, 500.0f});
    layout->addChild(black, 0);
    black->runAction(new cGuiSequence(opacityTo(0.4f, 1.0f), new cGuiDelay(0.5f), opacityTo(0.4f, 0.0f),
                                      new cGuiRemove(), nullptr));
    // The sprite is done after 0.4 + 0.5 + 0.4 = 1.3 s; the layout that carries it goes at 1.5 s,
    // so the fade isn't cut short.
    layout->runAction(new cGuiSequence(new cGuiDelay(1.5f), new cGuiRemove(), nullptr));
}

// Detects an overturned, nearly standing vehicle and starts a rescue. It needs the Running state,
// no rescue under way and an expired cooldown.
void cGameWorldFreeRoam::checkCarStuck()
{
    if (mRescueRunning || mStuckCooldown > 0.0f)
        return;
    cActorVehicle* vehicle = getPlayerVehicle(0);
    BulletVehicle* physics = vehicle ? vehicle->getPhysicsVehicle() : nullptr;
    if (!physics)
        return;
    const btTransform chassis = physics->getMatrix();
    // Column 1 of the basis is the chassis's up axis in world space, so its y is 1 when upright, 0
    // when lying on a side and -1 on the roof.
    const float upY = chassis.getBasis().getColumn(1).y();
    if (upY < kStuckUpY && vehicle->getSpeed() < kStuckSpeed && mPlayState == ePlayState::Running)
    {
        mStuckCooldown = kStuckCooldown;
        rescue();
        failRunningChallenge(false);
    }
}

// ---- player level, ad offer and announcements ----------------------------------------------------

void cGameWorldFreeRoam::checkLevelUp()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress || progress->getLevel() <= mKnownPlayerLevel)
        return;
    // Stored before the event, so the same level is not handled again in the next frame.
    mKnownPlayerLevel = progress->getLevel();
    levelupEvent();
    // A stand shows the weapon at the player's level, which may just have grown.
    for (const shared_ptr<cActor>& actor : getActors())
        if (auto* stand = dyn_cast<cActorSurvivalWeapon>(actor.get()))
            stand->refreshWeapon();
}

void cGameWorldFreeRoam::updateAdOffer(float dt)
{
    if (!mAdOfferPanel)
        return;
    // Whole seconds are rounded up and compared before and after, so the label is rewritten only
    // when its number changes: from 3.01 to 2.99 it goes from 4 to 3.
    const int before = static_cast<int>(std::ceil(mAdOfferTime));
    mAdOfferTime -= dt;
    if (mAdOfferTime > 0.0f)
    {
        const int now = static_cast<int>(std::ceil(mAdOfferTime));
        if (now != before)
            if (auto* skip = dynamic_cast<cLabel*>(mAdOfferPanel->getChildByTagRec(kTagAdSkipLabel)))
                skip->setText(cLocalizedString(format("SKIP %d", now).c_str()));
        return;
    }
    FadeOutHier(mAdOfferPanel, 0.0f, 0.5f, true, true);
    // Forgotten as soon as the fade starts, so later frames don't count down or fade the same
    // panel again.
    mAdOfferPanel = nullptr;
}

// Shows events that were flagged earlier. They wait while a challenge is finishing or while a
// results popup or another announcement is on screen.
void cGameWorldFreeRoam::updateAnnouncements()
{
    cWidget* root = guiRoot();
    if (!root)
        return;
    if (mRunningChallenge && mRunningChallenge->getState() == cComponentGameMode::StateFinishing)
        return;
    if (root->getChildByTag(kTagResultsPopup) || root->getChildByTag(kTagAnnouncement))
        return;
    if (mAnnounceChallenge)
    {
        // Each flag is cleared before its event is called, so a flag raised anew by the event
        // itself is not lost.
        mAnnounceChallenge = false;
        challengeFinishedEvent();
    }
    if (mAnnounceChest)
    {
        mAnnounceChest = false;
        chestPickEvent();
    }
    if (mAnnounceFlag)
    {
        mAnnounceFlag = false;
        flagPickedEvent();
    }
    if (mAnnounceMapUnlock)
    {
        mAnnounceMapUnlock = false;
        cGameData* data = cGameData::mSingleton;
        // An id without map data is dropped without an announcement, as the flag has already been
        // cleared.
        if (sMapData* map = data ? data->getMapByID(mAnnouncedMap) : nullptr)
            announceLevelUnlock(map);
    }
}

// ---- map progress and unlocks --------------------------------------------------------------------

void cGameWorldFreeRoam::progressEvent()
{
    cUserData* progress = cUserData::mSingleton;
    if (mRunningChallenge)
    {
        mRunningChallenge->hideIngameGUI();
        mRunningChallenge->showIngameGUI(kChallengeGuiHideSeconds);
    }
    int totalChests = 0;
    int totalFlags = 0;
    int totalChallenges = 0;
    // Each call returns how many are left and writes the total into its argument, so the totals
    // may only be added up after this statement.
    const int left =
        calcNumChests(totalChests) + calcNumFlags(totalFlags) + calcNumChallenges(totalChallenges);
    const int total = totalChests + totalFlags + totalChallenges;
    // With 20 in total and 5 left this is 1 - 5/20 = 0.75, or 75 percent. A map with nothing to
    // collect counts as 0 and not as complete.
    const float p = total > 0 ? 1.0f - static_cast<float>(left) / static_cast<float>(total) : 0.0f;
    // Cutting off instead of rounding keeps 100 for a finished map: 1 left of 200 gives 99.5 and
    // shows as 99.
    const int percent = static_cast<int>(p * 100.0f);
    const int currentMap = progress ? progress->getCurrentMap() : 0;

    // A session started from the editor leaves the stored progress untouched.
    if (progress && !mPlayedFromEditor)
        progress->setFreeroamMapProgress(currentMap, percent);

    cWidget* root = guiRoot();
    // mMapProgress still holds the previous percentage here, so this has to come before it is
    // overwritten below.
    if (cWidget* panel = root ? root->getChildByTag(kTagAnnouncement) : nullptr)
        addProgressLabels(panel, mMapProgress, percent);

    mMapProgress = percent;
    // The map id is checked against the table's size because it is used as an index. At 100
    // percent the achievement is reported on each further progress event as well.
    if (percent >= kMapProgressAchieved && currentMap >= 0 &&
        currentMap < static_cast<int>(std::size(kMapCompletedAchievement)))
        if (cAchievementData* achievements = cAchievementData::mSingleton)
            achievements->achievementEventNonIncrement(
                static_cast<eAchievementTypes::Enum>(kMapCompletedAchievement[currentMap]), 1);

    cGameData* data = cGameData::mSingleton;
    // Both unlock loops advance only when nothing was erased, so neighbouring maps can be unlocked
    // in one pass.
    for (size_t i = 0; i < mLockedMapIds.size();)
    {
        const sMapData* map = data ? data->getMapByID(mLockedMapIds[i]) : nullptr;
        if (map && map->mUnlockType == eMapUnlockType::Percent &&
            static_cast<float>(map->mUnlockValue) / 100.0f <= p)
        {
            if (progress)
                progress->unlockFreeroamMap(map->mId);
            // Maps that need 0 percent are unlocked silently. Only one id is kept, so if two maps
            // unlock in one call the later one is announced.
            if (map->mUnlockValue > 0)
            {
                mAnnounceMapUnlock = true;
                mAnnouncedMap = map->mId;
            }
            refreshMinimapList();
            mLockedMapIds.erase(mLockedMapIds.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

// Adds two labels at the same place on the panel: the old percentage is visible from 4 to 6 s,
// then the new one takes over with a short swell and colour flash and stays until the panel goes.
void cGameWorldFreeRoam::addProgressLabels(cWidget* panel, int before, int after)
{
    const float top = FreeRoamGui::edges(guiRoot()).top;
    auto makeProgress = [&](int percent)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "map\n progress %d%%", percent);
        auto* label = new cMultiLabel(cLocalizedString(text), 1000.0f, static_cast<const char*>(nullptr));
        label->setAlignment(eMultiLabelAlign::Center);
        label->setMaxWidthIsContentWidth(true);
        label->setPosition({750.0f, top - 250.0f});
        label->setVisible(false);
        panel->addChild(label, 1);
        return label;
    };
    cMultiLabel* old = makeProgress(before);
    old->runAction(new cGuiSequence(new cGuiDelay(4.0f), setVisible(true), new cGuiDelay(2.0f),
                                    setVisible(false), nullptr));
    cMultiLabel* now = makeProgress(after);
    now->runAction(new cGuiSequence(new cGuiDelay(6.0f), setVisible(true), scaleTo(0.1f, 1.35f),
                                    scaleTo(0.1f, 1.0f), nullptr));
    // Starts after the same 6 s and takes the same 0.2 s as the swell above, so colour and size
    // change together.
    now->runAction(
        new cGuiSequence(new cGuiDelay(6.0f), colorTo(0.1f, kProgressFlash), colorTo(0.1f, kWhite), nullptr));
}

void cGameWorldFreeRoam::refreshMinimapList()
{
    if (!mMinimapRoot)
        return;
    if (auto* minimap = dynamic_cast<cMiniMapWindow*>(mMinimapRoot->getChildByTag(kTagMinimapWindow)))
        minimap->refresh();
}

// Unlocks the maps whose required level has been reached. Called after loading for levels gained
// earlier and from checkLevelUp for new ones.
void cGameWorldFreeRoam::levelupEvent()
{
    cUserData* progress = cUserData::mSingleton;
    cGameData* data = cGameData::mSingleton;
    if (!progress || !data)
        return;
    for (size_t i = 0; i < mLockedMapIds.size();)
    {
        const sMapData* map = data->getMapByID(mLockedMapIds[i]);
        // Maps that need a level below 2 are passed over here and stay in the locked list.
        if (map && map->mUnlockType == eMapUnlockType::Level && map->mUnlockValue >= 2 &&
            map->mUnlockValue <= progress->getLevel())
        {
            mAnnounceMapUnlock = true;
            mAnnouncedMap = map->mId;
            progress->unlockFreeroamMap(map->mId);
            mLockedMapIds.erase(mLockedMapIds.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
}

// Appends to mLootChests without clearing it, so a second call would enter the chests twice.
void cGameWorldFreeRoam::collectLootChests()
{
    cUserData* progress = cUserData::mSingleton;
    const int map = progress ? progress->getCurrentMap() : 0;
    auto consider = [&](cActor* actor)
    {
        auto* chest = dyn_cast<cActorLootChest>(actor);
        // Chests whose id is already in the user's set for this map are left out. Without user
        // data every chest is taken.
        if (chest && !(progress && progress->isActorInSet(map, chest->getUID())))
            mLootChests.push_back(weak_ptr<cActorLootChest>(chest));
    };
    for (const shared_ptr<cActor>& actor : getActors())
        consider(actor.get());
    // Virtual actors are kept apart from the normal list, so their active entries are searched as
    // well.
    for (const sVirtualActor& entry : getVirtualActors())
        if (entry.mActive)
            consider(entry.mActor.get());
}

// ---- side barriers -------------------------------------------------------------------------------

void cGameWorldFreeRoam::createSideBarriers()
{
    cLevelComponent_Heightmap* terrain = terrainOf(mLevel);
    cHeightmap* heightmap = terrain ? terrain->getHeightmap() : nullptr;
    PhysicsWorld* physics = getPhysicsWorld();
    if (!heightmap || !physics)
        return;
    // Half the terrain's size, as the terrain is taken to be centred on the origin. Samples
    // enclose one cell fewer than their number: width 257 with cells of 2 gives 2 * 256 * 0.5 =
    // 256.
    const float hx = heightmap->getCellSize() * static_cast<float>(heightmap->getWidth() - 1) * 0.5f;
    const float hz = heightmap->getCellSize() * static_cast<float>(heightmap->getLength() - 1) * 0.5f;
    struct sWall
    {
        vec3 normal;
        vec3 position;
    };
    const sWall walls[4] = {
        {vec3(1.0f, 0.0f, 0.0f), vec3(kSideBarrierInset - hx, 0.0f, 0.0f)},
        {vec3(-1.0f, 0.0f, 0.0f), vec3(hx - kSideBarrierInset, 0.0f, 0.0f)},
        {vec3(0.0f, 0.0f, -1.0f), vec3(0.0f, 0.0f, hz - kSideBarrierInset)},
        {vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 0.0f, kSideBarrierInset - hz)},
    };
    for (int i = 0; i < 4; ++i)
    {
        auto shape = std::make_unique<BulletShapePlane>();
        btTransform identity;
        identity.setIdentity();
        // The plane passes through the body's own origin, so its distance is 0 and the body's
        // transform alone places it.
        float plane[4] = {walls[i].normal.x, walls[i].normal.y, walls[i].normal.z, 0.0f};
        shape->init(identity, plane, 0.0f);
        btTransform place;
        place.setIdentity();
        place.setOrigin(btVector3(walls[i].position.x, walls[i].position.y, walls[i].position.z));
        BulletRigidBody* body = physics->createRigidBody(shape.get(), place, kBarrierCreateGroup, -1);
        if (body)
            body->setCollisionFiltering(kBarrierGroup, kBarrierMask);
        // The body was made from a plain pointer to this shape, so the shape is kept for as long
        // as the body lives. Call removeSideBarriers before building a second set, or the old
        // shapes would go before their bodies.
        mSideBarrierShapes[i] = std::move(shape);
        mSideBarrierBodies[i].reset(body);
    }
}

void cGameWorldFreeRoam::removeSideBarriers()
{
    for (int i = 0; i < 4; ++i)
    {
        // The body uses the shape, so it has to go first.
        mSideBarrierBodies[i].reset();
        mSideBarrierShapes[i].reset();
    }
}

// ---- tutorial hints ------------------------------------------------------------------------------

void cGameWorldFreeRoam::updateTutorialHints()
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return;
    const int flags = progress->getTutorialFlags();
    const char* text = nullptr;
    sGuiVec2 position;
    cWidget* targets[2] = {};
    int bit = 0;
    const float top = FreeRoamGui::edges(guiRoot()).top;

    cActorVehicle* vehicle = getPlayerVehicle(0);
    // Needs a living vehicle below half health, tested without division: 80 of 200 gives 160 < 200
    // and qualifies, exactly 100 of 200 does not.
    if (!(flags & TutorialPowerup) && vehicle && vehicle->getHealth() >= 1 &&
        vehicle->getHealth() * 2 < vehicle->getMaxHealth() && vehicle->getVehicleId() == kHintVehicle &&
        mPlayState == ePlayState::Running && mPowerupIcon)
    {
        text = "#05FF32USE POWERUPS#FFFFFF TO GAIN #05FF32ADVANTAGE#FFFFFF, THIS CAR HAS THE "
               "#05FF32REPAIR#FFFFFF POWERUP.\nTAP TO USE!";
        position = {1250.0f, 400.0f};
        targets[0] = mPowerupIcon;
        targets[1] = nullptr;
        bit = TutorialPowerup;
    }
    if (!(flags & TutorialChest) && progress->getChestCount(false) >= 1 && mChestButton &&
        mPlayState == ePlayState::Running)
    {
        text = "YOU HAVE AN #05FF32UNOPENED CHEST!#FFFFFF TAP HERE TO #05FF32OPEN YOUR INVENTORY.#FFFFFF";
        position = {1350.0f, top - 200.0f};
        targets[0] = mChestButton;
        targets[1] = nullptr;
        bit = TutorialChest;
    }
    if (!(flags & TutorialMinimap) && progress->getCurrentMap() == kMinimapHintMap &&
        mFirstMapPlayTime > kMinimapHintPlayTime)
    {
        if (mMinimapCollapsed)
        {
            text = "#05FF32OPEN THE MINIMAP#FFFFFF TO SEE #05FF32POINT OF INTERESTS#FFFFFF AND YOUR MAP "
                   "COMPLETION #05FF32PROGRESS!#FFFFFF";
            position = {705.0f, top - 195.0f};
            cWidget* root = guiRoot();
            // The button may not be found; the check at the end then shows nothing and saves no
            // flag, so the hint is tried again next frame.
            targets[0] = root ? root->getChildByTagRec(kTagMinimapButton) : nullptr;
            targets[1] = mMinimapRoot;
            bit = TutorialMinimap;
        }
        // With the minimap open no hint of its own is chosen; one chosen above still shows.
    }
    if (!text || !targets[0])
        return;
    showTutorialHint(text, position, targets, bit);
}

// Pauses the gameplay part of update() and lays text and a blinking finger over the screen.
// targets must hold two entries: the first may not be null, as the finger is placed on it, while
// the second is optional.
void cGameWorldFreeRoam::showTutorialHint(const char* text, sGuiVec2 position, cWidget* const* targets,
                                          int bit)
{
    cWidget* root = guiRoot();
    cUserData* progress = cUserData::mSingleton;
    if (!root || !progress)
        return;
    // Input held at this moment is reset, because the steps after the pause check in update() no
    // longer run.
    resetControls();
    auto* layer = new cTutorialLayer(static_cast<eDockLayout::Enum>(4), {1500.0f, 1000.0f});
    for (int i = 0; i < 2; ++i)
        if (targets[i])
            layer->addFakeChild(targets[i], true);
    layer->show();
    mTutorialLayer = layer;
    mTutorialPause = true;

    auto* label = new cMultiLabel(cLocalizedString(text), 500.0f, static_cast<const char*>(nullptr));
    // Anchored at its right edge, so the text spreads to the left of the given position.
    label->setAnchorPoint({1.0f, 0.5f});
    label->setPosition(position);
    // Starts empty; the reveal action below uncovers the text.
    label->setVisibleCharCount(0);
    layer->addChild(label, 1);
    label->runAction(new cGuiActionCallback("reveal", &revealHint, kHintRevealTime));

    auto* finger = new cSprite(kFingerImage);
    // The target sits elsewhere in the widget tree, so its position is converted through world
    // space into the layer's coordinates.
    finger->setPosition(layer->convertToNodeSpace(targets[0]->convertToWorldSpaceAR({0.0f, 0.0f})));
    layer->addChild(finger, 2);
    finger->runAction("FINGER_ANIM", new cGuiRepeatForever(new cGuiSequence(opacityTo(0.3f, 0.3f),
                                                                            opacityTo(0.3f, 1.0f), nullptr)));
    // Saved as soon as the hint appears, not when it is closed, so it is not chosen again. The OR
    // keeps the bits of the other hints.
    progress->setTutorialFlags(progress->getTutorialFlags() | bit);
}

// The HUD dock once it exists, otherwise the GUI manager's root. Positions are relative to the
// returned widget, and callers test it for null before adding children.
cWidget* cGameWorldFreeRoam::guiRoot() const
{
    return mHudDock ? static_cast<cWidget*>(mHudDock) : FreeRoamGui::managerRoot();
}
