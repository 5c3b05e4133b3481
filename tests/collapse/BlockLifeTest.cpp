// A block's life on the board from its template: what it takes at creation (its picture holder,
// measures and scale), what it does when first active, the landing's shake on a block that is its
// own picture holder, the drag's marks, and the cell's rules that ask for the board's templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "BoardKit.h"
#include "PlayKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "content/fx/EffectCleanup.h"
#include "core/OrvSpring.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlock;
using GXProto::PZGameBoard;
using GXProto::PZGameGridCell;

// A block template with a 40 x 40 picture on its own object, at the given scale.
PZGameBlock* Template(GemType type, Engine::Vector3 scale = {1, 1, 1}) {
    // The picture sits on the same object as the block, and both sizes are 40 so that tests can
    // tell this rectangle from one further down. The callers have a Testing::World standing before
    // they call, since the object is created straight into the scene. The type is set last, on the
    // component that is returned.
    Engine::GameObject* root = Engine::GameObject::Create("Block_Test");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({40, 40});
    root->AddComponent<Engine::Image>();
    root->transform()->SetLocalScale(scale);
    PZGameBlock* block = root->AddComponent<PZGameBlock>();
    block->gemType = type;
    return block;
}

// The cell's block is lifted 3 above its rest and dropped back, so the landing comes from a real
// fall. The block is also its own holder, so the shake moves the same transform that the fall
// places. That is why the rest position is compared after the shake has run out.
TEST(BlockLife, ALandingShakesABlockThatIsItsOwnPictureHolderAndItEndsExactlyInItsCell) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    PZGameBlock* block = board->GetGridCell(0, 0)->block.Get();
    ASSERT_EQ(block->translationRoot.Get(), block->transform()) << "no holder in the template: the block itself";
    const Engine::Vector3 rest = block->transform()->localPosition();
    block->transform()->SetLocalPosition({rest.x, rest.y + 3, rest.z});
    block->FallTo(board->GetGridCell(0, 0), false, 0);
    // Sampling starts once the landing is counted. Earlier samples would include the 3 units of
    // the fall and pass without any bounce.
    ASSERT_TRUE(world.StepUntil([&] { return block->landings == 1; }));
    float most = 0;
    for (int n = 0; n < 10; ++n) {
        world.Step();
        // The absolute value keeps the largest distance from rest over ten steps, whether the
        // bounce first goes up or down.
        most = std::max(most, std::abs(block->transform()->localPosition().y - rest.y));
    }
    EXPECT_GT(most, 1.0f) << "the bounce moves the picture";
    world.StepSeconds(1, 1 / 60.0f);
    // This comparison is exact, with no tolerance: a shake that left even a small remainder on the
    // transform would move the block off its cell for good.
    EXPECT_EQ(block->transform()->localPosition(), rest) << "and leaves it where it landed";

    // A fall that starts while the block still shakes ends exactly on its new place.
    block->Bounce();
    world.Step(3);
    // The second fall goes to a world position instead of a cell, two rows further down. It starts
    // three steps into the bounce, so an offset left from the shake would show in the end
    // position.
    const Engine::Vector3 below = board->GetGridCell(0, 2)->transform()->position();
    block->FallTo(below, false, 0);
    ASSERT_TRUE(world.StepUntil([&] { return block->landings == 2; }));
    world.StepSeconds(1, 1 / 60.0f);
    const Engine::Vector3 at = block->transform()->position();
    EXPECT_NEAR(at.x, below.x, 1e-4f);
    EXPECT_NEAR(at.y, below.y, 1e-4f);
}

