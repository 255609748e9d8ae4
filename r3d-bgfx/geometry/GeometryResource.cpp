/*
 * Turns R3DG bytes, or arrays filled by the caller, into CPU vertex and index arrays and builds
 * bgfx buffers from them. Loading a file reads joints, vertex streams, indices and morph targets
 * in that fixed order, derives the morph range and skeleton box, uploads, and last frees the CPU
 * copies that the flags give up. Cloning, device resets, batching and per-mesh drawing build their
 * buffers from those copies and depend on them. Writes through mapped streams reach the GPU when
 * the streams are unmapped. The vertex layouts are shared by the whole class and must be filled
 * before a vertex buffer is created.
 */
#include "r3d-bgfx/geometry/GeometryResource.h"

#include "r3d-bgfx/geometry/ByteReader.h"
#include "r3d-bgfx/modules/Modules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace r3dBgfx
{

bgfx::VertexDecl GeometryResource::decl;
bgfx::VertexDecl GeometryResource::compactDecl;

namespace
{

constexpr char kMagic[4] = {'R', '3', 'D', 'G'};
constexpr uint32_t kOldestVersion = 5;
constexpr uint32_t kNewestVersion = 6;
constexpr size_t kNameFieldSize = 256;
// Value of the index size field that selects 16-bit indices; with another value they are read as
// 32-bit.
constexpr uint32_t kIndexSize16 = 2;
/// Smallest stream: its id and element size.
constexpr uint64_t kStreamHeadSize = 8;
constexpr float kUnitShort = 32767.0f;
constexpr float kUnitUShort = 65535.0f;
// Added to the maximum of an axis without extent, so that a bounding box has some volume.
constexpr float kFlatAxisGrowth = 1e-6f;

// Vertex stream ids of the file.
enum StreamId : uint32_t
{
    kStreamPosition = 0,
    kStreamNormal = 1,
    kStreamTangent = 2,
    kStreamJoints = 4,
    kStreamWeights = 5,
    kStreamTexCoord0 = 6,
    kStreamTexCoord1 = 7,
    kStreamColor = 8
};

// Morph stream ids of the file; each holds three floats per vertex.
enum MorphStreamId : uint32_t
{
    kMorphPosition = 0,
    kMorphNormal = 1,
    kMorphTangent = 2
};
constexpr uint32_t kMorphElementSize = 12;

constexpr int kFlagNoVertexBuffer = static_cast<int>(ResourceFlags::NoGeoVertexBuffer);
constexpr int kFlagFreeCpuCopies = static_cast<int>(ResourceFlags::FreeCpuCopies);
constexpr int kFlagKeepOnlyShapeCopies = static_cast<int>(ResourceFlags::KeepOnlyShapeCopies);
constexpr int kFlagCompactVertices = static_cast<int>(ResourceFlags::CompactVertices);
constexpr int kFlagLoaded = static_cast<int>(ResourceFlags::Loaded);

std::vector<GeometryResource*>& liveGeometries()
{
    // Never destroyed: geometries still held by the resource manager at process exit leave this
    // list as they go, whatever the order in which the exit destroys the two.
    static auto* geometries = new std::vector<GeometryResource*>();
    return *geometries;
}

// Does nothing when the geometry is not in the list.
void forget(GeometryResource* geometry)
{
    std::vector<GeometryResource*>& live = liveGeometries();
    live.erase(std::remove(live.begin(), live.end(), geometry), live.end());
}

/// A unit component as a normalised signed 16-bit value, truncated toward zero. Values outside
/// -1..1 (possible in data written through mapped streams) saturate instead of overflowing.
int16_t packUnit(float value)
{
    const float scaled = value * kUnitShort;
    // Both limits are tested before the cast, because converting a float outside the integer's
    // range is undefined. The comparison is negated so that NaN, which compares false, enters this
    // branch as well and becomes 0. For example, 0.5 scales to 16383.5 and packs to 16383, -1
    // packs to -32767, and -2 saturates at -32768.
    if (!(scaled > -32768.0f))
        return scaled != scaled ? 0 : -32768;
    if (scaled > 32767.0f)
        return 32767;
    return static_cast<int16_t>(scaled);
}

// The components are read into locals first, because C++ does not fix the order in which function
// arguments are evaluated; three reads inside the constructor call could swap x, y and z.
Vec3f readFloat3(ByteReader& reader)
{
    const float x = reader.readFloat();
    const float y = reader.readFloat();
    const float z = reader.readFloat();
    return Vec3f(x, y, z);
}

// Leaves the handle invalid, so a second call does nothing and a later create can simply assign to
// it.
void destroy(bgfx::IndexBufferHandle& handle)
{
    if (bgfx::isValid(handle))
        bgfx::destroyIndexBuffer(handle);
    handle.idx = bgfx::kInvalidHandle;
}

void destroy(bgfx::VertexBufferHandle& handle)
{
    if (bgfx::isValid(handle))
        bgfx::destroyVertexBuffer(handle);
    handle.idx = bgfx::kInvalidHandle;
}

} // namespace

Resource* GeometryResource::factoryFunc(const std::string& name, int flags)
{
    return new GeometryResource(name, flags);
}

// Must run after bgfx is initialised, since the renderer type is asked for, and before the first
// vertex buffer is created from either layout.
void GeometryResource::initializationFunc()
{
    // Joint indices reach the shader as integers only where the back end can pass them so.
    const bool jointsAsInt = bgfx::getRendererType() == bgfx::RendererType::Metal;
    // The order and sizes of the attributes must match the bytes written by
    // createPackedVertexData: 12 for the position, 8 each for normal and tangent, 8 for the first
    // texture coordinates, 4 joint indices, 4 weights, 8 for the second texture coordinates and 4
    // for the colour, 56 in all.
    decl.begin()
        .add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Normal, 4, bgfx::AttribType::Int16, true)
        .add(bgfx::Attrib::Tangent, 4, bgfx::AttribType::Int16, true)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Indices, 4, bgfx::AttribType::Uint8, false, jointsAsInt)
        .add(bgfx::Attrib::Weight, 4, bgfx::AttribType::Uint8, true)
        .add(bgfx::Attrib::TexCoord1, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Color0, 4, bgfx::AttribType::Uint8, true)
        .end();
    // Matches createCompactVertexData: 12 + 8 + 8 + 4 = 32 bytes. Tangents, joints, weights and
    // the second texture coordinates are left out, so a geometry with this layout cannot be
    // skinned from its vertex buffer.
    compactDecl.begin()
        .add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Normal, 4, bgfx::AttribType::Int16, true)
        .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
        .add(bgfx::Attrib::Color0, 4, bgfx::AttribType::Uint8, true)
        .end();
}

