// The evolution presentation's own canvas: the token layer with its burn point, the star grid with
// its enter and grow tweens, the unlocked-feature grid and the continue prompt; and the flying
// tokens and the effects they leave.
#include <memory>
#include <string>

#include "engine/components/AudioSource.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/superstar/EvoSequenceController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/UnlockFeatureTileController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;

// Listeners name their method by string, so this spelling has to match the one BuildTemplate gives
// to the continue prompt. Being a namespace-scope constant, it registers during static
// initialisation, ahead of the template being built.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<EvoSequenceController>("OnClickAdvance", &EvoSequenceController::OnClickAdvance);
    return true;
}();

const Engine::Color kToken(0.35f, 0.75f, 1.0f);
const Engine::Color kStar(1.0f, 0.85f, 0.2f);

// Null comes back both for a null object and for one whose transform is not a RectTransform, so
// callers can cover the two cases with one test.
Engine::RectTransform* Rect(Engine::GameObject* go) {
    return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
}

// A tween group of one scale tween on part, with the sound it plays when given one.
UITweenController* ScaleTween(Engine::GameObject* part, Engine::Transform* holderParent,
                              const std::string& name, Engine::Vector3 from, Engine::Vector3 to,
                              float duration, std::shared_ptr<Engine::AudioClip> sound = nullptr) {
    // The holder stays inactive while its components are added and filled in, and goes active only
    // once target, duration and both end scales are set. Switching it on earlier would let the
    // tween wake half configured.
    Engine::GameObject* holder = Engine::GameObject::Create(name, holderParent);
    holder->SetActive(false);
    auto* controller = holder->AddComponent<UITweenController>();
    controller->DisableInput = false;
    if (sound) {
        auto* source = holder->AddComponent<Engine::AudioSource>();
        // Otherwise activating the holder at the end would already play the sound, long before the
        // tween runs.
        source->playOnAwake = false;
        source->clip = std::move(sound);
    }
    auto* tween = holder->AddComponent<TweenScale>();
    tween->target.Reset(Rect(part));
    tween->duration = duration;
    tween->from = from;
    tween->to = to;
    holder->SetActive(true);
    return controller;
}

} // namespace

void EvoSequenceTokenTileScript::Populate(Engine::GameObject* source, std::shared_ptr<Engine::Sprite> sprite) {
    if (tokenImage) {
        tokenImage->SetSprite(std::move(sprite));
    }
    Engine::RectTransform* own = Rect(gameObject());
    Engine::RectTransform* from = Rect(source);
    if (!own || !from) {
        return;
    }
    // A rect's width and height leave out scale, so the parent's local scale is multiplied in: a
    // source 120 wide under a parent scaled 0.5 gives a token 60 wide. Only the direct parent
    // counts, not the source's own scale or ancestors further up.
    const Engine::Vector3 parentScale =
        from->parent() ? from->parent()->localScale() : Engine::Vector3::one();
    own->SetSizeDelta({from->rect().width * parentScale.x, from->rect().height * parentScale.y});
    // The token leaves its parent before it takes the source's world position. MakeToken then puts
    // it back on the token layer with its world place kept, so it appears exactly over the source.
    own->SetParent(nullptr, true);
    own->SetPosition(from->position());
}

// Only the image is hidden; the token object stays until ClearTokens. That keeps the indices and
// the size of mTokenImages stable for the tokens still flying, and the hit effect can still take
// its position from this object.
void EvoSequenceTokenTileScript::KillEnergyFX() {
    if (tokenImage) {
        tokenImage->gameObject()->SetActive(false);
    }
    // The energy trail stops where the token lands.
    if (FlyTokenFxObj) {
        Engine::Object::Destroy(FlyTokenFxObj.Get());
        FlyTokenFxObj.Reset(nullptr);
    }
    // A token can land while the controller is already gone, and then there is no layer to put the
    // effect on.
    if (EvoSequenceController::HasInstance()) {
        EvoSequenceController::Instance()->SpawnHitFx(gameObject());
    }
}

