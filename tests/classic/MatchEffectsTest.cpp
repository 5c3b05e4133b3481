// The HUD's effects on the classic board: which effect a cleared or changed gem gets (its
// modifier's trigger effects, else the effect of how it was destroyed), where a trigger effect
// sits, and the floating numbers over cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/BattleSceneRegistry.h"
#include "classic/ClassicBattleGame.h"
#include "battle/model/IBattleGame.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/IPZGameEventHandler.h"
#include "classic/board/presentation/GemIndicators.h"
#include "content/OrvLODManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/input/InputLock.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "content/fx/ParticleCanvasController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace {

using ClassicTest::ClassicBoard;
using DT = PZGameBlock::DestroyType;
// SetUp gives this layer to its templates, and the Rainbow test to its wild one, so their copies
// take the canvas route. The modifier test later moves one template to the board's layer to take
// the other route.
constexpr int kCanvasLayer = 5;

// Fixture for calling the effects controller directly and judging it by what appears under the
// canvas. A copy carries its template's name plus "(Clone)", so the names of the canvas's children
// tell which template was chosen, and their order tells the order of spawning. Tests that run
// several cases on one board call Clear() between them, or the next case would read the last one's
// effects.
class ClassicMatchEffects : public ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        Engine::GameObject* canvasObject = Engine::GameObject::Create("ParticleCanvasController");
        canvas = canvasObject->AddComponent<ParticleCanvasController>();
        // The spawn point is itself a child of the canvas, which is why SpawnedObjects() has to
        // leave it out.
        spawnPoint = Engine::GameObject::Create("VFXSpawnPoint", canvasObject->transform())->transform();
        canvas->VFXSpawnPoint = spawnPoint;
        effects = Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
        // Tests refer to these by index, so the order matters: 0 default, 1 five, 2 row, 3 column,
        // 4 diagonal, 5 per colour. A new name belongs at the end.
        for (const char* name : {"GemMatchFX", "Match5FX", "RowFX", "ColumnFX", "DiagonalFX", "RedOnlyFX"}) {
            templates.push_back(Engine::GameObject::Create(name));
            // The templates are inactive and stand outside the canvas, so they don't count as
            // spawned themselves.
            templates.back()->SetActive(false);
            // Drawn by the canvas's camera, not the board's.
            templates.back()->layer = kCanvasLayer;
        }
        // Just these two destroy-type templates are set. The Blast case relies on its own being
        // absent, and the trigger templates reach the controller through each test's modifier
        // list.
        effects->GemMatchFXPrefab = templates[0];
        effects->Match5FXPrefab = templates[1];
    }
    void TearDown() override {
        // The flag is static, so a value left by a low-end case would carry over into whichever
        // test runs next.
        OrvCore::OrvLODManager::forceLowEndDevice = false;
        ClassicBoard::TearDown();
    }
    // What was spawned on the canvas (its children besides the spawn point), in order.
    std::vector<Engine::Transform*> SpawnedObjects() const {
        // A list of its own rather than the live children, so that Clear() can destroy objects
        // while walking it.
        std::vector<Engine::Transform*> out;
        for (Engine::Transform* child : canvas->transform()->children()) {
            if (child != spawnPoint) {
                out.push_back(child);
            }
        }
        return out;
    }
    // Names joined by single spaces in spawn order, such as "RowFX(Clone) ColumnFX(Clone)". An
    // empty string means nothing was spawned.
    std::string Spawned() const {
        std::string names;
        for (Engine::Transform* child : SpawnedObjects()) {
            names += (names.empty() ? "" : " ") + child->gameObject()->name;
        }
        return names;
    }
    // Destroys immediately, so the next Spawned() or Find() in the same frame no longer sees these
    // objects.
    void Clear() {
        for (Engine::Transform* child : SpawnedObjects()) {
            Engine::Object::DestroyImmediate(child->gameObject());
        }
    }
    Engine::GameObject* Find(const std::string& name) const {
        for (Engine::Transform* child : SpawnedObjects()) {
            // rfind with position 0 matches at the start of the name alone, so "RowFX" finds
            // "RowFX(Clone)". With several matches the earliest spawned is returned, with none
            // null.
            if (child->gameObject()->name.rfind(name, 0) == 0) {
                return child->gameObject();
            }
        }
        return nullptr;
    }
    ParticleCanvasController* canvas = nullptr;
    Engine::Transform* spawnPoint = nullptr;
    BattleHudVFXController* effects = nullptr;
    std::vector<Engine::GameObject*> templates;
};

