/*
 * Checks the audio engine's volumes, muting, attenuation, source lifetime, buffer cache and reverb
 * against a real OpenAL mixer that has no sound card behind it. Sound time advances only when a
 * test calls audio.render, while engine.update stands for one game frame, so the order of these
 * two calls decides what each check sees. Results are read in three ways: engine getters, direct
 * OpenAL queries on the source, and the loudness of the rendered samples. googletest builds a new
 * fixture for each test, so volumes and cached buffers do not carry over.
 */
#include "AudioRig.h"

#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cSoundSource.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Tovk;

namespace
{
// The WAV format tag for integer PCM, which makeWav writes into the "fmt " chunk.
constexpr int kPcm = 1;

class AudioEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // missing device.
        ASSERT_TRUE(audio.ready());
        // A quarter second of a 441 Hz tone at half scale.
        tone =
            folder.write("tone.wav", AudioRig::makeWav(kPcm, 1, 16, AudioRig::kRate,
                                                       AudioRig::sine16(441.0, 0.5, AudioRig::kRate, 11025)));
    }

    // Reads the gain set on the OpenAL source itself, which leaves out distance. The start value
    // of -1 is no legal gain, so a query that fails cannot pass for a real result.
    float gainOf(cSoundSource* source)
    {
        ALfloat gain = -1.0f;
        alGetSourcef(source->getSourceID(), AL_GAIN, &gain);
        return gain;
    }

    float distanceOf(cSoundSource* source, ALenum which)
    {
        ALfloat value = -1.0f;
        alGetSourcef(source->getSourceID(), which, &value);
        return value;
    }

    AudioRig::LoopbackAudio audio;
    AudioRig::TempFolder folder;
    std::string tone;
};
} // namespace

TEST_F(AudioEngine, QuietOneShotNeverPlaysAndIsGoneNextFrame)
{
    cAudioEngine& engine = audio.engine();
    engine.setSoundSourceVolume(0.005f);
    // The returned pointer is dropped here, so only the engine keeps this source. It is counted
    // until the update finds it not playing.
    engine.playSound2D(tone.c_str(), 0);
    EXPECT_EQ(engine.getLiveSourceCount(), 1);
    engine.update();
    EXPECT_EQ(engine.getLiveSourceCount(), 0);

    // Same quiet sound, but now the test shares ownership, which is what keeps the source alive
    // through the update without playing.
    shared_ptr<cSoundSource> held = engine.playSound2D(tone.c_str(), 0);
    engine.update();
    EXPECT_EQ(engine.getLiveSourceCount(), 1) << "a held source outlives the frame";
    EXPECT_FALSE(held->isPlaying());
    engine.setSoundSourceVolume(1.0f);
    engine.update();
    EXPECT_TRUE(held->isPlaying()) << "it starts once the volume is audible";
}

TEST_F(AudioEngine, FinishedSourceStaysListedWhileHeld)
{
    cAudioEngine& engine = audio.engine();
    shared_ptr<cSoundSource> held = engine.playSound2D(tone.c_str(), 0);
    engine.playSound2D(tone.c_str(), 0);
    engine.update();
    EXPECT_TRUE(held->isPlaying());
    EXPECT_EQ(engine.getLiveSourceCount(), 2);
    // 22050 frames are half a second, twice the length of the tone.
    audio.render(AudioRig::kRate / 2); // past the quarter second of both sounds
    engine.update();
    EXPECT_FALSE(held->isPlaying());
    EXPECT_EQ(engine.getLiveSourceCount(), 1) << "the unheld one is freed, the held one kept";
    // One more frame after the end: the held source must keep its OpenAL source and not just its
    // place in the count.
    engine.update();
    EXPECT_NE(held->getSourceID(), 0u);
    EXPECT_TRUE(alIsSource(held->getSourceID()));
    held.reset();
    engine.update();
    EXPECT_EQ(engine.getLiveSourceCount(), 0);
}

