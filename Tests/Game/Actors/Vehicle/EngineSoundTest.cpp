// The engine noise mixed from looping recordings: the fades between on and off load, the band edges,
// the shares of the mix, the pitch, and pausing. Definitions are written into the test's data folder
// and read through the real file manager; the sounds play on the audio engine's null device.

#include "Game/Actors/Vehicle/cEngineSoundSim.h"

#include "Core/audio/cSoundSource.h"
#include "Core/engine/cGameEngine.h"
#include "Support/GameFolders.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

/// Half a second of silence as 16-bit mono PCM, the recording every definition here names.
std::string silentWav()
{
    // 8000 samples a second for half a second make 4000 samples of two bytes each, so the data
    // part is 8000 bytes long.
    const unsigned rate = 8000;
    const unsigned samples = rate / 2;
    std::string wav = "RIFF";
    // Both helpers append the value's own bytes in memory order. RIFF fields are little-endian, so
    // this gives a valid header on a little-endian machine.
    auto u32 = [&](unsigned v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](unsigned short v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size counts what follows its own field: 36 more header bytes plus the samples, here
    // 36 + 8000 = 8036.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // The format block is 16 bytes long, and its fields must come in this order: format 1 (PCM),
    // one channel, the sample rate, the bytes per second (8000 x 2 = 16000), the bytes per sample
    // frame (2) and the bits per sample (16).
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    // In signed 16-bit PCM a zero sample is the resting level, so a run of zero bytes plays as
    // silence.
    wav.append(samples * 2, '\0');
    return wav;
}

// Holds one data folder, one engine and at most one simulation per test. A test calls make() with
// its SOUND elements, drives update() by hand and reads the result back from the sound sources, so
// no real time has to pass.
class EngineSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder comes first because write() asks it for the data path.
        mFolders = std::make_unique<testsupport::GameFolders>("engine-sound");
        mEngine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
        write("sounds/rec.wav", silentWav());
    }
    void TearDown() override
    {
        // Taken down in the reverse order of creation: the simulation's sounds go while the engine
        // still exists, and the folder goes last.
        mSim.reset();
        mEngine.reset();
        mFolders.reset();
    }

    void write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = mFolders->data() / name;
        // An output stream does not create directories, so "sounds" has to be made before rec.wav
        // can be opened. Binary mode keeps the wave bytes from being altered as line ends.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    /// A simulation of the SOUND elements given, each of which plays the silent recording.
    cEngineSoundSim& make(const std::string& sounds)
    {
        // Each call overwrites engine.xml and replaces the simulation, so a reference or source
        // pointer from an earlier make() must not be used afterwards.
        write("engine.xml", "<ENGINESOUND>" + sounds + "</ENGINESOUND>");
        mSim = std::make_unique<cEngineSoundSim>();
        mSim->create("engine.xml");
        return *mSim;
    }

    static float volume(const cEngineSoundSrcSim* source) { return source->mSource->getVolume(); }
    // Asks OpenAL itself for the pitch, so the tests see what reached the device. If the query
    // fails the value stays -1, which no expected pitch equals.
    static float pitch(const cEngineSoundSrcSim* source)
    {
        float value = -1.0f;
        alGetSourcef(source->mSource->getSourceID(), AL_PITCH, &value);
        return value;
    }

    std::unique_ptr<testsupport::GameFolders> mFolders;
    std::unique_ptr<Tovk::cGameEngine> mEngine;
    std::unique_ptr<cEngineSoundSim> mSim;
};

