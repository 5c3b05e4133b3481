// The classic effect scripts through the contract: made by their class names, fed the values of
// their rows, acting on the fighters (or the board) and handing the board back by the rules of
// their trigger type; a row the script cannot read is reported and the board still comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <array>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "content/OrvLODManager.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicSelection.h"
#include "ui/screens/ScreenLayout.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "collapse/powers/GXPowerScript.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

namespace {

using ClassicTest::ClassicBoard;
using PS = PZGame::PuzzleState;

// Two sides of fighters, the first active one of the other side the target.
class ScriptsGame : public IBattleGame {
public:
    // Raw pointers, index 0 the user's side and 1 the opponent's. The game owns none of them: they
    // belong to the fixture's fighters or to a test's locals. A test that puts a local fighter in
    // here sets the list back before it ends, because the game outlives the local.
    std::array<std::vector<PlayerState*>, 2> teams;
    int TeamCount() const override { return 2; }
    // The user's side holds the turn whatever a test fires. A script used for side 1 therefore
    // runs while the battle shows side 0, and the test of the computer's steal leans on that
    // difference.
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return usingAbility; }
    // Null means no ability is in use. A test points it at an ability to see how gems broken
    // meanwhile are accounted, and clears it again before it checks the ordinary case.
    AbilityState* usingAbility = nullptr;
    // The side is used as an index without a check, here and in the other team getters, so a
    // caller may pass 0 or 1 and nothing else. TeamExists gives that range.
    int GetTeamSize(int t) const override { return int(teams[std::size_t(t)].size()); }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
    std::vector<PlayerState*> GetTeamPlayers(int t) const override { return teams[std::size_t(t)]; }
    PlayerState* GetTeammate(int t, int i) const override { return teams[std::size_t(t)][std::size_t(i)]; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    // Builds a new list on each call, in team order, without the eliminated fighters. The order
    // matters because GetTeamTarget takes the front one; the list is empty once the whole side is
    // down.
    std::vector<PlayerState*> GetActivePlayers(int t) const override {
        std::vector<PlayerState*> active;
        for (PlayerState* p : teams[std::size_t(t)]) {
            if (!p->Eliminated()) {
                active.push_back(p);
            }
        }
        return active;
    }
    // A target set by the test wins as it is, with no look at its side or its health. Without one,
    // the attacker's side decides: an attacker of side 1 gets side 0's first active fighter. A
    // null attacker, or one without a type yet, counts as side 0 and so gets side 1's.
    PlayerState* GetCurrentTarget(const PlayerState* attacker) const override {
        return target ? target : GetTeamTarget(attacker && attacker->Type() ? attacker->Type()->Index() : 0);
    }
    // A target chosen by the test, else the other side's first active fighter.
    PlayerState* target = nullptr;
    // With two sides, 1 - team names the other one: 0 gives 1 and 1 gives 0. The result is null
    // when nobody there is still active.
    PlayerState* GetTeamTarget(int team) const override {
        const auto active = GetActivePlayers(1 - team);
        return active.empty() ? nullptr : active.front();
    }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
    // The interface wants a changeable owner from a const method. The cast is well defined as long
    // as the game object itself is not const, which holds for the fixture's member.
    StatusEffectOwner* GetTeamStatusEffects(int t) const override {
        return const_cast<StatusEffectOwner*>(&teamEffects[std::size_t(t)]);
    }
    std::array<StatusEffectOwner, 2> teamEffects;
};

// Sets up a whole small battle for one script at a time. A row T_x in the trigger table names the
// script and its values, a row AT_x in the ability table points to it, Give hands that ability to
// a fighter, and Fire runs its script. What a script did is then read from the fighters, the board
// and the puzzle state: a board handed back has left Play.
class ClassicScripts_ : public ClassicBoard {
protected:
    // The order matters: the script classes are registered and both tables loaded before any
    // ability is made from them, and the registry knows the game before a script can run.
    void SetUp() override {
        ClassicBoard::SetUp();
        ClassicScripts::RegisterAll();
        // Here "a0" is the script's class name and the "b" cells are its values, mostly in equal
        // pairs: T_Deal has 15 twice, and its test expects 100 - 15 = 85 HP. Pairs that differ
        // name two things, as in T_RedToBlue2, where "b2" is the colour looked for and "b3" the
        // colour it turns to. Several rows are meant to be unusable, such as T_ClearBad and
        // T_Recolour5.
        TableRows::Reload(TriggerScriptDataManager::Instance(), R"([
          {"ID": "T_Deal", "a0": "DealDamage", "b0": "15", "b1": "15"},
          {"ID": "T_Dodge", "a0": "Dodge", "b0": "100", "b1": "100", "b2": "2", "b3": "2"},
          {"ID": "T_Dodge0", "a0": "Dodge", "b0": "0", "b1": "0", "b2": "2", "b3": "2"},
          {"ID": "T_Counter", "a0": "Counter", "b0": "100", "b1": "100", "b2": "7", "b3": "7"},
          {"ID": "T_ClearPos", "a0": "ClearEffect", "b0": "100", "b1": "100", "b2": "Positive", "b3": "Positive", "b4": "1", "b5": "1"},
          {"ID": "T_ClearBad", "a0": "ClearEffect", "b0": "100", "b1": "100", "b2": "Sideways", "b3": "Sideways"},
          {"ID": "T_Both", "a0": "DoDamageToBoth", "b0": "30", "b1": "30", "b2": "50", "b3": "50"},
          {"ID": "T_Heal", "a0": "Heal", "b0": "0", "b1": "0", "b2": "10", "b3": "10", "b4": "1", "b5": "1", "b6": "0", "b7": "0"},
          {"ID": "T_Steal", "a0": "StealMPByColor", "b0": "5", "b1": "5", "b2": "Red", "b3": "Red"},
          {"ID": "T_Recolour5", "a0": "SwapGemColor", "b0": "5", "b1": "5", "b2": "Blue", "b3": "Blue"},
          {"ID": "T_Row", "a0": "DestroyRowIndex", "b0": "1", "b1": "1"},
          {"ID": "T_PickRow", "a0": "ChooseRowAndDestroy", "a2": "Pick <val1> row to break", "b0": "1", "b1": "1"},
          {"ID": "T_ShuffleArea", "a0": "ChooseAreaAndShuffle", "b0": "3", "b1": "3", "b2": "2", "b3": "2"},
          {"ID": "T_ShuffleCol", "a0": "ChooseShuffleColumn", "b0": "2", "b1": "2"},
          {"ID": "T_SwapRow", "a0": "ChooseSwapRow", "b0": "3", "b1": "3"},
          {"ID": "T_RandomShuffleRow", "a0": "RandomShuffleRow", "b0": "3", "b1": "3"},
          {"ID": "T_RandomSwapRow1", "a0": "RandomSwapRow", "b0": "1", "b1": "1"},
          {"ID": "T_Bottom", "a0": "ModifyBottomRows", "b0": "2", "b1": "2", "b2": "Multiplier", "b3": "Multiplier", "b4": "3", "b5": "3"},
          {"ID": "T_Area", "a0": "ModifyRandomArea", "b0": "3", "b1": "3", "b2": "3", "b3": "3", "b4": "Multiplier", "b5": "Multiplier", "b6": "2", "b7": "2"},
          {"ID": "T_Reshuffle", "a0": "ReshuffleGemBoard"},
          {"ID": "T_AreaSub", "a0": "ModifyRandomArea", "b0": "3", "b1": "3", "b2": "3", "b3": "3", "b4": "Submission", "b5": "Submission", "b6": "2", "b7": "2"},
          {"ID": "T_PickModify", "a0": "ChooseGemsAndModify", "b0": "2", "b1": "2", "b2": "Multiplier", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_PickRecolour", "a0": "ChooseGemsAndSwapColor", "b0": "2", "b1": "2", "b2": "Blue", "b3": "Blue"},
          {"ID": "T_PickRed", "a0": "ChooseGemsByColorAndDestroy", "b0": "2", "b1": "2", "b2": "Red", "b3": "Red"},
          {"ID": "T_PickRed0", "a0": "ChooseGemsByColorAndDestroy", "b0": "0", "b1": "0", "b2": "Red", "b3": "Red"},
          {"ID": "T_PickAny", "a0": "ChooseGemsAndDestroy", "b0": "2", "b1": "2"},
          {"ID": "T_PickAny0", "a0": "ChooseGemsAndDestroy", "b0": "0", "b1": "0"},
          {"ID": "T_PickRedBlue", "a0": "ChooseGemsByColorAndSwapColor", "b0": "1", "b1": "1", "b2": "Red", "b3": "Blue"},
          {"ID": "T_PickRedMod", "a0": "ChooseGemsByColorAndModify", "b0": "2", "b1": "2", "b2": "Red", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_PickModified", "a0": "ChooseModifiedGemAndDestroy", "b0": "1", "b1": "1"},
          {"ID": "T_PickRowMod", "a0": "ChooseRowAndModify", "b0": "1", "b1": "1", "b2": "Multiplier", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_PickColMod", "a0": "ChooseColumnAndModify", "b0": "2", "b1": "2", "b2": "Multiplier", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_AreaRecolour", "a0": "ChooseAreaAndSwapColor", "b0": "2", "b1": "2", "b2": "2", "b3": "2", "b4": "Blue", "b5": "Blue"},
          {"ID": "T_AreaRecolourWide", "a0": "ChooseAreaAndSwapColor", "b0": "9", "b1": "9", "b2": "1", "b3": "1", "b4": "Blue", "b5": "Blue"},
          {"ID": "T_AreaMod", "a0": "ChooseAreaAndModify", "b0": "2", "b1": "2", "b2": "2", "b3": "2", "b4": "Multiplier", "b5": "Multiplier", "b6": "2", "b7": "2"},
          {"ID": "T_ModBlue", "a0": "SwapModifiedGemColor", "b2": "Multiplier", "b3": "Blue"},
          {"ID": "T_ModBlue1", "a0": "SwapModifiedGemColor", "b0": "1", "b1": "1", "b2": "Multiplier", "b3": "Blue"},
          {"ID": "T_RedToBlue2", "a0": "SwapRandomGemsByColor", "b0": "2", "b1": "2", "b2": "Red", "b3": "Blue"},
          {"ID": "T_AreaBlue", "a0": "SwapColorRandomArea", "b0": "2", "b1": "2", "b2": "2", "b3": "2", "b4": "Blue", "b5": "Blue"},
          {"ID": "T_AreaBlueWide", "a0": "SwapColorRandomArea", "b0": "9", "b1": "9", "b2": "2", "b3": "2", "b4": "Blue", "b5": "Blue"},
          {"ID": "T_StealOther", "a0": "StealGems", "b0": "2", "b1": "2", "b2": "5", "b3": "5"},
          {"ID": "T_StealAny", "a0": "StealGems", "b0": "2", "b1": "2", "b2": "None", "b3": "None", "b4": "Manual", "b5": "Manual"},
          {"ID": "T_StealRed", "a0": "StealGems", "b0": "2", "b1": "2", "b2": "Red", "b3": "Red", "b4": "Manual", "b5": "Manual"},
          {"ID": "T_OnMatch", "a0": "AddModifierOnMatch", "b0": "4", "b1": "4", "b2": "Red", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_OnMatch5", "a0": "AddModifierOnMatch", "b0": "5", "b1": "5", "b2": "Red", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_Burn1", "a0": "Burning", "b0": "100", "b1": "100", "b2": "4", "b3": "4", "b4": "2", "b5": "2", "b6": "1", "b7": "1"},
          {"ID": "T_Burn2", "a0": "Burning", "b0": "100", "b1": "100", "b2": "4", "b3": "4", "b4": "2", "b5": "2", "b6": "5", "b7": "5"},
          {"ID": "T_TradeBoost", "a0": "ChangeMPByColorForDamageBoost", "b0": "3", "b1": "3", "b2": "Red", "b3": "Blue", "b4": "50", "b5": "50", "b6": "2", "b7": "2"},
          {"ID": "T_TradeHeal", "a0": "ChangeMPByColorForHeal", "b0": "-3", "b1": "-3", "b2": "Red", "b3": "Red", "b4": "4", "b5": "4", "b6": "2", "b7": "2"},
          {"ID": "T_Fill", "a0": "FillAbility", "b0": "3", "b1": "3", "b2": "Rainbow", "b3": "Rainbow"},
          {"ID": "T_Drain", "a0": "DepleteAbility", "b0": "3", "b1": "3", "b2": "Red", "b3": "Red"},
          {"ID": "T_FillBad", "a0": "FillAbility", "b0": "3", "b1": "3", "b2": "5", "b3": "5"},
          {"ID": "T_StatDown", "a0": "ActivateStatChangeEffect", "b0": "-20", "b1": "-20", "b2": "2", "b3": "2", "b4": "Offense", "b5": "Offense"},
          {"ID": "T_Stun0", "a0": "Stun", "b0": "2", "b1": "2", "b2": "0", "b3": "0"},
          {"ID": "T_CountUp", "a0": "IncreaseCountdown", "b0": "Owner", "b1": "Owner", "b2": "1", "b3": "1"},
          {"ID": "T_ModStrength", "a0": "ChangeModStrength", "b0": "Multiplier", "b1": "Multiplier", "b2": "2", "b3": "2"},
          {"ID": "T_GridShuffle", "a0": "ShuffleGemBoardGrid", "b0": "3", "b1": "3"},
          {"ID": "T_AreaShuffle", "a0": "ShuffleRandomArea", "b0": "3", "b1": "3", "b2": "2", "b3": "2"},
          {"ID": "T_AreaShuffleText", "a0": "ShuffleRandomArea", "b0": "Red", "b1": "Red", "b2": "2", "b3": "2"}
        ])");
        // The text begins with the opening bracket alone, so a length above 1 tells that a row is
        // already there and a comma is due. The closing bracket is added only when the table is
        // loaded.
        std::string rows = "[";
        // Every trigger a test passes to Give needs its name in this list, or there is no ability
        // row to make it from. A new T_ row in the table above therefore needs an entry here too.
        for (const char* id : {"T_Deal",           "T_Dodge",        "T_Dodge0",       "T_Counter",
                               "T_ClearPos",       "T_ClearBad",     "T_Both",         "T_Heal",
                               "T_Steal",          "T_Recolour5",    "T_Row",          "T_PickRow",
                               "T_ShuffleArea",    "T_ShuffleCol",   "T_SwapRow",      "T_RandomShuffleRow",
                               "T_RandomSwapRow1", "T_Bottom",       "T_Area",         "T_AreaSub",
                               "T_Reshuffle",      "T_PickModify",   "T_PickRecolour", "T_PickRed",
                               "T_PickRed0",       "T_PickAny",      "T_PickAny0",     "T_PickRedBlue",
                               "T_PickRedMod",     "T_PickModified", "T_StealOther",   "T_StealAny",
                               "T_StealRed",       "T_RedToBlue2",   "T_AreaBlue",     "T_AreaBlueWide",
                               "T_PickRowMod",     "T_PickColMod",   "T_AreaRecolour", "T_AreaRecolourWide",
                               "T_AreaMod",        "T_Burn1",        "T_Burn2",        "T_OnMatch",
                               "T_OnMatch5",       "T_ModBlue",      "T_ModBlue1",     "T_TradeBoost",
                               "T_TradeHeal",      "T_Fill",         "T_Drain",        "T_FillBad",
                               "T_StatDown",       "T_Stun0",        "T_CountUp",      "T_ModStrength",
                               "T_GridShuffle",    "T_AreaShuffle",  "T_AreaShuffleText"}) {
            // T_Deal becomes an ability with the ID "AT_Deal" whose "b4" names the trigger row
            // T_Deal. All of these abilities are Red, through "b1", which is why a Red meter trade
            // or drain finds them.
            rows += std::string(rows.size() > 1 ? "," : "") + R"({"ID": "A)" + std::string(id) + R"(", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "b4": ")" +
                    id + R"(", "c2": "false"})";
        }
        // The one ability that is not Red. It runs T_Deal's script as well, so a test can tell a
        // fill that reaches every colour from one that reaches Red. Give finds it by the name
        // "BlueDeal", since it puts the "A" in front.
        rows += R"(,{"ID": "ABlueDeal", "b0": "1", "b1": "Blue", "b2": "5", "b3": "5", "b4": "T_Deal", "c2": "false"})";
        TableRows::Reload(AbilityDataManager::Instance(), rows + "]");
        // The registry is how the scripts reach the game, and it is also the object their routines
        // run on, as the tests of the scene registry check.
        registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        registry->Register(&game);
        // One fighter for each side, at 100 of 100 HP, so that HP lost reads as a percentage too.
        // The fixture's array owns the fighter; the game's team list borrows it.
        for (int s = 0; s < 2; ++s) {
            fighters[std::size_t(s)] = PlayerState::Create(s);
            fighters[std::size_t(s)]->Init(OrvCore::PlayerType::FromIndex(s), nullptr);
            fighters[std::size_t(s)]->SetMaxHP(100);
            fighters[std::size_t(s)]->SetHP(100);
            game.teams[std::size_t(s)] = {fighters[std::size_t(s)].get()};
        }
        // Stands in for the battle's damage rules: no attack or defence stats, just HP taken away
        // and kept between 0 and the maximum. It returns what was really lost, not what was asked
        // for: 15 damage on a fighter with 10 HP leaves 0 and returns 10.
        AbilityTriggerScript::ApplyDamageHook = [](PlayerState*, PlayerState* target, int damage) -> std::optional<int> {
            const int before = target->HP();
            target->SetHP(std::clamp(before - damage, 0, target->MaxHP()));
            return before - target->HP();
        };
        // Passes the trigger type on to the classic rules, which decide whether the puzzle state
        // moves. Without this hook, the tests that look for the state leaving Play would have
        // nothing to see.
        AbilityTriggerScript::HandBackHook = [](ScriptTriggerType type) { ClassicScripts::ChangeGameState(type); };
    }
    // The hooks are static and the tables are single instances, so they outlive the fixture and
    // would be met by the next test. They are cleared before the base class takes its world down.
    void TearDown() override {
        AbilityTriggerScript::ApplyDamageHook = nullptr;
        AbilityTriggerScript::HandBackHook = nullptr;
        TriggerScriptDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }
    // A board and driver in Play, so that a hand-back shows as the state leaving Play.
    void BoardInPlay(const std::string& picture = "RGB/GBR/BRG") {
        // The picture makes the driver as well as the board, so PZGame::Instance() may be used
        // only after this line. The default picture is 3 x 3 and has no line of three, so nothing
        // matches by itself.
        board = BoardFromPicture(picture, true);
        PZGame::Instance()->SetPuzzleState(PS::Play, false);
    }
    // Adds to the fighter's abilities and does not replace earlier ones; a loop that counts or
    // fills meters has to clear the set first. The set holds pointers, so the returned reference
    // stays good when a later call makes the set grow, and ends when the set is cleared.
    AbilityState& Give(int side, const std::string& trigger) {
        PlayerState& owner = *fighters[std::size_t(side)];
        owner.AbilitySet.push_back(AbilityState::Create(&owner, std::make_shared<AbilityItem>("A" + trigger, false), false));
        return *owner.AbilitySet.back();
    }
    // Triggers the ability's script the way the driver does; whether the trigger read its row.
    bool Fire(AbilityState& ability, ScriptTriggerType type, bool* called = nullptr) {
        // EXPECT_NE records a failure but does not stop, and ASSERT_NE cannot be used in a
        // function that returns a value. The early return keeps a missing script from being
        // dereferenced below.
        AbilityTriggerScript* script = ability.GetTriggerScript();
        EXPECT_NE(script, nullptr);
        if (!script) {
            return false;
        }
        // The parameters are built from the ability's own trigger row, as for a real use. The
        // callback copies the pointer "called", not the flag, so the caller's flag has to live
        // until the callback has run; null means that the caller does not ask.
        auto values = ability.BuildParameterValues(type, ability.Item->TriggerScriptRow(), nullptr, std::nullopt, std::nullopt,
                                                   [called] {
                                                       if (called) {
                                                           *called = true;
                                                       }
                                                   });
        return script->TriggerWithCallback(values);
    }
    ScriptsGame game;
    // Belongs to its game object, as components do, so the fixture does not delete it.
    BattleSceneRegistry* registry = nullptr;
    std::array<std::unique_ptr<PlayerState>, 2> fighters;
    // Null until BoardInPlay runs, and not reset when a loop destroys the board. The next case has
    // to call BoardInPlay before it reads this again.
    PZGameBoard* board = nullptr;
};

