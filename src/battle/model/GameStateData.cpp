#include "battle/model/GameStateData.h"

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"

void GameStateData::SetActiveQuest(QuestData* quest, LeagueData* league) {
    currentActiveQuest_ = quest;
    currentActiveQuestLeague_ = league;
    CurrentWave = 0;
}

int GameStateData::GetCurrentQuestDifficulty() const {
    return currentActiveQuest_ ? currentActiveQuest_->Difficulty() : 0;
}

bool GameStateData::WaveCleared() {
    ++CurrentWave;
    return IsQuestCleared();
}

bool GameStateData::IsQuestCleared() const {
    return CurrentWave >= GetWaveCount();
}

std::optional<std::vector<QuestLoadoutData*>> GameStateData::GetCurrentWaveLoadouts() const {
    if (!currentActiveQuest_) {
        return std::nullopt;
    }
    const std::vector<WaveData>* waves = currentActiveQuest_->Waves();
    if (!waves || CurrentWave < 0 || std::size_t(CurrentWave) >= waves->size()) {
        return std::vector<QuestLoadoutData*>{};
    }
    return (*waves)[std::size_t(CurrentWave)].Loadouts;
}

std::optional<std::vector<std::shared_ptr<CharacterItem>>>
GameStateData::GetCurrentWaveCharacters(int wave, bool useAltAbilities) const {
    if (!currentActiveQuest_) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<CharacterItem>> characters;
    const std::vector<WaveData>* waves = currentActiveQuest_->Waves();
    if (!waves) {
        return characters;
    }
    if (wave < 0) {
        wave = CurrentWave;
    }
    if (std::size_t(wave) >= waves->size()) {
        return characters;
    }
    std::size_t offset = 0;
    for (int w = 0; w < wave; ++w) {
        offset += std::size_t((*waves)[std::size_t(w)].LoadoutCount());
    }
    const bool keepsSlots = matchMode == MatchMode::FC || matchMode == MatchMode::FF;
    const std::vector<QuestLoadoutData*>& loadouts = (*waves)[std::size_t(wave)].Loadouts;
    for (std::size_t i = 0; i < loadouts.size(); ++i) {
        const std::size_t slot = offset + i;
        if (keepsSlots && slot < OpponentCharacters.size() && OpponentCharacters[slot]) {
            characters.push_back(OpponentCharacters[slot]);
            continue;
        }
        std::shared_ptr<CharacterItem> character = CharacterItem::Create();
        if (loadouts[i]) {
            character->Populate(*loadouts[i], useAltAbilities);
        }
        characters.push_back(std::move(character));
    }
    return characters;
}

int GameStateData::GetWaveCount() const {
    const std::vector<WaveData>* waves = currentActiveQuest_ ? currentActiveQuest_->Waves() : nullptr;
    return waves ? int(waves->size()) : 0;
}
