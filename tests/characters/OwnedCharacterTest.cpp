// The owned character: its record read, updated and written back without losing the server's
// members, its level and growth, stats and power with its parts, the factory and unique ids; the
// owned part with its level and power; a part's boost raising a racer stat through the boost
// formula, on the sample data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterTablesFixture.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/model/QFOpponentData.h"
#include "characters/model/Trainer.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/MiscParams.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionHooks.h"
#include "session/economy/QFResourceData.h"
#include "support/FeatureGateSwitch.h"
#include "support/TableRows.h"
#include "ui/screens/UIManager.h"

namespace {

using Engine::Json::Object;
using Engine::Json::Parse;
using Effect = BuffData::BuffEffectType;

std::string Sample(const char* file) {
    std::ifstream in(std::string(QUILLFEN_SOURCE_DIR) + "/data/blueprints/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Object Record(const char* text) {
    return Parse(text).as_object();
}

// The sample part, boost and level tables, with the small character tables of the fixture and a
// row "R" of group G: ten levels on "s1", growth factor 4, HP 1000..5000, three move slots.
class OwnedCharacter : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        using TableRows::Reload;
        Reload(CurrencyDataManager::Instance(), Sample("db_Currency.json"));
        Reload(TrainerBuffDescDataManager::Instance(), "[]");
        Reload(PassiveTriggerScriptDataManager::Instance(), "[]");
        Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "Passive_1"}])");
        Reload(RacingSkillsDataManager::Instance(), Sample("db_RacingSkills.json"));
        Reload(BoostDataManager::Instance(), Sample("db_Boost_Berrit.json"));
        Reload(WeaponEffectDataManager::Instance(), Sample("db_WeaponEffect.json"));
        Reload(WeaponDataManager::Instance(), Sample("db_Weapon.json"));
        Reload(WeaponLevelDataManager::Instance(), Sample("db_WeaponLevels.json"));
        LoadCharacters(R"([{"ID": "R", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                            "b14": "4", "b15": "3", "a7": "51", "e2": "100", "e3": "1100", "e8": "G", "g1": "s1"}])");
        TableRows::Reload(CharacterLevelDataManager::Instance(),
                          R"([{"lvl": 1, "s1": {"x": 100, "c": 1, "tx": 100, "tc": 1}},
                              {"lvl": 2, "s1": {"x": 200, "c": 1, "tx": 300, "tc": 2}},
                              {"lvl": 3, "s1": {"x": 300, "c": 1, "tx": 600, "tc": 3}}])");
        MiscParams::SetGantrekGearSlotCount(6);
        MiscParams::SetTrainerSlotsMax(3);
        CharacterItem::ResetMaxUniqueId();
        savedClock = CharacterItem::ServerClock();
        owned.clear();
        CharacterItem::OwnedWeaponLookup() = [this](const std::string& uid) {
            for (const auto& part : owned) {
                if (part->UniqueID == uid) {
                    return part;
                }
            }
            return std::shared_ptr<WeaponItem>();
        };
    }
    void TearDown() override {
        CharacterItem::ServerClock() = savedClock;
        CharacterItem::OwnedWeaponLookup() = [](const std::string&) { return std::shared_ptr<WeaponItem>(); };
        CharacterItem::ResetTypeToInstantiate();
    }
    std::shared_ptr<CharacterItem> Read(const Object& record) {
        auto c = CharacterItem::Create();
        c->Populate(record, true, false);
        return c;
    }
    std::shared_ptr<WeaponItem> Own(const char* record) {
        owned.push_back(std::make_shared<WeaponItem>(Record(record)));
        return owned.back();
    }

    std::vector<std::shared_ptr<WeaponItem>> owned;
    std::function<std::uint32_t()> savedClock;
};

} // namespace

// Percent boost rows give both values in percent; the first becomes a fraction and the second
// stays as written (a part's boost brings it to one unit itself, below). The sample wheels carry
// "Control_Perc" 5 to 20.
TEST_F(OwnedCharacter, PercentBoostsHoldTheirFirstValueAsAFraction) {
    const BuffData buff(*BoostDataManager::Instance().GetData("Boost_Part_Wheels"));
    EXPECT_EQ(buff.Effect, Effect::Control);
    EXPECT_EQ(buff.ParamType, BuffData::BuffParamType::Percent);
    EXPECT_FLOAT_EQ(buff.Value, 0.05f);
    EXPECT_FLOAT_EQ(buff.Value2, 20.0f);
    // An absolute boost keeps its amounts.
    const BuffData engine(*BoostDataManager::Instance().GetData("Boost_Part_Engine"));
    EXPECT_EQ(engine.ParamType, BuffData::BuffParamType::Absolute);
    EXPECT_FLOAT_EQ(engine.Value, 2.0f);
    EXPECT_FLOAT_EQ(engine.Value2, 6.0f);
}

// A racer stat raised by each sample part's base boost at levels 1 and 10 (the parts' maximum).
TEST_F(OwnedCharacter, APartBoostRaisesARacerStatThroughTheFormula) {
    struct Case {
        const char* part;
        float level;
        Effect stat;
        float base;
        float expected; // by hand
    };
    const Case cases[] = {
        {"Weapon_Wheels_1", 1, Effect::Control, 2.0f, (1.0f + 0.05f) * 2.0f},
        {"Weapon_Wheels_1", 10, Effect::Control, 2.0f, (1.0f + 0.20f) * 2.0f},
        {"Weapon_Engine_1", 1, Effect::Power, 25.0f, 25.0f + 2.0f},
        {"Weapon_Engine_1", 10, Effect::Power, 25.0f, 25.0f + 6.0f},
        {"Weapon_Exhaust_1", 10, Effect::TurboTime, 5.0f, 5.0f + 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " at level " + std::to_string(c.level));
        const WeaponItem part(c.part, c.level, 0, false);
        const auto boost = part.ScaledBoost();
        ASSERT_TRUE(boost);
        const std::vector<BuffData> buffs{BuffData(*boost)};
        EXPECT_EQ(buffs[0].BuffID, c.part);
        EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(c.stat, &buffs, c.base), c.expected);
        // A boost of another kind leaves the stat alone.
        EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::Jump, &buffs, c.base), c.base);
    }
    // Halfway up the wheels: t = 4/9 at level 5.
    const WeaponItem mid("Weapon_Wheels_1", 5, 0, false);
    EXPECT_FLOAT_EQ(mid.ScaledBoost()->ScaledBoostValue(), 0.05f + (0.20f - 0.05f) * (4.0f / 9.0f));
    // A stock part carries no base boost.
    const WeaponItem stock("Weapon_Wheels_1", 5, 0, true);
    EXPECT_FALSE(stock.ScaledBoost()->Data());
}

TEST_F(OwnedCharacter, TheGenericFormulaKeepsItsOrderAndCountsDebuffsOnlyForGemDamage) {
    auto buff = [](BuffData::BuffType type, BuffData::BuffParamType kind, float value) {
        BuffData b;
        b.Effect = Effect::GemDamage;
        b.Gem = GemType::Red; // gem damage buffs apply to the colours they name
        b.Type = type;
        b.ParamType = kind;
        b.Value = value;
        return b;
    };
    using T = BuffData::BuffType;
    using P = BuffData::BuffParamType;
    std::vector<BuffData> buffs{buff(T::Buff, P::Percent, 0.1f), buff(T::Buff, P::Absolute, 5),
                                buff(T::Debuff, P::Percent, 0.2f), buff(T::Debuff, P::Absolute, 2.9f)};
    EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::GemDamage, &buffs, 100, false, GemType::Red),
                    93.0f);
    EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::GemDamage, &buffs, 100, false, GemType::Blue),
                    100.0f);
    EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::GemDamage, nullptr, 100), 100.0f);
    for (auto& b : buffs) {
        b.Effect = Effect::Health;
    }
    EXPECT_FLOAT_EQ(BoostController::GetBoostEffectR15(Effect::Health, &buffs, 100), 115.0f);
    float defence = 0;
    EXPECT_FLOAT_EQ(BoostController::GetBoostPreviewEffectR15(Effect::Health, &buffs, 99.5f, false, &defence),
                    115.0f);
}

TEST_F(OwnedCharacter, APartsPowerAndLevelFollowItsStoredLevel) {
    // Sample parts: power 10 to 40 over ten levels; level steps of 100, 200, ... XP.
    struct Case {
        float level;
        int power;
        int talent;
    };
    for (const Case& c : {Case{1, 10, 10}, Case{10, 40, 40}, Case{5.5f, 25, 25}, Case{12, 40, 47}}) {
        const WeaponItem part("Weapon_Engine_1", c.level, 0, false);
        EXPECT_EQ(part.GetPower(), c.power) << c.level;
        EXPECT_EQ(part.Talent(), c.talent) << c.level;
    }
    // A non-zero "Level" is read and "Xp" is then recomputed from it; without "Level" the level
    // comes from the XP.
    const WeaponItem levelOverXp(Record(R"({"ID": "Weapon_Engine_1", "Level": 3, "Xp": 99999})"));
    EXPECT_EQ(levelOverXp.Level(), 3);
    EXPECT_EQ(levelOverXp.Xp, WeaponLevelDataManager::Instance().GetXPToReachLevel(3));
    const WeaponItem byLevel(Record(R"({"ID": "Weapon_Engine_1", "Level": 3})"));
    EXPECT_EQ(byLevel.Xp, WeaponLevelDataManager::Instance().GetXPToReachLevel(3));
    const WeaponItem byXp(Record(R"({"ID": "Weapon_Engine_1", "Xp": 350})"));
    EXPECT_EQ(byXp.Level(), WeaponLevelDataManager::Instance().GetLevelAtXP(350));
    // The writer's keys and their order; a fraction of a level survives only as XP.
    WeaponItem::GuidSource() = [] { return std::string("fixed-guid"); };
    const WeaponItem quarter("Weapon_Engine_1", 4.75f, 2, false);
    WeaponItem::GuidSource() = [] { return std::string("other"); };
    const Object written = quarter.ToDict(true);
    std::vector<std::string> keys;
    for (const auto& m : written) {
        keys.emplace_back(m.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"UniqueID", "ID", "Xp", "Variant", "Level"}));
    EXPECT_EQ(written.at("UniqueID"), "fixed-guid");
    EXPECT_EQ(written.at("Level"), 4);
    EXPECT_GT(written.at("Xp").as_int64(), WeaponLevelDataManager::Instance().GetXPToReachLevel(4));
}

