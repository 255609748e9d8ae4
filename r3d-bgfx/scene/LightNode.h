#pragma once

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/math/Frustum.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/scene/SceneNode.h"

namespace r3dBgfx
{

/// Light parameter ids (508 is not used).
struct LightNodeParams
{
    enum Enum
    {
        MatResI = 500,
        KindI = 501,
        RadiusF = 502,
        ExtentsF = 503, ///< items 0 to 2
        FovF = 504,
        ColorF = 505, ///< items 0 to 2
        ColorMultiplierF = 506,
        ShadowMapCountI = 507,
        ShadowBiasF = 509,
        LightingContextStr = 510,
        ShadowContextStr = 511,
        StableShadowsI = 512,
        BoxModeI = 513,
        ShadowDepthMarginF = 514,
        ShadowSplitsF = 515, ///< items 0 to 3
        StableShadowScaleF = 516,
        ShadowViewMatF = 517, ///< items 0 to 15, column-major
        CustomShadowViewI = 518
    };
};

struct LightKinds
{
    enum Enum
    {
        Directional = 0,
        Point = 1,
        Spot = 2
    };
};

/// A light of the scene: kind, colour, range and cone, an optional material, the shader contexts
/// of its lighting and shadow passes and its shadow-map settings. Its volume is listed in the
/// visibility scene so that the renderer collects the lights that touch a view.
class LightNode : public SceneNode
{
public:
    static constexpr int kMaxShadowMaps = 4;

    /// Both context ids stay 0 when lightingContext is null.
    LightNode(MaterialResource* material, const char* lightingContext, const char* shadowContext);

    /// The light's rectangle on screen in 0..1 coordinates, y upward; the whole screen when some
    /// point lies behind the viewer.
    void calcScreenSpaceAABB(const Matrix4f& viewProjection, float& x, float& y, float& width,
                             float& height) const;

    void setFlags(int flags, bool set, bool recursive) override;
    int getParamI(int param) override;
    void setParamI(int param, int value) override;
    float getParamF(int param, int index) override;
    void setParamF(int param, int index, float value) override;
    const char* getParamStr(int param) override;
    void setParamStr(int param, const char* value) override;
    BoundingBox getBBox() override { return _volumeBox; }
    void onDetach() override;
    void onUpdateTransform() override;
    void onAttach() override;

    int getKind() const { return _kind; }
    const Frustum& getVolume() const { return _volume; }
    int getLightItemHandle() const { return _lightItemHandle; }
    const Matrix4f& getViewMatrix() const { return _viewMatrix; }
    const Matrix4f& getShadowViewMatrix() const { return _shadowViewMatrix; }
    bool hasCustomShadowView() const { return _customShadowView; }
    const Vec3f& getPosition() const { return _position; }
    const Vec3f& getSpotDirection() const { return _spotDirection; }
    MaterialResource* getMaterial() const { return _material.get(); }
    int getLightingContext() const { return _lightingContext; }
    int getShadowContext() const { return _shadowContext; }
    float getFov() const { return _fov; }
    float getRadius() const { return _extents[0]; }
    const float* getExtents() const { return _extents; }
    const float* getColor() const { return _color; }
    float getColorMultiplier() const { return _colorMultiplier; }
    int getShadowMapCount() const { return _shadowMapCount; }
    float getShadowBias() const { return _shadowBias; }
    const float* getShadowSplits() const { return _shadowSplits; }
    float getShadowDepthMargin() const { return _shadowDepthMargin; }
    int getStableShadows() const { return _stableShadows; }
    float getStableShadowScale() const { return _stableShadowScale; }
    int getBoxMode() const { return _boxMode; }

private:
    void buildVolume();

    int _kind = LightKinds::Directional;
    Frustum _volume;        ///< world space
    BoundingBox _volumeBox; ///< around the volume's corners
    int _lightItemHandle = 0;
    Matrix4f _viewMatrix;       ///< inverse of the world transform
    Matrix4f _shadowViewMatrix; ///< what the shadow cascades look through
    bool _customShadowView = false;
    Vec3f _position;
    Vec3f _spotDirection; ///< the world rotation applied to (0, 0, -1)
    SmartResPtr<MaterialResource> _material;
    int _lightingContext = 0;
    int _shadowContext = 0;
    float _fov = 90.0f;                           ///< degrees, 0 to 180
    float _extents[3] = {100.0f, 100.0f, 100.0f}; ///< x is the radius
    float _color[3] = {1.0f, 1.0f, 1.0f};
    float _colorMultiplier = 1.0f;
    int _shadowMapCount = 0; ///< 0 to 4
    float _shadowBias = 0.005f;
    float _shadowSplits[4] = {4.0f, 8.0f, 16.0f, 32.0f}; ///< far distance of each cascade
    float _shadowDepthMargin = 0.0f;                     ///< added at both ends of each cascade's depth range
    int _stableShadows = 0;
    float _stableShadowScale = 0.8f;
    int _boxMode = 0; ///< non-zero: a box hanging below the light (decal projectors)
};

} // namespace r3dBgfx
