#include "classic/ClassicMode.h"

#include <optional>
#include <string>

#include "classic/ClassicBattleGame.h"
#include "ui/script/ScriptRunner.h"

void RegisterClassicMode() {
    UIScript::RegisterModeStarter(
        "classic", {[](const std::string& arguments) -> std::optional<std::string> {
                        return ClassicBattleGame::RequestMatch(arguments);
                    },
                    [] { return ClassicBattleGame::HasInstance() && ClassicBattleGame::Instance()->Began(); }});
}
