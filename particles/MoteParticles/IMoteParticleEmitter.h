/*
 * Defines the abstract interface through which a host drives an emitter, with the same calls
 * serving live emitters and the prototypes derived from it. Since all of it is virtual, adding,
 * removing or reordering functions changes the binary interface, and host and library must then be
 * rebuilt together.
 */
#pragma once

#include "particles/MoteParticles/CMoteCreatedParticle.h"

namespace MoteParticles
{

class IMoteCollisionObject;

/// A live emitter as its host sees it: moved, prepared and drawn once per frame.
class IMoteParticleEmitter
{
public:
    struct SVector
    {
        float x, y, z;
    };

    virtual void Reset() = 0;
    virtual int Render() = 0;
    // A derived class that declares just one overload of a name hides the others for calls made
    // through its own type.
    virtual int Render(int count, int random) = 0;
    virtual void Prepare(float t, float dt) = 0;
    virtual void Prepare(float t, float dt, float x, float y, float z, int emit) = 0;
    virtual void Move(float t, float dt) = 0;
    virtual bool IsVolumeEmitter() = 0;
    virtual const char* GetName() = 0;
    // The parameter is not const, so a caller needs a modifiable matrix here, unlike for the two
    // setters below.
    virtual void SetCameraMatrix(float m[4][4]) = 0;
    virtual void SetLocalMatrix(const float m[3][4]) = 0;
    virtual void SetDirectionMatrix(const float m[3][3]) = 0;
    virtual void SetAirVector(float x, float y, float z) = 0;
    virtual void GetAirVector(float& x, float& y, float& z) = 0;
    virtual void SetShapeAxisVector(float x, float y, float z) = 0;
    virtual void GetShapeAxisVector(float& x, float& y, float& z) = 0;
    virtual void SetTintColor(float r, float g, float b, float a) = 0;
    virtual void GetTintColor(float& r, float& g, float& b, float& a) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    virtual void GetColor(float& r, float& g, float& b, float& a) = 0;
    virtual void SetEmissionRate(float rate) = 0;
    virtual float GetEmissionRate() = 0;
    virtual bool HasParticles() = 0;
    virtual int GetNumParticles() = 0;
    // The object's destructor is protected, so it cannot be deleted through this pointer and its
    // lifetime remains the host's concern.
    virtual void AddCollisionObject(IMoteCollisionObject* object) = 0;
    virtual void SetOffset(float x, float y, float z) = 0;
    virtual void GetOffset(float& x, float& y, float& z) = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() = 0;
    virtual void SetParticleCreationCallback(MoteParticleCreationCallback callback, void* data) = 0;
    virtual void SetUserData(void* data) = 0;
    virtual void* GetUserData() = 0;
    virtual float GetContainerRadius() = 0;
    virtual bool HasInfiniteLife() = 0;
    // Being public and virtual, it lets the owner of a created emitter delete it through this
    // interface.
    virtual ~IMoteParticleEmitter() = default;
    virtual SVector GetOffset() = 0;
    virtual int GetFPS() = 0;
};

} // namespace MoteParticles
