/*
 * Tracks the active quest and a wave counter, and works out from them which opponents are to be
 * fought. SetActiveQuest puts the counter at 0, WaveCleared advances it, and the quest is cleared
 * once the counter reaches the wave count. The loadout and character queries give nullopt without
 * a quest and an empty list for a wave the quest does not have.
 */
#include "battle/model/GameStateData.h"

#include "battle/BattleModelHooks.h"

void GameStateData::SetActiveQuest(QuestData* quest, LeagueData* league) {
    currentActiveQuest_ = quest;
    currentActiveQuestLeague_ = league;
    CurrentWave = 0;
}

int GameStateData::GetCurrentQuestDifficulty() const {
    return currentActiveQuest_ ? QuestDifficulty(*currentActiveQuest_) : 0;
}

bool GameStateData::WaveCleared() {
    ++CurrentWave;
    return IsQuestCleared();
}

bool GameStateData::IsQuestCleared() const {
    // The counter starts at 0, so with 3 waves the third WaveCleared makes it 3 and this turns
    // true. A wave count of 0 is met at once.
    return CurrentWave >= GetWaveCount();
}

std::optional<std::vector<QuestLoadoutData*>> GameStateData::GetCurrentWaveLoadouts() const {
    if (!currentActiveQuest_) {
        return std::nullopt;
    }
    const std::optional<int> waves = QuestWaveCount(*currentActiveQuest_);
    if (!waves || CurrentWave < 0 || CurrentWave >= *waves) {
        return std::vector<QuestLoadoutData*>{};
    }
    return QuestWaveLoadouts(*currentActiveQuest_, CurrentWave);
}

std::optional<std::vector<std::shared_ptr<CharacterItem>>>
GameStateData::GetCurrentWaveCharacters(int wave, bool useAltAbilities) const {
    if (!currentActiveQuest_) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<CharacterItem>> characters;
    const std::optional<int> waves = QuestWaveCount(*currentActiveQuest_);
    if (!waves) {
        return characters;
    }
    if (wave < 0) {
        wave = CurrentWave;
    }
    if (wave >= *waves) {
        return characters;
    }
    // The opponent slots run through all waves in order, so the sizes of the earlier waves give
    // this wave's first slot: after a first wave of 2 loadouts, wave 1 starts at slot 2.
    std::size_t offset = 0;
    for (int w = 0; w < wave; ++w) {
        offset += QuestWaveLoadouts(*currentActiveQuest_, w).size();
    }
    const bool keepsSlots = matchMode == MatchMode::FC || matchMode == MatchMode::FF;
    const std::vector<QuestLoadoutData*> loadouts = QuestWaveLoadouts(*currentActiveQuest_, wave);
    for (std::size_t i = 0; i < loadouts.size(); ++i) {
        const std::size_t slot = offset + i;
        // A slot that is empty or beyond the team array falls through to the hook below.
        if (keepsSlots && slot < OpponentCharacters.size() && OpponentCharacters[slot]) {
            characters.push_back(OpponentCharacters[slot]);
            continue;
        }
        BattleModelHooks::EnsureInstalled();
        // Without the hook a null is still added, so that position i keeps matching loadout i.
        characters.push_back(BattleModelHooks::MakeWaveCharacter
                                 ? BattleModelHooks::MakeWaveCharacter(loadouts[i], useAltAbilities)
                                 : nullptr);
    }
    return characters;
}

int GameStateData::GetWaveCount() const {
    return currentActiveQuest_ ? QuestWaveCount(*currentActiveQuest_).value_or(0) : 0;
}
