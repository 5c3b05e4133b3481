// The collapse board's tables: gem rows with every key and their look-ups, modifier rows with
// their valid gems, sides and textures, description tokens, the two spawn tables, rows that stop
// the load naming table and row, and the obstacle table's shared instance.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "CollapseTables.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/board/ObstacleDataManager.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/CollapseGameFeature.h"
#include "collapse/board/blocks/PZGameBlockModifiers.h"
#include "collapse/board/tables/SpawnGemsDataManager.h"
#include "collapse/board/tables/SpawnItemsDataManager.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"

namespace {

using GXProto::GemData;
using GXProto::GemDataManager;
using GXProto::GemModifierData;
using GXProto::GemType;

// The empty fixture names the suite and takes its loading helpers from CollapseTables. Several
// tests lean on gem rows they don't load themselves: Red and Blue have one there, Green has none.
class GemTables : public CollapseTest::CollapseTables {};

// Row A sets each key to something other than its default, B shows what absent and null keys give,
// and C to E exist for the look-ups by type.
TEST_F(GemTables, GemRowsReadEveryKeyAndAreFoundByTypeInFileOrder) {
    TableRows::Reload(GemDataManager::Instance(), R"([
      {"GemID": "A", "DisplayName": "Alpha", "Description": "Desc", "Points": 12, "TextureOffsetX": 0.5,
       "TextureOffsetY": -1, "TextureFitToWidth": false, "NormalWeight": -4, "NormalValue": 1.5,
       "BlockColor": "Red, Blue", "BlockSubColor": "Green", "AllowSingleGemMatch": true, "MultipliedChance": 12.5},
      {"GemID": "B", "BlockColor": null},
      {"GemID": "C", "BlockColor": "Rainbow"},
      {"GemID": "D", "BlockColor": "Red", "Points": 3},
      {"GemID": "E", "BlockColor": "Red", "Points": 4}
    ])");
    const GemData& a = *GemDataManager::Instance().GetData("A");
    EXPECT_EQ(a.DisplayName, "Alpha");
    EXPECT_EQ(a.Description, "Desc");
    EXPECT_EQ(a.Points, 12);
    EXPECT_FLOAT_EQ(a.TextureOffsetX, 0.5f);
    EXPECT_FLOAT_EQ(a.TextureOffsetY, -1.0f);
    EXPECT_FALSE(a.TextureFitToWidth);
    EXPECT_EQ(a.NormalWeight, 0); // read as max(0, value)
    EXPECT_FLOAT_EQ(a.NormalValue, 1.5f);
    // The comma list is combined into one value, 6, which is neither plain Red nor plain Blue.
    // That is why row A does not answer the look-up for Red further down.
    EXPECT_EQ(int(a.BlockColor), 6);
    EXPECT_EQ(a.BlockSubColor, GemType::Green);
    EXPECT_TRUE(a.AllowSingleGemMatch);
    EXPECT_FLOAT_EQ(a.MultipliedChance, 12.5f);
    // A null colour reads as None, just like the missing sub-colour. TextureFitToWidth is true
    // when absent, so the false in row A proves that the key was read.
    const GemData& b = *GemDataManager::Instance().GetData("B");
    EXPECT_EQ(b.BlockColor, GemType::None);
    EXPECT_EQ(b.BlockSubColor, GemType::None);
    EXPECT_EQ(b.Points, 0);
    EXPECT_TRUE(b.TextureFitToWidth);
    EXPECT_EQ(b.CalculateWeightBonus(), 0);

    auto& table = GemDataManager::Instance();
    // Exact values: Red is not found in the Rainbow row; of two Red rows the first wins.
    ASSERT_NE(table.GetDataByGemType(GemType::Red), nullptr);
    // Three rows mention Red. A holds it combined with Blue and is passed over, D comes next in
    // the file and is returned, and E is hidden behind D.
    EXPECT_EQ(table.GetDataByGemType(GemType::Red)->ID(), "D");
    EXPECT_EQ(table.GetDataByGemType(GemType::Rainbow)->ID(), "C");
    EXPECT_EQ(table.GetDataByGemType(GemType::Yellow), nullptr);
    // The points come from the same first match, so Red gives D's 3 and not E's 4. A type without
    // a row gives 0 instead of failing.
    EXPECT_EQ(table.GetPoints(GemType::Red), 3);
    EXPECT_EQ(table.GetPoints(GemType::Yellow), 0);

