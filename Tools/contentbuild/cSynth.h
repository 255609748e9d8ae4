#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Wave shapes of the oscillators; each has its peak at 1.
enum class eWave
{
    Sine,
    Square,
    Saw,
    Triangle,
};

/// The wave named by a description word; false when no wave has that name.
bool waveByName(const std::string& name, eWave* wave);
/// The wave's value at a phase in cycles (only the fraction counts).
double waveValue(eWave wave, double phase);

/// Level over a note's life: up in `attack`, down to `sustain` in `decay`, held, then to 0 in `release`
/// once the note is let go.
struct sEnvelope
{
    double attack = 0.0;  ///< Seconds from silence to full level.
    double decay = 0.0;   ///< Seconds from full level to the sustain level.
    double sustain = 1.0; ///< Level held while the note is down, 0 to 1.
    double release = 0.0; ///< Seconds from the held level to silence after the note is let go.

    /// The level `t` seconds after the start of a note let go after `held` seconds.
    double level(double t, double held) const;
};

/// Reads "attack S", "decay S", "sustain L" and "release S" at words[*at]; true when it took one
/// (moving *at past it), false with `error` set when the value is wrong, false without error when
/// the word is no envelope word.
bool readEnvelopeWord(const std::vector<std::string>& words, std::size_t* at, sEnvelope* envelope,
                      std::string* error);

/// A one-pole low-pass filter; a cutoff of 0 passes everything.
class cLowPass
{
public:
    cLowPass(double cutoff, double rate);
    double step(double x);
    /// Filters the samples in place. A looping sound is filtered as if it had played before, so that its
    /// end leads into its start with the filter's state of a continuous loop.
    void apply(std::vector<double>& samples, bool loop);

private:
    double mCoefficient = 1.0;
    double mState = 0.0;
};

/// Scales the samples so that the loudest has the level `peak` (below 1) and turns them into 16-bit PCM.
std::vector<int16_t> toPcm16(const std::vector<double>& samples, double peak);
/// A mono 16-bit PCM WAV file.
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, unsigned rate);
