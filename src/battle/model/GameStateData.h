// The match context: who stands in the two teams and what kind of match is set up. So far it holds
// the team slots, the match mode and the team size of the active quest; the rest belongs to the
// battle.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "battle/model/MatchMode.h"

class CharacterItem;
class QuestData;

class GameStateData {
public:
    static constexpr int TEAM_SLOTS = 5;
    using Team = std::array<std::shared_ptr<CharacterItem>, TEAM_SLOTS>;

    // Slot 0 is the lead character; empty slots allowed.
    Team PlayerCharacters{};
    Team OpponentCharacters{};
    MatchMode matchMode = MatchMode::PVE;
    // The player team size of the active quest; none without an active quest.
    std::optional<int> CurrentActiveQuestTeamSize;
    // The quest being played or set up; none outside a quest.
    QuestData* CurrentActiveQuest = nullptr;
    // The quests the quest being played opens when it is won; empty for none.
    std::vector<QuestData*> NextQuests;

    bool IsPVP() const { return matchMode == MatchMode::PVP; }
    bool IsFactionFeud() const { return matchMode == MatchMode::FF; }
};
