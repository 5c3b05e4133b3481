/*
 * Assembles the level scene in code and tells the journey log how the board came out. A request
 * kept in two statics names the level and the mode; BuildLevelScene takes it, has BuildBoardScene
 * make the camera, effects, HUD, canvas, board and driver, and then adds the host. Block and cell
 * templates are registered under resource paths first, because the board's prefabs are loaded back
 * through those paths. The order of creation matters throughout: the board stays inactive until
 * its fields are filled, and the driver comes after it. The remaining methods answer the star
 * thresholds and log the board after set-up and after a shuffle.
 */
#include "collapse/levelgame/GXGame.h"

#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/levelgame/EffectTemplates.h"

#include "collapse/board/blocks/GXGameBlock.h"

#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/LevelHud.h"
#include "collapse/levelgame/ObstacleTemplates.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "core/data/TileDataManager.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace GXProto {

// Returned by reference, so a caller can set the request or clear it through the same call; empty
// means that no level has been asked for.
std::optional<int>& GXGame::Requested() {
    static std::optional<int> level;
    return level;
}
bool& GXGame::RequestedSwap() {
    static bool swap = false;
    return swap;
}

namespace {

// A block of 54 centred on a cell of 64 leaves a rim of 5 units of the cell's plate on each side.
constexpr float kCellSize = 64;
constexpr float kBlockSize = 54;

// A block's display object: a picture the colour of its gem (the block sets it).
Engine::GameObject* MakeBlockObject(const std::string& name) {
    Engine::GameObject* root = Engine::GameObject::Create(name);
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({kBlockSize, kBlockSize});
    root->AddComponent<Engine::Image>();
    return root;
}

// The level scene's block and cell templates, by resource path.
void RegisterLevelTemplates() {
    const GemType types[] = {GemType::Black,
                             GemType::Red,
                             GemType::Blue,
                             GemType::Green,
                             GemType::Yellow,
                             GemType::Purple,
                             GemType::White,
                             GemType::Loot,
                             GemType::Power_ClearVertical,
                             GemType::Power_ClearHorizontal,
                             GemType::Power_ClearArea,
                             GemType::Power_ClearBlack,
                             GemType::Power_ClearRed,
                             GemType::Power_ClearBlue,
                             GemType::Power_ClearGreen,
                             GemType::Power_ClearYellow,
                             GemType::Power_ClearPurple,
                             GemType::Power_ClearWhite,
                             GemType::Item,
                             GemType::Chest};
    // Each type listed gets a template path of its own, built from the enum's name: GemType::Red
    // is found under "Prefabs_GX/Battle/Blocks/Block_Red". A type added to the enum gets no
    // template from this loop until it is added to the list as well.
    for (GemType type : types) {
        const std::string name = "Block_" + Engine::EnumToString(type);
        const std::string path = "Prefabs_GX/Battle/Blocks/" + name;
        // Building a second level scene runs this function again; a path that already has its
        // template is left alone.
        if (!Engine::Resources::HasTemplate(path)) {
            // The type and the name are captured by value, since the maker can run long after this
            // loop's variables have gone.
            Engine::Resources::RegisterTemplate(path, [type, name] {
                Engine::GameObject* root = MakeBlockObject(name);
                // The item piece needs its own block class and has its block type set here; the
                // other types differ only in the gem type they carry.
                if (type == GemType::Item) {
                    auto* item = root->AddComponent<GXGameBlockItem>();
                    item->gemType = type;
                    item->blockType = PZGameBlock::BlockType::Item;
                } else {
                    root->AddComponent<GXGameBlock>()->gemType = type;
                }
                return root;
            });
        }
    }
    if (!Engine::Resources::HasTemplate("Prefabs_GX/Battle/Blocks/Block")) {
        // The plain block sets no gem type. BuildBoardScene hands this one to the board as its
        // general gem prefab.
        Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/Block", [] {
            Engine::GameObject* root = MakeBlockObject("Block");
            root->AddComponent<GXGameBlock>();
            return root;
        });
    }
    if (!Engine::Resources::HasTemplate("Prefabs_GX/Battle/GridCells/GridCell1")) {
        Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/GridCells/GridCell1", [] {
            // The cell's plate takes the pointer; its block sits on it.
            Engine::GameObject* root = Engine::GameObject::Create("GridCell1");
            auto* rect = root->AddComponent<Engine::RectTransform>();
            rect->SetSizeDelta({kCellSize, kCellSize});
            auto* plate = root->AddComponent<Engine::Image>();
            plate->SetColor({0.16f, 0.18f, 0.24f, 1.0f});
            // The grid cell component is added within the argument, so the outline is attached to
            // a cell that already has its rect and plate.
            AddCellOutline(*root->AddComponent<PZGameGridCell>(), kCellSize);
            return root;
        });
    }
    RegisterObstacleTemplates(kBlockSize, kCellSize);
}
} // namespace

