/*
 * Runs the faction feud: finds the occurrence open now from the dated tables, lets members save
 * rosters and buy places on their faction's team, pairs full teams into brawls, scores races, and
 * pays prizes after the end. The store holds all the state as JSON text under "feud_" keys;
 * records are read into copies, changed and put back with SaveTeam, so a change that is not saved
 * is lost. No timer runs here: a due brawl or an ended feud is settled when a later call looks at
 * it. The entry points take FeudLock first, and the helpers assume it is held.
 */
#include "devserver/FeudRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/MailRoutes.h"
#include "devserver/PushHub.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JArray = Engine::Json::Array;
using JObject = Engine::Json::Object;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

// The code the client shows as the full-team popup.
constexpr int kTeamFull = -6006;
// A claim without a match end lapses after this long, so a client that crashed frees it.
constexpr std::int64_t kClaimLapse = 600;

int Code(E e) {
    return OrvCore::Number(e);
}

// One lock covers the whole feud because an operation reads and rewrites several keys that must
// agree, such as two teams and a total. It is recursive, so a thread that already holds it can
// enter another locking function without blocking itself.
std::recursive_mutex& FeudLock() {
    static std::recursive_mutex lock;
    return lock;
}

// ---- dates of the tables ---------------------------------------------------------------------

std::int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Counts years from March, so January and February belong to the year before and the leap day
    // comes last. Worked through for 2000-03-01: era 5, yoe 0, doy 0, doe 0, and 5 * 146097 -
    // 719468 = 11017 days since 1970-01-01.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return std::int64_t(era) * 146097 + std::int64_t(doe) - 719468;
}

// "MM/dd/yyyy HH:mm:ss" (UTC); none for another text.
std::optional<std::int64_t> TableTime(const std::string& text) {
    // All six numbers must be read and the month and day must lie in range, or the text counts as
    // no date. "03/01/2000 01:00:00" gives 11017 * 86400 + 3600 = 951872400.
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &mo, &d, &y, &h, &mi, &s) != 6 || mo < 1 || mo > 12 ||
        d < 1 || d > 31) {
        return std::nullopt;
    }
    return DaysFromCivil(y, unsigned(mo), unsigned(d)) * 86400 + h * 3600 + mi * 60 + s;
}

// The inverse of TableTime. Days round down before 1970 too, so the seconds of the day stay in
// 0..86399: for -1 the day is -1 and the second 86399, giving "12/31/1969 23:59:59". The fixed
// two-digit month and day matter, because OccurrenceOf cuts its id out of this text by position.
std::string TableText(std::int64_t unix) {
    const std::int64_t days = unix >= 0 ? unix / 86400 : (unix - 86399) / 86400;
    const std::int64_t secs = unix - days * 86400;
    // Civil from days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = std::int64_t(yoe) + era * 400 + (m <= 2);
    char out[40];
    std::snprintf(out, sizeof out, "%02u/%02u/%04lld %02lld:%02lld:%02lld", m, d, (long long)y,
                  (long long)(secs / 3600), (long long)(secs / 60 % 60), (long long)(secs % 60));
    return out;
}

std::string UtcText(std::int64_t unix) {
    return FormatUtcTime(Clock::TimePoint(std::chrono::seconds(unix)));
}

// A file that cannot be read, or that holds something other than an array, counts as an empty
// table. A missing feud table therefore means that no feud is on, not an error.
JArray TableRows(const ServerOptions& options, const char* file) {
    const auto rows = ReadJsonFile(options.dataDir / "blueprints" / file);
    return rows && rows->is_array() ? rows->as_array() : JArray();
}

std::string Text(const JValue& v) {
    return Engine::Json::Write(v);
}

// Empty text counts as no record. The code relies on this to delete: it stores "" under a key
// instead of removing it, as the route that removes a roster does. Broken JSON, or JSON that is
// not an object, reads as none as well.
std::optional<JObject> Kept(Store& store, const std::string& key) {
    const auto text = store.Get(key);
    auto parsed = text && !text->empty() ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_object() ? std::optional(parsed->as_object()) : std::nullopt;
}

// A missing, empty or broken list reads as an empty one, and entries that are not strings are left
// out. Callers add to the result and write the whole list back with PutList, so such entries are
// gone after the next write.
std::vector<std::string> KeptList(Store& store, const std::string& key) {
    const auto text = store.Get(key);
    const auto parsed = text && !text->empty() ? Engine::Json::TryParse(*text) : std::nullopt;
    std::vector<std::string> ids;
    if (parsed && parsed->is_array()) {
        for (const auto& v : parsed->as_array()) {
            if (v.is_string()) {
                ids.emplace_back(v.as_string());
            }
        }
    }
    return ids;
}

void PutList(Store& store, const std::string& key, const std::vector<std::string>& ids) {
    JArray list;
    for (const auto& id : ids) {
        list.emplace_back(id);
    }
    store.Put(key, Text(JValue(std::move(list))));
}

