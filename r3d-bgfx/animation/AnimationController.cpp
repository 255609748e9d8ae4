/*
 * Blends up to 16 animation stages into the relative transforms of the registered nodes.
 * setupAnimStage and registerNode look up, by name hash, the entity each stage plays on each node,
 * and updateActiveList orders the stages by layer. animate then works only when _dirty is set,
 * either copying baked frames or mixing poses node by node. _heldStage and _heldFrame remember a
 * whole frame the nodes already hold, so whatever changes the mapping or the active list has to
 * reset them.
 */
#include "r3d-bgfx/animation/AnimationController.h"

#include "r3d-bgfx/modules/Modules.h"

#include <algorithm>
#include <cmath>

namespace r3dBgfx
{

namespace
{

constexpr uint32_t kNameHashFactor = 65599;
/// A layer whose weights sum to less than this adds nothing.
constexpr float kMinWeightSum = 1e-6f;

float dot(const Quaternion& a, const Quaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

/// Normalised linear interpolation along the shorter arc.
Quaternion nlerp(const Quaternion& a, Quaternion b, float t)
{
    // q and -q are the same rotation; flipping b when the dot product is negative keeps the blend
    // from going the long way round.
    if (dot(a, b) < 0.0f)
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion q(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.w + t * (b.w - a.w));
    const float length = std::sqrt(dot(q, q));
    if (length > 0.0f)
        q = Quaternion(q.x / length, q.y / length, q.z / length, q.w / length);
    return q;
}

Quaternion inverse(const Quaternion& q)
{
    const float norm = dot(q, q);
    if (norm <= 0.0f)
        return q;
    return Quaternion(-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm);
}

Vec3f lerp(const Vec3f& a, const Vec3f& b, float t)
{
    return a + (b - a) * t;
}

/// The frame an animation time falls on, and how far it is towards the next. The time runs in
/// frames; a negative (or not-a-number) time holds the first frame, and one beyond the 32-bit
/// range holds the last frame number that range can count.
uint32_t frameNumber(float time, float& fraction)
{
    fraction = 0.0f;
    // The negated comparison is also true for not-a-number, which time <= 0 would let through.
    if (!(time > 0.0f))
        return 0;
    // As a float this limit is 2^32, so every smaller value fits the conversion below, which would
    // be undefined beyond it.
    if (time >= 4294967295.0f)
        return UINT32_MAX;
    const float whole = std::trunc(time);
    fraction = time - whole;
    return uint32_t(whole);
}

struct Pose
{
    Quaternion rotation;
    Vec3f translation;
    Vec3f scale;
};

Pose framePose(const Frame& frame)
{
    return {frame.rotQuat, frame.transVec, frame.scaleVec};
}

/// translation x rotation x scale.
Matrix4f composePose(const Pose& pose)
{
    Matrix4f m(pose.rotation);
    for (unsigned row = 0; row < 3; ++row)
    {
        m.at(0, row) *= pose.scale.x;
        m.at(1, row) *= pose.scale.y;
        m.at(2, row) *= pose.scale.z;
    }
    m.at(3, 0) = pose.translation.x;
    m.at(3, 1) = pose.translation.y;
    m.at(3, 2) = pose.translation.z;
    return m;
}

/// The timer of statistic 104, running for the controller's work while the option asks for it.
class AnimationTiming
{
public:
    AnimationTiming()
    {
        if (Modules::config().TimeStatistics)
            mTimer = Modules::stats().getTimer(EngineStats::AnimationTime);
        if (mTimer)
            mTimer->setEnabled(true);
    }
    ~AnimationTiming()
    {
        // Runs on every way out of animate once the timing object exists, early returns included.
        if (mTimer)
            mTimer->setEnabled(false);
    }
    AnimationTiming(const AnimationTiming&) = delete;
    AnimationTiming& operator=(const AnimationTiming&) = delete;

private:
    Timer* mTimer = nullptr;
};

} // namespace

uint32_t AnimationController::hashName(const std::string& name)
{
    // For "ab" this gives 97 * 65599 + 98 = 6363201. The cast keeps bytes above 127 positive where
    // char is signed.
    uint32_t hash = 0;
    for (const char c : name)
        hash = hash * kNameHashFactor + static_cast<unsigned char>(c);
    return hash;
}

AnimationController::AnimationController()
{
    // A stage is listed at most once, so the list never outgrows this.
    _activeStages.reserve(kStageCount);
}

void AnimationController::registerNode(IAnimatableNode* node)
{
    _nodes.push_back(AnimCtrlNode{node, {}});
    for (unsigned stage = 0; stage < kStageCount; ++stage)
        mapAnimRes(unsigned(_nodes.size() - 1), stage);
}

void AnimationController::clearNodeList()
{
    _nodes.clear();
    _heldStage = kNoHeldPose;
}

void AnimationController::mapAnimRes(unsigned nodeIndex, unsigned stage)
{
    _dirty = true;
    _heldStage = kNoHeldPose;
    if (nodeIndex >= _nodes.size() || stage >= kStageCount)
        return;
    AnimCtrlNode& ctrlNode = _nodes[nodeIndex];
    const AnimStage& animStage = _stages[stage];
    // Cleared first, so each early return below leaves the stage not reaching the node.
    ctrlNode.entities[stage] = nullptr;
    if (!animStage.anim || !ctrlNode.node)
        return;
    if (animStage.startNodeHash != 0)
    {
        bool reached = false;
        for (IAnimatableNode* n = ctrlNode.node; n && !reached; n = n->getANParent())
            reached = hashName(n->getANName()) == animStage.startNodeHash;
        if (!reached)
            return;
    }
    // This points into the animation's own entity list and goes stale when that is reloaded or
    // released; remapReloadedStages compares generations to renew it.
    ctrlNode.entities[stage] = animStage.anim->findEntity(hashName(ctrlNode.node->getANName()));
}

bool AnimationController::setupAnimStage(int stage, AnimationResource* anim, int layer,
                                         const std::string& startNode, bool additive)
{
    if (stage < 0 || stage >= kStageCount)
    {
        Modules::setError("Invalid stage in r3dSetupModelAnimStage");
        return false;
    }
    AnimStage& animStage = _stages[stage];
    animStage.anim = anim;
    animStage.layer = layer;
    animStage.startNodeHash = hashName(startNode);
    animStage.additive = additive;
    animStage.mappedGeneration = anim ? anim->getGeneration() : 0;
    for (unsigned n = 0; n < _nodes.size(); ++n)
        mapAnimRes(n, unsigned(stage));
    updateActiveList();
    // For a null anim this call is refused and its result ignored: clearing a stage succeeds and
    // keeps the old time and weight.
    setAnimParams(stage, 0.0f, 1.0f);
    return true;
}

bool AnimationController::setAnimParams(int stage, float time, float weight)
{
    if (stage < 0 || stage >= kStageCount)
    {
        Modules::setError("Invalid stage in r3dSetModelAnimParams");
        return false;
    }
    AnimStage& animStage = _stages[stage];
    if (!animStage.anim)
        return false;
    animStage.animTime = time;
    animStage.weight = weight;
    _dirty = true;
    return true;
}

void AnimationController::updateActiveList()
{
    _heldStage = kNoHeldPose;
    _activeStages.clear();
    // With stages 0, 1 and 2 on layers 0, 2 and 0 the list becomes 1, 2, 0.
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        if (!_stages[stage].anim || _stages[stage].additive)
            continue;
        // Highest layer first; within a layer the later stage comes first.
        auto at = std::find_if(_activeStages.begin(), _activeStages.end(),
                               [&](int listed) { return _stages[listed].layer <= _stages[stage].layer; });
        _activeStages.insert(at, stage);
    }
    // Additive stages go last whatever their layer, because they add to the pose the others have
    // built.
    for (int stage = 0; stage < kStageCount; ++stage)
        if (_stages[stage].anim && _stages[stage].additive)
            _activeStages.push_back(stage);
}

void AnimationController::remapReloadedStages()
{
    // The stages' animations lie scattered in memory, and in nearly every frame none was reloaded.
    const unsigned anyGeneration = AnimationResource::getAnyGeneration();
    if (anyGeneration == _checkedAnyGeneration)
        return;
    _checkedAnyGeneration = anyGeneration;
    for (const int stage : _activeStages)
    {
        AnimStage& animStage = _stages[stage];
        if (animStage.mappedGeneration == animStage.anim->getGeneration())
            continue;
        animStage.mappedGeneration = animStage.anim->getGeneration();
        for (unsigned n = 0; n < _nodes.size(); ++n)
            mapAnimRes(n, unsigned(stage));
    }
}

bool AnimationController::animate(bool allowFast)
{
    if (!_dirty || _activeStages.empty())
        return false;
    AnimationTiming timing;
    // Has to come before _dirty is cleared and the held frame is compared: mapping again sets
    // _dirty and drops the held pose, so a reloaded animation is posed even on an unchanged frame.
    remapReloadedStages();
    const bool snap = Modules::config().SnapAnimation && allowFast;
    _dirty = false;
    // A walk clip advances less than one frame per drawn frame: the whole frame it falls on is then
    // the one every node already holds.
    if (snap && _activeStages.size() == 1)
    {
        float fraction;
        const int stage = _activeStages[0];
        const uint32_t frame = frameNumber(_stages[stage].animTime, fraction);
        if (stage == _heldStage && frame == _heldFrame)
            return false;
        _heldStage = stage;
        _heldFrame = frame;
    }
    else
    {
        _heldStage = kNoHeldPose;
    }
    for (AnimCtrlNode& ctrlNode : _nodes)
        animateNode(ctrlNode, snap);
    return true;
}

void AnimationController::animateNode(AnimCtrlNode& ctrlNode, bool snap)
{
    // Copies the matrix baked at load; the stage's weight and additive flag play no part here.
    if (snap && _activeStages.size() == 1)
    {
        const AnimStage& stage = _stages[_activeStages[0]];
        const AnimResEntity* entity = ctrlNode.entities[_activeStages[0]];
        if (!entity || entity->frames.empty())
            return;
        float fraction;
        // Time wraps at the entity's own length: frame 32 of 30 plays frame 2.
        const uint32_t frame = frameNumber(stage.animTime, fraction) % uint32_t(entity->frames.size());
        ctrlNode.node->getANRelTransRef() = entity->frames[frame].bakedTransMat;
        return;
    }

    // Share of the pose left for the current layer. An upper layer of weight 0.75 leaves 0.25, so
    // a lower one with a single stage of weight 1 is mixed in with 0.25 * (1 / 1) = 0.25.
    float remaining = 1.0f;
    float weightSum = 0.0f;
    bool haveLayer = false;
    int layer = 0;
    bool contributed = false;
    Pose sum;
    for (size_t listed = 0; listed < _activeStages.size(); ++listed)
    {
        const int stageIndex = _activeStages[listed];
        const AnimStage& stage = _stages[stageIndex];
        if (!haveLayer || stage.layer != layer)
        {
            // What the layers above took is no longer available to this one.
            remaining *= 1.0f - std::min(weightSum, 1.0f);
            haveLayer = true;
            layer = stage.layer;
            // The layer's full weight is needed at its first stage, so the loop below looks ahead
            // over the neighbours; the list keeps a layer's non-additive stages together.
            weightSum = stage.weight;
            for (size_t next = listed + 1;
                 next < _activeStages.size() && _stages[_activeStages[next]].layer == layer; ++next)
                weightSum += _stages[_activeStages[next]].weight;
        }
        const AnimResEntity* entity = ctrlNode.entities[stageIndex];
        // The weight test also keeps the division further down away from a sum near zero.
        if (!entity || weightSum < kMinWeightSum || entity->frames.empty())
            continue;

        const uint32_t frameCount = uint32_t(entity->frames.size());
        float fraction;
        const uint32_t i0 = frameNumber(stage.animTime, fraction) % frameCount;
        Pose pose = framePose(entity->frames[i0]);
        if (!snap)
        {
            // The last frame has no successor to blend with: with 30 frames, time 29.5 holds frame
            // 29 and time 30 starts again at frame 0.
            const uint32_t i1 = i0 + 1 < frameCount ? i0 + 1 : i0;
            const Pose next = framePose(entity->frames[i1]);
            pose.rotation = nlerp(pose.rotation, next.rotation, fraction);
            pose.translation = lerp(pose.translation, next.translation, fraction);
            pose.scale = lerp(pose.scale, next.scale, fraction);
        }

        if (!stage.additive)
        {
            // The first stage to reach the node is taken whole; its weight shows only in how much
            // later ones replace. Weights 1 and 3 on one top layer give the second 3 / 4, leaving
            // the first a quarter.
            if (!contributed)
                sum = pose;
            else
            {
                const float w = remaining * (stage.weight / weightSum);
                sum.rotation = nlerp(sum.rotation, pose.rotation, w);
                sum.translation = lerp(sum.translation, pose.translation, w);
                sum.scale = lerp(sum.scale, pose.scale, w);
            }
        }
        else
        {
            const Pose reference = framePose(entity->frames[0]);
            // With no other stage reaching the node, the difference is added to the
            // animation's own reference pose.
            if (!contributed)
                sum = reference;
            const float w = stage.weight;
            // The turn from the reference to this frame, multiplied on the right so that it acts
            // in the node's own axes.
            const Quaternion delta = inverse(reference.rotation) * pose.rotation;
            sum.rotation = nlerp(sum.rotation, sum.rotation * delta, w);
            sum.translation += (pose.translation - reference.translation) * w;
            // Scale changes by ratio: a sum of 2 with pose / reference of 1.5 at weight 0.5
            // becomes 2 + 0.5 * (3 - 2) = 2.5.
            for (unsigned axis = 0; axis < 3; ++axis)
                sum.scale[axis] +=
                    w * (sum.scale[axis] * (pose.scale[axis] / reference.scale[axis]) - sum.scale[axis]);
        }
        contributed = true;
    }
    // A node that no stage reached keeps the transform it had.
    if (contributed)
        ctrlNode.node->getANRelTransRef() = composePose(sum);
}

} // namespace r3dBgfx
