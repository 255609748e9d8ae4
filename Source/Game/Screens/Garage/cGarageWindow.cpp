/*
 * Builds and runs the vehicle panel as a view over two singletons: the catalogue in cGameData and
 * the player's progress in cUserData. The dock holds the selected vehicle, and the panel reads it
 * afresh for each rebuild instead of keeping its own copy. showUnlockParts throws the info box
 * away and draws it anew through the show helpers, while update polls for a changed selection or
 * part count and calls it again. Presses arrive in onButtonPressed, which branches on the button's
 * tag; upgrades change the progress first and redraw afterwards. onRemove settles which vehicle
 * stays selected, drops the dock and lets the panel fade out, so code that can run during the fade
 * has to accept a null dock.
 */
#include "Game/Screens/Garage/cGarageWindow.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/Garage/GaragePanelParts.h"
#include "Game/States/cGSBase.h"
#include "Game/World/IPanelDock.h"

#include <algorithm>
#include <climits>

using namespace Tovk;
using namespace garagepanel;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kPowerupIcons = "images/Shop_Powerup_icons.png";
constexpr const char* kHeaderImage = "images/Dialogue_header.png";
constexpr const char* kCloseImage = "images/button_x.png";
constexpr const char* kTitleFont = "fonts/font_big.fnt";
// The size of one tile in the power-up icon sheet, used as well for the touch area of the power-up
// button, so that the icon and its button cover the same rectangle.
constexpr sGuiVec2 kPowerupTile{246.0f, 160.0f};
constexpr sGuiColor3f kGold{1.0f, 0.84f, 0.0f};
constexpr sGuiColor3f kTierColor{0.5f, 0.8f, 0.8f};
constexpr sGuiColor3f kCyan{0.0f, 1.0f, 1.0f};
constexpr sGuiRectangle kPartsFrame{0.0f, 48.0f, 340.0f, 48.0f};
constexpr sGuiRectangle kPartsFill{0.0f, 0.0f, 340.0f, 48.0f};
constexpr eSoundTypes::Enum kLevelupSound = eSoundTypes::ChestOpen; // The level-up fanfare.
constexpr int kControllerBack = 2;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kPowerupNameWidth = 240.0f;
constexpr float kInGameLockScale = 0.5f;
constexpr int kModalZ = INT_MAX;

// One stat row: its caption, the tuning whose display value is shown, and the value handed to
// addStatRow as the full length of the bar.
struct sStat
{
    const char* label;
    eTuningType::Enum tuning;
    float full;
};
// The order is the order on screen from top to bottom. showStats treats row 0 as the one that can
// be endless, so HP has to stay first.
constexpr sStat kStats[] = {
    {"HP", eTuningType::Chassis, 4000.0f},
    {"SPEED", eTuningType::Engine, 200.0f},
    {"GRIP", eTuningType::Traction, 100.0f},
};

// Any id other than kIndestructibleVehicle gets the second text, so callers ask
// hasFixedDescription first.
const char* descriptionOf(int vehicleId)
{
    if (vehicleId == cGarageWindow::kIndestructibleVehicle)
        return "THIS #FFF847INDESTRUCTIBLE#FFFFFF BEAST HAS #FFF847INFINITE AMMO,#FFFFFF CLIMBS STEEP HILLS "
               "EASILY.";
    return "#FFF847INVULNERABLE#FFFFFF, HAS #FFF847INFINITE NITRO,#FFFFFF DRIVE THIS TO GET ANYWHERE!";
}

