// The side-bar links table: its windows (validity, the weekly shift, the exclusive end), the row
// readers (types, locations, the offer of an offer link, the links that fail the load), the
// active links' filter and order; and the link button's bind margin, expiry and advert timer.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "home/sidebar/SidebarLinkButton.h"
#include "home/sidebar/SidebarLinkDataManager.h"
#include "home/sidebar/SidebarLinksColumn.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"

namespace {

using Engine::DateTime;

// Fixture for the link table, its buttons and its columns. The table manager, the tutorial flag
// and the clock source are static state that outlives a test, so TearDown puts back all three. The
// world is a member: it exists before SetUp runs and is still there when TearDown unloads the
// table.
class SidebarLinks : public ::testing::Test {
protected:
    // The manager gives out no links while this flag is false, as the end of the ordering test
    // shows, so the tests start with the first run done.
    void SetUp() override { TutorialController::sFTUEComplete = true; }
    void TearDown() override {
        TutorialController::sFTUEComplete.reset();
        SidebarLinkDataManager::Instance().Unload();
        // The source set by SetNow captures this fixture and has to go before the fixture is
        // destroyed, or a later time query would read a dead object.
        DateTime::SetUtcNowSource(nullptr);
    }
    // Fixes the clock at a UTC time. The source reads now_ when it is called, so a second SetNow
    // moves the clock, and nothing else makes it advance.
    void SetNow(DateTime now) {
        now_ = DateTime::SpecifyKind(now, Engine::DateTimeKind::Utc);
        DateTime::SetUtcNowSource([this] { return now_; });
    }
    // Replaces the whole table with the given JSON array and returns the first row, or null when
    // no row was kept. Tests with several rows ignore the result and index the database, which
    // keeps the order of the JSON.
    SidebarLinkData* Load(const std::string& rows) {
        TableRows::Reload(SidebarLinkDataManager::Instance(), rows);
        return SidebarLinkDataManager::Instance().GetDatabase().empty()
                   ? nullptr
                   : SidebarLinkDataManager::Instance().GetDatabase().front();
    }
    // Reduces the manager's answer to IDs without sorting them, so comparing with a vector checks
    // the order as well as the choice of links.
    std::vector<std::string> Active(int location, SidebarLinkType type) {
        std::vector<std::string> ids;
        for (SidebarLinkData* row : SidebarLinkDataManager::Instance().GetActiveLinks(location, type)) {
            ids.push_back(row->ID());
        }
        return ids;
    }

