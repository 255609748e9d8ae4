/*
 * Builds the shop's list of items and turns presses on its buy buttons into purchases. The
 * constructor fits the background between the bottom of the safe area and the top info panel, and
 * showItems then uses the resulting scale and panel height to size the scroll area. Each row
 * carries its index as its tag, and a press handler reads that tag back to learn what is being
 * bought. The category in mCategory decides the rows, the prices and the lit category button, so a
 * change of category must be followed by a refresh of both buttons and list. A purchase spends the
 * gems first and hands out the goods only if that succeeded.
 */
#include "Game/Screens/Shop/cShopWindow.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/World/IPanelDock.h"

#include <algorithm>

using namespace Tovk;

namespace
{
constexpr sGuiVec2 kDesignSize{1500.0f, 1000.0f};
constexpr const char* kBackgroundImage = "images/Shop_BG_Panel_optimized.jpg";
constexpr const char* kFadeImage = "images/Shop_BG_Panel_fade.png";
constexpr const char* kPowerupsImage = "images/Shop_Powerups.png";
constexpr const char* kPowerupsOnImage = "images/Shop_Powerups_ON.png";
constexpr const char* kChestsImage = "images/Shop_Chest.png";
constexpr const char* kChestsOnImage = "images/Shop_Chest_ON.png";
constexpr const char* kItemImage = "images/Shop_Item_Panel.png";
constexpr const char* kBuyImage = "images/Shop_Buy_Button.png";
constexpr const char* kPowerupIcons = "images/Shop_Powerup_icons.png";
constexpr const char* kCarsImage = "images/cars.png";
constexpr const char* kChestsSheet = "images/Boxes_NormalRareEpic_closed.png";
constexpr const char* kGreyMaterial = "greyscale.gmt";
constexpr const char* kChestState = "openbox";
constexpr sGuiVec2 kIconTile{246.0f, 160.0f};
constexpr sGuiVec2 kCarTile{300.0f, 128.0f};
constexpr sGuiVec2 kChestTile{234.0f, 220.0f};
constexpr sGuiColor3f kGold{1.0f, 0.84f, 0.0f};
constexpr sGuiColor3f kDescriptionColour{1.0f, 0.780f, 0.278f};
constexpr int kControllerBack = 2;
constexpr float kFadeOutSeconds = 0.3f;
constexpr float kWrapWidth = 550.0f;

struct sChestText
{
    const char* name;
    const char* description;
};
// Indexed by chest number, like gChestPrices, so both tables must keep the same order: row 1 is
// the rare chest, sold at 45 gems.
constexpr sChestText kChestTexts[] = {
    {"NORMAL CHEST", "#FFC747 3 PRIZES - AT LEAST 1 PART\n INSTANT UNLOCK"},
    {"RARE CHEST", "#FFC747 5 PRIZES - AT LEAST 2 PARTS\n INSTANT UNLOCK"},
    {"EPIC CHEST", "#FFC747 7 PRIZES - AT LEAST 3 PARTS\n INSTANT UNLOCK"},
};

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

// Null when there is no GUI manager, so callers have to test the result.
cWidget* guiRoot()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    return gui ? gui->getRootWidget() : nullptr;
}
} // namespace

// The constructor adds the new window to the GUI root itself, so the panel returned here already
// has its place in the tree.
IPanel* cShopWindow::makeGemsPanel(IPanelDock& dock)
{
    // The gem shop lists the power-ups: it is the first category, and the one that exists.
    return new cShopWindow(&dock, eShopItemCategory::Powerups, true, true);
}

IPanel* cShopWindow::makeChestsPanel(IPanelDock& dock)
{
    return new cShopWindow(&dock, eShopItemCategory::Chests, true, true);
}

int cShopWindow::itemCount(eShopItemCategory::Enum category)
{
    switch (category)
    {
    case eShopItemCategory::Powerups:
        return kPowerupItems;
    case eShopItemCategory::Chests:
        return kChestItems;
    }
    // A value outside the enum counts as an empty category: showItems builds no rows, and
    // onItemButtonPressed rejects every index.
    return 0;
}

