/*
 * Sets up the renderer's device objects and turns a camera's pipeline into bgfx views and draws.
 * render gathers lights and frustums, then walks the pipeline's views: setupView prepares the bgfx
 * view in _view and runCommand acts on it, either at once or by recording into _commands. Culling
 * comes after that walk, then the shared uniform block, then the registered draw functions, which
 * receive the recorded commands. _camera, _view, _frustums, _commands and the per-view sampler
 * lists carry state between these steps. init must succeed before render, and initRenderers is a
 * separate call that init does not make.
 */
#include "r3d-bgfx/renderer/Renderer.h"

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"
#include "r3d-bgfx/scene/SceneManager.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace r3dBgfx
{

namespace
{
// Must stay a power of two, because useScratchBuf rounds addresses with a bit mask built from it.
constexpr uintptr_t kScratchAlignment = 16;
// UINT8_MAX, which bgfx takes as its default for a color attachment without a palette entry.
// setupView fills the seven slots after the first with it.
constexpr uint8_t kNoPaletteEntry = 255;

/// The six planes of a frustum in the order the culling lists take them.
void copyPlanes(const Frustum& frustum, Plane out[Frustum::PlaneCount])
{
    for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
        out[i] = frustum.getPlane(i);
}

} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer()
{
    // Destroying handles needs a running device, so this part is skipped once bgfx has no caps.
    // The render functions' release hooks below run either way.
    if (bgfx::getCaps())
    {
        releaseShadowFB();
        destroyDeviceObjects();
    }
    deinitRenderers();
}

// Creates the device objects first and the shadow map second. A failed shadow map is only logged
// and the result is still true. Calling it again is allowed, since createDeviceObjects drops the
// previous set first.
bool Renderer::init()
{
    // Without a running graphics device nothing the renderer needs can be made.
    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps)
        return false;

    // Static, so the message is printed once per process, even when reset(false) runs init again.
    static bool reported = false;
    if (!reported)
    {
        reported = true;
        std::fprintf(stderr, "STUBBED: %s at %s (%s:%d)\n", "texNPOT, multisampling caps missing", __func__,
                     "r3dRenderer", __LINE__);
    }

    createDeviceObjects();

    const uint32_t size = static_cast<uint32_t>(Modules::config().ShadowMapSize);
    if (!createShadowFB(size, size))
        Modules::log().write(LogLevel::Error, "Failed to create shadow map");

    // finalizeFrame reads this timer, so it has to be running from here on.
    Modules::stats().getTimer(EngineStats::FrameTime)->setEnabled(true);
    return true;
}

// The two calls form a pair: after reset(true) every handle is invalid, and reset(false) rebuilds
// the renderer's own objects before the init hooks of the registered functions run.
void Renderer::reset(bool release)
{
    if (release)
    {
        releaseShadowFB();
        // The device goes with everything made on it; the handles only need forgetting.
        destroyDeviceObjects();
        deinitRenderers();
    }
    else
    {
        init();
        initRenderers();
    }
}

// Only stores the entry; the init hook waits for the next initRenderers. Any of the three
// functions may be null, as each is tested before it is called. Duplicates are not filtered, so a
// node type registered twice is drawn twice.
void Renderer::registerRenderFunc(int nodeType, RenderDrawFunc draw, RenderInitFunc init,
                                  RenderReleaseFunc release)
{
    _renderFuncs.push_back({nodeType, draw, init, release});
}

void Renderer::initRenderers()
{
    for (const RenderFuncListItem& item : _renderFuncs)
        if (item.init)
            item.init();
}

void Renderer::deinitRenderers()
{
    for (const RenderFuncListItem& item : _renderFuncs)
        if (item.release)
            item.release();
}

