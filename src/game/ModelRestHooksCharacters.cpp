// Fills characters/'s slots with the crew's skin table, the Fight Card feature and the link
// rule; part of the composition root because it names these folders.
#include "characters/CharacterModelHooks.h"

#include "crew/skins/SkinDataManager.h"
#include "fightcard/FightCardFeature.h"
#include "teams/AIvsAISettings.h"
#include "teams/LinkBonusController.h"

namespace {
// Answers questions about skins, looks, links and debug teams for the character code. Skin rows
// are reduced to SkinLook values by one helper, so the character side sees IDs and a visual
// pointer, not the row itself. The managers are looked up at call time, and a missing skin table
// or debug container gives an empty answer.
CharacterModelHooks::SkinLook Look(const SkinData& skin, SkinVisualData* visual) {
    return CharacterModelHooks::SkinLook{skin.ID(), skin.SSGroupID, skin.SkinVisualID, visual};
}
} // namespace

void CharacterModelHooks::Install() {
    SkinById = [](std::string_view id) -> std::optional<SkinLook> {
        // A missing table and an unknown id look the same to the caller: both give nullopt.
        const SkinData* row =
            SkinDataManager::HasInstance() ? SkinDataManager::Instance().GetData(id, true) : nullptr;
        if (!row) {
            return std::nullopt;
        }
        // The visual stays null for a single lookup; SkinsOfGroup is the slot that resolves it.
        return Look(*row, nullptr);
    };
    SkinsOfGroup = [](std::string_view groupId) -> std::optional<std::vector<SkinLook>> {
        // No table gives nullopt, while a table without skins for the group gives an empty list,
        // so a caller can tell the two apart.
        if (!SkinDataManager::HasInstance()) {
            return std::nullopt;
        }
        std::vector<SkinLook> looks;
        for (const SkinData* skin : SkinDataManager::Instance().FindAll(groupId)) {
            looks.push_back(Look(*skin, skin->FindSkinVisual()));
        }
        return looks;
    };
    SkinOfLook = [](const SkinVisualData& look) -> SkinData* {
        return SkinDataManager::HasInstance() ? SkinDataManager::Instance().Find(&look) : nullptr;
    };
    LookOf = [](const SkinData& skin) { return Look(skin, nullptr); };
    FightCardFeatureExists = [] { return Orv::GameFeatures::FightCardFeature::HasInstance(); };
    HasLink = LinkBonusController::DoesWrestlerHaveLink;
    DebugTeamModel = [](int team, int index) -> Engine::GameObject* {
        const DebugTeamContainer* container =
            DebugTeamContainer::HasInstance() ? DebugTeamContainer::Instance() : nullptr;
        // Negative numbers are refused before the casts to size_t, which would turn -1 into a huge
        // index. With two teams of three players, team 1 index 2 is found, but team 2 fails here
        // and index 3 fails below.
        if (!container || team < 0 || index < 0 || team >= int(container->DebugTeams.size())) {
            return nullptr;
        }
        const auto& players = container->DebugTeams[std::size_t(team)].PlayerObjects;
        return index < int(players.size()) ? players[std::size_t(index)].Get() : nullptr;
    };
}
