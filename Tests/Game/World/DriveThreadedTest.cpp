// A drive as the game runs it on its threads: the world's physics steps on the job system's workers
// while the main thread draws, the drive's music streams on the audio engine's own thread and the
// car's sounds play through the sound manager. ThreadSanitizer runs it with the other threaded cases.

#include "Support/GameplayWorldRig.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cGameMusic.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Gui/cCursor.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include "Platform/bgfx/bgfx.h"

#include <gtest/gtest.h>

#include <filesystem>

using testsupport::GameplayWorldRig;

namespace
{

namespace fs = std::filesystem;

constexpr const char* kTrack = "music/letsdrive.ogg";
constexpr const char* kSoundList = "sounds/Sounds.json";
constexpr int kDriveFrames = 300;     ///< 5 s.
constexpr float kLeastTravel = 10.0f; ///< Units a car at full throttle covers in that time, at the least.

} // namespace

TEST(DriveThreaded, MusicStreamsAndPhysicsStepsOnTheirThreadsWhileTheCarDrives)
{
    GameplayWorldRig rig("drive-threaded");
    fs::create_directories(rig.folders->data() / "music");
    fs::copy_file(fs::path(DT_BINARY_DIR) / "content" / kTrack, rig.folders->data() / kTrack,
                  fs::copy_options::overwrite_existing);
    cSoundMgr sounds;
    sounds.loadTypes(kSoundList);
    cGameMusic music;
    music.addMusic(kTrack);
    music.done();

    // The world's start plays the next track of the playlist.
    cGameWorldFreeRoam& world = rig.makeWorld();
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    rig.steps(30);
    const Tovk::vec3 start = car->getPhysicsPosition();

    rig.key(Tovk::eGuiEventType::KeyDown, cCursor::kKeyUp);
    for (int frame = 0; frame < kDriveFrames; ++frame)
    {
        rig.step();
        bgfx::frame(); // the GL calls of the frame whose scene was submitted beside its physics step
        if (frame == kDriveFrames / 2)
        {
            EXPECT_EQ(Tovk::cAudioEngine::mSingleton->getMusicPlayState(), Tovk::eMusicPlayState::Playing);
        }
    }
    rig.key(Tovk::eGuiEventType::KeyUp, cCursor::kKeyUp);

    const Tovk::vec3 travel = car->getPhysicsPosition() - start;
    EXPECT_GT(travel.x * travel.x + travel.z * travel.z, kLeastTravel * kLeastTravel);
    EXPECT_EQ(Tovk::cAudioEngine::mSingleton->getMusicPlayState(), Tovk::eMusicPlayState::Playing);
    music.stopMusic();
    rig.deleteWorld();
}