    Engine::Testing::World world;
    DateTime now_;
};

// One row is loaded per case and its kept windows are counted. Equal start and end times are
// refused like reversed ones, so the start must be strictly earlier.
TEST_F(SidebarLinks, AWindowNeedsAStartBeforeItsEndAndABadEntryIsLoggedAndLeftOut) {
    struct Case {
        const char* schedules;
        std::size_t kept;
        const char* logged;
    };
    const Case cases[] = {
        {R"([["06/01/2026 00:00:00", "06/02/2026 00:00:00"]])", 1, ""},
        {R"([["06/01/2026 00:00:00", "06/02/2026 00:00:00", true]])", 1, ""},
        {R"([["06/01/2026 00:00:00", "06/01/2026 00:00:00"]])", 0, "sidebar link schedule entry is not valid"},
        {R"([["06/02/2026 00:00:00", "06/01/2026 00:00:00"]])", 0, "sidebar link schedule entry is not valid"},
        {R"([["06/01/2026 00:00:00"]])", 0, "sidebar link schedule entry is not valid"},
        {R"([["soon", "06/02/2026 00:00:00"]])", 0, "sidebar link schedule entry is not valid"},
        {R"([[]])", 0, "DATA ERROR: schedule parse error - "},
        // What was read before the bad repeat stands, judged as any window.
        {R"([["06/01/2026 00:00:00", "06/02/2026 00:00:00", "yes"]])", 1, "DATA ERROR: schedule parse error - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.schedules);
        // A new capture for each case, so that a message from one case is not taken for that of
        // the next.
        Engine::LogCapture log;
        SidebarLinkData* row = Load(std::string(R"([{"ID": "A", "LinkUri": "dat.action.store", "Schedules": )") +
                                    c.schedules + "}]");
        // The row itself must survive even where kept is 0: a bad window costs the link that
        // window, not its place in the table.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Schedules.size(), c.kept);
        // An empty logged text skips the log check; it does not claim that the log stayed silent.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged));
        }
    }
}

// A repeating window counts by its place in the week, not by its date. 5 June 2026 is 1673 days
// before 3 January 2031, which is 239 whole weeks, so the window written for 2031 falls on Friday
// 5 June 18:00 to Sunday 7 June 18:00. The second window does not repeat and lies inside that
// weekend.
TEST_F(SidebarLinks, ARepeatingWindowYearsAheadIsActiveEveryWeekUpToItsExclusiveEnd) {
    // Friday 18:00 to Sunday 18:00, written for 2031.
    SidebarLinkData* row = Load(R"([{"ID": "W", "LinkUri": "dat.action.store",
        "Schedules": [["01/03/2031 18:00:00", "01/05/2031 18:00:00", true],
                      ["06/06/2026 10:00:00", "06/06/2026 11:00:00"]]}])");
    ASSERT_NE(row, nullptr);
    struct Case {
        DateTime at;
        bool active;
    };
    // The seconds around both edges show that the start belongs to the window and the end does
    // not. The last case is the Friday after, when the same window is open again.
    const Case cases[] = {
        {DateTime(2026, 6, 5, 17, 59, 59), false},
        {DateTime(2026, 6, 5, 18, 0, 0), true},
        {DateTime(2026, 6, 6, 12, 0, 0), true},
        {DateTime(2026, 6, 7, 17, 59, 59), true},
        {DateTime(2026, 6, 7, 18, 0, 0), false},
        {DateTime(2026, 6, 12, 20, 0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.ToString());
        EXPECT_EQ(row->IsActive(c.at), c.active);
    }
    // Both windows active: the earlier start and the later end.
    const DateTime both(2026, 6, 6, 10, 30, 0);
    // Saturday 10:30 lies in both windows. The starts are Friday 18:00 and Saturday 10:00, the
    // ends Sunday 18:00 and Saturday 11:00, so the answer spans Friday 18:00 to Sunday 18:00.
    EXPECT_EQ(row->GetActiveStart(both), DateTime(2026, 6, 5, 18, 0, 0));
    EXPECT_EQ(row->GetActiveEnd(both), DateTime(2026, 6, 7, 18, 0, 0));
    // On Thursday 4 June no window is open, and the result is an empty optional, not some default
    // date that a caller might take for a start.
    EXPECT_FALSE(row->GetActiveStart(DateTime(2026, 6, 4, 0, 0, 0)).has_value());
}

// Most faults in a row are tolerated: an unknown type becomes None and an unknown location is
// logged and skipped. A link that cannot be parsed is different, because it makes the load report
// an error.
TEST_F(SidebarLinks, RowsReadTheirTypeLocationsAndOfferAndABadLinkFailsTheLoad) {
    Engine::LogCapture log;
    Load(R"([
        {"ID": "T1", "Type": "nonoffer", "LinkUri": "dat.action.store"},
        {"ID": "T2", "Type": "2", "LinkUri": "dat.action.store"},
        {"ID": "T3", "Type": "Bogus", "LinkUri": "dat.action.store"},
        {"ID": "T4", "LinkUri": "dat.Action.OFFER/Offer_A/more", "Locations": ["Home", " Map", "Moon"]},
        {"ID": "T5", "LinkUri": "dat.action.store", "Locations": []}])");
    const auto& rows = SidebarLinkDataManager::Instance().GetDatabase();
    // An assert, since the lines below index the rows and would read past the end of a shorter
    // table.
    ASSERT_EQ(rows.size(), 5u);
    // A type may be written as a name in any case, as in "nonoffer", or as its number, as in "2".
    // Text that is neither gives None.
    EXPECT_EQ(rows[0]->Type, SidebarLinkType::NonOffer);
    EXPECT_EQ(rows[1]->Type, SidebarLinkType::RewardedVideo);
    EXPECT_EQ(rows[2]->Type, SidebarLinkType::None);
    EXPECT_EQ(rows[0]->OfferLocationConditions, SidebarLinkLocation::All) << "no Locations: everywhere";
    // The leading space in " Map" is ignored, and "Moon" does not cost the row its two good
    // locations.
    EXPECT_EQ(rows[3]->OfferLocationConditions, SidebarLinkLocation::Home | SidebarLinkLocation::Map);
    EXPECT_TRUE(log.Contains("SBL ID[T4]   Condition information is not Valid!! [Moon]"));
    // The offer is the path part after the action: "dat.Action.OFFER/Offer_A/more" gives
    // "Offer_A". The action is matched without regard to case, the ID keeps its own, and what
    // follows the next slash is dropped.
    EXPECT_EQ(rows[3]->OfferId, "Offer_A");
    EXPECT_EQ(rows[0]->OfferId, "");
    // Absent and empty lists mean opposite things: T1 has no Locations and gets All, while T5 has
    // an empty list and gets 0, which supports no place.
    EXPECT_EQ(rows[4]->OfferLocationConditions, 0) << "an empty list: no location";
    EXPECT_FALSE(rows[4]->SupportsLocation(SidebarLinkLocation::Home));
    // T4 names no icon, so its texture path is the bare folder. Code that loads icons cannot take
    // a non-empty path to mean that there is a picture.
    EXPECT_EQ(rows[3]->IconTexture, "UI/SidebarLinks/");

    EXPECT_NE(TableRows::LoadError(SidebarLinkDataManager::Instance(), R"([{"ID": "U", "LinkUri": "not a link"}])"), "");
}

