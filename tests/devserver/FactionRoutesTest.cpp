// Factions on the devserver: a unique name and a leader at founding, joins of open factions only,
// applications with an officer's approval, leaving and disbanding, role changes within the rank
// limits, the faction room for members only, and each refusal in the awaited message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/MailRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

// Drives the faction routes over HTTP as five signed-in players and then reads the server's store
// directly, so a test can compare what a route answered with what it kept. Requests go through All
// or As, Code pulls the result out of one message, and Create, Role and the Devserver helpers look
// at the stored state.
class FactionRoutes : public DevserverTest::SignedSession {
protected:
    FactionRoutes() { AddPlayers(); }
    // Writes the session rows straight into the store, so no test has to log in. Player "p3" gets
    // nonce "N3", a row that leads from that nonce back to "p3", and the token "t-p3".
    void AddPlayers() {
        for (const char* p : {"p1", "p2", "p3", "p4", "p5"}) {
            // Takes the one character after the "p", so this scheme holds for single-digit
            // players. All builds the same nonce with substr(1), and the two must agree or the
            // session is not found.
            const std::string nonce = std::string("N") + p[1];
            server->Store().Put("nonce:" + nonce, "issued");
            server->Store().Put(std::string("session_player:") + nonce, p);
            server->Store().Put(std::string("token:") + p, std::string("t-") + p);
        }
    }
    // The last message of the reply of player p ("p1".."p5").
    Array As(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        // Some routes put other messages ahead of the awaited one, so the last is taken. An empty
        // reply gives an empty array, which Code reports as 1 and not as success.
        const Array all = All(p, path, std::move(form));
        return all.empty() ? Array() : all.back().as_array();
    }
    // Every message of the reply, in order.
    Array All(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        const std::string nonce = "N" + p.substr(1);
        // The right side is evaluated before the new entry is made, so the signature covers the
        // form as the test filled it in, without a signature field. Fields added after this line
        // would not be signed.
        form["signature"] = Devserver::FormSignature(form, nonce, secret);
        // The sender is named by the nonce in the cookie, not by a form field. That is how one
        // server can be addressed as five different players within a test.
        httplib::Headers headers{{"Cookie", "qf_session=" + nonce}};
        auto res = DevserverTest::Client(server->Port())
                       .Post(path.c_str(), headers, DevserverTest::Encode(form), "application/x-www-form-urlencoded");
        // Refusals also arrive with status 200 and carry their code inside the message, so any
        // other status is a failure here. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(res && res->status == 200) << path;
        auto reply = res ? Engine::Json::TryParse(res->body) : std::nullopt;
        // No response, a body that is no JSON object and an object without "data" all end as an
        // empty list. The caller's own check then fails instead of the helper reading a value that
        // is not there.
        if (!reply || !reply->is_object() || !reply->as_object().contains("data")) {
            return Array();
        }
        return reply->as_object().at("data").as_array();
    }
    // A message is an array of type, code and, where there is one, payload, so the code sits at
    // index 1 and 0 means success. A message too short to hold a code yields 1, which no test
    // takes for success.
    static int Code(const Array& message) { return message.size() > 1 ? int(message[1].as_int64()) : 1; }
    // Founds a faction and returns its id as the store has it, or an empty string if the founding
    // was refused. The nonce joins player and name, as in "c-p1Alpha", so two foundings in one
    // test do not share a nonce.
    std::string Create(const std::string& p, const std::string& name, const std::string& status = "open") {
        const Array reply = As(p, "/kq_syndicate/create_syndicate/",
                               {{"name", name}, {"recruitment_status", status}, {"unique_nonce", "c-" + p + name}});
        EXPECT_EQ(Code(reply), 0) << Engine::Json::Write(Engine::Json::Value(reply));
        return Devserver::FactionOf(server->Store(), p);
    }
    // Reads the role from the stored record, not from a reply. A faction that is gone and a player
    // who is no member both give "", so a comparison with a role name fails cleanly in either
    // case.
    std::string Role(const std::string& faction, const std::string& p) {
        const auto record = Devserver::FactionRecord(server->Store(), faction);
        // This points into the local record, which is why the role is copied into a string before
        // the function returns.
        const auto* role = record ? record->at("roles").as_object().if_contains(p) : nullptr;
        return role ? std::string(role->as_string()) : "";
    }
};

