// The job model's arithmetic: elapsed and remaining time, progress, the speed-up price, repeats,
// the run in progress, production so far; and the factory, the event hub and missing rows.
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "CityTesting.h"
#include "city/jobs/JobHouseList.h"
#include "core/features/GameFeatureManager.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/util/Log.h"
#include "events/PlayerEventCalendarFeature.h"
#include "gear/boosts/BoostDataManager.h"

using namespace CityTesting;
using Orv::Jobs::LatentJob;
using Orv::Jobs::RepeatableLatentJob;

namespace {

// Loads the rows for the whole file. Some exist for one edge: Instant has a duration of 0, Oil has
// no speed-up costs, and Empty produces into a store of capacity 0.
class JobArithmetic : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        LoadJobs(R"([
          {"id": "Plain", "t": "Plain", "secs": 3600, "su": "HardCurrency:100"},
          {"id": "Two", "t": "Build", "secs": 3600, "su": "HardCurrency:100, SoftCurrency:50"},
          {"id": "Early", "t": "Craft", "secs": 100, "e": true, "rm": 4},
          {"id": "Craft", "t": "Craft", "secs": 100, "su": "HardCurrency:100", "rm": 3},
          {"id": "Oil", "t": "Produce", "secs": 3600, "r": "SoftCurrency_Oil:100", "e": true},
          {"id": "Empty", "t": "Produce", "secs": 3600, "r": "SoftCurrency_Oil:0"},
          {"id": "Instant", "t": "Build", "secs": 0, "su": "HardCurrency:100"}])");
    }
};

TEST_F(JobArithmetic, ElapsedRemainingAndProgressFollowTheClock) {
    // The job starts at At(0), so the times in the table are seconds since its start.
    auto job = Job("Plain", "Plain", 3600);
    // Elapsed time is held at 0 before the start, and remaining time at 0 after the end. The
    // second matters because remaining is unsigned: 3600 - 100000 would otherwise wrap to a huge
    // number.
    struct Case {
        std::int64_t at;
        int elapsed;
        std::uint32_t remaining;
        float progress;
        bool finished;
    } cases[] = {
        {-50, 0, 3600, 0.0f, false},     // a start in the future
        {0, 0, 3600, 0.0f, false},
        {900, 900, 2700, 0.25f, false},
        {3600, 3600, 0, 1.0f, true},
        {100000, 100000, 0, 1.0f, true}, // never below 0 or above 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(job->GetElapsedSeconds(At(c.at)), c.elapsed);
        EXPECT_EQ(job->GetRemainingSeconds(At(c.at)), c.remaining);
        EXPECT_FLOAT_EQ(job->GetProgress(At(c.at)), c.progress);
        EXPECT_EQ(job->IsFinished(At(c.at)), c.finished);
    }
}

TEST_F(JobArithmetic, AZeroDurationIsFinishedAtOnceForEveryKind) {
    // The kinds answer through their own classes, so each is tried. With a duration of 0, progress
    // would be 0 / 0 and has to be settled as 1 before any division.
    for (const char* type : {"Plain", "Build", "Craft"}) {
        SCOPED_TRACE(type);
        auto job = Job(type, "Instant", 0);
        EXPECT_FLOAT_EQ(job->GetProgress(At(0)), 1.0f);
        EXPECT_TRUE(job->IsFinished(At(0)));
        EXPECT_EQ(job->GetRemainingSeconds(At(0)), 0u);
    }
}

