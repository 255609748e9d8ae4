#pragma once

#include <string>

namespace r3dBgfx
{

class Resource;

using ResTypeInitializationFunc = void (*)();
using ResTypeReleaseFunc = void (*)();
using ResTypeFactoryFunc = Resource* (*)(const std::string& name, int flags);

/// One registered resource type.
struct ResourceRegEntry
{
    std::string typeString;
    ResTypeInitializationFunc initializationFunc = nullptr; ///< may be null
    ResTypeReleaseFunc releaseFunc = nullptr;               ///< may be null
    ResTypeFactoryFunc factoryFunc = nullptr;
};

} // namespace r3dBgfx