// These two vehicles get a written description, and once owned they show it in place of the level
// text and the parts bar. Their HP row is also drawn as endless.
bool hasFixedDescription(int vehicleId)
{
    return vehicleId == cGarageWindow::kIndestructibleVehicle ||
           vehicleId == cGarageWindow::kInvulnerableVehicle;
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

/// The highest level the held parts allow is above the level the player has.
bool canLevelUpFree(const cUserData& progress, int vehicleId)
{
    return progress.getVehicleLastAvailableLevel(vehicleId) > progress.getVehicleLevel(vehicleId);
}

// Levels count from 0, so the last one is getLevelCount() - 1 and a vehicle standing there is
// never counted, however many parts are held. With 10 levels, a vehicle at level 8 with parts for
// level 9 counts, and one at level 9 does not.
bool isUpgradable(const cUserData& progress, const cVehicleData& vehicle)
{
    const int level = progress.getVehicleLevel(vehicle.mId);
    return level < vehicle.getLevelCount() - 1 && canLevelUpFree(progress, vehicle.mId);
}

void playSound(eSoundTypes::Enum sound)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(sound, 1.0f);
}

void saveProgress()
{
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
}

// Returns true only when the press was handed to the dock. Without a dock, as during the fade-out,
// the event is reported as not handled.
bool onControllerBack(IPanelDock* dock, const sGuiEvent& event)
{
    if (event.type != eGuiEventType::ControllerButtonDown || event.getInt(1) != kControllerBack || !dock)
        return false;
    dock->back();
    return true;
}
} // namespace

// The in-game flag decides more than looks: it shrinks and lowers the lock picture, leaves out the
// level-up arrow, and keeps onRemove from changing the selected vehicle.
IPanel* cGarageWindow::makePanel(IPanelDock& dock)
{
    return new cGarageWindow(&dock, dynamic_cast<cGSBase*>(&dock) == nullptr);
}

cGarageWindow::cGarageWindow(IPanelDock* dock, bool inGame)
    : cDockLayout(eDockLayout::FitBottom, kDesignSize, true), mDock(dock), mInGame(inGame)
{
    const int index = mDock ? getVehicleIndex(mDock->getSelectedVehicle()) : -1;
    const cGameData* data = cGameData::mSingleton;
    const int count = data ? data->getNumPlayerVehicles() : 0;
    const float y = arrowHeight(*this);

    // The arrows must be children with their tags before updatePrevNextButtons runs, because it
    // finds them by tag and skips those it does not find.
    cButtonNormal* previous = makeArrow(mSafeAreaMin.x + 80.0f, y, false);
    previous->setVisible(index != 0);
    previous->mOnPressed.addHandler(this, &cGarageWindow::onButtonPressed);
    addChild(previous, 1, kTagPrevious);
    cButtonNormal* next = makeArrow(mSafeAreaMax.x - 80.0f, y, true);
    next->setVisible(index < count - 1);
    next->mOnPressed.addHandler(this, &cGarageWindow::onButtonPressed);
    addChild(next, 1, kTagNext);

    showUnlockParts();
    updatePrevNextButtons();
    setEventHandler(this, &cGarageWindow::eventHandler);
    FadeInHier(this, 0.1f, 0.2f, true, -1.0f);
    // The panel adds itself to the root widget here, so whoever creates it must not add it to the
    // tree a second time.
    if (cGuiManager* gui = cGuiManager::mSingleton)
        if (cWidget* root = gui->getRootWidget())
            root->addChild(this, kPanelZ);
    // Two timers with different jobs: the slow one compares the shown state and rebuilds on a
    // change, while the other has an interval of 0 so that the purchase guard runs down smoothly.
    schedule(this, &cGarageWindow::update, kUpdateSeconds, false);
    schedule(this, &cGarageWindow::tickGuard, 0.0f, false);
}

cGarageWindow::~cGarageWindow() = default;

// Vehicle ids and positions are different numbers: the dock and the progress speak in ids, while
// the arrows step through positions. A linear search maps one to the other, and -1 stands for
// missing game data as well as for an unknown id.
int cGarageWindow::getVehicleIndex(int vehicleId)
{
    const cGameData* data = cGameData::mSingleton;
    if (!data)
        return -1;
    for (int i = 0; i < data->getNumPlayerVehicles(); ++i)
        if (const cVehicleData* vehicle = data->getVehicleByIndex(i); vehicle && vehicle->mId == vehicleId)
            return i;
    return -1;
}

