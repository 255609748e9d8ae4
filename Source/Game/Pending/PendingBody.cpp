/*
 * Logs the name and then aborts; std::abort never returns, so logging must come first.
 */
#include "Game/Pending/PendingBody.h"

#include "Core/engine/cLogger.h"

#include <cstdlib>

void pendingBody(const char* operation)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, "game", "%s has no body yet", operation);
    std::abort();
}
