// The pre-match info bar of one character: its names, its class's icon and caption font, the
// icons of both its moves and the passive's lock mark; an opponent's bar has no buttons and a
// character without a passive hides the passive group.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"
#include "teams/prematch/PreMatchCharacterInfoBar.h"
#include "ui/UIAssets.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Keeps the last texture asked for each image.
class RecordingAssets final : public UIAssets {
public:
    // Only notes the request: the image gets no sprite and the callback is never run, so a test
    // sees what was asked for without any texture being fetched.
    void LoadLooseTextureToImage(const std::string& path, Engine::Image* image, const LoadTextureCallback&,
                                 const std::any&, bool) override {
        loads.emplace_back(image, path);
    }
    std::string LastInto(const Engine::Image* image) const {
        for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
            if (it->first == image) {
                return it->second;
            }
        }
        return "";
    }
    // Requests in the order they were made. The image pointers are only compared, never followed.
    std::vector<std::pair<const Engine::Image*, std::string>> loads;
};

// Each test gets a fresh bar wired by hand from bare objects, with small tables behind it. The
// rows are linked by ID: character X names group G, move Move_1 and passive Passive_1, so a
// renamed ID has to change in both places.
class PreMatchInfoBar : public CharacterTest::CharacterTables {
protected:
    // The base fixture is set up first and this one's rows are loaded on top of it. Characters are
    // made only in the test bodies, when all the tables are filled.
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(
            SSGroupDataManager::Instance(),
            R"([{"ID": "G", "a0": "Ada", "a1": "Brawler", "nm2": "Quick Ada", "d1": "Look_1"}])");
        TableRows::Reload(AbilityDataManager::Instance(),
                          R"([{"ID": "Move_1", "b1": "Blue", "a2": "Gem_Blue"}])");
        TableRows::Reload(PassiveAbilityDataManager::Instance(),
                          R"([{"ID": "Passive_1", "a2": "Gem_Passive"}])");
        // Y is X without the passive entry, so a difference between their bars comes from the
        // passive alone or from the opponent flag.
        LoadCharacters(R"([{"ID": "X", "a0": "1", "e8": "G", "c0": "Move_1", "e0": "Passive_1"},
                           {"ID": "Y", "a0": "1", "e8": "G", "c0": "Move_1"}])");
        UIAssets::Install(&assets);
        // The class sprites and caption fonts, one per class in the holder's order.
        sprites = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
        // Icons and fonts are filled in the same pass, so one index serves both lists: Blue is at
        // index 1 in each, giving Class_Blue and Font_Blue. Reordering the names would pair a
        // class with another's look.
        for (const char* name : {"Black", "Blue", "Green", "Purple", "Red", "Yellow"}) {
            sprites->ClassIcons.push_back(Engine::Sprite::Create(std::string("Class_") + name, {1, 1}));
            auto font = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
            // The name is what the test can check, since the text's material is compared by name.
            font->name = std::string("Font_") + name;
            sprites->ClassFontMaterials.push_back(font);
        }
        bar = Engine::GameObject::Create("InfoBar")->AddComponent<PreMatchCharacterInfoBar>();
        const auto text = [](const char* name) {
            return Engine::GameObject::Create(name)->AddComponent<Engine::Text>();
        };
        const auto image = [](const char* name) {
            return Engine::GameObject::Create(name)->AddComponent<Engine::Image>();
        };
        // Every reference gets its own separate object, so a check of one group's active flag
        // can't be affected by another group.
        bar->infoGroup.Reset(Engine::GameObject::Create("Info"));
        bar->instructionGroup.Reset(Engine::GameObject::Create("Instruction"));
        bar->nameText.Reset(text("Name"));
        bar->altNameText.Reset(text("AltName"));
        bar->classNameText.Reset(text("Class"));
        bar->classIcon.Reset(image("ClassIcon"));
        bar->activeMoveIcon.Reset(image("ActiveIcon"));
        bar->passiveMoveIcon.Reset(image("PassiveIcon"));
        bar->passiveLockMark.Reset(Engine::GameObject::Create("Lock"));
        bar->passiveGroup.Reset(Engine::GameObject::Create("Passive"));
        bar->buttonGroup.Reset(Engine::GameObject::Create("Buttons"));
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the global pointer to it is
        // cleared here, while it still exists.
        UIAssets::Install(nullptr);
        CharacterTables::TearDown();
    }
    static std::shared_ptr<CharacterItem> Make(const char* id) {
        auto c = CharacterItem::Create();
        c->Populate(id, 1);
        return c;
    }

    RecordingAssets assets;
    SharedSpritesHolder* sprites = nullptr;
    PreMatchCharacterInfoBar* bar = nullptr;
};

} // namespace

