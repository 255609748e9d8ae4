/*
 * Fits shadow projections to slices of the camera's view and sets up the bgfx views that draw
 * casters into a depth map. There are two paths: generateShadowFrustums prepares matrices and
 * caster planes, and drawShadowMap then draws one map with the first projection; generateShadowMap
 * fits, culls and sets up its views in one pass, with the cascades side by side in the map. Both
 * write _splitDistances before they call buildSliceCorners, which reads it. They also share the
 * stored matrices, projections and caster planes, so the path that ran last decides what those
 * hold.
 */
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/CameraNode.h"
#include "r3d-bgfx/scene/LightNode.h"

#include <cmath>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 0.017453292f;
/// Render target with less-or-equal depth comparison.
constexpr uint32_t kShadowMapFlags = BGFX_TEXTURE_RT | BGFX_TEXTURE_COMPARE_LEQUAL;
/// Stable cascades move their centre in steps of this fraction of their size.
constexpr float kStableSteps = 256.0f;
/// Stable cascades grow their half sizes in steps of this fraction of the slice's radius.
constexpr float kStableGrain = 0.05f;

/// The slice's edges as corner pairs, each with the two faces it joins.
struct SliceEdge
{
    int a, b;
    int faceA, faceB;
};
// Corners 0 to 3 go round the near face and 4 to 7 round the far face in the same order, so the
// last four entries are the edges from near to far. Lists such as kGeneratorEdges refer to entries
// by position, so reordering this table changes which edges they pick.
constexpr SliceEdge kSliceEdges[12] = {
    {0, 1, Frustum::Near, Frustum::Bottom}, {1, 2, Frustum::Near, Frustum::Right},
    {2, 3, Frustum::Near, Frustum::Top},    {3, 0, Frustum::Near, Frustum::Left},
    {4, 5, Frustum::Far, Frustum::Bottom},  {5, 6, Frustum::Far, Frustum::Right},
    {6, 7, Frustum::Far, Frustum::Top},     {7, 4, Frustum::Far, Frustum::Left},
    {0, 4, Frustum::Left, Frustum::Bottom}, {1, 5, Frustum::Bottom, Frustum::Right},
    {2, 6, Frustum::Right, Frustum::Top},   {3, 7, Frustum::Top, Frustum::Left},
};
/// The cascade generator's caster volume skips the far face's edges.
constexpr int kGeneratorEdges[8] = {0, 1, 2, 3, 8, 9, 10, 11};

/// A plane no point lies outside of: its normal is not finite, so every distance test fails.
Plane fillerPlane()
{
    return Plane(0.0f, 0.0f, 0.0f, -1.0f);
}

/// Texture space: x and y from -1..1 to 0..1; z stays as the projection gives it.
Matrix4f toTextureSpace(const Matrix4f& m)
{
    return Matrix4f::TransMat(0.5f, 0.5f, 0.0f) * Matrix4f::ScaleMat(0.5f, 0.5f, 1.0f) * m;
}

/// Halves away from zero.
float nearestInteger(float value)
{
    return std::round(value);
}

/// Collects caster planes: faces of the slice turned away from the light (whatever lies beyond
/// them cannot throw a shadow into the slice), then the silhouette edges pulled towards the light.
/// Planes that face the light are left out: casters between the light and the slice lie beyond them.
class CasterPlaneBuilder
{
public:
    // The slice is held by reference and planes go straight into out, so both must outlive the
    // builder and out needs room for kCasterPlanes planes.
    CasterPlaneBuilder(Plane* out, const Frustum& slice, const Vec3f& towardsLight)
        : _out(out), _slice(slice), _towardsLight(towardsLight)
    {
        // Normals point out of the slice, so a negative dot product marks a face turned away from
        // the light. With the light straight up at (0, 1, 0), a bottom face with normal (0, -1, 0)
        // gives -1 and is marked.
        for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
            _awayFromLight[i] = slice.getPlane(i).normal.dot(towardsLight) < 0.0f;
        // The mean of the corners lies inside the slice because the slice is convex; addSilhouette
        // uses it to tell inside from outside.
        Vec3f centre;
        for (unsigned i = 0; i < Frustum::kCornerCount; ++i)
            centre = centre + slice.getCorner(i);
        _centre = centre * (1.0f / float(Frustum::kCornerCount));
    }

