/*
 * Scores players in timed events and pays out milestone rungs. StartedEvents turns the fixture's
 * relative windows into events with absolute times, and State loads or creates a player's record
 * for one of them. The record keeps only action counts and claimed rungs; scores, claimable rungs
 * and ranks are worked out from the tables at each call. ScoreWonRace raises the counts,
 * ClaimLowest marks a rung as claimed, and Progress and Leaderboard report. Functions that touch
 * records take RecordsLock once, and the helpers beneath them rely on it being held.
 */
#include "devserver/RulesEvents.h"

#include "devserver/Clock.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Server.h"
#include "devserver/Store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Devserver::RulesEvents {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using JValue = Engine::Json::Value;

// Held around every read-modify-write of the event records.
std::mutex& RecordsLock() {
    // A std::mutex cannot be taken twice by one thread, so code that already holds it must use
    // BoardLocked and State, not Leaderboard or Progress.
    static std::mutex lock;
    return lock;
}

// A cell as a whole number: a number, or a text of one; `otherwise` for anything else.
long long Whole(const JValue* v, long long otherwise = 0) {
    // The text "12" gives 12, while "", "12x" and " 12" give `otherwise`, since the whole text has
    // to be read as the number.
    if (!v) {
        return otherwise;
    }
    if (v->is_string()) {
        const std::string_view text = v->get_string();
        long long n = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        return ec == std::errc() && end == text.data() + text.size() ? n : otherwise;
    }
    if (v->is_int64() || v->is_uint64() || v->is_double()) {
        return IntOf(v);
    }
    return otherwise;
}

// A file that can't be read or isn't an array gives no rows, so callers go on as if the table were
// empty.
JArray Rows(const ServerOptions& options, const char* file) {
    auto rows = ReadJsonFile(options.dataDir / "blueprints" / file);
    return rows && rows->is_array() ? rows->as_array() : JArray();
}

JArray Fixture(const ServerOptions& options, const char* file) {
    auto rows = ReadJsonFile(options.dataDir / "devserver" / "events" / file);
    return rows && rows->is_array() ? rows->as_array() : JArray();
}

// `count` is the number of actions that make one completion, and `score` is what one completion is
// worth.
struct Method {
    std::string id;
    std::string condition;
    long long count = 1;
    long long score = 0;
};

std::optional<Method> MethodRow(const ServerOptions& options, const std::string& id) {
    for (const JValue& row : Rows(options, "db_RBEPointMethods.json")) {
        if (row.is_object() && TextOf(row.as_object(), "PointType") == id) {
            const JObject& o = row.as_object();
            Method m;
            m.id = id;
            m.condition = TextOf(o, "CompletionCondition");
            // At least 1, because Score and Record divide by it.
            m.count = std::max<long long>(1, Whole(o.if_contains("CompletionCount"), 1));
            m.score = Whole(o.if_contains("BonusPoint"));
            // A non-zero "Score" replaces "BonusPoint": 10 bonus with score 25 gives 25, and 10
            // bonus with score 0 or no score stays 10.
            if (const long long score = Whole(o.if_contains("Score")); score != 0) {
                m.score = score;
            }
            return m;
        }
    }
    return std::nullopt;
}

// The event's primary point methods, in group order (the first group of the key only).
std::vector<Method> Methods(const ServerOptions& options, const Event& event) {
    // A group entry whose point type has no row in the methods table is left out, and so adds
    // nothing to the score.
    const std::string group = TextOf(event.row, "PointMethodGroup");
    std::vector<Method> out;
    bool inGroup = false;
    for (const JValue& row : Rows(options, "db_RBEPointMethodGroupEvent.json")) {
        if (!row.is_object()) {
            continue;
        }
        const bool here = TextOf(row.as_object(), "PointMethodGroup") == group;
        if (inGroup && !here) {
            break;
        }
        inGroup = here;
        if (here) {
            if (auto m = MethodRow(options, TextOf(row.as_object(), "PointType"))) {
                out.push_back(*m);
            }
        }
    }
    return out;
}

// The segment a new player is put in: the first row of the event's segment group, or empty text
// when the group has no row.
std::string FirstSegment(const ServerOptions& options, const Event& event) {
    const std::string group = TextOf(event.row, "RBESegmentGroup");
    for (const JValue& row : Rows(options, "db_RBESegments.json")) {
        if (row.is_object() && TextOf(row.as_object(), "SegmentGroup") == group) {
            return TextOf(row.as_object(), "SegmentsID");
        }
    }
    return {};
}

