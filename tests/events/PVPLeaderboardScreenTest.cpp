// The PVP leaderboard screen: the rows (faction, no rank change, the own row highlighted), the row modes of the
// global, top-players and feud boards, the glide to the player's row on the board around the
// player (stopped by a drag), the league title and bottom bar by board, and the season countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/DateTime.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPBoards.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatScreen.h"
#include "support/TableRows.h"
#include "ui/input/TileDragHandler.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "ui/popups/UIToolTipController.h"
#include "events/pvp/PVPLeaderboardRewardPanelLoader.h"
#include "ui/tweens/UITweenController.h"
#include "ui/screens/ScreenLayout.h"
#include "support/PlayerRanks.h"
#include "roster/tiles/ItemManager.h"
#include "game/ServerHooks.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/WireVocabulary.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"

namespace {

QFLeaderboardEntry Row(const std::string& name, int rank) {
    QFLeaderboardEntry row;
    row.playername = name;
    row.rank = rank;
    return row;
}

std::shared_ptr<QFLeaderboard> Board(int rows, int myrank, int firstRank = 1) {
    auto board = std::make_shared<QFLeaderboard>();
    for (int i = 0; i < rows; ++i) {
        board->leaderboard.push_back(Row("P" + std::to_string(firstRank + i), firstRank + i));
    }
    board->myrank = myrank;
    return board;
}

// The screen from its template, with the journey's lines of the test.
class BoardScreen {
public:
    BoardScreen() {
        PVPLeaderboardCache::Clear();
        PVPScreens::RegisterTemplates();
        made = Engine::Instantiate(
            Engine::Resources::Load(UIPrefabs::Paths.at(PVPLeaderboardController::PREFAB_NAME)));
        screen = made ? made->GetComponent<PVPLeaderboardController>() : nullptr;
        if (screen) {
            screen->Setup();
        }
        token =
            Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    ~BoardScreen() {
        Engine::Journey::lineLogged().Unsubscribe(token);
        PVPHubController::Instance().ActiveTournament.reset();
        PVPLeaderboardCache::Clear();
        Engine::DateTime::SetUtcNowSource({});
    }
    PVPLeaderboardList& list() { return *screen->list; }
    // The tiles the list shows now, top first.
    std::vector<PVPLeaderboardTileScript*> Rows() {
        world.Step();
        std::vector<PVPLeaderboardTileScript*> rows;
        for (auto* cell : list().Scrollers->GetActiveCells()) {
            if (auto* row = cell->GetComponent<PVPLeaderboardTileScript>(); row && cell->activeSelf()) {
                rows.push_back(row);
            }
        }
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Entry.rank < b->Entry.rank; });
        return rows;
    }
    bool Logged(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }

    Engine::Testing::World world;
    Engine::GameObject* made = nullptr;
    PVPLeaderboardController* screen = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

TEST(PVPLeaderboardController, RowsShowTheFactionNoRankChangeAndTheOwnRowHighlighted) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    auto* holder = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    holder->SaveData.PlayerData->ID = "me";
    // A first board then a second one where names moved: the rows show no rank change.
    auto first = std::make_shared<QFLeaderboard>();
    first->leaderboard = {Row("Up", 5), Row("Down", 3)};
    PVPLeaderboardCache::ApplyRankDelta(first->leaderboard);
    auto board = std::make_shared<QFLeaderboard>();
    board->leaderboard = {Row("Up", 1), Row("Me", 2), Row("Down", 3)};
    board->leaderboard[0].alliancename = "Pike Club";
    board->leaderboard[0].currentleague = "League_Gold";
    board->leaderboard[1].playerId = "me";
    board->leaderboard[2].alliancename = "";
    board->myrank = 2;
    PVPLeaderboardCache::ApplyRankDelta(board->leaderboard);
    w.list().Show(LeaderboardType::Global, board);
    const auto rows = w.Rows();
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        const char* name;
        const char* faction; // nullptr: the faction text hidden
        bool odd, mine;
    } cases[] = {{"Up", "Pike Club", true, false}, {"Me", nullptr, false, true}, {"Down", nullptr, true, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        const PVPLeaderboardTileScript& row = *rows[i];
        EXPECT_EQ(row.PlayerName->text(), cases[i].name);
        EXPECT_EQ(row.UserAlliance->gameObject()->activeSelf(), cases[i].faction != nullptr);
        if (cases[i].faction) {
            EXPECT_EQ(row.UserAlliance->text(), cases[i].faction) << "the faction, not the league";
        }
        EXPECT_FALSE(row.RankUpObject->activeSelf());
        EXPECT_FALSE(row.RankDownObject->activeSelf());
        EXPECT_FALSE(row.RankEvenObject->activeSelf());
        EXPECT_EQ(row.OddRowBG->activeSelf(), cases[i].odd);
        EXPECT_EQ(row.YouMark->activeSelf(), cases[i].mine);
        const Engine::Color rank = cases[i].mine ? row.highlightTextColor : row.rankColorTextColor;
        const Engine::Color name = cases[i].mine ? row.highlightTextColor : row.nameColorTextColor;
        EXPECT_EQ(row.Rank->color(), rank);
        EXPECT_EQ(row.PlayerName->color(), name);
    }
    EXPECT_TRUE(w.Logged("pvp leaderboard me 2 faction -"));
    EXPECT_EQ(std::count_if(w.journey.begin(), w.journey.end(),
                            [](const std::string& l) { return l.rfind("pvp leaderboard rank", 0) == 0; }),
              0);
}

