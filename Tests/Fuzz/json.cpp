// The relaxed JSON reader and the stack-based one from outside bytes: the parse itself, then every
// accessor over the tree it yields. The buffer holds exactly the input's bytes, so a read past the end is
// caught.

#include "Core/files/JsonDoc.h"
#include "Core/files/block_allocator.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/files/json_parse.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

/// Reads everything a caller could read; the sum keeps the reads from being optimised away.
unsigned walk(json_node node, int depth)
{
    unsigned sum = 0;
    for (json_node c = node.first_child(); c; c = c.next_sibling())
    {
        sum += static_cast<unsigned>(std::strlen(c.name()) + std::strlen(c.text()));
        sum += static_cast<unsigned>(c.value_int(0)) + static_cast<unsigned>(c.value_bool());
        sum += c.value_float(0.0f) > 0.0f ? 1u : 0u;
        if (c.name()[0])
            sum += node.child(c.name()).is_valid() + c.next_sibling(c.name()).is_valid();
        // Deep trees are walked iteratively by the parser; keep the walk's own stack bounded.
        if (depth < 64)
            sum += walk(c, depth + 1);
    }
    return sum + node.child(1).is_valid();
}

unsigned walkStack(const JsonValue* value)
{
    unsigned sum = value->tag == eJsonTag::String ? static_cast<unsigned>(std::strlen(value->string)) : 0u;
    for (const JsonValue* c = value->first; c; c = c->next)
    {
        if (c->key)
            sum += value->child(c->key) != nullptr;
        sum += walkStack(c); // depth is bounded by the reader's own nesting limit
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> buffer(data, data + size);
    json_doc doc;
    const json_node root = doc.parse_buffer_inplace(buffer.data(), static_cast<unsigned>(buffer.size()));
    volatile unsigned sink = root ? walk(root, 0) : 0;
    if (!root && doc.error_desc())
    {
        // The error position lies within the buffer.
        if (doc.error_pos() < buffer.data() || doc.error_pos() > buffer.data() + buffer.size())
            __builtin_trap();
        sink = sink + static_cast<unsigned>(doc.error_line());
    }

    // The zero-terminated form over the same bytes.
    std::vector<char> text(data, data + size);
    text.push_back(0);
    block_allocator allocator(256);
    const char* message = nullptr;
    json_value* again = json_parse(text.data(), nullptr, &message, nullptr, &allocator);
    sink = sink + (again ? walk(again, 0) : 0);

    // The stack-based reader over another copy.
    std::vector<char> stackText(data, data + size);
    stackText.push_back(0);
    JsonDoc stackDoc;
    if (stackDoc.parse(stackText.data()) == eJsonError::Ok)
        sink = sink + walkStack(&stackDoc.root());
    else if (stackDoc.errorPos() < stackText.data() ||
             stackDoc.errorPos() >= stackText.data() + stackText.size())
        __builtin_trap();
    (void)sink;
    return 0;
}
