/*
 * Plays a short test tone through the engine's music player and judges the result by the samples
 * the mixer hands back. The test itself pulls the sound: each render call mixes the next frames,
 * and the short sleeps between calls let the music thread decode and refill. Commands such as play
 * or pause reach the output some time after the call returns, so most checks poll through
 * eventually() against a deadline. Where the tone must run on unbroken, firstFault() examines the
 * mixed sound window by window and sample by sample.
 */
#include "AudioRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

using namespace Tovk;

namespace
{
// At 44100 Hz one chunk is 2048 / 44100 = 46 ms of sound.
constexpr int kChunk = 2048;      ///< Frames mixed per step; far less than one stream buffer.
constexpr double kAudible = 0.05; ///< RMS of the half-scale test tone is about 0.25 per channel.
// Shorter than the 46 ms of sound in a chunk, so the tests run faster than real time while the
// music thread still gets a turn.
constexpr auto kStepPause = std::chrono::milliseconds(10);
// Caps a wait that fails; one that succeeds returns as soon as its condition holds.
constexpr auto kPatience = std::chrono::seconds(5);

std::string fixture(const char* name)
{
    return std::string(DT_SOURCE_DIR) + "/Tests/data/audio/" + name;
}

/// Runs `step` every few milliseconds until it returns true or patience runs out.
bool eventually(const std::function<bool()>& step)
{
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline)
    {
        // The step runs before the sleep, so a condition that already holds costs no pause. Steps
        // that call loudness() also push the mix forward by a chunk on each poll.
        if (step())
            return true;
        std::this_thread::sleep_for(kStepPause);
    }
    return false;
}

// The wait helpers return a bool instead of asserting, so each test decides whether a timeout is
// fatal to the rest of its body.
class MusicThreaded : public testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the engine
    // without checking it again.
    void SetUp() override { ASSERT_TRUE(audio.ready()); }

    // Measures the left channel of newly mixed frames. Each call consumes sound: two calls in a
    // row measure two successive stretches, not the same one twice.
    double loudness(int frames = kChunk) { return AudioRig::rms(audio.render(frames), 0); }

    /// Mixes until the music thread has started the track; the first audible chunk is dropped.
    bool waitForSound()
    {
        return eventually([&] { return loudness() > kAudible; });
    }
    bool waitForSilence()
    {
        // Compares with exact zero, so the tail of a fade keeps the wait going until the output is
        // digitally silent.
        return eventually([&] { return loudness() == 0.0; });
    }
    bool waitForState(eMusicPlayState::Enum state)
    {
        // Polls without mixing, so this suits states the music thread reaches by itself. A track
        // that has to be played to its end needs a render call inside the step.
        return eventually([&] { return audio.engine().getMusicPlayState() == state; });
    }

    /// Mixes `frames` frames of the test tone in steps that leave the music thread time to refill;
    /// the first frame where the tone breaks, or -1. A gap shows as a quiet window, and also as a
    /// step: the tone of amplitude 0.5 at 441 Hz moves at most 0.5 * 2 pi * 441 / 44100 = 0.031
    /// from one sample to the next. The step into the first frame mixed here is not counted.
    int firstFault(int frames)
    {
        // The tone's period is 100 frames, so a window spans 4.41 periods and its RMS depends
        // little on where it starts. Four windows cover the first 1764 of a chunk's 2048 frames;
        // the last 284 are covered by the step check alone.
        constexpr int kWindow = 441; // a hundredth of a second
        constexpr double kLargestStep = 0.05;
        // Declared outside the chunk loop so that the joint between two chunks is compared like
        // any other pair of samples.
        float previous = 0.0f;
        for (int mixed = 0; mixed < frames; mixed += kChunk)
        {
            std::vector<float> out = audio.render(kChunk);
            for (int start = 0; start + kWindow <= kChunk; start += kWindow)
                if (AudioRig::rms(out, 0, start, kWindow) <= kAudible)
                    return mixed + start;
            for (int frame = 0; frame < kChunk; ++frame)
            {
                // The output is interleaved stereo, so the left sample of frame n is at index 2n.
                const float sample = out[static_cast<size_t>(frame) * 2];
                // Skips the very first frame, where previous is still its initial 0 and not a
                // mixed sample.
                if (mixed + frame > 0 && std::abs(sample - previous) >= kLargestStep)
                    return mixed + frame;
                previous = sample;
            }
            std::this_thread::sleep_for(kStepPause);
        }
        return -1;
    }

    AudioRig::LoopbackAudio audio;
};
} // namespace