TEST_F(JobArithmetic, TheSpeedUpPriceFollowsTheStepsLeft) {
    // The row asks 100 for a full run of 3600 s, and the prices below are shares of that.
    const OrvCore::LatentJobData* row = BuildingJobDataManager::Instance().GetData("Plain");
    // The time left is rounded up to whole steps and the price is then cut to a whole number. For
    // 1000 s in steps of 60 that is 17 steps of the 60 in a run, 28.33, so 28. Steps of 0 or 1
    // price the plain seconds, 27.78, so 27. With 60 s free, 60 left costs nothing, while 61 makes
    // two steps, 3.33, so 3. For 7000 s it is 117 steps, 195.
    struct Case {
        std::uint32_t remaining;
        int step;
        float free;
        int cost;
    } cases[] = {
        {1000, 60, 0, 28}, {1000, 0, 0, 27}, {1000, 1, 0, 27}, {30, 60, 60, 0},
        {60, 60, 60, 0},   {61, 60, 60, 3},  {3600, 60, 0, 100}, {0, 60, 0, 0},
        {7000, 60, 0, 195}, // several runs left cost that many times one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remaining << " left, step " << c.step << ", free " << c.free);
        const auto costs = LatentJob::GetSpeedUpCosts(row, c.remaining, 3600, c.step, c.free);
        // An empty optional means the job cannot be sped up, which differs from a price of 0, so
        // it is ruled out before the value is read.
        ASSERT_TRUE(costs);
        ASSERT_EQ(costs->size(), 1u) << "a free speed-up keeps its currency";
        EXPECT_EQ((*costs)[0], (std::pair<std::string, int>("HardCurrency", c.cost)));
    }
    EXPECT_FALSE(LatentJob::GetSpeedUpCosts(BuildingJobDataManager::Instance().GetData("Oil"), 10, 3600, 1, 0))
        << "no speed-up costs: cannot be sped up";
    // The run length is the divisor of the price, so a length of 0 has to be answered before
    // dividing, even with 10 s given as left.
    const auto zeroDuration = LatentJob::GetSpeedUpCosts(row, 10, 0, 60, 0);
    ASSERT_TRUE(zeroDuration);
    EXPECT_EQ((*zeroDuration)[0].second, 0) << "a job of duration 0 is finished: nothing is left to price";
}

TEST_F(JobArithmetic, AnOwnedJobOfDurationZeroFinishesForFree) {
    // With 0 s left, a threshold of 0 already makes the job free. A threshold of -1 does not, so
    // the zero duration has to be caught by a check of its own.
    for (float free : {0.0f, -1.0f}) { // below 0 the free threshold no longer guards the division
        SCOPED_TRACE(free);
        auto job = Job("Build", "Instant", 0);
        job->SpeedUpThreshold = 60;
        job->SpeedUpFreeThreshold = free;
        const auto costs = job->GetSpeedUpCosts(At(0));
        ASSERT_TRUE(costs);
        EXPECT_EQ(*costs, (CurrencyAmountMap{{"HardCurrency", 0}}));
    }
}

TEST_F(JobArithmetic, AnOwnedJobPricesItsTimeLeftWithItsThresholds) {
    auto job = Job("Build", "Two", 3600);
    job->SpeedUpThreshold = 60;
    // 3600 - 2600 leaves 1000 s, or 17 steps of 60. Each currency is cut to a whole number by
    // itself: 28.33 gives 28 and 14.17 gives 14.
    const auto costs = job->GetSpeedUpCosts(At(2600));
    ASSERT_TRUE(costs);
    EXPECT_EQ(*costs, (CurrencyAmountMap{{"HardCurrency", 28}, {"SoftCurrency", 14}}));

    // One repeat makes two runs, 7200 s in all. The price covers the whole queue and not just the
    // run in progress.
    auto craft = Job("Craft", "Craft", 3600, 1);
    craft->SpeedUpThreshold = 60;
    const auto both = craft->GetSpeedUpCosts(At(200));
    ASSERT_TRUE(both);
    EXPECT_EQ((*both)[0].second, 195) << "7000 s left over two runs";
}