// The template is scaled to 0.8, not 1, so code that multiplies or resets from a plain 1 gives a
// different number. The squash is read after a step and the destruction straight after its call.
TEST(BlockLife, ATemplatesScaleIsKeptBySquashAndDestruction) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlock* shape = Template(GemType::Red, {0.8f, 0.8f, 1});
    PZGameBlock* block = board->GetGridCell(1, 1)->InstantiateObjectPrefab(shape, "", std::nullopt, false);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->origScale, (Engine::Vector3{0.8f, 0.8f, 1}));
    // A spring of the test's own replaces whatever the block uses. With a spring constant of 0
    // nothing pulls it back from position 1, so the squash in the next step is predictable: y
    // becomes 0.8 * 0.95 = 0.76 while x stays 0.8.
    block->ySpring = block->gameObject()->AddComponent<OrvCore::OrvSpring>();
    block->ySpring->springConstant = 0;
    block->ySpring->springDampening = 1;
    block->ySpring->SetPosition(1);
    world.Step();
    EXPECT_NEAR(block->transform()->localScale().x, 0.8f, 1e-5f) << "the squash is about the template's scale";
    EXPECT_NEAR(block->transform()->localScale().y, 0.8f * 0.95f, 1e-5f);
    ASSERT_TRUE(block->DestroyBlock(nullptr, 0, {}, PZGameBlock::DestroyType::ColorMatch, false));
    // No step runs between the call and this check, so the scale has to be restored inside
    // DestroyBlock itself and not by a later update.
    EXPECT_EQ(block->transform()->localScale(), (Engine::Vector3{0.8f, 0.8f, 1})) << "a destruction puts it back";
}

// The values checked before the step come from creation; the colour scale and the effect's cleanup
// are checked after it. Moving the step up would blur which of the two stages sets what.
TEST(BlockLife, CreationTakesThePicturesMeasuresAndFirstActivationTheSidesColour) {
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    // The side has to be set before the block is made and first stepped, because the 0.75 expected
    // below depends on it.
    board->currentPlayerIndex = 1;
    PZGameBlock* shape = Template(GemType::Blue);
    shape->transform()->SetLocalEulerAngles({0, 0, 30});
    Engine::GameObject* holder = Engine::GameObject::Create("Holder", shape->transform());
    // The three coordinates differ so that a mix-up shows. The depth of 7 is left out of
    // spriteOffset, which is expected as {2, 5, 0}.
    holder->transform()->SetLocalPosition({2, 5, 7});
    shape->translationRoot = holder->transform();
    Engine::GameObject* modifier = Engine::GameObject::Create("Modifier", shape->transform());
    shape->modifierImage = modifier->AddComponent<Engine::Image>();
    Engine::GameObject* sparks = Engine::GameObject::Create("Sparks", holder->transform());
    sparks->AddComponent<Engine::ParticleEffect>();
    // The effect is switched off and sits two levels down, below the holder. A search that skips
    // inactive objects would miss it, which is also why the lookup further down passes true.
    sparks->SetActive(false);

    PZGameBlock* block = board->GetGridCell(0, 0)->InstantiateObjectPrefab(shape, "", std::nullopt, false);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->spriteOffset, (Engine::Vector3{2, 5, 0}));
    // The modifier's object and image were left switched on in the template, so both being off
    // here is the work of creation.
    EXPECT_FALSE(block->modifierImage->gameObject()->activeSelf());
    EXPECT_FALSE(block->modifierImage->enabled());
    EXPECT_EQ(block->origImageRect.width, 40);
    EXPECT_NEAR(block->origImageEulerAngles.z, 30, 1e-3f);
    // The holder is put back on its rest by every set-up of the picture, its depth kept.
    block->translationRoot->SetLocalPosition({9, 9, 7});
    // The holder was moved to {9, 9, 7}. The set-up takes x and y from the saved offset and z from
    // the holder as it stands, giving {2, 5, 7}.
    block->SetupSprite();
    EXPECT_EQ(block->translationRoot->localPosition(), (Engine::Vector3{2, 5, 7}));

    world.Step();
    EXPECT_EQ(block->playerTurnColorScale, 0.75f) << "made on the other side's turn";
    const auto effects = block->gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_TRUE(effects[0]->gameObject()->GetComponent<VFX_ParticleCleanup>())
        << "an effect below, even inactive, is cleaned up";
}

