#pragma once

#include <string>

namespace testsupport
{

/// Switches the process to a locale that writes a decimal comma (German), as the Java VM may do,
/// and back when it goes out of scope. The locale is built from the system's locale sources into a
/// temporary folder, so the machine need not have it installed.
class CommaLocale
{
public:
    /// `category` is LC_ALL, LC_NUMERIC...; check active() before relying on it.
    explicit CommaLocale(int category);
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    /// True once the comma locale is in force.
    bool active() const { return mActive; }

private:
    int mCategory;
    std::string mFolder;
    std::string mPrevious;
    bool mActive = false;
};

} // namespace testsupport
