#pragma once

#include "Core/object/cSmartPtrBase.h"

#include <cstdint>

namespace Tovk
{

/// What a load left in a cFile.
namespace eFileState
{
enum Enum : int8_t
{
    NotLoaded = -1, ///< A fresh file that no load has touched yet.
    Failed = 0,     ///< Not found, or found but unreadable.
    Loaded = 2,
};
} // namespace eFileState

/// A loaded file: a counted byte buffer that callers hold through Tovk::shared_ptr and read in place.
/// Any state other than Failed after a load means success; the loaders only ever leave Failed or Loaded.
class cFile : public cSmartPtrBase
{
public:
    cFile() = default;
    ~cFile() override;
    cFile(const cFile&) = delete;
    cFile& operator=(const cFile&) = delete;

    /// Frees the old buffer and takes ownership of the new one, which must come from malloc (or be null).
    void setData(void* bytes, unsigned size);
    /// Copies the bytes into a buffer of the file's own; false (and no data) when memory runs out.
    bool copyData(const void* bytes, unsigned size);

    unsigned char* getData() const { return mData; }
    unsigned getSize() const { return mSize; }
    eFileState::Enum getState() const { return mState; }
    void setState(eFileState::Enum state) { mState = state; }
    bool isLoaded() const { return mState != eFileState::Failed && mState != eFileState::NotLoaded; }

private:
    unsigned char* mData = nullptr; ///< Owned; null when empty.
    unsigned mSize = 0;             ///< Bytes in mData.
    eFileState::Enum mState = eFileState::NotLoaded;
};

} // namespace Tovk
