// The slot widget: the requirement display (category icons while they last, the rest named,
// required stars from a rarity entry or one for a tier entry), placement against the
// requirement, and taps only on a selectable slot.
#include "ui/screens/ScreensFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "battle/model/BattleBackgroundDataManager.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "factions/feud/FactionFeudDataManager.h"
#include "factions/feud/FightCardSlotTemplateDataManager.h"
#include "fightcard/FightClubWrestlerSlot.h"
#include "support/TableRows.h"

namespace {

using CharacterPtr = std::shared_ptr<CharacterItem>;

// Drives one slot widget, created afresh for each test under the screen fixture's root, through
// Populate, SetWrestler and taps, and reads the result from its child objects. A test fills
// slotTemplate before it calls Populate, since the tier and the requirements reach the widget that
// way. Populate may be called again on the same widget and replaces what it showed. The character
// tables are shared by the whole process, so the fixture empties them after every test.
class FightClubSlot : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TableRows::Reload(BattleBackgroundDataManager::Instance(), R"([{"id": "BG_1"}])");
        // Five categories, two more than the widget has shown icons for, so a requirement can
        // overflow into the text.
        TableRows::Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "C1", "Name": "One"}, {"ID": "C2", "Name": "Two"}, {"ID": "C3", "Name": "Three"},
            {"ID": "C4", "Name": "Four"}, {"ID": "C5", "Name": "Five"}])");
        slot = FightClubWrestlerSlot_1_2_Script::Create(root->transform(), {0, 0});
    }
    // Undoes SetUp in reverse: the tables first, the base fixture last. Only one test fills the
    // character table, but unloading it here also covers a test that stops early at a failed
    // ASSERT.
    void TearDown() override {
        TableRows::Reload(CharacterCategoryDataManager::Instance(), "[]");
        CharacterDataManager::Instance().Unload();
        ScreensFixture::TearDown();
    }
    // One slot of a tier-1 template with the given requirement.
    void Require(std::vector<std::string> groups) {
        FightCardSlotRequirement req;
        // Category ids, "Rarity_n" and "Tier_n" all travel in this one list; the widget tells them
        // apart by their text.
        req.EraGroupIDs = std::move(groups);
        slotTemplate.Tier = 1;
        slotTemplate.Slots = 1;
        // Assigning replaces the list, so repeated calls never pile up requirements.
        slotTemplate.SlotReqs = {req};
        slot->Populate(0, 0, slotTemplate, true, FightClubTheme{}, nullptr, nullptr);
    }
    // Counts the icons by their own active flag: the icon objects stay in reqIcons when unused and
    // are merely switched off.
    int IconsShown() const {
        int n = 0;
        for (const auto& icon : slot->reqIcons) {
            n += icon->gameObject()->activeSelf() ? 1 : 0;
        }
        return n;
    }
    FightCardSlotTemplateData slotTemplate;
    FightClubWrestlerSlot_1_2_Script* slot = nullptr;
};

TEST_F(FightClubSlot, TheRequirementShowsIconsWhileTheyLastNamesTheRestAndCountsStars) {
    struct Case {
        std::vector<std::string> groups;
        int icons;
        std::string text;
        int stars;
    };
    // All cases run on the same widget, so each also proves that the one before was cleared: the
    // three icons and "Four, Five" of the first must be gone for the second. There, "Rarity_3"
    // gives 3 stars and "Tier_2" beside it adds none.
    const Case cases[] = {
        {{"C1", "C2", "C3", "C4", "C5"}, 3, "Four, Five", 0},
        {{"Rarity_3", "Tier_2"}, 0, "", 3},
        {{"Tier_1"}, 0, "", 1},
        {{"Rarity_x"}, 0, "", 1},   // an unreadable count keeps one star
        {{"C2", "Nowhere"}, 1, "", 0}, // an unknown id is neither shown nor named
    };
    for (const Case& c : cases) {
        Require(c.groups);
        EXPECT_EQ(IconsShown(), c.icons) << c.groups.front();
        EXPECT_EQ(slot->reqText->text(), c.text) << c.groups.front();
        EXPECT_EQ(slot->RequiredStarsShown(), c.stars) << c.groups.front();
        EXPECT_TRUE(slot->requiredWrestlerInfoObject->activeSelf());
    }
}

