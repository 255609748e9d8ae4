#pragma once

namespace r3dBgfx
{

/// Capability ids of r3dGetCaps.
struct EngineCaps
{
    enum Enum : int
    {
        DxtTextures = 1, ///< BC1, BC2 and BC3
        PvrtciTextures = 2,
        EtcTextures = 3,   ///< ETC1
        FloatTextures = 4, ///< RGBA16F
        DepthTextures = 5, ///< D16 or D24
        DepthCompare = 6,  ///< depth comparison in samplers
        Textures3D = 7,
        GeometryShaders = 8, ///< never
        Ok = 9,              ///< always
        MaxColorAttachments = 10
    };
};

/// Answers capability queries from the graphics layer's capability record.
class CapsManager
{
public:
    /// 0 for an unknown id.
    static int getCap(int param);
};

} // namespace r3dBgfx
