// Racers from the sample data set: every character row and character in its racing form, racer
// stats and their boosts worked out by hand from the sample rows, skills by group, and the
// opponents a sample quest fills from a seed.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../core/data/TableTestWorld.h"
#include "battle/abilities/AbilityItem.h"
#include "gear/boosts/MatchMode.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/AnimationPackages.h"
#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "characters/model/Trainer.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/racing/RacingGameFeature.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "roster/racers/RacingCharacterData.h"
#include "roster/racers/RacingCharacterItem.h"
#include "modes/racing/racers/RacerKartStats.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "modes/racing/skills/KartSkillScript.h"
#include "session/PlayerInfoScript.h"

namespace {

using Engine::Json::Parse;

// The whole sample data set loaded with the game's features registered first, as at start-up.
class SampleRacers : public ::testing::Test {
protected:
    // The order matters: the folder is chosen and the features are initialized before LoadAll,
    // because the features decide which class the character rows are built as. Loading first would
    // give rows without their racing form.
    void SetUp() override {
        w.UseBlueprintFolder(TableTest::RepoBlueprints());
        CharacterGemDataManager::Instance();
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        ASSERT_NE(features, nullptr);
        features->Initialize();
        bool done = false;
        w.loading->StartRoutine(w.loading->LoadAll([&] { done = true; }));
        // The load is a routine that advances with the world's frames, so the loop has to step it.
        // It gives up after 1000 frames or on an interrupted load, and the check on done then
        // fails the test in either case.
        for (int i = 0; i < 1000 && !done && !w.loading->WasInterrupted(); ++i) {
            w.world.Step();
        }
        ASSERT_TRUE(done);
    }

    // Builds a racer the way the game does, through CharacterItem::Create, and casts it to its
    // racing form. A failed cast is reported with EXPECT and a null return, since ASSERT cannot be
    // used in a function that returns a value. The row must already be in the table, so rows made
    // by AddRow have to be added first.
    static std::shared_ptr<RacingCharacterItem> Racer(const std::string& rowId, int level) {
        auto racer = std::dynamic_pointer_cast<RacingCharacterItem>(CharacterItem::Create());
        EXPECT_TRUE(racer);
        if (!racer) {
            return nullptr;
        }
        racer->Populate(rowId, 0);
        racer->SetLevel(level);
        return racer;
    }
    // Makes a new item from the row on each call, so adding the same boost twice adds two separate
    // buffs. The row is dereferenced unchecked: the id must exist in the boost table.
    static std::shared_ptr<BoostItem> Boost(const std::string& id) {
        return std::make_shared<BoostItem>(*BoostDataManager::Instance().GetData(id));
    }
    // Puts the row straight into the live character table, past the loader, so it can be used from
    // the next line on. The text must be a JSON object.
    static void AddRow(const char* json) {
        CharacterDataManager::Instance().Debug_AddNewData(Parse(json).as_object());
    }

