// The shared art's on-demand names: class icons from the category table, arena textures and map rewards.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "ui/widgets/SharedSpritesTesting.h"

using namespace Engine;
using namespace UiTest;
using namespace SharedSpritesTest;

namespace {

TEST_F(SharedSprites, OnDemandNames) {
    // An earlier test of this program may have left the table loaded.
    CharacterCategoryDataManager::Instance().Unload();
    CharacterCategoryDataManager::Instance().Load(
        std::string(R"([{"ID": "Color_Red", "LogoTexture": "UI/Class/Red"}, {"ID": "Color_Blue"}])"));
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, ""), "UI/Class/Red");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, "Gold"), "UI/Class/Red_G");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(0, ""), ""); // the row is missing
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(6, ""), "");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(-1, "Gold"), "");
    CharacterCategoryDataManager::Instance().Unload();
    Material arena(Shader::Find("Standard"));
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
    SharedSpritesHolder::LoadMapRewardSpriteToImage(nullptr, "", [&](auto&&...) { ++calls; });
    EXPECT_EQ(calls, 1); // no image: nothing at all
}

} // namespace
