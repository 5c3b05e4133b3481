/*
 * Applies the server's replies about matches, simulated battles, the PVP record, paid loot boxes
 * and move upgrades to the player's data and the post-match state. RegisterMatchHandlers binds the
 * message types to the handlers, which check for a refusal and read the payload by position, so
 * the order of Current and MoveNext calls mirrors the message layout. Results go out through
 * PostMatchUtils, RewardManager and the bus events. Move upgrades share a queue:
 * ExpectAbilityUpgrade adds a request, and the reply or its refusal takes it off.
 */
#include "teams/MatchMessages.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "campaign/progress/PVEProgressMessages.h"
#include "campaign/rewards/QFBattleReward.h"
#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "core/RJUtilsRecords.h"
#include "core/ReaderErrors.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "events/pvp/PVPRecords.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPlayerData.h"
#include "social/PubNubManager.h"
#include "teams/PostMatchUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"

namespace OrvCore {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using T = KQMPMessageType;

// Null while there is no PlayerInfoScript, so each caller tests the result before touching the
// save data.
PlayerInfoScript* Holder() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
}

// Pending move upgrades, oldest first: a reply raises a level only for an upgrade that was asked
// for, so a reply delivered twice raises it once.
std::deque<std::pair<std::string, std::string>>& PendingUpgrades() {
    // One queue for the whole process, kept between messages. Equal pairs may stand in it more
    // than once: two requests for one move need two replies, and a reply or refusal removes at
    // most one entry.
    static std::deque<std::pair<std::string, std::string>> pending;
    return pending;
}

// A refused upgrade is answered for good: left pending, a later unasked reply for the same move
// would raise its level. The refusal names the move when it carries one; else it answers the
// oldest request (the upgrade screen waits for each reply before it asks again).
void DropRefusedUpgrade(const Engine::Json::Value* item) {
    auto& pending = PendingUpgrades();
    // With nothing pending there is nothing to drop, and pop_front on an empty deque is undefined.
    if (pending.empty()) {
        return;
    }
    if (item && item->is_object()) {
        const JObject& o = item->as_object();
        const auto* character = o.if_contains("character_id");
        const auto* ability = o.if_contains("ability_id");
        if (character && ability) {
            const auto key = std::make_pair(Engine::Json::ToText(*character), Engine::Json::ToText(*ability));
            // The search starts at the oldest entry, so of two requests for the same move the
            // older one goes.
            if (const auto it = std::find(pending.begin(), pending.end(), key); it != pending.end()) {
                pending.erase(it);
            }
            // The refusal named its move, which settles it even when no request matched; falling
            // through would drop another move's request.
            return;
        }
    }
    pending.pop_front();
}

// Reports an accepted reply that cannot be used. The log gets the reason, while PostMatchUtils
// gets the INVALIDMATCHTYPE code whatever the reason, so a missing match type and an unreadable
// PVP result look alike to it.
void ResultOf(const std::string& type, const char* what) {
    Engine::Debug::LogError(type + ": " + what + "; no match result delivered");
    PostMatchUtils::MatchResultFailed(Number(QuillfenErrorCode::INVALIDMATCHTYPE));
}

// The end of a match (8001). A refused or unreadable reply delivers nothing and says so.
// The battle-complete report names the transaction of the reply's inventory update.
void RememberMatchTransaction(const KQMultiplayer& bus) {
    // With no ongoing transaction the ID remembered earlier stays as it is.
    if (bus.OnGoingTransaction) {
        QFAnalyticsManager::lastMatchTransaction = bus.OnGoingTransaction->mTransactionID;
    }
}

// After a feud match the battle's first player-side racer takes the HP the server reports for it
// (its current HP when the report has none), raised by the character's persistent boost.
void TakeFeudHP(const Engine::Json::Value& update) {
    // The gate manager must be ready, the health gate on and a battle scene present; if one of
    // them is lacking the racer's HP is left alone.
    if (!FeatureGateManager::IsReady() || !FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on) ||
        !BattleSceneRegistry::HasInstance()) {
        return;
    }
    const IBattleGame* game = BattleSceneRegistry::Instance()->BattleGame();
    if (!game) {
        return;
    }
    const std::vector<PlayerState*> players = IBattleGameExtensions::GetUserPlayers(*game);
    PlayerState* player = players.empty() ? nullptr : players.front();
    if (!player || !player->Character()) {
        return;
    }
    CharacterItem& character = *player->Character();
    // The report counts only when the update is an object with CurrentHP as a whole number; a
    // missing, fractional or text value falls back to the character's own figure.
    const Engine::Json::Value* reported =
        update.is_object() ? update.as_object().if_contains("CurrentHP") : nullptr;
    const int hp = reported && reported->is_int64() ? int(reported->as_int64()) : character.CurrentHPBase();
    player->SetHP(character.CalculateHPWithPersistentBoost(hp));
}

