/*
 * Turns PVP board and battle-log messages into session records, and derives the figures shown
 * beside them. The two parsers treat bad input differently: a board drops the row it cannot read
 * and keeps going, while one unreadable battle-log row raises out of the whole log. Rank deltas
 * need a second step, since parsing leaves them alone: ApplyRankDelta compares a board's rows with
 * ranks held in one static store that lives across boards until Clear.
 */
#include "events/pvp/PVPBoards.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPRecords.h"

namespace PVPBoards {

namespace {

using Engine::Json::Object;
using Engine::Json::Value;
using OrvCore::RJRecordUtils;

// The fallback covers only a missing or null key. Any nonzero integer is true, so 2 reads as true,
// while an unlisted spelling such as "TRUE" raises instead of quietly becoming the fallback.
bool Flag(const Object& o, const char* key, bool fallback) {
    const Value* v = o.if_contains(key);
    if (!v || v->is_null()) {
        return fallback;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_int64()) {
        return v->as_int64() != 0;
    }
    if (v->is_string()) {
        if (v->as_string() == "True" || v->as_string() == "true") {
            return true;
        }
        if (v->as_string() == "False" || v->as_string() == "false") {
            return false;
        }
    }
    throw OrvCore::InvalidCastException(std::string("not a flag: ") + key);
}

const Object& Record(const Value& v, const char* what) {
    if (!v.is_object()) {
        throw OrvCore::InvalidCastException(std::string(what) + " is no record");
    }
    return v.as_object();
}

} // namespace

std::shared_ptr<QFLeaderboard> ParseLeaderboardPayload(const Engine::Json::Value* payload) {
    if (!payload || !payload->is_object()) {
        return nullptr;
    }
    const Object& o = payload->as_object();
    // No "lb" means no board at all, whereas an empty list still gives a board with no rows that
    // carries the player's own rank.
    const Value* rows = o.if_contains("lb");
    if (!rows || rows->is_null()) {
        return nullptr;
    }
    auto board = std::make_shared<QFLeaderboard>();
    board->myrank = RJRecordUtils::LoadInt(o, "my_rank");
    // Raised outside the row loop's try, so a malformed list reaches the caller instead of passing
    // for an empty board.
    if (!rows->is_array()) {
        throw OrvCore::InvalidCastException("\"lb\" is no list");
    }
    for (const Value& element : rows->as_array()) {
        if (element.is_null()) {
            continue;
        }
        // The entry joins the board only as the last step of the try, so a failure at any key
        // leaves no half-filled row behind.
        try {
            const Object& row = Record(element, "a board row");
            QFLeaderboardEntry entry;
            // Both the name and the league are required: a null one makes the row unreadable,
            // not a row of nobody (an empty name would also key the rank-delta cache).
            const auto required = [&row](const char* key) {
                std::optional<std::string> text = RJRecordUtils::LoadString(row, key);
                if (!text) {
                    throw OrvCore::InvalidCastException(std::string("a board row whose \"") + key +
                                                        "\" is null");
                }
                return std::move(*text);
            };
            entry.playername = required("name");
            const Value* rank = row.if_contains("rank");
            // Checked before LoadInt so that a rank sent as text, such as "5", rejects the row
            // whatever conversions LoadInt would accept.
            if (!rank || !(rank->is_int64() || rank->is_uint64() || rank->is_double())) {
                throw OrvCore::InvalidCastException("a board rank that is no number");
            }
            entry.rank = RJRecordUtils::LoadInt(row, "rank");
            entry.rankpoint = RJRecordUtils::LoadInt(row, "elo");
            entry.currentleague = required("league");
            if (row.contains("alliance_name")) {
                entry.alliancename = RJRecordUtils::LoadString(row, "alliance_name");
            }
            entry.playerId = RJRecordUtils::LoadString(row, "user_id", "");
            entry.allianceId = RJRecordUtils::LoadString(row, "alliance_id", "");
            board->leaderboard.push_back(std::move(entry));
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning(std::string("a board row is skipped: ") + e.what());
        }
    }
    return board;
}

std::shared_ptr<QFBattleLogEntry> ParseBattleLogRow(const Engine::Json::Value& element) {
    if (!element.is_string()) {
        throw OrvCore::InvalidCastException("a battle-log row that is no text");
    }
    std::string error;
    // The row is JSON text inside the JSON reply, so it needs a parse of its own before its keys
    // can be read.
    const auto parsed = Engine::Json::TryParse(element.as_string(), &error);
    if (!parsed) {
        throw OrvCore::FormatException("a battle-log row that is no JSON: " + error);
    }
    const Object& o = Record(*parsed, "a battle-log row");
    auto entry = std::make_shared<QFBattleLogEntry>();
    entry->win = Flag(o, "win", false);
    // Flag cannot tell a missing key from a false one, hence the separate test. A "win" that is
    // present but null passes and counts as a loss.
    if (!o.contains("win")) {
        throw OrvCore::KeyNotFoundException("missing win");
    }
    const auto stamp = RJRecordUtils::LoadString(o, "timestamp");
    if (!stamp) {
        throw OrvCore::KeyNotFoundException("missing timestamp");
    }
    entry->battleTime = Engine::DateTime::SpecifyKind(
        OrvCore::RJUtils::ParseDateTime(*stamp, Engine::DateTime()), Engine::DateTimeKind::Utc);
    // The key must be present, but its value may be null, which becomes an empty id.
    if (!o.contains("revenge_id")) {
        throw OrvCore::KeyNotFoundException("missing revenge_id");
    }
    entry->revengeId = RJRecordUtils::LoadString(o, "revenge_id").value_or("");
    entry->rankpointdelta = RJRecordUtils::LoadInt(o, "elo_delta");
    entry->opponentrankpoint = RJRecordUtils::LoadInt(o, "opponent_elo");
    // Without an explicit flag, a row with a revenge id is taken as a defence, so the id has to be
    // read first.
    entry->defender = Flag(o, "defender", !entry->revengeId.empty());
    entry->elosnapshot = RJRecordUtils::LoadInt(o, "current_elo");
    entry->read = Flag(o, "read", true);
    // The player's talent travels with the league: without a league it is not read.
    entry->currentLeagueName = RJRecordUtils::LoadString(o, "my_league_id", "");
    entry->totalplayertalent =
        o.contains("my_league_id") ? RJRecordUtils::LoadInt(o, "total_player_talent", 0) : 0;
    // A missing or null list leaves the entry's wrestlers untouched; any other value replaces
    // them, if only with an empty list.
    if (const Value* wrestlers = o.if_contains("wrestlers"); wrestlers && !wrestlers->is_null()) {
        std::vector<std::string> ids;
        if (wrestlers->is_string()) {
            std::string text(wrestlers->as_string());
            // The list may also arrive as text. Brackets and quotes are stripped and the rest is
            // cut at commas: ["12","7"] becomes 12,7 and gives the ids 12 and 7, while [] becomes
            // empty text and gives none.
            std::erase_if(text, [](char c) { return c == '[' || c == ']' || c == '"'; });
            std::size_t start = 0;
            while (!text.empty() && start <= text.size()) {
                const std::size_t comma = text.find(',', start);
                ids.push_back(
                    text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
                if (comma == std::string::npos) {
                    break;
                }
                start = comma + 1;
            }
        } else if (wrestlers->is_array()) {
            for (const Value& id : wrestlers->as_array()) {
                ids.push_back(id.is_string() ? std::string(id.as_string()) : Engine::Json::ToText(id));
            }
        }
        entry->wrestlers = std::move(ids);
    }
    auto opponent = std::make_shared<QFOpponentData>();
    opponent->playerName = RJRecordUtils::LoadString(o, "opponent_name").value_or("");
    opponent->currentLeagueName = RJRecordUtils::LoadString(o, "opponent_league_id").value_or("");
    opponent->talent = RJRecordUtils::LoadInt(o, "opponent_talent");
    opponent->ID = RJRecordUtils::LoadString(o, "opponent_id").value_or("");
    const auto data = RJRecordUtils::LoadString(o, "opponent_data");
    if (!data) {
        throw OrvCore::KeyNotFoundException("missing opponent_data");
    }
    // The loadout is encoded once more as text within the row, so this is a third level of
    // parsing. Only a list is accepted.
    const auto loadout = Engine::Json::TryParse(*data);
    if (!loadout || !loadout->is_array()) {
        throw OrvCore::FormatException("opponent_data is no loadout list");
    }
    opponent->characterData = OrvCore::PVPRecords::ParsePVPLoadout(loadout->as_array());
    opponent->numCharacters = int(opponent->characterData.size());
    entry->opponent = std::move(opponent);
    return entry;
}

// A null element raises here too, unlike on a board, where it is passed over.
std::shared_ptr<QFBattleLog> ParseBattleLog(const Engine::Json::Array& rows) {
    auto log = std::make_shared<QFBattleLog>();
    for (const Value& row : rows) {
        log->AddEntry(ParseBattleLogRow(row));
    }
    return log;
}

Percents WinLossPercents(int wins, int losses) {
    const int races = wins + losses;
    if (races <= 0) {
        return {};
    }
    // With 1 win and 7 losses the share is 12.5, which rounds to 12 and leaves 88 for losses.
    // Taking the loss share from 100 keeps the pair from adding up to 99 or 101.
    const double share = double(wins) / double(races) * 100.0;
    const int win = int(std::nearbyint(share)); // the default rounding: halves to even
    return {win, 100 - win};
}

LogCounts Count(const QFBattleLog* log) {
    LogCounts counts;
    if (!log || !log->Entries) {
        return counts;
    }
    for (const auto& row : *log->Entries) {
        (row->defender ? counts.defence : counts.offence) += 1;
        if (!row->read) {
            ++counts.unread;
        }
    }
    return counts;
}

} // namespace PVPBoards

PVPLeaderboardCache::Names& PVPLeaderboardCache::Map() {
    static Names names;
    return names;
}

// Works in two passes: every delta is settled against the store as it stood before the call, and
// only then are old names dropped and new ones added. A name evicted by this very board therefore
// still gets its delta.
void PVPLeaderboardCache::ApplyRankDelta(std::vector<QFLeaderboardEntry>& rows) {
    Names& names = Map();
    std::vector<const QFLeaderboardEntry*> fresh;
    for (QFLeaderboardEntry& row : rows) {
        if (const auto it = names.ranks.find(row.playername); it != names.ranks.end()) {
            // Negative means a climb: first seen at 8 and now at 5 gives -3. The stored rank stays
            // 8, so later boards are measured from it as well.
            row.rankpointdelta = row.rank - it->second.first;
        } else {
            row.rankpointdelta = 0;
            // The pointers stay valid because rows is not resized during the call.
            fresh.push_back(&row);
        }
    }
    if (fresh.size() + names.ranks.size() > capacity) {
        // With 990 names held and 30 fresh rows, 20 are dropped. The cap at the number held keeps
        // the loop from reading the front of an empty list.
        std::size_t drop = std::min(fresh.size() + names.ranks.size() - capacity, names.ranks.size());
        while (drop-- > 0) {
            // The map entry goes first, because its key is read from the list node that pop_front
            // destroys.
            names.ranks.erase(names.order.front());
            names.order.pop_front();
        }
    }
    for (const QFLeaderboardEntry* row : fresh) {
        // A name that occurs twice among the fresh rows is stored once, with the later row's rank.
        // Without this test it would enter the order list twice but the map only once, and the two
        // must match.
        if (auto it = names.ranks.find(row->playername); it != names.ranks.end()) {
            it->second.first = row->rank;
            continue;
        }
        names.order.push_back(row->playername);
        names.ranks.emplace(row->playername, std::make_pair(row->rank, std::prev(names.order.end())));
    }
}

std::size_t PVPLeaderboardCache::Size() {
    return Map().ranks.size();
}

void PVPLeaderboardCache::Clear() {
    Map().ranks.clear();
    Map().order.clear();
}
