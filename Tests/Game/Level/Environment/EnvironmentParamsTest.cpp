// Environment files: every member read, the optional ones and the whole optional fog block, colour
// texts, and the fog density that a fog without a distance must not turn infinite.

#include "Game/Level/Environment/sEnvironmentParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Takes the text by value, so parse gets a writable buffer of this call's own and the caller's
// literal stays as it is. A failed parse is reported with the text but does not stop the test: the
// record is returned all the same, since the fatal ASSERT macros work only in functions that
// return void.
sEnvironmentParams parsed(std::string text)
{
    sEnvironmentParams env;
    EXPECT_TRUE(env.parse(text.data(), unsigned(text.size()))) << text;
    return env;
}

// Compares channel by channel with gtest's small float tolerance, because values such as 128/255
// have no exact float form. A failure points at a line in here, so the loops that call this add a
// trace naming their case.
void expectColour(const Tovk::rgb& c, float r, float g, float b)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
}

// No value here equals what its member would hold if the key were missing, so a key that is not
// read shows up. Within a block the values also differ from each other, which exposes two swapped
// members.
constexpr const char* kFull = R"({
    "sunLight": { "altitude": 30, "azimuth": 120, "color": "ff8000", "colorIntensity": 2.5, "backColor": "102030" },
    "fog": { "distance": 250, "curvePow": 1.5, "color": "808080" },
    "ambientLight": { "bottom_color": "000033", "top_color": "330000", "var_x": 0.25, "var_z": -0.5 },
    "reflectionMap": { "filename": "levels/textures/reflect.dds" },
    "skydomeMesh": { "filename": "models/sky/dome.r3d" },
    "postBloom": { "threshold": 0.75, "offset": 0.1, "greyscale": 0.3, "skydomeIntensity": 1.2 },
    "postFinal": { "r": 0.1, "g": 0.2, "b": 0.3, "scale": 0.9, "vignette_filename": "levels/textures/vig.tga" },
    "water": { "materialFilename": "levels/materials/water.material", "minimapColor": "00ff00", "minimapAlpha": 0.25 },
    "vegetation": { "textureFilename": "levels/textures/grass.tga" },
    "terrain": { "detailTextureFilename": "levels/materials/detail2.tga" }
})";

} // namespace

