/*
 * Builds made-up PVP data out of the game's tables and random draws. Bots take two steps: the
 * poster rows give a pool of recruits, and a character drawn from a pool by rarity is then
 * compared with a wanted talent. The leaderboard, the notifications and the battle reward are
 * separate paths that read their own tables, plus the player's name, the bus's last tournament and
 * the hub's selected opponent where these exist. Nothing is kept here between calls.
 */
#include "events/pvp/PVPDebugDecks.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "events/pvp/PVPBotConfigDataManager.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "campaign/rewards/QFBattleReward.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "session/pvp/MPDebug.h"
#include "session/pvp/QFLeaderboard.h"
#include "characters/model/QFOpponentData.h"

namespace {

// Used for a superstar group that has no row in the bot config table.
constexpr int kDefaultBotLevelCap = 120;

int BotLevelCap(const CharacterItem& character) {
    auto& table = PVPBotConfigDataManager::Instance();
    const PVPBotConfigData* row = table.GetData(character.SSGroupID, true);
    return row ? row->MaxLevel : kDefaultBotLevelCap;
}

// "<currency id>:<amount>" for each reward that grants a currency.
Engine::Json::Array CurrencyRewards(const std::vector<std::shared_ptr<RewardEntry>>& entries) {
    // Null entries and rewards without a currency leave no gap in the array, so it can be shorter
    // than the input, or empty, and its positions need not match those in entries.
    Engine::Json::Array rewards;
    for (const auto& entry : entries) {
        if (entry && entry->ItemRewarded && entry->ItemRewarded->Currency) {
            rewards.emplace_back(entry->GetItemID() + ":" + std::to_string(entry->Amount));
        }
    }
    return rewards;
}

Engine::Json::Object Notice(QFNotification::NotifyType type, const std::string& tournament) {
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The id is a random name, so two notices can share one. ts is whole seconds since the Unix
    // epoch; the cast gives the JSON value a definite integer type, as count() returns whatever
    // type the library picked.
    return Engine::Json::Object{{"notify_id", QFNotification::NameOf(type)},
                                {"id", MPDebug::GetRandomName()},
                                {"ts", static_cast<std::int64_t>(now)},
                                {"tourney", tournament}};
}

} // namespace

int PVPDebugDecks::GetLowerRarity(const PVPLeaderboardData& currentLeague) {
    const PVPLeaderboardData* last = PVPLeaderboardDataManager::Instance().GetLastLeague();
    if (!last || last->BotMaxTalent <= 0) {
        return 1; // no band to compare with: the lowest rarity
    }
    // The casts keep the division fractional. With a highest rarity of 5, a league at 50 against a
    // last league at 100 gives 0.5 * 5 = 2.5, rounded up to 3.
    return static_cast<int>(std::ceil(double(currentLeague.BotMaxTalent) / double(last->BotMaxTalent) *
                                      MPDebug::GetHighestRarity()));
}

std::shared_ptr<CharacterItem> PVPDebugDecks::FindCharacterInRange(const std::vector<CharacterData*>& available,
                                                                   int talent,
                                                                   const PVPLeaderboardData& currentLeague) {
    const int low = GetLowerRarity(currentLeague);
    // For the last league low is already the highest rarity, so the clamp makes high equal to low
    // and a single rarity is tried. With low 3 and a highest rarity of 5 the loop tries 3 and 4.
    const int high = std::clamp(low + 1, 1, MPDebug::GetHighestRarity());
    std::vector<std::shared_ptr<CharacterItem>> candidates;
    std::shared_ptr<CharacterItem> lastMaxed;
    for (int rarity = low; rarity <= high; ++rarity) {
        auto character = MPDebug::GetRandomWrestlerFromRarity(available, rarity);
        if (!character) {
            continue;
        }
        character->IsBot = true;
        // A second item of the same character is raised to the cap, so the drawn one keeps the
        // level it was made with and can be returned as a candidate.
        auto maxed = CharacterItem::Create();
        maxed->Populate(character->ID, 0);
        maxed->IsBot = true;
        maxed->SetMaxTalentOnCharacter(BotLevelCap(*character));
        // Both ends are exclusive: with powers of 300 and 900 a talent of 500 fits, while 300 or
        // 900 itself does not.
        if (character->GetPower() < talent && talent < maxed->GetPower()) {
            candidates.push_back(character);
        }
        lastMaxed = maxed;
    }
    if (candidates.empty()) {
        Engine::Debug::Log("short");
        Engine::Debug::Log("no found");
        // This is null when neither rarity yielded a character, so callers must check the result.
        return lastMaxed;
    }
    // Range leaves out its upper bound, so the index stays below the size, and the list is known
    // not to be empty here.
    return candidates[Engine::Random::Range(0, int(candidates.size()))];
}

