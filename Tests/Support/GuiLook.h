#pragma once

namespace testsupport
{

/// The GUI's material and font as the splash sets them, while it lives.
struct GuiLook
{
    GuiLook();
    ~GuiLook();
    GuiLook(const GuiLook&) = delete;
    GuiLook& operator=(const GuiLook&) = delete;
};

} // namespace testsupport
