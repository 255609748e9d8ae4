/*
 * Connects the base scene to its screens through static tables of cGSBase. installBaseScreens
 * writes the panel factories and the two top bar callbacks, and isMissingBaseScreen reads the same
 * panel rows to tell whether a panel can be built. Installing has to come first, since a row
 * without a factory is reported as missing.
 */
#include "Game/Screens/BaseScreens.h"

#include "Core/engine/cLogger.h"
#include "Game/Screens/Garage/cGarageWindow.h"
#include "Game/Screens/Garage/cWeaponWindow.h"
#include "Game/Screens/Settings/cCreditsWindow.h"
#include "Game/Screens/Settings/cSettingsWindow.h"
#include "Game/Screens/Shop/cShopWindow.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/cGSBase.h"

void installBaseScreens()
{
    const struct
    {
        const char* name;
        cGSBase::tPanelFactory make;
    } panels[] = {
        {cMainMenuWindow::kPanelName, &cMainMenuWindow::makePanel},
        {cGarageWindow::kPanelName, &cGarageWindow::makePanel},
        {cWeaponWindow::kPanelName, &cWeaponWindow::makePanel},
        {cSettingsWindow::kPanelName, &cSettingsWindow::makePanel},
        {cCreditsWindow::kPanelName, &cCreditsWindow::makePanel},
        {cShopWindow::kGemsPanelName, &cShopWindow::makeGemsPanel},
        {cShopWindow::kChestsPanelName, &cShopWindow::makeChestsPanel},
    };
    // Fills rows that the scene already has. A name without a row is skipped silently, so a panel
    // name must match its row.
    for (const auto& panel : panels)
        if (cGSBase::sPanelKind* kind = cGSBase::findPanelKind(panel.name))
            kind->make = panel.make;
    cGSBase::msScreens.makeTopBar = [](IPanelDock& dock) -> Tovk::cWidget*
    {
        auto* bar = new cTopInfoPanel(&dock, eScreenMode::BaseMenus);
        bar->show();
        return bar;
    };
    // The bar arrives as a plain widget, so the cast checks its type; null or another kind of
    // widget is ignored.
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
    // An unknown name gives false as well: a row must exist and lack its factory to count as
    // missing.
    if (!kind || kind->make)
        return false;
    // A panel row whose screen was not installed.
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeWarning, "base", "Panel %s has no screen yet", panel);
    return true;
}
