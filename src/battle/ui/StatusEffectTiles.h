// Status effects on the HUD: an icon tile (or an overflow count), a list row and a tooltip.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"

namespace Engine {
class Image;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
} // namespace RGlyph
class StatusEffectInfo;
class UITweenController;

class StatusEffectTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> val_StatusEffectIcon;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_AdditionalFX_Text;
    Engine::Ref<UITweenController> ShowPositiveStatusTween;
    Engine::Ref<UITweenController> ShowNegativeStatusTween;
    Engine::Ref<UITweenController> HidePositiveStatusTween;
    Engine::Ref<UITweenController> HideNegativeStatusTween;
    // Owned by the fighter's effect list, which may drop (and free) it before the tile hears of
    // it: the tile compares it, and reads nothing through it after Populate.
    const StatusEffectInfo* statusEffect = nullptr;
    // The shown effect's identity (0 for none): what the tile is matched by.
    std::uint64_t statusEffectIdentity = 0;
    // -1 while an effect is shown.
    int overageCount = -1;
    // The shown effect's sign, kept for the hide tween of an effect that has gone.
    bool isPositive = true;

    // The effect's icon; nothing when the tile shows it already.
    void Populate(const StatusEffectInfo* effect, bool animate);
    // "+<count>" in place of an icon; nothing for the count shown already.
    void Populate(int overageCount_, bool animate);
    // Shows, or hides and then destroys the tile.
    void PlayVisibilityTween(bool show);
};

class StatusEffectListTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> nameLabel;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> descriptionLabel;
    Engine::Ref<Engine::Image> background;
    Engine::Color background_Color{1, 1, 1, 1};
    Engine::Color background_AltColor{1, 1, 1, 1};
    const StatusEffectInfo* statusEffect = nullptr;
    // Whether the effect shown is still on its owner (set by the list that made the row): an
    // effect that ran out since opens no tip.
    std::function<bool(const StatusEffectInfo*)> isStillOn;

    void Populate(const StatusEffectInfo* effect, bool useAltColor);
    // The row's tap: the effect's tooltip beside the row, while the effect is still on its owner.
    void OnClickRow();
};

// The tool tip of one status effect: its name and description, read when it opens.
class StatusEffectTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    static constexpr const char* INFO_STATUSEFFECT = "statusEffect";
    static constexpr const char* kTemplatePath = "UI/Battle/StatusEffectTooltip";
    Engine::Ref<RGlyph::OrvRichGlyphLabel> nameLabel;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> descriptionLabel;

    void Populate(const StatusEffectInfo* info);
    // The effect passed under INFO_STATUSEFFECT (a const StatusEffectInfo*).
    void Populate(UIScreen::InfoPtr info) override;
    static void RegisterTemplate();
    // Opens the tooltip of the effect at the target; false without a tool tip in the scene.
    static bool Show(Engine::GameObject* target, const StatusEffectInfo* effect);
};