// `number` is what the record's "claimed" list holds, `points` is the score needed, and `rewards`
// is the table's cell text, which ClaimLowest takes apart.
struct Rung {
    long long number = 0;
    long long points = 0;
    std::string rewards;
};

// The milestone ladder of the player's segment, in row order.
std::vector<Rung> Ladder(const ServerOptions& options, const Event& event, const std::string& segment) {
    const std::string group = TextOf(event.row, "RBESegmentGroup");
    std::string ladder;
    for (const JValue& row : Rows(options, "db_RBESegments.json")) {
        if (row.is_object() && TextOf(row.as_object(), "SegmentGroup") == group &&
            TextOf(row.as_object(), "SegmentsID") == segment) {
            ladder = TextOf(row.as_object(), "Milestone");
            break;
        }
    }
    std::vector<Rung> out;
    if (ladder.empty()) {
        return out;
    }
    // Only the first unbroken run of rows counts: with rows A, A, B, A, ladder A has two rungs.
    // Rows that aren't objects are passed over without ending the run.
    bool inLadder = false;
    for (const JValue& row : Rows(options, "db_RBEMilestones.json")) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& o = row.as_object();
        const bool here = TextOf(o, "RBEMilestoneID") == ladder;
        if (inLadder && !here) {
            break;
        }
        inLadder = here;
        // A row without a usable ID becomes -1 and gives no rung, but it still belongs to the run.
        const long long number = Whole(o.if_contains("ID"), -1);
        if (here && number >= 0) {
            out.push_back({number, Whole(o.if_contains("MilestonePoints")), TextOf(o, "MilestoneRewards")});
        }
    }
    return out;
}

std::string RecordKey(const std::string& player, const std::string& eventId) {
    return "rbe/" + player + "/" + eventId;
}
// Key of the list of players who have a record in the event; BoardLocked walks it to find their
// records.
std::string PlayersKey(const std::string& eventId) {
    return "rbe_players/" + eventId;
}

// Missing, unreadable and non-object values all come back as an empty object, which State takes
// for a record not yet made.
JObject LoadJsonObject(Store& store, const std::string& key) {
    if (auto text = store.Get(key)) {
        if (auto parsed = Engine::Json::TryParse(*text); parsed && parsed->is_object()) {
            return parsed->as_object();
        }
    }
    return {};
}

// The kept state: "segment", "points" {method: counted actions}, "claimed" [rung numbers], and for
// a daily mission "day", the server day its progress belongs to.
JObject State(Store& store, const ServerOptions& options, const std::string& player, const Event& event) {
    // The caller must hold RecordsLock: even a plain progress request can write here, by making
    // the record or starting a new day.
    JObject state = LoadJsonObject(store, RecordKey(player, event.id));
    const bool daily = event.type == "Mission";
    // "segment" is set when the record is made, so its presence tells a kept record from a new
    // one.
    if (state.contains("segment")) {
        // Only a later day starts the missions afresh: a clock moved back keeps the claims of the
        // day already played, so no day's rungs pay twice.
        if (daily && Whole(state.if_contains("day"), -1) < ServerDay(options)) {
            // The segment survives the new day; only the counts and claims start again. Saving at
            // once makes the store agree with the state returned, which matters to boards that
            // read the store directly.
            state["points"] = JObject();
            state["claimed"] = JArray();
            state["day"] = ServerDay(options);
            store.Put(RecordKey(player, event.id), Engine::Json::Write(JValue(state)));
        }
        return state;
    }
    state["segment"] = FirstSegment(options, event);
    state["points"] = JObject();
    state["claimed"] = JArray();
    if (daily) {
        state["day"] = ServerDay(options);
    }
    store.Put(RecordKey(player, event.id), Engine::Json::Write(JValue(state)));
    // Reached only when the record has just been made, so later calls for the same player don't
    // add a second entry to the list.
    JArray players;
    if (auto kept = store.Get(PlayersKey(event.id))) {
        if (auto parsed = Engine::Json::TryParse(*kept); parsed && parsed->is_array()) {
            players = parsed->as_array();
        }
    }
    players.emplace_back(player);
    store.Put(PlayersKey(event.id), Engine::Json::Write(JValue(players)));
    return state;
}

