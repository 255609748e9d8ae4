// The terrain drawn by the renderer with its own shaders and materials: a 257 x 257 heightmap in 256
// chunks with both ground layers, water, grass, cascaded and blob shadows, decals and the coarse
// distant model, at dusk. Pictures from the ground and from above go to the build's Tests/pictures.

// The pictures are written by this program alone.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "../../r3d-bgfx/renderer/RendererFixture.h"

#include "Core/render/cRenderResource.h"
#include "Game/Terrain/cTerrainChunk.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using namespace kTerrainChunk;
using r3dBgfx::ResourceTypes;

// 257 samples make 256 cells a side; at 2 units a cell the ground spans 512 units, x and z from
// −256 to 256. The first test expects 256 chunks and placeForCamera() counts on 16 to a row, so a
// change here has to reach both.
constexpr int kSize = 257;
constexpr float kCell = 2.0f;
// Used twice: the builder makes the water surface at this height, and DuskTerrain turns cells
// lower than 1.2 above it into sand, so the shore follows the level.
constexpr float kWater = -0.5f;
constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 300;

// Tile texture indices of the test terrain and their ground types.
constexpr unsigned char kTileGrass = 1, kTileSand = 2, kTileRock = 3, kTileSnow = 4, kTileRoad = 5;
// The high bit of a tile byte, ORed onto the texture index. Indices therefore stay below 128, the
// length of DuskTerrain::types, and a reader of the index masks with 0x7F: a grass cell with
// plants holds 0x81, and 0x81 & 0x7F gives 1 again.
constexpr unsigned char kVegetation = 0x80;

// Dusk: a low warm sun from the west, violet shade, pink-orange haze.
constexpr float kSunColour[3] = {1.7f, 1.0f, 0.58f};
// The two ambient colours go into the baked textures, the builder's look and the pipeline's
// uniforms alike, so baked and live lighting agree. Changing the light in just one of those places
// would make them differ.
constexpr float kAmbientBottom[3] = {0.30f, 0.22f, 0.26f};
constexpr float kAmbientTop[3] = {0.50f, 0.42f, 0.56f};
constexpr float kFogColour[3] = {0.78f, 0.52f, 0.45f};
// backgroundPixels() looks for this exact colour, so pictures meant for counting holes clear to it
// and switch the fog off, which would otherwise tint it.
constexpr float kBackground[3] = {1.0f, 0.0f, 1.0f}; ///< magenta: never a colour of the scene

// Borrows the chunk builder's noise and maps −1..1 onto 0..1. The different factors and offsets
// for x and z keep hash(a, b) from simply equalling hash(b, a).
float hash(int x, int z)
{
    return 0.5f + 0.5f * cTerrainChunkBuilder::noise(x * 7 + 3, z * 13 + 1);
}

