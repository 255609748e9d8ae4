/*
 * Draws a texture from a text description by painting noise and rectangle layers over each other.
 * Parsing checks each statement against the picture's size and the area in force, and stores
 * layers that carry their own copy of that area. Rendering starts from transparent black and
 * blends the layers in the order they were written, tile by tile within their areas. The drawing
 * code does no bounds checks of its own: it relies on the ranges and whole-pixel tiles that
 * parsing enforces.
 */
#include "cProceduralTexture.h"

#include "cDescriptionLines.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kMaxSide = 4096;
// Keeps the finest lattice within an int: 4096 cells shifted by 7 are 524288.
constexpr int kMaxOctaves = 8;
constexpr const char* kChannelNames = "rgba";

// Leaves the number untouched on failure. Callers chain these calls with "or", so a bound may
// depend on a number read just before.
bool readWhole(const std::string& word, int low, int high, int* number)
{
    double value = 0.0;
    if (!readNumber(word, &value) || value < low || value > high || value != std::floor(value))
        return false;
    *number = int(value);
    return true;
}

bool readFraction(const std::string& word, double* value)
{
    return readNumber(word, value) && *value >= 0.0 && *value <= 1.0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// rrggbb (opaque) or rrggbbaa in hexadecimal; without the usual "#", which would begin a comment.
bool readColour(const std::string& word, std::array<double, 4>* colour)
{
    if (word.size() != 6 && word.size() != 8)
        return false;
    *colour = {0.0, 0.0, 0.0, 1.0};
    // Two digits make one channel, scaled to 0 to 1: "ff8000" gives 1, 128 / 255 and 0, and the
    // alpha set above stays 1.
    for (std::size_t c = 0; 2 * c < word.size(); ++c)
    {
        const int high = hexDigit(word[2 * c]);
        const int low = hexDigit(word[2 * c + 1]);
        if (high < 0 || low < 0)
            return false;
        (*colour)[c] = (high * 16 + low) / 255.0;
    }
    return true;
}

bool readChannels(const std::string& word, std::array<bool, 4>* channels)
{
    *channels = {false, false, false, false};
    for (char c : word)
    {
        // The search is limited to the four letters, and the position found is the channel's
        // index. A repeated letter is refused as well as an unknown one.
        const char* at = std::char_traits<char>::find(kChannelNames, 4, c);
        if (!at || (*channels)[at - kChannelNames])
            return false;
        (*channels)[at - kChannelNames] = true;
    }
    return !word.empty();
}

/// A well-mixed 32-bit value of the lattice point, the same on every machine.
uint32_t mix(uint32_t a, uint32_t b)
{
    // The two arguments are treated differently, so swapping them gives another value. Unsigned
    // arithmetic wraps by definition; changing any constant or shift here would change the noise
    // in existing textures.
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

double smooth(double t)
{
    // Has slope 0 at both 0 and 1, so neighbouring cells meet without a visible crease. 0.25
    // becomes 0.15625, while 0, 0.5 and 1 stay as they are.
    return t * t * (3.0 - 2.0 * t);
}
} // namespace

bool cProceduralTexture::parse(const std::string& text, std::string* error)
{
    // The area in force: it applies to the layers that follow until another area statement
    // replaces it.
    sArea area;
    for (const sDescriptionLine& line : splitDescription(text))
    {
        const std::vector<std::string>& w = line.words;
        const auto fail = [&](const std::string& why)
        {
            *error = "line " + std::to_string(line.number) + ": " + why;
            return false;
        };
        if (w[0] == "size")
        {
            if (mWidth > 0)
                return fail("the size is given twice");
            if (w.size() != 3 || !readWhole(w[1], 1, kMaxSide, &mWidth) ||
                !readWhole(w[2], 1, kMaxSide, &mHeight))
                return fail("size wants a width and a height in whole pixels from 1 to 4096");
            // Until an area is given, layers cover the whole picture as a single tile.
            area = {0, 0, mWidth, mHeight, 1, 1};
            continue;
        }
        // The limits of areas and rectangles are worked out from the size, so nothing else can be
        // checked before it.
        if (mWidth == 0)
            return fail("the size comes first");
        if (w[0] == "area")
        {
            sArea next;
            const bool tiled = w.size() == 8 && w[5] == "tiles";
            // The order matters: the largest width depends on the x just read. In a picture 256
            // wide, an x of 200 leaves at most 56.
            if ((w.size() != 5 && !tiled) || !readWhole(w[1], 0, mWidth - 1, &next.x) ||
                !readWhole(w[2], 0, mHeight - 1, &next.y) ||
                !readWhole(w[3], 1, mWidth - next.x, &next.width) ||
                !readWhole(w[4], 1, mHeight - next.y, &next.height))
                return fail(
                    "area wants X Y WIDTH HEIGHT inside the picture, then optionally tiles COLUMNS ROWS");
            // The lower bound of 1 is tested before the remainders, which keeps them from dividing
            // by zero. An area 96 wide takes 3 columns of 32, but not 5.
            if (tiled && (!readWhole(w[6], 1, next.width, &next.columns) ||
                          !readWhole(w[7], 1, next.height, &next.rows) || next.width % next.columns != 0 ||
                          next.height % next.rows != 0))
                return fail("the area's tiles must divide it into whole pixels");
            area = next;
            continue;
        }
        sLayer layer;
        layer.area = area;
        // The next word to read; the option reader below shares and advances it.
        std::size_t at = 1;
        // The options every layer takes, after its own words.
        const auto readCommon = [&](const std::string& option)
        {
            if (option == "channels" && at < w.size())
                return readChannels(w[at++], &layer.channels);
            if (option == "opacity" && at < w.size())
                return readFraction(w[at++], &layer.opacity);
            return false;
        };
        if (w[0] == "noise")
        {
            layer.noise = true;
            bool hasCells = false;
            while (at < w.size() && w[at] != "ramp")
            {
                const std::string& option = w[at++];
                int number = 0;
                // When a value is wrong, the keyword falls through the remaining tests to
                // readCommon, which does not know it, and so ends in the failure message.
                if (option == "cells" && at < w.size() && readWhole(w[at++], 1, kMaxSide, &layer.cells))
                    hasCells = true;
                else if (option == "octaves" && at < w.size() &&
                         readWhole(w[at++], 1, kMaxOctaves, &layer.octaves))
                    ;
                else if (option == "seed" && at < w.size() && readWhole(w[at++], 0, 1 << 30, &number))
                    layer.seed = uint32_t(number);
                else if (!readCommon(option))
                    return fail("noise does not take \"" + option +
                                "\" here (cells N, octaves 1 to 8, seed S, "
                                "channels of rgba, opacity 0 to 1, then ramp)");
            }
            if (!hasCells)
                return fail("noise wants its cells");
            // Steps over the word "ramp". If that word was missing, this goes past the end, the
            // loop does not run and the empty ramp is refused below.
            for (++at; at + 1 < w.size(); at += 2)
            {
                sRampStop stop;
                if (!readFraction(w[at], &stop.position) || !readColour(w[at + 1], &stop.colour))
                    return fail("a ramp is pairs of a position 0 to 1 and a colour rrggbb or rrggbbaa");
                // Equal positions are allowed and make a hard edge between two colours.
                if (!layer.ramp.empty() && stop.position < layer.ramp.back().position)
                    return fail("the ramp's positions must rise");
                layer.ramp.push_back(stop);
            }
            // An odd word left at the end stops the loop one short of the size, which is caught
            // here.
            if (layer.ramp.empty() || at != w.size())
                return fail("noise wants a ramp of at least one position and colour");
        }
        else if (w[0] == "rect")
        {
            const sArea& tile = area;
            const int tileWidth = tile.width / tile.columns;
            const int tileHeight = tile.height / tile.rows;
            // The start must lie inside the tile, but start plus width may reach beyond it;
            // drawRect cuts off the excess.
            if (w.size() < 6 || !readWhole(w[1], 0, tileWidth - 1, &layer.x) ||
                !readWhole(w[2], 0, tileHeight - 1, &layer.y) ||
                !readWhole(w[3], 1, tileWidth, &layer.width) ||
                !readWhole(w[4], 1, tileHeight, &layer.height) || !readColour(w[5], &layer.colour))
                return fail("rect wants X Y WIDTH HEIGHT starting inside its tile, then a colour");
            for (at = 6; at < w.size();)
            {
                const std::string& option = w[at++];
                // A step of 0 means no repeat in that direction. The position moves on only once
                // both steps have been read.
                if (option == "every" && at + 1 < w.size() && readWhole(w[at], 0, tileWidth, &layer.everyX) &&
                    readWhole(w[at + 1], 0, tileHeight, &layer.everyY))
                    at += 2;
                else if (!readCommon(option))
                    return fail("rect does not take \"" + option +
                                "\" here (every DX DY, channels of rgba, "
                                "opacity 0 to 1)");
            }
        }
        else
            return fail("unknown statement \"" + w[0] + "\"");
        // The order of this list is the order of painting, so a later statement covers earlier
        // ones.
        mLayers.push_back(layer);
    }
    if (mWidth == 0)
        return *error = "the texture has no size", false;
    return true;
}

void cProceduralTexture::render(sPicture* picture) const
{
    picture->width = mWidth;
    picture->height = mHeight;
    picture->rgba.assign(std::size_t(mWidth) * mHeight * 4, 0);
    for (const sLayer& layer : mLayers)
        if (layer.noise)
            drawNoise(layer, picture);
        else
            drawRect(layer, picture);
}

void cProceduralTexture::drawNoise(const sLayer& layer, sPicture* picture) const
{
    const sArea& area = layer.area;
    const int tileWidth = area.width / area.columns;
    const int tileHeight = area.height / area.rows;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            // Tiles are numbered row by row: with 3 columns, column 2 of row 1 is tile 5. The
            // number goes into the hash, so each tile gets a pattern of its own.
            const uint32_t tile = uint32_t(y / tileHeight * area.columns + x / tileWidth);
            // Sampled at the pixel's centre, in tiles.
            const double u = (x % tileWidth + 0.5) / tileWidth;
            const double v = (y % tileHeight + 0.5) / tileHeight;
            const double value = valueNoise(layer, tile, u, v, tileWidth, tileHeight);
            // The offset is in whole-picture rows, since the area may be narrower than the
            // picture.
            uint8_t* pixel = &picture->rgba[(std::size_t(area.y + y) * mWidth + area.x + x) * 4];
            blend(layer, rampColour(layer.ramp, value), pixel);
        }
}

