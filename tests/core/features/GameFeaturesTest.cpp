/*
 * Checks how game features are brought up and how their controllers are wired to the message bus.
 * The manager tests set gates or replace the static list of feature factories, then call
 * Initialize and read back which features exist, in what order, and which were started. The
 * controller tests load a scene with only a bus, construct a controller on it and dispatch JSON
 * messages by hand. Gates, the factory list and the server URL outlive a world, so whatever a test
 * changes there is put back when it ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityFeature.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "game/GameFeatureServerController.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "support/FeatureGateSwitch.h"
#include "fightcard/loadouts/LoadoutsFeature.h"

using namespace Orv::GameFeatures;

namespace {

// Switches exactly these gates on (through the player's segmentation words).
void SetGates(const std::vector<std::string>& on) { Testing::SetFeatureGates(on); }

// Keeps the order of the list, which is what most callers compare.
std::vector<std::string> Ids(const std::vector<GameFeature*>& features) {
    std::vector<std::string> ids;
    for (const GameFeature* f : features) {
        ids.push_back(f->FeatureID());
    }
    return ids;
}

// Puts the game's feature class list back after a test replaced it.
struct FeatureClassesGuard {
    // Copied on construction, so the guard must be declared before the list is replaced. The
    // replacement factories refer to a test's locals and must not stay in the list after it.
    std::vector<GameFeatureManager::Factory> saved = GameFeatureManager::FeatureClasses();
    ~FeatureClassesGuard() { GameFeatureManager::FeatureClasses() = saved; }
};

// Logs its start in a vector owned by the test, which must outlive the manager that starts it.
struct CountingFeature : GameFeature {
    CountingFeature(std::string id, int priority, std::vector<std::string>* started)
        : id_(std::move(id)), priority_(priority), started_(started) {}
    std::string FeatureID() const override { return id_; }
    int LoadingPriority() const override { return priority_; }
    // The priority is part of the entry so that two features with the same ID can be told apart,
    // as "dup#1" and "dup#2".
    void Initialize() override { started_->push_back(id_ + "#" + std::to_string(priority_)); }
    std::string id_;
    int priority_;
    std::vector<std::string>* started_;
};

// Each test makes its own worlds: one world, one manager, one registration.
class GameFeaturesTest : public ::testing::Test {
protected:
    // Gates are held by singletons rather than by the world, so without this they would carry over
    // into the next test.
    void TearDown() override {
        GameSegmentationManager::Instance().FeatureGates.clear();
        GameSegmentationManager::Instance().ResetIsReady();
        FeatureGateDataManager::Instance().Unload();
    }
};

TEST_F(GameFeaturesTest, RegistrationFollowsTheGates) {
    struct Case {
        std::vector<std::string> gates;
        std::vector<std::string> registered; // in registration order
        bool formationsServeLoadouts;
        bool duplicateLogged;
    };
    // Registered even with no gate switched on.
    const std::vector<std::string> always = {"CollapseGame", "event_calendar", "ZumbaloPrototype"};
    // The "formations" gate alone yields a feature under the ID "character_loadouts". With both
    // gates on, two features claim that ID: the later, plain one takes the place of the first and
    // the clash is logged, so formations no longer serve the loadouts.
    const Case cases[] = {
        {{}, always, false, false},
        {{"formations"},
         {"CollapseGame", "event_calendar", "character_loadouts", "ZumbaloPrototype"},
         true,
         false},
        {{"character_loadouts"},
         {"CollapseGame", "event_calendar", "character_loadouts", "ZumbaloPrototype"},
         false,
         false},
        {{"formations", "character_loadouts"},
         {"CollapseGame", "event_calendar", "character_loadouts", "ZumbaloPrototype"},
         false,
         true},
        {{"city", "fightcard", "quest_team_matchups"},
         {"CollapseGame", "city", "event_calendar", "fightcard", "quest_team_matchups", "ZumbaloPrototype"},
         false,
         false},
    };
    for (const Case& c : cases) {
        // A new world for each row brings a new manager; an initialised one would keep the
        // previous row's features.
        Engine::Testing::World w;
        // Gates are read while features are registered, so they have to be set before Initialize.
        SetGates(c.gates);
        Engine::LogCapture log;
        GameFeatureManager* manager = GameFeatureManager::Instance();
        ASSERT_NE(manager, nullptr);
        manager->Initialize();
        std::vector<std::string> ids = Ids(manager->GetFeatures());
        // GetFeatures gives loading order, where the last registered comes first among equals.
        // Reversing it yields registration order as long as no feature has a higher priority than
        // one registered after it.
        std::reverse(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.registered) << c.gates.size();
        // Absent whatever the row's gates are.
        EXPECT_FALSE(manager->HasFeature("RacingGame"));
        EXPECT_FALSE(manager->HasFeature("VarnelloPrototype"));
        if (GameFeature* loadouts = manager->GetFeature("character_loadouts")) {
            // The formations feature passes both casts, since it is also a
            // CharacterLoadoutsFeature; only this first cast tells the two apart.
            EXPECT_EQ(dynamic_cast<FormationsFeature*>(loadouts) != nullptr, c.formationsServeLoadouts);
            EXPECT_NE(dynamic_cast<CharacterLoadoutsFeature*>(loadouts), nullptr);
        }
        // Compared for equality, so a row without a clash also fails if the message appears.
        EXPECT_EQ(log.Contains("feature already registered with ID: character_loadouts"), c.duplicateLogged);
    }
}

TEST_F(GameFeaturesTest, LoadingOrderIsHighestPriorityThenLastRegisteredFirst) {
    {
        // The braces end this world before the second one below is made, as there may be only one
        // at a time.
        Engine::Testing::World w;
        SetGates({"city", "fightcard", "formations", "character_loadouts", "quest_team_matchups"});
        GameFeatureManager* manager = GameFeatureManager::Instance();
        manager->Initialize();
        EXPECT_EQ(Ids(manager->GetFeatures()),
                  (std::vector<std::string>{"ZumbaloPrototype", "quest_team_matchups", "character_loadouts",
                                            "fightcard", "event_calendar", "city", "CollapseGame"}));
    }

    // Declared only here, because the first half needs the game's own list.
    FeatureClassesGuard guard;
    std::vector<std::string> started;
    // Priorities 0, 5, 0, 5 in registration order. The two fives come first with the later one
    // leading, d then b, followed by the zeros in the same manner, c then a.
    GameFeatureManager::FeatureClasses() = {
        [&] { return std::make_unique<CountingFeature>("a", 0, &started); },
        [&] { return std::make_unique<CountingFeature>("b", 5, &started); },
        [&] { return std::make_unique<CountingFeature>("c", 0, &started); },
        [&] { return std::make_unique<CountingFeature>("d", 5, &started); },
    };
    Engine::Testing::World w;
    GameFeatureManager* custom = GameFeatureManager::Instance();
    custom->Initialize();
    EXPECT_EQ(Ids(custom->GetFeatures()), (std::vector<std::string>{"d", "b", "c", "a"}));
}

// Features are created and their IDs settled first, and only the survivors are started.
TEST_F(GameFeaturesTest, ADuplicateIdIsSettledBeforeAnyFeatureStarts) {
    FeatureClassesGuard guard;
    std::vector<std::string> started;
    // Start order differs from loading order: the features start as registered, x, dup, y,
    // although the surviving "dup" has the highest priority and would lead the loading list.
    GameFeatureManager::FeatureClasses() = {
        [&] { return std::make_unique<CountingFeature>("x", 0, &started); },
        [&] { return std::make_unique<CountingFeature>("dup", 1, &started); },
        [&] { return std::make_unique<CountingFeature>("y", 0, &started); },
        [&] { return std::make_unique<CountingFeature>("dup", 2, &started); },
    };
    Engine::Testing::World w;
    Engine::LogCapture log;
    GameFeatureManager* manager = GameFeatureManager::Instance();
    manager->Initialize();
    // A second call must change nothing; were it to start features again, the list below would
    // have more than three entries.
    manager->Initialize();
    // The later feature wins at the first one's place; the dropped one never starts, so it
    // leaves no managers or message handlers behind.
    EXPECT_EQ(started, (std::vector<std::string>{"x#0", "dup#2", "y#0"}));
    EXPECT_EQ(manager->GetFeature("dup")->LoadingPriority(), 2);
    EXPECT_TRUE(log.Contains("feature already registered with ID: dup"));
}

TEST_F(GameFeaturesTest, AskingBeforeInitialisationLogsAndFindsNothing) {
    Engine::Testing::World w;
    SetGates({"city"});
    GameFeatureManager* manager = GameFeatureManager::Instance();
    Engine::LogCapture log;
    // The gate is on, so a null here comes from the missing initialisation and not from the gate.
    EXPECT_EQ(manager->GetFeature("city"), nullptr);
    EXPECT_TRUE(log.Contains("trying to get GameFeature before manager has been initialized!"));
    EXPECT_TRUE(manager->GetFeatures().empty());
    // A separate message from the one above: the plural "GameFeatures" keeps either text from
    // matching the other.
    EXPECT_TRUE(log.Contains("trying to get GameFeatures before manager has been initialized!"));
    EXPECT_FALSE(manager->HasFeature("city"));
    manager->Initialize();
    EXPECT_TRUE(manager->IsInitialized());
    ASSERT_NE(manager->GetFeature("city"), nullptr);
    EXPECT_EQ(manager->GetFeature("city")->PrefixString("x"), "city/x");
}

// ---- server controllers ---------------------------------------------------------------------------

struct TestFeature : GameFeature {
    std::string FeatureID() const override { return "fightcard"; }
    void Initialize() override {}
};

// Maps one method to two messages, and adds a second method whose parameters don't fit a message
// handler.
class TwoTypeController : public GameFeatureServerController {
public:
    // Handler accepts a method of any signature, so the mismatch of OnWrongShape shows up at
    // registration, as a log line, and not when compiling.
    explicit TwoTypeController(GameFeature* feature)
        : GameFeatureServerController(
              feature, {Handler(this, "OnCard", {CommMessageHandler{"join_fight_card", "exit_fight_card"}},
                                &TwoTypeController::OnCard),
                        Handler(this, "OnWrongShape", {CommMessageHandler{"simulate_fight_card"}},
                                &TwoTypeController::OnWrongShape)}) {}
    void OnCard(const std::string& type, OrvCore::MessageCursor) { seen.push_back(type); }
    void OnWrongShape(int) {}
    std::vector<std::string> seen;
};

class ServerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddScene("Bus", [](Engine::Scene&) {
            Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
        });
        world.LoadSceneNow("Bus");
        bus = OrvCore::KQMultiplayer::Instance();
        ASSERT_NE(bus, nullptr);
    }
    // Delivers one message in the form it has inside a reply: name, error code, then optional
    // data. The name must be a string.
    void Dispatch(const std::string& json) {
        auto message = std::make_shared<const Engine::Json::Array>(Engine::Json::Parse(json).as_array());
        std::string type(message->at(0).as_string());
        // The cursor starts at index 1, just past the name, so for ["fightcard/exit_fight_card",
        // -40] the bus reads -40 first.
        bus->UpdateMessagesHandler(type, OrvCore::MessageCursor(message, 1));
    }
    Engine::Testing::World world;
    OrvCore::KQMultiplayer* bus = nullptr;
    TestFeature feature;
};

TEST_F(ServerControllerTest, MarkedMethodsAreRegisteredUnderPrefixedNames) {
    // Has to exist before the controller, whose constructor does the registering and logging.
    Engine::LogCapture log;
    TwoTypeController controller(&feature);
    EXPECT_TRUE(bus->HasCommMessageHandler("fightcard/join_fight_card"));
    EXPECT_TRUE(bus->HasCommMessageHandler("fightcard/exit_fight_card"));
    EXPECT_FALSE(bus->HasCommMessageHandler("fightcard/simulate_fight_card"));
    EXPECT_TRUE(
        log.Contains("'fightcard/simulate_fight_card' message processor method 'OnWrongShape' does not have "
                     "parameter signature (string, List<object>.Enumerator). Ignoring..."));
    Dispatch(R"(["fightcard/join_fight_card", 0, {}])");
    Dispatch(R"(["fightcard/exit_fight_card", 0])");
    EXPECT_EQ(controller.seen,
              (std::vector<std::string>{"fightcard/join_fight_card", "fightcard/exit_fight_card"}));

    // The bus keeps the first handler of a name.
    log.Clear();
    // Same feature and so the same full names, which are already taken by the first controller.
    TwoTypeController second(&feature);
    EXPECT_TRUE(log.Contains("'fightcard/join_fight_card' message has multiple processor methods. Keeping "
                             "first method mapped only..."));
    Dispatch(R"(["fightcard/join_fight_card", 0])");
    // Two messages from before plus this one: the first controller is still the one being called.
    EXPECT_EQ(controller.seen.size(), 3u);
    EXPECT_TRUE(second.seen.empty());
}

TEST_F(ServerControllerTest, ResponseErrors) {
    TwoTypeController controller(&feature);
    Dispatch(R"(["fightcard/join_fight_card", 0])");
    EXPECT_FALSE(controller.CheckMessageResponseError("fightcard/join_fight_card"));
    Engine::LogCapture log;
    Dispatch(R"(["fightcard/exit_fight_card", -40])");
    // Besides answering true, the check writes the log line expected next; the minus sign in it
    // belongs to the code.
    EXPECT_TRUE(controller.CheckMessageResponseError("fightcard/exit_fight_card"));
    EXPECT_TRUE(log.Contains("Error Code-40 : fightcard/exit_fight_card"));
    // A code that is text and not a number counts as no error. It also replaces the -40 kept under
    // the same name, so the latest response decides.
    Dispatch(R"(["fightcard/exit_fight_card", "12"])");
    EXPECT_FALSE(controller.CheckMessageResponseError("fightcard/exit_fight_card"));
}

TEST_F(ServerControllerTest, Urls) {
    TwoTypeController controller(&feature);
    // Only EXPECT checks follow, which don't leave the test, so the restoring line at the end is
    // always reached.
    const std::string saved = OrvCore::HXSettings::SERVER_URL;
    // A trailing slash may be present or missing on the base and on the operation; all four
    // combinations must give the same URL.
    for (const char* base : {"http://127.0.0.1:8080", "http://127.0.0.1:8080/"}) {
        OrvCore::HXSettings::SERVER_URL = base;
        EXPECT_EQ(controller.GetURL("join_fight_card"), "http://127.0.0.1:8080/fightcard/join_fight_card/");
        EXPECT_EQ(controller.GetURL("join_fight_card/"), "http://127.0.0.1:8080/fightcard/join_fight_card/");
    }
    OrvCore::HXSettings::SERVER_URL = saved;
}

} // namespace
