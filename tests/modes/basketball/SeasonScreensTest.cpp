// The season's front-end pieces: the standings row's record and rank, the scroll rules of the
// two tabs, the conference of the opening tab, the conference reward track's claimed and
// claimable nodes and its span, the calendar entry's forms, the bracket's empty team tile and the
// play hub's argument errors.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HudTesting.h"
#include "CheckedItemTile.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "events/rewards/MilestoneRewardTrackLayout.h"
#include "modes/basketball/frontend/PlayHubStandaloneScreen.h"
#include "modes/basketball/frontend/FrontEndFakeUI.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using Tab = PlayStandingsTabScreen::ConferenceTab;

// Holds the three calendar texts for as long as it lives. Language, TextAssets and
// LocalizationDataManager are global, so it resets them both before registering and on
// destruction; otherwise texts from another test could answer here, or these could stay on for the
// next one. Create it before the tile whose texts are checked.
class Texts {
public:
    Texts() {
        Reset();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        // The sheet is XML, so the placeholder is written escaped and reads back as <val1>. The
        // calendar notice puts its number there: winReq 2 gives "Win 2 more to continue".
        Engine::TextAssets::Register(
            "Languages/EN_General",
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>"
            "<entry name=\"!!CALENDAR_WINS_REQUIRED_TO_CONTINUE\">Win &lt;val1&gt; more to continue</entry>"
            "<entry name=\"!!STANDINGS_WIN_LETTER\">W</entry>"
            "<entry name=\"!!STANDINGS_LOSE_LETTER\">L</entry>"
            "</sheet>\n");
    }
    ~Texts() { Reset(); }
    // UnregisterAll drops every registered asset, not just the two from the constructor, so
    // anything else a test registers has to come after a Texts object. The loaded table is
    // unloaded as well, because it holds entries read from those assets.
    static void Reset() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
};

// The tests read a label's text or its scale, never its place, so one arbitrary box does for all
// of them.
Engine::TextLabel* Label(const std::string& name, Engine::Transform* parent) {
    return ScreenLayout::BlankText(name, parent, {0, 0}, {100, 40}, 20);
}

// The row is wired by hand here, and its parts have to be assigned before Populate, which writes
// straight into them.
TEST(StandingsRow, TheRecordShowsItsShareToThreePlacesAndTheRankItsAlternateBackground) {
    Engine::Testing::World world;
    auto* go = ScreenLayout::Box("Row", nullptr, {0, 0}, {900, 90});
    auto* row = go->AddComponent<StandingsRankTeamTile>();
    row->val_Rank = Label("Rank", go->transform());
    row->val_Wins = Label("Wins", go->transform());
    row->val_Losses = Label("Losses", go->transform());
    row->val_WinLoss = Label("Share", go->transform());
    row->bb_Alt = ScreenLayout::Box("Alt", go->transform(), {0, 0}, {10, 10});
    row->bg_Highlight = ScreenLayout::Box("Highlight", go->transform(), {0, 0}, {10, 10});
    // Rank 3 with 0 wins and 0 losses: the share would be 0 divided by 0, so the row has to answer
    // that case itself with "0.000".
    row->Populate(3, "Harbour Gulls", "", 0, 0, true);
    EXPECT_EQ(row->val_WinLoss->text(), "0.000") << "no games played";
    EXPECT_TRUE(row->bb_Alt->activeSelf()) << "an odd rank";
    EXPECT_TRUE(row->bg_Highlight->activeSelf());
    // The arguments are rank, wins and losses. 2 wins of 3 games is 0.6667, shown rounded as
    // "0.667", and the even rank 2 switches the alternate background off again.
    row->UpdateRecord(2, 2, 1);
    EXPECT_EQ(row->val_Rank->text(), "2");
    EXPECT_FALSE(row->bb_Alt->activeSelf());
    EXPECT_EQ(row->val_WinLoss->text(), "0.667");
    // Rank and record are kept separately. A -1 for the wins keeps the whole record, so the 5
    // passed as losses is ignored and the label still reads "1".
    row->UpdateRecord(-1, -1, 5);
    EXPECT_EQ(row->val_Rank->text(), "2") << "-1 keeps the rank";
    EXPECT_EQ(row->val_Losses->text(), "1") << "-1 keeps the record";
    EXPECT_EQ(StandingsRankTeamTile::WinLossText(3, 0), "1.000");
}

