// The shop on the real GUI manager with a small game data: prices and stock of the power-ups, the
// not-enough-gems dialog, chests handed to the chest-opening state, the categories and the list's
// scroll, and where the panel ends under the top bar.

#include "PanelDockFixture.h"
#include "ScreensRig.h"

#include "Core/files/cConfig.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Game/App/cApplication.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/Shop/cShopWindow.h"

namespace
{

using screenstest::ScreensRig;
using screenstest::SelectingDock;

// Opens the shop over a small game data and presses its buy buttons, then compares gems, stock,
// the claimed chest and the save counter with what the purchase should have cost and given. Rows
// are found by tag in the scroll area, where the tag is the power-up or chest slot itself, and the
// buy button is found by its own tag within the row. A purchase rebuilds the power-up list, so
// rows and buttons are looked up anew for each press and not kept. Time must be run between two
// purchases of the same item, as the shop ignores an immediate repeat.
class ShopPanel : public ScreensRig
{
protected:
    void SetUp() override
    {
        ScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        data->gameData->setupPowerupInfos();
        const struct
        {
            const char* name;
            int width, height;
        } pictures[] = {
            {"images/Shop_BG_Panel_optimized.jpg", 2400, 1000},
            {"images/Shop_BG_Panel_fade.png", 2400, 1000},
            {"images/Shop_Powerups.png", 300, 150},
            {"images/Shop_Powerups_ON.png", 300, 150},
            {"images/Shop_Chest.png", 300, 150},
            {"images/Shop_Chest_ON.png", 300, 150},
            {"images/Shop_Item_Panel.png", 1080, 185},
            {"images/Shop_Buy_Button.png", 200, 96},
            {"images/Shop_Powerup_icons.png", 1722, 160},
            {"images/cars.png", 1200, 512},
        };
        for (const auto& picture : pictures)
            servePicture(picture.name, picture.width, picture.height, {120, 120, 120, 255}, 3);
        // Its save counter is how a test sees that a purchase was saved.
        config = std::make_unique<Tovk::cConfig>("shop-config.dat", "shop");
    }

    void TearDown() override
    {
        // Widgets go first and the store last, so the shop never outlives the config it saves to.
        ScreensRig::TearDown();
        config.reset();
    }

    // The defaults give the shop with its category buttons, fitted to leave room for the top bar;
    // only the size test asks for anything else.
    cShopWindow* openShop(eShopItemCategory::Enum category, bool categories = true, bool fit = true)
    {
        auto* shop = new cShopWindow(&dock, category, categories, fit);
        run(0.1f);
        return shop;
    }

    static Tovk::cWidget* item(cShopWindow* shop, int index)
    {
        return shop->getScrollArea()->getChildByTag(index);
    }

    // Gives null when there is no row with this index, as in an empty list. Do not hold on to the
    // result across a purchase.
    static cButtonNormal* buyButton(cShopWindow* shop, int index)
    {
        Tovk::cWidget* row = item(shop, index);
        return row ? row->getChildByTag<cButtonNormal>(cShopWindow::kTagBuy) : nullptr;
    }

    // The dialogs hang on the root and not on the shop, so they are counted there.
    int gemsDialogs() const
    {
        int n = 0;
        for (const Tovk::cWidget::sChild& child : root->getChildren())
            n += dynamic_cast<cNotEnoughGemsWindow*>(child.widget.get()) != nullptr;
        return n;
    }