// canvasRoot doubles as the mark that the template is built. It is set on the last line, after
// every other reference, so whoever finds it set can rely on the rest.
void EvoSequenceController::BuildTemplate() {
    if (canvasRoot) {
        return;
    }
    // Over the hub, the menus and their panels.
    Engine::GameObject* root = OverlayRoot("EvoSequenceCanvas", transform(), 90);
    // The canvas needs its own raycaster, or taps would not reach the Continue button.
    root->AddComponent<Engine::GraphicRaycaster>();
    Engine::Transform* t = root->transform();
    Paint(Fill("Backdrop", t), Engine::Color(0.03f, 0.04f, 0.08f, 0.92f));
    FlyingTokenParent.Reset(Fill("FlyingTokenParent", t));
    // This box and the burn target are left unpainted. They only mark places, and this one also
    // lends its 140 by 140 size to a token populated from it.
    defaultTokenSource.Reset(Box("TokenSource", t, {0, -520}, {140, 140}));
    PosterBurnTarget.Reset(Box("PosterBurnTarget", t, {0, 120}, {140, 140}));
    titleText.Reset(Label(Box("EvoTitle", t, {0, 720}, {960, 110}), "", 64));
    levelText.Reset(Label(Box("EvoLevel", t, {0, 380}, {960, 80}), "", 44));
    Engine::GameObject* stars = Box("RarityStarRoot", t, {0, 520}, {640, 110});
    // Stars are 80 wide, so with gaps of 12 seven of them take 7 * 80 + 6 * 12 = 632 of the 640
    // available. An eighth would make the row wider than its box.
    auto* row = stars->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(12);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    // Each star keeps its own size.
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    RarityStarRoot.Reset(stars);
    // Both star tweens keep their holders under the canvas root. A holder inside the star row
    // would be laid out like a star and would also be counted by GetStarTargetForEnergy, which
    // compares the row's child count with the tokens.
    StarGridEnterTween.Reset(Fade(stars, t, "StarGridEnterTween", true, 0.3f, false));
    GrowStarGridTween.Reset(ScaleTween(stars, t, "GrowStarGridTween", Engine::Vector3::one(),
                                       Engine::Vector3(1.2f, 1.2f, 1.0f), 0.4f));
    Engine::GameObject* slots = Box("SlotParent", t, {0, -200}, {640, 140});
    auto* grid = slots->AddComponent<Engine::HorizontalLayoutGroup>();
    grid->SetSpacing(8);
    grid->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    // Square cells of the side the features ask for.
    grid->SetChildForceExpandWidth(false);
    grid->SetChildForceExpandHeight(false);
    grid->SetChildControlWidth(false);
    grid->SetChildControlHeight(false);
    SlotParent.Reset(slots);
    // The feature tile is loaded by path on the next line, so its template has to be registered
    // first.
    UnlockFeatureTileController::RegisterTemplate();
    UnlockFeaturePrefab.Reset(Engine::Resources::Load(UnlockFeatureTileController::kTemplatePath));
    Engine::Button* prompt = MakeButton("TapToContinue", t, {0, -760}, {520, 110}, "Continue");
    prompt->onClick.AddPersistentListener(this, "OnClickAdvance");
    tapToContinue.Reset(prompt->gameObject());
    // The holders sit beside the prompt, not in it: the prompt is switched off just below, and a
    // holder inside it would be inactive too.
    ShowTapToContinueTween.Reset(Fade(prompt->gameObject(), t, "ShowTapToContinueTween", true, 0.3f, false));
    HideTapToContinueTween.Reset(Fade(prompt->gameObject(), t, "HideTapToContinueTween", false, 0.2f, true));
    prompt->gameObject()->SetActive(false);
    canvasRoot.Reset(root);
}

void EvoSequenceController::EnableCanvas(bool enable) {
    if (canvasRoot) {
        canvasRoot->SetActive(enable);
    }
}