TEST(SeasonTabs, TheScrollAimsAtTheRowWithinItsBoundsAndTakesBetweenAFifthAndTwoSeconds) {
    struct Case {
        // The row counts from 0 and rows is the total, so row 11 of 12 is the last one. The
        // fraction is the expected scroll share, 0 to 1.
        int row, rows;
        float fraction;
    };
    // Eight rows or fewer: numerator and denominator may both be negative (the share then comes
    // out positive) or of opposite signs; it is always kept in 0..1.
    for (const Case& c : {Case{0, 3, 3.6f / 5.2f}, Case{7, 8, 0}, Case{2, 8, 1}, Case{4, 12, 0.1052632f}, Case{11, 12, 1},
                          Case{29, 30, 1}, Case{15, 30, (15 + 0.5f - 4.1f) / (30 - 8.2f)}}) {
        // Every expected value fits (row + 0.5 - 4.1) / (rows - 8.2), clamped to 0..1. Row 4 of 12
        // gives 0.4 / 3.8 = 0.105; row 0 of 3 gives -3.6 / -5.2 = 0.692; row 7 of 8 gives 3.4 /
        // -0.2, which is negative and becomes 0; row 2 of 8 gives -1.6 / -0.2 = 8, which becomes
        // 1.
        EXPECT_NEAR(PlayStandingsTabScreen::ScrollFraction(c.row, c.rows), c.fraction, 1e-4)
            << c.row << " of " << c.rows;
    }
    // The time grows with the distance, share times length, between a floor and a ceiling. Half of
    // 6000 is 3000 and takes 0.6 seconds, a pace of 5000 a second. At that pace 50000 would take
    // 10 seconds, so it is cut to 2, and no distance at all still takes 0.2.
    EXPECT_EQ(PlayStandingsTabScreen::ScrollSeconds(0, 3000), 0.2f);
    EXPECT_NEAR(PlayStandingsTabScreen::ScrollSeconds(0.5f, 6000), 0.6f, 1e-5);
    EXPECT_EQ(PlayStandingsTabScreen::ScrollSeconds(1, 50000), 2.0f);
    // The word is looked for anywhere in the id. Eastern is also the fallback, so an Eastern
    // answer does not prove that the id names that conference.
    EXPECT_EQ(PlayStandingsTabScreen::TabForConference("Conf_WESTERN"), Tab::Western) << "any letter case";
    EXPECT_EQ(PlayStandingsTabScreen::TabForConference("westernConference"), Tab::Western);
    EXPECT_EQ(PlayStandingsTabScreen::TabForConference("Conf_Eastern"), Tab::Eastern);
    EXPECT_EQ(PlayStandingsTabScreen::TabForConference("Conf_Central"), Tab::Eastern) << "neither word";
}

// A track 800 wide with its two fills and the nodes.
ConferenceRewardsTile* Track(int nodes) {
    auto* go = ScreenLayout::Box("Track", nullptr, {0, 0}, {1000, 200});
    auto* track = go->AddComponent<ConferenceRewardsTile>();
    auto* bar = ScreenLayout::Box("Bar", go->transform(), {0, 0}, {800, 10});
    track->barTrack.Reset(dynamic_cast<Engine::RectTransform*>(bar->transform()));
    // Both fills hang under the bar and start with no width, so any width read later was set by
    // the tile. Expected widths are shares of the bar's 800, not of the 1000 wide box around it.
    auto* earned = ScreenLayout::Box("Earned", bar->transform(), {0, 0}, {0, 10});
    track->barFillEarned.Reset(dynamic_cast<Engine::RectTransform*>(earned->transform()));
    auto* claimed = ScreenLayout::Box("Claimed", bar->transform(), {0, 0}, {0, 10});
    track->barFillClaimed.Reset(dynamic_cast<Engine::RectTransform*>(claimed->transform()));
    for (int i = 0; i < nodes; ++i) {
        // The nodes are children of the outer box, not of the bar, so their positions have to
        // allow for where the bar starts.
        track->trackTiles.emplace_back(BuildMilestoneRewardTile(go->transform()));
    }
    return track;
}