cShopWindow::cShopWindow(IPanelDock* dock, eShopItemCategory::Enum category, bool showCategories,
                         bool fitBelowTopPanel)
    : cDockLayout(eDockLayout::FitBottom, kDesignSize, true), mCategory(category),
      mShowCategories(showCategories), mFitBelowTopPanel(fitBelowTopPanel), mDock(dock)
{
    const float y0 = mSafeAreaMin.y;
    const float y1 = mSafeAreaMax.y;
    auto* background = new cSprite(kBackgroundImage);
    // The height is a divisor below, so a picture that reports no height is taken as 1 unit high.
    const float height = std::max(1.0f, background->getContentSize().y);
    // First estimate, with the fixed top panel height. For a safe area from 0 to 1000 and a
    // picture 928 high, it gives (1000 - 0 - 72) / 928 = 1.
    mScaleY = (y1 - y0 - (mFitBelowTopPanel ? kTopPanelHeight : 0.0f)) / height;
    cWidget* root = guiRoot();
    auto* topPanel =
        root && mFitBelowTopPanel ? root->getChildByTag<cTopInfoPanel>(cTopInfoPanel::kRootTag) : nullptr;
    if (topPanel)
    {
        // The lower edge of the top panel goes through world space because the two widgets have
        // separate coordinate systems, and the same number need not mean the same height in both.
        const sGuiVec2 edge = topPanel->convertToWorldSpace(
            {topPanel->mSafeAreaMin.x, topPanel->mSafeAreaMax.y - kTopPanelHeight});
        const sGuiVec2 p = convertToNodeSpace(edge);
        // The measured edge replaces the estimate. With the edge at 900, a safe area from 0 to
        // 1000 and a picture 1000 high, the scale is 0.9 and the top panel takes 100 units.
        mScaleY = (p.y - y0) / height;
        mTopPanelHeight = y1 - p.y;
    }

    background->setAnchorPoint({0.5f, 0.0f});
    background->setPosition({750.0f, 0.0f});
    background->setScaleY(mScaleY);
    addChild(background, 0, kTagBackground);

    if (mShowCategories)
    {
        auto* fade = new cSprite(kFadeImage);
        fade->setAnchorPoint({0.5f, 0.0f});
        fade->setPosition({750.0f, 0.0f});
        fade->setScaleY(mScaleY);
        // Order 10 lies between the list at 0 and the buttons at 12, so rows scrolling down pass
        // under the fade while the buttons stay clear of it.
        addChild(fade, 10, kTagBackground);
        const struct
        {
            long long tag;
            const char* image;
            float x;
        } buttons[] = {{kTagPowerupsButton, kPowerupsImage, 420.0f},
                       {kTagChestsButton, kChestsImage, 750.0f}};
        for (const auto& entry : buttons)
        {
            auto* button = new cButtonNormal(entry.image, text(""));
            button->setAnchorPoint({0.5f, 0.0f});
            button->setScale(mScaleY);
            button->setPosition({entry.x, 15.0f});
            button->mOnPressed.addHandler(this, &cShopWindow::onButtonPressed);
            addChild(button, 12, entry.tag);
        }
        // Has to follow the loop, since the buttons are looked up by tag among the children.
        updateCategoryButtons();
    }

    // Needs mScaleY and mTopPanelHeight in their final state, because the size of the scroll area
    // is worked out from both.
    showItems(true);
    setEventHandler(this, &cShopWindow::eventHandler);
    schedule(this, &cShopWindow::tickGuard, 0.0f, false);
    if (root)
    {
        if (mShowCategories)
            root->addChild(this, kCategoriesZ);
        else
            root->addChild(this, cWidget::kTopZOrder);
    }
}

cShopWindow::~cShopWindow() = default;

