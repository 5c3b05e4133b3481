// The screens of a feud's standing and end: the leaderboard's rows, rank, texts and countdown,
// the end-of-feud sequence queued once per draw and marked seen when pushed, the prize popup's
// titles, marks and refills, the war sequences' place and boost texts, the faction-home tray's
// modes and time-out, and the board entries a bad server row leaves out.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/ODLMiscDataManager.h"
#include "core/MainThread.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/AllianceFactionFeudTrayScript.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "factions/feud/FactionFeudPrizePopupController.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/FactionFeudWarAnimsScript.h"
#include "factions/feud/WarGamesTileScript.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/tiles/ItemTileScript.h"
#include "support/TableRows.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreensFixture.h"
#include "ui/tweens/UITweenController.h"

namespace {

// An image under parent showing a sprite of that name (none for an empty name).
Engine::Image* ImageShowing(Engine::Transform* parent, const std::string& sprite) {
    // Each call adds a new child, so an image handed out for one case carries no load request from
    // the case before it.
    auto* image = Engine::GameObject::Create("Art", parent)->AddComponent<Engine::Image>();
    // For an empty name the image is left without a sprite, which is how the tests make the case
    // of having nothing to compare the art with.
    if (!sprite.empty()) {
        image->SetSprite(Engine::Sprite::Create(sprite, {10, 10}));
    }
    return image;
}

bool Loading(const std::string& path, const Engine::Image* image) {
    // The answer depends on the image as well as the path, so a load of the right art into another
    // image does not count.
    return OrvCore::OrvResourceManager::Instance()->IsODLLoading(path, image);
}

using State = FactionFeudManager::State;
using Tray = AllianceFactionFeudTrayScript;
using TrayMode = AllianceFactionFeudTrayScript::DisplayMode;
using Board = FactionFeudLeaderboardController;
using Popup = FactionFeudPrizePopupController;
using Anims = FactionFeudWarAnimsScript;

// Expected texts are looked up in the same localisation as the screens use, so the tests check
// which key is shown and not its wording.
std::string Loc(const char* key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Makes a complete faction row with the server's key names. Tests erase or replace single keys of
// it to get a faulty row; the fixed level 3 and member count 5 are checked after parsing.
Engine::Json::Object Faction(const std::string& name, int rank, int score) {
    Engine::Json::Object o;
    o["rank"] = rank;
    o["name"] = name;
    o["syndicate_symbol"] = "logo";
    o["syndicate_level"] = 3;
    o["member_count"] = 5;
    o["score"] = score;
    return o;
}

// The same for a member row. Its level 7 reappears in the test of the members' tab as the number
// after the level label.
Engine::Json::Object MemberRow(const std::string& id, const std::string& name, int score) {
    Engine::Json::Object o;
    o["rank"] = 1;
    o["id"] = id;
    o["name"] = name;
    o["level"] = 7;
    o["role"] = "Member";
    o["score"] = score;
    return o;
}

// Tiers from the given minimum ranks, without prizes.
std::string TiersJson(const std::vector<int>& ranks) {
    // The first rank opens the board "LB" and each later one continues it with "^". The ranks 1
    // and 2 give one board of two tiers, and an empty list gives "[]".
    std::string json = "[";
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        json += std::string(i ? "," : "") + R"({"LeaderboardID": ")" + (i ? "^" : "LB") + R"(", "MinimumRank": )" +
                std::to_string(ranks[i]) + "}";
    }
    return json + "]";
}

TEST(FeudEndRules, TheTraysModeFollowsTheStateTheTimesAndTheRival) {
    // The two times are the seconds left until the preparation and until the start, negative once
    // passed. An upcoming feud goes from coming soon to starting soon when the first has passed,
    // and counts as live when both have, even if its state still says upcoming. In a running feud
    // the rival decides between live and in progress.
    const struct {
        State state;
        double tillPrior, tillStart;
        bool rival;
        TrayMode mode;
    } cases[] = {
        {State::Inactive, 0, 0, false, TrayMode::OVER},
        {State::Searching, 0, 0, false, TrayMode::SEARCHING},
        {State::Upcoming, 7200, 9000, false, TrayMode::COMING_SOON},
        {State::Upcoming, -1, 9000, false, TrayMode::STARTING_SOON},
        {State::Upcoming, -1, -1, false, TrayMode::LIVE},
        {State::Active, 0, 0, false, TrayMode::LIVE},
        {State::Active, 0, 0, true, TrayMode::IN_PROGRESS},
        {State::Brawling, 0, 0, true, TrayMode::IN_PROGRESS},
    };
    for (const auto& c : cases) {
        // The rule is a function of its four arguments, so no tray and no feud manager are needed
        // here.
        EXPECT_EQ(Tray::ModeFor(c.state, c.tillPrior, c.tillStart, c.rival), c.mode) << int(c.state) << " " << c.tillPrior;
    }
}

TEST(FeudEndRules, TheTrayShowsTheLastFeudUntilItsTimeOutHasPassed) {
    const Engine::DateTime end(2030, 3, 6, 12, 0, 0, Engine::DateTimeKind::Utc);
    FactionFeudData previous;
    previous.endTime = end;
    // The current feud is left without times: that it exists is enough for the tray to show.
    FactionFeudData current;
    // The time-out is in minutes and its last moment already hides the tray: after 29:59 it still
    // shows, at exactly 30:00 it does not.
    EXPECT_FALSE(Tray::IsHidden(nullptr, &previous, end.AddSeconds(29 * 60 + 59), 30));
    EXPECT_TRUE(Tray::IsHidden(nullptr, &previous, end.AddSeconds(30 * 60), 30));
    EXPECT_TRUE(Tray::IsHidden(nullptr, nullptr, end, 30)) << "no feud at all";
    EXPECT_FALSE(Tray::IsHidden(&current, &previous, end.AddSeconds(86400), 30)) << "a running feud always shows";
}

TEST(FeudEndRules, ABoardEntryLackingAKeyOrWithANumberThatIsNoNumberIsLeftOut) {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    // The manager is a singleton and this test has no fixture to empty it, so it clears the lists
    // both before and after.
    feud.Clear();
    Engine::Json::Array rows;
    rows.emplace_back(Faction("Good", 1, 50));
    Engine::Json::Object noName = Faction("", 2, 40);
    // The key is erased, since a row with an empty name would be a different case from a row
    // without one.
    noName.erase("name");
    rows.emplace_back(noName);
    Engine::Json::Object textLevel = Faction("TextLevel", 2, 40);
    // A number sent as text is not converted, even where the text reads as a number; the whole row
    // is dropped.
    textLevel["syndicate_level"] = "3";
    rows.emplace_back(textLevel);
    Engine::Json::Object textScore = Faction("TextScore", 3, 30);
    textScore["score"] = "30";
    rows.emplace_back(textScore);
    // This row has all its keys in the right types, yet it is left out as well: a faction with a
    // score of 0 does not get onto the board.
    rows.emplace_back(Faction("Zero", 4, 0));
    // One row per key, each complete but for that key, so that every one of the four is shown to
    // be required by itself.
    for (const char* key : {"rank", "syndicate_symbol", "syndicate_level", "member_count"}) {
        Engine::Json::Object lacking = Faction(std::string("No ") + key, 5, 20);
        lacking.erase(key);
        rows.emplace_back(lacking);
    }
    feud.UpdateLeaderboard(rows);
    // Of the nine rows sent, the first is the only one to remain.
    ASSERT_EQ(feud.curFactionFeudLeaderBoard.size(), 1u);
    EXPECT_EQ(feud.curFactionFeudLeaderBoard[0].name, "Good");
    EXPECT_EQ(feud.curFactionFeudLeaderBoard[0].level, 3) << "read from the server's own key";
    EXPECT_EQ(feud.curFactionFeudLeaderBoard[0].membercount, 5);

    Engine::Json::Array members;
    members.emplace_back(MemberRow("p1", "Ann", 10));
    Engine::Json::Object noScore = MemberRow("p2", "Bob", 5);
    noScore.erase("score");
    members.emplace_back(noScore);
    // The key's name doubles as the member's name, which would tell which row slipped through.
    for (const char* key : {"rank", "level", "role"}) {
        Engine::Json::Object lacking = MemberRow("p3", key, 5);
        lacking.erase(key);
        members.emplace_back(lacking);
    }
    Engine::Json::Object noId = MemberRow("", "Cy", 4);
    noId.erase("id");
    members.emplace_back(noId);
    feud.UpdateUserLeaderboard(members);
    // Six rows go in and two stay: the complete one and the one without an id. Unlike the other
    // keys tested, the id is optional.
    ASSERT_EQ(feud.curFactionFeudMemberLeaderBoard.size(), 2u);
    EXPECT_EQ(feud.curFactionFeudMemberLeaderBoard[0].id, "p1");
    EXPECT_EQ(feud.curFactionFeudMemberLeaderBoard[1].name, "Cy") << "a row without an id is still read";
    feud.Clear();
}

TEST(FeudEndRules, TheMemberBoardMarksThePlayersOwnRowByIdAndByNameOnlyWithoutOne) {
    // PlayerID hands out a reference to a shared value. It is set here for the comparison and
    // cleared at the end, as no fixture does it for this test.
    FactionFeudMember::PlayerID() = "me";
    // Where a row has an id, the id alone decides: "me" is the player's row, and "other" is not,
    // whatever name stands beside it.
    const struct {
        const char* id;
        const char* name;
        bool mine;
    } cases[] = {
        {"me", "Twin", true},
        {"other", "Twin", false}, // a namesake in the faction
        {"other", "", false},
    };
    for (const auto& c : cases) {
        Engine::Json::Object row = MemberRow(c.id, c.name, 1);
        EXPECT_EQ(FactionFeudMemberTileScript::IsPlayersRow(FactionFeudLeaderboardMemberEntryData(row)), c.mine) << c.id;
    }
    FactionFeudMember::PlayerID().clear();
}

TEST(FeudEndRules, TheEndOfFeudPlaceFollowsTheTierOfTheRank) {
    FactionFeudLeaderboardDataManager::Instance().Load(TiersJson({1, 2, 3, 4, 11}));
    // The row returned stands for the whole board: PlaceOf gets it together with a rank and finds
    // the tier from there.
    const auto* row = FactionFeudLeaderboardDataManager::Instance().GetData("LB", true);
    ASSERT_TRUE(row);
    const std::string nth = Loc("!!FF_NTH_PLACE");
    // A tier reaches to one below the next tier's minimum. Rank 7 lies between the minimums 4 and
    // 11, so it is tier 3 with the title "4 - 10". These titles use plain numbers, where the prize
    // popup uses ordinals.
    const struct {
        int rank;
        int tier;
        std::string title;
    } cases[] = {
        {1, 0, Loc("!!FF_FIRST_PLACE")},
        {3, 2, Loc("!!FF_THIRD_PLACE")},
        {7, 3, "4 - 10 " + nth},
        {11, 4, "11+ " + nth},
        {12, -1, ""}, // the last tier holds its own minimum rank only
        {30, -1, ""},
        {-1, -1, ""},
    };
    for (const auto& c : cases) {
        const Anims::Place place = Anims::PlaceOf(row, c.rank);
        EXPECT_EQ(place.tier, c.tier) << c.rank;
        EXPECT_EQ(place.title, c.title) << c.rank;
        // Tiers 0 to 2 are the podium. For later tiers and for no tier at all the info text has to
        // be empty.
        EXPECT_EQ(place.info.empty(), c.tier < 0 || c.tier > 2) << "boosts are told on the podium only";
    }
    // A feud without a board passes a null row, which has to give no tier instead of a crash.
    EXPECT_EQ(Anims::PlaceOf(nullptr, 1).tier, -1);
    // The row pointer must not be used past this point, as its table is emptied.
    FactionFeudLeaderboardDataManager::Instance().Unload();
}

TEST(FeudEndRules, TheBoostTextNamesEachBoostAfterALineBreakJoinedByCommasAndAnAmpersand) {
    // Goes from the boost id to its name key and then to the localised text, the same lookups
    // whatever the table holds for these ids.
    const auto name = [](const char* id) { return Loc(BoostController::GetBoostNameByID(id).c_str()); };
    const std::string opening = Loc("!!FF_TROPHY_GIVES_BOOST");
    // Without boosts the opening stands alone, with neither the line break nor the closing
    // exclamation mark.
    EXPECT_EQ(Anims::BoostText(""), opening);
    EXPECT_EQ(Anims::BoostText("B1"), opening + "\n" + name("B1") + "!");
    EXPECT_EQ(Anims::BoostText("B1,B2"), opening + "\n" + name("B1") + " & " + name("B2") + "!");
    // Commas and semicolons both separate ids. The last two names are joined by an ampersand and
    // any earlier ones by commas, so three ids read as first, second & third.
    EXPECT_EQ(Anims::BoostText("B1,B2;B3"), opening + "\n" + name("B1") + ", " + name("B2") + " & " + name("B3") + "!");
}

TEST(FeudEndRules, ThePrizeTitlesUseOrdinalRangesAndTheLastTierIsOpenEnded) {
    FactionFeudLeaderboardDataManager::Instance().Load(TiersJson({1, 2, 3, 4, 11, 26}));
    const auto* row = FactionFeudLeaderboardDataManager::Instance().GetData("LB", true);
    ASSERT_TRUE(row);
    // The blank is part of the suffix here, because the ranges and the open-ended title both put
    // the word after their last number.
    const std::string nth = " " + Loc("!!FF_NTH_PLACE");
    const auto ord = [](int n) { return OrvCore::OrvLocalization::GetOrdinalNumber(n); };
    // The podium titles have texts of their own. From tier 3 on, a range ends one below the next
    // minimum, as in 4 to 11 - 1 = 10 and 11 to 26 - 1 = 25; the last tier has no next one and
    // gets a plus sign.
    const std::vector<std::string> expected = {Loc("!!FF_FIRST_PLACE"), Loc("!!FF_SECOND_PLACE"),
                                               Loc("!!FF_THIRD_PLACE"),  ord(4) + " - " + ord(10) + nth,
                                               ord(11) + " - " + ord(25) + nth, ord(26) + "+" + nth};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The title is found from the board's first row and the index of the tier, not from the
        // tier's own row.
        EXPECT_EQ(Popup::TierTitle(*row, i), expected[i]) << i;
    }
    FactionFeudLeaderboardDataManager::Instance().Unload();
}

