// Help requests and the feud on the devserver: a request per character within the slot limit,
// acceptances once per member and paid with a help point, the members told on the faction's
// channel, rosters and a pending team kept per feud, and each refusal in the awaited message.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/FactionRoutes.h"
#include "devserver/PushHub.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

class HelpAndFeud : public DevserverTest::SignedSession {
protected:
    HelpAndFeud() {
        LogIn("p2", "N2");
        LogIn("p3", "N3");
    }
    // The last message of player p's reply ("p1".."p3").
    Array As(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        form.emplace("unique_nonce", "n" + std::to_string(++sent));
        const Array messages = PostAs("N" + p.substr(1), path, std::move(form));
        return messages.empty() ? Array() : messages.back().as_array();
    }
    static int Code(const Array& message) { return message.size() > 1 ? int(message[1].as_int64()) : 1; }
    // p1 founds "Alpha" and p2 joins it.
    std::string Faction() {
        EXPECT_EQ(Code(As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha"}})), 0);
        const std::string id = Devserver::FactionOf(server->Store(), "p1");
        EXPECT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", id}})), 0);
        return id;
    }
    // The types published on the channel since the start.
    std::vector<int> Pushed(const std::string& channel) {
        std::vector<int> types;
        const auto [entries, next] =
            server->Server().GetPush().Read({channel}, 1, std::chrono::milliseconds(0));
        for (const auto& entry : entries) {
            const auto message = Engine::Json::Parse(entry.text);
            types.push_back(int(message.as_array()[0].as_int64()));
        }
        return types;
    }
    int sent = 0;
};

TEST_F(HelpAndFeud, AHelpRequestIsHelpedOnceByEachMemberUntilItIsFull) {
    const std::string faction = Faction();
    const Array request = As("p1", "/qf_healtask/request_heal/", {{"wrestlerId", "A_1"}, {"wrestlerUId", "7"}, {"timeExpire", "0"}});
    ASSERT_EQ(request.at(0), OrvCore::Number(T::HEAL_REQUEST_SENT));
    EXPECT_EQ(Code(request), 0);
    const Array open = As("p1", "/kq_syndicate/get_heal_request_data/", {});
    ASSERT_EQ(Code(open), 0);
    EXPECT_EQ(Engine::Json::Parse(open.at(2).as_string()).as_array().size(), 1u);

    const struct {
        const char* player;
        std::map<std::string, std::string> form;
        T type;
        E code;
    } refused[] = {
        {"p1", {{"wrestlerId", "A_1"}}, T::HEAL_REQUEST_SENT, E::HELPJOBALREADYEXISTS},
        {"p3", {{"wrestlerId", "B_1"}}, T::HEAL_REQUEST_SENT, E::SYNDICATENOTFOUND},
        {"p1", {{"otherPlayerId", "p1"}, {"wrestlerId", "A_1"}}, T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND},
        {"p3", {{"otherPlayerId", "p1"}, {"wrestlerId", "A_1"}}, T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND},
        {"p2", {{"otherPlayerId", "p1"}, {"wrestlerId", "Z_9"}}, T::ACCEPT_HEAL_SENT, E::HELPJOBNOTFOUND},
    };
    for (const auto& c : refused) {
        const std::string path = c.type == T::HEAL_REQUEST_SENT ? "/qf_healtask/request_heal/" : "/qf_healtask/accept_heal_request/";
        const Array reply = As(c.player, path, c.form);
        EXPECT_EQ(reply.at(0), OrvCore::Number(c.type)) << c.player << path;
        EXPECT_EQ(Code(reply), OrvCore::Number(c.code)) << c.player << path;
    }

    EXPECT_EQ(Code(As("p2", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "A_1"}})), 0);
    EXPECT_EQ(Code(As("p2", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "A_1"}})),
              OrvCore::Number(E::HELPJOBALREADYEXISTS))
        << "each member helps once";
    const Array points = As("p2", "/qf_healtask/get_pip_count/", {});
    EXPECT_EQ(Engine::Json::Write(points.at(2)), "[2,5,240]") << "the help cost p2 a point";
    EXPECT_EQ(Pushed(faction), (std::vector<int>{222, 4000, 4001}));
}

