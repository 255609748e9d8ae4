/*
 * Builds a table of JNI natives for each of five shell classes and hands it to
 * JavaVm::registerNatives. A row joins a Java method name, its JNI signature and the address of
 * the function that answers it. Only nativeInit comes from the caller; the other rows point at the
 * engine's exported functions. A native added to a shell class needs a row here too, in the table
 * of the class that its export's name carries.
 */
#include "Support/ShellNatives.h"

#include "Core/shell/ShellExports.h"
#include "Support/JavaVm.h"

namespace testsupport
{

// The cast to void* drops the function's type, so the compiler cannot compare it with the
// signature string: the two must be kept in step by hand. For example "(IFFI)V" stands for int,
// float, float, int and no result. The const_casts are there for JNI headers that declare both
// strings as plain char*.
#define NATIVE(name, signature, function)                                                                    \
    JNINativeMethod                                                                                          \
    {                                                                                                        \
        const_cast<char*>(name), const_cast<char*>(signature), reinterpret_cast<void*>(&function)            \
    }

void bindShellNatives(InitFunction nativeInit)
{
    // nativeInit is written out because it already is a pointer: the macro would take the address
    // of the parameter, which is gone once this function returns.
    JavaVm::registerNatives(
        "com/velmoragames/shell/ShellRenderer",
        {
            JNINativeMethod{const_cast<char*>("nativeInit"), const_cast<char*>("(II)V"),
                            reinterpret_cast<void*>(nativeInit)},
            NATIVE("nativeRender", "()V", Java_com_velmoragames_shell_ShellRenderer_nativeRender),
            NATIVE("nativeOnPause", "()V", Java_com_velmoragames_shell_ShellRenderer_nativeOnPause),
            NATIVE("nativeOnResume", "()V", Java_com_velmoragames_shell_ShellRenderer_nativeOnResume),
            NATIVE("nativeOnStart", "()V", Java_com_velmoragames_shell_ShellRenderer_nativeOnStart),
            NATIVE("nativeOnStop", "()V", Java_com_velmoragames_shell_ShellRenderer_nativeOnStop),
            NATIVE("nativeTouchesBegin", "(IFFI)V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin),
            NATIVE("nativeTouchesEnd", "(IFFI)V", Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd),
            NATIVE("nativeTouchesMove", "([I[F[FI)V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeTouchesMove),
            NATIVE("nativeTouchesCancel", "([I[F[F)V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeTouchesCancel),
            NATIVE("nativeKeyDown", "(I)Z", Java_com_velmoragames_shell_ShellRenderer_nativeKeyDown),
            NATIVE("nativeKeyUp", "(I)Z", Java_com_velmoragames_shell_ShellRenderer_nativeKeyUp),
            NATIVE("nativeMouseWheelMoved", "(I)V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeMouseWheelMoved),
            NATIVE("nativeInsertText", "(Ljava/lang/String;)V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeInsertText),
            NATIVE("nativeDeleteBackward", "()V",
                   Java_com_velmoragames_shell_ShellRenderer_nativeDeleteBackward),
            NATIVE("nativeGetContentText", "()Ljava/lang/String;",
                   Java_com_velmoragames_shell_ShellRenderer_nativeGetContentText),
        });
    JavaVm::registerNatives("com/velmoragames/shell/ShellActivity",
                            {NATIVE("nativeCutoutChanged", "(FFFF)V",
                                    Java_com_velmoragames_shell_ShellActivity_nativeCutoutChanged)});
    // The path arrives as a Java string but the dialog's result as a byte array, "[B", so the two
    // signatures are not interchangeable.
    JavaVm::registerNatives("com/velmoragames/shell/ShellHelper",
                            {NATIVE("nativeSetApkPath", "(Ljava/lang/String;)V",
                                    Java_com_velmoragames_shell_ShellHelper_nativeSetApkPath),
                             NATIVE("nativeSetEditTextDialogResult", "([B)V",
                                    Java_com_velmoragames_shell_ShellHelper_nativeSetEditTextDialogResult)});
    JavaVm::registerNatives("com/velmoragames/shell/ShellBitmap",
                            {NATIVE("nativeInitBitmapDC", "(II[B)V",
                                    Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC)});
    // This method has no "native" prefix, unlike the others, and the J in its signature is a
    // 64-bit long after the three floats.
    JavaVm::registerNatives("com/velmoragames/shell/ShellAccelerometer",
                            {NATIVE("onSensorChanged", "(FFFJ)V",
                                    Java_com_velmoragames_shell_ShellAccelerometer_onSensorChanged)});
}

} // namespace testsupport
