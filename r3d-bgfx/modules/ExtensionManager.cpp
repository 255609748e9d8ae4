/*
 * Runs the installed extensions through init, reset and release in installation order and finds
 * them by a linear search over their names.
 */
#include "r3d-bgfx/modules/ExtensionManager.h"

#include <cstring>

namespace r3dBgfx
{

ExtensionManager::~ExtensionManager()
{
    for (auto& extension : _extensions)
    {
        extension->release();
        extension.reset();
    }
}

bool ExtensionManager::installExtension(IExtension* extension)
{
    // Stored before init runs, so a failed extension is still found by name and still gets release
    // in the destructor.
    _extensions.emplace_back(extension);
    return extension->init();
}

bool ExtensionManager::checkExtension(const std::string& name)
{
    return getExtension(name) != nullptr;
}

IExtension* ExtensionManager::getExtension(const std::string& name)
{
    for (const auto& extension : _extensions)
    {
        if (name == extension->getName())
            return extension.get();
    }
    return nullptr;
}

void ExtensionManager::reset(bool release)
{
    for (const auto& extension : _extensions)
        extension->reset(release);
}

} // namespace r3dBgfx
