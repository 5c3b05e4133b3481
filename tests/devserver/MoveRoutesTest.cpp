// A character's active moves on the devserver: the server keeps the equip list only when every move
// is the character's and unlocked at its level, within the row's slots, each once; a repeated nonce
// gets the first answer, and every refusal leaves the holdings as they were.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <string>

namespace {

using Form = std::map<std::string, std::string>;
constexpr const char* kAssign = "/qf_superstars/superstar/assign_active_moves/";

class MoveRoutes : public DevserverTest::SignedSession {
protected:
    Engine::Json::Object Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void SetHoldings(const Engine::Json::Object& holdings) {
        server->Store().Put("holdings:p1", Engine::Json::Write(holdings));
    }
    Engine::Json::Object Starter() { return Holdings().at("characters").as_array().at(0).as_object(); }
    void SetStarterLevel(int level) {
        auto h = Holdings();
        h["characters"].as_array().at(0).as_object()["Level"] = level;
        SetHoldings(h);
    }
    std::string Loadout() { return Engine::Json::Write(Starter().at("Loadout")); }

    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += Engine::Json::Write(m.as_array().at(0)) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
};

TEST_F(MoveRoutes, TheCharactersOwnMovesAreStoredAndAnsweredWithTheRecord) {
    const Form two{{"character_id", "Character_1"}, {"ability_ids", R"(["Ability_2","Ability_1"])"},
                   {"unique_nonce", "a1"}};
    const auto first = Post(kAssign, two);
    ASSERT_EQ(Codes(first), "7009 0;");
    const auto& record = first.at(0).as_array().at(2).as_object();
    EXPECT_EQ(record.at("UniqueID"), "starter-1");
    EXPECT_EQ(Engine::Json::Write(record.at("Loadout")), R"(["Ability_2","Ability_1","","",""])");
    EXPECT_EQ(Loadout(), R"(["Ability_2","Ability_1","","",""])");

    // The retry gets the first answer; another list under the same nonce is refused; neither
    // changes anything.
    EXPECT_EQ(Post(kAssign, two), first);
    Form again = two;
    again["ability_ids"] = R"(["Ability_1"])";
    EXPECT_EQ(Codes(Post(kAssign, again)), "7009 -34;");
    EXPECT_EQ(Loadout(), R"(["Ability_2","Ability_1","","",""])");

    // An empty list takes every move off.
    EXPECT_EQ(Codes(Post(kAssign, {{"character_id", "Character_1"}, {"ability_ids", "[]"}})), "7009 0;");
    EXPECT_EQ(Loadout(), R"(["","","","",""])");
}

TEST_F(MoveRoutes, ARefusalKeepsTheListAsItWas) {
    const struct {
        const char* character;
        const char* ids;
        int level;
        const char* codes;
    } cases[] = {
        {"Character_2", R"(["Ability_1"])", 3, "7009 -3001;"},                          // not owned
        {"", R"(["Ability_1"])", 3, "7009 -3001;"},                                     // no character
        {"Character_1", R"(["Ability_9"])", 3, "7009 -3005;"},                          // not its move
        {"Character_1", R"(["PassiveAbility_1"])", 3, "7009 -3005;"},                   // not an equip move
        {"Character_1", R"(["Ability_2"])", 2, "7009 -3005;"},                          // unlocks at level 3
        {"Character_1", R"(["Ability_1","Ability_1"])", 3, "7009 -34;"},                // twice
        {"Character_1", R"(["Ability_1","Ability_2","Ability_1","Ability_2"])", 3, "7009 -34;"}, // past 3 slots
        {"Character_1", R"(["Ability_1",""])", 3, "7009 -34;"},                         // an empty id
        {"Character_1", R"(["Ability_1",7])", 3, "7009 -34;"},                          // not a text
        {"Character_1", R"({"0":"Ability_1"})", 3, "7009 -34;"},                        // not a list
        {"Character_1", "Ability_1", 3, "7009 -34;"},                                   // not JSON
    };
    for (const auto& c : cases) {
        SetStarterLevel(c.level);
        const auto before = Holdings();
        EXPECT_EQ(Codes(Post(kAssign, {{"character_id", c.character}, {"ability_ids", c.ids}})), c.codes)
            << c.character << " " << c.ids;
        EXPECT_EQ(Holdings(), before) << c.ids;
    }
    // Without the list at all.
    SetStarterLevel(3);
    const auto before = Holdings();
    EXPECT_EQ(Codes(Post(kAssign, {{"character_id", "Character_1"}})), "7009 -34;");
    EXPECT_EQ(Holdings(), before);
}

TEST_F(MoveRoutes, ARefusalIsKeptForItsNonce) {
    SetStarterLevel(2);
    const Form locked{{"character_id", "Character_1"}, {"ability_ids", R"(["Ability_2"])"}, {"unique_nonce", "r1"}};
    const auto refused = Post(kAssign, locked);
    ASSERT_EQ(Codes(refused), "7009 -3005;");
    // The move unlocks meanwhile, but the nonce was answered.
    SetStarterLevel(3);
    EXPECT_EQ(Post(kAssign, locked), refused);
    EXPECT_EQ(Loadout(), R"(["Ability_1","",""])");
}

} // namespace
