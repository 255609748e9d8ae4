#pragma once
// The graphics layer the renderer, the GUI and the particle bridge draw through, over OpenGL ES
// 2.0 on the current context. Single-threaded: every call comes from the thread that owns the
// context. Draws are recorded between frames and run, sorted by view, in frame().

#include "Platform/bgfx/TextureFormat.h"

#include <cstdint>

// Render-state word: writes, depth test, blending, culling, primitive type, multisampling.
constexpr uint64_t BGFX_STATE_RGB_WRITE = UINT64_C(0x0000000000000001);
constexpr uint64_t BGFX_STATE_ALPHA_WRITE = UINT64_C(0x0000000000000002);
constexpr uint64_t BGFX_STATE_DEPTH_WRITE = UINT64_C(0x0000000000000004);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_LESS = UINT64_C(0x0000000000000010);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_LEQUAL = UINT64_C(0x0000000000000020);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_EQUAL = UINT64_C(0x0000000000000030);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_GEQUAL = UINT64_C(0x0000000000000040);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_GREATER = UINT64_C(0x0000000000000050);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_NOTEQUAL = UINT64_C(0x0000000000000060);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_NEVER = UINT64_C(0x0000000000000070);
constexpr uint64_t BGFX_STATE_DEPTH_TEST_ALWAYS = UINT64_C(0x0000000000000080);
constexpr int BGFX_STATE_DEPTH_TEST_SHIFT = 4;
constexpr uint64_t BGFX_STATE_DEPTH_TEST_MASK = UINT64_C(0x00000000000000F0);

constexpr uint64_t BGFX_STATE_BLEND_ZERO = UINT64_C(0x0000000000001000);
constexpr uint64_t BGFX_STATE_BLEND_ONE = UINT64_C(0x0000000000002000);
constexpr uint64_t BGFX_STATE_BLEND_SRC_COLOR = UINT64_C(0x0000000000003000);
constexpr uint64_t BGFX_STATE_BLEND_INV_SRC_COLOR = UINT64_C(0x0000000000004000);
constexpr uint64_t BGFX_STATE_BLEND_SRC_ALPHA = UINT64_C(0x0000000000005000);
constexpr uint64_t BGFX_STATE_BLEND_INV_SRC_ALPHA = UINT64_C(0x0000000000006000);
constexpr uint64_t BGFX_STATE_BLEND_DST_ALPHA = UINT64_C(0x0000000000007000);
constexpr uint64_t BGFX_STATE_BLEND_INV_DST_ALPHA = UINT64_C(0x0000000000008000);
constexpr uint64_t BGFX_STATE_BLEND_DST_COLOR = UINT64_C(0x0000000000009000);
constexpr uint64_t BGFX_STATE_BLEND_INV_DST_COLOR = UINT64_C(0x000000000000A000);
constexpr uint64_t BGFX_STATE_BLEND_SRC_ALPHA_SAT = UINT64_C(0x000000000000B000);
constexpr uint64_t BGFX_STATE_BLEND_FACTOR = UINT64_C(0x000000000000C000);
constexpr uint64_t BGFX_STATE_BLEND_INV_FACTOR = UINT64_C(0x000000000000D000);
constexpr int BGFX_STATE_BLEND_SHIFT = 12;
constexpr uint64_t BGFX_STATE_BLEND_MASK = UINT64_C(0x000000000FFFF000);

constexpr uint64_t BGFX_STATE_BLEND_EQUATION_ADD = UINT64_C(0x0000000000000000);
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_SUB = UINT64_C(0x0000000010000000);
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_REVSUB = UINT64_C(0x0000000020000000);
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_MIN = UINT64_C(0x0000000030000000);
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_MAX = UINT64_C(0x0000000040000000);
constexpr int BGFX_STATE_BLEND_EQUATION_SHIFT = 28;
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_MASK = UINT64_C(0x00000003F0000000);