// The player's row is the row at the board's rank for the player, whatever player id it carries:
// rows that share that rank are all framed, and without a rank none is.
TEST(PVPLeaderboardController, EveryRowAtThePlayersRankIsTheirsWhateverItsPlayerId) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    auto* holder = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    holder->SaveData.PlayerData->ID = "me";
    for (const int myrank : {2, 0}) {
        SCOPED_TRACE(myrank);
        auto board = std::make_shared<QFLeaderboard>();
        board->leaderboard = {Row("First", 1), Row("TiedA", 2), Row("TiedB", 2), Row("Last", 3)};
        board->leaderboard[1].playerId = "someone-else";
        board->myrank = myrank;
        w.list().Show(LeaderboardType::Global, board);
        w.world.Step();
        const auto rows = w.Rows();
        ASSERT_EQ(rows.size(), 4u);
        for (const PVPLeaderboardTileScript* row : rows) {
            const bool tied = row->PlayerName->text().rfind("Tied", 0) == 0;
            EXPECT_EQ(row->YouMark->activeSelf(), myrank == 2 && tied) << row->PlayerName->text();
        }
    }
    Engine::Object::Destroy(holder->gameObject());
}

TEST(PVPLeaderboardController, EachBoardShowsItsRowsInItsModeWithItsPointIcons) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    const auto board = Board(4, 2);
    w.list().Show(LeaderboardType::Global, board);
    w.world.Step(); // the rows of a redraw replace the earlier ones at the frame's end
    EXPECT_TRUE(w.Logged("pvp leaderboard Global rows 4 myrank 2")) << "the board's own line stays";
    EXPECT_EQ(w.journey.back(), "pvp leaderboard mode Global rows 4");
    EXPECT_TRUE(w.Rows()[0]->PointIconFameScore->activeSelf());
    EXPECT_FALSE(w.Rows()[0]->PointIconFeudScore->activeSelf());
    // Top on the global board asks for nothing and leaves the rows as they are.
    const std::size_t linesBefore = w.journey.size();
    w.list().OnClickTop();
    w.world.Step();
    EXPECT_EQ(w.journey.size(), linesBefore) << "no request, no redraw";
    EXPECT_EQ(w.Rows()[0]->TileMode, LeaderboardTileMode::Leaderboard);
    EXPECT_EQ(w.list().Shown, LeaderboardType::Global);
    const struct {
        LeaderboardType type;
        LeaderboardTileMode mode;
        const char* line;
    } feuds[] = {{LeaderboardType::FeudFaction, LeaderboardTileMode::FeudFaction,
                  "pvp leaderboard mode FeudFaction rows 3"},
                 {LeaderboardType::FeudMember, LeaderboardTileMode::FeudMember,
                  "pvp leaderboard mode FeudMember rows 3"}};
    for (const auto& feud : feuds) {
        SCOPED_TRACE(feud.line);
        w.list().ShowFeud(feud.type, Board(3, 0));
        w.world.Step();
        EXPECT_EQ(w.journey.back(), feud.line);
        const auto rows = w.Rows();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0]->TileMode, feud.mode);
        EXPECT_FALSE(rows[0]->PointIconFameScore->activeSelf());
        EXPECT_TRUE(rows[0]->PointIconFeudScore->activeSelf());
        EXPECT_FALSE(rows[0]->YouMark->activeSelf()) << "no rank of the player's: no row is framed";
    }
    // Top from the board around the player, then the global board it brings: leaderboard rows
    // again, the reused tiles showing the fame icon the feud rows had hidden.
    w.list().Show(LeaderboardType::User, Board(3, 0));
    w.list().OnClickTop();
    w.list().Show(LeaderboardType::Global, Board(3, 0));
    w.world.Step();
    EXPECT_EQ(w.journey.back(), "pvp leaderboard mode Global rows 3");
    for (PVPLeaderboardTileScript* row : w.Rows()) {
        EXPECT_EQ(row->TileMode, LeaderboardTileMode::Leaderboard);
        EXPECT_TRUE(row->PointIconFameScore->activeSelf());
        EXPECT_FALSE(row->PointIconFeudScore->activeSelf());
    }
}

