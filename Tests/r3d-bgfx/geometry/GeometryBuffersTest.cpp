/*
 * Checks the index and vertex data a geometry resource builds, both as bytes and as pixels drawn
 * from its buffers. Most tests assemble a geometry file in memory, load it through loadGeometry
 * and then inspect the CPU copies, the packed vertices or the picture that draw and pixelAt give.
 * The two-triangle file and its three sample points are shared, so a colour at a point tells which
 * triangle was drawn. Batching and per-mesh rendering add further index buffers over the same
 * vertices. Tests that remake the device follow a fixed order: reset(true) on the geometry,
 * shutdown, new device and modules, then reset(false).
 */
#include "GeometryFile.h"
#include "GeometryFixture.h"

#include "Platform/bgfx/Context.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace geotest;
using r3dBgfx::GeometryResource;
using r3dBgfx::MeshInfo;

namespace
{

// Leaves out the vertex buffer but keeps the index buffer and the CPU copies.
constexpr int kNoVertexBuffer = 0x400;
// Frees the CPU copies after the upload except the positions, so the geometry can no longer be
// cloned, batched or remade on a new device.
constexpr int kFreeCpuCopies = 0x800;
// Keeps positions and indices, which ray queries need, and frees the tangent and static data.
constexpr int kKeepOnlyShapeCopies = 0x2000;
// Uploads vertices of 32 bytes in place of 56, without joints, weights, tangents or second texture
// coordinates.
constexpr int kCompactVertices = 0x4000;

// Writes the file to bytes and loads it. A failed load is recorded with EXPECT, as gtest's ASSERT
// cannot be used in a function that returns a value, so the caller still gets the geometry and
// goes on.
std::unique_ptr<GeometryResource> loadGeometry(const GeometryFile& file, int flags = 0,
                                               const char* name = "geo")
{
    auto geometry = std::make_unique<GeometryResource>(name, flags);
    const Bytes bytes = file.write();
    EXPECT_TRUE(geometry->load(bytes.chars(), bytes.size()));
    return geometry;
}

// Copies out the vertices as they would be uploaded, all batch copies included. The result is
// empty when the geometry has nothing to pack.
std::vector<uint8_t> packedBytes(const GeometryResource& geometry)
{
    const bgfx::Memory* mem = geometry.createPackedVertexData();
    if (!mem)
        return {};
    std::vector<uint8_t> bytes(mem->data, mem->data + mem->size);
    // bgfx frees a memory block only once it is handed to a call that consumes it, so a
    // short-lived buffer is made to take it. The bytes have to be copied before this.
    bgfx::destroyVertexBuffer(bgfx::createVertexBuffer(mem, GeometryResource::decl));
    return bytes;
}

// Reads one value at a byte offset through memcpy, which avoids alignment and aliasing trouble.
// The offset is not checked: offset + sizeof(T) must lie within the bytes.
template <class T> T packed(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Makes stream 8 from a flat list of channel bytes, elementSize of them per vertex: 24 values at
// size 4 colour 6 vertices.
Stream colours(uint32_t elementSize, const std::vector<uint8_t>& values)
{
    Stream s{8, elementSize, {}};
    for (uint8_t v : values)
        s.elements.u8(v);
    return s;
}

/// Two triangles: one red in the lower left (vertices 0 to 2), one blue on the right (3 to 5).
GeometryFile twoTriangles()
{
    GeometryFile file;
    file.vertexCount = 6;
    // Several tests look at vertex 4, at (1, 1, 0) and blue, so a change here has to be carried
    // over to them.
    file.streams.push_back(positions({-1, -1, 0, 0, -1, 0, -1, 1, 0, 1, -1, 0, 1, 1, 0, 0.2f, 1, 0}));
    file.streams.push_back(colours(
        4, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255}));
    file.indices = {0, 1, 2, 3, 4, 5};
    return file;
}

// Points inside the red triangle, inside the blue one, and in neither.
constexpr float kRedX = -0.8f, kRedY = -0.5f;
// At y = 0.5 the blue triangle's left edge is at x = 1 - 0.8 * 0.75 = 0.4, which puts 0.8 well
// inside.
constexpr float kBlueX = 0.8f, kBlueY = 0.5f;
// At y = 0.9 the red triangle ends at x = -0.95 and the blue one starts at 0.24, so x = 0 lies in
// the gap.
constexpr float kEmptyX = 0.0f, kEmptyY = 0.9f;

/// A square of count vertices (count a multiple of 3), every vertex joint 0 at full weight.
GeometryFile manyVertices(uint32_t count)
{
    GeometryFile file;
    file.vertexCount = count;
    std::vector<float> xyz;
    for (uint32_t v = 0; v < count; ++v)
    {
        // The same three corners repeat, so the vertex count can grow without changing the shape.
        const float corner[3][2] = {{-1, -1}, {1, -1}, {-1, 1}};
        xyz.insert(xyz.end(), {corner[v % 3][0], corner[v % 3][1], 0.0f});
    }
    // No joint or weight stream is written, so the vertices take the loader's defaults and count
    // as unskinned.
    file.streams.push_back(positions(xyz));
    // One triangle is enough: these tests are about the number of vertices, and the indices stay
    // at 6 bytes.
    file.indices = {0, 1, 2};
    return file;
}

} // namespace

