#pragma once

#include "Core/files/cFile.h"
#include "Core/object/cEvent.h"
#include "Core/object/cSingleton.h"
#include "Core/render/cRenderResource.h"
#include "r3d-bgfx/r3d.h"

#include <string>
#include <vector>

namespace Tovk
{

/// The engine's owner of the 3D layer: starts it, finds the file of every resource the layer has
/// queued and hands over its bytes (XML models turned into the layer's text forms on the way), loads
/// the queue each frame within a time budget and keeps the window size that cameras follow. The
/// engine object makes exactly one. Main thread only.
class cRenderRoot : public cSingleton<cRenderRoot>
{
public:
    /// Starts the 3D layer (the device is not used) and installs r3dLog as its message callback.
    explicit cRenderRoot(void* device);
    /// Leaves the 3D layer running.
    ~cRenderRoot();

    /// Stores the window size and raises mViewportChangedEvent.
    void setViewportSize(unsigned width, unsigned height);

    /// Moves the folder to the end of the type's list. Folders end with "/".
    void addResourcePath(eRenderResourceType::Enum type, const std::string& folder);
    void removeResourcePath(eRenderResourceType::Enum type, const std::string& folder);
    const std::vector<std::string>& getResourcePaths(eRenderResourceType::Enum type) const;

    /// Finds and loads one resource now; nothing when it is loaded. A file found nowhere is logged and
    /// the resource gets its default content, so it is never queued again.
    void loadResource(int handle);
    void loadResource(const cRenderResource& resource) { loadResource(resource.getHandle()); }
    /// Also loads the geometry a model names when that is not loaded.
    void loadResourceWithGeometry(int handle);
    /// Loads queued resources until the queue is empty or, with a budget above 0, the seconds spent exceed
    /// it (checked after each resource, so one is always loaded). True when the queue was emptied.
    bool loadResources(float budget);
    /// The per-frame step: ends the layer's frame, releases unused resources, loads within mLoadBudget.
    void update();
    void releaseUnusedResources();
    bool hasUnloadedResource() const;
    int getUnloadedResourceCount() const;
    /// Unloads and loads again the resource of a changed file.
    void reloadResource(const char* path);
    /// A new material handle owned by the caller, only for type Material and an existing material.
    cRenderResMaterial* findResource(eRenderResourceType::Enum type, const char* name) const;

    /// The node's box with its own relative transform taken as the identity; nothing written when the
    /// node has no matrices.
    void getLocalAABB(int node, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ);
    /// Appends the mesh children, depth-first pre-order with recursive.
    void getSubMeshes(std::vector<r3dNodeMesh>& out, int node, bool recursive) const;
    void getChildNodes(std::vector<r3dNode>& out, int node, bool recursive) const;
    std::vector<r3dNodeMesh> getMeshes(int node, bool recursive) const;
    /// Gives the model's meshes private copies of their materials, one copy per distinct material.
    void cloneMaterials(int modelNode);

    void showOverlays(const float* vertices, int vertexCount, float r, float g, float b, float a,
                      const cRenderResMaterial& material);
    void clearOverlays();
    void printLog() {}
    void imguiResourceList() {}

    /// Replaces "$path$" by the found file's folder and "$path_and_name$" by folder/name. The caller
    /// frees both the input and the new text (new[]); the lengths count the terminating NUL.
    static void processPathMacro(const std::string& foundPath, const char* text, unsigned length, char*& out,
                                 unsigned& outLength);
    /// Cuts the <Materials> block out of a model text and loads each material in it as the resource
    /// "model#material". text (new[]) is replaced; length counts the terminating NUL.
    static void processEmbeddedMaterials(const char* modelName, char*& text, unsigned& length);
    /// The layer's model text of an XML model; empty when the XML does not parse.
    static std::string convertXmlModel(const char* xml, unsigned length);

    float mLoadBudget = -1.0f;      ///< Seconds per update; 0 or less: no limit.
    unsigned mViewportWidth = 320;  ///< Pixels.
    unsigned mViewportHeight = 240; ///< Pixels.
    cEvent<> mViewportChangedEvent; ///< Raised by setViewportSize.

private:
    /// The path the file was found under, or "" when it was found nowhere.
    std::string findFile(eRenderResourceType::Enum type, const std::string& fileName,
                         shared_ptr<cFile>& file) const;
    void loadModel(int handle, const std::string& fileName, const std::string& foundPath, const cFile& file);

    std::vector<std::string> mResourcePaths[eRenderResourceType::Count]; ///< By resource type number.
};

/// The 3D layer's message callback: errors go to the engine log as asset errors.
void r3dLog(int level, const char* message);

} // namespace Tovk
