// The war score panel of a feud match: one line per scored metric of the feud's scoring rows, the
// total counted up line by line and multiplied at the end; the server's own war score is not shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudScoringDataManager.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

class WarScorePanel : public ::testing::Test {
protected:
    WarScorePanel() {
        auto& table = FactionFeudScoringDataManager::Instance();
        table.Unload();
        table.Load(std::string(R"([
          {"FactionFeudScoringID": "Feud", "Parameter": "FW_Damage", "InValue": 100, "OutValue": 10},
          {"FactionFeudScoringID": "Feud", "Parameter": "FW_DefeatOpponent", "InValue": 1, "OutValue": 10},
          {"FactionFeudScoringID": "Feud", "Parameter": "FW_GemMatchBonus", "InValue": 4, "OutValue": 10},
          {"FactionFeudScoringID": "Feud", "Parameter": "FW_GemMatchBonus", "InValue": 3, "OutValue": 10},
          {"FactionFeudScoringID": "Feud", "Parameter": "FW_Unknown", "InValue": 1, "OutValue": 10},
          {"FactionFeudScoringID": "Other", "Parameter": "FW_GemMatchBonus", "InValue": 5, "OutValue": 10}])"));
        FactionFeudManager::Instance().curFactionFeud = std::make_shared<FactionFeudData>();
        FactionFeudManager::Instance().curFactionFeud->scoringID = "Feud";
        PostMatchWarScoreRewardsScript::RegisterTemplates();
    }
    ~WarScorePanel() override {
        FactionFeudManager::Instance().Clear();
        UIPrefabs::Paths.erase(PostMatchWarScoreRewardsScript::PREFAB_NAME);
    }

    PostMatchWarScoreRewardsScript* Panel() {
        return PostMatchWarScoreRewardsScript::CreatePostMatchWarScoreRewards(
            Engine::GameObject::Create("Root")->transform());
    }
    // Runs the reveal to its end; the seconds it took.
    float Reveal(PostMatchWarScoreRewardsScript* panel) {
        auto handle = panel->StartRoutine(panel->RevealSequence());
        float t = 0;
        while (handle.IsRunning() && t < 30) {
            world.Step(1, 1.0f / 60.0f);
            t += 1.0f / 60.0f;
        }
        return t;
    }
    Engine::Testing::World world;
};

TEST_F(WarScorePanel, TheLinesAreTheScoredMetricsAndTheTotalTheirSumTimesTheMultiplier) {
    const struct {
        const char* what;
        const char* breakdown;
        std::size_t lines;
        const char* multiplier;
        const char* total;
    } cases[] = {
        {"three metrics and a multiplier",
         R"({"damage_score": 120, "ss_defeat_score": 30, "match_4_score": 10, "match_5_score": 99, "score_multiplier": 1.5})",
         3, "x1.5", "240"},
        {"a multiplier of exactly 1 multiplies nothing", R"({"damage_score": 50, "score_multiplier": 1})", 1, "x1", "50"},
        {"without a multiplier", R"({"damage_score": 50, "ss_defeat_score": 5})", 2, "x0", "55"},
        {"all scores 0", R"({"damage_score": 0, "ss_defeat_score": 0, "score_multiplier": 2})", 0, "x2", "0"},
        {"negative and unreadable scores", R"({"damage_score": -40, "ss_defeat_score": "lots", "match_4_score": 7})", 1,
         "x0", "7"},
    };
    for (const auto& c : cases) {
        auto* panel = Panel();
        ASSERT_NE(panel, nullptr);
        panel->Populate(1234, Engine::Json::Parse(c.breakdown).as_object());
        EXPECT_EQ(panel->metricTiles.size(), c.lines) << c.what;
        EXPECT_EQ(panel->val_Multiplier->text(), c.multiplier) << c.what;
        EXPECT_EQ(panel->val_TotalAmt->text(), "0") << c.what;
        Reveal(panel);
        EXPECT_EQ(panel->val_TotalAmt->text(), c.total) << c.what << ": the server's 1234 is not shown";
    }
}

