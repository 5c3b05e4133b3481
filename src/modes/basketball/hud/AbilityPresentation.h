// The HUD's ability presentation: the opponent's threat panel (its focused player, the ability it
// threatens and its charge), the banner that presents a user's ability with a copy of its tile,
// the one-on-one stat panels (ordered by where the two players stand on screen), and the body of
// a character tile's ability tool tip.
#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "characters/visuals/CharacterModelScript.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "ui/widgets/ProgressBarTile.h"
#include "ui/widgets/UIWidthFillBar.h"

class AbilityState;
class CharacterGemData;
class SportsPlayerState;

class OpponentAbilityDisplay : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> FXOriginPoint;
    Engine::Ref<Engine::GameObject> characterGemRoot;
    Engine::Ref<Engine::Image> img_AbilityIcon;
    Engine::Ref<Engine::TextLabel> val_AbilityName;
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<ColorizeImageAdjuster> colorize;
    Engine::Ref<ColorizeImageAdjuster> colorizeTeam;
    Engine::Ref<ProgressBarTile> abilityProgressBar;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;
    Engine::Ref<UITweenController> ActivateStartTween;
    Engine::Ref<UITweenController> ActivatePulseTween;
    Engine::Ref<UITweenController> ActivateDoneTween;
    const SportsPlayerState* player = nullptr;
    AbilityState* ability = nullptr;
    // The gem the panel names while opponents play no abilities.
    const CharacterGemData* characterGem = nullptr;
    Engine::Color mainColor = Engine::Color(0.5f, 0.5f, 0.5f);
    Engine::Ref<Engine::GameObject> toolTipRoot;
    UIToolTipController::ConfigPtr toolTipConfig;
    bool isShowing = false;

    void Populate(const SportsPlayerState* sportsPlayer);
    // A tap: the tip of the shown gem (its owner, description and trigger) or ability (its owner,
    // description and charge); nothing without either.
    void OnClick();
    std::string ToolTipText() const;
    void Show(bool show, std::function<void()> callback);
    void OnAbilityFilled();
    void ShowActivationStartTween();
    void ShowActivationPulseTween();
    void ShowActivationDoneTween();
    bool IsTweening() const;

private:
    // The panel hears the charge of the ability it shows, and of no other (the binding is
    // skipped once the panel is gone).
    void ListenTo(AbilityState* shown);
    // "basketball rival <side>:<index> gem=<id>|ability=<id>|none".
    void LogShown() const;
    AbilityState* listened_ = nullptr;
};

class PlayerAbilityPresentation : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> copyTileAttachPoint;
    Engine::Ref<Engine::GameObject> tweenFromTarget;
    Engine::Ref<Engine::Image> img_TeamLogo;
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<Engine::TextLabel> val_AbilityName;
    Engine::Ref<Engine::TextLabel> val_MatchMomentText;
    Engine::Ref<ColorizeImageAdjuster> colorizer;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;
    bool isShowing = false;

    void SetTeamInfo(int teamIndex, Engine::Color teamColor, const std::string& teamImagePath);
    void SetAndShowAbility(const AbilityState* abilityState, std::function<void()> callback,
                           const std::string& matchMomentText);
    void ShowAbilityTween(std::function<void()> callback);
    void HideAbilityTween();
    void ClearCopy();
};

class Player1v1StatsDisplay : public Engine::Behaviour {
public:
    // The panel's line to its character (content; no code draws it), found among its children
    // when not set.
    Engine::Ref<Engine::LineRenderer> line;
    Engine::Ref<Engine::TextLabel> val_Stats;
    Engine::Ref<Engine::TextLabel> val_Position;
    Engine::Ref<Engine::TextLabel> val_Name;
    Engine::Ref<Engine::Image> AdvantageIcon;
    Engine::Ref<Engine::Image> DisadvantageIcon;
    // The character the panel shows.
    Engine::Ref<CharacterModelScript> model;

    void Awake() override;
    void Populate(CharacterModelScript* characterModel, const std::string& playerName, int stat, bool isOffense,
                  std::optional<bool> hasAdvantage = std::nullopt);
};

class Player1v1StatsController : public Engine::Behaviour {
public:
    std::array<Engine::Ref<Player1v1StatsDisplay>, 2> statsScripts;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> ClashTween;
    Engine::Ref<UITweenController> MoveTween;
    Engine::Ref<UITweenController> HideTween;
    bool isShowingStats = false;

    void ShowStats(bool show, std::function<void()> callback);
    void MoveStats(bool initial, std::function<void()> callback);
    // The director's focus actor and its defender, each on the side of the screen its model's
    // pelvis stands on in the battle camera.
    void StartDisplayStats();
    // The panels for the two players: the one with the smaller screen x on the left.
    void DisplayStats(const SportsPlayerState* attacker, float attackerScreenX, const SportsPlayerState* defender,
                      float defenderScreenX, CharacterModelScript* attackerModel = nullptr,
                      CharacterModelScript* defenderModel = nullptr);
    // Where the battle camera shows the model's pelvis across the screen; none without the model
    // or the camera.
    static std::optional<float> ScreenXOf(const CharacterModelScript* model);
};

// The tool tip's body of a held character tile: the player's name, the ability's icon and
// description (with the character's persistent buffs), its charge on a bar in the class colour,
// the ready block, and the phase it plays in.
class BattlePlayerAbilityTooltip : public Engine::Behaviour, public UIToolTipScreen {
public:
    // The screen information the tile hands over.
    static constexpr const char* infoSportsCharacterItem = "infoSportsCharacterItem"; // shared SportsCharacterItem
    static constexpr const char* infoAbilityState = "infoAbilityState";               // AbilityState*
    static constexpr const char* infoIsOffense = "infoIsOffense";                     // bool
    static constexpr const char* infoIsTwoWay = "infoIsTwoWay";                       // bool

    Engine::Ref<Engine::Image> img_Icon;
    Engine::Ref<Engine::TextLabel> val_CharcaterName;
    Engine::Ref<Engine::TextLabel> val_Charge; // optional
    Engine::Ref<Engine::TextLabel> val_Description;
    Engine::Ref<Engine::GameObject> phaseIcon_OffDef;
    Engine::Ref<Engine::GameObject> phaseIcon_TwoWay;
    Engine::Ref<Engine::TextLabel> val_Phase;
    Engine::Ref<Engine::GameObject> ready_Root;
    Engine::Ref<UIWidthFillBar> fillBar;
    Engine::Ref<Engine::Image> img_FillBar;

    // Without the character or the ability the open tip closes.
    void Populate(UIScreen::InfoPtr info) override;

    // "<filled> / <max>" (filled rounded up), the cooldown while cooling down; the fill and
    // whether the ability is ready.
    struct Charge {
        std::string text;
        float fill = 0;
        bool ready = false;
    };
    static Charge ChargeOf(const AbilityState& ability);
    static std::string PhaseKey(bool isOffense, bool isTwoWay);
};
