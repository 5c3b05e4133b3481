// The match's timeline director: it keeps every timeline package a match can need (each an object
// holding one timeline player per variant, all resting inactive), picks the variant of a play by
// outcome, side and camera, plays it, relays its markers and, when it stops, runs the callbacks
// the match registered for it, once.
#pragma once
#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/fx/FXComponents.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/CourtZones.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/platform/Bundle.h"
#include "engine/components/Timeline.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Random.h"

// A timeline's marker as the match reads it: its kind is the marker's `kind` text.
using TimelineMarker = Engine::TimelineDirector::Marker;

// The marker kinds, as they are spelled on timelines.
namespace TimelineMarkerKinds {
inline constexpr const char* Score = "score";
inline constexpr const char* Fadeout = "fadeout";
inline constexpr const char* SFX = "sfx";
inline constexpr const char* VFX = "vfx";
inline constexpr const char* Jump = "jump";
inline constexpr const char* CameraShake = "camerashake";
inline constexpr const char* Slowmo = "slowmo";
inline constexpr const char* Gameplay = "gameplay";
bool IsKnown(const std::string& kind);
} // namespace TimelineMarkerKinds

enum class TLMarkerStatus { On = 0, Off = 1 };
// The vocabulary of every marker kind (no marker carries it; a marker's kind is its text above).
enum class TLMarkerType {
    ScoreMarker = 0,
    FadeOutMarker = 1,
    AudioMarker = 2,
    VFXPostProcessingMarker = 3,
    VFXBlueGhost = 4,
    VFXBallTrail = 5,
    VFXSpotLights = 6,
    VFXBanner = 7,
    VFXShootEffects = 8,
    VFXPostAbilityBodyTrail = 9,
    VFXBoardColr = 10,
    JumpMarker = 11,
    PlayControlMarker = 12,
    CameraShakeMarker = 13,
};

// On a timeline player's object: raises its event with every marker the player passes.
class TimelineMarkerReceiver : public Engine::Behaviour {
public:
    Engine::Event<const TimelineMarker&> onTimelineMarkerEvent;
    // Passes the player's markers on. A receiver listens to one player, once: listening again to
    // the same player changes nothing, to another moves it there.
    void Listen(Engine::TimelineDirector* player);
    bool IsListeningTo(const Engine::TimelineDirector* player) const {
        return player && listenedTo_ == player && !listenedLife_.expired();
    }

private:
    // The player listened to, by address and life rather than by a handle: a copy of the receiver
    // (the package instantiated from its template) must not take itself for listening to the
    // copied player, which it has never subscribed to.
    Engine::TimelineDirector* listenedTo_ = nullptr;
    std::weak_ptr<Engine::LifeState> listenedLife_;
    Engine::SubscriptionToken listenToken_ = 0;
};

// One instantiated package: its object, its players (in hierarchy order, inactive ones too) and a
// receiver per player.
class PlayablesPackage {
public:
    Engine::Ref<Engine::GameObject> package;
    std::vector<Engine::Ref<Engine::TimelineDirector>> players;
    std::vector<Engine::Ref<TimelineMarkerReceiver>> timelineMarkerReceivers;
    // Keeps the object, collects its players, activates the package and rests every player.
    void Initialize(Engine::GameObject* packageObject);
    // The callback on every receiver's marker event / every player's stop (given the stopped
    // player). The key tells callbacks apart (a std::function cannot be compared): one added under
    // a key already there replaces it, so a callback is never registered twice.
    using MarkerCallback = std::function<void(const TimelineMarker&)>;
    using StoppedCallback = std::function<void(Engine::TimelineDirector*)>;
    void AddTimelineMarkerReceivedCallback(const std::string& key, MarkerCallback callback);
    void AddStoppedCallback(const std::string& key, StoppedCallback callback);

private:
    // Per key, one subscription per receiver / per player, in their order.
    std::map<std::string, std::vector<Engine::SubscriptionToken>> markerTokens_, stoppedTokens_;
};

class AbilityData;
class PlayerState;

