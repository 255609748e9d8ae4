#pragma once

#include "Core/gui/resources/eGuiResourceType.h"
#include "Core/object/cSmartPtrBase.h"

#include <string>

namespace Tovk
{

/// Anything the GUI loads by name: images, atlases, fonts, materials and 2D particle files. The GUI
/// manager's resource table creates it unloaded, hands it the bytes of its file and holds one reference.
class cGuiResource : public cSmartPtrBase
{
public:
    cGuiResource(const char* name, eGuiResourceType::Enum type);
    ~cGuiResource() override = default;
    cGuiResource(const cGuiResource&) = delete;
    cGuiResource& operator=(const cGuiResource&) = delete;

    /// Builds the resource from the bytes of its file; false leaves it unloaded.
    virtual bool load(void* data, unsigned size) = 0;
    virtual bool unload() = 0;
    /// Called after the graphics device was lost; false asks the owner to unload and load it again.
    virtual bool reuploadDeviceResources() { return true; }
    /// No resource can be copied; kept for the resource interface.
    virtual cGuiResource* clone(const char* name);

    eGuiResourceType::Enum getType() const { return mType; }
    const char* getName() const { return mName.c_str(); }
    const std::string& getNameString() const { return mName; }
    bool isLoaded() const { return mLoaded; }

protected:
    void setLoaded(bool loaded) { mLoaded = loaded; }

private:
    eGuiResourceType::Enum mType;
    std::string mName; ///< The name it is found and loaded under.
    bool mLoaded = false;
};

} // namespace Tovk
