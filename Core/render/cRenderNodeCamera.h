#pragma once

#include "Core/math/matrix4.h"
#include "Core/math/vec3.h"
#include "Core/math/vec4.h"
#include "Core/render/cRenderNode.h"

namespace Tovk
{

class cRenderResPipeline;
class cRenderResTexture;

/// The engine's camera: a camera node with its projection in engine terms, a viewport that follows
/// the window, and the screen questions of game code. Screen points run from 0 to 1 across the
/// viewport, y upward; the camera looks along its own -z.
class cRenderNodeCamera : public cRenderNode
{
public:
    enum eFlags : unsigned char
    {
        RelativeViewport = 2, ///< the viewport is a fraction of the window
        AspectFollowsViewport = 4,
        BuffersFollowViewport = 8 ///< the pipeline's render buffers take the viewport's size
    };

    /// Under the world's root (the scene root without a world); 90 degrees, 4:3, 1 to 1000, start view 1.
    cRenderNodeCamera(cRenderWorld* world, const cRenderResPipeline& pipeline, unsigned flags);
    /// Wraps a camera node: relative viewport (0, 0, 1, 1) whose aspect it follows.
    explicit cRenderNodeCamera(int handle);
    ~cRenderNodeCamera() override;

    /// fov is the full vertical angle in degrees; the shifts are in half extents of the near plane.
    void setProjection(float fov, float aspect, float nearDist, float farDist, float shiftX, float shiftY);
    void setAov(float fov);
    void setAspect(float aspect);
    void setupProjection();

    void setViewport(float x, float y, float width, float height);
    void onViewportSizeChanged();
    void setStartViewID(int id);
    void setPipeline(const cRenderResPipeline& pipeline);
    /// Null renders to the screen.
    void setOutputTexture(const cRenderResTexture* texture);
    void setFrustumPlaneOffset(int plane, float offset);
    void setViewTransform(const matrix4& m);
    void render();

    vec3 getEyePos() const;
    /// The camera's z axis, which points away from the view direction.
    vec3 getEyeDir() const;
    vec3 getEyeUpDir() const;
    /// The point in view space.
    void transform(float x, float y, float z, float* vx, float* vy, float* vz) const;
    /// The clip-space point, not divided.
    vec4 project(float x, float y, float z) const;
    /// The screen point; false (both 0) behind the camera, false also before the near plane.
    bool project(float x, float y, float z, float* sx, float* sy) const;
    /// The ray of a screen point from the near plane's depth to the far plane's, not normalised.
    void pickRay(float sx, float sy, float* ox, float* oy, float* oz, float* dx, float* dy, float* dz) const;
    void unproject(float sx, float sy, float* ox, float* oy, float* oz, float* dx, float* dy,
                   float* dz) const;
    /// A point in window pixels.
    void unprojectP(float px, float py, float* ox, float* oy, float* oz, float* dx, float* dy,
                    float* dz) const;
    int pickR3DNode(float sx, float sy, float* hx, float* hy, float* hz);
    cRenderNode* pickNode(float sx, float sy, float* hx, float* hy, float* hz);
    /// The number of nodes inside the part of the view that the screen rectangle covers.
    int frustumTest(float x0, float y0, float x1, float y1);
    /// The model of the index-th result of the last test, 0 when none.
    int getFrustumTestResultR3D(int index) const;
    cRenderNode* getFrustumTestResult(int index) const;

    float getFov() const { return mFov; }
    float getAspect() const { return mAspect; }
    float getNear() const { return mNear; }
    float getFar() const { return mFar; }
    float getShiftX() const { return mShiftX; }
    float getShiftY() const { return mShiftY; }
    unsigned char getFlags() const { return mFlags; }

private:
    void followWindow();
    matrix4 getAbsolute() const;
    matrix4 getProjection() const;

    float mFov = 0.0f;    ///< degrees, full vertical angle
    float mAspect = 0.0f; ///< width / height
    float mNear = 0.0f;
    float mFar = 0.0f;
    float mShiftX = 0.0f;
    float mShiftY = 0.0f;
    float mViewport[4] = {}; ///< x, y, width, height as last given
    unsigned char mFlags = 0;
};

/// m = T(target) · R(y, -yaw°) · R(x, -pitch°) · T(0, 0, distance): an orbit around the target.
void matrix4SetObjectViewTransform(matrix4& m, float tx, float ty, float tz, float distance, float yaw,
                                   float pitch);
/// The world transform of a camera at eye looking at target.
void matrix4SetLookAtTransform(matrix4& m, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                               float targetZ, float upX, float upY, float upZ);

} // namespace Tovk
