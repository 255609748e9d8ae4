/*
 * Loads the render models that a level's node templates draw with, and answers how large a
 * template's object is from a table compiled into the program. The two halves share no data:
 * cacheResources works on the loaded handles and the cached level name, while getTemplateRadius
 * reads only the table. generateTemplateInfos writes that table anew by making, measuring and
 * removing nodes in a live level. Writer and reader meet in the name hash, and a new table takes
 * effect only after the program is built again.
 */
#include "Game/World/cLevelResourceHelper.h"

#include "Core/engine/cLogger.h"
#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/eRenderResourceType.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNodeTemplatePackage.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cResourceProject.h"
#include "Game/LevelResourceHelperData.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

namespace
{
constexpr const char* kLogCategory = "Level";

// The key of the radius table. The generator writes it and getTemplateRadius computes it again at
// run time, so a change here makes the compiled table useless until it is regenerated.
uint32_t templateNameHash(const char* name)
{
    return bx::hashMurmur2A(name, uint32_t(std::strlen(name)));
}

/// The model file a template's nodes draw with; empty for none.
std::string modelOfTemplate(const cNodeTemplate& nodeTemplate)
{
    // The type tag alone justifies the static_cast in each case, so a new case must name the class
    // that really belongs to its type.
    switch (nodeTemplate.getType())
    {
    case eNodeTemplateType::Actor:
        return static_cast<const cNodeTemplate_Actor&>(nodeTemplate)
            .getPropertyValue("RenderModelFilename", "");
    case eNodeTemplateType::Mesh:
        return static_cast<const cNodeTemplate_Mesh&>(nodeTemplate).mRenderModelFilename;
    default:
        return std::string();
    }
}

/// The largest distance from the origin to a corner of the box centre ± size / 2.
float cornerRadius(const Tovk::vec3& centre, const Tovk::vec3& size)
{
    float largest = 0.0f;
    // Bits 0, 1 and 2 of corner pick the sign for x, y and z, so 0 to 7 visits all eight corners.
    // With centre (0, 1, 0) and size (2, 2, 2) the upper corners win: sqrt(1 + 4 + 1), about
    // 2.449.
    for (int corner = 0; corner < 8; ++corner)
    {
        const float x = centre.x + ((corner & 1) ? 0.5f : -0.5f) * size.x;
        const float y = centre.y + ((corner & 2) ? 0.5f : -0.5f) * size.y;
        const float z = centre.z + ((corner & 4) ? 0.5f : -0.5f) * size.z;
        largest = std::max(largest, std::sqrt(x * x + y * y + z * z));
    }
    return largest;
}

/// How much further than its model a node's actor reaches while it is virtual: a destroyable's own
/// extra radius, nothing for any other node.
float virtualRadiusExtra(const cNode& node)
{
    if (node.getType() != eNodeType::Actor)
        return 0.0f;
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(static_cast<const cNode_Actor&>(node).getActor());
    return destroyable ? destroyable->getVirtualRadiusExtra() : 0.0f;
}

/// Makes a node of the template in the level, measures it and takes it away again; 0 for a template
/// that makes no node.
float measureTemplate(const cNodeTemplate& nodeTemplate, cLevel* level)
{
    cNode* node = cNode::create(nodeTemplate.getId(), 0);
    if (!node)
        return 0.0f;
    // The node joins the level before create() and is measured after it. The radius is taken
    // before removeNode because the level's list holds nodes by shared_ptr, and the raw pointer
    // must not be used once that list lets go.
    level->addNode(node);
    node->create();
    Tovk::vec3 centre(0.0f, 0.0f, 0.0f);
    Tovk::vec3 size(0.0f, 0.0f, 0.0f);
    node->getLocalBB(centre, size);
    const float radius = cornerRadius(centre, size) + virtualRadiusExtra(*node);
    level->removeNode(node);
    return radius;
}
} // namespace

// The game's one helper, reached through cLevelResourceHelper::mSingleton from the start of the
// program to its exit.
static cLevelResourceHelper gLevelResourceHelper;