TEST_F(JobArithmetic, RepeatsCountRunsDoneAndTheRunInProgress) {
    // Three runs of 100 s. At 150 one run is done and the second is halfway, with 50 s left. Past
    // 300 the last run stays at full progress with nothing left, and no fourth run begins. A
    // single finished run is enough to make the queue claimable.
    struct Case {
        std::int64_t at;
        int done;
        bool finished;
        bool claimable;
        float active;
        float left;
    } cases[] = {
        {0, 0, false, false, 0.0f, 100.0f},  {50, 0, false, false, 0.5f, 50.0f},
        {150, 1, false, true, 0.5f, 50.0f},  {299, 2, false, true, 0.99f, 1.0f},
        {301, 3, true, true, 1.0f, 0.0f},    {1000, 3, true, true, 1.0f, 0.0f},
    };
    auto job = Job("Craft", "Craft", 100, 2);
    auto* craft = dynamic_cast<RepeatableLatentJob*>(job.get());
    ASSERT_TRUE(craft);
    EXPECT_EQ(craft->GetAllJobDuration(At(0)), 300u);
    // The limit comes from the row, which allows 3, and not from the 2 repeats this job has.
    EXPECT_EQ(craft->RepeatMax(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(craft->GetAllJobCompleteCount(At(c.at)), c.done);
        EXPECT_EQ(craft->IsFinished(At(c.at)), c.finished);
        EXPECT_EQ(craft->IsClaimable(At(c.at)), c.claimable);
        const auto active = craft->GetActiveJobProgress(At(c.at));
        EXPECT_NEAR(active.progress, c.active, 1e-5);
        EXPECT_FLOAT_EQ(active.remaining, c.left);
    }
    const auto dates = craft->GetAllJobDates();
    // Four dates for three runs: the start and then the end of each run.
    ASSERT_EQ(dates.size(), 4u);
    EXPECT_EQ(dates[3], At(300));

    auto early = Job("Craft", "Early", 100, 2);
    EXPECT_TRUE(early->IsClaimable(At(0))) << "early claim";
    // Uses the row that allows early claims, and has one of its two runs done at 150. Neither is
    // enough for a boost, which has to wait for 200.
    auto boost = Job("Boost", "Early", 100, 1);
    EXPECT_FALSE(boost->IsClaimable(At(150))) << "a boost is claimed only when every run is done";
    EXPECT_TRUE(boost->IsClaimable(At(200)));
    EXPECT_FALSE(boost->CanSpeedUp());
}

TEST_F(JobArithmetic, ProductionIsProratedAndCappedWithTheStartingAmount) {
    // The store holds 100 and fills in 3600 s. At 3599 the 99.97 made so far is cut to 99, and
    // progress is 0.99 because it is taken from the whole amount, not from the time. A starting
    // amount of 30 is added before the cap: 30 + 50 = 80 at 1800, and 30 + 83 is held to 100 at
    // 3000.
    struct Case {
        std::int64_t at;
        const char* extra;
        int produced;
        float progress;
        bool claimable;
    } cases[] = {
        {0, "", 0, 0.0f, false},
        {1800, "", 50, 0.5f, true},
        {3599, "", 99, 0.99f, true},
        {7200, "", 100, 1.0f, true},
        {1800, R"(, "base_amounts": {"SoftCurrency_Oil": 30})", 80, 0.8f, true},
        {3000, R"(, "base_amounts": {"SoftCurrency_Oil": 30})", 100, 1.0f, true},
        {1800, R"(, "base_amounts": {"Other": 30})", 50, 0.5f, true},
        // a server amount that is not a number is skipped, and the record still makes its job
        {1800, R"(, "base_amounts": {"SoftCurrency_Oil": "many"})", 50, 0.5f, true},
        {1800, R"(, "base_amounts": {"Bad": [1], "SoftCurrency_Oil": "30"})", 80, 0.8f, true},
    };
    // Opened before the jobs are made, so that it also catches what is logged while their records
    // are read.
    Engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << c.extra);
        // The extra text goes into the job's record, which is how the starting amounts arrive. A
        // number sent as a string, "30", still counts; only the entry that cannot be read is
        // dropped, and other entries of the same record are kept.
        auto job = Job("Produce", "Oil", 3600, 0, c.extra);
        auto* produce = dynamic_cast<Orv::Jobs::ProduceJob*>(job.get());
        ASSERT_TRUE(produce);
        const auto [amount, capacity] = produce->GetProratedRewardsAndBoostedCapacity(At(c.at));
        EXPECT_EQ(amount, CurrencyAmount("SoftCurrency_Oil", c.produced));
        EXPECT_EQ(capacity, 100);
        EXPECT_NEAR(produce->GetProgress(At(c.at)), c.progress, 1e-5);
        EXPECT_EQ(produce->IsClaimable(At(c.at)), c.claimable);
    }
    // The message carries the currency and the raw JSON value, so a bad record can be traced from
    // the log.
    EXPECT_TRUE(log.Contains("produce job base amount is not a number: SoftCurrency_Oil: \"many\""));
    EXPECT_TRUE(log.Contains("produce job base amount is not a number: Bad: [1]"));
    auto job = Job("Produce", "Oil", 3600);
    auto* produce = dynamic_cast<Orv::Jobs::ProduceJob*>(job.get());
    // The rate is the amount made in the given number of seconds, here half of the 3600 that fill
    // the store.
    EXPECT_EQ(produce->GetProductionRate(1800, At(0), false).amount, 50);
    EXPECT_EQ(produce->GetDuration(At(0)), 3600u);
    // A produce job has no fixed rewards. Callers have to ask for the prorated amount at a time,
    // and the general getter throws rather than answer with something misleading.
    EXPECT_THROW(produce->GetRewards(), std::logic_error);
}

