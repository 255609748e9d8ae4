/*
 * Wraps the 3D layer's integer resource handles in objects that hold a reference, with 0 standing
 * for no resource. Generated content enters through r3dLoadResource like any other data:
 * cRenderResGeometryData lays out a geometry image that its user fills through out-pointers,
 * cRenderResGeometry packs the tangents and submits it, and cRenderResModel submits a text that
 * refers to the geometry by name. Loading from files is left to the cRenderRoot singleton. The
 * remaining methods read and write resource parameters by element and index.
 */
#include "Core/render/cRenderResource.h"

#include "Core/render/cRenderRoot.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Tovk
{

namespace
{

// Resource parameters of the 3D layer read by the handles.
constexpr int kModelGeometryParam = 101;
constexpr int kGeometryElem = 200;
constexpr int kGeometryIndexCount = 201;
constexpr int kGeometryVertexCount = 202;
constexpr int kGeometryIndices16 = 203;
// Stream parameters are numbered upward from here in the order of eRenderResGeometryStream, since
// mapStream adds the enum value to this base.
constexpr int kGeometryFirstStream = 204;
constexpr int kMaterialSamplerElem = 401;
constexpr int kMaterialUniformElem = 402;
constexpr int kSamplerName = 405;
constexpr int kSamplerTexture = 406;
constexpr int kUniformName = 407;
constexpr int kUniformValue = 408;
constexpr int kTextureImageElem = 701;
constexpr int kImageWidth = 705;
constexpr int kImageHeight = 706;
constexpr int kImagePixels = 707;
constexpr int kTextureFormatRGBA8 = 1;

// Geometry file layout.
constexpr unsigned kGeometryVersion = 5;
constexpr unsigned kStreamPositions = 0;
constexpr unsigned kStreamNormals = 1;
constexpr unsigned kStreamPackedTangents = 2;
constexpr unsigned kStreamSkipped = 3; ///< the loader skips it
constexpr unsigned kStreamTexCoords0 = 6;
constexpr unsigned kStreamTexCoords1 = 7;
constexpr unsigned kStreamColours = 8;
constexpr unsigned kStreamHead = 8;
// Full scale of a signed short: 1.0 is stored as 32767 and -1.0 as -32767.
constexpr float kUnitShort = 32767.0f;

// Copies the value in the machine's own byte order; memcpy puts no alignment demand on the target
// address.
void putU32(char* at, unsigned value)
{
    std::memcpy(at, &value, 4);
}

} // namespace

// ---- cRenderResource ------------------------------------------------------------------------------

cRenderResource::cRenderResource(int handle) : mHandle(handle)
{
    if (mHandle)
        r3dAddResourceRef(mHandle);
}

// Unlike the constructor above, this adds no reference: the destructor's single r3dRemoveResource
// is the counterpart of r3dAddResource.
cRenderResource::cRenderResource(eRenderResourceType::Enum type, const char* name, int flags)
    : mHandle(r3dAddResource(type, name, flags))
{
}

cRenderResource::cRenderResource(const cRenderResource& other) : cRenderResource(other.mHandle) {}

cRenderResource& cRenderResource::operator=(const cRenderResource& other)
{
    // The new reference is taken before the old one goes, so assigning an object to itself keeps it.
    const int handle = other.mHandle;
    if (handle)
        r3dAddResourceRef(handle);
    if (mHandle)
        r3dRemoveResource(mHandle);
    mHandle = handle;
    return *this;
}

cRenderResource::~cRenderResource()
{
    if (mHandle)
        r3dRemoveResource(mHandle);
}

int cRenderResource::getType() const
{
    return mHandle ? r3dGetResType(mHandle) : 0;
}

std::string cRenderResource::getName() const
{
    return mHandle ? std::string(r3dGetResName(mHandle)) : std::string();
}

// The reference that came with the clone is given back before returning, so the result is a bare
// handle. Wrap it in a cRenderResource to hold a reference to it.
int cRenderResource::clone(const char* name) const
{
    const int handle = r3dCloneResource(mHandle, name);
    if (handle)
        r3dRemoveResource(handle);
    return handle;
}

bool cRenderResource::isLoaded() const
{
    return r3dIsResLoaded(mHandle);
}

void cRenderResource::loadFromFile()
{
    // Does nothing, and reports nothing, when the resource is already loaded or no root exists
    // yet.
    if (!isLoaded() && cRenderRoot::mSingleton)
        cRenderRoot::mSingleton->loadResource(mHandle);
}

bool cRenderResource::loadDefault()
{
    return mHandle && r3dLoadResource(mHandle, nullptr, 0);
}

bool cRenderResource::load(const char* data, unsigned size)
{
    return mHandle && r3dLoadResource(mHandle, data, int(size));
}

void cRenderResource::unload()
{
    r3dUnloadResource(mHandle);
}

// ---- Geometry data --------------------------------------------------------------------------------

cRenderResGeometryData::cRenderResGeometryData(int vertexCount, int indexCount, float** positions,
                                               unsigned** indices, short** normals, short** tangents,
                                               short** bitangents, float** texCoords0, float** texCoords1,
                                               unsigned** colours)
{
    // With no vertices or no indices nothing is allocated and the caller's out-pointers stay
    // untouched, so users start them at null and test getData before writing.
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    const unsigned v = unsigned(vertexCount);
    // Tangents and bitangents count only as a pair; one given alone gets no stream and its
    // out-pointer is not set.
    const bool withTangents = tangents && bitangents;

    // One row per stream. The same table drives the size pass and the writing pass, so a new
    // stream needs only one more row and the two passes agree on the layout.
    struct sStream
    {
        unsigned id;
        unsigned elementSize;
        unsigned* offset; ///< where the data's offset is kept, or null
        void** out;       ///< the caller's out-pointer, or null
    };
    unsigned positionsOffset = 0, texCoords0Offset = 0, texCoords1Offset = 0, coloursOffset = 0;
    std::vector<sStream> streams;
    // Positions are the one stream added unconditionally; the others exist only when the caller
    // passes an out-pointer for them.
    streams.push_back({kStreamPositions, 12, &positionsOffset, reinterpret_cast<void**>(positions)});
    if (normals)
        streams.push_back({kStreamNormals, 6, &mNormalOffset, reinterpret_cast<void**>(normals)});
    if (withTangents)
    {
        // The tangent frame takes three streams: a 4-byte packed slot that packTangents fills, and
        // the caller's full tangents and bitangents. The latter two serve as its input and carry
        // the id that the loader skips.
        streams.push_back({kStreamPackedTangents, 4, &mPackedTangentOffset, nullptr});
        streams.push_back({kStreamSkipped, 6, &mTangentOffset, reinterpret_cast<void**>(tangents)});
        streams.push_back({kStreamSkipped, 6, &mBitangentOffset, reinterpret_cast<void**>(bitangents)});
    }
    if (texCoords0)
        streams.push_back({kStreamTexCoords0, 8, &texCoords0Offset, reinterpret_cast<void**>(texCoords0)});
    if (texCoords1)
        streams.push_back({kStreamTexCoords1, 8, &texCoords1Offset, reinterpret_cast<void**>(texCoords1)});
    if (colours)
        streams.push_back({kStreamColours, 4, &coloursOffset, reinterpret_cast<void**>(colours)});

    // The header is five 4-byte fields. Three vertices with positions only and three indices give
    // 20 + 8 + 36 = 64; the index count sits at 64, the indices at 68, and the final 4-byte zero
    // brings the size to 84.
    size_t size = 20;
    for (const sStream& stream : streams)
        size += kStreamHead + size_t(stream.elementSize) * v;
    const size_t indicesOffset = size + 4;
    size += 4 + size_t(indexCount) * 4 + 4;

    // Zero-filled, so streams the caller leaves alone (positions without an out-pointer) read as 0.
    mData = static_cast<char*>(std::calloc(size, 1));
    if (!mData)
        return;
    mSize = unsigned(size);
    mVertexCount = vertexCount;

    std::memcpy(mData, "R3DG", 4);
    putU32(mData + 4, kGeometryVersion);
    putU32(mData + 8, 0);
    putU32(mData + 12, unsigned(streams.size()));
    putU32(mData + 16, v);
    size_t at = 20;
    for (const sStream& stream : streams)
    {
        putU32(mData + at, stream.id);
        putU32(mData + at + 4, stream.elementSize);
        at += kStreamHead;
        *stream.offset = unsigned(at);
        // The pointer leads into mData, so it belongs to this object and dies with it.
        if (stream.out)
            *stream.out = mData + at;
        at += size_t(stream.elementSize) * v;
    }
    // After the loop, at has reached the index count, 4 bytes before indicesOffset.
    putU32(mData + at, unsigned(indexCount));
    if (indices)
        *indices = reinterpret_cast<unsigned*>(mData + indicesOffset);
    putU32(mData + indicesOffset + size_t(indexCount) * 4, 0); // no morph targets
}

cRenderResGeometryData::~cRenderResGeometryData()
{
    std::free(mData);
}

// Turns the full tangent frames into the packed stream; it must run after the caller has filled
// them and before the image is submitted. The sources are left as they were, so running it again
// gives the same result.
void cRenderResGeometryData::packTangents()
{
    // Offset 0 means that there is no such stream, as real data starts at byte 28 at the earliest,
    // behind the header and the first stream's head.
    if (!mData || !mPackedTangentOffset)
        return;
    for (int i = 0; i < mVertexCount; ++i)
    {
        short t[3], b[3], n[3] = {0, 0, 0};
        std::memcpy(t, mData + mTangentOffset + 6 * i, 6);
        std::memcpy(b, mData + mBitangentOffset + 6 * i, 6);
        if (mNormalOffset)
            std::memcpy(n, mData + mNormalOffset + 6 * i, 6);
        float tx = t[0] / kUnitShort, ty = t[1] / kUnitShort, tz = t[2] / kUnitShort;
        const float length = std::sqrt(tx * tx + ty * ty + tz * tz);
        // A zero tangent stays zero rather than becoming NaN, which could not be converted to a
        // short.
        if (length > 0.0f)
        {
            tx /= length;
            ty /= length;
            tz /= length;
        }
        // The loader rebuilds z from x and y; the handedness is whether the bitangent opposes
        // normal x tangent (with no normals every frame counts as right-handed).
        const float cx = n[1] * tz - n[2] * ty, cy = n[2] * tx - n[0] * tz, cz = n[0] * ty - n[1] * tx;
        const bool leftHanded = (cx * b[0] + cy * b[1] + cz * b[2]) < 0.0f;
        int16_t a = int16_t(tx * kUnitShort), c = int16_t(ty * kUnitShort);
        // The lowest bit of each component is given up to carry a flag: in x whether z is at least
        // 0, in y the handedness. A packed x of 1000 becomes 1001 for z = 0.5 and stays 1000 for z
        // = -0.5.
        a = int16_t(tz >= 0.0f ? (a | 1) : (a & ~1));
        c = int16_t(leftHanded ? (c | 1) : (c & ~1));
        std::memcpy(mData + mPackedTangentOffset + 4 * i, &a, 2);
        std::memcpy(mData + mPackedTangentOffset + 4 * i + 2, &c, 2);
    }
}

// ---- cRenderResGeometry ---------------------------------------------------------------------------

void cRenderResGeometry::load(int vertexCount, int indexCount, float* positions, unsigned* indices,
                              short* normals, short* tangents, short* bitangents, float* texCoords0,
                              float* texCoords1)
{
    // The same pairing rule as in the data's constructor, repeated because the copies below rely
    // on both out-pointers being set.
    const bool withTangents = tangents && bitangents;
    float* outPositions = nullptr;
    unsigned* outIndices = nullptr;
    short *outNormals = nullptr, *outTangents = nullptr, *outBitangents = nullptr;
    float *outTex0 = nullptr, *outTex1 = nullptr;
    // An out-pointer is requested only for arrays that were given, so a missing array leaves no
    // stream in the image. Positions and indices are always requested, and stay zero if their
    // arrays are null.
    cRenderResGeometryData data(vertexCount, indexCount, &outPositions, &outIndices,
                                normals ? &outNormals : nullptr, withTangents ? &outTangents : nullptr,
                                withTangents ? &outBitangents : nullptr, texCoords0 ? &outTex0 : nullptr,
                                texCoords1 ? &outTex1 : nullptr, nullptr);
    if (data.getData())
    {
        const size_t v = size_t(vertexCount);
        if (positions)
            std::memcpy(outPositions, positions, v * 12);
        if (indices)
            std::memcpy(outIndices, indices, size_t(indexCount) * 4);
        if (normals)
            std::memcpy(outNormals, normals, v * 6);
        if (withTangents)
        {
            std::memcpy(outTangents, tangents, v * 6);
            std::memcpy(outBitangents, bitangents, v * 6);
        }
        if (texCoords0)
            std::memcpy(outTex0, texCoords0, v * 8);
        if (texCoords1)
            std::memcpy(outTex1, texCoords1, v * 8);
    }
    load(data);
}

bool cRenderResGeometry::load(cRenderResGeometryData& data)
{
    if (!mHandle)
        return false;
    // Packing here covers both ways in: arrays copied by the other overload and data that the
    // caller filled directly.
    data.packTangents();
    return r3dLoadResource(mHandle, data.getData(), int(data.getSize()));
}

int cRenderResGeometry::getVertexCount() const
{
    return r3dGetResParamI(mHandle, kGeometryElem, 0, kGeometryVertexCount);
}

int cRenderResGeometry::getIndexCount() const
{
    return r3dGetResParamI(mHandle, kGeometryElem, 0, kGeometryIndexCount);
}

bool cRenderResGeometry::isIndices16bit() const
{
    return r3dGetResParamI(mHandle, kGeometryElem, 0, kGeometryIndices16) != 0;
}

void* cRenderResGeometry::mapStream(eRenderResGeometryStream::Enum stream, bool read, bool write)
{
    // A value outside the range from Indices to StaticData falls back to the positions, so the sum
    // below cannot name an unrelated parameter.
    const int offset =
        stream >= eRenderResGeometryStream::Indices && stream <= eRenderResGeometryStream::StaticData
            ? int(stream)
            : int(eRenderResGeometryStream::Positions);
    return r3dMapResStream(mHandle, kGeometryElem, 0, kGeometryFirstStream + offset, read, write);
}

void cRenderResGeometry::unmapStream()
{
    // The call names only the resource, not the stream that was mapped.
    r3dUnmapResStream(mHandle);
}

// ---- Generated models -----------------------------------------------------------------------------

sRenderResModelMeshDesc::sRenderResModelMeshDesc(const char* name_, const char* material_, int batchStart_,
                                                 int batchCount_, int vertRStart_, int vertREnd_,
                                                 eRenderPrimitiveType::Enum primType_)
    : name(name_ ? name_ : ""), material(material_ ? material_ : ""), batchStart(batchStart_),
      batchCount(batchCount_), vertRStart(vertRStart_), vertREnd(vertREnd_), primType(primType_)
{
}

namespace
{

constexpr int kLineSize = 1024;

// The whole mesh text must fit in 1023 characters, since snprintf cuts the rest, closing brace
// included. Names go between the quotes unescaped, so they must not contain a double quote.
void appendMesh(std::string& text, const sRenderResModelMeshDesc& mesh)
{
    char line[kLineSize];
    std::snprintf(
        line, sizeof(line),
        "Mesh \"%s\" { primType=%d material=\"%s\" batchStart=%d batchCount=%d vertRStart=%d vertREnd=%d }",
        mesh.name.c_str(), int(mesh.primType), mesh.material.c_str(), mesh.batchStart, mesh.batchCount,
        mesh.vertRStart, mesh.vertREnd);
    text += line;
}

// Null meshes or a count of 0 give a model without meshes: names a and g yield Model "a" {
// geometry="g" }. The first part has the same 1023-character limit as a mesh.
std::string modelText(const char* modelName, const char* geometryName, const sRenderResModelMeshDesc* meshes,
                      int count)
{
    char line[kLineSize];
    std::snprintf(line, sizeof(line), "Model \"%s\" { geometry=\"%s\" ", modelName ? modelName : "",
                  geometryName ? geometryName : "");
    std::string text = line;
    for (int i = 0; meshes && i < count; ++i)
        appendMesh(text, meshes[i]);
    text += "}";
    return text;
}

} // namespace

// Writes the text with an empty model name and returns its length without the terminator. One byte
// is kept for that terminator: a size of 10 holds at most 9 characters, so a result of size - 1
// can mean that the text was cut.
int sRenderResModelMeshDesc::print(char* buffer, int size, const char* geometryName,
                                   sRenderResModelMeshDesc* meshes, int count)
{
    if (!buffer || size <= 0)
        return 0;
    const std::string text = modelText("", geometryName, meshes, count);
    const int written = std::min(int(text.size()), size - 1);
    std::memcpy(buffer, text.data(), size_t(written));
    buffer[written] = '\0';
    return written;
}

void cRenderResModel::loadWithGeometry()
{
    if (mHandle == 0 || !isLoaded())
        loadFromFile();
    // The geometry's handle is read from the model, so the model has to be loaded first. The test
    // for a positive value turns away 0 and negative answers alike.
    const int geometry = r3dGetResParamI(mHandle, 100, 0, kModelGeometryParam);
    if (geometry > 0 && !r3dIsResLoaded(geometry) && cRenderRoot::mSingleton)
        cRenderRoot::mSingleton->loadResource(geometry);
}

void cRenderResModel::load(const char* geometryName, sRenderResModelMeshDesc* meshes, int count)
{
    if (!mHandle)
        return;
    const std::string text = modelText(r3dGetResName(mHandle), geometryName, meshes, count);
    // The size includes the terminating zero, hence the + 1.
    r3dLoadResource(mHandle, text.c_str(), int(text.size()) + 1);
}

cRenderResGeometry cRenderResModel::getGeometry() const
{
    if (!mHandle)
        return cRenderResGeometry();
    const int geometry = r3dGetResParamI(mHandle, 100, 0, kModelGeometryParam);
    // The returned object takes its own reference to the geometry; a negative answer becomes 0,
    // the empty handle, instead of being counted as a resource.
    return cRenderResGeometry(geometry > 0 ? geometry : 0);
}

// ---- cRenderResTexture ----------------------------------------------------------------------------

cRenderResTexture::cRenderResTexture(const char* name, int width, int height, int flags)
{
    // Stored without adding a reference, as in the constructor by type and name; the destructor
    // drops the one held.
    mHandle = r3dCreateTexture(name, width, height, 1, kTextureFormatRGBA8, flags, nullptr);
}

int cRenderResTexture::getWidth(int mip) const
{
    // A mip level is addressed as an image element of the texture, so mip serves as the element
    // index.
    return mHandle ? r3dGetResParamI(mHandle, kTextureImageElem, mip, kImageWidth) : 0;
}

int cRenderResTexture::getHeight(int mip) const
{
    return mHandle ? r3dGetResParamI(mHandle, kTextureImageElem, mip, kImageHeight) : 0;
}

void* cRenderResTexture::mapImage(int mip, bool, bool)
{
    // Mapped for writing and not for reading, whatever the caller asks; unmap ends the mapping.
    return mHandle ? r3dMapResStream(mHandle, kTextureImageElem, mip, kImagePixels, false, true) : nullptr;
}

int cRenderResTexture::unmap()
{
    if (!mHandle)
        return 0;
    r3dUnmapResStream(mHandle);
    // The 1 says that there was a handle, not that an image had been mapped.
    return 1;
}

bool cRenderResTexture::getRenderTargetData(int* width, int* height, int* format, void* buffer,
                                            int bufferSize) const
{
    return mHandle && r3dReadTexture(mHandle, 0, width, height, format, buffer, bufferSize);
}

// ---- cRenderResMaterial ---------------------------------------------------------------------------

void cRenderResMaterial::setTexture(int samplerIndex, const cRenderResTexture& texture)
{
    r3dSetResParamI(mHandle, kMaterialSamplerElem, samplerIndex, kSamplerTexture, texture.getHandle());
}

bool cRenderResMaterial::setTexture(const char* samplerName, const cRenderResTexture& texture, int value,
                                    bool create)
{
    return r3dSetMaterialSampler(mHandle, samplerName, texture.getHandle(), value, create);
}

// Compares sampler names in order and returns the first match's texture, or 0 when none matches.
// The result is a bare handle with no reference taken, and a null name is searched for as an empty
// one.
int cRenderResMaterial::getTexture(const char* samplerName) const
{
    if (!mHandle)
        return 0;
    const std::string wanted = samplerName ? samplerName : "";
    const int count = r3dGetResElemCount(mHandle, kMaterialSamplerElem);
    for (int i = 0; i < count; ++i)
        if (wanted == r3dGetResParamStr(mHandle, kMaterialSamplerElem, i, kSamplerName))
            return r3dGetResParamI(mHandle, kMaterialSamplerElem, i, kSamplerTexture);
    return 0;
}

bool cRenderResMaterial::setUniform(const char* name, float a, float b, float c, float d, bool create)
{
    return mHandle && r3dSetMaterialUniform(mHandle, name, a, b, c, d, create);
}

bool cRenderResMaterial::getUniform(const char* name, float* a, float* b, float* c, float* d) const
{
    if (!mHandle)
        return false;
    const int index = r3dFindResElem(mHandle, kMaterialUniformElem, kUniformName, name);
    // An unknown uniform leaves all four outputs as they were, so callers must check the result
    // before using them.
    if (index < 0)
        return false;
    float* outputs[4] = {a, b, c, d};
    // Each output may be null on its own, which lets a caller fetch just the components it needs.
    for (int component = 0; component < 4; ++component)
        if (outputs[component])
            *outputs[component] =
                r3dGetResParamF(mHandle, kMaterialUniformElem, index, kUniformValue, component);
    return true;
}

bool cRenderResMaterial::setShaderFlag(const char* name, bool on)
{
    return mHandle && r3dSetMaterialShaderFlag(mHandle, name, on);
}

// ---- cRenderResShader -----------------------------------------------------------------------------

bool cRenderResShader::preloadCombination(int flags)
{
    // Sign extension: a mask with bit 31 set also selects flags 33 to 64.
    return mHandle && r3dShaderPreLoadCombination(mHandle, static_cast<unsigned long long>(int64_t(flags)));
}

} // namespace Tovk
