/*
 * Keeps the latest reply in one static text that all instances share.
 */
#include "core/devtools/DebugRemoteConsoleController.h"

void DebugRemoteConsoleController::SetDebugConsoleResponse(const std::optional<std::string>& inResponse) {
    response_ = inResponse.value_or(std::string());
}
