#pragma once

/// What the progress model asks of the rest of the game: the clock, the running state, the screen,
/// sounds, achievements, saving and the chest notification. The base answers from the engine where
/// the engine has the answer and does nothing for the game's managers; the application installs one
/// that reaches the sound manager, the achievements, its own saveConfig and the cloud save.
class cUserDataServices
{
public:
    virtual ~cUserDataServices() = default;

    /// Seconds since 1970.
    virtual int getUnixTime();
    /// The name of the engine's current state; "" without an engine.
    virtual const char* getCurrentStateName();
    /// More than 5 inches wide: the GUI window's width in pixels over the display's DPI.
    virtual bool isWideScreen();

    /// A typed sound effect of the sound manager, unpositioned at full volume.
    virtual void playSoundEffect(int /*soundType*/) {}
    /// A sound file played unpositioned through the audio engine.
    virtual void playSoundFile(const char* file);
    virtual void achievementEventNonIncrement(int /*type*/, int /*value*/) {}
    virtual void uploadAchievements() {}
    /// The application's saveConfig: everything persistent written, the save game uploaded when asked.
    virtual void saveConfig(bool /*upload*/) {}
    /// Cancels the chest's local notification and schedules it again in that many seconds, with that
    /// title and text.
    virtual void scheduleChestNotification(int /*seconds*/, const char* /*title*/, const char* /*text*/) {}
    /// Hands the save blob to the cloud; false when no upload could start.
    virtual bool startCloudSave(const void* /*data*/, unsigned /*size*/) { return false; }
};