TEST_F(ClassicMatchEffects, AGemWithoutTriggerEffectsShowsItsDestroyTypesEffectOnlyWhereItIsShown) {
    struct Case {
        DT type;
        bool lowEnd;
        const char* spawned;
        const char* why;
    };
    const Case cases[] = {
        {DT::ColorMatch, false, "", "an ordinary match on an ordinary device shows nothing"},
        {DT::ColorMatch, true, "GemMatchFX(Clone)", "a low-end device shows the default effect"},
        {DT::Match5, false, "Match5FX(Clone)", "a five has its own"},
        {DT::Blast, false, "GemMatchFX(Clone)", "a blast without its template falls back to the default"},
    };
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG");
    for (const Case& c : cases) {
        // Set anew for each case, so the low-end device of the second row doesn't reach the third.
        OrvCore::OrvLODManager::forceLowEndDevice = c.lowEnd;
        effects->InstantiateGemMatchFX(board->GetGridCell(1, 1), c.type);
        EXPECT_EQ(Spawned(), c.spawned) << c.why;
        Clear();
    }
    // Column and row 9 lie outside this 3x3 board. Match5 is used because it does show an effect
    // on a real cell, so an empty result can come only from the cell.
    effects->InstantiateGemMatchFX(board->GetGridCell(9, 9), DT::Match5);
    EXPECT_EQ(Spawned(), "") << "no cell, no effect";
}

// A match of five whose first swapped cell lies in no match puts the Rainbow gem there at once,
// with the wild effect a Rainbow placed after its cell's gem has gone shows.
TEST_F(ClassicMatchEffects, ARainbowPlacedAtOnceShowsTheWildEffect) {
    Engine::GameObject* wild = Engine::GameObject::Create("WildGemFX");
    wild->SetActive(false);
    wild->layer = kCanvasLayer;
    // Must be set before the swap, since the effect appears during the play that follows it.
    effects->WildGemFXPrefab = wild;
    PZGameBoard* board = nullptr;
    PZGame* driver =
        StartFilled("KRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/PPYPPRBG/YPPRBGYP/KRBGYPKR/BGYPKRBG", "KBYG", board);
    driver->OnBeginTurn();
    driver->BeginPuzzleGameplay(true);
    // The purple comes up from (2,5) into the row of five; the yellow going down makes no line.
    driver->SwapBlocks(board->GetGridCell(2, 5), board->GetGridCell(2, 4), PZGame::PuzzleState::SwapBlocks);
    // The gem is checked before its type because the cell can stand empty between the clearing of
    // its old gem and the placing of the Rainbow.
    const auto rainbow = [&] {
        const PZGameBlock* gem = board->GetGridCell(2, 5)->block.Get();
        return gem && gem->gemType == GemType::Rainbow;
    };
    // Waiting ends as soon as the Rainbow is in its cell, so the effect is looked for at that
    // moment and not after it could have run out. Row 4 went from PPYPPRBG to PPPPPRBG, and the
    // yellow left in (2,5) has no line in its row or column.
    ASSERT_TRUE(world.StepUntil(rainbow, 300));
    const Engine::GameObject* shown = Find("WildGemFX");
    ASSERT_NE(shown, nullptr) << Spawned();
    EXPECT_EQ(shown->transform()->position(), effects->CellPoint(board->GetGridCell(2, 5)));
    // The rest of the move is played out too, which shows that the driver becomes ready again
    // after placing the Rainbow.
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsReady(); }, 2400));
}

