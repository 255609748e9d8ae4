/*
 * Runs the menu scene: entering builds the garage world, the first panel, the top bar and any
 * dialogs that are due, and leaving takes world, panel and bar down again. Panels come from a
 * table of names and factories, and each switch, including back and the jump to the garage, goes
 * through changePanel. play() hands over to the state "game" through a loading window, whose
 * events queue the state change and report the end of loading. Hooks in msScreens that are empty
 * are skipped.
 */
#include "Game/States/cGSBase.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cGameMusic.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/cLoadingWindow.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/States/IPanel.h"
#include "Game/World/cGameWorldBase.h"

#include <cstring>

using namespace Tovk;

int cGSBase::mGoToGarage = cGSBase::kNoVehicle;
cGSBase::sScreens cGSBase::msScreens;

namespace
{

constexpr const char* kLogTag = "base";
constexpr const char* kGameState = "game";
constexpr const char* kGemShop = "shop_gems";

// Each row's screen fills in its factory; the other arguments the screens take (the weapon on the
// stand, the shop's category) are theirs to read from the dock.
cGSBase::sPanelKind gPanels[] = {
    {"mainmenu", nullptr},  {"garage", nullptr},      {"weapons", nullptr},
    {"settings", nullptr},  {"credits", nullptr},     {"customizecontrols", nullptr},
    {"shop_gems", nullptr}, {"shop_chests", nullptr},
};

// Null without an engine, which each caller tests before use.
StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

void queueGame()
{
    if (StateManager* states = stateManager())
        states->changeState(kGameState, "");
}

// The state is looked up when the event fires and passed on as a plain IBaseState, so this code
// does not depend on the game state's class.
void tellGameLoadingFinished()
{
    StateManager* states = stateManager();
    IBaseState* game = states ? states->getStateClass(kGameState) : nullptr;
    if (game && cGSBase::msScreens.gameLoadingFinished)
        cGSBase::msScreens.gameLoadingFinished(*game);
}

} // namespace

cGSBase::cGSBase() = default;

cGSBase::~cGSBase() = default;

// Compares with strcmp, so case counts; a null or unknown name gives null. The result points into
// gPanels itself, so a factory set through it serves all later changePanel calls.
cGSBase::sPanelKind* cGSBase::findPanelKind(const char* name)
{
    for (sPanelKind& kind : gPanels)
        if (name && std::strcmp(kind.name, name) == 0)
            return &kind;
    return nullptr;
}

void cGSBase::onEnter(const char*, const char*)
{
    if (cGameMusic* music = cGameMusic::mSingleton)
        music->playMenuMusic();
    cUserData* progress = cUserData::mSingleton;
    if (progress)
        mSelectedVehicle = progress->getVehicle();

    // The stored vehicle is read before the world is built and again after changeCar, so
    // mSelectedVehicle ends up matching the user data even if a step in between altered it.
    mWorld = std::make_unique<cGameWorldBase>(kLevelFile, kShadowSplit, kLightmapRadius);
    mWorld->changeCar(mSelectedVehicle, true);
    if (progress)
        mSelectedVehicle = progress->getVehicle();

    // mTopBar is still null here, so changePanel leaves the back button alone until the next panel
    // change.
    changePanel(kFirstPanel);
    if (msScreens.makeTopBar)
        mTopBar = msScreens.makeTopBar(*this);

    if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
        device->askPermissionForNotifications();
    cApplication* app = cApplication::mSingleton;
    if (app)
        app->showFullScreenAd(false);
    if (chestDialogDue() && msScreens.openChestDialog)
        msScreens.openChestDialog(*this);
    // Runs after the first panel and the top bar exist, so a pending jump replaces the main menu
    // and also sets the back button.
    jumpToGarage();
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->uploadAchievements(true);
    if (app && app->needsAdConsent() && progress && !progress->getAdConsent() && msScreens.openConsentWindow)
        msScreens.openConsentWindow();
}

// With a slot opening, only its timer decides: 30 left gives false even if other chests are held,
// and 0 gives true. With none opening, one held chest is enough.
bool cGSBase::chestDialogDue() const
{
    cUserData* progress = cUserData::mSingleton;
    if (!progress)
        return false;
    const int opening = progress->getChestOpeningSlot();
    if (opening < 0)
        return progress->getChestCount(false) > 0;
    return progress->getChestTimer(opening) <= 0;
}

