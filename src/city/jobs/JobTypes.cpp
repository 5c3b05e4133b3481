/*
 * Works out how far the four kinds of city job have come, what they yield and how the player's
 * timed boosts change that, and applies the server's replies to them. Timing and amounts are
 * computed on demand from start_time, duration and the calendar returned by JobCalendar, so no
 * running progress is stored. Produce jobs count units in a store, while craft and build jobs
 * count fractions of a run. Server replies enter through the ProcessReceived methods, which call
 * the base class first, check the shape of the JSON, update the house or calendar and then raise
 * an event for listeners.
 */
#include "city/jobs/JobTypes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "city/jobs/ImprovableRewardData.h"
#include "city/jobs/JobHouse.h"
#include "core/RJUtils.h"
#include "core/RJUtilsClock.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"

namespace Orv::Jobs {

namespace {

using Effect = BoostEventCalendar::Effect;

std::string JsonText(const Engine::Json::Value* v) { return v ? Engine::Json::Write(*v) : "null"; }

// Seconds from start to end, to the whole second with halves to the even neighbour.
std::uint32_t RoundedSeconds(Engine::DateTime start, Engine::DateTime end) {
    const double secs = std::nearbyint((end - start).TotalSeconds());
    // A boosted end at or before the start counts as 0, because converting a negative double to an
    // unsigned integer has no defined result.
    return secs <= 0 ? 0u : std::uint32_t(secs);
}

// Passes the server time through epoch time and back, so a previewed run starts from a time built
// the same way as an owned job's StartDateTime.
Engine::DateTime TruncatedNow() {
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    return OrvCore::RJClockUtils::EpochToDateTime(OrvCore::RJClockUtils::EpochTime(now));
}

} // namespace

// The static empty calendar lets callers hold a reference without a null check. With no events in
// it, produce jobs take their unboosted paths.
const EventCalendar& JobCalendar() {
    static const EventCalendar empty;
    const EventCalendar* calendar = PlayerEventCalendar();
    return calendar ? *calendar : empty;
}

// ---- produce --------------------------------------------------------------------------------------

CurrencyAmount ProduceJob::GetDataReward() const {
    // Parsed once and kept for the life of the job. The cache is filled with a default amount
    // before parsing, so a missing row or an unreadable text is logged once and not tried again.
    // The first call must therefore come after data_id and latentJobDataManager are set.
    if (!dataReward_) {
        dataReward_.emplace();
        if (const OrvCore::LatentJobData* row = GetData(); row && !row->r.empty()) {
            try {
                *dataReward_ = CurrencyAmountParser::ParseSingle(row->r, std::nullopt, 1);
            } catch (const std::exception& error) {
                Engine::Debug::LogError("DATA ERROR: db_BuildingJobs.json row " + row->id +
                                        ": r does not parse: " + row->r + "\n" + error.what());
            }
        }
    }
    return *dataReward_;
}

const CurrencyData* ProduceJob::GetRewardCurrency() const {
    if (!CurrencyDataManager::HasInstance()) {
        return nullptr;
    }
    return CurrencyDataManager::Instance().GetData(GetRewardCurrencyID(), true);
}

// Base fields are read first, then the store's opening amounts. StartingRewards is cleared up
// front so that refilling a job from a newer record cannot keep amounts of the older one.
void ProduceJob::Populate(const Engine::Json::Object& data) {
    LatentJob::Populate(data);
    StartingRewards.reset();
    const Engine::Json::Value* base = Engine::Json::Member(data, "base_amounts");
    if (base && base->is_object() && !base->as_object().empty()) {
        CurrencyAmountMap amounts;
        for (const auto& [key, value] : base->as_object()) {
            // A server record is outside input: one bad amount must not stop the whole reply.
            try {
                amounts.push_back({std::string(key), int(OrvCore::RJDetail::ToInt32(value))});
            } catch (const std::exception& error) {
                Engine::Debug::LogError("produce job base amount is not a number: " + std::string(key) + ": " +
                                        JsonText(&value) + "\n" + error.what());
            }
        }
        // Left unset when no amount could be read, so readers have a single "nothing to add" case
        // to test.
        if (!amounts.empty()) {
            StartingRewards = std::move(amounts);
        }
    }
}

std::pair<CurrencyAmount, std::uint32_t> ProduceJob::GetBoostedCapacityAndDuration(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    CurrencyAmount c = GetDataReward();
    float d = float(duration);
    const EventCalendar& calendar = JobCalendar();
    if (calendar.GetEventCount() >= 1) {
        const float m = GetCurrentCapacityBoostMultiplier(c.itemID, t);
        c.amount = int(std::floor(m * float(c.amount)));
        d = m * d;
        // A run of no length has no end to move, so the calendar is not asked.
        if (d != 0) {
            const Engine::DateTime start = StartDateTime();
            const Engine::DateTime end = BoostEventCalendar::GetBoostedEndDT(
                calendar, Effect::ProduceJob, start, start + Engine::TimeSpan::FromSeconds(d), c.itemID);
            d = float((end - start).TotalSeconds());
        }
    }
    return {c, d <= 0 ? 0u : std::uint32_t(d)};
}

// Depends on now, unlike the plain duration field, because the capacity boost active at that
// moment changes how long filling takes.
std::uint32_t ProduceJob::GetDuration(Time now) const { return GetBoostedCapacityAndDuration(now).second; }

// Gives what the store holds at now together with its capacity, so GetProgress can divide two
// figures taken at the same instant. Without calendar events the yield is linear: 100 units in
// 3600 s give 25 after 900 s, and 30 starting units make that 55. With events the calendar adds up
// the amount from a rate per second and the boosted capacity.
std::pair<CurrencyAmount, int> ProduceJob::GetProratedRewardsAndBoostedCapacity(Time now) const {
    // A blueprint has no real start time, so an elapsed time taken from it would mean nothing.
    if (IsBlueprint()) {
        ThrowBlueprint("prorated rewards");
    }
    const Engine::DateTime t = ResolveNow(now);
    CurrencyAmount r = GetDataReward();
    const int base = r.amount;
    int capacity = base;
    const float d = float(duration);
    float produced = 0;
    const EventCalendar& calendar = JobCalendar();
    if (calendar.GetEventCount() >= 1) {
        // The divisor is held at 1 or more, so a job of duration 0 does not divide by zero.
        const float rate = float(base) / std::max(d, 1.0f);
        const float m = GetCurrentCapacityBoostMultiplier(r.itemID, t);
        capacity = int(m * float(base));
        produced = BoostEventCalendar::GetBoostedAmount(calendar, Effect::ProduceJob, StartDateTime(), t, rate,
                                                        float(capacity), r.itemID);
    } else {
        // A duration of 0 counts as a full store, matching the other kinds of job, where a run of
        // no length is complete at once.
        produced = float(base) * (d > 0 ? std::min(1.0f, float(GetElapsedSeconds(t)) / d) : 1.0f);
    }
    // Cut to whole units before the starting amount is added, so a part-made unit does not count
    // yet.
    r.amount = int(produced);
    if (StartingRewards) {
        // Looks for the produced currency alone; amounts of other currencies in the record do not
        // enter the store. The sum is held at capacity, so 90 produced plus 30 at the start in a
        // store of 100 gives 100.
        for (const auto& [id, amount] : *StartingRewards) {
            if (id == r.itemID) {
                r.amount = std::min(capacity, r.amount + amount);
                break;
            }
        }
    }
    return {r, capacity};
}

CurrencyAmount ProduceJob::GetProratedRewards(Time now) const {
    return GetProratedRewardsAndBoostedCapacity(now).first;
}

// Measured in units and not in time, so starting amounts count and progress moves in whole units:
// 55 of 100 gives 0.55. The inherited IsFinished reads this value, which means a full store is
// what finishes a produce job.
float ProduceJob::GetProgress(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("progress");
    }
    const auto [produced, capacity] = GetProratedRewardsAndBoostedCapacity(now);
    if (capacity <= 0) {
        return 1.0f;
    }
    return float(produced.amount) / float(capacity);
}

