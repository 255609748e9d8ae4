/*
 * Holds a light's settings and derives its view matrix, position, direction and world-space volume
 * from the node's transform. Radius, extents, field of view and box mode shape the volume, so
 * setting them marks the node dirty and onUpdateTransform rebuilds it. The volume and the flags
 * are then passed to the visibility scene under _lightItemHandle, where 0 means that the light is
 * not listed. calcScreenSpaceAABB works from the same settings and reports the part of the screen
 * the light can reach.
 */
#include "r3d-bgfx/scene/LightNode.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/scene/Scene.h"
#include "r3d-bgfx/scene/SceneStrings.h"
#include "r3d-bgfx/shaders/ShaderContext.h"

#include <algorithm>
#include <cmath>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 0.017453292f;
/// The near distance of a spot light's volume.
constexpr float kSpotNear = 0.1f;

const char* contextName(int id)
{
    // Id 0 is what a light holds when it was built without a lighting context, so it gets
    // emptyCString just as an id past the table does.
    if (id <= 0 || id >= static_cast<int>(ShaderContext::contextIDs.size()))
        return emptyCString;
    return ShaderContext::contextIDs[id].c_str();
}

// Limits v to 0..1: -0.3 gives 0 and 1.7 gives 1.
float clamp01(float v)
{
    return std::min(std::max(v, 0.0f), 1.0f);
}
} // namespace

LightNode::LightNode(MaterialResource* material, const char* lightingContext, const char* shadowContext)
    : SceneNode(SceneNodeTypes::Light), _material(material)
{
    // shadowContext counts only together with a lighting context; given alone it is ignored.
    if (lightingContext)
    {
        _lightingContext = ShaderContext::getID(lightingContext);
        _shadowContext = ShaderContext::getID(shadowContext ? shadowContext : emptyCString);
    }
}

void LightNode::setFlags(int flags, bool set, bool recursive)
{
    SceneNode::setFlags(flags, set, recursive);
    // The scene was handed the flags in onAttach, so a change has to be passed on. This runs after
    // the base call, when getFlags() already returns the new value.
    if (_lightItemHandle != 0 && Modules::hasVisScene())
        Modules::visScene().updateLightNode(_lightItemHandle, getFlags());
}

int LightNode::getParamI(int param)
{
    switch (param)
    {
    case LightNodeParams::MatResI:
        return _material ? _material->getHandle() : 0;
    case LightNodeParams::KindI:
        return _kind;
    case LightNodeParams::ShadowMapCountI:
        return _shadowMapCount;
    case LightNodeParams::StableShadowsI:
        return _stableShadows;
    case LightNodeParams::BoxModeI:
        return _boxMode;
    case LightNodeParams::CustomShadowViewI:
        return _customShadowView ? 1 : 0;
    default:
        return SceneNode::getParamI(param);
    }
}

void LightNode::setParamI(int param, int value)
{
    switch (param)
    {
    case LightNodeParams::MatResI:
    {
        // 0 takes the material away. Another value must resolve to a material resource; otherwise
        // an error is set and the current material stays.
        if (value == 0)
        {
            _material = nullptr;
            return;
        }
        Resource* res = Modules::resMan().resolveResHandle(value);
        if (!res || res->getType() != ResourceTypes::Material)
        {
            Modules::setError("Invalid handle in r3dSetNodeParamI for R3DLight::MatResI");
            return;
        }
        _material = static_cast<MaterialResource*>(res);
        return;
    }
    case LightNodeParams::KindI:
        _kind = value;
        return;
    case LightNodeParams::ShadowMapCountI:
        // Counts outside 0 to 4 are refused, not clamped: after a 5 the old count still holds.
        if (value < 0 || value > kMaxShadowMaps)
        {
            Modules::setError("Invalid value in r3dSetNodeParamI for R3DLight::ShadowMapCountI");
            return;
        }
        _shadowMapCount = value;
        return;
    case LightNodeParams::StableShadowsI:
        _stableShadows = value;
        return;
    case LightNodeParams::BoxModeI:
        _boxMode = value;
        markDirty();
        return;
    case LightNodeParams::CustomShadowViewI:
        _customShadowView = value != 0;
        return;
    default:
        SceneNode::setParamI(param, value);
    }
}