// Reads the reply by position: match type, a flag, the character updates, then fields that depend
// on the type. For pvp that is the result record; for pve the rewards, the progress tree, the
// faction XP and the character progress; for ff the score and its breakdown. Adding or dropping a
// MoveNext shifts the fields after it. The character updates are applied before the result is
// announced, so code that acts on the announcement finds them in place.
void ProcessEndMatch(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        const KQMessageResponse* response = bus.GetMessageResponse(type);
        // A refusal with no stored response is reported as -1.
        PostMatchUtils::MatchResultFailed(response ? response->errorCode : -1);
        return;
    }
    // Only an accepted end names the match's transaction: a refused one charged nothing.
    RememberMatchTransaction(bus);
    const Engine::Json::Value* matchType = payload.Current();
    if (!matchType || !matchType->is_string()) {
        ResultOf(type, "the match type is missing");
        return;
    }
    const std::string kind(matchType->as_string());
    payload.MoveNext(); // a flag, not used
    payload.MoveNext();
    const Engine::Json::Value* updates = payload.Current();
    if (updates && updates->is_array()) {
        Economy::ProcessUpdateWrestlersAndPVP(updates->as_array(), false);
    }
    payload.MoveNext();
    if (kind == "pvp") {
        // The match is over whatever the record says, so the channel is left before parsing and
        // stays left when parsing fails.
        MatchMessages::MatchChannelUnsubscribe();
        const Engine::Json::Value* results = payload.Current();
        std::shared_ptr<QFBattleReward> reward;
        // An error while reading leaves the reward null, so a malformed record ends in ResultOf
        // like a missing one and the failure is still delivered.
        try {
            reward = results && results->is_object() ? MatchMessages::ParseMatchResults(results->as_object())
                                                     : nullptr;
        } catch (const std::exception& e) {
            Engine::Debug::LogError(type + ": the PVP result is unreadable: " + e.what());
        }
        if (!reward) {
            ResultOf(type, "no readable PVP result");
            return;
        }
        // Stored before the announcements below, so code they trigger can already read it.
        MatchMessages::lastPVPBattleReward = reward;
        // Used for the log line only. A gain in either figure counts as a win, and the earlier
        // value is the new one less its change: rankpoint 1200 with a delta of 25 logs elo
        // 1175->1200, and with a delta of -10 it logs 1210->1200.
        const bool won = reward->rankpointdelta > 0 || reward->famepointdelta > 0;
        Engine::Journey::Log(std::string("pvp result ") + (won ? "win" : "lose") + " elo " +
                             std::to_string(reward->rankpoint - reward->rankpointdelta) + "->" +
                             std::to_string(reward->rankpoint) + " fame " +
                             std::to_string(reward->famepoint - reward->famepointdelta) + "->" +
                             std::to_string(reward->famepoint));
        // The race's score, recorded when the race ended, with no breakdown.
        PostMatchUtils::SetFFResult(PostMatchUtils::matchWarScore, std::nullopt);
        // The pvp, pve and ff branches keep the same order: the score is set, the end-of-match
        // result is handed over (null outside pvp), and MatchResultReceived comes last, when the
        // other two are in place.
        PostMatchUtils::EndMatchResultReceived(reward);
        PostMatchUtils::MatchResultReceived();
    } else if (kind == "pve") {
        const Engine::Json::Value* results = payload.Current();
        // Missing results do not fail the match: an empty rewards object is still handed over, in
        // place of the one set for an earlier match.
        auto rewards = std::make_shared<RewardManager::QuestRewards>();
        if (results && results->is_object()) {
            rewards->Populate(results->as_object());
        } else {
            Engine::Debug::LogWarning(type + ": no results record; no rewards shown");
        }
        RewardManager::SetCurrentQuestRewards(rewards);
        payload.MoveNext();
        const Engine::Json::Value* tree = payload.Current();
        // Held as a copy because the merge runs last, after the result has been announced. An
        // absent tree becomes nullopt here and a null pointer in the call to MergePartialTree.
        const std::optional<Engine::Json::Value> treeCopy = tree ? std::optional(*tree) : std::nullopt;
        payload.MoveNext();
        // The post-match screens show the faction XP; without a screen manager there are none.
        if (UIManager::HasInstance()) {
            MatchMessages::KeepEarnedFactionXP(payload.Current());
        }
        payload.MoveNext();
        const Engine::Json::Value* progress = payload.Current();
        // A progress field that is no object is passed on as none rather than skipped.
        RewardManager::SetCharacterProgress(
            progress && progress->is_object() ? std::optional(progress->as_object()) : std::nullopt);
        // The race's score, recorded when the race ended, with no breakdown.
        PostMatchUtils::SetFFResult(PostMatchUtils::matchWarScore, std::nullopt);
        PostMatchUtils::EndMatchResultReceived(nullptr);
        PostMatchUtils::MatchResultReceived();
        PVEProgressMessages::MergePartialTree(treeCopy ? &*treeCopy : nullptr, "END_MATCH");
    } else if (kind == "ff") {
        if (PlayerInfoScript* holder = Holder()) {
            holder->SaveQF();
        }
        // The first update is paired with the battle's first player-side racer by position; no ID
        // is compared.
        if (updates && updates->is_array() && !updates->as_array().empty()) {
            TakeFeudHP(updates->as_array().front());
        }
        const Engine::Json::Value* score = payload.Current();
        payload.MoveNext();
        const Engine::Json::Value* breakdown = payload.Current();
        // Stays empty when the score is missing or no number; SetFFResult then gets no score and
        // the log line is left out. A fractional score is cut towards zero: 1250.9 becomes 1250.
        std::optional<int> warScore;
        if (score && (score->is_int64() || score->is_double())) {
            warScore = score->is_int64() ? int(score->as_int64()) : int(score->as_double());
        }
        PostMatchUtils::SetFFResult(warScore, breakdown && breakdown->is_object()
                                                  ? std::optional(breakdown->as_object())
                                                  : std::nullopt);
        if (warScore) {
            // The parts as the server computed them, written as it sent them.
            auto part = [breakdown](const char* key) {
                const auto* value =
                    breakdown && breakdown->is_object() ? breakdown->as_object().if_contains(key) : nullptr;
                // A dash marks a part that is missing or not a number, so the log line keeps its
                // three fields.
                return value && value->is_number() ? Engine::Json::Write(*value) : std::string("-");
            };
            Engine::Journey::Log("feud score " + std::to_string(*warScore) +
                                 " damage=" + part("damage_score") + " defeat=" + part("ss_defeat_score") +
                                 " multiplier=" + part("score_multiplier"));
        }
        PostMatchUtils::EndMatchResultReceived(nullptr);
        PostMatchUtils::MatchResultReceived();
    } else {
        ResultOf(type, ("unknown match type \"" + kind + "\"").c_str());
    }
}