// Each lookup is tested, so the call does nothing in a window made without category buttons.
void cShopWindow::updateCategoryButtons()
{
    if (auto* powerups = getChildByTag<cButton>(kTagPowerupsButton))
        powerups->setImage(mCategory == eShopItemCategory::Powerups ? kPowerupsOnImage : kPowerupsImage);
    if (auto* chests = getChildByTag<cButton>(kTagChestsButton))
        chests->setImage(mCategory == eShopItemCategory::Chests ? kChestsOnImage : kChestsImage);
}

void cShopWindow::showItems(bool scrollToTop)
{
    const int count = itemCount(mCategory);
    // The scroll area is made once and then emptied for each rebuild, so the pointer from
    // getScrollArea stays the same while pointers to rows do not outlast a rebuild.
    if (mScrollArea)
        mScrollArea->removeAllChildren();
    else
    {
        mScrollArea = new cScrollArea();
        mScrollArea->setScissorEnabled(true);
        addChild(mScrollArea, 0);
    }
    // Read before the sizes are set again, so that a rebuild after a purchase can return to the
    // place the player had scrolled to.
    const sGuiVec2 shownAt = mScrollArea->getVirtualPosition();
    // With categories shown, the list starts above their buttons, and the gap shrinks with the
    // background: at a scale of 0.9 it is 153 units.
    const float bottom = mShowCategories ? 170.0f * mScaleY : 4.0f;
    mScrollArea->setPosition({196.0f, bottom});
    mScrollArea->setContentSize({1108.0f, mSafeAreaMax.y - bottom - mTopPanelHeight - 3.0f});
    const sGuiVec2 area = mScrollArea->getContentSize();
    // Seven power-ups need 7 * 195 + 20 = 1385 units. Three chests need 605, and in an area 772
    // high the content becomes 772, which keeps the rows at the top instead of letting them sink
    // to the bottom.
    const float height = std::max(float(count) * kItemHeight + 20.0f, area.y);
    mScrollArea->setVirtualContentSize({area.x, height}, true);
    // y grows upwards, so the first row is at the high end of the content and the top of the list
    // is asked for with the full height.
    mScrollArea->setVirtualPosition(scrollToTop ? sGuiVec2{0.0f, height} : shownAt);

    for (int i = 0; i < count; ++i)
    {
        auto* item = new cWidget();
        // Rows are placed by their centres, from the top down. With a height of 1385, row 0 is at
        // 1287.5 and row 6 at 117.5, which leaves the spare 20 units below the last row.
        item->setPosition({area.x / 2.0f, height - kItemHeight / 2.0f - kItemHeight * float(i)});
        // The tag is the item's index within the category. Both onItemButtonPressed and
        // ensureVisible depend on it.
        mScrollArea->addChild(item, 0, i);
        auto* panel = new cSprite(kItemImage);
        item->addChild(panel, 0);
        if (mCategory == eShopItemCategory::Powerups)
            addPowerupItem(item, i);
        else
            addChestItem(item, i);
    }
    if (cWidget* indicator = getChildByTag(kTagScrollIndicator))
        indicator->setVisible(height > area.y);
}

// The button must be a direct child of the row: the press handler takes the item's index from the
// parent's tag, and kTagBuy only tells that this is a buy button.
void cShopWindow::addBuyButton(cWidget* item, int price)
{
    auto* buy = new cButtonNormal(kBuyImage, LocalizedStringPrintf("\x01%d", price));
    buy->setAnchorPoint({0.5f, 0.5f});
    buy->setPosition({382.0f, -5.0f});
    buy->setTextOffset({0.0f, -10.0f});
    buy->mOnPressed.addHandler(this, &cShopWindow::onItemButtonPressed);
    item->addChild(buy, 2, kTagBuy);
}