// Packs what update watches into one int, so that a single comparison finds a change of either
// part. Vehicle 12 with 30 parts gives 12 * 16777216 + 30 = 201326622. The part count has to stay
// below 16777216 or it would run into the id. The level is not included, so code that changes only
// the level must redraw by itself.
int cGarageWindow::shownStateOf(int vehicleId)
{
    const cUserData* progress = cUserData::mSingleton;
    return (vehicleId << 24) | (progress ? progress->getVehiclePartCount(vehicleId) : 0);
}

bool cGarageWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    return onControllerBack(mDock, event);
}

// Catches changes made outside this panel's own buttons, such as parts gained or another vehicle
// selected through the dock. The test for a null dock also stops rebuilds while the panel fades
// out.
void cGarageWindow::update(float)
{
    if (!mDock || shownStateOf(mDock->getSelectedVehicle()) == mShownState)
        return;
    showUnlockParts();
    updatePrevNextButtons();
}

void cGarageWindow::tickGuard(float dt)
{
    // Clamped at 0, the value at which onButtonPressed takes the upgrade button again.
    mPurchaseGuard = std::max(0.0f, mPurchaseGuard - dt);
}

void cGarageWindow::updatePrevNextButtons()
{
    const cGameData* data = cGameData::mSingleton;
    const cUserData* progress = cUserData::mSingleton;
    const int index = mDock ? getVehicleIndex(mDock->getSelectedVehicle()) : -1;
    const int count = data ? data->getNumPlayerVehicles() : 0;
    int left = 0;
    int right = 0;
    // Counts the vehicles with a free level on each side of the selected one, which itself belongs
    // to neither side. With upgradable vehicles at positions 0, 2 and 5 and position 2 selected,
    // the left badge shows 1 and the right badge 1.
    for (int j = 0; data && progress && j < count; ++j)
    {
        const cVehicleData* vehicle = data->getVehicleByIndex(j);
        if (!vehicle || !isUpgradable(*progress, *vehicle))
            continue;
        if (j < index)
            ++left;
        else if (j > index)
            ++right;
    }
    if (cWidget* previous = getChildByTag(kTagPrevious))
    {
        previous->setVisible(index != 0);
        setArrowBadge(previous, left, false);
    }
    if (cWidget* next = getChildByTag(kTagNext))
    {
        next->setVisible(index < count - 1);
        setArrowBadge(next, right, true);
    }
}

void cGarageWindow::showUnlockParts()
{
    const cUserData* progress = cUserData::mSingleton;
    const cGameData* data = cGameData::mSingleton;
    const int vehicleId = mDock ? mDock->getSelectedVehicle() : 0;
    const int level = progress ? progress->getVehicleLevel(vehicleId) : -1;
    const bool owned = progress && progress->isVehicleUnlocked(vehicleId);
    const float top = mSafeAreaMax.y;

    // The lock hangs on the panel and not in the info box, so it survives rebuilds: addLockPicture
    // leaves an existing one in place, and only an owned vehicle takes it away. With a safe top of
    // 1000 it sits at y 540, or at 420 in game.
    if (owned)
        removeChildByTag(kTagLock);
    else if (mInGame)
        addLockPicture(*this, kTagLock, kInGameLockScale, {750.0f, (top - 320.0f) * 0.5f + 80.0f});
    else
        addLockPicture(*this, kTagLock, 1.0f, {750.0f, (top - 320.0f) * 0.5f + 200.0f});

    // The old box goes with all its children, which is why the helpers below can add their widgets
    // without looking for earlier ones.
    removeChildByTag(kTagInfoBox);
    cSprite9Patch* box = addInfoBox(*this, kTagInfoBox);
    cVehicleData* vehicle = data ? data->getVehicleByID(vehicleId) : nullptr;
    // The helpers below look the vehicle up again and use the result unchecked, so they may only
    // be called once this test has passed.
    if (!vehicle)
        return;
    // Recorded on each rebuild, also on those started by a button, so that the next update does
    // not build the same box again.
    mShownState = shownStateOf(vehicleId);

    const float width = box->getContentSize().x;
    // The helpers place their widgets relative to this offset, which keeps the 1400-wide row
    // centred when the safe area is wider. A box 1700 wide gives 150.
    const float o = rowOffset(*box);
    addLabel(box, LocalizedStringPrintf("%s", vehicle->getName().c_str()), kBigFont,
             {width / 2.0f, top - 155.0f});
    cLabel* tier = addLabel(box,
                            vehicle->mTier == kTopTier ? text("TOP TIER")
                                                       : LocalizedStringPrintf("TIER %d", vehicle->mTier + 1),
                            kFont, {width / 2.0f, top - 210.0f});
    tier->setColor(kTierColor);

    // A vehicle with a fixed description loses the level text and parts bar once owned, and with
    // them the upgrade button. While it is locked the description goes into a frame of its own,
    // and the parts bar stays so that the vehicle can be unlocked.
    bool partsRow = true;
    if (hasFixedDescription(vehicleId))
    {
        showDescription(box, vehicleId, owned, o);
        partsRow = !owned;
    }
    if (partsRow)
    {
        if (owned)
            addLevelText(box, o + 100.0f, level);
        // Without the level text in front of it, the bar of a locked vehicle moves 100 to the
        // left.
        showPartsBar(box, owned ? o + 380.0f : o + 280.0f, vehicleId, level);
    }
    showStats(box, vehicleId, level, o);
    showPowerupButton(box, vehicleId, o);
}

