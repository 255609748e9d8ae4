/*
 * Turns a pipeline's text into render targets and per-view command lists, and creates the GPU
 * objects behind them. load prefixes the shared preamble, strips comments, preprocesses and parses
 * the text into _frameBuffers, _textures and _views, and then createFrameBuffers makes the targets
 * for the current base size. The parse methods return an error text, empty on success; load hands
 * the first one to raiseError, which empties the pipeline. resize and reset rebuild the targets
 * from the kept descriptions without parsing again, so commands name frame buffers by index and
 * keep uniform names beside the handles.
 */
#include "r3d-bgfx/pipelines/PipelineResource.h"

#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/modules/EngineLog.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/resources/ResourceName.h"
#include "r3d-bgfx/shaders/ShaderContext.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <algorithm>
#include <cmath>

namespace r3dBgfx
{

// Shared by all pipelines and copied into the text during load, so a change reaches later loads
// but not pipelines already parsed.
std::string PipelineResource::_preamble;
// A command's position in this vector becomes part of its id (RegisteredBase + index), so entries
// must not be removed or reordered while parsed views still hold such ids.
std::vector<CommandRegEntry> PipelineResource::_commands;

namespace
{

using Format = bgfx::TextureFormat;

// findFrameBuffer tests this name before the pipeline's own frame buffers, so one declared under
// the same name cannot be reached from a view.
constexpr const char* kShadowMapName = "FRAMEBUFFER_SHADOWMAP";

// Render-target flags of the graphics layer's texture creation.
constexpr uint32_t kTargetPlain = BGFX_TEXTURE_RT;
// The sample counts are values of one field, not independent bits: 0x3000 already contains 0x2000,
// and 0x2000 | 0x4000 gives 0x6000, which is none of them. Exactly one may go into a texture's
// flags.
constexpr uint32_t kTargetMsaaX2 = 0x00002000;
constexpr uint32_t kTargetMsaaX4 = 0x00003000;
constexpr uint32_t kTargetMsaaX8 = 0x00004000;
constexpr uint32_t kTargetMsaaX16 = 0x00005000;
/// A depth target that is never sampled.
constexpr uint32_t kTargetWriteOnly = 0x00008000;

// Discard flags of a view's clear word.
constexpr uint16_t kDiscardColor0 = 8;
// Unlike the sample counts, the discard values are single bits and may be combined, for example
// color0 and depth as 8 | 2048 = 2056.
constexpr uint16_t kDiscardColor1 = 16;
constexpr uint16_t kDiscardColor2 = 32;
constexpr uint16_t kDiscardColor3 = 64;
constexpr uint16_t kDiscardDepth = 2048;

struct FormatName
{
    const char* name;
    Format::Enum format;
};

// Names are compared exactly, including case. BGRA8 and RGBA8 both select RGBA8. A depth format
// added here must also be added to isDepthFormat, or it would be created as a colour target.
constexpr FormatName kFormatNames[] = {
    {"BGRA8", Format::RGBA8},     {"RGBA8", Format::RGBA8},   {"R16", Format::R16},
    {"R32", Format::R32},         {"R16F", Format::R16F},     {"RGBA16F", Format::RGBA16F},
    {"RGB10A2", Format::RGB10A2}, {"R5G6B5", Format::R5G6B5}, {"RGBA4", Format::RGBA4},
    {"RGB5A1", Format::RGB5A1},   {"D32F", Format::D32F},     {"D32", Format::D32},
    {"D24", Format::D24},         {"D16", Format::D16},
};

bool isDepthFormat(int format)
{
    return format == Format::D16 || format == Format::D24 || format == Format::D32 || format == Format::D32F;
}

// Gives 0 when there are no caps or the format is out of range, so callers treat an unknown format
// like one the device does not support.
uint8_t formatCaps(int format)
{
    const bgfx::Caps* caps = bgfx::getCaps();
    return caps && format >= 0 && format < Format::Count ? caps->formats[format] : 0;
}

// Stricter than formatCaps being non-zero: a format may be usable for sampling and still not be
// attachable to a frame buffer.
bool canAttach(int format)
{
    return (formatCaps(format) & BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER) != 0;
}

// Rounds down to the nearest supported count, so 6 samples give the X4 flag and 16 or more give
// X16. 0 and 1 both mean a plain target without multisampling.
uint32_t multisampleFlags(uint32_t maxSamples)
{
    if (maxSamples < 2)
        return kTargetPlain;
    if (maxSamples < 4)
        return kTargetMsaaX2;
    if (maxSamples < 8)
        return kTargetMsaaX4;
    if (maxSamples < 16)
        return kTargetMsaaX8;
    return kTargetMsaaX16;
}

/// scale x size rounded to nearest (ties to even); the base size scaled when that gives 0.
uint32_t scaledSize(uint32_t size, uint32_t baseSize, float scale)
{
    // A size of 0 therefore means "relative to the base size": size 0, base 1280 and scale 0.5
    // round to 0 first and then give 640. With size 512 the first result, 256, is used and the
    // base size plays no part.
    auto rounded = static_cast<uint32_t>(std::nearbyint(scale * static_cast<float>(size)));
    if (rounded == 0)
        rounded = static_cast<uint32_t>(std::nearbyint(scale * static_cast<float>(baseSize)));
    return rounded;
}

/// "format" "=" name: false (with the error text set) when the name is no render-target format.
bool readFormat(Tokenizer& tok, int& format, std::string& error)
{
    // On an unknown name the format keeps its former value; the caller learns of the failure from
    // the error text.
    std::string name = tok.getToken(nullptr);
    for (const FormatName& entry : kFormatNames)
        if (name == entry.name)
        {
            format = entry.format;
            return true;
        }
    error = "Unknown RenderTarget format";
    return false;
}

unsigned readMaxSamples(Tokenizer& tok, unsigned current)
{
    // Clamps to 0..MaxSamples of the engine configuration: 8 requested with a limit of 4 gives 4,
    // and a negative number gives 0.
    int value = tok.getInt(static_cast<int>(current));
    return static_cast<unsigned>(std::max(0, std::min(value, Modules::config().MaxSamples)));
}

/// "{" up to four floats with optional "," "}"; the values not given keep what they held.
std::string readFloat4(Tokenizer& tok, float* values, const char* openError, const char* closeError)
{
    if (!tok.checkToken("{"))
        return openError;
    // "{1, 0.5}" sets the first two values and leaves the other two alone. A trailing comma is
    // accepted, but a fifth number is not: the loop has ended by then, and the test for "}" meets
    // the number and returns closeError.
    for (int i = 0; i < 4; ++i)
    {
        const char* number = tok.getToken("+-0123456789.eE");
        if (!*number)
            break;
        values[i] = static_cast<float>(std::strtod(number, nullptr));
        tok.checkToken(",");
    }
    if (!tok.checkToken("}"))
        return closeError;
    return {};
}

/// The value of an identifier attribute, empty when the token is none.
std::string readIdentifier(Tokenizer& tok)
{
    // A missing identifier becomes an empty string, which the callers' checks for required
    // attributes then catch in the same way as an attribute that was never given.
    const char* identifier = tok.getIdentifier(nullptr);
    return identifier ? identifier : "";
}

/// Reads a block's attributes up to its "}", one call of readAttribute each; the first error text
/// it returns ends the block, as does text that ends before the "}". The "{" is read already.
template <typename ReadAttribute>
std::string readBlockBody(Tokenizer& tok, const char* closeError, ReadAttribute readAttribute)
{
    // An empty block succeeds without calling readAttribute. Each call must either consume some
    // text or return an error, because nothing else moves the loop forward.
    for (;;)
    {
        if (tok.atEnd())
            return closeError;
        if (tok.checkToken("}"))
            return {};
        std::string error = readAttribute();
        if (!error.empty())
            return error;
    }
}

/// "{" attributes "}", as readBlockBody reads them.
template <typename ReadAttribute>
std::string readBlock(Tokenizer& tok, const std::string& openError, const char* closeError,
                      ReadAttribute readAttribute)
{
    if (!tok.checkToken("{"))
        return openError;
    return readBlockBody(tok, closeError, readAttribute);
}

/// The attributes a render texture and a frame buffer of its own textures share; false when the next
/// attribute is none of them, true with the error text set when its value is wrong.
bool readTargetAttribute(Tokenizer& tok, PipelineRenderTarget& target, std::string& error)
{
    // A known attribute with a bad value still counts as handled, so that the caller reports the
    // specific text, such as the unknown format, rather than "invalid attribute". A width or
    // height of 0 is resolved later by scaledSize to the base size.
    if (tok.checkTokens("depthIsTexture", "="))
        target.depthIsTexture = tok.getBool(target.depthIsTexture);
    else if (tok.checkTokens("asyncReadBack", "="))
        target.asyncReadBack = tok.getBool(target.asyncReadBack);
    else if (tok.checkTokens("format", "="))
        readFormat(tok, target.format, error);
    else if (tok.checkTokens("maxSamples", "="))
        target.maxSamples = readMaxSamples(tok, target.maxSamples);
    else if (tok.checkTokens("width", "="))
        target.width = static_cast<uint32_t>(tok.getInt(static_cast<int>(target.width)));
    else if (tok.checkTokens("height", "="))
        target.height = static_cast<uint32_t>(tok.getInt(static_cast<int>(target.height)));
    else if (tok.checkTokens("scale", "="))
        target.scale = tok.getFloat(target.scale);
    else
        return false;
    return true;
}

/// The first depth format the device can attach to a frame buffer, D16 when it claims none.
Format::Enum attachableDepthFormat()
{
    // Tests whether the format can be attached, not just whether it is known. D16 is returned
    // untested as the last resort.
    return canAttach(Format::D24) ? Format::D24 : canAttach(Format::D32) ? Format::D32 : Format::D16;
}

/// The texture flags of a target's sample count and read-back.
uint32_t targetFlags(const PipelineRenderTarget& target)
{
    return multisampleFlags(target.maxSamples) | (target.asyncReadBack ? BGFX_TEXTURE_READ_BACK : 0);
}

bgfx::TextureHandle createTarget(uint32_t width, uint32_t height, int format, uint32_t flags)
{
    // Creates a single mip level without initial contents. Sizes are narrowed to 16 bits, so
    // callers must pass values that fit.
    return bgfx::createTexture2D(static_cast<uint16_t>(width), static_cast<uint16_t>(height), 1,
                                 static_cast<Format::Enum>(format), flags, nullptr);
}

int materialHandle(const std::string& name)
{
    return Modules::resMan().addResource(ResourceTypes::Material, name, 0, false);
}

PipeCmdParam intParam(int value)
{
    PipeCmdParam param;
    param.setInt(value);
    return param;
}

PipeCmdParam boolParam(bool value)
{
    PipeCmdParam param;
    param.setBool(value);
    return param;
}

PipeCmdParam floatParam(float value)
{
    PipeCmdParam param;
    param.setFloat(value);
    return param;
}

PipeCmdParam stringParam(const std::string& text)
{
    PipeCmdParam param;
    param.setString(text.c_str());
    return param;
}

/// A uniform's handle, with its name kept so that the uniform can be made again after a device loss.
PipeCmdParam uniformParam(const std::string& name, bgfx::UniformType::Enum type)
{
    // Handle and name live in the same parameter. reset reads the name back from params[0] and
    // replaces just the handle, so setting one must leave the other in place.
    PipeCmdParam param = stringParam(name);
    param.setHandle(bgfx::createUniform(name.c_str(), type, 1).idx);
    return param;
}

PipeCmdParam resourceParam(int handle)
{
    PipeCmdParam param;
    // The command keeps the resolved resource, not the integer handle, so nothing has to be looked
    // up when the command is used.
    param.setResource(Modules::resMan().resolveResHandle(handle));
    return param;
}

/// A registered command without a parse function is written as its name, optionally with "{" "}".
const char* defaultParse(PipelineCommand&, Tokenizer& tok, PipelineResource&)
{
    // Both "Name" and "Name { }" are accepted. Anything between the braces is not read here; the
    // enclosing view takes it as its next command. The null result means there was no error.
    if (tok.checkToken("{"))
        tok.checkToken("}");
    return nullptr;
}

} // namespace

PipeCmdParam::PipeCmdParam(const PipeCmdParam& other)
    : _value(other._value), _string(other._string ? std::make_unique<std::string>(*other._string) : nullptr),
      _resource(other._resource)
{
}

PipeCmdParam& PipeCmdParam::operator=(const PipeCmdParam& other)
{
    // The string is owned through a unique_ptr, so a copy needs its own string. Commands are built
    // from braced lists, whose elements can be copied but not moved from, so parsing relies on
    // this deep copy.
    if (this != &other)
    {
        _value = other._value;
        _string = other._string ? std::make_unique<std::string>(*other._string) : nullptr;
        _resource = other._resource;
    }
    return *this;
}

Resource* PipelineResource::factoryFunc(const std::string& name, int flags)
{
    // The caller takes ownership of the new object.
    return new PipelineResource(name, flags);
}

void PipelineResource::registerCommand(const std::string& name, PipeCmdParseFunc parseFunc,
                                       PipeCmdProcessFunc processFunc)
{
    // A null parse function is replaced here, so parseCommand can call the entry without a test.
    // With duplicate names the first registration wins, since parseCommand searches from the
    // front, and a built-in command of the same name is matched before either.
    _commands.push_back({parseFunc ? parseFunc : defaultParse, processFunc, name});
}

PipelineResource::PipelineResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Pipeline, name, flags)
{
}

