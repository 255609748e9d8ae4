/*
 * Keeps the state behind the GUI's drawing calls and creates the bgfx objects they share. begin
 * rebuilds the projection, resets the model stack and returns to the first view, and end flushes
 * what is still queued. Queued quads carry their own copy of the model transform and colour, so
 * changing those needs no flush. Changes of layer image, uniform colour or quad material flush the
 * queue first, so that waiting quads go out under the state they were made for. reset, called
 * after a 3D picture, flushes and moves on to a later view, because the order of views decides
 * what lies on top.
 */
#include "Core/gui/render/cGuiRendererBgfx.h"

#include "Core/engine/cLogger.h"
#include "Core/gui/resources/cImageBgfx.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <algorithm>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr unsigned kIndicesPerQuad = 6;
// Room set aside in advance, not a limit: the stacks still grow past 32 entries.
constexpr unsigned kStackReserve = 32;
} // namespace

// Both transform stacks get a bottom entry at once, because computeTransform and queueQuads read
// the top without testing for an empty stack. The alpha stack may stay empty, which counts as a
// multiplier of 1. init creates bgfx objects, so bgfx has to be running before this constructor is
// called.
cGuiRendererBgfx::cGuiRendererBgfx(sGuiRendererStat* stat) : mStat(stat)
{
    mProjectionStack.reserve(kStackReserve);
    mModelStack.reserve(kStackReserve);
    mAlphaStack.reserve(kStackReserve);
    mProjectionStack.emplace_back();
    mModelStack.emplace_back();
    init();
}

cGuiRendererBgfx::~cGuiRendererBgfx()
{
    // Released by hand so that the reference goes before the uniforms are destroyed; left to the
    // member's own destructor, it would go only after this body had run.
    mPrimitiveMaterial = nullptr;
    if (bgfx::getCaps())
        destroyDeviceObjects();
}

void cGuiRendererBgfx::init()
{
    // bgfx takes over the memory from alloc once it is passed to createIndexBuffer, so it is not
    // freed here.
    const bgfx::Memory* memory = bgfx::alloc(kMaxQuads * kIndicesPerQuad * sizeof(uint16_t));
    uint16_t* indices = reinterpret_cast<uint16_t*>(memory->data);
    for (unsigned q = 0; q < kMaxQuads; ++q)
    {
        // The largest index is 4095 * 4 + 3 = 16383, which fits 16 bits; a larger kMaxQuads must
        // keep the last index within that range.
        uint16_t first = uint16_t(q * 4);
        // Corners arrive as lower left, lower right, upper left, upper right. The triangles 0, 1,
        // 2 and 3, 2, 1 share the diagonal and wind the same way. writeBatchVertices has to emit
        // its corners in this order.
        const uint16_t quad[kIndicesPerQuad] = {first,
                                                uint16_t(first + 1),
                                                uint16_t(first + 2),
                                                uint16_t(first + 3),
                                                uint16_t(first + 2),
                                                uint16_t(first + 1)};
        std::memcpy(indices + q * kIndicesPerQuad, quad, sizeof(quad));
    }
    mQuadIndices = bgfx::createIndexBuffer(memory);

    // The array index is itself the format, so a layout is found without a search. The order of
    // the add calls fixes the offsets: format 14 puts position at 0, colour at 8 and the texture
    // coordinate at 12, 20 bytes in all, which is exactly sQuadVertex. Bit 0 has no meaning, so
    // odd entries repeat the even ones before them.
    for (unsigned i = 0; i < kLayoutCount; ++i)
    {
        bgfx::VertexDecl& decl = mLayouts[i];
        decl.begin();
        if (i & eGuiVertexFormat::Position)
            decl.add(bgfx::Attrib::Position, 2, bgfx::AttribType::Float);
        if (i & eGuiVertexFormat::Color)
            decl.add(bgfx::Attrib::Color0, 4, bgfx::AttribType::Uint8, true);
        if (i & eGuiVertexFormat::TexCoord0)
            decl.add(bgfx::Attrib::TexCoord0, 2, bgfx::AttribType::Float);
        if (i & eGuiVertexFormat::TexCoord1)
            decl.add(bgfx::Attrib::TexCoord1, 2, bgfx::AttribType::Float);
        decl.end();
    }

    mColorUniform = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
    mColor2Uniform = bgfx::createUniform("u_color2", bgfx::UniformType::Vec4);
    mSamplerUniforms[0] = bgfx::createUniform("u_sampler0", bgfx::UniformType::Int1);
    mSamplerUniforms[1] = bgfx::createUniform("u_sampler1", bgfx::UniformType::Int1);
    mDepthSamplerUniform = bgfx::createUniform("u_samplerDepth", bgfx::UniformType::Int1);
}

