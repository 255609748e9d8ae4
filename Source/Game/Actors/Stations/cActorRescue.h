#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cActor.h"
#include "Core/world/cActorEvent.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
}
class cActorRescueNpc;

/// A rescue area: a circle on the ground, red while zombies are near it and green when it is clear.
/// When it is clear and the player's vehicle comes close, a person (spawned from NpcTemplate) walks to
/// the vehicle; when the person reaches it, the area raises "Rescued" and disappears. A person who
/// gives up and walks home is replaced on the next approach.
class cActorRescue : public Tovk::cActor
{
    TOVK_OBJECT(cActorRescue, Tovk::cActor)
public:
    static void registerClass();

    static constexpr const char* kEditorModel = "editor/models/mission_rescue.r3d";
    static constexpr const char* kAreaModel = "models/gameobjects/rescue_area.r3d";
    static constexpr float kColourRise = 4.0f; ///< Per second.
    static constexpr float kColourFall = 2.0f; ///< Per second.

    cActorRescue();
    ~cActorRescue() override;

    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void update(float dt) override;
    void setPosition(const Tovk::vec3& position) override;
    void setScale(float scale) override;
    /// The circle keeps the orientation it was made with.
    void setOrientation(const Tovk::quat&) override {}
    bool hasRenderNode(Tovk::cRenderNode* node) override;

    /// Whether a zombie of the world's target list stands within the radius of the circle's centre.
    void checkZombies();

    std::string getNpcTemplate() const { return mNpcTemplate; }
    void setNpcTemplate(const char* name) { mNpcTemplate = name ? name : ""; }
    Tovk::vec3 getCircleOffset() const { return mCircleOffset; }
    void setCircleOffset(const Tovk::vec3& offset);

    Tovk::vec3 getCircleCentre() const { return mPosition + mCircleOffset; }
    float getRadius() const { return mRadius; }
    bool areZombiesNear() const { return mZombiesNear; }
    bool isRescued() const { return mRescued; }
    cActorRescueNpc* getNpc() const { return mNpc.get(); }
    float getRed() const { return mRed; }
    float getGreen() const { return mGreen; }
    Tovk::cRenderNodeModel* getAreaNode() const { return mAreaNode; }
    Tovk::cActorEvent& getRescuedEvent() { return mRescuedEvent; }

private:
    void placeArea();
    void paintArea();

    Tovk::cRenderNodeModel* mEditorNode = nullptr; ///< Owned; only in editor mode.
    Tovk::cRenderNodeModel* mAreaNode = nullptr;   ///< Owned.
    float mRadius = 15.0f;
    Tovk::weak_ptr<cActorRescueNpc> mNpc;
    bool mZombiesNear = true;
    bool mRescued = false;
    Tovk::vec3 mCircleOffset{0.0f, 0.0f, 0.0f}; ///< The circle's centre from the actor.
    Tovk::cActorEvent mRescuedEvent;
    std::string mNpcTemplate = "rescue_npc";
    Tovk::cRenderResMaterial mAreaMaterial; ///< The circle's own, for its colour.
    float mRed = 1.0f;
    float mGreen = 0.0f;
};
