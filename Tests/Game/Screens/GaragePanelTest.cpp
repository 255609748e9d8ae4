// The garage and weapons panels on the real GUI manager with a small game data: the arrows and their
// badges, unlocking and upgrading with held parts or with gems, the not-enough-gems dialog, a double
// tap that buys once, what is saved, and the way out.

#include "PanelDockFixture.h"
#include "ScreensRig.h"

#include "Core/files/cConfig.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Game/App/cApplication.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cSliderUpgrade.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/Garage/GaragePanelParts.h"
#include "Game/Screens/Garage/cGarageWindow.h"
#include "Game/Screens/Garage/cWeaponWindow.h"

namespace
{

using screenstest::ScreensRig;
using screenstest::SelectingDock;

// Vehicle "starter" (id 0) of the small data: 10 parts unlock it, tier 0 multiplies by 1.6 per level
// (10, 16, 25, 40, 64, 102, 163) and a part costs 3 gems. "racer" (id 3): 20 parts, then 30, 45, ...
constexpr int kStarter = 0;
constexpr int kRacer = 3;
// The vehicle whose panel has a description where others show a level, and a plain picture in
// place of the hit point slider. The test that uses it unlocks it directly.
constexpr int kComplete = 12;

// Each test first puts parts and gems into the progress, then opens the panel, acts by taps or
// events and compares the progress, the dock's record and the config's save counter.
class GaragePanel : public ScreensRig
{
protected:
    // The base runs first, because the pictures are served through what it sets up. A fatal
    // failure inside the base's SetUp only returns from that function, so it is checked here
    // before going on.
    void SetUp() override
    {
        ScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const struct
        {
            const char* name;
            int width, height;
        } pictures[] = {
            {"images/garage/arrow.png", 112, 140},        {"images/garage/locked.png", 200, 240},
            {"images/garage/locked_small.png", 48, 58},   {"images/garage/upgrade_arrow.png", 48, 56},
            {"images/garage/unlock_bar.png", 340, 96},    {"images/garage/upgrade_bar.png", 340, 147},
            {"images/garage/infinite_bar.png", 340, 49},  {"images/infinite_sign.png", 72, 40},
            {"images/Button_238_tall.png", 238, 100},     {"images/leveluparrow.png", 64, 80},
            {"images/Shop_Powerup_icons.png", 1722, 160},
        };
        // The same flat grey serves for each picture: these tests read widgets, labels and file
        // names, not pixels, so only name and size matter.
        for (const auto& picture : pictures)
            servePicture(picture.name, picture.width, picture.height, {120, 120, 120, 255}, 3);
        // Made before a panel opens, so that purchases have a store to write to and a save counter
        // to compare.
        config = std::make_unique<Tovk::cConfig>("garage-config.dat", "garage");
    }

    // The config goes after the base has torn down its part, so it is still there for the whole of
    // that teardown.
    void TearDown() override
    {
        ScreensRig::TearDown();
        config.reset();
    }

    // The window is given the dock and no vehicle id, so the selection has to be set before the
    // constructor runs. The 0.4 s let the opened panel settle before a test reads or taps it.
    cGarageWindow* openGarage(int vehicle)
    {
        dock.selected = vehicle;
        auto* garage = new cGarageWindow(&dock, false);
        run(0.4f);
        return garage;
    }

    // Finds the button through the info box by tag. Null means that there is no box or no button
    // in it, and the tests for the last level and for vehicle 12 count on that. Look it up again
    // after a purchase instead of keeping the pointer, so that a test does not depend on the same
    // button surviving.
    static cButtonNormal* upgradeButton(cGarageWindow* garage)
    {
        Tovk::cWidget* box = garage->getChildByTag(cGarageWindow::kTagInfoBox);
        return box ? box->getChildByTag<cButtonNormal>(cGarageWindow::kTagUpgrade) : nullptr;
    }

    // A button without a price label gives "", which fails a comparison instead of dereferencing
    // null. The button itself must not be null.
    static std::string priceOf(cButtonNormal* button)
    {
        auto* price = button->getChildByTag<Tovk::cLabel>(garagepanel::kTagPrice);
        return price ? price->getText() : "";
    }

    // Taps the middle of the widget in its own coordinates, converted to window coordinates: a
    // widget of 238 by 100 is hit at its (119, 50). The widget must not be null.
    void tapCentre(Tovk::cWidget* widget)
    {
        const Tovk::sGuiVec2 size = widget->getContentSize();
        const Tovk::sGuiVec2 p = windowPoint(widget, {size.x / 2.0f, size.y / 2.0f});
        tap(p.x, p.y);
    }

