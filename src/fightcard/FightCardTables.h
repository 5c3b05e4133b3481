// The Fight Card's tables: the cards ("db_FightCards.json"), their reward tiers, loot bands, the
// card parameters, the lineup parameters and the map templates (declared, never loaded). The card
// rows read every cell as text first and parse it, as the card sheet is exported.
#pragma once
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/ParamsDataManager.h"
#include "engine/util/Math.h"
#include "engine/util/DateTime.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

class LeagueData;
class RewardEntry;

namespace FightCardText {
// "[r,g,b(,a)]" with parts from 0 to 255; alpha is 1 when absent. A part that is not a number
// raises FormatException.
Engine::Color ReadColour(std::string_view text);
// A weekday name (Sunday to Saturday), case as asked; none otherwise.
std::optional<Engine::DayOfWeek> ReadWeekday(std::string_view text, bool ignoreCase);
} // namespace FightCardText

class FightCardData : public OrvCore::LoadableData {
public:
    std::string LeagueID;
    LeagueData* League = nullptr;
    std::string RewardID;
    std::string LootTableID;
    std::string BotConstructID;
    std::string SlotID_1, SlotID_2, SlotID_3;
    std::string FormationID;
    std::string EventCarouselID;
    int FreePlays = 0;
    int MinSuperstarsRequired = 0;
    int OpponentNum = 0;
    int SlotNum = 0;
    float FCDifficultyMod = 0.8f;
    int MinTalentScore = 500;
    int DefaultSlope = 100;
    int DefaultMaxPoint = 9;
    float BotMoveMod = 0.33f;
    float LowestTalent = 0.0f;
    float ModifierAdjustment = 0.0f;
    std::optional<std::string> BattleHubImageOTA, FightCardHubImageOTA, BattleHubTileArt;
    Engine::Color PrimaryColor_1{0, 0, 0, 0}, PrimaryColor_2{0, 0, 0, 0};
    Engine::Color SecondaryColor_1{0, 0, 0, 0}, SecondaryColor_2{0, 0, 0, 0};
    Engine::DateTime StartTime, EndTime;
    int NumOfMatches = 12;
    Engine::DayOfWeek DayActive = Engine::DayOfWeek::Sunday;
    bool Daily = false;

    const std::string& TierID() const { return RewardID; }
    const std::optional<std::string>& CardHubImageOTA() const { return FightCardHubImageOTA; }

    void Populate(const Engine::Json::Object* row) override;
    // A daily row: today's server weekday is its day; any other row: its league's schedule.
    bool CheckAvailability() const;

private:
    void ReadTime(const Engine::Json::Object& row, const char* key, bool start, Engine::DateTime& out);
};

class FightCardDataManager : public OrvCore::DataManager<FightCardDataManager, FightCardData> {
public:
    FightCardDataManager();
    // The first row in file order whose league has that ID.
    FightCardData* FindByLeagueID(std::string_view leagueID);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FightCards.json"); }
    void PostLoad() override;
};

class FightCardTierData : public OrvCore::LoadableData {
public:
    struct RewardItem {
        std::shared_ptr<RewardEntry> reward;
        std::string stringID;
    };
    std::string RewardTierID;
    int Tier = 1;
    int MinTalent = 0;
    int MaxTalent = 0;
    std::string TicketID;
    int TicketCost = 0;
    std::string Name;
    std::string IconOTAArt;
    // One list per match of the card, from "RewardTable_1" up to the first missing number.
    std::vector<std::vector<RewardItem>> Items;

    void Populate(const Engine::Json::Object* row) override;
    // The currency row's id when the ticket is a known currency; empty otherwise.
    std::string TicketCurrency() const;
};

class FightCardTiersDataManager : public OrvCore::DataManager<FightCardTiersDataManager, FightCardTierData> {
public:
    FightCardTiersDataManager();
    std::vector<FightCardTierData*> GetTiersForID(std::string_view id) const;
    // Whether no tier of the row's own set starts above it: its upper bound then only stands for
    // "no limit" and is not shown.
    static bool IsTopTier(const FightCardTierData& row);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FightCardTiers.json"); }
};

