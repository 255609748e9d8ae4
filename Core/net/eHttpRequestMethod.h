#pragma once

namespace Tovk
{

/// The request methods of cHttpRequest; any value but Get sends a POST.
namespace eHttpRequestMethod
{
enum Enum
{
    Get = 0,
    Post = 1,
};
} // namespace eHttpRequestMethod

} // namespace Tovk
