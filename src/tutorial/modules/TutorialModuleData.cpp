/*
 * Turns the condition and dependency text of a tutorial row into data the trigger registry can
 * test, and keeps the row's repeat count against its limit. Text is cut in two passes: Groups
 * takes out the bracketed parts, then Pieces splits each part at colons and commas, with the
 * keyword first. The constructor runs both passes once, storing each group's whole text beside its
 * condition type, so the parameter getters can split that text again when a condition is tested.
 * CheckTrigger then hands the stored conditions to TutorialModuleController one by one, and
 * IncrementRepeat goes back to the controller to save progress.
 */
#include "tutorial/modules/TutorialModuleData.h"

#include <array>
#include <charconv>

#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/modules/TutorialModuleController.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

// The position of a name is its value in the Condition enum, because ConditionByName casts the
// index straight to it. A new condition must go into the same place in both lists, or every later
// keyword would map to the wrong type. "Menu" is absent because the constructor handles it before
// any lookup.
constexpr std::array<std::string_view, 54> kConditionNames{"Match4",
                                                           "Match5",
                                                           "GemDamage",
                                                           "Combo",
                                                           "MatchWrong",
                                                           "AbilityReady",
                                                           "AbilityActivated",
                                                           "PassiveAbilityActivated",
                                                           "PassiveAbilityReady",
                                                           "StatusEffect",
                                                           "PlayerType",
                                                           "CurrentQuest",
                                                           "CurrentLeague",
                                                           "CompleteQuest",
                                                           "CompleteLeague",
                                                           "QuestUnlocked",
                                                           "LeagueUnlocked",
                                                           "CharacterRarityInBattle",
                                                           "SurvivorStoryUnlocked",
                                                           "AbilityTurnCount",
                                                           "PassiveAbilityTurnCount",
                                                           "HumanOpponentTurnCount",
                                                           "WeaponEquip",
                                                           "WeaponImprove",
                                                           "HasEquippableWeapon",
                                                           "SimAvailable",
                                                           "GachaAvailable",
                                                           "Activate_Ready",
                                                           "Promote_Ready",
                                                           "LevelUpReady",
                                                           "AbilityUpgradeReady",
                                                           "GearUpgradeReady",
                                                           "GearEquipReady",
                                                           "CharacterEnhanceReady",
                                                           "NotOpeningMission",
                                                           "SessionCount",
                                                           "IsNodeSelected",
                                                           "PreMatchCharacterAvailable",
                                                           "CharacterOwn",
                                                           "CharacterInTeam",
                                                           "CharacterCurrent",
                                                           "PlayerLevel",
                                                           "ItemRewarded",
                                                           "WeaponTotalPower",
                                                           "WeaponCount",
                                                           "ConsumableEquipped",
                                                           "MissionUnlocked",
                                                           "Repeat",
                                                           "TutorialComplete",
                                                           "CurrencyCapacity",
                                                           "IsFTUEComplete",
                                                           "JobHouse",
                                                           "ItemInfoDisplay",
                                                           "Unknown"};

std::string Trimmed(std::string_view text) {
    return std::string(Engine::Trim(text));
}

void LogShortParameter(std::string_view text) {
    Engine::Debug::LogWarning("### DATA ERROR ### Parameter don't have designed length. [" +
                              std::string(text) + "]");
}

// Reads the whole trimmed piece as a decimal number or gives nothing: " 12 " yields 12, while
// "12a", "+5", an empty piece and a value too large for int all yield nullopt.
std::optional<int> IntOf(std::string_view text) {
    const std::string_view t = Engine::Trim(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Checking the end pointer is what rejects trailing text, since from_chars by itself succeeds
    // on "12a" and stops at the letter.
    if (ec != std::errc{} || end != t.data() + t.size() || t.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// Colon and comma count alike, so "Menu:Home,Map" gives "Menu", "Home" and "Map". Pieces are not
// trimmed and empty ones are kept, so positions stay stable. Even an empty text gives one empty
// piece, which is why callers may use front() without a check.
std::vector<std::string> TutorialModuleData::Pieces(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of(":,", start);
        out.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return out;
        }
        start = end + 1;
    }
}

// The text stored with a condition still holds its keyword, so index 0 is the keyword and the
// first real parameter is index 1. The piece comes back untrimmed, unlike in the enum and bool
// getters.
std::string TutorialModuleData::GetStringParameter(int index, std::string_view text, std::string fallback) {
    const std::vector<std::string> pieces = Pieces(text);
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        LogShortParameter(text);
        return fallback;
    }
    return pieces[static_cast<std::size_t>(index)];
}

