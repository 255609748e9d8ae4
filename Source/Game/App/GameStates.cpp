#include "Game/App/GameStates.h"

#include "Core/state/StateManager.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSSplash.h"

namespace
{
// The states of the running application. They are never destroyed at exit: the base state owns the
// garage world, whose scene the renderer's own process-wide objects may already have torn down by
// then. A new registration (a new application object) replaces them.
cGSSplash* gSplash = nullptr;
cGSBase* gBase = nullptr;
} // namespace

void registerGameStates(Tovk::StateManager& states)
{
    delete gBase;
    delete gSplash;
    gSplash = new cGSSplash();
    gBase = new cGSBase();
    states.registerState(cGSSplash::kName, gSplash);
    // "game" and "openbox" come between these two once their screens exist.
    states.registerState(cGSBase::kName, gBase);
}
