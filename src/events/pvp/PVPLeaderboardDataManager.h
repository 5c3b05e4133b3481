// The table "db_PVPLeaderboard.json": the PVP leagues, in file order. The server names the
// player's league by its ID; the client only looks it up. The device remembers the league shown
// last ("__pvpLeaderboardData_ID") so that the hub notices a move to another league.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/util/Math.h"
#include "gear/economy/ItemDataStrings.h"

class PVPLeaderboardData : public OrvCore::LoadableData {
public:
    static constexpr const char* kPrefsKey = "__pvpLeaderboardData_ID";

    void Populate(const Engine::Json::Object* row) override;

    std::string LeagueName;
    int RankPointRangeStart = 0;
    // 0: no upper end.
    int RankPointRangeEnd = 0;
    int DemotionThreshold = 0;
    int PromotionThreshold = 0;
    std::string IconTexture;
    std::string GemTexture;
    Engine::Color GemColor;
    int Division = -1;
    int BotMinTalent = 0;
    int BotMaxTalent = 0;
    std::vector<ItemDataStrings> OneTimeRewards;

    // "1500+" without an upper end, else "1200 - 1499".
    std::string RangeText() const;

    static void SaveToPlayerPrefs(const PVPLeaderboardData* data);
    // None when nothing is remembered or the table no longer has the league.
    static PVPLeaderboardData* LoadFromPlayerPrefs();
};

class PVPLeaderboardDataManager : public OrvCore::DataManager<PVPLeaderboardDataManager, PVPLeaderboardData> {
public:
    // The last league in file order; none for an empty table.
    PVPLeaderboardData* GetLastLeague() const;
    // The league of an ID, none when the table lacks it (or has not loaded).
    static PVPLeaderboardData* Find(const std::string& id);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_PVPLeaderboard.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<PVPLeaderboardDataManager, PVPLeaderboardData>;
extern template class OrvCore::DataManager<PVPLeaderboardDataManager, PVPLeaderboardData>;