TEST(FeudEndRules, MembersWithoutAnIdSortAsNoScore) {
    FactionFeudMember high, noId, low;
    high.SetID("a");
    high.warScore = 50;
    // The score is set far above the others, so a comparison that ignored the empty id would put
    // this member first and fail.
    noId.warScore = 900;
    low.SetID("b");
    low.warScore = 10;
    // The comparison answers whether the first member comes before the second, with the higher
    // score first.
    EXPECT_TRUE(Anims::CompareWarScore(high, low));
    EXPECT_TRUE(Anims::CompareWarScore(low, noId)) << "an empty id counts 0";
    // An empty slot ranks like a member without an id, as 0, and so comes after a score of 10.
    EXPECT_TRUE(Anims::CompareWarScore(low, std::nullopt));
}

// Sets up a player's faction, a fixed clock and one feud that ended a minute ago, all in shared
// singletons. Nothing is on the leaderboard until a test calls SetBoard, and the end of Feud_1
// counts as not yet seen.
class FeudEndScreens : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        FactionFeudLayouts::RegisterTemplates();
        // Cleared first, so that feuds, boards and seen marks from an earlier test do not reach
        // this one.
        Feud().Clear();
        FactionFeudMember::PlayerID() = "me";
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        AllianceManager::Instance().PlayerAlliance->ID = "f1";
        // The board rows made by Faction carry no faction id, so this name is what ties a row to
        // the player's faction.
        AllianceManager::Instance().PlayerAlliance->Name = "Alpha Racers";
        now = Engine::DateTime(2030, 3, 6, 12, 0, 0, Engine::DateTimeKind::Utc);
        Engine::DateTime::SetUtcNowSource([this] { return now; });
        FactionFeudLeaderboardDataManager::Instance().Load(TiersJson({1, 2, 3, 4, 11}));
        ended = std::make_shared<FactionFeudData>();
        ended->SetID("Feud_1");
        ended->startTime = now.AddSeconds(-3 * 86400);
        ended->endTime = now.AddSeconds(-60);
        // The tiers have to be loaded before this lookup, or the feud would have no board row to
        // take its prizes and places from.
        ended->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData("LB", true);
        Feud().prevFactionFeud = ended;
        Feud().RefreshCurState();
    }
    void TearDown() override {
        Engine::DateTime::SetUtcNowSource(nullptr);
        // Hooks may capture the fixture, as the one set in FeudTray does, so they are dropped
        // before the fixture goes away.
        FactionFeudManager::Hooks() = {};
        // The manager gives up its feuds before the table their leaderboard rows come from is
        // unloaded.
        Feud().Clear();
        FactionFeudLeaderboardDataManager::Instance().Unload();
        FactionFeudMember::PlayerID().clear();
        AllianceManager::Instance().PlayerAlliance = std::make_shared<AllianceData>();
        ScreensFixture::TearDown();
    }
    static FactionFeudManager& Feud() { return FactionFeudManager::Instance(); }
    // A board of count factions, the player's at position mine (1-based, 0 for none).
    void SetBoard(int count, int mine) {
        Engine::Json::Array rows;
        for (int i = 1; i <= count; ++i) {
            // Row i gets rank i and the score 10000 - i. The scores fall with the rank and stay
            // well above 0, because a faction with no score would be left out of the board.
            rows.emplace_back(Faction(i == mine ? "Alpha Racers" : "F" + std::to_string(i), i, 10000 - i));
        }
        Feud().UpdateLeaderboard(rows);
    }
    Board* OpenBoard() {
        // The board is opened through the manager's hook and not pushed by the test, so the hook's
        // wiring is tested along with it. The result is null when no board came up.
        FactionFeudManager::Hooks().displayLeaderboard();
        Settle();
        return manager->TryGetScreen<Board>();
    }
    std::size_t Pushes(const std::string& screen) const {
        std::size_t n = 0;
        for (const auto& line : journey) {
            // The whole line is compared, so a screen whose name merely begins with this one is
            // not counted.
            n += line == "screen push " + screen ? 1 : 0;
        }
        return n;
    }
    std::string Last(const std::string& prefix) const {
        // Searches from the newest line back. A match must begin at position 0, and an empty
        // string comes back when no line has the prefix.
        for (auto it = journey.rbegin(); it != journey.rend(); ++it) {
            if (it->rfind(prefix, 0) == 0) {
                return *it;
            }
        }
        return {};
    }
    Engine::DateTime now;
    std::shared_ptr<FactionFeudData> ended;
};

TEST_F(FeudEndScreens, TheFactionTabShowsAtMostAHundredRowsWithThePlayersRankBeyondThem) {
    SetBoard(150, 120);
    // Marks the end of Feud_1 as seen beforehand; otherwise opening the board would queue the
    // end-of-feud sequence on top of it.
    Feud().ShowFeudEndAnim("Feud_1");
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    // The list stops at 100 of the 150 rows, while the rank is taken from the full list, in which
    // the player's faction is 120th.
    EXPECT_EQ(board->mEntryFactionCellList.size(), 100u);
    EXPECT_EQ(board->myRank, 120);
    EXPECT_EQ(Last("feud leaderboard "), "feud leaderboard factions rows 100 myrank 120");
    // Each cell's entry carries the player's rank, which the faction card later compares with the
    // row's place to decide on the flag.
    EXPECT_EQ(board->mEntryFactionCellList[0]->FF_Entry.playerRank, 120);

    // The members' tab needs the faction on the board.
    Engine::Json::Array members;
    members.emplace_back(MemberRow("me", "Me", 10));
    Feud().UpdateUserLeaderboard(members);
    // A board without the player's faction replaces the first one, while the member list stays
    // loaded. The tab must stay empty all the same.
    SetBoard(3, 0);
    board->OnClickTabFactionMembers();
    Frames(20); // the middle hides before it is refilled
    EXPECT_TRUE(board->mEntryMemberCellList.empty());
    EXPECT_EQ(board->val_CenterDisplay->text(), Loc("!!FF_LEADERBOARD_NO_MEMBERS"));
    SetBoard(3, 2);
    // The other tab is shown first, because pressing the tab already open does not switch and so
    // would not refill the list.
    board->OnClickTabTop100();
    Frames(20);
    board->OnClickTabFactionMembers();
    Frames(20);
    EXPECT_EQ(board->mEntryMemberCellList.size(), 1u);
    EXPECT_EQ(Last("feud leaderboard "), "feud leaderboard members rows 1 myrank 2");
    std::vector<std::string> levels;
    // Inactive tiles are searched too, and those without a level text are skipped, so exactly one
    // filled member row may turn up.
    for (auto* tile : board->GetComponentsInChildren<FactionFeudMemberTileScript>(true)) {
        if (tile->Val_MemberLevel && !tile->Val_MemberLevel->text().empty()) {
            levels.push_back(tile->Val_MemberLevel->text());
        }
    }
    EXPECT_EQ(levels, std::vector<std::string>{Loc("!!LEVEL") + " 7"})
        << "the member row's level label is localised";
}