TEST_F(MusicThreaded, LoopingTrackWrapsWithoutAGap)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    // Sound must have begun before firstFault() runs, since the silence before the start would
    // count as a fault at frame 0.
    ASSERT_TRUE(waitForSound());
    // Three wraps of the one-second track.
    EXPECT_EQ(firstFault(3 * AudioRig::kRate), -1);
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Playing);
}

// A restart would jump to another phase of the tone and show as a step or a quiet window.
TEST_F(MusicThreaded, ResumeOfPlayingMusicDoesNotRestartIt)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    for (int i = 0; i < 5; ++i)
    {
        engine.resumeMusic();
        // Asks for 8820 frames, but firstFault() mixes whole chunks, so each round covers five of
        // them, 10240 frames.
        EXPECT_EQ(firstFault(AudioRig::kRate / 5), -1) << "resume " << i;
    }
}

TEST_F(MusicThreaded, TrackThatReachesItsEndReportsEnded)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), false);
    // Checked with no wait: the state has to read Playing as soon as playMusic() returns, before a
    // sample is mixed.
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Playing);
    ASSERT_TRUE(waitForSound());
    ASSERT_TRUE(eventually(
        [&]
        {
            // The track advances as its sound is mixed, so the step has to render or the end would
            // not be reached.
            audio.render(kChunk);
            return engine.getMusicPlayState() == eMusicPlayState::Ended;
        }));
    // Mixes another second to drain what may still be queued before silence is demanded.
    audio.render(AudioRig::kRate);
    EXPECT_EQ(loudness(), 0.0) << "silence after the end";
    engine.playMusic(fixture("tone-mono.ogg").c_str(), false);
    EXPECT_TRUE(waitForSound()) << "the same track asked for again starts over";
}

TEST_F(MusicThreaded, PauseIsSilentAndResumePlaysOn)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    engine.pauseMusic();
    // The state changes with the call, whereas the sound may take some chunks to die away, hence
    // the separate wait below.
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Paused);
    ASSERT_TRUE(waitForSilence());
    // Ten more chunks, about 0.46 s of sound, must stay at exact zero, so music that creeps back
    // is caught.
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(loudness(), 0.0);
        std::this_thread::sleep_for(kStepPause);
    }
    engine.resumeMusic();
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Playing);
    EXPECT_TRUE(waitForSound());

    // Muting is reported as Paused, the same state an explicit pause gives.
    engine.mute();
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Paused);
    EXPECT_TRUE(waitForSilence());
    engine.unMute();
    EXPECT_TRUE(waitForSound());
}

TEST_F(MusicThreaded, VolumeScalesTheMusic)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    // 8192 frames span about 82 periods of the tone, which makes the reading steady enough for the
    // 5% tolerance below.
    const double full = loudness(8192);
    engine.setMusicVolume(0.5f);
    // 0.75 lies midway between the old level and the expected 0.5. Crossing it shows the change
    // has arrived; the level is then measured afresh, because the chunk that crossed may hold part
    // of the transition.
    ASSERT_TRUE(eventually([&] { return loudness(8192) < 0.75 * full; }));
    EXPECT_NEAR(loudness(8192), 0.5 * full, 0.05 * full);
}

TEST_F(MusicThreaded, SameTrackAgainIsNotReloaded)
{
    AudioRig::TempFolder folder;
    const std::string copy = folder.path("copy.ogg");
    std::filesystem::copy_file(fixture("tone-mono.ogg"), copy);
    cAudioEngine& engine = audio.engine();
    engine.playMusic(copy.c_str(), true);
    ASSERT_TRUE(waitForSound());
    // With the file gone, a reload would fail and end the music.
    std::filesystem::remove(copy);
    engine.playMusic(copy.c_str(), true);
    // Twenty chunks are about 0.93 s of sound, each of which has to be audible.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_GT(loudness(), kAudible);
        std::this_thread::sleep_for(kStepPause);
    }
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Playing);
}

