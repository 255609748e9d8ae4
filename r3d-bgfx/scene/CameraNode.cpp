/*
 * Holds a camera's parameters and derives from them the matrices, frustum and output frame buffer.
 * Setters for the view volume store a value and mark the node dirty; onUpdateTransform then
 * rebuilds the view matrix, both projections and the frustum together. The output texture takes a
 * separate path: a valid handle replaces the frame buffer at once, and reset drops and rebuilds it
 * around a device loss. The camera holds a reference to the texture, while the frame buffer and
 * its depth texture are its own to destroy.
 */
#include "r3d-bgfx/scene/CameraNode.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <cmath>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 0.017453292f;

/// Whether clip-space depth runs from -1 to 1 on the running back end.
bool homogeneousDepth()
{
    // Passed to PerspectiveMat for the drawing projection, so that its depth range fits the back
    // end in use.
    const bgfx::RendererType::Enum type = bgfx::getRendererType();
    return type == bgfx::RendererType::OpenGL || type == bgfx::RendererType::OpenGLES;
}
} // namespace

CameraNode::CameraNode(PipelineResource* pipeline) : SceneNode(SceneNodeTypes::Camera), _pipeline(pipeline) {}

CameraNode::~CameraNode()
{
    // Members are destroyed after this body, so the frame buffer goes while _outputTexture still
    // holds its reference.
    destroyOutputFrameBuffer();
}

void CameraNode::setupViewParams(float fovDegrees, float aspect, float nearPlane, float farPlane)
{
    _near = nearPlane;
    _far = farPlane;
    // The half height of the near-plane rectangle: 45 degrees at near 0.1 gives 0.1 * tan(22.5°) =
    // 0.0414, and aspect 4:3 makes the half width 0.0552. The sides belong to this near distance:
    // moving only the near plane to 0.2 later, through setParamF, narrows the perspective view to
    // about 23 degrees.
    _top = nearPlane * std::tan(fovDegrees * kDegToRad * 0.5f);
    _bottom = -_top;
    _right = aspect * _top;
    _left = -_right;
    markDirty();
}

int CameraNode::getParamI(int param)
{
    switch (param)
    {
    case CameraNodeParams::PipeResI:
        // 0 stands for no resource, as the manager never gives out that handle.
        return _pipeline ? _pipeline->getHandle() : 0;
    case CameraNodeParams::OutTexResI:
        return _outputTexture ? _outputTexture->getHandle() : 0;
    case CameraNodeParams::ViewportXI:
        return _viewportX;
    case CameraNodeParams::ViewportYI:
        return _viewportY;
    case CameraNodeParams::ViewportWidthI:
        return _viewportWidth;
    case CameraNodeParams::ViewportHeightI:
        return _viewportHeight;
    case CameraNodeParams::OrthoI:
        return _orthographic ? 1 : 0;
    case CameraNodeParams::StartViewI:
        return _startView;
    case CameraNodeParams::InfiniteFarI:
        return _infiniteFar ? 1 : 0;
    default:
        return SceneNode::getParamI(param);
    }
}

void CameraNode::setParamI(int param, int value)
{
    switch (param)
    {
    case CameraNodeParams::PipeResI:
    {
        Resource* res = value != 0 ? Modules::resMan().resolveResHandle(value) : nullptr;
        // Handle 0 is refused too, so a pipeline can be replaced here but not removed. On failure
        // the current one stays.
        if (!res || res->getType() != ResourceTypes::Pipeline)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DCamera::PipeResI");
            return;
        }
        _pipeline = static_cast<PipelineResource*>(res);
        return;
    }
    case CameraNodeParams::OutTexResI:
        setOutputTexture(value);
        return;
    case CameraNodeParams::ViewportXI:
        // The viewport is not read by onUpdateTransform, so these four cases need no markDirty.
        _viewportX = value;
        return;
    case CameraNodeParams::ViewportYI:
        _viewportY = value;
        return;
    case CameraNodeParams::ViewportWidthI:
        _viewportWidth = value;
        return;
    case CameraNodeParams::ViewportHeightI:
        _viewportHeight = value;
        return;
    case CameraNodeParams::OrthoI:
        // Only 1 switches this on; any other value, 2 included, switches it off. The same holds
        // for InfiniteFarI.
        _orthographic = value == 1;
        markDirty();
        return;
    case CameraNodeParams::StartViewI:
        // Keeps the low 16 bits, so 65536 is stored as 0.
        _startView = static_cast<uint16_t>(value);
        return;
    case CameraNodeParams::InfiniteFarI:
        _infiniteFar = value == 1;
        markDirty();
        return;
    default:
        SceneNode::setParamI(param, value);
    }
}

