// Racing skills and their scripts, race scoring and the race statistics record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/TableRows.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "modes/racing/scoring/RacingBattleStats.h"
#include "modes/racing/scoring/RacingScoring.h"
#include "modes/racing/skills/RacingSkillScriptBase.h"
#include "modes/racing/skills/RacingSkillsScripts.h"
#include "session/player/QFPVEProgressionData.h"

namespace {

using QTEResult = ZUProto::RacingGame::QTEResult;

// A kart that writes down what the scripts ask of it.
class RecordingKart : public RacingSkillKart {
public:
    // The seed fixes the kart's random stream, so two karts built with the same seed draw the same
    // rolls, and a test that doesn't care about chance can leave it at 1.
    explicit RecordingKart(bool user, int seed = 1) : user_(user), rules_(seed) {}
    bool IsUserControlledKart() const override { return user_; }
    // Each call adds an entry, so a turbo of zero length still counts as one. The check on fromPad
    // makes a test fail if a script asks for its turbo as if it came from a pad.
    void ApplyTurboEffect(float baseDuration, bool fromPad) override {
        turbos.push_back(baseDuration);
        EXPECT_FALSE(fromPad);
    }
    void AddSpecialTurboChargeAmount(float amount) override { charge += amount; }
    // Handed out by reference, so each roll moves this kart's own stream on and leaves the streams
    // of other karts alone.
    Engine::RandomStream& RulesRandom() override { return rules_; }

    std::vector<float> turbos;
    float charge = 0;

private:
    bool user_;
    Engine::RandomStream rules_;
};

// Load takes the rows as the text of a JSON array. Row dereferences what GetData returns, so the
// id must be among the rows loaded before.
class Skills : public ::testing::Test {
protected:
    void Load(const char* rows) { TableRows::Reload(RacingSkillsDataManager::Instance(), rows); }
    static RacingSkillsData& Row(const char* id) { return *RacingSkillsDataManager::Instance().GetData(id); }
    Engine::Testing::World world;
};

// Each of the eleven scripts is asked for all eleven bonuses, 121 checks, so a script that answers
// a neighbour's bonus is caught as well as one that misses its own.
TEST_F(Skills, EveryScriptAnswersItsBonusFromValueZero) {
    using Bonus = float (RacingSkillScriptBase::*)() const;
    struct Case {
        const char* script;
        Bonus bonus;
    };
    const Case cases[] = {
        {"BoostLength", &RacingSkillScriptBase::TurboLengthBonus},
        {"BoostPadLength", &RacingSkillScriptBase::TurboPadLengthBonus},
        {"BoostPadSpeed", &RacingSkillScriptBase::TurboPadSpeedBonus},
        {"BoostSpeed", &RacingSkillScriptBase::TurboSpeedBonus},
        {"CoinPickup", &RacingSkillScriptBase::CoinPickupRadius},
        {"DriftQTE", &RacingSkillScriptBase::DriftQTEBonus},
        {"JumpQTE", &RacingSkillScriptBase::JumpQTEBonus},
        {"KnockbackReduction", &RacingSkillScriptBase::KnockbackReductionPercent},
        {"OilReduction", &RacingSkillScriptBase::OilSlowReduction},
        {"StartBonus", &RacingSkillScriptBase::PerfectStartLineBonus},
        {"SteerSpeed", &RacingSkillScriptBase::SteerSpeedBonus},
    };
    // The row's id equals its script name, so Row(c.script) finds it later. The text starts as one
    // bracket, so a size above 1 means a row is already there and a comma must come first.
    std::string rows = "[";
    for (const Case& c : cases) {
        rows += std::string(rows.size() > 1 ? "," : "") + R"({"id": ")" + c.script + R"(", "s": ")" +
                c.script + R"(", "v": [0.25]})";
    }
    Load((rows + "]").c_str());
    // The eleven scripts of the table plus QTECombo and SlimeFill, which have their own tests
    // below. Registering another script changes this number.
    EXPECT_EQ(RacingSkillScriptRegistry::Count(), 13);
    const Bonus all[] = {
        &RacingSkillScriptBase::TurboLengthBonus,   &RacingSkillScriptBase::TurboPadLengthBonus,
        &RacingSkillScriptBase::TurboPadSpeedBonus, &RacingSkillScriptBase::TurboSpeedBonus,
        &RacingSkillScriptBase::CoinPickupRadius,   &RacingSkillScriptBase::DriftQTEBonus,
        &RacingSkillScriptBase::JumpQTEBonus,       &RacingSkillScriptBase::KnockbackReductionPercent,
        &RacingSkillScriptBase::OilSlowReduction,   &RacingSkillScriptBase::PerfectStartLineBonus,
        &RacingSkillScriptBase::SteerSpeedBonus};
    for (const Case& c : cases) {
        const RacingSkillScriptBase* script = Row(c.script).ScriptRef();
        ASSERT_NE(script, nullptr) << c.script;
        // Compares addresses: the script must point back at the very row the manager hands out,
        // not at an equal copy.
        EXPECT_EQ(script->Data, &Row(c.script));
        // Its own bonus is value 0; every other bonus stays 0.
        for (Bonus b : all) {
            EXPECT_FLOAT_EQ((script->*b)(), b == c.bonus ? 0.25f : 0.0f) << c.script;
        }
    }
}

