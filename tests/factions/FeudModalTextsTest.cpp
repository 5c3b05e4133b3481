// The feud modal's title and body for each mode, in the English texts: the values the opener passes
// fill the body's places, a mode without a body hides it, and an unknown mode shows nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Text.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudModalsScript.h"
#include "ui/screens/ScreensFixture.h"

namespace {

using Modals = FactionFeudModalsScript;
using Fill = std::function<void(UIScreen::ScreenInfo&)>;

// Runs each case against the English texts of the source tree rather than those of the device. The
// text folder, the language, the device override and the feud manager are shared beyond one test,
// so TearDown puts back or clears what SetUp changed.
class FeudModalTexts : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // Read before SetFolder below replaces it; TearDown needs the earlier value to hand the
        // folder back to later tests.
        savedTextFolder = Engine::TextAssets::Folder();
        Language::Reset();
        Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
        Engine::DeviceLanguage::SetOverride("English", "en");
        // Comes after the folder and the device override, so the switch to English happens with
        // both already in place.
        Language::SwitchLanguage(LanguageCode::EN);
        FactionFeudLayouts::RegisterTemplates();
        FactionFeudManager::Instance().Clear();
    }
    void TearDown() override {
        FactionFeudManager::Instance().Clear();
        Language::Reset();
        Engine::DeviceLanguage::ClearOverride();
        // Undone while the base fixture is still up, as its own TearDown runs last, mirroring
        // SetUp.
        Engine::TextAssets::SetFolder(savedTextFolder);
        ScreensFixture::TearDown();
    }
    std::string savedTextFolder;
};

// One table drives all modes through the same push, check and close. A mode appears twice where a
// passed value, not the mode alone, decides the text: 4 by packCost, 7 by isAutoFillFeal, 12 by
// isMatchVictory.
TEST_F(FeudModalTexts, EachModeShowsItsTitleAndItsBodyWithTheOpenersValues) {
    const struct {
        const char* name;
        int mode;
        Fill fill;
        std::string title;
        std::string body; // empty: the body is hidden
    } cases[] = {
        {"heal that buys everything", 4,
         [](UIScreen::ScreenInfo& i) {
             // Zero packs picks the sentence that names gems only, so just the 40 shows; with 3
             // packs the next case expects both numbers.
             i.Add("packCost", 0);
             i.Add("cashCost", 40);
         },
         "Heal your lineup", "Heal your lineup for 40 gems before you join."},
        {"heal that buys the rest", 4,
         [](UIScreen::ScreenInfo& i) {
             i.Add("packCost", 3);
             i.Add("cashCost", 40);
         },
         "Heal your lineup", "Repair your team with 3 repair kits and 40 gems?"},
        {"a slot's racer in the loot", 2,
         [](UIScreen::ScreenInfo& i) { i.Add("reqString", std::string("Ace")); }, "Racer needed",
         "This slot needs Ace. Find one in the loot."},
        {"heal with packs", 3, [](UIScreen::ScreenInfo& i) { i.Add("packCost", 2); }, "Heal your lineup",
         "Repair your team with 2 repair kits?"},
        {"join", 5, [](UIScreen::ScreenInfo& i) { i.Add("numMembers", 4); }, "Join the feud",
         "Spend a ticket to join your faction's team of 4 and start looking for a rival."},
        {"tickets lacking", 6, [](UIScreen::ScreenInfo& i) { i.Add("numMembers", 4); }, "Not enough tickets",
         "You need another feud ticket to join your team of 4. Get more?"},
        {"more members", 10,
         [](UIScreen::ScreenInfo& i) {
             // The maximum fills the first place and the current count the second: 5 and 3 give
             // "needs 5 members" and "it has 3". Different numbers make a swap show up.
             i.Add("numMembersMax", 5);
             i.Add("numMembers", 3);
         },
         "More racers needed", "Your team needs 5 members before it can be ready, and it has 3."},
        {"no opponent keeps the places", 11,
         [](UIScreen::ScreenInfo& i) {
             // Same values as for mode 10, yet here the body is expected to keep {0} and {1} as
             // they stand.
             i.Add("numMembersMax", 5);
             i.Add("numMembers", 3);
         },
         "More racers needed", "Your team needs {0} members before it can be ready, and it has {1}."},
        {"auto-fill blocked by injuries", 7, [](UIScreen::ScreenInfo& i) { i.Add("isAutoFillFeal", true); },
         "No racers to place", "Your racers need repairs before they can fill this lineup."},
        {"auto-fill without racers", 7, [](UIScreen::ScreenInfo&) {}, "No racers to place",
         "None of your racers can enter this card. Find more in the loot."},
        {"won match", 12, [](UIScreen::ScreenInfo& i) { i.Add("isMatchVictory", true); }, "Victory", ""},
        {"lost match", 12, [](UIScreen::ScreenInfo& i) { i.Add("isMatchVictory", false); }, "Defeated", ""},
        {"rules", 13, [](UIScreen::ScreenInfo&) {}, "Feud rules", ""},
        {"leave", 1, [](UIScreen::ScreenInfo&) {}, "Leave the lineup?",
         "Your changes to the feud lineup will be lost."},
        {"unknown mode", 99, [](UIScreen::ScreenInfo&) {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new info for every case, so a value such as numMembers can't carry over into the next
        // mode.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", c.mode);
        c.fill(*info);
        manager->QueuePush(Modals::kShortName, info);
        Settle();
        auto* modal = manager->TryGetScreen<Modals>();
        // An assertion rather than an expectation, because the lines below dereference the modal;
        // a failure ends the whole test, skipping the remaining cases.
        ASSERT_TRUE(modal);
        EXPECT_EQ(modal->titleText->text(), c.title);
        // Compares the body's own active flag, so a hidden body passes whatever text it still
        // holds.
        EXPECT_EQ(modal->bodyText->gameObject()->activeSelf(), !c.body.empty());
        if (!c.body.empty()) {
            EXPECT_EQ(modal->bodyText->text(), c.body);
        }
        modal->OnClickClose();
        Settle();
        // The modal must be gone before the next push, or the lookup could return this case's
        // screen and check its old texts.
        ASSERT_FALSE(manager->TryGetScreen<Modals>());
    }
}

} // namespace