constexpr uint64_t BGFX_STATE_CULL_CW = UINT64_C(0x0000001000000000);
constexpr uint64_t BGFX_STATE_CULL_CCW = UINT64_C(0x0000002000000000);
constexpr int BGFX_STATE_CULL_SHIFT = 36;
constexpr uint64_t BGFX_STATE_CULL_MASK = UINT64_C(0x0000003000000000);

constexpr int BGFX_STATE_ALPHA_REF_SHIFT = 40;
constexpr uint64_t BGFX_STATE_ALPHA_REF_MASK = UINT64_C(0x0000FF0000000000);

constexpr uint64_t BGFX_STATE_PT_TRISTRIP = UINT64_C(0x0001000000000000);
constexpr uint64_t BGFX_STATE_PT_LINES = UINT64_C(0x0002000000000000);
constexpr uint64_t BGFX_STATE_PT_LINESTRIP = UINT64_C(0x0003000000000000);
constexpr uint64_t BGFX_STATE_PT_POINTS = UINT64_C(0x0004000000000000);
constexpr int BGFX_STATE_PT_SHIFT = 48;
constexpr uint64_t BGFX_STATE_PT_MASK = UINT64_C(0x0007000000000000);

constexpr int BGFX_STATE_POINT_SIZE_SHIFT = 52;
constexpr uint64_t BGFX_STATE_POINT_SIZE_MASK = UINT64_C(0x0FF0000000000000);

constexpr uint64_t BGFX_STATE_MSAA = UINT64_C(0x1000000000000000);
constexpr uint64_t BGFX_STATE_NONE = UINT64_C(0x0000000000000000);
constexpr uint64_t BGFX_STATE_DEFAULT = BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE |
                                        BGFX_STATE_DEPTH_TEST_LEQUAL | BGFX_STATE_DEPTH_WRITE |
                                        BGFX_STATE_CULL_CW | BGFX_STATE_MSAA;

/// Blend function of one source and one destination factor for colour and alpha alike.
constexpr uint64_t BGFX_STATE_BLEND_FUNC_SEPARATE(uint64_t srcRgb, uint64_t dstRgb, uint64_t srcA,
                                                  uint64_t dstA)
{
    return srcRgb | (dstRgb << 4) | (srcA << 8) | (dstA << 12);
}
constexpr uint64_t BGFX_STATE_BLEND_FUNC(uint64_t src, uint64_t dst)
{
    return BGFX_STATE_BLEND_FUNC_SEPARATE(src, dst, src, dst);
}
constexpr uint64_t BGFX_STATE_BLEND_EQUATION_SEPARATE(uint64_t rgb, uint64_t alpha)
{
    return rgb | (alpha << 3);
}
constexpr uint64_t BGFX_STATE_BLEND_EQUATION(uint64_t equation)
{
    return BGFX_STATE_BLEND_EQUATION_SEPARATE(equation, equation);
}
constexpr uint64_t BGFX_STATE_ALPHA_REF(uint64_t ref)
{
    return (ref << BGFX_STATE_ALPHA_REF_SHIFT) & BGFX_STATE_ALPHA_REF_MASK;
}

constexpr uint64_t BGFX_STATE_BLEND_ADD = BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_ONE);
constexpr uint64_t BGFX_STATE_BLEND_ALPHA =
    BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_SRC_ALPHA, BGFX_STATE_BLEND_INV_SRC_ALPHA);
constexpr uint64_t BGFX_STATE_BLEND_DARKEN =
    BGFX_STATE_BLEND_ADD | BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_MIN);
constexpr uint64_t BGFX_STATE_BLEND_LIGHTEN =
    BGFX_STATE_BLEND_ADD | BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_MAX);
constexpr uint64_t BGFX_STATE_BLEND_MULTIPLY =
    BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_DST_COLOR, BGFX_STATE_BLEND_ZERO);
constexpr uint64_t BGFX_STATE_BLEND_SCREEN =
    BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_INV_SRC_COLOR);
