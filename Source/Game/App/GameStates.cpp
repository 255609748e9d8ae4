#include "Game/App/GameStates.h"

#include "Core/state/StateManager.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSSplash.h"

#include <memory>

namespace
{
// The states of the running application; a new registration (a new application object) replaces them.
std::unique_ptr<cGSSplash> gSplash;
std::unique_ptr<cGSBase> gBase;
} // namespace

void registerGameStates(Tovk::StateManager& states)
{
    gSplash = std::make_unique<cGSSplash>();
    gBase = std::make_unique<cGSBase>();
    states.registerState(cGSSplash::kName, gSplash.get());
    // "game" and "openbox" come between these two once their screens exist.
    states.registerState(cGSBase::kName, gBase.get());
}
