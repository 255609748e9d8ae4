/*
 * Turns a level description and its baked terrain into the bytes of the level file and its side
 * files, and puts such bytes on disk. The level must pass through `resolve` first: it gives out
 * the missing uids and turns references by name into uids, which `levelBytes` then maps to places
 * in the stored node order. The byte builders return plain vectors and touch no files; `writeFile`
 * does the disk work, under a name that `sideFile` can derive from the level's own.
 */
#include "cLevelWriter.h"

#include "Core/files/ChunkId.h"
#include "Core/files/cChunkWriter.h"

// The minimap is the tool's only PNG, so the writer lives here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

using Tovk::cChunkWriter;
using Tovk::chunkId;

namespace
{

constexpr int kTgaHeaderSize = 18;
constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaBitsPerPixel = 32;
constexpr uint8_t kTgaTopLeftWithAlpha = 0x28; ///< Eight alpha bits; rows stored from the top.
constexpr uint32_t kLastUid = 0xFFFFFFFEu;

/// Finds the next uid that no node or link holds.
class cUidCounter
{
public:
    // Works on its own copy of the set, so the uids given out here do not show up in the caller's.
    explicit cUidCounter(const std::set<uint32_t>& taken) : mTaken(taken) {}

    // Climbs from 1 and fills gaps: with 1, 2 and 5 taken, successive calls give 3, 4 and 6.
    uint32_t next()
    {
        while (mTaken.count(mNext) != 0)
            ++mNext;
        mTaken.insert(mNext);
        return mNext++;
    }

private:
    std::set<uint32_t> mTaken;
    uint32_t mNext = 1;
};

// Records a uid that the description fixes itself. Nodes and links go through the same set, so a
// link may not reuse a node's uid either. A uid of 0 passes without being recorded, since several
// entries may still wait for theirs.
bool claimUid(std::set<uint32_t>& taken, uint32_t uid, const std::string& what, std::string& error)
{
    if (uid == 0)
        return true;
    // The file stores the uid after the highest, which must not wrap round to "none".
    if (uid == kLastUid + 1u)
    {
        error = what + ": uids run up to " + std::to_string(kLastUid);
        return false;
    }
    if (!taken.insert(uid).second)
    {
        error = what + ": uid " + std::to_string(uid) + " is given twice";
        return false;
    }
    return true;
}

/// Turns a reference by name into one by uid; false when nothing answers to it.
bool resolveReference(const cLevelDescription& level, sNodeReference& reference, const std::string& where,
                      std::string& error)
{
    // The uid copied from the node must be final by now, so this runs after the missing uids are
    // given out. Names can't clash here, because `resolve` has already turned down duplicates.
    for (const sNodeDescription& node : level.mNodes)
    {
        if ((reference.byUid && node.uid == reference.uid) ||
            (!reference.byUid && node.name == reference.name))
        {
            reference.uid = node.uid;
            // From here on the uid is what counts, so resolving the same reference again finds the
            // same node.
            reference.byUid = true;
            return true;
        }
    }
    error =
        where + ": no node " +
        (reference.byUid ? "with uid " + std::to_string(reference.uid) : "named \"" + reference.name + "\"");
    return false;
}

void writeVector(cChunkWriter& out, const std::array<float, 3>& v)
{
    out.writeFloat(v[0]);
    out.writeFloat(v[1]);
    out.writeFloat(v[2]);
}

/// The quaternion divided by the sum of its magnitudes, negated when w is negative, so that the
/// reader can rebuild w as 1 - |x| - |y| - |z|.
void writePackedOrientation(cChunkWriter& out, const std::array<float, 4>& q)
{
    // For (0, 0.6, 0, -0.8) the sum is 1.4, negated to -1.4, so 0, -0.429, 0 is stored and w comes
    // back as 1 - 0.429 = 0.571, which is 0.8 / 1.4. Negating all four parts leaves the rotation
    // the same. The rebuilt quaternion keeps the direction but not unit length. An all-zero
    // quaternion would divide by zero.
    float sum = std::fabs(q[0]) + std::fabs(q[1]) + std::fabs(q[2]) + std::fabs(q[3]);
    if (q[3] < 0.0f)
        sum = -sum;
    out.writeFloat(q[0] / sum);
    out.writeFloat(q[1] / sum);
    out.writeFloat(q[2] / sum);
}

// The template name is not part of the record; the block that holds the record carries it once for
// all its nodes.
void writeNodeRecord(cChunkWriter& out, const sNodeDescription& node)
{
    out.writeUInt32(node.uid);
    writeVector(out, node.position);
    writePackedOrientation(out, node.orientation);
    out.writeFloat(node.scale);
    out.writeUInt32(static_cast<unsigned>(node.properties.size()));
    for (const auto& [name, value] : node.properties)
    {
        out.writeString(name.c_str());
        out.writeString(value.c_str());
    }
}

// Called while the "COMP" chunk is still open, so the four chunks written here are nested inside
// it.
void writeHeightmap(cChunkWriter& out, const sBakedTerrain& terrain)
{
    out.writeChunkBegin(chunkId("OGND"));
    out.writeInt32(terrain.groundTypeOverride);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("GLOD"));
    // Counts vertices, three floats each, whereas the index count below is the plain number of
    // indices.
    out.writeUInt32(static_cast<unsigned>(terrain.lodVertices.size() / 3));
    for (float f : terrain.lodVertices)
        out.writeFloat(f);
    out.writeUInt32(static_cast<unsigned>(terrain.lodIndices.size()));
    for (int32_t i : terrain.lodIndices)
        out.writeInt32(i);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("HMAP"));
    out.writeInt32(terrain.width);
    out.writeInt32(terrain.height);
    out.writeFloat(terrain.cell);
    out.writeFloat(terrain.minimum);
    out.writeFloat(terrain.maximum);
    // Samples are split by hand, low byte first, so the file does not depend on the machine's byte
    // order: 0x1234 becomes 34 12.
    std::vector<uint8_t> samples;
    samples.reserve(terrain.samples.size() * 2);
    for (uint16_t s : terrain.samples)
    {
        samples.push_back(static_cast<uint8_t>(s & 0xFF));
        samples.push_back(static_cast<uint8_t>(s >> 8));
    }
    // Neither array has a count in front of it, so a reader has to work out both sizes from the
    // width and height written above.
    out.writeData(samples.data(), static_cast<int>(samples.size()));
    out.writeData(terrain.tiles.data(), static_cast<int>(terrain.tiles.size()));
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("WATR"));
    out.writeFloat(terrain.water);
    out.writeChunkEnd();
}

