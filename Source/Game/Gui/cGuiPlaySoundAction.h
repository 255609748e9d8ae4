#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"

#include <string>

/// Plays a sound file, without position, at its place in a sequence of GUI actions.
class cGuiPlaySoundAction : public Tovk::cGuiFiniteTimeAction
{
public:
    cGuiPlaySoundAction(const char* file, float volume, float pitch);

    void update(float progress) override;

private:
    std::string mFile;
    float mVolume = 1.0f; ///< 0 to 1.
    float mPitch = 1.0f;  ///< 1: as recorded.
};
