#pragma once

#include <cfloat>

namespace Tovk
{

/// What a queued music request asks the music thread to do; the values are fixed.
namespace eMusicCommand
{
enum Enum
{
    Play = 0,
    Pause = 1,
    Resume = 2,
    Stop = 3,
    Volume = 4,
    Positional = 5,
    Position = 6,
    LowPass = 7,
};
} // namespace eMusicCommand

/// One music request on its way from the main thread to the music thread.
struct MusicCommand
{
    static constexpr int kPathCapacity = 256; ///< 255 characters and the terminator.

    int kind = eMusicCommand::Play;
    char path[kPathCapacity] = {}; ///< Play: the track; empty keeps the open track.
    bool loop = false;             ///< Play: wrap to the start at the end.
    bool positional = false;       ///< 3D: placed in the world rather than at the listener.
    bool filtered = false;         ///< Low-pass: route the music through the filter.
    float volume = 1.0f;           ///< Play and volume: gain, 0 to 1.
    float referenceDistance = 1.0f;
    float maxDistance = FLT_MAX;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float lowPassGain = 1.0f;
    float highFrequencyGain = 1.0f;
    int requestId = 0; ///< Play: the engine's request counter after this request.
};

} // namespace Tovk