    cApplication application;
    std::unique_ptr<Tovk::cConfig> config;
    SelectingDock dock;
};

TEST_F(ShopPanel, APowerupCostsItsPriceInGemsAndIsSaved)
{
    // Read before buying, so that the checks hold whatever stock the progress starts with.
    const int shields = progress->getPowerupCount(ePowerups::Shield);
    // Exactly the price of the shield and one short of the commando, so one balance serves both
    // the refusal and the purchase.
    progress->setCurrency(eCurrencyType::Gems, 3);
    cShopWindow* shop = openShop(eShopItemCategory::Powerups);
    ASSERT_EQ(shop->getScrollArea()->getChildCount(), 7);
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one piece, \x013 would be a single character.
    EXPECT_EQ(buyButton(shop, ePowerups::Shield)->getLocalizedText(), "\x01"
                                                                      "3");
    EXPECT_EQ(buyButton(shop, ePowerups::Commando)->getLocalizedText(), "\x01"
                                                                        "4");

    // Commando (4) with 3 gems: the dialog, nothing spent or given.
    buyButton(shop, ePowerups::Commando)->raiseOnPressed();
    EXPECT_EQ(gemsDialogs(), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 3);
    EXPECT_EQ(progress->getPowerupCount(ePowerups::Commando), cUserData::kStartPowerups);

    // Taken after the refused purchase, so the growth checked below can come only from the shield.
    const uint32_t saves = config->getSaveCounter();
    const Tovk::sGuiVec2 shownAt = shop->getScrollArea()->getVirtualPosition();
    // No time has run since the refused commando, so a refusal must not hold up buying another
    // item.
    buyButton(shop, ePowerups::Shield)->raiseOnPressed();
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_EQ(progress->getPowerupCount(ePowerups::Shield), shields + 1);
    EXPECT_GT(config->getSaveCounter(), saves);
    // The list is rebuilt in place with the new stock.
    EXPECT_EQ(shop->getScrollArea()->getVirtualPosition().y, shownAt.y);
    // The stock has no tag of its own. It is recognised as the label that is the first child of a
    // sprite in the row; sprites without children, such as plain icons, are passed over.
    Tovk::cLabel* stock = nullptr;
    for (const Tovk::cWidget::sChild& child : item(shop, ePowerups::Shield)->getChildren())
        if (auto* sprite = Tovk::dyn_cast<Tovk::cAnimSprite>(child.widget.get());
            sprite && sprite->getChildCount())
            stock = Tovk::dyn_cast<Tovk::cLabel>(sprite->getChildren()[0].widget.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->getText(), std::to_string(shields + 1));
}

TEST_F(ShopPanel, EachPowerupShowsTheVehiclesThatCarryItGreyWhileLocked)
{
    // The small data: the starter (owned) carries nitro, the racer (locked) the shield, vehicle 12
    // (locked) the repair; nothing carries the commando.
    cShopWindow* shop = openShop(eShopItemCategory::Powerups);
    // Counts of car sprites expected in each row. Commando checks the row without any, where both
    // stay 0.
    const struct
    {
        ePowerups::Enum powerup;
        int coloured, grey;
    } cases[] = {{ePowerups::Commando, 0, 0},
                 {ePowerups::Nitro, 1, 0},
                 {ePowerups::Shield, 0, 1},
                 {ePowerups::Repair, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.powerup);
        int coloured = 0;
        int grey = 0;
        // Cars are told from the row's other sprites by their scale; 0.5 is exact in binary, so
        // comparing with == is sound here. A car with a material set counts as grey: in the
        // shield's row the locked racer gives grey 1 and coloured 0.
        for (const Tovk::cWidget::sChild& child : item(shop, c.powerup)->getChildren())
            if (auto* car = Tovk::dyn_cast<Tovk::cAnimSprite>(child.widget.get());
                car && car->getScale() == 0.5f)
                (car->getMaterial() ? grey : coloured) += 1;
        EXPECT_EQ(coloured, c.coloured);
        EXPECT_EQ(grey, c.grey);
    }
}

TEST_F(ShopPanel, ADoubleTapBuysOnce)
{
    progress->setCurrency(eCurrencyType::Gems, 10);
    cShopWindow* shop = openShop(eShopItemCategory::Powerups);
    // A repair costs 2. The first press takes 10 to 8, the second comes with no time between and
    // is ignored, and after 0.6 seconds a third takes 8 to 6.
    buyButton(shop, ePowerups::Repair)->raiseOnPressed();
    buyButton(shop, ePowerups::Repair)->raiseOnPressed();
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 8);
    run(0.6f);
    buyButton(shop, ePowerups::Repair)->raiseOnPressed();
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 6);
}

