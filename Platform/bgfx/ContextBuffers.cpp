/*
 * Manages GL vertex and index buffers behind 16-bit handles, and hands out per-frame transient
 * memory for vertices, indices and instance data. A static buffer goes straight to GL when it is
 * created or updated, while transient allocations are slices of CPU arrays that Context::frame
 * uploads later. Vertices and instance data share one array and one fill counter,
 * mTransientVertexUsed, and indices have their own. Binding goes through mStateCache so that its
 * record of the bound buffers matches GL. Callers fill the returned slices before the frame runs,
 * since resetRecording sets the counters back to zero.
 */
#include "Platform/bgfx/Context.h"

#include <cstring>

namespace bgfx
{

namespace
{
// Byte boundary on which an instance block starts: with 100 bytes used, the next block begins at
// 112.
constexpr uint32_t kInstanceAlignment = 16;
}

// Takes ownership of mem and releases it on both the failing and the succeeding path. When mem is
// given its size wins over the size argument; without it the store is reserved with undefined
// contents.
uint16_t Context::createBuffer(const Memory* mem, uint32_t size, bool index, bool dynamic, bool index32,
                               const VertexDecl* decl)
{
    uint16_t idx = mBufferHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createBuffer: too many buffers");
        if (mem)
            release(mem);
        return kInvalidHandle;
    }
    Buffer& buffer = mBuffers[idx];
    // Slots are reused, so the whole record is reset before it is filled.
    buffer = Buffer();
    buffer.index = index;
    buffer.index32 = index32;
    if (decl)
        buffer.decl = *decl;
    buffer.size = mem ? mem->size : size;
    GLenum target = index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    glGenBuffers(1, &buffer.id);
    if (index)
        mStateCache.bindElementBuffer(buffer.id);
    else
        mStateCache.bindArrayBuffer(buffer.id);
    glBufferData(target, buffer.size, mem ? mem->data : nullptr, dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // glBufferData has copied the bytes by the time it returns, so the memory can go at once.
    if (mem)
        release(mem);
    return idx;
}

// Once mem is non-null, each way out releases it, including the error returns.
void Context::updateBuffer(uint16_t idx, uint32_t offset, const Memory* mem)
{
    if (!mem)
        return;
    if (!mBufferHandles.isAlive(idx))
    {
        reportError("updateBuffer: stale handle");
        release(mem);
        return;
    }
    Buffer& buffer = mBuffers[idx];
    // Comparing against the remaining space avoids a sum that could wrap. With a 16-byte buffer
    // and offset 12, 4 bytes remain, so 8 bytes of data are refused.
    if (offset > buffer.size || mem->size > buffer.size - offset)
    {
        reportError("updateBuffer: data runs past the buffer's end");
        release(mem);
        return;
    }
    if (buffer.index)
        mStateCache.bindElementBuffer(buffer.id);
    else
        mStateCache.bindArrayBuffer(buffer.id);
    glBufferSubData(buffer.index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, offset, mem->size, mem->data);
    release(mem);
}

// Bytes per element: the index width, or the layout's stride for vertices. A dead handle gives 0.
uint32_t Context::bufferStride(uint16_t idx) const
{
    if (!mBufferHandles.isAlive(idx))
        return 0;
    const Buffer& buffer = mBuffers[idx];
    if (buffer.index)
        return buffer.index32 ? 4 : 2;
    return buffer.decl.getStride();
}

void Context::destroyBuffer(uint16_t idx)
{
    if (!mBufferHandles.isAlive(idx))
    {
        reportError("destroyBuffer: stale handle");
        return;
    }
    glDeleteBuffers(1, &mBuffers[idx].id);
    // GL unbinds a deleted buffer; the cache must not think it is still bound.
    mStateCache.invalidate();
    // The slot is cleared while the handle is still held; freeing it comes last because alloc may
    // then give the slot out again.
    mBuffers[idx] = Buffer();
    mBufferHandles.free(idx);
}

uint32_t Context::availTransientVertices(uint32_t num, uint16_t stride) const
{
    if (stride == 0)
        return 0;
    // Rounds up to a whole vertex of this stride: 100 bytes used and stride 24 give offset 120,
    // which is vertex 5.
    uint32_t offset = (mTransientVertexUsed + stride - 1) / stride * stride;
    // Also keeps the unsigned subtraction below from wrapping when rounding passes the end.
    if (offset >= kTransientVertexBytes)
        return 0;
    uint32_t room = (kTransientVertexBytes - offset) / stride;
    return room < num ? room : num;
}

uint32_t Context::availTransientIndices(uint32_t num) const
{
    // Transient indices are 16-bit, so the free bytes are divided by two.
    uint32_t room = (kTransientIndexBytes - mTransientIndexUsed) / sizeof(uint16_t);
    return room < num ? room : num;
}

bool Context::allocTransientVertices(TransientVertexBuffer* tvb, uint32_t num, const VertexDecl& decl)
{
    if (!tvb)
        return false;
    // The result is cleared and its handles made invalid first, so a failed call leaves no stale
    // slice behind.
    std::memset(tvb, 0, sizeof(*tvb));
    tvb->handle.idx = kInvalidHandle;
    tvb->decl.idx = kInvalidHandle;
    uint16_t stride = decl.getStride();
    // A zero stride is caught here too, since the available count is then 0; the divisions below
    // rely on that.
    if (num == 0 || availTransientVertices(num, stride) < num)
    {
        reportError("allocTransientVertexBuffer: transient vertex buffer exhausted");
        return false;
    }
    // Layouts are shared by hash, so repeated allocations with one layout take a single entry. The
    // draw later finds the layout by this number.
    uint16_t declIdx = kInvalidHandle;
    for (size_t i = 0; i < mTransientDecls.size(); ++i)
        if (mTransientDecls[i].decl.m_hash == decl.m_hash)
            declIdx = uint16_t(i);
    if (declIdx == kInvalidHandle)
    {
        // The vector's capacity is the limit, so push_back does not reallocate.
        if (mTransientDecls.size() == mTransientDecls.capacity())
        {
            reportError("allocTransientVertexBuffer: too many vertex layouts");
            return false;
        }
        declIdx = uint16_t(mTransientDecls.size());
        mTransientDecls.push_back({decl});
    }
    // Vertices start on a whole vertex, so the draw can address them by vertex number.
    uint32_t offset = (mTransientVertexUsed + stride - 1) / stride * stride;
    tvb->data = mTransientVertices.data() + offset;
    tvb->size = num * stride;
    tvb->startVertex = offset / stride;
    tvb->stride = stride;
    tvb->handle.idx = 0;
    tvb->decl.idx = declIdx;
    mTransientVertexUsed = offset + tvb->size;
    return true;
}

bool Context::allocTransientIndices(TransientIndexBuffer* tib, uint32_t num)
{
    if (!tib)
        return false;
    std::memset(tib, 0, sizeof(*tib));
    tib->handle.idx = kInvalidHandle;
    if (num == 0 || availTransientIndices(num) < num)
    {
        reportError("allocTransientIndexBuffer: transient index buffer exhausted");
        return false;
    }
    tib->data = mTransientIndices.data() + mTransientIndexUsed;
    tib->size = num * sizeof(uint16_t);
    tib->startIndex = mTransientIndexUsed / sizeof(uint16_t);
    tib->handle.idx = 0;
    mTransientIndexUsed += tib->size;
    return true;
}

const InstanceDataBuffer* Context::allocInstanceData(uint32_t num, uint16_t stride)
{
    uint32_t offset =
        (mTransientVertexUsed + kInstanceAlignment - 1) / kInstanceAlignment * kInstanceAlignment;
    // The product is taken in 64 bits: 2^28 instances of 16 bytes would wrap to 0 in 32 bits and
    // seem to fit.
    bool room = stride > 0 && num > 0 && offset <= kTransientVertexBytes &&
                uint64_t(num) * stride <= kTransientVertexBytes - offset;
    if (!room || mInstanceBuffers.size() == mInstanceBuffers.capacity())
    {
        reportError("allocInstanceDataBuffer: instance data buffer exhausted");
        return nullptr;
    }
    InstanceDataBuffer idb{};
    idb.data = mTransientVertices.data() + offset;
    idb.size = num * stride;
    idb.offset = offset;
    idb.num = num;
    idb.stride = stride;
    idb.handle.idx = 0;
    mTransientVertexUsed = offset + idb.size;
    mInstanceBuffers.push_back(idb);
    // The pointer stays valid while recording goes on, because the capacity check above rules out
    // reallocation; resetRecording ends its life.
    return &mInstanceBuffers.back();
}

} // namespace bgfx
