// The loadout features against a scripted server: the prefixed requests and messages, the load
// steps (owned formations first), replies with error codes or bad payloads that keep what the
// sets hold, the saved selected index, and the save that is held back while the owned
// formations are unknown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationLayoutDataManager.h"

namespace {

using namespace Orv::GameFeatures;

// Records the requests and answers each with the reply set for its endpoint: the handler of the
// message runs with the payload, then the callback with the outcome.
struct ScriptedServer {
    // The defaults make a success with a null payload, which is what an endpoint without a set
    // reply gives.
    struct Answer {
        int code = 0;
        std::string payload = "null";
    };
    // Each request adds one entry to sent, blocks and parameters, so equal indices belong to the
    // same request. An empty string in the other two stands for "none given".
    std::vector<std::string> sent;         // "<prefix>/<endpoint>"
    std::vector<std::string> blocks;       // the messages the UI waits for
    std::vector<std::string> parameters;   // JSON text of each request's parameters
    std::map<std::string, Answer> answers; // by endpoint
    FeatureServerTransport::Handlers handlers;
    // Set by the newest transport, together with the handlers. When a test creates a second
    // feature, requests from then on are named and answered for that one.
    GameFeature* feature = nullptr;
    int lastCode = 0;
};

class ScriptedTransport : public FeatureServerTransport {
public:
    ScriptedTransport(ScriptedServer& server, GameFeature& feature, Handlers handlers) : server_(server) {
        server_.feature = &feature;
        server_.handlers = std::move(handlers);
    }
    // Everything happens before Request returns, so the tests can check results right after a call
    // without waiting.
    void Request(std::string_view endpoint, const Engine::Json::Object* parameters, OrvCore::MessageCallback callback,
                 std::optional<std::string> blockTillMessage) override {
        const std::string name(endpoint);
        server_.sent.push_back(server_.feature->PrefixString(name));
        server_.blocks.push_back(blockTillMessage ? server_.feature->PrefixString(*blockTillMessage) : "");
        server_.parameters.push_back(parameters ? Engine::Json::Write(*parameters) : "");
        // The answer is copied, so a handler that sends another request cannot change the one in
        // progress. The lookup adds a default answer for an endpoint that has none.
        const ScriptedServer::Answer answer = server_.answers[name];
        // Set before the handlers run, because they may ask the transport whether their message
        // was an error.
        server_.lastCode = answer.code;
        // A message is an array of prefixed name, code and payload. The cursor starts at index 2,
        // so a handler reads the payload first.
        auto message = std::make_shared<Engine::Json::Array>();
        message->emplace_back(server_.feature->PrefixString(name));
        message->emplace_back(answer.code);
        message->emplace_back(Engine::Json::Parse(answer.payload));
        for (auto& [handled, action] : server_.handlers) {
            // Handlers are registered under the bare endpoint name but receive the prefixed one,
            // so the comparison uses the bare name.
            if (handled == name) {
                action(server_.feature->PrefixString(name), OrvCore::MessageCursor(message, 2));
            }
        }
        if (callback) {
            // Zero and positive codes count as success, negative ones as failure. The callback
            // gets no data, because the payload has already gone to the handler.
            callback(answer.code >= 0, nullptr);
        }
    }
    bool CheckMessageResponseError(const std::string&) const override { return server_.lastCode < 0; }
    int MessageErrorCode(const std::string&) const override { return server_.lastCode; }

private:
    ScriptedServer& server_;
};

class LoadoutFeatures : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The factory has to be in place before a test initializes its feature, so that the
        // feature talks to the scripted server. It captures this fixture and is removed again in
        // TearDown.
        FeatureServerTransport::RegisterFactory([this](GameFeature& feature, FeatureServerTransport::Handlers handlers) {
            return std::make_unique<ScriptedTransport>(server, feature, std::move(handlers));
        });
        EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(), std::string("[]"));
        // The layout has two slots, and both formations use it, so a team of either can hold A and
        // B.
        EconomyTest::Reload(FormationLayoutDataManager::Instance(),
                            std::string(R"([{"id": "L2", "s": [{"z": "LeftPost"}, {"z": "RightPost"}]}])"));
        EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
            {"id": "F1", "t": "Normal", "l": "L2", "o": true}, {"id": "F2", "t": "Normal", "l": "L2"}])"));
        // The replies name characters by group, so the player must own one of group A and one of
        // group B for the teams to resolve.
        for (const char* group : {"A", "B"}) {
            auto character = CharacterItem::Create();
            character->ID = std::string(group) + "_1";
            character->SSGroupID = group;
            Res().Characters.push_back(character);
        }
        // All journey lines are kept, unfiltered. A test that compares the whole list therefore
        // also shows that nothing else was logged.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { lines.push_back(line); });
    }
    // The journey subscriber and the factory both capture this fixture and must not outlive it.
    // The court rules are shared between tests, so they go back to their defaults.
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        FeatureServerTransport::RegisterFactory(nullptr);
        CourtCharacters::ResetToDefaults();
    }
    // The steps run in order and their outcomes are ignored, so a failed step does not stop the
    // next. The test with the failed owned list relies on this: the teams are still requested
    // after it.
    void RunLoadSteps(GameFeature& feature) {
        for (auto& step : feature.GetServerLoadSteps()) {
            step([](bool, const Engine::Json::Object*) {});
        }
    }

    ScriptedServer server;
    std::vector<std::string> lines;
    int token = 0;
};