TEST_F(EngineSound, ReadsTheDefinitionWithItsDefaults)
{
    // The three elements cover a band without full-volume limits, a band with both limits, and one
    // with an unknown type and a malformed number. OTHER checks that elements of a different name
    // are passed over.
    cEngineSoundSim& sim =
        make(R"(<SOUND type="on" soundfile="sounds/rec.wav" minrpm="1000" maxrpm="5000" naturalrpm="2500"/>
                <SOUND type="off" soundfile="sounds/rec.wav" minrpm="500" maxrpm="3000" fullvolrpmstart="800"
                       fullvolrpmend="2500"/>
                <SOUND type="loud" soundfile="sounds/rec.wav" minrpm="x1"/>
                <OTHER minrpm="9"/>)");
    ASSERT_EQ(sim.getSources().size(), 3u) << "only SOUND elements make recordings";
    const cEngineSoundSrcSim& on = *sim.getSources()[0];
    EXPECT_EQ(on.mType, cEngineSoundSrcSim::On);
    EXPECT_FLOAT_EQ(on.mFullVolRpmStart, 1000.0f) << "full volume from the band's start when not given";
    EXPECT_FLOAT_EQ(on.mFullVolRpmEnd, 5000.0f);
    EXPECT_FLOAT_EQ(on.mNaturalRpm, 2500.0f);
    const cEngineSoundSrcSim& off = *sim.getSources()[1];
    EXPECT_EQ(off.mType, cEngineSoundSrcSim::Off);
    EXPECT_FLOAT_EQ(off.mFullVolRpmStart, 800.0f);
    EXPECT_FLOAT_EQ(off.mFullVolRpmEnd, 2500.0f);
    const cEngineSoundSrcSim& other = *sim.getSources()[2];
    EXPECT_EQ(other.mType, cEngineSoundSrcSim::Both) << "an unknown type is heard under both loads";
    EXPECT_FLOAT_EQ(other.mMinRpm, 0.0f) << "a value that is no number reads as 0";
    for (const cEngineSoundSrcSim* source : sim.getSources())
    {
        ASSERT_TRUE(source->mSource);
        EXPECT_FALSE(source->mSource->isPlaying()) << "every recording waits paused and silent";
        EXPECT_FLOAT_EQ(volume(source), 0.0f);
    }

    // create() is called on a simulation that already holds three recordings, so the count of 3
    // shows both that nothing was added and that nothing was cleared.
    sim.create("missing.xml");
    write("broken.xml", "<ENGINESOUND><SOUND");
    sim.create("broken.xml");
    EXPECT_EQ(sim.getSources().size(), 3u) << "a missing or broken file adds nothing and keeps what is there";
}

