// The racer's tables in the sample data set: loaded with the rest in their dependency order, with
// no data error, answering what the race reads; and bad rows in them stopping the load with the
// "DATA ERROR" popup while the log names the row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SampleRows.h"
#include "TableTestWorld.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/scripts/PassiveTriggerScriptDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "gear/levels/XPTableDataManager.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateDataManager.h"
#include "gear/boosts/BoostDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "roster/racers/RacingSkillsDataManager.h"
#include "tutorial/table/TutorialDataManager.h"

namespace {

using TableTest::RepoBlueprints;
using TableTest::TableWorld;

void UnloadTables() {
    for (const auto& row : TableTest::SampleRows()) {
        row.table->Unload();
    }
    for (OrvCore::IDataManager* t : std::initializer_list<OrvCore::IDataManager*>{
             &FeatureGateDataManager::Instance(), &MiscParams::Instance(),
             &LocalizationDataManager::Instance(), &RacingGameSettingsData::Instance()}) {
        t->Unload();
    }
}

// Loads the whole list; the tables in the order they finished.
std::vector<OrvCore::IDataManager*> LoadAll(TableWorld& w, bool& done) {
    std::vector<OrvCore::IDataManager*> order;
    CharacterGemDataManager::Instance();
    w.loading->StartRoutine(w.loading->LoadAll([&] { done = true; }));
    for (int i = 0; i < 1000 && !done && !w.loading->WasInterrupted(); ++i) {
        w.world.Step();
        for (OrvCore::IDataManager* t : w.loading->LoadableList) {
            if (t && t->IsLoaded() && std::find(order.begin(), order.end(), t) == order.end()) {
                order.push_back(t);
            }
        }
    }
    return order;
}

} // namespace

TEST(RacerTables, TheSampleTablesLoadInTheirOrderAndAnswerTheRace) {
    UnloadTables();
    TableWorld w;
    w.UseBlueprintFolder(RepoBlueprints());
    Engine::LogCapture log;
    bool done = false;
    const std::vector<OrvCore::IDataManager*> order = LoadAll(w, done);
    ASSERT_TRUE(done);
    EXPECT_TRUE(w.downloader->Messages().empty());
    EXPECT_FALSE(log.Contains("DATA ERROR"));
    EXPECT_FALSE(log.Contains("deprecated"));
    // The two sample racers share their era and are linked to each other.
    auto& links = WrestlerLinksDataManager::Instance();
    EXPECT_TRUE(links.IsSSHasLink("SSGroup_1", "Era_Modern"));
    EXPECT_TRUE(links.IsSSHasLink("SSGroup_2", "Shatter_GaragePartners"));
    ASSERT_TRUE(links.GetSSListForCategory("SSGroup_2", SSLinkCategory::Era));
    EXPECT_EQ(links.GetSSListForCategory("SSGroup_2", SSLinkCategory::Era)->size(), 2u);

    auto at = [&](OrvCore::IDataManager& table) {
        return static_cast<int>(std::find(order.begin(), order.end(), &table) - order.begin());
    };
    // The parts follow the effects, racing skills and currencies, and register the level curves;
    // the passive tables load after them and take the effects' passive abilities then.
    const std::vector<OrvCore::IDataManager*> parts = {
        &TrainerBuffDescDataManager::Instance(),      &WeaponEffectDataManager::Instance(),
        &RacingSkillsDataManager::Instance(),         &WeaponDataManager::Instance(),
        &PassiveTriggerScriptDataManager::Instance(), &PassiveAbilityDataManager::Instance(),
        &WeaponLevelDataManager::Instance()};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        EXPECT_LT(at(*parts[i - 1]), at(*parts[i])) << parts[i]->TypeName();
    }
    // The skins load after the superstar groups and link their looks to them.
    EXPECT_LT(at(CurrencyDataManager::Instance()), at(SkinDataManager::Instance()));
    EXPECT_LT(at(SSGroupDataManager::Instance()), at(SkinDataManager::Instance()));
    EXPECT_LT(at(SSGroupDataManager::Instance()), at(CharacterDataManager::Instance()));
    EXPECT_LT(at(CharacterDataManager::Instance()), at(CharacterLevelDataManager::Instance()));
    EXPECT_LT(at(TrainerBuffDescDataManager::Instance()), at(TrainerDataManager::Instance()));
    EXPECT_LT(at(BoostDataManager::Instance()), at(RPSDataManager::Instance()));

    // Two groups at three rarities on the ten-level curve.
    for (const char* id : {"SSGroup_1", "SSGroup_2"}) {
        const SSGroupData* group = SSGroupDataManager::Instance().GetData(id);
        for (int rarity = 1; rarity <= 3; ++rarity) {
            const CharacterData* row = group->GetCharacterByRarity(rarity);
            ASSERT_NE(row, nullptr) << id << " " << rarity;
            EXPECT_EQ(row->Rarity(), rarity);
            EXPECT_EQ(CharacterLevelDataManager::Instance().GetMaxLevel(row->CostCurve), 10);
            EXPECT_FALSE(row->GetClassID().empty());
        }
        EXPECT_EQ(group->SkinVisuals.front(), group->DefaultSkinData());
    }
    EXPECT_EQ(SSGroupDataManager::Instance().GetData("SSGroup_1")->SkinVisuals.size(), 3u);
    EXPECT_EQ(XPTableDataManager::GetLevelCeiling(), 20);
    // Three parts with their base boosts, effects and a skill.
    for (const char* id : {"Weapon_Engine_1", "Weapon_Exhaust_1", "Weapon_Wheels_1"}) {
        const WeaponData* part = WeaponDataManager::Instance().GetData(id);
        EXPECT_NE(BoostDataManager::Instance().GetData(part->BaseBoostID, true), nullptr) << id;
        ASSERT_FALSE(part->WeaponEffects.empty()) << id;
        EXPECT_NE(part->WeaponEffects[0].Effect, nullptr) << id;
    }
    const WeaponData* engine = WeaponDataManager::Instance().GetData("Weapon_Engine_1");
    ASSERT_EQ(engine->WeaponEffects.size(), 3u);
    EXPECT_NE(engine->WeaponEffects[2].Ability, nullptr);
    EXPECT_NE(engine->Skill, nullptr);
    EXPECT_EQ(WeaponLevelDataManager::Instance().GetXPToReachLevel(3), 300);
    // Trainers, skin boosts and the class triangle's racing boost.
    EXPECT_EQ(TrainerDataManager::Instance().GetActiveBuffsAsTrainer("SSGroup_1", 150, false).size(), 1u);
    EXPECT_EQ(SkinBoostsDataManager::Instance()
                  .GetActiveSkinBoosts("SSGroup_1", SkinDataManager::OwnedSkinCount(1))
                  .size(),
              1u);
    EXPECT_EQ(RPSDataManager::GetBoosts("Color_Red", "Color_Green").size(), 1u);
    EXPECT_EQ(RPSDataManager::Instance().GetStrongAgainstColor("Color_Red"), "Color_Green");
    UnloadTables();
}

