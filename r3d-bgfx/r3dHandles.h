#pragma once
// How the flat functions turn handles into objects: every miss records the function's message and
// the caller returns its failure value.

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/SceneManager.h"
#include "r3d-bgfx/scene/SceneNode.h"

#include <climits>
#include <limits>
#include <string>

namespace r3dBgfx::flat
{

constexpr int kIntFailure = INT_MIN;
inline float nanFailure()
{
    return std::numeric_limits<float>::quiet_NaN();
}

/// A NUL-terminated argument as a string; null counts as empty.
inline std::string str(const char* text)
{
    return text ? std::string(text) : std::string();
}

inline Resource* findRes(int handle)
{
    return handle != 0 && Modules::isInitialized() ? Modules::resMan().resolveResHandle(handle) : nullptr;
}

/// The resource of that handle (and type, when not 0), else the error "Invalid resource handle in fn".
inline Resource* resolveRes(int handle, const char* fn, int type = 0)
{
    Resource* res = findRes(handle);
    if (!res || (type != 0 && res->getType() != type))
    {
        Modules::setError("Invalid resource handle in ", fn);
        return nullptr;
    }
    return res;
}

template <class T> T* resolveRes(int handle, int type, const char* fn)
{
    return static_cast<T*>(resolveRes(handle, fn, type));
}

inline SceneNode* findNode(int handle)
{
    return handle != 0 && Modules::hasSceneManager() ? Modules::sceneMan().resolveNodeHandle(handle)
                                                     : nullptr;
}

/// The node of that handle (and type, when not 0), else the error "Invalid node handle in fn".
inline SceneNode* resolveNode(int handle, const char* fn, int type = 0)
{
    SceneNode* node = findNode(handle);
    if (!node || (type != 0 && node->getType() != type))
    {
        Modules::setError("Invalid node handle in ", fn);
        return nullptr;
    }
    return node;
}

template <class T> T* resolveNode(int handle, int type, const char* fn)
{
    return static_cast<T*>(resolveNode(handle, fn, type));
}

/// New nodes hang from the root only.
inline bool checkRootParent(int parent, const char* fn)
{
    if (parent == kRootNodeHandle && Modules::hasSceneManager())
        return true;
    Modules::setError("Invalid handle, only RootHandle is allowed", fn);
    return false;
}

} // namespace r3dBgfx::flat
