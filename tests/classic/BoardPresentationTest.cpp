// How the classic board is dressed: the driver's block templates found by name (the respawn queue
// asks them), the icons of modifiers and abilities, renderer bounds that leave parts out, the gem
// pictures' time offsets, particles that play on while the game's time stands still, and the
// editor's clipboard.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "ClassicKit.h"
#include "GemEffectsSeen.h"
#include "classic/ClassicBattleGame.h"
#include "content/OrvLODManager.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "ui/tweens/UITweenController.h"
#include "ui/tweens/UITweener.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "classic/board/presentation/GemIndicators.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/Render.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using ClassicTest::ClassicBoard;

// Builds on the shared board fixture with the pieces that dress a gem: a picture source that can
// be made to fail, the shared sprites holder and bare icon objects.
class ClassicBoardPresentation : public ClassicBoard {
protected:
    // The picture source and the time scale are global and would carry over into the next test, so
    // both are put back before the base fixture takes the world down.
    void TearDown() override {
        PZGameGemModifierIcon::spriteSource = nullptr;
        Engine::Time::SetTimeScale(1);
        ClassicBoard::TearDown();
    }
    // Pictures load for every path but the one named "missing".
    static void PicturesLoad() {
        // Each sprite is named after the path it was asked for, so a test can read the path that
        // was built from the sprite's name.
        PZGameGemModifierIcon::spriteSource = [](const std::string& path) {
            return path.find("missing") == std::string::npos ? Engine::Sprite::Create(path, {8, 8}) : nullptr;
        };
    }
    // The shared holder with a modifier icon template and a gem idle effect.
    static void HolderWithIconAndIdleEffect() {
        auto* holder = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
        PZGameGemModifierIcon* iconTemplate = MakeIcon();
        // The template and the idle effect are switched off so that they serve only as sources for
        // copies and do not act in the scene themselves.
        iconTemplate->gameObject()->SetActive(false);
        holder->gemModifierIconPrefab = iconTemplate->gameObject();
        Engine::GameObject* idle = Engine::GameObject::Create("IdleFX");
        idle->SetActive(false);
        holder->gemTypeIdleFXPrefabs = {idle};
    }
    // An icon object whose image starts hidden.
    static PZGameGemModifierIcon* MakeIcon() {
        Engine::GameObject* root = Engine::GameObject::Create("Icon");
        Engine::GameObject* image = Engine::GameObject::Create("Image", root->transform());
        image->AddComponent<Engine::RectTransform>();
        PZGameGemModifierIcon* icon = root->AddComponent<PZGameGemModifierIcon>();
        icon->modifierIcon = image->AddComponent<Engine::Image>();
        // Hidden at the start, so an icon that ends up visible must have been switched on by
        // SetSprite.
        image->SetActive(false);
        return icon;
    }
};

TEST_F(ClassicBoardPresentation, BlockTemplatesAreFoundByNameAndTheRespawnQueueAsksThem) {
    PZGameBoard* board = MakeBoard(3, 3, true);
    PZGame* driver = PZGame::Instance();
    // The name lookup goes through this list; a name that no template carries gives null rather
    // than some default.
    driver->blockPrefabs = {board->gemPrefab};
    EXPECT_EQ(driver->GetBlockPrefab("Gem"), board->gemPrefab.Get());
    EXPECT_EQ(driver->GetBlockPrefab("Nope"), nullptr);
    std::vector<Engine::Ref<PZGameBlock>> copy = driver->GetBlockPrefabs();
    copy.clear();
    EXPECT_EQ(driver->GetBlockPrefabs().size(), 1u) << "the list handed out is a copy";

    // An entry naming no template is passed over and stays; the next one gives the cell its gem.
    board->blockRespawnQueue.push_back({"Nope", GemType::Red, -1, -1});
    // A column and row of -1 bind the entry to no particular cell, so the spawn at (0, 0) below
    // may take it.
    board->blockRespawnQueue.push_back({"Gem", GemType::Blue, -1, -1});
    // Name and colour are both left open, which lets the queue decide the gem. The blue result
    // shows that it came from the second entry and was not drawn at random.
    PZGameBlock* block = board->SpawnBlock(0, 0, 0, 0, std::nullopt, std::nullopt, false);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->gemType, GemType::Blue);
    ASSERT_EQ(board->blockRespawnQueue.size(), 1u);
    EXPECT_EQ(board->blockRespawnQueue.front().prefabName, "Nope");
}