// Table cells may hold numbers as text, so "1.5" reads as 1.5. A text that std::stod cannot
// convert, or a value of another kind, gives the fallback.
double Number(const JValue* v, double fallback = 0) {
    if (!v) {
        return fallback;
    }
    if (v->is_number()) {
        return v->to_number<double>();
    }
    if (v->is_string()) {
        try {
            return std::stod(std::string(v->as_string()));
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

// ---- the occurrence --------------------------------------------------------------------------

struct Occurrence {
    // The table's id with the start date added, such as "X_20240309", so that each week of a
    // repeating feud has store keys of its own.
    std::string id;
    JObject row;
    // Unix seconds with prep <= start < end. The feud is found from prep on, which lets members
    // save rosters early, but JoinTeam waits for start.
    std::int64_t prep = 0, start = 0, end = 0;
    // In minutes; SettleBrawl multiplies it by 60.
    int warTimer = 0;
    int maxMembers = 1;
    int cost = 0;
    std::vector<std::string> currencies;
};

// The window of each schedule of the row, a weekly one moved onto the week holding now (or the
// next week's, while its preparation runs).
std::optional<Occurrence> OccurrenceOf(const JObject& row, std::int64_t now) {
    // PrepTime and StartTime serve only for the length of the preparation, which is then laid
    // before the start of each schedule. When a date is missing or the two are the wrong way
    // round, there is no preparation.
    const auto prepAt = TableTime(TextOf(row, "PrepTime"));
    const auto startAt = TableTime(TextOf(row, "StartTime"));
    const std::int64_t prepSpan = prepAt && startAt && *startAt >= *prepAt ? *startAt - *prepAt : 0;
    const auto* schedules = row.if_contains("schedules");
    if (!schedules || !schedules->is_array()) {
        return std::nullopt;
    }
    for (const auto& entry : schedules->as_array()) {
        if (!entry.is_array() || entry.as_array().size() < 2) {
            continue;
        }
        const auto& e = entry.as_array();
        const auto from = TableTime(e[0].is_string() ? std::string(e[0].as_string()) : "");
        const auto to = TableTime(e[1].is_string() ? std::string(e[1].as_string()) : "");
        const bool repeat = e.size() > 2 && e[2].is_bool() && e[2].as_bool();
        if (!from || !to || *to <= *from) {
            continue;
        }
        std::vector<std::int64_t> shifts = {0};
        if (repeat) {
            const std::int64_t week = 7 * 86400;
            const std::int64_t offset = now - *from;
            // Whole weeks from the schedule's start to now, rounded down on both sides of zero.
            // Ten days after the start gives 864000 / 604800 = 1; one day before it gives -1.
            // Trying that week and the next finds a window still open as well as one whose
            // preparation has begun.
            const std::int64_t weeks = offset >= 0 ? offset / week : -((-offset + week - 1) / week);
            shifts = {weeks * week, (weeks + 1) * week};
        }
        for (const std::int64_t shift : shifts) {
            const std::int64_t start = *from + shift, end = *to + shift;
            // The end is exclusive here, and SettleEnded pays from now >= end on, so at any second
            // an occurrence is either open or due for settling, not both.
            if (start - prepSpan <= now && now < end) {
                Occurrence o;
                o.row = row;
                o.start = start;
                o.end = end;
                o.prep = start - prepSpan;
                // TableText gives "MM/dd/yyyy ...", so the three cuts yield yyyy, MM and dd: a
                // start on 03/09/2024 adds "_20240309". The id goes into the store keys, so
                // changing its form would part a running feud from its records.
                o.id = TextOf(row, "FactionWarID") + "_" + TableText(start).substr(6, 4) +
                       TableText(start).substr(0, 2) + TableText(start).substr(3, 2);
                o.warTimer = int(Number(row.if_contains("WarTimer")));
                o.maxMembers = std::max(1, int(Number(row.if_contains("MaxMemberPerWar"), 1)));
                o.cost = int(Number(row.if_contains("CostAmt")));
                // "A,B": the currencies a ticket may be paid in.
                const std::string list = TextOf(row, "CostCurrencies");
                // "A, B" yields "A" and "B": blanks are trimmed and empty parts dropped. An empty
                // list passes the loop once, adds nothing and leaves no currency, and then
                // JoinTeam refuses every ticket.
                for (std::size_t at = 0; at <= list.size();) {
                    const std::size_t comma = std::min(list.find(',', at), list.size());
                    std::string id = list.substr(at, comma - at);
                    id.erase(0, id.find_first_not_of(' '));
                    id.erase(id.find_last_not_of(' ') + 1);
                    if (!id.empty()) {
                        o.currencies.push_back(id);
                    }
                    at = comma + 1;
                }
                return o;
            }
        }
    }
    return std::nullopt;
}

// The first table row with an open window wins. The first sight of an occurrence also writes it
// down: its id joins the list and its row and window are kept. PreviousFeud and SettleEnded work
// from these kept copies, so they still find a feud that has since left the table. An occurrence
// that no call meets while it is open is not recorded, and so is not settled either.
std::optional<Occurrence> CurrentFeud(const ServerOptions& options, Store& store) {
    const std::int64_t now = options.clock->NowUnixSeconds();
    for (const auto& row : TableRows(options, "db_FactionWars.json")) {
        if (!row.is_object()) {
            continue;
        }
        if (auto o = OccurrenceOf(row.as_object(), now)) {
            auto seen = KeptList(store, "feud_occurrences");
            if (std::find(seen.begin(), seen.end(), o->id) == seen.end()) {
                seen.push_back(o->id);
                PutList(store, "feud_occurrences", seen);
                store.Put("feud_occurrence/" + o->id, Text(JValue(o->row)));
                store.Put("feud_window/" + o->id, Text(JValue(JArray{JValue(o->start), JValue(o->end), JValue(o->warTimer)})));
            }
            return o;
        }
    }
    return std::nullopt;
}

// The record the client reads: the row with the occurrence's id and times.
JObject FeudData(const Occurrence& o) {
    // The schedules are dropped and the three dates replaced by those of this occurrence, because
    // the row's own dates may belong to an earlier week. The id sent is the one with the date,
    // which SaveRoster then expects back.
    JObject data = o.row;
    data.erase("schedules");
    data["FactionWarID"] = o.id;
    data["PrepTime"] = TableText(o.prep);
    data["StartTime"] = TableText(o.start);
    data["EndTime"] = TableText(o.end);
    return data;
}

// The latest occurrence the store has seen before the one given (by the order first seen),
// rebuilt from the row and window kept for it.
std::optional<Occurrence> PreviousFeud(Store& store, const std::string& currentId) {
    // With an empty currentId no entry is skipped, so between feuds this is the last one seen.
    // Entries whose row or window cannot be read are passed over. The cost, currencies and member
    // limit keep their defaults here; use the result for its id, row and times only.
    const auto seen = KeptList(store, "feud_occurrences");
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
        if (*it == currentId) {
            continue;
        }
        const auto row = Kept(store, "feud_occurrence/" + *it);
        const auto window = store.Get("feud_window/" + *it);
        const auto parsed = window ? Engine::Json::TryParse(*window) : std::nullopt;
        if (!row || !parsed || !parsed->is_array() || parsed->as_array().size() < 3) {
            continue;
        }
        const auto& w = parsed->as_array();
        Occurrence o;
        o.id = *it;
        o.row = *row;
        o.start = w[0].to_number<std::int64_t>();
        o.end = w[1].to_number<std::int64_t>();
        o.warTimer = int(w[2].to_number<std::int64_t>());
        const auto prepAt = TableTime(TextOf(*row, "PrepTime"));
        const auto startAt = TableTime(TextOf(*row, "StartTime"));
        o.prep = o.start - (prepAt && startAt && *startAt >= *prepAt ? *startAt - *prepAt : 0);
        return o;
    }
    return std::nullopt;
}

// ---- keys ------------------------------------------------------------------------------------

std::string RosterKey(const std::string& feud, const std::string& player) {
    return "feud_roster/" + feud + "/" + player;
}
std::string TeamKey(const std::string& feud, const std::string& team) {
    return "feud_team/" + feud + "/" + team;
}
// Points to the team a faction currently fields. SettleBrawl empties it when a brawl ends, and
// that is what lets JoinTeam form the faction's next team.
std::string FactionTeamKey(const std::string& feud, const std::string& faction) {
    return "feud_faction_team/" + feud + "/" + faction;
}
std::string TeamsKey(const std::string& feud) {
    return "feud_teams/" + feud;
}
std::string TotalKey(const std::string& feud, const std::string& faction) {
    return "feud_total/" + feud + "/" + faction;
}

// What the rules need to do their work, held by reference. The routes keep one Ctx for as long as
// they are registered, so the options, store and hub must outlive the HTTP server.
struct Ctx {
    const ServerOptions& options;
    Store& store;
    PushHub& push;
};

// An empty id gives none without asking the store. Callers lean on this: a team without a rival
// has the opponent_id "", so looking up its rival simply finds nothing.
std::optional<JObject> TeamById(Ctx& c, const std::string& feud, const std::string& team) {
    return team.empty() ? std::nullopt : Kept(c.store, TeamKey(feud, team));
}

void SaveTeam(Ctx& c, const std::string& feud, const JObject& team) {
    c.store.Put(TeamKey(feud, TextOf(team, "team_id")), Text(JValue(team)));
}

std::optional<JObject> FactionTeam(Ctx& c, const std::string& feud, const std::string& faction) {
    if (faction.empty()) {
        return std::nullopt;
    }
    const auto id = c.store.Get(FactionTeamKey(feud, faction));
    return id ? TeamById(c, feud, *id) : std::nullopt;
}

// Sends the same text to the player channel of each member listed in the record passed in, not in
// the stored one. Someone just removed from that list therefore hears nothing, and someone just
// added does.
void Notify(Ctx& c, const JObject& team, JArray message) {
    const std::string text = Text(JValue(std::move(message)));
    for (const auto& m : team.at("members").as_array()) {
        c.push.Publish("user_" + std::string(m.as_string()), text);
    }
}

// The message is [type number, 0, items...], with the items in the order given.
JArray Push(T type, std::vector<JValue> items) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(0);
    for (auto& i : items) {
        m.push_back(std::move(i));
    }
    return m;
}

// The opponent's id stays on the record after the brawl, so a finished team is still matched. Ask
// Ended as well where the difference matters.
bool Matched(const JObject& team) {
    return !TextOf(team, "opponent_id").empty();
}

bool Ended(const JObject& team) {
    const auto* e = team.if_contains("ended");
    return e && e->is_bool() && e->as_bool();
}

// A live claim on the lineup: made within the lapse and not released.
const JObject* LiveClaim(const JObject& team, const std::string& lineup, std::int64_t now) {
    // A claim made at second 1000 is live up to 1599 and gone at 1600. Lapsed claims may stay in
    // the record, so the presence of an entry proves nothing; go through this function. The
    // pointer leads into the team and is good only while that copy lives unchanged.
    const auto* claims = team.if_contains("claims");
    const auto* claim = claims && claims->is_object() ? claims->as_object().if_contains(lineup) : nullptr;
    if (!claim || !claim->is_object() || now - std::int64_t(IntOf(claim->as_object().if_contains("at"))) >= kClaimLapse) {
        return nullptr;
    }
    return &claim->as_object();
}

// The racers of a member's lineup with their stored HP: [{"ID", "CurrentHP", "base"}].
JArray* LineupRacers(JObject& team, const std::string& member, const std::string& lineup) {
    // The pointer leads into the team passed in: changes made through it count once that team is
    // saved. The order of the racers is that of the roster's slots, null for an empty one, and
    // FeudMatchEnd matches its damage list to it by position.
    auto* data = team["team_data"].as_object().if_contains(member);
    if (!data || !data->is_array()) {
        return nullptr;
    }
    for (auto& l : data->as_array()) {
        if (l.is_object() && TextOf(l.as_object(), "ID") == lineup) {
            return &l.as_object()["Characters"].as_array();
        }
    }
    return nullptr;
}

// Counts the racers with HP above 0 over all members and lineups of the team. Empty slots are null
// and count nothing. SettleBrawl takes a result of 0 as a wiped-out side.
int Standing(const JObject& team) {
    int count = 0;
    if (const auto* data = team.if_contains("team_data"); data && data->is_object()) {
        for (const auto& member : data->as_object()) {
            if (!member.value().is_array()) {
                continue;
            }
            for (const auto& l : member.value().as_array()) {
                for (const auto& r : l.as_object().at("Characters").as_array()) {
                    count += r.is_object() && IntOf(r.as_object().if_contains("CurrentHP")) > 0 ? 1 : 0;
                }
            }
        }
    }
    return count;
}

// Ends the brawl of a team and its rival once: on the war timer, or when a side has no racer
// standing (the side with racers wins, else the higher score).
void SettleBrawl(Ctx& c, const Occurrence& o, JObject& team) {
    // Does nothing for a team without a rival, for a finished brawl, or while the rival's record
    // cannot be read, so it may be called at any time. It changes the caller's team in place but
    // works on a stored copy of the rival: save both sides before calling, or the rival's latest
    // HP is missed.
    if (!Matched(team) || Ended(team)) {
        return;
    }
    auto rival = TeamById(c, o.id, TextOf(team, "opponent_id"));
    if (!rival || Ended(*rival)) {
        return;
    }
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    const std::int64_t start = IntOf(team.if_contains("brawl_start_ts"));
    const int own = Standing(team), theirs = Standing(*rival);
    // With a start at 1000 and a timer of 30 the time is up at 1000 + 30 * 60 = 2800. Before that,
    // the brawl goes on while both sides have a racer standing.
    const bool timeUp = now >= start + std::int64_t(o.warTimer) * 60;
    if (!timeUp && own > 0 && theirs > 0) {
        return;
    }
    const long long ownScore = IntOf(team.if_contains("faction_score"));
    const long long rivalScore = IntOf(rival->if_contains("faction_score"));
    bool won = false;
    // A side without racers loses whatever the scores are: 500 points with nobody standing lose to
    // 20 points with one racer left. Both results are worked out separately, so when both sides
    // are down, or the scores are equal at the end of the time, neither side has won.
    if (own == 0 || theirs == 0) {
        won = own > 0;
    } else {
        won = ownScore > rivalScore;
    }
    const bool rivalWon = (own == 0 || theirs == 0) ? theirs > 0 : rivalScore > ownScore;
    for (const auto& [side, win] : {std::pair{&team, won}, std::pair{&*rival, rivalWon}}) {
        (*side)["ended"] = true;
        (*side)["is_active"] = false;
        (*side)["result"] = win ? "win" : "lose";
        (*side)["claims"] = JObject();
        // Three writes go together for each side: the finished record, the emptied pointer to the
        // faction's team, and the id kept as its previous team. Without the second the faction
        // could not form a new team; without the third EndBrawl and State could not find the
        // result.
        SaveTeam(c, o.id, *side);
        c.store.Put(FactionTeamKey(o.id, TextOf(*side, "syndicate_id")), "");
        c.store.Put("feud_previous_team/" + o.id + "/" + TextOf(*side, "syndicate_id"), TextOf(*side, "team_id"));
    }
    Notify(c, team, Push(T::FF_END_BRAWL_BROADCAST, {JValue(TextOf(team, "team_id"))}));
    Notify(c, *rival, Push(T::FF_END_BRAWL_BROADCAST, {JValue(TextOf(*rival, "team_id"))}));
}

// Each team is read afresh, so when the first of a pair is settled, its rival is then read as
// ended and left alone. One brawl is thus settled and announced once, though both of its teams are
// in the list.
void SettleAll(Ctx& c, const Occurrence& o) {
    for (const auto& id : KeptList(c.store, TeamsKey(o.id))) {
        if (auto team = TeamById(c, o.id, id)) {
            SettleBrawl(c, o, *team);
        }
    }
}

// Two waiting teams of different factions meet: the first to wait, against the earliest other
// faction's team, drawn by the feud's seed among teams that started waiting together.
void Matchmake(Ctx& c, const Occurrence& o) {
    std::vector<JObject> waiting;
    for (const auto& id : KeptList(c.store, TeamsKey(o.id))) {
        auto team = TeamById(c, o.id, id);
        // matchmaker_ts is set when a team fills up and returned to 0 when a member leaves, so
        // only full teams wait here.
        if (team && !Matched(*team) && !Ended(*team) && IntOf(team->if_contains("matchmaker_ts")) > 0) {
            waiting.push_back(std::move(*team));
        }
    }
    // A stable sort keeps teams that began waiting in the same second in the order they were
    // formed, which makes the pairing repeatable.
    std::stable_sort(waiting.begin(), waiting.end(), [](const JObject& a, const JObject& b) {
        return IntOf(a.if_contains("matchmaker_ts")) < IntOf(b.if_contains("matchmaker_ts"));
    });
    while (waiting.size() >= 2) {
        JObject first = waiting.front();
        std::vector<std::size_t> rivals;
        long long earliest = -1;
        for (std::size_t i = 1; i < waiting.size(); ++i) {
            if (TextOf(waiting[i], "syndicate_id") == TextOf(first, "syndicate_id")) {
                continue;
            }
            const long long ts = IntOf(waiting[i].if_contains("matchmaker_ts"));
            // The list is sorted, so the first team of another faction sets the earliest time and
            // only teams with that same time join it. With A at 100, B and C at 120 and D at 130,
            // the rivals for A are B and C.
            if (earliest < 0 || ts == earliest) {
                earliest = ts;
                rivals.push_back(i);
            }
        }
        // Stopping is right here: no rival for the first team means that all the waiting teams
        // belong to its faction, so no later pair is possible either.
        if (rivals.empty()) {
            return;
        }
        // The draw depends on the feud and team ids alone, not on a random source, so within one
        // run of the program the same waiting teams give the same rival.
        const std::size_t seed = std::hash<std::string>{}(o.id + "/" + TextOf(first, "team_id"));
        const std::size_t pick = rivals[seed % rivals.size()];
        JObject rival = waiting[pick];
        const std::int64_t now = c.options.clock->NowUnixSeconds();
        first["opponent_id"] = TextOf(rival, "team_id");
        rival["opponent_id"] = TextOf(first, "team_id");
        for (JObject* side : {&first, &rival}) {
            (*side)["is_active"] = true;
            (*side)["brawl_start_ts"] = now;
            SaveTeam(c, o.id, *side);
        }
        // Both records are stored by now, so a client that asks for the state as soon as it hears
        // of the match finds the brawl. Each side is told the other's faction and team, and then
        // its own team.
        for (const auto& [side, other] : {std::pair{&first, &rival}, std::pair{&rival, &first}}) {
            Notify(c, *side,
                   Push(T::FEUD_MATCH_FOUND, {JValue(TextOf(*other, "syndicate_id")), JValue(TextOf(*other, "team_id")),
                                              JValue(""), JValue(TextOf(*side, "team_id"))}));
        }
        // The rival goes first. Its index is at least 1, so it is still correct here; removing the
        // front element first would shift it by one.
        waiting.erase(waiting.begin() + std::ptrdiff_t(pick));
        waiting.erase(waiting.begin());
    }
}

// ---- what the client reads -------------------------------------------------------------------

// A team as the client parses it; claims as the brawl progress carries them are left out.
JObject ClientTeam(const JObject& team) {
    // Works on a copy, as the stored team needs these entries. The result of a finished brawl
    // stays in, and is_active tells the client whether one is running.
    JObject t = team;
    t.erase("claims");
    t.erase("ended");
    t.erase("tickets");
    return t;
}

// The client gets the lineups as bare lists of racer ids. The lineup ids stay behind; JoinTeam
// copies those into the team instead.
JObject ClientRoster(const JObject& roster) {
    JObject r;
    r["RosterUID"] = TextOf(roster, "lineup_id");
    r["Talent"] = IntOf(roster.if_contains("total_talent"));
    JArray lineups;
    if (const auto* list = roster.if_contains("lineups"); list && list->is_array()) {
        for (const auto& l : list->as_array()) {
            lineups.push_back(l.as_object().at("wrestler_ids"));
        }
    }
    r["Wrestlers"] = std::move(lineups);
    return r;
}

// Claims and health of both teams, health as HP for the asker's side and as a fraction for the
// rival's.
JObject BrawlProgress(const JObject& own, const JObject* rival, std::int64_t now) {
    // The health of each member stands directly under the member's id, beside "start_ts" and
    // "claim_data", and is keyed by racer over all the member's lineups. Claims are keyed by
    // member and then by lineup. A null rival is allowed and leaves only the asker's side.
    JObject progress;
    progress["start_ts"] = IntOf(own.if_contains("brawl_start_ts"));
    JObject claims;
    for (const auto& [team, fraction] : {std::pair{&own, false}, std::pair{rival, true}}) {
        if (!team) {
            continue;
        }
        const auto& data = team->at("team_data").as_object();
        for (const auto& member : data) {
            JObject memberClaims, health;
            for (const auto& l : member.value().as_array()) {
                const std::string lineup = TextOf(l.as_object(), "ID");
                JObject claim;
                const JObject* live = LiveClaim(*team, lineup, now);
                claim["claimed"] = live != nullptr;
                if (live) {
                    claim["claimed_by"] = TextOf(*live, "claimed_by");
                    claim["claimed_with"] = TextOf(*live, "claimed_with");
                }
                memberClaims[lineup] = std::move(claim);
                for (const auto& r : l.as_object().at("Characters").as_array()) {
                    if (!r.is_object()) {
                        continue;
                    }
                    const double hp = double(IntOf(r.as_object().if_contains("CurrentHP")));
                    // At least 1, so a racer without a base does not cause a division by zero.
                    // With 250 HP left of 1000, the asker's own racer shows 250 and a rival's
                    // 0.25.
                    const double base = std::max(1.0, double(IntOf(r.as_object().if_contains("base"))));
                    JObject entry;
                    entry["health_pct"] = fraction ? JValue(hp / base) : JValue(std::int64_t(hp));
                    health[TextOf(r.as_object(), "ID")] = std::move(entry);
                }
            }
            claims[std::string(member.key())] = std::move(memberClaims);
            progress[std::string(member.key())] = std::move(health);
        }
    }
    progress["claim_data"] = std::move(claims);
    return progress;
}

std::string ReachedKey(const std::string& feud, const std::string& faction) {
    return "feud_total_reached/" + feud + "/" + faction;
}

// The order in which factions reached their present totals: a counter the store keeps, so a
// tie goes to the faction that got there first, also across restarts.
void MarkReached(Store& store, const std::string& feud, const std::string& faction) {
    // One counter runs for all feuds, which is enough because only the order of the numbers is
    // compared. FeudMatchEnd calls this only when points were added, so a race worth nothing does
    // not cost a faction its place in a tie.
    const long long next = std::atoll(store.Get("feud_total_reached_counter").value_or("0").c_str()) + 1;
    store.Put("feud_total_reached_counter", std::to_string(next));
    store.Put(ReachedKey(feud, faction), std::to_string(next));
}

// The board of an ended occurrence, as frozen at its end; none while it runs.
std::optional<JArray> FrozenBoard(Store& store, const std::string& feud) {
    const auto text = store.Get("feud_final/" + feud);
    const auto parsed = text ? Engine::Json::TryParse(*text) : std::nullopt;
    return parsed && parsed->is_array() ? std::optional<JArray>(parsed->as_array()) : std::nullopt;
}

// The factions of the occurrence with a total above 0, highest first, a tie to the faction that
// reached its total first, ranked 1..n, each as the client's board reads it.
JArray LiveFactionBoard(Ctx& c, const std::string& feud) {
    struct Row {
        long long score = 0, reached = 0;
        JObject row;
    };
    std::vector<Row> rows;
    // The list holds the factions that have formed a team in this feud. One without points is left
    // out, and one whose record is gone is shown under its id with no members.
    for (const auto& faction : KeptList(c.store, "feud_factions/" + feud)) {
        const auto total = c.store.Get(TotalKey(feud, faction));
        const long long score = total ? std::atoll(total->c_str()) : 0LL;
        if (score <= 0) {
            continue;
        }
        const auto record = FactionRecord(c.store, faction);
        JObject row;
        row["id"] = faction;
        row["name"] = record ? TextOf(*record, "syndicate_name") : faction;
        row["syndicate_symbol"] = record ? TextOf(*record, "syndicate_symbol") : std::string();
        row["syndicate_level"] = record && record->contains("syndicate_level") ? IntOf(record->if_contains("syndicate_level")) : 1LL;
        row["member_count"] = record && record->contains("member_ids") && record->at("member_ids").is_array()
                                  ? std::int64_t(record->at("member_ids").as_array().size())
                                  : std::int64_t(0);
        row["score"] = score;
        const long long reached = std::atoll(c.store.Get(ReachedKey(feud, faction)).value_or("0").c_str());
        rows.push_back({score, reached, std::move(row)});
    }
    // With 50 points reached as number 7, 50 reached as number 4 and 80 points, the order is 80,
    // then the 50 of number 4, then that of number 7. They are ranked 1, 2 and 3; tied factions do
    // not share a rank, so a prize tier covers a definite set of factions.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.score != b.score ? a.score > b.score : a.reached < b.reached;
    });
    JArray board;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].row["rank"] = std::int64_t(i + 1);
        board.emplace_back(std::move(rows[i].row));
    }
    return board;
}

