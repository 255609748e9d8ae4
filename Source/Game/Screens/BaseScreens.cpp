#include "Game/Screens/BaseScreens.h"

#include "Core/engine/cLogger.h"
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

bool isMissingBaseScreen(IPanelDock* dock, const char* panel)
{
    if (!dynamic_cast<cGSBase*>(dock))
        return false;
    const cGSBase::sPanelKind* kind = cGSBase::findPanelKind(panel);
    if (!kind || kind->make)
        return false;
    // The garage, weapons, shop and settings panels are screens of later work.
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeWarning, "base", "Panel %s has no screen yet", panel);
    return true;
}
