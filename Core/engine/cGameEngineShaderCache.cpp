/*
 * Reads a JSON table of shader names and 64-bit flag sets, then hands the combinations to the
 * renderer in slices. compileShadersForFileDatabase treats the whole table as one running
 * sequence, so a caller resumes by passing as start the number of combinations already covered.
 * Only a call with start 0 reads the table and requests the shader resources; later calls work
 * from what mShaderFlagCache holds.
 */
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"

#include <cstdio>
#include <vector>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Engine";

/// One combination string: hexadecimal digits of a 64-bit flag set.
bool readCombination(const char* text, uint64_t& flags)
{
    unsigned long long value = 0;
    // Text after the digits is ignored: "1f" gives 31, while "zz" fails and leaves flags
    // untouched.
    if (!text || std::sscanf(text, "%llx", &value) != 1)
        return false;
    flags = value;
    return true;
}
} // namespace

void cGameEngine::loadShaderFlagCacheDatabase()
{
    // A filled table is kept as it is. A load that failed or found nothing leaves it empty, so the
    // next call tries again.
    if (!mShaderFlagCache.empty())
        return;
    cFileManager* files = cFileManager::mSingleton;
    if (!files)
        return;
    shared_ptr<cFile> file = files->load(kShaderFlagCacheFile);
    if (!file || !file->isLoaded() || file->getSize() == 0)
        return;
    json_doc doc;
    const json_value* root = doc.parse_buffer_inplace(file->getData(), file->getSize());
    if (doc.error_desc())
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Parse error in %s at line %d: %s",
                             kShaderFlagCacheFile, doc.error_line(), doc.error_desc());
        return;
    }
    if (!root || root->type != JSON_OBJECT)
        return;
    for (const json_value* member = root->first_child; member; member = member->next_sibling)
    {
        if (!member->name || member->type != JSON_ARRAY)
            continue;
        sShaderFlagCacheShader shader;
        shader.name = member->name;
        for (const json_value* element = member->first_child; element; element = element->next_sibling)
        {
            uint64_t flags = 0;
            // Elements that are not readable strings are skipped. A shader left without
            // combinations still gets its entry.
            if (element->type == JSON_STRING && readCombination(element->text, flags))
                shader.combinations.push_back(flags);
        }
        mShaderFlagCache.push_back(std::move(shader));
    }
}

bool cGameEngine::compileShadersForFileDatabase(int start, int budget)
{
    cRenderRoot* root = cRenderRoot::mSingleton;
    // Held for the whole call, so that no shader is released as unused halfway.
    std::vector<cRenderResShader> shaders;
    shaders.reserve(mShaderFlagCache.size());
    if (start == 0)
        loadShaderFlagCacheDatabase();
    // Built after the table is loaded and in the same order, because the loop below pairs both
    // lists by index.
    for (const sShaderFlagCacheShader& shader : mShaderFlagCache)
        shaders.emplace_back(shader.name.c_str(), 0);
    if (start == 0 && root)
    {
        for (const cRenderResShader& shader : shaders)
            root->loadResource(shader);
        root->loadResources(-1.0f);
    }
    int seen = 0;
    int prepared = 0;
    for (std::size_t i = 0; i < mShaderFlagCache.size(); ++i)
    {
        const int handle = shaders[i].getHandle();
        for (uint64_t flags : mShaderFlagCache[i].combinations)
        {
            if (seen++ < start)
                continue;
            // Tested before preparing, so true means that a further combination exists. With
            // entries of 3 and 2 combinations, start 2 and budget 2 prepare the third and fourth
            // and return true at the fifth; budget 3 returns false.
            if (prepared >= budget)
                return true;
            r3dShaderPreLoadCombination(handle, flags);
            ++prepared;
        }
    }
    return false;
}

} // namespace Tovk