TEST(EnvironmentParams, ReadsEveryMemberOfAFile)
{
    const sEnvironmentParams env = parsed(kFull);
    EXPECT_FLOAT_EQ(env.mSunAltitude, 30.0f);
    EXPECT_FLOAT_EQ(env.mSunAzimuth, 120.0f);
    // Two hex digits make a channel, divided by 255: ff is 255 and gives 1, 80 is 128 and gives
    // 128/255, 00 gives 0.
    expectColour(env.mSunColor, 1.0f, 128.0f / 255.0f, 0.0f);
    EXPECT_FLOAT_EQ(env.mSunColorIntensity, 2.5f);
    expectColour(env.mSunBackColor, 16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f);
    EXPECT_FLOAT_EQ(env.mFogDistance, 250.0f);
    EXPECT_FLOAT_EQ(env.mFogCurvePow, 1.5f);
    expectColour(env.mFogColor, 128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f);
    // Hex 33 is 51, and 51/255 is 0.2. Bottom is pure blue and top pure red, so mixing up the two
    // keys would fail both checks.
    expectColour(env.mAmbientBottomColor, 0.0f, 0.0f, 0.2f);
    expectColour(env.mAmbientTopColor, 0.2f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(env.mAmbientVarX, 0.25f);
    EXPECT_FLOAT_EQ(env.mAmbientVarZ, -0.5f);
    EXPECT_EQ(env.mReflectionMapFilename, "levels/textures/reflect.dds");
    EXPECT_EQ(env.mSkydomeMeshFilename, "models/sky/dome.r3d");
    EXPECT_FLOAT_EQ(env.mBloomThreshold, 0.75f);
    EXPECT_FLOAT_EQ(env.mBloomOffset, 0.1f);
    EXPECT_FLOAT_EQ(env.mBloomGreyscale, 0.3f);
    EXPECT_FLOAT_EQ(env.mBloomSkydomeIntensity, 1.2f);
    EXPECT_FLOAT_EQ(env.mFinalR, 0.1f);
    EXPECT_FLOAT_EQ(env.mFinalG, 0.2f);
    EXPECT_FLOAT_EQ(env.mFinalB, 0.3f);
    EXPECT_FLOAT_EQ(env.mFinalScale, 0.9f);
    EXPECT_EQ(env.mVignetteFilename, "levels/textures/vig.tga");
    EXPECT_EQ(env.mWaterMaterialFilename, "levels/materials/water.material");
    expectColour(env.mMinimapWaterColor, 0.0f, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(env.mMinimapWaterAlpha, 0.25f);
    EXPECT_EQ(env.mVegetationTextureFilename, "levels/textures/grass.tga");
    EXPECT_EQ(env.mTerrainDetailTextureFilename, "levels/materials/detail2.tga");
}

// Members not marked optional read 0, empty or black when their key is missing; the optional
// ones, and the fog block as a whole, keep the record's defaults.
TEST(EnvironmentParams, MissingKeysReadZeroExceptTheOptionalOnes)
{
    struct Case
    {
        const char* text;
        // Each text brings its own checks, since each leaves a different set of members to its
        // defaults.
        std::function<void(const sEnvironmentParams&)> check;
    };
    const std::vector<Case> cases = {
        {"{}",
         [](const sEnvironmentParams& env)
         {
             // With no fog block at all the distance, curve and colour stay at the record's own
             // 100, 1 and white.
             EXPECT_FLOAT_EQ(env.mFogDistance, 100.0f);
             EXPECT_FLOAT_EQ(env.mFogCurvePow, 1.0f);
             expectColour(env.mFogColor, 1.0f, 1.0f, 1.0f);
             EXPECT_FLOAT_EQ(env.mSunColorIntensity, 1.0f);
             // A new record starts at altitude 90, so the 0 here is written by parse for the
             // missing key and is not left over.
             EXPECT_FLOAT_EQ(env.mSunAltitude, 0.0f);
             expectColour(env.mSunColor, 0.0f, 0.0f, 0.0f);
             EXPECT_FLOAT_EQ(env.mFinalR, 0.0f);
             EXPECT_FLOAT_EQ(env.mFinalScale, 0.0f);
             EXPECT_FLOAT_EQ(env.mBloomThreshold, 0.0f);
             EXPECT_FLOAT_EQ(env.mBloomSkydomeIntensity, 0.0f);
             expectColour(env.mMinimapWaterColor, 0.0f, 0.0f, 1.0f);
             EXPECT_FLOAT_EQ(env.mMinimapWaterAlpha, 0.5f);
             EXPECT_EQ(env.mTerrainDetailTextureFilename, "levels/materials/Detail_All.tga");
             EXPECT_EQ(env.mSkydomeMeshFilename, "");
         }},
        {R"({"fog": {"color": "ff0000"}})",
         [](const sEnvironmentParams& env)
         {
             // Once the block is there its missing numbers read 0, not 100 and 1: the defaults
             // hold for the block as a whole, not key by key.
             EXPECT_FLOAT_EQ(env.mFogDistance, 0.0f);
             EXPECT_FLOAT_EQ(env.mFogCurvePow, 0.0f);
             expectColour(env.mFogColor, 1.0f, 0.0f, 0.0f);
         }},
        {R"({"postFinal": {"r": 0.5}, "sunLight": {"altitude": 45}})",
         [](const sEnvironmentParams& env)
         {
             EXPECT_FLOAT_EQ(env.mFinalR, 0.5f);
             EXPECT_FLOAT_EQ(env.mFinalScale, 0.0f);
             EXPECT_FLOAT_EQ(env.mSunAltitude, 45.0f);
             EXPECT_FLOAT_EQ(env.mSunColorIntensity, 1.0f);
         }},
        {R"({"water": {"minimapAlpha": 0.9}, "terrain": {}})",
         [](const sEnvironmentParams& env)
         {
             // The water members are optional one by one: the alpha is taken from the text while
             // the colour stays blue.
             expectColour(env.mMinimapWaterColor, 0.0f, 0.0f, 1.0f);
             EXPECT_FLOAT_EQ(env.mMinimapWaterAlpha, 0.9f);
             // An empty block counts like a missing one for an optional member.
             EXPECT_EQ(env.mTerrainDetailTextureFilename, "levels/materials/Detail_All.tga");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        c.check(parsed(c.text));
    }
}

TEST(EnvironmentParams, ColourTextsAreSixHexDigits)
{
    struct Case
    {
        const char* text;
        float r, g, b;
    };
    // 7f0102 has three different channels, so it pins the order red, green, blue. Capitals count
    // as digits too, and a text that is empty or not hex gives black.
    const Case cases[] = {
        {"ff8000", 1.0f, 128.0f / 255.0f, 0.0f},
        {"FFFFFF", 1.0f, 1.0f, 1.0f},
        {"0000ff", 0.0f, 0.0f, 1.0f},
        {"00ff00", 0.0f, 1.0f, 0.0f},
        {"7f0102", 127.0f / 255.0f, 1.0f / 255.0f, 2.0f / 255.0f},
        {"", 0.0f, 0.0f, 0.0f},
        {"nothex", 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        expectColour(sEnvironmentParams::parseColor(c.text), c.r, c.g, c.b);
    }
    // A null text gives black, just as an empty one does.
    expectColour(sEnvironmentParams::parseColor(nullptr), 0.0f, 0.0f, 0.0f);
}

TEST(EnvironmentParams, FogDensityIsTheInverseDistanceAndNeverInfinite)
{
    struct Case
    {
        float distance;
        // When set, this wins over the distance: 250 gives 0 instead of 1/250 = 0.004.
        bool fogOff;
        float density;
    };
    // A negative distance counts as no fog as well: -20 gives 0, not -0.05.
    const Case cases[] = {
        {250.0f, false, 0.004f}, {100.0f, false, 0.01f}, {250.0f, true, 0.0f},
        {0.0f, false, 0.0f},     {-20.0f, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        sEnvironmentParams env;
        env.mFogDistance = c.distance;
        const float density = env.getFogDensity(c.fogOff);
        EXPECT_TRUE(std::isfinite(density));
        EXPECT_FLOAT_EQ(density, c.density);
    }
    // A fog block without its distance: no fog rather than a division by zero.
    const sEnvironmentParams env = parsed(R"({"fog": {"curvePow": 2, "color": "ffffff"}})");
    // The missing distance overwrites the default 100 with 0, and the density for that is exactly
    // 0, so no tolerance is needed.
    EXPECT_EQ(env.getFogDensity(false), 0.0f);
}

TEST(EnvironmentParams, TextThatIsNoJsonDoesNotParse)
{
    // One text breaks off after a key, one was never JSON and one has length 0.
    for (std::string text : {std::string("{\"sunLight\": "), std::string("not json"), std::string("")})
    {
        sEnvironmentParams env;
        EXPECT_FALSE(env.parse(text.data(), unsigned(text.size()))) << text;
        // The starting altitude of 90 survives a failed parse, even where the sunLight key was
        // already read. A parse that succeeds without that key would have left 0.
        EXPECT_FLOAT_EQ(env.mSunAltitude, 90.0f);
    }
}
