/*
 * Pages through the weapons on offer and sells their unlocks and upgrades for gems, with an index
 * into the weapon list deciding what is shown. Arrow presses move the index, tell the dock which
 * weapon to display and rebuild the info box from the game data and the player's progress. A
 * purchase spends gems, raises the stored level, rebuilds the box and saves. The dock drives the
 * scene behind the panel and can be null, as it is once onRemove has dropped it for the fade-out.
 */
#include "Game/Screens/Garage/cWeaponWindow.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/Garage/GaragePanelParts.h"
#include "Game/States/cGSBase.h"
#include "Game/World/IPanelDock.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldBase.h"

#include <algorithm>

using namespace Tovk;
using namespace garagepanel;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr int kControllerBack = 2;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kDescriptionScale = 0.8f;

enum class eStat
{
    Damage,
    Rpm,
    Ammo
};
struct sStat
{
    const char* label;
    eStat stat;
    float full;
};
// The number goes to addStatRow as the full value of the row. Damage is in display units, as
// statAt multiplies it by mDamageDisplayMul first; RPM and ammo are taken unscaled.
constexpr sStat kStats[] = {
    {"DAMAGE", eStat::Damage, 1250.0f},
    {"RPM", eStat::Rpm, 450.0f},
    {"AMMO", eStat::Ammo, 200.0f},
};

float statAt(const cWeaponData& weapon, eStat stat, int level)
{
    switch (stat)
    {
    case eStat::Damage:
        return weapon.mUpgrade.mDamageDisplayMul * float(weapon.getDamage(level));
    case eStat::Rpm:
        return float(weapon.getRpm(level));
    case eStat::Ammo:
        return float(weapon.getAmmo(level));
    }
    // Needed for a value outside the enum, so that this path returns something too.
    return 0.0f;
}

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

cLabel* addLabel(cWidget* parent, const cLocalizedString& value, const char* font, const sGuiVec2& at)
{
    auto* label = new cLabel(value, font);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// Gives -1 when the dock has no weapon to name: a cGSBase without a world, a drive without a
// driven vehicle, or another kind of dock. With no record carrying that id, the constructor stays
// on index 0.
int weaponOnShow(IPanelDock& dock)
{
    if (auto* base = dynamic_cast<cGSBase*>(&dock))
        return base->getWorld() ? base->getWorld()->getWeaponId() : -1;
    if (auto* world = dynamic_cast<cGameWorldApocalypse*>(&dock))
        if (cActorVehicle* vehicle = world->getDrivenVehicle())
            return vehicle->getWeaponId();
    return -1;
}
} // namespace

// A dock that is not a cGSBase counts as in game. The constructor puts the panel into the GUI root
// itself, so the caller must not add it a second time.
IPanel* cWeaponWindow::makePanel(IPanelDock& dock)
{
    return new cWeaponWindow(&dock, weaponOnShow(dock), dynamic_cast<cGSBase*>(&dock) == nullptr);
}

// Null game data or an empty list gives 0 rather than -1. Ten records give 9, a single record
// gives 0.
int cWeaponWindow::offeredCount()
{
    const cGameData* data = cGameData::mSingleton;
    return data ? std::max(0, data->getNumWeapons() - 1) : 0;
}

cWeaponWindow::cWeaponWindow(IPanelDock* dock, int weaponId, bool inGame)
    : cDockLayout(eDockLayout::FitBottom, kDesignSize, true), mDock(dock), mInGame(inGame)
{
    // The pointer is not tested here because offeredCount() is 0 without game data, so the loop
    // body that uses it does not run. An id that is not on offer leaves the index at 0.
    const cGameData* data = cGameData::mSingleton;
    for (int i = 0; i < offeredCount(); ++i)
        if (const cWeaponData* weapon = data->getWeaponByIndex(i); weapon && weapon->mId == weaponId)
        {
            mWeaponIndex = i;
            break;
        }

    const float y = arrowHeight(*this);
    cButtonNormal* previous = makeArrow(mSafeAreaMin.x + 80.0f, y, false);
    previous->mOnPressed.addHandler(this, &cWeaponWindow::onButtonPressed);
    addChild(previous, 1, kTagPrevious);
    cButtonNormal* next = makeArrow(mSafeAreaMax.x - 80.0f, y, true);
    next->mOnPressed.addHandler(this, &cWeaponWindow::onButtonPressed);
    addChild(next, 1, kTagNext);
    // Has to follow both addChild calls, since the arrows are looked up by tag.
    updateArrows();

    // Built before FadeInHier, so that the info box and the lock are in the tree when the fade is
    // set up.
    showPanel();
    setEventHandler(this, &cWeaponWindow::eventHandler);
    FadeInHier(this, 0.1f, 0.2f, true, -1.0f);
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kPanelZ);
    schedule(this, &cWeaponWindow::tickGuard, 0.0f, false);
    if (mDock)
        mDock->setCameraTarget(ePanelCameraTarget::WeaponStand);
}

