#pragma once

class btTypedConstraint;

namespace Tovk
{

/// Owns one physics constraint. A body it links may die first: the body then disables it and takes it
/// out of its world, and keeps its own memory alive for as long as the world, so the constraint never
/// reaches freed memory.
class BulletConstraint
{
public:
    explicit BulletConstraint(btTypedConstraint* constraint) : mConstraint(constraint) {}
    ~BulletConstraint();
    BulletConstraint(const BulletConstraint&) = delete;
    BulletConstraint& operator=(const BulletConstraint&) = delete;

    btTypedConstraint* getConstraint() const { return mConstraint; }

private:
    btTypedConstraint* mConstraint; ///< Owned.
};

} // namespace Tovk