void cProceduralTexture::drawRect(const sLayer& layer, sPicture* picture) const
{
    const sArea& area = layer.area;
    const int tileWidth = area.width / area.columns;
    const int tileHeight = area.height / area.rows;
    for (int row = 0; row < area.rows; ++row)
        for (int column = 0; column < area.columns; ++column)
            for (int top = layer.y; top < tileHeight; top += layer.everyY)
            {
                // Repeats run from the first position to the tile's edge: x 2 with a step of 8 in
                // a tile of 32 gives 2, 10, 18 and 26. Where a step is smaller than the rectangle,
                // the overlap is blended more than once, which shows when the opacity is below 1.
                for (int left = layer.x; left < tileWidth; left += layer.everyX)
                {
                    // Clipped to the tile, so that a repeat never spills into its neighbour.
                    const int right = std::min(left + layer.width, tileWidth);
                    const int bottom = std::min(top + layer.height, tileHeight);
                    for (int y = top; y < bottom; ++y)
                        for (int x = left; x < right; ++x)
                        {
                            const int px = area.x + column * tileWidth + x;
                            const int py = area.y + row * tileHeight + y;
                            blend(layer, layer.colour, &picture->rgba[(std::size_t(py) * mWidth + px) * 4]);
                        }
                    // A step of 0 would never advance the loop, so it ends after one rectangle;
                    // the same holds for the rows below.
                    if (layer.everyX == 0)
                        break;
                }
                if (layer.everyY == 0)
                    break;
            }
}