// The sizes add up to the stride: 12 + 8 + 8 + 8 + 4 + 4 + 8 + 4 = 56. Other tests read bytes at
// these offsets directly, such as the joint index at 36 and the colour at 52.
TEST_F(GeometryTest, VertexLayoutIsFiftySixBytesInTheAgreedOrder)
{
    const bgfx::VertexDecl& decl = GeometryResource::decl;
    EXPECT_EQ(decl.getStride(), 56);
    const std::pair<bgfx::Attrib::Enum, int> offsets[] = {
        {bgfx::Attrib::Position, 0},   {bgfx::Attrib::Normal, 12},  {bgfx::Attrib::Tangent, 20},
        {bgfx::Attrib::TexCoord0, 28}, {bgfx::Attrib::Indices, 36}, {bgfx::Attrib::Weight, 40},
        {bgfx::Attrib::TexCoord1, 44}, {bgfx::Attrib::Color0, 52}};
    for (const auto& [attrib, offset] : offsets)
    {
        SCOPED_TRACE(int(attrib));
        ASSERT_TRUE(decl.has(attrib));
        EXPECT_EQ(decl.getOffset(attrib), offset);
    }
    uint8_t num;
    bgfx::AttribType::Enum type;
    bool normalized, asInt;
    // Joint indices have to reach the shader as plain numbers. Normalised, joint 2 would arrive as
    // 2 / 255.
    decl.decode(bgfx::Attrib::Indices, num, type, normalized, asInt);
    EXPECT_EQ(type, bgfx::AttribType::Uint8);
    EXPECT_FALSE(normalized);
    EXPECT_FALSE(asInt) << "integers only on the Metal back end";
    decl.decode(bgfx::Attrib::Normal, num, type, normalized, asInt);
    EXPECT_EQ(type, bgfx::AttribType::Int16);
    // Normals are stored as signed 16 bit fractions, so 32767 reads as 1.
    EXPECT_TRUE(normalized);
}

TEST_F(GeometryTest, PackedVerticesTruncateUnitValuesTowardZero)
{
    GeometryFile file = twoTriangles();
    // Normal (0.5, -0.25, 0) and a tangent of handedness -1 on vertex 0.
    Stream normals{1, 6, {}};
    normals.elements.i16(16384).i16(-8192).i16(0);
    for (int v = 1; v < 6; ++v)
        normals.elements.i16(0).i16(0).i16(32767);
    Stream tangents{2, 4, {}};
    tangents.elements.i16(0).i16(1); // x 0, y 1/32767, z negative, handedness -1
    for (int v = 1; v < 6; ++v)
        tangents.elements.i16(1).i16(0);
    file.streams.push_back(normals);
    file.streams.push_back(tangents);
    auto geometry = loadGeometry(file);
    const std::vector<uint8_t> bytes = packedBytes(*geometry);
    ASSERT_EQ(bytes.size(), 6u * 56u);

    EXPECT_EQ(packed<float>(bytes, 0), -1.0f);
    // The expected values go through the same float division and multiplication as the packing,
    // since truncation can turn a tiny rounding loss into a difference of one.
    const float nx = 16384 / 32767.0f, ny = -8192 / 32767.0f;
    EXPECT_EQ(packed<int16_t>(bytes, 12), int16_t(nx * 32767.0f));
    EXPECT_EQ(packed<int16_t>(bytes, 14), int16_t(ny * 32767.0f));
    // The normal takes four 16 bit slots from offset 12. This is the unused fourth.
    EXPECT_EQ(packed<int16_t>(bytes, 18), 0);
    const float ty = 1 / 32767.0f;
    EXPECT_EQ(packed<int16_t>(bytes, 22), int16_t(ty * 32767.0f));
    // The file holds only x and y of the tangent, so z is rebuilt from the unit length. Here ty *
    // ty is about 9.3e-10, too small to move a float below 1, and z comes out as -32767.
    EXPECT_EQ(packed<int16_t>(bytes, 24), int16_t(-std::sqrt(1 - ty * ty) * 32767.0f));
    EXPECT_EQ(packed<int16_t>(bytes, 26), -32767);
    // The static record follows unchanged: weights at 40, colour at 52.
    EXPECT_EQ(bytes[40], 255);
    EXPECT_EQ(bytes[52], 255);
    // Vertex 1 starts at byte 56, so this is its blue channel, 0 in the red triangle.
    EXPECT_EQ(bytes[56 + 54], 0);
    // Exactly 1 survives truncation unchanged, here as the z of vertex 1's normal.
    EXPECT_EQ(packed<int16_t>(bytes, 56 + 16), 32767);
}

