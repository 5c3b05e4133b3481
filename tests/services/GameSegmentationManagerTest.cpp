// The segmentation switches parsed from the marketing variables the segmentation table declares.
#include <gtest/gtest.h>

#include "engine/util/Log.h"
#include "services/segmentation/GameSegmentationDataManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"

namespace {

class Segmentation : public ::testing::Test {
protected:
    void SetUp() override {
        layer().Reset();
        layer().ClearServedValues();
        GameSegmentationManager::Destroy();
    }
    void TearDown() override { SetUp(); }
    static OrvCore::OrvSegmentationManager& layer() { return OrvCore::OrvSegmentationManager::Instance(); }
    static GameSegmentationManager& game() { return GameSegmentationManager::Instance(); }
    // The declared variables, then the service's values, applied as one update.
    static void Update(std::initializer_list<std::pair<const char*, const char*>> defaults,
                       std::initializer_list<std::pair<const char*, const char*>> served = {}) {
        for (const auto& [name, value] : defaults) {
            layer().AddVariable(name, value);
        }
        for (const auto& [name, value] : served) {
            layer().ServeValue(name, value);
        }
        layer().StartProvider();
        game().OnVariablesUpdated();
    }
};

} // namespace

TEST_F(Segmentation, CommaListsAreTrimmedWithoutRepeatsOrTheIgnoredWord) {
    using List = std::vector<std::string>;
    const struct {
        std::optional<std::string> raw;
        std::optional<std::string_view> ignore;
        List expected;
    } cases[] = {
        {std::nullopt, "None", {}},
        {"", "None", {}},
        {" gate_a , None,gate_a,, GATE_A ,none", "None", {"gate_a", "GATE_A"}},
        {"None", std::nullopt, {"None"}},
        {"b,a,b", std::nullopt, {"b", "a"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameSegmentationManager::ParseCommaDelimited(c.raw, c.ignore), c.expected)
            << c.raw.value_or("<none>");
    }
}

TEST_F(Segmentation, BlueprintVariantsFromTheVariantVariables) {
    const struct {
        const char* name;
        const char* servedMain;   // nullptr: the service keeps the default
        const char* servedSecond; // of "BlueprintID_b", whose default is "Default"
        std::string raw;
        std::vector<std::string> variants;
    } cases[] = {
        {"default only", nullptr, nullptr, "Default", {}},
        {"one variant, the second at its default", "zeta", nullptr, "zeta", {"zeta"}},
        {"two variants sort without regard to case", "zeta", "Alpha", "zeta,Alpha", {"Alpha", "zeta"}},
        {"a second variable repeating the first adds nothing", "zeta", "zeta", "zeta", {"zeta"}},
    };
    for (const auto& c : cases) {
        SetUp();
        layer().AddVariable("BlueprintID", "Default");
        layer().AddVariable("BlueprintID_b", "Default");
        if (c.servedMain) {
            layer().ServeValue("BlueprintID", c.servedMain);
        }
        if (c.servedSecond) {
            layer().ServeValue("BlueprintID_b", c.servedSecond);
        }
        int raised = 0;
        game().OnUpdateBlueprintVariants.Subscribe([&] { ++raised; });
        layer().StartProvider();
        game().OnVariablesUpdated();
        EXPECT_EQ(game().BlueprintVariantsRaw, c.raw) << c.name;
        EXPECT_EQ(game().BlueprintVariants, c.variants) << c.name;
        EXPECT_EQ(raised, 1) << c.name;
        EXPECT_TRUE(game().IsReady) << c.name;
    }
}

TEST_F(Segmentation, VariantsAndGatesStayFixedUntilAReset) {
    Update({{"BlueprintID", "Default"}, {"FeatureGate", "None"}},
           {{"BlueprintID", "v1"}, {"FeatureGate", "age_gate"}});
    ASSERT_EQ(game().BlueprintVariants, std::vector<std::string>{"v1"});
    ASSERT_EQ(game().FeatureGates, std::vector<std::string>{"age_gate"});

    Engine::LogCapture log;
    layer().ServeValue("BlueprintID", "v2");
    layer().ServeValue("FeatureGate", "other_gate");
    game().OnVariablesUpdated();
    EXPECT_EQ(game().BlueprintVariants, std::vector<std::string>{"v1"});
    EXPECT_EQ(game().FeatureGates, std::vector<std::string>{"age_gate"});
    EXPECT_TRUE(log.Contains("Segmentation - ignoring feature gate update: other_gate"));
    EXPECT_TRUE(log.Contains("Segmentation - ignoring blueprint update: v2"));

    game().ResetIsReady();
    game().OnVariablesUpdated();
    EXPECT_EQ(game().BlueprintVariants, std::vector<std::string>{"v2"});
    EXPECT_EQ(game().FeatureGates, std::vector<std::string>{"other_gate"});
}

TEST_F(Segmentation, AgeGateAndConsentParsing) {
    const struct {
        const char* age;
        int parsed;
        const char* consent;
        bool required;
    } cases[] = {
        {"16", 16, "true", true}, {" 13 ", 13, " TRUE ", true}, {"16 years", 0, "yes", false},
        {"", 0, "false", false},  {"-3", -3, "", false},
    };
    for (const auto& c : cases) {
        SetUp();
        Update({{"AgeGate", "0"}, {"GDPR_Consent", "false"}},
               {{"AgeGate", c.age}, {"GDPR_Consent", c.consent}});
        EXPECT_EQ(game().AgeGate, c.parsed) << c.age;
        EXPECT_EQ(game().AdsConsentRequired, c.required) << c.consent;
    }
}

TEST_F(Segmentation, NothingAppliesBeforeTheVariablesHaveLoaded) {
    layer().AddVariable("FeatureGate", "age_gate");
    game().OnVariablesUpdated();
    EXPECT_FALSE(game().IsReady);
    EXPECT_TRUE(game().FeatureGates.empty());
}

TEST_F(Segmentation, TheTableDeclaresItsActiveRowsByName) {
    GameSegmentationDataManager::Instance().Load(std::optional<std::string>(R"([
        {"id": "FeatureGate", "defaultValue": "gate_a", "active": true},
        {"id": "row_2", "name": "AgeGate", "defaultValue": "18", "events": ["store_opened"], "active": true},
        {"id": "BlueprintID", "defaultValue": "retired", "active": false},
        {"id": "NoDefault", "active": true}
    ])"));
    layer().StartProvider();
    game().AddVariablesFromGameSegmentationDataManager();
    EXPECT_EQ(layer().GetAllVariables(), (std::vector<std::string>{"FeatureGate", "AgeGate", "NoDefault"}));
    EXPECT_EQ(layer().GetVariableValue("NoDefault"), "");
    // The variables are applied at once when the service has already answered.
    EXPECT_TRUE(game().IsReady);
    EXPECT_EQ(game().FeatureGates, std::vector<std::string>{"gate_a"});
    EXPECT_EQ(game().AgeGate, 18);
    EXPECT_TRUE(game().BlueprintVariants.empty());
    GameSegmentationDataManager::Instance().Unload();
}
