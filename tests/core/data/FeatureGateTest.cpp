/*
 * Checks how a gate's answer is built from two singletons: the JSON rows in FeatureGateDataManager
 * and the word list in GameSegmentationManager. The fixture empties both around a test, and Use
 * fills both before a question is asked. Questions then go through FeatureGateManager, by text or
 * by enum value, and the tests compare the answer, the list of active gates and the logged errors.
 * Text is parsed to one enum member first, so several cases exist to show that numbers and comma
 * lists do not get through.
 */
#include <gtest/gtest.h>

#include "core/features/FeatureGateDataManager.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Log.h"
#include "services/segmentation/GameSegmentationManager.h"

namespace {

class FeatureGates : public ::testing::Test {
protected:
    void SetUp() override {
        GameSegmentationManager::Destroy();
        FeatureGateDataManager::Instance().Unload();
    }
    void TearDown() override {
        GameSegmentationManager::Destroy();
        FeatureGateDataManager::Instance().Unload();
    }
    // A second call replaces what the first one set, rows and words alike. IsReady is set by hand
    // because no real segmentation data arrives in these tests.
    static void Use(const std::string& table, std::vector<std::string> segmentation) {
        FeatureGateDataManager::Instance().Load(table);
        GameSegmentationManager& s = GameSegmentationManager::Instance();
        s.IsReady = true;
        s.FeatureGates = std::move(segmentation);
    }
};

} // namespace

// The rule behind the rows: a final row ("f" true) decides alone; otherwise "!city" beats "city",
// either word beats the row, and the row's "a" stands when neither word is there. With no row and
// no word the gate is off.
TEST_F(FeatureGates, TableAndSegmentation) {
    struct Case {
        const char* what;
        const char* table;
        std::vector<std::string> segmentation;
        const char* gate;
        bool on;
    } cases[] = {
        {"table on, not final, segmentation off",
         R"([{"id": "city", "a": true, "f": false}])",
         {"!city"},
         "city",
         false},
        {"table on and final wins", R"([{"id": "city", "a": true, "f": true}])", {"!city"}, "city", true},
        {"table off and final wins", R"([{"id": "city", "a": false, "f": true}])", {"city"}, "city", false},
        {"no row, segmentation on", "[]", {"city"}, "city", true},
        {"no row, segmentation on and off", "[]", {"city", "!city"}, "city", false},
        {"no row, nothing", "[]", {"formations"}, "city", false},
        {"table value stands", R"([{"id": "city", "a": true}])", {}, "city", true},
        {"none is never on", R"([{"id": "none", "a": true, "f": true}])", {"none"}, "none", false},
        {"the text form ignores case", R"([{"id": "gate_rbe", "a": true}])", {}, "Gate_RBE", true},
        {"row IDs match exactly", R"([{"id": "Gate_RBE", "a": true}])", {}, "gate_rbe", false},
        {"a number names no gate", R"([{"id": "gate_rbe", "a": true}])", {}, "6", false},
        {"segmentation words match exactly", "[]", {"City"}, "city", false},
    };
    for (const auto& c : cases) {
        // gtest runs SetUp once per test, not once per row of this loop, so each case resets the
        // singletons itself.
        SetUp();
        Use(c.table, c.segmentation);
        EXPECT_EQ(FeatureGateManager::IsFeatureActive(std::string_view(c.gate)), c.on) << c.what;
    }
}

TEST_F(FeatureGates, NamesThatAreNoGate) {
    Use(R"([{"id": "city", "a": true}])", {});
    Engine::LogCapture log;
    EXPECT_FALSE(FeatureGateManager::IsFeatureActive(std::string_view("no_such_gate")));
    EXPECT_TRUE(log.Contains("DATA ERROR: feature gate is not defined: no_such_gate, "));
    EXPECT_EQ(FeatureGateManager::ParseFeatureGate("99"), FeatureGate::none);
    EXPECT_EQ(FeatureGateManager::ParseFeatureGate("TOUCH_STEERING"), FeatureGate::touch_steering);
    EXPECT_EQ(Engine::EnumToString(FeatureGate::touch_steering), "touch_steering");
    EXPECT_EQ(static_cast<int>(FeatureGate::touch_steering), 47);
    // Adding or removing a gate changes this count, so the number has to be updated together with
    // the enum.
    EXPECT_EQ(std::size(Engine::EnumTraits<FeatureGate>::members), 48u);
}

