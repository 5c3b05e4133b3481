// The scoring section of an event's details and its presentation on a virtual clock: which methods
// fly their points to the header and by how much, when each flight lands, how completed bonus
// tiles give way to the new bonus methods, and that the end stores the progress as seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBEPointMethodDataManager.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"
#include "events/rbe/RBEScoringSection.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using Engine::DateTime;
using TableRows::Reload;

// The manager's parse calls take a JSON array, so the test texts are written as lists even for one
// record.
Engine::Json::Array List(const std::string& text) {
    return Engine::Json::Parse(text).as_array();
}

// Runs the real manager, tables and section on a fixed clock. Each test sets a seen record and a
// current one, and the flights are read back from the journey log instead of from the animation.
class Scoring : public ::testing::Test {
protected:
    void SetUp() override {
        // The source reads the member through this, so it must be taken out again in TearDown,
        // before the fixture is destroyed.
        DateTime::SetUtcNowSource([this] { return now; });
        // Sets the server clock equal to the local one. At noon on 2 December the Rally event,
        // which runs from the 1st to the 4th, is under way.
        OrvCore::RJUtils::UpdateServerTime(now);
        RBEManager::Reset();
        // The seen progress lives in the settings store, apart from the manager, and is cleared
        // separately so that a record from an earlier test can't count as seen.
        Engine::SettingsStore::DeleteKey(RBEManager::presentedRBEKey);
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        // New1 and New2 belong to neither group below. They can reach a tile only through the
        // bonus_points of a progress record.
        Reload(RBEPointMethodDataManager::Instance(), R"([
            {"PointType": "Win", "PointTypeDescription": "Win {1} races", "CompletionCount": "1", "Score": "50"},
            {"PointType": "B30", "PointTypeDescription": "Level up", "Score": "30"},
            {"PointType": "B20", "PointTypeDescription": "Upgrade", "Score": "20"},
            {"PointType": "New1", "PointTypeDescription": "First new", "Score": "10"},
            {"PointType": "New2", "PointTypeDescription": "Second new", "Score": "10"}])");
        Reload(RBEPointMethodGroupDataManager::Instance(), R"([{"PointMethodGroup": "G", "PointType": "Win"}])");
        Reload(RBEPointMethodGroupDataBonusManager::Instance(),
               R"([{"PointMethodGroup": "B", "PointType": "B30"}, {"PointMethodGroup": "B", "PointType": "B20"}])");
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 50, "MilestoneRewards": "SoftCurrency:100"}])");
        Reload(RBESegmentDataManager::Instance(),
               R"([{"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L"}])");
        Reload(RBEEventDataManager::Instance(), R"([{"EventID": "Rally", "EventType": "Individual",
            "EventDescription": "Race all weekend", "PointMethodGroup": "G", "RBESegmentGroup": "S"}])");
        // The table row above has no times. The server's event list supplies the start and end for
        // the same EventID.
        RBEManager::Instance().ParseRBEEvents(List(R"([{"EventID": "Rally", "EventType": "Individual",
            "EventDescription": "Race all weekend", "PointMethodGroup": "G", "RBESegmentGroup": "S",
            "StartTime": "2026-12-01 12:00:00", "EndTime": "2026-12-04 12:00:00"}])"));

        Engine::GameObject* root = ScreenLayout::ScreenRoot("Details", 0);
        // The label has to exist before Build, which takes it as the target the points fly to.
        header = ScreenLayout::KeyLabel(ScreenLayout::Box("Score", root->transform(), {0, 500}, {200, 80}), "", 40);
        section = RBEScoringSection::Build(root->transform(), {0, -100}, {900, 900}, header);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. Other journey lines, such as those about rows, are left out of the
            // flights.
            if (line.rfind("rbe score ", 0) == 0) {
                flights.push_back(line);
            }
        });
        world.Step();
    }
    void TearDown() override {
        // The handler writes into this fixture's vector, so it is removed first, before the
        // manager is reset.
        Engine::Journey::lineLogged().Unsubscribe(token);
        RBEManager::Reset();
        DateTime::SetUtcNowSource({});
    }
    // The record the player saw last, then the server's current one.
    void Progress(const std::string& seen, const std::string& current) {
        // The order matters. With the key gone, the load after the first parse makes that record
        // the seen one. The second parse comes after the load and so moves only the server's side,
        // leaving a difference to present.
        Engine::SettingsStore::DeleteKey(RBEManager::presentedRBEKey);
        RBEManager::Instance().ParseRBEProgress(List("[" + seen + "]"), false);
        RBEManager::Instance().LoadRBEProgressionFromPlayerPref();
        RBEManager::Instance().ParseRBEProgress(List("[" + current + "]"), false);
    }
    // Builds the section from the seen record and plays the presentation to its end.
    void Present() {
        section->PopulateScoringDetail("Rally");
        // Cleared on every call, because a test may present several times and an old true would
        // end the wait at once.
        finished = false;
        section->StartPresentation([this] { finished = true; });
        // The wait is bounded to 1200 steps, so a presentation that never calls back fails instead
        // of hanging. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(world.StepUntil([this] { return finished; }, 1200));
    }
    std::vector<std::string> TileMethods() const {
        std::vector<std::string> ids;
        for (const auto& tile : section->ScoringTiles) {
            // A missing tile or entry reads as "?", so a gap shows up in the compared list instead
            // of crashing the test.
            ids.push_back(tile && tile->mEntry ? tile->mEntry->PointMethodID : "?");
        }
        return ids;
    }

    // The clock source reads this member on each call, so time stands still for the manager while
    // the world's steps move the animations.
    DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::Testing::World world;
    // Both pointers only refer to objects in the scene built by SetUp; the fixture does not delete
    // them.
    RGlyph::OrvRichGlyphLabel* header = nullptr;
    RBEScoringSection* section = nullptr;
    std::vector<std::string> flights;
    bool finished = false;
    int token = 0;
};

} // namespace