TEST_F(FightClubSlot, ARacerTheRequirementRefusesEmptiesTheSlot) {
    slotTemplate.Tier = 3;
    slotTemplate.Slots = 1;
    FightCardSlotRequirement req;
    req.SuperStarID = "Star_1";
    slotTemplate.SlotReqs = {req};
    // The first argument is the slot's index, read back as 4 below; tier 3 is what sets isBucket3.
    slot->Populate(4, 0, slotTemplate, true, FightClubTheme{}, nullptr, nullptr);
    EXPECT_TRUE(slot->isBucket3);
    EXPECT_EQ(slot->index(), 4);
    EXPECT_TRUE(slot->hasRequirements());

    // The requirement reads the racer's row: a racer of row Star_1 meets it.
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Star_1", "a0": "1", "e8": "G1", "b0": "10", "b1": "30"}])");
    auto star = std::make_shared<CharacterItem>();
    star->ID = "Star_1";
    star->SSGroupID = "G1";
    // Looked up after the reload above, so that Form points to the row just loaded.
    star->Form = CharacterDataManager::Instance().GetData("Star_1", true);
    ASSERT_NE(star->Form, nullptr);
    auto other = std::make_shared<CharacterItem>();
    other->ID = "Other";
    ASSERT_TRUE(slot->SetWrestler(star));
    EXPECT_EQ(slot->wrestlerID(), "Star_1");
    EXPECT_EQ(slot->wrestlerGroupID(), "G1");
    // SetWrestler returns whether the slot changed, not whether the racer was accepted: false for
    // the same racer, true for a refused one that pushes the old one out.
    EXPECT_FALSE(slot->SetWrestler(star)) << "the same racer again changes nothing";
    EXPECT_TRUE(slot->SetWrestler(other)) << "refused: the slot is emptied";
    EXPECT_EQ(slot->wrestlerItem(), nullptr);
    EXPECT_EQ(slot->wrestlerID(), "");
    EXPECT_TRUE(slot->requiredWrestlerInfoObject->activeSelf());
    EXPECT_TRUE(slot->plusIconObject->activeSelf());
    slot->SetAsJoined(true);
    EXPECT_FALSE(slot->plusIconObject->activeSelf());
}

// A feud slot whose requirement nobody meets tells it through the feud's modal, whose mode is a number.
TEST_F(FightClubSlot, AFeudSlotNobodyMeetsOpensTheFeudModalsLootNotice) {
    // Stands a probe in for the modal's screen, so the test can inspect which screen was opened
    // and with which parameters.
    ScreensTest::RegisterScreen<ScreensTest::Probe<3>>("frontEnd_factionfeud_modals");
    FightCardSlotRequirement req;
    req.EraGroupIDs = {"C1"};
    slotTemplate.Tier = 1;
    slotTemplate.Slots = 1;
    slotTemplate.SlotReqs = {req};
    // The last argument makes this a feud slot; the other tests pass nullptr there.
    slot->Populate(0, 0, slotTemplate, true, FightClubTheme{}, nullptr, std::make_shared<FactionFeudData>());
    slot->SelectWrestler({});
    Settle();
    UIScreen* top = manager->TopScreen();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m_PrefabShortName, "frontEnd_factionfeud_modals");
    ASSERT_TRUE(top->InfoParam);
    // Read as an int on purpose: the parameter has to be stored under that type to be found.
    EXPECT_EQ(top->InfoParam->TryGet<int>("modalMode"), 2);
    EXPECT_EQ(top->InfoParam->TryGet<std::string>("reqString").empty(), false);
}

TEST_F(FightClubSlot, ATapActsOnlyOnASelectableSlot) {
    slotTemplate.Tier = 1;
    slotTemplate.Slots = 1;
    int taps = 0;
    // The handler takes the place of the normal tap action, so a tap can be counted without
    // opening a screen.
    slot->clickOverride = [&](FightClubWrestlerSlot_1_2_Script&) { ++taps; };
    slot->Populate(0, 0, slotTemplate, false, FightClubTheme{}, nullptr, nullptr);
    EXPECT_FALSE(slot->hasRequirements());
    EXPECT_FALSE(slot->plusIconObject->activeSelf());
    slot->OnClickWrestler();
    EXPECT_EQ(taps, 0);
    slot->Populate(0, 0, slotTemplate, true, FightClubTheme{}, nullptr, nullptr);
    slot->OnClickWrestler();
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(slot->resetOnFocus) << "the racer is placed again on the next info update";
    // The slot was populated as selectable and stays so; joining alone stops the tap, and the
    // count remains 1.
    slot->SetAsJoined(true);
    slot->OnClickWrestler();
    EXPECT_EQ(taps, 1) << "a joined lineup's slot is fixed";
}

} // namespace
