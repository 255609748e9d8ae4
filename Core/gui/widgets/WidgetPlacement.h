#pragma once

#include "Core/gui/geometry/sGuiVec2.h"

namespace Tovk
{

class cWidget;

// Points of a widget's edges in its parent's space, from its position, content size, anchor point
// and scale; rotation is not taken into account.

sGuiVec2 AtLeft(const cWidget* widget);
sGuiVec2 AtRight(const cWidget* widget);
sGuiVec2 AtBottom(const cWidget* widget);
sGuiVec2 AtTop(const cWidget* widget);
sGuiVec2 AtCenter(const cWidget* widget);

} // namespace Tovk
