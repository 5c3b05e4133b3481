// A classic match in which the user's abilities change gems: every gem an ability or a board step
// changes shows the gem effect at its cell with the destroy type of that change, the picked
// area's frame is sized on its four particle systems, and a match's meter fill flies to the
// HUD's meter and fills it on landing, the next move waiting for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/scripts/ClassicSelection.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "content/OrvLODManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "ui/screens/ScreenLayout.h"

namespace {

using DT = PZGameBlock::DestroyType;

// No swap makes a match on this board before the test's own (1,3 with 1,4 lines up three
// yellows), so only the abilities change it.
constexpr const char* kRows[] = {"KGBGYPKR", "BGYPKRBG", "YPKRBGYP", "KYBGRPKR",
                                 "BGYYKRBG", "PPKPBGYP", "KRPGYBKR", "BGYPKRBB"};

class ClassicBattleGemEffects : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        std::string rows(ClassicTest::kModifierRows);
        rows.erase(rows.rfind(']'));
        rows += R"(, {"GemModifierID": "Countdown", "GemDisplayName": "Countdown", "AffectedPlayer": "Both",
                      "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"},
                     {"GemModifierID": "RandomColor", "GemDisplayName": "RandomColor", "AffectedPlayer": "Both",
                      "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])";
        TableRows::Reload(GemModifierDataManager::Instance(), rows);
        TableRows::Reload(TriggerScriptDataManager::Instance(), R"([
          {"ID": "T_Mark2", "a0": "ModifyRandomGems", "b0": "2", "b1": "2", "b2": "Multiplier", "b3": "Multiplier", "b4": "2", "b5": "2"},
          {"ID": "T_AreaBlue", "a0": "SwapColorRandomArea", "b0": "2", "b1": "2", "b2": "2", "b3": "2", "b4": "Blue", "b5": "Blue"},
          {"ID": "T_Shorten", "a0": "DecreaseCountdown", "b0": "Both", "b1": "Both", "b2": "1", "b3": "1"},
          {"ID": "T_PickArea", "a0": "ChooseAreaAndSwapColor", "b0": "2", "b1": "2", "b2": "2", "b3": "2", "b4": "Blue", "b5": "Blue"}
        ])");
        std::string abilities = "[";
        for (const char* id : {"Mark2", "AreaBlue", "Shorten", "PickArea"}) {
            abilities += std::string(abilities.size() > 1 ? "," : "") + R"({"ID": "A_)" + std::string(id) +
                         R"(", "b0": "1", "b1": "Blue", "b2": "4", "b3": "4", "b4": "T_)" + id +
                         R"(", "b5": "0", "b6": "0", "c2": "false"})";
        }
        abilities += R"(,{"ID": "A_Yellow", "b0": "1", "b1": "Yellow", "b2": "40", "b3": "40", "b5": "0", "b6": "0", "c2": "false"}])";
        TableRows::Reload(AbilityDataManager::Instance(), abilities);
        // Only a low-end device spawns the plain gem effect.
        OrvCore::OrvLODManager::forceLowEndDevice = true;
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            all += line + "\n";
            if (line.starts_with("classic ready ") || line.starts_with("board classic grid ") ||
                line.starts_with("power charge ") || line.starts_with("classic countdown ")) {
                lines.push_back(line);
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        if (game) {
            Engine::Object::DestroyImmediate(game->gameObject());
        }
        if (PZGame::HasInstance()) {
            Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
        }
        if (board) {
            Engine::Object::DestroyImmediate(board->gameObject());
        }
        world.Step();
        OrvCore::OrvLODManager::forceLowEndDevice = false;
        ClassicSelection::Reset();
        AbilityDataManager::Instance().Unload();
        TriggerScriptDataManager::Instance().Unload();
        ClassicBoard::TearDown();
    }

    // The match on the board above, the user holding the abilities (ids without the "A"), at
    // the user's first move.
    void Begin(const std::vector<std::string>& userAbilities) {
        std::string list;
        for (const std::string& id : userAbilities) {
            const int meter = id == "Yellow" ? 0 : 4;
            list += std::string(list.empty() ? "" : ",") + R"({"id": "A_)" + id + R"(", "meter": )" + std::to_string(meter) + "}";
        }
        std::string rows;
        for (const char* row : kRows) {
            rows += std::string(rows.empty() ? "" : ", ") + "\"" + row + "\"";
        }
        const std::string text = R"({"board": [)" + rows + R"(], "refill": "RKBPYGRKBPYGRKBPYRKBPYG")" +
                                 R"(, "user": {"character": "Character_1", "hp": 100, "aiLevel": 0, "abilities": [)" + list +
                                 R"(]}, "opponent": {"character": "Character_2", "hp": 100, "aiLevel": 0, "abilities": []}})";
        std::string error;
        std::optional<ClassicMap> map = ClassicMap::Parse("gem_effects", text, error);
        ASSERT_TRUE(map) << error;
        ClassicBattleGame::Requested() = ClassicBattleGame::Request{"gem_effects", false, std::move(map)};
        effects = Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
        Engine::GameObject* matchTemplate = Engine::GameObject::Create("GemMatchFX");
        matchTemplate->SetActive(false);
        effects->GemMatchFXPrefab = matchTemplate;
        board = MakeBoard(8, 8, true);
        // The match effects ask the registered battle game for their targets.
        if (!BattleSceneRegistry::HasInstance()) {
            Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        }
        game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
        ASSERT_TRUE(world.StepUntil([&] { return Logged("classic ready turn=1 side=0"); }, 1200));
    }
    bool Logged(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    AbilityState* Ability(int slot) const { return game->fighters[0]->AbilitySet[std::size_t(slot)].get(); }
    void Use(int slot) {
        ASSERT_EQ(game->UseAbility(Ability(slot), true), std::nullopt);
    }
    void SettleMove(int move) {
        ASSERT_TRUE(world.StepUntil(
            [&] { return LoggedStart("board classic grid turn=" + std::to_string(move) + " "); }, 2400)) << all;
    }
    bool LoggedStart(const std::string& prefix) const {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    }
    // The cells ("c,r") at which gem effects of the type were shown.
    std::multiset<std::string> Shown(DT type) const {
        std::multiset<std::string> cells;
        for (const GemMatchFXInfo* info : effects->gameObject()->GetComponentsInChildren<GemMatchFXInfo>(true)) {
            if (info->destroyType == type) {
                cells.insert(std::to_string(info->column) + "," + std::to_string(info->row));
            }
        }
        return cells;
    }
    // The cells of the user's gems that carry the modifier.
    std::multiset<std::string> UserModifierCells(GemModifier modifier) const {
        std::multiset<std::string> cells;
        for (int r = 0; r < board->gridHeight; ++r) {
            for (int c = 0; c < board->gridWidth; ++c) {
                const PZGameBlock* b = board->GetGridCell(c, r)->block.Get();
                if (b && b->gemModifier() == modifier && b->ownerPlayerIndex() == 0) {
                    cells.insert(std::to_string(c) + "," + std::to_string(r));
                }
            }
        }
        return cells;
    }
    PZGameBlock* At(int c, int r) const { return board->GetGridCell(c, r)->block.Get(); }

    Engine::LogCapture quiet; // the map's characters are not in this test's tables
    std::vector<std::string> lines;
    std::string all;
    Engine::SubscriptionToken token = 0;
    PZGameBoard* board = nullptr;
    ClassicBattleGame* game = nullptr;
    BattleHudVFXController* effects = nullptr;
};