// The layouts are plain descriptions that own no device resource, so nothing has to be freed.
void GeometryResource::releaseFunc() {}

// Computed from the element counts of the live geometries rather than asked of bgfx. A geometry
// with 300 indices and 100 vertices of 32 bytes counts as 600 + 3200 = 3800 bytes.
uint64_t GeometryResource::getMemoryUsage()
{
    uint64_t bytes = 0;
    for (const GeometryResource* geometry : liveGeometries())
        bytes += uint64_t(geometry->_indexCount) * sizeof(uint16_t) +
                 uint64_t(geometry->vertexSize()) * uint64_t(geometry->_vertexCount);
    return bytes;
}

GeometryResource::GeometryResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Geometry, name, flags)
{
    // Every constructor enters the object in the list and the destructor takes it out, so
    // getMemoryUsage does not meet a dangling pointer.
    liveGeometries().push_back(this);
    initDefault();
}

// Deep-copies the arrays, since each geometry owns its own. The buffer handles are deliberately
// not taken over: both objects would destroy the same buffers. clone() builds new ones afterwards.
// Arrays that the other geometry has freed stay null here as well.
GeometryResource::GeometryResource(const GeometryResource& other)
    : Resource(other), _indexCount(other._indexCount), _vertexCount(other._vertexCount),
      _joints(other._joints), _skeletonBox(other._skeletonBox), _morphTargets(other._morphTargets),
      _minMorphVertex(other._minMorphVertex), _maxMorphVertex(other._maxMorphVertex),
      _batchCopies(other._batchCopies), _batchRanges(other._batchRanges), _meshRanges(other._meshRanges),
      _skinCache(other._skinCache), _boxCache(other._boxCache)
{
    liveGeometries().push_back(this);
    // Clamped at zero, because a negative count turned into size_t would ask for an enormous
    // array.
    const size_t indexCount = size_t(std::max(_indexCount, 0));
    const size_t vertexCount = size_t(std::max(_vertexCount, 0));
    if (other._indices)
    {
        _indices.reset(new uint16_t[indexCount]);
        std::copy_n(other._indices.get(), indexCount, _indices.get());
    }
    if (other._positions)
    {
        _positions.reset(new Vec3f[vertexCount]);
        std::copy_n(other._positions.get(), vertexCount, _positions.get());
    }
    if (other._tangentData)
    {
        _tangentData.reset(new VertexDataTan[vertexCount]);
        std::copy_n(other._tangentData.get(), vertexCount, _tangentData.get());
    }
    if (other._staticData)
    {
        _staticData.reset(new VertexDataStatic[vertexCount]);
        std::copy_n(other._staticData.get(), vertexCount, _staticData.get());
    }
}

GeometryResource::~GeometryResource()
{
    destroyBuffers();
    forget(this);
}

Resource* GeometryResource::clone()
{
    // A copy needs the vertex data itself to build its buffers, and that is gone once uploaded.
    if (!hasCpuCopies() && _vertexCount > 0)
    {
        if (Modules::isInitialized())
            Modules::log().write(LogLevel::Error,
                                 "Geometry resource '%s': cannot be cloned, its CPU copies were freed",
                                 getName().c_str());
        return nullptr;
    }
    // The batch copy count and the batch and mesh ranges come along with the copy constructor, so
    // the calls below rebuild the same buffer contents as the source has.
    GeometryResource* copy = new GeometryResource(*this);
    if (copy->_vertexCount > 0 && copy->_indexCount > 0)
    {
        copy->createIndexBuffer();
        if (!(copy->getFlags() & kFlagNoVertexBuffer))
            copy->createVertexBuffer();
        // The copy draws its batches and rebased meshes from buffers of its own.
        copy->createBatchIndexBuffer();
        copy->createMeshIndexBuffer();
    }
    return copy;
}

// Overwrites the handles without destroying the buffers behind them, so on a geometry that has
// buffers release() must come first. The constructor calls it to give the handles a defined
// invalid value before anything tests them.
void GeometryResource::initDefault()
{
    _indexBuffer.idx = bgfx::kInvalidHandle;
    _vertexBuffer.idx = bgfx::kInvalidHandle;
    _batchIndexBuffer.idx = bgfx::kInvalidHandle;
    _meshIndexBuffer.idx = bgfx::kInvalidHandle;
    _indexCount = 0;
    _vertexCount = 0;
    _indices.reset();
    _positions.reset();
    _tangentData.reset();
    _staticData.reset();
    _mappedStreams = 0;
    _skeletonBox.clear();
    _minMorphVertex = 0;
    _maxMorphVertex = 0;
    // One copy means no batching: the vertex data is written once and the joint indices are kept.
    _batchCopies = 1;
}

