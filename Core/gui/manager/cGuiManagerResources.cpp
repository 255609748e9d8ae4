/*
 * Keeps the GUI resources in one table keyed by name and fills it through the renderer, the
 * resource classes and the resource loader. A request by name first looks in the table, then adds
 * an empty entry and loads its file into it, so an entry can exist without being loaded. The table
 * holds one reference to each entry, and the release methods erase entries that nobody else holds.
 * The reload methods work on entries in place, so pointers held by widgets stay valid. They unload
 * before loading, and walk copies of the table because a load may insert into it.
 */
#include "Core/gui/manager/cGuiManager.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/fonts/cFixFont.h"
#include "Core/gui/manager/cGuiResourceLoader.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/render/sGuiRendererStat.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/resources/cImageAtlas.h"
#include "Core/gui/resources/cParticle2DFile.h"
#include "r3d-bgfx/mote/CGraphics_R3D.h"

#include <cstring>
#include <strings.h>

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "GUI";
constexpr const char* kFixedFontExtension = "fixfnt";
constexpr float kBytesPerPixel = 4.0f;
constexpr float kBytesPerMegabyte = 1024.0f * 1024.0f;

/// A font asked for by name alone is fixed or bitmap by its extension.
eGuiResourceType::Enum resolveFontType(const char* name)
{
    // Only the text after the last dot counts, in any case: "menu.v2.FIXFNT" is a fixed font,
    // while "menu.fnt" and a name without a dot are bitmap fonts.
    const char* dot = std::strrchr(name, '.');
    const bool fixed = dot && strcasecmp(dot + 1, kFixedFontExtension) == 0;
    return fixed ? eGuiResourceType::FixFont : eGuiResourceType::BMFont;
}

bool loadFromFile(cGuiResource* resource, const shared_ptr<cFile>& file)
{
    return file && resource->load(file->getData(), file->getSize());
}
} // namespace

const std::string& cGuiManager::getPathPrefix(eGuiResourceType::Enum type) const
{
    // The type is the array index and is not checked, so it must lie in 0 to kResourceTypeCount -
    // 1.
    return mPathPrefixes[static_cast<int>(type)];
}

void cGuiManager::setPathPrefix(eGuiResourceType::Enum type, const char* prefix)
{
    // A null prefix is stored as an empty one, because a std::string must not be assigned a null
    // pointer.
    mPathPrefixes[static_cast<int>(type)] = prefix ? prefix : "";
}

cGuiResource* cGuiManager::loadResource(eGuiResourceType::Enum type, const char* name, bool)
{
    if (!name || !*name)
        return nullptr;
    // This must come before the look-up and the adding: addResource has no case for Font and would
    // return null for it.
    if (type == eGuiResourceType::Font)
        type = resolveFontType(name);
    // An entry whose earlier load failed is also returned here, without another try at its file;
    // loadUnloadedResources is what tries again.
    if (cGuiResource* present = findResource(type, name))
        return present;
    cGuiResource* resource = addResource(type, name);
    // With no loader the new entry still stays in the table, unloaded, and is returned; null comes
    // back only when no object could be made.
    if (!resource || !mLoader)
    {
        TOVK_LOG_ERROR(kCategory, "Resource(%s) cannot be loaded.", name);
        return resource;
    }
    // The result is dropped on purpose of the contract: the caller gets the entry even when its
    // file is missing or broken, and has to ask isLoaded to know.
    loadFromFile(resource, mLoader->loadResource(type, name));
    return resource;
}

// The type takes no part in the search, so a name belongs to one resource whatever its kind. The
// typed templates rely on their dynamic_cast to turn a resource of another kind into null.
cGuiResource* cGuiManager::findResource(eGuiResourceType::Enum, const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = mResources.find(name);
    return found == mResources.end() ? nullptr : found->second.get();
}

cGuiResource* cGuiManager::addResource(eGuiResourceType::Enum type, const char* name)
{
    if (!name)
        return nullptr;
    // Images and materials are made by the renderer and therefore stay null until setRenderer was
    // called; the other kinds need no renderer. A type without a case also ends as null and leaves
    // the table untouched.
    cGuiResource* resource = nullptr;
    switch (type)
    {
    case eGuiResourceType::Image:
        resource = mRenderer ? mRenderer->createImage(name) : nullptr;
        break;
    case eGuiResourceType::Material:
        resource = mRenderer ? mRenderer->createMaterial(name) : nullptr;
        break;
    case eGuiResourceType::ImageAtlas:
        resource = new cImageAtlas(name);
        break;
    case eGuiResourceType::FixFont:
        resource = new cFixFont(name);
        break;
    case eGuiResourceType::BMFont:
        resource = new cBMFont(name);
        break;
    case eGuiResourceType::Particle2DFile:
        resource = new cParticle2DFile(name);
        break;
    default:
        break;
    }
    // The table's reference keeps the new object alive, and the caller gets a plain pointer that
    // holds nothing. A name already present has its old entry replaced, which is why loadResource
    // searches first.
    if (resource)
        mResources[name] = resource;
    return resource;
}

bool cGuiManager::loadResource(cGuiResource* resource)
{
    if (!resource || !mLoader)
        return false;
    const shared_ptr<cFile> file = mLoader->loadResource(resource->getType(), resource->getName());
    if (!file)
        return false;
    // The answer comes from isLoaded and not from load, so a resource that refuses a second load
    // because it is already loaded still reports true. To read the file anew, callers unload
    // first.
    resource->load(file->getData(), file->getSize());
    return resource->isLoaded();
}

