#include "AnimationFixture.h"

#include "r3d-bgfx/modules/StatManager.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace animtest;
using r3dBgfx::AnimationController;
using r3dBgfx::AnimationResource;

namespace
{

/// Four frames of one entity "root" at x = 0, 10, 20, 30.
AnimationFile walk(const char* entity = "root", float step = 10.0f)
{
    AnimationFile file;
    file.frameCount = 4;
    file.entities = {{entity, {atX(0), atX(step), atX(2 * step), atX(3 * step)}}};
    return file;
}

/// One frame holding x (and a uniform scale) for each named entity.
AnimationFile pose(const std::vector<std::string>& entities, float x, float scale = 1.0f)
{
    AnimationFile file;
    file.frameCount = 1;
    for (const std::string& name : entities)
        file.entities.push_back({name, {atX(x, scale)}});
    return file;
}

float translationX(const TestNode& node)
{
    return node.transform.x[12];
}

} // namespace

TEST_F(AnimationTest, TimeBlendsNeighbouringFramesOrTakesWholeOnes)
{
    AnimationResource* anim = loadAnimation(walk());
    struct Case
    {
        float time;
        bool snap;
        bool allowFast;
        float x;
    };
    const Case cases[] = {
        {2.5f, false, true, 25.0f},  // frames 2 and 3 half and half
        {3.5f, false, true, 30.0f},  // the last frame has no next one
        {5.25f, false, true, 12.5f}, // wraps to frames 1 and 2
        {2.5f, true, false, 25.0f},  // snapping needs the caller's leave
        {2.5f, true, true, 20.0f},   // the baked frame, whole
        {5.25f, true, true, 10.0f},
        {-1.5f, false, true, 0.0f}, // a time before the start holds the first frame
        {-1.5f, true, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "time " << c.time << " snap " << c.snap << " fast " << c.allowFast);
        r3dBgfx::Modules::config().SnapAnimation = c.snap;
        TestNode root("root");
        AnimationController controller;
        controller.registerNode(&root);
        ASSERT_TRUE(controller.setupAnimStage(0, anim, 0, "", false));
        ASSERT_TRUE(controller.setAnimParams(0, c.time, 1.0f));
        EXPECT_TRUE(controller.animate(c.allowFast));
        EXPECT_FLOAT_EQ(translationX(root), c.x);
        EXPECT_FLOAT_EQ(root.transform.x[0], 1.0f);
    }
}

TEST_F(AnimationTest, RotationsBlendAlongTheShorterArc)
{
    // From no turn to a quarter turn about z, given with a negative scalar part: half way is an
    // eighth of a turn the short way.
    const float s = std::sin(0.25f * float(M_PI)), c = std::cos(0.25f * float(M_PI));
    Key start, end;
    end.rot[2] = -s;
    end.rot[3] = -c;
    AnimationFile file;
    file.frameCount = 2;
    file.entities = {{"root", {start, end}}};
    AnimationResource* anim = loadAnimation(file);
    r3dBgfx::Modules::config().SnapAnimation = false;
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, anim, 0, "", false);
    controller.setAnimParams(0, 0.5f, 1.0f);
    ASSERT_TRUE(controller.animate(true));
    const float eighth = 0.25f * float(M_PI);
    EXPECT_NEAR(root.transform.x[0], std::cos(eighth), 1e-6f);
    EXPECT_NEAR(root.transform.x[1], std::sin(eighth), 1e-6f);
    EXPECT_NEAR(root.transform.x[4], -std::sin(eighth), 1e-6f);
}

TEST_F(AnimationTest, SingleFrameEntityHoldsItsPoseAtAnyTime)
{
    AnimationFile file;
    file.frameCount = 4;
    file.entities = {{"root", {atX(7)}, true}};
    AnimationResource* anim = loadAnimation(file);
    r3dBgfx::Modules::config().SnapAnimation = false;
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, anim, 0, "", false);
    for (float time : {0.0f, 1.5f, 3.75f, 100.0f})
    {
        controller.setAnimParams(0, time, 1.0f);
        ASSERT_TRUE(controller.animate(true));
        EXPECT_EQ(translationX(root), 7.0f) << time;
    }
}