cWeaponWindow::~cWeaponWindow() = default;

// Hides the arrow that would lead out of the list. With nine weapons on offer, index 0 hides the
// previous arrow and index 8 the next one; with none on offer both are hidden, because 0 < -1
// fails.
void cWeaponWindow::updateArrows()
{
    if (cWidget* previous = getChildByTag(kTagPrevious))
        previous->setVisible(mWeaponIndex != 0);
    if (cWidget* next = getChildByTag(kTagNext))
        next->setVisible(mWeaponIndex < offeredCount() - 1);
}

bool cWeaponWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    if (event.type != eGuiEventType::ControllerButtonDown || event.getInt(1) != kControllerBack || !mDock)
        return false;
    mDock->back();
    return true;
}

// Stops at zero instead of running on into negative numbers. After a purchase sets 0.5, frames of
// 0.2 s leave 0.3, 0.1 and then 0, and the upgrade button is taken again.
void cWeaponWindow::tickGuard(float dt)
{
    mPurchaseGuard = std::max(0.0f, mPurchaseGuard - dt);
}

void cWeaponWindow::showPanel()
{
    // The old box goes first, or the new one would lie on top of it under the same tag. If there
    // is no weapon to show, the panel is left without a box.
    removeChildByTag(kTagInfoBox);
    const cGameData* data = cGameData::mSingleton;
    const cWeaponData* weapon =
        data && mWeaponIndex < offeredCount() ? data->getWeaponByIndex(mWeaponIndex) : nullptr;
    if (!weapon)
        return;
    const cUserData* progress = cUserData::mSingleton;
    // Level -1 means locked, and missing user data is shown the same way. Level 0 is the first
    // owned level.
    const int level = progress ? progress->getWeaponLevel(weapon->mId) : -1;
    const bool unlocked = level >= 0;
    const float top = mSafeAreaMax.y;

    if (unlocked)
        removeChildByTag(kTagLock);
    else
        addLockPicture(*this, kTagLock, kLockScale, {750.0f, (top - 320.0f) * 0.5f + 200.0f});

    cSprite9Patch* box = addInfoBox(*this, kTagInfoBox);
    const float width = box->getContentSize().x;
    const float o = rowOffset(*box);
    if (unlocked)
        addLevelText(box, o + 100.0f, level);
    // The name is passed as an argument and not as the format, so a percent sign in the data stays
    // plain text.
    addLabel(box, LocalizedStringPrintf("%s", weapon->mName.c_str()), kBigFont, {width / 2.0f, top - 165.0f});

    auto* description = new cMultiLabel(text(""), 500.0f, static_cast<cFont*>(nullptr));
    description->setAnchorPoint({0.0f, 1.0f});
    if (level == -1)
        description->setText(
            LocalizedStringPrintf("#00FFFFREACH LEVEL #FFD800%d#00FFFF TO UNLOCK", weapon->mUnlockLevel));
    else
    {
        description->setText(LocalizedStringPrintf("%s", weapon->mDesc.c_str()));
        description->setScale(kDescriptionScale);
        description->setMaxWidth(800.0f);
    }
    description->setPosition(unlocked ? sGuiVec2{o + 190.0f, 173.0f} : sGuiVec2{o + 170.0f, 163.0f});
    box->addChild(description, 1);

    // The last level has nothing left to buy: with five levels, -1 to 3 get a button and 4 does
    // not. The price is read at the current level, the same index upgrade() charges, so the two
    // must change together.
    if (level < weapon->getLevelCount() - 1)
    {
        const sGuiVec2 at = unlocked ? sGuiVec2{o + 290.0f, 55.0f} : sGuiVec2{o + 410.0f, 60.0f};
        cButtonNormal* button = addPriceButton(box, at, unlocked ? "UPGRADE" : "UNLOCK", kTagUpgrade);
        button->mOnPressed.addHandler(this, &cWeaponWindow::onButtonPressed);
        const int price = weapon->getPrice(level);
        setPriceGems(button, price);
        // The highlight marks a price the player can pay now. Without it the button can still be
        // pressed, and upgrade() then opens the gems window.
        if (progress && progress->getCurrency(eCurrencyType::Gems) >= price)
            AnimateColorHighlight(button);
    }

    const sStatColumns columns{o + 930.0f, 0.9f, o + 1125.0f, o + 1345.0f, o + 1365.0f};
    // Pairs the figure of the current level with that of the next, so level 2 stands beside 3 and
    // a locked weapon's -1 beside 0. The rows go down from y 145 in steps of 50: 145, 95, 45.
    for (int r = 0; r < int(std::size(kStats)); ++r)
        addStatRow(box,
                   {kStats[r].label, statAt(*weapon, kStats[r].stat, level),
                    statAt(*weapon, kStats[r].stat, level + 1), kStats[r].full},
                   columns, 145.0f - 50.0f * float(r), false);
}