    TableTest::TableWorld w;
};

TEST_F(SampleRacers, EveryCharacterRowAndCharacterIsARacer) {
    auto* feature = Orv::GameFeatures::ZumbaloPrototypeFeature::Instance();
    ASSERT_NE(feature, nullptr);
    // The racing rows come from the prototype feature; the feature class named for racing has no
    // instance in this set-up.
    EXPECT_EQ(Orv::GameFeatures::RacingGameFeature::Instance(), nullptr);
    // The parameter set the feature picks is the loaded table's "Collapse" set.
    ASSERT_NE(feature->GetParamSet(), nullptr);
    EXPECT_EQ(feature->GetParamSet(), PrototypeParamsDataManager::Instance().GetParamSet(
                                          PrototypeParamsDataManager::ParamSetType::Collapse));
    const auto& rows = CharacterDataManager::Instance().GetDatabase();
    ASSERT_FALSE(rows.empty());
    for (CharacterData* row : rows) {
        // The cast checks the class each row was really built as, which a lookup by id would not
        // show.
        EXPECT_NE(dynamic_cast<RacingCharacterData*>(row), nullptr) << row->ID();
    }
    // The racing manager and the character manager must hold the same number of rows, so no
    // character is left out of either.
    EXPECT_EQ(RacingCharacterDataManager::Instance().GetDatabase().size(), rows.size());
    EXPECT_NE(std::dynamic_pointer_cast<RacingCharacterItem>(CharacterItem::Create()), nullptr);
    // The skills load before the rows that name them.
    const auto& deps = CharacterDataManager::Instance().Dependencies();
    EXPECT_NE(std::find(deps.begin(), deps.end(), &RacingSkillsDataManager::Instance()), deps.end());
    // Every quest row is a sports row, at every difficulty.
    EXPECT_NE(SportsQuestDataManager::Instance().GetData("Q_B1_CH1_N1", true), nullptr);
}

// Character_1: Power 25..45, Accel 1.5..2.5, Jump 1..2, Control 1..3, Drift 1..3, Turbo 5..8,
// 3 boost points, 2 s of turbo, rating 50..70 over ten levels.
TEST_F(SampleRacers, StatsAtLevelOneAndAtTheMaximumAreTheRowsEnds) {
    struct Case {
        int level;
        float power, accel, jump, control, drift, turbo;
        int rating;
    };
    // This racer is only there to read the maximum level, which the second case then uses as its
    // level.
    auto first = Racer("Character_1", 1);
    ASSERT_TRUE(first);
    const int top = first->MaxLevel();
    EXPECT_EQ(top, 10);
    // Level 1 must give the lower end of each range and the top level the upper end, with nothing
    // added: the racer has no buffs assigned, so for Power the two cases read exactly 25 and 45.
    for (const Case& c : {Case{1, 25, 1.5f, 1, 1, 1, 5, 50}, Case{top, 45, 2.5f, 2, 3, 3, 8, 70}}) {
        SCOPED_TRACE(c.level);
        auto r = Racer("Character_1", c.level);
        EXPECT_FLOAT_EQ(r->Power(), c.power);
        EXPECT_FLOAT_EQ(r->Acceleration(), c.accel);
        EXPECT_FLOAT_EQ(r->Jump(), c.jump);
        EXPECT_FLOAT_EQ(r->Control(), c.control);
        EXPECT_FLOAT_EQ(r->Drift(), c.drift);
        EXPECT_FLOAT_EQ(r->TurboSpeed(), c.turbo);
        EXPECT_EQ(r->BoostPoints(), 3);
        EXPECT_FLOAT_EQ(r->TurboDuration(), 2);
        EXPECT_FLOAT_EQ(r->TopSpeed(), 100);
        EXPECT_FLOAT_EQ(r->InternalStats()->TurboRechargeMult, 1);
        // The row's rating at the level, and the sample moves' power on top.
        EXPECT_GT(r->GetAbilityPower(), 0);
        EXPECT_EQ(r->GetOverallRating(), c.rating + r->GetAbilityPower());
        // Count is one past the last stat. Asking for it answers 0 and does not read beyond the
        // stats.
        EXPECT_FLOAT_EQ(r->GetStat(RacingStats::Count), 0);
        EXPECT_FLOAT_EQ(r->GetCurrentFieldValue("Power_Base"), c.power);
    }
}

TEST_F(SampleRacers, ARowWithoutRacingColumnsRacesAtTheDefaults) {
    // The capture is opened before the row is added, so the check at the end covers adding the
    // row, building the racers and looking up the skill name that does not exist.
    Engine::LogCapture log;
    AddRow(R"({"ID": "Plain", "a7": "10", "e8": "SSGroup_1", "g1": "s1", "skl": "NoSuchSkill"})");
    // Without ranges there is nothing to grow, so levels 1 and 10 must give the same values.
    for (int level : {1, 10}) {
        auto r = Racer("Plain", level);
        EXPECT_EQ(r->GetOverallRating(), 50);
        for (int s = 0; s < int(RacingStats::Count); ++s) {
            EXPECT_FLOAT_EQ(r->GetStat(RacingStats(s)), 0) << s;
        }
        EXPECT_FLOAT_EQ(r->TopSpeed(), 100);
        EXPECT_FLOAT_EQ(r->InternalStats()->TurboRechargeMult, 1);
        // The unknown skill name resolves to no skill at all, and quietly: it is not counted as a
        // data error.
        EXPECT_EQ(r->RacingForm()->Skill(), nullptr);
    }
    EXPECT_FALSE(log.Contains("DATA ERROR"));
}

TEST_F(SampleRacers, TheOverallRatingRoundsHalvesToEven) {
    // Three levels and a growth factor of 1: level 2 is halfway.
    AddRow(
        R"({"ID": "Half_72", "a7": "3", "e4": "1", "e8": "SSGroup_1", "g1": "s1", "ovr_mn": "70", "ovr_mx": "75"})");
    AddRow(
        R"({"ID": "Half_73", "a7": "3", "e4": "1", "e8": "SSGroup_1", "g1": "s1", "ovr_mn": "73", "ovr_mx": "74"})");
    // Both rounding checks rest on level 2 being exactly halfway, so the growth is confirmed
    // first.
    ASSERT_FLOAT_EQ(Racer("Half_72", 2)->LevelGrowth(), 0.5f);
    // Halfway between 70 and 75 is 72.5, which goes down to 72, and halfway between 73 and 74 is
    // 73.5, which goes up to 74. Both rows are needed: rounding halves up would give 73 for the
    // first, and cutting off would give 73 for the second.
    EXPECT_EQ(Racer("Half_72", 2)->GetOverallRating(), 72);
    EXPECT_EQ(Racer("Half_73", 2)->GetOverallRating(), 74);
    // The parts' power adds to it.
    auto r = Racer("Half_72", 1);
    // The blank set provides the slots, so it must be assigned before a part is put in by index.
    r->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    r->WeaponSet[1] = std::make_shared<WeaponItem>("Weapon_Exhaust_1", 1.0f, 0, false);
    EXPECT_EQ(r->GetOverallRating(), 70 + r->WeaponSet[1]->GetPower());
    // And so does the moves' power.
    r->AbilitySet[0] = std::make_shared<AbilityItem>("Ability_1", false);
    // Guards the sum below, which would also hold with a move power of 0 that was never added.
    ASSERT_GT(r->GetAbilityPower(), 0);
    EXPECT_EQ(r->GetOverallRating(), 70 + r->WeaponSet[1]->GetPower() + r->GetAbilityPower());
}

TEST_F(SampleRacers, StatsByNameAnswerTheProperties) {
    auto r = Racer("Character_1", 1);
    EXPECT_FLOAT_EQ(r->GetCurrentFieldValue("Power"), 25);
    EXPECT_FLOAT_EQ(r->GetCurrentFieldValue("BoostPoints"), 3);
    EXPECT_FLOAT_EQ(r->GetCurrentFieldValue("Level"), 1);
    Engine::LogCapture log;
    // An unknown name gives 0 and a log line, so a misspelt field shows up in the log and not as a
    // crash.
    EXPECT_FLOAT_EQ(r->GetCurrentFieldValue("Horsepower"), 0);
    EXPECT_TRUE(log.Contains("GetCurrentFieldValue: field \"Horsepower\" is not in the Character Object"));
}

TEST_F(SampleRacers, PersistentBuffsAddOnTheUnboostedBase) {
    // Boost_RPS_Red is +10 % Power.
    AddRow(R"({"ID": "Forty", "a7": "10", "e8": "SSGroup_1", "g1": "s1", "min_pwr": "40", "max_pwr": "40",
               "min_tb": "5", "max_tb": "5", "tbts": "2", "min_bp": "3"})");
    // A fixture boost of 1.5 whole points, chosen to land on a half, so that the rounding of boost
    // points can be seen.
    BoostDataManager::Instance().Debug_AddNewData(
        Parse(
            R"({"ID": "BP_Half", "Type": "ConditionLimited", "BuffType": "BoostPoints_Abs", "BoostResultValue1": "1.5"})")
            .as_object());
    // Lower and upper Power are both 40 in this row, so the level has no effect and every change
    // below comes from a buff.
    auto r = Racer("Forty", 5);
    r->AddPersistentBuff(Boost("Boost_RPS_Red"));
    r->AddPersistentBuff(Boost("Boost_RPS_Red"));
    // Each copy adds 10 % of the unboosted 40, so two give 4 + 4 = 8. Were the second one taken
    // from the boosted 44, the total would be 8.4.
    EXPECT_FLOAT_EQ(r->PersistentParameterBoost[std::size_t(RacingStats::Power)], 8);
    EXPECT_FLOAT_EQ(r->Power(), 48); // not 48.4
    EXPECT_FLOAT_EQ(r->TurboSpeed(), 5);
    // A turbo-time buff lengthens the turbo (Boost_Part_Exhaust is +0.1 s at its first value).
    r->AddPersistentBuff(Boost("Boost_Part_Exhaust"));
    EXPECT_FLOAT_EQ(r->TurboDuration(), 2.1f);
    // Boost points take the persistent share rounded half to even: 3 + round(1.5) = 5.
    r->AddPersistentBuff(Boost("BP_Half"));
    EXPECT_EQ(r->BoostPoints(), 5);
    // Boost points ignore the assigned share. If it counted, the 7 would raise the result from 5
    // to 12.
    r->AssignedParameterBoost[std::size_t(RacingStats::BoostPoints)] = 7;
    EXPECT_EQ(r->BoostPoints(), 5);
    // Removing by id takes out both copies of the boost: one left behind would give 44.
    r->RemovePersistentBuff("Boost_RPS_Red");
    EXPECT_FLOAT_EQ(r->Power(), 40);
}

