// The award cell in its three forms (a PVP fame milestone, an event milestone, an event
// leaderboard rung) as current, next or missing, with or without a prize to collect; its prize
// rotation; and the milestone tile's event form on the event rewards list: its prizes one at a
// time, its claim state from the player's progress, and a claim the server grants or refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardTileScript.h"
#include "events/rbe/RBEBoardEntry.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "support/TableRows.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using OrvCore::OrvLocalization;
using ScreenLayout::Box;
using TableRows::Reload;

// Stands in for the item tile under ItemTileScript::kTemplatePath: a root with just the two
// components added here. The caller gets a new object at each call.
Engine::GameObject* BuildItemTile() {
    Engine::GameObject* root = Engine::GameObject::Create("all_item_tile");
    root->AddComponent<Engine::RectTransform>();
    root->AddComponent<ItemTileScript>();
    return root;
}

// The label starts with empty text, so an expected "" in the tests holds both for a form that
// clears the label and for one that leaves it alone.
Engine::TextLabel* Text(const char* name, Engine::Transform* parent) {
    return ScreenLayout::Label(Box(name, parent, {0, 0}, {100, 40}), "", 20);
}

// The tables, the event and the item tile template of these tests (the suites are named after the
// classes they test, so the set-up is a member of each test rather than a fixture).
class AwardCells {
public:
    // The managers are singletons, so state from an earlier test is dropped before the tables are
    // filled. The rows link by id: Rally names segment group S, its segment S1 names milestone
    // ladder L and leaderboard B. The event is parsed last, when the tables it leads to are in
    // place. Changing one of these ids breaks Rung, Bracket or Segment, which look up L, B and S1
    // by the same text.
    AwardCells() {
        RBEManager::Reset();
        Engine::SettingsStore::DeleteKey(RBEManager::presentedRBEKey);
        Reload(
            CurrencyDataManager::Instance(),
            R"([{"CurrencyID": "SoftCurrency", "CurrencyName": "Coins"}, {"CurrencyID": "HardCurrency", "CurrencyName": "Gems"},
                   {"CurrencyID": "Tickets", "CurrencyName": "Tickets"}])");
        // Four rungs listing one, two, three and four prizes at 100, 200, 300 and 400 points. The
        // tests reach them by position, 0 to 3, while progress and the claim lines in the journey
        // use the ids 11 to 14. The last rung is deliberately mixed: one prize has no amount and
        // one item is not in the currency table, which leaves two usable prizes.
        Reload(RBEMilestoneDataManager::Instance(), R"([
            {"RBEMilestoneID": "L", "ID": "11", "MilestonePoints": 100, "MilestoneRewards": "SoftCurrency:100"},
            {"RBEMilestoneID": "L", "ID": "12", "MilestonePoints": 200, "MilestoneRewards": "HardCurrency:5,SoftCurrency:300"},
            {"RBEMilestoneID": "L", "ID": "13", "MilestonePoints": 300, "MilestoneRewards": "HardCurrency:1,Tickets:2,SoftCurrency:3"},
            {"RBEMilestoneID": "L", "ID": "14", "MilestonePoints": 400, "MilestoneRewards": "HardCurrency:1,SoftCurrency:none,NoSuchThing:4,Tickets:2"}])");
        // The first bracket covers a single place and is expected to show as "1"; the second
        // covers a range and shows as "2-10".
        Reload(RBELeaderboardDataManager::Instance(), R"([
            {"RBELeaderboardID": "B", "LeaderboardMin": 1, "LeaderboardMax": 1, "LeaderboardRewards": "HardCurrency:50"},
            {"RBELeaderboardID": "B", "LeaderboardMin": 2, "LeaderboardMax": 10, "LeaderboardRewards": "HardCurrency:10,SoftCurrency:99"}])");
        Reload(RBESegmentDataManager::Instance(),
               R"([{"SegmentGroup": "S", "SegmentsID": "S1", "Milestone": "L", "Leaderboard": "B"}])");
        // The start and end lie a century apart, so the event counts as running without the tests
        // having to set a clock.
        RBEManager::Instance().ParseRBEEvents(Engine::Json::Parse(R"([
            {"EventID": "Rally", "EventType": "Individual", "RBESegmentGroup": "S",
             "StartTime": "2000-01-01 00:00:00", "EndTime": "2100-01-01 00:00:00"}])")
                                                  .as_array());
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, BuildItemTile);
        // The callback captures this, so the object must stay where it is while subscribed, and
        // the token is kept for the destructor to end the subscription.
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    // Undoes what outlives the object. The journey callback goes first, as it writes into a member
    // that is about to die. ClaimRBE is static and the tests give it lambdas that capture their
    // locals by reference, so one left in place would reach dead variables when a later test taps
    // collect.
    ~AwardCells() {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        FameAwardCellScript::ClaimRBE = nullptr;
        RBEManager::Reset();
    }

    // Takes the position in ladder L, not the id: Rung(1) is the rung with id 12 at 200 points.
    // The index is not checked, so it must stay within 0 to 3. The pointer is borrowed from the
    // table and the caller must not free it.
    static const RBEMilestoneEntry* Rung(int i) {
        return RBEMilestoneDataManager::Instance().GetData("L", true)->MilestoneEntries[std::size_t(i)].get();
    }
    // Takes the position in leaderboard B, 0 or 1, unchecked. The pointer is borrowed, as with
    // Rung.
    static const RBELeaderboardEntry* Bracket(int i) {
        return RBELeaderboardDataManager::Instance()
            .GetData("B", true)
            ->LeaderboardEntries[std::size_t(i)]
            .get();
    }
    static const RBEEventData* Rally() { return RBEManager::Instance().GetRBEEvent("Rally"); }
    // Follows Rally's own segment data rather than asking the segment table, so it needs the event
    // to have been parsed and linked to group S.
    static const RBESegmentEntry* Segment() { return Rally()->SegmentData->GetSegmentEntry("S1"); }
    // Feeds the manager a server-style progress answer and hands back the player's record for
    // Rally. The claimable argument is pasted in as JSON text, so it must be a whole array:
    // Progress(250, "[12]") says 250 points with rung 12 waiting to be collected. A test can call
    // it again to move the player on.
    static std::shared_ptr<RBEUser> Progress(int score, const char* claimable) {
        RBEManager::Instance().ParseRBEProgress(
            Engine::Json::Parse(std::string(R"([{"eventID": "Rally", "segment": "S1", "score": )") +
                                std::to_string(score) + R"(, "claimable_milestones": )" + claimable + "}]")
                .as_array(),
            false);
        return RBEManager::Instance().GetRBEUser("Rally");
    }

    // Builds the award cell by hand and wires each field the tests read, in place of loading a
    // template. The cell is not populated yet; the test picks the form by the Populate overload it
    // calls.
    FameAwardCellScript* Cell() {
        Engine::GameObject* root = Box("AwardCell", nullptr, {0, 0}, {800, 140});
        auto* cell = root->AddComponent<FameAwardCellScript>();
        Engine::Transform* t = root->transform();
        cell->CurrentNextText.Reset(Text("CurrentNext", t));
        cell->FameTargetText.Reset(Text("Target", t));
        cell->ItemTitle.Reset(Text("ItemTitle", t));
        // The loop runs over the addresses of the fields so that each one gets its own box. The
        // boxes share the name "Part", so they can be told apart through the fields but not by
        // name.
        for (auto* field : {&cell->FameGroupObject, &cell->CollectButtonObject, &cell->FameIconObj,
                            &cell->RBEIconObj, &cell->NoPrizeUnrankedObj, &cell->NoPrizeNo1Obj,
                            &cell->NoPrizeThatsItObj, &cell->AwardTileAnchor}) {
            field->Reset(Box("Part", t, {0, 0}, {10, 10}));
        }
        // As the template has them: hidden until a form shows them.
        for (auto* hidden : {&cell->CollectButtonObject, &cell->NoPrizeUnrankedObj, &cell->NoPrizeNo1Obj,
                             &cell->NoPrizeThatsItObj}) {
            (*hidden)->SetActive(false);
        }
        return cell;
    }

    // Declared first, so the world exists before the constructor body creates objects and is
    // destroyed after the other members.
    Engine::Testing::World world;
    // Journey lines in the order they were logged. The tests read back() for the line of the last
    // action, or search the whole list where several lines may follow one another.
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