// One package the match can need, with its on-demand bundle once delivered.
class ResultPackageBundle : public std::enable_shared_from_this<ResultPackageBundle> {
public:
    // The bundle delivered (or none) and the caller's own parameter.
    using Callback = std::function<void(const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any& param)>;
    // What the loader hands back.
    struct LoadAssetBundleCallbackParam {
        std::shared_ptr<Engine::AssetBundle> assetBundle;
    };
    explicit ResultPackageBundle(std::string name, AbilityData* row = nullptr)
        : packageName(std::move(name)), abilityRow(row) {}
    std::string packageName;
    // The move row whose animation names this package, when the match knows one: the package's
    // bundle is then the row's result bundle, loaded and released through the row.
    AbilityData* abilityRow = nullptr;
    std::shared_ptr<Engine::AssetBundle> resultPackageBundle;
    // A load of this package's bundle is in flight: a second request waits for it.
    bool loading = false;
    // The on-demand name of the package's bundle; empty for an empty package name.
    std::string GetResultAssetBundleName() const;
    // The bundle routine, run on the resource manager's object: the held bundle, one the
    // bundle manager already holds, or a load of it; a bundle missing while bundles are in use is
    // reported. The callback, when given, gets the held bundle or none, and the parameter.
    Engine::RoutineHandle LoadResultAssetBundleAsync(Callback callback, std::any param = {});
    Engine::Routine LoadResultAssetBundle(Callback callback, std::any param = {});
    void UnloadResultAssetBundle();

private:
    static Engine::Routine Run(std::shared_ptr<ResultPackageBundle> self, Callback callback, std::any param);
};

class CinemaTLController : public OrvCore::Singleton<CinemaTLController> {
public:
    // End-of-game levels and shot outcomes, by the battle parameters' numbers.
    static constexpr int VictoryNormal = 0, VictoryHighEnergy = 1, Defeat = 2;
    static constexpr int ShotNone = -1, ShotMake = 0, ShotMiss = 1;
    // A result play's kind: an ordinary one, a fast break (a scoring defence), a put-back.
    enum class ResultTLType { other = 0, fastBreak = 1, putback = 2 };

    static constexpr const char* kPlaceholderPackage = "PlaceholderPackages/PH_TLPackage";
    static std::string PackagePath(const std::string& name) { return "TLPackages/" + name + "/" + name; }

    std::map<std::string, PlayablesPackage> ResultPkgDict;
    bool isEndOfgame = false;
    std::map<int, std::string> eogTLNames;
    std::map<int, std::string> shotResTLNames;
    // Every package the match can need, in the order cached, each with its bundle state.
    std::vector<std::shared_ptr<ResultPackageBundle>> Cached;
    ResultPackageBundle* FindCached(const std::string& name) const;
    // Each package's loading routine: its bundle first when packages come from on-demand
    // bundles, then its instance (at once without bundles).
    Engine::Routine LoadResultPackagesCo(std::shared_ptr<ResultPackageBundle> package);
    // Releases every held bundle and empties the cache.
    void UnloadAllResultAssetBundles();
    // The names that fell back to the placeholder package.
    std::vector<std::string> placeholderNames;
    // The side on offense.
    int CurrentTeam = 0;
    // The playing variant's name and player; empty and none when nothing plays.
    std::string activeTL;
    Engine::Ref<Engine::TimelineDirector> activePlayer;
    std::string activeAbilityName;
    // The play under way and the package name it was asked for (activeTL, activePlayer and
    // activeAbilityName); cleared when it stops.
    void SetActiveTL(Engine::TimelineDirector* player, const std::string& packageName);
    void SetActiveTLNull();
    bool isAbilitySuccess = false;
    bool usingColliderForScoreMarker = false;
    int colliderScoreMarkerCalls = 0;
    Engine::Event<const TimelineMarker&> onTLMarkerReceived;
    // The object bound to the play's shooter track (a court character), or none.
    Engine::Ref<Engine::GameObject> currentTLShooter;
    // The jump a jump marker starts (AdjustActorPosY): the shooter, lifted under "TempParentNode"
    // for 0.75 s.
    static constexpr float kJumpHold = 0.75f;
    static constexpr float kJumpMove = 0.1f;
    bool IsJumping() const { return bool(jumpNode_); }
    Engine::Routine AdjustActorPosY();
    // The object's world height goes from where it is to `value` in a straight line over the
    // seconds, its x and z kept.
    Engine::Routine AnimateCharacterHeightOffset(Engine::Ref<Engine::GameObject> obj, float value, float duration);
    // Presentation draws (the variant picks): never the match's rule streams.
    Engine::RandomStream presentation{0};