// A modifier put on random gems shows where it went, with no destroy type (nothing was destroyed).
TEST_F(ClassicBattleGemEffects, RandomModifiersShowWhereTheyWent) {
    Begin({"Mark2"});
    Use(0);
    SettleMove(1);
    const std::multiset<std::string> marked = UserModifierCells(GemModifier::Multiplier);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(Shown(DT::None), marked) << "one effect at each gem that took the multiplier";
    EXPECT_TRUE(Shown(DT::Ability).empty());
}

// Random gems recoloured without a modifier show as the ability's, each where it changed (no
// script of the match's tables asks for it: the board's operation is used directly).
TEST_F(ClassicBattleGemEffects, RandomRecolouredGemsWithoutAModifierShowAsTheAbilitys) {
    Begin({"Mark2"});
    bool done = false;
    board->SwapColorsRandomGems(0, 3, GemType::Black, GemType::Blue, true, [&] { done = true; });
    SettleMove(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(Shown(DT::Ability).size(), 3u);
    for (const std::string& cell : Shown(DT::Ability)) {
        const int c = std::stoi(cell.substr(0, cell.find(',')));
        const int r = std::stoi(cell.substr(cell.find(',') + 1));
        EXPECT_EQ(kRows[r][c], 'K') << cell << " was black";
    }
}

// A random area's recolour shows at each of its cells as an ability's.
TEST_F(ClassicBattleGemEffects, ARandomAreasRecolourShowsAtEachOfItsCells) {
    Begin({"AreaBlue"});
    Use(0);
    SettleMove(1);
    const std::multiset<std::string> shown = Shown(DT::Ability);
    ASSERT_EQ(shown.size(), 4u) << "a 2 x 2 area";
    std::set<int> cols, rows;
    for (const std::string& cell : shown) {
        cols.insert(std::stoi(cell.substr(0, cell.find(','))));
        rows.insert(std::stoi(cell.substr(cell.find(',') + 1)));
    }
    EXPECT_EQ(cols.size(), 2u);
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(*cols.rbegin() - *cols.begin(), 1) << "side by side";
    EXPECT_EQ(*rows.rbegin() - *rows.begin(), 1);
}

// A shortened countdown shows as the ability's at each countdown gem; at the next move's start
// the expired one shows where it went off, with no destroy type.
TEST_F(ClassicBattleGemEffects, ACountdownShowsWhenShortenedAndWhenItGoesOff) {
    Begin({"Shorten"});
    ASSERT_TRUE(At(0, 7)->SetGemModifier(GemModifier::Countdown, 3, std::any(), nullptr, 0, false, true));
    ASSERT_TRUE(At(7, 0)->SetGemModifier(GemModifier::Countdown, 1, std::any(), nullptr, 1, false, true));
    Use(0);
    ASSERT_TRUE(world.StepUntil([&] { return Shown(DT::Ability).size() == 2; }, 600)) << all;
    EXPECT_EQ(Shown(DT::Ability), (std::multiset<std::string>{"0,7", "7,0"})) << "each countdown the ability changed";
    EXPECT_EQ(At(7, 0)->Counter(), 0);
    EXPECT_TRUE(Shown(DT::None).empty()) << "nothing has gone off yet";
    ASSERT_TRUE(world.StepUntil([&] { return LoggedStart("classic countdown 7,0"); }, 2400)) << all;
    EXPECT_EQ(Shown(DT::None), (std::multiset<std::string>{"7,0"})) << "only the expired countdown";
}

// A countdown with no script that runs out still lets the match go on to the next move.
TEST_F(ClassicBattleGemEffects, ACountdownWithoutAScriptGoingOffLeavesTheMatchGoing) {
    Begin({"Shorten"});
    ASSERT_TRUE(At(7, 0)->SetGemModifier(GemModifier::Countdown, 1, std::any(), nullptr, 1, false, true));
    Use(0);
    ASSERT_TRUE(world.StepUntil([&] { return LoggedStart("classic countdown 7,0"); }, 2400)) << all;
    const auto ready = [&] { return std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("classic ready "); }); };
    const auto before = ready();
    EXPECT_TRUE(world.StepUntil([&] { return ready() > before; }, 2400)) << all;
}

