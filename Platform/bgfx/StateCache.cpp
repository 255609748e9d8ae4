/*
 * Sends render state, bindings, viewport, scissor and attribute arrays to OpenGL ES only where
 * they differ from the values cached here. invalidate() unbinds what GL may still hold, zeroes the
 * cached bindings and marks the render state unknown; after that each setter compares, records the
 * new value and calls GL. The comparison holds only while GL is changed through this object, so GL
 * calls made elsewhere must be followed by invalidate(). The setters also raise a shared change
 * counter, which invalidate() leaves running.
 */
#include "Platform/bgfx/StateCache.h"

#include "Platform/bgfx/bgfx.h"

#include <cstring>

namespace bgfx
{

namespace
{
// Indexed by one 4-bit factor of the state word; sixteen entries keep any masked value inside the
// table.
constexpr GLenum kBlendFactor[] = {
    GL_ZERO, // unused slot 0
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
    GL_CONSTANT_COLOR,
    GL_ONE_MINUS_CONSTANT_COLOR,
    GL_ZERO,
    GL_ZERO,
};

constexpr GLenum kMinExt = 0x8007; // GL_MIN_EXT of EXT_blend_minmax
constexpr GLenum kMaxExt = 0x8008; // GL_MAX_EXT
// Indexed by three bits, so slots 5 to 7 exist only to keep the lookup in range and fall back to
// adding. Slots 3 and 4 need EXT_blend_minmax in an ES 2 context.
constexpr GLenum kBlendEquation[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                     kMinExt,     kMaxExt,          GL_FUNC_ADD,
                                     GL_FUNC_ADD, GL_FUNC_ADD};

// Slot 0 means no depth test. It maps to GL_ALWAYS because applyState() still uses it when depth
// is written without a test.
constexpr GLenum kDepthFunc[] = {GL_ALWAYS,   GL_LESS,   GL_LEQUAL, GL_EQUAL,  GL_GEQUAL, GL_GREATER,
                                 GL_NOTEQUAL, GL_NEVER,  GL_ALWAYS, GL_ALWAYS, GL_ALWAYS, GL_ALWAYS,
                                 GL_ALWAYS,   GL_ALWAYS, GL_ALWAYS, GL_ALWAYS};

void setEnabled(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}
} // namespace

void StateCache::invalidate()
{
    // The render state is not sent here; the cleared flag makes the next applyState() send all of
    // it.
    mValid = false;
    mProgram = 0;
    mArrayBuffer = mElementBuffer = mFramebuffer = 0;
    std::memset(mTextures, 0, sizeof(mTextures));
    std::memset(mViewport, 0, sizeof(mViewport));
    std::memset(mScissor, 0, sizeof(mScissor));
    mAttribMask = 0;
    // Outside code may have left anything bound; make GL match the cached zeros.
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Both targets are unbound on each unit, because the cache keeps one name per unit and not
    // which target it was bound to.
    for (int unit = 0; unit < kMaxUnits; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    mActiveUnit = 0;
    GLint maxAttribs = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttribs);
    // Stops at 32 because the cached mask has one bit per array in 32 bits.
    for (GLint i = 0; i < maxAttribs && i < 32; ++i)
        glDisableVertexAttribArray(GLuint(i));
    // A cached scissor width of zero means the test is off, so GL has to agree; otherwise
    // setScissor(0, 0, 0, 0) would return early with the test still on.
    glDisable(GL_SCISSOR_TEST);
}

void StateCache::applyState(uint64_t state, uint32_t blendFactorRgba)
{
    // The XOR leaves a one in each bit that differs. With nothing valid cached, all bits count as
    // changed, so every group below is sent.
    uint64_t changed = mValid ? (state ^ mState) : ~uint64_t(0);
    bool factorChanged = !mValid || blendFactorRgba != mBlendFactor;
    mValid = true;
    mState = state;
    mBlendFactor = blendFactorRgba;
    if (changed == 0 && !factorChanged)
        return;

    constexpr uint64_t kWriteMask = BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE;
    // One call sets all four channel masks, so a change in either flag sends both again.
    if (changed & kWriteMask)
    {
        bool rgb = (state & BGFX_STATE_RGB_WRITE) != 0;
        glColorMask(rgb, rgb, rgb, (state & BGFX_STATE_ALPHA_WRITE) != 0);
        ++mChanges;
    }
    if (changed & BGFX_STATE_DEPTH_WRITE)
    {
        glDepthMask((state & BGFX_STATE_DEPTH_WRITE) != 0);
        ++mChanges;
    }
    // The write bit belongs in this condition because it also decides whether the test is enabled.
    // Turning on writes with test 0 enables the test with kDepthFunc[0], GL_ALWAYS.
    if (changed & (BGFX_STATE_DEPTH_TEST_MASK | BGFX_STATE_DEPTH_WRITE))
    {
        uint64_t test = (state & BGFX_STATE_DEPTH_TEST_MASK) >> BGFX_STATE_DEPTH_TEST_SHIFT;
        // GL writes depth only with the test enabled, so a write without a test passes always.
        bool enable = test != 0 || (state & BGFX_STATE_DEPTH_WRITE) != 0;
        setEnabled(GL_DEPTH_TEST, enable);
        glDepthFunc(kDepthFunc[test]);
        mChanges += 2;
    }
    constexpr uint64_t kBlendBits = BGFX_STATE_BLEND_MASK | BGFX_STATE_BLEND_EQUATION_MASK;
    // While blending is off, new equations and factor colours are recorded but not sent. That
    // loses nothing: turning blending on changes the blend bits, and then functions, equations and
    // colour are all sent together.
    if ((changed & kBlendBits) || factorChanged)
    {
        uint64_t blend = (state & BGFX_STATE_BLEND_MASK) >> BGFX_STATE_BLEND_SHIFT;
        setEnabled(GL_BLEND, blend != 0);
        if (blend != 0)
        {
            // The four factors lie from the low bits up as source colour, destination colour,
            // source alpha, destination alpha. A blend value of 0x6565 gives GL_SRC_ALPHA and
            // GL_ONE_MINUS_SRC_ALPHA for both colour and alpha.
            glBlendFuncSeparate(kBlendFactor[blend & 0xF], kBlendFactor[(blend >> 4) & 0xF],
                                kBlendFactor[(blend >> 8) & 0xF], kBlendFactor[(blend >> 12) & 0xF]);
            uint64_t equation = (state & BGFX_STATE_BLEND_EQUATION_MASK) >> BGFX_STATE_BLEND_EQUATION_SHIFT;
            glBlendEquationSeparate(kBlendEquation[equation & 7], kBlendEquation[(equation >> 3) & 7]);
            // Red is in the top byte and alpha in the lowest, so 0xFF0000FF becomes (1, 0, 0, 1).
            glBlendColor(float((blendFactorRgba >> 24) & 0xFF) / 255.0f,
                         float((blendFactorRgba >> 16) & 0xFF) / 255.0f,
                         float((blendFactorRgba >> 8) & 0xFF) / 255.0f,
                         float(blendFactorRgba & 0xFF) / 255.0f);
            mChanges += 3;
        }
        ++mChanges;
    }
    if (changed & BGFX_STATE_CULL_MASK)
    {
        uint64_t cull = (state & BGFX_STATE_CULL_MASK) >> BGFX_STATE_CULL_SHIFT;
        setEnabled(GL_CULL_FACE, cull != 0);
        // Front faces wind counter-clockwise, so culling clockwise faces culls the back.
        if (cull != 0)
            glCullFace(cull == 1 ? GL_BACK : GL_FRONT);
        mChanges += 2;
    }
}

void StateCache::useProgram(GLuint program)
{
    if (program == mProgram)
        return;
    mProgram = program;
    glUseProgram(program);
    ++mChanges;
}

void StateCache::bindArrayBuffer(GLuint buffer)
{
    if (buffer == mArrayBuffer)
        return;
    mArrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ++mChanges;
}

void StateCache::bindElementBuffer(GLuint buffer)
{
    if (buffer == mElementBuffer)
        return;
    mElementBuffer = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    ++mChanges;
}

void StateCache::bindFramebuffer(GLuint framebuffer)
{
    if (framebuffer == mFramebuffer)
        return;
    mFramebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ++mChanges;
}

void StateCache::bindTexture(uint8_t unit, GLenum target, GLuint texture)
{
    // Units from 16 up are ignored without a GL call, which also keeps the array index in range.
    if (unit >= kMaxUnits)
        return;
    // The unit is made active even when its texture stays, as sampler changes that follow go to
    // the active unit's texture.
    if (mActiveUnit != unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        mActiveUnit = unit;
        ++mChanges;
    }
    if (mTextures[unit] == texture)
        return;
    mTextures[unit] = texture;
    glBindTexture(target, texture);
    ++mChanges;
}

void StateCache::setViewport(int x, int y, int width, int height)
{
    int wanted[4] = {x, y, width, height};
    if (std::memcmp(wanted, mViewport, sizeof(wanted)) == 0)
        return;
    std::memcpy(mViewport, wanted, sizeof(wanted));
    glViewport(x, y, width, height);
    ++mChanges;
}

void StateCache::setScissor(int x, int y, int width, int height)
{
    int wanted[4] = {x, y, width, height};
    if (std::memcmp(wanted, mScissor, sizeof(wanted)) == 0)
        return;
    // Must be read before the copy below overwrites the old width.
    bool wasOn = mScissor[2] != 0;
    std::memcpy(mScissor, wanted, sizeof(wanted));
    if (width <= 0)
    {
        if (wasOn)
            glDisable(GL_SCISSOR_TEST);
        ++mChanges;
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    mChanges += 2;
}

void StateCache::setAttribArrays(uint32_t mask)
{
    // Going from mask 0b0011 to 0b0110 leaves 0b0101 changed: array 0 is disabled, array 2
    // enabled, and array 1 is not touched. The loop ends once no changed bits remain above.
    uint32_t changed = mask ^ mAttribMask;
    for (GLuint i = 0; changed != 0; ++i, changed >>= 1)
    {
        if ((changed & 1) == 0)
            continue;
        if (mask & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
        ++mChanges;
    }
    mAttribMask = mask;
}

} // namespace bgfx