TEST(PVPLeaderboardController, TheBoardAroundThePlayerGlidesToTheirRowAndADragStopsIt) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    PVPLeaderboardList& list = w.list();
    list.Scrollers->SetTileSize(960, 100);
    list.scrollMoveCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    list.scrollMoveSpeed = 650;
    // The player's row is the seventh (rank 16 of a board from rank 10).
    list.Show(LeaderboardType::User, Board(12, 16, 10));
    ASSERT_TRUE(w.world.StepUntil([&] { return w.Logged("pvp leaderboard glide 6"); }));
    w.world.Step(10);
    EXPECT_GT(list.ScrollPosition(), 0.0f);
    EXPECT_LT(list.ScrollPosition(), 350.0f) << "on its way";
    ASSERT_TRUE(w.world.StepUntil([&] { return !list.mMoveScrollToRout.IsRunning(); }));
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 350.0f);

    // Back to the top, glide again, and drag part way.
    list.Show(LeaderboardType::User, Board(12, 16, 10));
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.0f);
    ASSERT_TRUE(w.world.StepUntil([&] { return list.ScrollPosition() > 50.0f; }));
    // The drag starts on the rows, whose forwarder tells the list.
    auto* forwarder = list.Scrollers->GetComponent<AuxBeginDrag>();
    ASSERT_NE(forwarder, nullptr);
    Engine::PointerEventData drag(nullptr);
    forwarder->OnBeginDrag(drag);
    const float stopped = list.ScrollPosition();
    w.world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), stopped);
    // The global board does not glide.
    list.Show(LeaderboardType::Global, Board(12, 7));
    w.world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(list.ScrollPosition(), 0.0f);
}

// A board longer than a screenful keeps every row: the glide moves the list itself, and the
// player's row far down the board comes into view framed.
TEST(PVPLeaderboardController, ThePlayersRowPastTheFirstScreenfulIsListedAndGlidedTo) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    PVPLeaderboardList& list = w.list();
    list.scrollMoveCurve.reset(); // straight there
    list.Show(LeaderboardType::User, Board(30, 25));
    ASSERT_TRUE(w.world.StepUntil([&] { return w.Logged("pvp leaderboard glide 24"); }));
    EXPECT_EQ(list.mEntryCellList.size(), 30u);
    const float cell = list.Scrollers->GetTileSize().y;
    EXPECT_FLOAT_EQ(list.Scrollers->myScroller->ScrollPosition(), (24 - 2.5f) * cell)
        << "the list itself moved";
    const auto rows = w.Rows();
    const auto mine = std::find_if(rows.begin(), rows.end(), [](auto* row) { return row->Entry.rank == 25; });
    ASSERT_NE(mine, rows.end()) << "the player's row is shown";
    EXPECT_TRUE((*mine)->YouMark->activeSelf());
}

