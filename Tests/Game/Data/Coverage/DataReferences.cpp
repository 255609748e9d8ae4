/*
 * Works out which data names the game asks for and which of them no file answers. Constant tables
 * name the loaders' folders and the texts that mark levels, fonts and the sound table.
 * composedNames() derives further uses from written ones, and its results have the same form, so
 * they can go through missingNames() like any other. missingNames() expands each use with
 * candidatesFor() and leaves the file lookup to the caller's `exists`. No function here opens a
 * file or changes shared state, so they can be called in any order.
 */
#include "DataReferences.h"

#include <algorithm>
#include <cstdio>
#include <regex>
#include <set>

namespace datacoverage
{

namespace
{

/// The folders a loader puts before a name of the kind when the name alone is not found: the
/// renderer's resource folders (also tried with the name's last part alone), the GUI's material
/// folder, the level project's root and its environments.
struct sKindFolders
{
    // With its dot, and matched case-sensitively: "A.PNG" gets no folders.
    const char* extension;
    // Each ends in '/', because candidatesFor() joins folder and name by plain concatenation.
    std::vector<std::string> folders;
};
const std::vector<sKindFolders>& kindFolders()
{
    static const std::vector<sKindFolders> table = {
        {".material", {"engine/r3d-bgfx/materials/"}},
        {".shader", {"engine/r3d-bgfx/shaders/"}},
        {".pipeline", {"engine/r3d-bgfx/pipelines/"}},
        {".png", {"engine/textures/"}},
        {".tga", {"engine/textures/"}},
        {".jpg", {"engine/textures/"}},
        {".gmt", {"engine/gui-bgfx/"}},
        {".json", {"levels/"}},
        {".env", {"levels/environments/"}},
    };
    return table;
}

// The size test comes first: without it the subtraction would wrap for a short text and substr()
// would throw.
bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

/// The level side files: a level with terrain reads its two tile textures and its sun map beside it.
constexpr const char* kLevelSideSuffixes[] = {"_tex0.tga", "_tex1.tga", "_sun.bin"};
// Searched for in the raw bytes of a level, so the level need not be parsed.
constexpr const char* kTerrainComponent = "cLevelComponent_Heightmap";
constexpr const char* kLevelExtension = ".lvl";
/// A fixed font's page is the font's name with this extension.
constexpr const char* kFixedFontExtension = ".fixfnt";
constexpr const char* kFixedFontPageExtension = ".png";
/// The cached sounds: "sounds/" + prefix + ".wav", or with each number of the range in `digits` digits.
constexpr const char* kCachedSoundsTable = "kCachedSounds[] = {";
constexpr const char* kSoundFolder = "sounds/";
constexpr const char* kSoundExtension = ".wav";
/// Sources whose picture names are asked for as PNG.
constexpr const char* kPngAskers[] = {"Source/Game/States/cGSSplash.h"};

// Cuts at the first dot of the last path part, not at the last dot: "a.b/c.d.lvl" becomes "a.b/c".
// Dots in folder names don't count, and a name without a dot comes back whole.
std::string withoutExtension(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// For "a/b.png" named by a file in "f" the order is "a/b.png", "f/a/b.png",
// "engine/textures/a/b.png", "engine/textures/b.png", then the same four with ".jpg".
std::vector<std::string> candidatesFor(const sNameUse& use)
{
    std::vector<std::string> names;
    const auto add = [&](const std::string& name)
    {
        // A linear search keeps the order of insertion, which a set would lose. Repeats are
        // common: for a name without a slash, leaf and name are equal.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    const auto addWithFolders = [&](const std::string& name)
    {
        add(name);
        // An empty folder would otherwise turn "x.png" into the absolute path "/x.png".
        if (!use.folder.empty())
            add(use.folder + "/" + name);
        const size_t slash = name.rfind('/');
        const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
        for (const sKindFolders& kind : kindFolders())
            if (endsWith(name, kind.extension))
                for (const std::string& folder : kind.folders)
                {
                    add(folder + name);
                    add(folder + leaf);
                }
    };
    addWithFolders(use.name);
    // Dropping three letters keeps the dot: "x.png" becomes "x." and then "x.jpg".
    if (endsWith(use.name, ".png"))
        addWithFolders(use.name.substr(0, use.name.size() - 3) + "jpg");
    return names;
}

std::vector<sNameUse> missingNames(const std::vector<sNameUse>& uses,
                                   const std::function<bool(const std::string&)>& exists)
{
    std::vector<sNameUse> missing;
    std::set<std::string> reported;
    for (const sNameUse& use : uses)
    {
        const std::vector<std::string> candidates = candidatesFor(use);
        // Stops at the first hit, so `exists` isn't asked about the remaining candidates.
        if (std::any_of(candidates.begin(), candidates.end(), exists))
            continue;
        // A name is recorded only once it has failed. A use that is found therefore doesn't hide a
        // later use of the same name from another folder, and the first failing use is the one
        // reported.
        if (reported.insert(use.name).second)
            missing.push_back(use);
    }
    return missing;
}

// Compares the whole literal: "_sun.bin" is a fragment, "desert_sun.bin" is not.
bool isNameFragment(std::string_view literal)
{
    return std::any_of(std::begin(kLevelSideSuffixes), std::end(kLevelSideSuffixes),
                       [&](const char* suffix) { return literal == suffix; });
}

bool isNotData(std::string_view name)
{
    // The engine's own record of compiled shader combinations, kept in the cache folder.
    return name == "cache/shaderflags.json";
}

// `where` must equal the listed source path exactly. A "logo.jpg" used there becomes "logo.png",
// and candidatesFor() then offers the JPEG again after the PNG.
std::string nameAskedFor(const sNameUse& use)
{
    const bool asksForPng = std::any_of(std::begin(kPngAskers), std::end(kPngAskers),
                                        [&](const char* source) { return use.where == source; });
    if (asksForPng && endsWith(use.name, ".jpg"))
        return use.name.substr(0, use.name.size() - 3) + "png";
    return use.name;
}

std::vector<sNameUse> composedNames(const std::vector<sNameUse>& uses,
                                    const std::function<std::string(const std::string&)>& bytesOf,
                                    const std::string& cachedSoundsSource,
                                    const std::string& cachedSoundsWhere)
{
    std::vector<sNameUse> composed;
    std::set<std::string> seen;
    for (const sNameUse& use : uses)
    {
        // Only the first use of a name composes anything, so a font page takes that use's folder.
        if (!seen.insert(use.name).second)
            continue;
        // The extension is tested first, so bytesOf() runs for levels only. "levels/desert.lvl"
        // with terrain gives "levels/desert_tex0.tga", "levels/desert_tex1.tga" and
        // "levels/desert_sun.bin".
        if (endsWith(use.name, kLevelExtension) &&
            bytesOf(use.name).find(kTerrainComponent) != std::string::npos)
            for (const char* suffix : kLevelSideSuffixes)
                composed.push_back({withoutExtension(use.name) + suffix, "terrain of " + use.name, {}});
        if (endsWith(use.name, kFixedFontExtension))
            composed.push_back(
                {withoutExtension(use.name) + kFixedFontPageExtension, "page of " + use.name, use.folder});
    }

    const size_t table = cachedSoundsSource.find(kCachedSoundsTable);
    const size_t end = cachedSoundsSource.find("};", table);
    // A missing table leaves an entry in the result instead of silently composing no sounds; the
    // names gathered so far are kept.
    if (table == std::string::npos || end == std::string::npos)
    {
        composed.push_back({"<cached sound table not found>", cachedSoundsWhere, {}});
        return composed;
    }
    // Must be a named variable: the regex iterator refers into this text for as long as the loop
    // runs.
    const std::string rows = cachedSoundsSource.substr(table, end - table);
    // One row is {"prefix", first, last, digits}. The pattern itself contains )" and so needs the
    // `re` delimiter around the raw string.
    static const std::regex row(R"re(\{\s*"([^"]+)"\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\})re");
    for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row); it != std::sregex_iterator(); ++it)
    {
        const std::string prefix = (*it)[1];
        const int first = std::stoi((*it)[2]);
        const int last = std::stoi((*it)[3]);
        const int digits = std::stoi((*it)[4]);
        // Such a row names a single file, and its first and last number are ignored.
        if (digits == 0)
        {
            composed.push_back({kSoundFolder + prefix + kSoundExtension, cachedSoundsWhere, {}});
            continue;
        }
        // Both ends are included: {"hit", 1, 3, 2} gives "sounds/hit01.wav" to "sounds/hit03.wav".
        // A first number above the last adds nothing.
        for (int number = first; number <= last; ++number)
        {
            // `digits` is a minimum width, so 100 in two digits stays "100". snprintf() cuts the
            // text at 15 characters.
            char text[16];
            std::snprintf(text, sizeof(text), "%0*d", digits, number);
            composed.push_back({kSoundFolder + prefix + text + kSoundExtension, cachedSoundsWhere, {}});
        }
    }
    return composed;
}

} // namespace datacoverage