TEST_F(ClassicScripts_, EveryClassIsMadeByItsName) {
    const std::vector<std::string>& names = ClassicScripts::Names();
    // A lower bound, so a new script can join the list without a change here, while a list that
    // shrinks is noticed.
    EXPECT_GE(names.size(), 43u);
    for (const std::string& name : names) {
        EXPECT_NE(AbilityTriggerScriptRegistry::Create(name), nullptr) << name;
    }
    // The loop above walks whatever the list gives, so a name dropped from the list would pass it
    // unseen. These names are written out to catch that, and Has asks the registry without making
    // an object.
    for (const char* name : {"Dodge", "Taunt", "Stun", "DealDamage", "Heal", "Burning", "FillAbility", "StealMPByColor",
                             "DestroyRowIndex", "DestroyRandomArea", "SwapGemColor", "ClearEffect", "ActivateStatChangeEffect"}) {
        EXPECT_TRUE(AbilityTriggerScriptRegistry::Has(name)) << name;
    }
}

// A script that acts only on the sides: its chance decides the effect, its trigger type whether
// the board is handed back.
TEST_F(ClassicScripts_, SideScriptsRollTheirChanceAndHandBackByTriggerType) {
    // "lands" is whether the fighter ends up with the dodge, "handsBack" whether the board left
    // Play. They are separate because they depend on different things, the chance and the trigger
    // type.
    struct Case {
        const char* trigger;
        ScriptTriggerType type;
        bool lands;
        bool handsBack;
    };
    // The chance is 100 or 0, so no roll is left to luck. Cases two and four both miss, yet the
    // active one hands the board back and the trap does not; cases one and three both land and
    // differ in the same way.
    for (const Case& c : {Case{"T_Dodge", ScriptTriggerType::ActiveAbility, true, true},
                          Case{"T_Dodge0", ScriptTriggerType::ActiveAbility, false, true},
                          Case{"T_Dodge", ScriptTriggerType::Countdown, true, false},
                          Case{"T_Dodge0", ScriptTriggerType::Trap, false, false},
                          Case{"T_Dodge", ScriptTriggerType::PassiveAbility, true, true}}) {
        BoardInPlay();
        // The fighters live through all the cases. Without this, the dodge gained in the first
        // case would still be there in the second, where a chance of 0 must leave none.
        fighters[0]->statusEffects().ClearStatusEffects(true, 99);
        AbilityState& ability = Give(0, c.trigger);
        // True even where the chance is 0: the result says that the row could be read, not that
        // the effect came about.
        EXPECT_TRUE(Fire(ability, c.type));
        EXPECT_EQ(fighters[0]->HasRecurringEffect(RecurringEffectInfo::Types::Dodge), c.lands) << c.trigger;
        EXPECT_EQ(PZGame::Instance()->GetPuzzleState() != PS::Play, c.handsBack) << c.trigger << " " << int(c.type);
        // The old board and driver have to be gone before the next case builds its own, because
        // the checks reach the driver through PZGame::Instance(). The step gives the world a frame
        // to finish the removal.
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(PZGame::Instance()->gameObject());
        world.Step();
    }
}

TEST_F(ClassicScripts_, ACounterHasNoEndAndDamageReachesTheTarget) {
    BoardInPlay();
    Fire(Give(0, "T_Counter"), ScriptTriggerType::ActiveAbility);
    const RecurringEffectInfo* counter = fighters[0]->FindRecurringEffect(RecurringEffectInfo::Types::Counter);
    ASSERT_NE(counter, nullptr);
    // A turn count of -1 stands for an effect without an end, so no passing turn can use it up.
    EXPECT_EQ(counter->turnsLeft, -1);
    // The strength from the row's "b2" travels in a std::any. The cast names the exact type:
    // anything but an int in there throws and fails the test.
    EXPECT_EQ(std::any_cast<int>(counter->effectCallbackParam), 7);
    Fire(Give(0, "T_Deal"), ScriptTriggerType::ActiveAbility);
    // T_Deal's 15 taken from 100 HP. No target is set, so the game gives the other side's first
    // active fighter.
    EXPECT_EQ(fighters[1]->HP(), 85);
}

TEST_F(ClassicScripts_, ClearEffectReadsItsTextInAnyCaseAndABadTextStillHandsBack) {
    BoardInPlay();
    // The dodge is put on the enemy directly, without a script. The assertion that follows makes
    // sure there is something to clear; otherwise the check after the script would pass on a
    // fighter that had no effect at all.
    fighters[1]->AddRecurringEffect(nullptr, 3, nullptr, {}, RecurringEffectInfo::Types::Dodge, false, false, false);
    ASSERT_TRUE(fighters[1]->HasRecurringEffect(RecurringEffectInfo::Types::Dodge));
    Fire(Give(0, "T_ClearPos"), ScriptTriggerType::ActiveAbility);
    EXPECT_FALSE(fighters[1]->HasRecurringEffect(RecurringEffectInfo::Types::Dodge)) << "\"Positive\" clears the enemy's";
    // The first script has already handed the board back. Without setting Play again, the last
    // check would pass on the state it left, whatever the row with the bad text did.
    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    Fire(Give(0, "T_ClearBad"), ScriptTriggerType::ActiveAbility);
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "the turn goes on";
}

TEST_F(ClassicScripts_, DamageToBothScoresNothingWhenTheSelfDamageWouldFinishTheOwner) {
    // The score is computed from the values alone, so no board is built and nothing is fired.
    AbilityState& both = Give(0, "T_Both");
    auto values = both.BuildParameterValues(ScriptTriggerType::ActiveAbility, both.Item->TriggerScriptRow(), nullptr,
                                            std::nullopt, std::nullopt, nullptr);
    fighters[0]->SetHP(50);
    // The script costs its owner 50 HP, which at 50 HP is exactly fatal, so the move is worth
    // nothing to the computer.
    EXPECT_EQ(both.GetTriggerScript()->CalcPriority(values), 0);
    fighters[0]->SetHP(51);
    // One HP more and the owner survives: the score is the damage dealt less the damage taken, 30
    // - 50 = -20. A negative score is a real rating here, different from the 0 above.
    EXPECT_EQ(both.GetTriggerScript()->CalcPriority(values), -20);
}

