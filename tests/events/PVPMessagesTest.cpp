// The PVP replies on the client's bus: an offered opponent that cannot be read is left out while
// the others stay, a refused offer shows the unavailable message only for -1, a battle log with a
// bad row keeps the previous log, a revenge keeps its opponent, and the boards reach every
// listener with their type.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/model/QFOpponentData.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPBoards.h"
#include "events/pvp/PVPHubController.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "session/pvp/QFBattleLog.h"
#include "session/pvp/QFLeaderboard.h"

namespace {

// The three hub fields cleared here belong to a singleton that outlives each test's world and bus,
// so without the resets one test would read what another left behind.
class PVPMessages : public ::testing::Test {
protected:
    // Members are built before this body runs, so the world already exists when the bus object is
    // created in it.
    PVPMessages() {
        OrvCore::InstallServerHooks();
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        PVPHubController::Instance().RequestedOpponents.clear();
        PVPHubController::Instance().BattleLog.reset();
        PVPHubController::Instance().RevengeOpponent.reset();
    }
    // Hands the bus raw text as one message: an array of replies, each holding a type, a code and
    // a payload that a refusal may omit. The tests check the results right after the call, so the
    // bus has to handle the text before returning.
    void Deliver(const std::string& message) { bus->UpdateMessagesHandler(message, 0.0); }
    // Builds one offered opponent, with the id doubling as the player's name. The loadout is
    // pasted inside a JSON string, so any quotes in it must arrive already escaped.
    static std::string Opponent(const std::string& id, const std::string& loadout) {
        return R"({"user_id": ")" + id + R"(", "player_name": ")" + id +
               R"(", "talent": 700, "elo": 1000, "league_id": "L",
                   "elos_expected": {"p1_win_delta": 16, "p1_lose_delta": -16}, "loadout": ")" +
               loadout + R"("})";
    }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(PVPMessages, AnUnreadableOpponentIsSkippedAndTheOthersKeepTheirOrder) {
    // In a raw literal the backslashes stay in the text, which makes the loadout a JSON string
    // that itself contains a JSON list.
    const std::string good = R"([{\"ID\": \"Character_1\", \"level\": 2, \"cards\": []}])";
    // Five records go in: a, empty, broken, junk and b. Two are dropped, so the held list is a,
    // junk, b, with no gaps left for the missing ones.
    Deliver("[[2005, 0, {\"opponents\": [" + Opponent("a", good) + ", " + Opponent("empty", "") + ", " +
            R"({"user_id": "broken"})" + ", " + Opponent("junk", "not a list") + ", " + Opponent("b", good) +
            "]}]]");
    std::vector<std::string> ids;
    for (const auto& o : PVPHubController::Instance().RequestedOpponents) {
        ids.push_back(o->ID);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "junk", "b"}))
        << "an empty loadout drops one, a record without its keys is skipped, an unreadable loadout is an "
           "empty team";
    // Index 1 is junk, because the empty record offered before it takes no place in the list.
    EXPECT_EQ(PVPHubController::Instance().RequestedOpponents[1]->numCharacters, 0);

    Deliver(R"([[2005, 0, {"opponents": []}]])");
    EXPECT_TRUE(PVPHubController::Instance().RequestedOpponents.empty())
        << "an empty offer is not the previous one";
    // One opponent has to be held before the refusal arrives; against the empty list left above, a
    // refusal that cleared the offer would go unnoticed.
    Deliver("[[2005, 0, {\"opponents\": [" + Opponent("a", good) + "]}]]");
    Deliver(R"([[2005, -2010]])");
    EXPECT_EQ(PVPHubController::Instance().RequestedOpponents.size(), 1u) << "a refusal changes nothing";
}

TEST_F(PVPMessages, ABattleLogWithABadRowKeepsThePreviousLog) {
    // An empty payload still makes a log object, but its Entries is null, so a reader has to check
    // both before touching a row.
    Deliver(R"([[2080, 0, []]])");
    ASSERT_TRUE(PVPHubController::Instance().BattleLog);
    EXPECT_FALSE(PVPHubController::Instance().BattleLog->Entries);
    // This keeps a second reference to the log, and the comparisons below test identity: a new log
    // with equal contents would fail them.
    const auto kept = PVPHubController::Instance().BattleLog;
    Deliver(R"([[2080, 0, ["not json"]]])");
    EXPECT_EQ(PVPHubController::Instance().BattleLog, kept);
    // A refused log is passed over without a word.
    Engine::LogCapture log;
    Deliver(R"([[2080, -1]])");
    EXPECT_EQ(PVPHubController::Instance().BattleLog, kept);
    // The capture began after the bad row was delivered, so these counts cover the refusal alone.
    EXPECT_EQ(log.Count(Engine::LogType::Error) + log.Count(Engine::LogType::Warning), 0);
}