TEST_F(FeudEndScreens, TheBoardTakesTheColoursOfTheRunningFeudElseOfTheLastOne) {
    const Engine::Color last(0.2f, 0.4f, 0.6f), running(0.9f, 0.1f, 0.3f);
    ended->primaryColor1 = last;
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    ASSERT_FALSE(board->ColorizePrimary1.empty());
    auto* title = board->ColorizePrimary1.front()->GetComponent<Engine::TextLabel>();
    ASSERT_TRUE(title);
    // The layout's part checked above is a text. This image is added to another group by hand, so
    // that the colouring of images is covered as well.
    auto* swatch = Engine::GameObject::Create("Swatch", board->transform())->AddComponent<Engine::Image>();
    board->ColorizeSecondary2.push_back(Engine::Ref<Engine::GameObject>(swatch->gameObject()));
    ended->secondaryColor2 = last;
    // The colours were changed after the board had been drawn, so a redraw is needed to bring them
    // onto the parts.
    board->RedrawFactionFeudData();
    EXPECT_EQ(title->color(), last) << "between feuds: the last feud's";
    EXPECT_EQ(swatch->color(), last) << "an image of a group too";
    // The running feud is a copy of the ended one with another id, times and first colour, so the
    // title's change can come from nothing else.
    auto current = std::make_shared<FactionFeudData>(*ended);
    current->SetID("Feud_2");
    current->startTime = now.AddSeconds(-60);
    current->endTime = now.AddSeconds(86400);
    current->primaryColor1 = running;
    Feud().curFactionFeud = current;
    board->RedrawFactionFeudData();
    EXPECT_EQ(title->color(), running) << "a running feud's own";
}

TEST_F(FeudEndScreens, WithoutABoardEitherTabSaysThereIsNoData) {
    // No board was set, so neither tab has anything to list.
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->val_CenterDisplay->text(), Loc("!!FF_LEADERBOARD_NO_DATA"));
    board->OnClickTabFactionMembers();
    EXPECT_EQ(board->val_CenterDisplay->text(), Loc("!!FF_LEADERBOARD_NO_DATA"));
    // The end of Feud_1 has not been marked as seen in this test, so the lack of a board is what
    // keeps the sequence back.
    EXPECT_EQ(Pushes(Anims::kShortName), 0u) << "no board, no end-of-feud sequence";
}

// Asked for again while it is on top, the board is pushed again (and filled anew by its push):
// still one board on the stack.
TEST_F(FeudEndScreens, OpeningTheBoardOnTopPushesItAgainAndKeepsOneBoard) {
    SetBoard(2, 1);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    ASSERT_EQ(Pushes(Board::kShortName), 1u);
    // The second opening must hand back the same object, not a new board in its place.
    EXPECT_EQ(OpenBoard(), board);
    EXPECT_EQ(Pushes(Board::kShortName), 2u);
    EXPECT_EQ(manager->TopScreen(), board);
    std::size_t boards = 0;
    // The push log counts two pushes, so the stack itself is searched to show that they share one
    // screen.
    for (UIScreen* screen : manager->ScreenList()) {
        boards += dynamic_cast<Board*>(screen) ? 1 : 0;
    }
    EXPECT_EQ(boards, 1u);
}

TEST_F(FeudEndScreens, TheEndOfFeudSequenceIsQueuedOncePerDrawAndMarkedSeenWhenPushed) {
    SetBoard(2, 1);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    // Each redraw looks at the ended feud again, so three of them would add three sequences if the
    // queue did not hold back repeats.
    for (int i = 0; i < 3; ++i) {
        board->PopulateMainFinish(); // redraws before the sequence is up
    }
    Settle();
    EXPECT_EQ(Pushes(Anims::kShortName), 1u);
    EXPECT_TRUE(Feud().HasSeenFeudEndAnim("Feud_1")) << "seen as soon as it is pushed";
    EXPECT_EQ(Last("feud anim "), "feud anim end_of_feud Feud_1");
    // The rank is the player's place on the board set above, the first of two factions.
    EXPECT_EQ(Last("feud ended "), "feud ended Feud_1 rank 1");
    Anims* anims = manager->TryGetScreen<Anims>();
    ASSERT_TRUE(anims);
    // The sequence ignores a tap until it has run to its end, so its time has to pass first.
    world.StepSeconds(2);
    anims->OnClickTap();
    Settle();
    EXPECT_EQ(manager->TopScreen(), board) << "the tap after the prizes closes the sequence";
    // The feud is still the last one and the board is on top again, so the seen mark is all that
    // stops another push.
    board->RedrawFactionFeudData();
    Settle();
    EXPECT_EQ(Pushes(Anims::kShortName), 1u) << "not again once seen";
}

TEST_F(FeudEndScreens, AnUnrankedFactionsEndOfFeudSequenceClosesAtOnce) {
    SetBoard(2, 1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::END_OF_FEUD));
    info->Add(Anims::infoFeudID, std::string("Feud_1"));
    // The board is replaced before the push, so by the time the sequence looks, the player's
    // faction has no rank to be rewarded for.
    SetBoard(2, 0);
    manager->QueuePush(Anims::kShortName, info);
    Settle();
    world.StepSeconds(1);
    Settle();
    EXPECT_EQ(manager->TryGetScreen<Anims>(), nullptr);
    // The mark is set although the screen closed without showing rewards, so the sequence will not
    // be offered again for this feud.
    EXPECT_TRUE(Feud().HasSeenFeudEndAnim("Feud_1"));

    // A brawl sequence without a brawl id marks nothing.
    auto brawl = std::make_shared<UIScreen::ScreenInfo>();
    brawl->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::END_OF_BRAWL));
    manager->QueuePush(Anims::kShortName, brawl);
    Settle();
    // Without this rule an empty id would be stored and could then match other brawls that have
    // none.
    EXPECT_TRUE(Feud().shownAnimForBrawlEnd.empty());
}

TEST_F(FeudEndScreens, ThePrizePopupMarksThePlayersTierAndRefillsWithoutDuplicates) {
    Feud().ShowFeudEndAnim("Feud_1");
    // Rank 11 is the exact minimum of the last tier, the lowest place at which the player still
    // has a tier of his own.
    SetBoard(12, 11);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    board->OnClickPrizes();
    Settle();
    Frames(3);
    Popup* popup = manager->TryGetScreen<Popup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->myRank, 11);
    EXPECT_EQ(popup->myRankPrizeIndex, 4) << "the last tier holds rank 11";
    EXPECT_EQ(Last("feud prize tiers "), "feud prize tiers 5 mine 4");
    // Counts the active children under the scroller's grid, so rows that a refill has switched off
    // are not included.
    const auto rows = [&] {
        int n = 0;
        for (Engine::Transform* child : popup->TrophyScrollerGrid->transform()->children()) {
            n += child->gameObject()->activeSelf() ? 1 : 0;
        }
        return n;
    };
    // Five tiers less the three podium places give two list rows.
    EXPECT_EQ(rows(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(popup->trophyRoots[std::size_t(i)]->activeSelf());
        EXPECT_FALSE(popup->MyFactionFlagRoots[std::size_t(i)]->activeSelf()) << "rank 11 is on no podium place";
    }
    popup->OnClickPrizes();
    Frames(3);
    EXPECT_EQ(rows(), 2) << "a refill rebuilds the rows";
    popup->OnClickBack();
    Settle();
    EXPECT_EQ(manager->TopScreen(), board);
}

