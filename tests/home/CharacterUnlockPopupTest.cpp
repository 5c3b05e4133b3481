// The character unlock popup: raised for a racer, it shows the racer's name, celebrates and closes
// by itself, clearing the flag the home's unlock sequence waits on, also when it goes away early.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "roster/CharacterDetailsPopup.h"
#include "ui/popups/PopupFrameController.h"

namespace MenusTest {
namespace {

class CharacterUnlockPopup : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        CharacterDetailsPopup::isShowingUnlock = false;
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "SSGroup_2", "a0": "!!SS_NAME_2"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Character_2_R1", "a0": "1", "e8": "SSGroup_2"}])");
        Settle();
    }
    void TearDown() override {
        CharacterDataManager::Instance().Unload();
        SSGroupDataManager::Instance().Unload();
        CharacterDetailsPopup::isShowingUnlock = false;
        MenusFixture::TearDown();
    }
    CharacterDetailsPopup* Popup() const { return manager->GetScreen<CharacterDetailsPopup>(); }
    bool Shows(const std::string& text) const {
        for (Engine::RichLabel* label : Engine::FindObjectsOfType<Engine::RichLabel>()) {
            if (label->isActiveAndEnabled() && label->text() == text) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(CharacterUnlockPopup, ShowsTheRacerCelebratesAndClosesByItselfOnce) {
    CharacterDetailsPopup::RaiseUnlockedPopup("Character_2_R1");
    EXPECT_TRUE(CharacterDetailsPopup::isShowingUnlock);
    Frames(10);
    CharacterDetailsPopup* popup = Popup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->IsUnlockScreen());
    EXPECT_TRUE(Shows(OrvCore::OrvLocalization::Get("!!SS_NAME_2")));
    ASSERT_TRUE(popup->popupFrame);
    EXPECT_FALSE(popup->popupFrame->buttonClose && popup->popupFrame->buttonClose->gameObject()->activeInHierarchy())
        << "the unlock popup closes only by itself";
    // Regained focus fills it again without a second close.
    popup->OnFocus();
    ASSERT_TRUE(world.StepUntil([&] { return Shows("Unlocked!"); }, 120));
    EXPECT_TRUE(CharacterDetailsPopup::isShowingUnlock);
    ASSERT_TRUE(world.StepUntil([] { return !CharacterDetailsPopup::isShowingUnlock; }, 240));
    Settle();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(std::count(journey.begin(), journey.end(), "screen pop UI_FrontEnd_CharacterDetails_Popup"), 1);
    Frames(60);
    EXPECT_EQ(InputLock::lockInputCount(), 0);
}

// Over the stand the popup's frame opens at the top, and the racer on the stand celebrates once,
// with the banner and not before it.
TEST_F(CharacterUnlockPopup, TheFrameOpensAtTheTopAndTheStandsRacerCelebratesWithTheBanner) {
    auto* shown = Engine::GameObject::Create("Stand")->AddComponent<ZUProto::FrontEndRacingGameVehicle>();
    struct Restore {
        Engine::GameObject* stand;
        ~Restore() {
            RosterWorldViewZU::loadedVehicleParent.Reset();
            Engine::Object::DestroyImmediate(stand);
        }
    } restore{shown->gameObject()};
    RosterWorldViewZU::loadedVehicleParent.Reset(shown);
    CharacterDetailsPopup::RaiseUnlockedPopup("Character_2_R1");
    Frames(10);
    CharacterDetailsPopup* popup = Popup();
    ASSERT_TRUE(popup && popup->popupFrame);
    ASSERT_TRUE(popup->popupFrame->thinFrame && popup->popupFrame->thinFrame_OpenTop);
    EXPECT_FALSE(popup->popupFrame->thinFrame->activeSelf());
    EXPECT_TRUE(popup->popupFrame->thinFrame_OpenTop->activeInHierarchy());
    EXPECT_TRUE(shown->played.empty()) << "nothing before the banner";
    ASSERT_TRUE(world.StepUntil([&] { return Shows("Unlocked!"); }, 120));
    EXPECT_EQ(shown->played, std::vector<std::string>{"levelup"});
    ASSERT_TRUE(world.StepUntil([] { return !CharacterDetailsPopup::isShowingUnlock; }, 240));
    EXPECT_EQ(shown->played, std::vector<std::string>{"levelup"}) << "once per unlock";
}

// The stand's camera comes forward to depth 5 while the popup is open and goes back to where it
// was when it closes, also when the popup is filled again on focus.
TEST_F(CharacterUnlockPopup, TheStandCameraIsRaisedWhileOpenAndPutBackOnClose) {
    RosterWorldViewZU* stand = RosterWorldViewZU::Build();
    ASSERT_TRUE(stand);
    RosterWorldViewZU::SetCameraDepth(2);
    CharacterDetailsPopup::RaiseUnlockedPopup("Character_2_R1");
    Frames(10);
    ASSERT_TRUE(Popup());
    EXPECT_EQ(RosterWorldViewZU::GetCameraDepth(), 5);
    Popup()->OnFocus();
    EXPECT_EQ(RosterWorldViewZU::GetCameraDepth(), 5);
    ASSERT_TRUE(world.StepUntil([] { return !CharacterDetailsPopup::isShowingUnlock; }, 360));
    Settle();
    EXPECT_FALSE(Popup());
    EXPECT_EQ(RosterWorldViewZU::GetCameraDepth(), 2);
    Engine::Object::DestroyImmediate(stand->gameObject());
}

TEST_F(CharacterUnlockPopup, APopupTakenAwayBeforeItsSequenceEndsLeavesNoOneWaiting) {
    CharacterDetailsPopup::RaiseUnlockedPopup("Character_2_R1");
    Frames(10);
    ASSERT_TRUE(Popup());
    Engine::Object::DestroyImmediate(Popup()->gameObject());
    EXPECT_FALSE(CharacterDetailsPopup::isShowingUnlock);
}

TEST_F(CharacterUnlockPopup, AnUnknownRacerLeavesThePopupEmptyAndStillEnds) {
    CharacterDetailsPopup::RaiseUnlockedPopup("Character_None");
    Frames(10);
    ASSERT_TRUE(Popup());
    EXPECT_FALSE(Shows(OrvCore::OrvLocalization::Get("!!SS_NAME_2")));
    // Nothing to fill: no sequence starts, so the flag goes with the popup.
    Engine::Object::DestroyImmediate(Popup()->gameObject());
    EXPECT_FALSE(CharacterDetailsPopup::isShowingUnlock);
}

} // namespace
} // namespace MenusTest