// A primary method flies the added completions times its score: Win going from 1 to 3 gives (3 -
// 1) * 50 = 100. A bonus flies only on its first completion, so going from 1 to 2 gives nothing
// even though the score rises. The header is written only when a flight lands, starting from the
// seen score: 50 + 100 = 150. Without a flight it stays empty.
TEST_F(Scoring, EachMethodThatPaidMoreFliesItsDifference) {
    struct Case {
        const char* name;
        std::string seen, current;
        std::vector<std::string> flights;
        std::vector<std::string> tilesAfter;
        std::string header;
    } cases[] = {
        {"a primary method won twice more",
         R"({"eventID": "Rally", "score": 50, "event_completions": {"Win": 1}})",
         R"({"eventID": "Rally", "score": 150, "event_completions": {"Win": 3}})",
         {"rbe score Rally +100"}, {"Win"}, "150"},
        {"a bonus completed for the first time, taken over by a new one",
         R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 0}})",
         R"({"eventID": "Rally", "score": 30, "bonus_points": {"New1": 0}, "bonus_completions": {"B30": 1}})",
         {"rbe score Rally +30"}, {"Win", "New1"}, "30"},
        {"a bonus completed once before and again: no flight",
         R"({"eventID": "Rally", "score": 30, "bonus_points": {"B30": 0}, "bonus_completions": {"B30": 1}})",
         R"({"eventID": "Rally", "score": 60, "bonus_points": {"B30": 0}, "bonus_completions": {"B30": 2}})",
         {}, {"Win", "B30"}, ""},
        {"a bonus still in progress without completions: no flight",
         R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 1}})",
         R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 2}})",
         {}, {"Win", "B30"}, ""},
        {"two completed bonuses and one new method: only the first tile is replaced",
         R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 0, "B20": 0}})",
         R"({"eventID": "Rally", "score": 50, "bonus_points": {"New1": 0},
             "bonus_completions": {"B30": 1, "B20": 1}})",
         {"rbe score Rally +30", "rbe score Rally +20"}, {"Win", "New1", "B20"}, "50"},
        {"a method only the server's record holds has no tile to fly from",
         R"({"eventID": "Rally", "score": 0})",
         R"({"eventID": "Rally", "score": 20, "bonus_points": {"B20": 1}, "bonus_completions": {"B20": 1}})",
         {}, {"Win"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the flights and the header of the previous case have to
        // be cleared before the next record is set.
        flights.clear();
        header->SetText("");
        Progress(c.seen, c.current);
        Present();
        EXPECT_EQ(flights, c.flights);
        // Tiles are replaced in their order for as long as new methods last. With B30 and B20
        // completed and only New1 arriving, B30 gives way and B20 stays.
        EXPECT_EQ(TileMethods(), c.tilesAfter);
        EXPECT_EQ(header->text(), c.header);
        // The end stores the server's record as seen.
        EXPECT_EQ(RBEManager::Instance().GetProgressScore("Rally"), RBEManager::Instance().GetRBEUser("Rally")->Score);
    }
}

