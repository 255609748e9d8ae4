#pragma once

#include "Core/object/weak_ptr.h"
#include "Core/world/cActor.h"
#include "Game/Level/cNode.h"
#include "Game/Level/cNode_Actor_Property.h"

#include <string>
#include <vector>

class cNodeTemplate_Actor;

/// An actor of an actor template. create() makes the actor by class name, gives it the node's
/// transform, uid and property values (the template's, then the node's own), wires the script links
/// whose source it is and adds it to the level's world, which owns it.
class cNode_Actor : public cNode
{
public:
    /// The property that receives the template's full name when the actor's class has it.
    static constexpr const char* kShadowCasterTemplate = "ShadowCasterTemplate";

    explicit cNode_Actor(unsigned templateId) : cNode(templateId) {}
    ~cNode_Actor() override = default;

    eNodeType::Enum getType() const override { return eNodeType::Actor; }
    void getWorldBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void getLocalBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void create() override { create(true); }
    /// Resets a living actor instead of making a second one.
    void create(bool addToWorld);
    /// Takes the living actor out of its world and forgets it.
    void destroy() override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    void updateTransform() override;

    /// Replaces the node's value of that property, or appends it.
    void setProperty(const char* name, const char* value);
    /// The node's own value (the template's is not consulted), or `defaultValue`.
    const char* getPropertyValue(const char* name, const char* defaultValue) const;
    void removeProperty(const char* name);
    /// Appends the level node index of a script link that touches this node.
    void addLink(int index) { mLinks.push_back(index); }

    Tovk::cActor* getActor() const { return mActor.get(); }
    const std::vector<cNode_Actor_Property>& getProperties() const { return mProperties; }
    const std::vector<int>& getLinks() const { return mLinks; }

private:
    Tovk::cActor* makeActor(const cNodeTemplate_Actor& actorTemplate);
    void setProperties(Tovk::cActor& actor, const cNodeTemplate_Actor& actorTemplate);
    void wireLinks(Tovk::cActor& actor);

    Tovk::weak_ptr<Tovk::cActor> mActor;           ///< The world owns it.
    std::vector<cNode_Actor_Property> mProperties; ///< Override the template's, in order.
    std::vector<int> mLinks;                       ///< Indices into the level's node list.
};
