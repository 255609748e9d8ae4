#include "Game/App/BuildSettings.h"

// The values come from the build's cache variables (see the top-level CMakeLists.txt).
#ifndef DT_NEWS_SERVER
#define DT_NEWS_SERVER ""
#endif
#ifndef DT_STORE_PAGE
#define DT_STORE_PAGE ""
#endif
#ifndef DT_DEVELOPER_PAGE
#define DT_DEVELOPER_PAGE ""
#endif
#ifndef DT_CLOUD_KEY
#error "DT_CLOUD_KEY must come from the build"
#endif

namespace buildsettings
{

const char* newsServer()
{
    return DT_NEWS_SERVER;
}

const char* storePage()
{
    return DT_STORE_PAGE;
}

const char* developerPage()
{
    return DT_DEVELOPER_PAGE;
}

const char* cloudKey()
{
    return DT_CLOUD_KEY;
}

} // namespace buildsettings