// Destroys the GPU buffers as well as the CPU arrays; the handles are invalid afterwards, so the
// destructor can run its own destroyBuffers without freeing anything twice.
void GeometryResource::release()
{
    destroyBuffers();
    _indices.reset();
    _positions.reset();
    _tangentData.reset();
    _staticData.reset();
    _joints.clear();
    _morphTargets.clear();
    // Both caches describe the vertex data just freed; a later load must not find them.
    _boxCache.clear();
    _skinCache.clear();
}

bool GeometryResource::raiseError(const std::string& message)
{
    return rejectData("Geometry", message);
}

// Parses the file into the CPU arrays first and creates buffers only when every section was
// accepted, so a rejected file does not reach the GPU.
bool GeometryResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    ByteReader reader(data, size_t(size));
    // The version follows the magic, so a file shorter than both is of no kind at all.
    if (!reader.readMagic(kMagic) || size < 8)
        return raiseError("Invalid geometry resource");
    const uint32_t version = reader.readU32();
    if (version < kOldestVersion || version > kNewestVersion)
        return raiseError("Unsupported version of geometry file");

    // The sections have no offsets in the file, so each one starts where the one before ended and
    // the order cannot change. Streams must also come before indices and morph targets because
    // both are checked against the vertex count. The short circuit stops at the first section that
    // fails.
    if (!readJoints(reader) || !readStreams(reader) || !readIndices(reader, version) ||
        !readMorphTargets(reader))
        return false;
    computeMorphRange();
    computeSkeletonBox();

    // An empty mesh is a valid file, but it gets no buffers; its handles stay invalid.
    if (_vertexCount > 0 && _indexCount > 0)
    {
        createIndexBuffer();
        if (!(getFlags() & kFlagNoVertexBuffer))
            createVertexBuffer();
    }
    // Comes after the upload, which reads these arrays. Positions are kept under both flags, so
    // getBoundingBox can still compute boxes. With either flag hasCpuCopies() turns false, and
    // cloning, batching and rebuilding after a device reset are then refused or skipped.
    if (getFlags() & kFlagFreeCpuCopies)
    {
        _indices.reset();
        _tangentData.reset();
        _staticData.reset();
    }
    else if (getFlags() & kFlagKeepOnlyShapeCopies)
    {
        // Indices and positions stay, which is enough to walk the triangles on the CPU.
        _tangentData.reset();
        _staticData.reset();
    }
    return true;
}

// Each joint is a matrix of 16 floats, 64 bytes. The count is checked against the remaining bytes
// before the resize, so a damaged count cannot cause a huge allocation, and the reads below cannot
// run short.
bool GeometryResource::readJoints(ByteReader& reader)
{
    const uint32_t jointCount = reader.readU32();
    if (!reader.ok() || !reader.canHold(jointCount, sizeof(float) * 16))
        return raiseError("Invalid joint count");
    _joints.resize(jointCount);
    for (Joint& joint : _joints)
        for (float& value : joint.invBindMat.x)
            value = reader.readFloat();
    return true;
}

// Allocates the three vertex arrays together with one length. The rest of the code relies on this:
// a vertex index below _vertexCount is valid in each array that is not null.
void GeometryResource::allocateVertices(int vertexCount)
{
    _vertexCount = vertexCount;
    _positions.reset(new Vec3f[size_t(vertexCount)]);
    _tangentData.reset(new VertexDataTan[size_t(vertexCount)]);
    _staticData.reset(new VertexDataStatic[size_t(vertexCount)]);
}