constexpr uint64_t BGFX_STATE_BLEND_LINEAR_BURN =
    BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_DST_COLOR, BGFX_STATE_BLEND_INV_DST_COLOR) |
    BGFX_STATE_BLEND_EQUATION(BGFX_STATE_BLEND_EQUATION_SUB);

// View clear flags.
constexpr uint16_t BGFX_CLEAR_NONE = 0x0000;
constexpr uint16_t BGFX_CLEAR_COLOR = 0x0001;
constexpr uint16_t BGFX_CLEAR_DEPTH = 0x0002;
constexpr uint16_t BGFX_CLEAR_STENCIL = 0x0004;
// Attachments whose contents need not survive the view: the driver may drop them after it ran.
constexpr uint16_t BGFX_CLEAR_DISCARD_COLOR_0 = 0x0008;
constexpr uint16_t BGFX_CLEAR_DISCARD_COLOR_1 = 0x0010;
constexpr uint16_t BGFX_CLEAR_DISCARD_COLOR_2 = 0x0020;
constexpr uint16_t BGFX_CLEAR_DISCARD_COLOR_3 = 0x0040;
constexpr uint16_t BGFX_CLEAR_DISCARD_DEPTH = 0x0800;

// View transform flags.
constexpr uint8_t BGFX_VIEW_NONE = 0x00;
/// The view has a right-eye projection too; without one the left projection serves both.
constexpr uint8_t BGFX_VIEW_STEREO = 0x01;

// Texture creation and sampling flags.
constexpr uint32_t BGFX_TEXTURE_NONE = 0x00000000;
constexpr uint32_t BGFX_TEXTURE_U_MIRROR = 0x00000001;
constexpr uint32_t BGFX_TEXTURE_U_CLAMP = 0x00000002;
constexpr uint32_t BGFX_TEXTURE_V_MIRROR = 0x00000004;
constexpr uint32_t BGFX_TEXTURE_V_CLAMP = 0x00000008;
constexpr uint32_t BGFX_TEXTURE_W_MIRROR = 0x00000010;
constexpr uint32_t BGFX_TEXTURE_W_CLAMP = 0x00000020;
constexpr uint32_t BGFX_TEXTURE_MIN_POINT = 0x00000040;
constexpr uint32_t BGFX_TEXTURE_MIN_ANISOTROPIC = 0x00000080;
constexpr uint32_t BGFX_TEXTURE_MAG_POINT = 0x00000100;
constexpr uint32_t BGFX_TEXTURE_MAG_ANISOTROPIC = 0x00000200;
constexpr uint32_t BGFX_TEXTURE_MIP_POINT = 0x00000400;
constexpr uint32_t BGFX_TEXTURE_RT = 0x00001000;
// Multisampled render targets; this device draws them with one sample.
constexpr uint32_t BGFX_TEXTURE_RT_MSAA_X2 = 0x00002000;
constexpr uint32_t BGFX_TEXTURE_RT_MSAA_X4 = 0x00003000;
constexpr uint32_t BGFX_TEXTURE_RT_MSAA_X8 = 0x00004000;
constexpr uint32_t BGFX_TEXTURE_RT_MSAA_X16 = 0x00005000;
/// A depth target that is drawn into and never sampled.
constexpr uint32_t BGFX_TEXTURE_RT_WRITE_ONLY = 0x00008000;
constexpr uint32_t BGFX_TEXTURE_RT_MASK = 0x0000F000;
constexpr uint32_t BGFX_TEXTURE_COMPARE_LESS = 0x00010000;
constexpr uint32_t BGFX_TEXTURE_COMPARE_LEQUAL = 0x00020000;
constexpr uint32_t BGFX_TEXTURE_COMPARE_MASK = 0x000F0000;
constexpr uint32_t BGFX_TEXTURE_READ_BACK = 0x00400000;
/// The data is ETC2-EAC stored as three planes (colour blocks, alpha headers, alpha indices).
constexpr uint32_t BGFX_TEXTURE_ETC2_PLANAR = 0x00800000;
/// setTexture: use the flags the texture was created with.
constexpr uint32_t BGFX_TEXTURE_INTERNAL_DEFAULT_SAMPLER = 0x10000000;
constexpr uint32_t BGFX_TEXTURE_SRGB = 0x20000000;

