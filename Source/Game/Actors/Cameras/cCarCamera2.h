#pragma once

#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"

#include <LinearMath/btTransform.h>

class cActorVehicle;
namespace Tovk
{
class cActorMesh;
}

/// The gameplay world's chase camera: it trails the player's vehicle at a set distance and height,
/// lags sideways more than along the car, swings to the front while the car reverses and never
/// strays farther than its distance from the chassis.
///
/// The world steps it from its physics step, on the physics worker; it writes only its own fields,
/// which the main thread reads after joining that step.
class cCarCamera2
{
public:
    static constexpr float kSwingRate = 0.2f;          ///< Direction per second: a full swing takes 10 s.
    static constexpr float kReverseSwingSpeed = -3.0f; ///< Signed speed below which the camera swings.
    static constexpr float kStraightYaw = 0.001f;      ///< Radians; the swing waits for a centred yaw.
    static constexpr float kEaseRate = 20.0f;          ///< Units per second of distance and height.
    static constexpr float kFastYaw = 0.1f;            ///< Radians of yaw offset that catch up fast.
    static constexpr float kFastRate = 100.0f;
    static constexpr float kStepScale = 0.25f;

    cCarCamera2();

    /// Weak: a destroyed vehicle leaves the camera without a target.
    void setTarget(cActorVehicle* vehicle);
    void update(float dt);
    /// The vehicle's position as target; the camera's position raised to the vehicle's y + height.
    /// Only while the camera has a live target.
    void getPosTarget(Tovk::vec3* position, Tovk::vec3* target);
    /// Puts the camera straight behind the vehicle at the base distance and height.
    void cameraToBasePos();

    /// One step after a chassis at `chassis` moving at `signedSpeed` along its forward axis (negative
    /// reversing) with a velocity of length `chassisSpeed`.
    void follow(const btTransform& chassis, float signedSpeed, float chassisSpeed, float dt);
    /// Straight behind a chassis at `chassis`, at the base distance and height.
    void placeBehind(const btTransform& chassis);

    float mLateralFollow = 0.05f;     ///< Share of the sideways error corrected.
    float mLongitudinalFollow = 1.0f; ///< Share of the error along the car.
    float mVerticalFollow = 0.0f;
    float mBaseDistance = 11.0f;
    float mDistance = 11.0f; ///< Moves toward mBaseDistance.
    float mBaseHeight = 4.0f;
    float mHeight = 4.0f;    ///< Moves toward mBaseHeight.
    float mYawOffset = 0.0f; ///< Radians about the vertical: an orbiting camera.
    Tovk::vec3 mPosition;
    Tovk::weak_ptr<cActorVehicle> mTarget;
    float mDirection = 1.0f; ///< 1 behind the car, -1 in front of it.
    bool mReverseView = true;
    bool mCatchUp = false; ///< Catch up at the fast rate.

private:
    /// Turns the camera toward the car's front while it reverses fast enough, back when it drives on.
    void swingForReverse(float signedSpeed, float dt);
};

/// The older rope camera: hangs at a fixed length from a point above its target. Nothing creates it.
class cCarCamera
{
public:
    void setTarget(Tovk::cActorMesh* target, Tovk::vec3 offset);
    void setPosition(Tovk::vec3 position) { mPosition = position; }
    void getParams(Tovk::vec3& position, Tovk::vec3& lookAt) const;
    void update(float dt);

    Tovk::vec3 mPosition;
    Tovk::vec3 mOffset{-5.0f, 0.0f, 0.0f}; ///< Only its length counts: the rope.
    float mLift = 5.0f;                    ///< Height of the rope's point above the target.
    Tovk::vec3 mLookAt;
    Tovk::vec3 mUp{0.0f, 1.0f, 0.0f};
    Tovk::weak_ptr<Tovk::cActorMesh> mTarget;
    float mFixedHeight = 0.0f; ///< Above the target; 0 leaves the height to the rope.
};