// Stricter than the base rule: a row that allows early claims still needs at least one whole unit
// in the store. Now is resolved once so that both tests look at the same instant.
bool ProduceJob::IsClaimable(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    return IsFinished(t) || (AllowEarlyClaim() && GetProratedRewards(t).amount > 0);
}

// Uses the capacity multiplier at now and rounds down, so a boosted store holds whole units.
CurrencyAmount ProduceJob::GetMaxRewardCapacity(Time now, bool applyBoosts) const {
    CurrencyAmount c = GetDataReward();
    if (applyBoosts) {
        c.amount = int(std::floor(GetCurrentCapacityBoostMultiplier(c.itemID, ResolveNow(now)) * float(c.amount)));
    }
    return c;
}

// Yield over a span of seconds, taken from the data row's secs and not from the job's own
// duration, and not limited by the store's capacity. A row of 100 per 3600 s gives 16 for 600 s,
// or 33 with a boost of 2; rounding down comes last, after the boost. A row with secs 0, or no
// row, returns the plain reward.
CurrencyAmount ProduceJob::GetProductionRate(int seconds, Time now, bool applyBoosts) const {
    CurrencyAmount c = GetDataReward();
    const OrvCore::LatentJobData* row = GetData();
    const int secs = row ? row->secs : 0;
    if (secs == 0) {
        return c;
    }
    float x = float(seconds) / float(secs);
    if (applyBoosts) {
        x *= GetCurrentBoostMultiplier(c.itemID, ResolveNow(now));
    }
    c.amount = int(std::floor(x * float(c.amount)));
    return c;
}