PipelineResource::~PipelineResource()
{
    release();
}

void PipelineResource::initDefault() {}

void PipelineResource::release()
{
    // The GPU objects must go first: their handles are stored in the vectors cleared below and
    // could not be destroyed afterwards.
    releaseFrameBuffers();
    _frameBuffers.clear();
    _textures.clear();
    _views.clear();
    _featureFlags = 0;
}

bool PipelineResource::raiseError(const std::string& message, int line)
{
    // Dropping what has been parsed so far means that a failed load leaves an empty pipeline
    // rather than a half-built one. The result is false so that load can return it directly; a
    // negative line leaves the line number out of the log.
    release();
    initDefault();
    if (line < 0)
        Modules::log().write(LogLevel::Error, "Pipeline resource '%s': %s", getName().c_str(),
                             message.c_str());
    else
        Modules::log().write(LogLevel::Error, "Pipeline resource '%s' in line %i: %s", getName().c_str(),
                             line, message.c_str());
    return false;
}

bool PipelineResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    // Preamble and pipeline text are joined before any processing, so definitions in the preamble
    // are seen when the pipeline's own text is preprocessed.
    std::string text = _preamble;
    text.append(data, static_cast<size_t>(size));
    // Comment removal and preprocessing rewrite this buffer in place, and the tokenizer then reads
    // it as a C string. The terminator, not text.size(), marks where the text ends.
    text.push_back('\0');
    if (!removeComments(text.data()))
        return raiseError("Pipeline: expected */");
    const char* preprocessError = "";
    if (!preprocess(text.data(), &preprocessError))
        return raiseError(std::string("Pipeline preprocess failed: ") + preprocessError);

    Tokenizer tok(text.c_str(), kFormatDelimiters);
    // Order in the text matters for frame buffers: a view looks up its Target and sourceRT while
    // it is being parsed, so the frame buffers it names must be declared earlier. Texture names in
    // a frame buffer are resolved after parsing, in createFrameBuffers, so a texture may be
    // declared later than the frame buffer using it.
    while (!tok.atEnd())
    {
        std::string error;
        if (tok.checkToken("FrameBuffer"))
            error = parseFrameBuffer(tok);
        else if (tok.checkToken("Texture"))
            error = parseTexture(tok);
        else if (tok.checkToken("ViewGen", true) || tok.checkToken("View", true))
        {
            // The tests above only peek, because of their second argument; the calls here consume
            // the keyword.
            bool generator = tok.checkToken("ViewGen");
            if (!generator)
                tok.checkToken("View");
            // The view is stored before it is parsed so that the error text can quote its name. If
            // parsing fails, raiseError removes it together with everything else.
            _views.emplace_back();
            error = generator ? parseViewGen(tok, _views.back()) : parseView(tok, _views.back());
            if (!error.empty())
                error = "Error in view '" + _views.back().name + "': " + error;
        }
        else
            error = std::string("Invalid pipeline object:") + tok.currentToken();
        if (!error.empty())
            return raiseError(error);
    }
    // Runs once the whole text has parsed, so a syntax error never leaves targets to be made for a
    // partial pipeline.
    createFrameBuffers();
    return true;
}

