/*
 * Sets the GUI's global material and font on construction and sets both to null on destruction,
 * without restoring earlier ones.
 */
#include "Support/GuiLook.h"

#include "Core/gui/widgets/cWidget.h"

namespace testsupport
{

GuiLook::GuiLook()
{
    Tovk::cWidget::setGlobalMaterial("default.gmt");
    Tovk::cWidget::setGlobalFont("fonts/font_luckiest.fnt");
}

GuiLook::~GuiLook()
{
    Tovk::cWidget::setGlobalFont(static_cast<Tovk::cFont*>(nullptr));
    Tovk::cWidget::setGlobalMaterial(static_cast<Tovk::cGuiMaterial*>(nullptr));
}

} // namespace testsupport