TEST_F(JobArithmetic, AStoreOfCapacityZeroIsFull) {
    // Progress is the amount over the capacity, which would be 0 / 0 here. The store counts as
    // full after 10 s, with most of its duration still to run.
    auto job = Job("Produce", "Empty", 3600);
    EXPECT_FLOAT_EQ(job->GetProgress(At(10)), 1.0f);
    EXPECT_TRUE(job->IsFinished(At(10)));
}

TEST_F(JobArithmetic, BlueprintsCannotBeAskedForTime) {
    // A blueprint is made from the row alone: it has the row's duration, but no unique id and only
    // a marker for its start time. Anything measured from the start would be meaningless, so those
    // calls throw.
    const auto blueprint = BuildingJobDataManager::Instance().GetData("Plain")->CreateJob();
    ASSERT_TRUE(blueprint);
    EXPECT_EQ(blueprint->start_time, LatentJob::BLUEPRINT_START);
    EXPECT_EQ(blueprint->duration, 3600u);
    EXPECT_FALSE(blueprint->unique_id);
    // Written out with try and catch because the message is compared as well as the type. FAIL()
    // ends the test if nothing is thrown.
    try {
        blueprint->GetProgress(At(0));
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Cannot get progress from an unowned job created from blueprint data.  Find an "
                                   "owned, activated job instead.");
    }
    EXPECT_THROW(blueprint->GetElapsedSeconds(At(0)), std::logic_error);
    EXPECT_THROW(blueprint->GetSpeedUpCosts(At(0)), std::logic_error);
}

TEST_F(JobArithmetic, AJobWithoutItsRowHasNoEarlyClaimCostsOrRewards) {
    Engine::LogCapture log;
    // The job is still made when its data id has no row. Questions that need the row then get an
    // empty answer, false, 0 or no costs, and the missing id is logged.
    auto job = Job("Craft", "Gone", 100, 1);
    auto* craft = dynamic_cast<RepeatableLatentJob*>(job.get());
    EXPECT_FALSE(craft->AllowEarlyClaim());
    EXPECT_FALSE(craft->IsClaimable(At(50)));
    EXPECT_EQ(craft->RepeatMax(), 0);
    EXPECT_FALSE(craft->GetSpeedUpCosts(At(50)));
    EXPECT_TRUE(log.Contains("DATA ERROR: missing latent job data: Gone"));

    auto plain = Job("Plain", "Gone", 100);
    // A plain job without its row gives an empty list of rewards and does not throw.
    EXPECT_TRUE(plain->GetRewards().empty());
}

TEST_F(JobArithmetic, TheFactoryMakesRegisteredTypesAndFallsBackToAPlainJob) {
    Engine::LogCapture log;
    // The type string picks the class and the data id picks only the row, so the Craft row can
    // make a boost below.
    EXPECT_TRUE(dynamic_cast<Orv::Jobs::BuildJob*>(Job("Build", "Two", 1).get()));
    EXPECT_TRUE(dynamic_cast<Orv::Jobs::ProduceJob*>(Job("Produce", "Oil", 1).get()));
    EXPECT_TRUE(dynamic_cast<Orv::Jobs::CraftJob*>(Job("Craft", "Craft", 1).get()));
    EXPECT_TRUE(dynamic_cast<Orv::Jobs::BoostJob*>(Job("Boost", "Craft", 1).get()));
    auto plain = Job("Mystery", "Plain", 1);
    ASSERT_TRUE(plain);
    const LatentJob& made = *plain;
    // A cast to the base class would succeed for each derived job too. typeid on a reference to a
    // polymorphic object gives its real type, which shows that the fallback is exactly the base.
    EXPECT_EQ(typeid(made), typeid(LatentJob));
    EXPECT_TRUE(log.Contains("job type not registered: Mystery"));

    // The first registration of a type wins. Had this one replaced it, "Build" would now make a
    // plain job, which the cast below would show.
    Orv::Jobs::LatentJobFactory::RegisterJob("Build", "Other", [] { return std::make_unique<LatentJob>(); });
    EXPECT_TRUE(log.Contains("job type already registered: Build to Orv.Jobs.BuildJob. Ignoring: Other"));
    EXPECT_TRUE(dynamic_cast<Orv::Jobs::BuildJob*>(Job("Build", "Two", 1).get()));
}

