#include "GameplayWorldTestWorld.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"

#include <climits>

namespace worldtest
{

void tGameplayWorld::createIngameMenu()
{
    ++mMenusMade;
    mIngameMenu = new Tovk::cWidget();
    Tovk::cGuiManager::mSingleton->getRootWidget()->addChild(mIngameMenu, 1);
}

void tGameplayWorld::makeHudDock()
{
    mHudDock = new Tovk::cDockLayout(Tovk::eDockLayout::FitWidth, {1500.0f, 1000.0f}, true);
    Tovk::cGuiManager::mSingleton->getRootWidget()->addChild(mHudDock, INT_MAX);
}

Tovk::sGuiEvent touchEvent(int type, int id, float x, float y)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, id);
    event.setFloat(1, x);
    event.setFloat(2, y);
    return event;
}

Tovk::sGuiEvent keyEvent(int type, int key)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, key);
    return event;
}

tGameplayRig::tGameplayRig(const char* prefix) : engineRig(prefix)
{
    engineRig.writeData(cGameData::kVehiclesFile, R"({"vehicles": {
        "starter": {"id": 0, "partCount": 10, "tier": 0, "name": "Rustbucket"},
        "racer": {"id": 3, "partCount": 20, "tier": 1, "name": "Racer"}}})");
    gameData = std::make_unique<cGameData>();
    gameData->loadVehicles(cGameData::kVehiclesFile);
    progress = std::make_unique<cUserData>();
    progress->unlockVehicle(0);
    for (int button = 0; button < eControlButtons::Count; ++button)
        progress->setControlButtonPosition(eControlScheme::Custom, eControlButtons::Enum(button),
                                           {-1.0f, -1.0f});
    progress->setCurrentControlScheme(eControlScheme::Custom);
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    gui->setWindow({1500.0f, 1000.0f}, {}, 160);
    gui->setRootWidget(new Tovk::cWidget());
    world = Tovk::shared_ptr<tGameplayWorld>(new tGameplayWorld());
}

tGameplayRig::~tGameplayRig()
{
    world = nullptr;
    progress.reset();
    gameData.reset();
}

void tGameplayRig::send(Tovk::sGuiEvent event)
{
    world->eventHandler(nullptr, event);
}

} // namespace worldtest