TEST_F(AnimationTest, StagesShareTheirLayerByWeightAndLeaveTheRestToLowerLayers)
{
    AnimationResource* atZero = loadAnimation(pose({"root"}, 0.0f), "zero");
    AnimationResource* atTen = loadAnimation(pose({"root"}, 10.0f), "ten");
    struct Case
    {
        const char* what;
        int zeroLayer;
        float zeroWeight;
        int tenLayer;
        float tenWeight;
        float x;
    };
    const Case cases[] = {
        // One layer, weights 1 and 1: the first listed (stage 1, x 10) in full, then x 0 at 0.5.
        {"same layer", 0, 1.0f, 0, 1.0f, 5.0f},
        // A layer above takes 0.25 of the pose (x 0); the layer below blends in with 0.75.
        {"layer above", 1, 0.25f, 0, 1.0f, 7.5f},
        // A lone stage of small weight still gives the whole pose.
        {"lone stage", 0, 0.0f, 0, 0.3f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestNode root("root");
        AnimationController controller;
        controller.registerNode(&root);
        controller.setupAnimStage(0, atZero, c.zeroLayer, "", false);
        controller.setupAnimStage(1, atTen, c.tenLayer, "", false);
        controller.setAnimParams(0, 0.0f, c.zeroWeight);
        controller.setAnimParams(1, 0.0f, c.tenWeight);
        ASSERT_TRUE(controller.animate(true));
        EXPECT_FLOAT_EQ(translationX(root), c.x);
    }

    // A layer whose weights sum to nothing leaves the node as it was.
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, atTen, 0, "", false);
    controller.setAnimParams(0, 0.0f, 0.0f);
    ASSERT_TRUE(controller.animate(false));
    EXPECT_EQ(translationX(root), -99.0f);
}

TEST_F(AnimationTest, ActiveStagesRunFromTheHighestLayerWithAdditiveOnesLast)
{
    AnimationResource* anim = loadAnimation(pose({"root"}, 1.0f));
    AnimationController controller;
    const struct
    {
        int stage;
        int layer;
        bool additive;
    } stages[] = {{0, 0, false}, {1, 2, false}, {2, 0, false}, {3, 5, true}, {4, 2, false}, {6, 9, true}};
    for (const auto& s : stages)
        controller.setupAnimStage(s.stage, anim, s.layer, "", s.additive);
    EXPECT_EQ(controller.getActiveStages(), (std::vector<int>{4, 1, 2, 0, 3, 6}));
    controller.setupAnimStage(4, nullptr, 0, "", false);
    EXPECT_EQ(controller.getActiveStages(), (std::vector<int>{1, 2, 0, 3, 6}));
}

TEST_F(AnimationTest, StartNodeLimitsTheStageToItsSubtree)
{
    AnimationResource* anim = loadAnimation(pose({"root", "arm", "hand", "leg"}, 4.0f));
    TestNode root("root");
    TestNode arm("arm", &root);
    TestNode hand("hand", &arm);
    TestNode leg("leg", &root);
    AnimationController controller;
    for (TestNode* node : {&root, &arm, &hand, &leg})
        controller.registerNode(node);
    controller.setupAnimStage(0, anim, 0, "arm", false);
    ASSERT_TRUE(controller.animate(true));
    EXPECT_EQ(translationX(root), -99.0f);
    EXPECT_EQ(translationX(arm), 4.0f);
    EXPECT_EQ(translationX(hand), 4.0f);
    EXPECT_EQ(translationX(leg), -99.0f);
}

TEST_F(AnimationTest, AdditiveStageAddsItsDifferenceFromItsFirstFrame)
{
    // Base pose: x 10, scale 2. The additive animation's first frame is its reference (x 1,
    // scale 1); frame 1 moves to x 3, scales by 3 and turns a quarter about z.
    AnimationResource* base = loadAnimation(pose({"root"}, 10.0f, 2.0f), "base");
    Key reference = atX(1.0f);
    Key turned = atX(3.0f, 3.0f);
    turned.rot[2] = std::sin(0.25f * float(M_PI));
    turned.rot[3] = std::cos(0.25f * float(M_PI));
    AnimationFile file;
    file.frameCount = 2;
    file.entities = {{"root", {reference, turned}}};
    AnimationResource* additive = loadAnimation(file, "additive");

    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, base, 0, "", false);
    controller.setupAnimStage(1, additive, 0, "", true);
    controller.setAnimParams(1, 1.0f, 0.5f);
    ASSERT_TRUE(controller.animate(true));
    // x 10 + 0.5 * (3 - 1); scale 2 + 0.5 * (2 * 3 - 2); half the quarter turn.
    const float scale = 4.0f, eighth = 0.25f * float(M_PI);
    EXPECT_NEAR(translationX(root), 11.0f, 1e-5f);
    EXPECT_NEAR(root.transform.x[0], scale * std::cos(eighth), 1e-5f);
    EXPECT_NEAR(root.transform.x[1], scale * std::sin(eighth), 1e-5f);
    EXPECT_NEAR(root.transform.x[10], scale, 1e-5f);

    // Alone, the additive stage adds its difference to its own reference pose (off the fast
    // path, which copies a lone stage's frame whatever its kind).
    TestNode alone("root");
    AnimationController only;
    only.registerNode(&alone);
    only.setupAnimStage(0, additive, 0, "", true);
    only.setAnimParams(0, 1.0f, 0.5f);
    ASSERT_TRUE(only.animate(false));
    EXPECT_NEAR(translationX(alone), 2.0f, 1e-5f);
    EXPECT_NEAR(alone.transform.x[10], 2.0f, 1e-5f);
}