// Only a member's name (any letter case) is a gate. Gates are no flags, so a list of names must not
// combine into a third gate, and a number must not stand for one.
TEST_F(FeatureGates, TextFormIsOneNameIgnoringCase) {
    const struct {
        const char* text;
        FeatureGate gate;
    } cases[] = {
        {"gate_rbe", FeatureGate::gate_rbe},
        {"GATE_rbe", FeatureGate::gate_rbe},
        {"chatv2", FeatureGate::chatV2},
        {"none", FeatureGate::none},
        {"6", FeatureGate::none},
        {"+6", FeatureGate::none},
        {"0", FeatureGate::none},
        {" gate_rbe", FeatureGate::none},
        {"gate_rbe ", FeatureGate::none},
        {"gate_faction_security,gate_pvp_v2_update", FeatureGate::none}, // 1|2 would be chatV2
        {"city,gate_rbe", FeatureGate::none},                            // 22|6 would be city
        {"city, city", FeatureGate::none},
        {"", FeatureGate::none},
        {"  ", FeatureGate::none},
    };
    for (const auto& c : cases) {
        // A fresh capture per row keeps an error logged for an earlier text from satisfying this
        // row's check.
        Engine::LogCapture log;
        EXPECT_EQ(FeatureGateManager::ParseFeatureGate(c.text), c.gate) << '"' << c.text << '"';
        // "none" is a member's name, so it parses to none without an error; the other texts that
        // give none must log one. The trailing ", " in the expected message marks where the text
        // ends, which also makes the empty text checkable.
        const bool named = std::string_view(c.text) == "none";
        EXPECT_EQ(log.Contains("DATA ERROR: feature gate is not defined: " + std::string(c.text) + ", "),
                  c.gate == FeatureGate::none && !named)
            << '"' << c.text << '"';
    }
    // Asked by text, a list that would OR to an open gate stays off.
    Use(R"([{"id": "chatV2", "a": true, "f": true}, {"id": "city", "a": true, "f": true}])", {});
    EXPECT_FALSE(
        FeatureGateManager::IsFeatureActive(std::string_view("gate_faction_security,gate_pvp_v2_update")));
    EXPECT_FALSE(FeatureGateManager::IsFeatureActive(std::string_view("city,gate_rbe")));
    // 22 is the value of city, whose row is on and final here, so a false answer shows that the
    // digits were refused, not that the gate was closed.
    EXPECT_FALSE(FeatureGateManager::IsFeatureActive(std::string_view("22")));
    EXPECT_TRUE(FeatureGateManager::IsFeatureActive(std::string_view("CITY")));
}

TEST_F(FeatureGates, ActiveGatesKeepTableThenSegmentationOrder) {
    Use(R"([{"id": "city", "a": true}, {"id": "fightcard", "a": true}, {"id": "formations", "a": false}])",
        {"formations", "!city", "bogus_gate"});
    // city is on in the table but "!city" removes it; formations is off in the table but its word
    // turns it on; bogus_gate names no member and is left out.
    EXPECT_EQ(FeatureGateManager::GetActiveFeatureGates(),
              (std::vector<std::string>{"fightcard", "formations"}));

    // Segmentation entries that are a number or a list are no gate names, even where the number or
    // the OR of the list is an open gate.
    Use(R"([{"id": "chatV2", "a": true}, {"id": "gate_rbe", "a": true}])",
        {"gate_faction_security,gate_pvp_v2_update", "6", "Gate_RBE"});
    // Segmentation entries keep their own spelling and are compared by exact letters, so Gate_RBE
    // is listed beside the table's gate_rbe.
    EXPECT_EQ(FeatureGateManager::GetActiveFeatureGates(),
              (std::vector<std::string>{"chatV2", "gate_rbe", "Gate_RBE"}));
}

TEST_F(FeatureGates, AskingBeforeReadyLogsAndAnswersFromWhatIsThere) {
    Engine::LogCapture log;
    EXPECT_FALSE(FeatureGateManager::IsReady());
    // Nothing has been loaded since SetUp, so the answer is false, and the one question logs a
    // message for each of the two sources.
    EXPECT_FALSE(FeatureGateManager::IsFeatureActive(FeatureGate::city));
    EXPECT_TRUE(log.Contains(
        "Feature gate checked before FeatureGateManager is ready. Probably not good idea. gate[city]"));
    EXPECT_TRUE(log.Contains(
        "Feature Switch Checked before Segmentation Variables initialized. Probably not good idea. "
        "gate[!city]"));
    Use(R"([{"id": "city", "a": true}])", {});
    EXPECT_TRUE(FeatureGateManager::IsReady());
}
