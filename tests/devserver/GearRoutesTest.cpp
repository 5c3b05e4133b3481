// A racer's gear and crafting on the devserver, with the sample player and tables: a slot takes
// the item its tier asks for and the item is charged; several slots go all or nothing; the tier
// rises once every slot is equipped, for its cost, with the slots emptied; a recipe turns held
// inputs into its outputs. Every reply carries the changed balances, a repeated nonce gets the first
// answer, and every refusal leaves the holdings as they were.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using Form = std::map<std::string, std::string>;
constexpr const char* kEquip = "/sb_gear/equip/";
constexpr const char* kMulti = "/sb_gear/multi_equip/";
constexpr const char* kUpgrade = "/sb_gear/upgrade/";
constexpr const char* kCraft = "/qf_userdata/create_from_recipe/";

class GearRoutes : public DevserverTest::SignedSession {
protected:
    Engine::Json::Object Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void Change(const std::function<void(Engine::Json::Object&)>& edit) {
        auto h = Holdings();
        edit(h);
        server->Store().Put("holdings:p1", Engine::Json::Write(h));
    }
    Engine::Json::Object Racer() { return Holdings().at("characters").as_array().at(0).as_object(); }
    long long Held(const char* id) {
        const auto holdings = Holdings();
        const auto* v = holdings.at("currency").as_object().if_contains(id);
        return v ? v->to_number<long long>() : 0;
    }
    std::string Slots() { return Engine::Json::Write(Racer().at("GearSlots")); }

    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    // The balances the reply's inventory update carries.
    static std::string Balances(const Engine::Json::Array& reply) {
        return Engine::Json::Write(reply.at(0).as_array().at(2).as_object().at("Currency"));
    }
    static Engine::Json::Object Update(const Engine::Json::Array& reply) {
        return reply.at(1).as_array().at(2).as_object();
    }
};

TEST_F(GearRoutes, ASlotTakesItsItemAndTheItemIsCharged) {
    const Form spark{{"gantrek_id", "Character_1"}, {"slot", "1"}, {"unique_nonce", "e1"}};
    const auto first = Post(kEquip, spark);
    ASSERT_EQ(Codes(first), "9000 0;12000 0;");
    EXPECT_EQ(Balances(first), R"({"Gear_Spark":0})");
    const auto update = Update(first);
    EXPECT_EQ(update.at("ID"), "Character_1");
    EXPECT_EQ(update.at("Slot"), 1);
    EXPECT_EQ(Engine::Json::Write(update.at("GearSlots")), "[true,true,false,false,false,false]");
    EXPECT_EQ(Slots(), "[true,true,false,false,false,false]");
    EXPECT_EQ(Held("Gear_Spark"), 0);

    // The retry gets the first answer and charges nothing more.
    EXPECT_EQ(Post(kEquip, spark), first);
    EXPECT_EQ(Held("Gear_Spark"), 0);
    // Another slot under the same nonce is refused.
    Form other = spark;
    other["slot"] = "2";
    EXPECT_EQ(Codes(Post(kEquip, other)), "12000 -34;");
    EXPECT_EQ(Held("Gear_Filter"), 1);
}

TEST_F(GearRoutes, ARefusedEquipChangesNothing) {
    Change([](Engine::Json::Object& h) {
        // A racer of level 1 at tier 2, where slot 5 opens at level 10.
        auto& racer = h["characters"].as_array().at(0).as_object();
        racer["Level"] = 1;
        h["currency"].as_object()["Gear_Injector"] = 1;
    });
    const struct {
        const char* character;
        const char* slot;
        int tier;
        const char* codes;
    } cases[] = {
        {"Character_2", "1", 1, "12000 -7002;"}, // not the player's
        {"", "1", 1, "12000 -7002;"},            // no character
        {"Character_1", "0", 1, "12000 -7003;"}, // equipped already
        {"Character_1", "5", 1, "12000 -7000;"}, // the item is not held
        {"Character_1", "6", 1, "12000 -7001;"}, // past the slot count
        {"Character_1", "-1", 1, "12000 -7001;"},
        {"Character_1", "x", 1, "12000 -7001;"},
        {"Character_1", "", 1, "12000 -7001;"},
        {"Character_1", "5", 2, "12000 -7004;"}, // the slot's level condition
        {"Character_1", "0", 4, "12000 -7006;"}, // the top tier has nothing to equip
        {"Character_1", "0", 9, "12000 -7002;"}, // a tier without a row
    };
    for (const auto& c : cases) {
        Change([&](Engine::Json::Object& h) {
            h["characters"].as_array().at(0).as_object()["GearLevel"] = c.tier;
        });
        const auto before = Holdings();
        const auto reply = Post(kEquip, {{"gantrek_id", c.character}, {"slot", c.slot}});
        EXPECT_EQ(Codes(reply), c.codes) << c.character << " " << c.slot << " tier " << c.tier;
        EXPECT_EQ(Holdings(), before) << c.slot;
    }
}

