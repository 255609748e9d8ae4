/*
 * Turns a terrain recipe into a baked terrain: heights, tile paint, a coarse mesh, sun and shadow
 * maps, two ground textures and, if wanted, a picture from above. The build method runs the stages
 * in a fixed order, and they share their results through the baked terrain. A height field is
 * shaped first and then rounded to integer samples, and the later stages read the rounded heights.
 * The textures need the tiles and the sun maps, and the picture from above needs the sunlit
 * texture. Noise from a seeded integer hash makes the same recipe give the same result.
 */
#include "cTerrainBuilder.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

/// The classic 32-bit integer lattice noise, in [-1, 1].
float latticeNoise(int32_t a, int32_t b, uint32_t seed)
{
    // Unsigned arithmetic is needed here, because the products overflow and must wrap; negative
    // coordinates are cast and wrap too. The mask keeps 31 bits, so the quotient below lies
    // between 0 and 2. With a, b and seed all 0, n is 0 and m is 1376312589, which gives about
    // -0.28.
    uint32_t n = static_cast<uint32_t>(a) + 57u * static_cast<uint32_t>(b) + 131u * seed;
    n = (n << 13) ^ n;
    const uint32_t m = (n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - static_cast<float>(m) / 1073741824.0f;
}

/// A value in [0, 1) fixed by the cell and the seed, for choosing which cells carry grass.
float cellChance(int col, int row, uint32_t seed)
{
    // The factor 0.999 keeps the result between 0.0005 and 0.9995. A vegetation share of 1
    // therefore passes for every cell and a share of 0 for none.
    return 0.5f + 0.5f * latticeNoise(col * 3 + 17, row * 5 + 29, seed ^ 0x5bd1e995u) * 0.999f;
}

// Eases from 0 to 1 with no slope at either end, so blended ground meets its neighbours without a
// crease. Input outside 0 to 1 is clamped; 0.25 gives 0.15625 and 0.5 stays 0.5.
float smoothStep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Smoothly interpolated lattice noise at a point measured in lattice units.
float valueNoise(float x, float z, uint32_t seed)
{
    // Rounding down, not towards zero, keeps the fractions in 0 to 1 on the negative side of the
    // origin. For x = -0.25 the lattice column is -1 and the fraction 0.75.
    const float fx = std::floor(x), fz = std::floor(z);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float u = smoothStep(x - fx), v = smoothStep(z - fz);
    const float a = latticeNoise(c, r, seed), b = latticeNoise(c + 1, r, seed);
    const float d = latticeNoise(c, r + 1, seed), e = latticeNoise(c + 1, r + 1, seed);
    return (a + (b - a) * u) * (1.0f - v) + (d + (e - d) * u) * v;
}

/// Where samples and cells lie in the world: the terrain is centred on the origin.
struct sGrid
{
    int width;
    int height;
    float cell;

    // A row of 5 samples with a cell of 2 runs from -4 to 4: n samples span n - 1 cells.
    float sampleX(int col) const { return (col - (width - 1) * 0.5f) * cell; }
    float sampleZ(int row) const { return (row - (height - 1) * 0.5f) * cell; }
    size_t index(int col, int row) const { return size_t(row) * size_t(width) + size_t(col); }
};

sGrid gridOf(const sTerrainRecipe& recipe)
{
    return {recipe.width, recipe.height, recipe.cell};
}

/// Distance from a point to a polyline.
float distanceToPolyline(const std::vector<std::array<float, 2>>& points, float x, float z, float* nearX,
                         float* nearZ)
{
    // With fewer than two points the loop does not run: the result stays 1e30 and nearX and nearZ
    // keep the caller's values, so callers set them beforehand.
    float best = 1e30f;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const float ax = points[i][0], az = points[i][1];
        const float dx = points[i + 1][0] - ax, dz = points[i + 1][1] - az;
        const float lengthSquared = dx * dx + dz * dz;
        // Projects the point on the segment and clamps to its ends. For the segment (0, 0) to (10,
        // 0) and the point (13, 4), t is 1.3 and becomes 1, so the nearest point is (10, 0) at
        // distance 5. Two equal points in a row have no length and count as a single point, which
        // avoids dividing by zero.
        const float t = lengthSquared > 0.0f
                            ? std::clamp(((x - ax) * dx + (z - az) * dz) / lengthSquared, 0.0f, 1.0f)
                            : 0.0f;
        const float px = ax + t * dx, pz = az + t * dz;
        const float d = std::hypot(x - px, z - pz);
        // The strict comparison lets the earlier segment win a tie.
        if (d < best)
        {
            best = d;
            *nearX = px;
            *nearZ = pz;
        }
    }
    return best;
}

