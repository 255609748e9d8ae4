// The free functions callers use; each forwards to the running layer and refuses politely when
// there is none.

#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"

#include <cstring>
#include <new>

namespace bgfx
{

namespace
{
PlatformData gPlatformData;
constexpr uint16_t kInvalid = kInvalidHandle;

// Shared guard for the calls below: it fetches the context afresh on each call and keeps no copy,
// so a call made before init() or after shutdown() gets null instead of a stale pointer. The name
// passed in only labels the log line, and a line is written for every refused call, not just the
// first. Callers must test the result before using it.
Context* running(const char* call)
{
    Context* context = Context::get();
    if (!context)
        __android_log_print(ANDROID_LOG_ERROR, "bgfx", "%s: the graphics layer is not running", call);
    return context;
}
} // namespace

void setPlatformData(const PlatformData& data)
{
    gPlatformData = data;
}

// Only the options and the callback reach the context. The renderer type, the two 16-bit numbers
// and the allocator are accepted to fit the signature and have no effect, so passing another
// renderer type does not change what gets started.
bool init(const Options* options, RendererType::Enum, uint16_t, uint16_t, CallbackI* callback, AllocatorI*)
{
    return Context::init(options, callback);
}

void shutdown()
{
    Context::shutdown();
}

void reset(uint32_t width, uint32_t height, uint32_t flags)
{
    if (Context* c = running("reset"))
        c->reset(width, height, flags);
}

uint32_t frame()
{
    Context* c = running("frame");
    // 0 stands for "no frame was run" when the layer is down, so callers that loop on the result
    // get a value rather than a crash.
    return c ? c->frame() : 0;
}

// The pointer leads into the context's own record, not to a copy. It must not be kept beyond the
// life of the context, and it is null while nothing is running.
const Caps* getCaps()
{
    Context* c = running("getCaps");
    return c ? &c->caps() : nullptr;
}

RendererType::Enum getRendererType()
{
    // Asks Context::get() directly instead of going through running(), because Null is a proper
    // answer here: probing whether the layer is up leaves no error in the log.
    return Context::get() ? RendererType::OpenGLES : RendererType::Null;
}

uint64_t getProgramCacheSalt()
{
    Context* c = running("getProgramCacheSalt");
    return c ? c->salt() : 0;
}

// Makes one heap block holding the Memory record and, right behind it, size bytes of payload. For
// size 100 the block is sizeof(Memory) + 100 bytes and data points sizeof(Memory) bytes in. The
// payload is left uninitialised. Neither alloc() nor copy() needs a running layer.
const Memory* alloc(uint32_t size)
{
    // Must stay a uint8_t array: Context::release() frees the record with delete[] on a uint8_t
    // pointer, so another kind of allocation here would no longer match it. The nothrow form turns
    // a failed allocation into a null result.
    uint8_t* block = new (std::nothrow) uint8_t[sizeof(Memory) + size];
    if (!block)
        return nullptr;
    Memory* mem = reinterpret_cast<Memory*>(block);
    mem->data = block + sizeof(Memory);
    mem->size = size;
    return mem;
}

const Memory* copy(const void* data, uint32_t size)
{
    const Memory* mem = alloc(size);
    // A null source or a zero size skips the copy but still returns a block, so with null data and
    // a nonzero size the caller gets size bytes of unset content to fill in.
    if (mem && data && size)
        std::memcpy(mem->data, data, size);
    return mem;
}

IndexBufferHandle createIndexBuffer(const Memory* mem, uint16_t flags)
{
    Context* c = running("createIndexBuffer");
    if (!c || !mem)
        return {kInvalid};
    // The 0 is the size argument, which is unused room here because mem carries its own size.
    // Masking the flags leaves either zero or the 32-bit bit, and the conversion to bool turns
    // that into the choice between 2-byte and 4-byte indices.
    return {c->createBuffer(mem, 0, true, false, flags & BGFX_BUFFER_INDEX32, nullptr)};
}

void destroyIndexBuffer(IndexBufferHandle handle)
{
    // Static and dynamic index and vertex buffers all come from createBuffer() and share one range
    // of handles, which is why the four destroy calls for them end in the same destroyBuffer().
    if (Context* c = running("destroyIndexBuffer"))
        c->destroyBuffer(handle.idx);
}

VertexBufferHandle createVertexBuffer(const Memory* mem, const VertexDecl& decl, uint16_t)
{
    Context* c = running("createVertexBuffer");
    if (!c || !mem)
        return {kInvalid};
    // Vertex buffers pass false for both index arguments and hand over the layout instead; the
    // stride of the buffer later comes from it. The flags parameter is ignored.
    return {c->createBuffer(mem, 0, false, false, false, &decl)};
}

void destroyVertexBuffer(VertexBufferHandle handle)
{
    if (Context* c = running("destroyVertexBuffer"))
        c->destroyBuffer(handle.idx);
}

DynamicIndexBufferHandle createDynamicIndexBuffer(uint32_t num, uint16_t flags)
{
    Context* c = running("createDynamicIndexBuffer");
    if (!c)
        return {kInvalid};
    // Without initial data the buffer needs a size in bytes, so the count is scaled by the index
    // width: 300 indices take 600 bytes, or 1200 with BGFX_BUFFER_INDEX32.
    uint32_t size = num * ((flags & BGFX_BUFFER_INDEX32) ? 4 : 2);
    return {c->createBuffer(nullptr, size, true, true, flags & BGFX_BUFFER_INDEX32, nullptr)};
}

DynamicIndexBufferHandle createDynamicIndexBuffer(const Memory* mem, uint16_t flags)
{
    Context* c = running("createDynamicIndexBuffer");
    if (!c || !mem)
        return {kInvalid};
    return {c->createBuffer(mem, 0, true, true, flags & BGFX_BUFFER_INDEX32, nullptr)};
}

void updateDynamicIndexBuffer(DynamicIndexBufferHandle handle, uint32_t startIndex, const Memory* mem)
{
    Context* c = running("updateDynamicIndexBuffer");
    // updateBuffer() wants a byte offset, so the start index is multiplied by the element size:
    // index 10 is byte 20 in a 16-bit buffer and byte 40 in a 32-bit one. A stale handle has
    // stride 0, which makes the offset 0, and the handle is left for updateBuffer() to judge.
    if (c)
        c->updateBuffer(handle.idx, startIndex * c->bufferStride(handle.idx), mem);
    else if (mem)
        Context::release(mem);
}

void destroyDynamicIndexBuffer(DynamicIndexBufferHandle handle)
{
    if (Context* c = running("destroyDynamicIndexBuffer"))
        c->destroyBuffer(handle.idx);
}

DynamicVertexBufferHandle createDynamicVertexBuffer(uint32_t num, const VertexDecl& decl, uint16_t)
{
    Context* c = running("createDynamicVertexBuffer");
    if (!c)
        return {kInvalid};
    // The layout turns the vertex count into bytes; the null mem means the buffer starts without
    // contents from the caller.
    return {c->createBuffer(nullptr, decl.getSize(num), false, true, false, &decl)};
}

DynamicVertexBufferHandle createDynamicVertexBuffer(const Memory* mem, const VertexDecl& decl, uint16_t)
{
    Context* c = running("createDynamicVertexBuffer");
    if (!c || !mem)
        return {kInvalid};
    return {c->createBuffer(mem, 0, false, true, false, &decl)};
}

void updateDynamicVertexBuffer(DynamicVertexBufferHandle handle, uint32_t startVertex, const Memory* mem)
{
    Context* c = running("updateDynamicVertexBuffer");
    // Same scaling as for indices, with the vertex stride: vertex 5 of a 24-byte layout starts at
    // byte 120.
    if (c)
        c->updateBuffer(handle.idx, startVertex * c->bufferStride(handle.idx), mem);
    else if (mem)
        Context::release(mem);
}

void destroyDynamicVertexBuffer(DynamicVertexBufferHandle handle)
{
    if (Context* c = running("destroyDynamicVertexBuffer"))
        c->destroyBuffer(handle.idx);
}

uint32_t getAvailTransientVertexBuffer(uint32_t num, const VertexDecl& decl)
{
    Context* c = running("getAvailTransientVertexBuffer");
    return c ? c->availTransientVertices(num, decl.getStride()) : 0;
}

uint32_t getAvailTransientIndexBuffer(uint32_t num)
{
    Context* c = running("getAvailTransientIndexBuffer");
    return c ? c->availTransientIndices(num) : 0;
}

uint32_t getAvailInstanceDataBuffer(uint32_t num, uint16_t stride)
{
    Context* c = running("getAvailInstanceDataBuffer");
    // Instance data is measured against the same transient vertex space as vertices, with the
    // instance stride in place of a vertex stride. Room reported here is therefore not in addition
    // to what getAvailTransientVertexBuffer() reports.
    return c ? c->availTransientVertices(num, stride) : 0;
}

void allocTransientVertexBuffer(TransientVertexBuffer* tvb, uint32_t num, const VertexDecl& decl)
{
    Context* c = running("allocTransientVertexBuffer");
    if (c)
        c->allocTransientVertices(tvb, num, decl);
    else if (tvb)
        *tvb = TransientVertexBuffer{nullptr, 0, 0, 0, {kInvalid}, {kInvalid}};
}

void allocTransientIndexBuffer(TransientIndexBuffer* tib, uint32_t num)
{
    Context* c = running("allocTransientIndexBuffer");
    if (c)
        c->allocTransientIndices(tib, num);
    else if (tib)
        *tib = TransientIndexBuffer{nullptr, 0, 0, {kInvalid}};
}

// Takes both allocations or refuses before touching either. Room for vertices and for indices is
// checked first, because a vertex allocation made before finding the index space too small would
// use up transient space for a draw that cannot happen. On that early refusal neither record is
// written.
bool allocTransientBuffers(TransientVertexBuffer* tvb, const VertexDecl& decl, uint32_t numVertices,
                           TransientIndexBuffer* tib, uint32_t numIndices)
{
    Context* c = running("allocTransientBuffers");
    if (!c || c->availTransientVertices(numVertices, decl.getStride()) < numVertices ||
        c->availTransientIndices(numIndices) < numIndices)
        return false;
    // The order matters: && leaves the indices unallocated when the vertex allocation fails.
    return c->allocTransientVertices(tvb, numVertices, decl) && c->allocTransientIndices(tib, numIndices);
}

const InstanceDataBuffer* allocInstanceDataBuffer(uint32_t num, uint16_t stride)
{
    Context* c = running("allocInstanceDataBuffer");
    return c ? c->allocInstanceData(num, stride) : nullptr;
}

ShaderHandle createShader(const Memory* mem)
{
    Context* c = running("createShader");
    if (!c)
    {
        // The memory belongs to the layer from the moment of the call, so it has to be freed on
        // the refusal path too, where no context exists to do it.
        if (mem)
            Context::release(mem);
        return {kInvalid};
    }
    return {c->createShader(mem)};
}

void destroyShader(ShaderHandle handle)
{
    if (Context* c = running("destroyShader"))
        c->destroyShader(handle.idx);
}

ProgramHandle createProgram(ShaderHandle vsh, ShaderHandle fsh, bool destroyShaders)
{
    Context* c = running("createProgram");
    // When the layer is down the shader handles are left as they were, even with destroyShaders
    // set.
    return {c ? c->createProgram(vsh.idx, fsh.idx, destroyShaders) : kInvalid};
}

void destroyProgram(ProgramHandle handle)
{
    if (Context* c = running("destroyProgram"))
        c->destroyProgram(handle.idx);
}

uint64_t getProgramId(ProgramHandle handle)
{
    Context* c = running("getProgramId");
    return c ? c->programId(handle.idx) : 0;
}

UniformHandle createUniform(const char* name, UniformType::Enum type, uint16_t num)
{
    Context* c = running("createUniform");
    return {c ? c->createUniform(name, type, num) : kInvalid};
}

void destroyUniform(UniformHandle handle)
{
    if (Context* c = running("destroyUniform"))
        c->destroyUniform(handle.idx);
}

namespace
{
/// The texture calls that take memory release it even when the layer is not running.
Context* runningOrRelease(const char* call, const Memory* mem)
{
    // A null result means mem is already gone, so callers must return without touching it. With a
    // context returned, mem is still intact and is to be passed on to it; releasing it again in
    // the caller would free it twice.
    Context* c = running(call);
    if (!c && mem)
        Context::release(mem);
    return c;
}
} // namespace

TextureHandle createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, TextureFormat::Enum format,
                              uint32_t flags, const Memory* mem)
{
    // The form without layers is the layered one with a count of 1.
    return createTexture2D(width, height, numMips, 1, format, flags, mem);
}

