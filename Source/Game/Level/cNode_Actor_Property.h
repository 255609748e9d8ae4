#pragma once

#include <string>

/// One property value of an actor node or template, as text in the property's text form.
struct cNode_Actor_Property
{
    std::string name;
    std::string value;
};
