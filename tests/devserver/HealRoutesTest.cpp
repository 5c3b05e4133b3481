// Healing on the devserver: the packs a heal takes come from the server's own HP on its clock, a
// heal charges them once and sets the HP full, and every refusal charges nothing. A match start
// charges each named consumable once and refuses one that is not held or names no row.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DevserverTestUtil.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "engine/util/Json.h"

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;

// The same instant as the text the fixture's clock is built from, in Unix seconds. The two must
// change together, or the HP times Seed writes would no longer lie at the server's present.
constexpr long long kNow = 1798545600; // 2026-12-29T12:00:00Z

// A signed session on a clock set to a fixed time and a scratch copy of the data. The tests write
// p1's holdings straight to the store with Seed, heal through the routes, then read the store
// again, so a reply and what was saved are checked apart.
class HealRoutes : public DevserverTest::SignedSession {
protected:
    HealRoutes() {
        // Set before ServeDataCopy, so that the server starts on this clock.
        options.clock = std::make_shared<Devserver::Clock>(*Devserver::ParseUtcTime("2026-12-29T12:00:00Z"));
        // No regeneration, so the HP a test sets is the HP the server reads a moment later.
        ServeDataCopy(scratch, [](const std::filesystem::path& data) {
            DevserverTest::EditRows(data / "blueprints" / "db_Character.json", [](Engine::Json::Array& rows) {
                for (auto& row : rows) {
                    // Written as text, and on every row, so it holds for whichever character a
                    // test seeds.
                    row.as_object()["e4"] = "0";
                }
            });
        });
    }

    // Loaded anew from the store at each call, so a change the server made but did not save would
    // not show up here.
    JObject Holdings() { return Devserver::LoadHoldings(server->Store(), options, "p1"); }

    // Character_1 and Character_2 at level 1 (10 HP), with the given HP (-1 for full, 0 injured
    // a moment ago), and the pack balance.
    void Seed(int packs, int hp1, int hp2 = -2) {
        // The default hp2 of -2 means no second character, which differs from -1, a second one
        // whose HP is left alone.
        JObject holdings = Holdings();
        auto& characters = holdings["characters"].as_array();
        // A copy of the whole stored record, taken before the list is cut, so the second character
        // has the fields of a real one and differs in its two ids.
        JObject second = characters.at(0).as_object();
        second["ID"] = "Character_2";
        second["UniqueID"] = "second";
        // Drops the second character an earlier Seed may have added, so a test can seed again and
        // again in one store.
        characters.resize(1);
        if (hp2 != -2) {
            characters.emplace_back(second);
        }
        const int hps[] = {hp1, hp2};
        for (std::size_t i = 0; i < characters.size(); ++i) {
            JObject& c = characters[i].as_object();
            c["Level"] = 1;
            // A negative HP writes none of the three HP fields. It therefore means full only while
            // the stored character is still full, as in a fresh store; after an earlier case left
            // it hurt, -1 would keep that HP.
            if (hps[i] >= 0) {
                c["CurrentHP"] = hps[i];
                c["HPUpdatedTime"] = kNow;
                // A non-zero time marks the character as injured. It goes with 0 HP and is cleared
                // for other values, so an injury from an earlier Seed does not linger.
                c["HPInjuredTime"] = hps[i] == 0 ? kNow - 10 : 0;
            }
        }
        holdings["currency"].as_object()["HealthPack"] = packs;
        Devserver::SaveHoldings(server->Store(), "p1", holdings);
    }
    long long Packs() { return Holdings().at("currency").as_object().at("HealthPack").as_int64(); }
    long long HP(int index) {
        return Devserver::IntOf(
            Holdings().at("characters").as_array().at(std::size_t(index)).as_object().if_contains("CurrentHP"));
    }
    // The route's own message comes last, after the 9000 balance message if there is one, and its
    // code is the second element.
    static long long LastCode(const Engine::Json::Array& reply) { return reply.back().as_array().at(1).as_int64(); }

    DevserverTest::ScratchDir scratch;
};