TEST_F(FactionRoutes, FoundingTakesAUniqueNameAndMakesTheFounderItsLeader) {
    const Array reply = As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha"}, {"unique_nonce", "c1"}});
    ASSERT_EQ(Code(reply), 0);
    EXPECT_EQ(reply[0], OrvCore::Number(T::ALLIANCE_CREATED));
    // The payload is itself JSON text inside the JSON message, so it has to be parsed a second
    // time.
    const auto record = Engine::Json::Parse(reply[2].as_string()).as_object();
    EXPECT_EQ(record.at("syndicate_name"), "Alpha");
    EXPECT_EQ(record.at("owner_id"), "p1");
    EXPECT_EQ(record.at("member_count"), 1);
    const std::string faction = Devserver::FactionOf(server->Store(), "p1");
    EXPECT_EQ(Role(faction, "p1"), "Leader");
    // By now p1 belongs to a faction, so running the founding again would be refused as in the
    // last row of the table below. An equal reply therefore shows that the kept answer came back
    // and the handler did not act twice.
    EXPECT_EQ(As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha"}, {"unique_nonce", "c1"}}), reply)
        << "a repeated nonce gets the kept reply";

    // Names are compared without regard to case, so "alpha" collides with "Alpha". Blank, empty,
    // two-letter, 19- and 21-letter names and one with a hyphen are refused as unusable. The last
    // row has a good name, but its sender already belongs to a faction.
    const struct {
        const char* player;
        std::string name;
        E code;
    } refused[] = {
        {"p2", "alpha", E::SYNDICATEALREADYEXISTS},
        {"p2", "   ", E::FAILEDTOCREATESYNDICATE},
        {"p2", "", E::FAILEDTOCREATESYNDICATE},
        {"p2", "Al", E::FAILEDTOCREATESYNDICATE},
        {"p2", std::string(19, 'x'), E::FAILEDTOCREATESYNDICATE},
        {"p2", std::string(21, 'x'), E::FAILEDTOCREATESYNDICATE},
        {"p2", "Al-pha", E::FAILEDTOCREATESYNDICATE},
        {"p1", "Beta", E::ALREADYPARTOFANOTHERSYNDICATE},
    };
    int n = 0;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // Every row gets a nonce of its own, r0 to r7. With a shared one, later rows would receive
        // the first row's kept reply and test nothing.
        const Array r = As(c.player, "/kq_syndicate/create_syndicate/", {{"name", c.name}, {"unique_nonce", "r" + std::to_string(n++)}});
        // A refusal carries the same message type as a success, because that is the type the
        // client is waiting for; only the code tells them apart.
        EXPECT_EQ(r.at(0), OrvCore::Number(T::ALLIANCE_CREATED));
        EXPECT_EQ(Code(r), OrvCore::Number(c.code));
    }
    // Seven refused attempts have left p2 without a faction.
    EXPECT_TRUE(Devserver::FactionOf(server->Store(), "p2").empty());
}

// Joining and applying exclude each other: the open faction refuses applications and the
// request-only one refuses direct joins. p3 tries the wrong door of both before applying to the
// right one.
TEST_F(FactionRoutes, OpenFactionsAreJoinedOthersTakeApplicationsAnOfficerApproves) {
    const std::string open = Create("p1", "Alpha");
    const std::string closed = Create("p2", "Gate", "request_only");
    ASSERT_FALSE(open.empty());

    EXPECT_EQ(Code(As("p3", "/kq_syndicate/join_syndicate/", {{"syndicate_id", closed}, {"unique_nonce", "j1"}})),
              OrvCore::Number(E::SYNDICATENOTOPEN));
    EXPECT_EQ(Code(As("p3", "/kq_syndicate/join_syndicate/", {{"syndicate_id", "nope"}, {"unique_nonce", "j2"}})),
              OrvCore::Number(E::SYNDICATENOTFOUND));
    EXPECT_EQ(Code(As("p3", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", open}, {"unique_nonce", "a0"}})),
              OrvCore::Number(E::SYNDICATEOPEN));
    ASSERT_EQ(Code(As("p3", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", closed}, {"unique_nonce", "a1"}})), 0);
    // Only an officer of that faction approves.
    EXPECT_EQ(Code(As("p1", "/kq_syndicate/approve_application/",
                      {{"syndicate_id", closed}, {"target_user_id", "p3"}, {"unique_nonce", "ap0"}})),
              OrvCore::Number(E::SYNDICATENOTFOUND));
    const Array approved = As("p2", "/kq_syndicate/approve_application/",
                              {{"syndicate_id", closed}, {"target_user_id", "p3"}, {"unique_nonce", "ap1"}});
    ASSERT_EQ(Code(approved), 0);
    // Approval alone makes the applicant a member, at the lowest role; p3 sends no further join.
    EXPECT_EQ(Devserver::FactionOf(server->Store(), "p3"), closed);
    EXPECT_EQ(Role(closed, "p3"), "Recruit");
    // The faction is open and p3 could have joined it a moment ago, so this refusal comes from the
    // membership gained by the approval.
    EXPECT_EQ(Code(As("p3", "/kq_syndicate/join_syndicate/", {{"syndicate_id", open}, {"unique_nonce", "j3"}})),
              OrvCore::Number(E::ALREADYPARTOFANOTHERSYNDICATE));

    // The player's own faction, read back.
    const Array mine = As("p3", "/kq_syndicate/get_player_syndicate/", {{"unique_nonce", "g1"}});
    ASSERT_EQ(Code(mine), 0);
    // The founder p2 and the approved p3 make two; the earlier refused requests added nobody.
    EXPECT_EQ(Engine::Json::Parse(mine[2].as_string()).at("member_count"), 2);
}

TEST_F(FactionRoutes, RolesChangeOnlyFromAboveAndWithinTheirLimits) {
    const std::string f = Create("p1", "Alpha");
    for (const char* p : {"p2", "p3", "p4"}) {
        ASSERT_EQ(Code(As(p, "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", std::string("j") + p}})), 0);
    }
    // Returns just the code, so that each step below can be one row. The caller supplies the
    // nonce, which must differ from step to step.
    auto promote = [&](const std::string& by, const std::string& target, const std::string& role, const std::string& nonce) {
        return Code(As(by, "/kq_syndicate/r12/promote_syndicate_member/",
                       {{"target_user_id", target}, {"new_rank", role}, {"unique_nonce", nonce}}));
    };
    // The rows run in order and build on each other. Rows four and five make p2 and p3 Officers;
    // only then is p2 the equal of p3 and refused for it, and only then are both Officer places
    // taken, so that p4 is turned away as a third. p4 still gets Enforcer, which has room.
    const struct {
        const char* by;
        const char* target;
        const char* role;
        int code;
    } steps[] = {
        {"p2", "p3", "Enforcer", OrvCore::Number(E::NOTENOUGHPRIVILEGES)},
        {"p1", "p2", "Leader", OrvCore::Number(E::CANNOTPROMOTETOHIGHER)},
        {"p1", "p2", "Baron", OrvCore::Number(E::INVALIDINPUT)},
        {"p1", "p2", "Officer", 0},
        {"p1", "p3", "Officer", 0},
        {"p2", "p3", "Recruit", OrvCore::Number(E::ONERANKHIGHER)},
        {"p1", "p1", "Officer", OrvCore::Number(E::ONERANKHIGHER)},
        {"p1", "p4", "Officer", OrvCore::Number(E::SYNDICATERANKFULL)},
        {"p1", "p4", "Enforcer", 0},
    };
    int n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.by) + " " + s.target + " " + s.role);
        // EXPECT lets the remaining rows run after a mismatch, but a failed promotion early on can
        // make later rows fail as well, so read the first failure first.
        EXPECT_EQ(promote(s.by, s.target, s.role, "pr" + std::to_string(n++)), s.code);
    }
    EXPECT_EQ(Role(f, "p2"), "Officer");
    // p2's attempt to lower p3 to Recruit was refused, so p3 keeps the role that p1 gave.
    EXPECT_EQ(Role(f, "p3"), "Officer");
    // A kick, too, comes only from above.
    EXPECT_EQ(Code(As("p4", "/kq_syndicate/kick_member/", {{"target_user_id", "p3"}, {"unique_nonce", "k0"}})),
              OrvCore::Number(E::NOTENOUGHPRIVILEGES));
    EXPECT_EQ(Code(As("p1", "/kq_syndicate/kick_member/", {{"target_user_id", "p3"}, {"unique_nonce", "k1"}})), 0);
    // A kick must clear the player's own link to the faction as well, or p3 could never join
    // another one.
    EXPECT_TRUE(Devserver::FactionOf(server->Store(), "p3").empty());
}

