#pragma once
// File versions from which fields of the effect file exist. Older files get defaults instead.

namespace MoteParticles
{

constexpr int kVersionTrailerWord = 0x16000; ///< Also: key extras, sub-emitter spawn.
constexpr int kVersionSubEmitterSpawn = 0x16000;
constexpr int kVersionTrailerBlock = 0x23000;
constexpr int kVersionContainerRadius = 0x24000;
constexpr int kVersionShapeHeight = 0x25000; ///< Also: count across, random start frame.
constexpr int kVersionSeparateHeight = 0x26000;
constexpr int kVersionVisibilityVariation = 0x27000;
constexpr int kVersionShapeFlags = 0x28000;

/// Sub-emitters nest inside layers; deeper nesting than any effect needs is refused, so that a
/// hostile file cannot exhaust the stack.
constexpr int kMaxEmitterNesting = 16;

} // namespace MoteParticles
