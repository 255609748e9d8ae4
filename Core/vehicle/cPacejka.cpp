/*
 * Turns a wheel's slip and load into a tyre force, with calculate as the entry point. It merges
 * slip angle and slip ratio into one magnitude, soft-limits the load, evaluates the force curve
 * once and then splits that single force into lateral and longitudinal shares. Results go straight
 * into the wheel: slip magnitude, tyre force and ground basis are overwritten, while tyre torque
 * and free-rolling spin are added to, so they build up over repeated calls.
 */
#include "Core/vehicle/cPacejka.h"

#include "Core/physics/BulletMath.h"
#include "Core/vehicle/BulletWheelSim.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tovk
{

namespace
{

constexpr float kHalfPi = 1.5707963f;
constexpr float kLockedSlip = 0.0001f;       ///< |(1 − κ)/κ| below it: the wheel does not turn.
constexpr float kMinCombinedSlip = 0.00001f; ///< g² at or below it counts as a locked wheel.
constexpr float kMaxSlipReduction = 0.9f;    ///< The longitudinal share never takes more of g.

/// P0 to P40 after construction.
constexpr float kDefaults[cPacejka::kParamCount] = {
    1.3f, 0.0f,    1.3f,   10.0f,   23.35f, 0.0f,    0.0f,    0.0f, 0.0f, 0.0f, // 0 to 9
    0.0f, 6650.0f, 1.001f, 0.0009f, 1.0f,   2063.0f, 3765.0f, 0.0f, 0.0f, 0.0f, // 10 to 19
    0.0f, 1.0f,    1.0f,   1.0f,    0.0f,   0.0f,    10.0f,   0.0f, 0.1f, 0.0f, // 20 to 29
    0.5f, 0.0f,    0.0f,   2000.0f, 0.0f,   0.0f,    1.0f,    1.0f, 1.0f, 1.0f, // 30 to 39
    1.0f,                                                                       // 40
};

// Zero counts as positive, so the result is never 0.
float signOf(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

} // namespace

cPacejka::cPacejka()
{
    std::copy(std::begin(kDefaults), std::end(kDefaults), mParams);
}

void cPacejka::setParam(int id, float value)
{
    // Other ids are ignored silently. Id 37, the shape multiplier, can be set here, yet getParam
    // gives 0 for it.
    if (id >= 0 && id < kSettableParams)
        mParams[id] = value;
}

float cPacejka::getParam(int id) const
{
    return id >= 0 && id < kReadableParams ? mParams[id] : 0.0f;
}

void cPacejka::setMultipliers(float shape, float peak, float rolling)
{
    mParams[kShapeMultiplier] = shape;
    mParams[kPeakMultiplier] = peak;
    mParams[kRollingMultiplier] = rolling;
}

float cPacejka::calculateEffectiveLoad(float value, float limit, float blend)
{
    // The arctangent has slope 1 at zero and approaches limit for large values; limit must not be
    // 0. With value 1, limit 1 and blend 0.5, saturated is 0.639 and the result 0.639 * 0.5 + 1 *
    // 0.5 = 0.82.
    const float saturated = std::atan(value * kHalfPi / limit) / kHalfPi * limit;
    return saturated * blend + std::min(value, limit) * (1.0f - blend);
}

float cPacejka::pacejkaForce(float slip, float load, float speed, float, float, float stiffness) const
{
    const float* p = mParams;
    // Grip fades with speed and halves when speed equals P33. With the defaults it is 1.3 at rest
    // and 1.3 * 2000 / 2050 = 1.268 at speed 50.
    const float peak = (p[2] * p[40] * p[38] + p[1] * load) * p[33] / (std::fabs(speed) + p[33]);
    // Dividing by P0 * peak cancels both factors near zero slip, so stiffness sets the initial
    // slope there and peak only the height of the curve. Neither P0 nor peak may be 0.
    const float x = stiffness / (p[0] * peak) * (p[10] + slip + p[9] * load);
    const float curvature = p[8] + p[7] * load + p[6] * load * load;
    const float force = peak * load * std::sin(p[0] * p[37] * std::atan(x + curvature * (std::atan(x) - x)));
    // calculate applies the direction afterwards, so a negative value would push the wrong way;
    // the sine can turn negative at large slip once P0 * P37 exceeds 2.
    return std::max(0.0f, force);
}

float cPacejka::slipMagnitude(float slipAngle, float slipRatio) const
{
    // Must come first, because the next test divides by the slip ratio.
    if (slipRatio == 0.0f)
        return std::fabs(slipAngle);
    // Holds for a slip ratio within about 0.0001 of 1; the slip angle is then left out.
    if (std::fabs((1.0f - slipRatio) / slipRatio) < kLockedSlip)
        return std::fabs(slipRatio);
    const float sine = std::sin(slipAngle);
    const float combined = std::sqrt(slipRatio * slipRatio + sine * sine);
    // The sign makes the curve asymmetric: with P28 at 0.1 and no slip angle, a ratio of 0.5 gives
    // 0.546 but -0.5 gives 0.454. The limit in the return keeps at least a tenth of the combined
    // slip.
    const float longitudinal =
        mParams[28] * signOf(slipRatio) * calculateEffectiveLoad(std::fabs(slipRatio), 1.0f, 0.5f);
    return combined + std::max(-kMaxSlipReduction * combined, longitudinal);
}

void cPacejka::calculate(float load, BulletWheelSim* wheel, const btMatrix3x3& wheelBasis,
                         const btVector3& groundNormal) const
{
    const float alpha = wheel->mSlipAngle;
    const float kappa = wheel->mSlipRatio;
    const float speed = wheel->mLongitudinalSpeed;
    const float magnitude = slipMagnitude(alpha, kappa);
    wheel->mSlipMagnitude = magnitude;
    // Without slip only the magnitude is written; force, torque, spin and ground basis keep their
    // earlier values.
    if (magnitude <= 0.0f)
        return;

    const float* p = mParams;
    const float effective = calculateEffectiveLoad(load, p[11], p[14]);
    // The first term uses the raw load, the second the limited one. With the defaults the first
    // stays at 23.35 up to a load of 2063 and is about 20.1 at 3000, while the second is at most 1
    // for a load that is not negative.
    const float stiffness =
        std::max(p[4] * std::min(1.0f, (p[15] + p[16]) / (p[16] + load)), p[21] - effective * p[3]);
    const float force = pacejkaForce(magnitude, effective, speed, 0.0f, 0.0f, stiffness);

    float lateral = 0.0f;
    float longitudinal = 0.0f;
    const float sine = std::sin(alpha);
    const float combined2 = kappa * kappa + sine * sine;
    const bool locked = kappa != 0.0f && std::fabs((1.0f - kappa) / kappa) < kLockedSlip;
    // With no slip ratio the whole force acts sideways, whatever the size of the angle.
    if (kappa == 0.0f)
    {
        lateral = signOf(alpha);
    }
    else if (locked || combined2 <= kMinCombinedSlip)
    {
        // Cosine and sine already form a unit vector, which avoids dividing by a combined slip
        // near zero.
        longitudinal = -signOf(kappa) * std::cos(alpha);
        lateral = sine;
    }
    else
    {
        // Normalised so that both shares together carry exactly force: a ratio of 0.3 and a sine
        // of 0.4 give -0.6 and 0.8.
        const float combined = std::sqrt(combined2);
        longitudinal = -kappa / combined;
        lateral = sine / combined;
    }

    const float radius = wheel->getRadius();
    // Taken before P36 and the rolling term come in, so neither affects the wheel's torque. The
    // radius must not be 0 for the division below.
    wheel->mTyreTorque += force * longitudinal * radius;
    wheel->mFreeRollingSpin -= speed / radius;

    // The ground frame: the axle laid into the contact plane (pointing to the wheel's left), the
    // normal, and their cross product (pointing backwards). Its longitudinal axis points backwards,
    // so a driving tyre gives a negative longitudinal component.
    const btVector3 forward = wheelBasis.getColumn(2);
    btVector3 side = forward.cross(groundNormal);
    // When the wheel's forward axis is parallel to the normal the cross product vanishes and
    // cannot be normalised; the wheel's own left axis stands in.
    if (side.length2() < SIMD_EPSILON)
        side = -wheelBasis.getColumn(0);
    side.normalize();
    btSetCol(wheel->mGroundBasis, 0, side);
    btSetCol(wheel->mGroundBasis, 1, groundNormal);
    btSetCol(wheel->mGroundBasis, 2, side.cross(groundNormal));
    // P36 scales the lateral part alone. The rolling term grows with load and speed and keeps the
    // sign of speed.
    wheel->mTyreForce.setValue(force * lateral * p[36], 0.0f,
                               effective * speed * p[13] * p[39] - force * longitudinal);
}

} // namespace Tovk
