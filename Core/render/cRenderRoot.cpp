/*
 * Connects the 3D layer's resource queue to files on disk. The layer names what it wants by
 * handle; loadResource turns the handle's name into a path through findFile and the per-type
 * folder lists, then hands the bytes to the layer, with model files going through loadModel first.
 * update runs this once a frame through loadResources, which stops on a time budget and leaves the
 * rest queued. A failed search still ends in a load call, so the queue moves on. The node
 * functions at the end only walk or edit the layer's scene tree and share no state with loading.
 */
#include "Core/render/cRenderRoot.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cFileManager.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace Tovk
{

namespace
{

constexpr const char* kLogCategory = "Render";
constexpr int kLevelError = 1;

// Options of the 3D layer the root sets or reads.
constexpr int kOptionLogLevelLimit = 1;
constexpr int kOptionReserved4 = 4;
constexpr int kOptionLoadTextures = 6;
constexpr int kOptionMaxSamples = 9;

constexpr int kModelElem = 100;
constexpr int kModelGeometryParam = 101;
constexpr int kMeshMaterialParam = 300;
constexpr int kNodeTypeModel = 1;
constexpr int kNodeTypeMesh = 2;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

void r3dLog(int level, const char* message)
{
    // Other levels are dropped here. A null message becomes "" because %s must not receive a null
    // pointer.
    if (level == kLevelError)
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Renderer %s", message ? message : "");
}

cRenderRoot::cRenderRoot(void* device)
{
    if (!r3dInit(device))
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "r3dInit Failed");
    r3dSetOption(kOptionReserved4, 8.0f);
    r3dSetOption(kOptionMaxSamples, 0.0f);
    r3dSetOption(kOptionLogLevelLimit, 1.0f);
    // Installed last, so messages the layer gives during r3dInit or while the options are set do
    // not reach r3dLog.
    r3dSetMessageCallback(r3dLog);
}

cRenderRoot::~cRenderRoot() = default;

void cRenderRoot::setViewportSize(unsigned width, unsigned height)
{
    mViewportWidth = width;
    mViewportHeight = height;
    // Raised after both fields are stored, so a listener that reads them sees the new size.
    mViewportChangedEvent.raiseNow();
}

void cRenderRoot::addResourcePath(eRenderResourceType::Enum type, const std::string& folder)
{
    // The type indexes a fixed array, so a value outside 0 to Count - 1 must be stopped here.
    if (type < 0 || type >= eRenderResourceType::Count)
        return;
    std::vector<std::string>& paths = mResourcePaths[type];
    // Erasing first keeps a folder in the list once. Position matters because findFile tries
    // folders in list order: adding "a/" to ["a/", "b/"] gives ["b/", "a/"], so "b/" is now
    // searched first.
    paths.erase(std::remove(paths.begin(), paths.end(), folder), paths.end());
    paths.push_back(folder);
}

void cRenderRoot::removeResourcePath(eRenderResourceType::Enum type, const std::string& folder)
{
    if (type < 0 || type >= eRenderResourceType::Count)
        return;
    std::vector<std::string>& paths = mResourcePaths[type];
    const auto it = std::find(paths.begin(), paths.end(), folder);
    if (it != paths.end())
        paths.erase(it);
}

const std::vector<std::string>& cRenderRoot::getResourcePaths(eRenderResourceType::Enum type) const
{
    // Static, so the returned reference stays valid after the call for a type out of range.
    static const std::vector<std::string> none;
    return type >= 0 && type < eRenderResourceType::Count ? mResourcePaths[type] : none;
}

// ---- Loading ----------------------------------------------------------------------------------------

std::string cRenderRoot::findFile(eRenderResourceType::Enum type, const std::string& fileName,
                                  shared_ptr<cFile>& file) const
{
    cFileManager* files = cFileManager::mSingleton;
    if (!files)
        return std::string();
    // Only the resource's own name is reported when it is missing: the other places are guesses.
    const auto tryPath = [&](const std::string& path)
    {
        file = files->load(path.c_str(), false);
        return file && file->getState() == eFileState::Loaded;
    };
    // Places are tried from most to least specific. For "props/box.geo" and the folder "data/" the
    // order is "props/box.geo", "data/props/box.geo", then "data/box.geo". The full name is tried
    // in all folders before the bare file name is tried in any.
    if (tryPath(fileName))
        return fileName;
    const std::vector<std::string>& folders = getResourcePaths(type);
    for (const std::string& folder : folders)
        if (tryPath(folder + fileName))
            return folder + fileName;
    const size_t slash = fileName.rfind('/');
    const std::string leaf = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    for (const std::string& folder : folders)
        if (tryPath(folder + leaf))
            return folder + leaf;
    // tryPath leaves its last failed attempt in file, so it is cleared to match the empty path
    // returned.
    file = nullptr;
    return std::string();
}

void cRenderRoot::loadResource(int handle)
{
    const int type = r3dGetResType(handle);
    if (type == 0 || r3dIsResLoaded(handle))
        return;

    std::string fileName = cFileManager::cleanPath(r3dGetResName(handle));
    // Materials embedded in a model file are named "model#material" and have no file of their own.
    const size_t hash = fileName.rfind('#');
    // "crate#wood" becomes "crate"; a name without '#' is left whole.
    if (hash != std::string::npos)
        fileName.resize(hash);

    // Taken before the file search, so a shader whose file is missing is kept as well.
    if (type == eRenderResourceType::Shader)
        r3dAddResourceRef(handle); // shaders are kept for the process's life
    if (type == eRenderResourceType::Texture && r3dGetOption(kOptionLoadTextures) == 0.0f)
    {
        // The null load counts as the attempt, which takes the texture off the queue without
        // reading a file.
        r3dLoadResource(handle, nullptr, 0);
        return;
    }

    // Owns the bytes passed to the layer below, so it has to outlive the load call.
    shared_ptr<cFile> file;
    const std::string foundPath = findFile(eRenderResourceType::Enum(type), fileName, file);
    if (foundPath.empty())
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Missing File:%s", fileName.c_str());
        r3dLoadResource(handle, nullptr, 0);
        return;
    }
    if (type == eRenderResourceType::Model)
        loadModel(handle, fileName, foundPath, *file);
    else
        r3dLoadResource(handle, reinterpret_cast<const char*>(file->getData()), int(file->getSize()));
}

