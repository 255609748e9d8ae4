#pragma once

namespace testsupport
{

/// The game's forward pipeline runs the lightmapper's two commands, which the game registers when it
/// makes its lightmapper. A test that draws through that pipeline without a lightmapper registers them
/// here first: they draw nothing until a lightmapper exists, so the lightmap stays white and the
/// ground fully lit. Registering again does nothing.
void registerLightmapCommands();

} // namespace testsupport
