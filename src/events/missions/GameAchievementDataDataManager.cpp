#include "events/missions/GameAchievementDataDataManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "campaign/tables/LeagueDataManager.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"

template class OrvCore::DataManagerCore<GameAchievementDataDataManager, GameAchievementData>;
template class OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>;

namespace {

QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

template <class E> E EnumCell(const Engine::Json::Object* row, const char* key, E empty) {
    const std::string text = OrvCore::DataTables::RowText(row, key);
    if (text.empty()) {
        return empty;
    }
    const std::optional<E> value = Engine::ParseEnum<E>(text);
    if (!value) {
        throw OrvCore::ArgumentException(std::string(key) + " \"" + text + "\" is no known name");
    }
    return *value;
}

bool BoolCell(const Engine::Json::Object* row, const char* key, bool fallback) {
    const std::string text = OrvCore::DataTables::RowText(row, key);
    if (text.empty()) {
        return fallback;
    }
    return Engine::EqualsIgnoreCase(text, "true");
}

} // namespace

void GameAchievementData::Populate(const Engine::Json::Object* row) {
    using OrvCore::DataTables::RowInt;
    using OrvCore::DataTables::RowText;
    SetID(RowText(row, "ID"));
    Order = RowInt(row, "Order", 0);
    Title = RowText(row, "Title");
    Description = RowText(row, "Desc");
    ConditionCount = RowInt(row, "ConditionCount", 2147483647);
    Accumulate = BoolCell(row, "Accumulate", true);
    AchievementID_iOS = RowText(row, "AchievementID_iOS");
    AchievementID_Google = RowText(row, "AchievementID_Google");
    AchievementID_GoogleDev = RowText(row, "AchievementID_GoogleDev");
    AchievementType = RowText(row, "AchievementType");
    AchievementTextureName = RowText(row, "Texture");
    Points = RowInt(row, "Points", 0);
    Hidden = BoolCell(row, "Hidden", true);
    ResetType = EnumCell(row, "ResetType", AchievementResetType::Never);
    ConditionString = RowText(row, "Condition");
    const std::size_t colon = ConditionString.find(':');
    const std::string conditionName = ConditionString.substr(0, colon);
    if (conditionName.empty()) {
        Condition = AchievementConditionType::None;
    } else if (const auto condition = Engine::ParseEnum<AchievementConditionType>(conditionName)) {
        Condition = *condition;
    } else {
        throw OrvCore::ArgumentException("Condition \"" + ConditionString + "\" names no known condition");
    }
    ConditionArgs.reset();
    if (colon != std::string::npos) {
        const std::size_t second = ConditionString.find(':', colon + 1);
        ConditionArgs = OrvCore::DataTables::SplitList(
            std::string_view(ConditionString).substr(colon + 1, second - colon - 1), ',', false);
    }
    Category = EnumCell(row, "AchievementCategory", AchievementCategoryType::OSAchievement);
    const std::string rewards = RowText(row, "Rewards");
    RewardList.reset();
    if (!rewards.empty()) {
        RewardList = OrvCore::DataTables::SplitList(rewards, ',', false);
    }
    Achieved = false;
}

void GameAchievementDataDataManager::OnDataAdded(GameAchievementData* row, const Engine::Json::Object*) {
    switch (row->Condition) {
    case AchievementConditionType::Currency:
        CurrencyAchievementList.push_back(row);
        break;
    case AchievementConditionType::LeagueProgress:
        LeagueProgressAchievementList.push_back(row);
        break;
    case AchievementConditionType::Roster_Size:
        RosterSizeAchievementList.push_back(row);
        break;
    default:
        break;
    }
}

void GameAchievementDataDataManager::Unload() {
    OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>::Unload();
    CurrencyAchievementList.clear();
    LeagueProgressAchievementList.clear();
    RosterSizeAchievementList.clear();
}

void GameAchievementDataDataManager::SetAchievement(AchievementConditionType condition, int count) {
    QFPlayerData* player = Player();
    if (condition == AchievementConditionType::None || !player) {
        return;
    }
    const int total = player->AccumulateExperience(Engine::EnumToString(condition), count);
    AchievementAchieved(condition, total);
}

void GameAchievementDataDataManager::AchievementAchieved(AchievementConditionType condition, int achieved) {
    QFPlayerData* player = Player();
    if (!player) {
        return;
    }
    for (GameAchievementData* row : DatabaseArray) {
        if (row && row->Condition == condition && !player->IsExperienced(row->ID())) {
            UpdateAchievement(*row, achieved);
        }
    }
}

