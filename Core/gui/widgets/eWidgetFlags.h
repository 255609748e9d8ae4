#pragma once

namespace Tovk
{

/// Bits of a widget's flag word. Their values are fixed: screens and the game's widgets set them by
/// number through setStateEnabled.
namespace eWidgetFlags
{
enum Enum : unsigned
{
    Visible = 0x1,            ///< Drawn, and routes events.
    Active = 0x2,             ///< Takes events.
    Focusable = 0x4,          ///< The keyboard and controller focus cursor may stop here.
    Focused = 0x8,            ///< The focus cursor is on it.
    NodeToParentStale = 0x10, ///< The cached node-to-parent transform must be rebuilt.
    ParentToNodeStale = 0x20, ///< The cached parent-to-node transform must be rebuilt.
    Layout = 0x40,            ///< Marks layouts, viewports and the focus cursor; the toolkit ignores it.
    NotInTopOrder = 0x80,     ///< Not counted when addChild works out the top z order.
    DefaultFocus = 0x100,     ///< The focus cursor's preferred first target.
    LayoutRoot = 0x200,       ///< Set by the dock layout; the toolkit ignores it.
    ClipChildren = 0x400,     ///< Children are clipped to the widget's rectangle.
    FrameChange0 = 0x4000,    ///< Per-frame change bits 14..19, cleared before each draw.
    FrameChange1 = 0x8000,
    FrameChange2 = 0x10000,
    FrameChange3 = 0x20000,
    FocusGained = 0x40000, ///< The focused state was switched on this frame.
    FocusLost = 0x80000,   ///< The focused state was switched off this frame.
    Hovered = 0x100000,    ///< In the subtree of the hovered widget.

    FrameChanges = 0xFC000,
    TransformStale = NodeToParentStale | ParentToNodeStale,
    Defaults = Visible | Active | TransformStale,
};
} // namespace eWidgetFlags

} // namespace Tovk
