#pragma once

#include "r3d-bgfx/modules/IExtension.h"

#include <memory>
#include <string>
#include <vector>

namespace r3dBgfx
{

/// Owns the installed extensions in installation order.
class ExtensionManager
{
public:
    ExtensionManager() = default;
    /// Releases and deletes each extension in turn, in installation order.
    ~ExtensionManager();

    ExtensionManager(const ExtensionManager&) = delete;
    ExtensionManager& operator=(const ExtensionManager&) = delete;

    /// Takes ownership and initialises the extension; it stays installed when init fails.
    bool installExtension(IExtension* extension);
    bool checkExtension(const std::string& name);
    IExtension* getExtension(const std::string& name);
    void reset(bool release);

private:
    std::vector<std::unique_ptr<IExtension>> _extensions;
};

} // namespace r3dBgfx