TEST_F(FactionRoutes, ALeaderHandsOverBeforeLeavingAndTheLastMemberEndsTheFaction) {
    const std::string f = Create("p1", "Alpha");
    ASSERT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "j"}})), 0);
    // p2 is still a member, so the leader may not go without naming a successor.
    EXPECT_EQ(Code(As("p1", "/kq_syndicate/leave_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "l0"}})),
              OrvCore::Number(E::LEADERCANNOTLEAVE));
    EXPECT_EQ(Code(As("p1", "/kq_syndicate/leave_syndicate/",
                      {{"syndicate_id", f}, {"new_leader", "p3"}, {"unique_nonce", "l0b"}})),
              OrvCore::Number(E::LEADERCANNOTLEAVE))
        << "a successor who is no member";
    EXPECT_EQ(Role(f, "p1"), "Leader") << "the refused leave changes nothing";
    // A joined member starts as a Recruit, and disbanding is beyond that role.
    EXPECT_EQ(Code(As("p2", "/kq_syndicate/disband_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "d0"}})),
              OrvCore::Number(E::NOTENOUGHPRIVILEGES));
    // Naming a member as successor does both steps in one request: p2 becomes Leader and p1 is
    // out.
    ASSERT_EQ(Code(As("p1", "/kq_syndicate/leave_syndicate/", {{"syndicate_id", f}, {"new_leader", "p2"}, {"unique_nonce", "l1"}})), 0);
    EXPECT_EQ(Role(f, "p2"), "Leader");
    // p2 leads too, yet may leave without a successor, because nobody remains to take over. The
    // faction's record goes with its last member.
    ASSERT_EQ(Code(As("p2", "/kq_syndicate/leave_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "l2"}})), 0);
    EXPECT_FALSE(Devserver::FactionRecord(server->Store(), f));
    // The question itself succeeds for a faction that is gone; the answer is the boolean in the
    // payload, not an error code.
    const Array exists = As("p1", "/kq_syndicate/does_syndicate_exist/", {{"syndicate_id", f}, {"unique_nonce", "e"}});
    EXPECT_EQ(exists.at(2), false);
    // The name is free again.
    EXPECT_EQ(Code(As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha"}, {"unique_nonce", "again"}})), 0);
    EXPECT_FALSE(Devserver::FactionOf(server->Store(), "p1").empty());
}

TEST_F(FactionRoutes, TheFactionRoomIsItsMembersAlone) {
    const std::string f = Create("p1", "Alpha");
    // The line is JSON text sent as one form field, and it names no sender. The server adds that
    // from the session, as the "p1 go" check further down shows.
    const std::string line = R"({"Type":"Chat","Message":"go"})";
    // Whoever is in no faction has no room to write to or read from, so both routes answer that
    // the faction was not found.
    EXPECT_EQ(Code(As("p2", "/sb_chat/message/faction/", {{"message", line}, {"unique_nonce", "m0"}})),
              OrvCore::Number(E::SYNDICATENOTFOUND));
    EXPECT_EQ(Code(As("p2", "/sb_chat/history/faction/", {{"unique_nonce", "h0"}})), OrvCore::Number(E::SYNDICATENOTFOUND));
    ASSERT_EQ(Code(As("p1", "/sb_chat/message/faction/", {{"message", line}, {"unique_nonce", "m1"}})), 0);
    // p1's line is written before p2 joins, so the history read below also shows that a newcomer
    // sees what was said earlier.
    ASSERT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "j"}})), 0);
    const Array history = As("p2", "/sb_chat/history/faction/", {{"unique_nonce", "h1"}});
    ASSERT_EQ(Code(history), 0);
    const auto& lines = history.at(2).at("history").as_array();
    // p1's line and the server's notice of p2's joining.
    ASSERT_EQ(lines.size(), 2u);
    // Keyed by type so that the check does not depend on the order of the two entries. Each value
    // is the sender and the text, as in "p1 go".
    std::map<std::string, std::string> byType;
    for (const auto& line : lines) {
        const auto record = Engine::Json::Parse(line.as_string());
        const auto* type = record.as_object().if_contains("Type");
        // An entry without a type counts as ordinary chat here, so the check does not hinge on the
        // server keeping that field for player lines.
        byType[type ? std::string(type->as_string()) : "Chat"] =
            std::string(record.at("UDID").as_string()) + " " + std::string(record.at("Message").as_string());
    }
    EXPECT_EQ(byType["Chat"], "p1 go");
    EXPECT_EQ(byType["Management"], "p2 !!FACTION_SYS_MES_JOINED");
}

// Joins, join requests and their answers, leaves, kicks and role changes are written into the
// room by the server, named by the member they are about.
TEST_F(FactionRoutes, TheServerWritesTheRoomsNotices) {
    const std::string f = Create("p1", "Alpha", "request_only");
    int n = 0;
    // Stamps each act with the next nonce, n1, n2 and so on, so that none is answered with an
    // earlier act's kept reply.
    auto act = [&](const char* p, const char* path, std::map<std::string, std::string> form) {
        form["unique_nonce"] = "n" + std::to_string(++n);
        return Code(As(p, path, form));
    };
    // Three applicants, one for each ending: p2 is approved, p3 rejected, and p4 takes the request
    // back.
    ASSERT_EQ(act("p2", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", f}}), 0);
    ASSERT_EQ(act("p3", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", f}}), 0);
    ASSERT_EQ(act("p4", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", f}}), 0);
    ASSERT_EQ(act("p4", "/kq_syndicate/revoke_application/", {{"syndicate_id", f}}), 0);
    // No faction is named in these forms, so the server has to work on the one the sender belongs
    // to.
    ASSERT_EQ(act("p1", "/kq_syndicate/approve_application/", {{"target_user_id", "p2"}}), 0);
    ASSERT_EQ(act("p1", "/kq_syndicate/reject_application/", {{"target_user_id", "p3"}}), 0);
    ASSERT_EQ(act("p1", "/kq_syndicate/r12/promote_syndicate_member/", {{"target_user_id", "p2"}, {"new_rank", "Officer"}}), 0);
    // p2 is still an Officer at this point, and the sender p1 is the Leader, so the rank rule
    // allows the kick.
    ASSERT_EQ(act("p1", "/kq_syndicate/kick_member/", {{"target_user_id", "p2"}}), 0);
    const Array history = As("p1", "/sb_chat/history/faction/", {{"unique_nonce", "h"}});
    ASSERT_EQ(Code(history), 0);
    std::vector<std::string> notices;
    for (const auto& line : history.at(2).at("history").as_array()) {
        const auto record = Engine::Json::Parse(line.as_string());
        notices.push_back(std::string(record.at("Type").as_string()) + " " + std::string(record.at("UDID").as_string()) +
                          " " + std::string(record.at("Message").as_string()));
    }
    // Sorting makes the comparison independent of the order in which the room returns its entries.
    // The expected list must be kept in sorted order too, or it will never match.
    std::sort(notices.begin(), notices.end());
    // Eight acts give nine notices, because an approval writes two: RequestAccepted for the answer
    // and a Management line for the joining. A revoked request has an empty message, hence the
    // space at the end of its entry.
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Management p2 !!FACTION_SYS_MES_JOINED",
                           "Management p2 !!FACTION_SYS_MES_KICKED",
                           "Management p2 !!FACTION_SYS_MES_PROMOTED",
                           "Request p2 !!FACTION_JOIN_REQUEST_RECEIVED",
                           "Request p3 !!FACTION_JOIN_REQUEST_RECEIVED",
                           "Request p4 !!FACTION_JOIN_REQUEST_RECEIVED",
                           "RequestAccepted p2 !!FACTION_SYS_MES_ACCEPTED",
                           "RequestRejected p3 !!FACTION_SYS_MES_REJECTED",
                           "RequestRevoked p4 ",
                       }));
}

// Every permission flag is the devserver's to check: a role without the flag is refused with -20
// and the faction stays as it was, whatever the client sends.
TEST_F(FactionRoutes, EachActionNeedsItsFlagOnTheSendersStoredRole) {
    const std::string f = Create("p1", "Alpha");
    // p4 and p5 stay Recruits: p4 as the role with the fewest rights, p5 as the target most
    // actions are aimed at.
    for (const char* p : {"p2", "p3", "p4", "p5"}) {
        ASSERT_EQ(Code(As(p, "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", std::string("j") + p}})), 0);
    }
    for (const auto& [target, role] : {std::pair{"p2", "Officer"}, std::pair{"p3", "Enforcer"}}) {
        ASSERT_EQ(Code(As("p1", "/kq_syndicate/r12/promote_syndicate_member/",
                          {{"target_user_id", target}, {"new_rank", role}, {"unique_nonce", std::string("r") + target}})),
                  0);
    }
    // The form is kept without a nonce; the loop below adds a fresh one for each request.
    struct Action {
        const char* name;
        const char* path;
        std::map<std::string, std::string> form;
    };
    // Each form is filled in so that the flag is what decides. p5 ranks below both p2 and p3, and
    // has no pending application, so a refusal for privileges on "approve" also shows that the
    // flag is checked before the application is looked for.
    const std::vector<Action> actions = {
        {"kick", "/kq_syndicate/kick_member/", {{"target_user_id", "p5"}}},
        {"promote",
         "/kq_syndicate/r12/promote_syndicate_member/",
         {{"target_user_id", "p5"}, {"new_rank", "Enforcer"}}},
        {"demote",
         "/kq_syndicate/r12/demote_syndicate_member/",
         {{"target_user_id", "p3"}, {"new_rank", "Recruit"}}},
        {"approve", "/kq_syndicate/approve_application/", {{"target_user_id", "p5"}}},
        {"reject", "/kq_syndicate/reject_application/", {{"target_user_id", "p5"}}},
        {"description", "/kq_syndicate/set_syndicate_description/", {{"description", "x"}}},
        {"headline", "/kq_syndicate/set_syndicate_headline/", {{"headline", "x"}}},
        {"symbol", "/kq_syndicate/set_syndicate_symbol/", {{"symbol", "x"}}},
        {"language", "/kq_syndicate/set_syndicate_language/", {{"language", "de"}}},
        {"color", "/kq_syndicate/set_syndicate_color/", {{"color", "ff0000"}}},
        {"status", "/kq_syndicate/set_syndicate_recruitment_status/", {{"status", "closed"}}},
        {"transfer", "/kq_syndicate/transfer_leadership/", {{"new_user_id", "p5"}}},
    };
    // Who is refused what by the sample table: the Officer lacks only the hand-over, the Enforcer
    // may only accept, the Recruit nothing.
    const struct {
        const char* player;
        std::vector<std::string> refused;
    } roles[] = {
        {"p2", {"transfer"}},
        {"p3",
         {"kick", "promote", "demote", "description", "headline", "symbol", "language", "color", "status",
          "transfer"}},
        {"p4",
         {"kick", "promote", "demote", "approve", "reject", "description", "headline", "symbol", "language",
          "color", "status", "transfer"}},
    };
    // Taken as the raw stored text, so that any change to the record shows, including in fields
    // this test does not name.
    const std::string before = *server->Store().Get("faction/" + f);
    int n = 0;
    for (const auto& role : roles) {
        for (const auto& action : actions) {
            // Actions that the role may perform are skipped, since carrying them out would change
            // the faction and spoil the comparison after the loop. That leaves 1 request for p2,
            // 10 for p3 and 12 for p4.
            if (std::find(role.refused.begin(), role.refused.end(), action.name) == role.refused.end()) {
                continue;
            }
            SCOPED_TRACE(std::string(role.player) + " " + action.name);
            // A copy, because the same action is sent again for the next role with another nonce.
            auto form = action.form;
            form["unique_nonce"] = "act" + std::to_string(n++);
            EXPECT_EQ(Code(As(role.player, action.path, form)), OrvCore::Number(E::NOTENOUGHPRIVILEGES));
        }
    }
    EXPECT_EQ(*server->Store().Get("faction/" + f), before) << "no refused act changed the faction";

    // Past the flag, the rank rules.
    const struct {
        const char* by;
        const char* path;
        std::map<std::string, std::string> form;
        E code;
    } ranks[] = {
        {"p2", "/kq_syndicate/kick_member/", {{"target_user_id", "p1"}}, E::CANNOTKICKLEADER},
        {"p2", "/kq_syndicate/kick_member/", {{"target_user_id", "p2"}}, E::CANNOTKICKSELF},
        {"p2", "/kq_syndicate/r12/promote_syndicate_member/", {{"target_user_id", "p3"}, {"new_rank", "Officer"}},
         E::CANNOTPROMOTETOHIGHER},
        {"p1", "/kq_syndicate/transfer_leadership/", {{"new_user_id", "nobody"}}, E::PLAYERNOTFOUND},
    };
    for (const auto& r : ranks) {
        SCOPED_TRACE(std::string(r.by) + " " + r.path);
        auto form = r.form;
        // The counter runs on from the loop above, which keeps the nonces unique across both
        // tables.
        form["unique_nonce"] = "rank" + std::to_string(n++);
        EXPECT_EQ(Code(As(r.by, r.path, form)), OrvCore::Number(r.code));
    }
    EXPECT_EQ(*server->Store().Get("faction/" + f), before);

    // The language and the colour are set as the other properties are.
    ASSERT_EQ(
        Code(As("p2", "/kq_syndicate/set_syndicate_language/", {{"language", "de"}, {"unique_nonce", "l1"}})),
        0);
    ASSERT_EQ(
        Code(As("p2", "/kq_syndicate/set_syndicate_color/", {{"color", "ff0000"}, {"unique_nonce", "c1"}})),
        0);
    EXPECT_EQ(Devserver::FactionRecord(server->Store(), f)->at("syndicate_language"), "de");
    EXPECT_EQ(Devserver::FactionRecord(server->Store(), f)->at("syndicate_color"), "ff0000");

    // The hand-over: the leader takes the role below.
    ASSERT_EQ(Code(As("p1", "/kq_syndicate/transfer_leadership/", {{"new_user_id", "p2"}, {"unique_nonce", "t1"}})), 0);
    EXPECT_EQ(Role(f, "p2"), "Leader");
    // p2 leaves the Officer role as p1 enters it, so the hand-over does not add to the number of
    // Officers, which is limited.
    EXPECT_EQ(Role(f, "p1"), "Officer");
    // The owner is stored apart from the roles, and both have to move together.
    EXPECT_EQ(Devserver::FactionRecord(server->Store(), f)->at("owner_id"), "p2");
}

TEST_F(FactionRoutes, FoundingIsChargedOnceAndAShortPlayerFoundsNothing) {
    // Reads the stored balance on every call, so comparisons see what the server has saved and not
    // what a reply claims.
    auto soft = [this](const std::string& p) {
        const auto h = Devserver::LoadHoldings(server->Store(), options, p);
        return h.at("currency").at("SoftCurrency").as_int64();
    };
    const auto start = soft("p1");
    const Array reply = As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha Racers"}, {"unique_nonce", "c1"}});
    ASSERT_EQ(Code(reply), 0);
    // Founding costs 500 of the soft currency.
    EXPECT_EQ(soft("p1"), start - 500);
    // The reply is ignored here; what matters is that the same nonce leaves the balance alone.
    As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha Racers"}, {"unique_nonce", "c1"}});
    EXPECT_EQ(soft("p1"), start - 500) << "a repeated nonce charges nothing";
    // A player short of the price, whatever the client believes.
    auto h = Devserver::LoadHoldings(server->Store(), options, "p2");
    // One below the price of 500, the closest balance that must still be refused. It changes a
    // loaded copy, so it counts only once SaveHoldings has written it back.
    h["currency"].as_object()["SoftCurrency"] = 499;
    Devserver::SaveHoldings(server->Store(), "p2", h);
    EXPECT_EQ(Code(As("p2", "/kq_syndicate/create_syndicate/", {{"name", "Beta Racers"}, {"unique_nonce", "c2"}})),
              OrvCore::Number(E::INSUFFICIENTFUNDS));
    // The refusal takes nothing and founds nothing; a partial charge would show here.
    EXPECT_EQ(soft("p2"), 499);
    EXPECT_TRUE(Devserver::FactionOf(server->Store(), "p2").empty());
}

TEST_F(FactionRoutes, ALogoIsSoldOncePerFactionAndOnlyWhenUnlocked) {
    const std::string f = Create("p1", "Alpha");
    auto buy = [this](const std::string& logo, const std::string& nonce) {
        return Code(As("p1", "/kq_syndicate/purchase_logo/", {{"logo_id", logo}, {"unique_nonce", nonce}}));
    };
    // The balance is p1's own: the buyer pays for the logo, although the faction receives it.
    auto hard = [this] {
        return Devserver::LoadHoldings(server->Store(), options, "p1").at("currency").at("HardCurrency").as_int64();
    };
    const auto start = hard();
    // A new faction starts at level 1, so this logo is out of reach however much currency the
    // buyer has.
    EXPECT_EQ(buy("AllianceLogos_4", "b0"), OrvCore::Number(E::NOTENOUGHSYNDICATEPOINTS)) << "locked to level 3";
    EXPECT_EQ(buy("NoSuchLogo", "b1"), OrvCore::Number(E::SYNDICATEITEMBLUEPRINTNOTFOUND));
    ASSERT_EQ(buy("AllianceLogos_3", "b2"), 0);
    EXPECT_EQ(hard(), start - 50);
    // A new nonce makes this a real second purchase and not a repeat of the first, so the refusal
    // comes from the faction already owning the logo, and the 50 is not taken again.
    EXPECT_EQ(buy("AllianceLogos_3", "b3"), OrvCore::Number(E::ALREADYPURCHASED));
    EXPECT_EQ(hard(), start - 50);
    const auto logos = Devserver::FactionRecord(server->Store(), f)->at("logos").as_array();
    ASSERT_EQ(logos.size(), 1u);
    // The record keeps the path of the picture and not the id it was bought under.
    EXPECT_EQ(logos[0], "UI/FactionLogos/logo_crown");
    // A buyer without a faction is refused for that reason, before ownership of the logo comes
    // into it.
    EXPECT_EQ(Code(As("p2", "/kq_syndicate/purchase_logo/", {{"logo_id", "AllianceLogos_3"}, {"unique_nonce", "b4"}})),
              OrvCore::Number(E::SYNDICATENOTFOUND));
}

TEST_F(FactionRoutes, TheInspectionRouteListsFactionsWithMembersAndLastOnlineIsKept) {
    const std::string f = Create("p1", "Alpha");
    ASSERT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "j"}})), 0);
    // p2 alone reports being online, which sets up the difference between the two members checked
    // at the end.
    As("p2", "/kq_syndicate/update_last_online/", {{"unique_nonce", "u1"}});
    // Sent without cookie or signature: the inspection route needs no player session.
    auto res = DevserverTest::Client(server->Port()).Get("/dev/factions");
    ASSERT_TRUE(res && res->status == 200);
    const auto list = Engine::Json::Parse(res->body).at("factions").as_array();
    ASSERT_EQ(list.size(), 1u);
    const auto& faction = list[0].as_object();
    EXPECT_EQ(faction.at("syndicate_name"), "Alpha");
    EXPECT_EQ(faction.at("status"), "open");
    EXPECT_EQ(faction.at("level"), 1);
    const auto& members = faction.at("members").as_array();
    ASSERT_EQ(members.size(), 2u);
    // Members are listed in the order they came in, the founder first, so p2 is at index 1. The
    // same order is relied on for user_data below.
    EXPECT_EQ(members[1].at("id"), "p2");
    EXPECT_EQ(members[1].at("role"), "Recruit");
    // This is the text made for the client, which carries the online times that the inspection
    // list is not asked for here.
    const auto record = Engine::Json::Parse(*Devserver::ClientFactionText(server->Store(), f));
    const auto& users = record.at("user_data").as_array();
    // p1 has sent a founding request, yet stays at -1, so it takes the update route to set the
    // time.
    EXPECT_EQ(users[0].at("last_online"), -1) << "never heard from";
    EXPECT_GT(users[1].at("last_online").as_int64(), 0);
}

} // namespace

