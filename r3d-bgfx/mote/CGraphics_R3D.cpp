/*
 * Implements the particle library's device, vertex buffer and texture interfaces on bgfx.
 * SetBlendFunc, SetTexture and SetDrawParams only record their values in members; RenderQuads2
 * turns that record into one bgfx submission. Vertices reach it through CopyBufferSubData, which
 * places them in transient memory that bgfx keeps for a single frame, so the copy has to come
 * before the draw in the same frame. The device lists the vertex buffers it creates and deletes
 * those still listed in its destructor.
 */
#include "r3d-bgfx/mote/CGraphics_R3D.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <algorithm>
#include <cstring>

namespace MoteParticles
{

namespace
{
constexpr uint64_t kKeptLowBits = 0xFFF;
constexpr uint64_t kUpperWordLowBits = UINT64_C(0x7) << 32;
constexpr uint64_t kAlphaSourceZero = UINT64_C(1) << 20;
constexpr uint64_t kAlphaDestinationOne = UINT64_C(2) << 24;
constexpr int kDestinationShift = 4; ///< destination factors sit four bits above the source ones
constexpr unsigned kVerticesPerQuad = 4;
constexpr unsigned kIndicesPerQuad = 6;
constexpr int kTrianglesPerQuad = 2;

/// The graphics layer's source-factor bits of a library blend value; 0 for an unsupported one.
uint64_t sourceFactor(MoteGraphics::IDevice::EBlend blend)
{
    switch (blend)
    {
    case MoteGraphics::IDevice::BLEND_ZERO:
        return BGFX_STATE_BLEND_ZERO;
    case MoteGraphics::IDevice::BLEND_ONE:
        return BGFX_STATE_BLEND_ONE;
    case MoteGraphics::IDevice::BLEND_DEST_COLOR:
        return BGFX_STATE_BLEND_DST_COLOR;
    case MoteGraphics::IDevice::BLEND_SRC_ALPHA:
        return BGFX_STATE_BLEND_SRC_ALPHA;
    case MoteGraphics::IDevice::BLEND_INV_SRC_ALPHA:
        return BGFX_STATE_BLEND_INV_SRC_ALPHA;
    }
    // Values without a case above fall out of the switch to here. The log exists only while the
    // modules do, hence the check before reaching for it.
    if (r3dBgfx::Modules::isInitialized())
        r3dBgfx::Modules::log().write(r3dBgfx::LogLevel::Error, "R3D_Mote: unsupported blend function");
    return 0;
}
} // namespace

// ---- Vertex buffer ------------------------------------------------------------------------------

CVertexBuffer_R3D::CVertexBuffer_R3D(CGraphics_R3D* device, unsigned vertices, unsigned stride,
                                     unsigned format)
    : mDevice(device), mVertices(vertices), mStride(stride), mFormat(format)
{
}

const bgfx::VertexDecl& CVertexBuffer_R3D::GetDecl()
{
    // Built once, on first use. One vertex takes 16 + 4 + 8 = 28 bytes, and the copy in
    // CopyBufferSubData relies on mStride being the same.
    static const bgfx::VertexDecl decl = []
    {
        bgfx::VertexDecl d;
        d.begin()
            .add(bgfx::Attrib::Position, 4, bgfx::AttribType::Float)
            .add(bgfx::Attrib::Color0, 4, bgfx::AttribType::Uint8, true)
            .add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float)
            .end();
        return d;
    }();
    return decl;
}

int CVertexBuffer_R3D::CopyBufferSubData(const void* data, unsigned, unsigned size, int)
{
    // Cleared first, so that any early return below leaves a count of 0, which RenderQuads2 takes
    // as nothing to draw.
    mCopiedVertices = 0;
    mTransient = {};
    // Only whole vertices count: with a stride of 28, 100 bytes give 3.
    const uint32_t vertices = size / kStride;
    if (vertices == 0 || !data)
        return 0;
    const bgfx::VertexDecl& decl = GetDecl();
    // Running short of transient memory still returns 0; the caller can tell only by the copied
    // count.
    if (bgfx::getAvailTransientVertexBuffer(vertices, decl) < vertices)
        return 0;
    bgfx::allocTransientVertexBuffer(&mTransient, vertices, decl);
    if (!mTransient.data)
        return 0;
    std::memcpy(mTransient.data, data, size_t(vertices) * kStride);
    mCopiedVertices = vertices;
    return 0;
}

void CVertexBuffer_R3D::Release()
{
    // Leaving the device's list before the delete keeps the device's destructor from deleting this
    // buffer a second time.
    if (mDevice)
        mDevice->ForgetVertexBuffer(this);
    delete this;
}