TEST_F(AnimationTest, StageNumbersOutsideTheSixteenAreReportedAndChangeNothing)
{
    AnimationResource* anim = loadAnimation(walk());
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    ASSERT_TRUE(controller.setupAnimStage(0, anim, 0, "", false));
    ASSERT_TRUE(controller.animate(true));
    EXPECT_FALSE(r3dBgfx::Modules::getError());

    EXPECT_FALSE(controller.setAnimParams(16, 2.0f, 1.0f));
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    EXPECT_EQ(messages(), std::vector<std::string>{"Invalid stage in r3dSetModelAnimParams"});
    EXPECT_FALSE(controller.setupAnimStage(-1, anim, 0, "", false));
    EXPECT_EQ(messages(), std::vector<std::string>{"Invalid stage in r3dSetupModelAnimStage"});
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    // A stage without an animation takes no parameters, and says so without an error.
    EXPECT_FALSE(controller.setAnimParams(3, 2.0f, 1.0f));
    EXPECT_FALSE(r3dBgfx::Modules::getError());
    EXPECT_FALSE(controller.isDirty());
    EXPECT_FALSE(controller.animate(true)) << "nothing changed";
}

TEST_F(AnimationTest, AnimateWorksOnlyAfterAChange)
{
    AnimationResource* anim = loadAnimation(walk());
    TestNode root("root");
    AnimationController controller;
    EXPECT_FALSE(controller.animate(true)) << "no stage";
    controller.registerNode(&root);
    controller.setupAnimStage(0, anim, 0, "", false);
    EXPECT_TRUE(controller.animate(true));
    root.transform = r3dBgfx::Matrix4f();
    EXPECT_FALSE(controller.animate(true));
    EXPECT_EQ(translationX(root), 0.0f);

    // A new node list is a change.
    controller.clearNodeList();
    controller.registerNode(&root);
    root.transform.x[12] = -99.0f;
    EXPECT_TRUE(controller.animate(true));
    EXPECT_EQ(translationX(root), 0.0f);
}

TEST_F(AnimationTest, AWholeFrameTheNodesHoldIsNotPosedAgain)
{
    AnimationResource* anim = loadAnimation(walk());
    r3dBgfx::Modules::config().SnapAnimation = true;
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, anim, 0, "", false);
    struct Step
    {
        const char* what;
        float time;
        bool allowFast;
        bool invalidate;
        bool posed;
    } steps[] = {
        {"frame 1", 1.25f, true, false, true},
        {"still frame 1", 1.75f, true, false, false},
        {"frame 1 after a node was set from outside", 1.8f, true, true, true},
        {"frame 2", 2.0f, true, false, true},
        {"blended on frame 2", 2.0f, false, false, true},
        {"whole frame 2 after the blend", 2.0f, true, false, true},
        {"frame 2 again", 2.5f, true, false, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.invalidate)
            controller.invalidatePose();
        root.transform.x[12] = -99.0f;
        ASSERT_TRUE(controller.setAnimParams(0, step.time, 1.0f));
        EXPECT_EQ(controller.animate(step.allowFast), step.posed);
        EXPECT_FALSE(controller.isDirty());
        EXPECT_EQ(translationX(root), step.posed ? 10.0f * std::floor(step.time) : -99.0f);
    }
}

