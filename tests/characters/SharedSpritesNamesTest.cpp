// The shared art's on-demand names: class icons from the category table, arena textures and map rewards.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "ui/UIAssets.h"
#include "ui/widgets/SharedSpritesTesting.h"

using namespace Engine;
using namespace UiTest;
using namespace SharedSpritesTest;

namespace {

// Records the textures asked for, and tells each callback with no texture.
struct RecordingAssets : UIAssets {
    // Paths are appended in the order asked and nothing here clears them, so a test that makes
    // several loads empties the list between them.
    std::vector<std::string> loaded;
    void LoadLooseTextureToImage(const std::string& path, Image*, const LoadTextureCallback& callback,
                                 const std::any& param, bool) override {
        loaded.push_back(path);
        // The callback runs inside the load call itself and gets the caller's own param back, so a
        // test can check the result on the next line without stepping a world.
        if (callback) {
            callback(path, nullptr, param);
        }
    }
};

// Puts the recorder in place of the current UIAssets for the length of one test, so that a test
// sees which paths were requested and no texture is really loaded.
class RewardPictures : public SharedSprites {
protected:
    void SetUp() override {
        SharedSprites::SetUp();
        // The current assets are read before Install replaces them; in the other order the fixture
        // would remember its own recorder and could not put the real ones back.
        previous = &UIAssets::Current();
        UIAssets::Install(&assets);
    }
    void TearDown() override {
        // The recorder is a member and dies with the fixture, so the earlier assets go back first;
        // otherwise the global would point at a destroyed object.
        UIAssets::Install(previous);
        SharedSprites::TearDown();
    }
    RecordingAssets assets;
    UIAssets* previous = nullptr;
};

TEST_F(RewardPictures, ACurrencyLoadsItsIconAPosterItsTextureAnythingElseOnlyCallsBack) {
    CurrencyData coins;
    const Json::Value row = Json::Parse(R"({"CurrencyID": "SoftCurrency", "IconTexture": "UI/Icons/coins"})");
    coins.Populate(&row.as_object());
    PosterData poster;
    poster.PosterTexture = "UI/Posters/Rookie";
    auto entryOf = [](std::shared_ptr<InventoryItem> item) { return RewardEntry(std::move(item), 1); };
    // Has a type but neither currency nor poster data, so it stands for the items that have no
    // picture to load.
    auto skin = std::make_shared<InventoryItem>();
    skin->ItemType = InventoryItemType::Skin;

    struct Case {
        const char* what;
        RewardEntry entry;
        std::vector<std::string> loaded;
        std::string calledBackWith;
    };
    const Case cases[] = {
        {"currency", entryOf(std::make_shared<InventoryItem>(&coins)), {"UI/Icons/coins"}, "UI/Icons/coins"},
        {"poster",
         entryOf(std::make_shared<InventoryItem>(&poster)),
         {"UI/Posters/Rookie"},
         "UI/Posters/Rookie"},
        {"skin", entryOf(skin), {}, ""},
        {"no item", RewardEntry(), {}, ""},
    };
    auto* image = AddImage(MakeBox("Reward", root(), {0, 0}, {100, 100}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assets.loaded.clear();
        int calls = 0;
        // Starts as a word no case expects, so an empty name from the callback can be told apart
        // from a callback that never came.
        std::string name = "unset";
        SharedSpritesHolder::LoadMapRewardSpriteToImage(
            image, &c.entry,
            [&](const std::string& n, const std::shared_ptr<Texture>&, const std::any& param) {
                ++calls;
                name = n;
                EXPECT_EQ(std::any_cast<int>(param), 3);
            },
            3);
        // In the last two cases nothing was loaded, so their single callback comes from the reward
        // code itself and not from the recorder.
        EXPECT_EQ(assets.loaded, c.loaded);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(name, c.calledBackWith);
    }
    assets.loaded.clear();
    // This entry does have a texture, as the poster case shows, so the empty list below can only
    // come from the null image.
    const RewardEntry poster1 = entryOf(std::make_shared<InventoryItem>(&poster));
    SharedSpritesHolder::LoadMapRewardSpriteToImage(nullptr, &poster1);
    EXPECT_TRUE(assets.loaded.empty()) << "no image: nothing at all";
}

TEST_F(SharedSprites, APortraitIsTheEquippedSkinsElseTheGroups) {
    CharacterItem character;
    EXPECT_EQ(Name(holder->GetWrestlerPortrait(character)), "(none)") << "no row, no skin";
    SkinVisualData gold;
    // The portrait name is read from "a6"; the row's "a0" must not show up as the answer.
    const Json::Value row = Json::Parse(R"({"a0": "Look_Gold", "a6": "Portrait1"})");
    gold.Populate(&row.as_object());
    character.EquipedSkinVisual = &gold;
    EXPECT_EQ(Name(holder->GetWrestlerPortrait(character)), "Portrait1");
    CharacterData groupless;
    // The skin is taken off before the row is set, so the answer has to come from the row's group,
    // which a default-built row lacks.
    character.EquipedSkinVisual = nullptr;
    character.Form = &groupless;
    EXPECT_EQ(Name(holder->GetWrestlerPortrait(character)), "(none)") << "a row without a group names none";
}

TEST_F(SharedSprites, OnDemandNames) {
    // An earlier test of this program may have left the table loaded.
    CharacterCategoryDataManager::Instance().Unload();
    // Era 1 finds the Color_Red row and answers its LogoTexture; with "Gold" the same path gets
    // "_G" on its end.
    CharacterCategoryDataManager::Instance().Load(
        std::string(R"([{"ID": "Color_Red", "LogoTexture": "UI/Class/Red"}, {"ID": "Color_Blue"}])"));
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, ""), "UI/Class/Red");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, "Gold"), "UI/Class/Red_G");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(0, ""), ""); // the row is missing
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(6, ""), "");
    // A missing icon stays empty even with "Gold": the suffix is not put on an empty path, which
    // would give "_G".
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(-1, "Gold"), "");
    CharacterCategoryDataManager::Instance().Unload();
    Material arena(Shader::Find("Standard"));
    // An empty name falls back to the default arena texture, while "Dock" is put behind the arena
    // folder as it is. The path is returned, so the test can check it without the texture.
    EXPECT_EQ(SharedSpritesHolder::LoadArenaTexture("", &arena), "3D/Arena/Arena_Default_D");
    EXPECT_EQ(SharedSpritesHolder::LoadArenaTexture("Dock", &arena), "3D/Arena/Dock");

    // A reward without a texture tells its callback at once, with nothing.
    auto* image = AddImage(MakeBox("Reward", root(), {0, 0}, {100, 100}));
    int calls = 0;
    std::string seen = "unset";
    SharedSpritesHolder::LoadMapRewardSpriteToImage(
        image, "",
        [&](const std::string& name, const std::shared_ptr<Texture>& texture, const std::any& param) {
            ++calls;
            seen = name;
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(std::any_cast<int>(param), 7);
        },
        7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "");
    // The generic lambda takes whatever arguments it is given; the counter stays at 1 from the
    // call above because a null image ends the call before the callback.
    SharedSpritesHolder::LoadMapRewardSpriteToImage(nullptr, "", [&](auto&&...) { ++calls; });
    EXPECT_EQ(calls, 1); // no image: nothing at all
}

} // namespace