TEST(ConferenceTrack, ClaimedIsStrictlyBelowTheClaimedWinsAndTheSpanIsTheLastFilledNode) {
    Engine::Testing::World world;
    ConferenceRewardsTile* track = Track(4);
    // These are three null rewards. The test is about node states and bar widths only, and
    // populating has to cope with a tier that has no reward object.
    const std::vector<std::shared_ptr<RewardEntry>> rewards(3);
    // Three tiers on four nodes: the track spans 4 wins.
    track->PopulateConferenceRewardsTile(rewards, {1, 2, 4}, 2, 2);
    ASSERT_TRUE(track->trackTiles[0]->nodeData);
    EXPECT_TRUE(track->trackTiles[0]->nodeData->isClaimed) << "1 < 2";
    EXPECT_FALSE(track->trackTiles[1]->nodeData->isClaimed) << "a requirement equal to the claimed wins";
    // Claimable means reached but not claimed: this node needs 2 wins and 2 are earned. The next
    // one needs 4 and stays closed.
    EXPECT_TRUE(track->trackTiles[1]->nodeData->isClaimable);
    EXPECT_FALSE(track->trackTiles[2]->nodeData->isClaimable) << "4 wins needed, 2 earned";
    EXPECT_FALSE(track->trackTiles[3]->nodeData) << "a node past the tiers is left as it is";
    EXPECT_NEAR(track->barFillEarned->rect().width, 400, 1e-3);
    EXPECT_NEAR(track->barFillClaimed->rect().width, 400, 1e-3);
    // The same track is filled again with lower claimed wins. Node 0 must go from claimed back to
    // claimable, so node states cannot be carried over between calls. 3 of 4 wins is 600 of the
    // 800.
    track->PopulateConferenceRewardsTile(rewards, {1, 2, 4}, 3, 0);
    EXPECT_FALSE(track->trackTiles[0]->nodeData->isClaimed) << "nothing claimed yet";
    EXPECT_TRUE(track->trackTiles[0]->nodeData->isClaimable);
    EXPECT_NEAR(track->barFillClaimed->rect().width, 0, 1e-3);
    EXPECT_NEAR(track->barFillEarned->rect().width, 600, 1e-3);
    // A last tier of 0 wins has no length: the bars stay empty rather than dividing by it.
    track->PopulateConferenceRewardsTile(rewards, {0}, 3, 0);
    EXPECT_NEAR(track->barFillEarned->rect().width, 0, 1e-3);
}

// Builds one calendar entry with its two alternative halves, the game and the notice. The game's
// parts hang under Calendar_Root, so switching that root off hides them together. Declare the
// world before it, so that the world is also the last to go.
struct CalendarTile {
    CalendarTile() {
        auto* go = ScreenLayout::Box("Entry", nullptr, {0, 0}, {900, 160});
        tile = go->AddComponent<PlayCalendarTile>();
        tile->Calendar_Root = ScreenLayout::Box("Game", go->transform(), {0, 0}, {900, 160});
        tile->WinReq_Root = ScreenLayout::Box("Notice", go->transform(), {0, 0}, {900, 160});
        tile->val_WinReq = Label("NoticeText", tile->WinReq_Root->transform());
        tile->val_GameName = Label("Name", tile->Calendar_Root->transform());
        tile->val_WinOrLose = Label("Letter", tile->Calendar_Root->transform());
        tile->val_Scores = Label("Scores", tile->Calendar_Root->transform());
        tile->itemGrid = ScreenLayout::Box("Items", tile->Calendar_Root->transform(), {0, 0}, {300, 100})->transform();
        tile->buttonReplay = ScreenLayout::MakeButton("Replay", tile->Calendar_Root->transform(), {0, 0}, {100, 50}, "");
    }
    PlayCalendarTile* tile = nullptr;
};