std::optional<int> GXGame::RequestedLevel() { return Requested(); }

void GXGame::BuildLevelScene() {
    // With no request pending the scene is built for level 0.
    const int level = Requested().value_or(0);
    const bool swap = RequestedSwap();
    // The level request is used up here, after it has been read, so a later build does not repeat
    // it. The swap flag is not reset and holds until it is set again.
    Requested().reset();
    BuildBoardScene(level, swap);
    // The level's banner, which also announces the board's shuffles.
    TempAbilityHelp::Get();
    // The host is made last, when the registry, board and driver it works with already exist.
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    BuildLevelSceneHost(game, level);
}

void GXGame::BuildBoardScene(int level, bool swap) {
    // This has to come before the two Resources::Load calls further down, whose results are used
    // without a null check.
    RegisterLevelTemplates();
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    Engine::Camera* boardCamera = cameraObject->AddComponent<Engine::Camera>();
    cameraObject->AddComponent<PZGameCamera>();
    BattleVFXController* effects = Engine::GameObject::Create("BattleVFXController")->AddComponent<BattleVFXController>();
    // Both of the effects controller's cameras are the board's one camera, so puzzle effects and
    // interface particles share the same view.
    effects->puzzleCam = boardCamera;
    effects->uiParticleCam = boardCamera;
    auto* top = Engine::GameObject::Create("BattleTopPanel")->AddComponent<BattleTopPanel>();
    auto* goals = Engine::GameObject::Create("BattleGoalPanel")->AddComponent<BattleGoalPanel>();
    BuildLevelHud(boardCamera, top, goals);
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<SharedSpritesHolderGX>();
    FillObstacleTables(*holder);
    FillEffectTemplates(*holder, *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
    // The board's canvas is the driver's object: the board sits at the middle of the screen, its
    // cells take the pointer, and the level's pre-render draws through this canvas.
    Engine::GameObject* canvasObject = Engine::GameObject::Create("PZGame");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::GraphicRaycaster>();
    auto* background = Engine::GameObject::Create("BoardBackground", canvasObject->transform());
    auto* backgroundRect = background->AddComponent<Engine::RectTransform>();
    // Anchors at opposite corners with a size delta of zero stretch the picture over the whole
    // canvas, whatever the screen's size.
    backgroundRect->SetAnchorMin({0, 0});
    backgroundRect->SetAnchorMax({1, 1});
    backgroundRect->SetSizeDelta({0, 0});
    auto* backgroundImage = background->AddComponent<Engine::Image>();
    backgroundImage->SetColor({0.05f, 0.06f, 0.1f, 1.0f});
    // The backdrop is only a picture; as a raycast target it could take pointer events meant for
    // other elements.
    backgroundImage->raycastTarget = false;
    // A full-screen catcher behind the board: while a power picks cells, a click beside the board
    // reaches the board's callback.
    Engine::GameObject* catcherObject =
        Engine::GameObject::Create("BackgroundClickDetector", canvasObject->transform());
    // The catcher is made after the backdrop and before the board, which places it between the two
    // among the canvas's children. Changing the order of creation would change what covers what.
    auto* catcherRect = catcherObject->AddComponent<Engine::RectTransform>();
    catcherRect->SetAnchorMin({0, 0});
    catcherRect->SetAnchorMax({1, 1});
    catcherRect->SetSizeDelta({0, 0});
    auto* catcher = catcherObject->AddComponent<Engine::Image>();
    catcher->SetColor({0, 0, 0, 0.75f});
    auto* catcherButton = catcherObject->AddComponent<Engine::Button>();
    // Without a transition the button does not tint the full-screen picture when it is hovered
    // over or pressed.
    catcherButton->transition = Engine::Selectable::Transition::None;
    Engine::GameObject* boardObject = Engine::GameObject::Create("GXGameBoard", canvasObject->transform());
    // Built inactive: the board's creation step fixes up the templates it is given here.
    boardObject->SetActive(false);
    boardObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
    auto* levelBoard = boardObject->AddComponent<GXGameBoard>();
    PZGameBoard* board = levelBoard;
    levelBoard->backgroundClickDetector = catcher;
    // The catcher starts switched off and without a callback, so it takes no clicks until the
    // board enables it. The 0.75 matches the alpha its colour was given above.
    levelBoard->EnableBackgroundClickDetector(false, nullptr, 0.75f);
    // The listener holds an engine reference rather than the raw pointer and tests it on each
    // click, so a click that comes after the board has gone does nothing.
    catcherButton->onClick.AddListener([ref = Engine::Ref<GXGameBoard>(levelBoard)] {
        if (ref) {
            ref->OnBackgroundClick();
        }
    });
    // Screens narrower than 9:16 shrink the board to fit their width.
    boardObject->AddComponent<ScaleGameBoardForThinScreens>();
    // The cells' backgrounds and borders draw together, beneath the cells, from two layers.
    for (auto* layer : {&board->backgroundParent, &board->edgeParent}) {
        // The loop runs over the addresses of the board's two layer fields: comparing the address
        // picks the object's name, and the assignment below stores the new object in that same
        // field.
        Engine::GameObject* go =
            Engine::GameObject::Create(layer == &board->edgeParent ? "EdgeLayer" : "BackgroundLayer", boardObject->transform());
        go->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, 0});
        *layer = go;
    }
    // Nine cells at a spacing of 68 span 8 * 68 + 64 = 608 units, with a gap of 4 between
    // neighbouring 64-unit cells.
    board->gridWidth = 9;
    board->gridHeight = 9;
    board->gridCellSpacing = {68, 68};
    board->gemPrefab = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block")->GetComponent<PZGameBlock>();
    board->defaultGridCellPrefab =
        Engine::Resources::Load("Prefabs_GX/Battle/GridCells/GridCell1")->GetComponent<PZGameGridCell>();
    // The same run seed and level give the same rule seed: run seed 7 on level 12 gives 7012.
    // Levels 0 to 999 keep clear of the seeds of the next run seed, which begin at 8000 here.
    board->SetRuleSeed(Engine::Random::RunSeed() * 1000 + level);
    // Waking the board starts its creation step, so the layers, grid size, prefabs and seed must
    // all be assigned above this line.
    boardObject->SetActive(true);
    // The driver takes the source it plays its own sounds on when it wakes.
    canvasObject->AddComponent<Engine::AudioSource>();
    PZGame* driver = canvasObject->AddComponent<PZGame>();
    // The mode comes from the swap request: swapping two gems to match three, or else tapping one
    // gem in a group of at least two.
    driver->gameMode = swap ? PZGame::GameMode::Swap2ToMatch3 : PZGame::GameMode::Tap1ToMatch2;
    driver->matchSound = Engine::AudioClip::Named("SFX_Gem_Match");
    driver->noMatchSound = Engine::AudioClip::Named("SFX_Gem_NoMatch");
    driver->gemFallSound = Engine::AudioClip::Named("SFX_Gem_Fall");
    driver->GemsDropSound = Engine::AudioClip::Named("SFX_Gems_Drop");
    driver->gemBounceSound = Engine::AudioClip::Named("SFX_Gem_Bounce");
}