// Buffer creation flags.
constexpr uint16_t BGFX_BUFFER_NONE = 0x0000;
constexpr uint16_t BGFX_BUFFER_INDEX32 = 0x1000;

// Device capabilities.
constexpr uint64_t BGFX_CAPS_TEXTURE_COMPARE_LEQUAL = UINT64_C(0x0000000000000001);
constexpr uint64_t BGFX_CAPS_TEXTURE_COMPARE_ALL = UINT64_C(0x0000000000000003);
constexpr uint64_t BGFX_CAPS_TEXTURE_3D = UINT64_C(0x0000000000000004);
constexpr uint64_t BGFX_CAPS_VERTEX_ATTRIB_HALF = UINT64_C(0x0000000000000008);
constexpr uint64_t BGFX_CAPS_INSTANCING = UINT64_C(0x0000000000000010);
constexpr uint64_t BGFX_CAPS_TEXTURE_READ_BACK = UINT64_C(0x0000000000001000);
constexpr uint64_t BGFX_CAPS_TEXTURE_2D_ARRAY = UINT64_C(0x0000000000002000);
constexpr uint64_t BGFX_CAPS_TEXTURE_CUBE = UINT64_C(0x0000000000004000);

// Per-format capability flags.
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_NONE = 0x00;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_2D = 0x01;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_2D_SRGB = 0x02;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_2D_EMULATED = 0x04;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_3D = 0x08;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_CUBE = 0x10;
constexpr uint8_t BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER = 0x20;

// Reset flags (back buffer).
constexpr uint32_t BGFX_RESET_NONE = 0x00000000;
constexpr uint32_t BGFX_RESET_VSYNC = 0x00000080;
constexpr uint32_t BGFX_RESET_FLIP_AFTER_RENDER = 0x00004000;