    // ---- packages ---------------------------------------------------------------------------------
    // Enters the end-of-game and shot-resolution choices (only while none of that kind is made;
    // they are kept once made), then the names not cached yet (blank ones skipped), and
    // instantiates each. Logs `basketball packages <n> placeholder=<m>`.
    // A name in rowsByName is a move row's own result bundle and loads through that row.
    void LoadResultPackages(const std::vector<std::string>& names, const std::map<int, std::string>& eogNames,
                            const std::map<int, std::string>& shotResNames,
                            const std::map<std::string, AbilityData*>& rowsByName = {});
    // Instantiates one package under the director (the template at PackagePath, else the one
    // shared placeholder instance).
    void LoadPrefab(const std::string& name);
    // The variant of a named package for an outcome: see the pick table in the source.
    // The package a player's trigger plays: with a variation row, one of its assets for the zone
    // and sub-zone of the player's slot and its superstar group (with useAnimVariation; none of the
    // three otherwise); without one, the trigger itself. "" when the row has no match.
    std::string ResultPackageName(const PlayerState* player, const std::string& animTrigger, bool useAnimVariation) const;
    Engine::TimelineDirector* GetResultPkg(const PlayerState* player, const std::string& animTrigger, bool success,
                                           bool useAnimVariation, bool couldTie, int camVar);
    // Whether a result play's trigger picks its variation by the player's slot.
    bool useAnimVariation = true;
    // The names of the zone and sub-zone of a player's formation slot; none without a slot (the
    // match fills it).
    std::function<std::optional<std::pair<std::string, std::string>>(const PlayerState*)> slotZonesOf;
    Engine::TimelineDirector* GetResultPkg(const std::string& name, bool success, bool couldTie, bool endOfGame,
                                           int camVar);
    // The trigger pick with the row's own animation trigger, no tie and camera variant 0.
    Engine::TimelineDirector* GetResultPkg(const PlayerState* player, const AbilityData* row, bool success,
                                           bool hotSpotVariation);
    bool HasShotResolutionAnimTrigger(int outcome) const;

    // ---- plays ------------------------------------------------------------------------------------
    // A result play: the callback runs when it stops, or at once when no variant is found. With
    // usePlayMarker only the window between its play-control markers plays.
    void PlayResultTL(const std::string& animTrigger, bool success, bool couldTie, int camVar, bool usePlayMarker,
                      const std::function<void()>& callback);
    // The same, cast for that player and presented as the flags say (see SetResultCast).
    void PlayResultTL(const PlayerState* player, const std::string& animTrigger, bool success, bool isBestAbility,
                      bool dramatic, ResultTLType timelineType, const PlayerState* secondaryPlayer, bool couldTie,
                      int camVar, bool usePlayMarker, const std::function<void()>& callback);
    // Nothing plays (and the callback is not run) without a package for the outcome. The play
    // casts the rebounder given (else the last result's second player, else its player).
    void PlayShotResolution(int outcome, const std::function<void()>& callback);
    void PlayShotResolution(const PlayerState* reboundPlayer, int outcome, const std::function<void()>& callback);
    // The end-of-game scene: the high-energy package on a moment the player could win the game on,
    // else the normal one. Without a package the callbacks run at once.
    void PlayPostAbilityTL(bool isEndOfGame, bool playerCouldWinGame, const std::function<void()>& callback);
    void PlayPostAbilityTL(const std::function<void()>& callback) { PlayPostAbilityTL(true, false, callback); }
    // Back to the live court around the ball carrier; the callback runs once placed. The side's
    // form places around that side's focused player.
    void NoPlayNavigationTL(const PlayerState* hasBallActor, const std::function<void()>& onComplete);
    void NoPlayNavigationTL(int team, const std::function<void()>& onComplete);
    // The formation placement around a ball carrier, filled by the match's court (the models'
    // layer cannot reach the teams); unset, the callback runs at once.
    // Without a carrier the court places around the side's own choice.
    using PlacementHook =
        std::function<void(int team, const PlayerState* ballCarrier, const std::function<void()>& onPlaced)>;
    PlacementHook placementHook;
    // The HUD's points banner (the models' layer cannot reach the HUD): placed by each picked
    // package, shown by a banner marker, hidden when a play's effects end.
    struct BannerHooks {
        std::function<void(BannerDirection direction, Engine::Vector3 position, float angle)> place;
        std::function<void(bool show)> show;
    };
    static inline BannerHooks bannerHooks;
    // The package's banner placement, or from the left at the centre, unturned, without one.
    static void SetAbilityBanner(const Engine::GameObject* packageObject);
    void InterruptTimeline();
    void PlayTLOnMarker(Engine::TimelineDirector* player);
    // A closing play-control marker stops the active play.
    void StopTLOnMarker(const TimelineMarker& marker);
    // A result play's start, one frame long: the hoops' detectors reset, the player evaluated where
    // it stands, then played (whole, or its marker window), the rig ball shown, the game and
    // one-on-one cameras off.
    Engine::Routine PlayResultTLCo(Engine::Ref<Engine::TimelineDirector> player, bool usePlayMarker);

