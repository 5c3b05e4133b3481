/*
 * Runs the fight cards, events of a league that open in a time window and that a player enters
 * with a lineup of owned characters. The run record of each league sits in the player's holdings
 * under "fightcard": joining writes it, a race end adds stars, health and rewards, and exiting
 * takes only the lineup out. A stored "loadout" is what marks a league as joined, and the card id
 * with the window's end is the key that tells one run from the next. Code that uses the records
 * first empties those whose end has passed. Best stars per quest are kept apart from the runs, and
 * simulation is allowed on their strength alone.
 */
#include "devserver/FightCardRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "devserver/Clock.h"
#include "devserver/HealRoutes.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;

// In seconds, 604800, as are all the week offsets below.
constexpr std::int64_t kWeek = 7 * 24 * 3600;
// The holdings member of each fight-card league's best stars per quest, kept across runs.
constexpr const char* kLifetime = "fightcard_lifetime";
// The position in this list is the number of days after Sunday, and the names are lower case
// because they are compared with text that went through Lower.
constexpr const char* kWeekdays[7] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};

// Drops all whitespace as well as lowering the case, so "Monday, 09:30" and "monday,09:30" read
// the same.
std::string Lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            out += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// "<Weekday>,hh:mm" as seconds after Sunday 00:00.
std::optional<std::int64_t> WeekOffset(std::string_view text) {
    const std::string t = Lower(text);
    const auto comma = t.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    // Stays -1 when no weekday matches, which the check below turns into no value.
    int day = -1;
    for (int d = 0; d < 7; ++d) {
        if (t.substr(0, comma) == kWeekdays[d]) {
            day = d;
        }
    }
    int hour = 0, minute = 0;
    // Both numbers must be read, so "monday,9" gives no value.
    if (day < 0 || std::sscanf(t.c_str() + comma + 1, "%d:%d", &hour, &minute) != 2) {
        return std::nullopt;
    }
    // "Monday,09:30" gives 86400 + 32400 + 1800 = 120600. The hour has no upper bound here, so
    // "Saturday,24:00" gives 604800, the end of the week.
    return std::int64_t(day) * 86400 + hour * 3600 + minute * 60;
}

// "MM/dd/yyyy HH:mm" in UTC.
std::optional<std::int64_t> DateSeconds(std::string_view text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    // All five numbers are required; a weekly text such as "Monday,09:30" fails at the first one,
    // so the two forms cannot be confused.
    if (std::sscanf(std::string(text).c_str(), "%d/%d/%d %d:%d", &month, &day, &year, &hour, &minute) != 5) {
        return std::nullopt;
    }
    // Zeroed first, so the seconds, which the text does not give, are 0.
    std::tm tm{};
    // The tm fields count years from 1900 and months from 0, so 2024 is stored as 124 and March as
    // 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // timegm reads the fields as UTC, where mktime would apply the machine's time zone and shift
    // the window.
    return static_cast<std::int64_t>(timegm(&tm));
}

std::optional<JObject> ReadRow(const ServerOptions& options, const char* file, const char* key, const std::string& id) {
    return TableRow(options, file, key, id);
}

// A table that cannot be read or is not an array comes back empty, so callers simply find no row
// and need no error path.
JArray Rows(const ServerOptions& options, const char* file) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / file);
    return table && table->is_array() ? table->as_array() : JArray();
}

// The card sheet gives numbers as text.
long long Cell(const JObject& row, const char* key, long long fallback) {
    // The fallback serves a missing cell, an empty text and a text that is no number; a cell that
    // is not text goes to IntOf without it.
    const auto* v = row.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_string()) {
        const std::string text(v->as_string());
        if (text.empty()) {
            return fallback;
        }
        // stod throws on text without a leading number and on values out of range. The result is
        // rounded to the nearest whole number, so "2.6" becomes 3.
        try {
            return std::llround(std::stod(text));
        } catch (...) {
            return fallback;
        }
    }
    return IntOf(v);
}

// Builds the message list of an answer: the currency update first when there is one, then the
// operation's own message as type, code and payload items in a row. The balance holds new totals,
// not differences, and just for the currencies that moved.
std::string Reply(const std::string& type, int code, JArray payload, std::optional<JObject> balance = std::nullopt) {
    JArray messages;
    if (balance) {
        JArray inventory = MessageOf(OrvCore::KQMPMessageType::INVENTORY_UPDATE_PARTIAL, 0);
        inventory.emplace_back(JObject{{"Currency", std::move(*balance)}});
        messages.emplace_back(std::move(inventory));
    }
    JArray message;
    message.emplace_back(type);
    message.emplace_back(code);
    for (auto& item : payload) {
        message.push_back(std::move(item));
    }
    messages.emplace_back(std::move(message));
    return ReplyOf(code >= 0, std::move(messages));
}

// Carries neither payload nor balance. The changed flag is left as it is, so runs closed before a
// refusal still count as a change.
std::string Refuse(const std::string& type, QuillfenErrorCode code) { return Reply(type, OrvCore::Number(code), {}); }

// Maps a league id to its run record. The reference points into the holdings, so a write through
// it is a write to the player's data.
JObject& Leagues(JObject& holdings) { return Member(holdings, "fightcard"); }

