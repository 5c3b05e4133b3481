// The effects of an owned part: one item per effect group of its row, the buff of each at the
// part's growth from the variance the part's variant picks, the passive ability at the level the
// part's growth gives, their rebuilding with the level, and their texts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "core/data/Language.h"
#include "core/data/MiscParams.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "support/TableRows.h"

namespace {

using TableRows::Reload;
using Effect = BuffData::BuffEffectType;

// "E" grows from 0, 10 or 20 by 9 over a part's levels (variance 2 names two gems); "F" is a
// percent effect; "Nitro" a passive ability. "Three" carries E, Nitro and F; "One" only E; "Ten",
// "Five" and "Single" carry Nitro alone at their own maxima.
class PartEffects : public ::testing::Test {
protected:
    void SetUp() override {
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        Reload(TrainerBuffDescDataManager::Instance(), R"([
            {"ID": "Power_Abs", "Desc": "+<val1> power"}, {"ID": "Drift_Perc", "Desc": "+<val1>% drift"},
            {"ID": "Power_Perc", "Desc": "+{0}% power"}])");
        Reload(PassiveTriggerScriptDataManager::Instance(), "[]");
        Reload(PassiveAbilityDataManager::Instance(), "[]");
        Reload(RacingSkillsDataManager::Instance(), "[]");
        MiscParams::Instance().Unload();
        Reload(WeaponEffectDataManager::Instance(), R"([
            {"ID": "E", "b": "Power_Abs", "v0": 0, "d0": 0, "d1": 9},
            {"ID": "E", "v0": 1, "d0": 10, "d1": 19},
            {"ID": "E", "v0": 2, "d0": 20, "d1": 29, "c": "Red,Blue"},
            {"ID": "F", "b": "Drift_Perc", "t": true, "v0": 0, "d0": 0.01, "d1": 0.1},
            {"ID": "F", "v0": 1, "d0": 0.02, "d1": 0.2},
            {"ID": "F", "v0": 2, "d0": 0.03, "d1": 0.3},
            {"ID": "Nitro", "a0": "NitroBurst", "a1": "Burst", "v0": 0},
            {"ID": "Nitro", "a0": "NitroBurst", "a1": "Burst", "v0": 1},
            {"ID": "Nitro", "a0": "NitroBurst", "a1": "Burst", "v0": 2}])");
        Reload(WeaponDataManager::Instance(), R"([
            {"ID": "Three", "a5": "Red", "fam1": "Engine", "a7": "10", "e0": "100", "e1": "400",
             "c0": "E", "c1": "Nitro", "c2": "F"},
            {"ID": "One", "a5": "Red", "fam1": "Wheels", "a7": "10", "c0": "E"},
            {"ID": "Ten", "a5": "Red", "fam1": "Exhaust", "a7": "10", "c0": "Nitro"},
            {"ID": "Five", "a5": "Red", "fam1": "Exhaust", "a7": "5", "c0": "Nitro"},
            {"ID": "Single", "a5": "Red", "fam1": "Exhaust", "a7": "1", "c0": "Nitro"},
            {"ID": "Nothing", "a5": "Red", "fam1": "Exhaust", "a7": "10", "c0": "NoSuchEffect"},
            {"ID": "Gated", "a5": "Red", "fam1": "Engine", "a7": "10", "c0": "E", "c1": "F", "d1": "wlevel:5",
             "c2": "Nitro"},
            {"ID": "Plain", "a5": "Red", "fam1": "Engine", "a7": "10", "c0": "Base"}])");
        std::string levels = "[";
        for (int level = 1; level <= 10; ++level) {
            levels += std::string(level > 1 ? "," : "") + R"({"lvl": ")" + std::to_string(level) + R"(", "xp": 100})";
        }
        Reload(WeaponLevelDataManager::Instance(), levels + "]");
    }
    static std::shared_ptr<WeaponItem> Part(const char* id, float level, int variant = 0) {
        return std::make_shared<WeaponItem>(id, level, variant, false);
    }
    static const AbilityData* NitroRow() { return PassiveAbilityDataManager::Instance().GetData("Nitro", true); }

    Engine::Testing::World world;
};

} // namespace

