#pragma once

/// Number text of the JSON reader, read the same under any process locale (the Java VM sets one
/// that may use a decimal comma).

/// strtod in the "C" locale.
double json_strtod(const char* text, char** end);
/// atoi in the "C" locale, with values beyond int clamped to its range instead of left undefined.
int json_atoi(const char* text);
/// A float converted to int by truncation toward zero, clamped to int's range; NaN gives 0.
int json_truncate(float value);
