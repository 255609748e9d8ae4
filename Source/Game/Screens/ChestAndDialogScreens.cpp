/*
 * Registers how the chest, consent, rate and video reward windows open, as callbacks that create a
 * window and show it, plus the factory of the controls panel. The first entries go into cGSBase's
 * static tables, the last two into the application object.
 */
#include "Game/Screens/ChestAndDialogScreens.h"

#include "Game/App/cApplication.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include "Game/Screens/Controls/cCustomizeControlsWindow.h"
#include "Game/Screens/Dialogs/cClaimVideoRewardDialog.h"
#include "Game/Screens/Dialogs/cConsentWindow.h"
#include "Game/Screens/Dialogs/cRateWindow.h"
#include "Game/States/cGSBase.h"

void installChestAndDialogScreens()
{
    if (cGSBase::sPanelKind* controls = cGSBase::findPanelKind(cCustomizeControlsWindow::kPanelName))
        controls->make = &cCustomizeControlsWindow::makePanel;
    cGSBase::msScreens.openChestDialog = [](IPanelDock& dock)
    {
        // True lets the dialog close itself when the player leaves the gems warning for the shop.
        auto* window = new cChestSlotWindow(&dock, true);
        window->show();
    };
    cGSBase::msScreens.openConsentWindow = []
    {
        auto* window = new cConsentWindow();
        window->show();
    };
    // Without an application the entries above are still set, but the last two callbacks are not.
    cApplication* app = cApplication::mSingleton;
    if (!app)
        return;
    app->getScreens().openRateWindow = []
    {
        auto* window = new cRateWindow();
        window->show();
    };
    app->getScreens().openClaimDialog = [](int reward, int item, int amount)
    {
        auto* dialog = new cClaimVideoRewardDialog(eVideoAdReward::Enum(reward), item, amount);
        // Looked up when the dialog opens, not captured at installation; without an application
        // the dialog shows with no handler added here.
        if (cApplication* application = cApplication::mSingleton)
            dialog->mOnFinished.addHandler(
                fastdelegate::MakeDelegate(application, &cApplication::onClaimVideoRewardDialogFinished),
                application);
        dialog->show();
    };
}
