// The host's report that it is short of memory. The game frees what it can when it comes; a
// headless host sends it when asked (the script step "app memory").
#pragma once
#include <string>

#include "engine/objects/Event.h"

namespace Engine::LowMemory {
// Listeners get the host's text.
Event<const std::string&>& reported();
void Send(const std::string& message);
} // namespace Engine::LowMemory
