#pragma once

#include "Core/object/cSingleton.h"

#include <string>
#include <vector>

/// The playlist of music tracks for the drives and the menu's own track, played looped through the
/// audio engine. Main thread only.
class cGameMusic : public cSingleton<cGameMusic>
{
public:
    void addMusic(const char* file);
    void setMenuMusic(const char* file);
    /// Picks a random track to start with, once all tracks are added.
    void done();

    void playMusic();
    /// The following track, wrapping after the last.
    void nextMusic();
    void playMenuMusic();
    /// Any track other than the current one; needs at least two.
    void nextRandomMusic();
    void reset() { mCurrent = 0; }
    void stopMusic();
    void pauseMusic();

    int getCurrentIndex() const { return mCurrent; }
    int getTrackCount() const { return static_cast<int>(mTracks.size()); }

private:
    std::vector<std::string> mTracks; ///< In the order added.
    std::string mMenuTrack;
    int mCurrent = 0; ///< Index into mTracks.
};