TEST_F(HelpAndFeud, TheSlotLimitAndTheHelpPointsBoundTheHelp) {
    Faction();
    for (const char* character : {"A_1", "B_1", "C_1"}) {
        EXPECT_EQ(Code(As("p1", "/qf_healtask/request_heal/", {{"wrestlerId", character}})), 0) << character;
    }
    EXPECT_EQ(Code(As("p1", "/qf_healtask/request_heal/", {{"wrestlerId", "D_1"}})), OrvCore::Number(E::INVALIDINPUT))
        << "three slots in the sample table";
    server->Store().Put("help_points/p2", "0");
    EXPECT_EQ(Code(As("p2", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "A_1"}})),
              OrvCore::Number(E::INSUFFICIENTFUNDS));
}

TEST_F(HelpAndFeud, AFeudTeamFormsFromSavedRostersWithinItsRules) {
    const std::string faction = Faction();
    const std::string ff = "/qf_faction_feud/faction_feud/";
    const Array feud = As("p1", "/qf_faction_feud/get_feud/", {});
    ASSERT_EQ(Code(feud), 0);
    const std::string feudId(feud.at(2).as_array().at(0).as_object().at("faction_feud_id").as_string());
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionFeudTokenBoosts_1"}})),
              OrvCore::Number(E::INVALIDINPUT))
        << "no roster saved yet";
    const Array saved = As("p1", ff + "save_individual_faction_feud_roster/",
                           {{"faction_feud_id", feudId}, {"wrestler_ids", R"([["A_1","B_1"],["C_1"]])"}, {"total_talent", "90"}});
    ASSERT_EQ(Code(saved), 0);
    EXPECT_FALSE(saved.at(3).as_string().empty()) << "the saved lineup's id";
    for (const auto& [form, code] : std::vector<std::pair<std::map<std::string, std::string>, int>>{
             {{{"faction_feud_id", feudId}, {"wrestler_ids", "not json"}}, OrvCore::Number(E::INVALIDINPUT)},
             {{{"faction_feud_id", "other"}, {"wrestler_ids", "[]"}}, OrvCore::Number(E::INVALIDINPUT)}}) {
        EXPECT_EQ(Code(As("p2", ff + "save_individual_faction_feud_roster/", form)), code);
    }
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "Gold"}})), OrvCore::Number(E::INVALIDINPUT));
    EXPECT_EQ(Code(As("p1", ff + "join_team/", {{"currency_id", "FactionFeudTokenBoosts_1"}})), 0);
    const Array team = As("p2", ff + "get_team_data/", {});
    ASSERT_EQ(Code(team), 0);
    EXPECT_EQ(team.at(2).as_object().at("syndicate_id").as_string(), faction) << "a member sees the faction's team";
    EXPECT_TRUE(team.at(2).as_object().at("team_data").as_object().contains("p1"));
    const Array state = As("p1", ff + "get_feud_state/", {});
    ASSERT_EQ(Code(state), 0);
    for (const char* key : {"feud_data", "roster", "pending_team", "current_team", "brawl_progress", "war_score"}) {
        EXPECT_TRUE(state.at(2).as_object().contains(key)) << key;
    }
    EXPECT_EQ(Code(As("p1", ff + "claim_opponent/", {{"opponent_id", "x"}})), OrvCore::Number(E::INVALIDOPPONENT));
    EXPECT_EQ(Code(As("p1", ff + "leave_team/", {})), 0);
    EXPECT_EQ(Code(As("p1", ff + "leave_team/", {})), OrvCore::Number(E::INVALIDINPUT)) << "not in the team any more";
    EXPECT_EQ(Code(As("p3", ff + "get_individual_faction_feud_roster/", {{"faction_feud_id", feudId}, {"user_id", "p1"}})),
              OrvCore::Number(E::INVALIDINPUT))
        << "another faction's roster stays hidden";
}

} // namespace
