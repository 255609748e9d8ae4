#pragma once

#include "Core/gui/actions/cGuiFiniteTimeAction.h"

#include <string>

/// Sets a string property of its widget when it runs; behind a delay it changes a label's text later.
/// A widget that is gone by then is left alone.
class cGuiSetString : public Tovk::cGuiFiniteTimeAction
{
public:
    cGuiSetString(const char* property, const char* value);
    ~cGuiSetString() override;

    void update(float progress) override;

private:
    std::string mProperty; ///< "LocalizedText" for the labels.
    std::string mValue;
};
