#pragma once

#include "Core/object/float2.h"
#include "Core/object/float3.h"
#include "Core/object/float4.h"

#include <string>

namespace Tovk
{

// The text forms of property values, as level files, templates and editors write them. Numbers are
// written and read in the "C" locale whatever the process locale is; null text reads as empty text.

std::string PropertyToString(int value);                ///< "%d"
std::string PropertyToString(bool value);               ///< "true" / "false"
std::string PropertyToString(float value);              ///< "%f"
std::string PropertyToString(const std::string& value); ///< the text itself
std::string PropertyToString(const float2& value);      ///< "%f %f"
std::string PropertyToString(const float3& value);      ///< "%f %f %f"
std::string PropertyToString(const float4& value);      ///< "%f %f %f %f"

/// Hexadecimal after a leading "0x" or "0X", else decimal with optional blanks and sign, up to the
/// first non-digit; no digits give 0, and values beyond int saturate.
void PropertyFromString(const char* text, int& value);
/// True for "true" in any letter case or for a non-zero decimal number.
void PropertyFromString(const char* text, bool& value);
/// A decimal or exponent number read as a double and narrowed; no number gives 0.
void PropertyFromString(const char* text, float& value);
void PropertyFromString(const char* text, std::string& value);
/// Up to as many blank-separated numbers as the vector has components; the rest stay 0.
void PropertyFromString(const char* text, float2& value);
void PropertyFromString(const char* text, float3& value);
void PropertyFromString(const char* text, float4& value);

} // namespace Tovk
