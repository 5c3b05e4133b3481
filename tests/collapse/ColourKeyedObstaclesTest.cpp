// Obstacles tied to gem colours: the potion's colour at start and at each turn's end, the egg's
// colour once its shell breaks, the soda bottles losing the bottle of a matching colour, the
// rotator piece's colour slot, and the colour lists of the level file and the spawn parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "collapse/board/obstacles/PZGameBlockObstacleColourKeyed.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"

namespace {

using namespace GXProto;
using GemType = GXProto::GemType;
using DestroyType = PZGameBlock::DestroyType;

// The two readers treat a bad name differently. ParseColourParams leaves it out of the result,
// while ReadColourList keeps its place with a None entry, so positions in the second list still
// match the key numbers.
TEST(ColourKeyedObstacles, ColourListsSkipOrLogWhatNamesNoColour) {
    Engine::LogCapture log;
    // The empty piece between the two commas adds no entry, so two colours come back and not
    // three.
    EXPECT_EQ(ParseColourParams("Red,,Blue"), (std::vector<GemType>{GemType::Red, GemType::Blue}));
    EXPECT_EQ(ParseColourParams("Red,Pink,None"), (std::vector<GemType>{GemType::Red}));
    EXPECT_TRUE(log.Contains("Invalid GemType in spawnParams: Pink  (spawnParams=\"Red,Pink,None\")"));
    // Key 2 is absent on purpose. Reading stops at the first gap, so keys 0 and 1 give Green and
    // None, and the Red under key 3 is never reached.
    const auto map = Engine::Json::Parse(R"({"gridcell4_L": {"possibleGemColor0": "Green", "possibleGemColor1": "Pink",
                                                             "possibleGemColor3": "Red"}})");
    EXPECT_EQ(ReadColourList(map.as_object(), "gridcell4_L"), (std::vector<GemType>{GemType::Green, GemType::None}));
    // This wording is not a substring of the spawn parameter message above, so the earlier Pink
    // cannot satisfy it.
    EXPECT_TRUE(log.Contains("Invalid GemType: Pink"));
}

TEST(ColourKeyedObstacles, APotionTakesItsColoursAtStartAndAtEachTurnsEnd) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* bare = CollapseTest::PlaceObstacle<PZGameBlockObstaclePotion>(board, 0, 0, 1);
    // With possibleGemColors empty there is nothing to draw from, so the colour stays None and the
    // turn's end has no work to do.
    bare->SetupInitialColor();
    EXPECT_EQ(bare->potionColor, GemType::None);
    EXPECT_FALSE(bare->HasEndOfTurnEffect());
    // The result is compared with the piece's own flag and not with a fixed value, because without
    // a colour the flag alone decides.
    EXPECT_TRUE(bare->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Blue) ==
                bare->destroyedByAdjacentMatch_Orthogonal) << "no colour: every colour passes";
    auto* one = CollapseTest::PlaceObstacle<PZGameBlockObstaclePotion>(board, 1, 0, 1);
    one->ProcessSpawnParams("Yellow");
    EXPECT_EQ(one->potionColor, GemType::Yellow);
    // With a single colour to choose from, the effect still reports true each turn and the colour
    // stays Yellow.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(one->ProcessEndOfTurnEffect());
        EXPECT_EQ(one->adjacentMatchGemType, GemType::Yellow);
    }
    auto* two = CollapseTest::PlaceObstacle<PZGameBlockObstaclePotion>(board, 2, 0, 1);
    // The flag is set by hand so that the colour is what decides the CanBeDestroyed check in the
    // loop.
    two->destroyedByAdjacentMatch_Orthogonal = true;
    two->possibleGemColors = {GemType::Red, GemType::Blue};
    bool sawRed = false, sawBlue = false;
    // The draw is random and no seed is set here, so the loop is long enough to see both colours.
    // If each is equally likely, 40 turns miss one of them about twice in 10^12 runs.
    for (int i = 0; i < 40; ++i) {
        two->ProcessEndOfTurnEffect();
        sawRed |= two->potionColor == GemType::Red;
        sawBlue |= two->potionColor == GemType::Blue;
        EXPECT_TRUE(two->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, two->potionColor));
    }
    EXPECT_TRUE(sawRed && sawBlue);
}