// A frozen board wins over the live totals, so what players see after the end is what the prizes
// were paid by, even if a faction is renamed later.
JArray FactionBoard(Ctx& c, const std::string& feud) {
    if (auto frozen = FrozenBoard(c.store, feud)) {
        return std::move(*frozen);
    }
    return LiveFactionBoard(c, feud);
}

// Every member who held a place on one of the faction's teams in the occurrence, in the order
// they first joined one, with the war score summed over those teams.
std::vector<std::pair<std::string, long long>> FactionMembersOf(Ctx& c, const std::string& feud, const std::string& faction) {
    // Goes by the faction written on the team, not by the player's present one, so someone who has
    // left the faction since still counts. A place given up through LeaveTeam is no longer in the
    // record and does not count. With 30 points on one team and 20 on a later one a member has 50;
    // a member with 0 points is listed too, and can get a prize.
    std::vector<std::pair<std::string, long long>> members;
    for (const auto& teamId : KeptList(c.store, TeamsKey(feud))) {
        const auto team = TeamById(c, feud, teamId);
        if (!team || TextOf(*team, "syndicate_id") != faction) {
            continue;
        }
        const auto& ids = team->at("members").as_array();
        const auto& scores = team->at("user_scores").as_array();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string id = ids[i].is_string() ? std::string(ids[i].as_string()) : std::string();
            const long long score = i < scores.size() ? IntOf(&scores[i]) : 0;
            auto it = std::find_if(members.begin(), members.end(), [&id](const auto& m) { return m.first == id; });
            if (it == members.end()) {
                members.emplace_back(id, score);
            } else {
                it->second += score;
            }
        }
    }
    return members;
}