// A template whose picture hangs below the block: the first picture shown there is the block's,
// never the hidden modifier picture before it, and it is what every picture step works on.
TEST(BlockLife, APictureBelowTheBlockIsItsMainPicture) {
    // The root has a rectangle but no image, and its sizes and scale differ from the picture's. A
    // width of 30 therefore proves that the measures come from the child, since the root would
    // give 40.
    Engine::Testing::World world;
    Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    Engine::GameObject* root = Engine::GameObject::Create("Block_Child");
    root->AddComponent<Engine::RectTransform>()->SetSizeDelta({40, 40});
    root->transform()->SetLocalScale({2, 2, 1});
    // The modifier is created before the picture, so it comes first among the children. Simply
    // taking the first image found would pick the wrong one.
    Engine::GameObject* modifier = Engine::GameObject::Create("Modifier", root->transform());
    Engine::Image* modifierImage = modifier->AddComponent<Engine::Image>();
    Engine::GameObject* picture = Engine::GameObject::Create("Picture", root->transform());
    picture->AddComponent<Engine::RectTransform>()->SetSizeDelta({30, 30});
    picture->transform()->SetLocalScale({0.5f, 0.5f, 1});
    picture->AddComponent<Engine::Image>();
    PZGameBlock* shape = root->AddComponent<PZGameBlock>();
    shape->gemType = GemType::Red;
    shape->modifierImage = modifierImage;

    PZGameGridCell* cell = board->GetGridCell(2, 2);
    PZGameBlock* block = cell->InstantiateObjectPrefab(shape, "", std::nullopt, false);
    ASSERT_TRUE(block && block->blockImage);
    EXPECT_EQ(block->blockImage->gameObject()->name, "Picture");
    EXPECT_EQ(block->origImageRect.width, 30);
    EXPECT_EQ(block->origImageScale, (Engine::Vector3{0.5f, 0.5f, 1}));
    EXPECT_EQ(block->GetObjectivePrefab(), block->blockImage->gameObject()) << "what flies to the goal";
    // The root's 2 times the picture's 0.5 gives 1 in x and y, so using either scale alone would
    // fail here.
    EXPECT_EQ(block->GetSpriteScale(), (Engine::Vector3{1, 1, 1})) << "the block's scale times the picture's";
    // This colour is a marker: after the set-up, a colour different from it proves that the
    // picture was painted, without tying the test to a particular tint.
    const Engine::Color unpainted{0.5f, 0.5f, 0.5f, 0.5f};
    block->blockImage->SetColor(unpainted);
    block->SetupSprite();
    EXPECT_NE(block->blockImage->color(), unpainted) << "the tint goes on the picture";
    // A placeholder hides the picture's object, the block itself stays.
    block->blockType = PZGameBlock::BlockType::Empty;
    // The JSON object is empty, so the placeholder type set just above is what the block brings to
    // this call. Hiding has to stop at the picture's object, because the block must stay active in
    // its cell.
    block->Deserialize(Engine::Json::Object{}, cell->Index());
    EXPECT_FALSE(block->blockImage->gameObject()->activeSelf());
    EXPECT_TRUE(block->gameObject()->activeSelf());
}

// At creation the block takes its place as its origin and has nothing queued.
TEST(BlockLife, CreationSavesThePlaceTheBlockIsMadeAt) {
    // The block is instantiated directly under the cell, without the cell's own creation method,
    // so the saved origin comes from the block's creation alone.
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlock* shape = Template(GemType::Red);
    shape->transform()->SetLocalPosition({0, 0, 0});
    PZGameGridCell* cell = board->GetGridCell(2, 2);
    // The template stands at zero. If the cell did too, an origin that was never saved could pass
    // the check below.
    ASSERT_NE(cell->transform()->position(), (Engine::Vector3{0, 0, 0}));
    PZGameBlock* block = Engine::Instantiate(shape, cell->transform());
    ASSERT_TRUE(block);
    EXPECT_EQ(block->origPos, cell->transform()->position());
    EXPECT_TRUE(block->fallWaypoints.empty());
    EXPECT_TRUE(block->destinations.empty());
}