// A produce job's yield depends on time and boosts, so the inherited call has no single answer.
// Code that holds a LatentJob pointer must know the kind of job before calling it.
CurrencyAmountMap ProduceJob::GetRewards() const {
    throw std::logic_error("use GetProratedRewards or GetMaxRewardCapacity instead");
}

// Rate and capacity are boosted by separate effects: this reads ProduceJob,
// GetCurrentCapacityBoostMultiplier reads ProduceCap. Mixing them up would change the fill time
// and the store size at once.
float ProduceJob::GetCurrentBoostMultiplier(const std::string& rewardID, Time now) {
    return BoostEventCalendar::GetActiveBoostMultiplier(JobCalendar(), Effect::ProduceJob, ResolveNow(now), rewardID);
}
float ProduceJob::GetCurrentBoostMultiplier(Time now) const {
    return GetCurrentBoostMultiplier(GetRewardCurrencyID(), now);
}
BoostEventCalendar::KeyedValues<float> ProduceJob::GetCurrentBoostMultipliers(Time now) {
    return BoostEventCalendar::GetActiveBoostMultipliers(JobCalendar(), Effect::ProduceJob, ResolveNow(now), false);
}
float ProduceJob::GetCurrentCapacityBoostMultiplier(const std::string& rewardID, Time now) {
    return BoostEventCalendar::GetActiveBoostMultiplier(JobCalendar(), Effect::ProduceCap, ResolveNow(now), rewardID);
}

// ---- craft ----------------------------------------------------------------------------------------

std::uint32_t CraftJob::GetBoostedDuration(const std::string& jobID, Engine::DateTime start, std::uint32_t secs) {
    // The calendar turns the unboosted end into the boosted one, and the distance from start is
    // rounded to whole seconds. The job id lets a boost be matched to this particular craft.
    const Engine::DateTime end = BoostEventCalendar::GetBoostedEndDT(
        JobCalendar(), Effect::CraftJob, start, start + Engine::TimeSpan::FromSeconds(secs), jobID);
    return RoundedSeconds(start, end);
}

// Preview for a craft that would start now. Negative secs are held at 0, since the conversion to
// unsigned would otherwise make a huge duration.
std::uint32_t CraftJob::GetBoostedDuration(const OrvCore::LatentJobData& row) {
    return GetBoostedDuration(row.id, TruncatedNow(), std::uint32_t(std::max(0, row.secs)));
}

std::uint32_t CraftJob::GetDuration(Time) const {
    return GetBoostedDuration(data_id.value_or(""), StartDateTime(), duration);
}

// Boosts the whole series as one stretch, where the base class multiplies the boosted time of a
// single run. Repeats counts the runs after the first, so 60 s with 2 repeats is a stretch of 180
// s before boosts.
std::uint32_t CraftJob::GetAllJobDuration(Time) const {
    return GetBoostedDuration(data_id.value_or(""), StartDateTime(), duration * std::uint32_t(repeats + 1));
}

// Progress of the first run, found by letting the calendar add up 1/duration per second to a limit
// of 1. Unboosted, 25 s of a 100 s run give 0.25.
float CraftJob::GetProgress(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("progress");
    }
    if (duration == 0) {
        return 1.0f;
    }
    return BoostEventCalendar::GetBoostedAmount(JobCalendar(), Effect::CraftJob, StartDateTime(), ResolveNow(now),
                                                1.0f / float(duration), 1.0f, data_id);
}

