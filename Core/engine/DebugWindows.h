#pragma once

#include "Platform/FastDelegate.h"

namespace Tovk
{

class cDockLayout;

/// Kinds of debug window; any other value gives a plain centred window.
namespace eWindowType
{
enum Enum
{
    TapToDismiss = 1, ///< A touch anywhere closes it, telling the button handler 0.
    Top = 2,          ///< A bar along the top edge.
    Bottom = 3,       ///< A bar along the bottom edge.
};
} // namespace eWindowType

/// Small debug windows and toast notifications built from GUI widgets over the GUI root. One button
/// handler serves every window: the last newWindow sets it.
namespace DebugWindows
{
constexpr const char* kFont = "fonts/rpgfont.fixfnt";
constexpr float kWindowWidth = 640.0f; ///< Design units of a window's layout.
constexpr float kWindowHeight = 480.0f;
constexpr float kNotificationWidth = 960.0f; ///< Design units of a notification's layout.
constexpr float kNotificationHeight = 640.0f;
constexpr float kNotificationSeconds = 2.5f;  ///< Shown for this long.
constexpr long long kNotificationSpacing = 3; ///< Seconds from one notification to the next.
constexpr long long kNotificationGrace = 2;   ///< Seconds after which the queue counts as empty.
constexpr float kButtonMaxHeight = 50.0f;
constexpr float kButtonSpacing = 50.0f;
constexpr float kFirstButtonY = 250.0f;
} // namespace DebugWindows

/// A window with the text at the top of its panel, over everything else; returns its layout.
cDockLayout* newWindow(const char* text, eWindowType::Enum type,
                       const fastdelegate::FastDelegate1<int>& handler);
/// A button below the window's last one; pressing it tells the button handler `id` and closes the window.
void addButton(void* window, int id, const char* text);
void destroyWindow(void* window);
/// A toast of the formatted text for 2.5 s; toasts queue up 3 s apart.
void addNotification(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Tovk
