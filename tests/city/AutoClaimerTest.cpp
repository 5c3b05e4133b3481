// The auto-claimer's queue: which finished jobs it takes, one claim at a time while the client is
// free, stale entries dropped, and a refused claim held back instead of re-sent every frame.
#include <gtest/gtest.h>

#include "CityTesting.h"
#include "city/JobHouseAutoClaimer.h"
#include "engine/util/Log.h"

using namespace CityTesting;

namespace {

// Stands in for the server and the clock. A send is only recorded in "sent" and its reply callback
// kept in "pending", so a test decides when the answer comes and whether it is a refusal.
class AutoClaimer : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        LoadJobs(R"([{"id": "B", "t": "Build", "secs": 100}, {"id": "P", "t": "Produce", "secs": 100, "r": "Oil:1"},
                     {"id": "C", "t": "Craft", "secs": 100}, {"id": "Boost", "t": "Boost", "secs": 100}])");
        list.latentJobDataManager = &BuildingJobDataManager::Instance();
        // Times count from the jobs' start. Each job lasts 100 seconds, so at 200 they are all
        // finished unless a test turns the clock back.
        SetNow(200);
    }
    // The time source is a global function that captures this fixture, so it must be removed
    // before the fixture is destroyed.
    void TearDown() override { Engine::DateTime::SetUtcNowSource(nullptr); }
    void SetNow(std::int64_t secs) {
        now = At(secs);
        Engine::DateTime::SetUtcNowSource([this] { return now; });
    }
    // One house per job, in order: (house uid, job uid, type, job row).
    void Houses(std::vector<std::array<const char*, 4>> houses) {
        Engine::Json::Array maps;
        for (const auto& [house, job, type, row] : houses) {
            maps.push_back(Engine::Json::Parse(R"({"UniqueID": ")" + std::string(house) + R"(", "Level": 1,
                "ActiveJobList": [{"unique_id": ")" + job + R"(", "type": ")" + type + R"(", "data_id": ")" + row +
                                               R"(", "start_time": )" + std::to_string(kStart) +
                                               R"(, "duration": 100}]})"));
        }
        // A further call replaces the houses of the earlier one. The tests use this to make queued
        // entries stale.
        list.Populate(maps);
    }
    // Build and Boost are the claimed classes. The callbacks capture the fixture, so a claimer
    // must not outlive it, and "pending" keeps just the latest reply, which is enough while one
    // claim is in flight.
    JobHouseAutoClaimer Claimer() {
        return JobHouseAutoClaimer(
            list, {JobHouseAutoClaimer::Of<Orv::Jobs::BuildJob>(), JobHouseAutoClaimer::Of<Orv::Jobs::BoostJob>()},
            [this](const std::string& house, const std::string& job, OrvCore::MessageCallback done) {
                sent.push_back(house + "/" + job);
                pending = std::move(done);
            },
            [this] { return free; });
    }
    std::vector<std::string> Queued(const JobHouseAutoClaimer& claimer) {
        std::vector<std::string> out;
        for (const auto& e : claimer.Queue()) {
            out.push_back(e.jobHouseUID + "/" + e.jobUID);
        }
        return out;
    }

    Engine::DateTime now;
    OrvCore::JobHouseList list;
    std::vector<std::string> sent;
    OrvCore::MessageCallback pending;
    bool free = true;
};

TEST_F(AutoClaimer, OnlyFinishedJobsOfTheClaimedClassesAreQueuedOnce) {
    Houses({{"h1", "b1", "Build", "B"}, {"h2", "p1", "Produce", "P"}, {"h3", "c1", "Craft", "C"},
            {"h4", "x1", "Boost", "Boost"}});
    auto claimer = Claimer();
    Engine::LogCapture log;
    claimer.EnqeueFinishedJobs();
    claimer.EnqeueFinishedJobs();
    EXPECT_EQ(Queued(claimer), (std::vector<std::string>{"h1/b1", "h4/x1"}));
    // The second enqueue finds both jobs already in the queue and must neither add nor log them
    // again.
    EXPECT_EQ(log.Count(Engine::LogType::Log), 2) << "logged once each";
    EXPECT_TRUE(log.Contains("JobHouse: h1.1 - Auto-completing Build job: b1"));

    SetNow(50);
    Houses({{"h1", "b1", "Build", "B"}});
    // The first claimer still has b1 in its queue, so a new one is needed to show that nothing is
    // added at 50 of 100 seconds.
    auto early = Claimer();
    early.EnqeueFinishedJobs();
    EXPECT_TRUE(early.Queue().empty()) << "not finished yet";
}