namespace bgfx
{

constexpr uint16_t kInvalidHandle = 0xFFFF;
constexpr uint16_t kMaxViews = 256;
constexpr uint8_t kMaxPaletteColors = 16;
/// Texture stages a draw can bind (at most what the device has).
constexpr uint8_t kMaxTextureStages = 16;

#define BGFX_HANDLE(name)                                                                                    \
    struct name                                                                                              \
    {                                                                                                        \
        uint16_t idx;                                                                                        \
    };                                                                                                       \
    inline bool isValid(name handle)                                                                         \
    {                                                                                                        \
        return handle.idx != kInvalidHandle;                                                                 \
    }

BGFX_HANDLE(VertexBufferHandle)
BGFX_HANDLE(IndexBufferHandle)
BGFX_HANDLE(DynamicVertexBufferHandle)
BGFX_HANDLE(DynamicIndexBufferHandle)
BGFX_HANDLE(ShaderHandle)
BGFX_HANDLE(ProgramHandle)
BGFX_HANDLE(UniformHandle)
BGFX_HANDLE(TextureHandle)
BGFX_HANDLE(FrameBufferHandle)
BGFX_HANDLE(VertexDeclHandle)
#undef BGFX_HANDLE

struct RendererType
{
    enum Enum
    {
        Null,
        Direct3D9,
        Direct3D11,
        Direct3D12,
        Metal, // 4
        OpenGLES,
        OpenGL,
        Vulkan,
        Count // 8: choose automatically
    };
};

struct Fatal
{
    enum Enum
    {
        DebugCheck = 1,
        InvalidShader = 2,
        UnableToInitialize,
        UnableToCreateTexture,
        DeviceLost,
        Count
    };
};

struct UniformType
{
    enum Enum
    {
        Int1, // samplers and integers
        End,
        Vec4,
        Mat3,
        Mat4,
        Count
    };
};

struct Attrib
{
    enum Enum
    {
        Position,
        Normal,
        Tangent,
        Bitangent,
        Color0,
        Color1,
        Color2,
        Color3,
        Indices,
        Weight,
        TexCoord0,
        TexCoord1,
        TexCoord2,
        TexCoord3,
        TexCoord4,
        TexCoord5,
        TexCoord6,
        TexCoord7,
        Count
    };
};

struct AttribType
{
    enum Enum
    {
        Uint8,
        Int16,
        Half,
        Float,
        Count
    };
};

struct BackbufferRatio
{
    enum Enum
    {
        Equal,
        Half,
        Quarter,
        Eighth,
        Sixteenth,
        Double,
        Count
    };
};

/// Bytes handed to the layer; they are released once the call that takes them has used them.
struct Memory
{
    uint8_t* data;
    uint32_t size;
};

/// Initialisation options; the first field is the ceiling of anisotropic filtering.
struct Options
{
    float maxAnisotropy = 16.0f;
};

struct PlatformData
{
    void* ndt = nullptr;
    void* nwh = nullptr;
    void* context = nullptr;
    void* backBuffer = nullptr;
    void* backBufferDS = nullptr;
};

struct Caps
{
    RendererType::Enum rendererType;
    uint64_t supported;
    uint32_t maxDrawCalls;
    uint16_t maxTextureSize;
    uint16_t maxViews;
    uint8_t maxFBAttachments;
    uint16_t vendorId;
    uint16_t deviceId;
    bool tegra;          ///< The renderer string names a Tegra device.
    float maxAnisotropy; ///< What sampling uses: the driver's ceiling limited by the options.
    uint8_t formats[TextureFormat::Count];
};

/// What a texture holds; createTexture fills it from the container's header (sizes before any
/// levels are skipped).
struct TextureInfo
{
    TextureFormat::Enum format;
    uint32_t storageSize;
    uint16_t width;
    uint16_t height;
    uint16_t depth;
    uint8_t numMips;
    uint8_t bitsPerPixel;
    bool cubeMap;
};

/// Layout of one vertex: attributes in the order added, with their offsets and the stride.
struct VertexDecl
{
    VertexDecl& begin(RendererType::Enum renderer = RendererType::Null);
    void end();
    VertexDecl& add(Attrib::Enum attrib, uint8_t num, AttribType::Enum type, bool normalized = false,
                    bool asInt = false);
    VertexDecl& skip(uint8_t num);
    bool has(Attrib::Enum attrib) const { return m_attributes[attrib] != kUnusedAttribute; }
    uint16_t getOffset(Attrib::Enum attrib) const { return m_offset[attrib]; }
    uint16_t getStride() const { return m_stride; }
    uint32_t getSize(uint32_t num) const { return num * m_stride; }
    void decode(Attrib::Enum attrib, uint8_t& num, AttribType::Enum& type, bool& normalized,
                bool& asInt) const;

    static constexpr uint16_t kUnusedAttribute = 0xFFFF;

