// Particle meshes: the vertex buffer made of a scene object's faces, and the weighted choice a
// layer makes among its meshes.
#include "EmitterTestFixture.h"
#include "particles/Engine/CRandom.h"
#include "particles/MoteParticles/CMoteParticleLayerMeshSet.h"
#include "particles/MoteParticles/CMoteParticleMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace MoteTest;

// Faces are written out corner by corner without sharing vertices, so two faces give six vertices
// even where they use the same point.
TEST(MeshSet, VertexBufferHoldsThreeWhiteCornersPerFace)
{
    CMoteParticleMeshes meshes;
    CMoteAse::CGeomObject& object = meshes.GetAse().AddGeomObject();
    object.m_nId = 5;
    object.m_Mesh.m_Vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 9, 9, 9};
    object.m_Mesh.m_Faces = {0, 1, 2, 3, 99, 1}; // the second face points one corner nowhere
    CMoteAse::CMeshMappingChannel& channel = object.m_Mesh.m_Channels.emplace_back();
    // Two pairs, (0, 0) and (1, 0.5), which the texture face below picks by index.
    channel.m_TexVertices = {0.0f, 0.0f, 1.0f, 0.5f};
    channel.m_TexFaces = {0, 1, 1}; // the second face has no texture face
    const float scale[3] = {2, 3, 4};
    const float unit[3] = {1, 1, 1};
    // The first number is the mesh's own id, the second the id of the scene object it takes its
    // geometry from.
    meshes.AddMesh(7, 5, scale);
    meshes.AddMesh(8, 6, unit); // no object has id 6
    ASSERT_EQ(meshes.GetMeshCount(), 2);
    EXPECT_EQ(meshes.FindMesh(9), nullptr);
    ASSERT_NE(meshes.FindMesh(7), nullptr);
    EXPECT_EQ(meshes.FindMesh(7)->m_fScale[2], 4.0f);
    RecordingDevice device;
    meshes.CreateVertexAndIndexBuffers(&device);
    EXPECT_EQ(device.askedStride, 24u);
    EXPECT_EQ(device.askedFormat, 0x10009u);
    ASSERT_EQ(device.uploads.size(), 1u); // the mesh without an object makes no buffer
    // 2 faces x 3 corners x 24 bytes = 144.
    EXPECT_EQ(device.uploads[0].size, 6u * 24u);
    EXPECT_EQ(device.uploads[0].discard, 1);
    // Mirrors the uploaded layout: 12 bytes of position, 4 of colour and 8 of texture coordinates
    // make the 24 of the stride. Order and types must follow the writer, as the bytes are copied
    // straight in.
    struct Vertex
    {
        float x, y, z;
        uint32_t colour;
        float u, v;
    } v[6];
    std::memcpy(v, device.bytes.data(), sizeof(v));
    // Still 1 although mesh 7 has an x scale of 2: the scale stays with the mesh and is not worked
    // into the vertices.
    EXPECT_EQ(v[1].x, 1.0f);
    EXPECT_EQ(v[2].y, 1.0f);
    EXPECT_EQ(v[1].u, 1.0f);
    // Corner 1 has texture index 1, which is the pair (1, 0.5).
    EXPECT_EQ(v[1].v, 0.5f);
    EXPECT_EQ(v[3].x, 9.0f);
    EXPECT_EQ(v[4].x, 0.0f); // index 99: at the origin
    EXPECT_EQ(v[4].u, 0.0f);
    for (const Vertex& vertex : v)
        EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
}

TEST(MeshSet, WeightsChooseInProportion)
{
    CMoteParticleMesh first, second;
    CMoteParticleLayerMeshSet set;
    // The numbers are the weight and the scale; the flag asks for a random axis.
    set.AddEntry({&first, 1, 0.5f, false});
    set.AddEntry({&second, 3, 2.0f, false});
    EXPECT_EQ(set.GetTotalWeight(), 4);
    // A fixed seed repeats the same draws on each run.
    Engine::CRandom random(21);
    int seconds = 0;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i)
    {
        // Left unset on purpose of the call: ChooseMesh has to fill all three whichever entry it
        // picks.
        float axis[3], angle, scale;
        CMoteParticleMesh* mesh = set.ChooseMesh(random, axis, angle, scale);
        if (mesh == &second)
        {
            ++seconds;
            EXPECT_EQ(scale, 2.0f);
        }
        // Without the random flag the axis is z and the angle 0, so the mesh is not turned.
        EXPECT_EQ(axis[2], 1.0f);
        EXPECT_EQ(angle, 0.0f);
    }
    // Three quarters, within five standard deviations (sqrt(8000 x 3/16) = 39).
    EXPECT_NEAR(seconds, kDraws * 3 / 4, 200);
}

TEST(MeshSet, RandomAxisAndTheEmptySet)
{
    Engine::CRandom random(4);
    CMoteParticleLayerMeshSet empty;
    // The start values differ from the expected ones, so an empty set must really write its
    // defaults: z axis, no turn, scale 1.
    float axis[3] = {5, 5, 5}, angle = 3, scale = 3;
    EXPECT_EQ(empty.ChooseMesh(random, axis, angle, scale), nullptr);
    EXPECT_EQ(axis[0], 0.0f);
    EXPECT_EQ(axis[2], 1.0f);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(scale, 1.0f);
    CMoteParticleLayerMeshSet spinning;
    // With no mesh and a weight of 0 the returned pointer tells nothing; the loop looks at the
    // axis and angle instead.
    spinning.AddEntry({nullptr, 0, 1.0f, true});
    for (int i = 0; i < 100; ++i)
    {
        spinning.ChooseMesh(random, axis, angle, scale);
        // The axis must have unit length; the tolerance covers float rounding.
        EXPECT_NEAR(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2], 1.0f, 1e-5f);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, 6.2831855f);
    }
}
