#pragma once

namespace shell
{

/// Shows a message in a system dialog.
void MessageBox(const char* message, const char* title);
/// Shows a message in a system dialog, after which the Java side ends the process.
void MessageBoxAndTerminate(const char* message, const char* title);

} // namespace shell