// Adds up the steps to check the timing. The first flight is still in the air at 0.45 s and has
// landed at 0.6 s. The second has not landed at 1.05 s and has at 1.25 s, so with half a second in
// the air it starts between 0.55 s and 0.75 s.
TEST_F(Scoring, AFlightLandsAfterHalfASecondAndTheNextStartsAfterThePause) {
    Progress(R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 0, "B20": 0}})",
             R"({"eventID": "Rally", "score": 100, "event_completions": {"Win": 1},
                 "bonus_points": {"B30": 0, "B20": 0}, "bonus_completions": {"B30": 1}})");
    // B30 still in progress and completed for the first time: it did not pay before, so it flies
    // without being replaced.
    section->PopulateScoringDetail("Rally");
    // An empty callback is allowed; the end is then seen through IsPresenting.
    section->StartPresentation({});
    world.StepSeconds(0.2f);
    // Exactly one flying object: Win goes alone while B30 waits its turn. The ASSERT also guards
    // the GetChild(0) that follows.
    ASSERT_EQ(section->fxLayerParent->transform()->children().size(), 1u);
    Engine::GameObject* flying = section->fxLayerParent->transform()->GetChild(0)->gameObject();
    // At 0.2 s the flying object has grown to its largest scale.
    EXPECT_NEAR(flying->transform()->localScale().x, section->flyFXScaleMax, 0.01f);
    world.StepSeconds(0.25f);
    EXPECT_TRUE(flights.empty());
    world.StepSeconds(0.15f);
    EXPECT_EQ(flights, (std::vector<std::string>{"rbe score Rally +50"}));
    EXPECT_EQ(header->text(), "50");
    world.StepSeconds(0.45f);
    EXPECT_EQ(flights.size(), 1u);
    world.StepSeconds(0.2f);
    EXPECT_EQ(flights, (std::vector<std::string>{"rbe score Rally +50", "rbe score Rally +30"}));
    ASSERT_TRUE(world.StepUntil([this] { return !section->IsPresenting(); }, 120));
    // The header adds up what flew, 0 + 50 + 30 = 80. It does not jump to the server's score of
    // 100.
    EXPECT_EQ(header->text(), "80");
    // B30 is still listed in the current bonus_points, so its tile stays although it paid. B20 has
    // no completion and never flew.
    EXPECT_EQ(TileMethods(), (std::vector<std::string>{"Win", "B30", "B20"}));
}

// The first presentation stores the current record as seen, so the second finds no difference. The
// flights are not cleared in between, which is why the count stays at 1.
TEST_F(Scoring, OpeningAgainWithoutNewProgressFliesNothing) {
    Progress(R"({"eventID": "Rally", "score": 0})",
             R"({"eventID": "Rally", "score": 50, "event_completions": {"Win": 1}})");
    Present();
    EXPECT_EQ(flights.size(), 1u);
    Present();
    EXPECT_EQ(flights.size(), 1u);
}