// Queued spawns go into their cells when those are empty and become the cells' respawns when
// they are not; a respawn for a cell enters only that cell, and the queue is emptied.
TEST_F(ClassicBoardPresentation, QueuedSpawnsFillEmptyCellsAndWaitAsRespawnsOfFullOnes) {
    PZGameBoard* board = MakeBoard(3, 3, true);
    PZGame* driver = PZGame::Instance();
    driver->blockPrefabs = {board->gemPrefab};
    // The colour suffix is not part of the template's name: "Gem_Blue" leads to the same gem
    // template as any other colour would.
    EXPECT_EQ(board->GetBlockPrefab("Gem_Blue"), board->gemPrefab.Get()) << "the board has the one gem template";
    ASSERT_NE(board->SpawnBlock(1, 1, 0, 0, std::string("Gem_Red"), std::nullopt, false), nullptr);
    // No colour is given beside the name here, so the green expected below has to come from the
    // suffix of "Gem_Green".
    driver->QueueSpawnBlock(0, 0, 0, 0, std::string("Gem_Green"), std::nullopt);
    driver->QueueSpawnBlock(1, 1, 0, 0, std::string("Gem_Blue"), GemType::Blue);
    // Column 7 and row 7 lie outside the 3 x 3 board. The entry must neither stop the others nor
    // turn into a respawn.
    driver->QueueSpawnBlock(7, 7, 0, 0, std::string("Gem_Blue"), std::nullopt);
    driver->SpawnQueuedBlocks();
    EXPECT_TRUE(driver->spawnBlockQueue.empty());
    ASSERT_TRUE(board->GetGridCell(0, 0)->block);
    EXPECT_EQ(board->GetGridCell(0, 0)->block->gemType, GemType::Green);
    EXPECT_EQ(board->GetGridCell(1, 1)->block->gemType, GemType::Red) << "a full cell keeps its gem";
    ASSERT_EQ(board->blockRespawnQueue.size(), 1u) << "the cell off the board is passed over";
    const PZGameBoard::BlockRespawnInfo& respawn = board->blockRespawnQueue.front();
    // The waiting entry holds the bare template name without the colour suffix, together with the
    // cell it is meant for; the colour is kept apart and comes out when the cell is filled.
    EXPECT_EQ(respawn.prefabName, "Gem");
    EXPECT_EQ(respawn.column, 1);
    EXPECT_EQ(respawn.row, 1);
    EXPECT_TRUE(respawn.dict.empty());

    // Another cell draws its own gem and leaves the respawn waiting; the emptied cell takes it.
    ASSERT_NE(board->SpawnBlock(2, 2, 0, 0, std::nullopt, std::nullopt, false), nullptr);
    EXPECT_EQ(board->blockRespawnQueue.size(), 1u);
    // Both steps are needed to empty the cell: the gem's object is destroyed at once, and the
    // cell's reference is cleared so that the next spawn finds it free.
    Engine::Object::DestroyImmediate(board->GetGridCell(1, 1)->block->gameObject());
    board->GetGridCell(1, 1)->block = nullptr;
    PZGameBlock* respawned = board->SpawnBlock(1, 1, 0, 0, std::nullopt, std::nullopt, false);
    ASSERT_NE(respawned, nullptr);
    // Neither name nor colour was passed, so blue can only come from the entry that waited for
    // this cell.
    EXPECT_EQ(respawned->gemType, GemType::Blue);
    EXPECT_TRUE(board->blockRespawnQueue.empty());
}