TEST_F(GeometryTest, LoadedBuffersDrawOnTheDevice)
{
    auto geometry = loadGeometry(twoTriangles());
    ASSERT_TRUE(bgfx::isValid(geometry->getVertexBuffer()));
    ASSERT_TRUE(bgfx::isValid(geometry->getIndexBuffer()));
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    ASSERT_TRUE(bgfx::isValid(program));

    draw(program, geometry->getVertexBuffer(), geometry->getIndexBuffer(), 0, 6);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    // Where nothing is drawn the picture is opaque black, which later tests rely on to show that a
    // triangle is absent.
    EXPECT_EQ(pixelAt(kEmptyX, kEmptyY), (std::array<unsigned char, 4>{0, 0, 0, 255}));

    // The second triangle alone, through its own index range.
    draw(program, geometry->getVertexBuffer(), geometry->getIndexBuffer(), 3, 3);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    bgfx::destroyProgram(program);
}

TEST_F(GeometryTest, FlagsDropTheVertexBufferOrTheCpuCopies)
{
    auto drawnElsewhere = loadGeometry(twoTriangles(), kNoVertexBuffer);
    EXPECT_FALSE(bgfx::isValid(drawnElsewhere->getVertexBuffer()));
    EXPECT_TRUE(bgfx::isValid(drawnElsewhere->getIndexBuffer()));
    EXPECT_NE(drawnElsewhere->getStaticData(), nullptr);
    EXPECT_FALSE(drawnElsewhere->enableDynamicBatching(2, nullptr, 0));

    auto uploaded = loadGeometry(twoTriangles(), kFreeCpuCopies);
    EXPECT_EQ(uploaded->getIndices(), nullptr);
    EXPECT_EQ(uploaded->getTangentData(), nullptr);
    EXPECT_EQ(uploaded->getStaticData(), nullptr);
    ASSERT_NE(uploaded->getPositions(), nullptr);
    // Positions outlive the other copies; vertex 4 stands for them.
    EXPECT_EQ(uploaded->getPositions()[4], r3dBgfx::Vec3f(1, 1, 0));
    // Stream 204 is the indices, which were freed, so there is nothing to map even for reading.
    EXPECT_EQ(uploaded->mapStream(204, 0, true, false), nullptr);
    EXPECT_FALSE(uploaded->hasSkinningInfo(0, 6));
    // Batch copies are built from the freed copies, so there are none to make.
    const MeshInfo mesh{0, 3, 0};
    EXPECT_FALSE(uploaded->enableDynamicBatching(2, &mesh, 1));
    // A refused request leaves the geometry at its single copy.
    EXPECT_EQ(uploaded->getBatchCopies(), 1);

    // Ray queries still find the triangles' corners; the colours only fed the upload.
    auto shape = loadGeometry(twoTriangles(), kKeepOnlyShapeCopies);
    EXPECT_EQ(shape->getTangentData(), nullptr);
    EXPECT_EQ(shape->getStaticData(), nullptr);
    ASSERT_NE(shape->getIndices(), nullptr);
    EXPECT_EQ(shape->getIndices()[4], 4);
    ASSERT_NE(shape->getPositions(), nullptr);
    EXPECT_EQ(shape->getPositions()[4], r3dBgfx::Vec3f(1, 1, 0));

    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    // The GPU buffers were filled before the CPU copies went, so both geometries still draw.
    for (const GeometryResource* geometry : {uploaded.get(), shape.get()})
    {
        draw(program, geometry->getVertexBuffer(), geometry->getIndexBuffer(), 0, 6);
        EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    }
    bgfx::destroyProgram(program);
}

