/*
 * Ties two template packages and an environment cache to one root folder: construction reads both
 * packages, while environments are fetched through the cache on request.
 */
#include "Game/Level/cResourceProject.h"

#include "Game/Level/cNodeTemplate.h"

// mRoot is declared before the packages, so it is already built when their paths are joined from
// it.
cResourceProject::cResourceProject(const char* root)
    : mRoot(root ? root : ""), mNodes(mRoot + kNodeFile, cNodeTemplatePackage::kFirstNodeId),
      mPrefabs(mRoot + kPrefabFile, cNodeTemplatePackage::kFirstPrefabId)
{
    mNodes.load();
    mPrefabs.load();
}

cResourceProject::~cResourceProject() = default;

cNodeTemplate* cResourceProject::getNodeTemplate(const char* fullName) const
{
    if (!fullName)
        return nullptr;
    if (cNodeTemplate* found = mNodes.getTemplateByName(fullName))
        return found;
    return mPrefabs.getTemplateByName(fullName);
}

cNodeTemplate* cResourceProject::getNodeTemplate(unsigned id) const
{
    if (cNodeTemplate* found = mNodes.getTemplateByID(id))
        return found;
    return mPrefabs.getTemplateByID(id);
}

sEnvironmentParams* cResourceProject::getEnvironmentParams(const char* name)
{
    return mEnvironments.get(mRoot.c_str(), mEnvironmentFolder.c_str(), name);
}

bool cResourceProject::isEnvironmentNameSafe(const char* name) const
{
    const size_t used = mRoot.size() + mEnvironmentFolder.size();
    // Keeps the unsigned subtraction below from wrapping: were kMaxPath 128 and 130 characters
    // used, the limit would come out huge.
    if (used >= cEnvironmentCache::kMaxPath)
        return false;
    return cEnvironmentCache::isSafeName(name, cEnvironmentCache::kMaxPath - used);
}
