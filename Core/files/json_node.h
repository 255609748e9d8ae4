#pragma once

#include "Core/files/json_value.h"

/// A light handle on a parsed node, possibly null; every accessor accepts a null handle and then
/// answers null, the given default, false or "".
class json_node
{
public:
    json_node(json_value* value = nullptr) : m_value(value) {}

    json_value* value() const { return m_value; }
    bool is_valid() const { return m_value != nullptr; }
    explicit operator bool() const { return m_value != nullptr; }

    /// The node's kind; JSON_NULL for a null handle.
    json_type type() const { return m_value ? m_value->type : JSON_NULL; }
    /// The member's name; "" for array elements, unnamed members and a null handle.
    const char* name() const { return m_value && m_value->name ? m_value->name : ""; }
    /// The string's text or the number's or literal's own text; "" for containers and a null handle.
    const char* text() const { return m_value && m_value->text ? m_value->text : ""; }

    json_node parent() const { return m_value ? m_value->parent : nullptr; }
    json_node first_child() const { return m_value ? m_value->first_child : nullptr; }
    /// The next node in the parent, in file order.
    json_node next_sibling() const { return m_value ? m_value->next_sibling : nullptr; }

    /// The n-th child counting from 0, or null.
    json_node child(int n) const;
    /// The first child with that name, or null.
    json_node child(const char* name) const;
    /// The next sibling after this node with that name, or null.
    json_node next_sibling(const char* name) const;

    /// atoi of a string's or int's text, a float truncated toward zero; the default otherwise.
    int value_int(int def) const;
    /// The number in a string's, int's or float's text; the default otherwise.
    float value_float(float def) const;
    /// True for a bool or string node whose text begins with "true".
    bool value_bool() const;

private:
    json_value* m_value;
};
