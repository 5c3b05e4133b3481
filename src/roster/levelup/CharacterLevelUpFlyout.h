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
#include "roster/levelup/LevelUpTargets.h"

namespace Engine {
class Button;
class GameObject;
class TextLabel;
} // namespace Engine
class CharacterItem;

class CharacterLevelUpFlyout : public Engine::Behaviour {
public:
    // Sends the level-up for the character row with those items and answers with the reply's
    // success. Filled by the wire's level-up request; without it nothing is sent.
    using LevelUpSender = std::function<void(const std::string& characterId, const XPItemDictionary& items,
                                             std::function<void(bool success)> done)>;
    static inline LevelUpSender SendLevelUp;

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::TextLabel> val_CurrentLevelCount, val_SelectedLevelCount;
    Engine::Ref<Engine::GameObject> connectingArrow;
    Engine::Ref<Engine::Button> ButtonMinus, ButtonPlus;
    Engine::Ref<Engine::GameObject> LevelUpButton, LevelUpButtonParticles;
    Engine::Ref<Engine::GameObject> cantLevelMessage, levelMaxObj;
    Engine::Ref<Engine::TextLabel> cantLevelText;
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
    bool IsLevelUpSequenceRunning() const { return static_cast<bool>(levelUpCo); }
    static constexpr float kBannerSeconds = 1.5f;
    static constexpr float kCountUpSeconds = 1.0f;

private:
    void ShowPanel();
    void CheckPossibleLevelUp(bool firstCheck);
    void AfterStep();
    void SendRequest();
    void SetParticles(bool on);
    Engine::Routine ContinuousSelection();
    // The count-up after a level-up, over the hub that holds the panel.
    Engine::Routine LevelUpSequence(int fromLevel);

    Engine::RoutineHandle selectionCo, levelUpCo;
};
