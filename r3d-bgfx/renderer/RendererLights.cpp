/*
 * Light data reaches the shaders here by two routes. For forward lighting, drawForwardLightLoop
 * queues one pass per visible light, and commitGeneralUniforms sends that light's values, limited
 * to those the bound combination's flags ask for. For lighting many lights in one pass,
 * generateLightData packs the point and spot lights into one table and can also build a 64 by 64
 * top-down grid whose cells hold a bit per light. The uniform handles must be created before
 * either route runs, and _combination, _shadowMapSizeValue and _lightData carry state between the
 * methods.
 */
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 0.017453292f;
/// Clamped in u and v, point filtering.
constexpr uint32_t kLightMaskFlags =
    BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP | BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT;
/// Clamped, point filtering for minification, magnification and mips, no comparison.
constexpr uint32_t kPointShadowFlags = kLightMaskFlags | BGFX_TEXTURE_MIP_POINT;
/// Clamped, less-or-equal depth comparison.
constexpr uint32_t kCompareShadowFlags =
    BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP | BGFX_TEXTURE_COMPARE_LEQUAL;
// Spot lights store a cosine in this place, which lies between -1 and 1, so -10 cannot be mistaken
// for one.
constexpr float kPointLightMarker = -10.0f;
/// The light grid reaches this far in front of the camera.
constexpr float kLightGridFar = 200.0f;
/// Cells across the grid's bounding sphere; two more on each side make the 64 of the texture.
constexpr float kLightGridCellsAcross = 60.0f;
/// Rendered state of the light boxes drawn for debugging: colour writes, blended, depth test less.
constexpr uint64_t kDebugLightBoxState = UINT64_C(0x1000000006565013);
const Vec4f kDebugLightBoxColor(0.0f, 0.0f, 0.0f, 0.25f);

// Scales the first three colour components by the light's multiplier.
Vec3f lightColor(const LightNode& light)
{
    const float* color = light.getColor();
    const float multiplier = light.getColorMultiplier();
    return Vec3f(color[0] * multiplier, color[1] * multiplier, color[2] * multiplier);
}

} // namespace

// Shaders find these by name, so the strings must match the shader sources. Those that
// commitGeneralUniforms sends are also listed in kGeneralUniformNames, which turns a name into a
// flag. A handle added here needs its place in destroyGeneralUniforms too.
void Renderer::createGeneralUniforms()
{
    using T = bgfx::UniformType;
    _uniforms.lightPos = bgfx::createUniform("lightPos", T::Vec4, 1);
    _uniforms.lightDir = bgfx::createUniform("lightDir", T::Vec4, 1);
    _uniforms.lightColor = bgfx::createUniform("lightColor", T::Vec4, 1);
    _uniforms.shadowSplitDists = bgfx::createUniform("shadowSplitDists", T::Vec4, 1);
    _uniforms.shadowMats = bgfx::createUniform("shadowMats", T::Mat4, 1);
    _uniforms.shadowMapSize = bgfx::createUniform("shadowMapSize", T::Vec4, 1);
    _uniforms.shadowCascadeTransforms = bgfx::createUniform("u_shadowCascadeTransforms", T::Vec4, 6);
    _uniforms.shadowBias = bgfx::createUniform("shadowBias", T::Vec4, 1);
    _uniforms.shadowBiasScale = bgfx::createUniform("u_shadowBiasScale", T::Vec4, 1);
    _uniforms.shadowMap = bgfx::createUniform("shadowMap", T::Int1, 1);
    _uniforms.lightMaskMap = bgfx::createUniform("s_lightMaskMap", T::Int1, 1);
    _uniforms.viewShadowSplitDists = bgfx::createUniform("uview_shadowSplitDists", T::Vec4, 1);
    _uniforms.viewShadowMats = bgfx::createUniform("uview_shadowMats", T::Mat4, 1);
    _uniforms.viewShadowMap = bgfx::createUniform("sview_shadowMap", T::Int1, 1);
    _uniforms.viewShadowBiasScale = bgfx::createUniform("uview_shadowBiasScale", T::Vec4, 1);
    _uniforms.viewShadowCascadeTransforms = bgfx::createUniform("uview_shadowCascadeTransforms", T::Vec4, 6);
    _uniforms.viewShadowMapLayout = bgfx::createUniform("uview_shadowMapLayout", T::Vec4, 1);
    _uniforms.viewLightMaskMap = bgfx::createUniform("sview_lightMaskMap", T::Int1, 1);
    // One header vector plus three vectors for each light: 1 + 32 * 3 = 97.
    _uniforms.viewLights = bgfx::createUniform("uview_lights", T::Vec4, 97);
}

