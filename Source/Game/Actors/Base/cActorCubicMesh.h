#pragma once

#include "Core/render/cRenderResource.h"
#include "Core/world/cActorMesh.h"
#include "Game/Terrain/sSunShadowSample.h"

#include <string>

class cGameWorldHmap;

/// The game's mesh actor: the engine's mesh actor with an optional second model drawn at the same
/// transform, a blob shadow from the lightmapper, a private material that carries the terrain's sun
/// shadow at the actor's place, buoyancy on water, and the hook through which bullets report a hit.
///
/// Main thread only; its physics update is the mesh actor's, which does nothing.
class cActorCubicMesh : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorCubicMesh, Tovk::cActorMesh)
public:
    static void registerClass();

    static constexpr float kWaterDrag = 100.0f; ///< Per second and unit of mass, against the motion.
    static constexpr float kWaterLift = 12.0f;  ///< Upward gravity under the water line.
    static constexpr float kGravity = -11.0f;   ///< The body's gravity out of water.
    static constexpr int kSplashParticles = 6;

    ~cActorCubicMesh() override;

    void update(float dt) override;
    /// The model node or the second model node.
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void setRenderNodeTransform() override;
    /// A bullet hit the actor; nothing here.
    virtual void handleBulletHit(Tovk::vec3 position, Tovk::vec3 direction, float damage);

    bool getFloats() const { return mFloats; }
    void setFloats(bool floats) { mFloats = floats; }
    bool getDynamicBatching() const { return mDynamicBatching; }
    void setDynamicBatching(bool on) { mDynamicBatching = on; }
    std::string getShadowCasterTemplate() const { return mShadowCasterTemplate; }
    void setShadowCasterTemplate(const char* name) { mShadowCasterTemplate = name ? name : ""; }
    std::string getRenderModel2Filename() const { return mRenderModel2Filename; }
    void setRenderModel2Filename(const char* name) { mRenderModel2Filename = name ? name : ""; }
    /// The world box's centre less the position, "x y, z"; empty without a model node.
    std::string getBBC() const;
    /// The world box's size, "x y, z"; empty without a model node.
    std::string getBBS() const;

    /// The mesh actor keeps a node wrapper even when the model file gave no model; only a wrapper
    /// with a node counts as a model.
    bool hasModelNode() const;
    Tovk::cRenderNodeModel* getSecondModelNode() const { return mSecondModelNode; }
    int getShadowCasterId() const { return mShadowCasterId; }
    float getSunShadowFactor() const { return mSunShadowFactor; }
    bool hasSplashed() const { return mSplashed; }
    const Tovk::cRenderResMaterial& getInstanceMaterial() const { return mInstanceMaterial; }

protected:
    /// Floats the body on the water line of a heightmap world.
    void handleWaterBuoyancy(float dt);
    /// The world as a heightmap world, or null; cast once for each world the actor is in.
    cGameWorldHmap* heightmapWorld() const;

    Tovk::cRenderNodeModel* mSecondModelNode = nullptr; ///< Owned; from mRenderModel2Filename.
    std::string mRenderModel2Filename;                  ///< Empty: no second model.
    int mShadowCasterId = -1;                           ///< Lightmapper slot; -1 none.
    std::string mShadowCasterTemplate;
    Tovk::cRenderResMaterial mInstanceMaterial; ///< Unnamed, given to the model node at create.
    bool mFloats = false;
    bool mSplashed = false; ///< The splash of falling into water has been played.
    bool mDynamicBatching = false;
    float mSunShadowFactor = 1.0f;     ///< 0 in full terrain shadow to 1 in full sun.
    sSunShadowSample mSunShadowSample; ///< Where mSunShadowFactor was last sampled.

private:
    mutable const Tovk::cGameWorld* mCastWorld = nullptr; ///< The world mHeightmapWorld was cast from.
    mutable cGameWorldHmap* mHeightmapWorld = nullptr;

    void moveShadowCaster(const float* matrix);
    void splash();
};
