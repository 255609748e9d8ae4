/*
 * Runs the vehicle power-ups of the free-roam world, together with pickups, game over, the
 * experience bonus, the rewarded-video offer and the found and unlocked announcements. A press of
 * the power-up button goes through usePowerup, which checks the conditions, fills an empty stock
 * if it can and takes one from it; activatePowerup then applies the effect and starts the
 * cooldown. The button's widgets are built once in createControls and later found again by tag,
 * and refreshPowerupIndicator brings them in line with the stock and the cooldown. While a DEFENSE
 * challenge runs, its mode gets the press instead. User data, game data and sound are reached
 * through singletons that may be null, so they are tested before use.
 */
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiFiniteTimeAction.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/math/RandomFraction.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Pickups/cActorExploreFlag.h"
#include "Game/Actors/Powerups/cActorPowerup.h"
#include "Game/Actors/Powerups/cActorTimeBubble.h"
#include "Game/Actors/Units/cActorCommando.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombieYeti.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sPowerupInfo.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cFuelAmmoComponent.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Modes/cComponentGMTowerDefense.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldFreeRoamGui.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Tovk;

namespace
{

// The power-up of each vehicle works by its level (0 to 2); any other level uses the default.
struct sPowerupLevels
{
    // Indexed directly by level, so the range test in at() is what keeps a higher tier from
    // reading past the end.
    float level[3];
    float fallback;

