#include "particles/MoteParticles/CMoteParticleMeshes.h"

#include "particles/MoteParticles/MoteAssetRecords.h"
#include "particles/MoteParticles/MoteGraphics.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace MoteParticles
{

namespace
{

constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct SMeshVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(SMeshVertex) == CMoteParticleMesh::kVertexSize);

} // namespace

CMoteParticleMesh::~CMoteParticleMesh()
{
    if (m_pVertexBuffer)
        m_pVertexBuffer->Release();
}

CMoteParticleMesh::CMoteParticleMesh(CMoteParticleMesh&& other) noexcept
    : m_nId(other.m_nId), m_nObjectId(other.m_nObjectId), m_pObject(other.m_pObject),
      m_pVertexBuffer(std::exchange(other.m_pVertexBuffer, nullptr))
{
    std::memcpy(m_fScale, other.m_fScale, sizeof(m_fScale));
}

void CMoteParticleMesh::CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device)
{
    if (!device || !m_pObject || m_pVertexBuffer)
        return;
    const SMoteSceneObject& object = *m_pObject;
    const size_t faces = object.faces.size() / 3;
    const size_t vertexCount = object.vertices.size() / 3;
    const SMoteMappingChannel* channel = object.channels.empty() ? nullptr : &object.channels[0];
    std::vector<SMeshVertex> vertices(faces * 3);
    for (size_t f = 0; f < faces; ++f)
        for (size_t corner = 0; corner < 3; ++corner)
        {
            SMeshVertex& out = vertices[f * 3 + corner];
            out = {0.0f, 0.0f, 0.0f, kWhite, 0.0f, 0.0f};
            // Indices are outside input: one that points nowhere leaves its corner at the origin.
            const int index = object.faces[f * 3 + corner];
            if (index >= 0 && static_cast<size_t>(index) < vertexCount)
            {
                out.x = object.vertices[static_cast<size_t>(index) * 3];
                out.y = object.vertices[static_cast<size_t>(index) * 3 + 1];
                out.z = object.vertices[static_cast<size_t>(index) * 3 + 2];
            }
            // Without texture faces in the first channel the corner keeps (0, 0).
            if (channel && f * 3 + corner < channel->textureFaces.size())
            {
                const int uv = channel->textureFaces[f * 3 + corner];
                if (uv >= 0 && static_cast<size_t>(uv) * 2 + 1 < channel->textureVertices.size())
                {
                    out.u = channel->textureVertices[static_cast<size_t>(uv) * 2];
                    out.v = channel->textureVertices[static_cast<size_t>(uv) * 2 + 1];
                }
            }
        }
    device->CreateVertexBuffer2(&m_pVertexBuffer, static_cast<unsigned>(vertices.size()), kVertexSize,
                                MoteGraphics::kFormatXyzColorUv, 0);
    if (m_pVertexBuffer && !vertices.empty())
        m_pVertexBuffer->CopyBufferSubData(vertices.data(), 0,
                                           static_cast<unsigned>(vertices.size() * sizeof(SMeshVertex)), 1);
}

void CMoteParticleMeshes::Build(const SMoteMeshScene& scene)
{
    mMeshes.clear();
    mMeshes.reserve(scene.particleMeshes.size());
    for (const SMoteParticleMeshRecord& record : scene.particleMeshes)
    {
        CMoteParticleMesh& mesh = mMeshes.emplace_back();
        mesh.m_nId = record.id;
        mesh.m_nObjectId = record.objectId;
        std::memcpy(mesh.m_fScale, record.scale, sizeof(mesh.m_fScale));
        if (record.objectIndex >= 0 && static_cast<size_t>(record.objectIndex) < scene.objects.size())
            mesh.m_pObject = &scene.objects[static_cast<size_t>(record.objectIndex)];
    }
}

void CMoteParticleMeshes::CreateVertexAndIndexBuffers(MoteGraphics::IDevice* device)
{
    for (CMoteParticleMesh& mesh : mMeshes)
        mesh.CreateVertexAndIndexBuffers(device);
}

CMoteParticleMesh* CMoteParticleMeshes::FindMesh(unsigned id)
{
    for (CMoteParticleMesh& mesh : mMeshes)
        if (mesh.m_nId == id)
            return &mesh;
    return nullptr;
}

} // namespace MoteParticles
