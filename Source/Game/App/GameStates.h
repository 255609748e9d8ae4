#pragma once

namespace Tovk
{
class StateManager;
} // namespace Tovk

/// Registers the game's states on the engine's state manager: "splash", "game", "base" and
/// "openbox", in this order. Start-up then changes to "splash", which completes it.
void registerGameStates(Tovk::StateManager& states);
