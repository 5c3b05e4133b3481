/*
 * Reads achievement rows from a data table, moves them along as the player progresses, and tells
 * the player's faction about milestones. Populate fills a row, and OnDataAdded files it into a
 * side list when its condition has its own check. Progress calls add to or read a number and hand
 * it to UpdateAchievement, which compares it with the row's ConditionCount. Counters and
 * completion marks both live in the player's experience records, under condition texts and row
 * IDs. The milestone checks bypass UpdateAchievement: they build a chat entry from a common base
 * and post it.
 */
#include "events/missions/GameAchievementDataDataManager.h"

#include <algorithm>
#include <set>
#include <string>

#include "battle/model/GameStateData.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/TableInstance.h"
#include "engine/platform/GameServicePlatform.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "factions/FactionsFeatureHooks.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"

template class OrvCore::DataManagerCore<GameAchievementDataDataManager, GameAchievementData>;
template class OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>;

namespace {

// The pointer is borrowed from the save data and is null until the player script and its data
// exist. Callers fetch it afresh on each call and test it, and none of them stores it.
QFPlayerData* Player() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// An empty cell gives the caller's default, but a filled cell that matches no enum name throws, so
// a misspelt name stops the row instead of quietly becoming the default.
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

// The fallback serves only an empty cell. Any other text than "true", in whatever case, reads as
// false, so "1" or "yes" is false too, even where the fallback is true.
bool BoolCell(const Engine::Json::Object* row, const char* key, bool fallback) {
    const std::string text = OrvCore::DataTables::RowText(row, key);
    if (text.empty()) {
        return fallback;
    }
    return Engine::EqualsIgnoreCase(text, "true");
}

// A faction with an empty name counts as no faction, so callers need just the one test on the
// optional.
std::optional<GameAchievementDataDataManager::FactionStanding> Faction() {
    // The game fills the hook with the faction manager's player faction.
    FactionsFeatureHooks::EnsureInstalled();
    auto& hook = GameAchievementDataDataManager::PlayerFaction;
    std::optional<GameAchievementDataDataManager::FactionStanding> faction = hook ? hook() : std::nullopt;
    if (faction && faction->name.empty()) {
        return std::nullopt;
    }
    return faction;
}

// Sends the serialised entry along one of two routes: the hook when one is set, otherwise the
// faction chat channel. With neither, the entry is dropped with a warning and is not queued for
// later.
void Post(const MileStoneChatEntry& entry) {
    const std::string record = entry.Serialize();
    if (GameAchievementDataDataManager::PostToFactionChat) {
        GameAchievementDataDataManager::PostToFactionChat(record);
        return;
    }
    ChatChannel* channel =
        ChatChannelManager::HasInstance() ? ChatChannelManager::Instance()->GetChannel(ChatChannelType::FACTION) : nullptr;
    if (!channel) {
        Engine::Debug::LogWarning("faction milestone not posted: no faction chat");
        return;
    }
    channel->Publish(record);
}

// Gives no value instead of an empty list when no character has an ID. GetOpponentWrestlerID
// relies on this when it takes the first element without testing the size.
std::optional<std::vector<std::string>> CharacterIds(const GameStateData::Team& team) {
    std::vector<std::string> ids;
    for (const auto& character : team) {
        if (character && !character->ID.empty()) {
            ids.push_back(character->ID);
        }
    }
    return ids.empty() ? std::nullopt : std::optional(std::move(ids));
}

// The achievements hear of the player's balances and roster through the resources' hooks.
[[maybe_unused]] const bool hooked = [] {
    // The surrounding lambda runs during static initialisation, so both hooks are in place without
    // an explicit call. They reach for Instance() only when a balance or the roster changes, not
    // while statics are still being built. A change of zero is dropped, as it cannot move a
    // counter.
    QFResourceData::onCurrencyChanged = [](const std::string& currency, int change) {
        if (change != 0) {
            GameAchievementDataDataManager::Instance().SetCurrencyAchievement(currency, change);
        }
    };
    QFResourceData::onRosterGrew = [](int size) {
        GameAchievementDataDataManager::Instance().CheckRosterSize_FactionMS(size);
    };
    return true;
}();

} // namespace

