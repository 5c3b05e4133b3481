// The tiered speedometer: one bar per speed tier, sized from the tiers, filled over each tier's
// range and drawn locked above the racer's tier.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "modes/racing/hud/RaceHudWidgets.h"

namespace {

const Engine::Color kUnlocked{0, 1, 0, 1};
const Engine::Color kLocked{0.2f, 0.2f, 0.2f, 1};

class RaceSpeedometer : public ::testing::Test {
protected:
    // A speedometer 50 high and 100 wide in all, with a bar template of a fill and a background.
    ZUUISpeedometer* Make(bool withTemplate = true) {
        Engine::GameObject* go = Engine::GameObject::Create("Speedometer");
        auto* rect = go->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({100, 50});
        auto* meter = go->AddComponent<ZUUISpeedometer>();
        meter->totalBarWidth = 100;
        meter->minTierBarHeightPercent = 0.5f;
        meter->unlockedSpeedTierColor = kUnlocked;
        meter->lockedSpeedTierColor = kLocked;
        if (withTemplate) {
            Engine::GameObject* bar = Engine::GameObject::Create("TierBar", go->transform());
            bar->AddComponent<Engine::RectTransform>();
            auto* script = bar->AddComponent<ZUUISpeedometerTierBar>();
            Engine::GameObject* bg = Engine::GameObject::Create("BG", bar->transform());
            script->fillBG.Reset(bg->AddComponent<Engine::Image>());
            Engine::GameObject* fill = Engine::GameObject::Create("Fill", bar->transform());
            script->fillBar.Reset(fill->AddComponent<Engine::Image>());
            bar->SetActive(false);
            meter->speedTierBarPrefab.Reset(script);
        }
        return meter;
    }
    static Engine::Vector2 Size(const ZUUISpeedometerTierBar& bar) {
        return dynamic_cast<const Engine::RectTransform*>(bar.transform())->sizeDelta();
    }

    Engine::Testing::World world;
};

TEST_F(RaceSpeedometer, BarsTakeTheirTiersShareOfTheWidthAndGrowTowardsTheTop) {
    ZUUISpeedometer* meter = Make();
    meter->Init({100, 200, 400});
    ASSERT_EQ(meter->tierBars.size(), 3u);
    const float widths[] = {25, 25, 50};
    const float heights[] = {25, 37.5f, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(Size(*meter->tierBars[i]).x, widths[i]) << i;
        EXPECT_FLOAT_EQ(Size(*meter->tierBars[i]).y, heights[i]) << i;
        EXPECT_TRUE(meter->tierBars[i]->gameObject()->activeSelf());
    }

    meter->UpdateSpeed(150, 200, 400, 1);
    const float fills[] = {1, 0.5f, 0};
    const Engine::Color backgrounds[] = {kUnlocked, kUnlocked, kLocked};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(meter->tierBars[i]->fillBar->fillAmount(), fills[i]) << i;
        EXPECT_EQ(meter->tierBars[i]->fillBar->color(), meter->speedTierFillColor) << i;
        EXPECT_EQ(meter->tierBars[i]->fillBG->color(), backgrounds[i]) << i;
    }

    // A new set of tiers replaces the bars.
    meter->Init({300});
    world.Step();
    ASSERT_EQ(meter->tierBars.size(), 1u);
    EXPECT_FLOAT_EQ(Size(*meter->tierBars[0]).x, 100);
    EXPECT_FLOAT_EQ(Size(*meter->tierBars[0]).y, 50) << "a single tier has the full height";
}

TEST_F(RaceSpeedometer, HostileTiersGiveNoBarsOrEmptyOnes) {
    // No tiers, or no template: no bars.
    ZUUISpeedometer* meter = Make();
    meter->Init({});
    EXPECT_TRUE(meter->tierBars.empty());
    ZUUISpeedometer* bare = Make(false);
    bare->Init({100, 200});
    EXPECT_TRUE(bare->tierBars.empty());
    bare->UpdateSpeed(50, 100, 200, 0);

    // A top tier of 0 or less sizes every bar 0 wide; a tier no higher than the one before fills 0.
    for (const std::vector<float>& tiers : {std::vector<float>{0, 0}, std::vector<float>{50, -10}}) {
        meter->Init(tiers);
        ASSERT_EQ(meter->tierBars.size(), 2u);
        for (const auto& bar : meter->tierBars) {
            EXPECT_FLOAT_EQ(Size(*bar).x, 0);
        }
        meter->UpdateSpeed(30, 0, 0, 0);
        EXPECT_FLOAT_EQ(meter->tierBars[1]->fillBar->fillAmount(), 0);
    }
}

} // namespace
