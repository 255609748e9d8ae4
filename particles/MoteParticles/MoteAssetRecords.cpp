/*
 * Reads the four counted lists of a mesh scene in a fixed order, bitmaps, materials, objects and
 * particle meshes, and writes them back in that order. Every count goes through CheckCount with a
 * least record size before a list is resized, and reading ends with false at the first failure,
 * leaving the scene partly filled. Later lists name entries of earlier ones by id, so Deserialize
 * turns ids into indices as it goes. Serialize writes the ids alone, so the indices are rebuilt at
 * each load.
 */
#include "particles/MoteParticles/MoteAssetRecords.h"

#include "particles/MoteParticles/MoteArchiveFields.h"
#include "particles/MoteParticles/MoteFileVersions.h"
#include "particles/MoteParticles/MoteGraphics.h"

namespace MoteParticles
{

namespace
{
// Least sizes add up a record's fixed fields and its empty variable ones. Here: the id, the
// shortest name and the size of an empty image.
constexpr long kLeastBitmapBytes = 4 + 1 + 4;
// Id, 13 values and two flags: 64 bytes when neither texture follows.
constexpr long kLeastMaterialBytes = 4 + 13 * 4 + 4 + 4;
// Kind, id, shortest name, 12 transform values, then the vertex, face and channel counts and the
// material id: 73 bytes.
constexpr long kLeastObjectBytes = 4 + 4 + 1 + 12 * 4 + 4 * 4;
constexpr long kParticleMeshBytes = 4 + 4 + 3 * 4;
// The two counts of a channel without vertices or faces.
constexpr long kLeastChannelBytes = 8;

bool ReadImage(Engine::CArchive& ar, SMoteImageBytes& image)
{
    int size = 0;
    ar >> size;
    // The check precedes the resize so that no memory is taken for a count it refuses.
    if (!ar.CheckCount(size, 1))
        return false;
    image.bytes.resize(static_cast<size_t>(size));
    // An empty image is valid and skips the read, since data() of an empty vector may be null.
    return size == 0 || ar.SafeRead(image.bytes.data(), size);
}

void WriteImage(Engine::CArchive& ar, const SMoteImageBytes& image)
{
    ar << static_cast<int>(image.bytes.size());
    ar.SafeWrite(image.bytes.data(), static_cast<long>(image.bytes.size()));
}

/// `count` groups of `width` values of type T, the count read first.
template <typename T> bool ReadGroups(Engine::CArchive& ar, int width, std::vector<T>& out)
{
    int count = 0;
    ar >> count;
    // Assumes T takes four bytes in the file. With width 3 a count of 2 stands for 6 values, or 24
    // bytes.
    if (!ar.CheckCount(count, 4L * width))
        return false;
    out.resize(static_cast<size_t>(count) * static_cast<size_t>(width));
    for (T& value : out)
        ar >> value;
    return !ar.IsFailed();
}

template <typename T> void WriteGroups(Engine::CArchive& ar, int width, const std::vector<T>& values)
{
    // The count is in groups, so values must hold whole ones: 6 values at width 3 are written as
    // count 2.
    ar << static_cast<int>(values.size() / static_cast<size_t>(width));
    for (const T& value : values)
        ar << value;
}

void ReadTexture(Engine::CArchive& ar, SMoteSceneTexture& texture)
{
    for (float& value : texture.values)
        ar >> value;
    ar >> texture.bitmapId;
}

void WriteTexture(Engine::CArchive& ar, const SMoteSceneTexture& texture)
{
    for (float value : texture.values)
        ar << value;
    ar << texture.bitmapId;
}

// The first record with the id wins when ids repeat; -1 when none has it.
template <typename Record> int IndexOfId(const std::vector<Record>& records, unsigned id)
{
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id)
            return static_cast<int>(i);
    return -1;
}

bool ReadObject(Engine::CArchive& ar, SMoteSceneObject& object)
{
    ar >> object.id >> object.name;
    for (auto& row : object.transform)
        for (float& value : row)
            ar >> value;
    if (!ReadGroups(ar, 3, object.vertices) || !ReadGroups(ar, 3, object.faces))
        return false;
    int channels = 0;
    ar >> channels;
    // The mesh has room for 128 channels; more cannot be held, so such a file is refused.
    if (channels > SMoteSceneObject::kMaxMappingChannels || !ar.CheckCount(channels, kLeastChannelBytes))
    {
        ar.SetFailed();
        return false;
    }
    object.channels.resize(static_cast<size_t>(channels));
    for (SMoteMappingChannel& channel : object.channels)
        if (!ReadGroups(ar, 2, channel.textureVertices) || !ReadGroups(ar, 3, channel.textureFaces))
            return false;
    ar >> object.materialId;
    return !ar.IsFailed();
}

void WriteObject(Engine::CArchive& ar, const SMoteSceneObject& object)
{
    ar << object.id << object.name;
    for (const auto& row : object.transform)
        for (float value : row)
            ar << value;
    WriteGroups(ar, 3, object.vertices);
    WriteGroups(ar, 3, object.faces);
    ar << static_cast<int>(object.channels.size());
    for (const SMoteMappingChannel& channel : object.channels)
    {
        WriteGroups(ar, 2, channel.textureVertices);
        WriteGroups(ar, 3, channel.textureFaces);
    }
    ar << object.materialId;
}
} // namespace

