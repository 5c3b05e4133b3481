// The modifier on a board block, on the modifier object alone: set-up per modifier with its
// counter and owner, the readers by side, the labels and their colours, and the figures.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "CollapseTables.h"
#include "PlayKit.h"
#include "battle/BattleSceneRegistry.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/blocks/PZGameBlockModifiers.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlockModifiers;

// A block whose current side the test sets.
class Block : public PZGameBlockModifiers {
public:
    // Readers that are not given a side ask this method, so a test switches sides by writing the
    // field, with no battle game registered.
    int CurrentPlayerIndex() const override { return current; }
    // Counts the calls instead of touching a picture, because these blocks have none; tests can
    // then check that a change of modifier asked for a repaint.
    void SetupSprite() override { ++spriteSetups; }
    int current = 0;
    int spriteSetups = 0;
};

// A battle game that only says whose turn it is.
class TurnGame : public IBattleGame {
public:
    // Apart from the current team, the answers are fixed and neutral: no players, no targets,
    // match not over. The team is held by pointer and dereferenced on request, so it must not be
    // null.
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return *currentTeam; }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int) const override { return {}; }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
    const OrvCore::PlayerType* currentTeam = &OrvCore::PlayerType::User();
};

// Loads a small modifier table and gives a red block two labels in the scene. The block under test
// is a plain member and not a scene component, so the labels are wired by hand, and the raw
// pointers to them stay valid only as long as the scene does.
class BlockModifiers : public CollapseTest::CollapseTables {
protected:
    void SetUp() override {
        CollapseTables::SetUp();
        // Red is valid in all the rows, blue just for Multiplier; the tests of refusal and of type
        // changes rest on that difference. Strike is left out so that a modifier without a row can
        // be tried.
        LoadModifiers(R"([
          {"GemModifierID": "Multiplier", "ValidGemIDs": "GX_Red, GX_Blue", "AffectedPlayer": "Owner",
           "GemDisplayName": "Mult"},
          {"GemModifierID": "Countdown", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Both"},
          {"GemModifierID": "Submission", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Opponent"},
          {"GemModifierID": "Immobile", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Custom"},
          {"GemModifierID": "Trap", "ValidGemIDs": "GX_Red", "AffectedPlayer": "Opponent", "GemDisplayName": "Trap",
           "Description_AffectsSelf": "Hurts you <Counter>", "Description_AffectsOpponent": "Hurts them"},
          {"GemModifierID": "Heal", "ValidGemIDs": "GX_Red"}
        ])");
        block.gemType = GemType::Red;
        counter = Engine::GameObject::Create("Counter")->AddComponent<Engine::Text>();
        countdown = Engine::GameObject::Create("Countdown")->AddComponent<Engine::Text>();
        block.counterLabel = counter;
        block.countdownLabel = countdown;
    }
    // The cast throws when the value is not an int, so using this helper also checks the stored
    // type: a parameter given as 2.5f must have been turned into an int.
    static int IntOf(const std::any& v) { return std::any_cast<int>(v); }

    Block block;
    Engine::Text* counter = nullptr;
    Engine::Text* countdown = nullptr;
};

// Each row uses a new block, so no counter or parameter carries over, but the rows share one
// countdown label. A row that expects it hidden therefore also proves that the set-up hides what
// the row before showed.
TEST_F(BlockModifiers, EachModifierSetsItsParametersAndCounter) {
    struct Case {
        const char* what;
        GemModifier modifier;
        std::any param1, param2;
        int counter;
        std::any expected1, expected2; // none: not checked
        bool countdownShown;
    };
    // A missing second multiplier parameter takes the first one's value, and a missing first gives
    // 2. The counter follows the first, so 3 then 5 counts 3. A submission replaces its second
    // parameter with a flag: 3 gives true and a label, 0 gives false, a counter of 1 and no label.
    // Heal reads 1.5f as 0, while Multiplier turns 2.5f into 2.
    const Case cases[] = {
        {"multiplier without parameters", GemModifier::Multiplier, {}, {}, 2, 2, 2, false},
        {"multiplier 3", GemModifier::Multiplier, 3, {}, 3, 3, 3, false},
        {"multiplier 2.5", GemModifier::Multiplier, 2.5f, {}, 2, 2, 2, false},
        {"multiplier 3 then 5", GemModifier::Multiplier, 3, 5, 3, 3, 5, false},
        {"countdown 5", GemModifier::Countdown, 5, {}, 5, 5, {}, true},
        {"countdown without parameters", GemModifier::Countdown, {}, {}, 1, {}, {}, true},
        {"submission 0", GemModifier::Submission, 0, {}, 1, 0, false, false},
        {"submission without parameters", GemModifier::Submission, {}, {}, 1, 0, false, false},
        {"submission 3", GemModifier::Submission, 3, {}, 3, 3, true, true},
        {"heal with a float", GemModifier::Heal, 1.5f, {}, 0, 0, 0, false},
        {"trap", GemModifier::Trap, 4, {}, 0, 4, {}, false},
    };
    for (const Case& c : cases) {
        Block b;
        b.gemType = GemType::Red;
        b.countdownLabel = countdown;
        ASSERT_TRUE(b.SetGemModifier(c.modifier, c.param1, c.param2, 0, true)) << c.what;
        EXPECT_EQ(b.gemModifier(), c.modifier) << c.what;
        EXPECT_EQ(b.Counter(), c.counter) << c.what;
        EXPECT_EQ(b.ownerPlayerIndex(), 0) << c.what;
        if (c.expected1.has_value()) {
            EXPECT_EQ(IntOf(b.gemModifierParam1), IntOf(c.expected1)) << c.what;
        }
        // The pointer form of any_cast gives null for a value that is not a bool, which separates
        // the submission rows from those expecting an int. The stored type is asserted first,
        // because the cast by value would throw on a mismatch.
        if (const bool* flag = std::any_cast<bool>(&c.expected2)) {
            ASSERT_EQ(b.gemModifierParam2.type(), typeid(bool)) << c.what;
            EXPECT_EQ(std::any_cast<bool>(b.gemModifierParam2), *flag) << c.what;
        } else if (c.expected2.has_value()) {
            EXPECT_EQ(IntOf(b.gemModifierParam2), IntOf(c.expected2)) << c.what;
        }
        EXPECT_EQ(countdown->gameObject()->activeSelf(), c.countdownShown) << c.what;
        if (c.countdownShown) {
            EXPECT_EQ(countdown->text(), std::to_string(c.counter)) << c.what;
        }
        EXPECT_GE(b.spriteSetups, 1) << c.what;
    }
}

// The board's submission countdown takes one from every running submission counter above 1 and
// shows it; a finished one, one never started and one whose flag is not a flag stay.
TEST_F(BlockModifiers, TheBoardCountsRunningSubmissionsDown) {
    // The picture is one row of four red gems, one for each case, so a single call to the board is
    // checked against all the cases together.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRRR");
    struct Case {
        const char* what;
        std::any param1;
        bool breakFlag;
        int counterAfter;
        std::string labelAfter; // empty: hidden
    };
    // 3 goes down to 2 and is shown; 1 is already at the floor and keeps its label; 0 was never
    // started, so it stays at the counter of 1 it was given, without a label.
    const Case cases[] = {
        {"submission 3", 3, false, 2, "2"},
        {"submission 1", 1, false, 1, "1"},
        {"submission 0", 0, false, 1, ""},
        {"param2 not a flag", 3, true, 3, "3"},
    };
    // Each gem gets its own label here, since the texts are read after the one call and a shared
    // label would keep just the last of them.
    std::vector<Engine::Text*> labels;
    for (int c = 0; c < 4; ++c) {
        GXProto::PZGameBlock* b = board->GetGridCell(c, 0)->block.Get();
        labels.push_back(Engine::GameObject::Create("Countdown")->AddComponent<Engine::Text>());
        b->countdownLabel = labels.back();
        ASSERT_TRUE(b->SetGemModifier(GemModifier::Submission, cases[c].param1, {}, 0, true))
            << cases[c].what;
        if (cases[c].breakFlag) {
            // This overwrites the flag with an int. A 1 does not pass for true, so the counter
            // stays at 3.
            b->gemModifierParam2 = 1;
        }
    }
    board->ProcessCountdownSubmissionGems();
    for (int c = 0; c < 4; ++c) {
        const Case& k = cases[c];
        GXProto::PZGameBlock* b = board->GetGridCell(c, 0)->block.Get();
        EXPECT_EQ(b->Counter(), k.counterAfter) << k.what;
        EXPECT_EQ(labels[std::size_t(c)]->gameObject()->activeSelf(), !k.labelAfter.empty()) << k.what;
        if (!k.labelAfter.empty()) {
            EXPECT_EQ(labels[std::size_t(c)]->text(), k.labelAfter) << k.what;
        }
    }
}

TEST_F(BlockModifiers, ARefusedModifierChangesNothingAndObstaclesTakeMultipliers) {
    // The starting state is countdown 4 owned by side 1. The refused calls bring other parameters
    // and side 0, so a partial write of counter, owner or first parameter would show below.
    ASSERT_TRUE(block.SetGemModifier(GemModifier::Countdown, 4, {}, 1, true));
    // The field is written directly, not through ChangeGemType, which would itself drop a
    // countdown that the new type cannot carry. That leaves the old modifier in place to be
    // checked.
    block.gemType = GemType::Blue; // Countdown lists only red
    EXPECT_FALSE(block.CanReceiveGemModifier(GemModifier::Countdown));
    EXPECT_FALSE(block.SetGemModifier(GemModifier::Countdown, 9, 9, 0, true));
    EXPECT_FALSE(block.SetGemModifier(GemModifier::Strike, 1, 1, 0, true)); // no row
    EXPECT_EQ(block.gemModifier(), GemModifier::Countdown);
    EXPECT_EQ(block.Counter(), 4);
    EXPECT_EQ(block.ownerPlayerIndex(), 1);
    EXPECT_EQ(IntOf(block.gemModifierParam1), 4);
    // Taking a modifier away must stay possible for a gem, so None is accepted although the table
    // has no row for it.
    EXPECT_TRUE(block.CanReceiveGemModifier(GemModifier::None));

    Block obstacle;
    obstacle.gemType = GemType::Obstacle; // not in the Multiplier row's list
    // Without parameters the multiplier falls back to 2, the same as on a listed gem. The owner of
    // -1 is kept as given.
    EXPECT_TRUE(obstacle.SetGemModifier(GemModifier::Multiplier, {}, {}, -1, true));
    EXPECT_EQ(obstacle.Counter(), 2);
    EXPECT_EQ(obstacle.GetGemModifierData(), nullptr); // no row kept: affects every side
    EXPECT_EQ(obstacle.GetMultiplier(), 2);
    EXPECT_EQ(obstacle.ownerPlayerIndex(), -1);
}

// The counter goes back to 1, not 0, when the modifier is removed, and the kept row is cleared
// with it. A leftover 3 would still be there for whatever reads the counter next.
TEST_F(BlockModifiers, ReplacingAMultiplierResetsTheCounterAndHidesItsLabel) {
    ASSERT_TRUE(block.SetGemModifier(GemModifier::Multiplier, 3, {}, 0, true));
    EXPECT_TRUE(counter->gameObject()->activeSelf());
    EXPECT_EQ(counter->text(), "3");
    EXPECT_EQ(counter->color(), Engine::Color::white());
    block._SetGemModifier(GemModifier::None, true);
    EXPECT_EQ(block.Counter(), 1);
    EXPECT_FALSE(counter->gameObject()->activeSelf());
    EXPECT_EQ(block.GetGemModifierData(), nullptr);
}

// The row's rule is Owner and the owner is side 0, so side 1 gets the neutral answers: a
// multiplier of 1 and no modifier.
TEST_F(BlockModifiers, ReadersAnswerBySide) {
    // Owned by side 0, affecting only its owner.
    ASSERT_TRUE(block.SetGemModifier(GemModifier::Multiplier, 3, {}, 0, true));
    block.current = 0;
    EXPECT_EQ(block.GetMultiplier(), 3);
    EXPECT_EQ(block.GetGemModifier(), GemModifier::Multiplier);
    block.current = 1;
    EXPECT_EQ(block.GetMultiplier(), 1);
    EXPECT_EQ(block.GetGemModifier(), GemModifier::None);
    // The current side is still 1 here, so the answer shows that a side passed in takes the place
    // of the current one. The ForOwner reader below compares with the owner instead of asking who
    // is affected.
    EXPECT_EQ(block.GetGemModifier(0), GemModifier::Multiplier);
    EXPECT_EQ(block.GetGemModifierForOwner(0), GemModifier::Multiplier);
    EXPECT_EQ(block.GetGemModifierForOwner(1), GemModifier::None);
    Block unowned;
    unowned.gemType = GemType::Red;
    ASSERT_TRUE(unowned.SetGemModifier(GemModifier::Countdown, 2, {}, -1, true));
    // An owner of -1 matches whichever side is asked about, so side 1 finds the countdown although
    // it does not own it.
    EXPECT_EQ(unowned.GetGemModifierForOwner(1), GemModifier::Countdown);

    // Without an override the current side is the registered battle game's team.
    PZGameBlockModifiers plain;
    plain.gemType = GemType::Red;
    ASSERT_TRUE(plain.SetGemModifier(GemModifier::Multiplier, 4, {}, 0, true));
    EXPECT_EQ(plain.GetMultiplier(), 4); // no battle game: the user side
    TurnGame game;
    // Registering the game changes nothing at first, because its team starts as the user, the same
    // side as the fallback. The difference comes when the pointer is switched, with no second
    // registration: the team is looked up at the time of the call.
    Engine::GameObject::Create("BattleRegistry")->AddComponent<BattleSceneRegistry>()->Register(&game);
    EXPECT_EQ(plain.GetMultiplier(), 4);
    game.currentTeam = &OrvCore::PlayerType::Opponent();
    EXPECT_EQ(plain.GetMultiplier(), 1);
    // The game is a local variable, so the registry must let go of it before the test ends or it
    // would keep a dangling pointer. The cast gives the null the type of a battle game.
    BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(nullptr));
}

// The colours are chosen from side 0's point of view: a rule that hits the opponent of side 1 hits
// side 0, so it takes the owner colour, while the same rule owned by side 0 takes the opponent
// colour.
TEST_F(BlockModifiers, TheCountdownLabelTakesTheColourOfWhomItAffects) {
    using Color = Engine::Color;
    struct Case {
        GemModifier modifier;
        int owner;
        Color color;
    };
    const Case cases[] = {
        {GemModifier::Countdown, 0, PZGameBlockModifiers::bothMultiplierColor},       // Both
        {GemModifier::Submission, 1, PZGameBlockModifiers::ownerMultiplierColor},     // Opponent, owner 1
        {GemModifier::Submission, 0, PZGameBlockModifiers::opponentMultiplierColor},  // Opponent, owner 0
        {GemModifier::Immobile, 0, PZGameBlockModifiers::opponentMultiplierColor},    // Custom
    };
    for (const Case& c : cases) {
        Block b;
        b.gemType = GemType::Red;
        b.countdownLabel = countdown;
        // The label is shared and the last two rows expect the same colour, so it is greyed first;
        // otherwise the final row could pass on what the row before left behind.
        countdown->SetColor(Color(0.5f, 0.5f, 0.5f));
        ASSERT_TRUE(b.SetGemModifier(c.modifier, 3, {}, c.owner, true));
        EXPECT_EQ(countdown->color(), c.color) << int(c.modifier) << " owner " << c.owner;
    }
    Block ownerless;
    ownerless.gemType = GemType::Red;
    ownerless.countdownLabel = countdown;
    // The same row gave the opponent colour when side 0 owned it. With no owner there is no
    // opponent to tell apart, so the colour for both is used.
    ASSERT_TRUE(ownerless.SetGemModifier(GemModifier::Submission, 3, {}, -1, true));
    EXPECT_EQ(countdown->color(), PZGameBlockModifiers::bothMultiplierColor);
}

// A red gem counts the types in the list that it can match, red and rainbow, and multiplies by its
// counter: red and blue give 1 * 3 = 3, rainbow and red 2 * 3 = 6, and blue alone 0.
TEST_F(BlockModifiers, FiguresCountTheMatchsDistinctTypes) {
    ASSERT_TRUE(block.SetGemModifier(GemModifier::Multiplier, 3, {}, 0, true));
    EXPECT_EQ(block.CalculateDamage(0, {GemType::Red, GemType::Blue}), 3);
    EXPECT_EQ(block.CalculateDamage(0, {GemType::Red}), 3);
    EXPECT_EQ(block.CalculateDamage(0, {GemType::Rainbow, GemType::Red}), 6);
    EXPECT_EQ(block.CalculateDamage(0, {GemType::Blue}), 0);
    // An injured gem deals nothing even against its own colour and with a multiplier of 3, so the
    // modifier overrules the count.
    EXPECT_EQ(PZGameBlockModifiers::CalculateDamage(0, GemType::Red, GemModifier::Injured, 3, {GemType::Red}), 0);
    // The two power types differ and still count as one match, unlike two different colours. An
    // obstacle gives 0 even against its own type.
    EXPECT_EQ(PZGameBlockModifiers::CalculateDamage(0, GemType::Power_ClearRed, GemModifier::None, 1,
                                                    {GemType::Power_ClearArea}),
              1);
    EXPECT_EQ(PZGameBlockModifiers::CalculateDamage(0, GemType::Obstacle, GemModifier::None, 1, {GemType::Obstacle}),
              0);
    EXPECT_EQ(block.GetDamageString(0), "3");
    Block plain;
    plain.gemType = GemType::Red;
    EXPECT_EQ(plain.GetDamageString(0), "1");
    // A rainbow gem's figure cannot be named without a match, so the text is a placeholder instead
    // of a number.
    plain.gemType = GemType::Rainbow;
    EXPECT_EQ(plain.GetDamageString(0), "???");

    Block healer;
    healer.gemType = GemType::Red;
    ASSERT_TRUE(healer.SetGemModifier(GemModifier::Heal, 2, 5, 0, true));
    EXPECT_FALSE(healer.CanDealDamage());
    EXPECT_TRUE(healer.CanHeal());
    // The parameters 2 and 5 make 5 for one type; red and rainbow are two matching types, so the
    // result is 10.
    EXPECT_EQ(healer.CalculateHealing(0, {GemType::Red, GemType::Rainbow}), 10); // (2 + 3) per type
    EXPECT_EQ(PZGameBlockModifiers::CalculateHealing(0, GemType::Red, GemModifier::HealthSteal, {}, {}, 2,
                                                     {GemType::Red}),
              0); // missing parameters count as 0
    // The value lies a quarter of the way from 2 to 6: 2 + (6 - 2) * 0.25 = 3.
    EXPECT_EQ(PZGameBlockModifiers::GetInterpolatedParamsValue(2, 6, 0.25f), 3);
}

TEST_F(BlockModifiers, NamesAndDescriptionsAreShownToTheSidesThatSeeThem) {
    ASSERT_TRUE(block.SetGemModifier(GemModifier::Trap, {}, {}, 0, true));
    // A trap does not set the counter from its parameters, so it is set here to give the <Counter>
    // mark in the description a value; the text below then reads 2 in its place.
    block.SetCounter(2);
    EXPECT_EQ(block.GetModDisplayName(), "Trap");
    // Opponent rule owned by side 0: side 1 is affected, side 0 reads the other text.
    EXPECT_EQ(block.GetModifierDescription(1), "Hurts you 2");
    EXPECT_EQ(block.GetModifierDescription(0), "Hurts them");
    Block theirs;
    theirs.gemType = GemType::Red;
    // With side 1 as the owner, side 0 is the one affected, yet it gets neither name nor text:
    // hiding the trap comes before the choice between the two descriptions.
    ASSERT_TRUE(theirs.SetGemModifier(GemModifier::Trap, {}, {}, 1, true));
    EXPECT_EQ(theirs.GetModDisplayName(), ""); // a trap is hidden unless side 0 owns it
    EXPECT_EQ(theirs.GetModifierDescription(0), "");
}

// The class-wide figures of a matched gem read its snapshot in the match (type, modifier as side
// 0 sees it, parameters and multiplier) and count against the override match's distinct types
// when one is given.
TEST_F(BlockModifiers, AMatchedGemsFiguresReadItsSnapshotAndCountAgainstTheOverride) {
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBR");
    GXProto::PZGameGridCell* first = board->GetGridCell(0, 0);
    GXProto::PZGameGridCell* second = board->GetGridCell(1, 0);
    GXProto::PZGameGridCell* third = board->GetGridCell(2, 0);
    // The modifiers must be set before the gems join the match, because joining takes the snapshot
    // that the figures read later.
    ASSERT_TRUE(first->block->SetGemModifier(GemModifier::Multiplier, 3, {}, 0, true));
    ASSERT_TRUE(third->block->SetGemModifier(GemModifier::Heal, 2, 5, 0, true));
    GXProto::GemMatch match(false);
    for (auto* cell : {first, second, third}) {
        match.Add(cell);
    }
    GXProto::GemMatch rainbowOverride(false);
    rainbowOverride.Add(first);
    // The gem turns rainbow after it joined the first match and before it joins the second. The
    // first match therefore still holds it as blue, and the same cell stands for different types
    // in the two.
    second->block->gemType = GemType::Rainbow;
    rainbowOverride.Add(second);
    using M = PZGameBlockModifiers;
    EXPECT_EQ(M::CalculateDamage(0, match, 0, nullptr), 3) << "Red x3 against Red, Blue";
    // The index picks the gem from the first match, while the override supplies the types it is
    // counted against: red and rainbow make 2 * 3 = 6, where its own match gives 1 * 3 = 3.
    EXPECT_EQ(M::CalculateDamage(0, match, 0, &rainbowOverride), 6) << "Red x3 against Red, Rainbow";
    EXPECT_EQ(M::CalculateDamage(0, match, 1, nullptr), 1) << "the blue gem as it joined";
    EXPECT_EQ(M::CalculateDamage(0, match, 2, nullptr), 0) << "a healing gem deals nothing";
    EXPECT_EQ(M::CalculateHealing(0, match, 2, nullptr), 5) << "(2 + 3) for its one colour";
    EXPECT_EQ(M::CalculateHealing(0, match, 2, &rainbowOverride), 10);
    EXPECT_EQ(M::CalculateHealing(0, match, 0, nullptr), 0);
}

// A gem type change takes the block's modifier icon, its effects and the modifier's sprite away.
TEST_F(BlockModifiers, AGemTypeChangeTakesTheModifierIconAndEffectsAway) {
    // The icon is a child of the gem and the idle effect is not, so the effect can be found only
    // through the gem's field. Both have to go with the change of type.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R..");
    GXProto::PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    Engine::GameObject* icon = Engine::GameObject::Create("ModifierIcon", gem->transform());
    gem->gemModifierIcon = icon->AddComponent<GXProto::PZGameGemModifierIcon>();
    Engine::Ref<Engine::GameObject> idle(Engine::GameObject::Create("Idle"));
    gem->gemModifierIdleFX = idle.Get();
    gem->modifierSprite = Engine::Sprite::Create("Mod", {4, 4});
    gem->ChangeGemType(GemType::Blue);
    // The objects are looked for after a step, which leaves time for a destruction that is put off
    // to the end of the frame.
    world.Step(1);
    EXPECT_FALSE(gem->gemModifierIcon);
    // Looking the icon up by name proves that the object has left the scene and that the gem has
    // not merely dropped its reference.
    EXPECT_EQ(Engine::GameObject::Find("ModifierIcon"), nullptr);
    EXPECT_FALSE(idle);
    EXPECT_EQ(gem->modifierSprite, nullptr);
}

} // namespace