// A block with a negative counter is indestructible: it stays in its cell, on the board and in
// the scene, and the driver hears of the hit only when the block asks for it.
TEST(BlockLife, ANegativeCounterFromTheLevelMakesTheBlockIndestructible) {
    // Both settings of the tally flag run the same steps in a world of their own, so the hit count
    // starts at zero and no block carries over.
    for (const bool counted : {false, true}) {
        Engine::Testing::World world;
        auto* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        int hits = 0;
        driver->onBlockDestroyed.Subscribe(
            [&hits](PZGameBlock*, GXProto::PZGame::DestroyType, bool) { ++hits; });
        // The extra text is added to the board's JSON, hence the leading comma. Cell 4 on a board
        // three wide is column 1, row 1 (1 * 3 + 1), the cell fetched below.
        PZGameBoard* board = CollapseTest::BoardFromPicture(
            ".../.../...", ", \"gridcell4_objectprefab\": \"Prefabs_GX/Battle/Blocks/Block_Red\", "
                           "\"gridcell4_Block_startingCounter\": -1");
        PZGameGridCell* cell = board->GetGridCell(1, 1);
        board->FillBoard(false, false, nullptr, false, true, true);
        // A Ref is kept instead of a raw pointer because it turns empty when its object is
        // destroyed, so the check after the steps can fail cleanly.
        Engine::Ref<PZGameBlock> block = cell->block;
        ASSERT_TRUE(block) << "released by the fill";
        ASSERT_EQ(block->startingCounter, -1) << "the level's counter";
        block->incrementDestroyedTallyForInvincibleBlock = counted;
        bool called = false;
        EXPECT_FALSE(block->DestroyBlock(
            nullptr, 0, [&called](PZGameBlock*) { called = true; }, PZGameBlock::DestroyType::ColorMatch,
            false));
        // Two steps give a delayed destruction time to happen; checking at once could miss it.
        world.Step(2);
        ASSERT_TRUE(block) << "its object stays";
        EXPECT_FALSE(called);
        EXPECT_TRUE(block->IsInPlay());
        EXPECT_EQ(cell->block.Get(), block.Get());
        EXPECT_TRUE(std::any_of(board->blocks.begin(), board->blocks.end(), [&](const auto& b) {
            return b.Get() == block.Get();
        })) << "and on the board";
        EXPECT_EQ(hits, counted ? 1 : 0) << (counted ? "counted" : "not counted");
    }
}

// The rectangle is 40 x 40 and the sprite 64 x 32. Fitting by width keeps the 40 and takes 40 * 32
// / 64 = 20 as the height; with dontFixSpriteAspect the square stays as it was.
TEST(BlockLife, ThePictureIsFittedToItsRectangleAtItsSpritesAspect) {
    struct Case {
        const char* name;
        bool dontFix;
        Engine::Vector2 expected;
    };
    const Case cases[] = {
        {"fitted by width", false, {40, 20}},
        {"left alone", true, {40, 40}},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
        PZGameBlock* shape = Template(GemType::Red);
        shape->dontFixSpriteAspect = c.dontFix;
        PZGameBlock* block = board->GetGridCell(0, 0)->InstantiateObjectPrefab(shape, "", std::nullopt, false);
        ASSERT_TRUE(block) << c.name;
        auto wide = std::make_shared<Engine::Sprite>();
        wide->rect = {0, 0, 64, 32};
        Engine::Image* image = block->gameObject()->GetComponent<Engine::Image>();
        image->SetSprite(wide);
        block->spriteFitToWidth = true;
        // The sprite and the fit flag are changed after creation, so the set-up has to run again
        // before the size follows them.
        block->SetupSprite();
        EXPECT_EQ(image->rectTransform()->sizeDelta(), c.expected) << c.name;
    }
}

// The marks are followed from the driver through the cell to the block. The image is painted with
// a marker colour before the press and again before the cancel, so each repaint is proved
// separately.
TEST(BlockLife, TheDragMarksReachTheBlockAndRepaintIt) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture("RBR/GRB/BYG");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Swap2ToMatch3, board, &host);
    PZGameGridCell* cell = board->GetGridCell(1, 0);
    PZGameBlock* block = cell->block.Get();
    Engine::Image* image = block->gameObject()->AddComponent<Engine::Image>();
    const Engine::Color unpainted{0.5f, 0.5f, 0.5f, 0.5f};
    image->SetColor(unpainted);
    driver->OnGridCellPress(cell, true, 0);
    EXPECT_TRUE(cell->selected);
    EXPECT_TRUE(block->selected) << "the press selects the block";
    EXPECT_NE(image->color(), unpainted) << "and paints it";
    image->SetColor(unpainted);
    driver->CancelDrag(false);
    EXPECT_FALSE(block->selected);
    EXPECT_NE(image->color(), unpainted);
    // The hold goes to the block too; an empty cell takes the calls without one.
    cell->SetHeld(true);
    EXPECT_TRUE(block->held);
    EXPECT_EQ(block->ySpringForce, 20.0f);
    cell->SetHeld(false);
    EXPECT_FALSE(block->held);
    // With the block taken out, the two calls below reach a cell that has nothing to pass them on
    // to; getting through them without a crash is the check.
    board->GetGridCell(0, 0)->SetBlock(nullptr);
    board->GetGridCell(0, 0)->Select(1);
    board->GetGridCell(0, 0)->SetHeld(true);
    // A dragged block that has left its cell is unselected by itself when the drag ends.
    PZGameBlock* loose = board->GetGridCell(2, 0)->block.Get();
    driver->OnGridCellPress(board->GetGridCell(2, 0), true, 0);
    ASSERT_TRUE(loose->selected);
    // Clearing the link while the drag runs means the driver cannot unselect the block by way of
    // its cell, so the end of the drag has to reach the block itself.
    loose->gridCell = nullptr;
    driver->CancelDrag(false);
    EXPECT_FALSE(loose->selected) << "a block without a cell unselects itself";
}