// An owned vehicle has the text in the left part of the row, where the parts bar would be. For a
// locked one that place is taken, so the text goes into a separate frame aligned to the right edge
// of the box by its top right corner.
void cGarageWindow::showDescription(cWidget* box, int vehicleId, bool owned, float o)
{
    if (owned)
    {
        auto* label = new cMultiLabel(text(descriptionOf(vehicleId)), 515.0f, static_cast<cFont*>(nullptr));
        label->setAnchorPoint({0.0f, 1.0f});
        label->setPosition({o + 35.0f, 170.0f});
        box->addChild(label, 1);
        return;
    }
    const float width = box->getContentSize().x;
    float x = width;
    if (mInGame && vehicleId == kIndestructibleVehicle)
        x -= 130.0f;
    auto* frame = new cSprite9Patch(kInfoBoxImage, {450.0f, 200.0f});
    frame->setOpacity(0.7f);
    frame->setAnchorPoint({1.0f, 1.0f});
    frame->setPosition({x, mInGame ? 600.0f : 400.0f});
    // The tag is the same as that of the info box, but the frame is a child of that box, so each
    // tag is unique among its siblings.
    box->addChild(frame, 1, kTagInfoBox);
    auto* label = new cMultiLabel(text(descriptionOf(vehicleId)), 400.0f, static_cast<cFont*>(nullptr));
    label->setAnchorPoint({0.0f, 1.0f});
    label->setPosition({20.0f, 185.0f});
    frame->addChild(label, 1);
}