    float at(int powerupLevel) const
    {
        // With kAmmoShare, level 1 gives 0.5, while levels 3 and -1 both give the fallback of
        // 0.25.
        return powerupLevel >= 0 && powerupLevel < 3 ? level[powerupLevel] : fallback;
    }
};
// Held as floats to share the table type and cut to a whole number when used. The fallback here is
// the middle entry; in the other tables it equals the first.
constexpr sPowerupLevels kCommandos{{1.0f, 2.0f, 3.0f}, 2.0f};
constexpr sPowerupLevels kRepairShare{{0.4f, 0.5f, 1.0f}, 0.4f};
constexpr sPowerupLevels kShieldSeconds{{5.0f, 7.0f, 9.0f}, 5.0f};
constexpr sPowerupLevels kAmmoShare{{0.25f, 0.5f, 1.0f}, 0.25f};
constexpr sPowerupLevels kNitroSeconds{{1.0f, 1.1f, 1.2f}, 1.0f};

constexpr float kRepairFullShare = 0.98f; ///< A repair is refused at this share of full health or more.
constexpr int kUnlimitedCount = 99;       ///< What the unlimited vehicle's count reads as.
// Also the weapon the supply mounts when none of the plain weapons is unlocked.
constexpr int kFirstPlainWeapon = 0;
constexpr int kLastPlainWeapon = 3; ///< Weapons 0 to 3 are mounted from pickups and the supply.
constexpr int kKeyPowerup = 277;    ///< Space: the power-up key.

constexpr const char* kPowerupButtonImage = "images/Powerup_bg.png";
constexpr const char* kPowerupIconsImage = "images/Shop_Powerup_icons_no_bg.png";
constexpr const char* kHpBarImage = "images/hp_bar.png";
constexpr const char* kHpBarEmptyImage = "images/hp_bar_empty.png";
constexpr const char* kAmmoBarImage = "images/ammo_bar.png";
constexpr const char* kLevelUpArrowImage = "images/leveluparrow.png";
constexpr const char* kDialogImage = "images/dialog_box.png";
constexpr const char* kGemImage = "images/MainMenu_Header_Gem.png";
constexpr const char* kPowerupShopIcons = "images/Shop_Powerup_icons.png";
constexpr const char* kStopperImage = "images/Stopper.png";
constexpr const char* kBoostsImage = "images/MainMenu_Header_Boosts.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kFlareImage = "images/flare.png";
constexpr const char* kWatchImage = "images/WatchVideo.png";
constexpr const char* kCloseImage = "images/button_x.png";

// What a rewarded video gives (the application's reward kinds).
constexpr int kRewardGems = 1;
// The sub-kind that goes with this reward is the power-up's index.
constexpr int kRewardPowerup = 2;
constexpr int kRewardChestTime = 3;
// The sub-kind that goes with this reward is the passive item's index, 0 or 1.
constexpr int kRewardBooster = 4;
constexpr int kBoosterWanted = 30; ///< s: a booster with less time left may be offered.

constexpr sGuiColor3f kWhite{1.0f, 1.0f, 1.0f};
constexpr sGuiColor3f kRed{1.0f, 0.0f, 0.0f};
constexpr sGuiColor3f kBlack{0.0f, 0.0f, 0.0f};
constexpr sGuiColor3f kRewardColour{0.894f, 0.961f, 0.063f};
constexpr sGuiColor3f kUnlockedColour{0.349f, 1.0f, 0.369f};

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;

void play2D(eSoundTypes::Enum sound)
{
    // Without a sound manager the call does nothing, so callers need no test of their own.
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(sound, 1.0f);
}

cLabel* makeLabel(const char* text, const char* font = nullptr)
{
    return new cLabel(cLocalizedString(text), font);
}

// The pattern must take exactly one int. The result is cut to 63 characters if it is longer.
std::string format(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The pattern must take exactly one string, and value must not be null. The result is cut to 127
// characters.
std::string formatText(const char* pattern, const char* value)
{
    char text[128];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// The running DEFENSE challenge, whose mode takes the power-up button and touches; null otherwise.
cComponentGMTowerDefense* runningDefense(const cGameWorldFreeRoam& world)
{
    cComponentGameMode* mode = world.getRunningChallenge();
    // The mode is compared first, so the cast is tried only on a DEFENSE challenge; callers must
    // still test the result for null.
    if (!mode || mode->getGameMode() != eMapGameMode::Defense)
        return nullptr;
    return dynamic_cast<cComponentGMTowerDefense*>(mode);
}

// Turns a power-up index into its data. It gives null for an index out of range, such as the
// negative one of a vehicle without a power-up, and when the game data is not there.
const sPowerupInfo* powerupInfo(int powerup)
{
    cGameData* data = cGameData::mSingleton;
    if (!data || powerup < 0 || powerup >= ePowerups::Count)
        return nullptr;
    return &data->getPowerupInfo(powerup);
}

} // namespace

// ---- controls and the power-up button ------------------------------------------------------------

void cGameWorldFreeRoam::createControls()
{
    // The base class goes first: the groups, the dock and the button positions used below are read
    // straight after it.
    cGameWorldApocalypse::createControls();
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(guiRoot());
    // Halfway across the visible width, at the bottom edge. Both sets of bars share it, one in the
    // pedals group and one in the on-foot stick group.
    const sGuiVec2 barPosition{(edges.right - edges.left) * 0.5f, edges.bottom};

    if (mPedalsGroup)
    {
        auto* bars = new cFuelAmmoComponent(kHpBarImage, kHpBarEmptyImage, kAmmoBarImage, true);
        bars->setPosition(barPosition);
        bars->setAmmoValue(0.0f);
        bars->setFuelValue(1.0f);
        mPedalsGroup->addChild(bars, 1);
        mVehicleBars = bars;
    }
    if (mStickGroup)
    {
        auto* bars = new cFuelAmmoComponent(kHpBarEmptyImage, kHpBarEmptyImage, kAmmoBarImage, true);
        bars->setPosition(barPosition);
        bars->setAmmoValue(0.0f);
        bars->setFuelValue(1.0f);
        mStickGroup->addChild(bars, 1);
        mOnFootBars = bars;
    }

    if (mPedalsGroup)
    {
        auto* button = new cButton(kPowerupButtonImage);
        button->setScale(1.0f);
        button->setPosition(mButtonPositions[eControlButtons::Powerup]);
        // The press is only reported here; the checks and the effect are left to the handler, so
        // the button itself holds no state about the stock.
        button->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);
        mPedalsGroup->addChild(button, 2, kTagPowerupButton);
        mPowerupIcon = button;

        auto* icon = new cAnimSprite(kPowerupIconsImage, {246.0f, 160.0f});
        icon->setPosition({64.0f, 60.0f});
        icon->setScale(0.7f);
        // A vehicle without a power-up has a negative index, which is raised to tile 0 so that the
        // sprite always gets a valid tile.
        icon->setTileIndexInt(std::max(vehiclePowerup(), 0));
        button->addChild(icon, 1, kTagPowerupIcon);

        // The child widgets are told apart by tag alone. refreshPowerupIndicator and
        // refreshPowerupIcon look them up that way, so a changed tag must be changed there too.
        cLabel* count = makeLabel(format("%d", heldPowerups()).c_str());
        count->setPosition({105.0f, 24.0f});
        count->setAnchorPoint({1.0f, 0.5f});
        count->setScale(0.8f);
        count->setVisible(false);
        button->addChild(count, 1, kTagPowerupCount);

        cLabel* buy = makeLabel("BUY");
        buy->setPosition({93.0f, 56.0f});
        buy->setAnchorPoint({1.0f, 0.5f});
        buy->setScale(0.8f);
        buy->setVisible(false);
        button->addChild(buy, 1, kTagPowerupBuy);

        cGuiManager* gui = cGuiManager::mSingleton;
        // The plain white image, enlarged and tinted black at 0.7 opacity, darkens the icon while
        // the power-up cools down.
        auto* cover = new cSprite(gui ? gui->getWhiteImage() : nullptr);
        cover->setScale(29.0f);
        cover->setColor(kBlack);
        cover->setOpacity(0.7f);
        cover->setPosition({58.0f, 58.0f});
        button->addChild(cover, 1, kTagPowerupCover);

        cLabel* countdown = makeLabel(format("%d", 3).c_str());
        countdown->setPosition({58.0f, 58.0f});
        button->addChild(countdown, 1, kTagPowerupCountdown);
        mShownPowerupCount = heldPowerups();
    }

    // A tiny cooldown is enough to make the refresh below take its cooling-down branch, so a new
    // button starts with cover and countdown shown and with count and price hidden. A cooldown
    // already running is kept.
    if (mPowerupCooldown <= 0.0f)
        mPowerupCooldown = 0.0001f;
    refreshPowerupIndicator();

    if (mHudDock)
    {
        // These buttons already exist in the dock and are only moved. Walk and use share one
        // place, that of the vehicle door.
        if (cWidget* walk = mHudDock->getChildByTagRec(kTagWalkButton))
            walk->setPosition(mButtonPositions[eControlButtons::VehicleDoor]);
        if (cWidget* use = mHudDock->getChildByTagRec(kTagUseButton))
            use->setPosition(mButtonPositions[eControlButtons::VehicleDoor]);
        if (cWidget* kick = mHudDock->getChildByTagRec(kTagKickButton))
            kick->setPosition(mButtonPositions[eControlButtons::Kick]);
    }
}

// Shows the stock, or the price with BUY when the stock is empty, and lets a running cooldown hide
// both. It must be called after each change of stock, cooldown or vehicle that should show on the
// button.
void cGameWorldFreeRoam::refreshPowerupIndicator()
{
    if (!mPowerupIcon)
        return;
    auto* count = dynamic_cast<cLabel*>(mPowerupIcon->getChildByTag(kTagPowerupCount));
    if (!count)
        return;
    cWidget* buy = mPowerupIcon->getChildByTag(kTagPowerupBuy);
    const bool unlimited = mCurrentVehicleId == kUnlimitedPowerupVehicle;
    // The unlimited vehicle reads as 99 whatever its real stock, so it never gets to the price
    // branch, and its number is hidden.
    const int held = unlimited ? kUnlimitedCount : heldPowerups();
    if (held > 0)
    {
        count->setText(cLocalizedString(format("%d", held).c_str()));
        count->setPosition({105.0f, 24.0f});
        if (unlimited)
            count->setVisible(false);
        if (buy)
            buy->setVisible(false);
    }
    else if (held == 0)
    {
        const sPowerupInfo* info = powerupInfo(vehiclePowerup());
        // The same label serves for count and price, which is why each branch sets its text and
        // its position anew. Unknown power-ups show a price of 0.
        count->setText(cLocalizedString(format("\x01%d", info ? info->mPrice : 0).c_str()));
        count->setPosition({87.0f, 23.0f});
        if (buy)
            buy->setVisible(true);
    }
    // Remembers what the button now stands for; for the unlimited vehicle that is 99, not the real
    // stock.
    mShownPowerupCount = held;
    // This comes last so that it overrides what the stock branches have just made visible. It only
    // turns the cooling-down look on; nothing here turns it off when the time is up.
    if (mPowerupCooldown > 0.0f)
    {
        if (cWidget* cover = mPowerupIcon->getChildByTag(kTagPowerupCover))
            cover->setVisible(true);
        if (cWidget* countdown = mPowerupIcon->getChildByTag(kTagPowerupCountdown))
            countdown->setVisible(true);
        count->setVisible(false);
        if (buy)
            buy->setVisible(false);
    }
}

// Needed when the vehicle changes, since the icon depends on the vehicle's power-up. It leaves
// count and price alone; those belong to refreshPowerupIndicator.
void cGameWorldFreeRoam::refreshPowerupIcon()
{
    if (!mPowerupIcon)
        return;
    if (auto* icon = dynamic_cast<cAnimSprite*>(mPowerupIcon->getChildByTag(kTagPowerupIcon)))
        icon->setTileIndexInt(std::max(vehiclePowerup(), 0));
}

void cGameWorldFreeRoam::usePowerup()
{
    // Any press ends the tutorial hint and its pause, even one that is refused further down. The
    // pointer is cleared along with the removal so that the next press does not touch the removed
    // layer.
    if (mTutorialLayer)
    {
        mTutorialLayer->removeFromParent();
        mTutorialLayer = nullptr;
    }
    mTutorialPause = false;
    // In a DEFENSE challenge the press throws a grenade and ends here, so neither stock nor
    // cooldown of the vehicle's power-up is touched.
    if (cComponentGMTowerDefense* defense = runningDefense(*this))
    {
        defense->throwGrenade();
        return;
    }

    cUserData* progress = cUserData::mSingleton;
    cActorVehicle* vehicle = getPlayerVehicle(0);
    const int powerup = vehiclePowerup();
    if (!progress || !vehicle || powerup < 0 || powerup >= ePowerups::Count)
        return;
    const auto kind = static_cast<ePowerups::Enum>(powerup);
    // Refused before anything is bought or spent: with a maximum of 200, a repair works at 195
    // health but not at 196. A wrecked vehicle, below 1, cannot be repaired either.
    if (kind == ePowerups::Repair &&
        (vehicle->getHealth() < 1 || static_cast<float>(vehicle->getHealth()) >=
                                         kRepairFullShare * static_cast<float>(vehicle->getMaxHealth())))
        return;
    // Tested before the stock is filled, so a press during the cooldown costs no gems.
    if (mPowerupCooldown > 0.0f)
        return;
    // An empty stock is filled first (free for the vehicle that never runs out, bought otherwise), and
    // what it then holds is used by the same press.
    if (progress->getPowerupCount(kind) <= 0)
    {
        if (mCurrentVehicleId == kUnlimitedPowerupVehicle)
            progress->addPowerup(kind, 1);
        else
            buyPowerup();
    }
    // The stock decides, not the purchase: if buyPowerup could not pay, the stock is still empty
    // and the effect depends on usePowerup agreeing to take one.
    if (progress->usePowerup(kind))
        activatePowerup(kind, vehicle->getPosition());
}

// Applies the effect and starts the cooldown. It tests neither stock nor cooldown, so a caller
// that should pay for the effect has to do so first, as usePowerup does.
void cGameWorldFreeRoam::activatePowerup(ePowerups::Enum powerup, vec3 position)
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    // A vehicle's power-up works at the level of its tier.
    const cVehicleData* record = vehicle ? vehicle->getVehicleData() : nullptr;
    // Without a vehicle or its data the lowest level applies. Tiers above 2 are not cut here; the
    // tables answer them with their fallback.
    const int level = record ? record->mTier : 0;
    switch (powerup)
    {
    case ePowerups::Commando:
    {
        const int count = static_cast<int>(kCommandos.at(level));
        // Raised by the whole group at once; commandoDied takes one off for each loss.
        mCommandoCount += count;
        for (int i = 0; i < count; ++i)
        {
            const char* name = lrand48() % 2 == 0 ? "commando_v2" : "commando";
            // Each commando is set at least half a unit away from the given position on x and z,
            // with a random share on top so that a group does not stand on one spot.
            const vec3 at(position.x + 0.5f + 0.5f * Tovk::randomFraction(), position.y,
                          position.z + 0.5f + 0.5f * Tovk::randomFraction());
            if (auto* commando = Tovk::dyn_cast<cActorCommando>(spawnActorByTemplate(name, at)))
                commando->setPowerupLevel(level);
        }
        break;
    }
    case ePowerups::Repair:
        if (vehicle)
            vehicle->addHp(kRepairShare.at(level));
        break;
    case ePowerups::Shield:
        setInvulnerableMode(true, kShieldSeconds.at(level));
        break;
    case ePowerups::TimeTrap:
        if (auto* bubble = Tovk::dyn_cast<cActorTimeBubble>(spawnActorByTemplate("timeBubble", position)))
            bubble->setLevel(level);
        break;
    case ePowerups::DeathTrap:
    {
        // The template comes from the power-up's data, and the trap appears at the player's
        // position rather than at the one passed in.
        const sPowerupInfo* info = powerupInfo(ePowerups::DeathTrap);
        Tovk::cActor* spawned =
            info ? spawnActorByTemplate(info->mTemplateName.c_str(), getPlayerPos()) : nullptr;
        // No health: the trap fires in its first update.
        if (auto* trap = Tovk::dyn_cast<cActorPowerup>(spawned))
        {
            // Wakes the physics body, as a sleeping Bullet body is left out of the simulation
            // until something activates it.
            if (BulletRigidBody* body = trap->getBone())
                body->wake();
            trap->setHealth(0);
            // The trap counts one higher than the table level: tier 0 gives 1, tier 2 gives 3.
            trap->setLevel(level + 1);
        }
        break;
    }
    case ePowerups::WeaponSupply:
        // A negative weapon id means that no turret is mounted. Then the supply mounts a random
        // unlocked plain weapon; with a turret in place it adds ammunition instead.
        if (vehicle && vehicle->getWeaponId() < 0)
        {
            cUserData* progress = cUserData::mSingleton;
            std::vector<int> unlocked;
            for (int weapon = kFirstPlainWeapon; weapon <= kLastPlainWeapon; ++weapon)
                if (progress && progress->isWeaponUnlocked(weapon))
                    unlocked.push_back(weapon);
            const int weapon = unlocked.empty() ? kFirstPlainWeapon
                                                : unlocked[lrand48() % static_cast<long>(unlocked.size())];
            // Goes the same way as a real pickup, so the supply also plays the pickup sound and
            // counts for the weapon pickup mission.
            pickableWeaponPicked(weapon, getPlayerPos());
        }
        else if (vehicle)
        {
            vehicle->addAmmo(kAmmoShare.at(level));
        }
        break;
    case ePowerups::Nitro:
        if (vehicle)
            vehicle->setNitroTime(kNitroSeconds.at(level), 0);
        break;
    default:
        break;
    }
    // Started after the switch for every kind, including one whose effect found no vehicle to act
    // on. The refresh must follow, as it reads this value to show the cover.
    mPowerupCooldown =
        mCurrentVehicleId == kUnlimitedPowerupVehicle ? kUnlimitedPowerupCooldown : kPowerupCooldown;
    refreshPowerupIndicator();
}

