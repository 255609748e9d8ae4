#pragma once
// Everything the graphics layer keeps between calls: the objects made on the GL context, the
// views, and the draws recorded since the last frame.

#include "Platform/bgfx/HandleAlloc.h"
#include "Platform/bgfx/StateCache.h"
#include "Platform/bgfx/TextureContainer.h"
#include "Platform/bgfx/bgfx.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bgfx
{

class Context
{
public:
    static constexpr uint16_t kMaxBuffers = 4096;
    static constexpr uint16_t kMaxShaders = 512;
    static constexpr uint16_t kMaxPrograms = 512;
    static constexpr uint16_t kMaxUniforms = 512;
    static constexpr uint16_t kMaxTextures = 4096;
    static constexpr uint16_t kMaxFrameBuffers = 128;
    static constexpr uint32_t kMaxDraws = 65536;
    static constexpr uint32_t kMaxMatrices = 65536;
    static constexpr uint16_t kMaxScissors = 4096;
    static constexpr uint32_t kMaxViewCommits = 4096;
    static constexpr uint32_t kTransientVertexBytes = 6 << 20;
    static constexpr uint32_t kTransientIndexBytes = 2 << 20;
    static constexpr uint32_t kMaxUniformFloats = 1 << 18;
    static constexpr uint8_t kMaxStages = kMaxTextureStages;
    static constexpr uint8_t kMaxInstanceAttribs = 5;

    /// Uniforms whose names begin so hold their values per view.
    static constexpr const char* kViewUniformPrefix = "uview_";

    // Uniforms the layer fills itself from the view and the draw.
    static constexpr uint16_t kPredefinedBase = 0xF000;
    enum Predefined : uint16_t
    {
        ViewRect,
        ViewTexel,
        ViewMatrix,
        InvView,
        Proj,
        InvProj,
        ViewProj,
        InvViewProj,
        Model,
        ModelView,
        ModelViewProj,
        AlphaRef,
        kPredefinedCount
    };
    static constexpr const char* kPredefinedNames[kPredefinedCount] = {
        "u_viewRect", "u_viewTexel",   "u_view",  "u_invView",   "u_proj",          "u_invProj",
        "u_viewProj", "u_invViewProj", "u_model", "u_modelView", "u_modelViewProj", "u_alphaRef4"};

    /// Memory handed in is one block: the record followed by its bytes.
    static void release(const Memory* mem) { delete[] reinterpret_cast<const uint8_t*>(mem); }

    /// The running layer, or null outside init() and shutdown().
    static Context* get() { return sInstance; }

    static bool init(const Options* options, CallbackI* callback);
    static void shutdown();

    // Start-up and the back buffer (ContextInit.cpp).
    void reset(uint32_t width, uint32_t height, uint32_t flags);
    const Caps& caps() const { return mCaps; }
    uint64_t salt() const { return mSalt; }
    /// The program-cache salt of a device; a null string counts as hash 0.
    static uint64_t saltOf(const char* renderer, const char* version, const char* vendor, const char* sdk);
    CallbackI* callback() const { return mCallback; }
    /// Logs a misuse or a failure at error priority; the call that met it carries on or refuses.
    void reportError(const char* message) const;
    /// True when the renderer string names a Tegra device, anywhere in a longer name too.
    static bool isTegra(const char* renderer);

    // Buffers (ContextBuffers.cpp).
    uint16_t createBuffer(const Memory* mem, uint32_t size, bool index, bool dynamic, bool index32,
                          const VertexDecl* decl);
    void updateBuffer(uint16_t idx, uint32_t offset, const Memory* mem);
    void destroyBuffer(uint16_t idx);
    /// Bytes per element: the vertex stride, or 2 or 4 per index; 0 for a stale handle.
    uint32_t bufferStride(uint16_t idx) const;
    uint32_t availTransientVertices(uint32_t num, uint16_t stride) const;
    uint32_t availTransientIndices(uint32_t num) const;
    bool allocTransientVertices(TransientVertexBuffer* tvb, uint32_t num, const VertexDecl& decl);
    bool allocTransientIndices(TransientIndexBuffer* tib, uint32_t num);
    const InstanceDataBuffer* allocInstanceData(uint32_t num, uint16_t stride);

    // Shaders, programs and uniforms (ContextPrograms.cpp).
    uint16_t createShader(const Memory* mem);
    void destroyShader(uint16_t idx);
    uint16_t createProgram(uint16_t vsh, uint16_t fsh, bool destroyShaders);
    void destroyProgram(uint16_t idx);
    uint64_t programId(uint16_t idx) const;
    uint32_t programCompiles() const { return mProgramCompiles; }
    uint16_t createUniform(const char* name, UniformType::Enum type, uint16_t num);
    void destroyUniform(uint16_t idx);

    // Textures and frame buffers (ContextTextures.cpp).
    uint16_t createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, uint16_t numLayers,
                             TextureFormat::Enum format, uint32_t flags, const Memory* mem);
    uint16_t createTextureCube(uint16_t size, uint8_t numMips, TextureFormat::Enum format, uint32_t flags,
                               const Memory* mem);
    uint16_t createTexture3D(uint16_t width, uint16_t height, uint16_t depth, uint8_t numMips,
                             TextureFormat::Enum format, uint32_t flags, const Memory* mem);
    uint16_t createTexture(const Memory* mem, uint32_t flags, uint8_t skip, TextureInfo* info);
    /// One region of one level: side is the cube face (0 otherwise), z and depth are for 3D.
    struct Region
    {
        uint8_t side;
        uint8_t mip;
        uint16_t x, y, z;
        uint16_t width, height, depth;
    };
    void updateTexture(const char* call, GLenum target, uint16_t idx, const Region& region, const Memory* mem,
                       uint16_t pitch);
    uint32_t readTexture(uint16_t idx, void* data);
    void destroyTexture(uint16_t idx);
    uint16_t createFrameBuffer(uint8_t num, const TextureHandle* handles, bool destroyTextures);
    TextureHandle frameBufferTexture(uint16_t idx, uint8_t attachment) const;
    void destroyFrameBuffer(uint16_t idx);
    void requestScreenShot(uint16_t frameBuffer, const char* filePath);

    // Views and the draw being recorded (ContextDraw.cpp).
    void setViewName(uint8_t id, const char* name);
    void setViewRect(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void setViewScissor(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void setViewClear(uint8_t id, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil);
    void setViewClearPalette(uint8_t id, uint16_t flags, float depth, uint8_t stencil,
                             const uint8_t colours[8]);
    void setPaletteColor(uint8_t index, const float rgba[4]);
    void setViewSeq(uint8_t id, bool enabled);
    void setViewFrameBuffer(uint8_t id, uint16_t fb);
    void setViewTransform(uint8_t id, const void* view, const void* proj, uint8_t flags, const void* projR);
    void touch(uint8_t id);
    void setState(uint64_t state, uint32_t rgba);
    uint16_t setScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    void setScissorCache(uint16_t cache);
    uint32_t setTransform(const void* matrix, uint16_t num);
    void setTransformCache(uint32_t first, uint16_t num);
    void setUniform(uint16_t idx, const void* value, uint16_t num);
    void setIndex(uint8_t kind, uint16_t idx, uint32_t first, uint32_t num);
    void setVertex(uint8_t kind, uint16_t idx, uint32_t start, uint32_t num);
    void setTransientVertex(uint16_t decl, uint16_t stride, uint32_t start, uint32_t num);
    void setInstanceData(const InstanceDataBuffer* idb, uint32_t num);
    void setTexture(uint8_t stage, uint16_t sampler, uint16_t texture, uint32_t flags);
    void setProgram(uint16_t idx);
    uint32_t submit(uint8_t id, int32_t depth);
    void discard();

    /// Runs the recorded frame (ContextFrame.cpp).
    uint32_t frame();
    /// Forgets the frame recorded so far without drawing it, for a caller that runs the engine's frames
    /// without presenting them. Read-backs and screenshots asked for stay pending for the next frame(),
    /// and the frame count stays, so what a read-back promised still arrives.
    void dropRecording() { resetRecording(); }
    uint32_t frameDraws() const { return mLastFrameDraws; }
    const StateCache& stateCache() const { return mStateCache; }

    /// Handles alive now, per kind of object.
    struct LiveObjects
    {
        uint16_t buffers, shaders, programs, uniforms, textures, frameBuffers;
    };
    LiveObjects liveObjects() const
    {
        return {mBufferHandles.liveCount(),  mShaderHandles.liveCount(),  mProgramHandles.liveCount(),
                mUniformHandles.liveCount(), mTextureHandles.liveCount(), mFrameBufferHandles.liveCount()};
    }

    // Kinds of buffer a draw refers to.
    static constexpr uint8_t kNoBuffer = 0;
    static constexpr uint8_t kStaticBuffer = 1;
    static constexpr uint8_t kTransientBuffer = 2;

private:
    struct Buffer
    {
        GLuint id = 0;
        uint32_t size = 0;
        bool index = false;
        bool index32 = false;
        VertexDecl decl;
    };

    struct Shader
    {
        GLenum type = 0;
        std::string text;
        uint32_t hash = 0;
        GLuint id = 0; ///< Compiled on first link only; 0 until then.
        uint32_t refs = 0;
    };

    struct UniformBinding
    {
        GLint location;
        uint16_t uniform; ///< Uniform handle, a predefined one from kPredefinedBase, or invalid.
        uint16_t num;
        GLenum glType;
        std::string name;
    };

    struct Program
    {
        GLuint id = 0;
        uint64_t programId = 0;
        uint16_t vsh = kInvalidHandle;
        uint16_t fsh = kInvalidHandle;
        bool destroyShaders = false;
        std::array<GLint, Attrib::Count> attribs{};
        std::array<GLint, kMaxInstanceAttribs> instanceAttribs{};
        std::vector<UniformBinding> uniforms;
        std::vector<uint32_t> uploadedVersion; ///< Per binding, the value version last sent.
    };

    struct Uniform
    {
        std::string name;
        UniformType::Enum type = UniformType::Vec4;
        uint16_t num = 1;
        uint32_t refs = 0;
        uint32_t version = 0;
        bool perView = false; ///< Named "uview_...": its values belong to a view.
        std::vector<float> value;
    };

    struct Texture
    {
        GLuint id = 0;
        GLuint renderbuffer = 0;       ///< Depth attachment where depth textures are missing.
        GLenum target = GL_TEXTURE_2D; ///< 2D, cube map or 3D
        GLenum internal = 0;           ///< what the levels are uploaded as
        GLenum glFormat = GL_RGBA;
        GLenum glType = GL_UNSIGNED_BYTE;
        TextureFormat::Enum format = TextureFormat::Unknown;
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t depth = 1;
        uint8_t numMips = 1;
        uint32_t flags = 0;
        bool compressed = false;
        bool standIn = false;               ///< The format is missing here: one default texel stands in.
        uint32_t samplerFlags = 0xFFFFFFFF; ///< Flags last applied to the GL texture.
        bool swizzleBgra = false;
        bool decodeOnUpload = false; ///< Compressed data the GPU lacks, decoded to RGBA.
    };

    struct FrameBuffer
    {
        GLuint id = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint8_t num = 0;
        TextureHandle textures[4] = {{kInvalidHandle}, {kInvalidHandle}, {kInvalidHandle}, {kInvalidHandle}};
        bool destroyTextures = false;
    };

    struct View
    {
        uint16_t rect[4] = {0, 0, 0, 0};
        uint16_t scissor[4] = {0, 0, 0, 0};
        uint16_t clearFlags = 0;
        uint32_t clearRgba = 0x000000FF;
        bool clearFromPalette = false;    ///< The colour comes from clearPalette, not clearRgba.
        uint8_t clearPalette = UINT8_MAX; ///< Palette entry for the colour; UINT8_MAX: no colour clear.
        float clearDepth = 1.0f;
        uint8_t clearStencil = 0;
        bool sequential = false;
        bool touched = false;
        uint16_t frameBuffer = kInvalidHandle;
        float view[16];
        float proj[16];
        char name[32] = {};
    };

    struct Stage
    {
        uint16_t texture = kInvalidHandle;
        uint16_t sampler = kInvalidHandle;
        uint32_t flags = 0;
    };

    struct Draw
    {
        uint64_t state = BGFX_STATE_DEFAULT;
        uint32_t rgba = 0;
        uint16_t program = kInvalidHandle;
        uint16_t scissor = UINT16_MAX;
        uint32_t matrix = 0;
        uint16_t numMatrices = 0;
        uint32_t uniformBegin = 0;
        uint32_t uniformEnd = 0;
        uint8_t vertexKind = kNoBuffer;
        uint16_t vertexBuffer = kInvalidHandle;
        uint32_t startVertex = 0;
        uint32_t numVertices = UINT32_MAX;
        uint16_t transientStride = 0;
        uint16_t transientDecl = kInvalidHandle;
        uint8_t indexKind = kNoBuffer;
        uint16_t indexBuffer = kInvalidHandle;
        uint32_t firstIndex = 0;
        uint32_t numIndices = UINT32_MAX;
        uint32_t instanceOffset = 0;
        uint32_t numInstances = 0;
        uint16_t instanceStride = 0;
        Stage stages[kMaxStages];
        uint8_t view = 0;
        int32_t depth = 0;
    };

    /// A uniform value set for a draw: count floats from offset in mUniformFloats.
    struct UniformCommit
    {
        uint16_t uniform;
        uint16_t num;
        uint32_t offset;
    };

    /// A per-view uniform value taken by a view: count floats from offset in mUniformFloats.
    struct ViewCommit
    {
        uint8_t view;
        UniformCommit commit;
    };

    struct ReadBack
    {
        uint16_t texture;
        void* data;
    };

    struct TransientDecl
    {
        VertexDecl decl;
    };

    Context() = default;
    bool start(const Options* options, CallbackI* callback);
    void stop();
    void detectDevice(const Options* options);
    void computeSalt();
    void detectFormats();

    static uint16_t predefinedUniform(const char* name);
    bool compileShader(Shader& shader);
    bool loadCachedProgram(Program& program, uint64_t cacheId);
    void storeCachedProgram(const Program& program, uint64_t cacheId);
    void bindProgramInputs(Program& program);
    bool linkProgram(Program& program);
    void releaseProgram(uint16_t idx);
    void releaseShaderRef(uint16_t idx);

    void applySampler(Texture& texture, uint32_t flags);
    bool describeFormat(TextureFormat::Enum format, Texture& texture) const;
    /// Makes the texture from the container's images from level skip on; the data is released
    /// by the caller.
    uint16_t makeTexture(const char* call, GLenum target, const TextureContainer& images, uint8_t skip,
                         uint32_t flags);
    /// Lays the caller's data out as the levels of a texture of that size and makes it; the data is
    /// released here.
    uint16_t makeTextureOfSize(const char* call, GLenum target, TextureFormat::Enum format, uint16_t width,
                               uint16_t height, uint16_t depth, uint16_t numLayers, uint8_t numMips,
                               uint32_t flags, const Memory* mem);
    bool uploadImage(Texture& texture, GLenum target, uint8_t mip, const ContainerImage& image);
    void uploadStandIn(Texture& texture);
    void texImage(GLenum target, uint8_t mip, GLenum internal, uint16_t width, uint16_t height,
                  uint16_t depth, GLenum format, GLenum type, const void* data);
    void takeViewUniforms(uint8_t id);
    void applyViewUniforms(uint8_t id);
    void discardAttachments(const View& view);

    void uploadTransients();
    void sortDraws();
    void runViews();
    void prepareView(uint8_t id);
    void runDraw(const Draw& draw);
    void checkAfterDraw(const Draw& draw);
    void checkAfter(const char* step, uint8_t view);
    bool bindVertices(const Draw& draw, const Program& program, GLuint& instanceBuffer);
    void uploadUniforms(const Draw& draw, Program& program);
    void uploadPredefined(const Draw& draw, const UniformBinding& binding);
    void bindSamplers(const Draw& draw, Program& program);
    void viewRectInTarget(const View& view, int out[4]) const;
    void targetSize(const View& view, int& width, int& height) const;
    void finishReadBacks();
    void finishScreenShots();
    void resetRecording();

    static Context* sInstance;

    CallbackI* mCallback = nullptr;
    Caps mCaps{};
    uint64_t mSalt = 0;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mResetFlags = 0;
    uint32_t mFrameNumber = 0;
    uint32_t mLastFrameDraws = 0;
    uint32_t mProgramCompiles = 0;
    uint32_t mUniformVersion = 0;
    bool mHasProgramBinary = false;
    bool mHasDepthTexture = false;
    bool mHasShadowSamplers = false;
    bool mHasAnisotropy = false;
    bool mHasInstancing = false;
    bool mHasDiscard = false;
    /// DUSKTRAIL_GL_CHECK set: every step of a frame reads GL's error at once and names what raised it.
    bool mCheckEachStep = false;
    GLint mTextureUnits = 8;
    GLenum mDepthInternal = 0;
    void (*mVertexAttribDivisor)(GLuint, GLuint) = nullptr;
    void (*mDrawArraysInstanced)(GLenum, GLint, GLsizei, GLsizei) = nullptr;
    void (*mDrawElementsInstanced)(GLenum, GLsizei, GLenum, const void*, GLsizei) = nullptr;
    void (*mGetProgramBinary)(GLuint, GLsizei, GLsizei*, GLenum*, void*) = nullptr;
    void (*mProgramBinary)(GLuint, GLenum, const void*, GLint) = nullptr;
    void (*mTexImage3D)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum,
                        const void*) = nullptr;
    void (*mTexSubImage3D)(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum, GLenum,
                           const void*) = nullptr;
    void (*mCompressedTexImage3D)(GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLsizei,
                                  const void*) = nullptr;
    void (*mDiscardFramebuffer)(GLenum, GLsizei, const GLenum*) = nullptr;

    HandleAlloc mBufferHandles{kMaxBuffers};
    HandleAlloc mShaderHandles{kMaxShaders};
    HandleAlloc mProgramHandles{kMaxPrograms};
    HandleAlloc mUniformHandles{kMaxUniforms};
    HandleAlloc mTextureHandles{kMaxTextures};
    HandleAlloc mFrameBufferHandles{kMaxFrameBuffers};
    std::vector<Buffer> mBuffers;
    std::vector<Shader> mShaders;
    std::vector<Program> mPrograms;
    std::vector<Uniform> mUniforms;
    std::vector<Texture> mTextures;
    std::vector<FrameBuffer> mFrameBuffers;
    std::vector<View> mViews;

    // The frame being recorded; capacities are reserved once, so a steady frame allocates nothing.
    Draw mDraw;
    std::vector<Draw> mDraws;
    struct SortItem
    {
        uint64_t key;
        uint32_t index;
    };
    std::vector<SortItem> mSortItems;
    std::vector<float> mMatrices;
    std::vector<float> mUniformFloats;
    std::vector<UniformCommit> mCommits;
    std::vector<UniformCommit> mPendingViewCommits; ///< per-view values not yet taken by a view
    std::vector<ViewCommit> mViewCommits;
    std::array<std::array<float, 4>, kMaxPaletteColors> mPalette{};
    std::vector<std::array<uint16_t, 4>> mScissors;
    std::vector<uint8_t> mTransientVertices;
    std::vector<uint8_t> mTransientIndices;
    std::vector<InstanceDataBuffer> mInstanceBuffers;
    std::vector<TransientDecl> mTransientDecls;
    uint32_t mTransientVertexUsed = 0;
    uint32_t mTransientIndexUsed = 0;
    uint32_t mInstanceUsed = 0;
    GLuint mTransientVertexBuffer = 0;
    GLuint mTransientIndexBuffer = 0;
    std::vector<ReadBack> mReadBacks;
    struct ScreenShot
    {
        uint16_t frameBuffer; ///< invalid: the back buffer
        std::string path;
    };
    std::vector<ScreenShot> mScreenShots;
    std::vector<uint8_t> mScreenShotPixels;
    StateCache mStateCache;
};

} // namespace bgfx