// The first-run blocks as the race and the home need them: "Race1" stays active across the load
// into the race, each row the race starts ends after its step, and the block is bound to the
// first-run quest, which counts as the frontier; "Home1" starts on the home and ends the first run.
TEST(RacerTables, TheFirstRunBlocksFitTheFirstRaceAndTheHome) {
    UnloadTables();
    TableWorld w;
    w.UseBlueprintFolder(RepoBlueprints());
    bool done = false;
    LoadAll(w, done);
    ASSERT_TRUE(done);
    TutorialDataManager& table = TutorialDataManager::Instance();
    EXPECT_EQ(MiscParams::FtueBlocks(), (std::vector<std::string>{"Race1", "Home1"}));
    EXPECT_EQ(MiscParams::FtueLastBlocks(), (std::vector<std::string>{"Home1"}));
    EXPECT_NE(table.GetData(MiscParams::TutorialFirstID(), true), nullptr);

    const TutorialDataManager::TutorialBlock* race = table.GetDefaultBlock("Race1");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->PlayerLocation, "") << "the guidance starts it in the race by its quest";
    const QuestData* quest = QuestDataManager::Instance().GetData(race->QuestID, true);
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(race->QuestID, MiscParams::FirstFTUEQuest());
    EXPECT_EQ(quest->ForceToMainMenu(), 1);
    const TutorialState* load = table.GetData(race->StartState, true);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->PopupType, TutorialState::PopupTypeEnum::Stay);
    EXPECT_TRUE(load->ShouldEndFunctionCalls.empty());
    EXPECT_FALSE(load->EndState);
    const auto has = [](const std::vector<std::string>& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    // The rows the race starts (the last four at a QTE frozen in its green zone, which their tap
    // finishes) and the miss tips, each a block of its own that the race starts over at every miss.
    // Each holds the race until tapped and lets it go again: a row left paused would stop it for good.
    struct RaceRow {
        const char* id;
        const char* block;
        bool finishesQTE;
    };
    for (const RaceRow& r : std::vector<RaceRow>{{"Race1_LearnControls", "Race1", false},
                                                 {"Race1_StartTap", "Race1", false},
                                                 {"Race1_Slime", "Race1", false},
                                                 {"Race1_CorneringStart", "Race1", false},
                                                 {"Race1_Tap", "Race1", true},
                                                 {"Race1_CorneringEnd", "Race1", true},
                                                 {"QTETapGreen", "Race1", true},
                                                 {"QTETapMiss", "QTETapMiss", false},
                                                 {"ConditionalQTE_Miss1", "ConditionalQTE_Miss1", false},
                                                 {"ConditionalQTE_Miss2", "ConditionalQTE_Miss2", false}}) {
        const TutorialState* row = table.GetData(r.id, true);
        ASSERT_NE(row, nullptr) << r.id;
        EXPECT_EQ(row->Block, r.block) << r.id;
        EXPECT_EQ(row->ContinueThrough, TutorialState::ContinueThroughType::False) << r.id;
        EXPECT_EQ(row->PopupType, TutorialState::PopupTypeEnum::Dialog) << r.id;
        EXPECT_FALSE(row->EndState) << r.id;
        EXPECT_TRUE(has(row->EntryFunctionCalls, "PauseBattle") && has(row->EntryFunctionCalls, "PauseTime"))
            << r.id;
        EXPECT_TRUE(has(row->ExitFunctionCalls, "UnpauseBattle") && has(row->ExitFunctionCalls, "UnpauseTime"))
            << r.id;
        EXPECT_EQ(has(row->ExitFunctionCalls, "FinishQTE"), r.finishesQTE) << r.id;
        EXPECT_FALSE(row->Text.empty()) << r.id;
    }
    const TutorialState* finish = table.GetData("Race1_Finish", true);
    ASSERT_NE(finish, nullptr);
    EXPECT_TRUE(finish->EndState);

    const TutorialDataManager::TutorialBlock* home = table.GetDefaultBlock("Home1");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->PlayerLocation, "");
    EXPECT_EQ(home->QuestID, "") << "a quest would keep it from starting on the home";
    const TutorialState* tap = table.GetData("Home1_TapRace", true);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->EndState && tap->FTUE_EndState);
    EXPECT_EQ(tap->TargetCount(), 1);
    UnloadTables();
}