    uint32_t m_hash = 0;
    uint16_t m_stride = 0;
    uint16_t m_offset[Attrib::Count] = {};
    uint16_t m_attributes[Attrib::Count] = {}; ///< Packed num, type and flags; unused = 0xFFFF.
};

struct TransientVertexBuffer
{
    uint8_t* data;
    uint32_t size;
    uint32_t startVertex;
    uint16_t stride;
    VertexBufferHandle handle;
    VertexDeclHandle decl;
};

struct TransientIndexBuffer
{
    uint8_t* data;
    uint32_t size;
    uint32_t startIndex;
    IndexBufferHandle handle;
};

struct InstanceDataBuffer
{
    uint8_t* data;
    uint32_t size;
    uint32_t offset;
    uint32_t num;
    uint16_t stride;
    VertexBufferHandle handle;
};

/// What the layer calls back into the engine for: fatal errors and the program-binary cache.
struct CallbackI
{
    virtual ~CallbackI() = 0;
    virtual void fatal(Fatal::Enum code, const char* str) = 0;
    virtual uint32_t cacheReadSize(uint64_t id) = 0;
    virtual bool cacheRead(uint64_t id, void* data, uint32_t size) = 0;
    virtual void cacheWrite(uint64_t id, const void* data, uint32_t size) = 0;
    virtual void screenShot(const char* filePath, uint32_t width, uint32_t height, uint32_t pitch,
                            const void* data, uint32_t size, bool yflip) = 0;
    virtual void captureBegin(uint32_t width, uint32_t height, uint32_t pitch, TextureFormat::Enum format,
                              bool yflip) = 0;
    virtual void captureEnd() = 0;
    virtual void captureFrame(const void* data, uint32_t size) = 0;
};

inline CallbackI::~CallbackI() = default;

/// Memory allocation of the layer; the layer uses the C heap when none is given.
struct AllocatorI
{
    virtual ~AllocatorI() = default;
};

// Start, stop and the back buffer.
void setPlatformData(const PlatformData& data);
bool init(const Options* options = nullptr, RendererType::Enum type = RendererType::Count,
          uint16_t vendorId = 0, uint16_t deviceId = 0, CallbackI* callback = nullptr,
          AllocatorI* allocator = nullptr);
void shutdown();
void reset(uint32_t width, uint32_t height, uint32_t flags = BGFX_RESET_NONE);
uint32_t frame();
const Caps* getCaps();
RendererType::Enum getRendererType();
/// The program-cache salt: low word in the low half.
uint64_t getProgramCacheSalt();

// Memory.
const Memory* alloc(uint32_t size);
const Memory* copy(const void* data, uint32_t size);

// Buffers.
IndexBufferHandle createIndexBuffer(const Memory* mem, uint16_t flags = BGFX_BUFFER_NONE);
void destroyIndexBuffer(IndexBufferHandle handle);
VertexBufferHandle createVertexBuffer(const Memory* mem, const VertexDecl& decl,
                                      uint16_t flags = BGFX_BUFFER_NONE);
void destroyVertexBuffer(VertexBufferHandle handle);
DynamicIndexBufferHandle createDynamicIndexBuffer(uint32_t num, uint16_t flags = BGFX_BUFFER_NONE);
DynamicIndexBufferHandle createDynamicIndexBuffer(const Memory* mem, uint16_t flags = BGFX_BUFFER_NONE);
void updateDynamicIndexBuffer(DynamicIndexBufferHandle handle, uint32_t startIndex, const Memory* mem);
void destroyDynamicIndexBuffer(DynamicIndexBufferHandle handle);
DynamicVertexBufferHandle createDynamicVertexBuffer(uint32_t num, const VertexDecl& decl,
                                                    uint16_t flags = BGFX_BUFFER_NONE);
DynamicVertexBufferHandle createDynamicVertexBuffer(const Memory* mem, const VertexDecl& decl,
                                                    uint16_t flags = BGFX_BUFFER_NONE);
void updateDynamicVertexBuffer(DynamicVertexBufferHandle handle, uint32_t startVertex, const Memory* mem);
void destroyDynamicVertexBuffer(DynamicVertexBufferHandle handle);
uint32_t getAvailTransientVertexBuffer(uint32_t num, const VertexDecl& decl);
uint32_t getAvailTransientIndexBuffer(uint32_t num);
uint32_t getAvailInstanceDataBuffer(uint32_t num, uint16_t stride);
void allocTransientVertexBuffer(TransientVertexBuffer* tvb, uint32_t num, const VertexDecl& decl);
void allocTransientIndexBuffer(TransientIndexBuffer* tib, uint32_t num);
bool allocTransientBuffers(TransientVertexBuffer* tvb, const VertexDecl& decl, uint32_t numVertices,
                           TransientIndexBuffer* tib, uint32_t numIndices);
const InstanceDataBuffer* allocInstanceDataBuffer(uint32_t num, uint16_t stride);

// Shaders, programs and uniforms.
ShaderHandle createShader(const Memory* mem);
void destroyShader(ShaderHandle handle);
ProgramHandle createProgram(ShaderHandle vsh, ShaderHandle fsh, bool destroyShaders = false);
void destroyProgram(ProgramHandle handle);
/// The program's 64-bit id (vertex text hash high, fragment text hash low); 0 when invalid.
uint64_t getProgramId(ProgramHandle handle);
UniformHandle createUniform(const char* name, UniformType::Enum type, uint16_t num = 1);
void destroyUniform(UniformHandle handle);

// Textures and frame buffers.
TextureHandle createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, TextureFormat::Enum format,
                              uint32_t flags = BGFX_TEXTURE_NONE, const Memory* mem = nullptr);