// A compact vertex holds what the packed one holds for the attributes it keeps, and draws the
// same picture from a buffer of 32 bytes a vertex, the layout kept when the device is made again.
TEST_F(GeometryTest, CompactVerticesKeepPositionNormalFirstTexCoordsAndColour)
{
    GeometryFile file = twoTriangles();
    Stream normals{1, 6, {}};
    Stream texCoords{6, 8, {}};
    for (int v = 0; v < 6; ++v)
    {
        // The values differ from vertex to vertex, so bytes taken from the wrong vertex would show
        // in the comparison below.
        normals.elements.i16(int16_t(1000 * v)).i16(-8192).i16(int16_t(32767 - v));
        texCoords.elements.f32(0.125f * float(v)).f32(1.0f - 0.25f * float(v));
    }
    file.streams.push_back(normals);
    file.streams.push_back(texCoords);
    const uint64_t before = GeometryResource::getMemoryUsage();
    auto full = loadGeometry(file);
    auto compact = loadGeometry(file, kCompactVertices, "compact");
    const std::vector<uint8_t> packedVertices = packedBytes(*full);
    const bgfx::Memory* mem = compact->createCompactVertexData();
    ASSERT_NE(mem, nullptr);
    // The bytes are copied first because bgfx owns the block from the next call on.
    const std::vector<uint8_t> compactVertices(mem->data, mem->data + mem->size);
    bgfx::destroyVertexBuffer(bgfx::createVertexBuffer(mem, GeometryResource::compactDecl));
    ASSERT_EQ(compactVertices.size(), 6u * GeometryResource::kCompactVertexSize);
    ASSERT_EQ(packedVertices.size(), 6u * GeometryResource::kPackedVertexSize);

    const bgfx::VertexDecl& decl = GeometryResource::decl;
    const bgfx::VertexDecl& compactDecl = GeometryResource::compactDecl;
    EXPECT_EQ(compactDecl.getStride(), GeometryResource::kCompactVertexSize);
    // Bytes compared per attribute. Their sum, 12 + 8 + 8 + 4 = 32, fills the compact vertex with
    // no padding.
    const std::pair<bgfx::Attrib::Enum, size_t> kept[] = {{bgfx::Attrib::Position, 12},
                                                          {bgfx::Attrib::Normal, 8},
                                                          {bgfx::Attrib::TexCoord0, 8},
                                                          {bgfx::Attrib::Color0, 4}};
    for (const auto& [attrib, bytes] : kept)
        for (size_t v = 0; v < 6; ++v)
        {
            SCOPED_TRACE(testing::Message() << "attribute " << int(attrib) << ", vertex " << v);
            ASSERT_TRUE(compactDecl.has(attrib));
            // Each attribute is found through its own layout's stride and offset, as the two
            // records place it differently.
            const uint8_t* packedAt = packedVertices.data() + v * decl.getStride() + decl.getOffset(attrib);
            const uint8_t* compactAt =
                compactVertices.data() + v * compactDecl.getStride() + compactDecl.getOffset(attrib);
            EXPECT_EQ(std::memcmp(packedAt, compactAt, bytes), 0);
        }
    for (bgfx::Attrib::Enum dropped :
         {bgfx::Attrib::Tangent, bgfx::Attrib::Indices, bgfx::Attrib::Weight, bgfx::Attrib::TexCoord1})
        EXPECT_FALSE(compactDecl.has(dropped)) << int(dropped);

    // Without a joint index the copies of a batch could not be told apart.
    const MeshInfo mesh{0, 3, 0};
    EXPECT_FALSE(compact->enableDynamicBatching(2, &mesh, 1));
    // Both geometries count: two sets of six 2 byte indices, 24, then 336 bytes of full and 192 of
    // compact vertices, 552 in all.
    EXPECT_EQ(GeometryResource::getMemoryUsage() - before, 2 * (6 * 2) + 6 * 56 + 6 * 32);
    // Destroyed while its device still exists, as its buffer handles mean nothing on the next one.
    full.reset();

    // The buffers have to be let go before the shutdown and remade only when device and modules
    // are up again.
    compact->reset(true);
    r3dBgfx::Modules::release();
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    // The device was started without a size, so the back buffer is set to that of the test's GL
    // context.
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
    compact->reset(false);
    ASSERT_TRUE(bgfx::isValid(compact->getVertexBuffer()));
    // A stride of 56 here would mean the rebuild had fallen back to the full layout, and a valid
    // handle alone would not show it.
    EXPECT_EQ(bgfx::Context::get()->bufferStride(compact->getVertexBuffer().idx),
              GeometryResource::kCompactVertexSize);
    // Programs end with the device too, so this one can only be made after the restart.
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    draw(program, compact->getVertexBuffer(), compact->getIndexBuffer(), 0, 6);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(kEmptyX, kEmptyY), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    bgfx::destroyProgram(program);
}

TEST_F(GeometryTest, GeometryWithFreedCpuCopiesIsNotCloned)
{
    r3dBgfx::ResourceManager& manager = r3dBgfx::Modules::resMan();
    // Made with plain new and not deleted here, because it is handed to the resource manager
    // below.
    auto* uploaded = new GeometryResource("uploaded", kFreeCpuCopies);
    const Bytes bytes = twoTriangles().write();
    ASSERT_TRUE(uploaded->load(bytes.chars(), bytes.size()));
    ASSERT_NE(manager.addNonExistingResource(*uploaded, true), 0);
    // Drops what was logged so far, so that logged[0] is the first message about the failed clone.
    messages();

    EXPECT_EQ(uploaded->clone(), nullptr);
    // The manager passes the refusal on as handle 0 and registers nothing under the new name.
    EXPECT_EQ(manager.cloneResource(*uploaded, "copy"), 0);
    EXPECT_EQ(manager.findResource(2, "copy"), nullptr);
    const std::vector<std::string> logged = messages();
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("'uploaded'"), std::string::npos);
    // The source keeps what it had.
    EXPECT_EQ(uploaded->getVertexCount(), 6);
    EXPECT_TRUE(bgfx::isValid(uploaded->getVertexBuffer()));
}

