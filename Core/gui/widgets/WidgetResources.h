#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"

#include <string>

namespace Tovk
{

class cFont;
class cGuiResource;
class cImage;
class cWidget;

// What the concrete widgets share: their pictures and fonts by name through the GUI manager, the
// hover-tinted colour they draw with and the even sizes they lay out with.

/// The image of that name from the GUI manager's table; null without a manager or a name.
cImage* GuiWidgetImage(const char* name);
/// The font of that name, its kind chosen by the extension; null without a manager or a name.
cFont* GuiWidgetFont(const char* name);
/// The resource's name, or "" for none.
std::string GuiResourceName(const cGuiResource* resource);
/// The widget's colour times its hover factor.
sGuiColor3f GuiHoverColor(const cWidget* widget);
/// Rounds down to an even number: twice the floor of half the value.
float GuiFloorEven(float value);

} // namespace Tovk
