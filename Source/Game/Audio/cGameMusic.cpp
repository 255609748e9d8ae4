/*
 * Keeps a list of tracks with an index into it and hands the chosen file to the audio engine as
 * looped music. Tracks are added first, then done picks a random start, and playMusic plays
 * whatever the index points at.
 */
#include "Game/Audio/cGameMusic.h"

#include "Core/audio/cAudioEngine.h"

#include <cstdlib>

namespace
{
void playLooped(const std::string& file)
{
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->playMusic(file.c_str(), true);
}
} // namespace

void cGameMusic::addMusic(const char* file)
{
    mTracks.emplace_back(file ? file : "");
}

void cGameMusic::setMenuMusic(const char* file)
{
    mMenuTrack = file ? file : "";
}

void cGameMusic::done()
{
    if (!mTracks.empty())
        mCurrent = static_cast<int>(lrand48() % getTrackCount());
}

void cGameMusic::playMusic()
{
    // An empty playlist fails this test even at index 0, so nothing is played.
    if (mCurrent >= 0 && mCurrent < getTrackCount())
        playLooped(mTracks[mCurrent]);
}

void cGameMusic::nextMusic()
{
    ++mCurrent;
    if (mCurrent >= getTrackCount())
        mCurrent = 0;
    playMusic();
}

void cGameMusic::playMenuMusic()
{
    playLooped(mMenuTrack);
}

void cGameMusic::nextRandomMusic()
{
    // Drawing from the other indexes keeps them equally likely: with three tracks and 1 current,
    // the choice is between 0 and 2.
    std::vector<int> others;
    for (int i = 0; i < getTrackCount(); ++i)
        if (i != mCurrent)
            others.push_back(i);
    if (others.empty())
        return;
    mCurrent = others[lrand48() % static_cast<long>(others.size())];
    playMusic();
}

void cGameMusic::stopMusic()
{
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->stopMusic();
}

void cGameMusic::pauseMusic()
{
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->pauseMusic();
}