// The clock stands at Saturday 12:00 and one table serves all the queries. Late is written first
// and Early second, so the expected order can come from the starts alone and not from the table.
TEST_F(SidebarLinks, ActiveLinksKeepTheirTypeAndLocationAndComeInTheOrderOfTheirStarts) {
    SetNow(DateTime(2026, 6, 6, 12, 0, 0));
    Load(R"([
        {"ID": "Late", "Type": "NonOffer", "LinkUri": "dat.action.store", "Schedules": [["06/06/2026 11:00:00", "06/07/2026 00:00:00"]]},
        {"ID": "Early", "Type": "NonOffer", "LinkUri": "dat.action.road", "Schedules": [["06/01/2026 00:00:00", "06/07/2026 00:00:00"]]},
        {"ID": "Untyped", "LinkUri": "dat.action.road", "Schedules": [["06/02/2026 00:00:00", "06/07/2026 00:00:00"]]},
        {"ID": "MapOnly", "Type": "NonOffer", "LinkUri": "dat.action.road", "Locations": ["Map"], "Schedules": [["06/01/2026 00:00:00", "06/07/2026 00:00:00"]]},
        {"ID": "Expired", "Type": "NonOffer", "LinkUri": "dat.action.road", "Schedules": [["06/01/2026 00:00:00", "06/06/2026 12:00:00"]]},
        {"ID": "Offer", "Type": "Offer", "LinkUri": "dat.action.offer/Offer_None", "Schedules": [["06/01/2026 00:00:00", "06/07/2026 00:00:00"]]}])");
    // MapOnly fails on its place, Offer on its type, and Expired because its window ends exactly
    // at 12:00, which is already outside. The untyped row does answer to NonOffer. The starts left
    // are 1 June, 2 June and 6 June 11:00.
    EXPECT_EQ(Active(SidebarLinkLocation::Home, SidebarLinkType::NonOffer),
              (std::vector<std::string>{"Early", "Untyped", "Late"}));
    // Early and MapOnly start at the same moment and are expected in table order.
    EXPECT_EQ(Active(SidebarLinkLocation::Map, SidebarLinkType::NonOffer),
              (std::vector<std::string>{"Early", "MapOnly", "Untyped", "Late"}));
    // Asking for None finds the untyped row and leaves out the typed ones, so None is no wildcard.
    EXPECT_EQ(Active(SidebarLinkLocation::Home, SidebarLinkType::None), (std::vector<std::string>{"Untyped"}));
    EXPECT_TRUE(Active(SidebarLinkLocation::Home2, SidebarLinkType::Offer).empty()) << "its offer row is missing";

    TutorialController::sFTUEComplete = false;
    // Table and clock are unchanged and All is asked for, so the empty answer can come from the
    // flag alone.
    EXPECT_TRUE(Active(SidebarLinkLocation::Home, SidebarLinkType::All).empty()) << "before the first run is done";
}

