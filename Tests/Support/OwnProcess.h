#pragma once

namespace testsupport
{

/// For a case that must start from a process nothing else has touched (the game starts once per
/// process, and some answers are asked only once). When this process is still untouched, or is the
/// child this call made, it returns false and the case runs here. Otherwise the running case is run
/// again alone, in a child process started from this program, and the child's result becomes this
/// case's result; it returns true and the caller returns at once.
bool ranInOwnProcess(bool untouchedHere);

} // namespace testsupport
