// The level game's power scripts, each registered under its class name.
#pragma once
#include <string>
#include <vector>

namespace GXPowerScripts {
// Registers every level power script; the names registered are appended to names.
void RegisterAll(std::vector<std::string>* names = nullptr);
} // namespace GXPowerScripts
