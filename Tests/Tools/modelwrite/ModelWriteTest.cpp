#include "ModelWriteFixture.h"

#include "../../r3d-bgfx/animation/AnimationFixture.h"
#include "../../r3d-bgfx/geometry/GeometryFile.h"

#include <cmath>
#include <cstring>

namespace
{

using namespace modelwritetest;

constexpr const char* kMaterials = "Materials {\n"
                                   "\tMaterial solid {\n"
                                   "\t\tShader = mesh.shader\n"
                                   "\t\tShaderFlag _F19_ReceiveShadow = true\n"
                                   "\t\tSampler albedoMap { map = models/palette.png mipmaps = false }\n"
                                   "\t}\n"
                                   "\tMaterial translucent {\n"
                                   "\t\tShader = mesh.shader\n"
                                   "\t\tShaderFlag _F09_TransparencyMode = true\n"
                                   "\t\tSampler albedoMap { map = models/palette.png mipmaps = false }\n"
                                   "\t}\n"
                                   "}\n";

TEST_F(ModelWrite, OneBoxIsLaidOutByteForByteAndTheSameEveryTime)
{
    const std::string description = R"({ "meshes": [ { "name": "crate", "parts": [
        { "shape": "box", "size": [2, 4, 6], "position": [1, 0, 0], "colour": "amber" } ] } ] })";
    const ToolRun result = write(description);
    ASSERT_EQ(result.status, 0) << result.output;

    // Six faces of four corners each, counter-clockwise seen from outside, with their face normal and
    // the centre of palette cell 1 (second column, top row of the 8 x 8 cells).
    struct Face
    {
        float corners[4][3];
        int16_t normal[3];
    };
    const Face faces[6] = {
        {{{0, 2, 3}, {2, 2, 3}, {2, 2, -3}, {0, 2, -3}}, {0, 32767, 0}},
        {{{0, -2, -3}, {2, -2, -3}, {2, -2, 3}, {0, -2, 3}}, {0, -32767, 0}},
        {{{0, -2, 3}, {2, -2, 3}, {2, 2, 3}, {0, 2, 3}}, {0, 0, 32767}},
        {{{2, -2, -3}, {0, -2, -3}, {0, 2, -3}, {2, 2, -3}}, {0, 0, -32767}},
        {{{2, -2, 3}, {2, -2, -3}, {2, 2, -3}, {2, 2, 3}}, {32767, 0, 0}},
        {{{0, -2, -3}, {0, -2, 3}, {0, 2, 3}, {0, 2, -3}}, {-32767, 0, 0}},
    };
    geotest::GeometryFile expected;
    expected.version = 6;
    expected.indexSize = 2;
    expected.vertexCount = 24;
    geotest::Stream positions{0, 12, {}}, normals{1, 6, {}}, uvs{6, 8, {}};
    for (int f = 0; f < 6; ++f)
    {
        for (const auto& c : faces[f].corners)
        {
            positions.elements.f32(c[0]).f32(c[1]).f32(c[2]);
            normals.elements.i16(faces[f].normal[0]).i16(faces[f].normal[1]).i16(faces[f].normal[2]);
            uvs.elements.f32(0.1875f).f32(0.9375f);
        }
        const uint32_t b = uint32_t(4 * f);
        expected.indices.insert(expected.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    expected.streams = {positions, normals, uvs};
    EXPECT_EQ(readFile(output("tiny.geo")), expected.write().data);

    EXPECT_EQ(readText(output("tiny.r3d")), std::string("Model tiny {\n"
                                                        "\tgeometry = models/tiny.geo\n"
                                                        "\tMesh crate {\n"
                                                        "\t\tmaterial = #solid\n"
                                                        "\t\tbatchStart = 0 batchCount = 36\n"
                                                        "\t\tvertRStart = 0 vertREnd = 23\n"
                                                        "\t}\n"
                                                        "}\n") +
                                                kMaterials);
    EXPECT_FALSE(fs::exists(output("tiny.anim")));
    EXPECT_FALSE(fs::exists(output("tiny.clips.json")));

    const Bytes first = readFile(output("tiny.geo"));
    ASSERT_EQ(write(description).status, 0);
    EXPECT_EQ(readFile(output("tiny.geo")), first);
}

TEST_F(ModelWrite, JointsGetInverseBindMatricesAndClipsFollowEachOtherInOneAnimation)
{
    const ToolRun result = write(R"({
        "joints": [ { "name": "root", "position": [0, 1, 0] },
                    { "name": "arm", "parent": "root", "position": [0.5, 0, 0] } ],
        "meshes": [ { "name": "body", "parts": [
            { "shape": "box", "size": [1, 0.2, 0.2], "position": [0.5, 0, 0], "joint": "arm", "colour": "black" } ] } ],
        "clips": [
            { "name": "wave", "length": 1, "rate": 2,
              "keys": { "arm": [ { "time": 0 }, { "time": 1, "rotation": [0, 0, 90] } ] } },
            { "name": "sway", "length": 1, "rate": 4, "loop": true,
              "keys": { "arm": [ { "time": 0 }, { "time": 0.5, "rotation": [0, 0, 40] } ] } } ] })");
    ASSERT_EQ(result.status, 0) << result.output;

    Geometry geometry;
    ASSERT_TRUE(geometry.read(readFile(output("tiny.geo"))));
    // Joint 0 is the skeleton's identity; root rests at (0, 1, 0) and arm at (0.5, 1, 0).
    ASSERT_EQ(geometry.joints.size(), 3u);
    const float translations[3][3] = {{0, 0, 0}, {0, -1, 0}, {-0.5f, -1, 0}};
    for (size_t j = 0; j < 3; ++j)
        for (int i = 0; i < 16; ++i)
        {
            const float identity = (i % 5 == 0) ? 1.0f : 0.0f;
            const float want = i >= 12 && i < 15 ? translations[j][i - 12] : identity;
            EXPECT_NEAR(geometry.joints[j][size_t(i)], want, 1e-6f) << "joint " << j << " value " << i;
        }
    ASSERT_EQ(geometry.vertexCount, 24u);
    for (uint32_t v = 0; v < geometry.vertexCount; ++v)
    {
        EXPECT_EQ(geometry.jointIndices[v], (std::array<uint8_t, 4>{2, 0, 0, 0}));
        EXPECT_EQ(geometry.weights[v], (std::array<uint8_t, 4>{255, 0, 0, 0}));
        EXPECT_NEAR(geometry.positions[v][0], 1.0f, 0.5f + 1e-6f);
        EXPECT_NEAR(geometry.positions[v][1], 1.0f, 0.1f + 1e-6f);
    }
    const std::string model = readText(output("tiny.r3d"));
    EXPECT_NE(
        model.find("\tJoint root {\n\t\tjointIndex = 1\n\t\ttx = 0 ty = 1 tz = 0\n\t\trx = 0 ry = 0 rz = 0\n"
                   "\t\tJoint arm {\n\t\t\tjointIndex = 2\n\t\t\ttx = 0.5 ty = 0 tz = 0\n"),
        std::string::npos)
        << model;

    // wave: 1 s at 2 frames a second is frames 0 to 2 (0, 45 and 90 degrees); sway starts at frame 3
    // and, looping, goes back from its last key to its first: 0, 20, 40, 20, 0 degrees.
    animtest::AnimationFile expected;
    expected.frameCount = 8;
    animtest::EntityData root{"root", {animtest::atX(0.0f)}, true};
    root.keys[0].trans[1] = 1.0f;
    animtest::EntityData arm{"arm", {}, false};
    for (float degrees : {0.0f, 45.0f, 90.0f, 0.0f, 20.0f, 40.0f, 20.0f, 0.0f})
    {
        animtest::Key key = animtest::atX(0.5f);
        key.rot[2] = std::sin(degrees * 3.14159265f / 360.0f);
        key.rot[3] = std::cos(degrees * 3.14159265f / 360.0f);
        arm.keys.push_back(key);
    }
    expected.entities = {root, arm};
    const Bytes want = expected.write().data;
    const Bytes got = readFile(output("tiny.anim"));
    ASSERT_EQ(got.size(), want.size());
    // Headers, names and flags byte for byte; the numbers within rounding of the angles.
    for (size_t at = 0; at < got.size();)
    {
        const bool isFloat = at >= 16 + 257 && !(at >= 16 + 257 + 40 && at < 16 + 257 + 40 + 257);
        if (!isFloat)
        {
            EXPECT_EQ(got[at], want[at]) << "byte " << at;
            ++at;
            continue;
        }
        float a, b;
        std::memcpy(&a, &got[at], 4);
        std::memcpy(&b, &want[at], 4);
        EXPECT_NEAR(a, b, 1e-6f) << "float at byte " << at;
        at += 4;
    }
    EXPECT_EQ(readText(output("tiny.clips.json")), "{\n"
                                                   "\t\"wave\": { \"file\": \"models/tiny.anim\", \"start\": "
                                                   "0, \"end\": 2, \"speed\": 2, \"loop\": false },\n"
                                                   "\t\"sway\": { \"file\": \"models/tiny.anim\", \"start\": "
                                                   "3, \"end\": 7, \"speed\": 4, \"loop\": true }\n"
                                                   "}\n");
}

