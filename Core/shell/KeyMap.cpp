#include "Core/shell/KeyMap.h"

#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"

namespace shell
{

namespace
{

/// Android codes first..last map to engine codes engineFirst onward, `step` apart.
struct sKeyRange
{
    int first;
    int last;
    int engineFirst;
    int step = 1;
};

constexpr sKeyRange kKeyRanges[] = {
    {eAndroidKey::Home, eAndroidKey::Home, eEngineKey::Home},
    {7, 16, 48},   // 0 to 9
    {19, 19, 293}, // DPAD_UP
    {20, 20, 294}, // DPAD_DOWN
    {21, 21, 291}, // DPAD_LEFT
    {22, 22, 292}, // DPAD_RIGHT
    {29, 54, 97},  // A to Z
    {55, 55, 269}, // COMMA
    {56, 56, 270}, // PERIOD
    {57, 57, 259}, // ALT_LEFT
    {58, 58, 263}, // ALT_RIGHT
    {59, 59, 258}, // SHIFT_LEFT
    {60, 60, 262}, // SHIFT_RIGHT
    {61, 61, 280}, // TAB
    {62, 62, 277}, // SPACE
    {66, 66, 278}, // ENTER
    {67, 67, 286}, // DEL (backspace)
    {68, 68, 274}, // GRAVE
    {69, 69, 276}, // MINUS
    {70, 70, 275}, // EQUALS
    {71, 71, 266}, // LEFT_BRACKET
    {72, 72, 267}, // RIGHT_BRACKET
    {73, 73, 273}, // BACKSLASH
    {74, 74, 268}, // SEMICOLON
    {75, 75, 271}, // APOSTROPHE
    {76, 76, 272}, // SLASH
    {92, 92, 281}, // PAGE_UP
    {93, 93, 282}, // PAGE_DOWN
    {111, 111, eEngineKey::Escape},
    {113, 114, 257, 0}, // CTRL_LEFT, CTRL_RIGHT: one engine key for both
};

constexpr int kKeypadBack = 1;
constexpr int kKeypadMenu = 2;

} // namespace

sKeyMapping mapAndroidKey(int androidKeyCode)
{
    if (androidKeyCode == eAndroidKey::Back)
        return {sKeyMapping::BackKey, eEngineKey::Back};
    if (androidKeyCode == eAndroidKey::Menu)
        return {sKeyMapping::MenuKey, 0};
    for (const sKeyRange& range : kKeyRanges)
    {
        if (androidKeyCode < range.first || androidKeyCode > range.last)
            continue;
        return {sKeyMapping::Key, range.engineFirst + (androidKeyCode - range.first) * range.step};
    }
    return {};
}

bool handleAndroidKey(int androidKeyCode, bool down)
{
    const sKeyMapping mapping = mapAndroidKey(androidKeyCode);
    Director* director = Director::sharedDirector();
    switch (mapping.kind)
    {
    case sKeyMapping::Unmapped:
        return false;
    case sKeyMapping::BackKey:
        if (down)
            director->dispatchKeypadMSG(kKeypadBack);
        return true;
    case sKeyMapping::MenuKey:
        if (down)
            director->dispatchKeypadMSG(kKeypadMenu);
        return true;
    case sKeyMapping::Key:
        if (EGLViewProtocol* view = director->getOpenGLView())
            view->handleKeyEvent(mapping.engineKey, down, false, false, false);
        return true;
    }
    return false;
}

} // namespace shell
