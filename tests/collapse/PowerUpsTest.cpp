// The level's power-ups: an instant one acts only once its spend is agreed, a refused or unpaid
// one does nothing but still ends; board effects that last the level; a tap power-up cancelled
// beside the board sends nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../ui/UiPartsTesting.h"
#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/ConsumableTriggerScriptDataManager.h"
#include "battle/ui/BattleStageComponents.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattlePowerupButton.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/EffectTemplates.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/GXPowerupScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/OrvRandom.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Text.h"
#include "engine/util/Random.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "support/FakeAnalyticsHost.h"
#include "support/TableRows.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

using GXProto::GemType;

// Collects the lines the journey logs while the object lives; a line logged before it was made is
// not in `all`. The handler holds this object's address and the destructor takes back its token,
// so keep the object where it was made: a copy would carry the same token, and the handler would
// go on filling the first one.
struct Lines {
    std::vector<std::string> all;
    int token;
    Lines() { token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { all.push_back(l); }); }
    ~Lines() { Engine::Journey::lineLogged().Unsubscribe(token); }
    // Counts lines by how they begin, so the text after the given start does not matter: "powerup
    // refused K_Hammer" would count a line that goes on with " code=-2902". A name that is the
    // start of a longer name counts for both.
    int Count(const std::string& start) const {
        int n = 0;
        for (const std::string& l : all) {
            // With position 0, `rfind` can match only at the line's beginning, so the comparison
            // is a starts-with test and adds 1 or 0.
            n += l.rfind(start, 0) == 0;
        }
        return n;
    }
};

// Runs a power-up script by name against a spend whose answer the test picks. `Use` starts the
// script, `spent` shows what it asked to pay and `done` how often it reported its end. Members go
// in reverse order of declaration, so the kept scripts are destroyed first and the world last.
class PowerUps : public ::testing::Test {
protected:
    Engine::Testing::World world;
    ConsumableData row;
    // Stands for the owner of a power-up in hand. It points at `row`, which therefore has to live
    // as long as it does.
    ConsumableAbilityState state;
    // The consumable ids for which a spend was asked, in order. A refused spend is listed too, so
    // the size counts requests and not payments.
    std::vector<std::string> spent;
    // The answer the next spend gets: 0 agrees, and the tests use -2902 as a refusal. Set it
    // before the step that spends.
    int replyCode = 0;
    // How often the callbacks of the scripts have run. It is never reset by `Use`, so a test that
    // uses several power-ups either sets it to 0 between them or expects the sum.
    int done = 0;

    void SetUp() override {
        // The scripts have to be registered before `Use` can make one by its name.
        GXPowerScripts::RegisterAll();
        // The effect manager is one object for the whole process, so effects left by an earlier
        // test would be counted in this one.
        GXProto::GXBattleEffectManager::Instance().Reset();
        const Engine::Json::Value value = Engine::Json::Parse(R"({"ID": "Consumables_Test"})");
        row.Populate(&value.as_object());
        state.consumableData = &row;
        // Answers within the call itself, so a script that spends at once knows the outcome before
        // `Use` returns. The id is noted before the reply, because the reply may already run the
        // power-up and its callback.
        GXPowerupScript::SpendOverride() = [this](const std::string& id, std::function<void(int)> reply) {
            spent.push_back(id);
            reply(replyCode);
        };
    }
    void TearDown() override {
        // The override holds the fixture's address, and the fixture is gone after the test; a
        // later spend through it would write into a dead object.
        GXPowerupScript::SpendOverride() = nullptr;
        GXProto::GXBattleEffectManager::Instance().Reset();
    }
    // The four gems and the consumables of the tap power-ups, each naming its script's row.
    static void LoadTapPowerups() {
        TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
          {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Blue", "BlockColor": "Blue"},
          {"GemID": "GX_Green", "BlockColor": "Green"}, {"GemID": "GX_Yellow", "BlockColor": "Yellow"}])");
        // The four consumables below share this one currency, so they differ only in the ability
        // they name.
        TableRows::Reload(CurrencyDataManager::Instance(),
                          R"([{"CurrencyID": "C_Hammer", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Hammer"}])");
        // The last link of the lookup: a consumable names its ability by `AbilityID`, the ability
        // names a row here in `b4`, and `a0` is the script's registered name. K_Row, for example,
        // leads over CA_Row and T_Row to "DestroyRow".
        TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                          R"([{"ID": "T_Hammer", "a0": "DestroyTile"}, {"ID": "T_Mixer", "a0": "Shuffle"},
                              {"ID": "T_Row", "a0": "DestroyRow"}, {"ID": "T_Column", "a0": "DestroyColumn"}])");
        TableRows::Reload(ConsumableAbilityDataManager::Instance(),
                          R"([{"ID": "CA_Hammer", "b4": "T_Hammer"}, {"ID": "CA_Mixer", "b4": "T_Mixer"},
                              {"ID": "CA_Row", "b4": "T_Row"}, {"ID": "CA_Column", "b4": "T_Column"}])");
        // These ids are what a test passes to `GetData`; they are also the names that a spend and
        // the journey lines carry.
        TableRows::Reload(ConsumableDataManager::Instance(),
                          R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"},
                              {"ID": "K_Mixer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Mixer"},
                              {"ID": "K_Row", "CurrencyID": "C_Hammer", "AbilityID": "CA_Row"},
                              {"ID": "K_Column", "CurrencyID": "C_Hammer", "AbilityID": "CA_Column"}])");
    }
    // Empties the tables in the reverse of their loading order, consumables before the rows they
    // refer to. The managers are shared by the whole process, so rows left here would be found by
    // the next test.
    static void UnloadTapPowerups() {
        ConsumableDataManager::Instance().Unload();
        ConsumableAbilityDataManager::Instance().Unload();
        ConsumableTriggerScriptDataManager::Instance().Unload();
        CurrencyDataManager::Instance().Unload();
        GXProto::GemDataManager::Instance().Unload();
    }
    // A tap-mode level board with its driver, the particle canvas, the effects controller and the
    // shared art, as the tap power-ups find them.
    struct TapScene {
        // The members are filled and unpacked by position, in the braced return of `MakeTapScene`
        // and in a structured binding further down, so a new member or another order has to be
        // carried into both. The pointers own nothing.
        GXProto::GXGameBoard* board;
        GXProto::PZGame* driver;
        ParticleCanvasController* canvas;
        GXProto::BattleVFXController* effects;
        GXProto::SharedSpritesHolderGX* art;
    };
    // Builds the scene from the gem table, so call `LoadTapPowerups` first. The scene's objects
    // live in the fixture's world and not in the returned value, which may be copied freely.
    TapScene MakeTapScene() {
        // No two touching gems of this picture share a colour, so no matching pair stands on the
        // board at the start and a gem that goes is the power-up's doing.
        auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYB/YRG", ", \"maxMoves\": -1");
        GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &tapHost);
        return {board, driver, Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>(),
                Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>(),
                Engine::GameObject::Create("Art")->AddComponent<GXProto::SharedSpritesHolderGX>()};
    }
    // A member and not a local of `MakeTapScene`, because the driver is given its address and goes
    // on playing after that method has returned.
    CollapseTest::Recorder tapHost;
    // One use of the script, as the level game makes it.
    void Use(const char* script, std::vector<std::string> params, AbilityState* owner) {
        // An unknown name gives null. The assertion leaves only `Use`, not the test that called
        // it: the test goes on with `done` unchanged and fails at its next check.
        auto made = AbilityTriggerScriptRegistry::Create(script);
        ASSERT_NE(made, nullptr) << script;
        AbilityTriggerScript::ParameterValues values;
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Parameters go by position: {"10", "2", "5"} fills the first three places, and an
            // empty list leaves the values as they were made.
            values.minVals[i] = params[i];
        }
        values.abilityState = owner;
        // Counts and does not just set a flag, so a script that reported its end twice would show
        // as 2.
        values.callback = [this] { ++done; };
        // The callback may come within this call, as for an instant power-up whose spend is
        // answered at once, or many steps later, as for one that waits for a tap. A tap power-up
        // therefore needs `StepUntil` before `done` is checked.
        made->TriggerWithCallback(values);
        // Keeps the script alive after the trigger, since a waiting one still has its tap and its
        // callback to come. When the trigger throws, this line is not reached and the script goes
        // with `made`.
        scripts_.push_back(std::move(made));
    }

private:
    // Declared last so that the scripts are destroyed before the world, the state and the counters
    // they refer to.
    std::vector<std::unique_ptr<AbilityTriggerScript>> scripts_;
};

