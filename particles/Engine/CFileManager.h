#pragma once
// Opens the library's files from disk, below an optional local folder.

namespace Engine
{

class CFile;

class CFileManager
{
public:
    static constexpr int kMaxPath = 256; ///< Room for a path and its NUL.

    /// False when disabled or when the file cannot be opened.
    bool OpenFile(CFile& file, const char* path);
    void SetLocalPath(const char* path);
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool m_bEnabled = true;
    char m_szLocalPath[kMaxPath] = {};
};

} // namespace Engine
