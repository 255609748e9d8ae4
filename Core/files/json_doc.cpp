/*
 * Adapts json_parse to a document object: nodes come from its own allocator, and a failure is kept
 * in its members.
 */
#include "Core/files/json_doc.h"

#include "Core/files/json_parse.h"

json_doc::json_doc() : m_allocator(kBlockSize) {}

json_value* json_doc::parse_buffer_inplace(void* buffer, unsigned size)
{
    // Cleared first because json_parse writes these only on failure; an old error would otherwise
    // outlive a good parse.
    m_error_pos = nullptr;
    m_error_desc = nullptr;
    m_error_line = 0;
    return json_parse(static_cast<char*>(buffer), size, &m_error_pos, &m_error_desc, &m_error_line,
                      &m_allocator);
}
