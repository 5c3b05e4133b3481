// The roster list's cells as the list copies them from their templates: a row draws its cards into
// the slots it uses and hides the rest, a header-icon row puts the category tile in the first slot
// with its icon loaded from the content, and a header writes its title and count by its kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Bundle.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/UiPartsTesting.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIPrefabs.h"

namespace {

using Section = RosterInventorySection::sectionType;
constexpr int kSlots = CharacterSelectController::PORTRAIT_COUNT_IN_ROW;

class InventoryCells : public ::testing::Test {
protected:
    void SetUp() override { RosterLayouts::RegisterTemplates(); }
    // A cell copied from the template the list uses for records of that template name.
    template <class Script> Script* Cell(const std::string& templateName) {
        Engine::GameObject* made = Engine::Instantiate(UIPrefabs::GetPrefab(templateName));
        if (!made) {
            ADD_FAILURE() << "no template " << templateName;
            return nullptr;
        }
        made->SetActive(true);
        return made->GetComponent<Script>();
    }
    // A row record of n characters over numPerRow slots; each fill is recorded.
    std::shared_ptr<RosterInventoryRow> Row(int n, int numPerRow) {
        auto row = std::make_shared<RosterInventoryRow>();
        row->numPerRow = numPerRow;
        for (int i = 0; i < n; ++i) {
            auto c = CharacterItem::Create();
            c->ID = "C_" + std::to_string(i);
            row->Wrestlers.push_back(c);
            row->populate.push_back(
                [this](WrestlerTileScript* tile, const std::shared_ptr<CharacterItem>& w) {
                    fills.emplace_back(tile, w ? w->ID : "-");
                });
        }
        return row;
    }
    static bool CardShown(const RosterInventoryRowScript& script, int slot) {
        return std::size_t(slot) < script.WrestlerTiles.size() && script.WrestlerTiles[std::size_t(slot)] &&
               script.WrestlerTiles[std::size_t(slot)]->gameObject()->activeSelf();
    }

    Engine::Testing::World world;
    std::vector<std::pair<WrestlerTileScript*, std::string>> fills;
};

} // namespace

// Two characters in a row of three slots: both cards are filled, the third slot keeps its element
// with its card hidden, and the slots beyond the three are hidden with their spacers. The cell is
// reused for a full row next, which fills the third card too.
TEST_F(InventoryCells, ARowFillsItsCardsAndHidesTheSlotsItDoesNotUse) {
    auto* script = Cell<RosterInventoryRowScript>("frontEnd_roster_inventory_row");
    ASSERT_TRUE(script);
    ASSERT_EQ(script->tileParents.size(), std::size_t(kSlots));
    ASSERT_GT(kSlots, 3);
    const auto shortRow = Row(2, 3);
    script->Populate(shortRow.get());
    ASSERT_EQ(fills.size(), 2u);
    for (int i = 0; i < kSlots; ++i) {
        const bool used = i < 3;
        EXPECT_EQ(script->tileParents[std::size_t(i)]->activeSelf(), used) << "slot " << i;
        EXPECT_EQ(script->tileSpacers[std::size_t(i)]->activeSelf(), used) << "spacer " << i;
        EXPECT_EQ(CardShown(*script, i), i < 2) << "card " << i;
        if (i < 2) {
            EXPECT_EQ(fills[std::size_t(i)].first, script->WrestlerTiles[std::size_t(i)].Get());
            EXPECT_EQ(fills[std::size_t(i)].second, "C_" + std::to_string(i));
        }
    }
    Engine::Transform* third = script->tileParents[2]->transform();
    ASSERT_GT(third->childCount(), 0);
    EXPECT_FALSE(third->GetChild(0)->gameObject()->activeSelf()) << "an empty slot hides its first child";

    fills.clear();
    const auto fullRow = Row(3, 3);
    script->Populate(fullRow.get());
    EXPECT_EQ(fills.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CardShown(*script, i)) << "card " << i << " of the full row";
    }
    EXPECT_EQ(script->cell, fullRow.get());
}

