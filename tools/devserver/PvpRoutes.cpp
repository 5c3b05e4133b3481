/*
 * Runs the tournament side of the devserver: the signed PVP requests, the records behind them and
 * the settlement of a finished race. A request passes through AddPvpPost, which takes the PVP
 * lock, runs the handler and turns a thrown Refused into a refusal answer. State lives in the
 * Store as JSON texts under "pvp_" keys, while tournaments, bots and tuning numbers come from a
 * fixture file read on demand. A race moves through stored steps: request_opponents or
 * match_revenge saves the ids on offer, match_start accepts one of them and saves the open match,
 * and Pvp::FinishMatch or match_cancel closes it. Ratings, fame, logs and milestone mail change in
 * FinishMatch, which takes the same lock itself.
 */
#include "devserver/PvpRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/MailRoutes.h"
#include "devserver/ReplayCache.h"
#include "devserver/RulesEvents.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "engine/util/Uuid.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using T = KQMPMessageType;

// Thrown from a handler or its helpers to end the request with this code. AddPvpPost catches it,
// so it must be thrown only below a handler registered there; get_tournaments is registered
// without that catch.
struct Refused {
    QuillfenErrorCode code;
};

// Every PVP record and log is read and written under this lock: a race's end changes two players.
std::mutex& PvpLock() {
    // A plain mutex, so a thread that holds it must not take it again: code running inside an
    // AddPvpPost handler cannot call Pvp::FinishMatch. Where both locks are needed, this one is
    // taken before HoldingsLock (see ChargeEntryCost), and other code must keep that order to
    // avoid a deadlock.
    static std::mutex lock;
    return lock;
}

// One wire message is an array that starts with its type number and a result code, 0 for success.
// Callers append further items after these two, so the order matters.
JArray Message(KQMPMessageType type, int code = 0) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(code);
    return m;
}

// Wraps the messages as {"success": true, "data": [...]}; data is a list of messages even when
// there is one.
std::string Reply(JArray messages) {
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// With no item the data is [[type, 0]], with one it is [[type, 0, item]]. An empty object or list
// is still an item and is sent, which is how get_pvp says that the player has no record.
std::string Answer(KQMPMessageType type, std::optional<JValue> item = std::nullopt) {
    JArray m = Message(type);
    if (item) {
        m.emplace_back(std::move(*item));
    }
    JArray messages;
    messages.emplace_back(std::move(m));
    return Reply(std::move(messages));
}

// A file that is absent, unreadable or not an object gives an empty fixture: no tournament is in
// force, there are no bots and each Setting falls back to its default.
JObject Fixture(const ServerOptions& options) {
    auto fixture = ReadJsonFile(options.dataDir / "devserver" / "pvp" / "tournaments.json");
    return fixture && fixture->is_object() ? fixture->as_object() : JObject();
}

// The fallback stands in for an absent key only; a key that is present is used even when its value
// is 0.
long long Setting(const JObject& fixture, const char* key, long long fallback) {
    const JValue* v = fixture.if_contains(key);
    return v ? IntOf(v) : fallback;
}

// Cooldown ends are stored in milliseconds, but the clock counts whole seconds, so the result is a
// multiple of 1000.
long long NowMs(const ServerOptions& options) {
    return options.clock->NowUnixSeconds() * 1000;
}

// The tournament whose window holds the clock, its times made absolute (UTC date cells).
std::optional<JObject> CurrentTournament(const ServerOptions& options, const JObject& fixture) {
    const auto* list = fixture.if_contains("tournaments");
    if (!list || !list->is_array()) {
        return std::nullopt;
    }
    // Both times come from the devserver's clock: now picks the tournament, while the clock's
    // start is the fixed point that relative cells count from. Counting from now instead would
    // move every window along with the clock and none would ever end.
    const long long now = options.clock->NowUnixSeconds();
    const long long anchor = options.clock->StartUnixSeconds();
    for (const JValue& entry : list->as_array()) {
        if (!entry.is_object()) {
            continue;
        }
        // A copy, because the time cells are rewritten below and the fixture stays as it was read.
        JObject row = entry.as_object();
        const auto start = RulesEvents::RelativeTime(TextOf(row, "Start"), anchor);
        const auto end = RulesEvents::RelativeTime(TextOf(row, "End"), anchor);
        // The window includes its start and excludes its end, so of two tournaments that meet at
        // one second only the later is in force then. Where windows overlap, the first in the list
        // wins. A row without a readable start or end is passed over.
        if (!start || !end || now < *start || now >= *end) {
            continue;
        }
        // A season cell that does not read as a time keeps its text, since the season does not
        // decide whether the tournament is in force.
        for (const char* key : {"Start", "End", "SeasonStart", "SeasonEnd"}) {
            if (const auto at = RulesEvents::RelativeTime(TextOf(row, key), anchor)) {
                row[key] = RulesEvents::DateCell(*at);
            }
        }
        return row;
    }
    return std::nullopt;
}

// This id is part of the record, player list and log keys, so changing it in the fixture starts
// the tournament afresh: nobody has joined it and its logs are empty.
std::string TournamentId(const JObject& tournament) {
    return TextOf(tournament, "TournamentID");
}

// The league of the rank points: the first league row whose range holds them (an end of 0 has no
// upper bound).
std::string LeagueFor(const ServerOptions& options, long long elo) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_PVPLeaderboard.json");
    if (!table || !table->is_array()) {
        return "";
    }
    for (const JValue& row : table->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& o = row.as_object();
        const long long start = IntOf(o.if_contains("RankPointRangeStart"));
        const long long end = IntOf(o.if_contains("RankPointRangeEnd"));
        // Both bounds are inclusive: a row from 0 to 999 holds 999 but not 1000. The order of the
        // rows matters when ranges overlap or an open-ended row comes early, as the first match is
        // taken.
        if (elo >= start && (end <= 0 || elo <= end)) {
            return TextOf(o, "ID");
        }
    }
    // Points that no row holds, or a table that does not read, give an empty league rather than a
    // refusal.
    return "";
}

// ---- stored state ----------------------------------------------------------------------------------