// The asker's faction's members of the occurrence by their war score, highest first, with name,
// player level and faction role.
JArray MemberBoard(Ctx& c, const std::string& feud, const std::string& faction) {
    JArray board;
    if (faction.empty()) {
        return board;
    }
    auto members = FactionMembersOf(c, feud, faction);
    // Stable, so members with equal scores keep the order in which they first joined. As on the
    // faction board, they get different ranks.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto record = FactionRecord(c.store, faction);
    const JObject* roles = record && record->contains("roles") && record->at("roles").is_object() ? &record->at("roles").as_object() : nullptr;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& [id, score] = members[i];
        JObject row;
        row["rank"] = std::int64_t(i + 1);
        row["id"] = id;
        row["name"] = c.store.Get("display_name_of_player/" + id).value_or(id);
        row["level"] = std::int64_t(PlayerRankAt(c.options, RankXp(LoadHoldings(c.store, c.options, id))));
        row["role"] = roles ? TextOf(*roles, id) : std::string();
        row["score"] = score;
        board.emplace_back(std::move(row));
    }
    return board;
}

// ---- rules -----------------------------------------------------------------------------------

using Rule = std::function<std::string(Ctx&, const Occurrence&, const std::string& player, JObject& holdings,
                                       const Form&, bool& changed)>;

// The slot count of each of the feud's lineup templates, in template order; a template the
// slot table does not hold counts no slot.
std::vector<long long> FeudSlotCounts(const ServerOptions& options, const Occurrence& o) {
    // Returns one count for each template the row names, so the size of the result is also the
    // number of lineups a roster may have. A named template missing from the slot table still adds
    // its 0; leaving it out would shift the counts of the templates after it.
    const JArray slotRows = TableRows(options, "db_FightCardSlot.json");
    std::vector<long long> counts;
    for (const char* key : {"FightCardSlot_1", "FightCardSlot_2", "FightCardSlot_3"}) {
        const std::string id = TextOf(o.row, key);
        if (id.empty()) {
            continue;
        }
        long long slots = 0;
        for (const auto& row : slotRows) {
            if (row.is_object() && TextOf(row.as_object(), "SlotID") == id) {
                slots = std::max<long long>(0, IntOf(row.as_object().if_contains("Slots")));
                break;
            }
        }
        counts.push_back(slots);
    }
    return counts;
}

// A member's feud roster: one team per template of the feud, each no longer than its template's
// slots, naming only racers the member owns that no fight card holds, each once ("" for an empty
// slot). The talent is the stored racers' own; what the client says it is counts for nothing.
// Anything else is refused and the stored roster stays as it was.
std::string SaveRoster(Ctx& c, const Occurrence& o, const std::string& player, JObject& holdings, const Form& form,
                       bool&) {
    // Works in two stages: the whole form is checked while the new roster is built, and the store
    // is written only at the end, so a refusal half-way changes nothing. The holdings are only
    // read. A team joined earlier keeps the lineups copied into it, so saving again affects the
    // next team, not the current one.
    const auto refuse = [] { return MessageAnswer(T::SAVE_FEUD_ROSTER, Code(E::INVALIDINPUT)); };
    if (FormText(form, "faction_feud_id") != o.id) {
        return refuse();
    }
    const auto lineups = Engine::Json::TryParse(FormText(form, "wrestler_ids"));
    const std::vector<long long> slotCounts = FeudSlotCounts(c.options, o);
    if (!lineups || !lineups->is_array() || lineups->as_array().empty() ||
        lineups->as_array().size() > slotCounts.size()) {
        return refuse();
    }
    JArray kept;
    std::vector<std::string> seen;
    long long talent = 0;
    for (const auto& lineup : lineups->as_array()) {
        // kept grows by one for each accepted lineup, so its size is the index of the lineup being
        // checked. The size check above keeps that index inside slotCounts.
        if (!lineup.is_array() || static_cast<long long>(lineup.as_array().size()) > slotCounts[kept.size()]) {
            return refuse();
        }
        for (const auto& id : lineup.as_array()) {
            if (!id.is_string()) {
                return refuse();
            }
            const std::string named(id.as_string());
            if (named.empty()) {
                continue;
            }
            const JObject* record = CharacterRecord(holdings, named);
            const auto* locked = record ? record->if_contains("InFightCard") : nullptr;
            // seen spans all the lineups, so one racer cannot stand in two of them. Empty slots
            // were skipped above and may repeat.
            if (!record || (locked && locked->is_bool() && locked->as_bool()) ||
                std::find(seen.begin(), seen.end(), named) != seen.end()) {
                return refuse();
            }
            seen.push_back(named);
            talent += IntOf(record->if_contains("Talent"));
        }
        JObject entry;
        // The player's id and the index make the lineup id differ between the members of a team.
        // That is needed because claims are stored under the lineup id alone.
        entry["team_id"] = "lineup-" + player + "-" + std::to_string(kept.size());
        entry["wrestler_ids"] = lineup;
        kept.emplace_back(std::move(entry));
    }
    JObject roster;
    roster["user_id"] = player;
    roster["lineup_id"] = "roster-" + o.id + "-" + player;
    roster["total_talent"] = talent;
    roster["lineups"] = std::move(kept);
    c.store.Put(RosterKey(o.id, player), Text(JValue(roster)));
    return MessageAnswer(T::SAVE_FEUD_ROSTER, 0, {JValue(""), JValue(TextOf(roster, "lineup_id"))});
}

std::string JoinTeam(Ctx& c, const Occurrence& o, const std::string& player, JObject& holdings, const Form& form,
                     bool& changed) {
    // The checks come first and return without writing; the charge, the team and the pushes follow
    // only when all have passed. Keep that order, or a refused player could pay for a place or
    // leave an empty team behind.
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    const std::string faction = FactionOf(c.store, player);
    if (faction.empty()) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::SYNDICATENOTFOUND));
    }
    if (now < o.start || now >= o.end) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::INVALIDINPUT));
    }
    const auto roster = Kept(c.store, RosterKey(o.id, player));
    if (!roster) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::INVALIDINPUT));
    }
    auto team = FactionTeam(c, o.id, faction);
    if (team && std::find(team->at("members").as_array().begin(), team->at("members").as_array().end(),
                          JValue(player)) != team->at("members").as_array().end()) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::ALREADYEXISTS));
    }
    const std::string token = FormText(form, "currency_id");
    // The ticket must be paid in a currency the feud lists, and the choice is remembered in
    // currency_map. LeaveTeam gives back that same currency, and TokenBoost looks up its bonus for
    // the score.
    if (token.empty() || std::find(o.currencies.begin(), o.currencies.end(), token) == o.currencies.end()) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::INVALIDINPUT));
    }
    JObject& currency = Member(holdings, "currency");
    const long long have = IntOf(currency.if_contains(token));
    if (have < o.cost) {
        return MessageAnswer(T::JOIN_TEAM, Code(E::INSUFFICIENTFUNDS));
    }
    // A matched team takes nobody else even with a place free, as its rival is already set. The
    // same answer holds after the time is up, until the brawl has been settled.
    if (team && (Matched(*team) || int(team->at("members").as_array().size()) >= o.maxMembers)) {
        return MessageAnswer(T::JOIN_TEAM, kTeamFull);
    }
    // The first member creates the team. Its number is the length of the feud's team list plus 1,
    // and nothing here shortens that list, so numbers are not used twice: after two teams the next
    // is "-3".
    if (!team) {
        const auto record = FactionRecord(c.store, faction);
        auto teams = KeptList(c.store, TeamsKey(o.id));
        JObject t;
        // A faction forms a new team after each brawl of the feud.
        t["team_id"] = "team-" + o.id + "-" + std::to_string(teams.size() + 1);
        t["feud_id"] = o.id;
        t["syndicate_id"] = faction;
        t["syndicate_name"] = record ? TextOf(*record, "syndicate_name") : std::string();
        t["opponent_id"] = "";
        t["is_active"] = false;
        t["matchmaker_ts"] = 0;
        t["brawl_start_ts"] = -1;
        t["faction_score"] = 0;
        // These four arrays run in parallel: entry i of each belongs to the same member. JoinTeam
        // appends to all four and LeaveTeam removes the same index from all four.
        for (const char* list : {"members", "member_names", "member_roster_ids", "user_scores"}) {
            t[list] = JArray();
        }
        t["team_data"] = JObject();
        t["currency_map"] = JObject();
        t["talents"] = JObject();
        t["claims"] = JObject();
        team = std::move(t);
        teams.push_back(TextOf(*team, "team_id"));
        PutList(c.store, TeamsKey(o.id), teams);
        auto factions = KeptList(c.store, "feud_factions/" + o.id);
        if (std::find(factions.begin(), factions.end(), faction) == factions.end()) {
            factions.push_back(faction);
            PutList(c.store, "feud_factions/" + o.id, factions);
        }
        c.store.Put(FactionTeamKey(o.id, faction), TextOf(*team, "team_id"));
    }
    // The lineups with the racers' HP as the player's holdings keep them.
    JArray lineups;
    for (const auto& l : roster->at("lineups").as_array()) {
        JArray racers;
        for (const auto& id : l.as_object().at("wrestler_ids").as_array()) {
            // The racers are copied into the team, so the brawl wears down these copies and not
            // the player's holdings. A slot with no owned racer becomes null instead of being
            // skipped, which keeps the positions that race results refer to.
            const JObject* owned = CharacterRecord(holdings, std::string(id.as_string()));
            if (!owned) {
                racers.emplace_back(nullptr);
                continue;
            }
            JObject r = *owned;
            // A racer without a stored HP is at full health.
            const long long stored = IntOf(owned->if_contains("CurrentHP"));
            // The HP at joining also becomes the base that damage is measured by: a racer who
            // joins with 400 HP starts with base 400 and shows as fully healthy to the rival. One
            // without stored HP gets 1000 for both.
            const long long hp = stored > 0 ? stored : 1000;
            r["CurrentHP"] = hp;
            r["base"] = hp;
            racers.emplace_back(std::move(r));
        }
        JObject lineup;
        lineup["ID"] = TextOf(l.as_object(), "team_id");
        lineup["Characters"] = std::move(racers);
        lineups.emplace_back(std::move(lineup));
    }
    // Charges the ticket in the holdings of the current request; changed reports to the caller
    // that they were altered.
    currency[token] = have - o.cost;
    changed = true;
    const auto profile = c.store.Get("display_name_of_player/" + player);
    (*team)["members"].as_array().emplace_back(player);
    // A player who chose no name is shown none, never its id.
    (*team)["member_names"].as_array().emplace_back(profile.value_or(""));
    (*team)["member_roster_ids"].as_array().emplace_back(TextOf(*roster, "lineup_id"));
    (*team)["user_scores"].as_array().emplace_back(0);
    (*team)["team_data"].as_object()[player] = std::move(lineups);
    (*team)["currency_map"].as_object()[player] = token;
    (*team)["talents"].as_object()[player] = IntOf(roster->if_contains("total_talent"));
    // The size is taken after the player was added, so the member who fills the last place starts
    // the wait. A team that is not full is not offered to Matchmake.
    const bool full = int((*team)["members"].as_array().size()) >= o.maxMembers;
    if (full) {
        (*team)["matchmaker_ts"] = now;
    }
    SaveTeam(c, o.id, *team);
    // The members hear that their team changed; one without a team record reads the state again.
    Notify(c, *team, Push(T::UPDATE_TEAM, {JValue(TextOf(*team, "team_id"))}));
    if (full) {
        Notify(c, *team, Push(T::TEAM_JOINED_MATCHMAKER, {JValue(faction), JValue(TextOf(*team, "team_id"))}));
        // Runs on the stored teams, so the team had to be saved first. If a match is made, the
        // local copy is out of date afterwards and must not be saved again.
        Matchmake(c, o);
    }
    // Only the currency that was spent goes into the update; the others are as the client knows
    // them.
    JObject balance;
    balance[token] = have - o.cost;
    JArray payload;
    return UpdateThen("currency", std::move(balance), T::JOIN_TEAM, std::move(payload));
}

