/*
 * Answers the city's operations on a player's JSON holdings. Tables::Read turns the blueprint
 * files into typed rows; a Rules method then works through a Context bound to one holdings object,
 * checks the request, pays, changes houses, jobs and events in place and returns the reply's
 * payload. Refusals come before anything is charged, but building a Context may itself create the
 * city, so a refusal also says whether the holdings changed. Nothing ticks: a job keeps its start
 * and duration, and its progress is worked out from the rules' now and the calendar's boosts. A
 * finished build goes through ReachLevel, which hands out the level's results and refreshes the
 * storage capacities.
 */
#include "devserver/CityRules.h"

#include "devserver/JsonValues.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <set>

namespace Devserver::City {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using Code = OrvCore::QuillfenErrorCode;

// Reports and returns, so the caller decides how to go on, usually by dropping the row. Limits,
// for instance, passes the row as id + " level 3" with the text "level missing".
void DataError(const char* table, const std::string& row, const std::string& what) {
    std::fprintf(stderr, "devserver: DATA ERROR: %s row %s: %s\n", table, row.c_str(), what.c_str());
}

// Strips spaces and tabs but no line breaks. Text of blanks alone works too: the first search
// finds nothing and npos erases the whole string, then the second search's npos + 1 wraps to 0 and
// erases from the start of an empty string.
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(" \t"));
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

// A whole number written as a JSON number or a text; none otherwise.
std::optional<long long> WholeNumber(const JValue* v) {
    if (!v) {
        return std::nullopt;
    }
    if (v->is_int64() || v->is_uint64()) {
        return IntOf(v);
    }
    // Rounds to the nearest whole number with halves going up: 2.5 gives 3 and -2.5 gives -2.
    if (v->is_double()) {
        return static_cast<long long>(std::floor(v->as_double() + 0.5));
    }
    if (v->is_string()) {
        const std::string text = Trimmed(std::string(v->as_string()));
        long long n = 0;
        // The whole text must be the number: "12a", "1.5" and "+3" give none, since from_chars
        // stops early or takes no plus sign, and a value too large for long long comes back as an
        // error. A minus sign is accepted.
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
            return n;
        }
    }
    return std::nullopt;
}

// Accepts "true" in any letter case and "1"; other texts, such as "yes", "2" or " true" with its
// blank, are false. The unsigned char parameter matters because tolower is undefined for negative
// values.
bool FlagText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text == "true" || text == "1";
}

// Texts and numbers follow different rules: the number 2 is a set flag, while the text "2" is not,
// since texts go through FlagText.
bool FlagValue(const JValue* v) {
    if (!v) {
        return false;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_string()) {
        return FlagText(std::string(v->as_string()));
    }
    return IntOf(v) != 0;
}

bool FormFlag(const Form& form, const char* key) {
    return FlagText(FormText(form, key));
}

// The table's rows that are records.
std::vector<JObject> Rows(const std::filesystem::path& dataDir, const char* file) {
    // An unreadable table is reported and gives no rows, so Tables::Read carries on with that
    // table empty. Entries that are not objects are left out without a message.
    std::vector<JObject> rows;
    const auto table = ReadJsonFile(dataDir / "blueprints" / file);
    if (!table || !table->is_array()) {
        std::fprintf(stderr, "devserver: DATA ERROR: %s cannot be read\n", file);
        return rows;
    }
    for (const auto& row : table->as_array()) {
        if (row.is_object()) {
            rows.push_back(row.as_object());
        }
    }
    return rows;
}

// The value of a parameter row as text (numbers and flags as they are written).
std::string ParamText(const JObject& row) {
    // Lets Tables::Read treat parameters alike as text, whichever JSON type the table uses: the
    // flag true becomes "true", which FlagText understands, and the number 5 becomes "5". A
    // missing or null value gives empty text.
    const JValue* v = row.if_contains("v");
    if (!v || v->is_null()) {
        return std::string();
    }
    if (v->is_string()) {
        return std::string(v->as_string());
    }
    return Engine::Json::Write(*v);
}

// Holds the 64-bit clock within unsigned 32-bit seconds, the range Elapsed computes in. Times
// before 0 become 0 and times past the top stay at the top instead of wrapping round.
std::uint32_t Now32(std::int64_t now) {
    return now <= 0 ? 0u : now >= std::int64_t(UINT32_MAX) ? UINT32_MAX : std::uint32_t(now);
}

// Merges equal ids and keeps the order in which ids were first seen. Both matter: CanPay checks
// entry by entry, and job rewards are read through front(), so the first id written must stay
// first. Adding a 2, b 1 and a 3 gives a 5, b 1.
void AddInto(Amounts& into, const std::string& id, long long amount) {
    for (auto& [key, value] : into) {
        if (key == id) {
            value += amount;
            return;
        }
    }
    into.emplace_back(id, amount);
}

// Sums ids that both lists share, so a price made of costs and a speed-up has one total per id.
// Two separate entries could each pass CanPay while their sum is more than the balance.
void AddAll(Amounts& into, const Amounts& more) {
    for (const auto& [id, amount] : more) {
        AddInto(into, id, amount);
    }
}

// splitmix64: a small stream whose k-th value depends only on the seed and k.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Folds the bytes in order, with wrapping unsigned arithmetic, so a text gives the same value on
// every run; std::hash promises no such thing, and DrawTier's repeatable stream depends on it.
// Reading bytes as unsigned char keeps those above 127 the same where plain char is signed.
std::uint64_t TextHash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : text) {
        h = (h ^ c) * 1099511628211ULL;
    }
    return h;
}

// What the reached levels allow for one building: levelCap is the level an upgrade may go up to,
// numberCap how many houses of it may be owned. Context::Limits fills both and raises each to at
// least 1.
struct Limit {
    long long levelCap = 0;
    long long numberCap = 0;
};

} // namespace

// Reads a list of "id:amount" pieces parted by commas. A piece with no colon takes defaultAmount,
// empty pieces are passed over, and repeated ids are summed. With a default of 1, "gold:5,
// wood,,gold:2" gives gold 7 and wood 1. One bad piece, such as "gold:" or ":5", fails the whole
// text, while empty text is a valid empty list, so callers must tell none from empty. Negative
// amounts are let through.
std::optional<Amounts> ParseAmounts(const std::string& text, long long defaultAmount) {
    Amounts out;
    std::size_t start = 0;
    while (start <= text.size()) {
        // With no further comma the piece runs to the end of the text, and start then becomes size
        // + 1, which ends the loop. A trailing comma leaves start equal to size, where substr is
        // still valid and gives an empty piece.
        const std::size_t end = std::min(text.find(',', start), text.size());
        const std::string piece = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        // Without a colon this is npos, and substr(0, npos) below takes the whole piece as the id.
        const std::size_t colon = piece.find(':');
        const std::string id = Trimmed(piece.substr(0, colon));
        long long amount = defaultAmount;
        if (colon != std::string::npos) {
            const JValue amountText = Engine::Json::String(Trimmed(piece.substr(colon + 1)));
            const auto parsed = WholeNumber(&amountText);
            if (!parsed) {
                return std::nullopt;
            }
            amount = *parsed;
        }
        if (id.empty()) {
            return std::nullopt;
        }
        AddInto(out, id, amount);
    }
    return out;
}

Amounts SpeedUpPrice(const Amounts& fullPrice, std::uint32_t remainingSeconds, std::uint32_t duration, int step,
                     float freeThreshold) {
    // The price is the full price times the share of steps left, both counts rounded up. With
    // duration 600, step 60 and 290 seconds left, a is 5 and b is 10, so f is 0.5 and a full price
    // of 50 becomes 25. Time at or under freeThreshold leaves f at 0. The share may exceed 1:
    // SpeedUp passes the time left of all runs with the duration of one, so three whole runs cost
    // three times the price.
    float f = 0.0f;
    const float r = static_cast<float>(remainingSeconds);
    if (r > freeThreshold) {
        const float i = step > 1 ? static_cast<float>(step) : 1.0f;
        const float a = std::ceil(r / i);
        const float b = std::ceil(static_cast<float>(duration) / i);
        // A job of no duration with time left cannot occur; price it whole rather than divide by 0.
        f = b < 1.0f ? 1.0f : static_cast<float>(static_cast<int>(a)) / static_cast<float>(static_cast<int>(b));
    }
    Amounts out;
    for (const auto& [id, amount] : fullPrice) {
        const float scaled = f * static_cast<float>(amount);
        // Truncation can bring a small price to 0: an amount of 1 at half the time costs nothing.
        // The entry stays in the list at 0, and CanPay and Pay pass over such amounts.
        out.emplace_back(id, std::max<long long>(0, static_cast<long long>(std::trunc(scaled))));
    }
    return out;
}

// A level may hold several result entries of one type, so they are gathered and equal ids summed.
// The list is empty when the level has none of that type.
Amounts LevelRow::Items(const std::string& resultType) const {
    Amounts out;
    for (const auto& [type, items] : results) {
        if (type == resultType) {
            for (const auto& [id, amount] : items) {
                AddInto(out, id, amount);
            }
        }
    }
    return out;
}

