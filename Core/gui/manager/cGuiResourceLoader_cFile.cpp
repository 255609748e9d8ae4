/*
 * Turns a resource's type and name into a path, reads it through the file manager and returns the
 * file only if it holds data.
 */
#include "Core/gui/manager/cGuiResourceLoader_cFile.h"

#include "Core/files/cFileManager.h"
#include "Core/gui/manager/cGuiManager.h"

#include <string>

namespace Tovk
{

namespace
{
constexpr std::size_t kShortestRenamablePath = 5;
constexpr std::size_t kExtensionLength = 3;

bool hasData(const shared_ptr<cFile>& file)
{
    // An empty file counts as missing, so it too leads to the JPEG attempt.
    return file && file->getData() && file->getSize() > 0;
}
} // namespace

shared_ptr<cFile> cGuiResourceLoader_cFile::loadResource(eGuiResourceType::Enum type, const char* name)
{
    cFileManager* files = cFileManager::mSingleton;
    if (!files || !name)
        return nullptr;
    std::string path = name;
    // The prefix is joined without a separator and must bring its own slash.
    if (const cGuiManager* manager = cGuiManager::mSingleton)
        path = manager->getPathPrefix(type) + path;
    shared_ptr<cFile> file = files->load(path.c_str());
    if (hasData(file))
        return file;
    // Pictures are often shipped as JPEG under a name that still says .png.
    if (type == eGuiResourceType::Image && path.size() >= kShortestRenamablePath)
    {
        // "gui/logo.png" becomes "gui/logo.jpg"; the shortest path that qualifies is like "a.png".
        path.replace(path.size() - kExtensionLength, kExtensionLength, "jpg");
        file = files->load(path.c_str());
        if (hasData(file))
            return file;
    }
    return nullptr;
}

} // namespace Tovk
