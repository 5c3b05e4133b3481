// The basketball match's way in: the battle scene's basketball content, and the script step's
// "basketball" mode, which starts a quest's match as the play hub's start would (developer runs
// only).
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "ui/script/ScriptRunner.h"

class CharacterItem;
class SportsQuestData;

namespace BasketballMode {

// True when the match context holds a basketball match: the switch is on and the active quest
// names a game type.
bool IsBasketballMatch();
// Builds the battle scene's basketball content: the match, the collapse board it plays on, the
// HUD, court and director forms and the pause menu.
void BuildScene();

// The match context of a start, over the mode and quest the caller set: the team (empty: the
// selected formation's), the quest's opponent, the current character and the parameter set; saved.
void FillMatchContext(SportsQuestData& quest, const std::vector<std::shared_ptr<CharacterItem>>& team);
// A start the server took: the battle scene loads under a black fade (at once without one), the
// way back and the hub's result to replay set first.
void EnterStartedMatch(const std::string& questId, bool fromHub);

// The parameter set a quest plays by: its game type when that is a defined set, else Collapse
// with a data error.
PrototypeParamsDataManager::ParamSetType ParamSetOf(const SportsQuestData& quest);
// The refusal of a "basketball" mode's arguments (none when the quest may start).
std::optional<std::string> Refusal(const std::string& arguments);

// What the "power" step finds for a user ability of the match: the tile of the user's player whose
// ability of the phase has that id, and why it cannot be pressed yet (not charged, the board or
// the match not taking it).
UIScript::BoardTarget::PowerButton UserAbilityButton(const std::string& abilityId);

// Registers the "basketball" starter of the mode step and the board its steps play on.
void Register();

} // namespace BasketballMode