// A reward mail reduced to its id, its claimed flag and the fame_idx in its custom data. The PVP
// cases keep the default index 0 and the leaderboard cases pass -1.
std::shared_ptr<MailData> Mail(bool claimed, int fameIndex = 0) {
    auto mail = std::make_shared<MailData>();
    mail->Id = "m";
    mail->IsClaimed = claimed;
    mail->CustomData = Engine::Json::Parse(R"({"fame_idx": )" + std::to_string(fameIndex) + "}").as_object();
    return mail;
}

using Empty = FameAwardCellScript::EmptyState;

// Each case fills a fresh cell through one Populate overload and checks its three texts, four
// shown or hidden parts and last journey line. Two rules are easy to miss in the table. The
// claimable flag alone does not bring up the collect button: "rbe next" passes true and expects
// none, because the rung is not the current one. And the third argument changes only the heading:
// "pvp next shown as current" reads as current while its journey line still says next.
TEST(FameAwardCellScript, EachFormShowsItsCurrentOrNextPrizeAndTheCollectOnlyForAPrizeWaiting) {
    AwardCells w;
    // A PVP milestone made in place, since the tables above hold event data only. HardCurrency is
    // named Gems in the currency table, hence the expected title.
    PVPMilestoneEntry fame;
    fame.FamePointRequired = 30;
    fame.RewardEntries.push_back(std::make_shared<RewardEntry>("HardCurrency", 5, 0));
    // The expected headings come through the same localization lookup as the game's texts, so
    // rewording a translation does not break the test.
    const std::string current = OrvLocalization::Get("!!PVP_CURRENT_AWARD");
    const std::string next = OrvLocalization::Get("!!PVP_NEXT_AWARD");
    const std::string currentLb = OrvLocalization::Get("!!PVP_CURRENT_AWARD_LB");
    // At 250 points the rungs at 100 and 200 are reached and the one at 300 is next, which matches
    // the current and next cases below.
    const auto user = w.Progress(250, "[12]");
    struct Case {
        const char* name;
        std::function<void(FameAwardCellScript&)> fill;
        std::string text, target, title;
        bool collect, thatsIt, no1, unranked;
        std::string line;
    } cases[] = {
        {"pvp current, mail waiting", [&](auto& c) { c.Populate(&fame, true, false, false, Mail(false)); },
         current, "30", "Gems", true, false, false, false, "award cell pvp current 30 claimable"},
        {"pvp current, mail claimed", [&](auto& c) { c.Populate(&fame, true, false, false, Mail(true)); },
         current, "30", "Gems", false, false, false, false, "award cell pvp current 30 claimed"},
        {"pvp next", [&](auto& c) { c.Populate(&fame, false, false, false, nullptr); }, next, "30", "Gems",
         false, false, false, false, "award cell pvp next 30 shown"},
        {"pvp next shown as current", [&](auto& c) { c.Populate(&fame, false, true, false, nullptr); },
         current, "30", "Gems", false, false, false, false, "award cell pvp next 30 shown"},
        {"pvp none",
         [&](auto& c) {
             // The cast picks the PVP overload; a bare nullptr would fit the entry pointer of more
             // than one form and would not compile.
             c.Populate(static_cast<const PVPMilestoneEntry*>(nullptr), true, false, false, nullptr);
         },
         "", "", "", false, false, false, false, "award cell pvp current - none"},
        {"rbe current, claimable",
         [&](auto& c) { c.Populate(w.Rung(1), true, false, false, true, user, Empty::none); }, current, "200",
         "Gems", true, false, false, false, "award cell rbe current 200 claimable"},
        {"rbe current, claimed",
         [&](auto& c) { c.Populate(w.Rung(1), true, false, false, false, user, Empty::none); }, current,
         "200", "Gems", false, false, false, false, "award cell rbe current 200 shown"},
        {"rbe next", [&](auto& c) { c.Populate(w.Rung(2), false, false, false, true, user, Empty::none); },
         next, "300", "Gems", false, false, false, false, "award cell rbe next 300 shown"},
        {"rbe all done",
         [&](auto& c) {
             // The user here has 250 points, short of the last rung at 400, and the cell still
             // shows the finished mark: the form follows the state the caller passes, not the
             // score.
             c.Populate(static_cast<const RBEMilestoneEntry*>(nullptr), false, false, false, false, user,
                        Empty::MSComplete);
         },
         "", "", "", false, true, false, false, "award cell rbe next - MSComplete"},
        {"lb current, mail waiting",
         [&](auto& c) { c.Populate(w.Bracket(1), true, false, false, Mail(false, -1), Empty::none); },
         currentLb, "2-10", "Gems", true, false, false, false, "award cell lb current 2-10 claimable"},
        {"lb current, mail claimed",
         [&](auto& c) { c.Populate(w.Bracket(1), true, false, false, Mail(true, -1), Empty::none); },
         currentLb, "2-10", "Gems", false, false, false, false, "award cell lb current 2-10 claimed"},
        {"lb next", [&](auto& c) { c.Populate(w.Bracket(0), false, false, false, nullptr, Empty::none); },
         next, "1", "Gems", false, false, false, false, "award cell lb next 1 shown"},
        {"lb first place",
         [&](auto& c) {
             // With no entry there is no bracket to print, so the texts stay empty and the
             // first-place mark alone is shown.
             c.Populate(static_cast<const RBELeaderboardEntry*>(nullptr), false, false, false, nullptr,
                        Empty::LBNo1);
         },
         "", "", "", false, false, true, false, "award cell lb next - LBNo1"},
        // Unranked: the mark shows whatever the entry.
        {"lb unranked",
         [&](auto& c) { c.Populate(w.Bracket(1), false, false, false, nullptr, Empty::LBUnranked); }, next,
         "2-10", "Gems", false, false, false, true, "award cell lb next 2-10 shown"},
    };
    // A new cell for each case keeps a part shown by one form from satisfying the check of the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FameAwardCellScript* cell = w.Cell();
        c.fill(*cell);
        EXPECT_EQ(cell->CurrentNextText->text(), c.text);
        EXPECT_EQ(cell->FameTargetText->text(), c.target);
        EXPECT_EQ(cell->ItemTitle->text(), c.title);
        EXPECT_EQ(cell->CollectButtonObject->activeSelf(), c.collect);
        EXPECT_EQ(cell->NoPrizeThatsItObj->activeSelf(), c.thatsIt);
        EXPECT_EQ(cell->NoPrizeNo1Obj->activeSelf(), c.no1);
        EXPECT_EQ(cell->NoPrizeUnrankedObj->activeSelf(), c.unranked);
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(w.journey.empty());
        EXPECT_EQ(w.journey.back(), c.line);
        Engine::Object::Destroy(cell->gameObject());
        w.world.Step();
    }
}

