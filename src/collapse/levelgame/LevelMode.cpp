#include "collapse/levelgame/LevelMode.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "collapse/levelgame/GXGame.h"
#include "ui/script/ScriptRunner.h"

namespace GXProto {

std::optional<LevelModeArguments> ParseLevelModeArguments(const std::string& arguments, std::string& error) {
    std::istringstream in(arguments);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        error = "level needs a level number";
        return std::nullopt;
    }
    LevelModeArguments parsed;
    const std::string& number = words[0];
    const auto read = std::from_chars(number.data(), number.data() + number.size(), parsed.level);
    if (number.empty() || number[0] < '0' || number[0] > '9' || read.ec != std::errc() ||
        read.ptr != number.data() + number.size()) {
        error = "level \"" + number + "\" is no level number";
        return std::nullopt;
    }
    if (words.size() > 2 || (words.size() == 2 && words[1] != "swap")) {
        error = "level takes a number and at most \"swap\", not \"" + arguments + "\"";
        return std::nullopt;
    }
    parsed.swap = words.size() == 2;
    return parsed;
}

void RegisterLevelMode() {
    UIScript::RegisterModeStarter(
        "level", {[](const std::string& arguments) -> std::optional<std::string> {
                      std::string error;
                      const std::optional<LevelModeArguments> parsed = ParseLevelModeArguments(arguments, error);
                      if (!parsed) {
                          return error;
                      }
                      GXGame::LoadBattleScene(parsed->level, parsed->swap);
                      return std::nullopt;
                  },
                  [] { return GXGame::HasInstance() && int(GXGame::Instance()->gameState) >= int(GXGame::GameState::Waiting); }});
}

} // namespace GXProto