void ProcessStartMatch(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    // Noted before the updates below are applied, so the value is the one from before this reply.
    if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->PreMatchRankXP = int(holder->SaveData.PlayerData->RankXP);
    }
    const Engine::Json::Value* updates = payload.Current();
    if (updates && updates->is_array()) {
        Economy::ProcessUpdateWrestlersAndPVP(updates->as_array(), false);
    }
    // Reached only for an accepted start; a refusal returns above and leaves the former
    // end-of-match result untouched.
    PostMatchUtils::ResetEndMatchResult();
}

// A paid locked box of the post-match screen: its rewards become the screen's results.
void ProcessOpenLockedLootBox(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        return;
    }
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    if (const Engine::Json::Value* list = payload.Current(); list && list->is_array()) {
        for (const auto& record : list->as_array()) {
            // A record that is no object is passed as null. One that yields no entry is logged and
            // skipped, and the others are still kept.
            auto entry =
                RewardManager::GachaResultToRewardEntry(record.is_object() ? &record.as_object() : nullptr);
            if (!entry) {
                Engine::Debug::LogWarning("Bad Loot Box reward: Could NOT Parse Reward Result.");
                continue;
            }
            rewards.push_back(std::move(entry));
        }
    }
    // The list replaces the earlier results even when it is empty. The flag is set after it, so
    // code that sees the flag finds this reply's list.
    PostMatchUtils::resultRewards = std::move(rewards);
    PostMatchUtils::resultRewardsReceived = true;
}