TEST_F(SampleRacers, AKartGetsTheBoostedStatsAndAFreshSkillStateEachTime) {
    AddRow(R"({"ID": "Forty", "a7": "10", "e8": "SSGroup_1", "g1": "s1", "min_pwr": "40", "max_pwr": "40",
               "min_acl": "2", "max_acl": "2", "min_tb": "5", "max_tb": "5", "tbts": "2", "min_bp": "3",
               "tbr": "1.5"})");
    auto r = Racer("Forty", 5);
    r->AddPersistentBuff(Boost("Boost_RPS_Red")); // +10 % Power
    // Written straight into the assigned share, without PopulateAssignedBuffs, so the kart's stats
    // are seen to include both kinds of boost: 44 from the persistent one and 2 + 0.5 = 2.5 from
    // this one.
    r->AssignedParameterBoost[std::size_t(RacingStats::Accel)] = 0.5f;
    const ZUProto::RacerStats kart = RacerKartStats(*r);
    EXPECT_FLOAT_EQ(kart.Power, 44);
    EXPECT_FLOAT_EQ(kart.Accel, r->Acceleration());
    EXPECT_FLOAT_EQ(kart.Accel, 2.5f);
    EXPECT_FLOAT_EQ(kart.TurboSpeed, 5);
    EXPECT_FLOAT_EQ(kart.TurboDuration, 2);
    EXPECT_EQ(kart.BoostPoints, 3);
    EXPECT_FLOAT_EQ(kart.TurboRechargeMult, 1.5f);

    // Character_1's stock engine brings RacingSkills_1 (BoostLength 0.2).
    auto one = Racer("Character_1", 1);
    // Two karts are made from the same racer, to compare what they share.
    const ZUProto::RacerStats a = RacerKartStats(*one), b = RacerKartStats(*one);
    ASSERT_EQ(a.Skills.size(), 1u);
    ASSERT_EQ(b.Skills.size(), 1u);
    EXPECT_FLOAT_EQ(a.Skills[0].Script->TurboLengthBonus(), 0.2f);
    // Each call builds its own skill script. With a shared one, the running state of a skill on
    // one kart would show up on the other.
    EXPECT_NE(a.Skills[0].Script, b.Skills[0].Script);
}

TEST_F(SampleRacers, PartAndClassBoostsAreAssignedForTheRace) {
    // A red racer with its engine at level 10 (Power +2..+6) against a green one (+10 % Power).
    auto red = Racer("Character_1", 1);
    auto green = Racer("Character_2", 1);
    red->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    red->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Engine_1", 10.0f, 0, false);
    red->PopulateAssignedBuffs(green.get());
    // Boosts that scale with a part's level and boosts of fixed value are kept in two lists. Here
    // the engine fills the first and the class match-up the second.
    EXPECT_EQ(red->scaledBoostsToAssign.size(), 1u);
    EXPECT_EQ(red->boostsToAssign.size(), 1u);
    // The engine at level 10 gives its top value of 6, and the class boost gives 10 % of the base
    // 25, which is 2.5. The percentage is not taken from the 31 that the engine has already
    // reached.
    EXPECT_FLOAT_EQ(red->AssignedParameterBoost[std::size_t(RacingStats::Power)], 6 + 2.5f);
    EXPECT_FLOAT_EQ(red->Power(), 25 + 6 + 2.5f);
    // Without an opponent only the parts count; clearing drops everything.
    red->PopulateAssignedBuffs(nullptr);
    EXPECT_FLOAT_EQ(red->Power(), 31);
    // Clearing empties the boosts but leaves the engine in its slot, so the next assignment would
    // bring its 6 back.
    red->ClearAssignedBuffs();
    EXPECT_FLOAT_EQ(red->Power(), 25);
    EXPECT_TRUE(red->scaledBoostsToAssign.empty());
}