    // Counts direct children of the root, so a dialog nested deeper would be missed. Each
    // comparison with nullptr adds 0 or 1.
    int gemsDialogs() const
    {
        int n = 0;
        for (const Tovk::cWidget::sChild& child : root->getChildren())
            n += dynamic_cast<cNotEnoughGemsWindow*>(child.widget.get()) != nullptr;
        return n;
    }

    /// The progress as the save holds it: the live one is spoiled, then read back from the store.
    void reloadFromSave()
    {
        // A balance of -1 and a locked starter match none of the expected results, so a load that
        // brought nothing back could not pass for a good one.
        progress->setCurrency(eCurrencyType::Gems, -1);
        progress->lockVehicle(kStarter);
        progress->loadFromConfig();
    }

    cApplication application;
    std::unique_ptr<Tovk::cConfig> config;
    // Holds the selected vehicle and records the panel's calls as text, which count() and calls
    // let a test check. As a member it lives until after TearDown has run.
    SelectingDock dock;
};

// Opens the panel at the first, middle and last position of the list, with one vehicle ready to be
// unlocked.
TEST_F(GaragePanel, ArrowsShowOnlyWhereThereIsAVehicleAndBadgesCountUpgradableOnes)
{
    const cGameData& game = *data->gameData;
    // The three lookups by index below need exactly this many vehicles to be first, middle and
    // last.
    ASSERT_EQ(game.getNumPlayerVehicles(), 3);
    const int first = game.getVehicleByIndex(0)->mId;
    const int middle = game.getVehicleByIndex(1)->mId;
    const int last = game.getVehicleByIndex(2)->mId;
    // The racer can be unlocked with its held parts, the others cannot level up.
    progress->addVehiclePart(kRacer, 20);

    const struct
    {
        int vehicle;
        bool previous, next;
    } cases[] = {{first, false, true}, {middle, true, true}, {last, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.vehicle);
        cGarageWindow* garage = openGarage(c.vehicle);
        Tovk::cWidget* previous = garage->getChildByTag(cGarageWindow::kTagPrevious);
        Tovk::cWidget* next = garage->getChildByTag(cGarageWindow::kTagNext);
        EXPECT_EQ(previous->getVisible(), c.previous);
        EXPECT_EQ(next->getVisible(), c.next);
        // Ids are not positions, so both are turned into indices before they are compared. If the
        // racer stands at index 1, the first vehicle has its badge on the next arrow, the last on
        // the previous one, and the racer itself has none.
        const int index = cGarageWindow::getVehicleIndex(c.vehicle);
        const int racer = cGarageWindow::getVehicleIndex(kRacer);
        // A badge on the side where the unlockable racer lies, none on the other.
        EXPECT_EQ(previous->getChildCount(), racer < index ? 1 : 0);
        EXPECT_EQ(next->getChildCount(), racer > index ? 1 : 0);
        // Takes the panel out of the tree, so that the next round does not open over it.
        garage->removeFromParent();
    }
}

// The price covers the whole step between two levels, not just the parts still missing. With 12
// held, 4 are missing from 16, yet 6 are bought for 18 gems. The 2 extra parts are kept: 12 + 6 =
// 18 held, and 100 - 18 = 82 gems remain.
TEST_F(GaragePanel, BuyingMissingPartsChargesTheWholeLevelStepAndSaves)
{
    progress->addVehiclePart(kStarter, 2); // 12 held: level 0 needs 10, level 1 needs 16
    progress->setCurrency(eCurrencyType::Gems, 100);
    cGarageWindow* garage = openGarage(kStarter);
    cButtonNormal* button = upgradeButton(garage);
    ASSERT_NE(button, nullptr);
    // The literal is in two pieces because a hex escape takes in every hex digit that follows:
    // written as one, the 1 and the 8 would become part of the escape.
    EXPECT_EQ(priceOf(button), "\x01"
                               "18"); // (16 - 10) parts x 3 gems

    // Compared with "greater than" afterwards, so a purchase may save more than once.
    const uint32_t saves = config->getSaveCounter();
    tapCentre(button);
    run(0.1f);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 82);
    EXPECT_EQ(progress->getVehiclePartCount(kStarter), 18);
    EXPECT_EQ(progress->getVehicleLevel(kStarter), 1);
    EXPECT_GT(config->getSaveCounter(), saves);
    EXPECT_EQ(dock.count("tuning"), 1);