// Handles several matches simulated in one request. The payload holds the battle ID, an array of
// match results, the progress tree and the faction XP, in that order. The rewards are added up and
// go out in one event, while the loot boxes are kept apart per match for analytics.
void ProcessSimulateMatch(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        const int code = bus.GetMessageResponse(type)->errorCode;
        // Lack of funds gets the plain server-error popup; other refusals go through the PVP start
        // errors, which have their own titles and texts for some codes.
        if (code == Number(QuillfenErrorCode::INSUFFICIENTFUNDS)) {
            if (SimplePopupController::HasInstance()) {
                SimplePopupController::Instance()->ShowServerErrorMessage(
                    OrvLocalization::Get("!!SERVER_ERROR"), KQMultiplayer::TranslateErrorCode(code), code,
                    nullptr, OrvLocalization::Get("!!BUTTON_OK"));
            }
        } else {
            MatchMessages::ProcessPVPMatchStartError(code, nullptr);
        }
        return;
    }
    const Engine::Json::Value* battle = payload.Current();
    // A battle ID that is missing or no text becomes empty, and the rewards are still handled.
    const std::string battleId =
        battle && battle->is_string() ? std::string(battle->as_string()) : std::string();
    payload.MoveNext();
    RewardManager::QuestRewards total;
    // The loot boxes of each simulated match, for the simulation's report.
    std::vector<std::vector<QFAnalyticsManager::LootReward>> lootPerMatch;
    if (const Engine::Json::Value* results = payload.Current(); results && results->is_array()) {
        for (const auto& result : results->as_array()) {
            if (result.is_object()) {
                RewardManager::QuestRewards one;
                one.Populate(result.as_object());
                total.Add(one);
                // Added for each result that is an object, even one without loot boxes, so the
                // report has one list per match: three matches with 2, 0 and 1 boxes give lists of
                // 2, 0 and 1 items. The reference holds because lootPerMatch does not grow again
                // until the next result.
                auto& loot = lootPerMatch.emplace_back();
                for (const auto& box : one.LootBoxRewards) {
                    if (box) {
                        loot.push_back({box->GetItemID()});
                    }
                }
            }
        }
    }
    payload.MoveNext();
    const Engine::Json::Value* tree = payload.Current();
    const std::optional<Engine::Json::Value> treeCopy = tree ? std::optional(*tree) : std::nullopt;
    payload.MoveNext();
    MatchMessages::KeepEarnedFactionXP(payload.Current());
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    for (const auto& entry : total.GetAllRewards()) {
        rewards.push_back(entry);
    }
    // Rank XP joins the list as an entry of its own. If building that entry throws, only it is
    // lost and the other rewards are still shown.
    if (total.XP > 0) {
        try {
            rewards.push_back(std::make_shared<RewardEntry>("PlayerRankXP", total.XP, 0));
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("the rank XP reward is unknown: ") + e.what());
        }
    }
    // Listeners get no event when the simulation brought nothing.
    if (!rewards.empty()) {
        bus.onProcessSimBattleUpdate.Invoke(rewards);
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        for (const auto& loot : lootPerMatch) {
            analytics->UpdateSimBattleResult(loot);
        }
        analytics->TrackSimBattle(battleId);
    }
    PVEProgressMessages::MergePartialTree(treeCopy ? &*treeCopy : nullptr, "SIMULATE_MATCH");
}

// The channel is left and the transaction noted before the refusal check, so both happen for
// refused and accepted replies alike.
void ProcessMatchResult(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    MatchMessages::MatchChannelUnsubscribe();
    RememberMatchTransaction(bus);
    if (bus.IsRefused(type)) {
        const int code = bus.GetMessageResponse(type)->errorCode;
        // The one refusal code that brings up a popup in this handler, and only while a popup
        // controller exists.
        if (code == Number(QuillfenErrorCode::INVALIDBATTLE) && SimplePopupController::HasInstance()) {
            std::string body = OrvLocalization::Get("!!SERVER_RESPONSE");
            // The text is a template: the first {0}, three characters long, gives way to the
            // translated error code. A text without it is shown unchanged.
            if (const auto at = body.find("{0}"); at != std::string::npos) {
                body.replace(at, 3, KQMultiplayer::TranslateErrorCode(code));
            }
            // The result is settled in the callback handed to the popup, not here, so the match
            // does not end before the popup runs it.
            SimplePopupController::Instance()->ShowServerErrorMessage(
                OrvLocalization::Get("!!OPPONENT_UNAVAILABLE_TITLE"), body, code, [] {
                    PostMatchUtils::SetMatchResult(false, nullptr);
                    PostMatchUtils::MatchResultReceived();
                });
        }
        return;
    }
    const Engine::Json::Value* record = payload.Current();
    if (!record || !record->is_object()) {
        Engine::Debug::LogError(type + ": the match result is missing");
        return;
    }
    // The result message always says whether the match was won; one without it (or with a value
    // that is no flag) is malformed and changes nothing.
    const Engine::Json::Value* win = record->as_object().if_contains("win");
    if (!win) {
        throw KeyNotFoundException(type + ": the match result has no \"win\"");
    }
    // Called only for its check; the flag it returns is not used. It stands before the parsing so
    // that a malformed value leaves lastPVPBattleReward as it was.
    PVPRecords::ReadFlag(*win);
    // Errors are not caught here, unlike in ProcessEndMatch: a record that cannot be read throws
    // out of the handler before anything is stored or announced.
    auto reward = MatchMessages::ParseMatchResults(record->as_object());
    MatchMessages::lastPVPBattleReward = reward;
    PostMatchUtils::EndMatchResultReceived(reward);
    PostMatchUtils::MatchResultReceived();
}

