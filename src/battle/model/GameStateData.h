// The match context: the match being set up or played. The front end fills it before a match
// (quest and league, the teams, the named opponent and its team's looks, the mode) and the match
// reads it while it runs (the wave being fought). One context lives for the run; it keeps the
// last match's settings until the front end overwrites them.
#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/TutorialBlock.h"
#include "gear/boosts/MatchMode.h"

class CharacterCategoryData;
class CharacterItem;
class CostumeData;
class FormationData;
class LeagueData;
class QFBattleLogEntry;
class QFOpponentData;
class QuestData;
class QuestLoadoutData;
class TutorialState;
enum class QuestBonusType;

// What the match state reads of a quest row, answered by the campaign's quest table: its
// difficulty, its number of waves (none when the row has no wave list) and a wave's loadouts.
int QuestDifficulty(const QuestData& quest);
std::optional<int> QuestWaveCount(const QuestData& quest);
std::vector<QuestLoadoutData*> QuestWaveLoadouts(const QuestData& quest, int wave);

class GameStateData {
public:
    static constexpr int TEAM_SLOTS = 5;
    using Team = std::array<std::shared_ptr<CharacterItem>, TEAM_SLOTS>;

    // The quest being set up or played and its league; set together by SetActiveQuest.
    QuestData* CurrentActiveQuest() const { return currentActiveQuest_; }
    LeagueData* CurrentActiveQuestLeague() const { return currentActiveQuestLeague_; }
    // A single named opponent (the first of a Fight Card quest, a feud brawl's pick, the first
    // race's opponent).
    std::shared_ptr<CharacterItem> OpponentCharacter;
    // Slot 0 is the lead character; empty slots allowed.
    Team PlayerCharacters{};
    // The opponent team when it is not built from quest loadouts (PVP, feud, Fight Card, first
    // race); a Fight Card keeps all its waves' opponents here in wave order.
    Team OpponentCharacters{};
    CharacterCategoryData* OpponentFavoriteCharacterCategory = nullptr;
    FormationData* OpponentFormation = nullptr;
    CostumeData* OpponentCostume = nullptr;
    MatchMode matchMode = MatchMode::PVE;
    // The player tries again after a campaign defeat.
    bool IsPVERetry = false;
    std::shared_ptr<QFBattleLogEntry> RevengeEntry;
    std::shared_ptr<QFOpponentData> PVPOpponent;
    // The wave being fought.
    int CurrentWave = 0;
    bool ClearedFirstTime = false;
    // The league bonus in force when the match started (None is 0).
    QuestBonusType ActiveQuestBonus{};
    TutorialState* ActiveTutorialState = nullptr;
    TutorialBlock* currentTutorialBlock = nullptr;
    // The quests the quest being played opens when it is won; empty for none.
    std::vector<QuestData*> NextQuests;
    std::string PreviouslyFailedQuestID;
    int FailedQuestCount = 0;
    // The player team size of the active quest; none without an active quest.
    std::optional<int> CurrentActiveQuestTeamSize;

    bool IsPVP() const { return matchMode == MatchMode::PVP; }
    bool IsFightCard() const { return matchMode == MatchMode::FC; }
    bool IsFactionFeud() const { return matchMode == MatchMode::FF; }
    // The mode, with ALL read as PVE.
    MatchMode GetMatchMode() const { return matchMode == MatchMode::ALL ? MatchMode::PVE : matchMode; }
    void SetMatchMode(MatchMode mode) { matchMode = mode; }

    // Stores the quest and its league and starts again at the first wave.
    void SetActiveQuest(QuestData* quest, LeagueData* league);
    // The active quest's difficulty; 0 without one.
    int GetCurrentQuestDifficulty() const;
    // Moves on to the next wave; true when that was the last.
    bool WaveCleared();
    bool IsQuestCleared() const;
    // The loadouts of the current wave; none without an active quest.
    std::optional<std::vector<QuestLoadoutData*>> GetCurrentWaveLoadouts() const;
    // The opponents of a wave (a negative wave is the current one): in Fight Card and feud
    // matches the character the opponent slots already hold, else one made from the wave's
    // loadout. None without an active quest; empty for a quest without waves.
    std::optional<std::vector<std::shared_ptr<CharacterItem>>>
    GetCurrentWaveCharacters(int wave, bool useAltAbilities) const;
    // The active quest's wave count; 0 without a quest or without waves.
    int GetWaveCount() const;

private:
    QuestData* currentActiveQuest_ = nullptr;
    LeagueData* currentActiveQuestLeague_ = nullptr;
};