namespace {

// A gem type change keeps a modifier the new type can carry, with its parameters and its counter
// as play left it; one the new type cannot carry goes with both its parameters.
TEST_F(BlockModifiers, AGemTypeChangeKeepsOrDropsTheModifierWithItsParameters) {
    // The row names the type to change to and the modifier expected afterwards; None as the
    // expected one sends the checks to the empty parameters instead of the kept values.
    struct Case {
        const char* name;
        GemModifier modifier;
        int param1;
        GemType to;
        GemModifier kept;
    };
    const Case cases[] = {
        {"a countdown on red stays red", GemModifier::Countdown, 3, GemType::Red, GemModifier::Countdown},
        {"a multiplier goes from red to blue", GemModifier::Multiplier, 3, GemType::Blue,
         GemModifier::Multiplier},
        {"a countdown cannot go blue", GemModifier::Countdown, 3, GemType::Blue, GemModifier::None},
    };
    // One red gem stands ready for each row, so the loop's index serves as both the row of the
    // table and the column on the board.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RRR");
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        GXProto::PZGameBlock* gem = board->GetGridCell(i, 0)->block.Get();
        ASSERT_TRUE(gem->SetGemModifier(c.modifier, c.param1, 7, -1, true)) << c.name;
        // The counter is moved to 2, away from the 3 that the parameter gave it. If the type
        // change set the modifier up anew, the counter would jump back to 3.
        gem->SetCounter(2);
        gem->ChangeGemType(c.to);
        EXPECT_EQ(gem->gemModifier(), c.kept) << c.name;
        if (c.kept == GemModifier::None) {
            // A dropped modifier must leave its parameters empty, not zero, because the set-up of
            // a modifier treats a missing parameter differently from a 0.
            EXPECT_FALSE(gem->gemModifierParam1.has_value()) << c.name;
            EXPECT_FALSE(gem->gemModifierParam2.has_value()) << c.name;
        } else {
            EXPECT_EQ(IntOf(gem->gemModifierParam1), c.param1) << c.name;
            EXPECT_EQ(IntOf(gem->gemModifierParam2), 7) << c.name;
            EXPECT_EQ(gem->Counter(), 2) << c.name << ": the counter play left, not the parameter's";
        }
    }
}

} // namespace
