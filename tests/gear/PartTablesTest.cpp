// Part tables: part rows with their effect groups and costs, the effect table with its variances
// and the passive abilities it adds, the variance a part's variant picks, the part level curve
// and the cache steps.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "core/data/Language.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "battle/abilities/WeaponAbilityData.h"
#include "gear/parts/WeaponCacheLimitDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "session/PlayerInfoScript.h"
#include "store/StoreDataManager.h"
#include "support/TableRows.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using TableRows::LoadError;
using TableRows::Reload;

// Loads small JSON rows into the game's table singletons and compares what the managers hand back
// with values worked out by hand. Before each test the fixture fills the tables that effect and
// part rows refer to; the test then reloads the effect, part, level or cache tables it is about
// and looks rows up by ID. Since the tables are shared process-wide, a reload replaces what an
// earlier step put there, and rows are looked up again afterwards. Broken input is checked in two
// ways: by the text LoadError returns when a load stops, and by the lines LogCapture gathers when
// a load reports a problem and goes on.
class PartTables : public ::testing::Test {
protected:
    // Effect and part tables are left to the tests, because the order in which they load is itself
    // under test. What is loaded here are the names they point at, such as the buff "Power_Abs",
    // the currency "Shard_P" and the skill "Skill_1".
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(),
               R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "Shard_P"}])");
        Reload(TrainerBuffDescDataManager::Instance(), R"([{"ID": "Power_Abs", "Desc": "More power"}])");
        // "Old" stands in both passive tables from the start, so a test can let an effect row name
        // an ID that the files already define.
        Reload(PassiveTriggerScriptDataManager::Instance(), R"([{"ID": "Old", "a0": "OldScript"}])");
        Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Old", "b4": "Old"}])");
        Reload(RacingSkillsDataManager::Instance(), R"([{"id": "Skill_1"}])");
        // With no parameter rows the built-in defaults hold, among them the three effect keys that
        // a part row is searched for.
        MiscParams::Instance().Unload();
    }
    WeaponData* Part(const char* id) { return WeaponDataManager::Instance().GetData(id, true); }
    WeaponEffectData* Effect(const char* id) { return WeaponEffectDataManager::Instance().GetData(id, true); }

    Engine::Testing::World world;
};

} // namespace

// The first row of an ID carries the shared columns (buff, team flag, character type) and the
// later rows only add variances. The rows for "E" come as 0, 2, 1, 1, so the checks also show that
// a variance is filed under its "v0" and not under its place in the file.
TEST_F(PartTables, EffectRowsGatherTheirVariances) {
    Engine::LogCapture log;
    Reload(WeaponEffectDataManager::Instance(), R"([
        {"ID": "E", "b": "Power_Abs", "t": true, "a": "AI", "v0": 0, "d0": 1, "d1": 5},
        {"ID": "E", "v0": 2, "d0": 3, "d1": 7, "c": "Red,Blue"},
        {"ID": "E", "v0": 1, "d0": 2, "d1": 6},
        {"ID": "E", "v0": 1, "d0": 20, "d1": 60},
        {"ID": "Late", "v0": 2, "d0": 1, "d1": 2},
        {"ID": "Three", "v0": 3, "d0": 1},
        {"ID": "Huge", "v0": 100000000, "d0": 1}])");
    const WeaponEffectData* e = Effect("E");
    // Four rows give three slots, since the two rows for variance 1 share one.
    ASSERT_EQ(e->param.size(), 3u);
    EXPECT_FLOAT_EQ(e->param[1]->param2Min, 20.0f) << "a later row with the same number replaces";
    EXPECT_EQ(e->param[2]->param1, "Red,Blue");
    EXPECT_EQ(e->buffDesc, "More power");
    EXPECT_TRUE(e->IsTeamBuff);
    EXPECT_EQ(e->characterType, WeaponEffectData::CharacterType::AI);
    // Values follow the growth fraction, not clamped.
    EXPECT_FLOAT_EQ(e->GetCurrentParamValue(0.5f, 0), 3.0f);
    EXPECT_FLOAT_EQ(e->GetCurrentParamValue(1.5f, 0), 7.0f);
    EXPECT_FLOAT_EQ(e->GetCurrentParamValue(-0.5f, 0), -1.0f);
    // Variance 9 is not in the list, so the value is read from variance 0, whose top is 5, and the
    // miss is logged.
    EXPECT_FLOAT_EQ(e->GetCurrentParamValue(1.0f, 9), 5.0f);
    EXPECT_TRUE(log.Contains("WeaponEffect ID[E] Don't have a Data for varianceNo[9]"));

    // Only variance 2 is given, so slots 0 and 1 exist but are empty. The two lookups treat that
    // differently: GetVariantData moves on to the first filled slot, while GetCurrentParamValue
    // stays on the slot asked for and returns 0 instead of the 2 that variance 2 would give at
    // full growth.
    const WeaponEffectData* late = Effect("Late");
    ASSERT_EQ(late->param.size(), 3u);
    EXPECT_FALSE(late->param[0]);
    EXPECT_EQ(late->GetVariantData(0), &*late->param[2]) << "the first variance there is";
    EXPECT_FLOAT_EQ(late->GetCurrentParamValue(1.0f, 0), 0.0f) << "an empty variance is worth 0";
    // Variance 3 is reported as too high but still stored, which makes four slots; the far larger
    // number of "Huge" below is refused.
    EXPECT_EQ(Effect("Three")->param.size(), 4u);
    EXPECT_TRUE(log.Contains("### ERROR ### WeaponEffectData. ID[Three] Variante No is greater than 2. [3]"));
    // A variance no variant can pick is not stored: the list does not grow to its number.
    EXPECT_EQ(Effect("Huge")->param.size(), 1u);
    EXPECT_TRUE(log.Contains("DATA ERROR: WeaponEffectData ID[Huge] variance 100000000 is out of range"));
    // A negative number cannot be a slot at all, so unlike the too-large ones it stops the load.
    EXPECT_NE(LoadError(WeaponEffectDataManager::Instance(), R"([{"ID": "E", "v0": -1}])"), "");
}

