#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/math/Frustum.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/scene/SceneNode.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cstdint>

namespace r3dBgfx
{

/// Camera parameter ids (614 is not accepted).
struct CameraNodeParams
{
    enum Enum
    {
        PipeResI = 600,
        OutTexResI = 601,
        LeftPlaneF = 602,
        RightPlaneF = 603,
        BottomPlaneF = 604,
        TopPlaneF = 605,
        NearPlaneF = 606,
        FarPlaneF = 607,
        ViewportXI = 608,
        ViewportYI = 609,
        ViewportWidthI = 610,
        ViewportHeightI = 611,
        OrthoI = 612,
        StartViewI = 613,
        ScreenScaleF = 615,
        InfiniteFarI = 616
    };
};

/// A camera: the pipeline that draws its frame, an optional output texture, its viewport and view
/// volume, its first bgfx view id, and the matrices and frustum the renderer uses.
class CameraNode : public SceneNode
{
public:
    explicit CameraNode(PipelineResource* pipeline);
    /// Releases both references and destroys the output frame buffer.
    ~CameraNode() override;

    /// A symmetric perspective volume of vertical field of view fovDegrees.
    void setupViewParams(float fovDegrees, float aspect, float nearPlane, float farPlane);

    int getParamI(int param) override;
    void setParamI(int param, int value) override;
    float getParamF(int param, int index) override;
    void setParamF(int param, int index, float value) override;
    void onUpdateTransform() override;
    /// Device loss. true: the output frame buffer and its depth texture went with the device, so
    /// their handles are forgotten, not destroyed. false: both are made again for the output
    /// texture, which is first filled again at its former size when the loss emptied it.
    void reset(bool release);

    PipelineResource* getPipeline() const { return _pipeline.get(); }
    TextureResource* getOutputTexture() const { return _outputTexture.get(); }
    bgfx::FrameBufferHandle getOutputFrameBuffer() const { return _outputFrameBuffer; }
    const Matrix4f& getViewMatrix() const { return _viewMatrix; }
    const Matrix4f& getCullProjection() const { return _cullProjection; }
    const Matrix4f& getRenderProjection() const { return _renderProjection; }
    const Frustum& getFrustum() const { return _frustum; }
    const Vec3f& getPosition() const { return _position; }
    int getViewportX() const { return _viewportX; }
    int getViewportY() const { return _viewportY; }
    int getViewportWidth() const { return _viewportWidth; }
    int getViewportHeight() const { return _viewportHeight; }
    float getNear() const { return _near; }
    float getFar() const { return _far; }
    float getScreenScale() const { return _screenScale; }
    bool isOrthographic() const { return _orthographic; }
    bool hasInfiniteFar() const { return _infiniteFar; }
    uint16_t getStartView() const { return _startView; }

private:
    void setOutputTexture(int handle);
    void createOutputFrameBuffer(TextureResource& texture);
    void destroyOutputFrameBuffer();

    SmartResPtr<PipelineResource> _pipeline;
    SmartResPtr<TextureResource> _outputTexture;
    bgfx::FrameBufferHandle _outputFrameBuffer = {bgfx::kInvalidHandle};
    /// Made for the output frame buffer and used by nothing else; lives exactly as long as it.
    bgfx::TextureHandle _outputDepthTexture = {bgfx::kInvalidHandle};
    int _outputWidth = 0;  ///< pixels of the output texture when its frame buffer was made
    int _outputHeight = 0; ///< pixels of the output texture when its frame buffer was made
    Matrix4f _viewMatrix;
    Matrix4f _cullProjection;
    Matrix4f _renderProjection;
    Frustum _frustum;
    Vec3f _position;
    int _viewportX = 0;
    int _viewportY = 0;
    int _viewportWidth = 320;
    int _viewportHeight = 240;
    // The near-plane rectangle: a 45-degree vertical field of view at 4:3 at the default near plane.
    float _left = -0.05522846f;
    float _right = 0.05522846f;
    float _bottom = -0.04142135f;
    float _top = 0.04142135f;
    float _near = 0.1f;
    float _far = 1000.0f;
    float _screenScale = 1.0f; ///< the renderer divides clip-space x and y by it
    bool _orthographic = false;
    bool _infiniteFar = false;
    uint16_t _startView = 0; ///< the renderer uses its low 8 bits
};

} // namespace r3dBgfx