// Value noise: hashes at the four surrounding lattice points, blended by where (x, z) lies between
// them. The result stays within the range of those four values, and at a lattice point it is that
// point's hash.
float smoothNoise(float x, float z)
{
    // floor, not a cast, because the terrain has negative coordinates: −0.5 gives ix = −1 and fx =
    // 0.5, while truncation would give 0 and −0.5, a weight outside 0..1.
    const int ix = int(std::floor(x)), iz = int(std::floor(z));
    const float fx = x - float(ix), fz = z - float(iz);
    // Smoothstep weights: 0, 0.5 and 1 map to themselves, and the slope is zero at both ends, so
    // neighbouring lattice cells meet without a crease.
    const float sx = fx * fx * (3 - 2 * fx), sz = fz * fz * (3 - 2 * fz);
    const float a = hash(ix, iz), b = hash(ix + 1, iz), c = hash(ix, iz + 1), d = hash(ix + 1, iz + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

/// Rolling hills, a ridge to the north, a lake to the south-east and a road winding across.
struct DuskTerrain
{
    // Both arrays are row-major with z as the row, but of different widths: 257 samples to a row
    // of heights, 256 cells to a row of tiles. Mixing the strides would shear the tiles against
    // the ground.
    std::vector<float> heights = std::vector<float>(size_t(kSize * kSize));
    std::vector<unsigned char> tiles = std::vector<unsigned char>(size_t((kSize - 1) * (kSize - 1)));
    unsigned char types[128] = {};

    // The z of the road's centre line at x, between −60 and 20; roadZ(0) is −20. The levelling,
    // the road tiles, the crates, the stains and a camera all take it from here, so moving the
    // road moves them together.
    static float roadZ(float x) { return 40.0f * std::sin(x / 70.0f) - 20.0f; }

    // Heights come first and tiles second, because the tile choice reads finished heights,
    // including those of the next column and row.
    DuskTerrain()
    {
        // Maps each tile index to a ground type for the builders. Entries not set here stay zero
        // from the array's initialiser.
        types[kTileGrass] = eGroundType::Grass;
        types[kTileSand] = eGroundType::Sand;
        types[kTileRock] = eGroundType::Rock;
        types[kTileSnow] = eGroundType::Snow;
        types[kTileRoad] = eGroundType::Asphalt;
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
            {
                // kSize / 2 is 128 in integer division, so column 128 lies at x = 0, column 0 at
                // −256 and column 256 at 256.
                const float x = float(c - kSize / 2) * kCell, z = float(r - kSize / 2) * kCell;
                float h =
                    16.0f * smoothNoise(x / 45.0f, z / 45.0f) + 2.5f * smoothNoise(x / 9.0f, z / 9.0f) - 4.0f;
                // The ridge grows where the sine is positive: north of z = −120, reaching nearly
                // its full 34 units at the edge (136 / 90 is about 1.51 radians). The sine comes
                // round again south of about z = 163, so that edge rises too. max() keeps the
                // negative half from digging a valley.
                h += 34.0f * std::max(0.0f, std::sin((-z - 120.0f) / 90.0f)) *
                     (0.6f + 0.4f * smoothNoise(x / 25.0f, 3));
                const float lake = std::hypot(x - 110.0f, z - 120.0f);
                // A cone-shaped hollow: 9 units off the ground at the middle, 4.5 at 35 units out
                // and nothing from 70 on. The max() stops the term from raising the ground farther
                // away.
                h -= 9.0f * std::max(0.0f, 1.0f - lake / 70.0f);
                // The road is levelled into the slope.
                const float road = std::fabs(z - roadZ(x));
                // 0 within 4 units of the centre line, 1 from 12 units on; at 8 units it is 0.5,
                // so the height is halfway between the hills and the road's 3. The distance is
                // measured along z, not square to the road.
                const float level = std::clamp((road - 4.0f) / 8.0f, 0.0f, 1.0f);
                h = h * level + (1.0f - level) * 3.0f;
                heights[size_t(r * kSize + c)] = h;
            }
        // Cells, not samples, so both loops stop one short. Position is taken at the cell's
        // centre, hence the half, while the height is that of its first corner.
        for (int r = 0; r < kSize - 1; ++r)
            for (int c = 0; c < kSize - 1; ++c)
            {
                const float x = (float(c - kSize / 2) + 0.5f) * kCell,
                            z = (float(r - kSize / 2) + 0.5f) * kCell;
                const float h = sample(c, r);
                // Rise to the next column plus rise to the next row, in height units over one cell
                // and not divided by its size. A change of kCell would shift what counts as rock.
                const float slope = std::fabs(sample(c + 1, r) - h) + std::fabs(sample(c, r + 1) - h);
                unsigned char t = kTileGrass;
                // The order decides: the road wins over everything, sand over snow and rock, and
                // plants grow only on cells that stayed grass. The 3.5 is less than the 4 units of
                // levelled strip, so the centres of road cells lie on flat ground.
                if (std::fabs(z - roadZ(x)) < 3.5f)
                    t = kTileRoad;
                else if (h < kWater + 1.2f)
                    t = kTileSand;
                else if (h > 24.0f)
                    t = kTileSnow;
                else if (slope > 2.4f)
                    t = kTileRock;
                else if (smoothNoise(x / 6.0f, z / 6.0f) > 0.55f)
                    t |= kVegetation;
                tiles[size_t(r * (kSize - 1) + c)] = t;
            }
    }
    // Takes column first, then row. Indices are clamped, so asking for a neighbour past the border
    // returns the border sample, and a slope there comes out as zero.
    float sample(int c, int r) const
    {
        return heights[size_t(std::clamp(r, 0, kSize - 1) * kSize + std::clamp(c, 0, kSize - 1))];
    }
    // Hands out pointers into the two vectors, so the grid is usable only while this object lives
    // and the vectors keep their storage.
    sTerrainGrid grid() const { return {heights.data(), tiles.data(), kSize, kSize, kCell}; }
};

/// Unit vector the sunlight travels along: the light's -z turned by pitch about x, then yaw about y.
r3dBgfx::Vec3f sunTravel(float pitch, float yaw)
{
    // For the fixture's pitch −12 and yaw −72 this gives about (0.93, −0.21, −0.30): eastward,
    // slightly down and a little north. duskSun() turns the light node by the same two angles, so
    // baked shade, cascades and the traced crate shadow agree on a direction.
    const float p = pitch * 3.14159265f / 180.0f, y = yaw * 3.14159265f / 180.0f;
    const r3dBgfx::Vec3f afterPitch(0.0f, std::sin(p), -std::cos(p));
    return {afterPitch.z * std::sin(y), afterPitch.y, afterPitch.z * std::cos(y)};
}

// Builds the scene through the engine's resource and node calls. A test adds chunks and whatever
// else it needs, then the sun, a pipeline and a camera, and reads the picture back with
// drawPicture(). The materials and their textures are ready once SetUp() returns.
class TerrainRender : public rendertest::RendererTest
{
protected:
    static constexpr float kSunPitch = -12.0f;
    static constexpr float kSunYaw = -72.0f;

    void SetUp() override
    {
        RendererTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function only; without this check
        // the loads below would run on a renderer that did not start.
        if (HasFatalFailure())
            return;
        for (const char* shaderName : {"terrain.shader", "water.shader", "grass.shader", "decal.shader"})
            ASSERT_NE(loadContent(ResourceTypes::Shader, shaderName, std::string("shaders/") + shaderName), 0)
                << shaderName;
        for (const char* materialName : {"terrain_4layer", "terrain_lod", "terrain_asphalt",
                                         "terrain_editmode", "terrain_grass", "water", "decal"})
        {
            // The resource is named as the game names it, while the file is found by a path
            // relative to the renderer's content. material() and the mesh descriptions look it up
            // by this name, so the two strings must not be merged.
            const std::string name = std::string("levels/materials/") + materialName + ".material";
            ASSERT_NE(loadContent(ResourceTypes::Material, name,
                                  "../../levels/materials/" + std::string(materialName) + ".material"),
                      0)
                << name;
        }
        // The flag outlives the single test, so the command is registered once per program
        // although SetUp() runs for each test. The lambda captures nothing for the same reason:
        // the fixture it was made in is gone by the next test, so it reads only static data.
        static bool registered = false;
        if (!registered)
        {
            // Stands in for the lightmapper's command: the blob shadows' transform for the view.
            r3dBgfx::PipelineResource::registerCommand("TestTerrainLightmap", nullptr,
                                                       [](const r3dBgfx::PipelineCommand&, unsigned char view)
                                                       {
                                                           // Two vec4 rows, matching the 8 floats of
                                                           // sLightmapRows and the count given to
                                                           // createUniform().
                                                           bgfx::setUniform(lightmapUniform(), sLightmapRows,
                                                                            2);
                                                           // Submits an empty draw, so that bgfx processes the
                                                           // view even when nothing else is drawn in it.
                                                           bgfx::touch(view);
                                                       });
            registered = true;
        }
        // Each test has a graphics device of its own.
        lightmapUniform() = bgfx::createUniform("terrainLightmapUVTransform", bgfx::UniformType::Vec4, 2);
        // Comes after the material loads, because it sets samplers on those materials.
        bindTextures();
    }

    // Returns a reference, so SetUp() can store each test's new handle where the registered
    // command finds it. Until the first SetUp() has done so the handle is invalid.
    static bgfx::UniformHandle& lightmapUniform()
    {
        static bgfx::UniformHandle handle = {bgfx::kInvalidHandle};
        return handle;
    }

    // Serves as a lookup: SetUp() has loaded the materials under these names, and the handle is
    // used for setting samplers right away. The name includes the .material ending.
    int material(const char* name) const
    {
        return r3dAddResource(ResourceTypes::Material, (std::string("levels/materials/") + name).c_str(), 0);
    }

    // Only the data pointer is passed on, so the vector has to hold width × height pixels; nothing
    // here compares the sizes.
    static int texture(const char* name, int width, int height, const std::vector<uint32_t>& pixels)
    {
        return r3dCreateTexture(name, width, height, 1, 1, kNoMipmaps, pixels.data());
    }

    // Packs red into the lowest byte and alpha into the highest: rgba(1, 0.5, 0) is 0xFF0080FF.
    // Values beyond 0..1 saturate, which the sunlit texels rely on, as their sum of ambient and
    // sun can pass 1.
    static uint32_t rgba(float r, float g, float b, float a = 1.0f)
    {
        auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        return byte(r) | byte(g) << 8 | byte(b) << 16 | byte(a) << 24;
    }

    /// The level's baked pair (ground in shade, ground in sun with the hills' long shadows), the
    /// detail texture, the tile atlas, the grass pictures, the blob lightmap and the decal sheet.
    void bindTextures()
    {
        // One texel per cell, 256 × 256, so a texel can take its colour from the tile with the
        // same row and column.
        const int n = kSize - 1;
        std::vector<uint32_t> shade(size_t(n * n)), full(size_t(n * n));
        // Reversed, since both the normal's dot product and the march need the direction from the
        // ground to the sun, about (−0.93, 0.21, 0.30).
        const r3dBgfx::Vec3f toSun = sunTravel(kSunPitch, kSunYaw) * -1.0f;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                // Drops the vegetation bit; a grass cell with plants would otherwise be compared
                // as 0x81.
                const unsigned char t = terrain.tiles[size_t(r * n + c)] & 0x7F;
                const float v = 0.85f + 0.3f * smoothNoise(float(c) / 3.0f, float(r) / 3.0f);
                float albedo[3] = {0.34f, 0.36f, 0.17f};
                if (t == kTileSand)
                    albedo[0] = 0.62f, albedo[1] = 0.52f, albedo[2] = 0.36f;
                else if (t == kTileRock)
                    albedo[0] = 0.40f, albedo[1] = 0.34f, albedo[2] = 0.30f;
                else if (t == kTileSnow)
                    albedo[0] = 0.85f, albedo[1] = 0.84f, albedo[2] = 0.88f;
                else if (t == kTileRoad)
                    albedo[0] = 0.20f, albedo[1] = 0.19f, albedo[2] = 0.19f;
                const float h = terrain.sample(c, r);
                // The ground's normal from the rises to the next column and row. Level ground
                // gives (0, 2, 0), which becomes straight up; a rise of 2 towards +x gives (−2, 2,
                // 0), leaning back 45 degrees.
                r3dBgfx::Vec3f normal(-(terrain.sample(c + 1, r) - h), kCell,
                                      -(terrain.sample(c, r + 1) - h));
                normal = normal * (1.0f / normal.length());
                // Ground facing away from the sun gets 0, and the march below is then skipped by
                // its own condition.
                float sun = std::max(0.0f, normal.dot(toSun));
                // March towards the sun: a hill in the way casts the long evening shadow.
                for (float s = 1.0f; s < 120.0f && sun > 0.0f; s += 1.0f)
                {
                    // Each step goes 2 units along the ray, converted to cells for the lookup, and
                    // climbs about 0.42. With fewer than 120 steps, hills up to some 238 units
                    // away can cast a shadow.
                    const float x = float(c) + toSun.x * s * 2.0f / kCell,
                                z = float(r) + toSun.z * s * 2.0f / kCell;
                    // Past the border there is nothing left to block the light, so the texel keeps
                    // its sun. The test also leaves only non-negative coordinates, for which int()
                    // below rounds down.
                    if (x < 0 || z < 0 || x >= float(kSize - 1) || z >= float(kSize - 1))
                        break;
                    // The 0.3 of slack keeps small bumps beside the texel from shading it. Setting
                    // the sun to 0 also ends the loop.
                    if (terrain.sample(int(x), int(z)) > h + toSun.y * s * 2.0f + 0.3f)
                        sun = 0.0f;
                }
                const float up = 0.5f + 0.5f * normal.y;
                float amb[3], lit[3];
                for (int k = 0; k < 3; ++k)
                {
                    // Weighs the two ambient colours by how far the normal points up: level ground
                    // has up = 1 and takes the top colour alone, a slope of 45 degrees about 0.85
                    // of it.
                    amb[k] = albedo[k] * v * (kAmbientBottom[k] + (kAmbientTop[k] - kAmbientBottom[k]) * up) *
                             1.6f;
                    // Sunlight is added on top of the ambient part, so where a hill blocks the sun
                    // both textures hold the same colour.
                    lit[k] = amb[k] + albedo[k] * v * kSunColour[k] * sun;
                }
                // v runs from 1 at the first row down, so the rows go in turned over.
                const size_t at = size_t((n - 1 - r) * n + c);
                shade[at] = rgba(amb[0], amb[1], amb[2]);
                full[at] = rgba(lit[0], lit[1], lit[2]);
            }
        const int shadeTex = texture("test_tex0", n, n, shade), fullTex = texture("test_tex1", n, n, full);

        std::vector<uint32_t> detail(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // Wraps every 16 texels, as the texture repeats.
                const float fine = smoothNoise(float(x % 16) / 2.0f, float(y % 16) / 2.0f) - 0.5f;
                const float coarse = smoothNoise(float(x) / 8.0f, float(y) / 8.0f) - 0.5f;
                // Offsets around 0.5 in all four channels, so the detail varies the ground about a
                // middle value; red and blue take the fine noise alone.
                detail[size_t(y * 64 + x)] = rgba(0.5f + 0.12f * fine, 0.5f + 0.1f * coarse + 0.06f * fine,
                                                  0.5f + 0.04f * fine, 0.5f + 0.2f * fine);
            }
        const int detailTex = texture("test_detail", 64, 64, detail);

        // The atlas: tile 5 (row 0 from the bottom, as v = 0 is t = 1; column 5) is asphalt with a faded
        // centre line every 7 cells.
        std::vector<uint32_t> atlas(512 * 512, rgba(0.3f, 0.34f, 0.16f));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const float g = 0.26f + 0.06f * hash(x, y);
                // Nine rows of paint, nine without: rows 0 to 8 are painted, 9 to 17 are not. The
                // line is 4 texels wide in the middle of the 64.
                const bool line = (y / 9) % 2 == 0 && x >= 30 && x < 34;
                // Writes the last 64 rows of the picture (448 to 511) and columns 320 to 383,
                // which is column 5, the value of kTileRoad. The rest of the atlas keeps the plain
                // grass colour.
                atlas[size_t((448 + y) * 512 + 5 * 64 + x)] =
                    line ? rgba(0.7f, 0.62f, 0.4f) : rgba(g, g * 0.97f, g * 0.95f);
            }
        const int atlasTex = texture("test_atlas", 512, 512, atlas);

        // Four tufts side by side, roots at the bottom: tapered blades leaning out from the root.
        std::vector<uint32_t> grass(256 * 64, 0);
        for (int tuft = 0; tuft < 4; ++tuft)
            for (int blade = 0; blade < 9; ++blade)
            {
                // Blades 0 to 8 lean from left to right, with blade 4 nearly upright; the hash
                // shifts each a little, so the four tufts differ.
                const float lean = (float(blade) - 4.0f) * 0.05f + 0.04f * (hash(blade, tuft) - 0.5f);
                const float tall = 0.6f + 0.4f * hash(tuft, blade);
                for (int y = 0; y < 64; ++y)
                {
                    // Height above the root: 1 at the first row, 1/64 at the last. Rows above the
                    // blade's own height are skipped and stay fully transparent from the zero
                    // fill.
                    const float up = 1.0f - float(y) / 64.0f;
                    if (up > tall)
                        continue;
                    // The lean grows with the square of the height, so a blade leaves the root
                    // upright and bends towards its tip. The width below shrinks linearly to
                    // nothing at the tip.
                    const float centre = 0.5f + lean * up * 6.0f * up + 0.03f * (float(blade) - 4.0f);
                    const float half = 0.035f * (1.0f - up / tall);
                    for (int x = 0; x < 64; ++x)
                        if (std::fabs(float(x) / 64.0f - centre) < half)
                            grass[size_t(y * 256 + tuft * 64 + x)] =
                                rgba(0.36f + 0.25f * up, 0.42f + 0.2f * up, 0.16f + 0.05f * up, 1.0f);
                }
            }
        const int grassTex = texture("test_grass", 256, 64, grass);

        // The blob lightmap: white, with soft dark spots under the crates.
        std::vector<uint32_t> blobs(128 * 128, rgba(1, 1, 1));
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
            {
                float lit = 1.0f;
                for (const r3dBgfx::Vec3f& crate : crates())
                {
                    // Texel to world: column 0 is x = −60, column 32 is −30 and column 64 is 0.
                    // The rows stored in sLightmapRows do the reverse, so both have to change
                    // together.
                    const float wx = kLightmapX + float(x) / 128.0f * kLightmapSpan,
                                wz = kLightmapZ + float(y) / 128.0f * kLightmapSpan;
                    const float d = std::hypot(wx - crate.x, wz - crate.z);
                    // Right under a crate a quarter of the light is left; about 3.2 units away (d²
                    // = 10) it is 0.72. Multiplying the crates' factors, rather than subtracting,
                    // keeps overlapping spots above zero.
                    lit *= 1.0f - 0.75f * std::exp(-d * d / 10.0f);
                }
                blobs[size_t(y * 128 + x)] = rgba(lit, lit, lit);
            }
        const int blobTex = texture("test_lightmap", 128, 128, blobs);
        // Each row of four is meant for (x, z, 1): scale, scale and offset. With the window from
        // −60 to 60 the offset is 0.5, so x = −30 gives −0.25 + 0.5 = 0.25, which is column 32 of
        // 128.
        sLightmapRows[0] = 1.0f / kLightmapSpan, sLightmapRows[1] = 0.0f;
        sLightmapRows[2] = -kLightmapX / kLightmapSpan, sLightmapRows[3] = 0.0f;
        sLightmapRows[4] = 0.0f, sLightmapRows[5] = 1.0f / kLightmapSpan;
        sLightmapRows[6] = -kLightmapZ / kLightmapSpan, sLightmapRows[7] = 0.0f;

        std::vector<uint32_t> splat(64 * 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // 31.5 is the middle of 64 texels, so d is 0 at the centre and near 1 at the
                // sides.
                const float d = std::hypot(float(x) - 31.5f, float(y) - 31.5f) / 32.0f;
                // The stain's radius varies with the angle, between 0.75 and 1 for noise in 0..1,
                // which makes its outline ragged. Texels beyond it get alpha 0, and inside alpha
                // falls from 0.85 at the middle.
                const float edge =
                    0.75f + 0.25f * smoothNoise(std::atan2(float(y) - 31.5f, float(x) - 31.5f) * 3.0f, 1.0f);
                splat[size_t(y * 64 + x)] =
                    rgba(0.05f, 0.04f, 0.03f, d < edge ? 0.85f * (1.0f - d * d) : 0.0f);
            }
        const int splatTex = texture("test_splat", 64, 64, splat);

        // The chunks and the coarse model get the same baked pair and detail, so the ground keeps
        // its colours where one gives way to the other.
        for (const char* name : {"terrain_4layer.material", "terrain_lod.material"})
        {
            r3dSetMaterialSampler(material(name), "albedoAmbientMap", shadeTex, 0, true);
            r3dSetMaterialSampler(material(name), "albedoFullMap", fullTex, 0, true);
            r3dSetMaterialSampler(material(name), "albedo2Map", detailTex, 0, true);
        }
        // The blob shadows go to the two materials named here and not to the coarse one.
        r3dSetMaterialSampler(material("terrain_4layer.material"), "terrainLightmap", blobTex, 0, true);
        r3dSetMaterialSampler(material("terrain_asphalt.material"), "terrainLightmap", blobTex, 0, true);
        r3dSetMaterialSampler(material("terrain_asphalt.material"), "albedoMap", atlasTex, 0, true);
        r3dSetMaterialSampler(material("terrain_editmode.material"), "albedoMap", atlasTex, 0, true);
        r3dSetMaterialSampler(material("terrain_grass.material"), "albedoMap", grassTex, 0, true);
        EXPECT_TRUE(r3dSetMaterialSampler(material("decal.material"), "albedoMap", splatTex, 0, true));
    }

    // The lightmap covers a square window of the world, x and z from −60 to 60. Crates have to
    // stand well inside it for their blob to be drawn.
    static constexpr float kLightmapX = -60.0f, kLightmapZ = -60.0f, kLightmapSpan = 120.0f;
    // Static, because the registered command cannot reach the fixture; bindTextures() fills it
    // before anything is drawn.
    static inline float sLightmapRows[8] = {};

    /// Crates standing by the road near the ground camera.
    static std::vector<r3dBgfx::Vec3f> crates()
    {
        // y is left at 0 and looked up by addCrates(). The offsets of 6 to 7 units put the crates
        // outside the levelled strip, on the bank that blends into the hills. The second position
        // is repeated by hand in the crate shadow test.
        return {{-30.0f, 0.0f, DuskTerrain::roadZ(-30.0f) + 6.0f},
                {-22.0f, 0.0f, DuskTerrain::roadZ(-22.0f) - 6.5f},
                {-12.0f, 0.0f, DuskTerrain::roadZ(-12.0f) + 7.0f}};
    }

    /// Every chunk of the terrain as its own model, placed at its origin; their nodes in index order.
    std::vector<int> buildChunks(bool preBaked)
    {
        const sTerrainGrid grid = terrain.grid();
        sTerrainLook look;
        // The middle between the two ambient colours, channel by channel: red is 0.5 × (0.30 +
        // 0.50) = 0.40.
        look.midAmbient = Tovk::vec3(0.5f * (kAmbientBottom[0] + kAmbientTop[0]),
                                     0.5f * (kAmbientBottom[1] + kAmbientTop[1]),
                                     0.5f * (kAmbientBottom[2] + kAmbientTop[2]));
        look.sun = Tovk::vec3(kSunColour[0], kSunColour[1], kSunColour[2]);
        sTerrainStreams streams;
        // The constructor points the streams at buffers inside data, each sized for the largest
        // chunk. The same buffers are refilled for each chunk, so one has to be loaded before the
        // next is built, and data has to outlive every use of streams.
        Tovk::cRenderResGeometryData data(kVertices, kIndices, &streams.positions, &streams.indices,
                                          &streams.normals, nullptr, nullptr, &streams.texCoords, nullptr,
                                          &streams.colours);
        cTerrainChunkBuilder builder;
        std::vector<int> nodes;
        const int columns = cTerrainChunkBuilder::chunkColumns(grid),
                  rows = cTerrainChunkBuilder::chunkRows(grid);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
            {
                const sTerrainChunkCounts counts =
                    builder.build(grid, terrain.types, look, kWater, preBaked, c, r, streams);
                // Runs between the build and getData(), because it works on the normals just
                // written. The coarse model and the decals have no normal stream and leave it out.
                data.packTangents();
                // Row by row, so chunk 17 is row 1, column 1. placeForCamera() turns the index
                // back into row and column and relies on this order.
                const int index = r * columns + c;
                const std::string geometryName = "heightmap_geom_" + std::to_string(index);
                const int geometry = r3dAddResource(ResourceTypes::Geometry, geometryName.c_str(), 0);
                EXPECT_TRUE(r3dLoadResource(geometry, data.getData(), int(data.getSize())));
                // The counts of this chunk decide the index and vertex ranges, as the buffers may
                // hold leftovers of the chunk before.
                std::vector<Tovk::sRenderResModelMeshDesc> meshes =
                    terrainChunkMeshes(counts, preBaked, "levels/materials/water.material");
                char text[4096];
                const int length = Tovk::sRenderResModelMeshDesc::print(
                    text, sizeof(text), geometryName.c_str(), meshes.data(), int(meshes.size()));
                const int model = r3dAddResource(ResourceTypes::Model,
                                                 ("heightmap_model_" + std::to_string(index)).c_str(), 0);
                EXPECT_TRUE(r3dLoadResource(model, text, length));
                const int node = r3dAddModel(1, model);
                EXPECT_NE(node, 0);
                // The vertices are relative to the chunk, so the node's transform carries it to
                // its place; lowering a chunk later needs no new geometry.
                r3dSetNodeTransform(node, cTerrainChunkBuilder::chunkOriginX(grid, c), 0.0f,
                                    cTerrainChunkBuilder::chunkOriginZ(grid, r), 0, 0, 0, 1, 1, 1);
                nodes.push_back(node);
            }
        return nodes;
    }

    /// The pre-simplified mesh: every eighth sample, grid-local, split as the chunks are.
    int buildCoarse()
    {
        std::vector<Tovk::vec3> vertices;
        std::vector<int> indices;
        // 256 / 8 + 1 = 33 samples a side: 1089 vertices and 32 × 32 × 6 = 6144 indices. The step
        // has to divide 256, or the last row and column would miss the terrain's border.
        const int step = 8, side = (kSize - 1) / step + 1;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                vertices.emplace_back(float(c * step) * kCell, terrain.sample(c * step, r * step),
                                      float(r * step) * kCell);
        for (int r = 0; r + 1 < side; ++r)
            for (int c = 0; c + 1 < side; ++c)
            {
                // Both triangles share the diagonal from p10 to p01 and wind the same way, so
                // neither is turned away from the viewer.
                const int p00 = r * side + c, p10 = p00 + 1, p01 = p00 + side, p11 = p01 + 1;
                indices.insert(indices.end(), {p00, p01, p10, p10, p01, p11});
            }
        float* positions = nullptr;
        float* texCoords = nullptr;
        unsigned* colours = nullptr;
        unsigned* out = nullptr;
        // Sets the four pointers to storage inside data, which buildTerrainCoarseStreams() then
        // fills; data must stay alive until the geometry is loaded.
        Tovk::cRenderResGeometryData data(int(vertices.size()), int(indices.size()), &positions, &out,
                                          nullptr, nullptr, nullptr, &texCoords, nullptr, &colours);
        buildTerrainCoarseStreams(terrain.grid(), terrain.types, vertices, indices, positions, texCoords,
                                  colours, out);
        const int geometry = r3dAddResource(ResourceTypes::Geometry, "heightmap_geom_lod", 0);
        EXPECT_TRUE(r3dLoadResource(geometry, data.getData(), int(data.getSize())));
        // The last vertex is inclusive, hence the − 1: 1089 vertices are the range 0 to 1088.
        Tovk::sRenderResModelMeshDesc mesh(kTerrainMesh::kTerrain, kTerrainMaterial::kCoarse, 0,
                                           int(indices.size()), 0, int(vertices.size()) - 1,
                                           Tovk::eRenderPrimitiveType::Triangles);
        char text[1024];
        const int length =
            Tovk::sRenderResModelMeshDesc::print(text, sizeof(text), "heightmap_geom_lod", &mesh, 1);
        const int model = r3dAddResource(ResourceTypes::Model, "heightmap_model_lod", 0);
        EXPECT_TRUE(r3dLoadResource(model, text, length));
        const int node = r3dAddModel(1, model);
        // The vertices run from 0 to 512, so the node moves them by −256 to lie over the chunks,
        // which are placed about the origin.
        r3dSetNodeTransform(node, -float(kSize - 1) * kCell / 2.0f, 0.0f, -float(kSize - 1) * kCell / 2.0f, 0,
                            0, 0, 1, 1, 1);
        return node;
    }

    /// Crates on the ground, lit and shadowed by the mesh shader, with their blob shadows below.
    void addCrates()
    {
        const int crateMaterial = loadText(ResourceTypes::Material, "crate.material",
                                           "Shader = mesh.shader ShaderFlag _F19_ReceiveShadow = true "
                                           "ShaderFlag _F16_DiffuseColor = true "
                                           "float4 matDiffuseCol = [ 0.55, 0.38, 0.22, 1 ]");
        // ASSERT returns from the function with no value, which is why this helper is void, while
        // those that return handles use EXPECT.
        ASSERT_NE(crateMaterial, 0);
        rendertest::Mesh box;
        box.box({-1.2f, 0.0f, -1.2f}, {1.2f, 2.4f, 1.2f});
        ASSERT_NE(geometry("crate.geo", box), 0);
        // The qualifier is needed: within its own initialiser the new variable already hides the
        // fixture's model() function.
        const int model = RendererTest::model("crate.r3d", "crate.geo", box, "crate.material");
        for (const r3dBgfx::Vec3f& p : crates())
        {
            const int node = r3dAddModel(1, model);
            // Sunk by 0.2, so that on a slope the lower side shows less of a gap. The yaw depends
            // on x, so each crate stands at another angle.
            r3dSetNodeTransform(node, p.x, terrain.grid().heightAt(p.x, p.z) - 0.2f, p.z, 0, 25.0f * p.x, 0,
                                1, 1, 1);
        }
    }

    /// Two stains lying on the road, drawn through the decal material.
    void addDecals()
    {
        float* positions = nullptr;
        float* texCoords = nullptr;
        unsigned* colours = nullptr;
        unsigned* indices = nullptr;
        Tovk::cRenderResGeometryData data(8, 12, &positions, &indices, nullptr, nullptr, nullptr, &texCoords,
                                          nullptr, &colours);
        // x, distance from the road's centre line along z, and half the side length, so the first
        // stain is 7 units wide.
        const float spots[2][3] = {{-18.0f, 0.0f, 3.5f}, {-6.0f, 0.0f, 2.5f}};
        for (int d = 0; d < 2; ++d)
        {
            const float x = spots[d][0], z = DuskTerrain::roadZ(x) + spots[d][1], half = spots[d][2];
            // One height, taken at the middle, serves all four corners, which suits the road
            // because it is levelled there. The 0.3 lifts the quad clear of the ground, so the two
            // do not fight for depth.
            const float y = terrain.grid().heightAt(x, z) + 0.3f;
            const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
            for (int k = 0; k < 4; ++k)
            {
                float* p = positions + (d * 4 + k) * 3;
                p[0] = x + corners[k][0], p[1] = y, p[2] = z + corners[k][1];
                // Bit 0 of k is u and bit 1 is v, in the order of the corners above: k = 2 is the
                // corner (−half, half) and gets (0, 1).
                texCoords[(d * 4 + k) * 2] = float(k & 1), texCoords[(d * 4 + k) * 2 + 1] = float(k >> 1);
                // Vertex colour tells the stains apart: the first leaves the texture as it is, the
                // second tints it dark red.
                colours[d * 4 + k] = rgba(d ? 0.55f : 1.0f, d ? 0.1f : 1.0f, d ? 0.08f : 1.0f, 0.9f);
            }
            // Six indices per quad and four vertices: the second quad writes from index 6 on and
            // refers to vertices 4 to 7.
            writeTerrainQuadIndices(indices + d * 6, unsigned(d * 4));
        }
        const int geometry = r3dAddResource(ResourceTypes::Geometry, "decals.geo", 0);
        ASSERT_TRUE(r3dLoadResource(geometry, data.getData(), int(data.getSize())));
        // The counts in the text repeat those given to data: 12 indices, and vertices 0 to 7
        // inclusive. A third stain would have to change both, and the loop bound.
        const int model = loadText(
            ResourceTypes::Model, "decals.r3d",
            "Model m { geometry = decals.geo Mesh decals { material = levels/materials/decal.material "
            "batchStart = 0 batchCount = 12 vertRStart = 0 vertREnd = 7 } }");
        ASSERT_NE(model, 0);
        ASSERT_NE(r3dAddModel(1, model), 0);
    }

    /// The scene's pipeline: the sun's cascades, a clear, the lit pass with the environment's
    /// uniforms, and the decals.
    int duskPipeline(const char* name, const float* clear, bool fog)
    {
        char text[2048];
        // The values after the text have to follow the order of its %f marks. Without fog its
        // strengths become 0, so an uncovered pixel keeps the clear colour exactly.
        // TestTerrainLightmap stands ahead of the draws in its view, since they read the uniform
        // it sets.
        std::snprintf(text, sizeof(text),
                      "#ifdef _FLAG_SHADOWMAP\n"
                      "ViewGen ShadowMap { context = SHADOWMAP mapWidth = 2048 mapHeight = 512 }\n"
                      "#endif\n"
                      "View clear { Clear { depth = true color = true colorValue = { %f, %f, %f, 1.0 } } }\n"
                      "View forward {\n"
                      " SetUniform { uniform = u_ambientColor value = { 0.26, 0.2, 0.26, 0.0 } }\n"
                      " SetUniform { uniform = u_fogParams value = { 40.0, 420.0, %f, 0.0 } }\n"
                      " SetUniform { uniform = u_fogColor value = { %f, %f, %f, 0.0 } }\n"
                      " SetUniform { uniform = uview_fogDensity value = { %f, 1.6, 0.0, 0.0 } }\n"
                      " SetUniform { uniform = uview_fogColor value = { %f, %f, %f, 0.0 } }\n"
                      " SetUniform { uniform = uview_lightAmbientBottom value = { %f, %f, %f, 0.0 } }\n"
                      " SetUniform { uniform = uview_lightAmbientTop value = { %f, %f, %f, 0.0 } }\n"
                      " SetUniform { uniform = uview_time value = { 3.0, 0.0, 0.0, 0.0 } }\n"
                      " TestTerrainLightmap { }\n"
                      " GenerateLightData { generateMask = false }\n"
                      " DrawRenderable { context = AMBIENT useFirstLight = true }\n"
                      " DrawRenderable { context = GEOMETRY }\n"
                      "}\n",
                      clear[0], clear[1], clear[2], fog ? 0.8f : 0.0f, kFogColour[0], kFogColour[1],
                      kFogColour[2], fog ? 1.0f / 430.0f : 0.0f, kFogColour[0], kFogColour[1], kFogColour[2],
                      kAmbientBottom[0], kAmbientBottom[1], kAmbientBottom[2], kAmbientTop[0], kAmbientTop[1],
                      kAmbientTop[2]);
        const int handle = loadText(ResourceTypes::Pipeline, name, text);
        EXPECT_NE(handle, 0) << text;
        return handle;
    }

    int duskSun()
    {
        const int node = r3dAddLightNode(1, "sun", 0, "LIGHTING", "SHADOWMAP");
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Directional);
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::ShadowMapCountI, 4);
        // Distances at which the four cascades end, in rising order and one for each shadow map
        // counted above. The 2048 × 512 map of the pipeline has room for four squares of 512.
        const float splits[4] = {18.0f, 45.0f, 110.0f, 260.0f};
        for (int i = 0; i < 4; ++i)
            r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowSplitsF, i, splits[i]);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowDepthMarginF, 0, 150.0f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowBiasF, 0, 0.0015f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::RadiusF, 0, 5000.0f);
        for (int k = 0; k < 3; ++k)
            r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, k, kSunColour[k]);
        // The same angles as in bindTextures() and in the crate shadow test; the light is
        // directional, so its position does not change the direction of the shadows.
        r3dSetNodeTransform(node, 0.0f, 40.0f, 0.0f, kSunPitch, kSunYaw, 0.0f, 1.0f, 1.0f, 1.0f);
        return node;
    }

    /// A camera drawing the pipeline into a picture-sized target.
    int duskCamera(int pipelineHandle, float x, float y, float z, float pitch, float yaw, float fov = 55.0f)
    {
        const int node = r3dAddCameraNode(1, "camera", pipelineHandle);
        // Named after the node, so that a second camera in a test gets a target of its own. The
        // member then refers to the newest one: drawPicture() reads that, so each camera is drawn
        // before the next is made.
        target = r3dCreateTexture(("target" + std::to_string(node)).c_str(), kPictureWidth, kPictureHeight, 1,
                                  1, 0x20 | 0x200, nullptr);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::OutTexResI, target);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::ViewportWidthI, kPictureWidth);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::ViewportHeightI, kPictureHeight);
        r3dSetupCameraView(node, fov, float(kPictureWidth) / float(kPictureHeight), 0.5f, 900.0f);
        r3dSetNodeTransform(node, x, y, z, pitch, yaw, 0.0f, 1.0f, 1.0f, 1.0f);
        return node;
    }

    rendertest::Picture drawPicture(int cameraNode)
    {
        // Renders with the given camera but reads back from the member target, which is the right
        // picture only for the camera made last.
        r3dRender(cameraNode);
        r3dFinalizeFrame();
        rendertest::Picture picture;
        picture.rgba.resize(size_t(kPictureWidth) * size_t(kPictureHeight) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(target, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                                   int(picture.rgba.size())));
        bgfx::frame();
        bgfx::frame();
        return picture;
    }

    /// Pixels of the clear colour inside the rectangle (bottom-left origin).
    static int backgroundPixels(const rendertest::Picture& p, int x0, int y0, int x1, int y1)
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                // A little tolerance on each channel, yet narrow enough that lit ground, with
                // green in it, is not counted.
                const std::array<int, 4> c = p.at(x, y);
                count += (c[0] > 250 && c[1] < 5 && c[2] > 250) ? 1 : 0;
            }
        return count;
    }

    /// Applies the distance rule to the chunks for a camera: shown and lowered near the radius.
    void placeForCamera(const std::vector<int>& chunks, float cameraX, float cameraZ, float radius)
    {
        const sTerrainGrid grid = terrain.grid();
        // Side of a chunk in world units, 16 cells × 2 = 32, used to give the distance rule the
        // chunk's far corner.
        const float size = float(kCells) * kCell;
        for (size_t i = 0; i < chunks.size(); ++i)
        {
            // The 16 is the number of chunks in a row: index 35 is column 3, row 2.
            const float ox = cTerrainChunkBuilder::chunkOriginX(grid, int(i) % 16);
            const float oz = cTerrainChunkBuilder::chunkOriginZ(grid, int(i) / 16);
            const sTerrainChunkLod lod =
                terrainChunkLod(cameraX, cameraZ, ox, oz, ox + size, oz + size, radius);
            // Chunks outside the radius are hidden and keep their last transform; when they come
            // back inside, the new height is set again. The ground they leave open is left to the
            // coarse model, if the test built one.
            r3dSetNodeFlags(chunks[i], 1, lod.inside, true);
            if (lod.inside)
                r3dSetNodeTransform(chunks[i], ox, lod.y, oz, 0, 0, 0, 1, 1, 1);
        }
    }

    // Constructed with the fixture, so it is complete before SetUp() runs bindTextures(), which
    // reads its heights and tiles.
    DuskTerrain terrain;
};