TEST_F(ClassicMatchEffects, AModifiersTriggerEffectsReplaceTheDefaultAndSitOnItsLines) {
    PZGameBoard* board = BoardFromPicture("RGBY/GBRY/BRGY/YYGB");
    // Moved off the origin with different x and y, so that the 10 and 20 expected below can come
    // only from the board's position and not from a coordinate left at zero.
    board->transform()->SetPosition({10, 20, 0});
    PZGameGridCell* cell = board->GetGridCell(1, 2);
    // Asserted because all that follows depends on the gem carrying the modifier: a refused one
    // would leave the default effect.
    ASSERT_TRUE(cell->block->SetGemModifier(GemModifier::Multiplier, 2, {}, nullptr, 0, false, true));
    // The list is indexed by the modifier's numeric value, so it must reach Multiplier's slot
    // before that slot is used. Resizing later could leave the reference taken on the next line
    // dangling.
    effects->GemModifierTriggerFXList.resize(std::size_t(GemModifier::WildBlast) + 1);
    // A reference into the controller's own list: assigning to infos further down changes what the
    // next call spawns.
    auto& infos = effects->GemModifierTriggerFXList[std::size_t(GemModifier::Multiplier)].prefabs;
    GemModifierTriggerFXPrefabInfo row{{templates[2]}, PlacementType::OnRow, {0, 0, 90}};
    GemModifierTriggerFXPrefabInfo column{{templates[3]}, PlacementType::OnColumn, {}};
    // One template per gem colour, too few to reach the red's position (2): nothing from it.
    GemModifierTriggerFXPrefabInfo perColour{{templates[5], templates[5]}, PlacementType::OnGem, {}};
    infos = {row, column, perColour};
    // Match5 has a template of its own, so its absence from the result shows that the trigger
    // effects replaced it and were not added to it.
    effects->InstantiateGemMatchFX(cell, DT::Match5);
    EXPECT_EQ(Spawned(), "RowFX(Clone) ColumnFX(Clone)") << "both trigger effects and no default";
    // A row effect takes its y from the cell and its x from the board's middle, and a column
    // effect the other way round. The row entry's 90 degree turn must also arrive on the copy.
    const Engine::Vector3 at = cell->transform()->position();
    EXPECT_FLOAT_EQ(Find("RowFX")->transform()->position().x, 10);
    EXPECT_FLOAT_EQ(Find("RowFX")->transform()->position().y, at.y);
    EXPECT_FLOAT_EQ(Find("RowFX")->transform()->localEulerAngles().z, 90);
    EXPECT_FLOAT_EQ(Find("ColumnFX")->transform()->position().x, at.x);
    EXPECT_FLOAT_EQ(Find("ColumnFX")->transform()->position().y, 20);
    Clear();

    // Only the per-colour entry: it gives nothing, so the default of a five shows.
    infos = {perColour};
    // The modifier is still on the gem. An entry that spawns nothing doesn't count as a trigger
    // effect, so the choice falls through to the destroy type.
    effects->InstantiateGemMatchFX(cell, DT::Match5);
    EXPECT_EQ(Spawned(), "Match5FX(Clone)");
    Clear();

    // A template drawn on the board's own layer is spawned from the board, and like every spawned
    // effect it then belongs to the canvas, on the canvas's layer.
    templates[2]->layer = board->gameObject()->layer;
    infos = {row};
    // Counted beforehand to show that the copy doesn't stay among the board's children after being
    // spawned from there.
    const int before = board->transform()->childCount();
    // An ordinary match shows nothing by itself on this device, so the one effect seen must come
    // from the modifier.
    effects->InstantiateGemMatchFX(cell, DT::ColorMatch);
    EXPECT_EQ(Spawned(), "RowFX(Clone)");
    EXPECT_EQ(Find("RowFX")->layer, canvas->gameObject()->layer);
    EXPECT_EQ(board->transform()->childCount(), before);
}