TEST_F(AnimationTest, ReloadedAnimationIsLookedUpAgain)
{
    AnimationResource* anim = loadAnimation(walk());
    TestNode root("root");
    AnimationController controller;
    controller.registerNode(&root);
    controller.setupAnimStage(0, anim, 0, "", false);
    controller.setAnimParams(0, 1.0f, 1.0f);
    ASSERT_TRUE(controller.animate(true));
    EXPECT_EQ(translationX(root), 10.0f);

    // A device loss unloads the animation and loads it again while the model keeps its stages.
    anim->unload();
    const Bytes longer = walk("root", 100.0f).write();
    ASSERT_TRUE(anim->load(longer.chars(), longer.size()));
    controller.setAnimParams(0, 1.0f, 1.0f);
    ASSERT_TRUE(controller.animate(true));
    EXPECT_EQ(translationX(root), 100.0f);

    // Unloaded for good, it reaches no node.
    anim->unload();
    root.transform.x[12] = -99.0f;
    controller.setAnimParams(0, 2.0f, 1.0f);
    ASSERT_TRUE(controller.animate(true));
    EXPECT_EQ(translationX(root), -99.0f);
}

TEST_F(AnimationTest, AnimationTimerRunsOnlyWhenTimeStatisticsAreOn)
{
    AnimationResource* anim = loadAnimation(walk());
    std::vector<TestNode> nodes(200, TestNode("root"));
    AnimationController controller;
    for (TestNode& node : nodes)
        controller.registerNode(&node);
    controller.setupAnimStage(0, anim, 0, "", false);
    r3dBgfx::StatManager& stats = r3dBgfx::Modules::stats();

    r3dBgfx::Modules::config().TimeStatistics = false;
    stats.getStat(104, true);
    ASSERT_TRUE(controller.animate(false));
    EXPECT_EQ(stats.getStat(104, true), 0.0f);

    r3dBgfx::Modules::config().TimeStatistics = true;
    controller.setAnimParams(0, 1.5f, 1.0f);
    ASSERT_TRUE(controller.animate(false));
    EXPECT_GT(stats.getStat(104, true), 0.0f);
    EXPECT_FALSE(stats.getTimer(104)->isEnabled());
}

TEST_F(AnimationTest, EveryControllerLooksUpAReloadedAnimationAgainWhicheverAnimatesFirst)
{
    AnimationResource* anim = loadAnimation(walk());
    AnimationResource* other = loadAnimation(walk("root", 5.0f), "other");
    TestNode first("root"), second("root");
    AnimationController a, b;
    a.registerNode(&first);
    b.registerNode(&second);
    a.setupAnimStage(0, anim, 0, "", false);
    b.setupAnimStage(0, anim, 0, "", false);
    // A stage of another animation below: its resource is not reloaded and keeps its entities.
    b.setupAnimStage(1, other, 1, "", false);
    b.setAnimParams(1, 1.0f, 0.0f);
    a.setAnimParams(0, 1.0f, 1.0f);
    b.setAnimParams(0, 1.0f, 1.0f);
    ASSERT_TRUE(a.animate(true));
    ASSERT_TRUE(b.animate(true));
    EXPECT_EQ(translationX(first), 10.0f);
    EXPECT_EQ(translationX(second), 10.0f);

    anim->unload();
    // The node's entity no longer lies first, where the one looked up before the reload lay.
    AnimationFile reloaded = walk("root", 100.0f);
    reloaded.entities.push_back(walk("arm", 1000.0f).entities[0]);
    const Bytes longer = reloaded.write();
    ASSERT_TRUE(anim->load(longer.chars(), longer.size()));
    // The first controller's look at the reload leaves the second one's to do.
    a.setAnimParams(0, 2.0f, 1.0f);
    ASSERT_TRUE(a.animate(true));
    EXPECT_EQ(translationX(first), 200.0f);
    a.setAnimParams(0, 3.0f, 1.0f);
    ASSERT_TRUE(a.animate(true));
    EXPECT_EQ(translationX(first), 300.0f);
    b.setAnimParams(0, 2.0f, 1.0f);
    ASSERT_TRUE(b.animate(false));
    EXPECT_EQ(translationX(second), 200.0f);

    // Reloaded before a controller exists, it is found by the stage set up later.
    AnimationController late;
    TestNode third("root");
    late.registerNode(&third);
    late.setupAnimStage(0, anim, 0, "", false);
    late.setAnimParams(0, 1.0f, 1.0f);
    ASSERT_TRUE(late.animate(true));
    EXPECT_EQ(translationX(third), 100.0f);
}