// Buys one piece of the current vehicle's power-up for gems. It returns nothing, so a caller
// learns of success only by looking at the stock again.
void cGameWorldFreeRoam::buyPowerup()
{
    cUserData* progress = cUserData::mSingleton;
    const int powerup = vehiclePowerup();
    const sPowerupInfo* info = powerupInfo(powerup);
    if (!progress || !info)
        return;
    // The piece is added only once the gems have been taken. The config is saved after both, so
    // that the saved state holds the payment and the piece together.
    if (progress->spendCurrency(eCurrencyType::Gems, info->mPrice))
    {
        progress->addPowerup(static_cast<ePowerups::Enum>(powerup), 1);
        refreshPowerupIndicator();
        if (cApplication* application = cApplication::mSingleton)
            application->saveConfig(true);
        return;
    }
    cWidget* count = mPowerupIcon ? mPowerupIcon->getChildByTag(kTagPowerupCount) : nullptr;
    if (!count)
        return;
    // Stops a blink still running, so that repeated presses do not stack them.
    count->stopAllActions();
    // Each round is 0.1 s red and 0.1 s white, so six rounds blink for about 1.2 s. The round ends
    // on white, which leaves the label in its normal colour.
    count->runAction(new cGuiRepeat(
        6, new cGuiSequence(GuiSet(cWidget::getPropertyColor(), kRed), new cGuiDelay(0.1f),
                            GuiSet(cWidget::getPropertyColor(), kWhite), new cGuiDelay(0.1f), nullptr)));
}

