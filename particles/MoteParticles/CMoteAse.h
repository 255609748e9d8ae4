#pragma once
// The small mesh scene an effect file carries: bitmaps, materials and geometric objects, from which
// the file's particle meshes take their shapes. Nothing draws the meshes; their placement reaches the
// device (see the layer's drawing).

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CStringBase.h"

#include <memory>
#include <vector>

namespace MoteParticles
{

class CMoteParticleLibrary;

namespace MoteGraphics
{
struct CBitmap;
class IIndexBuffer;
class IVertexBuffer2;
} // namespace MoteGraphics

class CMoteAse
{
public:
    static constexpr int kMaxMappingChannels = 128; ///< A mesh has room for this many, no more.

    /// Frees a device bitmap: decoded pixels (format 0) belong to it, undecoded ones are the image
    /// bytes of the scene's bitmap.
    struct SDeviceBitmapDeleter
    {
        void operator()(MoteGraphics::CBitmap* bitmap) const;
    };

    class CBitmap
    {
    public:
        explicit CBitmap(CMoteAse* ase = nullptr) : m_pAse(ase) {}

        bool Deserialize(Engine::CArchive& ar);
        void Serialize(Engine::CArchive& ar) const;
        int GetSize() const { return static_cast<int>(m_Image.size()); }

        CMoteAse* m_pAse;
        unsigned m_nId = 0;
        Engine::CString m_Name;
        std::vector<unsigned char> m_Image; ///< An image file (TGA, PSD, DDS, PNG or JPEG).
        /// Made from the image by CreateTextures; nothing draws with it. Null until then or when the
        /// image cannot become one.
        std::unique_ptr<MoteGraphics::CBitmap, SDeviceBitmapDeleter> m_pDeviceBitmap;
    };

    class CTexture
    {
    public:
        explicit CTexture(CMoteAse* ase = nullptr) : m_pAse(ase) {}

        /// Its bitmap is looked up among the bitmaps read before.
        bool Deserialize(Engine::CArchive& ar);
        void Serialize(Engine::CArchive& ar) const;

        CMoteAse* m_pAse;
        float m_fValues[5] = {}; ///< Kept as read; nothing uses them.
        unsigned m_nBitmapId = 0;
        CBitmap* m_pBitmap = nullptr; ///< Null when no bitmap has the id.
    };

    class CMaterial
    {
    public:
        explicit CMaterial(CMoteAse* ase = nullptr) : m_pAse(ase), m_FirstTexture(ase), m_SecondTexture(ase)
        {
        }

        bool Deserialize(Engine::CArchive& ar);
        void Serialize(Engine::CArchive& ar) const;

        CMoteAse* m_pAse;
        unsigned m_nId = 0;
        float m_fValues[13] = {}; ///< Kept as read; nothing uses them.
        bool m_bHasFirstTexture = false;
        CTexture m_FirstTexture;
        bool m_bHasSecondTexture = false;
        CTexture m_SecondTexture;
    };

    class CMeshMappingChannel
    {
    public:
        bool Deserialize(Engine::CArchive& ar);
        void Serialize(Engine::CArchive& ar) const;
        int GetTexVertexCount() const { return static_cast<int>(m_TexVertices.size() / 2); }
        int GetTexFaceCount() const { return static_cast<int>(m_TexFaces.size() / 3); }

        std::vector<float> m_TexVertices; ///< u, v pairs.
        std::vector<int> m_TexFaces;      ///< Three texture vertex indices per face.
    };

    class CMesh
    {
    public:
        CMesh() = default;
        /// Releases the device buffers it holds.
        ~CMesh();
        CMesh(const CMesh&) = delete;
        CMesh& operator=(const CMesh&) = delete;

        bool Deserialize(Engine::CArchive& ar);
        /// Writes every one of its 128 channels, the unused ones empty.
        void Serialize(Engine::CArchive& ar) const;
        int GetVertexCount() const { return static_cast<int>(m_Vertices.size() / 3); }
        int GetFaceCount() const { return static_cast<int>(m_Faces.size() / 3); }

        std::vector<float> m_Vertices;                           ///< x, y, z triples.
        std::vector<int> m_Faces;                                ///< Three vertex indices per face.
        MoteGraphics::IVertexBuffer2* m_pVertexBuffer = nullptr; ///< Made by the particle mesh.
        MoteGraphics::IIndexBuffer* m_pIndexBuffer = nullptr;    ///< Never made.
        /// The channels the file holds, at most 128. Only those take memory, so that a file of many
        /// small objects cannot ask for far more than its own size.
        std::vector<CMeshMappingChannel> m_Channels;
    };

    class CObject
    {
    public:
        enum EType
        {
            OBJECT_GEOMETRIC = 1, ///< The only kind.
        };

        explicit CObject(CMoteAse* ase) : m_pAse(ase) {}
        virtual ~CObject() = default;
        CObject(const CObject&) = delete;
        CObject& operator=(const CObject&) = delete;

        virtual int GetObjectType() const = 0;
        /// Nothing to undo: the transform is kept as the file gives it.
        virtual void ApplyInvTM() {}
        virtual void Serialize(Engine::CArchive& ar, int version) const;
        virtual bool Deserialize(Engine::CArchive& ar, int version);

        CMoteAse* m_pAse;
        unsigned m_nId = 0;
        Engine::CString m_Name;
        float m_fTM[3][4] = {}; ///< 3 rows of 4.
    };

    class CGeomObject : public CObject
    {
    public:
        explicit CGeomObject(CMoteAse* ase) : CObject(ase) {}

        int GetObjectType() const override { return OBJECT_GEOMETRIC; }
        void Serialize(Engine::CArchive& ar, int version) const override;
        /// Its material is looked up among the materials read before.
        bool Deserialize(Engine::CArchive& ar, int version) override;

        CMesh m_Mesh;
        unsigned m_nMaterialId = 0;       ///< 0: none.
        CMaterial* m_pMaterial = nullptr; ///< Null without one or when no material has the id.
    };

    CMoteAse() = default;
    CMoteAse(const CMoteAse&) = delete;
    CMoteAse& operator=(const CMoteAse&) = delete;

    bool Deserialize(Engine::CArchive& ar, int version);
    void Serialize(Engine::CArchive& ar, int version) const;
    void Clear();

    /// The first record with that id, or null.
    CBitmap* FindBitmap(unsigned id);
    CMaterial* FindMaterial(unsigned id);
    CObject* FindObject(unsigned id);

    /// Every bitmap gets a device bitmap from its image bytes, in place of one made before.
    void CreateTextures(CMoteParticleLibrary* library);

    CBitmap& AddBitmap() { return m_Bitmaps.emplace_back(this); }
    CGeomObject& AddGeomObject();

    /// Textures point into the bitmaps and objects into the materials: neither grows once read.
    std::vector<CBitmap> m_Bitmaps;
    std::vector<CMaterial> m_Materials;
    std::vector<std::unique_ptr<CObject>> m_Objects;
};

} // namespace MoteParticles