// The handles keep their old values afterwards, so this must run only once for each init; the
// destructor is its one caller.
void cGuiRendererBgfx::destroyDeviceObjects()
{
    if (bgfx::isValid(mQuadIndices))
        bgfx::destroyIndexBuffer(mQuadIndices);
    for (bgfx::UniformHandle uniform :
         {mColorUniform, mColor2Uniform, mSamplerUniforms[0], mSamplerUniforms[1], mDepthSamplerUniform})
        if (bgfx::isValid(uniform))
            bgfx::destroyUniform(uniform);
}

void cGuiRendererBgfx::onDeviceReset()
{
    // The old device and its objects are gone; the handles are simply made anew.
    init();
}

cImage* cGuiRendererBgfx::createImage(const char* name)
{
    return new cImageBgfx(name);
}

cGuiMaterial* cGuiRendererBgfx::createMaterial(const char* name)
{
    return new cGuiMaterialBgfx(name);
}

void cGuiRendererBgfx::begin(const sGuiRectanglei& viewport, const sGuiVec2& size)
{
    mViewport = viewport;
    mSize = size;
    // A frame's GUI starts again in its first view; 3D viewports of the last frame moved it on.
    mView = mFirstView;
    // Only the default view is configured here. When setView chose another one, its rectangle,
    // clear and order stay as they were set elsewhere.
    if (mView == kGuiView)
        setUpView(kGuiView);
    removeScissor();
    mScissorDepth = 0;
    sGuiTransform projection;
    // Maps 0 to size onto -1 to 1 on each axis. With a width of 800, x = 0 gives -1, x = 400 gives
    // 0 and x = 800 gives 2 / 800 * 800 - 1 = 1.
    projection.m00 = 2.0f / size.x;
    projection.m02 = -1.0f;
    projection.m11 = 2.0f / size.y;
    projection.m12 = -1.0f;
    mProjectionStack.clear();
    mProjectionStack.push_back(projection);
    mModelStack.clear();
    mModelStack.emplace_back();
    // Clearing the material makes the first quads of the frame differ from the remembered state.
    // Quads kept by an earlier flush that found no buffer space are then dropped by batchFlush,
    // which discards a batch without a material.
    mQuadMaterial = nullptr;
    mQuadTexture = kNone;
}

void cGuiRendererBgfx::setUpView(unsigned char view)
{
    bgfx::setViewClear(view, BGFX_CLEAR_NONE, 0x000000FF, 1.0f, 0);
    bgfx::setViewRect(view, uint16_t(mViewport.x), uint16_t(mViewport.y), uint16_t(mViewport.width),
                      uint16_t(mViewport.height));
    // Sequential mode keeps draws in the order of submission. Without it bgfx may sort them by
    // state, and blended widgets would overlap in the wrong order.
    bgfx::setViewSeq(view, true);
    bgfx::setViewName(view, "UI");
}

// Sets the starting view as well as the current one, since begin copies mFirstView back into mView
// in each frame.
void cGuiRendererBgfx::setView(unsigned char view)
{
    mView = view;
    mFirstView = view;
}

unsigned char cGuiRendererBgfx::viewAfter3D() const
{
    // The camera that just rendered left the 3D renderer at the first view id it did not use.
    if (!r3dBgfx::Modules::isInitialized())
        return mView;
    const unsigned char next = r3dBgfx::Modules::renderer().getCurrentView();
    // The view never moves backwards: with the GUI in 30, a next id of 35 gives 35, while 28
    // leaves it at 30. reset reads an unchanged id as nothing to move past.
    return next > mView ? next : mView;
}