    // The checks above read the live progress; these show that the same values reached the store.
    reloadFromSave();
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 82);
    EXPECT_EQ(progress->getVehicleLevel(kStarter), 1);
}

// The second tap comes 0.1 s after the first and must be ignored, while the third, about 0.7 s
// after the first, must count. The guard therefore has to run out between those two times.
TEST_F(GaragePanel, ADoubleTapBuysOnce)
{
    progress->setCurrency(eCurrencyType::Gems, 1000);
    cGarageWindow* garage = openGarage(kStarter);
    // The point is worked out once, before anything is bought, so all three taps land on the same
    // spot whatever happens to the button in between.
    const Tovk::sGuiVec2 size = upgradeButton(garage)->getContentSize();
    const Tovk::sGuiVec2 p = windowPoint(upgradeButton(garage), {size.x / 2.0f, size.y / 2.0f});
    tap(p.x, p.y);
    run(0.1f);
    tap(p.x, p.y);
    run(0.1f);
    EXPECT_EQ(progress->getVehicleLevel(kStarter), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 1000 - 18);

    // Once the level-up has had its moment, a tap is a new order: 25 - 16 parts at 3 gems.
    run(0.5f);
    tap(p.x, p.y);
    run(0.1f);
    EXPECT_EQ(progress->getVehicleLevel(kStarter), 2);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 1000 - 18 - 27);
}

// The step from 10 to 16 parts costs 18 gems, so 17 is the largest balance that must be refused.
// Parts and level are checked as well as gems, so that a half-done purchase would show.
TEST_F(GaragePanel, TooFewGemsOpenTheDialogAndSpendNothing)
{
    progress->setCurrency(eCurrencyType::Gems, 17);
    cGarageWindow* garage = openGarage(kStarter);
    tapCentre(upgradeButton(garage));
    run(0.1f);
    EXPECT_EQ(gemsDialogs(), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 17);
    EXPECT_EQ(progress->getVehiclePartCount(kStarter), 10);
    EXPECT_EQ(progress->getVehicleLevel(kStarter), 0);
}

// Takes the racer through both free steps: unlocking at 20 parts, then level 1 at 30. Unlocking
// leaves it at level 0 and also makes it the player's current vehicle.
TEST_F(GaragePanel, HeldPartsUnlockAndUpgradeForFreeAndAreSaved)
{
    progress->addVehiclePart(kRacer, 20);
    cGarageWindow* garage = openGarage(kRacer);
    ASSERT_NE(garage->getChildByTag(cGarageWindow::kTagLock), nullptr);
    EXPECT_EQ(upgradeButton(garage)->getLocalizedText(), "UNLOCK");
    EXPECT_EQ(priceOf(upgradeButton(garage)), "FREE");

    const uint32_t saves = config->getSaveCounter();
    tapCentre(upgradeButton(garage));
    run(0.1f);
    EXPECT_TRUE(progress->isVehicleUnlocked(kRacer));
    EXPECT_EQ(progress->getVehicleLevel(kRacer), 0);
    EXPECT_EQ(progress->getVehicle(), kRacer);
    EXPECT_GT(config->getSaveCounter(), saves);
    EXPECT_EQ(garage->getChildByTag(cGarageWindow::kTagLock), nullptr); // the old lock bursts untagged

    // Ten more parts reach level 1 (30): the button reads FREE and costs nothing.
    progress->addVehiclePart(kRacer, 10);
    run(0.6f); // the panel notices the new parts and the guard runs out
    EXPECT_EQ(priceOf(upgradeButton(garage)), "FREE");
    // A small known balance that must come through the tap unchanged.
    progress->setCurrency(eCurrencyType::Gems, 5);
    // Read anew, so that the save made by the unlocking cannot satisfy the check after the
    // upgrade.
    const uint32_t before = config->getSaveCounter();
    tapCentre(upgradeButton(garage));
    run(0.1f);
    EXPECT_EQ(progress->getVehicleLevel(kRacer), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 5);
    EXPECT_GT(config->getSaveCounter(), before);
}