namespace {

// A mass message goes as a mail to every other member, once, from a role that may send one; a
// recruit's is refused and an empty one is not sent.
TEST_F(FactionRoutes, AMassMessageIsMailedToTheOtherMembersFromARoleThatMaySendOne) {
    const std::string f = Create("p1", "Alpha");
    for (const char* p : {"p2", "p3"}) {
        ASSERT_EQ(Code(As(p, "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", std::string("j") + p}})), 0);
    }
    // Counts the mails in one player's box that came from a given sender, so mail from elsewhere
    // does not disturb the numbers.
    auto mailsFrom = [&](const std::string& to, const std::string& from) {
        int n = 0;
        for (const auto& mail : Devserver::MailsOf(server->Store(), options, to)) {
            n += mail.at("src_id") == from.c_str() ? 1 : 0;
        }
        return n;
    };
    // Three refusals come before the one message that goes out, so the exact counts after the loop
    // would also reveal a refused message that was delivered. The blank body comes from the
    // leader, who may send, so it is the text that is refused.
    const struct {
        const char* sender;
        const char* body;
        int code;
    } cases[] = {
        {"p2", "hello", OrvCore::Number(E::NOTENOUGHPRIVILEGES)}, // a recruit
        {"p1", "   ", OrvCore::Number(E::INVALIDINPUT)},
        {"p4", "hello", OrvCore::Number(E::SYNDICATENOTFOUND)}, // in no faction
        {"p1", "race tonight", 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sender) + " \"" + c.body + "\"");
        const Array reply = As(c.sender, "/kq_syndicate/send_mail/",
                               {{"subject", "news"}, {"body", c.body}, {"unique_nonce", "m" + std::to_string(n++)}});
        // Stops before reply[0] is read, since As gives an empty array when there was no usable
        // reply.
        ASSERT_FALSE(reply.empty());
        EXPECT_EQ(reply[0].as_int64(), OrvCore::Number(T::SYNDICATE_SEND_MESSAGE));
        EXPECT_EQ(Code(reply), c.code);
    }
    // One mail each, although p1 tried twice: the blank message left nothing behind.
    EXPECT_EQ(mailsFrom("p2", "p1"), 1);
    EXPECT_EQ(mailsFrom("p3", "p1"), 1);
    EXPECT_EQ(mailsFrom("p1", "p1"), 0) << "the sender gets no copy";
    EXPECT_EQ(mailsFrom("p1", "p2") + mailsFrom("p3", "p2"), 0) << "the refused message reached no one";
}

