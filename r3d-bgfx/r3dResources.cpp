/*
 * Finds, adds, loads, edits and removes resources by handle, passing each call on to the resource
 * or its manager. Functions given a resource handle record an error when it does not resolve.
 * Those without one check only that the engine is initialized and otherwise return quietly, with 0
 * where there is a result.
 */
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/r3dHandles.h"

#include <string_view>

using namespace r3dBgfx;
using namespace r3dBgfx::flat;

int r3dGetResType(int res)
{
    Resource* resource = resolveRes(res, "r3dGetResType");
    return resource ? resource->getType() : 0;
}

const char* r3dGetResName(int res)
{
    Resource* resource = resolveRes(res, "r3dGetResName");
    // The text is not copied here, so use the pointer before the resource is removed.
    return resource ? resource->getName().c_str() : "";
}

int r3dGetNextResource(int type, int start)
{
    if (!Modules::isInitialized())
        return 0;
    // Start 0 begins the walk; each returned handle is the start for the next call, and 0 ends it.
    Resource* resource = Modules::resMan().getNextResource(type, start);
    return resource ? resource->getHandle() : 0;
}

int r3dFindResource(int type, const char* name)
{
    if (!Modules::isInitialized())
        return 0;
    Resource* resource = Modules::resMan().findResource(type, str(name));
    return resource ? resource->getHandle() : 0;
}

int r3dAddResource(int type, const char* name, int flags)
{
    if (!Modules::isInitialized())
        return 0;
    // A model or texture looked up by every actor that uses it: its name is not copied for that.
    return Modules::resMan().addResource(type, name ? std::string_view(name) : std::string_view(), flags,
                                         true);
}

void r3dAddResourceRef(int res)
{
    if (Resource* resource = resolveRes(res, "r3dAddResourceRef"))
        Modules::resMan().addResourceRef(*resource);
}

int r3dCloneResource(int res, const char* newName)
{
    Resource* resource = resolveRes(res, "r3dCloneResource");
    // A null name reaches the manager as an empty one.
    return resource ? Modules::resMan().cloneResource(*resource, str(newName)) : 0;
}

int r3dRemoveResource(int res)
{
    Resource* resource = resolveRes(res, "r3dRemoveResource");
    // -1 reports a bad handle; otherwise the manager's own result is returned.
    return resource ? Modules::resMan().removeResource(*resource, true) : -1;
}

bool r3dIsResLoaded(int res)
{
    Resource* resource = resolveRes(res, "r3dIsResLoaded");
    // False covers both a bad handle and a resource not yet loaded; only the first records an
    // error.
    return resource && resource->isLoaded();
}

bool r3dLoadResource(int res, const char* data, int size)
{
    Resource* resource = resolveRes(res, "r3dLoadResource");
    return resource && resource->load(data, size);
}

void r3dUnloadResource(int res)
{
    if (Resource* resource = resolveRes(res, "r3dUnloadResource"))
        resource->unload();
}

int r3dGetResElemCount(int res, int elem)
{
    Resource* resource = resolveRes(res, "r3dGetResElemCount");
    return resource ? resource->getElemCount(elem) : 0;
}

int r3dFindResElem(int res, int elem, int param, const char* value)
{
    Resource* resource = resolveRes(res, "r3dFindResElem");
    // -1 and not 0 for a bad handle, because 0 is a valid element index.
    return resource ? resource->findElem(elem, param, value ? value : "") : -1;
}

int r3dGetResParamI(int res, int, int elemIdx, int param)
{
    Resource* resource = resolveRes(res, "r3dGetResParamI");
    // The unnamed third argument is ignored here and in the neighbouring parameter functions:
    // param alone selects the value. Mind the order, since the resource takes param before
    // elemIdx, the reverse of this signature, and swapped ints would still compile.
    return resource ? resource->getParamI(param, elemIdx) : kIntFailure;
}

void r3dSetResParamI(int res, int, int elemIdx, int param, int value)
{
    if (Resource* resource = resolveRes(res, "r3dSetResParamI"))
        resource->setParamI(param, elemIdx, value);
}

float r3dGetResParamF(int res, int, int elemIdx, int param, int compIdx)
{
    Resource* resource = resolveRes(res, "r3dGetResParamF");
    return resource ? resource->getParamF(param, elemIdx, compIdx) : nanFailure();
}

void r3dSetResParamF(int res, int, int elemIdx, int param, int compIdx, float value)
{
    if (Resource* resource = resolveRes(res, "r3dSetResParamF"))
        resource->setParamF(param, elemIdx, compIdx, value);
}

bool r3dGetResParamFV(int res, int param, int elemIdx, float* out, int count)
{
    Resource* resource = resolveRes(res, "r3dGetResParamFV");
    // This signature has no ignored argument and already puts param before elemIdx, unlike its
    // neighbours.
    return resource && resource->getParamFV(param, elemIdx, out, count);
}

const char* r3dGetResParamStr(int res, int, int elemIdx, int param)
{
    Resource* resource = resolveRes(res, "r3dGetResParamStr");
    // Like the name, the text is not copied here; a bad handle gives an empty string, never null.
    return resource ? resource->getParamStr(param, elemIdx) : "";
}

void r3dSetResParamStr(int res, int, int elemIdx, int param, const char* value)
{
    if (Resource* resource = resolveRes(res, "r3dSetResParamStr"))
        resource->setParamStr(param, elemIdx, value ? value : "");
}

void* r3dMapResStream(int res, int, int elemIdx, int stream, bool read, bool write)
{
    Resource* resource = resolveRes(res, "r3dMapResStream");
    // A non-null result should be followed by r3dUnmapResStream, which takes only the resource and
    // names neither stream nor element.
    return resource ? resource->mapStream(stream, elemIdx, read, write) : nullptr;
}

void r3dUnmapResStream(int res)
{
    if (Resource* resource = resolveRes(res, "r3dUnmapResStream"))
        resource->unmapStream();
}

int r3dQueryUnloadedResource(int index)
{
    // 0 before the engine is initialized, so a loop that loads until 0 simply ends.
    return Modules::isInitialized() ? Modules::resMan().queryUnloadedResource(index) : 0;
}

int r3dGetUnloadedResourceCount()
{
    return Modules::isInitialized() ? Modules::resMan().getUnloadedResourceCount() : 0;
}

void r3dReleaseUnusedResources()
{
    // Calling this before the start or after the release does nothing.
    if (Modules::isInitialized())
        Modules::resMan().releaseUnusedResources();
}