// Acts on a refusal alone: an accepted start returns at once, and a refused one ends in the
// start-error popup with no callback.
void ProcessMatchStart(KQMultiplayer& bus, const std::string& type, MessageCursor) {
    if (!bus.IsRefused(type)) {
        return;
    }
    if (PlayerInfoScript* holder = Holder(); holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->PreMatchRankXP = int(holder->SaveData.PlayerData->RankXP);
    }
    MatchMessages::ProcessPVPMatchStartError(bus.GetMessageResponse(type)->errorCode, nullptr);
}

// The player's PVP record (2050). A refusal, or a payload that is no object or an empty one (a
// player who has not joined the tournament in force), leaves none.
void ProcessGetPVP(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    // onProcessGetPVP is raised on each way out below, after lastTournamentPlayerData has been
    // reset or replaced. A listener waiting for the record is thus told of a failure too, and then
    // finds null.
    const Engine::Json::Value* item = payload.Current();
    if (bus.IsRefused(type) || !item || !item->is_object() || item->as_object().empty()) {
        MatchMessages::lastTournamentPlayerData.reset();
        bus.onProcessGetPVP.Invoke();
        return;
    }
    const JObject& o = item->as_object();
    // Filled apart from the shared record and published only at the end, so a read that throws
    // half-way exposes no half-filled record.
    auto record = std::make_shared<QFTournamentPlayerData>();
    try {
        // A record without a name (one joined before the player had a defence team) is still read.
        record->playerName = RJRecordUtils::LoadString(o, "player_name", "");
        record->leagueID = RJRecordUtils::LoadString(o, "league_id").value_or("");
        // A missing league and an empty one both end up as "Unranked".
        if (record->leagueID.empty()) {
            record->leagueID = "Unranked";
        }
        record->battles = RJRecordUtils::LoadInt(o, "battles");
        record->attackWins = RJRecordUtils::LoadInt(o, "atk_wins");
        record->defenseWins = RJRecordUtils::LoadInt(o, "def_wins");
        record->winStreak = RJRecordUtils::LoadInt(o, "win_streak");
        record->fame = RJRecordUtils::LoadInt(o, "fame");
        record->fameLastMilestone = RJRecordUtils::LoadInt(o, "last_milestone_fame");
        record->rankpoint = RJRecordUtils::LoadInt(o, "elo");
        // A record without a rank gets 999.
        record->currentRank = RJRecordUtils::LoadInt(o, "current_rank", 999);
        record->usedFreePlays = RJRecordUtils::LoadInt(o, "used_free_plays");
        record->winStreakResetTime = RJRecordUtils::LoadInt(o, "win_streak_reset_time", 0);
        // The division drops the remainder: 90500 gives 90. Without the key the field keeps its
        // initial value.
        if (o.contains("match_cooldown")) {
            record->pvpCooldownTime = RJRecordUtils::LoadLong(o, "match_cooldown") / 1000;
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogError(type + ": the PVP record is unreadable: " + e.what());
        MatchMessages::lastTournamentPlayerData.reset();
        bus.onProcessGetPVP.Invoke();
        return;
    }
    PlayerInfoScript* holder = Holder();
    if (const Engine::Json::Value* loadout = o.if_contains("loadout"); loadout && holder) {
        // This try is separate from the one above: a loadout that cannot be read is logged, and
        // the rest of the record is still published.
        try {
            // With formations the field is a number that is passed on as it stands; without them
            // it describes the whole team.
            if (PVPConfigDataManager::UseFormations) {
                holder->SaveData.MultiplayerData.SetDefensiveTeam(RJRecordUtils::LoadInt(o, "loadout"),
                                                                  false);
            } else {
                // The loadout may arrive as JSON text or as a JSON value. A value is written out
                // as text first, so both forms go through the same parse.
                const auto parsed = Engine::Json::Parse(
                    loadout->is_string() ? std::string(loadout->as_string()) : Engine::Json::Write(*loadout));
                // The record is in the loadout form ("level", "GearLvl", "cards", "trainers"), not the
                // owned-character form: read as an opponent's loadout, then made into owned views.
                std::vector<std::shared_ptr<CharacterItem>> team;
                for (const auto& character : PVPRecords::ParsePVPLoadout(parsed.as_array())) {
                    auto view = CharacterItem::Create();
                    view->Populate(character, 0, true, true);
                    team.push_back(std::move(view));
                }
                // Set only once the whole team is read, so an error part-way keeps the former
                // team.
                holder->SaveData.MultiplayerData.SetDefensiveTeam(team, false);
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(
                std::string("Exception trying to parse the pvp defense loadout for current user: ") +
                e.what());
        }
    }
    MatchMessages::lastTournamentPlayerData = record;
    if (holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->MultiplayerPlayerName = record->playerName;
    }
    bus.onProcessGetPVP.Invoke();
}

// Raises the level by one from the client's own count, since the reply is read only for the
// character and ability IDs. A matching request must be pending. It is taken off the queue, the
// character and the move are looked up, and then the buffs, the PVP data and the stack count are
// refreshed.
void ProcessWrestlerUpgradeMove(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (bus.IsRefused(type)) {
        DropRefusedUpgrade(payload.Current());
        return;
    }
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Engine::Debug::LogError(type + ": the upgraded move is missing");
        return;
    }
    const JObject& o = item->as_object();
    auto text = [&](const char* key) {
        const Engine::Json::Value* v = o.if_contains(key);
        // A missing ID becomes empty text, which matches no request made with real IDs, so such a
        // reply ends at the warning below.
        return v ? Engine::Json::ToText(*v) : std::string();
    };
    const auto key = std::make_pair(text("character_id"), text("ability_id"));
    auto& pending = PendingUpgrades();
    const auto it = std::find(pending.begin(), pending.end(), key);
    if (it == pending.end()) {
        Engine::Debug::LogWarning(type + ": an upgrade of " + key.second + " on " + key.first +
                                  " that was not asked for (or delivered again); the level is kept");
        return;
    }
    // Taken off before the lookups: the request counts as answered even when the character or the
    // move is not found, and a second delivery stops at the warning above.
    pending.erase(it);
    PlayerInfoScript* holder = Holder();
    auto character = holder ? holder->SaveData.ResourceData.GetCharacter(key.first) : nullptr;
    if (!character) {
        Engine::Debug::LogError(type + ": " + key.first + " is not an owned character, nothing changed");
        return;
    }
    bool found = false;
    // The lists are searched in this order, passing over empty entries, and only the first ability
    // with the ID is raised: a stored level of 3 becomes 4 and the search ends.
    for (const auto* list :
         {&character->AbilitySet, &character->InnateCards, &character->PassiveAbilitySet}) {
        const auto ability = std::find_if(list->begin(), list->end(),
                                          [&](const auto& a) { return a && a->AbilityID == key.second; });
        if (ability != list->end()) {
            (*ability)->SetAbilityLevel((*ability)->StoredAbilityLevel() + 1);
            found = true;
            break;
        }
    }
    if (!found) {
        Engine::Debug::LogError(type + ": " + key.first + " has no move " + key.second + ", nothing changed");
        return;
    }
    // The move's level is part of the power the screens show.
    character->PopulatePersistentBuffs();
    // Comes after the buffs are rebuilt, so the PVP data is updated from the character at its new
    // level. The holder cannot be null here, as the character was found through it.
    holder->SaveData.MultiplayerData.UpdatePvPData(std::vector<std::shared_ptr<CharacterItem>>{character});
    holder->SaveData.ResourceData.UpdateHangerStackCount();
    // The upgrade's analytics event names the transaction of the reply's inventory update.
    QFAnalyticsManager::lastAbilityUpgradeTransaction.reset();
    // The ID was cleared just above, so a reply with no ongoing transaction leaves none instead of
    // the ID of an earlier upgrade.
    if (bus.OnGoingTransaction) {
        QFAnalyticsManager::lastAbilityUpgradeTransaction = bus.OnGoingTransaction->mTransactionID;
    }
}

} // namespace