// Only full completions pay: 7 counted actions with a count of 3 and a score of 50 give 7 / 3 = 2
// completions, so 100 points. The odd action stays in the count and helps towards the third
// completion at 9.
long long Score(const ServerOptions& options, const Event& event, const JObject& state) {
    long long score = 0;
    const auto* points = state.if_contains("points");
    for (const Method& m : Methods(options, event)) {
        const long long counted =
            points && points->is_object() ? Whole(points->as_object().if_contains(m.id)) : 0;
        score += (counted / m.count) * m.score;
    }
    return score;
}

// An unreadable entry becomes -1, which matches no rung because Ladder keeps only numbers from 0
// up.
bool Claimed(const JObject& state, long long number) {
    const auto* claimed = state.if_contains("claimed");
    if (!claimed || !claimed->is_array()) {
        return false;
    }
    return std::any_of(claimed->as_array().begin(), claimed->as_array().end(),
                       [&](const JValue& v) { return Whole(&v, -1) == number; });
}

// Rungs that the score has reached and the record doesn't list as claimed, cheapest first, so that
// ClaimLowest can take the front. Rungs with equal points keep their row order.
std::vector<Rung> Claimable(const ServerOptions& options, const Event& event, const JObject& state) {
    const long long score = Score(options, event, state);
    std::vector<Rung> out;
    for (const Rung& rung : Ladder(options, event, TextOf(state, "segment"))) {
        if (rung.points <= score && !Claimed(state, rung.number)) {
            out.push_back(rung);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Rung& a, const Rung& b) { return a.points < b.points; });
    return out;
}

std::string PlayerName(Store& store, const std::string& player) {
    const std::string name = store.Get("name_of_player/" + player).value_or("");
    return name.empty() ? player : name;
}

// The caller must hold RecordsLock. Players come from the store and bots from the fixture, then
// both are sorted together.
JArray BoardLocked(Store& store, const ServerOptions& options, const Event& event) {
    struct Row {
        std::string name, id;
        long long score = 0;
    };
    std::vector<Row> rows;
    if (auto kept = store.Get(PlayersKey(event.id))) {
        if (auto parsed = Engine::Json::TryParse(*kept); parsed && parsed->is_array()) {
            for (const JValue& p : parsed->as_array()) {
                if (!p.is_string()) {
                    continue;
                }
                const std::string player(p.as_string());
                // Read directly instead of through State, so building a board never creates or
                // resets anyone's record.
                const JObject state = LoadJsonObject(store, RecordKey(player, event.id));
                rows.push_back({PlayerName(store, player), player, Score(options, event, state)});
            }
        }
    }
    for (const JValue& bot : Fixture(options, "leaderboard_bots.json")) {
        if (bot.is_object()) {
            const JObject& o = bot.as_object();
            rows.push_back({TextOf(o, "name"), TextOf(o, "user_id"), Whole(o.if_contains("score"))});
        }
    }
    // Higher scores first, equal scores by id: b with 120, a with 120 and c with 90 are listed a,
    // b, c. The order therefore doesn't depend on who joined first.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.score != b.score ? a.score > b.score : a.id < b.id;
    });
    JArray board;
    for (const Row& r : rows) {
        JObject row;
        row["name"] = r.name;
        row["user_id"] = r.id;
        row["score"] = r.score;
        board.emplace_back(std::move(row));
    }
    return board;
}

// Takes the score from `state` but the rank from the stored records, so a caller that has changed
// `state` must store it first or the two will disagree.
JObject Record(Store& store, const ServerOptions& options, const std::string& player, const Event& event,
               const JObject& state) {
    JObject record;
    record["eventID"] = event.id;
    record["segment"] = TextOf(state, "segment");
    const long long score = Score(options, event, state);
    record["score"] = score;
    // Ranks count from 1; 0 means the player isn't on the board.
    long long rank = 0;
    const JArray board = BoardLocked(store, options, event);
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (TextOf(board[i].as_object(), "user_id") == player) {
            rank = static_cast<long long>(i) + 1;
        }
    }
    record["rank"] = rank;
    record["user_id"] = player;
    record["name"] = PlayerName(store, player);
    record["event_active"] = event.active;
    JObject points, completions;
    const auto* kept = state.if_contains("points");
    for (const Method& m : Methods(options, event)) {
        // The points are the raw count and the completions the full sets: 7 actions with a count
        // of 3 are reported as 7 and 2.
        const long long counted = kept && kept->is_object() ? Whole(kept->as_object().if_contains(m.id)) : 0;
        points[m.id] = counted;
        completions[m.id] = counted / m.count;
    }
    record["event_points"] = std::move(points);
    record["event_completions"] = std::move(completions);
    record["bonus_points"] = JObject();
    record["bonus_completions"] = JObject();
    JArray claimable;
    for (const Rung& rung : Claimable(options, event, state)) {
        claimable.emplace_back(rung.number);
    }
    record["claimable_milestones"] = std::move(claimable);
    return record;
}

} // namespace