std::string RecordKey(const std::string& tournament, const std::string& player) {
    // The player's standing belongs to one tournament, so a new tournament starts each player from
    // NewRecord.
    return "pvp_record:" + tournament + ":" + player;
}
std::string PlayersKey(const std::string& tournament) {
    // The ids of those who joined, kept as a list of its own because the board and the opponent
    // search walk over all players of a tournament.
    return "pvp_players:" + tournament;
}
std::string DefenceKey(const std::string& player) {
    // Keyed by the player alone: the defence team carries over from one tournament to the next and
    // can be set before joining.
    return "pvp_defence:" + player;
}
std::string OfferedKey(const std::string& player) {
    // The opponent ids that match_start will accept from this player; one list per player,
    // replaced by each new offer.
    return "pvp_offered:" + player;
}
std::string LogKey(const std::string& tournament, const std::string& player) {
    return "pvp_log:" + tournament + ":" + player;
}
std::string MatchKey(const std::string& player) {
    // One open match per player. It names its own tournament, which lets FinishMatch settle it
    // after another has begun.
    return "pvp_match:" + player;
}

// An absent key and a text that does not parse both give none, so callers treat damaged state like
// missing state.
std::optional<JValue> Load(Store& store, const std::string& key) {
    const auto text = store.Get(key);
    return text ? Engine::Json::TryParse(*text) : std::nullopt;
}

// A stored "null" parses but is no object, so it reads as none here. Closing a match relies on
// this: it puts "null" under the match key instead of removing the key.
std::optional<JObject> LoadObject(Store& store, const std::string& key) {
    auto v = Load(store, key);
    if (v && v->is_object()) {
        return v->as_object();
    }
    return std::nullopt;
}

// Anything but a stored list reads as an empty one, so first use needs no setup.
JArray LoadList(Store& store, const std::string& key) {
    auto v = Load(store, key);
    return v && v->is_array() ? v->as_array() : JArray();
}

// A stored battle log as it travels: newest first, each row the JSON text of its record.
JArray BattleLogTexts(const JArray& log) {
    JArray texts;
    for (auto row = log.rbegin(); row != log.rend(); ++row) {
        // A copy, so that dropping "revenge_used" below leaves the stored row untouched. That mark
        // is the server's own note that the revenge was taken; match_revenge looks for it in the
        // stored log and the client does not receive it.
        JObject o = row->as_object();
        o.erase("revenge_used");
        texts.emplace_back(Engine::Json::Write(o));
    }
    return texts;
}

void Save(Store& store, const std::string& key, const JValue& value) {
    store.Put(key, Engine::Json::Write(value));
}

// The ids in the order of joining. Join adds an id only when the player has no record yet, which
// keeps a player from appearing twice.
std::vector<std::string> Players(Store& store, const std::string& tournament) {
    std::vector<std::string> players;
    for (const JValue& id : LoadList(store, PlayersKey(tournament))) {
        if (id.is_string()) {
            players.emplace_back(id.as_string());
        }
    }
    return players;
}

// A loadout text that the client can read: a list of character records, each with a text "ID", a
// number "level" and a "cards" list of whole pairs.
bool ReadableLoadout(const std::string& text) {
    // The text is stored as it came and later handed to other players as an opponent's team, so a
    // malformed one has to be stopped here. An empty list passes.
    const auto parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_array()) {
        return false;
    }
    for (const JValue& c : parsed->as_array()) {
        if (!c.is_object()) {
            return false;
        }
        const JObject& o = c.as_object();
        const JValue* id = o.if_contains("ID");
        const JValue* level = o.if_contains("level");
        const JValue* cards = o.if_contains("cards");
        // "cards" is one flat list whose neighbours form pairs, so its length must be even: four
        // entries are two cards, three are refused. The level may be whole or fractional.
        if (!id || !id->is_string() || !level || !(level->is_int64() || level->is_double()) || !cards ||
            !cards->is_array() || cards->as_array().size() % 2 != 0) {
            return false;
        }
    }
    return true;
}

// Someone the player may race: a stored player or a bot.
struct Rival {
    std::string id;
    std::string name;
    std::string league;
    std::string loadout; // JSON text
    long long elo = 0;
    long long talent = 0;
    // Marks a rival with nothing in the store, for whom FinishMatch writes no record and no log
    // row.
    bool bot = false;
};

// Built anew from the fixture at each call, so a bot's rank points are the fixture's again after
// any race.
std::vector<Rival> Bots(const ServerOptions& options, const JObject& fixture) {
    std::vector<Rival> bots;
    const auto* list = fixture.if_contains("bots");
    if (!list || !list->is_array()) {
        return bots;
    }
    for (const JValue& b : list->as_array()) {
        if (!b.is_object()) {
            continue;
        }
        const JObject& o = b.as_object();
        Rival r;
        r.id = TextOf(o, "user_id");
        r.name = TextOf(o, "player_name");
        r.elo = IntOf(o.if_contains("elo"));
        r.talent = IntOf(o.if_contains("talent"));
        // The fixture gives points only; the league follows from them by the same table as for
        // players.
        r.league = LeagueFor(options, r.elo);
        const JValue* loadout = o.if_contains("loadout");
        // The fixture holds the team as JSON, while Rival carries it as text, the form in which
        // players' teams are stored. Writing it out here lets both kinds be handled alike.
        r.loadout = loadout ? Engine::Json::Write(*loadout) : "[]";
        r.bot = true;
        bots.push_back(std::move(r));
    }
    return bots;
}

std::optional<Rival> StoredRival(Store& store, const std::string& tournament, const std::string& player) {
    const auto record = LoadObject(store, RecordKey(tournament, player));
    const auto defence = LoadObject(store, DefenceKey(player));
    // Being raced takes both a record in this tournament and a saved defence team. A player who
    // joined without setting a team still stands on the board but is not offered as an opponent.
    if (!record || !defence || TextOf(*defence, "loadout").empty()) {
        return std::nullopt;
    }
    Rival r;
    r.id = player;
    r.name = TextOf(*record, "player_name");
    r.league = TextOf(*record, "league_id");
    r.elo = IntOf(record->if_contains("elo"));
    // Talent and team come from the defence, which is shared by all tournaments; name, league and
    // points come from this tournament's record.
    r.talent = IntOf(defence->if_contains("talent"));
    r.loadout = TextOf(*defence, "loadout");
    return r;
}