TEST_F(ClassicScripts_, HealPicksTheMostHurtAndCountsAFighterWithoutMaximumAsWhole) {
    BoardInPlay();
    auto extra = PlayerState::Create(0);
    extra->Init(OrvCore::PlayerType::User(), nullptr);
    extra->SetMaxHP(0);
    extra->SetHP(0);
    auto hurt = PlayerState::Create(0);
    hurt->Init(OrvCore::PlayerType::User(), nullptr);
    hurt->SetMaxHP(100);
    hurt->SetHP(40);
    game.teams[0] = {fighters[0].get(), hurt.get()};
    fighters[0]->SetHP(90);
    // The heal is 10 HP for one fighter. With 40 of 100 against 90 of 100 the choice is clear: the
    // hurt one goes to 50 and the other stays at 90.
    Fire(Give(0, "T_Heal"), ScriptTriggerType::ActiveAbility);
    EXPECT_EQ(hurt->HP(), 50);
    EXPECT_EQ(fighters[0]->HP(), 90);
    // The hurt fighter is a local and ends with this test, while the game lives on into the
    // teardown, so the list goes back to the fixture's own fighter.
    game.teams[0] = {fighters[0].get()};
}

TEST_F(ClassicScripts_, StealingMeterWithNothingToStealScoresTheBaseAndChangesNoMeter) {
    BoardInPlay();
    AbilityState& steal = Give(0, "T_Steal");
    AbilityState& theirs = Give(1, "T_Deal");
    // The case rests on an empty meter, so it is checked first: a new ability starts with nothing
    // filled.
    ASSERT_EQ(theirs.CostFilled, 0);
    auto values = steal.BuildParameterValues(ScriptTriggerType::ActiveAbility, steal.Item->TriggerScriptRow(), nullptr,
                                             std::nullopt, std::nullopt, nullptr);
    // The base alone: the amount that could be taken is added on top of it, and here that amount
    // is 0.
    EXPECT_EQ(steal.GetTriggerScript()->CalcPriority(values), AbilityTriggerScript::BASE_PRIORITY);
    Fire(steal, ScriptTriggerType::ActiveAbility);
    EXPECT_EQ(steal.CostFilled, 0);
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "the turn goes on without stamps";
}

// A meter trade pays its reward only when a meter really changed: a full enemy meter, an own
// meter below the price or a locked colour changes nothing and earns nothing.
TEST_F(ClassicScripts_, AMeterTradeRewardsOnlyAMeterThatChanged) {
    // "payer" names whose Red meter has to change and "meter" what it holds before. The reward
    // goes to side 0 in both trades, whichever side pays.
    struct Case {
        const char* trigger;
        int payer;  // the side whose Red meter pays the price
        float meter;
        bool locked;
        bool rewarded;
    };
    // All meters hold at most 5 and the amount traded is 3. The boost gives the enemy 3: a meter
    // at 0 can take them, one at 5 is full. The heal takes 3 from the owner: a meter at 5 can pay,
    // one at 2 cannot. The locked cases use a meter that would otherwise do, so the lock alone
    // explains the refusal.
    for (const Case& c : {Case{"T_TradeBoost", 1, 0, false, true}, Case{"T_TradeBoost", 1, 5, false, false},
                          Case{"T_TradeBoost", 1, 0, true, false}, Case{"T_TradeHeal", 0, 5, false, true},
                          Case{"T_TradeHeal", 0, 2, false, false}, Case{"T_TradeHeal", 0, 5, true, false}}) {
        BoardInPlay();
        // Give adds to the set, so the Red abilities of earlier cases would still be there and
        // could take part in the trade in place of the one watched.
        fighters[0]->AbilitySet.clear();
        fighters[1]->AbilitySet.clear();
        AbilityState& trade = Give(0, c.trigger);
        // In the heal trade the ability that is used also pays, out of its own meter. In the boost
        // trade the enemy gets an ability whose meter can be filled.
        AbilityState& payer = c.payer == 0 ? trade : Give(1, "T_Deal");
        payer.MaxFillAmount = 5;
        payer.CostFilled = c.meter;
        if (c.locked) {
            payer.isAbilityLockedCallback = [](GemType) { return true; };
        }
        // A reward from an earlier case stays on the fighter, so the test looks for growth from
        // this count and not for the mere presence of an effect.
        const std::size_t effects = fighters[0]->GetStatusEffects().size();
        EXPECT_TRUE(Fire(trade, ScriptTriggerType::ActiveAbility));
        EXPECT_EQ(fighters[0]->GetStatusEffects().size() > effects, c.rewarded) << c.trigger << " " << c.meter << " " << c.locked;
        // The exact comparison of floats is fine here: a meter nobody touched still holds the very
        // value written into it.
        EXPECT_EQ(payer.CostFilled != c.meter, c.rewarded) << c.trigger << " " << c.meter << " " << c.locked;
        EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "the turn goes on either way";
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(PZGame::Instance()->gameObject());
        world.Step();
    }
}

// Gems broken while an ability that makes no meter is in use fill nothing; silenced gems never do.
TEST_F(ClassicScripts_, GemsBrokenByAnAbilityThatMakesNoMeterFillNothing) {
    BoardInPlay("RRR/GBG/BGB");
    GemMatch match(false);
    for (int c = 0; c < 3; ++c) {
        match.Add(board->GetGridCell(c, 0));
    }
    // The plain case first: three red gems, no ability in use, a fill of 3. The zeros further down
    // mean something only against this.
    EXPECT_EQ(match.CalcAbilityFillAmount(GemType::Red), 3);
    AbilityState& deal = Give(0, "T_Deal");
    ASSERT_FALSE(deal.Item->Form()->GenerateMP);
    // From here on the game reports an ability in use, and the fill becomes 0 in each of the forms
    // asked: for side 0, for no side in particular, and as a fighter's total.
    game.usingAbility = &deal;
    EXPECT_EQ(match.CalcAbilityFillAmount(0, GemType::Red), 0);
    EXPECT_EQ(match.CalcAbilityFillAmount(GemType::Red), 0);
    Give(0, "T_Steal");
    EXPECT_EQ(match.CalcTotalAbilityFillAmount(*fighters[0]), 0.0f);
    game.usingAbility = nullptr;
    // The fighter now holds two Red abilities, T_Deal's and T_Steal's, and each counts the three
    // gems for itself: 3 + 3 = 6. The gems are not shared out between them.
    EXPECT_EQ(match.CalcTotalAbilityFillAmount(*fighters[0]), 6.0f) << "each red ability takes the three reds";
}

// A colour cell that holds a number: the row's error is reported, the callback runs and the board
// is handed back (it would otherwise wait in Play for an effect that never comes).
TEST_F(ClassicScripts_, ARowTheScriptCannotReadIsReportedAndTheBoardComesBack) {
    BoardInPlay();
    bool called = false;
    // "T_Recolour5" has the number 5 where its script expects the name of a colour. Fire returns
    // false, and the next line checks that whoever waits for the callback is not left waiting.
    EXPECT_FALSE(Fire(Give(0, "T_Recolour5"), ScriptTriggerType::ActiveAbility, &called));
    EXPECT_TRUE(called);
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play);
    // Leaving Play is not enough: a board left in UsingAbility would wait for an effect that was
    // never started.
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::UsingAbility);
}

// The row's value counts from 0, so "1" is the second row, YYP. Scoring may try the destruction on
// the board but has to undo it; firing then really marks the gems.
TEST_F(ClassicScripts_, RowIndexScoresItsRowAndDestroysItThroughTheBoard) {
    BoardInPlay("RGB/YYP/BRG");
    AbilityState& row = Give(0, "T_Row");
    auto values = row.BuildParameterValues(ScriptTriggerType::ActiveAbility, row.Item->TriggerScriptRow(), nullptr,
                                           std::nullopt, std::nullopt, nullptr);
    EXPECT_GE(row.GetTriggerScript()->CalcPriority(values), 0);
    EXPECT_EQ(board->Picture(), "RGB/YYP/BRG") << "scoring leaves the board as it was";
    Fire(row, ScriptTriggerType::ActiveAbility);
    EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), PS::UsingAbility);
    for (int c = 0; c < 3; ++c) {
        // Checked right after firing, without a step: the three gems are claimed at once, before
        // any of them is gone.
        EXPECT_TRUE(board->GetGridCell(c, 1)->block->willChange) << c;
    }
    // Both conditions are needed, no gem still on its way out and the ability's state left. The
    // limit of 600 makes a board that hangs fail the test instead of running forever.
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->destroyBlockCount == 0 &&
                                             PZGame::Instance()->GetPuzzleState() != PS::UsingAbility; }, 600));
}

// Eight rows of eight gems with no line of three but with a possible move. Each row is followed by
// a slash, so the gem at (column, row) stands at index row * 9 + column of the text. Many tests
// below name cells by this picture, such as the red gem at (1,0) and the black one at (0,0); a
// change here has to be followed there.
constexpr const char* kEight = "KRBGYPKR/BGYPKGBG/YPKRBGYP/BRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/BGYPKRBG";

// Counts the modifier whoever owns it. Missing cells and cells without a gem are passed over, so
// it may also be asked about a board with gaps.
int MultipliersInRow(const PZGameBoard& board, int row) {
    int n = 0;
    for (int c = 0; c < board.gridWidth; ++c) {
        const PZGameGridCell* cell = board.GetGridCell(c, row);
        n += cell && cell->block && cell->block->gemModifier() == GemModifier::Multiplier ? 1 : 0;
    }
    return n;
}

TEST_F(ClassicScripts_, TwoBottomRowsAreTheLastTwo) {
    BoardInPlay(kEight);
    board->QueueSpawnedGemType(GemType::Black);
    // Set off as a countdown, so the script does not take the turn as an active ability would.
    Fire(Give(0, "T_Bottom"), ScriptTriggerType::Countdown);
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->destroyBlockCount == 0 &&
                                             PZGame::Instance()->GetPuzzleState() != PS::UsingAbility; }, 600));
    for (int row = 0; row < 8; ++row) {
        // Row 0 is the top one, so the bottom two of eight are rows 6 and 7, with a multiplier on
        // all 8 of their gems and none anywhere above.
        EXPECT_EQ(MultipliersInRow(*board, row), row >= 6 ? 8 : 0) << row;
    }
}

// The area, modifier and parameters are taken when the ability is used: a second use that writes
// the shared fields before the first one's stamps are done does not change the first.
TEST_F(ClassicScripts_, ARandomAreaKeepsItsOwnSizeAndModifier) {
    // With the stamps controller present the effect is spread over several frames. That opens the
    // gap between the use and its end in which the shared fields are overwritten below.
    Engine::GameObject::Create("Stamps")->AddComponent<BattleHudAbilityEffectsController>();
    BoardInPlay(kEight);
    ASSERT_TRUE(Fire(Give(0, "T_Area"), ScriptTriggerType::ActiveAbility));
    // Shows that the size really went through the shared field. If the script did not write it
    // there, overwriting it would prove nothing.
    ASSERT_EQ(AbilityTriggerScript::areaXSize, 3);
    AbilityTriggerScript::areaXSize = 1;
    AbilityTriggerScript::areaYSize = 1;
    AbilityTriggerScript::gemModifier = GemModifier::Silenced;
    // Nine flights after the 0.75 s show, the last landing at 2.55 s, the end at 3.05 s.
    world.StepSeconds(3.5f);
    // An area of 3 x 3 makes 9. Had the routine read the fields late, it would have found 1 x 1
    // and another modifier, so both counts would be off.
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 0), 9);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Silenced, -1), 0);
}

// A script's routine runs on the battle scene's registry, not on the board it changes, so that it
// stops with the match's scene.
TEST_F(ClassicScripts_, AScriptsRoutineRunsOnTheSceneRegistry) {
    Engine::GameObject::Create("Stamps")->AddComponent<BattleHudAbilityEffectsController>();
    BoardInPlay(kEight);
    // The board may have routines of its own running, so the number is compared before and after
    // instead of being expected to be 0.
    const int boardRoutines = board->RunningRoutineCount();
    ASSERT_EQ(AbilityTriggerScript::CoroutineRunner(), registry);
    ASSERT_TRUE(Fire(Give(0, "T_Area"), ScriptTriggerType::ActiveAbility));
    EXPECT_GT(registry->RunningRoutineCount(), 0);
    EXPECT_EQ(board->RunningRoutineCount(), boardRoutines);
    world.StepSeconds(3.5f);
    // The routine has to end as well as start: after the stamps nothing of the script is left on
    // the registry.
    EXPECT_EQ(registry->RunningRoutineCount(), 0);
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 0), 9);
}