TEST_F(Scoring, TilesShowWhatEachMethodPaysOnAlternateRows) {
    Progress(R"({"eventID": "Rally", "score": 0, "bonus_points": {"B30": 0, "B20": 0}})",
             R"({"eventID": "Rally", "score": 20, "bonus_points": {"B30": 0, "New1": 0},
                 "bonus_completions": {"B20": 1}})");
    section->PopulateScoringDetail("Rally");
    // One tile for the primary Win, then one for each bonus method of the seen record. New1 is
    // known only to the current record and has no tile yet.
    ASSERT_EQ(section->ScoringTiles.size(), 3u);
    const auto& win = section->ScoringTiles[0];
    // The {1} in the description is filled with the completion count, here 1.
    EXPECT_EQ(win->DescriptionText->text(), "Win 1 races");
    EXPECT_EQ(win->ScoreTexts[0]->text(), "50");
    // The Win row gives no CompletionCondition here and still gets the victory title.
    EXPECT_EQ(win->PointType->text(), OrvCore::OrvLocalization::Get("!!MISSION_TYPE_VICTORY"));
    EXPECT_TRUE(win->gameObject()->name.ends_with("_0")) << win->gameObject()->name;
    EXPECT_EQ(section->val_Description->text(), "Race all weekend");
    const std::vector<bool> odd = {true, false, true};
    for (std::size_t i = 0; i < odd.size(); ++i) {
        EXPECT_EQ(section->ScoringTiles[i]->OddRowBG->activeSelf(), odd[i]) << i;
        // B20 is already completed in the current record, but the overlay stays off until the
        // presentation runs, since the tiles are built from the seen record.
        EXPECT_FALSE(section->ScoringTiles[i]->CompletedOverlay->activeSelf()) << i;
    }
    // B20, on row 2, is completed and replaced by New1; the replaced tile keeps its row's look.
    section->StartPresentation({});
    ASSERT_TRUE(world.StepUntil([this] { return !section->IsPresenting(); }, 600));
    EXPECT_EQ(TileMethods(), (std::vector<std::string>{"Win", "B30", "New1"}));
    // The new entry takes over index 2, and with it the lit background, so the rows keep
    // alternating after the swap.
    EXPECT_EQ(section->ScoringTiles[2]->mEntry->index, 2);
    EXPECT_TRUE(section->ScoringTiles[2]->OddRowBG->activeSelf());
    EXPECT_EQ(section->ScoringTiles[2]->DescriptionText->text(), "First new");
    // The flying object must be gone at the end, or repeated openings would pile up children on
    // the layer.
    EXPECT_EQ(section->fxLayerParent->transform()->children().size(), 0u);
}

// Differs from a seen record without bonuses, which still gives the Win tile: with no record for
// the event, not even the primary method gets one. The callback must still come, or Present would
// fail.
TEST_F(Scoring, WithoutASeenRecordThereAreNoTilesAndTheEndStillStores) {
    // An empty list is loaded as the seen progress, so the score of 40 parsed afterwards exists
    // only on the server's side.
    RBEManager::Instance().ParseRBEProgress(List(R"([])"), false);
    RBEManager::Instance().LoadRBEProgressionFromPlayerPref();
    RBEManager::Instance().ParseRBEProgress(List(R"([{"eventID": "Rally", "score": 40}])"), false);
    Present();
    EXPECT_TRUE(section->ScoringTiles.empty());
    EXPECT_TRUE(flights.empty());
    // Opening the section has turned the 40 points into seen progress, so they count as the
    // starting point next time.
    EXPECT_EQ(RBEManager::Instance().GetProgressScore("Rally"), 40);
}
