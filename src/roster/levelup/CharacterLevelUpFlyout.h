// The superstar hub's level-up panel: the current and the chosen level, plus and minus (tapped or
// held), and a level-up paid with any mix of experience items. The targets and prices are the
// shared ones of LevelUpTargets, counted from the current level.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/EventSystem.h"
#include "roster/levelup/LevelUpRequest.h"
#include "roster/levelup/LevelUpTargets.h"
#include "ui/widgets/UIButtonArt.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;

class CharacterLevelUpFlyout : public Engine::Behaviour {
public:
    // The level-up request the three level-up screens share (tests put their own there).
    using LevelUpSender = LevelUpRequest::Sender;
    static inline LevelUpSender& SendLevelUp = LevelUpRequest::sender;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_CurrentLevelCount, val_SelectedLevelCount;
    Engine::Ref<Engine::GameObject> connectingArrow;
    Engine::Ref<Engine::Button> ButtonMinus, ButtonPlus;
    Engine::Ref<Engine::GameObject> LevelUpButton, LevelUpButtonParticles;
    // The level-up button's label and its two prices: the level-up currency and the XP.
    Engine::Ref<UIButtonArt> LevelUpButtonArt;
    Engine::Ref<Engine::GameObject> cantLevelMessage, levelMaxObj;
    Engine::Ref<Engine::TextLabel> cantLevelText;
    // Heard with every step of a held plus or minus (optional).
    std::shared_ptr<Engine::AudioClip> buttonPressAudio;
    float LevelSelectPauseLong = 0.5f;
    float LevelSelectPauseShort = 0.1f;

    // ---- state ---------------------------------------------------------------------------------
    std::shared_ptr<CharacterItem> characterItem;
    LevelUpTargets targets;
    LevelUpState levelUpState = LevelUpState::Available;
    int setTargetLevel = 1;
    int levelUpCost = 0;
    int xpCost = 0;
    bool firstRefresh = true;
    bool LevelSelectIsPressed = false;
    bool LevelSelectIsPlus = false;
    // What the last level-up sent; empty before one.
    XPItemDictionary lastSentItems;

    void Populate(std::shared_ptr<CharacterItem> character, bool forceRefresh);
    void Refresh();
    void OnClickXPSliderPlus();
    void OnClickXPSliderMinus();
    void OnLevelSelectDown(bool plus);
    void OnLevelSelectUp();
    void OnClickLevelUp();
    void RefreshLevelUpButton();
    bool ParticlesPlaying() const;
    // The superstar at the chosen target, as the hub previews it (null before a first refresh).
    const std::shared_ptr<CharacterItem>& nextCharacterItem() const { return nextCharacterItem_; }
    bool IsLevelUpSequenceRunning() const { return static_cast<bool>(levelUpCo); }
    static constexpr float kBannerSeconds = 1.5f;
    static constexpr float kCountUpSeconds = 1.0f;

private:
    void ShowPanel();
    void UpdatePreview();
    void CheckPossibleLevelUp(bool firstCheck);
    void AfterStep();
    void SendRequest();
    void SetParticles(bool on);
    Engine::Routine ContinuousSelection();
    // The count-up after a level-up, over the hub that holds the panel.
    Engine::Routine LevelUpSequence(int fromLevel);

    Engine::RoutineHandle selectionCo, levelUpCo;
    std::shared_ptr<CharacterItem> nextCharacterItem_;
};

// Holds plus or minus of the level-up panel down: the press starts the panel's continuous
// selection, the release (or the button going away mid-press) ends it.
class LevelSelectPressHandler : public Engine::Behaviour,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler {
public:
    Engine::Ref<CharacterLevelUpFlyout> flyout;
    bool plus = true;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    bool pressed_ = false;
};
