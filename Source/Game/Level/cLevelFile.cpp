/*
 * Turns a cLevel into a chunked binary file and back. loadFromFile takes the version from the
 * first chunk, empties the level and hands each later chunk to the read method for its id, all
 * sharing one sFileReading. Groups and links name nodes by their place among the node records, so
 * the node chunk has to come before theirs; saveToFile writes in that order and builds the same
 * numbering in fileIndex. The field order in a read method and in saveToFile must match, as
 * nothing in a record names its fields.
 */
#include "Core/engine/cLogger.h"
#include "Core/files/ChunkId.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cChunkWriter.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/object/cClassManager.h"
#include "Core/object/dyn_cast.h"
#include "Game/Level/Environment/cEnvironmentCache.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Group.h"
#include "Game/Level/cNode_ScriptLink.h"
#include "Game/Level/cResourceProject.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

namespace
{
constexpr const char* kCategory = "Level";

constexpr unsigned kChunkHeader = Tovk::chunkId("LVLH");
// These six are case labels in loadFromFile, so they must stay compile-time constants with
// differing values. saveToFile writes the same ids; after changing one, that chunk in files
// already written would fall to the default case and be passed over.
constexpr unsigned kChunkNodes = Tovk::chunkId("NODE");
constexpr unsigned kChunkGroups = Tovk::chunkId("GRUP");
constexpr unsigned kChunkLinks = Tovk::chunkId("LINK");
constexpr unsigned kChunkSkydome = Tovk::chunkId("SKYD");
constexpr unsigned kChunkEnvironment = Tovk::chunkId("ENVI");
constexpr unsigned kChunkComponent = Tovk::chunkId("COMP");

// The least bytes a record takes, so that a count beyond what the chunk holds is caught before it
// is walked: a damaged count would otherwise spin through billions of empty reads.
constexpr unsigned kValueBytes = 4;
constexpr unsigned kEmptyStringBytes = 4;
/// Position, packed orientation, scale and the property count.
constexpr unsigned kNodeRecordBytes = 8 * kValueBytes;
constexpr unsigned kPropertyBytes = 2 * kEmptyStringBytes;
/// Both indices, three strings, the delay and the one-shot flag.
constexpr unsigned kLinkRecordBytes = 4 * kValueBytes + 3 * kEmptyStringBytes;

// Rebuilds a unit quaternion from three stored numbers. packOrientation scales the four parts so
// that their absolute values sum to 1 with w not negative, so w is what x, y and z leave of 1.
// Stored (0, 0.5, 0) gives w = 0.5, and normalising makes it (0, 0.707, 0, 0.707), a quarter turn
// about y. Three zeros give w = 1, the identity.
Tovk::quat unpackOrientation(float x, float y, float z)
{
    Tovk::quat q(x, y, z, 1.0f - std::fabs(x) - std::fabs(y) - std::fabs(z));
    q.normalize();
    return q;
}

// Divides by the sum of the absolute parts, not by the length, so that w can be dropped and found
// again by subtraction. For (0, 0.6, 0, -0.8) the sum is 1.4 and s becomes -1.4, so y is stored as
// about -0.429; unpacking finds w = 0.571 and normalises to (0, -0.6, 0, 0.8), the same rotation.
void packOrientation(const Tovk::quat& q, float out[3])
{
    float s = std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) + std::fabs(q.w);
    // A quaternion and its negative are the same rotation. Negating s flips all the parts and
    // makes the dropped w non-negative, which the subtraction in unpackOrientation relies on;
    // without it the sign of w would be lost.
    if (q.w < 0.0f)
        s = -s;
    // Only an all-zero quaternion has a sum of 0. The zeros written here avoid the division and
    // load as the identity.
    if (s == 0.0f)
    {
        out[0] = out[1] = out[2] = 0.0f;
        return;
    }
    out[0] = q.x / s;
    out[1] = q.y / s;
    out[2] = q.z / s;
}
} // namespace