std::string LeaveTeam(Ctx& c, const Occurrence& o, const std::string& player, JObject& holdings, const Form&,
                      bool& changed) {
    // Allowed until a rival is found. A team that loses its last member stays in place as the
    // faction's team, and the next JoinTeam fills it instead of forming another.
    auto team = FactionTeam(c, o.id, FactionOf(c.store, player));
    if (!team || !team->at("team_data").as_object().contains(player)) {
        return MessageAnswer(T::LEAVE_TEAM, Code(E::INVALIDINPUT));
    }
    if (Matched(*team)) {
        return MessageAnswer(T::LEAVE_TEAM, Code(E::ALREADYFINISHED));
    }
    auto& members = (*team)["members"].as_array();
    std::size_t at = 0;
    // The index found in members serves for the parallel arrays below, which is why it is
    // determined before anything is erased.
    while (at < members.size() && members[at] != JValue(player)) {
        ++at;
    }
    for (const char* list : {"members", "member_names", "member_roster_ids", "user_scores"}) {
        auto& l = (*team)[list].as_array();
        if (at < l.size()) {
            l.erase(l.begin() + std::ptrdiff_t(at));
        }
    }
    (*team)["team_data"].as_object().erase(player);
    // Read before the entry is erased, since the refund below needs to know which currency was
    // paid.
    const std::string token = TextOf((*team)["currency_map"].as_object(), player);
    (*team)["currency_map"].as_object().erase(player);
    (*team)["matchmaker_ts"] = 0;
    // The wait was ended just above because the team is no longer full; without that Matchmake
    // could still pair it. The push goes to the members who remain.
    SaveTeam(c, o.id, *team);
    Notify(c, *team, Push(T::UPDATE_TEAM, {JValue(TextOf(*team, "team_id"))}));
    // The ticket goes back once: the map entry that held it is gone.
    JObject balance;
    if (!token.empty()) {
        JObject& currency = Member(holdings, "currency");
        currency[token] = IntOf(currency.if_contains(token)) + o.cost;
        balance[token] = currency[token];
        changed = true;
    }
    return UpdateThen("currency", std::move(balance), T::LEAVE_TEAM, JArray());
}

std::string ClaimOpponent(Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form& form, bool&) {
    // A claim reserves one lineup of the rival for one race. It is stored on the rival's team, and
    // that is where FeudMatchStart, FeudMatchEnd and ReleaseOpponent look for it.
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    auto own = FactionTeam(c, o.id, FactionOf(c.store, player));
    if (!own || !Matched(*own) || Ended(*own) || !own->at("team_data").as_object().contains(player)) {
        return MessageAnswer(T::FF_CLAIM_OPPONENT, Code(E::INVALIDOPPONENT));
    }
    // Settles a brawl whose time has run out before a new claim is taken. The team is then read
    // again by its id, because settling empties the faction's pointer and FactionTeam would find
    // nothing.
    SettleBrawl(c, o, *own);
    own = TeamById(c, o.id, TextOf(*own, "team_id"));
    auto rival = TeamById(c, o.id, TextOf(*own, "opponent_id"));
    const std::string member = FormText(form, "opponent_id");
    const std::string theirs = FormText(form, "their_sub_team_id");
    const std::string mine = FormText(form, "your_sub_team_id");
    if (Ended(*own) || !rival || !rival->at("team_data").as_object().contains(member) ||
        !LineupRacers(*rival, member, theirs) || !LineupRacers(*own, player, mine)) {
        return MessageAnswer(T::FF_CLAIM_OPPONENT, Code(E::INVALIDOPPONENT));
    }
    if (LiveClaim(*rival, theirs, now)) {
        return MessageAnswer(T::FF_CLAIM_OPPONENT, Code(E::ALREADYEXISTS));
    }
    // Both lineups need at least one racer with HP left: there must be somebody to beat and
    // somebody to race with.
    bool standing = false;
    for (const auto& r : *LineupRacers(*rival, member, theirs)) {
        standing = standing || (r.is_object() && IntOf(r.as_object().if_contains("CurrentHP")) > 0);
    }
    bool ready = false;
    for (const auto& r : *LineupRacers(*own, player, mine)) {
        ready = ready || (r.is_object() && IntOf(r.as_object().if_contains("CurrentHP")) > 0);
    }
    if (!standing || !ready) {
        return MessageAnswer(T::FF_CLAIM_OPPONENT, Code(E::INVALIDOPPONENT));
    }
    // A player holds one live claim at a time. HeldClaim returns the first it finds, so with two
    // the end of a race could be booked on the wrong lineup. Lapsed claims do not stand in the
    // way.
    for (const auto& claim : rival->at("claims").as_object()) {
        if (TextOf(claim.value().as_object(), "claimed_by") == player && LiveClaim(*rival, std::string(claim.key()), now)) {
            return MessageAnswer(T::FF_CLAIM_OPPONENT, Code(E::ALREADYEXISTS));
        }
    }
    JObject claim;
    claim["member"] = member;
    claim["claimed_by"] = player;
    claim["claimed_with"] = mine;
    // Starts the lapse: from kClaimLapse seconds later on, the claim counts as gone and another
    // member may take the lineup.
    claim["at"] = now;
    (*rival)["claims"].as_object()[theirs] = std::move(claim);
    SaveTeam(c, o.id, *rival);
    // Both sides of the brawl redraw their claim marks.
    for (const JObject* side : {&*own, &*rival}) {
        Notify(c, *side, Push(T::FF_CLAIM_OPPONENT_BROADCAST, {JValue(TextOf(*side, "team_id")), JValue(member), JValue(theirs)}));
    }
    return MessageAnswer(T::FF_CLAIM_OPPONENT, 0);
}

// The live claim the player holds on the rival team: its lineup id; empty when none.
std::string HeldClaim(const JObject& rival, const std::string& player, std::int64_t now) {
    // FeudMatchStart lets a race begin and FeudMatchEnd books it only when this finds a claim. A
    // race that ends after the lapse, or a second report of the same race, therefore scores
    // nothing.
    for (const auto& claim : rival.at("claims").as_object()) {
        if (TextOf(claim.value().as_object(), "claimed_by") == player && LiveClaim(rival, std::string(claim.key()), now)) {
            return std::string(claim.key());
        }
    }
    return {};
}

std::string ReleaseOpponent(Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form& form, bool&) {
    // Only the player who made the claim can release it. Lapsing is not checked, so an old claim
    // can still be cleared by its maker as long as nobody else has claimed the lineup since.
    auto own = FactionTeam(c, o.id, FactionOf(c.store, player));
    auto rival = own ? TeamById(c, o.id, TextOf(*own, "opponent_id")) : std::nullopt;
    const std::string lineup = FormText(form, "sub_team_id");
    const auto* claims = rival ? rival->if_contains("claims") : nullptr;
    const auto* claim = claims ? claims->as_object().if_contains(lineup) : nullptr;
    if (!claim || TextOf(claim->as_object(), "claimed_by") != player) {
        return MessageAnswer(T::FF_RELEASE_OPPONENT, Code(E::INVALIDOPPONENT));
    }
    (*rival)["claims"].as_object().erase(lineup);
    SaveTeam(c, o.id, *rival);
    for (const JObject* side : {&*own, &*rival}) {
        Notify(c, *side, Push(T::FF_RELEASE_OPPONENT_BROADCAST, {JValue(TextOf(*side, "team_id")), JValue(lineup)}));
    }
    return MessageAnswer(T::FF_RELEASE_OPPONENT, 0);
}

std::string EndBrawl(Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form&, bool&) {
    // Does not force an end: SettleBrawl acts only if the time is up or a side is down. The answer
    // then comes from the faction's previous team, because a settled team is no longer its current
    // one. Before the faction's first finished brawl in the feud the request is refused.
    const std::string faction = FactionOf(c.store, player);
    auto team = FactionTeam(c, o.id, faction);
    if (team) {
        SettleBrawl(c, o, *team);
    }
    const auto previous = c.store.Get("feud_previous_team/" + o.id + "/" + faction);
    const auto ended = previous ? TeamById(c, o.id, *previous) : std::nullopt;
    // The result is the stored one, whatever the client thinks it was.
    if (!ended || !Ended(*ended)) {
        return MessageAnswer(T::FF_END_BRAWL, Code(E::INVALIDINPUT));
    }
    return MessageAnswer(T::FF_END_BRAWL, 0, {JValue(TextOf(*ended, "result") == "win")});
}