void cWeaponWindow::onButtonPressed(cButton* button)
{
    const long long tag = button ? button->getTag() : -1;
    switch (tag)
    {
    case kTagNext:
    case kTagPrevious:
    {
        // The limits are tested again although the arrows hide at the ends, so the index stays in
        // the offered range even if a hidden arrow reports a press.
        if (tag == kTagNext && mWeaponIndex < offeredCount() - 1)
            ++mWeaponIndex;
        else if (tag == kTagPrevious && mWeaponIndex >= 1)
            --mWeaponIndex;
        const cGameData* data = cGameData::mSingleton;
        const cWeaponData* weapon = data ? data->getWeaponByIndex(mWeaponIndex) : nullptr;
        if (mDock && weapon)
            mDock->changeWeapon(weapon->mId);
        updateArrows();
        showPanel();
        break;
    }
    case kTagUpgrade:
        if (mPurchaseGuard <= 0.0f)
            upgrade();
        break;
    default:
        break;
    }
}

// Buys the step from the current level to the next. The level rises after spendCurrency has taken
// the gems; if it refuses, the gems window opens and nothing else changes.
void cWeaponWindow::upgrade()
{
    const cGameData* data = cGameData::mSingleton;
    const cWeaponData* weapon = data ? data->getWeaponByIndex(mWeaponIndex) : nullptr;
    cUserData* progress = cUserData::mSingleton;
    if (!weapon || !progress)
        return;
    // Kept from before the purchase, so that the test below can tell an upgrade from an unlock:
    // going from -1 to 0 plays no level-up animation.
    const int level = progress->getWeaponLevel(weapon->mId);
    if (level >= weapon->getLevelCount() - 1)
        return;
    if (!progress->spendCurrency(eCurrencyType::Gems, weapon->getPrice(level)))
    {
        auto* window = new cNotEnoughGemsWindow(mDock);
        window->show();
        return;
    }
    progress->purchaseNextWeaponLevel(weapon->mId);
    mPurchaseGuard = kPurchaseGuardSeconds;
    burstLock(getChildByTag(kTagLock));
    showPanel();
    if (level >= 0)
        playLevelupAnim();
    if (mDock)
    {
        mDock->changeWeapon(weapon->mId);
        mDock->onWeaponUpgraded();
    }
    // Saved at once, so that the spent gems and the new level do not wait for a later save.
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
}

void cWeaponWindow::playLevelupAnim()
{
    if (!mInGame)
        playLevelupArrow(*this);
}

void cWeaponWindow::onRemove()
{
    // Must come before mDock is cleared below, or the camera would stay on the weapon stand.
    if (mDock)
        mDock->setCameraTarget(ePanelCameraTarget::Vehicle);
    // Drops the fading panel from z 50 to 6, beneath a panel that opens at kPanelZ in the
    // meantime.
    if (cWidget* parent = getParent())
        parent->reorderChild(this, kFadedZ);
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeOutSeconds, true, true);
}