TEST_F(JobArithmetic, NewJobsAreAnnouncedBeforeTheyAreFilled) {
    Orv::Jobs::LatentJobEventManager events;
    // Starts with a text of its own, so that finding it empty later proves that the listener ran
    // and saw a job without a data id.
    std::optional<std::string> seenDataID = "unset";
    // The event is the place to set thresholds on a new job. The 60 written here has to survive
    // the filling of the job that follows.
    const int id = events.AddListener<Orv::Jobs::CreateLatentJobEvent>([&](const Orv::Jobs::CreateLatentJobEvent& ev) {
        seenDataID = ev.latentJob->data_id;
        ev.latentJob->SpeedUpThreshold = 60;
    });
    const auto record = Record(R"({"unique_id": "J", "data_id": "Plain", "type": "Plain", "start_time": 1})");
    auto job = Orv::Jobs::LatentJobFactory::CreateJob(&record, &BuildingJobDataManager::Instance(), &events);
    EXPECT_EQ(seenDataID, std::nullopt) << "announced before Populate";
    EXPECT_EQ(job->SpeedUpThreshold, 60);
    // With the listener gone, a second job from the same record shows the default step of 1.
    events.RemoveListener<Orv::Jobs::CreateLatentJobEvent>(id);
    auto quiet = Orv::Jobs::LatentJobFactory::CreateJob(&record, &BuildingJobDataManager::Instance(), &events);
    EXPECT_EQ(quiet->SpeedUpThreshold, 1);

    Engine::LogCapture log;
    // The helper's jobs get no event manager. Raising an event on one logs the problem and changes
    // nothing.
    auto orphan = Job("Plain", "Plain", 1);
    orphan->RaiseEvent(Orv::Jobs::CreateLatentJobEvent(orphan.get()));
    EXPECT_TRUE(log.Contains("cannot raise event because LatentJobEventManager has not been set"));
    EXPECT_EQ(orphan->SpeedUpThreshold, 1);
    EXPECT_FLOAT_EQ(orphan->SpeedUpFreeThreshold, 0);
}

TEST_F(JobArithmetic, CraftRepliesGiveTieredRewardsOrNoEventWhenMalformed) {
    Orv::Jobs::LatentJobEventManager events;
    int raised = 0;
    std::vector<int> tiers;
    // The check inside the listener runs only for replies that raise an event, so the count is
    // needed as well to notice a missing one.
    events.AddListener<Orv::Jobs::CraftJobEvent>([&](const Orv::Jobs::CraftJobEvent& ev) {
        ++raised;
        for (const auto& [entry, tier] : ev.rewardsWithTier) {
            tiers.push_back(tier);
        }
        EXPECT_EQ(ev.improvableRewardID, std::optional<std::string>("IR"));
    });
    auto job = Job("Craft", "Craft", 100);
    // Jobs from the helper have no manager, and without one the replies below could not raise
    // anything.
    job->eventManager = &events;
    Engine::LogCapture log;
    // A reply is a list of pairs, reward and tier, followed by an id. One element that is not a
    // pair, the 7, voids the whole reply and no partial event is sent. An unreadable tier spoils
    // only itself, and an empty list is still a valid result that raises its event.
    struct Case {
        const char* reply;
        int events;
    } cases[] = {
        {R"([[[{"item_id": "SoftCurrency", "amount": 5}, 2], [{"item_id": "SoftCurrency", "amount": 1}, "x"]], "IR"])",
         1},
        {R"([[[{"item_id": "SoftCurrency", "amount": 5}, 0], 7], "IR"])", 0},
        {R"([[], "IR"])", 1},
        {R"([{}, "IR"])", 0},
        {R"([5])", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        raised = 0;
        tiers.clear();
        const Engine::Json::Value reply = Engine::Json::Parse(c.reply);
        job->ProcessReceivedRewards(&reply);
        EXPECT_EQ(raised, c.events);
    }
    const Engine::Json::Value good = Engine::Json::Parse(cases[0].reply);
    // Replays the first reply. The tiers are empty at this point, because the last case cleared
    // them and raised nothing, so exactly two are expected.
    job->ProcessReceivedRewards(&good);
    EXPECT_EQ(tiers, (std::vector<int>{2, -1})) << "a tier that is no number reads -1";
}


// Jobs read their boosts from the player's calendar; these run with boost events in force.
class JobBoosts : public JobArithmetic {
protected:
    void SetUp() override {
        JobArithmetic::SetUp();
        // The values are percentages: 50 makes the store half as big again, and 100 doubles a
        // speed. Each boost also names its target, a currency for production and a recipe for
        // crafting.
        EconomyTest::Reload(BoostDataManager::Instance(), R"([
          {"ID": "Cap", "Type": "Automatic", "BuffType": "ProduceCap_Perc", "BoostResultValue1": "50",
           "BoostResultValue2": "SoftCurrency_Oil"},
          {"ID": "Rate", "Type": "Automatic", "BuffType": "Produce_Perc", "BoostResultValue1": "100",
           "BoostResultValue2": "SoftCurrency_Oil"},
          {"ID": "Fast", "Type": "Automatic", "BuffType": "Craft_Perc", "BoostResultValue1": "100",
           "BoostResultValue2": "Craft"}])");
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        features->Initialize();
        features->RegisterFeature(std::make_unique<Orv::GameFeatures::PlayerEventCalendarFeature>());
        auto* feature = dynamic_cast<Orv::GameFeatures::PlayerEventCalendarFeature*>(
            features->GetFeature(Orv::GameFeatures::PlayerEventCalendarFeature::ID));
        ASSERT_NE(feature, nullptr);
        // Borrowed from the feature, which the feature manager owns. The pointer is good only
        // until TearDown destroys that manager.
        calendar = &feature->calendar;
    }
    void TearDown() override {
        // Destroys the manager at once, with the calendar and its events, so that no boost reaches
        // the next test. A null is accepted, in case there is no manager to destroy.
        if (auto* features = Orv::GameFeatures::GameFeatureManager::GetInstance(false, false)) {
            Engine::Object::DestroyImmediate(features->gameObject());
        }
        JobArithmetic::TearDown();
    }
    // A boost event in force from a minute before the jobs start, for a day.
    void Boost(const std::string& boostID) {
        // The boost's id doubles as the event's id, and the unique id gets a prefix. Starting at
        // -60 has the boost running already when a job begins at 0.
        calendar->AddEvent(EventCalendar::Event(boostID, "boost", At(-60), 86400, "e-" + boostID));
    }
    EventCalendar* calendar = nullptr;
};