TEST(PVPLeaderboardController, TheTitleAndBottomBarFollowTheBoardAndTheSeasonCountsDown) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    const Engine::DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::DateTime::SetUtcNowSource([&] { return now; });
    OrvCore::RJUtils::UpdateServerTime(now);
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "HardCurrency"}])");
    TableRows::Reload(PVPLeaderboardDataManager::Instance(), R"([{"ID": "A", "RankPointRangeStart": "0"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A"}])");
    TableRows::Reload(
        PVPMilestoneRewardDataManager::Instance(),
        R"([{"MilestoneID": "F", "FamePointRequired": "10", "MilestoneReward1": "HardCurrency:5"}])");
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(
            R"({"TournamentID": "T", "LeaderboardRewardTable": "G", "MilestoneRewardTable": "F"})")
            .as_object());
    tournament->TournamentEndTime = now.AddSeconds(90061);
    PVPHubController::Instance().ActiveTournament = tournament;
    PVPLeaderboardController& screen = *w.screen;
    const struct {
        LeaderboardType type;
        bool title, bottom, findMe, top;
    } cases[] = {{LeaderboardType::Global, false, true, true, false},
                 {LeaderboardType::User, true, true, false, true},
                 {LeaderboardType::Faction, false, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        w.list().Show(c.type, Board(5, 3));
        w.world.StepSeconds(0.5f);
        EXPECT_EQ(screen.mIsTopShown, c.title);
        EXPECT_EQ(screen.LeagueTitleObject->activeSelf(), c.title);
        EXPECT_EQ(screen.mIsBottomShown, c.bottom);
        EXPECT_EQ(screen.BottomMenuObject->activeSelf(), c.bottom);
        if (c.bottom) {
            EXPECT_EQ(screen.findMeButtonRoot->activeSelf(), c.findMe);
            EXPECT_EQ(screen.topButtonRoot->activeSelf(), c.top);
        }
    }
    EXPECT_TRUE(w.Logged("pvp leaderboard season left 90061"));
    EXPECT_EQ(screen.SeasonTimeLeft->text(), PVPLeaderboardController::SeasonText(90061));
    // The sheets trim their entries: the countdown still stands a space apart from its prefix.
    const std::string prefix = OrvCore::OrvLocalization::Get("!!PVP_SEASON_END_COUNTDOWN");
    ASSERT_FALSE(prefix.ends_with(' '));
    EXPECT_EQ(PVPLeaderboardController::SeasonText(90061),
              prefix + " " + PlayerInfoScript::BuildSeasonDaysString(90061));
    // An ended season shows only the prefix.
    EXPECT_EQ(PVPLeaderboardController::SeasonText(0),
              OrvCore::OrvLocalization::Get("!!PVP_SEASON_END_COUNTDOWN"));
    // Every tab but the faction one opens without a check.
    EXPECT_TRUE(screen.CanTabBeOpened(0, ""));
    EXPECT_TRUE(screen.CanTabBeOpened(2, ""));
}