TEST_F(OwnedCharacter, APartReadBackFromItsWrittenFormKeepsItsWholeLevelOnly) {
    // 520 XP is level 3 and 220 XP into it; two random boosts at their qualities.
    const WeaponItem part(Record(R"({"UniqueID": "p", "ID": "Weapon_Engine_1", "Variant": 2, "Xp": 520,
                                    "RandomBoosts": {"Boost_Part_Engine": 3, "Boost_Part_Wheels": -1}})"));
    ASSERT_EQ(part.RandomBoosts.size(), 2u);
    EXPECT_EQ(part.RandomBoosts[0]->ScaledLevel(), 3);
    const Object written = part.ToDict(true);
    EXPECT_FALSE(written.contains("RandomBoosts")) << "the random boosts are the server's to send";
    const WeaponItem again(written);
    EXPECT_EQ(again.UniqueID, "p");
    EXPECT_EQ(again.Level(), part.Level());
    EXPECT_EQ(again.Xp, WeaponLevelDataManager::Instance().GetXPToReachLevel(part.Level()))
        << "the XP within the level does not survive a whole written level";
    EXPECT_EQ(again.VariantNo, 2);
    EXPECT_TRUE(again.RandomBoosts.empty());
}

TEST_F(OwnedCharacter, ACopiedPartsRandomBoostsReadTheCopysLevel) {
    WeaponItem original(Record(R"({"UniqueID": "p", "ID": "Weapon_Engine_1", "Level": 2,
                                  "RandomBoosts": {"Boost_Part_Wheels": -1, "Boost_Part_Engine": 3}})"));
    WeaponItem copy = original;
    copy.SetLevel(5);
    ASSERT_EQ(copy.RandomBoosts.size(), 2u);
    EXPECT_EQ(copy.RandomBoosts[0]->ScaledLevel(), 5);
    EXPECT_EQ(original.RandomBoosts[0]->ScaledLevel(), 2);
    EXPECT_EQ(copy.RandomBoosts[1]->ScaledLevel(), 3);
    EXPECT_EQ(copy.RandomBoosts[1]->Data(), original.RandomBoosts[1]->Data());
    WeaponItem assigned;
    assigned = copy;
    assigned.SetLevel(7);
    EXPECT_EQ(assigned.RandomBoosts[0]->ScaledLevel(), 7);
    EXPECT_EQ(copy.RandomBoosts[0]->ScaledLevel(), 5);
}

TEST_F(OwnedCharacter, AScaledBoostDescribesItsPartAndItsBuff) {
    // The engine boost climbs 2 -> 6 over the part's ten levels; the wheels boost is a percent one.
    WeaponItem part(Record(R"({"UniqueID": "p", "ID": "Weapon_Engine_1", "Level": 4})"));
    const ScaledBoostItem fixed("Boost_Part_Engine", &part, 1);
    EXPECT_EQ(fixed.ToString(), "Weapon UID: p\nWeapon ID: Weapon_Engine_1\nWeapon Level: 4\n"
                                "Boost ID: Boost_Part_EngineScaled Level: 1\nScaled Boost Value: 2\n"
                                "Buff Param Type: Absolute");
    // Without a part the boost is taken at its top value.
    const ScaledBoostItem alone("Boost_Part_Engine", nullptr, 0);
    EXPECT_EQ(alone.ToString(), "Weapon UID: Null!\nWeapon ID: Null!\nWeapon Level: 0\n"
                                "Boost ID: Boost_Part_EngineQuality: 0 --> Scaled Level: 1\n"
                                "Scaled Boost Value: 6\nBuff Param Type: Absolute");
    const ScaledBoostItem wheels("Boost_Part_Wheels", &part, -1);
    EXPECT_NE(wheels.ToString().find("Quality: -1 --> Scaled Level: 4\n"), std::string::npos);
    EXPECT_NE(wheels.ToString().find("\nBuff Param Type: Percent"), std::string::npos);
    EXPECT_EQ(wheels.BuffEffectType(), Effect::Control);
    EXPECT_FLOAT_EQ(fixed.BuffData().Value, 2.0f);
    Engine::LogCapture log;
    fixed.Debug_Log();
    EXPECT_TRUE(log.Contains("Level 10: 6"));
}

TEST_F(OwnedCharacter, AnOpponentsUnknownPartFallsBackToItsCharactersStockPart) {
    TableRows::Reload(SSGroupDataManager::Instance(),
                      R"([{"ID": "G", "d1": "Look_1", "wpn": ["Weapon_Engine_1", "Weapon_Wheels_1"]}])");
    LoadCharacters(R"([{"ID": "R", "a0": "1", "e8": "G"}])");
    const Object record = Record(R"({"UniqueID": "o", "ID": "Weapon_Gone", "Variant": 4, "Level": 2})");
    const std::string racer = "R";
    const std::string stranger = "Nobody";
    struct Case {
        const std::string* character;
        const char* row;
        int variant;
    };
    for (const Case& c : {Case{&racer, "Weapon_Engine_1", 0}, Case{nullptr, nullptr, 4},
                          Case{&stranger, nullptr, 4}}) {
        const WeaponItem part(record, c.character);
        const std::string who = c.character ? *c.character : "none";
        if (c.row) {
            ASSERT_NE(part.Weapon, nullptr) << who;
            EXPECT_EQ(part.Weapon->ID(), c.row) << who;
        } else {
            EXPECT_EQ(part.Weapon, nullptr) << who;
        }
        EXPECT_EQ(part.VariantNo, c.variant) << who;
        EXPECT_EQ(part.Level(), 2) << who;
    }
}

TEST_F(OwnedCharacter, TheRecordGivesLevelXpStatsPowerPartsAndSkin) {
    const auto engine = Own(R"({"UniqueID": "e1", "ID": "Weapon_Engine_1", "Level": 10})");
    const auto c = Read(Record(R"({"ID": "R", "UniqueID": "7", "Level": 26, "Xp": 1234,
                                   "Weapons": ["e1", null, {}], "GearLevel": 2, "TrainerIDs": ["", "R", ""],
                                   "Trainers": {"R": {"Talent": 55}}, "SkinsOwned": ["Skin_X"]})"));
    EXPECT_EQ(c->Level, 26);
    EXPECT_EQ(c->Xp, 1234); // the record's XP, not the level's threshold
    // g = 4 at level 26 of 51: (4^0.5 - 1) / 3.
    EXPECT_FLOAT_EQ(c->LevelGrowth(), 1.0f / 3.0f);
    EXPECT_EQ(c->GetBaseStat(0), 1000 + static_cast<int>(4000.0f * c->LevelGrowth()));
    EXPECT_EQ(c->GetStat(7), 0);
    EXPECT_EQ(c->GetStatForGemType(GemType::Black), c->GetStat(1));
    EXPECT_EQ(c->GetStatForGemType(GemType::Purple), c->GetStat(6));
    EXPECT_EQ(c->GetStatForGemType(GemType::Loot), 0);
    EXPECT_EQ(c->GetLevelPower(), 100 + static_cast<int>(c->LevelGrowth() * 1000.0f));
    ASSERT_EQ(c->WeaponSet.size(), 3u);
    EXPECT_EQ(c->WeaponSet[0], engine); // the owned part itself, not a copy
    EXPECT_FALSE(c->WeaponSet[1]);
    EXPECT_FALSE(c->WeaponSet[2]); // an empty map is an empty slot
    EXPECT_EQ(c->GetPower(), c->GetLevelPower() + 40);
    EXPECT_EQ(c->GearLevel, 2);
    ASSERT_EQ(c->Trainers.size(), 3u);
    EXPECT_FALSE(c->Trainers[0]);
    ASSERT_TRUE(c->Trainers[1]);
    EXPECT_TRUE(c->Trainers[1]->isPlayerOwned);
    EXPECT_TRUE(c->IsAcquiredSkin("Skin_X"));
}

TEST_F(OwnedCharacter, APartChangeMovesTheShownPowerAtOnce) {
    // Screens read Talent; a part taken off or put on locally must show in it before any reply.
    const auto engine = Own(R"({"UniqueID": "e1", "ID": "Weapon_Engine_1", "Level": 10})");
    const auto c =
        Read(Record(R"({"ID": "R", "UniqueID": "7", "Level": 26, "Weapons": ["e1", null, null]})"));
    const int bare = c->GetLevelPower();
    EXPECT_EQ(c->Talent, bare + 40);
    c->UpdateEquippedWeapon(nullptr, 0);
    EXPECT_EQ(c->Talent, bare);
    c->UpdateEquippedWeapon(engine, 0);
    EXPECT_EQ(c->Talent, bare + 40);
}

TEST_F(OwnedCharacter, BadRecordsAreReportedAndReadAsFarAsTheyGo) {
    Own(R"({"UniqueID": "b", "ID": "Weapon_Wheels_1"})");
    Engine::LogCapture log;
    const auto c = Read(Record(R"({"ID": "R", "UniqueID": 12, "Weapons": ["a", null, "b"], "Xp": -5,
                                   "GearSlots": [true, true, true, true, true, true, true, true],
                                   "InnateCards": [{"ID": "m1"}, {"ID": "m2"}, {"ID": "m3"}],
                                   "Loadout": ["m2", "m9", "m2"], "SkinID": "Look_1"})"));
    EXPECT_TRUE(log.Contains("owned weapon not found for uid: a"));
    EXPECT_TRUE(log.Contains("character R (12)"));
    EXPECT_FALSE(c->WeaponSet[0]);
    EXPECT_EQ(c->WeaponSet[2]->UniqueID, "b");
    EXPECT_EQ(c->Xp, 0);
    EXPECT_EQ(c->GearSlotState.size(), 6u);
    EXPECT_EQ(c->UniqueId, "12"); // a number reads as its text
    // A repeated move is taken once.
    ASSERT_TRUE(c->AbilitySet[0]);
    EXPECT_EQ(c->AbilitySet[0]->AbilityID, "m2");
    EXPECT_FALSE(c->AbilitySet[1]);
    EXPECT_TRUE(log.Contains("names the move m2 twice"));
    // A skin visual's id is no skin row's: the default look, reported.
    EXPECT_TRUE(log.Contains("\"SkinID\" Look_1"));
    EXPECT_TRUE(c->SkinID.empty());
    // Ids only grow: a local id comes after every one read.
    c->AssignUniqueId();
    EXPECT_EQ(c->UniqueId, "13");
}