// Low byte first on any machine: 0x01020304 becomes 04 03 02 01.
void appendWord(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The array type of `magic` admits only four letters plus the terminator, and the terminator is
// not written.
void appendSunBlock(std::vector<uint8_t>& bytes, const char (&magic)[5], const sBakedTerrain& terrain,
                    const std::vector<uint8_t>& map)
{
    bytes.insert(bytes.end(), magic, magic + 4);
    // A row of `width` samples has `width - 1` cells between them, and the map's size is counted
    // per cell. The map itself follows without a byte count, so it must match these two numbers.
    appendWord(bytes, static_cast<uint32_t>(sBakedTerrain::kSunSamplesPerCell * (terrain.width - 1)));
    appendWord(bytes, static_cast<uint32_t>(sBakedTerrain::kSunSamplesPerCell * (terrain.height - 1)));
    bytes.insert(bytes.end(), map.begin(), map.end());
}

} // namespace

// Works in three passes whose order matters: collect the fixed uids, give out the missing ones,
// then resolve references. The level is changed in place, so after a failure in the last pass it
// already holds the new uids.
bool cLevelWriter::resolve(cLevelDescription& level, std::string& error)
{
    std::set<uint32_t> taken;
    std::set<std::string> names;
    for (size_t i = 0; i < level.mNodes.size(); ++i)
    {
        const sNodeDescription& node = level.mNodes[i];
        const std::string where = "nodes[" + std::to_string(i) + "]";
        if (!claimUid(taken, node.uid, where, error))
            return false;
        // Unnamed nodes may repeat; only names that are set must be unique, since a reference has
        // to mean one node.
        if (!node.name.empty() && !names.insert(node.name).second)
        {
            error = where + ": the name \"" + node.name + "\" is given twice";
            return false;
        }
    }
    for (size_t i = 0; i < level.mLinks.size(); ++i)
        if (!claimUid(taken, level.mLinks[i].uid, "links[" + std::to_string(i) + "]", error))
            return false;

    // Built only after nodes and links have both been claimed. If node 0 has no uid and a link
    // fixes uid 1, the node gets 2 rather than colliding with the link.
    cUidCounter counter(taken);
    for (sNodeDescription& node : level.mNodes)
        if (node.uid == 0)
            node.uid = counter.next();
    for (sLinkDescription& link : level.mLinks)
        if (link.uid == 0)
            link.uid = counter.next();

    for (size_t i = 0; i < level.mLinks.size(); ++i)
    {
        const std::string where = "links[" + std::to_string(i) + "]";
        if (!resolveReference(level, level.mLinks[i].source, where + ".source", error) ||
            !resolveReference(level, level.mLinks[i].target, where + ".target", error))
            return false;
    }
    for (size_t g = 0; g < level.mGroups.size(); ++g)
        for (size_t m = 0; m < level.mGroups[g].members.size(); ++m)
            if (!resolveReference(level, level.mGroups[g].members[m],
                                  "groups[" + std::to_string(g) + "][" + std::to_string(m) + "]", error))
                return false;
    return true;
}