void Renderer::createDeviceObjects()
{
    // Drops whatever an earlier call made, so repeated initialization does not leak handles. It
    // does nothing the first time, when _deviceObjects is still false.
    destroyDeviceObjects();

    _positionLayout.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
    _colorUniform = bgfx::createUniform("color", bgfx::UniformType::Vec4, 1);

    static const char* const kDebugVertex =
        "uniform mat4 u_viewProj;\n"
        "uniform mat4 u_model[1];\n"
        "attribute vec3 a_position;\n"
        "void main()\n"
        "{\n"
        "    gl_Position = u_viewProj * u_model[0] * vec4(a_position, 1.0);\n"
        "}\n";
    static const char* const kDebugFragment = "uniform lowp vec4 color;\n"
                                              "void main()\n"
                                              "{\n"
                                              "    gl_FragColor = color;\n"
                                              "}\n";
    // The uniform named color in this fragment text matches _colorUniform, created above. No other
    // uniform handles are wanted, hence the two nulls.
    createShaderComb(kDebugVertex, kDebugFragment, _debugCombination, nullptr, nullptr);

    // Six indices for each quad of four vertices, so every batch of quads can share one buffer.
    // bgfx takes ownership of this memory in createIndexBuffer, so it is not freed here.
    const bgfx::Memory* quads = bgfx::alloc(kQuadCount * 6 * sizeof(uint16_t));
    auto* indices = reinterpret_cast<uint16_t*>(quads->data);
    for (uint32_t k = 0; k < kQuadCount; ++k)
    {
        // Quad 1 starts at vertex 4 and yields 4, 5, 6 and 6, 7, 4. The last quad, 2047, ends at
        // vertex 8191, well inside 16 bits; raising kQuadCount above 16384 would wrap the indices.
        const uint16_t first = static_cast<uint16_t>(4 * k);
        const uint16_t quad[6] = {
            first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 2), uint16_t(first + 3), first};
        std::memcpy(indices + 6 * k, quad, sizeof(quad));
    }
    _quadIndexBuffer = bgfx::createIndexBuffer(quads);

    // A depth format, because setupShadowSampler binds this texture in place of a shadow map.
    _placeholderTexture =
        bgfx::createTexture2D(4, 4, 1, 1, bgfx::TextureFormat::D16, BGFX_TEXTURE_NONE, nullptr);

    createPrimitives();
    createGeneralUniforms();
    // New device objects hold none of the data sent before, so both flags are cleared to force the
    // next upload even when the contents have not changed.
    _frameUniformsSent = false;
    _lightMaskSent = false;
    _deviceObjects = true;
}

// Guarded by _deviceObjects, so a second call, such as the destructor's after reset(true), returns
// at once. The shadow frame buffer is not handled here; callers release it through
// releaseShadowFB.
void Renderer::destroyDeviceObjects()
{
    if (!_deviceObjects)
        return;
    _deviceObjects = false;
    // Resets the handle after destroying it, so that a later isValid test cannot pass for an
    // object that is gone.
    auto destroyVb = [](bgfx::VertexBufferHandle& handle)
    {
        if (bgfx::isValid(handle))
            bgfx::destroyVertexBuffer(handle);
        handle = {bgfx::kInvalidHandle};
    };
    auto destroyIb = [](bgfx::IndexBufferHandle& handle)
    {
        if (bgfx::isValid(handle))
            bgfx::destroyIndexBuffer(handle);
        handle = {bgfx::kInvalidHandle};
    };
    destroyVb(_cubeVertices);
    destroyVb(_sphereVertices);
    destroyVb(_coneVertices);
    destroyVb(_fsTriangleVertices);
    destroyVb(_planeLineVertices);
    destroyIb(_cubeIndices);
    destroyIb(_sphereIndices);
    destroyIb(_coneIndices);
    destroyIb(_quadIndexBuffer);
    if (bgfx::isValid(_debugCombination.program))
        bgfx::destroyProgram(_debugCombination.program);
    _debugCombination.program = {bgfx::kInvalidHandle};
    if (bgfx::isValid(_colorUniform))
        bgfx::destroyUniform(_colorUniform);
    _colorUniform = {bgfx::kInvalidHandle};
    if (bgfx::isValid(_placeholderTexture))
        bgfx::destroyTexture(_placeholderTexture);
    _placeholderTexture = {bgfx::kInvalidHandle};
    if (bgfx::isValid(_lightMaskTexture))
        bgfx::destroyTexture(_lightMaskTexture);
    _lightMaskTexture = {bgfx::kInvalidHandle};
    destroyGeneralUniforms();
    // Points at a combination whose program may have gone with the device, so it must not survive
    // as the bound one.
    _combination = nullptr;
}

