// Battle analytics: "battle.start" when a match is requested, "battle.complete" when its result
// arrives, with the battle record kept between the two; simulated battles, quick-time events and
// the actions of a match before the tutorial is done.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

using OrvCore::AnalyticsCharacter;
using OrvCore::GetAnalyticsHost;

namespace {

// Whole seconds of the server's UTC clock. The start stamp, loading time and duration all come
// from here, so subtracting one from another never mixes two clocks.
std::uint32_t NowSeconds() {
    return static_cast<std::uint32_t>(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));
}

// The lead racer's keys of one side.
void AddLeadRacer(QFAnalyticsManager::KeySet& keys, int n, const std::vector<std::optional<AnalyticsCharacter>>& side) {
    // Null when the side is empty, its first slot is vacant or that character is not racing. The
    // keys below are then still written, with an empty id and zeros, so the record has the same
    // keys either way.
    const AnalyticsCharacter* racer = !side.empty() && side.front() && side.front()->racing ? &*side.front() : nullptr;
    const std::string p = "character_" + std::to_string(n) + "_";
    keys.Set(p + "id", racer ? racer->id : std::string());
    keys.Set(p + "ovr", racer ? racer->ovr : 0);
    keys.Set(p + "level", racer ? racer->level : 0);
    keys.Set(p + "rarity", racer ? racer->rarity : 0);
    keys.Set(p + "gear_level", racer ? racer->gearLevel : 0);
    keys.Set(p + "power", racer ? racer->power : 0.0f);
    keys.Set(p + "acceleration", racer ? racer->acceleration : 0.0f);
    keys.Set(p + "drift", racer ? racer->drift : 0.0f);
    keys.Set(p + "jump", racer ? racer->jump : 0.0f);
    keys.Set(p + "control", racer ? racer->control : 0.0f);
}

