// The finish screen's widgets that carry their own timing: the star meter that counts the score up
// against the star thresholds, the level-up panel that counts the racer's stats up from their
// values before the race, the panel that announces a newly unlocked racer, and the mover that
// flies a reward tile into the karts button.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterStatsDataManager.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
struct AudioClip;
class GameObject;
class RectTransform;
class TextLabel;
} // namespace Engine
class CharacterItem;

class ZUUIStarRating : public Engine::Behaviour {
public:
    float ScoreFillTime = 2.0f;
    float MaxScoreFillTime = 3.0f;
    std::vector<Engine::Ref<Engine::GameObject>> Stars;
    Engine::Ref<Engine::TextLabel> ScoreLabel;
    // The meter's fill, scaled along x with fillPercent.
    Engine::Ref<Engine::GameObject> ScoreMeter;
    std::vector<Engine::Ref<Engine::RectTransform>> ScoreMeterTicks;
    Engine::Ref<UITweenController> comboPopUpTween;
    // Flag i's idle animation, played at the end for each star earned.
    std::vector<Engine::Ref<UITweenController>> flagIdleTween;
    // Played as a flag goes up; looped while the score counts.
    std::shared_ptr<Engine::AudioClip> flagSound, scoreTickSound;
    int currentStars = 0;
    int score = 0;
    std::vector<int> starThresholds;
    std::function<void()> OnRatingCompleted;
    float fillPercent = 0;
    // Flags raised, in the order they went up.
    std::vector<int> raisedFlags;

    void Populate(int stars, int score, std::vector<int> starThresholds, std::function<void()> callback);
    void RevealRating();
    // The fill the count ends at: between the ticks of the thresholds the score lies between,
    // past the last tick for a score above the last threshold, 1 with a single threshold.
    static float EndFill(int score, const std::vector<int>& thresholds, const std::vector<float>& fractions);
    // How long the score counts: as long as the last threshold takes, at most MaxScoreFillTime.
    float CountSeconds() const;

private:
    std::vector<float> TickFractions() const;
    void SetFill(float fill);
    void RaiseFlag(int i);
    Engine::Routine RevealRatingCo();
};

class ZUUILevelUpDisplay : public Engine::Behaviour {
public:
    static constexpr float kCountSeconds = 0.25f;
    static constexpr float kBetweenSeconds = 0.1f;
    static constexpr float kHoldSeconds = 3.0f;

    static constexpr float kBannerSeconds = 5.0f;

    Engine::Ref<Engine::Image> classIcon;
    Engine::Ref<Engine::TextLabel> gearLevelVal, charName, ovrVal, levelVal;
    Engine::Ref<Engine::TextLabel> powerVal, accelVal, driftVal, jumpVal, controlVal;
    // Star i shows while i is below the racer's rarity.
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    // Where the "level up" banner comes in.
    Engine::Ref<Engine::GameObject> bannerAttachPoint;
    Engine::Ref<UITweenController> introTween, outroTween, punchOVRTween;
    Engine::Ref<Engine::ParticleEffect> levelUpParticles, ovrNumberParticles, levelNumberParticles;
    // One per stat: Power, Accel, Drift, Jump, Control, each played as its count starts.
    std::vector<Engine::Ref<Engine::ParticleEffect>> statSheenParticles;
    int oldPower = 0, oldAccel = 0, oldDrift = 0, oldJump = 0, oldControl = 0, oldOvr = 0, oldLevel = 0;
    std::shared_ptr<CharacterItem> character;
    bool isAnimating = false;

    // The racer before the race: its level, rating and displayed stat rows (Power, Accel, Drift,
    // Jump, Control).
    void SetInitialValues(std::shared_ptr<CharacterItem> character, int oldLevel, int oldOvr,
                          const std::vector<CharacterStatsData>& oldStats);
    void PlayLevelUp(int newLevel);
    void EndAnimation();
    // One count-up step: the value shown at fraction r of the way.
    static int CountValue(int from, int to, float r);

private:
    Engine::Routine LevelUpRoutine(int newLevel);
    Engine::Routine CountUp(Engine::Ref<Engine::TextLabel> label, int from, int to);
};

class ZUUIUnlockDIsplay : public Engine::Behaviour {
public:
    static constexpr float kShowSeconds = 5.1f;
    static constexpr float kBannerSeconds = 5.0f;

    Engine::Ref<Engine::TextLabel> charName;
    Engine::Ref<Engine::GameObject> bannerAttachPoint;
    Engine::Ref<UITweenController> introTween, outroTween;
    Engine::Ref<Engine::ParticleEffect> unlockParticles;
    bool isShowingUnlock = false;

    void ShowUnlock(const CharacterItem& character);
    bool IsShowingUnlock() const { return isShowingUnlock; }
    void EndShowingUnlock();

private:
    Engine::Routine UnlockRoutine();
};

class ZUUIItemTileLerp : public Engine::Behaviour {
public:
    Engine::Vector3 startScale{1, 1, 1}, endScale{1, 1, 1};
    Engine::Vector2 startPoint, endPoint, midPoint;
    float t = 0;
    float duration = 1;
    bool canMove = false;
    std::function<void()> MoveCompleteCallback;

    // The midpoint is the middle of the two points moved sideways by a draw in [-range, range],
    // from the presentation stream.
    void InitializeLerp(Engine::Vector2 startPoint, Engine::Vector2 endPoint, Engine::Vector3 startScale,
                        Engine::Vector3 endScale, float midPointOffsetRange, float duration,
                        std::function<void()> callback);
    void StartItemMove() { canMove = true; }
    void MoveCompleted();
    void Update() override;
};
