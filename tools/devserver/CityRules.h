// The city's job rules as the server decides them: a player's slots, buildings and timed jobs,
// kept in the player's holdings under "city", changed only by the operations below and only from
// the server's own copy of the six city tables (data/blueprints/db_CityParams.json,
// db_CitySlots.json, db_CitySlotTypes.json, db_Buildings.json, db_BuildingJobs.json,
// db_ImprovableReward.json) and the boost table, at the server clock's now.
//
// An operation either changes the holdings and answers its elements, or refuses with a negative
// code and leaves them as they were (apart from a city made on first use). A refused claim,
// speed-up or start never charges, and a charge and its grant land in one save of the holdings.
// Times on jobs are Unix seconds; jobs keep the tables' plain durations, and the boosts of the
// player's event calendar (the calendar fixture's and the city's own) shorten build and craft
// times and raise production rates and capacities as the client reckons them.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"

namespace Devserver::City {

// Item id and amount pairs in the order a table text names them (repeated ids summed).
using Amounts = std::vector<std::pair<std::string, long long>>;

// "id:amount, id, ..." read as the tables write it; an entry without an amount counts
// `defaultAmount`. None when an amount is not a whole number.
std::optional<Amounts> ParseAmounts(const std::string& text, long long defaultAmount);

// The price of finishing a job now: every currency of the full price scaled by
// ceil(remaining / step) / ceil(duration / step) in single precision, cut toward zero; all zeros
// when at most `freeThreshold` seconds remain. `step` below 2 prices by the second.
Amounts SpeedUpPrice(const Amounts& fullPrice, std::uint32_t remainingSeconds, std::uint32_t duration, int step,
                     float freeThreshold);

struct JobRow {
    std::string id;
    std::string type; // "Build", "Produce", "Craft", "Boost"
    std::string group;
    Amounts costs;
    Amounts rewards;
    std::string rewardText;
    std::uint32_t seconds = 0;
    bool earlyClaim = false;
    Amounts speedUp;
    int repeatMax = 0;
};

struct LevelRow {
    std::string id;
    std::string building; // "bid"
    int level = 0;
    std::string type;
    std::string buildJob;
    // (result type, items) in the row's order.
    std::vector<std::pair<std::string, Amounts>> results;
    Amounts Items(const std::string& resultType) const;
};

struct SlotRow {
    std::string id;
    std::string type;
    std::string group;
    std::string initial;
    bool owned = false;
    bool permanent = false;
};

struct Tier {
    std::string item;
    long long amount = 0;
    long long weight = 0;
};

// The server's copy of the city tables. Rows that do not read are logged as data errors (table
// and row) and left out, so an operation that needs them refuses.
struct Tables {
    int speedUpThreshold = 1;
    float speedUpFreeThreshold = 0;
    std::string workerCurrency;
    bool buildWithoutUnlocks = false;
    std::vector<SlotRow> slots;
    std::vector<LevelRow> levels;
    std::vector<JobRow> jobs;
    std::map<std::string, std::vector<Tier>> improvableRewards;
    // Every boost row id -> (currency, amount) of its owned-currency effect; ("", 0) for a boost
    // of another effect.
    std::map<std::string, std::pair<std::string, long long>> boosts;
    std::vector<std::string> currencies;
    // A boost row's percentage buff on a city job: its effect, its fraction and the keys it
    // applies to (a job row id, a building id or a currency id).
    struct JobBuff {
        int effect = 0;
        float value = 0;
        std::vector<std::string> keys;
    };
    std::map<std::string, JobBuff> jobBuffs;
    // The calendar fixture's boost events: boost id, start in seconds from the clock's start,
    // duration; and whether the fixture holds any event at all.
    struct FixtureBoost {
        std::string id;
        long long start = 0;
        long long duration = 0;
    };
    std::vector<FixtureBoost> fixtureBoosts;
    bool fixtureHasEvents = false;
    // The clock's start in Unix seconds, which the fixture's starts count from.
    long long calendarAnchor = 0;

    static Tables Read(const std::filesystem::path& dataDir);

    const JobRow* Job(const std::string& id) const;
    const LevelRow* Level(const std::string& building, int level) const;
    const SlotRow* Slot(const std::string& id) const;
};

// What an operation answers.
struct Outcome {
    int code = 0;                // 0, or the negative code of a refusal
    Engine::Json::Array payload; // the elements after the code
    bool changed = false;        // the holdings are to be saved
};

class Rules {
public:
    // `seed` starts the stream the craft tiers are drawn from.
    Rules(const Tables& tables, std::int64_t now, std::uint64_t seed);

    Outcome GetSlotter(Engine::Json::Object& holdings, const std::string& player);
    Outcome GetJobHouses(Engine::Json::Object& holdings, const std::string& player);
    Outcome Build(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome Upgrade(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome StartJob(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome Claim(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome ClaimAll(Engine::Json::Object& holdings, const std::string& player);
    Outcome SpeedUp(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome Repeat(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome Cancel(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);
    Outcome Swap(Engine::Json::Object& holdings, const std::string& player, const std::map<std::string, std::string>& form);

    // The calendar records of the player's running boost jobs that have not ended at now.
    Engine::Json::Array BoostEvents(const Engine::Json::Object& holdings) const;

private:
    struct Context;

    const Tables& tables_;
    std::int64_t now_;
    std::uint64_t seed_;
};

// Bought builder time: the worker currency is not held, it runs as the player's worker boost
// event, which starts at now or, while one runs, lasts `seconds` longer.
constexpr const char* kWorkerCurrency = "CityWorker";
constexpr const char* kWorkerBoostEvent = "Boost_CityWorker_001";
void AddWorkerTime(Engine::Json::Object& holdings, std::int64_t now, long long seconds);

// Where the server records that the player's first-run tutorial is over.
constexpr const char* kTutorialCompleteKey = "tutorial_complete";

} // namespace Devserver::City