// Shows progress within the current level step, not the total of parts held, and adds the button
// that fits: free, for gems, or none. A negative level is treated as locked. The choice must agree
// with upgrade, which works out the same cases again when the button is pressed.
void cGarageWindow::showPartsBar(cWidget* box, float barX, int vehicleId, int level)
{
    const cUserData* progress = cUserData::mSingleton;
    const cVehicleData* vehicle = cGameData::mSingleton->getVehicleByID(vehicleId);
    auto* bar = new cSlider(kUnlockBarImage, kPartsFrame, kPartsFill, eSliderType::Fill);
    bar->setPosition({barX, 140.0f});
    bar->setActive(false);
    box->addChild(bar, 1);
    const sGuiVec2 barSize = bar->getContentSize();
    const sGuiVec2 barCentre{barSize.x / 2.0f, barSize.y / 2.0f + 2.0f};

    // At the last level there is no next part count to ask for, so this return has to come before
    // the lookups of level + 1.
    if (level >= vehicle->getLevelCount() - 1)
    {
        bar->setValue(1.0f);
        addLabel(bar, text("MAX LEVEL"), nullptr, barCentre);
        return;
    }
    const int a = vehicle->getPartCountForLevel(level);
    const int b = vehicle->getPartCountForLevel(level + 1);
    const int held = progress ? progress->getVehiclePartCount(vehicleId) : 0;
    // With 20 parts for this level, 50 for the next and 35 held, the bar stands at 15 / 30 = 0.5.
    // Holding 60 caps the bar at full while the label reads 40 / 30. When the step needs no parts,
    // the bar is full and the division by zero is avoided.
    bar->setValue(b > a ? std::min(1.0f, float(held - a) / float(b - a)) : 1.0f);
    addLabel(bar, LocalizedStringPrintf("%d / %d", held - a, b - a), nullptr, barCentre);

    auto* mark = new cSprite(level < 0 ? kLockedSmallImage : kUpgradeArrowImage);
    mark->setPosition({0.0f, 30.0f});
    bar->addChild(mark, 1);

    const int available = progress ? progress->getVehicleLastAvailableLevel(vehicleId) : -1;
    // A locked vehicle without enough parts gets no button at all: unlocking cannot be paid for
    // with gems, and upgrade refuses that case too.
    if (level < 0 && available < 0)
        return;
    cButtonNormal* button =
        addPriceButton(box, {barX, 55.0f}, level >= 0 ? "UPGRADE" : "UNLOCK", kTagUpgrade);
    button->mOnPressed.addHandler(this, &cGarageWindow::onButtonPressed);
    if (available > level)
    {
        setPriceText(button, "FREE");
        AnimateColorHighlight(button);
        return;
    }
    // The price covers the whole step, b - a, whatever part of it is already held. upgrade charges
    // by the same formula, so a change to one must be made in the other, or the label and the
    // charge will differ.
    const int price = vehicle->getPartPrice(b - a);
    setPriceGems(button, price);
    // The highlight only hints that the price can be paid. The button stays pressable without
    // enough gems, and upgrade then opens the window for that.
    if (progress && progress->getCurrency(eCurrencyType::Gems) >= price)
        AnimateColorHighlight(button);
}

// Turns the level into a fraction of the way to the last level and asks each tuning for its
// display value there and one level on. With 11 levels, level 4 gives 0.4 now and 0.5 after.
void cGarageWindow::showStats(cWidget* box, int vehicleId, int level, float o)
{
    cVehicleData* vehicle = cGameData::mSingleton->getVehicleByID(vehicleId);
    const float span = float(vehicle->getLevelCount() - 1);
    // The clamps cover both ends: a locked vehicle at level -1 shows the values of level 0 with no
    // gain, since both fractions are 0, and at the last level both are 1. A vehicle with a single
    // level has a span of 0 and uses 0 for both instead of dividing.
    const float now = span > 0.0f ? std::max(0.0f, float(level) / span) : 0.0f;
    const float after = span > 0.0f ? std::min(1.0f, float(level + 1) / span) : 0.0f;
    const sStatColumns columns{o + 680.0f, 1.0f, o + 870.0f, o + 1105.0f, o + 1122.0f};
    for (int r = 0; r < int(std::size(kStats)); ++r)
    {
        const cVehicleTuning* tuning = vehicle->getTuning(kStats[r].tuning);
        const float current = tuning ? tuning->getDisplayParamValue(now) : 0.0f;
        const float next = tuning ? tuning->getDisplayParamValue(after) : 0.0f;
        const bool infinite = r == 0 && hasFixedDescription(vehicleId);
        // The rows are 50 apart, at y 145, 95 and 45.
        addStatRow(box, {kStats[r].label, current, next, kStats[r].full}, columns, 145.0f - 50.0f * float(r),
                   infinite);
    }
}