    // ---- actors and cameras -------------------------------------------------------------------------
    // The packages' match camera track; the focus camera's is the same name followed by " Focus".
    static constexpr const char* kMatchCameraTrack = "Court Camera";
    static constexpr const char* kControlTrack = "Control Track";
    // The offense actors ("O1" is entry 0) and the defense actors ("D1" is entry 0).
    std::vector<Engine::Ref<CharacterModelScript>> atList, dfList;
    // Every object bound to an actor track of the current timeline, nested ones included.
    std::vector<Engine::Ref<Engine::GameObject>> CurrentTLActors;
    Engine::Ref<Engine::TimelineDirector> currentNestedTL;
    Engine::TimelineDirector::TrackAsset* currentShooterAnimTrack = nullptr;
    // The player whose ability the next result plays show (set by the match); none casts nobody.
    const PlayerState* resultPlayer = nullptr;
    // How the next result plays show (set by the match with resultPlayer): a best (character)
    // ability plays on the focus layer among its actors alone; a dramatic last play and any
    // play but an ordinary one keep only the actors in view as well; an ordinary play that names
    // a second player shows that player waiting for the rebound.
    bool resultIsBestAbility = false;
    bool resultMomentDramatic = false;
    ResultTLType resultTimelineType = ResultTLType::other;
    const PlayerState* resultSecondaryPlayer = nullptr;
    // Sets the five above for one play.
    void SetResultCast(const PlayerState* player, bool bestAbility, bool dramatic, ResultTLType type,
                       const PlayerState* secondary);
    // A result play's cast: mirrored for the offense, actors, target groups and cameras bound, cloth
    // held still a moment, everyone looking at the ball.
    void CastResultPlay(Engine::TimelineDirector* player);
    // After a play: the cast back to its own scale, cloth and hands, the heights out of the tracks.
    void ReleaseCast(Engine::TimelineDirector* player);
    // The match's defender of a player (filled by the match; the models' layer cannot reach it).
    std::function<PlayerState*(const PlayerState*)> defenderOf;
    // The rebounding side (the current team for a put-back, else the other) leads with its
    // rebounder; the other list with the rebounder's defender; each filled in model order up to
    // the timeline's "O"/"D" tracks.
    void SetActorListForOffRebound(bool putback, Engine::TimelineDirector* player);
    // The rebounding side's player on the first of its layout's slots, inside first, whose
    // position in that order is not the focused player's team index.
    CharacterModelScript* FindReboundAcor(bool putback);
    // Each side's layout slot zones in layout order (filled by the match); unset: none.
    std::function<std::vector<BasketballZoneEnum>(int side)> layoutSlotZones;
    // The ability player on the court's current side (0 the user's) acts the offense.
    void SetActorList(const PlayerState* abilityPlayer, Engine::TimelineDirector* player);
    // The current team's focused player first, then up to `extra` more of its side (negative: all).
    void SetActorListForPostAbility(int extra);
    void SetActorListForNav(int offense);
    // Tracks whose name contains the text, nested control tracks' timelines included.
    static int GetActorTrackCount(Engine::TimelineDirector* player, const std::string& search);
    // The object a track, group part or camera segment names; none for a name that names nothing.
    Engine::GameObject* GetActorObject(const std::string& trackName);
    std::vector<Engine::GameObject*> GetActorObjectsForTG(const std::string& groupName);
    void BindActors(Engine::TimelineDirector* player, bool clear);
    void BindActorsToTargetGroup(Engine::TimelineDirector* player);
    void BindCamera(Engine::TimelineDirector* player);
    static Engine::TargetGroup* FindTargetGroup(Engine::TimelineDirector* player, const std::string& groupName);
    void ResetLookatFromVcams(Engine::TimelineDirector* player);
    // Packages are authored with the user on offense: the opponent's plays are mirrored on X.
    void FlipPackageForOffenseSide(Engine::TimelineDirector* player, int offense);
    void ResetTLAnimTrack(Engine::TimelineDirector* player);
    void ResetControlTrackTrackOffsetPos(Engine::TimelineDirector* player, Engine::TimelineDirector::OutputBinding& track);
    // The other offset rule: each character's track offset is its pelvis (in its own space) times
    // (1 - its X scale), flat; a mirrored "O" actor's scale and offset carry over to the ball track.
    void SetTLAnimTrackOffset(Engine::TimelineDirector* player);