TextureHandle createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, uint16_t numLayers,
                              TextureFormat::Enum format, uint32_t flags, const Memory* mem)
{
    Context* c = runningOrRelease("createTexture2D", mem);
    return {c ? c->createTexture2D(width, height, numMips, numLayers, format, flags, mem) : kInvalid};
}

TextureHandle createTexture(const Memory* mem, uint32_t flags, uint8_t skip, TextureInfo* info)
{
    Context* c = runningOrRelease("createTexture", mem);
    if (!c)
    {
        // info is filled even on refusal, with an unknown format and zero sizes, so a caller that
        // reads it without checking the handle does not see leftover values.
        if (info)
            *info = TextureInfo{TextureFormat::Unknown, 0, 0, 0, 0, 0, 0, false};
        return {kInvalid};
    }
    return {c->createTexture(mem, flags, skip, info)};
}

// Reads only the header facts of an image held in memory and creates nothing, so it works without
// a running layer. The data stays the caller's: it is a plain pointer and is not released here.
bool parseTextureContainer(const void* data, uint32_t size, TextureInfo& info)
{
    TextureContainer container;
    bool parsed = container.parse(data, size);
    // info is written whether or not parsing succeeded. The format and its bits per pixel depend
    // on the result, and the format table is consulted only after a successful parse; on failure
    // they are Unknown and 0. Callers should go by the return value, not by the sizes.
    info = TextureInfo{parsed ? container.format() : TextureFormat::Unknown,
                       container.storageSize(),
                       container.width(),
                       container.height(),
                       container.depth(),
                       container.numMips(),
                       uint8_t(parsed ? getTextureFormatInfo(container.format()).bitsPerPixel : 0),
                       container.cubeMap()};
    return parsed;
}

