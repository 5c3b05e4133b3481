// Claims finished jobs that need no decision from the player (in the city: constructions and
// upgrades, boosts). Finished jobs wait in a queue; one claim is sent at a time, only while the
// client is free to talk to the server. A claim the server refuses is held back until the job's
// end on the server clock plus a margin that doubles with each further refusal, so a client whose
// clock runs ahead does not send claims back to back.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "city/jobs/JobHouseList.h"
#include "engine/util/DateTime.h"
#include "server/ServerCallbacks.h"

class JobHouseAutoClaimer {
public:
    using JobClass = std::type_index;
    template <class T> static JobClass Of() { return std::type_index(typeid(T)); }
    using ClaimRequest = std::function<void(const std::string& jobHouseUID, const std::string& jobUID,
                                            OrvCore::MessageCallback callback)>;
    // Whether a claim may go out now: the bus is not blocked on another reply and the session is
    // ready.
    using CanSend = std::function<bool()>;

    struct JobQueueData {
        std::string jobHouseUID;
        std::string jobUID;
    };

    static constexpr int kFirstHoldSeconds = 5;
    static constexpr int kLongestHoldSeconds = 300;

    JobHouseAutoClaimer(OrvCore::JobHouseList& jobHouses, std::vector<JobClass> jobTypes, ClaimRequest server,
                        CanSend canSend = DefaultCanSend());

    // The job's own class is one of the types (not a class derived from one).
    bool IsAutoClaimType(const Orv::Jobs::LatentJob& job) const;
    void EnqeueFinishedJobs();
    // Queues the job unless it is in flight, queued already, or held back after a refusal.
    void EnqeueFinishedJob(const OrvCore::JobHouse& jobHouse, const Orv::Jobs::LatentJob& job);
    void ProcessQueue();
    void ClaimJobCallback(bool success, const Engine::Json::Object* dict);

    const std::deque<JobQueueData>& Queue() const { return jobQueue_; }
    const std::optional<JobQueueData>& ProcessingJob() const { return processingJob_; }
    // When a refused job may be claimed again; none when it is not held back.
    std::optional<Engine::DateTime> HeldUntil(const std::string& jobUID) const;
    // Refused jobs still remembered; a job the city no longer holds is forgotten.
    std::size_t HeldCount() const { return held_.size(); }

    static CanSend DefaultCanSend();

private:
    void ForgetGoneJobs();
    struct Hold {
        Engine::DateTime until;
        int refusals = 0;
    };
    OrvCore::JobHouseList& jobHouses_;
    std::vector<JobClass> jobTypes_;
    ClaimRequest server_;
    CanSend canSend_;
    std::deque<JobQueueData> jobQueue_;
    std::optional<JobQueueData> processingJob_;
    std::optional<Engine::DateTime> processingEnd_;
    std::map<std::string, Hold> held_;
};
