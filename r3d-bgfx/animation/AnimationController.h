#pragma once

#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/animation/IAnimatableNode.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

/// One animation played on one layer with a time and a weight; with a start node it reaches only
/// that node and its descendants; an additive stage adds its difference from its first frame.
struct AnimStage
{
    SmartResPtr<AnimationResource> anim;
    int layer = 0;
    uint32_t startNodeHash = 0; ///< 0: every node
    float animTime = 0.0f;      ///< in frames
    float weight = 0.0f;
    bool additive = false;
    unsigned mappedGeneration = 0; ///< the animation's generation when its entities were mapped
};

/// An animated node with the entity each stage plays on it.
struct AnimCtrlNode
{
    IAnimatableNode* node = nullptr;
    const AnimResEntity* entities[16] = {}; ///< by stage; null where the stage does not reach it
};

/// A model's animation stages, blended into the relative transforms of its animated nodes.
class AnimationController
{
public:
    static constexpr int kStageCount = 16;

    /// h = h * 65599 + byte over the name's bytes, in 32-bit arithmetic; "" hashes to 0.
    static uint32_t hashName(const std::string& name);

    AnimationController();

    void registerNode(IAnimatableNode* node);
    /// Room for that many nodes, so that registering a model's nodes grows the list once.
    void reserveNodes(std::size_t count) { _nodes.reserve(count); }
    void clearNodeList();
    /// Finds the entity the stage plays on the node.
    void mapAnimRes(unsigned nodeIndex, unsigned stage);

    /// Plays anim (null for none) on the stage from time 0 at weight 1; false for a stage outside 0 to 15.
    bool setupAnimStage(int stage, AnimationResource* anim, int layer, const std::string& startNode,
                        bool additive);
    /// False for a stage outside 0 to 15 and for a stage without animation.
    bool setAnimParams(int stage, float time, float weight);
    /// Blends the active stages into every node's relative transform; false (and nothing done)
    /// unless something changed and some stage is active. allowFast permits whole frames; a single
    /// stage taken in whole frames whose time still falls on the frame the nodes hold changes nothing.
    bool animate(bool allowFast);
    /// A node's relative transform was set from outside, so the next animate poses every node again.
    void invalidatePose() { _heldStage = kNoHeldPose; }

    const AnimStage& getStage(int stage) const { return _stages[stage]; }
    const std::vector<int>& getActiveStages() const { return _activeStages; }
    const std::vector<AnimCtrlNode>& getNodes() const { return _nodes; }
    bool isDirty() const { return _dirty; }

private:
    void updateActiveList();
    /// Maps again every stage whose animation was reloaded or freed since it was mapped.
    void remapReloadedStages();
    void animateNode(AnimCtrlNode& ctrlNode, bool snap);

    static constexpr int kNoHeldPose = -1;

    AnimStage _stages[kStageCount];
    std::vector<int> _activeStages;
    std::vector<AnimCtrlNode> _nodes;
    bool _dirty = false;
    /// The stage whose whole frame _heldFrame every node holds since the last animate; kNoHeldPose
    /// when the nodes may hold anything else (blended, remapped or set from outside).
    int _heldStage = kNoHeldPose;
    uint32_t _heldFrame = 0; ///< Before it is taken modulo an entity's frame count.
    /// AnimationResource::getAnyGeneration when the stages were last checked for a reload: while it
    /// holds, no stage's animation need be read to learn that it was not reloaded.
    unsigned _checkedAnyGeneration = AnimationResource::getAnyGeneration();
};

} // namespace r3dBgfx
