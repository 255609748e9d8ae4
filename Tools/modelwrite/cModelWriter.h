#pragma once
// Writes a described model as the renderer reads it: the model text with its own materials, the
// geometry file (version 6, 16-bit indices) and, for a model with clips, the animation file (version
// 3) with the clip list that names each clip's frames. Equal descriptions give equal bytes.

#include "cModelDescription.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sModelFiles
{
    std::string model;              ///< Model text.
    std::vector<uint8_t> geometry;  ///< Geometry file.
    std::vector<uint8_t> animation; ///< Animation file; empty without clips.
    std::string clips;              ///< Clip list (JSON); empty without clips.
};

class cModelWriter
{
public:
    /// The texture every model's material samples its colours from, under the data folder.
    static constexpr const char* kPaletteTexture = "models/palette.png";
    static constexpr int kPaletteCell = 8; ///< Texels per side of a colour's cell.

    /// The files of a model whose resources are named after `name` (e.g. "models/props/crate":
    /// geometry ".geo", animation ".anim"); false with "<where>: <reason>" in error.
    static bool build(const sModelDescription& model, const std::string& name, sModelFiles& out,
                      std::string& error);

    /// The palette picture as PNG bytes: 8 x 8 cells, colour i at column i % 8, row i / 8 from the top.
    static std::vector<uint8_t> palettePicture(const sPalette& palette);

    /// Writes through a temporary file beside the target, so a failed write keeps the old file.
    static bool writeFile(const std::filesystem::path& path, const void* data, size_t size,
                          std::string& error);
};
