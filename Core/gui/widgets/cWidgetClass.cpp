/*
 * Publishes the widget's properties to the reflection system by name, each with its getter and
 * setter, and hands out typed pointers to them. registerClass fills the table; the getProperty
 * methods look a name up in it through cachedProperty and remember the answer in a static of their
 * own. The two halves are tied together only by the name strings, so a property renamed in one
 * place must be renamed in the other as well.
 */
#include "Core/gui/widgets/cWidget.h"

#include "Core/object/cClassRegistration.h"

namespace Tovk
{

void cWidget::registerClass()
{
    // One attribute set serves all the properties up to Active, which puts them in the same group;
    // ZOrder is registered without it.
    cAttributes appearance;
    appearance.groupName = "Appearance";
    Reflect::begin();
    Reflect::property("Position", &cWidget::getPosition, &cWidget::setPosition, false, appearance);
    Reflect::property("ContentSize", &cWidget::getContentSize, &cWidget::setContentSize, false, appearance);
    Reflect::property("AnchorPoint", &cWidget::getAnchorPoint, &cWidget::setAnchorPoint, false, appearance);
    Reflect::property("Rotation", &cWidget::getRotation, &cWidget::setRotation, false, appearance);
    // Scale and ScaleXY write the same mScale: setting Scale overwrites both components.
    Reflect::property("Scale", &cWidget::getScale, &cWidget::setScale, false, appearance);
    Reflect::property("ScaleXY", &cWidget::getScaleXY, &cWidget::setScaleXY, false, appearance);
    Reflect::property("Opacity", &cWidget::getOpacity, &cWidget::setOpacity, false, appearance);
    Reflect::property("OpacityHier", &cWidget::getOpacityHier, &cWidget::setOpacityHier, false, appearance);
    Reflect::property("Color", &cWidget::getColor, &cWidget::setColor, false, appearance);
    Reflect::property("Visible", &cWidget::getVisible, &cWidget::setVisible, false, appearance);
    Reflect::property("Active", &cWidget::getActive, &cWidget::setActive, false, appearance);
    // There is no setter because the z order decides the widget's place in its parent's sorted
    // child list; reorderChild changes both together.
    Reflect::property("ZOrder", &cWidget::getZOrder, nullptr);
}

namespace
{
/// Looks the property up until the class is registered, then keeps it.
template <class T> T* cachedProperty(T*& cache, const char* name)
{
    // A failed lookup leaves the cache null, so a call made before registration does no lasting
    // harm and the next one looks again. Once found, the pointer is kept and the name is not
    // looked up any more.
    if (!cache)
        cache = cWidget::getPropertyStatic<T>(name);
    return cache;
}
} // namespace

cProperty_sGuiVec2* cWidget::getPropertyPosition()
{
    static cProperty_sGuiVec2* property = nullptr;
    return cachedProperty(property, "Position");
}

cProperty_sGuiVec2* cWidget::getPropertyContentSize()
{
    static cProperty_sGuiVec2* property = nullptr;
    return cachedProperty(property, "ContentSize");
}

cProperty_sGuiVec2* cWidget::getPropertyAnchorPoint()
{
    static cProperty_sGuiVec2* property = nullptr;
    return cachedProperty(property, "AnchorPoint");
}

cProperty_float* cWidget::getPropertyRotation()
{
    static cProperty_float* property = nullptr;
    return cachedProperty(property, "Rotation");
}

cProperty_float* cWidget::getPropertyScale()
{
    static cProperty_float* property = nullptr;
    return cachedProperty(property, "Scale");
}

cProperty_sGuiVec2* cWidget::getPropertyScaleXY()
{
    static cProperty_sGuiVec2* property = nullptr;
    return cachedProperty(property, "ScaleXY");
}

cProperty_float* cWidget::getPropertyOpacity()
{
    static cProperty_float* property = nullptr;
    return cachedProperty(property, "Opacity");
}

cProperty_float* cWidget::getPropertyOpacityHier()
{
    static cProperty_float* property = nullptr;
    return cachedProperty(property, "OpacityHier");
}

cProperty_sGuiColor3f* cWidget::getPropertyColor()
{
    static cProperty_sGuiColor3f* property = nullptr;
    return cachedProperty(property, "Color");
}

cProperty_bool* cWidget::getPropertyVisible()
{
    static cProperty_bool* property = nullptr;
    return cachedProperty(property, "Visible");
}

cProperty_bool* cWidget::getPropertyActive()
{
    static cProperty_bool* property = nullptr;
    return cachedProperty(property, "Active");
}

} // namespace Tovk
