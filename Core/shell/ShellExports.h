/*
 * Declares the C entry points through which Java drives the shell: life cycle, input, dialog and
 * path results, bitmap pixels and sensor samples. Each name spells out the Java package, class and
 * method that the runtime searches for, so renaming either side breaks the link unless the method
 * is registered explicitly. The second parameter is a jclass, not an object, because the Java
 * methods are static. The definitions are spread over several source files of the shell.
 */
#pragma once
// The native methods of the Java shell classes that the library exports by name. They are
// declared here so that a program that links the engine directly (the tests) can bind them with
// RegisterNatives under the same names.

#include <jni.h>

// C linkage keeps the names unmangled, which the runtime's search needs. It also rules out
// overloads, so a definition with other parameters clashes with its declaration here instead of
// adding a second function.
extern "C"
{
    // com/velmoragames/shell/ShellRenderer: frames and life cycle.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeRender(JNIEnv*, jclass);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnPause(JNIEnv*, jclass);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnResume(JNIEnv*, jclass);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnStart(JNIEnv*, jclass);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnStop(JNIEnv*, jclass);

    // com/velmoragames/shell/ShellRenderer: input.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                        jint id, jfloat x,
                                                                                        jfloat y,
                                                                                        jint source);
    // A pointer that goes down or up arrives alone, as plain values.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                      jint id, jfloat x,
                                                                                      jfloat y, jint source);
    // Moves bring parallel arrays: index i in each describes the same pointer.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesMove(
        JNIEnv*, jclass, jintArray ids, jfloatArray xs, jfloatArray ys, jint source);
    // A cancel carries no source, so its definition cannot tell a mouse from a finger.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                         jintArray ids,
                                                                                         jfloatArray xs,
                                                                                         jfloatArray ys);
    // True means the shell took the key; false leaves it to Java, as for an unmapped code or when
    // there is no view.
    JNIEXPORT jboolean JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                       jint keyCode);
    JNIEXPORT jboolean JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeKeyUp(JNIEnv*, jclass,
                                                                                     jint keyCode);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeMouseWheelMoved(JNIEnv*, jclass,
                                                                                           jint delta);
    // The text is dropped when there is no view.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeInsertText(JNIEnv*, jclass,
                                                                                      jstring text);
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeDeleteBackward(JNIEnv*, jclass);
    JNIEXPORT jstring JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeGetContentText(JNIEnv*, jclass);

    // com/velmoragames/shell/ShellActivity
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellActivity_nativeCutoutChanged(
        JNIEnv*, jclass, jfloat left, jfloat right, jfloat top, jfloat bottom);

    // com/velmoragames/shell/ShellHelper
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellHelper_nativeSetApkPath(JNIEnv*, jclass,
                                                                                    jstring path);
    // The text comes as a byte array, not a jstring, so its bytes are copied without JNI's string
    // conversion. A null array gives the callback an empty string, and a zero byte inside the text
    // ends it early for a callback that reads a C string.
    JNIEXPORT void JNICALL
    Java_com_velmoragames_shell_ShellHelper_nativeSetEditTextDialogResult(JNIEnv*, jclass, jbyteArray text);

    // com/velmoragames/shell/ShellBitmap
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC(JNIEnv*, jclass,
                                                                                      jint width, jint height,
                                                                                      jbyteArray pixels);

    // com/velmoragames/shell/ShellAccelerometer
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellAccelerometer_onSensorChanged(JNIEnv*, jclass,
                                                                                          jfloat x, jfloat y,
                                                                                          jfloat z,
                                                                                          jlong timestamp);
}
