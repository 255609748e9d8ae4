// Reading a model text as the loader gets it: a model of n meshes, each with a joint below it, a
// material of the model's own and a transform, read again after an unload. Bytes per second count
// the text, items per second the sub-nodes of the flattened tree.

#include "Fuzz/RendererHarness.h"
#include "r3d-bgfx/models/ModelResource.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

std::string modelText(int meshes)
{
    std::string text =
        "Materials { Material paint { Shader = \"shaders/model.shader\" float4 tint = [1 0.5 0.25 1] "
        "Sampler albedoMap { map = \"textures/car.png\" } } }\n"
        "Model car {\n  geometry = \"models/car.geo\"\n";
    for (int i = 0; i < meshes; ++i)
    {
        const std::string n = std::to_string(i);
        text += "  Mesh part" + n + " { material = \"#paint\" batchStart = " + std::to_string(i * 36) +
                " batchCount = 36 vertRStart = " + std::to_string(i * 24) +
                " vertREnd = " + std::to_string(i * 24 + 23) + " tx = " + n +
                ".5 ty = -0.25 rz = 90 sx = 1.5\n" + "    Joint joint" + n + " { jointIndex = " + n +
                " ry = 45 }\n  }\n";
    }
    return text + "}\n";
}

void ModelText(benchmark::State& state)
{
    static fuzzsupport::RendererHarness harness;
    const int meshes = int(state.range(0));
    const std::string text = modelText(meshes);
    auto* model = harness.add<r3dBgfx::ModelResource>(r3dBgfx::ResourceTypes::Model, "models/car.r3d");
    for (auto _ : state)
    {
        model->unload();
        model->load(text.c_str(), int(text.size()));
        benchmark::DoNotOptimize(model->getModelTpl());
    }
    if (!model->getModelTpl() || int(model->getModelTpl()->subNodes.size()) != 2 * meshes)
        state.SkipWithError("the model did not read whole");
    harness.drop(*model);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.SetItemsProcessed(int64_t(state.iterations()) * 2 * meshes);
}
BENCHMARK(ModelText)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

} // namespace
