// Clip lists and the clip queue: what a clip list file gives, how the queue hands time from clip to
// clip, and that each file is read once per process.

#include "ActorTestRig.h"

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/cAnimationQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// "attack" lasts 10 frames at 1 frame a second; "walk" lasts 20 at 2 frames a second.
constexpr const char* kClips = R"({
    "attack": { "file": "anims/zombie.anim", "start": 5, "end": 15 },
    "broken": { "file": "anims/zombie.anim", "start": 0 },
    "walk":   { "file": "anims/zombie.anim", "start": 20, "end": 40, "speed": 2.0, "loop": true },
    "idle":   { "file": "anims/zombie.anim", "start": 40, "end": 41, "loop": "yes" }
})";

class AnimationQueue : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<actortest::tActorRig>("anim");
        // Every test gets a file name of its own: the clip cache lives as long as the process.
        file =
            std::string("anims/") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
        rig->writeData(file, kClips);
        node = std::make_unique<Tovk::cRenderNodeModel>(rig->world->getRenderWorld(), rig->boxModel);
        queue.setAnimationFile(file.c_str());
        queue.setRenderNode(node.get());
    }
    void TearDown() override
    {
        node.reset();
        rig.reset();
    }

    const cAnimationQueue::sEntry& entry(int index) const { return queue.getQueue()[size_t(index)]; }

    std::unique_ptr<actortest::tActorRig> rig;
    std::string file;
    std::unique_ptr<Tovk::cRenderNodeModel> node;
    cAnimationQueue queue;
};

TEST_F(AnimationQueue, ClipListKeepsCompleteMembersInFileOrder)
{
    const std::vector<sAnimationClip>& clips = queue.getClips();
    ASSERT_EQ(clips.size(), 3u);
    struct
    {
        const char* name;
        float start, length, speed;
        bool loop;
    } const expected[] = {
        {"attack", 5.0f, 10.0f, 1.0f, false},
        {"walk", 20.0f, 20.0f, 2.0f, true},
        {"idle", 40.0f, 1.0f, 1.0f, false}, // only the text true loops
    };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(clips[i].mName, expected[i].name);
        EXPECT_FLOAT_EQ(clips[i].mStart, expected[i].start);
        EXPECT_FLOAT_EQ(clips[i].mLength, expected[i].length);
        EXPECT_FLOAT_EQ(clips[i].mSpeed, expected[i].speed);
        EXPECT_EQ(clips[i].mLoop, expected[i].loop);
        EXPECT_NE(clips[i].mAnimation.getHandle(), 0);
    }
}

TEST_F(AnimationQueue, NextClipStartsWithTheTimeLeftOver)
{
    queue.play("attack", 1).play("walk", cAnimationQueue::kForever);
    queue.update(4.0f);
    EXPECT_EQ(queue.getCurrent(), 0);
    EXPECT_FLOAT_EQ(entry(0).mTime, 4.0f);
    // 6 of the 8 seconds finish "attack"; the other 2 play "walk" at 2 frames a second.
    queue.update(8.0f);
    EXPECT_EQ(queue.getCurrent(), 1);
    EXPECT_EQ(queue.getCurrentClipName(), "walk");
    EXPECT_FLOAT_EQ(entry(1).mTime, 4.0f);
    // "walk" runs over its end and starts again without end.
    queue.update(9.0f);
    EXPECT_EQ(queue.getCurrent(), 1);
    EXPECT_FLOAT_EQ(entry(1).mTime, 0.0f);
    queue.update(3.0f);
    EXPECT_FLOAT_EQ(entry(1).mTime, 6.0f);
}

TEST_F(AnimationQueue, RepeatedClipRestartsThenMovesOn)
{
    queue.play("attack", 3).play("idle", 1);
    queue.update(11.0f);
    EXPECT_EQ(queue.getCurrent(), 0);
    EXPECT_FLOAT_EQ(entry(0).mTime, 0.0f); // the second beyond the end is dropped
    EXPECT_EQ(entry(0).mRepeats, 2);
    queue.update(11.0f);
    EXPECT_EQ(queue.getCurrent(), 0);
    EXPECT_EQ(entry(0).mRepeats, 1);
    queue.update(10.5f);
    EXPECT_EQ(queue.getCurrent(), 1);
    EXPECT_FLOAT_EQ(entry(1).mTime, 0.5f);
    // The last clip runs out: nothing is left to play and the queue stands still.
    queue.update(1.0f);
    EXPECT_EQ(queue.getCurrent(), 2);
    EXPECT_EQ(queue.getCurrentClipName(), "");
    queue.update(1.0f);
    EXPECT_EQ(queue.getCurrent(), 2);
}

TEST_F(AnimationQueue, ClearEmptiesAndTheNextPlayStartsFromTheFirstEntry)
{
    queue.play("walk", 2).update(3.0f);
    queue.clear();
    EXPECT_EQ(queue.getCurrent(), -1);
    EXPECT_EQ(queue.getCurrentClipName(), "");
    queue.update(1.0f); // nothing to play
    EXPECT_EQ(queue.getCurrent(), -1);

    queue.play("idle", 1);
    EXPECT_EQ(queue.getCurrentClipName(), "idle");
    queue.update(0.25f);
    EXPECT_EQ(queue.getCurrent(), 0);
    EXPECT_FLOAT_EQ(entry(0).mTime, 0.25f);
}

TEST_F(AnimationQueue, UnknownClipOrNoNodeChangesNothing)
{
    queue.play("dance", 1);
    EXPECT_TRUE(queue.getQueue().empty());

    cAnimationQueue detached;
    detached.setAnimationFile(file.c_str());
    detached.play("attack", 1).update(2.0f);
    EXPECT_FLOAT_EQ(detached.getQueue()[0].mTime, 0.0f);
}

TEST_F(AnimationQueue, FileIsReadOncePerProcess)
{
    const size_t cached = cAnimationQueue::getClipLists().size();
    rig->removeData(file);
    cAnimationQueue second;
    second.setAnimationFile(file.c_str());
    EXPECT_EQ(cAnimationQueue::getClipLists().size(), cached);
    ASSERT_EQ(second.getClips().size(), 3u);
    EXPECT_EQ(second.getClips()[1].mName, "walk");
    EXPECT_EQ(second.getClips()[1].mAnimation.getHandle(), queue.getClips()[1].mAnimation.getHandle());
}

TEST_F(AnimationQueue, MissingFileLeavesNoClipsAndIsNotCached)
{
    const size_t cached = cAnimationQueue::getClipLists().size();
    cAnimationQueue missing;
    missing.setAnimationFile("anims/nowhere.json");
    EXPECT_TRUE(missing.getClips().empty());
    EXPECT_EQ(cAnimationQueue::getClipLists().size(), cached);
    // An empty name keeps the clips there are.
    queue.setAnimationFile("");
    EXPECT_EQ(queue.getClips().size(), 3u);
}

} // namespace
