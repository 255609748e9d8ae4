#pragma once

namespace Tovk
{

/// How much of an archive is kept in memory.
namespace ePackageMode
{
enum Enum
{
    HeaderInMemory = 0, ///< Only the directory; entries are read from the file when asked for.
    FullInMemory = 1,   ///< The whole archive is read at open.
};
} // namespace ePackageMode

} // namespace Tovk
