// The level game's top panel and goal panel, in their least form: the board asks the top panel to
// set itself up after reading a level, the top panel holds the item counter, and the goal panel
// holds one goal icon per level goal and keeps them up to date every frame.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePowerupButton.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "core/Singleton.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

class GXGame;
class GXGameBoard;
class PZGame;

// The level's top panel: every frame it shows the level number, the score, the moves left and the
// collected items, fills the star bar from the score, and warns once each time the moves left
// step onto the low-moves value.
class BattleTopPanel : public OrvCore::Singleton<BattleTopPanel>, public Engine::IPointerClickHandler {
public:
    static constexpr float BOUNCE_SPRING_FORCE_X = 10;
    static constexpr float BOUNCE_SPRING_FORCE_Y = 15;

    void Awake() override;
    void Update() override { UpdatePanel(); }
    // Prepares the panel for a level: the star markers along the bar and the gauge shown.
    void SetupPanel();
    void UpdatePanel();
    void AddBonusStageTurnCount(int count) { bonusStageTurnCount += count; }
    int GetBonusStageTurnCount() const { return bonusStageTurnCount; }
    void ShowTapToSkipPrompt(bool show);

    // The drawn parts: shown only where a level game runs (a match hosting the board has its own HUD).
    Engine::Ref<Engine::GameObject> partsRoot;
    Engine::Ref<Engine::TextLabel> level;
    Engine::Ref<Engine::TextLabel> score;
    Engine::Ref<Engine::TextLabel> movesLeft;
    Engine::Ref<Engine::Slider> starSlider;
    std::vector<Engine::Ref<Engine::RectTransform>> starIcons;
    std::vector<Engine::Ref<Engine::Image>> starEmptyImages;
    std::vector<Engine::Ref<Engine::Image>> starFilledImages;
    Engine::Ref<Engine::TextLabel> tapToSkipPrompt;
    Engine::Ref<Engine::GameObject> powerChargeRoot;
    // The current character's name by the power gauge, and the charge counter it flies to.
    Engine::Ref<Engine::TextLabel> powerCharacterName;
    Engine::Ref<BattlePowerChargeMeter> powerChargeMeter;
    Engine::Ref<Engine::TextLabel> collected;
    Engine::Ref<Engine::GameObject> collectedItemRoot;
    Engine::Ref<OrvCore::OrvSpring> xSpring;
    Engine::Ref<OrvCore::OrvSpring> ySpring;
    Engine::Ref<BattleItemCounter> itemCounter;
    Engine::Ref<Engine::TextLabel> lowMovesText;
    // Fades the warning in, holds it and fades it away.
    Engine::Ref<UITweenController> lowMovesShowTween;
    std::vector<int> starScores;
    int bonusStageTurnCount = 0;
    int collectedItemCount = -1;
    int lastMovesLeft = 0;
    bool isInitDone = false;
    // How often the low-moves warning played, and the filled stars last shown.
    int lowMovesShowCount = 0;
    int filledStarCount = 0;

    // The power's trigger button: shown while the level's power is charged; a press asks the
    // level game to use it (OnTriggerAbility).
    void ShowAbilityTriggerButton();
    void HideAbilityTriggerButton();
    void OnTriggerAbility();
    bool IsAbilityTriggerButtonShown() const;
    static constexpr const char* kTriggerButtonName = "PowerTriggerButton";

