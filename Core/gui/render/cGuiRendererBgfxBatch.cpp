// Queueing, transforming and submitting the batched quads.
#include "Core/engine/cLogger.h"
#include "Core/gui/render/cGuiRendererBgfx.h"
#include "Core/gui/resources/cImageBgfx.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr const char* kNoTransientSpace = "Cannot render GUI: not enough space in transient vertex buffer";
// Balances the half scale of packGroupColor: a channel of 1.0 packs to 127, about 0.498 once
// normalised, and twice that is about 0.996. Opacity is packed at full scale, so its factor is 1.
constexpr float kBatchColor[4] = {2.0f, 2.0f, 2.0f, 1.0f};

uint32_t toByte(float value)
{
    // The clamp keeps a value within its 8 bits before shifting, and the cast drops the fraction:
    // 63.5 gives 63 and 317.5 gives 255.
    return uint32_t(std::clamp(value, 0.0f, 255.0f));
}
} // namespace

// Red 1, green 0.5, blue 0 and opacity 1 pack to 127, 63, 0 and 255, that is 0xFF003F7F.
uint32_t cGuiRendererBgfx::packGroupColor(const sGuiColor3f& color, float opacity)
{
    return toByte(color.r * 127.0f) | (toByte(color.g * 127.0f) << 8) | (toByte(color.b * 127.0f) << 16) |
           (toByte(opacity * 255.0f) << 24);
}

// Only queues the quads; the draw flags and the scissor are looked at when the batch is flushed.
// Opacity is multiplied in here, so popping the multiplier afterwards does not change these quads.
void cGuiRendererBgfx::draw(sGuiRenderQuad* quads, unsigned count, cImage* image, sGuiColor3f color,
                            float opacity, cGuiMaterial* material, float rotation)
{
    cGuiMaterialBgfx* bgfxMaterial = static_cast<cGuiMaterialBgfx*>(material);
    if (!bgfxMaterial || !bgfxMaterial->isValid() || !image || !quads)
        return;
    const cImageBgfx* bgfxImage = static_cast<const cImageBgfx*>(image);
    uint32_t packed = packGroupColor(color, opacity * getColorAlphaMultiplier());
    // A call larger than one batch is split: each part is a group of its own in a batch of its own.
    while (count > 0)
    {
        // 10000 quads are taken as 4096, 4096 and 1808.
        unsigned part = std::min(count, kMaxQuads);
        // One batch has one material and one texture, and must fit both arrays: 4000 waiting quads
        // plus 200 new ones exceed 4096 and force a flush. The flush reads the old material and
        // texture, so the members are replaced only after it.
        if (bgfxMaterial != mQuadMaterial || bgfxImage->getTextureHandle() != mQuadTexture ||
            mQuadCount + part > kMaxQuads || mGroupCount + 1 > kMaxGroups)
            batchFlush();
        // A flush that found no room in the transient buffer keeps its quads; they cannot be drawn
        // this frame, and the arrays must not run over, so they give way to the new ones.
        if (mQuadCount + part > kMaxQuads || mGroupCount + 1 > kMaxGroups)
            dropBatch();
        mQuadMaterial = bgfxMaterial;
        mQuadTexture = bgfxImage->getTextureHandle();
        mQuadSamplerFlags = bgfxImage->getSamplerFlags();
        queueQuads(quads, part, bgfxImage, packed, rotation);
        quads += part;
        count -= part;
    }
}

bool cGuiRendererBgfx::queueQuads(const sGuiRenderQuad* quads, unsigned count, const cImageBgfx* image,
                                  uint32_t color, float rotation)
{
    // Neither array is checked here; the caller must have made room for one group and count quads.
    sQuadGroup& group = mGroups[mGroupCount++];
    group.color = color;
    group.quads = count;
    // Copied, so the widget may pop its transform before the batch is drawn.
    group.transform = mModelStack.back();
    group.rotation = rotation;
    const float uScale = image->getUScale();
    const float uOffset = image->getUOffset();
    const float vScale = image->getVScale();
    const float vOffset = image->getVOffset();
    for (unsigned i = 0; i < count; ++i)
    {
        const sGuiRenderQuad& in = quads[i];
        sGuiRenderQuad& out = mQuads[mQuadCount++];
        out.x0 = in.x0;
        out.y0 = in.y0;
        out.x1 = in.x1;
        out.y1 = in.y1;
        out.s0 = uOffset + uScale * in.s0;
        out.s1 = uOffset + uScale * in.s1;
        // Pictures are stored top row first while GUI y grows upwards: the lower corner samples t1.
        out.t0 = vOffset + vScale * in.t1;
        out.t1 = vOffset + vScale * in.t0;
    }
    return true;
}

