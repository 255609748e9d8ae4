#pragma once

#include "Core/object/cProperty_typed.h"

#include <cstring>
#include <type_traits>

namespace Tovk
{

/// A property over a float record of another type (a math or GUI vector) that keeps the text form
/// and type number of the plain float vector of its size. It carries its own accessors over the
/// wrapped type, and copies values bit for bit between the two.
template <class Wrapped, class FloatProperty> class cPropertyWrapper : public FloatProperty
{
public:
    using tFloats = typename FloatProperty::tValue;
    using tGetter = cMethodBinding<Wrapped>;
    using tSetter = cMethodBinding<void, const Wrapped&>;

    static_assert(std::is_trivially_copyable_v<Wrapped> && sizeof(Wrapped) >= sizeof(tFloats),
                  "a wrapped value must hold the floats of its property type");

    cPropertyWrapper(const char* name, const tGetter& getter, const tSetter& setter,
                     const cAttributes& attributes = {})
        : FloatProperty(name, attributes), mWrappedGetter(getter), mWrappedSetter(setter)
    {
        if (mWrappedSetter.empty())
            this->mAttributes.flags |= cAttributes::kReadOnly;
    }

    using FloatProperty::set;

    tFloats get(void* object) override
    {
        tFloats floats{};
        if (mWrappedGetter.empty())
            return floats;
        const Wrapped value = mWrappedGetter.bind(object)();
        std::memcpy(static_cast<void*>(&floats), static_cast<const void*>(&value), sizeof(tFloats));
        return floats;
    }

    void set(void* object, const tFloats& floats) override
    {
        if (mWrappedSetter.empty())
            return;
        Wrapped value{};
        std::memcpy(static_cast<void*>(&value), static_cast<const void*>(&floats), sizeof(tFloats));
        mWrappedSetter.bind(object)(value);
    }

protected:
    bool hasSetter() const override { return !mWrappedSetter.empty(); }

private:
    tGetter mWrappedGetter;
    tSetter mWrappedSetter;
};

} // namespace Tovk
