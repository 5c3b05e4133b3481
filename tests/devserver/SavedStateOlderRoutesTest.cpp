// The older per-player endpoints: each answers only a Digest answer signed for the session's
// player, a repeated answer gets the kept reply, and the friends graph, the social id and the
// user info change only as their rules allow.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "devserver/DevserverTestUtil.h"
#include "devserver/SavedStateRoutes.h"
#include "devserver/Server.h"
#include "engine/util/Hash.h"
#include "engine/util/Json.h"

namespace {

class SavedStateOlderRoutes : public DevserverTest::SignedSession {
protected:
    SavedStateOlderRoutes() {
        server->Store().Put("accounts:count", "3");
        for (int n = 1; n <= 3; ++n) {
            const std::string player = "P" + std::to_string(n);
            LogIn(player, "S" + std::to_string(n));
            server->Store().Put("account:device-" + std::to_string(n), player);
        }
    }
    struct Reply {
        int status = 0;
        std::string body;
        std::string authorization; // what was sent with the answer
    };
    // A call as the client makes it: unsigned first, then once more with the Digest answer to the
    // challenge (user name device-<n> of player P<n>).
    Reply Call(int player, const std::string& path, const std::string& username = {}) {
        auto client = DevserverTest::Client(server->Port());
        const httplib::Headers cookie{{"Cookie", "qf_session=S" + std::to_string(player)}};
        auto first = client.Get(path.c_str(), cookie);
        if (!first) {
            return {};
        }
        if (first->status != 401) {
            return {first->status, first->body, {}};
        }
        const std::string challenge = first->get_header_value("WWW-Authenticate");
        auto param = [&](const std::string& name) {
            const auto at = challenge.find(name + "=\"");
            return challenge.substr(at + name.size() + 2,
                                    challenge.find('"', at + name.size() + 2) - at - name.size() - 2);
        };
        const std::string user = username.empty() ? "device-" + std::to_string(player) : username;
        const std::string cnonce = "0123456789ABCDEF";
        const std::string ha1 = Engine::Hash::Md5Hex(user + ":" + secret);
        const std::string ha2 = Engine::Hash::Md5Hex("GET:" + path);
        const std::string response =
            Engine::Hash::Md5Hex(ha1 + ":" + param("nonce") + ":00000001:" + cnonce + ":auth:" + ha2);
        const std::string authorization = "Digest username=\"" + user + "\", nonce=\"" + param("nonce") +
                                          "\", uri=\"" + path + "\", qop=\"auth\", nc=00000001, cnonce=\"" + cnonce +
                                          "\", response=\"" + response + "\", opaque=\"" + param("opaque") + "\"";
        return Send(player, path, authorization);
    }
    Reply Send(int player, const std::string& path, const std::string& authorization) {
        auto client = DevserverTest::Client(server->Port());
        const httplib::Headers headers{{"Cookie", "qf_session=S" + std::to_string(player)},
                                       {"Authorization", authorization}};
        auto res = client.Get(path.c_str(), headers);
        return res ? Reply{res->status, res->body, authorization} : Reply{};
    }
    // "ok", "refused: <why>" or the status of a change.
    std::string Change(int player, const std::string& op, const std::string& other) {
        const Reply r = Call(player, "/persist/" + op + "/" + other);
        if (r.status != 200) {
            return "status " + std::to_string(r.status);
        }
        const auto body = Engine::Json::Parse(r.body).as_object();
        return body.at("success").as_bool() ? std::string("ok")
                                            : "refused: " + std::string(body.at("error").as_string());
    }
    std::size_t Count(int player, const std::string& list) {
        const Reply r = Call(player, "/persist/" + list + "/");
        EXPECT_EQ(r.status, 200) << list;
        const auto parsed = Engine::Json::TryParse(r.body);
        return parsed && parsed->is_array() ? parsed->as_array().size() : 999;
    }
};

TEST_F(SavedStateOlderRoutes, OnlyTheSessionsPlayerSignsItsCalls) {
    auto client = DevserverTest::Client(server->Port());
    // No session: refused outright; a session without an answer: challenged.
    EXPECT_EQ(client.Get("/persist/user_info")->status, 403);
    auto challenged = client.Get("/persist/user_info", httplib::Headers{{"Cookie", "qf_session=S1"}});
    EXPECT_EQ(challenged->status, 401);
    EXPECT_EQ(challenged->get_header_value("WWW-Authenticate").rfind("Digest realm=", 0), 0u);
    // Another player's device id does not sign for P1.
    EXPECT_EQ(Call(1, "/persist/user_info", "device-2").status, 401);
    const Reply info = Call(1, "/persist/user_info");
    ASSERT_EQ(info.status, 200) << info.body;
    const auto user = Engine::Json::Parse(info.body).as_object();
    EXPECT_EQ(user.at("alias").as_string(), "P1");
    EXPECT_FALSE(std::string(user.at("created").as_string()).empty());
    // A forged answer (the right form, a wrong password) is challenged again.
    std::string forged = info.authorization;
    forged.replace(forged.find("response=\"") + 10, 4, "ffff");
    EXPECT_EQ(Send(1, "/persist/user_info", forged).status, 401);
}

TEST_F(SavedStateOlderRoutes, TheFriendsGraphChangesOnlyAsItsRulesAllow) {
    struct Step {
        int player;
        const char* op;
        const char* other;
        const char* outcome;
    };
    const Step steps[] = {
        {1, "friends_request", "P1", "refused: not with yourself"},
        {1, "friends_request", "P9", "refused: no such player"},
        {1, "friends_request", "P2", "ok"},
        {1, "friends_request", "P2", "refused: a request is already waiting"},
        {2, "friends_confirm_request", "P1", "ok"},
        {2, "friends_confirm_request", "P1", "refused: no request from that player"},
        {3, "friends_request", "P2", "ok"},
        {2, "friends_deny_request", "P3", "ok"},
        {2, "friends_confirm_request", "P3", "refused: no request from that player"},
        {1, "friends_remove", "P3", "refused: not friends"},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Change(s.player, s.op, s.other), s.outcome) << "P" << s.player << " " << s.op << " " << s.other;
    }
    EXPECT_EQ(Devserver::LoadFriends(server->Store(), "P1").friends, std::vector<std::string>{"P2"});
    EXPECT_EQ(Devserver::LoadFriends(server->Store(), "P2").friends, std::vector<std::string>{"P1"});
    EXPECT_EQ(Devserver::LoadFriends(server->Store(), "P2").denied, std::vector<std::string>{"P3"});
    EXPECT_EQ(Count(1, "friends_users"), 1u);
    EXPECT_EQ(Count(2, "friends_all_requests_received_users"), 0u);
    EXPECT_EQ(Count(3, "friends_get_explorers"), 2u) << "the denial leaves P3 free to ask again";
    EXPECT_EQ(Change(2, "friends_remove", "P1"), "ok");
    EXPECT_TRUE(Devserver::LoadFriends(server->Store(), "P1").friends.empty());
    EXPECT_EQ(Count(1, "messages_received_ids"), 0u) << "no messages until some are kept";
    EXPECT_EQ(Call(1, "/persist/messages_get/m1").status, 404);
}

