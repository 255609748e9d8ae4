/*
 * Loads looping engine recordings from an XML definition and mixes them by revs and throttle.
 * create starts each sound, then pauses and mutes it at once, so nothing is heard until update
 * runs. update moves the two load fades, takes a gain for each recording, divides by the sum of
 * the gains and plays or pauses each source by its resulting volume. pause makes update return
 * early, so after resume the sounds come back with the next update.
 */
#include "Game/Actors/Vehicle/cEngineSoundSim.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr unsigned kLooping = 1;

/// A number at the start of the text, 0 when it does not begin with one.
float readFloat(const pugi::xml_attribute& attribute)
{
    return static_cast<float>(std::strtod(attribute.value(), nullptr));
}

int readType(const pugi::xml_attribute& attribute)
{
    const char* text = attribute.value();
    if (std::strcmp(text, "on") == 0)
        return cEngineSoundSrcSim::On;
    if (std::strcmp(text, "off") == 0)
        return cEngineSoundSrcSim::Off;
    // Any other text lands here, as does a missing attribute, whose value pugixml gives as an
    // empty string.
    return cEngineSoundSrcSim::Both;
}
} // namespace

cEngineSoundSim::~cEngineSoundSim()
{
    destroy();
}

void cEngineSoundSim::create(const char* file)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files || !file)
        return;
    Tovk::shared_ptr<Tovk::cFile> data = files->load(file);
    if (!data || data->getSize() == 0)
        return;
    pugi::xml_document document;
    // The parser works inside the file's own buffer and the nodes point into it, so data has to
    // outlive document; declaring it first ensures that.
    if (!document.load_buffer_inplace(data->getData(), data->getSize()))
        return;
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    for (pugi::xml_node sound : document.child("ENGINESOUND").children("SOUND"))
    {
        cEngineSoundSrcSim* source = new cEngineSoundSrcSim;
        source->mMinRpm = readFloat(sound.attribute("minrpm"));
        source->mMaxRpm = readFloat(sound.attribute("maxrpm"));
        source->mNaturalRpm = readFloat(sound.attribute("naturalrpm"));
        source->mFullVolRpmStart = source->mMinRpm;
        source->mFullVolRpmEnd = source->mMaxRpm;
        // Without the two optional attributes full volume spans the whole band, and the recording
        // cuts in and out at its limits with no ramp.
        if (pugi::xml_attribute start = sound.attribute("fullvolrpmstart"))
            source->mFullVolRpmStart = readFloat(start);
        if (pugi::xml_attribute end = sound.attribute("fullvolrpmend"))
            source->mFullVolRpmEnd = readFloat(end);
        source->mType = readType(sound.attribute("type"));
        if (audio)
            source->mSource = audio->playSound3D(sound.attribute("soundfile").value(), kLooping);
        if (source->mSource)
        {
            source->mSource->pause();
            source->mSource->setVolume(0.0f);
        }
        // An entry without a sound is kept as well, and its gain still counts in the sum that
        // update divides by.
        mSources.push_back(source);
    }
}

float cEngineSoundSim::gain(const cEngineSoundSrcSim& source, float rpm) const
{
    float g = 0.0f;
    if (rpm >= source.mMinRpm)
    {
        g = 1.0f;
        // With a band from 1000 and full volume from 2000, 1500 revs give 0.5.
        if (rpm < source.mFullVolRpmStart && source.mFullVolRpmStart > source.mMinRpm)
            g = (rpm - source.mMinRpm) / (source.mFullVolRpmStart - source.mMinRpm);
    }
    // The upper ramp multiplies the gain, so a lower ramp that overlaps it still counts.
    if (rpm > source.mMaxRpm)
        g = 0.0f;
    else if (rpm > source.mFullVolRpmEnd && source.mMaxRpm > source.mFullVolRpmEnd)
        g *= 1.0f - (rpm - source.mFullVolRpmEnd) / (source.mMaxRpm - source.mFullVolRpmEnd);
    switch (source.mType)
    {
    case cEngineSoundSrcSim::On:
        return g * mOnFade;
    case cEngineSoundSrcSim::Off:
        return g * mOffFade;
    default:
        // A recording for both loads drops to half its gain on full throttle and returns to all of
        // it off throttle.
        return g * (0.5f + 0.5f * mOffFade);
    }
}

void cEngineSoundSim::update(float dt, float rpm, float throttle, Tovk::vec3 position)
{
    if (mPaused)
        return;
    // A full swing takes a quarter of a second; a dt of 0.05 moves each fade by 0.2. The fades
    // step in opposite directions from 0 and 1, so one rises as the other falls.
    const float step = kFadePerSecond * dt;
    if (throttle > 0.0f)
    {
        mOnFade = std::min(mOnFade + step, 1.0f);
        mOffFade = std::max(mOffFade - step, 0.0f);
    }
    else
    {
        mOnFade = std::max(mOnFade - step, 0.0f);
        mOffFade = std::min(mOffFade + step, 1.0f);
    }

    std::vector<float>& gains = mGains;
    gains.resize(mSources.size());
    float sum = 0.0f;
    for (size_t i = 0; i < mSources.size(); ++i)
    {
        cEngineSoundSrcSim& source = *mSources[i];
        gains[i] = gain(source, rpm);
        if (source.mSource)
        {
            source.mSource->setPosition(position.x, position.y, position.z);
            // A recording without its natural revs keeps its own pitch rather than an infinite one.
            const float pitch = source.mNaturalRpm > 0.0f ? rpm / source.mNaturalRpm : 1.0f;
            source.mSource->setPitch(std::isfinite(pitch) ? std::max(pitch, 0.0f) : 1.0f);
        }
        sum += gains[i];
    }

    // Dividing a single gain by itself would give 1 at any revs inside the band, so a lone
    // recording for both loads uses its raw gain and keeps its ramps.
    const bool lone = mSources.size() == 1 && mSources[0]->mType == cEngineSoundSrcSim::Both;
    for (size_t i = 0; i < mSources.size(); ++i)
    {
        cEngineSoundSrcSim& source = *mSources[i];
        float share = 0.0f;
        // Gains of 1 and 0.5 become shares of 2/3 and 1/3. When no recording covers the revs the
        // sum is 0, the shares stay 0 and the sources get paused below.
        if (sum != 0.0f)
            share = lone ? gains[i] : gains[i] / sum;
        const float volume = share * (source.mType == cEngineSoundSrcSim::Off ? kOffVolume : kOnVolume);
        if (!source.mSource)
            continue;
        source.mSource->setVolume(volume);
        if (volume < kAudibleVolume && source.mSource->isPlaying())
            source.mSource->pause();
        else if (volume >= kAudibleVolume && !source.mSource->isPlaying())
            source.mSource->play();
    }
}

void cEngineSoundSim::pause()
{
    for (cEngineSoundSrcSim* source : mSources)
    {
        if (!source->mSource)
            continue;
        source->mSource->setVolume(0.0f);
        source->mSource->pause();
    }
    mPaused = true;
}

void cEngineSoundSim::destroy()
{
    for (cEngineSoundSrcSim* source : mSources)
    {
        if (source->mSource)
            source->mSource->stop();
        delete source;
    }
    // Emptying the list lets the destructor run this again after an explicit destroy without
    // deleting anything twice.
    mSources.clear();
}