TEST_F(GeometryTest, CloneCopiesTheDataIntoBuffersOfItsOwn)
{
    auto source = loadGeometry(twoTriangles());
    // Each entry gives a mesh's first index, its index count and its first vertex.
    const MeshInfo meshes[] = {{0, 3, 0}, {3, 3, 3}};
    ASSERT_TRUE(source->enableDynamicBatching(2, meshes, 2));
    source->enablePerMeshRender(meshes, 2);
    // Leaves a computed box in the source's cache, so cloning is tried with that filled too.
    source->getBoundingBox(3, 5);

    std::unique_ptr<GeometryResource> copy(static_cast<GeometryResource*>(source->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFlags(), source->getFlags());
    EXPECT_EQ(copy->getVertexCount(), 6);
    EXPECT_NE(copy->getStaticData(), source->getStaticData());
    EXPECT_EQ(copy->getStaticData()[4].color[2], 255);
    EXPECT_EQ(copy->getBatchCopies(), 2);
    // Both copies of the first mesh come before the second mesh: 2 * 3 = 6.
    EXPECT_EQ(copy->getDynamicBatchStart(3, 3), 6);
    for (auto [mine, theirs] : {std::pair{copy->getIndexBuffer(), source->getIndexBuffer()},
                                std::pair{copy->getBatchIndexBuffer(), source->getBatchIndexBuffer()},
                                std::pair{copy->getMeshIndexBuffer(), source->getMeshIndexBuffer()}})
    {
        EXPECT_TRUE(bgfx::isValid(mine));
        // Sharing a handle would leave one geometry with a dead buffer as soon as the other is
        // destroyed.
        EXPECT_NE(mine.idx, theirs.idx);
    }
    ASSERT_TRUE(bgfx::isValid(copy->getVertexBuffer()));
    EXPECT_NE(copy->getVertexBuffer().idx, source->getVertexBuffer().idx);

    // The copy's batch buffer draws the blue triangle's second copy.
    source.reset();
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    // Index 9 is the blue mesh's start, 6, plus one copy of 3. The source is gone by now, so only
    // the copy's own buffers can give the picture.
    draw(program, copy->getVertexBuffer(), copy->getBatchIndexBuffer(), 9, 3);
    EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    bgfx::destroyProgram(program);
}

TEST_F(GeometryTest, BatchRangesBeyondReloadedIndicesAreLeftEmpty)
{
    auto geometry = loadGeometry(twoTriangles());
    const MeshInfo meshes[] = {{0, 3, 0}, {3, 3, 3}};
    ASSERT_TRUE(geometry->enableDynamicBatching(2, meshes, 2));

    // Reloaded with the red triangle alone: the blue mesh's range lies past its three indices.
    geometry->unload();
    GeometryFile red;
    red.vertexCount = 3;
    red.streams.push_back(positions({-1, -1, 0, 0, -1, 0, -1, 1, 0}));
    red.streams.push_back(colours(4, {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}));
    red.indices = {0, 1, 2};
    const Bytes bytes = red.write();
    // No mesh ranges are passed again after the reload, so the clone works from the earlier ones:
    // {3, 3, 3} asks for indices 3 to 5 where only 0 to 2 exist.
    ASSERT_TRUE(geometry->load(bytes.chars(), bytes.size()));

    std::unique_ptr<GeometryResource> copy(static_cast<GeometryResource*>(geometry->clone()));
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(bgfx::isValid(copy->getBatchIndexBuffer()));
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    draw(program, copy->getVertexBuffer(), copy->getBatchIndexBuffer(), 0, 3);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    // The stale range holds only vertex 0, so it draws nothing.
    draw(program, copy->getVertexBuffer(), copy->getBatchIndexBuffer(), 3, 3);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    bgfx::destroyProgram(program);
}

// The vertices are repeated for each copy and addressed by 16 bit indices, so vertices * copies
// may reach 65536 and no more. 16384 * 4 is exactly that, 16385 * 4 = 65540 is over it.
TEST_F(GeometryTest, DynamicBatchingStaysWithinSixteenBitIndices)
{
    struct Case
    {
        uint32_t vertices;
        int copies;
        bool accepted;
    };
    const Case cases[] = {
        {20000, 4, false}, {10000, 4, true}, {16384, 4, true},
        {16385, 4, false}, {300, 0, false},  {300, -3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertices << " vertices, " << c.copies << " copies");
        auto geometry = loadGeometry(manyVertices(c.vertices));
        const MeshInfo mesh{0, 3, 0};
        EXPECT_EQ(geometry->enableDynamicBatching(c.copies, &mesh, 1), c.accepted);
        // A refused count, whether too large, zero or negative, leaves one copy and vertex data of
        // the plain size.
        EXPECT_EQ(geometry->getBatchCopies(), c.accepted ? c.copies : 1);
        const size_t expected = size_t(c.accepted ? c.copies : 1) * c.vertices * 56;
        EXPECT_EQ(packedBytes(*geometry).size(), expected);
    }
}

TEST_F(GeometryTest, BatchCopiesCarryTheirNumberInTheFirstJointIndex)
{
    auto geometry = loadGeometry(twoTriangles());
    const MeshInfo meshes[] = {{0, 3, 0}, {3, 3, 3}};
    ASSERT_TRUE(geometry->enableDynamicBatching(4, meshes, 2));
    EXPECT_EQ(geometry->getDynamicBatchStart(0, 3), 0);
    // All four copies of the first mesh's three indices come before the second mesh: 4 * 3 = 12.
    EXPECT_EQ(geometry->getDynamicBatchStart(3, 3), 12);
    // A range has to match one mesh exactly. Indices 0 to 5 span both, so there is no batch start
    // for them.
    EXPECT_EQ(geometry->getDynamicBatchStart(0, 6), -1);
    // Fewer copies than it has already is no change.
    EXPECT_TRUE(geometry->enableDynamicBatching(2, meshes, 2));
    EXPECT_EQ(geometry->getBatchCopies(), 4);

    const std::vector<uint8_t> bytes = packedBytes(*geometry);
    ASSERT_EQ(bytes.size(), 4u * 6u * 56u);
    for (int copy = 0; copy < 4; ++copy)
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(bytes[size_t(copy * 6 + v) * 56 + 36], copy);

    // The joint shader shows a quarter of the joint index as red: copy 3 of the blue triangle
    // starts 12 + 3 * 3 indices in.
    bgfx::ProgramHandle program = makeProgram(kJointVertex);
    draw(program, geometry->getVertexBuffer(), geometry->getBatchIndexBuffer(), 21, 3);
    const auto pixel = pixelAt(kBlueX, kBlueY);
    // Copy 3 shows as 3 / 4 of full red, 191.25, hence the tolerance of one step.
    EXPECT_NEAR(pixel[0], 0.75 * 255, 1.0);
    EXPECT_EQ(pixelAt(kRedX, kRedY)[0], 0);
    // Index 3 starts copy 1 of the red triangle, seen as 1 / 4 of full red.
    draw(program, geometry->getVertexBuffer(), geometry->getBatchIndexBuffer(), 3, 3);
    EXPECT_NEAR(pixelAt(kRedX, kRedY)[0], 0.25 * 255, 1.0);
    bgfx::destroyProgram(program);
}

TEST_F(GeometryTest, PerMeshIndicesStartAtTheMeshFirstVertex)
{
    auto geometry = loadGeometry(twoTriangles());
    const MeshInfo meshes[] = {{0, 3, 0}, {3, 3, 3}};
    geometry->enablePerMeshRender(meshes, 2);
    ASSERT_TRUE(bgfx::isValid(geometry->getMeshIndexBuffer()));
    ASSERT_EQ(geometry->getMeshRanges().size(), 2u);

    // The blue mesh's indices 0, 1, 2 reach its own vertices once the vertex buffer starts at 3.
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    // The last argument is the vertex the buffer starts at. Without it the indices 0, 1, 2 would
    // draw the red triangle.
    draw(program, geometry->getVertexBuffer(), geometry->getMeshIndexBuffer(), 3, 3, 3);
    EXPECT_EQ(pixelAt(kBlueX, kBlueY), (std::array<unsigned char, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    bgfx::destroyProgram(program);

    // Ranges past the indices are left out rather than read.
    const MeshInfo outside[] = {{4, 3, 0}, {-1, 2, 0}};
    // The first range would end at index 7 of 6 and the second starts below 0. A buffer is still
    // expected afterwards.
    geometry->enablePerMeshRender(outside, 2);
    EXPECT_TRUE(bgfx::isValid(geometry->getMeshIndexBuffer()));
}

// Three vertices count as skinned, each for its own reason: vertex 2 uses joint 2, vertex 3 has
// only 200 of 255 on its first joint, and vertex 4 has a weight of 1 in its last slot.
TEST_F(GeometryTest, SkinningTestLooksForAnyJointBeyondTheFirstAtFullWeight)
{
    GeometryFile file = manyVertices(6);
    Stream joints{4, 4, {}};
    Stream weights{5, 4, {}};
    const uint8_t jointRows[6][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {2, 0, 0, 0},
                                     {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    const uint8_t weightRows[6][4] = {{255, 0, 0, 0},  {255, 0, 0, 0}, {255, 0, 0, 0},
                                      {200, 55, 0, 0}, {255, 0, 0, 1}, {255, 0, 0, 0}};
    for (int v = 0; v < 6; ++v)
    {
        joints.elements.raw(jointRows[v], 4);
        weights.elements.raw(weightRows[v], 4);
    }
    file.streams.push_back(joints);
    file.streams.push_back(weights);
    auto geometry = loadGeometry(file);
    struct Case
    {
        uint32_t first, end;
        bool skinned;
    };
    // The end is exclusive, so 0 to 2 stops short of vertex 2 while 0 to 3 takes it in. An end
    // past the last vertex is cut off, and an empty range is unskinned.
    for (const Case& c : {Case{0, 2, false}, Case{0, 3, true}, Case{3, 4, true}, Case{4, 5, true},
                          Case{5, 6, false}, Case{5, 100, false}, Case{0, 0, false}})
    {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.end);
        EXPECT_EQ(geometry->hasSkinningInfo(c.first, c.end), c.skinned);
        // The repeated question must get the same answer from the cache as from the scan.
        EXPECT_EQ(geometry->hasSkinningInfo(c.first, c.end), c.skinned) << "cached";
    }

    // Unloading forgets the answers along with the vertices they were about.
    geometry->unload();
    const Bytes unskinned = manyVertices(6).write();
    ASSERT_TRUE(geometry->load(unskinned.chars(), unskinned.size()));
    // This range was answered true before the unload, so a cached answer left over would show
    // here.
    EXPECT_FALSE(geometry->hasSkinningInfo(0, 3));
}

TEST_F(GeometryTest, BoxesOfVertexRangesGiveFlatAxesATinyExtent)
{
    GeometryFile file;
    file.vertexCount = 3;
    file.streams.push_back(positions({0.5f, 2, -1, -0.5f, 2, 3, 0.25f, 2, 0}));
    file.indices = {0, 1, 2};
    auto geometry = loadGeometry(file);

    // Both ends of the range are inclusive, so 1 to 1 is one vertex and flat on all three axes.
    const r3dBgfx::BoundingBox single = geometry->getBoundingBox(1, 1);
    EXPECT_EQ(single.min, r3dBgfx::Vec3f(-0.5f, 2, 3));
    EXPECT_EQ(single.max.x, -0.5f + 1e-6f);
    EXPECT_EQ(single.max.y, 2 + 1e-6f);
    // The added 1e-6 is still larger than the float spacing near 3, about 2.4e-7, so the maximum
    // really ends up above the minimum.
    EXPECT_EQ(single.max.z, 3 + 1e-6f);
    EXPECT_GT(single.max.x, single.min.x);

    const r3dBgfx::BoundingBox all = geometry->getBoundingBox(0, 2);
    EXPECT_EQ(all.min, r3dBgfx::Vec3f(-0.5f, 2, -1));
    EXPECT_EQ(all.max.x, 0.5f);
    // Only y is flat over all three vertices, so it alone is widened; x and z keep their exact
    // maxima.
    EXPECT_EQ(all.max.y, 2 + 1e-6f);
    EXPECT_EQ(all.max.z, 3.0f);

    // One range ends past the last vertex, index 2, and the other runs backwards. Both give a box
    // of zeros, without the tiny extent.
    for (auto [first, last] : {std::pair{0u, 3u}, std::pair{2u, 1u}})
    {
        const r3dBgfx::BoundingBox none = geometry->getBoundingBox(first, last);
        EXPECT_EQ(none.min, r3dBgfx::Vec3f());
        EXPECT_EQ(none.max, r3dBgfx::Vec3f());
    }
}

TEST_F(GeometryTest, GeometryBuiltInCodeUploadsWhatWasMappedForWriting)
{
    GeometryResource geometry("", 0);
    // Refused sizes leave the geometry unloaded, so the valid load that follows still succeeds.
    EXPECT_FALSE(geometry.load(-1, 3));
    EXPECT_FALSE(geometry.load(65537, 3));
    ASSERT_TRUE(geometry.load(3, 3));
    EXPECT_FALSE(geometry.load(3, 3)) << "already loaded";
    EXPECT_EQ(geometry.getStaticData()[0].weightVec[0], 0) << "allocated zeroed";
    // No index buffer exists until written data is unmapped.
    EXPECT_FALSE(bgfx::isValid(geometry.getIndexBuffer()));
    // This query also caches the box of the zeroed positions, which the checks below depend on.
    EXPECT_EQ(geometry.getBoundingBox(0, 2).max.x, 1e-6f) << "all vertices at the origin";

    auto* xyz = static_cast<r3dBgfx::Vec3f*>(geometry.mapStream(205, 0, false, true));
    auto* indices = static_cast<uint16_t*>(geometry.mapStream(204, 0, false, true));
    auto* statics = static_cast<r3dBgfx::VertexDataStatic*>(geometry.mapStream(207, 0, true, true));
    ASSERT_NE(xyz, nullptr);
    ASSERT_NE(indices, nullptr);
    // A mapping that is neither for reading nor for writing gives null.
    EXPECT_EQ(geometry.mapStream(206, 0, false, false), nullptr);
    xyz[0] = {-1, -1, 0};
    xyz[1] = {1, -1, 0};
    xyz[2] = {-1, 1, 0};
    // Green and alpha only, so the drawn triangle differs from red, blue and the black background.
    for (int v = 0; v < 3; ++v)
        statics[v].color[1] = statics[v].color[3] = 255;
    indices[0] = 0, indices[1] = 1, indices[2] = 2;
    EXPECT_EQ(geometry.getBoundingBox(0, 2).max.x, 1e-6f) << "the box cached before the upload";
    // One call ends all three mappings and uploads the indices and vertices written through them.
    geometry.unmapStream();

    ASSERT_TRUE(bgfx::isValid(geometry.getIndexBuffer()));
    ASSERT_TRUE(bgfx::isValid(geometry.getVertexBuffer()));
    EXPECT_EQ(geometry.getBoundingBox(0, 2).max.x, 1.0f) << "the upload dropped the cached boxes";
    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    draw(program, geometry.getVertexBuffer(), geometry.getIndexBuffer(), 0, 3);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{0, 255, 0, 255}));
    bgfx::destroyProgram(program);

    EXPECT_EQ(geometry.getElemCount(200), 1);
    EXPECT_EQ(geometry.getParamI(201, 0), 3);
    EXPECT_EQ(geometry.getParamI(202, 0), 3);
    EXPECT_EQ(geometry.getParamI(203, 0), 1);
    // An unknown parameter gives INT_MIN, which cannot be mistaken for a count.
    EXPECT_EQ(geometry.getParamI(299, 0), INT_MIN);
}

TEST_F(GeometryTest, DeviceRebuildRemakesBuffersOrForgetsOnesItCannotRemake)
{
    auto kept = loadGeometry(twoTriangles());
    const MeshInfo meshes[] = {{0, 3, 0}, {3, 3, 3}};
    ASSERT_TRUE(kept->enableDynamicBatching(2, meshes, 2));
    kept->enablePerMeshRender(meshes, 2);
    auto uploaded = loadGeometry(twoTriangles(), kFreeCpuCopies);

    // Both geometries let go of their buffers while the old device still exists.
    kept->reset(true);
    uploaded->reset(true);
    r3dBgfx::Modules::release();
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
    // Buffers of the new device, which the uploaded geometry's old handles would name.
    bgfx::IndexBufferHandle others[4];
    const uint16_t zeros[3] = {};
    // A new device can give out the same handle numbers again, so a handle kept from the old one
    // could name one of these buffers.
    for (bgfx::IndexBufferHandle& other : others)
        other = bgfx::createIndexBuffer(bgfx::copy(zeros, sizeof(zeros)));

    kept->reset(false);
    uploaded->reset(false);
    EXPECT_TRUE(bgfx::isValid(kept->getBatchIndexBuffer()));
    EXPECT_TRUE(bgfx::isValid(kept->getMeshIndexBuffer()));
    // With its CPU copies freed this geometry cannot refill its buffers, so it has to end up with
    // invalid handles and not the old numbers.
    EXPECT_FALSE(bgfx::isValid(uploaded->getIndexBuffer()));
    EXPECT_FALSE(bgfx::isValid(uploaded->getVertexBuffer()));
    // Destroying it must leave the new device's buffers alone, which the draw with others[3] and
    // the final loop rely on.
    uploaded.reset();

    bgfx::ProgramHandle program = makeProgram(kColourVertex);
    draw(program, kept->getVertexBuffer(), kept->getIndexBuffer(), 0, 6);
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{255, 0, 0, 255}));
    // The other buffers are still there to draw with.
    draw(program, kept->getVertexBuffer(), others[3], 0, 3);
    // Three equal indices make a triangle without area, so the red point stays black.
    EXPECT_EQ(pixelAt(kRedX, kRedY), (std::array<unsigned char, 4>{0, 0, 0, 255}));
    bgfx::destroyProgram(program);
    for (bgfx::IndexBufferHandle other : others)
        bgfx::destroyIndexBuffer(other);
}