std::string State(Ctx& c, const Occurrence* o, const std::string& player) {
    // Works without an occurrence too: o is then null and the entries that depend on it become
    // empty, while the previous feud's are still filled. New code here must test o before using
    // it.
    JObject state;
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    const std::string faction = FactionOf(c.store, player);
    const auto before = PreviousFeud(c.store, o ? o->id : std::string());
    state["previous_feud_data"] = before ? JValue(FeudData(*before)) : JValue(JObject());
    state["feud_data"] = o ? JValue(FeudData(*o)) : JValue(JObject());
    const auto roster = o ? Kept(c.store, RosterKey(o->id, player)) : std::nullopt;
    state["roster"] = roster ? ClientRoster(*roster) : JObject();
    auto team = o ? FactionTeam(c, o->id, faction) : std::nullopt;
    if (team && o) {
        // Read again after settling. If the brawl was due, the faction has no current team any
        // more, so the finished one appears below as the previous team and a new one can be
        // joined.
        SettleBrawl(c, *o, *team);
        team = FactionTeam(c, o->id, faction);
    }
    const auto previousId = o ? c.store.Get("feud_previous_team/" + o->id + "/" + faction) : std::nullopt;
    const auto previous = previousId && o ? TeamById(c, o->id, *previousId) : std::nullopt;
    const auto previousRival = previous && o ? TeamById(c, o->id, TextOf(*previous, "opponent_id")) : std::nullopt;
    const bool matched = team && Matched(*team);
    // A full team waiting in the matchmaker is the faction's team already, without a rival: the
    // client shows it searching and knows it by id when the match is pushed.
    const bool searching = team && !matched && !Ended(*team) && IntOf(team->if_contains("matchmaker_ts")) > 0;
    if (team && !matched) {
        state["pending_team"] = ClientTeam(*team);
    } else if (!team && o && !faction.empty()) {
        // A faction nobody has joined for yet has an empty team to join, so its first member can.
        JObject empty;
        empty["team_data"] = JObject();
        state["pending_team"] = std::move(empty);
    } else {
        state["pending_team"] = nullptr;
    }
    state["current_team"] = matched || searching ? JValue(ClientTeam(*team)) : JValue(JObject());
    const auto rival = matched ? TeamById(c, o->id, TextOf(*team, "opponent_id")) : std::nullopt;
    state["opponent_team"] = rival ? JValue(ClientTeam(*rival)) : JValue(JObject());
    state["previous_team"] = previous ? JValue(ClientTeam(*previous)) : JValue(JObject());
    state["previous_op_team"] = previousRival ? JValue(ClientTeam(*previousRival)) : JValue(JObject());
    state["brawl_progress"] = matched ? JValue(BrawlProgress(*team, rival ? &*rival : nullptr, now)) : JValue(JObject());
    state["feud_lb"] = o ? FactionBoard(c, o->id) : JArray();
    state["user_lb"] = o ? MemberBoard(c, o->id, faction) : JArray();
    state["previous_feud_lb"] = before ? FactionBoard(c, before->id) : JArray();
    state["previous_user_lb"] = before ? MemberBoard(c, before->id, faction) : JArray();
    const auto total = o && !faction.empty() ? c.store.Get(TotalKey(o->id, faction)) : std::nullopt;
    state["war_score"] = total ? std::atoll(total->c_str()) : 0LL;
    long long personal = 0;
    // The player's points come from the current team, or from the last finished one when there is
    // none. They are the points of that one brawl; the sum over the feud is on the member board.
    if (const JObject* t = team ? &*team : previous ? &*previous : nullptr) {
        const auto& ids = t->at("members").as_array();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == JValue(player)) {
                personal = IntOf(&t->at("user_scores").as_array().at(i));
            }
        }
    }
    state["personal_war_score"] = personal;
    return MessageAnswer(T::FF_GET_FEUD_STATE, 0, {JValue(std::move(state))});
}

void SettleEnded(Ctx& c);
std::string PaidKey(const std::string& feud, const std::string& player);

JObject DevFeud(Ctx& c) {
    // Settling comes first, so the dump shows final boards and results instead of brawls that are
    // overdue. Reading this page therefore writes to the store, and may send prize mails and
    // pushes.
    SettleEnded(c);
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    const auto current = CurrentFeud(c.options, c.store);
    if (current) {
        SettleAll(c, *current);
    }
    JObject out;
    JArray occurrences, teams;
    JObject totals;
    for (const auto& id : KeptList(c.store, "feud_occurrences")) {
        const auto window = Engine::Json::TryParse(c.store.Get("feud_window/" + id).value_or(""));
        JObject occurrence;
        occurrence["id"] = id;
        if (window && window->is_array() && window->as_array().size() == 3) {
            const auto& w = window->as_array();
            occurrence["start"] = UtcText(w[0].as_int64());
            occurrence["end"] = UtcText(w[1].as_int64());
            occurrence["war_timer"] = w[2];
            occurrence["ended"] = now >= w[1].as_int64();
        }
        // The list of paid players is shown only with a frozen board, as paying starts after
        // freezing. The mail value is what DeliverMail returned for the player.
        if (auto final = FrozenBoard(c.store, id)) {
            occurrence["final"] = std::move(*final);
            JArray paid;
            for (const auto& player : KeptList(c.store, "feud_paid_list/" + id)) {
                JObject p;
                p["player"] = player;
                p["mail"] = c.store.Get(PaidKey(id, player)).value_or("");
                paid.emplace_back(std::move(p));
            }
            occurrence["paid"] = std::move(paid);
        }
        occurrences.emplace_back(std::move(occurrence));
        for (const auto& teamId : KeptList(c.store, TeamsKey(id))) {
            const auto team = TeamById(c, id, teamId);
            if (!team) {
                continue;
            }
            JObject t;
            t["id"] = teamId;
            t["feud"] = id;
            t["faction"] = team->at("syndicate_id");
            t["opponent"] = team->at("opponent_id");
            t["active"] = team->at("is_active");
            if (Ended(*team)) {
                t["result"] = team->at("result");
            }
            t["score"] = team->at("faction_score");
            const auto rival = TeamById(c, id, TextOf(*team, "opponent_id"));
            JArray members;
            const auto& ids = team->at("members").as_array();
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const std::string m(ids[i].as_string());
                JObject member;
                member["id"] = m;
                member["score"] = team->at("user_scores").as_array().at(i);
                member["ticket"] = TextOf(team->at("currency_map").as_object(), m);
                member["claim"] = rival ? JValue(HeldClaim(*rival, m, now)) : JValue("");
                JObject hps;
                // Flattened over the member's lineups to racer id and HP left. SaveRoster allows a
                // racer only once in a roster, so no entry overwrites another.
                for (const auto& l : team->at("team_data").as_object().at(m).as_array()) {
                    for (const auto& r : l.as_object().at("Characters").as_array()) {
                        if (r.is_object()) {
                            hps[TextOf(r.as_object(), "ID")] = r.as_object().at("CurrentHP");
                        }
                    }
                }
                member["hp"] = std::move(hps);
                members.emplace_back(std::move(member));
            }
            t["members"] = std::move(members);
            teams.emplace_back(std::move(t));
        }
        for (const auto& faction : KeptList(c.store, "feud_factions/" + id)) {
            const auto total = c.store.Get(TotalKey(id, faction));
            totals[faction] = total ? std::atoll(total->c_str()) : 0LL;
        }
    }
    out["occurrences"] = std::move(occurrences);
    out["teams"] = std::move(teams);
    out["totals"] = std::move(totals);
    return out;
}

// ---- the end of a feud ------------------------------------------------------------------------

struct PrizeTier {
    // The first rank the tier covers. Where it ends follows from the next tier's minimum, so a
    // tier cannot be read without its neighbours.
    long long minimumRank = 0;
    std::string trophy;
    std::vector<std::string> rewards;
};

// The tiers of one leaderboard of the server's copy of the leaderboard table: "^" and a repeated
// id add to the row of that id made first.
std::vector<PrizeTier> PrizeTiers(const ServerOptions& options, const std::string& leaderboard) {
    std::vector<PrizeTier> tiers;
    std::vector<std::string> seen;
    std::string current;
    for (const auto& entry : TableRows(options, "db_FactionWarsLeaderboards.json")) {
        if (!entry.is_object()) {
            continue;
        }
        const JObject& row = entry.as_object();
        const std::string id = TextOf(row, "LeaderboardID");
        // A row with "^" belongs to the id last named above it, so the order of the rows in the
        // file carries meaning. Rows of the wanted board are collected in that order, and
        // FeudPrizeTierIndex expects them sorted by rising rank.
        if (id != "^") {
            current = id;
            if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
                seen.push_back(id);
            }
        }
        if (current.empty() || current != leaderboard) {
            continue;
        }
        PrizeTier tier;
        tier.minimumRank = (long long)Number(row.if_contains("MinimumRank"));
        tier.trophy = TextOf(row, "TrophyReward");
        const std::string text = TextOf(row, "TierSeasonEndReward");
        // "gold:5; gem" gives "gold:5" and "gem:1". Blanks around a part are trimmed, and an empty
        // part, as after a closing ";", is dropped.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t semi = std::min(text.find(';', at), text.size());
            std::string part = text.substr(at, semi - at);
            part.erase(0, part.find_first_not_of(' '));
            part.erase(part.find_last_not_of(' ') + 1);
            if (!part.empty()) {
                // "id" alone is one of it, as the client reads the text.
                tier.rewards.push_back(part.find(':') == std::string::npos ? part + ":1" : part);
            }
            at = semi + 1;
        }
        tiers.push_back(std::move(tier));
    }
    return tiers;
}

// The tier that covers the rank: each tier from its minimum rank up to the next tier's, the last
// from its minimum down to every worse rank; none for a rank no tier reaches.
const PrizeTier* TierOf(const std::vector<PrizeTier>& tiers, long long rank) {
    // The result points into tiers and is good only while that vector lives unchanged.
    std::vector<long long> minimums;
    for (const auto& t : tiers) {
        minimums.push_back(t.minimumRank);
    }
    const int index = FeudPrizeTierIndex(minimums, rank);
    return index < 0 ? nullptr : &tiers[std::size_t(index)];
}

std::string PaidKey(const std::string& feud, const std::string& player) {
    return "feud_paid/" + feud + "/" + player;
}

// Ends one occurrence: the board frozen as it stands, each ranked faction's members who held a
// place on its teams mailed their tier's prizes once, and the faction given its tier's trophy.
// What is paid is kept per player before the next one, so a stop half-way pays the rest later
// and nobody twice.
void SettleFeudEnd(Ctx& c, const std::string& feud) {
    const auto row = Kept(c.store, "feud_occurrence/" + feud);
    // A board frozen by an earlier, broken-off run is used again, so the rest is paid by the same
    // ranks as the first part. It is stored before the first mail for the same reason.
    JArray board = FrozenBoard(c.store, feud).value_or(LiveFactionBoard(c, feud));
    c.store.Put("feud_final/" + feud, Text(JValue(board)));
    const auto tiers = PrizeTiers(c.options, row ? TextOf(*row, "LeaderboardID") : std::string());
    auto paid = KeptList(c.store, "feud_paid_list/" + feud);
    for (const auto& entry : board) {
        const JObject& ranked = entry.as_object();
        const std::string faction = TextOf(ranked, "id");
        const long long rank = IntOf(ranked.if_contains("rank"));
        const PrizeTier* tier = TierOf(tiers, rank);
        // No tier means neither mail nor trophy for the faction, but the loop goes on with the
        // others.
        if (!tier) {
            continue;
        }
        for (const auto& [member, score] : FactionMembersOf(c, feud, faction)) {
            (void)score;
            // Payment is recorded per player and feud, not per faction. The board runs from rank 1
            // down, so someone who played for two factions gets the prize of the better placed
            // one.
            if (member.empty() || c.store.Get(PaidKey(feud, member))) {
                continue;
            }
            MailDraft draft;
            draft.mailbox = "FACTIONFEUD";
            draft.subject = "!!FF_PRIZE_MAIL_SUBJECT";
            draft.body = "!!FF_PRIZE_MAIL_BODY";
            JObject custom;
            custom["notify_id"] = "FactionFeudReward";
            custom["id"] = feud + "/" + member;
            custom["ts"] = c.options.clock->NowUnixSeconds();
            custom["feud"] = feud;
            custom["rank"] = rank;
            JArray rewards;
            for (const auto& r : tier->rewards) {
                rewards.emplace_back(r);
            }
            custom["rewards"] = std::move(rewards);
            draft.customData = std::move(custom);
            const std::string mail = DeliverMail(c.store, c.options, c.push, member, draft);
            c.store.Put(PaidKey(feud, member), mail);
            paid.push_back(member);
            PutList(c.store, "feud_paid_list/" + feud, paid);
        }
        if (!tier->trophy.empty()) {
            // The record is written and announced only if the trophy changes, so a repeated run is
            // silent. A tier without a trophy leaves the one the faction has.
            if (auto record = FactionRecord(c.store, faction);
                record && TextOf(*record, "syndicate_faction_feud_trophy") != tier->trophy) {
                (*record)["syndicate_faction_feud_trophy"] = tier->trophy;
                SaveFactionRecord(c.store, *record);
                c.push.Publish(faction, Text(JValue(Push(T::UPDATE_ALLIANCE_DATA,
                                                         {JValue(faction), JValue("syndicate_faction_feud_trophy"),
                                                          JValue(tier->trophy)}))));
            }
        }
    }
    // Written last: until this mark is there, SettleEnded comes back to the feud and goes on with
    // what is still unpaid.
    c.store.Put("feud_settled/" + feud, "1");
}

