/*
 * Fills the status effect tiles, list rows and tooltip, and plays the tiles' show and hide tweens.
 * A tile shows either an effect or an overflow count, and each Populate resets what the other one
 * compares against. A tapped row asks whether its effect is still on its owner, then opens the
 * tooltip, whose template is registered on first use. The effect travels to the tooltip as a
 * pointer in the screen info, and the tooltip copies its texts into labels.
 */
#include "battle/ui/StatusEffectTiles.h"

#include "battle/effects/StatusEffectDataManager.h"
#include "battle/effects/StatusEffectInfo.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/platform/Bundle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/util/Journey.h"
#include "engine/util/Text.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace {
// No sprite for an empty path, a failed load or an asset that is not a texture.
std::shared_ptr<Engine::Sprite> IconSprite(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(
        OrvCore::OrvResourceManager::LoadResource(path, Engine::AssetKind::Texture));
    return asset ? asset->sprite : nullptr;
}
} // namespace

void StatusEffectTileScript::Populate(const StatusEffectInfo* effect, bool animate) {
    // Compared by identity, so repeating the same effect does not restart the show tween. A null
    // effect always goes on and clears the icon.
    if (effect && effect->Identity() == statusEffectIdentity) {
        return;
    }
    statusEffect = effect;
    statusEffectIdentity = effect ? effect->Identity() : 0;
    // Forgets the count, so that the same count is drawn again after an effect. For example, 3,
    // then an effect, then 3: the last call finds -1 and shows the count.
    overageCount = -1;
    isPositive = !effect || effect->isPositiveEffect();
    if (val_StatusEffectIcon) {
        val_StatusEffectIcon->gameObject()->SetActive(true);
        val_StatusEffectIcon->SetSprite(effect ? IconSprite(effect->iconPath()) : nullptr);
    }
    if (val_AdditionalFX_Text) {
        val_AdditionalFX_Text->gameObject()->SetActive(false);
    }
    if (animate) {
        PlayVisibilityTween(true);
    }
}

void StatusEffectTileScript::Populate(int overageCount_, bool animate) {
    if (overageCount_ == overageCount) {
        return;
    }
    statusEffect = nullptr;
    // Without this reset, an effect that comes back after a count would match its old identity,
    // and the tile would go on showing the count.
    statusEffectIdentity = 0;
    overageCount = overageCount_;
    // A count has no sign of its own and uses the positive tweens.
    isPositive = true;
    if (val_StatusEffectIcon) {
        val_StatusEffectIcon->gameObject()->SetActive(false);
    }
    if (val_AdditionalFX_Text) {
        val_AdditionalFX_Text->gameObject()->SetActive(true);
        val_AdditionalFX_Text->SetText("+" + std::to_string(overageCount_));
    }
    if (animate) {
        PlayVisibilityTween(true);
    }
}

// The sign comes from the stored flag and not from the effect, which may be freed by the time the
// tile hides. With no show tween the tile simply stays as it is.
void StatusEffectTileScript::PlayVisibilityTween(bool show) {
    const bool positive = isPositive;
    UITweenController* showTween = (positive ? ShowPositiveStatusTween : ShowNegativeStatusTween).Get();
    UITweenController* hideTween = (positive ? HidePositiveStatusTween : HideNegativeStatusTween).Get();
    if (show) {
        if (showTween) {
            showTween->Play();
        }
        return;
    }
    // With no tween to wait for, the tile goes at once; otherwise it would never be destroyed.
    if (!hideTween) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    // The tile may be destroyed by something else while the tween plays, so the callback holds a
    // reference it can test.
    Engine::Ref<StatusEffectTileScript> self(this);
    hideTween->PlayWithCallback(
        [self] {
            if (self) {
                Engine::Object::Destroy(self->gameObject());
            }
        },
        true);
}

