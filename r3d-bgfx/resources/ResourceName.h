#pragma once
// Resource names are compared and hashed without regard to ASCII case.

#include <cstdint>
#include <string>
#include <string_view>

namespace r3dBgfx
{

class Resource;

/// Number of buckets of the manager's name index; a bucket is the hash masked with kNameBucketMask.
constexpr unsigned kNameBucketCount = 4096;
constexpr uint32_t kNameBucketMask = kNameBucketCount - 1;

/// h = h * 33 + (c | 0x20) from 5381, in 32-bit arithmetic.
uint32_t hashCaseInsensitive(std::string_view name);
/// Same length and equal ignoring ASCII case.
bool isEqual(std::string_view a, std::string_view b);
/// Whether the resource is kept in the name index: named and not anonymous.
bool useNameCache(const Resource& res);

} // namespace r3dBgfx
