/*
 * Records view settings and draws for Context::frame to replay; nothing here calls GL. The setters
 * fill the pending mDraw, submit copies it into mDraws, and discard starts a fresh one. Matrices,
 * uniform values and scissors go into shared per-frame arrays, and a draw keeps only indices or
 * ranges into them. The capacity of those vectors is the frame's limit, so a full one is reported
 * instead of grown. View settings outlast the frame, while resetRecording empties the recorded
 * data.
 */
#include "Platform/bgfx/Context.h"

#include <cstring>

namespace bgfx
{

void Context::setViewName(uint8_t id, const char* name)
{
    View& view = mViews[id];
    // Clearing first and copying one byte less than the array keeps the name terminated; a null
    // name leaves it empty.
    std::memset(view.name, 0, sizeof(view.name));
    if (name)
        std::strncpy(view.name, name, sizeof(view.name) - 1);
}

void Context::setViewRect(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    // Rows count from the top. A width or height of 0 stands for that of the render target, which
    // is looked up when the frame runs.
    uint16_t* rect = mViews[id].rect;
    rect[0] = x;
    rect[1] = y;
    rect[2] = width;
    rect[3] = height;
}

void Context::setViewScissor(uint8_t id, uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    uint16_t* scissor = mViews[id].scissor;
    scissor[0] = x;
    scissor[1] = y;
    scissor[2] = width;
    scissor[3] = height;
}

void Context::setViewClear(uint8_t id, uint16_t flags, uint32_t rgba, float depth, uint8_t stencil)
{
    View& view = mViews[id];
    view.clearFlags = flags;
    // Packed with red in the top byte and alpha in the lowest, as prepareView unpacks it.
    view.clearRgba = rgba;
    view.clearFromPalette = false;
    view.clearPalette = UINT8_MAX;
    view.clearDepth = depth;
    view.clearStencil = stencil;
}

void Context::setViewClearPalette(uint8_t id, uint16_t flags, float depth, uint8_t stencil,
                                  const uint8_t colours[8])
{
    // This device draws into one colour attachment, so only the first entry is read.
    View& view = mViews[id];
    view.clearFlags = flags;
    view.clearFromPalette = true;
    // Only the entry's number is kept. The colour is read when the frame runs, so a
    // setPaletteColor made after this call still takes effect.
    view.clearPalette = colours[0];
    view.clearDepth = depth;
    view.clearStencil = stencil;
}

void Context::setPaletteColor(uint8_t index, const float rgba[4])
{
    if (index >= kMaxPaletteColors || !rgba)
    {
        reportError("setPaletteColor: index out of range");
        return;
    }
    std::memcpy(mPalette[index].data(), rgba, sizeof(float) * 4);
}

void Context::setViewSeq(uint8_t id, bool enabled)
{
    mViews[id].sequential = enabled;
}

void Context::setViewFrameBuffer(uint8_t id, uint16_t fb)
{
    // The invalid handle is accepted and selects the back buffer.
    if (fb != kInvalidHandle && !mFrameBufferHandles.isAlive(fb))
    {
        reportError("setViewFrameBuffer: stale handle");
        return;
    }
    mViews[id].frameBuffer = fb;
}

void Context::setViewTransform(uint8_t id, const void* view, const void* proj, uint8_t, const void*)
{
    // One eye only: a right projection, stereo or not, has nothing to draw into.
    View& target = mViews[id];
    // A null matrix keeps the one set before.
    if (view)
        std::memcpy(target.view, view, sizeof(target.view));
    if (proj)
        std::memcpy(target.proj, proj, sizeof(target.proj));
}

// Makes a view run, with its clear, even when no draw is submitted to it.
void Context::touch(uint8_t id)
{
    mViews[id].touched = true;
    takeViewUniforms(id);
}

// Ties the waiting per-view values to the view that is submitted to or touched next. Only the
// commit records are copied; the floats stay where they are in mUniformFloats. If the list fills
// up, the rest of the pending values are dropped.
void Context::takeViewUniforms(uint8_t id)
{
    for (const UniformCommit& commit : mPendingViewCommits)
    {
        if (mViewCommits.size() == mViewCommits.capacity())
        {
            reportError("setUniform: too many per-view values this frame");
            break;
        }
        mViewCommits.push_back({id, commit});
    }
    mPendingViewCommits.clear();
}

void Context::setState(uint64_t state, uint32_t rgba)
{
    mDraw.state = state;
    mDraw.rgba = rgba;
}

uint16_t Context::setScissor(uint16_t x, uint16_t y, uint16_t width, uint16_t height)
{
    if (mScissors.size() == mScissors.capacity())
    {
        reportError("setScissor: too many scissor rectangles this frame");
        // UINT16_MAX means no rectangle of the draw's own. The pending draw keeps whatever scissor
        // it had.
        return UINT16_MAX;
    }
    uint16_t cache = uint16_t(mScissors.size());
    mScissors.push_back({x, y, width, height});
    mDraw.scissor = cache;
    return cache;
}

void Context::setScissorCache(uint16_t cache)
{
    // An unknown entry clears the draw's scissor, so the view's own applies.
    mDraw.scissor = cache < mScissors.size() ? cache : UINT16_MAX;
}

uint32_t Context::setTransform(const void* matrix, uint16_t num)
{
    if (!matrix || num == 0)
        return 0;
    // Matrices are stored as 16 floats each, and the check comes before the insert so that a full
    // cache stays unchanged.
    if (mMatrices.size() + size_t(num) * 16 > mMatrices.capacity())
    {
        reportError("setTransform: matrix cache full this frame");
        return 0;
    }
    // The index counts matrices, not floats: with 48 floats stored, the new block starts at matrix
    // 3.
    uint32_t first = uint32_t(mMatrices.size() / 16);
    const float* values = static_cast<const float*>(matrix);
    mMatrices.insert(mMatrices.end(), values, values + size_t(num) * 16);
    mDraw.matrix = first;
    mDraw.numMatrices = num;
    return first;
}

void Context::setTransformCache(uint32_t first, uint16_t num)
{
    // Computed in size_t and checked against what is stored now, so a draw can't refer to matrices
    // not yet recorded.
    if (num == 0 || size_t(first) * 16 + size_t(num) * 16 > mMatrices.size())
    {
        reportError("setTransform: cache entry out of range");
        return;
    }
    mDraw.matrix = first;
    mDraw.numMatrices = num;
}

// Copies the value into the frame's float store and logs a commit. Per-draw commits belong to the
// pending draw; per-view ones wait for the next submit or touch.
void Context::setUniform(uint16_t idx, const void* value, uint16_t num)
{
    if (!mUniformHandles.isAlive(idx))
    {
        reportError("setUniform: stale handle");
        return;
    }
    if (!value)
        return;
    const Uniform& uniform = mUniforms[idx];
    // Clamped to the declared array length, so that replaying the commit doesn't overrun the
    // uniform's value.
    uint16_t count = num < uniform.num ? num : uniform.num;
    // These sizes must agree with floatsPerElement in the frame code, which reads the values back.
    // Three Mat4 elements take 48 floats.
    uint32_t floats = 4;
    if (uniform.type == UniformType::Mat3)
        floats = 9;
    else if (uniform.type == UniformType::Mat4)
        floats = 16;
    else if (uniform.type == UniformType::Int1)
        floats = 1;
    uint32_t total = floats * count;
    std::vector<UniformCommit>& commits = uniform.perView ? mPendingViewCommits : mCommits;
    // Both stores are checked before either is written, so no commit points at missing floats.
    if (mUniformFloats.size() + total > mUniformFloats.capacity() || commits.size() == commits.capacity())
    {
        reportError("setUniform: uniform buffer full this frame");
        return;
    }
    uint32_t offset = uint32_t(mUniformFloats.size());
    if (uniform.type == UniformType::Int1)
    {
        // Integer and sampler values travel as their int bits.
        const int32_t* ints = static_cast<const int32_t*>(value);
        // Each integer is converted to a float of the same value, and uploadValue converts it
        // back. Values up to 2^24 in magnitude survive exactly.
        for (uint16_t i = 0; i < count; ++i)
            mUniformFloats.push_back(float(ints[i]));
    }
    else
    {
        const float* floatsIn = static_cast<const float*>(value);
        mUniformFloats.insert(mUniformFloats.end(), floatsIn, floatsIn + total);
    }
    commits.push_back({idx, count, offset});
    // Extends the pending draw's half-open range of commits to include this one.
    if (!uniform.perView)
        mDraw.uniformEnd = uint32_t(mCommits.size());
}

// Stored unchecked; runDraw tests the buffer handle, so a buffer destroyed before the frame runs
// makes the draw drop out.
void Context::setIndex(uint8_t kind, uint16_t idx, uint32_t first, uint32_t num)
{
    mDraw.indexKind = kind;
    mDraw.indexBuffer = idx;
    mDraw.firstIndex = first;
    mDraw.numIndices = num;
}

void Context::setVertex(uint8_t kind, uint16_t idx, uint32_t start, uint32_t num)
{
    mDraw.vertexKind = kind;
    mDraw.vertexBuffer = idx;
    mDraw.startVertex = start;
    mDraw.numVertices = num;
}

void Context::setTransientVertex(uint16_t decl, uint16_t stride, uint32_t start, uint32_t num)
{
    mDraw.vertexKind = kTransientBuffer;
    mDraw.vertexBuffer = 0;
    mDraw.transientDecl = decl;
    mDraw.transientStride = stride;
    mDraw.startVertex = start;
    mDraw.numVertices = num;
}

void Context::setInstanceData(const InstanceDataBuffer* idb, uint32_t num)
{
    if (!idb)
        return;
    // The offset is copied, not the pointer, so the draw doesn't depend on the descriptor
    // afterwards.
    mDraw.instanceOffset = idb->offset;
    mDraw.numInstances = num < idb->num ? num : idb->num;
    mDraw.instanceStride = idb->stride;
}

void Context::setTexture(uint8_t stage, uint16_t sampler, uint16_t texture, uint32_t flags)
{
    // The stage must fit both the draw's array and the texture units GL offers.
    if (stage >= kMaxStages || stage >= mTextureUnits)
    {
        reportError("setTexture: stage out of range");
        return;
    }
    mDraw.stages[stage] = {texture, sampler, flags};
}

void Context::setProgram(uint16_t idx)
{
    mDraw.program = idx;
}

// Returns the number of draws recorded so far, so the first draw gives 1 and 0 means it was
// dropped. The pending draw is reset either way.
uint32_t Context::submit(uint8_t id, int32_t depth)
{
    if (mDraws.size() == mDraws.capacity())
    {
        reportError("submit: too many draws this frame");
        discard();
        return 0;
    }
    mDraw.view = id;
    mDraw.depth = depth;
    mDraws.push_back(mDraw);
    mViews[id].touched = true;
    takeViewUniforms(id);
    discard();
    return uint32_t(mDraws.size());
}

void Context::discard()
{
    // The new draw's commit range starts empty at the end of the list. Values set for an abandoned
    // draw stay in the list, but no later range covers them.
    uint32_t commits = uint32_t(mCommits.size());
    mDraw = Draw();
    mDraw.uniformBegin = commits;
    mDraw.uniformEnd = commits;
}

// clear keeps the vectors' capacity, which is what bounds the next frame's recording.
void Context::resetRecording()
{
    mDraws.clear();
    mSortItems.clear();
    mMatrices.clear();
    mUniformFloats.clear();
    mCommits.clear();
    mPendingViewCommits.clear();
    mViewCommits.clear();
    mScissors.clear();
    mInstanceBuffers.clear();
    mTransientVertexUsed = 0;
    mTransientIndexUsed = 0;
    for (View& view : mViews)
        view.touched = false;
    // Must come last: it takes the commit count, which has to be 0 by now.
    discard();
}

} // namespace bgfx
