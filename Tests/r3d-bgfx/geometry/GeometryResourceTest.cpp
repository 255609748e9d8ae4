/*
 * Loads geometry files composed in memory into GeometryResource and checks what comes out: decoded
 * vertex data, skeleton box, morph targets and the one message that a refused file logs. The
 * helpers in the unnamed namespace turn typed values into Stream records, and a GeometryFile
 * collects these until its write() gives the bytes that load() reads. The fixture starts the
 * graphics layer and the renderer's modules before each test and then drains the log, so
 * messages() returns only what the test itself caused.
 */
#include "GeometryFile.h"
#include "GeometryFixture.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace geotest;
using r3dBgfx::GeometryResource;

namespace
{

// Drops the result of load(); a failed load shows in the counts and values that the tests assert
// afterwards. Tests that need the result call load() themselves.
std::unique_ptr<GeometryResource> loadGeometry(const Bytes& bytes, int flags = 0, const char* name = "geo")
{
    auto geometry = std::make_unique<GeometryResource>(name, flags);
    geometry->load(bytes.chars(), bytes.size());
    return geometry;
}

// perVertex counts components, while the stream header wants bytes: three shorts per vertex give
// an element size of 6. The number of values must be vertexCount * perVertex, because the header
// holds no total and a wrong number would shift every later field of the file.
Stream shorts(uint32_t id, const std::vector<int16_t>& values, uint32_t perVertex)
{
    Stream s{id, perVertex * 2, {}};
    for (int16_t v : values)
        s.elements.i16(v);
    return s;
}

// elementSize only goes into the header and is not checked against the values, so the caller has
// to pass vertexCount * elementSize bytes.
Stream bytesStream(uint32_t id, uint32_t elementSize, const std::vector<uint8_t>& values)
{
    Stream s{id, elementSize, {}};
    for (uint8_t v : values)
        s.elements.u8(v);
    return s;
}

// elementSize is in bytes, not floats: 8 for a texture coordinate pair, 12 for a vector.
Stream floats(uint32_t id, uint32_t elementSize, const std::vector<float>& values)
{
    Stream s{id, elementSize, {}};
    for (float v : values)
        s.elements.f32(v);
    return s;
}

/// Three vertices with every stream the format knows.
GeometryFile fullFile(uint32_t version, uint32_t indexSize)
{
    GeometryFile file;
    file.version = version;
    file.indexSize = indexSize;
    file.vertexCount = 3;
    file.streams.push_back(positions({-1, -1, 0, 1, -1, 0, 0, 1, 0.5f}));
    // Normals are three signed shorts scaled by 32767, so -32767 stands for -1 and 16384 for a
    // little over 0.5.
    file.streams.push_back(shorts(1, {32767, 0, 0, 0, -32767, 0, 16384, 0, -16384}, 3));
    // Bit 0 of the first value gives z its sign, bit 0 of the second flips the handedness.
    file.streams.push_back(shorts(2, {9831, 13106, 9830, 13107, 0, 0}, 2));
    file.streams.push_back(bytesStream(4, 4, {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8}));
    file.streams.push_back(bytesStream(5, 4, {128, 127, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255}));
    file.streams.push_back(floats(6, 8, {0.25f, 0.75f, 1, 0, 0.5f, 0.5f}));
    // The second texture set is stored as unsigned shorts over 65535, unlike the first one, which
    // holds floats: 13107 reads back as 0.2.
    Stream texCoord1{7, 4, {}};
    texCoord1.elements.u16(65535).u16(0).u16(32768).u16(13107).u16(0).u16(65535);
    file.streams.push_back(texCoord1);
    file.streams.push_back(bytesStream(8, 3, {10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // An order other than 0, 1, 2 lets the test tell indices read from the file from a plain
    // running count.
    file.indices = {2, 0, 1};
    return file;
}

} // namespace

TEST_F(GeometryTest, StreamsDecodeAlikeAtEveryVersionAndIndexSize)
{
    struct Case
    {
        uint32_t version;
        uint32_t indexSize;
    };
    // A version 5 file has no index size field and its indices take 4 bytes. In version 6 the size
    // 0 goes into the header as it is while write() still lays out 4-byte indices, so the loader
    // has to treat 0 like 4.
    for (const Case& c : {Case{5, 4}, Case{6, 2}, Case{6, 4}, Case{6, 0}})
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << " index size " << c.indexSize);
        auto geometry = loadGeometry(fullFile(c.version, c.indexSize).write());
        ASSERT_EQ(geometry->getVertexCount(), 3);
        ASSERT_EQ(geometry->getIndexCount(), 3);
        // Reading the messages also empties the log, so the next round of the loop starts without
        // leftovers.
        EXPECT_TRUE(messages().empty());

        // The indices come back as 16-bit values whatever width the file used.
        const uint16_t* indices = geometry->getIndices();
        EXPECT_EQ(indices[0], 2);
        EXPECT_EQ(indices[1], 0);
        EXPECT_EQ(indices[2], 1);

        EXPECT_EQ(geometry->getPositions()[2], r3dBgfx::Vec3f(0, 1, 0.5f));

        const r3dBgfx::VertexDataTan* tan = geometry->getTangentData();
        EXPECT_EQ(tan[0].normal, r3dBgfx::Vec3f(1, 0, 0));
        EXPECT_EQ(tan[1].normal, r3dBgfx::Vec3f(0, -1, 0));
        // The stored normal is only about 0.71 long and is expected back unchanged: decoding
        // scales but does not normalise.
        EXPECT_EQ(tan[2].normal, r3dBgfx::Vec3f(16384 / 32767.0f, 0, -16384 / 32767.0f));

        // Only x and y are stored; z follows from unit length, here about sqrt(1 - 0.09 - 0.16) =
        // 0.866. 9831 is odd, so z is positive, and 13106 is even, so the handedness is 1. The
        // flag bits stay part of x and y, which is why the expected values divide the full
        // numbers.
        const float x0 = 9831 / 32767.0f, y0 = 13106 / 32767.0f;
        EXPECT_EQ(tan[0].tangent, r3dBgfx::Vec3f(x0, y0, std::sqrt(1 - x0 * x0 - y0 * y0)));
        EXPECT_EQ(tan[0].handedness, 1.0f);
        // The parities are the other way round: 9830 is even and makes z negative, 13107 is odd
        // and makes the handedness -1.
        const float x1 = 9830 / 32767.0f, y1 = 13107 / 32767.0f;
        EXPECT_EQ(tan[1].tangent, r3dBgfx::Vec3f(x1, y1, -std::sqrt(1 - x1 * x1 - y1 * y1)));
        EXPECT_EQ(tan[1].handedness, -1.0f);
        // Two zeros leave all of the unit length to z, and the clear bit 0 makes it -1 instead of
        // 1.
        EXPECT_EQ(tan[2].tangent, r3dBgfx::Vec3f(0, 0, -1));

        const r3dBgfx::VertexDataStatic* st = geometry->getStaticData();
        EXPECT_EQ(std::vector<int>(st[0].jointVec, st[0].jointVec + 4), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(std::vector<int>(st[2].weightVec, st[2].weightVec + 4), (std::vector<int>{0, 0, 0, 255}));
        EXPECT_EQ(st[0].u0, 0.25f);
        EXPECT_EQ(st[0].v0, 0.75f);
        EXPECT_EQ(st[0].u1, 1.0f);
        EXPECT_EQ(st[0].v1, 0.0f);
        EXPECT_EQ(st[1].u1, 32768 / 65535.0f);
        EXPECT_EQ(st[1].v1, 13107 / 65535.0f);
        // Three colour bytes per vertex leave alpha opaque.
        EXPECT_EQ(std::vector<int>(st[1].color, st[1].color + 4), (std::vector<int>{40, 50, 60, 255}));
    }
}

TEST_F(GeometryTest, VerticesStartUnweightedAtJointZeroAndUnknownStreamsAreSkipped)
{
    GeometryFile file = triangle(-1, -1, 1, -1, 0, 1);
    // An unknown stream of six bytes per vertex ahead of one that is read.
    file.streams.insert(file.streams.begin(), shorts(3, {7, 7, 7, 7, 7, 7, 7, 7, 7}, 3));
    // With four bytes per vertex the alpha comes from the file: vertex 1 gets 5, 6, 7 and alpha 8,
    // not the 255 filled in for three-byte colours.
    file.streams.push_back(bytesStream(8, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    auto geometry = loadGeometry(file.write());
    ASSERT_EQ(geometry->getVertexCount(), 3);

    const r3dBgfx::VertexDataStatic& st = geometry->getStaticData()[1];
    EXPECT_EQ(std::vector<int>(st.jointVec, st.jointVec + 4), (std::vector<int>{0, 0, 0, 0}));
    // The full weight sits in the first slot, so a vertex without skinning data follows joint 0
    // alone.
    EXPECT_EQ(std::vector<int>(st.weightVec, st.weightVec + 4), (std::vector<int>{255, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(st.color, st.color + 4), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(st.u0, 0.0f);
    // Without their streams the normal stays a zero vector and the handedness 0, which is neither
    // of the two values a decoded tangent has.
    EXPECT_EQ(geometry->getTangentData()[1].normal, r3dBgfx::Vec3f());
    EXPECT_EQ(geometry->getTangentData()[1].handedness, 0.0f);
    // This only holds if exactly 3 * 6 = 18 bytes were skipped, since the position stream starts
    // right behind the unknown one.
    EXPECT_EQ(geometry->getPositions()[1], r3dBgfx::Vec3f(1, -1, 0));
}

TEST_F(GeometryTest, SkeletonBoxHoldsTheBindPosesAndTheOrigin)
{
    GeometryFile noJoints = triangle(-1, -1, 1, -1, 0, 1);
    auto plain = loadGeometry(noJoints.write());
    // A joint count of 0 still yields one joint, so joint index 0 of the unweighted vertices has a
    // matrix to refer to.
    ASSERT_EQ(plain->getJoints().size(), 1u);
    // Elements 0, 5, 10 and 15 are the diagonal of the 4x4 matrix: the added joint is the
    // identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(plain->getJoints()[0].invBindMat.x[i], (i % 5 == 0) ? 1.0f : 0.0f);
    EXPECT_EQ(plain->getSkeletonBox().min, r3dBgfx::Vec3f());
    EXPECT_EQ(plain->getSkeletonBox().max, r3dBgfx::Vec3f());

    // Inverse bind matrices that move by -(1, 2, 3) and by (2, 1, 1): the joints stand at
    // (1, 2, 3) and (-2, -1, -1).
    GeometryFile file = triangle(-1, -1, 1, -1, 0, 1);
    file.joints = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1},
                   {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 1, 1, 1}};
    auto skinned = loadGeometry(file.write());
    ASSERT_EQ(skinned->getJoints().size(), 2u);
    EXPECT_EQ(skinned->getJoints()[1].invBindMat.x[12], 2.0f);
    // Taken per component over both joint positions: x runs from -2 to 1, y from -1 to 2 and z
    // from -1 to 3, which encloses the origin as well.
    EXPECT_EQ(skinned->getSkeletonBox().min, r3dBgfx::Vec3f(-2, -1, -1));
    EXPECT_EQ(skinned->getSkeletonBox().max, r3dBgfx::Vec3f(1, 2, 3));
}

TEST_F(GeometryTest, MorphTargetsAndTheirVertexRange)
{
    GeometryFile file;
    file.vertexCount = 5;
    file.streams.push_back(positions(std::vector<float>(15, 0.0f)));
    file.indices = {0, 1, 2};
    // The vertex list need not be sorted. Each stream of the target holds one element per listed
    // vertex in list order, so (4, 5, 6) below belongs to vertex 1.
    MorphTargetData smile{"smile", {3, 1}, {}};
    smile.streams.push_back(floats(0, 12, {1, 2, 3, 4, 5, 6}));
    // Id 9 is unknown and has to be skipped by 2 * 5 = 10 bytes, counted over the target's
    // vertices and not the file's five; otherwise the tangent stream behind it would be misread.
    smile.streams.push_back(bytesStream(9, 5, std::vector<uint8_t>(10, 0xEE)));
    // Morph normals and tangents are three floats, not the packed shorts of the base streams.
    smile.streams.push_back(floats(2, 12, {0, 0, 1, 0, 1, 0}));
    MorphTargetData blink{"blink", {2}, {}};
    blink.streams.push_back(floats(1, 12, {0, 1, 0}));
    file.morphTargets = {smile, blink};

    auto geometry = loadGeometry(file.write());
    const std::vector<r3dBgfx::MorphTarget>& targets = geometry->getMorphTargets();
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].name, "smile");
    ASSERT_EQ(targets[0].diffs.size(), 2u);
    EXPECT_EQ(targets[0].diffs[0].vertIndex, 3u);
    EXPECT_EQ(targets[0].diffs[1].posDiff, r3dBgfx::Vec3f(4, 5, 6));
    EXPECT_EQ(targets[0].diffs[1].tanDiff, r3dBgfx::Vec3f(0, 1, 0));
    EXPECT_EQ(targets[0].diffs[1].normDiff, r3dBgfx::Vec3f());
    EXPECT_EQ(targets[1].diffs[0].normDiff, r3dBgfx::Vec3f(0, 1, 0));
    // The range spans all targets together: vertices 3 and 1 of the first and 2 of the second give
    // 1 to 3.
    EXPECT_EQ(geometry->getMinMorphVertex(), 1u);
    EXPECT_EQ(geometry->getMaxMorphVertex(), 3u);

    auto plain = loadGeometry(triangle(-1, -1, 1, -1, 0, 1).write());
    EXPECT_EQ(plain->getMinMorphVertex(), 0u);
    EXPECT_EQ(plain->getMaxMorphVertex(), 0u);
}

TEST_F(GeometryTest, MalformedFilesAreRefusedAndLeaveTheGeometryEmpty)
{
    const GeometryFile base = triangle(-1, -1, 1, -1, 0, 1);
    // Every call changes its own copy of the base file, so no case sees the change of another.
    auto with = [&](auto change)
    {
        GeometryFile file = base;
        change(file);
        return file.write();
    };
    // raw() copies the bytes while the temporary vector still lives, and the lambda returns the
    // Bytes by value.
    auto zeros = [](size_t n) { return Bytes().raw(std::vector<uint8_t>(n, 0).data(), n); };
    // A stream of elementSize bytes per vertex for the triangle's three vertices; a size too
    // large to write is given no data.
    auto withStream = [&](uint32_t id, uint32_t elementSize)
    {
        const size_t n = elementSize < 64 ? 3 * elementSize : 0;
        return with([&](GeometryFile& f) { f.streams.push_back({id, elementSize, zeros(n)}); });
    };
    auto withMorphStream = [&](uint32_t id, uint32_t elementSize)
    {
        return with(
            [&](GeometryFile& f)
            {
                // The target moves vertex 0 alone, so elementSize bytes are the whole stream.
                MorphTargetData target{"t", {0}, {}};
                target.streams.push_back({id, elementSize, zeros(elementSize)});
                f.morphTargets.push_back(target);
            });
    };
    auto cut = [](Bytes bytes, size_t keep)
    {
        bytes.data.resize(keep);
        return bytes;
    };
    // The triangle's file: magic, version, joint count 0, stream count at 12, vertex count at 16,
    // one position stream (8 + 36 bytes) from 20, index count at 64, indices from 68, morph target
    // count at 80.
    const Bytes valid = base.write();
    // Overwrites four bytes in place and leaves the length alone, so a changed count no longer
    // agrees with the data behind it.
    auto patched = [](Bytes bytes, size_t offset, uint32_t value)
    {
        std::memcpy(bytes.data.data() + offset, &value, 4);
        return bytes;
    };
    Bytes badMagic = valid;
    badMagic.data[3] = 'X';
    // One morph target without vertices: its name from 84, vertex count at 340, stream count at 344.
    const Bytes emptyTarget = with([](GeometryFile& f) { f.morphTargets.push_back({"t", {}, {}}); });

    // message is the text after the prefix that names the resource.
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Some counts are chosen for their products: 0x04000000 joints of 64 bytes and 0x40000000
    // morph vertices of 4 bytes both come to 2^32, which is 0 in 32-bit arithmetic, so the size
    // checks must not wrap. Others just exceed the data: 10 vertices need 120 bytes of positions
    // where 56 remain from offset 28 to the end at 84. Offset 76 is the third index, and 3 is one
    // past the last vertex.
    const Case cases[] = {
        {"too short", cut(valid, 7), "Invalid geometry resource"},
        {"wrong magic", badMagic, "Invalid geometry resource"},
        {"version 4", with([](GeometryFile& f) { f.version = 4; }), "Unsupported version of geometry file"},
        {"version 7", with([](GeometryFile& f) { f.version = 7; }), "Unsupported version of geometry file"},
        {"position size", withStream(0, 8), "Invalid position base stream"},
        {"normal size", withStream(1, 4), "Invalid normal base stream"},
        {"tangent size", withStream(2, 6), "Invalid tangent base stream"},
        {"joint size", withStream(4, 3), "Invalid joint stream"},
        {"weight size", withStream(5, 8), "Invalid weight stream"},
        {"first texture set size", withStream(6, 6), "Invalid texCoord1 stream"},
        {"second texture set size", withStream(7, 12), "Invalid texCoord2 stream"},
        {"colour size", withStream(8, 2), "Invalid color stream"},
        {"position morph size", withMorphStream(0, 8), "Invalid position morph stream"},
        {"normal morph size", withMorphStream(1, 4), "Invalid normal morph stream"},
        {"tangent morph size", withMorphStream(2, 16), "Invalid tangent morph stream"},
        // Counts and indices that the bytes do not back.
        {"joint count", patched(valid, 8, 0x04000000), "Invalid joint count"},
        {"stream count", patched(valid, 12, 1000000), "Invalid vertex stream count"},
        {"vertex count past the data", patched(valid, 16, 10), "Invalid position base stream"},
        {"stream cut short", cut(valid, 40), "Invalid position base stream"},
        {"unknown stream past the end", withStream(3, 0x40000000), "Invalid vertex stream"},
        {"index count", patched(valid, 64, 1000), "Invalid index count"},
        {"index past the vertices", patched(valid, 76, 3), "Index beyond the vertex count"},
        {"no morph target count", cut(valid, 80), "Invalid morph target count"},
        {"morph target count", patched(valid, 80, 100), "Invalid morph target count"},
        {"morph vertex count", patched(emptyTarget, 340, 0x40000000), "Invalid morph target vertex count"},
        {"morph stream count", patched(emptyTarget, 344, 0x40000000), "Invalid morph stream count"},
        {"morph vertex past the vertices",
         with(
             [](GeometryFile& f) {
                 f.morphTargets.push_back({"t", {3}, {}});
             }),
         "Morph target vertex beyond the vertex count"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new object per case, loaded directly, because loadGeometry() would hide the result.
        GeometryResource geometry("broken", 0);
        EXPECT_FALSE(geometry.load(c.bytes.chars(), c.bytes.size()));
        // Faults in the morph targets are met after vertices and indices, so a refusal has to undo
        // what was already read.
        EXPECT_EQ(geometry.getVertexCount(), 0);
        EXPECT_EQ(geometry.getIndexCount(), 0);
        EXPECT_EQ(geometry.getPositions(), nullptr);
        EXPECT_FALSE(bgfx::isValid(geometry.getIndexBuffer()));
        EXPECT_TRUE(geometry.getMorphTargets().empty());
        // Comparing the whole list also demands that only one message is logged for each refusal.
        EXPECT_EQ(messages(),
                  std::vector<std::string>{std::string("Geometry resource 'broken': ") + c.message});
    }
}