    // ---- ghosts ------------------------------------------------------------------------------------
    // See-through copies of actors, drawn above the court; none for no actor.
    std::vector<Engine::Ref<Engine::GameObject>> ghostActorObjs;
    static constexpr int kGhostSortingOrder = 5;
    Engine::GameObject* SetupGhostCharacter(Engine::GameObject* actor);
    // Every ghost's meshes fade in or out over a second.
    void EnableGhostActors(bool enable);
    void DestroyGhostActors();

    // ---- ball timing --------------------------------------------------------------------------------
    // The play's shot moment: its last marker's time less a quarter second; 0 without markers.
    static float GetShootTime(Engine::TimelineDirector* player);
    // A second before the shot moment the ball rig steps with the physics and shrinks back to its
    // own size over 0.6 s; two seconds later it steps with the frame again.
    Engine::Routine UpdateBallAnimMode(float shootTime);
    int ballTimingStarts() const { return ballTimingStarts_; }

    // ---- the focus layer --------------------------------------------------------------------------
    static constexpr const char* kFocusLayer = "FocusCamera";
    static constexpr const char* kSceneLayer = "BattleSceneAssets";
    // For a best ability the current team's actors, the ball rig, the attacked backboard and net
    // and the arena lights go on the focus layer; every actor's hands go on the hand layer.
    void SetupAbilityVFX(Engine::TimelineDirector* player, bool bestAbility);
    // Everything back on the scene layer; the ghosts go, every ability effect is switched off and
    // the point banner is hidden. A result play's stop callback: the stop itself leaves effects be.
    void DisableAbilityVFX();
    void ShowAllModels(bool show);
    void SetActorVisibilityForTL();
    void HideHandColliders();
    void SetClothWeightOnCurrentTLActors(float weight);
    void SetIKLookAtForResultTL(Engine::Transform* target);
    // One line per output with a source track: "<track>:<bound object or null>\n".
    static std::string GetTLInfoStrings(Engine::TimelineDirector* player);
    std::string debugTLInfo() const { return GetTLInfoStrings(activePlayer.Get()); }

    // ---- stop callbacks (one-shot, in the order added; adding one twice keeps one) -----------------
    using StopCallback = std::function<void()>;
    // The key tells callbacks apart (a std::function cannot be compared); empty: always added.
    void SetTLStoppedEvent(const StopCallback& callback, const std::string& key = std::string());
    void RemoveTLStoppedEvent(const std::string& key);
    void RemoveAllTLStoppedEvents() { onTLStopped_.clear(); }
    // Takes the stop callbacks and runs them, without touching any player.
    void ForceStop();
    std::size_t PendingStopCallbacks() const { return onTLStopped_.size(); }
    bool HasTLStoppedEvent(const std::string& key) const {
        return std::any_of(onTLStopped_.begin(), onTLStopped_.end(), [&](const auto& c) { return c.key == key; });
    }