struct FightCardLootEntry {
    int MinTalent = 0;
    int MaxTalent = INT_MAX;
    std::vector<std::string> BasicPull;
    std::vector<std::string> LootBox;
};

class RewardEntry;

class FightCardLootData : public OrvCore::LoadableData {
public:
    std::vector<FightCardLootEntry> Entries;
    void Populate(const Engine::Json::Object* row) override;
    // The first band holding the power; a power no band holds takes the last band.
    const FightCardLootEntry* GetEntryForPower(int power) const;
    // Every possible reward of the power's band: its basic pulls' weight tables, then its loot
    // boxes', in order; with index >= 0 only the id at that place of each list. Unknown ids give
    // nothing.
    std::vector<std::shared_ptr<RewardEntry>> GetAllPossibleRewards(int power, int index) const;
};

// Rows with one "TableID" make one loot table, its bands in file order.
class FightCardLootDataManager : public OrvCore::DataManager<FightCardLootDataManager, FightCardLootData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FightCardLoot.json"); }
    bool ReadsRowByRow() const override { return false; }
    void ParseRows(const Engine::Json::Array& list) override;
};

class FightCardParamsDataManager : public OrvCore::ParamsDataManager<FightCardParamsDataManager> {
public:
    float FightCardLowestTalentMod = 0.9f;
    float FightCardModifierAdjustment = 0.05f;
    float FightCardTicketRatio = 0.0f;
    int FightCardTicketMin = 0;
    int FightCardTicketMax = 0;
    int MaxSimFightCardCap = 20;

    // The stored date while it lies ahead of the server clock; a past one moves on by whole weeks
    // to the first restore after now.
    Engine::DateTime FightCardTicketRestoreDate() const;
    // The stored restore date as read ("TicketRestoreDate": a date, or "<Weekday>,hh:mm" for the
    // next such weekday after today, at midnight; next Sunday without a readable value).
    static Engine::DateTime ReadRestoreDate(const std::optional<std::string>& text);
    Engine::DateTime StoredRestoreDate() const { return restoreDate_; }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FightCardParams.json"); }
    void PostLoad() override;

private:
    Engine::DateTime restoreDate_;
};

class FightCardLoadoutParamDataManager : public FormationParamsDataManager<FightCardLoadoutParamDataManager> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FightCardLoadoutParams.json");
    }
};

class FightCardMapData : public OrvCore::LoadableData {
public:
    std::string MapNodeJson, BGTheme;
    std::string Opponent[12];
    const std::string& MapTemplateID() const { return ID(); }
    void Populate(const Engine::Json::Object* row) override;
};

// Declared for completeness; the feature does not load it.
class FightCardMapDataManager : public OrvCore::DataManager<FightCardMapDataManager, FightCardMapData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FightCardMapData.json"); }
};

extern template class OrvCore::DataManagerCore<FightCardDataManager, FightCardData>;
extern template class OrvCore::DataManager<FightCardDataManager, FightCardData>;
extern template class OrvCore::DataManagerCore<FightCardTiersDataManager, FightCardTierData>;
extern template class OrvCore::DataManager<FightCardTiersDataManager, FightCardTierData>;
extern template class OrvCore::DataManagerCore<FightCardLootDataManager, FightCardLootData>;
extern template class OrvCore::DataManager<FightCardLootDataManager, FightCardLootData>;
extern template class OrvCore::DataManagerCore<FightCardMapDataManager, FightCardMapData>;
extern template class OrvCore::DataManager<FightCardMapDataManager, FightCardMapData>;
extern template class OrvCore::DataManagerCore<FightCardParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<FightCardParamsDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<FightCardParamsDataManager>;
extern template class OrvCore::DataManagerCore<FightCardLoadoutParamDataManager, OrvCore::ParamsData>;
extern template class OrvCore::DataManagerV2<FightCardLoadoutParamDataManager, OrvCore::ParamsData>;
extern template class OrvCore::ParamsDataManager<FightCardLoadoutParamDataManager>;
