// The content of the classic battle scene, built for a "classic" mode step.
#include <functional>
#include <optional>
#include <string>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/BattleAudioController.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicBattleHud.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/effects/BattleHudAbilityEffectsController.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/board/presentation/GemIndicators.h"
#include "collapse/board/driver/PZGameCamera.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "content/fx/EffectComponents.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
constexpr const char* kGemTemplate = "Prefabs_Classic/Battle/Gem";
constexpr float kCellPitch = 28.0f;
constexpr int kEffectsLayer = 5;
// How long the no-match popup stays, and its fades in and out within that time.
constexpr float kNoMatchSeconds = 1.0f;
constexpr float kNoMatchFadeSeconds = 0.2f;

} // namespace

namespace {
// A gem tween group on its own holder: the picture scaled from one size to another.
UITweenController* GemPictureTween(Engine::GameObject* root, Engine::Image* picture, const char* name, float from,
                                   float to) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, root->transform());
    holder->SetActive(false); // the group collects its tweens when it wakes
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    scale->target.Reset(dynamic_cast<Engine::RectTransform*>(picture->transform()));
    scale->duration = 0.15f;
    scale->from = Engine::Vector3(from, from, 1);
    scale->to = Engine::Vector3(to, to, 1);
    holder->SetActive(true);
    return group;
}

// The gem's countdown number, effect mask, submission mark and the computer's pick tweens.
void AddGemParts(Engine::GameObject* root, PZGameBlock* block, Engine::Image* picture) {
    Engine::GameObject* countdown = Engine::GameObject::Create("Countdown", root->transform());
    countdown->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 32});
    block->countdownLabel = countdown->AddComponent<Engine::Text>();
    countdown->SetActive(false);
    block->countdownMat_Both = "Countdown Both";
    block->countdownMat_Player = "Countdown Player";
    block->countdownMat_Enemy = "Countdown Enemy";
    Engine::GameObject* mask = Engine::GameObject::Create("GemFXMask", root->transform());
    mask->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
    Engine::Image* maskImage = mask->AddComponent<Engine::Image>();
    maskImage->raycastTarget = false;
    block->gemFXMaskImage = maskImage;
    block->imagesToColorize.emplace_back(maskImage);
    Engine::GameObject* submission = Engine::GameObject::Create("Submission", root->transform());
    submission->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
    submission->SetActive(false);
    block->submissionModifier = submission;
    block->matchSelectedShowTween = GemPictureTween(root, picture, "MatchSelectedShow", 1, 1.15f);
    block->matchSelectedHideTween = GemPictureTween(root, picture, "MatchSelectedHide", 1.15f, 1);
}
} // namespace