// Whether a cell may hold a gem type is asked of the template the board's spawners would drop.
TEST(GridCellRules, AGemTypeIsJudgedByTheSpawnersTemplate) {
    // The red template is registered under the path that the first column's spawner names, and it
    // must be registered before the board is used, so that the path leads to a block allowed in
    // outside cells.
    Engine::Testing::World world;
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/Block_RedAnywhere", [] {
        PZGameBlock* block = Template(GemType::Red);
        block->canBePlacedInOutsideCell = true;
        return block->gameObject();
    });
    PZGameBoard* board = CollapseTest::MakeBoard(68);
    std::string error;
    // The first spawner has a list of its own and the other two are null, which leaves them on the
    // default spawns. That mix is why blue is accepted below although the one listed template is
    // red.
    board->Setup(std::string(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0,
        "spawner0_spawnList": {"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_RedAnywhere"},
        "spawner1_spawnList": null, "spawner2_spawnList": null})"), &error);
    ASSERT_EQ(error, "");
    PZGameGridCell* inside = board->GetGridCell(0, 0);
    PZGameGridCell* outside = board->GetGridCell(1, 0);
    ASSERT_TRUE(inside && outside);
    outside->canContainBlock = false;
    // The cell refuses a block in general, so the acceptance of red on the next line can come only
    // from the permission on the spawners' template.
    ASSERT_FALSE(outside->CanContainBlock(nullptr));
    EXPECT_TRUE(outside->CanContainGemType(GemType::Red)) << "the spawners' red may stand outside";
    EXPECT_TRUE(inside->CanContainGemType(GemType::Red));
    EXPECT_FALSE(inside->CanContainGemType(GemType::Black)) << "no spawner drops black";
    EXPECT_TRUE(inside->CanContainGemType(GemType::Blue)) << "the default spawns of the other columns";
}

TEST(GridCellRules, CreationRemembersTheTileImagesScaleAndTheCellsTurn) {
    // The turn is on the cell's object and the scale on the tile below it, so the two expected
    // values have different sources. The tile itself is not turned.
    Engine::Testing::World world;
    Engine::GameObject* shape = Engine::GameObject::Create("GridCellTest");
    shape->transform()->SetLocalEulerAngles({0, 0, 90});
    Engine::GameObject* tile = Engine::GameObject::Create("Tile", shape->transform());
    tile->AddComponent<Engine::RectTransform>()->SetSizeDelta({30, 20});
    tile->transform()->SetLocalScale({2, 3, 1});
    // The tile image is assigned after the component has been added, so the values are read from
    // an instance made when the reference was already in place.
    PZGameGridCell* cell = shape->AddComponent<PZGameGridCell>();
    cell->tileImage = tile->AddComponent<Engine::Image>();
    PZGameGridCell* made = Engine::Instantiate(shape)->GetComponent<PZGameGridCell>();
    EXPECT_EQ(made->origImageScale, (Engine::Vector3{2, 3, 1}));
    EXPECT_NEAR(made->origImageEulerAngles.z, 90, 1e-3f);
    EXPECT_EQ(made->origImageRect.width, 30);
}

} // namespace
