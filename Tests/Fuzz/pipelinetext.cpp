// Pipeline texts come from the game data: any text must load into a pipeline with its render
// targets or leave it empty, and the pipeline must then survive a resize, a device rebuild and its
// release. Two game commands are registered, one with a parse function of its own.
#include "RendererHarness.h"

#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <cstddef>
#include <cstdint>

namespace
{

const char* parseStrength(r3dBgfx::PipelineCommand& command, r3dBgfx::Tokenizer& tok,
                          r3dBgfx::PipelineResource&)
{
    float strength = 0.0f;
    if (!tok.checkToken("{") || !tok.checkFloat("strength", strength) || !tok.checkToken("}"))
        return "Strength expected";
    r3dBgfx::PipeCmdParam param;
    param.setFloat(strength);
    command.params.push_back(param);
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;
    static const bool registered = []()
    {
        r3dBgfx::PipelineResource::registerCommand("DrawTerrainLightmap", nullptr, nullptr);
        r3dBgfx::PipelineResource::registerCommand("Glow", parseStrength, nullptr);
        return true;
    }();
    (void)registered;

    auto* pipeline =
        harness.add<r3dBgfx::PipelineResource>(r3dBgfx::ResourceTypes::Pipeline, "fuzz.pipeline");
    if (!pipeline)
        __builtin_trap();
    const bool loaded = pipeline->load(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!loaded && (!pipeline->getViews().empty() || !pipeline->getFrameBuffers().empty()))
        __builtin_trap();
    for (const r3dBgfx::PipelineView& view : pipeline->getViews())
        if (view.target != r3dBgfx::PipelineView::kTargetOutput &&
            view.target != r3dBgfx::PipelineView::kTargetShadowMap &&
            (view.target < 0 || view.target >= static_cast<int>(pipeline->getFrameBuffers().size())))
            __builtin_trap();

    pipeline->resize(size % 200 + 1, size % 100 + 1);
    r3dHandleBgfxReset(true);
    r3dHandleBgfxReset(false);
    harness.drop(*pipeline);
    r3dBgfx::Modules::getError();
    return 0;
}