TEST(ColourKeyedObstacles, AnEggTakesAColourWhenItsShellBreaksAndThenOnlyThatColourBreaksIt) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    // The last argument is the counter: 2 is an egg with its shell, 1 is an egg whose shell has
    // broken.
    auto* egg = CollapseTest::PlaceObstacle<PZGameBlockObstacleEasterEgg>(board, 0, 0, 2);
    // One possible colour makes the draw's result certain, so the checks below can name Green.
    egg->possibleGemColors = {GemType::Green};
    EXPECT_FALSE(egg->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "the shell goes";
    EXPECT_EQ(egg->Counter(), 1);
    EXPECT_EQ(egg->adjacentMatchGemType, GemType::Green);
    // These three answers depend on the hit above having come first, since that hit is what
    // narrows the egg to its colour.
    EXPECT_FALSE(egg->CanBeDestroyed(DestroyType::AreaClear, GemType::None)) << "power pieces no longer";
    EXPECT_FALSE(egg->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Red));
    EXPECT_TRUE(egg->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Green));

    // Without colours the shell's hit changes no flag.
    auto* plain = CollapseTest::PlaceObstacle<PZGameBlockObstacleEasterEgg>(board, 1, 0, 2);
    EXPECT_FALSE(plain->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true));
    EXPECT_EQ(plain->adjacentMatchGemType, GemType::None);
    EXPECT_FALSE(plain->destroyedByAdjacentMatch_Orthogonal);
    // Both hits return false, for different reasons: the first took the counter from 2 to 1, the
    // second is refused. Only the counter, still 1 below, tells them apart.
    EXPECT_FALSE(plain->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "only an adjacent match now";
    EXPECT_EQ(plain->Counter(), 1);
}

// A modelled egg's meshes take the colour's texture on their own materials when its shell
// breaks; the shared material and the egg's layer pictures stay as they were.
TEST(ColourKeyedObstacles, AModelledEggsMeshesTakeTheColoursTextureOnTheirOwnMaterials) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* egg = CollapseTest::PlaceObstacle<PZGameBlockObstacleEasterEgg>(board, 0, 0, 2);
    egg->possibleGemColors = {GemType::Green};
    // Each texture has its own name, so the name found on the mesh later shows which index was
    // picked.
    for (int i = 0; i < 7; ++i) {
        egg->coloredTextures.push_back(Engine::Sprite::Create("EggColour" + std::to_string(i), {8, 8}));
    }
    Engine::GameObject* model = Engine::GameObject::Create("Model", egg->transform());
    auto* mesh = model->AddComponent<Engine::MeshRenderer>();
    auto shared = std::make_shared<Engine::Material>(nullptr);
    mesh->SetSharedMaterial(shared);
    // The model has to be listed before the hit, because the textures are put on when the shell
    // breaks.
    egg->obstacleObjects = {model};
    // This is a copy taken before the hit, to compare with the list afterwards.
    const auto layers = egg->obstacleSprites;
    EXPECT_FALSE(egg->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, true)) << "the shell goes";
    const std::shared_ptr<Engine::Texture> texture = mesh->OwnMaterial()->GetTexture("_MainTex");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name,
              "EggColour" + std::to_string(SharedSpritesHolderGX::GetGemTypeIndex(GemType::Green, false)));
    // The shared material began without a texture. One found here would mean the colour had been
    // written where every renderer sharing the material shows it.
    EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr) << "the template's material is untouched";
    EXPECT_EQ(egg->obstacleSprites, layers) << "the pictures are left to the flat egg";
}

