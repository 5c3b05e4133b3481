// Superstar groups and skin visuals: the rows by rarity, the stock parts and list states, the
// looks a group lists (its default and its skins'), and the names of a look's bundles.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CharacterTablesFixture.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/platform/Bundle.h"

namespace {

using CharacterTest::CharacterTables;

// Looks the row up again on each call, so a test that has reloaded the table sees the rows it
// holds now rather than a pointer taken earlier.
SSGroupData* Group(const char* id) {
    return SSGroupDataManager::Instance().GetData(id, true);
}

} // namespace

// Rarities count from 1 and sit at index rarity - 1. Setting rarity 3 on an empty group therefore
// grows the list to three entries, with null at the two rarities not yet given.
TEST_F(CharacterTables, RowsByRarityPadWithHoles) {
    SSGroupData group;
    CharacterData x, y;
    group.SetCharacterByRarity(3, &x);
    EXPECT_EQ(group.CharactersByRarity, (std::vector<CharacterData*>{nullptr, nullptr, &x}));
    group.SetCharacterByRarity(1, &y);
    // Rarity 0 has no slot, so this call must change nothing: x is not put in front, and y keeps
    // index 0.
    group.SetCharacterByRarity(0, &x);
    EXPECT_EQ(group.CharactersByRarity, (std::vector<CharacterData*>{&y, nullptr, &x}));
    // Null covers three situations: rarity 2 is a hole inside the list, 4 lies past its end, and 0
    // is below the range. Callers can't tell them apart and have to expect null for each.
    EXPECT_EQ(group.GetCharacterByRarity(2), nullptr);
    EXPECT_EQ(group.GetCharacterByRarity(4), nullptr);
    EXPECT_EQ(group.GetCharacterByRarity(0), nullptr);
}

TEST_F(CharacterTables, GroupColumns) {
    // The order of keys inside a row matters here: P gives b6 before wpn, R gives wpn before b6. Q
    // has an empty part list and lower-case values where P has capitals.
    TableRows::Reload(SSGroupDataManager::Instance(), R"([
        {"ID": "P", "b6": "Part_0", "wpn": ["Part_1", "Part_2"], "c4": "Excluded", "b0": "large", "bt": "THIN",
         "a2": "Zombie", "c5": "x", "c7": "TRUE", "d4": "2", "fp1": "Wave", "fp2": "", "fp4": "Jump", "d1": "Look_1"},
        {"ID": "Q", "wpn": [], "c4": "excluded", "a2": "zombie", "d1": "Look_1"},
        {"ID": "R", "wpn": ["Part_1"], "b6": "Part_0", "d1": "Look_1"}])");
    // P's b6 first sets Part_0, then its wpn list replaces that, and the first entry of the list
    // becomes the single stock weapon.
    EXPECT_EQ(Group("P")->StockWeapon(), "Part_1");
    EXPECT_EQ(Group("P")->StockWeapons(), (std::vector<std::string>{"Part_1", "Part_2"}));
    EXPECT_EQ(Group("R")->StockWeapon(), "Part_0") << "the later of b6 and wpn decides";
    // An empty wpn list with no b6 is valid and leaves an empty name; it is not a load error.
    EXPECT_EQ(Group("Q")->StockWeapon(), "");
    // This column is matched by exact case: "Excluded" gives Excluded, while Q's "excluded" is not
    // recognised and comes out as Grey.
    EXPECT_EQ(Group("P")->InventoryPortraitState(), SSGroupData::PortraitState::Excluded);
    EXPECT_EQ(Group("Q")->InventoryPortraitState(), SSGroupData::PortraitState::Grey);
    EXPECT_EQ(Group("P")->BodyGroup(), BodyGroup::Large) << "any letter case";
    EXPECT_EQ(Group("P")->BodyType(), BodyThicknessType::Thin);
    EXPECT_EQ(Group("P")->CharacterType, CharacterType::Zombie);
    EXPECT_EQ(Group("Q")->CharacterType, CharacterType::None) << "exact case only";
    // The text "x" in c5 is no number, yet the row loads and the id is 0. A bare JSON number in
    // the same column is refused, as the loop below checks.
    EXPECT_EQ(Group("P")->CollectionID(), 0);
    EXPECT_TRUE(Group("P")->CanBeTrainer());
    EXPECT_EQ(Group("P")->BaseRarity, 2);
    // The empty fp2 and the absent fp3 are skipped, not kept as blanks. A fidget's index is thus
    // not its column number: "Jump" comes from fp4 but sits at index 1.
    EXPECT_EQ(Group("P")->RosterFidgets, (std::vector<std::string>{"Wave", "Jump"}));

    // Three ways to be refused: a size word that is not known, a plain text where wpn needs a
    // list, and a number where c5 needs a text. LoadError gives an empty string on success, so
    // anything else means the load failed. An unknown body group is an error, whereas an unknown
    // character type only falls back to None.
    for (const char* bad : {R"([{"ID": "P", "b0": "Huge"}])", R"([{"ID": "P", "wpn": "Part_1"}])",
                            R"([{"ID": "P", "c5": 3}])"}) {
        EXPECT_NE(TableRows::LoadError(SSGroupDataManager::Instance(), bad), "") << bad;
    }
}

