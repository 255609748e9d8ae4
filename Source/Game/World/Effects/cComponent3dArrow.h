#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cObject.h"
#include "Core/render/cRenderNode.h"

#include <memory>

namespace Tovk
{
class cGameWorld;
} // namespace Tovk

class cGameWorldFreeRoam;
struct sObjectiveView;

/// A 3D arrow that floats in front of the camera near the top of the view and turns about the
/// vertical so that it points along the ground from the player's vehicle to an objective. Yaw toward a
/// target is atan2(dx, dz) of the horizontal offset from the vehicle. Main thread only.
class cComponent3dArrow : public Tovk::cObject
{
    TOVK_OBJECT(cComponent3dArrow, Tovk::cObject)
public:
    static void registerClass();

    static constexpr float kTurnRate = 5.0f;         ///< Progress per second: a turn lasts 0.2 s.
    static constexpr float kDistanceAlongRay = 5.0f; ///< Horizontal units from the camera.
    static constexpr float kScale = 0.2f;

    /// Makes the model once and places it; only in a free-roam world.
    void create(Tovk::cGameWorld* world, const char* modelFile);
    /// The objective; the first one shows without a turn.
    void setNextPos(Tovk::vec3 target);
    /// One frame; `immediate` snaps to a new direction instead of turning.
    void update(Tovk::cGameWorld* world, float dt, bool immediate);
    /// One step of a turn.
    void updateIndicator(Tovk::cGameWorld* world, float dt);
    /// Recomputes the arrow position from the camera's ray through the middle of the top edge.
    void setArrowPos(cGameWorldFreeRoam* world);
    /// Deletes the model node.
    void destroy();

    // The same steps on a view already read from the world.
    void create(const sObjectiveView& view, const char* modelFile);
    void update(const sObjectiveView& view, float dt, bool immediate);
    void updateIndicator(const sObjectiveView* view, float dt);
    void setArrowPos(const sObjectiveView& view);

    /// The yaw change that turns from `from` to `to` the shorter way round.
    static float shortestTurn(float& from, float to);

    bool isTurning() const { return mTurning; }
    float getShownAngle() const { return mShownAngle; }
    float getTargetAngle() const { return mTargetAngle; }
    Tovk::vec3 getArrowPosition() const { return mArrowPosition; }
    Tovk::cRenderNodeModel* getModelNode() const { return mModelNode.get(); }

private:
    void place(float yaw);

    std::unique_ptr<Tovk::cRenderNodeModel> mModelNode;
    float mShownAngle = 0.0f;   ///< Radians; the yaw shown when no turn is under way, and a turn's start.
    float mTargetAngle = 0.0f;  ///< Radians toward the next target.
    float mTurnProgress = 0.0f; ///< 0 to 1 during a turn.
    bool mTurning = false;
    Tovk::vec3 mPreviousTarget; ///< The target that the shown angle belongs to.
    Tovk::vec3 mNextTarget;
    Tovk::vec3 mArrowPosition;
    float mScale = kScale;
};
