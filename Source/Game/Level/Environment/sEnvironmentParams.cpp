/*
 * Reads an environment's light, fog, sky, bloom, colour and water settings from JSON and hands the
 * visual ones to the renderer. parse builds the document and read moves its values into the
 * members, so it has to run before setup for the file's settings to take effect. setup makes the
 * sun light, derives the sun's direction from it, then loads the global, bloom and final materials
 * and writes the members into their uniforms. The light goes to the caller, while the materials
 * stay in members.
 */
#include "Game/Level/Environment/sEnvironmentParams.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderRoot.h"

#include <algorithm>
#include <cstdlib>

using Tovk::rgb;

namespace
{

/// Texture flags: the reflection map is a cube map, the vignette is not mipmapped.
constexpr int kReflectionMapFlags = 256;
constexpr int kVignetteFlags = 4;

// The sun is a directional light: an unbounded radius, no cone, one shadow split of 30 units.
constexpr float kSunAttenuationEnd = 1e20f;
constexpr float kSunShadowSplit = 30.0f;
constexpr float kSunShadowDepthMargin = 200.0f;

const char* text(const json_node& parent, const char* name)
{
    return parent.child(name).text();
}

// A missing entry reads as 0 and so replaces the member's earlier value. Where that value should
// survive, read tests for the child first.
float number(const json_node& parent, const char* name)
{
    return parent.child(name).value_float(0.0f);
}

rgb colour(const json_node& parent, const char* name)
{
    return sEnvironmentParams::parseColor(text(parent, name));
}

// Loads only what is not loaded yet; without a render root the material is left as it is.
void loadMaterial(Tovk::cRenderResMaterial& material)
{
    if (!material.isLoaded())
        if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
            root->loadResource(material);
}

// An empty name gives a default texture without a load. setup tests the handle before it binds a
// texture, so such a map is not set.
Tovk::cRenderResTexture loadTexture(const std::string& name, int flags)
{
    if (name.empty())
        return Tovk::cRenderResTexture();
    Tovk::cRenderResTexture texture(name.c_str(), flags);
    if (!texture.isLoaded())
        if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
            root->loadResource(texture);
    return texture;
}

} // namespace

// Takes hex digits as RRGGBB: "FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0. Digits
// above the lowest six are masked off, and text that does not start as a hex number, such as one
// with a leading "#", reads as 0. Null or empty text gives a default rgb.
rgb sEnvironmentParams::parseColor(const char* text)
{
    if (!text || !*text)
        return rgb();
    const unsigned long value = std::strtoul(text, nullptr, 16);
    return rgb(float((value >> 16) & 0xFF) / 255.0f, float((value >> 8) & 0xFF) / 255.0f,
               float(value & 0xFF) / 255.0f);
}