// Needs a level that `resolve` has accepted: a reference whose uid no node holds makes
// `fileIndex.at` throw. A null `terrain` leaves out the "COMP" chunk.
std::vector<uint8_t> cLevelWriter::levelBytes(const cLevelDescription& level, const sBakedTerrain* terrain)
{
    // Nodes are stored in blocks by template, in the order each template is first used; links and
    // groups name them by their place in that stored order.
    std::vector<std::string> templates;
    // Points into `level.mNodes`, which stays unchanged for the whole call.
    std::map<std::string, std::vector<const sNodeDescription*>> byTemplate;
    for (const sNodeDescription& node : level.mNodes)
    {
        auto& block = byTemplate[node.templateName];
        if (block.empty())
            templates.push_back(node.templateName);
        block.push_back(&node);
    }
    // Nodes with templates A, B, A are stored as A, A, B, so the third node gets place 1 and the
    // second place 2.
    std::map<uint32_t, int> fileIndex;
    uint32_t highestUid = 0;
    for (const std::string& name : templates)
        for (const sNodeDescription* node : byTemplate[name])
        {
            // The size is read before the entry is added, as the insertion itself makes the map
            // grow.
            const int index = static_cast<int>(fileIndex.size());
            fileIndex[node->uid] = index;
            highestUid = std::max(highestUid, node->uid);
        }
    for (const sLinkDescription& link : level.mLinks)
        highestUid = std::max(highestUid, link.uid);

    cChunkWriter out;
    out.writeChunkBegin(chunkId("LVLH"));
    out.writeInt32(kVersion);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("NODE"));
    out.writeUInt32(highestUid + 1);
    for (const std::string& name : templates)
    {
        const auto& block = byTemplate[name];
        out.writeInt32(static_cast<int>(block.size()));
        out.writeString(name.c_str());
        for (const sNodeDescription* node : block)
            writeNodeRecord(out, *node);
    }
    // A count of 0 ends the blocks. It can't be mistaken for a real one, because a template is
    // listed only once a node uses it.
    out.writeInt32(0);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("GRUP"));
    for (const sGroupDescription& group : level.mGroups)
    {
        out.writeUInt32(static_cast<unsigned>(group.members.size()));
        for (const sNodeReference& member : group.members)
            out.writeUInt32(static_cast<unsigned>(fileIndex.at(member.uid)));
    }
    out.writeUInt32(0);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("LINK"));
    out.writeUInt32(static_cast<unsigned>(level.mLinks.size()));
    for (const sLinkDescription& link : level.mLinks)
    {
        out.writeInt32(fileIndex.at(link.source.uid));
        out.writeInt32(fileIndex.at(link.target.uid));
        out.writeUInt32(link.uid);
        out.writeString(link.event.c_str());
        out.writeString(link.action.c_str());
        out.writeString(link.parameter.c_str());
        out.writeFloat(link.delay);
        out.writeInt32(link.oneShot ? 1 : 0);
    }
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("SKYD"));
    writeVector(out, level.mSkydomePosition);
    out.writeFloat(level.mSkydomeScale);
    out.writeChunkEnd();

    out.writeChunkBegin(chunkId("ENVI"));
    out.writeString(level.mEnvironment.c_str());
    out.writeChunkEnd();

    if (terrain)
    {
        out.writeChunkBegin(chunkId("COMP"));
        out.writeString(kHeightmapClass);
        writeHeightmap(out, *terrain);
        out.writeChunkEnd();
    }

    // The bytes are copied out because the writer's buffer goes away with `out`.
    const auto* data = static_cast<const uint8_t*>(out.getData());
    return std::vector<uint8_t>(data, data + out.getDataSize());
}