TEST_F(PreMatchInfoBar, ItShowsTheNamesTheClassAndBothMovesOfAPlayersCharacter) {
    const auto racer = Make("X");
    // Stops here if the tables gave X no passive, as the passive checks below would then fail for
    // a reason unrelated to the bar.
    ASSERT_EQ(racer->PassiveAbilitySet.size(), 1u);
    {
        // The move icons are packed resources, asked by their card icon's path; the fixture packs
        // none, so neither icon is drawn, and nothing is fetched on demand.
        Engine::LogCapture log;
        bar->Populate(racer, false);
        EXPECT_TRUE(log.Contains("failed to load resource: UI/Gems/Gem_Blue"));
        EXPECT_TRUE(log.Contains("failed to load resource: UI/Gems/Gem_Passive"));
    }
    EXPECT_TRUE(assets.loads.empty());
    EXPECT_FALSE(bar->activeMoveIcon->enabled());
    EXPECT_FALSE(bar->passiveMoveIcon->enabled());
    EXPECT_TRUE(bar->infoGroup->activeSelf());
    EXPECT_FALSE(bar->instructionGroup->activeSelf());
    // The table holds "Ada", "Quick Ada" and "Brawler"; the bar shows them in capitals.
    EXPECT_EQ(bar->nameText->text(), "ADA");
    EXPECT_EQ(bar->altNameText->text(), "QUICK ADA");
    EXPECT_EQ(bar->classNameText->text(), "BRAWLER");
    // The class is the first move's cost colour here (the row names no class category): blue.
    EXPECT_EQ(bar->classNameText->material, "Font_Blue");
    // An assertion that ends the test, because the next line reads through the sprite.
    ASSERT_TRUE(bar->classIcon->sprite());
    EXPECT_EQ(bar->classIcon->sprite()->name, "Class_Blue");
    ASSERT_TRUE(bar->activeAbilityItem);
    EXPECT_EQ(bar->activeAbilityItem->AbilityID, "Move_1");
    ASSERT_TRUE(bar->passiveAbilityItem);
    EXPECT_EQ(bar->passiveAbilityItem->AbilityID, "Passive_1");
    EXPECT_TRUE(bar->passiveGroup->activeSelf());
    EXPECT_FALSE(bar->passiveLockMark->activeSelf()) << "the passive shown is the character's own, unlocked";
    EXPECT_TRUE(bar->buttonGroup->activeSelf());
}

TEST_F(PreMatchInfoBar, AnOpponentHasNoButtonsAndNoPassiveHidesItsGroupAndNoCharacterAsksForOne) {
    bar->Populate(Make("Y"), true);
    EXPECT_FALSE(bar->buttonGroup->activeSelf());
    EXPECT_FALSE(bar->passiveGroup->activeSelf());
    EXPECT_EQ(bar->passiveAbilityItem, nullptr);
    // A null character is valid input. The same bar is reused, so this also checks that it goes
    // from showing a character back to the instruction.
    bar->Populate(nullptr, false);
    EXPECT_FALSE(bar->infoGroup->activeSelf());
    EXPECT_TRUE(bar->instructionGroup->activeSelf());
}
