#pragma once

#include "Core/gui/manager/cGuiResourceLoader.h"

namespace Tovk
{

/// Loads GUI resources through the engine's file manager, under the GUI manager's path prefix of
/// their type. An image that is missing under its own name is also looked for as a .jpg.
class cGuiResourceLoader_cFile : public cGuiResourceLoader
{
public:
    shared_ptr<cFile> loadResource(eGuiResourceType::Enum type, const char* name) override;
};

} // namespace Tovk