// A tier's prize row drops its old tiles at once and makes the new ones on its second frame: one
// item tile per prize, shown at two thirds of its size, with the count below it but none for one.
TEST_F(FeudEndScreens, ATrophyTileMakesOneSmallItemTilePerPrizeOnItsSecondFrame) {
    RaceScreenLayouts::RegisterTemplates(); // the item tiles
    // The prizes below are amounts of "Soft", which the reward entries look up in the currency
    // table.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "Soft", "CurrencyCategory": "NormalCurrency"}])");
    Feud().ShowFeudEndAnim("Feud_1");
    SetBoard(12, 11);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    board->OnClickPrizes();
    Settle();
    Frames(3);
    Popup* popup = manager->TryGetScreen<Popup>();
    ASSERT_TRUE(popup);
    ASSERT_FALSE(popup->trophyRoots.empty());
    // The tile is taken from the popup's first podium place and then filled directly, so the test
    // decides its prizes and can follow it frame by frame.
    auto* tile = popup->trophyRoots[0]->GetComponentInChildren<FactionFeudLeaderboardTrophyTileScript>(true);
    ASSERT_TRUE(tile && tile->PrizeGridRoot && tile->TrophyHeader && tile->MyFactionFlagRoot);
    Engine::Transform* grid = tile->PrizeGridRoot->transform();
    // Counts the children that carry an item tile and passes over the plain objects the test puts
    // into the grid itself.
    const auto itemTiles = [grid] {
        std::vector<ItemTileScript*> tiles;
        for (Engine::Transform* child : grid->children()) {
            if (auto* item = child->gameObject()->GetComponent<ItemTileScript>()) {
                tiles.push_back(item);
            }
        }
        return tiles;
    };
    // This child is active and has to go at the first fill; the parked one after it is inactive
    // and has to stay through both.
    Engine::GameObject::Create("Leftover", grid);
    Engine::GameObject* parked = Engine::GameObject::Create("Parked", grid);
    parked->SetActive(false);
    const auto one = std::make_shared<RewardEntry>("Soft:1");
    const auto three = std::make_shared<RewardEntry>("Soft:3");
    ASSERT_EQ(one->GetItemCount(), 1);
    ASSERT_EQ(three->GetItemCount(), 3);
    // The two cases cover the header with a name and without one, and the flag both ways. The
    // second fill also meets the tiles left by the first.
    const struct {
        std::string name;
        bool isMyRank;
    } cases[] = {{"GOLD TIER", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tile->Populate(c.name, {one, three}, c.isMyRank);
        EXPECT_EQ(tile->TrophyHeader->activeSelf(), !c.name.empty());
        EXPECT_EQ(tile->MyFactionFlagRoot->activeSelf(), c.isMyRank);
        // The frames are counted exactly: after one the grid has no item tiles, and the new ones
        // are looked for after two more.
        Frames(1);
        EXPECT_TRUE(itemTiles().empty()) << "no tile on the first frame";
        for (Engine::Transform* child : grid->children()) {
            EXPECT_FALSE(child->gameObject()->activeSelf()) << "the active children are gone";
        }
        EXPECT_EQ(parked->transform()->parent(), grid) << "an inactive child stays";
        Frames(2);
        const std::vector<ItemTileScript*> made = itemTiles();
        ASSERT_EQ(made.size(), 2u) << "one tile per prize, the last fill's tiles gone";
        // The prizes are 1 and 3 of the currency. The first gets no count text, the second the
        // prefix followed by 3.
        const std::string counts[] = {"", std::string(ItemTileScript::kDefaultCountPrefix) + "3"};
        for (std::size_t i = 0; i < made.size(); ++i) {
            EXPECT_TRUE(made[i]->gameObject()->activeSelf());
            EXPECT_EQ(made[i]->itemCountString, counts[i]) << "a count of one is not shown";
            EXPECT_EQ(made[i]->itemNumberOrientation, ItemNumberOrientation::Below);
            const Engine::Vector3 scale = made[i]->transform()->localScale();
            EXPECT_FLOAT_EQ(scale.x, 0.666f);
            EXPECT_FLOAT_EQ(scale.y, 0.666f);
        }
    }
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

TEST_F(FeudEndScreens, WithoutAFeudThePrizePopupClosesAndTheTimerSaysEnded) {
    // SetUp left the ended feud as the last one; without it there is neither a running nor a
    // previous feud.
    Feud().prevFactionFeud.reset();
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    EXPECT_FALSE(board->button_prizes->activeSelf());
    EXPECT_EQ(board->val_FeudTitle->text(), Loc("!!FF_LEADERBOARD_PREVIOUS"));
    Frames(2);
    EXPECT_EQ(board->val_Timer->text(), Loc("!!ENDED"));
    // The board hides its prize button here, so the popup is pushed directly to see how it deals
    // with having no feud.
    manager->QueuePush(Popup::kShortName);
    Settle();
    Frames(2);
    // The popup closes itself after it has come up, so the stack has to settle a second time.
    Settle();
    EXPECT_EQ(manager->TryGetScreen<Popup>(), nullptr);
}

TEST_F(FeudEndScreens, TheCountdownShowsTheTimeToTheStartThenEnded) {
    auto upcoming = std::make_shared<FactionFeudData>();
    upcoming->startTime = now.AddSeconds(30);
    upcoming->endTime = now.AddSeconds(90);
    Feud().curFactionFeud = upcoming;
    Feud().RefreshCurState();
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    Frames(2);
    EXPECT_EQ(board->val_TimerInfo->text(), Loc("!!STARTS_IN"));
    EXPECT_EQ(board->val_Timer->text(), PlayerInfoScript::BuildSeasonDaysString(30));
    // The feud ends 90 seconds after the first now, so a step of 91 puts the clock past both the
    // start and the end.
    now = now.AddSeconds(91);
    // The fixture's clock and the world's time are separate: moving now changes what the countdown
    // computes, but frames have to run before the board writes it.
    world.StepSeconds(1.5f);
    EXPECT_EQ(board->val_TimerInfo->text(), "");
    EXPECT_EQ(board->val_Timer->text(), Loc("!!ENDED"));
}


// A brawl's sequences play their blocks in as the waits go by, hold the input until the tap
// offer comes, and are told at their start and end; the opponent-found one shows the rival.
TEST_F(FeudEndScreens, TheOpponentFoundSequencePlaysItsBlocksInThenOffersTheTapAndFreesTheInput) {
    FactionFeudMatchup own;
    own.teamID = "t1";
    own.name = "Alpha";
    own.factionName = "Alpha Racers";
    FactionFeudMatchup rival;
    rival.teamID = "t2";
    rival.name = "Beta";
    rival.factionName = "Beta Karts";
    FactionFeudMember r1;
    r1.SetID("r1");
    r1.name = "Nr1";
    rival.members = {r1};
    Feud().curAllianceMatchup = own;
    Feud().curOpponentMatchup = rival;
    std::vector<std::string> told;
    // The listener keeps the lines about the sequence in order. It writes to a local vector, so it
    // has to be removed before the test ends.
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud anim ")) {
            told.push_back(line);
        }
    });
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::OPPONENT_FOUND));
    info->Add(Anims::infoBrawlID, std::string("B1"));
    manager->QueuePush(Anims::kShortName, info);
    Settle();
    Anims* anims = manager->TryGetScreen<Anims>();
    ASSERT_NE(anims, nullptr);
    EXPECT_TRUE(anims->VersusRoot->activeSelf()) << "both factions in their colours from the start";
    ASSERT_TRUE(anims->ResetTween);
    EXPECT_EQ(anims->ResetTween->timesPlayed, 1) << "the blocks are reset before the sequence";
    EXPECT_EQ(anims->val_RivalName->text(), "Beta Karts");
    // The rival is due at 0.75 s and the smoke 1.2 s later, at 1.95 s. After this step the first
    // is there and the second not; the next step, to 2.0 s, passes it.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(InputLock::IsLocked(false)) << "the sequence holds the input";
    EXPECT_TRUE(anims->FactionBlockRoot->activeSelf()) << "the rival comes in after 0.75 s";
    EXPECT_FALSE(anims->FactionIconSmokeFX->activeSelf()) << "the smoke comes 1.2 s after the rival";
    world.StepSeconds(1.0f);
    EXPECT_TRUE(anims->FactionIconSmokeFX->activeSelf());
    // Brings the total to 3.5 s, which is past the end of the sequence, where the input is
    // released.
    world.StepSeconds(1.5f);
    Engine::Journey::lineLogged().Unsubscribe(listening);
    EXPECT_FALSE(InputLock::IsLocked(false));
    // The first line comes from the push and names the brawl, the other two frame the sequence
    // itself.
    EXPECT_EQ(told, (std::vector<std::string>{"feud anim opponent_found B1", "feud anim OpponentFound start",
                                              "feud anim OpponentFound end"}));
    ASSERT_TRUE(anims->ShowTapToContinueTween);
    EXPECT_TRUE(anims->TapToContinueRoot->activeSelf());
}

// Makes a member known by an id and a score. An empty id is allowed and gives a member that sorts
// as if it had no score.
FactionFeudMember Scored(const std::string& id, int warScore) {
    FactionFeudMember m;
    m.SetID(id);
    m.name = "N" + id;
    m.warScore = warScore;
    return m;
}

// The active member tiles of the grid, by the member each shows, in order.
std::vector<std::string> GridMembers(const Anims& anims) {
    std::vector<std::string> ids;
    for (Engine::Transform* child : anims.memberGrid->transform()->children()) {
        const auto* tile = child->gameObject()->GetComponent<FactionFeudMemberLineupTileScript>();
        if (child->gameObject()->activeSelf() && tile) {
            // Three cases have to be told apart: a member's id, "" for a member without an id, and
            // "-" for a tile that shows no member.
            ids.push_back(tile->member ? tile->member->ID : "-");
        }
    }
    return ids;
}

// The brawl's end: the rival team with its totals, five seconds later the own team with the sum
// of its members' war scores and the score plate; a tap is held off until the tap offer comes,
// and the tap after it closes the screen.
TEST_F(FeudEndScreens, TheEndOfBrawlSequenceShowsTheRivalThenTheOwnTeamAndClosesOnATapAfterItsEnd) {
    FactionFeudMatchup own;
    own.name = "Alpha";
    own.factionName = "Alpha Racers";
    // The four slots hold two ordinary members out of order, an empty slot and a member without an
    // id, which cover the ways a slot enters the order and the sum.
    own.members = {Scored("m1", 30), std::nullopt, Scored("m2", 45), Scored("", 9)};
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.factionName = "Beta Karts";
    rival.members = {Scored("r2", 20), Scored("r1", 50)};
    // The brawl is over, so its teams are read from the manager's previous matchups and not from
    // the current ones.
    Feud().prevAllianceMatchup = own;
    Feud().prevOpponentMatchup = rival;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::END_OF_BRAWL));
    info->Add(Anims::infoBrawlID, std::string("B7"));
    manager->QueuePush(Anims::kShortName, info);
    Settle();
    Anims* anims = manager->TryGetScreen<Anims>();
    ASSERT_NE(anims, nullptr);
    EXPECT_TRUE(Feud().HasSeenBrawlEndBrawlAnim("B7"));
    ASSERT_TRUE(anims->FactionTile && anims->FactionTile->val_FactionName);
    world.StepSeconds(1.5f);
    EXPECT_EQ(anims->val_Title->text(), Loc("!!FF_BRAWL_ENDED"));
    EXPECT_EQ(anims->FactionTile->val_FactionName->text(), "Beta Karts") << "the rival first";
    EXPECT_EQ(GridMembers(*anims), (std::vector<std::string>{"r1", "r2"})) << "best war score first";
    EXPECT_FALSE(anims->FactionTileTimerRoot->activeSelf());
    EXPECT_TRUE(anims->FactionTileWarScoreRoot->activeSelf());
    EXPECT_TRUE(anims->ScorePlateBlockRoot->activeSelf());
    ASSERT_TRUE(anims->ShowScorePlateBlockTween);
    // The plate's block is switched on from the start, but its tween has to wait for the own
    // team's part.
    EXPECT_EQ(anims->ShowScorePlateBlockTween->timesPlayed, 0);
    EXPECT_TRUE(InputLock::IsLocked(false));
    // The result of this tap is not checked, as the input is still held; what counts is that the
    // screen stays.
    Engine::Testing::Tap(anims->TapToContinueRoot.Get());
    Frames(2);
    EXPECT_EQ(manager->TryGetScreen<Anims>(), anims) << "a tap before the end does nothing";
    // This makes 6.0 s since the sequence settled, and the rival is still up; the next step, to
    // 7.5 s, passes the change to the own team.
    world.StepSeconds(4.5f);
    EXPECT_EQ(anims->FactionTile->val_FactionName->text(), "Beta Karts") << "the rival stays five seconds";
    world.StepSeconds(1.5f);
    EXPECT_EQ(anims->FactionTile->val_FactionName->text(), "Alpha Racers") << "then the own team";
    world.StepSeconds(0.4f);
    // The scores 45 and 30 lead. The empty slot and the member without an id both count as 0 and
    // stand in the order of their slots.
    EXPECT_EQ(GridMembers(*anims), (std::vector<std::string>{"m2", "m1", "-", ""}))
        << "no member and no id count as no score";
    // The sum is 30 + 45 + 9 = 84. The member without an id counts as 0 in the order, but its 9
    // points do go into the total.
    EXPECT_EQ(anims->val_TotalWarScore->text(), "84") << "the members' war scores, empty slots skipped";
    EXPECT_EQ(anims->ShowScorePlateBlockTween->timesPlayed, 1);
    EXPECT_TRUE(InputLock::IsLocked(false)) << "held until the common end";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(InputLock::IsLocked(false));
    EXPECT_EQ(anims->ShowTapToContinueTween->timesPlayed, 1);
    // This tap goes through the screen's tap area and must be taken, where the early one had no
    // effect.
    EXPECT_TRUE(Engine::Testing::Tap(anims->TapToContinueRoot.Get()));
    Settle();
    EXPECT_EQ(manager->TryGetScreen<Anims>(), nullptr) << "the tap after the end closes the screen";
}

