/*
 * Runs the motewrite tool as a separate process on text descriptions and judges it from outside,
 * by its exit code, its printed text and the file it leaves. Each test works in a temporary
 * directory of its own: images go in first, then Run writes the description and starts the tool,
 * and the result is read back. One test compares the output byte for byte with a layout built by
 * hand, one loads it through the particle library, and one checks that faulty descriptions are
 * refused.
 */
#include "particles/MoteParticles/CMoteFile.h"
#include "particles/MoteParticles/CMoteParticleLayerPrototype.h"
#include "particles/MoteParticles/CMoteParticleLibrary.h"

#include "FileHandLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/motewrite";

class WriterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs without the tool.
        ASSERT_TRUE(fs::exists(kTool)) << "build the motewrite target first";
        // Process id and test name together keep tests that run at the same time out of each
        // other's directory.
        mRoot = fs::temp_directory_path() / ("motewrite-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(mRoot);
    }
    void TearDown() override { fs::remove_all(mRoot); }

    void WriteFile(const std::string& name, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool starts.
        std::ofstream(mRoot / name, std::ios::binary) << text;
    }

    /// Runs the tool; the exit code and what it printed.
    std::pair<int, std::string> Run(const std::string& description, const std::string& output)
    {
        WriteFile("effect.txt", description);
        // The quotes keep a path with spaces in one piece; popen reads standard output only, so
        // error messages are folded into it.
        const std::string command =
            kTool + " '" + (mRoot / "effect.txt").string() + "' '" + (mRoot / output).string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string printed;
        char buffer[256];
        while (pipe && std::fgets(buffer, sizeof(buffer), pipe))
            printed += buffer;
        // pclose gives a wait status, from which the exit code must be extracted. The -1 of a
        // failed popen comes out as 255, which matches neither the 0 nor the 1 the tests expect.
        const int status = pipe ? pclose(pipe) : -1;
        return {WEXITSTATUS(status), printed};
    }

    std::vector<unsigned char> Read(const std::string& name)
    {
        // Stream buffer iterators keep whitespace bytes, which formatted reading would skip. A
        // missing file gives an empty vector.
        std::ifstream in(mRoot / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path mRoot;
};

/// The description of the hand-laid file, at `version`.
std::string HandDescription(int version)
{
    // The version is written in decimal: 0x15000 becomes 86016.
    std::string text = "version " + std::to_string(version) + "\n";
    text += "shape 7 dot rate 5 pingpong random\nframe dot.img 2 1\n";
    text += "shape 9 unused pingpong random\nframe unused.img 2 1\n";
    text += "emitter Fire   # the file emitter\n";
    text += "life-scale 0:1\n";
    // Files before the separate height hold the half width, which the reader doubles.
    text += version >= 0x25000 ? "shape-width 0:3\nshape-height 0:5\n" : "shape-width 0:6\n";
    text += "air 0.5 -0.25\ntint 1 0.5 0.25 1\nordered 1\ncount-along 3\ncount-across 4\nreverse 0\n"
            "both-directions 1\nshape-kind 4\nvolume 1\nspawn-at-death 1\ncontainer-radius 50\n";
    text += "layer Glow\nshape-id 7\nadditive 0\nrotation-mode 2\nrotation-offset 45\nflip-h 1\nflip-v 0\n"
            "burst 1\nseparate-height 1\ncolour 0 1 0 0 1\nlife 0:50\nsize 0:2\n";
    // Of the versions tested, only 0x28000 gets this key and the separate shape height.
    if (version >= 0x26000)
        text += "height 0:9\n";
    text += "attach 0.75\nnewest-first 1\norientation-mode 2\norientation 0.1 0.2 0.3\nmesh 3 2 1.5 1\n"
            "source-alpha 0\nburst-count 12\npivot 0.5 -0.5\n";
    return text;
}
} // namespace

TEST_F(WriterFixture, WritesTheBytesLaidOutByHand)
{
    // The description names its images without a directory and Run does not change the working
    // directory, so they must lie beside the description.
    WriteFile("dot.img", "abc");
    WriteFile("unused.img", "xy");
    // 0x24FFF is the last version before the separate shape height.
    for (int version : {0x15000, 0x16000, 0x23000, 0x24FFF, 0x28000})
    {
        SCOPED_TRACE(version);
        const auto [code, printed] = Run(HandDescription(version), "fire.mote");
        ASSERT_EQ(code, 0) << printed;
        EXPECT_EQ(Read("fire.mote"), HandFile(version).Whole().bytes);
    }
}