// The random area's score passes over a gem that already carries its modifier for the owner,
// also where that modifier only works on the other side.
TEST_F(ClassicScripts_, ARandomAreaScoresNoGemThatAlreadyCarriesItsModifierForTheOwner) {
    // In this table Submission works on the other side and has a weight of 50 there, with Red as
    // its one valid colour. It gives the gems a worth that the score can pick up.
    TableRows::Reload(GemModifierDataManager::Instance(), R"([{"GemModifierID": "Submission", "AffectedPlayer": "Opponent",
                                                              "ValidGemIDs": "Gem_Red", "AIPriority_AffectsOpponent": 50}])");
    // The board is exactly the size of the 3 x 3 area and all red. There is one place the area can
    // go, so the score does not depend on a random draw.
    BoardInPlay("RRR/RRR/RRR");
    AbilityState& area = Give(0, "T_AreaSub");
    auto values = area.BuildParameterValues(ScriptTriggerType::ActiveAbility, area.Item->TriggerScriptRow(), nullptr,
                                            std::nullopt, std::nullopt, nullptr);
    const int plain = area.GetTriggerScript()->CalcPriority(values);
    ASSERT_GT(plain, 0);
    ASSERT_TRUE(board->GetGridCell(1, 1)->block->SetGemModifier(GemModifier::Submission, 2, {}, nullptr, 0, false, true));
    // With a worth of s for a gem, the first score is 9s and the second 8s, and 8s * 9 equals 9s *
    // 8. Multiplying across avoids a division that could hide a remainder.
    EXPECT_EQ(area.GetTriggerScript()->CalcPriority(values) * 9, plain * 8) << "one gem of nine scores nothing";
}

TEST_F(ClassicScripts_, AReshuffleIsNotWorthItWithAGemOfTheOwnersOnTheBoard) {
    BoardInPlay(kEight);
    AbilityState& reshuffle = Give(0, "T_Reshuffle");
    auto values = reshuffle.BuildParameterValues(ScriptTriggerType::ActiveAbility, reshuffle.Item->TriggerScriptRow(), nullptr,
                                                 std::nullopt, std::nullopt, nullptr);
    // The board has to have a possible move, otherwise a good score could come from the board
    // being stuck.
    ASSERT_TRUE(board->AreThereAnyPotentialMatches(true, true, 0, false, false, 3));
    fighters[1]->SetHP(1000);
    EXPECT_EQ(reshuffle.GetTriggerScript()->CalcPriority(values), AbilityTriggerScript::BASE_PRIORITY);
    // The modifier belongs to side 0, the user of the ability. A reshuffle could carry the owner's
    // own gem out of a good place, and the score falls from the base to 0.
    board->GetGridCell(0, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
    EXPECT_EQ(reshuffle.GetTriggerScript()->CalcPriority(values), 0);
}

// Burning spreads to the target's neighbours in its team: up to "val4" of them (kept to 1..2), the
// coin flip choosing the side tried first, an eliminated neighbour passed over.
TEST_F(ClassicScripts_, BurningSpreadsToTheTargetsNeighbours) {
    BoardInPlay();
    // The three fighters are owned by this test; the game's list and its target point to them and
    // are both set back at the end.
    std::array<std::unique_ptr<PlayerState>, 3> team;
    for (auto& p : team) {
        p = PlayerState::Create(1);
        p->Init(OrvCore::PlayerType::Opponent(), nullptr);
        p->SetMaxHP(100);
        p->SetHP(100);
    }
    // A burn is recognised by the row name its status effect carries.
    auto burning = [](const PlayerState& p) {
        for (const auto& effect : p.GetStatusEffects()) {
            if (effect->RowID() == "Burning") {
                return true;
            }
        }
        return false;
    };
    // Burns would otherwise add up from one firing to the next, and the check for exactly one
    // burning neighbour would fail from the second seed on.
    auto reset = [&] {
        for (auto& p : team) {
            p->statusEffects().ClearStatusEffects(false, 99);
        }
    };
    // The target first in its team (an end): spread 5 is kept to 2, yet only one neighbour exists.
    game.teams[1] = {team[0].get(), team[1].get(), team[2].get()};
    // No target is set yet, so the first active fighter, team[0], is hit. It has a single
    // neighbour, team[1]; the spread does not go on from there to team[2].
    Fire(Give(0, "T_Burn2"), ScriptTriggerType::ActiveAbility);
    EXPECT_TRUE(burning(*team[0]));
    EXPECT_TRUE(burning(*team[1]));
    EXPECT_FALSE(burning(*team[2]));
    // The target in the middle with spread 1: one neighbour, the coin flip choosing which over
    // seeds; the other one when the first is out.
    game.target = team[1].get();
    int left = 0;
    int right = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        reset();
        // Seeding the rules before each firing makes the coin flip repeatable: the same 40 seeds
        // give the same 40 outcomes on every run.
        PZGameBoard::SetRuleSeed(seed);
        Fire(Give(0, "T_Burn1"), ScriptTriggerType::ActiveAbility);
        EXPECT_TRUE(burning(*team[1]));
        // The two answers must differ, which rules out both a spread to nobody and a spread to
        // both sides.
        EXPECT_NE(burning(*team[0]), burning(*team[2])) << "exactly one neighbour, seed " << seed;
        left += burning(*team[0]) ? 1 : 0;
        right += burning(*team[2]) ? 1 : 0;
    }
    // The bound is loose on purpose of the check: it asks that both sides come up, not that the
    // coin is even. A script that tried one fixed side first would leave the other count at 0.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
    reset();
    // With the left neighbour at 0 HP, the right one is the answer whichever side the coin names,
    // so no seed is set here.
    team[0]->SetHP(0);
    Fire(Give(0, "T_Burn1"), ScriptTriggerType::ActiveAbility);
    EXPECT_FALSE(burning(*team[0])) << "an eliminated neighbour does not burn";
    EXPECT_TRUE(burning(*team[2]));
    game.target = nullptr;
    game.teams[1] = {fighters[1].get()};
}

// A passive's match of three reds, one of them a multiplier of 2, counts 4 gems: enough for a
// minimum of 4, not for 5.
TEST_F(ClassicScripts_, AModifierOnAMatchCountsTheMatchsGemsByTheirMultipliers) {
    for (const auto& [trigger, added] : {std::pair{"T_OnMatch", 1}, std::pair{"T_OnMatch5", 0}}) {
        BoardInPlay("RRR/GBG/BGB");
        // The gems count as 1 + 2 + 1 = 4: the middle one counts for its multiplier. That meets
        // T_OnMatch's minimum of 4 and misses T_OnMatch5's minimum of 5.
        board->GetGridCell(1, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0, false, true);
        GemMatch match(false);
        for (int c = 0; c < 3; ++c) {
            match.Add(board->GetGridCell(c, 0));
        }
        AbilityState& passive = Give(0, trigger);
        // A passive is told which match set it off through this extra parameter, for which Fire
        // has no argument; so the script is triggered directly. The map holds a plain pointer to a
        // local match, which has to stay alive while the script uses it.
        const AbilityTriggerScript::ParameterMap extra{{"GemMatch", &match}};
        auto values = passive.BuildParameterValues(ScriptTriggerType::PassiveAbility, passive.Item->TriggerScriptRow(), &extra,
                                                   std::nullopt, std::nullopt, nullptr);
        EXPECT_TRUE(passive.GetTriggerScript()->TriggerWithCallback(values));
        ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility &&
                                                 PZGame::Instance()->destroyBlockCount == 0; }, 600));
        // The 1 is the multiplier the test itself put down; what the script added comes on top of
        // it.
        EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, 0), 1 + added) << trigger;
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(PZGame::Instance()->gameObject());
        world.Step();
    }
}

// Names are matched with their exact case, an empty text gives the zero value and digits are taken
// as the number itself. A text that is none of these throws. The colour cell of a classic recolour
// is stricter, as T_Recolour5 shows: there a number is refused.
TEST(GXPowerScriptParams, TextsNameMembersNumbersOrNothing) {
    EXPECT_EQ(GXPowerScript::ParamToEnum<GemType>("Red"), GemType::Red);
    EXPECT_EQ(GXPowerScript::ParamToEnum<GemType>(""), GemType(0));
    EXPECT_EQ(GXPowerScript::ParamToEnum<GemType>("8"), GemType(8));
    EXPECT_THROW(GXPowerScript::ParamToEnum<GemType>("red"), std::invalid_argument);
}


// Scripts that let their user pick: their scores, and the selection they open and confirm.
class ClassicChooseScripts : public ClassicScripts_ {
protected:
    // The help is what shows a selection and takes its confirmation, so a test builds it before it
    // fires a script that lets its user pick. It hangs under a screen root made for the purpose.
    AbilityHelp* BuildHelp() { return AbilityHelp::Build(ScreenLayout::ScreenRoot("Hud", 10)->transform()); }
    // Rates the ability as the computer would, without firing it. The values are built anew each
    // time, as for an active use.
    int Score(AbilityState& ability) {
        auto values = ability.BuildParameterValues(ScriptTriggerType::ActiveAbility, ability.Item->TriggerScriptRow(),
                                                   nullptr, std::nullopt, std::nullopt, nullptr);
        return ability.GetTriggerScript()->CalcPriority(values);
    }
};
using ClassicLineScripts = ClassicChooseScripts;

TEST_F(ClassicChooseScripts, MoversScoreTheirSizeOverTheBase) {
    BoardInPlay(kEight);
    struct Case {
        const char* trigger;
        int score;
    };
    // The size in gems is added to a base of 10000000. An area of 3 x 2 adds 6, two columns of
    // eight add 16, three rows of eight add 24, and the random shuffle rates its three rows like
    // the picked ones.
    for (const Case& c : {Case{"T_ShuffleArea", 10000006}, Case{"T_ShuffleCol", 10000016}, Case{"T_SwapRow", 10000024},
                             Case{"T_RandomShuffleRow", 10000024}}) {
        EXPECT_EQ(Score(Give(0, c.trigger)), c.score) << c.trigger;
    }
    EXPECT_EQ(board->Picture(), kEight);
}

TEST_F(ClassicChooseScripts, APersonsRowPickOpensTheHelpAndItsConfirmGivesTheBoardBackToSwaps) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    AbilityState& ability = Give(0, "T_PickRow");
    Fire(ability, ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(ClassicSelection::IsOpen());
    EXPECT_TRUE(help->abilityHelpShown);
    // The number of picks asked for comes from the row's first value, and the next line shows the
    // same value in place of "<val1>" in the text.
    EXPECT_EQ(help->selectCount, 1);
    EXPECT_EQ(help->val_Desc->text(), "Pick 1 row to break") << "the instructions show the ability's values";
    EXPECT_EQ(PZGame::Instance()->inputMode, PZGame::InputMode::SelectGridCell);
    // A press answers the selection, not a move.
    PZGame::Instance()->OnGridCellPress(board->GetGridCell(4, 3), true, 1);
    // One press anywhere in a row takes the whole row of eight, while the number of picks counted
    // is one. The input stays in selection until the confirmation.
    EXPECT_EQ(help->SelectedGridCells().size(), 8u);
    EXPECT_EQ(PZGame::Instance()->inputMode, PZGame::InputMode::SelectGridCell);
    // Listening starts before the confirmation, since the lines looked for at the end are written
    // while the row is being destroyed.
    Engine::LogCapture log;
    help->OnConfirmClicked();
    EXPECT_FALSE(ClassicSelection::IsOpen());
    EXPECT_FALSE(help->abilityHelpShown);
    // The input goes back to swaps at once, although the effect is still running; the UsingAbility
    // state on the next line is what keeps the board busy meanwhile.
    EXPECT_EQ(PZGame::Instance()->inputMode, PZGame::InputMode::SwapBlocks);
    EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), PS::UsingAbility);
    for (int c = 0; c < 8; ++c) {
        EXPECT_TRUE(board->GetGridCell(c, 3)->block->willChange) << c;
    }
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->destroyBlockCount == 0 &&
                                             PZGame::Instance()->GetPuzzleState() != PS::UsingAbility; }, 600));
    // Once the row is gone, how its damage and healing came about goes to the debug log.
    EXPECT_TRUE(log.Contains("AbilityGems_DestroyGemsInRows damage 0:\n0 AbilityGems_DestroyGemsInRows"));
    // Healing is logged in the same form and under the same group name as the damage, also when
    // the total is 0.
    EXPECT_TRUE(log.Contains("AbilityGems_DestroyGemsInRows healing 0:\n"));
}

TEST_F(ClassicLineScripts, PickedRowsRotateInPickOrder) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    const std::vector<std::string> before = Rows(kEight);
    Fire(Give(0, "T_SwapRow"), ScriptTriggerType::ActiveAbility);
    for (int row : {5, 2, 7}) {
        // The cells go straight to the selection, without a press through the driver. The column
        // does not matter for a row pick, so 0 will do.
        ClassicSelection::GridCellSelected(board->GetGridCell(0, row));
    }
    EXPECT_EQ(help->SelectedRows().size(), 3u);
    help->OnConfirmClicked();
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility &&
                                             board->IsDoneMovingBlocks(); }, 600));
    const std::vector<std::string> after = Rows(board->Picture());
    // Each picked row takes the gems of the row picked after it, and the last takes those of the
    // first. Rows 2 and 5 of the picture are alike, so the direction shows in row 7's line: it
    // moves to row 2; turned the other way it would be in row 5.
    EXPECT_EQ(after[5], before[2]);
    EXPECT_EQ(after[2], before[7]);
    EXPECT_EQ(after[7], before[5]);
}