std::string PipelineResource::parseFrameBuffer(Tokenizer& tok)
{
    // Two forms are accepted: "[" with names of render textures, or "{" with attributes for
    // textures the frame buffer creates itself. The description is added to _frameBuffers only on
    // success. createFrameBuffers tells the forms apart by textureNames alone, so an empty list
    // "[]" is handled like the second form with default attributes.
    PipelineFrameBuffer fb;
    fb.name = readIdentifier(tok);
    if (tok.checkToken("["))
    {
        for (;;)
        {
            // A list the text cuts off would leave the frame buffer half-named.
            if (tok.atEnd())
                return "Framebuffer: expected ']'";
            if (tok.checkToken("]"))
                break;
            // Commas are skipped wherever they occur, so "[a b]" and "[a, b]" give the same two
            // names.
            if (tok.checkToken(","))
                continue;
            const char* textureName = tok.getIdentifier(nullptr);
            if (!textureName)
                return "Framebuffer: invalid attribute";
            fb.textureNames.emplace_back(textureName);
        }
    }
    else if (tok.checkToken("{"))
    {
        // A block the text cuts off is an error, not a frame buffer of defaults.
        std::string error = readBlockBody(tok, "Framebuffer: expected '}'",
                                          [&]() -> std::string
                                          {
                                              // Stays empty unless an attribute has a wrong value,
                                              // and an empty text is how the lambda tells
                                              // readBlockBody to go on.
                                              std::string valueError;
                                              if (tok.checkTokens("depthBuf", "="))
                                                  fb.depthBuf = tok.getBool(fb.depthBuf);
                                              else if (readTargetAttribute(tok, fb, valueError))
                                                  return valueError;
                                              else if (tok.checkTokens("numColBufs", "="))
                                                  fb.numColBufs = static_cast<uint32_t>(
                                                      tok.getInt(static_cast<int>(fb.numColBufs)));
                                              else
                                                  return "Framebuffer: invalid attribute";
                                              return {};
                                          });
        if (!error.empty())
            return error;
    }
    else
    {
        return "Framebuffer expected: '{' or '['";
    }
    _frameBuffers.push_back(std::move(fb));
    return {};
}