TEST_F(CharacterTables, AGroupListsItsDefaultLookThenItsSkinsLooks) {
    // Looks are loaded first, then skins, then groups, because loading the groups resolves look
    // ids against the other two tables.
    TableRows::Reload(SkinVisualDataManager::Instance(),
                      R"([{"a0": "Look_1", "a4": "kit"}, {"a0": "Look_1_Gold", "a4": "kit", "a5": "Gold"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"}])");
    // The capture has to exist before the groups load, since the error checked further down is
    // logged during that load.
    Engine::LogCapture log;
    TableRows::Reload(SSGroupDataManager::Instance(),
                      R"([{"ID": "G", "d1": "Look_1"}, {"ID": "NoLook"}, {"ID": "Missing", "d1": "Gone"}])");
    const SSGroupData* g = Group("G");
    // Index 0 is the default look and the skins' looks follow. The size is asserted because the
    // next line reads index 1.
    ASSERT_EQ(g->SkinVisuals.size(), 2u);
    EXPECT_EQ(g->SkinVisuals[1]->ID(), "Look_1_Gold");
    // An empty id asks for the default look, so a caller with no skin chosen needs no branch of
    // its own.
    EXPECT_EQ(g->GetSkinVisualData(""), g->DefaultSkinData());
    EXPECT_EQ(g->GetSkinVisualData("Look_1_Gold"), g->SkinVisuals[1]);
    EXPECT_EQ(g->GetSkinVisualData("Look_2"), nullptr) << "a look of another group";
    // A group without a default look keeps a null entry, and the data error is logged.
    EXPECT_EQ(Group("NoLook")->SkinVisuals, std::vector<SkinVisualData*>{nullptr});
    // The getters cope with the null entry: the default look is null and the portrait name is
    // empty.
    EXPECT_EQ(Group("NoLook")->DefaultSkinData(), nullptr);
    EXPECT_EQ(Group("NoLook")->PortraitTexture(), "");
    // A missing default look is only logged, and the other rows of the same load stay usable, as
    // the checks on G show.
    EXPECT_TRUE(
        log.Contains("DATA ERROR: superstar group Missing names a default skin visual the table lacks"));

    // A skin naming a look the visual table lacks stops the group table, naming the row.
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_X", "SSGroupID": "G", "SkinVisualsID": "Gone"}])");
    // The error comes from loading the groups, although the faulty row is in the skin table. It
    // gives the skin, group and cause, so the data can be found from the message alone.
    EXPECT_NE(TableRows::LoadError(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_1"}])")
                  .find("skin Skin_X of superstar group G names a skin visual the table lacks"),
              std::string::npos);
    // Empties the skin table, because a left-over row naming "Gone" would stop a later load of a
    // group G.
    TableRows::Reload(SkinDataManager::Instance(), "[]");
}

