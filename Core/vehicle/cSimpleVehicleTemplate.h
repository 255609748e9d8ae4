#pragma once

#include "Core/files/cFile.h"
#include "Core/object/shared_ptr.h"

#include <pugixml.hpp>

#include <string>

namespace Tovk
{

/// A simple vehicle's definition parsed once, so that several vehicles can be made from one file.
class cSimpleVehicleTemplate
{
public:
    /// Loads the file through the file manager and parses it in place; false when it has no data or
    /// does not parse. The name is kept only for a file that had data.
    bool load(const char* fileName);

    const pugi::xml_document& getDoc() const { return mDoc; }
    const std::string& getName() const { return mName; }

private:
    std::string mName;
    pugi::xml_document mDoc;
    shared_ptr<cFile> mFile; ///< The document's strings live in this buffer.
};

} // namespace Tovk
