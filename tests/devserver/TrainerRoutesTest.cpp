// The trainers of the player's characters on the devserver: a trainer sits in one slot of one
// character, placing it elsewhere empties its old slot in the same change, every trainer that leaves a
// character is charged its contract break cost in that cost's own currency, a slot the rank has not
// opened takes no new trainer, a repeated nonce gets its first answer, and a refusal changes nothing.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Form = std::map<std::string, std::string>;
using JObject = Engine::Json::Object;
constexpr const char* kUpdate = "/qf_superstars/superstar/update_trainers/";

class TrainerRoutes : public DevserverTest::SignedSession {
protected:
    TrainerRoutes() {
        // A copy of the sample data in which Character_3 also trains, breaking its contract costs
        // soft currency (Character_2's costs hard currency), and the third slot opens at rank 5.
        ServeDataCopy(scratch, [](const std::filesystem::path& data) {
            const auto blueprints = data / "blueprints";
            DevserverTest::EditRows(blueprints / "db_Character.json", [](Engine::Json::Array& rows) {
                for (auto& row : rows) {
                    if (row.as_object().at("ID") == "Character_3") {
                        row.as_object()["a9"] = "SoftCurrency:40";
                    }
                }
            });
            DevserverTest::EditRows(blueprints / "db_Trainer.json", [](Engine::Json::Array& rows) {
                rows.emplace_back(Engine::Json::Parse(
                    R"({"ID":"Trainer_SSGroup_3","a":"SSGroup_3","b":0,"d":"User","e":"Power_Perc","g":0.05})"));
            });
            DevserverTest::EditRows(blueprints / "db_MiscParams.json", [](Engine::Json::Array& rows) {
                rows.emplace_back(Engine::Json::Parse(
                    R"({"Parameter":"TrainerSlotPlayerLevelRequirement","Value":"0,0,5"})"));
            });
        });

        // The sample player with three more racers: two that can train and one whose group cannot.
        auto h = Holdings();
        auto& characters = h["characters"].as_array();
        for (const char* id : {"Character_2", "Character_3", "Character_4"}) {
            JObject record = characters.at(0).as_object();
            record["ID"] = id;
            record["UniqueID"] = std::string("u-") + id;
            record["Talent"] = 40;
            characters.emplace_back(std::move(record));
        }
        h["currency"].as_object()["HardCurrency"] = 50;
        h["currency"].as_object()["SoftCurrency"] = 1000;
        SetHoldings(h);
    }

    JObject Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void SetHoldings(const JObject& holdings) { server->Store().Put("holdings:p1", Engine::Json::Write(holdings)); }
    JObject Record(const std::string& id) {
        const JObject holdings = Holdings();
        for (const auto& c : holdings.at("characters").as_array()) {
            if (c.as_object().at("ID").as_string() == id) {
                return c.as_object();
            }
        }
        return {};
    }
    std::string Slots(const std::string& id) {
        const auto record = Record(id);
        return record.contains("TrainerIDs") ? Engine::Json::Write(record.at("TrainerIDs")) : "";
    }
    std::string TrainingOf(const std::string& id) {
        const auto record = Record(id);
        return record.contains("TrainingID") ? std::string(record.at("TrainingID").as_string()) : "";
    }
    long long Balance(const char* currency) { return Holdings().at("currency").as_object().at(currency).as_int64(); }

    // A change of one character's slots, under a nonce.
    Form Set(const std::string& changes, const std::string& nonce) {
        return {{"changes", changes}, {"unique_nonce", nonce}};
    }
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    // The ids of the records the 7020 answer carries, in order.
    static std::string Answered(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& record : reply.back().as_array().at(2).as_array()) {
            out += std::string(record.as_object().at("ID").as_string()) + ";";
        }
        return out;
    }

    DevserverTest::ScratchDir scratch;
};

