#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

#include <cstdint>

namespace Tovk
{
class cButton;
} // namespace Tovk

class IPanelDock;

/// "NOT ENOUGH GEMS": told when a gem price cannot be paid. With a panel host its button leads to the
/// gem shop ("BUY"); without one it only closes ("OK"). Modal; removes itself after one press.
class cNotEnoughGemsWindow : public Tovk::cDockLayout
{
public:
    static constexpr long long kTagMessage = 1;
    static constexpr long long kTagClose = 0; ///< On the frame.
    static constexpr long long kTagButton = 3;
    static constexpr int kControllerBack = 2;
    static constexpr int kClosed = 0;
    static constexpr int kGoToShop = 1;
    static constexpr const char* kShopPanel = "shop_gems";

    explicit cNotEnoughGemsWindow(IPanelDock* dock);
    ~cNotEnoughGemsWindow() override;

    void show();
    void onButtonPressed(Tovk::cButton* button);

    Tovk::cEvent<cNotEnoughGemsWindow*> mOnFinished;
    int32_t mResult = kClosed;
    IPanelDock* mDock = nullptr; ///< May be null; outlives the dialog.
};