TEST_F(OwnedCharacter, AWriteBackReadsBackTheSameAndKeepsTheServersMembers) {
    Own(R"({"UniqueID": "e1", "ID": "Weapon_Engine_1", "Level": 4})");
    const Object server = Record(R"({"ID": "R", "UniqueID": "3", "Level": 2, "Xp": 150, "CurrentHP": 900,
        "HPUpdatedTime": 100, "Favorite": true, "GearLevel": 2, "GearSlots": [true], "SkinID": "",
        "TrainerIDs": ["R"], "InnateCards": [{"ID": "m1", "Level": 2}], "Loadout": ["m1"],
        "Weapons": [null, "e1", null]})");
    Object first;
    Read(server)->SaveToDict(first);
    std::vector<std::string> keys;
    for (const auto& m : first) {
        keys.emplace_back(m.key());
    }
    const std::vector<std::string> leading{
        "ID",    "UniqueID", "CurrentHP",   "HPUpdatedTime",    "HPInjuredTime",
        "Xp",    "Favorite", "IsEvoed",     "Talent",           "StartedRarity",
        "Level", "Loadout",  "InnateCards", "PassiveAbilities", "Weapons"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + long(leading.size())), leading);
    // Empty slots are written as null; owned parts as their records.
    const auto& weapons = first.at("Weapons").as_array();
    EXPECT_TRUE(weapons[0].is_null());
    EXPECT_EQ(weapons[1].as_object().at("UniqueID"), "e1");
    for (const char* kept : {"GearLevel", "GearSlots", "SkinID", "TrainerIDs"}) {
        EXPECT_EQ(first.at(kept), server.at(kept)) << kept;
    }
    Object second;
    Read(first)->SaveToDict(second);
    EXPECT_EQ(Engine::Json::Write(second), Engine::Json::Write(first));
}

TEST_F(OwnedCharacter, PartialUpdatesActOnTheKeysTheyBring) {
    const auto c = Read(Record(R"({"ID": "R", "UniqueID": "17", "Level": 3, "Xp": 700,
                                   "InnateCards": [{"ID": "m1"}, {"ID": "m2"}], "Loadout": ["m1"]})"));
    CharacterItem::ServerClock() = [] { return 5000u; };
    // A new loadout moves the active set with it, so the writer writes what the server sent.
    EXPECT_FALSE(c->UpdateCharacter(Record(R"({"Loadout": ["m2", "m1"]})")));
    EXPECT_EQ(c->AbilitySet[0]->AbilityID, "m2");
    Object written;
    c->SaveToDict(written);
    EXPECT_EQ(written.at("Loadout").as_array()[0], "m2");
    // The level puts XP at its threshold; HP 0 marks the injury from the server clock.
    EXPECT_TRUE(c->UpdateCharacter(Record(R"({"Level": 2, "CurrentHP": 0, "HPInjuredTime": 1})")));
    EXPECT_EQ(c->Xp, 100);
    // A record that brings its XP keeps it, whether or not the level comes with it.
    c->UpdateCharacter(Record(R"({"Level": 3, "Xp": 450})"));
    EXPECT_EQ(c->Xp, 450);
    c->UpdateCharacter(Record(R"({"Xp": 470})"));
    EXPECT_EQ(c->Xp, 470);
    EXPECT_EQ(c->Level, 3);
    EXPECT_EQ(c->HPInjuredTime, 5000u);
    EXPECT_EQ(c->HPUpdatedTime, 5000u);
    {
        Engine::LogCapture log;
        c->UpdateCharacter(Record(R"({"UniqueID": 42})"));
        EXPECT_TRUE(log.Contains("wrestler R already has a UniqueID 17, replacing it with 42"));
        EXPECT_EQ(c->UniqueId, "42");
        EXPECT_GE(CharacterItem::MaxUniqueId(), 42);
    }
    EXPECT_FALSE(c->UpdateCharacter(Record(R"({"SkinsOwned": ["A", "B"]})")));
    EXPECT_TRUE(c->acquiredSkinIDs.empty());
    // New parts count as a change even when the power is the same.
    const auto part = Own(R"({"UniqueID": "w", "ID": "Weapon_Wheels_1"})");
    EXPECT_TRUE(c->UpdateCharacter(Record(R"({"Weapons": [null, null, "w"]})")));
    EXPECT_FALSE(c->UpdateCharacter(Record(R"({"Weapons": [null, null, "w"]})")));
}

TEST_F(OwnedCharacter, GrowthWritesTheNearestLevelAndKeepsTheFraction) {
    const auto c = Read(Record(R"({"ID": "R"})"));
    c->SetLevelGrowth(1.0f / 3.0f);
    EXPECT_EQ(c->Level, 26);
    // 0.3 lies between levels: the level is the nearest (ln 1.9 / ln 4 * 50 + 1 = 24.1), the
    // fraction and the stats keep 0.3 itself.
    c->SetLevelGrowth(0.3f);
    EXPECT_EQ(c->Level, 24);
    EXPECT_FLOAT_EQ(c->LevelGrowth(), 0.3f);
    EXPECT_EQ(c->GetBaseStat(0), 1000 + static_cast<int>(4000.0f * 0.3f));
    EXPECT_EQ(c->GetLevelPower(), 100 + static_cast<int>(0.3f * 1000.0f));
    c->SetLevel(30); // the override outlives a later level
    EXPECT_FLOAT_EQ(c->LevelGrowth(), 0.3f);
    c->SetLevelGrowth(1.2f);
    EXPECT_EQ(c->Level, 51);
    c->SetLevelGrowth(0);
    EXPECT_EQ(c->Level, 1);
    EXPECT_FLOAT_EQ(c->LevelGrowth(), 0.0f);
}

namespace {
class RacerCharacter : public CharacterItem {
public:
    float GetCurrentFieldValue(const std::string& name) const override {
        return name == "pwr" ? 25.0f : 0.0f;
    }
};
} // namespace

TEST_F(OwnedCharacter, TheFactoryMakesTheRegisteredClass) {
    EXPECT_FLOAT_EQ(CharacterItem::Create()->GetCurrentFieldValue("pwr"), 0.0f);
    CharacterItem::SetTypeToInstantiate<RacerCharacter>();
    const auto racer = CharacterItem::Create();
    EXPECT_TRUE(std::dynamic_pointer_cast<RacerCharacter>(racer));
    EXPECT_FLOAT_EQ(racer->GetCurrentFieldValue("pwr"), 25.0f);
}

TEST_F(OwnedCharacter, HpRegeneratesOnTheServerClockAndInjuriesWearOff) {
    std::uint32_t now = 10000;
    CharacterItem::ServerClock() = [&now] { return now; };
    const auto c = Read(Record(R"({"ID": "R", "Level": 51})")); // base HP 5000, no recovery rate
    EXPECT_EQ(c->CalculateCurrentHP(), 5000);                   // no stamp: full
    EXPECT_FALSE(c->SetCurrentHPBase(1200));
    EXPECT_EQ(c->HPUpdatedTime, now);
    now += 500;
    EXPECT_EQ(c->CalculateCurrentHP(), 1200);
    // A stamp ahead of the server clock is mirrored behind it (this row regains nothing).
    {
        Engine::LogCapture log;
        c->HPUpdatedTime = now + 3000;
        EXPECT_EQ(c->CalculateCurrentHP(), 1200);
        EXPECT_EQ(c->HPUpdatedTime, now - 3000);
        EXPECT_TRUE(log.Contains("HPUpdatedTime is ahead of server by: 3000"));
    }
    // An injury as long as the int range allows in minutes (the parameter's default) would wrap
    // into the past in 32 bits; it stays in force instead.
    c->SetCurrentHPBase(0);
    MiscParams::Instance().Unload();
    EXPECT_EQ(c->GetRecoveryTimeFromInjury(), 2147483647LL * 60);
    EXPECT_EQ(c->GetTimeOfRecovery(), UINT32_MAX);
    now += 1000000000;
    EXPECT_TRUE(c->CalculateIsInjured());
    EXPECT_GT(c->GetTimeUntilRecoveryFromInjury(), 0);
    EXPECT_EQ(c->CalculateCurrentHP(), 0);
}

