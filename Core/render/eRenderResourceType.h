#pragma once

namespace Tovk
{

/// The 3D layer's resource type numbers.
namespace eRenderResourceType
{
enum Enum
{
    Undefined = 0,
    Model = 1,
    Geometry = 2,
    Animation = 3,
    Material = 4,
    Code = 5,
    Shader = 6,
    Texture = 7,
    Pipeline = 8,
    Mote = 101, ///< particle effect
    Count = 102 ///< one past the highest type number
};
} // namespace eRenderResourceType

/// How a generated mesh is drawn: triangles, or lines for any other value.
namespace eRenderPrimitiveType
{
enum Enum
{
    Triangles = 0,
    Lines = 2
};
} // namespace eRenderPrimitiveType

/// The geometry streams a handle maps.
namespace eRenderResGeometryStream
{
enum Enum
{
    Indices = 0,
    Positions = 1,
    TangentData = 2,
    StaticData = 3
};
} // namespace eRenderResGeometryStream

} // namespace Tovk