void cGuiRendererBgfx::reset()
{
    // Views run in id order, so what the GUI drew before the 3D picture stays in the view before
    // the camera's, and what follows goes into the first view after them, on top of the picture.
    batchFlush();
    // Read after the flush, because batchFlush submits to mView and the waiting quads belong
    // beneath the 3D picture.
    const unsigned char next = viewAfter3D();
    if (next == mView)
    {
        // No 3D views after the GUI's (none rendered, or the view ids ran out): the GUI carries
        // on in its view, taking back the rectangle and order a camera may have set on it.
        bgfx::setViewRect(mView, uint16_t(mViewport.x), uint16_t(mViewport.y), uint16_t(mViewport.width),
                          uint16_t(mViewport.height));
        bgfx::setViewSeq(mView, true);
        return;
    }
    mView = next;
    // The view may have served a camera in an earlier frame: its target, transform and clear go.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bgfx::setViewFrameBuffer(mView, {bgfx::kInvalidHandle});
    bgfx::setViewTransform(mView, kIdentity, kIdentity);
    bgfx::setViewScissor(mView);
    setUpView(mView);
}

void cGuiRendererBgfx::end()
{
    batchFlush();
}

void cGuiRendererBgfx::clearScreen(float r, float g, float b, float a)
{
    // Clamped before scaling, so that a channel cannot spill into its neighbour when shifted. The
    // colour (1, 0.5, 0, 1) becomes 255, 127, 0, 255, packed as 0xFF7F00FF with red on top, the
    // reverse of packGroupColor's order.
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    uint32_t rgba = (byte(r) << 24) | (byte(g) << 16) | (byte(b) << 8) | byte(a);
    bgfx::setViewClear(mView, BGFX_CLEAR_COLOR, rgba, 1.0f, 0);
    // A view without draws would not be processed, so touch makes the clear happen even when no
    // widget follows.
    bgfx::touch(mView);
}

// Gives null for a value outside the enum, which is why each caller tests the pointer before use.
std::vector<sGuiTransform>* cGuiRendererBgfx::stack(eGuiTransform::Enum which)
{
    switch (which)
    {
    case eGuiTransform::Model:
        return &mModelStack;
    case eGuiTransform::Projection:
        return &mProjectionStack;
    }
    return nullptr;
}

// Affects later quads only as far as the model stack goes, since queued quads hold their own copy.
// The projection is read when the batch is flushed.
void cGuiRendererBgfx::setTransform(eGuiTransform::Enum which, const sGuiTransform& transform)
{
    if (std::vector<sGuiTransform>* s = stack(which); s && !s->empty())
        s->back() = transform;
}

void cGuiRendererBgfx::mulTransform(eGuiTransform::Enum which, const sGuiTransform& transform)
{
    if (std::vector<sGuiTransform>* s = stack(which); s && !s->empty())
        s->back() *= transform;
}

void cGuiRendererBgfx::pushTransform(eGuiTransform::Enum which)
{
    if (std::vector<sGuiTransform>* s = stack(which); s && !s->empty())
    {
        sGuiTransform top = s->back();
        s->push_back(top);
    }
}

void cGuiRendererBgfx::popTransform(eGuiTransform::Enum which)
{
    // The bottom entry stays, so that the top is always there to read.
    if (std::vector<sGuiTransform>* s = stack(which); s && s->size() > 1)
        s->pop_back();
}

// Projection times model, so the model transform acts on a point first. The 2D translation m02,
// m12 lands in the fourth column, at elements 12 and 13, and z passes through unchanged.
void cGuiRendererBgfx::computeTransform(float* matrix)
{
    sGuiTransform m = mProjectionStack.back();
    m *= mModelStack.back();
    const float flat[16] = {m.m00, m.m10, 0.0f, 0.0f, m.m01, m.m11, 0.0f, 0.0f,
                            0.0f,  0.0f,  1.0f, 0.0f, m.m02, m.m12, 0.0f, 1.0f};
    std::memcpy(matrix, flat, sizeof(flat));
}

const float* cGuiRendererBgfx::getTransform()
{
    computeTransform(mMatrix);
    return mMatrix;
}

void cGuiRendererBgfx::set3DTransform(const float* matrix, unsigned depth)
{
    if (matrix)
    {
        // The matrix is copied, so the caller's array need not outlive the call.
        std::memcpy(m3DMatrix, matrix, sizeof(m3DMatrix));
        m3DDepth = depth;
        m3DMode = true;
    }
    else
        m3DMode = false;
}

void cGuiRendererBgfx::set3DDepthTexture(unsigned texture)
{
    mDepthTexture = uint16_t(texture);
}