// Builds the reward for both ProcessEndMatch and ProcessMatchResult. It stores nothing itself and
// lets a reading error pass to the caller. Fame and elo come as the value after the match and its
// change, so the value before is the first minus the second.
std::shared_ptr<QFBattleReward> MatchMessages::ParseMatchResults(const Engine::Json::Object& dict) {
    auto reward = std::make_shared<QFBattleReward>();
    reward->winstreak = RJRecordUtils::LoadInt(dict, "win_streak");
    reward->famepoint = RJRecordUtils::LoadInt(dict, "fame");
    reward->famepointdelta = RJRecordUtils::LoadInt(dict, "fame_delta");
    reward->rankpoint = RJRecordUtils::LoadInt(dict, "elo");
    reward->rankpointdelta = RJRecordUtils::LoadInt(dict, "elo_delta");
    reward->rankpointopponent = RJRecordUtils::LoadInt(dict, "opponent_elo");
    reward->rankpointdeltaopponent = RJRecordUtils::LoadInt(dict, "opponent_elo_delta");
    reward->xp = RJRecordUtils::LoadInt(dict, "xp");
    // A missing rewards array just means no extra rewards. A record that yields no entry is left
    // out without a log line.
    if (const Engine::Json::Value* rewards = dict.if_contains("rewards"); rewards && rewards->is_array()) {
        for (const auto& record : rewards->as_array()) {
            if (auto entry = RewardManager::GachaResultToRewardEntry(record.is_object() ? &record.as_object()
                                                                                        : nullptr)) {
                reward->otherRewards.push_back(std::move(entry));
            }
        }
    }
    reward->winstreakresettime = RJRecordUtils::LoadInt(dict, "win_streak_reset_time", 0);
    return reward;
}

