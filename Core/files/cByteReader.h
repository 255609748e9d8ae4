#pragma once

#include "r3d-bgfx/geometry/ByteReader.h"

namespace Tovk
{

/// The engine's loaders read outside bytes with the same reader as the 3D layer below it.
using cByteReader = r3dBgfx::ByteReader;

} // namespace Tovk