// LinkDate is the pair that the links are ordered by. By start alone the video of 1 January would
// come before the plain link of 1 February; its type outweighs that. Both directions are checked,
// because a sort needs an ordering in which two entries cannot each be less than the other.
TEST_F(SidebarLinks, ARewardedVideoSortsLastUnlessAdvertsArePreferred) {
    SidebarLinkData video, plain;
    video.Type = SidebarLinkType::RewardedVideo;
    plain.Type = SidebarLinkType::NonOffer;
    const SidebarLinkDataManager::LinkDate early{&video, DateTime(2026, 1, 1, 0, 0, 0)};
    const SidebarLinkDataManager::LinkDate late{&plain, DateTime(2026, 2, 1, 0, 0, 0)};
    EXPECT_TRUE(late < early) << "the video goes last whatever its start";
    EXPECT_FALSE(early < late);
}

// Ticks are given their times by hand, so the advert timer and the window's end can be checked to
// the half second. At 12:00:00 the link Soon has 20 s left and Ad has 300 s.
TEST_F(SidebarLinks, AButtonBindsOutsideTheMarginCountsItsAdvertFromItsFirstVisibleFrameAndExpires) {
    SetNow(DateTime(2026, 6, 6, 12, 0, 0));
    Load(R"([
        {"ID": "Soon", "LinkUri": "dat.action.store", "Schedules": [["06/01/2026 00:00:00", "06/06/2026 12:00:20"]]},
        {"ID": "Ad", "LinkUri": "dat.action.store", "Text": "", "Duration": 60, "ShowTimer": true,
         "Schedules": [["06/01/2026 00:00:00", "06/06/2026 12:05:00"]]}])");
    const auto& rows = SidebarLinkDataManager::Instance().GetDatabase();
    auto* soon = Engine::GameObject::Create("Soon")->AddComponent<SidebarLinkButton>();
    soon->Populate(rows[0], SidebarLinkLocation::Home);
    EXPECT_EQ(soon->data, nullptr) << "20 s left is inside the 30 s margin";
    // The flag is set although no row was bound, so isDataSet alone does not tell that data can be
    // used; data has to be checked for null as well.
    EXPECT_TRUE(soon->isDataSet);

    auto* ad = Engine::GameObject::Create("Ad")->AddComponent<SidebarLinkButton>();
    // Switched off before Populate, so that binding the row and showing the button are separate
    // moments.
    ad->gameObject()->SetActive(false);
    ad->Populate(rows[1], SidebarLinkLocation::Home);
    ASSERT_EQ(ad->data, rows[1]);
    // Populated long before it shows: the advert timer waits for the first visible frame.
    const DateTime shown(2026, 6, 6, 12, 1, 0);
    std::vector<std::string> journey;
    // The listener captures a local vector by reference, so it must be unsubscribed before this
    // test returns.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    ad->Tick(shown);
    // The 60 s of Duration run from the first tick at 12:01:00 to 12:02:00. Counted from Populate
    // at 12:00:00 they would already be over when the button shows.
    EXPECT_EQ(ad->advertTimerEnd, shown.AddSeconds(60));
    ad->Tick(shown.AddSeconds(58.5));
    EXPECT_FALSE(ad->advertTimerExpired);
    // At 58.5 s there are 1.5 s left, which count as 1 whole second. At 59.5 s the remaining 0.5 s
    // count as 0, and that is the expiry.
    EXPECT_EQ(ad->advertTimer, 1);
    ad->Tick(shown.AddSeconds(59.5));
    EXPECT_TRUE(ad->advertTimerExpired) << "less than a whole second left";
    // The window's end drops the row.
    ad->Tick(DateTime(2026, 6, 6, 12, 4, 59, 500));
    EXPECT_FALSE(ad->isDataSet);
    Engine::Journey::lineLogged().Unsubscribe(token);
    // Four ticks leave two lines: showing is logged once, and the advert timer running out logs
    // nothing of its own. "Expired" stands for the end of the window.
    EXPECT_EQ(journey, (std::vector<std::string>{"sidebar link Ad shown", "sidebar link Ad expired"}));
}