std::string PipelineResource::parseTexture(Tokenizer& tok)
{
    PipelineTexture texture;
    texture.name = readIdentifier(tok);
    std::string error = readBlock(tok, "Texture expected: '{'", "Texture: expected '}'",
                                  [&]() -> std::string
                                  {
                                      std::string valueError;
                                      if (!readTargetAttribute(tok, texture, valueError))
                                          return "Texture: invalid attribute";
                                      return valueError;
                                  });
    if (!error.empty())
        return error;
    // A depth format the device lacks altogether gives way to one it has.
    if (isDepthFormat(texture.format) && formatCaps(texture.format) == 0)
        for (int fallback : {Format::D16, Format::D24, Format::D32})
            if (formatCaps(fallback) != 0)
            {
                // The first supported one of D16, D24 and D32 is taken, so D32F on a device
                // without it may become D16. If none is supported, the format stays as written.
                // Whether the format can also be attached is a separate question that
                // createFrameBuffers settles.
                texture.format = fallback;
                break;
            }
    _textures.push_back(std::move(texture));
    return {};
}

std::string PipelineResource::parseView(Tokenizer& tok, PipelineView& view)
{
    // The name is read before the block, so an error inside a command is already reported under
    // the right view.
    view.name = readIdentifier(tok);
    return readBlock(tok, "View: expected '{'", "View: expected '}'",
                     [&]() { return parseCommand(tok, view); });
}

std::string PipelineResource::parseViewGen(Tokenizer& tok, PipelineView& view)
{
    view.name = readIdentifier(tok);
    if (!tok.checkToken("{"))
        return "ViewGen: expected '{'";
    // ShadowMap is the one generator known here, and the view's name selects it. The opening brace
    // has been read already, so the error quotes the token after it.
    if (!isEqual(view.name, "ShadowMap"))
        return std::string("Invalid Command: ") + tok.currentToken();
    std::string context;
    int mapWidth = 0;
    int mapHeight = 0;
    std::string error = readBlockBody(tok, "ViewGen ShadowMap: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("context", "="))
                                              context = readIdentifier(tok);
                                          else if (tok.checkTokens("mapWidth", "="))
                                              mapWidth = tok.getInt(mapWidth);
                                          else if (tok.checkTokens("mapHeight", "="))
                                              mapHeight = tok.getInt(mapHeight);
                                          else
                                              return "ShadowMap invalid attribute";
                                          return {};
                                      });
    if (!error.empty())
        return error;
    // Also reached when "context" was given without a valid identifier, because readIdentifier
    // then returns an empty string. The map sizes are optional and stay 0.
    if (context.empty())
        return "Missing ViewGen ShadowMap attribute 'context'";
    view.isGenerator = true;
    // The generator is kept as a single command whose parameters are found by position: context
    // id, width, height.
    view.commands.push_back(
        {PipelineCommands::ViewGenShadowMap,
         {intParam(ShaderContext::getID(context)), intParam(mapWidth), intParam(mapHeight)}});
    return {};
}