// Truncated to int; a loss's "time" (the largest float) and other values past the range stay in it.
int TruncatedInt(float value) {
    // NaN is the one value that differs from itself. It has to be caught first because it fails
    // both range tests below and cannot be converted to int.
    if (!(value == value)) {
        return 0;
    }
    // As a float this limit rounds up to 2147483648, the first value an int cannot hold. The next
    // smaller float is 2147483520, so whatever passes the test converts without overflow.
    if (value >= 2147483647.0f) {
        return 2147483647;
    }
    if (value <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

} // namespace

// Opens a battle: settles its type and id, builds the start record, keeps a copy in
// mBattleTrackInfo and sends it. The setters further down add to that copy, and
// TrackBattleComplete needs it to report anything.
void QFAnalyticsManager::TrackBattleStart(bool _autoFill) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    const OrvCore::AnalyticsBattle battle = host.CurrentBattle();
    KeySet record;
    // The same second serves as the start of loading and as the tail of the battle id, so both are
    // taken from one reading of the clock.
    mBattleLoadingStartTime = NowSeconds();
    const std::string stamp = std::to_string(mBattleLoadingStartTime);
    record.Set("autofill", _autoFill);
    std::optional<long long> opponentPower;
    const auto tournament = host.LastActiveTournament();
    if (battle.isPvp) {
        mBattleType = "PvP";
        mBattleID = "PVP__" + battle.opponentId + "__" + stamp;
        record.Set("opponent_id", battle.opponentId);
        record.Set("tournament_id", tournament ? tournament->tournamentId : std::string());
        record.Set("season_id", tournament ? tournament->seasonId : std::string());
        if (battle.isRevenge) {
            record.Set("battle_subtype", "revenge");
        }
        // The opponent's talent is used only along with a known Elo. Without that Elo the record
        // has no team_2_elo_start, and TrackBattleComplete then leaves out team_2_elo_end.
        if (battle.prematchOpponentElo) {
            record.Set("team_2_elo_start", *battle.prematchOpponentElo);
            opponentPower = battle.prematchOpponentTalent;
        }
    } else {
        // Outside PvP the two ids are left out when there is no tournament, while the PvP branch
        // writes them as empty strings.
        if (tournament) {
            record.Set("season_id", tournament->seasonId);
            record.Set("tournament_id", tournament->tournamentId);
        }
        // A fight card is tested first, so a battle flagged as both reports its type as
        // fight_card. The match_type choice below looks at isFeud on its own.
        if (battle.isFightCard) {
            mBattleType = "fight_card";
        } else if (battle.isFeud) {
            mBattleType = "faction_feud";
            if (battle.feudTeamIds) {
                auto [a, b] = *battle.feudTeamIds;
                // Sorting the pair gives both factions of a feud the same tournament id: the ids
                // "f9" and "f2" become "f2:f9" whichever comes first. It is set after the active
                // tournament's id because it uses the same key.
                if (b < a) {
                    std::swap(a, b);
                }
                record.Set("tournament_id", a + ":" + b);
            }
        } else {
            mBattleType = "PvE";
        }
        if (battle.quest) {
            // A limited-time league overrides the type chosen above, so this test has to come
            // after the fight card and feud tests and before battle_type is written.
            if (battle.quest->limitedTimeLeague) {
                mBattleType = "Limited Time Quest";
            }
            record.Set("stage_id", battle.quest->id);
            record.Set("level_difficulty", host.GameDifficultyAnalyticsText());
            if (!battle.quest->missionNumber.empty()) {
                record.Set("mission_number", battle.quest->missionNumber);
            }
        } else {
            record.Set("match_type", battle.isFeud ? battle.singleMatchType : std::string("Unknown"));
        }
        mBattleID = host.PlayerName() + "__" + stamp;
    }
    record.Set("battle_id", mBattleID);
    record.Set("battle_type", mBattleType);
    const auto standing = host.LastTournamentPlayerData();
    // A player without tournament data starts at 0 here, but the elo_score and pvp_points
    // properties below are left untouched in that case.
    record.Set("team_1_elo_start", standing ? standing->rankPoints : 0);
    const auto faction = host.PlayerFaction();
    record.Set("id", faction ? faction->id : std::string());
    AttachCharacterData(battle.playerCharacters, record, true);
    // PvP and feud battles have a real opposing side. Otherwise the last wave stands for team 2,
    // and when that is empty no team_2_ roster keys are written at all.
    if (battle.isPvp || battle.isFeud) {
        AttachCharacterData(battle.opponentCharacters, record, false);
    } else if (!battle.lastWaveCharacters.empty()) {
        AttachCharacterData(battle.lastWaveCharacters, record, false);
    }
    // This waits until after AttachCharacterData, which writes the sum of the listed characters'
    // talent under the same key. Moving it up would let that sum replace the prematch figure.
    if (opponentPower) {
        record.Set("team_2_power", *opponentPower);
    }
    record.Set("position", "attacker");
    if (standing) {
        SetProperty("elo_score", standing->rankPoints);
        SetProperty("pvp_points", standing->fame);
    }
    AddLeadRacer(record, 1, battle.playerCharacters);
    AddLeadRacer(record, 2, battle.isPvp || battle.isFeud ? battle.opponentCharacters : battle.lastWaveCharacters);
    // Stored before the event goes out and kept until TrackBattleComplete resets it. Later changes
    // to the stored record do not alter the event sent here.
    mBattleTrackInfo = record;
    TrackEvent("battle.start", record);
}