TEST_F(PartEffects, EachGroupGivesOneItemWhoseBuffComesFromTheVarianceOfThePartsVariant) {
    struct Case {
        const char* row;
        int variant;
        float level;
        float e;      // the value of the buff of group 0
        float f;      // of group 2, for "Three"
        int nitroVariant;
    };
    const Case cases[] = {
        // Variant 4 picks variances 1, 2 and 0 for the three groups.
        {"Three", 4, 1.0f, 10.0f, 0.01f, 2},
        {"Three", 4, 10.0f, 19.0f, 0.1f, 2},
        // Variant 0 picks 2, 0 and 1.
        {"Three", 0, 5.5f, 24.5f, 0.11f, 0},
        // A negative variant, and a row of one group, use variance 0 for everything.
        {"Three", -1, 10.0f, 9.0f, 0.1f, 0},
        // A variant the server sends past the six orders reads variance 0 too (with a data error).
        {"Three", 7, 10.0f, 9.0f, 0.1f, 0},
        {"One", 4, 5.5f, 4.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " variant " + std::to_string(c.variant) + " level " +
                     std::to_string(c.level));
        const auto part = Part(c.row, c.level, c.variant);
        const bool three = std::string(c.row) == "Three";
        ASSERT_EQ(part->EffectItems.size(), three ? 3u : 1u);
        const WeaponEffectItem& e = part->EffectItems[0];
        ASSERT_TRUE(e.buffEffect);
        EXPECT_FALSE(e.Ability);
        EXPECT_NEAR(e.buffEffect->Value, c.e, 1e-5f);
        EXPECT_EQ(e.buffEffectID, "Power_Abs");
        EXPECT_EQ(e.buffEffect->BuffID, "E");
        EXPECT_EQ(e.buffEffect->Effect, Effect::Power);
        EXPECT_EQ(e.buffEffect->Source, BuffData::BuffSource::Weapon);
        EXPECT_EQ(e.buffEffect->TrainerRarity, 1);
        EXPECT_EQ(e.buffEffect->MinTalent, three ? 100 : 0);
        if (!three) {
            continue;
        }
        const WeaponEffectItem& nitro = part->EffectItems[1];
        ASSERT_TRUE(nitro.Ability);
        EXPECT_FALSE(nitro.buffEffect);
        EXPECT_EQ(nitro.Ability->Form(), NitroRow());
        EXPECT_TRUE(nitro.Ability->isPassive);
        EXPECT_EQ(nitro.Ability->VariantNo(), c.nitroVariant);
        const WeaponEffectItem& f = part->EffectItems[2];
        ASSERT_TRUE(f.buffEffect);
        // A percent effect holds its fractions as the row gives them.
        EXPECT_NEAR(f.buffEffect->Value, c.f, 1e-6f);
        EXPECT_EQ(f.buffEffect->ParamType, BuffData::BuffParamType::Percent);
        EXPECT_TRUE(f.buffEffect->IsTeamBuff);
    }
    // The second value comes from the variance in use: a list of names for variance 2.
    const auto zero = Part("Three", 1.0f, 0);
    EXPECT_EQ(zero->EffectItems[0].buffEffect->Value2Strings, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_FALSE(Part("Three", 1.0f, 4)->EffectItems[0].buffEffect->Value2Strings);
}

TEST_F(PartEffects, ItemsAreBuiltAgainWithTheLevelAndNeverForAStockPart) {
    const auto part = Part("One", 1.0f);
    const std::shared_ptr<BuffData> before = part->EffectItems[0].buffEffect;
    part->SetLevel(10.0f);
    ASSERT_EQ(part->EffectItems.size(), 1u);
    EXPECT_FLOAT_EQ(part->EffectItems[0].buffEffect->Value, 9.0f);
    EXPECT_FLOAT_EQ(before->Value, 0.0f) << "a buff handed out earlier stays as it was built";

    EXPECT_TRUE(WeaponItem("One", 5.0f, 0, true).EffectItems.empty());

    // Read from a record, by its level or by its XP (300 XP is level 4: growth 1/3).
    for (const char* record : {R"({"UniqueID": "u", "ID": "One", "Level": 4})",
                               R"({"UniqueID": "u", "ID": "One", "Xp": 300})"}) {
        SCOPED_TRACE(record);
        const WeaponItem read(Engine::Json::Parse(record).as_object());
        ASSERT_EQ(read.EffectItems.size(), 1u);
        EXPECT_FLOAT_EQ(read.EffectItems[0].buffEffect->Value, 3.0f);
    }

    // An effect ID that names nothing gives an empty item, which describes itself as nothing.
    const auto nothing = Part("Nothing", 3.0f);
    ASSERT_EQ(nothing->EffectItems.size(), 1u);
    EXPECT_FALSE(nothing->EffectItems[0].Ability);
    EXPECT_FALSE(nothing->EffectItems[0].buffEffect);
    EXPECT_EQ(nothing->EffectItems[0].GetDescription(), "");
    EXPECT_EQ(nothing->EffectItems[0].GetPreviewDescription(*nothing, 5.0f, "#0F0"), "");
}

TEST_F(PartEffects, APassiveAbilityFightsAtTheLevelOfThePartsGrowth) {
    struct Case {
        const char* row;
        float level;
        int abilityLevel;
    };
    const Case cases[] = {
        {"Ten", 1.0f, 1},  {"Ten", 4.0f, 4},   {"Ten", 9.0f, 9},  {"Ten", 10.0f, 10},
        // ceil((2.5 / 9) x 10) = 3
        {"Ten", 3.5f, 3},
        // The growth is limited to 0..1 first.
        {"Ten", 12.0f, 10}, {"Ten", 0.5f, 1},
        {"Five", 3.0f, 3},  {"Single", 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " level " + std::to_string(c.level));
        const auto part = Part(c.row, c.level);
        ASSERT_EQ(part->EffectItems.size(), 1u);
        const auto& ability = part->EffectItems[0].Ability;
        ASSERT_TRUE(ability);
        EXPECT_EQ(ability->AbilityLevel(), c.abilityLevel);
        EXPECT_EQ(ability->MaxLevel(), part->Weapon->MaxLevel);
    }
}

// The ability row is shared by every part that names it: each part's item keeps the maximum of
// its own part, whichever part was built last, and the row is left as it was read.
TEST_F(PartEffects, PartsOfDifferentMaximaSharingAnAbilityEachKeepTheirOwnMaximum) {
    const int rowMaximum = NitroRow()->MaxLevel();
    const auto ten = Part("Ten", 10.0f);
    const auto five = Part("Five", 3.0f);
    const auto& tenAbility = ten->EffectItems[0].Ability;
    const auto& fiveAbility = five->EffectItems[0].Ability;
    EXPECT_EQ(tenAbility->MaxLevel(), 10);
    EXPECT_FLOAT_EQ(tenAbility->LevelGrowth(), 1.0f) << "read against 5 it would be 9 / 4";
    EXPECT_EQ(fiveAbility->MaxLevel(), 5);
    EXPECT_FLOAT_EQ(fiveAbility->LevelGrowth(), 0.5f);
    EXPECT_EQ(NitroRow()->MaxLevel(), rowMaximum);
    // A match bonus is limited by the item's own maximum too.
    fiveAbility->SetAbilityLevelBonusCallback([](GemType) { return 4; });
    EXPECT_EQ(fiveAbility->AbilityLevel(), 5);
    tenAbility->SetAbilityLevelBonusCallback([](GemType) { return -20; });
    EXPECT_EQ(tenAbility->AbilityLevel(), 1);
}

TEST_F(PartEffects, ABuffDescribesItselfAndItsValuesAtAnotherLevel) {
    const std::string up = "<color=#0F0><sprite=\"arrowDeltaUp\" index=0 tint=1>";
    struct Case {
        const char* what;
        int variant;
        float level;
        float newLevel;
        int group;
        const char* now;
        const char* preview;
    };
    const Case cases[] = {
        {"an absolute value that grows", 3, 1.0f, 10.0f, 0, "+0 power", "+9 power"},
        // 0.5 and 0 both show 0: nothing is marked.
        {"an absolute value whose floor stays", 3, 1.0f, 1.5f, 0, "+0 power", "+0 power"},
        {"a percent value", 3, 1.0f, 10.0f, 2, "+3% drift", "+30% drift"},
        {"a percent value at its own level", 3, 4.0f, 4.0f, 2, "+12% drift", "+12% drift"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto part = Part("Three", c.level, c.variant);
        const WeaponEffectItem& item = part->EffectItems[std::size_t(c.group)];
        EXPECT_EQ(item.GetDescription(), c.now);
        std::string expected = c.preview;
        if (std::string(c.now) != c.preview) {
            const std::size_t at = expected.find_first_of("0123456789");
            const std::size_t end = expected.find_first_not_of("0123456789.", at);
            expected = expected.substr(0, at) + up + expected.substr(at, end - at) + "</color>" +
                       expected.substr(end);
        }
        EXPECT_EQ(item.GetPreviewDescription(*part, c.newLevel, "#0F0"), expected);
    }
}

TEST_F(PartEffects, APartsLinesDescribeEachEffectAndSayWhichAreInForce) {
    const std::string savedFolder = Engine::TextAssets::Folder();
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "Base", "Type": "ConditionLimited", "BuffType": "Power_Perc", "BoostResultValue1": "10"}])");

    // The second effect holds from part level 5; without the part a part-level term never holds.
    for (const float level : {4.0f, 5.0f}) {
        const auto part = Part("Gated", level, 3);
        EXPECT_TRUE(part->IsEffectActive(0, nullptr));
        EXPECT_EQ(part->IsEffectActive(1, nullptr), level >= 5.0f) << level;
        EXPECT_TRUE(part->IsEffectActive(2, nullptr));
        EXPECT_FALSE(part->IsEffectActive(3, nullptr));
        EXPECT_EQ(part->GetActiveEffect(nullptr),
                  (std::vector<const WeaponEffectGroup*>{&part->Weapon->WeaponEffects[0],
                                                         &part->Weapon->WeaponEffects[2]}));
    }

    const std::string start = "<sprite=\"bullet\" index=0><color=#9DB6CA><indent=16px>";
    const auto part = Part("Gated", 10.0f, 3);
    const std::string burst = part->EffectItems[2].GetDescription();
    ASSERT_FALSE(burst.empty());
    EXPECT_EQ(part->GetEffectDescription(0), start + "+9 power</indent>");
    // An ability's line ends with its cooldown: its own (0 here), or the one given.
    EXPECT_EQ(part->GetEffectDescription(2), start + burst + " Turn 0</indent>");
    EXPECT_EQ(part->GetEffectDescription(2, 3), start + burst + " Turn 3</indent>");
    EXPECT_EQ(part->GetEffectDescription(3), "");
    // In a match the ability's own state gives its cooldown, rounded.
    std::vector<std::unique_ptr<AbilityState>> states;
    states.push_back(AbilityState::Create(nullptr, std::make_shared<AbilityItem>(*part->EffectItems[2].Ability), false));
    states.back()->CurrentCooldown = 5;
    states.push_back(AbilityState::Create(nullptr, part->EffectItems[2].Ability, false));
    states.back()->CurrentCooldown = 1.6f;
    EXPECT_EQ(part->GetAllEffectDescriptions(&states),
              start + "+9 power</indent>\n" + start + "+20% drift</indent>\n" + start + burst + " Turn 2</indent>");
    EXPECT_EQ(part->GetAllEffectPreviewDescriptions(10.0f, "#0F0"),
              start + "+9 power</indent>\n" + start + "+20% drift</indent>\n" + start +
                  part->EffectItems[2].GetPreviewDescription(*part, 10.0f, "#0F0") + "</indent>");

    // An item with nothing to say shows the row's base boost, its value in for "{0}".
    EXPECT_EQ(Part("Plain", 1.0f)->GetEffectDescription(0), "<indent=16px>+10% power</indent>");
    EXPECT_EQ(Part("Nothing", 1.0f)->GetEffectDescription(0), "") << "no base boost row either";
    // The percent keeps every digit it was written with.
    Reload(BoostDataManager::Instance(), R"([
        {"ID": "Base", "Type": "ConditionLimited", "BuffType": "Power_Perc", "BoostResultValue1": "12.34"}])");
    EXPECT_EQ(Part("Plain", 1.0f)->GetEffectDescription(0), "<indent=16px>+12.34% power</indent>");

    BoostDataManager::Instance().Unload();
    Language::Reset();
    Engine::DeviceLanguage::ClearOverride();
    Engine::TextAssets::SetFolder(savedFolder);
}

