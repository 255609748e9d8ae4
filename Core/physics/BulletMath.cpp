/*
 * Helpers on Bullet vectors and matrices that change frames, fill matrix columns and limit
 * lengths.
 */
#include "Core/physics/BulletMath.h"

btVector3 btTransmul(const btTransform& t, const btVector3& v)
{
    return v * t.getBasis(); // row vector times the basis: the transpose applied to v
}

btVector3 btPointToLocalSpace(const btTransform& t, const btVector3& p)
{
    return btTransmul(t, p - t.getOrigin());
}

void btSetCol(btMatrix3x3& m, int column, const btVector3& v)
{
    m[0][column] = v.getX();
    m[1][column] = v.getY();
    m[2][column] = v.getZ();
}

// The direction is kept: length 10 with a limit of 5 scales v by 0.5.
void btVector3SetMaxLength(btVector3& v, float maxLength)
{
    const float length = v.length();
    if (length > maxLength)
    {
        v *= maxLength / length;
        v.setW(0.0f);
    }
}