// Picks the title and text for a refused match start and shows them in one popup. A code listed in
// the switch sets both. Another code keeps the general title and leaves the body empty, which is
// the sign after the switch to show the translated error code instead.
void MatchMessages::ProcessPVPMatchStartError(int errorCode, std::function<void()> callback) {
    std::string title = "!!SERVER_ERROR";
    std::string body;
    switch (errorCode) {
    case -6006:
        title = "!!FF_ERROR_TEAM_FULL";
        body = "!!FF_ERROR_TEAM_FULL_DESC";
        break;
    case Number(QuillfenErrorCode::OPPONENTREVENGED):
        title = "!!OPPONENT_UNAVAILABLE_TITLE";
        body = "!!OPPONENT_REVENGED_MESSAGE";
        break;
    case Number(QuillfenErrorCode::OPPONENTSHIELDED):
        title = "!!OPPONENT_SHIELDED_TITLE";
        body = "!!OPPONENT_SHIELDED_MESSAGE";
        break;
    case Number(QuillfenErrorCode::INVALIDBATTLE):
        title = "!!OPPONENT_UNAVAILABLE_TITLE";
        body = "!!OPPONENT_SHIELDED_MESSAGE";
        break;
    case Number(QuillfenErrorCode::INVALIDOPPONENT):
        title = "!!OPPONENT_UNAVAILABLE_TITLE";
        body = "!!OPPONENT_UNAVAILABLE_MESSAGE";
        break;
    default:
        break;
    }
    const std::string shownBody = body.empty() ? KQMultiplayer::TranslateErrorCode(errorCode)
                                               : OrvLocalization::Get(std::string_view(body));
    // Without a popup controller nothing is shown and the callback is not run. Otherwise the
    // callback is moved into the call and must not be used after it.
    if (SimplePopupController::HasInstance()) {
        SimplePopupController::Instance()->ShowServerErrorMessage(
            OrvLocalization::Get(std::string_view(title)), shownBody, errorCode, std::move(callback),
            OrvLocalization::Get("!!BUTTON_OK"));
    }
}

// Does nothing without a PubNub manager and player data. The channel is named after the player,
// "pvpmatch_42" for the ID 42; MatchChannelUnsubscribe builds the same name, so a change to one
// has to be made in the other.
void MatchMessages::MatchChannelSubscribe() {
    PlayerInfoScript* holder = Holder();
    if (!PubNubManager::HasInstance() || !holder || !holder->SaveData.PlayerData) {
        return;
    }
    PubNubManager* client = PubNubManager::Instance();
    // Connects on first use. The connect hook may be unset or give no service, and InitPubNub runs
    // only when it gives one.
    if (!client->Initialized() && PubNubManager::connect) {
        if (auto service = PubNubManager::connect(*client)) {
            client->InitPubNub(std::move(service));
        }
    }
    client->Subscribe(
        "pvpmatch_" + holder->SaveData.PlayerData->ID, [](const std::string&, double) { return false; },
        nullptr, 0, nullptr);
}

void MatchMessages::MatchChannelUnsubscribe() {
    PlayerInfoScript* holder = Holder();
    if (PubNubManager::HasInstance() && holder && holder->SaveData.PlayerData) {
        PubNubManager::Instance()->Unsubscribe("pvpmatch_" + holder->SaveData.PlayerData->ID);
    }
}

