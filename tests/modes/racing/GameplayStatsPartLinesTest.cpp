// The stat panels' part lines: one line per equipped part whose base boost raises a shown stat,
// with what it adds; stock parts, boosts on stats the panel does not show and parts without a
// boost make none, and a second fill replaces the first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterStatsDataManager.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "roster/stats/GameplayStatsDisplayScript.h"
#include "support/TableRows.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"

namespace {

// Text is handed back as a TextLabel pointer, which is what the row's label references are reset
// with below.
Engine::TextLabel* Label(const char* name, Engine::Transform* parent) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Engine::Text>();
}

// Builds a stats panel over three small tables that chain by ID: a part's c0 names a boost, and
// the start of the boost's BuffType names a stat. W_Engine leads to B_Power, then Power_Abs, then
// the stat Power. The tables are loaded before the panel exists, so a new part needs its row here
// as well as a slot in the test.
struct Panel {
    Panel() {
        TableRows::Reload(CharacterStatsDataManager::Instance(), R"([
            {"ID": "Power", "DisplayName": "!!STAT_POWER", "ForDisplay": "1"},
            {"ID": "Acceleration", "DisplayName": "!!STAT_ACCEL", "ForDisplay": "1"},
            {"ID": "TopSpeed", "DisplayName": "!!STAT_TOP_SPEED", "ForDisplay": false}])");
        // TurboTime has no row in the stat table above, so B_Turbo is a real boost with no shown
        // stat to land on. The _Abs and _Perc endings decide whether the amount is printed plain
        // or with a percent sign.
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "B_Power", "Type": "ConditionLimited", "BuffType": "Power_Abs", "BoostResultValue1": "2.35"},
            {"ID": "B_Accel", "Type": "ConditionLimited", "BuffType": "Acceleration_Perc", "BoostResultValue1": "12.5"},
            {"ID": "B_Turbo", "Type": "ConditionLimited", "BuffType": "TurboTime_Abs", "BoostResultValue1": "0.1"}])");
        // W_Bare has no c0 at all, which is the case of a part without a boost.
        TableRows::Reload(WeaponDataManager::Instance(), R"([
            {"ID": "W_Engine", "a5": "Red", "fam1": "Engine", "a6": "1", "a7": "10", "c0": "B_Power"},
            {"ID": "W_Exhaust", "a5": "Red", "fam1": "Exhaust", "a6": "1", "a7": "10", "c0": "B_Turbo"},
            {"ID": "W_Wheels", "a5": "Red", "fam1": "Wheels", "a6": "1", "a7": "10", "c0": "B_Accel"},
            {"ID": "W_Bare", "a5": "Red", "fam1": "Wheels", "a6": "1", "a7": "10"}])");
        auto* holder = Engine::GameObject::Create("Stats");
        panel = holder->AddComponent<GameplayStatsDisplayScript>();
        panel->containerObject.Reset(Engine::GameObject::Create("Rows", holder->transform()));
        panel->partLinesContainer.Reset(Engine::GameObject::Create("PartLines", holder->transform()));
        // This row is the template for the part lines. It hangs under the holder and not under
        // PartLines, so Lines() never counts it.
        auto* row = Engine::GameObject::Create("StatRow", holder->transform());
        auto* item = row->AddComponent<GameplayStatsDisplayItemScript>();
        auto* name = Engine::GameObject::Create("NameGroup", row->transform());
        item->NameGroupObj.Reset(name);
        item->statNameText.Reset(Label("Name", name->transform()));
        item->statAmtText.Reset(Label("Amount", row->transform()));
        item->statDeltaText.Reset(Label("Delta", row->transform()));
        // The template is switched off, so a line copied from it has to be switched on by the
        // fill; the first test checks activeSelf for that reason.
        row->SetActive(false);
        panel->statItem.Reset(item);
        // The callback captures this and the journey signal is reached through a static call, so
        // the destructor has to unsubscribe or later journey lines would write into a destroyed
        // vector.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
    }
    ~Panel() { Engine::Journey::lineLogged().Unsubscribe(token); }

    // Walks the direct children in child order, so lines[0] is the first line the fill made.
    // Children without the row script are passed over.
    std::vector<GameplayStatsDisplayItemScript*> Lines() const {
        std::vector<GameplayStatsDisplayItemScript*> out;
        for (auto* child : panel->partLinesContainer->transform()->children()) {
            if (auto* line = child->gameObject()->GetComponent<GameplayStatsDisplayItemScript>()) {
                out.push_back(line);
            }
        }
        return out;
    }

    // Declared first, so the world stands before the constructor body creates objects and goes
    // last, after the destructor body has unsubscribed.
    Engine::Testing::World world;
    GameplayStatsDisplayScript* panel = nullptr;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token = 0;
};