// The token starts at the source's place, or in the middle of the layer when source is null, since
// Populate then leaves its rect alone. Timings are copied from the controller at this moment, so
// changing them later does not reach tokens already made.
EvoSequenceTokenTileScript* EvoSequenceController::MakeToken(Engine::GameObject* source, bool shown) {
    Engine::GameObject* token = Box("FlyingToken", FlyingTokenParent ? FlyingTokenParent->transform() : transform(),
                                    {0, 0}, {120, 120});
    auto* script = token->AddComponent<EvoSequenceTokenTileScript>();
    script->tokenImage.Reset(Paint(Box("TokenImage", token->transform(), {0, 0}, {110, 110}), kToken));
    script->TokenExciteDuration = TokenExciteDuration;
    script->EnergyShotDuration = EnergyShotDuration;
    script->EnergyPathBendAmt = EnergyPathBendAmt;
    std::shared_ptr<Engine::Sprite> sprite;
    // Without a hub or its shard tile the sprite stays null, and the token is made all the same.
    if (RosterSuperstarHubController* hub = HubController(); hub && hub->shardItemTile) {
        if (auto* image = hub->shardItemTile->GetComponentInChildren<Engine::Image>()) {
            sprite = image->sprite();
        }
    }
    script->Populate(source, sprite);
    // Back on the token layer, where it was placed.
    if (FlyingTokenParent) {
        token->transform()->SetParent(FlyingTokenParent->transform(), true);
    }
    token->SetActive(shown);
    // The object and its script go into the two lists together, so one index names the same token
    // in both.
    mTokenImages.emplace_back(token);
    mTokenScripts.emplace_back(script);
    return script;
}

void EvoSequenceController::ClearTokens() {
    for (const auto& token : mTokenImages) {
        if (token) {
            Engine::Object::Destroy(token.Get());
        }
    }
    mTokenImages.clear();
    mTokenScripts.clear();
}

void EvoSequenceController::ClearStarObjects() {
    for (const auto& star : mStarObjects) {
        if (star) {
            // Stars go immediately, unlike tokens, because GetStarTargetForEnergy counts the row's
            // children. With a deferred destroy the old stars would still be counted next to new
            // ones made in the same frame.
            Engine::Object::DestroyImmediate(star.Get());
        }
    }
    mStarObjects.clear();
}

Engine::GameObject* EvoSequenceController::GetStarTargetForEnergy(int index) const {
    if (!RarityStarRoot) {
        return nullptr;
    }
    Engine::Transform* root = RarityStarRoot->transform();
    // One star per token pairs them by index. With 15 tokens and 5 stars the counts differ, so
    // every shot aims at the row as a whole, as does an index out of range.
    if (root->childCount() == int(mTokenImages.size()) && index >= 0 && index < root->childCount()) {
        return root->GetChild(index)->gameObject();
    }
    return RarityStarRoot.Get();
}

// With a null place the effect stays in the middle of the layer. The engine destroys it after
// lifetime seconds, so the returned pointer is for immediate use and must not be kept.
Engine::GameObject* EvoSequenceController::SpawnFx(const char* name, Engine::GameObject* at, Engine::Color color,
                                                   float size, float lifetime) {
    Engine::Transform* layer = FlyingTokenParent ? FlyingTokenParent->transform() : transform();
    Engine::GameObject* fx = Box(name, layer, {0, 0}, {size, size});
    Paint(fx, color);
    if (at) {
        fx->transform()->SetPosition(at->transform()->position());
    }
    Engine::Object::Destroy(fx, lifetime);
    return fx;
}

void EvoSequenceController::SpawnHitFx(Engine::GameObject* at) {
    // White is only a starting value: the class colour replaces it, while the transparency of 0.8
    // is kept.
    SetSSColorToVFX(SpawnFx("EnergyHitFX", at, Engine::Color(1.0f, 1.0f, 1.0f, 0.8f), 60, 0.4f));
}

