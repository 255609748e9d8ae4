#pragma once

namespace shell
{

/// Android key codes that the shell treats on their own.
namespace eAndroidKey
{
enum Enum
{
    Home = 3,
    Back = 4,
    Menu = 82,
};
} // namespace eAndroidKey

/// Engine key codes that code names directly; the rest come from the table in KeyMap.cpp.
namespace eEngineKey
{
enum Enum
{
    Escape = 256,
    Back = 279,
    Home = 284,
};
} // namespace eEngineKey

/// What an Android key code means to the shell.
struct sKeyMapping
{
    enum eKind
    {
        Unmapped, ///< Not handled: no record, false to Java.
        Key,      ///< A key record with `engineKey`.
        BackKey,  ///< The back key: one record on key down only.
        MenuKey,  ///< The menu key: handled, no record.
    };
    eKind kind = Unmapped;
    int engineKey = 0;
};

/// The Android key code's meaning (the same for key down and key up).
sKeyMapping mapAndroidKey(int androidKeyCode);

/// Delivers an Android key: appends its record to the director's queue; true when the key is handled.
bool handleAndroidKey(int androidKeyCode, bool down);

} // namespace shell