// Checks each row by itself and drops bad ones with a report, so later code can rely on the kept
// rows: a level is at least 1, a job has a known type, a tier list has at least one tier.
// References between tables, such as a level naming a job, are not checked here but where they are
// followed, which is why the lookups there test for null.
Tables Tables::Read(const std::filesystem::path& dataDir) {
    Tables t;
    for (const JObject& row : Rows(dataDir, "db_CityParams.json")) {
        const std::string id = TextOf(row, "id");
        const std::string v = ParamText(row);
        // The value is wrapped as a JSON text so that WholeNumber applies its strict whole-text
        // reading. An unreadable SpeedUpThreshold falls back to 1, with which SpeedUpPrice counts
        // in single seconds.
        const JValue text = Engine::Json::String(v);
        if (id == "SpeedUpThreshold") {
            t.speedUpThreshold = static_cast<int>(WholeNumber(&text).value_or(1));
        } else if (id == "SpeedUpFreeThreshold") {
            char* end = nullptr;
            const float f = std::strtof(v.c_str(), &end);
            // strtof stops at the first character it cannot use, so the test on end makes sure the
            // whole text was a number. Otherwise the threshold is 0, and just a job with no time
            // left is sped up for nothing.
            t.speedUpFreeThreshold = end && *end == '\0' && !v.empty() ? f : 0.0f;
        } else if (id == "WorkerCurrency") {
            t.workerCurrency = v;
        } else if (id == "CanBuildJobHousesWithNoUnlocks") {
            t.buildWithoutUnlocks = FlagText(v);
        }
    }
    for (const JObject& row : Rows(dataDir, "db_CitySlots.json")) {
        // The braces fill SlotRow by position, so these reads must keep the order of its members:
        // swapping two of the texts, or the two flags, would still compile.
        SlotRow s{TextOf(row, "id"), TextOf(row, "t"), TextOf(row, "g"), TextOf(row, "i"),
                  FlagValue(row.if_contains("o")), FlagValue(row.if_contains("p"))};
        if (s.id.empty()) {
            DataError("db_CitySlots.json", "(no id)", "a slot needs an id");
            continue;
        }
        t.slots.push_back(std::move(s));
    }
    for (const JObject& row : Rows(dataDir, "db_Buildings.json")) {
        LevelRow l;
        l.id = TextOf(row, "id");
        l.building = TextOf(row, "bid");
        l.level = static_cast<int>(WholeNumber(row.if_contains("lvl")).value_or(0));
        l.type = TextOf(row, "t");
        l.buildJob = TextOf(row, "j");
        // A missing or unreadable level becomes 0 above and fails here. A row with no result list
        // passes, as a level that grants nothing.
        bool good = !l.building.empty() && l.level >= 1;
        if (const JValue* results = row.if_contains("r"); results && results->is_array()) {
            for (const auto& entry : results->as_array()) {
                const JObject* e = entry.is_object() ? &entry.as_object() : nullptr;
                // The default amount is 0, unlike the 1 used for costs and rewards, so a result
                // written without a number can be told apart. Limits gives that 0 a meaning: at
                // least one more house for JobHouseLimit, and no level cap for UnlockJobHouse.
                const auto items = e ? ParseAmounts(TextOf(*e, "r"), 0) : std::nullopt;
                if (!items) {
                    good = false;
                    break;
                }
                l.results.emplace_back(TextOf(*e, "t"), *items);
            }
        }
        if (!good) {
            DataError("db_Buildings.json", l.id, "needs a building id, a level from 1 and readable results");
            continue;
        }
        t.levels.push_back(std::move(l));
    }
    for (const JObject& row : Rows(dataDir, "db_BuildingJobs.json")) {
        JobRow j;
        j.id = TextOf(row, "id");
        j.type = TextOf(row, "t");
        j.group = TextOf(row, "g");
        j.rewardText = TextOf(row, "r");
        const auto secs = WholeNumber(row.if_contains("secs"));
        // A missing, zero or negative length becomes 0, a job that is done at once, and one beyond
        // 32 bits is held at the largest value instead of wrapping to a short job.
        j.seconds = secs && *secs > 0 ? std::uint32_t(std::min<long long>(*secs, UINT32_MAX)) : 0;
        j.earlyClaim = FlagValue(row.if_contains("e"));
        j.repeatMax = static_cast<int>(WholeNumber(row.if_contains("rm")).value_or(0));
        // A cost or reward written without a number counts as 1. Missing text parses to an empty
        // list and is accepted here; PayBuild later refuses a build job whose cost list is empty.
        const auto costs = ParseAmounts(TextOf(row, "c"), 1);
        const auto rewards = ParseAmounts(j.rewardText, 1);
        const auto speedUp = ParseAmounts(TextOf(row, "su"), 1);
        if (j.id.empty() || !costs || !rewards || !speedUp ||
            (j.type != "Build" && j.type != "Produce" && j.type != "Craft" && j.type != "Boost")) {
            DataError("db_BuildingJobs.json", j.id, "needs an id, a known type and readable costs and rewards");
            continue;
        }
        j.costs = *costs;
        j.rewards = *rewards;
        j.speedUp = *speedUp;
        t.jobs.push_back(std::move(j));
    }
    for (const JObject& row : Rows(dataDir, "db_ImprovableReward.json")) {
        const std::string id = TextOf(row, "id");
        std::vector<Tier> tiers;
        bool good = !id.empty();
        if (const JValue* r = row.if_contains("r"); r && r->is_array()) {
            for (const auto& entry : r->as_array()) {
                const JObject* e = entry.is_object() ? &entry.as_object() : nullptr;
                const auto output = e ? ParseAmounts(TextOf(*e, "o"), 1) : std::nullopt;
                // Each tier must give exactly one item, since only the front entry is kept. A null
                // e yields no output and stops here, so e can be dereferenced below. A missing
                // weight becomes 0, and DrawTier does not pick such a tier while another has
                // weight.
                if (!output || output->size() != 1) {
                    good = false;
                    break;
                }
                tiers.push_back({output->front().first, output->front().second,
                                 WholeNumber(e->if_contains("w")).value_or(0)});
            }
        }
        // An empty tier list must not get through: DrawTier answers 0 for it, and CraftRewards
        // then reads the tier at that index.
        if (!good || tiers.empty()) {
            DataError("db_ImprovableReward.json", id, "needs tiers of one output each");
            continue;
        }
        t.improvableRewards[id] = std::move(tiers);
    }
    // Every boost id is entered, those that own no currency with an empty currency name, because
    // StartJob asks this map whether a boost exists at all. With emplace such a row cannot
    // overwrite a currency boost of the same id read earlier, whereas a currency row does replace
    // what is there. The rfind at position 0 is a prefix test.
    for (const JObject& row : Rows(dataDir, "db_Boost_Berrit.json")) {
        const std::string id = TextOf(row, "ID");
        if (TextOf(row, "BuffType").rfind("CurrencyOwned", 0) != 0) {
            t.boosts.emplace(id, std::make_pair(std::string(), 0LL));
            continue;
        }
        const JValue amount = Engine::Json::String(TextOf(row, "BoostResultValue1"));
        const auto currencies = ParseAmounts(TextOf(row, "BoostResultValue2"), 0);
        t.boosts[id] = {currencies && !currencies->empty() ? currencies->front().first : std::string(),
                                     WholeNumber(&amount).value_or(0)};
    }
    // Walks the same rows again for a second map: boosts above tells which currency a boost adds
    // to, jobBuffs tells how a boost speeds or enlarges jobs. Rows with other buff types get no
    // entry here, and CalendarBuffs then passes over their events.
    for (const JObject& row : Rows(dataDir, "db_Boost_Berrit.json")) {
        // The percentage buffs the city's jobs read, by the buff names the client reads them by.
        static const std::pair<const char*, int> kJobBuffs[] = {
            {"Produce_Perc", 49}, {"ProduceCap_Perc", 50}, {"Build_Perc", 51}, {"Craft_Perc", 52}};
        const std::string buff = TextOf(row, "BuffType");
        for (const auto& [name, effect] : kJobBuffs) {
            if (buff != name) {
                continue;
            }
            Tables::JobBuff b;
            b.effect = effect;
            const std::string v = TextOf(row, "BoostResultValue1");
            char* end = nullptr;
            const float f = std::strtof(v.c_str(), &end);
            // Turns a percentage into a fraction to be added to 1: "25" gives 0.25, so a job runs
            // at 1.25 times its speed. A value that is not wholly a number gives 0, which changes
            // nothing.
            b.value = end && *end == '\0' && !v.empty() ? f * 0.01f : 0.0f;
            std::string keys = TextOf(row, "BoostResultValue2");
            // Splits the comma list of keys the buff applies to, trimming blanks and dropping
            // empty and repeated keys. A buff left with no keys matches nothing, since HasKey
            // looks for an equal one.
            std::size_t from = 0;
            while (from <= keys.size()) {
                const std::size_t comma = std::min(keys.find(',', from), keys.size());
                std::string key = keys.substr(from, comma - from);
                key.erase(0, key.find_first_not_of(" \t"));
                key.erase(key.find_last_not_of(" \t") + 1);
                if (!key.empty() && std::find(b.keys.begin(), b.keys.end(), key) == b.keys.end()) {
                    b.keys.push_back(key);
                }
                from = comma + 1;
            }
            t.jobBuffs[TextOf(row, "ID")] = std::move(b);
        }
    }
    // The fixture calendar is optional, so a missing file is passed over without a report.
    // fixtureHasEvents is raised by an entry of whatever type, while only boosts are kept, because
    // Produced chooses its formula by whether the calendar holds anything. The starts are offsets,
    // to which CalendarBuffs adds the anchor.
    if (const auto fixture = ReadJsonFile(dataDir / "devserver" / "events" / "calendar.json");
        fixture && fixture->is_array()) {
        for (const auto& entry : fixture->as_array()) {
            if (!entry.is_object()) {
                continue;
            }
            t.fixtureHasEvents = true;
            const JObject& e = entry.as_object();
            if (TextOf(e, "type") == "boost") {
                t.fixtureBoosts.push_back({TextOf(e, "event_id"), IntOf(e.if_contains("start")),
                                           IntOf(e.if_contains("duration"))});
            }
        }
    }
    for (const JObject& row : Rows(dataDir, "db_Currency.json")) {
        t.currencies.push_back(TextOf(row, "CurrencyID"));
    }
    return t;
}

