/*
 * Builds animation files in memory, loads them through AnimationResource and checks what the
 * resource then holds: entities in hash order, baked matrices, frame counts and an independent
 * clone. The file tests write bytes with AnimationFile, and the fixture's loadAnimation expects
 * the load to succeed. The test of refused files calls load itself, because it needs the failure
 * result and the one log message behind it. Draining the log with messages() after each case keeps
 * the exact comparison valid for the next.
 */
#include "AnimationFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace animtest;
using r3dBgfx::AnimationController;
using r3dBgfx::AnimationResource;

TEST(AnimationNameHash, MultipliesBy65599AndAddsEachByteUnsigned)
{
    // The empty name hashes to the start value, 0.
    EXPECT_EQ(AnimationController::hashName(""), 0u);
    EXPECT_EQ(AnimationController::hashName("a"), 97u);
    EXPECT_EQ(AnimationController::hashName("ab"), 97u * 65599u + 98u);
    // (97 * 65599 + 98) * 65599 + 99, kept to 32 bits.
    EXPECT_EQ(AnimationController::hashName("abc"), 807794786u);
    // A signed char would turn this byte into -1 and the hash into 4294967295.
    EXPECT_EQ(AnimationController::hashName("\xff"), 255u);
}

TEST_F(AnimationTest, EntitiesAreReadAtBothVersionsAndFoundByTheirHash)
{
    for (uint32_t version : {2u, 3u})
    {
        SCOPED_TRACE(version);
        AnimationFile file;
        file.version = version;
        file.frameCount = 2;
        // Neither version stores the names in hash order, so the order checked below must come
        // from loading. The six x values differ, so a key attached to the wrong entity or frame
        // would show.
        file.entities = {{"joint", {atX(1), atX(2)}}, {"b", {atX(3), atX(4)}}, {"a", {atX(5), atX(6)}}};
        AnimationResource* anim = loadAnimation(file);

        ASSERT_EQ(anim->getEntities().size(), 3u);
        // "a" 97 and "b" 98 sort before "joint", whose hash is 2155237546.
        EXPECT_EQ(anim->getEntities()[0].nameHash, 97u);
        EXPECT_EQ(anim->getEntities()[1].nameHash, 98u);
        EXPECT_EQ(anim->getEntities()[2].nameHash, 2155237546u);
        EXPECT_EQ(anim->getFrameCount(), 2);
        EXPECT_EQ(anim->getElemCount(300), 3);
        EXPECT_EQ(anim->getParamI(301, 0), 2);

        const r3dBgfx::AnimResEntity* joint = anim->findEntity(AnimationController::hashName("joint"));
        ASSERT_NE(joint, nullptr);
        ASSERT_EQ(joint->frames.size(), 2u);
        EXPECT_EQ(joint->frames[1].transVec.x, 2.0f);
        EXPECT_EQ(anim->findEntity(AnimationController::hashName("b"))->frames[0].transVec.x, 3.0f);
        // The hash of "c" is 99, between 98 and 2155237546, so the search has to miss between two
        // existing entries and not just past an end.
        EXPECT_EQ(anim->findEntity(AnimationController::hashName("c")), nullptr);
    }
}