/// What one load keeps while it walks the file.
struct cLevel::sFileReading
{
    // Held by reference, so the read methods advance the same position that the chunk loop of
    // loadFromFile goes on from.
    Tovk::cChunkReader& reader;
    const char* path;
    int version;
    /// One entry per node record of the NODE chunks, null where no node was made.
    std::vector<cNode*> fileNodes;
    bool cutOff = false;

    /// Whether `bytes` are left in the chunk; logs the level as cut off once when they are not.
    bool has(unsigned bytes)
    {
        if (reader.getChunkRemaining() >= bytes)
            return true;
        reportCutOff();
        return false;
    }
    void reportCutOff()
    {
        if (!cutOff)
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory, "Level file %s is cut off",
                                       path);
        cutOff = true;
    }
    /// A string of the chunk; "" (and the level reported cut off) when none ends inside it. A string
    /// that does not end takes the rest of the chunk with it: a failed read moves nothing, and the
    /// records after it would otherwise be read from the same bytes over and over.
    const char* string()
    {
        if (const char* text = reader.readString(nullptr))
            return text;
        reportCutOff();
        reader.readData(static_cast<int>(reader.getChunkRemaining()));
        return "";
    }
};

// Replaces the level's content with the file's. False means the file was not loaded or had no
// first chunk to begin; both are found before destroy(true), so the present level is then
// untouched. Damage further on is logged, what could be read stays, and the result is still true.
bool cLevel::loadFromFile(const char* path)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> file = files && path ? files->load(path) : Tovk::shared_ptr<Tovk::cFile>();
    if (!file || !file->isLoaded())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory, "File not found:%s",
                                   path ? path : "");
        return false;
    }
    Tovk::cChunkReader reader(file->getData(), file->getSize(), true);
    unsigned id = 0;
    unsigned size = 0;
    if (!reader.readChunkBegin(&id, &size))
        return false;
    sFileReading reading{reader, path, 0, {}, false};
    // The size is what the chunk header claims, the remaining count what is there: a claim of 100
    // with 60 bytes left means the file ends early. The chunk is still read as far as it goes.
    if (size > reader.getChunkRemaining())
        reading.reportCutOff();
    reading.version = reader.readInt32(0);
    reader.readChunkEnd();

    // Emptying waits until the header is read, so a missing file does not cost the current level,
    // and comes before the content chunks, as nodes, links and components are added to what the
    // level holds.
    destroy(true);
    while (reader.readChunkBegin(&id, &size))
    {
        if (size > reader.getChunkRemaining())
            reading.reportCutOff();
        switch (id)
        {
        case kChunkNodes:
            readNodes(reading);
            break;
        case kChunkGroups:
            // Groups are made only in the editor. When they are passed over, readChunkEnd below
            // still closes the chunk, as it does for an unknown id, and the loop goes on with the
            // next one.
            if (reading.version >= kVersionGroups && mEditor)
                readGroups(reading);
            break;
        case kChunkLinks:
            readLinks(reading);
            break;
        case kChunkSkydome:
            readSkydome(reading);
            break;
        case kChunkEnvironment:
            readEnvironment(reading);
            break;
        case kChunkComponent:
            readComponent(reading);
            break;
        default:
            break;
        }
        reader.readChunkEnd();
    }
    // Bytes too few for a chunk header are what is left of a chunk that was cut away.
    if (reader.getChunkRemaining() > 0)
        reading.reportCutOff();
    return true;
}

