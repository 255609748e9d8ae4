#include "Core/object/shared_ptr.h"
#include "Core/world/cActorMesh.h"
#include "Game/Actors/Cameras/cCarCamera2.h"

#include <LinearMath/btQuaternion.h>
#include <gtest/gtest.h>

#include <cmath>

using Tovk::vec3;

namespace
{

constexpr float kEps = 1e-5f;

btTransform chassisAt(const btVector3& origin, float yaw = 0.0f)
{
    return btTransform(btQuaternion(btVector3(0, 1, 0), yaw), origin);
}

void expectNear(const vec3& actual, const vec3& expected, float eps = kEps)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

} // namespace

// A chassis at the origin facing +z wants the camera at (0, 0, -11).

TEST(ChaseCamera, LandsExactlyOnTheDesiredPointWhenTheErrorIsSmallerThanAStep)
{
    cCarCamera2 camera;
    camera.mCatchUp = true; // Rate 100: a step covers 100 x 0.1 x 0.25 = 2.5 times the error along the car.
    camera.mPosition = {0.0f, 0.0f, -10.5f};
    camera.follow(chassisAt({0, 0, 0}), 0.0f, 0.0f, 0.1f);
    EXPECT_EQ(camera.mPosition, (vec3{0.0f, 0.0f, -11.0f}));
}

TEST(ChaseCamera, CorrectsTheSidewaysErrorAtFivePercentOfTheRateAlongTheCar)
{
    cCarCamera2 camera;
    camera.mPosition = {1.0f, 0.0f, -10.0f}; // 1 to the side and 1 too close.
    camera.follow(chassisAt({0, 0, 0}), 0.0f, 0.0f, 0.01f);
    // Rate 1 at rest: step = error share x 1 x 0.01 x 0.25.
    EXPECT_NEAR(camera.mPosition.x, 1.0f - 0.05f * 0.0025f, kEps);
    EXPECT_NEAR(camera.mPosition.z, -10.0f - 0.0025f, kEps);
}

TEST(ChaseCamera, CatchesUpFasterTheFasterTheCarGoes)
{
    struct Case
    {
        float chassisSpeed;
        bool catchUp;
        float rate;
    } cases[] = {{0.0f, false, 1.0f}, {0.5f, false, 1.0f}, {30.0f, false, 30.0f}, {2.0f, true, 100.0f}};
    for (const Case& c : cases)
    {
        cCarCamera2 camera;
        camera.mCatchUp = c.catchUp;
        camera.mPosition = {0.0f, 0.0f, -5.0f}; // 6 too close, along the car.
        camera.follow(chassisAt({0, 0, 0}), 0.0f, c.chassisSpeed, 0.001f);
        EXPECT_NEAR(camera.mPosition.z, -5.0f - 6.0f * c.rate * 0.001f * 0.25f, kEps) << c.chassisSpeed;
    }
}

TEST(ChaseCamera, NeverEndsFartherThanItsDistanceFromTheChassis)
{
    for (const vec3& start : {vec3{100, 50, 100}, vec3{-40, 0, 3}, vec3{0, -30, 0}})
    {
        cCarCamera2 camera;
        camera.mLateralFollow = 0.0f;
        camera.mLongitudinalFollow = 0.0f;
        camera.mPosition = start;
        camera.follow(chassisAt({3, 2, 1}), 0.0f, 0.0f, 0.016f);
        const vec3 offset = camera.mPosition - vec3{3, 2, 1};
        EXPECT_NEAR(offset.length(), 11.0f, 1e-4f);
        // Clamped along the line from the chassis, so the direction is the start's.
        const vec3 wanted = (start - vec3{3, 2, 1}).normalized();
        expectNear(offset.normalized(), wanted, 1e-4f);
    }
}

TEST(ChaseCamera, SwingsToTheFrontOnlyWhileReversingFastWithAStraightView)
{
    struct Case
    {
        float signedSpeed;
        float yawOffset;
        bool reverseView;
        float startDirection;
        float expected; // After 0.5 s.
    } cases[] = {
        {-2.0f, 0.0f, true, 1.0f, 1.0f},    // Too slow: stays.
        {-4.0f, 0.0f, true, 1.0f, 0.9f},    // 0.2 per second toward the front.
        {-4.0f, 0.01f, true, 1.0f, 1.0f},   // Turned by a drag: stays.
        {-4.0f, 0.0f, false, 1.0f, 1.0f},   // Swing not allowed.
        {-4.0f, 0.0f, true, -0.95f, -1.0f}, // Not past the front.
        {1.0f, 0.0f, true, -0.5f, -0.4f},   // Forward again: back at the same rate.
        {0.0f, 0.0f, true, 0.95f, 1.0f},    // Not past behind.
        {-2.0f, 0.0f, true, -0.5f, -0.5f},  // Slow reversing keeps a swung camera.
    };
    for (const Case& c : cases)
    {
        cCarCamera2 camera;
        camera.mYawOffset = c.yawOffset;
        camera.mReverseView = c.reverseView;
        camera.mDirection = c.startDirection;
        camera.follow(chassisAt({0, 0, 0}), c.signedSpeed, 0.0f, 0.5f);
        EXPECT_NEAR(camera.mDirection, c.expected, kEps) << c.signedSpeed << " from " << c.startDirection;
    }
}