TextureHandle createTextureCube(uint16_t size, uint8_t numMips, TextureFormat::Enum format, uint32_t flags,
                                const Memory* mem)
{
    Context* c = runningOrRelease("createTextureCube", mem);
    return {c ? c->createTextureCube(size, numMips, format, flags, mem) : kInvalid};
}

TextureHandle createTexture3D(uint16_t width, uint16_t height, uint16_t depth, uint8_t numMips,
                              TextureFormat::Enum format, uint32_t flags, const Memory* mem)
{
    Context* c = runningOrRelease("createTexture3D", mem);
    return {c ? c->createTexture3D(width, height, depth, numMips, format, flags, mem) : kInvalid};
}

void updateTexture2D(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                     uint16_t height, const Memory* mem, uint16_t pitch)
{
    if (Context* c = runningOrRelease("updateTexture2D", mem))
        c->updateTexture("updateTexture2D", GL_TEXTURE_2D, handle.idx, {0, mip, x, y, 0, width, height, 1},
                         mem, pitch);
}

void updateTextureCube(TextureHandle handle, uint8_t side, uint8_t mip, uint16_t x, uint16_t y,
                       uint16_t width, uint16_t height, const Memory* mem, uint16_t pitch)
{
    if (Context* c = runningOrRelease("updateTextureCube", mem))
        c->updateTexture("updateTextureCube", GL_TEXTURE_CUBE_MAP, handle.idx,
                         {side, mip, x, y, 0, width, height, 1}, mem, pitch);
}