TEST(GameplayStatsWeaponLines, EachEquippedPartOnAShownStatAddsOneLine) {
    Panel w;
    CharacterItem racer;
    racer.WeaponSet = CharacterItem::CreateBlankWeaponSet();
    // The test writes slots 0 to 2 directly, so a shorter blank set must stop it here.
    ASSERT_GE(racer.WeaponSet.size(), 3u);
    racer.WeaponSet[0] = std::make_shared<WeaponItem>("W_Engine", 1.0f, 0, false);
    racer.WeaponSet[1] = std::make_shared<WeaponItem>("W_Exhaust", 1.0f, 0, false); // turbo: not shown
    racer.WeaponSet[2] = std::make_shared<WeaponItem>("W_Wheels", 1.0f, 0, false);
    w.panel->PopulatePartLines(racer);
    auto lines = w.Lines();
    // Three parts are equipped but the exhaust makes no line, so lines[1] belongs to the wheels in
    // slot 2: line and slot numbers differ.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->statNameText->text(), OrvCore::OrvLocalization::Get("!!STAT_POWER"));
    // 2.35 is shown to one decimal as 2.4. The float nearest to 2.35 lies slightly below it and
    // would print as 2.3 if formatted directly, so a change of number type or rounding shows up
    // here.
    EXPECT_EQ(lines[0]->statAmtText->text(), "+2.4");
    EXPECT_EQ(lines[1]->statNameText->text(), OrvCore::OrvLocalization::Get("!!STAT_ACCEL"));
    EXPECT_EQ(lines[1]->statAmtText->text(), "+12.5%");
    EXPECT_TRUE(lines[0]->gameObject()->activeSelf());
    // The journey names the part and stat by ID and not by localized name, so these strings do not
    // depend on the language.
    EXPECT_EQ(w.journey, (std::vector<std::string>{"stats part W_Engine Power +2.4",
                                                   "stats part W_Wheels Acceleration +12.5%"}));

    // A later fill replaces the lines; a part without a boost and an empty slot make none.
    racer.WeaponSet[0].reset();
    // Slot 1 still holds the exhaust, so this fill meets an empty slot, a boost on an unshown stat
    // and a part without a boost at once.
    racer.WeaponSet[2] = std::make_shared<WeaponItem>("W_Bare", 1.0f, 0, false);
    w.panel->PopulatePartLines(racer);
    EXPECT_TRUE(w.Lines().empty());
    EXPECT_EQ(GameplayStatsDisplayScript::PartLineStat(WeaponItem("W_Engine", 1.0f, 0, false))->ID(), "Power");
    // W_Missing has no row in the part table, and the lookup answers null for it.
    EXPECT_EQ(GameplayStatsDisplayScript::PartLineStat(WeaponItem("W_Missing", 1.0f, 0, false)), nullptr);
}

// A stat row's bars scale to the stat and its preview; a tap shows the stat's tip at the row.
TEST(StatRows, BarsScaleToTheirAmountsAndATapShowsTheStatsTip) {
    Engine::Testing::World world;
    using Item = GameplayStatsDisplayItemScript;
    auto* row = Engine::GameObject::Create("Row")->AddComponent<Item>();
    row->statBarFill.Reset(Engine::GameObject::Create("Fill", row->transform())->AddComponent<Engine::Image>());
    row->previewBarFill.Reset(Engine::GameObject::Create("Preview", row->transform())->AddComponent<Engine::Image>());
    row->setFill(0.25f, 0.75f);
    EXPECT_FLOAT_EQ(row->statBarFill->transform()->localScale().x, 0.25f);
    EXPECT_FLOAT_EQ(row->previewBarFill->transform()->localScale().x, 0.75f);
    EXPECT_FLOAT_EQ(row->statBarFill->transform()->localScale().y, 1.0f) << "only the width changes";
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<Item>();
    bare->setFill(0.5f, 0.5f); // a row without bars has nothing to scale

    row->OnClick(); // without a tip controller nothing shows
    UIToolTipController* tips = PopupLayouts::BuildToolTip(nullptr);
    // The controller exists now, but the row has neither a tip text nor a tip root yet.
    row->OnClick();
    EXPECT_FALSE(tips->IsActive()) << "no text, no tip";
    row->toolTipRoot.Reset(Engine::GameObject::Create("TipRoot", row->transform()));
    row->SetToolTipText("!!STAT_POWER_TIP");
    row->OnClick();
    EXPECT_TRUE(tips->IsActive());
    // The row was given a localization key; the controller must hold the looked-up text.
    EXPECT_EQ(tips->textOrigin, OrvCore::OrvLocalization::Get("!!STAT_POWER_TIP"));
}

} // namespace
