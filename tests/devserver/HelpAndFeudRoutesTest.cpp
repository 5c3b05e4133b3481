// Help requests on the devserver: a request per character within the slot limit, acceptances
// once per member and paid with a help point, the members told on the faction's channel, and
// each refusal in the awaited message.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FactionRoutes.h"
#include "devserver/HelpRoutes.h"
#include "devserver/Clock.h"
#include "devserver/PushHub.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace {

using Engine::Json::Array;
using T = OrvCore::KQMPMessageType;
using E = OrvCore::QuillfenErrorCode;

// Three players on one server: p1 owns the racers and asks for help, p2 joins the faction, and p3
// stays outside unless a test lets it join. The helpers act through the routes, and read or set
// the store directly where a test needs a state or wants to see what was saved.
class HelpAndFeud : public DevserverTest::SignedSession {
public:
    HelpAndFeud() {
        // A clock the tests may move.
        options.clock = std::make_shared<Devserver::Clock>(std::chrono::system_clock::now());
        // The clock has to be in the options by now, and the logins below need the running server.
        Serve();
        LogIn("p2", "N2");
        LogIn("p3", "N3");
    }
    // The last message of player p's reply ("p1".."p3").
    Array As(const std::string& p, const std::string& path, std::map<std::string, std::string> form) {
        // Gives every call its own nonce, n1, n2 and so on, so that asking twice is a second
        // request and not a replay of the first reply. A nonce already in the form is kept, as
        // emplace does not overwrite.
        form.emplace("unique_nonce", "n" + std::to_string(++sent));
        // The session name comes from the player's number: "p2" posts as "N2".
        const Array messages = PostAs("N" + p.substr(1), path, std::move(form));
        return messages.empty() ? Array() : messages.back().as_array();
    }
    // A message too short to hold a code gives 1, so an empty reply cannot pass for success, which
    // is 0.
    static int Code(const Array& message) { return message.size() > 1 ? int(message[1].as_int64()) : 1; }
    // p1 founds "Alpha" and p2 joins it.
    std::string Faction() {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // function returns the id.
        EXPECT_EQ(Code(As("p1", "/kq_syndicate/create_syndicate/", {{"name", "Alpha"}})), 0);
        const std::string id = Devserver::FactionOf(server->Store(), "p1");
        EXPECT_EQ(Code(As("p2", "/kq_syndicate/join_syndicate/", {{"syndicate_id", id}})), 0);
        return id;
    }
    // The types published on the channel since the start.
    std::vector<int> Pushed(const std::string& channel) {
        // Reads from the same starting point each time and waits for nothing, so a second call
        // gives the earlier messages again along with newer ones.
        std::vector<int> types;
        const auto [entries, next] =
            server->Server().GetPush().Read({channel}, 1, std::chrono::milliseconds(0));
        for (const auto& entry : entries) {
            const auto message = Engine::Json::Parse(entry.text);
            // The type is the first element of a message.
            types.push_back(int(message.as_array()[0].as_int64()));
        }
        return types;
    }
    // The last message published on the channel.
    Array LastPushed(const std::string& channel) {
        const auto [entries, next] = server->Server().GetPush().Read({channel}, 1, std::chrono::milliseconds(0));
        if (entries.empty()) {
            return {};
        }
        const auto message = Engine::Json::Parse(entries.back().text);
        // An entry's text is either one message, which starts with its type number, or a list of
        // messages, of which the last is taken.
        return message.as_array()[0].is_array() ? message.as_array().back().as_array() : message.as_array();
    }
    Array Help(const std::string& faction) { return Devserver::HelpRequestsOf(server->Store(), faction); }
    // The same clock object the tests advance, so expected times move along with it.
    std::int64_t Now() const { return options.clock->NowUnixSeconds(); }
    // Injured at the server's start, ending after the default injury time.
    std::int64_t InjuryEnd() const { return injuredAt + 10000 * 60; }
    Engine::Json::Object Holdings(const std::string& p) { return Devserver::LoadHoldings(server->Store(), options, p); }
    long long Tokens(const std::string& p) {
        const auto holdings = Holdings(p);
        // Points into the local holdings, which must therefore outlive it. A player without the
        // entry counts as having 0 tokens.
        const auto* n = holdings.at("currency").as_object().if_contains("FactionToken");
        return n ? n->as_int64() : 0;
    }
    // Loads, changes and saves the whole holdings, so the player's other balances stay as they
    // were.
    void SetTokens(const std::string& p, long long n) {
        auto h = Holdings(p);
        h["currency"].as_object()["FactionToken"] = n;
        Devserver::SaveHoldings(server->Store(), p, h);
    }
    // Makes the racer injured whether or not p1 holds it: a held one is changed in place, another
    // is added. injuredAt must be set first, since an injury time of 0 reads as healthy.
    void Injure(const std::string& id) {
        auto h = Holdings("p1");
        for (auto& c : h["characters"].as_array()) {
            if (c.as_object().at("ID").as_string() == id) {
                c.as_object()["HPInjuredTime"] = injuredAt;
                c.as_object()["CurrentHP"] = 0;
                Devserver::SaveHoldings(server->Store(), "p1", h);
                return;
            }
        }
        // The new racer is a copy of the first one, so it has all the fields of a stored racer;
        // its own ids keep it apart. This needs at least one racer in the holdings.
        Engine::Json::Object racer = h["characters"].as_array()[0].as_object();
        racer["ID"] = id;
        racer["UniqueID"] = "u-" + id;
        racer["HPInjuredTime"] = injuredAt;
        racer["CurrentHP"] = 0;
        h["characters"].as_array().emplace_back(std::move(racer));
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    // Goes by the injury time alone, not the HP. An id p1 does not hold gives false too.
    bool Injured(const std::string& id) {
        const auto holdings = Holdings("p1");
        for (const auto& c : holdings.at("characters").as_array()) {
            if (c.as_object().at("ID").as_string() == id) {
                return c.as_object().at("HPInjuredTime").as_int64() != 0;
            }
        }
        return false;
    }
    // p1's stored racers: "Character_1" injured now (its injury ends by itself later),
    // "Character_2" healthy.
    void InjureRacers() {
        // Comes before Injure, which writes this time, and is the base for InjuryEnd.
        injuredAt = Now();
        Injure("Character_1");
        // Loaded after Injure has saved; holdings read earlier would undo the injury when saved
        // below.
        auto h = Holdings("p1");
        Engine::Json::Object healthy = h["characters"].as_array()[0].as_object();
        healthy["ID"] = "Character_2";
        healthy["UniqueID"] = "u-2";
        healthy["HPInjuredTime"] = 0;
        h["characters"].as_array().emplace_back(std::move(healthy));
        Devserver::SaveHoldings(server->Store(), "p1", h);
    }
    // Counts the calls of As, to number their nonces.
    int sent = 0;
    std::int64_t injuredAt = 0;
};

TEST_F(HelpAndFeud, AHelpRequestIsHelpedOnceByEachMemberAndHealsTheRacerOnce) {
    const std::string faction = Faction();
    // With p3 in, the faction has three members, so a request by p1 needs two helps to be full.
    ASSERT_EQ(Code(As("p3", "/kq_syndicate/join_syndicate/", {{"syndicate_id", faction}})), 0);
    InjureRacers();
    // The expiry sent here lies far beyond the injury's end, so the check of timeExpire below can
    // tell which of the two the server stored.
    const Array request = As("p1", "/qf_healtask/request_heal/",
                             {{"wrestlerId", "Character_1"}, {"wrestlerUId", "7"}, {"timeExpire", "99999999999"}});
    ASSERT_EQ(request.at(0), OrvCore::Number(T::HEAL_REQUEST_SENT));
    ASSERT_EQ(Code(request), 0);
    const auto stored = Help(faction);
    ASSERT_EQ(stored.size(), 1u);
    const auto& open = stored[0].as_object();
    // Allows a second to pass between the request and this check.
    EXPECT_LE(Now() - open.at("timeSubmission").as_int64(), 1) << "dated by the server's clock";
    EXPECT_EQ(open.at("timeExpire").as_int64(), InjuryEnd()) << "the stored injury, not the client's expiry";
    EXPECT_EQ(open.at("progressMax").as_int64(), 2) << "two other members";

    const long long tokensBefore = Tokens("p2");
    ASSERT_EQ(Code(As("p2", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}})), 0);
    // Helping costs the helper one token.
    EXPECT_EQ(Tokens("p2"), tokensBefore - 1);
    EXPECT_EQ(Help(faction)[0].at("progressCurrent").as_int64(), 1);
    EXPECT_TRUE(Injured("Character_1")) << "not healed before the request is full";
    // The second of two helps fills the request, and that is what ends the injury.
    ASSERT_EQ(Code(As("p3", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}})), 0);
    EXPECT_FALSE(Injured("Character_1"));
    // A full request stays in the list, marked complete, with both helpers in it.
    const auto done = Help(faction)[0].as_object();
    EXPECT_EQ(done.at("state"), "complete");
    EXPECT_EQ(done.at("helpers").as_array().size(), 2u);
    // Each member heard of the request and of both helps; the last one carries the healed racer.
    EXPECT_EQ(Pushed(faction), (std::vector<int>{222, 222, 4000, 4001, 4001}));
    const auto last = LastPushed(faction);
    // The healed racer is the fourth element, so the size is checked before it is read.
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last[3].at("ID"), "Character_1");
    EXPECT_EQ(last[3].at("HPInjuredTime").as_int64(), 0);
    // Full: no further help is taken or charged, and nothing heals twice.
    const long long p3Tokens = Tokens("p3");
    // A complete request is answered like one that does not exist.
    EXPECT_EQ(Code(As("p3", "/qf_healtask/accept_heal_request/", {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}})),
              OrvCore::Number(E::HELPJOBNOTFOUND));
    EXPECT_EQ(Tokens("p3"), p3Tokens);
}