// A copy of the league's stored run; empty when it has none.
JObject LeagueRecord(JObject& leagues, const std::string& league) {
    // Join and Simulate work on this copy and move it back whole once their checks have passed, so
    // a refusal leaves the stored record untouched.
    return leagues.contains(league) && leagues[league].is_object() ? leagues[league].as_object() : JObject();
}

// The card's open run: its league and the window's end; none while the card is closed.
struct Run {
    JObject card;
    std::string league;
    // Unix seconds; the first second at which the run is over.
    std::int64_t end = 0;
    // Compared with a record's "unique_id" to tell whether that record belongs to this run.
    std::string key;
};

// Goes from the card to its league and from the league to its window. An unknown card, an unknown
// league and a closed window all give no run, and callers answer them with the same refusal.
std::optional<Run> OpenRun(const ServerOptions& options, const std::string& cardId) {
    auto card = ReadRow(options, "db_FightCards.json", "FightCardID", cardId);
    if (!card) {
        return std::nullopt;
    }
    Run run;
    run.league = TextOf(*card, "LeagueID");
    const auto league = ReadRow(options, "db_Leagues.json", "ID", run.league);
    if (!league) {
        return std::nullopt;
    }
    const auto end = FightCardRules::WindowEnd(TextOf(*league, "StartTime1"), TextOf(*league, "EndTime1"),
                                               options.clock->NowUnixSeconds());
    if (!end) {
        return std::nullopt;
    }
    run.end = *end;
    // Card "A" with a window ending at 1700000000 gets "A:1700000000". The same card in the next
    // window has another end and so another key.
    run.key = cardId + ":" + std::to_string(*end);
    run.card = std::move(*card);
    return run;
}

// Sets or clears the mark on each character the lineup names, passing over entries that are not
// text or have no record. When changedRecords is given it collects copies taken after the change,
// for the reply; null means that no reply needs them.
void MarkCharacters(JObject& holdings, const Engine::Json::Value* loadout, bool inCard, JArray* changedRecords) {
    if (!loadout || !loadout->is_array()) {
        return;
    }
    for (const auto& id : loadout->as_array()) {
        if (!id.is_string()) {
            continue;
        }
        if (JObject* record = CharacterRecord(holdings, std::string(id.as_string()))) {
            (*record)["InFightCard"] = inCard;
            if (changedRecords) {
                changedRecords->emplace_back(*record);
            }
        }
    }
}

// A record whose run has ended is emptied and its lineup's marks cleared: the next run starts
// clean, and the emptied record still tells the client the league is no longer joined.
void CloseEndedRuns(JObject& holdings, std::int64_t now, bool& changed) {
    JObject& leagues = Leagues(holdings);
    // The ended leagues are gathered by name first and changed in a second loop, so the map is not
    // written while it is being walked.
    std::vector<std::string> ended;
    for (const auto& [league, record] : leagues) {
        // An end equal to now counts as over, as in WindowEnd. An emptied record has no "run_end"
        // and is not closed again, while one the player has exited still has it and is emptied
        // here too.
        if (record.is_object() && record.as_object().contains("run_end") &&
            IntOf(record.as_object().if_contains("run_end")) <= now) {
            ended.emplace_back(league);
        }
    }
    for (const std::string& league : ended) {
        // Must come before the record is emptied, since the lineup is read from it; otherwise its
        // characters would stay marked as being in a card.
        MarkCharacters(holdings, leagues[league].as_object().if_contains("loadout"), false, nullptr);
        leagues[league] = JObject();
        changed = true;
    }
}

// The player's character a lineup slot names: by its row id, else by its superstar group (the
// form saved teams use).
const JObject* OwnedByIdOrGroup(const ServerOptions& options, JObject& holdings, const std::string& named) {
    if (const JObject* record = CharacterRecord(holdings, named)) {
        return record;
    }
    for (const auto& row : Rows(options, "db_Character.json")) {
        // Several rows may share one group; the first in table order that the player owns is
        // taken.
        if (row.is_object() && TextOf(row.as_object(), "e8") == named) {
            if (const JObject* record = CharacterRecord(holdings, TextOf(row.as_object(), "ID"))) {
                return record;
            }
        }
    }
    return nullptr;
}

int LoadoutSlotMax(const ServerOptions& options) {
    for (const auto& row : Rows(options, "db_FightCardLoadoutParams.json")) {
        if (row.is_object() && TextOf(row.as_object(), "id") == "LoadoutSlotMax") {
            // The same 5 serves a row without a readable value and, below, a table without the
            // row.
            return static_cast<int>(Cell(row.as_object(), "v", 5));
        }
    }
    return 5;
}

