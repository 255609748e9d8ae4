#pragma once

#include "cGlyphBitmap.h"

/// The pictures the game writes inside its texts: glyph 1 the gem, glyph 2 the experience star,
/// drawn at a given size with the fonts' outline.
namespace PictureGlyphs
{
constexpr unsigned kGem = 1;
constexpr unsigned kExperience = 2;

cGlyphBitmap gem(int size, int outline);
cGlyphBitmap experience(int size, int outline);
} // namespace PictureGlyphs
