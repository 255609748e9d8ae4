/*
 * Sets up camera nodes and converts between world, view and screen space, where screen coordinates
 * run from 0 to 1 across the viewport. The wrapper keeps the projection inputs and the requested
 * viewport; setupProjection turns the former into frustum planes, and setViewport turns the latter
 * into whole pixels on the node. Flags link the two: a viewport change can update the aspect and
 * the planes, resize the pipeline's buffers and, for a relative viewport, be repeated when the
 * window changes size. Queries read the matrices back from the layer on each call, and picking
 * builds on the ray they give.
 */
#include "Core/render/cRenderNodeCamera.h"

#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "r3d-bgfx/r3d.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{
constexpr int kPipeline = 600;
constexpr int kOutputTexture = 601;
constexpr int kLeftPlane = 602;
constexpr int kRightPlane = 603;
constexpr int kBottomPlane = 604;
constexpr int kTopPlane = 605;
constexpr int kNearPlane = 606;
constexpr int kFarPlane = 607;
constexpr int kViewportX = 608;
constexpr int kViewportY = 609;
constexpr int kViewportWidth = 610;
constexpr int kViewportHeight = 611;
constexpr int kOrthographic = 612;
constexpr int kStartView = 613;
constexpr int kFrustumPlaneOffset = 614;
constexpr int kNodeTypeModel = 1;
constexpr float kDegToRad = 0.017453292f;

// Adding and removing both build the delegate here, from the same object and method, so that the
// removal matches the handler added earlier.
cEvent<>::tDelegate viewportHandler(cRenderNodeCamera* camera)
{
    return cEvent<>::tDelegate(camera, &cRenderNodeCamera::onViewportSizeChanged);
}

/// The nearest ancestor of type model, the node itself when it is one; 0 when none.
int modelOf(int node)
{
    while (node && r3dGetNodeType(node) != kNodeTypeModel)
        node = r3dGetNodeParent(node);
    return node;
}
} // namespace

cRenderNodeCamera::cRenderNodeCamera(cRenderWorld* world, const cRenderResPipeline& pipeline, unsigned flags)
    : cRenderNode(world)
{
    adopt(r3dAddCameraNode(world ? world->getRoot() : 1, nullptr, pipeline.getHandle()));
    // Runs before mFlags takes the caller's flags, so AspectFollowsViewport among them cannot yet
    // suppress the 4:3 aspect. With that flag, setViewport below replaces the ratio.
    setProjection(90.0f, 4.0f / 3.0f, 1.0f, 1000.0f, 0.0f, 0.0f);
    mFlags = static_cast<unsigned char>(flags);
    setStartViewID(1);
    followWindow();
    // A relative viewport is given in fractions of the window, so 0, 0, 1, 1 covers all of it.
    // Otherwise the window's present size is taken once, in pixels.
    if (mFlags & RelativeViewport)
        setViewport(0.0f, 0.0f, 1.0f, 1.0f);
    else if (cRenderRoot* root = cRenderRoot::mSingleton)
        setViewport(0.0f, 0.0f, float(root->mViewportWidth), float(root->mViewportHeight));
    else
        setViewport(0.0f, 0.0f, 0.0f, 0.0f);
}

cRenderNodeCamera::cRenderNodeCamera(int handle) : cRenderNode(handle)
{
    mFlags = RelativeViewport | AspectFollowsViewport;
    followWindow();
    // Wrapping an existing camera changes it: this call sets its viewport and, through
    // AspectFollowsViewport, overwrites its planes with ones computed from the wrapper's own
    // fields.
    setViewport(0.0f, 0.0f, 1.0f, 1.0f);
}

cRenderNodeCamera::~cRenderNodeCamera()
{
    // The event holds a delegate to this object and must not call it once it is destroyed. The
    // root may be gone already, hence the test.
    if (cRenderRoot* root = cRenderRoot::mSingleton)
        root->mViewportChangedEvent.removeHandler(viewportHandler(this));
}

void cRenderNodeCamera::followWindow()
{
    if (cRenderRoot* root = cRenderRoot::mSingleton)
        root->mViewportChangedEvent.addNonManagedHandler(viewportHandler(this));
}