// Column defaults decide how a sparse row behaves: a missing Accumulate or Hidden cell means true,
// and a missing ResetType means Never. An unknown enum name throws midway, leaving the later
// fields unread.
void GameAchievementData::Populate(const Engine::Json::Object* row) {
    using OrvCore::DataTables::RowInt;
    using OrvCore::DataTables::RowText;
    SetID(RowText(row, "ID"));
    Order = RowInt(row, "Order", 0);
    Title = RowText(row, "Title");
    Description = RowText(row, "Desc");
    // Without a count the row needs the largest int, so in practice no total completes it.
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
    // The condition cell reads as name:arguments. "Currency:Gold" gives the condition Currency and
    // the one argument "Gold"; without a colon, find returns npos and substr takes the whole text
    // as the name.
    const std::size_t colon = ConditionString.find(':');
    const std::string conditionName = ConditionString.substr(0, colon);
    if (conditionName.empty()) {
        Condition = AchievementConditionType::None;
    } else if (const auto condition = Engine::ParseEnum<AchievementConditionType>(conditionName)) {
        Condition = *condition;
    } else {
        throw OrvCore::ArgumentException("Condition \"" + ConditionString + "\" names no known condition");
    }
    // ConditionArgs has no value when the cell has no colon, so readers must test the optional
    // before the list inside it.
    ConditionArgs.reset();
    if (colon != std::string::npos) {
        const std::size_t second = ConditionString.find(':', colon + 1);
        // The arguments end at a second colon, and whatever follows it is left out. In
        // "Currency:Gold:x" the colons are at 8 and 13, so the length is 13 - 8 - 1 = 4. Without a
        // second colon, the npos arithmetic gives a huge length, which substr cuts to the end of
        // the text.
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

// Only the conditions with a check of their own get a side list. Rows of other conditions are
// found by AchievementAchieved, which scans the whole table.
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

// The side lists hold plain pointers to the table's rows, so they have to be emptied along with
// it. Otherwise they would still name rows of the earlier load, and the next load would append to
// them.
void GameAchievementDataDataManager::Unload() {
    OrvCore::DataManager<GameAchievementDataDataManager, GameAchievementData>::Unload();
    CurrencyAchievementList.clear();
    LeagueProgressAchievementList.clear();
    RosterSizeAchievementList.clear();
}

// The counter is kept under the condition's name, so the rows of one condition share it.
// AccumulateExperience adds the count and returns the new total, which is what the rows are
// compared with, not the count passed in.
void GameAchievementDataDataManager::SetAchievement(AchievementConditionType condition, int count) {
    QFPlayerData* player = Player();
    if (condition == AchievementConditionType::None || !player) {
        return;
    }
    const int total = player->AccumulateExperience(Engine::EnumToString(condition), count);
    AchievementAchieved(condition, total);
}

// Takes a total, not an increase, and changes no counter itself. Rows already marked under their
// ID are passed over.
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

// For example, with two rows of "Currency:Gold" needing 100 and 500 and a counter at 90, a gain of
// 20 is added once. Both rows are then checked against 110, which completes the first and leaves
// the second open.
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
        // insert reports true only the first time a text is seen, which is what limits the
        // addition to one per counter. The set also tells the second loop which rows to check.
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

// The first argument is the difficulty and the rest are league IDs, so a row with fewer than two
// arguments is skipped. Progress is worked out anew from the campaign data on each call, with no
// counter kept.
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
        // A difficulty that is not a number is taken as 0.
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
            // A league the table does not know is left out of both the sum and the divisor, so it
            // does not lower the average.
            if (!league) {
                continue;
            }
            int total = 0;
            int current = 0;
            sum += progress.GetLeagueQuestStarsEarnedRate(difficulty, league, total, current, false);
            ++leagues;
        }
        // The average rate becomes a whole percentage, with the fraction cut off. Rates of 1.0 and
        // 0.5 give 1.5 / 2 * 100 = 75. When no league was found the result is 0, which also avoids
        // dividing by zero.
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
            // Both records have to go: the completion mark under the row's ID and the count
            // SetAchievement keeps under the condition's name. With the mark alone cleared, the
            // old total would complete the row again at the next count.
            player->ClearExperience(row->ID());
            player->ClearExperience(Engine::EnumToString(row->Condition));
        }
    }
}