TEST_F(JobBoosts, ACapacityBoostRaisesTheStoreAndLengthensTheRun) {
    Boost("Cap");
    auto job = Job("Produce", "Oil", 3600);
    auto* produce = dynamic_cast<Orv::Jobs::ProduceJob*>(job.get());
    ASSERT_TRUE(produce);
    // Half as much room at an unchanged rate takes half as long again: 3600 * 1.5 = 5400 s.
    const auto [capacity, secs] = produce->GetBoostedCapacityAndDuration(At(0));
    EXPECT_EQ(capacity, CurrencyAmount("SoftCurrency_Oil", 150));
    EXPECT_EQ(secs, 5400u);
    EXPECT_EQ(produce->GetDuration(At(0)), 5400u);
    EXPECT_EQ(produce->GetMaxRewardCapacity(At(0), true).amount, 150);
    EXPECT_EQ(produce->GetMaxRewardCapacity(At(0), false).amount, 100);
    // 2700 s at 100 per 3600 s make 75. That is half of the boosted 150, so the progress is 0.5.
    const auto [produced, cap] = produce->GetProratedRewardsAndBoostedCapacity(At(2700));
    EXPECT_EQ(cap, 150);
    EXPECT_EQ(produced.amount, 75) << "the rate stays, so the bigger store takes longer to fill";
    EXPECT_NEAR(produce->GetProgress(At(2700)), 0.5f, 1e-5);
}

