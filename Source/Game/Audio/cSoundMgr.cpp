#include "Game/Audio/cSoundMgr.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <vector>

namespace
{
constexpr const char* kLogCategory = "Sound";
} // namespace

void cSoundMgr::loadTypes(const char* file)
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> loaded = (files && file) ? files->load(file) : nullptr;
    if (!loaded || !loaded->getData())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory, "File not found:%s",
                                   file ? file : "");
        return;
    }
    // The parse writes into its buffer; the manager's copy stays as it came from the disk.
    std::vector<char> text(loaded->getData(), loaded->getData() + loaded->getSize());
    text.push_back('\0');
    json_doc doc;
    const json_node root(doc.parse_buffer_inplace(text.data(), loaded->getSize()));
    // A file that does not parse leaves every effect silent, as a missing one does, and is named in
    // the log like it, so that broken data can be told from absent data.
    if (!root)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "cannot parse %s: %s (line %d)", file,
                                   doc.error_desc() ? doc.error_desc() : "", doc.error_line());
        return;
    }
    for (json_node sound = root.child("snd"); sound; sound = sound.next_sibling("snd"))
    {
        cSoundType* type = getType(sound.child("id").value_int(0));
        if (!type)
            continue;
        for (json_node variant = sound.child("sourcevariant"); variant;
             variant = variant.next_sibling("sourcevariant"))
            type->addSoundVariant(variant.child("name").text(), variant.child("volume").value_float(0.0f));
    }
}

cSoundType* cSoundMgr::getType(int type)
{
    if (type < 0 || type >= eSoundTypes::Count)
        return nullptr;
    return &mTypes[type];
}

bool cSoundMgr::playSound(eSoundTypes::Enum type, Tovk::vec3 position, float volume)
{
    cSoundType* sound = getType(type);
    if (!sound || sound->getVariantCount() == 0)
        return false;
    return sound->play(position, volume);
}

bool cSoundMgr::playSound2D(eSoundTypes::Enum type, float volume)
{
    cSoundType* sound = getType(type);
    if (!sound || sound->getVariantCount() == 0)
        return false;
    return sound->play2D(volume);
}

void cSoundMgr::clearReferences()
{
    for (cSoundType& type : mTypes)
        type.clearReferences();
}
