/*
 * Turns SDL key codes, controller buttons and stick or trigger positions into Android's numbers.
 * Letters, digits, keypad digits and function keys are computed as a base code plus an offset,
 * while the remaining keys, the buttons and the axes are looked up in small constant tables. A key
 * or button without a match gives kAndroidKeyUnknown and an axis gives kAndroidAxisNone, which
 * InputTranslator tests for before it passes anything on. The functions keep no state, so they can
 * be called in any order.
 */
#include "AndroidKeyCodes.h"

#include <algorithm>

namespace launcher
{
namespace
{

// Android's key codes (android.view.KeyEvent).
constexpr int kAndroid0 = 7;
// Android numbers A to Z without gaps, so one base code serves the whole alphabet; the same holds
// for the digits, F1 to F12 and the keypad digits.
constexpr int kAndroidA = 29;
constexpr int kAndroidF1 = 131;
constexpr int kAndroidNumpad0 = 144;

struct KeyPair
{
    SDL_Keycode sdl;
    int android;
};

// Each SDL key stands here once, so the order of the rows does not matter. Letters, digits, keypad
// digits and F1 to F12 are matched before this table is searched.
constexpr KeyPair kKeys[] = {
    {SDLK_ESCAPE, kAndroidKeyBack},
    {SDLK_UP, 19},
    {SDLK_DOWN, 20},
    {SDLK_LEFT, 21},
    {SDLK_RIGHT, 22},
    {SDLK_COMMA, 55},
    {SDLK_PERIOD, 56},
    {SDLK_LALT, 57},
    {SDLK_RALT, 58},
    {SDLK_LSHIFT, 59},
    {SDLK_RSHIFT, 60},
    {SDLK_TAB, 61},
    {SDLK_SPACE, 62},
    {SDLK_RETURN, 66},
    {SDLK_BACKSPACE, 67},
    {SDLK_BACKQUOTE, 68},
    {SDLK_MINUS, 69},
    {SDLK_EQUALS, 70},
    {SDLK_LEFTBRACKET, 71},
    {SDLK_RIGHTBRACKET, 72},
    {SDLK_BACKSLASH, 73},
    {SDLK_SEMICOLON, 74},
    {SDLK_QUOTE, 75},
    {SDLK_SLASH, 76},
    {SDLK_APPLICATION, 82}, // the context-menu key is Android's MENU
    {SDLK_PAGEUP, 92},
    {SDLK_PAGEDOWN, 93},
    {SDLK_DELETE, 112},
    {SDLK_LCTRL, 113},
    {SDLK_RCTRL, 114},
    {SDLK_CAPSLOCK, 115},
    {SDLK_SCROLLLOCK, 116},
    {SDLK_LGUI, 117},
    {SDLK_RGUI, 118},
    {SDLK_PRINTSCREEN, 120},
    {SDLK_PAUSE, 121},
    {SDLK_HOME, 122},
    {SDLK_END, 123},
    {SDLK_INSERT, 124},
    {SDLK_NUMLOCKCLEAR, 143},
    {SDLK_KP_DIVIDE, 154},
    {SDLK_KP_MULTIPLY, 155},
    {SDLK_KP_MINUS, 156},
    {SDLK_KP_PLUS, 157},
    {SDLK_KP_PERIOD, 158},
    {SDLK_KP_ENTER, 160},
    {SDLK_KP_EQUALS, 161},
};

// The position in the array is the digit. SDL numbers the keypad 1 to 9 and then 0, so subtracting
// SDLK_KP_0 would give wrong digits.
constexpr SDL_Keycode kKeypadDigits[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                         SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};
// The position plus kAndroidF1 is the Android code: F5 is at index 4 and gives 131 + 4 = 135. The
// search loop's bound of 12 must match the length.
constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                         SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

struct ButtonPair
{
    SDL_GameControllerButton sdl;
    int android;
};

// The D-pad rows use the same codes, 19 to 22, as the arrow keys in kKeys.
constexpr ButtonPair kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 96},
    {SDL_CONTROLLER_BUTTON_B, 97},
    {SDL_CONTROLLER_BUTTON_X, 99},
    {SDL_CONTROLLER_BUTTON_Y, 100},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 102},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 103},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 106},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 107},
    {SDL_CONTROLLER_BUTTON_START, 108},
    {SDL_CONTROLLER_BUTTON_BACK, 109},
    {SDL_CONTROLLER_BUTTON_GUIDE, 110},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 19},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 20},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 22},
};

struct AxisPair
{
    SDL_GameControllerAxis sdl;
    int android;
};

// Both conventions put y positive downward, so the sticks need no sign change.
constexpr AxisPair kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 0},        {SDL_CONTROLLER_AXIS_LEFTY, 1},
    {SDL_CONTROLLER_AXIS_RIGHTX, 11},      {SDL_CONTROLLER_AXIS_RIGHTY, 14},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 17}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 18},
};

constexpr float kAxisFullScale = 32767.0f;

} // namespace

int androidKeyCode(SDL_Keycode key)
{
    // SDL's letter codes are the lowercase ASCII values, with or without Shift: SDLK_d is 3 past
    // SDLK_a and gives 29 + 3 = 32.
    if (key >= SDLK_a && key <= SDLK_z)
        return kAndroidA + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return kAndroid0 + (key - SDLK_0);
    for (int i = 0; i < 10; ++i)
    {
        if (kKeypadDigits[i] == key)
            return kAndroidNumpad0 + i;
    }
    for (int i = 0; i < 12; ++i)
    {
        if (kFunctionKeys[i] == key)
            return kAndroidF1 + i;
    }
    for (const KeyPair& pair : kKeys)
    {
        if (pair.sdl == key)
            return pair.android;
    }
    return kAndroidKeyUnknown;
}

int androidButtonCode(SDL_GameControllerButton button)
{
    for (const ButtonPair& pair : kButtons)
    {
        if (pair.sdl == button)
            return pair.android;
    }
    return kAndroidKeyUnknown;
}

int androidAxis(SDL_GameControllerAxis axis)
{
    for (const AxisPair& pair : kAxes)
    {
        if (pair.sdl == axis)
            return pair.android;
    }
    return kAndroidAxisNone;
}

// Divides by the largest positive value, so 32767 gives exactly 1 and 0 stays 0.
float androidAxisValue(Sint16 value)
{
    // -32768 would overshoot -1 by one step.
    return std::clamp(static_cast<float>(value) / kAxisFullScale, -1.0f, 1.0f);
}

} // namespace launcher