TEST_F(LoadoutFeatures, TheFormationsLoadOwnedFormationsThenTheirTeamsUnderTheirPrefix) {
    FormationsFeature feature;
    feature.Initialize();
    // The feature's ID and its message prefix differ: the ID is "character_loadouts", while its
    // requests go out under "formations/".
    EXPECT_EQ(feature.FeatureID(), "character_loadouts");
    server.answers["get_formations"] = {0, R"([{"formation_id": "F1"}, {"formation_id": "F2"}])"};
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A", "B"], "formation_id": "F2"},
                                             {"item_ids": ["B"], "formation_id": "F1"}])"};
    RunLoadSteps(feature);
    EXPECT_EQ(server.sent, (std::vector<std::string>{"formations/get_formations", "formations/get_loadouts"}));
    EXPECT_EQ(server.blocks, server.sent) << "each request blocks the UI until its own message";
    ASSERT_EQ(feature.FormationsOwned.Items.size(), 2u);
    ASSERT_EQ(feature.Loadouts()->Count(), 2);
    // The server's order is kept, so the team of F2 stays first even though F1 comes first in the
    // owned list.
    EXPECT_EQ(feature.FormationLoadouts()->Items()[0].FormationID, "F2");
    EXPECT_EQ(lines, (std::vector<std::string>{"teams loaded formations formations=2 loadouts=2 selected=0"}));
}

TEST_F(LoadoutFeatures, TheOwnedListMarksTheTablesDefaultFormationAsSeen) {
    // SetUp leaves this table empty, so only this test has a default formation.
    EconomyTest::Reload(EvergreenLoadoutParamDataManager::Instance(),
                        std::string(R"([{"id": "DefaultFormationID", "v": "F1"}])"));
    holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    FormationsFeature feature;
    feature.Initialize();
    server.answers["get_formations"] = {0, R"([{"formation_id": "F1"}, {"formation_id": "F2"}])"};
    feature.FormationServer()->GetOwnedFormations(nullptr);
    // Both formations are owned, but only the default one counts as seen. F2 stays new.
    EXPECT_FALSE(holder->SaveData.PlayerData->IsFormationNew("F1"));
    EXPECT_TRUE(holder->SaveData.PlayerData->IsFormationNew("F2"));
}

