#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Tovk
{
class BulletRigidBody;
class cGameWorld;
class cRenderNodeModel;
} // namespace Tovk

class cGameWorldHmap;

/// A registered kind of debris: its model, its physics description and its scale.
class cMeshParticleType
{
public:
    /// The model resource of mModel, looked up by name at the first emission and held from then on:
    /// a death throws many pieces of one type at once.
    Tovk::cRenderResModel& modelResource();

    std::string mModel;
    std::string mPhysics; ///< Empty for none.
    int mId = 0;
    float mScale = 1.0f;

private:
    Tovk::cRenderResModel mModelResource; ///< No handle until the first emission.
};

/// One piece of debris. With a rigid body it bounces and rolls on its own mesh shape; without one it
/// falls under a simple gravity that stops on the terrain, where gore flattens out.
class cMeshParticleEntry
{
public:
    static constexpr float kMaxTilt = 0.1f;          ///< Radians, drawn in [-0.1, 0.1) at creation.
    static constexpr float kSpinSlowdown = 10.0f;    ///< Radians per second while falling.
    static constexpr float kGroundSpreadRate = 1.5f; ///< Per second while resting.

    /// The model is loaded, with its geometry, when it is not.
    cMeshParticleEntry(float life, Tovk::vec3 position, Tovk::quat orientation, float scale,
                       Tovk::cRenderResModel& model, const std::string& physics, Tovk::cGameWorld* world);
    /// Deletes the node and the body.
    ~cMeshParticleEntry();
    cMeshParticleEntry(const cMeshParticleEntry&) = delete;
    cMeshParticleEntry& operator=(const cMeshParticleEntry&) = delete;

    void update(float dt);
    /// The built-in motion of a particle without a body.
    void stepSimulation(float dt);

    float mLife = 0.0f;   ///< s the particle lives.
    float mAge = 0.0f;    ///< s lived.
    float mHeight = 0.0f; ///< Of the model's local box; 0 without a node.
    float mScale = 1.0f;
    Tovk::vec3 mRenderOffset;                     ///< Added to the drawn position; y goes down while sinking.
    std::unique_ptr<Tovk::BulletRigidBody> mBody; ///< Null for a simulated particle.
    std::unique_ptr<Tovk::cRenderNodeModel> mNode; ///< Dynamically batched.
    Tovk::vec3 mPosition;                          ///< Simulated particles only.
    Tovk::vec3 mVelocity;
    Tovk::vec3 mGravity;
    float mSpinAngle = 0.0f;                 ///< Radians about y.
    cGameWorldHmap* mTerrainWorld = nullptr; ///< Null: no ground test.
    bool mSpreadsOnGround = false;
    float mGroundSpread = 1.0f;
    float mTiltX = 0.0f;
    float mTiltZ = 0.0f;
    bool mLanded = false;
    bool mSpinning = false;

private:
    /// Position, tilt, spin and scale, as stepSimulation places the node.
    using tPlacement = std::array<float, 9>;

    /// Remembers the placement; false when the node already stands there. A particle at rest is
    /// placed the same way frame after frame, and placing it again would only make the renderer redo
    /// its transforms.
    bool changesPlacement(const tPlacement& placement);

    tPlacement mPlacement{};
    bool mPlaced = false;
};

/// Short-lived 3D debris of a world: gore voxels, dust, sparks, shell casings, box parts and loose
/// vehicle parts. Near the end of its life a particle sinks into the ground, then it goes. Main thread
/// only; updated once a frame with the world's scaled frame time.
class cMeshParticleSystem
{
public:
    static constexpr float kSimulatedGravity = -10.0f; ///< Units per second squared.

    explicit cMeshParticleSystem(Tovk::cGameWorld* world);
    /// Deletes every type and every live particle.
    ~cMeshParticleSystem();
    cMeshParticleSystem(const cMeshParticleSystem&) = delete;
    cMeshParticleSystem& operator=(const cMeshParticleSystem&) = delete;

    /// Registers a type and preloads its physics mesh.
    void addType(int id, std::string model, std::string physics, float scale);
    /// The first type of that id, or null.
    cMeshParticleType* getTypeByID(int id);

    // An unknown type id emits nothing.
    void emitParticle(Tovk::vec3 position, Tovk::vec3 velocity, int type, float life);
    void emitParticle(Tovk::vec3 position, Tovk::quat orientation, Tovk::vec3 velocity,
                      Tovk::vec3 angularVelocity, int type, float life);
    void emitParticle(Tovk::vec3 position, Tovk::vec3 velocity, Tovk::vec3 angularVelocity, int type,
                      float life);
    /// `physical` gives it the type's body; `spin` turns a particle without one about y.
    void emitParticleColor(Tovk::vec3 position, Tovk::vec3 velocity, Tovk::vec3 angularVelocity,
                           Tovk::vec3 colour, int type, float life, bool physical, bool spreads, float spin);
    cMeshParticleEntry* emitUserParticle(std::string model, std::string physics, Tovk::vec3 position,
                                         Tovk::quat orientation, Tovk::vec3 velocity,
                                         Tovk::vec3 angularVelocity, float life);

    void update(float dt);
    /// Ends every live particle.
    void cleanUp();

    /// The last seconds of a particle's life, during which it sinks away; 0 does not sink.
    float getSinkTime() const { return mSinkTime; }
    void setSinkTime(float seconds) { mSinkTime = seconds; }
    const std::vector<cMeshParticleEntry*>& getParticles() const { return mParticles; }

private:
    /// How many pieces ahead of the one updated each stage of prefetchAhead works.
    static constexpr size_t kPrefetchEntryAhead = 8;
    static constexpr size_t kPrefetchNodeAhead = 6;
    static constexpr size_t kPrefetchSceneNodeAhead = 4;
    static constexpr size_t kPrefetchSubNodesAhead = 2;

    /// Asks for the memory of the pieces ahead of piece i: the piece, then its node and body, then the
    /// scene's node, then the model's meshes its placement marks.
    void prefetchAhead(size_t i) const;

    std::vector<cMeshParticleEntry*> mParticles; ///< Owned, in emission order.
    std::vector<cMeshParticleType*> mTypes;      ///< Owned.
    Tovk::cGameWorld* mWorld = nullptr;
    float mSinkTime = 0.0f;
};
