/*
 * Walks the sibling links of parsed nodes and converts their stored text to numbers and flags only
 * when asked. Lookups return plain pointers that become handles again, so calls can be chained
 * through a missing node and end in the default.
 */
#include "Core/files/json_node.h"

#include "Core/files/json_number.h"

#include <cstring>

namespace
{
constexpr const char kTrue[] = "true";
constexpr size_t kTrueLength = sizeof(kTrue) - 1;

json_value* findNamed(json_value* from, const char* name)
{
    // Linear scan in file order, so the first of several members with the same name wins. Unnamed
    // nodes are skipped before strcmp could see a null.
    for (json_value* v = from; v; v = v->next_sibling)
        if (v->name && std::strcmp(v->name, name) == 0)
            return v;
    return nullptr;
}
} // namespace

json_node json_node::child(int n) const
{
    if (!m_value || n < 0)
        return nullptr;
    // When n reaches past the last child, v runs to null and the result is a null handle.
    json_value* v = m_value->first_child;
    for (; v && n > 0; --n)
        v = v->next_sibling;
    return v;
}

json_node json_node::child(const char* name) const
{
    if (!m_value || !name)
        return nullptr;
    return findNamed(m_value->first_child, name);
}

json_node json_node::next_sibling(const char* name) const
{
    if (!m_value || !name)
        return nullptr;
    return findNamed(m_value->next_sibling, name);
}

int json_node::value_int(int def) const
{
    if (!m_value || !m_value->text)
        return def;
    switch (m_value->type)
    {
    case JSON_STRING:
    case JSON_INT:
        // Reading stops at the first character that is no digit: the string "1e3" gives 1, while
        // the bare number 1e3 is a float node and gives 1000.
        return json_atoi(m_value->text);
    case JSON_FLOAT:
        return json_truncate(static_cast<float>(json_strtod(m_value->text, nullptr)));
    default:
        return def;
    }
}

float json_node::value_float(float def) const
{
    if (!m_value || !m_value->text)
        return def;
    switch (m_value->type)
    {
    case JSON_STRING:
    case JSON_INT:
    case JSON_FLOAT:
        return static_cast<float>(json_strtod(m_value->text, nullptr));
    default:
        return def;
    }
}

bool json_node::value_bool() const
{
    if (!m_value || !m_value->text)
        return false;
    if (m_value->type != JSON_BOOL && m_value->type != JSON_STRING)
        return false;
    // Only the first four characters count and case matters: "true" and "trueish" pass, "True" and
    // "1" do not.
    return std::strncmp(m_value->text, kTrue, kTrueLength) == 0;
}
