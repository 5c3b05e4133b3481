/*
 * Loads the rows that tune a computer opponent and uses their targeting lists to pick whom a
 * fighter attacks. Populate turns one row into plain numbers, two gem priority maps and a sorted
 * list of targeting entries. ConnectToPlayers installs the lookup through which a fighter reaches
 * its row by level. SelectTarget then reads that row's list through the attacker and narrows the
 * targets entry by entry until one is left.
 */
#include "campaign/tables/AILevelDataManager.h"

#include <algorithm>
#include <string>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/RPSDataManager.h"
#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

// The header declares both templates extern, so other source files that include it rely on these
// instantiations; without them the link can fail.
template class OrvCore::DataManagerCore<AILevelDataManager, AILevelData>;
template class OrvCore::DataManager<AILevelDataManager, AILevelData>;

namespace {
// A cell that is no number fails the row, and so the table's load, as a data error.
int ReadInt(const Engine::Json::Object& r, const std::string& key, const std::string&) {
    return OrvCore::RJUtils::LoadInt(&r, key, 0);
}

float ReadFloat(const Engine::Json::Object& r, const std::string& key, const std::string&) {
    return OrvCore::RJUtils::LoadFloat(&r, key, 0.0f);
}

// The order here is the order of behaviours inside a shared entry, and so it can decide which
// fighter comes first in a tie.
constexpr AITargetingBehaviourType kBehaviours[] = {
    AITargetingBehaviourType::Targeting_HighestHealth, AITargetingBehaviourType::Targeting_LowestHealth,
    AITargetingBehaviourType::Targeting_RPSAdvantage, AITargetingBehaviourType::Targeting_RPSWeakness};

// These texts are the table's column keys, so renaming one makes Populate pass over that column.
const char* BehaviourName(AITargetingBehaviourType type) {
    switch (type) {
        case AITargetingBehaviourType::Targeting_HighestHealth: return "Targeting_HighestHealth";
        case AITargetingBehaviourType::Targeting_LowestHealth: return "Targeting_LowestHealth";
        case AITargetingBehaviourType::Targeting_RPSAdvantage: return "Targeting_RPSAdvantage";
        case AITargetingBehaviourType::Targeting_RPSWeakness: return "Targeting_RPSWeakness";
    }
    return "";
}

// Uses find so that a lookup never adds an entry; an absent modifier reads the same as one listed
// with 0.
int Lookup(const std::map<GemModifier, int>& map, GemModifier modifier) {
    const auto it = map.find(modifier);
    return it == map.end() ? 0 : it->second;
}
} // namespace

void AILevelData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(OrvCore::DataTables::RowText(row, "AILevel"));
    const std::string id = ID();
    LookaheadLevel = ReadInt(r, "LookaheadLevel", id);
    TagHPThresholdPercent_Self = ReadFloat(r, "TagHPThresholdPercent_Self", id);
    TagHPThresholdPercent_Partner = ReadFloat(r, "TagHPThresholdPercent_Partner", id);
    FiveMatchPriority = ReadInt(r, "FiveMatchPriority", id);
    HighestDamageChancePercent = ReadFloat(r, "HighestDamageChancePercent", id);
    // The maps are emptied first, so filling the same object again keeps no modifier from the
    // earlier row.
    GemModifierPriority_AffectsSelf.clear();
    GemModifierPriority_AffectsOpponent.clear();
    for (int value = 1; value <= int(GemModifier::WildBlast); ++value) {
        const GemModifier modifier = GemModifier(value);
        const std::string name = Engine::EnumToString(modifier);
        // A value without a name of its own, given as empty text or as its number, has no column
        // to look for.
        if (name.empty() || name == std::to_string(value)) {
            continue;
        }
        if (const std::string key = name + "_AIPriority_AffectsSelf"; r.contains(key)) {
            GemModifierPriority_AffectsSelf[modifier] = ReadInt(r, key, id);
        }
        if (const std::string key = name + "_AIPriority_AffectsOpponent"; r.contains(key)) {
            GemModifierPriority_AffectsOpponent[modifier] = ReadInt(r, key, id);
        }
    }
    TargetingPriorityList.clear();
    for (AITargetingBehaviourType behaviour : kBehaviours) {
        const std::string key = BehaviourName(behaviour);
        if (!r.contains(key)) {
            continue;
        }
        const int priority = ReadInt(r, key, id);
        // Behaviours of equal priority are merged into one entry. With HighestHealth 5,
        // LowestHealth 2 and RPSAdvantage 5 the list becomes HighestHealth with RPSAdvantage at 5,
        // then LowestHealth at 2.
        auto same = std::find_if(TargetingPriorityList.begin(), TargetingPriorityList.end(),
                                 [priority](const AITargetingPriority& p) { return p.priorityValue == priority; });
        if (same != TargetingPriorityList.end()) {
            same->typeList.push_back(behaviour);
        } else {
            TargetingPriorityList.emplace_back(behaviour, priority);
        }
    }
    std::stable_sort(TargetingPriorityList.begin(), TargetingPriorityList.end(),
                     [](const AITargetingPriority& a, const AITargetingPriority& b) { return a.CompareTo(&b) < 0; });
}

int AILevelData::GetGemModifierPriority_AffectsSelf(GemModifier modifier) const {
    return Lookup(GemModifierPriority_AffectsSelf, modifier);
}

