#pragma once

#include "Core/gui/geometry/sGuiColor3f.h"
#include "Core/gui/geometry/sGuiRectanglei.h"
#include "Core/gui/geometry/sGuiTransform.h"
#include "Core/gui/geometry/sGuiVec2.h"
#include "Core/gui/render/sGuiRenderQuad.h"

namespace Tovk
{

class cImage;
class cGuiMaterial;

/// The two transform stacks of the GUI renderer.
namespace eGuiTransform
{
enum Enum : int
{
    Model = 0,      ///< The widgets' transform.
    Projection = 1, ///< GUI units to clip space.
};
} // namespace eGuiTransform

namespace eGuiPrimitive
{
enum Enum : int
{
    Points = 0,
    Lines = 1,
    LineStrip = 2,
    Triangles = 3,
    Quads = 4, ///< Four vertices per quad, drawn through the shared quad index buffer.
};
} // namespace eGuiPrimitive

/// Bits of a vertex format, stored in this order inside a vertex.
namespace eGuiVertexFormat
{
enum : unsigned
{
    Position = 2,   ///< 2 floats.
    Color = 4,      ///< 4 bytes RGBA, normalised.
    TexCoord0 = 8,  ///< 2 floats.
    TexCoord1 = 16, ///< 2 floats.
};
} // namespace eGuiVertexFormat

/// Flag bits of the GUI renderer (setFlags).
namespace eGuiRendererFlags
{
enum : int
{
    DropDraws = 1,      ///< Quad batches and primitive draws are dropped, not submitted.
    ClearViewports = 2, ///< 3D viewports clear instead of rendering their scene.
    SkipGuiDraw = 8,    ///< The GUI manager draws nothing.
};
} // namespace eGuiRendererFlags

/// The GUI's drawing interface: textured quads and primitives under a stack of 2D transforms, a
/// stack of scissor rectangles and a stack of opacity multipliers. Coordinates are window pixels,
/// origin at the bottom left, y up.
class cGuiRenderer
{
public:
    virtual ~cGuiRenderer() = default;

    virtual cImage* createImage(const char* name) = 0;
    virtual cGuiMaterial* createMaterial(const char* name) = 0;

    virtual void begin(const sGuiRectanglei& viewport, const sGuiVec2& size) = 0;
    /// After a 3D viewport has drawn into the frame: what the GUI drew so far stays under the
    /// picture, and the batches that follow go on top of it.
    virtual void reset() = 0;
    virtual void end() = 0;
    virtual void clearScreen(float r, float g, float b, float a) = 0;

    virtual void setTransform(eGuiTransform::Enum which, const sGuiTransform& transform) = 0;
    virtual void mulTransform(eGuiTransform::Enum which, const sGuiTransform& transform) = 0;
    virtual void pushTransform(eGuiTransform::Enum which) = 0;
    virtual void popTransform(eGuiTransform::Enum which) = 0;
    /// A 3D matrix after the GUI transform (column-major 4 x 4), or null to draw flat again.
    virtual void set3DTransform(const float* matrix, unsigned depth) = 0;
    virtual void set3DDepthTexture(unsigned texture) = 0;
    virtual void setView(unsigned char view) = 0;

    virtual void pushScissor(const sGuiRectanglei* rect) = 0;
    virtual void popScissor() = 0;

    virtual void setColor2(float r, float g, float b, float a) = 0;
    virtual void pushColorAlphaMultiplier(float multiplier) = 0;
    virtual void popColorAlphaMultiplier() = 0;
    virtual float getColorAlphaMultiplier() = 0;

    virtual void setMaterial(cGuiMaterial* material, bool unused) = 0;
    virtual void invalidateMaterial() = 0;
    virtual void setLayerImage(int layer, cImage* image) = 0;
    virtual void setColor(float r, float g, float b, float a) = 0;

    virtual void draw(eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format) = 0;
    virtual void draw(eGuiPrimitive::Enum primitive, void* vertices, unsigned count, unsigned format,
                      unsigned short* indices, unsigned indexCount) = 0;
    virtual void draw(sGuiRenderQuad* quads, unsigned count, cImage* image, sGuiColor3f color, float opacity,
                      cGuiMaterial* material, float rotation) = 0;

    virtual void uploadMaterialData() = 0;
    virtual void applyMaterial() = 0;
    virtual void setFlags(int flags) = 0;
    virtual int getFlags() = 0;
    virtual unsigned char getView() = 0;
    /// Projection times model as a column-major 4 x 4 matrix, valid until the next call.
    virtual const float* getTransform() = 0;
    virtual void onDeviceReset() = 0;
};

} // namespace Tovk
