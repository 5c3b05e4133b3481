// Another player's profile looked up by id (47): its member record joins the faction manager's
// member cache; "player not found", other refusals and payloads of another form change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"

namespace {

// Each test sends the raw text of a bus message, as if it had been received, and then asks the
// faction manager's singleton which member record it holds. SetUp installs the handlers before it
// creates the bus. The cache belongs to the singleton and not to the fixture, so the tests use ids
// of their own, u-47 and u-1.
class FactionMessages : public ::testing::Test {
protected:
    void SetUp() override {
        OrvCore::InstallServerHooks(); // the bus's handlers, as the game installs them
        bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    }
    // True means only that the bus took the message: the refused and malformed payloads below
    // return true as well.
    bool Push(const std::string& message) { return bus->UpdateMessagesHandler(message, 0.0); }
    static std::shared_ptr<AllianceUserData> Cached(const std::string& id) {
        return AllianceManager::Instance().GetAllianceUserData(id);
    }

    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
};

TEST_F(FactionMessages, AProfileByIdJoinsTheMemberCache) {
    // The third element is a text that itself holds JSON, hence the escaped quotes inside it.
    ASSERT_TRUE(Push(
        R"([47, 0, "[{\"id\": \"u-47\", \"name\": \"Ann\", \"rank\": 3, \"power\": 1200, \"level\": 9,)"
        R"( \"last_online\": 1766990000000, \"league_id\": \"Gold\", \"fc_win\": 5,)"
        R"( \"top_superstars\": [{\"id\": \"\"}, {\"id\": \"SSGroup_2\", \"talent\": 70, \"started_rarity\": 2}],)"
        R"( \"highest_quest_ids\": {\"Book_1\": \"Quest_4\", \"Book_2\": 7}}, {\"id\": \"u-other\"}]"])"));
    const std::shared_ptr<AllianceUserData> member = Cached("u-47");
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->Name, "Ann");
    EXPECT_EQ(member->Rank, 3);
    EXPECT_EQ(member->Role, "Recruit") << "no role has rank 3 without a permission table";
    EXPECT_EQ(member->PlayerPower, 1200);
    EXPECT_EQ(member->PlayerLevel, 9);
    EXPECT_EQ(member->LastOnline, 1766990000000);
    EXPECT_EQ(member->PVPLeagueID, "Gold");
    EXPECT_EQ(member->FightCardMatchWin, 5);
    ASSERT_TRUE(member->FavoriteSSList);
    // Slots follow the position in the payload, so SSGroup_2 stays in slot 1 and does not move up.
    EXPECT_FALSE((*member->FavoriteSSList)[0]) << "an entry without an id leaves its slot empty";
    ASSERT_TRUE((*member->FavoriteSSList)[1]);
    EXPECT_EQ((*member->FavoriteSSList)[1]->Talent, 70);
    ASSERT_EQ(member->PVE_HighestIDS.size(), 2u);
    // Book_2 comes as the number 7 and is stored as the text "7".
    EXPECT_EQ(member->PVE_HighestIDS[1], (std::pair<std::string, std::string>("Book_2", "7")));
    EXPECT_EQ(Cached("u-other"), nullptr) << "only the first profile of the list";
    EXPECT_EQ(Cached(""), nullptr);

    // A newer record of the same player takes its place.
    ASSERT_TRUE(Push(R"([47, 0, "[{\"id\": \"u-47\", \"name\": \"Ann B\"}]"])"));
    EXPECT_EQ(Cached("u-47")->Name, "Ann B");
    // The cache swaps its pointer for a new record and does not write into the old one.
    EXPECT_EQ(member->Name, "Ann") << "a screen holding the old record keeps it";
}

TEST_F(FactionMessages, WhatAProfileByIdLeavesAlone) {
    // The starting record: a case that wrongly stored its profile would replace the name "Before".
    ASSERT_TRUE(Push(R"([47, 0, "[{\"id\": \"u-1\", \"name\": \"Before\"}]"])"));
    // Code -1 and an empty list are normal answers and log no error; the other cases must log one.
    const struct {
        const char* message;
        bool errorLogged;
    } cases[] = {
        {R"([47, -1, "[{\"id\": \"u-1\", \"name\": \"Not found\"}]"])", false},
        {R"([47, -34, "[{\"id\": \"u-1\", \"name\": \"Refused\"}]"])", true},
        {R"([47, 0, "[]"])", false},
        {R"([47, 0, "not json"])", true},
        {R"([47, 0, "[3]"])", true},
        {R"([47, 0, [{"id": "u-1", "name": "Not a text"}]])", true},
        {R"([47, 0, "[{\"id\": \"u-1\", \"name\": \"Bad rank\", \"x\": \"left\"}]"])", true},
        {R"([47, 0, "[{\"id\": \"u-1\", \"name\": \"Bad list\", \"top_superstars\": 4}]"])", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Engine::LogCapture log;
        ASSERT_TRUE(Push(c.message));
        // Without a processor for 47 the cache would stay unchanged too, and the case would prove
        // nothing.
        EXPECT_FALSE(log.Contains("has no message processor"));
        ASSERT_NE(Cached("u-1"), nullptr);
        EXPECT_EQ(Cached("u-1")->Name, "Before");
        EXPECT_EQ(log.Contains("Error Code-34 : 47") || log.Contains("malformed payload"), c.errorLogged);
    }
}

} // namespace