// CBitmap is only forward declared in the header, so it has to be deleted here, where its
// definition is included.
void SMoteDeviceBitmapDeleter::operator()(MoteGraphics::CBitmap* bitmap) const
{
    if (bitmap && bitmap->format == 0)
        delete[] bitmap->pixels;
    delete bitmap;
}

bool SMoteMeshScene::Deserialize(Engine::CArchive& ar, int)
{
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kLeastBitmapBytes))
        return false;
    bitmaps.resize(static_cast<size_t>(count));
    for (SMoteSceneBitmap& bitmap : bitmaps)
    {
        ar >> bitmap.id >> bitmap.name;
        if (!ReadImage(ar, bitmap.image))
            return false;
    }

    ar >> count;
    if (!ar.CheckCount(count, kLeastMaterialBytes))
        return false;
    materials.resize(static_cast<size_t>(count));
    for (SMoteSceneMaterial& material : materials)
    {
        ar >> material.id;
        for (float& value : material.values)
            ar >> value;
        material.hasFirstTexture = ReadBOOL(ar);
        if (material.hasFirstTexture)
            ReadTexture(ar, material.firstTexture);
        material.hasSecondTexture = ReadBOOL(ar);
        if (material.hasSecondTexture)
            ReadTexture(ar, material.secondTexture);
        // The bitmaps are complete by now, which this lookup needs. An absent texture gets -1, the
        // same as one whose id matches nothing.
        material.firstTexture.bitmapIndex =
            material.hasFirstTexture ? IndexOfId(bitmaps, material.firstTexture.bitmapId) : -1;
        material.secondTexture.bitmapIndex =
            material.hasSecondTexture ? IndexOfId(bitmaps, material.secondTexture.bitmapId) : -1;
    }

    ar >> count;
    if (!ar.CheckCount(count, kLeastObjectBytes))
        return false;
    objects.resize(static_cast<size_t>(count));
    for (SMoteSceneObject& object : objects)
    {
        int kind = 0;
        ar >> kind;
        // Only geometric objects exist; another kind has no known record length.
        if (kind != SMoteSceneObject::kGeometricObject)
        {
            ar.SetFailed();
            return false;
        }
        if (!ReadObject(ar, object))
            return false;
        // Id 0 means no material and is never looked up, even if some material carries it.
        object.materialIndex = object.materialId == 0 ? -1 : IndexOfId(materials, object.materialId);
    }

    ar >> count;
    if (!ar.CheckCount(count, kParticleMeshBytes))
        return false;
    particleMeshes.resize(static_cast<size_t>(count));
    for (SMoteParticleMeshRecord& mesh : particleMeshes)
    {
        ar >> mesh.id >> mesh.objectId >> mesh.scale[0] >> mesh.scale[1] >> mesh.scale[2];
        // Unlike a material id, 0 is looked up here like any other id.
        mesh.objectIndex = IndexOfId(objects, mesh.objectId);
    }
    return !ar.IsFailed();
}

void SMoteMeshScene::Serialize(Engine::CArchive& ar, int) const
{
    ar << static_cast<int>(bitmaps.size());
    for (const SMoteSceneBitmap& bitmap : bitmaps)
    {
        ar << bitmap.id << bitmap.name;
        WriteImage(ar, bitmap.image);
    }
    ar << static_cast<int>(materials.size());
    for (const SMoteSceneMaterial& material : materials)
    {
        ar << material.id;
        for (float value : material.values)
            ar << value;
        // The flag decides whether a texture block follows, so it must go out even when false.
        WriteBOOL(ar, material.hasFirstTexture);
        if (material.hasFirstTexture)
            WriteTexture(ar, material.firstTexture);
        WriteBOOL(ar, material.hasSecondTexture);
        if (material.hasSecondTexture)
            WriteTexture(ar, material.secondTexture);
    }
    ar << static_cast<int>(objects.size());
    for (const SMoteSceneObject& object : objects)
    {
        // Deserialize reads the kind ahead of the object and accepts no other value.
        ar << SMoteSceneObject::kGeometricObject;
        WriteObject(ar, object);
    }
    ar << static_cast<int>(particleMeshes.size());
    for (const SMoteParticleMeshRecord& mesh : particleMeshes)
        ar << mesh.id << mesh.objectId << mesh.scale[0] << mesh.scale[1] << mesh.scale[2];
}

} // namespace MoteParticles