TEST_F(Skills, ARowWithoutAKnownScriptHasNone) {
    // Made before Load, so the message is caught whether the script is looked up on loading or on
    // the first ScriptRef call.
    Engine::LogCapture log;
    Load(
        R"([{"id": "Empty", "s": ""}, {"id": "Missing"}, {"id": "Unknown", "s": "Warp", "n": "!!WARP", "r": 2},
             {"id": "Values", "s": "BoostSpeed"}])");
    EXPECT_EQ(Row("Empty").ScriptRef(), nullptr);
    EXPECT_EQ(Row("Missing").ScriptRef(), nullptr);
    EXPECT_EQ(Row("Unknown").ScriptRef(), nullptr);
    EXPECT_TRUE(log.Contains("ZU: Racing skill script not found: Warp"));
    // The name and the rank in "r" are still formatted when the script is unknown.
    EXPECT_EQ(Row("Unknown").FormatFullName(), "!!WARP 2");
    // A missing value reads as 0.
    EXPECT_FLOAT_EQ(Row("Values").ScriptRef()->TurboSpeedBonus(), 0);
    // An index below the list reads as 0, like one past its end.
    EXPECT_FLOAT_EQ(Row("Values").GetScriptValue(-1), 0);
}

TEST_F(Skills, DescriptionsFillTheirValues) {
    Load(R"([{"id": "A", "d": "{0p} longer, {0} more, {1} left", "v": [0.25]},
             {"id": "B", "d": "{1p}/{1}/{0}", "v": [3, 0.125]}])");
    // A "p" after the index writes the value times 100 with a percent sign, so 0.25 gives 25%. The
    // row has no value 1, so {1} stays in the text as it is.
    EXPECT_EQ(Row("A").FormatDescription(), "25% longer, 0.25 more, {1} left");
    // Placeholders may come in a different order from the values and use one twice: 0.125 appears
    // as 12.5% and as 0.125, and the whole number 3 has no decimals.
    EXPECT_EQ(Row("B").FormatDescription(), "12.5%/0.125/3");
}

// Value 0 is the number of greens in a row and value 1 the length of the turbo. In the first case
// the yellow throws away two greens, and the three after it fire once. In the second there are
// four greens, but never three together. With a run of 1 each green fires, and with a run of 0 the
// outcome is the same.
TEST_F(Skills, QTEComboFiresAfterItsRunOfGreens) {
    Load(R"([{"id": "C3", "s": "QTECombo", "v": [3, 1.5]}, {"id": "C1", "s": "QTECombo", "v": [1, 2]},
             {"id": "C0", "s": "QTECombo", "v": [0]}])");
    const QTEResult G = QTEResult::Success_Green, Y = QTEResult::Success_Yellow;
    struct Case {
        const char* id;
        std::vector<QTEResult> results;
        std::vector<float> turbos;
    };
    const Case cases[] = {
        {"C3", {G, G, Y, G, G, G}, {1.5f}},
        {"C3", {G, G, QTEResult::Fail_Interrupted, G, G}, {}},
        {"C1", {G, Y, G}, {2, 2}},
        // Without value 1 the turbo is of zero length.
        {"C0", {G, G}, {0, 0}},
    };
    for (const Case& c : cases) {
        RacingSkillScriptBase* script = Row(c.id).ScriptRef();
        // A new state for each case keeps greens counted in one case out of the next, since both
        // C3 cases go through the same row.
        auto state = script->CreateState();
        ASSERT_NE(state, nullptr);
        RecordingKart kart(false);
        for (QTEResult r : c.results) {
            script->OnQTEExecuted(kart, state.get(), r);
        }
        EXPECT_EQ(kart.turbos, c.turbos) << c.id;
        // Without its state the script does nothing.
        script->OnQTEExecuted(kart, nullptr, G);
        // The extra green would have shown with a state: the second C3 case ends two greens into
        // its run of three, and C1 and C0 fire on a single green.
        EXPECT_EQ(kart.turbos, c.turbos) << c.id;
    }
}

