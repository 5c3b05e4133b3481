// The player's parts on the devserver: equips filed by family, drops, merges priced by hand on the
// sample tables (part XP 50, levels of 100, 200, ... XP at 1, 1.5, 2, ... currency per XP point,
// rounded halves to even: 1, 2, 2, 2, 3, 4, 4, 4, 5, 6) and promotions, each answered once per
// nonce and every refusal leaving the holdings as they were.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/JsonValues.h"
#include "devserver/Store.h"
#include "devserver/WeaponRoutes.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "support/FaultRelay.h"
#include "support/TableRows.h"

#include <string>

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;

class WeaponRoutes : public DevserverTest::SignedSession {
protected:
    JObject Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void SetHoldings(const JObject& holdings) {
        server->Store().Put("holdings:p1", Engine::Json::Write(holdings));
    }
    template <class Change> void Edit(Change change) {
        auto h = Holdings();
        change(h);
        SetHoldings(h);
    }
    long long Balance(const char* id) { return Holdings().at("currency").as_object().at(id).as_int64(); }
    // The part record by unique id; none when the player no longer has it.
    std::optional<JObject> Part(const std::string& uid) {
        const JObject h = Holdings();
        for (const auto& p : h.at("weapons").as_array()) {
            if (p.as_object().at("UniqueID").as_string() == uid) {
                return p.as_object();
            }
        }
        return std::nullopt;
    }
    std::string Slots(std::size_t character = 0) {
        return Engine::Json::Write(
            Holdings().at("characters").as_array().at(character).as_object().at("Weapons"));
    }
    static void SetXp(JObject& h, const std::string& uid, long long xp) {
        for (auto& p : h["weapons"].as_array()) {
            if (p.as_object().at("UniqueID").as_string() == uid) {
                p.as_object()["Xp"] = xp;
            }
        }
    }
    // A second character holding nothing.
    static void AddRacer(JObject& h) {
        JObject second = h["characters"].as_array().at(0).as_object();
        second["ID"] = "Character_2";
        second["UniqueID"] = "second-1";
        second["Weapons"] = Engine::Json::Array{nullptr, nullptr, nullptr};
        h["characters"].as_array().emplace_back(std::move(second));
    }

    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out +=
                Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    static std::string Update(const Engine::Json::Array& reply) {
        return Engine::Json::Write(reply.at(0).as_array().at(2));
    }
};

TEST_F(WeaponRoutes, AnEquipFilesThePartUnderItsFamilyAndMovesItFromItsHolder) {
    // The screen sent slot 0; the exhaust goes to the exhaust slot, and what was sent is kept.
    const Form equip{{"character_id", "Character_1"},
                     {"weapon_uid", "part-exhaust-1"},
                     {"slot", "0"},
                     {"unique_nonce", "q1"}};
    const auto first = Post("/weapons/equip/", equip);
    ASSERT_EQ(Codes(first), "12101 0;");
    const auto& updates = first.at(0).as_array().at(2).as_array();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(Engine::Json::Write(updates.at(0).as_object().at("Weapons")),
              R"(["part-engine-1","part-exhaust-1","part-wheels-1"])");
    EXPECT_EQ(Post("/weapons/equip/", equip), first);
    const auto log = Holdings().at("weapon_equip_log").as_array();
    ASSERT_EQ(log.size(), 1u) << "a retry is not a second equip";
    EXPECT_EQ(Engine::Json::Write(log.at(0)),
              R"({"weapon_uid":"part-exhaust-1","character_id":"Character_1","slot_sent":"0","family":1})");

    // To another racer: both racers' updates, the first racer's slot emptied.
    Edit(&AddRacer);
    const auto moved = Post(
        "/weapons/equip/", {{"character_id", "Character_2"}, {"weapon_uid", "part-engine-1"}, {"slot", "1"}});
    ASSERT_EQ(Codes(moved), "12101 0;");
    const auto& both = moved.at(0).as_array().at(2).as_array();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both.at(0).as_object().at("ID"), "Character_2");
    EXPECT_EQ(both.at(1).as_object().at("ID"), "Character_1");
    EXPECT_EQ(Slots(0), R"([null,"part-exhaust-1","part-wheels-1"])");
    EXPECT_EQ(Slots(1), R"(["part-engine-1",null,null])");

    const auto before = Holdings();
    const struct {
        const char* character;
        const char* part;
        const char* codes;
    } refused[] = {
        {"Character_2", "part-engine-1", "12101 -2900;"}, // already in that slot
        {"Character_1", "part-nope", "12101 -2902;"},     // not the player's
        {"Character_1", "", "12101 -2902;"},
        {"Character_9", "part-exhaust-2", "12101 -3001;"}, // no such racer
    };
    for (const auto& c : refused) {
        EXPECT_EQ(Codes(Post("/weapons/equip/",
                             {{"character_id", c.character}, {"weapon_uid", c.part}, {"slot", "2"}})),
                  c.codes)
            << c.character << " " << c.part;
    }
    EXPECT_EQ(Holdings(), before);
}