// The steps build on one another: the open request for Character_1 serves the refusals, then the
// slot limit, and at last the expiry.
TEST_F(HelpAndFeud, RefusedRequestsAndHelpsChargeNothing) {
    const std::string faction = Faction();
    InjureRacers();
    const std::string request = "/qf_healtask/request_heal/", accept = "/qf_healtask/accept_heal_request/";
    // The open request the table below leans on: asking again, helping oneself and helping from
    // outside all refer to it.
    ASSERT_EQ(Code(As("p1", request, {{"wrestlerId", "Character_1"}})), 0);
    const struct {
        const char* name;
        const char* player;
        std::string path;
        std::map<std::string, std::string> form;
        E code;
    } refused[] = {
        {"asked twice", "p1", request, {{"wrestlerId", "Character_1"}}, E::HELPJOBALREADYEXISTS},
        {"not injured", "p1", request, {{"wrestlerId", "Character_2"}}, E::INVALIDINPUT},
        {"not owned", "p1", request, {{"wrestlerId", "Character_9"}}, E::NOTOWNED},
        {"in no faction", "p3", request, {{"wrestlerId", "Character_1"}}, E::SYNDICATENOTFOUND},
        {"one's own request", "p1", accept, {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}}, E::HELPJOBNOTFOUND},
        {"from outside the faction", "p3", accept, {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}}, E::HELPJOBNOTFOUND},
        {"no such request", "p2", accept, {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_2"}}, E::HELPJOBNOTFOUND},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const long long tokens = Tokens(c.player);
        const Array reply = As(c.player, c.path, c.form);
        // A refusal comes in the message type of the route asked, so the expected type follows
        // from the path.
        EXPECT_EQ(reply.at(0), OrvCore::Number(c.path == request ? T::HEAL_REQUEST_SENT : T::ACCEPT_HEAL_SENT));
        EXPECT_EQ(Code(reply), OrvCore::Number(c.code));
        EXPECT_EQ(Tokens(c.player), tokens);
    }
    // No token: refused, nothing charged, no progress.
    SetTokens("p2", 0);
    // The request is open and p2 is a member, so the missing token is what is left to refuse.
    EXPECT_EQ(Code(As("p2", accept, {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}})),
              OrvCore::Number(E::INSUFFICIENTFUNDS));
    EXPECT_EQ(Help(faction)[0].at("progressCurrent").as_int64(), 0);
    // The slots: "HelpCount" open requests at most (two in the sample table).
    Injure("Character_2");
    // Not held yet, so Injure adds it. All three racers are now injured, which leaves the slots as
    // the reason for the refusal below.
    Injure("Character_3");
    // Takes the second slot, next to the request for Character_1, so the third request finds none
    // free.
    ASSERT_EQ(Code(As("p1", request, {{"wrestlerId", "Character_2"}})), 0);
    EXPECT_EQ(Code(As("p1", request, {{"wrestlerId", "Character_3"}})), OrvCore::Number(E::CANNOTEXCEEDLIMIT));
    // Past its expiry a request is over: removed for the members, and no help is taken.
    SetTokens("p2", 3);
    // Moves to one second past the end of the injury. The injuries share one start time, so both
    // open requests expire together.
    options.clock->Advance(std::chrono::seconds(InjuryEnd() - Now() + 1));
    EXPECT_EQ(Code(As("p2", accept, {{"otherPlayerId", "p1"}, {"wrestlerId", "Character_1"}})),
              OrvCore::Number(E::HELPJOBNOTFOUND));
    // p2 was given 3 tokens before the clock moved, so the refusal is not for want of one, and
    // none is taken.
    EXPECT_EQ(Tokens("p2"), 3);
    // The entry is kept and marked expired, not deleted.
    EXPECT_EQ(Help(faction)[0].at("state"), "expired");
    const auto types = Pushed(faction);
    // Two requests were open, for Character_1 and Character_2; the refused one for Character_3
    // adds no removal.
    EXPECT_EQ(std::count(types.begin(), types.end(), 4005), 2) << "each expired request is removed once";
}

} // namespace
