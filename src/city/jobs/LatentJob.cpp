/*
 * Holds the shared model of timed jobs: the data rows that define them, progress and speed-up
 * prices, repeated runs, events and the factory that builds them. A job comes from a server
 * record, which makes it owned and running, or from a data row, which makes it a blueprint whose
 * elapsed time cannot be asked. The factory picks the class by type text, attaches the managers
 * and then populates the job. Progress, claiming and prices go through virtual GetDuration and
 * GetProgress, so a subclass that overrides these for boosts changes the rest with them. Jobs look
 * up their row by data_id on each use and must cope with its absence.
 */
#include "city/jobs/LatentJob.h"

#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/RJUtils.h"
#include "core/RJUtilsClock.h"
#include "core/data/TableInstance.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

// Explicit instantiation compiles the members of both table templates for this row type here.
template class OrvCore::DataManagerCore<BuildingJobDataManager, BuildingJobData>;
template class OrvCore::DataManagerV2<BuildingJobDataManager, BuildingJobData>;

namespace OrvCore {

// The outer optional says whether the text was parsed yet, the inner one holds the result. An
// empty or unreadable text is remembered as no amounts, so its error is logged once. The returned
// reference points into the row's cache, and a text changed after the first call is not parsed
// again.
const std::optional<CurrencyAmountMap>&
LatentJobData::Parsed(std::optional<std::optional<CurrencyAmountMap>>& cache, const std::string& text,
                      const char* what) const {
    if (!cache) {
        // Marks the text as handled before parsing, so an exception leaves an empty result and not
        // an untried one.
        cache.emplace();
        if (!text.empty()) {
            try {
                *cache = CurrencyAmountParser::Parse(text, std::nullopt, 1);
            } catch (const std::exception& error) {
                Engine::Debug::LogError("DATA ERROR: db_BuildingJobs.json row " + id + ": " + what +
                                        " does not parse: " + text + "\n" + error.what());
            }
        }
    }
    return *cache;
}

// A failed parse, an empty text and an empty map all become nullopt, so callers have one test for
// "no price".
std::optional<CurrencyAmountMap> LatentJobData::GetCosts() const {
    const auto& parsed = Parsed(costs_, c, "c");
    return parsed && !parsed->empty() ? parsed : std::nullopt;
}

std::optional<CurrencyAmountMap> LatentJobData::GetSpeedUpCosts() const {
    const auto& parsed = Parsed(speedUp_, su, "su");
    return parsed && !parsed->empty() ? parsed : std::nullopt;
}

// Unlike the costs, absence becomes an empty map, which callers can loop over directly.
CurrencyAmountMap LatentJobData::GetRewards() const {
    return Parsed(rewards_, r, "r").value_or(CurrencyAmountMap{});
}

// Linear share of the rewards, each rounded down: 10 units over 3600 s give 2 after 900 s. Without
// the limit the share may pass the full reward, so 7200 s give 20. A row shorter than 1 s pays in
// full.
CurrencyAmountMap LatentJobData::GetProratedRewards(int seconds, bool limitToDuration) const {
    CurrencyAmountMap rewards = GetRewards();
    if (limitToDuration && seconds >= secs) {
        return rewards;
    }
    const float f = secs < 1 ? 1.0f : float(seconds) / float(secs);
    for (auto& [id, amount] : rewards) {
        amount = int(std::floor(f * float(amount)));
    }
    return rewards;
}

std::vector<std::pair<std::string, std::pair<int, float>>> LatentJobData::GetRewardsAndRate(int seconds,
                                                                                           bool) const {
    // The yield stays a float beside the full amount, so slow rates are not rounded away: 10 per
    // 3600 s over 60 s is about 0.17.
    const float f = secs < 1 ? 1.0f : float(seconds) / float(secs);
    std::vector<std::pair<std::string, std::pair<int, float>>> out;
    for (const auto& [id, amount] : GetRewards()) {
        out.push_back({id, {amount, f * float(amount)}});
    }
    return out;
}

std::unique_ptr<Orv::Jobs::LatentJob> LatentJobData::CreateJob() const {
    // The job is a blueprint without an event manager, so no creation event is raised. The cast
    // gives null when the row's parent is not a latent job data manager.
    return Orv::Jobs::LatentJobFactory::CreateJob(*this, dynamic_cast<ILatentJobDataManager*>(Parent()), nullptr);
}

// Keys and fields must stay in step with ToJson below, or a value is lost when a row is written
// and read back.
void FromJson(const Engine::Json::Object& in, LatentJobData& row) {
    JsonFields::Read(in, "id", row.id);
    JsonFields::Read(in, "t", row.t);
    JsonFields::Read(in, "g", row.g);
    JsonFields::Read(in, "c", row.c);
    JsonFields::Read(in, "r", row.r);
    JsonFields::Read(in, "secs", row.secs);
    JsonFields::Read(in, "e", row.e);
    JsonFields::Read(in, "su", row.su);
    JsonFields::Read(in, "rm", row.rm);
    JsonFields::Read(in, "wa", row.wa);
    JsonFields::Read(in, "fa", row.fa);
    JsonFields::Read(in, "ea", row.ea);
    JsonFields::Read(in, "dn", row.dn);
    JsonFields::Read(in, "dd", row.dd);
    JsonFields::Read(in, "di", row.di);
}

void ToJson(Engine::Json::Object& out, const LatentJobData& row) {
    JsonFields::Write(out, "id", row.id);
    JsonFields::Write(out, "t", row.t);
    JsonFields::Write(out, "g", row.g);
    JsonFields::Write(out, "c", row.c);
    JsonFields::Write(out, "r", row.r);
    JsonFields::Write(out, "secs", row.secs);
    JsonFields::Write(out, "e", row.e);
    JsonFields::Write(out, "su", row.su);
    JsonFields::Write(out, "rm", row.rm);
    JsonFields::Write(out, "wa", row.wa);
    JsonFields::Write(out, "fa", row.fa);
    JsonFields::Write(out, "ea", row.ea);
    JsonFields::Write(out, "dn", row.dn);
    JsonFields::Write(out, "dd", row.dd);
    JsonFields::Write(out, "di", row.di);
}

} // namespace OrvCore