// Reads runs of nodes that share a template: a count, the template's name, then that many records,
// until a count below 1 ends the list. A record's position among all the records, across runs, is
// the index that groups and links use. When the bytes run short the method returns and the nodes
// made so far stay.
void cLevel::readNodes(sFileReading& file)
{
    Tovk::cChunkReader& reader = file.reader;
    // From this version on the chunk opens with the level's uid counter and each record starts
    // with a uid. Reading either from an earlier file would shift the fields after it by four
    // bytes.
    const bool hasUids = file.version >= kVersionNodeUids;
    if (hasUids)
        mNextNodeUid = reader.readUInt32(mNextNodeUid);
    // The eight fixed fields take 32 bytes, or 36 with the uid. Properties vary in length and are
    // checked one by one further down.
    const unsigned recordBytes = kNodeRecordBytes + (hasUids ? kValueBytes : 0);
    while (file.has(kValueBytes))
    {
        const int count = reader.readInt32(0);
        if (count < 1)
            return;
        const std::string name = file.string();
        const cNodeTemplate* nodeTemplate = cNodeTemplate::get(name.c_str());
        // A name not found whole is tried again without its prefix: in "Pack:Tree" the colon is at
        // 4, so the text from 5 on, "Tree", is looked up. The first colon decides.
        if (const size_t colon = name.find(':'); !nodeTemplate && colon != std::string::npos)
            nodeTemplate = cNodeTemplate::get(name.c_str() + colon + 1);
        // Logged once for the run, not for each node. The records are still walked, so that the
        // reader arrives at the next run.
        if (!nodeTemplate)
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                       "invalid node template in file %s name:%s", file.path, name.c_str());
        for (int i = 0; i < count; ++i)
        {
            if (!file.has(recordBytes))
                return;
            const unsigned uid = hasUids ? reader.readUInt32(0) : 0;
            Tovk::vec3 position;
            position.x = reader.readFloat(0.0f);
            position.y = reader.readFloat(0.0f);
            position.z = reader.readFloat(0.0f);
            const float qx = reader.readFloat(0.0f);
            const float qy = reader.readFloat(0.0f);
            const float qz = reader.readFloat(0.0f);
            const float scale = reader.readFloat(1.0f);
            const unsigned propertyCount = reader.readUInt32(0);

            cNode* node = nodeTemplate ? addNode(nodeTemplate->getId(), uid) : nullptr;
            if (node)
            {
                // With update false the base setters only store the value, which spares an
                // updateTransform for each of the three. The file's scale replaces the one an
                // actor node took from its template.
                node->setPosition(position, false);
                node->setOrientation(unpackOrientation(qx, qy, qz), false);
                node->setScale(scale, false);
            }
            // Leaving out a null would move the later indices down by one and tie groups and links
            // to the wrong nodes. The entry is added before the properties are read, so a cut
            // among them does not lose it.
            file.fileNodes.push_back(node);
            auto* actorNode =
                node && node->getType() == eNodeType::Actor ? static_cast<cNode_Actor*>(node) : nullptr;
            // Properties are read even when no actor node takes them, since the next record starts
            // after the last one. A damaged count ends at the check for 8 bytes made in each pass.
            for (unsigned p = 0; p < propertyCount; ++p)
            {
                if (!file.has(kPropertyBytes))
                    return;
                // Copied before the value is read, so the name does not depend on what the reader
                // does with its earlier text.
                const std::string propertyName = file.string();
                const char* value = file.string();
                if (actorNode)
                    actorNode->setProperty(propertyName.c_str(), value);
            }
        }
    }
}

// Reads lists of node indices, each led by its length, until a length of 0, and adds one group
// node per list. An index past the end of fileNodes is logged and left out while the rest of the
// group is kept, so the nodes must have been read first.
void cLevel::readGroups(sFileReading& file)
{
    Tovk::cChunkReader& reader = file.reader;
    while (file.has(kValueBytes))
    {
        const unsigned count = reader.readUInt32(0);
        if (count == 0)
            return;
        // Dividing the remaining bytes keeps the test from overflowing: 0x40000001 times 4 wraps
        // to 4 in 32 bits and would pass. With 40 bytes left, at most 10 indices are accepted.
        if (count > file.reader.getChunkRemaining() / kValueBytes)
        {
            file.reportCutOff();
            return;
        }
        std::vector<cNode*> members;
        for (unsigned i = 0; i < count; ++i)
        {
            const unsigned index = reader.readUInt32(0);
            if (index < file.fileNodes.size())
                members.push_back(file.fileNodes[index]);
            else
                Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                           "Invalid node ID in group");
        }
        addNode(new cNode_Group(this, members));
    }
}