// ---- weapons, flags, commandos and the yeti ------------------------------------------------------

void cGameWorldFreeRoam::onWeaponUpgraded()
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (vehicle)
        showLevelUpArrow(vehicle->getTurretWorldPos(), 0.4f, 0.7f, 0.4f);
}

void cGameWorldFreeRoam::pickableWeaponPicked(int weaponId, vec3)
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    // Ids outside 0 to 3 mount nothing, yet the sound and the mission count below still happen for
    // them.
    if (vehicle && weaponId >= kFirstPlainWeapon && weaponId <= kLastPlainWeapon)
    {
        vehicle->createTurretById(weaponId);
        if (cUserData* progress = cUserData::mSingleton)
            mTurretWeaponLevel = progress->getWeaponLevel(weaponId);
    }
    play2D(eSoundTypes::Pickup);
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(eMissionType::WeaponPickups, 1);
}

void cGameWorldFreeRoam::flagPicked(cActorExploreFlag* flag)
{
    if (!flag)
        return;
    const vec3 at = flag->getPosition();
    // Starts the gem animation two units above the flag, with 3 as its amount.
    gemPickAnim(vec3(at.x, at.y + 2.0f, at.z), 3);
    refreshMinimapInfoLabels();
    // Only marks that an announcement is due; the panel itself is built by flagPickedEvent.
    mAnnounceFlag = true;
    play2D(eSoundTypes::FlagPick);
}