TEST_F(TrainerRoutes, AFreeTrainerIsSetOnceAndAnsweredWithBothRecords) {
    const Form set = Set(R"({"Character_1":["Character_2","",""]})", "s1");
    const auto first = Post(kUpdate, set);
    ASSERT_EQ(Codes(first), "9000 0;7020 0;");
    EXPECT_EQ(Answered(first), "Character_1;Character_2;");
    const auto& trainee = first.back().as_array().at(2).as_array().at(0).as_object();
    EXPECT_EQ(Engine::Json::Write(trainee.at("Trainers")), R"({"Character_2":{"Talent":40}})");
    EXPECT_EQ(Slots("Character_1"), R"(["Character_2","",""])");
    EXPECT_EQ(TrainingOf("Character_2"), "Character_1");
    EXPECT_EQ(Balance("HardCurrency"), 50) << "a trainer that trains nobody into an empty slot is free";

    // The retry gets the first answer and changes nothing.
    EXPECT_EQ(Post(kUpdate, set), first);
    EXPECT_EQ(Slots("Character_1"), R"(["Character_2","",""])");

    // Moving it to another slot of the same racer keeps the contract: free.
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_1":["","Character_2",""]})", "s2"))), "9000 0;7020 0;");
    EXPECT_EQ(Slots("Character_1"), R"(["","Character_2",""])");
    EXPECT_EQ(Balance("HardCurrency"), 50);
}

TEST_F(TrainerRoutes, AMovedTrainerLeavesItsOldSlotAndIsPaidForOnce) {
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_1":["Character_2","",""]})", "m1"))), "9000 0;7020 0;");

    // The client names both racers; the server would empty the old slot even if it named one.
    const auto moved = Post(kUpdate, Set(R"({"Character_1":["","",""],"Character_4":["Character_2","",""]})", "m2"));
    ASSERT_EQ(Codes(moved), "9000 0;7020 0;");
    EXPECT_EQ(Answered(moved), "Character_1;Character_4;Character_2;");
    EXPECT_EQ(Engine::Json::Write(moved.front().as_array().at(2)), R"({"Currency":{"HardCurrency":25}})");
    EXPECT_EQ(Slots("Character_1"), R"(["","",""])");
    EXPECT_EQ(Slots("Character_4"), R"(["Character_2","",""])");
    EXPECT_EQ(TrainingOf("Character_2"), "Character_4");

    const auto alone = Post(kUpdate, Set(R"({"Character_3":["","Character_2",""]})", "m3"));
    ASSERT_EQ(Codes(alone), "9000 0;7020 0;");
    EXPECT_EQ(Answered(alone), "Character_3;Character_4;Character_2;");
    EXPECT_EQ(Slots("Character_4"), R"(["","",""])") << "the old slot is emptied in the same change";
    EXPECT_EQ(Slots("Character_3"), R"(["","Character_2",""])");
    EXPECT_EQ(Balance("HardCurrency"), 0);
}

TEST_F(TrainerRoutes, TheReplacedAndTheMovedTrainerArePaidEachInItsOwnCurrency) {
    // Character_3 (breaks for 40 soft) trains Character_4; Character_2 (25 hard) trains Character_1.
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_4":["Character_3","",""]})", "c1"))), "9000 0;7020 0;");
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_1":["Character_2","",""]})", "c2"))), "9000 0;7020 0;");

    // Character_3 replaces Character_2: both leave their racers, each paid in its own currency.
    const auto both = Post(kUpdate, Set(R"({"Character_4":["","",""],"Character_1":["Character_3","",""]})", "c3"));
    ASSERT_EQ(Codes(both), "9000 0;7020 0;");
    EXPECT_EQ(Engine::Json::Write(both.front().as_array().at(2)),
              R"({"Currency":{"HardCurrency":25,"SoftCurrency":960}})");
    EXPECT_EQ(Slots("Character_1"), R"(["Character_3","",""])");
    EXPECT_EQ(TrainingOf("Character_2"), "");
    EXPECT_EQ(TrainingOf("Character_3"), "Character_1");

    // Character_2 now trains Character_4; putting it back on Character_1 replaces Character_3 (40
    // soft) and moves Character_2 (25 hard). Plenty of hard currency does not cover the soft part.
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_4":["Character_2","",""]})", "c4"))), "9000 0;7020 0;");
    auto h = Holdings();
    h["currency"].as_object()["HardCurrency"] = 1000;
    h["currency"].as_object()["SoftCurrency"] = 39;
    SetHoldings(h);
    const auto before = Holdings();
    const Form back = Set(R"({"Character_4":["","",""],"Character_1":["Character_2","",""]})", "c5");
    EXPECT_EQ(Codes(Post(kUpdate, back)), "7020 -2090;");
    EXPECT_EQ(Holdings(), before);

    h["currency"].as_object()["SoftCurrency"] = 40;
    SetHoldings(h);
    const auto paid = Post(kUpdate, Set(R"({"Character_4":["","",""],"Character_1":["Character_2","",""]})", "c6"));
    ASSERT_EQ(Codes(paid), "9000 0;7020 0;");
    EXPECT_EQ(Engine::Json::Write(paid.front().as_array().at(2)),
              R"({"Currency":{"HardCurrency":975,"SoftCurrency":0}})");
}

