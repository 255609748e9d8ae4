/*
 * Turns a model description into the renderer's files in memory, and stores bytes on disk as a
 * separate step. build first works out the joints' rest poses, then gathers the vertices and
 * indices of the meshes in shared lists while noting the range each mesh takes up. The geometry
 * bytes come from those lists, the model text from the ranges, and the animation and clip list
 * from the joints and keys. Joint numbers in the geometry and the model text are one higher than
 * in the description, because skeleton joint 0 stands for no joint.
 */
#include "cModelWriter.h"

#include "cShapeBuilder.h"

#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Quaternion.h"

// The palette picture is the tool's only PNG, so the writer lives here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

using r3dBgfx::Matrix4f;
using r3dBgfx::Quaternion;

namespace
{

constexpr float kDegToRad = 3.14159265f / 180.0f; // as the model text converts its angles
constexpr int kMaxVertices = 65536;               // the renderer's indices are 16-bit

namespace eStream
{
// These numbers go into the geometry file as they stand, in front of each stream's data, so the
// gaps belong to the format and renumbering would mislabel the streams.
enum Enum
{
    Position = 0,
    Normal = 1,
    Joints = 4,
    Weights = 5,
    TexCoord = 6,
};
} // namespace eStream

// Collects a file's bytes in call order. Wider numbers are split with the low byte first, so the
// result does not depend on the machine's byte order; u32(6) gives 6, 0, 0, 0.
class cBytes
{
public:
    cBytes& u8(uint8_t v)
    {
        mBytes.push_back(v);
        return *this;
    }
    cBytes& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    cBytes& i16(int16_t v) { return u16(uint16_t(v)); }
    cBytes& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    cBytes& f32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    cBytes& text(const char* s, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            u8(uint8_t(s[i]));
        return *this;
    }
    /// A name in a zero-filled field of 256 bytes.
    cBytes& name(const std::string& s)
    {
        // The name may take at most 256 bytes. The resize fills the rest, so "arm" is followed by
        // 253 zeros and the next field starts at a fixed distance.
        text(s.c_str(), s.size());
        mBytes.resize(mBytes.size() + 256 - s.size(), 0);
        return *this;
    }
    std::vector<uint8_t> take() { return std::move(mBytes); }

private:
    std::vector<uint8_t> mBytes;
};

/// Numbers in the text files: short, and the same on every run.
std::string number(float v)
{
    // Negative zero compares equal to zero as well, so it is written as 0 and not as -0.
    if (v == 0.0f)
        return "0";
    char buffer[32];
    // Six significant digits hide the float's rounding: 0.1f is written as 0.1, not as
    // 0.100000001.
    std::snprintf(buffer, sizeof(buffer), "%.6g", double(v));
    return buffer;
}

// A point is scaled first, then turned, then moved. With scale 2, no turn and position x = 1, a
// point at x = 0.5 lands at 0.5 * 2 + 1 = 2.
Matrix4f placement(const tVec3& position, const tVec3& rotation, const tVec3& scale = {1.0f, 1.0f, 1.0f})
{
    return Matrix4f::TransMat(position[0], position[1], position[2]) *
           Matrix4f::RotMat(rotation[0] * kDegToRad, rotation[1] * kDegToRad, rotation[2] * kDegToRad) *
           Matrix4f::ScaleMat(scale[0], scale[1], scale[2]);
}

/// Each joint's rest transform relative to the model.
std::vector<Matrix4f> restPoses(const std::vector<sJointDescription>& joints)
{
    std::vector<Matrix4f> poses;
    for (const sJointDescription& joint : joints)
    {
        const Matrix4f local = placement(joint.position, joint.rotation);
        // The parent's pose is looked up in the list being filled, so a parent must stand before
        // its children.
        poses.push_back(joint.parent < 0 ? local : poses[size_t(joint.parent)] * local);
    }
    return poses;
}

// The slice of the shared index and vertex lists that one mesh takes up. lastVertex is inclusive:
// a first mesh of one box, with 24 vertices, has 0 to 23.
struct sMeshRange
{
    uint32_t firstIndex = 0, indexCount = 0, firstVertex = 0, lastVertex = 0;
};

/// The joint's pose at a moment of the clip, relative to the rest pose.
sKey poseAt(const sClipDescription& clip, const std::vector<sKey>& keys, float time)
{
    if (keys.empty())
        return sKey();
    // Angles are mixed as plain degrees without looking for a shorter way round: halfway from 350
    // to 10 is 180, not 0.
    auto mix = [](const sKey& a, const sKey& b, float t)
    {
        sKey k;
        for (size_t i = 0; i < 3; ++i)
        {
            k.rotation[i] = a.rotation[i] + (b.rotation[i] - a.rotation[i]) * t;
            k.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
        }
        return k;
    };
    // The keys must be in order of time, since the first pair that encloses the moment is used.
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        if (time >= keys[i].time && time <= keys[i + 1].time)
            return mix(keys[i], keys[i + 1], (time - keys[i].time) / (keys[i + 1].time - keys[i].time));
    const sKey& first = keys.front();
    const sKey& last = keys.back();
    // Outside its keys a clip that does not loop holds the nearest end key; a single key holds
    // throughout, looping or not.
    if (!clip.loop || keys.size() == 1)
        return time < first.time ? first : last;
    // A looping clip goes on from its last key to its first one, a length later.
    const float gap = first.time + clip.length - last.time;
    // A moment before the first key lies in the same gap, one length later. With length 2 and keys
    // at 0.5 and 1.5 the gap is 1: time 1.75 is 0.25 of the way to the first key, time 0.25 is
    // 0.75 of it. Times 0 and 2 both give 0.5, so the clip's ends meet.
    const float since = time > last.time ? time - last.time : time + clip.length - last.time;
    return gap > 0.0f ? mix(last, first, since / gap) : first;
}

// Builds the meshes one by one, then writes the geometry file from the shared lists. The ranges
// come out in mesh order, and modelText relies on that to pair them with their meshes.
void buildGeometry(const sModelDescription& model, const std::vector<Matrix4f>& poses,
                   std::vector<sMeshRange>& ranges, cBytes& out, std::vector<sBuiltVertex>& vertices,
                   std::vector<uint32_t>& indices)
{
    for (const sMeshDescription& mesh : model.meshes)
    {
        sBuiltMesh built;
        // Vertices are stored relative to the mesh node, so its origin is taken off here;
        // modelText writes the same origin as the node's tx, ty and tz.
        const Matrix4f toMesh = Matrix4f::TransMat(-mesh.origin[0], -mesh.origin[1], -mesh.origin[2]);
        for (const sPartDescription& part : mesh.parts)
        {
            const Matrix4f local = placement(part.position, part.rotation, part.scale);
            // Read from the right: the part is placed in its joint's rest frame, the joint's pose
            // carries it into the model, and the mesh origin comes off last.
            const Matrix4f frame =
                part.joint < 0 ? toMesh * local : toMesh * poses[size_t(part.joint)] * local;
            cShapeBuilder::addPart(part, frame, uint8_t(part.joint + 1), built);
        }
        sMeshRange range;
        range.firstIndex = uint32_t(indices.size());
        range.indexCount = uint32_t(built.indices.size());
        range.firstVertex = uint32_t(vertices.size());
        // For a mesh without vertices this value means nothing; build rejects such a mesh by its
        // index count before the range is written.
        range.lastVertex = uint32_t(vertices.size() + built.vertices.size() - 1);
        // A mesh's own indices start at 0, so they are moved past the vertices already stored:
        // behind a box of 24 vertices, index 0 becomes 24.
        for (uint32_t index : built.indices)
            indices.push_back(range.firstVertex + index);
        vertices.insert(vertices.end(), built.vertices.begin(), built.vertices.end());
        ranges.push_back(range);
    }

    const bool skinned = !model.joints.empty();
    out.text("R3DG", 4).u32(6);
    // Skeleton joint 0 keeps the identity, for vertices that follow no joint.
    out.u32(skinned ? uint32_t(model.joints.size() + 1) : 0u);
    if (skinned)
    {
        for (float v : Matrix4f().x)
            out.f32(v);
        // The inverse of a rest pose takes a vertex from the model's frame into the joint's.
        // Behind the identity, joint j's matrix stands at j + 1, the number its vertices carry.
        for (const Matrix4f& pose : poses)
            for (float v : pose.inverted().x)
                out.f32(v);
    }
    // The count must match the blocks that follow, which are three, or five with a skeleton. A
    // block opens with its stream number and its bytes per vertex.
    out.u32(skinned ? 5u : 3u).u32(uint32_t(vertices.size()));
    out.u32(eStream::Position).u32(12);
    for (const sBuiltVertex& v : vertices)
        out.f32(v.position.x).f32(v.position.y).f32(v.position.z);
    out.u32(eStream::Normal).u32(6);
    // The components of a unit normal lie within -1 to 1, so the products fit 16 signed bits. The
    // cast cuts towards zero: 0.5 becomes 16383.
    for (const sBuiltVertex& v : vertices)
        out.i16(int16_t(v.normal.x * 32767.0f))
            .i16(int16_t(v.normal.y * 32767.0f))
            .i16(int16_t(v.normal.z * 32767.0f));
    out.u32(eStream::TexCoord).u32(8);
    for (const sBuiltVertex& v : vertices)
        out.f32(v.uv[0]).f32(v.uv[1]);
    if (skinned)
    {
        out.u32(eStream::Joints).u32(4);
        // A vertex follows a single joint at the full weight of 255, so the other three slots stay
        // zero here and in the weights.
        for (const sBuiltVertex& v : vertices)
            out.u8(v.joint).u8(0).u8(0).u8(0);
        out.u32(eStream::Weights).u32(4);
        for (size_t i = 0; i < vertices.size(); ++i)
            out.u8(255).u8(0).u8(0).u8(0);
    }
    out.u32(uint32_t(indices.size())).u32(2);
    // An index above 65535 loses its high bits here, but build then finds too many vertices and
    // discards these bytes.
    for (uint32_t index : indices)
        out.u16(uint16_t(index));
    out.u32(0); // no morph targets
}

// Writes the joints under one parent, with their own children nested inside, starting from -1 for
// the model itself. The recursion ends because a joint's parent is an earlier joint.
void jointText(const sModelDescription& model, int parent, const std::string& indent, std::string& out)
{
    for (size_t j = 0; j < model.joints.size(); ++j)
    {
        const sJointDescription& joint = model.joints[j];
        if (joint.parent != parent)
            continue;
        out += indent + "Joint " + joint.name + " {\n";
        out += indent + "\tjointIndex = " + std::to_string(j + 1) + "\n";
        out += indent + "\ttx = " + number(joint.position[0]) + " ty = " + number(joint.position[1]) +
               " tz = " + number(joint.position[2]) + "\n";
        out += indent + "\trx = " + number(joint.rotation[0]) + " ry = " + number(joint.rotation[1]) +
               " rz = " + number(joint.rotation[2]) + "\n";
        jointText(model, int(j), indent + "\t", out);
        out += indent + "}\n";
    }
}

// These names must match the two materials modelText writes for a model, since a mesh without a
// material name refers to one of them.
const char* kindName(eMaterialKind::Enum kind)
{
    return kind == eMaterialKind::Solid ? "solid" : "translucent";
}

std::string kindSettings(eMaterialKind::Enum kind)
{
    return kind == eMaterialKind::Solid
               ? "\t\tShader = mesh.shader\n\t\tShaderFlag _F19_ReceiveShadow = true\n"
               : "\t\tShader = mesh.shader\n\t\tShaderFlag _F09_TransparencyMode = true\n";
}

bool materialFile(const sMeshDescription& mesh)
{
    return mesh.materialName.find('.') != std::string::npos;
}

/// A material of the model's own under a name other than its kind's.
bool ownNamedMaterial(const sMeshDescription& mesh)
{
    return !mesh.materialName.empty() && !materialFile(mesh) && mesh.materialName != kindName(mesh.material);
}

// The search needs no end test, because it stops at mesh m itself at the latest.
size_t firstMeshOfMaterial(const sModelDescription& model, size_t m)
{
    size_t first = 0;
    while (model.meshes[first].materialName != model.meshes[m].materialName)
        ++first;
    return first;
}

std::string materialReference(const sMeshDescription& mesh)
{
    if (materialFile(mesh))
        return mesh.materialName;
    return std::string("#") + (mesh.materialName.empty() ? kindName(mesh.material) : mesh.materialName);
}

std::string modelText(const sModelDescription& model, const std::string& name,
                      const std::vector<sMeshRange>& ranges)
{
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept; "models/props/crate" gives
    // "crate".
    std::string out = "Model " + name.substr(name.find_last_of('/') + 1) + " {\n";
    out += "\tgeometry = " + name + ".geo\n";
    for (size_t m = 0; m < model.meshes.size(); ++m)
    {
        const sMeshDescription& mesh = model.meshes[m];
        const sMeshRange& range = ranges[m];
        out += "\tMesh " + mesh.name + " {\n";
        out += "\t\tmaterial = " + materialReference(mesh) + "\n";
        // Start and count are in indices, not triangles, so a mesh of one box has a count of 36.
        out += "\t\tbatchStart = " + std::to_string(range.firstIndex) +
               " batchCount = " + std::to_string(range.indexCount) + "\n";
        out += "\t\tvertRStart = " + std::to_string(range.firstVertex) +
               " vertREnd = " + std::to_string(range.lastVertex) + "\n";
        if (mesh.origin != tVec3{0.0f, 0.0f, 0.0f})
            out += "\t\ttx = " + number(mesh.origin[0]) + " ty = " + number(mesh.origin[1]) +
                   " tz = " + number(mesh.origin[2]) + "\n";
        out += "\t}\n";
    }
    jointText(model, -1, "\t", out);
    out += "}\n";
    const std::string sampler = std::string("\t\tSampler albedoMap { map = ") +
                                cModelWriter::kPaletteTexture + " mipmaps = false }\n";
    out += "Materials {\n";
    out += "\tMaterial solid {\n" + kindSettings(eMaterialKind::Solid) + sampler + "\t}\n";
    out += "\tMaterial translucent {\n" + kindSettings(eMaterialKind::Translucent) + sampler + "\t}\n";
    for (size_t m = 0; m < model.meshes.size(); ++m)
    {
        const sMeshDescription& mesh = model.meshes[m];
        // Meshes may share a material name. It is written once, with the kind of the first mesh
        // that bears it, and the later ones use that.
        if (!ownNamedMaterial(mesh) || firstMeshOfMaterial(model, m) != m)
            continue;
        out += "\tMaterial " + mesh.materialName + " {\n" + kindSettings(mesh.material) + sampler + "\t}\n";
    }
    out += "}\n";
    return out;
}

// Samples the clips at even steps and stores the frames joint by joint. It needs at least one
// clip, and an entry in each clip's keys for each joint.
void buildAnimation(const sModelDescription& model, const std::string& name, sModelFiles& out)
{
    // Every clip's frames follow the previous clip's; a clip of n frame steps keeps n + 1 frames so
    // that its last frame stands at its full length, which a loop's queue blends into its first.
    std::vector<int> firstFrame, steps;
    int frameCount = 0;
    for (const sClipDescription& clip : model.clips)
    {
        firstFrame.push_back(frameCount);
        // Length 1 at rate 15 gives 15 steps and 16 frames, so the next clip starts at frame 16.
        // Length 0.5 gives 7.5, rounded to 8 steps of 0.0625 seconds. At least one step is kept
        // because the sampling below divides by this number.
        steps.push_back(std::max(1, int(std::lround(clip.length * clip.rate))));
        frameCount += steps.back() + 1;
    }

    cBytes bytes;
    bytes.text("H3DA", 4).u32(3).u32(uint32_t(model.joints.size())).u32(uint32_t(frameCount));
    for (size_t j = 0; j < model.joints.size(); ++j)
    {
        const sJointDescription& joint = model.joints[j];
        struct sFrame
        {
            Quaternion rotation;
            tVec3 position;
        };
        std::vector<sFrame> frames;
        const Quaternion rest(joint.rotation[0] * kDegToRad, joint.rotation[1] * kDegToRad,
                              joint.rotation[2] * kDegToRad);
        for (size_t c = 0; c < model.clips.size(); ++c)
        {
            const sClipDescription& clip = model.clips[c];
            for (int f = 0; f <= steps[c]; ++f)
            {
                const sKey pose = poseAt(clip, clip.keys[j], clip.length * float(f) / float(steps[c]));
                const Quaternion turn(pose.rotation[0] * kDegToRad, pose.rotation[1] * kDegToRad,
                                      pose.rotation[2] * kDegToRad);
                // The key's offset is added to the rest position as it is, so it runs along the
                // parent's axes and not along the joint's turned ones.
                frames.push_back({rest * turn,
                                  {joint.position[0] + pose.position[0], joint.position[1] + pose.position[1],
                                   joint.position[2] + pose.position[2]}});
            }
        }
        // A joint no clip moves is stored once.
        bool still = true;
        // The comparison is by bytes, so the joint counts as still only when its frames agree
        // exactly across the clips. front() exists because a clip adds at least two frames.
        for (const sFrame& frame : frames)
            still = still && std::memcmp(&frame, &frames.front(), sizeof(sFrame)) == 0;
        bytes.name(joint.name).u8(still ? 1 : 0);
        for (size_t f = 0; f < (still ? 1 : frames.size()); ++f)
        {
            const sFrame& frame = frames[f];
            bytes.f32(frame.rotation.x).f32(frame.rotation.y).f32(frame.rotation.z).f32(frame.rotation.w);
            bytes.f32(frame.position[0]).f32(frame.position[1]).f32(frame.position[2]);
            // Clips key no scale, so it is 1 throughout. A frame is ten floats, 40 bytes.
            bytes.f32(1.0f).f32(1.0f).f32(1.0f);
        }
    }
    out.animation = bytes.take();

    out.clips = "{\n";
    for (size_t c = 0; c < model.clips.size(); ++c)
    {
        const sClipDescription& clip = model.clips[c];
        // The end is the last frame itself, not one past it: a first clip of 15 steps runs from 0
        // to 15.
        out.clips += "\t\"" + clip.name + "\": { \"file\": \"" + name +
                     ".anim\", \"start\": " + std::to_string(firstFrame[c]) +
                     ", \"end\": " + std::to_string(firstFrame[c] + steps[c]) +
                     ", \"speed\": " + number(clip.rate) + ", \"loop\": " + (clip.loop ? "true" : "false") +
                     " }" + (c + 1 < model.clips.size() ? ",\n" : "\n");
    }
    out.clips += "}\n";
}

// The PNG encoder hands its output to this callback, which appends so that the bytes add up in
// order; context is the vector from palettePicture.
void appendPng(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

} // namespace

bool cModelWriter::build(const sModelDescription& model, const std::string& name, sModelFiles& out,
                         std::string& error)
{
    // The results of an earlier call are dropped first. out is filled again only after both checks
    // below, so it stays empty on failure.
    out = sModelFiles();
    error.clear();
    const std::vector<Matrix4f> poses = restPoses(model.joints);
    std::vector<sMeshRange> ranges;
    std::vector<sBuiltVertex> vertices;
    std::vector<uint32_t> indices;
    cBytes geometry;
    buildGeometry(model, poses, ranges, geometry, vertices, indices);
    // Exactly 65536 vertices still pass, as the highest index is then 65535.
    if (vertices.size() > size_t(kMaxVertices))
    {
        error = "meshes: " + std::to_string(vertices.size()) + " vertices, more than the " +
                std::to_string(kMaxVertices) + " one geometry can index";
        return false;
    }
    // This catches a mesh without parts as well as one whose faces addPart left out for having no
    // area.
    for (size_t m = 0; m < ranges.size(); ++m)
        if (ranges[m].indexCount == 0)
        {
            error = "meshes[" + std::to_string(m) + "]: its parts have no faces";
            return false;
        }
    out.geometry = geometry.take();
    out.model = modelText(model, name, ranges);
    if (!model.clips.empty())
        buildAnimation(model, name, out);
    return true;
}

std::vector<uint8_t> cModelWriter::palettePicture(const sPalette& palette)
{
    constexpr int kSide = 8 * kPaletteCell;
    std::vector<uint8_t> rgba(size_t(kSide) * kSide * 4, 0);
    for (size_t i = 0; i < palette.colours.size(); ++i)
        for (int y = 0; y < kPaletteCell; ++y)
            for (int x = 0; x < kPaletteCell; ++x)
            {
                // Colour 10 has column 2 and row 1, so it fills x 16 to 23 and y 8 to 15.
                // cShapeBuilder::paletteUv assumes the same eight columns, so the two must change
                // together.
                const size_t px = (i % 8) * kPaletteCell + size_t(x), py = (i / 8) * kPaletteCell + size_t(y);
                std::memcpy(&rgba[(py * kSide + px) * 4], palette.colours[i].rgba.data(), 4);
            }
    std::vector<uint8_t> png;
    stbi_write_png_to_func(appendPng, &png, kSide, kSide, 4, rgba.data(), kSide * 4);
    return png;
}

bool cModelWriter::writeFile(const std::filesystem::path& path, const void* data, size_t size,
                             std::string& error)
{
    // A failure to make the folder is not reported here; opening the file then fails too, and the
    // check after the flush reports it.
    std::error_code made;
    std::filesystem::create_directories(path.parent_path(), made);
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        // Flushing before the test brings out errors in buffered bytes, so a failed open, write or
        // flush ends up here.
        if (!out.flush())
        {
            error = "cannot write " + path.string();
            out.close();
            std::filesystem::remove(temporary, made);
            return false;
        }
    }
    std::error_code renamed;
    // The stream was closed at the end of the block above, which matters on Windows, where an open
    // file generally cannot be renamed. The rename replaces an existing target.
    std::filesystem::rename(temporary, path, renamed);
    if (renamed)
    {
        error = "cannot write " + path.string() + ": " + renamed.message();
        std::filesystem::remove(temporary, made);
        return false;
    }
    return true;
}
