/*
 * Holds the kill-combo reward tables and one delay value, and gives link-time definitions to the
 * menu, tutorial, top-panel, minimap and HUD component classes. The tables and the delay are
 * ordinary initialised data, while the written method bodies hand their name to pendingBody and
 * stop. The five defaulted destructors are the exception and do their normal member clean-up.
 */
#include "Game/Gui/cCarHpComponent.h"
#include "Game/Gui/cFuelAmmoComponent.h"
#include "Game/Gui/cKillCombo.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Pending/PendingBody.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/Screens/cTutorialLayer.h"

using namespace Tovk;

// Ascending counts that share an index with gComboRewardNames: index 0 pairs 5 with GOOD, index 3
// pairs 50 with SUPERB and index 9 pairs 100000 with CHEAT?. Keep the ten entries in step with the
// other array and with kComboRewardTiers; a larger bound would fill the rest with zeros, a smaller
// one would not compile.
const int gComboRewardCounters[kComboRewardTiers] = {5, 10, 20, 50, 100, 200, 300, 400, 500, 100000};
// MASTER stands at both index 4 and index 6, so a name doesn't identify a tier; the index does. A
// bound above ten would leave null pointers at the end.
const char* const gComboRewardNames[kComboRewardTiers] = {
    "GOOD", "AWESOME", "AMAZING", "SUPERB", "MASTER", "EPIC", "MASTER", "GODLIKE", "MONSTROUS!", "CHEAT?"};
// Not const like the tables, so it can change while the program runs; it starts at zero, and a
// value written to it stays until the next write.
float chestAnimDelay = 0.0f;

cMainMenuWindow::cMainMenuWindow(IPanelDock*)
{
    pendingBody("cMainMenuWindow::cMainMenuWindow");
}
// Generated in this file, so the types of the members it destroys must be complete here;
// defaulting it in the header would push that need onto the files that include it.
cMainMenuWindow::~cMainMenuWindow() = default;
IPanel* cMainMenuWindow::makePanel(IPanelDock&)
{
    pendingBody("cMainMenuWindow::makePanel");
}
void cMainMenuWindow::onRemove()
{
    pendingBody("cMainMenuWindow::onRemove");
}
void cMainMenuWindow::onButtonPressed(cButton*)
{
    pendingBody("cMainMenuWindow::onButtonPressed");
}
void cMainMenuWindow::update(float)
{
    pendingBody("cMainMenuWindow::update");
}
// eventGpHandler below has the same parameters and return type, so the compiler can't notice if
// one is used in place of the other.
bool cMainMenuWindow::eventHandler(cWidget*, sGuiEvent&)
{
    pendingBody("cMainMenuWindow::eventHandler");
}
void cMainMenuWindow::onExitDialogFinished(cMessageBox*)
{
    pendingBody("cMainMenuWindow::onExitDialogFinished");
}
bool cMainMenuWindow::eventGpHandler(cWidget*, sGuiEvent&)
{
    pendingBody("cMainMenuWindow::eventGpHandler");
}
void cMainMenuWindow::closeGPSettings()
{
    pendingBody("cMainMenuWindow::closeGPSettings");
}

cTutorialLayer::cTutorialLayer()
{
    pendingBody("cTutorialLayer::cTutorialLayer");
}
// Logs the same text as the constructor without parameters, so the message alone doesn't tell
// which of the two was called.
cTutorialLayer::cTutorialLayer(eDockLayout::Enum, const sGuiVec2&)
{
    pendingBody("cTutorialLayer::cTutorialLayer");
}
void cTutorialLayer::show()
{
    pendingBody("cTutorialLayer::show");
}
void cTutorialLayer::addFakeChild(cWidget*, bool)
{
    pendingBody("cTutorialLayer::addFakeChild");
}
void cTutorialLayer::removeAllFakeChildren()
{
    pendingBody("cTutorialLayer::removeAllFakeChildren");
}
void cTutorialLayer::draw(cGuiRenderer*)
{
    pendingBody("cTutorialLayer::draw");
}
bool cTutorialLayer::handleEvent(sGuiEvent&)
{
    pendingBody("cTutorialLayer::handleEvent");
}

