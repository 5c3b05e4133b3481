// The age gate's OK caption on the code-built front end: grey while no age is entered, white again
// once one is, tinted by the button's colour controller as the button's state changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "home/MenusFixture.h"
#include "startup/AgeGateController.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/ButtonColorController.h"

namespace {

class AgeGateOkTint : public MenusTest::MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        BuildFrontEnd();
    }
};

} // namespace

TEST_F(AgeGateOkTint, TheCaptionGreysWhileNoAgeIsEnteredAndComesBackWithOne) {
    AgeGateController::ShowAgeGatePopup(false);
    Settle();
    Frames(30);
    auto* gate = dynamic_cast<AgeGateController*>(manager->TopScreen());
    ASSERT_TRUE(gate) << (manager->TopScreen() ? manager->TopScreen()->m_PrefabShortName : std::string("no top"));
    ASSERT_TRUE(gate->ageSlider);
    ASSERT_TRUE(gate->val_okButtonText);
    ASSERT_TRUE(gate->OK_Button->GetComponent<ButtonColorController>());
    gate->ageSlider->SetValue(0);
    Frames(20); // longer than the 0.2 s tint
    EXPECT_FALSE(gate->OK_Button->interactable());
    EXPECT_EQ(gate->val_okButtonText->color(), Engine::Color(0.55f, 0.55f, 0.55f, 1));
    gate->ageSlider->SetValue(20);
    Frames(20);
    EXPECT_TRUE(gate->OK_Button->interactable());
    EXPECT_EQ(gate->val_okButtonText->color(), Engine::Color::white());
}

// The slider draws the eye while no age is chosen: its bar's art pulses in alpha, and stops at its
// own alpha once an age is entered.
TEST_F(AgeGateOkTint, TheSliderPulsesUntilAnAgeIsChosen) {
    AgeGateController::ShowAgeGatePopup(false);
    Settle();
    auto* gate = dynamic_cast<AgeGateController*>(manager->TopScreen());
    ASSERT_TRUE(gate);
    ASSERT_EQ(gate->ageSliderTweens.size(), 1u);
    ASSERT_TRUE(gate->ageSliderTweens[0]);
    auto* art = gate->ageSlider->GetComponent<Engine::Image>();
    ASSERT_TRUE(art);
    const float full = 1.0f; // the bar's own art is opaque
    float lowest = full;
    for (int i = 0; i < 40; ++i) { // longer than the 0.6 s swing
        Frames(1);
        lowest = std::min(lowest, art->color().a);
    }
    EXPECT_TRUE(gate->ageSliderTweens[0]->AnyTweenPlaying());
    EXPECT_LT(lowest, full - 0.3f) << "the bar never dimmed";

    gate->ageSlider->SetValue(20);
    Frames(2);
    EXPECT_FALSE(gate->ageSliderTweens[0]->AnyTweenPlaying());
    EXPECT_FLOAT_EQ(art->color().a, full);
    Frames(30);
    EXPECT_FLOAT_EQ(art->color().a, full);
}