// Writes one side's roster into the record: one entry per filled slot, the whole loadout as a JSON
// array, and the totals. With the slots A, vacant, C the player's side gets team_1_char_1,
// team_1_char_3 and a team_1_size of 2.
void QFAnalyticsManager::AttachCharacterData(const std::vector<std::optional<AnalyticsCharacter>>& _chas, KeySet& record,
                                             bool _player) {
    const std::string prefix = _player ? "team_1_" : "team_2_";
    Engine::Json::Array loadout;
    int count = 0;
    long long health = 0;
    long long power = 0;
    int position = 0;
    for (const auto& entry : _chas) {
        // Counted before the vacancy test, so the number in the key is the slot's place in the
        // line-up and not a running count of the characters found.
        ++position;
        if (!entry) {
            continue;
        }
        const AnalyticsCharacter& c = *entry;
        KeySet keys{{"id", c.id},
                    {"class", c.className},
                    {"level", c.level},
                    {"power", std::to_string(c.talent)},
                    {"gear_level", c.gearLevel}};
        if (c.boosts) {
            std::string joined;
            for (const std::string& b : *c.boosts) {
                joined += (joined.empty() ? "" : ",") + b;
            }
            keys.Set("boosts", joined);
        }
        std::string descriptors;
        for (std::size_t k = 0; k < c.parts.size(); ++k) {
            if (!c.parts[k]) {
                continue;
            }
            // A descriptor reads id, variant, level, so part "w" with variant 2 at level 5 becomes
            // "w_2_5". A negative variant is logged and reported as 0, which keeps the part in the
            // report.
            int variant = c.parts[k]->variant;
            if (variant < 0) {
                Engine::Debug::Log(Engine::Format("Weapon variant No is Negative!!! [{0}]  ID [{1}]", variant, c.parts[k]->id));
                variant = 0;
            }
            descriptors += (descriptors.empty() ? "" : ",") + c.parts[k]->id + "_" + std::to_string(variant) + "_" +
                           std::to_string(c.parts[k]->level);
            keys.Set("weapon" + std::to_string(k + 1), descriptors);
        }
        // The same keys go out twice: as JSON text under the slot's own key, and as an object
        // inside the loadout array, where text would end up quoted a second time.
        record.Set(prefix + "char_" + std::to_string(position), keys.ToJson());
        loadout.emplace_back(keys.ToJsonObject());
        ++count;
        health += c.currentHp;
        power += c.talent;
    }
    record.Set(prefix + "loadout", Engine::Json::Write(Engine::Json::Value(std::move(loadout))));
    record.Set(prefix + "size", count);
    record.Set(prefix + "health_start", static_cast<int>(health));
    record.Set(prefix + "power", static_cast<int>(power));
}

// Marks the moment play begins, after loading. It clears the pause and frame-rate figures and
// notes the currency balances that TrackBattleComplete subtracts, so calling it in mid-battle
// would lose what was gathered so far.
void QFAnalyticsManager::SetBattleStartTimeForBattleDataTrack() {
    mBattleStartTime = NowSeconds();
    // Ticks are kept beside the seconds because length_ms needs finer steps than the whole seconds
    // used for the duration.
    mBattleStartTicks = OrvCore::RJUtils::ServerTimeUtc().Ticks();
    mBattlePauseTimeMS = 0;
    mBattleAvgFPSCount = 0;
    mBattleAvgFPSTotal = 0;
    // TrackFramerate only ever lowers this value, so 120 is also the highest minimum a battle can
    // report: lows of 130 and 140 still give 120.
    mBattleMinFPS = 120;
    mBattleBeginHardCurrency = GetAnalyticsHost().CurrencyAmount("HardCurrency");
    mBattleBeginSoftCurrency = GetAnalyticsHost().CurrencyAmount("SoftCurrency");
}

void QFAnalyticsManager::SetLoadingTimeParametersForBattleDataTrack() {
    // Counts from the stamp taken in TrackBattleStart, so it belongs at the end of loading.
    // Without a record there is no matching stamp, and the time is 0.
    mBattleLoadingTime = mBattleTrackInfo ? NowSeconds() - mBattleLoadingStartTime : 0;
}

void QFAnalyticsManager::AddBattlePauseTime(float seconds) {
    // Adds up over several pauses: 1.5 s and then 0.5 s give 2000 ms.
    mBattlePauseTimeMS += static_cast<double>(seconds) * 1000.0;
}

void QFAnalyticsManager::AddBattlePlayerMovesUsed() {
    // The count rises even when no record is open; only the copy inside the record depends on one.
    ++mBattlePlayerMovesUsed;
    if (mBattleTrackInfo) {
        mBattleTrackInfo->Set("abilities_used", mBattlePlayerMovesUsed);
    }
}

// Keeps two tallies. Slots 0 to 2 are counted by position, and every use is counted by its id
// whatever the slot, so a use with slot -1 still reaches the resources_change report.
void QFAnalyticsManager::AddBattleConsumableUsed(int slotIndex, const std::string& consumableId) {
    if (slotIndex >= 0 && slotIndex < 3) {
        ++mBattleConsumablesUsed[slotIndex];
    }
    // The map is created on first use and dropped once TrackBattleComplete has reported it, so the
    // next battle starts counting from nothing.
    if (!BattleConsumableUsed) {
        BattleConsumableUsed.emplace();
    }
    ++(*BattleConsumableUsed)[consumableId];
}

