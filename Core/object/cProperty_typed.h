#pragma once

#include "Core/object/PropertyText.h"
#include "Core/object/cMethodBinding.h"
#include "Core/object/cProperty.h"

#include <type_traits>

namespace Tovk
{

/// A property over a value of type T, read by a getter and written by a setter taking Arg. A
/// property without a setter is read-only: writing it does nothing.
template <class T, ePropertyType::Enum Type, class Arg = T> class cProperty_typed : public cProperty
{
public:
    using tValue = T;
    using tGetter = cMethodBinding<T>;
    using tSetter = cMethodBinding<void, Arg>;

    cProperty_typed(const char* name, const tGetter& getter, const tSetter& setter,
                    const cAttributes& attributes = {})
        : cProperty(name, Type, attributes), mGetter(getter), mSetter(setter)
    {
        if (mSetter.empty())
            mAttributes.flags |= cAttributes::kReadOnly;
    }

    std::string toString(void* object) override { return PropertyToString(get(object)); }

    void fromString(void* object, const char* text) override
    {
        T value{};
        PropertyFromString(text, value);
        set(object, asArgument(value));
    }

    /// Copies the value from the object `source` to the object `destination`.
    void set(void* destination, void* source) override
    {
        if (hasSetter())
        {
            const T value = get(source);
            set(destination, asArgument(value));
        }
    }

    /// The value on `object`; a default value when there is no getter.
    virtual T get(void* object)
    {
        if (mGetter.empty())
            return T{};
        return mGetter.bind(object)();
    }

    virtual void set(void* object, Arg value)
    {
        if (!mSetter.empty())
            mSetter.bind(object)(value);
    }

protected:
    /// For wrappers that carry their own accessors over another value type.
    cProperty_typed(const char* name, const cAttributes& attributes) : cProperty(name, Type, attributes) {}

    virtual bool hasSetter() const { return !mSetter.empty(); }

    /// Text properties hold a string but their setters take zero-terminated text.
    static Arg asArgument(const T& value)
    {
        if constexpr (std::is_same_v<Arg, const char*>)
            return value.c_str();
        else
            return value;
    }

    tGetter mGetter;
    tSetter mSetter;
};

using cProperty_int = cProperty_typed<int, ePropertyType::Int, int>;
using cProperty_bool = cProperty_typed<bool, ePropertyType::Bool, bool>;
using cProperty_float = cProperty_typed<float, ePropertyType::Float, float>;
using cProperty_float2 = cProperty_typed<float2, ePropertyType::Float2, const float2&>;
using cProperty_float3 = cProperty_typed<float3, ePropertyType::Float3, const float3&>;
using cProperty_float4 = cProperty_typed<float4, ePropertyType::Float4, const float4&>;

/// Which property class holds a value of type T; the wrapper headers add their own value types.
template <class T> struct sPropertyKind;
template <> struct sPropertyKind<int>
{
    using tProperty = cProperty_int;
};
template <> struct sPropertyKind<bool>
{
    using tProperty = cProperty_bool;
};
template <> struct sPropertyKind<float>
{
    using tProperty = cProperty_float;
};
template <> struct sPropertyKind<float2>
{
    using tProperty = cProperty_float2;
};
template <> struct sPropertyKind<float3>
{
    using tProperty = cProperty_float3;
};
template <> struct sPropertyKind<float4>
{
    using tProperty = cProperty_float4;
};

} // namespace Tovk