// The skin table loads after the groups: once it has read its rows the groups list their skins'
// looks, whichever of the two tables came first and however often each is read again.
TEST_F(CharacterTables, AGroupsLooksFollowTheSkinsWhicheverTableLoadsFirst) {
    TableRows::Reload(
        SkinVisualDataManager::Instance(),
        R"([{"a0": "Look_1", "a4": "kit"}, {"a0": "Look_1_Gold", "a4": "kit"}, {"a0": "Look_1_Red", "a4": "kit"}])");
    const char* groups = R"([{"ID": "G", "d1": "Look_1"}])";
    const char* skins = R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"},
                             {"SkinID": "Skin_2", "SSGroupID": "G", "SkinVisualsID": "Look_1_Red"}])";
    // The good row comes before the bad one, so the test can show that Skin_1's look is still
    // listed when Skin_X fails.
    const char* badSkins = R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"},
                                {"SkinID": "Skin_X", "SSGroupID": "G", "SkinVisualsID": "Gone"}])";
    auto groupTable = [&] { TableRows::Reload(SSGroupDataManager::Instance(), groups); };
    // The returned closure runs after this call has ended, so it copies the pointer; capturing the
    // parameter by reference would dangle. The text pointed to is a literal or a local that
    // outlives the loop.
    auto skinTable = [&](const char* rows) {
        return [rows] { TableRows::Reload(SkinDataManager::Instance(), rows); };
    };
    // The loads run in the order given. The looks are the expected ids with the default first, and
    // dataError tells whether the message about Skin_X must appear.
    struct Case {
        const char* name;
        std::vector<std::function<void()>> loads;
        std::vector<std::string> looks;
        bool dataError;
    };
    // Reading the skins twice must not list a look twice, and reading an empty skin table must
    // shrink the list back to Look_1. Together the cases require the list to be rebuilt on each
    // load instead of appended to.
    const Case cases[] = {
        {"the load order: groups, then skins",
         {groupTable, skinTable(skins)},
         {"Look_1", "Look_1_Gold", "Look_1_Red"},
         false},
        {"skins first", {skinTable(skins), groupTable}, {"Look_1", "Look_1_Gold", "Look_1_Red"}, false},
        {"the skins again",
         {groupTable, skinTable(skins), skinTable(skins)},
         {"Look_1", "Look_1_Gold", "Look_1_Red"},
         false},
        {"fewer skins after a restart", {groupTable, skinTable(skins), skinTable("[]")}, {"Look_1"}, false},
        {"a skin whose look the visual table lacks",
         {groupTable, skinTable(badSkins)},
         {"Look_1", "Look_1_Gold"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are emptied first. Otherwise skins left by the previous case would already
        // be there when the groups load, and the order under test would not be the one that ran.
        SSGroupDataManager::Instance().Unload();
        SkinDataManager::Instance().Unload();
        // A fresh capture for each case keeps an error logged by one from counting for the next.
        Engine::LogCapture log;
        for (const auto& load : c.loads) {
            load();
        }
        std::vector<std::string> looks;
        for (const SkinVisualData* look : Group("G")->SkinVisuals) {
            // A null look becomes a readable word, so a failure shows up as a differing list
            // instead of a null dereference.
            looks.push_back(look ? look->ID() : "(none)");
        }
        EXPECT_EQ(looks, c.looks);
        // Compared both ways: the bad case must log the message and the others must not. With the
        // groups loaded first a bad skin is logged and left out; with the skins first it stops the
        // group load, as the test above checks.
        EXPECT_EQ(
            log.Contains("DATA ERROR: skin Skin_X of superstar group G names a skin visual the table lacks"),
            c.dataError);
    }
    TableRows::Reload(SkinDataManager::Instance(), "[]");
}

TEST_F(CharacterTables, LookColumnsAndBundleNames) {
    // Look_1 has mixed case and an empty a5, Look_2 names its variant, and Orphan is named by no
    // group.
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
    // An a5 that is present but empty reads as the variant "Base", which also supplies the ".base"
    // ending of the variant bundle below.
    EXPECT_EQ(*look->SkinVariant(), "Base");
    EXPECT_EQ(*neon->SkinVariant(), "Neon");
    EXPECT_EQ(*look->PortraitTextureBig(), "UI/WrestlersPortraitBig/Big");
    // The folder depends on the icon's name. "SkinIcon" alone is just the prefix and goes to the
    // big portraits; "SkinIconNeon" has more after it and goes to UI/SkinIcons.
    EXPECT_EQ(*look->SkinIcon(), "UI/WrestlersPortraitBig/SkinIcon") << "no longer than the prefix";
    EXPECT_EQ(*neon->SkinIcon(), "UI/SkinIcons/SkinIconNeon");
    EXPECT_FALSE(look->EntrancePrefab()) << "a key the row does not give holds no text";
    EXPECT_EQ(look->GetSSGroupData(), Group("G"));

    using OrvCore::ODBPackageType;
    // The high or low variant is asked of the downloader and not written out, so the test holds
    // whichever one is in use.
    const std::string lod = OrvCore::QFAssetBundleDownloader::GetHiLowVariant();
    // The name joins the group's b1 and the look's a4 and is lower-cased: "Brawlers" and "KiT"
    // give brawlers_kit. The resource path further down keeps the case, KiT.
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::CHARACTER), "odb/chars/brawlers_kit");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::TEX_VARIANT), "odb/chars/brawlers_kit_tex." + lod);
    EXPECT_EQ(look->GetSSVariantAssetBundleName(), "odb/chars/brawlers_kit_tex.base");
    // This name comes from the group's d5, not from a column of the look.
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::ALLINONE), "odb/chars/allinone_g");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::CHARACTER_ANIM), "odb/cars/anim_pack");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::PROP), "odb/props/prop_pack");
    EXPECT_EQ(look->GetODBAssetBundleName(ODBPackageType::SKIN_VARIANT), "");
    EXPECT_EQ(look->GetODBResourcePath(ODBPackageType::CHARACTER), "Characters/KiT/KiT/KiT");
    EXPECT_EQ(look->GetODBResourcePath(ODBPackageType::TEX_VARIANT), "");
    EXPECT_EQ(orphan->GetODBAssetBundleName(ODBPackageType::CHARACTER), "") << "no group, no bundle";

    // A character id names its row's group and model; an id the table lacks names no bundle.
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_G", "e8": "G"}])");
    const auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    // The path runs from the character's e8 to group G, to its default look, to that look's a4. An
    // unknown id gives nullopt, unlike the empty string a look gives when it has no bundle.
    EXPECT_EQ(downloader->GetCharacterAssetBundleName(std::string("C_G")), "odb/chars/brawlers_kit");
    EXPECT_EQ(downloader->GetCharacterAssetBundleName(std::string("C_Nobody")), std::nullopt);

    EXPECT_NE(TableRows::LoadError(SkinVisualDataManager::Instance(), R"([{"a0": "L", "a9": "rare"}])"), "");
    EXPECT_NE(TableRows::LoadError(SkinVisualDataManager::Instance(), R"([{"a0": "L", "a4": 3}])"), "");
}