TEST_F(ClassicMatchEffects, ADiagonalEffectSitsHalfwayAlongTheCellsDiagonal) {
    PZGameBoard* board = BoardFromPicture("RGBY/GBRY/BRGY/YYGB");
    effects->GemModifierTriggerFXList.resize(std::size_t(GemModifier::WildBlast) + 1);
    auto& infos = effects->GemModifierTriggerFXList[std::size_t(GemModifier::Multiplier)].prefabs;
    // A cell and a placement, then the two end cells of the diagonal through it. On Diagonal1
    // column plus row stays the same, on Diagonal2 column minus row. Cell (0,2) on Diagonal1 runs
    // from (0,2) to (2,0), so its effect sits at (1,1). Cell (2,0) on Diagonal2 runs to (3,1), so
    // its effect sits between cells, at column 2.5 and row 0.5.
    struct Case {
        int col, row;
        PlacementType placement;
        int c1, r1, c2, r2;
        const char* why;
    };
    const Case cases[] = {
        // Down-left to up-right: from (0,3) ... the cell in column 0 is its own first end.
        {0, 2, PlacementType::Diagonal1, 0, 2, 2, 0, "column 0 starts at the cell"},
        {2, 2, PlacementType::Diagonal1, 1, 3, 3, 1, "both ways from the cell"},
        {2, 0, PlacementType::Diagonal2, 2, 0, 3, 1, "row 0 starts at the cell"},
        {1, 2, PlacementType::Diagonal2, 0, 1, 2, 3, "back to row or column 0, on to the edge"},
        {3, 0, PlacementType::Diagonal1, 0, 3, 3, 0, "the long diagonal from its top end"},
    };
    for (const Case& c : cases) {
        PZGameGridCell* cell = board->GetGridCell(c.col, c.row);
        cell->block->SetGemModifier(GemModifier::Multiplier, 2, {}, nullptr, 0, false, true);
        // Replaces the entry of the case before, so one diagonal effect is spawned per case.
        infos = {GemModifierTriggerFXPrefabInfo{{templates[4]}, c.placement, {}}};
        effects->InstantiateGemMatchFX(cell, DT::ColorMatch);
        Engine::GameObject* fx = Find("DiagonalFX");
        ASSERT_NE(fx, nullptr) << c.why;
        // The ends are read from the cells' own transforms, so the expected middle holds for any
        // cell spacing or board position.
        const Engine::Vector3 a = board->GetGridCell(c.c1, c.r1)->transform()->position();
        const Engine::Vector3 b = board->GetGridCell(c.c2, c.r2)->transform()->position();
        EXPECT_FLOAT_EQ(fx->transform()->position().x, (a.x + b.x) / 2) << c.why;
        EXPECT_FLOAT_EQ(fx->transform()->position().y, (a.y + b.y) / 2) << c.why;
        // Find() returns the earliest match, so an effect left here would be measured in place of
        // the next case's.
        Clear();
    }
}

TEST_F(ClassicMatchEffects, NumbersFloatOverCellsDamageInWhiteHealingInGreen) {
    Engine::GameObject* indicatorTemplate = Engine::GameObject::Create("GemDamage");
    indicatorTemplate->SetActive(false);
    auto* indicator = indicatorTemplate->AddComponent<GemDamageIndicator>();
    // The label sits on a child of the template. The copy needs a label of its own, which is why
    // the loop checks it before reading the text.
    indicator->label = Engine::GameObject::Create("Amount", indicatorTemplate->transform())
                           ->AddComponent<RGlyph::OrvRichGlyphLabel>();
    effects->GemDamagePrefab = indicatorTemplate;
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG");
    PZGameGridCell* cell = board->GetGridCell(2, 1);
    // The sign picks the name and colour, and the text shows the size alone: -5 reads "5". Zero
    // counts as damage. The names must match exactly, including the space in "GemDamage_ heal".
    struct Case {
        int change;
        const char* name;
        const char* text;
        Engine::Color colour;
    };
    const Case cases[] = {
        {5, "GemDamage_ heal", "5", {0, 1, 0, 1}},
        {-5, "GemDamage_damage", "5", Engine::Color::white()},
        {0, "GemDamage_damage", "0", Engine::Color::white()},
    };
    for (const Case& c : cases) {
        effects->ShowDamageOrHeal(cell, c.change);
        // The cell isn't cleared between cases, so the zero case also shows that the lookup gives
        // the new "0" and not the "5" of the damage before it.
        GemDamageIndicator* shown = cell->FindGemDamageIndicator(c.name);
        ASSERT_NE(shown, nullptr) << c.change;
        ASSERT_TRUE(shown->label);
        EXPECT_EQ(shown->label->text(), c.text) << c.change;
        // Green is 1 in both colours, so the red on the next line is what tells healing (0) from
        // damage (1).
        EXPECT_EQ(shown->label->color().g, c.colour.g) << c.change;
        EXPECT_EQ(shown->label->color().r, c.colour.r) << c.change;
    }
    effects->GemDamagePrefab = nullptr;
    // Cleared along with the template, so the call has neither of them to make a number from. The
    // cell still holds the "0" of the last case, and reading that and not "3" shows nothing was
    // added.
    effects->gemDamageIndicator = nullptr;
    effects->ShowDamageOrHeal(cell, -3);
    EXPECT_EQ(cell->FindGemDamageIndicator("GemDamage_damage")->label->text(), "0") << "no template: nothing new";
}