/// Bilinear height over the triangle split the game uses, from any heights of the grid's size.
float heightOn(const sGrid& grid, const std::vector<float>& heights, float x, float z)
{
    // The result counts in samples: on a grid 5 wide, x = 0 gives 2, the middle sample. The upper
    // limit stays just under the last sample (3.999 for 5), so that c + 1 is still a valid column.
    // Points outside the grid take the height at its edge. The grid needs at least two samples
    // each way.
    const float fx = std::clamp(x / grid.cell + grid.width / 2, 0.0f, grid.width - 1.001f);
    const float fz = std::clamp(z / grid.cell + grid.height / 2, 0.0f, grid.height - 1.001f);
    const int c = static_cast<int>(fx), r = static_cast<int>(fz);
    const float u = fx - c, v = fz - r;
    const float h00 = heights[grid.index(c, r)], h10 = heights[grid.index(c + 1, r)];
    const float h01 = heights[grid.index(c, r + 1)], h11 = heights[grid.index(c + 1, r + 1)];
    // The cell is cut along the diagonal from (1, 0) to (0, 1), and each half is a plane through
    // its own three corners. Both formulas agree on the diagonal. With h00 = h11 = 0 and h10 = h01
    // = 1 the middle is 1, where a four-corner average would give 0.5.
    if (v < 1.0f - u)
        return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

// Returns the first material of that name, or null if there is none. The pointer refers into the
// recipe's own list and holds only while that list is unchanged.
const sTerrainMaterial* findMaterial(const sTerrainRecipe& recipe, const std::string& name)
{
    for (const sTerrainMaterial& m : recipe.materials)
        if (m.name == name)
            return &m;
    return nullptr;
}

// The vector must not be zero, since its length is the divisor.
std::array<float, 3> unit(std::array<float, 3> v)
{
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

// Values outside 0 to 1 are clamped before scaling, so a negative light term becomes 0 and an
// overbright colour 255. Rounding is to the nearest step: 0.5 gives 128.
uint8_t toByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

float sBakedTerrain::heightAt(float x, float z) const
{
    return heightOn({width, height, cell}, heights, x, z);
}

// Returns false with `error` set by the stage that failed. A failure while shaping the heights
// leaves the terrain untouched, but one while painting comes after the sizes and heights have been
// stored, so the terrain must not be used then.
bool cTerrainBuilder::build(const sTerrainRecipe& recipe, sBakedTerrain& terrain, std::string& error)
{
    std::vector<float> heights;
    if (!makeHeights(recipe, heights, error))
        return false;
    terrain.width = recipe.width;
    terrain.height = recipe.height;
    terrain.cell = recipe.cell;
    terrain.water = recipe.water;
    terrain.groundTypeOverride = recipe.groundTypeOverride;
    // Everything after this point sees the heights as the game will: through the 16-bit samples.
    quantise(heights, terrain);
    if (!paintTiles(recipe, terrain, error))
        return false;
    buildCoarseMesh(recipe.lodStep, terrain);
    bakeSun(recipe, terrain);
    bakeTextures(recipe, terrain);
    if (recipe.minimap.wanted)
        drawMinimap(recipe.minimap, terrain);
    return true;
}

// Starts from one of three sources: the recipe's samples, a picture, or the flat base height.
// Samples win over a picture and get no noise, but hills, lakes, flats, roads and ramps still
// apply to them. They must hold width times height values, because the later steps index them by
// the grid.
bool cTerrainBuilder::makeHeights(const sTerrainRecipe& recipe, std::vector<float>& heights,
                                  std::string& error)
{
    const sGrid grid = gridOf(recipe);
    heights.assign(size_t(grid.width) * size_t(grid.height), recipe.base);
    if (!recipe.samples.empty())
    {
        heights = recipe.samples;
    }
    else if (!recipe.image.empty())
    {
        int w = 0, h = 0, channels = 0;
        // The last argument asks for one grey byte per pixel whatever the file holds. The buffer
        // belongs to this method until stbi_image_free below, and no path between the two returns
        // early.
        stbi_uc* grey = stbi_load(recipe.image.string().c_str(), &w, &h, &channels, 1);
        if (!grey)
        {
            error = "cannot read the height picture " + recipe.image.string() + ": " + stbi_failure_reason();
            return false;
        }
        // The picture is stretched over the grid; its top row is the far (+z) edge, as on a map.
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                // Scaling by w - 1 over width - 1 puts the outer samples exactly on the outer
                // pixels. With 9 pixels over 5 samples, column 1 reads pixel 2 and column 4 reads
                // pixel 8, where x1 is held at the last pixel.
                const float px = grid.width > 1 ? col * float(w - 1) / float(grid.width - 1) : 0.0f;
                const float py =
                    grid.height > 1 ? (grid.height - 1 - row) * float(h - 1) / float(grid.height - 1) : 0.0f;
                const int x0 = static_cast<int>(px), y0 = static_cast<int>(py);
                const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
                const float fx = px - x0, fy = py - y0;
                const auto at = [&](int x, int y)
                { return grey[size_t(y) * size_t(w) + size_t(x)] / 255.0f; };
                const float level = (at(x0, y0) * (1 - fx) + at(x1, y0) * fx) * (1 - fy) +
                                    (at(x0, y1) * (1 - fx) + at(x1, y1) * fx) * fy;
                // Black gives imageLow and white imageHigh; a low value above the high one turns
                // the relief upside down.
                heights[grid.index(col, row)] =
                    recipe.imageLow + (recipe.imageHigh - recipe.imageLow) * level;
            }
        stbi_image_free(grey);
    }
    if (recipe.samples.empty())
        addNoise(recipe, heights);
    // The order decides who wins where features overlap. Lakes cut into hills, flats overwrite
    // both, and roads then follow the levelled ground. Ramps come last because they add height; an
    // earlier ramp would be wiped out by a flat or road over it.
    addHills(recipe, heights);
    digLakes(recipe, heights);
    levelFlats(recipe, heights);
    levelRoads(recipe, heights);
    raiseRamps(recipe, heights);
    // Checked once after the last change and before quantise, whose range and rounding have no
    // meaning for an infinite or undefined height.
    for (float h : heights)
        if (!std::isfinite(h))
        {
            error = "the terrain's heights are not all finite numbers";
            return false;
        }
    return true;
}

// Adds octaves of noise, each with half the height and half the wavelength of the one before. An
// amplitude of 4 with 3 octaves moves the ground by at most 4 + 2 + 1 = 7. The early return also
// skips the division by the wavelength when no noise is wanted.
void cTerrainBuilder::addNoise(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    if (recipe.noiseAmplitude == 0.0f)
        return;
    const sGrid grid = gridOf(recipe);
    for (int row = 0; row < grid.height; ++row)
        for (int col = 0; col < grid.width; ++col)
        {
            float amplitude = recipe.noiseAmplitude, frequency = 1.0f / recipe.noiseWavelength, sum = 0.0f;
            for (int octave = 0; octave < recipe.noiseOctaves; ++octave)
            {
                // The octave number shifts the seed, so that the octaves do not repeat one
                // another's pattern.
                sum += amplitude * valueNoise(grid.sampleX(col) * frequency, grid.sampleZ(row) * frequency,
                                              recipe.seed + octave);
                amplitude *= 0.5f;
                frequency *= 2.0f;
            }
            heights[grid.index(col, row)] += sum;
        }
}

// Each hill is a cosine bell: full height at its centre, half at half its radius, and zero with no
// slope at the rim. Overlapping hills add up, and a negative height makes a hollow.
void cTerrainBuilder::addHills(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    const sGrid grid = gridOf(recipe);
    for (const sTerrainHill& hill : recipe.hills)
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                const float t =
                    std::hypot(grid.sampleX(col) - hill.x, grid.sampleZ(row) - hill.z) / hill.radius;
                if (t < 1.0f)
                    heights[grid.index(col, row)] +=
                        hill.height * 0.5f * (1.0f + std::cos(std::numbers::pi_v<float> * t));
            }
}

