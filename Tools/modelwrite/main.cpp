// modelwrite PALETTE DESCRIPTION DATA_FOLDER NAME: writes the model described in DESCRIPTION
// (a .model.json file) as DATA_FOLDER/NAME.r3d with NAME.geo, and NAME.anim with NAME.clips.json
// when it has clips; NAME is the resource name without extension, e.g. models/props/crate.
// modelwrite --palette PALETTE DATA_FOLDER: writes the palette picture all models sample.
// A fault stops the tool with "<file>: <where>: <reason>" and leaves earlier files as they were.

#include "cModelDescription.h"
#include "cModelWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

bool readText(const std::filesystem::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int fail(const std::string& file, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", file.c_str(), message.c_str());
    return 1;
}

bool readPalette(const std::string& file, sPalette& palette, std::string& error)
{
    std::string text;
    if (!readText(file, text))
        return error = "cannot read the file", false;
    return palette.parse(text, error);
}

} // namespace

int main(int argc, char** argv)
{
    std::string error;
    sPalette palette;
    if (argc == 4 && std::string(argv[1]) == "--palette")
    {
        if (!readPalette(argv[2], palette, error))
            return fail(argv[2], error);
        const std::vector<uint8_t> png = cModelWriter::palettePicture(palette);
        const std::filesystem::path target = std::filesystem::path(argv[3]) / cModelWriter::kPaletteTexture;
        if (!cModelWriter::writeFile(target, png.data(), png.size(), error))
            return fail(target.string(), error);
        return 0;
    }
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: modelwrite PALETTE DESCRIPTION DATA_FOLDER NAME\n"
                             "       modelwrite --palette PALETTE DATA_FOLDER\n");
        return 2;
    }
    const std::string description = argv[2];
    const std::filesystem::path folder = argv[3];
    const std::string name = argv[4];
    if (!readPalette(argv[1], palette, error))
        return fail(argv[1], error);
    std::string text;
    if (!readText(description, text))
        return fail(description, "cannot read the file");
    sModelDescription model;
    sModelFiles files;
    if (!model.parse(text, palette, error) || !cModelWriter::build(model, name, files, error))
        return fail(description, error);

    const std::filesystem::path base = folder / name;
    auto write = [&](const char* extension, const void* data, size_t size)
    { return cModelWriter::writeFile(base.string() + extension, data, size, error); };
    // The model text last: it names the others, so it never stands beside half its files.
    if ((!files.animation.empty() && (!write(".anim", files.animation.data(), files.animation.size()) ||
                                      !write(".clips.json", files.clips.data(), files.clips.size()))) ||
        !write(".geo", files.geometry.data(), files.geometry.size()) ||
        !write(".r3d", files.model.data(), files.model.size()))
        return fail(description, error);
    return 0;
}
