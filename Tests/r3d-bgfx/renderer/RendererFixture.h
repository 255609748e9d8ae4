#pragma once
// The renderer drawing the game's mesh shader and forward pipeline over the test program's GL
// context: geometry written as geometry files (so it can carry a skeleton), models from model
// text, a camera drawing into a texture that is read back, and the picture as a PNG.

#include "../geometry/GeometryFile.h"
#include "../scene/SceneFixture.h"

#include "Support/LightmapCommands.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/renderer/MeshRenderer.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"

#include <stb/stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rendertest
{

struct Vertex
{
    r3dBgfx::Vec3f position;
    r3dBgfx::Vec3f normal{0.0f, 1.0f, 0.0f};
    float u = 0.0f, v = 0.0f;
    std::array<uint8_t, 4> joints{0, 0, 0, 0};
    std::array<uint8_t, 4> weights{255, 0, 0, 0};
};

struct Mesh
{
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    /// A quad with corners a, b, c, d (counter-clockwise seen from the side normal points to).
    void quad(const r3dBgfx::Vec3f& a, const r3dBgfx::Vec3f& b, const r3dBgfx::Vec3f& c,
              const r3dBgfx::Vec3f& d, const r3dBgfx::Vec3f& normal, float uvScale = 1.0f)
    {
        const uint32_t base = uint32_t(vertices.size());
        const r3dBgfx::Vec3f corners[4] = {a, b, c, d};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i)
        {
            Vertex vertex;
            vertex.position = corners[i];
            vertex.normal = normal;
            vertex.u = uvs[i][0] * uvScale;
            vertex.v = uvs[i][1] * uvScale;
            vertices.push_back(vertex);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    /// An axis-aligned box from min to max with outward faces.
    void box(const r3dBgfx::Vec3f& lo, const r3dBgfx::Vec3f& hi)
    {
        using r3dBgfx::Vec3f;
        quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0});
        quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
        quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
        quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {0, 0, -1});
        quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {1, 0, 0});
        quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
    }
};

/// A geometry file of the mesh with jointCount identity inverse bind matrices.
inline geotest::Bytes geometryFile(const Mesh& mesh, int jointCount = 0)
{
    geotest::GeometryFile file;
    for (int j = 0; j < jointCount; ++j)
        file.joints.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    file.vertexCount = uint32_t(mesh.vertices.size());
    geotest::Stream positions{0, 12, {}}, normals{1, 6, {}}, uvs{6, 8, {}}, joints{4, 4, {}},
        weights{5, 4, {}};
    for (const Vertex& v : mesh.vertices)
    {
        positions.elements.f32(v.position.x).f32(v.position.y).f32(v.position.z);
        normals.elements.i16(int16_t(v.normal.x * 32767.0f))
            .i16(int16_t(v.normal.y * 32767.0f))
            .i16(int16_t(v.normal.z * 32767.0f));
        uvs.elements.f32(v.u).f32(v.v);
        for (int k = 0; k < 4; ++k)
        {
            joints.elements.u8(v.joints[size_t(k)]);
            weights.elements.u8(v.weights[size_t(k)]);
        }
    }
    file.streams = {positions, normals, uvs, joints, weights};
    file.indices = mesh.indices;
    return file.write();
}

/// A picture read back from the camera's target.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// x, y from the bottom left, as the target is laid out.
    std::array<int, 4> at(int x, int y) const
    {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    int brightness(int x, int y) const
    {
        const std::array<int, 4> p = at(x, y);
        return p[0] + p[1] + p[2];
    }

    /// Written top row first, so the file shows what the camera saw.
    void writePng(const std::string& path) const
    {
        std::vector<uint8_t> flipped(rgba.size());
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                      flipped.begin() + long(size_t(height - 1 - y) * row));
        stbi_write_png(path.c_str(), width, height, 4, flipped.data(), int(row));
    }
};

class RendererTest : public scenetest::SceneTest
{
protected:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 192;
    static constexpr int kNoMipmaps = 4;
    static constexpr const char* kShadowDefines = "#define _FLAG_SHADOWMAP\n";

    void SetUp() override
    {
        SceneTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game samples its shadow map without comparison and compares in the shader.
        ASSERT_TRUE(r3dSetOption(15, 1.0f));
        r3dSetShaderPreambles(kShadowDefines, kShadowDefines, kShadowDefines);
        r3dSetPipelinePreamble(kShadowDefines);
        shader = loadContent(r3dBgfx::ResourceTypes::Shader, "mesh.shader", "shaders/mesh.shader");
        testsupport::registerLightmapCommands();
        pipeline =
            loadContent(r3dBgfx::ResourceTypes::Pipeline, "forward.pipeline", "pipelines/forward.pipeline");
        ASSERT_NE(shader, 0);
        ASSERT_NE(pipeline, 0);
    }

    void TearDown() override
    {
        r3dSetShaderPreambles("", "", "");
        r3dSetPipelinePreamble("");
        SceneTest::TearDown();
    }