void cTerrainBuilder::digLakes(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    constexpr float kBankReach = 1.5f; ///< Banks rise from the rim out to this many radii.
    const sGrid grid = gridOf(recipe);
    for (const sTerrainLake& lake : recipe.lakes)
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                const float t =
                    std::hypot(grid.sampleX(col) - lake.x, grid.sampleZ(row) - lake.z) / lake.radius;
                float& h = heights[grid.index(col, row)];
                // The bed is a parabola that is `depth` below the water at the centre and reaches
                // the water level at the rim. Taking the minimum means a lake only lowers ground,
                // so a deeper bed from an earlier lake survives.
                if (t < 1.0f)
                    h = std::min(h, recipe.water - lake.depth * (1.0f - t * t));
                else if (t < kBankReach)
                    h = std::min(h, recipe.water +
                                        (h - recipe.water) * smoothStep((t - 1.0f) / (kBankReach - 1.0f)));
            }
}

// Flats are applied in list order, so a later one wins where two overlap. Between radius and
// margin the ground eases back: with height 2, ground at 6, radius 10 and margin 4, a sample at
// distance 12 gets 4. A margin of 0 leaves a sharp step and never reaches the division.
void cTerrainBuilder::levelFlats(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    const sGrid grid = gridOf(recipe);
    for (const sTerrainFlat& flat : recipe.flats)
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                const float d = std::hypot(grid.sampleX(col) - flat.x, grid.sampleZ(row) - flat.z);
                float& h = heights[grid.index(col, row)];
                if (d <= flat.radius)
                    h = flat.height;
                else if (d < flat.radius + flat.margin)
                    h = flat.height + (h - flat.height) * smoothStep((d - flat.radius) / flat.margin);
            }
}