std::vector<uint8_t> cLevelWriter::sunBytes(const sBakedTerrain& terrain)
{
    std::vector<uint8_t> bytes;
    // Two block headers of 12 bytes: four letters and two words each.
    bytes.reserve(24 + terrain.sunIntensity.size() + terrain.sunShadow.size());
    appendSunBlock(bytes, "SUNB", terrain, terrain.sunIntensity);
    appendSunBlock(bytes, "SHDB", terrain, terrain.sunShadow);
    return bytes;
}

std::vector<uint8_t> cLevelWriter::pngBytes(const sTerrainPicture& picture)
{
    std::vector<uint8_t> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `context`. Rows are tightly packed, four bytes per pixel. If encoding fails,
    // the result stays empty.
    stbi_write_png_to_func(
        [](void* context, void* data, int size)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(context);
            const auto* bytes = static_cast<const uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
    return png;
}

std::vector<uint8_t> cLevelWriter::tgaBytes(const sTerrainPicture& picture)
{
    // Header bytes not set below stay 0: no id text, no colour map, origin at 0, 0.
    std::vector<uint8_t> bytes(kTgaHeaderSize, 0);
    bytes[2] = kTgaTrueColour;
    // Sizes take 16 bits, low byte first, so 65535 is the limit; 1024 is stored as 0, 4.
    bytes[12] = static_cast<uint8_t>(picture.width & 0xFF);
    bytes[13] = static_cast<uint8_t>(picture.width >> 8);
    bytes[14] = static_cast<uint8_t>(picture.height & 0xFF);
    bytes[15] = static_cast<uint8_t>(picture.height >> 8);
    bytes[16] = kTgaBitsPerPixel;
    bytes[17] = kTgaTopLeftWithAlpha;
    bytes.reserve(bytes.size() + picture.rgba.size());
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
    {
        // TGA keeps blue first, so red and blue swap places on the way from RGBA.
        bytes.push_back(picture.rgba[i + 2]);
        bytes.push_back(picture.rgba[i + 1]);
        bytes.push_back(picture.rgba[i]);
        bytes.push_back(picture.rgba[i + 3]);
    }
    return bytes;
}

std::filesystem::path cLevelWriter::sideFile(const std::filesystem::path& level, const char* suffix)
{
    const std::string name = level.filename().string();
    // Cuts at the first dot, not the last: "a.b.c" with suffix "_x.tga" gives "a_x.tga". A name
    // without a dot is kept whole.
    return level.parent_path() / (name.substr(0, name.find('.')) + suffix);
}

bool cLevelWriter::writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
                             std::string& error)
{
    // Bytes go to a neighbouring file first, so a failed write leaves an existing file at `path`
    // as it was.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors such as a full disk while they can still be reported. A
        // failed open ends up here too, as the stream is then already in a failed state.
        if (!out.flush())
        {
            error = "cannot write " + path.string();
            // Windows won't delete a file that is still open. For the same reason the inner block
            // ends, closing the stream, before the rename.
            out.close();
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code renamed;
    // Replaces a file already at `path`; the error code makes a failure come back as a value
    // instead of an exception.
    std::filesystem::rename(temporary, path, renamed);
    if (renamed)
    {
        error = "cannot write " + path.string() + ": " + renamed.message();
        return false;
    }
    return true;
}
