/*
 * Collects finished jobs of chosen classes from the job houses and claims them one after another.
 * EnqeueFinishedJobs fills the queue and ProcessQueue sends at most one claim per call, so both
 * have to be called repeatedly. The job in flight blocks further sends until ClaimJobCallback
 * clears it. Refusals are remembered by job id in held_, which the queueing step consults before
 * it accepts a job again.
 */
#include "city/JobHouseAutoClaimer.h"

#include <algorithm>

#include "core/RJUtilsClock.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "session/SessionManager.h"

// The house list is kept by reference and must outlive the claimer.
JobHouseAutoClaimer::JobHouseAutoClaimer(OrvCore::JobHouseList& jobHouses, std::vector<JobClass> jobTypes,
                                         ClaimRequest server, CanSend canSend)
    : jobHouses_(jobHouses), jobTypes_(std::move(jobTypes)), server_(std::move(server)),
      canSend_(std::move(canSend)) {}

JobHouseAutoClaimer::CanSend JobHouseAutoClaimer::DefaultCanSend() {
    // The two singletons are treated differently: a missing message bus does not prevent sending,
    // but a missing session manager does.
    return [] {
        if (OrvCore::KQMultiplayer::HasInstance() && OrvCore::KQMultiplayer::Instance()->IsBlocked()) {
            return false;
        }
        return SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
    };
}

bool JobHouseAutoClaimer::IsAutoClaimType(const Orv::Jobs::LatentJob& job) const {
    // typeid on the reference yields the object's runtime class.
    const JobClass own(typeid(job));
    return std::find(jobTypes_.begin(), jobTypes_.end(), own) != jobTypes_.end();
}

void JobHouseAutoClaimer::EnqeueFinishedJobs() {
    if (jobTypes_.empty()) {
        return;
    }
    // One clock reading serves the whole pass, so the jobs are judged against the same moment.
    const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
    for (const auto& house : jobHouses_.JobHouses()) {
        for (const auto& job : house->Jobs) {
            if (IsAutoClaimType(*job) && job->IsFinished(now)) {
                EnqeueFinishedJob(*house, *job);
            }
        }
    }
}

std::optional<Engine::DateTime> JobHouseAutoClaimer::HeldUntil(const std::string& jobUID) const {
    auto found = held_.find(jobUID);
    // An expired hold reads as none, but its entry stays in held_ so that the refusal count
    // survives and the next margin is longer.
    if (found == held_.end() || found->second.until <= OrvCore::RJClockUtils::ServerTimeUtc()) {
        return std::nullopt;
    }
    return found->second.until;
}

void JobHouseAutoClaimer::EnqeueFinishedJob(const OrvCore::JobHouse& jobHouse, const Orv::Jobs::LatentJob& job) {
    const std::string jobUID = job.unique_id.value_or("");
    if (processingJob_ && processingJob_->jobUID == jobUID) {
        return;
    }
    if (std::any_of(jobQueue_.begin(), jobQueue_.end(), [&](const JobQueueData& e) { return e.jobUID == jobUID; })) {
        return;
    }
    if (HeldUntil(jobUID)) {
        return;
    }
    const std::string houseUID = jobHouse.UniqueID.value_or("");
    Engine::Debug::Log("JobHouse: " + houseUID + "." + std::to_string(jobHouse.Level) + " - Auto-completing " +
                       job.type.value_or("") + " job: " + jobUID);
    jobQueue_.push_back({houseUID, jobUID});
}

// A hold is kept as long as some house still has the job. erase returns the following iterator, so
// the walk continues safely after a removal.
void JobHouseAutoClaimer::ForgetGoneJobs() {
    for (auto it = held_.begin(); it != held_.end();) {
        const bool held = std::any_of(jobHouses_.JobHouses().begin(), jobHouses_.JobHouses().end(),
                                      [&](const auto& house) { return house && house->GetJob(it->first); });
        it = held ? std::next(it) : held_.erase(it);
    }
}

void JobHouseAutoClaimer::ProcessQueue() {
    // A refused job the player claimed or cancelled, or a house refilled without it, leaves no
    // hold behind for the rest of the run.
    if (!held_.empty()) {
        ForgetGoneJobs();
    }
    if (processingJob_ || jobQueue_.empty() || !canSend_()) {
        return;
    }
    // Entries may have gone stale while queued. Those whose house or job no longer exists are
    // dropped, and the loop ends with the first claim sent.
    while (!jobQueue_.empty()) {
        JobQueueData entry = jobQueue_.front();
        jobQueue_.pop_front();
        const OrvCore::JobHouse* house = jobHouses_.GetJobHouse(entry.jobHouseUID);
        const Orv::Jobs::LatentJob* job = house ? house->GetJob(entry.jobUID) : nullptr;
        if (!job) {
            continue;
        }
        // The in-flight state is set before the request so that a reply arriving within the call
        // itself finds it. The end time is saved now because the job may be gone when the reply
        // comes.
        processingJob_ = entry;
        processingEnd_ = job->GetEndDateTime();
        server_(entry.jobHouseUID, entry.jobUID,
                [this](bool success, const Engine::Json::Object* dict) { ClaimJobCallback(success, dict); });
        return;
    }
}

void JobHouseAutoClaimer::ClaimJobCallback(bool success, const Engine::Json::Object*) {
    if (!processingJob_) {
        return;
    }
    const std::string jobUID = processingJob_->jobUID;
    if (success) {
        held_.erase(jobUID);
    } else {
        // Hold the job back until the server's clock has surely passed its end.
        Hold& hold = held_[jobUID];
        // The margins run 5, 10, 20, 40, 80 and 160 seconds, and then stay at 300, since 5 << 6 is
        // 320. Capping the shift at 6 keeps a long series of refusals from overflowing.
        const int margin = std::min(kLongestHoldSeconds, kFirstHoldSeconds << std::min(hold.refusals, 6));
        ++hold.refusals;
        const Engine::DateTime now = OrvCore::RJClockUtils::ServerTimeUtc();
        // The wait starts at the later of job end and present time. If the server clock puts the
        // end 20 seconds ahead, a first refusal holds the job for 25 seconds.
        const Engine::DateTime end = processingEnd_ && *processingEnd_ > now ? *processingEnd_ : now;
        hold.until = end + Engine::TimeSpan::FromSeconds(margin);
    }
    processingJob_.reset();
    processingEnd_.reset();
}
