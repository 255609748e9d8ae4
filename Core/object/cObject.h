#pragma once

#include "Core/object/cSmartPtrBase.h"

#include <type_traits>

namespace Tovk
{

class cClassInfo;
class cProperty;
template <class Class> class cClassRegistration;

/// The factory of a reflected class: a new object with the default constructor, or null for a class
/// that has none (an abstract base).
template <class Class> Class* newReflectedInstance()
{
    if constexpr (std::is_default_constructible_v<Class> && !std::is_abstract_v<Class>)
        return new Class();
    else
        return nullptr;
}

/// The reflection boilerplate of a registered class, written first in its body:
///
///     class cActorLamp : public cActorDestroyable
///     {
///         TOVK_OBJECT(cActorLamp, cActorDestroyable)
///     public:
///         static void registerClass(); // Reflect::begin(); then one Reflect::property(...) a line
///
/// It gives the class its record `mClassInfo`, its factory `newInstance()`, the `getClass()` override
/// and `Reflect`, the registration helpers for its `registerClass()` (whose source includes
/// "Core/object/cClassRegistration.h").
#define TOVK_OBJECT(Class, Parent)                                                                           \
public:                                                                                                      \
    static inline ::Tovk::cClassInfo* mClassInfo = nullptr;                                                  \
    [[maybe_unused]] static constexpr const char* kClassName = #Class;                                       \
    using tParent = Parent;                                                                                  \
    using Reflect = ::Tovk::cClassRegistration<Class>;                                                       \
    static ::Tovk::cObject* newInstance()                                                                    \
    {                                                                                                        \
        return ::Tovk::newReflectedInstance<Class>();                                                        \
    }                                                                                                        \
    ::Tovk::cClassInfo* getClass() const override                                                            \
    {                                                                                                        \
        return mClassInfo;                                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

/// The counted base of every reflected engine and game object: it can be created by class name and
/// reached through named properties.
class cObject : public cSmartPtrBase
{
public:
    static inline cClassInfo* mClassInfo = nullptr;
    static constexpr const char* kClassName = "cObject";
    /// The root's parent name names no class.
    static constexpr const char* kRootParentName = "_";

    static void registerClass();
    static cObject* newInstance();

    virtual cClassInfo* getClass() const;

    /// The registered name of the object's class; "" when it has no class record.
    const char* getClassName() const;
    /// 0 without a class record, else the length of the class's property list.
    int getPropertyCount() const;
    /// The first property of that name in the class's list (inherited ones come first); null when
    /// there is none, the name is null or the object has no class record.
    cProperty* getProperty(const char* name) const;
};

} // namespace Tovk
