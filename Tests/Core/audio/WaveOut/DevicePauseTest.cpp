/*
 * Runs the engine on OpenAL's wave-file driver and uses the growth of the output file to tell
 * whether the device is mixing. The driver is chosen through the environment, so that has to
 * happen before the engine is made. The test then listens for a while, pauses, checks that the
 * file stands still, resumes and waits for it to grow again. The driver works in real time, so the
 * sleeps are part of the measurement.
 */
#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace Tovk;

namespace
{
namespace fs = std::filesystem;

constexpr int kRate = 44100;
// Long enough for the real-time driver to write sound that can be measured; the shorter waits are
// fractions of it.
constexpr auto kListen = std::chrono::milliseconds(300);

// The process id keeps test programs running at the same time out of each other's folders.
const fs::path kFolder = fs::temp_directory_path() / ("dusktrail-waveout-" + std::to_string(getpid()));
const fs::path kOutput = kFolder / "out.wav";

/// OpenAL's wave-file driver mixes the default device in real time into a file. It is chosen through
/// the environment, which OpenAL reads when it first opens a device: this program opens no other.
bool chooseWaveDriver()
{
    fs::create_directories(kFolder);
    const fs::path config = kFolder / "alsoft.conf";
    // The temporary stream is closed at the end of this statement, so the settings are on disk
    // before OpenAL looks for them.
    std::ofstream(config) << "[wave]\nfile = " << kOutput.string() << "\n";
    // The final 1 replaces values already set in the environment, so a developer's own OpenAL
    // settings do not take over.
    return setenv("ALSOFT_DRIVERS", "wave", 1) == 0 && setenv("ALSOFT_CONF", config.c_str(), 1) == 0;
}

// Builds a quarter second of 16-bit mono tone as a complete WAV file: 11025 samples, 22050 bytes.
std::vector<unsigned char> toneWav()
{
    std::vector<unsigned char> data;
    for (int i = 0; i < kRate / 4; ++i)
    {
        const int sample =
            static_cast<int>(std::lround(16000.0 * std::sin(2.0 * std::numbers::pi * 441.0 * i / kRate)));
        // WAV samples are little-endian, low byte first.
        data.push_back(static_cast<unsigned char>(sample & 0xFF));
        data.push_back(static_cast<unsigned char>((sample >> 8) & 0xFF));
    }
    const unsigned size = static_cast<unsigned>(data.size());
    // The size fields write three bytes and leave the fourth 0, which holds for data below 16 MiB;
    // here size is 22050. The fixed bytes 0x44, 0xAC are the rate 44100, and 0x88, 0x58, 1 are
    // 88200 bytes per second.
    const unsigned char header[44] = {'R',
                                      'I',
                                      'F',
                                      'F',
                                      static_cast<unsigned char>((size + 36) & 0xFF),
                                      static_cast<unsigned char>(((size + 36) >> 8) & 0xFF),
                                      static_cast<unsigned char>(((size + 36) >> 16) & 0xFF),
                                      0,
                                      'W',
                                      'A',
                                      'V',
                                      'E',
                                      'f',
                                      'm',
                                      't',
                                      ' ',
                                      16,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      1,
                                      0,
                                      0x44,
                                      0xAC,
                                      0,
                                      0,
                                      0x88,
                                      0x58,
                                      1,
                                      0,
                                      2,
                                      0,
                                      16,
                                      0,
                                      'd',
                                      'a',
                                      't',
                                      'a',
                                      static_cast<unsigned char>(size & 0xFF),
                                      static_cast<unsigned char>((size >> 8) & 0xFF),
                                      static_cast<unsigned char>((size >> 16) & 0xFF),
                                      0};
    std::vector<unsigned char> wav(header, header + 44);
    wav.insert(wav.end(), data.begin(), data.end());
    return wav;
}

uintmax_t outputSize()
{
    // Counts a file that does not exist yet as empty, since file_size() would throw for it.
    return fs::exists(kOutput) ? fs::file_size(kOutput) : 0;
}

/// Whether the output written since byte `from` holds anything but silence.
bool soundSince(uintmax_t from)
{
    std::ifstream stream(kOutput, std::ios::binary);
    stream.seekg(static_cast<std::streamoff>(from));
    char byte = 0;
    // One non-zero byte is enough to count as sound. An offset at or past the end reads nothing
    // and gives false.
    while (stream.get(byte))
        if (byte != 0)
            return true;
    return false;
}
} // namespace

TEST(DevicePause, PausedDeviceMixesNothingUntilResumed)
{
    ASSERT_TRUE(chooseWaveDriver());
    {
        // Locals are destroyed in reverse order, so the engine goes before the file manager and
        // the logger. The enclosing block ends before the folder is removed, so the engine is gone
        // by then.
        cLogger logger;
        cFileManager files;
        cAudioEngine engine;
        ASSERT_TRUE(engine.hasDevice());
        const fs::path tone = kFolder / "tone.wav";
        const std::vector<unsigned char> wav = toneWav();
        // The temporary stream closes here, so the tone is complete on disk before the engine
        // opens it.
        std::ofstream(tone, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
        // Looped, because the quarter-second tone would otherwise run out during the first wait.
        shared_ptr<cSoundSource> source = engine.playSound2D(tone.c_str(), eSoundFlags::Loop);
        engine.update();
        std::this_thread::sleep_for(kListen);
        const uintmax_t playing = outputSize();
        EXPECT_TRUE(soundSince(44));

        engine.handleApplicationPause();
        std::this_thread::sleep_for(kListen / 3); // a period already being mixed may still land
        const uintmax_t paused = outputSize();
        std::this_thread::sleep_for(kListen);
        // Makes sure the pause has not emptied the file, which would make the comparison below
        // meaningless.
        EXPECT_GT(paused, playing / 2);
        EXPECT_EQ(outputSize(), paused) << "nothing is mixed while paused";

        // The file writer may go back to its header when stopped, so resumed output is seen once
        // the file has grown past where the pause left it.
        engine.handleApplicationResume();
        // Polls with a deadline, since the time a device takes to start again is not fixed.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (outputSize() <= paused + 4096 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kListen / 10);
        // The loop also ends at the deadline, so this check tells growth from a timeout.
        EXPECT_GT(outputSize(), paused + 4096);
        EXPECT_TRUE(soundSince(paused));
    }
    // With an error code remove_all() reports failure without throwing, so a leftover folder
    // cannot fail the test.
    std::error_code ignored;
    fs::remove_all(kFolder, ignored);
}