TEST_F(LoadoutFeatures, TheSavedIndexWaitsForTheTeamsAndIsClampedToThem) {
    FormationsFeature feature;
    feature.Initialize();
    // The index arrives before there is a team to select, so the feature has to remember it until
    // the teams load.
    feature.LoadClientPlayerData(Engine::Json::Parse(R"({"formations/SelectedLoadoutIndex": 1})").as_object());
    Engine::Json::Object early;
    feature.SaveClientPlayerData(early);
    // Writing 0 here, because the list is still empty, would overwrite the player's choice on the
    // device.
    EXPECT_EQ(Engine::Json::Write(early), R"({"formations/SelectedLoadoutIndex":1})")
        << "a save before the teams arrive keeps the chosen one";
    server.answers["get_formations"] = {0, R"([{"formation_id": "F1"}, {"formation_id": "F2"}])"};
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A"], "formation_id": "F1"}, {"item_ids": ["B"], "formation_id": "F2"}])"};
    RunLoadSteps(feature);
    EXPECT_EQ(feature.Loadouts()->SelectedLoadoutIndex(), 1) << "the restart keeps the chosen team";
    EXPECT_EQ(lines.back(), "teams loaded formations formations=2 loadouts=2 selected=1");
    Engine::Json::Object saved;
    feature.SaveClientPlayerData(saved);
    EXPECT_EQ(Engine::Json::Write(saved), R"({"formations/SelectedLoadoutIndex":1})");

    // An index beyond the list selects the last team.
    feature.LoadClientPlayerData(Engine::Json::Parse(R"({"formations/SelectedLoadoutIndex": 3})").as_object());
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A"], "formation_id": "F1"}])"};
    RunLoadSteps(feature);
    // Comparing addresses shows that the selected team is the list's own item and not an equal
    // copy.
    EXPECT_EQ(feature.Loadouts()->SelectedLoadoutLoadout(), &feature.FormationLoadouts()->Items()[0]);
    EXPECT_EQ(lines.back(), "teams loaded formations formations=2 loadouts=1 selected=0");

    // The plain character loadouts keep theirs under their own prefix.
    CharacterLoadoutsFeature plain;
    plain.Initialize();
    // This feature offers no load steps, so the test requests its teams directly.
    EXPECT_TRUE(plain.GetServerLoadSteps().empty());
    plain.LoadClientPlayerData(Engine::Json::Parse(R"({"character_loadouts/SelectedLoadoutIndex": 2})").as_object());
    // Three teams make the saved index 2 valid, so it is kept without clamping. These teams need
    // no formation.
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A"]}, {"item_ids": ["B"]}, {"item_ids": ["A", "B"]}])"};
    plain.Server()->GetLoadouts(nullptr);
    EXPECT_EQ(server.sent.back(), "character_loadouts/get_loadouts");
    EXPECT_EQ(plain.Loadouts()->SelectedLoadoutIndex(), 2);
}

TEST_F(LoadoutFeatures, BadRepliesKeepWhatTheSetsHold) {
    FormationsFeature feature;
    feature.Initialize();
    server.answers["get_formations"] = {0, R"([{"formation_id": "F1"}])"};
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A", "B"], "formation_id": "F1"}])"};
    // A good load comes first, so there is one owned formation and one team that a bad reply could
    // destroy.
    RunLoadSteps(feature);
    ASSERT_EQ(feature.Loadouts()->Count(), 1);

    // The first and last cases carry a well-formed empty list with an error code, so the code
    // alone must stop it from emptying the set. The two in between report success with an object
    // and a string where a list belongs.
    const struct {
        const char* endpoint;
        ScriptedServer::Answer answer;
    } cases[] = {
        {"get_loadouts", {-34, R"([])"}},
        {"get_loadouts", {0, R"({"item_ids": []})"}},
        {"get_loadouts", {0, R"("text")"}},
        {"get_formations", {-1, R"([])"}},
    };
    for (const auto& c : cases) {
        server.answers[c.endpoint] = c.answer;
        Engine::LogCapture log;
        if (std::string(c.endpoint) == "get_loadouts") {
            feature.Server()->GetLoadouts(nullptr);
        } else {
            feature.FormationServer()->GetOwnedFormations(nullptr);
        }
        // All three checks run after each case, so a bad reply for one set must leave the other
        // alone too.
        EXPECT_EQ(feature.Loadouts()->Count(), 1) << c.endpoint << " " << c.answer.payload;
        EXPECT_EQ(feature.FormationLoadouts()->Items()[0].SlotCount(), 2) << c.answer.payload;
        EXPECT_EQ(feature.FormationsOwned.Items.size(), 1u) << c.answer.payload;
    }
    // Only the last case fails the owned list. The flag records that, although the old items are
    // still there.
    EXPECT_TRUE(feature.FormationsOwned.LoadFailed);
}