void Renderer::destroyGeneralUniforms()
{
    // Pointers, so the loop can reset each handle to invalid after destroying it; a second call
    // then finds nothing to destroy.
    bgfx::UniformHandle* handles[] = {&_uniforms.lightPos,
                                      &_uniforms.lightDir,
                                      &_uniforms.lightColor,
                                      &_uniforms.shadowSplitDists,
                                      &_uniforms.shadowMats,
                                      &_uniforms.shadowMapSize,
                                      &_uniforms.shadowCascadeTransforms,
                                      &_uniforms.shadowBias,
                                      &_uniforms.shadowBiasScale,
                                      &_uniforms.shadowMap,
                                      &_uniforms.lightMaskMap,
                                      &_uniforms.viewShadowSplitDists,
                                      &_uniforms.viewShadowMats,
                                      &_uniforms.viewShadowMap,
                                      &_uniforms.viewShadowBiasScale,
                                      &_uniforms.viewShadowCascadeTransforms,
                                      &_uniforms.viewShadowMapLayout,
                                      &_uniforms.viewLightMaskMap,
                                      &_uniforms.viewLights};
    for (bgfx::UniformHandle* handle : handles)
    {
        if (bgfx::isValid(*handle))
            bgfx::destroyUniform(*handle);
        *handle = {bgfx::kInvalidHandle};
    }
}

// Runs from setMaterial once _combination is set, since the combination's flags decide what is
// sent. Without a light, just the shadow sampler is served, with the placeholder texture, and the
// remaining uniforms keep their earlier values.
void Renderer::commitGeneralUniforms(LightNode* light)
{
    if (!_combination)
        return;
    const uint32_t used = _combination->uniformFlags;
    // The sampler decides the size the shaders see, so it goes first.
    if (used & GeneralUniformFlags::ShadowMap)
        setupShadowSampler(light);
    if (light)
    {
        if (used & GeneralUniformFlags::LightPos)
        {
            const Vec4f value(light->getPosition(), light->getExtents()[1]);
            bgfx::setUniform(_uniforms.lightPos, &value, 1);
        }
        if (used & GeneralUniformFlags::LightDir)
        {
            // The fourth component is the cosine of half the cone angle: a field of view of 90
            // degrees gives cos 45 = 0.707.
            const Vec4f value(light->getSpotDirection(), std::cos(light->getFov() * kDegToRad * 0.5f));
            bgfx::setUniform(_uniforms.lightDir, &value, 1);
        }
        if (used & GeneralUniformFlags::LightColor)
        {
            const Vec4f value(lightColor(*light), 0.0f);
            bgfx::setUniform(_uniforms.lightColor, &value, 1);
        }
        // The first split distance is skipped; the vector holds entries 1 to 4.
        if (used & GeneralUniformFlags::ShadowSplitDists)
            bgfx::setUniform(_uniforms.shadowSplitDists, _splitDistances + 1, 1);
        if (used & GeneralUniformFlags::ShadowMats)
            bgfx::setUniform(_uniforms.shadowMats, _shadowMatrices[0].x, 1);
        if (used & GeneralUniformFlags::ShadowMapSize)
            bgfx::setUniform(_uniforms.shadowMapSize, &_shadowMapSizeValue, 1);
        if (used & GeneralUniformFlags::ShadowBias)
        {
            // The bias travels in x and the first three split values in y, z and w.
            const float* splits = light->getShadowSplits();
            const float value[4] = {light->getShadowBias(), splits[0], splits[1], splits[2]};
            bgfx::setUniform(_uniforms.shadowBias, value, 1);
        }
        if (used & GeneralUniformFlags::ShadowCascadeTransforms)
            bgfx::setUniform(_uniforms.shadowCascadeTransforms, _cascadeTransforms, 6);
        // The mask texture first exists after generateLightData has run with generateMask set;
        // before that nothing is bound here.
        if ((used & GeneralUniformFlags::LightMaskMap) && bgfx::isValid(_lightMaskTexture))
            bgfx::setTexture(kLightMaskStage, _uniforms.lightMaskMap, _lightMaskTexture, kLightMaskFlags);
    }
}

