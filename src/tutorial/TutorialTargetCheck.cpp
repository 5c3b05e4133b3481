// The load-time half of the tutorial's target check: what can be known of a step's targets once the
// tables have loaded, without building a screen. What cannot be known then (a screen's contents,
// copies made at run time) is left to the step's wait bound.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataTables.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Transform.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/screens/UIPrefabs.h"

namespace {

constexpr std::string_view kTable = "db_Tutorials.json";

// Keywords whose lookup never adds an object, whatever is on screen.
constexpr std::array<std::string_view, 8> kKeywordsFindingNothing = {
    "TrainerSlot", "TrainerSlotSet", "Opponent", "Prematch", "PlayerWrestler", "OpponentWrestler", "PlayerTeam", "Quest"};

// The query names a target may use; any other query finds nothing (its text names no object).
constexpr std::array<std::string_view, 21> kQueries = {
    "find_characters_upgradable_all_ability", "find_characters_upgradable_active_ability",
    "find_characters_upgradable_passive_ability", "find_weapon_equippable_characters",
    "find_weapon_equipped_characters", "find_character_most_equippable_gear",
    "find_gear_level_upgradable_characters", "find_level_upgradable_characters", "find_character_enhance_ready",
    "find_active_characters", "find_weapons_materials", "find_selected_weapons", "find_equippable_weapons",
    "find_equippable_gear", "find_passive_ability_tile", "find_upgradable_ability", "find_claimable_gacha",
    "find_ready_to_use_ability", "find_ready_to_use_non_finisher", "find_lowest_health_group",
    "find_rps_indicators"};

template <std::size_t N> bool Holds(const std::array<std::string_view, N>& list, std::string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The query name of a target text ("<find_x>(a)" gives "find_x"), in lower case; empty when the
// text holds no '<' before a later '>'.
std::string QueryName(std::string_view text) {
    const std::size_t open = text.find('<');
    const std::size_t close = text.rfind('>');
    if (open == std::string_view::npos || close == std::string_view::npos || close <= open) {
        return {};
    }
    std::string_view query = text.substr(open + 1, close - open - 1);
    if (const std::size_t paren = query.find('('); paren != std::string_view::npos && query.find(')', paren) != std::string_view::npos) {
        query = query.substr(0, paren);
    }
    std::string lower(query);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

Engine::Transform* ChildNamed(Engine::Transform* parent, std::string_view name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        if (child->gameObject()->name == name) {
            return child;
        }
    }
    return nullptr;
}

// For a path whose first segment names a frame that stands now (a root object built by code, not
// a copy): whether some such frame holds the path's fixed part (the segments before the first
// copy, which is made at run time). Unknown (true) when no such frame stands.
bool FrameHolds(const std::vector<std::string>& segments) {
    if (segments.size() < 2 || segments.front().empty() || segments.front().find("(Clone)") != std::string::npos ||
        !Engine::Runtime::Current()) {
        return true;
    }
    std::vector<Engine::Transform*> frames;
    Engine::ForEachSceneObject(
        [&](Engine::GameObject& go) {
            if (!go.transform()->parent() && go.name == segments.front()) {
                frames.push_back(go.transform());
            }
            return true;
        },
        true);
    if (frames.empty()) {
        return true;
    }
    return std::any_of(frames.begin(), frames.end(), [&](Engine::Transform* at) {
        for (std::size_t i = 1; i < segments.size() && at; ++i) {
            if (segments[i].find("(Clone)") != std::string::npos) {
                return true;
            }
            at = ChildNamed(at, segments[i]);
        }
        return at != nullptr;
    });
}

std::vector<std::string> PathSegments(std::string_view path) {
    std::vector<std::string> out;
    for (std::string_view rest = path;;) {
        const std::size_t slash = rest.find('/');
        out.emplace_back(Engine::Trim(rest.substr(0, slash)));
        if (slash == std::string_view::npos) {
            return out;
        }
        rest.remove_prefix(slash + 1);
    }
}

std::string Fault(const TutorialState& step, const std::string& target, const std::string& why) {
    return std::string(kTable) + ": step '" + step.ID() + "' targets '" + target + "', " + why;
}

} // namespace

std::vector<std::string> TutorialController::FindTargetsNoScreenProvides(TutorialDataManager& table, bool tableRules,
                                                                         bool frontEndRules) {
    std::vector<std::string> faults;
    for (int row = 0; row < table.GetDataCount(); ++row) {
        const TutorialState* step = table.GetData(row);
        if (!step) {
            continue;
        }
        for (int i = 0; i < step->TargetCount(); ++i) {
            std::optional<std::string> keyword;
            std::string target;
            if (!step->GetTargetStrings(i, keyword, target)) {
                continue;
            }
            const std::string entry = (*step->TargetObjects)[std::size_t(i)];
            if (keyword) {
                if (tableRules && Holds(kKeywordsFindingNothing, *keyword)) {
                    faults.push_back(Fault(*step, entry, "a kind of target that no screen provides"));
                }
                continue;
            }
            if (target.empty()) {
                continue;
            }
            if (target.front() == '<') {
                if (tableRules && !Holds(kQueries, QueryName(target))) {
                    faults.push_back(Fault(*step, entry, "a query of no known name"));
                }
                continue;
            }
            if (!frontEndRules) {
                continue;
            }
            const std::string path(Engine::Trim(std::string_view(target).substr(0, target.find(','))));
            if (!FrameHolds(PathSegments(path))) {
                faults.push_back(Fault(*step, entry, "which the frame '" + PathSegments(path).front() + "' does not hold"));
            }
        }
    }
    // A block's variant that starts on a screen the game does not have: the front end has
    // registered every screen by name.
    if (frontEndRules && !UIPrefabs::Paths.empty()) {
        for (const std::string& blockId : table.BlockOrder()) {
            const std::vector<TutorialDataManager::TutorialBlock>* variants = table.GetBlocks(blockId);
            for (const auto& variant : variants ? *variants : std::vector<TutorialDataManager::TutorialBlock>{}) {
                if (!variant.PlayerLocation.empty() && !UIPrefabs::Paths.count(variant.PlayerLocation)) {
                    faults.push_back(std::string(kTable) + ": step '" + variant.StartState + "' starts on the screen '" +
                                     variant.PlayerLocation + "', which is not a screen");
                }
            }
        }
    }
    return faults;
}

bool TutorialController::CheckTargetsAtLoad(bool tableRules, bool frontEndRules) {
    TutorialDataManager* table = Table();
    if (!table || !table->IsLoaded()) {
        return false;
    }
    const std::vector<std::string> faults = FindTargetsNoScreenProvides(*table, tableRules, frontEndRules);
    if (faults.empty()) {
        return false;
    }
    std::string body;
    for (const std::string& fault : faults) {
        Engine::Debug::LogError("DATA ERROR: " + fault);
        body += (body.empty() ? "" : "\n") + fault;
    }
    OrvCore::DataTables::ShowDataErrorPopup(body);
    return true;
}
