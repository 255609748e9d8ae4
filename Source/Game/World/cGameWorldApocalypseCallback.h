#pragma once

/// The exits of a drive, implemented by the game state that owns the gameplay world.
class cGameWorldApocalypseCallback
{
public:
    virtual ~cGameWorldApocalypseCallback() = default;

    /// Back to the base scene.
    virtual void exitToBase() = 0;
    /// Over to the chest opening scene.
    virtual void exitToChestOpen() = 0;
    /// Rebuilds the drive from the map that the world made current.
    virtual void nextLevel() = 0;
};
