// The drop-down controls: which items a report selects, what the button shows, the drawer's items
// (hidden ones left out), the filter form's drawer that stays open, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "navigation/dropdown/DropDownControllerScript.h"
#include "navigation/dropdown/DropDownFilterControllerScript.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Long enough for the drawer's close animation to end.
constexpr float kClosing = 0.5f;

// Each test builds its controls through `Make`, then compares selection, button text and back-key
// state through the small static helpers. Position in the data list and the owner's item number
// are kept apart on purpose: `Make` numbers items from 10, so a mix-up of the two shows up as a
// wrong selection.
class DropDownControls : public ::testing::Test {
protected:
    // The templates must be registered before `InitDropDown`, which looks its button up by
    // template name. `BackKeyCloses` dereferences the back button manager's instance, so one has
    // to exist before a test asks.
    void SetUp() override {
        DropDownControllerScript::RegisterTemplates();
        Engine::GameObject::Create("Back")->AddComponent<BackButtonManager>();
    }
    // Item i gets number 10 + i, texts "Ai" and "Bi" and a badge count of i. Reporting by index is
    // switched on here, so a test that wants keys reported has to switch it off again.
    template <class Control> Control* Make(int items, bool checkboxes = false) {
        auto* control = Engine::GameObject::Create("drop")->AddComponent<Control>();
        control->InitDropDown();
        control->onClickReturnsIndex = true;
        for (int i = 0; i < items; ++i) {
            // Positions 1 and 2 share the key "k" and the others get their own: four items carry
            // x0, k, k, x3. The shared key lets a test tell selecting by key from selecting by
            // position.
            control->DefineDropDownDataItem(10 + i, i == 2 ? "k" : (i == 1 ? "k" : "x" + std::to_string(i)),
                                            "A" + std::to_string(i), "B" + std::to_string(i), false, i, checkboxes,
                                            false);
        }
        return control;
    }
    // Writes one digit per data item in position order, so four items with the middle two selected
    // read "0110". Without items the result is empty.
    static std::string Selected(const DropDownControllerScript& control) {
        std::string out;
        for (std::size_t i = 0; i < control.DropDownDataList.size(); ++i) {
            out += control.GetSelectedFlag(static_cast<int>(i)) ? "1" : "0";
        }
        return out;
    }
    // Dereferences the button, so it may be called only on a control whose template was found.
    static std::string ButtonText(const DropDownControllerScript& control) {
        return control.dropDownDisplay->val_TextA->text();
    }
    // Looks for a registered back call whose target is this very control, compared by address. It
    // tells that the control is registered, not that it would be the next one to handle the key.
    static bool BackKeyCloses(const DropDownControllerScript& control) {
        for (const auto& call : BackButtonManager::Instance()->backCalls()) {
            if (call.target == &control) {
                return true;
            }
        }
        return false;
    }

    // As a member it is constructed before `SetUp` runs, so it is there before the first object is
    // created. Stepping it moves the drawer's animations on.
    Engine::Testing::World world;
};

TEST_F(DropDownControls, AnIndexSelectsThatPositionAndAKeyEveryItemWithIt) {
    auto* control = Make<DropDownControllerScript>(4);
    ASSERT_TRUE(control->dropDownDisplay);
    // The item's own number is the owner's; a position is what selects.
    control->UpdateDropDownSelectionData(1, {});
    // Position 1 was chosen although the items are numbered 10 to 13, so the number plays no part
    // in the selection.
    EXPECT_EQ(Selected(*control), "0100");
    EXPECT_EQ(ButtonText(*control), "A1") << "the first refresh still ends on the chosen item";
    // With -1 as the position the key decides. Both items holding "k" are selected, which gives
    // "0110".
    control->UpdateDropDownSelectionData(-1, "k");
    EXPECT_EQ(Selected(*control), "0110");
    EXPECT_EQ(ButtonText(*control), "A2") << "of several selected, the last one shows";
    // A new selection replaces the old one: "0110" becomes "1000", not "1110".
    control->UpdateDropDownSelectionData(0, {});
    EXPECT_EQ(Selected(*control), "1000");
    EXPECT_EQ(ButtonText(*control), "A0");

    // Positions past the end change nothing and read as unselected.
    control->SetSelectedFlag(9, true);
    // Four items have the positions 0 to 3, so 9 and -1 try both sides of the range.
    control->SetHideState(9, true);
    control->SetSelectedFlag(-1, true);
    EXPECT_EQ(Selected(*control), "1000");
    EXPECT_FALSE(control->GetSelectedFlag(9));
}

