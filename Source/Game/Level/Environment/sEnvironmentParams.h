#pragma once

#include "Core/math/rgb.h"
#include "Core/render/cRenderResource.h"

#include <string>

class json_node;

namespace Tovk
{
class cRenderNodeLight;
class cRenderWorld;
} // namespace Tovk

/// The lighting and atmosphere of a level, read from an environment file: sun, ambient light, fog,
/// reflection map, skydome, bloom and final grading, water, vegetation and terrain detail. setup()
/// turns it into the sun light and the uniforms of the global and post-process materials.
struct sEnvironmentParams
{
    /// The file a level names when it names none.
    static constexpr const char* kDefaultName = "default.env";
    static constexpr const char* kGlobalMaterial = "renderWorldGlobal.material";
    static constexpr const char* kBloomMaterial = "postBloom.material";
    static constexpr const char* kFinalMaterial = "postFinal.material";
    /// Lower bound of the skydome's bloom intensity, so that a black sky still glows a little.
    static constexpr float kMinSkydomeIntensity = 0.05f;

    /// Members from the parsed object; what the object lacks is read as 0, empty or black except
    /// where a member is optional (see the file's members below).
    void read(const json_node& root);
    /// Parses the text in place (the buffer is changed) and reads it; false when it does not parse.
    bool parse(char* text, unsigned size);

    /// A light node of the sun in the world (owned by the caller) shining from the sun onto the
    /// ground, and the global, bloom and final materials filled from this environment; fogOff
    /// leaves the fog density at 0.
    Tovk::cRenderNodeLight* setup(Tovk::cRenderWorld* world, bool fogOff);

    /// The fog density the shaders take: 1 / distance, 0 when the fog is off or has no distance.
    float getFogDensity(bool fogOff) const;
    /// Six hexadecimal digits as 0xRRGGBB, each channel over 255; an empty or unreadable text is black.
    static Tovk::rgb parseColor(const char* text);

    std::string mName; ///< The file name under the environments folder.

    float mSunAltitude = 90.0f;            ///< Degrees about x.
    float mSunAzimuth = 0.0f;              ///< Degrees about y.
    Tovk::rgb mSunColor{1.0f, 1.0f, 1.0f}; ///< "sunLight" "color".
    float mSunColorIntensity = 1.0f;       ///< Optional; multiplies the sun colour.
    Tovk::rgb mSunBackColor{0.0f, 0.0f, 0.0f};

    float mFogDistance = 100.0f; ///< World units; the whole "fog" object is optional.
    float mFogCurvePow = 1.0f;
    Tovk::rgb mFogColor{1.0f, 1.0f, 1.0f};

    Tovk::rgb mAmbientBottomColor{0.0f, 0.0f, 0.0f};
    Tovk::rgb mAmbientTopColor{0.0f, 0.0f, 0.0f};
    float mAmbientVarX = 0.0f; ///< Side variance of the ambient light along x.
    float mAmbientVarZ = 0.0f; ///< ... and along z.

    std::string mReflectionMapFilename;
    std::string mSkydomeMeshFilename;

    float mBloomThreshold = 1.0f;
    float mBloomOffset = 0.0f;
    float mBloomGreyscale = 0.0f;
    float mBloomSkydomeIntensity = 1.0f;

    float mFinalR = 0.0f; ///< Final colouring of the picture: colour and how much of it.
    float mFinalG = 0.0f;
    float mFinalB = 0.0f;
    float mFinalScale = 1.0f;
    std::string mVignetteFilename;

    std::string mWaterMaterialFilename;
    Tovk::rgb mMinimapWaterColor{0.0f, 0.0f, 1.0f}; ///< Optional.
    float mMinimapWaterAlpha = 0.5f;                ///< Optional.

    std::string mVegetationTextureFilename;
    std::string mTerrainDetailTextureFilename = "levels/materials/Detail_All.tga"; ///< Optional.

    Tovk::cRenderResMaterial mGlobalMaterial; ///< Held from setup() on.
    Tovk::cRenderResMaterial mBloomMaterial;
    Tovk::cRenderResMaterial mFinalMaterial;
};
