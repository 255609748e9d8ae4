#pragma once

#include "Core/object/cAttributes.h"
#include "Core/object/ePropertyType.h"

#include <string>

namespace Tovk
{

/// A named, typed piece of object state that levels, templates, script links and GUI tweens reach by
/// name. One property object serves all instances of its class: every operation takes the instance as
/// the untyped address of its cObject part (`static_cast<cObject*>(instance)`).
class cProperty
{
public:
    cProperty(const char* name, ePropertyType::Enum type, const cAttributes& attributes = {});

    /// The value on `object` as text; "" for properties without a value.
    virtual std::string toString(void* object);
    /// Sets the value on `object` from text; nothing for properties without a value.
    virtual void fromString(void* object, const char* text);
    /// The untyped set: what `source` addresses depends on the kind of property.
    virtual void set(void* destination, void* source);

    const std::string& getName() const { return mName; }
    ePropertyType::Enum getType() const { return mType; }
    const cAttributes& getAttributes() const { return mAttributes; }
    cAttributes& getAttributes() { return mAttributes; }
    bool isReadOnly() const { return mAttributes.isReadOnly(); }

protected:
    // Properties live as long as the process, shared by every class that inherits them; nothing
    // deletes one through this base.
    ~cProperty() = default;

    std::string mName;
    ePropertyType::Enum mType;
    cAttributes mAttributes;
};

} // namespace Tovk