TEST_F(WarScorePanel, TheRevealTakesItsStepsAndTheMultiplierStepOnlyAboveOne) {
    // Per line 0.2 s and a 0.5 s count; then 0.1 s, and with a multiplier 0.6 s and a 0.5 s count.
    const struct {
        const char* breakdown;
        float seconds;
    } cases[] = {
        {R"({"damage_score": 10})", 0.7f + 0.1f + 0.2f},
        {R"({"damage_score": 10, "ss_defeat_score": 5, "score_multiplier": 2})", 1.4f + 0.1f + 0.6f + 0.5f + 0.2f},
    };
    for (const auto& c : cases) {
        auto* panel = Panel();
        panel->Populate(std::nullopt, Engine::Json::Parse(c.breakdown).as_object());
        EXPECT_NEAR(Reveal(panel), c.seconds, 0.05f) << c.breakdown;
    }
}

// The screens make the panel by its name in the shared registry: a registry read again from its
// files has lost the name until the templates are registered again.
TEST_F(WarScorePanel, ThePanelIsMadeByItsRegistryName) {
    UIPrefabs::Paths.erase(PostMatchWarScoreRewardsScript::PREFAB_NAME);
    EXPECT_EQ(Panel(), nullptr);
    PostMatchWarScoreRewardsScript::RegisterTemplates();
    EXPECT_EQ(UIPrefabs::Paths.at("battle_postMatchWarScoreRewards"),
              PostMatchWarScoreRewardsScript::kTemplatePath);
    auto* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(WarScorePanel, TheRevealPlaysEachLinesTweenAndTheMultipliersOnlyAboveOne) {
    const struct {
        const char* breakdown;
        int multiplierPlays;
    } cases[] = {
        {R"({"damage_score": 10, "ss_defeat_score": 5, "score_multiplier": 2})", 1},
        {R"({"damage_score": 10, "ss_defeat_score": 5, "score_multiplier": 1})", 0},
    };
    for (const auto& c : cases) {
        auto* panel = Panel();
        panel->Populate(std::nullopt, Engine::Json::Parse(c.breakdown).as_object());
        ASSERT_EQ(panel->metricTiles.size(), 2u);
        auto handle = panel->StartRoutine(panel->RevealSequence());
        // The first line fades in as the reveal starts, the second only after the first's count.
        world.Step(1, 0.1f);
        EXPECT_EQ(panel->metricTiles[0]->RevealTween->timesPlayed, 1) << c.breakdown;
        EXPECT_EQ(panel->metricTiles[1]->RevealTween->timesPlayed, 0) << c.breakdown;
        for (int i = 0; i < 100 && handle.IsRunning(); ++i) {
            world.Step(1, 0.1f);
        }
        EXPECT_EQ(panel->metricTiles[1]->RevealTween->timesPlayed, 1) << c.breakdown;
        EXPECT_EQ(panel->RevealMultiplierTween->timesPlayed, c.multiplierPlays) << c.breakdown;
    }
}

// Each frame of a count adds that frame's time before it shows the blend, and the count ends in the
// frame after the one that showed the end value.
TEST_F(WarScorePanel, TheCountUpMovesInItsFirstFrameAndEndsTheFrameAfterItReachesTheEnd) {
    auto* panel = Panel();
    panel->Populate(std::nullopt, std::nullopt);
    world.Step(1, 0.1f);
    std::vector<std::string> shown;
    auto handle = panel->StartRoutine(panel->CountUpSequence(0, 100));
    shown.push_back(panel->val_TotalAmt->text());
    int frames = 0;
    while (handle.IsRunning() && frames < 20) {
        world.Step(1, 0.1f);
        ++frames;
        if (handle.IsRunning()) {
            shown.push_back(panel->val_TotalAmt->text());
        }
    }
    // 0.1 s frames over 0.5 s: 20, 40, 60, 80, 100, then one more frame.
    EXPECT_EQ(shown, (std::vector<std::string>{"20", "40", "60", "80", "100"}));
    EXPECT_EQ(frames, 5);
}

TEST_F(WarScorePanel, NoBreakdownMakesNoLinesAndLeavesTheMultiplierText) {
    auto* panel = Panel();
    panel->val_Multiplier->SetText("x?");
    panel->Populate(500, std::nullopt);
    EXPECT_TRUE(panel->metricTiles.empty());
    EXPECT_EQ(panel->val_TotalAmt->text(), "0");
    EXPECT_EQ(panel->val_Multiplier->text(), "x?");
}

} // namespace