// The scene's gem gets its colour's spring, the bounce and the shake as tween groups aimed at its
// picture: each moves the picture's scale or place and brings it back; the shake cancels the
// spring.
TEST_F(ClassicBoardPresentation, TheGemsTweenGroupsMoveItsPictureAndComeBack) {
    // The templates have to be registered first, since the loads below find the gem and its tweens
    // by path.
    ClassicBattleGame::RegisterTemplates();
    PZGameBoard* board = MakeBoard(3, 3);
    board->gemPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/Gem")->GetComponent<PZGameBlock>();
    // One spring for each colour. Further down a red gem is expected to hold a copy of
    // GemSpring_Red and a recoloured one a copy of GemSpring_Blue.
    for (const char* colour : {"Black", "Red", "Blue", "Green", "Yellow", "Purple"}) {
        board->GemSprings.push_back(Engine::Resources::Load(std::string("Prefabs_Classic/Battle/GemSpring_") + colour));
    }
    // Bounce and shake are set on the board before the spawn, because the gem is expected to have
    // its tween groups as soon as it has landed.
    board->BounceTween = Engine::Resources::Load("Prefabs_Classic/Battle/BounceTween");
    board->ShakeTween = Engine::Resources::Load("Prefabs_Classic/Battle/ShakeTween");
    PZGameBlock* gem = board->SpawnBlock(1, 1, 0, 0, std::string("Gem_Red"), std::nullopt, false);
    ASSERT_NE(gem, nullptr);
    gem->FinishFalling();
    // Without this wait the landing's own bounce would still be moving the picture when the cases
    // below measure it.
    world.StepSeconds(0.5f); // the landing's bounce
    ASSERT_TRUE(gem->blockImage);
    Engine::RectTransform* picture = gem->blockImage->rectTransform();
    ASSERT_TRUE(gem->scaleTweenController && gem->bounceTweenController && gem->shakeTweenController);
    // The "(Clone)" ending shows that the gem has a copy of its own and does not play the shared
    // template.
    EXPECT_EQ(gem->scaleTweenController->gameObject()->name, "GemSpring_Red(Clone)");
    EXPECT_EQ(gem->shakeTweenController->TweenToCancel.Get(), gem->scaleTweenController.Get());
    // The copies must aim at this gem's picture. A tween still pointing at the template or at the
    // gem's root would play without the picture moving.
    for (UITweenController* group : {gem->scaleTweenController.Get(), gem->bounceTweenController.Get(),
                                     gem->shakeTweenController.Get()}) {
        ASSERT_TRUE(group->Tweens() && !group->Tweens()->empty());
        for (const Engine::Ref<UITweener>& tween : *group->Tweens()) {
            EXPECT_EQ(tween->target.Get(), picture) << group->gameObject()->name;
        }
    }
    // Each case pairs the method that starts a group with a test for its visible effect, so one
    // loop can check that the picture leaves its rest state and returns to it.
    struct Case {
        const char* what;
        void (PZGameBlock::*play)();
        std::function<bool()> moved;
    };
    // The limits are set well clear of rest: the spring stretches past 1.05, the bounce squashes
    // below 0.97, and the shake must move more than 1 unit to either side.
    const Case cases[] = {
        {"spring", &PZGameBlock::PlayScale, [&] { return picture->localScale().x > 1.05f; }},
        {"bounce", &PZGameBlock::PlayBounce, [&] { return picture->localScale().y < 0.97f; }},
        {"shake", &PZGameBlock::PlayShake, [&] { return std::abs(picture->anchoredPosition().x) > 1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (gem->*c.play)();
        EXPECT_TRUE(world.StepUntil(c.moved, 30)) << "the picture did not move";
        // Half a second lets the group finish. Scale must be back at 1 and the offset at 0,
        // otherwise repeated plays would add up.
        world.StepSeconds(0.5f);
        EXPECT_NEAR(picture->localScale().x, 1.0f, 1e-3f);
        EXPECT_NEAR(picture->localScale().y, 1.0f, 1e-3f);
        EXPECT_NEAR(picture->anchoredPosition().x, 0.0f, 1e-3f);
    }
    // Attached again (a new colour), the old scale group goes and a new one comes.
    Engine::Ref<UITweenController> old = gem->scaleTweenController;
    // The colour is changed before attaching again, because AttachTweener picks the spring by the
    // gem's present colour.
    gem->gemType = GemType::Blue;
    board->AttachTweener(gem);
    world.Step();
    // The reference does not keep the group alive: once the old object is gone it reads as empty,
    // although the test still holds it.
    EXPECT_FALSE(old);
    EXPECT_EQ(gem->scaleTweenController->gameObject()->name, "GemSpring_Blue(Clone)");
}

TEST_F(ClassicBoardPresentation, AnAbilitysIconShowsOnlyWhenItHasOneThatLoads) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([
      {"ID": "A_Icon", "b1": "Red", "a2": "Strike"},
      {"ID": "A_Missing", "b1": "Red", "a2": "missing"},
      {"ID": "A_None", "b1": "Red"}])");
    PicturesLoad();
    struct Case {
        const char* ability; // nullptr: none
        bool shown;
        const char* sprite;
    };
    // Only the first case ends with a picture. The others cover an ability with no icon, one whose
    // path contains "missing" so that the source returns null, and no ability at all.
    const Case cases[] = {
        {"A_Icon", true, "UI/Gems/Strike"},
        {"A_None", false, nullptr},
        {"A_Missing", false, nullptr},
        {nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        PZGameGemModifierIcon* icon = MakeIcon();
        // Null is a valid argument here and has to leave the image hidden, just like an ability
        // without a picture.
        icon->SetSprite(c.ability ? AbilityDataManager::Instance().GetData(c.ability) : nullptr);
        const Engine::Image* image = icon->modifierIcon.Get();
        EXPECT_EQ(image->gameObject()->activeSelf(), c.shown) << (c.ability ? c.ability : "no ability");
        // A missing sprite is read as an empty name, so one comparison covers both the shown and
        // the hidden cases.
        EXPECT_EQ(image->sprite() ? image->sprite()->name : std::string(), c.sprite ? c.sprite : "")
            << (c.ability ? c.ability : "no ability");
    }
    // The manager is shared by the whole program, so the rows loaded here are dropped before
    // another test can find them.
    AbilityDataManager::Instance().Unload();
}

TEST_F(ClassicBoardPresentation, AGemWithAVisibleModifierHoldsItsIconAndLosesItWithTheModifier) {
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Trap", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red", "Texture1": "Mods/Trap"},
      {"GemModifierID": "Countdown", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red", "Texture1": "Mods/Countdown"}])");
    PicturesLoad();
    HolderWithIconAndIdleEffect();
    PZGameBoard* board = BoardFromPicture("RRB/GBR/BRG");
    struct Case {
        GemModifier modifier;
        int owner;
        bool icon;
    };
    // The viewer is side 0, so a trap shows only to its owner. The countdown row has a texture
    // that would load, yet it gets no icon, which shows that the kind of modifier decides and not
    // the picture alone.
    const Case cases[] = {
        {GemModifier::Trap, 0, true},
        {GemModifier::Trap, 1, false}, // the other side's trap is hidden
        {GemModifier::Countdown, 0, false},
    };
    for (const Case& c : cases) {
        PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
        // The gem needs a modifier image before the modifier is set, and each case gets a new one,
        // removed at the end of its round.
        Engine::GameObject* image = Engine::GameObject::Create("ModifierImage", gem->transform());
        gem->modifierImage = image->AddComponent<Engine::Image>();
        gem->SetGemModifier(c.modifier, 3, 3, nullptr, c.owner, true, true);
        PZGameGemModifierIcon* icon = gem->gemModifierIcon.Get();
        EXPECT_EQ(icon != nullptr, c.icon) << int(c.modifier) << " owner " << c.owner;
        if (icon) {
            EXPECT_EQ(icon->transform()->parent(), gem->transform()) << "beside the modifier image";
            // The table's "Mods/Trap" is looked up under "UI/", and the picture source returns the
            // full path as the sprite's name.
            EXPECT_EQ(icon->modifierIcon->sprite()->name, "UI/Mods/Trap");
        }
        EXPECT_EQ(bool(gem->gemModifierIdleFX), c.icon) << "the gem's idle effect comes with the icon";
        // Taking the modifier off has to clear both references at once, before any frame passes;
        // the step below then lets the removed objects go.
        gem->SetGemModifier(GemModifier::None, std::any(), std::any(), nullptr, -1, true, true);
        EXPECT_FALSE(gem->gemModifierIcon) << "the icon goes with the modifier";
        EXPECT_FALSE(gem->gemModifierIdleFX);
        world.Step();
        Engine::Object::DestroyImmediate(image);
    }
}

// A recolour that the gem's modifier cannot follow takes the modifier off with its icon and
// effects; the owner stays.
TEST_F(ClassicBoardPresentation, ARecolourThatDropsTheModifierTakesItsIconAlong) {
    // The row allows the trap on red gems alone, so turning this gem blue leaves the modifier
    // without a valid colour.
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Trap", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red", "Texture1": "Mods/Trap"}])");
    PicturesLoad();
    HolderWithIconAndIdleEffect();
    PZGameBoard* board = BoardFromPicture("RGB/GBR/BRG", true);
    PZGame* driver = PZGame::Instance();
    // The driver is put into Play first, because the recolour is expected to pass through
    // UsingAbility and leave it again.
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    gem->modifierImage = Engine::GameObject::Create("ModifierImage", gem->transform())->AddComponent<Engine::Image>();
    // Only the last number, 0, matters for the checks below: it is the owner that has to survive
    // the loss of the modifier. The trap must really be set and its icon present, or the later
    // checks would pass for no reason.
    ASSERT_TRUE(gem->SetGemModifier(GemModifier::Trap, std::string("T_A"), std::string("T_B"), nullptr, 0, true, true));
    ASSERT_TRUE(gem->gemModifierIcon);

    board->SwapGemColor(nullptr, GemType::Red, GemType::Blue, ScriptTriggerType::ActiveAbility);
    // The recolour runs over several frames. Waiting for the state to leave UsingAbility, up to
    // 600 steps, keeps the checks from looking at a gem that is still changing.
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() != PZGame::PuzzleState::UsingAbility; }, 600));
    ASSERT_EQ(gem->gemType, GemType::Blue);
    EXPECT_EQ(gem->gemModifier(), GemModifier::None);
    EXPECT_EQ(gem->ownerPlayerIndex(), 0) << "the owner stays";
    EXPECT_FALSE(gem->gemModifierIcon) << "the icon goes with the modifier";
    EXPECT_FALSE(gem->gemModifierIdleFX);
    // Removal may take until the end of a frame, so one step is made before the children are
    // counted.
    world.Step();
    int icons = 0;
    // Counting the children catches an icon object that was left behind even though the gem's
    // reference to it had been cleared.
    for (Engine::Transform* child : gem->transform()->children()) {
        icons += child->gameObject()->GetComponent<PZGameGemModifierIcon>() ? 1 : 0;
    }
    EXPECT_EQ(icons, 0) << "no icon is left on the gem";
}

