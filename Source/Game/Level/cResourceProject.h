#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Level/Environment/cEnvironmentCache.h"
#include "Game/Level/cNodeTemplatePackage.h"

#include <string>

class cNodeTemplate;

/// The game's level data: the node templates of "nodes.json", the prefabs of "prefabs.json" and the
/// environments read so far, all under one root folder ("levels/"). Made once at start-up; lives for
/// the whole run. Main thread only.
class cResourceProject : public cSingleton<cResourceProject>
{
public:
    static constexpr const char* kNodeFile = "nodes.json";
    static constexpr const char* kPrefabFile = "prefabs.json";
    static constexpr const char* kEnvironmentFolder = "environments/";

    /// Loads the node package first: prefabs name node templates.
    explicit cResourceProject(const char* root);
    ~cResourceProject();

    /// Node templates before prefabs; the first match wins; null when none.
    cNodeTemplate* getNodeTemplate(const char* fullName) const;
    cNodeTemplate* getNodeTemplate(unsigned id) const;

    /// The cached environment of that file name, else read from the environments folder and cached;
    /// null when it is missing, does not parse or its name leaves the folder (then nothing is cached).
    sEnvironmentParams* getEnvironmentParams(const char* name);
    /// Whether a level's environment name stays inside the environments folder and its path fits.
    bool isEnvironmentNameSafe(const char* name) const;

    const std::string& getRoot() const { return mRoot; }
    const std::string& getEnvironmentFolder() const { return mEnvironmentFolder; }
    cNodeTemplatePackage& getNodePackage() { return mNodes; }
    cNodeTemplatePackage& getPrefabPackage() { return mPrefabs; }

private:
    std::string mRoot;
    std::string mEnvironmentFolder = kEnvironmentFolder;
    cNodeTemplatePackage mNodes;
    cNodeTemplatePackage mPrefabs;
    cEnvironmentCache mEnvironments;
};