// The tier row the card enters at: the asked tier when given, else the one holding the talent;
// a tier without a row takes the nearest row.
std::optional<JObject> TierRow(const ServerOptions& options, const JObject& card, long long talent,
                               std::optional<long long> asked) {
    // Gives no tier when the card's reward id has no rows; Join then charges no ticket, and race
    // ends and simulations pay no reward.
    std::vector<JObject> tiers;
    for (const auto& row : Rows(options, "db_FightCardTiers.json")) {
        if (row.is_object() && TextOf(row.as_object(), "RewardTierID") == TextOf(card, "RewardID")) {
            tiers.push_back(row.as_object());
        }
    }
    if (tiers.empty()) {
        return std::nullopt;
    }
    // Stays 1 when no tier was asked for and the talent falls in no range. Both ends of a range
    // belong to it.
    long long tier = 1;
    if (asked) {
        tier = *asked;
    } else {
        for (const JObject& row : tiers) {
            if (Cell(row, "MinTalent", 0) <= talent && talent <= Cell(row, "MaxTalent", 0)) {
                tier = Cell(row, "Tier", 1);
                break;
            }
        }
    }
    const JObject* best = &tiers.front();
    for (const JObject& row : tiers) {
        // Only a strictly smaller distance replaces the choice, so a tie keeps the earlier row:
        // with tiers 1 and 3 in that order and 2 wanted, tier 1 is taken.
        if (std::llabs(Cell(row, "Tier", 1) - tier) < std::llabs(Cell(*best, "Tier", 1) - tier)) {
            best = &row;
        }
    }
    return *best;
}

// A lineup as a request names it: the characters' own ids ("" for an empty slot) and their talent.
struct Lineup {
    JArray ids;
    long long talent = 0;
};

// Reads a lineup of owned, distinct characters, at least the card's least number and no more
// than the slots; a refusal code otherwise.
std::optional<QuillfenErrorCode> ReadLineup(const ServerOptions& options, JObject& holdings, const JObject& card,
                                            const std::string& text, Lineup& out) {
    // The text must be a JSON array of strings. On a refusal the output may be partly filled, so
    // callers must not use it then.
    const auto parsed = Engine::Json::TryParse(text);
    if (!parsed || !parsed->is_array()) {
        return QuillfenErrorCode::INVALIDINPUT;
    }
    std::set<std::string> seen;
    for (const auto& id : parsed->as_array()) {
        if (!id.is_string()) {
            return QuillfenErrorCode::INVALIDINPUT;
        }
        const std::string named(id.as_string());
        if (named.empty()) {
            // An empty slot keeps its place in the lineup but adds nothing to the talent or to the
            // number of characters.
            out.ids.emplace_back("");
            continue;
        }
        const JObject* record = OwnedByIdOrGroup(options, holdings, named);
        if (!record) {
            return QuillfenErrorCode::NOTOWNED;
        }
        const std::string characterId = TextOf(*record, "ID");
        // Checks the resolved id and not the name sent, so one character named once by its id and
        // once by its group is still a duplicate.
        if (!seen.insert(characterId).second) {
            return QuillfenErrorCode::INVALIDINPUT;
        }
        out.talent += IntOf(record->if_contains("Talent"));
        out.ids.emplace_back(characterId);
    }
    // At least one character is needed even when the card asks for none, so a lineup of empty
    // slots is refused.
    const long long least = std::max<long long>(1, Cell(card, "MinSuperstarsRequired", 0));
    // The minimum counts characters and the maximum counts slots, empty ones included. With a
    // minimum of 3 and 5 slots, a lineup of three characters and two empty slots passes, and a
    // sixth slot is refused even if empty.
    if (static_cast<long long>(seen.size()) < least || static_cast<int>(out.ids.size()) > LoadoutSlotMax(options)) {
        return QuillfenErrorCode::INVALIDINPUT;
    }
    return std::nullopt;
}

// No value means the form did not name a tier, and TierRow then goes by talent. The text is
// wrapped as a JSON string because IntOf reads JSON values.
std::optional<long long> AskedTier(const Form& form) {
    if (const auto it = form.find("reward_tier"); it != form.end()) {
        const Engine::Json::Value v = Engine::Json::String(it->second);
        return IntOf(&v);
    }
    return std::nullopt;
}

// The tier's reward for the card's match at that index (0 the first): "id:amount" parts, comma
// separated; unreadable parts are skipped.
std::vector<std::pair<std::string, long long>> MatchReward(const JObject& tier, std::size_t index) {
    // The columns count from 1, so index 0 reads "RewardTable_1".
    const std::string table = "RewardTable_" + std::to_string(index + 1);
    const std::string rewards = TextOf(tier, table.c_str());
    std::vector<std::pair<std::string, long long>> out;
    std::size_t from = 0;
    while (from < rewards.size()) {
        // find gives npos after the last comma; the smaller of the two values makes the last part
        // run to the end of the text.
        const std::size_t comma = std::min(rewards.find(',', from), rewards.size());
        const std::string part = rewards.substr(from, comma - from);
        // Moved on before the part is examined, so a skipped part cannot hold the loop in place.
        from = comma + 1;
        const std::size_t colon = part.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        try {
            // stoll throws on text that is no number or too large, and the part is then dropped.
            // "a:50,b,c:0" yields only a with 50: b has no colon and the amount of c is not above
            // 0.
            const long long amount = std::stoll(part.substr(colon + 1));
            if (amount > 0) {
                out.emplace_back(part.substr(0, colon), amount);
            }
        } catch (...) {
        }
    }
    return out;
}

