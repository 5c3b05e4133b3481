// One live Fight Card: a card row with its league, reward tiers and lineup templates, the bots
// built for every quest of the league, their remaining health between matches and the winners of
// each quest. The player's per-league state (lineup, joined, tier, talent, free plays) lives in
// the manager, so a rebuilt card of the same league sees it at once.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class CharacterItem;
class CharacterLoadoutItem;
class FightCardData;
class FightCardManager;
class FightCardSlotTemplateData;
class FightCardTierData;
class GameStateData;
class LeagueData;
class QuestData;
class QuestLoadoutData;

class FightCard {
public:
    using CharacterPtr = std::shared_ptr<CharacterItem>;
    using Waves = std::vector<std::vector<CharacterPtr>>;

    struct FightCardMatchHealth {
        std::string QuestID;
        int OpponentIndex = 0;
        float PercentRemaining = 1.0f;
    };

    FightCard(FightCardManager* manager, FightCardData* data);
    // A fresh card of the same manager and row.
    explicit FightCard(const FightCard& fightCard);
    FightCard& operator=(const FightCard&) = delete;

    FightCardData* Data = nullptr;
    std::vector<FightCardTierData*> Tiers;
    std::vector<FightCardSlotTemplateData*> Slots;
    LeagueData* League = nullptr;
    std::map<std::string, Waves> Opponents;
    std::map<std::string, std::vector<CharacterPtr>> VictoriousSuperStars;
    std::map<std::string, std::vector<std::vector<FightCardMatchHealth>>> HealthStatus;
    std::uint32_t EndTimestamp = 0;
    std::string UniqueId;
    FightCardManager* manager = nullptr;

    static constexpr int difficulty = 0;

    void Init();

    // ---- lineup and per-league state ------------------------------------------------------------
    const CharacterLoadoutItem* Loadout() const;
    // Refused (logged) while joined; none removes it.
    bool SetLoadout(const CharacterLoadoutItem* loadout);
    std::vector<CharacterPtr> Characters() const;
    static std::vector<CharacterPtr> GetCharactersFromLoadout(const CharacterLoadoutItem* loadout);
    bool Joined() const;
    std::optional<std::string> TransactionID() const;
    int UsedFreePlayCount() const;
    bool FreePlaysAvailable() const;
    int TotalTalent() const;
    int Tier() const;
    // Refused (logged) while joined or with the reward-tier gate off.
    bool SetTier(int tier);
    // The first row of the card's tier; null when no row has that tier.
    FightCardTierData* TierData() const;
    std::string SerializeLoadoutAsJson() const;

    // ---- time and listing -----------------------------------------------------------------------
    std::int64_t GetTimeRemaining() const;
    bool IsNew() const;
    int GetNextUnlockedQuestIndex() const;
    bool CheckAllWrestlersInjured() const;
    void RefreshJoinState() {}
    void RefreshWrestlerList();

    // ---- opponents and health -------------------------------------------------------------------
    // One opponent per quest loadout; a card without lineup (and the tier gate off) has none.
    void BuildOpponents();
    // One finished opponent of a loadout: the base of its character at the card's bot set row
    // for the talent, dressed in the loadout's trainers, skin, moves and parts, then tuned
    // toward the talent. skinCount is not used.
    CharacterPtr BuildOpponent(const std::string& ID, const std::string& skinVisualID, int skinCount,
                               int talent, const QuestLoadoutData& _loadout) const;
    // Over a list of characters, passing over empty entries: the smallest talent (INT_MAX for
    // none), the largest (0 for none) and their sum.
    static int GetLowestTalent(const std::vector<CharacterPtr>& characters);
    static int GetHighestTalent(const std::vector<CharacterPtr>& characters);
    static int GetTotalTalent(const std::vector<CharacterPtr>& characters);
    // Orders by talent; an empty entry counts 0.
    static bool CompareTalent(const CharacterPtr& a, const CharacterPtr& b);
    // From a tier row's talent span: Min, then one step of (Max - Min) / n at a time.
    static std::vector<int> GenerateOpponentTalentsFromTierData(int minTalent, int maxTalent, int n);
    // From the lineup's talents along two slopes around its largest rise (see the card row's
    // difficulty settings). Empty for an empty lineup.
    static std::vector<int> GenerateOpponentTalentsFromCharacters(std::vector<int> talents, float difficultyMod,
                                                                  int minTalentScore, int defaultSlope,
                                                                  int defaultMaxPoint, int n);
    // The same with the lineup's lowest and highest talents given by the caller.
    static std::vector<int> GenerateOpponentTalentsFromCharacters(std::vector<int> talents, int lowest,
                                                                  int highest, float difficultyMod,
                                                                  int minTalentScore, int defaultSlope,
                                                                  int defaultMaxPoint, int n);
    int GetOpponentTalent(const std::string& questId, bool totalElseAverage) const;
    float GetOpponentHealthPercentageRemaining(const std::string& questID, int waveIndex, int oppIndex) const;
    void SetOpponentHealth(const std::string& questID, int waveIndex, int oppIndex, float percentRemaining);
    void FlushOpponentHealth() { HealthStatus.clear(); }
    void LoadOpponentHealth();
    void LoadVictoriousSuperStars();
    void RecordPlayerVictory(const std::string& questID, const std::vector<CharacterPtr>& wrestlers);
    // The match context of one of the card's quests.
    std::shared_ptr<GameStateData> BuildGameStateData(QuestData* quest) const;
    // The opponents of the quest in wave order, flattened, with their remaining health.
    std::vector<std::pair<CharacterPtr, float>> StandingOpponents(const std::string& questID) const;

    void ApplyQuitState(bool isQuit);
    // The run's end for analytics: a forfeit when quitting, else its end.
    void SendFightCardEndAnalytics(bool isQuit) const;

private:
    void BuildFrom(FightCardManager* manager, FightCardData* data);
};
