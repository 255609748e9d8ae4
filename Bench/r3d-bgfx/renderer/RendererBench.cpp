// One camera's frame through the renderer: n models of one box each spread over a square in view,
// lit by a sun and the light table, each drawn by the mesh render function. Submitting 10,000
// nodes should cost at most twelve times 1,000; the counter checks that a steady frame allocates
// nothing once every list has grown.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int kTargetSize = 128;

// The material sets no colour, so matDiffuseCol keeps its default of white. A face turned to the
// light gets a factor of 1.3 and one turned away 0.3. The shader reads one light's direction and
// colour, so the lamps do not change the picture.
const char* const kShader = R"([[PARAMETERS]]
float4 matDiffuseCol = { 1, 1, 1, 1 }
[[CONTEXTS]]
context AMBIENT { VertexShader = VS PixelShader = FS }
[[VS]]
attribute vec3 a_position;
attribute vec4 a_normal;
uniform mat4 u_viewProj;
uniform mat4 u_model[BGFX_CONFIG_MAX_BONES];
varying vec3 v_normal;
void main()
{
    v_normal = mat3(u_model[0]) * a_normal.xyz;
    gl_Position = u_viewProj * u_model[0] * vec4(a_position, 1.0);
}
[[FS]]
precision mediump float;
uniform vec4 matDiffuseCol;
uniform vec4 lightDir;
uniform vec4 lightColor;
varying vec3 v_normal;
void main()
{
    gl_FragColor = matDiffuseCol * (0.3 + max(dot(normalize(v_normal), -lightDir.xyz), 0.0)) * lightColor;
}
)";

// The first view only clears. The second generates the light data before it draws, and its context
// name must match the one declared in kShader.
const char* const kPipeline = R"(View v {
    Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } }
}
View scene {
    GenerateLightData { generateMask = true }
    DrawRenderable { context = AMBIENT useFirstLight = true }
})";

/// A surfaceless ES 2.0 context; the camera draws into a texture of its own.
bool makeContext()
{
    return benchsupport::makeOffscreenContext();
}

