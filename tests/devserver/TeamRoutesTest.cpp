// The player's teams on the devserver: the formations owned from the start, the stored lists of
// both loadout kinds, and saves that replace a list only when every loadout passes; a refusal
// leaves the stored teams as they were, and a repeated nonce gets the first answer.
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

#include <string>

namespace {

using Form = std::map<std::string, std::string>;

class TeamRoutes : public DevserverTest::SignedSession {
protected:
    // "<type> <code>;" for each message.
    static std::string Codes(const Engine::Json::Array& reply) {
        std::string out;
        for (const auto& m : reply) {
            out += std::string(m.as_array().at(0).as_string()) + " " + Engine::Json::Write(m.as_array().at(1)) + ";";
        }
        return out;
    }
    // The payload of the reply's only message, as JSON text.
    static std::string Payload(const Engine::Json::Array& reply) {
        return reply.size() == 1 && reply.at(0).as_array().size() > 2 ? Engine::Json::Write(reply.at(0).as_array().at(2))
                                                                       : std::string("none");
    }
    std::string Stored(const std::string& feature) { return Payload(Post("/" + feature + "/get_loadouts/", {})); }
    Engine::Json::Object Holdings() {
        Post("/qf_userdata/get_all_user_currency/", {});
        return Engine::Json::Parse(*server->Store().Get("holdings:p1")).as_object();
    }
    void OwnAlso(const char* characterId) {
        auto h = Holdings();
        Engine::Json::Object character;
        character["ID"] = characterId;
        character["UniqueID"] = std::string("extra-") + characterId;
        h["characters"].as_array().emplace_back(std::move(character));
        server->Store().Put("holdings:p1", Engine::Json::Write(h));
    }
};

constexpr const char* kTeam = R"([{"item_ids":["SSGroup_1"],"formation_id":"Formation_Balanced","costume_id":null}])";

TEST_F(TeamRoutes, ANewPlayerOwnsTheStartingFormationsAndNoTeams) {
    EXPECT_EQ(Payload(Post("/formations/get_formations/", {})), R"([{"formation_id":"Formation_Balanced"}])");
    EXPECT_EQ(Stored("formations"), "[]");
    EXPECT_EQ(Stored("character_loadouts"), "[]");
}

TEST_F(TeamRoutes, ASavedListIsAnsweredAgainAndKeptPerKind) {
    const Form save{{"loadouts", kTeam}, {"unique_nonce", "s1"}};
    const auto first = Post("/formations/save_loadouts/", save);
    EXPECT_EQ(Codes(first), "formations/save_loadouts 0;");
    EXPECT_EQ(Stored("formations"), R"([{"item_ids":["SSGroup_1"],"formation_id":"Formation_Balanced","costume_id":null}])");
    EXPECT_EQ(Stored("character_loadouts"), "[]") << "the kinds keep their own lists";

    // The retry gets the first answer; another list under the same nonce is refused; neither
    // changes the stored list.
    EXPECT_EQ(Post("/formations/save_loadouts/", save), first);
    Form other = save;
    other["loadouts"] = "[]";
    EXPECT_EQ(Codes(Post("/formations/save_loadouts/", other)), "formations/save_loadouts -34;");
    EXPECT_EQ(Stored("formations"), R"([{"item_ids":["SSGroup_1"],"formation_id":"Formation_Balanced","costume_id":null}])");

    // The plain character loadouts have no formation to check.
    EXPECT_EQ(Codes(Post("/character_loadouts/save_loadouts/", {{"loadouts", R"([{"item_ids":["SSGroup_1"]}])"}})),
              "character_loadouts/save_loadouts 0;");
    EXPECT_EQ(Stored("character_loadouts"), R"([{"item_ids":["SSGroup_1"]}])");
}

TEST_F(TeamRoutes, ASaveWithOneBadLoadoutIsRefusedAndKeepsTheStoredTeams) {
    OwnAlso("Character_2");
    ASSERT_EQ(Codes(Post("/formations/save_loadouts/", {{"loadouts", kTeam}})), "formations/save_loadouts 0;");
    const std::string kept = Stored("formations");
    const struct {
        const char* loadouts;
        const char* codes;
    } cases[] = {
        // A character the player does not own, after a good loadout.
        {R"([{"item_ids":["SSGroup_1","SSGroup_2"],"formation_id":"Formation_Balanced"},
             {"item_ids":["SSGroup_3"],"formation_id":"Formation_Balanced"}])",
         "formations/save_loadouts -2902;"},
        // The same character twice.
        {R"([{"item_ids":["SSGroup_1","SSGroup_2","SSGroup_1"],"formation_id":"Formation_Balanced"}])",
         "formations/save_loadouts -34;"},
        // A formation the player does not own, and one that does not exist.
        {R"([{"item_ids":["SSGroup_2"],"formation_id":"Formation_Perimeter"}])", "formations/save_loadouts -2902;"},
        {R"([{"item_ids":["SSGroup_2"],"formation_id":"Formation_Nowhere"}])", "formations/save_loadouts -2902;"},
        // More slots than the layout has.
        {R"([{"item_ids":["SSGroup_1",null,null,null,null,null],"formation_id":"Formation_Balanced"}])",
         "formations/save_loadouts -34;"},
        // Not a list of loadouts.
        {R"({"item_ids":["SSGroup_1"]})", "formations/save_loadouts -34;"},
        {R"([{"item_ids":"SSGroup_1","formation_id":"Formation_Balanced"}])", "formations/save_loadouts -34;"},
        {"not json", "formations/save_loadouts -34;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Codes(Post("/formations/save_loadouts/", {{"loadouts", c.loadouts}})), c.codes) << c.loadouts;
        EXPECT_EQ(Stored("formations"), kept) << c.loadouts;
    }
    EXPECT_EQ(Codes(Post("/formations/save_loadouts/", {})), "formations/save_loadouts -34;");
    EXPECT_EQ(Stored("formations"), kept);
}

} // namespace
