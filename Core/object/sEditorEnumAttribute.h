#pragma once

#include <string>

namespace Tovk
{

/// The named choices an editor offers for an int property.
struct sEditorEnumAttribute
{
    struct sPair
    {
        std::string name;
        int value = 0;
    };
};

} // namespace Tovk