void cGuiManager::eraseUnused(bool (*keep)(const cGuiResource&, const std::string&),
                              const std::string& prefix)
{
    // Names first, then erasing: destroying a resource may release others held by it.
    std::vector<std::string> unused;
    // A count of 1 is the table's own reference. A resource held by another entry counts at least
    // 2 during this scan, so it survives this call even if its holder is erased below, and can go
    // in the next one.
    for (const auto& [name, resource] : mResources)
        if (resource->getUseCount() == 1 && !keep(*resource, prefix))
            unused.push_back(name);
    for (const std::string& name : unused)
        mResources.erase(name);
}

void cGuiManager::releaseUnusedResources()
{
    // Materials are kept even when nothing holds them; a release by prefix does not spare them.
    eraseUnused([](const cGuiResource& resource, const std::string&)
                { return resource.getType() == eGuiResourceType::Material; },
                std::string());
}

void cGuiManager::releaseUnusedResourcesWithPrefix(const char* prefix)
{
    const std::string cleaned = cFileManager::cleanPath(prefix ? prefix : "");
    // The match is on plain text from the start of the name, not on whole folders: "ui/me" also
    // matches "ui/menu.png". An empty prefix matches every name.
    eraseUnused([](const cGuiResource& resource, const std::string& start)
                { return resource.getNameString().compare(0, start.size(), start) != 0; },
                cleaned);
}

void cGuiManager::loadUnloadedResources()
{
    // A load may add resources (an atlas its pages, a font its images), so the table is walked by a
    // copy of its entries.
    std::vector<shared_ptr<cGuiResource>> unloaded;
    for (const auto& entry : mResources)
        if (!entry.second->isLoaded())
            unloaded.push_back(entry.second);
    // Entries added by these loads are not visited in this pass.
    for (const shared_ptr<cGuiResource>& resource : unloaded)
        loadResource(resource.get());
}

void cGuiManager::reloadGraphicsResources()
{
    if (mRenderer)
        mRenderer->onDeviceReset();
    // The particle device's uniform came from the graphics device that is gone; its old handle
    // would now name another uniform, so it is forgotten and made again.
    if (mParticleDevice)
    {
        mParticleDevice->ForgetDeviceObjects();
        mParticleDevice->CreateDeviceObjects();
    }
    // The white image is made through the renderer and kept outside the table: its texture is
    // rebuilt from its pixel copy here (as a sub-image of an atlas it is registered again when the
    // atlas reloads). Left alone, it would draw, and later destroy, whatever texture now has its handle.
    if (mWhiteImage && findResource(eGuiResourceType::Image, kWhiteImageName) != mWhiteImage.get())
        mWhiteImage->reuploadDeviceResources();
    std::vector<shared_ptr<cGuiResource>> all;
    for (const auto& entry : mResources)
        all.push_back(entry.second);
    // A resource that returns false cannot restore itself and is read from its file again. The
    // unload between matters: cGuiMaterialBgfx, for one, refuses to load while it is marked as
    // loaded.
    for (const shared_ptr<cGuiResource>& resource : all)
        if (!resource->reuploadDeviceResources())
        {
            resource->unload();
            loadResource(resource.get());
        }
}

void cGuiManager::reloadLocalizedResources()
{
    std::vector<shared_ptr<cGuiResource>> chosen;
    for (const auto& entry : mResources)
    {
        cGuiResource* resource = entry.second.get();
        bool reload = resource->getType() == eGuiResourceType::BMFont ||
                      resource->getType() == eGuiResourceType::ImageAtlas;
        if (resource->getType() == eGuiResourceType::Image)
        {
            cImage* image = static_cast<cImage*>(resource);
            // An image that has a buffer or a parent is left as it is; only one with neither is
            // read again.
            reload = !image->getBuffer() && !image->getParent();
        }
        if (reload)
            chosen.push_back(entry.second);
    }
    for (const shared_ptr<cGuiResource>& resource : chosen)
    {
        resource->unload();
        loadResource(resource.get());
    }
}

void cGuiManager::reloadResource(const char* name)
{
    if (!name)
        return;
    cGuiResource* resource = findResource(eGuiResourceType::Image, name);
    const std::size_t length = std::strlen(name);
    for (int type = 0; !resource && type < kResourceTypeCount; ++type)
    {
        // The table's keys lack the path prefix, so a full path is tried with each matching prefix
        // cut off. With the prefix "gui/img/", "gui/img/a.png" is looked up as "a.png". The strict
        // size test leaves at least one character of name.
        const std::string& prefix = mPathPrefixes[type];
        if (!prefix.empty() && prefix.size() < length &&
            std::strncmp(name, prefix.c_str(), prefix.size()) == 0)
            resource = findResource(eGuiResourceType::Image, name + prefix.size());
    }
    if (!resource)
        return;
    // Holds a reference for the length of the reload, so the resource outlives any change to the
    // table made meanwhile.
    const shared_ptr<cGuiResource> hold(resource);
    resource->unload();
    loadResource(resource);
    // Also loads what the reload added without loading, along with any entry that was still
    // unloaded before.
    loadUnloadedResources();
}

float cGuiManager::getStat(eGuiStat::Enum stat) const
{
    switch (stat)
    {
    case eGuiStat::ImageMemory:
    {
        float bytes = 0.0f;
        for (const auto& entry : mResources)
            if (entry.second->getType() == eGuiResourceType::Image)
            {
                // Counted from the dimensions at four bytes a pixel: one 1024 by 1024 image gives
                // 4194304 bytes, reported as 4.0. Multiplying as floats avoids integer overflow.
                const cImage* image = static_cast<const cImage*>(entry.second.get());
                bytes += static_cast<float>(image->getWidth()) * static_cast<float>(image->getHeight()) *
                         kBytesPerPixel;
            }
        return bytes / kBytesPerMegabyte;
    }
    case eGuiStat::DrawCalls:
        return static_cast<float>(mStatistics->drawCalls);
    }
    return 0.0f;
}

} // namespace Tovk
