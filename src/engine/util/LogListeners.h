// Listeners of the default logger: told of each message it passes on, with its text, its stack
// trace (none is kept here, so it is empty) and its type. A listener's own log lines do not reach
// the listeners again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/util/Log.h"

namespace Engine::Debug {

using LogMessageListener =
    std::function<void(const std::string& condition, const std::string& stackTrace, LogType type)>;
// The token removes exactly this listener.
std::uint64_t AddLogMessageListener(LogMessageListener listener);
void RemoveLogMessageListener(std::uint64_t token);
std::size_t LogMessageListenerCount();

} // namespace Engine::Debug
