#pragma once

#include "Core/render/cRenderResource.h"

namespace Tovk
{
class cRenderNodeMote;
}
class cActorVehicle;

/// The ground dust of one wheel: one effect per ground kind, of which the one under the wheel emits
/// while the wheel spins on the ground. Main thread only.
class cWheelParticleSystems
{
public:
    static constexpr int kGroundKinds = 7;
    static constexpr int kSplash = 6;
    static constexpr float kEmitSpin = 8.0f; ///< rad/s.

    cWheelParticleSystems() = default;
    ~cWheelParticleSystems();
    cWheelParticleSystems(const cWheelParticleSystems&) = delete;
    cWheelParticleSystems& operator=(const cWheelParticleSystems&) = delete;

    void create(cActorVehicle* vehicle, int wheel);
    void update(float dt, int groundType);
    void cleanup();

    /// The effect file of each ground kind; empty for none.
    static const char* const kGroundParticles[kGroundKinds];

    Tovk::cRenderNodeMote* getNode(int groundType) const;

private:
    Tovk::cRenderNodeMote* mNodes[kGroundKinds] = {}; ///< Owned; null for the empty kind.
    cActorVehicle* mVehicle = nullptr;
    int mWheel = 0;
    Tovk::cRenderResMaterial mMaterial;
};