// A stat list shows a racer with its parts whatever was assigned before (the roster assigns
// nothing), and against itself, so a class match-up of an earlier race does not show.
TEST_F(SampleRacers, TheStatListShowsTheRacersPartsWithoutAClassMatchUp) {
    auto red = Racer("Character_1", 1);
    auto green = Racer("Character_2", 1);
    red->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    red->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Engine_1", 10.0f, 0, false);
    // The panel is put together by hand from a container for the rows and one row with its two
    // texts. The row serves as the template, is kept outside the container, and is switched off so
    // that it is not shown itself.
    auto* holder = Engine::GameObject::Create("Stats");
    auto* panel = holder->AddComponent<GameplayStatsDisplayScript>();
    panel->containerObject.Reset(Engine::GameObject::Create("Rows", holder->transform()));
    auto* item = Engine::GameObject::Create("StatRow", holder->transform())->AddComponent<GameplayStatsDisplayItemScript>();
    item->statAmtText.Reset(Engine::GameObject::Create("Amount", item->transform())->AddComponent<Engine::Text>());
    item->statDeltaText.Reset(Engine::GameObject::Create("Delta", item->transform())->AddComponent<Engine::Text>());
    item->gameObject()->SetActive(false);
    panel->statItem.Reset(item);
    // Reads the first row only, as the loop returns on its first child, and that row is Power. An
    // empty container gives the text "no row", so the comparison fails readably instead of
    // touching a child that does not exist.
    const auto shownPower = [&] {
        for (auto* child : panel->containerObject->transform()->children()) {
            return child->gameObject()->GetComponent<GameplayStatsDisplayItemScript>()->statAmtText->text();
        }
        return std::string("no row");
    };
    const auto shownDelta = [&] {
        for (auto* child : panel->containerObject->transform()->children()) {
            return child->gameObject()->GetComponent<GameplayStatsDisplayItemScript>()->statDeltaText->text();
        }
        return std::string("no row");
    };

    struct Case {
        const char* before;
        std::function<void()> assign;
    };
    // The two starting states lie on either side of the wanted 31: after clearing, Power is 25,
    // and against the green rival it is 25 + 6 + 2.5 = 33.5.
    const Case cases[] = {
        {"nothing assigned", [&] { red->ClearAssignedBuffs(); }},
        {"assigned against a rival", [&] { red->PopulateAssignedBuffs(green.get()); }},
    };
    for (const Case& c : cases) {
        c.assign();
        panel->PopulateStats(red.get(), true);
        EXPECT_EQ(shownPower(), "31") << c.before; // 25 and the engine's 6
        // The list works by assigning the racer's boosts anew, so the racer itself is left at the
        // shown value and not at what it had before the call.
        EXPECT_FLOAT_EQ(red->Power(), 31) << c.before;
    }
    // A preview with its own engine higher compares part for part.
    auto next = Racer("Character_1", 1);
    next->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    next->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Engine_1", 1.0f, 0, false);
    // The second racer is compared with the first and the difference is second minus first: 2 - 6
    // = -4. Equal racers apart from the engine level leave the part as its only cause.
    panel->PopulateStats(red.get(), next.get(), true);
    EXPECT_EQ(shownDelta(), "-4"); // the engine at level 1 gives 2
}

// What a racer's stats carry, each buff named by where it comes from, in the order applied: the
// persistent buffs, the class match-up, then each part's base boost at its level and its random
// boosts at their qualities.
TEST_F(SampleRacers, TheBuffsARacerCarriesAreListedByTheirSources) {
    auto red = Racer("Character_1", 1);
    auto green = Racer("Character_2", 1);
    red->AddPersistentBuff(Boost("Boost_Part_Exhaust"));
    red->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // Built from a saved part's JSON, because this form can carry random boosts with their
    // qualities; the other parts in these tests are made from an id and a level alone.
    red->WeaponSet[0] = std::make_shared<WeaponItem>(
        Parse(R"({"UniqueID": "e1", "ID": "Weapon_Engine_1", "Level": 10, "RandomBoosts": {"Boost_Part_Wheels": 1}})")
            .as_object());
    red->WeaponSet[1] = std::make_shared<WeaponItem>("Weapon_Exhaust_1", 4.0f, 0, false);
    red->PopulateAssignedBuffs(green.get());
    struct Line {
        std::string source;
        BuffData::BuffEffectType effect;
        float value;
    };
    using E = BuffData::BuffEffectType;
    // The values are listed as the boosts hold them, so their units differ: 0.1 for the class
    // boost is a share of the base, while 6 for the engine is a plain amount.
    const std::vector<Line> expected = {
        {"gear:Boost_Part_Exhaust", E::TurboTime, 0.1f},
        {"class:Boost_RPS_Red", E::Power, 0.1f},
        {"part:Weapon_Engine_1", E::Power, 6.0f},
        // Quality 1 reads the boost at level 1, whatever the part's level.
        {"part_random:Weapon_Engine_1:Boost_Part_Wheels", E::Control, 0.05f},
        // Level 4 of 10: a third of the way from 0.1 to 0.4.
        {"part:Weapon_Exhaust_1", E::TurboTime, 0.2f},
    };
    const auto applied = red->AppliedBuffs();
    // An ASSERT, because the loop below indexes both lists by the same number and would run past
    // the shorter one.
    ASSERT_EQ(applied.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].source);
        EXPECT_EQ(applied[i].source, expected[i].source);
        EXPECT_EQ(applied[i].buff->Effect, expected[i].effect);
        // Some values are worked out between two ends, such as 0.1 + 0.3 x 3/9 = 0.2 for the
        // exhaust at level 4 of 10, so a small difference is allowed.
        EXPECT_NEAR(applied[i].buff->Value, expected[i].value, 1e-5f);
    }
    // Clearing removes the four buffs that came from the match-up and the parts; the one added as
    // persistent is not touched.
    red->ClearAssignedBuffs();
    EXPECT_EQ(red->AppliedBuffs().size(), 1u) << "the persistent buff stays";
}