// An index outside an array parameter's range leaves the switch and is answered by the base class,
// whereas setParamF drops such a write without a word to the base.
float LightNode::getParamF(int param, int index)
{
    switch (param)
    {
    case LightNodeParams::RadiusF:
        return _extents[0];
    case LightNodeParams::ExtentsF:
        if (index >= 0 && index < 3)
            return _extents[index];
        break;
    case LightNodeParams::FovF:
        return _fov;
    case LightNodeParams::ColorF:
        if (index >= 0 && index < 3)
            return _color[index];
        break;
    case LightNodeParams::ColorMultiplierF:
        return _colorMultiplier;
    case LightNodeParams::ShadowBiasF:
        return _shadowBias;
    case LightNodeParams::ShadowDepthMarginF:
        return _shadowDepthMargin;
    case LightNodeParams::ShadowSplitsF:
        if (index >= 0 && index < 4)
            return _shadowSplits[index];
        break;
    case LightNodeParams::StableShadowScaleF:
        return _stableShadowScale;
    case LightNodeParams::ShadowViewMatF:
        if (index >= 0 && index < 16)
            return _shadowViewMatrix.x[index];
        break;
    default:
        break;
    }
    return SceneNode::getParamF(param, index);
}

void LightNode::setParamF(int param, int index, float value)
{
    switch (param)
    {
    case LightNodeParams::RadiusF:
        // The radius is extents[0], and setting it makes all three extents equal. Setting ExtentsF
        // item 0 afterwards changes the radius too: radius 10, then item 0 set to 4, reads back as
        // radius 4.
        _extents[0] = _extents[1] = _extents[2] = value;
        markDirty();
        return;
    case LightNodeParams::ExtentsF:
        if (index >= 0 && index < 3)
        {
            _extents[index] = value;
            markDirty();
        }
        return;
    case LightNodeParams::FovF:
        // Clamped where the shadow-map count is refused: 200 is stored as 180.
        _fov = std::min(std::max(value, 0.0f), 180.0f);
        markDirty();
        return;
    case LightNodeParams::ColorF:
        if (index >= 0 && index < 3)
            _color[index] = value;
        return;
    case LightNodeParams::ColorMultiplierF:
        _colorMultiplier = value;
        return;
    case LightNodeParams::ShadowBiasF:
        _shadowBias = value;
        return;
    case LightNodeParams::ShadowDepthMarginF:
        _shadowDepthMargin = value;
        return;
    case LightNodeParams::ShadowSplitsF:
        if (index >= 0 && index < 4)
            _shadowSplits[index] = value;
        return;
    case LightNodeParams::StableShadowScaleF:
        _stableShadowScale = value;
        return;
    case LightNodeParams::ShadowViewMatF:
        if (index >= 0 && index < 16)
            _shadowViewMatrix.x[index] = value;
        return;
    default:
        SceneNode::setParamF(param, index, value);
    }
}

const char* LightNode::getParamStr(int param)
{
    if (param == LightNodeParams::LightingContextStr)
        return contextName(_lightingContext);
    if (param == LightNodeParams::ShadowContextStr)
        return contextName(_shadowContext);
    return SceneNode::getParamStr(param);
}

void LightNode::setParamStr(int param, const char* value)
{
    // A null name is looked up as emptyCString, but the base class receives the caller's value
    // unchanged, null included.
    const char* name = value ? value : emptyCString;
    if (param == LightNodeParams::LightingContextStr)
        _lightingContext = ShaderContext::getID(name);
    else if (param == LightNodeParams::ShadowContextStr)
        _shadowContext = ShaderContext::getID(name);
    else
        SceneNode::setParamStr(param, value);
}

void LightNode::onDetach()
{
    if (_lightItemHandle != 0 && Modules::hasVisScene())
        Modules::visScene().removeLightNode(_lightItemHandle);
    // Cleared even when the visibility scene is already gone, so that later flag or transform
    // updates do not use a stale handle.
    _lightItemHandle = 0;
}

void LightNode::onAttach()
{
    // Only the node and its flags are passed here; the volume follows with the next
    // onUpdateTransform.
    if (Modules::hasVisScene())
        _lightItemHandle = Modules::visScene().addLightNode(this, this, getFlags());
}

