// A classic match builds its buff maps when it starts: each fighter's map under its side, with the
// boosts in force for that side. When the match explains its damage, the gems a move takes and a
// fighter's move record each buff's share by its ID and the class advantage's as "RPS".
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityBoosts.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "core/data/MiscParams.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "support/TableRows.h"

namespace {

// A 4x4 board with two fighters whose character names must match the IDs that the fixture loads as
// characters. Both have empty ability lists, so boosts are the only thing that sets the sides
// apart in the maps.
constexpr const char* kMap = R"({"board": ["KRBG", "BGKR", "KRBG", "BGKR"],
  "user": {"character": "Red", "hp": 100, "aiLevel": 0, "abilities": []},
  "opponent": {"character": "Green", "hp": 100, "aiLevel": 0, "abilities": []}})";

class ClassicMatchBoosts : public CharacterTest::CharacterTables {
protected:
    // The two boosts are alike except for WrestlerGroupID and value, so a boost filed under the
    // wrong side shows up by its ID alone. The e8 column gives each character its group, and that
    // group is the key its buff map is later looked up by: "G" for Red and "H" for Green.
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Mine", "Type": "Automatic", "WrestlerGroupID": "User", "BuffType": "Gem_All_Dmg_Perc",
             "BoostResultValue1": "10"},
            {"ID": "Theirs", "Type": "Automatic", "WrestlerGroupID": "Opponent", "BuffType": "Gem_All_Dmg_Perc",
             "BoostResultValue1": "5"}])");
        LoadCharacters(R"([{"ID": "Red", "e8": "G"}, {"ID": "Green", "e8": "H"}])");
    }
    // The controller and the boost table are singletons that outlive the test, so what was loaded
    // here has to be emptied or the next test would start with it. The base class clears its own
    // tables last.
    void TearDown() override {
        BoostController::Instance().Reset();
        BoostDataManager::Instance().Unload();
        CharacterTables::TearDown();
    }
};

TEST_F(ClassicMatchBoosts, TheStartBuildsEachFightersMapUnderItsSide) {
    std::string error;
    std::optional<ClassicMap> map = ClassicMap::Parse("boosts", kMap, error);
    ASSERT_TRUE(map) << error;
    BoostController& boosts = BoostController::Instance();
    // Starting from no buffs makes the later size check meaningful: the two entries it finds can
    // only come from this start.
    boosts.ClearAllBuffs();
    // The request is handed over through a static slot, so it has to be in place before the game
    // component is created and started. The map is moved into it and must not be used afterwards.
    ClassicBattleGame::Requested() = ClassicBattleGame::Request{"boosts", false, std::move(map)};
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    {
        Engine::LogCapture quiet; // no board in this scene: the match stops after its fighters
        game->Start();
    }
    ASSERT_TRUE(game->fighters[0] && game->fighters[1]);
    ASSERT_EQ(boosts.buffs.size(), 2u);
    // Index 0 is the player's side and index 1 the opponent's. Within a side the map is found by
    // the fighter's group, not by the character's ID, and both pointers are asserted before they
    // are read.
    const auto* mine = boosts.buffs[0].Find("G");
    const auto* theirs = boosts.buffs[1].Find("H");
    ASSERT_NE(mine, nullptr) << "the player's fighter has its map";
    ASSERT_NE(theirs, nullptr) << "the opponent's fighter has its map";
    // Each side is checked both ways. Looking only for a side's own boost would still pass if
    // every boost were put into both maps.
    EXPECT_TRUE(mine->Contains("Mine"));
    EXPECT_FALSE(mine->Contains("Theirs"));
    EXPECT_TRUE(theirs->Contains("Theirs"));
    EXPECT_FALSE(theirs->Contains("Mine"));
    Engine::Object::DestroyImmediate(game->gameObject());
}

// The player's fighter (class red, group G) against the opponent's (class green, group H, which
// red beats by 20 %), on the classic board of a match in the battle scene.
class ClassicBoostBreakdown : public ClassicTest::ClassicBoard {
protected:
    // The board's battle: the player's fighter moves, against the opponent's.
    class Duel : public ClassicTest::RecordingBattle {
    public:
        // Not owned, and null until SetUp points it at the fixture's opponent. The target is the
        // same whoever asks, which is enough here because only the player's fighter attacks.
        PlayerState* opponent = nullptr;
        PlayerState* GetCurrentTarget(const PlayerState*) const override { return opponent; }
    };