    // ---- markers ----------------------------------------------------------------------------------
    // A marker handler on the marker event, removed first so that it is there once; bound to its
    // object, it is never called once the object is gone.
    template <class T> void SetTLMarkerReceivedEvent(T* target, void (T::*handler)(const TimelineMarker&)) {
        onTLMarkerReceived.Unsubscribe(target, handler);
        onTLMarkerReceived.Subscribe(target, handler);
    }
    template <class T> void RemoveTLMarkerReceivedEvent(T* target, void (T::*handler)(const TimelineMarker&)) {
        onTLMarkerReceived.Unsubscribe(target, handler);
    }
    // Relays a player's marker to the marker event (a score marker dropped while the hoop gives the
    // score moment).
    void OnTimelineMarkerReceived(const TimelineMarker& marker);
    // The director's own handlers, each for its own kind, added by every result play and kept.
    void OnAudioMarkerReceived(const TimelineMarker& marker);
    void OnAbilityVFXMarkerReceived(const TimelineMarker& marker);
    void OnJumpMarkerReceived(const TimelineMarker& marker);
    void OnCameraShakeMarkerReceived(const TimelineMarker& marker);
    void OnSlowmoMarkerReceived(const TimelineMarker& marker);
    void OnScoreMarkerReceived(const TimelineMarker& marker);
    // The shot thrown by a timeline gives the play its score moment at the hoop: the timeline's own
    // score markers are dropped until the play stops.
    void UseColliderForScoreMarker();
    void StopUsingColliderForScoreMarker() { usingColliderForScoreMarker = false; }
    // The hoop's report (the ball in its trigger volume, or the detector's make or miss): the one
    // score moment of the shot.
    void OnCollisionForScoreMarker();
    void OnCollisionForScoreMarkerMiss(bool make);
    // A sound marker's generic sound number; a shake's gain at its start.
    static constexpr const char* kSoundIndexKey = "TLSoundIdx";
    static constexpr float kShakeGain = 5;
    void PlayMarkerSound(const TimelineMarker& marker);
    // The live game shot (when it has noise) shakes at full gain for 0.1 s, then calms linearly
    // over the court's shake duration.
    void PlayCameraShake();
    Engine::Routine ShakeCamera(Engine::Ref<Engine::VirtualCamera> camera, float duration);

    // In a developer run only, Backspace stops the active timeline.
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::GameObject> jumpNode_, jumpShooter_;
    float jumpStartY_ = 0;
    Engine::RoutineHandle jumpRoutine_;
    // Puts the shooter back under the spawn point (at its height before the jump when asked) and
    // drops the node.
    void EndJump(bool restoreHeight);
    int ballTimingStarts_ = 0;
    float bindingShootTime_ = 0;
    int bindDepth_ = 0;
    void StartBallTiming(float shootTime);
    void OnPlayerStopped(Engine::TimelineDirector* player);
    // The start routine's steps.
    void StartResultPlayer(Engine::TimelineDirector* player, bool usePlayMarker);
    void Navigate(int team, const PlayerState* holder, const std::function<void()>& onComplete);
    // The court characters' delayed cloth enabling, run on the director.
    void StartDelayedCloth();
    double PlayTime() const;

    struct PendingCallback {
        std::string key;
        StopCallback callback;
    };
    std::vector<PendingCallback> TakeStopCallbacks();
    static void RunCallbacks(std::vector<PendingCallback>& taken);
    std::vector<PendingCallback> onTLStopped_;
    bool scoreAtHoopPending_ = false;
    // The offense whose attacked hoop is watched (-1: none) and the watch's token.
    int hoopWatchOffense_ = -1;
    Engine::SubscriptionToken hoopToken_{};
    void StopHoopWatch();
    double playStartTime_ = 0;
};