namespace {

// The calendar records of the city's boost events that have not ended at now.
std::vector<const JObject*> RunningCityEvents(const JObject& holdings, std::int64_t now) {
    // Walks the JSON read-only and takes a missing or misshapen part as no events, so it also
    // works on holdings without a city. The pointers lead into the holdings and hold only until
    // the events list is changed. An event that ends exactly at now is already left out.
    std::vector<const JObject*> out;
    const JValue* city = holdings.if_contains("city");
    const JValue* events = city && city->is_object() ? city->as_object().if_contains("events") : nullptr;
    if (!events || !events->is_array()) {
        return out;
    }
    for (const auto& e : events->as_array()) {
        const JValue* event = e.is_object() ? e.as_object().if_contains("event") : nullptr;
        if (event && event->is_object() &&
            IntOf(event->as_object().if_contains("start")) + IntOf(event->as_object().if_contains("duration")) > now) {
            out.push_back(&event->as_object());
        }
    }
    return out;
}

// The first row with the id wins when the table repeats one. The result points into the table's
// vector, so it stays good only while that vector is left unchanged.
template <class Row> const Row* ById(const std::vector<Row>& rows, const std::string& id) {
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

const JobRow* Tables::Job(const std::string& id) const {
    return ById(jobs, id);
}

const LevelRow* Tables::Level(const std::string& building, int level) const {
    // A level below 1 is looked up as level 1, so a house still in its first build, at level 0,
    // resolves to its first row. A level past the last one gives null, which is how Upgrade learns
    // that there is nothing further to build.
    for (const LevelRow& row : levels) {
        if (row.building == building && row.level == std::max(level, 1)) {
            return &row;
        }
    }
    return nullptr;
}

const SlotRow* Tables::Slot(const std::string& id) const {
    return ById(slots, id);
}

// One operation on one player's holdings at the rules' now.
struct Rules::Context {
    // References, so a Context must not outlive the tables and holdings it was given; the Rules
    // methods make one per call and drop it on return.
    const Tables& t;
    std::int64_t now;
    std::uint64_t seed;
    JObject& holdings;
    std::string player;
    bool created = false;

    Context(const Tables& tables, std::int64_t n, std::uint64_t s, JObject& h, std::string p)
        : t(tables), now(n), seed(s), holdings(h), player(std::move(p)) {
        // This is done in the body and not in the initialisers because CreateCity works through
        // the members above: it reads the tables, the player and now, and writes to the holdings.
        const JValue* city = holdings.if_contains("city");
        if (!city || !city->is_object() || !city->as_object().contains("slotter")) {
            CreateCity();
            created = true;
        }
    }

    // These look their part up afresh on each call instead of keeping a reference, because adding
    // a member to a JSON object may move the ones it already has. Code that holds on to a result
    // must not add members beside it in between.
    JObject& City() { return Member(holdings, "city"); }
    JObject& Currency() { return Member(holdings, "currency"); }
    JObject& Slotter() { return Member(City(), "slotter"); }
    JObject& Slots() { return Member(Slotter(), "SlotDict"); }
    JArray& Houses() {
        JValue& v = City()["houses"];
        if (!v.is_array()) {
            v = JArray();
        }
        return v.as_array();
    }
    JArray& Events() {
        JValue& v = City()["events"];
        if (!v.is_array()) {
            v = JArray();
        }
        return v.as_array();
    }

    // One counter serves jobs, houses, transactions and calendar events, so the number alone is
    // unique within a city whatever the prefix: after "job-4" comes "tx-5". It is stored before
    // the id is handed out, so two calls in one request also differ.
    std::string NextId(const char* prefix) {
        const long long n = IntOf(City().if_contains("serial")) + 1;
        City()["serial"] = n;
        return std::string(prefix) + "-" + std::to_string(n);
    }

    long long Balance(const std::string& id) { return IntOf(Currency().if_contains(id)); }
    // Takes negative amounts as well, which is how Pay charges. It pays no regard to the storage
    // cap; ClaimProduce does that itself before calling, while build and craft rewards may go past
    // the cap.
    void Grant(const std::string& id, long long amount) { Currency()[id] = Balance(id) + amount; }

    // Looks at each entry alone, so the list must name an id once; ParseAmounts and AddAll see to
    // that. Amounts of 0 or less pass whatever the balance. Pay does not check again, so it must
    // follow a call to this that returned true.
    bool CanPay(const Amounts& costs) {
        return std::all_of(costs.begin(), costs.end(),
                           [&](const auto& c) { return c.second <= 0 || Balance(c.first) >= c.second; });
    }
    void Pay(const Amounts& costs) {
        for (const auto& [id, amount] : costs) {
            if (amount > 0) {
                Grant(id, -amount);
            }
        }
    }

    // The pointer leads into the houses array and may go stale as soon as NewHouse adds to it.
    // That is why callers keep the uid and look the house up again after anything that can reach a
    // level.
    JObject* House(const std::string& uid) {
        for (auto& h : Houses()) {
            if (h.is_object() && !uid.empty() && TextOf(h.as_object(), "UniqueID") == uid) {
                return &h.as_object();
            }
        }
        return nullptr;
    }
    // Order matters in this list: the entry at index 0 is the current job that claims, speed-ups
    // and cancels act on. Builds, crafts and boosts are put in front, and auto-run jobs are added
    // at the end, so a produce job waits behind a build.
    static JArray& Jobs(JObject& house) {
        JValue& v = house["ActiveJobList"];
        if (!v.is_array()) {
            v = JArray();
        }
        return v.as_array();
    }
    // Level 0 means that the first build has not been finished; such a house unlocks nothing and
    // adds no capacity.
    static int LevelOf(const JObject& house) { return static_cast<int>(IntOf(house.if_contains("Level"))); }

    // ---- jobs ------------------------------------------------------------------------------

    JObject NewJob(const JobRow& row) {
        // The duration is copied into the job, so a running job keeps its length even if its row
        // changes later. "repeats" counts the runs beyond the first: 0 is one run and 2 is three,
        // hence the + 1 wherever runs are counted.
        JObject job;
        job["unique_id"] = NextId("job");
        job["data_id"] = row.id;
        job["type"] = row.type;
        job["start_time"] = static_cast<long long>(Now32(now));
        job["duration"] = static_cast<long long>(row.seconds);
        if (row.type == "Craft" || row.type == "Boost") {
            job["repeats"] = 0;
        }
        return job;
    }

    std::uint32_t Elapsed(const JObject& job) const {
        // A start later than now gives 0 instead of a huge unsigned difference: with start 100 and
        // now 90, the larger of the two is 100 and the result is 0.
        const std::uint32_t start = std::uint32_t(std::clamp<long long>(IntOf(job.if_contains("start_time")), 0, UINT32_MAX));
        const std::uint32_t n = Now32(now);
        return std::max(n, start) - start;
    }
    static std::uint32_t Duration(const JObject& job) {
        return std::uint32_t(std::clamp<long long>(IntOf(job.if_contains("duration")), 0, UINT32_MAX));
    }
    static int Repeats(const JObject& job) { return static_cast<int>(std::max<long long>(0, IntOf(job.if_contains("repeats")))); }

    // ---- calendar boosts ----------------------------------------------------------------------

    struct ActiveBuff {
        long long start;
        long long end;
        const Tables::JobBuff* buff;
    };
    // The boosts of the player's calendar as the client receives it: the fixture's and the
    // city's running boost events.
    std::vector<ActiveBuff> CalendarBuffs() const {
        // The two sources count time differently: fixture starts are offsets from calendarAnchor,
        // while the city's events hold absolute seconds. Ids without a job buff are passed over
        // here; boosts that add workers are counted by Workers.
        std::vector<ActiveBuff> out;
        auto add = [&](const std::string& id, long long start, long long duration) {
            const auto it = t.jobBuffs.find(id);
            if (it != t.jobBuffs.end()) {
                out.push_back({start, start + duration, &it->second});
            }
        };
        for (const auto& f : t.fixtureBoosts) {
            add(f.id, t.calendarAnchor + f.start, f.duration);
        }
        for (const JObject* e : CityEvents()) {
            add(TextOf(*e, "event_id"), IntOf(e->if_contains("start")), IntOf(e->if_contains("duration")));
        }
        return out;
    }
    std::vector<const JObject*> CityEvents() const { return RunningCityEvents(holdings, now); }
    // True for whatever kind of event, even one that has no bearing on the job at hand. Produced
    // and BoostedDuration use it to choose between the plain and the calendar formula for produce
    // jobs.
    bool CalendarHasEvents() const { return t.fixtureHasEvents || !CityEvents().empty(); }
    // Compares whole keys without regard to letter case. The sizes are compared first because
    // std::equal with three iterators would otherwise read past the end of a shorter key.
    static bool HasKey(const Tables::JobBuff& buff, const std::string& key) {
        return std::any_of(buff.keys.begin(), buff.keys.end(), [&](const std::string& k) {
            return k.size() == key.size() && std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                       return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                   });
        });
    }
    // The window cut where a matching boost starts or ends: each cut's start and the summed
    // fraction of the boosts then in force; the window's end closes the list with 0.
    std::vector<std::pair<long long, float>> Slices(int effect, long long start, long long end,
                                                    const std::string& key) const {
        // For a window from 0 to 100 and a boost of 0.5 from 20 to 60 the result is (0, 0), (20,
        // 0.5), (60, 0), (100, 0). Callers walk neighbouring pairs: the fraction of entry i - 1
        // holds until the time of entry i. Boosts in force together are added, not multiplied. An
        // empty window gives a single entry, so those loops do not run and the result is no
        // progress.
        std::vector<ActiveBuff> buffs;
        for (const ActiveBuff& b : CalendarBuffs()) {
            if (b.buff->effect == effect && HasKey(*b.buff, key) && b.end > b.start) {
                buffs.push_back(b);
            }
        }
        std::vector<long long> cuts{start};
        for (const ActiveBuff& b : buffs) {
            for (long long x : {b.start, b.end}) {
                if (x > start && x < end) {
                    cuts.push_back(x);
                }
            }
        }
        // Sorting has to come first, since unique removes equal neighbours only. Without it, two
        // boosts that start together would leave a slice of length 0.
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<std::pair<long long, float>> out;
        for (long long c : cuts) {
            float sum = 0;
            for (const ActiveBuff& b : buffs) {
                if (b.start <= c && c < b.end) {
                    sum += b.buff->value;
                }
            }
            out.emplace_back(c, sum);
        }
        if (end > start) {
            out.emplace_back(end, 0.0f);
        }
        return out;
    }
    // When a job of plain length start..end ends with the boosts, to the whole second, halves to
    // even; a slice of no speed makes no progress.
    long long BoostedEnd(int effect, long long start, long long end, const std::string& key) const {
        // Starts from the plain end and moves it slice by slice. Take 0 to 100 with a boost of 1.0
        // until 30: the first slice runs at speed 2, does m = 60 seconds of work in 30 and so
        // saves 30, giving 70. The second slice runs at speed 1 and is passed over, so the job
        // ends at 70: 60 seconds of work by second 30, then the last 40 at plain speed.
        const auto slices = Slices(effect, start, end, key);
        double at = double(end);
        for (std::size_t i = 1; i < slices.size(); ++i) {
            const float a = 1.0f + slices[i - 1].second;
            if (std::fabs(a - 1.0f) < FLT_MIN) {
                continue;
            }
            const float length = float(slices[i].first - slices[i - 1].first);
            if (!(a > 0)) {
                at += length;
                continue;
            }
            const float remaining = float(at - double(slices[i - 1].first));
            // The work done in this slice cannot be more than what is left, so a boost that
            // outlasts the job does not save more time than the job still had.
            const float m = std::min(a * length, remaining);
            at -= double(m - m / a);
            if (at <= double(slices[i].first)) {
                break;
            }
        }
        return static_cast<long long>(std::nearbyint(at));
    }
    // What a rate per second earns over the window with the boosts, at most maxAmount above 0.
    float BoostedAmount(int effect, long long start, long long end, float rate, float maxAmount,
                        const std::string& key) const {
        // Adds rate times length for each slice. At 0.01 a second over 50 seconds, with a boost of
        // 0.5 from second 20, that is 20 * 0.01 + 30 * 0.015 = 0.65. With a rate of 1 / duration
        // the amount is the job's progress, which is how Finished and RunsDone use it. On reaching
        // maxAmount the exact maximum is returned, so comparing with it by >= holds.
        float amount = 0;
        const auto slices = Slices(effect, start, end, key);
        for (std::size_t i = 1; i < slices.size(); ++i) {
            amount += ((1.0f + slices[i - 1].second) * rate) * float(slices[i].first - slices[i - 1].first);
            if (maxAmount > 0 && amount >= maxAmount) {
                return maxAmount;
            }
        }
        return amount;
    }
    // 1 plus the fractions of the boosts of the effect and key in force at now.
    float Multiplier(int effect, const std::string& key) const {
        float m = 1.0f;
        for (const ActiveBuff& b : CalendarBuffs()) {
            if (b.buff->effect == effect && HasKey(*b.buff, key) && b.start <= now && now < b.end) {
                m += b.buff->value;
            }
        }
        return m;
    }
    static long long StartOf(const JObject& job) { return IntOf(job.if_contains("start_time")); }
    // The building a job runs in, which build boosts are keyed by.
    std::string BuildingOf(const JObject& job) const {
        // A job does not name its house, so the houses are searched for the job's unique id. The
        // job must therefore still be in its house: Claim and SpeedUp work out progress and time
        // left before they remove it, or the build boosts would find no key to match. It reads the
        // holdings directly because Houses() may write to them and this method is const.
        const JValue* city = holdings.if_contains("city");
        const JValue* houses = city && city->is_object() ? city->as_object().if_contains("houses") : nullptr;
        const std::string uid = TextOf(job, "unique_id");
        if (!houses || !houses->is_array() || uid.empty()) {
            return std::string();
        }
        for (const auto& h : houses->as_array()) {
            const JValue* jobs = h.is_object() ? h.as_object().if_contains("ActiveJobList") : nullptr;
            if (!jobs || !jobs->is_array()) {
                continue;
            }
            for (const auto& j : jobs->as_array()) {
                if (j.is_object() && TextOf(j.as_object(), "unique_id") == uid) {
                    return TextOf(h.as_object(), "BaseDataID");
                }
            }
        }
        return std::string();
    }

