#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/resources/Resource.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace r3dBgfx
{

class PipelineResource;
class Tokenizer;

/// Parameter ids of a pipeline.
struct PipelineResData
{
    enum Enum
    {
        FrameBufferGenerationI = 903 ///< grows each time the render targets are made again
    };
};

/// Command codes of a pipeline view; registered commands follow from RegisteredBase on.
struct PipelineCommands
{
    enum Enum
    {
        BindBuffer = 0,             ///< frame buffer index, sampler handle, attachment, sampler name
        SetUniform = 1,             ///< uniform handle (name in its string), x, y, z, w
        DrawRenderable = 2,         ///< context id, useFirstLight
        DoForwardLightLoop = 3,     ///< context id
        GenerateLightData = 4,      ///< generateMask, debugdraw
        DrawShadowMap = 5,          ///< context id
        DrawQuad = 6,               ///< material (resource), context id
        SetMaterialUniform = 7,     ///< material (resource), uniform name (string), x, y, z, w
        SetUniformsAndSamplers = 8, ///< material (resource)
        ViewGenShadowMap = 9,       ///< context id, map width, map height
        RegisteredBase = 10
    };
};

/// Feature flags a pipeline's views need from the renderer.
struct PipelineFeatures
{
    enum Enum : uint32_t
    {
        LightData = 1,        ///< GenerateLightData, DoForwardLightLoop, DrawShadowMap
        Renderables = 2,      ///< DrawRenderable
        ForwardLightLoop = 4, ///< DoForwardLightLoop
        ShadowMaps = 8        ///< DrawShadowMap
    };
};

/// One parameter of a pipeline command: a 32-bit value read as the command needs it, an optional
/// string and an optional resource reference.
class PipeCmdParam
{
public:
    PipeCmdParam() = default;
    PipeCmdParam(const PipeCmdParam& other);
    PipeCmdParam& operator=(const PipeCmdParam& other);
    PipeCmdParam(PipeCmdParam&&) noexcept = default;
    PipeCmdParam& operator=(PipeCmdParam&&) noexcept = default;

    float getFloat() const { return _value.f; }
    int getInt() const { return _value.i; }
    bool getBool() const { return _value.b; }
    uint16_t getHandle() const { return static_cast<uint16_t>(_value.i); }
    /// The stored string, or null when none was stored.
    const char* getString() const { return _string ? _string->c_str() : nullptr; }
    Resource* getResource() const { return _resource.getBase(); }

    void setFloat(float value) { _value.f = value; }
    void setInt(int value) { _value.i = value; }
    void setBool(bool value)
    {
        _value.i = 0;
        _value.b = value;
    }
    void setHandle(uint16_t handle) { _value.i = handle; }
    void setString(const char* text) { _string = std::make_unique<std::string>(text); }
    void setResource(Resource* res) { _resource = res; }

private:
    union
    {
        float f;
        int i;
        bool b;
    } _value = {0.0f};
    std::unique_ptr<std::string> _string;
    SmartResPtr<Resource> _resource;
};

struct PipelineCommand
{
    int id = 0; ///< PipelineCommands, or RegisteredBase + the index of a registered command
    std::vector<PipeCmdParam> params;
};

/// What a render texture and a frame buffer are made from; sized from the base size and scale when
/// width or height is 0.
struct PipelineRenderTarget
{
    std::string name;
    int format = bgfx::TextureFormat::RGBA8;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t maxSamples = 0;
    float scale = 1.0f;
    bool depthIsTexture = false;
    bool asyncReadBack = false;
    uint32_t createdWidth = 0;
    uint32_t createdHeight = 0;
};

/// A named render texture.
struct PipelineTexture : PipelineRenderTarget
{
    bgfx::TextureHandle handle = {bgfx::kInvalidHandle};
};

/// A named frame buffer: either its own colour and depth textures (block form) or the render
/// textures it lists (list form, textureNames not empty).
struct PipelineFrameBuffer : PipelineRenderTarget
{
    std::vector<std::string> textureNames; ///< list form only
    uint32_t numColBufs = 1;
    bool depthBuf = false;
    bgfx::FrameBufferHandle handle = {bgfx::kInvalidHandle};
};

struct PipelineView
{
    /// Draws into the camera's output.
    static constexpr int kTargetOutput = -1;
    /// Draws into the renderer's shadow map.
    static constexpr int kTargetShadowMap = 0x10000;

    std::string name;
    std::vector<PipelineCommand> commands;
    int target = kTargetOutput; ///< or an index of the pipeline's frame buffers, or kTargetShadowMap
    bool isGenerator = false;   ///< written as ViewGen
    uint16_t clearFlags = 0;    ///< bgfx clear and discard flags
    float clearColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

/// Reads a game command's own syntax after its name; returns an error text, null or empty for success.
using PipeCmdParseFunc = const char* (*)(PipelineCommand& command, Tokenizer& tok,
                                         PipelineResource& pipeline);
/// Runs a game command when its view is drawn.
using PipeCmdProcessFunc = void (*)(const PipelineCommand& command, uint8_t viewId);

struct CommandRegEntry
{
    PipeCmdParseFunc parseFunc = nullptr;
    PipeCmdProcessFunc processFunc = nullptr;
    std::string name;
};

/// How one camera's frame is drawn: the off-screen render targets it needs and an ordered list of
/// views, each a list of commands. Loading parses the text and makes the render targets at once.
class PipelineResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);

    /// Registers a game command; commands must be registered before the pipelines that use them
    /// load. Without a parse function the command takes an optional "{" "}" and never fails.
    static void registerCommand(const std::string& name, PipeCmdParseFunc parseFunc,
                                PipeCmdProcessFunc processFunc);
    static const std::vector<CommandRegEntry>& getCommands() { return _commands; }
    /// Text put before every pipeline text (the game's level-of-detail defines).
    static void setPreamble(const std::string& text) { _preamble = text; }

    PipelineResource(const std::string& name, int flags);
    ~PipelineResource() override;

    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;
    /// Device loss: the render targets go (true) and are made again with the uniforms they need (false).
    void reset(bool release) override;
    int getParamI(int param, int elemIdx) override;

    /// 0 for an empty name, kTargetShadowMap for "FRAMEBUFFER_SHADOWMAP", else the index of the
    /// first frame buffer of that name (case-sensitive) or -1.
    int findFrameBuffer(const std::string& name) const;
    /// 0 for an empty name, else the index of the first render texture of that name or -1.
    int findTexture(const std::string& name) const;
    void createFrameBuffers();
    void releaseFrameBuffers();
    /// Makes the render targets again for a new base size; nothing for the current one.
    void resize(uint32_t width, uint32_t height);
    /// Asks for a screenshot of a frame buffer (an empty name: the back buffer) into fileName;
    /// false for a name that no frame buffer has, or one whose frame buffer could not be made.
    bool getRenderTargetData(const std::string& name, const std::string& fileName);

    const std::vector<PipelineTexture>& getTextures() const { return _textures; }
    const std::vector<PipelineFrameBuffer>& getFrameBuffers() const { return _frameBuffers; }
    const std::vector<PipelineView>& getViews() const { return _views; }
    uint32_t getBaseWidth() const { return _baseWidth; }
    uint32_t getBaseHeight() const { return _baseHeight; }
    uint32_t getFeatureFlags() const { return _featureFlags; }
    uint32_t getFrameBufferGeneration() const { return _frameBufferGeneration; }

private:
    /// Each parse step returns an error text, or an empty string to go on.
    std::string parseFrameBuffer(Tokenizer& tok);
    std::string parseTexture(Tokenizer& tok);
    std::string parseView(Tokenizer& tok, PipelineView& view);
    std::string parseViewGen(Tokenizer& tok, PipelineView& view);
    std::string parseCommand(Tokenizer& tok, PipelineView& view);
    bool raiseError(const std::string& message, int line = -1);

    static std::string _preamble;
    static std::vector<CommandRegEntry> _commands;

    std::vector<PipelineTexture> _textures;         ///< in text order
    std::vector<PipelineFrameBuffer> _frameBuffers; ///< in text order
    std::vector<PipelineView> _views;               ///< View and ViewGen entries in text order
    uint32_t _baseWidth = 320;                      ///< size relative render targets scale
    uint32_t _baseHeight = 240;
    uint32_t _featureFlags = 0; ///< PipelineFeatures the views need
    uint32_t _frameBufferGeneration = 0;
};

} // namespace r3dBgfx
