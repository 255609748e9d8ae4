// Physics descriptions come from the game data: any text, with any triangle file beside it, must give a
// shape or null. The input is the description, then a zero byte, then the ".phy" bytes (if any).
#include "Core/engine/cLogger.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/cPhysicsMeshManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t xmlSize = split ? static_cast<size_t>(split - data) : size;
    const uint8_t* phy = split ? split + 1 : nullptr;
    const size_t phySize = split ? size - xmlSize - 1 : 0;
    static Tovk::cPhysicsMeshManager manager;
    Tovk::sPhysicsBodyInfo info;
    manager.setUniqueShape(xmlSize % 2 == 1);
    std::unique_ptr<Tovk::BulletShape> shape(manager.parseMeshData(
        reinterpret_cast<const char*>(data), xmlSize, phy, phySize, "fuzz.phy", 1.5f, info));
    if (shape && !shape->getBulletShape())
        __builtin_trap();
    return 0;
}
