// levelwrite: makes a level file, and with a terrain its side files, from a readable description.
//
//   levelwrite DESCRIPTION OUTPUT.lvl
//
// The description's form is told in Content/levels/README.md. A terrain's textures and sun file are
// written next to the level, named after it (OUTPUT_tex0.tga, OUTPUT_tex1.tga, OUTPUT_sun.bin, and
// OUTPUT_minimap.png when the terrain asks for a minimap).

#include "cLevelDescription.h"
#include "cLevelWriter.h"
#include "cTerrainBuilder.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace
{
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

int fail(const std::string& message)
{
    std::cerr << "levelwrite: " << message << "\n";
    return kFailure;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: levelwrite DESCRIPTION OUTPUT.lvl\n";
        return kUsageError;
    }
    const std::filesystem::path description = argv[1];
    const std::filesystem::path output = argv[2];
    std::ifstream in(description, std::ios::binary);
    if (!in)
        return fail("cannot read " + description.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    cLevelDescription level;
    std::string error;
    if (!level.parse(text, description.parent_path(), error) || !cLevelWriter::resolve(level, error))
        return fail(description.string() + ": " + error);

    sBakedTerrain terrain;
    if (level.mHasTerrain && !cTerrainBuilder::build(level.mTerrain, terrain, error))
        return fail(description.string() + ": " + error);

    // The side files go first, so that a level never names textures and a sun file it lacks.
    if (level.mHasTerrain && (!cLevelWriter::writeFile(cLevelWriter::sideFile(output, "_tex0.tga"),
                                                       cLevelWriter::tgaBytes(terrain.shadeTexture), error) ||
                              !cLevelWriter::writeFile(cLevelWriter::sideFile(output, "_tex1.tga"),
                                                       cLevelWriter::tgaBytes(terrain.sunTexture), error) ||
                              !cLevelWriter::writeFile(cLevelWriter::sideFile(output, "_sun.bin"),
                                                       cLevelWriter::sunBytes(terrain), error)))
        return fail(error);
    if (level.mHasTerrain && level.mTerrain.minimap.wanted &&
        !cLevelWriter::writeFile(cLevelWriter::sideFile(output, "_minimap.png"),
                                 cLevelWriter::pngBytes(terrain.minimap), error))
        return fail(error);
    if (!cLevelWriter::writeFile(
            output, cLevelWriter::levelBytes(level, level.mHasTerrain ? &terrain : nullptr), error))
        return fail(error);
    return 0;
}
