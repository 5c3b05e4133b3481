// A character's level-up, promotion and move upgrade on the devserver: priced by hand on the sample
// tables (curve "s1" at 0.5 currency per XP point, XP items of 25 and 100, the cap at level 10),
// charged once per nonce, and every refusal leaving the holdings as they were.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Store.h"
#include "support/FaultRelay.h"
#include "engine/util/Json.h"

#include <string>

namespace {

using Form = std::map<std::string, std::string>;

// Drives the level-up, promotion and move-upgrade requests through a signed session and checks
// each one twice: by the reply, and by the holdings the server has stored afterwards. Replies are
// lists of messages that Codes and Update reduce to short strings, while Holdings, Starter and
// Balance read the stored record afresh on each call. Edit rewrites that record between requests
// to set up a price, a cap or a shortage. Refusals are tested by a snapshot of the whole holdings
// taken before them and compared after.
class ProgressionRoutes : public DevserverTest::SignedSession {
protected:
    // The sample player's holdings, seeded on first use.
    Engine::Json::Object Holdings() {
        // Sent for its effect alone, the reply being dropped: the record has to exist before the
        // store is read and the result dereferenced. A test may therefore call Holdings or Edit as
        // its very first step.
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void SetHoldings(const Engine::Json::Object& holdings) {
        // Replaces the whole record, so the argument must be a complete one that came from
        // Holdings, not just the changed fields.
        server->Store().Put("holdings:p1", Engine::Json::Write(holdings));
    }
    // Changes the starter's record (and balances) before the requests.
    template <class Change> void Edit(Change change) {
        // A working copy: the change gets references into it, and nothing reaches the server until
        // SetHoldings writes it back.
        auto h = Holdings();
        change(h["characters"].as_array().at(0).as_object(), h["currency"].as_object());
        SetHoldings(h);
    }
    long long Balance(const char* id) { return Holdings().at("currency").as_object().at(id).as_int64(); }
    Engine::Json::Object Starter() { return Holdings().at("characters").as_array().at(0).as_object(); }

    // Joins the first two elements of each message, so a success reads "9000 0;7000 0;". A refusal
    // compared as "7000 -3000;" also proves that no 9000 message came along with it.
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    // Takes the third element of the first message, which is the currency update only when the
    // request succeeded. The result is compared as text, so the order of the keys counts too.
    static std::string Update(const Engine::Json::Array& reply) {
        return Engine::Json::Write(reply.at(0).as_array().at(2));
    }
};

// Seven items of 100 XP are spent from a holding of 1000 SoftCurrency and 10 items, which leaves
// 1000 - 350 = 650 and 10 - 7 = 3.
TEST_F(ProgressionRoutes, ALevelUpAddsTheItemsXPAndChargesTheCurveForIt) {
    const Form two{{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_2": 7})"},
                   {"unique_nonce", "l1"}};
    // 300 -> 1000 XP: levels 3 and 4 at 0.5 each, 350 in all.
    const auto first = Post("/qf_superstars/superstar/level_up/", two);
    // Asserted, not just expected, because the lines below index into the second message, which a
    // refusal does not have.
    ASSERT_EQ(Codes(first), "9000 0;7000 0;");
    EXPECT_EQ(Update(first), R"({"Currency":{"SoftCurrency":650,"XP_Gantrek_2":3}})");
    const auto& record = first.at(1).as_array().at(2).as_object();
    EXPECT_EQ(record.at("Level"), 5);
    EXPECT_EQ(record.at("Xp"), 1000);
    EXPECT_EQ(record.at("UniqueID"), "starter-1");
    // The retry is the first reply, and nothing moves again.
    EXPECT_EQ(Post("/qf_superstars/superstar/level_up/", two), first);
    // Read from the store, since an identical reply alone would not show that the holdings stayed
    // put.
    EXPECT_EQ(Starter().at("Xp"), 1000);
    EXPECT_EQ(Balance("SoftCurrency"), 650);
    EXPECT_EQ(Balance("XP_Gantrek_2"), 3);
    // 25 XP at 0.5 is 12.5: rounded up.
    const auto one = Post("/qf_superstars/superstar/level_up/",
                          {{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_1": 1})"}});
    // 650 - 13 = 637 and 20 - 1 = 19. The update names only the currencies this request changed,
    // so XP_Gantrek_2 is absent.
    EXPECT_EQ(Update(one), R"({"Currency":{"SoftCurrency":637,"XP_Gantrek_1":19}})");
}

TEST_F(ProgressionRoutes, TheCapTakesOnlyTheItemsItNeedsAndThenRefuses) {
    // Only the XP is moved; the stored Level stays at 3, so the 10 expected below has to be worked
    // out from the XP.
    Edit([](Engine::Json::Object& c, Engine::Json::Object&) { c["Xp"] = 4440; });
    // 60 XP reach the cap's 4500: one item of 100 is taken, the second is not, and the 40 XP
    // past the cap are neither added nor charged.
    const auto capped = Post("/qf_superstars/superstar/level_up/",
                             {{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_2": 2})"}});
    ASSERT_EQ(Codes(capped), "9000 0;7000 0;");
    // 60 XP at 0.5 cost 30, so 1000 becomes 970, and one of the ten items is gone.
    EXPECT_EQ(Update(capped), R"({"Currency":{"SoftCurrency":970,"XP_Gantrek_2":9}})");
    EXPECT_EQ(Starter().at("Xp"), 4500);
    EXPECT_EQ(Starter().at("Level"), 10);
    const auto before = Holdings();
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/level_up/",
                         {{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_1": 1})"}})),
              "7000 -3000;");
    EXPECT_EQ(Holdings(), before);
}