// The fallback covers only a missing piece, which is also logged. A piece that is present but is
// not a number gives 0 without a warning.
int TutorialModuleData::GetIntParameter(int index, std::string_view text, int fallback) {
    const std::vector<std::string> pieces = Pieces(text);
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        LogShortParameter(text);
        return fallback;
    }
    return IntOf(pieces[static_cast<std::size_t>(index)]).value_or(0);
}

// The argument only selects the overload and its value is unused. EnumParameter returns a position
// in this list, so the order of the names carries their meaning.
const std::vector<std::string_view>& TutorialModuleData::NamesOf(WrestlerGetCondition) {
    static const std::vector<std::string_view> names = {
        "None",           "LevelUpgradable",         "GearEquippable",           "GearUpgradable",
        "WeaponEquippable", "WeaponEquipped",        "ActiveAbilityUpgradable", "PassiveAbilityUpgradable",
        "AllAbilityUpgradable"};
    return names;
}

const std::vector<std::string_view>& TutorialModuleData::NamesOf(CharacterStateType) {
    static const std::vector<std::string_view> names = {"Owned", "Team", "Current"};
    return names;
}

// Returns the position of the trimmed piece in names, for the caller to turn into its enum. The
// match is exact and case-sensitive: with the list Owned, Team, Current, " Team" gives 1 but
// "team" is logged and gives the fallback.
int TutorialModuleData::EnumParameter(int index, std::string_view text, const std::vector<std::string_view>& names,
                                      int fallback) {
    const std::vector<std::string> pieces = Pieces(text);
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        LogShortParameter(text);
        return fallback;
    }
    const std::string piece = Trimmed(pieces[static_cast<std::size_t>(index)]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == piece) {
            return static_cast<int>(i);
        }
    }
    Engine::Debug::LogWarning("### DATA ERROR ### Parameter is not correct. [" + piece + "]   _params [" +
                              std::string(text) + "]");
    return fallback;
}

// Accepts true and false in any letter case. A missing piece is logged, whereas any other word
// gives the fallback silently.
bool TutorialModuleData::GetBoolParameter(int index, std::string_view text, bool fallback) {
    const std::vector<std::string> pieces = Pieces(text);
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        LogShortParameter(text);
        return fallback;
    }
    const std::string piece = Trimmed(pieces[static_cast<std::size_t>(index)]);
    if (Engine::EqualsIgnoreCase(piece, "true")) {
        return true;
    }
    if (Engine::EqualsIgnoreCase(piece, "false")) {
        return false;
    }
    return fallback;
}

// The match is case-sensitive and expects a trimmed name. "Unknown" is itself in the table, so
// that word is found like any other and causes no warning in ConditionOf.
std::optional<TutorialModuleData::Condition> TutorialModuleData::ConditionByName(std::string_view name) {
    for (std::size_t i = 0; i < kConditionNames.size(); ++i) {
        if (kConditionNames[i] == name) {
            return static_cast<Condition>(i);
        }
    }
    return std::nullopt;
}

// Returns the text inside each pair of brackets, without the brackets: "[Menu:Home][Repeat:3]"
// gives "Menu:Home" and "Repeat:3". Text outside brackets is skipped, and an opening bracket with
// no closing one ends the scan, keeping the groups found so far.
std::vector<std::string> TutorialModuleData::Groups(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = text.find('[', at);
        if (open == std::string_view::npos) {
            return out;
        }
        // The shortest run of at least one character up to a ']'.
        const std::size_t close = text.find(']', open + 2);
        if (close == std::string_view::npos) {
            return out;
        }
        out.emplace_back(text.substr(open + 1, close - open - 1));
        at = close + 1;
    }
}

namespace {

// A keyword that is not in the table is logged but still yields an entry of type Unknown, so a
// misspelt condition stays in the row's list instead of silently vanishing from it.
TutorialModuleData::TriggerCondition ConditionOf(const std::string& group) {
    const std::string keyword = Trimmed(TutorialModuleData::Pieces(group).front());
    std::optional<TutorialModuleData::Condition> type = TutorialModuleData::ConditionByName(keyword);
    if (!type) {
        Engine::Debug::LogWarning("### DATA ERROR ### Parameter is not correct. [" + keyword +
                                  "]   _params [" + keyword + "]");
    }
    return {type.value_or(TutorialModuleData::Condition::Unknown), group};
}

} // namespace

