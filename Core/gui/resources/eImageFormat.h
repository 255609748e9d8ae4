#pragma once

#include "Platform/bgfx/TextureFormat.h"

namespace Tovk
{

/// Pixel formats of GUI images; the values index gTextureFormatInfos.
namespace eImageFormat
{
enum Enum : int
{
    None = 0,  ///< No texture: an image that only has a size.
    RGBA8 = 1, ///< 4 bytes per pixel.
    R8 = 2,    ///< 1 byte per pixel.
};
} // namespace eImageFormat

struct sTextureFormatInfo
{
    bgfx::TextureFormat::Enum format;
    unsigned bytesPerPixel;
};

/// The graphics layer's format and the bytes per pixel of each eImageFormat::Enum.
inline constexpr sTextureFormatInfo gTextureFormatInfos[] = {
    {bgfx::TextureFormat::Unknown, 1},
    {bgfx::TextureFormat::RGBA8, 4},
    {bgfx::TextureFormat::R8, 1},
};

/// Texture filters of GUI images.
namespace eImageFilter
{
enum Enum : int
{
    Point = 0, ///< Nearest texel.
    Linear = 1,
};
} // namespace eImageFilter

} // namespace Tovk