// Each stream is an id, an element size and then one element per vertex. Streams may come in any
// order, and a repeated one overwrites the values read before.
bool GeometryResource::readStreams(ByteReader& reader)
{
    const uint32_t streamCount = reader.readU32();
    const uint32_t vertexCount = reader.readU32();
    if (!reader.ok() || !reader.canHold(streamCount, kStreamHeadSize))
        return raiseError("Invalid vertex stream count");
    // 16-bit indices cannot address more; loading it anyway would draw wrapped triangles.
    if (vertexCount > kMaxVertices)
        return raiseError("32bit indices not supported");
    // The vertex count has no canHold() check of its own, as a file may have no streams; the limit
    // tested above is what bounds this allocation.
    allocateVertices(int(vertexCount));

    for (uint32_t s = 0; s < streamCount; ++s)
    {
        const uint32_t id = reader.readU32();
        const uint32_t elementSize = reader.readU32();
        if (!reader.ok())
            return raiseError("Invalid vertex stream");
        // Tested once per stream for the whole array, so the loops below need no check per vertex.
        const bool fits = reader.canHold(vertexCount, elementSize);
        switch (id)
        {
        case kStreamPosition:
            if (elementSize != 12 || !fits)
                return raiseError("Invalid position base stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
                _positions[v] = readFloat3(reader);
            break;
        case kStreamNormal:
            if (elementSize != 6 || !fits)
                return raiseError("Invalid normal base stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                // Signed 16-bit values map to about -1..1: 32767 gives 1 and -32767 gives -1.
                const float x = float(reader.readI16()) / kUnitShort;
                const float y = float(reader.readI16()) / kUnitShort;
                const float z = float(reader.readI16()) / kUnitShort;
                _tangentData[v].normal = Vec3f(x, y, z);
            }
            break;
        case kStreamTangent:
            if (elementSize != 4 || !fits)
                return raiseError("Invalid tangent base stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                // Two components are stored; the third is rebuilt, its sign kept in bit 0 of the
                // first and the handedness in bit 0 of the second.
                const int16_t a = reader.readI16();
                const int16_t b = reader.readI16();
                const float x = float(a) / kUnitShort;
                const float y = float(b) / kUnitShort;
                // The tangent has unit length, so z follows from x and y. Rounding can push x * x
                // + y * y slightly above 1, and the clamp keeps the square root from giving NaN.
                // For example, a = 0 and b = 0 give (0, 0, -1) with handedness 1, while a = 1
                // turns z to about +1.
                float z = std::sqrt(std::max(0.0f, 1.0f - x * x - y * y));
                if (!(a & 1))
                    z = -z;
                _tangentData[v].tangent = Vec3f(x, y, z);
                _tangentData[v].handedness = (b & 1) ? -1.0f : 1.0f;
            }
            break;
        case kStreamJoints:
            if (elementSize != 4 || !fits)
                return raiseError("Invalid joint stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
                reader.readBytes(_staticData[v].jointVec, 4);
            break;
        case kStreamWeights:
            if (elementSize != 4 || !fits)
                return raiseError("Invalid weight stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
                reader.readBytes(_staticData[v].weightVec, 4);
            break;
        case kStreamTexCoord0:
        case kStreamTexCoord1:
        {
            // One branch serves both coordinate sets. The error texts count the sets from 1, the
            // stream ids from 0.
            const bool first = id == kStreamTexCoord0;
            if ((elementSize != 8 && elementSize != 4) || !fits)
                return raiseError(first ? "Invalid texCoord1 stream" : "Invalid texCoord2 stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                float u, w;
                if (elementSize == 8)
                {
                    u = reader.readFloat();
                    w = reader.readFloat();
                }
                else
                {
                    // The short form covers only 0..1, with 65535 as 1; coordinates that repeat a
                    // texture beyond that range need the 8-byte float form.
                    u = float(reader.readU16()) / kUnitUShort;
                    w = float(reader.readU16()) / kUnitUShort;
                }
                VertexDataStatic& vertex = _staticData[v];
                (first ? vertex.u0 : vertex.u1) = u;
                (first ? vertex.v0 : vertex.v1) = w;
            }
            break;
        }
        case kStreamColor:
            if ((elementSize != 4 && elementSize != 3) || !fits)
                return raiseError("Invalid color stream");
            for (uint32_t v = 0; v < vertexCount; ++v)
            {
                reader.readBytes(_staticData[v].color, elementSize);
                // Three-byte colours have no alpha, so the vertex is made opaque.
                if (elementSize == 3)
                    _staticData[v].color[3] = 255;
            }
            break;
        default:
            // Streams with an unknown id are skipped by their stated size, so extra data does not
            // stop the file from loading. The product is taken in 64 bits and cannot overflow.
            if (!fits || !reader.skip(uint64_t(vertexCount) * elementSize))
                return raiseError("Invalid vertex stream");
            break;
        }
    }
    return true;
}

// Whatever width the file uses, indices are stored as 16 bits; this loses nothing because each one
// is first checked against the vertex count, which readStreams has limited.
bool GeometryResource::readIndices(ByteReader& reader, uint32_t version)
{
    const uint32_t indexCount = reader.readU32();
    uint32_t indexSize = 4;
    // Version 5 has no size field and holds 32-bit indices. Reading the field there would consume
    // the first index.
    if (version >= 6)
        indexSize = reader.readU32() == kIndexSize16 ? 2 : 4;
    if (!reader.ok() || !reader.canHold(indexCount, indexSize))
        return raiseError("Invalid index count");
    _indexCount = int(indexCount);
    _indices.reset(new uint16_t[indexCount]);
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        const uint32_t index = indexSize == 2 ? reader.readU16() : reader.readU32();
        // Compared at full 32-bit width, before the narrowing below: 65537 would otherwise become
        // 1 and pass unnoticed.
        if (index >= uint32_t(_vertexCount))
            return raiseError("Index beyond the vertex count");
        _indices[i] = uint16_t(index);
    }
    return true;
}

// Each target lists the vertices it changes, followed by streams of differences in the same order.
// Vertices that it does not list have no entry, so a target costs memory only for what it moves.
bool GeometryResource::readMorphTargets(ByteReader& reader)
{
    const uint32_t targetCount = reader.readU32();
    // A target holds at least its name, its vertex count and its stream count.
    if (!reader.ok() || !reader.canHold(targetCount, kNameFieldSize + 8))
        return raiseError("Invalid morph target count");
    _morphTargets.resize(targetCount);
    for (MorphTarget& target : _morphTargets)
    {
        target.name = reader.readFixedString(kNameFieldSize);
        const uint32_t diffCount = reader.readU32();
        if (!reader.ok() || !reader.canHold(diffCount, sizeof(uint32_t)))
            return raiseError("Invalid morph target vertex count");
        // Entries are created before the streams are read; a difference without a stream in the
        // file keeps the value that the MorphDiff constructor gave it.
        target.diffs.resize(diffCount);
        for (MorphDiff& diff : target.diffs)
        {
            diff.vertIndex = reader.readU32();
            // Checked here once, so code that applies a target can use vertIndex without testing
            // it again.
            if (diff.vertIndex >= uint32_t(_vertexCount))
                return raiseError("Morph target vertex beyond the vertex count");
        }
        const uint32_t streamCount = reader.readU32();
        if (!reader.ok() || !reader.canHold(streamCount, kStreamHeadSize))
            return raiseError("Invalid morph stream count");
        for (uint32_t s = 0; s < streamCount; ++s)
        {
            const uint32_t id = reader.readU32();
            const uint32_t elementSize = reader.readU32();
            const bool fits = reader.ok() && reader.canHold(diffCount, elementSize);
            // The switch picks the member to fill as a pointer to member, so one size check and
            // one read loop serve all three kinds. It stays null for an unknown id, whose data is
            // skipped.
            Vec3f MorphDiff::*field = nullptr;
            const char* error = "Invalid morph stream";
            switch (id)
            {
            case kMorphPosition:
                field = &MorphDiff::posDiff;
                error = "Invalid position morph stream";
                break;
            case kMorphNormal:
                field = &MorphDiff::normDiff;
                error = "Invalid normal morph stream";
                break;
            case kMorphTangent:
                field = &MorphDiff::tanDiff;
                error = "Invalid tangent morph stream";
                break;
            default:
                break;
            }
            if (!fits || (field && elementSize != kMorphElementSize))
                return raiseError(error);
            if (!field)
            {
                reader.skip(uint64_t(diffCount) * elementSize);
                continue;
            }
            for (MorphDiff& diff : target.diffs)
                diff.*field = readFloat3(reader);
        }
    }
    return true;
}

// Finds the smallest and largest vertex that any target touches, both inclusive. Targets on
// vertices 40, 12 and 75 give 12 and 75.
void GeometryResource::computeMorphRange()
{
    // Starts one past the last vertex, so the first difference found always replaces it.
    uint32_t smallest = uint32_t(_vertexCount);
    uint32_t largest = 0;
    for (const MorphTarget& target : _morphTargets)
        for (const MorphDiff& diff : target.diffs)
        {
            smallest = std::min(smallest, diff.vertIndex);
            largest = std::max(largest, diff.vertIndex);
        }
    // Only happens when there are no differences at all, since smallest then still equals the
    // vertex count. The range becomes 0 to 0, which is also what a single difference on vertex 0
    // gives.
    if (largest < smallest)
        smallest = largest = 0;
    _minMorphVertex = smallest;
    _maxMorphVertex = largest;
}

// Runs before the upload but needs only the joints. The box is built from the joints in the file
// and stays cleared when there are none.
void GeometryResource::computeSkeletonBox()
{
    _skeletonBox.clear();
    for (const Joint& joint : _joints)
    {
        // The file stores inverse bind matrices, so inverting one gives the joint's transform in
        // the bind pose.
        const Vec3f position = joint.invBindMat.inverted() * Vec3f();
        for (unsigned axis = 0; axis < 3; ++axis)
        {
            _skeletonBox.min[axis] = std::min(_skeletonBox.min[axis], position[axis]);
            _skeletonBox.max[axis] = std::max(_skeletonBox.max[axis], position[axis]);
        }
    }
    // Guarantees at least one joint after loading. It is added after the loop so that it does not
    // count toward the box.
    if (_joints.empty())
        _joints.push_back(Joint());
}

// Prepares empty arrays for geometry made in code. No buffers are created yet: the caller maps the
// streams for writing and fills them, and unmapStream then uploads the result.
bool GeometryResource::load(int vertexCount, int indexCount)
{
    if (isLoaded())
        return false;
    // The same limits as a file: no negative sizes, and no more vertices than 16-bit indices reach.
    if (vertexCount < 0 || indexCount < 0 || uint32_t(vertexCount) > kMaxVertices)
        return false;
    // Set by hand because this path does not go through Resource::load; a second call is then
    // refused by the test above.
    setFlag(kFlagLoaded, true);
    _indexCount = indexCount;
    // The parentheses zero the array, so indices that the caller does not fill refer to vertex 0.
    _indices.reset(new uint16_t[size_t(indexCount)]());
    _vertexCount = vertexCount;
    _positions.reset(new Vec3f[size_t(vertexCount)]);
    _tangentData.reset(new VertexDataTan[size_t(vertexCount)]);
    _staticData.reset(new VertexDataStatic[size_t(vertexCount)]);
    std::memset(static_cast<void*>(_tangentData.get()), 0, sizeof(VertexDataTan) * size_t(vertexCount));
    std::memset(static_cast<void*>(_staticData.get()), 0, sizeof(VertexDataStatic) * size_t(vertexCount));
    return true;
}

// Called around the loss of the graphics device. The first phase needs no work here; the second,
// with release false, builds the buffers again.
void GeometryResource::reset(bool release)
{
    if (release)
        return;
    // The old handles name buffers of the device that is gone; the new device hands the same
    // numbers to other buffers, which this geometry must neither draw nor destroy.
    forgetBuffers();
    // The same conditions as in load(), plus the CPU copies. A geometry whose copies were freed is
    // left with invalid handles.
    if (_vertexCount > 0 && _indexCount > 0 && hasCpuCopies())
    {
        createIndexBuffer();
        if (!(getFlags() & kFlagNoVertexBuffer))
            createVertexBuffer();
        createBatchIndexBuffer();
        createMeshIndexBuffer();
    }
}

int GeometryResource::getElemCount(int elem)
{
    if (elem == GeometryResData::GeometryElem)
        return 1;
    return Resource::getElemCount(elem);
}

int GeometryResource::getParamI(int param, int elemIdx)
{
    switch (param)
    {
    case GeometryResData::GeoIndexCountI:
        return _indexCount;
    case GeometryResData::GeoVertexCountI:
        return _vertexCount;
    // Constant, because indices are stored as 16 bits whatever the file held.
    case GeometryResData::GeoIndices16I:
        return 1;
    default:
        return Resource::getParamI(param, elemIdx);
    }
}

// Returns the array itself, not a copy, so writes take effect on the CPU side at once and on the
// GPU side only after unmapStream. The pointer is good until the array is released or replaced.
void* GeometryResource::mapStream(int stream, int elemIdx, bool read, bool write)
{
    void* array = nullptr;
    int mapped = 0;
    switch (stream)
    {
    case GeometryResData::GeoIndexStream:
        array = _indices.get();
        mapped = kMappedIndices;
        break;
    case GeometryResData::GeoVertPosStream:
        array = _positions.get();
        mapped = kMappedVertices;
        break;
    case GeometryResData::GeoVertTanStream:
        array = _tangentData.get();
        mapped = kMappedVertices;
        break;
    case GeometryResData::GeoVertStaticStream:
        array = _staticData.get();
        mapped = kMappedVertices;
        break;
    default:
        return Resource::mapStream(stream, elemIdx, read, write);
    }
    if (!read && !write)
        return nullptr;
    // unmapStream is not told which stream it closes, so writes are remembered here. Reading marks
    // nothing and causes no upload. The bits add up: mapping indices and then positions for
    // writing rebuilds both buffers in one unmap.
    if (write && array)
        _mappedStreams |= mapped;
    return array;
}

void GeometryResource::unmapStream()
{
    // Static, so the notice appears once per process and not once per geometry.
    static bool noticeShown = false;
    if (!noticeShown)
    {
        noticeShown = true;
        std::fprintf(stderr, "need to have dynamic geometry for morphing/software skinng/deforming\n");
    }
    // The buffers are created without being dynamic, so changed data means a new buffer. The old
    // one is destroyed first because the create call overwrites its handle.
    if (_mappedStreams & kMappedIndices)
    {
        destroy(_indexBuffer);
        createIndexBuffer();
    }
    if ((_mappedStreams & kMappedVertices) && !(getFlags() & kFlagNoVertexBuffer))
    {
        destroy(_vertexBuffer);
        createVertexBuffer();
        // Positions may have changed, so boxes computed from them no longer hold.
        _boxCache.clear();
    }
    _mappedStreams = 0;
}

// Builds a second index buffer in which each mesh counts its vertices from its own first one. The
// ranges are kept, so that clone() and reset() can build the buffer again.
void GeometryResource::enablePerMeshRender(const MeshInfo* meshes, int count)
{
    if (!_indices || !meshes || count < 0)
        return;
    _meshRanges.assign(meshes, meshes + count);
    destroy(_meshIndexBuffer);
    createMeshIndexBuffer();
}

// Repeats the vertices copies times and adds an index buffer that holds, for each mesh, its
// indices once per copy, so several instances can be drawn with one call. All checks come before
// the first change, so a refusal leaves the present buffers as they were.
bool GeometryResource::enableDynamicBatching(int copies, const MeshInfo* meshes, int count)
{
    // A compact layout has no joint index, which tells the copies apart.
    if (getFlags() & (kFlagNoVertexBuffer | kFlagCompactVertices))
        return false;
    // The copies share the 16-bit index range; a count below one copies nothing.
    if (copies < 1 || int(kMaxVertices) / copies < _vertexCount)
        return false;
    // Buffers built for more copies serve fewer as well, so they are kept along with their ranges.
    // As _batchCopies starts at 1, a request for a single copy builds nothing.
    if (copies <= _batchCopies)
        return true;
    // Both buffers are built from the CPU copies, which flag 0x800 has freed.
    if (!hasCpuCopies() || (count > 0 && !meshes) || count < 0)
        return false;

    // Set before the buffers are created, because both create functions read it for their size and
    // layout.
    _batchCopies = copies;
    _batchRanges.clear();
    uint32_t runningStart = 0;
    for (int m = 0; m < count; ++m)
    {
        const MeshInfo& mesh = meshes[m];
        // Written as a subtraction so that a large firstIndex plus indexCount cannot overflow. A
        // firstIndex beyond the end makes the right side negative and is rejected too. A skipped
        // mesh gets no range, and getDynamicBatchStart answers -1 for it.
        if (mesh.firstIndex < 0 || mesh.indexCount < 0 || mesh.indexCount > _indexCount - mesh.firstIndex)
            continue;
        _batchRanges.push_back({uint32_t(mesh.firstIndex), uint32_t(mesh.indexCount), runningStart});
        // Each range takes room for all its copies. With 4 copies, meshes of 36 and 60 indices
        // start at 0 and 144, and the buffer ends at 384.
        runningStart += uint32_t(copies) * uint32_t(mesh.indexCount);
    }
    destroy(_batchIndexBuffer);
    createBatchIndexBuffer();
    // Replaced as well, since the batch indices reach into the repeated vertices. The first copy
    // keeps the original vertex positions in the buffer, so the plain index buffer still fits.
    destroy(_vertexBuffer);
    createVertexBuffer();
    return true;
}

// Matches both numbers exactly: a part of a registered mesh is not found and gives -1. To draw n
// copies, take n * indexCount indices from the returned start.
int GeometryResource::getDynamicBatchStart(uint32_t firstIndex, uint32_t indexCount) const
{
    for (const DynamicBatchIndexInfo& range : _batchRanges)
        if (range.firstIndex == firstIndex && range.indexCount == indexCount)
            return int(range.batchStart);
    return -1;
}

// Tells whether vertices from firstVertex up to, but not including, endVertex need skinning. The
// answer is cached under exactly this pair, so it stays available after the static data is freed,
// provided it was asked for before.
bool GeometryResource::hasSkinningInfo(uint32_t firstVertex, uint32_t endVertex)
{
    for (const SkinInfo& info : _skinCache)
        if (info.firstVertex == firstVertex && info.endVertex == endVertex)
            return info.hasSkinning;
    // Not cached, as this says only that the data is absent.
    if (!_staticData)
        return false;
    const uint32_t end = std::min(endVertex, uint32_t(_vertexCount));
    bool skinned = false;
    for (uint32_t v = firstVertex; v < end && !skinned; ++v)
    {
        // A vertex counts as unskinned only when joint 0 holds the full weight, 255, 0, 0, 0. The
        // loop stops at the first vertex that differs; an empty range is unskinned.
        const VertexDataStatic& vertex = _staticData[v];
        skinned = vertex.jointVec[0] != 0 || vertex.weightVec[0] != 255 || vertex.weightVec[1] != 0 ||
                  vertex.weightVec[2] != 0 || vertex.weightVec[3] != 0;
    }
    _skinCache.push_back({firstVertex, endVertex, skinned});
    return skinned;
}

// Here lastVertex belongs to the range, unlike the end in hasSkinningInfo. Results are cached by
// exact range until the vertices are written or released.
BoundingBox GeometryResource::getBoundingBox(uint32_t firstVertex, uint32_t lastVertex)
{
    for (const MeshBoundingBoxInfo& info : _boxCache)
        if (info.firstVertex == firstVertex && info.lastVertex == lastVertex)
            return info.box;
    // A range outside the vertices has no box; model nodes give such meshes an all-zero one too.
    if (!_positions || firstVertex > lastVertex || lastVertex >= uint32_t(_vertexCount))
        return BoundingBox();
    // Starts from the first vertex rather than from zero, so the origin is not drawn into the box.
    // The range test above guarantees that this vertex exists.
    BoundingBox box(_positions[firstVertex], _positions[firstVertex]);
    for (uint32_t v = firstVertex + 1; v <= lastVertex; ++v)
        for (unsigned axis = 0; axis < 3; ++axis)
        {
            box.min[axis] = std::min(box.min[axis], _positions[v][axis]);
            box.max[axis] = std::max(box.max[axis], _positions[v][axis]);
        }
    // A flat mesh, such as a plane with every y at 0, gets a maximum y of 1e-6 instead of a box
    // without volume.
    for (unsigned axis = 0; axis < 3; ++axis)
        if (box.max[axis] - box.min[axis] == 0.0f)
            box.max[axis] += kFlatAxisGrowth;
    _boxCache.push_back({firstVertex, lastVertex, box});
    return box;
}

// Interleaves the three CPU arrays into the layout of decl, once per batch copy. The memory comes
// from bgfx, which takes it over and frees it when a buffer is created from it, so the caller must
// pass it on.
const bgfx::Memory* GeometryResource::createPackedVertexData() const
{
    if (!_positions || !_tangentData || !_staticData)
        return nullptr;
    const uint32_t vertexCount = uint32_t(_vertexCount);
    const bgfx::Memory* mem = bgfx::alloc(uint32_t(_batchCopies) * vertexCount * kPackedVertexSize);
    if (!mem)
        return nullptr;
    // The offsets follow decl: position at 0, normal at 12, tangent at 20, and the static record
    // at 28. That record is copied whole, so its member order is part of the vertex format. Its
    // first 8 bytes are texture coordinates, which puts the first joint index at 36. For batches
    // that byte is replaced in the buffer only; the CPU copy keeps its value.
    uint8_t* out = mem->data;
    for (int copy = 0; copy < _batchCopies; ++copy)
        for (uint32_t v = 0; v < vertexCount; ++v, out += kPackedVertexSize)
        {
            const VertexDataTan& tan = _tangentData[v];
            const int16_t normal[4] = {packUnit(tan.normal.x), packUnit(tan.normal.y), packUnit(tan.normal.z),
                                       0};
            const int16_t tangent[4] = {packUnit(tan.tangent.x), packUnit(tan.tangent.y),
                                        packUnit(tan.tangent.z), packUnit(tan.handedness)};
            std::memcpy(out, &_positions[v], 12);
            std::memcpy(out + 12, normal, 8);
            std::memcpy(out + 20, tangent, 8);
            std::memcpy(out + 28, &_staticData[v], sizeof(VertexDataStatic));
            // Batched copies find their own transform through the first joint index.
            if (_batchCopies > 1)
                out[36] = uint8_t(copy);
        }
    return mem;
}

// Writes each vertex once, without regard to the batch count, since enableDynamicBatching refuses
// this layout. Members are picked one by one because the static record also holds joints and
// weights that compactDecl lacks.
const bgfx::Memory* GeometryResource::createCompactVertexData() const
{
    if (!_positions || !_tangentData || !_staticData)
        return nullptr;
    const uint32_t vertexCount = uint32_t(_vertexCount);
    const bgfx::Memory* mem = bgfx::alloc(vertexCount * kCompactVertexSize);
    if (!mem)
        return nullptr;
    uint8_t* out = mem->data;
    for (uint32_t v = 0; v < vertexCount; ++v, out += kCompactVertexSize)
    {
        const Vec3f& normal = _tangentData[v].normal;
        const int16_t packedNormal[4] = {packUnit(normal.x), packUnit(normal.y), packUnit(normal.z), 0};
        const VertexDataStatic& record = _staticData[v];
        const float texCoord[2] = {record.u0, record.v0};
        std::memcpy(out, &_positions[v], 12);
        std::memcpy(out + 12, packedNormal, 8);
        std::memcpy(out + 20, texCoord, 8);
        std::memcpy(out + 28, record.color, 4);
    }
    return mem;
}

uint32_t GeometryResource::vertexSize() const
{
    return (getFlags() & kFlagCompactVertices) ? kCompactVertexSize : kPackedVertexSize;
}

// True only while all four arrays exist. Freeing any of them, as both memory-saving flags do,
// makes it false.
bool GeometryResource::hasCpuCopies() const
{
    return _indices && _positions && _tangentData && _staticData;
}

// Overwrites the handle, so a buffer already there must be destroyed or forgotten first.
// bgfx::copy duplicates the indices, which is why load() may free the array right afterwards.
void GeometryResource::createIndexBuffer()
{
    if (!_indices || _indexCount <= 0)
        return;
    _indexBuffer =
        bgfx::createIndexBuffer(bgfx::copy(_indices.get(), uint32_t(_indexCount) * sizeof(uint16_t)));
}

// The layout passed to bgfx must belong to the function that packed the bytes, so both are chosen
// by the same flag. Without CPU data the handle is left as it is.
void GeometryResource::createVertexBuffer()
{
    if (getFlags() & kFlagCompactVertices)
    {
        if (const bgfx::Memory* mem = createCompactVertexData())
            _vertexBuffer = bgfx::createVertexBuffer(mem, compactDecl);
    }
    else if (const bgfx::Memory* mem = createPackedVertexData())
        _vertexBuffer = bgfx::createVertexBuffer(mem, decl);
}

void GeometryResource::createBatchIndexBuffer()
{
    if (!_indices || _batchRanges.empty())
        return;
    // The sum must equal what the loop below writes, because the output pointer is not checked
    // against the buffer's end.
    uint32_t total = 0;
    for (const DynamicBatchIndexInfo& range : _batchRanges)
        total += uint32_t(_batchCopies) * range.indexCount;
    if (total == 0)
        return;
    const bgfx::Memory* mem = bgfx::alloc(total * sizeof(uint16_t));
    if (!mem)
        return;
    uint16_t* out = reinterpret_cast<uint16_t*>(mem->data);
    for (const DynamicBatchIndexInfo& range : _batchRanges)
    {
        // Ranges outlive a reload of smaller data; one that no longer lies within the indices
        // keeps its place in the buffer but is left empty instead of read past the array.
        const bool inside = range.indexCount <= uint32_t(_indexCount) &&
                            range.firstIndex <= uint32_t(_indexCount) - range.indexCount;
        // Copies of one mesh lie next to each other, so drawing fewer copies just means using
        // fewer indices from the start of the range.
        for (int copy = 0; copy < _batchCopies; ++copy)
        {
            // Shifts the indices to the copy's own vertices: with 100 vertices, index 5 becomes
            // 205 in copy 2. enableDynamicBatching keeps copies times vertices within the 16-bit
            // range.
            const uint32_t offset = uint32_t(copy) * uint32_t(_vertexCount);
            for (uint32_t i = 0; i < range.indexCount; ++i)
                *out++ = inside ? uint16_t(_indices[range.firstIndex + i] + offset) : uint16_t(0);
        }
    }
    _batchIndexBuffer = bgfx::createIndexBuffer(mem);
}

void GeometryResource::createMeshIndexBuffer()
{
    if (!_indices || _meshRanges.empty() || _indexCount <= 0)
        return;
    const bgfx::Memory* mem = bgfx::alloc(uint32_t(_indexCount) * sizeof(uint16_t));
    if (!mem)
        return;
    uint16_t* out = reinterpret_cast<uint16_t*>(mem->data);
    // bgfx::alloc does not clear its memory, and indices that belong to no mesh range are not
    // written below.
    std::fill_n(out, _indexCount, uint16_t(0));
    for (const MeshInfo& mesh : _meshRanges)
    {
        if (mesh.firstIndex < 0 || mesh.indexCount < 0 || mesh.indexCount > _indexCount - mesh.firstIndex)
            continue;
        // Every index keeps its place, so a mesh's firstIndex is valid in this buffer too. Only
        // the value changes: with firstVertex 100, index 130 becomes 30, to be drawn with the
        // vertex buffer bound from vertex 100.
        for (int i = mesh.firstIndex; i < mesh.firstIndex + mesh.indexCount; ++i)
            out[i] = uint16_t(_indices[i] - mesh.firstVertex);
    }
    _meshIndexBuffer = bgfx::createIndexBuffer(mem);
}

void GeometryResource::destroyBuffers()
{
    destroy(_indexBuffer);
    destroy(_vertexBuffer);
    destroy(_batchIndexBuffer);
    destroy(_meshIndexBuffer);
}

// Drops the handles without a destroy call, unlike destroyBuffers. It is meant only for buffers
// that are already gone with their device; used on live ones it would leak them.
void GeometryResource::forgetBuffers()
{
    _indexBuffer.idx = bgfx::kInvalidHandle;
    _vertexBuffer.idx = bgfx::kInvalidHandle;
    _batchIndexBuffer.idx = bgfx::kInvalidHandle;
    _meshIndexBuffer.idx = bgfx::kInvalidHandle;
}

} // namespace r3dBgfx