std::vector<int> GXGame::GetStarScores(int) {
    // The override counts only when its flag is set and its list has entries; a set flag with an
    // empty list still gives the default thresholds. The level argument plays no part in the
    // answer.
    if (const GXGameBoard* board = GXGameBoard::Instance();
        board && board->useOverrideStarScores && !board->overrideStarScores.empty()) {
        return board->overrideStarScores;
    }
    return {10000, 20000, 30000};
}

void GXGame::OnBoardSetUp() {
    // The driver is asked for only after HasInstance confirms it; if either the driver or the
    // board is absent, nothing is logged.
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    PZGameBoard* board = PZGameBoard::Instance();
    if (!driver || !board) {
        return;
    }
    const std::string level = std::to_string(driver->GetLevelIndex());
    // A level error is logged ahead of the start line and does not stop the rest, so the log still
    // shows the board that was set up.
    if (!driver->levelError.empty()) {
        Engine::Journey::Log("board level error level=" + level + " " + driver->levelError);
    }
    // The run seed is logged with the level index and the grid's size, which together identify the
    // board when a run is to be repeated.
    Engine::Journey::Log("board level start level=" + level + " seed=" + std::to_string(Engine::Random::RunSeed()) +
                         " cols=" + std::to_string(board->gridWidth) + " rows=" + std::to_string(board->gridHeight));
    Engine::Journey::Log("board level grid setup " + board->Picture());
    Engine::Journey::Log("board level outline " + board->OutlinePicture());
}

void GXGame::OnShuffleDone() {
    // Logs the board's picture as it stands after the shuffle, to be compared with the one logged
    // at set-up; without a board it does nothing.
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        Engine::Journey::Log("board level shuffled " + board->Picture());
    }
}

} // namespace GXProto