void cGarageWindow::showPowerupButton(cWidget* box, int vehicleId, float o)
{
    const cVehicleData* vehicle = cGameData::mSingleton->getVehicleByID(vehicleId);
    const int powerup = vehicle->mPowerup;
    // An index outside the table means no power-up button. The check also guards the tile index
    // and the getPowerupInfo lookup below.
    if (powerup < 0 || powerup >= cGameData::kPowerupCount)
        return;
    cGuiManager* gui = cGuiManager::mSingleton;
    auto* button = new cButtonNormal(gui ? gui->getWhiteImage() : nullptr, text(""));
    // The button itself is invisible and serves as the touch area; what the player sees is the
    // icon and the labels added to it.
    button->setOpacity(0.0f);
    button->setContentSize(kPowerupTile);
    button->setPosition({o + 1270.0f, 120.0f});
    button->mOnPressed.addHandler(this, &cGarageWindow::onButtonPressed);
    box->addChild(button, 0, kTagPowerup);

    auto* icon = new cAnimSprite(kPowerupIcons, kPowerupTile);
    icon->setTileIndexInt(powerup);
    icon->setAnchorPoint({0.0f, 0.0f});
    button->addChild(icon, 1);
    cLabel* name = addLabel(
        icon, LocalizedStringPrintf("%s", cGameData::mSingleton->getPowerupInfo(powerup).mName.c_str()),
        nullptr, {105.0f, -10.0f});
    // Only names that are too wide are shrunk: one of width 300 is scaled by 240 / 300 = 0.8, and
    // shorter ones keep their size.
    if (const float width = name->getContentSize().x; width > kPowerupNameWidth)
        name->setScale(kPowerupNameWidth / width);
    if (vehicleId == kInvulnerableVehicle)
    {
        auto* infinite = new cSprite(kInfiniteSignImage);
        infinite->setPosition({150.0f, 25.0f});
        icon->addChild(infinite, 1);
        return;
    }
    const cUserData* progress = cUserData::mSingleton;
    cLabel* held = addLabel(
        icon, LocalizedStringPrintf("%d", progress ? progress->getPowerupCount(ePowerups::Enum(powerup)) : 0),
        nullptr, {155.0f, 25.0f});
    held->setColor(kGold);
}

// The one handler for the arrows, the info box buttons and the close button of the power-up
// window. A null button gives the tag -1 and falls through to the default case, so the cases
// themselves may use the button.
void cGarageWindow::onButtonPressed(cButton* button)
{
    const long long tag = button ? button->getTag() : -1;
    const int selected = mDock ? mDock->getSelectedVehicle() : 0;
    switch (tag)
    {
    case kTagNext:
    case kTagPrevious:
    {
        const int index = getVehicleIndex(selected);
        const cGameData* data = cGameData::mSingleton;
        if (index < 0 || !data || !mDock)
            return;
        const int count = data->getNumPlayerVehicles();
        // At either end the target stays the current position, so paging does not wrap round.
        int target = index;
        if (tag == kTagPrevious && index > 0)
            target = index - 1;
        else if (tag == kTagNext && index < count - 1)
            target = index + 1;
        const cVehicleData* vehicle = data->getVehicleByIndex(target);
        if (!vehicle)
            return;
        mDock->changeVehicle(vehicle->mId);
        // The dock shows any vehicle, but only an unlocked one is stored as the player's choice.
        // Paging past a locked vehicle therefore leaves the stored choice as it was.
        if (cUserData* progress = cUserData::mSingleton;
            progress && progress->isVehicleUnlocked(vehicle->mId))
            progress->setVehicle(vehicle->mId);
        updatePrevNextButtons();
        showUnlockParts();
        break;
    }
    case kTagUpgrade:
        if (mPurchaseGuard <= 0.0f)
            upgrade(selected);
        break;
    case kTagPowerup:
        showPowerupInfoWindow();
        break;
    case kTagPowerupClose:
        // The close button sits in the box and the box in the window, so the window to fade is two
        // parents up. Another layer between them would make this fade the wrong widget.
        if (cWidget* box = button->getParent())
            FadeOutHier(box->getParent(), 0.0f, kFadeOutSeconds, true, true);
        break;
    default:
        break;
    }
}