std::vector<CharacterData*> PVPDebugDecks::GetAvailableCharacterDataFromGachaPool() {
    std::vector<CharacterData*> rows;
    auto& bots = PVPBotConfigDataManager::Instance();
    for (const PosterData* poster : PosterDataManager::Instance().GetDatabase()) {
        CharacterData* recruit = poster ? poster->CharacterToRecruit : nullptr;
        const SSGroupData* group = recruit ? recruit->SSGroup() : nullptr;
        // A null poster, recruit or group ends up here as a null group, so this one test covers
        // all three before the group is read.
        if (!group || group->InventoryPortraitState() != SSGroupData::PortraitState::Grey ||
            group->CharacterType == CharacterType::Zombie) {
            continue;
        }
        if (bots.IsValidForPVP(group->ID(), recruit->Rarity())) {
            // A recruit who stands on several posters is added once for each of them, so the list
            // may hold duplicates.
            rows.push_back(recruit);
        }
    }
    return rows;
}

QFLeaderboardEntry PVPDebugDecks::GenerateLeaderboardEntry(const std::string& leagueId) {
    QFLeaderboardEntry entry;
    entry.playername = MPDebug::GetRandomName();
    entry.currentleague = leagueId;
    if (const PVPLeaderboardData* league = PVPLeaderboardDataManager::Find(leagueId)) {
        // The upper threshold is excluded: 100 and 200 give 100 to 199 points. An unknown league
        // id leaves rankpoint as the entry was constructed.
        entry.rankpoint = Engine::Random::Range(league->DemotionThreshold, league->PromotionThreshold);
    }
    return entry;
}

std::shared_ptr<QFLeaderboard> PVPDebugDecks::CreateDummyLeaderboard(const std::string& leagueId) {
    auto board = std::make_shared<QFLeaderboard>();
    for (int i = 0; i < 100; ++i) {
        board->leaderboard.push_back(GenerateLeaderboardEntry(leagueId));
    }
    const PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    board->leaderboard.back().playername =
        holder && holder->SaveData.PlayerData ? holder->SaveData.PlayerData->MultiplayerPlayerName : std::string();
    // A temporary mark that lets the player's row be found again after the sort has moved it; the
    // ranking loop clears it.
    board->leaderboard.back().playerId = "self";
    // Highest points first. The stable sort keeps equal rows in the order they were made, so the
    // player's row, made last, lands below the rows it ties with.
    std::stable_sort(board->leaderboard.begin(), board->leaderboard.end(),
                     [](const QFLeaderboardEntry& a, const QFLeaderboardEntry& b) { return a.rankpoint > b.rankpoint; });
    for (std::size_t i = 0; i < board->leaderboard.size(); ++i) {
        // Ranks follow position and are not shared on a tie: points of 50, 50 and 40 get ranks 1,
        // 2 and 3.
        board->leaderboard[i].rank = int(i) + 1;
        if (board->leaderboard[i].playerId == "self") {
            board->myrank = board->leaderboard[i].rank;
            board->leaderboard[i].playerId.clear();
        }
    }
    return board;
}