std::optional<Rival> FindRival(Store& store, const ServerOptions& options, const JObject& fixture,
                               const std::string& tournament, const std::string& id) {
    // Bots are tried first, so a bot's id hides a stored player with the same id.
    for (Rival& bot : Bots(options, fixture)) {
        if (bot.id == id) {
            return bot;
        }
    }
    return StoredRival(store, tournament, id);
}

// The record as the asking player sees it: "p1" is that player, and both deltas are changes to
// that player's points, the losing one zero or below. The loadout stays a JSON text within the
// JSON, not a nested list.
JObject OpponentRecord(const Rival& rival, long long playerElo, long long k) {
    const Pvp::EloStakes stakes = Pvp::Stakes(playerElo, rival.elo, k);
    JObject o;
    o["user_id"] = rival.id;
    o["player_name"] = rival.name;
    o["talent"] = rival.talent;
    o["elo"] = rival.elo;
    o["league_id"] = rival.league;
    JObject expected;
    expected["p1_win_delta"] = stakes.win;
    expected["p1_lose_delta"] = stakes.lose;
    o["elos_expected"] = std::move(expected);
    o["loadout"] = rival.loadout;
    return o;
}

JObject NewRecord(const ServerOptions& options, const JObject& fixture, const std::string& name) {
    // The league is taken from the same starting points that go into the record, so the two agree
    // from the first moment.
    const long long elo = Setting(fixture, "elo_start", 1000);
    JObject record;
    record["player_name"] = name;
    record["league_id"] = LeagueFor(options, elo);
    // A "match_cooldown" of 0 lies in the past for any clock, so a new player is not held back,
    // and "last_milestone_fame" 0 means that no milestone has been mailed.
    for (const char* key : {"battles", "atk_wins", "def_wins", "win_streak", "fame", "last_milestone_fame",
                            "used_free_plays", "match_cooldown"}) {
        record[key] = 0;
    }
    record["elo"] = elo;
    return record;
}

// The tournament in force and the player's record in it; refuses without either.
struct Joined {
    // Copies read at the start of the request. A handler that changes the record must save it
    // under RecordKey(id, player), or the change is lost.
    JObject fixture;
    JObject tournament;
    std::string id;
    JObject record;
};

Joined RequireJoined(Store& store, const ServerOptions& options, const std::string& player) {
    Joined j;
    // Read once and passed on, so the tournament, the bots and the settings of a request come from
    // the same reading of the file.
    j.fixture = Fixture(options);
    auto tournament = CurrentTournament(options, j.fixture);
    // The tournament is checked before the record because the record's key needs its id. The two
    // refusals differ: no tournament in force, or one the player has not joined.
    if (!tournament) {
        throw Refused{QuillfenErrorCode::INVALIDTOURNAMENT};
    }
    j.tournament = std::move(*tournament);
    j.id = TournamentId(j.tournament);
    auto record = LoadObject(store, RecordKey(j.id, player));
    if (!record) {
        throw Refused{QuillfenErrorCode::PLAYERNOTFOUND};
    }
    j.record = std::move(*record);
    return j;
}

// The board: every stored record of the tournament and the bots, most rank points first (ties by
// user id), ranked from 1.
JArray RankedRows(Store& store, const ServerOptions& options, const JObject& fixture,
                  const std::string& tournament) {
    struct Row {
        std::string id, name, league;
        long long elo;
    };
    std::vector<Row> rows;
    for (const std::string& player : Players(store, tournament)) {
        // An id on the list whose record does not read is left off the board instead of failing
        // the request.
        if (const auto record = LoadObject(store, RecordKey(tournament, player))) {
            rows.push_back({player, TextOf(*record, "player_name"), TextOf(*record, "league_id"),
                            IntOf(record->if_contains("elo"))});
        }
    }
    for (const Rival& bot : Bots(options, fixture)) {
        rows.push_back({bot.id, bot.name, bot.league, bot.elo});
    }
    // Comparing ids on equal points gives a full order, so ranks do not shuffle between two
    // requests when nothing has changed.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.elo != b.elo ? a.elo > b.elo : a.id < b.id; });
    JArray out;
    long long rank = 0;
    for (const Row& r : rows) {
        JObject o;
        o["name"] = r.name;
        // Equal points do not share a rank: 1200, 1100 and 1100 points rank 1, 2 and 3.
        o["rank"] = ++rank;
        o["elo"] = r.elo;
        o["league"] = r.league;
        o["user_id"] = r.id;
        out.emplace_back(std::move(o));
    }
    return out;
}

// Needs the whole board: on rows already cut to a page, a player further down would get 0, the
// answer for an id that is not listed.
long long RankOf(const JArray& rows, const std::string& player) {
    for (const JValue& row : rows) {
        if (TextOf(row.as_object(), "user_id") == player) {
            return IntOf(row.as_object().if_contains("rank"));
        }
    }
    return 0;
}

// The caller's rank travels beside the rows because they may be a cut that does not contain the
// caller.
JObject Board(JArray rows, long long myRank) {
    JObject board;
    board["lb"] = std::move(rows);
    board["my_rank"] = myRank;
    return board;
}

// Charges the tournament's entry cost ("<currency>:<amount>", priced by the server's own copy of
// the tournament): the changed balance, none for a tournament without a cost; refuses with the code
// when the balance is short.
std::optional<JObject> ChargeEntryCost(Store& store, const ServerOptions& options, const JObject& tournament,
                                       const std::string& player, QuillfenErrorCode shortCode) {
    // With the cost "gold:50" and a balance of 120, the player keeps 70 and the function returns
    // {"gold": 70}, the new balance and not the difference.
    const std::string cost = TextOf(tournament, "EntryCurrencyCost");
    const auto colon = cost.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string currencyId = cost.substr(0, colon);
    long long amount = 0;
    std::from_chars(cost.data() + colon + 1, cost.data() + cost.size(), amount);
    // Held from the load to the save, so that another request changing the same holdings cannot
    // slip in between and have its change overwritten.
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    JObject& currency = Member(holdings, "currency");
    const long long have = IntOf(currency.if_contains(currencyId));
    if (have < amount) {
        // Thrown before anything is written, so a short balance leaves the holdings as they were.
        throw Refused{shortCode};
    }
    currency[currencyId] = have - amount;
    SaveHoldings(store, player, holdings);
    JObject changed;
    changed[currencyId] = have - amount;
    return changed;
}

