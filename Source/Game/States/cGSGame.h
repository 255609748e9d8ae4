#pragma once

#include "Core/state/IBaseState.h"
#include "Game/World/cGameWorldApocalypseCallback.h"

class cGameWorldFreeRoam;

/// The state "game": the drive. It owns the free-roam world, forwards the frame to it, pauses it when
/// another state is pushed on top, and leaves through the world's exits: back to the base scene, over
/// to the chest opening, or into the next map. Every exit goes through a loading window, whose deinit
/// drops the old world before the next scene is built. Main thread only.
class cGSGame : public Tovk::IBaseState, public cGameWorldApocalypseCallback
{
public:
    static constexpr const char* kName = "game";
    static constexpr const char* kKeyPlayFromEditor = "PlayFromEditor";
    static constexpr const char* kKeyFirstLaunch = "FirstLaunch";

    cGSGame();
    ~cGSGame() override;
    cGSGame(const cGSGame&) = delete;
    cGSGame& operator=(const cGSGame&) = delete;

    /// Builds the world for the current map (any map when the level editor started the game).
    void onEnter(const char* previous, const char* parameter) override;
    void update(float dt) override;
    void onExit(const char* next) override;
    /// Pauses the world behind its in-game menu.
    void onOverride(const char* next) override;
    /// The world stays paused until the player resumes it.
    void onResume(const char*) override {}

    void exitToBase() override;
    void exitToChestOpen() override;
    void nextLevel() override;

    /// Resumes the paused drive; the video-reward dialog's close calls it.
    void resumeGame();
    void onLoadingDeinit();
    void onLoadingFinished();
    /// Builds the world of the current map again, behind the loading window.
    void onLoadingInitPortal();

    cGameWorldFreeRoam* getWorld() const { return mWorld; }

private:
    void deleteWorld();

    cGameWorldFreeRoam* mWorld = nullptr; ///< Owned.
};