// The type check compares the exact class. A subclass of BuildJob is not claimed through its base
// and would need its own Of<> entry in the claimer's list.
TEST_F(AutoClaimer, ADerivedClassIsNotAnAutoClaimClass) {
    struct MyBuild : Orv::Jobs::BuildJob {};
    auto claimer = Claimer();
    MyBuild derived;
    Orv::Jobs::BuildJob exact;
    EXPECT_FALSE(claimer.IsAutoClaimType(derived));
    EXPECT_TRUE(claimer.IsAutoClaimType(exact));
}

TEST_F(AutoClaimer, ClaimsGoOneAtATimeOnlyWhileTheClientIsFree) {
    Houses({{"h1", "b1", "Build", "B"}, {"h2", "b2", "Build", "B"}});
    auto claimer = Claimer();
    claimer.EnqeueFinishedJobs();
    free = false;
    claimer.ProcessQueue();
    EXPECT_TRUE(sent.empty()) << "blocked: nothing sent, the queue kept";
    EXPECT_EQ(claimer.Queue().size(), 2u);
    free = true;
    claimer.ProcessQueue();
    // The first claim has no reply yet, so this call sends nothing and h2/b2 stays in the queue.
    claimer.ProcessQueue();
    EXPECT_EQ(sent, (std::vector<std::string>{"h1/b1"})) << "one in flight at a time";
    // A job leaves the queue when it is sent, so looking through the queue alone would let b1 in a
    // second time. The one entry counted here is h2/b2.
    claimer.EnqeueFinishedJob(*list.GetJobHouse("h1"), *list.GetJobHouse("h1")->GetJob("b1"));
    EXPECT_EQ(claimer.Queue().size(), 1u) << "the job in flight is not queued again";
    pending(true, nullptr);
    EXPECT_FALSE(claimer.ProcessingJob());
    claimer.ProcessQueue();
    EXPECT_EQ(sent, (std::vector<std::string>{"h1/b1", "h2/b2"}));
}

TEST_F(AutoClaimer, StaleEntriesAreDroppedWithoutASend) {
    Houses({{"h1", "b1", "Build", "B"}, {"h2", "b2", "Build", "B"}, {"h3", "b3", "Build", "B"}});
    auto claimer = Claimer();
    claimer.EnqeueFinishedJobs();
    // The queue holds unique IDs and survives the reload, so each entry is looked up again when
    // its turn comes. One ProcessQueue call skips both stale entries and goes on to h3.
    Houses({{"h1", "other", "Build", "B"}, {"h3", "b3", "Build", "B"}});
    claimer.ProcessQueue();
    EXPECT_EQ(sent, (std::vector<std::string>{"h3/b3"})) << "h1 no longer has b1, h2 is gone";
    EXPECT_TRUE(claimer.Queue().empty());
}

// The margin doubles with each refusal: at 100 the hold runs to 100 + 5 = 105, at 105 to 105 + 10
// = 115, and at 115 to 115 + 20 = 135. Without the hold the finished job would be queued and
// refused again in the next frame.
TEST_F(AutoClaimer, ARefusedClaimIsHeldBackPastTheJobsEndWithAGrowingMargin) {
    Houses({{"h1", "b1", "Build", "B"}});
    auto claimer = Claimer();
    struct Step {
        std::int64_t at;
        bool sends;
    } steps[] = {
        {100, true},  // refused: the client's clock ran ahead
        {101, false}, // every frame after it: held back
        {104, false},
        {105, true},  // end (100) + 5 s; refused again
        {110, false},
        {115, true},  // now + 10 s
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        SetNow(s.at);
        const std::size_t before = sent.size();
        claimer.EnqeueFinishedJobs();
        claimer.ProcessQueue();
        EXPECT_EQ(sent.size() - before, s.sends ? 1u : 0u);
        if (s.sends) {
            // The refusal arrives within the same step, so no claim is in flight afterwards. When
            // the next step sends nothing, that is due to the hold and not to an outstanding
            // reply.
            pending(false, nullptr);
        }
    }
    pending = nullptr;
    SetNow(134);
    claimer.EnqeueFinishedJobs();
    EXPECT_TRUE(claimer.Queue().empty()) << "held for 20 s after the third refusal";
    SetNow(135);
    claimer.EnqeueFinishedJobs();
    EXPECT_EQ(claimer.Queue().size(), 1u);
    // The hold has run out and the job is queued again, but its record stays while the job exists;
    // the growing margin depends on it.
    EXPECT_EQ(claimer.HeldCount(), 1u);

    // The job goes (claimed by the player, or its house refilled): its hold goes with it.
    Houses({{"h1", "b2", "Build", "B"}});
    claimer.ProcessQueue();
    EXPECT_EQ(claimer.HeldCount(), 0u);
}

} // namespace