TEST_F(EngineSound, ThrottleCrossFadesOnAndOffLoadInAQuarterSecond)
{
    cEngineSoundSim& sim =
        make(R"(<SOUND type="on" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="2000"/>
                <SOUND type="off" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="2000"/>
                <SOUND type="both" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="2000"/>)");
    const cEngineSoundSrcSim* on = sim.getSources()[0];
    const cEngineSoundSrcSim* off = sim.getSources()[1];
    const cEngineSoundSrcSim* both = sim.getSources()[2];

    // The arguments are the time step, the revs, the throttle and the position. With the throttle
    // at 0 the off-load side is already full, so the size of the first step does not matter.
    sim.update(0.1f, 2000.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    // Off load: gains on 0, off 1, both 1; the sum is 2.
    EXPECT_FLOAT_EQ(volume(on), 0.0f);
    // The share is gain over sum, 1 / 2, and is then scaled by 0.3 for an off recording, giving
    // 0.15. The "both" recording has the same share but the factor 0.2, giving 0.1.
    EXPECT_FLOAT_EQ(volume(off), 0.5f * 0.3f);
    EXPECT_FLOAT_EQ(volume(both), 0.5f * 0.2f);
    EXPECT_FALSE(on->mSource->isPlaying());
    EXPECT_TRUE(off->mSource->isPlaying());

    // Each step moves the fades by 4 x 0.0625 = 0.25, so four steps reach the end exactly. These
    // values have no rounding error in binary, which lets the checks below compare for equality.
    for (int i = 0; i < 4; ++i)
        sim.update(0.0625f, 2000.0f, 1.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(sim.getOnFade(), 1.0f) << "4 per second reaches full in 0.25 s";
    EXPECT_FLOAT_EQ(sim.getOffFade(), 0.0f);
    // Under load: gains on 1, off 0, both 0.5 (half weight); the sum is 1.5.
    EXPECT_FLOAT_EQ(volume(on), 1.0f / 1.5f * 0.2f);
    EXPECT_FLOAT_EQ(volume(off), 0.0f);
    EXPECT_FLOAT_EQ(volume(both), 0.5f / 1.5f * 0.2f);
    EXPECT_FALSE(off->mSource->isPlaying()) << "a recording below the threshold is paused";
}

TEST_F(EngineSound, BandsFadeAtTheirEdgesAndShareTheMix)
{
    // A rises from 1000 to full at 2000 and fades from 3000 to silence at 4000; B is flat over 0..8000.
    cEngineSoundSim& sim = make(
        R"(<SOUND type="both" soundfile="sounds/rec.wav" minrpm="1000" fullvolrpmstart="2000" fullvolrpmend="3000" maxrpm="4000" naturalrpm="2000"/>
           <SOUND type="both" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="4000"/>)");
    const cEngineSoundSrcSim* a = sim.getSources()[0];
    const cEngineSoundSrcSim* b = sim.getSources()[1];
    // One engine speed and the gain that the first recording should have there, before the mix is
    // shared out.
    struct Case
    {
        float rpm;
        float gainA; ///< Before the share; B's gain is 1 throughout (off fade 1).
    };
    // The speeds lie outside the band, on its corners and halfway up each slope: 1500 gives (1500
    // - 1000) / 1000 = 0.5, and 3500 gives (4000 - 3500) / 1000 = 0.5.
    const Case cases[] = {{500.0f, 0.0f},  {1000.0f, 0.0f}, {1500.0f, 0.5f}, {2000.0f, 1.0f},
                          {2500.0f, 1.0f}, {3500.0f, 0.5f}, {4000.0f, 0.0f}, {4500.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // A time step of 0 leaves the fades where they started, so only the revs change between
        // cases.
        sim.update(0.0f, c.rpm, 0.0f, Tovk::vec3(1.0f, 2.0f, 3.0f));
        // At 1500 rpm the sum is 1.5, so the first recording gets 0.5 / 1.5 x 0.2 = 0.067 and the
        // second 1 / 1.5 x 0.2 = 0.133.
        const float sum = c.gainA + 1.0f;
        EXPECT_NEAR(volume(a), c.gainA / sum * 0.2f, 1e-6f) << c.rpm << " rpm";
        EXPECT_NEAR(volume(b), 1.0f / sum * 0.2f, 1e-6f) << c.rpm << " rpm";
        EXPECT_FLOAT_EQ(pitch(b), c.rpm / 4000.0f) << "pitched by the revs over its natural revs";
    }
}

TEST_F(EngineSound, ALoneRecordingOfBothLoadsKeepsItsGain)
{
    // The type is left out here, and the recording is still expected to sound with the throttle at
    // 0, at the 0.2 scale of the "both" recordings.
    cEngineSoundSim& sim = make(
        R"(<SOUND soundfile="sounds/rec.wav" minrpm="1000" fullvolrpmstart="3000" maxrpm="6000" naturalrpm="2000"/>)");
    sim.update(0.0f, 2000.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    // Gain (2000 - 1000) / (3000 - 1000) = 0.5, kept instead of its whole share of 1.
    EXPECT_FLOAT_EQ(volume(sim.getSources()[0]), 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(pitch(sim.getSources()[0]), 1.0f) << "at the natural revs the pitch is the recorded one";

    // At 900 rpm the only band has not begun, so the sum of gains is 0. The volume must come out
    // as 0 and not as the result of 0 / 0.
    sim.update(0.0f, 900.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(volume(sim.getSources()[0]), 0.0f) << "below every band the mix is silent";
    EXPECT_FALSE(sim.getSources()[0]->mSource->isPlaying());
}

TEST_F(EngineSound, RecordingsWithoutNaturalRevsKeepAFinitePitch)
{
    // One recording omits naturalrpm and the other gives it as 0. Both must fall back to pitch 1
    // and still share the mix equally.
    cEngineSoundSim& sim = make(R"(<SOUND type="both" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000"/>
                                   <SOUND type="both" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="0"/>)");
    // Reading the error also clears it, so the check after update() sees only what update()
    // caused.
    alGetError();
    sim.update(0.0f, 3000.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(alGetError(), AL_NO_ERROR) << "no pitch of 3000 / 0 reaches the sound device";
    for (const cEngineSoundSrcSim* source : sim.getSources())
    {
        EXPECT_FLOAT_EQ(pitch(source), 1.0f);
        EXPECT_FLOAT_EQ(volume(source), 0.5f * 0.2f);
    }
}

TEST_F(EngineSound, PauseSilencesUntilResume)
{
    cEngineSoundSim& sim =
        make(R"(<SOUND type="both" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="2000"/>
                                   <SOUND type="off" soundfile="sounds/rec.wav" minrpm="0" maxrpm="8000" naturalrpm="2000"/>)");
    sim.update(0.0f, 2000.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(sim.getSources()[0]->mSource->isPlaying());
    sim.pause();
    // Half a second at full throttle would complete the quarter-second fade if the simulation were
    // running, so an on fade still at 0 proves that update() changed nothing.
    sim.update(0.5f, 2000.0f, 1.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    for (const cEngineSoundSrcSim* source : sim.getSources())
    {
        EXPECT_FLOAT_EQ(volume(source), 0.0f);
        EXPECT_FALSE(source->mSource->isPlaying());
    }
    EXPECT_FLOAT_EQ(sim.getOnFade(), 0.0f) << "a paused simulation does not fade either";

    sim.resume();
    // With no time passed and the throttle at 0, the off fade is still 1. Two equal gains give the
    // off recording 0.5 x 0.3 = 0.15 again, so pausing has not disturbed the mix.
    sim.update(0.0f, 2000.0f, 0.0f, Tovk::vec3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(sim.getSources()[0]->mSource->isPlaying());
    EXPECT_FLOAT_EQ(volume(sim.getSources()[1]), 0.5f * 0.3f);

    // destroy() empties the list, so source pointers taken from it earlier must not be used after
    // this.
    sim.destroy();
    EXPECT_TRUE(sim.getSources().empty());
}
} // namespace