// Counts in runs and then divides by their number. With 3 repeats there are 4 runs, so 2.5 runs
// done give 0.625, which GetAllJobCompleteCount multiplies back and rounds down to 2.
float CraftJob::GetAllJobProgress(Time now) const {
    if (duration == 0) {
        return 1.0f;
    }
    const float runs = float(repeats + 1);
    const float done = BoostEventCalendar::GetBoostedAmount(JobCalendar(), Effect::CraftJob, StartDateTime(),
                                                            ResolveNow(now), 1.0f / float(duration), runs, data_id);
    return std::min(1.0f, done / runs);
}

// Returns the start followed by the end of each run, so repeats + 2 dates. Every run is boosted
// from the end of the one before it, because runs follow each other without a gap and may meet
// different boosts.
std::vector<Engine::DateTime> CraftJob::GetAllJobDates(Time) const {
    std::vector<Engine::DateTime> dates;
    Engine::DateTime s = StartDateTime();
    dates.push_back(s);
    for (int i = 1; i <= repeats + 1; ++i) {
        s = BoostEventCalendar::GetBoostedEndDT(JobCalendar(), Effect::CraftJob, s,
                                                s + Engine::TimeSpan::FromSeconds(duration), data_id);
        dates.push_back(s);
    }
    return dates;
}

CurrencyAmountMap CraftJob::GetRewards() const { throw std::logic_error("use GetTierReward instead"); }

// The first reward id of the job's row names the row of the crafting reward table. Null covers a
// missing job row, an empty reward and a missing table or table row; the tier methods below turn
// that into 0 or an empty result.
const CraftingRewardData* CraftJob::GetRewardData() const {
    const OrvCore::LatentJobData* row = GetData();
    if (!row) {
        return nullptr;
    }
    CurrencyAmountMap rewards = row->GetRewards();
    if (rewards.empty() || rewards.front().first.empty()) {
        Engine::Debug::LogError("DATA ERROR: craft job has no reward: " + data_id.value_or(""));
        return nullptr;
    }
    const std::string& id = rewards.front().first;
    const CraftingRewardData* reward =
        CraftingRewardDataManager::HasInstance() ? CraftingRewardDataManager::Instance().GetData(id, true) : nullptr;
    if (!reward) {
        Engine::Debug::LogError("DATA ERROR: missing improveable reward: " + id);
    }
    return reward;
}

int CraftJob::GetRewardTierCount() const {
    const CraftingRewardData* row = GetRewardData();
    return row ? row->RewardTierCount() : 0;
}

std::shared_ptr<RewardEntry> CraftJob::GetTierReward(int tierIndex) const {
    const CraftingRewardData* row = GetRewardData();
    return row ? row->GetReward(tierIndex) : nullptr;
}

std::optional<std::vector<std::shared_ptr<RewardEntry>>> CraftJob::GetTierRewards() const {
    const CraftingRewardData* row = GetRewardData();
    return row ? row->GetRewardTiers() : std::nullopt;
}

