// The match HUD's character portraits are on-demand UI art: they are asked for under their folder
// and follow the look the character wears.
#include <gtest/gtest.h>

#include <memory>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/BattleHudGameSimulationView.h"
#include "support/TableRows.h"

namespace {

// Puts in place the table rows that carry a character from its form to its portrait. Form C_G
// names group G, whose default look Look_1 has portrait Face_1. Skin_1 in the same group wears
// Look_1_Gold, whose portrait is Face_Gold. The ids must agree across the four tables, or the
// lookup from form to portrait breaks.
class HudPortraits : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        // The base fixture is set up first, so the rows loaded after it are the ones in place when
        // the test body runs.
        CharacterTables::SetUp();
        TableRows::Reload(SkinVisualDataManager::Instance(),
                          R"([{"a0": "Look_1", "a4": "kit", "a6": "Face_1"},
                              {"a0": "Look_1_Gold", "a4": "kitgold", "a6": "Face_Gold"}])");
        TableRows::Reload(SkinDataManager::Instance(),
                          R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"}])");
        TableRows::Reload(SSGroupDataManager::Instance(),
                          R"([{"ID": "G", "b1": "brawlers", "d1": "Look_1"}])");
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_G", "e8": "G"}])");
    }
};

TEST_F(HudPortraits, ASimulationTileAsksForThePortraitUnderTheUIFolderAndFollowsTheWornLook) {
    auto character = std::make_shared<CharacterItem>();
    character->Form = CharacterDataManager::Instance().GetData("C_G");
    ASSERT_NE(character->Form, nullptr);
    Engine::GameObject* go = Engine::GameObject::Create("Tile");
    auto* tile = go->AddComponent<BattleHudGameSimCharacterTile>();
    tile->characterImage.Reset(
        Engine::GameObject::Create("Portrait", go->transform())->AddComponent<Engine::Image>());
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();

    SportsPlayerState player;
    // The player is given the same shared item the test keeps, so equipping a look on that item
    // later is seen through the player without a second Init.
    player.Init(OrvCore::PlayerType::User(), character);
    tile->Populate(&player, 0);
    EXPECT_TRUE(resources->IsODLLoading("UI/Wrestlers/Face_1", tile->characterImage.Get()));
    EXPECT_FALSE(resources->IsODLLoading("Face_1", tile->characterImage.Get()))
        << "a bare name names no bundle";

    character->EquipSkin("Look_1_Gold");
    // The tile is populated again because the new look is picked up on a populate; nothing here
    // tells the tile that a skin was equipped.
    tile->Populate(&player, 0);
    EXPECT_TRUE(resources->IsODLLoading("UI/Wrestlers/Face_Gold", tile->characterImage.Get()));
    Engine::Object::Destroy(go);
}

} // namespace