void cRenderNodeCamera::setProjection(float fov, float aspect, float nearDist, float farDist, float shiftX,
                                      float shiftY)
{
    mFov = fov;
    // With the flag set, the aspect argument is ignored and the ratio of the last viewport stays.
    if (!(mFlags & AspectFollowsViewport))
        mAspect = aspect;
    mNear = nearDist;
    mFar = farDist;
    mShiftX = shiftX;
    mShiftY = shiftY;
    setupProjection();
}

void cRenderNodeCamera::setAov(float fov)
{
    mFov = fov;
    setupProjection();
}

// Takes effect even with AspectFollowsViewport, but then lasts only until the next setViewport.
void cRenderNodeCamera::setAspect(float aspect)
{
    mAspect = aspect;
    setupProjection();
}

void cRenderNodeCamera::setupProjection()
{
    // The field of view is the full vertical angle in degrees. For 90 degrees, near 1 and aspect
    // 4/3, the half height a is 1 and the half width e is 1.333. Shifts count in these half sizes:
    // a shiftX of 0.5 moves the planes from -1.333 and 1.333 to -0.667 and 2.
    const float t = std::tan(mFov * 0.5f * kDegToRad);
    const float a = mNear * t;
    const float e = a * mAspect;
    r3dSetNodeParamF(mHandle, kLeftPlane, 0, e * mShiftX - e);
    r3dSetNodeParamF(mHandle, kRightPlane, 0, e + e * mShiftX);
    r3dSetNodeParamF(mHandle, kBottomPlane, 0, a * mShiftY - a);
    r3dSetNodeParamF(mHandle, kTopPlane, 0, a + a * mShiftY);
    r3dSetNodeParamF(mHandle, kNearPlane, 0, mNear);
    r3dSetNodeParamF(mHandle, kFarPlane, 0, mFar);
}

void cRenderNodeCamera::setViewport(float x, float y, float width, float height)
{
    // Kept as requested, before any rounding, so that onViewportSizeChanged can apply the same
    // fractions to a new window size.
    mViewport[0] = x;
    mViewport[1] = y;
    mViewport[2] = width;
    mViewport[3] = height;
    if ((mFlags & RelativeViewport) && cRenderRoot::mSingleton)
    {
        const float w = float(cRenderRoot::mSingleton->mViewportWidth);
        const float h = float(cRenderRoot::mSingleton->mViewportHeight);
        // Adding 0.5 and flooring rounds to the nearest pixel: half of a 1365 pixel window is
        // 682.5 and becomes 683. An absolute viewport skips this and is cut to whole pixels below.
        x = std::floor(0.5f + w * x);
        y = std::floor(0.5f + h * y);
        width = std::floor(0.5f + w * width);
        height = std::floor(0.5f + h * height);
    }
    const int ix = int(x), iy = int(y), iw = int(width), ih = int(height);
    r3dSetNodeParamI(mHandle, kViewportX, ix);
    r3dSetNodeParamI(mHandle, kViewportY, iy);
    r3dSetNodeParamI(mHandle, kViewportWidth, iw);
    r3dSetNodeParamI(mHandle, kViewportHeight, ih);
    if (mFlags & AspectFollowsViewport)
    {
        // Uses the rounded pixel size, so the projection fits the rectangle that is really drawn.
        mAspect = float(iw) / float(ih);
        setupProjection();
    }
    if (mFlags & BuffersFollowViewport)
        r3dResizePipelineBuffers(r3dGetNodeParamI(mHandle, kPipeline), iw, ih);
}

void cRenderNodeCamera::onViewportSizeChanged()
{
    if (mFlags & RelativeViewport)
        setViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
}

void cRenderNodeCamera::setStartViewID(int id)
{
    r3dSetNodeParamI(mHandle, kStartView, id);
}

void cRenderNodeCamera::setPipeline(const cRenderResPipeline& pipeline)
{
    r3dSetNodeParamI(mHandle, kPipeline, pipeline.getHandle());
    // setViewport resized only the pipeline set at that time, so a new one has its buffers fitted
    // to the viewport already on the node.
    if (mFlags & BuffersFollowViewport)
        r3dResizePipelineBuffers(pipeline.getHandle(), r3dGetNodeParamI(mHandle, kViewportWidth),
                                 r3dGetNodeParamI(mHandle, kViewportHeight));
}

