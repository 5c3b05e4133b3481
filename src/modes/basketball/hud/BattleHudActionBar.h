// The match HUD's main gauge and its counters: the action bar that fills as cleared gems land on
// it (caption, percent readout, pips for the moves, notches at the scoring-run thresholds,
// praise), the count-down player of the move counter and the scoreboard's scores, and the
// turn-over bar.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include <functional>
#include <string>
#include <vector>

#include "collapse/board/tables/GemType.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/widgets/ProgressBarTile.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class TextLabel;
class Transform;
} // namespace Engine
class SportsPlayerState;

// A number that counts to its target through a tween: the old number out, the new one in.
class VRNCountDownPlayer : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_currentNumber;
    Engine::Ref<Engine::TextLabel> val_newNumber;
    Engine::Ref<UITweenController> countDownTween;
    bool singleStepOnly = false;
    int currentValue = 0;
    int targetValue = 0;

    void SetCountDown(int value, bool animate);
    void ShowCountdownTween();
    void OnCountDownTweenFinished();
    bool IsTweening() const;
    // The number the counter shows once its steps are over.
    const std::string& ShownText() const;
};

class BattleHudActionBarPip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> EmptyRoot;
    Engine::Ref<Engine::GameObject> FilledRoot;
    Engine::Ref<UITweenController> FillTween;
    bool isFilled = false;

    void Init();
    void Fill();
    void Reset();
};

class BattleHudActionBarNotchesView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> notchPrefab;
    Engine::Ref<Engine::RectTransform> bounds;
    Engine::Ref<Engine::Transform> notchesRoot;
    std::vector<Engine::Ref<Engine::GameObject>> notches;

    void Start() override;
    // One notch per scoring run of the active set between 1 and 99 percent, across bounds.
    void Populate();
    // The same for the given percentages (the set's runs are read by Populate).
    void PopulateAt(const std::vector<int>& percents);
};

class BattleHudActionBar : public ProgressBarTile {
public:
    static constexpr const char* kPercentSuffix = "<voffset=0.2em><size=66%>%";

    Engine::Ref<Engine::GameObject> BarRiderObject2;
    Engine::Ref<Engine::TextLabel> HighestObjectiveText;
    Engine::Ref<Engine::TextLabel> val_PlayerName;
    Engine::Ref<ColorizeImageAdjuster> ColorizeImages;
    Engine::Ref<Engine::TextLabel> val_MessageText;
    Engine::Ref<BattleHudActionBarNotchesView> Notches;
    Engine::Color OpponentBarShineColor = Engine::Color(0.9f, 0.3f, 0.3f);
    Engine::Ref<Engine::Transform> GemFXDestination;
    Engine::Ref<UITweenController> PlayerBarShineTween;
    Engine::Ref<UITweenController> OpponentBarShineTween;
    Engine::Ref<Engine::Image> BarShineImage;
    // The burst when a gem of the bar's own colour lands; it plays again each time, in that colour.
    Engine::Ref<Engine::ParticleEffect> MatchedColorVFX;
    // Every emitter of the burst, gathered when a turn is set up.
    std::vector<Engine::Ref<Engine::ParticleEffect>> matchedColorParticles;
    Engine::Ref<Engine::Transform> PipGrid;
    Engine::Ref<Engine::GameObject> PipPrefab;
    std::vector<Engine::Ref<BattleHudActionBarPip>> Pips;
    Engine::Ref<UITweenController> ShowMessageTween;
    Engine::Ref<UITweenController> ShowTween;
    Engine::Ref<UITweenController> HideTween;
    GXProto::GemType gemType = GXProto::GemType::None;
    bool isShowing = false;
    int totalCost = 0;
    int pointsValue = 0;
    bool playedShineEffectThisTurn = false;
    bool playedMatchingColorEffectThisTurn = false;
    std::function<void()> onTapExecute;
    // The pips a turn has (the set's move count; read by Init).
    int pipCount = 0;

    void Init(const SportsPlayerState* player, int totalCost, int pointsValue);
    void SetFilledAmount(float filledCost, bool animate);
    void UpdateBarText();
    Engine::Color GetBarColor() const;
    // A colour gem's display colour (white without the shared colours), grey for any other type.
    static Engine::Color DisplayColor(GXProto::GemType gemType);
    void UpdateDisplay(float value) override;
    bool IsTweening() override;
    void ShowMessage(const std::string& text, Engine::Color color);
    void OnFlyingBlockArrived(GXProto::GemType type);
    void ResetForNewTurn();
    void PopulatePips(int count);
    void SetTurnsRemaining(int movesLeft);
    void ShowActionBar(bool show, std::function<void()> callback);
    void OnTapExecute();

    // The readout for a bar value: its whole percent and the suffix.
    static std::string PercentText(float value);
};

// The turn-over gauge: a progress bar that starts empty.
class VRNTurnOverBar : public ProgressBarTile {
public:
    void Initialize() { SetProgress(0, false); }
};
