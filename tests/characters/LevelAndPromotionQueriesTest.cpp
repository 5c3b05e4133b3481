// The level and promotion queries the roster reads: how far the held XP items raise a racer on
// the sample curve, whether the next level is affordable, the next rarity's character, and the
// unlock levels of moves whose slots were packed without gaps.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "CharacterTablesFixture.h"
#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponItem.h"
#include "session/PlayerInfoScript.h"

namespace {

std::string Sample(const char* file) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample level curve "s1" (nine levels of cost, so level 10 is its end), the sample XP table
// (20 ranks) and XP item (25 XP a unit), and a row R of group G shaped like the sample racers:
// maximum level 10 on "s1".
class LevelQueries : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CurrencyDataManager::Instance(), Sample("db_Currency.json"));
        LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "2"},
                           {"ID": "R2", "a0": "2", "a7": "10", "e8": "G", "g1": "s1", "e5": "2"}])");
        TableRows::Reload(CharacterLevelDataManager::Instance(), Sample("db_CharacterLevels.json"));
        TableRows::Reload(XPTableDataManager::Instance(), Sample("db_XPTables.json"));
        TableRows::Reload(GantrekXPCurrencyValuesDataManager::Instance(),
                          Sample("db_GantrekXPCurrencyValues.json"));
        MiscParams::SetGantrekLevelGraceProgressionCap(20);
        savedCurrency = MiscParams::CharacterLevelUpCurrency();
        MiscParams::SetCharacterLevelUpCurrency("SoftCurrency");
        player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
        player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 3;
    }
    void TearDown() override {
        TableRows::Reload(XPTableDataManager::Instance(), "[]");
        MiscParams::SetCharacterLevelUpCurrency(savedCurrency);
    }

    std::shared_ptr<CharacterItem> Owned(int level, int xp) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(R"({"ID": "R", "StartedRarity": 1, "Level": )" +
                                        std::to_string(level) + R"(, "Xp": )" + std::to_string(xp) + "}")
                        .as_object(),
                    true, false);
        return c;
    }
    void Hold(int xpItems, int soft) {
        auto& res = player->SaveData.ResourceData;
        res.SetCurrencyToInventoryLocal("XP_Gantrek_1", xpItems, nullptr);
        res.SetCurrencyToInventoryLocal(MiscParams::CharacterLevelUpCurrency(), soft, nullptr);
    }

    PlayerInfoScript* player = nullptr;
    std::string savedCurrency;
};

} // namespace

TEST_F(LevelQueries, TheHeldXpItemsRaiseARacerUpToTheCap) {
    auto& levels = CharacterLevelDataManager::Instance();
    ASSERT_EQ(levels.GetMaxLevel("s1"), 10);
    EXPECT_EQ(GantrekXPCurrencyValuesDataManager::Instance().CalcXPValue("XP_Gantrek_1", 7), 175);
    EXPECT_EQ(GantrekXPCurrencyValuesDataManager::Instance().CalcXPValue("SoftCurrency", 7), 0);
    // Level 2 with 120 XP: level 3 is 180 XP away (300 in all), level 5 880 (1000 in all). Rank 3
    // is below the grace cap of 20, which is above the curve's end: the cap is the row's and the
    // curve's maximum, 10, never 20.
    const struct {
        int level;
        int xp;
        int items;
        int upTo;
        int stack;
    } cases[] = {
        {2, 120, 0, 2, 0},      {2, 120, 7, 2, 0},      {2, 120, 8, 3, 1},
        {2, 120, 36, 5, 3},     {9, 4000, 0, 9, 0},     {9, 4000, 500, 10, 1},
        {10, 4500, 500, 10, 0}, {12, 4500, 500, 10, 0}, // above the cap: the cap, no badge
    };
    for (const auto& c : cases) {
        Hold(c.items, 0);
        const auto racer = Owned(c.level, c.xp);
        EXPECT_EQ(levels.GetLevelCap(racer.get()), 10);
        EXPECT_EQ(levels.GetMaxLevelWithCurrentInventory(racer.get()), c.upTo) << c.level << " " << c.items;
        EXPECT_EQ(racer->GetLevelupStackCount(), c.stack) << c.level << " " << c.items;
        EXPECT_EQ(racer->CanLevelup(), c.stack > 0) << c.level << " " << c.items;
        EXPECT_EQ(racer->IsAtLevelCap(), c.level >= 10);
        EXPECT_EQ(racer->IsLevelCapped(), c.level >= 10);
    }
    // The snapshot is made under the current cap and keeps the XP within the level.
    const auto racer = Owned(2, 120);
    EXPECT_EQ(racer->LevelData().mMaxLevel, 10);
    EXPECT_EQ(racer->LevelData().mCurrentXP, 120);
    EXPECT_EQ(racer->LevelData().mXPToPassCurrentLevel, 300);
    player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 15;
    EXPECT_EQ(racer->LevelData().mCurrentXP, 120) << "a new rank moves no XP";
    EXPECT_EQ(levels.GetCurrentLevel(racer.get()), 2);
    EXPECT_EQ(levels.GetLevelData(racer.get()).mCurrentLevel, 2);
}

