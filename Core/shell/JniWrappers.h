#pragma once
// One small function per static Java method of the shell's classes. A wrapper whose method cannot
// be found does nothing and returns its neutral value (false, 0, "" or the given default).

#include <string>

namespace shell
{

/// Called with the text the user entered and the context given with the dialog.
using EditTextCallback = void (*)(const char* text, void* context);

// ShellActivity
void showLoadingWindowJNI(const char* text);
void hideLoadingWindowJNI();
/// Asked once; later calls return the first answer.
float getDisplayDensityJNI();
/// Asked once; later calls return the first answer whatever the kind.
std::string getApkExpansionFilenameJNI(int kind);
void deleteApkExpansionFileJNI(int kind);
/// The app's version text; asked every call (the application keeps it).
std::string getAppVersionJNI();
bool isHpeExperience();
bool isChromeOS();

// ShellRenderer
/// Asks the Java renderer for frames every `seconds`.
void setAnimationIntervalJNI(double seconds);

// ShellGLSurfaceView
void pauseGLThreadJNI();
void setPauseGLThreadOnActivityPauseJNI(bool pause);
void captureMouseJNI(bool capture);
void setKeyboardStateJNI(bool open);

// ShellHelper
int getDPIJNI();
void terminateProcessJNI();
std::string getCurrentLanguageJNI();
void showDialogJNI(const char* message, const char* title);
/// Nothing when the message is null.
void showDialogAndTerminateJNI(const char* message, const char* title);
/// Keeps the callback and its context for the answer (nativeSetEditTextDialogResult).
void showEditTextDialogJNI(const char* title, const char* message, int inputMode, int inputFlag,
                           int returnType, int maxLength, EditTextCallback callback, void* context);
void invalidateEditTextDialogJNI();
/// Calls the kept edit-text callback, if any, with the entered text.
void dispatchEditTextDialogResult(const char* text);
std::string getPackageNameJNI();
std::string getFileDirectoryJNI();
void enableAccelerometerJNI();
void disableAccelerometerJNI();
void setAccelerometerIntervalJNI(float interval);
bool getBoolForKeyJNI(const char* key, bool defaultValue);
int getIntegerForKeyJNI(const char* key, int defaultValue);
float getFloatForKeyJNI(const char* key, float defaultValue);
double getDoubleForKeyJNI(const char* key, double defaultValue);
std::string getStringForKeyJNI(const char* key, const char* defaultValue);
void setBoolForKeyJNI(const char* key, bool value);
void setIntegerForKeyJNI(const char* key, int value);
void setFloatForKeyJNI(const char* key, float value);
void setDoubleForKeyJNI(const char* key, double value);
void setStringForKeyJNI(const char* key, const char* value);
/// The package path Java gave (nativeSetApkPath); nothing in the system reads it.
const std::string& getApkPath();
void setApkPath(const std::string& path);

// ShellBitmap
int getFontSizeAccordingHeightJni(int height);
std::string getStringWithEllipsisJni(const char* text, float width, float fontSize);

} // namespace shell