    // Set puts a value in place and Add builds on it: 10 + 5 = 15 for Red. Blue has no entry yet,
    // so its Add starts from 0 and gives 2.
    table.SetWeightBonusPercentage(GemType::Red, 10);
    table.AddWeightBonusPercentage(GemType::Red, 5);
    table.AddWeightBonusPercentage(GemType::Blue, 2);
    EXPECT_FLOAT_EQ(table.GetWeightBonusPercentage(GemType::Red), 15);
    EXPECT_FLOAT_EQ(table.GetWeightBonusPercentage(GemType::Blue), 2);
    table.ClearWeightBonus(GemType::Red);
    // Green was never given a bonus; clearing a type without an entry must do no harm.
    table.ClearWeightBonus(GemType::Green);
    EXPECT_FLOAT_EQ(table.GetWeightBonusPercentage(GemType::Red), 0);
    // Blue's 2 is still held at this point. The table is a shared instance, so the map is emptied
    // to keep the bonus out of later tests.
    table.weightBonusPercentages.clear();
}

// The chance is an inclusive upper bound for the roll: 12.5 passes at 12.5 and 12.49 but not at
// 12.51. Zero has to be handled apart, because a plain roll <= chance would let a roll of 0 pass a
// chance of 0.
TEST_F(GemTables, AMultiplierChanceOfZeroNeverPassesAndOneHundredAlwaysDoes) {
    struct Case {
        float chance;
        float roll;
        bool passes;
    };
    // The roll takes both ends, 0 and 100.
    const Case cases[] = {{0, 0, false},         {0, 99.99f, false},    {100, 0, true},
                          {100, 99.99f, true},   {100, 100, true},      {12.5f, 12.5f, true},
                          {12.5f, 12.49f, true}, {12.5f, 12.51f, false}};
    for (const Case& c : cases) {
        GemData row;
        row.MultipliedChance = c.chance;
        EXPECT_EQ(row.MultipliedChancePasses(c.roll), c.passes) << c.chance << " " << c.roll;
    }
}

TEST_F(GemTables, ABadGemRowStopsTheLoadNamingTableAndRow) {
    // Each text has a good row first and one fault in the second: an unknown colour, a wrong
    // letter case, an empty colour, an unknown sub-colour, a bar where a comma is expected, and
    // text in a number. The good row shows that the error names the row at fault and not just the
    // first one.
    const char* rows[] = {
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "BlockColor": "Reddish"}])",
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "BlockColor": "red"}])",
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "BlockColor": ""}])",
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "BlockSubColor": "Reddish"}])",
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "BlockColor": "Red|Blue"}])",
        R"([{"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Bad", "Points": "x"}])",
    };
    for (const char* text : rows) {
        auto& table = GemDataManager::Instance();
        // Without this, rows and the loaded state from an earlier load could hide what the failed
        // load leaves behind.
        table.Unload();
        // The capture has to exist before Load runs, since the error is logged during the load.
        Engine::LogCapture log;
        EXPECT_ANY_THROW(table.Load(text)) << text;
        // Rows are counted from 0, so the second row is reported as row 1, with its ID in
        // brackets.
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_GemGX.json row 1 [GX_Bad]")) << text;
        // The table does not count as loaded, so the start-up stops before READY.
        EXPECT_FALSE(table.IsLoaded()) << text;
        EXPECT_EQ(table.GetData("GX_Bad", true), nullptr) << text;
    }
}