TEST_F(ClassicMatchEffects, AStrikeWithoutDamageIsDoneAtItsFirstCheck) {
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG");
    bool done = false;
    // One entry has a gem but no damage, the other has damage but no gem, so there is nothing to
    // wait for. The callback must run before the call returns, as the world isn't stepped before
    // the check.
    effects->SpawnStrikeFX(nullptr, {{board->GetGridCell(0, 0)->block.Get(), 0}, {nullptr, -4}}, [&] { done = true; });
    EXPECT_TRUE(done);
}

// On a screen that draws the board itself the popup goes there, at the screen's point of the
// clamped middle of the two cells; with its tween group found it sounds and plays. A swap sounds
// its own clip.
TEST_F(ClassicMatchEffects, TheNoMatchPopupShowsOnTheScreensBoardWithItsSoundAndTheSwapSounds) {
    // The play counts are static, so they are reset here and again at the end to keep this test's
    // sounds apart from others.
    OrvCore::OrvSoundPlayer::ResetCounts();
    world.AddScene("FrontEndScene", nullptr);
    Engine::GameObject* host = Engine::GameObject::Create("SoundPlayer");
    host->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    world.Step();
    PZGameBoard* board = BoardFromPicture("RGBR/GBRG/BRGB", true);
    PZGame* driver = PZGame::Instance();
    Engine::GameObject* shownBoard = Engine::GameObject::Create("ShownBoard");
    Engine::GameObject* popupTemplate = Engine::GameObject::Create("NoMatchPopup");
    popupTemplate->SetActive(false);
    // The tween group sits on a child and not on the popup's root, so the driver has to search
    // below the root to find it.
    Engine::GameObject::Create("Tween", popupTemplate->transform())->AddComponent<UITweenController>();
    driver->noMatchPopupPrefab = popupTemplate;
    driver->noMatchPopupParent = shownBoard->transform();
    // Multiplying by ten makes a mapped point differ from a raw board point: x 0.5 on the board
    // becomes 5 on the screen.
    driver->boardPointShown = [](Engine::Vector3 p) -> std::optional<Engine::Vector3> {
        return Engine::Vector3(p.x * 10, p.y * 10, 0);
    };
    driver->noMatchSound = Engine::AudioClip::Register("ClassicTest/NoMatch", 1.0f);
    driver->gemSwapSound = Engine::AudioClip::Register("ClassicTest/Swap", 1.0f);
    PZGameGridCell* a = board->GetGridCell(1, 1);
    PZGameGridCell* b = board->GetGridCell(2, 1);
    // ShowNoMatchPopup() takes no cells. It places the popup by this pair, so the pair must be set
    // first.
    driver->swappedGridCells = {a, b};
    const int before = OrvCore::OrvSoundPlayer::playCount();
    driver->ShowNoMatchPopup();
    ASSERT_TRUE(driver->noMatchPopup);
    EXPECT_EQ(driver->noMatchPopup->transform()->parent(), shownBoard->transform());
    // For these two cells the clamp changes nothing, so the plain middle is what the mapping
    // receives.
    const Engine::Vector3 middle = (a->transform()->position() + b->transform()->position()) * 0.5f;
    EXPECT_FLOAT_EQ(driver->noMatchPopup->transform()->position().x, middle.x * 10);
    EXPECT_FLOAT_EQ(driver->noMatchPopup->transform()->position().y, middle.y * 10);
    EXPECT_TRUE(driver->noMatchTween);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), before + 1) << "the popup's sound";
    driver->SwapBlocks(a, b, PZGame::PuzzleState::InvalidMove_SwapBlocks);
    // The count runs on from the popup: one sound for it and one for the swap.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), before + 2) << "the swap's sound";
    OrvCore::OrvSoundPlayer::ResetCounts();
}

