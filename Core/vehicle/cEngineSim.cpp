/*
 * Keeps rpm and rad/s in step by writing both in each setter, while reset stops the engine but
 * leaves its idle speed and inertia alone.
 */
#include "Core/vehicle/cEngineSim.h"

namespace Tovk
{

void cEngineSim::setRpm(float rpm)
{
    mRpm = rpm;
    mAngvel = rpm / kRpmPerRadPerSecond;
}

void cEngineSim::setIdleRpm(float rpm)
{
    mIdleRpm = rpm;
    mIdleAngvel = rpm / kRpmPerRadPerSecond;
}

void cEngineSim::setAngvel(float angvel)
{
    mAngvel = angvel;
    mRpm = angvel * kRpmPerRadPerSecond;
}

void cEngineSim::reset()
{
    mAngvel = 0.0f;
    mNextAngvel = 0.0f;
    mRpm = 0.0f;
    mEngineTorque = 0.0f;
    mClutchTorque = 0.0f;
}

} // namespace Tovk
