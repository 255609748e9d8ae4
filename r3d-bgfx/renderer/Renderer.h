#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Plane.h"
#include "r3d-bgfx/math/Vec3f.h"
#include "r3d-bgfx/math/Vec4f.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/shaders/ShaderProgram.h"

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace r3dBgfx
{

class CameraNode;
class LightNode;
class ShaderResource;
class MaterialResource;
class Resource;
class TextureResource;
struct PipelineCommand;

/// One scene pass a pipeline asked for: what the node type's render function draws into which view.
struct RenderableCommand
{
    uint8_t view = 0;         ///< bgfx view id
    uint32_t context = 0;     ///< shader-context id
    uint32_t frustumMask = 0; ///< bit i: the renderables visible in frustum i of the render's list
    LightNode* light = nullptr;
    /// The graphics layer's scissor cache entry for the pass's draws; kNoScissor for none. Each
    /// light of a forward light loop gets its own, so one light's rectangle never clips another's.
    uint16_t scissor = kNoScissor;

    static constexpr uint16_t kNoScissor = UINT16_MAX;
};

using RenderDrawFunc = void (*)(const Vec3f& cameraPosition, const RenderableCommand* commands,
                                unsigned count);
using RenderInitFunc = void (*)();
using RenderReleaseFunc = void (*)();

struct RenderFuncListItem
{
    int nodeType = 0;
    RenderDrawFunc draw = nullptr;
    RenderInitFunc init = nullptr;
    RenderReleaseFunc release = nullptr;
};

/// A sampler a pipeline bound for the rest of one view: a texture, or an attachment of a frame
/// buffer (then texture is null).
struct ViewSampler
{
    bgfx::UniformHandle sampler = {bgfx::kInvalidHandle};
    TextureResource* texture = nullptr;
    bgfx::FrameBufferHandle frameBuffer = {bgfx::kInvalidHandle};
    uint32_t attachment = 0;
};

/// One point or spot light as the shaders read it from "uview_lights".
struct PunctualLightParams
{
    Vec4f positionInvRadius; ///< position relative to the camera, 1 / radius
    Vec4f color;             ///< colour times multiplier; w not written
    Vec4f spot;              ///< spot direction and cos(fov / 2); (0, 0, 0, -10) for a point light
};

struct PunctualLightData
{
    static constexpr unsigned kMaxLights = 32;
    /// With the light mask: (1 / grid size, 1 / grid size, camera offset into the grid in x and z,
    /// over the grid size); without it (lights found, 0, 0, 0).
    Vec4f header;
    PunctualLightParams lights[kMaxLights];
};
static_assert(sizeof(PunctualLightData) == 1552);

struct LightSortItem
{
    int index = 0;         ///< into the visibility scene's visible lights
    float distance = 0.0f; ///< squared, to the camera
    bool operator<(const LightSortItem& other) const { return distance < other.distance; }
};

/// The renderer's own uniforms; a combination's uniform-use flags say which of the first ten
/// its shaders declare.
struct GeneralUniforms
{
    bgfx::UniformHandle lightPos = {bgfx::kInvalidHandle};
    bgfx::UniformHandle lightDir = {bgfx::kInvalidHandle};
    bgfx::UniformHandle lightColor = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowSplitDists = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowMats = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowMapSize = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowCascadeTransforms = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowBias = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowBiasScale = {bgfx::kInvalidHandle};
    bgfx::UniformHandle shadowMap = {bgfx::kInvalidHandle};
    bgfx::UniformHandle lightMaskMap = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewShadowSplitDists = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewShadowMats = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewShadowMap = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewShadowBiasScale = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewShadowCascadeTransforms = {bgfx::kInvalidHandle};
    /// (cascades side by side in the map, map width, map height, 0): the receivers find their
    /// cascade's strip and texel size from it.
    bgfx::UniformHandle viewShadowMapLayout = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewLightMaskMap = {bgfx::kInvalidHandle};
    bgfx::UniformHandle viewLights = {bgfx::kInvalidHandle};
};

/// Turns one camera and its pipeline into bgfx views and draws. A render sets up every view of
/// the pipeline and runs its commands; commands that draw scene content only record render
/// commands. One culling pass then tests the scene against every frustum the commands named, and
/// each node type's render function draws its visible nodes for every command. The renderer also
/// binds materials, owns the shadow map and the frame's light data, and draws debug primitives.
class Renderer
{
public:
    /// Every bgfx view id has its list: a camera drawn inside the GUI starts past the GUI's view.
    static constexpr unsigned kViewSamplerLists = bgfx::kMaxViews;
    static constexpr int kMaxCascades = 4;
    static constexpr int kCasterPlanes = 12;
    static constexpr unsigned kQuadCount = 2048;
    /// The light-mask grid: cells per side, and the bytes of its 32-bit words.
    static constexpr unsigned kLightGridSize = 64;
    static constexpr unsigned kLightMaskBytes = kLightGridSize * kLightGridSize * 4;
    static constexpr uint8_t kShadowMapStage = 7;
    static constexpr uint8_t kLightMaskStage = 10;
    /// Bytes of the block of shared frame uniforms handed to the graphics layer per render.
    static constexpr uint32_t kFrameUniformBytes = 1728;

    Renderer();
    /// Releases the shadow frame buffer, the placeholder, the debug program and every render
    /// function's resources.
    ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Creates the debug program and primitives, the general uniforms, the quad index buffer, the
    /// placeholder and the shadow frame buffer at the option's size (a device that cannot make one
    /// is logged and drawn without shadows). False only when the graphics device is not running.
    bool init();
    /// Device loss: release true lets every device object go; false makes them again.
    void reset(bool release);

    void registerRenderFunc(int nodeType, RenderDrawFunc draw, RenderInitFunc init,
                            RenderReleaseFunc release);
    void initRenderers();
    void deinitRenderers();
    const std::vector<RenderFuncListItem>& getRenderFuncs() const { return _renderFuncs; }

    /// Draws the scene through the camera's pipeline. With a filter only renderables and lights
    /// whose user data it holds take part.
    void render(CameraNode* camera, const std::unordered_set<void*>* filter = nullptr);
    /// Ends the frame: the frame-time statistic becomes the duration of the frame just ended.
    void finalizeFrame();

    /// Binds material (under override) for a draw into view: combination, state, uniforms and
    /// samplers. False when there is nothing to draw with.
    bool setMaterial(uint8_t view, MaterialResource* material, MaterialResource* override, unsigned context,
                     LightNode* light, uint64_t state, uint64_t flags, uint64_t* stateOut);
    /// Records a scene pass into view; frustumIndex -1 (or 32 and above) sees nothing.
    void addRenderableCommand(uint8_t view, unsigned context, int frustumIndex, LightNode* light);
    void drawFSQuad(Resource* material, unsigned context);

    // Light data, light loops and shadow maps (RendererLights.cpp, RendererShadows.cpp).
    void drawForwardLightLoop(unsigned context);
    void drawShadowMap();
    void generateLightData(bool generateMask, bool debugDraw);
    void generateShadowMap(int ignored, unsigned width, unsigned height);
    void generateShadowFrustums(LightNode* light);
    void commitGeneralUniforms(LightNode* light);
    /// Binds the light's shadow map, or the placeholder; true when it was the shadow map.
    bool setupShadowSampler(LightNode* light);
    /// Replaces the shadow frame buffer by one of width x height; false when the device cannot
    /// compare depth in samplers or has no depth format to render to.
    bool createShadowFB(uint32_t width, uint32_t height);
    void releaseShadowFB();

    void bindViewSampler(uint8_t view, bgfx::UniformHandle sampler, TextureResource* texture);
    void bindViewSampler(uint8_t view, bgfx::UniformHandle sampler, bgfx::FrameBufferHandle frameBuffer,
                         uint32_t attachment);
    void clearViewSamplers();
    const std::vector<ViewSampler>& getViewSamplers(uint8_t view) const { return _viewSamplers[view]; }

    /// The first of D16, D24, D32 and D32F the device can render to and sample, else Count (none).
    static bgfx::TextureFormat::Enum getPreferredDepthFormat();
    /// A 16-byte aligned buffer of at least size bytes, valid until the next call.
    unsigned char* useScratchBuf(uint32_t size);
    void setViewName(uint8_t view, const char* name);

    /// Compiles both texts and makes their program; records which general uniforms they declare
    /// and, when others is given, up to *otherCount handles of their other uniforms (*otherCount
    /// receives how many were written).
    bool createShaderComb(const char* vertexText, const char* fragmentText, ShaderCombination& combination,
                          bgfx::UniformHandle* others, unsigned* otherCount);

    // Debug primitives, drawn into the current view with the bound combination.
    void drawAABB(const Vec3f& min, const Vec3f& max, const Vec4f& color);
    void drawSphere(const Vec3f& centre, float radius, const Vec4f& color);
    void drawCone(float height, float radius, const Matrix4f& transform, const Vec4f& color);
    void drawDebugPlane(const Vec3f& point, const Plane& plane, const Vec4f& color);

    bgfx::FrameBufferHandle getShadowFrameBuffer() const { return _shadowFrameBuffer; }
    uint32_t getShadowMapWidth() const { return _shadowMapWidth; }
    uint32_t getShadowMapHeight() const { return _shadowMapHeight; }
    bgfx::IndexBufferHandle getQuadIndexBuffer() const { return _quadIndexBuffer; }
    bgfx::TextureHandle getLightMaskTexture() const { return _lightMaskTexture; }
    CameraNode* getCurrentCamera() const { return _camera; }
    /// The combination the last setMaterial bound, or null.
    const ShaderCombination* getBoundCombination() const { return _combination; }
    uint8_t getCurrentView() const { return _view; }
    /// The size of the target of the view being set up.
    uint32_t getViewportWidth() const { return _viewportWidth; }
    uint32_t getViewportHeight() const { return _viewportHeight; }
    const std::vector<RenderableCommand>& getCommands() const { return _commands; }
    const sFrustumList& getFrustums() const { return _frustums; }
    const float* getSplitDistances() const { return _splitDistances; }
    const Matrix4f& getShadowMatrix(int cascade) const { return _shadowMatrices[cascade]; }
    const Matrix4f& getShadowProjection(int cascade) const { return _shadowProjections[cascade]; }
    const Plane* getCasterPlanes(int cascade) const { return _casterPlanes[cascade]; }
    const Vec4f* getCascadeTransforms() const { return _cascadeTransforms; }
    const PunctualLightData& getLightData() const { return _lightData; }
    const Vec4f& getShadowMapSizeValue() const { return _shadowMapSizeValue; }
    const GeneralUniforms& getGeneralUniforms() const { return _uniforms; }

private:
    void createDeviceObjects();
    void destroyDeviceObjects();
    void createPrimitives();
    void createGeneralUniforms();
    void destroyGeneralUniforms();
    void setupView(const struct PipelineView& pipelineView, uint8_t& paletteIndex);
    void runCommand(const PipelineCommand& command);
    LightNode* firstDirectionalLight() const;
    void submitDebugPrimitive(const Matrix4f& transform, const Vec4f& color,
                              bgfx::VertexBufferHandle vertices, bgfx::IndexBufferHandle indices);
    void writeFrameUniforms();
    /// Binds the first usable texture of the material list for a combination's sampler; the
    /// view's bindings and the shader's default otherwise.
    void bindSampler(uint8_t view, const ShaderResource& shader, const UniformIndexPair& pair,
                     MaterialResource* const* materials, int materialCount);
    void buildSliceCorners(int cascade, const Matrix4f& lightView, Frustum& slice, Vec3f& min,
                           Vec3f& max) const;

    std::vector<RenderFuncListItem> _renderFuncs;
    std::vector<RenderableCommand> _commands;

    std::unique_ptr<unsigned char[]> _scratchBuf;
    uint32_t _scratchBufSize = 0;

    std::vector<ViewSampler> _viewSamplers[kViewSamplerLists];
    /// The views whose list is not empty, so that a frame's end clears a few lists, not every view's.
    std::vector<uint8_t> _viewsWithSamplers;

    bgfx::FrameBufferHandle _shadowFrameBuffer = {bgfx::kInvalidHandle};
    uint32_t _shadowMapWidth = 0;
    uint32_t _shadowMapHeight = 0;
    bgfx::TextureHandle _placeholderTexture = {bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle _quadIndexBuffer = {bgfx::kInvalidHandle};

    CameraNode* _camera = nullptr;
    ShaderCombination* _combination = nullptr; ///< bound by the last setMaterial
    uint8_t _view = 0;                         ///< the bgfx view being set up
    sFrustumList _frustums;
    uint32_t _viewportX = 0; ///< the current view's corner in its target, rows from the top
    uint32_t _viewportY = 0;
    uint32_t _viewportWidth = 0;
    uint32_t _viewportHeight = 0;

    Vec4f _shadowMapSizeValue;
    float _splitDistances[kMaxCascades + 1] = {};
    Matrix4f _shadowMatrices[kMaxCascades];
    Matrix4f _shadowProjections[kMaxCascades];
    Plane _casterPlanes[kMaxCascades][kCasterPlanes];
    Vec4f _cascadeTransforms[6];
    PunctualLightData _lightData;
    bgfx::TextureHandle _lightMaskTexture = {bgfx::kInvalidHandle};

    bgfx::VertexDecl _positionLayout;
    ShaderCombination _debugCombination;
    bgfx::UniformHandle _colorUniform = {bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _cubeVertices = {bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle _cubeIndices = {bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _sphereVertices = {bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle _sphereIndices = {bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _coneVertices = {bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle _coneIndices = {bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _fsTriangleVertices = {bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle _planeLineVertices = {bgfx::kInvalidHandle};
    GeneralUniforms _uniforms;

    std::vector<LightSortItem> _lightSortItems; ///< reused by every generateLightData
    /// What the graphics layer was last given, so unchanged data is not sent again.
    uint8_t _lastFrameUniforms[kFrameUniformBytes] = {};
    bool _frameUniformsSent = false;
    std::unique_ptr<uint32_t[]> _lastLightMask;
    bool _lightMaskSent = false;
    bool _deviceObjects = false;
};

} // namespace r3dBgfx
