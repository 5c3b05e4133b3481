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
    static void Use(const std::string& table, std::vector<std::string> segmentation) {
        FeatureGateDataManager::Instance().Load(table);
        GameSegmentationManager& s = GameSegmentationManager::Instance();
        s.IsReady = true;
        s.FeatureGates = std::move(segmentation);
    }
};

} // namespace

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
        {"a number names its gate", R"([{"id": "gate_rbe", "a": true}])", {}, "6", true},
        {"segmentation words match exactly", "[]", {"City"}, "city", false},
    };
    for (const auto& c : cases) {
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
    EXPECT_EQ(std::size(Engine::EnumTraits<FeatureGate>::members), 48u);
}

TEST_F(FeatureGates, ActiveGatesKeepTableThenSegmentationOrder) {
    Use(R"([{"id": "city", "a": true}, {"id": "fightcard", "a": true}, {"id": "formations", "a": false}])",
        {"formations", "!city", "bogus_gate"});
    EXPECT_EQ(FeatureGateManager::GetActiveFeatureGates(),
              (std::vector<std::string>{"fightcard", "formations"}));
}

TEST_F(FeatureGates, AskingBeforeReadyLogsAndAnswersFromWhatIsThere) {
    Engine::LogCapture log;
    EXPECT_FALSE(FeatureGateManager::IsReady());
    EXPECT_FALSE(FeatureGateManager::IsFeatureActive(FeatureGate::city));
    EXPECT_TRUE(log.Contains(
        "Feature gate checked before FeatureGateManager is ready. Probably not good idea. gate[city]"));
    EXPECT_TRUE(log.Contains(
        "Feature Switch Checked before Segmentation Variables initialized. Probably not good idea. "
        "gate[!city]"));
    Use(R"([{"id": "city", "a": true}])", {});
    EXPECT_TRUE(FeatureGateManager::IsReady());
}