    // The effect codes that kJobBuffs in Tables::Read stores with each buff. The two lists must
    // stay equal, since Slices and Multiplier pick boosts by comparing these numbers.
    static constexpr int kProduceRate = 49, kProduceCap = 50, kBuild = 51, kCraft = 52;

    // Runs done of a repeatable job, in the client's single-precision arithmetic; craft runs go
    // at the craft boosts' speed.
    int RunsDone(const JObject& job) const {
        // Turns progress over all runs into whole runs. A boost job of duration 100 with 2 repeats
        // has 3 runs; after 250 seconds the progress is 250 / 300, times 3 is 2.5, so 2 runs are
        // done.
        const int runs = Repeats(job) + 1;
        const std::uint32_t all = Duration(job) * std::uint32_t(runs);
        if (all != 0 && TextOf(job, "type") == "Craft") {
            const float done = BoostedAmount(kCraft, StartOf(job), now, 1.0f / float(Duration(job)), float(runs),
                                             TextOf(job, "data_id"));
            return static_cast<int>(std::floor(std::min(1.0f, done / float(runs)) * float(runs)));
        }
        // A job of no length counts as wholly done, which also avoids a division by 0; the craft
        // branch above is closed to it for the same reason.
        const float progress = all == 0 ? 1.0f : std::min(1.0f, float(Elapsed(job)) / float(all));
        return static_cast<int>(std::floor(progress * float(runs)));
    }
    // What a produce job holds now and its capacity: with a calendar, the rate boosts of each
    // slice up to the capacity the capacity boosts give at now.
    std::pair<long long, long long> Produced(const JObject& job, const JobRow& row) const {
        // The job's first reward is what the store holds. With a full store of 100, a duration of
        // 200 and a capacity boost of 0.5, the rate is 0.5 a second and the capacity 150: after
        // 240 seconds it holds 120, and it is full after 300. With no calendar events it fills
        // evenly to 100 over the 200 seconds and stops there.
        const std::string currency = row.rewards.empty() ? std::string() : row.rewards.front().first;
        const long long full = row.rewards.empty() ? 0 : row.rewards.front().second;
        long long capacity = full;
        const float d = float(Duration(job));
        float produced = 0;
        if (CalendarHasEvents()) {
            // Lengths under a second are counted as one, so a produce job of duration 0 fills its
            // store in a second and nothing is divided by 0. In the plain branch below, such a job
            // is full at once.
            const float rate = float(full) / std::max(d, 1.0f);
            capacity = static_cast<long long>(Multiplier(kProduceCap, currency) * float(full));
            produced = BoostedAmount(kProduceRate, StartOf(job), now, rate, float(capacity), currency);
        } else {
            produced = d > 0 ? float(full) * std::min(1.0f, float(Elapsed(job)) / d) : float(full);
        }
        long long amount = static_cast<long long>(produced);
        // What an earlier ClaimProduce could not grant counts on top of this run's yield, but the
        // sum stays within the capacity. With a capacity of 100, 30 held over and 80 produced, the
        // store holds 100.
        if (const JValue* base = job.if_contains("base_amounts"); base && base->is_object()) {
            if (const JValue* held = base->as_object().if_contains(currency)) {
                amount = std::min(capacity, amount + IntOf(held));
            }
        }
        return {amount, capacity};
    }
    // The test depends on the type: runs for crafts and boosts, a full store for produce jobs,
    // boosted progress for builds. A produce job whose row is gone cannot be measured by its store
    // and falls through to the plain time test at the end.
    bool Finished(const JObject& job, const JobRow* row) const {
        const std::string type = TextOf(job, "type");
        if (type == "Craft" || type == "Boost") {
            return RunsDone(job) >= Repeats(job) + 1;
        }
        if (type == "Produce" && row) {
            const auto [produced, capacity] = Produced(job, *row);
            // A store of no size is full.
            return capacity <= 0 || produced >= capacity;
        }
        const std::uint32_t d = Duration(job);
        if (d != 0 && type == "Build") {
            return BoostedAmount(kBuild, StartOf(job), now, 1.0f / float(d), 1.0f, BuildingOf(job)) >= 1.0f;
        }
        return d == 0 || std::min(1.0f, float(Elapsed(job)) / float(d)) >= 1.0f;
    }
    bool Claimable(const JObject& job, const JobRow* row) const {
        // A job without a row is not claimable, and Claim and ClaimAll depend on that: they
        // dereference the row after this check without testing it again.
        if (!row) {
            return false;
        }
        const std::string type = TextOf(job, "type");
        // Boosts are settled before the early-claim rules, so that flag has no effect on them. For
        // the others it opens a claim before the end, but a produce job must also hold at least
        // one whole unit, while a craft job can be claimed after one finished run even without the
        // flag.
        if (type == "Boost") {
            return RunsDone(job) >= Repeats(job) + 1;
        }
        if (Finished(job, row)) {
            return true;
        }
        if (type == "Produce") {
            return row->earlyClaim && Produced(job, *row).first > 0;
        }
        if (type == "Craft") {
            return row->earlyClaim || RunsDone(job) > 0;
        }
        return row->earlyClaim;
    }
    std::uint32_t Remaining(const JObject& job) const {
        // Counts to the end of the last run: a craft of duration 100 with 2 repeats has 180
        // seconds left after 120, without boosts. The boosts are applied to the whole length
        // before the elapsed time is taken off, since elapsed time is real time.
        const std::string type = TextOf(job, "type");
        std::uint32_t d = Duration(job);
        if ((type == "Craft" || type == "Boost") && Repeats(job) >= 1) {
            d *= std::uint32_t(Repeats(job) + 1);
        }
        d = BoostedDuration(job, d);
        const std::uint32_t e = Elapsed(job);
        return e >= d ? 0 : d - e;
    }

    // The job's length as it runs with the calendar's boosts (`plain` seconds without them).
    std::uint32_t BoostedDuration(const JObject& job, std::uint32_t plain) const {
        // Builds are keyed by their building, crafts by their job id and produce jobs by their
        // currency, the same keys that Finished, RunsDone and Produced use. The two sides must
        // agree, or a job could be done while time is still shown and charged. Boost jobs keep
        // their plain length.
        const std::string type = TextOf(job, "type");
        const long long start = StartOf(job);
        auto boosted = [&](int effect, long long length, const std::string& key) {
            const long long end = BoostedEnd(effect, start, start + length, key);
            return std::uint32_t(std::clamp<long long>(end - start, 0, UINT32_MAX));
        };
        if (type == "Build") {
            return boosted(kBuild, plain, BuildingOf(job));
        }
        if (type == "Craft") {
            return boosted(kCraft, plain, TextOf(job, "data_id"));
        }
        if (type == "Produce" && CalendarHasEvents()) {
            // With a plain length of 100, a capacity boost of 0.5 stretches the fill to 150
            // seconds, and a rate boost of 0.5 throughout then brings it back to 100.
            const JobRow* row = t.Job(TextOf(job, "data_id"));
            const std::string currency = row && !row->rewards.empty() ? row->rewards.front().first : std::string();
            // A larger store takes longer to fill; rate boosts shorten the run.
            const float d = Multiplier(kProduceCap, currency) * float(plain);
            return d == 0 ? 0u : boosted(kProduceRate, static_cast<long long>(d), currency);
        }
        return plain;
    }

    // ---- houses, limits and capacities -----------------------------------------------------------

