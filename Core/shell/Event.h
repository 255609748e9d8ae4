#pragma once

#include <cstdint>
#include <cstring>

namespace shell
{

/// Input event types; the values are shared with the GUI manager, which reads the records.
namespace eEventType
{
enum Enum
{
    Character = 4,               ///< unsigned code point
    KeyDown = 5,                 ///< int key, then three flag bytes
    KeyUp = 6,                   ///< as KeyDown
    MouseWheel = 7,              ///< int delta
    MouseButtonPressed = 8,      ///< int button, int x, int y
    MouseButtonReleased = 9,     ///< as MouseButtonPressed
    MouseMoved = 10,             ///< int x, int y, int 0
    CapturedMousePressed = 13,   ///< int button, int x, int y
    CapturedMouseReleased = 14,  ///< as CapturedMousePressed
    CapturedMouseMoved = 15,     ///< int x, int y, int 0
    ControllerButtonDown = 16,   ///< int controller id, int button
    ControllerButtonUp = 17,     ///< as ControllerButtonDown
    ControllerConnected = 18,    ///< int controller id, int controller type
    ControllerDisconnected = 19, ///< int controller id
    TouchBegan = 20,             ///< int slot (0 to 4), float x, float y, int source
    TouchEnded = 21,             ///< as TouchBegan
    TouchCancelled = 22,         ///< as TouchBegan
    TouchMoved = 23,             ///< as TouchBegan
    KeyboardWillShow = 24,       ///< no payload
    KeyboardWillHide = 25,       ///< no payload
    Text = 26,                   ///< up to 8 bytes of UTF-8, then int byte count
    DeleteBackward = 27,         ///< no payload
};
} // namespace eEventType

/// One input record: a type and 16 bytes whose meaning the type gives. Copied by value.
struct Event
{
    static constexpr int kPayloadSize = 16;
    static constexpr int kTextBytes = 8; ///< Text bytes a Text record carries.

    int type = 0;
    unsigned char payload[kPayloadSize] = {};

    Event() = default;
    explicit Event(int eventType) : type(eventType) {}

    /// The 4-byte field at a byte offset of the payload, as int or float.
    int getInt(int offset) const { return read<int>(offset); }
    float getFloat(int offset) const { return read<float>(offset); }
    void setInt(int offset, int value) { write(offset, value); }
    void setFloat(int offset, float value) { write(offset, value); }

private:
    template <typename T> T read(int offset) const
    {
        T value;
        std::memcpy(&value, payload + offset, sizeof(T));
        return value;
    }
    template <typename T> void write(int offset, T value)
    {
        std::memcpy(payload + offset, &value, sizeof(T));
    }
};

static_assert(sizeof(Event) == 20, "the GUI manager reads 20-byte records");

} // namespace shell
