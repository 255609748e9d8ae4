/*
 * Checks the resource handle objects and the builders that make resources in memory: geometry file
 * bytes, geometry from plain arrays, model text, reference counts, and material uniforms and
 * textures. Data is built locally, handed to a handle object and read back through mapped streams
 * or the r3d functions. A non-empty handle object holds one user reference while it lives, and a
 * release of unused resources removes what nobody holds.
 */
#include "RenderFixture.h"

#include "r3d-bgfx/geometry/GeometryResource.h"

#include <cstring>

namespace
{

using rendertest::RenderTest;
using Tovk::cRenderResGeometryData;

// Copies the four bytes out, since an offset into a char buffer promises no alignment for an
// unsigned. The caller must keep offset + 4 within the data.
unsigned word(const cRenderResGeometryData& data, size_t offset)
{
    unsigned value = 0;
    std::memcpy(&value, data.getData() + offset, 4);
    return value;
}

TEST_F(RenderTest, GeometryFilesHoldExactlyTheStreamsAsked)
{
    float* positions = nullptr;
    unsigned* indices = nullptr;
    float* texCoords = nullptr;
    cRenderResGeometryData withTexCoords(8, 24, &positions, &indices, nullptr, nullptr, nullptr, &texCoords,
                                         nullptr, nullptr);
    // 20 + (8 + 96) + (8 + 64) + 4 + 96 + 4
    EXPECT_EQ(withTexCoords.getSize(), 300u);
    EXPECT_EQ(std::string(withTexCoords.getData(), 4), "R3DG");
    EXPECT_EQ(word(withTexCoords, 4), 5u);
    EXPECT_EQ(word(withTexCoords, 12), 2u);
    EXPECT_EQ(word(withTexCoords, 16), 8u);
    // The pointers handed out lead into the data's own buffer: 20 of file header and 8 of stream
    // header give 28. What the caller writes through them is the file content, and they end with
    // the data object.
    EXPECT_EQ(reinterpret_cast<char*>(positions), withTexCoords.getData() + 28);
    EXPECT_EQ(word(withTexCoords, 124), 6u) << "texture coordinates follow the positions";
    EXPECT_EQ(reinterpret_cast<char*>(texCoords), withTexCoords.getData() + 132);
    // 132 + 8 x 8 = 196 holds the index count, so the indices start at 200.
    EXPECT_EQ(word(withTexCoords, 196), 24u);
    EXPECT_EQ(reinterpret_cast<char*>(indices), withTexCoords.getData() + 200);

    struct
    {
        bool normals, tangents, bitangents;
        unsigned streams;
    } rows[] = {
        {true, false, false, 2}, {false, true, false, 1}, {false, false, true, 1}, {true, true, true, 5}};
    for (const auto& row : rows)
    {
        short *n = nullptr, *t = nullptr, *b = nullptr;
        cRenderResGeometryData data(3, 3, &positions, &indices, row.normals ? &n : nullptr,
                                    row.tangents ? &t : nullptr, row.bitangents ? &b : nullptr, nullptr,
                                    nullptr, nullptr);
        // Normals alone bring the count to 2. Tangents without bitangents, or the reverse, add
        // nothing: the count stays at 1, the positions.
        EXPECT_EQ(word(data, 12), row.streams) << row.normals << row.tangents << row.bitangents;
        EXPECT_EQ(t == nullptr, !(row.tangents && row.bitangents));
    }

    // A non-null start value shows that the outputs are left as they were when there are no
    // vertices. Callers must look at getData() before writing through them.
    unsigned* untouched = reinterpret_cast<unsigned*>(0x1);
    cRenderResGeometryData empty(0, 3, &positions, &untouched, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
    EXPECT_EQ(empty.getData(), nullptr);
    EXPECT_EQ(empty.getSize(), 0u);
    EXPECT_EQ(untouched, reinterpret_cast<unsigned*>(0x1));
}

TEST_F(RenderTest, BuiltGeometryLoadsWithItsTangentFrames)
{
    float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    unsigned indices[3] = {0, 1, 2};
    // Normal +z, tangent +x; bitangent -y is against normal x tangent (+y): left-handed.
    short normals[9] = {0, 0, 32767, 0, 0, 32767, 0, 0, 32767};
    short tangents[9] = {32767, 0, 0, 32767, 0, 0, 32767, 0, 0};
    short bitangents[9] = {0, -32767, 0, 0, -32767, 0, 0, -32767, 0};
    Tovk::cRenderResGeometry geometry("framed.geo", 0);
    geometry.load(3, 3, positions, indices, normals, tangents, bitangents, nullptr, nullptr);
    ASSERT_TRUE(geometry.isLoaded());
    EXPECT_EQ(geometry.getVertexCount(), 3);
    EXPECT_EQ(geometry.getIndexCount(), 3);
    // The indices came in as 32-bit values, but three vertices fit in 16 bits.
    EXPECT_TRUE(geometry.isIndices16bit());

    auto* frames = static_cast<r3dBgfx::VertexDataTan*>(
        geometry.mapStream(Tovk::eRenderResGeometryStream::TangentData, true, false));
    ASSERT_NE(frames, nullptr);
    for (int v = 0; v < 3; ++v)
    {
        // Shorts are scaled so that 32767 stands for 1.0.
        EXPECT_NEAR(frames[v].normal.z, 1.0f, 1e-4f);
        EXPECT_NEAR(frames[v].tangent.x, 1.0f, 1e-4f);
        EXPECT_NEAR(frames[v].tangent.z, 0.0f, 1e-2f);
        EXPECT_EQ(frames[v].handedness, -1.0f);
    }
    geometry.unmapStream();
    auto* xyz = static_cast<float*>(geometry.mapStream(Tovk::eRenderResGeometryStream::Enum(9), true, false));
    ASSERT_NE(xyz, nullptr) << "an unknown stream maps the positions";
    EXPECT_EQ(xyz[3], 1.0f);
    geometry.unmapStream();
}

TEST_F(RenderTest, GeneratedModelTextNamesTheModelGeometryAndMeshes)
{
    Tovk::cRenderResModel model("m", 0);
    Tovk::sRenderResModelMeshDesc mesh("body", "paint.material", 0, 36, 0, 23,
                                       Tovk::eRenderPrimitiveType::Triangles);
    char text[512];
    // Returns the characters written without the terminator. The model's name stays empty in the
    // text, since print is given only the geometry's name.
    const int written = Tovk::sRenderResModelMeshDesc::print(text, sizeof(text), "g", &mesh, 1);
    const std::string expected =
        "Model \"\" { geometry=\"g\" Mesh \"body\" { primType=0 material=\"paint.material\" "
        "batchStart=0 batchCount=36 vertRStart=0 vertREnd=23 }}";
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(written, int(expected.size()));
    char small[10];
    // Ten bytes hold nine characters and the terminator. The return is what was really written,
    // not the full length that snprintf would report.
    EXPECT_EQ(Tovk::sRenderResModelMeshDesc::print(small, sizeof(small), "g", &mesh, 1), 9);
    EXPECT_EQ(std::string(small), "Model \"\" ");

    model.load("g", &mesh, 1);
    EXPECT_TRUE(model.isLoaded());
    EXPECT_EQ(r3dGetResElemCount(model.getHandle(), 102), 1);
    EXPECT_EQ(r3dGetResParamI(model.getHandle(), 102, 0, 104), 36);
    EXPECT_EQ(model.getGeometry().getName(), "g");
}

TEST_F(RenderTest, HandleObjectsKeepTheUserCountBalanced)
{
    const int handle = r3dAddResource(4, "counted.material", 0);
    r3dBgfx::Resource* res = resource(handle);
    {
        Tovk::cRenderResMaterial a(handle);
        Tovk::cRenderResMaterial b(a);
        // One reference from r3dAddResource, one from a and one from the copy b.
        EXPECT_EQ(res->getUserRefCount(), 3);
        // Self-assignment must not lose the reference on the way, which would leave the count at
        // 2.
        b = b;
        EXPECT_EQ(res->getUserRefCount(), 3);
        // Taking on an empty handle gives back the old reference without adding one.
        b = Tovk::cRenderResMaterial();
        EXPECT_EQ(res->getUserRefCount(), 2);
        // A name that already exists gives the existing resource and one more reference, not a
        // second resource.
        Tovk::cRenderResMaterial named("counted.material", 0);
        EXPECT_EQ(named.getHandle(), handle);
        EXPECT_EQ(res->getUserRefCount(), 3);
    }
    // The three objects are gone, and what remains is the reference r3dAddResource gave the test.
    EXPECT_EQ(res->getUserRefCount(), 1);

    const Tovk::cRenderResource none;
    EXPECT_EQ(none.getType(), 0);
    EXPECT_EQ(none.getName(), "");
    EXPECT_FALSE(const_cast<Tovk::cRenderResource&>(none).loadDefault());
    EXPECT_FALSE(r3dGetError()) << "an empty handle object asks nothing of the 3D layer";

    // A clone handed back without a reference goes with the next release unless wrapped.
    const int kept = Tovk::cRenderResMaterial(handle).clone("kept.material");
    const int dropped = Tovk::cRenderResMaterial(handle).clone("dropped.material");
    // The wrapper must exist before the release, because clone returns a bare handle that keeps
    // nothing alive.
    Tovk::cRenderResMaterial keeper(kept);
    root->releaseUnusedResources();
    EXPECT_EQ(r3dFindResource(4, "kept.material"), kept);
    EXPECT_EQ(r3dFindResource(4, "dropped.material"), 0);
    (void)dropped;
}

TEST_F(RenderTest, MaterialUniformsAndTexturesThroughTheHandle)
{
    Tovk::cRenderResMaterial material("h.material", 0);
    const char* text = "float4 tint=[1 2 3 4] Sampler albedo { map = a.png }";
    // The length passed includes the terminator.
    material.load(text, unsigned(std::strlen(text)) + 1);
    float a = 0, c = 0;
    EXPECT_TRUE(material.getUniform("tint", &a, nullptr, &c, nullptr));
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(c, 3.0f);
    EXPECT_FALSE(material.getUniform("absent", &a, nullptr, nullptr, nullptr));
    EXPECT_TRUE(material.setUniform("tint", 5, 6, 7, 8, false));
    EXPECT_TRUE(material.getUniform("tint", &a, nullptr, nullptr, nullptr));
    EXPECT_EQ(a, 5.0f);

    Tovk::cRenderResTexture made("made.tex", 8, 4, 0);
    ASSERT_NE(made.getHandle(), 0);
    EXPECT_EQ(made.getWidth(0), 8);
    // Level 1 halves 8 x 4 to 4 x 2.
    EXPECT_EQ(made.getHeight(1), 2);
    // Until it is replaced, the sampler holds the texture made for a.png.
    EXPECT_NE(material.getTexture("albedo"), made.getHandle());
    material.setTexture(0, made);
    EXPECT_EQ(material.getTexture("albedo"), made.getHandle());
    EXPECT_EQ(material.getTexture("none"), 0);
    // The text has no sampler called detail; with true as the last argument the call adds one.
    EXPECT_TRUE(material.setTexture("detail", made, 0, true));
    EXPECT_EQ(material.getTexture("detail"), made.getHandle());
}

} // namespace