    void addFaces(const int* faces, int count)
    {
        for (int i = 0; i < count; ++i)
            if (_awayFromLight[faces[i]])
                add(_slice.getPlane(unsigned(faces[i])));
    }
    void add(const Plane& plane)
    {
        // Writing stops at the array's end, but the count goes on so that finish can report how
        // many planes were needed. A dropped plane only widens the volume: more casters may pass,
        // none is lost.
        if (_count < Renderer::kCasterPlanes)
            _out[_count] = plane;
        else
            _dropped = true;
        ++_count;
    }
    void addSilhouette(const int* edges, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const SliceEdge& edge = kSliceEdges[edges[i]];
            // Only an edge between a face turned away and one turned towards the light is on the
            // silhouette. A plane pulled from another edge would cut through the volume and reject
            // real casters.
            if (_awayFromLight[edge.faceA] == _awayFromLight[edge.faceB])
                continue;
            const Vec3f& a = _slice.getCorner(unsigned(edge.a));
            const Vec3f& b = _slice.getCorner(unsigned(edge.b));
            // The third point is the first one moved towards the light, so the plane holds the
            // edge and runs parallel to the light's direction.
            Plane plane(a, b, a + _towardsLight);
            // The corner order does not settle which way the normal faces. The centre must be on
            // the negative side; if it is not, normal and distance are negated together, which
            // turns the plane round without moving it.
            if (plane.distToPoint(_centre) > 0.0f)
            {
                plane.normal = -plane.normal;
                plane.dist = -plane.dist;
            }
            add(plane);
        }
    }
    void finish()
    {
        if (_dropped)
            Modules::log().write(LogLevel::Error, "Shadow caster volume needs %d planes; only %d are kept",
                                 _count, Renderer::kCasterPlanes);
        // The array has a fixed size and keeps its contents between calls, so unused slots are
        // overwritten; planes left from an earlier slice could reject casters.
        for (int i = _count; i < Renderer::kCasterPlanes; ++i)
            _out[i] = fillerPlane();
    }

private:
    Plane* _out;
    const Frustum& _slice;
    Vec3f _towardsLight;
    Vec3f _centre;
    bool _awayFromLight[Frustum::PlaneCount] = {};
    int _count = 0;
    bool _dropped = false;
};

} // namespace

bool Renderer::createShadowFB(uint32_t width, uint32_t height)
{
    releaseShadowFB();
    // The size is stored before anything can fail. After a failure generateShadowMap therefore
    // sees no change of size and does not try again until a different one is asked for.
    _shadowMapWidth = width;
    _shadowMapHeight = height;

    // Point-sampled shadows compare in the shader, so they need a depth texture but no
    // comparing sampler; devices without one still get their shadows that way.
    const bgfx::Caps* caps = bgfx::getCaps();
    const bool compares = caps && (caps->supported & BGFX_CAPS_TEXTURE_COMPARE_LEQUAL) != 0;
    if (!caps || (!compares && !Modules::config().PointSampledShadows))
        return false;
    const bgfx::TextureFormat::Enum format = getPreferredDepthFormat();
    if (format == bgfx::TextureFormat::Count)
        return false;

    const bgfx::TextureHandle texture = bgfx::createTexture2D(
        static_cast<uint16_t>(width), static_cast<uint16_t>(height), 1, format, kShadowMapFlags);
    if (!bgfx::isValid(texture))
        return false;
    // The last argument makes the frame buffer own the texture and destroy it along with itself.
    // If creation fails nothing owns the texture, so it is destroyed by hand.
    _shadowFrameBuffer = bgfx::createFrameBuffer(1, &texture, true);
    if (!bgfx::isValid(_shadowFrameBuffer))
    {
        bgfx::destroyTexture(texture);
        return false;
    }
    return true;
}