// Tries the built-in keywords first and the registered commands last. Target, Clear and Discard
// change the view itself, so their place among the other commands has no effect; the rest append
// to view.commands in the order of the text.
std::string PipelineResource::parseCommand(Tokenizer& tok, PipelineView& view)
{
    if (tok.checkToken("Target"))
    {
        if (!tok.checkToken("="))
            return "Reference to undefined render target in Target";
        std::string name = tok.getToken(nullptr);
        // An empty name leaves the target as it was. The test is needed because findFrameBuffer
        // turns an empty name into index 0.
        if (!name.empty())
        {
            int target = findFrameBuffer(name);
            // findFrameBuffer may also return kTargetShadowMap, which passes this test only while
            // that constant is not negative.
            if (target < 0)
                return "Reference to undefined render target in Target";
            view.target = target;
        }
        return {};
    }

    if (tok.checkToken("BindBuffer"))
    {
        // -1 marks a value not given, since 0 is a valid frame buffer index and a valid buffer
        // index.
        int source = -1;
        std::string sampler;
        int bufIndex = -1;
        std::string error = readBlock(tok, "BindBuffer: expected '{'", "BindBuffer: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("sourceRT", "="))
                                          {
                                              std::string name = readIdentifier(tok);
                                              // Without the test for an empty name,
                                              // findFrameBuffer would answer 0 and a missing
                                              // identifier would silently bind the first frame
                                              // buffer.
                                              source = name.empty() ? -1 : findFrameBuffer(name);
                                          }
                                          else if (tok.checkTokens("sampler", "="))
                                              sampler = readIdentifier(tok);
                                          else if (tok.checkTokens("bufIndex", "="))
                                              bufIndex = tok.getInt(bufIndex);
                                          else
                                              return "Invalid BindBuffer attribute";
                                          return {};
                                      });
        if (!error.empty())
            return error;
        // Checked before the uniform is created, so an incomplete block makes no GPU object.
        if (source < 0 || sampler.empty() || bufIndex < 0)
            return "Missing/Invalid BindBuffer attribute";
        PipeCmdParam samplerParam;
        // The handle goes into params[1] and the sampler's name into params[3]. reset depends on
        // exactly these positions to make the uniform again, so new parameters belong at the end.
        samplerParam.setHandle(bgfx::createUniform(sampler.c_str(), bgfx::UniformType::Int1, 1).idx);
        view.commands.push_back(
            {PipelineCommands::BindBuffer,
             {intParam(source), std::move(samplerParam), intParam(bufIndex), stringParam(sampler)}});
        return {};
    }

    if (tok.checkToken("Clear"))
        return readBlock(tok, "Clear: expected '{'", "Clear: expected '}'",
                         [&]() -> std::string
                         {
                             if (tok.checkTokens("depth", "="))
                             {
                                 // Flags are only ever added: "depth = false" does not take back a
                                 // bit set earlier, and several Clear blocks in one view add up.
                                 if (tok.getBool(false))
                                     view.clearFlags |= BGFX_CLEAR_DEPTH;
                             }
                             else if (tok.checkTokens("color", "="))
                             {
                                 if (tok.getBool(false))
                                     view.clearFlags |= BGFX_CLEAR_COLOR;
                             }
                             else if (tok.checkTokens("colorValue", "="))
                                 return readFloat4(tok, view.clearColor, "View Clear: expected '{'",
                                                   "View Clear: expected '}'");
                             else
                                 return "Invalid Clear attribute";
                             return {};
                         });

    if (tok.checkToken("Discard"))
    {
        // checkTokens returns the index of the matching name, and kFlags is read with the same
        // index, so both arrays must keep the same order. "color1" is at index 2, which gives
        // kDiscardColor1, 16. The null entry ends the list for checkTokens and has no flag.
        static const char* const kTargets[] = {"depth", "color0", "color1", "color2", "color3", nullptr};
        static const uint16_t kFlags[] = {kDiscardDepth, kDiscardColor0, kDiscardColor1, kDiscardColor2,
                                          kDiscardColor3};
        return readBlock(tok, "Discard: expected '{'", "Discard: expected '}'",
                         [&]() -> std::string
                         {
                             int target = tok.checkTokens(const_cast<const char**>(kTargets));
                             if (target < 0)
                                 return "Invalid Discard attribute";
                             if (!tok.checkToken("="))
                                 return "Discard: expected '='";
                             // Discard bits share the view's clearFlags with the clear bits, so a
                             // Discard block adds to what a Clear block has set.
                             if (tok.getBool(false))
                                 view.clearFlags |= kFlags[target];
                             return {};
                         });
    }

    if (tok.checkToken("DrawRenderable"))
    {
        // useFirstLight and useDirectionalLight are two spellings of the same flag, and the later
        // one in the block wins. The context has no default and is checked after the block.
        std::string context;
        bool useFirstLight = false;
        std::string error = readBlock(tok, "DrawRenderable: expected '{'", "View: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("context", "="))
                                              context = readIdentifier(tok);
                                          else if (tok.checkTokens("useFirstLight", "=") ||
                                                   tok.checkTokens("useDirectionalLight", "="))
                                              useFirstLight = tok.getBool(useFirstLight);
                                          else
                                              return "DrawRenderable: Invalid attribute";
                                          return {};
                                      });
        if (!error.empty())
            return error;
        if (context.empty())
            return "Missing DrawRenderable attribute 'context'";
        view.commands.push_back({PipelineCommands::DrawRenderable,
                                 {intParam(ShaderContext::getID(context)), boolParam(useFirstLight)}});
        // Feature bits gather over all views while parsing and are reset as a whole in release.
        _featureFlags |= PipelineFeatures::Renderables;
        return {};
    }

    if (tok.checkToken("DrawQuad"))
    {
        std::string material;
        std::string context;
        std::string error = readBlock(tok, "DrawQuad: expected '{'", "DrawQuad: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("material", "="))
                                              material = tok.getToken(nullptr);
                                          else if (tok.checkTokens("context", "="))
                                              context = tok.getToken(nullptr);
                                          else
                                              return "DrawQuad invalid attribute";
                                          return {};
                                      });
        if (!error.empty())
            return error;
        // Both attributes are required and are checked before materialHandle, so an incomplete
        // block adds no material to the resource manager.
        if (material.empty())
            return "Missing DrawQuad attribute 'material'";
        if (context.empty())
            return "Missing DrawQuad attribute 'context'";
        view.commands.push_back(
            {PipelineCommands::DrawQuad,
             {resourceParam(materialHandle(material)), intParam(ShaderContext::getID(context))}});
        return {};
    }

    if (tok.checkToken("GenerateLightData"))
    {
        // An empty block "{ }" is valid and means a light mask without debug drawing. The
        // parameters are stored with generateMask first and debugDraw second.
        bool debugDraw = false;
        bool generateMask = true;
        std::string error = readBlock(tok, "GenerateLightData: expected '{'", "View: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("debugdraw", "="))
                                              debugDraw = tok.getBool(debugDraw);
                                          else if (tok.checkTokens("generateMask", "="))
                                              generateMask = tok.getBool(generateMask);
                                          else
                                              return "GenerateLightData: Invalid attribute";
                                          return {};
                                      });
        if (!error.empty())
            return error;
        view.commands.push_back(
            {PipelineCommands::GenerateLightData, {boolParam(generateMask), boolParam(debugDraw)}});
        _featureFlags |= PipelineFeatures::LightData;
        return {};
    }

    // DoForwardLightLoop and DrawShadowMap: one required context.
    struct ContextCommand
    {
        const char* keyword;
        int id;
        // The bits added to _featureFlags when the command is parsed; both commands include
        // LightData because of this table, not because a GenerateLightData command is present.
        uint32_t features;
        const char* unclosed;
        const char* invalid;
        const char* missing;
    };
    static const ContextCommand kContextCommands[] = {
        {"DoForwardLightLoop", PipelineCommands::DoForwardLightLoop,
         PipelineFeatures::LightData | PipelineFeatures::ForwardLightLoop, "DoForwardLightLoop: expected '}'",
         "DoForwardLightLoop invalid attribute", "Missing DoForwardLightLoop attribute 'context'"},
        {"DrawShadowMap", PipelineCommands::DrawShadowMap,
         PipelineFeatures::LightData | PipelineFeatures::ShadowMaps, "DrawShadowMap: expected '}'",
         "DrawShadowMap invalid attribute", "Missing DrawShadowMap attribute 'context'"},
    };
    for (const ContextCommand& command : kContextCommands)
    {
        // A keyword that does not match leaves the token in place, so the next entry, and after
        // the table the remaining commands, can still be tested against it.
        if (!tok.checkToken(command.keyword))
            continue;
        std::string context;
        std::string error = readBlock(tok, std::string(command.keyword) + ": expected '{'", command.unclosed,
                                      [&]() -> std::string
                                      {
                                          if (!tok.checkTokens("context", "="))
                                              return command.invalid;
                                          context = readIdentifier(tok);
                                          return {};
                                      });
        if (!error.empty())
            return error;
        if (context.empty())
            return command.missing;
        view.commands.push_back({command.id, {intParam(ShaderContext::getID(context))}});
        _featureFlags |= command.features;
        return {};
    }

    if (tok.checkToken("SetUniform"))
    {
        std::string material;
        std::string uniform;
        // Components the text does not give are 0.
        float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::string error = readBlock(tok, "SetUniform: expected '{'", "SetUniform: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (tok.checkTokens("material", "="))
                                              material = tok.getToken(nullptr);
                                          else if (tok.checkTokens("uniform", "="))
                                              uniform = readIdentifier(tok);
                                          else if (tok.checkTokens("value", "="))
                                              return readFloat4(tok, value, "View SetUniform: expected '{'",
                                                                "View SetUniform: expected '}'");
                                          else
                                              return "SetUniform invalid attribute";
                                          return {};
                                      });
        if (!error.empty())
            return error;
        if (uniform.empty())
            return "Missing SetUniform attribute 'uniform'";
        // The material decides the layout. With one, params[0] is the material, params[1] the
        // uniform's name and params[2] to [5] the value; without one, params[0] holds handle and
        // name, and the value is in params[1] to [4]. For "value = {0.5, 2}" the four components
        // are 0.5, 2, 0 and 0.
        PipelineCommand command;
        if (!material.empty())
        {
            command.id = PipelineCommands::SetMaterialUniform;
            command.params.push_back(resourceParam(materialHandle(material)));
            command.params.push_back(stringParam(uniform));
        }
        else
        {
            command.id = PipelineCommands::SetUniform;
            // The type must match the one reset uses for this command, since the uniform is
            // created again there from its name.
            command.params.push_back(uniformParam(uniform, bgfx::UniformType::Vec4));
        }
        for (float component : value)
            command.params.push_back(floatParam(component));
        view.commands.push_back(std::move(command));
        return {};
    }

    if (tok.checkToken("SetUniformsAndSamplers"))
    {
        std::string material;
        std::string error = readBlock(tok, "SetUniformsAndSamplers: expected '{'", "SetUniform: expected '}'",
                                      [&]() -> std::string
                                      {
                                          if (!tok.checkTokens("material", "="))
                                              return "SetUniform invalid attribute";
                                          material = tok.getToken(nullptr);
                                          return {};
                                      });
        if (!error.empty())
            return error;
        if (material.empty())
            return "Missing SetUniform attribute 'material'";
        view.commands.push_back(
            {PipelineCommands::SetUniformsAndSamplers, {resourceParam(materialHandle(material))}});
        return {};
    }

    // The index is the registration order: the third registered command gets RegisteredBase + 2,
    // which leads back to its entry in _commands.
    for (size_t i = 0; i < _commands.size(); ++i)
    {
        if (!tok.checkToken(_commands[i].name.c_str()))
            continue;
        // The command is appended before it is parsed so that the registered function can fill its
        // parameters in place. If the function returns an error, load drops the whole pipeline,
        // and the half-filled command with it.
        view.commands.push_back({PipelineCommands::RegisteredBase + static_cast<int>(i), {}});
        const char* error = _commands[i].parseFunc(view.commands.back(), tok, *this);
        return error ? error : "";
    }

    return std::string("Invalid Command: ") + tok.currentToken();
}