TEST_F(CharacterTables, EveryTextKeyOfAGroupAndALookSetsItsOwnField) {
    // Reversed from the usual order, with keys that miss a key by a little, and "b5" written twice.
    TableRows::Reload(SSGroupDataManager::Instance(), R"([
        {"d5": "v_d5", "d3": "v_d3", "d2": "v_d2", "d1": "Look_1", "c8": "v_c8", "c6": "v_c6", "b6": "v_b6",
         "b5": "first", "b4": "v_b4", "b3": "v_b3", "b2": "v_b2", "b1": "v_b1", "pic2": "v_pic2", "nj": "v_nj",
         "nm2": "v_nm2", "a1": "v_a1", "nn": "v_nn", "sn": "v_sn", "a0": "v_a0", "ID": "P", "b5": "v_b5",
         "A0": "no", "a00": "no", "sn ": "no", "pic": "no", "b7": "no", "d55": "no", "fp0": "no", "fp5": "no"}])");
    const SSGroupData* p = Group("P");
    ASSERT_NE(p, nullptr);
    // Each value repeats its key, so a column stored in the wrong field shows at once. Of the two
    // b5 entries the later wins, and ShortName and NickName both give the sn value.
    const std::pair<std::string, std::string> texts[] = {
        {p->Name(), "v_a0"},
        {p->ShortName(), "v_sn"},
        {p->NickName(), "v_sn"},
        {p->Title(), "v_a1"},
        {p->NameAlt(), "v_nm2"},
        {p->CostumeID(), "v_nj"},
        {p->PortraitTextureAlt(), "v_pic2"},
        {p->CharacterGroup(), "v_b1"},
        {p->IntroP1Trigger(), "v_b2"},
        {p->IntroP2Trigger(), "v_b3"},
        {p->SizeScale(), "v_b4"},
        {p->Bio(), "v_b5"},
        {p->StockWeapon(), "v_b6"},
        {p->SuperstarStyle(), "v_c6"},
        {p->RosterBG(), "v_c8"},
        {p->DefaultSkinVisualID, "Look_1"},
        {p->SkinBoostGroupID, "v_d2"},
        {p->StrikePackageName, "v_d3"},
        {p->AllInOnePackageName, "v_d5"},
    };
    for (const auto& [got, want] : texts) {
        EXPECT_EQ(got, want);
    }
    // The row's fp0 and fp5 lie just outside fp1 to fp4, so neither may add a fidget.
    EXPECT_TRUE(p->RosterFidgets.empty());
    EXPECT_NE(TableRows::LoadError(SSGroupDataManager::Instance(), R"([{"ID": "P", "x": 1}])"), "")
        << "a key of no meaning must still hold a text";

    TableRows::Reload(SkinVisualDataManager::Instance(), R"([
        {"b2": "v_b2", "b1": "v_b1", "b0": "v_b0", "a18": "v_a18", "a17": "v_a17", "a16": "v_a16",
         "a15": "v_a15", "a14": "v_a14", "a13": "v_a13", "a12": "v_a12", "a11": "v_a11", "a8": "v_a8",
         "a6": "first", "a5": "v_a5", "a4": "v_a4", "a3": "v_a3", "a0": "L", "a6": "v_a6",
         "A3": "no", "a1": "no", "a19": "no", "b3": "no", "a30": "no"}])");
    const SkinVisualData* look = SkinVisualDataManager::Instance().GetData("L");
    ASSERT_NE(look, nullptr);
    // An empty optional never equals a string, so a key that was not read fails its comparison.
    // The repeated a6 must again yield its later value.
    const std::pair<std::optional<std::string>, std::string> looks[] = {
        {look->EntrancePrefab(), "v_a3"},
        {look->Prefab(), "v_a4"},
        {look->SkinVariant(), "v_a5"},
        {look->PortraitTexture(), "v_a6"},
        {look->SkinNameUnlocalized(), "v_a8"},
        {look->PortraitAbilityTexture(), "v_a11"},
        {look->PortraitCriticalTexture(), "v_a12"},
        {look->TankAnimPackage(), "v_a13"},
        {look->TankPropPackage(), "v_a14"},
        {look->PortraitTextureAltCombined(), "v_a15"},
        {look->CarPrefab(), "v_a16"},
        {look->CharPrefab(), "v_a17"},
        {look->PortraitIcon(), "v_a18"},
        {look->IntroProp(), "v_b0"},
        {look->IntroCharacterAnimator(), "v_b1"},
        {look->IntroFX(), "v_b2"},
    };
    for (const auto& [got, want] : looks) {
        EXPECT_EQ(got, want);
    }
    // The row has neither a7 nor a10. These getters add a folder to the name, and without a name
    // they must stay empty instead of returning a bare folder.
    EXPECT_FALSE(look->PortraitTextureBig());
    EXPECT_FALSE(look->SkinIcon());
}

