#include "Platform/android/system_properties.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace
{

/// The SDK level a current device reports; the game only compares it with older levels.
constexpr const char* kSdkVersion = "34";
constexpr std::string_view kReadOnlyPrefix = "ro.";

class PropertyStore
{
public:
    PropertyStore() { mValues.emplace("ro.build.version.sdk", kSdkVersion); }

    int get(const char* name, char* value)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mValues.find(name);
        if (found == mValues.end())
        {
            value[0] = '\0';
            return 0;
        }
        // set() keeps every value below the limit, so the copy always fits.
        std::memcpy(value, found->second.c_str(), found->second.size() + 1);
        return static_cast<int>(found->second.size());
    }

    int set(const char* name, const char* value)
    {
        std::string_view key(name);
        if (key.empty() || std::strlen(value) >= PROP_VALUE_MAX)
            return -1;
        std::lock_guard<std::mutex> lock(mMutex);
        if (key.starts_with(kReadOnlyPrefix) && mValues.count(std::string(key)) != 0)
            return -1;
        mValues[std::string(key)] = value;
        return 0;
    }

private:
    std::mutex mMutex; // Any thread may read a property.
    std::map<std::string, std::string> mValues;
};

PropertyStore& store()
{
    static PropertyStore sStore;
    return sStore;
}

} // namespace

int __system_property_get(const char* name, char* value)
{
    if (!value)
        return 0;
    if (!name)
    {
        value[0] = '\0';
        return 0;
    }
    return store().get(name, value);
}

int __system_property_set(const char* name, const char* value)
{
    if (!name || !value)
        return -1;
    return store().set(name, value);
}