// Injured: 10 missing and 1 more make 11, which is 3 packs rounded up, and 1 for the injury makes
// 4.
TEST_F(HealRoutes, AFullHealChargesThePacksItsMissingHPTakesAndSetsTheHPFull) {
    struct Case {
        const char* name;
        int hp;
        int packsCharged;
    };
    // 5 HP a pack: 7 missing take 2 packs (rounded up); an injury adds one HP and one pack.
    for (const Case& c : {Case{"hurt", 3, 2}, Case{"one short of full", 9, 1}, Case{"injured", 0, 1 + 3}}) {
        SCOPED_TRACE(c.name);
        // Five packs cover the dearest case, 4, so none of these falls into the partial heal.
        Seed(5, c.hp);
        const auto reply = Post("/qf_superstars/superstar/heal_max/", {{"wrestler_id", "Character_1"}});
        // Stops the test here on a refusal, since the lines below index the second message.
        ASSERT_EQ(reply.size(), 2u) << Engine::Json::Write(reply);
        EXPECT_EQ(DevserverTest::Codes(reply), "9000 0;7006 0;");
        // The message carries the new balance, not the amount taken: 3 for the hurt character.
        EXPECT_EQ(reply[0].as_array().at(2).as_object().at("Currency").as_object().at("HealthPack"),
                  5 - c.packsCharged);
        const JObject& record = reply[1].as_array().at(2).as_object();
        EXPECT_EQ(record.at("ID"), "Character_1");
        EXPECT_EQ(record.at("CurrentHP"), 10);
        EXPECT_EQ(record.at("HPInjuredTime"), 0);
        EXPECT_EQ(Packs(), 5 - c.packsCharged);
        EXPECT_EQ(HP(0), 10);
    }
}

TEST_F(HealRoutes, ARefusedHealAnswersItsCodeAndChargesNothing) {
    struct Case {
        const char* name;
        int packs;
        int hp;
        std::string id;
        long long code;
    };
    // The full case comes first because its -1 relies on the untouched character of a fresh store.
    // Character_3 is unowned since Seed keeps just Character_1.
    for (const Case& c :
         {Case{"already full", 5, -1, "Character_1", -3002}, Case{"no packs", 0, 3, "Character_1", -2090},
          Case{"not owned", 5, 3, "Character_3", -2902}}) {
        SCOPED_TRACE(c.name);
        Seed(c.packs, c.hp);
        // The whole holdings are compared afterwards, so a changed HP or time fails the test as
        // much as a changed balance.
        const JObject before = Holdings();
        const auto reply = Post("/qf_superstars/superstar/heal_max/", {{"wrestler_id", c.id}});
        ASSERT_EQ(reply.size(), 1u);
        // A refusal still answers with the route's own type, 7006, and no balance message precedes
        // it.
        EXPECT_EQ(reply[0].as_array().at(0), 7006);
        EXPECT_EQ(LastCode(reply), c.code);
        EXPECT_EQ(Holdings(), before);
    }
}

// Fewer packs than a full heal takes: a knocked-out character is revived at 1 HP for one pack,
// a hurt one takes every pack held (5 HP each), and the next ask goes on from there.
TEST_F(HealRoutes, AFullHealThePacksDoNotCoverGoesAsFarAsTheyReach) {
    struct Case {
        const char* name;
        int packs, hp;
        long long hpAfter, packsAfter;
    };
    // One pack takes 3 HP to 8. Two packs do not reach the four a full heal needs, so one revives
    // and the other is kept.
    for (const Case& c :
         {Case{"hurt, one of two packs", 1, 3, 8, 0}, Case{"knocked out, two of four", 2, 0, 1, 1}}) {
        SCOPED_TRACE(c.name);
        Seed(c.packs, c.hp);
        const auto reply = Post("/qf_superstars/superstar/heal_max/", {{"wrestler_id", "Character_1"}});
        EXPECT_EQ(DevserverTest::Codes(reply), "9000 0;7006 0;");
        EXPECT_EQ(reply[1].as_array().at(2).as_object().at("CurrentHP"), c.hpAfter);
        EXPECT_EQ(reply[1].as_array().at(2).as_object().at("HPInjuredTime"), 0);
        EXPECT_EQ(HP(0), c.hpAfter);
        EXPECT_EQ(Packs(), c.packsAfter);
    }
    // The revived character's last pack heals 5 HP of the 9 missing.
    Post("/qf_superstars/superstar/heal_max/", {{"wrestler_id", "Character_1"}});
    // Goes on from what the last case above stored, 1 HP and one pack, so that case must stay
    // last: 1 + 5 = 6.
    EXPECT_EQ(HP(0), 6);
    EXPECT_EQ(Packs(), 0);
}

TEST_F(HealRoutes, ARepeatedNonceGetsTheFirstReplyAndChargesOnce) {
    Seed(5, 3);
    const Form form{{"wrestler_id", "Character_1"}, {"unique_nonce", "heal-1"}};
    const auto first = Post("/qf_superstars/superstar/heal_max/", form);
    // Run again as a new request, the heal would find the character full and answer -3002, so an
    // equal reply shows the first one was returned.
    EXPECT_EQ(Post("/qf_superstars/superstar/heal_max/", form), first);
    EXPECT_EQ(Packs(), 3);
}