TEST_F(TrainerRoutes, ARefusalChangesNothing) {
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_1":["Character_2","",""]})", "r0"))), "9000 0;7020 0;");
    const struct {
        const char* changes;
        const char* codes;
    } cases[] = {
        {R"({"Character_5":["Character_2","",""]})", "7020 -3001;"},               // a racer not owned
        {R"({"Character_1":["Character_1_R2","",""]})", "7020 -2902;"},            // a trainer not owned
        {R"({"Character_1":["Character_1","",""]})", "7020 -34;"},                 // itself
        {R"({"Character_1":["Character_4","",""]})", "7020 -2905;"},               // its group cannot train
        {R"({"Character_1":["Character_2","Character_2",""]})", "7020 -34;"},      // one trainer, two slots
        {R"({"Character_1":["Character_2","",""],"Character_4":["Character_2","",""]})", "7020 -34;"},
        {R"({"Character_4":["","","Character_3"]})", "7020 -2906;"},               // slot locked by rank
        {R"({"Character_1":["","","",""]})", "7020 -34;"},                         // more lists than slots
        {R"({"Character_1":["Character_2",7,""]})", "7020 -34;"},                  // not a text
        {R"({"Character_1":"Character_2"})", "7020 -34;"},                         // not a list
        {R"({})", "7020 -34;"},                                                     // nothing named
        {R"(["Character_1"])", "7020 -34;"},                                        // not a record
        {"Character_1", "7020 -34;"},                                               // not JSON
    };
    for (const auto& c : cases) {
        const auto before = Holdings();
        EXPECT_EQ(Codes(Post(kUpdate, {{"changes", c.changes}})), c.codes) << c.changes;
        EXPECT_EQ(Holdings(), before) << c.changes;
    }
    const auto before = Holdings();
    EXPECT_EQ(Codes(Post(kUpdate, {})), "7020 -34;");
    EXPECT_EQ(Holdings(), before);

    // The trainer already in the locked slot may stay there.
    auto h = Holdings();
    h["characters"].as_array().at(3).as_object()["TrainerIDs"] = Engine::Json::Parse(R"(["","","Character_3"])");
    SetHoldings(h);
    EXPECT_EQ(Codes(Post(kUpdate, {{"changes", R"({"Character_4":["","","Character_3"]})"}})), "9000 0;7020 0;");
}

TEST_F(TrainerRoutes, ARefusalIsKeptForItsNonce) {
    auto h = Holdings();
    h["currency"].as_object()["HardCurrency"] = 10;
    SetHoldings(h);
    ASSERT_EQ(Codes(Post(kUpdate, Set(R"({"Character_1":["Character_2","",""]})", "n0"))), "9000 0;7020 0;");
    const Form unset = Set(R"({"Character_1":["","",""]})", "n1");
    const auto refused = Post(kUpdate, unset);
    ASSERT_EQ(Codes(refused), "7020 -2090;");
    // The player is paid meanwhile, but the nonce was answered.
    h = Holdings();
    h["currency"].as_object()["HardCurrency"] = 100;
    SetHoldings(h);
    EXPECT_EQ(Post(kUpdate, unset), refused);
    EXPECT_EQ(Slots("Character_1"), R"(["Character_2","",""])");
    EXPECT_EQ(Balance("HardCurrency"), 100);
}

} // namespace