// The entry rules at a match start: a free play while any is left, else the cooldown must have run
// out (and starts again) or the price is paid. Returns the balances a paid entry changed.
std::optional<JObject> ApplyEntryRules(Store& store, const ServerOptions& options, const JObject& tournament,
                                       JObject& record, const std::string& player) {
    // The record is changed in memory only; match_start saves it once this returns. If the entry
    // is refused, the exception skips that save and the stored record keeps its old counts.
    const std::string type = TextOf(tournament, "EntryType");
    if (type == "Free") {
        return std::nullopt;
    }
    const long long freePlays = std::max<long long>(0, IntOf(tournament.if_contains("FreePlayCount")));
    const long long used = IntOf(record.if_contains("used_free_plays"));
    // The table gives seconds and the record keeps milliseconds. Negative cells count as 0 for
    // both the cooldown and the free plays.
    const long long cooldownMs = std::max<long long>(0, IntOf(tournament.if_contains("CooldownTime"))) * 1000;
    if (used < freePlays) {
        record["used_free_plays"] = used + 1;
        // The last free play starts the cooldown. With 3 free plays and a cooldown of 600 seconds,
        // the first two leave the record's cooldown alone, the third sets it to now plus 600000,
        // and a fourth start is refused until then. After that each start sets it again.
        if (type == "Cooldown" && used + 1 == freePlays) {
            record["match_cooldown"] = NowMs(options) + cooldownMs;
        }
        return std::nullopt;
    }
    // Reached once the free plays are used up; from then on every start of a paid tournament is
    // charged and no cooldown applies.
    if (type == "Paid") {
        return ChargeEntryCost(store, options, tournament, player,
                               QuillfenErrorCode::INSUFFICIENT_FUNDS_TO_START_MATCH);
    }
    // Cooldown (and any other text, as the client reads it).
    if (NowMs(options) < IntOf(record.if_contains("match_cooldown"))) {
        throw Refused{QuillfenErrorCode::ONMATCHCOOLDOWN};
    }
    record["match_cooldown"] = NowMs(options) + cooldownMs;
    return std::nullopt;
}

// One fame milestone of a tournament's group: the fame that reaches it and its rewards
// ("<item>:<amount>" texts).
struct FameMilestone {
    long long fame = 0;
    JArray rewards;
};

// The group's milestones in table order; a row whose ID is "^" belongs to the group above it.
std::vector<FameMilestone> FameMilestones(const ServerOptions& options, const std::string& group) {
    std::vector<FameMilestone> milestones;
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_PVPMilestoneReward.json");
    // An empty group is turned away early, because rows ahead of the first ID carry an empty
    // current group and would otherwise match it.
    if (group.empty() || !table || !table->is_array()) {
        return milestones;
    }
    std::string current;
    for (const JValue& row : table->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& o = row.as_object();
        const std::string id = TextOf(o, "MilestoneID");
        // The group is carried down the table: after a row with ID "A", rows marked "^" also count
        // as "A" until another ID appears. This must happen before the group test, so that rows of
        // other groups end the carry too.
        if (id != "^") {
            current = id;
        }
        if (current != group) {
            continue;
        }
        FameMilestone m;
        m.fame = IntOf(o.if_contains("FamePointRequired"));
        // Empty reward cells are dropped, so the list holds between none and four texts. The
        // milestone itself is kept even without rewards, since its position in the list is sent to
        // the client.
        for (const char* key : {"MilestoneReward1", "MilestoneReward2", "MilestoneReward3", "MilestoneReward4"}) {
            if (const std::string reward = TextOf(o, key); !reward.empty()) {
                m.rewards.emplace_back(reward);
            }
        }
        milestones.push_back(std::move(m));
    }
    return milestones;
}

// Mails the reward of every milestone of the tournament's group that the fame reaches and that was
// not mailed yet; the record's "last_milestone_fame" keeps the highest one mailed, so each is paid
// once.
void MailReachedMilestones(Store& store, const ServerOptions& options, PushHub& push, const std::string& player,
                           const JObject& tournament, JObject& record) {
    const long long fame = IntOf(record.if_contains("fame"));
    long long mailed = IntOf(record.if_contains("last_milestone_fame"));
    const auto milestones = FameMilestones(options, TextOf(tournament, "MilestoneRewardTable"));
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const FameMilestone& m = milestones[i];
        // With 100 already mailed and a fame of 250, milestones at 100, 200 and 300 give one mail,
        // for 200. "mailed" rises within the loop, so the rows need ascending fame: one at or
        // below a milestone just mailed is passed over.
        if (m.fame <= mailed || m.fame > fame) {
            continue;
        }
        MailDraft draft;
        draft.mailbox = "PVP";
        draft.subject = "!!PVP_MILESTONE_MAIL_SUBJECT";
        draft.body = "!!PVP_MILESTONE_MAIL_BODY";
        JObject custom;
        custom["notify_id"] = "MilestoneReward";
        // The milestone's place within its group, counted from 0 over all the group's rows,
        // including those not mailed now.
        custom["fame_idx"] = static_cast<long long>(i);
        custom["tourney"] = TournamentId(tournament);
        custom["fame_req"] = m.fame;
        custom["rewards"] = m.rewards;
        draft.customData = std::move(custom);
        DeliverMail(store, options, push, player, draft);
        mailed = std::max(mailed, m.fame);
    }
    // Set on the caller's record only. FinishMatch must save that record afterwards, or the same
    // milestones would be mailed again after the next race.
    record["last_milestone_fame"] = mailed;
}