void cShopWindow::addPowerupItem(cWidget* item, int powerup)
{
    const cGameData* data = cGameData::mSingleton;
    const cUserData* progress = cUserData::mSingleton;
    // Without game data the row keeps its bare panel and gets no buy button.
    if (!data)
        return;
    const sPowerupInfo& info = data->getPowerupInfo(powerup);

    auto* icon = new cAnimSprite(kPowerupIcons, kIconTile);
    icon->setTileIndexInt(powerup);
    icon->setPosition({-400.0f, 12.0f});
    item->addChild(icon, 1);
    // Without user data the count reads 0, and further down every car is drawn grey.
    auto* held = new cLabel(
        LocalizedStringPrintf("%d", progress ? progress->getPowerupCount(ePowerups::Enum(powerup)) : 0),
        static_cast<cFont*>(nullptr));
    held->setColor(kGold);
    held->setPosition({155.0f, 25.0f});
    icon->addChild(held, 1);

    addBuyButton(item, info.mPrice);

    auto* name = new cLabel(LocalizedStringPrintf("%s", ToUpper(info.mName.c_str()).c_str()),
                            static_cast<cFont*>(nullptr));
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition({-283.0f, 45.0f});
    item->addChild(name, 1, kTagItemName);

    int shown = 0;
    // Shows the vehicles that use this power-up. Only matches advance the counter, so the cars
    // stand without gaps from right to left, at x = 180, 70, -40 and so on.
    for (int v = 0; v < data->getNumPlayerVehicles(); ++v)
    {
        const cVehicleData* vehicle = data->getVehicleByIndex(v);
        if (!vehicle || vehicle->mPowerup != powerup)
            continue;
        auto* car = new cAnimSprite(kCarsImage, kCarTile);
        // The picture is chosen by the vehicle's id and not by the loop index, as the two may
        // differ.
        car->setTileIndexInt(vehicle->mId);
        car->setScale(0.5f);
        car->setPosition({180.0f - 110.0f * float(shown), -45.0f});
        if (!progress || !progress->isVehicleUnlocked(vehicle->mId))
            car->setMaterial(kGreyMaterial);
        item->addChild(car, 0);
        ++shown;
    }

    auto* description = new cMultiLabel(LocalizedStringPrintf("%s", info.mDescription.c_str()), kWrapWidth,
                                        static_cast<cFont*>(nullptr));
    description->setAnchorPoint({0.0f, 1.0f});
    description->setPosition({-290.0f, 25.0f});
    description->setColor(kDescriptionColour);
    item->addChild(description, 1);
}

void cShopWindow::addChestItem(cWidget* item, int chest)
{
    auto* picture = new cAnimSprite(kChestsSheet, kChestTile);
    // Chest 0 uses tile 1 of the sheet, chest 2 uses tile 3.
    picture->setTileIndexInt(chest + 1);
    picture->setPosition({-400.0f, 0.0f});
    item->addChild(picture, 1);

    addBuyButton(item, gChestPrices[chest]);

    auto* name = new cLabel(text(kChestTexts[chest].name), static_cast<cFont*>(nullptr));
    name->setAnchorPoint({0.0f, 0.5f});
    name->setPosition({-283.0f, 45.0f});
    item->addChild(name, 1, kTagItemName);
    auto* description =
        new cMultiLabel(text(kChestTexts[chest].description), kWrapWidth, static_cast<cFont*>(nullptr));
    description->setAnchorPoint({0.0f, 0.5f});
    description->setPosition({-290.0f, -20.0f});
    item->addChild(description, 1);
}

void cShopWindow::onButtonPressed(cButton* button)
{
    // A null button becomes -1, which matches neither category tag and is dropped by the test
    // below.
    const long long tag = button ? button->getTag() : -1;
    if (tag != kTagPowerupsButton && tag != kTagChestsButton)
        return;
    mCategory = tag == kTagPowerupsButton ? eShopItemCategory::Powerups : eShopItemCategory::Chests;
    updateCategoryButtons();
    // A press on the category already shown also rebuilds the list and takes it back to the top.
    showItems(true);
}