void cRenderRoot::loadModel(int handle, const std::string& fileName, const std::string& foundPath,
                            const cFile& file)
{
    // One byte more than the file, for the NUL the text functions count: a 10-byte file gives
    // length 11, and an empty file gives 1 with only the NUL.
    unsigned length = file.getSize() + 1;
    char* text = new char[length];
    if (file.getSize())
        std::memcpy(text, file.getData(), file.getSize());
    text[length - 1] = '\0';

    char* expanded = nullptr;
    unsigned expandedLength = 0;
    // Macros are replaced first, so paths inside embedded materials are already expanded when
    // those are loaded. The result is a new buffer, hence the delete of the old one and the switch
    // to the new pointer and length.
    processPathMacro(foundPath, text, length, expanded, expandedLength);
    delete[] text;
    text = expanded;
    length = expandedLength;

    if (file.getSize() && file.getData()[0] == '<')
    {
        // The extension is dropped for the prefix of the material names: "props/crate.xml" gives
        // "props/crate", and its materials become "props/crate#name".
        const size_t dot = fileName.rfind('.');
        const std::string modelName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
        processEmbeddedMaterials(modelName.c_str(), text, length);
    }

    if (text[0] == '<')
    {
        // The string must live until the load returns. The + 1 passes its NUL too, as in the plain
        // text branch; XML that does not parse gives an empty string, so one NUL byte is loaded.
        const std::string converted = convertXmlModel(text, length);
        r3dLoadResource(handle, converted.c_str(), int(converted.size()) + 1);
    }
    else
        r3dLoadResource(handle, text, int(length));
    delete[] text;
}

void cRenderRoot::loadResourceWithGeometry(int handle)
{
    // The model comes first because its geometry parameter is read from the loaded content below.
    if (!r3dIsResLoaded(handle))
        loadResource(handle);
    if (r3dGetResType(handle) != eRenderResourceType::Model)
        return;
    const int geometry = r3dGetResParamI(handle, kModelElem, 0, kModelGeometryParam);
    if (geometry > 0 && r3dGetResType(geometry) == eRenderResourceType::Geometry && !r3dIsResLoaded(geometry))
        loadResource(geometry);
}

bool cRenderRoot::loadResources(float budget)
{
    // The 3D layer never queues a resource again once a load of it was tried; the attempted set keeps
    // the loop finite even if one stayed queued, since a resource that failed counts as done.
    std::unordered_set<int> attempted;
    // Starts from index 0 on each call, since a load can change the queue and so what an index
    // refers to. Returns the first handle not yet attempted, or 0 at the end of the queue.
    const auto nextQueued = [&attempted]()
    {
        for (int i = 0;; ++i)
        {
            const int handle = r3dQueryUnloadedResource(i);
            if (handle == 0 || !attempted.count(handle))
                return handle;
        }
    };

    int handle = nextQueued();
    const long long start = cTimer::getPC();
    while (handle != 0)
    {
        {
            // Keeps the resource referenced while it loads; the inner scope gives the reference
            // back before the queue is read again.
            const cRenderResource hold(handle);
            attempted.insert(handle);
            loadResource(handle);
        }
        // With a budget of 0.005 and loads of 3 ms each, the first passes at 0.003 and the second
        // stops the loop at 0.006. The result is then false even if that load was the last one
        // queued.
        if (budget > 0.0f && cTimer::getPCDifference(start, cTimer::getPC()) > double(budget))
            return false;
        handle = nextQueued();
    }
    return true;
}

void cRenderRoot::update()
{
    r3dFinalizeFrame();
    // Runs before loading so that the budget is not spent on resources about to be released. A
    // handle kept without a reference may be gone after this.
    r3dReleaseUnusedResources();
    loadResources(mLoadBudget);
}

void cRenderRoot::releaseUnusedResources()
{
    r3dReleaseUnusedResources();
}