TEST_F(Skills, SlimeFillRollsOnTheKartsStream) {
    // Value 0 is the chance and value 1 the charge added on a hit. A chance of 1.5 succeeds on
    // each roll, a chance of 0 on none.
    Load(
        R"([{"id": "Always", "s": "SlimeFill", "v": [1.5, 2]}, {"id": "Never", "s": "SlimeFill", "v": [0, 2]},
             {"id": "Half", "s": "SlimeFill", "v": [0.5, 1]}])");
    RecordingKart kart(false);
    for (int i = 0; i < 10; ++i) {
        Row("Always").ScriptRef()->OnHitSlimePickup(kart);
        Row("Never").ScriptRef()->OnHitSlimePickup(kart);
    }
    // Ten hits of 2 from the first row; one success of the second row would push the sum past 20.
    EXPECT_FLOAT_EQ(kart.charge, 20);
    // The same seed gives the same rolls.
    RecordingKart a(false, 42), b(false, 42);
    for (int i = 0; i < 50; ++i) {
        Row("Half").ScriptRef()->OnHitSlimePickup(a);
        Row("Half").ScriptRef()->OnHitSlimePickup(b);
    }
    EXPECT_EQ(a.charge, b.charge);
    // Each success adds 1, so the charge counts successes out of 50 rolls. The two strict bounds
    // show that some rolls succeed and some fail, and the fixed seed keeps the outcome the same
    // from run to run.
    EXPECT_GT(a.charge, 0);
    EXPECT_LT(a.charge, 50);
}

// Five triggers give two callouts: the yellow start earns no bonus to show, the computer's green
// start is not the player's, and the last boost comes after the race is marked as the home
// screen's.
TEST_F(Skills, OnlyThePlayersKartShowsCalloutsAndNotInTheHomeScreenRace) {
    Load(
        R"([{"id": "Start", "s": "StartBonus", "v": [0.1]}, {"id": "Boost", "s": "BoostLength", "v": [0.2]}])");
    std::vector<std::string> shown;
    RacingSkillScriptBase::SkillTriggered() = [&](const RacingSkillsData& row) { shown.push_back(row.ID()); };
    RecordingKart user(true), computer(false);
    Row("Start").ScriptRef()->OnRaceStart(user, QTEResult::Success_Yellow);
    Row("Start").ScriptRef()->OnRaceStart(user, QTEResult::Success_Green);
    Row("Start").ScriptRef()->OnRaceStart(computer, QTEResult::Success_Green);
    Row("Boost").ScriptRef()->OnTurboBoost(user);
    // The calls before this run without a race controller and still show their callouts. The
    // script isn't handed the race, so it has to find this one itself.
    BattleGameZU* race = Engine::GameObject::Create("race")->AddComponent<BattleGameZU>();
    race->InFrontEnd = true;
    Row("Boost").ScriptRef()->OnTurboBoost(user);
    // The callback is shared by all scripts and holds a reference to the local list above, so it
    // must be cleared before the list goes out of scope.
    RacingSkillScriptBase::SkillTriggered() = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"Start", "Boost"}));
}

class Scoring : public ::testing::Test {
protected:
    // The rows must be loaded before Init, which takes them over. NotAnEvent matches no report, so
    // its 1000 points would stand out in a score if it were ever counted.
    void SetUp() override {
        TableRows::Reload(
            RacingScoringDataManager::Instance(),
            R"([{"id": "CoinPickup", "p": 50, "n": ""}, {"id": "OilSlick", "p": -100, "n": "!!OIL"},
                              {"id": "StartQTEPerfect", "p": 100, "n": "!!PERFECT"}, {"id": "TurboBoost", "p": 0, "n": "!!T"},
                              {"id": "CorneringQTEMiss", "p": -10, "n": "!!MISS"}, {"id": "JumpQTEGood", "p": 20, "n": "!!J"},
                              {"id": "NotAnEvent", "p": 1000}])");
        race = Engine::GameObject::Create("race")->AddComponent<BattleGameZU>();
        scoring = Engine::GameObject::Create("scoring")->AddComponent<RacingScoring>();
        scoring->Init();
        scoring->ScoreActionShown.Subscribe(
            [this](const RacingScoringData& row) { shown.push_back(row.ID()); });
    }
    Engine::Testing::World world;
    BattleGameZU* race = nullptr;
    RacingScoring* scoring = nullptr;
    std::vector<std::string> shown;
};

