/*
 * Reads and writes the scene as one binary stream of bitmaps, materials and objects, each list led
 * by its count. Each record's Deserialize takes its fields in the order its Serialize writes them,
 * so the two must change together. Reading runs in dependency order: a texture looks up its bitmap
 * and an object its material through the owning CMoteAse, which needs the earlier list to be
 * complete. Counts are checked against the archive before memory is set aside. Device bitmaps come
 * later, from CreateTextures.
 */
#include "particles/MoteParticles/CMoteAse.h"

#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/MoteArchiveFields.h"
#include "particles/MoteParticles/MoteGraphics.h"

namespace MoteParticles
{

namespace
{
// The fewest bytes of each record, to check counts against the data before allocating.
constexpr long kLeastBitmapBytes = 4 + 1 + 4;
// Id, 13 floats and the two texture flags, 64 bytes; the textures are left out because a material
// may have neither.
constexpr long kLeastMaterialBytes = 4 + 13 * 4 + 4 + 4;
// Kind, id, a name of at least one byte, the 12 transform floats, then three empty mesh counts and
// the material id: 4 + 4 + 1 + 48 + 16 = 73.
constexpr long kLeastObjectBytes = 4 + 4 + 1 + 12 * 4 + 4 * 4;
constexpr long kLeastChannelBytes = 8;

/// `count` groups of `width` values of type T, the count read first.
template <typename T> bool ReadGroups(Engine::CArchive& ar, int width, std::vector<T>& out)
{
    int count = 0;
    ar >> count;
    // The count is in groups, not values: 5 groups of width 3 need 60 bytes and become 15
    // elements. A bad count ends here, before resize could ask for a huge block.
    if (!ar.CheckCount(count, 4L * width))
        return false;
    out.resize(static_cast<size_t>(count) * static_cast<size_t>(width));
    for (T& value : out)
        ar >> value;
    return !ar.IsFailed();
}

template <typename T> void WriteGroups(Engine::CArchive& ar, int width, const std::vector<T>& values)
{
    // The division drops a remainder while the loop writes every value, so the size must be a
    // multiple of width or a reader would lose its place.
    ar << static_cast<int>(values.size() / static_cast<size_t>(width));
    for (const T& value : values)
        ar << value;
}

// A linear search, so with duplicate ids the earliest record wins. The pointer stays good only
// until the vector reallocates or is cleared.
template <typename Record> Record* FindById(std::vector<Record>& records, unsigned id)
{
    for (Record& record : records)
        if (record.m_nId == id)
            return &record;
    return nullptr;
}
} // namespace

void CMoteAse::SDeviceBitmapDeleter::operator()(MoteGraphics::CBitmap* bitmap) const
{
    if (bitmap && bitmap->format == 0)
        delete[] bitmap->pixels;
    delete bitmap;
}

// ---- Records ------------------------------------------------------------------------------------

bool CMoteAse::CBitmap::Deserialize(Engine::CArchive& ar)
{
    int size = 0;
    ar >> m_nId >> m_Name >> size;
    if (!ar.CheckCount(size, 1))
        return false;
    m_Image.resize(static_cast<size_t>(size));
    // An empty image is valid and skips the read, as data() of an empty vector may be null.
    return size == 0 || ar.SafeRead(m_Image.data(), size);
}

void CMoteAse::CBitmap::Serialize(Engine::CArchive& ar) const
{
    ar << m_nId << m_Name << GetSize();
    ar.SafeWrite(m_Image.data(), static_cast<long>(m_Image.size()));
}

bool CMoteAse::CTexture::Deserialize(Engine::CArchive& ar)
{
    for (float& value : m_fValues)
        ar >> value;
    ar >> m_nBitmapId;
    // The id is kept even when the lookup finds nothing, so Serialize writes back what was read.
    m_pBitmap = m_pAse ? m_pAse->FindBitmap(m_nBitmapId) : nullptr;
    return !ar.IsFailed();
}

void CMoteAse::CTexture::Serialize(Engine::CArchive& ar) const
{
    for (float value : m_fValues)
        ar << value;
    ar << m_nBitmapId;
}

bool CMoteAse::CMaterial::Deserialize(Engine::CArchive& ar)
{
    ar >> m_nId;
    for (float& value : m_fValues)
        ar >> value;
    // A texture's bytes follow only when its flag is set; reading them regardless would take the
    // next fields for texture values.
    m_bHasFirstTexture = ReadBOOL(ar);
    if (m_bHasFirstTexture)
        m_FirstTexture.Deserialize(ar);
    m_bHasSecondTexture = ReadBOOL(ar);
    if (m_bHasSecondTexture)
        m_SecondTexture.Deserialize(ar);
    return !ar.IsFailed();
}

void CMoteAse::CMaterial::Serialize(Engine::CArchive& ar) const
{
    ar << m_nId;
    for (float value : m_fValues)
        ar << value;
    WriteBOOL(ar, m_bHasFirstTexture);
    if (m_bHasFirstTexture)
        m_FirstTexture.Serialize(ar);
    WriteBOOL(ar, m_bHasSecondTexture);
    if (m_bHasSecondTexture)
        m_SecondTexture.Serialize(ar);
}

bool CMoteAse::CMeshMappingChannel::Deserialize(Engine::CArchive& ar)
{
    return ReadGroups(ar, 2, m_TexVertices) && ReadGroups(ar, 3, m_TexFaces);
}

void CMoteAse::CMeshMappingChannel::Serialize(Engine::CArchive& ar) const
{
    WriteGroups(ar, 2, m_TexVertices);
    WriteGroups(ar, 3, m_TexFaces);
}

CMoteAse::CMesh::~CMesh()
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release();
    if (m_pIndexBuffer)
        m_pIndexBuffer->Release();
}