// An effect row with a script name in "a0" is not kept as an effect: it becomes a script with
// variants in one passive table and an ability in the other, both under the row's ID.
TEST_F(PartTables, TriggerRowsBecomePassiveAbilities) {
    Reload(WeaponEffectDataManager::Instance(), R"([
        {"ID": "Nitro", "a0": "NitroBurst", "v0": 0, "b1": "20", "e5": "3", "e6": "1", "e7": "BattleStart", "e8": "Icon"},
        {"ID": "Nitro", "a0": "Ignored", "v0": 1, "b1": "30"},
        {"ID": "Old", "a0": "OldScript", "v0": 2}, {"ID": "Old", "a0": "OldScript", "v0": 900000000}])");
    EXPECT_EQ(WeaponEffectDataManager::Instance().GetDataCount(), 0) << "no effect rows";
    // The script name is taken from the first row of the ID. The second row's "Ignored" is dropped
    // and only its cells are kept, as variant 1, which is why "b1" reads "30" there.
    const TriggerScriptData* script = PassiveTriggerScriptDataManager::Instance().GetData("Nitro");
    EXPECT_EQ(script->TriggerScript(), "NitroBurst");
    ASSERT_EQ(script->Variants().size(), 2u);
    EXPECT_EQ(script->Variants()[1]->at("b1"), "30");
    // The cast tells the two origins of an ability apart: one made from effect rows is a
    // WeaponAbilityData, one read from the ability file is not. The check on "Old" below uses the
    // same cast to show that the file's ability was not replaced.
    auto* ability = dynamic_cast<WeaponAbilityData*>(PassiveAbilityDataManager::Instance().GetData("Nitro"));
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->BattlePhase, AbilityBattlePhase::BattleStart);
    EXPECT_EQ(ability->TriggerScriptID(), "Nitro");
    // Found by ID, not listed with the file's rows; an ID the table had gets a variant only.
    EXPECT_EQ(PassiveAbilityDataManager::Instance().GetDataCount(), 1);
    // A variant number no part can pick is logged and not stored.
    EXPECT_EQ(PassiveTriggerScriptDataManager::Instance().GetData("Old")->Variants().size(), 3u);
    EXPECT_EQ(dynamic_cast<WeaponAbilityData*>(PassiveAbilityDataManager::Instance().GetData("Old")),
              nullptr);
}