// The feud's end for a podium place: the winner block with the place and the trophy's text, the
// trophy art of the rank, and the tier's prizes on the reward tile; a later place shows no winner
// block. The row is the running feud's even where the previous feud's row comes later in the table.
TEST_F(FeudEndScreens, ThePodiumRewardsShowThePlaceTheTrophyAndTheTiersPrizesOfTheRunningFeudsBoard) {
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "Soft", "CurrencyCategory": "NormalCurrency"}])");
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(),
                      R"([{"TrophyID": "TGold", "TrophyArt": "Gold", "TrophyBoost": ""},
                         {"TrophyID": "TSilver", "TrophyArt": "Silver", "TrophyBoost": ""},
                         {"TrophyID": "TBronze", "TrophyArt": "Bronze", "TrophyBoost": ""}])");
    // The prizes of the two boards differ on purpose: rank 1 earns 500 on "Now" and 7 on "Old", so
    // the amount on the reward tile tells which board was used. "Old" comes last, so that taking
    // the last row loaded would be wrong.
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), R"([
        {"LeaderboardID": "Now", "MinimumRank": 1, "TrophyReward": "TGold", "TierSeasonEndReward": "Soft:500"},
        {"LeaderboardID": "^", "MinimumRank": 2, "TrophyReward": "TSilver", "TierSeasonEndReward": "Soft:300"},
        {"LeaderboardID": "^", "MinimumRank": 3, "TrophyReward": "TBronze", "TierSeasonEndReward": "Soft:100"},
        {"LeaderboardID": "^", "MinimumRank": 4, "TierSeasonEndReward": "Soft:50"},
        {"LeaderboardID": "^", "MinimumRank": 11},
        {"LeaderboardID": "Old", "MinimumRank": 1, "TrophyReward": "TBronze", "TierSeasonEndReward": "Soft:7"}])");
    auto running = std::make_shared<FactionFeudData>();
    running->SetID("Feud_2");
    running->startTime = now.AddSeconds(-3600);
    running->endTime = now.AddSeconds(3600);
    running->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData("Now", true);
    Feud().curFactionFeud = running;
    // The reload replaced the rows SetUp had looked up, so the ended feud gets its row anew from
    // the table.
    ended->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData("Old", true);
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    // Rank 7 falls into the tier from 4 to 10. It still earns that tier's 50, but has no trophy
    // and no place text.
    const struct {
        int rank;
        std::string place;
        const char* trophy; // the art shown, none for ""
        int prize;
    } cases[] = {
        {1, Loc("!!FF_FIRST_PLACE"), "TGold", 500},
        {2, Loc("!!FF_SECOND_PLACE"), "TSilver", 300},
        {3, Loc("!!FF_THIRD_PLACE"), "TBronze", 100},
        {7, "", "", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        SetBoard(12, c.rank);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::END_OF_FEUD));
        info->Add(Anims::infoFeudID, std::string("Feud_2"));
        manager->QueuePush(Anims::kShortName, info);
        Settle();
        Anims* anims = manager->TryGetScreen<Anims>();
        ASSERT_NE(anims, nullptr);
        // The art is asked for as the rewards come; a file the run lacks never arrives, so look then.
        for (int i = 0; i < 120 && !anims->isTapped; ++i) {
            // Stops at the frame on which isTapped is set, and after 120 frames at the latest, so
            // a sequence that does not get there cannot hang the test.
            Frames(1);
        }
        // The art name is empty for a place off the podium, so its first character tells the two
        // kinds of case apart.
        const bool podium = *c.trophy != 0;
        if (podium) {
            const auto* trophy = FactionFeudTrophyDataManager::Instance().GetData(c.trophy, true);
            ASSERT_TRUE(trophy);
            EXPECT_TRUE(resources->IsODLLoading(trophy->trophyArt, anims->TophyArt.Get()))
                << trophy->trophyArt;
        }
        world.StepSeconds(2.0f);
        EXPECT_EQ(anims->WinnerBlockRoot->activeSelf(), podium);
        EXPECT_TRUE(anims->RewardsBlockRoot->activeSelf());
        EXPECT_TRUE(anims->CongratsRoot->activeSelf());
        EXPECT_EQ(anims->val_TrophyPlace->text(), c.place);
        // The trophies in the table have no boosts, so the description is the bare opening
        // sentence.
        EXPECT_EQ(anims->val_TrophyDesc->text(), podium ? Loc("!!FF_TROPHY_GIVES_BOOST") : "");
        EXPECT_EQ(anims->ShowWinnerBlockTween->timesPlayed, podium ? 1 : 0);
        ASSERT_TRUE(anims->RewardScrollTile);
        EXPECT_TRUE(anims->RewardScrollTile->gameObject()->activeSelf());
        ASSERT_EQ(anims->RewardScrollTile->rewardArray.size(), 1u);
        ASSERT_TRUE(anims->RewardScrollTile->rewardArray[0]);
        EXPECT_EQ(anims->RewardScrollTile->rewardArray[0]->Amount, c.prize) << "the running feud's tier";
        EXPECT_FALSE(InputLock::IsLocked(false));
        // The screen is closed in each pass, so the next rank starts with a newly pushed one whose
        // tween counters begin at 0.
        anims->OnClickTap();
        Settle();
        EXPECT_EQ(manager->TryGetScreen<Anims>(), nullptr);
    }
    // Both feuds let go of their board rows before the tables are emptied, so no later code can
    // follow them.
    Feud().curFactionFeud.reset();
    ended->leaderboard = nullptr;
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), "[]");
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), "[]");
    TableRows::Reload(CurrencyDataManager::Instance(), "[]");
}

// The trophy image shows the podium art of the rank: a first tier that also holds rank 2 gives
// rank 2 its title and prizes, but no first-place art.
TEST_F(FeudEndScreens, TheTrophyArtFollowsTheRankNotTheTier) {
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(),
                      R"([{"TrophyID": "TGold", "TrophyArt": "Gold", "TrophyBoost": ""}])");
    // The minimums 1, 3 and 9 make the first tier hold ranks 1 and 2, which separates the rank
    // from the tier.
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), R"([
        {"LeaderboardID": "Wide", "MinimumRank": 1, "TrophyReward": "TGold"},
        {"LeaderboardID": "^", "MinimumRank": 3}, {"LeaderboardID": "^", "MinimumRank": 9}])");
    ended->leaderboard = FactionFeudLeaderboardDataManager::Instance().GetData("Wide", true);
    // The path is read from the table's row, so the test does not rely on how the table turns
    // "Gold" into a path.
    const std::string gold = FactionFeudTrophyDataManager::Instance().GetData("TGold", true)->trophyArt;
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    for (int rank : {1, 2}) {
        SCOPED_TRACE(rank);
        SetBoard(5, rank);
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::END_OF_FEUD));
        info->Add(Anims::infoFeudID, std::string("Feud_1"));
        manager->QueuePush(Anims::kShortName, info);
        Settle();
        Anims* anims = manager->TryGetScreen<Anims>();
        ASSERT_NE(anims, nullptr);
        // The load is looked at on the frame the rewards are reached, for the same reason as in
        // the podium test.
        for (int i = 0; i < 120 && !anims->isTapped; ++i) {
            Frames(1);
        }
        // Rank 1 has to ask for the gold art, and rank 2 must not, although both are in tier 0.
        EXPECT_EQ(resources->IsODLLoading(gold, anims->TophyArt.Get()), rank == 1);
        world.StepSeconds(2.0f);
        EXPECT_EQ(anims->val_TrophyPlace->text(), Loc("!!FF_FIRST_PLACE")) << "the tier's title either way";
        EXPECT_TRUE(anims->WinnerBlockRoot->activeSelf());
        anims->OnClickTap();
        Settle();
    }
    ended->leaderboard = nullptr;
    TableRows::Reload(FactionFeudLeaderboardDataManager::Instance(), "[]");
    TableRows::Reload(FactionFeudTrophyDataManager::Instance(), "[]");
}

// A mode from outside the three is refused at once: no lock, no wait for data, nothing marked.
TEST_F(FeudEndScreens, AWarAnimationOfAnUnknownModeClosesAtOnce) {
    for (int mode : {3, 7, -1}) {
        SCOPED_TRACE(mode);
        // The capture is made anew in each pass, so the message found belongs to this mode and not
        // to an earlier one.
        Engine::LogCapture log;
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(Anims::infoWarAnimMode, mode);
        info->Add(Anims::infoBrawlID, std::string("B9"));
        manager->QueuePush(Anims::kShortName, info);
        // Ten frames are enough for a refusal, while a wait for data or a playing sequence would
        // still have the screen up.
        Frames(10);
        EXPECT_EQ(manager->TryGetScreen<Anims>(), nullptr);
        EXPECT_FALSE(InputLock::IsLocked(false));
        EXPECT_TRUE(log.Contains("unknown war animation mode " + std::to_string(mode)));
        // Both kinds of brawl mark are checked, as an unknown mode must not fall through to either
        // sequence.
        EXPECT_FALSE(Feud().HasSeenBrawlEndBrawlAnim("B9"));
        EXPECT_FALSE(Feud().HasSeenBrawlMatchMakeAnim("B9"));
    }
}