// The league rewards popup counts the season down once a second with the same prefix as the
// board, the prefix alone once it has ended; a player without a PVP record sees 0 rank points and
// no list, one with a record the tournament's leagues.
TEST(PVPLeaderboardRewardController, TheSeasonCountsDownAndOnlyAPlayerWithARecordGetsTheList) {
    Engine::Testing::World world;
    // The popup reads the last active tournament the bus keeps.
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    Engine::DateTime now{2026, 12, 2, 12, 0, 0, Engine::DateTimeKind::Utc};
    Engine::DateTime::SetUtcNowSource([&] { return now; });
    OrvCore::RJUtils::UpdateServerTime(now);
    TableRows::UnloadOnExit currencies(CurrencyDataManager::Instance());
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    // B has no upper end.
    TableRows::Reload(PVPLeaderboardDataManager::Instance(),
                      R"([{"ID": "A", "RankPointRangeStart": "0", "RankPointRangeEnd": "99"},
                          {"ID": "B", "RankPointRangeStart": "100", "RankPointRangeEnd": "0"}])");
    TableRows::Reload(PVPLeaderboardRewardDataManager::Instance(),
                      R"([{"LeaderboardRewardID": "G", "LeaderboardID": "A", "LeaderboardReward1": "SoftCurrency:200"},
                          {"LeaderboardRewardID": "^", "LeaderboardID": "B", "LeaderboardReward1": "SoftCurrency:400",
                           "LeaderboardReward2": "HardCurrency:10"}])");
    // The prize tiles come from the item manager of the front end.
    ItemManager* items = ItemManager::Place();
    std::vector<std::string> journey;
    const auto token =
        Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { journey.push_back(l); });
    auto tournament = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "T", "LeaderboardRewardTable": "G"})").as_object());
    tournament->TournamentEndTime = now.AddSeconds(90061);
    bus->lastActiveTournamentEntry = tournament;
    // The hub holds no tournament of its own: the popup still lists the bus's.
    PVPHubController::Instance().ActiveTournament.reset();
    auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    record.reset();
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made = Engine::Instantiate(
        Engine::Resources::Load(UIPrefabs::Paths.at(PVPLeaderboardRewardController::PREFAB_NAME)));
    auto* popup = made ? made->GetComponent<PVPLeaderboardRewardController>() : nullptr;
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->val_Timer && popup->val_Elo);
    EXPECT_TRUE(popup->PVPLeaderboardRewardOpen());

    popup->StartRoutine(popup->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
    world.Step();
    EXPECT_EQ(popup->val_Timer->text(), PVPLeaderboardController::SeasonText(90061));
    EXPECT_EQ(popup->val_Elo->text(), "0");
    EXPECT_TRUE(popup->mEntryCellList.empty());
    now = now.AddSeconds(90061);
    OrvCore::RJUtils::UpdateServerTime(now);
    world.StepSeconds(1.1f);
    EXPECT_EQ(popup->val_Timer->text(), OrvCore::OrvLocalization::Get("!!PVP_SEASON_END_COUNTDOWN"));

    record = std::make_shared<QFTournamentPlayerData>();
    record->leagueID = "B";
    record->rankpoint = 120;
    popup->StartRoutine(popup->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
    world.Step();
    EXPECT_EQ(popup->val_Elo->text(), "120");
    EXPECT_EQ(popup->mEntryCellList.size(), 2u);
    ASSERT_TRUE(popup->mCenterCell);
    EXPECT_EQ(popup->mCenterCell->Entry->LeaderboardID, "B") << "the player's league B is listed first";
    // The list gets its cells once the intro is over and 0.3 s have passed.
    world.StepSeconds(0.5f);
    EXPECT_EQ(popup->centeredIndex, 0);
    std::vector<PVPLeaderboardRewardTileScript*> leagueTiles;
    for (auto* cell : popup->Scroller->GetActiveCells()) {
        if (auto* tile = cell->GetComponent<PVPLeaderboardRewardTileScript>(); tile && cell->activeSelf()) {
            leagueTiles.push_back(tile);
        }
    }
    ASSERT_EQ(leagueTiles.size(), 2u);
    const struct {
        const char* league;
        const char* range;
        int prizes;
        bool mine;
    } leagues[] = {{"B", "100 - ", 2, true}, {"A", "0 - 99", 1, false}};
    for (const auto& c : leagues) {
        SCOPED_TRACE(c.league);
        const auto tile = std::find_if(leagueTiles.begin(), leagueTiles.end(), [&](auto* t) {
            return t->LeaderboardEntry && t->LeaderboardEntry->LeaderboardID == c.league;
        });
        ASSERT_NE(tile, leagueTiles.end());
        EXPECT_EQ((*tile)->LeagueRankRange->text(), c.range);
        EXPECT_EQ((*tile)->CurrentGroup->activeSelf(), c.mine);
        ASSERT_EQ((*tile)->TileGrid->transform()->childCount(), c.prizes);
        for (int i = 0; i < c.prizes; ++i) {
            auto* prize = (*tile)->TileGrid->transform()->GetChild(i)->GetComponent<CurrencyTileScript>();
            ASSERT_NE(prize, nullptr);
            EXPECT_EQ(prize->mode, CurrencyTileScript::TileMode::WithAmount);
        }
        EXPECT_NE(std::find(journey.begin(), journey.end(),
                            std::string("pvp league rewards ") + c.league + " tiles " + std::to_string(c.prizes) +
                                (c.mine ? " you" : "")),
                  journey.end());
    }
    // A tile filled again (a reused one) holds only its new league's prizes.
    leagueTiles[0]->Populate(
        std::make_shared<const PVPLeaderboardEntry>(tournament->LeaderboardReward->Entries[0]));
    world.Step();
    EXPECT_EQ(leagueTiles[0]->TileGrid->transform()->childCount(), 1);
    EXPECT_FALSE(leagueTiles[0]->CurrentGroup->activeSelf());
    ASSERT_TRUE(popup->val_LeagueName);
    const PVPLeaderboardData* mine = PVPLeaderboardDataManager::Find("B");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(popup->val_LeagueName->text(), OrvCore::OrvLocalization::Get(mine->LeagueName));

    // Opened by a deep link under the wait indicator's dark panel: the push takes the panel away
    // and leaves the input lock to the jump.
    KQWaitIndicator* spinner = KQWaitIndicator::Build();
    spinner->ShowDarkPanelWithoutInputlock();
    auto jump = std::make_shared<UIScreen::ScreenInfo>();
    jump->Set(PVPHubPanel::INFO_DEEP_LINK_JUMP, true);
    popup->StartRoutine(popup->PushRoutine(jump));
    world.Step();
    EXPECT_EQ(spinner->darkPanelCount(), 0);
    EXPECT_EQ(spinner->shownCounter(), 0);
    Engine::Object::DestroyImmediate(spinner->gameObject());

    // The info control tells how the prizes are given, at its own place.
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();
    popup->OnClickInfo();
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!PVP_TOURN_PRIZES_HELP"));
    Engine::Object::DestroyImmediate(tips->gameObject());

    // While the popup is open the reward table reloads and the hub takes another tournament: the
    // cells still fill their tiles with the leagues they were made with.
    TableRows::Reload(
        PVPLeaderboardRewardDataManager::Instance(),
        R"([{"LeaderboardRewardID": "H", "LeaderboardID": "A"}, {"LeaderboardRewardID": "^", "LeaderboardID": "A"},
                          {"LeaderboardRewardID": "^", "LeaderboardID": "A"}])");
    bus->lastActiveTournamentEntry = std::make_shared<PVPTournamentEntry>(
        Engine::Json::Parse(R"({"TournamentID": "U", "LeaderboardRewardTable": "H"})").as_object());
    tournament.reset();
    const struct {
        const char* league;
        std::size_t prizes;
    } kept[] = {{"B", 2}, {"A", 1}};
    ASSERT_EQ(popup->mEntryCellList.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(kept[i].league);
        popup->PopulateLeaderboardRewardEntryTile(nullptr, popup->mEntryCellList[i].get(),
                                                  leagueTiles[i]->gameObject());
        ASSERT_TRUE(leagueTiles[i]->LeaderboardEntry);
        EXPECT_EQ(leagueTiles[i]->LeaderboardEntry->LeaderboardID, kept[i].league);
        EXPECT_EQ(leagueTiles[i]->LeaderboardEntry->RewardEntries.size(), kept[i].prizes);
    }

    record.reset();
    Engine::Journey::lineLogged().Unsubscribe(token);
    Engine::Object::DestroyImmediate(items->gameObject());
    PVPHubController::Instance().ActiveTournament.reset();
    PVPLeaderboardRewardDataManager::Instance().Unload();
    PVPLeaderboardDataManager::Instance().Unload();
    Engine::DateTime::SetUtcNowSource({});
}