void updateTexture3D(TextureHandle handle, uint8_t mip, uint16_t x, uint16_t y, uint16_t z, uint16_t width,
                     uint16_t height, uint16_t depth, const Memory* mem)
{
    if (Context* c = runningOrRelease("updateTexture3D", mem))
        c->updateTexture("updateTexture3D", GL_TEXTURE_3D_OES, handle.idx,
                         {0, mip, x, y, z, width, height, depth}, mem, UINT16_MAX);
}

// The context keeps the pointer in a list of read-backs that a later frame() finishes. The buffer
// behind data must therefore stay alive and large enough until then; it cannot be a local of the
// calling function.
uint32_t readTexture(TextureHandle handle, void* data)
{
    Context* c = running("readTexture");
    return c ? c->readTexture(handle.idx, data) : 0;
}

void destroyTexture(TextureHandle handle)
{
    if (Context* c = running("destroyTexture"))
        c->destroyTexture(handle.idx);
}

FrameBufferHandle createFrameBuffer(uint8_t num, const TextureHandle* handles, bool destroyTextures)
{
    Context* c = running("createFrameBuffer");
    return {c ? c->createFrameBuffer(num, handles, destroyTextures) : kInvalid};
}

// Creates a single-level texture with the render target flag added and wraps it as the only
// attachment. Passing true for destroyTextures hands the texture to the frame buffer, so the
// caller has just one handle to destroy.
FrameBufferHandle createFrameBuffer(uint16_t width, uint16_t height, TextureFormat::Enum format,
                                    uint32_t flags)
{
    TextureHandle texture = createTexture2D(width, height, 1, format, flags | BGFX_TEXTURE_RT);
    if (!isValid(texture))
        return {kInvalid};
    FrameBufferHandle fb = createFrameBuffer(1, &texture, true);
    // Ownership moves only if the frame buffer was made. Otherwise nobody else holds the texture
    // handle, and it would stay alive for good unless destroyed here.
    if (!isValid(fb))
        destroyTexture(texture);
    return fb;
}

