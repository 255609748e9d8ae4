#pragma once

#include "r3d-bgfx/math/BoundingBox.h"
#include "r3d-bgfx/math/Matrix4f.h"
#include "r3d-bgfx/math/Plane.h"
#include "r3d-bgfx/math/Vec3f.h"

namespace r3dBgfx
{

/// A view volume bounded by six planes whose normals point outwards. The cull tests return true
/// when the object lies entirely outside.
class Frustum
{
public:
    enum PlaneIndex
    {
        Left,
        Right,
        Bottom,
        Top,
        Near,
        Far,
        PlaneCount
    };
    /// Corners 0 to 3 lie on the near plane, 4 to 7 on the far one, each four in the order
    /// left-bottom, right-bottom, right-top, left-top.
    static constexpr unsigned kCornerCount = 8;

    const Vec3f& getOrigin() const { return _origin; }
    const Vec3f& getCorner(unsigned index) const { return _corners[index]; }
    const Vec3f* getCorners() const { return _corners; }
    const Plane& getPlane(unsigned index) const { return _planes[index]; }

    /// Perspective frustum of a camera looking down its -z axis; fov is vertical, in degrees.
    void buildViewFrustum(const Matrix4f& transform, float fovDegrees, float aspect, float nearPlane,
                          float farPlane);
    void buildViewFrustum(const Matrix4f& transform, float left, float right, float bottom, float top,
                          float nearPlane, float farPlane);
    /// Frustum of a view and a projection matrix (any projection).
    void buildViewFrustum(const Matrix4f& view, const Matrix4f& projection);
    /// Box-shaped volume (an orthographic view); front and back are z values in the transform's frame.
    void buildBoxFrustum(const Matrix4f& transform, float left, float right, float bottom, float top,
                         float front, float back);

    bool cullSphere(const Vec3f& centre, float radius) const;
    bool cullBox(const BoundingBox& box) const;
    bool cullConvex(const Vec3f* points, unsigned count) const;
    bool cullFrustum(const Frustum& other) const;

    void calcAABB(Vec3f& min, Vec3f& max) const;
    /// A tight sphere around a perspective frustum.
    void calcBoundingSphere(Vec3f& centre, float& radius) const;

private:
    Plane _planes[PlaneCount];
    Vec3f _origin;
    Vec3f _corners[kCornerCount];
};

/// True when the cone (apex, unit direction, height, base radius) lies entirely on the inner side
/// of the plane.
bool cullPlaneCone(const Plane& plane, const Vec3f& apex, const Vec3f& direction, float height, float radius);

} // namespace r3dBgfx
