/*
 * Passes both message dialogs on to their Java wrappers, which do nothing when the Java method is
 * missing.
 */
#include "Core/shell/MessageBox.h"

#include "Core/shell/JniWrappers.h"

namespace shell
{

void MessageBox(const char* message, const char* title)
{
    showDialogJNI(message, title);
}

void MessageBoxAndTerminate(const char* message, const char* title)
{
    showDialogAndTerminateJNI(message, title);
}

} // namespace shell
