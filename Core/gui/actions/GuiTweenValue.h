#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/object/cProperty_sGuiColor3f.h"
#include "Core/object/cProperty_sGuiVec2.h"
#include "Core/object/cProperty_typed.h"

#include <cstring>

namespace Tovk
{

/// How a tween reads, writes and mixes the value of a property class: through the property's getter
/// and setter, so the widget's own setters run; vectors and colours component by component.
template <class P> struct sGuiTweenValue
{
    using tValue = typename P::tValue;
    static tValue read(P* property, cWidget* widget) { return property->get(static_cast<cObject*>(widget)); }
    static void write(P* property, cWidget* widget, const tValue& value)
    {
        property->set(static_cast<cObject*>(widget), value);
    }
};

/// The GUI vector and colour properties keep their values as plain floats.
template <class Wrapped, class P> struct sGuiTweenWrappedValue
{
    using tValue = Wrapped;
    using tFloats = typename P::tFloats;
    static tValue read(P* property, cWidget* widget)
    {
        const tFloats floats = property->get(static_cast<cObject*>(widget));
        tValue value{};
        std::memcpy(static_cast<void*>(&value), &floats, sizeof(tFloats));
        return value;
    }
    static void write(P* property, cWidget* widget, const tValue& value)
    {
        tFloats floats{};
        std::memcpy(static_cast<void*>(&floats), &value, sizeof(tFloats));
        property->set(static_cast<cObject*>(widget), floats);
    }
};
template <> struct sGuiTweenValue<cProperty_sGuiVec2> : sGuiTweenWrappedValue<sGuiVec2, cProperty_sGuiVec2>
{
};
template <>
struct sGuiTweenValue<cProperty_sGuiColor3f> : sGuiTweenWrappedValue<sGuiColor3f, cProperty_sGuiColor3f>
{
};

/// a + (b - a) x e
inline float GuiTweenMix(float a, float b, float e)
{
    return a + e * (b - a);
}
inline sGuiVec2 GuiTweenMix(const sGuiVec2& a, const sGuiVec2& b, float e)
{
    return {GuiTweenMix(a.x, b.x, e), GuiTweenMix(a.y, b.y, e)};
}
inline sGuiColor3f GuiTweenMix(const sGuiColor3f& a, const sGuiColor3f& b, float e)
{
    return {GuiTweenMix(a.r, b.r, e), GuiTweenMix(a.g, b.g, e), GuiTweenMix(a.b, b.b, e)};
}

/// current + change x step
inline float GuiTweenAdd(float current, float change, float step)
{
    return current + change * step;
}
inline sGuiVec2 GuiTweenAdd(const sGuiVec2& current, const sGuiVec2& change, float step)
{
    return {GuiTweenAdd(current.x, change.x, step), GuiTweenAdd(current.y, change.y, step)};
}
inline sGuiColor3f GuiTweenAdd(const sGuiColor3f& current, const sGuiColor3f& change, float step)
{
    return {GuiTweenAdd(current.r, change.r, step), GuiTweenAdd(current.g, change.g, step),
            GuiTweenAdd(current.b, change.b, step)};
}

} // namespace Tovk