// The effect table and the parts load before the passive tables: the effects' passive abilities
// join those tables once they have read their files, and the parts' effect groups find them then,
// in whichever order the tables come and however often each reloads.
TEST_F(PartTables, PassiveAbilitiesOfEffectsReachTheirTablesWhicheverLoadsFirst) {
    // The three IDs cover the three situations: "Nitro" exists only through the effect table,
    // "Old" is in the files as well, and "Base" has no script and so stays an ordinary effect.
    const char* effects = R"([{"ID": "Nitro", "a0": "NitroBurst", "v0": 0, "e7": "BattleStart"},
                             {"ID": "Old", "a0": "OldScript", "v0": 1}, {"ID": "Base", "d0": 1}])";
    const char* parts = R"([{"ID": "P", "a5": "Red", "fam1": "Engine", "c0": "Base", "c1": "Nitro"}])";
    const char* scripts = R"([{"ID": "Old", "a0": "OldScript"}])";
    const char* abilities = R"([{"ID": "Old", "b4": "Old"}])";
    auto effectTable = [&] { Reload(WeaponEffectDataManager::Instance(), effects); };
    auto partTable = [&] { Reload(WeaponDataManager::Instance(), parts); };
    // Scripts and abilities are reloaded as a pair, in the same order as in SetUp, so a case puts
    // the two passive tables in place as one step.
    auto passiveTables = [&] {
        Reload(PassiveTriggerScriptDataManager::Instance(), scripts);
        Reload(PassiveAbilityDataManager::Instance(), abilities);
    };
    struct Case {
        const char* name;
        std::vector<std::function<void()>> loads;
    };
    // The first case is the hard one for a lookup by pointer: when the part row is read, the
    // ability it names does not exist yet. The last two reload a table after the parts, so
    // whatever the parts had found before then must not be what they answer with.
    const Case cases[] = {
        {"the load order: effects, parts, passive tables", {effectTable, partTable, passiveTables}},
        {"the passive tables first", {passiveTables, effectTable, partTable}},
        {"the parts after the passive tables", {effectTable, passiveTables, partTable}},
        {"the passive tables again (a restart)", {effectTable, partTable, passiveTables, passiveTables}},
        {"the effects again", {effectTable, partTable, passiveTables, effectTable}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four tables are emptied before a case. Otherwise rows from the previous case, or
        // those of SetUp, could make a lookup succeed that this load order would not.
        for (OrvCore::IDataManager* table : std::initializer_list<OrvCore::IDataManager*>{
                 &PassiveTriggerScriptDataManager::Instance(), &PassiveAbilityDataManager::Instance(),
                 &WeaponEffectDataManager::Instance(), &WeaponDataManager::Instance()}) {
            table->Unload();
        }
        // The capture starts after the unloading, so the check for data errors at the end covers
        // just the loads of this case.
        Engine::LogCapture log;
        for (const auto& load : c.loads) {
            load();
        }
        auto* nitro =
            dynamic_cast<WeaponAbilityData*>(PassiveAbilityDataManager::Instance().GetData("Nitro", true));
        ASSERT_NE(nitro, nullptr);
        EXPECT_EQ(nitro->BattlePhase, AbilityBattlePhase::BattleStart);
        EXPECT_EQ(PassiveTriggerScriptDataManager::Instance().GetData("Nitro")->TriggerScript(),
                  "NitroBurst");
        // The file's own ability of an ID stays; its script gets the effect's variant once.
        EXPECT_EQ(dynamic_cast<WeaponAbilityData*>(PassiveAbilityDataManager::Instance().GetData("Old")),
                  nullptr);
        // One variant comes from the file's row and one from the effect row with "v0" 1. The count
        // has to stay at 2 in the cases that load a table twice; a variant appended on each load
        // would raise it.
        EXPECT_EQ(PassiveTriggerScriptDataManager::Instance().GetData("Old")->Variants().size(), 2u);
        const WeaponData* p = Part("P");
        ASSERT_EQ(p->WeaponEffects.size(), 2u);
        // Both sides are pointers into the tables as they are now. After "the effects again" the
        // group must therefore lead to the reloaded row of "Base", not to the one it found first.
        EXPECT_EQ(p->WeaponEffects[0].Effect, Effect("Base"));
        EXPECT_EQ(p->WeaponEffects[1].Ability, nitro);
        EXPECT_EQ(p->WeaponEffects[1].Effect, nullptr);
        EXPECT_FALSE(log.Contains("DATA ERROR")) << "no ability is given twice";
    }
}

// "P" fills most columns, while "Q" and "R" leave them out to show the defaults. A family that
// cannot be read is only logged and becomes None, whereas a bad colour or amount stops the load.
TEST_F(PartTables, PartRowsReadTheirColumnsAndEffectGroups) {
    Reload(WeaponEffectDataManager::Instance(), R"([{"ID": "Base", "d0": 1}, {"ID": "E2", "d0": 2}])");
    Engine::LogCapture log;
    Reload(WeaponDataManager::Instance(), R"([
        {"ID": "P", "a0": "!!PART_P", "a2": "Icon", "a5": "Red", "fam1": "Wheels", "a7": "10", "c0": "Base",
         "c2": "E2", "d2": "Level:5", "c3": "Never", "f1": "SoftCurrency:500,Shard_P:5,Other:1", "f0": "SoftCurrency:250",
         "skl": "Skill_1"},
        {"ID": "Q", "a5": "Blue", "fam1": "wheels", "f1": "SoftCurrency:300"},
        {"ID": "R", "a5": "Green"}])");
    const WeaponData* p = Part("P");
    ASSERT_EQ(p->WeaponEffects.size(), 2u) << "c1 empty: the groups are compact; c3 is past the three keys";
    EXPECT_EQ(p->WeaponEffects[0].Effect, Effect("Base"));
    EXPECT_EQ(p->BaseBoostID, "Base");
    // The unlock condition travels with its own key: "d2" belongs to "c2", and both land in group
    // 1 because the empty "c1" makes no group. Code that numbers groups must not take the index
    // for the column number.
    EXPECT_EQ(p->WeaponEffects[1].Effect, Effect("E2"));
    EXPECT_EQ(p->WeaponEffects[1].Unlock, "Level:5");
    EXPECT_EQ(p->IconPath, "UI/Weapons/Icon");
    EXPECT_EQ(p->OverlayPath, "");
    EXPECT_EQ(p->Family, WeaponType::Wheels);
    // The promotion cost is split by currency: the soft currency amount goes to its own field and
    // the first other currency to the shard pair, so "Other:1" is left out. The unlock cost below
    // is not split, and there "SoftCurrency:250" itself becomes the pair.
    EXPECT_EQ(p->PromoteSoftCurrencyCost, 500);
    EXPECT_EQ(p->PromoteShardCost, std::make_pair(std::string("Shard_P"), 5));
    EXPECT_EQ(p->UnlockShardCost, std::make_pair(std::string("SoftCurrency"), 250));
    EXPECT_EQ(p->Skill, RacingSkillsDataManager::Instance().GetData("Skill_1"));
    EXPECT_EQ(p->XpCurve, "default");
    EXPECT_EQ(p->ModifierCurve, "r");

    // Having a cost in "f1" is what makes a part promotable. "Q" names only soft currency, so it
    // can be promoted and has no shard pair; "R" has no "f1" and cannot.
    EXPECT_TRUE(Part("Q")->IsPromotable);
    EXPECT_FALSE(Part("Q")->PromoteShardCost);
    EXPECT_FALSE(Part("R")->IsPromotable);
    EXPECT_EQ(Part("R")->PromoteSoftCurrencyCost, 0);
    // Family names are matched with their case, so "wheels" is not Wheels.
    EXPECT_EQ(Part("Q")->Family, WeaponType::None);
    EXPECT_TRUE(log.Contains("DATA ERROR -- Unable to Parse WeaponType wheels for ID Q"));
    EXPECT_TRUE(log.Contains("DATA ERROR -- Unable to Parse WeaponType  for ID R"));

    const struct {
        const char* what;
        const char* rows;
    } bad[] = {
        {"no colour", R"([{"ID": "P", "fam1": "Engine"}])"},
        {"a colour that is no colour", R"([{"ID": "P", "a5": "red"}])"},
        {"an amount that is no number", R"([{"ID": "P", "a5": "Red", "f1": "Gold:x"}])"},
    };
    // A capture per row keeps the log lines apart, so a message from one bad row cannot satisfy
    // the check for the next.
    for (const auto& c : bad) {
        Engine::LogCapture badLog;
        EXPECT_NE(LoadError(WeaponDataManager::Instance(), c.rows), "") << c.what;
        EXPECT_TRUE(badLog.Contains("DATA ERROR: Blueprints/db_Weapon.json row 0 [P]")) << c.what;
    }
}