TEST_F(PowerUps, AnInstantPowerupActsOnlyWhenItsSpendIsAgreed) {
    // The extra moves are added to the level game, so one has to exist before the power-up is
    // used.
    GXProto::GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    Lines lines;
    // `sent` is the number of spends asked for and `extraMoves` what the game holds after the use;
    // they part when a spend is asked for and refused.
    struct Case {
        int code;
        AbilityState* owner;
        int sent, extraMoves;
    };
    ConsumableAbilityState unpaid;  // no consumable behind it
    // Agreed: one request and the 3 moves. Refused: one request and no moves. No consumable: no
    // request and no moves, although the reply stands at 0 and would have agreed, so it is the
    // missing consumable alone that stops it.
    const Case cases[] = {{0, &state, 1, 3}, {-2902, &state, 1, 0}, {0, &unpaid, 0, 0}};
    for (const Case& c : cases) {
        spent.clear();
        done = 0;
        // The moves are set back too, or the 3 of the first case would still be there when the
        // refused case expects 0.
        game->ExtraMoves = 0;
        replyCode = c.code;
        Use("AddMoves2", {"3"}, c.owner);
        EXPECT_EQ(int(spent.size()), c.sent) << c.code;
        EXPECT_EQ(game->ExtraMoves, c.extraMoves) << c.code;
        EXPECT_EQ(done, 1) << "the use ends once, spent or not";
    }
    // One collector listens over the three cases, so a count of 1 also says that the refused and
    // the unpaid use logged no "spent" line.
    EXPECT_EQ(lines.Count("powerup spent Consumables_Test"), 1);
    EXPECT_EQ(lines.Count("powerup refused Consumables_Test code=-2902"), 1);

    // Data that does not read spends nothing.
    spent.clear();
    // The parameter has to be read before the spend is asked for; were the order turned, the
    // player would have paid by the time the number proved unreadable, and `spent` would hold one
    // id.
    EXPECT_THROW(Use("AddMoves2", {"x"}, &state), std::invalid_argument);
    EXPECT_TRUE(spent.empty());
}

TEST_F(PowerUps, BoardEffectsLastTheLevel) {
    // The three numbers are a threshold, the boost below it and the boost from it on: 9 gives 2,
    // and 10 already gives 5.
    Use("AddPowerBoost", {"10", "2", "5"}, &state);
    Use("AddStarBoost", {"1.5"}, &state);
    // Effects are listed in the order they were added, so the power boost is at 0 and the star
    // boost at 1.
    const auto& effects = GXProto::GXBattleEffectManager::Instance().GetBattleEffects();
    ASSERT_EQ(effects.size(), 2u);
    // The list holds effects by their base type. The cast gives null for another kind, which the
    // assertion catches before the pointer is used.
    const auto* boost = dynamic_cast<const GXProto::GXBattleEffectPowerBoost*>(effects[0].get());
    ASSERT_NE(boost, nullptr);
    EXPECT_FLOAT_EQ(boost->GetPowerBoostAmount(9), 2);
    EXPECT_FLOAT_EQ(boost->GetPowerBoostAmount(10), 5);
    EXPECT_EQ(boost->turnCount, -1) << "never expires";
    const auto* star = dynamic_cast<const GXProto::GXBattleEffectStarBoost*>(effects[1].get());
    ASSERT_NE(star, nullptr);
    EXPECT_FLOAT_EQ(star->GetScoreMultiplier(), 1.5f);
}

TEST_F(PowerUps, APiecePowerupReplacesAFreeCellsContent) {
    // Lists clear pieces for colours this board does not show as well, such as black, purple and
    // white, next to the four it does. The piece for a colour clear has to come from the board's
    // own colours, not from whatever the table offers.
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Blue", "BlockColor": "Blue"},
      {"GemID": "GX_Green", "BlockColor": "Green"}, {"GemID": "GX_Yellow", "BlockColor": "Yellow"},
      {"GemID": "GX_ClearH", "BlockColor": "Power_ClearHorizontal"},
      {"GemID": "GX_ClearV", "BlockColor": "Power_ClearVertical"},
      {"GemID": "GX_ClearArea", "BlockColor": "Power_ClearArea"},
      {"GemID": "GX_ClearBlack", "BlockColor": "Power_ClearBlack"}, {"GemID": "GX_ClearRed", "BlockColor": "Power_ClearRed"},
      {"GemID": "GX_ClearBlue", "BlockColor": "Power_ClearBlue"}, {"GemID": "GX_ClearGreen", "BlockColor": "Power_ClearGreen"},
      {"GemID": "GX_ClearYellow", "BlockColor": "Power_ClearYellow"},
      {"GemID": "GX_ClearPurple", "BlockColor": "Power_ClearPurple"},
      {"GemID": "GX_ClearWhite", "BlockColor": "Power_ClearWhite"}])");
    // Four cells holding four coloured gems: each use has to turn a different cell, so after three
    // uses at least one gem could be left.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBGY");
    // The power pieces on the board, and how many of them clear a colour.
    int colourClears = 0;
    // Counts the power pieces and, on the side, sets `colourClears` anew. That number belongs to
    // the latest call, so call this before reading it.
    auto pieces = [board, &colourClears] {
        int n = 0;
        colourClears = 0;
        for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
            const GXProto::PZGameGridCell* cell = board->GetGridCell(i);
            // A missing cell and a cell without a block both count as `None`, so gaps in the grid
            // add nothing to either number.
            const GemType type = cell && cell->block ? cell->block->gemType : GemType::None;
            n += GXProto::GemTypeExtension::IsPowerGem(type);
            // A colour clear is a power gem too and enters both counts: after the third use the
            // row, area and colour pieces make 3, of which 1 clears a colour.
            colourClears += GXProto::GemTypeExtension::IsColorClearGem(type);
        }
        return n;
    };
    Use("AddLineClear", {}, &state);
    EXPECT_EQ(pieces(), 1);
    Use("AddAreaClear", {}, &state);
    EXPECT_EQ(pieces(), 2) << "a power piece is no free cell: the second lands elsewhere";
    Use("AddColorClear", {}, &state);
    EXPECT_EQ(pieces(), 3);
    EXPECT_EQ(colourClears, 1) << "the clear of a colour the board's spawners use";
    // The counter was not reset between the uses and no step was made, so each of the three ended
    // once and within its own `Use`.
    EXPECT_EQ(done, 3);
    GXProto::GemDataManager::Instance().Unload();
}

// The line piece follows its own draw after the cell's: 0..49 across, 50..99 down; both kinds
// come up over a few seeds.
TEST_F(PowerUps, ALineClearPowerupsDrawPicksTheLineKind) {
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_ClearH", "BlockColor": "Power_ClearHorizontal"},
      {"GemID": "GX_ClearV", "BlockColor": "Power_ClearVertical"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RRR/RRR");
    // The cells a piece may land on, in index order.
    auto freeCells = [board] {
        // Repeats the rule by which the script picks its cell. Both the rule and the index order
        // have to agree with the script's, since the test finds the cell by drawing the same index
        // from its own list.
        std::vector<GXProto::PZGameGridCell*> cells;
        for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
            GXProto::PZGameGridCell* at = board->GetGridCell(i);
            // Free means that the cell can hold a block and is empty or holds a plain coloured
            // gem. A power piece is left out, so a piece placed for one seed is not replaced for
            // the next.
            if (at->canContainBlock &&
                (!at->block || GXProto::GemTypeExtension::IsColoredGem(at->block->gemType))) {
                cells.push_back(at);
            }
        }
        return cells;
    };
    std::set<GemType> seen;
    for (int seed = 0; seed < 12; ++seed) {
        // Built anew for each seed, because the piece placed for the seed before has taken a cell
        // off the list; an old list would make the same index mean another cell.
        const std::vector<GXProto::PZGameGridCell*> cells = freeCells();
        ASSERT_FALSE(cells.empty());
        // The seed is set twice: here so that the test can draw ahead what the script will draw,
        // and again before the use so that the script starts from the same point.
        Engine::Random::InitState(seed);
        // The first draw is the cell and the second the kind. Swapping them, or drawing anything
        // in between, would make the forecast differ from the script.
        GXProto::PZGameGridCell* cell =
            cells[std::size_t(OrvCore::OrvRandom::GetRandomIndex(int(cells.size())))];
        const int draw = OrvCore::OrvRandom::GetRandomIndex(100);
        // Of the 100 values 0 to 99 half give each kind: a draw of 49 is still across, 50 is down.
        const GemType expected = draw <= 49 ? GemType::Power_ClearHorizontal : GemType::Power_ClearVertical;
        // Nothing may draw from the generator between this line and the use, or the script would
        // no longer repeat the two draws made above.
        Engine::Random::InitState(seed);
        Use("AddLineClear", {}, &state);
        ASSERT_NE(cell->block, nullptr);
        EXPECT_EQ(cell->block->gemType, expected) << "draw " << draw;
        seen.insert(cell->block->gemType);
    }
    // Without this the test could pass with a single kind drawn twelve times, and the other branch
    // would never have been checked.
    EXPECT_EQ(seen.size(), 2u);
    GXProto::GemDataManager::Instance().Unload();
}

TEST_F(PowerUps, ARowPowerupClearsTheTappedRowFromItsFirstCellOnceSpent) {
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_Blue", "BlockColor": "Blue"},
      {"GemID": "GX_Green", "BlockColor": "Green"}, {"GemID": "GX_Yellow", "BlockColor": "Yellow"}])");
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYB/YRG", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::vector<std::pair<int, int>> destroyed;
    // Notes column and row of each destroyed block, whatever the reason for its destruction, so a
    // gem lost outside the row would spoil the comparison below. A block without a cell has no
    // place to note and is passed over.
    driver->onBlockDestroyed.Subscribe([&destroyed](GXProto::PZGameBlock* b, GXProto::PZGame::DestroyType, bool) {
        if (b->gridCell) {
            destroyed.emplace_back(b->gridCell->gridColumn, b->gridCell->gridRow);
        }
    });
    replyCode = 0;
    // Using it only puts the driver into the mode that waits for a cell; the click further down
    // carries on from there.
    Use("DestroyRow", {}, &state);
    ASSERT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SelectGridCell);
    EXPECT_TRUE(spent.empty()) << "nothing is spent before the tap";
    // Taps column 2, the last of row 1, so that clearing from the tapped cell onward alone would
    // leave columns 0 and 1 standing.
    driver->OnGridCellClick(board->GetGridCell(2, 1), 0);
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
    EXPECT_EQ(spent.size(), 1u);
    // Only which cells went is compared here. Pairs sort by column and then row, which gives
    // (0,1), (1,1), (2,1) whatever the order of the clear.
    std::sort(destroyed.begin(), destroyed.end());
    EXPECT_EQ(destroyed, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}})) << "the whole row, whichever cell";
    EXPECT_EQ(done, 1);
    GXProto::GemDataManager::Instance().Unload();
}