bool CMoteAse::CMesh::Deserialize(Engine::CArchive& ar)
{
    if (!ReadGroups(ar, 3, m_Vertices) || !ReadGroups(ar, 3, m_Faces))
        return false;
    int channels = 0;
    ar >> channels;
    // The mesh has room for 128 channels; more cannot be held, so such a file is refused.
    if (channels > kMaxMappingChannels || !ar.CheckCount(channels, kLeastChannelBytes))
    {
        ar.SetFailed();
        return false;
    }
    m_Channels.resize(static_cast<size_t>(channels));
    for (CMeshMappingChannel& channel : m_Channels)
        if (!channel.Deserialize(ar))
            return false;
    return true;
}

void CMoteAse::CMesh::Serialize(Engine::CArchive& ar) const
{
    WriteGroups(ar, 3, m_Vertices);
    WriteGroups(ar, 3, m_Faces);
    // The count written is the fixed 128, not m_Channels.size(), so the padding below must bring
    // the total to exactly that: with 2 channels used, 126 empty ones follow, each just two zero
    // counts.
    ar << kMaxMappingChannels;
    for (const CMeshMappingChannel& channel : m_Channels)
        channel.Serialize(ar);
    const CMeshMappingChannel empty;
    for (size_t i = m_Channels.size(); i < static_cast<size_t>(kMaxMappingChannels); ++i)
        empty.Serialize(ar);
}

void CMoteAse::CObject::Serialize(Engine::CArchive& ar, int) const
{
    ar << m_nId << m_Name;
    for (const auto& row : m_fTM)
        for (float value : row)
            ar << value;
}

bool CMoteAse::CObject::Deserialize(Engine::CArchive& ar, int)
{
    ar >> m_nId >> m_Name;
    for (auto& row : m_fTM)
        for (float& value : row)
            ar >> value;
    return !ar.IsFailed();
}

void CMoteAse::CGeomObject::Serialize(Engine::CArchive& ar, int version) const
{
    CObject::Serialize(ar, version);
    m_Mesh.Serialize(ar);
    ar << m_nMaterialId;
}