// Rotation is read through rbeRewardIndex while the world's time is stepped. The rungs of one, two
// and three prizes cover no change, a wrap after two and a wrap after three.
TEST(FameAwardCellScript, AnEventPrizeRotatesEveryThreeSecondsAndWrapsAndOneNeverChanges) {
    AwardCells w;
    const auto user = w.Progress(0, "[]");
    struct Case {
        int rung;
        std::vector<int> shown; // the prize shown at 1 s, 4 s, 7 s and 10 s
    } cases[] = {{0, {0, 0, 0, 0}}, {1, {0, 1, 0, 1}}, {2, {0, 1, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rung);
        FameAwardCellScript* cell = w.Cell();
        cell->Populate(w.Rung(c.rung), false, false, false, false, user, Empty::none);
        std::vector<int> shown;
        for (int i = 0; i < 4; ++i) {
            // The first step is one second and the others three, so the samples fall at 1, 4, 7
            // and 10 s, a second past each switch at 3, 6 and 9 s. Small frame rounding therefore
            // cannot move a sample to the other side of a switch. With three prizes that reads 0,
            // 1, 2 and 0 again.
            w.world.StepSeconds(i == 0 ? 1.0f : 3.0f);
            shown.push_back(cell->rbeRewardIndex);
        }
        EXPECT_EQ(shown, c.shown);
        // The title has to follow the index. The two-prize rung ends on index 1, its SoftCurrency,
        // so the title is that item's localized name.
        EXPECT_EQ(
            cell->ItemTitle->text(),
            OrvLocalization::Get(w.Rung(c.rung)->RewardEntries[std::size_t(c.shown.back())]->GetItemName()));
        Engine::Object::Destroy(cell->gameObject());
        w.world.Step();
    }
}

// Bad prizes are dropped at two separate stages: an unknown item while the reward cell is parsed,
// and a known item without an amount when ShownPrizes picks what to show. Of the four listed on
// the last rung, HardCurrency and Tickets remain, in table order.
TEST(FameAwardCellScript, APrizeOfNoAmountOrUnknownItemIsADataErrorAndTheOthersStillRotate) {
    AwardCells w;
    // The capture starts after the tables were loaded, so it holds the errors of ShownPrizes and
    // not those of the parsing.
    Engine::LogCapture log;
    const auto prizes = FameAwardCellScript::ShownPrizes(w.Rung(3));
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[0]->GetItemID(), "HardCurrency");
    EXPECT_EQ(prizes[1]->GetItemID(), "Tickets");
    EXPECT_TRUE(log.Contains("DATA ERROR: a prize of SoftCurrency without an amount"));
    // The unknown item was left out, with its own error, when the table was read.
    Engine::LogCapture reading;
    // Parses a cell again because the table's own reading happened before any capture was open.
    EXPECT_EQ(RBEBoardEntry::ParseRewardCell("NoSuchThing:4,Tickets:2").size(), 1u);
    EXPECT_TRUE(reading.Contains("DATA ERROR: reward cell item NoSuchThing"));
}

