// The table "db_FactionWars.json": one feud per row, with its preparation, start and end times,
// the brawl's war timer, the ticket's cost and currencies, team limits, the three lineup slot
// templates, its leaderboard and scoring ids, art, colours and the texts of its two phases. The
// feud manager builds the same record from the server's feud dictionaries, which keep their own
// times; a table row moves its times onto the current occurrence of its schedules.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "store/offers/OffersDataManager.h"

class FactionFeudData : public OrvCore::LoadableData {
public:
    static constexpr int MAX_SLOT = 3;

    Engine::DateTime priorTime, startTime, endTime;
    int secondsUntilEndTime = 0;
    Engine::TimeSpan _PriorTimeSpan;
    std::vector<OfferSchedule> _Schedules;
    // Table rows follow their schedules; server-built records keep the times they were given.
    bool AllowUpdateSchedule = true;
    int warTimer = 0;
    int warCurrencyCost = 0;
    int maxMember = 0;
    int MinSuperstarsRequired = 0;
    int consumableLimit = 1;
    // Null where the id is empty or unknown.
    std::array<FightCardSlotTemplateData*, MAX_SLOT> slots{};
    FactionFeudLeaderboardData* leaderboard = nullptr;
    std::string scoringID;
    // "UI/FactionFeuds/" + the value; empty when the row names none.
    std::string battleHubOTAArt, backgroundOTAArt, battleHubTileODLArt;
    std::string headerOTAArt, bannerOTAArt;
    Engine::Color primaryColor1, primaryColor2, secondaryColor1, secondaryColor2;
    int costAmount = 0;
    std::string _Name;
    std::string _EventCarouselID_Open, _MassMessage_Open, _PushNotif_Open;
    std::string _EventCarouselID_Prep, _MassMessage_Prep, _PushNotif_Prep;

    void Populate(const Engine::Json::Object* row) override;

    const std::string& Name() const { return _Name; }
    // Null entries stand for ids the currency table does not know.
    const std::vector<CurrencyData*>& costCurrencies() const { return _CostCurrencies; }
    bool AcceptsCurrency(const std::string& currencyId) const;
    // Seconds on the server clock until the start / the end; 0 once passed.
    std::uint32_t priorTimeLeft() const;
    std::uint32_t activeTimeLeft() const;
    // The preparation text before the start, the open text after it.
    const std::string& EventCarouselID() const;
    const std::string& MassMessage() const;
    const std::string& PushNotificationMessage() const;
    // Never seen, or last seen before the start.
    bool IsNew() const;
    // Each slot template's size, 2 for a missing template.
    std::vector<int> GetSlotCounts() const;
    // Moves the times onto the first schedule whose preparation window holds now.
    void UpdateSchedule();

private:
    std::vector<CurrencyData*> _CostCurrencies;
};

class FactionFeudDataManager : public OrvCore::DataManager<FactionFeudDataManager, FactionFeudData> {
public:
    FactionFeudDataManager() {
        AddDependency(FightCardSlotTemplateDataManager::Instance());
        AddDependency(FactionFeudLeaderboardDataManager::Instance());
        AddDependency(CurrencyDataManager::Instance());
    }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_FactionWars.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionFeudDataManager, FactionFeudData>;
extern template class OrvCore::DataManager<FactionFeudDataManager, FactionFeudData>;