// The racing stats hold the car parts and the class advantage only: a trainer that acts on either
// side (SSGroup_2's, +0.5 acceleration) or on the player's (SSGroup_1's, +5 % power) leaves them
// as they were, whatever the match mode.
TEST_F(SampleRacers, TrainersLeaveTheRacingStatsAlone) {
    auto& boosts = BoostController::Instance();
    // The mode is a callable on a shared instance that outlives this test, so it is kept here and
    // put back at the end.
    const auto savedMode = boosts.CurrentMatchMode;
    const struct {
        const char* trainer;
        bool playerOwned;
        MatchMode mode;
    } cases[] = {
        {"Character_2", true, MatchMode::PVE},
        {"Character_2", false, MatchMode::PVE},
        {"Character_1", true, MatchMode::PVE},
        {"Character_1", false, MatchMode::PVP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trainer) + (c.playerOwned ? " player" : " computer"));
        // The mode is captured by value, so the callable does not depend on the loop's variable
        // once the pass is over.
        boosts.CurrentMatchMode = [mode = c.mode] { return mode; };
        auto r = Racer("Character_1", 1);
        r->isPlayerOwned = c.playerOwned;
        r->PopulateAssignedBuffs(nullptr);
        // Taken after an assignment without trainers, so the only difference from the second
        // assignment is the trainer itself.
        const float accel = r->Acceleration();
        r->Trainers.assign(3, nullptr);
        // The trainer is added at level 10 after the list has been given its three slots; the
        // other two stay null and must be passed over.
        r->Trainers[0] = std::make_shared<Trainer>(c.trainer, 10, false, false);
        r->PopulateAssignedBuffs(nullptr);
        EXPECT_FLOAT_EQ(r->Power(), 25);
        EXPECT_FLOAT_EQ(r->Acceleration(), accel);
        EXPECT_TRUE(r->AppliedBuffs().empty());
    }
    // The checks inside the loop are EXPECTs, which do not leave the test, so a failed case still
    // comes to this line.
    boosts.CurrentMatchMode = savedMode;
}

// The sample gear of SSGroup_1: a completed first tier adds +3 Power for good, and its six slot
// boosts (acceleration and control); the slots of the current tier count while equipped.
TEST_F(SampleRacers, CompletedGearTiersRaiseTheRacersStats) {
    auto r = Racer("Character_1", 1);
    // At gear level 1 with no slot equipped there is nothing to add, which gives the baseline for
    // the steps below.
    r->PopulatePersistentBuffs();
    EXPECT_FLOAT_EQ(r->Power(), 25);
    EXPECT_TRUE(r->AppliedBuffs().empty());
    // One equipped slot counts before its tier is complete. It raises acceleration and leaves
    // Power alone, since the +3 belongs to the finished tier.
    r->GearSlotState = {true, false, false, false, false, false};
    r->PopulatePersistentBuffs();
    EXPECT_FLOAT_EQ(r->Power(), 25);
    EXPECT_GT(r->Acceleration(), 1.5f) << "an equipped slot's boost";
    const float oneSlot = r->Acceleration();

    // Being at level 2 means that tier 1 is complete. Its slots are cleared for the new tier, so
    // whatever is added from here on comes from the completed tier and not from slots still
    // equipped.
    r->GearLevel = 2;
    r->GearSlotState.assign(6, false);
    r->PopulatePersistentBuffs();
    EXPECT_FLOAT_EQ(r->Power(), 28);
    // The gear adds 4 + 1 x 6 = 10 to the rating of 50, beside the power of the moves.
    EXPECT_EQ(r->GetOverallRating(), 50 + r->GetAbilityPower() + 4 + 1 * 6) << "tier 1's base power";
    // The completed tier brings all six slot boosts, so it must give more than the single slot
    // did.
    EXPECT_GT(r->Acceleration(), oneSlot);
    EXPECT_GT(r->Control(), 1.0f);
    bool listed = false;
    for (const auto& applied : r->AppliedBuffs()) {
        listed = listed || applied.source == "gear:Boost_Gear_Tier_Power";
    }
    EXPECT_TRUE(listed) << "the race lists the tier's boost among the racer's buffs";
    // Boosts added for the race stay beside the gear's, in the one list: removing by id finds
    // either kind.
    r->AddPersistentBuff(Boost("Boost_RPS_Red"));
    // The 10 % is taken from the row's 25 and gives 2.5. Taken from the 28 that the tier has
    // reached, it would be 2.8.
    EXPECT_FLOAT_EQ(r->Power(), 28 + 2.5f);
    r->RemovePersistentBuff("Boost_Gear_Tier_Power");
    EXPECT_FLOAT_EQ(r->Power(), 25 + 2.5f) << "the gear's tier boost is gone";
    r->RemovePersistentBuff("Boost_RPS_Red");
    EXPECT_FLOAT_EQ(r->Power(), 25);
}