// The home's links: one at a time, in the place it shares with the contract bag. The first link
// shows only while the bag is away and goes at once when the bag shows; it keeps its place when
// its advert timer runs out (the next link waits for it to end), and the next one takes it then.
TEST_F(SidebarLinks, TheHomeShowsItsFirstLinkOnlyWhileTheContractBagIsAwayAndKeepsItUntilItEnds) {
    SetNow(DateTime(2026, 6, 6, 12, 0, 0));
    Load(R"([
        {"ID": "First", "LinkUri": "dat.action.store", "Duration": 30, "Locations": ["Home"],
         "Schedules": [["06/01/2026 00:00:00", "06/06/2026 12:10:00"]]},
        {"ID": "Second", "LinkUri": "dat.action.store", "Duration": 30, "Locations": ["Home"],
         "Schedules": [["06/02/2026 00:00:00", "06/30/2026 00:00:00"]]}])");
    Engine::GameObject* bag = Engine::GameObject::Create("ContractBag");
    auto* column = Engine::GameObject::Create("Links")->AddComponent<SidebarLinksColumn>();
    // The column is switched off while its fields are set, because it makes its buttons on being
    // switched on: both exist right after SetActive(true). Fields set later would miss that
    // moment.
    column->gameObject()->SetActive(false);
    column->location = SidebarLinkLocation::Home;
    column->type = SidebarLinkType::NonOffer;
    // One place for two links. Both get a button, and the second stays hidden until the place is
    // free.
    column->maxVisible = 1;
    column->rotates = false;
    column->sharedPlace.Reset(bag);
    column->gameObject()->SetActive(true);
    ASSERT_EQ(column->buttons.size(), 2u);
    // A link counts as shown when its button's root is active and still has a row; a button that
    // has lost its row is left out.
    const auto shown = [&] {
        std::vector<std::string> ids;
        for (const auto& b : column->buttons) {
            if (b && b->Root()->activeSelf() && b->data) {
                ids.push_back(b->data->ID());
            }
        }
        return ids;
    };
    using Ids = std::vector<std::string>;
    // The same moment as the fixed clock, which stays at 12:00:00 throughout; time passes through
    // the argument of Step.
    const DateTime start(2026, 6, 6, 12, 0, 0);
    // The steps run on one column, so each builds on those before it and their order matters.
    // First appears at second 1 with a 30 s advert, which is over by second 40. Its window ends at
    // 12:10:00, which is second 600; that step shows nothing, and Second comes with the next one.
    const struct Step {
        double seconds; // after start
        bool bagShown;
        Ids links;
    } steps[] = {
        {0, true, {}},                // the bag holds the place
        {1, false, {"First"}},        // the bag goes: the first link comes
        {40, false, {"First"}},       // its advert timer ran out, and it stays
        {41, true, {}},               // the bag is back: the link goes at once
        {42, false, {"First"}},
        {600, false, {}},             // the first link's window ends
        {601, false, {"Second"}},     // and the next one takes its place
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        // The bag changes before the step, so that the same step already has to react to it.
        bag->SetActive(step.bagShown);
        column->Step(start.AddSeconds(step.seconds));
        EXPECT_EQ(shown(), step.links);
    }
}