// Covers what the loader does to a modifier row's text and how the row then answers for gem IDs,
// gem types and ownership.
TEST_F(GemTables, ModifierRowsReadTheirKeysAndSearchValidGemsInOneOrder) {
    LoadModifiers(R"([
      {"GemModifierID": "Multiplier", "GemDisplayName": "Mult", "ValidGemIDs": " GX_Red ,, GX_Blue,GX_ClearRed ",
       "AffectedPlayer": "Owner", "Texture1": "Mods/x<multiplier>", "Texture2": "Mods/y<multiplier>",
       "AIPriority_AffectsSelf": 3, "Description_AffectsSelf": "Self", "Description_AffectsOpponent": "Other"},
      {"GemModifierID": "Trap"},
      {"GemModifierID": "Reinforced", "ValidGemIDs": "GX_Green, GX_Red"}
    ])");
    const GemModifierData& m = *Modifier("Multiplier");
    EXPECT_EQ(m.gemModifier, GemModifier::Multiplier);
    EXPECT_EQ(m.DisplayName, "Mult");
    // The list is trimmed, its empty entry dropped and the rest sorted: Red, Blue, ClearRed in the
    // file become Blue, ClearRed, Red. Code that reads it can't count on the order of the file.
    EXPECT_EQ(m.ValidGemIDs, (std::vector<std::string>{"GX_Blue", "GX_ClearRed", "GX_Red"}));
    EXPECT_EQ(m.affectedPlayer, GemModifierData::AffectedPlayer::Owner);
    // The "UI/" prefix is added at load, while the <multiplier> token stays in the path until
    // GetTexturePath fills it.
    EXPECT_EQ(m.TexturePath1, "UI/Mods/x<multiplier>");
    EXPECT_EQ(m.AIPriority_AffectsSelf, 3);
    EXPECT_EQ(m.Description_AffectsOpponent, "Other");
    EXPECT_TRUE(m.IsValidGemID("GX_ClearRed"));
    EXPECT_FALSE(m.IsValidGemID("GX_Rainbow"));
    // A type is matched through the gem rows: the row found for the type gives an ID, and that ID
    // must be in the list. A listed ID is therefore not enough by itself, as the Reinforced row
    // shows with Green.
    EXPECT_TRUE(m.IsValidGemType(GemType::Red));
    EXPECT_TRUE(m.IsValidGemType(GemType::Power_ClearRed));
    EXPECT_FALSE(m.IsValidGemType(GemType::Rainbow));
    EXPECT_FALSE(m.IsValidGemType(GemType::Green)); // no gem row at all
    // Owner makes the modifier depend on who laid it, so it has ownership; Both, checked on the
    // Trap row below, does not.
    EXPECT_TRUE(m.HasOwnership());

    // A row without the list accepts no gem; Both is the default side.
    const GemModifierData& trap = *Modifier("Trap");
    EXPECT_TRUE(trap.ValidGemIDs.empty());
    EXPECT_FALSE(trap.IsValidGemType(GemType::Red));
    EXPECT_EQ(trap.affectedPlayer, GemModifierData::AffectedPlayer::Both);
    EXPECT_FALSE(trap.HasOwnership());
    // Visibility is a static question about the modifier and an index, not about the row. Trap
    // shows for index 0 but not for 1 or -1, while Multiplier still shows for 1.
    EXPECT_FALSE(GXProto::GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, 1));
    EXPECT_FALSE(GXProto::GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, -1));
    EXPECT_TRUE(GXProto::GemModifierDataManager::IsGemModifierVisible(GemModifier::Trap, 0));
    EXPECT_TRUE(GXProto::GemModifierDataManager::IsGemModifierVisible(GemModifier::Multiplier, 1));

    // An ID that names no gem row loads with the others and matches no gem type.
    const GemModifierData& reinforced = *Modifier("Reinforced");
    EXPECT_EQ(reinforced.ValidGemIDs, (std::vector<std::string>{"GX_Green", "GX_Red"}));
    EXPECT_FALSE(reinforced.IsValidGemType(GemType::Green));
    // The unknown GX_Green in the same list does not spoil the entry for Red.
    EXPECT_TRUE(reinforced.IsValidGemType(GemType::Red));
}