TEST_F(AnimationTest, BakedMatrixTranslatesARotatedScaledFrame)
{
    // A quarter turn about z, scale (2, 3, 4), translation (5, 6, 7): x maps to 2y, y to -3x.
    Key key;
    // A quaternion holds the half angle, so a turn of pi/2 takes the sine and cosine of pi/4. The
    // order is x, y, z, w, which puts z at 2 and w at 3.
    key.rot[2] = std::sin(0.25f * float(M_PI));
    key.rot[3] = std::cos(0.25f * float(M_PI));
    key.trans[0] = 5, key.trans[1] = 6, key.trans[2] = 7;
    key.scale[0] = 2, key.scale[1] = 3, key.scale[2] = 4;
    AnimationFile file;
    file.frameCount = 1;
    file.entities = {{"n", {key}}};
    AnimationResource* anim = loadAnimation(file);

    // Each group of four is the image of one axis, with the translation in elements 12 to 14.
    // Scale acts before rotation: x grows to 2 and then turns onto y.
    const float expected[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    const r3dBgfx::Matrix4f& baked = anim->getEntities()[0].frames[0].bakedTransMat;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(baked.x[i], expected[i], 1e-6f) << "element " << i;
}

TEST_F(AnimationTest, SingleFrameEntitiesStoreOneKey)
{
    AnimationFile file;
    file.frameCount = 4;
    // The flag byte makes "still" take one 40-byte key despite the frame count of 4. A reader that
    // expected four keys would run into the bytes of "moving".
    file.entities = {{"still", {atX(7)}, true}, {"moving", {atX(0), atX(1), atX(2), atX(3)}}};
    AnimationResource* anim = loadAnimation(file);
    EXPECT_EQ(anim->findEntity(AnimationController::hashName("still"))->frames.size(), 1u);
    EXPECT_EQ(anim->findEntity(AnimationController::hashName("moving"))->frames.size(), 4u);
    EXPECT_EQ(anim->getFrameCount(), 4);
}

TEST_F(AnimationTest, MalformedFilesAreRefusedAndLeaveTheAnimationEmpty)
{
    AnimationFile good;
    good.frameCount = 2;
    good.entities = {{"a", {atX(1), atX(2)}}};
    const Bytes valid = good.write();
    auto patched = [](Bytes bytes, size_t offset, uint32_t value)
    {
        std::memcpy(bytes.data.data() + offset, &value, 4);
        return bytes;
    };
    auto cut = [](Bytes bytes, size_t keep)
    {
        bytes.data.resize(keep);
        return bytes;
    };
    Bytes geometryMagic = valid;
    geometryMagic.data[3] = 'G';
    Bytes formatNameMagic = valid;
    formatNameMagic.data[0] = 'R';

    // The valid file has 353 bytes: 16 of header, 256 of name, 1 flag and two keys of 40. The
    // patched counts also test the size arithmetic, since 0x01000000 names of 256 bytes make
    // exactly 2^32, which is 0 in 32 bits.
    struct Case
    {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // Offsets: version at 4, entity count at 8, frame count at 12, the entity from 16.
    const Case cases[] = {
        {"too short", cut(valid, 7), "Invalid animation resource"},
        {"wrong magic", geometryMagic, "Invalid animation resource"},
        {"the format's name as magic", formatNameMagic, "Invalid animation resource"},
        {"version 1", patched(valid, 4, 1), "Unsupported version of animation resource"},
        {"version 4", patched(valid, 4, 4), "Unsupported version of animation resource"},
        {"no counts", cut(valid, 12), "Invalid entity count"},
        {"entity count", patched(valid, 8, 0x01000000), "Invalid entity count"},
        {"frame count", patched(valid, 12, 0x10000000), "Invalid frame data"},
        {"frames cut short", cut(valid, valid.data.size() - 1), "Invalid frame data"},
        {"names past the end", cut(valid, 100), "Invalid entity count"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AnimationResource anim("broken", 0);
        EXPECT_FALSE(anim.load(c.bytes.chars(), c.bytes.size()));
        EXPECT_TRUE(anim.getEntities().empty());
        EXPECT_EQ(anim.getFrameCount(), 0);
        EXPECT_EQ(messages(),
                  std::vector<std::string>{std::string("Animation resource 'broken': ") + c.message});
    }
}

TEST_F(AnimationTest, UnknownParametersAreReportedAndCloneCopiesTheFrames)
{
    AnimationFile file;
    file.frameCount = 3;
    file.entities = {{"a", {atX(1), atX(2), atX(3)}}};
    AnimationResource* anim = loadAnimation(file);

    EXPECT_EQ(anim->getParamI(302, 0), INT_MIN);
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    EXPECT_EQ(anim->getElemCount(301), 0);
    EXPECT_TRUE(r3dBgfx::Modules::getError());

    std::unique_ptr<AnimationResource> copy(static_cast<AnimationResource*>(anim->clone()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getFlags(), anim->getFlags());
    // The original is emptied before the copy is read, so frames shared between the two would be
    // caught.
    anim->unload();
    EXPECT_TRUE(anim->getEntities().empty());
    EXPECT_EQ(copy->getFrameCount(), 3);
    ASSERT_EQ(copy->getEntities().size(), 1u);
    EXPECT_EQ(copy->getEntities()[0].frames[2].transVec.x, 3.0f);
}