// A Fight Card or a feud holds the HP of the player's characters in it: that HP replaces the
// stored one, injures at 0 and is not regenerated, unless the game keeps health on its characters.
TEST_F(OwnedCharacter, AFightCardOrFeudHoldsTheHpOfThePlayersCharacterInIt) {
    std::optional<int> cardHP = 1200, feudHP = -1;
    CharacterItem::FightCardHP() = [&cardHP](const CharacterItem&) { return cardHP; };
    CharacterItem::FactionFeudHP() = [&feudHP](const CharacterItem&) { return feudHP; };
    struct Restore {
        ~Restore() {
            CharacterItem::FightCardHP() = nullptr;
            CharacterItem::FactionFeudHP() = nullptr;
            Testing::SetFeatureGates({});
        }
    } restore;
    Testing::SetFeatureGates({});
    const auto c = Read(Record(R"({"ID": "R", "Level": 51, "CurrentHP": 3000, "HPUpdatedTime": 1})"));
    EXPECT_EQ(c->GetCurrentHPBaseOverride(), -1) << "not in a card";
    c->InFightCard = true;
    EXPECT_EQ(c->GetCurrentHPBaseOverride(), 1200);
    EXPECT_EQ(c->CurrentHPBase(), 1200);
    EXPECT_EQ(c->CalculateCurrentHP(), c->CalculateHPWithPersistentBoost(1200));
    EXPECT_FALSE(c->CalculateIsInjured());
    cardHP = 0;
    EXPECT_TRUE(c->CalculateIsInjured()) << "the card's 0 HP knocks it out";
    cardHP = std::nullopt;
    EXPECT_EQ(c->CurrentHPBase(), 3000) << "a card without an HP for it: the stored HP";
    Engine::Json::Object written;
    cardHP = 10;
    c->SaveToDict(written);
    EXPECT_EQ(written.at("CurrentHP"), 3000) << "the record keeps the stored HP";

    c->InFightCard = false;
    c->InFactionFeud = true;
    EXPECT_EQ(c->GetCurrentHPBaseOverride(), -1) << "the feud keeps no HP below 0";
    feudHP = 700;
    EXPECT_EQ(c->CurrentHPBase(), 700);

    Testing::SetFeatureGates({"gate_health_on"});
    EXPECT_EQ(c->GetCurrentHPBaseOverride(), -1) << "health kept on the characters";
    EXPECT_EQ(c->CurrentHPBase(), 3000);
    Testing::SetFeatureGates({});
    c->isPlayerOwned = false;
    EXPECT_EQ(c->GetCurrentHPBaseOverride(), -1) << "only the player's characters";
}

TEST_F(OwnedCharacter, BackFromAnInjuryTheHpRegainedSinceUsesTheRateScaledWithTheHpStat) {
    // HP 4300 of a 5000 range at level 1, 0.3 HP a second scaled with the HP, a ten-minute injury.
    // (0.3 x 4300) / 5000 x 1500 s is 386 HP; 0.3 x (4300 / 5000) in single precision makes 387.
    LoadCharacters(R"([{"ID": "R", "a0": "1", "b0": "4300", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e4": "0.3", "e8": "G", "g1": "s1"}])");
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "HPRecoveryScalingWithHP", "Value": "true"}, {"Parameter": "InjuryTimeInMin_1Star", "Value": 10}])");
    std::uint32_t now = 10000;
    CharacterItem::ServerClock() = [&now] { return now; };
    const auto c = Read(Record(R"({"ID": "R"})"));
    ASSERT_EQ(c->GetStat(0), 4300);
    c->SetCurrentHPBase(0);
    now += 600 + 1500;
    EXPECT_FALSE(c->CalculateIsInjured());
    EXPECT_EQ(c->CurrentHPBase(), 386);
    EXPECT_EQ(c->HPInjuredTime, 0u);
    // A heal adds its HP up to the base HP stat and leaves the stamps.
    const std::uint32_t stamp = c->HPUpdatedTime;
    c->HealWrestler(14);
    EXPECT_EQ(c->CurrentHPBase(), 400);
    c->HealWrestler(100000);
    EXPECT_EQ(c->CurrentHPBase(), 4300);
    EXPECT_EQ(c->HPUpdatedTime, stamp);
    MiscParams::Instance().Unload();
}

TEST_F(OwnedCharacter, TheTimeUntilFullHealthCountsTheInjuryAndTheMissingHpAtTheRowsRate) {
    // Half an HP a second; a ten-minute injury.
    LoadCharacters(R"([{"ID": "R", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e2": "100", "e3": "1100", "e4": "0.5",
                        "e8": "G", "g1": "s1"},
                       {"ID": "Still", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e8": "G", "g1": "s1"},
                       {"ID": "Slow", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e2": "100", "e3": "1100", "e4": "0.3",
                        "e8": "G", "g1": "s1"}])");
    TableRows::Reload(MiscParams::Instance(), R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
        {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
        {"Parameter": "InjuryTimeInMin_1Star", "Value": 10}])");
    std::uint32_t now = 10000;
    CharacterItem::ServerClock() = [&now] { return now; };
    const struct {
        const char* what;
        const char* id;
        int hpBase;           // -1: never hurt
        std::uint32_t later;  // seconds on the clock after the HP was set
        bool fightCard;
        int seconds;
    } cases[] = {
        {"full", "R", -1, 0, false, 0},
        {"a thousand missing", "R", 4000, 0, false, 2000},
        {"regained some since", "R", 4000, 500, false, 1500},
        {"injured: the rest of the injury, then from 0 HP", "R", 0, 100, false, 500 + 10000},
        {"a part second is not counted", "Slow", 4000, 0, false, 3333},
        {"a Fight Card character does not heal", "R", 4000, 0, true, INT_MAX},
        {"a row without a rate does not heal", "Still", 4000, 0, false, INT_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto character = Read(Record(("{\"ID\": \"" + std::string(c.id) + "\", \"Level\": 51}").c_str()));
        character->InFightCard = c.fightCard;
        if (c.hpBase >= 0) {
            character->SetCurrentHPBase(c.hpBase);
        }
        now += c.later;
        EXPECT_EQ(character->GetTimeUntilFullHealth(), c.seconds);
    }
    // A stamp 100 seconds ahead of the clock: moved to 100 seconds behind it, and those 100
    // seconds count (50 HP at half an HP a second), never above full.
    const auto ahead = Read(Record(R"({"ID": "R", "Level": 51})"));
    ahead->SetCurrentHPBase(4000);
    ahead->HPUpdatedTime = now + 100;
    EXPECT_EQ(ahead->CalculateCurrentHP(), 4050);
    EXPECT_EQ(ahead->HPUpdatedTime, now - 100);
    ahead->StoreCurrentHPBase(4990);
    ahead->HPUpdatedTime = now + 100;
    EXPECT_EQ(ahead->CalculateCurrentHP(), 5000);
    MiscParams::Instance().Unload();
}

// The all-healed reminder waits for the slowest injured character that heals; characters in a
// Fight Card or a feud stay out of it, and one that never heals means no reminder at all.
TEST_F(OwnedCharacter, TheAllHealedReminderWaitsForTheSlowestCharacterThatHeals) {
    LoadCharacters(R"([{"ID": "R", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e2": "100", "e3": "1100", "e4": "0.5",
                        "e8": "G", "g1": "s1"},
                       {"ID": "Still", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e8": "G", "g1": "s1"},
                       {"ID": "Slow", "a0": "1", "b0": "1000", "b1": "5000", "b2": "10", "b3": "110",
                        "b14": "4", "b15": "3", "a7": "51", "e2": "100", "e3": "1100", "e4": "0.3",
                        "e8": "G", "g1": "s1"}])");
    std::uint32_t now = 10000;
    CharacterItem::ServerClock() = [&now] { return now; };
    SessionHooks::EnsureInstalled();
    const auto installed = QFResourceData::scheduleFullHealthNotification;
    std::vector<int> scheduled;
    QFResourceData::scheduleFullHealthNotification = [&](int seconds) { scheduled.push_back(seconds); };
    const auto character = [&](const char* id, int hpBase, bool fightCard, bool feud = false) {
        auto c = Read(Record(("{\"ID\": \"" + std::string(id) + "\", \"Level\": 51}").c_str()));
        if (hpBase >= 0) {
            c->SetCurrentHPBase(hpBase);
        }
        c->InFightCard = fightCard;
        c->InFactionFeud = feud;
        return c;
    };
    const struct {
        const char* what;
        std::vector<std::shared_ptr<CharacterItem>> owned;
        std::vector<int> scheduled;
    } cases[] = {
        // Half an HP a second: 1000 missing take 2000 s, 200 missing 400 s.
        {"the slowest", {character("R", 4800, false), character("R", 4000, false)}, {2000}},
        {"a Fight Card character is left out",
         {character("R", 4800, false), character("Still", 0, true)},
         {400}},
        {"a feud character is left out", {character("R", 4800, false), character("R", 0, false, true)}, {400}},
        {"all full", {character("R", -1, false)}, {}},
        {"one never heals", {character("R", 4000, false), character("Still", 4000, false)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFResourceData resources;
        resources.Characters = c.owned;
        scheduled.clear();
        resources.SetLocalPushNotification();
        EXPECT_EQ(scheduled, c.scheduled);
    }
    QFResourceData::scheduleFullHealthNotification = installed;
}

// A row whose first move configuration names no move, four moves after it and a passive.
void LoadRowWithAGapInItsMoves() {
    TableRows::Reload(AbilityDataManager::Instance(),
                      R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "M", "e8": "G", "a7": "10", "b15": "2", "c0": "Missing", "c1": "A", "d1": "1",
                        "c2": "B", "c3": "C", "c4": "D", "e0": "Passive_1"}])");
}

