#pragma once

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cEvent.h"

namespace Tovk
{
class cButton;
class cSprite;
} // namespace Tovk

/// The advertising-consent popup. The only way out is to tick the box and press OK, which records the
/// consent in the player's progress and saves; the link under the text opens the privacy policy. It
/// stays above the loading window and above screens added after it.
class cConsentWindow : public Tovk::cDockLayout
{
public:
    static constexpr long long kTagTick = -98;
    static constexpr long long kTagOk = -97;
    static constexpr long long kTagPolicy = -99;
    static constexpr int kZOrder = 100002; ///< Above the loading window's 100001.
    static constexpr const char* kPolicyPage = "/privacy.html";

    cConsentWindow();
    ~cConsentWindow() override;

    void show();
    void onButtonPressed(Tovk::cButton* button);

    Tovk::cEvent<cConsentWindow*> mOnFinished;
    bool mAccepted = false;          ///< The tick box.
    Tovk::cSprite* mPopup = nullptr; ///< A child of the window.

private:
    void toggleTick();
    void accept();
};