// Nothing is marked complete while the player is signed out of the platform's game service.
// Callers that keep a counter have already added to it by then, so a later call while signed in
// still sees the full total.
void GameAchievementDataDataManager::UpdateAchievement(GameAchievementData& row, int achieved) {
    QFPlayerData* player = Player();
    if (!player || !Engine::GameServicePlatform::IsSignedIn()) {
        return;
    }
    // The test for an empty prefix is needed because find with an empty string matches at position
    // 0, which would make every package a development one.
    const bool development =
        !DevelopmentPackagePrefix.empty() && PackageIdentifier.find(DevelopmentPackagePrefix) != std::string::npos;
    const std::string& platformId = development ? row.AchievementID_GoogleDev : row.AchievementID_Google;
    const std::string line = "achievement progress: " + row.ID() + ", " + row.Title + ", " + std::to_string(achieved);
    Engine::Debug::Log(line);
    // A row with no platform ID, or with the placeholder text, skips the platform report but can
    // still complete in the player's data below.
    if (!platformId.empty() && platformId != "Need_Real_ID") {
        Engine::Debug::Log(line);
        // The report stands last in the condition, so it is sent only for a row that does not
        // accumulate and has reached its count. It goes out as a full 100.0, never as partial
        // progress. A failure is logged and does not hold back the completion below.
        if (!row.Accumulate && achieved >= row.ConditionCount &&
            !Engine::GameServicePlatform::ReportAchievementProgress(platformId, 100.0)) {
            Engine::Debug::LogError("GameAchievementDataManager: Failed to unlock achievement with id " + platformId);
        }
    }
    // Completion is recorded once: the mark under the row's ID is what the other methods test to
    // pass over a finished row.
    if (achieved >= row.ConditionCount && !player->IsExperienced(row.ID())) {
        Engine::Debug::Log("achievement completed: " + row.ID() + ", " + row.Title);
        player->SetExperience(row.ID());
    }
}

// Sends the current total on every call, without comparing it with an earlier score. A failed
// report is logged and not retried here.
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

// ---- faction milestones ---------------------------------------------------------------------------

void GameAchievementDataDataManager::CheckRosterSize_FactionMS(int size) {
    // Without a faction no row is marked, so sizes reached before joining are still open and can
    // be told when the roster next grows.
    QFPlayerData* player = Player();
    if (!player || !Faction()) {
        return;
    }
    GameAchievementData* highest = nullptr;
    for (GameAchievementData* row : RosterSizeAchievementList) {
        if (row->Condition != AchievementConditionType::Roster_Size || player->IsExperienced(row->ID()) ||
            row->ConditionCount > size) {
            continue;
        }
        // Every row reached is marked, but only the largest is posted. A roster of 25 against rows
        // of 10, 20 and 30 marks 10 and 20 and posts 20, so a big jump gives one message.
        player->SetExperience(row->ID());
        if (!highest || row->ConditionCount > highest->ConditionCount) {
            highest = row;
        }
    }
    if (highest) {
        Post(CreateFactionMileStoneRosterSizeSystemMessage("!!FACTION_SYS_MES_ROSTER_SIZE", highest->ConditionCount,
                                                           highest->AchievementTextureName));
    }
}

// Tests and sets in one call: true comes back only the first time for a key, and the key is then
// used up. Without a faction the key stays unused.
bool GameAchievementDataDataManager::CheckFactionMileStone(const std::string& key) {
    QFPlayerData* player = Player();
    if (!player || !Faction() || player->IsExperienced(key)) {
        return false;
    }
    player->SetExperience(key);
    return true;
}

void GameAchievementDataDataManager::CheckPVE_FactionMS(const QuestData* quest) {
    const LeagueData* league = quest ? quest->League() : nullptr;
    if (!league || league->LimitedTimeLeague()) {
        return;
    }
    // The key is a copy of the shared pattern with the league's ID filled in, so each league has a
    // mark of its own.
    std::string key = sFactionBragPVEExpKey;
    Engine::ReplaceAll(key, "<league_id>", league->ID());
    // The mark is set before the tour test below, so a league gets past this point once, whether
    // or not a message follows.
    if (!CheckFactionMileStone(key)) {
        return;
    }
    // Only the end of a tour is told: the next league of the same book is no milestone.
    const std::string& nextId = quest->UnlockLeagueID();
    const LeagueData* next =
        nextId.empty() || !LeagueDataManager::Instance().IsLoaded() ? nullptr : LeagueDataManager::Instance().GetData(nextId, true);
    // A league that unlocks nothing ends the tour. Otherwise the next league must be found and
    // both book IDs must be filled and different: book A leading to book B is posted, while A to
    // A, or an unknown next league, is not.
    if (!nextId.empty() && (!next || next->BookID == league->BookID || next->BookID.empty() || league->BookID.empty())) {
        return;
    }
    Post(CreateFactionMileStonePVESystemMessage("!!FACTION_SYS_MES_PVE_PROGRESS_TOUR_COMPLETE", GetOpponentWrestlerID(),
                                                OpponentWrestlerIDs(), PlayerWrestlerIDs(), league->BookName,
                                                quest->LevelNo()));
}