/// A box of 12 triangles around the origin, half a unit across.
int boxGeometry()
{
    const int geometry = r3dAddResource(r3dBgfx::ResourceTypes::Geometry, "box.geo", 0);
    if (!r3dLoadGeometry(geometry, 8, 36))
        return 0;
    auto* xyz = static_cast<float*>(r3dMapResStream(geometry, 200, 0, 205, false, true));
    // The bits of i pick the corner: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (0.25, 0,
    // 0.25). The box stands on its origin, with y from 0 to 0.5.
    for (int i = 0; i < 8; ++i)
    {
        xyz[3 * i + 0] = (i & 1) ? 0.25f : -0.25f;
        xyz[3 * i + 1] = (i & 2) ? 0.5f : 0.0f;
        xyz[3 * i + 2] = (i & 4) ? 0.25f : -0.25f;
    }
    r3dUnmapResStream(geometry);
    // Six faces of two triangles each, wound counter-clockwise as seen from outside; a changed
    // order would turn a face inward.
    static const uint16_t kIndices[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    auto* indices = static_cast<uint16_t*>(r3dMapResStream(geometry, 200, 0, 204, false, true));
    std::copy(kIndices, kIndices + 36, indices);
    r3dUnmapResStream(geometry);
    return geometry;
}

// Builds the scene from texts and arrays in memory, warms it up, then times whole frames and
// reports draws and allocations for the timed frames alone.
void RenderNodes(benchmark::State& state)
{
    if (!makeContext() || !bgfx::init())
    {
        state.SkipWithError("no GL ES 2.0 context");
        return;
    }
    bgfx::reset(kTargetSize, kTargetSize);
    r3dInit(nullptr);
    const int count = int(state.range(0));
    {
        // Resources refer to each other by name: the material names the shader, the model names
        // the material and the geometry. The names given to r3dAddResource must therefore match
        // those in the texts.
        const int shader = r3dAddResource(r3dBgfx::ResourceTypes::Shader, "bench.shader", 0);
        r3dLoadResource(shader, kShader, int(std::char_traits<char>::length(kShader)));
        const std::string material = "Shader = bench.shader";
        const int mat = r3dAddResource(r3dBgfx::ResourceTypes::Material, "bench.material", 0);
        r3dLoadResource(mat, material.c_str(), int(material.size()));
        boxGeometry();
        // The ranges describe the data of boxGeometry(): 36 indices, and vertices 0 to 7 with the
        // last one included.
        const std::string modelText = "Model m { geometry = box.geo Mesh body { material = bench.material "
                                      "batchStart = 0 batchCount = 36 vertRStart = 0 vertREnd = 7 } }";
        const int model = r3dAddResource(r3dBgfx::ResourceTypes::Model, "box.r3d", 0);
        r3dLoadResource(model, modelText.c_str(), int(modelText.size()));

        // The same square whatever the count, so every node is in view and is drawn.
        int side = 1;
        // Finds the smallest square grid that holds all nodes: 32 for 1000 nodes, since 31 * 31 is
        // only 961, and 100 for 10000.
        while (side * side < count)
            ++side;
        for (int i = 0; i < count; ++i)
        {
            const int node = r3dAddModel(1, model);
            // The spacing shrinks as the grid grows, so x stays in -20 to 20 and z in -40 to 0.
            // With a side of 32, node 33 is in column 1 of row 1, at x = -18.75 and z = -38.75.
            const float x = -20.0f + 40.0f * float(i % side) / float(side);
            const float z = -40.0f + 40.0f * float(i / side) / float(side);
            r3dSetNodeTransform(node, x, 0.0f, z, 0, 0, 0, 1, 1, 1);
        }
        const int sun = r3dAddLightNode(1, "sun", 0, "LIGHTING", "SHADOWMAP");
        // No kind is set here, so the sun keeps the light node's default, while the lamps below
        // ask for Point.
        r3dSetNodeParamF(sun, r3dBgfx::LightNodeParams::RadiusF, 0, 1000.0f);
        r3dSetNodeTransform(sun, 0, 20, 0, -60, 20, 0, 1, 1, 1);
        // Eight lamps stand in a row from x = -15 to 13. With 4 units between them and a radius of
        // 6, neighbours overlap.
        for (int l = 0; l < 8; ++l)
        {
            const int lamp = r3dAddLightNode(1, "lamp", 0, "LIGHTING", "SHADOWMAP");
            r3dSetNodeParamI(lamp, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Point);
            r3dSetNodeParamF(lamp, r3dBgfx::LightNodeParams::RadiusF, 0, 6.0f);
            r3dSetNodeTransform(lamp, -15.0f + 4.0f * float(l), 1, -20, 0, 0, 0, 1, 1, 1);
        }
    }
    const int pipeline = r3dAddResource(r3dBgfx::ResourceTypes::Pipeline, "bench.pipeline", 0);
    r3dLoadResource(pipeline, kPipeline, int(std::char_traits<char>::length(kPipeline)));
    const int camera = r3dAddCameraNode(1, "camera", pipeline);
    // The target has the viewport's size, so the pixel work is small and the same for both node
    // counts.
    const int target = r3dCreateTexture("target", kTargetSize, kTargetSize, 1, 1, 0x20 | 0x200, nullptr);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::OutTexResI, target);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportWidthI, kTargetSize);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportHeightI, kTargetSize);
    r3dSetupCameraView(camera, 70.0f, 1.0f, 0.5f, 200.0f);
    r3dSetNodeTransform(camera, 0, 30, 15, -60, 0, 0, 1, 1, 1);

    // Two frames grow every list to its steady size.
    for (int warm = 0; warm < 2; ++warm)
    {
        r3dRender(camera);
        r3dFinalizeFrame();
        bgfx::frame();
    }
    // Read only to reset the counter; otherwise the warm-up frames would be counted in
    // draws/frame.
    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    const uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        // The same three calls as in the warm-up, so the lists have already reached the size these
        // frames need.
        r3dRender(camera);
        r3dFinalizeFrame();
        bgfx::frame();
    }
    // Taken before the counters are filled in, because adding entries to state.counters can
    // allocate too.
    const uint64_t allocations = AllocationCounter::count() - before;
    state.counters["allocations/frame"] = double(allocations) / double(state.iterations());
    state.counters["draws/frame"] =
        double(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true)) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    // Shut down in the reverse of the start order, the engine before the bgfx it draws with.
    r3dRelease();
    bgfx::shutdown();
}
// The node count grows tenfold, so a limit of twelve times leaves a fifth above linear growth.
BENCHMARK(RenderNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
