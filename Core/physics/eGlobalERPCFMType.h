#pragma once

namespace Tovk
{

/// How stiffly contacts and joints correct their errors.
namespace eGlobalERPCFMType
{
enum Enum
{
    Default = 0,      ///< Error reduction 0.2; constraint force mixing unchanged.
    SoftContacts = 1, ///< Error reduction 0.8, constraint force mixing 0.8.
};
} // namespace eGlobalERPCFMType

} // namespace Tovk

namespace eGlobalERPCFMType = Tovk::eGlobalERPCFMType;
