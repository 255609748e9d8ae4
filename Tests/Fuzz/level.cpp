// Level files come with the game's data and from the level tools: any bytes must load without a
// fault, without reading past the file and without walking counts the file cannot hold. What a file
// loads into must save into a file that loads the same nodes and links back.
#include "Core/files/cFileManager.h"
#include "Core/object/cObject.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

const std::string& folder()
{
    static const std::string name = "/tmp/level-fuzz-" + std::to_string(getpid()) + "/";
    return name;
}

/// Templates the seeds name: two actor templates, a mesh and a prefab.
constexpr const char* kNodes = R"({"g": {
  "actor": {"class": "cActor", "UID": "0x1F", "Scale": "2"},
  "mesh": {"type": "mesh", "RenderModelFilename": "rock.r3d"},
  "other": {"class": "cActor", "Position": "1 2 3"}
}})";
constexpr const char* kPrefabs = R"({"p": {"set": [{"node": "actor"}, {"node": "mesh"}]}})";

void setUp()
{
    std::filesystem::create_directories(folder());
    std::ofstream(folder() + "nodes.json") << kNodes;
    std::ofstream(folder() + "prefabs.json") << kPrefabs;
    new Tovk::cFileManager();
    Tovk::cObject::registerClass();
    Tovk::cGameWorld::registerClasses();
    registerGameClasses();
    new cResourceProject(folder().c_str());
}

void write(const std::string& path, const uint8_t* data, size_t size)
{
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

struct sCounts
{
    int placed = 0; ///< Actor and mesh nodes.
    int links = 0;
};

sCounts check(const cLevel& level)
{
    sCounts counts;
    for (const auto& node : level.getNodes())
    {
        trapUnless(node->getLevel() == &level);
        switch (node->getType())
        {
        case eNodeType::Actor:
        case eNodeType::Mesh:
            trapUnless(node->getTemplate() != nullptr);
            ++counts.placed;
            break;
        case eNodeType::ScriptLink:
        {
            const auto* link = static_cast<const cNode_ScriptLink*>(node.get());
            trapUnless(link->getSource() && link->getTarget());
            ++counts.links;
            break;
        }
        case eNodeType::Group:
            break;
        }
    }
    return counts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (setUp(), true);
    (void)ready;
    const std::string in = folder() + "in.lvl";
    const std::string out = folder() + "out.lvl";
    write(in, data, size);

    // Editor levels read groups; game levels wire links into their actor nodes.
    const bool editor = size > 0 && (data[size - 1] & 1);
    cLevel level(nullptr, editor);
    if (!level.loadFromFile(in.c_str()))
        return 0;
    const sCounts loaded = check(level);

    // Making the actors walks each actor node's link list and sets every value from its text.
    for (const auto& node : level.getNodes())
        if (node->getType() == eNodeType::Actor)
        {
            auto* actorNode = static_cast<cNode_Actor*>(node.get());
            actorNode->create(false);
            delete actorNode->getActor();
        }

    if (!level.getComponents().empty())
        return 0;
    trapUnless(level.saveToFile(out.c_str(), false));
    cLevel back(nullptr, editor);
    trapUnless(back.loadFromFile(out.c_str()));
    const sCounts reloaded = check(back);
    trapUnless(reloaded.placed == loaded.placed && reloaded.links == loaded.links);
    return 0;
}
