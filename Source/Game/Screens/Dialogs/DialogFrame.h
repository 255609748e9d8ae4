#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

namespace Tovk
{
class cDockLayout;
class cSprite9Patch;
} // namespace Tovk

/// The look the small dialogs share with the message box: a dim over the whole screen, the framed box
/// at the centre of the 1500 x 1000 design space with its header and title. Returns the frame, on
/// which the dialog lays out its content in the frame's own space.
Tovk::cSprite9Patch* AddDialogFrame(Tovk::cDockLayout* dialog, const Tovk::sGuiVec2& size, float opacity,
                                    const char* title);