int AILevelData::GetGemModifierPriority_AffectsOpponent(GemModifier modifier) const {
    return Lookup(GemModifierPriority_AffectsOpponent, modifier);
}

void AILevelDataManager::ConnectToPlayers() {
    // The manager is looked up on each call, not captured, so this can run before the table
    // exists; until then the lookup gives null.
    PlayerState::AILevelDataLookup = [](int level) -> const IAILevelData* {
        if (!AILevelDataManager::HasInstance()) {
            return nullptr;
        }
        return AILevelDataManager::Instance().GetData(std::to_string(level), true);
    };
}

// ---- targeting ---------------------------------------------------------------------------------------

const std::vector<AITargetingPriority>* AITargeting::GetAITargetingPriorityList(const PlayerState* attacker) {
    // The fighter knows its row only by the interface, so the cast yields null for no row or
    // another implementation. The result points into the row itself and is valid only as long as
    // that row.
    const auto* row = attacker ? dynamic_cast<const AILevelData*>(attacker->GetAILevelData()) : nullptr;
    return row ? &row->TargetingPriorityList : nullptr;
}

PlayerState* AITargeting::SelectTarget(const PlayerState* attacker, const std::vector<PlayerState*>& targets) {
    if (targets.empty()) {
        return nullptr;
    }
    // A lone target is returned as it is, without the health and self checks applied further down.
    if (targets.size() == 1) {
        return targets.front();
    }
    // Works on a copy, because the fallback added below must not end up in the table's shared row.
    std::vector<AITargetingPriority> priorities;
    if (const std::vector<AITargetingPriority>* list = GetAITargetingPriorityList(attacker)) {
        priorities = *list;
    }
    // LowestHealth counts only when it has an entry to itself; sharing one, it is joined with
    // other behaviours and may not narrow the field.
    const bool lowestAlone = std::any_of(priorities.begin(), priorities.end(), [](const AITargetingPriority& p) {
        return p.typeList.size() == 1 && p.typeList.front() == AITargetingBehaviourType::Targeting_LowestHealth;
    });
    if (!lowestAlone) {
        // Added after the sort, so it runs last even when the row holds negative priorities.
        priorities.emplace_back(AITargetingBehaviourType::Targeting_LowestHealth, 0);
    }
    std::vector<PlayerState*> candidates = targets;
    for (const AITargetingPriority& entry : priorities) {
        std::vector<PlayerState*> together;
        for (AITargetingBehaviourType behaviour : entry.typeList) {
            for (PlayerState* fighter : SelectTargetsFromBehaviour(behaviour, attacker, candidates)) {
                // A fighter picked by two behaviours of one entry is kept once; a duplicate would
                // hide that only one candidate remains.
                if (std::find(together.begin(), together.end(), fighter) == together.end()) {
                    together.push_back(fighter);
                }
            }
        }
        if (together.size() == 1) {
            return together.front();
        }
        if (!together.empty()) {
            // The next entry sees only the survivors. With health 80, 30 and 30 and just the
            // fallback, both 30s remain and the first of them in the list is chosen.
            candidates = std::move(together);
        }
    }
    return candidates.empty() ? nullptr : candidates.front();
}

std::vector<PlayerState*> AITargeting::SelectTargetsFromBehaviour(AITargetingBehaviourType behaviour,
                                                                  const PlayerState* attacker,
                                                                  const std::vector<PlayerState*>& targets) {
    if (targets.size() < 2) {
        return targets;
    }
    const RPSDataManager* rps = RPSDataManager::HasInstance() ? &RPSDataManager::Instance() : nullptr;
    const CharacterData* own = attacker && attacker->Character() ? attacker->Character()->Form : nullptr;
    std::vector<PlayerState*> kept;
    // Means nothing until a fighter is kept; the empty check below keeps this 0 from being
    // compared with a health.
    int best = 0;
    for (PlayerState* fighter : targets) {
        if (!fighter || fighter == attacker || fighter->HP() < 1) {
            continue;
        }
        const CharacterData* theirs = fighter->Character() ? fighter->Character()->Form : nullptr;
        switch (behaviour) {
            case AITargetingBehaviourType::Targeting_HighestHealth:
            case AITargetingBehaviourType::Targeting_LowestHealth: {
                const bool highest = behaviour == AITargetingBehaviourType::Targeting_HighestHealth;
                const int hp = fighter->HP();
                if (kept.empty() || (highest ? hp > best : hp < best)) {
                    // A better health drops everyone kept so far, while an equal one joins them.
                    // For the lowest of 50, 30 and 30, the 50 is replaced and both 30s stay.
                    kept.assign(1, fighter);
                    best = hp;
                } else if (hp == best) {
                    kept.push_back(fighter);
                }
                break;
            }
            case AITargetingBehaviourType::Targeting_RPSAdvantage:
                // Without an attacker, the RPS table or either form nobody is kept, so this
                // behaviour leaves the choice open.
                if (attacker && rps && own && theirs && rps->IsWeakAgainst(own, theirs)) {
                    kept.push_back(fighter);
                }
                break;
            case AITargetingBehaviourType::Targeting_RPSWeakness:
                if (attacker && rps && own && theirs && rps->IsStrongAgainst(own, theirs)) {
                    kept.push_back(fighter);
                }
                break;
        }
    }
    // No match returns the full input, so a behaviour never empties the candidates. In a shared
    // entry this brings all of them back, whatever the other behaviours picked.
    return kept.empty() ? targets : kept;
}