TEST_F(SavedStateOlderRoutes, ARepeatedAnswerGetsTheKeptReplyAndChangesNothing) {
    const Reply first = Call(1, "/persist/friends_request/P2");
    ASSERT_EQ(first.status, 200);
    const std::string before = server->Store().Get("friends_of/P2").value_or("");
    const Reply again = Send(1, "/persist/friends_request/P2", first.authorization);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body) << "the kept reply, not a refusal of a second request";
    EXPECT_EQ(server->Store().Get("friends_of/P2").value_or(""), before);
}

TEST_F(SavedStateOlderRoutes, TheSocialIdIsAssignedOnceAndTheVersionComesFromTheDataSet) {
    EXPECT_EQ(Change(1, "user_add_facebook", "fb100"), "ok");
    EXPECT_EQ(Change(1, "user_add_facebook", "fb100"), "ok");
    EXPECT_EQ(Change(1, "user_add_facebook", "fb200"), "refused: another id is already assigned");
    EXPECT_EQ(Change(2, "user_add_facebook", "fb100"), "refused: the id belongs to another player");
    EXPECT_EQ(server->Store().Get("social_id_of/P1").value_or(""), "fb100");
    const Reply version = Call(1, "/static/version.txt");
    EXPECT_EQ(version.status, 200);
    EXPECT_EQ(version.body, "1.0\n");
}

TEST_F(SavedStateOlderRoutes, TheLoadTimeCollectorKeepsThePlayersTable) {
    auto client = DevserverTest::Client(server->Port());
    httplib::MultipartFormDataItems parts = {
        {"action", "level upload", "", ""},
        {"uploaded_file", "line_num\t\n0\tLOGIN\t\n", "", ""},
        {"uploaded_file", "line_num\t\n0\tLOGIN\t\n", "Quillfen_2026_12_31(1200)_Initial.txt", "text/xml"},
    };
    auto res = client.Post("/loadtime/upload", httplib::Headers{{"Cookie", "qf_session=S2"}}, parts);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(Devserver::LoadTimeTableOf(server->Store(), "P2").value_or(""), "line_num\t\n0\tLOGIN\t\n");
    EXPECT_EQ(client.Post("/loadtime/upload", parts)->status, 400) << "a collector's upload needs a player";
    EXPECT_FALSE(Devserver::LoadTimeTableOf(server->Store(), "P1"));
}

} // namespace