TEST_F(GemTables, WhichSideAModifierAffectsAndWhichTextureItShows) {
    using AP = GemModifierData::AffectedPlayer;
    struct Case {
        AP affected;
        int player, owner;
        bool affects;
    };
    // The columns are player, then owner. Both ignores the owner but still wants a player of 0 or
    // 1, so player 2 fails. Owner needs the two to be equal, and Opponent needs the other of the
    // two sides, so owner 5 has no opponent. Custom reaches both players, but unlike Both it fails
    // when the owner is -1.
    const Case cases[] = {
        {AP::Both, 0, 0, true},      {AP::Both, 1, 0, true},      {AP::Both, 0, -1, true},
        {AP::Both, 2, 0, false},     {AP::Owner, 0, 0, true},     {AP::Owner, 1, 0, false},
        {AP::Owner, 1, 1, true},     {AP::Owner, 0, -1, false},   {AP::Opponent, 0, 0, false},
        {AP::Opponent, 1, 0, true},  {AP::Opponent, 0, 1, true},  {AP::Opponent, 0, 5, false},
        {AP::Custom, 0, 0, true},    {AP::Custom, 1, 0, true},    {AP::Custom, 0, -1, false},
        {AP::Custom, -1, 0, false},
    };
    for (const Case& c : cases) {
        GemModifierData row;
        row.affectedPlayer = c.affected;
        EXPECT_EQ(row.AffectsPlayer(c.player, c.owner), c.affects)
            << int(c.affected) << " player " << c.player << " owner " << c.owner;
    }

    struct Texture {
        AP affected;
        int owner;
        std::optional<std::string> path;
    };
    // For Owner and Opponent the picture follows the side that is affected: the first texture when
    // that is player 0, the second when it is player 1. Opponent with owner 1 affects player 0 and
    // so shows the first. An owner outside 0 and 1 gives no path, except for Both, which always
    // shows the first. Custom has a picture for owner 0 but none for owner 1.
    const Texture textures[] = {
        {AP::Both, 0, "UI/one3"},     {AP::Both, 1, "UI/one3"},     {AP::Both, -1, "UI/one3"},
        {AP::Owner, 0, "UI/one3"},    {AP::Owner, 1, "UI/two3"},    {AP::Owner, -1, std::nullopt},
        {AP::Opponent, 0, "UI/two3"}, {AP::Opponent, 1, "UI/one3"}, {AP::Opponent, 2, std::nullopt},
        {AP::Custom, 0, "UI/one3"},   {AP::Custom, 1, std::nullopt},
    };
    for (const Texture& t : textures) {
        GemModifierData row;
        row.affectedPlayer = t.affected;
        row.TexturePath1 = "UI/one<multiplier>";
        row.TexturePath2 = "UI/two<multiplier>";
        // The 3 passed here replaces <multiplier>, so "UI/one<multiplier>" comes back as
        // "UI/one3".
        EXPECT_EQ(row.GetTexturePath(t.owner, 3), t.path) << int(t.affected) << " owner " << t.owner;
    }
    GemModifierData bare;
    EXPECT_EQ(bare.GetTexturePath(0, 2), std::nullopt); // no texture in the row
}

TEST_F(GemTables, ABadModifierRowStopsTheLoadNamingTableAndRow) {
    // Here the row's ID is itself an enum name, so an unknown ID or one in the wrong letter case
    // stops the load just as a bad AffectedPlayer does.
    const char* rows[] = {
        R"([{"GemModifierID": "Multiplier"}, {"GemModifierID": "Bogus"}])",
        R"([{"GemModifierID": "Multiplier"}, {"GemModifierID": "multiplier"}])",
        R"([{"GemModifierID": "Multiplier"}, {"GemModifierID": "Trap", "AffectedPlayer": "Nobody"}])",
    };
    for (const char* text : rows) {
        auto& table = GXProto::GemModifierDataManager::Instance();
        table.Unload();
        Engine::LogCapture log;
        EXPECT_ANY_THROW(table.Load(text)) << text;
        EXPECT_TRUE(log.Contains("DATA ERROR: Blueprints/db_GemModifierGX.json row 1")) << text;
        EXPECT_FALSE(table.IsLoaded()) << text;
    }
}