void cLevelResourceHelper::unloadModels()
{
    for (int model : mLoadedModels)
        r3dUnloadResource(model);
    // Emptying the list keeps a second call from releasing the same handles again.
    mLoadedModels.clear();
}

void cLevelResourceHelper::cacheResources(const char* levelName, cLevel* level)
{
    // A null name counts as empty, which is also the cached name before the first level, so such a
    // first call returns at once.
    const std::string name = levelName ? levelName : "";
    if (name == mCachedLevelName)
        return;
    mCachedLevelName = name;
    unloadModels();
    if (!level)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                   "Cannot load level resources");
        return;
    }
    std::set<unsigned> seen;
    for (const Tovk::shared_ptr<cNode>& node : level->getNodes())
    {
        const cNodeTemplate* nodeTemplate = node ? node->getTemplate() : nullptr;
        // insert reports false for an id already seen, so a template with fifty nodes is handled
        // once. The null test comes first because the id is read from the template.
        if (!nodeTemplate || !seen.insert(nodeTemplate->getId()).second)
            continue;
        const std::string model = modelOfTemplate(*nodeTemplate);
        if (model.empty())
            continue;
        const int handle = r3dAddResource(Tovk::eRenderResourceType::Model, model.c_str(), 0);
        if (Tovk::cRenderRoot::mSingleton)
            Tovk::cRenderRoot::mSingleton->loadResource(handle);
        // Recorded even without a render root, so that unloadModels gives back what r3dAddResource
        // handed out. There is one entry per template with a model: two templates that name the
        // same file add two.
        mLoadedModels.push_back(handle);
    }
}

float cLevelResourceHelper::getTemplateRadius(const char* templateName) const
{
    const char* name = templateName ? templateName : "";
    const uint32_t hash = templateNameHash(name);
    // The first equal hash wins; the table holds no names to compare.
    for (const sLevelTemplateInfo& info : sTemplateInfos)
        if (info.mNameHash == hash)
            return info.mRadius;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                               "Cannot find %s in template radius database. please regenerate", name);
    return kUnknownTemplateRadius;
}

// The header written here defines the array rather than declaring it, so a second source file that
// includes it would bring a duplicate symbol.
void cLevelResourceHelper::generateTemplateInfos(cLevel* level)
{
    const std::filesystem::path folder(mSourceFolder);
    // Rows go to a temporary file first, so the existing table stays whole while the templates are
    // measured.
    const std::filesystem::path tempPath = folder / kTableTempFile;
    const std::filesystem::path tablePath = folder / kTableFile;
    FILE* file = std::fopen(tempPath.string().c_str(), "w");
    if (!file)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory, "Cannot write %s",
                                   kTableTempFile);
        return;
    }
    // The table is data: the formatter is kept off it so that it stays as the generator writes it.
    std::fputs("// clang-format off\n"
               "#pragma once\n"
               "//this file is generated. do not modify.\n"
               "struct sLevelTemplateInfo\n"
               "{\n"
               "\tunsigned int mNameHash;\n"
               "\tfloat mRadius; // sphere around (0,0,0)\n"
               "} sTemplateInfos[] =\n"
               "{\n",
               file);
    if (cResourceProject::mSingleton && level)
    {
        for (const cNodeTemplate* nodeTemplate :
             cResourceProject::mSingleton->getNodePackage().getTemplates())
        {
            const char* name = nodeTemplate->getFullName().c_str();
            // The radius is rounded to three decimals, so 2.44949 becomes 2.449f. The name follows
            // only as a comment for the reader.
            std::fprintf(file, "\t{ 0x%08x, %.3ff}, // %s\n", templateNameHash(name),
                         measureTemplate(*nodeTemplate, level), name);
        }
    }
    std::fputs("};\n// clang-format on\n", file);
    // Closing flushes the buffered rows, and it must come before the rename because Windows
    // refuses to rename a file that is open this way.
    std::fclose(file);
    std::error_code error;
    std::filesystem::remove(tablePath, error);
    std::filesystem::rename(tempPath, tablePath, error);
    std::filesystem::remove(tempPath, error);
}