TEST_F(DropDownControls, TheArrowShowsOnlyWhenThereIsAChoice) {
    // One item is the edge: there is nothing else to pick, so the arrow first appears with the
    // second item.
    const struct {
        int items;
        bool arrow;
    } cases[] = {{0, false}, {1, false}, {2, true}, {5, true}};
    for (const auto& c : cases) {
        auto* control = Make<DropDownControllerScript>(c.items);
        control->UpdateButtonDisplay(true);
        EXPECT_EQ(control->dropDownDisplay->arrow->activeSelf(), c.arrow) << c.items << " items";
    }
}

// A tap reports the number the owner gave the item, which the base control then selects as a
// position: here the owner numbered its items back to front.
TEST_F(DropDownControls, ATapReportsItsIndexAndClosesTheDrawer) {
    auto* control = Make<DropDownControllerScript>(3);
    for (int i = 0; i < 3; ++i) {
        // The three items get the numbers 2, 1, 0, so the one at position 2 reports 0.
        control->DropDownDataList[std::size_t(i)].index = 2 - i;
    }
    std::vector<int> reported;
    control->onSelectIndex = [&](int index) { reported.push_back(index); };
    // Hidden before the drawer opens, because its items are made on opening. The hidden item keeps
    // its slot, so the item scripts stay in step with the data positions.
    control->SetHideState(1, true);
    control->dropDownDisplay->OnClickButton();
    ASSERT_TRUE(control->isOpen);
    ASSERT_EQ(control->dropDownItemScripts.size(), 3u) << "a hidden item is made but not shown";
    EXPECT_FALSE(control->dropDownItemScripts[1]->gameObject()->activeSelf());
    EXPECT_TRUE(control->dropDownItemScripts[2]->gameObject()->activeSelf());
    EXPECT_TRUE(control->dropDownDisplay->itemGrid->activeSelf());
    EXPECT_TRUE(BackKeyCloses(*control));

    control->dropDownItemScripts[2]->OnClickItemButton();
    EXPECT_EQ(reported, std::vector<int>{0}) << "the item's index, not its position";
    // The tapped item stands at position 2, but its reported 0 is taken as a position, so the
    // result is "100" and not "001".
    EXPECT_EQ(Selected(*control), "100");
    // The drawer counts as open until its close animation has ended, so time must pass before the
    // closed state can be checked.
    world.StepSeconds(kClosing);
    EXPECT_FALSE(control->isOpen);
    EXPECT_TRUE(control->dropDownItemScripts.empty());
    EXPECT_FALSE(control->dropDownDisplay->itemGrid->activeSelf());
    EXPECT_FALSE(BackKeyCloses(*control));

    // The back key closes an open drawer; the button toggles it.
    control->OnClickButton();
    ASSERT_TRUE(control->isOpen);
    EXPECT_TRUE(BackButtonManager::Instance()->ProcessBack());
    world.StepSeconds(kClosing);
    EXPECT_FALSE(control->isOpen);
    // Two clicks with no step between them: the second must already see the drawer as open and
    // close it.
    control->OnClickButton();
    control->OnClickButton();
    world.StepSeconds(kClosing);
    EXPECT_FALSE(control->isOpen);
}