bool cRenderRoot::hasUnloadedResource() const
{
    return r3dQueryUnloadedResource(0) != 0;
}

int cRenderRoot::getUnloadedResourceCount() const
{
    int count = 0;
    // Queue indices run from 0 without gaps, so the first 0 marks the end. Each call walks the
    // whole queue.
    while (r3dQueryUnloadedResource(count) != 0)
        ++count;
    return count;
}

void cRenderRoot::reloadResource(const char* path)
{
    if (!path)
        return;
    const std::string name = path;
    int handle = 0;
    // Tries each type from Model to Pipeline, first with the whole path as the name, then with a
    // search folder cut off: "data/tex/a.png" under "data/" is looked up as "tex/a.png". Only the
    // first folder that matches as a prefix is tried for a type.
    for (int type = eRenderResourceType::Model; type <= eRenderResourceType::Pipeline && handle == 0; ++type)
    {
        handle = r3dFindResource(type, name.c_str());
        if (handle)
            break;
        for (const std::string& folder : mResourcePaths[type])
            if (folder.size() < name.size() && name.compare(0, folder.size(), folder) == 0)
            {
                handle = r3dFindResource(type, name.c_str() + folder.size());
                break;
            }
    }
    if (handle == 0)
        return;
    // Holds the resource across the gap between unloading and loading.
    const cRenderResource hold(handle);
    // Needed first, because loadResource returns at once for a resource that is still loaded.
    r3dUnloadResource(handle);
    loadResource(handle);
}

cRenderResMaterial* cRenderRoot::findResource(eRenderResourceType::Enum type, const char* name) const
{
    if (type != eRenderResourceType::Material)
        return nullptr;
    const int handle = r3dFindResource(type, name);
    return handle ? new cRenderResMaterial(handle) : nullptr;
}

// ---- Node queries -----------------------------------------------------------------------------------

void cRenderRoot::getLocalAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY,
                               float* maxZ)
{
    const float* relative = nullptr;
    if (!r3dGetNodeTransMats(node, &relative, nullptr) || !relative)
        return;
    // relative points into the layer's own matrix, which the next call overwrites, so the values
    // are copied out to be restored after the box is read.
    float saved[16];
    std::memcpy(saved, relative, sizeof(saved));
    r3dSetNodeTransMat(node, kIdentity);
    r3dGetNodeAABB(node, minX, minY, minZ, maxX, maxY, maxZ, false);
    r3dSetNodeTransMat(node, saved);
}

void cRenderRoot::getSubMeshes(std::vector<r3dNodeMesh>& out, int node, bool recursive) const
{
    if (node == 0)
        return;
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(node, i);
        if (child == 0)
            return;
        // A child is added before its descendants, and nodes of other types are still descended
        // into, so meshes below them are found. The start node itself is never added.
        if (r3dGetNodeType(child) == kNodeTypeMesh)
            out.emplace_back(child);
        if (recursive)
            getSubMeshes(out, child, true);
    }
}

void cRenderRoot::getChildNodes(std::vector<r3dNode>& out, int node, bool recursive) const
{
    if (node == 0)
        return;
    for (int i = 0;; ++i)
    {
        const int child = r3dGetNodeChild(node, i);
        if (child == 0)
            return;
        out.emplace_back(child);
        if (recursive)
            getChildNodes(out, child, true);
    }
}

std::vector<r3dNodeMesh> cRenderRoot::getMeshes(int node, bool recursive) const
{
    std::vector<r3dNodeMesh> meshes;
    getSubMeshes(meshes, node, recursive);
    return meshes;
}

void cRenderRoot::cloneMaterials(int modelNode)
{
    if (r3dGetNodeType(modelNode) != kNodeTypeModel)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "node is not a model");
        return;
    }
    // Meshes that share a material go on sharing its clone: materials 5, 7, 5 make two clones,
    // with the first and third mesh on the same one.
    std::unordered_map<int, int> clones; // material -> its clone
    std::vector<int> order;
    for (const r3dNodeMesh& mesh : getMeshes(modelNode, true))
    {
        const int material = r3dGetNodeParamI(mesh.getHandle(), kMeshMaterialParam);
        auto it = clones.find(material);
        if (it == clones.end())
        {
            const int clone = r3dCloneResource(material, "");
            // A failed clone is stored as 0 too, so it is not tried again for later meshes, and
            // those meshes keep their original material.
            it = clones.emplace(material, clone).first;
            if (clone)
                order.push_back(clone);
        }
        if (it->second)
            r3dSetNodeParamI(mesh.getHandle(), kMeshMaterialParam, it->second);
    }
    // Done only after the meshes have been switched over, so that their use of the clones is what
    // keeps them from here on.
    for (int clone : order)
        r3dRemoveResource(clone);
}

void cRenderRoot::showOverlays(const float* vertices, int vertexCount, float r, float g, float b, float a,
                               const cRenderResMaterial& material)
{
    r3dShowOverlays(vertices, vertexCount, r, g, b, a, material.getHandle(), 0);
}

void cRenderRoot::clearOverlays()
{
    r3dClearOverlays();
}

} // namespace Tovk