// The same row with four filled keys is loaded twice, before and after
// WeaponEffectCheckArrayLength is known. Only the number of keys searched changes between the two:
// three by default, which leaves out "c3", then four.
TEST_F(PartTables, TheEffectKeysFollowTheParameterOnceItIsRead) {
    Reload(WeaponEffectDataManager::Instance(), R"([{"ID": "E", "d0": 1}])");
    const char* rows = R"([{"ID": "P", "a5": "Red", "c0": "E", "c1": "E", "c2": "E", "c3": "E"}])";
    // Before the parameter table loads (it loads after the parts), its default holds.
    Reload(WeaponDataManager::Instance(), rows);
    EXPECT_EQ(Part("P")->WeaponEffects.size(), 3u);
    Reload(StoreDataManager::Instance(), "[]");
    Reload(TutorialDataManager::Instance(), "[]");
    Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": 0.75}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "WeaponEffectCheckArrayLength", "Value": 4}])");
    Reload(WeaponDataManager::Instance(), rows);
    EXPECT_EQ(Part("P")->WeaponEffects.size(), 4u);
    // The parameter table outlives the test, and a length of 4 left in it would change how later
    // part rows are read.
    MiscParams::Instance().Unload();
}

TEST_F(PartTables, PartsOfALineAreFoundByTheirNameKeyAndTier) {
    // In English two lines read "OK": by their shown names, the second tier of the one would be
    // the other's.
    const std::string savedFolder = Engine::TextAssets::Folder();
    // The language, the text folder and the device language are global. They are set up before
    // SwitchLanguage so that the switch finds the English texts, on which the equal names checked
    // below depend.
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Ok_1", "a0": "!!OK", "a5": "Red", "a9": "1"},
        {"ID": "Button_1", "a0": "!!BUTTON_OK", "a5": "Red", "a9": "1"},
        {"ID": "Button_2", "a0": "!!BUTTON_OK", "a5": "Red", "a9": "2"}])");
    // Both keys show the same text, which is what makes the next checks meaningful: a search by
    // shown name would find "Button_2" as the second tier of "Ok_1".
    EXPECT_EQ(Part("Ok_1")->Name, Part("Button_2")->Name);
    EXPECT_EQ(WeaponDataManager::Instance().GetWeaponAtTier("!!BUTTON_OK", 2), Part("Button_2"));
    EXPECT_EQ(WeaponDataManager::Instance().GetWeaponAtTier("!!OK", 2), nullptr);
    // The lookup wants the key as the row writes it; the translated name finds nothing.
    EXPECT_EQ(WeaponDataManager::Instance().GetWeaponAtTier(Part("Ok_1")->Name, 2), nullptr);
    EXPECT_TRUE(WeaponDataManager::Instance().NoLevelGateToEquip());
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

