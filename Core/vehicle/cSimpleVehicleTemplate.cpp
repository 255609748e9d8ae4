/*
 * Loads a vehicle definition through the file manager and keeps it parsed for reuse.
 */
#include "Core/vehicle/cSimpleVehicleTemplate.h"

#include "Core/files/cFileManager.h"

namespace Tovk
{

bool cSimpleVehicleTemplate::load(const char* fileName)
{
    if (!cFileManager::mSingleton || !fileName)
        return false;
    shared_ptr<cFile> file = cFileManager::mSingleton->load(fileName);
    if (!file || !file->isLoaded() || file->getSize() == 0)
        return false;
    // The old document goes first, since its strings point into the buffer that replacing mFile
    // may free. If parsing then fails, the new name and file stay.
    mDoc.reset();
    mFile = file;
    mName = fileName;
    return static_cast<bool>(mDoc.load_buffer_inplace(mFile->getData(), mFile->getSize()));
}

} // namespace Tovk