// At the next move's start a random-colour gem shows where it took its new colour.
TEST_F(ClassicBattleGemEffects, ARandomColourGemShowsWhereItChanges) {
    Begin({"Mark2"});
    ASSERT_TRUE(At(3, 7)->SetGemModifier(GemModifier::RandomColor, std::any(), std::any(), nullptr, 0, false, true));
    const GemType before = At(3, 7)->gemType;
    Use(0);
    SettleMove(1);
    ASSERT_TRUE(world.StepUntil([&] { return At(3, 7)->gemType != before; }, 2400)) << all;
    EXPECT_EQ(Shown(DT::None).count("3,7"), 1u);
}

// The person's area pick draws its frame on the edges' particle systems, sized to the area; each
// recoloured gem of the confirm shows as the ability's.
TEST_F(ClassicBattleGemEffects, APickedAreasFrameIsSizedAndEachRecolouredGemShows) {
    Begin({"PickArea"});
    AbilityHelp* help = AbilityHelp::Build(ScreenLayout::ScreenRoot("Hud", 10)->transform());
    Use(0);
    ASSERT_TRUE(ClassicSelection::IsOpen());
    ClassicSelection::GridCellSelected(board->GetGridCell(2, 2));
    Engine::Transform* anchor = board->GetGridCell(2, 2)->transform();
    Engine::Transform* frameObject = anchor->Find("AreaHighlight");
    ASSERT_NE(frameObject, nullptr);
    const VFX_GemHighlightArea* frame = frameObject->gameObject()->GetComponent<VFX_GemHighlightArea>();
    ASSERT_NE(frame, nullptr);
    for (const Engine::ParticleEffect* edge :
         {frame->topParticle.Get(), frame->bottomParticle.Get(), frame->leftParticle.Get(), frame->rightParticle.Get()}) {
        ASSERT_NE(edge, nullptr);
        EXPECT_FLOAT_EQ(edge->shape.radius, 50) << "two cells of 25";
        EXPECT_EQ(edge->maxParticles, 60) << "two cells of 30";
    }
    EXPECT_FLOAT_EQ(frame->topEdge->transform()->localPosition().y, 40);
    EXPECT_FLOAT_EQ(frame->rightEdge->transform()->localPosition().x, 40);
    help->OnConfirmClicked();
    SettleMove(1);
    EXPECT_EQ(Shown(DT::Ability), (std::multiset<std::string>{"2,2", "3,2", "2,3", "3,3"}));
}