// With three effects, a variant from 0 to 5 stands for one of the six orders of the variances 0, 1
// and 2, and the effect's index picks the place in that order. A row with one effect has no order
// to pick and uses variance 0.
TEST_F(PartTables, AVariantPicksTheVarianceOfEachEffect) {
    Reload(WeaponEffectDataManager::Instance(), R"([{"ID": "E", "d0": 1}])");
    Reload(
        WeaponDataManager::Instance(),
        R"([{"ID": "Three", "a5": "Red", "c0": "E", "c1": "E", "c2": "E"}, {"ID": "One", "a5": "Red", "c0": "E"}])");
    // The fields are set by hand on an empty item, so the index is tested on its own, without
    // building effect items from the row.
    auto part = [&](const char* id, int variant) {
        WeaponItem item;
        item.Weapon = Part(id);
        item.WeaponID = id;
        item.VariantNo = variant;
        return item;
    };
    const WeaponItem four = part("Three", 4);
    // Variant 4 is the order 1, 2, 0. Since that is neither sorted nor reversed, mixing up effect
    // index and variance would show in at least one of the three checks.
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&four, 0), 1);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&four, 1), 2);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&four, 2), 0);
    const WeaponItem one = part("One", 4);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&one, 0), 0);
    const WeaponItem negative = part("Three", -1);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&negative, 1), 0);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(nullptr, 1), 0);
    // Outside the matrix (a server variant, or more effects than three): variance 0, reported once.
    Engine::LogCapture log;
    const WeaponItem far = part("Three", 2000000);
    // The same question is asked twice on purpose: the answer is 0 both times, but the second call
    // must not add another line to the log.
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&far, 1), 0);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&far, 1), 0);
    const WeaponItem five = part("Three", 5);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&five, 3), 0);
    // Two reports are expected from three calls: one for variant 2000000, whose repeat is silent,
    // and one for variant 5 with effect index 3. Comparing each message with the text adds 1 for a
    // match and 0 otherwise.
    int reports = 0;
    for (const auto& line : log.lines) {
        reports += line.message.find("which pick no variance") != std::string::npos;
    }
    EXPECT_EQ(reports, 2);
    // The server's number is read as it comes, beyond the int range included.
    const WeaponItem read(
        Engine::Json::Parse(R"({"UniqueID": "u", "ID": "Three", "Variant": 99999999999, "Xp": 40})")
            .as_object());
    // 99999999999 does not fit an int and is held at INT_MAX instead of wrapping to some number
    // that might pass for a valid variant.
    EXPECT_EQ(read.VariantNo, INT_MAX);
    EXPECT_EQ(WeaponEffectGroup::GetVariantParameterIndex(&read, 0), 0);
}

// A row's "xp" is the step from its level to the next, so level 3 is reached at 100 + 200 = 300.
// The rows are given as 2, 1 to show that the sum follows the level and not the file. The part
// table comes first because its "e2" and "e3" name the extra curves that a level row is read for.
TEST_F(PartTables, TheLevelCurveIsARunningSumOfTheSteps) {
    Reload(WeaponDataManager::Instance(),
           R"([{"ID": "P", "a5": "Red", "a7": "10", "e2": "fast", "e3": "cheap"}])");
    Reload(WeaponLevelDataManager::Instance(), R"([
        {"lvl": "2", "xp": 200, "r": 2.0, "fast": 50}, {"lvl": "1", "xp": 100, "r": 1.0}])");
    auto& levels = WeaponLevelDataManager::Instance();
    const struct {
        int level;
        int xp;
    } reach[] = {{1, 0}, {2, 100}, {3, 300}, {9, 300}};
    // Level 1 costs nothing, and a level beyond the last row needs no more than the total of the
    // rows, hence 300 for level 9 as well.
    for (const auto& c : reach) {
        EXPECT_EQ(levels.GetXPToReachLevel(c.level), c.xp) << c.level;
        EXPECT_EQ(levels.GetXPToReachLevel(c.level, "fast"), c.xp)
            << "any other name reads the default curve";
    }
    // 150 lies between the 100 that level 2 needs and the 300 of level 3.
    EXPECT_EQ(levels.GetLevelAtXP(150), 2);
    EXPECT_EQ(levels.CalcCostForXP(50, 100), 150); // 50 x 1.0 + 50 x 2.0
    // From 250 only 50 XP remain up to the end of the table at 300, charged at level 2's rate: 50
    // x 2.0 = 100. The other 450 are free.
    EXPECT_EQ(levels.CalcCostForXP(250, 500), 100) << "past the last row nothing is charged";
    // 350 XP is already more than the 300 that level 3 needs, so nothing is left to pay for.
    EXPECT_EQ(levels.CalcLevelUpXPCost(350, 3), 0);
    // The ratio is taken within the current level: (200 - 100) / 200 = 0.5.
    EXPECT_FLOAT_EQ(levels.GetFillRatio(200), 0.5f);
    // Each row holds a value per registered curve name, the fixed columns by default.
    EXPECT_FLOAT_EQ(levels.GetData("2")->Params.at("fast"), 50.0f);
    // Level 1 has no "fast" cell, so the XP curve falls back to its "xp" of 100, and "cheap", a
    // cost curve, to its "r" of 1.0. Level 2 above gives its own "fast" of 50.
    EXPECT_FLOAT_EQ(levels.GetData("1")->Params.at("fast"), 100.0f);
    EXPECT_FLOAT_EQ(levels.GetData("1")->Params.at("cheap"), 1.0f);

    // Without "xp" the totals of every later level would be off the scale: the load stops.
    EXPECT_NE(LoadError(levels, R"([{"lvl": "1", "xp": 100}, {"lvl": "2", "r": 1.0}])").find("has no \"xp\""),
              std::string::npos);
    EXPECT_NE(LoadError(levels, R"([{"lvl": "one", "xp": 100}])"), "");
    // Large steps saturate rather than wrap.
    Reload(levels, R"([{"lvl": "1", "xp": 2000000000}, {"lvl": "2", "xp": 2000000000}])");
    // The sum would be 4000000000, above INT_MAX. A wrapped, negative total would make the level
    // count as reached with no XP.
    EXPECT_EQ(levels.GetXPToReachLevel(3), INT_MAX);
}