TEST_F(ClassicMatchEffects, TheNoMatchPopupStaysOnTheScreenAndGoesWhenTheNextMoveStarts) {
    PZGameBoard* board = BoardFromPicture("RGBR/GBRG/BRGB", true);
    PZGame* driver = PZGame::Instance();
    Engine::GameObject* screen = ScreenLayout::ScreenRoot("Hud", 10);
    Engine::GameObject* shownBoard = ScreenLayout::Box("ShownBoard", screen->transform(), {0, 0}, {880, 880});
    // Stepped once before the corners are read, so the layout of the new screen is in place.
    world.Step();
    Engine::GameObject* popupTemplate = Engine::GameObject::Create("NoMatchPopup");
    popupTemplate->AddComponent<Engine::RectTransform>()->SetSizeDelta({320, 90});
    popupTemplate->SetActive(false);
    driver->noMatchPopupPrefab = popupTemplate;
    driver->noMatchPopupParent = shownBoard->transform();
    const auto edges = screen->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const float left = edges[0].x, right = edges[2].x, middle = (left + right) / 2;
    // If the screen were no wider than the popup, the positions expected at the two edges could
    // not both be inside it.
    ASSERT_GT(right - left, 320.0f);
    PZGameGridCell* a = board->GetGridCell(0, 0);
    PZGameGridCell* b = board->GetGridCell(0, 1);
    driver->swappedGridCells = {a, b};
    struct Case {
        float shownAt;
        float popupLeft;
    };
    // A popup 320 wide shown 100 in from an edge is moved in until it touches that edge.
    for (const Case& c : {Case{left + 100, left}, Case{right - 100, right - 320}, Case{middle, middle - 160}}) {
        // The value is copied into the function because the driver keeps it after this round's
        // case is gone. At left + 100 a popup 320 wide would start at left - 60, so it is moved 60
        // to the right. At right - 100 it would end at right + 60 and is moved 60 back. In the
        // middle it stays put.
        driver->boardPointShown = [at = c.shownAt](Engine::Vector3) -> std::optional<Engine::Vector3> {
            return Engine::Vector3(at, 0, 0);
        };
        driver->ShowNoMatchPopup();
        ASSERT_TRUE(driver->noMatchPopup);
        const auto corners = driver->noMatchPopup->GetComponent<Engine::RectTransform>()->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.popupLeft, 0.01f) << "shown at " << c.shownAt;
    }
    // Swapping back the refused swap keeps the popup; a move that matches takes it away, and the
    // next refused swap makes a new one.
    driver->SwapBlocks(a, b, PZGame::PuzzleState::InvalidMove_SwapBlocks);
    // The popup must outlast both the refused swap and its undoing, as the check after this shows.
    driver->UndoSwap();
    Engine::GameObject* shown = driver->noMatchPopup.Get();
    ASSERT_NE(shown, nullptr);
    // The same two cells as before: the state passed in is what makes this a matching move and
    // takes the popup away.
    driver->SwapBlocks(a, b, PZGame::PuzzleState::SwapBlocks);
    EXPECT_FALSE(driver->noMatchPopup);
    world.Step();
    // The popup was shown three times above, so an empty board also proves that earlier ones were
    // not left behind.
    EXPECT_EQ(shownBoard->transform()->childCount(), 0);
    driver->ShowNoMatchPopup();
    EXPECT_TRUE(driver->noMatchPopup);
}