// Unlike the other two milestones, this one uses no completion mark, so each call with a league
// posts and the caller decides how often.
void GameAchievementDataDataManager::CheckFC_FactionMS(const LeagueData* league, int point, const std::string& bossSSID) {
    if (!league) {
        return;
    }
    Post(CreateFactionMileStoneFightCardSystemMessage("!!FACTION_SYS_MES_FC_PROGRESS", bossSSID, league->Name(), point));
}

std::optional<std::vector<std::string>> GameAchievementDataDataManager::OpponentWrestlerIDs() {
    return PlayerInfoScript::HasInstance() ? CharacterIds(PlayerInfoScript::Instance()->StateData.OpponentCharacters)
                                           : std::nullopt;
}

std::optional<std::vector<std::string>> GameAchievementDataDataManager::PlayerWrestlerIDs() {
    return PlayerInfoScript::HasInstance() ? CharacterIds(PlayerInfoScript::Instance()->StateData.PlayerCharacters)
                                           : std::nullopt;
}

// Gives the first opponent that has an ID, or an empty string when there is none.
std::string GameAchievementDataDataManager::GetOpponentWrestlerID() {
    const auto ids = OpponentWrestlerIDs();
    return ids ? ids->front() : std::string();
}

// Passes over the same characters as CharacterIds, those that are null or without an ID, and joins
// the names of the rest: three opponents read "A and B and C".
std::string GameAchievementDataDataManager::OpponentWrestlersNameStrings() {
    std::string names;
    if (!PlayerInfoScript::HasInstance()) {
        return names;
    }
    for (const auto& character : PlayerInfoScript::Instance()->StateData.OpponentCharacters) {
        if (character && !character->ID.empty()) {
            names += (names.empty() ? "" : " and ") + character->Name();
        }
    }
    return names;
}

// Common start of the three milestone entries: sender, faction and neutral polarity. Without a
// player or a faction the matching fields keep their defaults. The callers then add the type and
// the fields that belong to it.
MileStoneChatEntry GameAchievementDataDataManager::CreateBaseChatEntry() {
    MileStoneChatEntry entry;
    entry.UDID = ChatEntryInfo::LocalPlayerId();
    if (QFPlayerData* player = Player()) {
        entry.UserName = player->MultiplayerPlayerName;
    }
    if (const auto faction = Faction()) {
        entry.TargetAlliance = faction->name;
        entry.AllianceId = faction->id;
    }
    entry.Polarity = ChatEntryInfo::PolarityType::Neutral;
    return entry;
}

MileStoneChatEntry GameAchievementDataDataManager::CreateFactionMileStoneRosterSizeSystemMessage(
    const std::string& mes, int size, const std::string& texName) {
    MileStoneChatEntry entry = CreateBaseChatEntry();
    entry.Message = mes;
    entry.Type = ChatEntryInfo::EType::MileStone_RosterSize;
    entry.TextureName = texName;
    entry.RosterSize = size;
    return entry;
}

MileStoneChatEntry GameAchievementDataDataManager::CreateFactionMileStonePVESystemMessage(
    const std::string& mes, const std::string& ssid, const std::optional<std::vector<std::string>>& ssids,
    const std::optional<std::vector<std::string>>& ssidsPlayer, const std::string& eventName,
    const std::string& levelName) {
    MileStoneChatEntry entry = CreateBaseChatEntry();
    entry.Message = mes;
    entry.Type = ChatEntryInfo::EType::MileStone_PVE;
    entry.SSID = ssid;
    // The entry holds the IDs as joined text, so a missing list becomes an empty string.
    entry.SSID_list = ssids ? MileStoneChatEntry::JoinIds(*ssids) : std::string();
    entry.SSID_list_Player = ssidsPlayer ? MileStoneChatEntry::JoinIds(*ssidsPlayer) : std::string();
    entry.EventName = eventName;
    entry.LevelName = levelName;
    return entry;
}

MileStoneChatEntry GameAchievementDataDataManager::CreateFactionMileStoneFightCardSystemMessage(
    const std::string& mes, const std::string& ssid, const std::string& eventName, int score) {
    MileStoneChatEntry entry = CreateBaseChatEntry();
    entry.Message = mes;
    entry.Type = ChatEntryInfo::EType::MileStone_FC;
    entry.SSID = ssid;
    entry.EventName = eventName;
    entry.Score = score;
    return entry;
}

// Only logs the message: no achievement state changes and nothing is sent again.
void GameAchievementDataDataManager::ReportGameCenterAchievementFailure(const std::string& message) {
    Engine::Debug::LogWarning("Failed to Report Achievement Progress: " + message);
}
