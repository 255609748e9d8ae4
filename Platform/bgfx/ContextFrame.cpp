/*
 * Replays the recorded frame on GL ES 2 and then empties the recording. Context::frame uploads the
 * transient arrays, sorts the draws by view, and runs the touched views in id order: bind and
 * clear, apply per-view uniforms, draw, discard attachments. Uniform values live in the shared
 * mUniforms table with a version number, and a program remembers the versions it last received to
 * skip repeated uploads. GL state mostly goes through mStateCache, which must be told when GL is
 * changed behind it. Optional GL error checks between the steps narrow down where an error arose.
 */
#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace bgfx
{

namespace
{
// Indexed by the primitive field of the draw state; slots 5 to 7 fall back to triangles.
constexpr GLenum kPrimitive[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_LINES,     GL_LINE_STRIP,
                                 GL_POINTS,    GL_TRIANGLES,      GL_TRIANGLES, GL_TRIANGLES};
// Indexed by AttribType, so the order must follow that enum.
constexpr GLenum kAttribGlType[AttribType::Count] = {GL_UNSIGNED_BYTE, GL_SHORT, GL_HALF_FLOAT_OES, GL_FLOAT};
// One instance attribute is a vec4 of floats. A 32-byte instance stride therefore feeds attributes
// 0 and 1.
constexpr uint32_t kInstanceAttribBytes = 16;
// The top bit keeps a stage mark apart from ordinary version numbers, as both are stored in
// uploadedVersion. Stage 3 is kept as 0x80000003.
constexpr uint32_t kSamplerMark = 0x80000000u; // uploadedVersion of a sampler: mark | stage
constexpr const char* kLogTag = "bgfx";
/// GL keeps at most one flag per error kind; more reads than kinds means a driver that never clears them.
constexpr int kMaxGlErrorReads = 8;

/// Row-vector product as the callers build their matrices: out = a * b.
void multiply(float* out, const float* a, const float* b)
{
    // Built aside, so out may be the same array as a or b.
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[row * 4 + k] * b[k * 4 + col];
            result[row * 4 + col] = sum;
        }
    std::memcpy(out, result, sizeof(result));
}

/// General inverse by cofactors; a singular matrix gives the identity.
void invert(float* out, const float* m)
{
    // Holds the transposed cofactors, not yet divided by the determinant. All of m is read before
    // out is written, so the two may be the same array.
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row of m, reusing the cofactors already in the first column of inv.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    if (det == 0.0f)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        return;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = inv[i] / det;
}

/// How many values one element of a program's uniform holds, and whether GL takes them as integers.
struct GlUniformShape
{
    // Size of one array element in values, so a mat3 counts 9.
    GLint components;
    bool integer;
};

// A mat2 and a vec4 both hold four values, so the size alone can't choose the GL call;
// uploadFloats still switches on the type.
GlUniformShape shapeOf(GLenum glType)
{
    switch (glType)
    {
    case GL_FLOAT:
        return {1, false};
    case GL_FLOAT_VEC2:
        return {2, false};
    case GL_FLOAT_VEC3:
        return {3, false};
    case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2:
        return {4, false};
    case GL_FLOAT_MAT3:
        return {9, false};
    case GL_FLOAT_MAT4:
        return {16, false};
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
        return {2, true};
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
        return {3, true};
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
        return {4, true};
    default: // int, bool and the samplers
        return {1, true};
    }
}

/// Elements repacked at most in one upload; a longer array of another layout keeps its tail unset.
constexpr GLsizei kMaxRepackedElements = 64;

// Matrices go up untransposed, which GL ES 2 requires. Row-vector matrices stored by rows have the
// same memory order as the column-vector, column-major form GL expects.
void uploadFloats(GLenum glType, GLint location, GLsizei count, const float* values)
{
    switch (glType)
    {
    case GL_FLOAT:
        glUniform1fv(location, count, values);
        break;
    case GL_FLOAT_VEC2:
        glUniform2fv(location, count, values);
        break;
    case GL_FLOAT_VEC3:
        glUniform3fv(location, count, values);
        break;
    case GL_FLOAT_MAT2:
        glUniformMatrix2fv(location, count, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT3:
        glUniformMatrix3fv(location, count, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT4:
        glUniformMatrix4fv(location, count, GL_FALSE, values);
        break;
    default:
        glUniform4fv(location, count, values);
        break;
    }
}

void uploadInts(GLint components, GLint location, GLsizei count, const GLint* values)
{
    switch (components)
    {
    case 2:
        glUniform2iv(location, count, values);
        break;
    case 3:
        glUniform3iv(location, count, values);
        break;
    case 4:
        glUniform4iv(location, count, values);
        break;
    // Covers single ints, bools and samplers, which shapeOf reports as one component.
    default:
        glUniform1iv(location, count, values);
        break;
    }
}

/// Values are kept as the layer's uniform types lay them out, `stride` floats to an element (four for
/// a Vec4, one for an Int1); the program's own declaration decides the GL call. An element of another
/// size (a vec3 or float array fed from Vec4 values, an ivec2) is repacked, its missing components 0.
void uploadValue(GLenum glType, GLint location, GLsizei count, const float* values, uint32_t stride)
{
    const GlUniformShape shape = shapeOf(glType);
    // Floats of matching size go up straight from the store. Integers always take the longer way,
    // as their values are stored as floats.
    if (!shape.integer && GLint(stride) == shape.components)
    {
        uploadFloats(glType, location, count, values);
        return;
    }
    // Keeps the writes inside the two fixed arrays, sized for mat4 elements and for four-component
    // integers.
    count = std::min(count, kMaxRepackedElements);
    std::array<float, kMaxRepackedElements * 16> floats;
    std::array<GLint, kMaxRepackedElements * 4> ints;
    for (GLsizei i = 0; i < count; ++i)
        for (GLint c = 0; c < shape.components; ++c)
        {
            // For a vec3 array fed from Vec4 values, element 1 reads values 4 to 6 and writes them
            // to places 3 to 5. Components past the stride become 0.
            const float value = uint32_t(c) < stride ? values[size_t(i) * stride + size_t(c)] : 0.0f;
            const size_t at = size_t(i) * size_t(shape.components) + size_t(c);
            if (shape.integer)
                ints[at] = GLint(value);
            else
                floats[at] = value;
        }
    if (shape.integer)
        uploadInts(shape.components, location, count, ints.data());
    else
        uploadFloats(glType, location, count, floats.data());
}

// Gives the stored size, not the shader's. It must match the sizes setUniform used, or commits
// would be read with the wrong length.
uint32_t floatsPerElement(UniformType::Enum type)
{
    switch (type)
    {
    case UniformType::Mat3:
        return 9;
    case UniformType::Mat4:
        return 16;
    case UniformType::Int1:
        return 1;
    default:
        return 4;
    }
}

/// A GL error is a fault in the frame just drawn: every flag GL raised is read (which clears it) and
/// reported once, so a frame that goes wrong says so and the next one starts clean.
void reportGlErrors(uint32_t frameNumber)
{
    GLenum seen[kMaxGlErrorReads];
    int count = 0;
    for (GLenum error = glGetError(); error != GL_NO_ERROR && count < kMaxGlErrorReads; error = glGetError())
    {
        // A flag seen before is read again but not logged twice.
        if (std::find(seen, seen + count, error) == seen + count)
            __android_log_print(ANDROID_LOG_ERROR, kLogTag, "GL error 0x%04x in frame %u", error,
                                frameNumber);
        seen[count++] = error;
    }
}
} // namespace

// Returns the number of the frame that comes next. The recording is cleared only after the views
// have run, since the draws read matrices, uniforms and instance data from it.
uint32_t Context::frame()
{
    // With the step checks on, errors are read and logged as they appear, so the check at the end
    // sees only what came after the last one.
    if (mCheckEachStep)
        checkAfter("work outside the frame", 0);
    uploadTransients();
    if (mCheckEachStep)
        checkAfter("the transient upload", 0);
    sortDraws();
    runViews();
    finishReadBacks();
    if (mCheckEachStep)
        checkAfter("the read-backs", 0);
    finishScreenShots();
    if (mCheckEachStep)
        checkAfter("the screenshots", 0);
    // Must be read before resetRecording empties the list.
    mLastFrameDraws = uint32_t(mDraws.size());
    resetRecording();
    reportGlErrors(mFrameNumber);
    return ++mFrameNumber;
}

void Context::uploadTransients()
{
    // Uploads just the used part. It has to come before the views run, as their draws source
    // attributes and indices from these GL buffers.
    if (mTransientVertexUsed > 0)
    {
        mStateCache.bindArrayBuffer(mTransientVertexBuffer);
        // A fresh store each frame lets the driver keep the last frame's data in flight.
        glBufferData(GL_ARRAY_BUFFER, mTransientVertexUsed, mTransientVertices.data(), GL_STREAM_DRAW);
    }
    if (mTransientIndexUsed > 0)
    {
        mStateCache.bindElementBuffer(mTransientIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mTransientIndexUsed, mTransientIndices.data(), GL_STREAM_DRAW);
    }
}

void Context::sortDraws()
{
    // Key: view, then for a sorted view the depth (as unsigned) and the program, for a
    // sequential view the submission order. The index breaks ties, so equal keys keep their order.
    mSortItems.clear();
    for (uint32_t i = 0; i < mDraws.size(); ++i)
    {
        const Draw& draw = mDraws[i];
        // The view takes the top 8 bits, the depth bits 16 to 47 and the program the low 16. For
        // view 2, depth 5 and program 7 the key is 0x0200000000050007. As the depth is compared
        // unsigned, a negative one sorts after the positive ones.
        uint64_t key = uint64_t(draw.view) << 56;
        if (mViews[draw.view].sequential)
            key |= uint64_t(i) << 16;
        else
            key |= (uint64_t(uint32_t(draw.depth)) << 16) | draw.program;
        mSortItems.push_back({key, i});
    }
    std::sort(mSortItems.begin(), mSortItems.end(),
              [](const SortItem& a, const SortItem& b)
              { return a.key != b.key ? a.key < b.key : a.index < b.index; });
}

// A missing or dead frame buffer falls back to the back buffer's size, matching the choice
// prepareView makes when binding.
void Context::targetSize(const View& view, int& width, int& height) const
{
    if (view.frameBuffer != kInvalidHandle && mFrameBufferHandles.isAlive(view.frameBuffer))
    {
        width = mFrameBuffers[view.frameBuffer].width;
        height = mFrameBuffers[view.frameBuffer].height;
        return;
    }
    width = int(mWidth);
    height = int(mHeight);
}

void Context::viewRectInTarget(const View& view, int out[4]) const
{
    int width = 0;
    int height = 0;
    targetSize(view, width, height);
    int w = view.rect[2] ? view.rect[2] : width;
    int h = view.rect[3] ? view.rect[3] : height;
    // Callers count rows from the top; GL counts them from the bottom.
    out[0] = view.rect[0];
    // With a target 720 rows high, a rectangle at row 100 and 200 rows high starts at GL row 420.
    out[1] = height - view.rect[1] - h;
    out[2] = w;
    out[3] = h;
}

void Context::runViews()
{
    // Advances through the sorted list once for all views. This works because the sort groups
    // draws by ascending view id and submit marks their views as touched, so no group is skipped
    // over.
    size_t cursor = 0;
    for (int id = 0; id < kMaxViews; ++id)
    {
        if (!mViews[id].touched)
            continue;
        // The order matters: clear first, then the view's uniform values, then its draws. The
        // discard comes last, while the view's frame buffer is still bound.
        prepareView(uint8_t(id));
        if (mCheckEachStep)
            checkAfter("the clear", uint8_t(id));
        applyViewUniforms(uint8_t(id));
        for (; cursor < mSortItems.size() && mDraws[mSortItems[cursor].index].view == id; ++cursor)
        {
            runDraw(mDraws[mSortItems[cursor].index]);
            if (mCheckEachStep)
                checkAfterDraw(mDraws[mSortItems[cursor].index]);
        }
        discardAttachments(mViews[id]);
        if (mCheckEachStep)
            checkAfter("the discard", uint8_t(id));
    }
    // Leave GL as outside code expects to find it.
    mStateCache.setAttribArrays(0);
}

void Context::checkAfter(const char* step, uint8_t view)
{
    // Reading is capped, so a driver that keeps returning an error can't hang the loop.
    for (GLenum error = glGetError(), reads = 0; error != GL_NO_ERROR && reads < kMaxGlErrorReads;
         error = glGetError(), ++reads)
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "GL error 0x%04x in frame %u after %s (view %u '%s')",
                            error, mFrameNumber, step, view, mViews[view].name);
}

void Context::checkAfterDraw(const Draw& draw)
{
    for (GLenum error = glGetError(), reads = 0; error != GL_NO_ERROR && reads < kMaxGlErrorReads;
         error = glGetError(), ++reads)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag,
                            "GL error 0x%04x in frame %u at a draw of view %u '%s': program %u (id %08llx), "
                            "state %016llx, %u instances",
                            error, mFrameNumber, draw.view, mViews[draw.view].name, draw.program,
                            (unsigned long long)programId(draw.program), (unsigned long long)draw.state,
                            draw.numInstances);
        // Handles may have died since the draw was recorded, so they are tested before their slots
        // are read.
        for (uint8_t stage = 0; stage < kMaxStages; ++stage)
            if (draw.stages[stage].texture != kInvalidHandle &&
                mTextureHandles.isAlive(draw.stages[stage].texture))
            {
                const Texture& texture = mTextures[draw.stages[stage].texture];
                __android_log_print(ANDROID_LOG_ERROR, kLogTag,
                                    "  stage %u: texture %u, target 0x%04x, sampler %u", stage,
                                    draw.stages[stage].texture, texture.target, draw.stages[stage].sampler);
            }
        if (mProgramHandles.isAlive(draw.program))
            for (const UniformBinding& binding : mPrograms[draw.program].uniforms)
                __android_log_print(ANDROID_LOG_ERROR, kLogTag, "  uniform %s: type 0x%04x, %u, handle %u",
                                    binding.name.c_str(), binding.glType, binding.num, binding.uniform);
    }
}