// Four like rows for three places. The column's own three-place default is used here, while the
// home test above sets one place.
TEST_F(SidebarLinks, TheCampaignColumnsSparklesComeOneAfterAnotherForItsPlaces) {
    SetNow(DateTime(2026, 6, 6, 12, 0, 0));
    std::string rows = "[";
    for (int i = 0; i < 4; ++i) {
        // The comma goes before every row but the first, which keeps the joined text a valid JSON
        // array.
        rows += std::string(i ? "," : "") + R"({"ID": "L)" + std::to_string(i) +
                R"(", "LinkUri": "dat.action.store", "Duration": 30, "Locations": ["Map"],
                    "Schedules": [["06/01/2026 00:00:00", "06/30/2026 00:00:00"]]})";
    }
    Load(rows + "]");
    auto* column = Engine::GameObject::Create("Column")->AddComponent<SidebarLinksColumn>();
    column->gameObject()->SetActive(false);
    column->location = SidebarLinkLocation::Map;
    column->type = SidebarLinkType::All;
    column->sidebarSparkleDelay = 0.5f;
    column->gameObject()->SetActive(true);
    ASSERT_EQ(column->buttons.size(), 4u);
    // A button without a sparkle object reads as not sparkling, so the result has one entry for
    // each button in column order.
    const auto sparkling = [&] {
        std::vector<bool> on;
        for (const auto& b : column->buttons) {
            on.push_back(b->basicSparkleFX && b->basicSparkleFX->activeSelf());
        }
        return on;
    };
    // 0.5, 1.0 and 1.5 s for the three places; the fourth link waits unseen.
    world.StepSeconds(0.6f);
    EXPECT_EQ(sparkling(), (std::vector<bool>{true, false, false, false}));
    world.StepSeconds(1.0f);
    // 1.6 s have passed in all, which is beyond the delays of 1.0 and 1.5 s for the second and
    // third places.
    EXPECT_EQ(sparkling(), (std::vector<bool>{true, true, true, false}));
}

// The map column shows three links; a hidden fourth one whose window ends is dropped without
// ever showing, and the three shown ones keep their places.
TEST_F(SidebarLinks, TheCampaignColumnDropsAHiddenLinkWhoseWindowEnds) {
    SetNow(DateTime(2026, 6, 6, 12, 0, 0));
    // The starts lie an hour or more apart, which fixes the order and puts Ends fourth, behind the
    // three places. A Duration of 3600 s outlasts the 601 s of the test, so no advert timer can
    // run out and confuse the result.
    Load(R"([
        {"ID": "L0", "LinkUri": "dat.action.store", "Duration": 3600, "Locations": ["Map"], "Schedules": [["06/01/2026 00:00:00", "06/30/2026 00:00:00"]]},
        {"ID": "L1", "LinkUri": "dat.action.store", "Duration": 3600, "Locations": ["Map"], "Schedules": [["06/01/2026 01:00:00", "06/30/2026 00:00:00"]]},
        {"ID": "L2", "LinkUri": "dat.action.store", "Duration": 3600, "Locations": ["Map"], "Schedules": [["06/01/2026 02:00:00", "06/30/2026 00:00:00"]]},
        {"ID": "Ends", "LinkUri": "dat.action.store", "Duration": 3600, "Locations": ["Map"], "Schedules": [["06/02/2026 00:00:00", "06/06/2026 12:10:00"]]}])");
    auto* column = Engine::GameObject::Create("Column")->AddComponent<SidebarLinksColumn>();
    column->gameObject()->SetActive(false);
    column->location = SidebarLinkLocation::Map;
    column->type = SidebarLinkType::All;
    column->gameObject()->SetActive(true);
    ASSERT_EQ(column->buttons.size(), 4u);
    // With shownOnly false this lists all the buttons that have a row, including the hidden one,
    // so the two calls tell "waiting" from "gone".
    const auto ids = [&](bool shownOnly) {
        std::vector<std::string> out;
        for (const auto& b : column->buttons) {
            if (b && b->data && (!shownOnly || b->isButtonShown)) {
                out.push_back(b->data->ID());
            }
        }
        return out;
    };
    using Ids = std::vector<std::string>;
    std::vector<std::string> journey;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    const DateTime start(2026, 6, 6, 12, 0, 0);
    column->Step(start);
    column->Step(start.AddSeconds(1));
    EXPECT_EQ(ids(true), (Ids{"L0", "L1", "L2"}));
    EXPECT_EQ(ids(false), (Ids{"L0", "L1", "L2", "Ends"}));

    // 600 s is 12:10:00, the exclusive end of the hidden link's window. By the step after it the
    // button must have left the list.
    column->Step(start.AddSeconds(600));
    column->Step(start.AddSeconds(601));
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(column->buttons.size(), 3u) << "the ended link is removed";
    EXPECT_EQ(ids(true), (Ids{"L0", "L1", "L2"}));
    // The journal covers all four steps, so a short appearance between two checks would be found
    // too.
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "sidebar link Ends shown"), 0) << "it never showed";
}

} // namespace
