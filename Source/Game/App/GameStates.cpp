#include "Game/App/GameStates.h"

#include "Core/state/StateManager.h"

void registerGameStates(Tovk::StateManager& /*states*/)
{
    // The states themselves come with the game's screens; none of them is built yet, so start-up
    // queues the change to "splash" with nothing registered under that name.
}