void cRenderNodeCamera::setOutputTexture(const cRenderResTexture* texture)
{
    r3dSetNodeParamI(mHandle, kOutputTexture, texture ? texture->getHandle() : 0);
}

void cRenderNodeCamera::setFrustumPlaneOffset(int plane, float offset)
{
    r3dSetNodeParamF(mHandle, kFrustumPlaneOffset, plane, offset);
}

// m places the camera in its parent's space, as matrix4SetObjectViewTransform and
// matrix4SetLookAtTransform build it; it is not the inverse that takes points into view space.
void cRenderNodeCamera::setViewTransform(const matrix4& m)
{
    r3dSetNodeTransMat(mHandle, m.m);
}

void cRenderNodeCamera::render()
{
    r3dRender(mHandle);
}

// ---- Queries ----------------------------------------------------------------------------------------

matrix4 cRenderNodeCamera::getAbsolute() const
{
    const float* absolute = nullptr;
    if (mHandle && r3dGetNodeTransMats(mHandle, nullptr, &absolute) && absolute)
        return matrix4(absolute);
    return matrix4();
}

matrix4 cRenderNodeCamera::getProjection() const
{
    matrix4 p;
    if (!mHandle || !r3dGetCameraProjMat(mHandle, p.m))
        return matrix4();
    return p;
}

vec3 cRenderNodeCamera::getEyePos() const
{
    const matrix4 a = getAbsolute();
    return vec3(a.m[12], a.m[13], a.m[14]);
}

// Returns the camera's +Z axis. Points in front of the camera have negative z in view space, so
// this vector points away from the scene; negate it for the viewing direction.
vec3 cRenderNodeCamera::getEyeDir() const
{
    const matrix4 a = getAbsolute();
    return vec3(a.m[8], a.m[9], a.m[10]);
}

vec3 cRenderNodeCamera::getEyeUpDir() const
{
    const matrix4 a = getAbsolute();
    return vec3(a.m[4], a.m[5], a.m[6]);
}

void cRenderNodeCamera::transform(float x, float y, float z, float* vx, float* vy, float* vz) const
{
    const matrix4 a = getAbsolute();
    // Subtracting the eye and projecting onto the camera's axes applies the transposed rotation,
    // which equals the inverse only while the camera has no scale. For an unrotated camera at (0,
    // 0, 5), the world origin gets view z -5.
    const vec3 d(x - a.m[12], y - a.m[13], z - a.m[14]);
    float* outputs[3] = {vx, vy, vz};
    for (int c = 0; c < 3; ++c)
        if (outputs[c])
            *outputs[c] = a.m[4 * c] * d.x + a.m[4 * c + 1] * d.y + a.m[4 * c + 2] * d.z;
}

// Returns clip coordinates before the division by w and does not reject points behind the camera;
// the bool overload does both steps.
vec4 cRenderNodeCamera::project(float x, float y, float z) const
{
    vec3 v;
    transform(x, y, z, &v.x, &v.y, &v.z);
    return getProjection() * vec4(v, 1.0f);
}

bool cRenderNodeCamera::project(float x, float y, float z, float* sx, float* sy) const
{
    if (sx)
        *sx = 0.0f;
    if (sy)
        *sy = 0.0f;
    vec3 v;
    transform(x, y, z, &v.x, &v.y, &v.z);
    // With a perspective projection such points have a w of 0 or less, and dividing would fail or
    // mirror them onto the screen. The outputs stay at the 0 set above.
    if (v.z >= 0.0f)
        return false;
    const vec4 c = getProjection() * vec4(v, 1.0f);
    if (sx)
        *sx = c.x / c.w * 0.5f + 0.5f;
    if (sy)
        *sy = c.y / c.w * 0.5f + 0.5f;
    // Checks only the near plane. A point beyond the far plane or off the sides still returns
    // true, with coordinates outside 0 to 1 in the latter case, and the outputs are written even
    // when this is false.
    return c.z / c.w > -1.0f;
}

