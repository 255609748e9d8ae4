#pragma once

#include "Core/object/cSingleton.h"

#include <string>
#include <vector>

class cLevel;

/// Keeps the render models of the current level's node templates loaded between visits, and tells how
/// large a template's object is without making one: a table of bounding radii per template name,
/// computed offline by `generateTemplateInfos` and compiled in from the generated table header.
class cLevelResourceHelper : public cSingleton<cLevelResourceHelper>
{
public:
    static constexpr float kUnknownTemplateRadius = 100.0f; ///< World units; for a name not in the table.
    static constexpr const char* kTableFile = "LevelResourceHelperData.h";
    static constexpr const char* kTableTempFile = "LevelResourceHelperData.h.temp";

    cLevelResourceHelper() = default;

    /// Loads the render models of the level's templates, each once, after unloading those of the level
    /// cached before. Nothing when `levelName` is the level cached last.
    void cacheResources(const char* levelName, cLevel* level);
    /// The radius of a sphere around the template's origin that holds its object; 100 for a template
    /// that the table lacks.
    float getTemplateRadius(const char* templateName) const;
    /// Development tool: writes the radius table of every node template into the game's source folder.
    void generateTemplateInfos(cLevel* level);

    /// The folder of the game's sources that the table is written into.
    void setSourceFolder(const char* folder) { mSourceFolder = folder ? folder : ""; }
    const std::string& getCachedLevelName() const { return mCachedLevelName; }
    const std::vector<int>& getLoadedModels() const { return mLoadedModels; }

private:
    void unloadModels();

    std::string mCachedLevelName;
    std::vector<int> mLoadedModels; ///< Renderer resource handles.
    std::string mSourceFolder;
};