// A gem stolen by the random steal shows the gem effect on its cell once; giving it the owner it
// already has changes nothing and shows nothing.
TEST_F(ClassicBoardPresentation, ANewOwnerShowsOnItsCellOnce) {
    // Set up before the board so that it records effects from the very beginning.
    ClassicTest::GemEffectsSeen seen;
    PZGameBoard* board = BoardFromPicture("RGB/BRG/GBR", true);
    PZGame* driver = PZGame::Instance();
    driver->SetPuzzleState(PZGame::PuzzleState::Play, false);
    // The diagonal of this picture holds its three red gems: (0, 0), (1, 1) and (2, 2). Each gets
    // a multiplier of 2 owned by player 0.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(board->GetGridCell(i, i)->block->SetGemModifier(GemModifier::Multiplier, 2, std::any(), nullptr, 0,
                                                                    false, true));
    }
    // Three gems are asked for and the board has exactly three red ones, so the random pick must
    // take them all and the result is the same on every run.
    board->StealRandomGems(1, 3, GemType::Red, ScriptTriggerType::ActiveAbility);
    // Leaving UsingAbility is not enough on its own; the count of blocks being destroyed must be
    // back at zero too, so that nothing is still running when the effects are read.
    ASSERT_TRUE(world.StepUntil(
        [&] { return driver->GetPuzzleState() != PZGame::PuzzleState::UsingAbility && driver->destroyBlockCount == 0; },
        600));
    EXPECT_EQ(seen.Cells(), (std::vector<std::string>{"0,0", "1,1", "2,2"}));
    PZGameBlock* stolen = board->GetGridCell(0, 0)->block.Get();
    EXPECT_EQ(stolen->ownerPlayerIndex(), 1);
    // False means that nothing changed, since player 1 already owns the gem. The number of
    // recorded effects staying at 3 shows that no second effect was started.
    EXPECT_FALSE(stolen->SetGemOwner(1));
    EXPECT_EQ(seen.Cells().size(), 3u);
}

