#pragma once

namespace Tovk
{

/// Log severities; bit values, so that a message may carry several.
namespace eLogSeverity
{
enum Enum
{
    AssetInfo = 1,
    AssetWarning = 2,
    AssetError = 4,
    CodeInfo = 8,
    CodeWarning = 16,
    CodeError = 32,
    ImportantInfo = 64,
};
} // namespace eLogSeverity

} // namespace Tovk
