#pragma once
// What fonts and atlases need of the GUI manager's resource table, in one place: the pages and
// pictures they share with the rest of the GUI are found, added and loaded there by name.

#include "Core/files/cFile.h"
#include "Core/gui/resources/eGuiResourceType.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

class cGuiResource;
class cGuiRenderer;
class cImage;

namespace GuiResourceTable
{
/// Whether a GUI manager exists; without one the functions below find and make nothing.
bool available();
/// The resource of that name, whatever its type, or null.
cGuiResource* find(const char* name);
/// Creates an unloaded resource and enters it under its name; null when it cannot be made.
cGuiResource* add(eGuiResourceType::Enum type, const char* name);
/// Loads a resource from its file; its loaded flag.
bool load(cGuiResource* resource);
/// The resource of that name, created and loaded when it is new (loaded or not, it is returned).
cGuiResource* loadByName(eGuiResourceType::Enum type, const char* name);
/// The bytes of a resource's file through the manager's loader; null when there is none.
shared_ptr<cFile> loadFile(eGuiResourceType::Enum type, const char* name);
/// The manager's white image, "__white4x4__".
cImage* whiteImage();
cGuiRenderer* renderer();
} // namespace GuiResourceTable

} // namespace Tovk