void cProceduralTexture::blend(const sLayer& layer, const tColour& colour, uint8_t* pixel)
{
    // Alpha is blended like any other channel and does not weight the colours; the strength comes
    // from the layer's opacity alone.
    for (int c = 0; c < 4; ++c)
        if (layer.channels[c])
        {
            const double below = pixel[c] / 255.0;
            const double value = below + (colour[c] - below) * layer.opacity;
            // Rounds to the nearest byte: 100 blended towards full at opacity 0.25 gives 138.75,
            // stored as 139.
            pixel[c] = uint8_t(std::clamp(std::floor(value * 255.0 + 0.5), 0.0, 255.0));
        }
}

double cProceduralTexture::valueNoise(const sLayer& layer, uint32_t tile, double u, double v, int tileWidth,
                                      int tileHeight)
{
    // As many cells down the tile as keep them square, at least one.
    const int cellsDown =
        std::max(1, int(std::lround(double(layer.cells) * tileHeight / std::max(1, tileWidth))));
    // The weights are 1, 0.5, 0.25 and so on. Dividing by their sum at the end keeps the result
    // between 0 and 1 for any number of octaves.
    double sum = 0.0;
    double weights = 0.0;
    double weight = 1.0;
    for (int octave = 0; octave < layer.octaves; ++octave, weight *= 0.5)
    {
        // Each octave doubles the lattice both ways, so 8 cells become 16 and then 32, adding
        // finer detail at half the weight. Whole multiples keep the wrap at the tile's edge
        // intact.
        const int across = layer.cells << octave;
        const int down = cellsDown << octave;
        const double fx = u * across;
        const double fy = v * down;
        // The sample position lies strictly inside the tile, so this cell is within the lattice
        // and just its right or lower neighbour can need wrapping.
        const int x0 = int(std::floor(fx));
        const int y0 = int(std::floor(fy));
        const double tx = smooth(fx - x0);
        const double ty = smooth(fy - y0);
        // Seed, tile and octave are hashed in turn, so changing any of them selects another
        // lattice.
        const uint32_t base = mix(mix(layer.seed, tile), uint32_t(octave));
        // The lattice wraps at the tile's edges, so that the tile repeats without a seam.
        const auto corner = [&](int cx, int cy)
        {
            // The upper 24 bits divided by 2 to the 24th give a value from 0 up to, but not
            // including, 1.
            const uint32_t h = mix(mix(base, uint32_t(cx % across)), uint32_t(cy % down));
            return (h >> 8) / double(1u << 24);
        };
        // Interpolates along x on the cell's upper and lower edge, then between the two along y.
        const double top = corner(x0, y0) + (corner(x0 + 1, y0) - corner(x0, y0)) * tx;
        const double bottom = corner(x0, y0 + 1) + (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1)) * tx;
        sum += (top + (bottom - top) * ty) * weight;
        weights += weight;
    }
    return sum / weights;
}

// Needs at least one stop with positions that do not fall, as parse makes sure. Values outside the
// stops take the nearest end's colour.
cProceduralTexture::tColour cProceduralTexture::rampColour(const std::vector<sRampStop>& ramp, double value)
{
    if (value <= ramp.front().position)
        return ramp.front().colour;
    for (std::size_t i = 1; i < ramp.size(); ++i)
        if (value <= ramp[i].position)
        {
            const sRampStop& a = ramp[i - 1];
            const sRampStop& b = ramp[i];
            const double span = b.position - a.position;
            // Between stops at 0.2 and 0.6, a value of 0.3 gives 0.25, a quarter of the way to the
            // second colour.
            const double t = span > 0.0 ? (value - a.position) / span : 1.0;
            tColour colour{};
            for (int c = 0; c < 4; ++c)
                colour[c] = a.colour[c] + (b.colour[c] - a.colour[c]) * t;
            return colour;
        }
    return ramp.back().colour;
}