TEST_F(JobBoosts, ARateBoostProducesFasterUpToTheStore) {
    Boost("Rate");
    auto job = Job("Produce", "Oil", 3600);
    auto* produce = dynamic_cast<Orv::Jobs::ProduceJob*>(job.get());
    ASSERT_TRUE(produce);
    // The doubled rate fills the unchanged store of 100 in half the time, 1800 s. At 3000 the
    // amount is held to the store's 100.
    EXPECT_EQ(produce->GetDuration(At(0)), 1800u);
    struct Case {
        std::int64_t at;
        int produced;
    } cases[] = {{900, 50}, {1800, 100}, {3000, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(produce->GetProratedRewards(At(c.at)).amount, c.produced);
    }
    // The last argument says whether boosts count, so the same 1800 s give 100 with them and 50
    // without.
    EXPECT_EQ(produce->GetProductionRate(1800, At(0), true).amount, 100);
    EXPECT_EQ(produce->GetProductionRate(1800, At(0), false).amount, 50);
}

TEST_F(JobBoosts, ACraftBoostHalvesEachRunAndChainsTheBoostedEnds) {
    Boost("Fast");
    auto job = Job("Craft", "Craft", 100, 1);
    auto* craft = dynamic_cast<Orv::Jobs::CraftJob*>(job.get());
    ASSERT_TRUE(craft);
    // A boost of 100 percent divides the run by 2, so 100 s become 50. One repeat makes two such
    // runs, 100 s in all.
    EXPECT_EQ(craft->GetDuration(At(0)), 50u);
    EXPECT_EQ(craft->GetAllJobDuration(At(0)), 100u);
    // Each end is reckoned from the end before it, which puts the dates at 0, 50 and 100.
    const auto dates = craft->GetAllJobDates(At(0));
    ASSERT_EQ(dates.size(), 3u);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        EXPECT_NEAR((dates[i] - At(0)).TotalSeconds(), 50.0 * double(i), 0.01) << i;
    }
    EXPECT_NEAR(craft->GetProgress(At(25)), 0.5f, 1e-4);
    EXPECT_NEAR(craft->GetAllJobProgress(At(50)), 0.5f, 1e-4);
    EXPECT_NEAR(craft->GetAllJobProgress(At(100)), 1.0f, 1e-4);

    // This is a Craft job as well, so the boost's target is matched with the recipe's id and not
    // with the job type.
    auto other = Job("Craft", "Early", 100);
    EXPECT_EQ(other->GetDuration(At(0)), 100u) << "the boost names another recipe";
}

TEST_F(JobBoosts, BoostRepliesUpdateTheCalendarAndAnnounceTheChange) {
    Orv::Jobs::LatentJobEventManager events;
    std::vector<bool> announced;
    // Keeps the isNew flag of every announcement in order, so one vector shows both how many there
    // were and of what kind.
    events.AddListener<Orv::Jobs::BoostJobUpdatedEvent>(
        [&](const Orv::Jobs::BoostJobUpdatedEvent& ev) { announced.push_back(ev.isNew); });
    auto job = Job("Boost", "Craft", 100);
    job->eventManager = &events;
    // The reply names the boost in event_id, and unique_id tells this event apart in the calendar.
    const auto start = Engine::Json::Parse(R"({"unique_id": "b1", "event_id": "Fast", "type": "boost", "start": )" +
                                           std::to_string(kStart) + R"(, "duration": 600})");
    Engine::LogCapture log;

    job->ProcessReceivedStartData(&start);
    EXPECT_EQ(calendar->GetEventCount(), 1);
    ASSERT_TRUE(calendar->FindEvent("Fast"));
    EXPECT_EQ(calendar->FindEvent("Fast")->uniqueID, "b1");
    EXPECT_EQ(announced, std::vector<bool>{true});
    EXPECT_FALSE(log.Contains("unexpected"));

    // The same start again finds its event already in the calendar. The mismatch is logged, but
    // the change is announced as new all the same: the flag follows the kind of reply, a start,
    // and not what the calendar held.
    job->ProcessReceivedStartData(&start);
    EXPECT_TRUE(log.Contains("calender event new or updated status is unexpected: True != False"));
    EXPECT_EQ(announced, (std::vector<bool>{true, true}));

    // Repeat data is handled by the repeatable class, hence the cast. On a reference it throws if
    // the job is of another kind.
    dynamic_cast<RepeatableLatentJob&>(*job).ProcessReceivedRepeatData(&start);
    job->ProcessReceivedCancelData(&start);
    EXPECT_EQ(announced, (std::vector<bool>{true, true, false, false})) << "a known event is an update";

    announced.clear();
    // The last reply is an object but lacks most of its fields. Such data is logged and dropped
    // whole: there is no announcement, and the calendar keeps its single event.
    for (const char* bad : {"[]", "{}", "5", R"({"unique_id": "b2"})"}) {
        SCOPED_TRACE(bad);
        // Cleared for each reply, so that a message left by the one before cannot pass for this
        // one's.
        log.Clear();
        const auto data = Engine::Json::Parse(bad);
        job->ProcessReceivedStartData(&data);
        EXPECT_TRUE(log.Contains("boost job update data is not a valid dictionary: "));
    }
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(calendar->GetEventCount(), 1);

    log.Clear();
    const auto unknown = Engine::Json::Parse(R"({"unique_id": "b3", "event_id": "Nope", "type": "boost", "start": )" +
                                             std::to_string(kStart) + R"(, "duration": 600})");
    job->ProcessReceivedStartData(&unknown);
    EXPECT_TRUE(log.Contains("DATA ERROR: missing boost: Nope"));
    EXPECT_EQ(announced, std::vector<bool>{true}) << "a missing row is logged and the event still goes on";
}

} // namespace