// The gem: its picture and counter label; the board's tween groups hang under it.
void ClassicBattleGame::RegisterTemplates() {
    if (!Engine::Resources::HasTemplate(kGemTemplate)) {
        Engine::Resources::RegisterTemplate(kGemTemplate, [] {
            Engine::GameObject* root = Engine::GameObject::Create("Gem");
            Engine::GameObject* image = Engine::GameObject::Create("GemImage", root->transform());
            image->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
            Engine::Image* picture = image->AddComponent<Engine::Image>();
            // The picture hands its shader each vertex's place and a time offset of its own.
            image->AddComponent<GemMeshModifier>();
            // A visible modifier's icon shows beside the picture.
            Engine::GameObject* modifier = Engine::GameObject::Create("ModifierImage", root->transform());
            modifier->AddComponent<Engine::RectTransform>()->SetSizeDelta({32, 32});
            Engine::Image* modifierImage = modifier->AddComponent<Engine::Image>();
            modifierImage->raycastTarget = false;
            Engine::GameObject* counter = Engine::GameObject::Create("Counter", root->transform());
            counter->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 32});
            Engine::TextLabel* label = counter->AddComponent<Engine::Text>();
            // The glimmer over the picture: a shine and a sparkle its effect switches.
            Engine::GameObject* glimmer = Engine::GameObject::Create("GemGlimmer", root->transform());
            glimmer->AddComponent<Engine::RectTransform>()->SetSizeDelta({64, 64});
            for (const char* part : {"Glimmer", "Particle"}) {
                Engine::GameObject::Create(part, glimmer->transform())->AddComponent<Engine::RectTransform>();
            }
            PZGameBlock* block = root->AddComponent<PZGameBlock>();
            block->blockImage = picture;
            block->fxController = glimmer->AddComponent<FX_RandomControl>();
            block->modifierImage = modifierImage;
            block->counterLabel = label;
            AddGemParts(root, block, picture);
            return root;
        });
    }
    // Six springs (one a colour), the bounce and the shake: tween groups the board aims at each
    // gem's picture. They leave the input open: a held gem springs while it is dragged.
    struct Spring {
        const char* colour;
        float peak;
    };
    static const Spring kSprings[] = {{"Black", 1.16f}, {"Red", 1.2f},    {"Blue", 1.18f},
                                      {"Green", 1.18f}, {"Yellow", 1.2f}, {"Purple", 1.16f}};
    const auto tweenGroup = [](const std::string& name, const std::function<void(Engine::GameObject*)>& addTweens) {
        const std::string path = "Prefabs_Classic/Battle/" + name;
        if (Engine::Resources::HasTemplate(path)) {
            return;
        }
        Engine::Resources::RegisterTemplate(path, [name, addTweens] {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            root->SetActive(false); // the group collects its tweens when it wakes
            root->AddComponent<Engine::RectTransform>();
            root->AddComponent<UITweenController>()->DisableInput = false;
            addTweens(root);
            root->SetActive(true);
            return root;
        });
    };
    // Out and back: the curve rises to the far value at its middle and returns.
    const Engine::AnimationCurve outAndBack{Engine::Keyframe(0, 0), Engine::Keyframe(0.5f, 1), Engine::Keyframe(1, 0)};
    for (const Spring& spring : kSprings) {
        tweenGroup(std::string("GemSpring_") + spring.colour, [spring, outAndBack](Engine::GameObject* root) {
            auto* scale = root->AddComponent<TweenScale>();
            scale->target.Reset(dynamic_cast<Engine::RectTransform*>(root->transform()));
            scale->to = {spring.peak, spring.peak, 1};
            scale->animationCurve = outAndBack;
            scale->duration = 0.3f;
        });
    }
    tweenGroup("BounceTween", [outAndBack](Engine::GameObject* root) {
        auto* bounce = root->AddComponent<TweenScale>();
        bounce->target.Reset(dynamic_cast<Engine::RectTransform*>(root->transform()));
        bounce->to = {1.1f, 0.9f, 1};
        bounce->animationCurve = outAndBack;
        bounce->duration = 0.2f;
    });
    tweenGroup("ShakeTween", [](Engine::GameObject* root) {
        auto* shake = root->AddComponent<TweenPosition>();
        shake->target.Reset(dynamic_cast<Engine::RectTransform*>(root->transform()));
        shake->to = {4, 0, 0};
        // Side to side twice, back at rest.
        shake->animationCurve = Engine::AnimationCurve{Engine::Keyframe(0, 0), Engine::Keyframe(0.25f, 1),
                                                       Engine::Keyframe(0.5f, -1), Engine::Keyframe(0.75f, 1),
                                                       Engine::Keyframe(1, 0)};
        shake->duration = 0.3f;
    });
    // The effects of cleared gems: stand-ins that end themselves.
    for (const char* name : {"GemMatchFX", "BlastMatchFX", "Match5FX", "WildGemFX", "FlyFX", "RowClearFX", "ColumnClearFX"}) {
        const std::string path = std::string("Prefabs_Classic/Battle/") + name;
        if (!Engine::Resources::HasTemplate(path)) {
            Engine::Resources::RegisterTemplate(path, [name] {
                Engine::GameObject* root = Engine::GameObject::Create(name);
                // Drawn over the HUD, not on the board's layer.
                root->layer = kEffectsLayer;
                root->AddComponent<Engine::RectTransform>()->SetSizeDelta({40, 40});
                root->AddComponent<Engine::ParticleEffect>();
                root->AddComponent<VFXSelfDestructScript>()->DestroyTime = 1.0f;
                return root;
            });
        }
    }
    // The floating number over a cell.
    if (!Engine::Resources::HasTemplate("Prefabs_Classic/Battle/GemDamage")) {
        Engine::Resources::RegisterTemplate("Prefabs_Classic/Battle/GemDamage", [] {
            Engine::GameObject* root = Engine::GameObject::Create("GemDamage");
            root->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
            Engine::GameObject* text = Engine::GameObject::Create("Amount", root->transform());
            text->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 50});
            GemDamageIndicator* indicator = root->AddComponent<GemDamageIndicator>();
            indicator->label = text->AddComponent<RGlyph::OrvRichGlyphLabel>();
            // Dark edges keep the number readable over any gem.
            indicator->outline = text->AddComponent<Engine::Outline>();
            indicator->outline->effectColor = {0, 0, 0, 1};
            root->AddComponent<VFXSelfDestructScript>()->DestroyTime = 1.3f;
            return root;
        });
    }
    // A modifier's or an ability's icon: its image, shown once a picture is set.
    if (!Engine::Resources::HasTemplate("Prefabs_Classic/Battle/GemModifierIcon")) {
        Engine::Resources::RegisterTemplate("Prefabs_Classic/Battle/GemModifierIcon", [] {
            Engine::GameObject* root = Engine::GameObject::Create("GemModifierIcon");
            root->AddComponent<Engine::RectTransform>()->SetSizeDelta({32, 32});
            Engine::GameObject* image = Engine::GameObject::Create("Icon", root->transform());
            image->AddComponent<Engine::RectTransform>()->SetSizeDelta({32, 32});
            Engine::Image* icon = image->AddComponent<Engine::Image>();
            icon->raycastTarget = false;
            root->AddComponent<PZGameGemModifierIcon>()->modifierIcon = icon;
            return root;
        });
    }
    // The no-match popup over the two cells: its words, faded in and out by its tween group.
    if (!Engine::Resources::HasTemplate("Prefabs_Classic/Battle/NoMatchPopup")) {
        Engine::Resources::RegisterTemplate("Prefabs_Classic/Battle/NoMatchPopup", [] {
            Engine::GameObject* root = Engine::GameObject::Create("NoMatchPopup");
            root->AddComponent<Engine::RectTransform>()->SetSizeDelta({320, 90});
            root->AddComponent<Engine::CanvasGroup>();
            ScreenLayout::Paint(root, {0.1f, 0.1f, 0.15f, 0.85f})->raycastTarget = false;
            Engine::TextLabel* words = ScreenLayout::BlankText("Text", root->transform(), {0, 0}, {300, 80}, 44);
            words->SetText(OrvCore::OrvLocalization::Get("!!CLASSIC_NO_MATCH"));
            // One play shows it and, ending as the popup goes, hides it: the short fades the other
            // panels show and hide with. The board stays open to the next swap meanwhile.
            Engine::GameObject* tweens = Engine::GameObject::Create("NoMatchTween", root->transform());
            tweens->SetActive(false); // the group collects its tweens when it wakes
            tweens->AddComponent<UITweenController>()->DisableInput = false;
            const auto fade = [&](float from, float to, float delay) {
                auto* tween = tweens->AddComponent<TweenAlpha>();
                tween->target.Reset(dynamic_cast<Engine::RectTransform*>(root->transform()));
                tween->from = from;
                tween->to = to;
                tween->delay = delay;
                tween->duration = kNoMatchFadeSeconds;
            };
            fade(0.0f, 1.0f, 0.0f);
            fade(1.0f, 0.0f, kNoMatchSeconds - kNoMatchFadeSeconds);
            tweens->SetActive(true);
            // It fades out on its own; the next refused swap makes a new one.
            root->AddComponent<VFXSelfDestructScript>()->DestroyTime = kNoMatchSeconds;
            return root;
        });
    }
}