void cTerrainBuilder::raiseRamps(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    const sGrid grid = gridOf(recipe);
    for (const sTerrainRamp& ramp : recipe.ramps)
    {
        const float yaw = ramp.yaw * std::numbers::pi_v<float> / 180.0f;
        // A yaw of 0 climbs towards +z and one of 90 towards +x. The ramp's position is the middle
        // of its low edge, not of its area.
        const float alongX = std::sin(yaw), alongZ = std::cos(yaw);
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                const float dx = grid.sampleX(col) - ramp.x, dz = grid.sampleZ(row) - ramp.z;
                const float along = dx * alongX + dz * alongZ;
                // Distance beyond the ramp's side edge: zero or negative on the ramp itself,
                // positive in the margin. The rise fades over the margin in a straight line, and
                // with a margin of 0 the test below skips what lies outside, so the division is
                // not reached.
                const float across = std::fabs(dx * alongZ - dz * alongX) - ramp.width * 0.5f;
                if (along < 0.0f || along > ramp.length || across > ramp.margin)
                    continue;
                const float side = across <= 0.0f ? 1.0f : 1.0f - across / ramp.margin;
                // The rise is added to the ground already there: halfway along a ramp of height 5
                // it is 2.5. Past the far end nothing is added, so the ground drops back there.
                heights[grid.index(col, row)] += ramp.height * (along / ramp.length) * side;
            }
    }
}

// Gives the samples across a road the height of the nearest point on its centre line, which makes
// the road level from side to side while it still climbs along its length. Outside the half width
// the height eases back to the ground over the margin.
void cTerrainBuilder::levelRoads(const sTerrainRecipe& recipe, std::vector<float>& heights)
{
    const sGrid grid = gridOf(recipe);
    for (const sTerrainRoad& road : recipe.roads)
    {
        if (!road.level)
            continue;
        // The road follows the ground under its centre line as it was before the road.
        const std::vector<float> before = heights;
        const float half = road.width * 0.5f;
        for (int row = 0; row < grid.height; ++row)
            for (int col = 0; col < grid.width; ++col)
            {
                float nx = 0.0f, nz = 0.0f;
                const float d =
                    distanceToPolyline(road.points, grid.sampleX(col), grid.sampleZ(row), &nx, &nz);
                if (d >= half + road.margin)
                    continue;
                const float centre = heightOn(grid, before, nx, nz);
                float& h = heights[grid.index(col, row)];
                h = d <= half || road.margin == 0.0f
                        ? centre
                        : centre + (h - centre) * smoothStep((d - half) / road.margin);
            }
    }
}

// Maps the lowest height to sample 0 and the highest to kSampleSteps, then rebuilds the heights
// from the rounded samples, so they differ slightly from the input. Level ground has no range: its
// samples are all 0 and its heights the minimum. The input must not be empty.
void cTerrainBuilder::quantise(const std::vector<float>& heights, sBakedTerrain& terrain)
{
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    terrain.minimum = *low;
    terrain.maximum = *high;
    const double range = double(terrain.maximum) - double(terrain.minimum);
    terrain.samples.resize(heights.size());
    terrain.heights.resize(heights.size());
    for (size_t i = 0; i < heights.size(); ++i)
    {
        const double step =
            range > 0.0 ? (double(heights[i]) - terrain.minimum) / range * sBakedTerrain::kSampleSteps : 0.0;
        terrain.samples[i] =
            static_cast<uint16_t>(std::clamp<long>(std::lround(step), 0, sBakedTerrain::kSampleSteps));
        terrain.heights[i] =
            terrain.minimum + (terrain.maximum - terrain.minimum) *
                                  (static_cast<float>(terrain.samples[i]) / sBakedTerrain::kSampleSteps);
    }
}