// The drawer fades in as it opens; a close plays its fade with its sound and takes the items down
// only when the fade has ended, and a drawer opened again meanwhile stays.
TEST_F(DropDownControls, TheDrawerIsTakenDownOnlyOnceItsCloseAnimationEnds) {
    auto* control = Make<DropDownControllerScript>(3);
    DropDownDisplayScript& display = *control->dropDownDisplay;
    ASSERT_TRUE(display.openTween && display.closeTween);
    const Engine::AudioSource* closeSound =
        display.closeTween->gameObject()->GetComponent<Engine::AudioSource>();
    ASSERT_NE(closeSound, nullptr);
    // Plays are compared with this starting count, so a play before the drawer is opened would not
    // disturb the check.
    const int opensBefore = display.openTween->timesPlayed;
    control->OpenDrawer();
    EXPECT_EQ(display.openTween->timesPlayed, opensBefore + 1);

    // The close has two stages. The sound, the cancel area and the back-key registration change
    // within this call; the items, the grid and `isOpen` wait for the fade to end.
    control->CloseDrawer();
    EXPECT_EQ(closeSound->playCount(), 1) << "the close plays with its sound";
    EXPECT_FALSE(display.cancelArea->activeSelf()) << "the cancel area goes at once";
    EXPECT_FALSE(BackKeyCloses(*control));
    world.Step(1);
    EXPECT_TRUE(control->isOpen) << "still closing";
    EXPECT_FALSE(display.itemGrid->GetComponent<Engine::CanvasGroup>()->blocksRaycasts())
        << "a fading drawer takes no taps";
    EXPECT_EQ(control->dropDownItemScripts.size(), 3u);
    EXPECT_TRUE(display.itemGrid->activeSelf());
    // The limit of 60 makes a close that never ends fail here instead of looping forever.
    ASSERT_TRUE(world.StepUntil([&] { return !control->isOpen; }, 60));
    EXPECT_TRUE(control->dropDownItemScripts.empty());
    EXPECT_FALSE(display.itemGrid->activeSelf());
    EXPECT_FLOAT_EQ(display.arrow->transform()->localScale().y, 1.0f);

    // No step runs between these calls, so the first close is still pending when the drawer opens
    // again. The wait that follows is long enough for that close to have ended, and it must not
    // take the new items down.
    control->OpenDrawer();
    control->CloseDrawer();
    control->OpenDrawer();
    world.StepSeconds(kClosing);
    EXPECT_TRUE(control->isOpen) << "the earlier close leaves the drawer opened after it";
    EXPECT_EQ(control->dropDownItemScripts.size(), 3u);
}

// The button, the cancel area and an item each click once per tap.
TEST_F(DropDownControls, EveryTapOnTheControlClicks) {
    auto* control = Make<DropDownControllerScript>(3);
    // Counts one particular clip among all those heard, so other clips, such as a different
    // opening or closing sound, do not add to the number.
    const auto clicks = [] {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return std::count(heard.begin(), heard.end(), std::string(OrvCore::OrvSoundPlayer::kClickClip1));
    };
    // The rows share one control and depend on their order: the button tap opens the drawer whose
    // first item the next row taps, and that tap closes it again. The cancel row therefore opens
    // the drawer itself.
    const struct {
        const char* tap;
        std::function<void()> act;
    } taps[] = {
        {"button", [&] { control->dropDownDisplay->OnClickButton(); }},
        {"item", [&] { control->dropDownItemScripts[0]->OnClickItemButton(); }},
        {"cancel",
         [&] {
             control->OpenDrawer();
             control->dropDownDisplay->OnClickCancel();
         }},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.tap);
        // Clears what earlier rows played, so that each count belongs to one tap.
        OrvCore::OrvSoundPlayer::ResetCounts();
        t.act();
        EXPECT_EQ(clicks(), 1);
        world.StepSeconds(kClosing);
    }
}

// An item's badge and the button's show a count as every badge does.
TEST_F(DropDownControls, BadgesShowTheirCountsAsEveryBadgeDoes) {
    auto* control = Make<DropDownControllerScript>(0);
    const struct {
        int count;
        bool shown;
        // Zero hides the badge, a small count shows as it is, 7 is capped to " 5+" with its
        // leading space, and -1 shows "!" instead of a number.
        const char* text;
    } cases[] = {{0, false, ""}, {3, true, "3"}, {7, true, " 5+"}, {-1, true, "!"}};
    for (const auto& c : cases) {
        control->DefineDropDownDataItem(0, "", "A", "", false, c.count, false, false);
    }
    control->OpenDrawer();
    ASSERT_EQ(control->dropDownItemScripts.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].count);
        const DropDownItemScript& item = *control->dropDownItemScripts[i];
        EXPECT_EQ(item.badgeRoot->activeSelf(), cases[i].shown);
        EXPECT_EQ(item.val_Badge->text(), cases[i].text);
        control->dropDownDisplay->Populate("A", "", cases[i].count, true);
        EXPECT_EQ(control->dropDownDisplay->badgeRoot->activeSelf(), cases[i].shown);
        EXPECT_EQ(control->dropDownDisplay->val_Badge->text(), cases[i].text);
    }
}