// The counter is shared by all geometries, so the checks use the difference from its value at the
// start: 12 + 336 = 348 bytes for the first and 6 + 16800 = 16806 for the second.
TEST_F(GeometryTest, MemoryUsageCountsIndicesAndPackedVerticesOfEveryGeometry)
{
    const uint64_t before = GeometryResource::getMemoryUsage();
    auto first = loadGeometry(twoTriangles());
    auto second = loadGeometry(manyVertices(300));
    EXPECT_EQ(GeometryResource::getMemoryUsage() - before, (6 * 2 + 6 * 56) + (3 * 2 + 300 * 56));
    // Unloading takes a geometry's bytes off the count while the object lives on; destroying the
    // second does the same.
    first->unload();
    EXPECT_EQ(GeometryResource::getMemoryUsage() - before, 3 * 2 + 300 * 56);
    second.reset();
    EXPECT_EQ(GeometryResource::getMemoryUsage(), before);
}

// The highest 16 bit index is 65535, which makes 65536 vertices the most that can be addressed.
TEST_F(GeometryTest, SixtyFiveThousandFiveHundredThirtySixVerticesAreTheMost)
{
    for (uint32_t count : {65536u, 65537u})
    {
        SCOPED_TRACE(count);
        GeometryFile file;
        file.vertexCount = count;
        file.streams.push_back(positions(std::vector<float>(size_t(count) * 3, 0.0f)));
        // Both cases use the same indices, all of which fit, so the refusal comes from the vertex
        // count alone.
        file.indices = {0, 65535, 1};
        const Bytes bytes = file.write();
        GeometryResource geometry("big", 0);
        const bool loaded = geometry.load(bytes.chars(), bytes.size());
        if (count == 65536)
        {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(geometry.getIndices()[1], 65535);
            EXPECT_TRUE(messages().empty());
        }
        else
        {
            EXPECT_FALSE(loaded);
            // A refused load leaves the resource empty, not partly filled.
            EXPECT_EQ(geometry.getVertexCount(), 0);
            EXPECT_EQ(messages(),
                      std::vector<std::string>{"Geometry resource 'big': 32bit indices not supported"});
        }
    }
}