bool CMoteAse::CGeomObject::Deserialize(Engine::CArchive& ar, int version)
{
    if (!CObject::Deserialize(ar, version) || !m_Mesh.Deserialize(ar))
        return false;
    ar >> m_nMaterialId;
    // Id 0 is not looked up here, so a material that itself has id 0 cannot be attached to an
    // object.
    m_pMaterial = m_nMaterialId != 0 && m_pAse ? m_pAse->FindMaterial(m_nMaterialId) : nullptr;
    return !ar.IsFailed();
}

// ---- Scene --------------------------------------------------------------------------------------

void CMoteAse::Clear()
{
    // Objects point into the materials and textures into the bitmaps, so the lists go in the
    // reverse of their reading order.
    m_Objects.clear();
    m_Materials.clear();
    m_Bitmaps.clear();
}

CMoteAse::CGeomObject& CMoteAse::AddGeomObject()
{
    // Each object has its own heap block, so the returned reference stays valid when the vector
    // grows, unlike one from AddBitmap.
    m_Objects.push_back(std::make_unique<CGeomObject>(this));
    return static_cast<CGeomObject&>(*m_Objects.back());
}

bool CMoteAse::Deserialize(Engine::CArchive& ar, int version)
{
    // Starts from an empty scene; a failure further down leaves the records read so far in place,
    // with no rollback.
    Clear();
    int count = 0;
    ar >> count;
    if (!ar.CheckCount(count, kLeastBitmapBytes))
        return false;
    m_Bitmaps.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (!AddBitmap().Deserialize(ar))
            return false;

    ar >> count;
    if (!ar.CheckCount(count, kLeastMaterialBytes))
        return false;
    m_Materials.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        if (!m_Materials.emplace_back(this).Deserialize(ar))
            return false;

    ar >> count;
    if (!ar.CheckCount(count, kLeastObjectBytes))
        return false;
    m_Objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        // The kind is read here and not in the object's Deserialize, because it has to be known
        // before an object is built.
        int kind = 0;
        ar >> kind;
        // Only geometric objects exist; another kind has no known record length.
        if (kind != CObject::OBJECT_GEOMETRIC)
        {
            ar.SetFailed();
            return false;
        }
        if (!AddGeomObject().Deserialize(ar, version))
            return false;
    }
    return !ar.IsFailed();
}

void CMoteAse::Serialize(Engine::CArchive& ar, int version) const
{
    ar << static_cast<int>(m_Bitmaps.size());
    for (const CBitmap& bitmap : m_Bitmaps)
        bitmap.Serialize(ar);
    ar << static_cast<int>(m_Materials.size());
    for (const CMaterial& material : m_Materials)
        material.Serialize(ar);
    ar << static_cast<int>(m_Objects.size());
    for (const std::unique_ptr<CObject>& object : m_Objects)
    {
        ar << object->GetObjectType();
        object->Serialize(ar, version);
    }
}

CMoteAse::CBitmap* CMoteAse::FindBitmap(unsigned id)
{
    return FindById(m_Bitmaps, id);
}

CMoteAse::CMaterial* CMoteAse::FindMaterial(unsigned id)
{
    return FindById(m_Materials, id);
}

CMoteAse::CObject* CMoteAse::FindObject(unsigned id)
{
    for (const std::unique_ptr<CObject>& object : m_Objects)
        if (object->m_nId == id)
            return object.get();
    return nullptr;
}

void CMoteAse::CreateTextures(CMoteParticleLibrary* library)
{
    if (!library)
        return;
    for (CBitmap& bitmap : m_Bitmaps)
    {
        // A rebuild after a lost device replaces the bitmap of the last one.
        bitmap.m_pDeviceBitmap.reset();
        MoteGraphics::CBitmap* made = nullptr;
        // A negative result or a null bitmap leaves this entry without a device bitmap, and the
        // loop goes on with the rest.
        if (library->CreateBitmap(&made, bitmap.m_Image.data(), bitmap.GetSize()) >= 0 && made)
            bitmap.m_pDeviceBitmap.reset(made);
    }
}

} // namespace MoteParticles