// One race from one player's side; FinishMatch calls it twice with the sides swapped. The "my"
// values and the delta belong to the owner of the log, and both ratings are those after the race.
JObject LogRow(bool won, bool defender, const std::string& revengeId, long long eloDelta, long long myElo,
               const Rival& opponent, long long opponentElo, long long myTalent, const std::string& myLeague,
               const std::string& when) {
    JObject row;
    row["win"] = won;
    row["timestamp"] = when;
    // Only a defender's row gets an id, since revenge is offered to the one who was attacked; an
    // attacker's row holds null.
    row["revenge_id"] = revengeId.empty() ? JValue(nullptr) : JValue(revengeId);
    row["elo_delta"] = eloDelta;
    row["opponent_elo"] = opponentElo;
    row["defender"] = defender;
    row["current_elo"] = myElo;
    // The attacker has just played the race, so that row starts as read. The defender's starts
    // unread until mark_battle_logs_as_read.
    row["read"] = !defender;
    row["my_league_id"] = myLeague;
    row["total_player_talent"] = myTalent;
    row["wrestlers"] = JArray();
    row["opponent_name"] = opponent.name;
    row["opponent_league_id"] = opponent.league;
    row["opponent_talent"] = opponent.talent;
    row["opponent_id"] = opponent.id;
    row["opponent_data"] = opponent.loadout;
    return row;
}

void AddLogRow(Store& store, const std::string& tournament, const std::string& player, JObject row) {
    JArray log = LoadList(store, LogKey(tournament, player));
    // Rows are stored oldest first; BattleLogTexts turns the order round for the client.
    log.emplace_back(std::move(row));
    Save(store, LogKey(tournament, player), log);
}

using PvpAnswer = std::function<std::string(const std::string& player, const Form& form)>;

// The handler runs wholly under the PVP lock, so its loads and saves form one step against other
// requests and FinishMatch. Handlers can therefore load, change and save without a lock of their
// own.
void AddPvpPost(httplib::Server& http, const char* path, KQMPMessageType type, const ServerOptions& options,
                Store& store, ReplayCache& replay, PvpAnswer answer) {
    AddSignedPost(http, std::string("/qf_tournament/r6/") + path, type, options, store, replay,
                  [type, answer](const std::string& player, const Form& form) -> std::string {
                      try {
                          std::lock_guard lock(PvpLock());
                          return answer(player, form);
                      } catch (const Refused& refused) {
                          // The refusal carries the type of the request it answers. Changes saved
                          // before the throw are not undone, which is why the handlers make their
                          // checks first and save last.
                          return Refusal(type, refused.code);
                      }
                  });
}

// Refuses when the form lacks the field; a field that is present but empty is returned as an empty
// text and is the caller's to judge.
std::string Field(const Form& form, const char* key) {
    const auto it = form.find(key);
    if (it == form.end()) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return it->second;
}

} // namespace

namespace Pvp {

// The Elo formula: a lead of 400 points makes the expected score ten times the opponent's. With k
// 32 and equal points the stakes are +16 and -16. At 1000 against 1400 the expected score is 1/11,
// so a win gives 29 and a loss takes 3.
EloStakes Stakes(long long player, long long opponent, long long k) {
    const double expected = 1.0 / (1.0 + std::pow(10.0, double(opponent - player) / 400.0));
    return {std::llround(double(k) * (1.0 - expected)), -std::llround(double(k) * expected)};
}

// Closes the player's open match and returns the result for the client. None means that there was
// nothing to settle: no open match, or no record in the match's tournament.
std::optional<JObject> FinishMatch(Store& store, const ServerOptions& options, PushHub& push,
                                   const std::string& player, bool won) {
    std::lock_guard lock(PvpLock());
    const auto match = LoadObject(store, MatchKey(player));
    if (!match) {
        return std::nullopt;
    }
    // Closed before anything is counted, so that reporting the same race a second time finds no
    // match and changes nothing.
    store.Put(MatchKey(player), "null");
    // The tournament comes from the match, not from the clock: a race that runs past the
    // tournament's end still counts in the one it was started in.
    const std::string tournament = TextOf(*match, "tournament");
    auto record = LoadObject(store, RecordKey(tournament, player));
    if (!record) {
        return std::nullopt;
    }
    const JObject fixture = Fixture(options);
    const std::string opponentId = TextOf(*match, "opponent_id");
    auto opponent = FindRival(store, options, fixture, tournament, opponentId);
    if (!opponent) {
        // The opponent's team went away since the start: raced as it was offered.
        opponent = Rival{opponentId, TextOf(*match, "opponent_name"),           "",
                         "[]",       IntOf(match->if_contains("opponent_elo")), 0,
                         true};
    }
    const long long myElo = IntOf(record->if_contains("elo"));
    // Uses the points both sides have now. These can differ from those at the start if either
    // finished another race meanwhile, so the change may not equal the one shown in the offer.
    const EloStakes stakes = Stakes(myElo, opponent->elo, Setting(fixture, "elo_k", 32));
    const long long delta = won ? stakes.win : stakes.lose;
    // The same delta moves both sides in opposite directions, but neither falls below 0. At 10
    // points each with k 32, a loss takes the player from 10 to 0 and the opponent from 10 to 26.
    const long long newElo = std::max<long long>(0, myElo + delta);
    const long long opponentElo = std::max<long long>(0, opponent->elo - delta);
    const long long fameDelta = Setting(fixture, won ? "fame_win" : "fame_loss", won ? 10 : 0);
    const long long fame = IntOf(record->if_contains("fame")) + fameDelta;
    // A loss resets the streak to 0; a cancelled match, which does not come through here, leaves
    // it alone.
    const long long streak = won ? IntOf(record->if_contains("win_streak")) + 1 : 0;
    JObject& r = *record;
    r["elo"] = newElo;
    r["league_id"] = LeagueFor(options, newElo);
    r["fame"] = fame;
    r["win_streak"] = streak;
    r["battles"] = IntOf(r.if_contains("battles")) + 1;
    if (won) {
        r["atk_wins"] = IntOf(r.if_contains("atk_wins")) + 1;
    }
    // Milestone mail needs the reward table of a tournament in force, so a race that ends after
    // its tournament still gains fame but sends no mail.
    if (const auto current = CurrentTournament(options, fixture); current && TournamentId(*current) == tournament) {
        MailReachedMilestones(store, options, push, player, *current, r);
    }
    // Saved after the mailing step, which has updated "last_milestone_fame" in this same record.
    Save(store, RecordKey(tournament, player), r);

    const std::string when = RulesEvents::DateCell(options.clock->NowUnixSeconds());
    const auto myDefence = LoadObject(store, DefenceKey(player));
    // The attacker as the defender's log will show them, built from the updated record and hence
    // with the new points and league. Without a saved defence team the loadout is an empty list
    // and the talent 0.
    Rival me{player,
             TextOf(r, "player_name"),
             TextOf(r, "league_id"),
             myDefence ? TextOf(*myDefence, "loadout") : "[]",
             newElo,
             myDefence ? IntOf(myDefence->if_contains("talent")) : 0,
             false};
    // A copy takes the new points for the log row; "opponent" keeps the old ones, which the deltas
    // below are still computed from.
    Rival against = *opponent;
    against.elo = opponentElo;
    AddLogRow(
        store, tournament, player,
        LogRow(won, false, "", newElo - myElo, newElo, against, opponentElo, me.talent, me.league, when));
    if (!opponent->bot) {
        // The defender's record is loaded and saved separately under the lock already held. Their
        // fame and win streak do not change; a race they did not start counts as a battle and, if
        // the attacker lost, as a defensive win.
        if (auto theirs = LoadObject(store, RecordKey(tournament, opponent->id))) {
            JObject& o = *theirs;
            o["elo"] = opponentElo;
            o["league_id"] = LeagueFor(options, opponentElo);
            o["battles"] = IntOf(o.if_contains("battles")) + 1;
            if (!won) {
                o["def_wins"] = IntOf(o.if_contains("def_wins")) + 1;
            }
            Save(store, RecordKey(tournament, opponent->id), o);
            // The same race seen from the other side: the outcome is inverted, and the fresh id is
            // what the defender later sends to match_revenge.
            AddLogRow(store, tournament, opponent->id,
                      LogRow(!won, true, Engine::Uuid::NewText(), opponentElo - opponent->elo, opponentElo,
                             me, newElo, opponent->talent, TextOf(o, "league_id"), when));
        }
    }
    JObject result;
    result["win_streak"] = streak;
    result["fame_delta"] = fameDelta;
    result["fame"] = fame;
    // The change actually made, after the floor at 0: the player who fell from 10 to 0 is told
    // -10, not -16.
    result["elo_delta"] = newElo - myElo;
    result["elo"] = newElo;
    result["opponent_elo_delta"] = opponentElo - opponent->elo;
    result["opponent_elo"] = opponentElo;
    result["xp"] = Setting(fixture, "xp", 0);
    result["rewards"] = JArray();
    return result;
}

} // namespace Pvp