// "-1d", "+3d", "+2h", "+90m", "-30s" from the anchor; none for any other text.
std::optional<long long> RelativeTime(const std::string& text, long long anchor) {
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) {
        return std::nullopt;
    }
    long long amount = 0;
    // The digits lie between the sign and the unit letter, and parsing must end exactly at that
    // letter, so "+1.5h" is refused.
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size() - 1;
    const auto [end, ec] = std::from_chars(first, last, amount);
    if (ec != std::errc() || end != last || amount > 100000) {
        return std::nullopt;
    }
    long long unit = 0;
    switch (text.back()) {
    case 'd':
        unit = 86400;
        break;
    case 'h':
        unit = 3600;
        break;
    case 'm':
        unit = 60;
        break;
    case 's':
        unit = 1;
        break;
    default:
        return std::nullopt;
    }
    // With an anchor of 1000000, "-1d" gives 1000000 - 86400 = 913600 and "+90m" gives 1000000 +
    // 5400 = 1005400.
    return anchor + (text[0] == '-' ? -1 : 1) * amount * unit;
}

// The client's date cell form, read as UTC.
std::string DateCell(long long unixSeconds) {
    // 0 gives "01/01/1970 00:00:00", whatever the machine's time zone.
    const std::time_t t = std::time_t(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &utc);
    return text;
}


// Numbers the days since the epoch, each starting at the reset hour instead of midnight. With a
// reset hour of 5, 04:59 UTC still belongs to the day before and 05:00 begins the new one. State
// compares this number with a daily mission's "day".
long long ServerDay(const ServerOptions& options) {
    long long resetHour = 0;
    if (const auto text = MiscParam(options, "DailyMissionResetTimeInUTC")) {
        const JValue cell(*text);
        // Text that isn't a whole number counts as hour 0, and an hour beyond the day is pulled
        // in, so 30 becomes 23.
        resetHour = std::clamp(Whole(&cell), 0LL, 23LL);
    }
    const long long shifted = options.clock->NowUnixSeconds() - resetHour * 3600;
    // Floor division: a clock before the epoch still falls in one day per 86400 s.
    return shifted >= 0 ? shifted / 86400 : -((-shifted + 86399) / 86400);
}

// Events that have ended stay in the list with `active` false, so their progress, boards and
// claims can still be reached; those yet to start are left out.
std::vector<Event> StartedEvents(const ServerOptions& options) {
    const long long now = options.clock->NowUnixSeconds();
    const long long anchor = options.clock->StartUnixSeconds();
    std::vector<Event> out;
    for (const JValue& definition : Fixture(options, "events.json")) {
        if (!definition.is_object()) {
            continue;
        }
        Event event;
        event.row = definition.as_object();
        event.id = TextOf(event.row, "EventID");
        event.type = TextOf(event.row, "EventType");
        const auto start = RelativeTime(TextOf(event.row, "StartTime"), anchor);
        const auto end = RelativeTime(TextOf(event.row, "EndTime"), anchor);
        // A definition with a calendar date or no id is reported and skipped, and the other events
        // still load.
        if (event.id.empty() || !start || !end) {
            std::fprintf(stderr, "devserver: event definition %s needs relative StartTime and EndTime\n",
                         event.id.c_str());
            continue;
        }
        // The start belongs to the window and the end does not: at exactly the start time the
        // event is active, at exactly the end time it is over.
        if (*start > now) {
            continue;
        }
        event.start = *start;
        event.end = *end;
        event.active = now < *end;
        // The row is this call's own copy of the definition, so its relative times can be
        // overwritten with the absolute ones.
        event.row["StartTime"] = DateCell(*start);
        event.row["EndTime"] = DateCell(*end);
        event.row["active"] = event.active ? "true" : "false";
        out.push_back(std::move(event));
    }
    return out;
}