// Goes through all recorded occurrences, not just the latest, so feuds that ended while the server
// was down are settled at the next call. The end time is the one kept at first sight, whatever the
// table says now.
void SettleEnded(Ctx& c) {
    const std::int64_t now = c.options.clock->NowUnixSeconds();
    for (const auto& id : KeptList(c.store, "feud_occurrences")) {
        if (c.store.Get("feud_settled/" + id)) {
            continue;
        }
        const auto window = Engine::Json::TryParse(c.store.Get("feud_window/" + id).value_or(""));
        if (window && window->is_array() && window->as_array().size() == 3 && window->as_array()[1].is_number() &&
            now >= window->as_array()[1].to_number<std::int64_t>()) {
            SettleFeudEnd(c, id);
        }
    }
}

// Follows the ticket's currency through two tables to its boost. A currency without a boost, or
// with one whose BuffType does not begin with "FF_Score", adds 0. The caller adds the value to the
// talent multiplier and does not multiply: 1.2 and a boost of 0.5 make 1.7.
double TokenBoost(const ServerOptions& options, const std::string& token) {
    const auto row = TableRow(options, "db_FactionFeudTokenBoosts.json", "FactionFeudTokenID", token);
    const std::string boostId = row ? TextOf(*row, "BoostID") : std::string();
    const auto boost = boostId.empty() ? std::nullopt : TableRow(options, "db_Boost_Berrit.json", "ID", boostId);
    if (!boost || TextOf(*boost, "BuffType").rfind("FF_Score", 0) != 0) {
        return 0.0;
    }
    return Number(boost->if_contains("BoostResultValue1"));
}

bool Loopback(const httplib::Request& req) {
    // Compares the address as text, covering the IPv4 loopback block and the IPv6 loopback
    // address.
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1" || req.remote_addr.starts_with("127.");
}

} // namespace

// With the minimums 1, 4 and 11, ranks 1 to 3 give index 0, ranks 4 to 10 give 1, and 11 or worse
// gives 2. Rank 0, an empty list, or a rank better than the first minimum gives -1. The minimums
// must rise, as each tier ends where the next begins.
int FeudPrizeTierIndex(const std::vector<long long>& minimumRanks, long long rank) {
    int found = -1;
    for (std::size_t i = 0; i < minimumRanks.size(); ++i) {
        const bool last = i + 1 == minimumRanks.size();
        if (rank >= 1 && rank >= minimumRanks[i] && (last || rank < minimumRanks[i + 1])) {
            found = int(i);
        }
    }
    return found;
}

// Needs neither store nor clock: the scoring rows come from the caller, already narrowed to one
// scoring id. A row that is missing leaves its part of the score at 0.
FeudScore ScoreFeudRace(long long damagePercent, int knockouts, const JArray& scoringRows, double multiplier) {
    FeudScore score;
    score.multiplier = multiplier;
    auto row = [&](const char* parameter) -> const JObject* {
        for (const auto& r : scoringRows) {
            if (r.is_object() && TextOf(r.as_object(), "Parameter") == parameter) {
                return &r.as_object();
            }
        }
        return nullptr;
    };
    if (const JObject* damage = row("FW_Damage")) {
        // Damage counts in whole units: 250 percent with InValue 100 and OutValue 10 is 250 / 100
        // = 2 units and 20 points, and the odd 50 percent is lost. The unit is at least 1, so the
        // division cannot fail on an empty or zero cell.
        const long long unit = std::max<long long>(1, std::llround(Number(damage->if_contains("InValue"), 1)));
        score.damageScore = (std::max(0LL, damagePercent) / unit) * std::llround(Number(damage->if_contains("OutValue")));
    }
    if (const JObject* defeat = row("FW_DefeatOpponent")) {
        score.defeatScore = std::max(0, knockouts) * std::llround(Number(defeat->if_contains("OutValue")));
    }
    // Whole points: the fraction the multiplier leaves is dropped.
    score.warScore = (long long)std::floor(double(score.damageScore + score.defeatScore) * multiplier + 1e-9);
    return score;
}

// Only the rows sharing the first row's TableID are searched; the loop stops where another id
// begins. Both bounds are inclusive and the first fitting row wins. A missing MaxTalent means no
// practical upper limit, and a talent that fits no row gives 1.
double FeudTalentMultiplier(const JArray& multiplierRows, long long talent) {
    std::string group;
    for (const auto& r : multiplierRows) {
        if (!r.is_object()) {
            continue;
        }
        const std::string id = TextOf(r.as_object(), "TableID");
        if (&r == &multiplierRows.front()) {
            group = id;
        } else if (id != group) {
            break;
        }
        const double lo = Number(r.as_object().if_contains("MinTalent"), 0);
        const double hi = Number(r.as_object().if_contains("MaxTalent"), 2147483647.0);
        if (lo <= double(talent) && double(talent) <= hi) {
            return Number(r.as_object().if_contains("Multiplier"), 1.0);
        }
    }
    return 1.0;
}

FeudMatchAnswer FeudMatchStart(const ServerOptions& options, Store& store, const std::string& player) {
    // Only checks: the player's team must have a rival whose brawl is not over, and the player
    // must hold a live claim on it. The claim is not renewed, so its lapse keeps running from the
    // time it was made.
    std::lock_guard lock(FeudLock());
    const auto o = CurrentFeud(options, store);
    if (!o) {
        return {Code(E::INVALIDOPPONENT), {}};
    }
    const auto teamId = store.Get(FactionTeamKey(o->id, FactionOf(store, player)));
    const auto team = teamId ? Kept(store, TeamKey(o->id, *teamId)) : std::nullopt;
    const auto rival = team ? Kept(store, TeamKey(o->id, TextOf(*team, "opponent_id"))) : std::nullopt;
    if (!rival || Ended(*rival) || HeldClaim(*rival, player, options.clock->NowUnixSeconds()).empty()) {
        return {Code(E::INVALIDOPPONENT), {}};
    }
    return {};
}

// Books a finished race: the claimed lineup loses HP, and the points go to the player, the team
// and the faction's total. The claim is the proof that the race was due, and booking uses it up.
// The refusals come before the first write.
FeudMatchAnswer FeudMatchEnd(const ServerOptions& options, Store& store, PushHub& push, const std::string& player,
                             const JObject& damage) {
    std::lock_guard lock(FeudLock());
    Ctx c{options, store, push};
    const auto o = CurrentFeud(options, store);
    if (!o) {
        return {Code(E::INVALIDOPPONENT), {}};
    }
    const std::int64_t now = options.clock->NowUnixSeconds();
    const std::string faction = FactionOf(store, player);
    auto team = FactionTeam(c, o->id, faction);
    auto rival = team ? TeamById(c, o->id, TextOf(*team, "opponent_id")) : std::nullopt;
    const std::string lineup = rival ? HeldClaim(*rival, player, now) : std::string();
    if (!team || !rival || Ended(*team) || lineup.empty()) {
        return {Code(E::INVALIDOPPONENT), {}};
    }
    // Which member and lineup were raced is taken from the claim kept here, not from what the
    // client reports. A list longer than the lineup is refused; with a shorter one the remaining
    // racers keep their HP.
    const std::string member = TextOf(rival->at("claims").as_object().at(lineup).as_object(), "member");
    JArray* racers = LineupRacers(*rival, member, lineup);
    const auto* list = damage.if_contains("opponent_damage_list");
    if (!racers || !list || !list->is_array() || list->as_array().size() > racers->size()) {
        return {Code(E::INVALIDINPUT), {}};
    }
    // Each entry is the share of its full health a racer has left after the race (1 untouched,
    // 0 knocked out), clamped to 0..1 and applied to the claimed lineup's racers only; a stored HP
    // is never raised.
    double damagePercent = 0;
    int knockouts = 0;
    for (std::size_t i = 0; i < list->as_array().size(); ++i) {
        if (!(*racers)[i].is_object()) {
            continue;
        }
        JObject& r = (*racers)[i].as_object();
        const double remaining = std::clamp(Number(&list->as_array()[i]), 0.0, 1.0);
        const long long base = std::max<long long>(1, IntOf(r.if_contains("base")));
        const long long before = IntOf(r.if_contains("CurrentHP"));
        // With base 1000 and 600 HP before, a share of 0.45 leaves 450, and the damage is 150 *
        // 100 / 1000 = 15 percent. A share of 0.8 would mean 800, but min holds it at 600 and the
        // damage is 0.
        const long long after = std::min(before, std::max(0LL, std::llround(remaining * double(base))));
        r["CurrentHP"] = after;
        damagePercent += double(before - after) * 100.0 / double(base);
        // Only the step from above 0 to 0 counts, so a racer already down brings no second
        // knockout. The percentages add up over the lineup, so their sum can pass 100.
        knockouts += before > 0 && after == 0 ? 1 : 0;
    }
    // The talent is the one stored when the player joined, so a roster saved since does not change
    // the multiplier.
    const long long talent = IntOf(team->at("talents").as_object().if_contains(player));
    const double multiplier = FeudTalentMultiplier(TableRows(options, "db_FactionFeudMultiplier.json"), talent) +
                              TokenBoost(options, TextOf(team->at("currency_map").as_object(), player));
    JArray rows;
    const std::string scoringId = TextOf(o->row, "FactionFeudScoringID");
    for (const auto& r : TableRows(options, "db_FactionWarsScoring.json")) {
        if (r.is_object() && TextOf(r.as_object(), "FactionFeudScoringID") == scoringId) {
            rows.push_back(r);
        }
    }
    const FeudScore score = ScoreFeudRace((long long)std::floor(damagePercent + 1e-9), knockouts, rows, multiplier);
    (*rival)["claims"].as_object().erase(lineup);
    auto& ids = (*team)["members"].as_array();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == JValue(player)) {
            auto& s = (*team)["user_scores"].as_array()[i];
            s = IntOf(&s) + score.warScore;
        }
    }
    (*team)["faction_score"] = IntOf(team->if_contains("faction_score")) + score.warScore;
    // Both teams are saved before SettleBrawl below, which reads the rival from the store and
    // would otherwise judge it by its old HP.
    SaveTeam(c, o->id, *team);
    SaveTeam(c, o->id, *rival);
    const auto total = store.Get(TotalKey(o->id, faction));
    // The total is kept apart from the team's score: faction_score belongs to one brawl and
    // decides it, while the total runs over all the faction's teams of the feud and makes the
    // board.
    store.Put(TotalKey(o->id, faction), std::to_string((total ? std::atoll(total->c_str()) : 0LL) + score.warScore));
    if (score.warScore > 0) {
        MarkReached(store, o->id, faction);
    }
    Notify(c, *rival, Push(T::FF_END_MATCH_BROADCAST, {JValue(TextOf(*rival, "team_id"))}));
    // Ends the brawl at once if this race took the rival's last standing racer, or if the time has
    // run out meanwhile.
    SettleBrawl(c, *o, *team);
    JObject breakdown;
    breakdown["damage_score"] = score.damageScore;
    breakdown["ss_defeat_score"] = score.defeatScore;
    // The client's war-score panel reads the factor under this name.
    breakdown["score_multiplier"] = score.multiplier;
    return {0, JArray{JValue(score.warScore), JValue(std::move(breakdown))}};
}