TEST_F(MusicThreaded, UnplayableTracksAreLoggedAndEndAtOnce)
{
    AudioRig::TempFolder folder;
    const std::string missing = folder.path("missing.ogg");
    // Sixty-four bytes of value 7 contain no Ogg page, so the file exists but is no stream.
    const std::string notOgg = folder.write("noise.ogg", std::vector<unsigned char>(64, 7));
    std::ifstream toneFile(fixture("tone-mono.ogg"), std::ios::binary);
    std::vector<unsigned char> tone{std::istreambuf_iterator<char>(toneFile),
                                    std::istreambuf_iterator<char>()};
    ASSERT_FALSE(tone.empty());
    // Half of a good file keeps its headers but loses its last page, which is why it is logged as
    // cut short and not as invalid.
    tone.resize(tone.size() / 2);
    const std::string cut = folder.write("cut.ogg", tone);
    struct Case
    {
        std::string path;
        // The whole expected stderr text, so an extra line fails the case as well.
        std::string logged;
    } cases[] = {{missing, "I/ravlo: File not found:" + missing + "\n"},
                 {notOgg, "I/ravlo: Invalid ogg/vorbis file:" + notOgg + "\n"},
                 {fixture("corrupt-comments.ogg"),
                  "I/ravlo: Invalid ogg/vorbis file:" + fixture("corrupt-comments.ogg") + "\n"},
                 {cut, "I/ravlo: Cut short ogg/vorbis file:" + cut + "\n"},
                 {fixture("tone-3ch.ogg"), "I/ravlo: unsupported format\n"}};
    cAudioEngine& engine = audio.engine();
    for (const Case& c : cases)
    {
        // Capturing starts before playMusic(), because the music thread may write its message at
        // any moment after the call.
        testing::internal::CaptureStderr();
        engine.playMusic(c.path.c_str(), true);
        // The result is kept and checked later, so the captured text is collected even when the
        // wait times out.
        const bool ended = waitForState(eMusicPlayState::Ended);
        std::this_thread::sleep_for(kStepPause * 3); // the message is written before the end is published
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);
        EXPECT_TRUE(ended) << c.path;
        EXPECT_EQ(loudness(), 0.0) << c.path;
    }
}

TEST_F(MusicThreaded, UnplayableTrackSilencesTheOneBefore)
{
    AudioRig::TempFolder folder;
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    testing::internal::CaptureStderr();
    engine.playMusic(folder.path("missing.ogg").c_str(), true);
    ASSERT_TRUE(waitForState(eMusicPlayState::Ended));
    // Ends the capture and drops the text; the messages themselves are checked in the test above.
    testing::internal::GetCapturedStderr();
    // A chunk for the mixer's fade; what the stream buffers still held must not follow.
    audio.render(kChunk);
    EXPECT_EQ(loudness(), 0.0);
}

TEST_F(MusicThreaded, OverlongNameIsRefusedAndTheTrackPlaysOn)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    // A name of exactly kPathCapacity characters must already be refused.
    const std::string longName(MusicCommand::kPathCapacity, 'a');
    testing::internal::CaptureStderr();
    engine.playMusic(longName.c_str(), true);
    // Read with no wait, so the refusal has to be logged before playMusic() returns.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Music path too long"), std::string::npos);
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Playing);
    // Gives the music thread 50 ms to act, in case the refused request had reached it after all.
    std::this_thread::sleep_for(kStepPause * 5);
    EXPECT_GT(loudness(), kAudible);
    engine.stopMusic();
    EXPECT_TRUE(waitForState(eMusicPlayState::Ended));
    EXPECT_TRUE(waitForSilence());
}

TEST_F(MusicThreaded, LowPassFilterSilencesAtZeroGainUntilDetached)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    engine.setMusicLowpassFilter(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(waitForSilence());
    // Zeros throughout detach the filter, and the tone must come back without a new playMusic().
    engine.setMusicLowpassFilter(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(waitForSound());
}

TEST_F(MusicThreaded, PositionalMusicIsPlacedInTheWorld)
{
    cAudioEngine& engine = audio.engine();
    engine.playMusic(fixture("tone-mono.ogg").c_str(), true);
    ASSERT_TRUE(waitForSound());
    // The range is 10: the source at distance 3 is heard, and at distance 12 it is silent.
    engine.setMusic3D(true, 1.0f, 10.0f);
    engine.setMusicSourcePosition(-3.0f, 0.0f, 0.0f);
    ASSERT_TRUE(eventually(
        [&]
        {
            std::vector<float> out = audio.render(kChunk);
            // Twice the RMS is about 6 dB, a clear lean to the left and not a rounding difference.
            return AudioRig::rms(out, 0) > 2.0 * AudioRig::rms(out, 1);
        }))
        << "to the left, louder on the left";
    engine.setMusicSourcePosition(-12.0f, 0.0f, 0.0f);
    EXPECT_TRUE(waitForSilence()) << "beyond its range";
    // Moving the listener onto the source brings the distance from 12 to 0, which shows that range
    // is measured from the listener and not from the origin.
    engine.setListenerPosition(-12.0f, 0.0f, 0.0f);
    EXPECT_TRUE(waitForSound()) << "heard again where it stands";
}