// The feud tab shows the feud manager's boards of factions and of the faction's members in their
// modes, with the player's faction framed; the tournament tab takes the global board back. On the
// faction board every row carries the player's own faction, and a tap opens the player's menu
// with it.
TEST(PVPLeaderboardController, TheFeudTabShowsTheFeudBoardsAndTheFactionBoardCarriesThePlayersFaction) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    ASSERT_NE(w.screen->tabManager.Get(), nullptr);
    ASSERT_NE(w.screen->FeudMenuObject.Get(), nullptr);
    auto& faction = AllianceManager::Instance().PlayerAlliance;
    faction = std::make_shared<AllianceData>("Harbour Hawks", "HH", 10);
    faction->ID = "F7";
    FactionFeudManager& feud = FactionFeudManager::Instance();
    for (const char* row : {R"({"rank": 1, "name": "Canal Crows", "score": 900})",
                            R"({"rank": 2, "name": "Harbour Hawks", "score": 700})",
                            R"({"rank": 3, "name": "Dock Dogs", "score": 500})"}) {
        feud.curFactionFeudLeaderBoard.emplace_back(Engine::Json::Parse(row).as_object());
    }
    feud.curFactionFeudMemberLeaderBoard.emplace_back(
        Engine::Json::Parse(R"({"rank": 1, "name": "Vella", "score": 300, "id": "P9"})").as_object());
    struct Restore {
        ~Restore() {
            FactionFeudManager::Instance().curFactionFeudLeaderBoard.clear();
            FactionFeudManager::Instance().curFactionFeudMemberLeaderBoard.clear();
            AllianceManager::Instance().Reset();
            PlayerContextualMenu::getPlayerData = nullptr;
            PlayerContextualMenu::getAlliance = nullptr;
        }
    } restore;

    w.world.Step(); // the tab bar comes on with its first tab
    EXPECT_FALSE(w.Logged("pvp leaderboard tab Tournament")) << "the screen opens on it";
    {
        // The feud tab waits for the faction menu.
        auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        PlayerRanks::Set(*player->SaveData.PlayerData, 1);
        TableRows::Reload(PlayerRankRewardsDataManager::Instance(),
                          R"([{"Level": "1"}, {"Level": "2", "Unlocks": "Alliance"}])");
        EXPECT_FALSE(w.screen->CanTabBeOpened(1, ""));
        w.screen->OnClickFeudTab();
        w.world.Step();
        EXPECT_FALSE(w.Logged("pvp leaderboard tab Feud"));
        EXPECT_EQ(w.screen->mShownTab, PVPLeaderboardController::Tab::Tournament);
        TableRows::Reload(PlayerRankRewardsDataManager::Instance(), "[]");
        Engine::Object::DestroyImmediate(player->gameObject());
    }
    w.screen->OnClickFeudTab();
    w.world.Step();
    EXPECT_TRUE(w.Logged("pvp leaderboard tab Feud"));
    EXPECT_EQ(w.journey.back(), "pvp leaderboard mode FeudFaction rows 3");
    EXPECT_TRUE(w.screen->FeudMenuObject->activeSelf());
    EXPECT_FALSE(w.screen->mIsBottomShown);
    auto rows = w.Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->Entry.playername, "Harbour Hawks");
    EXPECT_EQ(rows[1]->Entry.rankpoint, 700);
    EXPECT_TRUE(rows[1]->YouMark->activeSelf()) << "the player's faction";
    EXPECT_FALSE(rows[0]->YouMark->activeSelf());
    EXPECT_TRUE(rows[0]->PointIconFeudScore->activeSelf());

    w.screen->OnClickFeudMembers();
    w.world.Step();
    EXPECT_EQ(w.journey.back(), "pvp leaderboard mode FeudMember rows 1");
    rows = w.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->TileMode, LeaderboardTileMode::FeudMember);
    EXPECT_EQ(rows[0]->Entry.allianceId, "F7");

    // A board asked for by another view while the feud tab is up does not replace the feud rows.
    PVPHubController::onProcessLeaderboard.Invoke(LeaderboardType::Global, Board(4, 2));
    w.world.Step();
    EXPECT_EQ(w.Rows().size(), 1u);

    // The faction board: the payload's faction (another one, or none) gives way to the player's.
    auto board = Board(2, 1);
    board->leaderboard[0].allianceId = "F99";
    board->leaderboard[0].playerId = "P2";
    w.list().Show(LeaderboardType::Faction, board);
    w.world.Step();
    rows = w.Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Entry.allianceId, "F7");
    EXPECT_EQ(rows[1]->Entry.allianceId, "F7");
    std::string fetchedFaction;
    PlayerContextualMenu::getAlliance = [&](const std::string& id, PlayerContextualMenu::Done) { fetchedFaction = id; };
    PlayerContextualMenu::getPlayerData = [](const std::string&, PlayerContextualMenu::Done) {};
    rows[0]->OnClick();
    EXPECT_EQ(fetchedFaction, "F7");
}