// The opponent-found sequence waits for a rival with members: a list of empty slots is no rival.
TEST_F(FeudEndScreens, TheOpponentFoundSequenceWaitsForARivalWithMembers) {
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.factionName = "Beta Karts";
    // The list has two slots, so a check of its length alone would take this for a full team.
    rival.members = {std::nullopt, std::nullopt};
    Feud().curOpponentMatchup = rival;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::OPPONENT_FOUND));
    info->Add(Anims::infoBrawlID, std::string("B1"));
    manager->QueuePush(Anims::kShortName, info);
    Frames(50);
    Anims* anims = manager->TryGetScreen<Anims>();
    ASSERT_NE(anims, nullptr);
    EXPECT_NE(anims->val_Title->text(), Loc("!!FF_OPP_FOUND")) << "still waiting";
    // The member is put into the matchup the manager already holds, which is the one the waiting
    // sequence keeps looking at.
    Feud().curOpponentMatchup->members[1] = Scored("r1", 5);
    world.StepSeconds(1.0f);
    EXPECT_EQ(anims->val_Title->text(), Loc("!!FF_OPP_FOUND"));
    // The member sat in the second slot but is shown first, since an empty slot ranks as no score.
    EXPECT_EQ(GridMembers(*anims), (std::vector<std::string>{"r1", "-"}));
}

// The developer switch replays the feud's end from the reset on the next frame, in test mode:
// without the data checks, so it plays even with no board at all.
TEST_F(FeudEndScreens, TheDeveloperSwitchReplaysTheFeudsEndWithoutCheckingTheData) {
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.members = {Scored("r1", 5)};
    Feud().curOpponentMatchup = rival;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::OPPONENT_FOUND));
    info->Add(Anims::infoBrawlID, std::string("B1"));
    manager->QueuePush(Anims::kShortName, info);
    Settle();
    // Four seconds take the first sequence past its end, so the replay starts from a finished one.
    world.StepSeconds(4.0f);
    Anims* anims = manager->TryGetScreen<Anims>();
    ASSERT_NE(anims, nullptr);
    ASSERT_TRUE(anims->IntroTween && anims->ResetTween);
    // The intro may have played more than once by now, so its count is compared with this value
    // and not with a fixed number.
    const int intros = anims->IntroTween->timesPlayed;
    EXPECT_EQ(anims->ResetTween->timesPlayed, 1);
    std::vector<std::string> told;
    const auto listening = Engine::Journey::lineLogged().Subscribe([&told](const std::string& line) {
        if (line.starts_with("feud anim ")) {
            told.push_back(line);
        }
    });
    anims->testWarAnim = true;
    Frames(1);
    EXPECT_FALSE(anims->testWarAnim) << "cleared on the next frame";
    EXPECT_TRUE(anims->inTestMode);
    EXPECT_EQ(anims->animMode, Anims::WarAnimModes::END_OF_FEUD);
    EXPECT_EQ(anims->IntroTween->timesPlayed, intros + 1);
    EXPECT_EQ(anims->ResetTween->timesPlayed, 2);
    world.StepSeconds(2.0f);
    Engine::Journey::lineLogged().Unsubscribe(listening);
    // The replay's first line says "test" and carries no feud id, which sets it apart from a real
    // end of feud.
    EXPECT_EQ(told,
              (std::vector<std::string>{"feud anim test end_of_feud", "feud anim EndOfFeudRewards start",
                                        "feud anim EndOfFeudRewards end"}));
    EXPECT_EQ(anims->val_Title->text(), Loc("!!FF_FEUD_OVER"));
    // The replay takes the same course as a real sequence: it releases the input at its end, and
    // the next tap closes the screen.
    EXPECT_FALSE(InputLock::IsLocked(false));
    anims->OnClickTap();
    Settle();
    EXPECT_EQ(manager->TryGetScreen<Anims>(), nullptr);
}

// A stack cleared for a scene change mid-sequence destroys the screen without its pop; the input
// it held must come free with it.
TEST_F(FeudEndScreens, ASequenceClearedAwayMidwayFreesTheInput) {
    FactionFeudMatchup rival;
    rival.name = "Beta";
    rival.factionName = "Beta Karts";
    FactionFeudMember r1;
    r1.SetID("r1");
    rival.members = {r1};
    Feud().curAllianceMatchup = FactionFeudMatchup{};
    Feud().curOpponentMatchup = rival;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(Anims::infoWarAnimMode, int(Anims::WarAnimModes::OPPONENT_FOUND));
    info->Add(Anims::infoBrawlID, std::string("B1"));
    manager->QueuePush(Anims::kShortName, info);
    Settle();
    // Half a second is before the rival comes in at 0.75 s, so the sequence is in the middle of a
    // wait and holds the input.
    world.StepSeconds(0.5f);
    ASSERT_NE(manager->TryGetScreen<Anims>(), nullptr);
    ASSERT_TRUE(InputLock::IsLocked(false));
    // The stack is dropped at once, so the sequence cannot finish and has no chance to release the
    // input in its usual way.
    manager->ClearStackImmediate(OrvCore::SceneFlowManager::Scene::Battle);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(InputLock::IsLocked(false));
}

} // namespace

namespace {

// Every tab press sounds; the board's tab switch hides the middle, refills it and shows it again; the prize
// popup sounds as it opens, refills and closes; the tray's tap sounds even when it is hidden.
TEST_F(FeudEndScreens, TheBoardPopupAndTraySoundAndTheTabSwitchHidesAndShowsTheMiddle) {
    SetBoard(3, 2);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    OrvCore::OrvSoundPlayer::ResetCounts();
    // Opening the board has already played this tween, so the test counts on from here.
    const int shows = board->ShowMiddleTween->timesPlayed;
    board->OnClickTabFactionMembers();
    EXPECT_EQ(board->HideMiddleTween->timesPlayed, 1);
    EXPECT_EQ(board->ShowMiddleTween->timesPlayed, shows) << "shown again only after the refill";
    Frames(20);
    EXPECT_EQ(board->ShowMiddleTween->timesPlayed, shows + 1);
    // The second press adds a click to the sounds but no further hide, which the two checks after
    // it tell apart.
    board->OnClickTabFactionMembers(); // the tab already shown: no switch, but the press still sounds
    EXPECT_EQ(board->HideMiddleTween->timesPlayed, 1);
    board->OnClickHelp();
    // Two presses of a tab give the first click clip twice, and the help button gives the second
    // clip once.
    EXPECT_EQ(
        OrvCore::OrvSoundPlayer::heardClips(),
        (std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1, OrvCore::OrvSoundPlayer::kClickClip1,
                                  OrvCore::OrvSoundPlayer::kClickClip2}));
    Settle();
    // If help or another screen lies over the board, it is closed first, as the prizes have to be
    // opened from the board itself.
    if (manager->TopScreen() != board) {
        manager->TopScreen()->CloseScreen();
        Settle();
    }

    board->OnClickPrizes();
    Settle();
    Frames(3);
    Popup* popup = manager->TryGetScreen<Popup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "SFX_Feud_Show");
    OrvCore::OrvSoundPlayer::ResetCounts();
    popup->OnClickPrizes();
    popup->OnClickBack();
    // Both presses play the popup's own sound first and the click after it.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              (std::vector<std::string>{"SFX_Feud_Show", OrvCore::OrvSoundPlayer::kClickClip2, "SFX_Feud_Hide",
                                        OrvCore::OrvSoundPlayer::kClickClip2}));
    Settle();

    Engine::GameObject* tray = Engine::GameObject::Create("Tray", root->transform());
    tray->AddComponent<Engine::RectTransform>();
    // The tray is built onto an object that already has its rect transform, and then tapped before
    // any frame has run.
    FactionFeudLayouts::BuildTray(tray);
    OrvCore::OrvSoundPlayer::ResetCounts();
    tray->GetComponent<Tray>()->onClickTray();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
}

// A member row answers a tap through its tile: a row holding a feud member opens that member's
// lineup as the rival's while a rival team is known; a board row (no feud member) opens nothing.
TEST_F(FeudEndScreens, AMemberRowsTapOpensTheLineupOnlyOfARowHoldingAFeudMember) {
    // A probe takes the place of the lineup screen under its name, so the push succeeds and the
    // parameters handed over can be read.
    ScreensTest::RegisterScreen<ScreensTest::Probe<3>>("frontEnd_factionfeud_fightcard");
    SetBoard(3, 2);
    Engine::Json::Array members;
    members.emplace_back(MemberRow("me", "Me", 10));
    Feud().UpdateUserLeaderboard(members);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    board->OnClickTabFactionMembers();
    Frames(20);
    FactionFeudMemberTileScript* row = nullptr;
    // Inactive tiles are left out. One member was loaded, so the loop ends on its row.
    for (auto* tile : board->GetComponentsInChildren<FactionFeudMemberTileScript>(false)) {
        row = tile;
    }
    ASSERT_TRUE(row);
    auto* button = row->GetComponent<Engine::Button>();
    ASSERT_TRUE(button);
    // A current feud and a rival team are both set before the first tap, so the row's own content
    // is what keeps the lineup closed.
    Feud().curFactionFeud = ended;
    FactionFeudMatchup rival;
    rival.name = "Beta";
    Feud().curOpponentMatchup = rival;
    button->onClick.Invoke();
    Settle();
    EXPECT_EQ(Pushes("frontEnd_factionfeud_fightcard"), 0u) << "a board row holds no feud member";
    FactionFeudMember member;
    member.SetID("r1");
    member.name = "Rex";
    // Gives the same row a feud member, which is the sole difference between the two taps.
    row->Entry = member;
    button->onClick.Invoke();
    Settle();
    ASSERT_EQ(Pushes("frontEnd_factionfeud_fightcard"), 1u);
    UIScreen* card = manager->TopScreen();
    ASSERT_TRUE(card && card->InfoParam);
    EXPECT_TRUE(card->InfoParam->TryGet<bool>("IsOpponentFactionFeudMember"));
    // The name handed over is the rival matchup's name; the faction name is left unset in this
    // test.
    EXPECT_EQ(card->InfoParam->TryGet<std::string>("FactionFeudMemberAllianceName"), "Beta");
    EXPECT_EQ(card->InfoParam->TryGet<FactionFeudMember>("FactionFeudMember").ID, "r1");
}

} // namespace