// Expects a list whose element 0 holds [reward, tier] pairs and whose element 1 is the improvable
// reward's id. A pair of the wrong shape ends the call without an event, a reward that is no
// object is skipped, and an unreadable tier is passed on as -1. An id that is no string is logged,
// and the event still goes out without it.
void CraftJob::ProcessReceivedRewards(const Engine::Json::Value* rewards) {
    LatentJob::ProcessReceivedRewards(rewards);
    if (!rewards || !rewards->is_array() || rewards->as_array().size() < 2) {
        Engine::Debug::LogError("craft job response is not a 2 element list: " + JsonText(rewards));
        return;
    }
    const Engine::Json::Array& list = rewards->as_array();
    if (!list[0].is_array()) {
        Engine::Debug::LogError("craft job response element 0 is not a list: " + JsonText(&list[0]));
        return;
    }
    std::optional<std::string> rewardID;
    if (list[1].is_string()) {
        rewardID = std::string(list[1].as_string());
    } else {
        Engine::Debug::LogError("craft job response element 1 is not a string: " + JsonText(&list[1]));
    }
    std::vector<std::pair<std::shared_ptr<RewardEntry>, int>> received;
    for (const Engine::Json::Value& element : list[0].as_array()) {
        if (!element.is_array() || element.as_array().size() < 2) {
            Engine::Debug::LogError("craft job reward is not a 2 element list: " + JsonText(&element));
            return;
        }
        const Engine::Json::Array& pair = element.as_array();
        if (!pair[0].is_object()) {
            Engine::Debug::LogError("craft job reward element0 is not a dict: " + JsonText(&pair[0]));
            continue;
        }
        std::shared_ptr<RewardEntry> entry = RewardManager::GachaResultToRewardEntry(&pair[0].as_object());
        int tier = -1;
        try {
            tier = int(OrvCore::RJDetail::ToInt32(pair[1]));
        } catch (const std::exception& error) {
            Engine::Debug::LogError("craft job reward element 1 is not an int: " + JsonText(&pair[1]) + "," +
                                    error.what());
        }
        received.push_back({entry, tier});
        Engine::Debug::Log("craft job reward received: " + JsonText(&pair[0]) + "," + std::to_string(tier) + "," +
                           rewardID.value_or(""));
    }
    CraftJobEvent ev;
    ev.Populate(std::move(received), rewardID);
    RaiseEvent(ev);
}

// ---- boost ----------------------------------------------------------------------------------------

bool BoostJob::IsClaimable(Time now) const { return GetAllJobCompleteCount(now) >= repeats + 1; }

// As with crafts, the first reward id of the row is the key, here into the boost table. Null means
// that the job row or the boost is missing.
const BoostData* BoostJob::GetBoostReward() const {
    const OrvCore::LatentJobData* row = GetData();
    if (!row) {
        return nullptr;
    }
    CurrencyAmountMap rewards = row->GetRewards();
    const std::string id = rewards.empty() ? std::string() : rewards.front().first;
    const BoostData* boost = BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(id, true) : nullptr;
    if (!boost) {
        Engine::Debug::LogError("DATA ERROR: missing boost: " + id);
    }
    return boost;
}

CurrencyAmountMap BoostJob::GetRewards() const { throw std::logic_error("use GetBoostReward instead"); }

// A start is expected to add a calendar event, while a cancel or a repeat change is expected to
// alter one already there; that is the flag passed on.
void BoostJob::ProcessReceivedStartData(const Engine::Json::Value* data) {
    LatentJob::ProcessReceivedStartData(data);
    ProcessBoostUpdatedData(data, true);
}
void BoostJob::ProcessReceivedCancelData(const Engine::Json::Value* data) {
    LatentJob::ProcessReceivedCancelData(data);
    ProcessBoostUpdatedData(data, false);
}
void BoostJob::ProcessReceivedRepeatData(const Engine::Json::Value* data) {
    RepeatableLatentJob::ProcessReceivedRepeatData(data);
    ProcessBoostUpdatedData(data, false);
}

// Reads the reply as a calendar event, stores it in the player's calendar and tells listeners. An
// unreadable record stops here with the calendar untouched, but an unknown boost id is just logged
// and the event is still stored. Without isNew, the calendar's answer decides whether the event
// counts as new.
void BoostJob::ProcessBoostUpdatedData(const Engine::Json::Value* data, std::optional<bool> isNew) {
    if (!data || !data->is_object() || data->as_object().empty()) {
        Engine::Debug::LogError("boost job update data is not a valid dictionary: " + JsonText(data));
        return;
    }
    EventCalendar::Event ev;
    std::string error;
    // A record the calendar cannot read would put an event without its times into the calendar.
    if (!ev.Populate(data->as_object(), &error)) {
        Engine::Debug::LogError("boost job update data is not a valid dictionary: " + JsonText(data) + "\n" + error);
        return;
    }
    if (!BoostDataManager::HasInstance() || !BoostDataManager::Instance().GetData(ev.eventID, true)) {
        Engine::Debug::LogError("DATA ERROR: missing boost: " + ev.eventID);
    }
    // The calendar is the events feature's own object; jobs only read it elsewhere.
    bool updated = false;
    // With no calendar yet, updated stays false, and listeners are still told.
    if (EventCalendar* calendar = MutablePlayerEventCalendar()) {
        updated = calendar->UpdateEvent(ev);
    }
    // The two flags are opposites when things agree: a new event updates nothing, a known one
    // does. Equal flags are logged and do not stop the update.
    if (isNew && *isNew == updated) {
        Engine::Debug::Log(std::string("calender event new or updated status is unexpected: ") +
                           (*isNew ? "True" : "False") + " != " + (!updated ? "True" : "False"));
    }
    BoostJobUpdatedEvent out;
    // The caller's expectation wins over what the calendar reported, even after a mismatch was
    // logged.
    out.Populate(ev, isNew.value_or(!updated));
    RaiseEvent(out);
}