// The scene's popup fades in over its first fifth of a second, stays in full, and fades out as it
// goes at the end of its second, all in one play of its group, while the board stays open to the
// next swap.
TEST_F(ClassicMatchEffects, TheNoMatchPopupFadesInStaysAndFadesOutAsItGoes) {
    PZGameBoard* board = BoardFromPicture("RGBR/GBRG/BRGB", true);
    PZGame* driver = PZGame::Instance();
    // Registers the game's templates, which has to come before the popup's is loaded by its path.
    ClassicBattleGame::RegisterTemplates();
    driver->noMatchPopupPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/NoMatchPopup");
    ASSERT_TRUE(driver->noMatchPopupPrefab);
    Engine::GameObject* screen = ScreenLayout::ScreenRoot("Hud", 10);
    driver->noMatchPopupParent =
        ScreenLayout::Box("ShownBoard", screen->transform(), {0, 0}, {880, 880})->transform();
    world.Step();
    driver->swappedGridCells = {board->GetGridCell(1, 1), board->GetGridCell(2, 1)};
    driver->ShowNoMatchPopup();
    ASSERT_TRUE(driver->noMatchPopup);
    UITweenController* group = driver->noMatchTween.Get();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->Tweens());
    EXPECT_EQ(group->Tweens()->size(), 2u) << "a show and a hide";
    // Reads through the driver's current popup, so it may be called only while that popup exists.
    // Hence the assertion before the last two readings.
    const auto alpha = [driver] {
        return driver->noMatchPopup->GetComponent<Engine::CanvasGroup>()->alpha();
    };
    EXPECT_LT(alpha(), 0.5f) << "it comes in from clear";
    // The popup takes no input lock, which is what leaves the board open to the next swap.
    EXPECT_EQ(InputLock::lockInputCount(), 0);
    // The steps add up to 0.3, 0.7, 0.9 and 1.2 seconds: past the fade in, still in full, within
    // the fade out, and after the popup has gone.
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "in full between its fades";
    world.StepSeconds(0.2f);
    ASSERT_TRUE(driver->noMatchPopup);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f) << "fading out before it goes";
    world.StepSeconds(0.3f);
    EXPECT_FALSE(driver->noMatchPopup);
}

// A battle game that names one meter target per colour asked for and counts the extra effects.
class TargetsGame : public IBattleGame, public IPZGameEventHandler {
public:
    // Must be set before a match is triggered, because GetGemBreakTargets() hands on the pointer
    // as it is at that moment.
    Engine::Component* target = nullptr;
    std::vector<std::pair<GemType, float>> landed;
    std::vector<GemType> asked;
    int extraEffects = 0;
    // IBattleGame
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    // Both teams exist but have no players, so code that walks the players finds nobody and the
    // meter target is the one thing a match can reach.
    int GetTeamSize(int) const override { return 0; }
    bool TeamExists(int t) const override { return t == 0 || t == 1; }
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
    // IPZGameEventHandler
    void OnSetupBoard() override {}
    void UpdateDropRate(bool) override {}
    void OnFinishGemCascade(int) override {}
    void OnCreateGemMatch(GemMatch*, bool) override {}
    void OnBreakReinforcedModifierEvent(PZGameBlock*) override {}
    void OnDestroyBlock(PZGameBlock*, GemMatch*, int) override {}
    void OnDestroyMatch(GemMatch*) override {}
    void OnFinishDestroyBlocksEvent() override {}
    // Notes the colour at the time of asking, and the amount only when the flight lands and runs
    // the callback. The callback holds this object's address, so the game must outlive its
    // flights.
    std::vector<FlyFXTargetData> GetGemBreakTargets(GemType type) override {
        asked.push_back(type);
        return {FlyFXTargetData(target, [this, type](const OnFlyFXDoneCallbackData& data) {
            landed.emplace_back(type, data.amount);
        })};
    }
    void ProcessGemBreakExtraEffects(GemMatch*) override { ++extraEffects; }
};