// A row or column power-up shows its own effect from the shared art along the line it clears (or,
// when the art has none for it, the art's destroy effect of that kind of line): one copy running
// one way from the line's first cell, gone a little after the clear.
TEST_F(PowerUps, ALinePowerupShowsItsOwnEffectFromTheLinesFirstCell) {
    LoadTapPowerups();
    const TapScene scene = MakeTapScene();
    GXProto::GXGameBoard* board = scene.board;
    GXProto::PZGame* driver = scene.driver;
    ParticleCanvasController* canvas = scene.canvas;
    GXProto::SharedSpritesHolderGX* art = scene.art;
    // Two templates under different names: the name of the copy on the canvas then tells which of
    // them the power-up picked.
    Engine::GameObject* ownEffect = Engine::GameObject::Create("OwnEffect");
    Engine::GameObject* kindEffect = Engine::GameObject::Create("KindEffect");
    ownEffect->SetActive(false);
    kindEffect->SetActive(false);
    // The list is indexed by the effect type's number, so it has to be long enough before the next
    // line writes into it.
    art->PowerEffectVfx.resize(2);
    art->PowerEffectVfx[int(GXProto::GXGameBlock::PowerEffectType::ClearHorizontal)].destroyVfx = kindEffect;

    struct Case {
        // `scriptRow` is the key under which the art holds a power-up's own effect: the row of the
        // trigger script, neither the script's name nor the consumable. With `own` false no such
        // entry is made.
        const char *script, *consumable, *scriptRow;
        bool own;
        int tapCol, tapRow, firstCol, firstRow;
    };
    // The tap is put away from the line's first cell in each case. Row 1 tapped at column 2 starts
    // at (0,1), column 1 tapped at row 2 starts at (1,0), and row 2 tapped at column 1, with no
    // effect of its own, starts at (0,2).
    const Case cases[] = {{"DestroyRow", "K_Row", "T_Row", true, 2, 1, 0, 1},
                          {"DestroyColumn", "K_Column", "T_Column", true, 1, 2, 1, 0},
                          {"DestroyRow", "K_Row", "T_Row", false, 1, 2, 0, 2}};
    for (const Case& c : cases) {
        // Entries of the case before have to go, or the third case would find the row's own effect
        // and never fall back to the one for its kind of line.
        art->BoostVfxs.clear();
        if (c.own) {
            art->BoostVfxs.push_back({c.scriptRow, Engine::Ref<Engine::GameObject>(ownEffect)});
        }
        // The script is handed a bare pointer to this state, so the state has to live until the
        // use has ended; the wait for `done` below comes before the end of the loop body.
        const std::unique_ptr<ConsumableAbilityState> powerup =
            ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData(c.consumable, true), 2, 0);
        ASSERT_NE(powerup, nullptr);
        // The canvas may hold other children, so the new copy is found by its place: the child at
        // index `before`.
        const int before = canvas->transform()->childCount();
        done = 0;
        Use(c.script, {}, powerup.get());
        driver->OnGridCellClick(board->GetGridCell(c.tapCol, c.tapRow), 0);
        // No step lies between the tap and this check. The spend is answered at once, and the
        // effect is put up within the click; two copies, one for each direction, would fail here.
        ASSERT_EQ(canvas->transform()->childCount(), before + 1) << c.script;
        std::vector<Engine::Ref<Engine::GameObject>> copies;
        for (int i = before; i < before + 1; ++i) {
            Engine::GameObject* copy = canvas->transform()->GetChild(i)->gameObject();
            copies.emplace_back(copy);
            EXPECT_EQ(copy->name, std::string(c.own ? "OwnEffect" : "KindEffect") + "(Clone)") << c.script;
            // The place compared is that of the line's first cell. An effect put at the tapped
            // cell would miss it in one coordinate.
            EXPECT_NEAR(copy->transform()->position().x, board->GetWorldBlockX(c.firstCol), 1e-3) << c.script;
            EXPECT_NEAR(copy->transform()->position().y, board->GetWorldBlockY(c.firstRow), 1e-3) << c.script;
        }
        ASSERT_TRUE(world.StepUntil([this] { return done > 0; })) << c.script;
        // The copies may outlast the end of the use for a while, so the check is made 2.1 seconds
        // after it.
        world.StepSeconds(2.1f);
        for (const auto& copy : copies) {
            // The reference turns false once its object is destroyed, which is what makes the
            // question possible; a plain pointer would tell nothing.
            EXPECT_FALSE(copy) << c.script << ": the copies do not outlive the clear";
        }
    }
    UnloadTapPowerups();
}

// The row sweeper of the sample data shows the sample content's sweep, whose broom the clear
// follows: the row's cells go one after another as it passes them, from the left, over half a
// second after the sweep's start.
TEST_F(PowerUps, TheSampleRowSweeperClearsItsRowAsItsBroomPassesEachCell) {
    // Loaded first for the gem table, which the sample files below do not replace; the other four
    // tables are then filled again from the sample data.
    LoadTapPowerups();
    // Reads from the source tree while the test runs, so the test follows the sample data as it
    // stands: a changed sweeper row or effect can change the times expected below.
    const auto sample = [](const char* file) {
        return Engine::Files::ReadAllText(std::string(QUILLFEN_SOURCE_DIR "/data/blueprints/") + file);
    };
    TableRows::Reload(CurrencyDataManager::Instance(), sample("db_Currency.json"));
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                      sample("db_ConsumableTriggerScript.json"));
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), sample("db_ConsumableAbility.json"));
    TableRows::Reload(ConsumableDataManager::Instance(), sample("db_Consumables.json"));
    const TapScene scene = MakeTapScene();
    // Puts the effect templates into the shared art. It has to come before the use, which looks
    // there for the sweep.
    GXProto::FillEffectTemplates(*scene.art,
                                 *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
    const std::unique_ptr<ConsumableAbilityState> sweeper = ConsumableAbilityState::Create(
        ConsumableDataManager::Instance().GetData("Consumables_DestroyRow", true), 1, 0);
    ASSERT_NE(sweeper, nullptr);
    // A column whose gem has not gone keeps -1, which no time on the clock can be mistaken for.
    std::vector<float> gone(3, -1);
    // Notes when each gem of row 1 is destroyed and passes over the other rows. Subscribed before
    // the use so that the first gem cannot be missed.
    const int token = scene.driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, auto, bool) {
        if (b->gridCell && b->gridCell->gridRow == 1)
            gone[std::size_t(b->gridCell->gridColumn)] = Engine::Time::time();
    });
    // No step is made between this line and the tap, so the clock still shows this time when the
    // sweep starts.
    const float start = Engine::Time::time();
    Use("DestroyRow", {}, sweeper.get());
    scene.driver->OnGridCellClick(scene.board->GetGridCell(1, 1), 0);
    // Steps of 0.01 s are finer than the 0.03 s allowed below; with coarse steps a gem's time
    // would be rounded by more than the check permits.
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }, 1000, 0.01f));
    // The handler refers to locals of this test, so it is taken off before they go.
    scene.driver->onBlockDestroyed.Unsubscribe(token);
    // The columns are expected at 0.5, 0.75 and 1.0 s after the start: half a second until the
    // broom reaches the first, then 0.25 s from one centre to the next. A column that never went
    // fails on its -1 before its time is compared.
    for (int col = 0; col < 3; ++col) {
        ASSERT_GE(gone[std::size_t(col)], 0) << col;
        // The broom runs from the first column's centre to the last one's in 0.5 s.
        EXPECT_NEAR(gone[std::size_t(col)] - start, 0.5f + 0.25f * float(col), 0.03f) << col;
    }
    UnloadTapPowerups();
}