// A confirmed pick's effect runs on the battle scene's registry, not on the board it changes, so
// that it stops with the match's scene.
TEST_F(ClassicLineScripts, AConfirmedPicksRoutineRunsOnTheSceneRegistry) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    ASSERT_EQ(AbilityTriggerScript::CoroutineRunner(), registry);
    struct Case {
        const char* trigger;
        std::vector<std::pair<int, int>> picks; // column, row
    };
    // One case for each kind of pick: any gems, gems of a colour, rows, columns and an area. The
    // number of picks follows the trigger's row, and one cell is enough to place a whole area.
    for (const Case& c : {Case{"T_PickAny", {{0, 0}, {2, 0}}}, Case{"T_PickRedBlue", {{1, 0}}},
                          Case{"T_SwapRow", {{0, 1}, {0, 3}, {0, 5}}}, Case{"T_ShuffleCol", {{2, 0}, {4, 0}}},
                          Case{"T_ShuffleArea", {{3, 3}}}}) {
        Fire(Give(0, c.trigger), ScriptTriggerType::ActiveAbility);
        ASSERT_TRUE(ClassicSelection::IsOpen()) << c.trigger;
        for (const auto& [col, row] : c.picks) {
            ClassicSelection::GridCellSelected(board->GetGridCell(col, row));
        }
        // Counted after the picks and just before the confirmation, so that any new routine is the
        // effect's own.
        const int boardRoutines = board->RunningRoutineCount();
        help->OnConfirmClicked();
        EXPECT_GT(registry->RunningRoutineCount(), 0) << c.trigger;
        EXPECT_EQ(board->RunningRoutineCount(), boardRoutines) << c.trigger;
        // The wait includes the registry's routines. If one were left over, the next case would
        // find a count above 0 without having started anything.
        ASSERT_TRUE(world.StepUntil(
            [&] {
                return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility &&
                       board->IsDoneMovingBlocks() && registry->RunningRoutineCount() == 0;
            },
            900))
            << c.trigger;
        PZGame::Instance()->SetPuzzleState(PS::Play, false);
    }
}

TEST_F(ClassicLineScripts, OneRandomRowSwappedMovesNothingAndHandsTheBoardBack) {
    BoardInPlay(kEight);
    Fire(Give(0, "T_RandomSwapRow1"), ScriptTriggerType::ActiveAbility);
    // The ability still takes the board like any other use, although a single row can only change
    // places with itself. The wait below then shows that it gives the board back.
    EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), PS::UsingAbility);
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility &&
                                             board->IsDoneMovingBlocks(); }, 600));
    EXPECT_EQ(board->Picture(), kEight);
}

// Gem picks that only some gems pass: a refused tap leaves the selection open and the tally as it
// was; an accepted one is taken.
TEST_F(ClassicChooseScripts, GemPicksRefuseWhatTheirEffectCannotUse) {
    struct Case {
        const char* trigger;
        int refusedCol, refusedRow;  // a Blue gem for the recolour to Blue, a Black one for the Red picks
        int takenCol, takenRow;
    };
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    for (const Case& c : {Case{"T_PickRecolour", 2, 0, 0, 0}, Case{"T_PickRed", 0, 0, 1, 0}, Case{"T_PickRedBlue", 0, 0, 1, 0},
                          Case{"T_PickRedMod", 0, 0, 1, 0}}) {
        // The earlier case leaves the driver wherever its pick took it, so each one starts again
        // from Play.
        PZGame::Instance()->SetPuzzleState(PS::Play, false);
        Fire(Give(0, c.trigger), ScriptTriggerType::ActiveAbility);
        ASSERT_TRUE(ClassicSelection::IsOpen()) << c.trigger;
        // The refused tap comes first and is checked by itself: the selection is still open and
        // the tally still 0. Only then does the good tap show that the count goes to exactly 1.
        ClassicSelection::GridCellSelected(board->GetGridCell(c.refusedCol, c.refusedRow));
        EXPECT_TRUE(ClassicSelection::IsOpen()) << c.trigger;
        EXPECT_EQ(help->SelectedGridCells().size(), 0u) << c.trigger;
        ClassicSelection::GridCellSelected(board->GetGridCell(c.takenCol, c.takenRow));
        EXPECT_EQ(help->SelectedGridCells().size(), 1u) << c.trigger;
        // The pick is dropped without a confirmation, so the board keeps its gems for the next
        // case. The selection and the help are closed separately.
        ClassicSelection::Reset();
        help->Hide();
    }
}

TEST_F(ClassicChooseScripts, NothingToPickDropsTheBoardWithoutASelection) {
    // A count of 0 (of any gems or of a colour's), a colour absent from the board (no Red, no
    // Rainbow), no modified gem, and a steal of neither a colour nor a modifier: no help, and the
    // board goes on to its drop.
    BoardInPlay("KGBG/BGYP/YPKG/BGBG");
    AbilityHelp* help = BuildHelp();
    for (const char* trigger : {"T_PickAny0", "T_PickRed0", "T_PickRed", "T_PickModified", "T_StealOther"}) {
        PZGame::Instance()->SetPuzzleState(PS::Play, false);
        Fire(Give(0, trigger), ScriptTriggerType::ActiveAbility);
        EXPECT_FALSE(ClassicSelection::IsOpen()) << trigger;
        EXPECT_FALSE(help->abilityHelpShown) << trigger;
        // DestroyBlocks is the step in which the board lets its gems fall. The script goes there
        // directly, so the turn moves on with no pick to wait for.
        EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), PS::DestroyBlocks) << trigger;
    }
}

// A pick opened while the board is out of play brings it back to play as a turn does: a board
// without a possible move is shuffled first, and the pick stays open through the shuffle.
TEST_F(ClassicChooseScripts, APickOpenedOutOfPlayShufflesABoardWithoutAPossibleMove) {
    BuildHelp();
    // The same trigger on two boards: one has no move and goes through the shuffle, the other has
    // one and goes straight back to Play. Both have to end with the pick open and a move on the
    // board.
    for (const bool stuck : {true, false}) {
        BoardInPlay(stuck ? "RGBY/GBYR/BYRG/YRGB" : kEight);
        world.Step(); // the driver's first frame, which resets it
        // Checks the pictures themselves, so that the two cases really are a stuck board and a
        // free one.
        ASSERT_EQ(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3), !stuck);
        // Puts the board out of play, as it is when a pick is opened in the middle of an effect.
        PZGame::Instance()->SetPuzzleState(PS::UsingAbility, false);
        Fire(Give(0, "T_PickModify"), ScriptTriggerType::ActiveAbility);
        ASSERT_TRUE(ClassicSelection::IsOpen()) << stuck;
        // Read right after firing. The free board is already in Play here, and its wait on the
        // next line ends at once.
        EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), stuck ? PS::Reshuffling : PS::Play);
        ASSERT_TRUE(world.StepUntil([] { return PZGame::Instance()->GetPuzzleState() == PS::Play; }, 600)) << stuck;
        EXPECT_TRUE(board->AreThereAnyPotentialMatches(false, false, 0, false, false, 3)) << stuck;
        EXPECT_TRUE(ClassicSelection::IsOpen()) << stuck;
        EXPECT_EQ(PZGame::Instance()->inputMode, PZGame::InputMode::SelectGridCell) << stuck;
        CheckBoardConsistent(*board);
        // Nothing was confirmed, so the selection and the driver's selecting input are both ended
        // by hand before the next board.
        ClassicSelection::Reset();
        PZGame::Instance()->CancelSelectGridCell(false);
    }
}

// While a person picks gems to destroy, a board left without gems (and nothing being destroyed)
// is reshuffled; a pick of gems to modify leaves the board alone.
TEST_F(ClassicChooseScripts, APersonsGemDestroyPickReshufflesABoardLeftWithoutGems) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    Fire(Give(0, "T_PickModify"), ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(ClassicSelection::IsOpen());
    // Takes every gem away at once, while the pick of gems to modify stays open. Three steps later
    // the state is still Play and the board still empty, so no reshuffle came.
    board->DestroyBlocks(true);
    world.Step(3);
    EXPECT_EQ(PZGame::Instance()->GetPuzzleState(), PS::Play);
    EXPECT_EQ(board->GetBlockCount(), 0);
    ClassicSelection::Reset();
    help->Hide();
    PZGame::Instance()->CancelSelectGridCell(false);

    Fire(Give(0, "T_PickAny"), ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(ClassicSelection::IsOpen()) << "an empty board still opens the pick";
    world.Step();
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "the reshuffle took the board";
    // A full board of 8 x 8 is 64 gems again. The reshuffle takes many frames, so the test waits
    // for the count instead of for a state.
    ASSERT_TRUE(world.StepUntil([&] { return board->GetBlockCount() == 64; }, 600));
    CheckBoardConsistent(*board);
}

TEST_F(ClassicChooseScripts, ConfirmedGemPicksAreRecolouredOrModified) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    Fire(Give(0, "T_PickRedBlue"), ScriptTriggerType::ActiveAbility);
    ClassicSelection::GridCellSelected(board->GetGridCell(1, 0));
    help->OnConfirmClicked();
    EXPECT_FALSE(ClassicSelection::IsOpen());
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                                600));
    // The red gem at (1,0) has turned Blue beside the Blue one at (2,0). Two in a row make no
    // match, so the gem is still there to be looked at.
    EXPECT_EQ(board->GetGridCell(1, 0)->block->gemType, GemType::Blue);

    // The first ability has handed the board back, so Play has to be set again before the next
    // use.
    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    Fire(Give(0, "T_PickModify"), ScriptTriggerType::ActiveAbility);
    ClassicSelection::GridCellSelected(board->GetGridCell(0, 0));
    ClassicSelection::GridCellSelected(board->GetGridCell(3, 0));
    help->OnConfirmClicked();
    ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                                600));
    EXPECT_EQ(board->GetGridCell(0, 0)->block->gemModifier(), GemModifier::Multiplier);
    EXPECT_EQ(board->GetGridCell(3, 0)->block->gemModifier(), GemModifier::Multiplier);
    // The gem at (1,0) was not picked and has no modifier, which shows that the effect kept to the
    // two picked cells.
    EXPECT_EQ(board->GetGridCell(1, 0)->block->gemModifier(), GemModifier::None);
}

// The board's gem match effects, spawned under the effects controller (no particle canvas).
class ClassicChangedGemEffects : public ClassicChooseScripts {
protected:
    void SetUp() override {
        ClassicChooseScripts::SetUp();
        // Only a low-end device spawns the plain match effect.
        OrvCore::OrvLODManager::forceLowEndDevice = true;
        // Stays null in the base fixture's tests; here the effects spawn as children of this
        // object, which is how they are counted.
        effects =
            Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
        // The template is inactive and is not itself a child of the effects controller, so it is
        // not counted. What is spawned from it gets "(Clone)" added to its name.
        matchTemplate = Engine::GameObject::Create("GemMatchFX");
        matchTemplate->SetActive(false);
        effects->GemMatchFXPrefab = matchTemplate;
    }
    // The flag is static and would turn every later test in the same run into one on a low-end
    // device, so it is put back before the base class cleans up.
    void TearDown() override {
        OrvCore::OrvLODManager::forceLowEndDevice = false;
        ClassicChooseScripts::TearDown();
    }
    // Counts what hangs under the controller now, with nothing reset between uses. In a test with
    // several abilities the expected number is therefore a running total.
    int MatchEffectsShown() const {
        int n = 0;
        for (Engine::Transform* child : effects->transform()->children()) {
            n += child->gameObject()->name == "GemMatchFX(Clone)";
        }
        return n;
    }
    // An ASSERT in a helper leaves the helper, not the test. After a wait that ran out the test
    // goes on and its next checks fail as well, so the first failure is the one to read.
    void ConfirmAndSettle(AbilityHelp* help) {
        help->OnConfirmClicked();
        ASSERT_TRUE(world.StepUntil(
            [&] {
                return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility &&
                       board->IsDoneMovingBlocks();
            },
            600));
    }
    // A multiplier owned by the side on the gem at (c, 0).
    void Own(int c, int side) {
        ASSERT_TRUE(board->GetGridCell(c, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, {}, nullptr,
                                                                    side, true, true));
    }

    BattleHudVFXController* effects = nullptr;
    Engine::GameObject* matchTemplate = nullptr;
};