// Runs from the timer set in the constructor and stops at zero, so a long frame cannot leave a
// negative remainder.
void cShopWindow::tickGuard(float dt)
{
    mPurchaseGuard = std::max(0.0f, mPurchaseGuard - dt);
}

void cShopWindow::onItemButtonPressed(cButton* button)
{
    // The parent is required because its tag names the item. While the guard runs, presses are
    // dropped without a message.
    if (!button || button->getTag() != kTagBuy || !button->getParent() || mPurchaseGuard > 0.0f)
        return;
    const int index = int(button->getParent()->getTag());
    cUserData* progress = cUserData::mSingleton;
    const cGameData* data = cGameData::mSingleton;
    if (!progress || !data || index < 0 || index >= itemCount(mCategory))
        return;

    // Reads the same sources as the row's price label, so the amount charged is the amount shown.
    const int price =
        mCategory == eShopItemCategory::Powerups ? data->getPowerupInfo(index).mPrice : gChestPrices[index];
    // The gems are taken before anything is given. On failure the guard is not started and neither
    // stock nor list changes.
    if (!progress->spendCurrency(eCurrencyType::Gems, price))
    {
        auto* window = new cNotEnoughGemsWindow(mDock);
        window->show();
        return;
    }
    mPurchaseGuard = kPurchaseGuardSeconds;
    if (mCategory == eShopItemCategory::Powerups)
    {
        // The stock grows before the rebuild so that the new count is shown, and saving comes last
        // so that it follows both the payment and the delivery. The list keeps its scroll
        // position.
        progress->addPowerup(ePowerups::Enum(index), 1);
        showItems(false);
        if (cApplication* app = cApplication::mSingleton)
            app->saveConfig(true);
        return;
    }
    progress->claimChest(sChestSlot::Enum(index));
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getStateManager().pushState(kChestState, "");
}

void cShopWindow::ensureVisible(int index)
{
    // An index without a row, or a list not built yet, leaves the view alone.
    cWidget* item = mScrollArea ? mScrollArea->getChildByTag(index) : nullptr;
    if (!item)
        return;
    const float view = mScrollArea->getContentSize().y;
    sGuiVec2 position = mScrollArea->getVirtualPosition();
    const float y = item->getPosition().y;
    if (y + 390.0f > position.y + view)
        position.y += y + 390.0f - (position.y + view);
    // This test comes second and so wins when both apply: in a view less than 390 high, the step
    // above would move the lower edge past the row's position.
    if (y < position.y)
        position.y = y;
    mScrollArea->setVirtualPosition(position);
}

void cShopWindow::update(float)
{
    cWidget* indicator = getChildByTag(kTagScrollIndicator);
    if (!indicator || !mScrollArea)
        return;
    const float y1 = mSafeAreaMax.y;
    const float y0 = mSafeAreaMin.y;
    const sGuiVec2 low = mScrollArea->getVirtualPositionMin();
    const sGuiVec2 high = mScrollArea->getVirtualPositionMax();
    const float range = high.y - low.y;
    // Runs from 0 at the top of the list to 1 at the bottom. A list that fits has no range, and
    // the test avoids a division by zero.
    const float fraction = range > 0.0f ? (high.y - mScrollArea->getVirtualPosition().y) / range : 0.0f;
    const float travel = y1 - y0 - 128.0f - indicator->getContentSize().y;
    indicator->setPosition({1200.0f, y1 - 64.0f - travel * fraction});
}

bool cShopWindow::eventHandler(cWidget*, sGuiEvent& event)
{
    // mDock is null once onRemove has run, so a window that is fading out leaves the event to
    // others.
    if (event.type != eGuiEventType::ControllerButtonDown || event.getInt(1) != kControllerBack || !mDock)
        return false;
    mDock->back();
    return true;
}

void cShopWindow::onRemove()
{
    // The host may go while the panel fades out, as a drive's world does under its garage.
    mDock = nullptr;
    FadeOutHier(this, 0.0f, kFadeOutSeconds, true, false);
}
