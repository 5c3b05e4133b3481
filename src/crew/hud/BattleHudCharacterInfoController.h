// The character info panel: one fighter in depth (portrait, names, level, power, tier, class,
// rarity, health, the damage of each gem colour), its target, and its boosts and status effects
// in pages of three. Before a match it shows a character; in a match it steps through the
// fighters of a side.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "gear/parts/BuffData.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
} // namespace RGlyph
class AbilityState;
class BattleHudCharacterInfoBoostTileScript;
class CharacterItem;
class HealthBarScript;
class IBattleGame;
class PlayerState;
class UITweenController;

// The pre-match screen's bar that takes the fighter's name and title instead of the panel.
class PreMatchInfoBar {
public:
    virtual ~PreMatchInfoBar() = default;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> characterName;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> className;
};

class BattleHudCharacterInfoController : public Engine::Behaviour {
public:
    enum class PagingMode { None = 0, LeftToRight = 1, RightToLeft = 2 };
    struct AbilityTile {
        Engine::Ref<Engine::GameObject> root;
        Engine::Ref<Engine::Image> image;
        Engine::Ref<Engine::Image> fillBar;
        Engine::Ref<RGlyph::OrvRichGlyphLabel> name;
        Engine::Ref<RGlyph::OrvRichGlyphLabel> description;
        Engine::Ref<RGlyph::OrvRichGlyphLabel> progress;
    };
    using Label = Engine::Ref<RGlyph::OrvRichGlyphLabel>;
    using ImageRef = Engine::Ref<Engine::Image>;
    using Object = Engine::Ref<Engine::GameObject>;
    using Tween = Engine::Ref<UITweenController>;

    // ---- widgets, set on the template -----------------------------------------------------------
    ImageRef tierImage, classImage, portrait, portraitBG, targetPortrait, targetPortraitBG, tileClassImage,
        tierIcon;
    Label nameLabel, levelLabel, taglineLabel, slotNameLabel, gearLevelLabel, tankLevelLabel, powerLabel,
        targetPowerLabel;
    std::vector<ImageRef> classColorBase, classColorDark, classColorBright;
    std::vector<ImageRef> targetColorBase, targetColorDark, targetColorBright;
    Engine::Ref<HealthBarScript> healthBar;
    ImageRef healthImage;
    Label healthValue;
    // One per gem colour, by the shared sprites' gem-type index.
    std::vector<Label> gemDamages;
    std::vector<ImageRef> rarityStars;
    Object starTemplate, starGrid;
    Object targetRoot;
    ImageRef targetTier, targetClass;
    Engine::Ref<HealthBarScript> targetHealthBar;
    ImageRef targetHealthImage;
    Label targetHealthValue;
    Object infoRoot, statusLayout, weaponGroup, emptyWeaponGroup, abilityGroup, passiveGroup;
    Object limitedTimeBoost, targetLimitedTimeBoost;
    Label classAdvantageText;
    Object classAdvantageIndicator, strongArrow, weakArrow;
    std::vector<Object> hideTargetPortraitObjs;
    ImageRef weaponImage;
    Engine::Ref<Engine::Transform> weaponAttach;
    Label weaponName;
    std::vector<ImageRef> weaponStars;
    Label weaponEffects;
    AbilityTile abilityTile;
    AbilityTile passiveTile;
    Label boostHeader, boostPageLabel;
    Object boostPrevButton, boostNextButton;
    Engine::Ref<Engine::Transform> boostTileAttach;
    Object boostTileTemplate, noBoostsPrompt;
    // A crew member's boost shows on this tile with the member's rarity stars, when it is set.
    Object superstarBoostTileTemplate;
    int boostPerPage = 3;
    Tween boostOutroNext, boostOutroPrev, boostIntroNext, boostIntroPrev;
    // The status list: one row per status effect of a fighter in a match, from the row template.
    Engine::Ref<Engine::Transform> statusListAttach;
    Object statusListTileTemplate;
    float statusListRowPitch = 56;
    Tween introTween, outroTween;
    Tween charNextExit, charNextEnter, charPrevExit, charPrevEnter;

    // ---- state --------------------------------------------------------------------------------
    bool isSwitchingCharacter = false;
    bool mBattle = false;
    PlayerState* mPlayer = nullptr;
    std::vector<BuffData> boosts;
    int boostPageCount = 0;
    int curBoostPageIndex = 0;
    bool isOpponent = false;
    bool isCharNext = false;
    bool isCharPrev = false;

    // A panel with its widgets laid out in a box of 540 x 740 under parent, centred at center;
    // the screens that show a character in depth hold one. A panel for a match has room below for
    // statusRows rows of the fighter's status effects.
    static BattleHudCharacterInfoController* Build(Engine::Transform* parent, Engine::Vector2 center,
                                                   int statusRows = 0);

    void InitializeParameter(PreMatchInfoBar* infoBar, bool isOpponent_);
    // Shows a fresh user-side fighter made from the character (the panel keeps it).
    void Populate(const std::shared_ptr<CharacterItem>& character);
    // Shows a fighter; nothing for none.
    void Populate(PlayerState* player);

    void OnTapCharChange(bool isNext);
    // The panel's step buttons: a button passes no argument, so each direction has its own.
    void OnTapCharNext() { OnTapCharChange(true); }
    void OnTapCharPrev() { OnTapCharChange(false); }
    void OnTapTargetPortrait();
    void OnTapBoostPrev();
    void OnTapBoostNext();
    void OnTapRPSInfo();
    // Plays the outro and destroys the panel when it ends (at once without one).
    void OnClose();

    bool ShouldShowRPSAndTargetCharacter() const { return false; }
    void PopulateTargetEnemy(bool inBattle);
    void PopulateRPS(bool inBattle);

    // Gathers the fighter's boosts (and in a match its status effects) and shows page 0.
    void PopulateBoosts(bool inBattle);
    // Keeps the entries a player reads about (not class advantage, parts or gear, and of boosts
    // only the limited-time ones), counts the pages and shows page 0.
    void SetBoosts(std::vector<BuffData> entries);
    void PagingBoosts(int pageIndex, PagingMode mode);
    // Rebuilds the status list: in a match a row per status effect of the fighter, in their
    // order, every other row in the alternate colour (as many as the list has room for); none
    // outside a match.
    void PopulateStatusList(bool inBattle);
    // In a match the boosts and the status list follow the fighter's effects as they change.
    void Update() override;

    // The registered match, if any.
    static IBattleGame* BattleGame();

private:
    void ShowBoostPage(int pageIndex);
    void SwitchTo(PlayerState* player);
    void ShowPortrait(const PlayerState& player, Engine::Image* image) const;
    void ShowGemDamage(const PlayerState& player);
    void ShowStars(int rarity);
    void ShowEnginePart(const PlayerState& player);
    void ShowTarget(const PlayerState& player);
    // The tier sprite on the image and whether the character is under a limited-time boost in
    // the current mode, for the fighter's and the target's widgets.
    static void ShowTierAndBoost(const CharacterItem& character, Engine::Image* tier,
                                 Engine::GameObject* boostMark);
    void ShowAbilities(PlayerState& player);
    void ShowAbilityTile(AbilityTile& tile, AbilityState* ability, const PlayerState& player);

    // Shared, so that a panel on a template is copied with the screen made from it.
    std::shared_ptr<PlayerState> ownPlayer_;
    // The effects the status list and the boost pages were made from.
    std::vector<const void*> shownEffects_;
    PreMatchInfoBar* infoBar_ = nullptr;
};