// Enters the card: finds the open run, reads the lineup, takes a free play or the tier's ticket,
// then stores the record and marks the characters. The steps that can refuse come before the
// lineup and the payment are written.
std::string Join(const ServerOptions& options, JObject& holdings, const Form& form, bool& changed) {
    const std::string type = "fightcard/join_fight_card";
    const auto run = OpenRun(options, FormText(form, "fight_card_id"));
    if (!run) {
        return Refuse(type, QuillfenErrorCode::INVALIDTOURNAMENT);
    }
    // Needed before the record is read; a lineup left from a finished run would otherwise count as
    // joined and block the new entry.
    CloseEndedRuns(holdings, options.clock->NowUnixSeconds(), changed);
    JObject& leagues = Leagues(holdings);
    JObject previous = LeagueRecord(leagues, run->league);
    if (previous.contains("loadout")) {
        return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
    }
    Lineup entering;
    if (const auto refused = ReadLineup(options, holdings, run->card, FormText(form, "loadout"), entering)) {
        return Refuse(type, *refused);
    }
    JArray& lineup = entering.ids;
    const long long talent = entering.talent;
    const auto tier = TierRow(options, run->card, talent, AskedTier(form));
    // A new run starts its free plays again.
    long long used = TextOf(previous, "unique_id") == run->key ? IntOf(previous.if_contains("used_free_plays")) : 0;
    std::optional<JObject> balance;
    // Free plays go first. With FreePlays at 1, the first entry of a run is free, and entering
    // again after an exit costs the tier's ticket.
    if (used < Cell(run->card, "FreePlays", 0)) {
        ++used;
    } else if (tier) {
        const std::string currency = TextOf(*tier, "TicketID");
        const long long cost = Cell(*tier, "TicketCost", 0);
        if (!currency.empty() && cost > 0) {
            JObject& held = Member(holdings, "currency");
            const long long have = IntOf(held.if_contains(currency));
            if (have < cost) {
                return Refuse(type, QuillfenErrorCode::INSUFFICIENTFUNDS);
            }
            held[currency] = have - cost;
            balance = JObject{{currency, have - cost}};
        }
    }
    // Starts from the earlier record, so a player who exits and joins again in the same run keeps
    // the stars and the list of paid matches.
    JObject record = previous;
    record["loadout"] = lineup;
    record["unique_id"] = run->key;
    // Stored because race ends pay by this tier later on.
    record["reward_tier"] = tier ? Cell(*tier, "Tier", 1) : 1;
    record["total_talent"] = talent;
    record["used_free_plays"] = used;
    record["run_end"] = run->end;
    // Another key means another run, so neither stars nor paid marks may carry over: the old paid
    // marks would withhold the new run's rewards.
    if (TextOf(previous, "unique_id") != run->key) {
        record.erase("quests");
        record.erase("paid");
    }
    leagues[run->league] = std::move(record);
    JArray characters;
    MarkCharacters(holdings, &leagues[run->league].as_object()["loadout"], true, &characters);
    changed = true;
    // The key and the marked characters travel as one payload item, an array of two.
    JArray pair;
    pair.emplace_back(run->key);
    pair.emplace_back(std::move(characters));
    JArray payload;
    payload.emplace_back(std::move(pair));
    return Reply(type, 0, std::move(payload), std::move(balance));
}

// Takes the lineup out of the run and clears its marks. The ticket is not given back.
std::string Exit(const ServerOptions& options, JObject& holdings, const Form& form, bool& changed) {
    const std::string type = "fightcard/exit_fight_card";
    // Looks up the card alone, without asking for an open window; a run whose end has passed is
    // emptied just below and then refused as not joined.
    const auto card = ReadRow(options, "db_FightCards.json", "FightCardID", FormText(form, "fight_card_id"));
    if (!card) {
        return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
    }
    CloseEndedRuns(holdings, options.clock->NowUnixSeconds(), changed);
    JObject& leagues = Leagues(holdings);
    const std::string league = TextOf(*card, "LeagueID");
    if (!leagues.contains(league) || !leagues[league].is_object() || !leagues[league].as_object().contains("loadout")) {
        return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
    }
    JArray characters;
    JObject& record = leagues[league].as_object();
    // Goes before the erase, which removes the list this call reads.
    MarkCharacters(holdings, record.if_contains("loadout"), false, &characters);
    // Only the lineup goes. The key, the used free plays, the stars and the paid marks stay, so
    // leaving and joining again in one run resets none of them.
    record.erase("loadout");
    changed = true;
    JArray payload;
    payload.emplace_back(std::move(characters));
    return Reply(type, 0, std::move(payload));
}

// Creates the list when it is missing or of another type. Other members of "teams" are kept as
// long as that is an object.
JArray& StoredLineups(JObject& holdings) {
    auto& teams = holdings["teams"];
    if (!teams.is_object()) {
        teams = JObject();
    }
    auto& list = teams.as_object()["fightcard"];
    if (!list.is_array()) {
        list = JArray();
    }
    return list.as_array();
}

void AddPost(httplib::Server& http, const std::string& operation, const ServerOptions& options, Store& store,
             ReplayCache& replay, EconomyAnswer answer) {
    // The same text serves as the route and as the message type of the reply. The lambda below
    // holds its own copy, since it may be called after this function has returned.
    const std::string type = "fightcard/" + operation;
    AddHoldingsPost(
        http, "/" + type + "/", [type] { return Refuse(type, QuillfenErrorCode::INVALIDINPUT); }, options, store, replay,
        std::move(answer));
}

} // namespace