    // The rows refer to one another by ID: characters name their colour category, and the RPS row
    // pairs the two categories. The tables are therefore filled before the fighters are populated
    // from them.
    void SetUp() override {
        ClassicBoard::SetUp();
        using TableRows::Reload;
        Reload(CharacterCategoryDataManager::Instance(), R"([
            {"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Color_Green", "LinkCategory": "Color"}])");
        // The 20 here is a percentage; it comes back in the breakdowns as the fraction in
        // "RPS=0.2".
        Reload(RPSDataManager::Instance(), R"([{"ID": "Color_Red", "vs": "Color_Green", "pct": 20}])");
        // With no boosts in the table, the buffs a test hands out through Give are the only ones
        // that can appear in a breakdown.
        Reload(BoostDataManager::Instance(), "[]");
        Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue"}])");
        Reload(CharacterDataManager::Instance(), R"([{"ID": "Mine", "e8": "G", "cat": ["Color_Red"]},
                                                     {"ID": "Theirs", "e8": "H", "cat": ["Color_Green"]}])");
        BoostController& boosts = BoostController::Instance();
        boosts.Reset();
        boosts.InBattleScene = [] { return true; };
        boosts.Calendar = [] { return nullptr; };
        // No match start runs in this fixture, so the entries for the two sides are made by hand.
        // Give indexes them without a bounds check and needs both to exist.
        boosts.buffs.resize(2);
        mine = CharacterItem::Create();
        mine->Populate(std::string("Mine"), 1);
        theirs = CharacterItem::Create();
        theirs->Populate(std::string("Theirs"), 1);
        user.Init(OrvCore::PlayerType::User(), mine);
        opponent.Init(OrvCore::PlayerType::Opponent(), theirs);
        for (PlayerState* fighter : {&user, &opponent}) {
            fighter->SetMaxHP(100);
            fighter->SetHP(100);
        }
        // The base damage of one yellow gem. The gem tests build on it: 10 raised by half is 15,
        // and a flat 2 makes 17.
        user.SetStat(PlayerState::GetCharacterStatForGemType(GemType::Yellow), 10);
        battle.team = {&user};
        battle.opponent = &opponent;
        Engine::GameObject::Create("BattleSceneRegistry")
            ->AddComponent<BattleSceneRegistry>()
            ->Register(&battle);
    }
    // The singletons are emptied in the reverse order of their filling, the controller first, so
    // that nothing is left for the next test. The scene goes last.
    void TearDown() override {
        BoostController::Instance().Reset();
        CharacterDataManager::Instance().Unload();
        AbilityDataManager::Instance().Unload();
        BoostDataManager::Instance().Unload();
        RPSDataManager::Instance().Unload();
        CharacterCategoryDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }
    // A buff of the effect on a side's superstar group, for gems and moves of that colour.
    static void Give(int side, const char* group, BuffData::BuffEffectType effect, BuffData::BuffType type,
                     BuffData::BuffParamType param, float value, const char* id,
                     GemType gem = GemType::Yellow) {
        // Percent values are fractions, so 0.5 means 50 %, while Absolute values are points added
        // afterwards. A debuff is given as a positive value too; the breakdown shows it negated,
        // as in "Dull=-0.2".
        auto buff = std::make_shared<BuffData>();
        buff->BuffID = id;
        buff->Effect = effect;
        buff->Type = type;
        buff->ParamType = param;
        buff->Gem = gem;
        buff->Value = value;
        // GetOrAdd makes the group's map on the first buff, so tests can give buffs in any order
        // without preparing the group.
        BoostController::UpdateBuff(BoostController::Instance().buffs[std::size_t(side)].GetOrAdd(group),
                                    buff);
    }
    // "name=value" of the steps of every composite of that name inside the number, depth first.
    static std::vector<std::vector<std::string>> StepsOf(const CalculatedNumberComposite& number,
                                                         const std::string& name) {
        std::vector<std::vector<std::string>> found;
        for (const auto& entry : number.Entries()) {
            // Plain numbers are leaves and have nothing to search, so only composites get past
            // this cast.
            const auto* inner = dynamic_cast<const CalculatedNumberComposite*>(entry.get());
            if (!inner) {
                continue;
            }
            if (inner->Type() == name) {
                std::vector<std::string> steps;
                for (const auto& step : inner->Entries()) {
                    char value[32];
                    // The %g format keeps six significant digits, which hides float noise: 0.2f
                    // prints as "0.2" and a whole 2 as "2". The expected strings rely on that.
                    std::snprintf(value, sizeof value, "%g", step->Value());
                    steps.push_back(step->Type() + "=" + value);
                }
                found.push_back(std::move(steps));
            }
            // The search also goes into a composite that has just matched, so one nested in
            // another of the same name is listed after it.
            for (auto& deeper : StepsOf(*inner, name)) {
                found.push_back(std::move(deeper));
            }
        }
        return found;
    }

    // The battle holds bare pointers to the two fighters. Members are destroyed in reverse order,
    // so it goes before they do.
    std::shared_ptr<CharacterItem> mine, theirs;
    PlayerState user, opponent;
    Duel battle;
};