// Without a state the members keep their defaults.
TutorialModuleData::TutorialModuleData(TutorialState* state) : State(state) {
    if (!state) {
        return;
    }
    for (const std::string& group : Groups(state->Condition)) {
        const std::vector<std::string> pieces = Pieces(group);
        const std::string keyword = Trimmed(pieces.front());
        if (keyword == "Menu") {
            // A bare [Menu] leaves Location as it was. Otherwise the names are trimmed and joined
            // again with commas, so "Menu:Home, Map" becomes "Home,Map". Clearing first means that
            // the last of several Menu groups wins.
            if (pieces.size() > 1) {
                Location.clear();
                for (std::size_t i = 1; i < pieces.size(); ++i) {
                    Location += (i > 1 ? "," : "") + Trimmed(pieces[i]);
                }
            }
        } else if (keyword == "Repeat") {
            // A bare [Repeat] means no limit: IsRepeatDone and IncrementRepeat both treat -1 that
            // way. A number that can't be read is logged and leaves Repeat unchanged.
            if (pieces.size() < 2) {
                Repeat = -1;
            } else if (std::optional<int> n = IntOf(pieces[1])) {
                Repeat = *n;
            } else {
                Engine::Debug::LogError("### TUTORIAL DATA ERROR ### There is no Match for Condition Type [" +
                                        keyword + "] in ID [" + state->ID() + "]");
            }
        } else {
            Conditions.push_back(ConditionOf(group));
        }
    }
    if (!state->Dependency.empty()) {
        // Works on a copy, because the groups are cut out of it below while the row's own text
        // must stay whole.
        std::string rest = state->Dependency;
        const std::vector<std::string> groups = Groups(state->Dependency);
        if (!groups.empty()) {
            // The list comes into being only when there is at least one group, so a row without
            // dependency conditions differs from one with an empty list.
            DependencyConditions.emplace();
            for (const std::string& group : groups) {
                // Menu and Repeat get no special handling here: a Repeat group becomes an ordinary
                // condition, and a Menu group is logged and becomes Unknown.
                DependencyConditions->push_back(ConditionOf(group));
                const std::string whole = "[" + group + "]";
                // Groups must be removed before the rest is split, or their own colons and commas
                // would produce false ids. For example, "A1,[PlayerLevel:5],B2" leaves "A1,,B2".
                if (const std::size_t at = rest.find(whole); at != std::string::npos) {
                    rest.erase(at, whole.size());
                }
            }
        }
        std::vector<std::string> ids;
        for (const std::string& piece : Pieces(rest)) {
            // Drops the empty pieces left where groups were cut out, so "A1,,B2" gives just "A1"
            // and "B2".
            if (std::string id = Trimmed(piece); !id.empty()) {
                ids.push_back(std::move(id));
            }
        }
        if (!ids.empty()) {
            Dependencies = std::move(ids);
        }
    }
}

// All conditions must hold, and testing stops at the first that fails. A null list gives false but
// an empty one gives true, so a row with only Menu and Repeat groups passes here.
bool TutorialModuleData::CheckTrigger(const std::vector<TriggerCondition>* conditions) {
    if (!conditions) {
        return false;
    }
    for (const TriggerCondition& c : *conditions) {
        if (!TutorialModuleController::Check(c)) {
            return false;
        }
    }
    return true;
}

// An unlimited module is never done, whatever its count. Otherwise a count of -1 marks it done
// regardless of the limit; with Repeat 3, a count of 2 is not done and 3 is.
bool TutorialModuleData::IsRepeatDone() const {
    if (Repeat == -1) {
        return false;
    }
    return RepeatedCount >= Repeat || RepeatedCount == -1;
}

// Returns true once the limit is reached: with Repeat 2 the first call gives false and the second
// true. Unlimited modules are neither counted nor saved.
bool TutorialModuleData::IncrementRepeat() {
    if (Repeat == -1) {
        return false;
    }
    ++RepeatedCount;
    // Saving comes after the increment so that the progress written includes this repeat.
    TutorialModuleController::SaveProgress();
    return RepeatedCount >= Repeat;
}
