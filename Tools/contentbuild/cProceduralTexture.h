#pragma once
// A texture made from a short description rather than drawn: layers of value noise through colour
// ramps and plain rectangles, laid into areas of the picture, so that noisy ground and data textures
// are as readable as the rest of the sources. The same description always makes the same pixels.
//
// One statement per line; a word starting with "#" begins a comment.
//   size WIDTH HEIGHT              the picture in pixels (required, first); it starts clear (all 0)
//   area X Y WIDTH HEIGHT [tiles COLUMNS ROWS]
//                                  the following layers fill this rectangle (default: the whole
//                                  picture), split into tiles that each get noise of their own
//   noise cells N [octaves K] [seed S] [channels rgba] [opacity O] ramp P COLOUR P COLOUR...
//                                  value noise, N cells across a tile, K octaves each of twice the
//                                  cells at half the weight, wrapping at the tile's edges so that the
//                                  tile repeats without a seam; its value 0 to 1 picks a colour from
//                                  the ramp (positions rising from 0 to 1, colours rrggbb or rrggbbaa in
//                                  hexadecimal, without a "#", which begins a comment)
//   rect X Y WIDTH HEIGHT COLOUR [every DX DY] [channels rgba] [opacity O]
//                                  a rectangle in every tile, at the tile's top left plus (X, Y), again
//                                  every DX and DY pixels while it starts inside the tile
// A layer writes only the channels it names (default all four), each mixed with what lies beneath by
// its opacity (default 1).

#include "cSvgPicture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cProceduralTexture
{
public:
    /// Reads a description; false with `error` naming the line when it is wrong.
    bool parse(const std::string& text, std::string* error);
    /// Makes the picture, rows from the top.
    void render(sPicture* picture) const;

private:
    using tColour = std::array<double, 4>; ///< 0 to 1 per channel, in rgba order.

    struct sRampStop
    {
        double position = 0.0;
        tColour colour{};
    };

    struct sArea
    {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int columns = 1;
        int rows = 1;
    };

    struct sLayer
    {
        bool noise = false;
        sArea area;
        int cells = 1;   ///< Noise: cells across a tile in its first octave.
        int octaves = 1; ///< Noise: how many, each of twice the cells at half the weight.
        uint32_t seed = 0;
        std::vector<sRampStop> ramp;
        int x = 0; ///< Rectangle, inside each tile.
        int y = 0;
        int width = 0;
        int height = 0;
        int everyX = 0; ///< Rectangle: repeats this far apart across; 0 for once.
        int everyY = 0;
        tColour colour{};
        std::array<bool, 4> channels{true, true, true, true};
        double opacity = 1.0;
    };

    void drawNoise(const sLayer& layer, sPicture* picture) const;
    void drawRect(const sLayer& layer, sPicture* picture) const;
    static void blend(const sLayer& layer, const tColour& colour, uint8_t* pixel);
    static double valueNoise(const sLayer& layer, uint32_t tile, double u, double v, int tileWidth,
                             int tileHeight);
    static tColour rampColour(const std::vector<sRampStop>& ramp, double value);

    int mWidth = 0;
    int mHeight = 0;
    std::vector<sLayer> mLayers;
};
