/*
 * Logs the given text as an error prefixed with "listener failed: ".
 */
#include "engine/core/Event.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void LogListenerError(const char* what) {
    Log::Error(std::string("listener failed: ") + what);
}

}  // namespace engine::detail