// The need is summed before anything is charged, 2 + 1 = 3, so no character is healed when the sum
// is not covered.
TEST_F(HealRoutes, ABatchChargesTheSummedNeedInOneGoOrRefusesWhole) {
    // 3 HP needs 2 packs, 5 HP needs 1: three packs cover both, two cover neither.
    Seed(2, 3, 5);
    const JObject before = Holdings();
    const Form form{{"wrestler_ids", R"(["Character_1","Character_2"])"}};
    const auto refused = Post("/qf_superstars/superstar/heal_max_batch/", form);
    EXPECT_EQ(DevserverTest::Codes(refused), "7012 -2090;");
    EXPECT_EQ(Holdings(), before) << "each alone fits the balance, the sum does not";

    Seed(3, 3, 5);
    const auto reply = Post("/qf_superstars/superstar/heal_max_batch/", form);
    EXPECT_EQ(DevserverTest::Codes(reply), "9000 0;7012 0;");
    const auto& records = reply[1].as_array().at(2).as_array();
    ASSERT_EQ(records.size(), 2u);
    // The records stand in the order the ids were asked for.
    EXPECT_EQ(records[1].as_object().at("ID"), "Character_2");
    EXPECT_EQ(Packs(), 0);
    EXPECT_EQ(HP(0), 10);
    EXPECT_EQ(HP(1), 10);

    Seed(3, 3, 5);
    // An id not held, the same id twice and text that is no list. The first two start with a
    // character that could be healed alone for 2 packs, so a balance still at 3 shows that nothing
    // was charged for it.
    for (const char* ids : {R"(["Character_1","Character_9"])", R"(["Character_1","Character_1"])", "not json"}) {
        SCOPED_TRACE(ids);
        EXPECT_LT(LastCode(Post("/qf_superstars/superstar/heal_max_batch/", {{"wrestler_ids", ids}})), 0);
        EXPECT_EQ(Packs(), 3);
    }
}

// From 3 HP the first pack gives 8. The second has 2 HP left to fill and still costs a whole pack,
// stopping at 10 instead of 13. The third ask is refused, which leaves 5 - 2 = 3 packs.
TEST_F(HealRoutes, APartialHealAddsOnePacksHPAndNeverPassesFull) {
    Seed(5, 3);
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_superstars/superstar/heal/", {{"wrestler_id", "Character_1"}})),
              "9000 0;7006 0;");
    EXPECT_EQ(HP(0), 8);
    EXPECT_EQ(Packs(), 4);
    Post("/qf_superstars/superstar/heal/", {{"wrestler_id", "Character_1"}});
    EXPECT_EQ(HP(0), 10);
    EXPECT_EQ(LastCode(Post("/qf_superstars/superstar/heal/", {{"wrestler_id", "Character_1"}})), -3002);
    EXPECT_EQ(Packs(), 3);
}

TEST_F(HealRoutes, AStartChargesEachHeldConsumableOnceAndRefusesAnUnheldOrUnknownOne) {
    JObject holdings = Holdings();
    // The form names the consumable by its row id, Consumables_1, while the balance is kept under
    // this currency name.
    holdings["currency"].as_object()["Consumable_Nitro"] = 1;
    Devserver::SaveHoldings(server->Store(), "p1", holdings);
    Form start = DevserverTest::FirstRaceStartForm();

    start["consumable_ids"] = R"(["Consumables_9"])";
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_match/match/start_match/", start)), "8000 -2901;");
    // The first is held and the second is not, so the balance check below shows that the held one
    // is not taken before the list is refused.
    start["consumable_ids"] = R"(["Consumables_1","Consumables_2"])";
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_match/match/start_match/", start)), "8000 -2902;");
    EXPECT_EQ(Holdings().at("currency").as_object().at("Consumable_Nitro"), 1) << "a refused start charges nothing";

    start["consumable_ids"] = R"(["Consumables_1"])";
    // A fixed nonce lets the same form be posted twice below: the second post gets the first reply
    // and the balance stays at 0.
    start["unique_nonce"] = "start-1";
    const auto reply = Post("/qf_match/match/start_match/", start);
    EXPECT_EQ(DevserverTest::Codes(reply), "9000 0;8000 0;");
    EXPECT_EQ(reply[0].as_array().at(2).as_object().at("Currency").as_object().at("Consumable_Nitro"), 0);
    EXPECT_EQ(Post("/qf_match/match/start_match/", start), reply);
    EXPECT_EQ(Holdings().at("currency").as_object().at("Consumable_Nitro"), 0);

    // A new nonce makes this a new start, which is checked against the balance, now 0.
    start["unique_nonce"] = "start-2";
    EXPECT_EQ(DevserverTest::Codes(Post("/qf_match/match/start_match/", start)), "8000 -2902;")
        << "the one held was used";
}

} // namespace