// Finds ended events too; an unknown id and an event that hasn't started both give none. Moving
// the event out is fine because the list is a temporary that is dropped on return.
std::optional<Event> FindEvent(const ServerOptions& options, const std::string& eventId) {
    for (Event& event : StartedEvents(options)) {
        if (event.id == eventId) {
            return std::move(event);
        }
    }
    return std::nullopt;
}

Engine::Json::Object Progress(Store& store, const ServerOptions& options, const std::string& player,
                              const Event& event) {
    // Covers both steps, since State may write the record and Record then reads it back from the
    // store for the rank.
    std::lock_guard lock(RecordsLock());
    const JObject state = State(store, options, player, event);
    return Record(store, options, player, event, state);
}

// Takes no lock of its own, because Progress takes it for each event; holding it here would
// deadlock.
Engine::Json::Array AllProgress(Store& store, const ServerOptions& options, const std::string& player) {
    JArray list;
    for (const Event& event : StartedEvents(options)) {
        list.emplace_back(Progress(store, options, player, event));
    }
    return list;
}

// Adds one action to each "win" method of every active event, and returns fresh records only for
// the events that have such a method.
Engine::Json::Array ScoreWonRace(Store& store, const ServerOptions& options, const std::string& player) {
    std::lock_guard lock(RecordsLock());
    JArray changed;
    for (const Event& event : StartedEvents(options)) {
        if (!event.active) {
            continue;
        }
        // Runs before the methods are looked at, so a win enters the player in every active event,
        // even one that doesn't score wins.
        JObject state = State(store, options, player, event);
        bool scored = false;
        for (const Method& m : Methods(options, event)) {
            if (m.condition != "win") {
                continue;
            }
            JObject& points = Member(state, "points");
            // A method not counted before starts from 0.
            points[m.id] = Whole(points.if_contains(m.id)) + 1;
            scored = true;
        }
        if (scored) {
            // Stored before Record is built, because the rank in it comes from the stored counts.
            store.Put(RecordKey(player, event.id), Engine::Json::Write(JValue(state)));
            changed.emplace_back(Record(store, options, player, event, state));
        }
    }
    return changed;
}

Engine::Json::Array Leaderboard(Store& store, const ServerOptions& options, const Event& event) {
    std::lock_guard lock(RecordsLock());
    return BoardLocked(store, options, event);
}

// Pays one rung a call, so a player with three claimable rungs needs three calls. The event's
// `active` isn't looked at, which lets rungs be claimed after the end. The rewards are only
// returned; granting them is up to the caller.
std::optional<Claim> ClaimLowest(Store& store, const ServerOptions& options, const std::string& player,
                                 const Event& event) {
    std::lock_guard lock(RecordsLock());
    JObject state = State(store, options, player, event);
    const std::vector<Rung> claimable = Claimable(options, event, state);
    if (claimable.empty()) {
        return std::nullopt;
    }
    const Rung& rung = claimable.front();
    JValue& claimed = state["claimed"];
    if (!claimed.is_array()) {
        claimed = JArray();
    }
    claimed.as_array().emplace_back(rung.number);
    // The claim is stored under the lock before the rewards are returned, so two simultaneous
    // calls can't get the same rung.
    store.Put(RecordKey(player, event.id), Engine::Json::Write(JValue(state)));
    Claim claim;
    claim.milestone = rung.number;
    // Splits a cell of "id:amount" items: "gold:50,key" gives gold 50 and key 1, an item without a
    // colon counting as one. `cell` is a view into the rung, which lives in `claimable` until the
    // function returns.
    std::string_view cell = rung.rewards;
    while (!cell.empty()) {
        const std::size_t comma = cell.find(',');
        std::string_view item = cell.substr(0, comma);
        cell = comma == std::string_view::npos ? std::string_view() : cell.substr(comma + 1);
        const std::size_t colon = item.find(':');
        const std::string id(item.substr(0, colon));
        long long amount = 1;
        if (colon != std::string_view::npos) {
            const std::string_view text = item.substr(colon + 1);
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), amount);
            if (ec != std::errc() || end != text.data() + text.size()) {
                // For "5x" the parser has already put 5 into `amount`, so it is set to 0 to make
                // the check below drop the item.
                amount = 0;
            }
        }
        if (!id.empty() && amount > 0) {
            claim.rewards.emplace_back(id, amount);
        }
    }
    return claim;
}

} // namespace Devserver::RulesEvents