void cRenderNodeCamera::pickRay(float sx, float sy, float* ox, float* oy, float* oz, float* dx, float* dy,
                                float* dz) const
{
    const matrix4 a = getAbsolute();
    const matrix4 view = a.inverted();
    const matrix4 unprojection = (getProjection() * view).inverted();
    // Maps 0 to 1 onto -1 to 1, so 0.75 becomes 0.5. The same position is then unprojected at
    // depth -1 and 1, the near and far planes.
    const float nx = 2.0f * sx - 1.0f, ny = 2.0f * sy - 1.0f;
    vec4 n = unprojection * vec4(nx, ny, -1.0f, 1.0f);
    vec4 f = unprojection * vec4(nx, ny, 1.0f, 1.0f);
    // A projection without an inverse leaves w at 0; the ray then runs from the eye with no length.
    const vec3 nearPoint = n.w != 0.0f ? vec3(n.x / n.w, n.y / n.w, n.z / n.w) : vec3();
    const vec3 farPoint = f.w != 0.0f ? vec3(f.x / f.w, f.y / f.w, f.z / f.w) : nearPoint;
    // Not normalized: its length is the distance between the two planes along the ray. As a
    // perspective ray starts at the eye, a centred one with near 1 and far 1000 ends at 999.
    const vec3 direction = farPoint - nearPoint;

    vec3 origin(a.m[12], a.m[13], a.m[14]);
    if (r3dGetNodeParamI(mHandle, kOrthographic) == 1)
    {
        const float left = r3dGetNodeParamF(mHandle, kLeftPlane, 0);
        const float right = r3dGetNodeParamF(mHandle, kRightPlane, 0);
        const float bottom = r3dGetNodeParamF(mHandle, kBottomPlane, 0);
        const float top = r3dGetNodeParamF(mHandle, kTopPlane, 0);
        // Orthographic rays are parallel, so the origin moves instead of the direction. With
        // planes at -4 and 4, an nx of 0.5 moves it 2 units along the camera's x axis. Clearing
        // the translation leaves a pure rotation, whose inverse turns that offset into world
        // space.
        matrix4 rotation = view;
        rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.0f;
        const vec4 offset =
            rotation.inverted() * vec4(nx * (right - left) * 0.5f, ny * (top - bottom) * 0.5f, 0.0f, 1.0f);
        origin += offset.xyz();
    }
    float* outputs[6] = {ox, oy, oz, dx, dy, dz};
    const float values[6] = {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z};
    for (int i = 0; i < 6; ++i)
        if (outputs[i])
            *outputs[i] = values[i];
}

void cRenderNodeCamera::unproject(float sx, float sy, float* ox, float* oy, float* oz, float* dx, float* dy,
                                  float* dz) const
{
    if (mHandle)
    {
        pickRay(sx, sy, ox, oy, oz, dx, dy, dz);
        return;
    }
    for (float* out : {ox, oy, oz, dx, dy, dz})
        if (out)
            *out = 0.0f;
}

void cRenderNodeCamera::unprojectP(float px, float py, float* ox, float* oy, float* oz, float* dx, float* dy,
                                   float* dz) const
{
    // Reads the pixel viewport from the node, since mViewport may hold fractions. With x 100 and
    // width 200, px 150 becomes 0.25. The y value is not flipped, and neither viewport size may be
    // 0.
    const float x = float(r3dGetNodeParamI(mHandle, kViewportX));
    const float y = float(r3dGetNodeParamI(mHandle, kViewportY));
    const float width = float(r3dGetNodeParamI(mHandle, kViewportWidth));
    const float height = float(r3dGetNodeParamI(mHandle, kViewportHeight));
    unproject((px - x) / width, (py - y) / height, ox, oy, oz, dx, dy, dz);
}

