#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

namespace Tovk
{
class cButton;
} // namespace Tovk

/// Asks the player to rate the game in the store. RATE opens the store page and records the running
/// version, so that the prompt stays away for that version; LATER (also the back key and controller
/// button 2) only closes. Modal; removes itself after one press.
class cRateWindow : public Tovk::cDockLayout
{
public:
    static constexpr long long kTagLater = 0;
    static constexpr long long kTagRate = 1;
    static constexpr int kControllerBack = 2;

    cRateWindow();
    ~cRateWindow() override;

    void show();
    void onButtonPressed(Tovk::cButton* button);

    Tovk::cEvent<cRateWindow*> mOnFinished;
};
