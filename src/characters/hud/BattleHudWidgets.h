// Small widgets of match HUDs: the health bar, the floating damage number, the character action
// fly-out, boost tiles and the partner ability icon.
#pragma once
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
} // namespace RGlyph
class BuffData;
class CharacterItem;
class UITweenController;

class HealthBarScript : public Engine::Behaviour {
public:
    static constexpr const char* prefabName = "all_healthBar";
    static constexpr const char* kTemplatePath = "UI/Battle/all_healthBar";

    Engine::Ref<Engine::GameObject> HealthIconRoot;
    Engine::Ref<Engine::Image> FillBar;
    Engine::Ref<Engine::RectTransform> healthBarTrackRect;
    Engine::Ref<Engine::RectTransform> healthBarFillRect;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> Val_FillText;
    bool barNeedsRefresh = false;
    // 0..1.
    float refreshFillPct = 0;

    // A new bar from the template under the parent, filling it; none while the template is not
    // available.
    static HealthBarScript* CreateHealthBar(Engine::Transform* parent);
    // The bar's template under its short name (a registry file's entry for the name wins): a
    // track that fills its parent, the fill growing from the left and the value over it.
    static void RegisterTemplate();
    // The fill is currHP / fullHP in 0..1 (0 without a full value); the text is overrideText, or
    // the rounded current value, or with showFraction "<current>/<full>".
    void SetHealth(float currHP, float fullHP, const std::optional<std::string>& overrideText = std::nullopt,
                   bool showFraction = false);
    // A fill set before the track was laid out is applied once the track has a width.
    void Update() override;

private:
    bool ApplyFill(float fill);
};

class DamageIndicator : public Engine::Behaviour {
public:
    struct CallbackParam {
        int idx = 0;
        int playerIndex = 0;
    };
    Engine::Ref<RGlyph::OrvRichGlyphLabel> damageLabel;
    std::vector<Engine::Ref<UITweenController>> tweenControllers_P1;
    std::vector<Engine::Ref<UITweenController>> tweenControllers_P2;
    // The tween slots in play for each side, shared by all indicators; a finished entry is -1.
    static inline std::array<std::vector<int>, 2> playingList;

    // Shows the absolute damage, green for healing (negative) and red otherwise; on sides 0 and
    // 1 the next slot of the side's tweens plays, and the indicator goes when it ends.
    void Setup(int playerIndex, int damage);
    void OnDestroy() override;

private:
    void OnTweenFinished(const CallbackParam& param);
    // Marks the claimed slot free (and empties the side's list once nothing is in play).
    void ReleaseSlot();
    // The entry this indicator holds in playingList while its rise plays; idx -1 when none.
    CallbackParam claimed{-1, 0};
};

class CharacterActionFlyout : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> MainRoot;
    Engine::Ref<Engine::Transform> FXOriginPoint;
    Engine::Ref<Engine::Image> img_Portrait;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_PlayerName;
    std::vector<Engine::Ref<Engine::Image>> colorObjects_1;
    std::vector<Engine::Ref<Engine::Image>> colorObjects_2;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;
    bool isShowing = false;

    // The portrait, the superstar's name and the class colours (the darker set 20 % toward black).
    void Populate(const CharacterItem& character, const std::any& teamData = {});
    // Plays the show or hide tween with the callback; calls back at once without the tween.
    void Show(bool show, std::function<void()> callback);
    // Where effects leaving the portrait start.
    Engine::Transform* GetCharacterPortrait() const { return FXOriginPoint.Get(); }
};

class BattleHudCharacterInfoBoostTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> description;

    // The buff's icon (hidden when it does not load) and its description for the user's side,
    // the computer's description otherwise.
    void Populate(const BuffData& buff, bool isPlayer);
};

class BattleSuperstarInfoBoostTileController : public Engine::Behaviour {
public:
    Engine::Ref<RGlyph::OrvRichGlyphLabel> BoostText;
    Engine::Ref<Engine::Image> BoostIcon;
    Engine::Ref<Engine::GameObject> StarsGridObject;
    std::vector<Engine::Ref<Engine::Image>> RarityStars;

    void Populate(const std::string& iconName, const std::string& text, int rarity);
};

class PartnerAbilityIcon : public Engine::Behaviour {
public:
    int Slot = -1;
    int allPlayersIndex = 0;
    void Init(int slot, int allPlayersIndex_) {
        Slot = slot;
        allPlayersIndex = allPlayersIndex_;
    }
};

// Loads a texture into an image on demand; the image is hidden when the texture does not arrive.
void LoadIconOrHide(const std::string& path, Engine::Image* image);