TEST_F(ClassicBoostBreakdown, TheGemsOfAMoveRecordEachBuffAndTheClassAdvantage) {
    using T = BuffData::BuffType;
    using P = BuffData::BuffParamType;
    // Five buffs are given and three should count: the own side's two buffs and the opponent's
    // debuff. The other two carry their own IDs, so counting one by mistake would add a named step
    // as well as change the sum.
    Give(0, "G", BuffData::BuffEffectType::GemDamage, T::Buff, P::Percent, 0.5f, "Sharp");
    Give(0, "G", BuffData::BuffEffectType::GemDamage, T::Buff, P::Absolute, 2, "Flat");
    Give(1, "H", BuffData::BuffEffectType::GemDamage, T::Debuff, P::Percent, 0.2f, "Dull");
    // Ignored: the own side's debuff and the opponent's buff.
    Give(0, "G", BuffData::BuffEffectType::GemDamage, T::Debuff, P::Percent, 0.3f, "OwnDebuff");
    Give(1, "H", BuffData::BuffEffectType::GemDamage, T::Buff, P::Percent, 0.4f, "TheirBuff");

    PZGameBoard* board = nullptr;
    PZGame* driver = StartFilled("KGBGYPKR/BGYPKRBG/YPKRBGYP/KYBGRPKR/BGYYKRBG/PPKPBGYP/KRPGYBKR/BGYPKRBB",
                                 "RKBPYGRKBPYGRKBPY", board);
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    // The swap trades the Y and the G of column 1 between the two middle rows, turning BGYYKRBG
    // into BYYYKRBG. That lines up exactly three yellows, the three gems counted below.
    driver->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 2400));

    const CalculatedNumberComposite& total = *driver->GetTotalGemDamage(0);
    // Three yellow gems of 10: ((1 + 0.5 + 0.2) - 0.2) x 10 + 2 each.
    EXPECT_FLOAT_EQ(total.Value(), 3 * 17.0f);
    // The steps are compared as an ordered list: the base, the own buff, the opponent's debuff,
    // then the class advantage. They sum to 1.5, and the flat 2 is kept in a composite of its own
    // because it is added after the multiplication.
    const std::vector<std::string> percentages = {"base=1", "Sharp=0.5", "Dull=-0.2", "RPS=0.2"};
    // Each gem keeps its own composite, so the same list is expected three times rather than once
    // for the whole match.
    EXPECT_EQ(StepsOf(total, "BoostPercentages_GemDamage"),
              std::vector<std::vector<std::string>>(3, percentages));
    EXPECT_EQ(StepsOf(total, "BoostAdditions_GemDamage"),
              std::vector<std::vector<std::string>>(3, {"Flat=2"}));
    // The driver is destroyed before the board it plays on, and only after the total, which is
    // held by reference, has been read.
    Engine::Object::DestroyImmediate(driver->gameObject());
    Engine::Object::DestroyImmediate(board->gameObject());
}