TEST_F(WeaponRoutes, ADropRemovesThePartAndEmptiesItsSlot) {
    const Form drop{{"weapon_uid", "part-wheels-1"}, {"unique_nonce", "d1"}};
    const auto first = Post("/weapons/drop/", drop);
    ASSERT_EQ(Codes(first), "12102 0;");
    EXPECT_EQ(Engine::Json::Write(first.at(0).as_array().at(2).as_array().at(0).as_object().at("Weapons")),
              R"(["part-engine-1",null,null])");
    EXPECT_EQ(Post("/weapons/drop/", drop), first);
    EXPECT_FALSE(Part("part-wheels-1"));
    // A part no one holds changes no racer.
    const auto loose = Post("/weapons/drop/", {{"weapon_uid", "part-exhaust-3"}});
    ASSERT_EQ(Codes(loose), "12102 0;");
    EXPECT_TRUE(loose.at(0).as_array().at(2).as_array().empty());
    const auto before = Holdings();
    EXPECT_EQ(Codes(Post("/weapons/drop/", {{"weapon_uid", "part-wheels-1"}})), "12102 -2902;");
    EXPECT_EQ(Holdings(), before);
}

TEST_F(WeaponRoutes, AMergeAddsTheConsumedXPAndChargesEachLevelAtItsOwnRate) {
    // Two copies of the exhaust's row, 50 XP each times 1.5: 150 XP, level 1 -> 2. Level 1's 100 XP
    // at 1 and level 2's first 50 at 1.5: 175.
    const Form merge{{"weapon_uid", "part-exhaust-1"},
                     {"consumed_weapon_uids", R"(["part-exhaust-2","part-exhaust-3"])"},
                     {"unique_nonce", "u1"}};
    const auto first = Post("/weapons/upgrade/", merge);
    ASSERT_EQ(Codes(first), "9000 0;12103 0;");
    EXPECT_EQ(Update(first), R"({"Currency":{"SoftCurrency":825}})");
    const auto& record = first.at(1).as_array().at(2).as_object();
    EXPECT_EQ(record.at("UniqueID"), "part-exhaust-1");
    EXPECT_EQ(record.at("Xp"), 150);
    EXPECT_FALSE(record.contains("Level")) << "records go out with their XP only";
    EXPECT_EQ(first.at(1).as_array().size(), 3u) << "no racer holds the part";
    EXPECT_EQ(Post("/weapons/upgrade/", merge), first);
    EXPECT_EQ(Balance("SoftCurrency"), 825);
    EXPECT_EQ(Part("part-exhaust-1")->at("Xp"), 150);
    EXPECT_FALSE(Part("part-exhaust-2"));
    EXPECT_FALSE(Part("part-exhaust-3"));

    // Another row's part adds its row XP and its own XP unmultiplied: 50 + 4500 carries the engine
    // past its last level; the 50 XP beyond the threshold of level 10 are priced at level 10's 5.5.
    // 100x1 + 200x1.5 + 300x2 + 400x2.5 + 500x3 + 600x3.5 + 700x4 + 800x4.5 + 900x5 + 50x5.5 = 16775.
    Edit([](JObject& h) { h["currency"].as_object()["SoftCurrency"] = 20000; });
    const auto equipped = Post("/weapons/upgrade/", {{"weapon_uid", "part-engine-1"},
                                                     {"consumed_weapon_uids", R"(["part-wheels-2"])"}});
    ASSERT_EQ(Codes(equipped), "9000 0;12103 0;");
    EXPECT_EQ(Update(equipped), R"({"Currency":{"SoftCurrency":3225}})");
    EXPECT_EQ(equipped.at(1).as_array().at(2).as_object().at("Xp"), 4550);
    // The holder's record comes with it.
    const auto& holders = equipped.at(1).as_array().at(3).as_array();
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders.at(0).as_object().at("ID"), "Character_1");
}