TEST_F(ProgressionRoutes, ARefusedLevelUpChargesNothing) {
    Edit([](Engine::Json::Object&, Engine::Json::Object& money) { money["SoftCurrency"] = 49; });
    const auto before = Holdings();
    const struct {
        const char* character;
        // Raw text rather than a built object, so that rows can send fractions, strings and input
        // that is no JSON at all.
        const char* items;
        const char* codes;
    } cases[] = {
        {"Character_1", R"({"XP_Gantrek_2": 1})", "7000 -2090;"},   // 50 due, 49 held
        {"Character_2", R"({"XP_Gantrek_2": 1})", "7000 -3001;"},   // not owned
        {"Character_9", R"({"XP_Gantrek_2": 1})", "7000 -3001;"},   // no such row
        {"Character_1", R"({"XP_Gantrek_1": 21})", "7000 -2090;"},  // more than held
        {"Character_1", R"({"HardCurrency": 1})", "7000 -2096;"},   // no XP item
        {"Character_1", R"({"XP_Gantrek_1": -1})", "7000 -34;"},
        {"Character_1", R"({"XP_Gantrek_1": 1.5})", "7000 -34;"},
        {"Character_1", R"({"XP_Gantrek_1": "1"})", "7000 -34;"},
        {"Character_1", R"({"XP_Gantrek_1": 0})", "7000 -34;"},
        {"Character_1", R"({})", "7000 -34;"},
        {"Character_1", "oops", "7000 -34;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(Post("/qf_superstars/superstar/level_up/",
                             {{"character_id", c.character}, {"currency_dict", c.items}})),
                  c.codes)
            << c.character << " " << c.items;
    }
    // One comparison covers all the rows: none of them may charge, so each row also starts from
    // the same 49.
    EXPECT_EQ(Holdings(), before);
    // A refusal is kept for its nonce like any reply: a retry after the balance grew is still it.
    const Form retried{{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_2": 1})"},
                       {"unique_nonce", "r1"}};
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/level_up/", retried)), "7000 -2090;");
    // 500 would cover the 50 due, so only the kept reply can explain a second refusal.
    Edit([](Engine::Json::Object&, Engine::Json::Object& money) { money["SoftCurrency"] = 500; });
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/level_up/", retried)), "7000 -2090;");
    EXPECT_EQ(Balance("SoftCurrency"), 500);
}

