/*
 * Derives the six planes, the eight corners and the origin of a view volume from camera values,
 * box extents or matrices, and answers cull and bounds queries from them. A builder has to run
 * before any query, since the queries only read what it stored. Plane distances are positive
 * outside, and a cull test succeeds once a single plane has the whole object in front of it. A
 * false result therefore does not prove overlap: an object beyond an edge or corner may be outside
 * without any one plane showing it.
 */
#include "r3d-bgfx/math/Frustum.h"

#include <cmath>

namespace r3dBgfx
{

namespace
{
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}

void Frustum::buildViewFrustum(const Matrix4f& transform, float fovDegrees, float aspect, float nearPlane,
                               float farPlane)
{
    // Half the opening angle gives half the height on the near plane: 90 degrees at a near
    // distance of 0.1 gives ymax 0.1, and an aspect of 2 then gives xmax 0.2.
    const float ymax = nearPlane * std::tan(fovDegrees * kDegToRad * 0.5f);
    const float xmax = ymax * aspect;
    buildViewFrustum(transform, -xmax, xmax, -ymax, ymax, nearPlane, farPlane);
}

void Frustum::buildViewFrustum(const Matrix4f& transform, float left, float right, float bottom, float top,
                               float nearPlane, float farPlane)
{
    // The side planes meet in the eye, so extents grow in proportion to distance: near 1 and far
    // 100 turn a left of -1 into -100. nearPlane must not be 0.
    const float farScale = farPlane / nearPlane;
    const float farLeft = left * farScale, farRight = right * farScale;
    const float farBottom = bottom * farScale, farTop = top * farScale;

    _corners[0] = transform * Vec3f(left, bottom, -nearPlane);
    _corners[1] = transform * Vec3f(right, bottom, -nearPlane);
    _corners[2] = transform * Vec3f(right, top, -nearPlane);
    _corners[3] = transform * Vec3f(left, top, -nearPlane);
    _corners[4] = transform * Vec3f(farLeft, farBottom, -farPlane);
    _corners[5] = transform * Vec3f(farRight, farBottom, -farPlane);
    _corners[6] = transform * Vec3f(farRight, farTop, -farPlane);
    _corners[7] = transform * Vec3f(farLeft, farTop, -farPlane);
    _origin = transform * Vec3f(0.0f, 0.0f, 0.0f);

    // Each side plane runs through the eye and one near edge, so _origin and the corners must be
    // set first. The order of the three points decides which way the normal faces; swapping two
    // would turn the cull tests round.
    _planes[Left] = Plane(_origin, _corners[3], _corners[0]);
    _planes[Right] = Plane(_origin, _corners[1], _corners[2]);
    _planes[Bottom] = Plane(_origin, _corners[0], _corners[1]);
    _planes[Top] = Plane(_origin, _corners[2], _corners[3]);
    _planes[Near] = Plane(_corners[0], _corners[1], _corners[2]);
    _planes[Far] = Plane(_corners[5], _corners[4], _corners[7]);
}

void Frustum::buildBoxFrustum(const Matrix4f& transform, float left, float right, float bottom, float top,
                              float front, float back)
{
    _corners[0] = transform * Vec3f(left, bottom, front);
    _corners[1] = transform * Vec3f(right, bottom, front);
    _corners[2] = transform * Vec3f(right, top, front);
    _corners[3] = transform * Vec3f(left, top, front);
    _corners[4] = transform * Vec3f(left, bottom, back);
    _corners[5] = transform * Vec3f(right, bottom, back);
    _corners[6] = transform * Vec3f(right, top, back);
    _corners[7] = transform * Vec3f(left, top, back);
    _origin = transform * Vec3f(0.0f, 0.0f, 0.0f);

    // Opposite sides are parallel here and do not meet in _origin, so corners alone define the
    // planes. The point order expects front to be the larger z, as for a view down -z; otherwise
    // the near and far normals face inwards.
    _planes[Left] = Plane(_corners[0], _corners[3], _corners[7]);
    _planes[Right] = Plane(_corners[2], _corners[1], _corners[6]);
    _planes[Bottom] = Plane(_corners[0], _corners[4], _corners[5]);
    _planes[Top] = Plane(_corners[3], _corners[2], _corners[6]);
    _planes[Near] = Plane(_corners[0], _corners[1], _corners[2]);
    _planes[Far] = Plane(_corners[4], _corners[7], _corners[6]);
}

void Frustum::buildViewFrustum(const Matrix4f& view, const Matrix4f& projection)
{
    const Matrix4f m = projection * view;
    // Row i of the column-major matrix.
    auto row = [&m](unsigned i) { return Vec4f(m.x[i], m.x[4 + i], m.x[8 + i], m.x[12 + i]); };
    const Vec4f r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x, y, z <= w, so r3 + r0 is positive inside the left side; the
    // negation makes outside positive. With an identity m the left plane is (-1, 0, 0, -1), giving
    // 1 at x = -2 and -1 at the centre. Depth has to run from -w to w, not from 0.
    auto plane = [](const Vec4f& a, const Vec4f& b, float sign)
    { return Plane(-(a.x + sign * b.x), -(a.y + sign * b.y), -(a.z + sign * b.z), -(a.w + sign * b.w)); };
    _planes[Left] = plane(r3, r0, 1.0f);
    _planes[Right] = plane(r3, r0, -1.0f);
    _planes[Bottom] = plane(r3, r1, 1.0f);
    _planes[Top] = plane(r3, r1, -1.0f);
    _planes[Near] = plane(r3, r2, 1.0f);
    _planes[Far] = plane(r3, r2, -1.0f);

    _origin = view.inverted() * Vec3f(0.0f, 0.0f, 0.0f);

    // Same corner order as in the other builders; calcBoundingSphere picks its edges by index.
    static constexpr float kClipCorners[kCornerCount][3] = {
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const Matrix4f invM = m.inverted();
    for (unsigned i = 0; i < kCornerCount; ++i)
    {
        const Vec4f p = invM * Vec4f(kClipCorners[i][0], kClipCorners[i][1], kClipCorners[i][2], 1.0f);
        // Dividing by w undoes the perspective, which the inverse matrix alone does not.
        _corners[i] = Vec3f(p.x / p.w, p.y / p.w, p.z / p.w);
    }
}

bool Frustum::cullSphere(const Vec3f& centre, float radius) const
{
    for (const Plane& plane : _planes)
    {
        // A sphere that just touches the plane from outside is kept.
        if (plane.distToPoint(centre) > radius)
            return true;
    }
    return false;
}

bool Frustum::cullBox(const BoundingBox& box) const
{
    for (const Plane& plane : _planes)
    {
        // The corner furthest along the inward direction: if even it is outside, all are.
        const Vec3f inner(plane.normal.x > 0.0f ? box.min.x : box.max.x,
                          plane.normal.y > 0.0f ? box.min.y : box.max.y,
                          plane.normal.z > 0.0f ? box.min.z : box.max.z);
        if (plane.distToPoint(inner) > 0.0f)
            return true;
    }
    return false;
}

// Points exactly on a plane count as outside here, whereas cullBox keeps a box that only touches.
// With a count of 0 nothing clears allOutside, so the result is true.
bool Frustum::cullConvex(const Vec3f* points, unsigned count) const
{
    for (const Plane& plane : _planes)
    {
        bool allOutside = true;
        for (unsigned i = 0; i < count; ++i)
        {
            if (plane.distToPoint(points[i]) < 0.0f)
            {
                allOutside = false;
                break;
            }
        }
        if (allOutside)
            return true;
    }
    return false;
}

bool Frustum::cullFrustum(const Frustum& other) const
{
    // Only the planes of this frustum are tried, so swapping the two frusta can change the answer.
    return cullConvex(other._corners, kCornerCount);
}

void Frustum::calcAABB(Vec3f& min, Vec3f& max) const
{
    // Starting from inverted extremes lets the first corner replace both bounds.
    min = Vec3f(kMaxFloat, kMaxFloat, kMaxFloat);
    max = Vec3f(-kMaxFloat, -kMaxFloat, -kMaxFloat);
    for (const Vec3f& c : _corners)
    {
        for (unsigned i = 0; i < 3; ++i)
        {
            if (c[i] < min[i])
                min[i] = c[i];
            if (c[i] > max[i])
                max[i] = c[i];
        }
    }
}

void Frustum::calcBoundingSphere(Vec3f& centre, float& radius) const
{
    // Works in a frame at the eye with the near edges as x and y. Their cross product points back
    // towards the viewer, so corners in front have negative z.
    const Vec3f axisX = (_corners[1] - _corners[0]).normalized();
    const Vec3f axisY = (_corners[3] - _corners[0]).normalized();
    const Vec3f axisZ = axisX.cross(axisY);

    Vec3f p[kCornerCount];
    for (unsigned i = 0; i < kCornerCount; ++i)
    {
        const Vec3f d = _corners[i] - _origin;
        p[i] = Vec3f(d.dot(axisX), d.dot(axisY), d.dot(axisZ));
    }

    // k is the tangent of half the angle between opposite edges through the near diagonal.
    const float a = (p[1].x - p[0].x) / (p[2].y - p[0].y);
    const float k = ((p[2].y - p[0].y) / (-2.0f * p[0].z)) * std::sqrt(a * a + 1.0f);
    const float k2 = k * k;

    // The centre equally far from near and far corners lies (near + far) * (k2 + 1) / 2 ahead. For
    // near 1, far 3 and k 0.5 that is 2.5, with a squared radius of 2.5 to both. Once k2 reaches
    // (far - near) / (far + near), this point would pass the far plane, so the centre stays on
    // that plane.
    float zc;
    if (k2 < (p[0].z - p[4].z) / (-p[0].z - p[4].z))
        zc = -0.5f * (-p[0].z - p[4].z) * (k2 + 1.0f);
    else
        zc = p[4].z;

    const Vec3f local(0.0f, 0.0f, zc);
    // Measuring all corners keeps an off-centre frustum enclosed, although the centre stays on the
    // view axis.
    float maxDist2 = 0.0f;
    for (const Vec3f& q : p)
    {
        const Vec3f d = q - local;
        const float dist2 = d.dot(d);
        if (dist2 > maxDist2)
            maxDist2 = dist2;
    }
    radius = std::sqrt(maxDist2);
    centre = _origin + axisX * local.x + axisY * local.y + axisZ * local.z;
}

bool cullPlaneCone(const Plane& plane, const Vec3f& apex, const Vec3f& direction, float height, float radius)
{
    if (plane.distToPoint(apex) > 0.0f)
        return false;

    // The base rim point furthest along the plane normal.
    Vec3f m = plane.normal.cross(direction).cross(direction);
    // With the axis almost along the normal, m is close to zero and has no reliable direction, so
    // it is left short and moves q by at most a tenth of the radius.
    if (m.dot(m) > 0.01f)
        m.normalize();
    const Vec3f q = apex + direction * height - m * radius;
    return plane.distToPoint(q) < 0.0f;
}

} // namespace r3dBgfx