// Gives the end of the window that now lies in, or nothing while it is closed. Both texts must
// have the same form: two weekly times are tried first, then two dates.
std::optional<std::int64_t> FightCardRules::WindowEnd(std::string_view start, std::string_view end, std::int64_t now) {
    const auto weeklyStart = WeekOffset(start);
    const auto weeklyEnd = WeekOffset(end);
    if (weeklyStart && weeklyEnd) {
        // 1970-01-01 was a Thursday: Sunday 00:00 of now's week is 4 days earlier in the cycle.
        const std::int64_t sinceSunday = ((now + 4 * 86400) % kWeek + kWeek) % kWeek;
        // A window that runs over the week's end comes out negative. Friday 20:00 is 504000 and
        // Monday 08:00 is 115200, so the length is -388800 + 604800 = 216000, or 60 hours. Equal
        // start and end give a full week, a window that is open at all times.
        std::int64_t length = *weeklyEnd - *weeklyStart;
        if (length <= 0) {
            length += kWeek;
        }
        // Seconds since the latest start. The remainder of a negative number is negative in C++,
        // hence the added week and the second remainder. In the example, Sunday 12:00 is 43200,
        // and 43200 - 504000 wraps to 144000, 40 hours into the window.
        const std::int64_t into = ((sinceSunday - *weeklyStart) % kWeek + kWeek) % kWeek;
        if (into >= length) {
            return std::nullopt;
        }
        // Goes back to the start and forward by the length: now - 144000 + 216000 is 20 hours
        // ahead, Monday 08:00. The result is the same at every moment of one window, which keeps
        // the run's key stable.
        return now - into + length;
    }
    const auto from = DateSeconds(start);
    const auto to = DateSeconds(end);
    // The start belongs to the window and the end does not.
    if (from && to && *from <= now && now < *to) {
        return *to;
    }
    return std::nullopt;
}

// A win costs a quarter of the maximum and a loss half of it, both rounded up. A maximum of 10
// loses 3 on a win and 5 on a loss, and a maximum of 1 loses 1 either way.
int FightCardRules::RaceHPLoss(int maximum, bool win) {
    if (maximum <= 0) {
        return 0;
    }
    const int share = win ? 4 : 2;
    return (maximum + share - 1) / share;
}