// A manual steal takes only gems the other side owns: of the colour, or of every colour when the
// colour is None.
TEST_F(ClassicChangedGemEffects, AManualStealFiltersByOwnerAndColour) {
    BoardInPlay(kEight); // row 0: K R B G Y P K R
    // Three owners' situations in one row: the black gem at 0 and the red one at 1 belong to the
    // enemy, the green one at 3 to the thief, and the one at 4 to nobody.
    Own(0, 1);
    Own(1, 1);
    Own(3, 0);
    AbilityHelp* help = BuildHelp();
    struct Case {
        const char* trigger;
        int col;
        bool taken;
        const char* why;
    };
    // Cell 0 is taken by T_StealAny and refused by T_StealRed, so its colour decides there. Cells
    // 3 and 4 are refused by the trigger that takes every colour, so there it is the owner that
    // decides.
    for (const Case& c :
         {Case{"T_StealAny", 0, true, "None takes a black gem"}, Case{"T_StealAny", 1, true, "and a red one"},
          Case{"T_StealAny", 3, false, "the side's own gem"},
          Case{"T_StealAny", 4, false, "a gem nobody owns"}, Case{"T_StealRed", 0, false, "black is not red"},
          Case{"T_StealRed", 1, true, "red"}}) {
        PZGame::Instance()->SetPuzzleState(PS::Play, false);
        Fire(Give(0, c.trigger), ScriptTriggerType::ActiveAbility);
        ASSERT_TRUE(ClassicSelection::IsOpen()) << c.why;
        ClassicSelection::GridCellSelected(board->GetGridCell(c.col, 0));
        EXPECT_EQ(help->SelectedGridCells().size(), c.taken ? 1u : 0u) << c.why;
        ClassicSelection::Reset();
        help->Hide();
        // Each case ends without a steal, so the owners set up above stay the same for all six.
        PZGame::Instance()->CancelSelectGridCell(false);
    }
}

// Every gem a confirmed steal or recolour changes shows the match effect at its cell, as does a
// modifier the gem refuses while the side can see it.
TEST_F(ClassicChangedGemEffects, ChangedAndRefusedGemsShowTheMatchEffect) {
    BoardInPlay(kEight);
    Own(0, 1);
    Own(1, 1);
    AbilityHelp* help = BuildHelp();
    Fire(Give(0, "T_StealAny"), ScriptTriggerType::ActiveAbility);
    ClassicSelection::GridCellSelected(board->GetGridCell(0, 0));
    ClassicSelection::GridCellSelected(board->GetGridCell(1, 0));
    ConfirmAndSettle(help);
    // A steal changes the owner from 1 to 0 and leaves the gem on the board.
    EXPECT_EQ(board->GetGridCell(0, 0)->block->ownerPlayerIndex(), 0);
    EXPECT_EQ(board->GetGridCell(1, 0)->block->ownerPlayerIndex(), 0);
    EXPECT_EQ(MatchEffectsShown(), 2) << "one per stolen gem";

    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    Fire(Give(0, "T_PickRecolour"), ScriptTriggerType::ActiveAbility);
    // The ability allows two picks and is confirmed with one, so a pick may be ended early; one
    // gem is changed and one effect is added to the two already shown.
    ClassicSelection::GridCellSelected(board->GetGridCell(4, 0));
    ConfirmAndSettle(help);
    EXPECT_EQ(board->GetGridCell(4, 0)->block->gemType, GemType::Blue);
    EXPECT_EQ(MatchEffectsShown(), 3) << "and one for the recoloured gem";

    // A loot gem cannot carry a multiplier: the refusal shows, and the red gem that takes it shows
    // the board's own effect of a visible modifier put on.
    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    Fire(Give(0, "T_PickModify"), ScriptTriggerType::ActiveAbility);
    ClassicSelection::GridCellSelected(board->GetGridCell(5, 0));
    ClassicSelection::GridCellSelected(board->GetGridCell(7, 0));
    // The type is changed after the taps were taken. The refusal therefore happens when the
    // modifier is put on, not when the gem is picked.
    board->GetGridCell(5, 0)->block->gemType = GemType::Loot;
    ConfirmAndSettle(help);
    EXPECT_EQ(board->GetGridCell(7, 0)->block->gemModifier(), GemModifier::Multiplier);
    EXPECT_EQ(board->GetGridCell(5, 0)->block->gemModifier(), GemModifier::None);
    // The total goes from 3 to 5 with one gem changed and one refused; a refusal without a sign
    // would leave it at 4.
    EXPECT_EQ(MatchEffectsShown(), 5) << "one for the refusal, one for the gem that took it";
}

TEST_F(ClassicChooseScripts, ColourPickScoresSumOnlyTheCountBest) {
    BoardInPlay(kEight);
    // A count of 0 is worth nothing at all, not even the base that other scripts start from.
    EXPECT_EQ(Score(Give(0, "T_PickRed0")), 0);
    std::vector<int> red;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (board->GetGridCell(c, r)->block->gemType == GemType::Red) {
                // Each red gem is rated by itself, as a match of one cell for the ability's owner.
                red.push_back(ClassicPriority::MatchWorth(fighters[0].get(), {board->GetGridCell(c, r)}));
            }
        }
    }
    std::sort(red.begin(), red.end(), std::greater<>());
    ASSERT_GE(red.size(), 2u);
    // The row's count is 2, so the two highest worths are added and the rest of the red gems are
    // left out, however many the board has.
    EXPECT_EQ(Score(Give(0, "T_PickRed")), red[0] + red[1]);
    EXPECT_EQ(board->Picture(), kEight);
}

// A random estimate draws from the gems found column by column, then from the board's cells row
// by row: under a seed whose first draw falls among the gems, the gem drawn is the column-wise one.
// Each colour feeds a stat of its own, so the two orders' picks are worth different amounts.
TEST_F(ClassicChooseScripts, ARandomEstimateDrawsTheGemsColumnByColumn) {
    BoardInPlay(kEight);
    PlayerState* player = fighters[0].get();
    // Stats 1 and up get 10, 20, 30 and so on, so no two of them are alike. With equal stats a gem
    // drawn from the wrong order would be worth the same, and the test could not tell.
    for (int stat = 1; stat < PlayerState::STAT_COUNT; ++stat) {
        player->SetStat(CharacterStat(stat), 10 * stat);
    }
    // Both lists have 64 cells and the same index means different cells: index 1 is (0,1), a Blue
    // gem, in the first and (1,0), a Red one, in the second.
    std::vector<PZGameGridCell*> byColumn, byRow;
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            byColumn.push_back(board->GetGridCell(c, r));
            byRow.push_back(board->GetGridCell(r, c));
        }
    }
    const auto worth = [&](PZGameGridCell* cell) { return ClassicPriority::MatchWorth(player, {cell}); };
    // The range is 128 for the 64 gems found followed by the 64 cells of the board. A draw below
    // 64 lands among the gems.
    const auto firstDraw = [](int seed) { return std::size_t(Engine::RandomStream(seed).Next(0, 128)); };
    int seed = 1;
    // Looks for the first seed that can tell the orders apart: the draw has to fall among the
    // gems, and the two lists have to give gems of different worth at that index.
    while (seed < 1000 && !(firstDraw(seed) < 64 && worth(byColumn[firstDraw(seed)]) != worth(byRow[firstDraw(seed)]))) {
        ++seed;
    }
    ASSERT_LT(seed, 1000) << "no seed tells the two orders apart on this board";
    const int expected = worth(byColumn[firstDraw(seed)]);
    // The seed is set after the expected worth has been worked out and directly before the
    // estimate, so that the estimate's first draw is the one foreseen.
    PZGameBoard::SetRuleSeed(seed);
    EXPECT_EQ(ClassicPriority::CalcPriorityForDestroyGems(player, 1, GemType::None), expected);
    EXPECT_EQ(board->Picture(), kEight);
}

TEST_F(ClassicChooseScripts, APickedRowIsModifiedWholeAndAPickedAreaRecoloured) {
    BoardInPlay(kEight);
    AbilityHelp* help = BuildHelp();
    // Waits for the effect and for the falling gems together; the result tells whether both ended
    // within the limit, so the callers assert on it.
    const auto settle = [&] {
        return world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                               600);
    };
    Fire(Give(0, "T_PickRowMod"), ScriptTriggerType::ActiveAbility);
    // Any cell of the row stands for the row, here its sixth. The row below is checked too, to
    // show that the modifier stops there.
    ClassicSelection::GridCellSelected(board->GetGridCell(5, 2));
    help->OnConfirmClicked();
    ASSERT_TRUE(settle());
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(board->GetGridCell(c, 2)->block->gemModifier(), GemModifier::Multiplier) << c;
        EXPECT_EQ(board->GetGridCell(c, 3)->block->gemModifier(), GemModifier::None) << c;
    }
    // An area picked at the last cell is pulled inside the board: columns and rows 6 and 7.
    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    Fire(Give(0, "T_AreaRecolour"), ScriptTriggerType::ActiveAbility);
    ClassicSelection::GridCellSelected(board->GetGridCell(7, 7));
    help->OnConfirmClicked();
    ASSERT_TRUE(settle());
    const std::vector<std::string> rows = Rows(board->Picture());
    // With its first cell at (7,7) a 2 x 2 area would stick out, so it starts at (6,6). Row 6 goes
    // from KRBGYPKR to KRBGYPBB, row 7 from BGYPKRBG to BGYPKRBB, and row 5 is as before.
    EXPECT_EQ(rows[5], "YPKRBGYP");
    EXPECT_EQ(rows[6], "KRBGYPBB");
    EXPECT_EQ(rows[7], "BGYPKRBB");
}

TEST_F(ClassicChooseScripts, ModifyAndRecolourScoresLeaveTheBoardAsItWas) {
    BoardInPlay(kEight);
    // An area wider than the board has no position: nothing to score.
    EXPECT_EQ(Score(Give(0, "T_AreaRecolourWide")), 0);
    for (const char* trigger : {"T_PickRowMod", "T_PickColMod", "T_AreaRecolour", "T_AreaMod", "T_PickModify", "T_PickRedMod"}) {
        Score(Give(0, trigger));
        // The picture shows colours but no modifiers, so it cannot reveal a modifier that a score
        // tried out and left behind. The loop below looks at each gem for that.
        EXPECT_EQ(board->Picture(), kEight) << trigger;
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(board->GetGridCell(c, r)->block->gemModifier(), GemModifier::None) << trigger << " " << c << "," << r;
            }
        }
    }
}

// Five colours, no Blue, no line of three: recolouring a few gems to Blue makes no match.
constexpr const char* kNoBlue = "KRGYPKRG/GYPKRGYP/PKRGYPKR/RGYPKRGY/YPKRGYPK/KRGYPKRG/GYPKRGYP/PKRGYPKR";

int CountOf(const std::string& picture, char gem) { return int(std::count(picture.begin(), picture.end(), gem)); }

TEST_F(ClassicLineScripts, RandomRecolouringsTakeTheirCountOrOneSquareArea) {
    BoardInPlay(kNoBlue);
    const auto settle = [&] {
        return world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                               600);
    };
    Fire(Give(0, "T_RedToBlue2"), ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(settle());
    // The board had no Blue gem, so the number of them now is the number turned. The next line
    // checks that they were taken from the Red ones.
    EXPECT_EQ(CountOf(board->Picture(), 'B'), 2);
    EXPECT_EQ(CountOf(board->Picture(), 'R'), CountOf(kNoBlue, 'R') - 2);

    // The area lands wholly inside the board: its four gems form a square.
    PZGame::Instance()->SetPuzzleState(PS::Play, false);
    // Taken anew after the first recolouring, because the board already has two Blue gems by now
    // and the constant no longer describes it.
    const std::vector<std::string> before = Rows(board->Picture());
    Fire(Give(0, "T_AreaBlue"), ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(settle());
    const std::vector<std::string> after = Rows(board->Picture());
    // The limits start the wrong way round, the smallest at 8 and the largest at -1, so the first
    // changed cell sets all four of them.
    int minC = 8, minR = 8, maxC = -1, maxR = -1, changed = 0;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            if (after[std::size_t(r)][std::size_t(c)] != before[std::size_t(r)][std::size_t(c)]) {
                ++changed;
                EXPECT_EQ(after[std::size_t(r)][std::size_t(c)], 'B');
                minC = std::min(minC, c), maxC = std::max(maxC, c), minR = std::min(minR, r), maxR = std::max(maxR, r);
            }
        }
    }
    // Four changed cells whose columns and rows each span just two can only be a full 2 x 2
    // square.
    EXPECT_EQ(changed, 4);
    EXPECT_EQ(maxC - minC, 1);
    EXPECT_EQ(maxR - minR, 1);
}

TEST_F(ClassicLineScripts, ModifiedGemsTurnToTheColourTheirScoreRates) {
    // Two Red multipliers at (1,0) and (6,0) of a board without Blue, for an owner whose Blue
    // gems deal damage: turning them is worth something, and without a count both turn.
    fighters[0]->SetStat(PlayerState::GetCharacterStatForGemType(GemType::Blue), 7);
    // The two triggers differ in their count: T_ModBlue has none and turns both gems, T_ModBlue1
    // turns one of the two.
    for (const char* trigger : {"T_ModBlue", "T_ModBlue1"}) {
        BoardInPlay(kNoBlue);
        AbilityState& ability = Give(0, trigger);
        for (int c : {1, 6}) {
            ASSERT_TRUE(board->GetGridCell(c, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, 2, &ability, 0, false, true));
        }
        EXPECT_GT(Score(ability), 0) << trigger;
        // The score tries the recolouring on the board and has to put the colours back. The firing
        // afterwards starts from the same picture that was rated.
        EXPECT_EQ(board->Picture(), kNoBlue) << trigger;
        Fire(ability, ScriptTriggerType::ActiveAbility);
        ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                                    600));
        const int blue = CountOf(board->Picture(), 'B');
        EXPECT_EQ(blue, std::string(trigger) == "T_ModBlue" ? 2 : 1) << trigger;
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
}