TEST_F(GearRoutes, SeveralSlotsGoAllOrNothing) {
    const auto refusedBefore = Holdings();
    // Slot 5's gasket is not held: none of the others is equipped or charged.
    EXPECT_EQ(Codes(Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", "[1,2,3,4,5]"}})), "12002 -7000;");
    EXPECT_EQ(Holdings(), refusedBefore);
    const struct {
        const char* slots;
        const char* codes;
    } refusals[] = {
        {"[1,1]", "12002 -7003;"}, // one slot twice
        {"[1,0]", "12002 -7003;"}, // one equipped
        {"[1,7]", "12002 -7001;"},
        {"[1,\"2\"]", "12002 -7001;"},
        {"[]", "12002 -7001;"},
        {"1,2", "12002 -7001;"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(Codes(Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", r.slots}})), r.codes) << r.slots;
        EXPECT_EQ(Holdings(), refusedBefore) << r.slots;
    }

    // Belt asks for two of its item, the others for one.
    const auto done = Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", "[1,2,3,4]"}});
    ASSERT_EQ(Codes(done), "9000 0;12002 0;");
    EXPECT_EQ(Balances(done), R"({"Gear_Belt":0,"Gear_Filter":0,"Gear_Spark":0,"Gear_Valve":0})");
    EXPECT_EQ(Engine::Json::Write(Update(done).at("Slots")), "[1,2,3,4]");
    EXPECT_EQ(Slots(), "[true,true,true,true,true,false]");
}

TEST_F(GearRoutes, ACraftTurnsHeldInputsIntoItsOutputs) {
    const Form gasket{{"recipe_id", "Recipe_Gear_Gasket"}, {"unique_nonce", "c1"}};
    const long long oil = Held("SoftCurrency_Oil");
    const auto first = Post(kCraft, gasket);
    ASSERT_EQ(Codes(first), "9000 0;");
    EXPECT_EQ(Balances(first), R"({"Gear_GasketKit":0,"SoftCurrency_Oil":)" + std::to_string(oil - 20) +
                                   R"(,"Gear_Gasket":1})");
    EXPECT_EQ(Held("Gear_Gasket"), 1);
    EXPECT_EQ(Post(kCraft, gasket), first) << "the retry crafts nothing more";
    EXPECT_EQ(Held("Gear_Gasket"), 1);

    const auto before = Holdings();
    const struct {
        const char* recipe;
        const char* codes;
    } refusals[] = {
        {"Recipe_Gear_Gasket", "9000 -8001;"}, // the kits are spent
        {"Recipe_None", "9000 -8000;"},
        {"", "9000 -8000;"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(Codes(Post(kCraft, {{"recipe_id", r.recipe}})), r.codes) << r.recipe;
        EXPECT_EQ(Holdings(), before) << r.recipe;
    }
    // The chain's first step: three scrap and fifty soft currency make a kit.
    EXPECT_EQ(Codes(Post(kCraft, {{"recipe_id", "Recipe_Gear_GasketKit"}})), "9000 0;");
    EXPECT_EQ(Held("Gear_GasketKit"), 1);
    EXPECT_EQ(Held("Gear_Scrap"), 0);
}

TEST_F(GearRoutes, TheTierRisesOnceEverySlotIsEquippedForItsCost) {
    const Form raise{{"gantrek_id", "Character_1"}, {"unique_nonce", "u1"}};
    EXPECT_EQ(Codes(Post(kUpgrade, {{"gantrek_id", "Character_1"}})), "12001 -7007;");
    ASSERT_EQ(Codes(Post(kCraft, {{"recipe_id", "Recipe_Gear_Gasket"}})), "9000 0;");
    ASSERT_EQ(Codes(Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", "[1,2,3,4,5]"}})), "9000 0;12002 0;");
    EXPECT_EQ(Held("Gear_Gasket"), 0);

    // Short of the cost: refused, nothing changed.
    Change([](Engine::Json::Object& h) { h["currency"].as_object()["SoftCurrency"] = 199; });
    auto before = Holdings();
    EXPECT_EQ(Codes(Post(kUpgrade, {{"gantrek_id", "Character_1"}})), "12001 -2090;");
    EXPECT_EQ(Holdings(), before);
    Change([](Engine::Json::Object& h) { h["currency"].as_object()["SoftCurrency"] = 250; });

    const auto first = Post(kUpgrade, raise);
    ASSERT_EQ(Codes(first), "9000 0;12001 0;");
    EXPECT_EQ(Balances(first), R"({"SoftCurrency":50})");
    EXPECT_EQ(Update(first).at("GearLevel"), 2);
    EXPECT_EQ(Racer().at("GearLevel"), 2);
    EXPECT_EQ(Slots(), "[false,false,false,false,false,false]");
    EXPECT_EQ(Post(kUpgrade, raise), first);
    EXPECT_EQ(Racer().at("GearLevel"), 2) << "the retry raises nothing";
    EXPECT_EQ(Held("SoftCurrency"), 50);

    // The last tier with power has a row after it; the top tier does not.
    Change([](Engine::Json::Object& h) {
        auto& racer = h["characters"].as_array().at(0).as_object();
        racer["GearLevel"] = 4;
        racer["GearSlots"] = Engine::Json::Parse("[true,true,true,true,true,true]");
    });
    before = Holdings();
    EXPECT_EQ(Codes(Post(kUpgrade, {{"gantrek_id", "Character_1"}})), "12001 -7006;");
    EXPECT_EQ(Codes(Post(kUpgrade, {{"gantrek_id", "Character_9"}})), "12001 -7002;");
    EXPECT_EQ(Holdings(), before);
}

// A copy of the sample data whose first tier asks twice for one item and has slots locked by
// rarity and by group.
class SharedGear : public GearRoutes {
protected:
    SharedGear() {
        ServeDataCopy(scratch, [](const std::filesystem::path& data) {
            DevserverTest::EditRows(data / "blueprints" / "db_CharacterGear.json",
                                    [](Engine::Json::Array& rows) {
                                        for (auto& row : rows) {
                                            if (row.as_object().at("id") == "CharacterGear_SSGroup_1_T1") {
                                                auto& slots = row.as_object()["s"].as_array();
                                                slots[2].as_object()["c"] = "Gear_Spark:1";
                                                slots[3].as_object()["u"] = "rarity:3";
                                                slots[4].as_object()["u"] = "SSGroup_2";
                                            }
                                        }
                                    });
        });
    }
    DevserverTest::ScratchDir scratch;
};

TEST_F(SharedGear, SlotsSharingAnItemAreChargedTogether) {
    const auto before = Holdings();
    // One spark for two slots: neither is equipped.
    EXPECT_EQ(Codes(Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", "[1,2]"}})), "12002 -7000;");
    EXPECT_EQ(Codes(Post(kEquip, {{"gantrek_id", "Character_1"}, {"slot", "3"}})), "12000 -7005;");
    EXPECT_EQ(Codes(Post(kEquip, {{"gantrek_id", "Character_1"}, {"slot", "4"}})), "12000 -7002;");
    EXPECT_EQ(Holdings(), before);
    Change([](Engine::Json::Object& h) { h["currency"].as_object()["Gear_Spark"] = 2; });
    const auto done = Post(kMulti, {{"gantrek_id", "Character_1"}, {"slots", "[1,2]"}});
    ASSERT_EQ(Codes(done), "9000 0;12002 0;");
    EXPECT_EQ(Balances(done), R"({"Gear_Spark":0})");
}

} // namespace