// ---- Texture ------------------------------------------------------------------------------------

CTexture_R3D::~CTexture_R3D()
{
    if (bgfx::isValid(mHandle))
        bgfx::destroyTexture(mHandle);
}

void CTexture_R3D::GetMemoryUsage(unsigned& first, unsigned& second)
{
    first = 0;
    second = 0;
}

// ---- Device -------------------------------------------------------------------------------------

CGraphics_R3D::CGraphics_R3D()
{
    CreateDeviceObjects();
}

CGraphics_R3D::~CGraphics_R3D()
{
    // Deleted directly, since Release would erase from the list while this loop walks it.
    for (CVertexBuffer_R3D* buffer : mVertexBuffers)
        delete buffer;
    ReleaseDeviceObjects();
}

void CGraphics_R3D::CreateDeviceObjects()
{
    // The check makes a repeated call harmless to a uniform that already exists.
    if (!bgfx::isValid(mFogUniform))
        mFogUniform = bgfx::createUniform("u_fogMultiplierMote", bgfx::UniformType::Vec4);
}

void CGraphics_R3D::ReleaseDeviceObjects()
{
    if (bgfx::isValid(mFogUniform))
        bgfx::destroyUniform(mFogUniform);
    // An invalid handle lets CreateDeviceObjects make the uniform again and makes RenderQuads2
    // skip it meanwhile.
    mFogUniform = {bgfx::kInvalidHandle};
    mTexture = nullptr;
}

int CGraphics_R3D::SetBlendFunc(EBlend source, EBlend destination)
{
    const uint64_t src = sourceFactor(source);
    const uint64_t dst = sourceFactor(destination) << kDestinationShift;
    // Kept apart from the state so that RenderQuads2 can recognise additive blending without
    // unpacking the bits.
    mDestinationFactor = dst;
    // Bits 12 to 34 are rebuilt or cleared here; bits 0 to 11 and those from 35 up survive from
    // the old state. The alpha factors are the same whichever blend is asked for.
    const uint64_t upper = mState & ~UINT64_C(0xFFFFFFFF) & ~kUpperWordLowBits;
    mState = upper | (mState & kKeptLowBits) | src | dst | kAlphaSourceZero | kAlphaDestinationOne;
    return 0;
}

int CGraphics_R3D::CreateVertexBuffer(MoteGraphics::IVertexBuffer** out, unsigned, unsigned, unsigned)
{
    if (out)
        *out = nullptr;
    return -1;
}

int CGraphics_R3D::CreateVertexBuffer2(MoteGraphics::IVertexBuffer2** out, unsigned vertices, unsigned stride,
                                       unsigned format, unsigned)
{
    auto* buffer = new CVertexBuffer_R3D(this, vertices, stride, format);
    mVertexBuffers.push_back(buffer);
    *out = buffer;
    return 0;
}

void CGraphics_R3D::ForgetVertexBuffer(CVertexBuffer_R3D* buffer)
{
    mVertexBuffers.erase(std::remove(mVertexBuffers.begin(), mVertexBuffers.end(), buffer),
                         mVertexBuffers.end());
}

int CGraphics_R3D::CreateIndexBuffer(MoteGraphics::IIndexBuffer** out, unsigned, unsigned)
{
    *out = nullptr;
    // Success without a buffer: RenderQuads2 draws with the renderer's shared quad indices
    // instead.
    return 0;
}

int CGraphics_R3D::CreateTexture(MoteGraphics::ITexture** out, MoteGraphics::CBitmap* bitmap, unsigned)
{
    *out = nullptr;
    // bgfx takes 16-bit texture sizes, so an edge above 65535 is refused before the casts could
    // cut it.
    if (!bitmap || !bitmap->pixels || bitmap->width == 0 || bitmap->height == 0 ||
        bitmap->width > UINT16_MAX || bitmap->height > UINT16_MAX)
        return -1;
    // Four bytes per pixel: 256 by 128 gives 131072. bgfx::copy duplicates them, so the upload
    // does not depend on the bitmap staying alive.
    const uint32_t bytes = bitmap->width * bitmap->height * 4;
    const bgfx::TextureHandle handle = bgfx::createTexture2D(
        uint16_t(bitmap->width), uint16_t(bitmap->height), 1, bgfx::TextureFormat::Enum(kTextureFormatRgba8),
        BGFX_TEXTURE_NONE, bgfx::copy(bitmap->pixels, bytes));
    *out = new CTexture_R3D(handle);
    return 0;
}

