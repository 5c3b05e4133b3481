// The Fight Card's model root: which cards exist now, the cards whose run has ended, and the
// player's state per fight-card league as the server last reported it in the PVE progress.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Json.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"

class FightCard;
class FightCardLootData;
class QuestData;
class CharacterItem;

class FightCardManager {
public:
    using CardPtr = std::shared_ptr<FightCard>;

    FightCardManager() = default;
    FightCardManager(const FightCardManager&) = delete;
    FightCardManager& operator=(const FightCardManager&) = delete;
    // Cards are shared with screens and routines that may outlive the manager: they are let go
    // of it, so they read no state rather than freed state.
    ~FightCardManager();

    // The per-league state read from the progress, swapped in whole.
    struct LeagueState {
        std::map<std::string, std::string> leagueTransIDs;
        std::map<std::string, int> leagueUsedFreePlays;
        std::map<std::string, CharacterLoadoutItem> leagueLoadouts;
        std::map<std::string, int> leagueTotalTalents;
        std::map<std::string, int> leagueTiers;
        std::vector<std::string> leagueJoined;
        std::map<std::string, Engine::Json::Value> FightCardCharacterHPs;
    };

    std::vector<CardPtr> CurrentFightCards;
    std::map<std::string, CardPtr> ExpiredFightCards;
    LeagueState state;
    CardPtr pendingFightCard;
    // Told the league of each card whose run ended at a rebuild.
    std::function<void(const std::string& leagueId)> onFightCardExpired;

    const std::vector<CardPtr>& GetCurrentFightCards(bool forceUpdate);
    FightCard* GetFightCardOfLeagueID(const std::string& leagueID);
    // The same card, for a holder that keeps it: the running card of the league, else its ended one.
    CardPtr GetSharedFightCardOfLeagueID(const std::string& leagueID);
    FightCardLootData* GetFightCardLootData(const QuestData* quest, FightCard*& fc);
    void RecordPlayerVictory(const std::string& leagueID, const std::string& questID,
                             const std::vector<std::shared_ptr<CharacterItem>>& list);
    void RefreshWrestlerListInFightCards();

    std::optional<std::string> GetLeagueTransID(const std::string& id) const;
    void SetLeagueTransID(const std::string& id, std::string value) { state.leagueTransIDs[id] = std::move(value); }
    int GetLeagueFreePlays(const std::string& id) const;
    void SetLeagueFreePlays(const std::string& id, int value) { state.leagueUsedFreePlays[id] = value; }
    const CharacterLoadoutItem* GetLeagueLoadout(const std::string& id) const;
    void SetLeagueLoadout(const std::string& id, const CharacterLoadoutItem* loadout);
    int GetLeagueTotalTalent(const std::string& id) const;
    void SetLeagueTotalTalent(const std::string& id, int value) { state.leagueTotalTalents[id] = value; }
    int GetLeagueTier(const std::string& id) const;
    void SetLeagueTier(const std::string& id, int value) { state.leagueTiers[id] = value; }
    bool GetLeagueJoined(const std::string& id) const;

    std::vector<std::string> GetFightCardWrestlerList(const std::string& leagueId) const;
    void SetFightCardWrestlersInFightcard(const FightCard& fc, bool isInFightCard);
    void RemoveCharacterHPs(const Engine::Json::Array& wrestlerList);
    bool TryGetCharacterHP(const std::string& id, int& hp) const;

    void FlagFightCardForJoinPending(CardPtr card) { pendingFightCard = std::move(card); }
    void FlagPendingFightCardJoined(const std::string& transID);

    // Copies the "FightCard" section of the progress. A malformed value raises there; the records
    // read before it stay applied.
    void UpdateProgress(const Engine::Json::Object& fightcardData);
    // The same read into a state, record by record.
    static void ReadProgress(const Engine::Json::Object& fightcardData, LeagueState& next);
};
