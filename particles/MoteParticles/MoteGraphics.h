#pragma once
// The graphics device the library draws through. The host implements it; the library knows no
// renderer of its own.

namespace MoteParticles::MoteGraphics
{

/// Pixels handed to the device; it refers to them without copying.
struct CBitmap
{
    unsigned char* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
    unsigned format = 0; ///< 0: RGBA bytes; 1: undecoded file bytes (width holds their count).
};

class ITexture
{
public:
    virtual void Release() = 0;    ///< Deletes the texture.
    virtual void Invalidate() = 0; ///< The device lost it: forget it without destroying it.
    virtual void GetMemoryUsage(unsigned& first, unsigned& second) = 0;

protected:
    virtual ~ITexture() = default;
};

class IVertexBuffer
{
public:
    virtual void Release() = 0;

protected:
    virtual ~IVertexBuffer() = default;
};

class IIndexBuffer
{
public:
    virtual void Release() = 0;

protected:
    virtual ~IIndexBuffer() = default;
};

class IVertexBuffer2
{
public:
    /// Copies `size` bytes to byte `offset`; `discard` lets the device drop what the buffer held.
    virtual int CopyBufferSubData(const void* data, unsigned offset, unsigned size, int discard) = 0;
    virtual void Restore() = 0;
    virtual void Invalidate() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IVertexBuffer2() = default;
};

/// Vertex format codes the library asks for.
constexpr unsigned kFormatXyzwColorUv = 0x1000D; ///< 28-byte vertices.
constexpr unsigned kFormatXyzColorUv = 0x10009;  ///< 24-byte vertices.

class IDevice
{
public:
    enum EBlend
    {
        BLEND_ZERO = 0,
        BLEND_ONE = 1,
        BLEND_DEST_COLOR = 2,
        BLEND_SRC_ALPHA = 4,
        BLEND_INV_SRC_ALPHA = 5,
    };

    virtual int SetBlendFunc(EBlend source, EBlend destination) = 0;
    virtual int CreateVertexBuffer(IVertexBuffer** out, unsigned vertices, unsigned format,
                                   unsigned flags) = 0;
    virtual int CreateVertexBuffer2(IVertexBuffer2** out, unsigned vertices, unsigned stride, unsigned format,
                                    unsigned flags) = 0;
    virtual int CreateIndexBuffer(IIndexBuffer** out, unsigned indices, unsigned flags) = 0;
    virtual int CreateTexture(ITexture** out, CBitmap* bitmap, unsigned flags) = 0;
    /// Decoded pixels (format 0, ownership passes to the bitmap) or undecoded file bytes (format 1).
    virtual int CreateBitmap(CBitmap** out, unsigned char* pixels, unsigned width, unsigned height,
                             unsigned format) = 0;
    virtual int SetWorldMatrix(const float matrix[3][4]) = 0;
    virtual int SetTexture(unsigned stage, ITexture* texture) = 0;
    virtual int RenderQuads(IVertexBuffer* buffer, unsigned firstQuad, unsigned quads) = 0;
    /// Draws `quads` quads of the buffer starting at quad `firstQuad` (= vertex `firstVertex` / 4).
    virtual int RenderQuads2(IVertexBuffer2* buffer, unsigned firstVertex, unsigned firstQuad,
                             unsigned quads) = 0;
    virtual bool IsRGBA() = 0;
    virtual ~IDevice() = default;
};

} // namespace MoteParticles::MoteGraphics