TextureHandle getTexture(FrameBufferHandle handle, uint8_t attachment)
{
    Context* c = running("getTexture");
    // An invalid handle is returned when the layer is down, so the result can be tested with
    // isValid().
    return c ? c->frameBufferTexture(handle.idx, attachment) : TextureHandle{kInvalid};
}

void destroyFrameBuffer(FrameBufferHandle handle)
{
    if (Context* c = running("destroyFrameBuffer"))
        c->destroyFrameBuffer(handle.idx);
}

void requestScreenShot(const char* filePath)
{
    // An invalid frame buffer handle selects the back buffer in the list of pending screenshots.
    requestScreenShot(FrameBufferHandle{kInvalid}, filePath);
}

void requestScreenShot(FrameBufferHandle handle, const char* filePath)
{
    if (Context* c = running("requestScreenShot"))
        c->requestScreenShot(handle.idx, filePath);
}

void setViewName(uint8_t id, const char* name)
{
    if (Context* c = running("setViewName"))
        c->setViewName(id, name);
}

void setViewRect(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    if (Context* c = running("setViewRect"))
        c->setViewRect(id, x, y, width, height);
}

void setViewScissor(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    if (Context* c = running("setViewScissor"))
        c->setViewScissor(id, x, y, width, height);
}

void setViewClear(uint8_t id, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil)
{
    if (Context* c = running("setViewClear"))
        c->setViewClear(id, flags, rgba, depth, stencil);
}

void setViewClear(uint8_t id, uint16_t flags, float depth, uint8_t stencil, uint8_t c0, uint8_t c1,
                  uint8_t c2, uint8_t c3, uint8_t c4, uint8_t c5, uint8_t c6, uint8_t c7)
{
    // The eight bytes are numbers of palette entries, not colours; the colours themselves are
    // stored separately through setPaletteColor(). Gathering them in an array lets the context
    // take them as one argument.
    const uint8_t colours[8] = {c0, c1, c2, c3, c4, c5, c6, c7};
    if (Context* c = running("setViewClear"))
        c->setViewClearPalette(id, flags, depth, stencil, colours);
}

