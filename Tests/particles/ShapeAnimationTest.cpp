// Shapes: which animation frame a particle shows at an age, the quad size of external frames, and
// the shape record as effect files of old and new versions hold it.
#include "particles/MoteParticles/CMoteParticleShape.h"

#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"

#include <gtest/gtest.h>

using MoteParticles::CMoteParticleShape;

namespace
{

// Sets the timing fields in one go. mReverse is left alone, so a case that wants it sets it
// afterwards.
void MakeFrames(CMoteParticleShape& shape, int frames, float rate, bool pingPong, int loops = 0)
{
    shape.SetFrameCount(frames);
    shape.mFrameRate = rate;
    shape.mPingPong = pingPong;
    shape.mLoopCount = loops;
}

} // namespace

// Age times rate, cut to a whole number, gives the step; the other settings decide which frame
// that step shows. At rate 10 an age of 0.35 is step 3, and 0.4 is step 4, which wraps to frame 0
// of four.
TEST(ShapeAnimation, FrameAtAge)
{
    struct Case
    {
        // Runs forward and back without showing the end frames twice: 0 1 2 3 2 1, six steps a
        // round. Step 4 shows frame 2 and step 6 is back at 0.
        bool pingPong;
        // With one loop the forward run is over at 0.4 and the ping-pong run at 0.6; from then on
        // frame 0 is expected.
        int loops;
        // Counts down from the last frame: step 1 of four frames shows 3 - 1 = 2.
        bool reverse;
        // Shifts the run, so start 2 at step 1 shows frame 3. A start past the end is held to the
        // last frame: 9 gives 3, not the 1 that wrapping would give.
        int start;
        float age;
        int expected;
    } cases[] = {
        // Four frames at ten per second.
        {false, 0, false, 0, 0.0f, 0}, {false, 0, false, 0, 0.1f, 1},  {false, 0, false, 0, 0.35f, 3},
        {false, 0, false, 0, 0.4f, 0}, {false, 0, false, 2, 0.1f, 3},  {false, 0, false, 9, 0.0f, 3},
        {false, 0, true, 0, 0.1f, 2},  {false, 1, false, 0, 0.39f, 3}, {false, 1, false, 0, 0.4f, 0},
        {false, 1, false, 0, 2.0f, 0}, {true, 0, false, 0, 0.0f, 0},   {true, 0, false, 0, 0.1f, 1},
        {true, 0, false, 0, 0.3f, 3},  {true, 0, false, 0, 0.4f, 2},   {true, 0, false, 0, 0.5f, 1},
        {true, 0, false, 0, 0.6f, 0},  {true, 1, false, 0, 0.5f, 1},   {true, 1, false, 0, 0.6f, 0},
    };
    for (const Case& c : cases)
    {
        // A new shape for each case, so no setting carries over to the next.
        CMoteParticleShape shape;
        MakeFrames(shape, 4, 10.0f, c.pingPong, c.loops);
        shape.mReverse = c.reverse;
        EXPECT_EQ(shape.ComputeFrameNumber(c.age, c.start), c.expected)
            << "pingpong " << c.pingPong << " loops " << c.loops << " start " << c.start << " age " << c.age;
    }
    // A rate of 0 stops the animation, and the start frame stays at any age.
    CMoteParticleShape still;
    MakeFrames(still, 4, 0.0f, false);
    EXPECT_EQ(still.ComputeFrameNumber(5.0f, 2), 2);
    // With one frame the answer is 0, even for start 3.
    CMoteParticleShape single;
    MakeFrames(single, 1, 10.0f, false);
    EXPECT_EQ(single.ComputeFrameNumber(5.0f, 3), 0);
}

TEST(ShapeAnimation, NormalizedSizeKeepsTheLongerSideAt64)
{
    CMoteParticleShape shape;
    shape.SetFrameCount(1);
    auto& frame = shape.GetFrame(0);
    // The longer side is brought to 64 and the other follows in proportion: 64 x 64 / 128 = 32.
    frame.ComputeNormalizedSize(128, 64);
    EXPECT_EQ(frame.mWidth, 64.0f);
    EXPECT_EQ(frame.mHeight, 32.0f);
    // The same frame again with the sides exchanged: the result depends on the arguments, not on
    // the size stored before.
    frame.ComputeNormalizedSize(64, 128);
    EXPECT_EQ(frame.mWidth, 32.0f);
    EXPECT_EQ(frame.mHeight, 64.0f);
}

// Writes a shape, checks the length of the record, reads it back and compares the fields, once for
// each layout.
TEST(ShapeAnimation, RecordByVersion)
{
    // One version before the random-start byte, one that has it, and one that also has the extra 4
    // bytes.
    for (int version : {0x24000, 0x25000, 0x28000})
    {
        CMoteParticleShape source;
        source.mName = "smoke";
        source.mId = 7;
        source.SetFrameCount(2);
        source.mLoopCount = 3;
        source.mFrameRate = 12.5f;
        source.mPingPong = true;
        source.mRandomStartFrame = true;
        Engine::CMemoryFile bytes;
        Engine::CArchive writer(bytes);
        source.Serialize(writer, version);
        // Two frames of no image bytes: 12 bytes each; the random-start byte from 0x25000 on.
        const long expected =
            4 + 6 + 4 + (version >= 0x28000 ? 4 : 0) + 24 + 4 + 4 + 2 + (version >= 0x25000 ? 1 : 0);
        ASSERT_EQ(bytes.GetSize(), expected) << std::hex << version;

        // Writing left the position at the end of the bytes, and the reader uses the same memory
        // file.
        bytes.Seek(0, 0);
        Engine::CArchive reader(bytes);
        CMoteParticleShape loaded;
        ASSERT_TRUE(loaded.Deserialize(reader, version));
        // Reading must stop exactly where writing did, or the next record in an effect file would
        // start at the wrong byte.
        EXPECT_EQ(bytes.Tell(), expected);
        EXPECT_STREQ(loaded.mName.c_str(), "smoke");
        EXPECT_EQ(loaded.mId, 7);
        EXPECT_EQ(loaded.GetFrameCount(), 2);
        EXPECT_EQ(loaded.mLoopCount, 3);
        EXPECT_EQ(loaded.mFrameRate, 12.5f);
        // Just one of the two flags is set, so a reader that exchanged them would be noticed.
        EXPECT_TRUE(loaded.mPingPong);
        EXPECT_FALSE(loaded.mReverse);
        // The oldest version has no place for this flag, so the true of the source comes back as
        // false.
        EXPECT_EQ(loaded.mRandomStartFrame, version >= 0x25000);
    }
}

// A count read from a file must not be believed before the data bears it out: here some two
// thousand million frames are announced and just a few bytes follow.
TEST(ShapeAnimation, AFrameCountBeyondTheDataFailsTheRecord)
{
    Engine::CMemoryFile bytes;
    Engine::CArchive writer(bytes);
    writer << 0x7FFFFFFF; // frame count of an old-version record
    writer << Engine::CString("x") << 1;
    bytes.Seek(0, 0);
    Engine::CArchive reader(bytes);
    CMoteParticleShape shape;
    EXPECT_FALSE(shape.Deserialize(reader, 0x24000));
    // The failure also stays on the archive, where the code that reads on can see it.
    EXPECT_TRUE(reader.IsFailed());
    // The announced count must not remain in the shape.
    EXPECT_EQ(shape.GetFrameCount(), 0);
}