void cGameWorldFreeRoam::commandoDied()
{
    // Never goes below zero, even if more deaths are reported than activatePowerup has counted.
    if (mCommandoCount > 0)
        --mCommandoCount;
}

void cGameWorldFreeRoam::YetiDisappear(cActorZombieYeti* yeti)
{
    constexpr int kSnowParticles = 15;
    constexpr float kSnowRise = 4.0f;
    constexpr float kSnowLife = 5.0f;
    // The node is needed for its bounds, so this must be called while the yeti still has one.
    if (!yeti || !mMeshParticles || !yeti->getNode())
        return;
    vec3 low;
    vec3 high;
    yeti->getNode()->getWorldAABB(&low.x, &low.y, &low.z, &high.x, &high.y, &high.z);
    // A burst of snow where it stood.
    for (int i = 0; i < kSnowParticles; ++i)
    {
        // Three separate fractions, one for each axis, spread the particles through the whole box
        // instead of along its diagonal.
        const float u = Tovk::randomFraction();
        const float v = Tovk::randomFraction();
        const float w = Tovk::randomFraction();
        const vec3 at(low.x + u * (high.x - low.x), low.y + v * (high.y - low.y),
                      low.z + w * (high.z - low.z));
        // One factor for all three channels changes the brightness but keeps the bluish tint: a
        // fraction of 0.5 gives 1.0 and so the colour 0.8, 0.8, 0.9.
        const float c = 0.95f + 0.1f * Tovk::randomFraction();
        mMeshParticles->emitParticleColor(at, vec3(0.0f, kSnowRise, 0.0f), vec3(0.0f, 0.0f, 0.0f),
                                          vec3(0.8f * c, 0.8f * c, 0.9f * c), eGameWorldMeshParticles::Voxel,
                                          kSnowLife, false, true, 0.0f);
    }
}

// The DEFENSE mode sees touches first, and the power-up key throws on release, so holding it down
// does not repeat the throw. The base class gets the event in either case, and only its answer is
// returned.
bool cGameWorldFreeRoam::touchEventsHandler(cWidget* widget, sGuiEvent& event)
{
    if (cComponentGMTowerDefense* defense = runningDefense(*this))
    {
        if (event.isTouch())
            defense->touchEventsHandler(widget, event);
        else if (event.type == eGuiEventType::KeyUp && event.getInt(0) == kKeyPowerup)
            defense->throwGrenade();
    }
    return cGameWorldApocalypse::touchEventsHandler(widget, event);
}

