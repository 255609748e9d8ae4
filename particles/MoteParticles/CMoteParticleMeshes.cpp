/*
 * Reads, writes and looks up the particle meshes of an effect file and builds vertex buffers for
 * the scene objects they refer to. The scene is read first, since each mesh resolves its object id
 * to a pointer into it as it is read or added. Buffers are made later, once a device is at hand,
 * and are kept on the scene object, so meshes that share an object share its buffer.
 */
#include "particles/MoteParticles/CMoteParticleMeshes.h"

#include "particles/MoteParticles/MoteGraphics.h"

#include <cstdint>
#include <cstring>

namespace MoteParticles
{

namespace
{

// With every byte full, this is opaque white in either channel order.
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// One record as CMoteParticleMesh::Deserialize reads it: two ids and three scale floats, 20 bytes.
// It must change along with that method.
constexpr long kParticleMeshBytes = 4 + 4 + 3 * 4;

struct SMeshVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The buffer is created with kVertexSize as its stride but filled by sizeof(SMeshVertex), so they
// must match.
static_assert(sizeof(SMeshVertex) == CMoteParticleMesh::kVertexSize);

CMoteAse::CGeomObject* GeomObject(CMoteAse& scene, unsigned id)
{
    CMoteAse::CObject* object = scene.FindObject(id);
    // The type check makes the downcast valid; an unknown id or another kind of object gives null.
    return object && object->GetObjectType() == CMoteAse::CObject::OBJECT_GEOMETRIC
               ? static_cast<CMoteAse::CGeomObject*>(object)
               : nullptr;
}

} // namespace

bool CMoteParticleMesh::Deserialize(Engine::CArchive& ar, CMoteAse& scene)
{
    ar >> m_nId >> m_nObjectId >> m_fScale[0] >> m_fScale[1] >> m_fScale[2];
    // An id that finds no geometric object is not a failure: the pointer stays null and buffer
    // creation skips the mesh.
    m_pObject = GeomObject(scene, m_nObjectId);
    return !ar.IsFailed();
}

void CMoteParticleMesh::Serialize(Engine::CArchive& ar) const
{
    ar << m_nId << m_nObjectId << m_fScale[0] << m_fScale[1] << m_fScale[2];
}

void CMoteParticleMesh::CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device)
{
    if (!device || !m_pObject || m_pObject->m_Mesh.m_pVertexBuffer)
        return;
    CMoteAse::CMesh& mesh = m_pObject->m_Mesh;
    const size_t faces = static_cast<size_t>(mesh.GetFaceCount());
    const size_t vertexCount = static_cast<size_t>(mesh.GetVertexCount());
    const CMoteAse::CMeshMappingChannel* channel = mesh.m_Channels.empty() ? nullptr : &mesh.m_Channels[0];
    // Corners are not shared between faces: two faces give six vertices, and corner 2 of face 1 is
    // vertex 5.
    std::vector<SMeshVertex> vertices(faces * 3);
    for (size_t f = 0; f < faces; ++f)
        for (size_t corner = 0; corner < 3; ++corner)
        {
            SMeshVertex& out = vertices[f * 3 + corner];
            out = {0.0f, 0.0f, 0.0f, kWhite, 0.0f, 0.0f};
            // Indices are outside input: one that points nowhere leaves its corner at the origin.
            const int index = mesh.m_Faces[f * 3 + corner];
            if (index >= 0 && static_cast<size_t>(index) < vertexCount)
            {
                out.x = mesh.m_Vertices[static_cast<size_t>(index) * 3];
                out.y = mesh.m_Vertices[static_cast<size_t>(index) * 3 + 1];
                out.z = mesh.m_Vertices[static_cast<size_t>(index) * 3 + 2];
            }
            // Without texture faces in the first channel the corner keeps (0, 0).
            if (channel && f * 3 + corner < channel->m_TexFaces.size())
            {
                const int uv = channel->m_TexFaces[f * 3 + corner];
                // Each entry is a pair, so index 3 reads elements 6 and 7, and the second must
                // exist too.
                if (uv >= 0 && static_cast<size_t>(uv) * 2 + 1 < channel->m_TexVertices.size())
                {
                    out.u = channel->m_TexVertices[static_cast<size_t>(uv) * 2];
                    out.v = channel->m_TexVertices[static_cast<size_t>(uv) * 2 + 1];
                }
            }
        }
    device->CreateVertexBuffer2(&mesh.m_pVertexBuffer, static_cast<unsigned>(vertices.size()), kVertexSize,
                                MoteGraphics::kFormatXyzColorUv, 0);
    // If the pointer is still null nothing is copied, and a later call tries again.
    if (mesh.m_pVertexBuffer && !vertices.empty())
        mesh.m_pVertexBuffer->CopyBufferSubData(
            vertices.data(), 0, static_cast<unsigned>(vertices.size() * sizeof(SMeshVertex)), 1);
}

void CMoteParticleMeshes::Clear()
{
    // The meshes go first because they point into the scene's objects.
    m_Meshes.clear();
    m_Ase.Clear();
}

bool CMoteParticleMeshes::Deserialize(Engine::CArchive& ar, int version)
{
    Clear();
    if (!m_Ase.Deserialize(ar, version))
        return false;
    int count = 0;
    ar >> count;
    // Checked before the resize, so that a damaged count does not decide how much memory is taken.
    if (!ar.CheckCount(count, kParticleMeshBytes))
        return false;
    m_Meshes.resize(static_cast<size_t>(count));
    for (CMoteParticleMesh& mesh : m_Meshes)
        if (!mesh.Deserialize(ar, m_Ase))
            return false;
    return !ar.IsFailed();
}

// Writes the scene, the count and the meshes in the order Deserialize reads them.
void CMoteParticleMeshes::Serialize(Engine::CArchive& ar, int version) const
{
    m_Ase.Serialize(ar, version);
    ar << static_cast<int>(m_Meshes.size());
    for (const CMoteParticleMesh& mesh : m_Meshes)
        mesh.Serialize(ar);
}

CMoteParticleMesh& CMoteParticleMeshes::AddMesh(unsigned id, unsigned objectId, const float scale[3])
{
    // Growing the vector may move its elements, so references and pointers from earlier AddMesh or
    // FindMesh calls may no longer hold.
    CMoteParticleMesh& mesh = m_Meshes.emplace_back();
    mesh.m_nId = id;
    mesh.m_nObjectId = objectId;
    std::memcpy(mesh.m_fScale, scale, sizeof(mesh.m_fScale));
    mesh.m_pObject = GeomObject(m_Ase, objectId);
    return mesh;
}

void CMoteParticleMeshes::CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device)
{
    for (CMoteParticleMesh& mesh : m_Meshes)
        mesh.CreateVertexAndIndexBuffers(device);
}

CMoteParticleMesh* CMoteParticleMeshes::FindMesh(unsigned id)
{
    for (CMoteParticleMesh& mesh : m_Meshes)
        if (mesh.m_nId == id)
            return &mesh;
    return nullptr;
}

} // namespace MoteParticles