TEST_F(WeaponRoutes, ARefusedMergeChangesNothing) {
    Edit([](JObject& h) {
        h["currency"].as_object()["SoftCurrency"] = 174; // one short of the two copies' 175
        SetXp(h, "part-wheels-2", 4500);
    });
    const auto before = Holdings();
    const struct {
        const char* target;
        const char* consumed;
        const char* codes;
    } cases[] = {
        {"part-exhaust-1", R"(["part-exhaust-2","part-exhaust-3"])", "12103 -2090;"},
        {"part-exhaust-1", "[]", "12103 -34;"},
        {"part-exhaust-1", "oops", "12103 -34;"},
        {"part-exhaust-1", R"([1])", "12103 -34;"},
        {"part-exhaust-1", R"(["part-exhaust-1"])", "12103 -34;"},                  // the target itself
        {"part-exhaust-1", R"(["part-exhaust-2","part-exhaust-2"])", "12103 -34;"}, // twice
        {"part-exhaust-1", R"(["part-nope"])", "12103 -2902;"},
        {"part-exhaust-1", R"(["part-engine-1"])", "12103 -2905;"}, // equipped
        {"part-nope", R"(["part-exhaust-2"])", "12103 -2902;"},
        {"part-wheels-2", R"(["part-exhaust-2"])", "12103 -3000;"}, // at its last level
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(Post("/weapons/upgrade/",
                             {{"weapon_uid", c.target}, {"consumed_weapon_uids", c.consumed}})),
                  c.codes)
            << c.target << " " << c.consumed;
    }
    EXPECT_EQ(Codes(Post("/weapons/upgrade/", {{"weapon_uid", "part-exhaust-1"}})), "12103 -34;");
    EXPECT_EQ(Holdings(), before);
}

TEST_F(WeaponRoutes, AMergeWhoseReplyWasLostIsReplayedNotRepeated) {
    Testing::FaultRelay relay{server->Url()};
    relay.Faults().Cut("/weapons/upgrade/");
    Form form{{"weapon_uid", "part-exhaust-1"},
              {"consumed_weapon_uids", R"(["part-exhaust-2","part-exhaust-3"])"},
              {"unique_nonce", "cut1"}};
    form["signature"] = Devserver::FormSignature(form, "N1", secret);
    const httplib::Headers headers{{"Cookie", "qf_session=N1"}};
    httplib::Client client(relay.Url());
    client.set_read_timeout(10, 0);
    const auto send = [&] {
        return client.Post("/weapons/upgrade/", headers, DevserverTest::Encode(form),
                           "application/x-www-form-urlencoded");
    };
    EXPECT_FALSE(send()) << "the first reply is lost on the way";
    const auto retry = send();
    ASSERT_TRUE(retry && retry->status == 200);
    EXPECT_EQ(relay.Seen("/weapons/upgrade/"), 2);
    const auto reply = Engine::Json::Parse(retry->body).as_object().at("data").as_array();
    ASSERT_EQ(Codes(reply), "9000 0;12103 0;");
    EXPECT_EQ(Update(reply), R"({"Currency":{"SoftCurrency":825}})");
    EXPECT_EQ(Part("part-exhaust-1")->at("Xp"), 150);
    EXPECT_EQ(Balance("SoftCurrency"), 825);
    EXPECT_FALSE(Part("part-exhaust-2"));
}

TEST_F(WeaponRoutes, APromotionTakesAMaxedCopyAndGivesTheNextTierUnderANewId) {
    // The wheels at level 10 (4500 XP) are equipped, and the player has a loose maxed copy; the
    // exhaust has no next tier.
    Edit([](JObject& h) {
        h["currency"].as_object()["Shard_Parts"] = 4;
        SetXp(h, "part-exhaust-2", 4500);
    });
    auto before = Holdings();
    const struct {
        const char* part;
        const char* copies; // none: not sent
        const char* codes;
    } cases[] = {
        {"part-wheels-1", nullptr, "12106 -2090;"}, // 4 shards of 5
        {"part-exhaust-1", nullptr, "12106 -3010;"},
        {"part-exhaust-2", nullptr, "12106 -3016;"},
        {"part-wheels-1", R"(["part-nope"])", "12106 -2902;"},
        {"part-wheels-1", R"(["part-exhaust-2"])", "12106 -3016;"},
        {"part-wheels-1", R"(["part-wheels-1"])", "12106 -3016;"},
        {"part-wheels-1", "oops", "12106 -34;"},
        {"part-nope", nullptr, "12106 -2902;"},
    };
    for (const auto& c : cases) {
        Form form{{"weapon_uid", c.part}};
        if (c.copies) {
            form["additional_consumed_items"] = c.copies;
        }
        EXPECT_EQ(Codes(Post("/weapons/promote_weapon/", form)), c.codes)
            << c.part << " " << (c.copies ? c.copies : "");
    }
    EXPECT_EQ(Holdings(), before);
    // A copy held by another racer is no copy to take.
    Edit([](JObject& h) {
        AddRacer(h);
        h["characters"].as_array().at(1).as_object()["Weapons"] =
            Engine::Json::Array{nullptr, nullptr, "part-wheels-2"};
        h["currency"].as_object()["Shard_Parts"] = 5;
    });
    before = Holdings();
    EXPECT_EQ(Codes(Post("/weapons/promote_weapon/", {{"weapon_uid", "part-wheels-1"}})), "12106 -3016;");
    EXPECT_EQ(Holdings(), before);

    Edit([](JObject& h) {
        h["characters"].as_array().at(1).as_object()["Weapons"] =
            Engine::Json::Array{nullptr, nullptr, nullptr};
    });
    const Form promote{{"weapon_uid", "part-wheels-1"}, {"unique_nonce", "p1"}};
    const auto first = Post("/weapons/promote_weapon/", promote);
    ASSERT_EQ(Codes(first), "9000 0;12106 0;");
    EXPECT_EQ(Update(first), R"({"Currency":{"Shard_Parts":0,"SoftCurrency":500}})");
    const auto& record = first.at(1).as_array().at(2).as_object();
    EXPECT_EQ(record.at("ID"), "Weapon_Wheels_2");
    EXPECT_EQ(record.at("Xp"), 0);
    EXPECT_FALSE(record.contains("Level"));
    const std::string uid(record.at("UniqueID").as_string());
    EXPECT_NE(uid, "part-wheels-1");
    // The holder's slot follows the new part.
    EXPECT_EQ(Engine::Json::Write(first.at(1).as_array().at(3).as_array().at(0).as_object().at("Weapons")),
              R"(["part-engine-1",null,")" + uid + R"("])");
    EXPECT_EQ(Post("/weapons/promote_weapon/", promote), first);
    EXPECT_FALSE(Part("part-wheels-1"));
    EXPECT_FALSE(Part("part-wheels-2"));
    EXPECT_TRUE(Part(uid));
    EXPECT_EQ(Balance("SoftCurrency"), 500);
    // The top tier promotes no further, even at its last level.
    Edit([&](JObject& h) {
        SetXp(h, uid, 4500);
        h["currency"].as_object()["Shard_Parts"] = 50;
    });
    EXPECT_EQ(Codes(Post("/weapons/promote_weapon/", {{"weapon_uid", uid}})), "12106 -3016;");
}