// ---- game over and experience --------------------------------------------------------------------

void cGameWorldFreeRoam::checkGameOver()
{
    // Both endings need a running game. Once the state is Wrecked, later calls stop here, so the
    // explosion and gameEnded happen once for a wreck.
    if (mPlayState != ePlayState::Running)
        return;
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (!vehicle)
        return;
    if (vehicle->getHealth() < 1)
    {
        mPlayState = ePlayState::Wrecked;
        // Taken before blowUp, so that explosion, sound and camera shake share the place where the
        // vehicle was hit.
        vec3 at = vehicle->getPhysicsPosition();
        explosionOccured(at, 8.0f, 300.0f, 500, eExplosionParticleType::Enum(1), false);
        vehicle->blowUp();
        vehicle->pauseSounds();
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(eSoundTypes::VehicleExplosion, at, 1.0f);
        cameraShake(1.3f, 6.0f, at);
        gameEnded();
        // A wreck wins over empty oxygen: if both happen in the same call, no rescue is started.
        return;
    }
    // The flag keeps a rescue under way from being started again while the oxygen is still at
    // zero.
    if (mOxygenSeconds <= 0.0f && !mRescueRunning)
    {
        rescue();
        failRunningChallenge(false);
    }
}

// Adds the whole part of the bonus and carries the fraction over to the next award. With a bonus
// of 0.25, 10 points give 12 and carry 0.5; the next 10 give 13 and carry 0. Since each call
// changes the carry, call it once per award and not just to preview a value.
float cGameWorldFreeRoam::calcXpBonus(float xp)
{
    cGameData* data = cGameData::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    const sMapData* map = data && progress ? data->getMapByID(progress->getCurrentMap()) : nullptr;
    float bonus = map ? map->mBonusXp : 0.0f;
    // The running booster adds a full share to the map's bonus, so a map bonus of 0.25 becomes
    // 1.25 and not a doubled 0.25.
    if (progress && progress->getPassiveItemTimer(ePassiveItem::DoubleExperience) > 0)
        bonus += 1.0f;
    mXpBonusRemainder += bonus * xp;
    const float whole = std::floor(mXpBonusRemainder);
    mXpBonusRemainder -= whole;
    return xp + whole;
}

// ---- the video offer -----------------------------------------------------------------------------

