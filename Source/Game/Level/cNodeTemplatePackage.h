#pragma once

#include <string>
#include <vector>

class cNodeTemplate;
class cNodeTemplate_Prefab;

/// One JSON file of node templates: groups of templates keyed by name, every name prefixed with the
/// package's "name_prefix". The two packages of the resource project number their templates from
/// different first ids, so that an id names one template of one package.
class cNodeTemplatePackage
{
public:
    static constexpr unsigned kFirstNodeId = 1;
    static constexpr unsigned kFirstPrefabId = 0x10000001;
    /// The name of a group index past the end of the list.
    static constexpr const char* kUncategorized = "uncategorized";

    cNodeTemplatePackage(const std::string& fileName, unsigned firstId);
    ~cNodeTemplatePackage();
    cNodeTemplatePackage(const cNodeTemplatePackage&) = delete;
    cNodeTemplatePackage& operator=(const cNodeTemplatePackage&) = delete;

    /// Replaces the templates with the file's; a missing file leaves the package as it is.
    void load();
    /// Writing packages is the level tools' work; the game keeps what it read.
    void save(const char* path);

    /// First match in package order; null when none.
    cNodeTemplate* getTemplateByName(const char* fullName) const;
    cNodeTemplate* getTemplateByID(unsigned id) const;

    /// The index of the group name; a missing one is appended when `create` is set, else -1.
    int getGroupID(const char* name, bool create);
    /// kUncategorized for an index outside the list.
    const char* getGroupName(int index) const;

    /// A new empty prefab with the next id, owned by the package.
    cNodeTemplate_Prefab* addPrefab();
    /// Deletes a prefab of this package.
    void removePrefab(cNodeTemplate_Prefab* prefab);

    const std::string& getFileName() const { return mFileName; }
    const std::string& getNamePrefix() const { return mNamePrefix; }
    unsigned getNextId() const { return mNextId; }
    const std::vector<std::string>& getGroupNames() const { return mGroupNames; }
    const std::vector<cNodeTemplate*>& getTemplates() const { return mTemplates; }

private:
    void clear();
    /// Gives a made template its name and group and stores it, logging a name another has already.
    void store(cNodeTemplate* nodeTemplate, const char* key, int groupId);

    std::string mFileName;
    std::string mNamePrefix;
    unsigned mNextId; ///< Taken by each template as it is made.
    std::vector<std::string> mGroupNames;
    std::vector<cNodeTemplate*> mTemplates; ///< Owned, in file order.
};
