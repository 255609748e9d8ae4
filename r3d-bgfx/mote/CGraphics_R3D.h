#pragma once
// The particle library's graphics device on the graphics layer: blend modes become render state, the
// library's vertex copies go to the frame's transient vertex memory, its bitmaps become 2D textures,
// and quads are drawn with the renderer's shared quad index buffer. Main thread only.

#include "Platform/bgfx/bgfx.h"
#include "particles/MoteParticles/MoteGraphics.h"

#include <cstdint>
#include <vector>

namespace MoteParticles
{

class CGraphics_R3D;

/// Vertices of one copy, in the frame's transient memory; the buffer keeps no storage of its own.
class CVertexBuffer_R3D : public MoteGraphics::IVertexBuffer2
{
public:
    static constexpr unsigned kStride = 28; ///< position xyzw, colour bytes, uv

    CVertexBuffer_R3D(CGraphics_R3D* device, unsigned vertices, unsigned stride, unsigned format);
    ~CVertexBuffer_R3D() override = default;

    /// Copies size / 28 vertices into fresh transient memory when the frame has room for them; otherwise
    /// the buffer holds no vertices until the next copy.
    int CopyBufferSubData(const void* data, unsigned offset, unsigned size, int discard) override;
    void Restore() override {}
    void Invalidate() override {}
    void Release() override;

    /// Vertices of the last copy; 0 when it found no room.
    uint32_t GetCopiedVertices() const { return mCopiedVertices; }
    const bgfx::TransientVertexBuffer& GetTransient() const { return mTransient; }
    unsigned GetVertexCount() const { return mVertices; }
    unsigned GetStride() const { return mStride; }
    unsigned GetFormat() const { return mFormat; }

    static const bgfx::VertexDecl& GetDecl();

private:
    CGraphics_R3D* mDevice;
    unsigned mVertices;
    unsigned mStride;
    unsigned mFormat;
    bgfx::TransientVertexBuffer mTransient = {};
    uint32_t mCopiedVertices = 0;
};

class CTexture_R3D : public MoteGraphics::ITexture
{
public:
    explicit CTexture_R3D(bgfx::TextureHandle handle) : mHandle(handle) {}
    /// Destroys a handle the device still has.
    ~CTexture_R3D() override;

    void Release() override { delete this; }
    /// The device lost the texture: the handle is forgotten without destroying it.
    void Invalidate() override { mHandle = {bgfx::kInvalidHandle}; }
    void GetMemoryUsage(unsigned& first, unsigned& second) override;

    bgfx::TextureHandle GetHandle() const { return mHandle; }

private:
    bgfx::TextureHandle mHandle = {bgfx::kInvalidHandle};
};

class CGraphics_R3D : public MoteGraphics::IDevice
{
public:
    static constexpr uint64_t kInitialState = UINT64_C(0x0000000000000013) | (UINT64_C(0x10000010) << 32);
    static constexpr uint32_t kPointSamplerFlags = BGFX_TEXTURE_MAG_POINT;
    static constexpr int kTextureFormatRgba8 = 34;

    /// Creates the fog-multiplier uniform.
    CGraphics_R3D();
    ~CGraphics_R3D() override;

    int SetBlendFunc(EBlend source, EBlend destination) override;
    /// The library's older forms, not supported.
    int CreateVertexBuffer(MoteGraphics::IVertexBuffer** out, unsigned vertices, unsigned format,
                           unsigned flags) override;
    int CreateVertexBuffer2(MoteGraphics::IVertexBuffer2** out, unsigned vertices, unsigned stride,
                            unsigned format, unsigned flags) override;
    /// Quads use the renderer's shared index buffer: the answer is a null buffer.
    int CreateIndexBuffer(MoteGraphics::IIndexBuffer** out, unsigned indices, unsigned flags) override;
    /// An RGBA8 texture of one level from a copy of the bitmap's pixels.
    int CreateTexture(MoteGraphics::ITexture** out, MoteGraphics::CBitmap* bitmap, unsigned flags) override;
    /// A bitmap over the pixels, without copying them.
    int CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* pixels, unsigned width, unsigned height,
                     unsigned format) override;
    int SetWorldMatrix(const float matrix[3][4]) override;
    int SetTexture(unsigned stage, MoteGraphics::ITexture* texture) override;
    int RenderQuads(MoteGraphics::IVertexBuffer* buffer, unsigned firstQuad, unsigned quads) override;
    int RenderQuads2(MoteGraphics::IVertexBuffer2* buffer, unsigned firstVertex, unsigned firstQuad,
                     unsigned quads) override;
    bool IsRGBA() override { return true; }

    /// Where and how the next emitter draws; true when a world matrix was given.
    bool SetDrawParams(bool depthTest, unsigned char view, unsigned depthKey, const float* worldMatrix);
    /// The program every draw of quads binds again, since each draw records its bindings afresh;
    /// invalid: the caller binds one before each draw.
    void SetProgram(bgfx::ProgramHandle program) { mProgram = program; }
    /// The scissor cache entry every draw of quads applies, since each draw records its bindings
    /// afresh; UINT16_MAX for none.
    void SetScissor(uint16_t cache) { mScissor = cache; }
    void SetPointFiltering(bool on) { mPointFiltering = on; }
    bool GetPointFiltering() const { return mPointFiltering; }

    /// Graphics-device reset: the uniform goes with the old device and is made again on the new one.
    void ReleaseDeviceObjects();
    void CreateDeviceObjects();
    /// Drops the handles without destroying them: the device they came from is gone.
    void ForgetDeviceObjects()
    {
        mFogUniform = {bgfx::kInvalidHandle};
        mTexture = nullptr;
    }

    /// A released vertex buffer leaves the device's list.
    void ForgetVertexBuffer(CVertexBuffer_R3D* buffer);

    uint64_t GetState() const { return mState; }
    bool GetDepthTest() const { return mDepthTest; }
    uint8_t GetView() const { return mView; }
    uint32_t GetDepthKey() const { return mDepthKey; }
    bool HasWorldMatrix() const { return mHasWorldMatrix; }
    const float* GetWorldMatrix() const { return mWorldMatrix; }
    bool IsStageEmpty(unsigned stage) const { return stage < kStages ? mNoTexture[stage] : true; }
    bgfx::UniformHandle GetFogUniform() const { return mFogUniform; }
    /// The fog multiplier the last draw was given.
    const float* GetLastFogMultiplier() const { return mLastFog; }
    const std::vector<CVertexBuffer_R3D*>& GetVertexBuffers() const { return mVertexBuffers; }

private:
    static constexpr unsigned kStages = 8;

    uint64_t mState = kInitialState;
    uint64_t mDestinationFactor = 0; ///< blend bits of the destination colour factor
    bool mNoTexture[kStages] = {true, true, true, true, true, true, true, true};
    CTexture_R3D* mTexture = nullptr; ///< bound to stage 0, bound again for every draw
    bool mPointFiltering = false;
    bool mDepthTest = true;
    uint8_t mView = 0;
    uint32_t mDepthKey = 0;
    float mWorldMatrix[16] = {};
    bool mHasWorldMatrix = false;
    float mLastFog[4] = {};
    std::vector<CVertexBuffer_R3D*> mVertexBuffers; ///< owned
    bgfx::UniformHandle mFogUniform = {bgfx::kInvalidHandle};
    bgfx::ProgramHandle mProgram = {bgfx::kInvalidHandle};
    uint16_t mScissor = UINT16_MAX; ///< the graphics layer's scissor cache entry; UINT16_MAX: none
};

} // namespace MoteParticles