void cGSBase::jumpToGarage()
{
    if (mGoToGarage < 0)
        return;
    // The vehicle changes before the panel is made, so a garage factory that asks the dock for the
    // selected vehicle gets the new one. The reset below keeps the next resume from jumping again.
    changeVehicle(mGoToGarage);
    changePanel("garage");
    mGoToGarage = kNoVehicle;
}

void cGSBase::update(float dt)
{
    if (cApplication* app = cApplication::mSingleton)
        app->eraseSafeModeFlag();
    if (mWorld)
        mWorld->update(dt);
}

void cGSBase::onExit(const char*)
{
    // The panel goes while the world still exists, so its onRemove can still use the dock.
    if (mPanel)
        mPanel->onRemove();
    mPanel = nullptr;
    mWorld.reset();
    if (cWidget* topBar = mTopBar.get())
        topBar->removeFromParent();
    mTopBar = nullptr;
}

void cGSBase::onOverride(const char*) {}

void cGSBase::onResume(const char*)
{
    jumpToGarage();
}

// Makes the new panel before it removes the old one. An unknown name or a row without a factory
// still removes the old panel and leaves mPanel null, while mPanelName records the name that was
// asked for.
void cGSBase::changePanel(const char* name)
{
    const char* shown = name ? name : "";
    IPanel* panel = nullptr;
    const sPanelKind* kind = findPanelKind(shown);
    if (!kind)
        cLogger::logInternal(eLogSeverity::CodeError, kLogTag, "Invalid panel name:%s", shown);
    else if (!kind->make)
        cLogger::logInternal(eLogSeverity::CodeWarning, kLogTag, "No panel screen for:%s", shown);
    else
        panel = kind->make(*this);

    // The name is read again after this, so it must not live in the panel that goes.
    if (mPanel)
        mPanel->onRemove();
    mPanel = panel;
    mPanelName = shown;

    if (cWidget* topBar = mTopBar.get(); topBar && msScreens.showTopBarBack)
    {
        const char* backName = panel ? panel->getOnBackPanelName() : nullptr;
        msScreens.showTopBarBack(topBar, backName && backName[0] != '\0');
    }
}

void cGSBase::back()
{
    if (!mPanel)
        return;
    // Runs before the name is read, so the panel can still change where back leads.
    mPanel->onBackAction();
    const char* backName = mPanel->getOnBackPanelName();
    // The panel goes in changePanel, so its name is copied first.
    const std::string target = backName ? backName : "";
    changePanel(target.c_str());
}

void cGSBase::play()
{
    if (cUserData* progress = cUserData::mSingleton)
    {
        // The garage can show a vehicle that is still locked; the drive then falls back to the
        // stored one.
        if (!progress->isVehicleUnlocked(mSelectedVehicle))
            mSelectedVehicle = progress->getVehicle();
        progress->clearFreeroamState();
        // Read before enterMap(-1) so that the same map can be entered again: for map 3 the calls
        // are enterMap(-1), then enterMap(3).
        const int map = progress->getCurrentMap();
        progress->enterMap(-1);
        progress->enterMap(map);
        progress->setVehicle(mSelectedVehicle);
    }
    auto* loading = new cLoadingWindow();
    // This handler is empty, because the garage world goes in onExit once the queued state change
    // takes place.
    loading->mOnDeinit.addHandler(this, &cGSBase::onLoadingDeinit);
    loading->mOnLoad.addHandler(&queueGame);
    loading->mOnFinished.addHandler(&tellGameLoadingFinished);
    loading->show(eLoadingWindowMode::Default);
}

void cGSBase::changeVehicle(int vehicleId)
{
    mSelectedVehicle = vehicleId;
    if (mWorld)
        mWorld->changeCar(vehicleId, true);
}

void cGSBase::applyCarTuning(bool full)
{
    if (mWorld)
        mWorld->applyCarTuning(full);
}

void cGSBase::changeWeapon(int weaponId)
{
    if (mWorld)
        mWorld->changeWeapon(weaponId);
}

void cGSBase::setCameraTarget(ePanelCameraTarget::Enum target)
{
    if (mWorld)
        mWorld->setCameraTarget(target);
}

void cGSBase::setTopInfoPanelVisible(bool visible)
{
    if (cWidget* topBar = mTopBar.get())
        topBar->setVisible(visible);
}

// An open panel is the sign that the scene is up, since onExit clears mPanel; without one nothing
// happens.
void cGSBase::goToShopGems()
{
    StateManager* states = stateManager();
    auto* base = states ? dynamic_cast<cGSBase*>(states->getStateClass(kName)) : nullptr;
    if (base && base->mPanel)
        base->changePanel(kGemShop);
}