TEST_F(ProgressionRoutes, APromotionPaysShardsAndListAndKeepsTheRecord) {
    const Form evo{{"character_id", "Character_1"}, {"unique_nonce", "e1"}};
    const auto first = Post("/qf_superstars/superstar/evo/", evo);
    ASSERT_EQ(Codes(first), "9000 0;7005 0;");
    EXPECT_EQ(Update(first), R"({"Currency":{"Shard_SSGroup_1":5,"SoftCurrency":500}})");
    const auto& record = first.at(1).as_array().at(2).as_object();
    // The promotion moves the character to its next row by changing ID, while UniqueID, Level, Xp,
    // skin and weapons carry over.
    EXPECT_EQ(record.at("ID"), "Character_1_R2");
    EXPECT_EQ(record.at("UniqueID"), "starter-1");
    EXPECT_EQ(record.at("Level"), 3);
    EXPECT_EQ(record.at("Xp"), 300);
    EXPECT_EQ(record.at("SkinID"), "Skins_1");
    EXPECT_EQ(record.at("IsEvoed"), true);
    // The null is an empty slot and must survive in place, or the wheels would move to another
    // position.
    EXPECT_EQ(Engine::Json::Write(record.at("Weapons")), R"(["part-engine-1",null,"part-wheels-1"])");
    EXPECT_EQ(Post("/qf_superstars/superstar/evo/", evo), first);
    EXPECT_EQ(Starter().at("ID"), "Character_1_R2");
    EXPECT_EQ(Balance("Shard_SSGroup_1"), 5);

    const auto before = Holdings();
    // R2 -> R3 asks 20 shards; the old row id is no longer the player's.
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/evo/", {{"character_id", "Character_1_R2"}})), "7005 -2090;");
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/evo/", {{"character_id", "Character_1"}})), "7005 -3001;");
    EXPECT_EQ(Holdings(), before);
    // With 999 shards a shortage cannot be the reason, so the refusal comes from the row itself.
    Edit([](Engine::Json::Object& c, Engine::Json::Object& money) {
        c["ID"] = "Character_1_R3";
        money["Shard_SSGroup_1"] = 999;
    });
    // A new snapshot is needed because the edit has made the earlier one stale.
    const auto top = Holdings();
    EXPECT_EQ(Codes(Post("/qf_superstars/superstar/evo/", {{"character_id", "Character_1_R3"}})), "7005 -3016;");
    EXPECT_EQ(Holdings(), top);
}

