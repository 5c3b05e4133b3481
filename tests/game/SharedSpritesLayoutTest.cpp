// The run's shared art tables: every lookup a screen, tile or board can make finds an entry, and
// the loading icon and colours are the ones the screens used before the holder woke.
#include <gtest/gtest.h>

#include <string>

#include "core/data/GemType.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "game/SharedSpritesLayout.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "social/ChatEntryInfo.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// gtest constructs the fixture anew for each test, so each gets a world of its own, which stands
// before the test body starts and goes after it has ended.
class SharedSpritesLayoutTest : public ::testing::Test {
protected:
    Engine::Testing::World world;
};

// Turns a missing sprite into the text "(none)", so that tables can expect "no sprite" like any
// other name and a failure prints names instead of addresses.
std::string Name(const SharedSpritesHolder::SpritePtr& sprite) {
    return sprite ? sprite->name : "(none)";
}

TEST_F(SharedSpritesLayoutTest, EveryIndexedLookupFindsItsEntry) {
    // Opened before the holder is built, so the error count at the end covers the building as well
    // as every lookup.
    Engine::LogCapture log;
    Engine::GameObject* root = Engine::GameObject::Create("PersistentManagers");
    SharedSpritesHolder* holder = SharedSpritesLayout::Build(root->transform());
    ASSERT_TRUE(SharedSpritesHolder::HasInstance());
    EXPECT_EQ(SharedSpritesHolder::Instance(), holder);
    EXPECT_EQ(holder->transform()->parent(), root->transform());

    // Gem art by gem index; None, Rainbow and an unlisted value share the last entry.
    const struct {
        // sprite is the base name the other expectations derive from: "Gem_Red" also stands for
        // the icon "Gem_Red_Icon". A classIcon of "(none)" marks a gem that belongs to no class.
        GemType gem;
        const char* sprite;
        const char* classIcon;
    } gems[] = {
        {GemType::Black, "Gem_Black", "Icon_Class_Black"},
        {GemType::Red, "Gem_Red", "Icon_Class_Red"},
        {GemType::Blue, "Gem_Blue", "Icon_Class_Blue"},
        {GemType::Green, "Gem_Green", "Icon_Class_Green"},
        {GemType::Yellow, "Gem_Yellow", "Icon_Class_Yellow"},
        {GemType::Purple, "Gem_Purple", "Icon_Class_Purple"},
        {GemType::Loot, "Gem_Loot", "(none)"},
        {GemType::Rainbow, "Gem_Rainbow", "(none)"},
        {GemType::None, "Gem_Rainbow", "(none)"},
        {GemType(3), "Gem_Rainbow", "(none)"},
    };
    for (const auto& c : gems) {
        SCOPED_TRACE(int(c.gem));
        EXPECT_EQ(Name(holder->GetGemSprite(c.gem)), c.sprite);
        // The blank gem is expected to carry the same art as the normal one, hence the same
        // column.
        EXPECT_EQ(Name(holder->GetBlankGemSprite(c.gem)), c.sprite);
        EXPECT_EQ(Name(holder->GetIconGemSprite(c.gem)), std::string(c.sprite) + "_Icon");
        EXPECT_EQ(Name(holder->GetGemFXMaskSprite(c.gem)), "Gem_FXMask");
        EXPECT_NE(holder->GetGemOutlineIconSprite(c.gem), nullptr);
        EXPECT_NE(holder->GetGemFillIconSprite(c.gem), nullptr);
        EXPECT_EQ(Name(holder->GetClassIcon(c.gem, false)), c.classIcon);
        // One flag drives both checks below: Red must have an icon and a font material, while
        // Loot, Rainbow, None and the unlisted 3 must have neither, so a fallback to some other
        // class's icon fails.
        const bool hasClass = std::string(c.classIcon) != "(none)";
        EXPECT_EQ(holder->GetClassIcon(c.gem, true) != nullptr, hasClass);
        EXPECT_EQ(holder->GetClassFontMaterial(c.gem) != nullptr, hasClass);
    }
    EXPECT_EQ(holder->GetGemColor(GemType::Rainbow), holder->GetGemColor(GemType::Loot));
    EXPECT_EQ(holder->GetTMPClassIconName(GemType::Red), "Icon_Class_Red");

    // Every value of the enumerations that index the icon tables.
    for (int i = 0; i <= int(RosterInventorySection::sectionType::Section); ++i) {
        EXPECT_NE(holder->GetInventorySectionIcon(RosterInventorySection::sectionType(i)), nullptr) << i;
    }
    for (int i = 0; i <= int(ChatEntryInfo::EType::AllianceHelpUpdate); ++i) {
        EXPECT_NE(holder->GetFactionMileStoneIconSprite(ChatEntryInfo::EType(i)), nullptr) << i;
    }
    for (int i = 0; i <= int(EnhanceInfo::InfoType::UpHealth); ++i) {
        EXPECT_NE(holder->GetSSEnhanceTypeIcon(EnhanceInfo::InfoType(i)), nullptr) << i;
    }
    for (int i = 0; i <= int(GearSlotState::GEAR_INIT); ++i) {
        EXPECT_NE(holder->GetGearStateIcon(GearSlotState(i)), nullptr) << i;
    }

    // Rarities and tiers 1 to 5; the star past the five is none.
    ASSERT_EQ(holder->RarityIconSprites.size(), 5u);
    ASSERT_EQ(holder->TierIcons.size(), 5u);
    EXPECT_NE(holder->GetRarityStarSprite(4), nullptr);
    EXPECT_EQ(holder->GetRarityStarSprite(5), nullptr);
    for (auto sprite :
         {holder->GetBlankRarityStarSprite(), holder->GetWrestlerTileFrameSprite(),
          holder->GetWrestlerTileBradeSprite(), holder->NoTierRarityStarSprite, holder->BlankRarityIconSprite,
          holder->GetTierContainerIconSprite(), holder->IconMissionMenu}) {
        EXPECT_NE(sprite, nullptr);
    }
    EXPECT_NE(holder->GetBigContainerPrefabTexture(), nullptr);

    // Completed quest stars differ from the others; every class name has a visible colour.
    EXPECT_NE(holder->GetQuestStarColor("complete"), holder->GetQuestStarColor("Complete"));
    for (const char* name : {"Acrobat", "Powerhouse", "Showboat", "Striker", "Technician", "Trickster"}) {
        Engine::Color colour;
        holder->ClassColorAssign(name, colour);
        EXPECT_GT(colour.a, 0) << name;
    }
    // A lookup may return something usable and still log an error on the way; this catches that
    // case.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// The order is the point of this test: the static answers are taken while no holder exists, then
// compared with what the holder gives once it is built.
TEST_F(SharedSpritesLayoutTest, TheRunsHolderKeepsTheColoursAndLoadingIconScreensFellBackOn) {
    // What the screens showed while no holder was placed.
    const Engine::Color red = SharedSpritesHolder::GemColorFor(GemType::Red);
    const Engine::Color striker = SharedSpritesHolder::ClassColorFor("Striker");
    Engine::GameObject* spinner = SharedSpritesHolder::LoadingIconTemplate();
    // Without this check, a template missing both before and after would pass the last comparison
    // as null equal to null.
    ASSERT_NE(spinner, nullptr);

    // Built without a parent this time, so null has to be accepted as well as a transform.
    SharedSpritesHolder* holder = SharedSpritesLayout::Build(nullptr);
    EXPECT_EQ(holder->GetGemColor(GemType::Red), red);
    // The static form is asked again, since with a holder in place it must still give the colour
    // it gave without one.
    EXPECT_EQ(SharedSpritesHolder::GemColorFor(GemType::Red), red);
    Engine::Color colour;
    holder->ClassColorAssign("Striker", colour);
    EXPECT_EQ(colour, striker);
    // Compares the pointers: it must be the very same template object, not merely one that looks
    // alike.
    EXPECT_EQ(SharedSpritesHolder::LoadingIconTemplate(), spinner);
}

} // namespace