// Stores the XP only when it is a whole number and the player's faction can level. In the other
// cases the value stored earlier stays; it is not set to zero.
void MatchMessages::KeepEarnedFactionXP(const Engine::Json::Value* factionXP) {
    PlayerInfoScript* holder = Holder();
    if (!holder || !factionXP || !(factionXP->is_int64() || factionXP->is_uint64())) {
        return;
    }
    SessionHooks::EnsureInstalled();
    // An unset hook counts as a faction that cannot level.
    if (!playerFactionCanLevel || !playerFactionCanLevel()) {
        return;
    }
    // A value held as unsigned is not read but taken as the largest signed 64-bit number, which
    // the clamp below brings down to the int limit. With a 32-bit int, 3000000000 is stored as
    // 2147483647, while 250 stays 250.
    const std::int64_t xp =
        factionXP->is_int64() ? factionXP->as_int64() : std::numeric_limits<std::int64_t>::max();
    holder->SaveData.PVEProgressionData.EarnedFactionXP =
        int(std::clamp<std::int64_t>(xp, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Has to be called once for each upgrade asked of the server, before its reply is handled:
// ProcessWrestlerUpgradeMove changes no level without a matching entry. The IDs are compared as
// text, so they must be spelled as the reply spells them.
void MatchMessages::ExpectAbilityUpgrade(const std::string& characterId, const std::string& abilityId) {
    PendingUpgrades().emplace_back(characterId, abilityId);
}

// Writes a JSON object that maps each character's ID to a list of trainer IDs, all lists of equal
// length. With 3 slots, a character whose only trainer is "t1" gets ["t1","",""]. An ID given
// twice yields one entry, since the second assignment overwrites the first.
std::string MatchMessages::StartingCharacters(const std::vector<std::string>& wrestlerIds) {
    // Never negative: the count is cast to size_t for the resize below, where -1 would turn into a
    // huge size. Without MiscParams there are no slots and the lists are empty.
    const int slots = MiscParams::HasInstance() ? std::max(0, MiscParams::TrainerSlotsMax()) : 0;
    Engine::Json::Object characters;
    for (const auto& id : wrestlerIds) {
        std::shared_ptr<CharacterItem> owned;
        if (PlayerInfoScript* holder = Holder()) {
            owned = holder->SaveData.ResourceData.GetCharacter(id);
        }
        std::vector<std::string> trainers = owned ? owned->GetTrainerIDs() : std::vector<std::string>();
        // Pads and cuts alike: free slots become empty text, and trainers beyond the slot count
        // are dropped. A character the player does not own gets empty slots only.
        trainers.resize(std::size_t(slots));
        Engine::Json::Array slotIds;
        for (const auto& trainer : trainers) {
            slotIds.emplace_back(trainer.c_str());
        }
        characters[owned ? owned->ID : id] = std::move(slotIds);
    }
    return Engine::Json::Write(characters);
}

// ---- the bus's names of the PVP result and record ------------------------------------------------

std::shared_ptr<QFBattleReward>& KQMultiplayer::lastPVPBattleReward = MatchMessages::lastPVPBattleReward;
// A reference, not a copy: a record stored under either name is seen under the other.
std::shared_ptr<QFTournamentPlayerData>& KQMultiplayer::lastTournamentPlayerData =
    MatchMessages::lastTournamentPlayerData;

std::shared_ptr<QFBattleReward> KQMultiplayer::ParseMatchResults(const Engine::Json::Object& dict) {
    return MatchMessages::ParseMatchResults(dict);
}

} // namespace OrvCore

// Hands the bus its table of match handlers. The actions keep a reference to the bus, so it must
// outlive them.
void RegisterMatchHandlers(OrvCore::KQMultiplayer& bus) {
    using namespace OrvCore;
    // The handler table: each method with the numbered types it is declared for.
    auto method = [&bus](const char* name, std::initializer_list<T> types,
                         void (*handler)(KQMultiplayer&, const std::string&, MessageCursor)) {
        std::vector<int> numbers;
        for (const T t : types) {
            numbers.push_back(Number(t));
        }
        return CommMessageHandlerMethod{
            name,
            {CommMessageHandler(numbers)},
            CommMessageHandlerActionLegacy([&bus, handler](int type, MessageCursor payload) {
                // The type arrives as a number and goes on as text, the form IsRefused and
                // GetMessageResponse are called with: 2050 becomes "2050".
                handler(bus, std::to_string(type), std::move(payload));
            })};
    };
    // No type is listed twice in this table. The last entry uses a lambda, which must stay without
    // captures to convert to the plain function pointer that method takes.
    bus.AddCommMessageHandlerMethods({
        method("ProcessStartMatch", {T::START_MATCH}, &ProcessStartMatch),
        method("ProcessEndMatch", {T::END_MATCH}, &ProcessEndMatch),
        method("ProcessSimulateMatch", {T::SIMULATE_MATCH}, &ProcessSimulateMatch),
        method("ProcessMatchResult", {T::MATCH_RESULT}, &ProcessMatchResult),
        method("ProcessMatchStart", {T::MATCH_START}, &ProcessMatchStart),
        method("ProcessWrestlerUpgradeMove", {T::UPGRADE_MOVE}, &ProcessWrestlerUpgradeMove),
        method("ProcessGetPVP", {T::GET_PVP}, &ProcessGetPVP),
        method("ProcessOpenLockedLootBox", {T::OPEN_LOCKED_LOOT_BOX}, &ProcessOpenLockedLootBox),
        // Replies whose only effect is their refusal being logged (the character and skin ones are
        // ProcessAddWrestlers, ProcessSetSkin, ProcessAddSkins and ProcessRemoveSkins).
        method("ProcessRefusalOnly",
               {T::RESURRECT, T::RESURRECT_ALL, T::GET_MAP_TEMPLATE, T::ADD_WRESTLER, T::SET_SKIN,
                T::ADD_SKINS, T::REMOVE_SKINS, T::USE_CONSUMABLE},
               [](KQMultiplayer& b, const std::string& type, MessageCursor) { b.IsRefused(type); }),
    });
}
