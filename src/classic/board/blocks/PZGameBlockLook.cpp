// How the gem looks: its colours, its texts, its sizes and the tweens the block plays itself.
#include <string>

#include "classic/board/GemModifierDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/grid/PZGameBoard.h"
#include "collapse/board/presentation/BoardPresentation.h"
#include "core/ScenicExtensions.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "ui/tweens/UITweenController.h"

const Engine::Color PZGameBlock::bothMultiplierColor{0, 0, 0, 1};
const Engine::Color PZGameBlock::ownerMultiplierColor{1, 1, 1, 1};
const Engine::Color PZGameBlock::opponentMultiplierColor{0.9f, 0, 0, 1};

namespace {
// Both also covers gems with no side of their own; Other means side 1 whenever the owner is 0 or
// 1.
enum class ActsOn { Both, Side0, Other };

// Which side the row's modifier acts on for this owner, as the gem's texts are coloured.
ActsOn SideOf(const GemModifierData& row, int owner) {
    using AP = GemModifierData::AffectedPlayer;
    // An owner that is neither 0 nor 1, such as the default -1, gives no side to measure from, so
    // the row counts as acting on both.
    if (row.affectedPlayer == AP::Both || (owner != 0 && owner != 1)) {
        return ActsOn::Both;
    }
    // An Opponent row owned by side 1 acts on side 0 and returns here, while the same row owned by
    // side 0 falls through to Other.
    if ((row.affectedPlayer == AP::Owner && owner == 0) || (row.affectedPlayer == AP::Opponent && owner == 1)) {
        return ActsOn::Side0;
    }
    return ActsOn::Other;
}

// Alpha is multiplied too, so a faded picture turns more transparent as well as darker.
Engine::Color Times(Engine::Color a, Engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

// Recomputes the look from current state, so it must run after any flag it reads has changed. The
// gem picture takes only a material and a red value; the override, side scale and fade reach just
// the pictures in imagesToColorize.
void PZGameBlock::DoUpdateSpriteColor() {
    Engine::Color tint = spriteColorOverride.value_or(Engine::Color{1, 1, 1, 1});
    tint.r *= playerTurnColorScale;
    tint.g *= playerTurnColorScale;
    tint.b *= playerTurnColorScale;
    const PZGameGridCell* cell = gridCell.Get();
    // A highlight beats a fade, and a gem without a cell is drawn at full strength.
    const float f = cell && cell->Faded && !cell->Highlighted ? 0.4f : 1.0f;
    const Engine::Color fade{f, f, f, f};
    const PZGameBoard* known = board ? board.Get() : PZGameBoard::Instance();
    if (Engine::Image* image = blockImage.Get()) {
        // The opponent material needs both a scale other than exactly 1 and a board; otherwise the
        // name is emptied, which also undoes an earlier one.
        image->material = playerTurnColorScale != 1 && known ? known->opponentGemMaterial : std::string();
        // The gem's shader reads red as a flag (lit or dimmed); the picture keeps its other channels.
        Engine::Color c = image->color();
        c.r = (known && known->isUserActiveTurn) || isBeingDestroyed || selectedByAI ? 1.0f : 0.3f;
        image->SetColor(c);
    }
    // The colours are captured once, before the first tint. Reading them again later would tint a
    // tinted colour, so a fade of 0.4 would become 0.16 on the second pass. Missing pictures store
    // white to keep the indexes aligned.
    if (!origColorsOfImagesToColorize) {
        std::vector<Engine::Color> captured;
        for (const Engine::Ref<Engine::Image>& ref : imagesToColorize) {
            captured.push_back(ref ? ref->color() : Engine::Color{1, 1, 1, 1});
        }
        origColorsOfImagesToColorize = std::move(captured);
    }
    // Pictures added to the list after the capture have no stored colour and are left alone.
    for (std::size_t i = 0; i < imagesToColorize.size() && i < origColorsOfImagesToColorize->size(); ++i) {
        if (Engine::Image* image = imagesToColorize[i].Get()) {
            // A white picture, faded, with a side scale of 0.5 and no override gets 1 x 0.4 x 0.5
            // = 0.2 in red, green and blue, but 0.4 in alpha, which the side scale does not touch.
            image->SetColor(Times(Times((*origColorsOfImagesToColorize)[i], fade), tint));
        }
    }
}

// The owner and counter setters call this, so both labels follow either value. Each label is
// optional and handled by itself.
void PZGameBlock::UpdateGemText() {
    const GemModifierData* row = gemModifierData;
    const ActsOn side = row ? SideOf(*row, _ownerPlayerIndex) : ActsOn::Both;
    if (Engine::TextLabel* label = countdownLabel.Get()) {
        // The pointer form of any_cast yields null for an empty parameter or another type instead
        // of throwing, so a Submission shows its count only when the parameter really holds true.
        const bool* submitted = std::any_cast<bool>(&gemModifierParam2);
        const bool shown = _gemModifier == GemModifier::Countdown ||
                           (_gemModifier == GemModifier::Submission && submitted && *submitted);
        label->gameObject()->SetActive(shown);
        if (shown) {
            label->SetText(std::to_string(counter));
        }
        if (row) {
            label->material = side == ActsOn::Both    ? countdownMat_Both
                              : side == ActsOn::Side0 ? countdownMat_Player
                                                      : countdownMat_Enemy;
        }
    }
    if (Engine::TextLabel* label = counterLabel.Get()) {
        bool shown = false;
        if (_gemModifier == GemModifier::Multiplier && counter != 1) {
            // A multiplier whose number is drawn in its picture needs no label.
            const std::optional<std::string> path = row ? row->GetTexturePath(_ownerPlayerIndex, counter) : std::nullopt;
            // The number is written out only when the picture cannot show it: no path, an empty
            // path or a sprite that does not load.
            shown = !path || path->empty() || !PZGameGemModifierIcon::LoadSprite(*path);
        }
        label->gameObject()->SetActive(shown);
        label->SetText(shown ? std::to_string(counter) : std::string());
        if (row) {
            label->SetColor(side == ActsOn::Both    ? bothMultiplierColor
                            : side == ActsOn::Side0 ? ownerMultiplierColor
                                                    : opponentMultiplierColor);
        }
    }
}

void PZGameBlock::PlayAISelectedTween(bool isSelected) {
    if (UITweenController* tween = (isSelected ? matchSelectedShowTween : matchSelectedHideTween).Get()) {
        tween->Play();
    }
    // The flag is set before recolouring because the red value depends on it, and it changes even
    // when no tween is attached.
    selectedByAI = isSelected;
    DoUpdateSpriteColor();
}

Engine::Color PZGameBlock::GetTweenedColor(GemType C1, GemType C2, float percent) {
    const Engine::Color a = GetBlockColor(C1);
    if (C1 == C2) {
        return a;
    }
    const Engine::Color b = GetBlockColor(C2);
    // With red going from 0.2 to 0.6, a percent of 0.5 gives 0.4 and 1.5 overshoots to 0.8, so
    // percent is a fraction and callers keep it within 0 to 1 if they want no overshoot.
    return {a.r + (b.r - a.r) * percent, a.g + (b.g - a.g) * percent, a.b + (b.b - a.b) * percent,
            a.a + (b.a - a.a) * percent};
}

void PZGameBlock::UpdateGemSize(bool use) {
    const float size = use ? SmallSpriteSize : OriginalSpriteSize;
    for (Engine::Image* image : {blockImage.Get(), modifierImage.Get(), gemFXMaskImage.Get()}) {
        if (Engine::RectTransform* rect = image ? image->rectTransform() : nullptr) {
            RectTransformExtensions::SetSize(rect, {size, size});
        }
    }
}

Engine::Vector3 PZGameBlock::GetSpriteScale() const {
    Engine::Vector3 scale = transform()->localScale();
    if (const Engine::Image* image = blockImage.Get()) {
        // Only these two local scales are combined, so scaling on the block's parents is not
        // included: a block at 0.5 with a picture at 1.2 gives 0.6.
        const Engine::Vector3 own = image->transform()->localScale();
        scale = {scale.x * own.x, scale.y * own.y, scale.z * own.z};
    }
    return scale;
}

Engine::Vector3 PZGameBlock::GetBlockFXPosition() const { return transform()->position(); }

void PZGameBlock::OnBlockClicked() { Engine::Debug::Log("OnBlockClicked " + gameObject()->name); }

void PZGameBlock::ShrinkGemThenDestroy() {
    Engine::GameObject* object = gameObject();
    Engine::TweenArgs shrink;
    shrink.scale = Engine::Vector3{0, 0, 0};
    shrink.time = 1.0f;
    // The object arrives as an argument and a null one is skipped; nothing of the block is
    // captured, so the callback does not depend on the block still existing.
    shrink.oncomplete = [](Engine::GameObject* gem) {
        if (gem) {
            Engine::Object::Destroy(gem);
        }
    };
    shrink.oncompletetarget = object;
    shrink.oncompleteparams = object;
    Engine::Tween::ScaleTo(object, shrink);
}