// A match flies each colour's meter fill to the targets the battle game names, a Rainbow only on
// behalf of another match, and hands the match to the game's extra effects at once.
TEST_F(ClassicMatchEffects, AMatchFliesEachColoursFillToItsTargetsAndHandsItOn) {
    TargetsGame game;
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    // The class has two bases, and the cast names the one being registered.
    registry->Register(static_cast<IBattleGame*>(&game));
    game.target = Engine::GameObject::Create("Meter")->transform();
    PZGameBoard* board = BoardFromPicture("RRWB/GBRG/BRGB");
    GemMatch match(false);
    for (int c = 0; c < 3; ++c) {
        match.Add(board->GetGridCell(c, 0));
    }
    // The fourth argument is the overriding match. Without one the Rainbow in the third cell
    // brings no fill of its own.
    effects->TriggerMatchEffect(&match, false, DT::ColorMatch, nullptr, true);
    EXPECT_EQ(game.extraEffects, 1);
    EXPECT_EQ(game.asked, std::vector<GemType>{GemType::Red}) << "the Rainbow is asked for only with an override";
    EXPECT_FALSE(effects->isFlyDone());
    // A tenth of a second beyond the flight time, so that the landing lies safely within the
    // steps.
    world.StepSeconds(effects->FlyTime + 0.1f);
    EXPECT_TRUE(effects->isFlyDone());
    // Two red gems make one flight carrying the whole red amount, not one flight per gem.
    ASSERT_EQ(game.landed.size(), 1u);
    EXPECT_EQ(game.landed[0].first, GemType::Red);
    EXPECT_FLOAT_EQ(game.landed[0].second, float(match.CalcAbilityFillAmount(GemType::Red)));

    // Cleared so that the second match's questions stand alone. The landed list isn't, as it is
    // not read again.
    game.asked.clear();
    // Holds no cells: its presence as the override is enough for the Rainbow to be asked for.
    GemMatch other(false);
    effects->TriggerMatchEffect(&match, false, DT::Ability, &other, true);
    EXPECT_EQ(game.asked, (std::vector<GemType>{GemType::Red, GemType::Rainbow}));
    // Lets the second match's flights land while the game and both matches are still in scope.
    world.StepSeconds(effects->FlyTime + 0.1f);
    // Puts null in the game's place before the local object goes out of scope, so the registry
    // doesn't keep its address.
    registry->Register(static_cast<IBattleGame*>(nullptr));
}

} // namespace

namespace {

// The game's gem carries a glimmer that the board steps with the gem every frame; it is kept off
// on this platform, so its shine and sparkle go dark at the first frame and stay so.
TEST_F(ClassicBoard, TheGemsGlimmerIsSteppedByTheBoardAndStaysOff) {
    ClassicBattleGame::RegisterTemplates();
    PZGameBoard* board = MakeBoard(2, 1, true);
    // Replaces the board's gem template before anything is spawned, since the glimmer belongs to
    // the game's own gem.
    board->gemPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/Gem")->GetComponent<PZGameBlock>();
    PZGameBlock* block = board->SpawnBlock(0, 0, 0, 0, std::nullopt, GemType::Red, false);
    ASSERT_NE(block, nullptr);
    block->FinishFalling();
    FX_RandomControl* glimmer = block->fxController.Get();
    ASSERT_NE(glimmer, nullptr);
    EXPECT_TRUE(glimmer->transform()->IsChildOf(block->transform())) << "the gem's own copy";
    Engine::Transform* shine = glimmer->transform()->Find("Glimmer");
    Engine::Transform* sparkle = glimmer->transform()->Find("Particle");
    ASSERT_TRUE(shine && sparkle);
    // The shine starts out active, so finding it inactive after the steps shows a real change.
    EXPECT_TRUE(shine->gameObject()->activeSelf());
    world.Step(2);
    EXPECT_TRUE(glimmer->mGlimmerHidden);
    EXPECT_FALSE(shine->gameObject()->activeSelf());
    EXPECT_FALSE(sparkle->gameObject()->activeSelf());
    EXPECT_TRUE(block->blockImage->gameObject()->activeSelf()) << "the gem's picture stays";
}

} // namespace