// The countdown shows a countdown's turns, and a submission's count while it has one, in the font
// material of the side it acts on; the multiplier's number shows only where its picture cannot
// carry it, coloured by that side.
TEST_F(ClassicBoardPresentation, TheGemsNumbersShowByKindInTheColoursOfTheSideTheyActOn) {
    // Countdown and multiplier act on their owner, submission on the opponent. A submission owned
    // by side 1 therefore acts on side 0 and takes the player's material.
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Countdown", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red"},
      {"GemModifierID": "Submission", "AffectedPlayer": "Opponent", "ValidGemIDs": "Gem_Red"},
      {"GemModifierID": "Multiplier", "AffectedPlayer": "Owner", "ValidGemIDs": "Gem_Red",
       "Texture1": "Mods/Mult_<multiplier>", "Texture2": "Mods/MultEnemy_<multiplier>"}])");
    PZGameBoard* board = BoardFromPicture("R");
    PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    const auto label = [&](const char* name) {
        Engine::GameObject* go = Engine::GameObject::Create(name, gem->transform());
        go->AddComponent<Engine::RectTransform>();
        return go->AddComponent<Engine::Text>();
    };
    gem->countdownLabel = label("Countdown");
    gem->counterLabel = label("Counter");
    // The materials are plain names here, so the checks below can tell which one was chosen by
    // comparing text.
    gem->countdownMat_Both = "Both";
    gem->countdownMat_Player = "Player";
    gem->countdownMat_Enemy = "Enemy";
    struct Case {
        GemModifier modifier;
        int param;
        int owner;
        bool picturesLoad;
        const char* countdown; // nullptr: hidden
        const char* material;
        const char* counter;   // nullptr: hidden
        Engine::Color counterColour;
    };
    // Fills the colour of the cases whose counter is hidden; it is never compared there.
    const Engine::Color none{1, 1, 1, 1};
    // Owner 0 gives the player's material, owner 1 the enemy's and -1 the one for both, with
    // submission turned round. A submission with a count of 0 hides its number but still gets the
    // material. The multiplier's number appears only in the last three cases, where no picture
    // loads.
    const Case cases[] = {
        {GemModifier::Countdown, 4, 0, true, "4", "Player", nullptr, none},
        {GemModifier::Countdown, 2, 1, true, "2", "Enemy", nullptr, none},
        {GemModifier::Countdown, 3, -1, true, "3", "Both", nullptr, none},
        {GemModifier::Submission, 4, 1, true, "4", "Player", nullptr, none},
        {GemModifier::Submission, 0, 1, true, nullptr, "Player", nullptr, none},
        {GemModifier::Multiplier, 3, 0, true, nullptr, "Player", nullptr, none},
        {GemModifier::Multiplier, 3, 0, false, nullptr, "Player", "3", PZGameBlock::ownerMultiplierColor},
        {GemModifier::Multiplier, 3, 1, false, nullptr, "Enemy", "3", PZGameBlock::opponentMultiplierColor},
        {GemModifier::Multiplier, 3, -1, false, nullptr, "Both", "3", PZGameBlock::bothMultiplierColor},
    };
    for (const Case& c : cases) {
        if (c.picturesLoad) {
            PicturesLoad();
        } else {
            // Returns no sprite for any path, which makes the multiplier fall back to showing its
            // number as text.
            PZGameGemModifierIcon::spriteSource = [](const std::string&) { return std::shared_ptr<Engine::Sprite>(); };
        }
        const std::string name = std::string(Engine::EnumToString(c.modifier)) + " " + std::to_string(c.param) +
                                 " owner " + std::to_string(c.owner);
        // The same gem serves all the cases, so the modifier of the previous one is taken off
        // first.
        gem->SetGemModifier(GemModifier::None, std::any(), std::any(), nullptr, -1, true, true);
        // The owner is set separately because SetGemModifier below is passed -1, which leaves the
        // gem's present owner in place.
        gem->SetOwnerPlayerIndex(c.owner);
        ASSERT_TRUE(gem->SetGemModifier(c.modifier, c.param, std::any(), nullptr, -1, true, true)) << name;
        EXPECT_EQ(gem->countdownLabel->gameObject()->activeSelf(), c.countdown != nullptr) << name;
        if (c.countdown) {
            EXPECT_EQ(gem->countdownLabel->text(), c.countdown) << name;
        }
        // Checked for hidden labels as well: the material is set whether or not the number shows.
        EXPECT_EQ(gem->countdownLabel->material, c.material) << name;
        EXPECT_EQ(gem->counterLabel->gameObject()->activeSelf(), c.counter != nullptr) << name;
        if (c.counter) {
            EXPECT_EQ(gem->counterLabel->text(), c.counter) << name;
            // Red, green and blue are compared and alpha is left out, so a fade would not fail the
            // case.
            const Engine::Color colour = gem->counterLabel->color();
            EXPECT_TRUE(colour.r == c.counterColour.r && colour.g == c.counterColour.g && colour.b == c.counterColour.b)
                << name;
        }
    }
}

namespace {
// A low-end device for the test's length.
struct LowEndDevice {
    // The old value is stored in the initialiser, which runs before the body overwrites the flag.
    LowEndDevice() : was(OrvCore::OrvLODManager::forceLowEndDevice) { OrvCore::OrvLODManager::forceLowEndDevice = true; }
    ~LowEndDevice() { OrvCore::OrvLODManager::forceLowEndDevice = was; }
    bool was;
};

// Compares channel by channel with a small tolerance, because the expected colours are products
// such as 0.5 * 0.75 and need not be exact in floating point. The text names the failing step.
void ExpectColour(Engine::Color got, Engine::Color want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-4f) << what;
}
} // namespace

