#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

namespace Tovk
{

class BulletWheelSim;

/// The tyre of the drivetrain simulation, after Pacejka's magic formula: from a wheel's load, slip
/// angle, slip ratio and contact speed it gives the tyre force in the ground plane, the torque the
/// road puts on the wheel and the spin at which the wheel would roll freely.
class cPacejka
{
public:
    static constexpr int kParamCount = 41;
    static constexpr int kSettableParams = 38; ///< setParam takes ids below this.
    static constexpr int kReadableParams = 37; ///< getParam gives ids below this.

    cPacejka();

    void setParam(int id, float value);
    /// 0 for an id the formulas' readers may not see.
    float getParam(int id) const;
    void setExtraFriction(float friction) { mParams[kExtraFriction] = friction; }
    void setMultipliers(float shape, float peak, float rolling);

    /// The magic formula's force for a slip magnitude under a load at a contact speed; never negative.
    float pacejkaForce(float slip, float load, float speed, float, float, float stiffness) const;
    /// The load with its saturating part blended in: value soft-limited towards limit.
    static float calculateEffectiveLoad(float value, float limit, float blend);
    /// The wheel's tyre force (ground frame: lateral, vertical, longitudinal), its tyre torque and its
    /// free-rolling term, from its slip values; wheelBasis holds the wheel's right, up and forward
    /// axes as columns and groundNormal the contact normal.
    void calculate(float load, BulletWheelSim* wheel, const btMatrix3x3& wheelBasis,
                   const btVector3& groundNormal) const;

private:
    static constexpr int kShapeMultiplier = 37;
    static constexpr int kPeakMultiplier = 38;
    static constexpr int kRollingMultiplier = 39;
    static constexpr int kExtraFriction = 40;

    float slipMagnitude(float slipAngle, float slipRatio) const;

    float mParams[kParamCount];
};

} // namespace Tovk