// Chooses one tile per cell, so there is one column and one row fewer than there are samples.
// Tiles given by the recipe are copied as they are, vegetation bit included, and must not
// outnumber the cells. With no tiles and no materials each cell keeps tile 0, which counts as
// success.
bool cTerrainBuilder::paintTiles(const sTerrainRecipe& recipe, sBakedTerrain& terrain, std::string& error)
{
    const int cols = terrain.width - 1, rows = terrain.height - 1;
    terrain.tiles.assign(size_t(cols) * size_t(rows), 0);
    if (!recipe.tiles.empty())
    {
        std::copy(recipe.tiles.begin(), recipe.tiles.end(), terrain.tiles.begin());
        return true;
    }
    if (recipe.materials.empty())
        return true;
    if (recipe.ground.empty())
    {
        error = "terrain.paint.ground: a terrain with materials needs a ground material";
        return false;
    }
    const sGrid grid{terrain.width, terrain.height, terrain.cell};
    // Comparing tangents saves an arctangent per cell.
    const float steepSlope = std::tan(recipe.steepDegrees * std::numbers::pi_v<float> / 180.0f);
    std::vector<const sTerrainMaterial*> painted(terrain.tiles.size());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
        {
            const float h00 = terrain.heights[grid.index(col, row)],
                        h10 = terrain.heights[grid.index(col + 1, row)];
            const float h01 = terrain.heights[grid.index(col, row + 1)],
                        h11 = terrain.heights[grid.index(col + 1, row + 1)];
            const float lowest = std::min({h00, h10, h01, h11});
            const float centre = 0.25f * (h00 + h10 + h01 + h11);
            // Averages the rise along opposite edges in both directions. Corners at 0 on the left
            // and 2 on the right with a cell of 2 give a slope of 1, or 45 degrees, which is steep
            // for a limit of 40.
            const float slope =
                std::hypot(0.5f * (h10 + h11 - h00 - h01), 0.5f * (h01 + h11 - h00 - h10)) / terrain.cell;
            // Each rule below overrides the one before: ground, high, steep, shore, flats, roads.
            // Every name in use must be one of the recipe's materials, because the final choice is
            // dereferenced.
            const sTerrainMaterial* material = findMaterial(recipe, recipe.ground);
            if (!recipe.high.empty() && centre > recipe.highAbove)
                material = findMaterial(recipe, recipe.high);
            if (!recipe.steep.empty() && slope > steepSlope)
                material = findMaterial(recipe, recipe.steep);
            // The lowest corner decides, so this also covers lake beds. With water at 10 and a
            // band of 1, cells whose lowest corner is at 10.5 or at 4 both get the shore material.
            if (!recipe.shore.empty() && lowest < recipe.water + recipe.shoreBand)
                material = findMaterial(recipe, recipe.shore);
            const float cx = grid.sampleX(col) + 0.5f * grid.cell, cz = grid.sampleZ(row) + 0.5f * grid.cell;
            for (const sTerrainFlat& flat : recipe.flats)
                if (!flat.material.empty() && std::hypot(cx - flat.x, cz - flat.z) <= flat.radius)
                    material = findMaterial(recipe, flat.material);
            // Roads that do not level the ground are painted too; only the material and the width
            // matter here.
            for (const sTerrainRoad& road : recipe.roads)
            {
                float nx = 0.0f, nz = 0.0f;
                if (!road.material.empty() &&
                    distanceToPolyline(road.points, cx, cz, &nx, &nz) <= road.width * 0.5f)
                    material = findMaterial(recipe, road.material);
            }
            painted[size_t(row) * size_t(cols) + size_t(col)] = material;
            // A material's tile number must leave kVegetationBit free, since the bit is added here
            // and masked off again when bakeTextures looks up the colour.
            uint8_t tile = static_cast<uint8_t>(material->tile);
            // Nothing grows under water.
            if (lowest >= recipe.water && cellChance(col, row, recipe.seed) < material->vegetation)
                tile |= sBakedTerrain::kVegetationBit;
            terrain.tiles[size_t(row) * size_t(cols) + size_t(col)] = tile;
        }
    return true;
}

