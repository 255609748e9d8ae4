#pragma once

#include <bit>

namespace Tovk
{

/// Input event types; the platform shell produces the same values.
namespace eGuiEventType
{
enum Enum
{
    Character = 4,               ///< word 0: code point
    KeyDown = 5,                 ///< word 0: key code
    KeyUp = 6,                   ///< word 0: key code
    MouseWheel = 7,              ///< word 0: wheel delta
    MouseButtonDown = 8,         ///< words: button, x (int), y (int)
    MouseButtonUp = 9,           ///< as MouseButtonDown
    MouseMoved = 10,             ///< words: x (int), y (int)
    CapturedMouseDown = 13,      ///< as MouseButtonDown
    CapturedMouseUp = 14,        ///< as MouseButtonDown
    CapturedMouseMoved = 15,     ///< as MouseMoved
    ControllerButtonDown = 16,   ///< words: controller id, button
    ControllerButtonUp = 17,     ///< as ControllerButtonDown
    ControllerConnected = 18,    ///< words: controller id, controller type
    ControllerDisconnected = 19, ///< word 0: controller id
    TouchBegin = 20,             ///< words: touch id (int), x (float), y (float), source (int; 0 a finger)
    TouchEnd = 21,               ///< as TouchBegin
    TouchCancel = 22,            ///< as TouchBegin
    TouchMove = 23,              ///< as TouchBegin
};
} // namespace eGuiEventType

/// Key codes the GUI gives meaning to.
namespace eGuiKey
{
enum Enum
{
    Escape = 256, ///< Delivered to the widgets as Back.
    Confirm = 278,
    Back = 279,
    Left = 291,
    Right = 292,
    ProfilerToggle = 313,
    None = 321, ///< Produced by no key: a button without a shortcut.
};
} // namespace eGuiKey

/// The shell's 20-byte input record: a type and four 32-bit words whose meaning the type gives
/// (ints or floats). Passed by reference and changed in place on its way to the widgets.
struct sGuiEvent
{
    static constexpr int kWordCount = 4;
    static constexpr int kFingerSource = 0; ///< Touch source of a finger.
    static constexpr int kTouchIdFourthFinger = 3;

    int type = 0;
    int words[kWordCount] = {};

    int getInt(int word) const { return words[word]; }
    float getFloat(int word) const { return std::bit_cast<float>(words[word]); }
    void setInt(int word, int value) { words[word] = value; }
    void setFloat(int word, float value) { words[word] = std::bit_cast<int>(value); }

    bool isTouch() const { return type >= eGuiEventType::TouchBegin && type <= eGuiEventType::TouchMove; }
};

static_assert(sizeof(sGuiEvent) == 20, "the shell hands over 20-byte records");

} // namespace Tovk
