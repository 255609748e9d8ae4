#pragma once
// The GL state last set, so that a draw changes only what differs from the draw before it.

#include <GLES2/gl2.h>

#include <cstdint>

namespace bgfx
{

class StateCache
{
public:
    /// Forgets everything, so the next calls set all state again (after a frame's start or
    /// outside GL calls).
    void invalidate();

    /// Forgets the render state only, after a clear changed the write masks.
    void forgetRenderState() { mValid = false; }

    /// Applies the state word's writes, depth test, blending and culling.
    void applyState(uint64_t state, uint32_t blendFactorRgba);
    void useProgram(GLuint program);
    void bindArrayBuffer(GLuint buffer);
    void bindElementBuffer(GLuint buffer);
    void bindFramebuffer(GLuint framebuffer);
    void bindTexture(uint8_t unit, GLenum target, GLuint texture);
    void setViewport(int x, int y, int width, int height);
    /// width 0 switches the scissor test off.
    void setScissor(int x, int y, int width, int height);
    /// Enables exactly the attribute arrays of the mask.
    void setAttribArrays(uint32_t mask);

    uint32_t changes() const { return mChanges; }

private:
    static constexpr int kMaxUnits = 16;

    bool mValid = false;
    uint64_t mState = 0;
    uint32_t mBlendFactor = 0;
    GLuint mProgram = 0;
    GLuint mArrayBuffer = 0;
    GLuint mElementBuffer = 0;
    GLuint mFramebuffer = 0;
    uint8_t mActiveUnit = 0;
    GLuint mTextures[kMaxUnits] = {};
    int mViewport[4] = {};
    int mScissor[4] = {};
    uint32_t mAttribMask = 0;
    uint32_t mChanges = 0; ///< GL calls made; a measure of redundant-state skipping.
};

} // namespace bgfx
