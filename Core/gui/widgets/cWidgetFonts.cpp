/*
 * Holds the one font shared by all widgets, set directly or loaded by name; without a manager, the
 * named form clears it.
 */
#include "Core/gui/widgets/cWidget.h"

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/manager/cGuiManager.h"

namespace Tovk
{

shared_ptr<cFont> cWidget::msFont;

void cWidget::setGlobalFont(cFont* font)
{
    msFont = font;
}

void cWidget::setGlobalFont(const char* name)
{
    cGuiManager* manager = cGuiManager::mSingleton;
    setGlobalFont(manager ? manager->loadResource<cFont>(name, false) : nullptr);
}

} // namespace Tovk