// A build runs faster under the build boosts of its own building, and only while they run.
TEST_F(JobArithmetic, ABuildIsShortenedByTheBoostsOfItsBuilding) {
    BoostCalendar calendar(
        R"([{"ID": "Fast", "Type": "Automatic", "BuffType": "Build_Perc", "BoostResultValue1": "100",
                                "BoostResultValue2": "BLD_X"}])");
    using Orv::Jobs::BuildJob;
    EXPECT_EQ(BuildJob::GetBoostedDuration("BLD_X", At(0), 3600), 3600u) << "no boost running";
    // The windows are 0 to 600 and 100000 to 200000, leaving a gap in which the building has no
    // boost.
    calendar.Add("Fast", At(0), 600);
    calendar.Add("Fast", At(100000), 100000);
    // A boost of 100 percent does two seconds' work in one. In the first case its 600 s do 1200 s
    // of work and the other 2400 run at normal speed, 3000 in all. Halves go to the even
    // neighbour: 5 / 2 = 2.5 gives 2, and 3 / 2 = 1.5 also gives 2.
    const struct {
        const char* what;
        const char* house;
        std::int64_t start;
        std::uint32_t secs;
        std::uint32_t boosted;
    } cases[] = {
        {"boosted for its first 600 s", "BLD_X", 0, 3600, 3000},
        {"boosted throughout", "BLD_X", 100000, 3600, 1800},
        {"another building", "BLD_Y", 100000, 3600, 3600},
        {"after the boost", "BLD_X", 700, 3600, 3600},
        {"a half second rounds to even, down", "BLD_X", 100000, 5, 2},
        {"a half second rounds to even, up", "BLD_X", 100000, 3, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildJob::GetBoostedDuration(c.house, At(c.start), c.secs), c.boosted) << c.what;
    }

    // The job asks for its own building's boosts.
    OrvCore::JobHouseList list;
    // Both tables are set before Populate, so that they are in place when the houses and their
    // jobs are made.
    list.jobHouseDataManager = &BuildingDataManager::Instance();
    list.latentJobDataManager = &BuildingJobDataManager::Instance();
    list.Populate(
        Engine::Json::Parse(R"([{"UniqueID": "h1", "BaseDataID": "BLD_X", "Level": 1, "ActiveJobList": [
        {"unique_id": "b1", "data_id": "Two", "type": "Build", "start_time": )" +
                            std::to_string(kStart + 100000) + R"(, "duration": 3600}]},
        {"UniqueID": "h2", "BaseDataID": "BLD_Y", "Level": 1, "ActiveJobList": [
        {"unique_id": "b2", "data_id": "Two", "type": "Build", "start_time": )" +
                            std::to_string(kStart + 100000) + R"(, "duration": 3600}]}])")
            .as_array());
    // The jobs belong to the list, and these pointers only look into it. Both builds have the same
    // row and start, so the building is all that can make their durations differ.
    const LatentJob* boosted = list.GetJobHouse("h1")->GetJob("b1");
    const LatentJob* plain = list.GetJobHouse("h2")->GetJob("b2");
    ASSERT_TRUE(boosted && plain);
    EXPECT_EQ(boosted->GetDuration(), 1800u);
    EXPECT_EQ(plain->GetDuration(), 3600u);
    // After 900 s the boosted build is at 900 / 1800, and the other at 900 / 3600. Progress is
    // measured against the shortened duration, not the 3600 s in the record.
    EXPECT_FLOAT_EQ(boosted->GetProgress(At(100900)), 0.5f);
    EXPECT_FLOAT_EQ(boosted->GetProgress(At(100450)), 0.25f);
    EXPECT_FLOAT_EQ(plain->GetProgress(At(100900)), 0.25f);
}
