// The content of the classic battle scene, built for a "classic" mode step.
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicBattleHud.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/board/presentation/BoardPresentation.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
constexpr const char* kGemTemplate = "Prefabs_Classic/Battle/Gem";
constexpr float kCellPitch = 28.0f;

// The gem: its picture and counter label; the board's tween groups hang under it.
void RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kGemTemplate)) {
        Engine::Resources::RegisterTemplate(kGemTemplate, [] {
            Engine::GameObject* root = Engine::GameObject::Create("Gem");
            Engine::GameObject* image = Engine::GameObject::Create("GemImage", root->transform());
            image->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
            Engine::Image* picture = image->AddComponent<Engine::Image>();
            Engine::GameObject* counter = Engine::GameObject::Create("Counter", root->transform());
            counter->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 32});
            Engine::TextLabel* label = counter->AddComponent<Engine::Text>();
            PZGameBlock* block = root->AddComponent<PZGameBlock>();
            block->blockImage = picture;
            block->counterLabel = label;
            return root;
        });
    }
    // Six springs (one a colour), the bounce and the shake: stand-ins whose plays the gem counts.
    static const char* kTweens[] = {"GemSpring_Black", "GemSpring_Red",    "GemSpring_Blue", "GemSpring_Green",
                                    "GemSpring_Yellow", "GemSpring_Purple", "BounceTween",    "ShakeTween"};
    for (const char* name : kTweens) {
        const std::string path = std::string("Prefabs_Classic/Battle/") + name;
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, [name] { return Engine::GameObject::Create(name); });
        }
    }
}

Engine::Ref<Engine::GameObject> Template(const std::string& name) {
    return Engine::Resources::Load("Prefabs_Classic/Battle/" + name);
}
} // namespace

void ClassicBattleGame::BuildScene() {
    RegisterTemplates();
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    if (!PlayerControlTypeManager::HasInstance()) {
        Engine::GameObject::Create("PlayerControlTypeManager")->AddComponent<PlayerControlTypeManager>();
    }
    // The board camera looks at the board from in front of it; taps reach the cells' colliders.
    Engine::GameObject* cameraObject = Engine::GameObject::Create("PZGameCamera");
    cameraObject->transform()->SetPosition({0, 0, -100});
    Engine::Camera* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->depth = 1;
    cameraObject->AddComponent<PZGameCamera>();
    cameraObject->AddComponent<Engine::PhysicsRaycaster>();
    if (!SharedSpritesHolder::HasInstance()) {
        SharedSpritesHolder* holder =
            Engine::GameObject::Create("SharedSpritesHolder")->AddComponent<SharedSpritesHolder>();
        for (const char* colour : {"Black", "Red", "Blue", "Green", "Yellow", "Purple", "Loot", "Rainbow"}) {
            holder->GemSpritesIcon.push_back(Engine::Sprite::Create(std::string("Gem_") + colour + "_Icon", {64, 64}));
            holder->GemSpritesBlank.push_back(Engine::Sprite::Create(std::string("Gem_") + colour, {64, 64}));
            holder->GemSpritesFXMask.push_back(Engine::Sprite::Create("Gem_FXMask", {64, 64}));
        }
    }
    Engine::GameObject::Create("ParticleCanvasController")->AddComponent<ParticleCanvasController>();
    Engine::GameObject::Create("BattleHudAbilityEffectsController")->AddComponent<BattleHudAbilityEffectsController>();
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    AbilityHelp::Build(hud->transform());
    // The abilities' icons and stamps show over the HUD.
    ParticleCanvasController::Instance()->VFXSpawnPointAbility = ScreenLayout::Fill("AbilityEffects", hud->transform())->transform();
    // Stamps on cells land on the HUD's squares of those cells.
    BattleHudAbilityEffectsController::Instance()->cellPoint =
        [hudRef = Engine::Ref<ClassicBattleHud>(hud)](const PZGameGridCell* cell) -> std::optional<Engine::Vector3> {
        const ClassicBattleHud* shown = hudRef.Get();
        return shown && cell ? shown->SquarePosition(cell->gridColumn, cell->gridRow) : std::nullopt;
    };
    PZPuzzleBoardUIReference* reference = hud->gameObject()->AddComponent<PZPuzzleBoardUIReference>();
    reference->puzzleBoardReferenceRect = hud->boardRect;

    Engine::GameObject* boardObject = Engine::GameObject::Create("PZGameBoard");
    PZGameBoard* board = boardObject->AddComponent<PZGameBoard>();
    board->gridCellSpacing = {kCellPitch, kCellPitch};
    board->gridCellColliderSize = {kCellPitch, kCellPitch, 1};
    board->gemPrefab = Engine::Resources::Load(kGemTemplate)->GetComponent<PZGameBlock>();
    for (const char* colour : {"Black", "Red", "Blue", "Green", "Yellow", "Purple"}) {
        board->GemSprings.push_back(Template(std::string("GemSpring_") + colour));
    }
    board->BounceTween = Template("BounceTween");
    board->ShakeTween = Template("ShakeTween");
    Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
    Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
}
