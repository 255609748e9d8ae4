#pragma once

/// Stands for an operation whose body is still being written while the gameplay world and its
/// actors are put together: reaching one logs the operation's name and stops the program. Every use
/// goes when the operation's real body lands, and this file with the last of them.
[[noreturn]] void pendingBody(const char* operation);