// Three outcomes, by whether the vehicle is owned and whether the held parts already reach the
// next level: a free level, a level bought with gems, or a free unlock. Everything is read again
// here and not taken from the button, as the progress may have changed since it was drawn. Each
// outcome changes the progress before it applies the tuning and redraws.
void cGarageWindow::upgrade(int vehicleId)
{
    cUserData* progress = cUserData::mSingleton;
    const cGameData* data = cGameData::mSingleton;
    const cVehicleData* vehicle = data ? data->getVehicleByID(vehicleId) : nullptr;
    if (!progress || !vehicle || !mDock)
        return;
    const int level = progress->getVehicleLevel(vehicleId);
    if (level >= vehicle->getLevelCount() - 1)
        return;
    const bool owned = progress->isVehicleUnlocked(vehicleId);
    const bool free = progress->getVehicleLastAvailableLevel(vehicleId) > level;

    if (owned && free)
    {
        progress->upgradeVehicle(vehicleId);
        mDock->applyCarTuning(true);
        // A level that cost nothing is still progress, and is kept before the animation runs.
        saveProgress();
        // A free level leaves the part count unchanged, so update would see no difference; the
        // redraw has to be asked for here.
        showUnlockParts();
        playSound(kLevelupSound);
        playLevelupAnim();
    }
    else if (owned)
    {
        const int need = vehicle->getPartCountForLevel(level + 1) - vehicle->getPartCountForLevel(level);
        // Nothing is granted unless the gems were really taken. The failing path returns before
        // the guard is set, so the next press is accepted at once.
        if (!progress->spendCurrency(eCurrencyType::Gems, vehicle->getPartPrice(need)))
        {
            auto* window = new cNotEnoughGemsWindow(mDock);
            window->show();
            return;
        }
        playSound(kLevelupSound);
        // The parts are added before the level is raised, so that the held count already covers
        // the new level.
        progress->addVehiclePart(vehicleId, need);
        progress->upgradeVehicle(vehicleId);
        mDock->applyCarTuning(true);
        showUnlockParts();
        playLevelupAnim();
        saveProgress();
    }
    else if (free)
    {
        progress->upgradeVehicle(vehicleId);
        progress->setVehicle(vehicleId);
        mDock->applyCarTuning(true);
        saveProgress();
        playSound(kLevelupSound);
        // The burst has to start before the redraw. It takes the tag off the lock, whereas
        // showUnlockParts removes whatever still carries that tag once the vehicle is owned, and
        // the lock would vanish without its animation.
        burstLock(getChildByTag(kTagLock));
        showUnlockParts();
    }
    else
        return;
    // Reached only after a level was gained or a vehicle unlocked, as the other paths return
    // earlier.
    mPurchaseGuard = kPurchaseGuardSeconds;
}

void cGarageWindow::playLevelupAnim()
{
    if (!mInGame)
        playLevelupArrow(*this);
}

