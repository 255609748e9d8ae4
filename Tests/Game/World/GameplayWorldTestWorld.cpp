/*
 * Builds the GUI events that a touch or key arrives as, and a drive ready for control tests, which
 * passes such events straight to the world's handler.
 */
#include "GameplayWorldTestWorld.h"

#include "Core/gui/widgets/cDockLayout.h"

namespace worldtest
{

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

tGameplayRig::tGameplayRig(const char* prefix) : rig(prefix)
{
    progress = rig.userData.get();
    progress->unlockVehicle(0);
    progress->setCurrentControlScheme(eControlScheme::Custom);
    for (int button = 0; button < eControlButtons::Count; ++button)
        progress->setControlButtonPosition(eControlScheme::Custom, eControlButtons::Enum(button),
                                           {-1.0f, -1.0f});
    // Comes after the buttons are stored, because the world reads the player's progress while it
    // is set up.
    world = &rig.makeWorldOf<tGameplayWorld>();
    world->mPlayState = ePlayState::PreStart;
    world->mCameraMode = eGameCameraMode::Chase;
}

void tGameplayRig::send(Tovk::sGuiEvent event)
{
    world->eventHandler(nullptr, event);
}

void tGameplayRig::touch(int type, int id, Tovk::sGuiVec2 at)
{
    // Event coordinates are in screen space, so the dock's point is converted first.
    const Tovk::sGuiVec2 screen = world->mHudDock->convertToWorldSpace(at);
    send(touchEvent(type, id, screen.x, screen.y));
}

} // namespace worldtest