// One tile goes through all the forms in turn, as a reused list entry would. Each Populate
// therefore has to undo what the form before it showed or hid, not only switch on its own parts.
TEST(CalendarEntry, ANoticeALostAndAWonGameEachShowTheirOwnForm) {
    Engine::Testing::World world;
    Texts texts;
    CalendarTile view;
    PlayCalendarTileData notice;
    // This flag alone selects the notice form; no quest id, score or result is given.
    notice.isWinReqMode = true;
    notice.winReq = 2;
    view.tile->Populate(notice);
    EXPECT_FALSE(view.tile->Calendar_Root->activeSelf());
    EXPECT_EQ(view.tile->val_WinReq->text(), "Win 2 more to continue");

    int replays = 0;
    PlayCalendarTileData lost;
    lost.questID = "Q_BB_02";
    lost.hasBeenPlayed = true;
    // The score is level, so the letter can only come from hasWon, which is left unset. The score
    // text is shown as given and decides nothing.
    lost.scores = "83-83";
    // The callback holds a reference to replays, so the counter has to outlive the tile's last
    // click.
    lost.retryCallback = [&] { ++replays; };
    view.tile->Populate(lost);
    EXPECT_TRUE(view.tile->Calendar_Root->activeSelf());
    EXPECT_FALSE(view.tile->WinReq_Root->activeSelf());
    EXPECT_EQ(view.tile->val_WinOrLose->text(), "L");
    EXPECT_EQ(view.tile->val_Scores->text(), "83-83");
    EXPECT_TRUE(view.tile->buttonReplay->gameObject()->activeSelf()) << "a lost game offers its replay";
    EXPECT_FALSE(view.tile->itemGrid->gameObject()->activeSelf()) << "and no rewards";
    view.tile->OnClickReplay();
    EXPECT_EQ(replays, 1);
    // The line is built from the data alone, without a tile: the quest id, a word for the state,
    // then the score. A game without a score gets "-" in its place.
    EXPECT_EQ(PlayCalendarTabScreen::EntryLine(lost), "basketball calendar Q_BB_02 L 83-83");

    // The copy keeps the retry callback, so the hidden replay button below shows that the result
    // decides on it, not whether a callback is present.
    PlayCalendarTileData won = lost;
    won.hasWon = true;
    view.tile->Populate(won);
    EXPECT_EQ(view.tile->val_WinOrLose->text(), "W");
    EXPECT_FALSE(view.tile->buttonReplay->gameObject()->activeSelf());
    EXPECT_TRUE(view.tile->itemGrid->gameObject()->activeSelf());
    PlayCalendarTileData next;
    next.questID = "Q_BB_03";
    next.isNextGame = true;
    view.tile->Populate(next);
    EXPECT_EQ(view.tile->val_Scores->text(), "") << "an unplayed game shows no score";
    EXPECT_EQ(PlayCalendarTabScreen::EntryLine(next), "basketball calendar Q_BB_03 next -");
    // Only the state word depends on this flag: an unplayed game that is not the next one reads
    // "open".
    next.isNextGame = false;
    EXPECT_EQ(PlayCalendarTabScreen::EntryLine(next), "basketball calendar Q_BB_03 open -");
}