/// A 2D texture of numLayers layers; more than one layer needs BGFX_CAPS_TEXTURE_2D_ARRAY. The
/// data holds every layer's levels, layer after layer.
TextureHandle createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, uint16_t numLayers,
                              TextureFormat::Enum format, uint32_t flags = BGFX_TEXTURE_NONE,
                              const Memory* mem = nullptr);
void updateTexture2D(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, const Memory* mem, uint16_t pitch = UINT16_MAX);
/// A texture from a DDS, KTX 1.1 or PVR version 3 container; the skip largest levels are
/// dropped (the smallest level always stays). info, when given, receives what the container
/// declares (sizes before skipping). An unreadable container is refused: logged, an invalid
/// handle and an info of zeros.
TextureHandle createTexture(const Memory* mem, uint32_t flags = BGFX_TEXTURE_NONE, uint8_t skip = 0,
                            TextureInfo* info = nullptr);
/// Reads a container's header without creating anything; false when it cannot be parsed.
bool parseTextureContainer(const void* data, uint32_t size, TextureInfo& info);
/// A cube map of size x size per face; the data holds face after face (+x, -x, +y, -y, +z, -z),
/// each with all its levels.
TextureHandle createTextureCube(uint16_t size, uint8_t numMips, TextureFormat::Enum format,
                                uint32_t flags = BGFX_TEXTURE_NONE, const Memory* mem = nullptr);
void updateTextureCube(TextureHandle handle, uint8_t side, uint8_t mip, uint16_t x, uint16_t y,
                       uint16_t width, uint16_t height, const Memory* mem, uint16_t pitch = UINT16_MAX);
/// A 3D texture; needs BGFX_CAPS_TEXTURE_3D, else it is refused (logged, invalid handle).
TextureHandle createTexture3D(uint16_t width, uint16_t height, uint16_t depth, uint8_t numMips,
                              TextureFormat::Enum format, uint32_t flags = BGFX_TEXTURE_NONE,
                              const Memory* mem = nullptr);
void updateTexture3D(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t z, uint16_t width,
                     uint16_t height, uint16_t depth, const Memory* mem);
/// Copies the texture's level 0 as RGBA8 into data (width x height x 4 bytes); the copy is
/// there after the frame number returned has been run.
uint32_t readTexture(TextureHandle handle, void* data);
void destroyTexture(TextureHandle handle);
FrameBufferHandle createFrameBuffer(uint8_t num, const TextureHandle* handles, bool destroyTextures = false);
FrameBufferHandle createFrameBuffer(uint16_t width, uint16_t height, TextureFormat::Enum format,
                                    uint32_t flags = BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP);
TextureHandle getTexture(FrameBufferHandle handle, uint8_t attachment = 0);
void destroyFrameBuffer(FrameBufferHandle handle);
/// Hands the back buffer's pixels to the callback's screenShot under filePath after the frame.
void requestScreenShot(const char* filePath);
/// The same for a frame buffer's first colour attachment; an invalid handle is the back buffer.
void requestScreenShot(FrameBufferHandle handle, const char* filePath);