std::vector<std::shared_ptr<QFNotification>> PVPDebugDecks::GenerateDummyNotification() {
    // Each draw is 0 or 1, and 0 selects that kind of notification. If all three come out as 1,
    // one of them is reset to 0 so that at least one kind is selected.
    int draws[3] = {Engine::Random::Range(0, 2), Engine::Random::Range(0, 2), Engine::Random::Range(0, 2)};
    if (draws[0] != 0 && draws[1] != 0 && draws[2] != 0) {
        draws[Engine::Random::Range(0, 3)] = 0;
    }
    std::string tournament;
    if (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry) {
        tournament = OrvCore::KQMultiplayer::Instance()->lastActiveTournamentEntry->TournamentID;
    }
    using Type = QFNotification::NotifyType;
    std::vector<std::shared_ptr<QFNotification>> list;
    const auto& leagues = PVPLeaderboardDataManager::Instance().GetDatabase();
    // A selected kind is still left out when its table has no rows, which also keeps Range from
    // being asked for an index into an empty list.
    if (draws[0] == 0 && !leagues.empty()) {
        auto raw = Notice(Type::LeagueChange, tournament);
        const std::string league = leagues[Engine::Random::Range(0, int(leagues.size()))]->ID();
        raw["prev_league"] = league;
        // Both league fields carry the same id, matching promoted = 0: the notice reports a player
        // who stays in the league.
        raw["league"] = league;
        raw["promoted"] = 0;
        if (auto made = QFNotification::Create<QFNotificationLeagueChange>(raw)) {
            list.push_back(made);
        }
    }
    const PVPMilestoneRewardData* milestones =
        PVPMilestoneRewardDataManager::Instance().GetData("MilestoneModelA", true);
    if (draws[1] == 0 && milestones && !milestones->MilestoneEntries.empty()) {
        const auto& entry =
            milestones->MilestoneEntries[Engine::Random::Range(0, int(milestones->MilestoneEntries.size()))];
        auto raw = Notice(Type::MilestoneReward, tournament);
        raw["fame_req"] = entry.FamePointRequired;
        raw["rewards"] = CurrencyRewards(entry.RewardEntries);
        if (auto made = QFNotification::Create<QFNotificationMilestoneReward>(raw)) {
            list.push_back(made);
        }
    }
    const PVPLeaderboardRewardData* boards =
        PVPLeaderboardRewardDataManager::Instance().GetData("LeaderboardRewardA", true);
    if (draws[2] == 0 && boards && !boards->Entries.empty()) {
        const auto& entry = boards->Entries[Engine::Random::Range(0, int(boards->Entries.size()))];
        auto raw = Notice(Type::LeaderboardReward, tournament);
        // The id of the linked league row is preferred; the entry's own id stands in when no row
        // is linked.
        raw["league"] = entry.LeaderboardLeague ? entry.LeaderboardLeague->ID() : entry.LeaderboardID;
        raw["rank"] = 1;
        raw["rewards"] = CurrencyRewards(entry.RewardEntries);
        if (auto made = QFNotification::Create<QFNotificationLeaderboardReward>(raw)) {
            list.push_back(made);
        }
    }
    return list;
}

QFBattleReward PVPDebugDecks::GetDummyPVPBattleReward(bool win) {
    QFBattleReward reward;
    const int stars = RewardManager::GetStarCount(win);
    const auto& opponent = PVPHubController::Instance().SelectedOpponent;
    if (win) {
        // Range gives 0 to 4 win-streak bonuses on top of the victory fame.
        reward.famepointdelta = MiscParams::PVPFameForVictory() +
                                Engine::Random::Range(0, 5) * MiscParams::PVPFameBonusWinStreak();
        // Stars scale the points: with a rankpointWinDelta of 10, 3 stars give 10 and 5 stars give
        // 30. Without a selected opponent the change is 0.
        reward.rankpointdelta = opponent ? opponent->rankpointWinDelta * (stars - 2) : 0;
    } else {
        reward.famepointdelta = Engine::Random::Range(0, 2) * MiscParams::PVPFameForLostPerPin();
        // Here more stars shrink the factor: 1 star counts the lose delta three times, 3 stars
        // count it once.
        reward.rankpointdelta = opponent ? opponent->rankpointLoseDelta * (4 - stars) : 0;
    }
    reward.rankpointdeltaopponent = reward.rankpointdelta;
    return reward;
}
