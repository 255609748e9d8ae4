#include "Game/Level/Environment/cEnvironmentCache.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

constexpr const char* kLogCategory = "Environment";

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

} // namespace

bool cEnvironmentCache::isSafeName(const char* name, size_t room)
{
    if (!name || !*name || isSeparator(name[0]))
        return false;
    const size_t length = std::strlen(name);
    if (length + 1 > room)
        return false;
    // Walk the path parts: either separator counts, since paths are cleaned to forward slashes.
    size_t partStart = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        const char c = name[i];
        if (c == '\0' || isSeparator(c))
        {
            const size_t partLength = i - partStart;
            if (partLength == 2 && name[partStart] == '.' && name[partStart + 1] == '.')
                return false;
            partStart = i + 1;
        }
    }
    return true;
}

sEnvironmentParams* cEnvironmentCache::get(const char* root, const char* folder, const char* name)
{
    root = root ? root : "";
    folder = folder ? folder : "";
    const size_t prefix = std::strlen(root) + std::strlen(folder);
    // The name comes from a level file: outside the folder or too long for the path, it is refused
    // instead of being cut short or followed somewhere else.
    if (prefix >= kMaxPath || !isSafeName(name, kMaxPath - prefix))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory, "Invalid env name:%.64s",
                                   name ? name : "(null)");
        return nullptr;
    }
    for (const std::unique_ptr<sEnvironmentParams>& env : mEnvironments)
        if (env->mName == name)
            return env.get();

    char path[kMaxPath];
    std::snprintf(path, sizeof(path), "%s%s%s", root, folder, name);
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return nullptr;
    const Tovk::shared_ptr<Tovk::cFile> file = files->load(path);
    if (!file || !file->getData() || file->getSize() == 0)
        return nullptr;

    // The parse works in place and the file stays shared, so it gets a copy of its own.
    std::vector<char> text(file->getData(), file->getData() + file->getSize());
    auto env = std::make_unique<sEnvironmentParams>();
    env->mName = name;
    if (!env->parse(text.data(), unsigned(text.size())))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory, "Cannot parse %s", path);
        return nullptr;
    }
    mEnvironments.push_back(std::move(env));
    return mEnvironments.back().get();
}