// Binds the shadow map if the light casts shadows and the frame buffer exists, otherwise a
// placeholder, so that the stage holds a texture in either case. It also writes the matching size
// to _shadowMapSizeValue.x, and returns whether the real map was bound.
bool Renderer::setupShadowSampler(LightNode* light)
{
    const uint32_t flags = Modules::config().PointSampledShadows ? kPointShadowFlags : kCompareShadowFlags;
    if (light && light->getShadowMapCount() > 0 && bgfx::isValid(_shadowFrameBuffer))
    {
        bgfx::setTexture(kShadowMapStage, _uniforms.shadowMap, _shadowFrameBuffer, 0, flags);
        _shadowMapSizeValue.x = static_cast<float>(Modules::config().ShadowMapSize);
        return true;
    }
    // The placeholder gets the same flags as a real shadow map, so a shader that samples with
    // depth comparison still finds a comparison sampler.
    bgfx::setTexture(kShadowMapStage, _uniforms.shadowMap, _placeholderTexture, flags);
    _shadowMapSizeValue.x = 4.0f;
    return false;
}

// A nonzero context applies to every light's pass; zero lets each light use its own lighting
// context.
void Renderer::drawForwardLightLoop(unsigned context)
{
    const Matrix4f viewProjection = _camera->getCullProjection() * _camera->getViewMatrix();
    for (const VisibleLightItem& item : Modules::visScene().getVisibleLights())
    {
        auto* light = static_cast<LightNode*>(item.light);
        setupShadowSampler(light);

        // The rectangle is in fractions of the viewport and starts as the whole of it. If
        // calcScreenSpaceAABB leaves it so, the pass keeps kNoScissor. For an 800 by 600 viewport
        // at the origin, x = 0.25, y = 0 and both sizes 0.5 give top = 0.5 and a scissor at (200,
        // 300) of 400 by 300 pixels.
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
        light->calcScreenSpaceAABB(viewProjection, x, y, width, height);
        uint16_t scissor = RenderableCommand::kNoScissor;
        if (x != 0.0f || y != 0.0f || width != 1.0f || height != 1.0f)
        {
            // The rectangle runs upward from the viewport's lower edge; scissors count rows from the
            // target's top and start at its corner, not the view's.
            const float top = 1.0f - y - height;
            // Each light's pass carries its own rectangle in the scissor cache; the draw being
            // recorded must not keep it.
            scissor = bgfx::setScissor(
                static_cast<uint16_t>(_viewportX + std::nearbyint(x * float(_viewportWidth))),
                static_cast<uint16_t>(_viewportY + std::nearbyint(top * float(_viewportHeight))),
                static_cast<uint16_t>(std::nearbyint(width * float(_viewportWidth))),
                static_cast<uint16_t>(std::nearbyint(height * float(_viewportHeight))));
            bgfx::setScissor(RenderableCommand::kNoScissor);
        }

        addRenderableCommand(_view,
                             context != 0 ? context : static_cast<unsigned>(light->getLightingContext()),
                             item.lightFrustum, light);
        // The command just queued for this light is the last in the list, so its scissor is filled
        // in after the fact.
        _commands.back().scissor = scissor;
        Modules::stats().incStat(EngineStats::LightPassCount, 1.0f);
    }
}