TEST_F(GemTables, DescriptionsTakeTheBlocksValuesAndTriggerScriptTokens) {
    // b0 and b1 are the two ends of the script's first value, 3 and 7, and a1 is its description.
    // The cases below read them through the ID that the block holds in its first parameter.
    TableRows::Reload(TriggerScriptDataManager::Instance(),
                      R"([{"ID": "T_Hit", "a0": "Damage", "a1": "Hits hard", "b0": "3", "b1": "7"}])");
    GXProto::PZGameBlockModifiers block;
    // The owner has to be set, or ParseDescription returns the text untouched, as the last check
    // of this test shows.
    block.SetOwnerPlayerIndex(0);
    block.gemModifierParam1 = std::string("T_Hit");
    block.gemModifierParam2 = 4;
    block.SetCounter(2);
    GemModifierData row;
    // Every case is parsed at growth 0.5, so val1 is halfway between the ends: 3 + (7 - 3) * 0.5 =
    // 5. The row is left at its defaults because the values come from the block and the script
    // table.
    const auto parse = [&](const std::string& desc) { return row.ParseDescription(&block, desc, 0.5f); };
    struct Case {
        const char* desc;
        const char* parsed;
    };
    // Three outcomes are kept apart. A good token is replaced by its value, a token with wrong
    // arguments by an error text in brackets, and one whose script row is missing by nothing. Text
    // with broken brackets is returned as it was written.
    const Case cases[] = {
        {"<GemModifierParam1>/<GemModifierParam2> x<Counter>", "T_Hit/4 x2"},
        // Text and number: the interpolated value is not filled in.
        {"<InterpolatedParams>", "<InterpolatedParams>"},
        {"<GetTriggerScriptParam(GemModifierParam1, val1)>", "5"},
        {"<GetTriggerScriptParam( GemModifierParam1 ,TriggerMinVal1 )>-<GetTriggerScriptParam(GemModifierParam1,"
         "TriggerMaxVal1)>",
         "3-7"},
        {"<GetTriggerScriptParam(GemModifierParam1,Description)>", "Hits hard"},
        {"[<GetTriggerScriptParam(GemModifierParam2,val1)>]", "[]"}, // no trigger-script row "4"
        {"<GetTriggerScriptParam(GemModifierParam1)>",
         "[GetTriggerScriptParam error - too few parameters (requires 2)]"},
        {"<GetTriggerScriptParam(a,b,c)>", "[GetTriggerScriptParam error - too many parameters (requires 2)]"},
        {"<GetTriggerScriptParam(Param3, val1)>", "[GetTriggerScriptParam error - invalid parameter 1: Param3]"},
        {"<GetTriggerScriptParam(GemModifierParam1, val6)>",
         "[GetTriggerScriptParam error - invalid parameter 2: val6]"},
        // Without ")>" no token is filled, the first nor any after it.
        {"<GetTriggerScriptParam(GemModifierParam1, val1) and <GetTriggerScriptParam(x)",
         "<GetTriggerScriptParam(GemModifierParam1, val1) and <GetTriggerScriptParam(x)"},
        // A ")>" before the first opening stops the filling too.
        {")> <GetTriggerScriptParam(GemModifierParam1, val1)>", ")> <GetTriggerScriptParam(GemModifierParam1, val1)>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.desc), c.parsed) << c.desc;
    }
    // With two numbers the token can be filled, yet without an ability item there is no
    // interpolation: growth 0.5 would give 4 between 2 and 6, and the answer is 2.
    block.gemModifierParam1 = 2;
    block.gemModifierParam2 = 6;
    EXPECT_EQ(parse("<InterpolatedParams>"), "2"); // no ability item: param1
    // A modifier in the second parameter is not a number, so the token stays in the text even
    // though the first parameter still is one.
    block.gemModifierParam2 = GemModifier::Trap;
    EXPECT_EQ(parse("<InterpolatedParams>"), "<InterpolatedParams>");
    // Without a block, or with no owner, the text stays.
    EXPECT_EQ(row.ParseDescription(nullptr, "<Counter>", 0), "<Counter>");
    GXProto::PZGameBlockModifiers unowned;
    EXPECT_EQ(row.ParseDescription(&unowned, "<Counter>", 0), "<Counter>");
    // The script table is shared by the whole run, so it is emptied here to keep T_Hit out of
    // tests that expect no such row.
    TriggerScriptDataManager::Instance().Unload();
}

// A script description that quotes itself is filled a bounded number of times, with a data error,
// instead of growing for ever.
TEST_F(GemTables, ADescriptionThatLeadsBackToItselfStopsWithADataError) {
    TableRows::Reload(
        TriggerScriptDataManager::Instance(),
        R"([{"ID": "T_Loop", "a0": "Damage", "a1": "again <GetTriggerScriptParam(GemModifierParam1,Description)>"}])");
    GXProto::PZGameBlockModifiers block;
    block.SetOwnerPlayerIndex(0);
    block.gemModifierParam1 = std::string("T_Loop");
    GemModifierData row;
    Engine::LogCapture log;
    // Each fill turns the token into "again " followed by the same token, so there is always one
    // more to fill and the parser has to stop by its own limit.
    const std::string parsed =
        row.ParseDescription(&block, "<GetTriggerScriptParam(GemModifierParam1,Description)>", 0);
    // Exactly one error for the whole parse, not one for each round of filling.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("leads back to itself"));
    // rfind with position 0 tests the start of the string. Two leading words prove that the quoted
    // description was itself filled at least once before the limit ended it.
    EXPECT_EQ(parsed.rfind("again again ", 0), 0u);
    // Each round adds the six characters of "again ", so a text below 1000 characters allows at
    // most 166 rounds.
    EXPECT_LT(parsed.size(), 1000u);
    TriggerScriptDataManager::Instance().Unload();
}

// A block laid by an ability quotes the script's description with the ability's numbers at the
// level growth; without an item, the text as written.
TEST_F(GemTables, AQuotedDescriptionTakesTheLayingAbilitysNumbers) {
    // The script's damage runs from 10 to 30, which gives 10 + 20 * 0.5 = 20 at growth 0.5 and 30
    // at growth 1.
    TableRows::Reload(TriggerScriptDataManager::Instance(), R"([
      {"ID": "T_Strike", "a0": "DealDamage", "a1": "Deals <damage> damage.", "a3": "10", "a4": "30"}])");
    // The ability row names T_Strike in b4, which ties the laying ability to the script that the
    // block quotes.
    TableRows::Reload(AbilityDataManager::Instance(), R"([
      {"ID": "A_Strike", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "b4": "T_Strike", "c2": "false"}])");
    // The ability state is created with a bare pointer to this player. Being declared first, the
    // player is destroyed last.
    std::unique_ptr<PlayerState> owner = PlayerState::Create(0);
    std::unique_ptr<AbilityState> ability =
        AbilityState::Create(owner.get(), std::make_shared<AbilityItem>("A_Strike", false), false);
    GXProto::PZGameBlockModifiers block;
    block.SetOwnerPlayerIndex(0);
    block.gemModifierParam1 = std::string("T_Strike");
    GemModifierData row;
    const std::string desc = "Hit: <GetTriggerScriptParam(GemModifierParam1, Description)>";
    struct Case {
        bool withAbility;
        float growth;
        const char* expected;
    };
    for (const Case& c :
         {Case{true, 0.5f, "Hit: Deals 20 damage."}, Case{true, 1.0f, "Hit: Deals 30 damage."},
          Case{false, 0.5f, "Hit: Deals <damage> damage."}}) {
        // The block is handed a bare pointer while the unique_ptr above keeps ownership. Without a
        // state the script's text is still quoted, but its <damage> token is left unfilled.
        block.gemModifierAbilityState = c.withAbility ? ability.get() : nullptr;
        EXPECT_EQ(row.ParseDescription(&block, desc, c.growth), c.expected)
            << c.withAbility << " " << c.growth;
    }
    // The block lets go of the state before the tables behind it are unloaded.
    block.gemModifierAbilityState = nullptr;
    TriggerScriptDataManager::Instance().Unload();
    AbilityDataManager::Instance().Unload();
}