TEST_F(WriterFixture, WrittenEffectsLoadWithSubEmittersAndSmoothKeys)
{
    WriteFile("spark.img", "not decoded at load");
    const std::string description = R"(# sparks that leave smoke where they die
shape 1 spark rate 10 loop 2
frame spark.img 1 1
emitter Sparks
number-scale 0:1 50:0.5 smooth
layer Spark
shape-id 1
life 0:25.5 100:10
number 0:40
sub Smoke
spawn-at-death 1
layer Puff
life 0:80
end
emitter Empty
)";
    const auto [code, printed] = Run(description, "sparks.mote");
    ASSERT_EQ(code, 0) << printed;
    const std::vector<unsigned char> bytes = Read("sparks.mote");
    const fs::path path = mRoot / "sparks.mote";

    MoteParticles::CMoteParticleLibrary library(0);
    std::unique_ptr<MoteParticles::CMoteFile> file(library.LoadMoteFile(path.string().c_str()));
    ASSERT_NE(file, nullptr);
    // Smoke is nested in the layer Spark, so only Sparks and Empty count.
    ASSERT_EQ(file->GetFileEmitters(), 2);
    MoteParticles::CMoteParticleEmitterPrototype* sparks = file->FindEmitter("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->m_NumberScale.IsSmooth());
    // Half way between 1 and 0.5 a straight line gives 0.75 too, so only the IsSmooth check tells
    // the two kinds of key list apart.
    EXPECT_FLOAT_EQ(sparks->m_NumberScale.GetValue(25.0f), 0.75f);
    MoteParticles::CMoteParticleLayerPrototype& spark = sparks->GetLayer(0);
    // Half way from 25.5 to 10: 25.5 - 0.5 * 15.5 = 17.75.
    EXPECT_FLOAT_EQ(spark.m_Life.GetValue(50.0f), 17.75f);
    // The layer names its shape by id 1, which resolves to the shape at index 0.
    EXPECT_EQ(spark.GetShape(), &file->GetShape(0));
    EXPECT_EQ(file->GetShape(0).mLoopCount, 2);
    EXPECT_EQ(file->GetShape(0).mFrameRate, 10.0f);
    ASSERT_EQ(spark.GetSubEmitterCount(), 1);
    MoteParticles::CMoteParticleEmitterPrototype& smoke = spark.GetSubEmitter(0);
    EXPECT_STREQ(smoke.GetNameText().c_str(), "Smoke");
    EXPECT_EQ(smoke.GetOwnerLayer(), &spark);
    EXPECT_EQ(smoke.m_nSubEmitterSpawn, MoteParticles::CMoteParticleEmitterPrototype::SPAWN_AT_PARENT_DEATH);
    EXPECT_EQ(smoke.GetLayer(0).m_Life.GetValue(0), 80.0f);
    EXPECT_EQ(file->FindEmitter("Empty")->GetLayerCount(), 0);
}

TEST_F(WriterFixture, BadDescriptionsNameTheirLineAndWriteNothing)
{
    // Values with something left over, such as "1,5" for a whole number, must be refused and not
    // read up to the odd character.
    const struct
    {
        const char* text;
        const char* message;
    } cases[] = {
        {"layer Early\n", "line 1: \"layer\" before the first emitter"},
        {"emitter A\nlayer L\nlife 0:1 oops\n", "line 3: bad values for \"life\""},
        {"emitter A\nglitter 3\n", "line 2: unknown emitter field \"glitter\""},
        {"emitter A\nlayer L\nsub S\n", "a sub-emitter lacks its \"end\""},
        {"version 0x30000\n", "line 1: version wants a number up to 0x28000"},
        {"shape 1 s\nframe missing.img 1 1\n", "line 2: cannot read image"},
        {"emitter A\nlayer L\nrotation-mode 1,5\n", "line 3: bad values for \"rotation-mode\""},
    };
    for (const auto& c : cases)
    {
        const auto [code, printed] = Run(c.text, "bad.mote");
        EXPECT_EQ(code, 1) << c.text;
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        // The cases share one directory, so a file left by one would fail the later ones as well.
        EXPECT_FALSE(fs::exists(mRoot / "bad.mote"));
    }
}
