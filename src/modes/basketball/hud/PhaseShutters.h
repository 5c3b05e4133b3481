// What covers the screen between plays: the switch-team shutters (the two facing players, their
// stats, the better one highlighted, the stats flying to the action bar, then the shutters open
// again) and the points banner of an ability shot (a 2- or a 3-point banner placed by the
// timeline director).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/Singleton.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

class PhaseShutters : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> img_TeamLogos;
    Engine::Ref<Engine::Transform> playerCharactersRoot;
    Engine::Ref<Engine::GameObject> playerCharactersPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> playerPortraits;
    Engine::Ref<Engine::Transform> opponentCharactersRoot;
    Engine::Ref<Engine::GameObject> opponentCharactersPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> opponentPortraits;
    std::vector<std::string> playerIDs;
    std::vector<std::string> opponentIDs;
    Engine::Ref<Engine::GameObject> vsOffense;
    Engine::Ref<Engine::GameObject> vsDefense;
    Engine::Ref<Engine::TextLabel> val_PlayerPhase;
    Engine::Ref<Engine::TextLabel> val_OpponentPhase;
    Engine::Ref<Engine::TextLabel> val_PlayerStat;
    Engine::Ref<Engine::TextLabel> val_PlayerStat_Effect;
    Engine::Ref<Engine::TextLabel> val_OpponentStat;
    Engine::Ref<Engine::TextLabel> val_OpponentStat_Effect;
    Engine::Ref<Engine::Transform> statFlyHolderPlayer;
    Engine::Ref<Engine::Transform> statFlyHolderOpponent;
    // Where the stat transition tweens carry the flying copies from and to.
    Engine::Ref<Engine::Transform> statFlyFromPlayer;
    Engine::Ref<Engine::Transform> statFlyFromOpponent;
    Engine::Ref<Engine::Transform> statFlyTo;
    // The burst at the action bar once the stats have flown, after a better or a worse stat.
    Engine::Ref<Engine::GameObject> ActionBarVFXPositive;
    Engine::Ref<Engine::GameObject> ActionBarVFXNegative;
    Engine::Color positiveEffectColor = Engine::Color(0.3f, 1.0f, 0.45f);
    Engine::Ref<ColorizeImageAdjuster> colorizePlayerTeam;
    Engine::Ref<ColorizeImageAdjuster> colorizeOpponentTeam;
    Engine::Ref<UITweenController> ResetTween;
    Engine::Ref<UITweenController> CloseShuttersTween;
    Engine::Ref<UITweenController> ShowMatchupUpTween;
    Engine::Ref<UITweenController> ReOpenShuttersTween;
    Engine::Ref<UITweenController> ShowVsTween;
    Engine::Ref<UITweenController> ShowStatsTween;
    Engine::Ref<UITweenController> ShowBetterStatTween;
    Engine::Ref<UITweenController> ShowWorseStatTween;
    Engine::Ref<UITweenController> ShowStatTransitionPlayerTween;
    Engine::Ref<UITweenController> ShowStatTransitionOpponentTween;
    OrvCore::OrvSoundPlayer::Clip switchTeamsSound;
    Engine::Event<> StatTransitionFinishEvent;
    bool isShowingSwitchTeamEffect = false;
    bool areShuttersOpen = true;

    // The HUD's shutters under root: the portrait template and the bursts under templates, the
    // tween groups under tweens.
    static PhaseShutters* Build(Engine::Transform* root, Engine::Transform* templates,
                                Engine::Transform* tweens);
    // Colour and logo of a team; rebuilds both teams' portraits from the match.
    void SetTeamInfo(int teamIndex, Engine::Color color, const std::string& teamImagePath);
    void CloseShutters(std::function<void()> callback);
    void ShowSwitchTeamEffect(bool show, std::function<void()> callback);
    // The matchup of the match's focused attacker and its defender, then the sequence.
    void StartPhaseSeq(bool, std::function<void()> callback);
    // The sequence for stats already shown.
    void StartSequence(int playerStat, int opponentStat, bool flyStats, std::function<void()> callback);
    bool IsShowingOrTweeningSwitchTeamEffect() const { return isShowingSwitchTeamEffect; }

private:
    Engine::Routine Sequence(bool better, bool tied, bool flyStats, std::function<void()> callback);
    void ClearFlyHolders();
    // The flying stats' anchors: the two holders, and 20 below where the action bar takes gems.
    void PlaceStatFlyAnchors();
    void SpawnActionBarBurst(bool better);
    Engine::RoutineHandle phaseCo_;
};

class BattleBannerControllerVRN : public OrvCore::Singleton<BattleBannerControllerVRN> {
public:
    enum class BannerDirection { None = 0, FromLeftToRight = 1, FromRightToLeft = 2 };
    static constexpr float kHideAfterSeconds = 0.35f;

    BannerDirection currentBannerDir = BannerDirection::None;
    Engine::Vector3 currentBannerPos{};
    float currentBannerAngle = 0;
    Engine::Ref<UITweenController> Show3PointerTween;
    Engine::Ref<UITweenController> Hide3PointerTween;
    Engine::Ref<UITweenController> Show2PointerTween;
    Engine::Ref<UITweenController> Hide2PointerTween;
    Engine::Ref<Engine::RectTransform> Banner3PointerObj;
    Engine::Ref<Engine::RectTransform> Banner2PointerObj;

    // Registers with the timeline director, which places and shows the banner.
    void Awake() override;
    // The banner of the ability the match is using.
    void PlayVFXPointBanner(bool show);
    // The banner for a play of that many points (3 the 3-point banner, anything else the 2-point).
    void PlayPointBanner(bool show, int pointsValue);
    void SetBannerPosRot(Engine::RectTransform* banner);

private:
    Engine::Routine HideLater(Engine::Ref<UITweenController> hide);
};