// Packs the visible point and spot lights into _lightData and uploads it. With generateMask the
// header maps positions to the grid and the mask texture is brought up to date; without it the
// header holds the light count. With debugDraw, boxes are drawn around the lights and the grid,
// and _combination is left pointing at the debug combination.
void Renderer::generateLightData(bool generateMask, bool debugDraw)
{
    CameraNode& camera = *_camera;
    // The camera's near rectangle gives the shape; the grid covers the first 200 units of it.
    Frustum viewFrustum;
    viewFrustum.buildViewFrustum(camera.getTransform(), camera.getParamF(CameraNodeParams::LeftPlaneF, 0),
                                 camera.getParamF(CameraNodeParams::RightPlaneF, 0),
                                 camera.getParamF(CameraNodeParams::BottomPlaneF, 0),
                                 camera.getParamF(CameraNodeParams::TopPlaneF, 0), camera.getNear(),
                                 kLightGridFar);
    Vec3f centre;
    float radius = 0.0f;
    viewFrustum.calcBoundingSphere(centre, radius);
    // With a bounding radius of 120 a cell is 240 / 60 = 4 units wide, half becomes 128, and the
    // full width of 256 is exactly 64 cells.
    const float cell = 2.0f * radius / kLightGridCellsAcross;
    // Snapping x and z to whole cells keeps cell borders fixed in the world while the camera
    // moves, so the mask changes in steps. With cells of 4, a centre at x = 10 snaps to 8. The
    // shift is less than one cell, which the two-cell margin absorbs. Height is not snapped
    // because the grid is flat.
    const Vec3f gridCentre(cell * std::floor(centre.x / cell), centre.y, cell * std::floor(centre.z / cell));
    const float half = radius + 2.0f * cell;
    const Vec3f gridMin(gridCentre.x - half, gridCentre.y - half, gridCentre.z - half);
    const Vec3f& cameraPos = camera.getPosition();

    // Scale in x and y, offset in z and w: a position relative to the camera, times the scale plus
    // the offset, equals (world - gridMin) / width, which runs from 0 to 1 across the grid.
    if (generateMask)
        _lightData.header =
            Vec4f(1.0f / (2.0f * half), 1.0f / (2.0f * half), -(gridMin.x - cameraPos.x) / (2.0f * half),
                  -(gridMin.z - cameraPos.z) / (2.0f * half));

    // The scratch buffer may hold data from earlier use, and bits are only ever added below, so it
    // has to start at zero.
    auto* mask = reinterpret_cast<uint32_t*>(useScratchBuf(kLightMaskBytes));
    std::memset(mask, 0, kLightMaskBytes);

    const std::vector<VisibleLightItem>& visible = Modules::visScene().getVisibleLights();
    _lightSortItems.clear();
    for (size_t i = 0; i < visible.size(); ++i)
    {
        auto* light = static_cast<LightNode*>(visible[i].light);
        // A light without reach lights nothing, and the shaders end the table at the first slot
        // without a positive inverse radius.
        if (light->getKind() == LightKinds::Directional || !(1.0f / light->getRadius() > 0.0f))
            continue;
        // Squared distance orders lights just as distance does and saves a square root.
        const Vec3f d = light->getPosition() - cameraPos;
        _lightSortItems.push_back({static_cast<int>(i), d.dot(d)});
    }
    // The order decides who gets a slot: lights past kMaxLights are left out of both table and
    // mask.
    std::sort(_lightSortItems.begin(), _lightSortItems.end());

    if (!generateMask)
        _lightData.header = Vec4f(static_cast<float>(_lightSortItems.size()), 0.0f, 0.0f, 0.0f);

    // The slot number is also the light's bit in the mask, so table and mask must come from the
    // same sorted list. Slots beyond the last light are reset, or lights from an earlier call
    // would linger in them.
    for (unsigned slot = 0; slot < PunctualLightData::kMaxLights; ++slot)
    {
        PunctualLightParams& params = _lightData.lights[slot];
        if (slot >= _lightSortItems.size())
        {
            params = PunctualLightParams();
            continue;
        }
        auto* light = static_cast<LightNode*>(visible[size_t(_lightSortItems[slot].index)].light);
        const float lightRadius = light->getRadius();
        const Vec3f position = light->getPosition();
        const bool spot = light->getKind() == LightKinds::Spot;
        const float halfFov = light->getFov() * kDegToRad * 0.5f;
        // Positions are stored relative to the camera, in the same space as the header's offset.
        params.positionInvRadius = Vec4f(position - cameraPos, 1.0f / lightRadius);
        const Vec3f color = lightColor(*light);
        params.color.x = color.x;
        params.color.y = color.y;
        params.color.z = color.z;
        params.spot = spot ? Vec4f(light->getSpotDirection(), std::cos(halfFov))
                           : Vec4f(0.0f, 0.0f, 0.0f, kPointLightMarker);

        if (debugDraw && _deviceObjects)
        {
            const BoundingBox box = light->getBBox();
            bgfx::setState(kDebugLightBoxState);
            _combination = &_debugCombination;
            drawAABB(box.min, box.max, kDebugLightBoxColor);
        }
        if (!generateMask)
            continue;

        const BoundingBox box = light->getBBox();
        // World coordinate to cell index: with an origin of -128 and cells of 4, the value 10
        // gives floor(34.5) = 34. Clamping to 1..62 leaves the border cells empty, so a lookup
        // past the edge, clamped to the border, finds no lights. The clamp happens before the
        // conversion, which keeps huge values within int range.
        auto cellIndex = [&](float value, float origin)
        {
            const float index = std::floor((value - origin) / cell);
            return static_cast<int>(std::clamp(index, 1.0f, 62.0f));
        };
        // Columns follow x and rows follow z. Clamping would pull a box beyond the grid into cell
        // 1 or 62, which is why the range test below is needed as well.
        const int col0 = cellIndex(box.min.x, gridMin.x);
        const int col1 = cellIndex(box.max.x, gridMin.x);
        const int row0 = cellIndex(box.min.z, gridMin.z);
        const int row1 = cellIndex(box.max.z, gridMin.z);
        // A light wholly outside the grid touches none of its cells.
        if (box.max.x < gridMin.x || box.min.x > gridMin.x + 2.0f * half || box.max.z < gridMin.z ||
            box.min.z > gridMin.z + 2.0f * half)
            continue;
        const float radiusSq = lightRadius * lightRadius;
        const Vec3f axis = light->getSpotDirection();
        for (int row = row0; row <= row1; ++row)
            for (int col = col0; col <= col1; ++col)
            {
                // Circle against square, seen from above: the light's position clamped to the cell
                // is the cell's nearest point. For a cell from 4 to 8 and a light at x = 0 in the
                // same row, that point is 4 away, so a radius of 3 misses it (16 > 9).
                const float cellX = gridMin.x + float(col) * cell;
                const float cellZ = gridMin.z + float(row) * cell;
                const float nearX = std::clamp(position.x, cellX, cellX + cell);
                const float nearZ = std::clamp(position.z, cellZ, cellZ + cell);
                const float dx = nearX - position.x;
                const float dz = nearZ - position.z;
                if (dx * dx + dz * dz > radiusSq)
                    continue;
                // Cells inside a spot's radius may still lie outside its cone. This looks for a
                // vertical plane between cone and cell; wherever one of the directions
                // degenerates, the test is skipped and the cell is marked, so a doubtful cell
                // keeps the light.
                if (spot)
                {
                    // The cone lies on the light's -z side, along spotDirection, as its "lightDir" says.
                    const Vec3f cellCentre(cellX + 0.5f * cell, position.y, cellZ + 0.5f * cell);
                    // Horizontal direction from the light to the cell. It has no length when the
                    // cell's centre is right at the light's x and z.
                    Vec3f v = cellCentre - position;
                    v.y = 0.0f;
                    const float length = std::sqrt(v.x * v.x + v.z * v.z);
                    if (length > 1e-6f)
                    {
                        v = v * (1.0f / length);
                        const Vec3f w = axis;
                        const Vec3f c = w.cross(v);
                        // The cone's radius at full reach: a reach of 10 and a half angle of 45
                        // degrees give 10.
                        const float baseRadius = lightRadius * std::tan(halfFov);
                        // c.cross(w) is the part of v at right angles to the axis, so e runs from
                        // the apex along the cone's flank on the cell's side.
                        Vec3f e = w * lightRadius + c.cross(w) * baseRadius;
                        const float eLength = std::sqrt(e.dot(e));
                        if (eLength > 1e-6f)
                            e = e * (1.0f / eLength);
                        // Perpendicular to that flank and pointing out of the cone, then flattened
                        // because the cells have no height.
                        Vec3f n = c.cross(e);
                        n.y = 0.0f;
                        const float nLength = std::sqrt(n.x * n.x + n.z * n.z);
                        if (nLength > 1e-6f)
                        {
                            n = n * (1.0f / nLength);
                            Plane plane;
                            plane.normal = n;
                            // Moves the plane from the cell's centre to its corner nearest the
                            // cone. With n = (1, 0, 0), cells of 4 and a centre at x = 10, dist is
                            // 2 - 10 = -8, which puts the plane at x = 8.
                            plane.dist = std::fabs(n.x) * cell * 0.5f + std::fabs(n.z) * cell * 0.5f -
                                         n.dot(cellCentre);
                            if (cullPlaneCone(plane, position, w, lightRadius, baseRadius))
                                continue;
                        }
                    }
                }
                // Row by row, one 32-bit word per cell: row 2, column 3 is word 131, and slot 5
                // sets the value 32 in it. The four 8-bit channels of the RGBA8 texel carry these
                // 32 bits.
                mask[row * int(kLightGridSize) + col] |= 1u << slot;
            }
    }

    if (generateMask)
    {
        // Allocated on first use and not initialised; _lightMaskSent keeps the comparison below
        // from reading it before the first copy.
        if (!_lastLightMask)
            _lastLightMask.reset(new uint32_t[kLightGridSize * kLightGridSize]);
        // A mask like the one the texture holds is not uploaded again.
        const bool unchanged = _lightMaskSent && bgfx::isValid(_lightMaskTexture) &&
                               std::memcmp(_lastLightMask.get(), mask, kLightMaskBytes) == 0;
        if (!bgfx::isValid(_lightMaskTexture))
            _lightMaskTexture =
                bgfx::createTexture2D(kLightGridSize, kLightGridSize, 1, 1, bgfx::TextureFormat::RGBA8,
                                      kLightMaskFlags, bgfx::copy(mask, kLightMaskBytes));
        else if (!unchanged)
            bgfx::updateTexture2D(_lightMaskTexture, 0, 0, 0, kLightGridSize, kLightGridSize,
                                  bgfx::copy(mask, kLightMaskBytes));
        std::memcpy(_lastLightMask.get(), mask, kLightMaskBytes);
        _lightMaskSent = true;
    }

    // Sent as one run of 97 vectors starting at the header, so the header and the light table must
    // stay adjacent in memory.
    bgfx::setUniform(_uniforms.viewLights, &_lightData, 97);
    // A uniform takes effect with a submit, so an empty one is made in the preceding view, ahead
    // of the draws in _view. This requires _view to be at least 1.
    bgfx::touch(static_cast<uint8_t>(_view - 1));

    if (debugDraw && _deviceObjects)
    {
        bgfx::setState(kDebugLightBoxState);
        _combination = &_debugCombination;
        drawAABB(gridMin, Vec3f(gridMin.x + 2.0f * half, gridMin.y + 2.0f * half, gridMin.z + 2.0f * half),
                 kDebugLightBoxColor);
    }
}

} // namespace r3dBgfx