void cGuiRendererBgfx::uploadUniforms()
{
    float flat[16];
    computeTransform(flat);
    if (!m3DMode)
    {
        bgfx::setTransform(flat, 1);
        return;
    }
    // Column-major product: the 3D matrix applies after the GUI's own transform.
    float combined[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            // Elements are addressed as column * 4 + row, so the x translation, element 12, is the
            // sum over k of m3DMatrix[k * 4] * flat[12 + k].
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m3DMatrix[k * 4 + row] * flat[column * 4 + k];
            combined[column * 4 + row] = sum;
        }
    // Units 0 and 1 belong to the layer images, so depth takes unit 2. It is bound again for each
    // draw, because bgfx drops texture bindings after a submit.
    if (mDepthTexture != kNone)
        bgfx::setTexture(2, mDepthSamplerUniform, {mDepthTexture},
                         BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT);
    bgfx::setTransform(combined, 1);
}

// The fixed depth test applies only in 3D mode without a depth texture; in every other case no
// depth bits are added to the state.
uint64_t cGuiRendererBgfx::depthState() const
{
    return m3DMode && mDepthTexture == kNone ? BGFX_STATE_DEPTH_TEST_LEQUAL : 0;
}

void cGuiRendererBgfx::setMaterial(cGuiMaterial* material, bool)
{
    cGuiMaterialBgfx* bgfxMaterial = static_cast<cGuiMaterialBgfx*>(material);
    // Compared with the quads' material, not the primitives': the quad draw call changes
    // mQuadMaterial alone, so the two can differ. For that reason mPrimitiveMaterial is assigned
    // below even when no flush was needed.
    if (bgfxMaterial != mQuadMaterial)
    {
        batchFlush();
        mQuadMaterial = bgfxMaterial;
    }
    mPrimitiveMaterial = bgfxMaterial;
}

void cGuiRendererBgfx::applyMaterial()
{
    if (!mPrimitiveMaterial)
        return;
    uint64_t state = 0;
    mPrimitiveMaterial->apply(state, false);
}

void cGuiRendererBgfx::setLayerImage(int layer, cImage* image)
{
    // Flushed before binding, because the flush binds its own texture to unit 0 and its submit
    // uses up the bindings made so far.
    batchFlush();
    if (layer < 0 || layer >= 2 || !image)
        return;
    const cImageBgfx* bgfxImage = static_cast<const cImageBgfx*>(image);
    bgfx::setTexture(uint8_t(layer), mSamplerUniforms[layer], {bgfxImage->getTextureHandle()},
                     bgfxImage->getSamplerFlags());
    mLayerUScale = image->getUScale();
    mLayerUOffset = image->getUOffset();
    mLayerVScale = image->getVScale();
    mLayerVOffset = image->getVOffset();
}

void cGuiRendererBgfx::setColor(float r, float g, float b, float a)
{
    // The flush writes kBatchColor to the same uniform, so flushing after setUniform would
    // overwrite the caller's colour. The opacity multiplier is taken in now, and later pushes or
    // pops do not alter this colour.
    batchFlush();
    const float value[4] = {r, g, b, a * getColorAlphaMultiplier()};
    bgfx::setUniform(mColorUniform, value);
}

void cGuiRendererBgfx::setColor2(float r, float g, float b, float a)
{
    batchFlush();
    const float value[4] = {r, g, b, a};
    bgfx::setUniform(mColor2Uniform, value);
}

void cGuiRendererBgfx::pushColorAlphaMultiplier(float multiplier)
{
    // Each entry holds the finished product, so reading it needs no walk down the stack. Pushing
    // 0.5 twice leaves 0.5 and 0.25 on it, and one pop returns to 0.5.
    mAlphaStack.push_back(mAlphaStack.empty() ? multiplier : multiplier * mAlphaStack.back());
}

void cGuiRendererBgfx::popColorAlphaMultiplier()
{
    if (!mAlphaStack.empty())
        mAlphaStack.pop_back();
}

float cGuiRendererBgfx::getColorAlphaMultiplier()
{
    return mAlphaStack.empty() ? 1.0f : mAlphaStack.back();
}

// Draws nothing: the arguments are ignored and each call only logs an error.
void cGuiRendererBgfx::draw(eGuiPrimitive::Enum, void*, unsigned, unsigned, unsigned short*, unsigned)
{
    cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                         "Draw with indices is not supported on bgfx backend. This function is obsolete.");
}

} // namespace Tovk