namespace {

// The league's quests at the first difficulty, in their order.
std::vector<JObject> LeagueQuests(const ServerOptions& options, const std::string& leagueId) {
    std::vector<JObject> quests;
    for (const auto& row : Rows(options, "db_Quest.json")) {
        if (row.is_object() && TextOf(row.as_object(), "a0") == leagueId) {
            quests.push_back(row.as_object());
        }
    }
    // This order decides which quest opens which and which reward column a match pays from. The
    // stable sort keeps quests of equal order as the table has them, so the result is the same on
    // each call.
    std::stable_sort(quests.begin(), quests.end(),
                     [](const JObject& a, const JObject& b) { return IntOf(a.if_contains("o")) < IntOf(b.if_contains("o")); });
    return quests;
}

std::optional<JObject> CardOfLeague(const ServerOptions& options, const std::string& leagueId) {
    for (const auto& row : Rows(options, "db_FightCards.json")) {
        if (row.is_object() && TextOf(row.as_object(), "LeagueID") == leagueId) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

// The joined record of the league's open run; null otherwise.
JObject* JoinedRecord(const ServerOptions& options, JObject& holdings, const std::string& leagueId) {
    bool changed = false;
    CloseEndedRuns(holdings, options.clock->NowUnixSeconds(), changed);
    JObject& leagues = Leagues(holdings);
    // A record alone is not enough: an exited or emptied run leaves one without a "loadout", and
    // that counts as not joined.
    auto* record = leagues.if_contains(leagueId);
    if (!record || !record->is_object() || !record->as_object().contains("loadout")) {
        return nullptr;
    }
    return &record->as_object();
}

// The stored lineup holds resolved character ids, so the racer must be given by id and not by
// group.
bool InLineup(const JObject& record, const std::string& racer) {
    const auto* loadout = record.if_contains("loadout");
    if (!loadout || !loadout->is_array()) {
        return false;
    }
    return std::any_of(loadout->as_array().begin(), loadout->as_array().end(),
                       [&](const Engine::Json::Value& id) { return id.is_string() && id.as_string() == racer; });
}

// A quest without the array counts 0, and its race end then accepts only an empty damage list.
std::size_t OpponentCount(const JObject& quest) {
    const auto* b = quest.if_contains("b");
    return b && b->is_array() ? b->as_array().size() : 0;
}

} // namespace

bool IsFightCardLeague(const ServerOptions& options, const std::string& leagueId) {
    const auto league = ReadRow(options, "db_Leagues.json", "ID", leagueId);
    const auto* flag = league ? league->if_contains("IsFightCard") : nullptr;
    // The table may hold the flag as a boolean or as the number 1; a missing league or flag means
    // no.
    return flag && ((flag->is_bool() && flag->as_bool()) || IntOf(flag) == 1);
}

// A quest is open to a racer of the joined lineup when it is the league's first or when the one
// before it was won in this run. A quest the league does not have is never open.
bool FightCardQuestOpen(const ServerOptions& options, JObject& holdings, const std::string& leagueId,
                        const std::string& questId, const std::string& racer) {
    JObject* record = JoinedRecord(options, holdings, leagueId);
    if (!record || !InLineup(*record, racer)) {
        return false;
    }
    const auto quests = LeagueQuests(options, leagueId);
    for (std::size_t i = 0; i < quests.size(); ++i) {
        if (TextOf(quests[i], "QuestID") != questId) {
            continue;
        }
        if (i == 0) {
            return true;
        }
        const auto* done = record->if_contains("quests");
        const auto* previous = done && done->is_object()
                                   ? done->as_object().if_contains(TextOf(quests[i - 1], "QuestID"))
                                   : nullptr;
        // Stars above 0 mean a win. An entry at -1 was opened but not won and one at 0 was played
        // without a win, so neither opens the next quest.
        return previous && previous->is_object() && IntOf(previous->as_object().if_contains("star")) > 0;
    }
    return false;
}

// Records a finished race: the opponents' health and the racer's loss in any case, then stars, the
// next quest and the reward on a win. Bad input throws before the race is recorded. The new totals
// of paid currencies are put into balances, and the result is a copy of the updated record.
JObject FightCardRaceEnd(const ServerOptions& options, JObject& holdings, const std::string& leagueId,
                         const std::string& questId, bool won, int stars, const std::string& racer,
                         const Engine::Json::Value& opponentDamage, JObject& balances) {
    JObject* record = JoinedRecord(options, holdings, leagueId);
    if (!record || !InLineup(*record, racer)) {
        throw std::invalid_argument("no joined run holds the racer");
    }
    const auto quests = LeagueQuests(options, leagueId);
    const auto at = std::find_if(quests.begin(), quests.end(),
                                 [&](const JObject& q) { return TextOf(q, "QuestID") == questId; });
    if (at == quests.end()) {
        throw std::invalid_argument("the quest is not the card's");
    }
    if (!opponentDamage.is_array() || opponentDamage.as_array().size() > OpponentCount(*at)) {
        throw std::invalid_argument("more opponents than the quest has");
    }
    JArray remaining;
    for (const auto& value : opponentDamage.as_array()) {
        if (!value.is_number()) {
            throw std::invalid_argument("a remaining health that is no number");
        }
        // Health is a share of the whole; a value such as 1.2 is stored as 1.
        remaining.emplace_back(std::clamp(value.to_number<double>(), 0.0, 1.0));
    }
    JObject& questsDone = Member(*record, "quests");
    JObject& entry = Member(questsDone, questId);
    entry["opponent_damage"] = std::move(remaining);
    // Counts wins and losses alike.
    entry["played"] = IntOf(entry.if_contains("played")) + 1;
    // Only a new entry starts at 0. One that was opened by the win before it keeps its -1 until it
    // is won.
    if (!entry.contains("star")) {
        entry["star"] = 0;
    }

    // The racer's HP: the server decides the loss; a card's racer does not regenerate.
    JObject* character = CharacterRecord(holdings, racer);
    const std::int64_t now = options.clock->NowUnixSeconds();
    if (character) {
        const CharacterHealth health = HealthAt(options, *character, now);
        // The loss comes from the maximum and not from what is left, so it can exceed the
        // remaining health: with 4 of 10 HP a lost race takes 5 and leaves 0, and only then is the
        // injury time set.
        const int hp = std::max(0, health.hp - FightCardRules::RaceHPLoss(health.maximum, won));
        (*character)["CurrentHP"] = hp;
        (*character)["HPUpdatedTime"] = now;
        (*character)["HPInjuredTime"] = hp == 0 ? now : 0;
        // A copy for the run's record, which AddFightCardProgress passes on to the client.
        Member(*record, "character_health_state")[racer] = hp;
    }
    // A lost race ends here, with health and damage saved but no stars, no next quest and no
    // reward.
    if (!won) {
        return *record;
    }
    // Keeps the best result, and a win counts at least 1 even when 0 stars are reported, because
    // the next quest opens only above 0.
    entry["star"] = std::max<long long>(IntOf(entry.if_contains("star")), std::max(1, stars));
    // The league's wins over every run: a card's whole event can be simulated once each of its
    // matches was won at least once.
    JObject& lifetime = Member(Member(holdings, kLifetime), leagueId);
    // Kept outside the run record, so it outlives CloseEndedRuns; Simulate checks it.
    lifetime[questId] = std::max<long long>(IntOf(lifetime.if_contains(questId)), std::max(1, stars));
    entry["winner_ids"] = JArray{Engine::Json::Value(racer)};
    if (at + 1 != quests.end()) {
        JObject& next = Member(questsDone, TextOf(*(at + 1), "QuestID"));
        // Winning a quest again must not reset stars already earned on the next one.
        if (!next.contains("star")) {
            next["star"] = -1;
        }
    }
    // The tier's reward for this match, once per run.
    JObject& paid = Member(*record, "paid");
    // A repeated win in the same run can still raise the stars, but it pays nothing more.
    if (paid.contains(questId)) {
        return *record;
    }
    // The record names no card row, so the card is found through its league. The tier is the one
    // stored on joining; as it is always passed here, the talent has no say.
    const auto card = CardOfLeague(options, leagueId);
    const auto tier = card ? TierRow(options, *card, IntOf(record->if_contains("total_talent")),
                                     IntOf(record->if_contains("reward_tier")))
                           : std::nullopt;
    JObject& currency = Member(holdings, "currency");
    // The quest's position picks the column, so a win in the third quest pays "RewardTable_3".
    for (const auto& [id, amount] : tier ? MatchReward(*tier, std::size_t(at - quests.begin()))
                                         : std::vector<std::pair<std::string, long long>>{}) {
        const long long total = IntOf(currency.if_contains(id)) + amount;
        currency[id] = total;
        balances[id] = total;
    }
    // Set even when the tier had nothing to give for this match.
    paid[questId] = true;
    return *record;
}

// The client reads a quest's stars as "stars"; the record keeps them as "star".
JObject WireQuests(const Engine::Json::Value* quests) {
    JObject out;
    if (!quests || !quests->is_object()) {
        return out;
    }
    for (const auto& [quest, value] : quests->as_object()) {
        // An entry that is not an object goes out as an empty one. Where there are stars, both
        // names are sent.
        JObject entry = value.is_object() ? value.as_object() : JObject();
        if (const auto* star = entry.if_contains("star")) {
            entry["stars"] = *star;
        }
        out[quest] = std::move(entry);
    }
    return out;
}

void AddFightCardProgress(const ServerOptions& options, JObject& holdings, JObject& tree, bool& changed) {
    CloseEndedRuns(holdings, options.clock->NowUnixSeconds(), changed);
    for (const auto& [league, record] : Leagues(holdings)) {
        if (!record.is_object()) {
            continue;
        }
        // A copy, because the stored record still needs the two members erased below: one ends the
        // run, the other stops a second payment.
        JObject entry = record.as_object();
        entry.erase("run_end");
        entry.erase("paid");
        if (entry.contains("quests")) {
            entry["quests"] = WireQuests(entry.if_contains("quests"));
        }
        JObject& leagues = Member(Member(Member(Member(Member(tree, "books"), "Default"), "difficulties"), "normal"),
                                  "leagues");
        leagues[league] = std::move(entry);
    }
    const auto* lifetime = holdings.if_contains(kLifetime);
    if (!lifetime || !lifetime->is_object()) {
        return;
    }
    // The best stars of all runs go to a branch of their own, so the client can tell them from
    // those of the current run.
    for (const auto& [league, quests] : lifetime->as_object()) {
        if (!quests.is_object()) {
            continue;
        }
        JObject wire;
        for (const auto& [quest, stars] : quests.as_object()) {
            wire[quest] = JObject{{"stars", IntOf(&stars)}};
        }
        JObject& leagues = Member(Member(Member(Member(Member(Member(tree, "lte_persistent_data"), "books"), "Default"),
                                                "difficulties"),
                                         "normal"),
                                  "leagues");
        Member(leagues, league)["quests"] = std::move(wire);
    }
}

namespace {

long long Param(const ServerOptions& options, const char* id, long long fallback) {
    for (const auto& row : Rows(options, "db_FightCardParams.json")) {
        if (row.is_object() && TextOf(row.as_object(), "id") == id) {
            return Cell(row.as_object(), "v", fallback);
        }
    }
    return fallback;
}

// Simulates runs of a card's whole event with a lineup, outside any joined run: each run plays
// every match of the league and pays the tier's reward of each. A run costs one "SimTicket" a
// match and the card's entry: a free play of the window while one is left, else the tier's
// ticket. Only a league whose every match was won in some run may be simulated. Everything is
// checked before anything moves; the request's nonce answers a retry with the first reply.
std::string Simulate(const ServerOptions& options, JObject& holdings, const Form& form, bool& changed) {
    const std::string type = "fightcard/simulate_fight_card";
    const auto run = OpenRun(options, FormText(form, "fight_card_id"));
    if (!run) {
        return Refuse(type, QuillfenErrorCode::INVALIDTOURNAMENT);
    }
    // Wrapped as a JSON string for IntOf, as in AskedTier.
    const Engine::Json::Value countText = Engine::Json::String(FormText(form, "match_count"));
    const long long runs = IntOf(&countText);
    if (runs < 1 || runs > Param(options, "MaxSimFightCardCap", 20)) {
        return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
    }
    CloseEndedRuns(holdings, options.clock->NowUnixSeconds(), changed);
    JObject& leagues = Leagues(holdings);
    JObject previous = LeagueRecord(leagues, run->league);
    if (previous.contains("loadout")) {
        // A joined run races its own lineup.
        return Refuse(type, QuillfenErrorCode::INVALIDBATTLESTATE);
    }
    Lineup entering;
    if (const auto refused = ReadLineup(options, holdings, run->card, FormText(form, "loadout"), entering)) {
        return Refuse(type, *refused);
    }
    const auto quests = LeagueQuests(options, run->league);
    // Looked up without creating anything, so a player who has never won gets a refusal and no new
    // member.
    const auto* wins = holdings.if_contains(kLifetime);
    const auto* won = wins && wins->is_object() ? wins->as_object().if_contains(run->league) : nullptr;
    // The empty test is needed because all_of is true for an empty list, and a league without
    // quests would otherwise pass as fully won.
    if (quests.empty() || !won || !won->is_object() ||
        !std::all_of(quests.begin(), quests.end(), [&](const JObject& quest) {
            return IntOf(won->as_object().if_contains(TextOf(quest, "QuestID"))) > 0;
        })) {
        return Refuse(type, QuillfenErrorCode::PVEPROGRESSQUESTLOCKED);
    }
    const auto tier = TierRow(options, run->card, entering.talent, AskedTier(form));
    const long long used = TextOf(previous, "unique_id") == run->key ? IntOf(previous.if_contains("used_free_plays")) : 0;
    // Limited to what is left and to the runs asked for. With 3 free plays, 1 used and 5 runs, 2
    // are free and 3 pay the ticket.
    const long long free = std::clamp(Cell(run->card, "FreePlays", 0) - used, 0LL, runs);
    // Costs are summed per currency. Should the tier's ticket be "SimTicket" too, both parts add
    // up under one id and are checked as one sum.
    std::map<std::string, long long> costs;
    // Five runs of a league with 4 quests cost 20, whether or not the entries are free.
    costs["SimTicket"] = runs * static_cast<long long>(quests.size());
    if (tier && !TextOf(*tier, "TicketID").empty() && Cell(*tier, "TicketCost", 0) > 0 && runs > free) {
        costs[TextOf(*tier, "TicketID")] += (runs - free) * Cell(*tier, "TicketCost", 0);
    }
    JObject& currency = Member(holdings, "currency");
    // The first loop only checks and the second takes, so a shortage in one currency leaves the
    // others untouched.
    for (const auto& [id, cost] : costs) {
        if (IntOf(currency.if_contains(id)) < cost) {
            return Refuse(type, QuillfenErrorCode::INSUFFICIENTFUNDS);
        }
    }
    JObject balances;
    for (const auto& [id, cost] : costs) {
        currency[id] = IntOf(currency.if_contains(id)) - cost;
        balances[id] = currency[id];
    }
    JArray payload;
    payload.emplace_back("sim:" + run->key + ":" + std::to_string(used + runs));
    // After the leading id the payload holds one group per match, run by run: 2 runs of 4 quests
    // give 8 groups. A match without rewards still gets its group, with an empty "base".
    for (long long r = 0; r < runs; ++r) {
        for (std::size_t q = 0; q < quests.size(); ++q) {
            JArray base;
            for (const auto& [id, amount] : tier ? MatchReward(*tier, q) : std::vector<std::pair<std::string, long long>>{}) {
                // Added to the holdings at once, so the "balance" of each reward is the running
                // total after it, and balances ends with the final total.
                currency[id] = IntOf(currency.if_contains(id)) + amount;
                balances[id] = currency[id];
                JObject reward;
                reward["item_id"] = id;
                reward["amount"] = amount;
                reward["drop_level"] = 0;
                reward["balance"] = currency[id];
                reward["poster_usage"] = 2;
                reward["converted_to"] = "";
                reward["converted_to_amount"] = 0;
                base.emplace_back(std::move(reward));
            }
            JArray records;
            records.emplace_back(JObject{{"base", std::move(base)}});
            JArray group;
            group.emplace_back(std::move(records));
            group.emplace_back(nullptr);
            group.emplace_back(0);
            payload.emplace_back(std::move(group));
        }
    }
    // The record is written only when free plays were used up. It gets no "loadout", so the league
    // does not count as joined, and Join finds the same count for the rest of this run.
    if (free > 0) {
        JObject record = previous;
        record["unique_id"] = run->key;
        record["used_free_plays"] = used + free;
        if (TextOf(previous, "unique_id") != run->key) {
            record.erase("quests");
            record.erase("paid");
        }
        leagues[run->league] = std::move(record);
    }
    changed = true;
    return Reply(type, 0, std::move(payload), std::move(balances));
}

} // namespace

// The lambdas hold the options by reference, so the options must outlive the server's routes.
void AddFightCardRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddPost(http, "join_fight_card", options, store, replay,
            [&options](JObject& h, const Form& form, bool& changed) { return Join(options, h, form, changed); });
    AddPost(http, "exit_fight_card", options, store, replay,
            [&options](JObject& h, const Form& form, bool& changed) { return Exit(options, h, form, changed); });
    AddPost(http, "simulate_fight_card", options, store, replay,
            [&options](JObject& h, const Form& form, bool& changed) { return Simulate(options, h, form, changed); });
    AddPost(http, "get_loadouts", options, store, replay, [](JObject& h, const Form&, bool&) {
        JArray payload;
        payload.emplace_back(StoredLineups(h));
        return Reply("fightcard/get_loadouts", 0, std::move(payload));
    });
    // Ownership is not checked while the card's own formations are off: only the shape is.
    AddPost(http, "save_loadouts", options, store, replay, [](JObject& h, const Form& form, bool& changed) {
        const std::string type = "fightcard/save_loadouts";
        const auto parsed = Engine::Json::TryParse(FormText(form, "loadouts"));
        if (!parsed || !parsed->is_array()) {
            return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
        }
        // Each entry is checked before the list is replaced, so one bad entry leaves the saved
        // lineups as they were.
        for (const auto& loadout : parsed->as_array()) {
            const auto* ids = loadout.is_object() ? loadout.as_object().if_contains("item_ids") : nullptr;
            if (!ids || !ids->is_array()) {
                return Refuse(type, QuillfenErrorCode::INVALIDINPUT);
            }
        }
        // Replaces the whole list and merges nothing; an empty array clears it.
        StoredLineups(h) = parsed->as_array();
        changed = true;
        return Reply(type, 0, {});
    });
}

} // namespace Devserver