TEST_F(LoadoutFeatures, AFailedOwnedListNeitherDropsTheServerTeamsNorLetsASaveDropThem) {
    FormationsFeature feature;
    feature.Initialize();
    server.answers["get_formations"] = {-1, "null"};
    server.answers["get_loadouts"] = {0, R"([{"item_ids": ["A"], "formation_id": "F1"}, {"item_ids": ["B"], "formation_id": "F2"}])"};
    RunLoadSteps(feature);
    ASSERT_EQ(feature.Loadouts()->Count(), 2) << "ownership is unknown, so it rejects no team";
    EXPECT_EQ(lines.back(), "teams loaded formations formations=0 loadouts=2 selected=0");

    // A list without the F2 team is held back; the whole list goes out.
    Engine::Json::Array onlyFirst;
    feature.FormationLoadouts()->SaveToDict(onlyFirst);
    onlyFirst.pop_back();
    // Success starts as true, so the callback must really report false for the check to pass.
    bool called = false, success = true;
    Engine::LogCapture log;
    // While ownership is unknown, a team missing from the list may be missing by mistake. The save
    // is refused locally, the callback still runs, and the log names the formation left out.
    feature.Server()->SaveLoadouts(onlyFirst, [&](bool ok, const Engine::Json::Object*) {
        called = true;
        success = ok;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(success);
    EXPECT_EQ(server.sent.back(), "formations/get_loadouts") << "nothing was sent";
    EXPECT_TRUE(log.Contains("leaves out the server's team of F2"));

    Engine::Json::Array all;
    feature.FormationLoadouts()->SaveToDict(all);
    server.answers["save_loadouts"] = {0, "null"};
    // The full list leaves out none of the server's teams, so it is sent although ownership is
    // still unknown. The callback is optional.
    feature.Server()->SaveLoadouts(all, nullptr);
    EXPECT_EQ(server.sent.back(), "formations/save_loadouts");
    // The list travels as text: "loadouts" is a string that holds JSON, hence the escaped quotes.
    // A team without a costume is written with an explicit null.
    EXPECT_EQ(server.parameters.back(),
              R"({"loadouts":"[{\"item_ids\":[\"A\"],\"formation_id\":\"F1\",\"costume_id\":null},)"
              R"({\"item_ids\":[\"B\"],\"formation_id\":\"F2\",\"costume_id\":null}]"})");
    EXPECT_EQ(lines.back(), "teams saved formations loadouts=2 selected=0");
}

TEST_F(LoadoutFeatures, ARefusedSaveIsReportedWithItsCode) {
    FormationsFeature feature;
    feature.Initialize();
    server.answers["save_loadouts"] = {-2902, "null"};
    bool success = true;
    // No server teams were loaded, so an empty list leaves none out and the request does go out.
    // The refusal comes from the server, and its code ends up in the only journey line.
    feature.Server()->SaveLoadouts(Engine::Json::Array(), [&](bool ok, const Engine::Json::Object*) { success = ok; });
    EXPECT_FALSE(success);
    EXPECT_EQ(lines, (std::vector<std::string>{"teams save refused -2902"}));
}

} // namespace
