#pragma once
// SDL's keys, controller buttons and controller axes in Android's numbering, which is what the
// game's Java side receives on a device.

#include <SDL.h>

namespace launcher
{

constexpr int kAndroidKeyUnknown = 0;
constexpr int kAndroidKeyBack = 4;
constexpr int kAndroidAxisNone = -1;

/// Escape stands for the back key; 0 for a key Android has no code for.
int androidKeyCode(SDL_Keycode key);
/// A controller button's Android key code; 0 when Android has none.
int androidButtonCode(SDL_GameControllerButton button);
/// A controller axis's Android axis number; kAndroidAxisNone when there is none.
int androidAxis(SDL_GameControllerAxis axis);
/// SDL's axis value (-32768 to 32767; triggers 0 to 32767) as Android's (-1 to 1; triggers 0 to 1).
float androidAxisValue(Sint16 value);

} // namespace launcher