namespace Orv::Jobs {

// ---- events -------------------------------------------------------------------------------------

void LatentJobEventManager::RaiseEvent(const LatentJobEvent& ev) {
    // typeid of the reference gives the event's real class, so handlers run for the exact class
    // they registered for and not for a base class of it.
    auto found = eventHandlers_.find(std::type_index(typeid(ev)));
    if (found == eventHandlers_.end()) {
        return;
    }
    // A handler may add or remove handlers; the list as it was is called.
    const std::vector<Handler> handlers = found->second;
    // Because of the copy, a handler removed during this loop is still called once more, and one
    // added waits for the next event.
    for (const Handler& handler : handlers) {
        handler.call(ev);
    }
}

// An unknown type or id changes nothing.
void LatentJobEventManager::Remove(std::type_index type, ListenerID id) {
    auto found = eventHandlers_.find(type);
    if (found != eventHandlers_.end()) {
        std::erase_if(found->second, [id](const Handler& h) { return h.id == id; });
    }
}

// ---- the job model ------------------------------------------------------------------------------

using OrvCore::TextOf;

// Static, like GetType, so a record can be read before a job exists; the factory needs the type to
// choose the class.
std::optional<std::string> LatentJob::GetUniqueID(const Engine::Json::Object* data) {
    return TextOf(data, "unique_id");
}
std::optional<std::string> LatentJob::GetType(const Engine::Json::Object* data) { return TextOf(data, "type"); }

Engine::DateTime LatentJob::StartDateTime() const { return OrvCore::RJClockUtils::EpochToDateTime(start_time); }
// End by the plain duration. GetEndDateTime goes through the virtual GetDuration instead and so
// includes boosts.
Engine::DateTime LatentJob::UnmodifiedEndDateTime() const {
    return StartDateTime() + Engine::TimeSpan::FromSeconds(duration);
}

// Methods that make several time-dependent calls resolve now once and pass it on, so their parts
// cannot straddle a second.
Engine::DateTime LatentJob::ResolveNow(Time now) { return now ? *now : OrvCore::RJClockUtils::ServerTimeUtc(); }

void LatentJob::ThrowBlueprint(const char* what) {
    throw std::logic_error(std::string("Cannot get ") + what +
                           " from an unowned job created from blueprint data.  Find an owned, activated job "
                           "instead.");
}

// Looked up anew on each call. A missing manager, id or row is logged and gives null, which
// callers have to handle.
OrvCore::LatentJobData* LatentJob::GetData() const {
    OrvCore::LatentJobData* row =
        latentJobDataManager && data_id ? latentJobDataManager->GetData(*data_id, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: missing latent job data: " + data_id.value_or(""));
    }
    return row;
}

bool LatentJob::AllowEarlyClaim() const {
    const OrvCore::LatentJobData* row = GetData();
    return row && row->e;
}

// Orders by unboosted duration, shortest first, then by data id; a missing id compares as empty
// text.
int LatentJob::CompareTo(const LatentJob& other) const {
    if (duration != other.duration) {
        return duration < other.duration ? -1 : 1;
    }
    const int c = data_id.value_or("").compare(other.data_id.value_or(""));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::uint32_t LatentJob::GetDuration(Time) const { return duration; }

Engine::DateTime LatentJob::GetEndDateTime(Time now) const {
    return StartDateTime() + Engine::TimeSpan::FromSeconds(GetDuration(now));
}

int LatentJob::GetElapsedSeconds(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("elapsed seconds");
    }
    // Both times are unsigned, so a clock behind the start would wrap around. With start 1000 and
    // now 990 the max makes the result 0 instead of 4294967286.
    const auto nowSecs = std::uint32_t(OrvCore::RJClockUtils::EpochTime(ResolveNow(now)));
    return int(std::max(nowSecs, start_time) - start_time);
}

std::uint32_t LatentJob::GetRemainingSeconds(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    // Subtracted in signed 64 bits, so a job 15 s past its end gives -15, which is then held at 0.
    const std::int64_t left = std::int64_t(GetDuration(t)) - GetElapsedSeconds(t);
    return left > 0 ? std::uint32_t(left) : 0u;
}

float LatentJob::GetProgress(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("progress");
    }
    const Engine::DateTime t = ResolveNow(now);
    const std::uint32_t d = GetDuration(t);
    // A job of no length is complete, and the division below must not see a 0.
    if (d == 0) {
        return 1.0f;
    }
    return std::min(1.0f, float(GetElapsedSeconds(t)) / float(d));
}