TEST_F(ModelWrite, APictureBoxSpreadsTheWholeTextureUprightOverItsFrontFaceAlone)
{
    const std::string part = R"({ "shape": "box", "size": [2, 4, 6], "colour": "amber")";
    auto board = [&](const char* extra)
    { return R"({ "meshes": [ { "name": "board", "parts": [ )" + part + extra + " } ] } ] }"; };
    ASSERT_EQ(write(board("")).status, 0);
    const Bytes plain = readFile(output("tiny.geo"));
    const ToolRun result = write(board(R"(, "picture": true)"));
    ASSERT_EQ(result.status, 0) << result.output;
    const Bytes picture = readFile(output("tiny.geo"));
    ASSERT_EQ(picture.size(), plain.size());

    // Only the texture coordinates of the front face's four corners change: one run of 4 x 2 floats,
    // corner by corner (-x -y, +x -y, +x +y, -x +y) from the bottom left to the top left.
    size_t first = 0;
    while (first < plain.size() && plain[first] == picture[first])
        ++first;
    size_t last = plain.size();
    while (last > first && plain[last - 1] == picture[last - 1])
        --last;
    ASSERT_LT(first, plain.size());
    // The run starts on a float; its first bytes may agree where the old and new values do.
    const size_t start = first - first % 4;
    ASSERT_LE(last, start + 32);
    ASSERT_LE(start + 32, picture.size());
    const float expected[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    for (int k = 0; k < 8; ++k)
    {
        float value = 0.0f;
        std::memcpy(&value, &picture[start + 4 * k], 4);
        EXPECT_FLOAT_EQ(value, expected[k]) << k;
    }
}

TEST_F(ModelWrite, FaultsStopWithFileWhereAndReasonAndKeepTheLastGoodFiles)
{
    const std::string good =
        R"({ "meshes": [ { "name": "crate", "parts": [ { "shape": "box", "colour": "black" } ] } ] })";
    ASSERT_EQ(write(good).status, 0);
    const Bytes geometry = readFile(output("tiny.geo"));
    const std::string model = readText(output("tiny.r3d"));

    const std::string box = R"({ "shape": "box", "colour": "black" })";
    auto mesh = [&](const std::string& extra, const std::string& part)
    { return R"({ "meshes": [ { "name": "m", )" + extra + R"("parts": [ )" + part + " ] } ] }"; };
    const std::string arm = R"("joints": [ { "name": "arm" } ], )";
    struct Case
    {
        std::string description;
        std::string message; ///< After "<file>: ".
    };
    const Case cases[] = {
        {"{ \"meshes\": [ ", "line 1: "},
        {R"({ "meshes": [] })", "model.meshes: a model needs a list of at least one mesh"},
        {mesh("", R"({ "shape": "box", "colour": "purple" })"),
         "meshes[0].parts[0].colour: no colour \"purple\" in the palette"},
        {mesh("", R"({ "shape": "blob", "colour": "black" })"),
         "meshes[0].parts[0].shape: expected box, bevelbox, wedge, cylinder, cone, sphere or extrusion"},
        {mesh("", R"({ "shape": "box", "colour": "black", "sise": [1, 1, 1] })"),
         "meshes[0].parts[0]: unknown key \"sise\""},
        {mesh("", R"({ "shape": "box", "size": [1, 0, 1], "colour": "black" })"),
         "meshes[0].parts[0].size: every side must be longer than 0"},
        {mesh("", R"({ "shape": "bevelbox", "size": [1, 1, 1], "bevel": 0.5, "colour": "black" })"),
         "meshes[0].parts[0].bevel: must stay below half the shortest side"},
        {mesh("", R"({ "shape": "extrusion", "points": [[0, 0], [1, 0]], "colour": "black" })"),
         "meshes[0].parts[0].points: an extrusion needs at least three points"},
        {mesh("", R"({ "shape": "cylinder", "picture": true, "colour": "black" })"),
         "meshes[0].parts[0].picture: only a box has a picture face"},
        {mesh("", R"({ "shape": "cylinder", "sides": 2, "colour": "black" })"),
         "meshes[0].parts[0].sides: expected a whole number from 3 to 64"},
        {mesh("", R"({ "shape": "box", "colour": "black", "joint": "arm" })"),
         "meshes[0].parts[0].joint: no joint \"arm\""},
        {R"({ "joints": [ { "name": "a", "parent": "b" }, { "name": "b" } ], "meshes": [] })",
         "joints[0].parent: no joint \"b\" before this one"},
        {R"({ "joints": [ { "name": "m" } ], "meshes": [ { "name": "m", "parts": [ )" + box + " ] } ] }",
         "meshes[0].name: \"m\" already names a joint"},
        {"{ " + arm +
             mesh("\"origin\": [0, 1, 0], ", R"({ "shape": "box", "colour": "black", "joint": "arm" })")
                 .substr(2),
         "meshes[0].origin: a mesh whose parts follow joints stands at the model's origin"},
        {R"({ "meshes": [ { "name": "m", "parts": [ )" + box + R"( ] }, { "name": "m", "parts": [ )" + box +
             " ] } ] }",
         "meshes[1].name: a second mesh \"m\""},
        {R"({ "meshes": [ { "name": "a b", "parts": [ )" + box + " ] } ] }",
         "meshes[0].name: \"a b\" may hold no spaces"},
        {R"({ "joints": [ { "name": "a\\b" } ], "meshes": [ { "name": "m", "parts": [ )" + box + " ] } ] }",
         "joints[0].name: \"a\\b\" may hold no spaces"},
        {mesh("", box).substr(0, mesh("", box).size() - 1) + R"(, "clips": [ { "name": "walk" } ] })",
         "model.clips: clips need joints to move"},
        {"{ " + arm + mesh("", box).substr(2, mesh("", box).size() - 3) +
             R"(, "clips": [ { "name": "walk", "keys": { "arm": [ { "time": 0.5 }, { "time": 0.5 } ] } } ] })",
         "clips[0].keys.arm[1].time: keys must follow each other in time"},
        {"{ " + arm + mesh("", box).substr(2, mesh("", box).size() - 3) +
             R"(, "clips": [ { "name": "walk", "length": 1, "keys": { "arm": [ { "time": 2 } ] } } ] })",
         "clips[0].keys.arm[0].time: expected a number from"},
        {"{ " + arm + mesh("", box).substr(2, mesh("", box).size() - 3) +
             R"(, "clips": [ { "name": "walk", "keys": { "leg": [ { "time": 0 } ] } } ] })",
         "clips[0].keys.leg: no joint of that name"},
        {mesh(R"("materialName": "Steel Roof", )", box),
         "meshes[0].materialName: expected letters, digits and '_', or a material file name with a '.'"},
        {mesh(R"("materialName": "../sky.material", )", box),
         "meshes[0].materialName: expected letters, digits and '_', or a material file name with a '.'"},
        {mesh(R"("material": "translucent", "materialName": "solid", )", box),
         "meshes[0].materialName: \"solid\" is a material of another kind"},
        {R"({ "meshes": [ { "name": "a", "materialName": "Glass", "parts": [ )" + box +
             R"( ] }, { "name": "b", "material": "translucent", "materialName": "Glass", "parts": [ )" + box +
             " ] } ] }",
         "meshes[1].materialName: \"Glass\" is a material of another kind"},
    };
    for (const Case& c : cases)
    {
        const ToolRun result = write(c.description);
        EXPECT_EQ(result.status, 1) << c.description;
        const std::string prefix = (mFolder / "tiny.model.json").string() + ": " + c.message;
        EXPECT_EQ(result.output.substr(0, prefix.size()), prefix) << c.description;
        EXPECT_EQ(readFile(output("tiny.geo")), geometry) << c.description;
        EXPECT_EQ(readText(output("tiny.r3d")), model) << c.description;
    }
    std::string fifteen = R"({ "joints": [ )";
    for (int j = 0; j < 15; ++j)
        fifteen += std::string(j ? ", " : "") + "{ \"name\": \"j" + std::to_string(j) + "\" }";
    const ToolRun tooMany = write(fifteen + " ], " + mesh("", box).substr(2));
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_NE(tooMany.output.find(": joints[14]: a model has at most 14 joints"), std::string::npos)
        << tooMany.output;
    EXPECT_TRUE(fs::remove(output("tiny.geo")));
    EXPECT_EQ(run("'" + (mFolder / "palette.json").string() + "' '" +
                  (mFolder / "missing.model.json").string() + "' '" + (mFolder / "data").string() +
                  "' models/tiny")
                  .output,
              (mFolder / "missing.model.json").string() + ": cannot read the file\n");
}

TEST_F(ModelWrite, MeshesNameTheirMaterialsEachWrittenOnceWithItsKindOrReferToAMaterialFile)
{
    const std::string box = R"("parts": [ { "shape": "box", "colour": "black" } ] })";
    const ToolRun result = write(R"({ "meshes": [
        { "name": "floor", "materialName": "Ground_Receive_Shadow", )" +
                                 box + R"(,
        { "name": "walls", "materialName": "Metal_Receive_Shadow", )" +
                                 box + R"(,
        { "name": "door", "materialName": "Metal_Receive_Shadow", )" +
                                 box + R"(,
        { "name": "window", "material": "translucent", "materialName": "Glass", )" +
                                 box + R"(,
        { "name": "sky", "materialName": "skydome.material", )" +
                                 box + R"(,
        { "name": "crate", "materialName": "solid", )" +
                                 box + R"(,
        { "name": "flash", "material": "translucent", )" +
                                 box + " ] }");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string text = readText(output("tiny.r3d"));

    // Each mesh's reference, in mesh order.
    const char* expected[] = {"#Ground_Receive_Shadow",
                              "#Metal_Receive_Shadow",
                              "#Metal_Receive_Shadow",
                              "#Glass",
                              "skydome.material",
                              "#solid",
                              "#translucent"};
    size_t at = 0;
    for (const char* reference : expected)
    {
        at = text.find("\t\tmaterial = ", at);
        ASSERT_NE(at, std::string::npos) << reference;
        at += std::strlen("\t\tmaterial = ");
        EXPECT_EQ(text.substr(at, text.find('\n', at) - at), reference);
    }

    const std::string sampler = "\t\tSampler albedoMap { map = models/palette.png mipmaps = false }\n";
    const std::string solid =
        "\t\tShader = mesh.shader\n\t\tShaderFlag _F19_ReceiveShadow = true\n" + sampler;
    const std::string translucent =
        "\t\tShader = mesh.shader\n\t\tShaderFlag _F09_TransparencyMode = true\n" + sampler;
    const std::string materials = text.substr(text.find("Materials {\n"));
    EXPECT_EQ(materials, "Materials {\n"
                         "\tMaterial solid {\n" +
                             solid +
                             "\t}\n"
                             "\tMaterial translucent {\n" +
                             translucent +
                             "\t}\n"
                             "\tMaterial Ground_Receive_Shadow {\n" +
                             solid +
                             "\t}\n"
                             "\tMaterial Metal_Receive_Shadow {\n" +
                             solid +
                             "\t}\n"
                             "\tMaterial Glass {\n" +
                             translucent +
                             "\t}\n"
                             "}\n");
}

/// The volume a closed surface encloses, positive when its triangles wind counter-clockwise seen
/// from outside; also counts triangles whose stored normal disagrees with their winding.
double enclosedVolume(const Geometry& g, int& wrongNormals)
{
    double volume = 0.0;
    wrongNormals = 0;
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3)
    {
        const auto& a = g.positions[g.indices[t]];
        const auto& b = g.positions[g.indices[t + 1]];
        const auto& c = g.positions[g.indices[t + 2]];
        const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        volume += (a[0] * n[0] + a[1] * n[1] + a[2] * n[2]) / 6.0;
        const auto& stored = g.normals[g.indices[t]];
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 1e-9 &&
            (n[0] * stored[0] + n[1] * stored[1] + n[2] * stored[2]) / length < 32767.0 * 0.999)
            ++wrongNormals;
    }
    return volume;
}

