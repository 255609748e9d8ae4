#pragma once

#include "Core/files/cFile.h"
#include "Core/gui/resources/eGuiResourceType.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

/// Where the GUI manager gets the bytes of a resource from.
class cGuiResourceLoader
{
public:
    virtual ~cGuiResourceLoader() = default;

    /// The file of the resource, or null when there is none.
    virtual shared_ptr<cFile> loadResource(eGuiResourceType::Enum type, const char* name) = 0;
};

} // namespace Tovk
