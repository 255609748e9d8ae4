#pragma once

namespace shell
{

/// Facts about the device that the application asks for.
class Device
{
public:
    /// The screen's density in dots per inch, asked of Java on the first call and kept.
    static int getDPI();
};

} // namespace shell
