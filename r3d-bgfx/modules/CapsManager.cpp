/*
 * Answers capability queries as integers: 1 or 0 for a feature, a number for the colour
 * attachments. Fixed answers come first, and the rest is read from the bgfx capability record on
 * each call, with nothing cached.
 */
#include "r3d-bgfx/modules/CapsManager.h"

#include "Platform/bgfx/bgfx.h"

#include <initializer_list>

namespace r3dBgfx
{

namespace
{

/// Only native support counts: a format the graphics layer decodes on upload is marked emulated
/// and has no plain 2D bit.
bool allSupported(const bgfx::Caps& caps, std::initializer_list<bgfx::TextureFormat::Enum> formats)
{
    for (bgfx::TextureFormat::Enum format : formats)
    {
        if ((caps.formats[format] & BGFX_CAPS_FORMAT_TEXTURE_2D) == 0)
            return false;
    }
    return true;
}

} // namespace

int CapsManager::getCap(int param)
{
    using F = bgfx::TextureFormat;
    // Settled before the record is fetched, so these two get the same answer even when there is
    // none.
    switch (param)
    {
    case EngineCaps::GeometryShaders:
        return 0;
    case EngineCaps::Ok:
        return 1;
    default:
        break;
    }

    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps)
        return 0;
    switch (param)
    {
    case EngineCaps::DxtTextures:
        return allSupported(*caps, {F::BC1, F::BC2, F::BC3});
    case EngineCaps::PvrtciTextures:
        return allSupported(*caps, {F::PTC12, F::PTC12A, F::PTC14, F::PTC14A});
    case EngineCaps::EtcTextures:
        return allSupported(*caps, {F::ETC1});
    case EngineCaps::FloatTextures:
        return allSupported(*caps, {F::RGBA16F});
    case EngineCaps::DepthTextures:
        // Two calls, since one list would demand both formats while either is enough.
        return allSupported(*caps, {F::D16}) || allSupported(*caps, {F::D24});
    case EngineCaps::DepthCompare:
        return (caps->supported & BGFX_CAPS_TEXTURE_COMPARE_LEQUAL) != 0;
    case EngineCaps::Textures3D:
        return (caps->supported & BGFX_CAPS_TEXTURE_3D) != 0;
    case EngineCaps::MaxColorAttachments:
        // The only case that returns a count and not a yes or no.
        return caps->maxFBAttachments;
    default:
        return 0;
    }
}

} // namespace r3dBgfx
