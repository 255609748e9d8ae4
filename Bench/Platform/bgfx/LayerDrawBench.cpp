// The cost of the graphics layer against the same draws made directly in GL, sorted by hand,
// and the allocations of a steady frame.

#include "../../Support/AllocationCounter.h"
#include "../../Support/OffscreenContext.h"
#include "Platform/bgfx/bgfx.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Both paths issue this many draws a frame into targets of the same size, so the two times differ
// only in how the draws reach GL.
constexpr int kDraws = 2000;
constexpr int kPrograms = 4;
constexpr int kSize = 64;

// Both paths compile this text. The layer fills u_modelViewProj from setTransform, while the plain
// GL path uploads it by hand.
const char* kVertex = R"(attribute vec3 a_position;
uniform mat4 u_modelViewProj;
void main() { gl_Position = u_modelViewProj * vec4(a_position, 1.0); }
)";

// The factor makes each program's source different: variant 2 multiplies by 3.0. Colours from
// makeDraws reach at most 255/1024, about 0.249, so even variant 3 with its factor of 4.0 keeps a
// single draw below 1.
std::string fragmentText(int variant)
{
    return "precision mediump float;\nuniform vec4 u_color;\nvoid main() { gl_FragColor = u_color * " +
           std::to_string(variant + 1) + ".0; }\n";
}

/// A surfaceless ES 2.0 context with a small frame buffer to draw into.
bool makeContext()
{
    // The static runs this once and remembers a failure as well. The target is bound only if the
    // context was made, since its GL calls need a current context.
    static const bool made = benchsupport::makeOffscreenContext() && benchsupport::bindColourTarget(kSize);
    return made;
}