    // ---- dialogs, click catchers and small hooks (BattleTopPanelDialogs.cpp) ----
    void ShowAbilityGauge();
    // The power's information dialog: its name and what it does.
    void OnClickOpenAbilityDialoge();
    void OnClickCloseAbilityDialoge();
    bool IsAbilityDialogOpen() const;
    // The collected-items dialog: the items so far, or a note that there are none; it closes by
    // itself after 5 s.
    void OnClickCollectedItemButton();
    void OnClickCloseItemDialoge();
    bool IsItemDialogOpen() const;
    void OnClickSettingsButton();
    // A catcher shown or hidden at that alpha; a click on either runs the callback.
    void EnableBackgroundClickDetector(bool enable, std::function<void()> clickedCallback, float alpha);
    void EnableFullScreenClickDetector(bool enable, std::function<void()> clickedCallback, float alpha);
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void StartBoostTween(int index);
    // Loads a loose texture into the image on demand, faded in over 0.5 s; the load's id (the
    // power-up buttons load their icons through it too).
    static int LoadODLImage(Engine::Image* image, const std::string& fileName);
    void UpdateActiveBoosts() {}

    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<Engine::Image> backgroundClickDetector;
    Engine::Ref<Engine::Image> fullscreenClickDetector;
    std::function<void()> backgroundClickedCallback;
    std::vector<Engine::Ref<Engine::GameObject>> boostObjects;
    std::vector<Engine::Ref<UITweenController>> boostActivationTweens;
    Engine::Ref<Engine::GameObject> itemBoosterRoot, itemTitleText, itemNoItemRoot, itemScrollerRoot, itemDialogeRoot;
    Engine::Ref<UITweenController> showCollectedItem, hideCollectedItem;
    Engine::Ref<UITweenController> showAbilityTrigger, hideAbilityTrigger, showAbilityGauge, hideAbilityGauge;
    Engine::Ref<Engine::GameObject> readyVFX;
    // The information dialog; its tweens show and hide abilityDialogRoot when there are any.
    Engine::Ref<Engine::GameObject> abilityDialogRoot;
    Engine::Ref<Engine::TextLabel> AbilityNameText, AbilityDescriptionText;
    Engine::Ref<UITweenController> showAbilityDialogTrigger, hideAbilityDialogTrigger;
    static constexpr const char* kCanvasName = "BattleTopPanelCanvas";

    // ---- power-up buttons (BattleTopPanelPowerups.cpp) ----
    // One button per consumable whose ability runs a power-up script, in table order, each with
    // the player's balance of its currency.
    void SetupPowerupButtons();
    // The counts again from the balances (after a spend).
    void UpdateBoosts();
    // A press: a button holding none refuses; else the power-up starts when the board waits for
    // the player's move.
    void OnPowerupButtonClick(BattlePowerupButton* button);
    void EnablePowerupButtonRaycast(bool enable);
    // The power-up banner: up through the panel unless the match is over.
    bool abilityHelpShown() const;
    void ShowAbilityHelp(const std::string& instructions, const std::string& iconTexture, int selectCount,
                         std::function<void()> confirmedCallback, bool selectColumns, bool selectRows,
                         bool selectArea);
    // Takes the power-up banner down.
    void HideAbilityHelp();
    Engine::Ref<TempAbilityHelp> abilityHelp;
    BattlePowerupButton* FindPowerupButton(const std::string& consumableId) const;
    static std::string PowerupButtonName(const std::string& consumableId) { return "PowerupButton_" + consumableId; }
    std::vector<Engine::Ref<BattlePowerupButton>> powerupButtons;
    std::vector<Engine::Ref<Engine::Graphic>> powerButtonGraphics;

private:
    void Init();
    // The level number, the score and the moves left, written only while the level runs.
    void UpdateBattleCounters(const GXGame& game, const GXGameBoard& board, const PZGame* driver);
    void TryLowMovesShow(int left);
    void LowMovesShow();
    void StartCollectedBounce();
    // Waits, then fades the dialog out; the dialog counts as open until the fade ends.
    Engine::Routine ItemDialogClose(float seconds);
    Engine::RoutineHandle coItemDialoge;
    Engine::GameObject* TriggerButton();
    Engine::Ref<Engine::GameObject> triggerButton_;
    // The trigger button is fading out: it counts as hidden already.
    bool triggerHiding_ = false;
    float bounceStart_ = -1;
};

class BattleGoalPanel : public OrvCore::Singleton<BattleGoalPanel> {
public:
    void Update() override { UpdateGoalIcons(); }
    // Only on the level board: the icons of the level's goals follow them, the others hide.
    void UpdateGoalIcons();
    // Whether any goal icon has effects in flight.
    bool AreObjectiveIconsBusy() const;
    void Reset();

    std::vector<Engine::Ref<BattleGoalIcon>> goalIcons;
};

} // namespace GXProto
