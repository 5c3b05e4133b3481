// The script step's "level" mode: mode "level <n>" plays collapse level n in tap mode, mode
// "level <n> swap" in swap mode (a developer extension); the "cell" and "swap" steps play on its
// board. Registered once at start-up.
#pragma once
#include <optional>
#include <string>

namespace GXProto {

struct LevelModeArguments {
    int level = 0;
    bool swap = false;
};
// The arguments of a "level" mode, or the refusal's reason in error.
std::optional<LevelModeArguments> ParseLevelModeArguments(const std::string& arguments, std::string& error);
void RegisterLevelMode();
// Why the collapse board takes no move now (empty when it rests for one).
std::string CollapseBoardBusy();

} // namespace GXProto