void setPaletteColor(uint8_t index, uint32_t rgba)
{
    // Unpacks red from the top byte down to alpha in the lowest and scales each to 0..1. For
    // example 0xFF8000FF gives 1.0, about 0.502, 0.0 and 1.0. The array then selects the float
    // overload below, so this does not call itself.
    const float colour[4] = {float(rgba >> 24) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                             float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f};
    setPaletteColor(index, colour);
}

void setPaletteColor(uint8_t index, const float rgba[4])
{
    if (Context* c = running("setPaletteColor"))
        c->setPaletteColor(index, rgba);
}

void setViewSeq(uint8_t id, bool enabled)
{
    if (Context* c = running("setViewSeq"))
        c->setViewSeq(id, enabled);
}

void setViewFrameBuffer(uint8_t id, FrameBufferHandle handle)
{
    if (Context* c = running("setViewFrameBuffer"))
        c->setViewFrameBuffer(id, handle.idx);
}

void setViewTransform(uint8_t id, const void* view, const void* proj, uint8_t flags, const void* projR)
{
    if (Context* c = running("setViewTransform"))
        c->setViewTransform(id, view, proj, flags, projR);
}

void touch(uint8_t id)
{
    if (Context* c = running("touch"))
        c->touch(id);
}

// Markers are accepted and dropped, so callers may leave them in place at no cost to the recorded
// frame.
void setMarker(const char*) {}

void setState(uint64_t state, uint32_t rgba)
{
    if (Context* c = running("setState"))
        c->setState(state, rgba);
}

// The returned number can be given to setScissor(cache) to use the same rectangle again for
// another draw. UINT16_MAX, returned when the layer is down, equals the value a fresh draw starts
// with.
uint16_t setScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    Context* c = running("setScissor");
    return c ? c->setScissor(x, y, width, height) : UINT16_MAX;
}

void setScissor(uint16_t cache)
{
    if (Context* c = running("setScissor"))
        c->setScissorCache(cache);
}

// The result is the position of the first matrix stored for this frame, to be passed to
// setTransform(cache, num) when another draw shares the matrices. Recorded matrices belong to one
// frame, so the number must not be carried over to the next.
uint32_t setTransform(const void* matrix, uint16_t num)
{
    Context* c = running("setTransform");
    return c ? c->setTransform(matrix, num) : 0;
}

void setTransform(uint32_t cache, uint16_t num)
{
    if (Context* c = running("setTransform"))
        c->setTransformCache(cache, num);
}

void setUniform(UniformHandle handle, const void* value, uint16_t num)
{
    if (Context* c = running("setUniform"))
        c->setUniform(handle.idx, value, num);
}

void setIndexBuffer(IndexBufferHandle handle)
{
    // UINT32_MAX is the count a fresh draw starts with and stands for "no limit given", so this
    // form selects the buffer from its first index on.
    setIndexBuffer(handle, 0, UINT32_MAX);
}

void setIndexBuffer(IndexBufferHandle handle, uint32_t firstIndex, uint32_t numIndices)
{
    if (Context* c = running("setIndexBuffer"))
        c->setIndex(Context::kStaticBuffer, handle.idx, firstIndex, numIndices);
}

void setIndexBuffer(DynamicIndexBufferHandle handle, uint32_t firstIndex, uint32_t numIndices)
{
    if (Context* c = running("setIndexBuffer"))
        c->setIndex(Context::kStaticBuffer, handle.idx, firstIndex, numIndices);
}