TEST_F(SampleRacers, APartWithoutItsBaseBoostRowIsSkippedWithADataError) {
    // The row is complete except that its boost id has no row in the boost table.
    WeaponDataManager::Instance().Debug_AddNewData(
        Parse(
            R"({"ID": "Weapon_Orphan", "a0": "!!PART_ORPHAN", "a5": "Red", "gid": "Parts_1", "fam1": "Engine",
                 "a6": "1", "a7": "10", "a9": "1", "b2": "50", "e0": "10", "e1": "40", "e2": "default", "e3": "r",
                 "c0": "Boost_Missing"})")
            .as_object());
    auto r = Racer("Character_1", 1);
    r->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // The faulty part is in an earlier slot than the wheels, so the wheels still counting shows
    // that it is skipped and does not end the walk over the parts.
    r->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Orphan", 5.0f, 0, false);
    r->WeaponSet[2] = std::make_shared<WeaponItem>("Weapon_Wheels_1", 1.0f, 0, false);
    Engine::LogCapture log;
    r->PopulateAssignedBuffs(nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: part Weapon_Orphan names no base boost row 'Boost_Missing'"));
    ASSERT_EQ(r->scaledBoostsToAssign.size(), 1u);
    // The wheels' +5 % Control at level 1 still counts.
    EXPECT_FLOAT_EQ(r->Control(), 1.05f);
}

TEST_F(SampleRacers, EveryOpponentOfARaceGetsItsBoostsAgainstThePlayer) {
    std::vector<std::shared_ptr<CharacterItem>> racers;
    // The first racer is the player, who is red; the three others are versions of one green
    // character, so each meets the player in the same class match-up.
    for (const char* id : {"Character_1", "Character_2", "Character_2_R2", "Character_2_R3"}) {
        auto r = Racer(id, 1);
        r->WeaponSet = CharacterItem::CreateBlankWeaponSet();
        r->WeaponSet[0] = std::make_shared<WeaponItem>("Weapon_Engine_1", 1.0f, 0, false);
        racers.push_back(r);
    }
    // An empty place at the end of the list: the boosts must be handed out without touching it.
    racers.push_back(nullptr);
    RacingCharacterItem::PopulateRaceBuffs(racers);
    // The player: +2 from the engine, +10 % of 25 for red against green.
    EXPECT_FLOAT_EQ(std::static_pointer_cast<RacingCharacterItem>(racers[0])->AssignedParameterBoost[0],
                    4.5f);
    // Each green opponent: +2 from the engine; green has no advantage over red.
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_FLOAT_EQ(std::static_pointer_cast<RacingCharacterItem>(racers[i])->AssignedParameterBoost[0],
                        2)
            << i;
    }
}

TEST_F(SampleRacers, SkillsResolveByGroup) {
    // Character_1's own row names no skill; its stock engine brings RacingSkills_1 (BoostLength 1).
    struct Case {
        std::vector<std::string> extra;
        std::vector<std::string> active;
    };
    // The names in extra join the skill the racer already has. Within a group only the highest
    // rank stays, other groups add to it, and a name without a row is dropped. The last case
    // passes 4 before 3 and gets 3 before 4, so the result does not follow the order of the input.
    const Case cases[] = {
        {{}, {"RacingSkills_1"}},
        {{"RacingSkills_3"}, {"RacingSkills_3"}}, // rank 2 beats rank 1
        {{"NoSuchSkill", "RacingSkills_2"}, {"RacingSkills_1", "RacingSkills_2"}},
        {{"RacingSkills_4", "RacingSkills_3"}, {"RacingSkills_3", "RacingSkills_4"}}, // group order
    };
    auto r = Racer("Character_1", 1);
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // The list goes in by pointer and has to live through the call; the racer itself is not
        // changed, so one racer serves all the cases.
        for (const RacingSkillsData* s : r->GetActiveSkills(&c.extra)) {
            got.push_back(s->ID());
        }
        EXPECT_EQ(got, c.active) << (c.extra.empty() ? "" : c.extra.front());
    }
}

TEST_F(SampleRacers, ASampleQuestFillsItsOpponentsFromTheSeed) {
    // Fills a grid of the given size for a quest and returns the ids by slot, with "-" for an
    // empty one. Each call makes its own streams from the seed, so nothing is carried over from an
    // earlier call.
    auto fill = [](const char* questId, int count, int seed) {
        const SportsQuestData* quest = SportsQuestDataManager::Instance().GetData(questId, true);
        EXPECT_NE(quest, nullptr);
        std::vector<std::shared_ptr<CharacterItem>> racers(static_cast<std::size_t>(count));
        racers[0] = CharacterItem::Create();
        // Slot 0 is the caller's to fill. Its id is not that of any opponent, so the player
        // excludes no one from the draw and can be recognised in the result.
        racers[0]->ID = "player";
        ZUProto::RaceRandomStreams streams(seed, 1, count);
        quest->PopulateOpponents(racers, streams.Race());
        std::vector<std::string> ids;
        for (const auto& r : racers) {
            ids.push_back(r ? r->ID : "-");
        }
        return ids;
    };
    // The first wave fills the slots after the player's, in order.
    EXPECT_EQ(fill("Q_B1_CH1_N2", 3, 7), (std::vector<std::string>{"player", "Character_1", "Character_2"}));
    // Past the wave, the group's loadouts of other superstars: the rookie's group is racing.
    EXPECT_EQ(fill("Q_B1_CH1_N1", 4, 7),
              (std::vector<std::string>{"player", "Character_1", "Character_2", "Character_2"}));
    // Every sample quest is filled twice from the same seed and compared with itself. This covers
    // repeatability for all the rows, without fixing which opponents they get.
    for (const auto& row : SportsQuestDataManager::Instance().GetDatabase()) {
        EXPECT_EQ(fill(row->ID().c_str(), 5, 3), fill(row->ID().c_str(), 5, 3)) << row->ID();
    }
}