TEST(RacerTables, BadRowsStopTheLoadWithTheDataErrorAndTheLogNamesThem) {
    const struct {
        const char* file;
        const char* text;
        const char* logged;
    } cases[] = {
        {"db_Character.json", R"([{"ID": "Character_1", "e8": "SSGroup_1", "a0": "2"}])",
         "row 0 [Character_1]"},
        {"db_Character.json", R"([{"ID": "Character_1", "cat": "Color_Red"}])",
         "\"cat\" of character Character_1"},
        {"db_Character.json", R"([{"ID": "Character_1", "a9": "HardCurrency:x"}])", "row 0 [Character_1]"},
        {"db_XPTables.json", R"([{"A": "0", "B": "0"}, {"B": "1", "A": "2"}])", "level object 1, key \"A\""},
        {"db_Weapon.json", R"([{"ID": "Weapon_Engine_1", "fam1": "Engine"}])", "row 0 [Weapon_Engine_1]"},
        {"db_WeaponEffect.json", R"([{"ID": "E", "v0": -2}])", "db_WeaponEffect.json row 0 [E]"},
        {"db_WeaponLevels.json", R"([{"lvl": "1", "r": 1}])", "has no \"xp\""},
        {"db_Skins.json", R"([{"SkinID": "Skins_1", "Cost": "HardCurrency:lots"}])", "row 0 [Skins_1]"},
        {"db_Trainer.json", R"([{"ID": "T", "d": "Everyone"}])", "db_Trainer.json row 0 [T]"},
        {"db_SSGroup.json", R"([{"ID": "SSGroup_1", "b0": "Huge"}])", "row 0 [SSGroup_1]"},
        {"db_CharacterAdvantage.json", R"([{"ID": "Color_Red", "vs": "Color_Green", "bst": "Boost_RPS_Red"},
                                          {"ID": "Color_Red", "vs": "Color_Green", "bst": "Boost_RPS_Red"}])",
         "a second boost list"},
    };
    for (const auto& c : cases) {
        UnloadTables();
        TableWorld w;
        w.UseBlueprintFiles({{c.file, c.text}}, RepoBlueprints());
        Engine::LogCapture log;
        bool done = false;
        LoadAll(w, done);
        EXPECT_FALSE(done) << c.file;
        EXPECT_EQ(w.MessageBodies(),
                  std::vector<std::string>{std::string("DATA ERROR|Failed to Parse\nBlueprints/") + c.file +
                                           "|Restart"})
            << c.file;
        EXPECT_TRUE(log.Contains(c.logged)) << c.file << ": " << c.logged;
    }
    UnloadTables();
}
