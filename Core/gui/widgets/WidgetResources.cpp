/*
 * Small helpers for widgets: the lookups by name go through the GUI manager singleton and tolerate
 * its absence, while the colour and rounding helpers only compute.
 */
#include "Core/gui/widgets/WidgetResources.h"

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <cmath>

namespace Tovk
{

cImage* GuiWidgetImage(const char* name)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    if (!manager || !name)
        return nullptr;
    return manager->loadResource<cImage>(name, false);
}

cFont* GuiWidgetFont(const char* name)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    if (!manager || !name)
        return nullptr;
    return manager->loadResource<cFont>(name, false);
}

std::string GuiResourceName(const cGuiResource* resource)
{
    return resource ? resource->getNameString() : std::string();
}

sGuiColor3f GuiHoverColor(const cWidget* widget)
{
    const sGuiColor3f color = widget->getColor();
    const float hover = widget->getHoverAnim();
    // The factor is applied without clamping, so a hover value above 1 can push channels past 1.
    // Opacity is not part of the result.
    return {color.r * hover, color.g * hover, color.b * hover};
}

float GuiFloorEven(float value)
{
    // Flooring makes negative values move away from zero: 7 gives 6, while -3 gives 2 *
    // floor(-1.5) = -4.
    return 2.0f * std::floor(value * 0.5f);
}

} // namespace Tovk