// A request the server refuses raises no board: the screen keeps the board and type it shows,
// so Find-me asks again instead of taking the lost board around the player as shown.
TEST(PVPLeaderboardController, AFindMeTheServerRefusesLeavesTheShownBoardAndAsksAgain) {
    Testing::TestDevserver server;
    const std::string savedUrl = OrvCore::HXSettings::SERVER_URL;
    OrvCore::InstallServerHooks();
    ASSERT_TRUE(OrvCore::HXSettings::Reload(std::string(QUILLFEN_SOURCE_DIR) + "/data/settings"));
    OrvCore::HXSettings::OverrideServerUrl(server.Url());
    Engine::Testing::World world;
    world.AddScene("Client", [](Engine::Scene&) {
        auto* root = Engine::GameObject::Create("Client");
        root->AddComponent<OrvCore::KQMultiplayer>();
        // A session that never logged in: the server refuses its signed posts.
        root->AddComponent<SessionManager>()->session = std::make_unique<Session>();
    });
    world.LoadSceneNow("Client");
    struct Restore {
        std::string url;
        ~Restore() {
            if (SessionManager::HasInstance() && SessionManager::Instance()) {
                HXServer::Forget(SessionManager::Instance()->session.get());
            }
            OrvCore::HXSettings::SERVER_URL = url;
            PVPLeaderboardCache::Clear();
        }
    } restore{savedUrl};
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    ASSERT_NE(bus, nullptr);
    PVPScreens::RegisterTemplates();
    Engine::GameObject* made =
        Engine::Instantiate(Engine::Resources::Load(UIPrefabs::Paths.at(PVPLeaderboardController::PREFAB_NAME)));
    auto* screen = made ? made->GetComponent<PVPLeaderboardController>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->Setup();
    PVPLeaderboardList& list = *screen->list;
    // Before any board the screen counts as on the global board: Top asks for nothing, Global
    // always asks.
    list.OnClickTop();
    world.StepSeconds(0.5f);
    EXPECT_FALSE(bus->IsBlocked());
    list.OnClickGlobal();
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return bus->IsBlocked(); }));
    EXPECT_EQ(bus->BlockedTillMessage(), OrvCore::MessageTypeText(OrvCore::KQMPMessageType::GLOBAL_LEADERBOARD));
    ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !bus->IsBlocked(); }));
    const auto global = Board(4, 2);
    list.Show(LeaderboardType::Global, global);
    const std::string awaited = OrvCore::MessageTypeText(OrvCore::KQMPMessageType::USER_LEADERBOARD);
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        list.OnClickFindMe();
        // The board's hide plays, then the request goes out and waits for its reply.
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return bus->IsBlocked(); }));
        EXPECT_EQ(bus->BlockedTillMessage(), awaited);
        ASSERT_TRUE(Testing::StepUntilServed(world, [&] { return !bus->IsBlocked(); }));
        EXPECT_EQ(list.Shown, LeaderboardType::Global);
        EXPECT_EQ(list.Board, global) << "the board shown before the request";
    }
}