void setIndexBuffer(const TransientIndexBuffer* tib, uint32_t firstIndex, uint32_t numIndices)
{
    Context* c = running("setIndexBuffer");
    if (!c || !tib || !isValid(tib->handle))
        return;
    // Transient indices are 16-bit, so 12 bytes hold 6. With firstIndex 4 and numIndices
    // UINT32_MAX the count becomes 2; with firstIndex 9 the start is pulled back to 6 and the
    // count is 0.
    uint32_t total = tib->size / sizeof(uint16_t);
    if (firstIndex > total)
        firstIndex = total;
    // Compares with what remains instead of adding firstIndex and numIndices, because the sum
    // would wrap round for UINT32_MAX. The clamp above keeps the subtraction from going below
    // zero.
    uint32_t count = numIndices < total - firstIndex ? numIndices : total - firstIndex;
    // The draw needs a position in the storage shared by all transient indices, so the
    // allocation's own start is added: start 100 and first index 4 give 104. The 0 fills the
    // handle argument, as there is no separate buffer to name.
    c->setIndex(Context::kTransientBuffer, 0, tib->startIndex + firstIndex, count);
}

void setVertexBuffer(VertexBufferHandle handle, uint32_t startVertex, uint32_t numVertices)
{
    if (Context* c = running("setVertexBuffer"))
        c->setVertex(Context::kStaticBuffer, handle.idx, startVertex, numVertices);
}

void setVertexBuffer(DynamicVertexBufferHandle handle, uint32_t startVertex, uint32_t numVertices)
{
    if (Context* c = running("setVertexBuffer"))
        c->setVertex(Context::kStaticBuffer, handle.idx, startVertex, numVertices);
}

void setVertexBuffer(const TransientVertexBuffer* tvb, uint32_t startVertex, uint32_t numVertices)
{
    Context* c = running("setVertexBuffer");
    // The stride test protects the division below, and the handle test catches records blanked by
    // a failed allocation. In either case the draw keeps whatever vertex source it had.
    if (!c || !tvb || !isValid(tvb->handle) || tvb->stride == 0)
        return;
    // Same clamping as for transient indices, in vertices: 80 bytes at stride 20 are 4 vertices,
    // so startVertex 1 with numVertices 10 leaves 3. The layout handle and stride go along because
    // transient data has no buffer object that remembers them.
    uint32_t total = tvb->size / tvb->stride;
    if (startVertex > total)
        startVertex = total;
    uint32_t count = numVertices < total - startVertex ? numVertices : total - startVertex;
    c->setTransientVertex(tvb->decl.idx, tvb->stride, tvb->startVertex + startVertex, count);
}

void setInstanceDataBuffer(const InstanceDataBuffer* idb, uint32_t num)
{
    if (Context* c = running("setInstanceDataBuffer"))
        c->setInstanceData(idb, num);
}

void setTexture(uint8_t stage, UniformHandle sampler, TextureHandle handle, uint32_t flags)
{
    if (Context* c = running("setTexture"))
        c->setTexture(stage, sampler.idx, handle.idx, flags);
}

void setTexture(uint8_t stage, UniformHandle sampler, FrameBufferHandle handle, uint8_t attachment,
                uint32_t flags)
{
    if (Context* c = running("setTexture"))
        c->setTexture(stage, sampler.idx, c->frameBufferTexture(handle.idx, attachment).idx, flags);
}

void setProgram(ProgramHandle handle)
{
    if (Context* c = running("setProgram"))
        c->setProgram(handle.idx);
}

// Closes the draw being recorded under the given view; the buffers, textures, state and program
// set before it are what it uses, so it has to come after them. The GL work itself waits for
// frame().
uint32_t submit(uint8_t id, int32_t depth)
{
    Context* c = running("submit");
    return c ? c->submit(id, depth) : 0;
}

void discard()
{
    if (Context* c = running("discard"))
        c->discard();
}

// Does not ask for a running layer, so it logs nothing and accepts null. The caller gives up the
// memory in any case.
void updateFrameUniformBuffer(const Memory* mem)
{
    // Recorded by the renderer for back ends that bind a per-frame block; OpenGL ES 2.0 has no
    // uniform blocks, so the values reach the shaders through ordinary uniforms instead.
    if (mem)
        Context::release(mem);
}

} // namespace bgfx