// The active set holds as many moves as the row's slots allow, five included.
TEST_F(OwnedCharacter, ARowWithFiveMoveSlotsUsesAllFive) {
    TableRows::Reload(AbilityDataManager::Instance(),
                      R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}, {"ID": "E"}, {"ID": "F"}])");
    TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Five", "e8": "G", "a7": "10", "b15": "5",
                        "c0": "A", "c1": "B", "c2": "C", "c3": "D", "c4": "E", "c5": "F"}])");
    const auto fresh = CharacterItem::Create();
    fresh->Populate(std::string("Five"), 1);
    std::string ids;
    for (const auto& move : fresh->AbilitySet) {
        ids += move ? move->AbilityID : "-";
    }
    EXPECT_EQ(ids, "ABCDE") << "five slots, the sixth move left out";
    const auto read = Read(Record(R"({"ID": "Five", "Loadout": ["F", "E", "D", "C", "B"],
        "InnateCards": [{"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}, {"ID": "E"}, {"ID": "F"}]})"));
    ids.clear();
    for (const auto& move : read->AbilitySet) {
        ids += move ? move->AbilityID : "-";
    }
    EXPECT_EQ(ids, "FEDCB");
}

// A partial update that equips gear slots by index is written back as the slot states it left.
TEST_F(OwnedCharacter, EquippedGearSlotsAreWrittenAsTheirStates) {
    const auto c = Read(Record(R"({"ID": "R", "GearSlots": [true, false, false]})"));
    c->UpdateCharacter(Record(R"({"Slot": 1})"));
    c->UpdateCharacter(Record(R"({"Slots": [4, 9]})"));
    Object written;
    c->SaveToDict(written);
    EXPECT_FALSE(written.contains("Slot"));
    EXPECT_FALSE(written.contains("Slots"));
    EXPECT_EQ(Engine::Json::Write(written.at("GearSlots")), "[true,true,false,false,true,false]");
    EXPECT_EQ(Read(written)->GearSlotState, (std::vector<bool>{true, true, false, false, true, false}));
}

TEST_F(OwnedCharacter, ARowsOwnMovesFillTheSlotsWithoutGaps) {
    LoadRowWithAGapInItsMoves();
    const auto c = CharacterItem::Create();
    c->Populate(std::string("M"), 3);
    ASSERT_GE(c->InnateCards.size(), 4u);
    EXPECT_EQ(c->InnateCards[0]->AbilityID, "A"); // the empty first configuration leaves no gap
    EXPECT_EQ(c->InnateCards[3]->AbilityID, "D");
    // Two slots: the first two unlocked moves.
    ASSERT_TRUE(c->AbilitySet[0] && c->AbilitySet[1]);
    EXPECT_EQ(c->AbilitySet[0]->AbilityID, "A");
    EXPECT_EQ(c->AbilitySet[1]->AbilityID, "B");
    EXPECT_FALSE(c->AbilitySet[2]);
    ASSERT_EQ(c->PassiveAbilitySet.size(), 1u);
    EXPECT_FALSE(c->IsBot) << "a character made from a row is not a bot until bot set-up says so";
    EXPECT_FALSE(c->isPlayerOwned);
    EXPECT_EQ(c->AILevel, 3);
}

TEST_F(OwnedCharacter, MovesAndTrainersAreFoundByTheirIds) {
    LoadRowWithAGapInItsMoves();
    const auto c = CharacterItem::Create();
    c->Populate(std::string("M"), 0);
    EXPECT_EQ(c->GetUnlockedAbilityCount(), 4);
    EXPECT_EQ(c->GetAbility("B"), c->InnateCards[1]);
    EXPECT_TRUE(c->SetAbilityLevel("B", 3));
    EXPECT_EQ(c->GetAbilityLevel("B"), 3);
    EXPECT_FALSE(c->SetAbilityLevel("Nope", 3));
    EXPECT_EQ(c->GetAbilityLevel("Nope"), 0);
    ASSERT_EQ(c->PassiveAbilitySet.size(), 1u);
    EXPECT_EQ(c->GetAbility(c->PassiveAbilitySet[0]->AbilityID), c->PassiveAbilitySet[0]) << "a passive is found too";

    c->Trainers = {nullptr, std::make_shared<Trainer>("T1", 5, false, false),
                   std::make_shared<Trainer>("T1", 6, false, false)};
    EXPECT_EQ(c->FindTrainerIndex("T1"), 1) << "the first slot training with it";
    EXPECT_EQ(c->FindTrainerIndex("T2"), -1);
    EXPECT_EQ(c->GetTrainerAt(1), c->Trainers[1]);
    EXPECT_EQ(c->GetTrainerAt(0), nullptr);
    EXPECT_EQ(c->GetTrainerAt(3), nullptr) << "past the end";
    EXPECT_EQ(c->GetTrainerAt(-1), nullptr);
    EXPECT_EQ(c->GetTrainerWrestlerAt(7), nullptr);
}

// The trainer slots follow the slot count; the ids list an empty text for each empty slot.
// A part is found in the set by its unique id, whichever copy of it is asked about.
TEST_F(OwnedCharacter, TrainerSlotsAndEquippedPartsAreReadSlotBySlot) {
    const auto c = CharacterItem::Create();
    c->Trainers = {std::make_shared<Trainer>("T9", 1, false, false)};
    c->ResetTrainerSlot();
    EXPECT_EQ(c->Trainers, (std::vector<std::shared_ptr<Trainer>>(3, nullptr)));
    EXPECT_EQ(c->GetTrainerCount(), 0);
    c->Trainers[1] = std::make_shared<Trainer>("T1", 5, false, false);
    EXPECT_EQ(c->GetTrainerIDs(), (std::vector<std::string>{"", "T1", ""}));
    // A slot is open while the player's rank meets its requirement; none asked opens all three.
    const MiscParams::IntList requirementsBefore = MiscParams::TrainerSlotPlayerLevelRequirement();
    EXPECT_EQ(CharacterItem::GetUnlockedTrainerSlotCount(), 3);
    MiscParams::SetTrainerSlotPlayerLevelRequirement({0, 0, 10000});
    EXPECT_EQ(CharacterItem::GetUnlockedTrainerSlotCount(), 2) << "the third slot wants a rank nobody has";
    MiscParams::SetTrainerSlotPlayerLevelRequirement(requirementsBefore);

    EXPECT_FALSE(c->HasAnyWeaponsEquipped()) << "no set at all";
    auto wheels = std::make_shared<WeaponItem>("Weapon_Wheels_1", 3.0f, 0, false);
    wheels->UniqueID = "wheels-1";
    EXPECT_FALSE(CharacterItemExtensions::HasEquippedWeapon(*c, wheels.get()));
    c->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    EXPECT_FALSE(c->HasAnyWeaponsEquipped()) << "three empty slots";
    EXPECT_FALSE(CharacterItemExtensions::HasEquippedWeapon(*c, nullptr));
    c->UpdateEquippedWeapon(wheels, 2);
    EXPECT_TRUE(c->HasAnyWeaponsEquipped());
    WeaponItem sameUid = *wheels;
    EXPECT_TRUE(CharacterItemExtensions::HasEquippedWeapon(*c, &sameUid));
    auto other = std::make_shared<WeaponItem>("Weapon_Wheels_1", 3.0f, 0, false);
    other->UniqueID = "wheels-2";
    EXPECT_FALSE(CharacterItemExtensions::HasEquippedWeapon(*c, other.get())) << "the same row, another part";
}

// Only the active set counts, by exact colour; the flags look at every move of that colour.
TEST_F(OwnedCharacter, AColourIsEquippedWhenAnActiveMoveCostsExactlyIt) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Red", "b0": "10", "b1": "Red"},
        {"ID": "Red2", "b0": "10", "b1": "Red"}, {"ID": "Blue", "b0": "10", "b1": "Blue"}])");
    const auto c = CharacterItem::Create();
    auto move = [](const char* id, int level) {
        auto m = std::make_shared<AbilityItem>(id, false);
        m->SetAbilityLevel(level);
        return m;
    };
    const struct {
        std::vector<std::shared_ptr<AbilityItem>> set;
        bool found, aboveMin, belowMax;
    } cases[] = {
        {{nullptr, nullptr, nullptr}, false, false, false},
        {{move("Blue", 5), nullptr, nullptr}, false, false, false},
        {{move("Red", 1), nullptr, nullptr}, true, false, true},
        {{move("Red", 10), nullptr, nullptr}, true, true, false},
        {{move("Red", 1), move("Red2", 10), nullptr}, true, true, true},
    };
    for (const auto& k : cases) {
        c->AbilitySet = k.set;
        bool aboveMin = true, belowMax = true;
        EXPECT_EQ(c->HasAbilityColorEquipped(GemType::Red, aboveMin, belowMax), k.found);
        EXPECT_EQ(aboveMin, k.aboveMin);
        EXPECT_EQ(belowMax, k.belowMax);
    }
    // Passives and innate moves that are not in the set do not count.
    c->AbilitySet = {nullptr, nullptr, nullptr};
    c->InnateCards = {move("Red", 1)};
    bool aboveMin = false, belowMax = false;
    EXPECT_FALSE(c->HasAbilityColorEquipped(GemType::Red, aboveMin, belowMax));
    EXPECT_FALSE(c->HasAbilityGemModifierEquipped(GemModifier::None));
}

TEST_F(OwnedCharacter, AListOfTrainersFillsTheOpenSlotsAsGiven) {
    const auto savedRequirement = MiscParams::TrainerSlotPlayerLevelRequirement();
    MiscParams::SetTrainerSlotPlayerLevelRequirement({0, 0, 1000});
    const auto c = CharacterItem::Create();
    c->Populate(std::string("R"), 0);
    c->Trainers.clear();
    c->UpdateTrainerInfo(nullptr, false);
    EXPECT_TRUE(c->Trainers.empty()) << "no list changes nothing";
    const std::vector<Trainer> list = {Trainer("", 9, false, false), Trainer("T1", 40, false, true),
                                       Trainer("T2", 50, false, false)};
    c->UpdateTrainerInfo(&list, false);
    ASSERT_EQ(c->Trainers.size(), 3u);
    EXPECT_EQ(c->Trainers[0], nullptr) << "an entry without a character";
    ASSERT_NE(c->Trainers[1], nullptr);
    EXPECT_EQ(c->Trainers[1]->CharacterID(), "T1");
    EXPECT_EQ(c->Trainers[1]->talent(), 40);
    EXPECT_FALSE(c->Trainers[1]->isPVPOpponent);
    EXPECT_FALSE(c->Trainers[1]->isPlayerOwned);
    EXPECT_EQ(c->Trainers[2], nullptr) << "a locked slot";
    MiscParams::SetTrainerSlotPlayerLevelRequirement(savedRequirement);
}