// Three taps on one cell: refused, granted, then one too many. The claim function is replaced, so
// the test decides the server's answer.
TEST(FameAwardCellScript, ACollectTheServerRefusesShowsTheErrorAndLeavesThePrizeToCollect) {
    AwardCells w;
    // Built up front so that the refusal has a popup to show its error in.
    PopupLayouts::BuildSimplePopup();
    const auto user = w.Progress(250, "[12]");
    FameAwardCellScript* cell = w.Cell();
    cell->Populate(w.Rung(1), true, false, false, true, user, Empty::none);
    bool grant = false;
    int asked = 0;
    // Answers before it returns, so the checks can follow the tap without stepping the world. The
    // variable grant is captured by reference, and setting it later changes the answer to the next
    // tap.
    FameAwardCellScript::ClaimRBE = [&](RBEUser&, std::function<void(bool)> done) {
        ++asked;
        done(grant);
    };
    cell->OnClickCollect();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(w.journey.back(), "rbe milestone claim 12 refused 0");
    EXPECT_TRUE(cell->CollectButtonObject->activeSelf()) << "still claimable";
    grant = true;
    cell->OnClickCollect();
    EXPECT_EQ(w.journey.back(), "rbe milestone claim 12 ok");
    EXPECT_FALSE(cell->CollectButtonObject->activeSelf());
    cell->OnClickCollect();
    EXPECT_EQ(asked, 2) << "a collected prize is not claimed again";
}