TEST_F(GaragePanel, TheLastLevelShowsAFullBarAndNoButton)
{
    // The starter begins with 10 parts, so this makes 163. The thresholds are totals and upgrading
    // does not use parts up, so 163 are enough for all six upgrades.
    progress->addVehiclePart(kStarter, 163 - 10);
    for (int level = 1; level <= 6; ++level)
        ASSERT_TRUE(progress->upgradeVehicle(kStarter));
    cGarageWindow* garage = openGarage(kStarter);
    EXPECT_EQ(upgradeButton(garage), nullptr);
    Tovk::cWidget* box = garage->getChildByTag(cGarageWindow::kTagInfoBox);
    // The label sits two levels below the box, inside one of its children, and is found by its
    // text. Widgets that are not labels make the cast null and are passed over.
    bool maxLevel = false;
    for (const Tovk::cWidget::sChild& child : box->getChildren())
        for (const Tovk::cWidget::sChild& inner : child.widget->getChildren())
            if (auto* label = Tovk::dyn_cast<Tovk::cLabel>(inner.widget.get()))
                maxLevel = maxLevel || label->getText() == "MAX LEVEL";
    EXPECT_TRUE(maxLevel);
}

TEST_F(GaragePanel, VehicleTwelveShowsItsDescriptionAndAnEndlessHpBar)
{
    progress->unlockVehicle(kComplete);
    cGarageWindow* garage = openGarage(kComplete);
    Tovk::cWidget* box = garage->getChildByTag(cGarageWindow::kTagInfoBox);
    int bars = 0;
    int endless = 0;
    for (const Tovk::cWidget::sChild& child : box->getChildren())
    {
        // Either cast is enough, and the "or" makes a slider found by both count once.
        bars += Tovk::dyn_cast<cSliderUpgrade>(child.widget.get()) != nullptr ||
                dynamic_cast<cSliderUpgrade*>(child.widget.get()) != nullptr;
        // The endless bar is a plain sprite and not a slider, so it is recognised by its picture's
        // file name.
        if (auto* sprite = Tovk::dyn_cast<Tovk::cSprite>(child.widget.get()))
            endless += sprite->getImageFilename() == garagepanel::kInfiniteBarImage;
    }
    EXPECT_EQ(bars, 2);                        // speed and grip
    EXPECT_EQ(endless, 1);                     // hit points
    EXPECT_EQ(upgradeButton(garage), nullptr); // owned: the description stands where the level was
}

// Browsing changes the dock's selection but not the player's own vehicle, and leaving has to bring
// the two together again.
TEST_F(GaragePanel, LeavingOnAVehicleNotOwnedShowsTheOwnOneAgain)
{
    cGarageWindow* garage = openGarage(kStarter);
    tapCentre(garage->getChildByTag(cGarageWindow::kTagNext));
    run(0.1f);
    const int shown = dock.selected;
    // Without these two conditions the final checks would hold even if leaving did nothing.
    ASSERT_NE(shown, kStarter);
    ASSERT_FALSE(progress->isVehicleUnlocked(shown));
    garage->onRemove();
    EXPECT_EQ(dock.selected, kStarter);
    EXPECT_EQ(progress->getVehicle(), kStarter);
}

// The press is pushed as a GUI event and not called on the window, so the panel has to pick it up
// itself and tell the dock "back" exactly once.
TEST_F(GaragePanel, TheControllersBackButtonLeaves)
{
    openGarage(kStarter);
    Tovk::sGuiEvent event;
    event.type = Tovk::eGuiEventType::ControllerButtonDown;
    event.setInt(0, 0);
    event.setInt(1, 2);
    push(event);
    run(0.05f);
    EXPECT_EQ(dock.count("back"), 1);
}

// Reuses the garage fixture's pictures, config, dock and tap helpers for the weapons window.
class WeaponPanel : public GaragePanel
{
protected:
    cWeaponWindow* openWeapons(int weaponId)
    {
        auto* weapons = new cWeaponWindow(&dock, weaponId, false);
        run(0.4f);
        return weapons;
    }

    // This name hides the base's upgradeButton for garage windows: in tests of this fixture an
    // unqualified call finds this one alone. Null has the same meaning as there.
    static cButtonNormal* upgradeButton(cWeaponWindow* weapons)
    {
        Tovk::cWidget* box = weapons->getChildByTag(cWeaponWindow::kTagInfoBox);
        return box ? box->getChildByTag<cButtonNormal>(cWeaponWindow::kTagUpgrade) : nullptr;
    }

    // The rising arrow is a direct child of the window and is told from other sprites by its file
    // name.
    int levelupArrows(cWeaponWindow* weapons) const
    {
        int n = 0;
        for (const Tovk::cWidget::sChild& child : weapons->getChildren())
            if (auto* sprite = Tovk::dyn_cast<Tovk::cSprite>(child.widget.get()))
                n += sprite->getImageFilename() == garagepanel::kLevelupArrowImage;
        return n;
    }
};