// The trainee is the player's character of the stored row's group, whatever its rarity now.
TEST_F(OwnedCharacter, TheTraineeIsThePlayersCharacterOfTheStoredGroup) {
    LoadCharacters(R"([{"ID": "R", "a0": "1", "e8": "G"}, {"ID": "R2", "a0": "2", "e8": "G"},
                       {"ID": "T", "a0": "1", "e8": "H"}])");
    auto* info = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    const auto trainee = CharacterItem::Create();
    trainee->Populate(std::string("R2"), 0);
    info->SaveData.ResourceData.Characters = {trainee};
    const auto trainer = CharacterItem::Create();
    trainer->Populate(std::string("T"), 0);
    trainer->SetTraineeID("R");
    EXPECT_EQ(trainer->GetTrainee(), nullptr) << "not the player's";
    EXPECT_EQ(trainer->TraineeID(), "R");
    trainer->isPlayerOwned = true;
    EXPECT_EQ(trainer->GetTrainee(), trainee);
    EXPECT_EQ(trainer->TraineeID(), "R2");
    info->SaveData.ResourceData.Characters.clear();
    EXPECT_EQ(trainer->TraineeID(), "R") << "no owned trainee: the stored id";
    trainer->SetTraineeID("");
    EXPECT_EQ(trainer->GetTrainee(), nullptr);
}

// A worn part at its top level can go up a tier with a second such part of the same row.
TEST_F(OwnedCharacter, APartCanEvolveWithASecondPartAtTheTopLevel) {
    const auto savedGuids = WeaponItem::GuidSource();
    int made = 0;
    WeaponItem::GuidSource() = [&made] { return "part-" + std::to_string(++made); };
    auto* info = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto& resources = info->SaveData.ResourceData;
    const auto racer = CharacterItem::Create();
    racer->Populate(std::string("R"), 1);
    racer->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    const auto worn = std::make_shared<WeaponItem>("Weapon_Wheels_1", 10.0f, 0, false);
    racer->WeaponSet[2] = worn;
    resources.Characters = {racer};
    resources.Weapons = {{worn->UniqueID, worn}};
    EXPECT_FALSE(racer->CanEvo()) << "no second part";
    const auto low = std::make_shared<WeaponItem>("Weapon_Wheels_1", 4.0f, 0, false);
    resources.Weapons.emplace_back(low->UniqueID, low);
    EXPECT_FALSE(racer->CanEvo()) << "the second part is below the top level";
    const auto top = std::make_shared<WeaponItem>("Weapon_Wheels_1", 10.0f, 0, false);
    resources.Weapons.emplace_back(top->UniqueID, top);
    EXPECT_TRUE(racer->CanEvo());
    EXPECT_TRUE(info->AnyCharactersActionable());
    racer->WeaponSet[2] = std::make_shared<WeaponItem>("Weapon_Wheels_2", 10.0f, 0, false);
    EXPECT_FALSE(racer->CanEvo()) << "no tier above";
    WeaponItem::GuidSource() = savedGuids;
}

TEST_F(OwnedCharacter, PromotionLooksAtEveryRarityAndEveryPrice) {
    MiscParams::Instance().Unload();
    LoadCharacters(R"([{"ID": "P1", "a0": "1", "e8": "G", "e5": "3", "f7": "SoftCurrency:5"},
                        {"ID": "P3", "a0": "3", "e8": "G", "e5": "3"},
                        {"ID": "Top", "a0": "10", "e8": "H"}])");
    // The lowest search stops below the rarity maximum (10); the highest starts at it.
    EXPECT_EQ(CharacterItem::GetLowestCharacterIDOnSSGroup("H"), "");
    EXPECT_EQ(CharacterItem::GetHighestCharacterIDOnSSGroup("H"), "Top");
    EXPECT_EQ(CharacterItem::GetLowestCharacterIDOnSSGroup("G"), "P1");
    EXPECT_EQ(CharacterItem::GetHighestCharacterIDOnSSGroup("G"), "P3");
    EXPECT_EQ(CharacterItem::GetCharacterIDWithSSGroupRarity("G", 2), "");
    const auto low = Read(Record(R"({"ID": "P1", "StartedRarity": 1})"));
    EXPECT_TRUE(low->CanPromote());
    // A record without a started rarity was obtained at rarity 1: not promoted, still promotable.
    const auto unstated = Read(Record(R"({"ID": "P1"})"));
    EXPECT_EQ(unstated->StartedRarity, 1);
    EXPECT_EQ(unstated->IsEvoed(), 0);
    EXPECT_TRUE(unstated->CanPromote());
    // A rarity still to reach is no action for the bottom menu's badge: nearly every racer has one.
    auto* info = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    info->SaveData.ResourceData.Characters = {low};
    EXPECT_FALSE(info->AnyCharactersActionable());
    // A single price is tested too: the player owns none of it here.
    EXPECT_FALSE(low->CanAffordPromote());
    const auto top = Read(Record(R"({"ID": "P3", "StartedRarity": 1})"));
    EXPECT_EQ(top->IsEvoed(), 1);
    EXPECT_EQ(top->GetOriginalCharacterID(), "P1");
    EXPECT_FALSE(top->CanPromote());
    EXPECT_TRUE(top->CanAffordPromote()); // no prices
}

TEST_F(OwnedCharacter, MoveIdsCombineByTheirTrailingNumbers) {
    struct Case {
        const char* source;
        const char* loadout;
        const char* combined;
    };
    for (const Case& c : {Case{"Slam_2", "Kick_5", "Slam_5"}, Case{"Slam", "Kick_5", "Slam"},
                          Case{"Slam_2", "Kick", "Slam_Kick"}, Case{"Slam_2 ", "Kick_7 ", "Slam_7"}}) {
        EXPECT_EQ(CharacterItem::CombineAbilityID(c.source, c.loadout), c.combined)
            << c.source << " " << c.loadout;
    }
    EXPECT_EQ(CharacterItem::UpdatePassiveAbilityID("Grit_3Star_A", 5), "Grit_5Star_A");
    EXPECT_EQ(CharacterItem::UpdatePassiveAbilityID("Grit_Star_A", 5), "Grit_Star_A");
}

// A loadout entry at active slot i (the last slot excepted) gives the combined move of that slot's
// move and the entry; the new set is those moves, at most the row's rarity of them.
TEST_F(OwnedCharacter, AnOpponentsLoadoutSwapsInCombinedMovesUpToItsRarity) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Slam_1"}, {"ID": "Kick_1"}, {"ID": "Jab_1"},
                                                          {"ID": "Slam_3"}, {"ID": "Kick_3"}, {"ID": "Jab_3"}])");
    struct Case {
        const char* name;
        const char* rarity;
        std::vector<const char*> entries;
        std::vector<std::string> set;
        bool warned;
    };
    for (const Case& c : {
             Case{"two slots change, the third is past the last-but-one",
                  "2",
                  {"Slam_3", "Kick_3", "Jab_3"},
                  {"Slam_3", "Kick_3", ""},
                  true},
             Case{"the rarity caps the set", "1", {"Slam_3", "Kick_3"}, {"Slam_3", "", ""}, false},
             Case{"an unchanged move is not kept", "3", {"Slam_1", "Kick_3"}, {"Kick_3", "", ""}, false},
             Case{"nothing changed: the set stays",
                  "3",
                  {"Slam_1", "Kick_1"},
                  {"Slam_1", "Kick_1", "Jab_1"},
                  false},
         }) {
        SCOPED_TRACE(c.name);
        LoadCharacters(
            std::string(R"([{"ID": "O", "a0": ")") + c.rarity +
            R"(", "e8": "G", "a7": "10", "b15": "3", "c0": "Slam_1", "c1": "Kick_1", "c2": "Jab_1"}])");
        const auto ch = CharacterItem::Create();
        ch->Populate(std::string("O"), 1);
        QuestLoadoutData loadout;
        for (const char* id : c.entries) {
            loadout.Entries().emplace_back(AbilityDataManager::Instance().GetData(id), 3, 1);
        }
        Engine::LogCapture log;
        ch->EquipOpponentAbilities(loadout);
        std::vector<std::string> ids;
        for (const auto& move : ch->AbilitySet) {
            ids.push_back(move ? move->AbilityID : std::string());
        }
        EXPECT_EQ(ids, c.set);
        EXPECT_EQ(log.Contains("Data Problem related to Ability Data"), c.warned);
    }
}

// A campaign opponent from its loadout row: the moves walk the entries up to the first empty one
// (actives while the set holds at most four and fewer than the row's slots), the trainers, gear
// tier, skin and counted skins come from the row.
TEST_F(OwnedCharacter, ALoadoutOpponentTakesItsMovesTrainersGearAndSkinFromTheRow) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "M1"}, {"ID": "M2"}, {"ID": "M3"},
        {"ID": "M4"}, {"ID": "M5"}, {"ID": "M6"}, {"ID": "M7"}])");
    TableRows::Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "P1"}])");
    TableRows::Reload(SkinVisualDataManager::Instance(),
                      R"([{"a0": "Look_1", "a4": "kit"}, {"a0": "Look_1_Gold", "a4": "kit", "a5": "Gold"}])");
    TableRows::Reload(SkinDataManager::Instance(),
                      R"([{"SkinID": "Skin_1", "SSGroupID": "G", "SkinVisualsID": "Look_1_Gold"}])");
    TableRows::Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_1"}])");
    const struct {
        const char* slots;
        std::vector<std::string> active;
    } cases[] = {
        {"6", {"M1", "M2", "M3", "M4", "M5"}}, // five at most, whatever the row allows
        {"5", {"M1", "M2", "M3", "M4", "M5"}},
        {"2", {"M1", "M2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slots);
        LoadCharacters(std::string(R"([{"ID": "O", "a0": "2", "e8": "G", "a7": "60", "b15": ")") + c.slots +
                       R"(", "c0": "M7"}])");
        QuestLoadoutData loadout;
        FromJson(Engine::Json::Parse(R"({"id": "L", "c": "O", "lv": 12, "ai": 2, "glv": 3, "sid": "Skin_1",
            "nsb": 2, "tid": "R:55", "ab": [{"id": "M1", "lv": 4, "p": 2}, {"id": "P1", "lv": 2},
            {"id": "M2"}, {"id": "M3"}, {"id": "M4"}, {"id": "M5"}, {"id": "M6"}, {"id": ""}, {"id": "M7"}]})")
                     .as_object(),
                 loadout);
        const auto ch = CharacterItem::Create();
        ch->Populate(loadout, false);
        std::vector<std::string> active;
        for (const auto& move : ch->AbilitySet) {
            if (move) {
                active.push_back(move->AbilityID);
            }
        }
        EXPECT_EQ(active, c.active) << "M7 follows the empty entry and is never reached";
        ASSERT_EQ(ch->PassiveAbilitySet.size(), 1u);
        EXPECT_EQ(ch->PassiveAbilitySet[0]->AbilityID, "P1");
        EXPECT_EQ(ch->AbilitySet[0]->StoredAbilityLevel(), 4);
        EXPECT_EQ(ch->AbilitySet[0]->AbilityPriority, 2);
        EXPECT_TRUE(ch->IsBot);
        EXPECT_EQ(ch->Level, 12);
        EXPECT_EQ(ch->AILevel, 2);
        EXPECT_EQ(ch->GearLevel, 3);
        ASSERT_EQ(ch->Trainers.size(), 1u);
        EXPECT_EQ(ch->Trainers[0]->CharacterID(), std::optional<std::string>("R"));
        EXPECT_EQ(ch->Trainers[0]->talent(), 55);
        ASSERT_TRUE(ch->EquipedSkinVisual);
        EXPECT_EQ(ch->EquipedSkinVisual->ID(), "Look_1_Gold");
        EXPECT_EQ(ch->acquiredSkinIDs, (std::vector<std::string>{"", ""}));
    }
    // A loadout naming a row the table lacks is logged and gives a character without a row, so
    // the rest of its wave is still built.
    QuestLoadoutData missing;
    FromJson(Engine::Json::Parse(R"({"id": "L", "c": "Nobody", "lv": 3})").as_object(), missing);
    Engine::LogCapture log;
    const auto nobody = CharacterItem::Create();
    EXPECT_NO_THROW(nobody->Populate(missing, false));
    EXPECT_EQ(nobody->Form, nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR character generation from loadout not found: Nobody"));
}