// Every tap of the collect button clicks, also one with nothing to collect.
TEST(FameAwardCellScript, ACollectTapAlwaysClicks) {
    // Covers two ways of having nothing to collect: an event rung that is not claimable, with no
    // user at all, and a PVP form with no entry and a claimed mail. Neither may crash or swallow
    // the click.
    AwardCells w;
    FameAwardCellScript* cell = w.Cell();
    cell->Populate(w.Rung(1), false, true, false, false, nullptr, Empty::none);
    // Clears the sounds heard so far, so the comparison below proves one tap makes exactly one
    // sound. The second tap is counted on top of it, giving two.
    OrvCore::OrvSoundPlayer::ResetCounts();
    cell->OnClickCollect();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    cell->Populate(static_cast<const PVPMilestoneEntry*>(nullptr), true, false, false, Mail(true));
    cell->OnClickCollect();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), 2u) << "a claimed mail: only the click";
}

// ---- the milestone tile on the event rewards list -------------------------------------------------

class MilestoneTiles : public AwardCells {
public:
    // The base constructor has already loaded the tables and the event, which Rally and Segment
    // need. The event and segment are set directly on the screen, so a test only has to give
    // progress and call PopulateMilestones.
    MilestoneTiles() {
        RBERewardsController::RegisterTemplate();
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load("UI/Popups/RBERewards"));
        screen = made ? made->GetComponent<RBERewardsController>() : nullptr;
        if (screen) {
            screen->milestoneEvent = Rally();
            screen->milestoneSegment = Segment();
        }
    }
    // Reads the screen's list afresh on each call, so it follows a redraw. It uses screen without
    // a check; tests assert that it is not null first.
    std::vector<PVPMilestoneRewardTileScript*> Tiles() {
        std::vector<PVPMilestoneRewardTileScript*> tiles;
        for (const auto& tile : screen->milestoneTiles) {
            tiles.push_back(tile.Get());
        }
        return tiles;
    }
    // One letter per tile, highest first: C claimed, + claim shown, > focused, . none of these.
    std::string Marks() {
        // The order of the checks decides the letter when several states hold: a shown claim hides
        // the claimed state, and claimed hides focused. "..+C" reads as 400 and 300 unmarked, 200
        // with its claim shown and 100 claimed.
        std::string marks;
        for (auto* tile : Tiles()) {
            marks += tile->ClaimGroup->activeSelf() ? '+'
                     : tile->mIsClaimed             ? 'C'
                     : tile->mIsFocused             ? '>'
                                                    : '.';
        }
        return marks;
    }
    // Stays null when the template could not be loaded or lacks the controller.
    RBERewardsController* screen = nullptr;
};

