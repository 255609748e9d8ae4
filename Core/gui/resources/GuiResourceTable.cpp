/*
 * Forwards lookups, creation and loading of resources to the GUI manager singleton, which is read
 * anew on each call, so the answer is null or false while no manager exists. Raw file bytes come
 * through the same loader: loadFile hands it a temporary resource whose load copies what it
 * receives and builds nothing from it.
 */
#include "Core/gui/resources/GuiResourceTable.h"

#include "Core/gui/manager/cGuiManager.h"

namespace Tovk
{

namespace
{
cGuiManager* manager()
{
    return cGuiManager::mSingleton;
}

/// Takes the bytes the manager's loader gives a resource of its type and name.
class cFileCapture : public cGuiResource
{
public:
    cFileCapture(const char* name, eGuiResourceType::Enum type) : cGuiResource(name, type) {}
    bool load(void* data, unsigned size) override
    {
        if (!data || size == 0 || !mFile->copyData(data, size))
            return false;
        mFile->setState(eFileState::Loaded);
        setLoaded(true);
        return true;
    }
    bool unload() override { return true; }
    shared_ptr<cFile> mFile = new cFile();
};
} // namespace

namespace GuiResourceTable
{

bool available()
{
    return manager() != nullptr;
}

cGuiResource* find(const char* name)
{
    // The result may be of another type, so check getType() before casting, as
    // cImageAtlas::registerImages does.
    return manager() ? manager()->findResource(eGuiResourceType::Image, name) : nullptr;
}

cGuiResource* add(eGuiResourceType::Enum type, const char* name)
{
    return manager() ? manager()->addResource(type, name) : nullptr;
}

bool load(cGuiResource* resource)
{
    return manager() && manager()->loadResource(resource);
}

cGuiResource* loadByName(eGuiResourceType::Enum type, const char* name)
{
    return manager() ? manager()->loadResource(type, name, false) : nullptr;
}

shared_ptr<cFile> loadFile(eGuiResourceType::Enum type, const char* name)
{
    if (!manager())
        return nullptr;
    // The capture is just a carrier; the returned reference keeps mFile alive without it.
    shared_ptr<cFileCapture> capture = new cFileCapture(name, type);
    return manager()->loadResource(capture.get()) ? capture->mFile : nullptr;
}

cImage* whiteImage()
{
    return manager() ? manager()->getWhiteImage() : nullptr;
}

cGuiRenderer* renderer()
{
    return manager() ? manager()->getRenderer() : nullptr;
}

} // namespace GuiResourceTable

} // namespace Tovk