// Makes a script link node for each record whose two ends are nodes of this file, and outside the
// editor tells the actors at its ends about it. The count is not tested up front; the size check
// in each pass stops a false one.
void cLevel::readLinks(sFileReading& file)
{
    Tovk::cChunkReader& reader = file.reader;
    const bool hasUids = file.version >= kVersionLinkUids;
    // Seven fixed parts give 28 bytes with empty strings, or 32 with the uid.
    const unsigned recordBytes = kLinkRecordBytes + (hasUids ? kValueBytes : 0);
    const unsigned count = reader.readUInt32(0);
    for (unsigned i = 0; i < count; ++i)
    {
        if (!file.has(recordBytes))
            return;
        // The whole record is read before its indices are judged, so that a refused link leaves
        // the reader at the start of the next one. The fallback of -1 fails the range test below.
        const int sourceIndex = reader.readInt32(-1);
        const int targetIndex = reader.readInt32(-1);
        const unsigned uid = hasUids ? reader.readUInt32(0) : 0;
        const std::string sourceEvent = file.string();
        const std::string targetAction = file.string();
        const std::string parameter = file.string();
        const float delay = reader.readFloat(0.0f);
        const bool oneShot = reader.readInt32(0) != 0;

        const int known = static_cast<int>(file.fileNodes.size());
        if (sourceIndex < 0 || sourceIndex >= known || targetIndex < 0 || targetIndex >= known)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory, "Invalid node Idx in link");
            continue;
        }
        cNode* source = file.fileNodes[static_cast<size_t>(sourceIndex)];
        cNode* target = file.fileNodes[static_cast<size_t>(targetIndex)];
        // The index was valid but its record made no node, for example because its template is
        // unknown.
        if (!source || !target)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory, "Invalid nodes in link");
            continue;
        }
        auto* link = new cNode_ScriptLink(this, source, target, uid);
        addNode(link);
        link->setSourceEvent(sourceEvent.c_str());
        link->setTargetAction(targetAction.c_str());
        link->setParameter(parameter.c_str());
        link->setDelay(delay);
        link->setOneShot(oneShot);
        // The editor goes without the link indices that actors are given below.
        if (mEditor)
            continue;
        // Relies on addNode having put the link last: with 12 nodes after the call, the link is
        // number 11. Adding another node in between would give the actors the wrong index.
        const int linkIndex = getNodeCount() - 1;
        if (source->getType() == eNodeType::Actor)
            static_cast<cNode_Actor*>(source)->addLink(linkIndex);
        if (target->getType() == eNodeType::Actor)
            static_cast<cNode_Actor*>(target)->addLink(linkIndex);
    }
}

// Each read passes the present value as its fallback. A chunk that ends after x is accepted as it
// is and leaves y, z and the scale unchanged.
void cLevel::readSkydome(sFileReading& file)
{
    Tovk::cChunkReader& reader = file.reader;
    mSkydomePos.x = reader.readFloat(mSkydomePos.x);
    if (reader.getChunkRemaining() == 0)
        return;
    mSkydomePos.y = reader.readFloat(mSkydomePos.y);
    mSkydomePos.z = reader.readFloat(mSkydomePos.z);
    mSkydomeScale = reader.readFloat(mSkydomeScale);
}

void cLevel::readEnvironment(sFileReading& file)
{
    // A name the cut took away leaves the level's name as it was.
    const char* name = file.reader.readString(nullptr);
    if (!name)
    {
        file.reportCutOff();
        return;
    }
    // The project's own check is used when there is a project; without one the name is measured
    // against kMaxPath alone. A refused name is logged and the level keeps the one it had.
    const cResourceProject* project = cResourceProject::mSingleton;
    // The name becomes a path: it may neither leave the environments folder nor outgrow the path.
    const bool safe = project ? project->isEnvironmentNameSafe(name)
                              : cEnvironmentCache::isSafeName(name, cEnvironmentCache::kMaxPath);
    if (!safe)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kCategory,
                                   "Refused environment name in %s; keeping %s", file.path,
                                   mEnvironmentName.c_str());
        return;
    }
    mEnvironmentName = name;
}