// The terms of a condition are joined: level 3's "level:1" holds for a character of level 9, yet
// the row stays locked because its second term cannot be read. A typing error in the data thus
// locks a level instead of opening it.
TEST_F(PartTables, ALevelRowsConditionDecidesForTheCharacter) {
    Engine::LogCapture log;
    Reload(WeaponLevelDataManager::Instance(), R"([
        {"lvl": "1", "xp": 100}, {"lvl": "2", "xp": 100, "l": "level:4"},
        {"lvl": "3", "xp": 100, "l": "level:1, nonsense:x"}])");
    const struct {
        const char* level;
        int characterLevel;
        bool unlocked;
    } cases[] = {
        {"1", 1, true}, // no condition
        {"2", 3, false},
        {"2", 4, true},
        {"3", 9, false}, // an unreadable term never holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " at " + std::to_string(c.characterLevel));
        const WeaponLevelData* row = WeaponLevelDataManager::Instance().GetData(c.level, true);
        ASSERT_NE(row, nullptr);
        auto character = CharacterItem::Create();
        character->Populate(std::string("X"), 0);
        character->SetLevel(c.characterLevel);
        EXPECT_EQ(row->IsLevelUnlocked(character.get()), c.unlocked);
    }
    EXPECT_EQ(WeaponLevelDataManager::Instance().GetData("1", true)->Unlock(), nullptr);
    // The unreadable term is reported while the table loads, and the load still succeeds, so the
    // row can be looked up and asked above.
    EXPECT_TRUE(log.Contains("db_WeaponLevels.json row 3"));
}

// The cap is the smallest of the part's own maximum, the number of level rows and the player's
// rank, where the rank counts as at least the grace value. For "Big" (maximum 40, 30 rows, grace
// 20), rank 5 gives 20, rank 25 gives 25 and rank 90 gives 30; "P" stops at its own 10 throughout.
TEST_F(PartTables, APartsCapStaysWithinItsOwnMaximum) {
    Reload(WeaponDataManager::Instance(),
           R"([{"ID": "P", "a5": "Red", "a7": "10"}, {"ID": "Big", "a5": "Red", "a7": "40"}])");
    std::string rows = "[";
    for (int level = 1; level <= 30; ++level) {
        rows +=
            std::string(level > 1 ? "," : "") + R"({"lvl": ")" + std::to_string(level) + R"(", "xp": 10})";
    }
    Reload(WeaponLevelDataManager::Instance(), rows + "]");
    MiscParams::SetGantrekLevelGraceProgressionCap(20);
    // GetLevelCap is given just the part, so the rank reaches it through this player component;
    // PlayerData has to exist before the rank can be written.
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    player->SaveData.PlayerData = std::make_unique<QFPlayerData>();
    const struct {
        const char* part;
        int rank;
        int cap;
    } cases[] = {{"P", 5, 10}, {"P", 25, 10}, {"Big", 5, 20}, {"Big", 25, 25}, {"Big", 90, 30}};
    for (const auto& c : cases) {
        player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = c.rank;
        WeaponItem item;
        item.Weapon = Part(c.part);
        EXPECT_EQ(WeaponLevelDataManager::Instance().GetLevelCap(&item), c.cap)
            << c.part << " rank " << c.rank;
    }
    WeaponItem item;
    item.Weapon = Part("Big");
    // 30 rows of 10 XP add up to 300, one full step past the 290 at which level 30 begins. The
    // level must still come out as 30, not 31, and counts as the maximum although the row allows
    // 40.
    item.Xp = 300;
    player->SaveData.PlayerData->RankXpLevelData.mCurrentLevel = 90;
    EXPECT_EQ(WeaponLevelDataManager::Instance().GetCurrentLevel(&item), 30)
        << "the total of all rows is the cap";
    EXPECT_TRUE(WeaponLevelDataManager::Instance().GetLevelData(&item).mIsAtMaxLevel);
    // No part gives the lowest level as its cap, not 0. The cast gives the null the pointer type
    // of a part.
    EXPECT_EQ(WeaponLevelDataManager::Instance().GetLevelCap(static_cast<const WeaponItem*>(nullptr)), 1);
}

