#pragma once

#include "Core/object/weak_ptr.h"

#include <LinearMath/btVector3.h>

#include <string>

class btHingeConstraint;
namespace Tovk
{
class PhysicsWorld;
}

/// The description of a hinged flap of a body part: pivot, axis and hinge angle limits (radians).
class cFlapDef
{
public:
    void setPivot(const btVector3& pivot) { mPivot = pivot; }
    void setAxis(const btVector3& axis) { mAxis = axis; }
    /// Lower and upper hinge angle in x and y.
    void setLimit(const btVector3& limit) { mLimit = limit; }
    void setName(const char* name) { mName = name ? name : ""; }
    void setDetachable(bool detachable) { mDetachable = detachable; }

    btVector3 mPivot{0.0f, 0.0f, 0.0f};
    btVector3 mAxis{1.0f, 0.0f, 0.0f};
    btVector3 mLimit{-3.1415927f, 3.1415927f, 0.0f};
    std::string mName = "flap";
    bool mDetachable = false;
};

/// The hinge that holds a flap to its part; removes it from the physics world when it goes.
class cFlap
{
public:
    cFlap(Tovk::PhysicsWorld* world, btHingeConstraint* constraint);
    ~cFlap();
    cFlap(const cFlap&) = delete;
    cFlap& operator=(const cFlap&) = delete;

    void setDetachable(bool detachable) { mDetachable = detachable; }
    /// Of the last solver step; 0 without a constraint.
    float getAppliedImpulse() const;

    btHingeConstraint* mConstraint = nullptr; ///< Owned.
    Tovk::weak_ptr<Tovk::PhysicsWorld> mPhysicsWorld;
    bool mDetachable = false;
};
