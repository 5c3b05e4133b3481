// Superstar groups and skin visuals: the rows by rarity, the stock parts and list states, the
// looks a group lists (its default and its skins'), and the names of a look's bundles.
#include <gtest/gtest.h>

#include "CharacterTablesFixture.h"
#include "content/bundles/QFAssetBundleDownloader.h"

namespace {

using CharacterTest::CharacterTables;

SSGroupData* Group(const char* id) {
    return SSGroupDataManager::Instance().GetData(id, true);
}

} // namespace

TEST_F(CharacterTables, RowsByRarityPadWithHoles) {
    SSGroupData group;
    CharacterData x, y;
    group.SetCharacterByRarity(3, &x);
    EXPECT_EQ(group.CharactersByRarity, (std::vector<CharacterData*>{nullptr, nullptr, &x}));
    group.SetCharacterByRarity(1, &y);
    group.SetCharacterByRarity(0, &x);
    EXPECT_EQ(group.CharactersByRarity, (std::vector<CharacterData*>{&y, nullptr, &x}));
    EXPECT_EQ(group.GetCharacterByRarity(2), nullptr);
    EXPECT_EQ(group.GetCharacterByRarity(4), nullptr);
    EXPECT_EQ(group.GetCharacterByRarity(0), nullptr);
}

TEST_F(CharacterTables, GroupColumns) {
    TableRows::Reload(SSGroupDataManager::Instance(), R"([
        {"ID": "P", "b6": "Part_0", "wpn": ["Part_1", "Part_2"], "c4": "Excluded", "b0": "large", "bt": "THIN",
         "a2": "Zombie", "c5": "x", "c7": "TRUE", "d4": "2", "fp1": "Wave", "fp2": "", "fp4": "Jump", "d1": "Look_1"},
        {"ID": "Q", "wpn": [], "c4": "excluded", "a2": "zombie", "d1": "Look_1"},
        {"ID": "R", "wpn": ["Part_1"], "b6": "Part_0", "d1": "Look_1"}])");
    EXPECT_EQ(Group("P")->StockWeapon(), "Part_1");
    EXPECT_EQ(Group("P")->StockWeapons(), (std::vector<std::string>{"Part_1", "Part_2"}));
    EXPECT_EQ(Group("R")->StockWeapon(), "Part_0") << "the later of b6 and wpn decides";
    EXPECT_EQ(Group("Q")->StockWeapon(), "");
    EXPECT_EQ(Group("P")->InventoryPortraitState(), SSGroupData::PortraitState::Excluded);
    EXPECT_EQ(Group("Q")->InventoryPortraitState(), SSGroupData::PortraitState::Grey);
    EXPECT_EQ(Group("P")->BodyGroup(), BodyGroup::Large) << "any letter case";
    EXPECT_EQ(Group("P")->BodyType(), BodyThicknessType::Thin);
    EXPECT_EQ(Group("P")->CharacterType, CharacterType::Zombie);
    EXPECT_EQ(Group("Q")->CharacterType, CharacterType::None) << "exact case only";
    EXPECT_EQ(Group("P")->CollectionID(), 0);
    EXPECT_TRUE(Group("P")->CanBeTrainer());
    EXPECT_EQ(Group("P")->BaseRarity, 2);
    EXPECT_EQ(Group("P")->RosterFidgets, (std::vector<std::string>{"Wave", "Jump"}));

    for (const char* bad : {R"([{"ID": "P", "b0": "Huge"}])", R"([{"ID": "P", "wpn": "Part_1"}])",
                            R"([{"ID": "P", "c5": 3}])"}) {
        EXPECT_NE(TableRows::LoadError(SSGroupDataManager::Instance(), bad), "") << bad;
    }
}