// Has to run before TrackBattleComplete, which works out length_ms from the end ticks set here.
// Those are taken even without an open record.
void QFAnalyticsManager::SetBattleDurationForBattleDataTrack() {
    if (mBattleTrackInfo) {
        mBattleTrackInfo->Set("duration", NowSeconds() - mBattleStartTime);
    }
    mBattleEndTicks = OrvCore::RJUtils::ServerTimeUtc().Ticks();
}

// Marks the stored record only. The battle.complete event writes its own outcome, in lower case,
// from the flag passed to TrackBattleComplete.
void QFAnalyticsManager::SetWinForBattleDataTrack(bool _win) {
    if (mBattleTrackInfo) {
        mBattleTrackInfo->Set("outcome", _win ? "Win" : "Lose");
    }
}

std::string QFAnalyticsManager::GetStoredBattleID() const {
    // A caller gets an empty string both when no battle is open and when the open record holds no
    // battle_id.
    if (!mBattleTrackInfo) {
        return {};
    }
    return mBattleTrackInfo->TextOf("battle_id").value_or("");
}

void QFAnalyticsManager::SetParametersForBattleDataTrack() {
    // Opens an empty record, which is enough for the setters and TrackBattleComplete to go ahead.
    // The battle's id and type still come from their own members, and the opponent's end Elo is
    // left out for want of the start ratings.
    mBattleTrackInfo = KeySet{};
}

