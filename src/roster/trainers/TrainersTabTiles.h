// The parts of the trainers page that show what a pending choice of trainers changes: the
// animation over a stat that would go up or down, the move tile with its description under the
// trainers' buffs and its up and down marks, and the trainers info popup.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "gear/parts/BuffData.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class Sprite;
class TextLabel;
} // namespace Engine
class UITweenController;

// Whether the trainer selection screen is open: the page's animations wait until it has gone.
bool IsTrainerSelectionOpen();

class RosterSuperstarTrainersGemStatAnim : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> GemImage, GlowImage;
    Engine::Ref<Engine::TextLabel> val_NewValue;
    std::vector<std::shared_ptr<Engine::Sprite>> GemSprites;
    std::vector<Engine::Color> GemColors;
    bool IsIncreased = false;
    Engine::Ref<UITweenController> IncreaseStatTween, DecreaseStatTween;
    // What the journey calls the stat and its new value (set by the page).
    std::string statName, plainValue;

    // Shows the gem of that sprite index, the glow for an increase and the new value, then plays
    // the increase or decrease once the selection screen has closed.
    void Populate(int gemIndex, const std::string& NewValueString, bool isIncreased);
    bool Played() const { return played_; }

private:
    Engine::Routine PlayWhenShown();
    bool played_ = false;
};

class TrainerMoveTileController : public Engine::Behaviour {
public:
    using State = AbilityItem::AbilityPreviewState;

    Engine::Ref<Engine::TextLabel> description;
    Engine::Ref<Engine::GameObject> goUp, goDown;
    std::vector<Engine::Ref<Engine::Image>> colorBGSprites;
    Engine::Ref<Engine::GameObject> ChangeGlow;
    Engine::Ref<Engine::TextLabel> ChangeText;
    Engine::Color IncreaseColor{0.2f, 0.9f, 0.3f}, DecreaseColor{0.95f, 0.25f, 0.2f}, BothColor{0.95f, 0.8f, 0.2f};
    Engine::Ref<UITweenController> IncreaseTween, DecreaseTween, BothTween, ResetTween;
    bool isPreviewUp = false, isPreviewDown = false;
    Engine::Color mAbilityColor = Engine::Color::white();

    // The move's description under the new buffs and whether the new buffs raise or lower it
    // against the current ones (state).
    void Populate(std::shared_ptr<AbilityItem> ability, const std::vector<BuffData>* buffsNow,
                  const std::vector<BuffData>* buffsNew, State& state);
    void UpdateDescription(const std::vector<BuffData>* buffsNow, const std::vector<BuffData>* buffsNew);
    void UpdateArrows(State state);
    void UpdateArrowAnimation(State state);
    const std::shared_ptr<AbilityItem>& Ability() const { return ability_; }
    bool AnimationPlayed() const { return animationPlayed_; }

    // Starts the change animation once for the tile's life.
    void Update() override;

private:
    std::string Describe(const std::vector<BuffData>* buffsNow, const std::vector<BuffData>* buffsNew, State& state);
    Engine::Routine ArrowAnimation();
    std::shared_ptr<AbilityItem> ability_;
    bool animationStarted_ = false;
    bool animationPlayed_ = false;
};

// The trainers info popup: a framed popup with the large portrait of a featured racer.
class RosterSuperstarTrainersInfoController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_ss_trainers_info";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/TrainersInfo";
    // The racer group whose portrait the popup shows.
    static inline std::string FeaturedGroup = "SSGroup_1";
    Engine::Ref<Engine::Image> portrait;

    void Setup() override;
    static void RegisterTemplate();
};
