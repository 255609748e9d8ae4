// Points, lines, triangles and quads from caller vertices.
#include "Core/engine/cLogger.h"
#include "Core/gui/render/cGuiRendererBgfx.h"

#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

/// Bytes of one vertex of a format: only the four known bits count.
unsigned vertexBytes(unsigned format)
{
    unsigned bytes = 0;
    if (format & eGuiVertexFormat::Position)
        bytes += 8;
    if (format & eGuiVertexFormat::Color)
        bytes += 4;
    if (format & eGuiVertexFormat::TexCoord0)
        bytes += 8;
    if (format & eGuiVertexFormat::TexCoord1)
        bytes += 8;
    return bytes;
}

uint64_t primitiveState(eGuiPrimitive::Enum primitive)
{
    // A triangle list is what bgfx draws when no primitive bits are set, so triangles return 0.
    // Quads do too, as the index buffer turns them into triangles.
    switch (primitive)
    {
    case eGuiPrimitive::Points:
        return BGFX_STATE_PT_POINTS;
    case eGuiPrimitive::Lines:
        return BGFX_STATE_PT_LINES;
    case eGuiPrimitive::LineStrip:
        return BGFX_STATE_PT_LINESTRIP;
    case eGuiPrimitive::Triangles:
    case eGuiPrimitive::Quads:
        break;
    }
    return 0;
}
} // namespace

// Submits at once instead of queueing, and copies the vertices, so the caller may reuse its memory
// on return.
void cGuiRendererBgfx::draw(eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format)
{
    // An empty scissor drops these as it drops the batches: the cached handle is the previous one.
    if ((mFlags & eGuiRendererFlags::DropDraws) || mScissorEmpty || !mPrimitiveMaterial ||
        !mPrimitiveMaterial->isValid())
        return;
    // Waiting quads go first to keep the drawing order. The transform must follow, because the
    // flush's own submit would use it up.
    batchFlush();
    uploadUniforms();
    // The mask keeps the layout index below 32. Colour is added to the output layout only, while
    // format goes on describing the caller's vertices.
    format &= kLayoutCount - 1;
    const unsigned layoutIndex = format | eGuiVertexFormat::Color;
    const bgfx::VertexDecl& layout = mLayouts[layoutIndex];
    // The quad index buffer covers kMaxQuads quads; more would index past it.
    if (primitive == eGuiPrimitive::Quads && count / 4 > kMaxQuads)
        count = kMaxQuads * 4;
    if (count == 0 || !vertices || bgfx::getAvailTransientVertexBuffer(count, layout) < count)
    {
        if (count != 0 && vertices)
            cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                                 "Cannot render GUI: not enough space in transient vertex buffer");
        return;
    }
    bgfx::TransientVertexBuffer buffer;
    bgfx::allocTransientVertexBuffer(&buffer, count, layout);

    const uint8_t* in = static_cast<const uint8_t*>(vertices);
    uint8_t* out = buffer.data;
    // The strides differ when the caller gives no colour. Format 10, position and texture
    // coordinate, reads 16 bytes and writes 20: position at 0, white at 8, texture coordinate at
    // 12.
    const unsigned inStride = vertexBytes(format);
    const unsigned outStride = layout.getStride();
    const bool hasPosition = format & eGuiVertexFormat::Position;
    const bool hasTexCoord0 = format & eGuiVertexFormat::TexCoord0;
    for (unsigned v = 0; v < count; ++v, in += inStride, out += outStride)
    {
        // With a colour present both layouts are equal, so the vertex is copied whole.
        if (format & eGuiVertexFormat::Color)
            std::memcpy(out, in, inStride);
        else
        {
            unsigned position = hasPosition ? 8 : 0;
            std::memcpy(out, in, position);
            std::memcpy(out + position, &kOpaqueWhite, 4);
            std::memcpy(out + position + 4, in + position, inStride - position);
        }
        if (hasTexCoord0)
        {
            float uv[2];
            uint8_t* texCoord = out + layout.getOffset(bgfx::Attrib::TexCoord0);
            std::memcpy(uv, texCoord, sizeof(uv));
            // Works on the copy, so the caller's coordinates stay unchanged. With offset 0.5 and
            // scale 0.25, an input of 1 becomes 0.75. Unlike queueQuads, this does not swap top
            // and bottom.
            uv[0] = mLayerUOffset + uv[0] * mLayerUScale;
            uv[1] = mLayerVOffset + uv[1] * mLayerVScale;
            std::memcpy(texCoord, uv, sizeof(uv));
        }
    }

    if (primitive == eGuiPrimitive::Quads)
        bgfx::setIndexBuffer(mQuadIndices, 0, count / 4 * 6);
    bgfx::setVertexBuffer(&buffer, 0, count);
    uint64_t state = kBaseState | primitiveState(primitive) | depthState();
    mPrimitiveMaterial->apply(state, m3DMode);
    bgfx::setState(state);
    bgfx::setScissor(mScissor);
    bgfx::submit(mView, m3DMode ? int32_t(m3DDepth) : 0);
    if (mStat)
        ++mStat->drawCalls;
}

} // namespace Tovk