TEST_F(ClassicBoostBreakdown, AFightersMoveRecordsEachBuffAndItsRounding) {
    using T = BuffData::BuffType;
    using P = BuffData::BuffParamType;
    const auto improve = BuffData::BuffEffectType::MoveEffectImprove;
    // The move costs blue: the yellow buff is not for it.
    Give(0, "G", improve, T::Buff, P::Percent, 0.25f, "Strong", GemType::Blue);
    Give(0, "G", improve, T::Buff, P::Absolute, 0.5f, "Edge", GemType::Blue);
    Give(0, "G", improve, T::Buff, P::Percent, 0.4f, "Yellow", GemType::Yellow);
    Give(1, "H", improve, T::Debuff, P::Percent, 0.1f, "Worn", GemType::Blue);
    auto move = std::make_shared<AbilityItem>("Move_1", false);
    // The class advantage counts for moves only where the game's parameters say so.
    const bool advantage = MiscParams::IsAbilityBoostedByRPS();
    // The "Yellow" buff must be missing from this list: it is for another colour than the blue
    // passed for the move. Were it counted, it would add 0.4 to the sum.
    std::vector<std::string> percentages = {"base=1", "Strong=0.25", "Worn=-0.1"};
    if (advantage) {
        percentages.push_back("RPS=0.2");
    }
    // (1 + 0.25 - 0.1 [+ 0.2]) x 41 + 0.5 = 47.65 [55.85], rounded up.
    const int expected = advantage ? 56 : 48;

    EXPECT_EQ(AbilityBoosts::ApplyMoveDamage(*move, &user, &opponent, 41, GemType::Blue, move->Type(), false,
                                             {}, nullptr),
              expected);
    // A breakdown has to be seeded with the base before the call, since the steps are applied to
    // what it already holds. The result is then its Value, and the returned number is only the
    // lowest 32-bit int used as a marker.
    CalculatedNumberComposite direct("Damage");
    direct.Add("base", 41);
    EXPECT_EQ(AbilityBoosts::ApplyMoveDamage(*move, &user, &opponent, 41, GemType::Blue, move->Type(), false,
                                             {}, &direct),
              -2147483648)
        << "the answer is to be read from the breakdown";
    EXPECT_FLOAT_EQ(direct.Value(), float(expected));

    // The fighter's move, as the match asks for its damage with an explanation.
    std::unique_ptr<AbilityState> state = AbilityState::Create(&user, move, false);
    CalculatedNumberComposite damage("Damage");
    // Unlike ApplyMoveDamage, this call returns the real damage even when it is given a breakdown.
    // It also records the base itself, as "AbilityDamageBase", so the composite starts empty.
    EXPECT_EQ(state->CalcDamageBoosted(&opponent, 41.0f, nullptr, &damage), expected);
    std::vector<std::string> steps;
    for (const auto& entry : damage.Entries()) {
        steps.push_back(entry->Type());
    }
    // Rounding up is recorded twice. The second step changes nothing, as the number is already
    // whole by then: 47.65 becomes 48 and stays 48.
    EXPECT_EQ(steps, (std::vector<std::string>{"AbilityDamageBase", "BoostPercentages_MoveEffectImprove",
                                               "BoostAdditions_MoveEffectImprove", "RoundUp", "RoundUp"}));
    EXPECT_EQ(StepsOf(damage, "BoostPercentages_MoveEffectImprove"),
              std::vector<std::vector<std::string>>{percentages});
    EXPECT_EQ(StepsOf(damage, "BoostAdditions_MoveEffectImprove"),
              std::vector<std::vector<std::string>>{{"Edge=0.5"}});

    // A consumable takes no move buffs; with a breakdown its answer still says to read that.
    AbilityItem consumable("Move_1", false);
    consumable.isConsumable = true;
    CalculatedNumberComposite plain("Damage");
    plain.Add("base", 41);
    // The fraction shows that a consumable is still rounded up, from 40.2 to 41. With the blue
    // buffs it would be at least 40.2 x 1.15 + 0.5 = 46.73, so 47.
    EXPECT_EQ(AbilityBoosts::ApplyMoveDamage(consumable, &user, &opponent, 40.2f, GemType::Blue,
                                             consumable.Type(), false, {}, nullptr),
              41);
    EXPECT_EQ(AbilityBoosts::ApplyMoveDamage(consumable, &user, &opponent, 41, GemType::Blue,
                                             consumable.Type(), false, {}, &plain),
              -2147483648);
    // Only the seeded base is left: for a consumable not even a rounding step is added, so the
    // breakdown keeps the number its caller put in.
    EXPECT_EQ(plain.EntryCount(), 1);
}

TEST_F(ClassicBoostBreakdown, GemDamageWithABreakdownAnswersTheSentinelWithOrWithoutAFighter) {
    Give(0, "G", BuffData::BuffEffectType::GemDamage, BuffData::BuffType::Buff,
         BuffData::BuffParamType::Percent, 0.5f, "Sharp");
    // "plain" is the answer without a breakdown and "recorded" the value the breakdown ends with.
    // They agree in each row, so asking for an explanation does not change the damage.
    const struct {
        const char* what;
        const PlayerState* player;
        float plain;
        float recorded;
    } cases[] = {
        // (1 + 0.5 + 0.2) x 10, unrounded; the breakdown started at 10.
        {"a fighter", &user, 17.0f, 17.0f},
        {"no fighter", nullptr, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No opponent is passed, yet the expected 17 includes the 0.2 class advantage, so the
        // battle's current target matters here. Without a fighter the 10 comes back unchanged.
        EXPECT_FLOAT_EQ(
            AbilityBoosts::ApplyGemDamage(c.player, 10, false, GemType::Yellow, GemModifier::None), c.plain);
        CalculatedNumberComposite number("Gem");
        number.Add("base", 10);
        // The marker is a power of two and so exact as a float. It is returned even without a
        // fighter, when no buff applies, so a caller that passes a breakdown must read the damage
        // from it in both cases.
        EXPECT_FLOAT_EQ(
            AbilityBoosts::ApplyGemDamage(c.player, 10, false, GemType::Yellow, GemModifier::None, &number),
            -2147483648.0f);
        EXPECT_FLOAT_EQ(number.Value(), c.recorded);
    }
}

} // namespace