// The last weapon is real but not on offer, so asking for it ends at index 0 just like the ids -1
// and 77. With two weapons in the data, that leaves a single one to show.
TEST_F(WeaponPanel, AnUnknownOrLastWeaponOpensOnTheFirst)
{
    const cGameData& game = *data->gameData;
    ASSERT_EQ(game.getNumWeapons(), 2);
    const int last = game.getWeaponByIndex(1)->mId;
    for (int id : {-1, 77, last})
    {
        SCOPED_TRACE(id);
        cWeaponWindow* weapons = openWeapons(id);
        EXPECT_EQ(weapons->getWeaponIndex(), 0);
        // One weapon on offer: neither arrow.
        EXPECT_FALSE(weapons->getChildByTag(cWeaponWindow::kTagPrevious)->getVisible());
        EXPECT_FALSE(weapons->getChildByTag(cWeaponWindow::kTagNext)->getVisible());
        // Only the latest call is compared: the camera goes to the stand on opening and back to
        // the vehicle on removal.
        EXPECT_EQ(dock.calls.back(), "camera stand");
        weapons->onRemove();
        EXPECT_EQ(dock.calls.back(), "camera vehicle");
    }
}

// Follows one balance through three orders: 400 - 250 for unlocking leaves 150, the first upgrade
// at 100 leaves 50, and the next level at 200 is refused.
TEST_F(WeaponPanel, UnlockingThenUpgradingChargesEachPriceAndSaves)
{
    const cWeaponData& gun = *data->gameData->getWeaponByIndex(0);
    // The prices below belong to this weapon, and it has to start locked for the first tap to be
    // an unlocking.
    ASSERT_EQ(gun.mName, "Gun");
    ASSERT_FALSE(progress->isWeaponUnlocked(gun.mId));
    progress->setCurrency(eCurrencyType::Gems, 400);
    cWeaponWindow* weapons = openWeapons(gun.mId);
    EXPECT_EQ(upgradeButton(weapons)->getLocalizedText(), "UNLOCK");

    const uint32_t saves = config->getSaveCounter();
    tapCentre(upgradeButton(weapons));
    run(0.1f);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 400 - 250);
    EXPECT_EQ(progress->getWeaponLevel(gun.mId), 0);
    // Unlocking ends at level 0, which is not a level gained, so no arrow rises.
    EXPECT_EQ(levelupArrows(weapons), 0);
    EXPECT_GT(config->getSaveCounter(), saves);
    EXPECT_EQ(dock.count("weapon upgraded"), 1);

    // Level 0 to 1 costs the first upgrade price, 100, and the arrow rises.
    run(0.5f);
    EXPECT_EQ(upgradeButton(weapons)->getLocalizedText(), "UPGRADE");
    // There is no run() between the two taps, so the first one must itself set the guard. The
    // button is looked up for each tap and has to exist both times.
    tapCentre(upgradeButton(weapons));
    tapCentre(upgradeButton(weapons)); // the second tap of a double tap
    run(0.1f);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 400 - 250 - 100);
    EXPECT_EQ(progress->getWeaponLevel(gun.mId), 1);
    EXPECT_EQ(levelupArrows(weapons), 1);

    // 50 gems are too few for the next level (100 + 200 x 1/2): the dialog, nothing spent.
    run(1.5f);
    tapCentre(upgradeButton(weapons));
    run(0.1f);
    EXPECT_EQ(gemsDialogs(), 1);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 50);
    EXPECT_EQ(progress->getWeaponLevel(gun.mId), 1);
}

TEST_F(WeaponPanel, TheLastLevelHasNoButton)
{
    const cWeaponData& gun = *data->gameData->getWeaponByIndex(0);
    // The first purchase unlocks the weapon at level 0 and each later one adds a level, so as many
    // purchases as there are levels end at the last: with 5 levels, five purchases reach level 4.
    for (int level = 0; level < gun.getLevelCount(); ++level)
        progress->purchaseNextWeaponLevel(gun.mId);
    ASSERT_EQ(progress->getWeaponLevel(gun.mId), gun.getLevelCount() - 1);
    cWeaponWindow* weapons = openWeapons(gun.mId);
    EXPECT_EQ(upgradeButton(weapons), nullptr);
}

} // namespace