// The steps build on each other and can't be reordered. The first oil slick takes 100 to 0; the
// second finds 0 and leaves 0 but still pops up. No debt is carried, so the next coin gives 50.
// OnRaceFinished replaces the score instead of adding to it: 160 becomes 7.
TEST_F(Scoring, EventsTurnIntoPointsAndTheScoreNeverGoesBelowZero) {
    using S = RacingScoring;
    struct Step {
        void (*report)(S&);
        int score;
    };
    const Step steps[] = {
        {[](S& s) { s.OnCoinPickedUp(); }, 50},
        {[](S& s) { s.OnCoinPickedUp(); }, 100},
        {[](S& s) { s.OnHitOilSlick(); }, 0},
        {[](S& s) { s.OnHitOilSlick(); }, 0},
        {[](S& s) { s.OnCoinPickedUp(); }, 50},
        {[](S& s) { s.OnStartQTEDone(QTEResult::Success_Green); }, 150},
        // A failed start scores nothing; a yellow start has no row here.
        {[](S& s) { s.OnStartQTEDone(QTEResult::Fail_TooLate); }, 150},
        {[](S& s) { s.OnStartQTEDone(QTEResult::Success_Yellow); }, 150},
        // An interrupted corner is a miss.
        {[](S& s) { s.OnCorneringQTEDone(QTEResult::Fail_Interrupted); }, 140},
        {[](S& s) { s.OnJumpQTEDone(QTEResult::Success_Yellow); }, 160},
        // A row of 0 points neither scores nor pops up; events without a row score nothing.
        {[](S& s) { s.OnUseTurboBoost(); }, 160},
        {[](S& s) { s.OnHitTurboPad(); }, 160},
        {[](S& s) { s.OnRaceFinished(7); }, 7},
    };
    for (const Step& step : steps) {
        step.report(*scoring);
        // The pointer difference is the step's index, printed on failure; look at the first
        // failing step, as later ones inherit its score.
        EXPECT_EQ(scoring->CurrentScore, step.score) << &step - steps;
    }
    // Rows without a name change the score without a popup.
    EXPECT_EQ(shown, (std::vector<std::string>{"OilSlick", "OilSlick", "StartQTEPerfect", "CorneringQTEMiss",
                                               "JumpQTEGood"}));
}

TEST_F(Scoring, TheHomeScreenRaceScoresWithoutPopups) {
    // Set after SetUp has already run Init, so the flag has to be looked at when an event arrives.
    race->InFrontEnd = true;
    scoring->OnHitOilSlick();
    scoring->OnStartQTEDone(QTEResult::Success_Green);
    // The oil slick is held at 0 and the perfect start adds 100; without the floor the sum would
    // be 0.
    EXPECT_EQ(scoring->CurrentScore, 100);
    EXPECT_TRUE(shown.empty());
    // Init takes the rows again and keeps the score.
    scoring->Init();
    EXPECT_EQ(scoring->CurrentScore, 100);
}

using RacingBattle::RacingBattleStatsExtensions;
using Stats = RacingBattleStatsExtensions;

// The record is compared as written text, so moving a member fails the test even when the values
// are right. The time 48.5 is exact in a float and prints without stray digits.
TEST(RaceStatistics, TheRecordKeepsItsMemberOrderByteForByte) {
    RacingBattle::RaceCounters counters;
    // The value is itself JSON text, which is why the quotes inside trackDrops come out escaped in
    // the record.
    counters.trackPickups = std::map<std::string, std::string>{{"SoftCurrency", "[3,12]"}};
    counters.jumpGreats = 1;
    counters.driftGreats = 2;
    counters.turboUses = 3;
    // The stored score of -1, -1 and NO_TIME stands for a quest with no result yet. The
    // opponentScore written is the stored -1, not the 1 passed here.
    const auto record = Stats::CreateRacingBattleStats(2, 1, 48.5f, {-1, -1, Stats::NO_TIME}, counters);
    EXPECT_EQ(
        Engine::Json::Write(record),
        R"({"playerScore":2,"opponentScore":-1,"bestTime":48.5,"trackDrops":"{\"SoftCurrency\":\"[3,12]\"}",)"
        R"("perfectJumps":1,"perfectDrifts":2,"slimeBoosts":3})");
}

