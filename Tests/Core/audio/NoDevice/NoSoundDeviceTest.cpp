#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cSoundSource.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace Tovk;

TEST(NoSoundDevice, EveryCallDoesNothingAndTheGameRunsMute)
{
    // OpenAL reads its driver list when it first opens a device, and this program opens no other:
    // naming only a driver that does not exist leaves it without a sound device.
    ASSERT_EQ(setenv("ALSOFT_DRIVERS", "no-such-driver", 1), 0);
    cLogger logger;
    cFileManager files;
    cAudioEngine engine;
    EXPECT_FALSE(engine.hasDevice());

    // A real, decodable file: without a device there is nothing to upload it to.
    const std::string track = std::string(DT_SOURCE_DIR) + "/Tests/data/audio/tone-mono.ogg";
    cSoundBuffer* buffer = engine.loadBuffer(track.c_str());
    EXPECT_EQ(buffer->getBufferID(), 0u);
    shared_ptr<cSoundSource> source = engine.playSound3D(track.c_str(), eSoundFlags::Loop);
    EXPECT_EQ(source->getSourceID(), 0u);
    source->setPosition(1.0f, 2.0f, 3.0f);
    source->setVolume(0.5f);
    source->setReverbEnabled(true);
    source->setAttenuation(2.0f, 10.0f);
    EXPECT_EQ(source->getDuration(), 0.0f);
    engine.update();
    EXPECT_FALSE(source->isPlaying());

    engine.setListenerPosition(1.0f, 0.0f, 0.0f);
    engine.setSoundSourceVolume(0.5f);
    engine.mute();
    engine.unMute();
    engine.setReverb(nullptr);
    engine.handleApplicationPause();
    engine.handleApplicationResume();
    engine.playMusic(track.c_str(), true);
    engine.setMusicVolume(0.3f);
    EXPECT_EQ(engine.getMusicPlayState(), eMusicPlayState::Ended);
    engine.releaseUnusedBuffers();
    EXPECT_EQ(engine.getLiveSourceCount(), 0);
}