// The client's merge price and the server's, on the sample level table, for every start within
// the table and a spread of added XP: the screens show what the server charges.
TEST_F(WeaponRoutes, TheClientAndTheServerPriceEveryMergeAlike) {
    const auto table = Devserver::ReadJsonFile(options.dataDir / "blueprints" / "db_WeaponLevels.json");
    ASSERT_TRUE(table);
    TableRows::Reload(WeaponLevelDataManager::Instance(), Engine::Json::Write(*table));
    const Devserver::PartLevels levels = Devserver::ReadPartLevels(options);
    for (int from = 0; from <= 5600; from += 70) {
        for (int added : {0, 1, 49, 75, 150, 333, 1000, 4550, 9000}) {
            EXPECT_EQ(WeaponUpgradeCost::Cost(from, added), levels.Cost(from, added))
                << from << " + " << added;
        }
    }
}

} // namespace

namespace {

TEST_F(WeaponRoutes, TheCacheLimitRisesStepByStepAtEachStepsPriceUpToTheLastStep) {
    // From the first step, 50: the steps 75 (100) and 100 (200), in hard currency.
    const auto limit = [&] { return Devserver::WeaponInventorySpace(options, Holdings()); };
    ASSERT_EQ(limit(), 50);
    Edit([](JObject& h) { h["currency"].as_object()["HardCurrency"] = 250; });
    const Form first{{"unique_nonce", "lim1"}};
    const auto reply = Post("/weapons/increase_limit/", first);
    ASSERT_EQ(Codes(reply), "9000 0;12104 0;");
    EXPECT_EQ(Update(reply), R"({"Currency":{"HardCurrency":150}})");
    EXPECT_EQ(Engine::Json::Write(reply.at(1).as_array().at(2)), "75");
    EXPECT_EQ(Post("/weapons/increase_limit/", first), reply) << "a retry is answered, not raised again";
    EXPECT_EQ(limit(), 75);
    EXPECT_EQ(Balance("HardCurrency"), 150);

    // Short of the next price: refused, nothing changed.
    const auto before = Holdings();
    EXPECT_EQ(Codes(Post("/weapons/increase_limit/", {})), "12104 -2090;");
    EXPECT_EQ(Holdings(), before);

    Edit([](JObject& h) { h["currency"].as_object()["HardCurrency"] = 200; });
    const auto second = Post("/weapons/increase_limit/", {});
    ASSERT_EQ(Codes(second), "9000 0;12104 0;");
    EXPECT_EQ(Update(second), R"({"Currency":{"HardCurrency":0}})");
    EXPECT_EQ(limit(), 100);

    // Past the last step there is none to buy.
    Edit([](JObject& h) { h["currency"].as_object()["HardCurrency"] = 1000; });
    const auto atLast = Holdings();
    EXPECT_EQ(Codes(Post("/weapons/increase_limit/", {})), "12104 -2105;");
    EXPECT_EQ(Holdings(), atLast);
}

} // namespace