// A quest of fixture rows over the sample loadouts and groups.
std::unique_ptr<SportsQuestData> Quest(const char* json) {
    // The quest stands on its own and is not entered in the quest table, but the leagues, loadouts
    // and groups it names are still looked up in the loaded sample tables.
    auto quest = std::make_unique<SportsQuestData>();
    FromJson(Parse(json).as_object(), *quest);
    return quest;
}

TEST_F(SampleRacers, TheGroupsLoadoutsAreShuffledByTheRulesStream) {
    auto quest = Quest(R"({"QuestID": "Q_Fix", "a0": "B1_CH1", "opc": 2, "lg": "LG_B1"})");
    std::set<std::vector<std::string>> orders;
    for (int seed = 1; seed <= 40; ++seed) {
        std::vector<std::shared_ptr<CharacterItem>> a(3), b(3);
        // Two streams from one seed, one for each fill. Sharing a single stream would let the
        // first fill use up draws and change the second.
        Engine::RandomStream first(seed), second(seed);
        quest->PopulateOpponents(a, first);
        quest->PopulateOpponents(b, second);
        // All four are checked before their ids are read, since an unfilled slot is a null
        // pointer.
        ASSERT_TRUE(a[1] && a[2] && b[1] && b[2]);
        EXPECT_EQ(a[1]->ID, b[1]->ID);
        EXPECT_EQ(a[2]->ID, b[2]->ID);
        EXPECT_NE(a[1]->ID, a[2]->ID);
        // The fill leaves the player's slot alone even when it is empty.
        EXPECT_EQ(a[0], nullptr);
        orders.insert({a[1]->ID, a[2]->ID});
    }
    // The group offers two superstars, so two orders are possible. Seeing both among 40 seeds
    // shows that the stream really decides the order.
    EXPECT_EQ(orders.size(), 2u);
}

TEST_F(SampleRacers, AQuestWithoutOpponentsToDrawFromLeavesSlotsEmpty) {
    struct Case {
        const char* quest;
        const char* log;
        std::vector<bool> filled;
    };
    // There are two places to fill beside the player's. One named loadout and no group fills the
    // first and leaves the second empty with a message; a quest with neither leaves both empty;
    // two named loadouts fill both, so no group is needed and nothing is logged.
    const Case cases[] = {
        {R"({"QuestID": "Q_NoGroup", "a0": "B1_CH1", "b": ["LO_B1_Rookie"]})",
         "Quest Q_NoGroup needs either a loadout group, or for all of its opponents to be manually specified",
         {false, true, false}},
        {R"({"QuestID": "Q_NoLeague", "a0": "Nowhere"})",
         "Quest Q_NoLeague needs either a loadout group",
         {false, false, false}},
        {R"({"QuestID": "Q_Full", "a0": "B1_CH1", "b": ["LO_B1_Rookie", "LO_B1_Rival"]})",
         "",
         {false, true, true}},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, so a message from one quest cannot satisfy or spoil the check
        // of the next.
        Engine::LogCapture log;
        std::vector<std::shared_ptr<CharacterItem>> racers(3);
        Engine::RandomStream rules(1);
        Quest(c.quest)->PopulateOpponents(racers, rules);
        std::vector<bool> filled;
        for (const auto& r : racers) {
            filled.push_back(bool(r));
        }
        EXPECT_EQ(filled, c.filled) << c.quest;
        // An empty text stands for a case that must not log the message.
        if (*c.log) {
            EXPECT_TRUE(log.Contains(c.log)) << c.quest;
        } else {
            EXPECT_FALSE(log.Contains("needs either")) << c.quest;
        }
    }
}

TEST_F(SampleRacers, AQuestWhoseLeagueDoesNotResolveIsReported) {
    Engine::LogCapture log;
    Quest(R"({"QuestID": "Q_Lost", "a0": "Nowhere", "g0": "BattleBackgrounds_1"})")->Validate();
    EXPECT_TRUE(log.Contains("DATA ERROR: quest league does not exist: Nowhere"));
    // The second capture starts empty, so the error reported for the first quest does not count
    // against this one.
    Engine::LogCapture clean;
    Quest(R"({"QuestID": "Q_Home", "a0": "B1_CH1", "g0": "BattleBackgrounds_1"})")->Validate();
    EXPECT_FALSE(clean.Contains("DATA ERROR"));
}

TEST_F(SampleRacers, AGroupOfOnlyRacingSuperstarsIsUsedWhole) {
    // Both of the group's superstars are racing already: a warning, then the whole group.
    auto quest =
        Quest(R"({"QuestID": "Q_Dup", "a0": "B1_CH1", "b": ["LO_B1_Rookie", "LO_B1_Rival"], "lg": "LG_B1"})");
    // Five slots: the player's, two for the named loadouts, and two that are left for the group.
    std::vector<std::shared_ptr<CharacterItem>> racers(5);
    Engine::RandomStream rules(9);
    Engine::LogCapture log;
    quest->PopulateOpponents(racers, rules);
    EXPECT_TRUE(
        log.Contains("QuestLoadoutGroup LG_B1 contains entirely duplicate characters for quest Q_Dup"));
    for (std::size_t i = 1; i < racers.size(); ++i) {
        EXPECT_TRUE(racers[i]) << i;
    }
    // Using the whole group still gives each of its two superstars once before any repeats, so the
    // last two slots differ.
    EXPECT_NE(racers[3]->ID, racers[4]->ID);
}

} // namespace

namespace {

TEST_F(SampleRacers, TheCurrentQuestOfAQuestLineIsASportsRow) {
    // Before a player exists there is no progress to read, and the answer is null, not a failure.
    EXPECT_EQ(SportsQuestDataManager::Instance().GetCurrentPVESimpleData(), nullptr);
    auto* player = Engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoScript>();
    // Unlocking the first league of the line is enough: with no game played yet, the current quest
    // is the first one of that league.
    player->SaveData.PVEProgressionData.AddUnlockedLeague(0, "PVE_Simple");
    SportsQuestData* current = SportsQuestDataManager::Instance().GetCurrentPVESimpleData();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->ID(), "Q_FTUE_001");
}