// Random recolouring set off as a trap or as the owner's ability turns exactly its count of
// gems, and no more than the board has left to turn.
TEST_F(ClassicLineScripts, RandomGemsTurnUpToTheirCountWhateverSetThemOff) {
    TableRows::Reload(TriggerScriptDataManager::Instance(), R"([
      {"ID": "T_Blue3", "a0": "SwapRandomGems", "b0": "3", "b1": "3", "b2": "Blue", "b3": "Blue"}])");
    // The ability's ID keeps to the pattern of the fixture, "A" in front of the trigger's name, so
    // that Give can find it.
    TableRows::Reload(AbilityDataManager::Instance(),
                      R"([{"ID": "AT_Blue3", "b0": "1", "b1": "Red", "b2": "5", "b3": "5", "b4": "T_Blue3", "c2": "false"}])");
    for (ScriptTriggerType type : {ScriptTriggerType::Trap, ScriptTriggerType::ActiveAbility}) {
        BoardInPlay(kNoBlue);
        ASSERT_TRUE(Fire(Give(0, "T_Blue3"), type));
        // A trap does not take the puzzle state: wait for the recolour itself, then for the board.
        EXPECT_TRUE(world.StepUntil([&] { return CountOf(board->Picture(), 'B') >= 3; }, 600)) << int(type);
        ASSERT_TRUE(world.StepUntil([&] { return PZGame::Instance()->GetPuzzleState() != PS::UsingAbility && board->IsDoneMovingBlocks(); },
                                    600));
        // The wait above ends at three or more; this check, once the board is at rest, is the one
        // that rules out a fourth.
        EXPECT_EQ(CountOf(board->Picture(), 'B'), 3) << int(type);
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
    }
}

TEST_F(ClassicLineScripts, ARandomAreaScoresNothingWhenItCannotFitAndLeavesTheBoard) {
    BoardInPlay(kNoBlue);
    // The area is 9 columns wide and the board has 8, so there is no place to rate.
    EXPECT_EQ(Score(Give(0, "T_AreaBlueWide")), 0);
    Score(Give(0, "T_AreaBlue"));
    EXPECT_EQ(board->Picture(), kNoBlue);
}

// The computer's cell choice for recolouring abilities, which needs the ability's own values.
using ClassicCellChoiceForRecolour = ClassicChooseScripts;

TEST_F(ClassicCellChoiceForRecolour, TheGemOrAreaWhoseRecolouringMakesAMatchIsChosen) {
    // Row 0 begins with two Blue gems. Turning the Red one at (2,0) gives BBB, and no other single
    // gem makes a line of three.
    constexpr const char* kPicture = "BBRG/GRYP/YPGR/PGYK";
    BoardInPlay(kPicture);
    AbilityState& gem = Give(1, "T_PickRecolour");  // to Blue
    // The choice may be drawn among equals, so it is made several times; with one best cell the
    // answer has to be the same each time.
    for (int i = 0; i < 5; ++i) {
        PZGameGridCell* cell = AIPuzzleGameController::ChooseByKind(&gem, "ChooseGemsAndSwapColor", *board);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->gridColumn, 2);
        EXPECT_EQ(cell->gridRow, 0);
    }
    // Limited to Green gems, no recolouring makes a match: no candidate.
    EXPECT_EQ(AIPuzzleGameController::ChooseByKind(&gem, "ChooseGemsByColorAndSwapColor", *board, GemType::Green), nullptr);
    // 2 x 2 to Blue: only these corners complete a line of three Blues.
    AbilityState& area = Give(1, "T_AreaRecolour");
    // From (1,0) or (2,0) the square completes row 0. From (0,1) it completes column 0 below the
    // Blue gem at the top, and from (1,1) column 1 in the same way. The square at (0,0) makes
    // Blues in pairs but no three, so it is missing here.
    const std::set<std::pair<int, int>> matching = {{1, 0}, {2, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 10; ++i) {
        PZGameGridCell* corner = AIPuzzleGameController::ChooseByKind(&area, "ChooseAreaAndSwapColor", *board);
        ASSERT_NE(corner, nullptr);
        EXPECT_TRUE(matching.count({corner->gridColumn, corner->gridRow})) << corner->gridColumn << "," << corner->gridRow;
    }
    // Wider than the board: no candidate.
    EXPECT_EQ(AIPuzzleGameController::ChooseByKind(&Give(1, "T_AreaRecolourWide"), "ChooseAreaAndSwapColor", *board), nullptr);
    EXPECT_EQ(board->Picture(), kPicture);
    CheckBoardConsistent(*board);
}

// The computer steals the gem worth most to its own side, not to the side whose turn the battle
// shows: the user's side weighs its Red meter heavily, the thief's side its Blue meter.
TEST_F(ClassicCellChoiceForRecolour, AGemToStealIsScoredForTheStealingFighter) {
    BoardInPlay("RBG/GYP/YPB");
    AbilityState& steal = Give(1, "T_StealOther");
    // Both sides get an ability with the same high ordinal, side 0 a Red one and side 1 a Blue
    // one. The worth of the two gems then differs by whose meters are looked at.
    Give(0, "T_Deal").AbilityPriorityOrdinal = 100;
    Give(1, "BlueDeal").AbilityPriorityOrdinal = 100;
    // Both gems belong to side 0 and carry the same modifier, so colour is the one thing that sets
    // them apart.
    for (int c : {0, 1}) {
        ASSERT_TRUE(board->GetGridCell(c, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, 2, nullptr, 0, false, true));
    }
    // The shown turn is side 0's. A choice rated for that side would favour the Red gem in column
    // 0; the thief's own view gives column 1.
    ASSERT_EQ(game.CurrentTeam().Index(), 0);
    for (int i = 0; i < 5; ++i) {
        PZGameGridCell* cell = AIPuzzleGameController::ChooseByKind(&steal, "StealGems", *board);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->gridColumn, 1) << "the Blue gem";
        EXPECT_EQ(cell->gridRow, 0);
    }
    EXPECT_EQ(board->Picture(), "RBG/GYP/YPB");
}

TEST_F(ClassicCellChoiceForRecolour, TwoMatchPriorityCountsSidesTenAndDiagonalsFive) {
    // The first member is the label printed on a failure; the board is one and the same for all
    // cases.
    struct Case {
        const char* picture;
        int col, row, score;
    };
    BoardInPlay("RRRKR/RRRKK/RRRKR/KRKKK/RKRK.");
    // The score is 10 for each equal neighbour beside, above or below and 5 for each diagonal one.
    // The middle Red has four of both: 4 * 10 + 4 * 5 = 60. The corner has 2 * 10 + 5 = 25. The
    // Black gem at (4,1) has one side and two diagonals, 10 + 10 = 20. Neighbours outside the
    // board add nothing, and an empty cell scores 0.
    for (const Case& c : {Case{"all eight", 1, 1, 60}, Case{"a corner", 0, 0, 25}, Case{"one side, two diagonals", 4, 1, 20},
                          Case{"two diagonals", 1, 4, 10}, Case{"one side, four diagonals", 1, 3, 30}, Case{"empty", 4, 4, 0}}) {
        EXPECT_EQ(AIPuzzleGameController::Calc2MatchPriority(board->GetGridCell(c.col, c.row)), c.score) << c.picture;
    }
    // Without a list of matches no gem can be part of one, so a null list is allowed and gives 0.
    EXPECT_EQ(AIPuzzleGameController::GetMatchPriorityForGem(board->GetGridCell(0, 0)->block.Get(), nullptr), 0);
}

TEST_F(ClassicCellChoiceForRecolour, AMultiplierGoesOnTheBestPotentialMatchElseOnAPlainGem) {
    BoardInPlay("KRBG/BGYP/YPKR/BRBG");
    AbilityState& ability = Give(1, "T_PickModify");  // Multiplier
    // The match is made by hand from a Purple, a Black and a Red gem, with its cells, its gems and
    // its priority filled in directly. It need not be a real match: the choice goes by the record,
    // not by the colours.
    auto match = std::make_shared<GemMatch>(false);
    for (int c : {1, 2, 3}) {
        match->Add(board->GetGridCell(c, 2));
        match->destroyedGems.emplace_back(board->GetGridCell(c, 2)->block.Get());
    }
    match->CachedAIPriority = 7;
    board->SetPossibleMatchList({{match}});
    PZGameGridCell* cell = AIPuzzleGameController::ChooseByKind(&ability, "ChooseGemsAndModify", *board);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gridColumn, 1);
    EXPECT_EQ(cell->gridRow, 2);
    EXPECT_EQ(AIPuzzleGameController::GetMatchPriorityForGem(board->GetGridCell(2, 2)->block.Get(), &board->GetPossibleMatchList()), 7);
    // Limited to Red gems, the match's Red one is taken (this script keeps its modifier after its colour).
    cell = AIPuzzleGameController::ChooseByKind(&Give(1, "T_PickRedMod"), "ChooseGemsByColorAndModify", *board, GemType::Red);
    ASSERT_NE(cell, nullptr);
    // The record's cells are (1,2), (2,2) and (3,2), and the last is its Red gem. The colour limit
    // therefore moves the choice from column 1 to column 3 of the same match.
    EXPECT_EQ(cell->gridColumn, 3);
    // The choices leave the board and its potential matches as they were.
    ASSERT_EQ(board->GetPossibleMatchList().size(), 1u);
    ASSERT_EQ(board->GetPossibleMatchList()[0].size(), 1u);
    // Compares the pointers, so the list has to hold the very same record and not an equal copy.
    EXPECT_EQ(board->GetPossibleMatchList()[0][0], match);
    EXPECT_EQ(board->Picture(), "KRBG/BGYP/YPKR/BRBG");
    for (int c : {1, 2, 3}) {
        EXPECT_EQ(board->GetGridCell(c, 2)->block->gemModifier(), GemModifier::None);
    }
    // Without a potential match: a random gem not yet carrying a modifier for the side.
    board->SetPossibleMatchList({});
    // Every gem except the one at (2,3) gets the side's multiplier. That leaves one candidate, and
    // the random choice becomes a fixed answer.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (c != 2 || r != 3) {
                board->GetGridCell(c, r)->block->SetGemModifier(GemModifier::Multiplier, 2, 2, &ability, 1, false, true);
            }
        }
    }
    for (int i = 0; i < 5; ++i) {
        cell = AIPuzzleGameController::ChooseByKind(&ability, "ChooseGemsAndModify", *board);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->gridColumn, 2);
        EXPECT_EQ(cell->gridRow, 3);
    }
}

} // namespace

// Meter fills and drains by colour: a Rainbow mask reaches every ability of every fighter of the
// side, a meter stops at empty and at its cost; a row error in the stamps' callback hands the
// board back by the use's own trigger type, so a countdown leaves the board in play.
TEST_F(ClassicScripts_, MeterFillsAndDrainsStopAtTheEndsAndHandBackByTheirTriggerType) {
    struct Case {
        const char* trigger;
        ScriptTriggerType type;
        // "own" is the meter of the ability used, "mate" that of a Blue ability on the teammate
        // and "enemy" that of a Red one on the other side.
        float own, mate, enemy;  // meters before (each of cost 5)
        float ownAfter, mateAfter, enemyAfter;
        bool handsBack;
    };
    const ScriptTriggerType active = ScriptTriggerType::ActiveAbility;
    const ScriptTriggerType countdown = ScriptTriggerType::Countdown;
    // The amount is 3 and the cost 5. Filling 4 and 1 gives 5, stopped at the cost, and 4.
    // Draining the enemy's 2 gives 0, not -1, and its 5 gives 2, while the user's side keeps its
    // own. T_FillBad has a number for its colour, so no meter moves, and the trigger type alone
    // decides whether the board is handed back.
    for (const Case& c : {Case{"T_Fill", active, 0, 0, 0, 3, 3, 0, true}, Case{"T_Fill", countdown, 4, 1, 0, 5, 4, 0, false},
                          Case{"T_Drain", active, 2, 2, 2, 2, 2, 0, true}, Case{"T_Drain", active, 0, 0, 5, 0, 0, 2, true},
                          Case{"T_FillBad", active, 1, 1, 1, 1, 1, 1, true},
                          Case{"T_FillBad", countdown, 1, 1, 1, 1, 1, 1, false}}) {
        SCOPED_TRACE(std::string(c.trigger) + " " + std::to_string(int(c.type)));
        // The meters change in the callback of the stamps, so the case needs their controller and
        // later enough time for them to finish.
        Engine::GameObject* stampsObject = Engine::GameObject::Create("Stamps");
        stampsObject->AddComponent<BattleHudAbilityEffectsController>();
        BoardInPlay();
        auto mate = PlayerState::Create(0);
        mate->Init(OrvCore::PlayerType::User(), nullptr);
        game.teams[0] = {fighters[0].get(), mate.get()};
        fighters[0]->AbilitySet.clear();
        fighters[1]->AbilitySet.clear();
        AbilityState& used = Give(0, c.trigger);
        // Give serves only the fixture's two fighters, so the teammate's ability is added by hand.
        // It is Blue to show that the Rainbow mask reaches past Red.
        mate->AbilitySet.push_back(AbilityState::Create(mate.get(), std::make_shared<AbilityItem>("ABlueDeal", false), false));
        AbilityState& mates = *mate->AbilitySet.back();
        AbilityState& enemy = Give(1, "T_Deal");
        for (auto [ability, meter] : {std::pair{&used, c.own}, std::pair{&mates, c.mate}, std::pair{&enemy, c.enemy}}) {
            ability->MaxFillAmount = 5;
            ability->CostFilled = meter;
        }
        Fire(used, c.type);
        world.StepSeconds(3.5f);
        EXPECT_EQ(used.CostFilled, c.ownAfter);
        EXPECT_EQ(mates.CostFilled, c.mateAfter);
        EXPECT_EQ(enemy.CostFilled, c.enemyAfter);
        EXPECT_EQ(PZGame::Instance()->GetPuzzleState() != PS::Play, c.handsBack);
        // The teammate ends with this pass of the loop, so the team goes back to the fixture's
        // fighter before that.
        game.teams[0] = {fighters[0].get()};
        Engine::Object::Destroy(stampsObject);
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(PZGame::Instance()->gameObject());
        world.Step();
    }
}