// The two "Pipe" rows form one line through their shared name key and differ in tier; "Cog" is a
// line with a single tier. That covers both having and lacking a next tier, for the ordering as
// well as for promotion.
TEST_F(PartTables, OwnedPartsOrderByTierThenLevelAndPromoteWithAMaxedCopy) {
    Reload(WeaponDataManager::Instance(), R"([
        {"ID": "Pipe_1", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "5", "a9": "1"},
        {"ID": "Pipe_2", "a0": "!!PIPE", "a5": "Red", "fam1": "Exhaust", "a7": "5", "a9": "2"},
        {"ID": "Cog_1", "a0": "!!COG", "a5": "Blue", "fam1": "Engine", "a7": "5", "a9": "1"}])");
    auto part = [](const char* id, float level, const char* uid) {
        auto made = std::make_shared<WeaponItem>(id, level, 0, false);
        made->UniqueID = uid;
        return made;
    };
    const auto low = part("Pipe_1", 2, "low");
    const auto high = part("Pipe_1", 4, "high");
    const auto next = part("Pipe_2", 1, "next");
    // A part sorts before nothing at all, which puts empty entries at the end of an ascending
    // list.
    EXPECT_EQ(low->CompareTo(nullptr), -1);
    EXPECT_EQ(low->CompareTo(high.get()), -1);
    EXPECT_EQ(high->CompareTo(low.get()), 1);
    EXPECT_EQ(high->CompareTo(next.get()), -1) << "the tier comes before the level";
    EXPECT_EQ(low->CompareTo(part("Pipe_1", 2.5f, "other").get()), 0) << "the whole level counts";

    EXPECT_EQ(part("Pipe_1", 4.5f, "x")->GetLevelText(), "4.5");
    // At the row's maximum the number gives way to the localised text for "max"; the expected text
    // is looked up too, so the check does not depend on the language.
    EXPECT_EQ(part("Pipe_1", 5, "x")->GetLevelText(), OrvCore::OrvLocalization::Get("!!MAX"));
    EXPECT_EQ(low->GetPromotedWeaponData(), Part("Pipe_2"));
    EXPECT_EQ(next->GetPromotedWeaponData(), nullptr);

    // Promotion needs the part at its maximum, a next tier and another maxed copy of its row.
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto& owned = player->SaveData.ResourceData;
    const auto maxed = part("Pipe_1", 5, "maxed");
    const auto copy = part("Pipe_1", 5, "copy");
    const auto cog = part("Cog_1", 5, "cog");
    owned.Weapons = {{"maxed", maxed}, {"low", low}, {"cog", cog}};
    // "maxed" is the one full-level part of its row here, so a part must not count as its own
    // copy. "cog" is also at its maximum but belongs to another row and does not help.
    EXPECT_FALSE(maxed->CanPromote()) << "the other copy is below its maximum";
    owned.Weapons.emplace_back("copy", copy);
    EXPECT_TRUE(maxed->CanPromote());
    // "low" has a next tier and full-level copies beside it, but it is itself at level 2 of 5.
    EXPECT_FALSE(low->CanPromote());
    EXPECT_FALSE(cog->CanPromote()) << "no next tier";
    EXPECT_FALSE(WeaponItem("Pipe_1", 5, 0, true).CanPromote()) << "a stock part";

    // Parts no character holds, by type, in the order of the player's parts.
    auto racer = CharacterItem::Create();
    racer->WeaponSet = {cog, maxed, nullptr};
    owned.Characters.push_back(racer);
    using Parts = std::vector<std::shared_ptr<WeaponItem>>;
    // The racer holds "cog" and "maxed", so of the exhaust parts "low" and "copy" are left, in the
    // order they were added to the player's list. The one engine part is held, which leaves that
    // list empty, and -1 stands for parts of any type.
    EXPECT_EQ(WeaponItem::GetAllUnEquippedWeapons(int(WeaponType::Exhaust)), (Parts{low, copy}));
    EXPECT_EQ(WeaponItem::GetAllUnEquippedWeapons(int(WeaponType::Engine)), Parts{});
    EXPECT_EQ(WeaponItem::GetAllUnEquippedWeapons(-1), (Parts{low, copy}));

    // The parts the characters hold, in roster order, their empty slots and stock parts left out.
    auto second = CharacterItem::Create();
    // The set mixes an empty slot, an owned part and a stock part, and a null character is put in
    // front of this one, so the listing has to step over gaps in the roster as well as in a set.
    second->WeaponSet = {nullptr, low, std::make_shared<WeaponItem>("Pipe_1", 1.0f, 0, true)};
    owned.Characters.push_back(nullptr);
    owned.Characters.push_back(second);
    EXPECT_EQ(WeaponItem::GetAllEquippedWeapons(), (Parts{cog, maxed, low}));
}

// The rows are deliberately unsorted. GetNextCap returns the first row in file order whose limit
// is above the given one, so the order of the file decides the next step: from 40 it is 75, though
// 50 is nearer.
TEST_F(PartTables, CacheStepsInFileOrder) {
    auto& limits = WeaponCacheLimitDataManager::Instance();
    Reload(limits,
           R"([{"lmt": "75", "cost": 100}, {"lmt": "50", "cost": 0}, {"lmt": "100", "cost": "200"}])");
    EXPECT_EQ(limits.GetDefaultLimit(), 50);
    EXPECT_EQ(limits.GetMaxLimit(), 100);
    EXPECT_EQ(limits.GetNextCap(60)->Limit, 75);
    EXPECT_EQ(limits.GetNextCap(40)->Limit, 75) << "not sorted first";
    // No limit is above the highest one, and null is how a caller learns that the cache cannot
    // grow further.
    EXPECT_EQ(limits.GetNextCap(100), nullptr);
    // Both cells are required and the limit must be a number: the three rows lack "lmt", hold text
    // in it, and lack "cost".
    for (const char* bad : {R"([{"cost": 1}])", R"([{"lmt": "x", "cost": 1}])", R"([{"lmt": "5"}])"}) {
        EXPECT_NE(LoadError(limits, bad), "") << bad;
    }
}