TEST_F(TerrainRender, ChunksCoverTheGroundWithoutCracks)
{
    const std::vector<int> chunks = buildChunks(true);
    ASSERT_EQ(chunks.size(), 256u);
    duskSun();
    const int pipe = duskPipeline("cracks.pipeline", kBackground, false);

    // Straight down over the whole terrain: every pixel is ground or water.
    const int above = duskCamera(pipe, 0.0f, 250.0f, 0.0f, -90.0f, 0.0f, 60.0f);
    // From 250 units up with a 60 degree view the picture reaches at most about 144 units north
    // and south and 231 east and west at height 0. That is inside the terrain's 256, so a magenta
    // pixel means a gap, not the world's edge.
    const rendertest::Picture top = drawPicture(above);
    top.writePng(picturePath("terrain_cracks_above"));
    EXPECT_EQ(backgroundPixels(top, 0, 0, kPictureWidth, kPictureHeight), 0);

    // Low over the ground, looking down the slope: below the hills no sky can show.
    const int low = duskCamera(pipe, -60.0f, 14.0f, -40.0f, -22.0f, -120.0f);
    const rendertest::Picture ground = drawPicture(low);
    ground.writePng(picturePath("terrain_cracks_ground"));
    // Rows count from the bottom, so this is the lower half. Its top row looks along the camera's
    // axis, 22 degrees below level, where ground has to be hit.
    EXPECT_EQ(backgroundPixels(ground, 0, 0, kPictureWidth, kPictureHeight / 2), 0);
}