TEST_F(CharacterTables, AGroupListsItsDefaultLookThenItsSkinsLooks) {
    TableRows::Reload(SkinVisualDataManager::Instance(),
                      R"([{"a0": "Look_1", "a4": "kit"}, {"a0": "Look_1_Gold", "a4": "kit", "a5": "Gold"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"}])");
    Engine::LogCapture log;
    TableRows::Reload(SSGroupDataManager::Instance(),
                      R"([{"ID": "G", "d1": "Look_1"}, {"ID": "NoLook"}, {"ID": "Missing", "d1": "Gone"}])");
    const SSGroupData* g = Group("G");
    ASSERT_EQ(g->SkinVisuals.size(), 2u);
    EXPECT_EQ(g->SkinVisuals[1]->ID(), "Look_1_Gold");
    EXPECT_EQ(g->GetSkinVisualData(""), g->DefaultSkinData());
    EXPECT_EQ(g->GetSkinVisualData("Look_1_Gold"), g->SkinVisuals[1]);
    EXPECT_EQ(g->GetSkinVisualData("Look_2"), nullptr) << "a look of another group";
    // A group without a default look keeps a null entry, and the data error is logged.
    EXPECT_EQ(Group("NoLook")->SkinVisuals, std::vector<SkinVisualData*>{nullptr});
    EXPECT_EQ(Group("NoLook")->DefaultSkinData(), nullptr);
    EXPECT_EQ(Group("NoLook")->PortraitTexture(), "");
    EXPECT_TRUE(
        log.Contains("DATA ERROR: superstar group Missing names a default skin visual the table lacks"));

    // A skin naming a look the visual table lacks stops the group table, naming the row.
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_X", "SSGroupID": "G", "SkinVisualsID": "Gone"}])");
    EXPECT_NE(TableRows::LoadError(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_1"}])")
                  .find("skin Skin_X of superstar group G names a skin visual the table lacks"),
              std::string::npos);
    TableRows::Reload(SkinDataManager::Instance(), "[]");
}

TEST_F(CharacterTables, LookColumnsAndBundleNames) {
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([
        {"a0": "Look_1", "a4": "KiT", "a5": "", "a7": "Big", "a10": "SkinIcon", "a13": "Anim_Pack", "a14": "Prop_Pack"},
        {"a0": "Look_2", "a4": "van", "a5": "Neon", "a10": "SkinIconNeon"},
        {"a0": "Orphan", "a4": "kit"}])");
    TableRows::Reload(
        SSGroupDataManager::Instance(),
        R"([{"ID": "G", "b1": "Brawlers", "d1": "Look_1", "d5": "AllInOne_G"}, {"ID": "H", "d1": "Look_2"}])");
    const SkinVisualData* look = SkinVisualDataManager::Instance().GetData("Look_1");
    const SkinVisualData* neon = SkinVisualDataManager::Instance().GetData("Look_2");
    const SkinVisualData* orphan = SkinVisualDataManager::Instance().GetData("Orphan");
    EXPECT_EQ(*look->SkinVariant(), "Base");
    EXPECT_EQ(*neon->SkinVariant(), "Neon");
    EXPECT_EQ(*look->PortraitTextureBig(), "UI/WrestlersPortraitBig/Big");
    EXPECT_EQ(*look->SkinIcon(), "UI/WrestlersPortraitBig/SkinIcon") << "no longer than the prefix";
    EXPECT_EQ(*neon->SkinIcon(), "UI/SkinIcons/SkinIconNeon");
    EXPECT_FALSE(look->EntrancePrefab()) << "a key the row does not give holds no text";
    EXPECT_EQ(look->GetSSGroupData(), Group("G"));

    using OrvCore::ODBPackageType;
    const std::string lod = OrvCore::QFAssetBundleDownloader::GetHiLowVariant();
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::CHARACTER), "odb/chars/brawlers_kit");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::TEX_VARIANT), "odb/chars/brawlers_kit_tex." + lod);
    EXPECT_EQ(look->GetSSVariantAssetBundleName(), "odb/chars/brawlers_kit_tex.base");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::ALLINONE), "odb/chars/allinone_g");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::CHARACTER_ANIM), "odb/cars/anim_pack");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::PROP), "odb/props/prop_pack");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::SKIN_VARIANT), "");
    EXPECT_EQ(look->GetODBResourcePath(ODBPackageType::CHARACTER), "Characters/KiT/KiT/KiT");
    EXPECT_EQ(look->GetODBResourcePath(ODBPackageType::TEX_VARIANT), "");
    EXPECT_EQ(orphan->GetODBAssetBundleName(ODBPackageType::CHARACTER), "") << "no group, no bundle";

    EXPECT_NE(TableRows::LoadError(SkinVisualDataManager::Instance(), R"([{"a0": "L", "a9": "rare"}])"), "");
    EXPECT_NE(TableRows::LoadError(SkinVisualDataManager::Instance(), R"([{"a0": "L", "a4": 3}])"), "");
}