TEST_F(ModelWrite, EveryShapeIsAClosedOutwardSurfaceOfItsVolume)
{
    constexpr double kPi = 3.14159265358979;
    // An n-gon of circumradius r has area n r^2 sin(2 pi / n) / 2.
    auto polygon = [&](int n, double r) { return n * r * r * std::sin(2.0 * kPi / n) / 2.0; };
    // A chamfered box: the inner box, a slab on each face, a prism on each edge, a tetrahedron per corner.
    auto chamfered = [](double a, double b, double c, double e)
    {
        const double A = a - 2 * e, B = b - 2 * e, C = c - 2 * e;
        return A * B * C + 2 * e * (B * C + A * C + A * B) + 2 * e * e * (A + B + C) + 4 * e * e * e / 3;
    };
    const double lowArea = polygon(6, 1.0), highArea = polygon(6, 0.5);
    struct Case
    {
        const char* part;
        double volume;
    };
    const Case cases[] = {
        {R"("shape": "box", "size": [2, 4, 6])", 48.0},
        {R"("shape": "box", "size": [2, 4, 6], "scale": [-1, 1, 0.5], "rotation": [30, 45, 60])", 24.0},
        {R"("shape": "bevelbox", "size": [2, 3, 4], "bevel": 0.25)", chamfered(2, 3, 4, 0.25)},
        {R"("shape": "bevelbox", "size": [2, 3, 4], "bevel": 0.25, "scale": [1, -2, 1])",
         2 * chamfered(2, 3, 4, 0.25)},
        {R"("shape": "wedge", "size": [2, 4, 6], "position": [5, 0, 0])", 24.0},
        {R"("shape": "cylinder", "radius": 1, "height": 3, "sides": 5, "rotation": [0, 0, 90])",
         3 * polygon(5, 1)},
        {R"("shape": "cone", "radius": 1, "height": 3, "sides": 7)", polygon(7, 1)},
        {R"("shape": "cone", "radius": 1, "topRadius": 0.5, "height": 3, "sides": 6)",
         (lowArea + highArea + std::sqrt(lowArea * highArea))},
        {R"("shape": "sphere", "radius": 1, "rings": 2, "sides": 4, "scale": [1, 1, -1])", 4.0 / 3.0},
        // An L of area 3: the concave corner needs its cap cut into ears.
        {R"("shape": "extrusion", "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]], "depth": 2)",
         6.0},
        {R"("shape": "extrusion", "points": [[0, 2], [1, 2], [1, 1], [2, 1], [2, 0], [0, 0]], "depth": 2, "scale": [-1, 1, 1])",
         6.0},
    };
    for (const Case& c : cases)
    {
        const ToolRun result = write(std::string(R"({ "meshes": [ { "name": "m", "parts": [ { )") + c.part +
                                     R"(, "colour": "black" } ] } ] })");
        ASSERT_EQ(result.status, 0) << c.part << "\n" << result.output;
        Geometry g;
        ASSERT_TRUE(g.read(readFile(output("tiny.geo")))) << c.part;
        int wrong = 0;
        EXPECT_NEAR(enclosedVolume(g, wrong), c.volume, 1e-4 * c.volume) << c.part;
        EXPECT_EQ(wrong, 0) << c.part;
    }
}

} // namespace