// ---- build ----------------------------------------------------------------------------------------

std::string BuildJob::HouseID() const { return jobHouse ? jobHouse->DataID.value_or("") : std::string(); }

// Keyed by the house's data id and not by the job id, so build boosts are matched to a building.
std::uint32_t BuildJob::GetBoostedDuration(const std::string& jobHouseID, Engine::DateTime start,
                                           std::uint32_t secs) {
    const Engine::DateTime end = BoostEventCalendar::GetBoostedEndDT(
        JobCalendar(), Effect::BuildJob, start, start + Engine::TimeSpan::FromSeconds(secs), jobHouseID);
    return RoundedSeconds(start, end);
}

// Preview for a build that would start now.
std::uint32_t BuildJob::GetBoostedDuration(const std::string& jobHouseID, std::uint32_t secs) {
    return GetBoostedDuration(jobHouseID, TruncatedNow(), secs);
}

std::uint32_t BuildJob::GetDuration(Time) const { return GetBoostedDuration(HouseID(), StartDateTime(), duration); }

// Same sum as for a craft: 1/duration per second up to 1, with build boosts of the house speeding
// it up.
float BuildJob::GetProgress(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("progress");
    }
    if (duration == 0) {
        return 1.0f;
    }
    return BoostEventCalendar::GetBoostedAmount(JobCalendar(), Effect::BuildJob, StartDateTime(), ResolveNow(now),
                                                1.0f / float(duration), 1.0f, HouseID());
}

// Expects the new level, a dictionary of upgrade results and, optionally, a list of extra rewards.
// The parts are read independently, so a bad one is logged and the others still apply, and the
// event goes out anyway. Only a reply that is not a list of two or more elements stops early.
void BuildJob::ProcessReceivedRewards(const Engine::Json::Value* rewards) {
    LatentJob::ProcessReceivedRewards(rewards);
    if (!rewards || !rewards->is_array() || rewards->as_array().size() < 2) {
        Engine::Debug::LogError("build job rewards are not a 2 element list: " + JsonText(rewards));
        return;
    }
    const Engine::Json::Array& list = rewards->as_array();
    try {
        const int level = int(OrvCore::RJDetail::ToInt32(list[0]));
        // Levels start at 1; a lower number is refused and the house keeps the level it had.
        if (level < 1) {
            Engine::Debug::LogError("build job's job house level is not valid: " + std::to_string(level));
        } else if (jobHouse) {
            // Set before the upgrade results are processed and the event is raised, so code
            // running in either reads the new level.
            jobHouse->Level = level;
        }
    } catch (const std::exception& error) {
        Engine::Debug::LogError("build job reward 0 is not an int: " + Engine::Json::ToText(list[0]) + "," +
                                error.what());
    }
    if (list[1].is_object()) {
        if (jobHouse) {
            jobHouse->ProcessUpgradeResults(list[1].as_object());
        }
    } else {
        Engine::Debug::LogError("build job reward 1 is not a dict: " + JsonText(&list[1]));
    }
    std::vector<std::shared_ptr<RewardEntry>> entries;
    if (list.size() > 2) {
        if (list[2].is_array()) {
            for (const Engine::Json::Value& element : list[2].as_array()) {
                if (element.is_object()) {
                    // A reward that yields no entry is left out, so listeners need no null check
                    // on the list.
                    if (auto entry = RewardManager::GachaResultToRewardEntry(&element.as_object())) {
                        entries.push_back(std::move(entry));
                    }
                } else {
                    Engine::Debug::LogError("build job reward 2 entry is not a dict: " + JsonText(&element));
                }
            }
        } else {
            Engine::Debug::LogError("build job reward 2 is not a list: " + JsonText(&list[2]));
        }
    }
    BuildJobEvent ev;
    ev.Populate(jobHouse, std::move(entries));
    RaiseEvent(ev);
}

} // namespace Orv::Jobs