// The stolen meter flies to the owner's and fills it only when it lands.
TEST_F(ClassicScripts_, AStolenMeterFillsTheOwnersWhenItsFlightLands) {
    BattleHudVFXController* effects =
        Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
    BoardInPlay();
    AbilityState& steal = Give(0, "T_Steal");
    AbilityState& theirs = Give(1, "T_Deal");
    // Both meters have room for 10, so neither limit plays a part. The script may take 5 and the
    // enemy has 4, so 4 is what moves.
    steal.MaxFillAmount = 10;
    theirs.MaxFillAmount = 10;
    theirs.CostFilled = 4;
    Fire(steal, ScriptTriggerType::ActiveAbility);
    // The enemy's meter is emptied at the moment of use. Until the flight lands, the charge is in
    // neither meter.
    EXPECT_EQ(theirs.CostFilled, 0);
    EXPECT_EQ(steal.CostFilled, 0) << "still in flight";
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "the turn does not wait for the flight";
    // A little longer than the flight itself, so that the landing falls safely inside the time
    // stepped.
    world.StepSeconds(effects->FlyTime + 0.2f);
    EXPECT_EQ(steal.CostFilled, 4);
}

// Where the HUD shows both meters the stolen charge is a flight from the drained meter to the
// owner's, and the owner's meter fills only when it lands.
TEST_F(ClassicScripts_, AStolenMeterFliesFromTheDrainedMeterToTheOwners) {
    BattleHudVFXController* effects =
        Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
    Engine::GameObject* flyTemplate = Engine::GameObject::Create("FlyTemplate");
    flyTemplate->AddComponent<Engine::RectTransform>();
    flyTemplate->SetActive(false);
    // With a template for the flight the charge gets an object of its own, which can be counted
    // below.
    effects->FlyFxPrefab.Reset(flyTemplate);
    BoardInPlay();
    AbilityState& steal = Give(0, "T_Steal");
    AbilityState& theirs = Give(1, "T_Deal");
    steal.MaxFillAmount = 10;
    theirs.MaxFillAmount = 10;
    theirs.CostFilled = 4;
    Engine::GameObject* ownMeter = Engine::GameObject::Create("OwnMeter");
    Engine::GameObject* theirMeter = Engine::GameObject::Create("TheirMeter");
    ownMeter->AddComponent<Engine::RectTransform>();
    theirMeter->AddComponent<Engine::RectTransform>();
    // Clears the static hook when the test is left, also through a failed assertion. The hook
    // holds references to locals of this test, so it must not stay set for the next one.
    struct HookBack {
        ~HookBack() { AbilityTriggerScript::MeterTargetHook = nullptr; }
    } hookBack;
    std::vector<const AbilityState*> asked;
    // Gives each ability its meter on the screen and notes the order of the questions. The first
    // asked about is where the flight begins, the second where it ends.
    AbilityTriggerScript::MeterTargetHook = [&](const AbilityState* ability) -> Engine::Component* {
        asked.push_back(ability);
        return (ability == &steal ? ownMeter : theirMeter)->transform();
    };
    Fire(steal, ScriptTriggerType::ActiveAbility);
    EXPECT_EQ(asked, (std::vector<const AbilityState*>{&theirs, &steal})) << "from the drained meter to the owner's";
    EXPECT_EQ(effects->FlyCount(), 1) << "one flight";
    EXPECT_EQ(effects->transform()->childCount(), 1) << "the flight has its object";
    // Stops in the middle of the flight, counting the delay before its start, to show that the
    // owner's meter does not fill early.
    world.StepSeconds(effects->FlyStartDelay + effects->FlyTime / 2);
    EXPECT_EQ(steal.CostFilled, 0) << "still in flight";
    // The remaining half and a margin. After it the charge has landed, the meter holds the 4 and
    // no flight is left.
    world.StepSeconds(effects->FlyTime / 2 + 0.3f);
    EXPECT_EQ(steal.CostFilled, 4);
    EXPECT_TRUE(effects->isFlyDone());
}

// The stat change lands on the team of the side its sign names, scaled by the owner's multipliers;
// it hands the board back like the other side-only scripts.
TEST_F(ClassicScripts_, AStatDropLandsOnTheOtherTeamScaledByTheOwnersMultiplier) {
    BoardInPlay();
    // A multiplier of 0.5 makes the owner's stat changes half as strong again: -20 % times 1.5 is
    // -30 %, which is the -0.3 expected below.
    fighters[0]->statusEffects().AddStatusEffect(std::make_unique<StatChangeMultiplierStatusEffect>(0.5f, 3.0f));
    Fire(Give(0, "T_StatDown"), ScriptTriggerType::ActiveAbility);
    // The change is negative, so it goes to the other side's team effects; the owner's team has to
    // stay without any.
    EXPECT_TRUE(game.teamEffects[0].GetStatusEffects().empty());
    ASSERT_EQ(game.teamEffects[1].GetStatusEffects().size(), 1u);
    // The list holds status effects by their base type. The cast gives null for any other kind,
    // which the next line turns into a clear failure.
    const auto* change = dynamic_cast<const StatChangeStatusEffect*>(game.teamEffects[1].GetStatusEffects().front().get());
    ASSERT_NE(change, nullptr);
    EXPECT_FLOAT_EQ(change->statChangePercent, -0.3f);
    EXPECT_TRUE(change->isOffenseStat);
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play) << "an active use hands the board back";
}

// A stun of no turns adds nothing, is worth nothing to the computer, and still hands back.
TEST_F(ClassicScripts_, AStunOfNoTurnsAddsNothingAndStillHandsBack) {
    BoardInPlay();
    AbilityState& stun = Give(0, "T_Stun0");
    auto values = stun.BuildParameterValues(ScriptTriggerType::ActiveAbility, stun.Item->TriggerScriptRow(), nullptr,
                                            std::nullopt, std::nullopt, nullptr);
    EXPECT_EQ(stun.GetTriggerScript()->CalcPriority(values), 0);
    Fire(stun, ScriptTriggerType::ActiveAbility);
    // Looks at both sides, so that a stun put on the wrong fighter would be noticed too.
    EXPECT_FALSE(fighters[1]->HasRecurringEffect(RecurringEffectInfo::Types::SkipNumberOfTurns));
    EXPECT_FALSE(fighters[0]->HasRecurringEffect(RecurringEffectInfo::Types::SkipNumberOfTurns));
    EXPECT_NE(PZGame::Instance()->GetPuzzleState(), PS::Play);
}

// Scores of the board-count scripts: a countdown change is worth something only with an owner's
// countdown gem, a strength change its amount per modified gem, a random shuffle its area.
TEST_F(ClassicScripts_, CountdownStrengthAndShuffleScoresFollowTheBoard) {
    // Adds one row to the kit's modifier table: the text is cut at its last bracket, and the new
    // row brings the closing one with it. The kit's own modifiers stay valid for this test.
    std::string rows(ClassicTest::kModifierRows);
    rows.erase(rows.rfind(']'));
    rows += R"(, {"GemModifierID": "Countdown", "GemDisplayName": "Countdown", "AffectedPlayer": "Both",
                  "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])";
    TableRows::Reload(GemModifierDataManager::Instance(), rows);
    BoardInPlay(kEight);
    auto score = [&](const char* trigger) {
        AbilityState& a = Give(0, trigger);
        auto values = a.BuildParameterValues(ScriptTriggerType::ActiveAbility, a.Item->TriggerScriptRow(), nullptr,
                                             std::nullopt, std::nullopt, nullptr);
        return a.GetTriggerScript()->CalcPriority(values);
    };
    const int base = AbilityTriggerScript::BASE_PRIORITY;
    // Without a modified gem on the board both scores are 0, without even the base. This has to be
    // checked before the two gems below get their modifiers.
    EXPECT_EQ(score("T_CountUp"), 0);
    EXPECT_EQ(score("T_ModStrength"), 0);
    ASSERT_TRUE(board->GetGridCell(0, 0)->block->SetGemModifier(GemModifier::Countdown, 3, {}, nullptr, 0, false, true));
    ASSERT_TRUE(board->GetGridCell(1, 0)->block->SetGemModifier(GemModifier::Multiplier, 2, {}, nullptr, 0, false, true));
    EXPECT_EQ(score("T_CountUp"), base);
    // The row raises Multiplier gems by 2 and there is one of them, so 2 * 1 is added to the base.
    // The Countdown gem beside it does not count.
    EXPECT_EQ(score("T_ModStrength"), 2 + base);
    EXPECT_EQ(score("T_AreaShuffle"), 3 * 2 + base);
    // The width cell holds "Red", which is no number and counts as 1, so the area is 1 x 2.
    EXPECT_EQ(score("T_AreaShuffleText"), 2 + base) << "a text size counts as one";
}

// The grid shuffle moves the gems of one area of the rule's size on the scene's registry and
// ends through the board's drop; the random area's shuffle also stamps it first.
TEST_F(ClassicScripts_, AShuffleMovesOnlyTheGemsOfItsArea) {
    for (const char* trigger : {"T_GridShuffle", "T_AreaShuffle"}) {
        SCOPED_TRACE(trigger);
        Engine::GameObject* stampsObject = Engine::GameObject::Create("Stamps");
        stampsObject->AddComponent<BattleHudAbilityEffectsController>();
        BoardInPlay(kEight);
        const std::string before = board->Picture();
        ASSERT_TRUE(Fire(Give(0, trigger), ScriptTriggerType::ActiveAbility));
        // Asked before any step: the shuffle runs as a routine on the registry from the moment of
        // use.
        EXPECT_GT(registry->RunningRoutineCount(), 0);
        ASSERT_TRUE(world.StepUntil([&] { return registry->RunningRoutineCount() == 0 && board->IsDoneMovingBlocks() &&
                                                 PZGame::Instance()->GetPuzzleState() != PS::UsingAbility; }, 1200));
        const std::string after = board->Picture();
        ASSERT_EQ(after.size(), before.size());
        int firstRow = 99, lastRow = -1, firstCol = 99, lastCol = -1;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                // The picture's rows are eight letters and a slash, nine characters in all: index
                // 20 is row 2, column 2. The slashes are alike in both pictures and so do not show
                // up as changes.
                const int row = int(i / 9), col = int(i % 9);
                firstRow = std::min(firstRow, row), lastRow = std::max(lastRow, row);
                firstCol = std::min(firstCol, col), lastCol = std::max(lastCol, col);
            }
        }
        // A shuffle may happen to leave every gem where it was. The limits then still hold their
        // starting values, and there is no area to measure.
        if (lastRow >= 0) {
            // Checks the extent and not the place: the changed gems may cover fewer rows and
            // columns than the area, never more. That is three rows for the grid shuffle and two
            // for the area of 3 x 2, with three columns for both.
            EXPECT_LT(lastRow - firstRow, trigger == std::string("T_GridShuffle") ? 3 : 2);
            EXPECT_LT(lastCol - firstCol, 3);
        }
        Engine::Object::Destroy(stampsObject);
        Engine::Object::Destroy(board->gameObject());
        Engine::Object::Destroy(PZGame::Instance()->gameObject());
        world.Step();
    }
}

// A random area over gems that refuse its modifier shows the ability's hit on each of them.
TEST_F(ClassicChangedGemEffects, ARandomAreaOverGemsThatRefuseItsModifierShowsTheHit) {
    // The default board is 3 x 3, just the size of T_Area's area, so all nine gems are hit
    // wherever the draw falls.
    BoardInPlay();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            board->GetGridCell(c, r)->block->gemType = GemType::Loot;
        }
    }
    Fire(Give(0, "T_Area"), ScriptTriggerType::ActiveAbility);
    ASSERT_TRUE(world.StepUntil([&] { return registry->RunningRoutineCount() == 0; }, 600));
    EXPECT_EQ(board->GetModifiedGemCount(GemModifier::Multiplier, -1), 0);
    // No gem took the modifier, and still there is one effect for each of the nine.
    EXPECT_EQ(MatchEffectsShown(), 9);
}