void Renderer::releaseShadowFB()
{
    if (bgfx::isValid(_shadowFrameBuffer))
    {
        bgfx::destroyFrameBuffer(_shadowFrameBuffer);
        // Resetting the handle makes a second call do nothing, which lets createShadowFB call this
        // first whether or not a map exists.
        _shadowFrameBuffer = {bgfx::kInvalidHandle};
    }
}

// Builds the part of the view between two neighbouring split distances, and its bounding box in
// the light's view space. Entries cascade and cascade + 1 of _splitDistances must already be set.
void Renderer::buildSliceCorners(int cascade, const Matrix4f& lightView, Frustum& slice, Vec3f& min,
                                 Vec3f& max) const
{
    CameraNode& camera = *_camera;
    const float left = camera.getParamF(CameraNodeParams::LeftPlaneF, 0);
    const float right = camera.getParamF(CameraNodeParams::RightPlaneF, 0);
    const float bottom = camera.getParamF(CameraNodeParams::BottomPlaneF, 0);
    const float top = camera.getParamF(CameraNodeParams::TopPlaneF, 0);
    const float sliceNear = _splitDistances[cascade];
    const float sliceFar = _splitDistances[cascade + 1];
    // An orthographic view is equally wide at every depth, so its side planes are used unscaled.
    // The distances are negated because the camera looks along -z.
    if (camera.isOrthographic())
        slice.buildBoxFrustum(camera.getTransform(), left, right, bottom, top, -sliceNear, -sliceFar);
    else
    {
        // The side plane values belong to the camera's near plane and grow in proportion to
        // distance. With near 0.5 and left -0.4, a slice starting at 5 has a scale of 10 and a
        // left of -4.
        const float scale = sliceNear / camera.getNear();
        slice.buildViewFrustum(camera.getTransform(), left * scale, right * scale, bottom * scale,
                               top * scale, sliceNear, sliceFar);
    }
    min = Vec3f(kMaxFloat, kMaxFloat, kMaxFloat);
    max = Vec3f(-kMaxFloat, -kMaxFloat, -kMaxFloat);
    for (unsigned i = 0; i < Frustum::kCornerCount; ++i)
    {
        const Vec3f p = lightView * slice.getCorner(i);
        min = Vec3f(std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z));
        max = Vec3f(std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z));
    }
}