// A row with a header icon shows the category tile in the first slot instead of the card there:
// its description localised, its tip's key, and its icon the picture the content holds at the
// row's path (no picture when the content has none). A tap shows the description at the tile.
TEST_F(InventoryCells, AHeaderIconRowShowsTheCategoryTileInPlaceOfTheFirstCard) {
    UiParts::Languages languages({{"!!ERA_TIP", "Racers of the era"}});
    const std::string path = "UI/Eras/Harbour";
    const std::string asset = Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(path));
    auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
        "eras", {{asset + ".tex", Engine::AssetKind::Texture, R"({"width": 48, "height": 40})"}}));
    ASSERT_TRUE(bundle);
    OrvCore::OrvResourceManager::Instance();
    OrvCore::OrvAssetBundleManager* bundles = OrvCore::OrvAssetBundleManager::Instance();
    bundles->assetInfoDict[asset] = {".tex", bundle};
    struct Forget {
        OrvCore::OrvAssetBundleManager* bundles;
        std::string asset;
        ~Forget() { bundles->assetInfoDict.erase(asset); }
    } forget{bundles, asset};
    auto* tips = Engine::GameObject::Create("Tips")->AddComponent<UIToolTipController>();

    auto* script = Cell<RosterInventoryRowScript>("frontEnd_roster_inventory_row");
    ASSERT_TRUE(script);
    const auto cards = Row(3, 3);
    script->Populate(cards.get());
    ASSERT_TRUE(CardShown(*script, 0));

    for (const std::string& texture : {path, std::string("UI/Eras/Nowhere")}) {
        const auto withIcon = Row(3, 3);
        withIcon->populate[0] = nullptr;
        withIcon->bHeaderIcon = true;
        withIcon->strHeaderTexture = texture;
        withIcon->HeaderDescription = "!!ERA_TIP";
        withIcon->tooltipID = "Link_Harbour";
        script->Populate(withIcon.get());
        RosterInventoryCategoryTileScript* tile = script->CategoryTile.Get();
        ASSERT_TRUE(tile) << texture;
        EXPECT_TRUE(tile->gameObject()->activeSelf());
        EXPECT_TRUE(tile->transform()->IsChildOf(script->tileParents[0]->transform()));
        EXPECT_FALSE(CardShown(*script, 0)) << "the first card makes way";
        EXPECT_TRUE(CardShown(*script, 1));
        EXPECT_EQ(tile->Desc, "Racers of the era");
        EXPECT_EQ(tile->tooltipID, "Link_Harbour");
        ASSERT_TRUE(tile->icon);
        const auto& sprite = tile->icon->sprite();
        if (texture == path) {
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->rect.width, 48) << "the texture's own size";
            EXPECT_EQ(sprite->rect.height, 40);
        } else {
            EXPECT_FALSE(sprite) << "no picture is made up for a missing texture";
        }
        tile->OnTap();
        EXPECT_EQ(tips->textOrigin, "Racers of the era");
        EXPECT_EQ(tips->currentConfig, tile->statToolTipConfig);
    }
    script->Populate(cards.get());
    EXPECT_FALSE(script->CategoryTile->gameObject()->activeSelf()) << "a plain row hides the tile again";
    EXPECT_TRUE(CardShown(*script, 0));
}

// A header's title is upper case; every "&" of a title becomes a line break, four spaces, "&" and
// a space, except in the owned, boost and plain section headers (the blanks around it stay). Only
// the owned header counts its racers; the boost and link headers offer their info button, and the
// portrait shows on the owned and link headers.
TEST_F(InventoryCells, AHeaderWritesItsTitleAndCountAndOffersItsInfoByItsKind) {
    UiParts::Languages languages({{"!!SECTION_CHAR_COUNT", "[0] racers"}});
    auto* header = Cell<RosterInventorySectionScript>("frontEnd_roster_inventory_section");
    ASSERT_TRUE(header && header->val_SectionTitle && header->val_SectionInfo && header->info_Btn &&
                header->info_BtnScale && header->infoButtonObj && header->WrestlerImage &&
                header->powerButton);
    auto* layout = header->GetComponent<Engine::LayoutElement>();
    ASSERT_TRUE(layout);
    const char* split = "HARBOUR \n    &  DOCKS";
    const struct {
        Section type;
        const char* title;
        const char* info;
        bool infoButton, portrait;
    } cases[] = {
        {Section::Owned, "HARBOUR & DOCKS", "3 RACERS", false, true},
        {Section::Boost, "HARBOUR & DOCKS", "", true, false},
        {Section::Section, "HARBOUR & DOCKS", "", false, false},
        {Section::Link, split, "", true, true},
        {Section::Find, split, "", false, false},
        {Section::Coming, split, "", false, false},
    };
    for (const auto& c : cases) {
        const char* kind = RosterInventorySection::SectionName(c.type);
        RosterInventorySection section;
        section.Section = c.type;
        section.Title = "Harbour & Docks";
        section.Count = 3;
        layout->SetPreferredHeight(5);
        header->Populate(&section);
        EXPECT_EQ(header->val_SectionTitle->text(), c.title) << kind;
        EXPECT_EQ(header->val_SectionInfo->text(), c.info) << kind;
        EXPECT_EQ(header->infoButtonObj->activeSelf(), c.infoButton) << kind;
        EXPECT_EQ(header->info_Btn->interactable(), c.infoButton) << kind;
        EXPECT_EQ(header->info_BtnScale->enabled(), c.infoButton) << kind;
        EXPECT_EQ(header->WrestlerImage->gameObject()->activeSelf(), c.portrait) << kind;
        EXPECT_FALSE(header->powerButton->activeSelf()) << kind;
        EXPECT_FLOAT_EQ(layout->preferredHeight(), header->BasePreferredHeight) << kind;
    }
    RosterInventorySection twice;
    twice.Section = Section::Link;
    twice.Title = "A&B&C";
    header->Populate(&twice);
    EXPECT_EQ(header->val_SectionTitle->text(), "A\n    & B\n    & C");
}