// The gem picture's red says lit or dimmed and keeps its other channels; the listed images take
// their first colours times the fade and the side's tint; the other side's view takes the board's
// opponent material.
TEST_F(ClassicBoardPresentation, TheColourUpdateFlagsThePictureAndTintsTheListedImages) {
    PZGameBoard* board = BoardFromPicture("RG");
    board->opponentGemMaterial = "Opponent";
    PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    const auto image = [&](const char* name, Engine::Color colour) {
        Engine::Image* made = Engine::GameObject::Create(name, gem->transform())->AddComponent<Engine::Image>();
        made->SetColor(colour);
        return made;
    };
    // Four different channel values, so that a change to the wrong channel would be noticed.
    gem->blockImage = image("Picture", {0.2f, 0.5f, 0.6f, 0.8f});
    Engine::Image* tinted = image("Tinted", {1, 0.5f, 1, 1});
    gem->imagesToColorize = {tinted};
    // The remembered first colours belong to the earlier list. Clearing them makes the gem take
    // them again from the image just listed, so that later tints start from its 1, 0.5, 1, 1.
    gem->origColorsOfImagesToColorize.reset();
    PZGameGridCell* cell = board->GetGridCell(0, 0);

    board->isUserActiveTurn = false;
    cell->SetFaded(true);
    // The red channel is replaced, not multiplied: 0.2 becomes 0.3 as the mark for dimmed. Green,
    // blue and alpha stay as they were set.
    ExpectColour(gem->blockImage->color(), {0.3f, 0.5f, 0.6f, 0.8f}, "dimmed, the rest kept");
    EXPECT_EQ(gem->blockImage->material, "");
    // The fade takes in alpha too: 1 * 0.4 = 0.4 and 0.5 * 0.4 = 0.2, with alpha falling from 1 to
    // 0.4.
    ExpectColour(tinted->color(), {0.4f, 0.2f, 0.4f, 0.4f}, "faded: 0.4 on every channel");
    // The faded flag is still set at this point, so the highlight has to win over it and bring
    // back the first colours in full.
    cell->SetHighlighted(true);
    ExpectColour(tinted->color(), {1, 0.5f, 1, 1}, "a highlighted cell does not fade");
    gem->PlayAISelectedTween(true);
    EXPECT_FLOAT_EQ(gem->blockImage->color().r, 1.0f) << "the computer's pick is lit";

    // Declared here and not at the top, so the device counts as low-end for the flip alone.
    LowEndDevice lowEnd;
    board->FlipGems(1);
    // The board and the gem each report flipping on their own, and both have to be done before the
    // colours are final.
    ASSERT_TRUE(world.StepUntil([&] { return !board->IsFlippingGems() && !gem->IsFlippingGem(); }, 120));
    EXPECT_FLOAT_EQ(gem->playerTurnColorScale, 0.75f);
    EXPECT_EQ(gem->blockImage->material, "Opponent");
    // Calculated from the first colours again and not from the last shown ones: 0.5 * 0.75 =
    // 0.375. Unlike the fade, the side's tint leaves alpha at 1.
    ExpectColour(tinted->color(), {0.75f, 0.375f, 0.75f, 1}, "the other side's view darkens, alpha kept");
}

// The game's gem: its mask shows the mask sprite, its submission mark shows exactly with that
// modifier, the computer's pick grows the picture and lets it go, and a gem set to shrink goes
// away over a second.
TEST_F(ClassicBoardPresentation, TheGamesGemShowsItsMaskItsMarkAndTheComputersPick) {
    // The real gem template is used here because the mask, the submission mark and the pick's
    // tweens are parts of it; the templates must be registered before it can be loaded.
    ClassicBattleGame::RegisterTemplates();
    PZGameBoard* board = MakeBoard(2, 1, true);
    board->gemPrefab = Engine::Resources::Load("Prefabs_Classic/Battle/Gem")->GetComponent<PZGameBlock>();
    PZGameBlock* gem = board->SpawnBlock(0, 0, 0, 0, std::nullopt, GemType::Red, false);
    ASSERT_NE(gem, nullptr);
    gem->FinishFalling();
    ASSERT_TRUE(gem->gemFXMaskImage && gem->submissionModifier && gem->countdownLabel);
    // The references inside a spawned gem must lead to its own children. One still leading into
    // the template would change the shared picture and not this gem's.
    EXPECT_TRUE(gem->gemFXMaskImage->transform()->IsChildOf(gem->transform())) << "the gem's own copy";
    // The mask's sprite is stored first and reaches the image only when SetupSprite runs.
    gem->gemFXMaskSprite = Engine::Sprite::Create("Mask", {8, 8});
    gem->SetupSprite();
    EXPECT_EQ(gem->gemFXMaskImage->sprite(), gem->gemFXMaskSprite);
    EXPECT_FALSE(gem->submissionModifier->activeSelf());
    // Submission with a count of 2 shows both the mark and the number; taking the modifier off has
    // to hide both again.
    ASSERT_TRUE(gem->SetGemModifier(GemModifier::Submission, 2, std::any(), nullptr, 1, true, true));
    EXPECT_TRUE(gem->submissionModifier->activeSelf());
    EXPECT_TRUE(gem->countdownLabel->gameObject()->activeSelf());
    gem->SetGemModifier(GemModifier::None, std::any(), std::any(), nullptr, -1, true, true);
    EXPECT_FALSE(gem->submissionModifier->activeSelf());
    EXPECT_FALSE(gem->countdownLabel->gameObject()->activeSelf());

    Engine::Transform* picture = gem->blockImage->transform();
    gem->PlayAISelectedTween(true);
    // The play count shows that the show tween was started once. The scale is read after 0.3
    // seconds, when the growth to 1.15 has finished.
    EXPECT_EQ(gem->matchSelectedShowTween->timesPlayed, 1);
    world.StepSeconds(0.3f);
    EXPECT_NEAR(picture->localScale().x, 1.15f, 1e-3f) << "the copy's own picture grows";
    // Letting go plays a separate tween, counted on its own, which brings the picture back to
    // scale 1.
    gem->PlayAISelectedTween(false);
    world.StepSeconds(0.3f);
    EXPECT_NEAR(picture->localScale().x, 1.0f, 1e-3f);
    EXPECT_EQ(gem->matchSelectedHideTween->timesPlayed, 1);

    // The reference does not keep the gem alive, so it can be used to see when the object is
    // really gone; the plain pointer could not tell.
    Engine::Ref<PZGameBlock> held(gem);
    // Has to be set before DestroyBlock, which then shrinks the gem over time instead of removing
    // it at once.
    gem->TestShrinkGem = true;
    gem->DestroyBlock(nullptr, -1, nullptr, PZGameBlock::DestroyType::Ability, false);
    world.StepSeconds(0.5f);
    ASSERT_TRUE(held) << "still shrinking";
    EXPECT_LT(held->transform()->localScale().x, 1.0f);
    // Together with the first half second this makes 1.2 seconds, past the one second that the
    // shrinking takes.
    world.StepSeconds(0.7f);
    EXPECT_FALSE(held) << "gone once shrunk";
}