// Most sections are read without a test, so a missing one overwrites its members. The sun's
// intensity, the fog, the minimap's water colour and alpha and the terrain detail texture keep
// their earlier values when absent.
void sEnvironmentParams::read(const json_node& root)
{
    const json_node sun = root.child("sunLight");
    mSunAltitude = number(sun, "altitude");
    mSunAzimuth = number(sun, "azimuth");
    mSunColor = colour(sun, "color");
    if (const json_node intensity = sun.child("colorIntensity"))
        mSunColorIntensity = intensity.value_float(0.0f);
    mSunBackColor = colour(sun, "backColor");

    // The test covers the section as a whole: once it is there, each of its three values is taken,
    // present or not.
    if (const json_node fog = root.child("fog"))
    {
        mFogDistance = number(fog, "distance");
        mFogCurvePow = number(fog, "curvePow");
        mFogColor = colour(fog, "color");
    }

    const json_node ambient = root.child("ambientLight");
    mAmbientBottomColor = colour(ambient, "bottom_color");
    mAmbientTopColor = colour(ambient, "top_color");
    mAmbientVarX = number(ambient, "var_x");
    mAmbientVarZ = number(ambient, "var_z");

    mReflectionMapFilename = text(root.child("reflectionMap"), "filename");
    mSkydomeMeshFilename = text(root.child("skydomeMesh"), "filename");

    const json_node bloom = root.child("postBloom");
    mBloomThreshold = number(bloom, "threshold");
    mBloomOffset = number(bloom, "offset");
    mBloomGreyscale = number(bloom, "greyscale");
    mBloomSkydomeIntensity = number(bloom, "skydomeIntensity");

    const json_node final = root.child("postFinal");
    mFinalR = number(final, "r");
    mFinalG = number(final, "g");
    mFinalB = number(final, "b");
    mFinalScale = number(final, "scale");
    mVignetteFilename = text(final, "vignette_filename");

    const json_node water = root.child("water");
    mWaterMaterialFilename = text(water, "materialFilename");
    if (water.child("minimapColor"))
        mMinimapWaterColor = colour(water, "minimapColor");
    if (const json_node alpha = water.child("minimapAlpha"))
        mMinimapWaterAlpha = alpha.value_float(0.0f);

    mVegetationTextureFilename = text(root.child("vegetation"), "textureFilename");
    if (const json_node detail = root.child("terrain").child("detailTextureFilename"))
        mTerrainDetailTextureFilename = detail.text();
}

// The text is parsed in place, so the caller must pass a writable buffer it can give up;
// cEnvironmentCache passes a copy of the file for this. On failure the members are left untouched.
bool sEnvironmentParams::parse(char* text, unsigned size)
{
    json_doc doc;
    json_value* root = doc.parse_buffer_inplace(text, size);
    if (!root)
        return false;
    // Has to finish here, while the local document still exists.
    read(json_node(root));
    return true;
}

// A distance of 500 gives a density of 0.002. The negated comparison also turns a distance that is
// not a number into no fog.
float sEnvironmentParams::getFogDensity(bool fogOff) const
{
    // A fog object without a distance reads 0; no fog then, rather than an infinite density.
    if (fogOff || !(mFogDistance > 0.0f))
        return 0.0f;
    return 1.0f / mFogDistance;
}

