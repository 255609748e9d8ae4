#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

/// The transpose of t's basis times v: a direction taken into t's local frame.
btVector3 btTransmul(const btTransform& t, const btVector3& v);
/// A world point in t's local frame.
btVector3 btPointToLocalSpace(const btTransform& t, const btVector3& p);
/// Writes v into one column (0 to 2) of m.
void btSetCol(btMatrix3x3& m, int column, const btVector3& v);
/// Scales v down to maxLength when it is longer (and sets its fourth component to 0).
void btVector3SetMaxLength(btVector3& v, float maxLength);
