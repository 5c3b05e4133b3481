// A turn's tip holds the match's Tutorial state while it is queued, on screen, or the screens
// still move, and lets play go on once it is closed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"
#include "ui/screens/ScreensFixture.h"

using namespace ScreensTest;

namespace {

class TurnTipHold : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Engine::Resources::RegisterTemplate("Test/TurnTip", [] {
            Engine::GameObject* go = ScreenLayout::ScreenRoot("Tip");
            go->AddComponent<UIGeneralPopupTipScreen>();
            return go;
        });
        UIPrefabs::Paths[UIGeneralPopupTipScreen::PREFAB_NAME] = "Test/TurnTip";
    }
};

TEST_F(TurnTipHold, TheTipHoldsFromItsQueueingUntilItIsClosed) {
    Settle();
    EXPECT_FALSE(BattleGameVRN::TipScreenHolds()) << "nothing on screen: play goes on";
    manager->QueuePush(UIGeneralPopupTipScreen::PREFAB_NAME, std::make_shared<UIScreen::ScreenInfo>());
    EXPECT_TRUE(BattleGameVRN::TipScreenHolds()) << "queued";
    Settle();
    auto* tip = manager->GetScreen<UIGeneralPopupTipScreen>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(BattleGameVRN::TipScreenHolds()) << "on top";
    tip->CloseScreen();
    Settle();
    EXPECT_FALSE(BattleGameVRN::TipScreenHolds());
}

} // namespace
