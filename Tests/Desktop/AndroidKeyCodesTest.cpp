// SDL's input in Android's numbering. Expected codes are those of android.view.KeyEvent and
// android.view.MotionEvent, which the game's key and controller tables are written against.

#include "AndroidKeyCodes.h"

#include <gtest/gtest.h>

namespace
{

using namespace launcher;

// The letters, digits, function keys and keypad digits are checked at both ends of their run,
// which pins the offset between: 0 to 9 must give 7 to 16, and a to z 29 to 54.
TEST(AndroidKeyCodes, KeysTheGameMaps)
{
    struct Case
    {
        SDL_Keycode key;
        int android;
    };
    // SDL numbers keypad 0 after keypad 9, and its arrows in another order than Android, so
    // neither group maps by one plain offset. The last two rows expect 0, the code for a key
    // without a mapping.
    const Case cases[] = {
        {SDLK_ESCAPE, 4}, // Escape is the back key
        {SDLK_0, 7},
        {SDLK_9, 16},
        {SDLK_UP, 19},
        {SDLK_DOWN, 20},
        {SDLK_LEFT, 21},
        {SDLK_RIGHT, 22},
        {SDLK_a, 29},
        {SDLK_z, 54},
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
        {SDLK_APPLICATION, 82},
        {SDLK_PAGEUP, 92},
        {SDLK_PAGEDOWN, 93},
        {SDLK_LCTRL, 113},
        {SDLK_RCTRL, 114},
        {SDLK_F1, 131},
        {SDLK_F12, 142},
        {SDLK_KP_0, 144},
        {SDLK_KP_9, 153},
        {SDLK_KP_ENTER, 160},
        {SDLK_UNKNOWN, 0},
        {SDLK_VOLUMEUP, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(androidKeyCode(c.key), c.android) << SDL_GetKeyName(c.key);
}

TEST(AndroidKeyCodes, ControllerButtonsAndAxes)
{
    struct ButtonCase
    {
        SDL_GameControllerButton button;
        int android;
    };
    // Android's button codes have gaps: 98 lies between B and X, and 101 between Y and the left
    // shoulder. The pad's directions share 19 to 22 with the arrow keys.
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, 96},
        {SDL_CONTROLLER_BUTTON_B, 97},
        {SDL_CONTROLLER_BUTTON_X, 99},
        {SDL_CONTROLLER_BUTTON_Y, 100},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 102},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 103},
        {SDL_CONTROLLER_BUTTON_START, 108},
        {SDL_CONTROLLER_BUTTON_BACK, 109},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 19},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 20},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 21},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 22},
        {SDL_CONTROLLER_BUTTON_MISC1, 0},
    };
    for (const ButtonCase& c : buttons)
        EXPECT_EQ(androidButtonCode(c.button), c.android) << SDL_GameControllerGetStringForButton(c.button);

    struct AxisCase
    {
        SDL_GameControllerAxis axis;
        int android;
    };
    // The left stick's X axis is 0, so 0 can't mean "no axis" here as it means "no key" above; an
    // invalid axis gives kAndroidAxisNone instead.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0},
        {SDL_CONTROLLER_AXIS_LEFTY, 1},
        {SDL_CONTROLLER_AXIS_RIGHTX, 11},
        {SDL_CONTROLLER_AXIS_RIGHTY, 14},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 17},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 18},
        {SDL_CONTROLLER_AXIS_INVALID, kAndroidAxisNone},
    };
    for (const AxisCase& c : axes)
        EXPECT_EQ(androidAxis(c.axis), c.android) << c.axis;

    // Full deflection is exactly 1 either way, although SDL's range is one step longer downward.
    EXPECT_EQ(androidAxisValue(32767), 1.0f);
    // -32768 / 32767 is about -1.00003, so this holds only if the result is limited to -1.
    EXPECT_EQ(androidAxisValue(-32768), -1.0f);
    EXPECT_EQ(androidAxisValue(-32767), -1.0f);
    EXPECT_EQ(androidAxisValue(0), 0.0f);
    // About 0.500015: a divisor of 32768 would give 0.5, which is outside the few rounding steps
    // EXPECT_FLOAT_EQ allows.
    EXPECT_FLOAT_EQ(androidAxisValue(16384), 16384.0f / 32767.0f);
}

} // namespace