// Follows the virtual GetProgress, so a subclass that measures progress differently also changes
// when it finishes.
bool LatentJob::IsFinished(Time now) const { return GetProgress(now) >= 1.0f; }

// Progress is checked first, so a blueprint throws here even if its row allows early claims.
bool LatentJob::IsClaimable(Time now) const { return IsFinished(now) || AllowEarlyClaim(); }

// The row's price before scaling by the time left, so it can also be asked of a blueprint.
std::optional<CurrencyAmountMap> LatentJob::GetFullSpeedUpCosts() const {
    const OrvCore::LatentJobData* row = GetData();
    return row ? row->GetSpeedUpCosts() : std::nullopt;
}

// The time left comes from GetDuration, which subclasses boost, while the base of the fraction is
// the job's plain duration.
std::optional<CurrencyAmountMap> LatentJob::GetSpeedUpCosts(Time now) const {
    if (IsBlueprint()) {
        ThrowBlueprint("speed up costs");
    }
    return GetSpeedUpCosts(GetData(), GetRemainingSeconds(now), duration, SpeedUpThreshold, SpeedUpFreeThreshold);
}

// Scales the row's price by steps of time left over steps of the original duration. With 290 s
// left of 600, steps of 60 s and a price of 100, that is 5 of 10 steps, so 50. Nullopt means the
// job has no speed-up price; a free speed-up is a map with amounts of 0.
std::optional<CurrencyAmountMap> LatentJob::GetSpeedUpCosts(const OrvCore::LatentJobData* jobData,
                                                            std::uint32_t remainingSeconds,
                                                            std::uint32_t originalDuration, int intervalThreshold,
                                                            float freeThreshold) {
    std::optional<CurrencyAmountMap> costs = jobData ? jobData->GetSpeedUpCosts() : std::nullopt;
    if (!costs || costs->empty()) {
        return std::nullopt;
    }
    const float r = float(remainingSeconds);
    // Stays 0 when the time left is at or below the free threshold, so the currencies are still
    // listed but cost nothing.
    float f = 0;
    if (r > freeThreshold) {
        // An interval of 1 or less falls back to one-second steps, which also keeps the divisor
        // above 0.
        const float i = intervalThreshold > 1 ? float(intervalThreshold) : 1.0f;
        // A step that has begun is charged in full.
        const float a = std::ceil(r / i);
        const float b = std::ceil(float(originalDuration) / i);
        // A job of duration 0 is finished, so nothing is left to price (and 0 steps would divide by 0).
        f = int(b) > 0 ? float(int(a)) / float(int(b)) : 0.0f;
    }
    for (auto& [id, amount] : *costs) {
        const float product = f * float(amount);
        // A float past the int range has no defined int value: it is held at the largest price.
        amount = product >= float(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                     : std::max(0, int(product));
    }
    return costs;
}

CurrencyAmountMap LatentJob::GetRewards() const {
    const OrvCore::LatentJobData* row = GetData();
    return row ? row->GetRewards() : CurrencyAmountMap{};
}

// Overwrites the base fields from a server record; 0 is the fallback passed for the start time and
// the duration.
void LatentJob::Populate(const Engine::Json::Object& data) {
    unique_id = TextOf(&data, "unique_id");
    data_id = TextOf(&data, "data_id");
    type = TextOf(&data, "type");
    start_time = OrvCore::RJUtils::LoadUint(data, "start_time", 0);
    duration = OrvCore::RJUtils::LoadUint(data, "duration", 0);
}

// Makes a blueprint: no unique id, and BLUEPRINT_START in place of a start time. Negative secs are
// held at 0, as -1 converted to unsigned would become 4294967295.
void LatentJob::Populate(const OrvCore::LatentJobData& row) {
    unique_id.reset();
    data_id = row.id;
    type = row.t;
    start_time = BLUEPRINT_START;
    duration = std::uint32_t(std::max(0, row.secs));
}

void LatentJob::LogElement(const char* what, const Engine::Json::Value* data) const {
    Engine::Debug::Log(std::string(what) + (data ? Engine::Json::Write(*data) : "null"));
}

// The base hooks for server replies just log. Overrides call them first, so a reply is in the log
// even when its shape is then refused.
void LatentJob::ProcessReceivedStartData(const Engine::Json::Value* data) { LogElement("job start data: ", data); }
void LatentJob::ProcessReceivedRewards(const Engine::Json::Value* rewards) { LogElement("job rewards: ", rewards); }
void LatentJob::ProcessReceivedCancelData(const Engine::Json::Value* data) {
    LogElement("job cancel data: ", data);
}

// A missing manager is logged and not fatal; jobs made straight from a data row have none.
void LatentJob::RaiseEvent(const LatentJobEvent& ev) const {
    if (eventManager) {
        eventManager->RaiseEvent(ev);
    } else {
        Engine::Debug::LogError("cannot raise event because LatentJobEventManager has not been set: " + ev.ToString());
    }
}

// ---- repeatable jobs ----------------------------------------------------------------------------

int RepeatableLatentJob::RepeatMax() const {
    // Repeat limit from the data row, or 0 when the row is missing.
    const OrvCore::LatentJobData* row = GetData();
    return row ? row->rm : 0;
}

void RepeatableLatentJob::Populate(const Engine::Json::Object& data) {
    LatentJob::Populate(data);
    repeats = OrvCore::RJUtils::LoadInt(data, "repeats", 0);
}

// With repeats, the time left of the whole series is priced against the duration of one run, so
// the result can pass the row's price. With 1500 s left, runs of 600 s and steps of 60 s, it is 25
// / 10, or 2.5 times the price.
std::optional<CurrencyAmountMap> RepeatableLatentJob::GetSpeedUpCosts(Time now) const {
    if (repeats < 1) {
        return LatentJob::GetSpeedUpCosts(now);
    }
    // Asked of a blueprint, the elapsed time is what fails first.
    return LatentJob::GetSpeedUpCosts(GetData(), GetAllJobRemainingSeconds(now), duration, SpeedUpThreshold,
                                      SpeedUpFreeThreshold);
}

// Repeats counts the runs after the first, hence the + 1. Subclasses whose boosts vary over the
// series override this.
std::uint32_t RepeatableLatentJob::GetAllJobDuration(Time now) const {
    return GetDuration(now) * std::uint32_t(repeats + 1);
}

std::uint32_t RepeatableLatentJob::GetAllJobRemainingSeconds(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    const std::int64_t left = std::int64_t(GetAllJobDuration(t)) - GetElapsedSeconds(t);
    return left > 0 ? std::uint32_t(left) : 0u;
}

float RepeatableLatentJob::GetAllJobProgress(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    const std::uint32_t all = GetAllJobDuration(t);
    if (all == 0) {
        return 1.0f;
    }
    return std::min(1.0f, float(GetElapsedSeconds(t)) / float(all));
}

// Turns the share of the series into whole runs. With runs of 60 s and 2 repeats, 130 s give 130 /
// 180 * 3, about 2.17, so 2 are complete.
int RepeatableLatentJob::GetAllJobCompleteCount(Time now) const {
    return int(std::floor(GetAllJobProgress(now) * float(repeats + 1)));
}

// Needs all runs done. The base version would call the series finished after its first run,
// because GetProgress covers just that one.
bool RepeatableLatentJob::IsFinished(Time now) const { return GetAllJobCompleteCount(now) >= repeats + 1; }

// One completed run is enough to claim, even when the row does not allow early claims.
bool RepeatableLatentJob::IsClaimable(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    return IsFinished(t) || AllowEarlyClaim() || GetAllJobCompleteCount(t) > 0;
}

// The start followed by the end of each run, so repeats + 2 dates; GetActiveJobProgress relies on
// that layout. The product is taken in double, so a long series does not wrap around.
std::vector<Engine::DateTime> RepeatableLatentJob::GetAllJobDates(Time) const {
    std::vector<Engine::DateTime> dates;
    const Engine::DateTime start = StartDateTime();
    dates.push_back(start);
    for (int i = 1; i <= repeats + 1; ++i) {
        dates.push_back(start + Engine::TimeSpan::FromSeconds(double(duration) * i));
    }
    return dates;
}

// Finds the run that t falls in and measures that run alone. With runs of 60 s, 2 repeats and t 75
// s after the start, it is the run from 60 to 120: 45 s remain and progress is 0.25.
RepeatableLatentJob::ActiveProgress RepeatableLatentJob::GetActiveJobProgress(Time now) const {
    const Engine::DateTime t = ResolveNow(now);
    const std::vector<Engine::DateTime> dates = GetAllJobDates(t);
    // Starting from the last date covers a t past the series: no run is found, nothing remains and
    // progress is 1.
    Engine::DateTime start = dates.back();
    Engine::DateTime end = dates.back();
    for (std::size_t i = 1; i < dates.size(); ++i) {
        if (dates[i] > t) {
            start = dates[i - 1];
            end = dates[i];
            break;
        }
    }
    ActiveProgress out;
    // Rounded up, so a part of a second still counts as one to wait.
    out.remaining = t >= end ? 0.0f : float(std::ceil((end - t).TotalSeconds()));
    const float total = float(std::nearbyint((end - start).TotalSeconds()));
    if (t <= start) {
        out.progress = 0;
    } else if (total < 1) {
        out.progress = 1;
    } else {
        // Remaining is rounded up but total to the nearest second, so a run of 60.4 s can start at
        // 61 of 60; the clamp keeps progress from going below 0.
        out.progress = std::clamp(1.0f - out.remaining / total, 0.0f, 1.0f);
    }
    return out;
}

void RepeatableLatentJob::ProcessReceivedRepeatData(const Engine::Json::Value* data) {
    LogElement("job repeat count data: ", data);
}

// ---- the factory ---------------------------------------------------------------------------------

std::map<std::string, LatentJobFactory::Entry, std::less<>>& LatentJobFactory::Jobs() {
    // Built on first use, so code that registers a type during static initialization finds the
    // table ready. The transparent comparison lets IsJobRegistered search by string_view.
    static std::map<std::string, Entry, std::less<>> jobs{
        {BuildJob::TYPE, {"Orv.Jobs.BuildJob", [] { return std::unique_ptr<LatentJob>(new BuildJob()); }}},
        {ProduceJob::TYPE, {"Orv.Jobs.ProduceJob", [] { return std::unique_ptr<LatentJob>(new ProduceJob()); }}},
        {CraftJob::TYPE, {"Orv.Jobs.CraftJob", [] { return std::unique_ptr<LatentJob>(new CraftJob()); }}},
        {BoostJob::TYPE, {"Orv.Jobs.BoostJob", [] { return std::unique_ptr<LatentJob>(new BoostJob()); }}},
    };
    return jobs;
}

// The first registration of a type wins; a later one is logged and dropped, so the four built-in
// types cannot be replaced.
void LatentJobFactory::RegisterJob(const std::string& jobType, const std::string& className, Maker maker) {
    auto& jobs = Jobs();
    auto found = jobs.find(jobType);
    if (found != jobs.end()) {
        Engine::Debug::LogError("job type already registered: " + jobType + " to " + found->second.className +
                                ". Ignoring: " + className);
        return;
    }
    jobs.emplace(jobType, Entry{className, maker});
}

bool LatentJobFactory::IsJobRegistered(std::string_view jobType) { return Jobs().contains(jobType); }

// An unknown or missing type gives a plain LatentJob, which still has its timing and base rewards.
// Null comes back only when a registered maker returns it. The caller owns the job, while both
// managers are kept as raw pointers and must outlive it.
std::unique_ptr<LatentJob> LatentJobFactory::CreateJob(const std::optional<std::string>& jobType,
                                                       OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                       LatentJobEventManager* eventManager) {
    auto& jobs = Jobs();
    auto found = jobType ? jobs.find(*jobType) : jobs.end();
    std::unique_ptr<LatentJob> job;
    if (found == jobs.end()) {
        Engine::Debug::LogError("job type not registered: " + jobType.value_or(""));
        job = std::make_unique<LatentJob>();
    } else {
        job = found->second.maker();
    }
    if (!job) {
        return nullptr;
    }
    job->latentJobDataManager = latentJobDataManager;
    job->eventManager = eventManager;
    if (eventManager) {
        // Raised before the other overloads populate the job, so a handler gets the object with
        // its managers but without ids or times.
        job->RaiseEvent(CreateLatentJobEvent(job.get()));
    }
    return job;
}

std::unique_ptr<LatentJob> LatentJobFactory::CreateJob(const Engine::Json::Object* data,
                                                       OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                       LatentJobEventManager* eventManager) {
    std::unique_ptr<LatentJob> job =
        data ? CreateJob(LatentJob::GetType(data), latentJobDataManager, eventManager) : nullptr;
    if (!job) {
        Engine::Debug::LogError("could not create job from job data: " +
                                (data ? Engine::Json::Write(Engine::Json::Value(*data)) : std::string("null")));
        return nullptr;
    }
    // Reached only with a job, and a job is made only when data is not null, so the dereference
    // holds.
    job->Populate(*data);
    return job;
}

// Fills the job from the row and so produces a blueprint; its type text is the row's t.
std::unique_ptr<LatentJob> LatentJobFactory::CreateJob(const OrvCore::LatentJobData& row,
                                                       OrvCore::ILatentJobDataManager* latentJobDataManager,
                                                       LatentJobEventManager* eventManager) {
    std::unique_ptr<LatentJob> job = CreateJob(std::optional<std::string>(row.t), latentJobDataManager, eventManager);
    if (job) {
        job->Populate(row);
    }
    return job;
}

} // namespace Orv::Jobs