// The sample's league table holds two leagues of the simple line, the race's first: the
// basketball season is the one whose games name a game type, not the line's first league.
TEST_F(SampleRacers, TheBasketballSeasonIsTheSimpleLeagueWhoseGamesAreBasketballGames) {
    auto* player = Engine::GameObject::Create("PlayerInfo")->AddComponent<PlayerInfoScript>();
    player->SaveData.PVEProgressionData.AddUnlockedLeague(0, "PVE_Simple");
    // Both leagues are unlocked in the save, so the two lookups below differ by the league they
    // choose and not by what the player has reached.
    player->SaveData.PVEProgressionData.AddUnlockedLeague(0, "BB_Season");
    SportsQuestData* line = SportsQuestDataManager::Instance().GetCurrentPVESimpleData();
    SportsQuestData* season = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    // Checked together before either is dereferenced, as a lookup that finds no league gives null.
    ASSERT_TRUE(line && season);
    EXPECT_EQ(line->ID(), "Q_FTUE_001") << "the race's game";
    EXPECT_EQ(season->ID(), "Q_BB_01");
    EXPECT_TRUE(season->NamesGameType());
    EXPECT_FALSE(line->NamesGameType());
}

} // namespace

namespace {

// Runs in a bare world without the sample tables, since seating the driver needs only the objects
// handed to SetupCar.
TEST(RacingCarModel, TheDriverSitsOnTheCarsSpawnPoint) {
    Engine::Testing::World world;
    Engine::GameObject* car = Engine::GameObject::Create("car");
    auto* references = car->AddComponent<ZUProto::RacingGameVehicleReferences>();
    Engine::GameObject* seat = Engine::GameObject::Create("seat");
    seat->transform()->SetParent(car->transform(), false);
    references->CharacterSpawnPoint.Reset(seat->transform());
    Engine::GameObject* driver = Engine::GameObject::Create("driver");
    // Starts away from the origin, so the zero position checked later must have been set when the
    // driver was put on the seat.
    driver->transform()->SetLocalPosition({3, 4, 5});
    auto* animator = driver->AddComponent<Engine::Animator>();
    auto* model = Engine::GameObject::Create("model")->AddComponent<RacingCarModelScript>();
    auto racer = CharacterItem::Create();
    // The list holds the car first and the driver second. The animator is found on the driver and
    // handed to the car's references.
    model->SetupCar(racer, {car, driver});
    EXPECT_EQ(model->characterItem, racer);
    EXPECT_EQ(references->CharacterAnimator(), animator);
    EXPECT_EQ(driver->transform()->parent(), seat->transform());
    EXPECT_EQ(driver->transform()->localScale(), (Engine::Vector3{0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(driver->transform()->localPosition(), (Engine::Vector3{0, 0, 0}));
    const Engine::Quaternion turned = Engine::Quaternion::Euler(90, 0, 0);
    // A turn about the x axis alone leaves y and z at 0, so x and w, both about 0.707 here, are
    // enough to tell it.
    EXPECT_FLOAT_EQ(driver->transform()->localRotation().x, turned.x);
    EXPECT_FLOAT_EQ(driver->transform()->localRotation().w, turned.w);
    // Without a driver nothing is assembled.
    model->SetupCar(nullptr, {car});
    EXPECT_EQ(references->CharacterAnimator(), animator);
}

// The driver's animator takes its own copy of the driver controller, then its own clip package on
// top of that copy; the shared controller is left as it was.
TEST(RacingCarModel, TheDriversPackageLoadsIntoItsOwnCopyOfTheDriverController) {
    Engine::Testing::World world;
    Engine::GameObject* car = Engine::GameObject::Create("car");
    car->AddComponent<ZUProto::RacingGameVehicleReferences>();
    Engine::GameObject* driver = Engine::GameObject::Create("driver");
    auto* animator = driver->AddComponent<Engine::Animator>();
    auto* package = driver->AddComponent<CharAnimPackage>();
    package->win = "rook_win";
    package->idle1_a = "rook_idle";
    const RacingCarModelScript::Controllers controllers = RacingCarModelScript::MakeControllers(nullptr);
    // The shared controller gets clips and overrides that partly overlap the package: both name
    // win, only the controller names lose, and only the package names idle1_a.
    controllers.driver->baseClips = {"win", "lose", "idle1_a"};
    controllers.driver->OverrideClip("lose", "shared_lose");
    controllers.driver->OverrideClip("win", "shared_win");
    auto* model = Engine::GameObject::Create("model")->AddComponent<RacingCarModelScript>();
    model->SetupCar(CharacterItem::Create(), {car, driver}, controllers.car, controllers.driver);
    EXPECT_EQ(animator->baseClips, (std::vector<std::string>{"win", "lose", "idle1_a"}));
    // This shows the order of loading. The package replaces win, lose survives from the controller
    // and idle1_a is added. The package loaded first would leave shared_win in place.
    const std::map<std::string, std::string> want{
        {"idle1_a", "rook_idle"}, {"lose", "shared_lose"}, {"win", "rook_win"}};
    EXPECT_EQ(animator->clipOverrides(), want);
    EXPECT_EQ(controllers.driver->clipOverrides().at("win"), "shared_win")
        << "the package changes the copy only";
    // These names come from MakeControllers itself, as the test sets none for the car, so they
    // also show that setting up the driver left the car's controller alone.
    EXPECT_EQ(controllers.car->baseClips,
              (std::vector<std::string>{"stand", "drive", "dash_start", "dash_loop", "dash_end"}));
}

} // namespace