void Context::prepareView(uint8_t id)
{
    const View& view = mViews[id];
    // GL name 0 is the default frame buffer, used when the view has none or its own has been
    // destroyed.
    GLuint framebuffer = 0;
    if (view.frameBuffer != kInvalidHandle && mFrameBufferHandles.isAlive(view.frameBuffer))
        framebuffer = mFrameBuffers[view.frameBuffer].id;
    mStateCache.bindFramebuffer(framebuffer);
    int rect[4];
    viewRectInTarget(view, rect);
    mStateCache.setViewport(rect[0], rect[1], rect[2], rect[3]);
    constexpr uint16_t kClearBits = BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH | BGFX_CLEAR_STENCIL;
    // Without a clear the scissor is left alone here; runDraw sets it for its own draw.
    if ((view.clearFlags & kClearBits) == 0)
        return;
    // A clear covers the view's rectangle only, as the scissor limits it.
    mStateCache.setScissor(rect[0], rect[1], rect[2], rect[3]);
    GLbitfield mask = 0;
    if ((view.clearFlags & BGFX_CLEAR_COLOR) && !view.clearFromPalette)
    {
        uint32_t c = view.clearRgba;
        // For 0x336699FF the red byte is 0x33, or 51, which gives 0.2.
        glClearColor(float(c >> 24) / 255.0f, float((c >> 16) & 0xFF) / 255.0f,
                     float((c >> 8) & 0xFF) / 255.0f, float(c & 0xFF) / 255.0f);
        // glClear obeys the colour mask, so a mask left by an earlier draw would keep channels
        // from being cleared.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    // A palette entry of 255 (or past the palette) leaves the colour attachment as it is.
    else if ((view.clearFlags & BGFX_CLEAR_COLOR) && view.clearPalette < kMaxPaletteColors)
    {
        const std::array<float, 4>& c = mPalette[view.clearPalette];
        glClearColor(c[0], c[1], c[2], c[3]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearFlags & BGFX_CLEAR_DEPTH)
    {
        glClearDepthf(view.clearDepth);
        // Depth writes must be on for the same reason, or the depth clear would do nothing.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (view.clearFlags & BGFX_CLEAR_STENCIL)
    {
        glClearStencil(view.clearStencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    // The masks were changed directly through GL, so the cache's idea of the render state no
    // longer holds.
    mStateCache.forgetRenderState();
}

void Context::applyViewUniforms(uint8_t id)
{
    // Taken in call order, so a later value of the same view wins.
    for (const ViewCommit& entry : mViewCommits)
    {
        if (entry.view != id || !mUniformHandles.isAlive(entry.commit.uniform))
            continue;
        Uniform& uniform = mUniforms[entry.commit.uniform];
        // The element count was clamped when the value was recorded, and the offset points into
        // the frame's float store.
        uint32_t floats = floatsPerElement(uniform.type) * entry.commit.num;
        std::memcpy(uniform.value.data(), mUniformFloats.data() + entry.commit.offset,
                    floats * sizeof(float));
        // A new version makes programs that use the uniform upload it again at their next draw.
        uniform.version = ++mUniformVersion;
    }
}

void Context::discardAttachments(const View& view)
{
    constexpr uint16_t kDiscardColour = BGFX_CLEAR_DISCARD_COLOR_0 | BGFX_CLEAR_DISCARD_COLOR_1 |
                                        BGFX_CLEAR_DISCARD_COLOR_2 | BGFX_CLEAR_DISCARD_COLOR_3;
    // Discarding tells the driver it need not keep the contents, and needs an extension. Without
    // it the step is skipped.
    if (!mHasDiscard || (view.clearFlags & (kDiscardColour | BGFX_CLEAR_DISCARD_DEPTH)) == 0)
        return;
    // The back buffer names its attachments apart from those of a frame buffer.
    bool backBuffer = view.frameBuffer == kInvalidHandle || !mFrameBufferHandles.isAlive(view.frameBuffer);
    // Two entries suffice: the four colour flags share one colour attachment, and depth takes the
    // other.
    GLenum attachments[2];
    GLsizei count = 0;
    if (view.clearFlags & kDiscardColour)
        attachments[count++] = backBuffer ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (view.clearFlags & BGFX_CLEAR_DISCARD_DEPTH)
        attachments[count++] = backBuffer ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
    mDiscardFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Replays one recorded draw. Handles are tested again here because objects may have been destroyed
// after the submit.
void Context::runDraw(const Draw& draw)
{
    if (!mProgramHandles.isAlive(draw.program) || mPrograms[draw.program].id == 0)
    {
        reportError("submit: draw without a valid program dropped");
        return;
    }
    Program& program = mPrograms[draw.program];
    const View& view = mViews[draw.view];

    int rect[4];
    viewRectInTarget(view, rect);
    // The draw's own rectangle wins over the view's. The default index UINT16_MAX lies outside the
    // list and so selects the view's scissor, if it has one.
    if (draw.scissor < mScissors.size())
    {
        const std::array<uint16_t, 4>& s = mScissors[draw.scissor];
        int width = 0;
        int height = 0;
        targetSize(view, width, height);
        if (s[2] == 0 || s[3] == 0)
            return; // an empty scissor draws nothing
        // Flipped from rows counted at the top to GL's bottom origin, as for the viewport.
        mStateCache.setScissor(s[0], height - s[1] - s[3], s[2], s[3]);
    }
    else if (view.scissor[2] && view.scissor[3])
    {
        int width = 0;
        int height = 0;
        targetSize(view, width, height);
        mStateCache.setScissor(view.scissor[0], height - view.scissor[1] - view.scissor[3], view.scissor[2],
                               view.scissor[3]);
    }
    else
        mStateCache.setScissor(0, 0, 0, 0);

    mStateCache.applyState(draw.state, draw.rgba);
    // glUniform calls act on the program in use, so this must precede both uploads below.
    mStateCache.useProgram(program.id);
    uploadUniforms(draw, program);
    bindSamplers(draw, program);

    GLuint instanceBuffer = 0;
    if (!bindVertices(draw, program, instanceBuffer))
        return;

    GLenum primitive = kPrimitive[(draw.state & BGFX_STATE_PT_MASK) >> BGFX_STATE_PT_SHIFT];
    GLenum indexType = GL_UNSIGNED_SHORT;
    uint32_t indexSize = 2;
    uint32_t indexCount = 0;
    uint32_t firstIndex = draw.firstIndex;
    if (draw.indexKind == kStaticBuffer)
    {
        if (!mBufferHandles.isAlive(draw.indexBuffer))
        {
            reportError("submit: stale index buffer; draw dropped");
            return;
        }
        const Buffer& buffer = mBuffers[draw.indexBuffer];
        if (buffer.index32)
        {
            indexType = GL_UNSIGNED_INT;
            indexSize = 4;
        }
        mStateCache.bindElementBuffer(buffer.id);
        uint32_t total = buffer.size / indexSize;
        // Guards the unsigned subtraction below against wrapping.
        if (firstIndex > total)
            return;
        // A count of UINT32_MAX thus means the rest of the buffer: with 36 indices and a first
        // index of 30, 6 are drawn.
        indexCount = std::min(draw.numIndices, total - firstIndex);
    }
    else if (draw.indexKind == kTransientBuffer)
    {
        mStateCache.bindElementBuffer(mTransientIndexBuffer);
        indexCount = draw.numIndices;
    }

    uint32_t vertexCount = draw.numVertices;
    if (draw.indexKind == kNoBuffer && vertexCount == UINT32_MAX)
    {
        uint16_t stride = draw.vertexKind == kStaticBuffer ? mBuffers[draw.vertexBuffer].decl.getStride()
                                                           : draw.transientStride;
        uint32_t size = draw.vertexKind == kStaticBuffer ? mBuffers[draw.vertexBuffer].size : 0;
        // For a static buffer, counts the whole vertices after the start: 1200 bytes at stride 24
        // hold 50, so starting at 10 draws 40. A start past the end gives 0, thanks to the min.
        vertexCount = stride ? size / stride - std::min(size / stride, draw.startVertex) : 0;
    }

    // With an element buffer bound, GL takes this pointer as a byte offset: index 6 of a 32-bit
    // buffer is byte 24.
    const void* indexOffset = reinterpret_cast<const void*>(uintptr_t(firstIndex) * indexSize);
    // The first vertex is 0 because bindVertices has already added startVertex to the attribute
    // offsets. For indexed draws that acts as a base vertex, which GL ES 2 calls can't take.
    auto drawOnce = [&]()
    {
        if (draw.indexKind != kNoBuffer)
            glDrawElements(primitive, GLsizei(indexCount), indexType, indexOffset);
        else
            glDrawArrays(primitive, 0, GLsizei(vertexCount));
    };

    if (draw.numInstances == 0)
    {
        drawOnce();
        return;
    }
    if (mHasInstancing)
    {
        if (draw.indexKind != kNoBuffer)
            mDrawElementsInstanced(primitive, GLsizei(indexCount), indexType, indexOffset,
                                   GLsizei(draw.numInstances));
        else
            mDrawArraysInstanced(primitive, 0, GLsizei(vertexCount), GLsizei(draw.numInstances));
        // The divisor belongs to the attribute location, not the program. Left at 1, it would make
        // a later draw that uses the location for ordinary vertices step once per instance.
        for (int k = 0; k < kMaxInstanceAttribs; ++k)
            if (program.instanceAttribs[k] >= 0)
                mVertexAttribDivisor(GLuint(program.instanceAttribs[k]), 0);
        return;
    }
    // Without instanced arrays each instance is one draw with its data as constant attributes.
    for (uint32_t instance = 0; instance < draw.numInstances; ++instance)
    {
        // Reads the CPU copy of the instance data, which resetRecording hasn't yet released for
        // reuse.
        const uint8_t* data =
            mTransientVertices.data() + draw.instanceOffset + size_t(instance) * draw.instanceStride;
        for (uint32_t k = 0; k < kMaxInstanceAttribs; ++k)
        {
            // Skips slots the program doesn't use and those the instance data is too short to
            // fill.
            if (program.instanceAttribs[k] < 0 || (k + 1) * kInstanceAttribBytes > draw.instanceStride)
                continue;
            float values[4];
            std::memcpy(values, data + k * kInstanceAttribBytes, sizeof(values));
            // Takes effect because bindVertices left these locations out of the enabled arrays in
            // this mode; GL then uses the constant value for all vertices.
            glVertexAttrib4fv(GLuint(program.instanceAttribs[k]), values);
        }
        drawOnce();
    }
}

// Points the program's attributes at the draw's vertex data and, with instancing, at its instance
// data. False means the draw has no usable vertices and must be dropped.
bool Context::bindVertices(const Draw& draw, const Program& program, GLuint& instanceBuffer)
{
    const VertexDecl* decl = nullptr;
    GLuint buffer = 0;
    uint32_t start = draw.startVertex;
    if (draw.vertexKind == kStaticBuffer)
    {
        if (!mBufferHandles.isAlive(draw.vertexBuffer))
        {
            reportError("submit: stale vertex buffer; draw dropped");
            return false;
        }
        decl = &mBuffers[draw.vertexBuffer].decl;
        buffer = mBuffers[draw.vertexBuffer].id;
    }
    else if (draw.vertexKind == kTransientBuffer && draw.transientDecl < mTransientDecls.size())
    {
        decl = &mTransientDecls[draw.transientDecl].decl;
        buffer = mTransientVertexBuffer;
    }
    else
    {
        reportError("submit: draw without vertices dropped");
        return false;
    }

    // Collects one bit per attribute location in use, so location 3 sets 0x8.
    uint32_t mask = 0;
    // glVertexAttribPointer records the array buffer bound at the time of the call, so the bind
    // must come first.
    mStateCache.bindArrayBuffer(buffer);
    for (int attrib = 0; attrib < Attrib::Count; ++attrib)
    {
        GLint location = program.attribs[attrib];
        // An attribute missing from the program or the layout gets no pointer, and its array isn't
        // enabled.
        if (location < 0 || !decl->has(Attrib::Enum(attrib)))
            continue;
        uint8_t num = 0;
        AttribType::Enum type = AttribType::Float;
        bool normalized = false;
        bool asInt = false;
        decl->decode(Attrib::Enum(attrib), num, type, normalized, asInt);
        // Byte position of the attribute in the first vertex: start 5, stride 24 and an offset of
        // 12 inside the vertex give 132.
        uintptr_t offset = uintptr_t(start) * decl->getStride() + decl->getOffset(Attrib::Enum(attrib));
        glVertexAttribPointer(GLuint(location), num, kAttribGlType[type], normalized, decl->getStride(),
                              reinterpret_cast<const void*>(offset));
        mask |= 1u << location;
    }
    if (draw.numInstances > 0 && mHasInstancing)
    {
        instanceBuffer = mTransientVertexBuffer;
        // Instance data sits in the transient store even when the vertices come from a static
        // buffer, hence the second bind.
        mStateCache.bindArrayBuffer(instanceBuffer);
        for (uint32_t k = 0; k < kMaxInstanceAttribs; ++k)
        {
            GLint location = program.instanceAttribs[k];
            if (location < 0 || (k + 1) * kInstanceAttribBytes > draw.instanceStride)
                continue;
            uintptr_t offset = draw.instanceOffset + k * kInstanceAttribBytes;
            glVertexAttribPointer(GLuint(location), 4, GL_FLOAT, GL_FALSE, draw.instanceStride,
                                  reinterpret_cast<const void*>(offset));
            // Divisor 1 moves the attribute on once per instance; runDraw sets it back to 0 after
            // the draw.
            mVertexAttribDivisor(GLuint(location), 1);
            mask |= 1u << location;
        }
    }
    // The whole mask is handed over at once, after both kinds of attributes have been gathered.
    mStateCache.setAttribArrays(mask);
    return true;
}

void Context::uploadUniforms(const Draw& draw, Program& program)
{
    // First brings the shared table up to date with the values set for this draw, in call order,
    // so the last value of a uniform wins. The second loop then sends the program what it lacks.
    for (uint32_t c = draw.uniformBegin; c < draw.uniformEnd; ++c)
    {
        const UniformCommit& commit = mCommits[c];
        if (!mUniformHandles.isAlive(commit.uniform))
            continue;
        Uniform& uniform = mUniforms[commit.uniform];
        uint32_t floats = floatsPerElement(uniform.type) * commit.num;
        std::memcpy(uniform.value.data(), mUniformFloats.data() + commit.offset, floats * sizeof(float));
        uniform.version = ++mUniformVersion;
    }
    for (size_t b = 0; b < program.uniforms.size(); ++b)
    {
        const UniformBinding& binding = program.uniforms[b];
        // Handles from kPredefinedBase up name built-in values, which are computed per draw. The
        // invalid handle is tested too, as it could otherwise count as one of them.
        if (binding.uniform >= kPredefinedBase && binding.uniform != kInvalidHandle)
        {
            uploadPredefined(draw, binding);
            continue;
        }
        if (binding.uniform == kInvalidHandle || !mUniformHandles.isAlive(binding.uniform))
            continue;
        const Uniform& uniform = mUniforms[binding.uniform];
        if (uniform.version == 0 || program.uploadedVersion[b] == uniform.version)
            continue; // never set, or the program already holds this value
        program.uploadedVersion[b] = uniform.version;
        // The smaller of the shader's and the uniform's array lengths bounds the upload.
        uploadValue(binding.glType, binding.location, std::min(binding.num, uniform.num),
                    uniform.value.data(), floatsPerElement(uniform.type));
    }
}

// Runs after uploadUniforms, so the stage given by setTexture is what the sampler holds at the
// draw, even if setUniform also gave it a value.
void Context::bindSamplers(const Draw& draw, Program& program)
{
    for (uint8_t stage = 0; stage < kMaxStages; ++stage)
    {
        const Stage& s = draw.stages[stage];
        if (s.texture == kInvalidHandle)
            continue;
        if (!mTextureHandles.isAlive(s.texture))
        {
            reportError("setTexture: stale texture handle");
            continue;
        }
        Texture& texture = mTextures[s.texture];
        mStateCache.bindTexture(stage, texture.target, texture.id);
        // UINT32_MAX or the default-sampler flag selects the flags the texture was created with;
        // other values override them for this draw.
        bool ownFlags = s.flags == UINT32_MAX || (s.flags & BGFX_TEXTURE_INTERNAL_DEFAULT_SAMPLER);
        applySampler(texture, ownFlags ? texture.flags : s.flags);
        // Without a sampler uniform the texture only takes its stage; the shader's sampler keeps its unit.
        if (s.sampler == kInvalidHandle)
            continue;
        for (size_t b = 0; b < program.uniforms.size(); ++b)
        {
            if (program.uniforms[b].uniform != s.sampler)
                continue;
            uint32_t mark = kSamplerMark | stage;
            // A sampler uniform is sent again only if the program last received something other
            // than this stage.
            if (program.uploadedVersion[b] != mark)
            {
                glUniform1i(program.uniforms[b].location, stage);
                program.uploadedVersion[b] = mark;
            }
        }
    }
}

void Context::uploadPredefined(const Draw& draw, const UniformBinding& binding)
{
    const View& view = mViews[draw.view];
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A draw without a transform uses the identity.
    const float* model = draw.numMatrices ? &mMatrices[size_t(draw.matrix) * 16] : kIdentity;
    float value[16] = {};
    float temp[16];
    switch (binding.uniform - kPredefinedBase)
    {
    case ViewRect:
    {
        int width = 0;
        int height = 0;
        targetSize(view, width, height);
        value[0] = view.rect[0];
        value[1] = view.rect[1];
        // Kept in the caller's terms, with rows from the top, unlike the rectangle given to the
        // viewport.
        value[2] = view.rect[2] ? view.rect[2] : float(width);
        value[3] = view.rect[3] ? view.rect[3] : float(height);
        break;
    }
    case ViewTexel:
    {
        int width = 0;
        int height = 0;
        targetSize(view, width, height);
        float w = view.rect[2] ? view.rect[2] : float(width);
        float h = view.rect[3] ? view.rect[3] : float(height);
        // Size of one pixel as a fraction of the view: a width of 1280 gives 0.00078125. A zero
        // size gives 0 in place of a division.
        value[0] = w > 0 ? 1.0f / w : 0.0f;
        value[1] = h > 0 ? 1.0f / h : 0.0f;
        break;
    }
    case ViewMatrix:
        std::memcpy(value, view.view, sizeof(value));
        break;
    case InvView:
        invert(value, view.view);
        break;
    case Proj:
        std::memcpy(value, view.proj, sizeof(value));
        break;
    case InvProj:
        invert(value, view.proj);
        break;
    case ViewProj:
        // With row vectors the transform applied first stands on the left, so view comes before
        // projection and model before both.
        multiply(value, view.view, view.proj);
        break;
    case InvViewProj:
        multiply(temp, view.view, view.proj);
        invert(value, temp);
        break;
    case Model:
        // A bone palette uploads every matrix given to setTransform.
        glUniformMatrix4fv(binding.location,
                           std::min<GLsizei>(binding.num, std::max<uint16_t>(draw.numMatrices, 1)), GL_FALSE,
                           model);
        return;
    case ModelView:
        multiply(value, model, view.view);
        break;
    case ModelViewProj:
        multiply(temp, view.view, view.proj);
        multiply(value, model, temp);
        break;
    case AlphaRef:
        // The reference is kept as an integer in the draw state; 128 becomes about 0.502.
        value[0] = float((draw.state & BGFX_STATE_ALPHA_REF_MASK) >> BGFX_STATE_ALPHA_REF_SHIFT) / 255.0f;
        break;
    default:
        return;
    }
    // A predefined value is laid out as its own GL type wants it.
    uploadValue(binding.glType, binding.location, 1, value, uint32_t(shapeOf(binding.glType).components));
}

} // namespace bgfx