// The higher star count and the lower time win: 2 stars in 50 against a stored 3 in 45 keeps 3 and
// 45. NO_TIME loses to a real time, so a loss can't wipe out a best, while 0 stars still replace a
// stored -1.
TEST(RaceStatistics, TheStoredBestIsKept) {
    struct Case {
        const char* what;
        int stars;
        float time;
        RacingBattle::QuestScore stored;
        int playerScore;
        float bestTime;
    };
    const Case cases[] = {
        {"first win", 2, 48.5f, {-1, -1, Stats::NO_TIME}, 2, 48.5f},
        {"slower win", 2, 50.0f, {3, -1, 45.0f}, 3, 45.0f},
        {"loss after a best", 0, Stats::NO_TIME, {1, -1, 45.0f}, 1, 45.0f},
        {"loss, never won", 0, Stats::NO_TIME, {-1, -1, Stats::NO_TIME}, 0, Stats::NO_TIME},
    };
    for (const Case& c : cases) {
        const auto record = Stats::CreateRacingBattleStats(c.stars, 1, c.time, c.stored, {});
        EXPECT_EQ(record.at("playerScore").as_int64(), c.playerScore) << c.what;
        EXPECT_EQ(record.at("opponentScore").as_int64(), std::get<1>(c.stored)) << c.what;
        EXPECT_FLOAT_EQ(float(record.at("bestTime").as_double()), c.bestTime) << c.what;
        // Without a race controller there are no drops.
        EXPECT_EQ(record.at("trackDrops").as_string(), "") << c.what;
    }
}

TEST(RaceStatistics, DropsComeFromTheRaceController) {
    Engine::Testing::World world;
    // Must run before the race is created, as the drops are an empty string only while there is no
    // controller.
    EXPECT_EQ(Stats::_CreateTrackDropsString(), "");
    BattleGameZU* race = Engine::GameObject::Create("race")->AddComponent<BattleGameZU>();
    EXPECT_EQ(Stats::_CreateTrackDropsString(), R"({"SoftCurrency":"[0,0]"})");
    race->NumCoinsPickedUp = 3;
    race->TotalCoinPickups = 12;
    race->mNumTurboUses = 4;
    // This overload takes no counters and reads them from the race: the drops pair is coins picked
    // up, then coins in total, and the turbo uses become slimeBoosts.
    const auto record = Stats::CreateRacingBattleStats(1, 1, 10.0f, nullptr);
    EXPECT_EQ(record.at("trackDrops").as_string(), R"({"SoftCurrency":"[3,12]"})");
    EXPECT_EQ(record.at("slimeBoosts").as_int64(), 4);
    EXPECT_EQ(record.at("playerScore").as_int64(), 1);
}

// Each field falls back by itself: a playerScore of "x" reads as -1 while the bestTime beside it
// is kept, and a whole number such as 40 is accepted as a time. A "star" outside "stats" is
// ignored.
TEST(RaceStatistics, StoredRecordsReadWithDefaults) {
    QFPVEProgressionData prog;
    struct Case {
        const char* entry;
        RacingBattle::QuestScore score;
    };
    const Case cases[] = {
        {"null", {-1, -1, Stats::NO_TIME}},
        {R"({"star": 2})", {-1, -1, Stats::NO_TIME}},
        {R"({"stats": 5})", {-1, -1, Stats::NO_TIME}},
        {R"({"stats": {"playerScore": 2}})", {2, -1, Stats::NO_TIME}},
        {R"({"stats": {"playerScore": 3, "opponentScore": 1, "bestTime": 45.5}})", {3, 1, 45.5f}},
        {R"({"stats": {"playerScore": "x", "bestTime": 40}})", {-1, -1, 40.0f}},
    };
    for (const Case& c : cases) {
        // Kept in a named variable because the pointer passed below points into it. The entry
        // "null" is not an object and goes in as a null pointer.
        const Engine::Json::Value v = Engine::Json::Parse(c.entry);
        EXPECT_EQ(Stats::GetQuestScore(prog, v.is_object() ? &v.as_object() : nullptr), c.score) << c.entry;
    }
    // The cast picks the overload for quest data, since a bare nullptr would fit the JSON one too.
    // The extra parentheses round the expected score keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(Stats::GetQuestScore(prog, static_cast<const QuestData*>(nullptr)),
              (RacingBattle::QuestScore{-1, -1, Stats::NO_TIME}));
}

} // namespace
