/*
 * Holds the OpenAL effect, effect slot and filter functions as pointers, because extension
 * functions are fetched at run time and not linked. load() fills the whole table and must run
 * before a pointer is called. Its result covers the full set, while hasFilters() answers for the
 * filter functions alone.
 */
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

namespace Tovk
{

/// The EFX entry points, looked up by name on the device; shared by the engine and the music thread.
struct sEfxFunctions
{
    // Null until load() finds the function; calling through a null pointer crashes, so check
    // load() or hasFilters() first.
    LPALGENEFFECTS alGenEffects = nullptr;
    LPALDELETEEFFECTS alDeleteEffects = nullptr;
    LPALISEFFECT alIsEffect = nullptr;
    LPALEFFECTI alEffecti = nullptr;
    LPALEFFECTF alEffectf = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS alGenAuxiliaryEffectSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots = nullptr;
    LPALAUXILIARYEFFECTSLOTI alAuxiliaryEffectSloti = nullptr;
    LPALAUXILIARYEFFECTSLOTF alAuxiliaryEffectSlotf = nullptr;
    LPALGENFILTERS alGenFilters = nullptr;
    LPALDELETEFILTERS alDeleteFilters = nullptr;
    LPALFILTERI alFilteri = nullptr;
    LPALFILTERF alFilterf = nullptr;

    /// Looks every entry point up; true only when all were found.
    bool load()
    {
        // The lookup returns an untyped pointer, so the name and the type in the cast must belong
        // to the same function; the compiler cannot notice a mismatch. An unknown name gives null.
        alGenEffects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
        alDeleteEffects = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
        alIsEffect = reinterpret_cast<LPALISEFFECT>(alGetProcAddress("alIsEffect"));
        alEffecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
        alEffectf = reinterpret_cast<LPALEFFECTF>(alGetProcAddress("alEffectf"));
        alGenAuxiliaryEffectSlots =
            reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
        alDeleteAuxiliaryEffectSlots = reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(
            alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
        alAuxiliaryEffectSloti =
            reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
        alAuxiliaryEffectSlotf =
            reinterpret_cast<LPALAUXILIARYEFFECTSLOTF>(alGetProcAddress("alAuxiliaryEffectSlotf"));
        alGenFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
        alDeleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
        alFilteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
        alFilterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
        // On false the pointers that were found stay set; nothing is reset.
        return alGenEffects && alDeleteEffects && alIsEffect && alEffecti && alEffectf &&
               alGenAuxiliaryEffectSlots && alDeleteAuxiliaryEffectSlots && alAuxiliaryEffectSloti &&
               alAuxiliaryEffectSlotf && alGenFilters && alDeleteFilters && alFilteri && alFilterf;
    }

    // Can be true after load() returned false: if only alIsEffect is missing, the four filter
    // functions are still usable.
    bool hasFilters() const { return alGenFilters && alDeleteFilters && alFilteri && alFilterf; }
};

} // namespace Tovk