TEST(ChaseCamera, DistanceAndHeightEaseToTheirBasesAndStopThere)
{
    cCarCamera2 camera;
    camera.mDistance = 20.0f;
    camera.mHeight = 1.0f;
    camera.mPosition = {0.0f, 0.0f, -11.0f};
    camera.follow(chassisAt({0, 0, 0}), 0.0f, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ(camera.mDistance, 18.0f);
    EXPECT_FLOAT_EQ(camera.mHeight, 3.0f);
    camera.follow(chassisAt({0, 0, 0}), 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera.mDistance, 11.0f);
    EXPECT_FLOAT_EQ(camera.mHeight, 4.0f);
}

TEST(ChaseCamera, AYawOffsetOrbitsTheDesiredPoint)
{
    // Turned a quarter about the vertical, the desired point of a car facing +z is at (-11, 0, 0).
    cCarCamera2 camera;
    camera.mYawOffset = float(M_PI / 2);
    camera.mPosition = {-10.9f, 0.0f, 0.0f};
    camera.follow(chassisAt({0, 0, 0}), 0.0f, 0.0f, 0.1f); // Rate 100 for a large yaw offset.
    expectNear(camera.mPosition, {-11.0f, 0.0f, 0.0f}, 1e-4f);
}

TEST(ChaseCamera, PlaceBehindIgnoresTheSwingAndTheOrbit)
{
    cCarCamera2 camera;
    camera.mYawOffset = 1.0f;
    camera.mDirection = -1.0f;
    camera.mDistance = 3.0f;
    camera.mHeight = 9.0f;
    // Turned +90 degrees about y the car faces +x and its up stays +y.
    camera.placeBehind(chassisAt({5, 1, 2}, float(M_PI / 2)));
    expectNear(camera.mPosition, {5.0f - 11.0f, 1.0f + 4.0f, 2.0f});
    EXPECT_EQ(camera.mDistance, 11.0f);
    EXPECT_EQ(camera.mHeight, 4.0f);
    EXPECT_EQ(camera.mDirection, -1.0f);
}

TEST(ChaseCamera, WithoutATargetNothingMoves)
{
    cCarCamera2 camera;
    camera.mPosition = {1, 2, 3};
    camera.mDistance = 30.0f;
    camera.update(0.1f);
    camera.cameraToBasePos();
    vec3 eye{7, 7, 7};
    vec3 target{8, 8, 8};
    camera.getPosTarget(&eye, &target);
    EXPECT_EQ(camera.mPosition, (vec3{1, 2, 3}));
    EXPECT_EQ(camera.mDistance, 30.0f);
    EXPECT_EQ(eye, (vec3{7, 7, 7}));
    EXPECT_EQ(target, (vec3{8, 8, 8}));
}

TEST(RopeCamera, HangsAtItsLengthFromThePointAboveTheTarget)
{
    Tovk::shared_ptr<Tovk::cActorMesh> target(new Tovk::cActorMesh());
    target->setPosition({10.0f, 0.0f, 0.0f});
    cCarCamera camera;
    camera.setTarget(target.get(), {0.0f, 3.0f, 4.0f}); // Length 5.
    camera.setPosition({10.0f, 5.0f, -20.0f});          // Straight behind the point (10, 5, 0).
    camera.update(0.1f);
    vec3 position;
    vec3 lookAt;
    camera.getParams(position, lookAt);
    expectNear(position, {10.0f, 5.0f, -5.0f});
    expectNear(lookAt, {10.0f, 0.0f, 0.0f});

    camera.mFixedHeight = 2.0f;
    camera.update(0.1f);
    camera.getParams(position, lookAt);
    EXPECT_FLOAT_EQ(position.y, 2.0f);

    // Standing on the point itself, the rope has no direction: the camera stays on it, finite.
    camera.mFixedHeight = 0.0f;
    camera.setPosition({10.0f, 5.0f, 0.0f});
    camera.update(0.1f);
    camera.getParams(position, lookAt);
    expectNear(position, {10.0f, 5.0f, 0.0f});
}