TEST_F(GemTables, BoxedValuesShowRowNamesOrTheirDefaultText) {
    // Multiplier gets a row with a display name and Trap gets none, so the two cases show the name
    // from the row and the fallback to the enum's own name. Blue and Green show the same pair for
    // gem types.
    LoadModifiers(R"([{"GemModifierID": "Multiplier", "GemDisplayName": "Multiplier Gem"}])");
    struct Case {
        std::any value;
        bool negate;
        const char* text;
    };
    // Negate changes the sign of numbers and flips a bool, but leaves names and strings alone.
    // Numbers take their short form, 0.1 and not the longer digits of the float. The 9000000000
    // does not fit in 32 bits, so it would come out wrong if the value were narrowed on the way.
    // An empty value gives empty text.
    const Case cases[] = {
        {GemModifier::Multiplier, false, "Multiplier Gem"},
        {GemModifier::Trap, false, "Trap"},
        {GemType::Blue, true, "Blue Gem"},
        {GemType::Green, false, "Green"},
        {3, false, "3"},
        {3, true, "-3"},
        {2.5f, true, "-2.5"},
        {0.1f, false, "0.1"},
        {1.25, false, "1.25"},
        {std::int16_t(7), true, "-7"},
        {std::int64_t(9000000000), true, "-9000000000"},
        {true, false, "True"},
        {true, true, "False"},
        {std::string("txt"), true, "txt"},
        {std::any(), false, ""},
    };
    // ConvertToString tells the cases apart by the type inside the std::any, so a new type of
    // value needs a case of its own here.
    for (const Case& c : cases) {
        EXPECT_EQ(GemModifierData::ConvertToString(c.value, c.negate), c.text) << c.text;
    }
}