void StatusEffectListTileScript::Populate(const StatusEffectInfo* effect, bool useAltColor) {
    statusEffect = effect;
    // The texts and icon stay as they were, but the stored null makes the row ignore taps.
    if (!effect) {
        return;
    }
    if (icon) {
        icon->SetSprite(IconSprite(effect->iconPath()));
    }
    if (nameLabel) {
        nameLabel->SetText(effect->name());
    }
    if (descriptionLabel) {
        // A negative count means there are no turns to show, so only the description is written.
        // Zero still goes through the format with its turns.
        if (effect->turnsLeft < 0) {
            descriptionLabel->SetText("- " + effect->description());
        } else {
            std::string text = OrvCore::OrvLocalization::Get("!!BATTLE_STATUS_DESC_FORMAT");
            // The description goes in first, so a turns marker inside it is filled in by the next
            // replacement too.
            Engine::ReplaceAll(text, "<desc>", effect->description());
            Engine::ReplaceAll(text, "<turns>", std::to_string(effect->turnsLeft));
            descriptionLabel->SetText(text);
        }
    }
    if (background) {
        background->SetColor(useAltColor ? background_AltColor : background_Color);
    }
}

void StatusEffectListTileScript::OnClickRow() {
    // The pointer is handed to isStillOn before anything is read through it, since the effect may
    // already be freed. A row without that check relies on the effect still being alive.
    if (!statusEffect || (isStillOn && !isStillOn(statusEffect))) {
        return;
    }
    if (StatusEffectTooltip::Show(gameObject(), statusEffect)) {
        Engine::Journey::Log("status tip " + (statusEffect->Data ? statusEffect->Data->ID() : std::string("?")));
    }
}

namespace {
// Exists for its initialiser, which registers the row's tap handler by name during static
// initialisation.
[[maybe_unused]] const bool rowMethods = [] {
    Engine::Methods::Register<StatusEffectListTileScript>("OnClickRow", &StatusEffectListTileScript::OnClickRow);
    return true;
}();

Engine::GameObject* BuildTooltip() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("StatusEffectTooltip", nullptr, {0, 0}, {460, 200});
    // The background takes no pointer hits.
    Paint(root, Engine::Color(0.08f, 0.08f, 0.12f, 0.95f))->raycastTarget = false;
    // The tip's bubble takes its size from the content's.
    auto* size = root->AddComponent<Engine::LayoutElement>();
    // The width and height must agree with the root box above and with the fixed size in Show: 460
    // by 200 in all three places.
    size->SetPreferredWidth(460);
    size->SetPreferredHeight(200);
    auto* tip = root->AddComponent<StatusEffectTooltip>();
    tip->nameLabel.Reset(KeyLabel(Box("Name", root->transform(), {0, 62}, {420, 44}), "", 30));
    tip->descriptionLabel.Reset(KeyLabel(Box("Description", root->transform(), {0, -22}, {420, 120}), "", 22));
    ShrinkToFit(tip->nameLabel.Get(), 18);
    ShrinkToFit(tip->descriptionLabel.Get(), 14);
    return root;
}
} // namespace

void StatusEffectTooltip::RegisterTemplate() {
    // Lets Show call this each time; a template already registered under the path is kept.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTooltip);
    }
}

bool StatusEffectTooltip::Show(Engine::GameObject* target, const StatusEffectInfo* effect) {
    if (!effect || !target || !UIToolTipController::HasInstance()) {
        return false;
    }
    // Must come before the Load below, which looks the template up by this path.
    RegisterTemplate();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Stored as a pointer to const, the same type that Populate asks for under this key.
    info->Add(INFO_STATUSEFFECT, effect);
    // Above the row, so that the rows under it stay in sight.
    auto config = std::make_shared<UIToolTipController::Config>();
    config->tailDirection = UIToolTipController::TailDirection::Down;
    // The content keeps its own size in the bubble.
    config->fixedWidth = 460;
    config->fixedHeight = 200;
    UIToolTipController::Instance()->Show(target, config, Engine::Resources::Load(kTemplatePath),
                                          std::move(info), -1);
    return true;
}

void StatusEffectTooltip::Populate(UIScreen::InfoPtr info) {
    // Missing info becomes a null effect, which the other Populate ignores, leaving the labels as
    // built.
    Populate(info ? info->TryGet<const StatusEffectInfo*>(INFO_STATUSEFFECT) : nullptr);
}

void StatusEffectTooltip::Populate(const StatusEffectInfo* info) {
    if (!info) {
        return;
    }
    if (nameLabel) {
        nameLabel->SetText(info->name());
    }
    if (descriptionLabel) {
        descriptionLabel->SetText(info->description());
    }
}