void cTerrainBuilder::buildCoarseMesh(int step, sBakedTerrain& terrain)
{
    // Every step-th sample in each direction, and always the last, so the coarse mesh spans the grid.
    const auto lines = [step](int samples)
    {
        std::vector<int> at;
        // The step must be at least 1 or the loop would not end. For 10 samples and a step of 4
        // the lines are 0, 4, 8 and 9, so the last strip may be narrower; for 9 samples they are
        // 0, 4 and 8.
        for (int i = 0; i < samples - 1; i += step)
            at.push_back(i);
        at.push_back(samples - 1);
        return at;
    };
    const std::vector<int> cols = lines(terrain.width), rows = lines(terrain.height);
    const sGrid grid{terrain.width, terrain.height, terrain.cell};
    terrain.lodVertices.clear();
    terrain.lodIndices.clear();
    for (int row : rows)
        for (int col : cols)
        {
            // Vertices are measured from the grid's first corner, unlike sampleX and sampleZ,
            // which are centred on the origin.
            terrain.lodVertices.push_back(col * terrain.cell);
            terrain.lodVertices.push_back(terrain.heights[grid.index(col, row)]);
            terrain.lodVertices.push_back(row * terrain.cell);
        }
    const int across = static_cast<int>(cols.size());
    for (int r = 0; r + 1 < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c + 1 < across; ++c)
        {
            // Indices count vertices, not floats. With 3 vertices across, the first cell of the
            // second row has corners 3, 4, 6 and 7.
            const int p00 = r * across + c, p10 = p00 + 1, p01 = p00 + across, p11 = p01 + 1;
            // The same split and winding as the detail chunks: (P00, P01, P10) and (P10, P01, P11).
            terrain.lodIndices.insert(terrain.lodIndices.end(), {p00, p01, p10, p10, p01, p11});
        }
}

// Fills two byte maps: how directly the ground faces the sun, and how much sun reaches it past
// other ground. The sun direction points from the ground to the sun and must not be zero.
void cTerrainBuilder::bakeSun(const sTerrainRecipe& recipe, sBakedTerrain& terrain)
{
    constexpr int k = sBakedTerrain::kSunSamplesPerCell;
    const int across = k * (terrain.width - 1), down = k * (terrain.height - 1);
    const float step = terrain.cell / k;
    const std::array<float, 3> sun = unit(recipe.sunDirection);
    const float halfX = (terrain.width - 1) * terrain.cell * 0.5f,
                halfZ = (terrain.height - 1) * terrain.cell * 0.5f;
    terrain.sunIntensity.assign(size_t(across) * size_t(down), 0);
    std::vector<uint8_t> lit(size_t(across) * size_t(down), 1);
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
        {
            // Sample (i, j) lies where the game's lookup puts it: one quarter cell apart from the
            // terrain's near left corner.
            const float x = (i - across / 2) * step, z = (j - down / 2) * step;
            // The height difference over two steps gives the slope, and level ground yields a
            // normal straight up. At the border heightAt clamps, so the outer reading is the edge
            // height.
            const float dx = terrain.heightAt(x + step, z) - terrain.heightAt(x - step, z);
            const float dz = terrain.heightAt(x, z + step) - terrain.heightAt(x, z - step);
            const std::array<float, 3> normal = unit({-dx, 2.0f * step, -dz});
            const float facing = normal[0] * sun[0] + normal[1] * sun[1] + normal[2] * sun[2];
            terrain.sunIntensity[size_t(j) * size_t(across) + size_t(i)] = toByte(facing);

            // March towards the sun until the ray leaves the grid or rises above every height.
            float px = x, py = terrain.heightAt(x, z) + 0.05f, pz = z;
            // Each turn moves half a cell along a unit direction, so a ray ends at the border,
            // above the highest ground or in a slope. Ground narrower than that step can be passed
            // over.
            while (true)
            {
                px += sun[0] * terrain.cell * 0.5f;
                py += sun[1] * terrain.cell * 0.5f;
                pz += sun[2] * terrain.cell * 0.5f;
                if (std::fabs(px) > halfX || std::fabs(pz) > halfZ || py > terrain.maximum)
                    break;
                if (terrain.heightAt(px, pz) > py)
                {
                    lit[size_t(j) * size_t(across) + size_t(i)] = 0;
                    break;
                }
            }
        }
    // A three-sample box softens the shadow's edge.
    terrain.sunShadow.assign(lit.size(), 0);
    // The average reads `lit` and writes to a separate map, so that softened values do not feed
    // into later ones.
    for (int j = 0; j < down; ++j)
        for (int i = 0; i < across; ++i)
        {
            float sum = 0.0f;
            int count = 0;
            for (int b = std::max(0, j - 1); b <= std::min(down - 1, j + 1); ++b)
                for (int a = std::max(0, i - 1); a <= std::min(across - 1, i + 1); ++a, ++count)
                    sum += lit[size_t(b) * size_t(across) + size_t(a)];
            // Dividing by the samples actually found, 9 inside, 6 on an edge and 4 in a corner,
            // keeps the border from darkening. Three lit out of nine give 85.
            terrain.sunShadow[size_t(j) * size_t(across) + size_t(i)] = toByte(sum / count);
        }
}

