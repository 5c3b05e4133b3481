// A racer's tile after a match: its level and an XP bar that counts up from the XP before the
// match to the XP after it, playing the level-up highlight at every level it passes.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class GameObject;
class Image;
class ParticleEffect;
class TextLabel;
} // namespace Engine
class CharacterItem;

class PostMatchDefeatCharacterTileScript : public Engine::Behaviour {
public:
    static constexpr float kBarSeconds = 0.5f;
    static constexpr float kLevelUpPauseSeconds = 1.0f;

    // The racer's big portrait (loaded on demand) and its class's icon; either may be absent.
    Engine::Ref<Engine::Image> val_CharacterPortrait, classIcon;
    Engine::Ref<UITweenController> RevealDefeatTween, RevealLevelupReadyTween;
    Engine::Ref<Engine::TextLabel> val_ProgressHeader;
    Engine::Ref<Engine::TextLabel> val_Progress;
    // The bar's fill, scaled along x with the bar's value.
    Engine::Ref<Engine::GameObject> val_Slider;
    // The sparkle over the portrait of a racer that levelled up.
    Engine::Ref<Engine::ParticleEffect> portraitHighlight;
    // The tile's tool tip: where winning races gets the racer.
    UIToolTipController::ConfigPtr toolTipConfig = std::make_shared<UIToolTipController::Config>();
    Engine::Ref<Engine::GameObject> toolTipRoot;
    std::string toolTipString = "!!WIN_RACES_TOOLTIP";
    std::shared_ptr<CharacterItem> characterItem;
    int oldLevel = 0, oldXP = 0, newLevel = 0, newXP = 0;
    // The bar's value, 0 to 1.
    float sliderValue = 0;
    // Level-ups the bar has shown.
    int levelUpsShown = 0;
    // The level SetProgresses showed last (0 before the first), and whether it has risen since.
    int lastKnownLevel = 0;
    bool isLevelingUp = false;
    static constexpr float kPresentationDelaySeconds = 3.0f;

    bool isAnimating() const { return isAnimating_; }
    void isAnimating(bool animating) { isAnimating_ = animating; }
    void Populate(std::shared_ptr<CharacterItem> character, int oldLevel, int newLevel, int oldXp, int newXp);
    // The character as it stands: "<Lv>. <level>"; nothing without a character. The level and XP
    // given are not kept.
    void Populate(std::shared_ptr<CharacterItem> character, int newLevel, int newXp);
    void PopulateEmpty();
    // The portrait and the class icon of the kept character.
    void PopulateLooks();
    void AnimateExpBar();
    // The bar at xp more than the XP the tile was filled with.
    void UpdateXPProgress(const std::shared_ptr<CharacterItem>& character, int xp);
    // After a pause, the bar counts from the tile's XP up to end, then plays the level-up
    // highlight when a level was passed.
    void StartPresentation(std::shared_ptr<CharacterItem> character, int end);
    void StartXpPresentation(int) {}
    void OnClick();
    // The level, text and bar for a total XP; a racer at its level cap (or the top of its curve)
    // shows "!!MAX" and a full bar.
    void SetProgresses(const CharacterItem& character, int xp);
    void ShowPortraitHighlight(bool show);

    // The level at a total XP on the racer's curve, never past the curve's last level.
    static int LevelAt(const CharacterItem& character, int xp);
    // The bar's fill within that level: 1 at the last level, which has no width.
    static float FillAt(const CharacterItem& character, int xp, int level);

private:
    void SetBar(float value);
    Engine::Routine ExpBarRoutine();
    Engine::Routine PresentationRoutine(std::shared_ptr<CharacterItem> character, int end);
    bool isAnimating_ = false;
    Engine::RoutineHandle barRoutine_, presentation_;
};
