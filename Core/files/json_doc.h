#pragma once

#include "Core/files/block_allocator.h"
#include "Core/files/json_value.h"

/// Owns one parse: the nodes' allocator and the error of the last parse. It lives next to the loaded
/// file, whose buffer the nodes point into.
class json_doc
{
public:
    static constexpr size_t kBlockSize = 1024; ///< Bytes per allocator block.

    json_doc();

    /// Parses the writable buffer in place (see json_parse); the root, or null with the error kept.
    json_value* parse_buffer_inplace(void* buffer, unsigned size);

    /// Where the last parse failed, into the buffer; null when it did not.
    char* error_pos() const { return m_error_pos; }
    /// The last parse's error message; null when it did not fail.
    const char* error_desc() const { return m_error_desc; }
    /// The line of the error, counting from 1; 0 when the parse did not fail.
    int error_line() const { return m_error_line; }

private:
    char* m_error_pos = nullptr;
    const char* m_error_desc = nullptr;
    int m_error_line = 0;
    block_allocator m_allocator;
};
