#include "cSoundRecipe.h"

#include "cDescriptionLines.h"

#include <cmath>
#include <numbers>

namespace
{

constexpr double kMaxPeak = 0.95;
constexpr double kMaxSeconds = 60.0;
constexpr unsigned kMinRate = 8000;
constexpr unsigned kMaxRate = 48000;
constexpr uint32_t kNoiseSeed = 0x9E3779B9u;
/// Where a loop's oscillators start, in cycles: the saw's and the square's edges lie at 0 (and the
/// square's also at a half), so a loop that started there would put every edge on the join at once,
/// at the tremolo's crest, and the join would be the loudest step of the sound. A quarter cycle in,
/// every wave runs smoothly.
constexpr double kLoopStartPhase = 0.25;

/// xorshift32: the same noise on every machine and every run.
double nextNoise(uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
}

bool readPositive(const std::vector<std::string>& words, std::size_t at, double* value)
{
    return at < words.size() && readNumber(words[at], value) && *value > 0.0;
}

} // namespace

bool cSoundRecipe::parse(const std::string& text, std::string* error)
{
    for (const sDescriptionLine& line : splitDescription(text))
    {
        const std::vector<std::string>& w = line.words;
        const std::string& key = w[0];
        std::string reason;
        double value = 0.0;
        double other = 0.0;
        if (key == "rate" && w.size() == 2 && readPositive(w, 1, &value) && value >= kMinRate &&
            value <= kMaxRate && value == std::floor(value))
            mRate = unsigned(value);
        else if (key == "rate")
            reason = "rate wants a whole number of samples per second from 8000 to 48000";
        else if (key == "seconds" && w.size() == 2 && readPositive(w, 1, &value) && value <= kMaxSeconds)
            mSeconds = value;
        else if (key == "seconds")
            reason = "seconds wants a length above 0 and at most 60";
        else if (key == "loop" && w.size() == 1)
            mLoop = true;
        else if (key == "peak" && w.size() == 2 && readPositive(w, 1, &value) && value <= kMaxPeak)
            mPeak = value;
        else if (key == "peak")
            reason = "peak wants a level above 0 and at most 0.95";
        else if (key == "lowpass" && w.size() == 2 && readPositive(w, 1, &value))
            mLowPass = value;
        else if (key == "tremolo" && w.size() == 3 && readPositive(w, 1, &value) &&
                 readNumber(w[2], &other) && other >= 0.0 && other <= 1.0)
            mTremoloRate = value, mTremoloDepth = other;
        else if (key == "tremolo")
            reason = "tremolo wants a rate in Hz and a depth from 0 to 1";
        else if (key == "tone" || key == "noise")
            parseVoice(w, &reason);
        else
            reason = "unknown statement \"" + key + "\" or wrong values";
        if (!reason.empty())
            return *error = "line " + std::to_string(line.number) + ": " + reason, false;
    }
    return finish(error);
}

bool cSoundRecipe::parseVoice(const std::vector<std::string>& words, std::string* error)
{
    sVoice voice;
    std::size_t at = 1;
    voice.noise = words[0] == "noise";
    if (!voice.noise)
    {
        if (words.size() < 3 || !waveByName(words[1], &voice.wave))
            return *error = "tone wants a wave (sine, square, saw, triangle) and a pitch", false;
        if (!readPositive(words, 2, &voice.from) || voice.from >= mRate / 2.0)
            return *error = "tone wants a pitch above 0 and below half the rate (put rate first)", false;
        voice.to = voice.from;
        at = 3;
    }
    while (at < words.size())
    {
        const std::string& key = words[at];
        if (readEnvelopeWord(words, &at, &voice.envelope, error))
        {
            voice.shaped = true;
            continue;
        }
        if (!error->empty())
            return false;
        double* field = key == "level" ? &voice.level : key == "lowpass" ? &voice.lowpass : nullptr;
        if (key == "to" && !voice.noise)
            field = &voice.to;
        if (!field || !readPositive(words, at + 1, field))
            return *error = "unknown or wrong word \"" + key + "\" in " + words[0], false;
        at += 2;
    }
    mVoices.push_back(voice);
    return true;
}

bool cSoundRecipe::finish(std::string* error)
{
    if (mSeconds <= 0.0)
        return *error = "the sound names no length (seconds)", false;
    if (mVoices.empty())
        return *error = "the sound has no tone or noise", false;
    if (!mLoop)
        return true;
    // A loop must end exactly where it starts: whole cycles of every pitch over a whole number of
    // samples, and a level that never changes from one pass to the next.
    const double length = std::round(mSeconds * mRate) / mRate;
    mSeconds = length;
    for (sVoice& voice : mVoices)
    {
        if (voice.shaped || voice.to != voice.from)
            return *error = "a looping sound keeps its pitch and level: no envelope or sweep", false;
        if (!voice.noise)
            voice.from = voice.to = std::max(1.0, std::round(voice.from * length)) / length;
    }
    if (mTremoloRate > 0.0)
        mTremoloRate = std::max(1.0, std::round(mTremoloRate * length)) / length;
    return true;
}

std::vector<double> cSoundRecipe::render() const
{
    const std::size_t count = std::size_t(std::lround(mSeconds * mRate));
    std::vector<double> mix(count, 0.0);
    uint32_t noise = kNoiseSeed;
    for (const sVoice& voice : mVoices)
    {
        std::vector<double> samples(count);
        // A one-shot's envelope lets go so that its release ends with the sound.
        const double held = std::max(0.0, mSeconds - voice.envelope.release);
        double phase = mLoop ? kLoopStartPhase : 0.0;
        for (std::size_t i = 0; i < count; ++i)
        {
            const double t = double(i) / mRate;
            double x = 0.0;
            if (voice.noise)
                x = nextNoise(noise);
            else
            {
                // Sweeps glide exponentially, which the ear hears as an even slide.
                const double pitch = voice.from * std::pow(voice.to / voice.from, t / mSeconds);
                x = waveValue(voice.wave, phase);
                phase += pitch / mRate;
                phase -= std::floor(phase);
            }
            samples[i] = x * voice.level * (mLoop ? 1.0 : voice.envelope.level(t, held));
        }
        if (voice.lowpass > 0.0)
            cLowPass(voice.lowpass, mRate).apply(samples, mLoop);
        for (std::size_t i = 0; i < count; ++i)
            mix[i] += samples[i];
    }
    if (mLowPass > 0.0)
        cLowPass(mLowPass, mRate).apply(mix, mLoop);
    if (mTremoloRate > 0.0)
        for (std::size_t i = 0; i < count; ++i)
            mix[i] *= 1.0 - mTremoloDepth * 0.5 *
                                (1.0 - std::cos(2.0 * std::numbers::pi * mTremoloRate * i / mRate));
    return mix;
}

std::vector<uint8_t> cSoundRecipe::wav() const
{
    return wavFile(toPcm16(render(), mPeak), mRate);
}
