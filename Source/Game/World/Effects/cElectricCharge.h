#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActorMesh.h"

/// A lightning link between two meshes for a number of seconds; the world draws it while both ends
/// live and time remains.
class cElectricCharge
{
public:
    cElectricCharge(Tovk::cActorMesh* a, Tovk::cActorMesh* b) : mA(a), mB(b) {}

    Tovk::weak_ptr<Tovk::cActorMesh> mA;
    Tovk::weak_ptr<Tovk::cActorMesh> mB;
    float mSeconds = 0.0f; ///< Left.
};