cTopInfoPanel::cTopInfoPanel(IPanelDock*, eScreenMode::Enum)
{
    pendingBody("cTopInfoPanel::cTopInfoPanel");
}
cTopInfoPanel::~cTopInfoPanel() = default;
void cTopInfoPanel::show()
{
    pendingBody("cTopInfoPanel::show");
}
void cTopInfoPanel::hide()
{
    pendingBody("cTopInfoPanel::hide");
}
void cTopInfoPanel::setBackVisible(bool)
{
    pendingBody("cTopInfoPanel::setBackVisible");
}
void cTopInfoPanel::setSettingsVisible(bool)
{
    pendingBody("cTopInfoPanel::setSettingsVisible");
}
sGuiVec2 cTopInfoPanel::getXpSliderProgressPos()
{
    pendingBody("cTopInfoPanel::getXpSliderProgressPos");
}
void cTopInfoPanel::update(float)
{
    pendingBody("cTopInfoPanel::update");
}
void cTopInfoPanel::updateProgressBar()
{
    pendingBody("cTopInfoPanel::updateProgressBar");
}
void cTopInfoPanel::updateNextLevelupReward()
{
    pendingBody("cTopInfoPanel::updateNextLevelupReward");
}
void cTopInfoPanel::startLevelUpAnim(float, int)
{
    pendingBody("cTopInfoPanel::startLevelUpAnim");
}
void cTopInfoPanel::stopLevelUpAnim()
{
    pendingBody("cTopInfoPanel::stopLevelUpAnim");
}
void cTopInfoPanel::onButtonPressed(cButton*)
{
    pendingBody("cTopInfoPanel::onButtonPressed");
}
int cTopInfoPanel::levelUpChestType(int)
{
    pendingBody("cTopInfoPanel::levelUpChestType");
}
int cTopInfoPanel::nextXpThreshold(int)
{
    pendingBody("cTopInfoPanel::nextXpThreshold");
}

cMiniMapWindow::cMiniMapWindow()
{
    pendingBody("cMiniMapWindow::cMiniMapWindow");
}
cMiniMapWindow::cMiniMapWindow(int, cLevel*)
{
    pendingBody("cMiniMapWindow::cMiniMapWindow");
}
cMiniMapWindow::~cMiniMapWindow() = default;
void cMiniMapWindow::registerClass()
{
    pendingBody("cMiniMapWindow::registerClass");
}
void cMiniMapWindow::refresh()
{
    pendingBody("cMiniMapWindow::refresh");
}
void cMiniMapWindow::setMapOpacity(float)
{
    pendingBody("cMiniMapWindow::setMapOpacity");
}
void cMiniMapWindow::setMapColor(const sGuiColor3f&)
{
    pendingBody("cMiniMapWindow::setMapColor");
}
void cMiniMapWindow::setIconScale(float)
{
    pendingBody("cMiniMapWindow::setIconScale");
}
void cMiniMapWindow::setShowFinishedTasks(bool)
{
    pendingBody("cMiniMapWindow::setShowFinishedTasks");
}
// Four floats in a row, so the compiler can't catch arguments given in the wrong order; setVehicle
// has the same trait with three.
void cMiniMapWindow::setPlayer(float, float, float, float)
{
    pendingBody("cMiniMapWindow::setPlayer");
}
void cMiniMapWindow::setVehicleVisible(bool)
{
    pendingBody("cMiniMapWindow::setVehicleVisible");
}
void cMiniMapWindow::setVehicle(float, float, float)
{
    pendingBody("cMiniMapWindow::setVehicle");
}
void cMiniMapWindow::draw(cGuiRenderer*)
{
    pendingBody("cMiniMapWindow::draw");
}
sGuiVec2 cMiniMapWindow::mapPosition(float, float) const
{
    pendingBody("cMiniMapWindow::mapPosition");
}

// The three strings have the same type, so getting their order right rests with the caller.
cFuelAmmoComponent::cFuelAmmoComponent(const char*, const char*, const char*, bool)
{
    pendingBody("cFuelAmmoComponent::cFuelAmmoComponent");
}
cFuelAmmoComponent::~cFuelAmmoComponent() = default;
void cFuelAmmoComponent::setFuelValue(float)
{
    pendingBody("cFuelAmmoComponent::setFuelValue");
}
void cFuelAmmoComponent::setAmmoValue(float)
{
    pendingBody("cFuelAmmoComponent::setAmmoValue");
}

cCarHpComponent::cCarHpComponent()
{
    pendingBody("cCarHpComponent::cCarHpComponent");
}
cCarHpComponent::~cCarHpComponent() = default;
void cCarHpComponent::setHealthValue(float)
{
    pendingBody("cCarHpComponent::setHealthValue");
}

cKillCombo::cKillCombo()
{
    pendingBody("cKillCombo::cKillCombo");
}
void cKillCombo::create()
{
    pendingBody("cKillCombo::create");
}
void cKillCombo::addToCounter()
{
    pendingBody("cKillCombo::addToCounter");
}
void cKillCombo::update(float)
{
    pendingBody("cKillCombo::update");
}
// Being const, it can't change the combo's non-mutable members; such changes have to be made in
// non-const methods such as addToCounter or update.
int cKillCombo::getComboReward() const
{
    pendingBody("cKillCombo::getComboReward");
}