float CameraNode::getParamF(int param, int index)
{
    switch (param)
    {
    case CameraNodeParams::LeftPlaneF:
        return _left;
    case CameraNodeParams::RightPlaneF:
        return _right;
    case CameraNodeParams::BottomPlaneF:
        return _bottom;
    case CameraNodeParams::TopPlaneF:
        return _top;
    case CameraNodeParams::NearPlaneF:
        return _near;
    case CameraNodeParams::FarPlaneF:
        return _far;
    case CameraNodeParams::ScreenScaleF:
        return _screenScale;
    default:
        return SceneNode::getParamF(param, index);
    }
}

void CameraNode::setParamF(int param, int index, float value)
{
    // The switch only picks the field; the write and markDirty are shared below. An id that is not
    // a camera float goes to the base class and returns, so target is never null at the write.
    // index matters only to the base class.
    float* target = nullptr;
    switch (param)
    {
    case CameraNodeParams::LeftPlaneF:
        target = &_left;
        break;
    case CameraNodeParams::RightPlaneF:
        target = &_right;
        break;
    case CameraNodeParams::BottomPlaneF:
        target = &_bottom;
        break;
    case CameraNodeParams::TopPlaneF:
        target = &_top;
        break;
    case CameraNodeParams::NearPlaneF:
        target = &_near;
        break;
    case CameraNodeParams::FarPlaneF:
        target = &_far;
        break;
    case CameraNodeParams::ScreenScaleF:
        target = &_screenScale;
        break;
    default:
        SceneNode::setParamF(param, index, value);
        return;
    }
    *target = value;
    markDirty();
}

void CameraNode::onUpdateTransform()
{
    _position = _transform.getTrans();
    // The node's transform places the camera, so its inverse brings points into camera space.
    _viewMatrix = _transform.inverted();
    if (_orthographic)
    {
        // Here the four sides are the extents of the whole box, not of a near-plane rectangle that
        // widens with distance.
        _cullProjection = Matrix4f::OrthoMat(_left, _right, _bottom, _top, _near, _far);
        _renderProjection = _cullProjection;
    }
    else
    {
        // Culling always keeps the far plane; an infinite far plane only spares drawing from clipping.
        _cullProjection = Matrix4f::PerspectiveMat(_left, _right, _bottom, _top, _near, _far, true);
        // The culling matrix is always built with true, whatever the back end, so the frustum is
        // extracted from one depth convention; only this matrix follows the back end.
        _renderProjection = Matrix4f::PerspectiveMat(_left, _right, _bottom, _top, _near,
                                                     _infiniteFar ? kMaxFloat : _far, homogeneousDepth());
    }
    // Must come after both matrices are set, or culling would use the previous frame volume.
    _frustum.buildViewFrustum(_viewMatrix, _cullProjection);
}