// An officer's client needs an applicant's record to offer Accept and Reject: the faction's
// channel carries it with the request, and an officer who was away gets it with the faction.
TEST_F(FactionRoutes, ApplicantsRecordsReachThoseWhoMayAcceptThem) {
    const std::string f = Create("p1", "Gate", "request_only");
    ASSERT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "j"}})),
              OrvCore::Number(E::SYNDICATENOTOPEN));
    // Gives p3 a display name, so that the record can be seen to carry the name and not just the
    // id.
    server->Store().Put("display_name_of_player/p3", "Cee");
    // Taken before the application, so that the read further down starts from here and includes
    // what the application publishes.
    const std::int64_t before = server->Server().GetPush().Now();
    ASSERT_EQ(Code(As("p3", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "a"}})), 0);

    // Turns the payload into one short text per record, "p3 Cee", with " member" added if a role
    // is present. A wrongly assigned role therefore fails the same comparison.
    auto applicants = [](const Array& message) {
        std::vector<std::string> out;
        // The parsed list must outlive the loop over it.
        const Engine::Json::Value records = Engine::Json::Parse(message.at(2).as_string());
        for (const auto& r : records.as_array()) {
            out.push_back(std::string(r.at("id").as_string()) + " " + std::string(r.at("name").as_string()) +
                          (r.as_object().contains("role") ? " member" : ""));
        }
        return out;
    };
    // With no waiting time, the entry must already be on the faction's channel when the
    // application has been answered.
    const auto pushed = server->Server().GetPush().Read({f}, before, std::chrono::milliseconds(0)).first;
    std::vector<std::string> records;
    for (const auto& entry : pushed) {
        const auto message = Engine::Json::Parse(entry.text).as_array();
        // The channel may carry other messages as well, so they are passed over by type.
        if (message.at(0) == OrvCore::Number(T::APPLICANT_USER_DATA)) {
            records = applicants(message);
        }
    }
    EXPECT_EQ(records, std::vector<std::string>{"p3 Cee"}) << "an applicant has no role yet";

    // The leader reads the faction: the applicant's record comes first. A recruit gets none.
    const Array leader = All("p1", "/kq_syndicate/get_player_syndicate/", {{"unique_nonce", "g1"}});
    ASSERT_EQ(leader.size(), 2u);
    EXPECT_EQ(leader[0].at(0), OrvCore::Number(T::APPLICANT_USER_DATA));
    EXPECT_EQ(applicants(leader[0].as_array()), std::vector<std::string>{"p3 Cee"});
    EXPECT_EQ(leader[1].at(0), OrvCore::Number(T::GET_PLAYER_ALLIANCE));
    // p4 becomes a Recruit by way of an approval, while p3's application stays open. There is thus
    // still an applicant's record that could be sent, and its absence from p4's reply comes from
    // p4's role.
    ASSERT_EQ(Code(As("p4", "/kq_syndicate/apply_to_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "a4"}})), 0);
    ASSERT_EQ(Code(As("p1", "/kq_syndicate/approve_application/", {{"target_user_id", "p4"}, {"unique_nonce", "ok"}})), 0);
    const Array recruit = All("p4", "/kq_syndicate/get_player_syndicate/", {{"unique_nonce", "g2"}});
    ASSERT_EQ(recruit.size(), 1u) << "a recruit may not accept";
    EXPECT_EQ(recruit[0].at(0), OrvCore::Number(T::GET_PLAYER_ALLIANCE));
}

// A player's blocked factions are the player's own, answered with the faction's id as the client
// reads both messages, and only an existing faction is blocked.
TEST_F(FactionRoutes, APlayerBlocksAndUnblocksAFaction) {
    const std::string f = Create("p1", "Alpha");
    const Array blocked =
        As("p2", "/kq_syndicate/block_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "b1"}});
    ASSERT_EQ(Code(blocked), 0);
    // Block and unblock answer with different types, 226 and 227, each with the faction's id as
    // payload.
    EXPECT_EQ(blocked[0].as_int64(), 226);
    EXPECT_EQ(blocked.at(2).as_string(), f);
    // The list is stored under the player's key as JSON text, so the faction's own record is not
    // where a block is kept.
    EXPECT_EQ(server->Store().Get("faction_blocks/p2").value_or(""), "[\"" + f + "\"]");
    EXPECT_EQ(
        Code(As("p2", "/kq_syndicate/block_syndicate/", {{"syndicate_id", "nope"}, {"unique_nonce", "b2"}})),
        OrvCore::Number(E::SYNDICATENOTFOUND));
    const Array unblocked =
        As("p2", "/kq_syndicate/unblock_syndicate/", {{"syndicate_id", f}, {"unique_nonce", "u1"}});
    ASSERT_EQ(Code(unblocked), 0);
    EXPECT_EQ(unblocked[0].as_int64(), 227);
    // Unblocking the last faction leaves an empty list, not a missing row, which would read as ""
    // here. It also shows that the refused "nope" was never added.
    EXPECT_EQ(server->Store().Get("faction_blocks/p2").value_or(""), "[]");
}

} // namespace