TEST(Bracket, AnEmptySlotShowsDashesAndTheWesternSideIsMirrored) {
    Engine::Testing::World world;
    auto* go = ScreenLayout::Box("Team", nullptr, {0, 0}, {250, 60});
    auto* team = go->AddComponent<StandingsMatchupTeamTile>();
    team->img_Bar = ScreenLayout::Paint(ScreenLayout::Box("Bar", go->transform(), {0, 0}, {10, 50}), Engine::Color::white());
    team->val_TeamCode = Label("Code", go->transform());
    team->val_Score = Label("Score", go->transform());
    // No team is given, so neither label may use the other arguments: the 3 passed here does not
    // appear, and the score stays "--".
    team->Populate(nullptr, 3, false, false);
    EXPECT_EQ(team->val_TeamCode->text(), "---");
    EXPECT_EQ(team->val_Score->text(), "--");
    EXPECT_EQ(go->transform()->localScale().x, -1) << "the Western side";
    // The score label is mirrored a second time inside the mirrored tile. -1 times -1 is 1, so its
    // digits read the right way round; without this they would be drawn backwards.
    EXPECT_EQ(team->val_Score->transform()->localScale().x, -1);
    // The same tile changes sides. Its scale has to be set outright, not multiplied by the old
    // value, or it would stay at -1.
    team->Populate(nullptr, 3, true, false);
    EXPECT_EQ(go->transform()->localScale().x, 1);
}

// The capture has to exist before the calls, as it is what collects their errors. Each call lacks
// just the argument its mode needs: the last one for PVP, the card for FC.
TEST(PlayHub, AHubForATournamentNeedsItsModeAndOneForACardItsCard) {
    Engine::LogCapture log;
    PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::PVP, nullptr, nullptr, std::nullopt);
    PlayHubStandaloneScreen::PushPlayHubStandalone(MatchMode::FC, nullptr, nullptr, std::nullopt);
    std::vector<std::string> errors;
    for (const auto& line : log.lines) {
        if (line.type == Engine::LogType::Error) {
            errors.push_back(line.message);
        }
    }
    // Comparing the whole list also pins the order and that each call reports one error and no
    // more.
    EXPECT_EQ(errors, (std::vector<std::string>{"pvpMode missing", "fightcard missing"}));
}

} // namespace

namespace {

TEST(Mockup, APageWhosePointerSitsAtTheOriginShowsNoArrowAndTheMapPointsAtItsFirstLockedNode) {
    Engine::Testing::World world;
    FrontEnd_FakeUI* ui = FrontEnd_FakeUI::Load();
    ASSERT_NE(ui, nullptr);
    world.Step();
    // The indexes 0 and 2 are used below, so a wrong number of screens has to stop the test here.
    ASSERT_EQ(ui->screens.size(), 3u);
    ASSERT_TRUE(ui->tutorialArrow);
    ui->GoToScreen(0);
    EXPECT_TRUE(ui->screens[0]->gameObject()->activeSelf());
    EXPECT_FALSE(ui->screens[2]->gameObject()->activeSelf());
    EXPECT_TRUE(ui->tutorialArrow->activeSelf());
    // A pointer root at the world origin: no arrow.
    auto* page = ScreenLayout::Box("Bare", nullptr, {0, 0}, {10, 10})->AddComponent<FrontEnd_FakeUI_Screen>();
    // A new object without a parent stands at the origin, which the arrow update reads as no
    // pointer place. The arrow was on for page 0, so the check after it sees a real change.
    page->tutorialPointerRoot = Engine::GameObject::Create("AtOrigin");
    ui->UpdateTutorialArrow(page);
    EXPECT_FALSE(ui->tutorialArrow->activeSelf());
    // Without the prototype's feature no level is done: only the first node is open, and the
    // unlock tap has nothing to count on.
    ui->GoToScreen(2);
    world.Step();
    // The list holds its screens as the base type; the third one has to be the map for the node
    // checks to go on.
    auto* map = dynamic_cast<FrontEnd_FakeUI_Map*>(ui->screens[2].Get());
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->mapNodes.size(), 2u);
    EXPECT_TRUE(map->mapNodes[0]->unlockedRoot->activeSelf());
    EXPECT_FALSE(map->mapNodes[1]->unlockedRoot->activeSelf());
    // The shown number is the node's index plus one.
    EXPECT_EQ(map->mapNodes[1]->val_Name->text(), "Level 2");
    map->OnTapUnlockLevels();
    EXPECT_FALSE(map->mapNodes[1]->unlockedRoot->activeSelf());
    // With no level done the arrow stands on node 0, the open one. Only x and y are compared, so
    // the depth may differ.
    const Engine::Vector3 at = map->GetTutorialArrowLocation();
    const Engine::Vector3 first = map->mapNodes[0]->transform()->position();
    EXPECT_EQ(at.x, first.x);
    EXPECT_EQ(at.y, first.y);
}

} // namespace