void QFAnalyticsManager::TrackBattleComplete(bool _win, int _star_count, int _lootMatches, int _war_score,
                                             const KeySet& score_breakdown, const std::string& transactionID,
                                             int totalTurnCount, int abilityUsedCount, int numQTEMisses,
                                             int numQTEGoods, int numQTEGreats, int numTurbos,
                                             float char1time, float char2time) {
    // The open record also guards against double reports: it is reset at the end, so a second call
    // for the same battle stops here.
    if (!mBattleTrackInfo) {
        return;
    }
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    // Moving out the contents leaves the optional itself engaged, so it still needs the reset at
    // the end to close the battle.
    const KeySet start = std::move(*mBattleTrackInfo);
    KeySet keys;
    // -1 stands for an unknown rating. A PvP battle without a reward keeps it, since the standing
    // is consulted only for other battle types, and team_1_elo_end then goes out as -1.
    int rankPoints = -1;
    if (mBattleType == "PvP") {
        if (auto reward = host.LastPvpBattleReward()) {
            SetProperty("elo_score", reward->rankPoints);
            SetProperty("pvp_points", reward->fame);
            rankPoints = reward->rankPoints;
        }
    } else if (auto standing = host.LastTournamentPlayerData()) {
        rankPoints = standing->rankPoints;
    }
    for (const char* key : {"mission_number", "team_1_elo_start", "team_2_elo_start", "team_2_power", "tournament_id",
                            "autofill"}) {
        OrvCore::CopyParameter(start, keys, key);
    }
    const auto* elo1 = start.Find("team_1_elo_start");
    const auto* elo2 = start.Find("team_2_elo_start");
    // The opponent's end rating is derived on the footing that the two ratings keep their sum:
    // starts of 1200 and 1300 with the player now at 1215 give 1285. It needs both starts as
    // numbers and a known end rating.
    if (rankPoints >= 0 && elo1 && elo2 && elo1->Number() && elo2->Number()) {
        keys.Set("team_2_elo_end", static_cast<int>(*elo1->Number() + *elo2->Number()) - rankPoints);
    }
    keys.Set("battle_type", mBattleType);
    keys.Set("load_time", mBattleLoadingTime);
    keys.Set("score", _war_score);
    keys.Set("stars", _star_count);
    keys.Set("team_1_elo_end", rankPoints);
    keys.Set("outcome", _win ? "win" : "lose");
    if (BattleConsumableUsed && !BattleConsumableUsed->empty()) {
        Engine::Json::Object counts;
        for (const auto& [id, n] : *BattleConsumableUsed) {
            counts[id] = n;
        }
        keys.Set("resources_change", Engine::Json::Write(Engine::Json::Value(std::move(counts))));
        BattleConsumableUsed.reset();
    }
    keys.Set("loot_gems_collected", _lootMatches);
    keys.Set("level_difficulty", host.GameDifficultyAnalyticsText());
    keys.Set("position", "attacker");
    keys.Set("battle_id", mBattleID);
    keys.Set("length_ms", static_cast<long long>((mBattleEndTicks - mBattleStartTicks) / Engine::TimeSpan::TicksPerMillisecond));
    keys.Set("pause_time_ms", mBattlePauseTimeMS);
    // Without a sample there is nothing to divide by, and the minimum would just be its starting
    // value, so both keys are left out.
    if (mBattleAvgFPSCount > 0) {
        keys.Set("min_frame_rate", TruncatedInt(mBattleMinFPS));
        keys.Set("avg_frame_rate", TruncatedInt(mBattleAvgFPSTotal / static_cast<float>(mBattleAvgFPSCount)));
    }
    // The balance now less the balance at the start of play, so spending shows as negative: 500
    // before and 450 after give -50.
    keys.Set("hard_currency_change", host.CurrencyAmount("HardCurrency") - mBattleBeginHardCurrency);
    keys.Set("soft_currency_change", host.CurrencyAmount("SoftCurrency") - mBattleBeginSoftCurrency);
    // The end reply's transaction names the match; a match whose reply had none (a fight card's)
    // falls back to the one its caller knows, so the report is not left without it.
    if (lastMatchTransaction) {
        keys.Set("transaction_id", *lastMatchTransaction);
    } else if (!transactionID.empty()) {
        keys.Set("transaction_id", transactionID);
    } else {
        keys.Set("transaction_id", Value());
    }
    keys.Set("num_turns", totalTurnCount);
    keys.Set("num_abilities_used", abilityUsedCount);
    for (const char* key : {"character_1_id", "character_1_ovr", "character_2_id", "character_2_ovr"}) {
        OrvCore::CopyParameter(start, keys, key);
    }
    keys.Set("qte_miss", numQTEMisses);
    keys.Set("qte_good", numQTEGoods);
    keys.Set("qte_great", numQTEGreats);
    keys.Set("turbos", numTurbos);
    // Fractions are cut, so 93.7 is sent as 93, while a loser's largest-float time is sent as
    // 2147483647.
    keys.Set("character_1_time", TruncatedInt(char1time));
    keys.Set("character_2_time", TruncatedInt(char2time));
    // How a feud match's war score was made up; other matches have no breakdown.
    if (!score_breakdown.empty()) {
        keys.Set("score_breakdown", score_breakdown.ToJson());
    }
    TrackEvent("battle.complete", keys);
    // Cleared once the event is out. Left set, it would take precedence over the next battle's own
    // transactionID and tie that report to this match.
    lastMatchTransaction.reset();
    mBattleTrackInfo.reset();
}

// ---- simulated battles ----

void QFAnalyticsManager::StartSimBattle(int _sim_count, const OrvCore::AnalyticsQuest& _q, int _diff,
                                        std::vector<LootReward> _loot_rewards) {
    // A new start replaces a simulation that was never tracked. The counts need clearing by hand
    // because they are not part of the record and TrackSimBattle leaves them as they are.
    simBattleDict = KeySet{};
    std::fill(std::begin(simLootCount), std::end(simLootCount), 0);
    simLootRewards = std::move(_loot_rewards);
    simBattleDict->Set("map_name", _q.id);
    simBattleDict->Set("concurrent_sims", _sim_count);
    simBattleDict->Set("mastery_number", _diff);
    // The fight card test comes first, so a quest with both league flags is reported as
    // "Invasion".
    simBattleDict->Set("mode", _q.fightCardLeague ? "Invasion" : _q.limitedTimeLeague ? "Limited Time Quest" : "PvE");
}