void CameraNode::setOutputTexture(int handle)
{
    if (handle == 0)
    {
        // Clearing the output drops the reference and the frame buffer together.
        _outputTexture = nullptr;
        destroyOutputFrameBuffer();
        return;
    }

    Resource* res = Modules::resMan().resolveResHandle(handle);
    auto* texture =
        res && res->getType() == ResourceTypes::Texture ? static_cast<TextureResource*>(res) : nullptr;
    // All checks come before any change. The texture must be two-dimensional and created as
    // renderable.
    if (!texture || texture->getTexType() != TextureTypes::Tex2D ||
        (texture->getFlags() & ResourceFlags::TexRenderable) == 0)
    {
        // The camera keeps drawing where it drew: the texture it has and the frame buffer made
        // for it stay together.
        Modules::setError("Invalid 2D texture resource in r3dSetNodeParamI for R3DCamera::OutTexResI");
        return;
    }

    // The old buffer must go first, because createOutputFrameBuffer overwrites both handles
    // without destroying what they name.
    destroyOutputFrameBuffer();
    _outputTexture = texture;
    createOutputFrameBuffer(*texture);
}

void CameraNode::reset(bool release)
{
    if (release)
    {
        // The texture reference and the remembered size are kept, since the later call with false
        // rebuilds from them.
        _outputFrameBuffer = {bgfx::kInvalidHandle};
        _outputDepthTexture = {bgfx::kInvalidHandle};
        return;
    }
    // Does nothing after a call with true, which left both handles invalid; without one it
    // destroys the current pair before they are replaced.
    destroyOutputFrameBuffer();
    TextureResource* texture = _outputTexture.get();
    if (!texture)
        return;
    // A render target made in code has no file to come back from, and its pixels are drawn anew
    // each frame; without it the frame buffer would be built over the default texture.
    if (!texture->isLoaded() && _outputWidth > 0 && _outputHeight > 0)
        texture->load(_outputWidth, _outputHeight, 1, bgfx::TextureFormat::RGBA8,
                      texture->getFlags() & ~static_cast<int>(ResourceFlags::Loaded), nullptr);
    // Tested again because the refill may not have been tried or may have failed. The camera is
    // then left with its texture but an invalid frame buffer.
    if (texture->isLoaded() && texture->getTexType() == TextureTypes::Tex2D &&
        (texture->getFlags() & ResourceFlags::TexRenderable) != 0)
        createOutputFrameBuffer(*texture);
}

void CameraNode::createOutputFrameBuffer(TextureResource& texture)
{
    // Remembered for reset, which needs the size to refill the texture once its contents are lost.
    _outputWidth = texture.getWidth();
    _outputHeight = texture.getHeight();
    bgfx::TextureHandle attachments[2] = {texture.getTexObject(), {bgfx::kInvalidHandle}};
    uint8_t count = 1;
    const bgfx::TextureFormat::Enum depthFormat = Renderer::getPreferredDepthFormat();
    // Depth needs both the texture's flag and a supported format; Count means there is none.
    if ((texture.getFlags() & ResourceFlags::TexRenderableDepth) != 0 &&
        depthFormat != bgfx::TextureFormat::Count)
    {
        // Takes the colour texture's size, as both are attached to one frame buffer.
        _outputDepthTexture = bgfx::createTexture2D(static_cast<uint16_t>(texture.getWidth()),
                                                    static_cast<uint16_t>(texture.getHeight()), 1,
                                                    depthFormat, BGFX_TEXTURE_RT);
        // If creation fails, count stays 1 and the frame buffer is made with colour only;
        // otherwise it becomes 2.
        if (bgfx::isValid(_outputDepthTexture))
            attachments[count++] = _outputDepthTexture;
    }
    // The colour texture belongs to its resource: the frame buffer must not destroy it.
    _outputFrameBuffer = bgfx::createFrameBuffer(count, attachments, false);
}

void CameraNode::destroyOutputFrameBuffer()
{
    // The frame buffer was created without ownership of its attachments, so the depth texture
    // needs its own destroy call below. Both handles end up invalid, which makes a repeated call
    // do nothing.
    if (bgfx::isValid(_outputFrameBuffer))
        bgfx::destroyFrameBuffer(_outputFrameBuffer);
    _outputFrameBuffer = {bgfx::kInvalidHandle};
    if (bgfx::isValid(_outputDepthTexture))
        bgfx::destroyTexture(_outputDepthTexture);
    _outputDepthTexture = {bgfx::kInvalidHandle};
}

} // namespace r3dBgfx
