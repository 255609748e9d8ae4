#pragma once

#include "Core/object/weak_ptr.h"
#include "Game/Level/cNode.h"

#include <string>

namespace Tovk
{
class cRenderNodeModel;
} // namespace Tovk

/// A script link: when the source actor raises its event, the target actor's action runs with the
/// parameter, after the delay, once or every time. The source actor node wires it when it creates
/// its actor; the link itself only shows a red line in an editor world.
class cNode_ScriptLink : public cNode
{
public:
    static constexpr float kLineThickness = 0.12f;

    /// Ends that are not both actor nodes are logged; the link is made all the same.
    cNode_ScriptLink(cLevel* level, cNode* source, cNode* target, unsigned uid);
    ~cNode_ScriptLink() override;

    eNodeType::Enum getType() const override { return eNodeType::ScriptLink; }
    void getWorldBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void getLocalBB(Tovk::vec3& centre, Tovk::vec3& size) override;
    void create() override;
    void destroy() override;
    bool hasRenderNode(Tovk::cRenderNode* node) override;
    /// A link stands where its ends are.
    void setPosition(const Tovk::vec3&, bool) override {}
    void setOrientation(const Tovk::quat&, bool) override {}
    void setScale(float, bool) override {}
    void updateTransform() override;

    /// True when either end is gone or detached from its level.
    bool empty() const;
    /// Points an end that is `old` at `replacement`.
    void replaceNode(cNode* old, cNode* replacement);
    /// Exchanges the ends and forgets the event and the action, which belonged to the other ends.
    void swapNodes();
    /// An end's position; the origin when it is gone.
    Tovk::vec3 getSourcePos() const;
    Tovk::vec3 getTargetPos() const;

    cNode* getSource() const { return mSource.get(); }
    cNode* getTarget() const { return mTarget.get(); }
    const std::string& getSourceEvent() const { return mSourceEvent; }
    const std::string& getTargetAction() const { return mTargetAction; }
    const std::string& getParameter() const { return mParameter; }
    float getDelay() const { return mDelay; }
    bool isOneShot() const { return mOneShot; }
    void setSourceEvent(const char* name) { mSourceEvent = name ? name : ""; }
    void setTargetAction(const char* name) { mTargetAction = name ? name : ""; }
    void setParameter(const char* text) { mParameter = text ? text : ""; }
    void setDelay(float seconds) { mDelay = seconds; }
    void setOneShot(bool once) { mOneShot = once; }

private:
    void placeAtMidpoint();

    Tovk::weak_ptr<cNode> mSource;
    std::string mSourceEvent;
    Tovk::weak_ptr<cNode> mTarget;
    std::string mTargetAction;
    std::string mParameter;
    float mDelay = 0.0f; ///< s.
    bool mOneShot = true;
    Tovk::cRenderNodeModel* mRenderNode = nullptr; ///< Owned; the editor's line.
};
