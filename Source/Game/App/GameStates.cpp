#include "Game/App/GameStates.h"

#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Screens/BaseScreens.h"
#include "Game/Screens/ChestAndDialogScreens.h"
#include "Game/States/cGSBase.h"
#include "Game/States/cGSGame.h"
#include "Game/States/cGSOpenBox.h"
#include "Game/States/cGSSplash.h"

namespace
{
// The states of the running application. They are never destroyed at exit: the base state owns the
// garage world, whose scene the renderer's own process-wide objects may already have torn down by
// then. A new registration (a new application object) replaces them.
cGSSplash* gSplash = nullptr;
cGSGame* gGame = nullptr;
cGSBase* gBase = nullptr;
cGSOpenBox* gOpenBox = nullptr;
} // namespace

void registerGameStates(Tovk::StateManager& states)
{
    delete gOpenBox;
    delete gBase;
    delete gGame;
    delete gSplash;
    gSplash = new cGSSplash();
    gGame = new cGSGame();
    gBase = new cGSBase();
    gOpenBox = new cGSOpenBox();
    states.registerState(cGSSplash::kName, gSplash);
    states.registerState(cGSGame::kName, gGame);
    states.registerState(cGSBase::kName, gBase);
    states.registerState(cGSOpenBox::kName, gOpenBox);

    installBaseScreens();
    installChestAndDialogScreens();
    cGSBase::msScreens.gameLoadingFinished = [](Tovk::IBaseState& game)
    {
        if (auto* drive = dynamic_cast<cGSGame*>(&game))
            drive->onLoadingFinished();
    };
    if (cApplication* application = cApplication::mSingleton)
        application->getScreens().resumeGame = [](Tovk::IBaseState& game)
        {
            if (auto* drive = dynamic_cast<cGSGame*>(&game))
                drive->resumeGame();
        };
}
