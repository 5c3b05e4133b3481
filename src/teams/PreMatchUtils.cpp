#include "teams/PreMatchUtils.h"

#include <algorithm>
#include <array>
#include <string>

#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"

MatchMode PreMatchUtils::GetGameMode() {
    if (!PlayerInfoScript::HasInstance()) {
        return MatchMode::PVE;
    }
    const MatchMode mode = PlayerInfoScript::Instance()->StateData.matchMode;
    return mode == MatchMode::ALL ? MatchMode::PVE : mode;
}

void PreMatchUtils::GetWrestlerCount(const QuestData* quest, int& player, int& opponent) {
    player = 1;
    opponent = 1;
    if (GetGameMode() == MatchMode::PVP) {
        player = opponent = 5;
    } else if (quest) {
        player = quest->PlayerTeamSize();
        opponent = quest->GetOpponentCharacterCount(0);
    }
}

std::vector<std::shared_ptr<CharacterItem>> PreMatchUtils::GetWrestlerListForPrep(const QuestData* quest) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder) {
        return {};
    }
    auto& slots = holder->StateData.PlayerCharacters;
    QFResourceData& res = holder->SaveData.ResourceData;
    const MatchMode mode = GetGameMode();
    const auto* requirements = quest ? quest->QuestRequirements() : nullptr;
    const bool required = requirements && !requirements->empty();
    if (mode != MatchMode::PVP) {
        if (mode == MatchMode::PVE && slots[0] && slots[0]->InFactionFeud) {
            slots[0] = nullptr;
        }
        if (!slots[0] && !required) {
            auto current = res.GetCurrentCharacter();
            const bool elsewhere = current && std::find(slots.begin(), slots.end(), current) != slots.end();
            if (current && !elsewhere && !(mode == MatchMode::PVE && current->InFactionFeud) &&
                !(mode == MatchMode::FF && !current->InFactionFeud)) {
                slots[0] = current;
            }
        }
    }
    // The candidates for required slots are the slots as they stand now.
    const auto candidates = slots;
    std::array<std::shared_ptr<CharacterItem>, 5> team{};
    for (std::size_t i = 0; i < team.size() && i < slots.size(); ++i) {
        team[i] = slots[i];
    }
    if (mode != MatchMode::PVP && mode != MatchMode::FF && required) {
        team.fill(nullptr);
        for (std::size_t i = 0; i < team.size() && i < candidates.size(); ++i) {
            const auto& c = candidates[i];
            const bool free = i >= requirements->size() || !(*requirements)[i];
            if (c && !c->InFactionFeud && !c->IsLockedByFightCard &&
                (free || c->CanHeFightThisMatch(*(*requirements)[i]))) {
                team[i] = c;
            }
        }
    }
    // Every entry becomes the owned character of its group; the first slot of a group keeps it.
    std::vector<std::string> groups;
    for (auto& entry : team) {
        if (!entry) {
            continue;
        }
        entry = res.GetCharacterBySSGroupID(entry->SSGroupID);
        const bool injuredOut = entry && (mode == MatchMode::FC || mode == MatchMode::FF) && entry->CalculateIsInjured();
        if (!entry || injuredOut || entry->IsLockedByFightCard ||
            std::find(groups.begin(), groups.end(), entry->SSGroupID) != groups.end()) {
            entry = nullptr;
            continue;
        }
        groups.push_back(entry->SSGroupID);
    }
    std::vector<std::shared_ptr<CharacterItem>> out;
    if (quest) {
        for (std::size_t i = 0; i < team.size() && i < slots.size(); ++i) {
            slots[i] = team[i];
        }
        const int size = std::clamp(quest->PlayerTeamSize(), 0, int(team.size()));
        out.assign(team.begin(), team.begin() + size);
        const int opponents = std::clamp(quest->GetOpponentCharacterCount(0), 0,
                                         int(holder->StateData.OpponentCharacters.size()));
        for (int i = 0; i < opponents; ++i) {
            out.push_back(holder->StateData.OpponentCharacters[std::size_t(i)]);
        }
    } else if (mode == MatchMode::FF) {
        out = {team[0], holder->StateData.OpponentCharacters[0]};
    }
    return out;
}

std::shared_ptr<CharacterItem>
PreMatchUtils::GetActualWrestler(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return nullptr;
    }
    if (PlayerInfoScript::HasInstance()) {
        for (const auto& owned : PlayerInfoScript::Instance()->SaveData.ResourceData.Characters) {
            if (owned && owned->ID == character->ID) {
                return owned;
            }
        }
    }
    return character;
}

bool PreMatchUtils::SetDefenseTeam(const std::vector<std::shared_ptr<CharacterItem>>& team,
                                   OrvCore::MessageCallback callback) {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!holder || !holder->SaveData.PlayerData ||
        holder->SaveData.PlayerData->MultiplayerPlayerName.empty()) {
        Engine::Debug::LogWarning("the defence team is not stored: the player has no multiplayer name");
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    std::vector<std::shared_ptr<CharacterItem>> actual;
    actual.reserve(team.size());
    for (const auto& character : team) {
        actual.push_back(GetActualWrestler(character));
    }
    holder->SaveData.MultiplayerData.SetDefensiveTeam(actual, false);
    if (!PVPHubController::SetPVPData(callback, true)) {
        if (callback) {
            callback(false, nullptr);
        }
        return false;
    }
    return true;
}