TEST_F(TerrainRender, MixedLodCoversTheGroundAroundLoweredChunks)
{
    const std::vector<int> chunks = buildChunks(true);
    buildCoarse();
    duskSun();
    const int pipe = duskPipeline("lod.pipeline", kBackground, false);
    // A radius that ends mid-terrain, so that lowered chunks meet the coarse model in view.
    placeForCamera(chunks, 0.0f, 0.0f, 110.0f);
    const int above = duskCamera(pipe, 0.0f, 250.0f, 0.0f, -90.0f, 0.0f, 60.0f);
    const rendertest::Picture top = drawPicture(above);
    top.writePng(picturePath("terrain_lod_above"));
    EXPECT_EQ(backgroundPixels(top, 0, 0, kPictureWidth, kPictureHeight), 0);

    // With the chunks hidden the coarse model alone still covers the ground.
    placeForCamera(chunks, 5000.0f, 5000.0f, 1.0f);
    // Reuses the camera and its target. The position given to placeForCamera() is only an input to
    // the distance rule, so one far away with radius 1 hides all chunks without moving the view.
    const rendertest::Picture coarse = drawPicture(above);
    EXPECT_EQ(backgroundPixels(coarse, 0, 0, kPictureWidth, kPictureHeight), 0);
}

TEST_F(TerrainRender, ACratesSunShadowDarkensTheDetailChunksAndTheCoarseGroundAlike)
{
    // Near the camera the coarse model lies over the chunks wherever its plainer surface rises above
    // theirs, so either may be the ground a shadow falls on.
    const std::vector<int> chunks = buildChunks(true);
    // Keeps the handle, because the coarse model is switched on and off below; the other tests
    // leave it shown.
    const int coarse = buildCoarse();
    duskSun();
    const int pipe = duskPipeline("crate-shadow.pipeline", kBackground, false);
    const float x = -22.0f, z = DuskTerrain::roadZ(-22.0f) - 6.5f;
    const float foot = terrain.grid().heightAt(x, z);
    ASSERT_NE(loadText(ResourceTypes::Material, "lone.material", "Shader = mesh.shader"), 0);
    rendertest::Mesh box;
    box.box({-1.2f, 0.0f, -1.2f}, {1.2f, 2.4f, 1.2f});
    ASSERT_NE(geometry("lone.geo", box), 0);
    const int crate = r3dAddModel(1, model("lone.r3d", "lone.geo", box, "lone.material"));
    ASSERT_NE(crate, 0);
    // The shadow points below assume this foot height and no rotation.
    r3dSetNodeTransform(crate, x, foot - 0.2f, z, 0, 0, 0, 1, 1, 1);
    const int cam = duskCamera(pipe, x, foot + 45.0f, z, -90.0f, 0.0f, 50.0f);

    // Points of the crate's middle followed along the sunlight down to the ground; the blob shadows
    // of this scene lie elsewhere.
    const r3dBgfx::Vec3f travel = sunTravel(kSunPitch, kSunYaw);
    std::vector<r3dBgfx::Vec3f> shadows;
    for (const float height : {0.8f, 1.2f, 1.6f})
    {
        // Walks along the light in steps of 0.02 until below the ground. On level ground a point
        // 0.8 up lands about 3.8 units away and one 1.6 up about 7.5, clear of the crate's own
        // half width of 1.2, so the camera above sees ground there.
        r3dBgfx::Vec3f p(x, foot + height, z);
        while (p.y > terrain.grid().heightAt(p.x, p.z))
            p = p + travel * 0.02f;
        shadows.push_back(p);
    }
    auto pixel = [&](const r3dBgfx::Vec3f& p)
    {
        // Brings the camera's matrices up to date first, as its transform was set but may not have
        // been applied yet.
        r3dBgfx::Modules::sceneMan().updateNodes();
        auto* node = static_cast<r3dBgfx::CameraNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(cam));
        // Clip space to pixels: after the division by w, −1 to 1 becomes 0 to 480 across and 0 to
        // 300 up, so a point on the axis falls on (240, 150). y grows upwards, as the picture's
        // rows do.
        const r3dBgfx::Vec4f clip =
            node->getCullProjection() * (node->getViewMatrix() * r3dBgfx::Vec4f(p, 1.0f));
        return std::array<int, 2>{int((0.5f + 0.5f * clip.x / clip.w) * float(kPictureWidth)),
                                  int((0.5f + 0.5f * clip.y / clip.w) * float(kPictureHeight))};
    };
    auto brightness = [](const rendertest::Picture& picture, const std::array<int, 2>& at)
    {
        int sum = 0;
        // The mean of 3 × 3 pixels, so the ground's fine texture or a rounding of the position
        // does not decide the result.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += picture.brightness(at[0] + dx, at[1] + dy);
        return sum / 9;
    };
    for (const bool chunksShown : {true, false})
    {
        SCOPED_TRACE(chunksShown ? "the detail chunks" : "the coarse ground");
        if (chunksShown)
            placeForCamera(chunks, x, z, 250.0f);
        else
            placeForCamera(chunks, 5000.0f, 5000.0f, 1.0f);
        // Exactly one of the two grounds is shown in each pass, so the result belongs to that
        // ground alone.
        r3dSetNodeFlags(coarse, 1, !chunksShown, true);
        // Needed in the second pass, as the first one ends with the crate hidden.
        r3dSetNodeFlags(crate, 1, true, true);
        const rendertest::Picture with = drawPicture(cam);
        with.writePng(
            picturePath(chunksShown ? "terrain_crate_shadow_chunks" : "terrain_crate_shadow_coarse"));
        r3dSetNodeFlags(crate, 1, false, true);
        // The same view with only the crate gone. Baked shade and the blob spots are in both
        // pictures, so the difference is the shadow cast live.
        const rendertest::Picture without = drawPicture(cam);
        for (const r3dBgfx::Vec3f& p : shadows)
        {
            const int shaded = brightness(with, pixel(p));
            const int open = brightness(without, pixel(p));
            // Shaded has to be under 80 percent of open, in whole numbers: with 100 in the open,
            // 79 passes and 80 fails.
            EXPECT_LT(shaded * 10, open * 8) << "with the crate " << shaded << ", without " << open;
        }
    }
}

