#pragma once

class block_allocator;

/// Kinds of JSON node; the numbers are part of the reader's interface.
enum json_type
{
    JSON_NULL = 0,
    JSON_OBJECT = 1,
    JSON_ARRAY = 2,
    JSON_STRING = 3,
    JSON_INT = 4,   ///< A number without ".", "e" or "E".
    JSON_FLOAT = 5, ///< A number with one of them.
    JSON_BOOL = 6,
};

/// One node of a parsed document. Every pointer points into the parse: the names and texts into the
/// caller's buffer, the links into the document's allocator.
struct json_value
{
    json_value* parent;
    json_value* next_sibling;
    json_value* first_child;
    json_value* last_child;

    char* name; ///< The member's name; null for array elements and unnamed members.
    /// Unescaped text of a string; the literal's own text for numbers, true, false and null; null
    /// for objects and arrays.
    char* text;
    json_type type;
};

/// A zeroed node from the allocator; null when memory runs out.
json_value* json_alloc(block_allocator* allocator);
/// Links child after the parent's last child.
void json_append(json_value* parent, json_value* child);