void cGuiRendererBgfx::dropBatch()
{
    mQuadCount = 0;
    mGroupCount = 0;
}

// Needs room for four vertices per staged quad. The quads of all groups lie one after another, so
// a single pointer runs on from group to group and the groups' counts must add up to mQuadCount.
void cGuiRendererBgfx::writeBatchVertices(sQuadVertex* out) const
{
    const sGuiRenderQuad* quad = mQuads;
    for (unsigned g = 0; g < mGroupCount; ++g)
    {
        const sQuadGroup& group = mGroups[g];
        const sGuiTransform& t = group.transform;
        // Without cross terms x and y are independent, and the last branch below can leave out two
        // products per vertex.
        const bool general = t.m01 != 0.0f || t.m10 != 0.0f;
        for (unsigned i = 0; i < group.quads; ++i, ++quad, out += 4)
        {
            const float xs[4] = {quad->x0, quad->x1, quad->x0, quad->x1};
            const float ys[4] = {quad->y0, quad->y0, quad->y1, quad->y1};
            const float ss[4] = {quad->s0, quad->s1, quad->s0, quad->s1};
            const float ts[4] = {quad->t0, quad->t0, quad->t1, quad->t1};
            if (group.rotation != 0.0f)
            {
                float cx = (quad->x0 + quad->x1) * 0.5f;
                float cy = (quad->y0 + quad->y1) * 0.5f;
                // Read from the last call to the first: the centre moves to the origin, the quad
                // turns, the centre moves back, then the group's transform applies. A quad from
                // (10, 0) to (30, 20) thus turns about (20, 10), which itself stays in place.
                sGuiTransform m = t;
                m.translateThis(cx, cy);
                m.rotateThis(group.rotation);
                m.translateThis(-cx, -cy);
                for (int v = 0; v < 4; ++v)
                    out[v] = {m.m00 * xs[v] + m.m01 * ys[v] + m.m02, m.m10 * xs[v] + m.m11 * ys[v] + m.m12,
                              group.color, ss[v], ts[v]};
            }
            else if (general)
            {
                for (int v = 0; v < 4; ++v)
                    out[v] = {t.m00 * xs[v] + t.m01 * ys[v] + t.m02, t.m10 * xs[v] + t.m11 * ys[v] + t.m12,
                              group.color, ss[v], ts[v]};
            }
            else
            {
                for (int v = 0; v < 4; ++v)
                    out[v] = {t.m00 * xs[v] + t.m02, t.m11 * ys[v] + t.m12, group.color, ss[v], ts[v]};
            }
        }
    }
}

// Does nothing on an empty queue, so state setters can call it freely. A batch that is drawn or
// dropped leaves the queue empty, while one that finds no buffer space stays queued.
void cGuiRendererBgfx::batchFlush()
{
    if (mQuadCount == 0)
        return;
    if ((mFlags & eGuiRendererFlags::DropDraws) || mScissorEmpty || !mQuadMaterial)
    {
        dropBatch();
        return;
    }
    const bgfx::VertexDecl& layout = mLayouts[kQuadLayout];
    const uint32_t vertices = mQuadCount * 4;
    // Tested before anything is bound, so the early return leaves no texture or transform behind
    // for the next draw.
    if (bgfx::getAvailTransientVertexBuffer(vertices, layout) < vertices)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, kNoTransientSpace);
        return;
    }
    bgfx::setTexture(0, mSamplerUniforms[0], {mQuadTexture}, mQuadSamplerFlags);
    bgfx::setUniform(mColorUniform, kBatchColor);
    // The vertices are transformed here, so the draw itself goes through the projection only.
    mModelStack.emplace_back();
    uploadUniforms();
    mModelStack.pop_back();

    bgfx::TransientVertexBuffer buffer;
    bgfx::allocTransientVertexBuffer(&buffer, vertices, layout);
    writeBatchVertices(reinterpret_cast<sQuadVertex*>(buffer.data));

    bgfx::setScissor(mScissor);
    // The shared indices start at quad 0 for each batch, matching a vertex buffer that also starts
    // at its first quad: 3 quads use 18 indices and 12 vertices.
    bgfx::setIndexBuffer(mQuadIndices, 0, mQuadCount * 6);
    bgfx::setVertexBuffer(&buffer, 0, vertices);
    uint64_t state = kBaseState | depthState();
    mQuadMaterial->apply(state, m3DMode);
    bgfx::setState(state);
    bgfx::submit(mView, m3DMode ? int32_t(m3DDepth) : 0);
    if (mStat)
        ++mStat->drawCalls;
    dropBatch();
}

} // namespace Tovk