namespace {

// The rows the list fills from stay the ones of the board's last draw while the manager refills
// its lists under a covering popup; the board comes back with the new rows and without replaying
// its tweens, the feud map behind it again.
TEST_F(FeudEndScreens, ACoveredBoardFillsRowsFromItsLastDrawAndRedrawsWithoutItsTweensOnReturn) {
    // The test builds the background controller itself so it can read the last path requested, and
    // destroys it at the end.
    GlobalBGScreenFadeController* background = GlobalBGScreenFadeController::Build();
    ASSERT_TRUE(background);
    Feud().ShowFeudEndAnim("Feud_1");
    SetBoard(150, 0);
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_FeudMap");
    board->OnClickPrizes();
    Settle();
    Frames(3);
    ASSERT_TRUE(manager->TryGetScreen<Popup>());
    // The path is emptied while the board is covered, so finding the map's path later proves that
    // the return asked for it again.
    background->SetODLBackground("");
    const int shows = board->ShowMiddleTween->timesPlayed;

    // A reply refills the manager's lists in place: same length, other factions.
    Engine::Json::Array rows;
    for (int i = 1; i <= 150; ++i) {
        // The names start with G where the first board's start with F, so a single letter tells
        // which list a row was filled from. The length stays at 150, so a change of length cannot
        // be what gives the new rows away.
        rows.emplace_back(Faction("G" + std::to_string(i), i, 10000 - i));
    }
    Feud().UpdateLeaderboard(rows);
    FactionFeudManager::Hooks().redraw(); // not on top: no redraw
    // Reads the names of the active tiles alone, which are the rows the scroller currently shows.
    const auto shownNames = [&] {
        std::vector<std::string> names;
        for (auto* tile :
             board->FactionScroller->GetComponentsInChildren<FactionFeudFactionTileScript>(false)) {
            names.push_back(tile->val_FactionName->text());
        }
        return names;
    };
    // The refill is forced while the popup still covers the board. If the cells pointed into the
    // manager's lists, the G names would appear here already.
    board->FactionScroller->Reset(true); // the list fills its rows again from the cells it holds
    const std::vector<std::string> covered = shownNames();
    ASSERT_FALSE(covered.empty());
    for (const std::string& name : covered) {
        EXPECT_EQ(name.substr(0, 1), "F") << "a row of the last draw, not of the refilled list: " << name;
    }

    manager->TryGetScreen<Popup>()->OnClickBack();
    Settle();
    ASSERT_EQ(manager->TopScreen(), board);
    const std::vector<std::string> back = shownNames();
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front().substr(0, 1), "G") << "redrawn on its return";
    // The redraw on return sets PreventTweens for its own duration. Were the flag left set, the
    // next tab switch would show no tween either.
    EXPECT_EQ(board->ShowMiddleTween->timesPlayed, shows) << "the return replays no tween";
    EXPECT_FALSE(board->PreventTweens) << "cleared after the redraw";
    EXPECT_EQ(background->lastKnownPath, "UI/Backgrounds/BG_FeudMap");
    Engine::Object::Destroy(background->gameObject());
    Frames(1);
}

// Art goes into an image only when the image shows another texture, compared by the trailing
// characters (a sprite named after the path's end is that art); the trophy needs a sprite.
TEST_F(FeudEndScreens, TheBoardLoadsItsArtOnlyIntoAnImageShowingAnotherTexture) {
    const std::string header = "UI/FactionFeuds/Header_Spring", trophy = "UI/Trophies/Generic_Cup";
    // The table's path has no "UI/" in front; the board's trophy path is expected with it.
    TableRows::Reload(ODLMiscDataManager::Instance(),
                      R"([{"ID": "GenericFactionFeudTrophy", "ODLTexturePath": "Trophies/Generic_Cup"}])");
    ended->headerOTAArt = header;
    Feud().ShowFeudEndAnim("Feud_1");
    Board* board = OpenBoard();
    ASSERT_TRUE(board);
    ASSERT_EQ(Board::FirstPlaceTrophyPath(), trophy);
    // A sprite whose name ends like the wanted path counts as that art. "Header_Spring" matches
    // the end of the header's path, so just the trophy loads there, and the trophy's sprite gives
    // the opposite result.
    const struct {
        const char* sprite;
        bool backgroundLoads, trophyLoads;
    } cases[] = {
        {"FeudArtPlaceholder", true, true},
        {"ODLSprite___UI/FactionFeuds/Header_Spring", false, true},
        {"Header_Spring", false, true},
        {"ODLSprite___UI/Trophies/Generic_Cup", true, false},
        {"", false, false}, // nothing to compare with; the trophy also needs a sprite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        // Both images are replaced in each case, so a load begun by the case before cannot be
        // taken for a new one.
        board->Background1ODL.Reset(ImageShowing(board->transform(), c.sprite));
        board->Trophy0ODL.Reset(ImageShowing(board->transform(), c.sprite));
        // The image is hidden first, so finding it active afterwards shows that the redraw
        // switched it on, with or without a load.
        board->Background1ODL->gameObject()->SetActive(false);
        board->RedrawFactionFeudData();
        EXPECT_EQ(Loading(header, board->Background1ODL.Get()), c.backgroundLoads);
        EXPECT_EQ(Loading(trophy, board->Trophy0ODL.Get()), c.trophyLoads);
        EXPECT_TRUE(board->Background1ODL->gameObject()->activeSelf())
            << "the header's image is shown in every case";
    }
    ODLMiscDataManager::Instance().Unload();
}

TEST(FeudEndRules, AStandInTierFactionHasThePlaceholderNameAndOneToFiveMembers) {
    // The counts fit 1 plus the whole part of five times the draw: 0.5 gives 1 + 2 = 3, and 0.999
    // gives 1 + 4 = 5.
    const struct {
        float draw;
        int members;
    } cases[] = {{0.0f, 1}, {0.5f, 3}, {0.999f, 5}};
    for (const auto& c : cases) {
        // A single draw is forced, so the member count has to come from the first one taken.
        Engine::Random::ForceNextValues({c.draw});
        FactionFeudLeaderboardTierInfo info;
        info.Populate();
        EXPECT_EQ(info.factionName, "FACTION NAME");
        EXPECT_EQ(info.memberCount, c.members) << c.draw;
    }
    Engine::Random::ClearForcedValues();
}

// The faction home's tray as the layout builds it, on a running or a finished feud.
class FeudTray : public FeudEndScreens {
protected:
    void SetUp() override {
        FeudEndScreens::SetUp();
        // The time-out is a shared setting, so its value is kept here and put back in TearDown.
        timeout = MiscParams::FactionFeudBannerTimeout();
        MiscParams::SetFactionFeudBannerTimeout(30);
        Engine::GameObject::Create("Main", root->transform())->AddComponent<OrvCore::MainThread>();
        // The hook stands in for the connection: it records the type of the awaited message and
        // reports success, and no reply follows. It captures the fixture, and the base TearDown
        // drops it.
        FactionFeudManager::Hooks().send = [this](int awaited, const std::string&) {
            sent.push_back(awaited);
            return true;
        };
    }
    void TearDown() override {
        MiscParams::SetFactionFeudBannerTimeout(timeout);
        FeudEndScreens::TearDown();
    }
    // A running feud (preparation and start just passed, an hour left, brawls of 30 minutes)
    // after the finished one; setup changes it, or drops it, before the manager takes it.
    void UseFeud(const std::function<void()>& setup) {
        // The order matters: the clear comes before setup, so that teams or a board set there
        // survive, and the state is refreshed last, once the feud and its teams are all in place.
        Feud().Clear();
        running = std::make_shared<FactionFeudData>();
        running->SetID("Feud_2");
        running->_Name = "Spring Brawl";
        running->priorTime = now.AddSeconds(-120);
        running->startTime = now.AddSeconds(-60);
        running->endTime = now.AddSeconds(3600);
        running->warTimer = 30;
        Feud().prevFactionFeud = ended;
        setup();
        // Taken from the field after setup has run, so a setup that resets it leaves the manager
        // without a current feud.
        Feud().curFactionFeud = running;
        Feud().RefreshCurState();
    }
    Tray* MakeTray() {
        // A test may ask for several trays; the old one is destroyed and given a frame to go
        // before the next is built.
        if (trayObject) {
            Engine::Object::Destroy(trayObject);
            Frames(1);
        }
        trayObject = Engine::GameObject::Create("Tray", root->transform());
        trayObject->AddComponent<Engine::RectTransform>();
        FactionFeudLayouts::BuildTray(trayObject);
        Frames(2); // it fills itself at its start; the first tick corrects the mode
        return trayObject->GetComponent<Tray>();
    }
    // One pass of the once-a-second timer.
    void Tick(Tray* tray) {
        // Filling the tick counter up to the frame rate makes the next frame do the timer's pass,
        // without waiting for a whole second of frames.
        tray->timerTick = tray->fps;
        Frames(1);
    }
    // Both teams of a running brawl, started seconds ago.
    void Brawl(int startedSecondsAgo) {
        FactionFeudMatchup own;
        own.teamID = "t1";
        own.factionName = "Alpha Racers";
        own.isActive = true;
        // The own team names the rival's id, so the two matchups belong to the same brawl.
        own.opponentTeamID = "t2";
        own.startTime = now.AddSeconds(-startedSecondsAgo);
        FactionFeudMatchup rival;
        rival.teamID = "t2";
        rival.factionName = "Beta Karts";
        Feud().curAllianceMatchup = own;
        Feud().curOpponentMatchup = rival;
    }
    static std::string Days(int seconds) { return PlayerInfoScript::BuildSeasonDaysString(seconds); }
    std::shared_ptr<FactionFeudData> running;
    Engine::GameObject* trayObject = nullptr;
    std::vector<int> sent;
    int timeout = 0;
};