// Paints the same albedo twice: under ambient light alone for the shade texture, and with the
// baked sun added for the sun texture. Needs the tiles and both sun maps.
void cTerrainBuilder::bakeTextures(const sTerrainRecipe& recipe, sBakedTerrain& terrain)
{
    constexpr float kAmbient = 0.45f;
    constexpr float kTexelVariation = 0.06f;
    const int cols = terrain.width - 1, rows = terrain.height - 1;
    const int w = cols * recipe.texelsPerCell, h = rows * recipe.texelsPerCell;
    // The colour of each cell's tile: its material's, or grey for tiles no material names.
    std::vector<std::array<float, 3>> cellColour(terrain.tiles.size(), {0.5f, 0.5f, 0.5f});
    for (size_t i = 0; i < terrain.tiles.size(); ++i)
        for (const sTerrainMaterial& m : recipe.materials)
            if (m.tile == (terrain.tiles[i] & ~sBakedTerrain::kVegetationBit))
            {
                cellColour[i] = m.colour;
                break;
            }
    const auto colourAt = [&](int c, int r)
    {
        // Cells outside the grid repeat the border cell, as the blend reaches half a cell beyond
        // the edge.
        return cellColour[size_t(std::clamp(r, 0, rows - 1)) * size_t(cols) +
                          size_t(std::clamp(c, 0, cols - 1))];
    };
    const int k = sBakedTerrain::kSunSamplesPerCell;
    const int sunAcross = k * cols;
    for (sTerrainPicture* picture : {&terrain.shadeTexture, &terrain.sunTexture})
    {
        picture->width = w;
        picture->height = h;
        picture->rgba.assign(size_t(w) * size_t(h) * 4, 255);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Grid position of the texel in cells; the first row is the far (+z) edge.
            const float gc = (x + 0.5f) / recipe.texelsPerCell, gr = rows - (y + 0.5f) / recipe.texelsPerCell;
            const float bc = gc - 0.5f, br = gr - 0.5f; // blended between cell centres
            // The position can be negative. With 4 texels per cell the first texel lies at 0.125,
            // so bc is -0.375, c is -1 and u is 0.625; colourAt then gives the border cell for
            // both columns.
            const int c = static_cast<int>(std::floor(bc)), r = static_cast<int>(std::floor(br));
            const float u = bc - c, v = br - r;
            const auto a = colourAt(c, r), b = colourAt(c + 1, r), d = colourAt(c, r + 1),
                       e = colourAt(c + 1, r + 1);
            const float grain = 1.0f + kTexelVariation * latticeNoise(x, y, recipe.seed ^ 0x9e3779b9u);
            const int si = std::clamp(static_cast<int>(gc * k), 0, k * cols - 1);
            const int sj = std::clamp(static_cast<int>(gr * k), 0, k * rows - 1);
            const size_t sun = size_t(sj) * size_t(sunAcross) + size_t(si);
            // Written so that full sun gives exactly 1: the sun texture is the albedo there.
            const float sunlight = (terrain.sunIntensity[sun] / 255.0f) * (terrain.sunShadow[sun] / 255.0f);
            // With no sunlight this gives kAmbient, so the two textures match in full shadow; half
            // sunlight gives 0.725.
            const float light = 1.0f - (1.0f - kAmbient) * (1.0f - sunlight);
            const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (int channel = 0; channel < 3; ++channel)
            {
                const float albedo = ((a[channel] * (1 - u) + b[channel] * u) * (1 - v) +
                                      (d[channel] * (1 - u) + e[channel] * u) * v) *
                                     grain;
                terrain.shadeTexture.rgba[at + channel] = toByte(albedo * kAmbient);
                terrain.sunTexture.rgba[at + channel] = toByte(albedo * light);
            }
        }
}