// The hammer's effect, when the shared art has one for it, starts at the pressed button and flies
// to the gem, which goes once the effect's prop time has passed; without an effect the gem goes
// after the default prop time of a second. The mixer's effect plays out before the board moves.
TEST_F(PowerUps, ATilePowerupStrikesWhenItsEffectHasFlownFromTheButton) {
    LoadTapPowerups();
    const TapScene scene = MakeTapScene();
    // Unpacks the scene by position, so the names have to stand in the order of the struct's
    // members.
    auto [board, driver, canvas, effects, art] = scene;
    Engine::GameObject* hammerEffect = Engine::GameObject::Create("HammerEffect");
    // The prop time decides when the gem is struck. 0.4 s is well apart from the default of a
    // second, so the two cases below cannot be confused.
    hammerEffect->AddComponent<PropParamScript>()->WaitTime = 0.4f;
    hammerEffect->SetActive(false);
    const std::unique_ptr<ConsumableAbilityState> hammer =
        ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("K_Hammer", true), 2, 0);
    ASSERT_NE(hammer, nullptr);

    // Two moments around the strike, both counted from the tap: the gem has to be there at the
    // first and gone at the second. 0.4 s lies between 0.3 and 0.55, and the default second
    // between 0.9 and 1.15.
    struct Case {
        bool withEffect;
        float stillThere, goneBy;
    };
    const Case cases[] = {{true, 0.3f, 0.55f}, {false, 0.9f, 1.15f}};
    // Each case strikes a fresh column. As `spent` is not emptied between the cases, the number of
    // columns used is also the number of spends expected so far.
    int col = 0;
    for (const Case& c : cases) {
        art->BoostVfxs.clear();
        if (c.withEffect) {
            art->BoostVfxs.push_back({"T_Hammer", Engine::Ref<Engine::GameObject>(hammerEffect)});
        }
        const int spawnedBefore = canvas->transform()->childCount();
        // Set by hand, since no button is pressed here; the effect takes its starting point from
        // this field.
        effects->currentPowerUpItemPos = {300, -400, 0};
        done = 0;
        Use("DestroyTile", {}, hammer.get());
        GXProto::PZGameGridCell* cell = board->GetGridCell(col++, 0);
        // A reference that turns false when the gem is destroyed, so that it can still be asked
        // about after the strike.
        Engine::Ref<GXProto::PZGameBlock> gem(cell->block.Get());
        // Taken now because the gem is gone by the time the end of the flight is checked.
        const Engine::Vector3 gemAt = gem->GetBlockFXPosition();
        driver->OnGridCellClick(cell, 0);
        // The spend belongs to the tap and not to the strike: it has been asked for before any
        // time has passed. `col` was raised two statements above, so the first case expects 1 and
        // the second 2.
        ASSERT_EQ(spent.size(), std::size_t(col));
        const bool spawned = canvas->transform()->childCount() > spawnedBefore;
        // Stops the test on a mismatch, so the lines below may rely on a child at `spawnedBefore`
        // when the case has an effect.
        ASSERT_EQ(spawned, c.withEffect);
        // Empty in the case without an effect, which skips the checks on the flight.
        Engine::Ref<Engine::GameObject> flying(spawned ? canvas->transform()->GetChild(spawnedBefore)->gameObject() : nullptr);
        if (flying) {
            EXPECT_TRUE(flying->activeSelf());
            EXPECT_NEAR(flying->transform()->position().x, 300, 1e-3) << "it starts at the pressed button";
            EXPECT_NEAR(flying->transform()->position().y, -400, 1e-3);
        }
        world.StepSeconds(c.stillThere);
        EXPECT_TRUE(gem) << "the gem waits for the strike (" << c.withEffect << ")";
        // Steps only the rest: 0.3 s have already passed, and 0.25 s more make the 0.55 of the
        // first case.
        world.StepSeconds(c.goneBy - c.stillThere);
        EXPECT_FALSE(gem) << "and goes with it (" << c.withEffect << ")";
        ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
        if (flying) {
            // The effect outlives the strike. A moment later the copy has to be resting where the
            // gem stood, which is compared with the place remembered before the tap.
            world.StepSeconds(0.3f);
            EXPECT_NEAR(flying->transform()->position().x, gemAt.x, 1e-2) << "it flew to the gem";
            EXPECT_NEAR(flying->transform()->position().y, gemAt.y, 1e-2);
        }
    }

    // The mixer waits for its effect before the board is shuffled.
    const std::unique_ptr<ConsumableAbilityState> mixer =
        ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("K_Mixer", true), 1, 1);
    ASSERT_NE(mixer, nullptr);
    // Uses the hammer's template again, so the same 0.4 s hold and the check at 0.3 s below falls
    // inside the wait.
    art->BoostVfxs = {{"T_Mixer", Engine::Ref<Engine::GameObject>(hammerEffect)}};
    const int spawnedBefore = canvas->transform()->childCount();
    done = 0;
    Use("Shuffle", {}, mixer.get());
    // The mixer waits for a tap on the board as well, though it is the whole board that it moves.
    driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
    EXPECT_EQ(canvas->transform()->childCount(), spawnedBefore + 1) << "the mixer's effect shows";
    bool shuffled = false;
    // Subscribed after the tap. A shuffle already over by then would go unheard, but not
    // unnoticed: the flag would stay false and fail the last check.
    const int token = driver->onShuffleDone.Subscribe([&shuffled] { shuffled = true; });
    world.StepSeconds(0.3f);
    EXPECT_FALSE(shuffled) << "the board waits for the effect";
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
    // The use may end only after the shuffle, so at the moment `done` is seen the flag has to be
    // set.
    EXPECT_TRUE(shuffled);
    driver->onShuffleDone.Unsubscribe(token);
    UnloadTapPowerups();
}

// With no item left to drop, or with items left that the drop test refuses, no cell is touched;
// the capture effect, the turn given back and the drop still happen, and the use ends after it.
TEST_F(PowerUps, AShardPowerupWithNothingToDropStillCapturesAndGivesItsDropsTurnBack) {
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RBG/GYB", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    auto* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    // With the spawners running, a cleared cell would be filled again and the count of gems would
    // hide it.
    for (auto& spawner : board->spawners) {
        spawner->spawningEnabled = false;
    }
    // The gems on the board: a cell cleared for a shard that never came would show as one less.
    auto gems = [board] {
        int n = 0;
        for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
            n += board->GetGridCell(i)->block ? 1 : 0;
        }
        return n;
    };
    // Both passes expect the same results and reach them in different ways: with no index left
    // there is nothing to pick, and with three left the drop test refuses them.
    for (const bool itemsLeft : {false, true}) {
        // The capture effect of the first pass would otherwise still be listed, and the second
        // would find two effects where one is expected.
        GXProto::GXBattleEffectManager::Instance().Reset();
        spent.clear();
        done = 0;
        if (itemsLeft) {
            game->availableSpawnItemIndices = {0, 1, 2};
        }
        // Any number above the loss would do; the use has to bring this 3 down to 2.
        driver->turnCount = 3;
        const int gemsBefore = gems();
        Use("AddShard", {"2"}, &state);
        // The power-up runs over several steps, as it lets the board settle before it reports its
        // end.
        ASSERT_TRUE(world.StepUntil([this] { return done > 0; })) << itemsLeft;
        EXPECT_TRUE(board->IsDoneDroppingBlocks(true, false)) << "done only once the drop is over";
        EXPECT_EQ(done, 1);
        EXPECT_EQ(spent.size(), 1u);
        EXPECT_EQ(gems(), gemsBefore) << "a refused drop clears no cell (" << itemsLeft << ")";
        // The drop here settles without a turn of its own, so the turn taken back shows as one less.
        EXPECT_EQ(driver->turnCount, 2) << "a turn is taken back for the drop: the use costs none";
        const auto& effects = GXProto::GXBattleEffectManager::Instance().GetBattleEffects();
        ASSERT_EQ(effects.size(), 1u);
        // The capture has to be in place even though nothing dropped, and its -1 is the same mark
        // that the lasting board effects carry.
        EXPECT_EQ(effects[0]->Kind(), "ShardCapture");
        EXPECT_EQ(effects[0]->turnCount, -1);
    }
}

// A gem a piece power-up replaces shows its destroy effect on the particle canvas, where the gem
// stood as the effect camera sees it.
TEST_F(PowerUps, AReplacedGemLeavesItsDestroyEffectWhereItStood) {
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "BlockColor": "Red"}, {"GemID": "GX_ClearArea", "BlockColor": "Power_ClearArea"}])");
    auto* canvas = Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    Engine::GameObject* pop = Engine::GameObject::Create("Pop");
    // The template is switched off and stays out of the canvas, so the child counted below can
    // only be a copy.
    pop->SetActive(false);
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RR/RR");
    // Every gem carries the effect and stands apart, so the effect tells which one went.
    std::vector<Engine::Vector3> seenAt;
    for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
        GXProto::PZGameGridCell* cell = board->GetGridCell(i);
        // Fills the empty cells that can hold a block. A piece landing on an empty cell would
        // replace no gem and show no effect, and the test would fail depending on the draw.
        if (!cell->block && cell->canContainBlock) {
            board->SpawnBlock(cell->gridColumn, cell->gridRow, 0, 0, "", GemType::Red, false, nullptr, "",
                              true, true);
        }
        GXProto::PZGameBlock* gem = cell->block.Get();
        // An entry is made for each cell, with or without a gem, so that an index into `seenAt` is
        // the cell's own index.
        seenAt.push_back({});
        if (gem) {
            // Moves the gems 40 apart, cell 0 to x = 0 and cell 3 to x = 120, so that a place
            // names one gem.
            gem->transform()->SetPosition({40.0f * float(i), -25, 0});
            gem->destroyFxPrefab = pop;
            // Worked out before the use, while the gem still exists, with the conversion that
            // turns its place into the canvas's own coordinates.
            seenAt.back() = effects->GetUIParticleCamPos(gem->transform()->position());
        }
    }
    const int before = canvas->transform()->childCount();
    // Which cell is hit is left to chance; the loop below finds it by the piece that now stands
    // there.
    Use("AddAreaClear", {}, &state);
    int placedAt = -1;
    for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
        const GXProto::PZGameBlock* block = board->GetGridCell(i)->block.Get();
        if (block && block->gemType == GemType::Power_ClearArea) {
            placedAt = i;
        }
    }
    ASSERT_GE(placedAt, 0);
    ASSERT_EQ(canvas->transform()->childCount(), before + 1) << "the old gem's effect shows";
    const Engine::GameObject* shown = canvas->transform()->GetChild(before)->gameObject();
    EXPECT_NE(shown, pop) << "a copy of the effect";
    EXPECT_NEAR(shown->transform()->position().x, seenAt[std::size_t(placedAt)].x, 1e-3);
    EXPECT_NEAR(shown->transform()->position().y, seenAt[std::size_t(placedAt)].y, 1e-3);
    GXProto::GemDataManager::Instance().Unload();
}

