#pragma once
// ETC2-EAC data stored planar (texture flag 0x800000): a level of N blocks holds every colour
// block first (8 bytes each, [0, 8N)), then every alpha header (2 bytes, [8N, 10N)), then every
// alpha index run (6 bytes, [10N, 16N)). Packing like blocks together compresses better on disk;
// the GPU wants the standard interleaved order.

#include <cstddef>
#include <cstdint>

namespace bgfx
{

/// The texture creation flag that marks planar ETC2-EAC data.
constexpr uint64_t kTextureEtc2EacPlanar = 0x800000;

namespace decode
{

/// Rebuilds each block k of a planar level in standard order into `standard` (size bytes, not
/// overlapping `planar`): alpha header, alpha indices, colour block. False, writing nothing, for
/// a size of 0 or one that is not whole 16-byte blocks.
bool restorePlanarEtc2Eac(const uint8_t* planar, size_t size, uint8_t* standard);

} // namespace decode
} // namespace bgfx
