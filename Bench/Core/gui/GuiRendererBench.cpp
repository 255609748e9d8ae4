// A screen of 1,000 atlas sprites through the GUI renderer: the draw calls it takes and the
// allocations of a steady frame.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/render/cGuiMaterialBgfx.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/gui/resources/cImageBgfx.h"
#include "Platform/bgfx/bgfx.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int kSprites = 1000;
constexpr int kAtlasSize = 1024;
// Gives 32 by 32 cells, 1024 in all, so kSprites can rise to 1024 before pictures would fall
// outside the atlas.
constexpr int kCell = 32; ///< Each sprite's picture is one cell of the atlas.
constexpr int kSize = 256;
constexpr int kWarmUpFrames = 5;
// All sprites share one atlas, so the draw calls should not grow with their number. The error text
// at the end spells this limit out and must change with it.
constexpr int kMaxDrawCalls = 16;

/// A surfaceless ES 2.0 context with a small frame buffer to draw into.
bool makeContext()
{
    // Runs once and keeps the answer, a failure included, so later calls do not try again. The
    // target is bound only if the context was made.
    static const bool made = benchsupport::makeOffscreenContext() && benchsupport::bindColourTarget(kSize);
    return made;
}

// A file that cannot be opened yields an empty string, not an error.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Widgets as a screen draws them: each sprite under its own transform, some turned, some faded.
void drawScreen(Tovk::cGuiRenderer& renderer, const std::vector<Tovk::shared_ptr<Tovk::cImage>>& sprites,
                Tovk::cGuiMaterial* material)
{
    renderer.begin({0, 0, kSize, kSize}, {float(kSize), float(kSize)});
    for (int i = 0; i < kSprites; ++i)
    {
        // Each sprite pushes before it multiplies and pops after it draws; otherwise the offsets
        // would add up from sprite to sprite.
        renderer.pushTransform(Tovk::eGuiTransform::Model);
        Tovk::sGuiTransform place;
        // Forty sprites to a row: number 85 lands in column 5 of row 2, at (30, 18), and the last,
        // 999, at (234, 216), still inside the 256-pixel target.
        place.translation(float(i % 40) * 6.0f, float(i / 40) * 9.0f);
        renderer.mulTransform(Tovk::eGuiTransform::Model, place);
        Tovk::sGuiRenderQuad quad{0, 0, 0, 0, 12, 12, 1, 1};
        // Every seventh sprite is faded and every fifth turned, so the batch has to carry both per
        // sprite; numbers 0, 35 and 70 are both at once.
        float opacity = i % 7 == 0 ? 0.5f : 1.0f;
        renderer.draw(&quad, 1, sprites[size_t(i)].get(), {1, 1, 1}, opacity, material,
                      i % 5 == 0 ? 0.4f : 0.0f);
        renderer.popTransform(Tovk::eGuiTransform::Model);
    }
    renderer.end();
    // Ending the bgfx frame here puts its submission into the measured time and allocations.
    bgfx::frame();
}

void ThousandAtlasSprites(benchmark::State& state)
{
    if (!makeContext())
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    bgfx::init();
    bgfx::reset(kSize, kSize);
    {
        // The inner scope destroys the sprites, atlas, material and manager before bgfx shuts
        // down, as they may hold bgfx resources.
        Tovk::cGuiManager manager;
        // The renderer writes its counts into the manager's statistics, the same object the loop
        // below clears and reads.
        auto* renderer = new Tovk::cGuiRendererBgfx(manager.getStatistics());
        manager.setRenderer(renderer);
        // The shipped material, found beside this source in the project tree.
        std::string materialText = readFile((std::filesystem::path(__FILE__).parent_path() /
                                             "../../../Content/gui/engine/gui-bgfx/default.gmt")
                                                .string());
        Tovk::shared_ptr<Tovk::cGuiMaterialBgfx> material = new Tovk::cGuiMaterialBgfx("default.gmt");
        material->load(materialText.data(), unsigned(materialText.size()));

        Tovk::shared_ptr<Tovk::cImageBgfx> atlas = new Tovk::cImageBgfx("atlas_image");
        std::vector<uint8_t> pixels(size_t(kAtlasSize) * kAtlasSize * 4, 200);
        atlas->load(pixels.data(), unsigned(pixels.size()), kAtlasSize, kAtlasSize,
                    Tovk::eImageFormat::RGBA8);
        std::vector<Tovk::shared_ptr<Tovk::cImage>> sprites;
        const int perRow = kAtlasSize / kCell;
        for (int i = 0; i < kSprites; ++i)
        {
            Tovk::shared_ptr<Tovk::cImage> sprite = new Tovk::cImageBgfx("sprite");
            // Cells are taken row by row: sprite 33 gets the cell at (32, 32) and sprite 999 the
            // one at (224, 992), which ends exactly at the atlas's lower edge.
            sprite->load(atlas.get(),
                         Tovk::sGuiRectanglei{i % perRow * kCell, i / perRow * kCell, kCell, kCell});
            sprites.push_back(sprite);
        }
        if (!material->isValid())
        {
            state.SkipWithError("the default material did not build");
            return;
        }
        // Buffers that grow during the first frames do so here; counted in the loop, they would
        // fail the run as allocations of a steady frame.
        for (int i = 0; i < kWarmUpFrames; ++i)
            drawScreen(*renderer, sprites, material.get());

        uint64_t allocations = 0;
        int drawCalls = 0;
        for (auto _ : state)
        {
            // Cleared by hand before each frame, so the value read afterwards is one frame's calls
            // and not a running total.
            manager.getStatistics()->drawCalls = 0;
            uint64_t before = AllocationCounter::count();
            drawScreen(*renderer, sprites, material.get());
            allocations += AllocationCounter::count() - before;
            drawCalls = manager.getStatistics()->drawCalls;
        }
        // This is the last frame's number, while the allocations are summed over the loop and
        // averaged by the library.
        state.counters["draw_calls"] = drawCalls;
        state.counters["allocations_per_frame"] =
            benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
        state.counters["sprites_per_second"] =
            benchmark::Counter(double(kSprites), benchmark::Counter::kIsIterationInvariantRate);
        // Turns both expectations into errors, so a regression shows as a failed run and not only
        // as a changed number. Only one is reported, the draw calls first.
        if (drawCalls > kMaxDrawCalls)
            state.SkipWithError("more than 16 draw calls for one atlas");
        else if (allocations != 0)
            state.SkipWithError("a steady frame allocated");
    }
    bgfx::shutdown();
}
// The fixed count spares the library its trial runs, each of which would set up bgfx and the atlas
// again.
BENCHMARK(ThousandAtlasSprites)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace
