#pragma once

#include "Core/object/cProperty_typed.h"

namespace Tovk
{

/// A text property: the getter returns a string, the setter takes zero-terminated text.
class cProperty_string : public cProperty_typed<std::string, ePropertyType::String, const char*>
{
public:
    using cProperty_typed::cProperty_typed;
    using cProperty_typed::set;

    void set(void* object, const char* value) override;
};

template <> struct sPropertyKind<std::string>
{
    using tProperty = cProperty_string;
};

} // namespace Tovk
