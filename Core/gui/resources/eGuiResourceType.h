#pragma once

namespace Tovk
{

/// Kinds of GUI resource. The values are fixed: the resource table's path prefixes are indexed by them.
namespace eGuiResourceType
{
enum Enum : int
{
    Image = 0,
    ImageAtlas = 1,
    Font = 2, ///< Only asked for: resolved to FixFont or BMFont by the name's extension.
    FixFont = 3,
    BMFont = 4,
    Material = 5,
    Particle2DFile = 6,
};
} // namespace eGuiResourceType

} // namespace Tovk