TEST_F(GemTables, SpawnTablesKeepParallelRewardsAndWeights) {
    // Both rewards that the Drops row is expected to keep name a currency, so the currency rows
    // are loaded before the spawn items.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"}])");
    auto& items = GXProto::SpawnItemsDataManager::Instance();
    TableRows::Reload(items, R"([
      {"ID": "Drops", "a0": 5, "e1": "SoftCurrency:50", "f1": 3, "e2": "Nothing:1", "f2": 9, "e3": "HardCurrency:2"},
      {"ID": "Empty"}
    ])");
    const GXProto::SpawnItemsData& drops = *items.GetData("Drops");
    EXPECT_FLOAT_EQ(drops.DropPct, 5);
    ASSERT_EQ(drops.SpawnItems.size(), 2u);
    // Rewards and weights are matched by position, so an entry that is left out must take its
    // weight with it. The "Nothing" entry goes together with its 9, and the third has no f3 and
    // gets weight 1. That leaves 3 and 1; a weight left behind would give 3 and 9 and shift the
    // odds of HardCurrency.
    EXPECT_EQ(drops.SpawnWeights, (std::vector<int>{3, 1}));
    EXPECT_TRUE(drops.HasAnySpawnItems());
    // A row without entries still loads, and callers can ask it this before they draw from it.
    EXPECT_FALSE(items.GetData("Empty")->HasAnySpawnItems());

    auto& gems = GXProto::SpawnGemsDataManager::Instance();
    TableRows::Reload(gems, R"([{"ItemID": "G1", "BlockPrefab": "Prefabs_GX/Battle/Blocks/Block_Red"},
                                {"ItemID": "G2"}])");
    EXPECT_EQ(gems.GetData("G1")->BlockPrefab, "Prefabs_GX/Battle/Blocks/Block_Red");
    // The level game's default spawn gem, empty until the level game has its parameters.
    EXPECT_EQ(gems.GetData("G2")->BlockPrefab, "");
    // The spawn tables go before the currencies that their rewards name.
    items.Unload();
    gems.Unload();
    CurrencyDataManager::Instance().Unload();
}

// The obstacle table's instance is the character gem table's: the feature's third request finds
// it loaded (the loader skips it) and the obstacle look-ups answer from the character gem rows.
TEST(GemTablesFeature, TheObstacleRequestIsTheLoadedCharacterGemTable) {
    Engine::Testing::World world;
    TableRows::Reload(CharacterGemDataManager::Instance(),
                      R"([{"ObstacleID": "Gem_1", "ObstacleType": "CharacterGem_Basic"}])");
    Orv::GameFeatures::CollapseGameFeature feature;
    const auto tables = feature.GetDataManagers();
    // An assertion and not an expectation, because the lines below index the list up to 2.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0], &GemDataManager::Instance());
    EXPECT_EQ(tables[1], &GXProto::GemModifierDataManager::Instance());
    // The cast turns the address into the interface pointer, so that both sides point at the same
    // base part of the object.
    EXPECT_EQ(tables[2], static_cast<OrvCore::IDataManager*>(&CharacterGemDataManager::Instance()));
    EXPECT_TRUE(tables[2]->IsLoaded());
    // The row was loaded through the character gem table and is read here through the obstacle
    // table, which works because both names lead to one instance.
    ObstacleData* row = ObstacleDataManager::Instance().GetData("Gem_1", true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->ObstacleType, GXProto::ObstacleType::CharacterGem_Basic);
    // Unloading here also empties the obstacle table for later tests, as the two share their rows.
    CharacterGemDataManager::Instance().Unload();
}

} // namespace