// Kept are "a3", "a4" and the keys that begin with a lower-case "b", whatever follows, so "bonus"
// and "b12" stay while "B2", "a5" and "c0" are dropped. A null cell reads as empty text, and of
// the two "b1" cells the later one, "21", wins over the number 20.
TEST_F(PartTables, AScriptRowKeepsEveryParameterCellAndOnlyThose) {
    const Engine::Json::Value rows = Engine::Json::Parse(R"([
        {"ID": "T", "b1": 20, "b12": "x", "bonus": "y", "a3": null, "a4": "z", "a5": "no", "c0": "no",
         "B2": "no", "b1": "21"},
        {"ID": "U"}])");
    TriggerScriptData first;
    first.Populate(&rows.get_array()[0].get_object());
    TriggerScriptData second;
    second.Populate(&rows.get_array()[1].get_object());
    // The cells "b0" to "b11", "a3" and "a4" are present even when the row does not give them, so
    // a script can read them without asking first. Cells outside that set, such as "b12", exist
    // only if written.
    TriggerScriptData::VariantCells empty;
    for (int i = 0; i <= 11; ++i) {
        empty["b" + std::to_string(i)] = "";
    }
    empty["a3"] = "";
    empty["a4"] = "";
    TriggerScriptData::VariantCells given = empty;
    given["b1"] = "21";
    given["b12"] = "x";
    given["bonus"] = "y";
    given["a4"] = "z";
    ASSERT_EQ(first.Variants().size(), 1u);
    EXPECT_EQ(*first.Variants()[0], given);
    ASSERT_EQ(second.Variants().size(), 1u);
    EXPECT_EQ(*second.Variants()[0], empty) << "a row's cells are its own";
}

// The three rows describe the same part: in one order, reversed with near-miss keys such as "A5"
// and "a55" added, and with two columns written twice. Comparing one joined string per row catches
// a difference in any field it includes.
TEST_F(PartTables, PartColumnsReadTheSameInAnyOrderAndTheFirstBadOneIsTheReadersFirst) {
    auto summary = [](const WeaponData& p) {
        return p.ID() + " " + p.IconPath + " " + p.WeaponPackageName + " " + p.WeaponModelPackageName + " " +
               p.GroupID + " " + std::to_string(p.Rarity) + " " + std::to_string(p.MaxLevel) + " " +
               std::to_string(p.Tier) + " " + std::to_string(p.XpValue) + " " + std::to_string(p.MinTalent) +
               " " + std::to_string(p.MaxTalent) + " " + std::to_string(p.PromoteSoftCurrencyCost) + " " +
               p.XpCurve + " " + p.ModifierCurve + " " + p.BaseBoostID + " " + p.AddedBoostID + " " +
               std::to_string(p.NumInitialAddStats) + " " + std::to_string(static_cast<int>(p.Family));
    };
    const char* rows[] = {
        R"([{"ID": "P", "a2": "Icon", "a8": "pkg", "a4": "model", "a5": "Red", "gid": "G", "fam1": "Wheels",
             "a6": "3", "a7": 10, "a9": "2", "b2": "7", "e0": "1", "e1": "9", "f1": "SoftCurrency:500",
             "e2": "fast", "e3": null, "c0": "", "aa0": "Add", "na": "2"}])",
        R"([{"na": "2", "aa0": "Add", "c0": "", "e3": null, "e2": "fast", "f1": "SoftCurrency:500", "e1": "9",
             "e0": "1", "b2": "7", "a9": "2", "a7": 10, "a6": "3", "fam1": "Wheels", "gid": "G", "a5": "Red",
             "a4": "model", "a8": "pkg", "a2": "Icon", "ID": "P", "A5": "Blue", "a55": "Blue", "a": "x",
             "e22": "slow", "NA": "5"}])",
        R"([{"ID": "P", "a2": "Icon", "a8": "pkg", "a4": "model", "a5": "Blue", "gid": "G", "fam1": "Wheels",
             "a6": "1", "a7": 10, "a9": "2", "b2": "7", "e0": "1", "e1": "9", "f1": "SoftCurrency:500",
             "e2": "fast", "e3": null, "c0": "", "aa0": "Add", "na": "2", "a6": "3", "a5": "Red"}])",
    };
    std::vector<std::string> summaries;
    for (const char* text : rows) {
        Reload(WeaponDataManager::Instance(), text);
        summaries.push_back(summary(*Part("P")));
        // The colour is not part of the summary and is checked here. In the third row it is first
        // "Blue" and then "Red", so the later cell has to win.
        EXPECT_EQ(Part("P")->Color, GemType::Red) << text;
    }
    // The two spaces after "r" enclose the empty base boost of "c0", and "r" itself is the default
    // that the null "e3" falls back to.
    EXPECT_EQ(summaries[0], "P UI/Weapons/Icon pkg model G 3 10 2 7 1 9 500 fast r  Add 2 " +
                                std::to_string(static_cast<int>(WeaponType::Wheels)));
    EXPECT_EQ(summaries[1], summaries[0]) << "another order, and keys that miss a column by a little";
    EXPECT_EQ(summaries[2], summaries[0]) << "columns written twice hold their last values";
    // The colour is read before the numbers, wherever the row puts them.
    for (const char* text :
         {R"([{"ID": "P", "a6": "many", "a5": 3}])", R"([{"ID": "P", "a5": 3, "a6": "many"}])"}) {
        // Both cells are bad in both texts, so the key named in the error shows which one was read
        // first. It is "a5" even where "a6" is written ahead of it.
        EXPECT_NE(LoadError(WeaponDataManager::Instance(), text).find("the value at key 'a5'"),
                  std::string::npos)
            << text;
    }
}
