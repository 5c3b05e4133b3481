// The glows over doomed cells, the wave they come in, the laser lines to them and the bursts at
// an ability's end, on the particle canvas of a scene with the level's effect templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/EffectTemplates.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using GXProto::BattleVFXController;
using GXProto::GemType;
using GXProto::PZGameGridCell;

// Runs the battle effects inside a stepped test world and checks what they leave behind: entries
// in the glow table, live objects found by name, line end points and log messages. Each test
// builds its own Scene, whose constructor fills the effect templates before any effect is asked
// for, then makes cells with Cell or Grid and calls the controller on them. Time moves only when a
// test steps the world, so short-lived effects have to be counted between steps. The routines run
// their first part as soon as they are started, and the tests rely on this.
int Said(const Engine::LogCapture& log, const std::string& text) {
    // Counts each captured line that contains the text, from the capture's start on, so a later
    // check has to expect the running total.
    return int(std::count_if(log.lines.begin(), log.lines.end(),
                             [&](const Engine::LogCapture::Line& l) { return l.message.find(text) != std::string::npos; }));
}

// Objects named so, not counted before: each is counted once (renamed).
int NewlyNamed(const std::string& name) {
    int n = 0;
    for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
        // The mark goes at the end, so a marked object still begins with its name and Named goes
        // on counting it.
        if (go->name.rfind(name, 0) == 0 && go->name.find("#seen") == std::string::npos) {
            go->name += "#seen";
            ++n;
        }
    }
    return n;
}

// Matches by prefix whether or not an object is marked. "PreGlow" therefore also matches
// "PreGlowLaserLine", and a test that counts glows this way must have no lines alive.
int Named(const std::string& name) {
    int n = 0;
    for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
        n += go->name.rfind(name, 0) == 0 ? 1 : 0;
    }
    return n;
}

struct Scene {
    Scene() {
        auto* holders = Engine::GameObject::Create("Holders");
        holder = holders->AddComponent<GXProto::SharedSpritesHolderGX>();
        effects = holders->AddComponent<BattleVFXController>();
        auto* manager = Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>();
        GXProto::FillEffectTemplates(*holder, *manager);
        Engine::GameObject* canvasObject = Engine::GameObject::Create("ParticleCanvas");
        canvas = canvasObject->AddComponent<ParticleCanvasController>();
        canvas->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", canvasObject->transform())->transform();
    }
    // A cell at (10 × column, 10 × row); with a gem unless gem is None.
    PZGameGridCell* Cell(int column, int row, GemType gem) {
        Engine::GameObject* go = Engine::GameObject::Create("Cell" + std::to_string(column) + "_" + std::to_string(row));
        go->transform()->SetPosition({float(column) * 10, float(row) * 10, 0});
        auto* cell = go->AddComponent<PZGameGridCell>();
        // Only the column is stored in the cell; the row shows just in its position and its
        // object's name.
        cell->gridColumn = column;
        if (gem != GemType::None) {
            auto* block = Engine::GameObject::Create("Block", go->transform())->AddComponent<GXProto::PZGameBlock>();
            block->gemType = gem;
            cell->block = block;
        }
        return cell;
    }
    // Cells come row by row, so cell (k, r) is at index r × columns + k: with 9 columns, cell (2,
    // 1) is number 11 and stands at (20, 10).
    std::vector<Engine::Ref<PZGameGridCell>> Grid(int columns, int rows) {
        std::vector<Engine::Ref<PZGameGridCell>> cells;
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k < columns; ++k) {
                cells.emplace_back(Cell(k, r, GemType::Red));
            }
        }
        return cells;
    }
    // Declared first, so the world exists before the constructor's body creates objects, and it is
    // torn down last. The pointers below own nothing.
    Engine::Testing::World world;
    GXProto::SharedSpritesHolderGX* holder = nullptr;
    BattleVFXController* effects = nullptr;
    ParticleCanvasController* canvas = nullptr;
};

