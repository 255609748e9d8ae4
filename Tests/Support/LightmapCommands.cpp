#include "Support/LightmapCommands.h"

#include "Game/Lightmap/cLightmapper.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"

#include <algorithm>

namespace testsupport
{

void registerLightmapCommands()
{
    const auto& commands = r3dBgfx::PipelineResource::getCommands();
    const auto named = [&](const char* name)
    {
        return std::any_of(commands.begin(), commands.end(),
                           [&](const auto& entry) { return entry.name == name; });
    };
    // The lightmapper's own process functions, which look for the lightmapper each frame: one made
    // later draws through these entries.
    if (!named("DrawTerrainLightmap"))
        r3dBgfx::PipelineResource::registerCommand("DrawTerrainLightmap", nullptr,
                                                   &cLightmapper::LightmapCmdProcessFunc);
    if (!named("DrawTerrainDecal"))
        r3dBgfx::PipelineResource::registerCommand("DrawTerrainDecal", nullptr,
                                                   &cLightmapper::DecalCmdProcessFunc);
}

} // namespace testsupport