// Marking the log read has no handler: whatever its answer carries, the held rows keep their
// unread marks until the next fetch brings the rows as the server now holds them.
TEST_F(PVPMessages, TheUnreadMarksGoOnlyWithTheNextFetch) {
    // Builds a message with a single row whose read mark is chosen by the caller. The row is
    // written to text first and travels as a string inside the payload list, hence the two Write
    // calls.
    auto reply = [](int type, int code, bool read) {
        Engine::Json::Object row = Engine::Json::Parse(R"({"win": true, "timestamp": "12/29/2026 10:00:00",
            "elo_delta": 16, "opponent_elo": 984, "current_elo": 1016, "opponent_name": "Alder",
            "opponent_league_id": "L", "opponent_talent": 40, "opponent_id": "p1", "revenge_id": "r1",
            "opponent_data": "[]"})").as_object();
        row["read"] = read;
        Engine::Json::Array message{type, code, Engine::Json::Array{Engine::Json::Value(Engine::Json::Write(row))}};
        return Engine::Json::Write(Engine::Json::Value(Engine::Json::Array{Engine::Json::Value(message)}));
    };
    Deliver(reply(2080, 0, false));
    const auto unread = PVPHubController::Instance().BattleLog;
    ASSERT_TRUE(unread && unread->Entries);
    EXPECT_FALSE(unread->Entries->front()->read);
    Engine::LogCapture log;
    // This answer carries the same row marked as read, so a bus that treated 2082 like 2080 would
    // replace the log and fail the checks below.
    Deliver(reply(2082, 0, true));
    Deliver(R"([[2082, 0], [2082, -2000]])");
    EXPECT_EQ(PVPHubController::Instance().BattleLog, unread);
    EXPECT_FALSE(unread->Entries->front()->read);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    // The same read row under type 2080 does replace the log; the local unread still points at the
    // old one.
    Deliver(reply(2080, 0, true));
    const auto fetched = PVPHubController::Instance().BattleLog;
    ASSERT_TRUE(fetched && fetched->Entries);
    EXPECT_TRUE(fetched->Entries->front()->read);
}

TEST_F(PVPMessages, BoardsReachTheirListenersWithTheirTypeAndARevengeKeepsItsOpponent) {
    std::vector<std::pair<LeaderboardType, int>> seen;
    // The event is static and the listener captures a local by reference, so it must be
    // unsubscribed before the test returns or a later board would write into a dead vector.
    const auto token = PVPHubController::onProcessLeaderboard.Subscribe(
        [&](LeaderboardType type, const std::shared_ptr<QFLeaderboard>& board) {
            seen.emplace_back(type, board->myrank);
        });
    // Of the five replies three reach the listener: 2031 as Global with rank 4, 2030 as User with
    // rank 5, and the second 2032 as Faction with rank 0. The first 2032 has no "lb" and the last
    // reply is refused, so neither is announced. An empty "lb" is still a board.
    Deliver(R"([[2031, 0, {"lb": [], "my_rank": 4}], [2030, 0, {"lb": [], "my_rank": 5}],
                [2032, 0, {"my_rank": 0}], [2032, 0, {"lb": [], "my_rank": 0}], [2031, -5]])");
    PVPHubController::onProcessLeaderboard.Unsubscribe(token);
    EXPECT_EQ(seen,
              (std::vector<std::pair<LeaderboardType, int>>{
                  {LeaderboardType::Global, 4}, {LeaderboardType::User, 5}, {LeaderboardType::Faction, 0}}));

    const std::string good = R"([{\"ID\": \"Character_1\", \"level\": 2, \"cards\": []}])";
    // Here the payload is the opponent record itself, not a list under "opponents" as in the 2005
    // reply.
    Deliver("[[2009, 0, " + Opponent("r", good) + "]]");
    ASSERT_TRUE(PVPHubController::Instance().RevengeOpponent);
    EXPECT_EQ(PVPHubController::Instance().RevengeOpponent->ID, "r");
}

} // namespace