TEST_F(ProgressionRoutes, AMoveUpgradePaysItsRowAndTokensOnce) {
    const Form up{{"character_id", "Character_1"}, {"ability_id", "Ability_1"}, {"unique_nonce", "m1"}};
    const auto first = Post("/qf_superstars/superstar/upgrade_move/", up);
    ASSERT_EQ(Codes(first), "9000 0;7008 0;");
    // The update gives new balances, not amounts paid: 200 is taken from 1000, and a token balance
    // that falls to zero is still listed.
    EXPECT_EQ(Update(first), R"({"Currency":{"MoveUpgradeToken":0,"SoftCurrency":800}})");
    EXPECT_EQ(Engine::Json::Write(first.at(1).as_array().at(2)),
              R"({"character_id":"Character_1","ability_id":"Ability_1"})");
    EXPECT_EQ(Post("/qf_superstars/superstar/upgrade_move/", up), first);
    // The reply echoes only the two ids, so the new level has to be looked up in the store; the
    // second move must stay at 1.
    EXPECT_EQ(Engine::Json::Write(Starter().at("InnateCards")),
              R"([{"ID":"Ability_1","Level":2},{"ID":"Ability_2","Level":1}])");
    EXPECT_EQ(Balance("SoftCurrency"), 800);

    const auto move = [&](const char* character, const char* ability) {
        return Codes(
            Post("/qf_superstars/superstar/upgrade_move/", {{"character_id", character}, {"ability_id", ability}}));
    };
    Edit([](Engine::Json::Object&, Engine::Json::Object& money) { money["SoftCurrency"] = 399; });
    auto before = Holdings();
    EXPECT_EQ(move("Character_1", "Ability_1"), "7008 -2090;"); // 3_Pattern_1 asks 400
    EXPECT_EQ(move("Character_2", "Ability_1"), "7008 -3001;");
    EXPECT_EQ(move("Character_1", "Ability_9"), "7008 -3005;");
    EXPECT_EQ(move("Character_1", ""), "7008 -3005;");
    EXPECT_EQ(Holdings(), before);
    // Levels 10 and 12 get the same code, so a level past the cap is treated as being at it, while
    // level 3 is refused for a different reason.
    const struct {
        int level;
        const char* codes;
    } levels[] = {{3, "7008 -2901;"}, {10, "7008 -3000;"}, {12, "7008 -3000;"}};
    for (const auto& c : levels) {
        // Sets the level and ample SoftCurrency for each row, so that the outcome depends on the
        // level and not on the 399 left from above.
        Edit([&](Engine::Json::Object& ch, Engine::Json::Object& money) {
            ch["InnateCards"].as_array().at(0).as_object()["Level"] = c.level;
            money["SoftCurrency"] = 100000;
        });
        before = Holdings();
        EXPECT_EQ(move("Character_1", "Ability_1"), c.codes) << c.level;
        EXPECT_EQ(Holdings(), before) << c.level;
    }
}

TEST_F(ProgressionRoutes, ALevelUpWhoseReplyWasLostIsReplayedNotRepeated) {
    Testing::FaultRelay relay{server->Url()};
    relay.Faults().Cut("/qf_superstars/superstar/level_up/");
    Form form{{"character_id", "Character_1"}, {"currency_dict", R"({"XP_Gantrek_2": 7})"}, {"unique_nonce", "cut1"}};
    // Signed once the form is complete and before the signature itself is added. The session named
    // here must match the one in the cookie.
    form["signature"] = Devserver::FormSignature(form, "N1", secret);
    const httplib::Headers headers{{"Cookie", "qf_session=N1"}};
    httplib::Client client(relay.Url());
    client.set_read_timeout(10, 0);
    // Both sends encode the same form, so the retry carries the same nonce and signature as the
    // lost request.
    const auto send = [&] {
        return client.Post("/qf_superstars/superstar/level_up/", headers, DevserverTest::Encode(form),
                           "application/x-www-form-urlencoded");
    };
    EXPECT_FALSE(send()) << "the first reply is lost on the way";
    const auto retry = send();
    ASSERT_TRUE(retry && retry->status == 200);
    // Exactly two requests passed the relay, one for each send, so the client library did not
    // resend by itself.
    EXPECT_EQ(relay.Seen("/qf_superstars/superstar/level_up/"), 2);
    const auto reply = Engine::Json::Parse(retry->body).as_object().at("data").as_array();
    // A second run would find 3 items where 7 are asked and be refused, so these success codes can
    // only come from the kept reply.
    ASSERT_EQ(Codes(reply), "9000 0;7000 0;");
    EXPECT_EQ(Update(reply), R"({"Currency":{"SoftCurrency":650,"XP_Gantrek_2":3}})");
    // The server kept the first answer: the retry got it, and the holdings moved once.
    EXPECT_EQ(Post("/qf_superstars/superstar/level_up/", {{"character_id", "Character_1"},
                                                           {"currency_dict", R"({"XP_Gantrek_2": 7})"},
                                                           {"unique_nonce", "cut1"}}),
              reply);
    EXPECT_EQ(Starter().at("Xp"), 1000);
    EXPECT_EQ(Starter().at("Level"), 5);
    EXPECT_EQ(Balance("SoftCurrency"), 650);
    EXPECT_EQ(Balance("XP_Gantrek_2"), 3);
}

} // namespace
