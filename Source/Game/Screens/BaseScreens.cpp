#include "Game/Screens/BaseScreens.h"

#include "Game/Screens/cMainMenuWindow.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/cGSBase.h"

void installBaseScreens()
{
    if (cGSBase::sPanelKind* mainMenu = cGSBase::findPanelKind(cMainMenuWindow::kPanelName))
        mainMenu->make = &cMainMenuWindow::makePanel;
    cGSBase::msScreens.makeTopBar = [](IPanelDock& dock) -> Tovk::cWidget*
    {
        auto* bar = new cTopInfoPanel(&dock, eScreenMode::BaseMenus);
        bar->show();
        return bar;
    };
    cGSBase::msScreens.showTopBarBack = [](Tovk::cWidget* topBar, bool visible)
    {
        if (auto* bar = dynamic_cast<cTopInfoPanel*>(topBar))
            bar->setBackVisible(visible);
    };
}