// Draws in layers: ground colour, water tint, shore or contour lines, then the frame over
// everything. It reads the sunlit texture, so it must run after bakeTextures.
void cTerrainBuilder::drawMinimap(const sMinimapRecipe& recipe, sBakedTerrain& terrain)
{
    constexpr float kShoreShade = 0.55f;   ///< The water's edge, drawn in a dark shade of the water.
    constexpr float kContourShade = 0.82f; ///< Contour lines darken the ground they cross.
    constexpr int kFramePixelsPer1024 = 8;
    constexpr std::array<float, 3> kFrame = {26.0f / 255.0f, 16.0f / 255.0f, 22.0f / 255.0f};
    const float worldWidth = (terrain.width - 1) * terrain.cell,
                worldDepth = (terrain.height - 1) * terrain.cell;
    sTerrainPicture& picture = terrain.minimap;
    picture.width = recipe.width;
    // Keeps the world's proportions: a picture 512 wide of a 200 by 100 world is 256 high. A very
    // narrow world still gets one row.
    picture.height = std::max(1, static_cast<int>(std::lround(recipe.width * worldDepth / worldWidth)));
    const int w = picture.width, h = picture.height;
    // Scales with the width: 512 pixels give a frame of 4, and small pictures get at least 1.
    const int frame = std::max(1, recipe.width * kFramePixelsPer1024 / 1024);

    // The world point at each pixel's centre: x grows to the right, z towards the bottom row.
    const auto worldX = [&](float px) { return ((px + 0.5f) / w - 0.5f) * worldWidth; };
    const auto worldZ = [&](float py) { return ((py + 0.5f) / h - 0.5f) * worldDepth; };
    std::vector<float> heights(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            heights[size_t(y) * size_t(w) + size_t(x)] = terrain.heightAt(worldX(float(x)), worldZ(float(y)));
    // Repeating the border pixel makes the last column and row compare with themselves, so no line
    // appears from reading past the picture.
    const auto heightAtPixel = [&](int x, int y)
    { return heights[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))]; };
    const auto wet = [&](int x, int y) { return heightAtPixel(x, y) < terrain.water; };
    // Rounding down keeps heights just above and just below zero in different bands. With contours
    // every 5, heights 4.9 and 5.1 fall in bands 0 and 1 and a line is drawn between them. Callers
    // test that the interval is positive first.
    const auto band = [&](int x, int y)
    { return static_cast<int>(std::floor(heightAtPixel(x, y) / recipe.contours)); };

    // The ground's colour is the sunlit texture's, whose first row is the far (+z) edge.
    const sTerrainPicture& ground = terrain.sunTexture;
    const auto groundColour = [&](float x, float z)
    {
        const float tx = std::clamp((x / worldWidth + 0.5f) * ground.width - 0.5f, 0.0f, ground.width - 1.0f);
        // The sign of z is flipped because the texture starts at the far edge while this picture
        // ends there: the greatest z reads the texture's first row.
        const float ty =
            std::clamp((0.5f - z / worldDepth) * ground.height - 0.5f, 0.0f, ground.height - 1.0f);
        const int c = static_cast<int>(tx), r = static_cast<int>(ty);
        const int c1 = std::min(c + 1, ground.width - 1), r1 = std::min(r + 1, ground.height - 1);
        const float u = tx - c, v = ty - r;
        std::array<float, 3> colour{};
        for (int channel = 0; channel < 3; ++channel)
        {
            const auto texel = [&](int col, int row) {
                return ground.rgba[(size_t(row) * size_t(ground.width) + size_t(col)) * 4 + size_t(channel)] /
                       255.0f;
            };
            colour[size_t(channel)] = (texel(c, r) * (1 - u) + texel(c1, r) * u) * (1 - v) +
                                      (texel(c, r1) * (1 - u) + texel(c1, r1) * u) * v;
        }
        return colour;
    };

    picture.rgba.assign(size_t(w) * size_t(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            std::array<float, 3> colour = groundColour(worldX(float(x)), worldZ(float(y)));
            const bool here = wet(x, y);
            if (here)
                for (size_t channel = 0; channel < 3; ++channel)
                    colour[channel] += (recipe.water[channel] - colour[channel]) * recipe.waterOpacity;
            // Comparing only with the right and lower neighbours keeps the line one pixel wide
            // along straight shores; testing all four would mark both sides. The shore colour
            // replaces the tint, and contours are left out under water.
            if (here != wet(x + 1, y) || here != wet(x, y + 1))
                colour = {recipe.water[0] * kShoreShade, recipe.water[1] * kShoreShade,
                          recipe.water[2] * kShoreShade};
            else if (!here && recipe.contours > 0.0f &&
                     (band(x, y) != band(x + 1, y) || band(x, y) != band(x, y + 1)))
                for (float& channel : colour)
                    channel *= kContourShade;
            if (x < frame || y < frame || x >= w - frame || y >= h - frame)
                colour = kFrame;
            const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 4;
            for (size_t channel = 0; channel < 3; ++channel)
                picture.rgba[at + channel] = toByte(colour[channel]);
        }
}