TEST_F(FeudTray, EachModeSaysWhereTheFeudStandsWithItsTimerOrTheRank) {
    const std::string season = OrvCore::OrvLocalization::Get("Spring Brawl");
    // The cases differ from the default feud by what their setup changes. The timers follow from
    // it: the default feud has 3600 s left, and a brawl of 30 minutes started 600 s ago has 1800 -
    // 600 = 1200 s left.
    const struct {
        const char* name;
        std::function<void()> setup;
        TrayMode mode;
        std::string message;
        const char* timerLabel; // null: the timer is hidden
        std::string timer;
        bool rank;
    } cases[] = {
        {"two hours before the preparation",
         [&] {
             // Both times lie ahead, the preparation first, so the tray announces the feud without
             // a countdown.
             running->priorTime = now.AddSeconds(7200);
             running->startTime = now.AddSeconds(9000);
         },
         TrayMode::COMING_SOON, Engine::Format(Loc("!!FF_TRAY_COMING_SOON"), season), nullptr, "", false},
        {"in the preparation", [&] { running->startTime = now.AddSeconds(600); }, TrayMode::STARTING_SOON,
         Engine::Format(Loc("!!FF_TRAY_STARTING_SOON"), season), "!!STARTS_IN", Days(600), false},
        {"running without a rival", [] {}, TrayMode::LIVE, Engine::Format(Loc("!!FF_TRAY_LIVE"), season),
         "!!ENDS", Days(3600), false},
        {"searching",
         [&] {
             FactionFeudMatchup own;
             own.teamID = "t1";
             // The search began 90 seconds ago. This timer counts up, so the tray shows the time
             // elapsed and not a time left.
             own.searchStartTime = OrvCore::RJUtils::EpochTime(now) - 90;
             Feud().curAllianceMatchup = own;
         },
         TrayMode::SEARCHING, Loc("!!FF_TRAY_SEARCHING"), "!!ELAPSED", Days(90), false},
        {"brawling", [&] { Brawl(600); }, TrayMode::IN_PROGRESS,
         Engine::Format(Loc("!!FF_TRAY_IN_PROGRESS"), "Beta Karts"), "!!FF_ATTACK_TIMER", Days(1200), false},
        {"over",
         [&] {
             // Without a running feud the tray falls back to the ended one, and the board set next
             // gives the player's faction rank 2 to show.
             running.reset();
             SetBoard(4, 2);
         },
         TrayMode::OVER, Engine::Format(Loc("!!FF_TRAY_OVER"), OrvCore::OrvLocalization::Get(ended->Name())),
         nullptr, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFeud(c.setup);
        Tray* tray = MakeTray();
        ASSERT_TRUE(tray);
        // The timer is written by the once-a-second pass, so one is run before the texts are read.
        Tick(tray);
        EXPECT_EQ(tray->currentDisplayMode, c.mode);
        EXPECT_EQ(tray->val_Message->text(), c.message);
        EXPECT_EQ(tray->val_Instruction->text(), Loc("!!FF_TRAY_TAP_FOR_DETAILS"));
        EXPECT_EQ(tray->timerRoot->activeSelf(), c.timerLabel != nullptr);
        // The texts of a hidden timer are not checked, as they may hold anything.
        if (c.timerLabel) {
            EXPECT_EQ(tray->val_TimerInfo->text(), Loc(c.timerLabel));
            EXPECT_EQ(tray->val_Timer->text(), c.timer);
        }
        EXPECT_EQ(tray->rankRoot->activeSelf(), c.rank);
        if (c.rank) {
            EXPECT_EQ(tray->val_Rank->text(), Loc("!!RANK") + " 2");
        }
    }
}

// The preparation's end passing turns the tray to the countdown to the start within a tick.
TEST_F(FeudTray, TheModeMovesOnWithinATickOfThePreparationStarting) {
    UseFeud([&] {
        running->priorTime = now.AddSeconds(2);
        running->startTime = now.AddSeconds(600);
    });
    Tray* tray = MakeTray();
    ASSERT_TRUE(tray);
    Tick(tray);
    ASSERT_EQ(tray->currentDisplayMode, TrayMode::COMING_SOON);
    // Three seconds pass the preparation's time, which was two seconds away, and leave 600 - 3 =
    // 597 s to the start.
    now = now.AddSeconds(3);
    Tick(tray);
    EXPECT_EQ(tray->currentDisplayMode, TrayMode::STARTING_SOON);
    EXPECT_EQ(tray->val_TimerInfo->text(), Loc("!!STARTS_IN"));
    EXPECT_EQ(tray->val_Timer->text(), Days(597));
}

// The brawl's time left shows only while the timer is visible; a brawl whose time is up or
// unknown shows the zero text and refills the tray.
TEST_F(FeudTray, TheBrawlTimerShowsTheTimeLeftWhileVisibleAndRefillsTheTrayWhenItRunsOut) {
    UseFeud([&] { Brawl(600); });
    Tray* tray = MakeTray();
    ASSERT_TRUE(tray);
    Tick(tray);
    ASSERT_EQ(tray->currentDisplayMode, TrayMode::IN_PROGRESS);
    EXPECT_EQ(tray->val_Timer->text(), Feud().warTimeLeftInFeudInString());
    tray->timerRoot->SetActive(false);
    // A text the timer itself would not write, so any write to the hidden timer would show.
    tray->val_Timer->SetText("kept");
    now = now.AddSeconds(5);
    Tick(tray);
    EXPECT_EQ(tray->val_Timer->text(), "kept") << "a hidden timer is not written";
    tray->timerRoot->SetActive(true);
    Tick(tray);
    // The brawl has now run for 605 of its 1800 seconds, which leaves 1195.
    EXPECT_EQ(tray->val_Timer->text(), Days(1195));

    // A war timer of 30 minutes is 1800 s, so a brawl started that long ago has exactly 0 left.
    // With -1 the length is not known, and the tray treats it the same way.
    const struct {
        const char* name;
        int warTimer, startedSecondsAgo;
    } ends[] = {{"time used up", 30, 1800}, {"time not known", -1, 600}};
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        Brawl(e.startedSecondsAgo);
        // The feud is replaced by an equal copy. The tray would look the same with either, so the
        // pointer compared below is what shows that it fetched the feud again.
        auto same = std::make_shared<FactionFeudData>(*running);
        same->warTimer = e.warTimer;
        Feud().curFactionFeud = same;
        // Set by hand so that the check after the tick shows the running-out path clearing it.
        tray->wasInBrawl = true;
        Tick(tray);
        EXPECT_EQ(tray->val_Timer->text(), Days(0));
        EXPECT_FALSE(tray->wasInBrawl);
        EXPECT_EQ(tray->currentFeud, same) << "refilled from the manager";
    }
}

// A faction not yet on the list shows "--" until a list with it arrives; a tap in any mode asks
// for the unified update routed to the hub and sounds, a hidden tray takes none.
TEST_F(FeudTray, TheRankIsAwaitedAndATapSendsTheUnifiedUpdate) {
    std::shared_ptr<FactionFeudData> later;
    // Takes the running feud out and leaves null in its place, so the tray starts on the ended
    // feud; the one taken out is used for the live pass below.
    UseFeud([&] { later = std::exchange(running, nullptr); });
    Tray* tray = MakeTray();
    ASSERT_TRUE(tray);
    ASSERT_EQ(tray->currentDisplayMode, TrayMode::OVER);
    EXPECT_EQ(tray->val_Rank->text(), "--");
    // Several frames without a list must leave the placeholder as it is.
    Frames(3);
    EXPECT_EQ(tray->val_Rank->text(), "--");
    SetBoard(5, 3);
    // One frame is enough, without a timer pass: the tray looks for the awaited rank on its own.
    Frames(1);
    EXPECT_EQ(tray->val_Rank->text(), Loc("!!RANK") + " 3");

    using Flag = FactionFeudManager::Flag;
    for (const bool live : {false, true}) {
        SCOPED_TRACE(live);
        if (live) {
            Feud().curFactionFeud = later;
            Feud().RefreshCurState();
            tray->Populate(false);
            ASSERT_EQ(tray->currentDisplayMode, TrayMode::LIVE);
        }
        sent.clear();
        // The send hook brings no reply, so nothing takes the callbacks off the queue; they are
        // cleared to count those of this tap alone.
        Feud().unifiedUpdateCallbacks.clear();
        OrvCore::OrvSoundPlayer::ResetCounts();
        tray->onClickTray();
        EXPECT_EQ(sent, std::vector<int>{int(OrvCore::KQMPMessageType::FF_GET_FEUD_STATE)});
        EXPECT_EQ(Feud().unifiedUpdateCallbacks, std::deque<Flag>{Flag::Routing_FeudHub});
        EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
                  std::vector<std::string>{OrvCore::OrvSoundPlayer::kClickClip1});
    }
    // With neither a running nor a previous feud the tray hides, and Populate makes it notice.
    Feud().curFactionFeud.reset();
    Feud().prevFactionFeud.reset();
    tray->Populate(false);
    sent.clear();
    tray->onClickTray();
    EXPECT_TRUE(sent.empty()) << "a hidden tray takes no tap";
    Feud().unifiedUpdateCallbacks.clear();
}

// The banner's background is loaded unless it already shows the tile art; the feud's logo only
// into a logo showing other art, and the banner is shown with it.
TEST_F(FeudTray, TheBannerAndTheLogoAreLoadedOnlyWhenTheyShowOtherArt) {
    // The first path is the tray's fixed tile art; the second is put into the feud below as its
    // own logo.
    const std::string tile = "UI/Misc/FactionsFeuds_Tile_Background", logo = "UI/FactionFeuds/Logo_Spring";
    UseFeud([&] { running->battleHubOTAArt = logo; });
    Tray* tray = MakeTray();
    ASSERT_TRUE(tray);
    // A banner without a sprite does load its art, unlike the board's header image. As on the
    // board, a sprite named after the end of the path counts as that art already.
    const struct {
        const char *banner, *logo;
        bool bannerLoads, logoLoads;
    } cases[] = {
        {"", "FeudArtPlaceholder", true, true},
        {"ODLSprite___UI/Misc/FactionsFeuds_Tile_Background", "ODLSprite___UI/FactionFeuds/Logo_Spring",
         false, false},
        {"FactionsFeuds_Tile_Background", "Logo_Spring", false, false},
        {"Other_Background", "Logo_Autumn", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.banner) + " " + c.logo);
        tray->BannerODL.Reset(ImageShowing(trayObject->transform(), c.banner));
        tray->EventLogoODL.Reset(ImageShowing(trayObject->transform(), c.logo));
        // The banner starts hidden in each case, so the check at the end shows whether Populate
        // switched it on. In the two cases with matching art nothing loads and it stays hidden.
        tray->BannerODL->gameObject()->SetActive(false);
        tray->Populate(false);
        EXPECT_EQ(Loading(tile, tray->BannerODL.Get()), c.bannerLoads);
        EXPECT_EQ(Loading(logo, tray->EventLogoODL.Get()), c.logoLoads);
        EXPECT_EQ(tray->BannerODL->gameObject()->activeSelf(), c.logoLoads)
            << "the banner shows with a new logo";
    }
}

} // namespace
