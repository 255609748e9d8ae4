#pragma once

#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"

class cActorVehicle;

/// The gameplay world's chase camera: it trails the player's vehicle at a set distance and height,
/// lags sideways more than along the car, swings to the front while the car reverses and never
/// strays farther than its distance from the chassis.
///
/// The world steps it from its physics step, on the physics worker; it writes only its own fields,
/// which the main thread reads after joining that step.
class cCarCamera2
{
public:
    cCarCamera2();

    /// Weak: a destroyed vehicle leaves the camera without a target.
    void setTarget(cActorVehicle* vehicle);
    void update(float dt);
    /// The vehicle's position as target; the camera's position raised to the vehicle's y + height.
    /// Only while the camera has a live target.
    void getPosTarget(Tovk::vec3* position, Tovk::vec3* target);
    /// Puts the camera straight behind the vehicle at the base distance and height.
    void cameraToBasePos();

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
};