void Renderer::finalizeFrame()
{
    StatManager& stats = Modules::stats();
    Timer* frameTimer = stats.getTimer(EngineStats::FrameTime);
    // The returned value is dropped; the call is made for its true argument, which clears the old
    // total so that the increment below leaves just this frame's time.
    stats.getStat(EngineStats::FrameTime, true);
    stats.incStat(EngineStats::FrameTime, frameTimer->getElapsedTimeMS());
    frameTimer->reset();
}

// Grows but never shrinks. Growing replaces the allocation without copying, so earlier contents
// are lost and earlier pointers dangle.
unsigned char* Renderer::useScratchBuf(uint32_t size)
{
    if (size > _scratchBufSize)
    {
        // The 15 extra bytes leave room to move the start up to the next multiple of 16 and still
        // have size bytes behind it.
        _scratchBuf.reset(new unsigned char[size + kScratchAlignment - 1]);
        _scratchBufSize = size;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(_scratchBuf.get());
    // Rounds up to a multiple of 16: an address ending in 0x09 becomes one ending in 0x10, so the
    // result starts 7 bytes into the allocation. An aligned address stays as it is.
    const uintptr_t aligned = (address + kScratchAlignment - 1) & ~(kScratchAlignment - 1);
    return _scratchBuf.get() + (aligned - address);
}

void Renderer::setViewName(uint8_t view, const char* name)
{
    bgfx::setViewName(view, name);
}

// Also returns Count when no device is running, so callers have one value to test for failure.
bgfx::TextureFormat::Enum Renderer::getPreferredDepthFormat()
{
    const bgfx::Caps* caps = bgfx::getCaps();
    if (!caps)
        return bgfx::TextureFormat::Count;
    // The map is rendered into and then sampled, so it must be both a texture and an attachment.
    constexpr uint8_t kNeeded = BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
    for (bgfx::TextureFormat::Enum format : {bgfx::TextureFormat::D16, bgfx::TextureFormat::D24,
                                             bgfx::TextureFormat::D32, bgfx::TextureFormat::D32F})
    {
        // Compares with the whole mask, since a format with only one of the two capabilities would
        // pass a plain nonzero test.
        if ((caps->formats[format] & kNeeded) == kNeeded)
            return format;
    }
    return bgfx::TextureFormat::Count;
}

void Renderer::addRenderableCommand(uint8_t view, unsigned context, int frustumIndex, LightNode* light)
{
    // Index 3 gives mask 8. Index -1 becomes 255 and gives mask 0, so no frustum is selected. The
    // test against 32 is needed because shifting a 32-bit value by 32 or more is undefined.
    const unsigned index = static_cast<unsigned>(frustumIndex) & 255u;
    const uint32_t mask = index < 32 ? (1u << index) : 0u;
    _commands.push_back({view, static_cast<uint32_t>(context), mask, light});
    bgfx::setViewSeq(view, false);
}

// Submits at once into the current view, unlike scene passes, which are recorded for later. Null,
// a resource of another type or a material that setMaterial cannot bind draws nothing.
void Renderer::drawFSQuad(Resource* material, unsigned context)
{
    if (!material || material->getType() != ResourceTypes::Material)
        return;
    if (!setMaterial(_view, static_cast<MaterialResource*>(material), nullptr, context, nullptr, 0, 0,
                     nullptr))
        return;
    // Sequential mode makes bgfx keep submission order in this view, so successive full-screen
    // passes are not sorted by state.
    bgfx::setViewSeq(_view, true);
    // One triangle of three vertices covers the screen, so no index buffer is needed.
    bgfx::setVertexBuffer(_fsTriangleVertices, 0, 3);
    bgfx::submit(_view, 0);
}

// Follows the order of the scene's visible light list, so it depends on that list having been
// collected for this render. Returns null when no directional light is in it.
LightNode* Renderer::firstDirectionalLight() const
{
    for (const VisibleLightItem& item : Modules::visScene().getVisibleLights())
    {
        auto* light = static_cast<LightNode*>(item.light);
        if (light && light->getKind() == LightKinds::Directional)
            return light;
    }
    return nullptr;
}

// The order of the steps matters: lights before their frustums, frustums before the views'
// commands that refer to them, and culling before the draw functions that use its result. Without
// a camera or pipeline it returns before touching any state.
void Renderer::render(CameraNode* camera, const std::unordered_set<void*>* filter)
{
    if (!camera || !camera->getPipeline())
        return;
    _camera = camera;
    PipelineResource& pipeline = *camera->getPipeline();
    Modules::sceneMan().updateNodes();
    // Cleared at the start, not the end, so getFrustums still describes the last render after it
    // returns.
    _frustums.clear();

    Scene& scene = Modules::visScene();
    const uint32_t features = pipeline.getFeatureFlags();
    if (features & PipelineFeatures::LightData)
        scene.collectLights(camera->getFrustum(), SceneNodeFlags::Drawn, filter);
    Plane planes[Frustum::PlaneCount];
    if (features & PipelineFeatures::Renderables)
    {
        copyPlanes(camera->getFrustum(), planes);
        // Added first, so the camera's frustum gets index 0, the index DrawRenderable passes to
        // addRenderableCommand.
        _frustums.add(planes, SceneNodeFlags::Drawn, -1);
    }
    if (features & (PipelineFeatures::ForwardLightLoop | PipelineFeatures::ShadowMaps))
    {
        // Taken by reference, because the frustum indices are written back into the scene's own
        // items.
        for (VisibleLightItem& item : scene.getVisibleLights())
        {
            auto* light = static_cast<LightNode*>(item.light);
            if (features & PipelineFeatures::ForwardLightLoop)
            {
                copyPlanes(light->getVolume(), planes);
                item.lightFrustum = _frustums.add(planes, SceneNodeFlags::Drawn, 0);
            }
            if (light->getShadowMapCount() > 0)
            {
                // Fills _casterPlanes for this light. The planes are added right away, as the
                // member is reused for the next light.
                generateShadowFrustums(light);
                // A caster volume has twelve planes, twice what one frustum entry takes, so it
                // becomes two entries. The second is given the index of the first, and its own
                // index is the one kept in the item.
                const int caster = _frustums.add(_casterPlanes[0], SceneNodeFlags::Drawn, -1);
                item.shadowFrustum =
                    _frustums.add(_casterPlanes[0] + Frustum::PlaneCount, SceneNodeFlags::Drawn, caster);
            }
        }
    }

    // Views are numbered upward from the camera's start view. With start view 3, an ordinary view,
    // a generator and another ordinary view, the ordinary ones get ids 3 and 4.
    _view = static_cast<uint8_t>(camera->getStartView() & 0xFF);
    uint8_t paletteIndex = 0;
    for (const PipelineView& pipelineView : pipeline.getViews())
    {
        // A generator's commands run without a view of its own: nothing is set up, and _view keeps
        // the id that the next ordinary view will use.
        if (!pipelineView.isGenerator)
            setupView(pipelineView, paletteIndex);
        for (const PipelineCommand& command : pipelineView.commands)
            runCommand(command);
        if (!pipelineView.isGenerator)
            ++_view;
    }

    {
        const bool timed = Modules::config().TimeStatistics;
        Timer* timer = Modules::stats().getTimer(EngineStats::CullingTime);
        if (timed)
            timer->setEnabled(true);
        // One pass serves all recorded commands, each of which picks its frustum through its mask.
        scene.collectRenderables(_frustums, filter);
        if (timed)
            timer->setEnabled(false);
    }

    writeFrameUniforms();

    if (!_commands.empty())
    {
        // Each function receives the whole command array and filters it itself. The pointer goes
        // straight into _commands, so a draw function must not record further commands: growth
        // could move the array.
        for (const RenderFuncListItem& item : _renderFuncs)
            if (item.draw)
                item.draw(camera->getPosition(), _commands.data(), static_cast<unsigned>(_commands.size()));
        _commands.clear();
    }
    // Comes after the draws because they may still look up the view's bindings. The lists hold raw
    // texture pointers, so those textures must stay alive until here.
    clearViewSamplers();
}

// Resolves the target to a frame buffer and rectangle, then sets clear, name and transform for
// _view. An unknown target index leaves an invalid handle and an empty rectangle.
void Renderer::setupView(const PipelineView& pipelineView, uint8_t& paletteIndex)
{
    bgfx::FrameBufferHandle frameBuffer = {bgfx::kInvalidHandle};
    uint16_t rect[4] = {0, 0, 0, 0};
    const int target = pipelineView.target;
    if (target == PipelineView::kTargetOutput)
    {
        rect[0] = static_cast<uint16_t>(_camera->getViewportX());
        rect[1] = static_cast<uint16_t>(_camera->getViewportY());
        rect[2] = static_cast<uint16_t>(_camera->getViewportWidth());
        rect[3] = static_cast<uint16_t>(_camera->getViewportHeight());
        frameBuffer = _camera->getOutputFrameBuffer();
    }
    else if (target == PipelineView::kTargetShadowMap)
    {
        rect[2] = static_cast<uint16_t>(_shadowMapWidth);
        rect[3] = static_cast<uint16_t>(_shadowMapHeight);
        frameBuffer = _shadowFrameBuffer;
    }
    else
    {
        const std::vector<PipelineFrameBuffer>& buffers = _camera->getPipeline()->getFrameBuffers();
        if (target >= 0 && static_cast<size_t>(target) < buffers.size())
        {
            const PipelineFrameBuffer& buffer = buffers[static_cast<size_t>(target)];
            rect[2] = static_cast<uint16_t>(buffer.createdWidth);
            rect[3] = static_cast<uint16_t>(buffer.createdHeight);
            frameBuffer = buffer.handle;
        }
    }
    _viewportX = rect[0];
    _viewportY = rect[1];
    _viewportWidth = rect[2];
    _viewportHeight = rect[3];

    bgfx::setViewFrameBuffer(_view, frameBuffer);
    bgfx::setViewRect(_view, rect[0], rect[1], rect[2], rect[3]);
    bgfx::setViewSeq(_view, false);
    // A zero-sized scissor switches scissoring off, so a rectangle left on this view id from
    // earlier use does not clip it.
    bgfx::setViewScissor(_view, 0, 0, 0, 0);

    if (pipelineView.clearFlags & BGFX_CLEAR_COLOR)
    {
        // Each view that clears color takes the next palette slot. The counter belongs to render
        // and passes by reference, so two such views in one pipeline use slots 0 and 1 and do not
        // overwrite each other.
        bgfx::setPaletteColor(paletteIndex, pipelineView.clearColor);
        bgfx::setViewClear(_view, pipelineView.clearFlags, 1.0f, 0, paletteIndex, kNoPaletteEntry,
                           kNoPaletteEntry, kNoPaletteEntry, kNoPaletteEntry, kNoPaletteEntry,
                           kNoPaletteEntry, kNoPaletteEntry);
        ++paletteIndex;
    }
    else
        bgfx::setViewClear(_view, pipelineView.clearFlags, 0u, 1.0f, 0);

    setViewName(_view, pipelineView.name.c_str());

    Matrix4f projection = _camera->getRenderProjection();
    const float screenScale = _camera->getScreenScale();
    // Scales x and y of the projection by the inverse: a screen scale of 1.25 gives a factor of
    // 0.8. At exactly 1 the multiplication is skipped.
    if (screenScale != 1.0f)
        projection = Matrix4f::ScaleMat(1.0f / screenScale, 1.0f / screenScale, 1.0f) * projection;
    bgfx::setViewTransform(_view, _camera->getViewMatrix().x, projection.x, BGFX_VIEW_STEREO, nullptr);
    // Submits an empty draw, so bgfx processes the view and performs its clear even if nothing is
    // drawn into it.
    bgfx::touch(_view);
}

// Executes one command against the current _view. Parameters are read by position without a count
// check, so a command must carry as many as its case reads.
void Renderer::runCommand(const PipelineCommand& command)
{
    const std::vector<PipeCmdParam>& params = command.params;
    switch (command.id)
    {
    case PipelineCommands::BindBuffer:
    {
        const int source = params[0].getInt();
        const bgfx::UniformHandle sampler = {params[1].getHandle()};
        const uint32_t attachment = static_cast<uint32_t>(params[2].getInt());
        // The shadow map lives outside the pipeline's buffer list and has its own target constant;
        // attachment 0 is used whatever the command asks for. Other sources outside the list bind
        // nothing.
        if (source == PipelineView::kTargetShadowMap)
            bindViewSampler(_view, sampler, _shadowFrameBuffer, 0);
        else
        {
            const std::vector<PipelineFrameBuffer>& buffers = _camera->getPipeline()->getFrameBuffers();
            if (source >= 0 && static_cast<size_t>(source) < buffers.size())
                bindViewSampler(_view, sampler, buffers[static_cast<size_t>(source)].handle, attachment);
        }
        break;
    }
    case PipelineCommands::SetUniform:
    {
        const float value[4] = {params[1].getFloat(), params[2].getFloat(), params[3].getFloat(),
                                params[4].getFloat()};
        bgfx::setUniform({params[0].getHandle()}, value, 1);
        // bgfx hands uniforms over with a submit, so the empty draw carries the value into this
        // view.
        bgfx::touch(_view);
        break;
    }
    case PipelineCommands::DrawRenderable:
    {
        LightNode* light = params[1].getBool() ? firstDirectionalLight() : nullptr;
        addRenderableCommand(_view, static_cast<unsigned>(params[0].getInt()), 0, light);
        break;
    }
    case PipelineCommands::DoForwardLightLoop:
        drawForwardLightLoop(static_cast<unsigned>(params[0].getInt()));
        break;
    case PipelineCommands::GenerateLightData:
        generateLightData(params[0].getBool(), params[1].getBool());
        break;
    case PipelineCommands::DrawShadowMap:
        drawShadowMap();
        break;
    case PipelineCommands::DrawQuad:
        drawFSQuad(params[0].getResource(), static_cast<unsigned>(params[1].getInt()));
        break;
    case PipelineCommands::SetMaterialUniform:
    {
        Resource* resource = params[0].getResource();
        // The type test must come before the cast, as static_cast checks nothing. A missing
        // resource, wrong type or null name skips the command.
        if (resource && resource->getType() == ResourceTypes::Material && params[1].getString())
            static_cast<MaterialResource*>(resource)->setUniform(params[1].getString(), params[2].getFloat(),
                                                                 params[3].getFloat(), params[4].getFloat(),
                                                                 params[5].getFloat(), false);
        break;
    }
    case PipelineCommands::SetUniformsAndSamplers:
    {
        Resource* resource = params[0].getResource();
        if (!resource || resource->getType() != ResourceTypes::Material)
            break;
        auto* material = static_cast<MaterialResource*>(resource);
        for (const MatUniform& uniform : material->getUniforms())
            bgfx::setUniform(uniform.handle, uniform.values, 1);
        // Touches only when a uniform was set; a material with samplers alone needs no empty draw.
        if (!material->getUniforms().empty())
            bgfx::touch(_view);
        for (const MatSampler& sampler : material->getSamplers())
            if (sampler.texture)
                bindViewSampler(_view, sampler.handle, sampler.texture.get());
        break;
    }
    case PipelineCommands::ViewGenShadowMap:
        generateShadowMap(0, static_cast<unsigned>(params[1].getInt()),
                          static_cast<unsigned>(params[2].getInt()));
        break;
    default:
    {
        const std::vector<CommandRegEntry>& registered = PipelineResource::getCommands();
        // Ids from RegisteredBase upward index the registration list, so RegisteredBase + 2
        // selects entry 2. Ids below the base give a negative index and are ignored, as are
        // entries without a function.
        const int index = command.id - PipelineCommands::RegisteredBase;
        if (index >= 0 && static_cast<size_t>(index) < registered.size() &&
            registered[size_t(index)].processFunc)
            registered[size_t(index)].processFunc(command, _view);
        break;
    }
    }
}

// Packs the block as split distances at byte 0, cascade transforms at 16, light data at 112 and
// the first shadow matrix at 1664, 1728 bytes in total. The shaders' block must keep this layout.
void Renderer::writeFrameUniforms()
{
    uint8_t block[kFrameUniformBytes];
    // Starts at the second of the five split distances, so the 16 bytes are the four far ends of
    // the cascades.
    std::memcpy(block, _splitDistances + 1, 16);
    std::memcpy(block + 16, _cascadeTransforms, sizeof(_cascadeTransforms));
    std::memcpy(block + 16 + sizeof(_cascadeTransforms), &_lightData, sizeof(_lightData));
    std::memcpy(block + 16 + sizeof(_cascadeTransforms) + sizeof(_lightData), _shadowMatrices[0].x, 64);
    static_assert(16 + sizeof(_cascadeTransforms) + sizeof(PunctualLightData) + 64 == kFrameUniformBytes);
    // The back end keeps the last block it was given, so an unchanged block need not travel again
    // (and a steady frame allocates nothing for it).
    if (_frameUniformsSent && std::memcmp(block, _lastFrameUniforms, kFrameUniformBytes) == 0)
        return;
    std::memcpy(_lastFrameUniforms, block, kFrameUniformBytes);
    _frameUniformsSent = true;
    // bgfx::copy makes its own copy of the data, which is needed because block is a local that
    // ends with this call.
    bgfx::updateFrameUniformBuffer(bgfx::copy(block, kFrameUniformBytes));
}

// Keeps at most one entry per sampler in a view: binding the same sampler again replaces the
// earlier entry, including one that named a frame buffer. A null texture or invalid sampler leaves
// the existing binding alone.
void Renderer::bindViewSampler(uint8_t view, bgfx::UniformHandle sampler, TextureResource* texture)
{
    if (!texture || !bgfx::isValid(sampler))
        return;
    for (ViewSampler& entry : _viewSamplers[view])
        if (entry.sampler.idx == sampler.idx)
        {
            entry = {sampler, texture, {bgfx::kInvalidHandle}, 0};
            return;
        }
    // Tested before the push, so a view enters _viewsWithSamplers only with its first binding and
    // is listed once.
    if (_viewSamplers[view].empty())
        _viewsWithSamplers.push_back(view);
    _viewSamplers[view].push_back({sampler, texture, {bgfx::kInvalidHandle}, 0});
}

// Works like the texture overload, but stores a null texture, which is how readers tell a frame
// buffer attachment from a texture.
void Renderer::bindViewSampler(uint8_t view, bgfx::UniformHandle sampler, bgfx::FrameBufferHandle frameBuffer,
                               uint32_t attachment)
{
    if (!bgfx::isValid(sampler) || !bgfx::isValid(frameBuffer))
        return;
    for (ViewSampler& entry : _viewSamplers[view])
        if (entry.sampler.idx == sampler.idx)
        {
            entry = {sampler, nullptr, frameBuffer, attachment};
            return;
        }
    if (_viewSamplers[view].empty())
        _viewsWithSamplers.push_back(view);
    _viewSamplers[view].push_back({sampler, nullptr, frameBuffer, attachment});
}

// Visits only the listed views. Clearing a vector keeps its capacity, so binding the same samplers
// next time needs no new allocation.
void Renderer::clearViewSamplers()
{
    for (uint8_t view : _viewsWithSamplers)
        _viewSamplers[view].clear();
    _viewsWithSamplers.clear();
}

} // namespace r3dBgfx