// Views.
void setViewName(uint8_t id, const char* name);
void setViewRect(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void setViewScissor(uint8_t id, uint16_t x = 0, uint16_t y = 0, uint16_t width = 0, uint16_t height = 0);
void setViewClear(uint8_t id, uint16_t flags, uint32_t rgba = 0x000000ff, float depth = 1.0f,
                  uint8_t stencil = 0);
/// Clears colour attachment i with palette colour ci (255: that attachment is not cleared).
void setViewClear(uint8_t id, uint16_t flags, float depth, uint8_t stencil, uint8_t c0 = UINT8_MAX,
                  uint8_t c1 = UINT8_MAX, uint8_t c2 = UINT8_MAX, uint8_t c3 = UINT8_MAX,
                  uint8_t c4 = UINT8_MAX, uint8_t c5 = UINT8_MAX, uint8_t c6 = UINT8_MAX,
                  uint8_t c7 = UINT8_MAX);
/// The clear-colour palette read when the views are cleared in frame().
void setPaletteColor(uint8_t index, uint32_t rgba);
void setPaletteColor(uint8_t index, const float rgba[4]);
/// A view in sequential mode runs its draws in submission order instead of sorting them.
void setViewSeq(uint8_t id, bool enabled);
void setViewFrameBuffer(uint8_t id, FrameBufferHandle handle);
void setViewTransform(uint8_t id, const void* view, const void* proj, uint8_t flags = BGFX_VIEW_STEREO,
                      const void* projR = nullptr);
void touch(uint8_t id);

// The draw being recorded.
void setMarker(const char* marker);
void setState(uint64_t state, uint32_t rgba = 0);
uint16_t setScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
void setScissor(uint16_t cache = UINT16_MAX);
uint32_t setTransform(const void* matrix, uint16_t num = 1);
/// Reuses num matrices a setTransform of this frame stored from cache on.
void setTransform(uint32_t cache, uint16_t num = 1);
/// Values of a uniform named "uview_..." belong to a view: they are taken by the next touch()
/// or submit() and hold for all of that view's draws in the frame; other uniforms hold for the
/// next draw (and stay until set again).
void setUniform(UniformHandle handle, const void* value, uint16_t num = 1);
void setIndexBuffer(IndexBufferHandle handle);
void setIndexBuffer(IndexBufferHandle handle, uint32_t firstIndex, uint32_t numIndices);
void setIndexBuffer(DynamicIndexBufferHandle handle, uint32_t firstIndex = 0,
                    uint32_t numIndices = UINT32_MAX);
void setIndexBuffer(const TransientIndexBuffer* tib, uint32_t firstIndex = 0,
                    uint32_t numIndices = UINT32_MAX);
void setVertexBuffer(VertexBufferHandle handle, uint32_t startVertex = 0, uint32_t numVertices = UINT32_MAX);
void setVertexBuffer(DynamicVertexBufferHandle handle, uint32_t startVertex = 0,
                     uint32_t numVertices = UINT32_MAX);
void setVertexBuffer(const TransientVertexBuffer* tvb, uint32_t startVertex = 0,
                     uint32_t numVertices = UINT32_MAX);
void setInstanceDataBuffer(const InstanceDataBuffer* idb, uint32_t num = UINT32_MAX);
void setTexture(uint8_t stage, UniformHandle sampler, TextureHandle handle, uint32_t flags = UINT32_MAX);
void setTexture(uint8_t stage, UniformHandle sampler, FrameBufferHandle handle, uint8_t attachment = 0,
                uint32_t flags = UINT32_MAX);
void setProgram(ProgramHandle handle);
/// Records the draw in the view; depth orders the draws of a sorted view (smaller first).
uint32_t submit(uint8_t id, int32_t depth = 0);
void discard();
/// The renderer's per-frame uniform block; recorded with the frame and ignored on this back end.
void updateFrameUniformBuffer(const Memory* mem);

} // namespace bgfx

namespace bx
{
/// MurmurHash2A of the bytes (seed 0).
uint32_t hashMurmur2A(const void* data, uint32_t size);
} // namespace bx
