#pragma once
// A synthesised sound from a short description, rendered to a mono 16-bit WAV file.
//
// One statement per line; a word starting with "#" begins a comment.
//   rate HZ                 samples per second (default 22050)
//   seconds S               length (required)
//   loop                    the sound repeats without a seam: tone pitches and the tremolo are rounded
//                           to whole cycles over the length, tones start a quarter cycle in (away
//                           from the edges of saw and square), and envelopes and sweeps are refused
//   peak L                  level of the loudest sample, above 0 and at most 0.95 (default 0.8)
//   tone WAVE HZ [to HZ] [level L] [ENVELOPE]   an oscillator (sine, square, saw, triangle), with a
//                           sweep to a second pitch over the length
//   noise [level L] [lowpass HZ] [ENVELOPE]     white noise, optionally darkened
//   lowpass HZ              a filter over the whole mix
//   tremolo HZ DEPTH        the mix's level swings by DEPTH (0 to 1) HZ times a second
// ENVELOPE words: attack S, decay S, sustain L, release S; the release ends with the sound.

#include "cSynth.h"

#include <cstdint>
#include <string>
#include <vector>

class cSoundRecipe
{
public:
    /// Reads a description; false with `error` naming the line when it is wrong.
    bool parse(const std::string& text, std::string* error);
    /// The samples before scaling to the peak.
    std::vector<double> render() const;
    /// The WAV file's bytes.
    std::vector<uint8_t> wav() const;

    unsigned rate() const { return mRate; }
    bool loops() const { return mLoop; }

private:
    struct sVoice
    {
        bool noise = false;
        eWave wave = eWave::Sine;
        double from = 0.0; ///< Pitch at the start, Hz.
        double to = 0.0;   ///< Pitch at the end, Hz.
        double level = 1.0;
        double lowpass = 0.0; ///< Hz; 0 for none.
        sEnvelope envelope;
        bool shaped = false; ///< Any envelope word was given.
    };

    bool parseVoice(const std::vector<std::string>& words, std::string* error);
    bool finish(std::string* error);

    unsigned mRate = 22050;
    double mSeconds = 0.0;
    bool mLoop = false;
    double mPeak = 0.8;
    double mLowPass = 0.0;
    double mTremoloRate = 0.0;
    double mTremoloDepth = 0.0;
    std::vector<sVoice> mVoices;
};