TEST_F(DropDownControls, AKeyReportSelectsByKey) {
    auto* control = Make<DropDownControllerScript>(3);
    // `Make` has turned index reports on, so they are turned off to leave the key as the one thing
    // a tap reports.
    control->onClickReturnsIndex = false;
    control->onClickReturnsKey = true;
    std::vector<std::string> reported;
    control->onSelectKey = [&](const std::string& key) { reported.push_back(key); };
    control->OpenDrawer();
    control->dropDownItemScripts[1]->OnClickItemButton();
    EXPECT_EQ(reported, std::vector<std::string>{"k"});
    // One tap at position 1 selects position 2 as well, since both hold "k".
    EXPECT_EQ(Selected(*control), "011");
    world.StepSeconds(kClosing);
    EXPECT_FALSE(control->isOpen);
}

TEST_F(DropDownControls, TheFilterFormTicksItemsWithTheDrawerOpen) {
    auto* control = Make<DropDownFilterControllerScript>(3, true);
    // The items are numbered from 10: the owner turns a reported number back into a position.
    control->onSelectIndex = [&](int index) {
        // A tap at position 2 reports 12, and 12 - 10 leads back to position 2, whose flag is
        // flipped. In this form the tick comes from the owner's callback, so a second tap on the
        // same item clears it.
        control->SetSelectedFlag(index - 10, !control->GetSelectedFlag(index - 10));
    };
    control->SetHideState(0, true);
    control->UpdateFilterText();
    EXPECT_EQ(ButtonText(*control), "!!WEAPON_FILTER");
    EXPECT_FALSE(control->dropDownDisplay->selectedMarker->activeSelf());

    control->OpenDrawer();
    control->dropDownItemScripts[2]->OnClickItemButton();
    EXPECT_TRUE(control->isOpen) << "the drawer stays open";
    EXPECT_TRUE(control->dropDownItemScripts[2]->checkMarkRoot->activeSelf());
    EXPECT_FALSE(control->dropDownItemScripts[2]->selectedLook->activeSelf()) << "a check box, not the look";
    EXPECT_TRUE(control->dropDownDisplay->selectedMarker->activeSelf());
    EXPECT_EQ(ButtonText(*control), "!!WEAPON_FILTER");

    // Position 0 is hidden, yet its flag can still be set. The filters hold one value per data
    // item, so an owner can match them to its items by position.
    control->SetSelectedFlag(0, true);
    EXPECT_EQ(control->GetFilters(), (std::vector<bool>{true, false, true})) << "a hidden item still counts";

    control->OverrideFilterText("Red");
    EXPECT_EQ(ButtonText(*control), "Red");
    control->dropDownItemScripts[2]->OnClickItemButton();
    // The override outlives a change of selection: the tap has just unticked the item, and the
    // text does not fall back to the default.
    EXPECT_EQ(ButtonText(*control), "Red");
    EXPECT_FALSE(control->dropDownItemScripts[2]->checkMarkRoot->activeSelf());
    EXPECT_EQ(control->GetFilters(), (std::vector<bool>{true, false, false}));
}

TEST_F(DropDownControls, AMissingTemplateIsLoggedAndLeavesNoButton) {
    auto* control = Engine::GameObject::Create("drop")->AddComponent<DropDownControllerScript>();
    // Set before `InitDropDown`, which is where the name is used.
    control->DropDownDisplayPrefabName = "UI_NoSuchDropDown";
    control->InitDropDown();
    EXPECT_FALSE(control->dropDownDisplay);
    // From here on the control has no button, and defining, opening and selecting must all cope
    // with that.
    control->DefineDropDownDataItem(0, {}, "A", {}, false, 0, false, false);
    control->OpenDrawer();
    control->UpdateDropDownSelectionData(0, {});
    EXPECT_FALSE(control->isOpen);
    // The selection lives in the data list, so it is recorded even though there is no button to
    // show it.
    EXPECT_TRUE(control->GetSelectedFlag(0));
}

} // namespace