TEST(EffectsController, ASecondGlowIsRefusedWhileTheFirstShowsAndReplacesItOnceGone) {
    Scene s;
    Engine::LogCapture log;
    PZGameGridCell* red = s.Cell(0, 0, GemType::Red);
    // With false as the second argument the black passed here is not used and the glow takes the
    // gem's colour; with true, as in the later calls, the passed colour counts.
    s.effects->TargetGemPreglow(red, false, Engine::Color::black(), true);
    Engine::GameObject* first = s.effects->PreglowObject(red);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetComponent<Engine::ParticleEffect>(), nullptr);
    EXPECT_EQ(first->GetComponent<Engine::ParticleEffect>()->startColor, s.holder->GetGemColor(GemType::Red));

    s.world.StepSeconds(0.5f);
    s.effects->TargetGemPreglow(red, true, Engine::Color{0, 0, 1, 1}, true);
    EXPECT_EQ(Said(log, "pre glow is already here! "), 1);
    EXPECT_EQ(s.effects->PreglowObject(red), first) << "no second glow";
    EXPECT_EQ(*s.effects->PreglowColor(red), s.holder->GetGemColor(GemType::Red)) << "the first keeps its colour";
    EXPECT_EQ(Named("PreGlow"), 1);

    // 0.5 s and 0.6 s make 1.1 s, just past the glow's life. The raw pointer first dangles from
    // here on and must not be read again.
    s.world.StepSeconds(0.6f);
    EXPECT_EQ(Named("PreGlow"), 0) << "the first removed itself 1 s after it started";
    s.effects->TargetGemPreglow(red, true, Engine::Color{0, 0, 1, 1}, false);
    EXPECT_EQ(Said(log, "pre glow is already here! "), 2) << "the dead entry is still reported";
    ASSERT_NE(s.effects->PreglowObject(red), nullptr) << "and then replaced";
    EXPECT_EQ(*s.effects->PreglowColor(red), (Engine::Color{0, 0, 1, 1}));

    PZGameGridCell* empty = s.Cell(1, 0, GemType::None);
    // Blue is passed with true, yet the missing block outweighs it.
    s.effects->TargetGemPreglow(empty, true, Engine::Color{0, 0, 1, 1}, false);
    EXPECT_EQ(*s.effects->PreglowColor(empty), Engine::Color::white()) << "a cell without a block glows white";
    s.effects->TargetGemPreglow(nullptr, false, Engine::Color::black(), true);
    // The red cell and the empty one; the null cell added no entry.
    EXPECT_EQ(s.effects->PreglowCount(), 2u);
}

TEST(EffectsController, AGlowPulsesBeforeItGoesAndTheCleanUpEmptiesTheTable) {
    Scene s;
    PZGameGridCell* a = s.Cell(0, 0, GemType::Blue);
    PZGameGridCell* b = s.Cell(1, 0, GemType::Green);
    s.effects->TargetGemPreglow(a, false, Engine::Color::black(), false);
    s.effects->TargetGemPreglow(b, false, Engine::Color::black(), false);
    // Held as a Ref, which turns false once the object is destroyed; a raw pointer could not show
    // that.
    Engine::Ref<Engine::GameObject> glow = s.effects->PreglowObject(a);
    s.effects->StartRoutine(s.effects->PreGlowGemsDestroy(a, 0.3f));
    s.world.Step(3);
    EXPECT_NE(glow->transform()->localScale().x, 1.0f) << "it pulses";
    // Long enough for the 0.3 s delay but well short of the 1 s after which a glow goes by itself
    // in the test above, so it is the routine that ended it.
    s.world.StepSeconds(0.35f);
    EXPECT_FALSE(glow) << "gone after the delay";
    EXPECT_EQ(s.effects->PreglowCount(), 2u) << "its entry stays";
    // The 5 s delay is never waited for, because the entry's object is already gone.
    auto ended = s.effects->StartRoutine(s.effects->PreGlowGemsDestroy(a, 5));
    EXPECT_FALSE(ended.IsRunning()) << "nothing left to pulse: it ends at once";

    Engine::Ref<Engine::GameObject> other = s.effects->PreglowObject(b);
    s.effects->PreGlowGemsDestroyAll();
    s.world.Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(s.effects->PreglowCount(), 0u);
}