// A reached rung that is not in the claimable list counts as claimed. At 250 points with 12
// claimable, the rung at 100 is claimed, 200 shows its claim and 300 gets no focus while that
// prize waits. With nothing claimable the focus moves on to 300. At 450 all four are claimed and
// the award cell turns to its finished form.
TEST(PVPMilestoneRewardTileScript, TheLadderRunsHighestFirstWithTheClaimOnTheNextClaimableRung) {
    MilestoneTiles w;
    ASSERT_NE(w.screen, nullptr);
    struct Case {
        int score;
        const char* claimable;
        const char* marks;
        std::string cell;
    } cases[] = {
        {250, "[12]", "..+C", "award cell rbe current 200 claimable"},
        {250, "[]", ".>CC", "award cell rbe next 300 shown"},
        {50, "[]", "...>", "award cell rbe next 100 shown"},
        {450, "[]", "CCCC", "award cell rbe next - MSComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marks);
        // Without this the search below could find a line left by an earlier case.
        w.journey.clear();
        w.Progress(c.score, c.claimable);
        w.screen->PopulateMilestones();
        ASSERT_EQ(w.Tiles().size(), 4u);
        EXPECT_EQ(w.Tiles()[0]->FamePoint->text(), "400");
        EXPECT_FALSE(w.Tiles()[0]->FameIcon->activeSelf());
        EXPECT_TRUE(w.Tiles()[0]->RBEIcon->activeSelf());
        EXPECT_EQ(w.Marks(), c.marks);
        EXPECT_TRUE(std::find(w.journey.begin(), w.journey.end(), c.cell) != w.journey.end()) << c.cell;
    }
}

// Tiles run from the highest rung down, so index 2 is rung 12 and index 3 is rung 11. The tile
// rotates by switching its award tokens on and off, one token per prize.
TEST(PVPMilestoneRewardTileScript, ARungOfSeveralPrizesShowsOneAtATimeStartingAtOnce) {
    MilestoneTiles w;
    ASSERT_NE(w.screen, nullptr);
    w.Progress(0, "[]");
    w.screen->PopulateMilestones();
    PVPMilestoneRewardTileScript* two = w.Tiles()[2]; // rung 12: gems, then coins
    auto shown = [&] {
        std::vector<bool> on;
        for (const auto& token : two->mAwardTokens) {
            on.push_back(token->gameObject()->activeSelf());
        }
        return on;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false})) << "every tile starts hidden";
    w.journey.clear();
    // The first switch moves on from index 0, so the second prize is the first one seen. The next
    // switch, after three seconds, wraps back to the first.
    w.world.Step(30);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true})) << "the first switch comes on the next frame";
    w.world.StepSeconds(3.5f);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false}));
    EXPECT_NE(std::find(w.journey.begin(), w.journey.end(), "rbe milestone cell 12 prize 0 Gems"),
              w.journey.end());
    EXPECT_NE(std::find(w.journey.begin(), w.journey.end(), "rbe milestone cell 12 prize 1 Coins"),
              w.journey.end());
    // A rung of one prize shows it and never changes.
    PVPMilestoneRewardTileScript* one = w.Tiles()[3];
    ASSERT_EQ(one->mAwardTokens.size(), 1u);
    EXPECT_TRUE(one->mAwardTokens[0]->gameObject()->activeSelf());
    EXPECT_FALSE(one->isRBERotation);
}

