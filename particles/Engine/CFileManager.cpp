#include "particles/Engine/CFileManager.h"

#include "particles/Engine/CFile.h"

#include <cstdio>
#include <cstring>

namespace Engine
{

bool CFileManager::OpenFile(CFile& file, const char* path)
{
    if (!m_bEnabled || !path)
        return false;
    char normalised[kMaxPath] = {};
    std::strncpy(normalised, path, kMaxPath - 1);
    for (char* c = normalised; *c; ++c)
        if (*c == '\\')
            *c = '/';
    char full[2 * kMaxPath + 1] = {};
    if (m_szLocalPath[0] != '\0')
        std::snprintf(full, sizeof(full), "%s/%s", m_szLocalPath, normalised);
    else
        std::snprintf(full, sizeof(full), "%s", normalised);
    FILE* stream = std::fopen(full, "rb");
    if (!stream)
        return false;
    file.SetFile(stream);
    return true;
}

void CFileManager::SetLocalPath(const char* path)
{
    std::memset(m_szLocalPath, 0, sizeof(m_szLocalPath));
    if (path)
        std::strncpy(m_szLocalPath, path, kMaxPath - 1);
}

} // namespace Engine