// A deep link opens the screen under the wait indicator's dark panel: the push takes the panel
// away and leaves the input lock to its owner; an ordinary opening leaves the panel alone.
TEST(PVPLeaderboardController, ADeepLinkPushTakesTheDarkPanelAway) {
    BoardScreen w;
    ASSERT_NE(w.screen, nullptr);
    KQWaitIndicator* spinner = KQWaitIndicator::Build();
    spinner->ShowDarkPanelWithoutInputlock();
    ASSERT_EQ(spinner->darkPanelCount(), 1);
    w.screen->StartRoutine(w.screen->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
    w.world.Step();
    EXPECT_EQ(spinner->darkPanelCount(), 1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Set(PVPHubPanel::INFO_DEEP_LINK_JUMP, true);
    w.screen->StartRoutine(w.screen->PushRoutine(info));
    w.world.Step();
    EXPECT_EQ(spinner->darkPanelCount(), 0);
    EXPECT_EQ(spinner->shownCounter(), 0) << "no input lock taken or given back";
    Engine::Object::DestroyImmediate(spinner->gameObject());
}

// The loader makes the league rewards popup under itself once, and hiding it waits for the hide
// tween before the popup goes.
TEST(PVPLeaderboardRewardPanelLoader, MakesThePopupOnceAndDestroysItAfterTheHideTween) {
    Engine::Testing::World world;
    auto* loader = Engine::GameObject::Create("Loader")->AddComponent<PVPLeaderboardRewardPanelLoader>();
    EXPECT_FALSE(loader->HasController());
    PVPLeaderboardRewardController* popup = loader->GetController();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->transform()->parent(), loader->transform());
    EXPECT_EQ(loader->GetController(), popup) << "made once";

    // A hide tween of half a second on an object of the loader's own.
    Engine::GameObject* faded = ScreenLayout::Box("Faded", loader->transform(), {0, 0}, {10, 10});
    UITweenController* hide = ScreenLayout::Fade(faded, loader->transform(), "Hide", false, 0.5f, false);
    loader->mHideTween.Reset(hide);
    hide->Play();
    loader->MenuHideFunc();
    world.StepSeconds(0.3f);
    EXPECT_TRUE(loader->HasController()) << "the hide tween still plays";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(loader->HasController());
    PVPLeaderboardRewardController* again = loader->GetController();
    EXPECT_NE(again, nullptr) << "a new one on the next use";
    loader->DestroyController();
    EXPECT_FALSE(loader->HasController());
}

} // namespace