// The banner over a tap power-up reads the power-up's instructions with its values in place of
// their tokens; a row whose instructions carry no text for the item falls back to the row's key.
TEST_F(PowerUps, TheBannerReadsThePowerupsInstructionsWithItsValues) {
    // The text holds its token with escaped brackets, as `&lt;val1&gt;`. The banner has to undo
    // the escape and put the row's value in, which makes "Tap 1 gem to smash it".
    UiParts::Languages languages{{{"!!HAMMER_TAP", "Tap &lt;val1&gt; gem to smash it"}}};
    LoadTapPowerups();
    // Replaces the hammer's row by one that has an instructions key and the value 1; the currency
    // and gem rows loaded above stay in use.
    TableRows::Reload(
        ConsumableTriggerScriptDataManager::Instance(),
        R"([{"ID": "T_Hammer", "a0": "DestroyTile", "a2": "!!HAMMER_TAP", "b0": "1", "b1": "1"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "CA_Hammer", "b4": "T_Hammer"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"}])");
    const TapScene scene = MakeTapScene();
    const std::unique_ptr<ConsumableAbilityState> hammer =
        ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("K_Hammer", true), 2, 0);
    ASSERT_NE(hammer, nullptr);
    Use("DestroyTile", {}, hammer.get());
    ASSERT_TRUE(GXProto::TempAbilityHelp::HasInstance());
    // Read straight after the use: the banner has its text as soon as the power-up starts waiting,
    // with no step in between.
    EXPECT_EQ(GXProto::TempAbilityHelp::Instance()->abilityHelpMessage->text(), "Tap 1 gem to smash it");
    // Cancelling ends the use before `hammer` goes out of scope; the waiting script was given a
    // bare pointer to it.
    GXProto::TempAbilityHelp::Instance()->OnCancelPressed();
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
    (void)scene;
    UnloadTapPowerups();
}

// The hammer from its button on the level's top panel: a spend the server agrees to tells
// analytics once that a boost was used, and the gem goes; a refusal tells nothing and leaves the
// gem, and either way the level gets its turn back.
TEST_F(PowerUps, OnlyASpentPowerupIsReportedAsAUsedBoost) {
    Testing::FakeAnalyticsHost analyticsHost; // a player still in the tutorial, whose actions are reported
    auto* analytics = Engine::GameObject::Create("Analytics")->AddComponent<QFAnalyticsManager>();
    // The analytics has to be past its pending state before anything is counted, or the boost's
    // event could come while it is still starting.
    ASSERT_TRUE(world.StepUntil([] { return !QFAnalyticsManager::IsPending(); }, 10));
    // Counts the tutorial's battle actions whose type is "use boost". An event of that name with
    // no type, or with another, compares unequal and is left out.
    const auto boosts = [analytics] {
        int n = 0;
        for (const auto& event : analytics->TrackedEvents()) {
            n += event.name == "ftue_battle_actions" &&
                 event.parameters.TextOf("type") == std::optional<std::string>("use boost");
        }
        return n;
    };
    LoadTapPowerups();
    const TapScene scene = MakeTapScene();
    // The button can be used only while the board is in play and the level is in its turn. The
    // first is set once here, the second anew for each case.
    scene.driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play, true);
    auto* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    auto* button = Engine::GameObject::Create("Button")->AddComponent<GXProto::BattlePowerupButton>();
    button->Init("K_Hammer", 2, 0);
    auto* panel = Engine::GameObject::Create("TopPanel")->AddComponent<GXProto::BattleTopPanel>();
    Lines lines;
    // An agreed spend reports one boost and takes the gem; the refused one reports none and leaves
    // it.
    const struct {
        int code;
        int boosts;
        bool gemGone;
    } cases[] = {{0, 1, true}, {-2902, 0, false}};
    int col = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        replyCode = c.code;
        spent.clear();
        // Events and lines pile up over both cases, so each is judged by how much they grew.
        const int before = boosts();
        // The use starts from the button and not from `Use`, so `done` is not counted here; its
        // end is read from the journey's line instead.
        const int doneBefore = lines.Count("powerup done K_Hammer");
        game->SetGameState(GXProto::GXGame::GameState::Turn);
        ASSERT_TRUE(button->CanUsePowerup(false));
        panel->OnPowerupButtonClick(button);
        ASSERT_EQ(game->GetCurrentGameState(), GXProto::GXGame::GameState::AbilityUserInput);
        // A new column for each case, since the gem of the first has been destroyed.
        GXProto::PZGameGridCell* cell = scene.board->GetGridCell(col++, 0);
        Engine::Ref<GXProto::PZGameBlock> gem(cell->block.Get());
        scene.driver->OnGridCellClick(cell, 0);
        // Holds for the refused case as well: the request is sent, and only its answer differs.
        EXPECT_EQ(spent, std::vector<std::string>{"K_Hammer"});
        ASSERT_TRUE(world.StepUntil([&] { return lines.Count("powerup done K_Hammer") > doneBefore; }, 600));
        EXPECT_EQ(boosts() - before, c.boosts);
        EXPECT_EQ(!gem, c.gemGone);
    }
    UnloadTapPowerups();
}

// The banner shows the consumable's own icon: its currency's texture, fetched on demand into the
// banner's image and faded in over half a second (before, the image stayed a blank square).
TEST_F(PowerUps, TheBannerFetchesTheConsumablesIconAndFadesItIn) {
    // The content state outlives a test, so it is reset before and after: an icon left from
    // elsewhere would arrive without a fetch, and this one would be found by later tests.
    ContentTesting::ResetContentState();
    ContentTesting::ContentServer content;
    constexpr const char* kIcon = "UI/Icons/Hammer";
    // The bundle's name and the asset's path are worked out with the game's own functions, so the
    // file offered is the one that will be asked for. The asset inside is named in lower case and
    // ends in ".tex".
    const std::string bundle =
        OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(kIcon, true, true);
    const std::string asset = Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(
                                  kIcon, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                              ".tex";
    content.WriteFolder("odl/1",
                        {{bundle, Engine::AssetBundle::Pack(bundle, {{asset, Engine::AssetKind::Texture,
                                                                      R"({"width": 64, "height": 64})"}})}});
    // Has to point at the test's server before the power-up is used, since showing the banner
    // starts the fetch.
    OrvCore::OrvResourceManager::Instance()->ODLassetBundleBaseURL = content.Base("odl/1");
    LoadTapPowerups();
    const TapScene scene = MakeTapScene();
    const std::unique_ptr<ConsumableAbilityState> hammer =
        ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("K_Hammer", true), 2, 0);
    ASSERT_NE(hammer, nullptr);
    Use("DestroyTile", {}, hammer.get());
    ASSERT_TRUE(GXProto::TempAbilityHelp::HasInstance());
    const Engine::Image* icon = GXProto::TempAbilityHelp::Instance()->abilityImage.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    // A fetched sprite is named by the prefix and the icon's path. Waiting for that name, and not
    // for just any sprite, tells the icon from whatever the image showed before.
    const std::string shown = std::string(OrvCore::OrvResourceManager::kODLSpritePrefix) + kIcon;
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return icon->sprite() && icon->sprite()->name == shown; }))
        << "the icon's texture comes into the banner";
    EXPECT_TRUE(icon->enabled());
    // Checked right after the texture arrived: the fade begins with the arrival, not with the
    // banner, so the time the fetch took does not count.
    EXPECT_LT(icon->color().a, 0.5f) << "it fades in";
    world.StepSeconds(0.25f);
    EXPECT_GT(icon->color().a, 0.0f);
    EXPECT_LT(icon->color().a, 1.0f) << "still fading after a quarter second";
    // Together with the quarter second above this makes 0.75 s, past the half second of the fade,
    // so the alpha has to be exactly 1.
    world.StepSeconds(0.5f);
    EXPECT_EQ(icon->color().a, 1.0f);
    GXProto::TempAbilityHelp::Instance()->OnCancelPressed();
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
    (void)scene;
    UnloadTapPowerups();
    ContentTesting::ResetContentState();
}

