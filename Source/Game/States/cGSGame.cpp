/*
 * Runs the drive: entering builds a world if the current map is known, frames and pauses are
 * passed to it, and the exits swap it behind a loading window. The window's deinit event deletes
 * the old world, its load event either queues another state or rebuilds the world in place, and
 * its finished event, where handled, tells the resulting scene. mWorld can be null between these
 * steps, so each forwarding method tests it.
 */
#include "Game/States/cGSGame.h"

#include "Core/engine/cGameEngine.h"
#include "Core/files/cConfig.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/cLoadingWindow.h"
#include "Game/States/cGSBase.h"
#include "Game/World/cGameWorldFreeRoam.h"

using namespace Tovk;

namespace
{

constexpr const char* kChestOpenState = "openbox";

StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

void queueBase()
{
    if (StateManager* states = stateManager())
        states->changeState(cGSBase::kName, "");
}

// Pushed, so this state stays on the stack beneath the chest opening. The deinit event has dropped
// the world by then, so onOverride finds nothing to pause.
void queueChestOpen()
{
    if (StateManager* states = stateManager())
        states->pushState(kChestOpenState, "");
}

// A dynamic_cast of null gives null, so a missing manager, a missing state and a state of another
// class all end quietly here.
void tellBaseLoadingFinished()
{
    StateManager* states = stateManager();
    if (auto* base = dynamic_cast<cGSBase*>(states ? states->getStateClass(cGSBase::kName) : nullptr))
        base->onLoadingFinished();
}

// The game state is looked up again rather than bound: the finished event comes frames later, and it is
// the registered state's world, whichever that is then, that has to hear of it.
void tellGameLoadingFinished()
{
    StateManager* states = stateManager();
    if (auto* game = dynamic_cast<cGSGame*>(states ? states->getStateClass(cGSGame::kName) : nullptr))
        game->onLoadingFinished();
}

} // namespace

cGSGame::cGSGame() = default;

cGSGame::~cGSGame()
{
    deleteWorld();
}

// Resetting the pointer lets the loading window's deinit, onExit and the destructor call this one
// after another; deleting null does nothing.
void cGSGame::deleteWorld()
{
    delete mWorld;
    mWorld = nullptr;
}

void cGSGame::onEnter(const char*, const char*)
{
    cConfig* config = cConfig::mSingleton;
    // Without a config this counts as 0, a normal start. A nonzero value builds the world without
    // checking the map.
    const int fromEditor = config ? config->getInt(kKeyPlayFromEditor, 0) : 0;
    if (fromEditor != 0)
    {
        mWorld = new cGameWorldFreeRoam(this);
    }
    else
    {
        if (config)
            config->setInt(kKeyFirstLaunch, 1);
        cGameData* data = cGameData::mSingleton;
        cUserData* progress = cUserData::mSingleton;
        // Missing data or an unknown map leaves mWorld null, and the state then runs on without a
        // world.
        if (data && progress && data->getMapByID(progress->getCurrentMap()))
            mWorld = new cGameWorldFreeRoam(this);
    }
    // setup() runs after mWorld is assigned, so code that it calls can already reach the world
    // through getWorld().
    if (mWorld)
        mWorld->setup();
}

void cGSGame::update(float dt)
{
    if (mWorld)
        mWorld->update(dt);
}

void cGSGame::onExit(const char*)
{
    deleteWorld();
}

void cGSGame::onOverride(const char*)
{
    if (mWorld)
        mWorld->pauseGame(true);
}

void cGSGame::resumeGame()
{
    if (mWorld)
        mWorld->resumeGame();
}

void cGSGame::onLoadingDeinit()
{
    deleteWorld();
}

void cGSGame::onLoadingFinished()
{
    if (mWorld)
        mWorld->onLoadingFinished();
}

// onEnter assigns mWorld without deleting the old one, so onLoadingDeinit must have run first.
void cGSGame::onLoadingInitPortal()
{
    onEnter("", "");
}

// The cast is to the pointer's own type, so freeRoam is true exactly when a world exists. It is
// worked out now, before the window's deinit deletes that world.
void cGSGame::exitToBase()
{
    // Without a free-roam world the drive is rebuilt on the map the player came from.
    const bool freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld) != nullptr;
    auto* loading = new cLoadingWindow();
    loading->mOnDeinit.addHandler(this, &cGSGame::onLoadingDeinit);
    if (freeRoam)
    {
        loading->mOnLoad.addHandler(&queueBase);
        loading->mOnFinished.addHandler(&tellBaseLoadingFinished);
    }
    else
    {
        // Comes before the window is shown, because the rebuild in onEnter reads getCurrentMap().
        if (cUserData* progress = cUserData::mSingleton)
            progress->exitMap();
        loading->mOnLoad.addHandler(this, &cGSGame::onLoadingInitPortal);
        loading->mOnFinished.addHandler(&tellGameLoadingFinished);
    }
    loading->show(eLoadingWindowMode::Default);
}

// Works like exitToBase, except that with a world it pushes the chest state and has nobody to tell
// when loading has finished.
void cGSGame::exitToChestOpen()
{
    const bool freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld) != nullptr;
    auto* loading = new cLoadingWindow();
    loading->mOnDeinit.addHandler(this, &cGSGame::onLoadingDeinit);
    if (freeRoam)
    {
        loading->mOnLoad.addHandler(&queueChestOpen);
    }
    else
    {
        if (cUserData* progress = cUserData::mSingleton)
            progress->exitMap();
        loading->mOnLoad.addHandler(this, &cGSGame::onLoadingInitPortal);
        loading->mOnFinished.addHandler(&tellGameLoadingFinished);
    }
    loading->show(eLoadingWindowMode::Default);
}

// Rebuilds in place without a state change, so the user data must already hold the next map when
// the load event fires.
void cGSGame::nextLevel()
{
    auto* loading = new cLoadingWindow();
    loading->mOnDeinit.addHandler(this, &cGSGame::onLoadingDeinit);
    loading->mOnLoad.addHandler(this, &cGSGame::onLoadingInitPortal);
    loading->mOnFinished.addHandler(&tellGameLoadingFinished);
    loading->show(eLoadingWindowMode::Default);
}