// The developer's part set: always the three slots, each given row as a new level-1 part (not a
// stock one), the rest empty; rows past the third are dropped.
TEST_F(OwnedCharacter, TheDebugPartSetFillsTheThreeSlotsInOrder) {
    const auto ch = CharacterItem::Create();
    ch->WeaponSet.assign(5, std::make_shared<WeaponItem>("Weapon_Wheels_2", 7.0f, 0, true));
    ch->SetDebugWeaponSet({"Weapon_Engine_1", "Weapon_Exhaust_1"});
    ASSERT_EQ(ch->WeaponSet.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(ch->WeaponSet[i]);
        EXPECT_EQ(ch->WeaponSet[i]->Level(), 1);
        EXPECT_FALSE(ch->WeaponSet[i]->IsStockWeapon);
    }
    EXPECT_EQ(ch->WeaponSet[0]->WeaponID, "Weapon_Engine_1");
    EXPECT_EQ(ch->WeaponSet[1]->WeaponID, "Weapon_Exhaust_1");
    EXPECT_FALSE(ch->WeaponSet[2]) << "no row given for the third slot";
    ch->SetDebugWeaponSet({"Weapon_Engine_1", "Weapon_Exhaust_1", "Weapon_Wheels_1", "Weapon_Wheels_2"});
    ASSERT_EQ(ch->WeaponSet.size(), 3u);
    EXPECT_EQ(ch->WeaponSet[2]->WeaponID, "Weapon_Wheels_1");
}

TEST_F(OwnedCharacter, APartWithoutLevelRowsKeepsItsLevelAndPower) {
    TableRows::Reload(WeaponLevelDataManager::Instance(), "[]");
    const WeaponItem part(Record(R"({"UniqueID": "x", "ID": "Weapon_Engine_1", "Level": 4})"));
    EXPECT_EQ(part.Level(), 4);
    EXPECT_EQ(part.GetPower(), static_cast<int>(std::ceil(10.0f + 30.0f * (3.0f / 9.0f))));
    Engine::LogCapture log;
    const WeaponItem byXp(Record(R"({"UniqueID": "y", "ID": "Weapon_Engine_1", "Xp": 900})"));
    EXPECT_EQ(byXp.Level(), 1);
    EXPECT_EQ(byXp.Xp, 900);
    EXPECT_TRUE(log.Contains("part y (Weapon_Engine_1) has no level rows"));
    EXPECT_EQ(byXp.ToDict(true).at("ID"), "Weapon_Engine_1");
}

// Gear boosts that raise a stat are folded into the stat arrays and leave the list; the others
// stay for the match.
TEST_F(OwnedCharacter, PersistentBoostsFoldTheirStatEffectsOnce) {
    TableRows::Reload(BoostDataManager::Instance(), R"([
        {"ID": "AllGems", "Type": "Item", "BuffType": "Gem_All_Dmg_Perc", "BoostResultValue1": "10"},
        {"ID": "Tough", "Type": "Item", "BuffType": "Health_Abs", "BoostResultValue1": "150"},
        {"ID": "Engine", "Type": "Item", "BuffType": "Power_Abs", "BoostResultValue1": "3"}])");
    const auto c = CharacterItem::Create();
    c->Populate(std::string("R"), 1);
    ASSERT_EQ(c->GetBaseStat(1), 10); // ATK 10..110 at growth 0
    for (const char* id : {"AllGems", "Tough", "Engine"}) {
        c->PersistentBuffs.emplace_back(*BoostDataManager::Instance().GetData(id, true));
    }
    c->RefreshPersistentParameterBoostValue();
    EXPECT_EQ(c->PersistentParameterBoost[1], 1); // ceil(1.1 x 10) - 10
    EXPECT_EQ(c->PersistentParameterBoost[0], 150);
    EXPECT_EQ(c->GetStat(0), c->GetBaseStat(0) + 150);
    ASSERT_EQ(c->PersistentBuffs.size(), 1u);
    EXPECT_EQ(c->PersistentBuffs[0].ID, "Engine");
    // Without gear boosts the arrays are back at zero.
    c->PopulatePersistentBuffs();
    EXPECT_EQ(c->PersistentParameterBoost[0], 0);
    EXPECT_TRUE(c->PersistentBuffs.empty());
}

// Each bad member on its own: a log that names the character, the rest of the record read, and
// the members the client does not write go back as the server sent them.
TEST_F(OwnedCharacter, EachBadMemberIsReportedWithTheCharactersName) {
    const struct {
        const char* record;
        const char* logged;
        const char* keptMember; // written back exactly as read, or null
    } cases[] = {
        {R"({"ID": "R", "UniqueID": "7", "Weapons": ["gone"]})",
         "owned weapon not found for uid: gone (character R (7))", nullptr},
        {R"({"ID": "R", "UniqueID": "7", "InnateCards": [{"ID": "m1"}], "Loadout": ["m1", "m1"]})",
         "\"Loadout\" of character R (7) names the move m1 twice", nullptr},
        {R"({"ID": "R", "UniqueID": "7", "Level": 99})",
         "\"Level\" 99 of character R (7) is above the row's maximum", nullptr},
        {R"({"ID": "R", "UniqueID": "7", "Xp": -5})", "\"Xp\" of character R (7) is negative", nullptr},
        {R"({"ID": "R", "UniqueID": "7", "GearSlots": [true, true, true, true, true, true, true]})",
         "\"GearSlots\" of character R (7) lists 7 slots", "GearSlots"},
        {R"({"ID": "R", "UniqueID": "7", "SkinID": "Look_1"})",
         "\"SkinID\" Look_1 of character R (7) names no skin", "SkinID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        Engine::LogCapture log;
        const Object record = Record(c.record);
        const auto character = Read(record);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(character->ID, "R");
        if (c.keptMember) {
            Object written;
            character->SaveToDict(written);
            ASSERT_TRUE(written.if_contains(c.keptMember));
            EXPECT_EQ(written.at(c.keptMember), record.at(c.keptMember));
        }
    }
}

TEST_F(OwnedCharacter, AFullHealCountsPacksAndTheKnockOutCostsExtra) {
    CharacterItem::ServerClock() = [] { return std::uint32_t(1'800'000'000); };
    const int savedHeal = MiscParams::HealthPackHealAmount();
    const int savedInjury = MiscParams::HealthPackRemoveInjuryCost();
    MiscParams::SetHealthPackHealAmount(400);
    MiscParams::SetHealthPackRemoveInjuryCost(1);
    const auto c = CharacterItem::Create();
    c->Populate(std::string("R"), 1);
    ASSERT_EQ(c->GetStat(0), 1000);
    const struct {
        int hp;
        int packs;
    } cases[] = {{1000, 0}, {300, 2}, {999, 1}, {0, 1 + 3}}; // 0 HP: (1000 + 1) / 400 rounded up, plus one
    for (const auto& k : cases) {
        c->SetCurrentHPBase(k.hp);
        EXPECT_EQ(c->GetRequiredHealthPackCountToMaxHealth(), k.packs) << k.hp;
        bool full = false;
        EXPECT_EQ(c->GetMaxHealHealthPackCount(full), k.packs) << k.hp;
        EXPECT_EQ(full, k.packs == 0) << k.hp; // the player owns no packs here
    }
    MiscParams::SetHealthPackHealAmount(savedHeal);
    MiscParams::SetHealthPackRemoveInjuryCost(savedInjury);
}

TEST_F(OwnedCharacter, TheNextRarityKeepsLevelMovesGearAndParts) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}])");
    LoadCharacters(R"([{"ID": "N1", "a0": "1", "e8": "G", "a7": "3", "g1": "s1", "b15": "2",
                        "c0": "A", "d0": "1", "alv0": "1", "c1": "B", "d1": "1", "alv1": "1"},
                       {"ID": "N2", "a0": "2", "e8": "G", "a7": "3", "g1": "s1", "b15": "2",
                        "c0": "A", "d0": "1", "alv0": "3", "c1": "B", "d1": "1", "alv1": "3"}])");
    const auto c = CharacterItem::Create();
    c->Populate(std::string("N1"), 1);
    c->StartedRarity = 1;
    c->SetLevel(3);
    ASSERT_TRUE(c->AbilitySet[0] && c->AbilitySet[1]);
    c->AbilitySet[0]->SetAbilityLevel(4);
    c->AbilitySet[1]->SetAbilityLevel(2);
    c->GearLevel = 2;
    c->GearSlotState = {true, false, true};
    c->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    c->WeaponSet[1] = std::make_shared<WeaponItem>("Weapon_Engine_1", 2.0f, 0, false);

    const auto next = c->CreateNextSS(true, false);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->ID, "N2");
    EXPECT_EQ(next->Level, 3);
    EXPECT_EQ(next->StartedRarity, 1);
    EXPECT_EQ(next->AbilitySet[0]->AbilityLevel(), 4); // kept
    EXPECT_EQ(next->AbilitySet[1]->AbilityLevel(), 3); // the new row's start
    EXPECT_EQ(next->GearLevel, 2);
    EXPECT_EQ(next->GearSlotState, c->GearSlotState);
    EXPECT_EQ(next->WeaponSet[1], c->WeaponSet[1]); // the same part
    EXPECT_TRUE(next->UniqueId.empty() || next->UniqueId != c->UniqueId);
    EXPECT_FALSE(next->CreateNextSS(true, false)); // the group's top
    const auto same = next->CreateNextSS(false, true);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Level, 3); // at its maximum
}