// With rungs 11 and 12 both claimable, just the lower one shows its claim, hence "...+". Once 11
// is granted the claim moves up to 12.
TEST(PVPMilestoneRewardTileScript, AGrantedClaimRedrawsTheListAndARefusalLeavesTheRungClaimable) {
    MilestoneTiles w;
    ASSERT_NE(w.screen, nullptr);
    PopupLayouts::BuildSimplePopup();
    w.Progress(250, "[11, 12]");
    w.screen->PopulateMilestones();
    PVPMilestoneRewardTileScript* first = w.Tiles()[3];
    ASSERT_TRUE(first->ClaimGroup->activeSelf());
    bool grant = false;
    FameAwardCellScript::ClaimRBE = [&](RBEUser&, std::function<void(bool)> done) {
        // The progress must be updated before done is called, because the list redraws from it
        // within that call. The other way round it would still see rung 11 as claimable and the
        // marks would stay "...+".
        if (grant) {
            w.Progress(250, "[12]");
        }
        done(grant);
    };
    first->OnClaimClick();
    // The refusal is the last line logged, so no redraw followed it; a redraw would have added an
    // award cell line.
    EXPECT_EQ(w.journey.back(), "rbe milestone claim 11 refused 0");
    EXPECT_TRUE(first->ClaimGroup->activeSelf());
    EXPECT_EQ(w.Marks(), "...+");
    grant = true;
    first->OnClaimClick();
    // Searched for rather than read from back(), since the redraw logs its award cell line after
    // the claim's, as the last check confirms.
    EXPECT_NE(std::find(w.journey.begin(), w.journey.end(), "rbe milestone claim 11 ok"), w.journey.end());
    EXPECT_EQ(w.Marks(), "..+C") << "the list follows the progress after the claim";
    EXPECT_EQ(w.journey.back(), "award cell rbe current 200 claimable");
}

} // namespace