int CGraphics_R3D::CreateBitmap(MoteGraphics::CBitmap** out, unsigned char* pixels, unsigned width,
                                unsigned height, unsigned format)
{
    *out = new MoteGraphics::CBitmap{pixels, width, height, format};
    return 0;
}

int CGraphics_R3D::SetWorldMatrix(const float[3][4])
{
    return 0;
}

int CGraphics_R3D::SetTexture(unsigned stage, MoteGraphics::ITexture* texture)
{
    // Every draw records its bindings afresh, so the texture is bound again at each draw of quads.
    mTexture = static_cast<CTexture_R3D*>(texture);
    if (stage < kStages)
        mNoTexture[stage] = texture == nullptr;
    return 0;
}

bool CGraphics_R3D::SetDrawParams(bool depthTest, unsigned char view, unsigned depthKey,
                                  const float* worldMatrix)
{
    mDepthTest = depthTest;
    mView = view;
    mDepthKey = depthKey;
    mHasWorldMatrix = worldMatrix != nullptr;
    // Without a matrix the old values stay in place, but the cleared flag keeps RenderQuads2 from
    // using them.
    if (worldMatrix)
        std::memcpy(mWorldMatrix, worldMatrix, sizeof(mWorldMatrix));
    return mHasWorldMatrix;
}

int CGraphics_R3D::RenderQuads(MoteGraphics::IVertexBuffer*, unsigned, unsigned)
{
    return -1;
}

int CGraphics_R3D::RenderQuads2(MoteGraphics::IVertexBuffer2* buffer, unsigned, unsigned, unsigned quads)
{
    auto* vertices = static_cast<CVertexBuffer_R3D*>(buffer);
    if (quads == 0 || !vertices)
        return 0;
    // A copy that found no transient memory left nothing to draw from: the draw is skipped, never
    // made from another draw's vertices.
    if (vertices->GetCopiedVertices() < quads * kVerticesPerQuad)
    {
        // Drops the bindings already set for this draw, which would otherwise carry over into the
        // next submission.
        bgfx::discard();
        return 0;
    }
    const bool toRenderer = r3dBgfx::Modules::isInitialized();
    if (toRenderer)
    {
        r3dBgfx::Renderer& renderer = r3dBgfx::Modules::renderer();
        // Six indices per quad address four vertices, so 3 quads use 18 indices and 12 vertices.
        bgfx::setIndexBuffer(renderer.getQuadIndexBuffer(), 0, kIndicesPerQuad * quads);
    }
    // The draw before this one took the program with it; an emitter's draws share its material's.
    if (bgfx::isValid(mProgram))
        bgfx::setProgram(mProgram);
    bgfx::setVertexBuffer(&vertices->GetTransient(), 0, quads * kVerticesPerQuad);

    // Additive quads get a fog multiplier of 0, all others 1.
    const bool additive = mDestinationFactor == (BGFX_STATE_BLEND_ONE << kDestinationShift);
    mLastFog[0] = additive ? 0.0f : 1.0f;
    mLastFog[1] = mLastFog[2] = mLastFog[3] = 0.0f;
    if (bgfx::isValid(mFogUniform))
        bgfx::setUniform(mFogUniform, mLastFog);

    // The depth override works on a copy, so a later draw with the test on finds mState unchanged.
    uint64_t state = mState;
    if (!mDepthTest)
        state = (state & ~BGFX_STATE_DEPTH_TEST_MASK) | BGFX_STATE_DEPTH_TEST_ALWAYS;
    bgfx::setState(state);
    if (mTexture && bgfx::isValid(mTexture->GetHandle()))
        bgfx::setTexture(0, {bgfx::kInvalidHandle}, mTexture->GetHandle(),
                         mPointFiltering ? kPointSamplerFlags : 0);
    if (mHasWorldMatrix)
        bgfx::setTransform(mWorldMatrix);
    // UINT16_MAX stands for no scissor.
    if (mScissor != UINT16_MAX)
        bgfx::setScissor(mScissor);
    bgfx::submit(mView, int32_t(mDepthKey));
    if (toRenderer)
    {
        // Reached only after a submission, so skipped draws are not counted; 3 quads add one batch
        // and 6 triangles.
        r3dBgfx::Modules::stats().incStat(r3dBgfx::EngineStats::BatchCount, 1.0f);
        r3dBgfx::Modules::stats().incStat(r3dBgfx::EngineStats::TriangleCount,
                                          float(kTrianglesPerQuad * quads));
    }
    return 0;
}

} // namespace MoteParticles