TEST(ColourKeyedObstacles, SodaBottlesLoseTheBottleOfAMatchingColour) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* bottles = CollapseTest::PlaceObstacle<PZGameBlockObstacleSodaBottles>(board, 0, 0, 1);
    // The prefabs must be in place before Deserialize, which creates one bottle instance for each
    // colour it reads.
    for (int i = 0; i < 7; ++i) {
        bottles->bottlePrefabs.emplace_back(Engine::GameObject::Create("Bottle" + std::to_string(i)));
    }
    bottles->destroyedByAdjacentMatch_Orthogonal = true;
    // The number after "gridcell" matches the cell index given to Deserialize, and the number at
    // the end counts the bottles.
    const auto map = Engine::Json::Parse(R"({"gridcell0_BlockObstacleSodaBottles_bottleColor0": "Red",
        "gridcell0_BlockObstacleSodaBottles_bottleColor1": "Blue", "gridcell0_BlockObstacleSodaBottles_bottleColor2": "Red"})");
    bottles->Deserialize(map.as_object(), 0);
    // The three colours read replace the counter of 1 the obstacle was placed with.
    EXPECT_EQ(bottles->startingCounter, 3);
    EXPECT_EQ(bottles->Counter(), 3);
    EXPECT_EQ(bottles->bottleInstances.size(), 3u);
    // From Red, Blue, Red the blue match leaves Red, Red. Green finds no bottle and returns false
    // with nothing removed, then the area clear takes one of the two, leaving one colour and one
    // instance.
    EXPECT_TRUE(bottles->OnObstacleDamage(DestroyType::AdjacentMatch_Orthogonal, GemType::Blue, true));
    EXPECT_EQ(bottles->colorsLeft, (std::vector<GemType>{GemType::Red, GemType::Red}));
    EXPECT_FALSE(bottles->OnObstacleDamage(DestroyType::AdjacentMatch_Orthogonal, GemType::Green, true));
    EXPECT_TRUE(bottles->OnObstacleDamage(DestroyType::AreaClear, GemType::None, true)) << "a random bottle";
    EXPECT_EQ(bottles->colorsLeft.size(), 1u);
    EXPECT_EQ(bottles->bottleInstances.size(), 1u);

    // None entries are dropped.
    auto* one = CollapseTest::PlaceObstacle<PZGameBlockObstacleSodaBottles>(board, 1, 0, 1);
    // A None entry does not end the list as a missing key would: Red under key 1 is still read,
    // and the counter follows the one colour kept.
    one->Deserialize(Engine::Json::Parse(R"({"gridcell1_BlockObstacleSodaBottles_bottleColor0": "None",
        "gridcell1_BlockObstacleSodaBottles_bottleColor1": "Red"})").as_object(), 1);
    EXPECT_EQ(one->bottleColors, (std::vector<GemType>{GemType::Red}));
    EXPECT_EQ(one->Counter(), 1);
}

TEST(ColourKeyedObstacles, ARotatorPieceShowsItsColourSlotIntactOrDamaged) {
    Engine::Testing::World world;
    PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    auto* piece = CollapseTest::PlaceObstacle<PZGameBlockObstacleRotatorPiece>(board, 0, 0, 2);
    // Names begin with u or d and end with the slot, and both lists are filled before Deserialize
    // because it already chooses a sprite.
    for (int i = 0; i < 8; ++i) {
        piece->undamagedSprites.push_back(Engine::Sprite::Create("u" + std::to_string(i), {8, 8}));
        piece->damagedSprites.push_back(Engine::Sprite::Create("d" + std::to_string(i), {8, 8}));
    }
    piece->Deserialize(Engine::Json::Parse(R"({"gridcell0_BlockObstacleRotatorPiece_adjacentMatchGemType": "Blue",
        "gridcell0_BlockObstacleRotatorPiece_rotationAngle": 90})").as_object(), 0);
    // Blue is slot 3, and the same slot is used in both sprite lists.
    EXPECT_EQ(piece->GetColorIndex(), 3);
    const auto* image = piece->gameObject()->GetComponent<Engine::Image>();
    EXPECT_EQ(image->sprite(), piece->undamagedSprites[3]);
    EXPECT_FLOAT_EQ(piece->rotationAngle, 90);
    // Dropping the counter from 2 to 1 marks the piece as damaged. SetupSprite then chooses again,
    // moving from undamagedSprites[3] to damagedSprites[3] with the colour slot unchanged.
    piece->_SetCounter(1, false);
    piece->SetupSprite();
    EXPECT_EQ(image->sprite(), piece->damagedSprites[3]);
}

} // namespace
