#pragma once
// A short piece of music from a note description, rendered and encoded to Ogg Vorbis.
//
// One statement per line; a word starting with "#" begins a comment.
//   tempo BPM                         beats per minute (default 100)
//   rate HZ                           samples per second (default 44100)
//   peak L                            level of the loudest sample, above 0 and at most 0.95 (default 0.8)
//   quality Q                         Vorbis quality from -0.1 to 1 (default 0.4)
//   instrument NAME WAVE [level L] [lowpass HZ] [detune CENTS] [ENVELOPE]
//   part INSTRUMENT NOTE/BEATS ...    notes played one after the other; a part may go on over several
//                                     lines. A NOTE is a letter A-G, an optional # or b and an octave
//                                     (A4 = 440 Hz), several joined by "+" for a chord (A3+C4+E4/4),
//                                     or "-" for a rest; "|" marks a bar and is skipped.
// Every part starts at the beginning; the piece lasts as long as its longest part, plus the last
// note's release. ENVELOPE words: attack S, decay S, sustain L, release S.

#include "cSynth.h"

#include <cstdint>
#include <string>
#include <vector>

class cMusicScore
{
public:
    /// Reads a description; false with `error` naming the line when it is wrong.
    bool parse(const std::string& text, std::string* error);
    /// The samples before scaling to the peak.
    std::vector<double> render() const;
    /// The Ogg Vorbis file's bytes; `serial` names the logical stream.
    std::vector<uint8_t> ogg(uint32_t serial, std::string* error) const;

    unsigned rate() const { return mRate; }

    /// The pitch of a note name such as "A4" or "C#3"; false when the name is none.
    static bool notePitch(const std::string& name, double* hz);

private:
    struct sInstrument
    {
        std::string name;
        eWave wave = eWave::Sine;
        double level = 1.0;
        double lowpass = 0.0; ///< Hz; 0 for none.
        double detune = 0.0;  ///< Cents of a second, slightly shifted oscillator; 0 for none.
        sEnvelope envelope;
    };
    struct sNote
    {
        std::size_t instrument = 0;
        double start = 0.0; ///< Beats.
        double beats = 0.0;
        double pitch = 0.0; ///< Hz.
    };

    bool parseInstrument(const std::vector<std::string>& words, std::string* error);
    bool parsePart(const std::vector<std::string>& words, std::string* error);

    double mTempo = 100.0;
    unsigned mRate = 44100;
    double mPeak = 0.8;
    double mQuality = 0.4;
    std::vector<sInstrument> mInstruments;
    std::vector<double> mPartEnds; ///< Beats played so far per instrument.
    std::vector<sNote> mNotes;
};
