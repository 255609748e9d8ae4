#pragma once
// The world of a drive for tests: the real free-roam world on the built test ground (map 4), after
// its setup, with the engine, the GUI root and the game's managers a drive reads. Tests step it frame
// by frame as the application does, add actors to it and read its HUD.

#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Game/World/cGameWorldApocalypseCallback.h"

#include <memory>
#include <string>

namespace Tovk
{
class cActor;
} // namespace Tovk

class cAchievementData;
class cGameData;
class cGameWorldFreeRoam;
class cLevelResourceHelper;
class cLightmapper;
class cMissionManager;
class cResourceProject;
class cUserData;

namespace testsupport
{

/// The game state's exits, counted.
class GameplayWorldCallback : public cGameWorldApocalypseCallback
{
public:
    void exitToBase() override { ++exitsToBase; }
    void exitToChestOpen() override { ++exitsToChestOpen; }
    void nextLevel() override { ++nextLevels; }

    int exitsToBase = 0;
    int exitsToChestOpen = 0;
    int nextLevels = 0;
};

class GameplayWorldRig
{
public:
    static constexpr int kTestGroundMap = 4;
    static constexpr unsigned kWindowWidth = 1500;
    static constexpr unsigned kWindowHeight = 1000;
    static constexpr float kFrame = 1.0f / 60.0f; ///< s.

    /// The test ground's files, the game's level data and the managers in a data folder of the test's
    /// own (named after `prefix`); the world is made by makeWorld.
    explicit GameplayWorldRig(const char* prefix);
    /// The world goes first, then the managers, then the engine.
    ~GameplayWorldRig();
    GameplayWorldRig(const GameplayWorldRig&) = delete;
    GameplayWorldRig& operator=(const GameplayWorldRig&) = delete;

    /// Makes the free-roam world on the current map (the test ground unless a test chose another)
    /// and runs its setup, as the game state does; `setup` false leaves it just constructed.
    cGameWorldFreeRoam& makeWorld(bool setup = true);
    /// The same for a world made by the test (a subclass that looks inside, made with `callback`).
    cGameWorldFreeRoam& adoptWorld(cGameWorldFreeRoam* world, bool setup = true);
    template <class W> W& makeWorldOf(bool setup = true)
    {
        return static_cast<W&>(adoptWorld(new W(&callback), setup));
    }
    /// Deletes the world, as the game state does when it is left.
    void deleteWorld();

    /// One application frame: the previous frame's physics joined, the world's update, then the
    /// engine's road (GUI, queues, the physics task started on the workers, drawing); the frame's
    /// physics step is joined before it returns, so that a test acts between whole frames. The rig
    /// hands no frame to the graphics layer: each step first forgets what the step before recorded, so
    /// a test that wants the last one drawn calls bgfx::frame() right after it.
    void step(float dt = kFrame);
    void steps(int frames, float dt = kFrame);
    /// The engine's road without the world's update, as in a frame while the world is left alone.
    void engineFrame(float dt = kFrame);

    /// Hands the actor to the world, which owns and creates it.
    void addActor(Tovk::cActor* actor);
    /// Hands the world a key event of the type (down or up) and key code, as the GUI does.
    void key(int type, int code);

    /// Writes a file into the data folder.
    void writeData(const std::string& name, const std::string& bytes);

    cGameWorldFreeRoam* world() const { return mWorld.get(); }
    Tovk::cDockLayout* hud() const;
    Tovk::cWidget* guiRoot() const;

    GameplayWorldCallback callback;
    GlContext* gl = nullptr;
    std::unique_ptr<GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<cGameData> gameData;
    std::unique_ptr<cUserData> userData;
    std::unique_ptr<cLevelResourceHelper> resourceHelper;
    std::unique_ptr<cLightmapper> lightmapper;
    std::unique_ptr<cMissionManager> missions;

private:
    void copyContent();

    std::unique_ptr<cGameWorldFreeRoam> mWorld;
};

} // namespace testsupport
