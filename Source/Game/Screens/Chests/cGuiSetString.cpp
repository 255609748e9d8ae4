/*
 * Looks up the property by name on the current target at each update and hands it the stored
 * string; null constructor arguments become empty strings.
 */
#include "Game/Screens/Chests/cGuiSetString.h"

#include "Core/gui/widgets/cWidget.h"

cGuiSetString::cGuiSetString(const char* property, const char* value)
    : mProperty(property ? property : ""), mValue(value ? value : "")
{
}

cGuiSetString::~cGuiSetString() = default;

void cGuiSetString::update(float)
{
    Tovk::cWidget* widget = getTarget();
    if (!widget)
        return;
    if (Tovk::cProperty* property = widget->getProperty(mProperty.c_str()))
        property->fromString(static_cast<Tovk::cObject*>(widget), mValue.c_str());
}