// Needs the star row, so BuildTemplate must have run. The star is not entered in mStarObjects
// here, and ClearStarObjects removes only what that list holds.
Engine::GameObject* EvoSequenceController::MakeStar(bool ambient) {
    Engine::GameObject* star = Box("RarityStar", RarityStarRoot->transform(), {0, 0}, {80, 80});
    Paint(star, kStar);
    Label(Box("Glyph", star->transform(), {0, 0}, {80, 80}), "*", 60);
    if (ambient) {
        // The ambient pulse of a star waiting for its glow.
        Engine::TweenArgs pulse;
        pulse.amount = Engine::Vector3(0.1f, 0.1f, 0.0f);
        pulse.time = 1.0f;
        // The name lets GlowStar end this pulse without touching other tweens on the star.
        pulse.name = kStarAmbientTween;
        Engine::Tween::PunchScale(star, pulse);
    }
    return star;
}

Engine::GameObject* EvoSequenceController::MakeFeatureTile(const FeatureTile& tile) {
    if (!UnlockFeaturePrefab || !SlotParent) {
        return nullptr;
    }
    Engine::GameObject* made = Engine::Instantiate(UnlockFeaturePrefab.Get(), SlotParent->transform());
    // featureCellSide has to be worked out before tiles are made. A side of 120 gives an icon of
    // 104, the same margin of 8 all round as in the template.
    const float side = static_cast<float>(featureCellSide);
    if (Engine::RectTransform* rect = Rect(made)) {
        rect->SetSizeDelta({side, side});
    }
    made->SetActive(true);
    if (auto* feature = made->GetComponent<UnlockFeatureTileController>()) {
        if (feature->Icon) {
            if (Engine::RectTransform* icon = Rect(feature->Icon->gameObject())) {
                icon->SetSizeDelta({side - 16, side - 16});
            }
        }
        feature->Populate(tile.icon, tile.count, nullptr);
        feature->ShowForEvo();
    }
    return made;
}

// Defined with the presentation's other templates, whose tween helper it shares.
void UnlockFeatureTileController::RegisterTemplate() {
    if (Engine::Resources::HasTemplate(kTemplatePath)) {
        return;
    }
    Engine::Resources::RegisterTemplate(kTemplatePath, [] {
        // Offsets are measured from the tile's centre. The badge sits at 120 / 2 - 16 = 44 on both
        // axes, the top right corner, and the level-up mark mirrors it at -44, 44.
        constexpr float side = 120;
        Engine::GameObject* root = Box("UnlockFeatureTile", nullptr, {0, 0}, {side, side});
        Paint(root, Engine::Color(0.15f, 0.2f, 0.3f));
        auto* tile = root->AddComponent<UnlockFeatureTileController>();
        tile->Icon.Reset(
            Paint(Box("Icon", root->transform(), {0, 0}, {side - 16, side - 16}), Engine::Color::white()));
        Engine::GameObject* badge = Box("Stack", root->transform(), {side / 2 - 16, side / 2 - 16}, {36, 36});
        Paint(badge, Engine::Color(0.8f, 0.1f, 0.1f));
        tile->Stack.Reset(Label(badge, "", 24));
        badge->SetActive(false);
        tile->goStack.Reset(badge);
        Engine::GameObject* levelUp =
            Box("LevelUpIndicator", root->transform(), {16 - side / 2, side / 2 - 16}, {24, 24});
        Paint(levelUp, Engine::Color(0.4f, 1.0f, 0.5f));
        levelUp->SetActive(false);
        tile->lvlUpIndicator.Reset(levelUp);
        // Here the holder lives inside the tile itself, so each instantiated copy brings its own
        // tween and sound.
        tile->showEvoTween.Reset(ScaleTween(
            root, root->transform(), "ShowEvoTween", Engine::Vector3(0.6f, 0.6f, 1.0f),
            Engine::Vector3::one(), 0.3f, Engine::AudioClip::Named(UnlockFeatureTileController::kShowSound)));
        root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClick");
        return root;
    });
}