// Colour and size helpers of the gem.
TEST_F(ClassicBoardPresentation, GemColoursBlendAndMatchByTheirBits) {
    ExpectColour(PZGameBlock::GetTweenedColor(GemType::Red, GemType::Red, 0.7f), PZGameBlock::GetBlockColor(GemType::Red),
                 "one colour");
    const Engine::Color red = PZGameBlock::GetBlockColor(GemType::Red);
    const Engine::Color blue = PZGameBlock::GetBlockColor(GemType::Blue);
    // The blend is a straight line, so a position of 1.5 goes half the distance beyond blue. A
    // channel may leave the range from 0 to 1, while alpha is expected to stay 1.
    ExpectColour(PZGameBlock::GetTweenedColor(GemType::Red, GemType::Blue, 1.5f),
                 {red.r + (blue.r - red.r) * 1.5f, red.g + (blue.g - red.g) * 1.5f, red.b + (blue.b - red.b) * 1.5f, 1},
                 "past the end: not clamped");
    // A gem type may combine the bits of several colours; red and blue together give a single
    // index, 2.
    EXPECT_EQ(PZGameBlock::GetBlockColorIndex(GemType(int(GemType::Red) | int(GemType::Blue))), 2);
    for (GemType white : {GemType::Rainbow, GemType::Loot, GemType::None}) {
        ExpectColour(PZGameBlock::GetBlockColor(white), {1, 1, 1, 1}, Engine::EnumToString(white));
    }
    using M = PZGameBlock::BlockColorMatchType;
    struct Case {
        GemType block, tile;
        M type;
        bool match;
    };
    // MatchAll asks whether the block has all the tile's colours, so it depends on direction: a
    // rainbow block covers red, but a red one does not cover rainbow. MatchAny needs one shared
    // colour and works both ways, and ExactMatch wants the two types equal.
    for (const Case& c : {Case{GemType::Rainbow, GemType::Red, M::MatchAll, true},
                          Case{GemType::Red, GemType::Rainbow, M::MatchAll, false},
                          Case{GemType::Rainbow, GemType::Red, M::MatchAny, true},
                          Case{GemType::Red, GemType::Rainbow, M::MatchAny, true},
                          Case{GemType::Rainbow, GemType::Red, M::ExactMatch, false},
                          Case{GemType::Red, GemType::Rainbow, M::ExactMatch, false}}) {
        EXPECT_EQ(PZGameBlock::DoBlockColorsMatch(c.block, c.tile, c.type), c.match)
            << Engine::EnumToString(c.block) << " " << Engine::EnumToString(c.tile) << " " << int(c.type);
    }

    PZGameBoard* board = BoardFromPicture("R");
    PZGameBlock* gem = board->GetGridCell(0, 0)->block.Get();
    Engine::GameObject* picture = Engine::GameObject::Create("Picture", gem->transform());
    auto* rect = picture->AddComponent<Engine::RectTransform>();
    gem->blockImage = picture->AddComponent<Engine::Image>();
    // The flag picks between two picture sizes, 60 when true and 64 when false.
    gem->UpdateGemSize(true);
    EXPECT_FLOAT_EQ(rect->rect().width, 60);
    gem->UpdateGemSize(false);
    EXPECT_FLOAT_EQ(rect->rect().height, 64);
    // The sprite's scale is the gem's scale times the picture's, axis by axis: 2 * 0.5 = 1 and 2 *
    // 3 = 6.
    gem->transform()->SetLocalScale({2, 2, 1});
    picture->transform()->SetLocalScale({0.5f, 3, 1});
    EXPECT_FLOAT_EQ(gem->GetSpriteScale().x, 1);
    EXPECT_FLOAT_EQ(gem->GetSpriteScale().y, 6);
}

