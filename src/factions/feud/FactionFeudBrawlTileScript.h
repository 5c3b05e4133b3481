// The brawl panel of the feud hub: both factions' names and brawl scores, the time left, one row
// per pair of members (own left, rival right) with each member's war score, and Battle (the feud
// pre-match), Info (the scoring help), Leaderboard and Team chat.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "factions/feud/FactionFeudRecords.h"
#include "ui/popups/PopupContentScreen.h"

class CharacterItem;

class UITweenController;
namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine

// One racer of a strip: its name and, while hurt, its health bar.
class FactionFeudBrawlGantrekTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> nameText;
    Engine::Ref<Engine::GameObject> healthBarObj;
    // Shown while a boost of the table is in force for the racer on its side in a feud race.
    Engine::Ref<Engine::GameObject> boostIndicatorObj;
    float healthBarFill = 1.0f;

    void Populate(const CharacterItem& wrestler, bool isOpponent);
};

// One lineup of one member in a brawl row: a tile per slot (empty, knocked out or standing), the
// lineup's power, and the claim mark in the claiming row's colour with who attacks whom.
class FactionFeudBrawlGantrekListScript : public Engine::Behaviour {
public:
    std::optional<FactionFeudMember> member;
    int teamIndex = 0;
    bool isOpponent = false;
    bool IsClaimDisplayed = false;
    // The row colour of the claim shown; -1 without one.
    int claimColorIndex = -1;
    Engine::Ref<Engine::GameObject> tileParent, attackMark;
    Engine::Ref<Engine::TextLabel> powerText, attackLabelText, val_OpposingCharacterName;
    // Tinted with the claiming row's colour, playerColors[row], whenever a claim is marked.
    std::vector<Engine::Ref<Engine::Image>> colorImages;
    std::vector<Engine::Color> playerColors;
    // The mark comes and goes by its tweens; one that cannot play yet (its object off) plays on
    // the first frame it can.
    Engine::Ref<UITweenController> attackTween, releaseTween;
    bool queueAttackTween = false, queueReleaseTween = false;
    void Update() override;

    void Populate(const FactionFeudMember* newMember, int newTeamIndex, bool opponent);
    void Refresh(const FactionFeudMember* newMember);
    void Attack(int colorIndex);
    void Release();
    void OnClickSquad();
    // The lineup's own id; empty without a member.
    std::string TeamId() const;
    // What each slot's tile shows, in order: the racer's id, "empty" or "out".
    std::vector<std::string> tileTexts;

private:
    void Draw();
};

// One member's half of a brawl row, with a strip per lineup.
class FactionFeudStrikeGroupScript : public Engine::Behaviour {
public:
    std::optional<FactionFeudMember> member;
    std::vector<Engine::Ref<FactionFeudBrawlGantrekListScript>> teams;
    Engine::Ref<Engine::TextLabel> playerName, playerScore;
    Engine::Ref<Engine::GameObject> squadListParent;

    void Populate(const FactionFeudMember* newMember, bool isOpponent);
    void Refresh(const FactionFeudMember* newMember);
    static int GetTeamTalent(const FeudLineup& team);
};

class FactionFeudBrawlTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kTemplateName = "frontEnd_factionfeud_brawl_tile";
    // Where the rival rows' claims of the last panel are kept, to be played out on the next one.
    static constexpr const char* OPPONENT_CACHE_KEY = "orv_factionfeud_brawltile_opponents";
    // Takes a "finished" callback and answers how many times it will call it later (0: done).
    using AnimationAction = std::function<int(std::function<void()> finished)>;

    Engine::Ref<Engine::TextLabel> brawlTimerText, allyFactionName, oppFactionName, allyFactionBrawlScore,
        oppFactionBrawlScore;
    Engine::Ref<Engine::GameObject> feudTileListParent;
    Engine::Ref<Engine::Button> battleButton;
    // The count of the feud chat's badge, and the two factions' icons.
    Engine::Ref<Engine::TextLabel> ChatStack;
    Engine::Ref<Engine::Image> allyFactionIcon, oppFactionIcon;
    // A panel left hidden (its root off or faded) for 31 frames is shown by force, once per arming.
    int visibilityFailSafeTicker = 0;
    bool isUseVisibilityFailSafe = true;
    // The panel comes in with its intro (tried again each second until it has played) and goes
    // with its outro.
    Engine::Ref<Engine::GameObject> BrawlTileRoot;
    Engine::Ref<UITweenController> introTween, outroTween;
    bool introComplete = false;
    // The intro's tries, counted apart from abortTicker and anew at each intro: every intro adds
    // one at once, so a shared count that never resets would close a panel after its sixth intro.
    // It only counts: a try ends the play before it, so the intro cannot go on failing.
    int introFailsafeCount = 0;
    std::vector<Engine::Ref<FactionFeudStrikeGroupScript>> allianceGroups, opponentGroups;
    int ticksAtZero = 0;
    bool closed = false;
    // Attempts the populate failsafe counted: a panel opened before both teams arrived tries again
    // once a second and closes when more than five tries found a team missing.
    int abortTicker = 0;
    float pauseLength = 1.0f;
    // The claim animations, played one after another once no loading screen or slide show covers
    // the panel.
    std::deque<std::pair<std::string, AnimationAction>> animationQueue;
    int playingAnimWaitCount = 0;
    bool isWaitingToStartAnimations = true;

    // The panel made from its template under parent.
    static FactionFeudBrawlTileScript* Create(Engine::Transform* parent);

    // With playIntro the hub's title bar shows and the intro plays (see PlayIntro).
    void Populate(bool playIntro);
    // The intro tween with its failsafe; the hub also plays it when it shows a kept panel again.
    void PlayIntro();
    void RefreshDisplay(bool pauseFirst);
    void CloseBrawlTile();
    void Update() override;
    // Redrawn on each unified update while shown.
    void OnEnable() override;
    void OnDisable() override;

    void OnClickBattle();
    void OnClickInfo();
    void OnClickLeaderboard();
    // The hub's team chat.
    void OnClickTeamChat();
    void ResetVisibilityFailsafeTicker();
    // The claim marks: strips whose claim is gone are released, then each claim is marked on the
    // rival strip and the claiming strip in the colour of the claiming member's row.
    void AnimateUnclaims();
    void AnimateNewClaims();
    // Plays the action now when nothing plays or waits, else queues it (a null action is ignored).
    void PlayOrQueueAnimation(const std::string& kind, AnimationAction action);
    void OnAnimationFinish();
    void PlayNextQueuedAnimation();
    // Waits the pause length, then calls back; 0 (no wait) without a callback or a length.
    int AnimatePause(std::function<void()> callback);
    // The rival rows' claims as shown, kept for the next panel; written when the panel goes.
    void CacheOpponents();
    // Applies the kept claims to the copies (once: the cache is deleted); true when it changed any.
    static bool UpdateFromOpponentCache(std::vector<std::optional<FactionFeudMember>>& opponents);
    void OnDestroy() override;

    // Battle is offered while the player has a character standing and some rival lineup with one
    // standing is not claimed.
    static bool CanBattle(const FactionFeudMatchup* own, const FactionFeudMatchup* rival, const std::string& playerId);
    // Rows: higher talent first, then by name; empty slots last.
    static bool MemberComparison(const std::optional<FactionFeudMember>& a, const std::optional<FactionFeudMember>& b);

private:
    std::uint64_t updateToken_ = 0;
    bool populated_ = false;
    bool failsafeRunning_ = false;
    Engine::RoutineHandle populateFailsafe_;
    Engine::RoutineHandle loadingWait_;
    // Claim marks are told on the journey only as a queued action plays them.
    bool announce_ = false;
    Engine::Routine PopulateFailsafe(bool playIntro);
    Engine::Routine IntroFailsafe();
    Engine::RoutineHandle introFailsafe_;
    Engine::Routine WaitForLoadingScreen();
    void RunAnimation(const std::string& kind, const AnimationAction& action);
    void BuildRows();
    void UpdateInfo();
};

// The brawl's scoring help "frontEnd_factionfeud_brawl_help": the running feud's scoring values.
class FactionFeudBrawlHelpScript : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_factionfeud_brawl_help";
    static constexpr const char* kTemplatePath = "UI/Popups/FactionFeudBrawlHelp";
    Engine::Ref<Engine::TextLabel> Title, ScoreDesc1Text, ScoreAmt1Text, ScoreAmt2Text, ScoreAmt3Text, ScoreAmt4Text,
        ScoreAmt5Text, ScoreAmt6Text;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Fill();
};
