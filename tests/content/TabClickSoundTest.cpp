// A tab button's dividers, its colours, and its click, which reaches the bar and plays the click sound.
#include <gtest/gtest.h>

#include <memory>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/testing/UiTesting.h"
#include "ui/widgets/TabButtonTesting.h"

using namespace Engine;
using namespace TabsTest;

TEST_F(TabButtons, DividersColoursAndClicks) {
    GenericTabButtonScript* button = Button();
    button->highDiv.Reset(Box("HighDiv", button->transform(), {0, 55}, {300, 4}));
    button->lowDiv.Reset(Box("LowDiv", button->transform(), {0, -55}, {300, 4}));
    button->buttonFlipEdgeDetail.Reset(Box("Edge", button->transform(), {0, 0}, {300, 10}));
    button->SetDiv(true, false);
    EXPECT_TRUE(button->highDiv->activeSelf());
    EXPECT_FALSE(button->lowDiv->activeSelf());
    EXPECT_EQ(button->buttonFlipEdgeDetail->transform()->localScale().y, -1.0f);
    button->SetDiv(false, true);
    EXPECT_EQ(button->buttonFlipEdgeDetail->transform()->localScale().y, 1.0f);

    // Hue and saturation from the colour, brightness kept from the art.
    button->Background_Default->SetColor({0.5f, 0.5f, 0.5f});
    button->colorizeBGImages.emplace_back(button->Background_Default.Get());
    button->Colorize({1, 0, 0}, {0, 1, 0});
    const Color tinted = button->Background_Default->color();
    EXPECT_NEAR(tinted.r, 0.5f, 1e-5f);
    EXPECT_NEAR(tinted.g, 0.0f, 1e-5f);
    EXPECT_NEAR(tinted.b, 0.0f, 1e-5f);

    // A click reaches the bar and plays the click sound.
    TabBar bar = Bar(2);
    int clicked = -1;
    bar.manager->onIndexedAction = [&](int index) { clicked = index; };
    auto* second = bar.manager->tabs[1]->genericTabButtonScript.Get();
    second->clickSound = std::make_shared<AudioClip>(AudioClip{"UI_TabClick", 0.2f});
    OrvCore::OrvSoundPlayer::ResetCounts();
    ASSERT_TRUE(Testing::Tap(second->gameObject()));
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "UI_TabClick");
    EXPECT_EQ(bar.manager->lastKnownSelectedTabIndex, 1);
}