    std::vector<std::pair<std::string, int>> HighestLevels() {
        // Two houses of one building count once, at the higher level, so a second copy does not
        // widen the limits again. UpdateCapacities differs on purpose of its sums: there every
        // house adds its own storage. Houses at level 0 are left out.
        std::vector<std::pair<std::string, int>> out;
        for (auto& h : Houses()) {
            if (!h.is_object() || LevelOf(h.as_object()) <= 0) {
                continue;
            }
            const std::string id = TextOf(h.as_object(), "BaseDataID");
            auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == id; });
            if (it == out.end()) {
                out.emplace_back(id, LevelOf(h.as_object()));
            } else {
                it->second = std::max(it->second, LevelOf(h.as_object()));
            }
        }
        return out;
    }

    std::vector<std::pair<std::string, Limit>> Limits() {
        std::vector<std::pair<std::string, Limit>> limits;
        // numberCap is used only when the entry is made; an existing entry keeps what it has. The
        // reference holds until the next new entry, which may move the vector's contents.
        auto entry = [&](const std::string& id, long long numberCap) -> Limit& {
            for (auto& [key, limit] : limits) {
                if (key == id) {
                    return limit;
                }
            }
            limits.emplace_back(id, Limit{0, numberCap});
            return limits.back().second;
        };
        for (const auto& [id, reached] : HighestLevels()) {
            for (int v = 1; v <= reached; ++v) {
                const LevelRow* row = t.Level(id, v);
                if (!row) {
                    DataError("db_Buildings.json", id + " level " + std::to_string(v), "level missing");
                    continue;
                }
                // Adds up what all reached levels give, not just the top one. UnlockJobHouse
                // "farm:3" by itself allows one farm up to level 3, and a later JobHouseLimit
                // "farm:2" raises the number to 3. Had the JobHouseLimit come first, the entry
                // would have started from 0 and the number would be 2.
                for (const auto& [key, amount] : row->Items("JobHouseLimit")) {
                    entry(key, 0).numberCap += std::max<long long>(1, amount);
                }
                for (const auto& [key, amount] : row->Items("UnlockJobHouse")) {
                    Limit& limit = entry(key, 1);
                    // An amount of 0, as from an id written without a number, means no level cap.
                    // The sum stops at INT_MAX, so once a level lifts the cap, later levels leave
                    // it lifted.
                    const long long add = amount > 0 ? amount : INT_MAX;
                    limit.levelCap = add >= INT_MAX - limit.levelCap ? INT_MAX : limit.levelCap + add;
                }
            }
        }
        // A building known from JobHouseLimit alone has collected no level cap; the floor of 1
        // lets it be built but not upgraded.
        for (auto& [key, limit] : limits) {
            limit.levelCap = std::max<long long>(1, limit.levelCap);
            limit.numberCap = std::max<long long>(1, limit.numberCap);
        }
        return limits;
    }

    // Whether some level not yet reached would allow one more of the building.
    bool SomeRowUnlocks(const std::string& target) {
        // Build asks this for a building that no reached level names. If a level still ahead would
        // unlock it, the player has to get there first; if none does, the buildWithoutUnlocks
        // parameter can allow it. Buildings the player does not own count as level 0, so their
        // rows are all still ahead.
        const auto levels = HighestLevels();
        for (const LevelRow& row : t.levels) {
            auto it = std::find_if(levels.begin(), levels.end(), [&](const auto& e) { return e.first == row.building; });
            if (row.level <= (it == levels.end() ? 0 : it->second)) {
                continue;
            }
            for (const char* type : {"JobHouseLimit", "UnlockJobHouse"}) {
                for (const auto& [id, amount] : row.Items(type)) {
                    if (id == target) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    void UpdateCapacities() {
        // CurrencyLimit amounts are increments: with gold 100 at level 1 and 50 at level 2, a
        // house at level 2 adds 150, and two such houses 300. The total is written over the old
        // one and not added to it, so repeated calls do no harm. A currency that no reached level
        // names keeps the value it had.
        Amounts caps;
        for (auto& h : Houses()) {
            if (!h.is_object()) {
                continue;
            }
            const std::string id = TextOf(h.as_object(), "BaseDataID");
            for (int v = 1; v <= LevelOf(h.as_object()); ++v) {
                if (const LevelRow* row = t.Level(id, v)) {
                    for (const auto& [currency, amount] : row->Items("CurrencyLimit")) {
                        AddInto(caps, currency, amount);
                    }
                }
            }
        }
        for (const auto& [currency, cap] : caps) {
            Currency()[currency + "_CurrentMax"] = cap;
        }
    }

    // How many build jobs may run at once: the worker currency held plus its running boosts.
    long long Workers() {
        // No worker currency in the parameters means no limit on builds. A name that no currency
        // has gives 0 workers, which refuses timed builds; instant ones pass, since PayBuild does
        // not ask for a worker then.
        if (t.workerCurrency.empty()) {
            return LLONG_MAX;
        }
        if (std::find(t.currencies.begin(), t.currencies.end(), t.workerCurrency) == t.currencies.end()) {
            DataError("db_CityParams.json", "WorkerCurrency", "names no currency: " + t.workerCurrency);
            return 0;
        }
        long long workers = Balance(t.workerCurrency);
        for (const auto& e : Events()) {
            const JValue* kept = e.is_object() ? e.as_object().if_contains("event") : nullptr;
            if (!kept || !kept->is_object()) {
                continue;
            }
            const JObject* event = &kept->as_object();
            const long long start = IntOf(event->if_contains("start"));
            const long long end = start + IntOf(event->if_contains("duration"));
            const auto boost = t.boosts.find(TextOf(*event, "event_id"));
            // A boost counts when it adds to the worker currency and now lies in its half-open
            // span. Its amount comes from the boost table and the span from the event, so a longer
            // event gives the same workers for more time.
            if (boost != t.boosts.end() && boost->second.first == t.workerCurrency && start <= now &&
                now < end) {
                workers += boost->second.second;
            }
        }
        return workers;
    }
    // Counts houses that hold a build job, one each at most. A build that is finished but not yet
    // claimed is still in the list and so still keeps its worker.
    long long RunningBuildJobs() {
        long long n = 0;
        for (auto& h : Houses()) {
            if (!h.is_object()) {
                continue;
            }
            const JArray& jobs = Jobs(h.as_object());
            n += std::any_of(jobs.begin(), jobs.end(), [](const JValue& j) {
                return j.is_object() && TextOf(j.as_object(), "type") == "Build";
            });
        }
        return n;
    }

    // Gathers the jobs of every level up to the house's own, named singly or through their group;
    // a set, because both ways may name the same job. The amounts have no meaning here. A house at
    // level 0 unlocks nothing.
    std::set<std::string> UnlockedJobs(const JObject& house) {
        std::set<std::string> ids;
        const std::string id = TextOf(house, "BaseDataID");
        for (int v = 1; v <= LevelOf(house); ++v) {
            const LevelRow* row = t.Level(id, v);
            if (!row) {
                continue;
            }
            for (const auto& [job, amount] : row->Items("UnlockJob")) {
                ids.insert(job);
            }
            for (const auto& [group, amount] : row->Items("UnlockJobGroup")) {
                for (const JobRow& job : t.jobs) {
                    if (job.group == group) {
                        ids.insert(job.id);
                    }
                }
            }
        }
        return ids;
    }

    // Returns the uid and not a reference, since adding a further house may move this one. The
    // caller gives the level: 0 for a build that still has to finish, 1 for a starting building,
    // for which ReachLevel must then be called to hand out its results.
    std::string NewHouse(const std::string& building, int level) {
        JObject house;
        const std::string uid = NextId("jh");
        house["UniqueID"] = uid;
        house["OwnerID"] = player;
        house["Level"] = level;
        house["BaseDataID"] = building;
        house["ActiveJobList"] = JArray();
        Houses().emplace_back(std::move(house));
        return uid;
    }

    // What reaching the level grants, by result type; the building's slots, jobs and capacities
    // follow.
    JObject ReachLevel(const std::string& houseUid, int level) {
        // The house must already stand at the level, because UpdateCapacities at the end reads it
        // from there. An unknown house or a level with no row gives an empty record and leaves the
        // capacities as they are. house is used only for this lookup: the loop may add houses and
        // leave it stale, while row points into the tables and stays good.
        JObject results;
        JObject* house = House(houseUid);
        const LevelRow* row = house ? t.Level(TextOf(*house, "BaseDataID"), level) : nullptr;
        if (!row) {
            return results;
        }
        for (const auto& [type, items] : row->results) {
            if (type == "UnlockSlotGroup") {
                JValue& list = results["UnlockSlotGroup"];
                if (!list.is_array()) {
                    list = JArray();
                }
                for (const auto& [group, unused] : items) {
                    bool any = false;
                    for (const SlotRow& slot : t.slots) {
                        if (slot.group != group) {
                            continue;
                        }
                        any = true;
                        // A slot the player already has is left alone, so neither its building nor
                        // its place in the dictionary is reset when a second level names the same
                        // group.
                        if (Slots().contains(slot.id)) {
                            continue;
                        }
                        JObject slotMap;
                        slotMap["slot_type"] = slot.type;
                        slotMap["item_id"] = nullptr;
                        JValue built = nullptr;
                        if (!slot.initial.empty() && t.Level(slot.initial, 1)) {
                            const std::string uid = NewHouse(slot.initial, 1);
                            slotMap["item_id"] = uid;
                            // A starting building gets its own first-level results in turn, which
                            // can add jobs, slots or further houses. The copy for the reply is
                            // taken afterwards, so it shows the jobs this started; House is asked
                            // again because the array may have moved.
                            ReachLevel(uid, 1);
                            built = *House(uid);
                        }
                        Slots()[slot.id] = slotMap;
                        results["UnlockSlotGroup"].as_array().emplace_back(JArray{JValue(slot.id), slotMap, built});
                    }
                    if (!any) {
                        DataError("db_Buildings.json", row->id, "unlocks slot group " + group + ", which no slot names");
                    }
                }
            } else if (type == "AutoRunJob") {
                for (const auto& [jobId, unused] : items) {
                    const JobRow* job = t.Job(jobId);
                    if (!job) {
                        DataError("db_Buildings.json", row->id, "auto-runs missing job " + jobId);
                        continue;
                    }
                    // The house is looked up again here because an UnlockSlotGroup entry earlier
                    // in the same level may have added houses. A job with the same data_id that is
                    // already in the list goes on undisturbed, so an upgrade does not restart
                    // production.
                    JArray& jobs = Jobs(*House(houseUid));
                    const bool running = std::any_of(jobs.begin(), jobs.end(), [&](const JValue& j) {
                        return j.is_object() && TextOf(j.as_object(), "data_id") == jobId;
                    });
                    if (!running) {
                        jobs.emplace_back(NewJob(*job));
                    }
                }
                Member(results, "AutoRunJob");
                for (const auto& [id, amount] : items) {
                    results["AutoRunJob"].as_object()[id] = amount;
                }
            } else if (type == "WeaponLimit") {
                long long space = 0;
                for (const auto& [id, amount] : items) {
                    space += amount;
                }
                // This level's total replaces the earlier value and is not added to it, unlike the
                // storage capacities, which sum the levels.
                City()["part_space"] = space;
                results["WeaponLimit"] = space;
            } else {
                // Other result types are only written into the reply. Limits, unlocked jobs and
                // storage are not kept as such but worked out again from the house levels by
                // Limits, UnlockedJobs and UpdateCapacities, so there is nothing to store for them
                // here.
                JObject& record = Member(results, type);
                for (const auto& [id, amount] : items) {
                    record[id] = IntOf(record.if_contains(id)) + amount;
                }
            }
        }
        UpdateCapacities();
        return results;
    }

    // The reward records of granted items.
    JObject RewardRecord(const std::string& item, long long amount) {
        // The balance is read now, so the item must be granted before its record is made, as the
        // callers do.
        JObject record;
        record["item_id"] = item;
        record["amount"] = amount;
        record["drop_level"] = 0;
        record["balance"] = Balance(item);
        record["poster_usage"] = 0;
        return record;
    }

    // A finished build: the level it reaches, that level's results and the build row's yield.
    JArray FinishBuild(const std::string& houseUid, const JobRow* row) {
        // The new level is written before ReachLevel, which counts the capacities from it. The
        // house reference is not used after that call, since reaching a level may add houses and
        // move this one. The reply part is [level, results, reward records]; with no row the level
        // still rises and the records are empty.
        JObject& house = *House(houseUid);
        const int level = LevelOf(house) + 1;
        house["Level"] = level;
        JObject results = ReachLevel(houseUid, level);
        JArray records;
        if (row) {
            for (const auto& [item, amount] : row->rewards) {
                Grant(item, amount);
                records.emplace_back(RewardRecord(item, amount));
            }
        }
        return JArray{JValue(level), results, records};
    }

    // The k-th draw of the player's tier stream, by weight; the first tier when forced.
    int DrawTier(const std::vector<Tier>& tiers, bool forced) {
        // A forced draw returns before the counter moves, so it does not shift the later draws of
        // the player's stream.
        if (forced || tiers.empty()) {
            return 0;
        }
        long long total = 0;
        for (const Tier& tier : tiers) {
            total += std::max<long long>(0, tier.weight);
        }
        // The count of draws is kept in the city, so the next request goes on where this one
        // stopped, and the same seed, player and count give the same tier. The counter is mixed by
        // itself first, so that neighbouring counts do not give neighbouring picks.
        const long long k = IntOf(City().if_contains("draws"));
        City()["draws"] = k + 1;
        if (total <= 0) {
            return 0;
        }
        long long pick = static_cast<long long>(Mix(seed ^ TextHash(player) ^ Mix(std::uint64_t(k))) %
                                                std::uint64_t(total));
        // Walks the weights until the pick is used up. With weights 70, 20 and 10 and a pick of
        // 75, the first tier leaves 5 and the second brings it below 0, so the tier is 1. Picks 0
        // to 69 give tier 0, 70 to 89 tier 1 and 90 to 99 tier 2. Negative weights count as 0,
        // just as in the total.
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            pick -= std::max<long long>(0, tiers[i].weight);
            if (pick < 0) {
                return static_cast<int>(i);
            }
        }
        return static_cast<int>(tiers.size() - 1);
    }

    // Runs of a craft job granted: [[reward record, tier], ...] and the improvable reward id.
    JArray CraftRewards(const JobRow& row, int runs, bool forced) {
        // For crafts the first reward names a tier list, not an item. Each run draws and grants by
        // itself, so the balances in the records climb from run to run. Zero runs, or a missing
        // list, give no pairs but still the id.
        const std::string rewardId = row.rewards.empty() ? std::string() : row.rewards.front().first;
        JArray pairs;
        const auto it = t.improvableRewards.find(rewardId);
        if (it == t.improvableRewards.end()) {
            DataError("db_BuildingJobs.json", row.id, "names missing improvable reward " + rewardId);
        } else {
            for (int r = 0; r < runs; ++r) {
                const int tier = DrawTier(it->second, forced);
                const Tier& out = it->second[std::size_t(tier)];
                Grant(out.item, out.amount);
                pairs.emplace_back(JArray{RewardRecord(out.item, out.amount), JValue(tier)});
            }
        }
        return JArray{pairs, JValue(rewardId)};
    }

    // A produce claim: what the store holds, up to the currency's storage, and a fresh run; what
    // the storage cannot take stays in the building as the new run's starting amount.
    JArray ClaimProduce(JObject& house, std::size_t index, const JobRow& row, bool full) {
        JArray& jobs = Jobs(house);
        // A copy, because the entry is overwritten below by the fresh run.
        const JObject job = jobs[index].as_object();
        auto [produced, capacity] = Produced(job, row);
        if (full) {
            produced = capacity;
        }
        const std::string currency = row.rewards.empty() ? std::string() : row.rewards.front().first;
        long long granted = produced;
        if (const JValue* cap = Currency().if_contains(currency + "_CurrentMax")) {
            // With a cap of 100, a balance of 50 and 80 in the store, 50 are granted and 30 stay
            // behind as base_amounts. A balance already above the cap gives a negative room, which
            // the clamp turns into 0, so nothing is taken away. A currency without a cap member is
            // granted whole.
            granted = std::clamp<long long>(IntOf(cap) - Balance(currency), 0, produced);
        }
        Grant(currency, granted);
        // The new run starts at now with a new id, in the same place in the list, so a caller that
        // loops by index can go on.
        JObject next = NewJob(row);
        if (produced > granted) {
            JObject held;
            held[currency] = produced - granted;
            next["base_amounts"] = held;
        }
        jobs[index] = next;
        return JArray{RewardRecord(currency, granted)};
    }

    // Events are kept as a pair of the job's id and the calendar record. The job id is the link by
    // which Repeat lengthens a boost's event and Claim and Cancel drop it.
    JObject* BoostEventOf(const std::string& jobUid) {
        for (auto& e : Events()) {
            if (e.is_object() && TextOf(e.as_object(), "job") == jobUid) {
                return &e.as_object();
            }
        }
        return nullptr;
    }
    void DropBoostEvent(const std::string& jobUid) {
        JArray& events = Events();
        for (auto it = events.begin(); it != events.end(); ++it) {
            if (it->is_object() && TextOf(it->as_object(), "job") == jobUid) {
                // Erasing makes the iterator invalid, so the search ends here. One match is
                // enough, since StartJob adds a single event for a job's id.
                events.erase(it);
                return;
            }
        }
    }

    // Whether the request's forced outcome stands: only before the first-run tutorial has ended.
    bool Forced(const Form& form) const {
        return FormFlag(form, "force_outcome") && !FlagValue(holdings.if_contains(kTutorialCompleteKey));
    }
    // The named house, which must have a current job: the refusal when it is unknown or idle.
    std::optional<Code> WithCurrentJob(const std::string& uid, JObject*& house) {
        // Sets the caller's pointer even when it refuses, so it is to be used only when no code
        // comes back. It points into the houses array, with the limits described at House.
        house = House(uid);
        if (!house) {
            return Code::PLAYERBUILDINGNOTFOUND;
        }
        const JArray& jobs = Jobs(*house);
        if (jobs.empty() || !jobs[0].is_object()) {
            return Code::INVALIDINPUT;
        }
        return std::nullopt;
    }

    // Charges the start of a build job: its costs, and with `instantly` the speed-up of its whole
    // duration. One that runs needs a free worker; one finished at once never holds one. The
    // refusal when it cannot be paid.
    std::optional<Code> PayBuild(const JobRow* job, bool instantly) {
        // Accepts a null job, so a level whose build job is missing is refused here, and callers
        // may dereference the job once no refusal came back. An empty cost list is refused too; a
        // build meant to be free has to say so with an amount such as "gold:0".
        if (!job || job->type != "Build" || job->costs.empty()) {
            return Code::BLUEPRINTNOTFOUND;
        }
        if (!instantly && RunningBuildJobs() >= Workers()) {
            return Code::NOTENOUGHBUILDERS;
        }
        Amounts price = job->costs;
        if (instantly) {
            if (job->speedUp.empty()) {
                return Code::CANNOTBESPEDUP;
            }
            // With the whole duration left, the share is 1 and the full speed-up price is added to
            // the costs; a duration within the free threshold adds 0. The sum is checked as one
            // price, so a request either pays everything or nothing.
            AddAll(price, SpeedUpPrice(job->speedUp, job->seconds, job->seconds, t.speedUpThreshold,
                                       t.speedUpFreeThreshold));
        }
        if (!CanPay(price)) {
            return Code::NOTENOUGHRESOURCES;
        }
        Pay(price);
        return std::nullopt;
    }
    // The paid build job: the house's current job while it runs, or finished at once with the
    // level it reaches. Its map (of duration 0 when finished) and its rewards (none while it runs).
    std::pair<JObject, JValue> RunBuild(const std::string& houseUid, const JobRow& job, bool instantly) {
        // A build finished at once gets an id but is not entered in the house, so there is nothing
        // to claim later. A timed one goes to the front of the list and becomes the current job,
        // ahead of a produce job that goes on behind it.
        JObject jobMap = NewJob(job);
        if (instantly) {
            jobMap["duration"] = 0;
            return {jobMap, FinishBuild(houseUid, &job)};
        }
        JArray& jobs = Jobs(*House(houseUid));
        jobs.insert(jobs.begin(), jobMap);
        return {jobMap, nullptr};
    }

    void CreateCity() {
        JObject city;
        JObject slotter;
        slotter["UniqueID"] = "slotter-" + player;
        slotter["OwnerID"] = player;
        slotter["SlotDict"] = JObject();
        city["slotter"] = slotter;
        city["houses"] = JArray();
        city["events"] = JArray();
        city["serial"] = 0;
        city["draws"] = 0;
        // The empty city must be in the holdings before the loop, because NewHouse, Slots and
        // ReachLevel reach it through them. This stores a copy, so the local city plays no part
        // afterwards.
        holdings["city"] = city;
        for (const SlotRow& slot : t.slots) {
            if (!slot.owned) {
                continue;
            }
            JObject slotMap;
            slotMap["slot_type"] = slot.type;
            slotMap["item_id"] = nullptr;
            if (!slot.initial.empty()) {
                if (t.Level(slot.initial, 1)) {
                    const std::string uid = NewHouse(slot.initial, 1);
                    slotMap["item_id"] = uid;
                    // The slot is entered before the building reaches its level, so if that level
                    // unlocks the slot's own group, ReachLevel finds the slot present and leaves
                    // it alone.
                    Slots()[slot.id] = slotMap;
                    ReachLevel(uid, 1);
                    continue;
                }
                DataError("db_CitySlots.json", slot.id, "starts with missing building " + slot.initial);
            }
            Slots()[slot.id] = slotMap;
        }
        UpdateCapacities();
    }
};

namespace {

Outcome Refused(Code code, bool created) {
    Outcome out;
    out.code = OrvCore::Number(code);
    out.changed = created;
    return out;
}

Outcome Answered(JArray payload) {
    Outcome out;
    out.payload = std::move(payload);
    out.changed = true;
    return out;
}

} // namespace

Rules::Rules(const Tables& tables, std::int64_t now, std::uint64_t seed) : tables_(tables), now_(now), seed_(seed) {}

Outcome Rules::GetSlotter(JObject& holdings, const std::string& player) {
    Context c(tables_, now_, seed_, holdings, player);
    Outcome out = Answered(JArray{c.Slotter()});
    // A read marks the holdings as changed only when it had to create the city, so a plain look
    // does not call for saving.
    out.changed = c.created;
    return out;
}

Outcome Rules::GetJobHouses(JObject& holdings, const std::string& player) {
    Context c(tables_, now_, seed_, holdings, player);
    // Built element by element: a braced list of one array would copy it instead of holding it.
    JArray payload;
    payload.emplace_back(c.Houses());
    Outcome out = Answered(std::move(payload));
    out.changed = c.created;
    return out;
}

Outcome Rules::Build(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string slotId = FormText(form, "slot_id");
    const std::string building = FormText(form, "job_house_id");
    const bool instantly = FormFlag(form, "instantly");
    // The dictionary holds just the slots the player has, so a slot of a group not yet unlocked is
    // refused here as not found.
    if (FormText(form, "slotter_uid") != TextOf(c.Slotter(), "UniqueID") || !c.Slots().contains(slotId)) {
        return Refused(Code::PLAYERBUILDINGNOTFOUND, c.created);
    }
    const JObject& slot = c.Slots().at(slotId).as_object();
    if (const JValue* item = slot.if_contains("item_id"); item && !item->is_null()) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    const LevelRow* first = tables_.Level(building, 1);
    if (!first || building.empty()) {
        return Refused(Code::BLUEPRINTNOTFOUND, c.created);
    }
    if (first->type != TextOf(slot, "slot_type")) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    const auto limits = c.Limits();
    const auto limit = std::find_if(limits.begin(), limits.end(), [&](const auto& e) { return e.first == building; });
    // Counts houses at level 0 as well, so builds still under way take up their place and several
    // started together cannot go past numberCap.
    long long owned = 0;
    for (auto& h : c.Houses()) {
        owned += h.is_object() && TextOf(h.as_object(), "BaseDataID") == building;
    }
    // With no limit entry, no reached level names the building; it is then allowed only if
    // buildWithoutUnlocks is set and no level ahead unlocks it. With an entry, the number already
    // owned decides.
    if (limit == limits.end() ? !(tables_.buildWithoutUnlocks && !c.SomeRowUnlocks(building))
                              : owned >= limit->second.numberCap) {
        return Refused(Code::INCORRECTBUILDINGLEVEL, c.created);
    }
    const JobRow* job = tables_.Job(first->buildJob);
    if (const auto refusal = c.PayBuild(job, instantly)) {
        return Refused(*refusal, c.created);
    }
    // Nothing is refused after the payment, so the house and its slot can be written straight
    // away. The house starts at level 0; an instant build raises it to 1 inside RunBuild, a timed
    // one when it is claimed.
    const std::string uid = c.NewHouse(building, 0);
    c.Slots()[slotId].as_object()["item_id"] = uid;
    auto [jobMap, rewards] = c.RunBuild(uid, *job, instantly);
    return Answered(JArray{c.Slotter(), *c.House(uid), jobMap, rewards, JValue(c.NextId("tx"))});
}

Outcome Rules::Upgrade(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    const bool instantly = FormFlag(form, "instantly");
    JObject* house = c.House(uid);
    if (!house) {
        return Refused(Code::PLAYERBUILDINGNOTFOUND, c.created);
    }
    const std::string building = TextOf(*house, "BaseDataID");
    const int level = Context::LevelOf(*house);
    // A house at level 0 has no next level here, because its first build must be finished first.
    // levelCap is the top level allowed: with a cap of 3, a house at level 2 may go to 3, and one
    // at level 3 is refused.
    const LevelRow* next = level >= 1 ? tables_.Level(building, level + 1) : nullptr;
    const auto limits = c.Limits();
    const auto limit = std::find_if(limits.begin(), limits.end(), [&](const auto& e) { return e.first == building; });
    if (!next || limit == limits.end() || level >= limit->second.levelCap) {
        return Refused(Code::INCORRECTBUILDINGLEVEL, c.created);
    }
    // All jobs are looked at, not just the current one. A job whose row allows early claims, such
    // as a produce job with that flag, does not stand in the way and stays in the list behind the
    // build; another kind blocks the upgrade until it is claimed, even when it has finished.
    for (const auto& j : Context::Jobs(*house)) {
        const JobRow* row = j.is_object() ? tables_.Job(TextOf(j.as_object(), "data_id")) : nullptr;
        // A job whose row is gone counts as busy.
        if (!row || !row->earlyClaim) {
            return Refused(Code::PLAYERBUILDINGUPGRADEINPROGRESS, c.created);
        }
    }
    const JobRow* job = tables_.Job(next->buildJob);
    if (const auto refusal = c.PayBuild(job, instantly)) {
        return Refused(*refusal, c.created);
    }
    // RunBuild may add houses and so move this one; the reply therefore asks for it by uid and
    // does not use the pointer from above.
    auto [jobMap, rewards] = c.RunBuild(uid, *job, instantly);
    return Answered(JArray{*c.House(uid), jobMap, rewards, JValue(c.NextId("tx"))});
}

Outcome Rules::StartJob(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    const bool instantly = FormFlag(form, "instantly");
    const bool forced = c.Forced(form);
    JObject* house = c.House(uid);
    if (!house) {
        return Refused(Code::PLAYERBUILDINGNOTFOUND, c.created);
    }
    const JobRow* job = tables_.Job(FormText(form, "job_id"));
    if (!job) {
        return Refused(Code::BLUEPRINTNOTFOUND, c.created);
    }
    // Other types do not start here: builds come from Build and Upgrade, produce jobs from a
    // level's AutoRunJob results. The job must also be unlocked by a level this very house has
    // reached.
    if ((job->type != "Craft" && job->type != "Boost") || !c.UnlockedJobs(*house).contains(job->id)) {
        return Refused(Code::INCORRECTBUILDINGLEVEL, c.created);
    }
    const std::string rewardId = job->rewards.empty() ? std::string() : job->rewards.front().first;
    // Checked before payment, so a job whose reward is in no table costs the player nothing.
    if ((job->type == "Craft" && !tables_.improvableRewards.contains(rewardId)) ||
        (job->type == "Boost" && !tables_.boosts.contains(rewardId))) {
        return Refused(Code::BLUEPRINTNOTFOUND, c.created);
    }
    // Only a boost, finished or running, gives way to a new job.
    const JArray& running = Context::Jobs(*house);
    if (!running.empty() && (!running[0].is_object() || TextOf(running[0].as_object(), "type") != "Boost")) {
        return Refused(Code::PLAYERBUILDINGUPGRADEINPROGRESS, c.created);
    }
    // Costs and speed-up are added into one price as in PayBuild, but no worker is needed, and a
    // job without costs is allowed.
    Amounts price = job->costs;
    if (instantly) {
        if (job->type == "Boost" || job->speedUp.empty()) {
            return Refused(Code::CANNOTBESPEDUP, c.created);
        }
        AddAll(price, SpeedUpPrice(job->speedUp, job->seconds, job->seconds, tables_.speedUpThreshold,
                                   tables_.speedUpFreeThreshold));
    }
    if (!c.CanPay(price)) {
        return Refused(Code::NOTENOUGHRESOURCES, c.created);
    }
    c.Pay(price);
    JArray& jobs = Context::Jobs(*house);
    if (!jobs.empty()) {
        jobs.erase(jobs.begin());
    }
    JObject jobMap = c.NewJob(*job);
    JValue rewards = nullptr;
    JValue startData = nullptr;
    // An instant craft grants one run and is not entered in the house. Its map still goes into the
    // reply, with the row's full duration, unlike an instant build, whose map says 0.
    if (instantly) {
        rewards = c.CraftRewards(*job, 1, forced);
    } else {
        Context::Jobs(*c.House(uid)).insert(Context::Jobs(*c.House(uid)).begin(), jobMap);
        if (job->type == "Boost") {
            JObject event;
            event["unique_id"] = c.NextId("cal-city");
            event["event_id"] = rewardId;
            event["type"] = "boost";
            // The calendar event covers the same span as the job's single run, and Repeat
            // lengthens it with the job. The job's id is kept beside the event and not inside it,
            // so the record sent out holds calendar fields alone.
            event["start"] = now_;
            event["duration"] = static_cast<long long>(job->seconds);
            JObject kept;
            kept["job"] = TextOf(jobMap, "unique_id");
            kept["event"] = event;
            c.Events().emplace_back(kept);
            startData = event;
        }
    }
    return Answered(JArray{*c.House(uid), jobMap, rewards, startData, JValue(c.NextId("tx"))});
}

Outcome Rules::Claim(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    const bool forced = c.Forced(form);
    JObject* house = nullptr;
    if (const auto refusal = c.WithCurrentJob(uid, house)) {
        return Refused(*refusal, c.created);
    }
    JArray& jobs = Context::Jobs(*house);
    // Copied because the reply shows the job as it was before the claim, while the entry in the
    // list is erased or overwritten below.
    JObject job = jobs[0].as_object();
    const JobRow* row = tables_.Job(TextOf(job, "data_id"));
    if (!c.Claimable(job, row)) {
        return Refused(Code::PLAYERBUILDINGUPGRADEINPROGRESS, c.created);
    }
    const std::string type = TextOf(job, "type");
    JValue rewards = JArray();
    if (type == "Build") {
        // Removed before the build is finished: FinishBuild may add jobs to this house or move the
        // houses, after which the jobs reference could no longer be used.
        jobs.erase(jobs.begin());
        rewards = c.FinishBuild(uid, row);
    } else if (type == "Produce") {
        rewards = c.ClaimProduce(*house, 0, *row, false);
    } else if (type == "Craft") {
        const int runs = std::min(c.RunsDone(job), Context::Repeats(job) + 1);
        rewards = c.CraftRewards(*row, runs, forced);
        // Without craft boosts: a job started at 1000 with duration 100 and 4 repeats has five
        // runs. Claimed after 250 seconds, two runs are granted and the job goes on with 2
        // repeats, that is three runs, and a start of 1200, so the half-done run keeps its 50
        // seconds.
        if (runs >= Context::Repeats(job) + 1) {
            jobs.erase(jobs.begin());
        } else {
            // The runs left stay, started after the runs taken.
            JObject& left = jobs[0].as_object();
            left["repeats"] = Context::Repeats(job) - runs;
            left["start_time"] = IntOf(job.if_contains("start_time")) +
                                 static_cast<long long>(runs) * static_cast<long long>(Context::Duration(job));
        }
    } else {
        jobs.erase(jobs.begin());
        // A finished boost takes its calendar event along, so no ended event stays behind in the
        // city.
        c.DropBoostEvent(TextOf(job, "unique_id"));
    }
    return Answered(JArray{job, rewards, *c.House(uid), JValue(c.NextId("tx"))});
}

Outcome Rules::ClaimAll(JObject& holdings, const std::string& player) {
    Context c(tables_, now_, seed_, holdings, player);
    JArray claims;
    for (std::size_t h = 0; h < c.Houses().size(); ++h) {
        if (!c.Houses()[h].is_object()) {
            continue;
        }
        JObject& house = c.Houses()[h].as_object();
        // ClaimProduce swaps a job in place, so the count and the indexes stay right while
        // claiming. All produce jobs of a house are visited, including those behind a running
        // build, which Claim does not reach.
        const std::size_t count = Context::Jobs(house).size();
        for (std::size_t i = 0; i < count; ++i) {
            const JValue& j = Context::Jobs(house)[i];
            if (!j.is_object() || TextOf(j.as_object(), "type") != "Produce") {
                continue;
            }
            // Copied, since j refers to the very entry that ClaimProduce replaces and the reply
            // needs the old job. The house in the claim is also a copy, showing its state after
            // this claim but before the next one.
            const JObject job = j.as_object();
            const JobRow* row = tables_.Job(TextOf(job, "data_id"));
            if (!c.Claimable(job, row)) {
                continue;
            }
            JArray rewards = c.ClaimProduce(house, i, *row, false);
            claims.emplace_back(JArray{job, rewards, house});
        }
    }
    return Answered(JArray{claims, JValue(c.NextId("tx"))});
}

Outcome Rules::SpeedUp(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    const bool forced = c.Forced(form);
    JObject* house = nullptr;
    if (const auto refusal = c.WithCurrentJob(uid, house)) {
        return Refused(*refusal, c.created);
    }
    JArray& jobs = Context::Jobs(*house);
    JObject job = jobs[0].as_object();
    const std::string type = TextOf(job, "type");
    const JobRow* row = tables_.Job(TextOf(job, "data_id"));
    if (!row || type == "Boost" || row->speedUp.empty()) {
        return Refused(Code::CANNOTBESPEDUP, c.created);
    }
    // Worked out while the job is still in its house, as the build boosts need. A job with no time
    // left costs nothing when the free threshold is 0 or more, so speeding up a finished one works
    // like a claim.
    const Amounts price = SpeedUpPrice(row->speedUp, c.Remaining(job), Context::Duration(job),
                                       tables_.speedUpThreshold, tables_.speedUpFreeThreshold);
    if (!c.CanPay(price)) {
        return Refused(Code::NOTENOUGHRESOURCES, c.created);
    }
    c.Pay(price);
    JValue rewards = nullptr;
    if (type == "Build") {
        jobs.erase(jobs.begin());
        rewards = c.FinishBuild(uid, row);
    } else if (type == "Produce") {
        // The last argument grants the store as if it were full, whatever it holds now; the
        // currency's storage cap still limits what is taken out.
        rewards = c.ClaimProduce(*house, 0, *row, true);
    } else {
        // All runs are granted at once, those already finished and those still to come, which is
        // why Remaining counts to the end of the last run.
        const int runs = Context::Repeats(job) + 1;
        jobs.erase(jobs.begin());
        rewards = c.CraftRewards(*row, runs, forced);
    }
    return Answered(JArray{job, rewards, *c.House(uid), JValue(c.NextId("tx"))});
}

Outcome Rules::Repeat(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    JObject* house = nullptr;
    if (const auto refusal = c.WithCurrentJob(uid, house)) {
        return Refused(*refusal, c.created);
    }
    JArray& jobs = Context::Jobs(*house);
    const JValue countText = Engine::Json::String(FormText(form, "count"));
    const auto count = WholeNumber(&countText);
    if (!count) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    JObject& job = jobs[0].as_object();
    const std::string type = TextOf(job, "type");
    const JobRow* row = tables_.Job(TextOf(job, "data_id"));
    if (!row || (type != "Craft" && type != "Boost")) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    // A finished job takes no more runs: they would start in the past and be done at once.
    if (c.Finished(job, row)) {
        return Refused(Code::PLAYERBUILDINGCONVERTINGORREADYTOCOLLECT, c.created);
    }
    const int done = c.RunsDone(job);
    // The request gives the new total of repeats, not a change. With 2 runs done and a repeatMax
    // of 5, it may be 2 to 7: a count of 2 means three runs, so the one under way is the last, and
    // fewer would cut into runs already done.
    if (*count < done || *count > static_cast<long long>(done) + row->repeatMax) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    // Only added runs are charged: from 1 repeat to 4 at a cost of 10 is 30. Lowering the count
    // gives a negative number, which costs nothing and returns nothing.
    const long long added = *count - Context::Repeats(job);
    Amounts price;
    for (const auto& [id, amount] : row->costs) {
        price.emplace_back(id, amount * std::max<long long>(0, added));
    }
    if (!c.CanPay(price)) {
        return Refused(Code::NOTENOUGHRESOURCES, c.created);
    }
    c.Pay(price);
    job["repeats"] = *count;
    JValue repeatData = nullptr;
    if (type == "Boost") {
        if (JObject* kept = c.BoostEventOf(TextOf(job, "unique_id"))) {
            JObject& event = kept->at("event").as_object();
            // The event must cover all runs, the first included: a duration of 3600 with 2 repeats
            // gives 10800. It is set from the total, so lowering the count shortens the event as
            // well.
            event["duration"] = static_cast<long long>(Context::Duration(job)) * (*count + 1);
            repeatData = event;
        }
    }
    const JObject jobMap = job;
    return Answered(JArray{jobMap, repeatData, *c.House(uid), JValue(c.NextId("tx")), JValue(added >= 0 ? "add" : "remove")});
}

Outcome Rules::Cancel(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string uid = FormText(form, "job_house_uid");
    JObject* house = nullptr;
    if (const auto refusal = c.WithCurrentJob(uid, house)) {
        return Refused(*refusal, c.created);
    }
    JArray& jobs = Context::Jobs(*house);
    const JObject job = jobs[0].as_object();
    const std::string type = TextOf(job, "type");
    // Builds and produce jobs cannot be cancelled. For the others nothing is granted or paid back,
    // including runs that are finished but unclaimed.
    if (type != "Craft" && type != "Boost") {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    JValue cancelData = nullptr;
    if (JObject* kept = c.BoostEventOf(TextOf(job, "unique_id"))) {
        // The copy with duration 0 goes to the client as the sign that the event is over, while
        // the kept event is removed from the city. It has to be copied first, because kept points
        // into the list that DropBoostEvent changes.
        JObject event = kept->at("event").as_object();
        event["duration"] = 0;
        cancelData = event;
        c.DropBoostEvent(TextOf(job, "unique_id"));
    }
    jobs.erase(jobs.begin());
    return Answered(JArray{job, cancelData, *c.House(uid)});
}

Outcome Rules::Swap(JObject& holdings, const std::string& player, const Form& form) {
    Context c(tables_, now_, seed_, holdings, player);
    const std::string first = FormText(form, "slot_id1");
    const std::string second = FormText(form, "slot_id2");
    if (FormText(form, "slotter_uid") != TextOf(c.Slotter(), "UniqueID") || !c.Slots().contains(first) ||
        !c.Slots().contains(second)) {
        return Refused(Code::PLAYERBUILDINGNOTFOUND, c.created);
    }
    if (first == second) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    // Both members exist, as checked above, so the operator adds nothing and neither reference
    // moves the other. They are two different objects, because equal ids were refused.
    JObject& a = c.Slots()[first].as_object();
    JObject& b = c.Slots()[second].as_object();
    const SlotRow* rowA = tables_.Slot(first);
    const SlotRow* rowB = tables_.Slot(second);
    // Copied, as the exchange below overwrites the first slot before the second is written. A
    // missing item reads as null, an empty slot.
    const JValue itemA = a.contains("item_id") ? a.at("item_id") : JValue(nullptr);
    const JValue itemB = b.contains("item_id") ? b.at("item_id") : JValue(nullptr);
    // The first slot must hold a building, while the second may be empty, which makes the swap a
    // plain move. A permanent slot on either side refuses it; a slot with no row in the table
    // counts as not permanent.
    if (!itemA.is_string() || itemA.as_string().empty() || (rowA && rowA->permanent) || (rowB && rowB->permanent)) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    // Each building must fit the slot it moves to.
    auto fits = [&](const JValue& item, const JObject& slot) {
        // An empty side fits anywhere. A building's type is read from its first level, the same
        // row Build compares, so a house still in its first build can be moved too.
        if (!item.is_string() || item.as_string().empty()) {
            return true;
        }
        const JObject* house = c.House(std::string(item.as_string()));
        const LevelRow* row = house ? tables_.Level(TextOf(*house, "BaseDataID"), 1) : nullptr;
        return row && row->type == TextOf(slot, "slot_type");
    };
    if (!fits(itemA, b) || !fits(itemB, a)) {
        return Refused(Code::INVALIDINPUT, c.created);
    }
    a["item_id"] = itemB;
    b["item_id"] = itemA;
    return Answered(JArray{c.Slotter(), JValue(first), JValue(second)});
}

JArray Rules::BoostEvents(const JObject& holdings) const {
    JArray out;
    // Goes without a Context, so asking for the calendar does not create a city, and the holdings
    // can be const. The events are copied out because the pointers lead into the holdings.
    for (const JObject* event : RunningCityEvents(holdings, now_)) {
        out.emplace_back(*event);
    }
    return out;
}

void AddWorkerTime(JObject& holdings, std::int64_t now, long long seconds) {
    if (seconds <= 0) {
        return;
    }
    JValue& cityValue = holdings["city"];
    if (!cityValue.is_object()) {
        cityValue = JObject();
    }
    JObject& city = cityValue.as_object();
    // Members are added before any reference into the object is taken: adding one may move them.
    const long long serial = IntOf(city.if_contains("serial")) + 1;
    if (!city.contains("events") || !city["events"].is_array()) {
        city["events"] = JArray();
    }
    JArray& events = city["events"].as_array();
    // Time is added to a worker boost that is still running instead of starting a second one
    // beside it, which Workers would count as more workers. With one that ends at 1000 and 600
    // seconds bought at 900, the end moves to 1600; bought at 1100, a new event runs from 1100 to
    // 1700.
    for (JValue& kept : events) {
        JValue* event = kept.is_object() ? kept.as_object().if_contains("event") : nullptr;
        if (!event || !event->is_object() || TextOf(event->as_object(), "event_id") != kWorkerBoostEvent) {
            continue;
        }
        JObject& e = event->as_object();
        const long long duration = IntOf(e.if_contains("duration"));
        if (IntOf(e.if_contains("start")) + duration > now) {
            e["duration"] = duration + seconds;
            return;
        }
    }
    JObject event;
    // Built from the same counter and prefix that StartJob uses through NextId, so the ids of both
    // kinds of event stay apart.
    event["unique_id"] = "cal-city-" + std::to_string(serial);
    event["event_id"] = kWorkerBoostEvent;
    event["type"] = "boost";
    event["start"] = static_cast<long long>(now);
    event["duration"] = seconds;
    JObject kept;
    kept["job"] = "";
    kept["event"] = event;
    events.emplace_back(kept);
    // Written last, because adding this member could move the events list that the reference above
    // leads into. When a running event was lengthened instead, no id was used and the counter
    // stays as it was.
    city["serial"] = serial;
}

} // namespace Devserver::City