int PipelineResource::findFrameBuffer(const std::string& name) const
{
    // The answer for an empty name is 0 even when no frame buffer exists, so the callers in
    // parseCommand sort out empty names themselves.
    if (name.empty())
        return 0;
    if (name == kShadowMapName)
        return PipelineView::kTargetShadowMap;
    // Looks through the frame buffers parsed so far. With duplicate names the first declared wins,
    // and an unknown name gives -1.
    for (size_t i = 0; i < _frameBuffers.size(); ++i)
        if (_frameBuffers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int PipelineResource::findTexture(const std::string& name) const
{
    if (name.empty())
        return 0;
    // Called after parsing, so the place of a texture in the text does not matter. The first of
    // several textures with the same name is found.
    for (size_t i = 0; i < _textures.size(); ++i)
        if (_textures[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void PipelineResource::createFrameBuffers()
{
    // Counts each rebuild, so that whoever reads the number through getParamI can tell that
    // handles taken earlier are out of date.
    ++_frameBufferGeneration;
    const bgfx::Caps* caps = bgfx::getCaps();
    // A frame buffer holds no more colour textures than the device can attach.
    const uint32_t maxAttachments = caps ? caps->maxFBAttachments : 1;

    // The order of the three loops matters: textures come first because the last loop gathers
    // their handles and created sizes. Handles are overwritten here without being destroyed, so a
    // caller that still holds live targets has to call releaseFrameBuffers first, as resize does.
    for (PipelineTexture& texture : _textures)
    {
        uint32_t width = scaledSize(texture.width, _baseWidth, texture.scale);
        uint32_t height = scaledSize(texture.height, _baseHeight, texture.scale);
        uint32_t flags = targetFlags(texture);
        int format = texture.format;
        if (isDepthFormat(format))
        {
            // The replacement stays in the local variable. texture.format keeps the parsed format,
            // so a later rebuild makes the choice afresh.
            if (!canAttach(format))
                format = attachableDepthFormat();
            // Applies to a depth texture that is neither sampled nor multisampled. The flags are
            // replaced, not extended, so a read-back request is dropped as well.
            if (!texture.depthIsTexture && texture.maxSamples < 2)
                flags = kTargetWriteOnly;
        }
        texture.handle = createTarget(width, height, format, flags);
        // Kept apart from width and height, which remain the requested values (possibly 0), so
        // that resize can scale them again from the new base size.
        texture.createdWidth = width;
        texture.createdHeight = height;
    }

    for (PipelineFrameBuffer& fb : _frameBuffers)
    {
        // Frame buffers made of named textures are left to the next loop.
        if (!fb.textureNames.empty())
            continue;
        uint32_t width = scaledSize(fb.width, _baseWidth, fb.scale);
        uint32_t height = scaledSize(fb.height, _baseHeight, fb.scale);
        uint32_t flags = targetFlags(fb);
        std::vector<bgfx::TextureHandle> handles;
        // The limit covers the colour textures alone: with 6 requested and 4 attachable, 4 are
        // created, and a depth buffer is added on top of these.
        const uint32_t colourCount = std::min(fb.numColBufs, maxAttachments);
        for (uint32_t i = 0; i < colourCount; ++i)
            handles.push_back(createTarget(width, height, fb.format, flags));
        if (fb.depthBuf)
        {
            // Same rule as for render textures: write-only unless the depth is to be sampled or is
            // multisampled.
            uint32_t depthFlags = !fb.depthIsTexture && fb.maxSamples < 2 ? kTargetWriteOnly : flags;
            handles.push_back(createTarget(width, height, attachableDepthFormat(), depthFlags));
        }
        if (!handles.empty())
        {
            // Passing true hands the textures to the frame buffer, so releaseFrameBuffers needs no
            // record of them and destroys just the frame buffer.
            fb.handle = bgfx::createFrameBuffer(static_cast<uint8_t>(handles.size()), handles.data(), true);
            // The frame buffer owns its textures only once it exists.
            if (!bgfx::isValid(fb.handle))
                for (bgfx::TextureHandle handle : handles)
                    if (bgfx::isValid(handle))
                        bgfx::destroyTexture(handle);
        }
        fb.createdWidth = width;
        fb.createdHeight = height;
    }

    for (PipelineFrameBuffer& fb : _frameBuffers)
    {
        if (fb.textureNames.empty())
            continue;
        std::vector<bgfx::TextureHandle> handles;
        for (const std::string& textureName : fb.textureNames)
        {
            // A name that is not found is logged and left out; the frame buffer is still made from
            // the textures that remain.
            int index = findTexture(textureName);
            if (index < 0)
            {
                Modules::log().write(LogLevel::Error,
                                     "Error in '%s': Texture '%s' not found for framebuffer '%s'",
                                     getName().c_str(), textureName.c_str(), fb.name.c_str());
                continue;
            }
            const PipelineTexture& texture = _textures[static_cast<size_t>(index)];
            // The first texture found sets the frame buffer's size, even if an earlier name in the
            // list was missing. A later texture of another size is logged but attached all the
            // same.
            if (handles.empty())
            {
                fb.createdWidth = texture.createdWidth;
                fb.createdHeight = texture.createdHeight;
            }
            else if (texture.createdWidth != fb.createdWidth || texture.createdHeight != fb.createdHeight)
            {
                Modules::log().write(LogLevel::Error,
                                     "Error in '%s': Texture '%s' size mismatch for framebuffer '%s'",
                                     getName().c_str(), textureName.c_str(), fb.name.c_str());
            }
            handles.push_back(texture.handle);
        }
        // The render textures stay the pipeline's own: releaseFrameBuffers destroys each of them
        // once, so the frame buffer must not destroy them as well.
        if (!handles.empty())
            fb.handle = bgfx::createFrameBuffer(
                static_cast<uint8_t>(std::min<size_t>(handles.size(), UINT8_MAX)), handles.data(), false);
    }
}

void PipelineResource::releaseFrameBuffers()
{
    // Each handle is tested and then marked invalid, so a second call finds nothing to destroy.
    // This matters because reset(true) may be followed by release, which comes through here again.
    for (PipelineTexture& texture : _textures)
        if (bgfx::isValid(texture.handle))
        {
            bgfx::destroyTexture(texture.handle);
            texture.handle.idx = bgfx::kInvalidHandle;
        }
    for (PipelineFrameBuffer& fb : _frameBuffers)
        if (bgfx::isValid(fb.handle))
        {
            bgfx::destroyFrameBuffer(fb.handle);
            fb.handle.idx = bgfx::kInvalidHandle;
        }
}

void PipelineResource::resize(uint32_t width, uint32_t height)
{
    // An unchanged size keeps the existing targets and their generation number.
    if (width == _baseWidth && height == _baseHeight)
        return;
    // The new base size must be in place before createFrameBuffers, which reads it through
    // scaledSize. Targets of fixed size are rebuilt too, with their size unchanged.
    _baseWidth = width;
    _baseHeight = height;
    releaseFrameBuffers();
    createFrameBuffers();
}

bool PipelineResource::getRenderTargetData(const std::string& name, const std::string& fileName)
{
    if (name.empty())
    {
        // The invalid handle stands for the back buffer. True means that the screenshot has been
        // requested, not that the file has been written.
        bgfx::requestScreenShot(bgfx::FrameBufferHandle{bgfx::kInvalidHandle}, fileName.c_str());
        return true;
    }
    // By name alone: the shadow map is none of the pipeline's frame buffers.
    auto fb = std::find_if(_frameBuffers.begin(), _frameBuffers.end(),
                           [&](const PipelineFrameBuffer& candidate) { return candidate.name == name; });
    if (fb == _frameBuffers.end())
        return false;
    // An invalid handle would name the back buffer, whose pixels are not this frame buffer's.
    if (!bgfx::isValid(fb->handle))
        return false;
    bgfx::requestScreenShot(fb->handle, fileName.c_str());
    return true;
}

void PipelineResource::reset(bool release)
{
    // Here the name "release" is the parameter and hides the method. True drops the targets but
    // keeps the parsed descriptions, from which the call with false builds them again.
    if (release)
    {
        releaseFrameBuffers();
        return;
    }
    createFrameBuffers();
    for (PipelineView& view : _views)
        for (PipelineCommand& command : view.commands)
        {
            // Uniform handles from parsing are replaced with new ones made from the stored names,
            // with the types used in parseCommand. BindBuffer keeps its name in params[3] and its
            // handle in params[1]; SetUniform has both in params[0]. SetMaterialUniform stores a
            // name but no handle, so it needs nothing here.
            if (command.id == PipelineCommands::BindBuffer && command.params.size() > 3 &&
                command.params[3].getString())
                command.params[1].setHandle(
                    bgfx::createUniform(command.params[3].getString(), bgfx::UniformType::Int1, 1).idx);
            else if (command.id == PipelineCommands::SetUniform && !command.params.empty() &&
                     command.params[0].getString())
                command.params[0].setHandle(
                    bgfx::createUniform(command.params[0].getString(), bgfx::UniformType::Vec4, 1).idx);
        }
}

int PipelineResource::getParamI(int param, int elemIdx)
{
    // The counter is meant to be compared for change, not for order, since the conversion to int
    // may turn a large count negative. Other parameters go to the base class.
    if (param == PipelineResData::FrameBufferGenerationI)
        return static_cast<int>(_frameBufferGeneration);
    return Resource::getParamI(param, elemIdx);
}

} // namespace r3dBgfx
