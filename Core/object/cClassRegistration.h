#pragma once

#include "Core/engine/cLogger.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/object/cPropertyActorEvent.h"
#include "Core/object/cPropertyActorLink.h"
#include "Core/object/cProperty_quat.h"
#include "Core/object/cProperty_sGuiColor3f.h"
#include "Core/object/cProperty_sGuiVec2.h"
#include "Core/object/cProperty_sGuiVec4.h"
#include "Core/object/cProperty_string.h"
#include "Core/object/cProperty_vec3.h"
#include "Core/object/cProperty_ypr.h"

#include <cstddef>
#include <type_traits>

namespace Tovk
{

/// What a class's registerClass() writes, reached as `Reflect` inside a class that uses TOVK_OBJECT:
///
///     void cActorLamp::registerClass()
///     {
///         Reflect::begin();
///         Reflect::property("FlickerTime", &cActorLamp::getFlickerTime, &cActorLamp::setFlickerTime);
///         Reflect::action("flicker", &cActorLamp::flicker);
///     }
///
/// The property class follows from the getter's return type (int, bool, float, std::string, the float
/// vectors, the math and GUI vectors). Getters return by value; setters take int, bool and float by
/// value, the vectors by const reference and text as const char*.
template <class Class> class cClassRegistration
{
public:
    /// Registers the class under its parent's name and keeps the record in Class::mClassInfo.
    static cClassInfo* begin()
    {
        Class::mClassInfo =
            cClassManager::addClass(Class::kClassName, Class::tParent::kClassName, &Class::newInstance);
        return Class::mClassInfo;
    }

    /// A value property; pass nullptr as the setter for one that cannot be written.
    template <class Getter, class Setter>
    static cProperty* property(const char* name, Getter getter, Setter setter, bool readOnly = false,
                               const cAttributes& attributes = {})
    {
        using tProperty = typename sPropertyKind<typename sGetter<Getter>::tValue>::tProperty;
        typename tProperty::tSetter write;
        if constexpr (!std::is_same_v<Setter, std::nullptr_t>)
            write = tProperty::tSetter::template of<Class>(setter);
        if (!isRegistered(name))
            return nullptr;
        cAttributes withFlags = attributes;
        if (readOnly)
            withFlags.flags |= cAttributes::kReadOnly;
        return add(new tProperty(name, tProperty::tGetter::template of<Class>(getter), write, withFlags));
    }

    /// An action that level links call: `void name(int parameterType, const void* parameter)`.
    template <class X>
    static cProperty* action(const char* name, void (X::*method)(int, const void*),
                             const cAttributes& attributes = {})
    {
        return add(
            new cPropertyActorAction(name, cPropertyActorAction::tAction::of<Class>(method), attributes));
    }

    /// An event whose links are added to the event member `Event` (anything with add(const sActorLink&)).
    template <auto Event> static cProperty* event(const char* name, const cAttributes& attributes = {})
    {
        if (!isRegistered(name))
            return nullptr;
        return add(new cPropertyActorEvent(name, cPropertyActorEvent::tAdder(&addLink<Event>), attributes));
    }

    /// A link to another actor: `void addName(const cActorRef& target)`.
    template <class X>
    static cProperty* link(const char* name, void (X::*method)(const cActorRef&),
                           const cAttributes& attributes = {})
    {
        if (!isRegistered(name))
            return nullptr;
        return add(new cPropertyActorLink(name, cPropertyActorLink::tLink::of<Class>(method), attributes));
    }

    /// Appends a property made elsewhere to the class's list; null when the class is not registered.
    template <class Property> static Property* add(Property* property)
    {
        if (!property || !isRegistered(property->getName().c_str()))
            return nullptr;
        Class::mClassInfo->addProperty(property);
        return property;
    }

    /// Whether begin() ran, so that properties have a class to join.
    static bool isRegistered(const char* propertyName)
    {
        if (Class::mClassInfo)
            return true;
        TOVK_LOG_ERROR("Reflection", "%s: property %s added before the class was registered",
                       Class::kClassName, propertyName ? propertyName : "");
        return false;
    }

private:
    template <class G> struct sGetter;
    template <class R, class X> struct sGetter<R (X::*)() const>
    {
        using tValue = R;
    };
    template <class R, class X> struct sGetter<R (X::*)()>
    {
        using tValue = R;
    };

    template <auto Event> static void addLink(void* object, const sActorLink& link)
    {
        (static_cast<Class*>(static_cast<cObject*>(object))->*Event).add(link);
    }
};

} // namespace Tovk