// A better part is one of the same family that nobody wears: a higher tier, or the same tier at
// a higher level, or anything real in place of a stock part.
TEST_F(OwnedCharacter, ABetterPartOfTheFamilyMustBeFreeToCount) {
    const auto savedGuids = WeaponItem::GuidSource();
    int made = 0;
    WeaponItem::GuidSource() = [&made] { return "part-" + std::to_string(++made); };
    const WeaponItem wheels("Weapon_Wheels_1", 3, 0, false);
    const WeaponItem stock("Weapon_Wheels_1", 1, 0, true);
    const struct {
        const WeaponItem* worn;
        WeaponItem candidate;
        bool better;
    } cases[] = {
        {&wheels, WeaponItem("Weapon_Wheels_1", 5, 0, false), true},
        {&wheels, WeaponItem("Weapon_Wheels_1", 2, 0, false), false},
        {&wheels, WeaponItem("Weapon_Engine_1", 9, 0, false), false}, // another family
        {&wheels, WeaponItem("Weapon_Wheels_1", 9, 0, true), false},  // a stock candidate
        {&stock, WeaponItem("Weapon_Wheels_1", 1, 0, false), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.worn->IsBetterThanAndInSameFamily(c.candidate), c.better)
            << c.candidate.WeaponID << " " << c.candidate.Level();
    }
    EXPECT_FALSE(wheels.IsBetterThanAndInSameFamily(wheels)); // the same part

    auto* info = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    auto& resources = info->SaveData.ResourceData;
    const auto racer = CharacterItem::Create();
    racer->Populate(std::string("R"), 1);
    racer->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    racer->WeaponSet[2] = std::make_shared<WeaponItem>("Weapon_Wheels_1", 3.0f, 0, false);
    resources.Characters = {racer};
    const auto spare = std::make_shared<WeaponItem>("Weapon_Wheels_1", 6.0f, 0, false);
    resources.Weapons = {{racer->WeaponSet[2]->UniqueID, racer->WeaponSet[2]}};
    EXPECT_FALSE(racer->CanEquipAnyBetterParts());
    resources.Weapons.emplace_back(spare->UniqueID, spare);
    EXPECT_TRUE(racer->CanEquipAnyBetterParts());
    // Once another character wears it, it no longer counts.
    const auto other = CharacterItem::Create();
    other->WeaponSet = {nullptr, nullptr, spare};
    resources.Characters.push_back(other);
    EXPECT_FALSE(racer->CanEquipAnyBetterParts());
    WeaponItem::GuidSource() = savedGuids;
}

// Each higher rarity adds the moves in the slots past those already listed.
TEST_F(OwnedCharacter, TheMoveRevealListsWhatEachRarityBrings) {
    TableRows::Reload(AbilityDataManager::Instance(),
                      R"([{"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}, {"ID": "E"}, {"ID": "F"}])");
    LoadCharacters(R"([{"ID": "S3", "a0": "3", "e8": "G", "c0": "A", "c1": "B", "c2": "C", "c3": "D"},
                       {"ID": "S4", "a0": "4", "e8": "G", "c0": "A", "c1": "B", "c2": "C", "c3": "D", "c4": "E"},
                       {"ID": "S5", "a0": "5", "e8": "G", "c0": "A", "c1": "B", "c2": "C", "c3": "D", "c4": "E",
                        "c5": "F"}])");
    const auto c = CharacterItem::Create();
    c->Populate(std::string("S3"), 1);
    ASSERT_EQ(c->InnateCards.size(), 4u);
    c->InnateCards[1]->SetAbilityLevel(7);
    const auto all = c->GetAllAbilities(5);
    ASSERT_EQ(all.size(), 6u);
    const struct {
        const char* id;
        bool unlocked;
        int rarity;
    } expected[] = {{"A", true, 3}, {"B", true, 3},  {"C", true, 3},
                    {"D", true, 3}, {"E", false, 4}, {"F", false, 5}};
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].ability->AbilityID, expected[i].id) << i;
        EXPECT_EQ(all[i].unlocked, expected[i].unlocked) << i;
        EXPECT_EQ(all[i].unlock_rarity, expected[i].rarity) << i;
    }
    EXPECT_EQ(all[1].ability->AbilityLevel(), 7);
    EXPECT_EQ(all[0].wrestler, c.get());
    EXPECT_TRUE(c->GetAllAbilities(2).empty());
    // During a match a colour bonus lifts the level read; listing the moves keeps the stored one.
    c->InnateCards[1]->SetAbilityLevelBonusCallback([](GemType) { return -3; });
    ASSERT_NE(c->InnateCards[1]->AbilityLevel(), 7);
    c->GetAllAbilities(5);
    EXPECT_EQ(c->InnateCards[1]->StoredAbilityLevel(), 7);
    c->InnateCards[1]->SetAbilityLevelBonusCallback(nullptr);
}

// An opponent's moves that its row cannot have are swapped for ones it can, or dropped.
TEST_F(OwnedCharacter, APvpOpponentIsBuiltFromItsLoadoutWithItsMovesRepaired) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "A"}, {"ID": "B"}, {"ID": "X"}])");
    TableRows::Reload(PassiveAbilityDataManager::Instance(), R"([{"ID": "P"}, {"ID": "Q"}])");
    LoadCharacters(R"([{"ID": "O", "a0": "2", "e8": "G", "a7": "3", "g1": "s1", "b0": "1000", "b1": "5000",
                        "b15": "2", "c0": "A", "c1": "B", "e0": "P"}])");
    const struct {
        std::vector<QFOpponentItemInfo> cards;
        std::vector<std::string> active;
        std::vector<std::string> passive;
        bool corrected;
    } cases[] = {
        {{{"A", 3}, {"B", 2}, {"P", 1}}, {"A", "B"}, {"P"}, false},
        {{{"X", 3}, {"A", 2}, {"Q", 1}}, {"B", "A"}, {"P"}, true}, // X becomes B, Q becomes P
        {{{"A", 1}, {"X", 1}, {"X", 1}}, {"A", "B"}, {}, true},    // the second X has nothing left
    };
    // The opponent is dressed (trainers, skins) only while the screens exist.
    auto* screens = Engine::GameObject::Create("screens")->AddComponent<UIManager>();
    for (const auto& c : cases) {
        Engine::LogCapture log;
        QFOpponentCharacterData op;
        op.ID = "O";
        op.level = 3;
        op.cards = c.cards;
        op.gearLevel = 2;
        op.gearSlots = {true, false};
        op.skinBoostCount = 2;
        const auto character = CharacterItem::Create();
        character->Populate(op, 4, false, false);
        std::vector<std::string> active, passive;
        for (const auto& move : character->AbilitySet) {
            if (move) {
                active.push_back(move->AbilityID);
            }
        }
        for (const auto& move : character->PassiveAbilitySet) {
            passive.push_back(move->AbilityID);
        }
        EXPECT_EQ(active, c.active);
        EXPECT_EQ(passive, c.passive);
        EXPECT_EQ(log.Contains("correcting PVP opponent abilities"), c.corrected);
        EXPECT_TRUE(character->IsBot);
        EXPECT_EQ(character->Level, 3);
        EXPECT_EQ(character->AILevel, 4);
        EXPECT_EQ(character->GearLevel, 2);
        EXPECT_TRUE(character->GearSlotState[0]);
        EXPECT_EQ(character->acquiredSkinIDs.size(), 2u);
        EXPECT_EQ(character->WeaponSet.size(), 3u);
        EXPECT_EQ(character->CurrentHPBase(), character->GetBaseStat(0));
        // No server rating comes with an opponent: it shows the power its record gives.
        EXPECT_GT(character->Talent, 0);
        EXPECT_EQ(character->Talent, character->GetPower());
    }
    Engine::Object::DestroyImmediate(screens->gameObject());
    ASSERT_FALSE(UIManager::HasInstance());
    QFOpponentCharacterData bare;
    bare.ID = "O";
    bare.level = 1;
    bare.skinBoostCount = 2;
    bare.trainers.emplace();
    const auto undressed = CharacterItem::Create();
    undressed->Trainers = {std::make_shared<Trainer>("T", 7, false, true)};
    undressed->Populate(bare, 0, false, false);
    EXPECT_TRUE(undressed->acquiredSkinIDs.empty()) << "no screens, no skin boosts";
    ASSERT_EQ(undressed->Trainers.size(), 1u) << "no screens, the trainers stay";
    QFOpponentCharacterData missing;
    missing.ID = "Nobody";
    EXPECT_ANY_THROW(CharacterItem::Create()->Populate(missing, 1, false, false));
}