void cGameWorldFreeRoam::showAdOffer()
{
    cWidget* root = guiRoot();
    // Only one offer at a time: the panel's tag on the root shows that one is already open.
    if (!root || root->getChildByTag(kTagAdOfferPanel))
        return;
    cUserData* progress = cUserData::mSingleton;

    int kind = 0;
    int subKind = 0;
    int amount = 0;
    // Rolls 0 to 24 offer power-ups, 25 to 49 chest time, 50 to 74 a booster and the rest gems. A
    // roll of 25 to 49 without an opening chest falls through to the booster test. A kind that
    // stays 0 becomes gems.
    const int roll = static_cast<int>(lrand48() % 100);
    if (roll <= 24)
    {
        const int powerup = vehiclePowerup();
        subKind = powerup >= 0 ? powerup : 0;
        const sPowerupInfo* info = powerupInfo(subKind);
        // At least 1, since the amount is divided by it.
        const int price = info && info->mPrice > 0 ? info->mPrice : 1;
        kind = kRewardPowerup;
        // A dearer power-up is offered in smaller numbers: 3 to 12 is divided by the price, so a
        // price of 5 gives 0 to 2, and the 0 is raised to 1.
        amount = std::max(1, static_cast<int>(lrand48() % 10 + 3) / price);
    }
    else if (roll <= 49 && progress && progress->getChestOpeningSlot() >= 0)
    {
        kind = kRewardChestTime;
        amount = 10 + 5 * static_cast<int>(lrand48() % 4);
    }
    else if (roll <= 74 && progress)
    {
        // Starts at a random one of the two boosters and tries the other if the first has enough
        // time left. If both do, kind stays 0 and the offer turns to gems.
        const int first = static_cast<int>(lrand48() % 2);
        for (int step = 0; step < 2 && kind == 0; ++step)
        {
            const int booster = (first + step) % 2;
            if (progress->getPassiveItemTimer(static_cast<ePassiveItem::Enum>(booster)) < kBoosterWanted)
            {
                kind = kRewardBooster;
                subKind = booster;
                // One of 10, 15, 20 or 25; the label multiplies it by 60 before formatting it as a
                // time.
                amount = 10 + 5 * static_cast<int>(lrand48() % 4);
            }
        }
    }
    if (kind == 0)
    {
        kind = kRewardGems;
        amount = 4 + static_cast<int>(lrand48() % 3);
    }
    // Kind, sub-kind and amount are kept in this order, so that the reward matches what the panel
    // shows.
    mAdOfferReward[0] = kind;
    mAdOfferReward[1] = subKind;
    mAdOfferReward[2] = amount;

    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    const sGuiVec2 size{500.0f, 200.0f};
    auto* panel = new cSprite9Patch(kDialogImage, size);
    panel->setPosition({edges.right * 0.5f, edges.bottom + 100.0f});
    panel->setOpacity(0.7f);
    root->addChild(panel, cWidget::kTopZOrder, kTagAdOfferPanel);
    mAdOfferPanel = panel;

    std::string reward;
    sGuiVec2 rewardAt{320.0f, 75.0f};
    switch (kind)
    {
    case kRewardGems:
    {
        auto* gem = new cSprite(kGemImage);
        gem->setPosition({410.0f, 75.0f});
        panel->addChild(gem, 1);
        reward = format("+%d", amount);
        break;
    }
    case kRewardPowerup:
    {
        auto* icon = new cAnimSprite(kPowerupShopIcons, {246.0f, 160.0f});
        icon->setTileIndexInt(subKind);
        icon->setPosition({410.0f, 85.0f});
        icon->setScale(0.75f);
        panel->addChild(icon, 1);
        reward = format("+%d", amount);
        break;
    }
    case kRewardChestTime:
    {
        auto* stopper = new cSprite(kStopperImage);
        stopper->setPosition({380.0f, 95.0f});
        panel->addChild(stopper, 1);
        reward = formatText("-%s", FormatTimeClash(static_cast<float>(amount * 60), false).c_str());
        // Time rewards have a wide text, so it goes under the picture; plain amounts stay to the
        // left of it.
        rewardAt = {380.0f, 40.0f};
        break;
    }
    default:
    {
        auto* boost = new cAnimSprite(kBoostsImage, {215.0f, 68.0f});
        boost->setTileIndexInt(subKind);
        boost->setPosition({380.0f, 85.0f});
        panel->addChild(boost, 1);
        reward = formatText("+%s", FormatTimeClash(static_cast<float>(amount * 60), false).c_str());
        rewardAt = {380.0f, 40.0f};
        break;
    }
    }

    auto* header = new cSprite(kHeaderImage);
    header->setPosition({size.x * 0.5f, size.y - 10.0f});
    header->setScale(0.8f);
    panel->addChild(header, 1);
    auto* headline = new cMultiLabel(cLocalizedString("#05FF32WATCH#BASE VIDEO #05FF32TO GET#BASE REWARD!"),
                                     1000.0f, static_cast<const char*>(nullptr));
    headline->setPosition({size.x * 0.5f, size.y - 10.0f});
    headline->setScale(0.7f);
    panel->addChild(headline, 2);

    // At order 0 it lies behind the reward picture, which is added at order 1.
    auto* flare = new cSprite(kFlareImage);
    flare->setPosition({410.0f, 75.0f});
    flare->setScale(1.4285715f);
    flare->setOpacity(0.5f);
    panel->addChild(flare, 0);
    // Each step turns the flare relative to where it stands, so the endless repeat gives a steady
    // spin without a jump.
    flare->runAction(
        new cGuiRepeatForever(GuiLinearBy(0.1f, cWidget::getPropertyRotation(), 0.2f, kLinear, 0.0f)));

    cLabel* rewardLabel = makeLabel(reward.c_str());
    rewardLabel->setColor(kRewardColour);
    rewardLabel->setPosition(rewardAt);
    panel->addChild(rewardLabel, 2);

    cLabel* skip = makeLabel("SKIP 15");
    skip->setPosition({size.x - 50.0f, size.y - 60.0f});
    skip->setScale(0.6f);
    skip->setOpacity(0.6f);
    panel->addChild(skip, 2, kTagAdSkipLabel);

    auto* watch = new cButtonNormal(kWatchImage, cLocalizedString(""));
    watch->setPosition({100.0f, 90.0f});
    watch->setTouchExtend(sGuiVec4{20.0f, 300.0f, 10.0f, 20.0f});
    panel->addChild(watch, 2, kTagAdWatchButton);
    watch->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);

    auto* arrow = new cSprite(kLevelUpArrowImage);
    arrow->setRotation(static_cast<float>(M_PI) * 0.5f);
    arrow->setScale(0.7f);
    arrow->setPosition({size.x * 0.5f, 75.0f});
    panel->addChild(arrow, 1);

    auto* close = new cButtonNormal(kCloseImage, cLocalizedString(""));
    close->setTouchExtend(sGuiVec4{20.0f, 20.0f, 20.0f, 20.0f});
    close->setScale(0.75f);
    close->setPosition({size.x, size.y - 10.0f});
    panel->addChild(close, 2, kTagAdCloseButton);
    // Both buttons report to the same handler as the power-up button and carry tags of their own.
    close->mOnPressed.addHandler(this, &cGameWorldFreeRoam::onButtonPressed);

    mAdOfferTime = kAdOfferSeconds;
}

// ---- announcements -------------------------------------------------------------------------------

