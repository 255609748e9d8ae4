/*
 * Provides the parts a sound is made from: oscillator waves, a level envelope, a one-pole low-pass
 * filter, and the steps from samples to a WAV file. Samples stay doubles of any size until toPcm16
 * scales them by their own loudest value, and wavFile then puts the header before them. Only
 * cLowPass carries state from sample to sample, so a separate signal needs a fresh filter.
 */
#include "cSynth.h"

#include "cDescriptionLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{

struct sWaveName
{
    const char* name;
    eWave wave;
};
constexpr sWaveName kWaves[] = {
    {"sine", eWave::Sine}, {"square", eWave::Square}, {"saw", eWave::Saw}, {"triangle", eWave::Triangle}};

constexpr double kFullScale = 32767.0;

void putU32(std::vector<uint8_t>& out, uint32_t value)
{
    // Shifts rather than a memory copy, so the bytes come out low first on every machine.
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

} // namespace

bool waveByName(const std::string& name, eWave* wave)
{
    for (const sWaveName& entry : kWaves)
        if (name == entry.name)
            return *wave = entry.wave, true;
    return false;
}

double waveValue(eWave wave, double phase)
{
    // Taking the floor away also wraps negative phases: -0.25 becomes 0.75.
    const double f = phase - std::floor(phase);
    switch (wave)
    {
    case eWave::Sine:
        return std::sin(2.0 * std::numbers::pi * f);
    case eWave::Square:
        return f < 0.5 ? 1.0 : -1.0;
    case eWave::Saw:
        return 2.0 * f - 1.0;
    case eWave::Triangle:
        return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
    }
    return 0.0;
}

double sEnvelope::level(double t, double held) const
{
    const auto heldLevel = [this](double at)
    {
        // With an attack or decay of 0 its test cannot hold, so neither division is ever by 0.
        // Attack 0.1, decay 0.2 and sustain 0.5 give 1 - 0.5 * 0.1 / 0.2 = 0.75 at 0.2 s.
        if (at < attack)
            return at / attack;
        if (at < attack + decay)
            return 1.0 - (1.0 - sustain) * (at - attack) / decay;
        return sustain;
    };
    if (t < 0.0)
        return 0.0;
    if (t < held)
        return heldLevel(t);
    // Comes before the division below, which a release of 0 therefore never reaches.
    if (t >= held + release)
        return 0.0;
    // Fades from the level reached at letting go, which may lie within the attack or decay, so
    // there is no jump. Let go at 0.75 with a release of 0.4, the level 0.1 s later is 0.75 * 0.75
    // = 0.5625.
    return heldLevel(held) * (1.0 - (t - held) / release);
}

bool readEnvelopeWord(const std::vector<std::string>& words, std::size_t* at, sEnvelope* envelope,
                      std::string* error)
{
    const std::string& key = words[*at];
    double* field = key == "attack"    ? &envelope->attack
                    : key == "decay"   ? &envelope->decay
                    : key == "sustain" ? &envelope->sustain
                    : key == "release" ? &envelope->release
                                       : nullptr;
    // Leaves error untouched; cSoundRecipe::parseVoice tells a foreign word from a bad value by
    // whether error is still empty.
    if (!field)
        return false;
    double value = 0.0;
    if (*at + 1 >= words.size() || !readNumber(words[*at + 1], &value) || value < 0.0 ||
        (field == &envelope->sustain && value > 1.0))
    {
        *error =
            key + (field == &envelope->sustain ? " wants a level from 0 to 1" : " wants seconds, 0 or more");
        return false;
    }
    *field = value;
    *at += 2;
    return true;
}

cLowPass::cLowPass(double cutoff, double rate)
{
    // The share of the gap to the input closed per sample: about 0.25 for 1000 Hz at 22050.
    // Without a cutoff it stays 1 and step returns its input.
    if (cutoff > 0.0)
        mCoefficient = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
}

double cLowPass::step(double x)
{
    mState += mCoefficient * (x - mState);
    return mState;
}

void cLowPass::apply(std::vector<double>& samples, bool loop)
{
    // This pass drops its output and only leaves mState as the end of the loop would.
    if (loop)
        for (double x : samples)
            step(x);
    for (double& x : samples)
        x = step(x);
}

std::vector<int16_t> toPcm16(const std::vector<double>& samples, double peak)
{
    double loudest = 0.0;
    for (double x : samples)
        loudest = std::max(loudest, std::abs(x));
    // Silence gets scale 0 instead of a division by 0. A peak of 0.8 puts the loudest sample at
    // 26214; a peak above 1 would no longer fit 16 bits.
    const double scale = loudest > 0.0 ? peak * kFullScale / loudest : 0.0;
    std::vector<int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [scale](double x) { return int16_t(std::lround(x * scale)); });
    return pcm;
}

std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, unsigned rate)
{
    constexpr uint16_t kPcm = 1;
    constexpr uint16_t kChannels = 1;
    constexpr uint16_t kBits = 16;
    const uint32_t dataBytes = uint32_t(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts everything after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for the
    // data chunk's head, then the samples.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, kPcm);
    putU16(out, kChannels);
    putU32(out, rate);
    putU32(out, rate * kChannels * kBits / 8);
    putU16(out, kChannels * kBits / 8);
    putU16(out, kBits);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (int16_t s : samples)
        putU16(out, uint16_t(s));
    return out;
}
