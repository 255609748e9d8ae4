/*
 * Turns a note description into a mono Ogg Vorbis file held in memory. Parsing fills a list of
 * instruments, a running end in beats for each of them, and a flat list of notes that refer to
 * their instrument by index. Rendering adds one synthesized voice per note into a single buffer,
 * and encoding converts that buffer to 16-bit samples and feeds it to libvorbis block by block.
 * Times stay in beats until rendering, so a tempo statement applies to the whole piece wherever it
 * stands, and parsing has to succeed before the other steps.
 */
#include "cMusicScore.h"

#include "cDescriptionLines.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace
{

// The message for a wrong peak spells this limit out as 0.95, so the two have to change together.
constexpr double kMaxPeak = 0.95;
// Bounds the size of the mix: at the slowest tempo, 20 beats per minute, 4096 beats last 12288
// seconds before any release is added.
constexpr double kMaxBeats = 4096.0;
constexpr int kEncodeFrames = 1024;

/// Semitones of the natural notes above C.
constexpr int kNaturalSteps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G

// A page points into memory that the ogg stream owns and reuses, so its bytes are copied out
// before the next call on that stream.
void appendPage(const ogg_page& page, std::vector<uint8_t>& out)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

bool cMusicScore::notePitch(const std::string& name, double* hz)
{
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return false;
    int semitone = kNaturalSteps[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b')
        semitone += name[at++] == '#' ? 1 : -1;
    // Exactly one digit must be left. The length is tested first, so "A#" fails here without a
    // read past its end.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        return false;
    const int octave = name[at] - '0';
    // Counts semitones from A4, where A is 9 above C. C#3 gives (3 - 4) * 12 + 1 - 9 = -20, which
    // is about 138.6 Hz.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    *hz = 440.0 * std::pow(2.0, fromA4 / 12.0);
    return true;
}

bool cMusicScore::parse(const std::string& text, std::string* error)
{
    for (const sDescriptionLine& line : splitDescription(text))
    {
        const std::vector<std::string>& w = line.words;
        // There is a first word because splitDescription drops empty lines.
        const std::string& key = w[0];
        std::string reason;
        double value = 0.0;
        // Each keyword is tested twice below: first with a valid value, then alone, so that a
        // known keyword with a bad value gets its own message instead of "unknown statement".
        const bool one = w.size() == 2 && readNumber(w[1], &value);
        if (key == "tempo" && one && value >= 20.0 && value <= 400.0)
            mTempo = value;
        else if (key == "tempo")
            reason = "tempo wants beats per minute from 20 to 400";
        else if (key == "rate" && one && value >= 8000.0 && value <= 48000.0 && value == std::floor(value))
            mRate = unsigned(value);
        else if (key == "rate")
            reason = "rate wants a whole number of samples per second from 8000 to 48000";
        else if (key == "peak" && one && value > 0.0 && value <= kMaxPeak)
            mPeak = value;
        else if (key == "peak")
            reason = "peak wants a level above 0 and at most 0.95";
        else if (key == "quality" && one && value >= -0.1 && value <= 1.0)
            mQuality = value;
        else if (key == "quality")
            reason = "quality wants a value from -0.1 to 1";
        else if (key == "instrument")
            parseInstrument(w, &reason);
        else if (key == "part")
            parsePart(w, &reason);
        else
            reason = "unknown statement \"" + key + "\"";
        // The instrument and part readers report through the reason rather than their ignored
        // results, so it has to start empty for each line.
        if (!reason.empty())
            return *error = "line " + std::to_string(line.number) + ": " + reason, false;
    }
    if (mNotes.empty())
        return *error = "the piece has no notes", false;
    return true;
}

bool cMusicScore::parseInstrument(const std::vector<std::string>& words, std::string* error)
{
    sInstrument instrument;
    if (words.size() < 3 || !waveByName(words[2], &instrument.wave))
        return *error = "instrument wants a name and a wave (sine, square, saw, triangle)", false;
    instrument.name = words[1];
    for (const sInstrument& other : mInstruments)
        if (other.name == instrument.name)
            return *error = "instrument \"" + instrument.name + "\" is named twice", false;
    for (std::size_t at = 3; at < words.size();)
    {
        // A false result has two meanings: with an error set the envelope word was malformed, with
        // the error still empty it was no envelope word and is tried as an option below. This
        // relies on the caller passing an empty error.
        if (readEnvelopeWord(words, &at, &instrument.envelope, error))
            continue;
        if (!error->empty())
            return false;
        const std::string& key = words[at];
        double* field = key == "level"     ? &instrument.level
                        : key == "lowpass" ? &instrument.lowpass
                        : key == "detune"  ? &instrument.detune
                                           : nullptr;
        double value = 0.0;
        if (!field || at + 1 >= words.size() || !readNumber(words[at + 1], &value) || value < 0.0)
            return *error = "unknown or wrong word \"" + key + "\" in instrument", false;
        *field = value;
        at += 2;
    }
    // Both lists grow together, so one index serves an instrument and the end of its part.
    mInstruments.push_back(instrument);
    mPartEnds.push_back(0.0);
    return true;
}

bool cMusicScore::parsePart(const std::vector<std::string>& words, std::string* error)
{
    if (words.size() < 2)
        return *error = "part wants an instrument and notes", false;
    std::size_t instrument = 0;
    while (instrument < mInstruments.size() && mInstruments[instrument].name != words[1])
        ++instrument;
    if (instrument == mInstruments.size())
        return *error = "part names no instrument declared before it: \"" + words[1] + "\"", false;
    // Held by reference so that a later line for the same instrument goes on where this one
    // stopped.
    double& end = mPartEnds[instrument];
    for (std::size_t at = 2; at < words.size(); ++at)
    {
        const std::string& word = words[at];
        if (word == "|")
            continue;
        const std::size_t slash = word.find('/');
        double beats = 0.0;
        double pitch = 0.0;
        if (slash == std::string::npos || !readNumber(word.substr(slash + 1), &beats) || beats <= 0.0)
            return *error = "note \"" + word + "\" wants NOTE/BEATS", false;
        const std::string chord = word.substr(0, slash);
        // Splits at "+": "A3+C4+E4" is cut at 0, 3 and 6, and 9 ends the loop. Since the test
        // allows from to equal the size, a trailing "+" yields an empty name, which notePitch
        // rejects. A rest skips the loop and merely moves the end.
        for (std::size_t from = 0; chord != "-" && from <= chord.size();)
        {
            const std::size_t plus = std::min(chord.find('+', from), chord.size());
            const std::string note = chord.substr(from, plus - from);
            if (!notePitch(note, &pitch))
                return *error = "\"" + note + "\" is no note (A4, C#3, Bb2 or - for a rest)", false;
            // The end moves after the whole chord, so its notes share one start.
            mNotes.push_back({instrument, end, beats, pitch});
            from = plus + 1;
        }
        end += beats;
        if (end > kMaxBeats)
            return *error = "the part is longer than 4096 beats", false;
    }
    return true;
}

std::vector<double> cMusicScore::render() const
{
    const double secondsPerBeat = 60.0 / mTempo;
    double seconds = 0.0;
    for (const sNote& note : mNotes)
        seconds = std::max(seconds, (note.start + note.beats) * secondsPerBeat +
                                        mInstruments[note.instrument].envelope.release);
    // The extra sample covers rounding: a start is rounded to the nearest sample, which is at most
    // the rounded-up length, so the subtraction below cannot wrap.
    std::vector<double> mix(std::size_t(std::ceil(seconds * mRate)) + 1, 0.0);
    for (const sNote& note : mNotes)
    {
        const sInstrument& instrument = mInstruments[note.instrument];
        const double held = note.beats * secondsPerBeat;
        const std::size_t first = std::size_t(std::lround(note.start * secondsPerBeat * mRate));
        const std::size_t count = std::min(
            mix.size() - first, std::size_t(std::ceil((held + instrument.envelope.release) * mRate)));
        // Cents are 1200 to the octave; a detune of 12 raises 440 Hz to about 443.1 Hz.
        const double detuned = note.pitch * std::pow(2.0, instrument.detune / 1200.0);
        std::vector<double> voice(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            // Time counts from the note's own start, so the oscillators begin at phase zero for
            // every note.
            const double t = double(i) / mRate;
            double x = waveValue(instrument.wave, note.pitch * t);
            if (instrument.detune > 0.0)
                x = 0.5 * (x + waveValue(instrument.wave, detuned * t));
            voice[i] = x * instrument.level * instrument.envelope.level(t, held);
        }
        // The filter is made anew for each voice, so nothing of one note's filter state reaches
        // the next.
        if (instrument.lowpass > 0.0)
            cLowPass(instrument.lowpass, mRate).apply(voice, false);
        for (std::size_t i = 0; i < count; ++i)
            mix[first + i] += voice[i];
    }
    return mix;
}

std::vector<uint8_t> cMusicScore::ogg(uint32_t serial, std::string* error) const
{
    const std::vector<int16_t> pcm = toPcm16(render(), mPeak);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, long(mRate), float(mQuality)) != 0)
    {
        // The info is the one thing initialised so far, so it is the one thing to clear.
        vorbis_info_clear(&info);
        return *error = "the Vorbis encoder refuses this rate and quality", std::vector<uint8_t>();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask drops the top bit, so the serial fits a non-negative int.
    ogg_stream_init(&stream, int(serial & 0x7FFFFFFF));

    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    // Vorbis needs these three packets first and in this order: identification, comments,
    // codebooks.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // The headers end a page of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(page, out);

    std::size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        const std::size_t frames = std::min<std::size_t>(kEncodeFrames, pcm.size() - done);
        // Writing zero frames tells the encoder that the input has ended. 2500 samples go in as
        // 1024, 1024, 452 and then 0.
        if (frames == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(frames));
            for (std::size_t i = 0; i < frames; ++i)
                buffer[0][i] = float(pcm[done + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, int(frames));
            done += frames;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            // No packet is taken here because the bitrate manager holds the block and hands its
            // packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0)
            {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page once enough data has gathered or the stream's last packet is in, so
                // most turns may add nothing to the output.
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    appendPage(page, out);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // If the final turn brought no page marked as the end, what is left is flushed and the
        // loop is stopped; otherwise it would go on submitting zero frames.
        if (frames == 0 && !ended)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
                appendPage(page, out);
            ended = true;
        }
    }
    // Cleared in the reverse order of setting up, since the block refers to the encoder state and
    // that state to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