namespace {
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
    if (!SharedSpritesHolder::Instance()->gemModifierIconPrefab) {
        SharedSpritesHolder::Instance()->gemModifierIconPrefab = Template("GemModifierIcon");
    }
    Engine::GameObject::Create("ParticleCanvasController")->AddComponent<ParticleCanvasController>();
    BattleHudAbilityEffectsController::Build();
    ClassicBattleHud* hud = ClassicBattleHud::Build();
    // The selection help wraps its panel (frameRoot/contentRoot) in the shared popup frame once
    // the session is ready; the frame's template has to be known by then.
    PopupLayouts::RegisterTemplates();
    AbilityHelp* help = AbilityHelp::Build(hud->transform());
    // Gem information muffles the match while it is read and sounds as it opens and closes.
    if (!BattleAudioController::HasInstance()) {
        Engine::GameObject* audio = Engine::GameObject::Create("BattleAudioController");
        audio->AddComponent<Engine::AudioSource>();
        auto* controller = audio->AddComponent<BattleAudioController>();
        controller->GemInfoShowSound = Engine::AudioClip::Named("SFX_GemInfo_Show");
        controller->GemInfoHideSound = Engine::AudioClip::Named("SFX_GemInfo_Hide");
    }
    help->OnGemInfoShown = [](bool shown) {
        if (BattleAudioController::HasInstance()) {
            BattleAudioController::Instance()->PlayGemInfoSound(shown);
        }
    };
    // The info panel's status rows open their tips in the scene's one tool tip.
    if (!UIToolTipController::HasInstance()) {
        PopupLayouts::BuildToolTip();
    }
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
    board->opponentGemMaterial = "Gem Opponent";
    // Pictures of modifiers and abilities are named sprites of their paths, drawn pale gold.
    PZGameGemModifierIcon::spriteSource = [](const std::string& path) {
        std::shared_ptr<Engine::Sprite> sprite = Engine::Sprite::Create(path, {32, 32});
        sprite->color = {0.95f, 0.85f, 0.45f, 1};
        sprite->colorGiven = true;
        return sprite;
    };
    for (const char* colour : {"Black", "Red", "Blue", "Green", "Yellow", "Purple"}) {
        board->GemSprings.push_back(Template(std::string("GemSpring_") + colour));
    }
    board->BounceTween = Template("BounceTween");
    board->ShakeTween = Template("ShakeTween");
    // The driver plays its fall sound on a source of its own object; the others go through the
    // sound player.
    Engine::GameObject* driverObject = Engine::GameObject::Create("PZGame");
    driverObject->AddComponent<Engine::AudioSource>();
    PZGame* game = driverObject->AddComponent<PZGame>();
    game->matchSound = Engine::AudioClip::Named("SFX_Gem_Match");
    game->matchCascadeSound = Engine::AudioClip::Named("SFX_Gem_MatchCascade");
    game->gemFallSound = Engine::AudioClip::Named("SFX_Gem_Fall");
    game->GemsDropSound = Engine::AudioClip::Named("SFX_Gems_Drop");
    game->BlastSound = Engine::AudioClip::Named("SFX_Gem_Blast");
    game->gemSwapSound = Engine::AudioClip::Named("SFX_Gem_Swap");
    game->noMatchSound = Engine::AudioClip::Named("SFX_Gem_NoMatch");
    game->RowClearSound = Engine::AudioClip::Named("SFX_Gem_RowClear");
    game->blockPrefabs = {board->gemPrefab};
    // A cleared row or column of any of the six colours shows its line (by colour index, None first).
    game->horizontalLineClearPrefabs.assign(7, Template("RowClearFX"));
    game->verticalLineClearPrefabs.assign(7, Template("ColumnClearFX"));
    game->horizontalLineClearPrefabs[0] = game->verticalLineClearPrefabs[0] = {};
    // The no-match popup and the match effects show over the HUD's squares of the cells.
    const Engine::Ref<ClassicBattleHud> hudRef(hud);
    game->noMatchPopupPrefab = Template("NoMatchPopup");
    game->noMatchPopupParent = hud->boardRect->transform();
    game->boardPointShown = [hudRef](Engine::Vector3 point) -> std::optional<Engine::Vector3> {
        const ClassicBattleHud* shown = hudRef.Get();
        const PZGameBoard* b = PZGameBoard::Instance();
        if (!shown || !b || b->gridWidth < 2 || b->gridHeight < 2) {
            return std::nullopt;
        }
        const PZGameGridCell* first = b->GetGridCell(0, 0);
        const PZGameGridCell* last = b->GetGridCell(b->gridWidth - 1, b->gridHeight - 1);
        const std::optional<Engine::Vector3> from = shown->SquarePosition(0, 0);
        const std::optional<Engine::Vector3> to = shown->SquarePosition(b->gridWidth - 1, b->gridHeight - 1);
        if (!first || !last || !from || !to) {
            return std::nullopt;
        }
        const Engine::Vector3 a = first->transform()->position();
        const Engine::Vector3 c = last->transform()->position();
        const auto along = [](float p, float p0, float p1, float q0, float q1) {
            return p1 == p0 ? q0 : q0 + (p - p0) * (q1 - q0) / (p1 - p0);
        };
        return Engine::Vector3(along(point.x, a.x, c.x, from->x, to->x), along(point.y, a.y, c.y, from->y, to->y), from->z);
    };
    BattleHudVFXController* effects =
        Engine::GameObject::Create("BattleHudVFXController")->AddComponent<BattleHudVFXController>();
    effects->GemMatchFXPrefab = Template("GemMatchFX");
    effects->BlastMatchFXPrefab = Template("BlastMatchFX");
    effects->Match5FXPrefab = Template("Match5FX");
    effects->WildGemFXPrefab = Template("WildGemFX");
    effects->FlyFxPrefab = Template("FlyFX");
    effects->GemDamagePrefab = Template("GemDamage");
    effects->cellPoint = [hudRef](const PZGameGridCell* cell) -> std::optional<Engine::Vector3> {
        const ClassicBattleHud* shown = hudRef.Get();
        return shown && cell ? shown->SquarePosition(cell->gridColumn, cell->gridRow) : std::nullopt;
    };
    ParticleCanvasController::Instance()->VFXSpawnPoint = ScreenLayout::Fill("MatchEffects", hud->transform())->transform();
    ClassicBattleGame* battle = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    battle->meterTarget = [hudRef](int side, const AbilityState* ability) -> Engine::Component* {
        const ClassicBattleHud* shown = hudRef.Get();
        return shown ? shown->MeterTarget(side, ability) : nullptr;
    };
}
