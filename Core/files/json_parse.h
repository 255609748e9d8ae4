#pragma once

#include "Core/files/json_value.h"

/// Parses a relaxed JSON text in place: comments, "=" as well as ":", unquoted names, verbatim
/// @"..."@ strings, numbers kept as text. The buffer is rewritten (terminators, unescaped strings) and
/// must outlive the tree. A size of 0 gives null and no error; otherwise the last byte is replaced by
/// the terminator, so the text needs none (its last byte may be the root's closing bracket).
/// Returns the root, or null with the error's position, message and line (each output may be null).
/// The root is also null, without an error, for text that holds only whitespace and comments.
json_value* json_parse(char* buffer, unsigned size, char** errorPos, const char** errorText, int* errorLine,
                       block_allocator* allocator);
/// The same for zero-terminated text: the terminator takes the place of the last byte, so the root
/// must be closed within the text.
json_value* json_parse(char* text, char** errorPos, const char** errorText, int* errorLine,
                       block_allocator* allocator);

/// Range conversions: each reads from first up to last (exclusive) and returns where it stopped.
/// Optional sign and decimal digits.
char* atoi(char* first, char* last, int* out);
/// Optional sign, digits, an optional fraction and an optional exponent introduced by e or E.
char* atof(char* first, char* last, float* out);
/// Hexadecimal digits in either case.
char* hatoui(char* first, char* last, unsigned* out);