TEST_F(LevelQueries, TheNextLevelIsAffordableWhenTheCurrencyCoversItsRoundedUpCost) {
    // 180 XP at 100 / 200 currency a point: 90.
    EXPECT_EQ(CharacterLevelDataManager::Instance().CalcCostForXP(120, 180, "s1"), 90);
    const struct {
        int items;
        int soft;
        bool now;
    } cases[] = {{8, 90, true}, {8, 89, false}, {7, 1000, false}};
    for (const auto& c : cases) {
        Hold(c.items, c.soft);
        EXPECT_EQ(Owned(2, 120)->CanLevelupNow(), c.now) << c.items << " items, " << c.soft;
    }
    Hold(500, 100000);
    EXPECT_FALSE(Owned(10, 4500)->CanLevelupNow()) << "at the cap";
}

TEST_F(LevelQueries, AnXpItemWorthNothingCountsZeroAndTheRestOfTheTableStands) {
    auto& values = GantrekXPCurrencyValuesDataManager::Instance();
    EXPECT_EQ(TableRows::LoadError(values, R"([{"ID": "x1", "cid": "XP_Gantrek_1", "xp": 25},
                                               {"ID": "x2", "cid": "SoftCurrency", "xp": 0},
                                               {"ID": "x3", "cid": "XP_None"},
                                               {"ID": "x4", "cid": "XP_Minus", "xp": -4}])"),
              "");
    EXPECT_EQ(values.CalcXPValue("XP_Gantrek_1", 3), 75) << "the worthy item still counts";
    for (const char* worthless : {"SoftCurrency", "XP_None", "XP_Minus"}) {
        EXPECT_EQ(values.CalcXPValue(worthless, 3), 0) << worthless;
    }
    // With the table loaded a held item lets a racer level up.
    Hold(8, 90);
    EXPECT_TRUE(Owned(2, 120)->CanLevelupNow());
    TableRows::Reload(values, Sample("db_GantrekXPCurrencyValues.json"));
}

TEST_F(LevelQueries, ACharacterWithoutItsRowCannotLevel) {
    Hold(500, 100000);
    Engine::LogCapture log;
    auto lost = CharacterItem::Create();
    lost->Populate(Engine::Json::Parse(R"({"ID": "Gone", "Level": 2})").as_object(), true, false);
    EXPECT_TRUE(log.Contains("DATA ERROR wrestler generation from Deserialize not found: Gone"));
    EXPECT_FALSE(lost->CanLevelup());
    EXPECT_FALSE(lost->CanLevelupNow());
    EXPECT_EQ(lost->GetLevelupStackCount(), 0);
    EXPECT_TRUE(lost->IsAtLevelCap());
    EXPECT_FALSE(lost->CreateNextSS(true, false));
}

TEST_F(LevelQueries, GroupRowsByTierAndActivation) {
    LoadCharacters(R"([{"ID": "T1", "a0": "1", "e9": "1", "e8": "G", "f6": "SoftCurrency:50"},
                       {"ID": "T2", "a0": "2", "e9": "2", "e8": "G"},
                       {"ID": "Free", "a0": "1", "e8": "H"}])");
    EXPECT_EQ(CharacterItem::GetCharacterIDWithSSGroupTier("G", 2), "T2");
    EXPECT_EQ(CharacterItem::GetCharacterIDWithSSGroupTier("G", 3), "");
    // G is activated at its base rarity's row T1, which costs 50 soft currency; H's row costs nothing.
    SSGroupDataManager::Instance().GetData("G")->BaseRarity = 1;
    SSGroupDataManager::Instance().GetData("H")->BaseRarity = 1;
    Hold(0, 49);
    EXPECT_FALSE(CharacterItem::CanActivateNow("G"));
    EXPECT_TRUE(CharacterItem::CanActivateNow("H"));
    Hold(0, 50);
    EXPECT_TRUE(CharacterItem::CanActivateNow("G"));
    EXPECT_FALSE(CharacterItem::CanActivateNow("Nobody"));
    SSGroupDataManager::Instance().GetData("H")->BaseRarity = 4;
    EXPECT_FALSE(CharacterItem::CanActivateNow("H")) << "no row at the base rarity";
}

