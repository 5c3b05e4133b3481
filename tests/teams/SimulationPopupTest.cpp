// The simulation popup: the count stays within 1 to 100 with the buttons at the ends greyed, the
// simulate button names the count and stays off while nothing answers a simulation, the results
// step, and the ability chances read from their texts.
#include <gtest/gtest.h>

#include <string>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "teams/simulation/SimulationPopupScreen.h"
#include "ui/tweens/UITweenController.h"
#include "ui/popups/BannerController.h"
#include "ui/popups/PopupFrameController.h"

namespace {

class SimulationPopup : public ::testing::Test {
protected:
    SimulationPopup() {
        SimulationPopupScreen::RegisterTemplate();
        Engine::GameObject* made = Engine::Instantiate(Engine::Resources::Load(SimulationPopupScreen::kTemplatePath));
        made->SetActive(true);
        popup = made->GetComponent<SimulationPopupScreen>();
        popup->StartRoutine(popup->PushRoutine(std::make_shared<UIScreen::ScreenInfo>()));
        world.Step(2);
    }
    static bool Grey(const Engine::Ref<Engine::Button>& button) {
        return !button->interactable() &&
               button->gameObject()->GetComponentInChildren<Engine::Image>()->color().r < 0.7f;
    }
    Engine::Testing::World world;
    SimulationPopupScreen* popup = nullptr;
};

TEST_F(SimulationPopup, TheCountStaysWithinItsBoundsAndTheEndButtonsAreGrey) {
    const struct {
        int asked, count;
        bool minusGrey, plusGrey;
    } cases[] = {{0, 1, true, false}, {1, 1, true, false}, {5, 5, false, false}, {100, 100, false, true},
                 {101, 100, false, true}, {-7, 1, true, false}};
    for (const auto& c : cases) {
        popup->ChangeSimCount(c.asked);
        EXPECT_EQ(popup->numGames, c.count) << c.asked;
        EXPECT_EQ(Grey(popup->minusButton), c.minusGrey) << c.asked;
        EXPECT_EQ(Grey(popup->plusButton), c.plusGrey) << c.asked;
        EXPECT_EQ(popup->val_SimLabel->text(), OrvCore::OrvLocalization::Get("!!SIM") + " x" + std::to_string(c.count));
        EXPECT_TRUE(popup->simCosts.empty());
    }
    popup->ChangeSimCount(1);
    popup->OnClickMinus();
    EXPECT_EQ(popup->numGames, 1);
    popup->OnClickPlus();
    EXPECT_EQ(popup->numGames, 2);
}

TEST_F(SimulationPopup, SimulatingStaysOffUntilARequestAnswersItAndTheResultsStepShowsTheScroller) {
    EXPECT_EQ(popup->val_Title->text(), OrvCore::OrvLocalization::Get("!!SIM_POPUP_TITLE"));
    EXPECT_FALSE(popup->simButton->interactable());
    popup->OnClickSim();
    world.Step(2);
    EXPECT_FALSE(popup->simulating) << "no banner that nothing would end";
    popup->ChangeSimCount(3);
    popup->TEST_SimCallback = true;
    world.Step(2);
    EXPECT_FALSE(popup->headerBlock->activeSelf());
    EXPECT_TRUE(popup->scrollerBlock->activeSelf());
    EXPECT_TRUE(popup->collectButtonBlock->activeSelf());
}

TEST(SimulationScroll, TheRevealEasesInThenOut) {
    const struct {
        float b, value;
    } cases[] = {{0, 0}, {0.5f, 0.125f}, {1, 0.5f}, {1.5f, 0.875f}, {2, 1}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(SimulationPopupScreen::EasedScroll(c.b), c.value) << c.b;
    }
}

TEST(SimulationAbilityInfo, TheChanceIsTheNumberAfterTheColonElseTwenty) {
    const struct {
        const char* text;
        const char* id;
        float probability;
    } cases[] = {{"Move_1:35", "Move_1", 35}, {"Move_1", "Move_1", 20}, {"Move_1:lots", "Move_1", 20},
                 {"Move_1:", "Move_1", 20}, {"Move_1:2.5:9", "Move_1", 20}};
    for (const auto& c : cases) {
        SimulationAbilityInfo info;
        info.Populate(c.text);
        EXPECT_EQ(info.abilityID, c.id) << c.text;
        EXPECT_FLOAT_EQ(info.probability, c.probability) << c.text;
    }
    SimulationAbilityInfo low, high;
    low.Populate("A:10");
    high.Populate("B:30");
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
}

} // namespace