// The handlers keep references to options and store, so both must outlive the server's routes.
void AddPvpRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // Registered without the PVP lock, as it reads the fixture and the clock but no stored record.
    // The list holds one tournament or none.
    AddSignedPost(http, "/qf_tournament/r6/get_tournaments/", T::GET_TOURNAMENTS, options, store, replay,
                  [&options](const std::string&, const Form&) {
                      JArray list;
                      if (auto tournament = CurrentTournament(options, Fixture(options))) {
                          list.emplace_back(std::move(*tournament));
                      }
                      return Answer(T::GET_TOURNAMENTS, JValue(std::move(list)));
                  });
    AddPvpPost(http, "join_tournament/", T::JOIN_TOURNAMENT, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   const JObject fixture = Fixture(options);
                   const auto tournament = CurrentTournament(options, fixture);
                   if (!tournament) {
                       throw Refused{QuillfenErrorCode::INVALIDTOURNAMENT};
                   }
                   const std::string id = TournamentId(*tournament);
                   // Joining again is harmless: an existing record is left as it is and the id is
                   // not listed twice, yet the answer is the same.
                   if (!LoadObject(store, RecordKey(id, player))) {
                       const auto defence = LoadObject(store, DefenceKey(player));
                       // The name comes from a defence team set earlier. Without one it stays
                       // empty until set_pvp fills it in.
                       Save(store, RecordKey(id, player),
                            NewRecord(options, fixture, defence ? TextOf(*defence, "pName") : ""));
                       JArray players = LoadList(store, PlayersKey(id));
                       players.emplace_back(player);
                       Save(store, PlayersKey(id), players);
                   }
                   return Answer(T::JOIN_TOURNAMENT);
               });
    AddPvpPost(http, "set_pvp/", T::SET_PVP, options, store, replay,
               [&options, &store](const std::string& player, const Form& form) {
                   // Built up in memory and saved only after every field has passed, so a bad
                   // request leaves the former team in place.
                   JObject defence;
                   defence["pName"] = Field(form, "pName");
                   const std::string loadout = Field(form, "loadout");
                   if (!ReadableLoadout(loadout)) {
                       throw Refused{QuillfenErrorCode::INVALIDINPUT};
                   }
                   defence["loadout"] = loadout;
                   const std::string talent = Field(form, "talent");
                   long long value = 0;
                   const auto [end, ec] =
                       std::from_chars(talent.data(), talent.data() + talent.size(), value);
                   // The whole text must be a number: "120" passes, while "120x", "+5" and an
                   // empty text are refused. Checking the end position is what catches trailing
                   // characters, which from_chars itself accepts.
                   if (ec != std::errc() || end != talent.data() + talent.size()) {
                       throw Refused{QuillfenErrorCode::INVALIDINPUT};
                   }
                   defence["talent"] = value;
                   Save(store, DefenceKey(player), defence);
                   // The record holds its own copy of the name for the board, so it is renamed
                   // along with the defence. Without a tournament or a record the team is still
                   // saved.
                   if (const auto tournament = CurrentTournament(options, Fixture(options))) {
                       const std::string key = RecordKey(TournamentId(*tournament), player);
                       if (auto record = LoadObject(store, key)) {
                           (*record)["player_name"] = defence["pName"];
                           Save(store, key, *record);
                       }
                   }
                   return Answer(T::SET_PVP);
               });
    AddPvpPost(http, "get_pvp/", T::GET_PVP, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   const auto tournament = CurrentTournament(options, Fixture(options));
                   auto record = tournament ? LoadObject(store, RecordKey(TournamentId(*tournament), player))
                                            : std::nullopt;
                   // Not having joined is a normal state here and answers with an empty object,
                   // unlike the handlers that go through RequireJoined.
                   if (!record) {
                       return Answer(T::GET_PVP, JValue(JObject()));
                   }
                   // The rank is worked out for each request and, like the loadout, added to the
                   // loaded copy only; neither is written back to the record.
                   const JArray rows =
                       RankedRows(store, options, Fixture(options), TournamentId(*tournament));
                   (*record)["current_rank"] = RankOf(rows, player);
                   // The saved defence team goes back as it was set, so a client that starts afresh
                   // defends with the same team.
                   if (const auto defence = LoadObject(store, DefenceKey(player));
                       defence && !TextOf(*defence, "loadout").empty()) {
                       (*record)["loadout"] = TextOf(*defence, "loadout");
                   }
                   return Answer(T::GET_PVP, JValue(std::move(*record)));
               });
    AddPvpPost(http, "clear_match_cooldown/", T::CLEAR_PVP_COOLDOWN, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   Joined j = RequireJoined(store, options, player);
                   // Nothing is charged when the cooldown has already run out or was not set.
                   if (NowMs(options) >= IntOf(j.record.if_contains("match_cooldown"))) {
                       return Answer(T::CLEAR_PVP_COOLDOWN);
                   }
                   // A tournament without a cost gives none, which becomes an empty set of
                   // changes: the cooldown is then cleared for free. A short balance throws here,
                   // before the cooldown is touched.
                   JObject changed = ChargeEntryCost(store, options, j.tournament, player,
                                                     QuillfenErrorCode::INSUFFICIENTFUNDS)
                                         .value_or(JObject());
                   j.record["match_cooldown"] = 0;
                   Save(store, RecordKey(j.id, player), j.record);
                   return UpdateThen("Currency", std::move(changed), T::CLEAR_PVP_COOLDOWN, JArray());
               });
    AddPvpPost(http, "request_opponents/", T::REQUEST_OPPONENTS, options, store, replay,
               [&options, &store](const std::string& player, const Form& form) {
                   // Called for its check alone: the field must be present, but its value does not
                   // affect the choice.
                   Field(form, "refresh");
                   Joined j = RequireJoined(store, options, player);
                   const long long myElo = IntOf(j.record.if_contains("elo"));
                   std::vector<Rival> people;
                   for (const std::string& other : Players(store, j.id)) {
                       if (other == player) {
                           continue;
                       }
                       // Drops those who joined but have no defence team to race against.
                       if (auto rival = StoredRival(store, j.id, other)) {
                           people.push_back(std::move(*rival));
                       }
                   }
                   const auto nearer = [myElo](const Rival& a, const Rival& b) {
                       // Nearest in points first, above or below alike, with the id deciding equal
                       // distances so that the order is the same each time.
                       const long long da = std::llabs(a.elo - myElo), db = std::llabs(b.elo - myElo);
                       return da != db ? da < db : a.id < b.id;
                   };
                   std::sort(people.begin(), people.end(), nearer);
                   std::vector<Rival> bots = Bots(options, j.fixture);
                   std::sort(bots.begin(), bots.end(), nearer);
                   // Bots go after all the players, even when a bot is nearer in points. With
                   // three places and two players, one bot fills the last place; with three or
                   // more players no bot is offered.
                   people.insert(people.end(), bots.begin(), bots.end());
                   // Raised to at least 1 before the cast, since a negative setting would turn
                   // into a huge unsigned count.
                   const std::size_t count =
                       std::size_t(std::max<long long>(1, Setting(j.fixture, "opponents_offered", 3)));
                   if (people.size() > count) {
                       people.resize(count);
                   }
                   JArray offered, ids;
                   const long long k = Setting(j.fixture, "elo_k", 32);
                   for (const Rival& r : people) {
                       offered.emplace_back(OpponentRecord(r, myElo, k));
                       ids.emplace_back(r.id);
                   }
                   // Replaces the former offer, so ids shown earlier can no longer be started
                   // unless they were chosen again.
                   Save(store, OfferedKey(player), ids);
                   JObject payload;
                   payload["opponents"] = std::move(offered);
                   return Answer(T::REQUEST_OPPONENTS, JValue(std::move(payload)));
               });
    AddPvpPost(http, "match_revenge/", T::MATCH_REVENGE, options, store, replay,
               [&options, &store](const std::string& player, const Form& form) {
                   Joined j = RequireJoined(store, options, player);
                   const std::string revengeId = Field(form, "revenge_id");
                   JArray log = LoadList(store, LogKey(j.id, player));
                   for (JValue& row : log) {
                       JObject& o = row.as_object();
                       // An empty id is ruled out before the comparison, so it cannot match rows
                       // of the player's own attacks, which hold null there.
                       if (revengeId.empty() || TextOf(o, "revenge_id") != revengeId) {
                           continue;
                       }
                       // The presence of the mark is enough. A revenge counts as used once it is
                       // matched, whether or not the race is started afterwards.
                       if (o.contains("revenge_used")) {
                           throw Refused{QuillfenErrorCode::OPPONENTREVENGED};
                       }
                       // Looked up before the mark is set, so a rival who cannot be found now
                       // leaves the revenge open for later.
                       const auto rival =
                           FindRival(store, options, j.fixture, j.id, TextOf(o, "opponent_id"));
                       if (!rival) {
                           throw Refused{QuillfenErrorCode::INVALIDOPPONENT};
                       }
                       // The row is a reference into the loaded log, so saving the log stores the
                       // mark.
                       o["revenge_used"] = true;
                       Save(store, LogKey(j.id, player), log);
                       JArray ids;
                       ids.emplace_back(rival->id);
                       // The rival becomes the only opponent on offer, which lets the usual
                       // match_start accept the revenge race without a path of its own.
                       Save(store, OfferedKey(player), ids);
                       return Answer(T::MATCH_REVENGE,
                                     JValue(OpponentRecord(*rival, IntOf(j.record.if_contains("elo")),
                                                           Setting(j.fixture, "elo_k", 32))));
                   }
                   // An id that is not in this tournament's log gets the same refusal as one
                   // already used.
                   throw Refused{QuillfenErrorCode::OPPONENTREVENGED};
               });
    AddPvpPost(http, "match_start/", T::MATCH_START, options, store, replay,
               [&options, &store](const std::string& player, const Form& form) {
                   Joined j = RequireJoined(store, options, player);
                   const std::string opponentId = Field(form, "opponent_id");
                   bool offered = false;
                   for (const JValue& id : LoadList(store, OfferedKey(player))) {
                       offered = offered || (id.is_string() && id.as_string() == opponentId);
                   }
                   // The id is looked up only if it was offered, so a client cannot pick an
                   // opponent of its own choosing. An id not on offer and an opponent who has gone
                   // get the same refusal.
                   const auto rival =
                       offered ? FindRival(store, options, j.fixture, j.id, opponentId) : std::nullopt;
                   if (!rival) {
                       throw Refused{QuillfenErrorCode::INVALIDOPPONENT};
                   }
                   // Comes before the saves below: when the price cannot be paid or the cooldown
                   // still runs, it throws and the offer stays open for another try.
                   const auto charged = ApplyEntryRules(store, options, j.tournament, j.record, player);
                   Save(store, RecordKey(j.id, player), j.record);
                   // An offer is raced once.
                   Save(store, OfferedKey(player), JArray());
                   // The name and points are a snapshot for FinishMatch, used if the opponent
                   // cannot be found when the race ends.
                   JObject match;
                   match["tournament"] = j.id;
                   match["opponent_id"] = rival->id;
                   match["opponent_name"] = rival->name;
                   match["opponent_elo"] = rival->elo;
                   // Takes the place of a match still open, which then ends without a result.
                   Save(store, MatchKey(player), match);
                   // Only a paid entry changes balances, so only then does the answer carry a
                   // currency update.
                   if (charged) {
                       return UpdateThen("Currency", *charged, T::MATCH_START, JArray());
                   }
                   return Answer(T::MATCH_START);
               });
    AddPvpPost(http, "match_cancel/", T::MATCH_CANCEL, options, store, replay,
               [&store](const std::string& player, const Form&) {
                   const auto match = LoadObject(store, MatchKey(player));
                   if (!match) {
                       throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
                   }
                   // Closes the match without a result. The entry stays used up: the price, the
                   // free play or the cooldown from match_start is not given back, and the offer
                   // is not restored.
                   store.Put(MatchKey(player), "null");
                   const auto record = LoadObject(store, RecordKey(TextOf(*match, "tournament"), player));
                   JObject result;
                   // The totals are read from the match's own tournament and reported unchanged
                   // beside zero deltas. They are 0 if that record no longer reads.
                   result["win_streak"] = record ? IntOf(record->if_contains("win_streak")) : 0;
                   result["fame_delta"] = 0;
                   result["fame"] = record ? IntOf(record->if_contains("fame")) : 0;
                   result["elo_delta"] = 0;
                   result["elo"] = record ? IntOf(record->if_contains("elo")) : 0;
                   result["opponent_elo_delta"] = 0;
                   result["opponent_elo"] = IntOf(match->if_contains("opponent_elo"));
                   result["xp"] = 0;
                   return Answer(T::MATCH_CANCEL, JValue(std::move(result)));
               });
    AddPvpPost(http, "global_lb/", T::GLOBAL_LEADERBOARD, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   Joined j = RequireJoined(store, options, player);
                   JArray rows = RankedRows(store, options, j.fixture, j.id);
                   // Taken before the cut to 50 rows, so a player ranked 73 still learns that
                   // rank.
                   const long long mine = RankOf(rows, player);
                   if (rows.size() > 50) {
                       rows.resize(50);
                   }
                   return Answer(T::GLOBAL_LEADERBOARD, JValue(Board(std::move(rows), mine)));
               });
    AddPvpPost(http, "user_lb/", T::USER_LEADERBOARD, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   Joined j = RequireJoined(store, options, player);
                   const JArray rows = RankedRows(store, options, j.fixture, j.id);
                   const long long mine = RankOf(rows, player);
                   // The player's neighbourhood: five places either side, with their real ranks.
                   JArray near;
                   for (const JValue& row : rows) {
                       const long long rank = IntOf(row.as_object().if_contains("rank"));
                       // Rank 20 gives the eleven rows from 15 to 25. Near the top there are
                       // fewer: rank 3 gives ranks 1 to 8.
                       if (std::llabs(rank - mine) <= 5) {
                           near.emplace_back(row);
                       }
                   }
                   return Answer(T::USER_LEADERBOARD, JValue(Board(std::move(near), mine)));
               });
    // Factions are not built: nobody is in one, so the board is empty.
    AddPvpPost(http, "syndicate_lb/", T::FACTION_LEADERBOARD, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   // The result is dropped; the call is made for its refusals, so this board
                   // answers under the same conditions as the others.
                   RequireJoined(store, options, player);
                   return Answer(T::FACTION_LEADERBOARD, JValue(Board(JArray(), 0)));
               });
    AddPvpPost(http, "get_battle_log/", T::GET_BATTLE_LOG, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   Joined j = RequireJoined(store, options, player);
                   return Answer(T::GET_BATTLE_LOG, JValue(BattleLogTexts(LoadList(store, LogKey(j.id, player)))));
               });
    AddPvpPost(http, "mark_battle_logs_as_read/", T::MARK_BATTLE_LOGS_READ, options, store, replay,
               [&options, &store](const std::string& player, const Form&) {
                   Joined j = RequireJoined(store, options, player);
                   JArray log = LoadList(store, LogKey(j.id, player));
                   // Marks the whole log and saves it once. There is no marking of single rows,
                   // and a row added by a later race starts unread again for its defender.
                   for (JValue& row : log) {
                       row.as_object()["read"] = true;
                   }
                   Save(store, LogKey(j.id, player), log);
                   // The client does not read this answer: its rows change with its next fetch.
                   return Answer(T::MARK_BATTLE_LOGS_READ);
               });
}

} // namespace Devserver