// The next rarity is a fresh character of its row that keeps the level, moves, gear and parts:
// XP at the level's threshold, its own skin, nothing owned of the old one's skins.
TEST_F(LevelQueries, TheNextRarityCarriesLevelMovesAndPartsButStartsItsLevelAfresh) {
    const auto from = Owned(5, 1200);
    from->acquiredSkinIDs = {"Skin_G_1"};
    from->SkinID = "Skin_G_1";
    from->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    from->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Engine_1", 2.0f, 0, false);
    const auto next = CharacterItem::CreateNextSS(*from, *Row("R2"), false);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->ID, "R2");
    EXPECT_EQ(next->Level, 5);
    EXPECT_EQ(next->Xp, 1000) << "level 5 on s1 is reached at 100 + 200 + 300 + 400";
    EXPECT_EQ(next->StartedRarity, 1);
    EXPECT_TRUE(next->acquiredSkinIDs.empty());
    EXPECT_EQ(next->SkinID, "");
    EXPECT_EQ(next->WeaponSet[0], from->WeaponSet[0]);
    EXPECT_FALSE(next->IsBot);
    EXPECT_TRUE(next->UniqueId.empty());
    // The source is untouched, and the member form finds the same row.
    EXPECT_EQ(from->ID, "R");
    EXPECT_EQ(from->Xp, 1200);
    EXPECT_EQ(from->CreateNextSS(true, false)->ID, "R2");
}

// The next character holds its own copy of the gear-slot states and of the part slots (the parts
// themselves are shared): equipping on the preview leaves the owned character as it was.
TEST_F(LevelQueries, TheNextRaritysGearSlotsAndPartSlotsAreItsOwnCopies) {
    const auto from = Owned(5, 1200);
    from->GearLevel = 2;
    from->GearSlotState = {true, false, true};
    from->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    const auto engine = std::make_shared<WeaponItem>("Weapon_Engine_1", 2.0f, 0, false);
    from->WeaponSet[0] = engine;
    const auto next = CharacterItem::CreateNextSS(*from, *Row("R2"), false);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GearLevel, 2);
    EXPECT_EQ(next->GearSlotState, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(next->WeaponSet.size(), from->WeaponSet.size());
    EXPECT_EQ(next->WeaponSet[0], engine);
    EXPECT_EQ(next->WeaponSet[1], nullptr);
    next->GearSlotState[1] = true;
    next->WeaponSet[0] = nullptr;
    next->WeaponSet[1] = std::make_shared<WeaponItem>("Weapon_Exhaust_1", 1.0f, 0, false);
    EXPECT_EQ(from->GearSlotState, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(from->WeaponSet[0], engine);
    EXPECT_EQ(from->WeaponSet[1], nullptr);
}

TEST_F(LevelQueries, APromotableRowWithoutANextRowIsADataError) {
    LoadCharacters(R"([{"ID": "R", "a0": "1", "a7": "10", "e8": "G", "g1": "s1", "e5": "3"},
                       {"ID": "Top", "a0": "3", "a7": "10", "e8": "H", "g1": "s1", "e5": "3"}])");
    Engine::LogCapture log;
    EXPECT_FALSE(Owned(2, 120)->CreateNextSS(true, false));
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Character.json: group G has no row at rarity 2"));
    Engine::LogCapture quiet;
    auto top = CharacterItem::Create();
    top->Populate(Engine::Json::Parse(R"({"ID": "Top", "StartedRarity": 3})").as_object(), true, false);
    EXPECT_FALSE(top->CreateNextSS(true, false)) << "the group's top";
    EXPECT_FALSE(quiet.Contains("DATA ERROR"));
}

TEST_F(LevelQueries, AMovesUnlockLevelIsThatOfTheConfigurationItCameFrom) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}])");
    // Configuration 1 is empty: the slots are [A, B, C] from configurations 0, 2 and 3.
    LoadCharacters(R"([{"ID": "M", "e8": "G", "a7": "10", "g1": "s1", "b15": "3",
                        "c0": "A", "d0": "1", "c2": "B", "d2": "4", "c3": "C", "d3": "6"}])");
    auto bot = CharacterItem::Create();
    bot->Populate(std::string("M"), 1);
    ASSERT_EQ(bot->InnateCards.size(), 3u);
    EXPECT_EQ(bot->InnateCardSource(2), 3);
    const struct {
        const char* move;
        int unlock;
    } cases[] = {{"A", 1}, {"B", 4}, {"C", 6}, {"Nope", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(bot->GetInnateCardUnlockLevel(c.move), c.unlock) << c.move;
    }
    bot->SetLevel(5);
    EXPECT_TRUE(bot->IsInnateCardUnlocked("B"));
    EXPECT_FALSE(bot->IsInnateCardUnlocked("C"));
    bot->PopulateDefaultAbilitySet();
    ASSERT_TRUE(bot->AbilitySet[0] && bot->AbilitySet[1]);
    EXPECT_EQ(bot->AbilitySet[1]->AbilityID, "B");
    EXPECT_FALSE(bot->AbilitySet[2]) << "C unlocks at 6";

    // Slots read from a record find their configurations by their moves.
    auto owned = CharacterItem::Create();
    owned->Populate(
        Engine::Json::Parse(R"({"ID": "M", "Level": 5, "InnateCards": [{"ID": "A"}, {"ID": "C"}]})")
            .as_object(),
        true, false);
    EXPECT_EQ(owned->GetInnateCardUnlockLevel("C"), 6);
    EXPECT_FALSE(owned->IsInnateCardUnlocked("C"));
}