// Lets code outside the routes settle ended feuds, without a request or a player. Feuds already
// marked as settled are skipped, so calling it often does no harm.
void SettleEndedFeuds(const ServerOptions& options, Store& store, PushHub& push) {
    std::lock_guard lock(FeudLock());
    Ctx c{options, store, push};
    SettleEnded(c);
}

void AddFeudRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push) {
    // The handlers share this context and keep it alive through the pointer. The objects it refers
    // to are not kept alive by it.
    auto context = std::make_shared<Ctx>(Ctx{options, store, push});
    // Wraps a rule so that it runs under the lock and with an open feud; outside one the answer is
    // a refusal under the awaited type. The outer lambda captures by reference and is used only
    // during this setup, while the handler it registers copies what it needs.
    auto post = [&](const std::string& path, T awaited, Rule rule) {
        AddPlayerHoldingsPost(
            http, path, [awaited] { return MessageAnswer(awaited, Code(E::INVALIDINPUT)); }, options, store, replay,
            [context, awaited, rule](const std::string& player, JObject& holdings, const Form& form, bool& changed) {
                std::lock_guard lock(FeudLock());
                const auto feud = CurrentFeud(context->options, context->store);
                if (!feud) {
                    return MessageAnswer(awaited, Code(E::INVALIDINPUT));
                }
                return rule(*context, *feud, player, holdings, form, changed);
            });
    };
    const std::string ff = "/qf_faction_feud/faction_feud/";
    post("/qf_faction_feud/get_feud/", T::GET_FACTION_FEUD,
         [](Ctx&, const Occurrence& o, const std::string&, JObject&, const Form&, bool&) {
             JArray list;
             list.emplace_back(FeudData(o));
             return MessageAnswer(T::GET_FACTION_FEUD, 0, {JValue(std::move(list))});
         });
    // The state answers outside a feud too: every key, the feud record empty.
    AddPlayerHoldingsPost(
        http, ff + "get_feud_state/", [] { return MessageAnswer(T::FF_GET_FEUD_STATE, Code(E::INVALIDINPUT)); },
        options, store, replay, [context](const std::string& player, JObject&, const Form&, bool&) {
            // Registered without the wrapper above, because that one refuses when no feud is open.
            // The lock has to be taken here for the same reason.
            std::lock_guard lock(FeudLock());
            const auto feud = CurrentFeud(context->options, context->store);
            return State(*context, feud ? &*feud : nullptr, player);
        });
    post(ff + "save_individual_faction_feud_roster/", T::SAVE_FEUD_ROSTER, SaveRoster);
    post(ff + "remove_individual_faction_feud_roster/", T::DELETE_FEUD_ROSTER,
         [](Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form&, bool&) {
             // Emptying the key deletes the roster, as Kept reads empty text as none. A team
             // already joined keeps its own copy of the lineups.
             c.store.Put(RosterKey(o.id, player), "");
             return MessageAnswer(T::DELETE_FEUD_ROSTER, 0);
         });
    for (const auto& [path, type] : {std::pair{"get_faction_feud_rosters/", T::GET_FEUD_ROSTERS},
                                     std::pair{"get_individual_faction_feud_roster/", T::FF_GET_INDIVIDUAL_ROSTER}}) {
        const T answer = type;
        // Another member's roster only within the same faction.
        post(ff + path, answer, [answer](Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form& form, bool&) {
            const std::string other = FormText(form, "user_id");
            // An empty user_id asks for the player's own roster. For anyone else both must be in
            // the same faction, and the first test is needed because two players without a faction
            // would otherwise compare as equal.
            if (!other.empty() && other != player &&
                (FactionOf(c.store, other).empty() || FactionOf(c.store, other) != FactionOf(c.store, player))) {
                return MessageAnswer(answer, Code(E::INVALIDINPUT));
            }
            const auto roster = Kept(c.store, RosterKey(o.id, other.empty() ? player : other));
            return MessageAnswer(answer, 0, {roster ? JValue(ClientRoster(*roster)) : JValue(nullptr)});
        });
    }
    post(ff + "join_team/", T::JOIN_TEAM, JoinTeam);
    post(ff + "leave_team/", T::LEAVE_TEAM, LeaveTeam);
    post(ff + "claim_opponent/", T::FF_CLAIM_OPPONENT, ClaimOpponent);
    post(ff + "release_opponent/", T::FF_RELEASE_OPPONENT, ReleaseOpponent);
    post(ff + "end_brawl/", T::FF_END_BRAWL, EndBrawl);
    post(ff + "get_current_team/", T::GET_CURRENT_TEAM,
         [](Ctx&, const Occurrence&, const std::string&, JObject&, const Form&, bool&) {
             return MessageAnswer(T::GET_CURRENT_TEAM, 0);
         });
    post(ff + "join_faction_feud_matchmaker/", T::JOIN_FEUD_MATCHMAKER,
         [](Ctx& c, const Occurrence& o, const std::string&, JObject&, const Form&, bool&) {
             // Pairs whatever teams are waiting. It does not put the player's team in the queue:
             // that happens in JoinTeam, when the last place is filled.
             Matchmake(c, o);
             return MessageAnswer(T::JOIN_FEUD_MATCHMAKER, 0);
         });
    // A team record: the player's own faction's by default, the matched rival's by its id.
    post(ff + "get_team_data/", T::FF_GET_TEAM_DATA,
         [](Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form& form, bool&) {
             const std::string wanted = FormText(form, "team_id");
             auto team = FactionTeam(c, o.id, FactionOf(c.store, player));
             // An id that is neither the own team's nor its rival's gives an empty record, so a
             // player cannot read the lineups of other teams. Without a team of its own the
             // faction gets the empty record for any id.
             if (!wanted.empty() && team && TextOf(*team, "team_id") != wanted) {
                 team = TextOf(*team, "opponent_id") == wanted ? TeamById(c, o.id, wanted) : std::nullopt;
             }
             return MessageAnswer(T::FF_GET_TEAM_DATA, 0, {JValue(team ? ClientTeam(*team) : JObject())});
         });
    post(ff + "get_pending_team_data/", T::FF_GET_PENDING_TEAM_DATA,
         [](Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form&, bool&) {
             const auto team = FactionTeam(c, o.id, FactionOf(c.store, player));
             return MessageAnswer(T::FF_GET_PENDING_TEAM_DATA, 0,
                                  {team && !Matched(*team) ? team->at("team_data") : JValue(JObject())});
         });
    post(ff + "get_brawl_progress/", T::GET_BRAWL_PROGRESS,
         [](Ctx& c, const Occurrence& o, const std::string& player, JObject&, const Form&, bool&) {
             auto team = FactionTeam(c, o.id, FactionOf(c.store, player));
             if (!team || !Matched(*team)) {
                 JObject progress;
                 // A start of -1 tells that no brawl is running; JoinTeam gives a new team the
                 // same value.
                 progress["start_ts"] = std::int64_t(-1);
                 return MessageAnswer(T::GET_BRAWL_PROGRESS, 0, {JValue(std::move(progress))});
             }
             const auto rival = TeamById(c, o.id, TextOf(*team, "opponent_id"));
             return MessageAnswer(T::GET_BRAWL_PROGRESS, 0,
                                  {JValue(BrawlProgress(*team, rival ? &*rival : nullptr, c.options.clock->NowUnixSeconds()))});
         });
    for (const auto& [path, type, members] : {std::tuple{"get_leaderboard/", T::GET_FEUD_LEADERBOARD, false},
                                              std::tuple{"get_previous_leaderboard/", T::GET_FEUD_LEADERBOARD, false},
                                              std::tuple{"get_user_leaderboard/", T::FF_GET_USER_LEADERBOARD, true},
                                              std::tuple{"get_previous_user_leaderboard/", T::FF_GET_USER_LEADERBOARD, true}}) {
        const T board = type;
        const bool ofMembers = members;
        // The four paths share one handler: the path decides which feud is shown, and the flag
        // whether it lists factions or members. The plain copies are there for the lambda to
        // capture.
        const bool ofPrevious = std::string_view(path).starts_with("get_previous");
        // Between feuds too: no running (or no ended) occurrence answers an empty board.
        AddPlayerHoldingsPost(
            http, ff + path, [board] { return MessageAnswer(board, Code(E::INVALIDINPUT)); }, options, store, replay,
            [context, board, ofMembers, ofPrevious](const std::string& player, JObject&, const Form&, bool&) {
                std::lock_guard lock(FeudLock());
                Ctx& c = *context;
                const auto current = CurrentFeud(c.options, c.store);
                // Between feuds there is no current id to leave out, so the previous feud is the
                // last one seen and the running one is none.
                const auto shown = ofPrevious ? PreviousFeud(c.store, current ? current->id : std::string()) : current;
                if (!shown) {
                    return MessageAnswer(board, 0, {JValue(JArray())});
                }
                return MessageAnswer(board, 0,
                                     {JValue(ofMembers ? MemberBoard(c, shown->id, FactionOf(c.store, player))
                                                       : FactionBoard(c, shown->id))});
            });
    }
    http.Get("/dev/feud", [context](const httplib::Request& req, httplib::Response& res) {
        if (!Loopback(req)) {
            res.status = 403;
            res.set_content("the feud answers loopback callers only", "text/plain");
            return;
        }
        // Taken after the address check, so a refused caller does not wait for the feud's lock.
        std::lock_guard lock(FeudLock());
        res.set_content(Engine::Json::Write(JValue(DevFeud(*context))), "application/json");
    });
}

} // namespace Devserver