void cGarageWindow::showPowerupInfoWindow()
{
    const cGameData* data = cGameData::mSingleton;
    const cVehicleData* vehicle = data && mDock ? data->getVehicleByID(mDock->getSelectedVehicle()) : nullptr;
    if (!vehicle || vehicle->mPowerup < 0 || vehicle->mPowerup >= cGameData::kPowerupCount)
        return;
    const int powerup = vehicle->mPowerup;
    cGuiManager* gui = cGuiManager::mSingleton;
    cWidget* root = gui ? gui->getRootWidget() : nullptr;
    if (!root)
        return;

    auto* window = new cDockLayout(eDockLayout::FitCenter, kDesignSize, true);
    window->setEventHandlerNonManaged(cWidget::tEventHandler(&WidgetEventHandler_ReturnTrue));
    // The window hangs from the root and not from this panel, at the highest z order an int can
    // hold, so it is drawn above the panel at kPanelZ.
    root->addChild(window, kModalZ);

    auto* backdrop = new cSprite(gui->getWhiteImage());
    backdrop->setScale(1000.0f);
    backdrop->setColor({0.0f, 0.0f, 0.0f});
    backdrop->setOpacity(0.5f);
    backdrop->setPosition({160.0f, 240.0f});
    window->addChild(backdrop, 0, kTagBackdrop);

    auto* box = new cSprite9Patch(kInfoBoxImage, {800.0f, 280.0f});
    box->setOpacity(0.7f);
    box->setActive(true);
    box->setPosition({750.0f, 500.0f});
    window->addChild(box, 10);
    const sGuiVec2 size = box->getContentSize();
    auto* header = new cSprite(kHeaderImage);
    header->setPosition({size.x / 2.0f, size.y});
    box->addChild(header, 1);
    auto* title = new cLabel(text("POWERUP"), kTitleFont);
    title->setPosition({size.x / 2.0f, size.y});
    box->addChild(title, 100);
    auto* close = new cButtonNormal(kCloseImage, text(""));
    close->setPosition({size.x, size.y});
    close->setTouchExtend({25.0f, 25.0f, 25.0f, 25.0f});
    // The back key and the controller's back button press this close button, which makes them
    // close the window and not leave the garage.
    close->setShortcut(eGuiKey::Back, kControllerBack);
    close->mOnPressed.addHandler(this, &cGarageWindow::onButtonPressed);
    box->addChild(close, 101, kTagPowerupClose);

    auto* icon = new cAnimSprite(kPowerupIcons, kPowerupTile);
    icon->setTileIndexInt(powerup);
    icon->setPosition({120.0f, 140.0f});
    box->addChild(icon, 1, powerup);
    // Endless use has no count to show, so this vehicle gets the infinity sign where others have
    // the number held, as on the button in the info box.
    if (vehicle->mId == kInvulnerableVehicle)
    {
        auto* infinite = new cSprite(kInfiniteSignImage);
        infinite->setPosition({150.0f, 25.0f});
        icon->addChild(infinite, 1);
    }
    else
    {
        const cUserData* progress = cUserData::mSingleton;
        cLabel* held = addLabel(
            icon,
            LocalizedStringPrintf("%d", progress ? progress->getPowerupCount(ePowerups::Enum(powerup)) : 0),
            nullptr, {155.0f, 25.0f});
        held->setColor(kGold);
    }
    const sPowerupInfo& info = data->getPowerupInfo(powerup);
    cLabel* name = addLabel(box, LocalizedStringPrintf("%s", ToUpper(info.mName.c_str()).c_str()), nullptr,
                            {246.0f, 177.0f});
    name->setAnchorPoint({0.0f, 0.5f});
    auto* description = new cMultiLabel(LocalizedStringPrintf("%s", info.mDescription.c_str()), 550.0f,
                                        static_cast<cFont*>(nullptr));
    description->setAnchorPoint({0.0f, 0.5f});
    description->setPosition({246.0f, 108.0f});
    description->setColor(kCyan);
    box->addChild(description, 1);
}

void cGarageWindow::onRemove()
{
    // Outside a drive, an unlocked vehicle on show becomes the player's choice. If a locked one is
    // on show, the dock goes back to the stored vehicle, so the scene is not left with one the
    // player does not own. This needs the dock and so comes before it is cleared.
    if (!mInGame && mDock)
    {
        cUserData* progress = cUserData::mSingleton;
        const int shown = mDock->getSelectedVehicle();
        if (progress && progress->isVehicleUnlocked(shown))
            progress->setVehicle(shown);
        else if (progress)
            mDock->changeVehicle(progress->getVehicle());
    }
    // Moves the fading panel from z 50 down to 6, so that a panel opened in its place at kPanelZ
    // is drawn above it.
    if (cWidget* parent = getParent())
        parent->reorderChild(this, kFadedZ);
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    // The panel stays in the tree for the 0.3 s of the fade, and its timers and buttons may still
    // fire; the null dock turns paging, upgrading and rebuilding into no-ops.
    FadeOutHier(this, 0.0f, kFadeOutSeconds, true, true);
}
