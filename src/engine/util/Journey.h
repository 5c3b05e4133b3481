// The journey log: one stable, greppable line on stdout for each thing a player would notice or a
// tester would look for ("scene ConnectScene", "session READY", "screen push HomeScreen").
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/objects/Event.h"

namespace Engine {

namespace Journey {
void Log(std::string_view line);
// Listeners see every line (the app's --until, tests).
Event<const std::string&>& lineLogged();
// Whether lines also go to stdout (on in the app, off in tests).
void SetEcho(bool echo);
} // namespace Journey

} // namespace Engine