void GameAchievementDataDataManager::SetCurrencyAchievement(const std::string& currency, int count) {
    QFPlayerData* player = Player();
    if (!player) {
        return;
    }
    // Rows of one condition text share their counter: a ladder of counts on one currency adds the
    // amount once, then every row of it is checked against the one total.
    std::set<std::string> counted;
    for (GameAchievementData* row : CurrencyAchievementList) {
        if (!row->ConditionArgs || row->ConditionArgs->empty() || row->ConditionArgs->front() != currency) {
            continue;
        }
        if (counted.insert(row->ConditionString).second) {
            player->AccumulateExperience(row->ConditionString, count);
        }
    }
    for (GameAchievementData* row : CurrencyAchievementList) {
        if (counted.contains(row->ConditionString)) {
            int value = 0;
            player->GetExperience(row->ConditionString, value);
            UpdateAchievement(*row, value);
        }
    }
}

void GameAchievementDataDataManager::CheckLeagueProgressAchievement() {
    QFPlayerData* player = Player();
    if (!player || !PlayerInfoScript::HasInstance()) {
        return;
    }
    QFPVEProgressionData& progress = PlayerInfoScript::Instance()->SaveData.PVEProgressionData;
    for (GameAchievementData* row : LeagueProgressAchievementList) {
        if (player->IsExperienced(row->ID()) || !row->ConditionArgs || row->ConditionArgs->size() < 2) {
            continue;
        }
        int difficulty = 0;
        if (!Engine::TryParseInt((*row->ConditionArgs)[0], difficulty)) {
            difficulty = 0;
        }
        float sum = 0;
        int leagues = 0;
        for (std::size_t i = 1; i < row->ConditionArgs->size(); ++i) {
            const LeagueData* league =
                LeagueDataManager::Instance().IsLoaded()
                    ? LeagueDataManager::Instance().GetData((*row->ConditionArgs)[i], true)
                    : nullptr;
            if (!league) {
                continue;
            }
            int total = 0;
            int current = 0;
            sum += progress.GetLeagueQuestStarsEarnedRate(difficulty, league, total, current, false);
            ++leagues;
        }
        UpdateAchievement(*row, leagues == 0 ? 0 : static_cast<int>(sum / float(leagues) * 100.0f));
    }
}

void GameAchievementDataDataManager::ClearDailyAchievements() {
    QFPlayerData* player = Player();
    if (!player) {
        return;
    }
    for (GameAchievementData* row : DatabaseArray) {
        if (row && row->ResetType == AchievementResetType::Daily) {
            player->ClearExperience(row->ID());
            player->ClearExperience(Engine::EnumToString(row->Condition));
        }
    }
}

void GameAchievementDataDataManager::UpdateAchievement(GameAchievementData& row, int achieved) {
    QFPlayerData* player = Player();
    if (!player || !Engine::GameServicePlatform::IsSignedIn()) {
        return;
    }
    const bool development =
        !DevelopmentPackagePrefix.empty() && PackageIdentifier.find(DevelopmentPackagePrefix) != std::string::npos;
    const std::string& platformId = development ? row.AchievementID_GoogleDev : row.AchievementID_Google;
    const std::string line = "achievement progress: " + row.ID() + ", " + row.Title + ", " + std::to_string(achieved);
    Engine::Debug::Log(line);
    if (!platformId.empty() && platformId != "Need_Real_ID") {
        Engine::Debug::Log(line);
        if (!row.Accumulate && achieved >= row.ConditionCount &&
            !Engine::GameServicePlatform::ReportAchievementProgress(platformId, 100.0)) {
            Engine::Debug::LogError("GameAchievementDataManager: Failed to unlock achievement with id " + platformId);
        }
    }
    if (achieved >= row.ConditionCount && !player->IsExperienced(row.ID())) {
        Engine::Debug::Log("achievement completed: " + row.ID() + ", " + row.Title);
        player->SetExperience(row.ID());
    }
}

void GameAchievementDataDataManager::UpdatePlatformLeaderboardProgress() {
    if (!Engine::GameServicePlatform::IsSignedIn() || !PlayerInfoScript::HasInstance()) {
        return;
    }
    const int score = PlayerInfoScript::Instance()->SaveData.ResourceData.GetTotalTalentOfAllWrestlers();
    if (!Engine::GameServicePlatform::ReportLeaderboardScore(TotalTalentLeaderboardID, score)) {
        Engine::Debug::LogWarning("Reporting leaderboard score Failed: " + TotalTalentLeaderboardID + " - score " +
                                  std::to_string(score));
    }
}
