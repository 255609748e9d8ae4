/*
 * Keeps an arrow model near the top of the view and turns its yaw from one objective to the next.
 * The overloads that take a world read it into a view and leave the work to those that take the
 * view. While the previous and next targets agree, update follows the target directly; otherwise
 * it starts a turn, which updateIndicator steps until it makes the two agree again.
 */
#include "Game/World/Effects/cComponent3dArrow.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Game/World/Effects/sObjectiveView.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/eGameCameraMode.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kAlmostPi = 3.1415925f; ///< One float step below pi: a half turn goes the plain way.
constexpr float kFullTurn = 6.283185f;

// How far down the ray through the top of the view the arrow floats: low in the near chase camera,
// high in the far one where the car is small on screen.
float heightAlongRay(int cameraMode)
{
    switch (cameraMode)
    {
    case eGameCameraMode::Chase:
        return 1.75f;
    case eGameCameraMode::FarChase:
        return 10.0f;
    default:
        return 2.5f;
    }
}

} // namespace

void cComponent3dArrow::registerClass()
{
    Reflect::begin();
}

// Expects angles as atan2 gives them. When the plain way is the longer one, a full turn is added
// to the smaller angle, and if that is from, the caller's variable changes: from -3 to 3 makes
// from 3.283 and returns -0.283. The caller must therefore add the result to the changed value.
float cComponent3dArrow::shortestTurn(float& from, float to)
{
    if (std::fabs(from - to) < kAlmostPi)
        return to - from;
    if (from < to)
    {
        from += kFullTurn;
        return to - from;
    }
    return to + kFullTurn - from;
}

void cComponent3dArrow::place(float yaw)
{
    if (!mModelNode)
        return;
    const float shown = float(double(yaw) + M_PI);
    mModelNode->setTransform(mArrowPosition.x, mArrowPosition.y, mArrowPosition.z, 0.0f, shown, 0.0f, mScale,
                             mScale, mScale);
}

void cComponent3dArrow::setArrowPos(cGameWorldFreeRoam* world)
{
    sObjectiveView view;
    if (world && objectiveView(world, view))
        setArrowPos(view);
}

void cComponent3dArrow::setArrowPos(const sObjectiveView& view)
{
    if (!view.camera)
        return;
    float ox, oy, oz, dx, dy, dz;
    view.camera->unproject(0.5f, 1.0f, &ox, &oy, &oz, &dx, &dy, &dz);
    Tovk::vec3 d(dx, dy, dz);
    if (d.lengthSquared() > 0.0f)
        d.normalize();
    // Height has a factor of its own, so the camera mode raises or lowers the arrow without
    // changing its horizontal reach.
    mArrowPosition = Tovk::vec3(ox + kDistanceAlongRay * d.x, oy + heightAlongRay(view.cameraMode) * d.y,
                                oz + kDistanceAlongRay * d.z);
}

void cComponent3dArrow::create(Tovk::cGameWorld* world, const char* modelFile)
{
    sObjectiveView view;
    if (world && objectiveView(world, view))
        create(view, modelFile);
}

void cComponent3dArrow::create(const sObjectiveView& view, const char* modelFile)
{
    mTargetAngle = std::atan2(mNextTarget.x - view.vehiclePosition.x, mNextTarget.z - view.vehiclePosition.z);
    // Later calls keep the first model, whatever file they name, and just place it anew.
    if (!mModelNode)
    {
        Tovk::cRenderResModel model(modelFile, 0);
        model.loadWithGeometry();
        mModelNode = std::make_unique<Tovk::cRenderNodeModel>(view.renderWorld, model);
        mPreviousTarget = mNextTarget;
    }
    setArrowPos(view);
    place(mTargetAngle);
}

void cComponent3dArrow::setNextPos(Tovk::vec3 target)
{
    // The origin stands for no objective yet. Making the previous target equal to the first one
    // keeps update from starting a turn.
    const bool first = mNextTarget.x == 0.0f && mNextTarget.y == 0.0f && mNextTarget.z == 0.0f;
    mNextTarget = target;
    if (first)
        mPreviousTarget = target;
}

void cComponent3dArrow::update(Tovk::cGameWorld* world, float dt, bool immediate)
{
    sObjectiveView view;
    if (world && objectiveView(world, view))
        update(view, dt, immediate);
}

void cComponent3dArrow::update(const sObjectiveView& view, float dt, bool immediate)
{
    Tovk::vec3 h(mNextTarget.x - view.vehiclePosition.x, 0.0f, mNextTarget.z - view.vehiclePosition.z);
    const float length = h.length();
    // The target angle is frozen during a turn, because updateIndicator interpolates toward it.
    // Right over the objective there is no direction, so the last angle stands.
    if (length > 0.0f && !mTurning)
    {
        h = h / length;
        mTargetAngle = std::atan2(h.x, h.z);
        if ((mPreviousTarget - mNextTarget).lengthSquared() == 0.0f || immediate)
        {
            setArrowPos(view);
            place(mTargetAngle);
            mShownAngle = mTargetAngle;
        }
        else
        {
            mTurnProgress = 0.0f;
            mTurning = true;
        }
    }
    if (mTurning)
        updateIndicator(&view, dt);
}

void cComponent3dArrow::updateIndicator(Tovk::cGameWorld* world, float dt)
{
    sObjectiveView view;
    const bool freeRoam = world && objectiveView(world, view);
    // Outside free roam the turn still runs out, without moving the model.
    updateIndicator(freeRoam ? &view : nullptr, dt);
}

void cComponent3dArrow::updateIndicator(const sObjectiveView* view, float dt)
{
    mTurnProgress = std::min(1.0f, mTurnProgress + kTurnRate * dt);
    float from = mShownAngle;
    const float delta = shortestTurn(from, mTargetAngle);
    const float angle = from + mTurnProgress * delta;
    if (view && mModelNode)
    {
        setArrowPos(*view);
        place(angle);
    }
    // A turn across the half-turn seam can end a full turn away from the target angle, so progress
    // has to end it too. Storing the target angle brings the next start back into atan2's range.
    if (angle == mTargetAngle || mTurnProgress >= 1.0f)
    {
        mTurning = false;
        mShownAngle = mTargetAngle;
        mPreviousTarget = mNextTarget;
    }
}

void cComponent3dArrow::destroy()
{
    mModelNode.reset();
}