TEST_F(ClassicBoardPresentation, RendererBoundsLeaveOutTheListedTypesAndObjects) {
    Engine::GameObject* root = Engine::GameObject::Create("Root");
    // Makes a 2 x 2 quad under the root, so its edges lie one unit to each side of the given
    // place.
    const auto quad = [&](const char* name, Engine::Vector3 at) {
        Engine::GameObject* go = Engine::GameObject::Create(name, root->transform());
        go->transform()->SetPosition(at);
        go->AddComponent<Engine::SpriteQuad>()->size = {2, 2};
        return go;
    };
    quad("Left", {-10, 0, 0});
    Engine::GameObject* right = quad("Right", {10, 0, 0});
    Engine::GameObject* line = Engine::GameObject::Create("Line", root->transform());
    // The line stands at x 0 and reaches from y 30 to 40, far above the quads, so the upper edge
    // of the bounds tells whether it was counted.
    line->AddComponent<Engine::LineRenderer>()->SetPositions({{0, 30, 0}, {0, 40, 0}});
    const std::set<std::type_index> lines{std::type_index(typeid(Engine::LineRenderer))};
    const std::set<const Engine::GameObject*> rightOne{right};
    struct Case {
        const std::set<std::type_index>* types;
        const std::set<const Engine::GameObject*>* objects;
        float minX, maxX, maxY;
    };
    // The quads cover x from -11 to -9 and from 9 to 11. Without the line the top falls from 40 to
    // 1; without the right quad the line at x 0 becomes the right edge; without both only the left
    // quad remains, from -11 to -9. A null set leaves nothing out.
    const Case cases[] = {
        {nullptr, nullptr, -11, 11, 40},
        {&lines, nullptr, -11, 11, 1},
        {nullptr, &rightOne, -11, 0, 40}, // the line stands at x 0
        {&lines, &rightOne, -11, -9, 1},
    };
    for (const Case& c : cases) {
        const Engine::Bounds b = PZGame::GetRendererBoundsRecursive(root->transform(), c.types, c.objects, false);
        EXPECT_FLOAT_EQ(b.min().x, c.minX);
        EXPECT_FLOAT_EQ(b.max().x, c.maxX);
        EXPECT_FLOAT_EQ(b.max().y, c.maxY);
    }
}

TEST_F(ClassicBoardPresentation, EachGemPictureKeepsItsOwnTimeOffsetAcrossRebuilds) {
    std::vector<GemMeshModifier*> pictures;
    for (const char* name : {"First", "Second"}) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
        go->AddComponent<Engine::Image>();
        pictures.push_back(go->AddComponent<GemMeshModifier>());
    }
    std::vector<float> offsets;
    for (GemMeshModifier* picture : pictures) {
        float seen = -1;
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            // Three vertices: the first and last stay at the centre and must get the same depth,
            // which shows that the offset belongs to the picture and not to the vertex. The second
            // is a corner, 32 / 64 = 0.5.
            std::vector<Engine::UIVertex> mesh(3);
            mesh[1].position = {32, 32, 0};
            picture->ModifyMesh(mesh);
            EXPECT_GE(mesh[0].position.z, 0.0f);
            EXPECT_LE(mesh[0].position.z, 100.0f);
            EXPECT_EQ(mesh[0].position.z, mesh[2].position.z);
            EXPECT_FLOAT_EQ(mesh[1].uv1.x, 0.5f) << "the corner is half the picture from its centre";
            if (rebuild == 1) {
                EXPECT_EQ(mesh[0].position.z, seen) << "a rebuild keeps the offset";
            }
            // Kept from the first rebuild for the check in the second, since a new offset on each
            // rebuild would make the animation jump.
            seen = mesh[0].position.z;
        }
        offsets.push_back(seen);
    }
    // Two pictures with the same offset would animate in step; each one's offset is drawn
    // separately from the range of 0 to 100.
    EXPECT_NE(offsets[0], offsets[1]) << "each picture draws its own";
}

TEST_F(ClassicBoardPresentation, ParticlesRunOnAtTimeScaleZero) {
    MakeBoard(3, 3, true);
    PZGame* driver = PZGame::Instance();
    Engine::GameObject* go = Engine::GameObject::Create("Sparks");
    Engine::ParticleEffect* sparks = go->AddComponent<Engine::ParticleEffect>();
    Engine::ParticleEffect* trail = Engine::GameObject::Create("Trail", go->transform())->AddComponent<Engine::ParticleEffect>();
    // Each particle has a place and a lifetime. The one with 0.05 seconds must run out during the
    // test, and the one with 10 must outlast it.
    sparks->particles = {{{0, 0, 0}, 0.05f}, {{0, 0, 0}, 10.0f}};
    world.Step(2);
    // From here on only the driver can move the effect forward, since the game's own time no
    // longer advances.
    Engine::Time::SetTimeScale(0);
    // Only the parent is handed over; the trail is its child and has to be carried along with the
    // same time.
    driver->RunParticleSystems({Engine::Ref<Engine::ParticleEffect>(sparks)});
    world.Step(30);
    EXPECT_GT(sparks->time, 0.25f) << "the effect ran while the game's time stood still";
    EXPECT_FLOAT_EQ(trail->time, sparks->time) << "with its children";
    EXPECT_EQ(sparks->particles.size(), 1u) << "the short-lived particle has gone";
}

TEST_F(ClassicBoardPresentation, TheEditorsTextGoesThroughTheClipboard) {
    // Two separate boards: text set on one and read from the other shows that it is kept in the
    // clipboard and not in the object.
    EditorBoard one;
    EditorBoard other;
    one.SetText("RGB/GBR");
    EXPECT_EQ(other.GetText(), "RGB/GBR");
    // Empty text must replace what was there and not be ignored, and it also leaves the clipboard
    // empty for the tests that follow.
    other.SetText("");
    EXPECT_EQ(one.GetText(), "");
}

} // namespace