TEST_F(PowerUps, ATapPowerupCancelledBesideTheBoardSendsNothing) {
    CollapseTest::BoardFromPicture("RB/GY");
    GXProto::PZGame* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    // The driver is given its board by hand, without a host or a game mode; waiting for a pick and
    // cancelling it need no more.
    driver->board = GXProto::PZGameBoard::Instance();
    Use("DestroyTile", {}, &state);
    ASSERT_TRUE(GXProto::TempAbilityHelp::HasInstance());
    EXPECT_TRUE(GXProto::TempAbilityHelp::Instance()->IsShown());
    EXPECT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SelectGridCell);
    EXPECT_EQ(done, 0) << "waits for the tap";
    GXProto::TempAbilityHelp::Instance()->OnCancelPressed();
    // The cancel is not required to end the use at once, so the world is stepped until the
    // callback has come.
    ASSERT_TRUE(world.StepUntil([this] { return done > 0; }));
    EXPECT_TRUE(spent.empty());
    EXPECT_FALSE(GXProto::TempAbilityHelp::Instance()->IsShown());
    // One more step gives a second callback the chance to show itself; the count has to stay at 1.
    world.Step();
    EXPECT_EQ(done, 1);
}

} // namespace

namespace {

// The power-up banner: one pick at most, the icon hidden without a name, the message kept when
// no instructions are given, and one board announcement at a time.
TEST(PowerUpBanner, ShowsOnePickAndKeepsItsMessageAndAnnouncesOneAtATime) {
    Engine::Testing::World world;
    CollapseTest::BoardFromPicture("RB/GY");
    GXProto::TempAbilityHelp* banner = GXProto::TempAbilityHelp::Get();
    // Three picks are asked for, yet with these flags the banner offers a single one.
    banner->Show("!!SOME_INSTRUCTIONS", "UI/Icons/Consumable_DestroyTile", 3, nullptr, false, false, true);
    EXPECT_EQ(banner->SelectCount(), 1) << "an area pick: one";
    EXPECT_TRUE(banner->IsShown());
    // A copy of the text, since the label itself is shown again below with no instructions.
    const std::string message = banner->abilityHelpMessage->text();
    EXPECT_TRUE(banner->abilityImage->gameObject()->activeSelf());
    // The two empty strings are treated differently: without instructions the old text stays,
    // without an icon the image is switched off.
    banner->Show("", "", 1, nullptr, false, false, true);
    EXPECT_EQ(banner->abilityHelpMessage->text(), message) << "no instructions: the message stays";
    EXPECT_FALSE(banner->abilityImage->gameObject()->activeSelf()) << "no icon: hidden";
    banner->Hide();
    EXPECT_FALSE(banner->IsShown());

    banner->StartBoardHelpSequence("Shuffle!", "No moves left", 0.8f);
    EXPECT_TRUE(banner->IsBoardHelpShowing());
    // The second request is not queued either: when the first is over, the banner is no longer
    // showing board help.
    banner->StartBoardHelpSequence("Second", "dropped", 0.8f);
    EXPECT_EQ(banner->boardHelpTitle->text(), "Shuffle!") << "a request while one shows is dropped";
    ASSERT_TRUE(world.StepUntil([banner] { return !banner->IsBoardHelpShowing(); }));
}

// The banner and the board help come and go through their tweens: a part goes off once its hide
// has played, and the board help holds for its time between its show and its hide.
TEST(PowerUpBanner, TheBannerAndTheBoardHelpPlayTheirTweens) {
    Engine::Testing::World world;
    CollapseTest::BoardFromPicture("RB/GY");
    GXProto::TempAbilityHelp* help = GXProto::TempAbilityHelp::Get();
    // Counts how often a tween was started by its name. The history is shared, so it is emptied
    // below before the first show, and the counts then start from 0.
    const auto played = [](const char* name) {
        const std::vector<std::string>& history = UITweenController::PlayHistory();
        return std::count(history.begin(), history.end(), name);
    };
    UITweenController::PlayHistory().clear();
    help->Show("", "", 1, nullptr, false, false, true);
    EXPECT_EQ(played("PowerupBannerShow"), 1);
    EXPECT_TRUE(help->banner->activeSelf());
    // Lets the show tween run out, so that the hide starts from a banner that is fully up.
    world.StepSeconds(0.3f);
    help->Hide();
    EXPECT_EQ(played("PowerupBannerHide"), 1);
    EXPECT_TRUE(help->banner->activeSelf()) << "on while it fades out";
    world.StepSeconds(0.3f);
    EXPECT_FALSE(help->banner->activeSelf());
    // Show, hide and show again within one step. The end of the hide would switch the banner off,
    // so the second show has to take that ending away.
    help->Show("", "", 1, nullptr, false, false, true);
    help->Hide();
    help->Show("", "", 1, nullptr, false, false, true);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(help->banner->activeSelf()) << "shown again during its hide: it stays";
    // The banner is sent off just before the board help starts: the two are separate parts, and
    // the hide of one must not disturb the other.
    help->Hide();

    help->StartBoardHelpSequence("Shuffle!", "No moves left", 0.8f);
    EXPECT_EQ(played("BoardHelpShow"), 1);
    EXPECT_TRUE(help->boardHelp->activeSelf());
    // 0.6 s is short of the 0.8 s asked for, so the hide must not have begun.
    world.StepSeconds(0.6f);
    EXPECT_EQ(played("BoardHelpHide"), 0) << "held for its time";
    ASSERT_TRUE(world.StepUntil([&] { return played("BoardHelpHide") == 1; }));
    EXPECT_TRUE(help->IsBoardHelpShowing()) << "busy until the hide has played";
    EXPECT_TRUE(help->boardHelp->activeSelf());
    // The help counts as showing from its start to the end of its hide, which is also how long a
    // further request is dropped.
    ASSERT_TRUE(world.StepUntil([help] { return !help->IsBoardHelpShowing(); }));
    EXPECT_FALSE(help->boardHelp->activeSelf());
}

} // namespace

namespace {

// A power-up button's count: a number above 0, the empty look at 0 and the locked look below it,
// each with its icon texture; the shared art's picture of the power-up wins over the texture.
TEST(PowerUpButton, ShowsItsCountEmptyOrLockedWithItsIconTexture) {
    Engine::Testing::World world;
    // The tables stop at the ability, with no trigger script row behind it: a button needs the
    // consumable, its ability and its currency to show itself.
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "C_Hammer", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Hammer"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "CA_Hammer"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"}])");
    Engine::GameObject* object = Engine::GameObject::Create("Button");
    auto* button = object->AddComponent<GXProto::BattlePowerupButton>();
    button->counterLabel = ScreenLayout::BlankText("Count", object->transform(), {0, 0}, {60, 40}, 30);
    button->counterLabelZero = ScreenLayout::BlankText("CountZero", object->transform(), {0, 0}, {60, 40}, 30);
    button->powerLockedBacking = Engine::GameObject::Create("Locked", object->transform());
    button->Init("K_Hammer", 2, 0);
    ASSERT_NE(button->abilityState(), nullptr);
    struct Case {
        int count;
        const char* texture;
        bool label, zero, locked;
    };
    // Going from 2 to 0 swaps the count for the empty label and adds "_Empty" to the texture's
    // name; -1 takes both labels away and adds "_Locked". The backing is on for 0 as well as below
    // it.
    const Case cases[] = {{2, "UI/Icons/Hammer", true, false, false},
                          {0, "UI/Icons/Hammer_Empty", false, true, true},
                          {-1, "UI/Icons/Hammer_Locked", false, false, true}};
    for (const Case& c : cases) {
        // One button goes through the cases in turn, so each count also has to switch off what the
        // one before had switched on.
        button->UpdateCounterLabel(c.count);
        EXPECT_EQ(button->IconTexture(), c.texture) << c.count;
        EXPECT_EQ(button->Count(), c.count) << "the state holds the count shown";
        EXPECT_EQ(button->counterLabel->gameObject()->activeSelf(), c.label) << c.count;
        EXPECT_EQ(button->counterLabelZero->gameObject()->activeSelf(), c.zero) << c.count;
        EXPECT_EQ(button->powerLockedBacking->activeSelf(), c.locked) << c.count;
    }
    // The label was hidden for 0 and -1 but not written, so it still holds the text of the first
    // case.
    EXPECT_EQ(button->counterLabel->text(), "2");
    // The image is given only now; the counts above were shown with a button that had no icon
    // image.
    button->powerupIcon = Engine::GameObject::Create("Icon", object->transform())->AddComponent<Engine::Image>();
    auto* holder = Engine::GameObject::Create("Holder")->AddComponent<GXProto::SharedSpritesHolderGX>();
    const auto hammer = Engine::Sprite::Create("HammerArt", {8, 8});
    // The art's pictures are found by the consumable's id and not by the texture's name.
    holder->powerupIconImages["K_Hammer"] = hammer;
    button->UpdateCounterLabel(1);
    EXPECT_EQ(button->powerupIcon->sprite(), hammer);
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// The hammer, a tap power-up, as the level's consumable tables give it.
void LoadHammer() {
    // Fills the rows from the currency to the trigger script, but no gem rows. `UnloadHammer` has
    // to follow, since the managers outlive the test.
    TableRows::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "C_Hammer", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Hammer"}])");
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                      R"([{"ID": "T_Hammer", "a0": "DestroyTile"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "CA_Hammer", "b4": "T_Hammer"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"}])");
}
// Goes from the consumable down to its currency, the reverse of the loading.
void UnloadHammer() {
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
    ConsumableTriggerScriptDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// A tap level board waiting for the player's move, with its level game and effects controller.
struct ButtonBoard {
    // The order matters: the tables come before the objects that read them, the board before its
    // driver, and the driver before the two states that let a button be pressed.
    ButtonBoard() {
        GXPowerScripts::RegisterAll();
        LoadHammer();
        // Made first, and its own start-up stopped: that would load a level over this board.
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
        game->StopAllRoutines();
        board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RB/GY", ", \"maxMoves\": -1");
        driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
        driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play, true);
        game->SetGameState(GXProto::GXGame::GameState::Turn);
        effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
        panel = Engine::GameObject::Create("TopPanel")->AddComponent<GXProto::BattleTopPanel>();
    }
    // Runs even when an assertion leaves the test early. It takes away the spend override, which
    // may refer to a test's locals, and unloads the tables while the world's objects still exist.
    ~ButtonBoard() {
        GXPowerupScript::SpendOverride() = nullptr;
        UnloadHammer();
    }
    // Makes a new button object on each call, outside the panel's own list: a press is handed to
    // the panel by the test, and `FindPowerupButton` is not involved.
    GXProto::BattlePowerupButton* Button(const std::string& id, int count) {
        auto* button =
            Engine::GameObject::Create("Button_" + id)->AddComponent<GXProto::BattlePowerupButton>();
        button->Init(id, count, 0);
        return button;
    }
    // Counts only the second click sound. The heard clips are kept for the whole process, so
    // either reset them first or compare two counts.
    int Clicks() const {
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        return int(std::count(heard.begin(), heard.end(), OrvCore::OrvSoundPlayer::kClickClip2));
    }
    // Declared first, so it exists before the constructor's body makes the first object and is
    // destroyed after the host.
    Engine::Testing::World world;
    CollapseTest::Recorder host;
    GXProto::GXGameBoard* board = nullptr;
    GXProto::PZGame* driver = nullptr;
    GXProto::GXGame* game = nullptr;
    GXProto::BattleVFXController* effects = nullptr;
    GXProto::BattleTopPanel* panel = nullptr;
};

