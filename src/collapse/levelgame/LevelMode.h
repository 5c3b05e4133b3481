// The script step's "level" mode: mode "level <n>" plays collapse level n in tap mode, mode
// "level <n> swap" in swap mode (a developer extension), mode "level <n> <power>" with that power
// of the power table; the "cell", "swap" and "power" steps play on its board. Registered once at start-up.
#pragma once
#include <optional>
#include <string>

#include "ui/script/ScriptRunner.h"

namespace GXProto {

struct LevelModeArguments {
    int level = 0;
    bool swap = false;
    // The power the level holds; empty: the power table's first row.
    std::string power;
};
// The arguments of a "level" mode, or the refusal's reason in error.
std::optional<LevelModeArguments> ParseLevelModeArguments(const std::string& arguments, std::string& error);
void RegisterLevelMode();
// What the "power" step finds for the level's power of that name.
UIScript::BoardTarget::PowerButton LevelPowerButton(const std::string& name);
// Why the collapse board takes no move now (empty when it rests for one).
std::string CollapseBoardBusy();
// The name of the collapse board's cell object at (col, row); none off the board.
std::optional<std::string> CollapseCellObject(int col, int row);

} // namespace GXProto