void LightNode::onUpdateTransform()
{
    _viewMatrix = _transform.inverted();
    // With a custom view the matrix written through ShadowViewMatF survives moves of the light;
    // without one each update overwrites it.
    if (!_customShadowView)
        _shadowViewMatrix = _viewMatrix;
    // The 3x3 part leaves the translation out, and normalizing removes the transform's scale. An
    // unrotated light points along (0, 0, -1).
    _spotDirection = _transform.mult33Vec(Vec3f(0.0f, 0.0f, -1.0f)).normalized();
    _position = _transform.getTrans();

    // The volume has to be rebuilt before its box is taken and before the scene receives it.
    buildVolume();
    _volume.calcAABB(_volumeBox.min, _volumeBox.max);
    if (_lightItemHandle != 0 && Modules::hasVisScene())
        Modules::visScene().updateLightNode(_lightItemHandle, _volume);
}

void LightNode::buildVolume()
{
    const float radius = _extents[0];
    // Box mode takes precedence over the kind. Extents (2, 5, 3) give a box from -2 to 2 in x, -5
    // to 0 in y and -3 to 3 in z, with the light in the middle of the top face.
    if (_boxMode != 0)
        _volume.buildBoxFrustum(_transform, -_extents[0], _extents[0], -_extents[1], 0.0f, _extents[2],
                                -_extents[2]);
    else if (_kind == LightKinds::Spot)
        // The cone opens along spotDirection, the light's -z side, where the screen rectangle and
        // the light data put it too.
        _volume.buildViewFrustum(_transform, _fov, 1.0f, kSpotNear, radius);
    else
        _volume.buildBoxFrustum(_transform, -radius, radius, -radius, radius, radius, -radius);
}

// Collects points that enclose the light, projects them and takes the smallest rectangle around
// the results.
void LightNode::calcScreenSpaceAABB(const Matrix4f& viewProjection, float& x, float& y, float& width,
                                    float& height) const
{
    Vec3f points[8];
    unsigned count = 8;
    const float radius = _extents[0];
    if (_boxMode != 0)
    {
        for (unsigned i = 0; i < 8; ++i)
        {
            // The bits of i pick the corner: i = 5 (binary 101) gives +x, the lower y and +z.
            const Vec3f local((i & 1) ? _extents[0] : -_extents[0], (i & 2) ? 0.0f : -_extents[1],
                              (i & 4) ? _extents[2] : -_extents[2]);
            points[i] = _transform * local;
        }
    }
    else if (_kind == LightKinds::Spot)
    {
        // Half the width of the cone's end at distance radius: with 90 degrees and radius 10 the
        // tangent is 1 and s is 10. The apex and the four end corners are enough to enclose the
        // cone.
        const float s = radius * std::tan(_fov * kDegToRad * 0.5f);
        count = 5;
        points[0] = _transform * Vec3f(0.0f, 0.0f, 0.0f);
        points[1] = _transform * Vec3f(-s, -s, -radius);
        points[2] = _transform * Vec3f(s, -s, -radius);
        points[3] = _transform * Vec3f(s, s, -radius);
        points[4] = _transform * Vec3f(-s, s, -radius);
    }
    else
    {
        // A cube on the world axes around the position; the light's rotation and scale do not
        // enter.
        for (unsigned i = 0; i < 8; ++i)
            points[i] = _position + Vec3f((i & 1) ? radius : -radius, (i & 2) ? radius : -radius,
                                          (i & 4) ? radius : -radius);
    }

    float minX = kMaxFloat, minY = kMaxFloat;
    float maxX = -kMaxFloat, maxY = -kMaxFloat;
    bool behind = false;
    for (unsigned i = 0; i < count; ++i)
    {
        Vec4f p = viewProjection * Vec4f(points[i], 1.0f);
        if (p.w < 0.0f)
            behind = true;
        // Maps -1..1 to 0..1 after the divide, so -0.5 becomes 0.25. A point with w equal to 0 is
        // left undivided.
        if (p.w != 0.0f)
        {
            p.x = 0.5f + 0.5f * p.x / p.w;
            p.y = 0.5f + 0.5f * p.y / p.w;
        }
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    if (behind)
    {
        // Part of the volume lies behind the viewer, where the projection folds over.
        x = y = 0.0f;
        width = height = 1.0f;
        return;
    }
    // The edges are clamped before the size is taken: -0.25 to 0.5 gives x = 0 and width 0.5, not
    // 0.75. A light wholly to the right, 1.2 to 1.5, gives x = 1 and width 0.
    x = clamp01(minX);
    y = clamp01(minY);
    width = clamp01(maxX) - x;
    height = clamp01(maxY) - y;
}

} // namespace r3dBgfx