TEST_F(ShopPanel, AChestIsPaidAndHandedToTheChestOpeningOnce)
{
    progress->setCurrency(eCurrencyType::Gems, 100);
    cShopWindow* shop = openShop(eShopItemCategory::Chests);
    ASSERT_EQ(shop->getScrollArea()->getChildCount(), 3);
    const int prices[] = {30, 45, 60};
    for (int chest = 0; chest < 3; ++chest)
        EXPECT_EQ(buyButton(shop, chest)->getLocalizedText(), "\x01" + std::to_string(prices[chest]));

    // The rare chest costs 45, leaving 55. That would pay for a second one, so it is the guard
    // against repeats that stops the next press and not the balance.
    buyButton(shop, sChestSlot::Rare)->raiseOnPressed();
    buyButton(shop, sChestSlot::Rare)->raiseOnPressed(); // a double tap
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 55);
    // Reading the claimed chest also clears it, which is what lets the last check of this test see
    // that no epic chest was handed over.
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Rare);

    // Waits out the repeat guard, so that the epic chest at 60 is refused for want of gems, with
    // 55 left, and the dialog appears.
    run(0.6f);
    buyButton(shop, sChestSlot::Epic)->raiseOnPressed();
    EXPECT_EQ(gemsDialogs(), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 55);
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Empty);
}

TEST_F(ShopPanel, TheGemShopOpensOnThePowerups)
{
    auto* shop = dynamic_cast<cShopWindow*>(cShopWindow::makeGemsPanel(dock));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCategory(), eShopItemCategory::Powerups);
    EXPECT_EQ(shop->getScrollArea()->getChildCount(), 7);
    auto* chests = dynamic_cast<cShopWindow*>(cShopWindow::makeChestsPanel(dock));
    EXPECT_EQ(chests->getCategory(), eShopItemCategory::Chests);
    EXPECT_STREQ(shop->getOnBackPanelName(), "mainmenu");
}

TEST_F(ShopPanel, SwitchingCategoryScrollsToTheTop)
{
    cShopWindow* shop = openShop(eShopItemCategory::Powerups);
    Tovk::cScrollArea* area = shop->getScrollArea();
    // The start of the list is the greatest virtual y, and scrolling down lowers it.
    const float top = area->getVirtualPositionMax().y;
    EXPECT_EQ(area->getVirtualPosition().y, top);
    // Moved away from the top first, otherwise the check after the switch would pass without any
    // scrolling.
    area->setVirtualPosition({0.0f, 0.0f});
    shop->getChildByTag<cButtonNormal>(cShopWindow::kTagChestsButton)->raiseOnPressed();
    EXPECT_EQ(shop->getCategory(), eShopItemCategory::Chests);
    EXPECT_EQ(area->getChildCount(), 3);
    // The maximum is asked for again, because three chests need not give the same scroll range as
    // seven power-ups.
    EXPECT_EQ(area->getVirtualPosition().y, area->getVirtualPositionMax().y);
}

TEST_F(ShopPanel, ACategoryOutsideTheTwoShowsAnEmptyList)
{
    // A value that is neither of the two categories must leave the list empty and not fall back to
    // one of them.
    cShopWindow* shop = openShop(eShopItemCategory::Enum(2));
    EXPECT_EQ(shop->getScrollArea()->getChildCount(), 0);
}

TEST_F(ShopPanel, WithoutTheTopBarTheFittedPanelLeavesItsHeightFree)
{
    cShopWindow* fitted = openShop(eShopItemCategory::Powerups, true, true);
    const float safeHeight = fitted->mSafeAreaMax.y - fitted->mSafeAreaMin.y;
    // The panel is 1000 units high before scaling. With a safe height of 822 the fitted one is
    // scaled to (822 - 72) / 1000 = 0.75, and the unfitted one below to 0.822. The 72 units are
    // kept free even though no top bar exists and its reported height is 0.
    EXPECT_FLOAT_EQ(fitted->getScaleY(), (safeHeight - 72.0f) / 1000.0f);
    EXPECT_EQ(fitted->getTopPanelHeight(), 0.0f);
    cShopWindow* whole = openShop(eShopItemCategory::Powerups, false, false);
    EXPECT_FLOAT_EQ(whole->getScaleY(), safeHeight / 1000.0f);
    // Without the category buttons the list reaches down to 4 units above the bottom.
    EXPECT_EQ(whole->getScrollArea()->getPosition().y, 4.0f);
}

} // namespace