// A press starts its power-up only while the board plays, the level takes the player's input and
// the button has a power-up; a refused press starts nothing, remembers no consumable and makes no
// sound, an accepted one plays the second click once.
TEST(PowerUpButton, APressStartsThePowerupOnlyWhileTheBoardWaitsForTheMove) {
    ButtonBoard scene;
    using PS = GXProto::PZGame::PuzzleState;
    using GS = GXProto::GXGame::GameState;
    struct Case {
        const char* what;
        PS puzzle;
        GS level;
        const char* consumable;
        bool starts;
    };
    // Each of the first three cases breaks exactly one condition and keeps the other two, so a
    // refusal names its cause. The accepted press comes last because it leaves a power-up waiting
    // for its gem.
    const Case cases[] = {{"the board is not in play", PS::Ready, GS::Turn, "K_Hammer", false},
                          {"the level takes no input", PS::Play, GS::UsingPowerup, "K_Hammer", false},
                          {"the button has no power-up", PS::Play, GS::Turn, "K_Unknown", false},
                          {"the board waits for the move", PS::Play, GS::Turn, "K_Hammer", true}};
    for (const Case& c : cases) {
        // A fresh button, selection, sound count and line collector for each case, so nothing of
        // an earlier press can pass for this one's.
        GXProto::BattlePowerupButton* button = scene.Button(c.consumable, 2);
        scene.game->SetGameState(c.level);
        scene.driver->SetPuzzleState(c.puzzle, false);
        scene.driver->CurrentSelectedConsumableID.clear();
        OrvCore::OrvSoundPlayer::ResetCounts();
        Lines lines;
        scene.panel->OnPowerupButtonClick(button);
        EXPECT_EQ(lines.Count("powerup use K_Hammer"), c.starts ? 1 : 0) << c.what;
        EXPECT_EQ(scene.driver->CurrentSelectedConsumableID, c.starts ? "K_Hammer" : "") << c.what;
        EXPECT_EQ(scene.Clicks(), c.starts ? 1 : 0) << c.what;
        EXPECT_EQ(scene.game->GetCurrentGameState() == GS::AbilityUserInput, c.starts) << c.what;
    }
    // Ends the power-up the last case started, so that the level is back in its turn before the
    // scene is taken down.
    GXProto::TempAbilityHelp::Instance()->OnCancelPressed();
    ASSERT_TRUE(scene.world.StepUntil([&] { return scene.game->GetCurrentGameState() == GS::Turn; }));
}

// A button holding none is pressed like any other: its power-up starts and asks for its gem, the
// server refuses the spend, and the gem stays; the level takes the next move.
TEST(PowerUpButton, APressWithNoneHeldStartsThePowerupWhoseRefusedSpendLeavesTheBoard) {
    ButtonBoard scene;
    std::vector<std::string> asked;
    // Refuses whatever is asked. It refers to `asked`, a local; the scene's destructor takes the
    // override away again.
    GXPowerupScript::SpendOverride() = [&asked](const std::string& id, std::function<void(int)> reply) {
        asked.push_back(id);
        reply(-2902);
    };
    // The count of 0 is only shown. The press is not stopped by it, and the decision is left to
    // the answer to the spend.
    GXProto::BattlePowerupButton* button = scene.Button("K_Hammer", 0);
    ASSERT_EQ(button->Count(), 0);
    Lines lines;
    scene.panel->OnPowerupButtonClick(button);
    EXPECT_EQ(lines.Count("powerup use K_Hammer"), 1);
    ASSERT_EQ(scene.game->GetCurrentGameState(), GXProto::GXGame::GameState::AbilityUserInput);
    std::vector<Engine::Ref<GXProto::PZGameBlock>> gems;
    // Goes through the four cells of the 2 by 2 board, column `i % 2` and row `i / 2`: index 3 is
    // (1,1).
    for (int i = 0; i < 4; ++i) {
        gems.emplace_back(scene.board->GetGridCell(i % 2, i / 2)->block.Get());
    }
    scene.driver->OnGridCellClick(scene.board->GetGridCell(0, 0), 0);
    EXPECT_EQ(asked, std::vector<std::string>{"K_Hammer"});
    EXPECT_EQ(lines.Count("powerup refused K_Hammer code=-2902"), 1);
    ASSERT_TRUE(scene.world.StepUntil([&] { return lines.Count("powerup done K_Hammer") == 1; }));
    // The four gems are checked and not just the tapped one, so a refusal that cleared a neighbour
    // would show too.
    for (const Engine::Ref<GXProto::PZGameBlock>& gem : gems) {
        EXPECT_TRUE(gem) << "nothing held, nothing destroyed";
    }
    ASSERT_TRUE(scene.world.StepUntil(
        [&] { return scene.game->GetCurrentGameState() == GXProto::GXGame::GameState::Turn; }));
}