TEST(EffectsController, TheWaveSpreadsOverItsDurationOrStepsAtTheGlowTimer) {
    struct Case {
        int cells;
        float duration;
        float step;
        bool lines;
    };
    // The step is the smaller of duration / cells and 0.1 s. 30 cells in 1.2 s give 0.04 s; 10
    // cells would give 0.12 s, so the 0.1 s timer applies and the wave ends early.
    for (const Case c : {Case{30, 1.2f, 0.04f, false}, Case{10, 1.2f, 0.1f, true}}) {
        Scene s;
        std::vector<Engine::Ref<PZGameGridCell>> list = s.Grid(c.cells, 1);
        // A start of all zeros counts as no start and draws no lines.
        const Engine::Vector3 start = c.lines ? Engine::Vector3{5, -50, 0} : Engine::Vector3{0, 0, 0};
        s.effects->StartRoutine(s.effects->TargetGemsPreglowCo(list, c.duration, start));
        std::vector<float> shown{Engine::Time::time()};
        std::size_t seen = s.effects->PreglowCount();
        EXPECT_EQ(seen, 1u) << "the first glow at once";
        // Lines made inside StartRoutine have to be counted before the first step, and the others
        // after each step, since a line may be gone by the wave's end.
        int lines = NewlyNamed("PreGlowLaserLine");
        const float dt = 0.005f;
        // The 5 s limit only stops a wave that stalls; the size check after the loop then fails.
        while (seen < list.size() && Engine::Time::time() < 5) {
            s.world.Step(1, dt);
            lines += NewlyNamed("PreGlowLaserLine");
            // One time is noted per step however many glows appeared in it. Two glows in one step
            // would leave shown shorter than the list, so the size check also proves that they
            // come singly.
            if (s.effects->PreglowCount() > seen) {
                seen = s.effects->PreglowCount();
                shown.push_back(Engine::Time::time());
            }
        }
        ASSERT_EQ(shown.size(), list.size()) << c.cells << " cells";
        // n glows have n - 1 gaps between them. Each time is known only to one 5 ms step, hence
        // the tolerance of dt.
        const float spread = (shown.back() - shown.front()) / float(list.size() - 1);
        EXPECT_NEAR(spread, c.step, dt) << c.cells << " cells";
        EXPECT_EQ(lines, c.lines ? c.cells : 0) << "lines only from a start";
    }
}

TEST(EffectsController, ALaserLineReachesItsCellInTheGemsColour) {
    Scene s;
    PZGameGridCell* cell = s.Cell(4, 2, GemType::Yellow);
    Engine::GameObject* line = s.effects->LineToTargetGem({100, 0, 0}, cell);
    ASSERT_NE(line, nullptr);
    // The line's object takes its x from the start and its y from the cell at (40, 20), so it
    // stands at (100, 20).
    const Engine::Vector3 at = line->transform()->position();
    EXPECT_FLOAT_EQ(at.x, 100);
    EXPECT_FLOAT_EQ(at.y, 20);
    const auto* renderer = line->GetComponent<Engine::LineRenderer>();
    ASSERT_EQ(renderer->positionCount(), 2);
    // Positions are relative to the line's object: the end is -60 in x, and 100 - 60 = 40.
    const Engine::Vector3 end = renderer->positions()[1];
    EXPECT_FLOAT_EQ(at.x + end.x, 40) << "the end point sits on the cell";
    EXPECT_FLOAT_EQ(at.y + end.y, 20);
    EXPECT_EQ(renderer->startColor, s.holder->GetGemColor(GemType::Yellow));
    EXPECT_EQ(renderer->endColor, s.holder->GetGemColor(GemType::Yellow));
    s.world.StepSeconds(0.5f);
    EXPECT_EQ(Named("PreGlowLaserLine"), 0) << "a line ends its own life";
}