TEST_F(TerrainRender, DuskPictures)
{
    const std::vector<int> chunks = buildChunks(true);
    buildCoarse();
    addCrates();
    addDecals();
    duskSun();
    // Clears to the fog colour, so distant ground fades into the sky without an edge.
    const int pipe = duskPipeline("dusk.pipeline", kFogColour, true);

    // South of the road, looking north across it: the low sun from the west throws the crates'
    // shadows long to the right.
    const float camX = -16.0f, camZ = -6.0f;
    placeForCamera(chunks, camX, camZ, 250.0f);
    const int ground = duskCamera(pipe, camX, terrain.grid().heightAt(camX, camZ) + 3.5f, camZ, -9.0f, 12.0f);
    const rendertest::Picture low = drawPicture(ground);
    low.writePng(picturePath("terrain_dusk_ground"));

    const int high = duskCamera(pipe, -200.0f, 95.0f, 190.0f, -24.0f, -47.0f, 60.0f);
    // Placed anew for each camera, before its picture is drawn; with the set of the last view,
    // chunks near this camera could be hidden and far ones shown.
    placeForCamera(chunks, -200.0f, 190.0f, 250.0f);
    const rendertest::Picture above = drawPicture(high);
    above.writePng(picturePath("terrain_dusk_above"));

    // Close over the crates: their blob and cascaded shadows on the ground, the stains on the road.
    const int close = duskCamera(pipe, -20.0f, 40.0f, DuskTerrain::roadZ(-20.0f), -90.0f, 0.0f, 50.0f);
    placeForCamera(chunks, -20.0f, DuskTerrain::roadZ(-20.0f), 250.0f);
    const rendertest::Picture crateView = drawPicture(close);
    crateView.writePng(picturePath("terrain_dusk_crates"));

    // The picture is warm: red above blue over the lower half, where the ground is.
    long red = 0, blue = 0;
    // Row 0 is the bottom, so half the height covers the lower part of the picture.
    for (int y = 0; y < kPictureHeight / 2; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
        {
            red += low.at(x, y)[0];
            blue += low.at(x, y)[2];
        }
    EXPECT_GT(red, blue);
    // This pipeline does not clear to magenta, so here the count catches magenta that comes from
    // the drawing itself.
    EXPECT_EQ(backgroundPixels(low, 0, 0, kPictureWidth, kPictureHeight), 0);
}

} // namespace