// A boost row's description for either side: its own text key when it has one, else its buff's
// text for that side, the buff's values in. A part line that falls back on its base boost shows
// the player side's, localised, with the value in for "{0}".
TEST_F(PartEffects, ABaseBoostLineShowsTheBoostsPlayerSideDescription) {
    const std::string savedFolder = Engine::TextAssets::Folder();
    struct Restore {
        const std::string& folder;
        ~Restore() {
            Language::Reset();
            Engine::DeviceLanguage::ClearOverride();
            Engine::TextAssets::SetFolder(folder);
        }
    } restore{savedFolder};
    Language::Reset();
    Engine::TextAssets::UnregisterAll();
    Engine::TextAssets::SetFolder(std::string(QUILLFEN_SOURCE_DIR) + "/data/resources");
    Engine::DeviceLanguage::SetOverride("English", "en");
    ASSERT_TRUE(Language::SwitchLanguage(LanguageCode::EN));
    const TableRows::UnloadOnExit unload(BoostDataManager::Instance());
    Reload(TrainerBuffDescDataManager::Instance(), R"([
        {"ID": "Drift_Perc", "Desc": "!!BOOST_GEAR_SLOT_ACCEL_DESC", "DescAI": "Rivals drift <val1>% less"}])");

    const struct {
        const char* row;
        const char* playerSide;
        const char* otherSide;
        const char* line;
    } cases[] = {
        {R"({"ID": "Base", "Type": "Item", "BuffType": "Drift_Perc", "BoostResultValue1": "10",
             "Description": "!!BOOST_GEAR_SLOT_CONTROL_DESC"})",
         "!!BOOST_GEAR_SLOT_CONTROL_DESC", "!!BOOST_GEAR_SLOT_CONTROL_DESC", "Control +10%"},
        {R"({"ID": "Base", "Type": "Item", "BuffType": "Drift_Perc", "BoostResultValue1": "10"})",
         "Acceleration +{0}%", "Rivals drift 10% less", "Acceleration +10%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Reload(BoostDataManager::Instance(), std::string("[") + c.row + "]");
        const BoostData& row = *BoostDataManager::Instance().GetData("Base", true);
        EXPECT_EQ(row.GetBoostDescription(true), c.playerSide);
        EXPECT_EQ(row.GetBoostDescription(false), c.otherSide);
        EXPECT_EQ(Part("Plain", 1.0f)->GetEffectDescription(0),
                  std::string("<indent=16px>") + c.line + "</indent>");
    }
}