void Renderer::generateShadowFrustums(LightNode* light)
{
    // Each split is the far distance of its cascade, so count cascades fill count + 1 entries and
    // cascade i spans entries i and i + 1.
    const int count = light->getShadowMapCount() < kMaxCascades ? light->getShadowMapCount() : kMaxCascades;
    _splitDistances[0] = _camera->getNear();
    for (int i = 0; i < count; ++i)
        _splitDistances[i + 1] = light->getShadowSplits()[i];

    const Matrix4f& view = light->getViewMatrix();
    // A non-zero field of view selects a perspective projection that does not depend on the slice,
    // so each k gets the same matrices and planes.
    if (light->getFov() != 0.0f)
    {
        // Half the near plane's height: a near distance of 0.5 and a field of view of 90 degrees
        // give 0.5 * tan(45 degrees) = 0.5.
        const float h = _camera->getNear() * std::tan(light->getFov() * kDegToRad * 0.5f);
        for (int k = 0; k < count; ++k)
        {
            const Matrix4f projection =
                Matrix4f::PerspectiveMat(-h, h, -h, h, _camera->getNear(), light->getExtents()[1], true);
            Frustum lightFrustum;
            lightFrustum.buildViewFrustum(view, projection);
            _shadowMatrices[k] = projection * view;
            _shadowProjections[k] = projection;
            for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
            {
                _casterPlanes[k][i] = _camera->getFrustum().getPlane(i);
                _casterPlanes[k][Frustum::PlaneCount + i] = lightFrustum.getPlane(i);
            }
        }
    }
    else
    {
        // The third row of the view matrix is the light's z axis in world space. The view looks
        // along -z, so this axis points back towards the light.
        const Vec3f towardsLight(view.x[2], view.x[6], view.x[10]);
        const float margin = light->getShadowDepthMargin();
        for (int k = 0; k < count; ++k)
        {
            Frustum slice;
            Vec3f min;
            Vec3f max;
            buildSliceCorners(k, view, slice, min, max);
            float left = min.x, right = max.x, bottom = min.y, top = max.y;
            if (light->getStableShadows())
            {
                // The size depends on the split distance alone, so turning the camera does not
                // resize the map, and the centre moves in whole steps. With an extent of 100 the
                // step is 0.390625, and a centre of 10 is moved down to 25 steps, 9.765625.
                const float extent = _splitDistances[k + 1] * light->getStableShadowScale();
                const float step = extent / kStableSteps;
                const float cx = step * std::floor((min.x + max.x) * 0.5f / step);
                const float cy = step * std::floor((min.y + max.y) * 0.5f / step);
                left = cx - extent;
                right = cx + extent;
                bottom = cy - extent;
                top = cy + extent;
            }
            // The end away from the light is passed first. With min.z -50, max.z -10 and a margin
            // of 5 the two depth arguments are 55 and 5. The margin widens the range at both ends.
            Matrix4f projection =
                Matrix4f::OrthoMat(left, right, bottom, top, margin - min.z, -(max.z + margin));
            if (bgfx::getRendererType() == bgfx::RendererType::Metal)
            {
                // Metal's clip space depth runs from 0 to 1, not from -1 to 1. Halving the z row
                // and adding 0.5 maps -1 to 0 and 1 to 1; adding to the translation alone is
                // enough because w is 1 in an orthographic projection.
                projection.x[2] *= 0.5f;
                projection.x[6] *= 0.5f;
                projection.x[10] *= 0.5f;
                projection.x[14] = 0.5f + 0.5f * projection.x[14];
            }
            _shadowMatrices[k] = projection * view;
            _shadowProjections[k] = projection;

            CasterPlaneBuilder planes(_casterPlanes[k], slice, towardsLight);
            static constexpr int kAllFaces[6] = {Frustum::Left, Frustum::Right, Frustum::Bottom,
                                                 Frustum::Top,  Frustum::Near,  Frustum::Far};
            planes.addFaces(kAllFaces, 6);
            // This matrix is still in clip space. The plane below keeps points with w + z >= 0,
            // and the signs are flipped so that its normal points outwards. No plane is added for
            // the opposite end, as casters nearer the light must stay.
            const Matrix4f& m = _shadowMatrices[k];
            // The far end of the depth range (-1), away from the light.
            planes.add(
                Plane(-(m.x[3] + m.x[2]), -(m.x[7] + m.x[6]), -(m.x[11] + m.x[10]), -(m.x[15] + m.x[14])));
            static constexpr int kAllEdges[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
            planes.addSilhouette(kAllEdges, 12);
            planes.finish();
        }
    }
    // Runs after the loop because the plane above is taken from the clip space matrix.
    // _shadowProjections is left in clip space for drawing.
    for (int k = 0; k < count; ++k)
        _shadowMatrices[k] = toTextureSpace(_shadowMatrices[k]);
}

void Renderer::drawShadowMap()
{
    LightNode* shadowLight = nullptr;
    int shadowFrustum = -1;
    // The whole list is checked before the view is touched, so a second shadowed light or a light
    // with several cascades ends in an error and no drawing at all.
    for (const VisibleLightItem& item : Modules::visScene().getVisibleLights())
    {
        auto* light = static_cast<LightNode*>(item.light);
        if (light->getShadowMapCount() <= 0)
            continue;
        if (shadowLight)
        {
            Modules::log().write(LogLevel::Error, "Only one shadow mapped dynamic light is supported now");
            return;
        }
        if (light->getShadowMapCount() > 1)
        {
            Modules::log().write(LogLevel::Error,
                                 "Only one cascade is supported. Use ViewGenShadowMap instead.");
            return;
        }
        shadowLight = light;
        shadowFrustum = item.shadowFrustum;
    }
    if (!shadowLight)
        return;

    bgfx::setViewFrameBuffer(_view, _shadowFrameBuffer);
    bgfx::setViewRect(_view, 0, 0, static_cast<uint16_t>(_shadowMapWidth),
                      static_cast<uint16_t>(_shadowMapHeight));
    bgfx::setViewClear(_view, BGFX_CLEAR_DEPTH, 0u, 1.0f, 0);
    // Keeps draws off the outermost texel on each side: a map 1024 wide gets a scissor that starts
    // at 1 and is 1022 wide.
    bgfx::setViewScissor(_view, 1, 1, static_cast<uint16_t>(_shadowMapWidth - 2),
                         static_cast<uint16_t>(_shadowMapHeight - 2));
    bgfx::setViewSeq(_view, false);
    // The projection is the one generateShadowFrustums stored, so that must have run for this
    // light beforehand.
    bgfx::setViewTransform(_view, shadowLight->getViewMatrix().x, _shadowProjections[0].x, BGFX_VIEW_STEREO,
                           nullptr);
    addRenderableCommand(_view, static_cast<unsigned>(shadowLight->getShadowContext()), shadowFrustum,
                         shadowLight);
}

void Renderer::generateShadowMap(int, unsigned width, unsigned height)
{
    // A zero size keeps the current map. A new size is applied first because the strip width,
    // texel snapping and bias below use the stored size.
    if (width != 0 && height != 0 && (width != _shadowMapWidth || height != _shadowMapHeight))
        createShadowFB(width, height);

    LightNode* shadowLight = nullptr;
    int drawnCascades = 0;
    for (const VisibleLightItem& item : Modules::visScene().getVisibleLights())
    {
        auto* light = static_cast<LightNode*>(item.light);
        if (light->getShadowMapCount() <= 0)
            continue;
        if (shadowLight)
        {
            Modules::log().write(LogLevel::Error, "Only one shadow mapped dynamic light is supported now");
            return;
        }
        // Set before the kind is checked, so a shadowed light of another kind also counts as the
        // one allowed, though it draws nothing here.
        shadowLight = light;
        if (light->getKind() != LightKinds::Directional)
            continue;

        const Matrix4f& view = light->getShadowViewMatrix();
        const int count =
            light->getShadowMapCount() < kMaxCascades ? light->getShadowMapCount() : kMaxCascades;
        drawnCascades = count;
        _splitDistances[0] = _camera->getNear();
        for (int i = 0; i < count; ++i)
            _splitDistances[i + 1] = light->getShadowSplits()[i];
        const float margin = light->getShadowDepthMargin();
        // Cascades are equal vertical strips: a map 4096 wide with 4 cascades has strips of 1024,
        // and u is 0.25. The count is at least 1 here, as lights without shadow maps were skipped
        // above.
        const uint32_t cascadeWidth = _shadowMapWidth / static_cast<uint32_t>(count);
        const float u = 1.0f / float(count);
        const Vec3f towardsLight(view.x[2], view.x[6], view.x[10]);
        Matrix4f first;
        Vec4f previousScale;
        Vec4f previousOffset;
        int casterFrustum = -1;

        for (int j = 0; j < count; ++j)
        {
            Frustum slice;
            Vec3f min;
            Vec3f max;
            buildSliceCorners(j, view, slice, min, max);
            float left = min.x, right = max.x, bottom = min.y, top = max.y;
            if (light->getStableShadows())
            {
                Vec3f centre;
                float radius = 0.0f;
                slice.calcBoundingSphere(centre, radius);
                // Rounding the half sizes up to whole grains keeps them constant while the slice's
                // box changes a little. A radius of 19.3 gives a grain of 1, and a half width of
                // 12.3 becomes 13.5. The extra half grain leaves room for the shift of the centre
                // below.
                const float grain = std::ceil(radius) * kStableGrain;
                const float halfW = grain * (std::ceil((max.x - min.x) * 0.5f / grain) + 0.5f);
                const float halfH = grain * (std::ceil((max.y - min.y) * 0.5f / grain) + 0.5f);
                // The size of one shadow texel in light space. Moving the centre only by whole
                // texels keeps shadow edges from shimmering as the camera moves.
                const float tx = halfW / (float(cascadeWidth) * 0.5f);
                const float ty = halfH / (float(_shadowMapHeight) * 0.5f);
                const float cx = tx * nearestInteger((min.x + max.x) * 0.5f / tx);
                const float cy = ty * nearestInteger((min.y + max.y) * 0.5f / ty);
                left = cx - halfW;
                right = cx + halfW;
                bottom = cy - halfH;
                top = cy + halfH;
            }
            Matrix4f projection =
                Matrix4f::OrthoMat(left, right, bottom, top, margin - min.z, -(max.z + margin));
            const Matrix4f t = toTextureSpace(projection);
            if (j == 0)
                first = t;
            else if (j < kMaxCascades)
            {
                // Maps the first cascade's texture coordinates to this cascade's strip. A scale
                // and an offset per axis are enough because orthographic matrices without rotation
                // keep the axes apart. With 4 cascades, the range 0..1 of cascade 2 ends up at
                // 0.5..0.75 in x.
                Vec4f scale(u * t.x[0] / first.x[0], t.x[5] / first.x[5], t.x[10] / first.x[10], 0.0f);
                Vec4f offset(u * (t.x[12] - first.x[12] * t.x[0] / first.x[0]) + u * float(j),
                             t.x[13] - first.x[13] * scale.y, t.x[14] - first.x[14] * scale.z, 0.0f);
                // Cascade 0 needs no transform, so cascade j uses entries 2j - 2 and 2j - 1.
                // Entries past the light's last cascade keep their earlier values.
                Vec4f& storedScale = _cascadeTransforms[2 * (j - 1)];
                Vec4f& storedOffset = _cascadeTransforms[2 * (j - 1) + 1];
                const Vec4f absoluteScale = scale;
                const Vec4f absoluteOffset = offset;
                if (j >= 2)
                {
                    // Carried from the previous cascade's coordinates instead of the first's: the
                    // previous cascade's transform from the first, not its stored relative one.
                    for (unsigned c = 0; c < 3; ++c)
                    {
                        // The scale must be divided first, as the offset uses the result. A scale
                        // of 0.1 and offset of 0.6 after a previous 0.2 and 0.3 become 0.5 and
                        // 0.45; an input of 1 gives 0.5, then 0.7, the same as 0.1 + 0.6.
                        scale[c] = scale[c] / previousScale[c];
                        offset[c] = offset[c] - scale[c] * previousOffset[c];
                    }
                }
                previousScale = absoluteScale;
                previousOffset = absoluteOffset;
                for (unsigned c = 0; c < 3; ++c)
                {
                    storedScale[c] = scale[c];
                    storedOffset[c] = offset[c];
                }
            }
            if (bgfx::getRendererType() == bgfx::RendererType::Metal)
            {
                projection.x[2] *= 0.5f;
                projection.x[6] *= 0.5f;
                projection.x[10] *= 0.5f;
                projection.x[14] = 0.5f + 0.5f * projection.x[14];
            }
            _shadowProjections[j] = projection;
            _shadowMatrices[j] = toTextureSpace(projection * view);

            Plane planes[kCasterPlanes];
            // One caster volume serves all cascades: slices of one camera share their side faces,
            // and without the far face and its edges the volume is not closed at the first split.
            // Each cascade's own frustum is then added with this one's index.
            if (j == 0)
            {
                CasterPlaneBuilder builder(_casterPlanes[0], slice, towardsLight);
                static constexpr int kSideFaces[4] = {Frustum::Left, Frustum::Right, Frustum::Bottom,
                                                      Frustum::Top};
                builder.addFaces(kSideFaces, 4);
                builder.addSilhouette(kGeneratorEdges, 8);
                builder.finish();
                casterFrustum = _frustums.add(_casterPlanes[0], SceneNodeFlags::Drawn, -1);
            }
            Frustum lightFrustum;
            lightFrustum.buildViewFrustum(view, projection);
            for (unsigned i = 0; i < Frustum::PlaneCount; ++i)
                planes[i] = lightFrustum.getPlane(i);
            const int cascadeFrustum = _frustums.add(planes, SceneNodeFlags::Drawn, casterFrustum);

            // Rectangle, scissor and transform belong to a bgfx view, so each cascade takes a view
            // of its own; the scissor keeps its draws inside its strip.
            const uint16_t x = static_cast<uint16_t>(uint32_t(j) * cascadeWidth);
            bgfx::setViewFrameBuffer(_view, _shadowFrameBuffer);
            bgfx::setViewSeq(_view, false);
            bgfx::setViewClear(_view, BGFX_CLEAR_DEPTH, 255u, 1.0f, 0);
            bgfx::setViewRect(_view, x, 0, static_cast<uint16_t>(cascadeWidth),
                              static_cast<uint16_t>(_shadowMapHeight));
            bgfx::setViewScissor(_view, x, 0, static_cast<uint16_t>(cascadeWidth),
                                 static_cast<uint16_t>(_shadowMapHeight));
            bgfx::setViewTransform(_view, view.x, projection.x, BGFX_VIEW_STEREO, nullptr);
            const float* splits = light->getShadowSplits();
            // The first value grows linearly with the split distance, the second with its square
            // root. Splits of 10 and 90 on a map 1000 high give 0.09 and 0.01 * 3 = 0.03 for the
            // second cascade. The first split must not be 0.
            const float biasScale[4] = {
                splits[j] / float(_shadowMapHeight),
                (splits[0] / float(_shadowMapHeight)) * std::sqrt(splits[j] / splits[0]), 0.0f, 0.0f};
            bgfx::setUniform(_uniforms.viewShadowBiasScale, biasScale, 1);
            // Submits an empty draw, so the strip is cleared even when no caster is drawn into it.
            bgfx::touch(_view);
            setViewName(_view, "ShadowGen");
            addRenderableCommand(_view, static_cast<unsigned>(light->getShadowContext()), cascadeFrustum,
                                 light);
            ++_view;
        }
    }

    // Starting at index 1 leaves out the near distance and passes the far end of each cascade.
    // Only the first matrix is sent, as later cascades are reached through the transforms.
    bgfx::setUniform(_uniforms.viewShadowSplitDists, _splitDistances + 1, 1);
    bgfx::setUniform(_uniforms.viewShadowMats, _shadowMatrices[0].x, 1);
    bgfx::setUniform(_uniforms.viewShadowCascadeTransforms, _cascadeTransforms, 6);
    // The number of cascades is the light's, not a fixed four: without it a receiver could not
    // tell its cascade's strip of the map, nor which split distances are stale.
    const float layout[4] = {float(drawnCascades), float(_shadowMapWidth), float(_shadowMapHeight), 0.0f};
    bgfx::setUniform(_uniforms.viewShadowMapLayout, layout, 1);
    // _view is now the one after the last cascade; the empty draw submits the uniforms there even
    // if nothing else is drawn.
    bgfx::touch(_view);
}

} // namespace r3dBgfx
