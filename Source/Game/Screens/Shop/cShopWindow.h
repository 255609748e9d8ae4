#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/States/IPanel.h"

namespace Tovk
{
class cButton;
class cScrollArea;
class cWidget;
} // namespace Tovk

class IPanelDock;

/// What the shop lists.
namespace eShopItemCategory
{
enum Enum : int
{
    Powerups = 0,
    Chests = 1,
};
} // namespace eShopItemCategory

/// Gems for a chest bought in the shop, by chest type.
inline constexpr int gChestPrices[] = {30, 45, 60};

/// The shop: a scrolling list of the power-ups or the chests for gems, one category at a time, with
/// the category buttons along the bottom. A power-up goes into the stock at once and is saved; a chest
/// is opened at once in the chest-opening state. Too few gems bring up the not-enough-gems dialog and
/// spend nothing. Lives in the GUI tree.
class cShopWindow : public Tovk::cDockLayout, public IPanel
{
public:
    static constexpr const char* kGemsPanelName = "shop_gems";
    static constexpr const char* kChestsPanelName = "shop_chests";
    static constexpr const char* kBackPanelName = "mainmenu";

    static constexpr long long kTagItemName = 100; ///< In an item.
    static constexpr long long kTagBuy = 115;      ///< In an item.
    static constexpr long long kTagPowerupsButton = 116;
    static constexpr long long kTagChestsButton = 117;
    static constexpr long long kTagScrollIndicator = 119;
    static constexpr long long kTagBackground = 999;

    static constexpr int kPowerupItems = 7;
    static constexpr int kChestItems = 3;
    static constexpr float kItemHeight = 195.0f;
    static constexpr float kTopPanelHeight = 72.0f;
    static constexpr int kCategoriesZ = 10;
    /// Presses of a buy button this soon after a purchase are a double tap, not a second order.
    static constexpr float kPurchaseGuardSeconds = 0.5f;

    cShopWindow(IPanelDock* dock, eShopItemCategory::Enum category, bool showCategories,
                bool fitBelowTopPanel);
    ~cShopWindow() override;

    /// The panel factories of the panel hosts: the power-ups, and the chests.
    static IPanel* makeGemsPanel(IPanelDock& dock);
    static IPanel* makeChestsPanel(IPanelDock& dock);

    const char* getOnBackPanelName() override { return kBackPanelName; }
    void onRemove() override;

    /// Rebuilds the list of the category shown; with `scrollToTop` the view goes to its top.
    void showItems(bool scrollToTop);
    void updateCategoryButtons();
    void onButtonPressed(Tovk::cButton* button);
    void onItemButtonPressed(Tovk::cButton* button);
    /// Scrolls the list so that the item is in view.
    void ensureVisible(int index);
    /// Places the scroll indicator by the scroll fraction.
    void update(float dt);
    /// The controller's back button leaves the panel.
    bool eventHandler(Tovk::cWidget* widget, Tovk::sGuiEvent& event);

    eShopItemCategory::Enum getCategory() const { return mCategory; }
    Tovk::cScrollArea* getScrollArea() const { return mScrollArea; }
    float getTopPanelHeight() const { return mTopPanelHeight; }
    float getScaleY() const { return mScaleY; }

private:
    static int itemCount(eShopItemCategory::Enum category);
    void addPowerupItem(Tovk::cWidget* item, int powerup);
    void addChestItem(Tovk::cWidget* item, int chest);
    void addBuyButton(Tovk::cWidget* item, int price);
    void tickGuard(float dt);

    eShopItemCategory::Enum mCategory = eShopItemCategory::Powerups;
    bool mShowCategories = false;
    bool mFitBelowTopPanel = false;
    Tovk::cScrollArea* mScrollArea = nullptr; ///< A child; null until the first showItems.
    float mScaleY = 1.0f;                     ///< Of the background, from the bottom to the panel's top.
    float mTopPanelHeight = 0.0f;             ///< Design units; 0 when not fitted below the top panel.
    IPanelDock* mDock = nullptr;
    float mPurchaseGuard = 0.0f; ///< Seconds left in which the buy buttons are not taken.
};