int cRenderNodeCamera::pickR3DNode(float sx, float sy, float* hx, float* hy, float* hz)
{
    // A camera wrapped by handle has no world until setWorld is called, so it picks nothing. The
    // hit outputs are not written in that case.
    if (!mWorld)
        return 0;
    float o[3], d[3];
    pickRay(sx, sy, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
    return mWorld->pickR3DNode(o[0], o[1], o[2], d[0], d[1], d[2], nullptr, hx, hy, hz);
}

cRenderNode* cRenderNodeCamera::pickNode(float sx, float sy, float* hx, float* hy, float* hz)
{
    if (!mWorld)
        return nullptr;
    float o[3], d[3];
    pickRay(sx, sy, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
    return mWorld->pickNode(o[0], o[1], o[2], d[0], d[1], d[2], nullptr, hx, hy, hz);
}

int cRenderNodeCamera::frustumTest(float x0, float y0, float x1, float y1)
{
    const float left = r3dGetNodeParamF(mHandle, kLeftPlane, 0);
    const float right = r3dGetNodeParamF(mHandle, kRightPlane, 0);
    const float bottom = r3dGetNodeParamF(mHandle, kBottomPlane, 0);
    const float top = r3dGetNodeParamF(mHandle, kTopPlane, 0);
    const float width = right - left, height = top - bottom;
    // Narrows the frustum to the rectangle. The corners may come in either order and are clamped
    // to the screen: with planes at -1 and 1, x values of 0.75 and 0.25 give -0.5 and 0.5.
    r3dSetNodeParamF(mHandle, kLeftPlane, 0, left + std::max(0.0f, std::min(x0, x1)) * width);
    r3dSetNodeParamF(mHandle, kRightPlane, 0, left + std::min(1.0f, std::max(x0, x1)) * width);
    r3dSetNodeParamF(mHandle, kBottomPlane, 0, bottom + std::max(0.0f, std::min(y0, y1)) * height);
    r3dSetNodeParamF(mHandle, kTopPlane, 0, bottom + std::min(1.0f, std::max(y0, y1)) * height);
    const int count = r3dFrustumTest(mHandle, false, false);
    // Restores the saved planes rather than calling setupProjection, so planes that do not stem
    // from the wrapper's fields survive the test.
    r3dSetNodeParamF(mHandle, kLeftPlane, 0, left);
    r3dSetNodeParamF(mHandle, kRightPlane, 0, right);
    r3dSetNodeParamF(mHandle, kBottomPlane, 0, bottom);
    r3dSetNodeParamF(mHandle, kTopPlane, 0, top);
    return count;
}

// Climbs from the node found to its model, so several indices can give the same model when more
// than one of its nodes is in the results.
int cRenderNodeCamera::getFrustumTestResultR3D(int index) const
{
    return modelOf(r3dGetFrustumTestResult(index));
}

cRenderNode* cRenderNodeCamera::getFrustumTestResult(int index) const
{
    // Uses getNode, so no wrapper is created: a model nobody has wrapped gives null, just like a
    // result outside any model.
    return getNode(getFrustumTestResultR3D(index));
}

// ---- Camera transforms ------------------------------------------------------------------------------

void matrix4SetObjectViewTransform(matrix4& m, float tx, float ty, float tz, float distance, float yaw,
                                   float pitch)
{
    matrix4 target, turn, tilt, back;
    target.setTranslation(tx, ty, tz);
    turn.setRotation(vec3(0, 1, 0), -yaw * kDegToRad);
    tilt.setRotation(vec3(1, 0, 0), -pitch * kDegToRad);
    back.setTranslation(0, 0, distance);
    // Applied right to left: step back along z, tilt, turn, then move to the target, so the camera
    // orbits the target at the given distance. With yaw and pitch 0, target (1, 2, 3) and distance
    // 10 put it at (1, 2, 13). The angles are in degrees, unlike those of cRenderNode.
    m = target * turn * tilt * back;
}

void matrix4SetLookAtTransform(matrix4& m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                               float targetZ, float upX, float upY, float upZ)
{
    // Points from the target to the eye, because the camera looks along its negative z. Eye and
    // target must differ, and up must not be parallel to this axis, or the cross product below is
    // zero and has no direction.
    const vec3 z = vec3(eyeX - targetX, eyeY - targetY, eyeZ - targetZ).normalized();
    const vec3 x = vec3(upX, upY, upZ).cross(z).normalized();
    // Needs no normalizing, as z and x are perpendicular unit vectors. It replaces the given up
    // vector, which need not be at right angles to the view.
    const vec3 y = z.cross(x);
    const float columns[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, eyeX, eyeY, eyeZ, 1};
    m.setArray(columns);
}

} // namespace Tovk