TEST(EffectsController, TheBoardClearAimsAtDistinctCellsNearestFirstAndASmallBoardGivesWhatItHas) {
    struct Case {
        int columns, rows, lines;
    };
    // 81 cells are more than the 21 lines a clear draws, while 9 cells run out first and get one
    // line each.
    for (const Case c : {Case{9, 9, 21}, Case{3, 3, 9}}) {
        Scene s;
        std::vector<Engine::Ref<PZGameGridCell>> list = s.Grid(c.columns, c.rows);
        const Engine::Vector3 start{0, -10, 0};
        auto lines = s.effects->StartRoutine(s.effects->LineVFXToRandomTargetsForBoardClear(list, start));
        std::vector<float> distances;
        std::vector<const PZGameGridCell*> targets;
        // The scan comes before the step, so lines made inside StartRoutine are seen too. 2000
        // frames of 0.01 s bound the wait at 20 s.
        for (int frame = 0; frame < 2000 && lines.IsRunning(); ++frame) {
            for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
                if (go->name.rfind("PreGlowLaserLine", 0) != 0 || go->name.find("#seen") != std::string::npos) {
                    continue;
                }
                go->name += "#seen";
                const Engine::Vector3 at = go->transform()->position();
                const Engine::Vector3 end = go->GetComponent<Engine::LineRenderer>()->positions()[1];
                const float x = at.x + end.x, y = at.y + end.y;
                distances.push_back(std::hypot(x - start.x, y - start.y));
                for (const auto& cell : list) {
                    const Engine::Vector3 p = cell->transform()->position();
                    // Cells stand 10 apart, so this tolerance can match no more than one of them.
                    if (std::abs(p.x - x) < 1e-3f && std::abs(p.y - y) < 1e-3f) targets.push_back(cell.Get());
                }
            }
            s.world.Step(1, 0.01f);
        }
        EXPECT_FALSE(lines.IsRunning()) << c.columns << "x" << c.rows << " ends";
        ASSERT_EQ(int(distances.size()), c.lines) << c.columns << "x" << c.rows;
        // Cells can be equally far from the start: (3, 0) and (1, 2) both lie √1000 ≈ 31.62 away.
        // The slack keeps rounding between such ties from counting as a wrong order.
        EXPECT_TRUE(std::is_sorted(distances.begin(), distances.end(),
                                   [](float a, float b) { return a < b - 1e-3f; }))
            << "nearest first";
        // unique compares neighbours only, so the pointers are sorted first to bring repeats
        // together.
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(std::unique(targets.begin(), targets.end()), targets.end()) << "each cell once";
    }
}

TEST(EffectsController, TheEndOfAnAbilityBurstsOverTheCellsAndBlocksStillThere) {
    Scene s;
    PZGameGridCell* cell = s.Cell(2, 3, GemType::Red);
    PZGameGridCell* other = s.Cell(5, 1, GemType::Blue);
    // Taken while the block still lives, so that after the destruction the list holds a reference
    // whose target has gone.
    Engine::Ref<Engine::Object> gone = other->block.Get();
    Engine::Object::DestroyImmediate(other->block->gameObject());
    // A live object that is neither a cell nor a block, to show that being alive is not enough for
    // a burst.
    Engine::GameObject* notAComponent = Engine::GameObject::Create("Text");
    s.effects->EndofAbilityVFX({Engine::Ref<Engine::Object>(cell), gone, Engine::Ref<Engine::Object>(notAComponent),
                                Engine::Ref<Engine::Object>(cell->block.Get())});
    EXPECT_EQ(Named("AbilityGemDestroy"), 2) << "the cell and its block; the rest skipped";
    s.world.StepSeconds(1.1f);
    EXPECT_EQ(Named("AbilityGemDestroy"), 0) << "the bursts end their own lives";
}

} // namespace