    static std::string readContent(const std::string& relative)
    {
        std::ifstream in(std::string(DT_SOURCE_DIR) + "/Content/r3d/engine/r3d-bgfx/" + relative,
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// A resource of the game's content, loaded; 0 when it does not load.
    static int loadContent(int type, const std::string& name, const std::string& relative)
    {
        const int handle = r3dAddResource(type, name.c_str(), 0);
        const std::string text = readContent(relative);
        if (handle == 0 || text.empty() || !r3dLoadResource(handle, text.c_str(), int(text.size())))
            return 0;
        return handle;
    }

    static int loadText(int type, const std::string& name, const std::string& text)
    {
        const int handle = r3dAddResource(type, name.c_str(), 0);
        if (handle == 0 || !r3dLoadResource(handle, text.c_str(), int(text.size())))
            return 0;
        return handle;
    }

    /// A geometry of the mesh with jointCount identity inverse bind matrices.
    static int geometry(const std::string& name, const Mesh& mesh, int jointCount = 0)
    {
        const geotest::Bytes bytes = geometryFile(mesh, jointCount);
        const int handle = r3dAddResource(r3dBgfx::ResourceTypes::Geometry, name.c_str(), 0);
        if (handle == 0 || !r3dLoadResource(handle, bytes.chars(), bytes.size()))
            return 0;
        return handle;
    }

    /// A model of one mesh over all of the geometry's indices and vertices.
    static int model(const std::string& name, const std::string& geometryName, const Mesh& mesh,
                     const std::string& material, const std::string& extra = "")
    {
        const std::string text =
            "Model m { geometry = " + geometryName + " Mesh body { material = " + material +
            " batchStart = 0 batchCount = " + std::to_string(mesh.indices.size()) +
            " vertRStart = 0 vertREnd = " + std::to_string(mesh.vertices.size() - 1) + " " + extra + " } }";
        return loadText(r3dBgfx::ResourceTypes::Model, name, text);
    }

    /// A texture of squares of two colours, square pixels across.
    static int checker(const std::string& name, int size, int square, uint32_t a, uint32_t b)
    {
        std::vector<uint32_t> pixels(size_t(size) * size_t(size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[size_t(y) * size_t(size) + size_t(x)] = ((x / square + y / square) % 2) ? a : b;
        return r3dCreateTexture(name.c_str(), size, size, 1, 1, kNoMipmaps, pixels.data());
    }

    /// A camera over the forward pipeline drawing into a kWidth x kHeight target.
    int camera(float x, float y, float z, float pitch, float yaw = 0.0f)
    {
        const int node = r3dAddCameraNode(1, "camera", pipeline);
        target = r3dCreateTexture("target", kWidth, kHeight, 1, 1, 0x20 | 0x200, nullptr);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::OutTexResI, target);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::ViewportWidthI, kWidth);
        r3dSetNodeParamI(node, r3dBgfx::CameraNodeParams::ViewportHeightI, kHeight);
        r3dSetupCameraView(node, 50.0f, float(kWidth) / float(kHeight), 0.5f, 200.0f);
        r3dSetNodeTransform(node, x, y, z, pitch, yaw, 0.0f, 1.0f, 1.0f, 1.0f);
        return node;
    }

    /// A sun with four stable-free cascades, shining along the light's -z.
    static int sun(float pitch, float yaw)
    {
        const float splits[4] = {12.0f, 24.0f, 48.0f, 96.0f};
        return sun(pitch, yaw, 4, splits);
    }

    /// The same with `cascades` cascades, split at the first `cascades` of `splits`.
    static int sun(float pitch, float yaw, int cascades, const float* splits)
    {
        const int node = r3dAddLightNode(1, "sun", 0, "LIGHTING", "SHADOWMAP");
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Directional);
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::ShadowMapCountI, cascades);
        for (int i = 0; i < cascades; ++i)
            r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowSplitsF, i, splits[i]);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowDepthMarginF, 0, 40.0f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowBiasF, 0, 0.002f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::RadiusF, 0, 1000.0f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 0, 0.9f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 1, 0.85f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 2, 0.8f);
        r3dSetNodeTransform(node, 0.0f, 30.0f, 0.0f, pitch, yaw, 0.0f, 1.0f, 1.0f, 1.0f);
        return node;
    }

    static int pointLight(float x, float y, float z, float radius, float r, float g, float b)
    {
        const int node = r3dAddLightNode(1, "lamp", 0, "LIGHTING", "SHADOWMAP");
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Point);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::RadiusF, 0, radius);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::FovF, 0, 360.0f);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 0, r);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 1, g);
        r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ColorF, 2, b);
        r3dSetNodeTransform(node, x, y, z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        return node;
    }

    /// Draws one frame through the camera and reads its target back.
    Picture draw(int cameraNode)
    {
        r3dRender(cameraNode);
        r3dFinalizeFrame();
        Picture picture;
        picture.rgba.resize(size_t(kWidth) * size_t(kHeight) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(target, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                                   int(picture.rgba.size())));
        bgfx::frame();
        bgfx::frame();
        return picture;
    }

    /// Where a world point lands in the camera's target, in pixels from the bottom left.
    static std::array<int, 2> project(int cameraNode, const r3dBgfx::Vec3f& point)
    {
        r3dBgfx::Modules::sceneMan().updateNodes();
        auto* cam =
            static_cast<r3dBgfx::CameraNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(cameraNode));
        const r3dBgfx::Vec4f clip =
            cam->getCullProjection() * (cam->getViewMatrix() * r3dBgfx::Vec4f(point, 1.0f));
        return {int(std::floor((0.5f + 0.5f * clip.x / clip.w) * float(kWidth))),
                int(std::floor((0.5f + 0.5f * clip.y / clip.w) * float(kHeight)))};
    }

    /// Pictures go beside the test's build output, for a person to look at.
    static std::string picturePath(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::filesystem::create_directories(dir);
        return (dir / (name + ".png")).string();
    }

    int shader = 0;
    int pipeline = 0;
    int target = 0;
};

} // namespace rendertest