TEST_F(AudioEngine, GainFollowsVolumesAndLoopMuting)
{
    cAudioEngine& engine = audio.engine();
    shared_ptr<cSoundSource> oneShot = engine.playSound2D(tone.c_str(), 0);
    shared_ptr<cSoundSource> loop = engine.playSound2D(tone.c_str(), eSoundFlags::Loop);
    shared_ptr<cSoundSource> exempt =
        engine.playSound2D(tone.c_str(), eSoundFlags::Loop | eSoundFlags::IgnoreLoopMute);
    engine.setSoundSourceVolume(0.5f);
    oneShot->setVolume(0.5f);
    // The gain is the engine's volume times the source's own: 0.5 * 0.5. The checks run without an
    // update in between, so changes must reach OpenAL at once.
    EXPECT_FLOAT_EQ(gainOf(oneShot.get()), 0.25f);
    engine.muteLoopedSounds();
    EXPECT_FLOAT_EQ(gainOf(loop.get()), 0.0f);
    EXPECT_FLOAT_EQ(gainOf(exempt.get()), 0.5f);
    EXPECT_FLOAT_EQ(gainOf(oneShot.get()), 0.25f);
    loop->setVolume(0.8f);
    EXPECT_FLOAT_EQ(gainOf(loop.get()), 0.0f) << "a new volume does not unmute it";
    engine.unmuteLoopedSounds();
    // The volume set while muted was remembered: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(gainOf(loop.get()), 0.4f);
}

TEST_F(AudioEngine, MuteTwiceThenUnmuteRestoresTheFirstVolume)
{
    cAudioEngine& engine = audio.engine();
    engine.setSoundSourceVolume(0.7f);
    shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), 0);
    engine.mute();
    // The volume is already 0 here. An engine that saved the current volume on every mute would
    // now save 0 and lose the 0.7.
    engine.mute();
    EXPECT_FLOAT_EQ(engine.getSoundSourceVolume(), 0.0f);
    EXPECT_FLOAT_EQ(gainOf(source.get()), 0.0f);
    engine.unMute();
    EXPECT_FLOAT_EQ(engine.getSoundSourceVolume(), 0.7f);
    EXPECT_FLOAT_EQ(gainOf(source.get()), 0.7f);
    // With nothing muted, a further unMute must leave the volume alone.
    engine.unMute();
    EXPECT_FLOAT_EQ(engine.getSoundSourceVolume(), 0.7f);
}

TEST_F(AudioEngine, OwnAttenuationIsKeptUntilReset)
{
    cAudioEngine& engine = audio.engine();
    shared_ptr<cSoundSource> source = engine.playSound3D(tone.c_str(), 0);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_REFERENCE_DISTANCE), 1.0f);
    source->setAttenuation(5.0f, 50.0f);
    // The engine-wide distances change after the source got its own, and the source must keep 5
    // and 50.
    engine.setSourceAttenuation(2.0f, 20.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_REFERENCE_DISTANCE), 5.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_MAX_DISTANCE), 50.0f);
    // A pair of zeros gives up the source's own distances. It takes the engine's current 2 and 20,
    // and follows later changes again.
    source->setAttenuation(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_REFERENCE_DISTANCE), 2.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_MAX_DISTANCE), 20.0f);
    engine.setSourceAttenuation(3.0f, 30.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_REFERENCE_DISTANCE), 3.0f);
    EXPECT_FLOAT_EQ(distanceOf(source.get(), AL_MAX_DISTANCE), 30.0f);
}

TEST_F(AudioEngine, SourceToTheLeftIsLouderThereAndSilentBeyondItsRange)
{
    cAudioEngine& engine = audio.engine();
    engine.setListenerPosition(0.0f, 0.0f, 0.0f);
    // Facing -z with +y up puts -x on the listener's left.
    engine.setListenerOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    // Looping rules out the end of the tone as the cause of the silence measured later.
    shared_ptr<cSoundSource> source = engine.playSound3D(tone.c_str(), eSoundFlags::Loop);
    source->setAttenuation(1.0f, 10.0f);
    source->setPosition(-3.0f, 0.0f, 0.0f);
    engine.update();
    std::vector<float> near = audio.render(4410);
    // The first 441 frames, 10 ms, are skipped so that the start of the sound does not blur the
    // measurement.
    const double left = AudioRig::rms(near, 0, 441);
    const double right = AudioRig::rms(near, 1, 441);
    EXPECT_GT(left, 0.05);
    EXPECT_GT(left, 2.0 * right);

    // Distance 12 lies beyond the maximum of 10. A model that merely clamps the distance would
    // stay audible here, so the check demands a fade to nothing at the maximum.
    source->setPosition(-12.0f, 0.0f, 0.0f);
    audio.render(2048); // lets the mixer's gain ramp settle
    std::vector<float> far = audio.render(4410);
    EXPECT_LT(AudioRig::rms(far, 0), 1e-4);
    EXPECT_LT(AudioRig::rms(far, 1), 1e-4);
}