void QFAnalyticsManager::StartSimBattleForLeague(int _sim_ticket_used, const std::string& leagueId, int _diff,
                                                 std::vector<LootReward> _loot_rewards) {
    // Sets up the same state as StartSimBattle, so UpdateSimBattleResult and TrackSimBattle work
    // alike after either. The league's id takes the place of the quest's as the map name.
    simBattleDict = KeySet{};
    std::fill(std::begin(simLootCount), std::end(simLootCount), 0);
    simLootRewards = std::move(_loot_rewards);
    simBattleDict->Set("map_name", leagueId);
    simBattleDict->Set("concurrent_sims", _sim_ticket_used);
    simBattleDict->Set("mastery_number", _diff);
    simBattleDict->Set("mode", "Invasion");
}

// Adds one simulated battle's rewards to the loot counts and may be called once for each battle.
// Without a loot table, before a start or after TrackSimBattle, it does nothing.
void QFAnalyticsManager::UpdateSimBattleResult(const std::vector<LootReward>& _rewards) {
    if (!simLootRewards) {
        return;
    }
    int index = 0;
    for (const LootReward& r : _rewards) {
        if (index >= 10) {
            break;
        }
        const bool fromTable = std::any_of(simLootRewards->begin(), simLootRewards->end(),
                                           [&](const LootReward& l) { return l.itemId == r.itemId; });
        // The slot is the reward's place among the matching ones, not a fixed item. Rewards of X,
        // A, B with X not in the table raise slots 0 and 1; a second battle yielding just A raises
        // slot 0 to 2.
        if (fromTable) {
            ++simLootCount[index];
            ++index;
        }
    }
}

void QFAnalyticsManager::TrackSimBattle(const std::string& _battle_id) {
    if (!simBattleDict) {
        Engine::Debug::LogWarning("QFAnalytics: NO Sim Battle Information");
        return;
    }
    KeySet keys = std::move(*simBattleDict);
    keys.Set("transaction_id", _battle_id);
    // Stopping at the first zero loses nothing, because each update fills the slots from the front
    // without gaps. Counts of 2, 1, 0 give loot_box1_opens = 2 and loot_box2_opens = 1.
    for (int k = 1; k <= 10 && simLootCount[k - 1] > 0; ++k) {
        keys.Set("loot_box" + std::to_string(k) + "_opens", simLootCount[k - 1]);
    }
    // Closing the simulation means a second call sends no event and just logs the warning, and
    // late results are ignored until the next start.
    simBattleDict.reset();
    simLootRewards.reset();
    TrackEvent("battle_sim", keys);
}

// ---- quick-time events and tutorial battle actions ----

void QFAnalyticsManager::TrackQTEResult(const std::string& type, QTEResult result) {
    // Wraps the result as a number and hands over to the overload below, which adds the play id
    // and type and sends the event.
    TrackQTEResult(type, KeySet{{"qte_result", static_cast<int>(result)}});
}

void QFAnalyticsManager::TrackQTEResult(const std::string& type, KeySet keys) {
    keys.Set("play_id", mBattleID);
    // The game's names differ from the reported ones: "Turn" is sent as "Drift" and "Gas" as
    // "Start". An unknown type is logged, and the event still goes out without a qte_type being
    // set here.
    if (type == "Jump") {
        keys.Set("qte_type", "Jump");
    } else if (type == "Turn") {
        keys.Set("qte_type", "Drift");
    } else if (type == "Gas") {
        keys.Set("qte_type", "Start");
    } else {
        Engine::Debug::LogError("Incorrect QTE type in QTE analytic tracker");
    }
    TrackEvent("qte", keys);
}

void QFAnalyticsManager::TrackBattleAction(const std::string& action_type) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    // When the host cannot tell whether the tutorial is complete, it counts as unfinished and the
    // action is tracked.
    if (host.IsAllTutorialComplete().value_or(false)) {
        return;
    }
    // Actions can come before any tracked battle start. The id made here is kept, so later actions
    // share one play_id until TrackBattleStart sets a new one.
    if (mBattleID.empty()) {
        mBattleID = host.PlayerName() + "__" + std::to_string(NowSeconds());
    }
    const auto quest = host.ActiveQuest();
    TrackEvent("ftue_battle_actions",
               {{"type", action_type}, {"play_id", mBattleID}, {"map_name", quest ? quest->id : std::string("unknown")}});
}