namespace {

// A won game's rewards are taken already: each tile shows its check at once, not animated; an
// unplayed game's tiles show none.
TEST(CalendarEntry, AWonGamesRewardsShowTheirCheckWithoutAnimation) {
    using C = CheckedItemTile::Check;
    Engine::Testing::World world;
    Texts texts;
    // Held for its lifetime only: the checks below go through the static CheckOf and never name
    // this object.
    CheckedItemTile tiles;
    CalendarTile view;
    // Gives one entry per child of the grid, in order. Comparing whole lists therefore also
    // catches tiles left over from an earlier Populate: two old and two new ones would make a list
    // of four.
    const auto checks = [&view] {
        std::vector<C> out;
        for (int i = 0; i < view.tile->itemGrid->childCount(); ++i) {
            out.push_back(CheckedItemTile::CheckOf(view.tile->itemGrid->GetChild(i)->gameObject()));
        }
        return out;
    };
    PlayCalendarTileData won;
    won.questID = "Q_BB_01";
    won.hasBeenPlayed = true;
    won.hasWon = true;
    won.scores = "82-81";
    won.rewards = {std::make_shared<RewardEntry>(), std::make_shared<RewardEntry>()};
    view.tile->Populate(won);
    world.Step();
    EXPECT_EQ(checks(), (std::vector<C>{C::Shown, C::Shown}));
    PlayCalendarTileData next;
    next.questID = "Q_BB_03";
    // Both games share the same reward objects, so the difference in the checks can only come from
    // the game's own state.
    next.rewards = won.rewards;
    view.tile->Populate(next);
    world.Step();
    EXPECT_EQ(checks(), (std::vector<C>{C::None, C::None})) << "the tile is made again for the unplayed game";
}

TEST(Bracket, AnEmptySlotShowsTheEmptyLogoAndATeamItsOwn) {
    Engine::Testing::World world;
    auto* go = ScreenLayout::Box("Team", nullptr, {0, 0}, {250, 60});
    auto* team = go->AddComponent<StandingsMatchupTeamTile>();
    // The tests of this tile each wire only the parts they read: here the logo without the labels,
    // in the other one the labels without the logo. Populate has to go on past parts that are not
    // set.
    team->img_Logo = ScreenLayout::ArtImage("Logo", go->transform(), {0, 0}, {50, 50});
    // The empty logo has to be in place before Populate, which copies it into the image.
    team->emptyLogo = Engine::Sprite::Create("Empty", {64, 64});
    team->Populate(nullptr, 0, true, false);
    EXPECT_EQ(team->img_Logo->sprite(), team->emptyLogo);
    EXPECT_TRUE(team->img_Logo->enabled());
}

// What the conference track does beyond its last tier, and where its nodes stand: wins past the
// span fill both bars to the track's end and no further; a node stands at its share of the
// track, measured from the track's left end (the nodes hang from the box's centre).
TEST(ConferenceTrack, WinsBeyondTheLastTierFillTheBarToItsEndAndNodesStandAtTheirShare) {
    Engine::Testing::World world;
    ConferenceRewardsTile* track = Track(2);
    // 6 earned and 5 claimed on a span of 4 would be 1.5 and 1.25 of the track; both are held at
    // 1, the full 800.
    track->PopulateConferenceRewardsTile(std::vector<std::shared_ptr<RewardEntry>>(2), {1, 4}, 6, 5);
    EXPECT_NEAR(track->barFillEarned->rect().width, 800, 1e-3);
    EXPECT_NEAR(track->barFillClaimed->rect().width, 800, 1e-3);
    const auto x = [&track](int node) {
        return dynamic_cast<Engine::RectTransform*>(track->trackTiles[std::size_t(node)]->transform())->anchoredPosition().x;
    };
    // A quarter of 800 is 200 from the left end, and that end is 400 left of the centre, so the
    // node stands at -200.
    EXPECT_NEAR(x(0), 1.0f / 4 * 800 - 400, 1e-3);
    EXPECT_NEAR(x(1), 800 - 400, 1e-3) << "the last tier at the track's right end";
}

TEST(JerseyTile, PopulateClearsTheSelectionAndTheLockAndATapReportsBoth) {
    Engine::Testing::World world;
    auto* go = ScreenLayout::Box("Jersey", nullptr, {0, 0}, {200, 200});
    auto* tile = go->AddComponent<JerseyTile>();
    tile->SelectFrame = ScreenLayout::Box("Frame", go->transform(), {0, 0}, {200, 200});
    tile->JerseyID = "Jersey_Home";
    tile->isLocked = true;
    // No callback is set yet, so this tap must do nothing rather than call an empty function.
    tile->OnClickTile();
    tile->Populate();
    EXPECT_FALSE(tile->SelectFrame->activeSelf());
    EXPECT_FALSE(tile->isLocked);
    std::vector<std::string> taps;
    tile->OnActionClickTile = [&taps](const std::string& id, bool locked) {
        taps.push_back(id + (locked ? " locked" : " open"));
    };
    // Populate has just cleared the lock, so it is set again. A locked tile still reports its tap
    // and passes the lock along, which leaves the decision to the receiver.
    tile->isLocked = true;
    tile->OnClickTile();
    EXPECT_EQ(taps, (std::vector<std::string>{"Jersey_Home locked"})) << "nothing without a callback, then one tap";
}

TEST(PlayoffsRewardTile, TheRewardGetsAnItemTileUnderTheAttachPointAndItsName) {
    Engine::Testing::World world;
    CheckedItemTile tiles;
    auto* go = ScreenLayout::Box("Reward", nullptr, {0, 0}, {300, 300});
    auto* tile = go->AddComponent<PlayoffsRewardTile>();
    tile->itemAttachPoint = ScreenLayout::Box("Attach", go->transform(), {0, 0}, {200, 200})->transform();
    tile->val_RewardName = Label("Name", go->transform());
    // The reward string names a currency and a count, and the currency's row has to be loaded
    // before the tile is populated. "SoftCurrency:3" then gives an item count of 3.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
    auto reward = std::make_shared<RewardEntry>("SoftCurrency:3", "Playoff purse");
    tile->PopulatePlayoffsRewardTile(reward);
    // Unloaded before the ASSERT lines, since a failing one leaves the test at once and the table
    // would stay loaded for others. The count and name read below have to be the tile's own by
    // now.
    CurrencyDataManager::Instance().Unload();
    ASSERT_EQ(tile->itemAttachPoint->childCount(), 1);
    const auto* item = tile->itemAttachPoint->GetChild(0)->gameObject()->GetComponent<ItemTileScript>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemCount, 3);
    EXPECT_EQ(tile->val_RewardName->text(), "Playoff purse");
    // A name given by its text key reads as its text.
    const HudTesting::EnglishTexts texts("<entry name=\"!!BOOST_PURSE\">Purse Boost</entry>");
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
    tile->PopulatePlayoffsRewardTile(std::make_shared<RewardEntry>("SoftCurrency:3", "!!BOOST_PURSE"));
    CurrencyDataManager::Instance().Unload();
    EXPECT_EQ(tile->val_RewardName->text(), "Purse Boost");
}

} // namespace