// A character's presentation follows the skin it wears; without one it is the group's default
// look, and the ability and critical portraits fall back to the plain portrait.
TEST_F(CharacterTables, ACharactersLookFollowsTheWornSkin) {
    // Look_1 leaves out a11 and a12 while the gold look has both, so one shows the fallback to the
    // plain portrait and the other shows its own textures.
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([
        {"a0": "Look_1", "a3": "Walk", "a4": "kit", "a6": "P1", "a7": "Big1", "a15": "Alt1", "a10": "SkinIconA",
         "b0": "Prop1", "b1": "Anim1", "b2": "FX1"},
        {"a0": "Look_1_Gold", "a3": "Strut", "a4": "kitgold", "a6": "PG", "a7": "BigG", "a11": "AbG", "a12": "CrG",
         "a15": "AltG", "a10": "SkinIconGold", "b0": "PropG", "b1": "AnimG", "b2": "FXG"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "b1": "Brawlers", "d1": "Look_1"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_G", "e8": "G"}])");
    CharacterItem c;
    c.Form = CharacterDataManager::Instance().GetData("C_G");
    ASSERT_NE(c.Form, nullptr);

    EXPECT_EQ(c.PortraitTexture(), "P1") << "no skin worn: the group's";
    EXPECT_EQ(c.PortraitAbilityTexture(), "P1");
    EXPECT_EQ(c.PortraitCriticalTexture(), "P1");
    EXPECT_EQ(c.PortraitTextureODL(), "UI/Wrestlers/P1");
    EXPECT_EQ(c.PortraitTextureAltCombinedODL(), "UI/PortraitAltCombined/Alt1");
    // The prefab path is the group's b1, then the look's a4 as folder and again as file. Changing
    // skin changes only the last two parts.
    EXPECT_EQ(c.Prefab(), "Brawlers/kit/kit");
    EXPECT_EQ(c.IntroFX(), "FX1");

    // EquipSkin takes the look's id, not the SkinID "Skin_1" of the row that grants it.
    c.EquipSkin("Look_1_Gold");
    ASSERT_NE(c.EquipedSkinVisual, nullptr);
    EXPECT_EQ(c.Prefab(), "Brawlers/kitgold/kitgold");
    EXPECT_EQ(c.EntrancePrefab(), "Brawlers/kitgold/Strut");
    EXPECT_EQ(c.IntroFX(), "FXG");
    EXPECT_EQ(c.IntroProp(), "PropG");
    EXPECT_EQ(c.IntroCharacterAnimator(), "AnimG");
    EXPECT_EQ(c.PortraitTextureBig(), "UI/WrestlersPortraitBig/BigG");
    EXPECT_EQ(c.SkinIcon(), "UI/SkinIcons/SkinIconGold");
    EXPECT_EQ(c.PortraitTexture(), "PG");
    EXPECT_EQ(c.PortraitAbilityTexture(), "AbG");
    EXPECT_EQ(c.PortraitCriticalTexture(), "CrG");
    EXPECT_EQ(c.PortraitTextureODL(), "UI/Wrestlers/PG");
    EXPECT_EQ(c.PortraitTextureAltCombinedODL(), "UI/PortraitAltCombined/AltG");
    TableRows::Reload(SkinDataManager::Instance(), "[]");
}

// A look is owned when it is the group's default or its skin row is among the acquired skins; the
// worn look tells whether it is the default and whether its on-demand package is loaded.
TEST_F(CharacterTables, AnOwnedLookIsTheDefaultOrAnAcquiredSkinsLook) {
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_1", "a4": "kit"},
        {"a0": "Look_1_Gold", "a4": "kitgold"}, {"a0": "Look_1_Red", "a4": "kitred"}, {"a0": "Loose", "a4": "x"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"},
                          {"SkinID": "Skin_2", "SSGroupID": "G", "SkinVisualsID": "Look_1_Red"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_1"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "C_G", "e8": "G"}])");
    CharacterItem c;
    c.Form = CharacterDataManager::Instance().GetData("C_G");
    ASSERT_NE(c.Form, nullptr);
    // The acquired list holds skin ids, while the question is asked with a look, so the skin row
    // must link the two: Look_1_Gold leads to Skin_1, which is held; Look_1_Red leads to Skin_2,
    // which is not.
    c.acquiredSkinIDs = {"Skin_1"};
    auto look = [](const char* id) { return SkinVisualDataManager::Instance().GetData(id); };
    struct Case {
        const SkinVisualData* visual;
        bool owned;
        const char* why;
    };
    for (const Case& k : std::vector<Case>{{look("Look_1"), true, "the default look"},
                                           {look("Look_1_Gold"), true, "its skin is acquired"},
                                           {look("Look_1_Red"), false, "its skin is not"},
                                           {look("Loose"), false, "no skin row names it"},
                                           {nullptr, false, "no look"}}) {
        EXPECT_EQ(CharacterItemExtensions::IsAcquiredSkin(c, k.visual), k.owned) << k.why;
    }

    // Wearing nothing and wearing the default are different states, though both show the default
    // look. Equipping the empty id moves from the first to the second.
    EXPECT_FALSE(c.IsEquipedSkinVisualDefault()) << "nothing worn yet";
    c.EquipSkin("");
    EXPECT_TRUE(c.IsEquipedSkinVisualDefault());
    c.EquipSkin("Look_1_Gold");
    EXPECT_FALSE(c.IsEquipedSkinVisualDefault());

    SkinVisualData* gold = look("Look_1_Gold");
    // The answer is about the look worn now, which is still gold from the call above, and about
    // one kind of package at a time.
    EXPECT_FALSE(c.HasODBForSkin(OrvCore::ODBPackageType::CHARACTER));
    gold->CacheBundleToDict(OrvCore::ODBPackageType::CHARACTER,
                            Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
                                "kitgold", {{"kitgold.txt", Engine::AssetKind::Text, "x"}})));
    EXPECT_TRUE(c.HasODBForSkin(OrvCore::ODBPackageType::CHARACTER));
    EXPECT_FALSE(c.HasODBForSkin(OrvCore::ODBPackageType::TEX_VARIANT)) << "another kind of package";
    // Puts null back for this kind, since the look's row belongs to the shared table and not to
    // this character.
    gold->CacheBundleToDict(OrvCore::ODBPackageType::CHARACTER, nullptr);
    TableRows::Reload(SkinDataManager::Instance(), "[]");
}