// The top panel builds one button per power-up with the player's count and the power-up's icon
// fetched into it (the empty one at 0), its colour kept for dimming; while the banner of a
// power-up in use is up, no button takes a touch, and once it goes they all do again.
TEST(PowerUpButton, ThePanelsButtonsShowTheirIconsAndTakeNoTouchWhileTheBannerIsUp) {
    ButtonBoard scene;
    ContentTesting::ResetContentState();
    ContentTesting::ContentServer content;
    std::map<std::string, std::vector<std::uint8_t>> bundles;
    // Only the two textures expected are offered: the plain hammer for a count of 2 and the row's
    // "_Empty" one for a count of 0. A button asking for the wrong variant would get no icon.
    for (const char* icon : {"UI/Icons/Hammer", "UI/Icons/Row_Empty"}) {
        const std::string bundle =
            OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(icon, true, true);
        const std::string asset = Engine::AsciiLower(OrvCore::OrvResourceManager::FixPath(
                                      icon, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                                  ".tex";
        // The texture has a colour of its own.
        bundles.emplace(bundle, Engine::AssetBundle::Pack(
                                    bundle, {{asset, Engine::AssetKind::Texture,
                                              R"({"width": 64, "height": 64, "color": [0.8, 0.5, 0.2]})"}}));
    }
    content.WriteFolder("odl/1", bundles);
    OrvCore::OrvResourceManager::Instance()->ODLassetBundleBaseURL = content.Base("odl/1");
    // The tables `ButtonBoard` loaded are replaced by two power-ups with separate currencies, so
    // that the player can hold one and lack the other.
    TableRows::Reload(
        CurrencyDataManager::Instance(),
        R"([{"CurrencyID": "C_Hammer", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Hammer"},
                          {"CurrencyID": "C_Row", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Row"}])");
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                      R"([{"ID": "T_Hammer", "a0": "DestroyTile"}, {"ID": "T_Row", "a0": "DestroyRow"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(),
                      R"([{"ID": "CA_Hammer", "b4": "T_Hammer"}, {"ID": "CA_Row", "b4": "T_Row"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"},
                          {"ID": "K_Row", "CurrencyID": "C_Row", "AbilityID": "CA_Row"}])");
    auto* player = Engine::GameObject::Create("Player")->AddComponent<PlayerInfoScript>();
    // Set before the panel builds its buttons, which take their counts from here. C_Row is not in
    // the inventory at all, and that reads as 0.
    player->SaveData.ResourceData.SetCurrencyInventory({{"C_Hammer", 2}});
    Lines lines;
    scene.panel->SetupPowerupButtons();
    EXPECT_EQ(lines.Count("powerup K_Hammer count=2"), 1);
    EXPECT_EQ(lines.Count("powerup K_Row count=0"), 1);
    GXProto::BattlePowerupButton* hammer = scene.panel->FindPowerupButton("K_Hammer");
    GXProto::BattlePowerupButton* row = scene.panel->FindPowerupButton("K_Row");
    ASSERT_NE(hammer, nullptr);
    ASSERT_NE(row, nullptr);
    struct Shown {
        GXProto::BattlePowerupButton* button;
        const char* texture;
    };
    for (const Shown& s : {Shown{hammer, "UI/Icons/Hammer"}, Shown{row, "UI/Icons/Row_Empty"}}) {
        const Engine::Image* icon = s.button->powerupIcon.Get();
        ASSERT_NE(icon, nullptr) << s.texture;
        const std::string name = std::string(OrvCore::OrvResourceManager::kODLSpritePrefix) + s.texture;
        EXPECT_TRUE(
            ContentTesting::Pump(scene.world, [&] { return icon->sprite() && icon->sprite()->name == name; }))
            << s.texture << " comes into the button's icon";
        EXPECT_TRUE(s.button->iconColor.has_value()) << "recorded when the button was made";
    }
    // Another power-up in use dims the icon; none restores it.
    const Engine::Color iconColor = *hammer->iconColor;
    // Dimming halves the colour and leaves the alpha alone. It starts from the colour recorded
    // when the button was made, so passing null can restore it exactly.
    hammer->GreyOut(row->abilityState());
    EXPECT_FLOAT_EQ(hammer->powerupIcon->color().r, iconColor.r / 2);
    EXPECT_FLOAT_EQ(hammer->powerupIcon->color().a, iconColor.a);
    hammer->GreyOut(nullptr);
    EXPECT_EQ(hammer->powerupIcon->color(), iconColor);

    // True when each graphic still alive has the wanted touch setting. An empty list gives false
    // whichever is asked for, so a panel that recorded no graphics cannot pass.
    const auto touchable = [&](bool expected) {
        for (const Engine::Ref<Engine::Graphic>& graphic : scene.panel->powerButtonGraphics) {
            if (graphic && graphic->raycastTarget != expected) {
                return false;
            }
        }
        return !scene.panel->powerButtonGraphics.empty();
    };
    // The taps below go through the event system to whatever lies under the point, unlike the
    // other tests, which call the panel directly; only such a tap can be stopped by a graphic that
    // takes no touch.
    Engine::Testing::EnsureEventSystem();
    scene.world.Step();
    const std::optional<Engine::Vector2> hammerAt = Engine::Testing::ScreenPointOf(hammer->gameObject());
    const std::optional<Engine::Vector2> rowAt = Engine::Testing::ScreenPointOf(row->gameObject());
    ASSERT_TRUE(hammerAt && rowAt);
    Engine::Testing::TapAt(*hammerAt);
    ASSERT_EQ(lines.Count("powerup use K_Hammer"), 1) << "a tap on the button starts the hammer";
    ASSERT_TRUE(GXProto::TempAbilityHelp::Instance()->IsShown());
    EXPECT_TRUE(touchable(false)) << "the banner switches every button's graphics off";
    // Remembered because the hammer's own click is already among the sounds heard; the tap on the
    // row must add none.
    const int clicks = scene.Clicks();
    scene.game->SetGameState(GXProto::GXGame::GameState::Turn); // the other button would start
    Engine::Testing::TapAt(*rowAt);
    EXPECT_EQ(lines.Count("powerup use K_Row"), 0) << "the row button takes no tap under the banner";
    EXPECT_EQ(scene.Clicks(), clicks);
    // Puts back the state the waiting hammer had set, so that the cancel below finds the level as
    // it would be in play.
    scene.game->SetGameState(GXProto::GXGame::GameState::AbilityUserInput);
    GXProto::TempAbilityHelp::Instance()->OnCancelPressed();
    // Checked before any step, so the buttons take touches again with the cancel itself and not
    // with the end of the use.
    EXPECT_TRUE(touchable(true)) << "the banner's hide gives the buttons back";
    ASSERT_TRUE(scene.world.StepUntil(
        [&] { return scene.game->GetCurrentGameState() == GXProto::GXGame::GameState::Turn; }));
    // The player's inventory goes with its object and the fetched icons with the reset, so neither
    // is left for a later test.
    Engine::Object::Destroy(player->gameObject());
    ContentTesting::ResetContentState();
}

// Every power-up of the sample data gets a button, the instant ones among them, and the rows of
// buttons stay inside the screen's width without one covering another.
TEST(PowerUpButton, TheSamplePowerupsEachGetAButtonInsideTheScreen) {
    ButtonBoard scene;
    // Reads the sample tables from the source tree at run time; they take the place of the
    // hammer's rows loaded by `ButtonBoard`.
    const auto sample = [](const char* file) {
        return Engine::Files::ReadAllText(std::string(QUILLFEN_SOURCE_DIR "/data/blueprints/") + file);
    };
    TableRows::Reload(CurrencyDataManager::Instance(), sample("db_Currency.json"));
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(),
                      sample("db_ConsumableTriggerScript.json"));
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), sample("db_ConsumableAbility.json"));
    TableRows::Reload(ConsumableDataManager::Instance(), sample("db_Consumables.json"));
    scene.panel->SetupPowerupButtons();
    Engine::Testing::EnsureEventSystem();
    scene.world.Step();
    // The ids are written out and not taken from the table, so a power-up that lost its button, or
    // its row, fails by name.
    const std::vector<std::string> ids = {"Consumables_DestroyTile", "Consumables_AddMoves",
                                          "Consumables_LineClear",   "Consumables_DestroyRow",
                                          "Consumables_Shuffle",     "Consumables_AreaClear",
                                          "Consumables_ColorClear",  "Consumables_PowerBoost",
                                          "Consumables_StarBoost",   "Consumables_Shard"};
    std::vector<Engine::Vector2> centres;
    for (const std::string& id : ids) {
        GXProto::BattlePowerupButton* button = scene.panel->FindPowerupButton(id);
        ASSERT_NE(button, nullptr) << id;
        const std::optional<Engine::Vector2> at = Engine::Testing::ScreenPointOf(button->gameObject());
        ASSERT_TRUE(at.has_value()) << id;
        // Buttons are 200 by 100 on a 1080 wide screen.
        EXPECT_GE(at->x, 100.0f) << id;
        // The point is the button's centre, so half its width is kept free on each side: 1080 less
        // 100 is 980.
        EXPECT_LE(at->x, 980.0f) << id;
        // Each button is held against those before it, which covers each pair once.
        for (const Engine::Vector2& other : centres) {
            // Two buttons of equal size stay apart when their centres differ by a full width or a
            // full height. Centres at x = 200 and x = 400 in one row just touch and pass; 200 and
            // 390 would fail.
            EXPECT_TRUE(std::abs(other.x - at->x) >= 200.0f || std::abs(other.y - at->y) >= 100.0f)
                << id << " covers another button";
        }
        centres.push_back(*at);
    }
    EXPECT_EQ(scene.panel->FindPowerupButton("Consumables_1"), nullptr) << "a race consumable has no button";
}

// Pressing a power-up button keeps where the button is for the power-up's effect to start from.
TEST(PowerUpButton, APressKeepsTheButtonsPlaceForTheEffect) {
    Engine::Testing::World world;
    GXPowerScripts::RegisterAll();
    TableRows::Reload(CurrencyDataManager::Instance(),
                      R"([{"CurrencyID": "C_Hammer", "CurrencyCategory": "Consumable", "IconTexture": "UI/Icons/Hammer"}])");
    TableRows::Reload(ConsumableTriggerScriptDataManager::Instance(), R"([{"ID": "T_Hammer", "a0": "DestroyTile"}])");
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "CA_Hammer", "b4": "T_Hammer"}])");
    TableRows::Reload(ConsumableDataManager::Instance(),
                      R"([{"ID": "K_Hammer", "CurrencyID": "C_Hammer", "AbilityID": "CA_Hammer"}])");
    auto* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RB/GY", ", \"maxMoves\": -1");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    // The board in play and, below, the level in its turn are the two states the button asks for;
    // without either the press would be refused and no place kept.
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play, true);
    auto* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    game->SetGameState(GXProto::GXGame::GameState::Turn);
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    Engine::GameObject* object = Engine::GameObject::Create("Button");
    // A place away from the origin in both coordinates, so a position that was never written could
    // not pass for it.
    object->transform()->SetPosition({120, -380, 0});
    auto* button = object->AddComponent<GXProto::BattlePowerupButton>();
    button->Init("K_Hammer", 2, 0);
    auto* panel = Engine::GameObject::Create("TopPanel")->AddComponent<GXProto::BattleTopPanel>();
    ASSERT_TRUE(button->CanUsePowerup(false));
    // No step is made in this test, so what is checked below has happened within the press itself.
    panel->OnPowerupButtonClick(button);
    EXPECT_EQ(game->GetCurrentGameState(), GXProto::GXGame::GameState::AbilityUserInput) << "the hammer waits for its gem";
    // The place has to be kept at the press, before the gem is chosen: the effect that starts
    // after the tap no longer knows which button it came from.
    EXPECT_NEAR(effects->currentPowerUpItemPos.x, 120, 1e-3);
    EXPECT_NEAR(effects->currentPowerUpItemPos.y, -380, 1e-3);
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
    ConsumableTriggerScriptDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

} // namespace
