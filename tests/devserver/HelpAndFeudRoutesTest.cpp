// Help requests on the devserver: a request per character within the slot limit, acceptances
// once per member and paid with a help point, the members told on the faction's channel, and
// each refusal in the awaited message.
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

} // namespace
