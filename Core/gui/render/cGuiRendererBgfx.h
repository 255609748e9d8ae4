#pragma once

#include "Core/gui/render/cGuiMaterialBgfx.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/object/shared_ptr.h"
#include "Platform/bgfx/bgfx.h"

#include <cstdint>
#include <vector>

namespace Tovk
{

/// The GUI renderer on the graphics layer, drawing in view 30 "UI". Quads that share a material
/// and a texture are collected into one batch, transformed on the CPU and submitted as one indexed
/// draw, so consecutive widgets with different transforms still share a draw call.
class cGuiRendererBgfx : public cGuiRenderer
{
public:
    static constexpr unsigned kMaxQuads = 4096; ///< Quads per batch and in the shared index buffer.
    static constexpr unsigned kMaxGroups = 64;  ///< Draw calls (colour, transform, rotation) per batch.
    static constexpr unsigned kMaxScissors = 4;
    static constexpr unsigned kLayoutCount = 32; ///< One vertex layout per combination of format bits.
    static constexpr unsigned char kGuiView = 30;
    static constexpr uint16_t kNone = 0xFFFF;
    /// Colour and alpha writes, blending source alpha / one minus source alpha.
    static constexpr uint64_t kBaseState = UINT64_C(0x6565003);
    /// Layout of batched quads: position, colour, first texture coordinate.
    static constexpr unsigned kQuadLayout = 14;

    explicit cGuiRendererBgfx(sGuiRendererStat* stat);
    ~cGuiRendererBgfx() override;

    cImage* createImage(const char* name) override;
    cGuiMaterial* createMaterial(const char* name) override;

    void begin(const sGuiRectanglei& viewport, const sGuiVec2& size) override;
    void reset() override;
    void end() override;
    void clearScreen(float r, float g, float b, float a) override;

    void setTransform(eGuiTransform::Enum which, const sGuiTransform& transform) override;
    void mulTransform(eGuiTransform::Enum which, const sGuiTransform& transform) override;
    void pushTransform(eGuiTransform::Enum which) override;
    void popTransform(eGuiTransform::Enum which) override;
    void set3DTransform(const float* matrix, unsigned depth) override;
    void set3DDepthTexture(unsigned texture) override;
    /// The view of the GUI's first batches in each frame (30 unless set otherwise).
    void setView(unsigned char view) override;

    void pushScissor(const sGuiRectanglei* rect) override;
    void popScissor() override;

    void setColor2(float r, float g, float b, float a) override;
    void pushColorAlphaMultiplier(float multiplier) override;
    void popColorAlphaMultiplier() override;
    float getColorAlphaMultiplier() override;

    void setMaterial(cGuiMaterial* material, bool unused) override;
    void invalidateMaterial() override {}
    void setLayerImage(int layer, cImage* image) override;
    void setColor(float r, float g, float b, float a) override;

    void draw(eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format) override;
    void draw(eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format,
              unsigned short* indices, unsigned indexCount) override;
    void draw(sGuiRenderQuad* quads, unsigned count, cImage* image, sGuiColor3f color, float opacity,
              cGuiMaterial* material, float rotation) override;

    void uploadMaterialData() override { uploadUniforms(); }
    void applyMaterial() override;
    void setFlags(int flags) override { mFlags = flags; }
    int getFlags() override { return mFlags; }
    unsigned char getView() override { return mView; }
    const float* getTransform() override;
    void onDeviceReset() override;

    /// Quads and groups waiting for the next flush.
    unsigned getPendingQuads() const { return mQuadCount; }
    unsigned getPendingGroups() const { return mGroupCount; }
    bool isScissorEmpty() const { return mScissorEmpty; }

    /// The packed colour of a group: red, green, blue at half scale (x 127, so that colour
    /// multipliers up to 2 brighten), opacity x 255 in the highest byte.
    static uint32_t packGroupColor(const sGuiColor3f& color, float opacity);

private:
    struct sQuadGroup
    {
        uint32_t color = 0; ///< Packed RGBA, red in the lowest byte.
        unsigned quads = 0; ///< Staged quads of the group.
        sGuiTransform transform;
        float rotation = 0.0f; ///< Radians, about each quad's centre.
    };

    struct sQuadVertex
    {
        float x;
        float y;
        uint32_t color;
        float s;
        float t;
    };

    void init();
    void setUpView(unsigned char view);
    /// The first view id after the 3D views rendered last; the current view when there is none.
    unsigned char viewAfter3D() const;
    void destroyDeviceObjects();
    std::vector<sGuiTransform>* stack(eGuiTransform::Enum which);
    void computeTransform(float* matrix);
    void uploadUniforms();
    void batchFlush();
    void dropBatch();
    void writeBatchVertices(sQuadVertex* out) const;
    bool queueQuads(const sGuiRenderQuad* quads, unsigned count, const class cImageBgfx* image,
                    uint32_t color, float rotation);
    void applyScissorStack();
    void applyScissor(const sGuiRectanglei& rect);
    void removeScissor();
    uint64_t depthState() const;

    sGuiRendererStat* mStat;                         ///< The GUI manager's, not owned.
    shared_ptr<cGuiMaterialBgfx> mPrimitiveMaterial; ///< Set by setMaterial; draws the primitives.
    bgfx::IndexBufferHandle mQuadIndices{kNone};
    bgfx::VertexDecl mLayouts[kLayoutCount];
    sGuiRectanglei mViewport;
    sGuiVec2 mSize;
    std::vector<sGuiTransform> mProjectionStack;
    std::vector<sGuiTransform> mModelStack;
    float m3DMatrix[16] = {};
    bool m3DMode = false;
    unsigned m3DDepth = 0; ///< Sort depth of each draw in 3D mode.
    bgfx::UniformHandle mColorUniform{kNone};
    bgfx::UniformHandle mColor2Uniform{kNone};
    bgfx::UniformHandle mSamplerUniforms[2] = {{kNone}, {kNone}};
    bgfx::UniformHandle mDepthSamplerUniform{kNone};
    float mLayerUScale = 1.0f;
    float mLayerUOffset = 0.0f;
    float mLayerVScale = 1.0f;
    float mLayerVOffset = 0.0f;
    std::vector<float> mAlphaStack;
    uint16_t mScissor = kNone;  ///< Graphics-layer scissor cache entry; kNone for none.
    bool mScissorEmpty = false; ///< The scissor covers nothing: draws are dropped.
    sGuiRectanglei mScissorStack[kMaxScissors];
    int mScissorDepth = 0;
    int mFlags = 0;
    unsigned char mView = kGuiView;      ///< Where batches go now; moves on past each 3D viewport.
    unsigned char mFirstView = kGuiView; ///< Where each frame's GUI starts.
    uint16_t mDepthTexture = kNone;
    uint16_t mQuadTexture = kNone;
    uint32_t mQuadSamplerFlags = 0xFFFFFFFF;
    cGuiMaterialBgfx* mQuadMaterial = nullptr;
    sGuiRenderQuad mQuads[kMaxQuads]; ///< Staged, texture coordinates mapped, t0 at the lower corner.
    sQuadGroup mGroups[kMaxGroups];
    unsigned mGroupCount = 0;
    unsigned mQuadCount = 0;
    float mMatrix[16] = {}; ///< getTransform's result.
};

} // namespace Tovk
