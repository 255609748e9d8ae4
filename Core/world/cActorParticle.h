#pragma once

#include "Core/world/cActor.h"

#include <string>

namespace Tovk
{

class cRenderNodeMote;
class cRenderWorld;

/// A particle effect placed in a world: one effect node in the world's render world, advanced each
/// frame at a speed multiplier, optionally pre-warmed. Once the effect has run out it starts again in
/// an editor world, or the actor leaves its world when it was asked to. Orientation and scale are
/// kept by the base and do not turn or size the effect. Main thread only.
class cActorParticle : public cActor
{
    TOVK_OBJECT(cActorParticle, cActor)
public:
    static constexpr float kPreWarmStep = 0.016666668f; ///< s per pre-warm step
    static constexpr const char* kDefaultMaterial = "particle.material";
    static constexpr const char* kEditorCubeModel = "editor/models/particle_cube.r3d";

    static void registerClass();

    cActorParticle();
    ~cActorParticle() override;

    void create(cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void setPosition(const vec3& position) override;
    bool hasR3dNode(int handle) override;
    virtual void setLocalBoundingBoxSize(const vec3& size);

    /// Builds the effect node (and the editor cube in an editor world) from the settings.
    void createRenderNode(cRenderWorld* renderWorld);

    std::string getEffectFilename() const { return mEffectFilename; }
    /// A live effect is rebuilt at once from the new file.
    void setEffectFilename(const char* name);
    std::string getMaterialFilename() const { return mMaterialFilename; }
    /// A live effect is rebuilt at once with the new material.
    void setMaterialFilename(const char* name);
    vec3 getEmitterDirection() const { return mEmitterDirection; }
    /// On a live effect only the node takes it; otherwise it waits for the next build.
    void setEmitterDirection(const vec3& direction);
    vec3 getAirVector() const { return mAirVector; }
    /// On a live effect only the node takes it; otherwise it waits for the next build.
    void setAirVector(const vec3& air);
    /// The node's scale; 1 without a node.
    float getEmitterScale() const;
    void setEmitterScale(float scale);
    /// The node's scale only; not kept for a rebuild.
    void setParticleScale(float scale);
    vec3 getLocalBoundingBoxSize() const { return mLocalBoundingBoxSize; }
    bool getEmitting() const { return mEmitting; }
    void setEmitting(bool emitting);
    bool getRemoveOnFinish() const { return mRemoveOnFinish; }
    void setRemoveOnFinish(bool remove) { mRemoveOnFinish = remove; }
    float getPreWarmTime() const { return mPreWarmTime; }
    void setPreWarmTime(float seconds) { mPreWarmTime = seconds; }
    float getSimulationSpeedMul() const { return mSimulationSpeedMul; }
    void setSimulationSpeedMul(float multiplier) { mSimulationSpeedMul = multiplier; }

    cRenderNodeMote* getNode() const { return mNode; }
    int getEditorCube() const { return mEditorCube; }

private:
    void placeNodes();
    bool inEditorWorld() const;

    cRenderNodeMote* mNode = nullptr; ///< Owned; null outside a world.
    int mEditorCube = 0;              ///< Owned node handle under the scene root; 0 for none.
    std::string mEffectFilename;
    std::string mMaterialFilename = kDefaultMaterial;
    float mPreWarmTime = 0.0f;        ///< s simulated at once when the effect is built.
    float mSimulationSpeedMul = 1.0f; ///< Multiplies the frame time the effect advances by.
    bool mHasHadParticles = false;    ///< An effect is finished only after its first particle.
    bool mRemoveOnFinish = false;
    float mEmitterScale = 1.0f;
    vec3 mEmitterDirection{0.0f, 1.0f, 0.0f};
    vec3 mAirVector{1.0f, 0.0f, 0.0f};
    bool mAirVectorSet = false;
    vec3 mLocalBoundingBoxSize{5.0f, 5.0f, 5.0f}; ///< m, half extents of the culling box.
    bool mEmitting = true;
};

} // namespace Tovk