// A match's fill flies to the HUD's meter of each ability its colour fills: the meter fills as
// the flight lands, not before, and the next move waits for it. Without a HUD meter the fill
// lands at the move's end.
TEST_F(ClassicBattleGemEffects, AMatchsFillFliesToTheMeterAndFillsItOnLanding) {
    for (const bool hud : {true, false}) {
        SCOPED_TRACE(hud ? "with the HUD's meter" : "without a HUD");
        Begin({"Yellow"});
        Engine::GameObject* meter = Engine::GameObject::Create("Meter");
        if (hud) {
            game->meterTarget = [meter](int side, const AbilityState*) { return side == 0 ? meter->transform() : nullptr; };
        }
        AbilityState* yellow = Ability(0);
        ASSERT_EQ(game->GetGemBreakTargets(GemType::Yellow).size(), hud ? 1u : 0u);
        EXPECT_TRUE(game->GetGemBreakTargets(GemType::Red).empty()) << "red fills nothing here";
        PZGame::Instance()->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4), PZGame::PuzzleState::SwapBlocks);
        if (hud) {
            ASSERT_TRUE(world.StepUntil([&] { return effects->FlyCount() > 0; }, 1200)) << "the fill flies";
            EXPECT_FLOAT_EQ(yellow->CostFilled, 0.0f) << "not before it lands";
            bool openedInFlight = false;
            ASSERT_TRUE(world.StepUntil(
                [&] {
                    openedInFlight = openedInFlight || (!effects->isFlyDone() && Logged("classic ready turn=2 side=1"));
                    return effects->isFlyDone();
                },
                1200));
            EXPECT_GT(yellow->CostFilled, 0.0f) << "filled on landing";
            EXPECT_FALSE(openedInFlight) << "the next move waits for the landing";
        } else {
            SettleMove(1);
            EXPECT_EQ(effects->FlyCount(), 0);
            EXPECT_GT(yellow->CostFilled, 0.0f) << "filled at the move's end";
        }
        ASSERT_TRUE(world.StepUntil([&] { return Logged("classic ready turn=2 side=1"); }, 2400));
        Engine::Object::DestroyImmediate(meter);
        Engine::Object::DestroyImmediate(game->gameObject());
        Engine::Object::DestroyImmediate(PZGame::Instance()->gameObject());
        Engine::Object::DestroyImmediate(board->gameObject());
        Engine::Object::DestroyImmediate(effects->gameObject());
        game = nullptr;
        board = nullptr;
        world.Step();
        lines.clear();
    }
}

} // namespace
