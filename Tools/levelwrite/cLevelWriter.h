#pragma once
// Writes a level file and its terrain's side files.
//
// The level file is a chunk stream: LVLH {version}, NODE (the nodes grouped by template in order of
// first use), GRUP, LINK, SKYD, ENVI and, with a terrain, COMP "cLevelComponent_Heightmap" with its
// OGND, GLOD, HMAP and WATR sub-chunks. Next to a level "NAME.lvl" lie NAME_tex0.tga (the ground
// in shadow), NAME_tex1.tga (the ground in the sun), NAME_sun.bin (the SUNB and SHDB maps) and, for
// a map, NAME_minimap.png (the map seen from above).

#include "cLevelDescription.h"
#include "cTerrainBuilder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class cLevelWriter
{
public:
    static constexpr int kVersion = 10;
    static constexpr const char* kHeightmapClass = "cLevelComponent_Heightmap";

    /// Gives uids to the nodes and links that have none and checks that every uid is unique and
    /// every reference names a node; false with `error` otherwise.
    static bool resolve(cLevelDescription& level, std::string& error);

    /// The level file's bytes; `terrain` may be null for a level without one. The description must
    /// have been resolved.
    static std::vector<uint8_t> levelBytes(const cLevelDescription& level, const sBakedTerrain* terrain);
    /// "SUNB" and "SHDB" blocks, each {magic, uint32 columns, uint32 rows, one byte per sample}.
    static std::vector<uint8_t> sunBytes(const sBakedTerrain& terrain);
    /// An uncompressed 32-bit TGA whose first stored row is the picture's first row.
    static std::vector<uint8_t> tgaBytes(const sTerrainPicture& picture);
    /// A PNG of the picture, its first row at the top.
    static std::vector<uint8_t> pngBytes(const sTerrainPicture& picture);

    /// The side file of a level path with its suffix ("_tex0.tga"): the folder, the name up to its
    /// first '.', then the suffix.
    static std::filesystem::path sideFile(const std::filesystem::path& level, const char* suffix);

    /// Writes the bytes beside the target and renames them into place, so that a failed write never
    /// leaves half a file; false with `error` when it fails.
    static bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                          std::string& error);
};