// Wraps GLSL text in the header this layer's createShader is given. The length written before the
// text counts the closing zero, hence size() + 1, and is in the machine's own byte order. The
// vector dies on return, so its bytes go out through bgfx::copy.
const bgfx::Memory* shaderBinary(const std::string& text, bool vertex)
{
    std::vector<uint8_t> bytes = {uint8_t(vertex ? 'V' : 'F'), 'S', 'H', 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    uint32_t size = uint32_t(text.size() + 1);
    const uint8_t* sizeBytes = reinterpret_cast<const uint8_t*>(&size);
    bytes.insert(bytes.end(), sizeBytes, sizeBytes + 4);
    bytes.insert(bytes.end(), text.c_str(), text.c_str() + size);
    return bgfx::copy(bytes.data(), uint32_t(bytes.size()));
}

// One draw as both paths read it. The model matrix is column-major, with the translation in
// elements 12 and 13, so GL takes it without transposing.
struct DrawItem
{
    int program;
    float colour[4];
    float model[16];
};

// Fills the list from a fixed seed, so every run draws the same scene with the programs in mixed
// order, which leaves the layer something to sort.
std::vector<DrawItem> makeDraws()
{
    std::vector<DrawItem> draws(kDraws);
    uint32_t seed = 12345;
    for (DrawItem& draw : draws)
    {
        // Unsigned arithmetic wraps by definition. The first step turns 12345 into 87628868, which
        // gives program 1337 % 4 = 1, x = (68 - 100) / 100 = -0.32 and y = 0.
        seed = seed * 1664525u + 1013904223u;
        draw.program = int(seed >> 16) % kPrograms;
        for (int i = 0; i < 4; ++i)
            draw.colour[i] = float((seed >> (i * 8)) & 0xFF) / 1024.0f;
        float model[16] = {0.05f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        model[12] = float(int(seed % 200) - 100) / 100.0f;
        model[13] = float(int((seed >> 8) % 200) - 100) / 100.0f;
        std::memcpy(draw.model, model, sizeof(model));
    }
    return draws;
}

/// The layer's frame against hand-sorted GL; "ratio" is the layer's time over the GL time.
void LayerVersusHandSortedGl(benchmark::State& state)
{
    if (!makeContext())
    {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    GLint framebuffer = 0;
    // Remembered before the layer starts, because the layer draws into a target of its own and
    // glFrame must find its way back to this one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    bgfx::init();
    bgfx::reset(kSize, kSize);
    bgfx::VertexDecl decl;
    decl.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    bgfx::VertexBufferHandle vb = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
    bgfx::IndexBufferHandle ib = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
    bgfx::UniformHandle colour = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
    // A per-view value as the renderer sets its light table once a view; no program reads it.
    bgfx::UniformHandle viewValue = bgfx::createUniform("uview_bench", bgfx::UniformType::Vec4);
    const float viewValueData[4] = {1, 2, 3, 4};
    bgfx::ProgramHandle programs[kPrograms];
    for (int p = 0; p < kPrograms; ++p)
        programs[p] = bgfx::createProgram(bgfx::createShader(shaderBinary(kVertex, true)),
                                          bgfx::createShader(shaderBinary(fragmentText(p), false)), true);
    std::vector<DrawItem> draws = makeDraws();
    // There is no window, so the layer draws into a target of the same size as the GL path's.
    bgfx::FrameBufferHandle target = bgfx::createFrameBuffer(kSize, kSize, bgfx::TextureFormat::RGBA8);
    bgfx::setViewFrameBuffer(0, target);

    // The same draws in plain GL, sorted by program beforehand.
    std::vector<DrawItem> sorted = draws;
    // Sorting happens outside the timed loop, so the GL time is that of an already ordered list.
    // Additive blending gives the same sum in either order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.program < b.program; });
    GLuint glPrograms[kPrograms];
    GLint glColour[kPrograms];
    GLint glMvp[kPrograms];
    for (int p = 0; p < kPrograms; ++p)
    {
        GLuint vs = glCreateShader(GL_VERTEX_SHADER);
        GLuint fs = glCreateShader(GL_FRAGMENT_SHADER);
        std::string fragment = fragmentText(p);
        const char* vsText = kVertex;
        const char* fsText = fragment.c_str();
        glShaderSource(vs, 1, &vsText, nullptr);
        glShaderSource(fs, 1, &fsText, nullptr);
        glCompileShader(vs);
        glCompileShader(fs);
        glPrograms[p] = glCreateProgram();
        glAttachShader(glPrograms[p], vs);
        glAttachShader(glPrograms[p], fs);
        // A bound location takes effect only at the next link, so this must come before
        // glLinkProgram. glFrame relies on the position being attribute 0.
        glBindAttribLocation(glPrograms[p], 0, "a_position");
        glLinkProgram(glPrograms[p]);
        // Locations exist only after linking and may differ between programs, so they are kept per
        // program.
        glColour[p] = glGetUniformLocation(glPrograms[p], "u_color");
        glMvp[p] = glGetUniformLocation(glPrograms[p], "u_modelViewProj");
    }
    GLuint glVb = 0;
    GLuint glIb = 0;
    glGenBuffers(1, &glVb);
    glGenBuffers(1, &glIb);
    glBindBuffer(GL_ARRAY_BUFFER, glVb);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, glIb);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);

    // Records all draws in their unsorted order, then runs them in frame(). Transform, uniform,
    // buffers, state and program are set anew before every submit, as a renderer with unrelated
    // objects would do.
    auto layerFrame = [&]()
    {
        bgfx::setViewRect(0, 0, 0, kSize, kSize);
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR, 0x000000FF);
        bgfx::setUniform(viewValue, viewValueData);
        bgfx::touch(0);
        for (const DrawItem& draw : draws)
        {
            bgfx::setTransform(draw.model);
            bgfx::setUniform(colour, draw.colour);
            bgfx::setVertexBuffer(vb);
            bgfx::setIndexBuffer(ib);
            bgfx::setState(BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE | BGFX_STATE_BLEND_ADD);
            bgfx::setProgram(programs[draw.program]);
            bgfx::submit(0);
        }
        bgfx::frame();
        // Waits for GL to complete, so that the work of this frame is not charged to the plain GL
        // frame that follows.
        glFinish();
    };
    auto glFrame = [&]()
    {
        // The layer's frame has left its own bindings and state behind, so everything these draws
        // depend on is set again here.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDisable(GL_DEPTH_TEST);
        glBindBuffer(GL_ARRAY_BUFFER, glVb);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, glIb);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glEnableVertexAttribArray(0);
        // No program index equals -1, so the first draw always selects its program. With the
        // sorted list there are at most four glUseProgram calls a frame.
        int current = -1;
        for (const DrawItem& draw : sorted)
        {
            if (draw.program != current)
            {
                current = draw.program;
                glUseProgram(glPrograms[current]);
            }
            // The model matrix alone serves as the full transform, as no view or projection is set
            // for the layer either.
            glUniformMatrix4fv(glMvp[current], 1, GL_FALSE, draw.model);
            glUniform4fv(glColour[current], 1, draw.colour);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glDisableVertexAttribArray(0);
        glFinish();
    };

    // The driver builds its pipeline variants in the first frames; a steady frame comes after.
    constexpr int kWarmUpFrames = 10;
    // Both paths are warmed up, as either could otherwise carry first-use costs into the
    // measurement.
    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        layerFrame();
        glFrame();
    }
    double layerSeconds = 0.0;
    double glSeconds = 0.0;
    uint64_t allocations = 0;
    uint64_t driverAllocations = 0; // the driver's own, seen in the plain GL frame
    // The two frames alternate within each iteration, so a change in the machine's load touches
    // both sums. The counter sees operator new only; memory a driver takes straight from malloc
    // does not appear.
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        uint64_t before = AllocationCounter::count();
        layerFrame();
        allocations += AllocationCounter::count() - before;
        auto middle = std::chrono::steady_clock::now();
        before = AllocationCounter::count();
        glFrame();
        driverAllocations += AllocationCounter::count() - before;
        auto end = std::chrono::steady_clock::now();
        layerSeconds += std::chrono::duration<double>(middle - start).count();
        glSeconds += std::chrono::duration<double>(end - middle).count();
    }
    // A ratio of the summed times: 30 ms against 20 ms gives 1.5, and below 1 the layer is the
    // faster one.
    state.counters["ratio"] = glSeconds > 0 ? layerSeconds / glSeconds : 0.0;
    state.counters["allocations_per_frame"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
    state.counters["gl_allocations_per_frame"] =
        benchmark::Counter(double(driverAllocations), benchmark::Counter::kAvgIterations);

    for (GLuint p : glPrograms)
        glDeleteProgram(p);
    glDeleteBuffers(1, &glVb);
    glDeleteBuffers(1, &glIb);
    bgfx::shutdown();
}
// The reported time covers a layer frame and a GL frame together, so the counters hold the
// comparison. A fixed count also spares the setup from being repeated while the library searches
// for one.
BENCHMARK(LayerVersusHandSortedGl)->Unit(benchmark::kMillisecond)->Iterations(50);
} // namespace