void cGameWorldFreeRoam::announceFound(const char* image, const char* text, int left)
{
    cWidget* root = guiRoot();
    if (!root)
        return;
    // Removes an announcement still on screen, including one from announceLevelUnlock, which uses
    // the same tag, so that two never overlap.
    root->removeChildByTag(kTagAnnouncement);
    const float top = FreeRoamGui::edges(root).top;
    auto* panel = new cWidget();
    root->addChild(panel, 5, kTagAnnouncement);

    auto* picture = new cSprite(image);
    picture->setPosition({750.0f, top - 160.0f});
    panel->addChild(picture, 0);
    cLabel* title = makeLabel(text);
    title->setPosition({750.0f, top - 210.0f});
    panel->addChild(title, 0);
    cLabel* count = makeLabel(left > 0 ? format("%d LEFT", left).c_str() : "All done");
    count->setPosition({750.0f, top - 250.0f});
    panel->addChild(count, 0);
    for (cWidget* part :
         {static_cast<cWidget*>(picture), static_cast<cWidget*>(title), static_cast<cWidget*>(count)})
        part->runAction(new cGuiSequence(new cGuiDelay(3.5f), new cGuiRemove(), nullptr));
    // The panel outlives its parts, which go after 3.5 s, and is then removed empty.
    panel->runAction(new cGuiSequence(new cGuiDelay(7.0f), new cGuiRemove(), nullptr));
    progressEvent();
}

void cGameWorldFreeRoam::flagPickedEvent()
{
    // Filled by the call but not used; the announcement needs only the returned number.
    int total = 0;
    announceFound("images/flag.png", "flag found", calcNumFlags(total));
}

void cGameWorldFreeRoam::chestPickEvent()
{
    int total = 0;
    announceFound("images/MainMenu_Header_Chest.png", "chest found", calcNumChests(total));
}

void cGameWorldFreeRoam::challengeFinishedEvent()
{
    int total = 0;
    announceFound("images/challenge.png", "challenge finished", calcNumChallenges(total));
}

void cGameWorldFreeRoam::announceLevelUnlock(sMapData* map)
{
    cWidget* root = guiRoot();
    if (!root || !map)
        return;
    root->removeChildByTag(kTagAnnouncement);
    const FreeRoamGui::sEdges edges = FreeRoamGui::edges(root);
    auto* panel = new cWidget();
    root->addChild(panel, 5, kTagAnnouncement);
    play2D(eSoundTypes::ChestOpen);

    auto* icon = new cSprite(map->mIcon.c_str());
    icon->setPosition({(edges.right - edges.left) * 0.5f, edges.top - 250.0f});
    icon->setScale(1.0f);
    // Hidden until AnimateInOutSprite below takes over its appearance.
    icon->setVisible(false);
    panel->addChild(icon, 0);
    AnimateInOutSprite(icon, 0.0f, 3.5f, 1.0f);

    cLabel* name = makeLabel(formatText("%s", map->mKey.c_str()).c_str());
    name->setPosition({130.0f, 208.0f});
    cLabel* unlocked = makeLabel("map unlocked");
    unlocked->setColor(kUnlockedColour);
    unlocked->setPosition({125.0f, 34.0f});
    unlocked->setScale(0.8f);
    for (cLabel* label : {name, unlocked})
    {
        label->setOpacity(0.0f);
        // The labels are children of the icon, so their positions are relative to it and they move
        // and scale with it. They start transparent and fade in after half a second.
        icon->addChild(label, 1);
        label->runAction(
            new cGuiSequence(new cGuiDelay(0.5f),
                             GuiLinearTo(1.0f, cWidget::getPropertyOpacity(), 1.0f, kLinear, 0.0f), nullptr));
    }
    panel->runAction(new cGuiSequence(new cGuiDelay(4.5f), new cGuiRemove(), nullptr));
}

// Unlocks the maps whose condition is a vehicle tier. It must run after a vehicle is gained or
// upgraded for the new tier to count.
void cGameWorldFreeRoam::checkMapVehicleTierUnlocks()
{
    cUserData* progress = cUserData::mSingleton;
    cGameData* data = cGameData::mSingleton;
    if (!progress || !data)
        return;
    for (size_t i = 0; i < mLockedMapIds.size();)
    {
        const sMapData* map = data->getMapByID(mLockedMapIds[i]);
        bool unlock = false;
        if (map && map->mUnlockType == eMapUnlockType::VehicleTier)
            for (int v = 0; v < data->getNumVehicles() && !unlock; ++v)
            {
                const cVehicleData* vehicle = data->getVehicleByIndex(v);
                // A level of 0 or more marks a vehicle the player has. Tiers count from 0 but the
                // map's value from 1, so a value of 3 is met by tier 2.
                if (vehicle && progress->getVehicleLevel(vehicle->mId) >= 0 &&
                    vehicle->mTier + 1 >= map->mUnlockValue)
                    unlock = true;
            }
        if (unlock)
        {
            progress->unlockFreeroamMap(map->mId);
            // Only marks the announcement and its map, as with the flags; announceLevelUnlock
            // builds the panel.
            mAnnounceMapUnlock = true;
            mAnnouncedMap = map->mId;
            refreshMinimapList();
            mLockedMapIds.erase(mLockedMapIds.begin() + static_cast<long>(i));
            // Erasing moves the next id into this place, so the index must stay as it is or that
            // id would be skipped.
            continue;
        }
        ++i;
    }
}