// Each call makes a new light and replaces the three materials. No member keeps the light, so the
// returned pointer is the caller's way to reach it.
Tovk::cRenderNodeLight* sEnvironmentParams::setup(Tovk::cRenderWorld* world, bool fogOff)
{
    Tovk::cRenderResMaterial lightMaterial("", 0);
    auto* sun = new Tovk::cRenderNodeLight(world, lightMaterial);
    sun->setAttenuation(0.0f, kSunAttenuationEnd);
    sun->setFov(0.0f);
    const float splits[1] = {kSunShadowSplit};
    sun->setShadowParams(1, splits, 0.0f, false, kSunShadowDepthMargin);

    // Altitude and azimuth are kept in degrees and turned into radians only here.
    sun->setTransform(0.0f, 0.0f, 0.0f, mSunAltitude * Tovk::cRenderNode::kDegToRad,
                      mSunAzimuth * Tovk::cRenderNode::kDegToRad, 0.0f, 1.0f, 1.0f, 1.0f);
    // The intensity is multiplied in once, so the light and the uview_sunColor uniform carry the
    // same colour.
    const rgb sunColor(mSunColor.r * mSunColorIntensity, mSunColor.g * mSunColorIntensity,
                       mSunColor.b * mSunColorIntensity);
    sun->setColor(sunColor.r, sunColor.g, sunColor.b);

    const float* relative = nullptr;
    const float* absolute = nullptr;
    // Read after setTransform and before the half turn below, because the direction must come from
    // the node while it still points at the sun. Without a matrix the direction falls back to (0,
    // 0, -1).
    sun->getTransformMatrices(&relative, &absolute);
    // The turn by altitude and azimuth points the node's -z axis at the sun: the direction the sky
    // and the global material take.
    const float direction[3] = {absolute ? -absolute[8] : 0.0f, absolute ? -absolute[9] : 0.0f,
                                absolute ? -absolute[10] : -1.0f};
    // A light of the renderer shines along its own -z axis, so the node is turned half a turn about
    // its y axis (x and z negated) to shine from the sun onto the ground, not up at the sky.
    if (absolute)
    {
        // The change is made on a copy, since the node's matrix is only readable through this
        // pointer.
        float shining[16];
        std::copy(absolute, absolute + 16, shining);
        // Elements 0 to 2 are the x axis and 8 to 10 the z axis; the y axis and the position stay.
        // Negating both axes keeps this a rotation, while negating one alone would mirror the
        // node.
        for (int i : {0, 1, 2, 8, 9, 10})
            shining[i] = -shining[i];
        sun->setTransformMatrix(shining);
    }

    const Tovk::cRenderResTexture reflection = loadTexture(mReflectionMapFilename, kReflectionMapFlags);
    // Without a file of its own a map keeps the material's: the neutral white vignette.
    const Tovk::cRenderResTexture vignette = loadTexture(mVignetteFilename, kVignetteFlags);
    // Raised to the minimum once and used for both the global and the bloom material, so the two
    // agree on the sky's intensity.
    const float skydomeIntensity = std::max(mBloomSkydomeIntensity, kMinSkydomeIntensity);

    mGlobalMaterial = Tovk::cRenderResMaterial(kGlobalMaterial, 0);
    loadMaterial(mGlobalMaterial);
    Tovk::cRenderResMaterial& global = mGlobalMaterial;
    global.setUniform("uview_sunDirection", direction[0], direction[1], direction[2], 0.0f, true);
    global.setUniform("uview_sunColor", sunColor.r, sunColor.g, sunColor.b, 0.0f, true);
    global.setUniform("uview_sunBackColor", mSunBackColor.r, mSunBackColor.g, mSunBackColor.b, 0.0f, true);
    global.setUniform("uview_lightAmbientBottom", mAmbientBottomColor.r, mAmbientBottomColor.g,
                      mAmbientBottomColor.b, 0.0f, true);
    global.setUniform("uview_lightAmbientTop", mAmbientTopColor.r, mAmbientTopColor.g, mAmbientTopColor.b,
                      0.0f, true);
    global.setUniform("uview_lightAmbientSideVariance", mAmbientVarX, mAmbientVarZ, 0.0f, 0.0f, true);
    if (reflection.getHandle())
        global.setTexture("reflectionMap", reflection, 0, true);
    // Switching the fog off only zeroes the density; the curve and the colour are still written.
    global.setUniform("uview_fogDensity", getFogDensity(fogOff), mFogCurvePow, 0.0f, 0.0f, true);
    global.setUniform("uview_fogColor", mFogColor.r, mFogColor.g, mFogColor.b, 0.0f, true);
    global.setUniform("uview_bloomSkydomeIntensity", skydomeIntensity, 0.0f, 0.0f, 0.0f, true);
    global.setUniform("uview_coloringPfxParams", mFinalR, mFinalG, mFinalB, mFinalScale, true);
    if (vignette.getHandle())
        global.setTexture("vignetteMap", vignette, 0, true);

    mBloomMaterial = Tovk::cRenderResMaterial(kBloomMaterial, 0);
    loadMaterial(mBloomMaterial);
    mBloomMaterial.setUniform("bloomParams", mBloomThreshold, mBloomOffset, mBloomGreyscale, skydomeIntensity,
                              true);

    mFinalMaterial = Tovk::cRenderResMaterial(kFinalMaterial, 0);
    loadMaterial(mFinalMaterial);
    // The same four values go to the global material as uview_coloringPfxParams, so a change to
    // one has to be made to the other. The vignette is set on both as well.
    mFinalMaterial.setUniform("coloringPfxParams", mFinalR, mFinalG, mFinalB, mFinalScale, true);
    if (vignette.getHandle())
        mFinalMaterial.setTexture("vignetteMap", vignette, 0, true);
    return sun;
}