// Creates a component from the class name at the start of the chunk and lets it read the rest
// itself. Until addComponent accepts it, the object belongs to this method, so both refusals after
// its creation delete it.
void cLevel::readComponent(sFileReading& file)
{
    const char* className = file.string();
    Tovk::cObject* object = Tovk::cClassManager::create(className);
    if (!object)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory,
                                   "invalid component class name:%s", className);
        return;
    }
    auto* component = Tovk::dyn_cast<cLevelComponent>(object);
    if (!component)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kCategory,
                                   "object %s is not a subclass of cLevelComponent", className);
        delete object;
        return;
    }
    // A refused component was never the level's; nobody else holds it.
    if (!addComponent(component))
    {
        delete component;
        return;
    }
    // Reading comes after joining, so the component can reach its level through getLevel
    // meanwhile, and a refused one never reads.
    component->readFromFile(file.reader, file.path, file.version);
}

// Builds the whole file in memory, then puts it in place through a temporary file. False is
// returned for a null path, a writer without data, or a failed write or rename.
bool cLevel::saveToFile(const char* path, bool saveSideFiles)
{
    if (!path)
        return false;
    Tovk::cChunkWriter writer;
    writer.writeChunkBegin(kChunkHeader);
    writer.writeInt32(kFileVersion);
    writer.writeChunkEnd();

    // Records are written grouped by template, so a node's index in the file is not its list index.
    std::vector<unsigned> templateOrder;
    // The map gathers the nodes and templateOrder keeps the order in which templates first appear,
    // as the map alone would sort by id. Nodes with templates 7, 3, 7 are written as 7, 7, 3, so
    // the second node gets file index 2 and the third gets 1.
    std::map<unsigned, std::vector<cNode*>> byTemplate;
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
    {
        // Groups and links have chunks of their own. A node without a template is left out, since
        // its record could not name one.
        const eNodeType::Enum type = node->getType();
        if ((type != eNodeType::Actor && type != eNodeType::Mesh) || !node->getTemplate())
            continue;
        std::vector<cNode*>& list = byTemplate[node->getTemplateId()];
        if (list.empty())
            templateOrder.push_back(node->getTemplateId());
        list.push_back(node.get());
    }
    std::map<const cNode*, unsigned> fileIndex;
    writer.writeChunkBegin(kChunkNodes);
    // Must come first in the chunk, where readNodes looks for it. With the counter restored, nodes
    // added after a load go on from the saved value.
    writer.writeUInt32(mNextNodeUid);
    for (unsigned templateId : templateOrder)
    {
        const std::vector<cNode*>& list = byTemplate[templateId];
        writer.writeInt32(static_cast<int>(list.size()));
        writer.writeString(list.front()->getTemplate()->getFullName().c_str());
        for (cNode* node : list)
        {
            // The right side of an assignment is evaluated first since C++17, so the size is taken
            // before the new key is inserted: the first node gets 0, the second 1.
            fileIndex[node] = static_cast<unsigned>(fileIndex.size());
            writer.writeUInt32(node->getUid());
            writer.writeFloat(node->getPosition().x);
            writer.writeFloat(node->getPosition().y);
            writer.writeFloat(node->getPosition().z);
            float packed[3];
            packOrientation(node->getOrientation(), packed);
            for (float component : packed)
                writer.writeFloat(component);
            writer.writeFloat(node->getScale());
            if (node->getType() != eNodeType::Actor)
            {
                // The count is written for mesh nodes too, as readNodes expects one in each
                // record.
                writer.writeUInt32(0);
                continue;
            }
            const auto& properties = static_cast<cNode_Actor*>(node)->getProperties();
            writer.writeUInt32(static_cast<unsigned>(properties.size()));
            for (const cNode_Actor_Property& property : properties)
            {
                writer.writeString(property.name.c_str());
                writer.writeString(property.value.c_str());
            }
        }
    }
    // A count of 0 ends the runs for readNodes; without it the load would report the file as cut
    // off.
    writer.writeInt32(0);
    writer.writeChunkEnd();

    writer.writeChunkBegin(kChunkGroups);
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
    {
        if (node->getType() != eNodeType::Group)
            continue;
        const auto* group = static_cast<const cNode_Group*>(node.get());
        std::vector<unsigned> indices;
        // Members that have no node record, such as links or other groups, are not in fileIndex
        // and drop out here.
        for (int i = 0; i < group->getNodeCount(); ++i)
            if (auto found = fileIndex.find(group->getNode(i)); found != fileIndex.end())
                indices.push_back(found->second);
        // An empty group must not be written: its length of 0 would read as the end of the list
        // and hide the groups after it.
        if (indices.empty())
            continue;
        writer.writeUInt32(static_cast<unsigned>(indices.size()));
        for (unsigned index : indices)
            writer.writeUInt32(index);
    }
    writer.writeUInt32(0);
    writer.writeChunkEnd();

    // Collected first because the count is written ahead of the records. A link with an end that
    // was not written is left out, as it would have no index to store.
    std::vector<const cNode_ScriptLink*> links;
    for (const Tovk::shared_ptr<cNode>& node : mNodes)
        if (node->getType() == eNodeType::ScriptLink)
        {
            const auto* link = static_cast<const cNode_ScriptLink*>(node.get());
            if (fileIndex.count(link->getSource()) && fileIndex.count(link->getTarget()))
                links.push_back(link);
        }
    writer.writeChunkBegin(kChunkLinks);
    writer.writeUInt32(static_cast<unsigned>(links.size()));
    for (const cNode_ScriptLink* link : links)
    {
        // Both ends were found in fileIndex above; for a missing key the brackets would insert a
        // new entry with index 0.
        writer.writeInt32(static_cast<int>(fileIndex[link->getSource()]));
        writer.writeInt32(static_cast<int>(fileIndex[link->getTarget()]));
        writer.writeUInt32(link->getUid());
        writer.writeString(link->getSourceEvent().c_str());
        writer.writeString(link->getTargetAction().c_str());
        writer.writeString(link->getParameter().c_str());
        writer.writeFloat(link->getDelay());
        writer.writeInt32(link->isOneShot() ? 1 : 0);
    }
    writer.writeChunkEnd();

    writer.writeChunkBegin(kChunkSkydome);
    writer.writeFloat(mSkydomePos.x);
    writer.writeFloat(mSkydomePos.y);
    writer.writeFloat(mSkydomePos.z);
    writer.writeFloat(mSkydomeScale);
    writer.writeChunkEnd();

    writer.writeChunkBegin(kChunkEnvironment);
    writer.writeString(mEnvironmentName.c_str());
    writer.writeChunkEnd();

    for (cLevelComponent* component : mComponents)
    {
        writer.writeChunkBegin(kChunkComponent);
        // The name comes first because readComponent needs it to create the object; the
        // component's own data follows in the same chunk.
        writer.writeString(component->getClassName());
        component->saveToFile(writer, path, saveSideFiles);
        writer.writeChunkEnd();
    }

    const void* data = writer.getData();
    if (!data)
        return false;
    // Written beside the old file and moved over it, so a failed write leaves the old level whole.
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // Appends to the whole name, so "a.lvl" becomes "a.lvl.tmp" in the same folder, which keeps
    // the rename within one file system.
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, which Windows may refuse for an
        // open file. A failed open or write leaves the stream in a failed state, so the one test
        // after flush catches both.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(writer.getDataSize()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