TEST_F(AudioEngine, PausedSourceIsSilentAndPlaysOnAfterwards)
{
    cAudioEngine& engine = audio.engine();
    shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), eSoundFlags::Loop);
    engine.update();
    EXPECT_GT(AudioRig::rms(audio.render(4410), 0, 441), 0.05);
    source->pause();
    // Drops the frames in which the mixer may still fade the sound out; the next check asks for
    // exact zeros.
    audio.render(2048);
    EXPECT_EQ(AudioRig::rms(audio.render(4410), 0), 0.0);
    engine.update();
    EXPECT_EQ(engine.getLiveSourceCount(), 1);
    source->play();
    EXPECT_GT(AudioRig::rms(audio.render(4410), 0, 441), 0.05);
}

TEST_F(AudioEngine, UnusedBuffersAreReleasedOnlyWhenNothingElseHoldsThem)
{
    cAudioEngine& engine = audio.engine();
    // Eight frames of 128, the midpoint of unsigned 8-bit samples, make a valid but silent file.
    std::string other =
        folder.write("other.wav", AudioRig::makeWav(kPcm, 1, 8, 8000, std::vector<unsigned char>(8, 128)));
    shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), 0);
    cSoundBuffer* otherBuffer = engine.loadBuffer(other.c_str());
    // The id is copied now because otherBuffer may dangle after the release.
    const unsigned otherId = otherBuffer->getBufferID();
    ASSERT_NE(otherId, 0u);
    engine.releaseUnusedBuffers();
    EXPECT_FALSE(alIsBuffer(otherId)) << "only the cache held it";
    // The source keeps its buffer alive, so a reloaded one would have another address. Equal
    // pointers prove that the cache entry survived.
    EXPECT_EQ(engine.loadBuffer(tone.c_str()), source->getBuffer()) << "the playing one stays cached";
}

TEST_F(AudioEngine, ReverbLeavesATailOnlyForSourcesThatSendToIt)
{
    cAudioEngine& engine = audio.engine();
    ASSERT_TRUE(engine.isEfxAvailable());
    EFXEAXREVERBPROPERTIES hangar = EFX_REVERB_PRESET_HANGAR;
    engine.setReverb(&hangar);
    struct Case
    {
        bool send;
        bool tail;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), 0);
        // Set before anything is rendered, so the whole tone passes through the chosen routing.
        source->setReverbEnabled(c.send);
        engine.update();
        audio.render(11025 + 1024); // the quarter-second tone and a little more
        // The dry tone ended 1024 frames earlier, so whatever is still heard comes from the
        // reverb.
        const double after = AudioRig::rms(audio.render(4410), 0);
        if (c.tail)
            EXPECT_GT(after, 1e-3);
        else
            EXPECT_LT(after, 1e-6);
        audio.render(AudioRig::kRate * 8); // lets the hangar's tail die away before the next case
    }
}

TEST_F(AudioEngine, ReverbThatOpenAlRefusesIsLoggedAndTakenOff)
{
    cAudioEngine& engine = audio.engine();
    ASSERT_TRUE(engine.isEfxAvailable());
    EFXEAXREVERBPROPERTIES hangar = EFX_REVERB_PRESET_HANGAR;
    engine.setReverb(&hangar);
    EFXEAXREVERBPROPERTIES broken = hangar;
    broken.flDensity = 5.0f; // the density runs from 0 to 1
    testing::internal::CaptureStderr();
    engine.setReverb(&broken);
    const std::string log = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the start, so the error must be the first thing
    // logged during the capture.
    EXPECT_EQ(log.rfind("I/ravlo: OpenAL error: ", 0), 0u) << log;

    // The slot no longer holds the hangar that was set before, so a send leaves no tail.
    shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), 0);
    source->setReverbEnabled(true);
    engine.update();
    audio.render(11025 + 1024);
    EXPECT_LT(AudioRig::rms(audio.render(4410), 0), 1e-6);
}
