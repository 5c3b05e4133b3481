/*
 * Loads the timeline packages for basketball plays, picks one director out of a package, runs it,
 * and turns its markers and its stop into callbacks. Loading fills Cached and then ResultPkgDict,
 * whose instances forward their markers and stops to the controller. A play interrupts the running
 * one, registers its stop callbacks, picks and casts a director, makes it the active one and
 * starts it. OnPlayerStopped is where a play ends: it takes the pending callbacks, undoes what the
 * play changed, and runs them last. That list is shared by all plays, so new callbacks must be
 * registered only after the old play has been interrupted.
 */
#include "characters/visuals/components/CinemaTLController.h"

#include "characters/visuals/components/ScenarioController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <any>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/BundleTypes.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ScenicExtensions.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/Input.h"
#include "engine/objects/Transform.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

// Three decimals, so 1.5 becomes "1.500". snprintf cuts a text too long for the buffer instead of
// writing past it.
std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", t);
    return text;
}

// all_of is true for an empty range, so an empty name counts as blank. The unsigned char parameter
// matters: isspace has undefined behaviour for a negative char.
bool Blank(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string NameOf(const Engine::TimelineDirector* player) {
    return player ? player->gameObject()->name : std::string("none");
}

// Packages come from on-demand bundles only once the resource manager says so.
bool UsingBundles() {
    // HasInstance is tested first, so without a resource manager the answer is false and
    // LoadPrefab goes straight to the packages in Resources.
    return OrvCore::OrvResourceManager::HasInstance() && OrvCore::OrvResourceManager::Instance()->LoadSSFromODB();
}

// An empty part is found in every text. GetResultPkg depends on that: its empty end-of-game tag
// matches every director of the package.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// The match is exact and case-sensitive. A kind not in this list is dropped by
// OnTimelineMarkerReceived before any handler sees it, so a new kind has to be added here too.
bool TimelineMarkerKinds::IsKnown(const std::string& kind) {
    for (const char* known : {Score, Fadeout, SFX, VFX, Jump, CameraShake, Slowmo, Gameplay}) {
        if (kind == known) {
            return true;
        }
    }
    return false;
}

void TimelineMarkerReceiver::Listen(Engine::TimelineDirector* player) {
    // Listening again to the same director changes nothing. PlayTLOnMarker calls this on receivers
    // that Initialize has already connected, and a second subscription would forward each marker
    // twice.
    if (!player || IsListeningTo(player)) {
        return;
    }
    // The life token is tested before the old pointer is used, so the previous director's event is
    // touched only while that director still exists.
    if (listenedTo_ && !listenedLife_.expired()) {
        listenedTo_->markerPassed.Unsubscribe(listenToken_);
    }
    listenedTo_ = player;
    listenedLife_ = player->Life();
    Engine::Ref<TimelineMarkerReceiver> self(this);
    // The subscription belongs to the director, which can outlast this receiver, so the handler
    // holds a Ref and drops the marker once the receiver is gone.
    listenToken_ = player->markerPassed.Subscribe([self](const TimelineMarker& marker) {
        if (self) {
            self->onTimelineMarkerEvent.Invoke(marker);
        }
    });
}

void PlayablesPackage::Initialize(Engine::GameObject* packageObject) {
    package = Engine::Ref<Engine::GameObject>(packageObject);
    // Both lists are emptied before the null test, so initializing with no object leaves an empty
    // package instead of the entries of an earlier one.
    players.clear();
    timelineMarkerReceivers.clear();
    if (!packageObject) {
        return;
    }
    for (Engine::TimelineDirector* player : packageObject->GetComponentsInChildren<Engine::TimelineDirector>(true)) {
        players.emplace_back(player);
    }
    // The root stays active while each director's object is switched off. A play then activates
    // just the object of the director it picked, and OnPlayerStopped switches it off again.
    packageObject->SetActive(true);
    for (const auto& player : players) {
        player->gameObject()->SetActive(false);
        // A receiver the package already carries on the player is the one used, and it is made to
        // listen like a new one (it may have come without a player to listen to).
        auto* receiver = player->gameObject()->GetComponent<TimelineMarkerReceiver>();
        if (!receiver) {
            receiver = player->gameObject()->AddComponent<TimelineMarkerReceiver>();
        }
        receiver->Listen(player.Get());
        // One receiver is added per director, in the same order, so an index means the same
        // director in both lists.
        timelineMarkerReceivers.emplace_back(receiver);
    }
}

namespace {

// Replaces the subscription held for each item (on the event eventOf gives) by the one subscribe
// makes; items gone are skipped.
template <class T, class EventOf, class Subscribe>
void Resubscribe(std::vector<Engine::SubscriptionToken>& tokens, const std::vector<Engine::Ref<T>>& items,
                 EventOf eventOf, Subscribe subscribe) {
    // Tokens pair with items by index, so the item list must keep its order between calls. With
    // three items, the first call finds no tokens and only subscribes; a second call removes those
    // three subscriptions before making three new ones.
    for (std::size_t i = 0; i < tokens.size() && i < items.size(); ++i) {
        if (items[i]) {
            eventOf(*items[i]).Unsubscribe(tokens[i]);
        }
    }
    // An item that is gone keeps a 0 in its place, so the tokens after it still line up with their
    // items.
    tokens.assign(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]) {
            tokens[i] = subscribe(*items[i]);
        }
    }
}

} // namespace

// The key names one subscription per receiver: the same key again replaces the old callback, while
// different keys live side by side. The first use of a key creates an empty token list, so nothing
// is removed then.
void PlayablesPackage::AddTimelineMarkerReceivedCallback(const std::string& key, MarkerCallback callback) {
    Resubscribe(
        markerTokens_[key], timelineMarkerReceivers,
        [](TimelineMarkerReceiver& receiver) -> auto& { return receiver.onTimelineMarkerEvent; },
        [&callback](TimelineMarkerReceiver& receiver) { return receiver.onTimelineMarkerEvent.Subscribe(callback); });
}

void PlayablesPackage::AddStoppedCallback(const std::string& key, StoppedCallback callback) {
    Resubscribe(
        stoppedTokens_[key], players, [](Engine::TimelineDirector& player) -> auto& { return player.stopped; },
        [&callback](Engine::TimelineDirector& player) {
            // The stopped event carries no argument, so each subscription binds its own director,
            // which is how the callback learns which one stopped. A director already gone makes no
            // call.
            Engine::Ref<Engine::TimelineDirector> stopped(&player);
            return player.stopped.Subscribe([callback, stopped] {
                if (stopped) {
                    callback(stopped.Get());
                }
            });
        });
}

// ---- packages ------------------------------------------------------------------------------------

void CinemaTLController::LoadResultPackages(const std::vector<std::string>& names,
                                            const std::map<int, std::string>& eogNames,
                                            const std::map<int, std::string>& shotResNames,
                                            const std::map<std::string, AbilityData*>& rowsByName) {
    // Enters a name into Cached at most once, which keeps FindCached unambiguous. Blank names are
    // skipped, and a name without a row gets a null one, which later selects the generic bundle
    // path in ResultPackageBundle.
    const auto enter = [this, &rowsByName](const std::string& name) {
        if (Blank(name) || FindCached(name)) {
            return;
        }
        const auto row = rowsByName.find(name);
        Cached.push_back(
            std::make_shared<ResultPackageBundle>(name, row != rowsByName.end() ? row->second : nullptr));
    };
    // The end-of-game and shot-resolution choices enter the cache first, and only the first time:
    // a later call keeps the packages already chosen.
    if (eogTLNames.empty()) {
        // Empty names are reported and left out, so a later lookup of that level finds nothing. If
        // every name is empty the map stays empty, and the next call tries again.
        for (const auto& [level, name] : eogNames) {
            if (name.empty()) {
                Engine::Debug::LogError("DATA ERROR: missing end of game package: " + std::to_string(level));
                continue;
            }
            eogTLNames[level] = name;
            enter(name);
        }
    }
    if (shotResTLNames.empty()) {
        for (const auto& [outcome, name] : shotResNames) {
            if (name.empty()) {
                Engine::Debug::LogError(std::string("DATA ERROR: missing shot resolution package: ") +
                                 (outcome == ShotMake ? "Make" : "Miss"));
                continue;
            }
            shotResTLNames[outcome] = name;
            enter(name);
        }
    }
    for (const std::string& name : names) {
        enter(name);
    }
    // Walks the whole cache, not just this call's additions. Packages instantiated earlier are
    // stopped by the dictionary test at the top of LoadPrefab.
    for (const auto& package : Cached) {
        // Without bundles the routine instantiates at once; on an inactive director it cannot run.
        if (gameObject()->activeInHierarchy()) {
            // The routine receives its own shared_ptr to the package, so a load in flight survives
            // Cached being cleared.
            StartRoutine(LoadResultPackagesCo(package), "LoadResultPackagesCo");
        } else {
            LoadPrefab(package->packageName);
        }
    }
    Engine::Journey::Log("basketball packages " + std::to_string(Cached.size()) +
                         " placeholder=" + std::to_string(placeholderNames.size()));
}

void CinemaTLController::LoadPrefab(const std::string& name) {
    // One entry per name. This makes repeated loads of the same package harmless, whether they
    // come from a routine or directly.
    if (ResultPkgDict.count(name)) {
        return;
    }
    Engine::GameObject* prefab = nullptr;
    const char* source = "bundle";
    if (UsingBundles()) {
        // A name that is not in Cached has no bundle to search, so it falls through to Resources
        // like a bundle that failed to load. Inside a bundle the prefab is looked up as the
        // package name plus ".prefab".
        const ResultPackageBundle* package = FindCached(name);
        prefab = package ? OrvCore::FindTemplateByFileName(package->resultPackageBundle, name + ".prefab") : nullptr;
    }
    // Packages built into the client stand in for a bundle that did not come.
    if (!prefab) {
        prefab = Engine::Resources::Load(PackagePath(name));
        source = "template";
    }
    if (!prefab) {
        prefab = Engine::Resources::Load(kPlaceholderPackage);
        Engine::Debug::LogError("VRN : Timeline package not found for : " + name + "\nLoading PH_TLPackage Instead");
        placeholderNames.push_back(name);
        source = "placeholder";
    }
    // Without even a placeholder the name gets no dictionary entry. GetResultPkg then logs it and
    // returns null, and the play ends through ForceStop.
    if (!prefab) {
        return;
    }
    // Every missing package shares the one placeholder instance.
    for (auto& [other, loaded] : ResultPkgDict) {
        // Matches by object name, so it relies on instances being called prefab name plus
        // "(Clone)". If packages A and B both fall back to the placeholder, A creates the instance
        // and B copies A's record. The return follows the insertion at once, so the loop never
        // continues over the changed dictionary.
        if (loaded.package && loaded.package->name == prefab->name + "(Clone)") {
            ResultPkgDict[name] = loaded;
            Engine::Journey::Log("basketball package " + name + " " + source);
            return;
        }
    }
    Engine::GameObject* instance = ScenicExtensions::InstantiateAsChild(transform(), prefab);
    if (!instance) {
        return;
    }
    PlayablesPackage package;
    package.Initialize(instance);
    // The package's events can fire after the controller is gone, so both handlers hold a Ref and
    // test it instead of capturing this.
    Engine::Ref<CinemaTLController> self(this);
    package.AddTimelineMarkerReceivedCallback("OnTimelineMarkerReceived", [self](const TimelineMarker& marker) {
        if (self) {
            self->OnTimelineMarkerReceived(marker);
        }
    });
    package.AddStoppedCallback("OnPlayerStopped", [self](Engine::TimelineDirector* player) {
        if (self) {
            self->OnPlayerStopped(player);
        }
    });
    // The callbacks are attached before this move, because they work on the local package's lists,
    // which are handed over here.
    ResultPkgDict[name] = std::move(package);
    Engine::Journey::Log("basketball package " + name + " " + source);
}

std::string CinemaTLController::ResultPackageName(const PlayerState* player, const std::string& animTrigger,
                                                  bool useAnimVariation) const {
    // A trigger without variation data is itself the package name, so variation rows are needed
    // only for triggers that have several versions.
    const AnimationVariationData* variation =
        AnimationVariationDataManager::HasInstance() ? AnimationVariationDataManager::Instance().GetData(animTrigger, true)
                                                     : nullptr;
    if (!variation) {
        return animTrigger;
    }
    std::string zone, subZone, overrideId;
    if (useAnimVariation && player) {
        const CharacterItem* character = player->Character().get();
        // slotZonesOf is an optional hook. If it is unset or finds no slot, the error is logged
        // and the lookup goes on with empty zones, still using the character's override id.
        const std::optional<std::pair<std::string, std::string>> slot = slotZonesOf ? slotZonesOf(player) : std::nullopt;
        if (!slot) {
            Engine::Debug::LogError("DATA ERROR: formation slot for player " +
                                    (character && character->Form ? character->Form->ID() : std::string()) +
                                    " is not set, so the animation variation may not be correct.");
        } else {
            zone = slot->first;
            subZone = slot->second;
        }
        overrideId = character ? character->SSGroupID : std::string();
    }
    return variation->GetAssetName(zone, subZone, overrideId);
}

Engine::TimelineDirector* CinemaTLController::GetResultPkg(const PlayerState* player, const std::string& animTrigger,
                                                           bool success, bool useAnimVariation, bool couldTie, int camVar) {
    // A variation row with no match for the player names no package: the lookup reports it.
    return GetResultPkg(ResultPackageName(player, animTrigger, useAnimVariation), success, couldTie, false, camVar);
}

Engine::TimelineDirector* CinemaTLController::GetResultPkg(const PlayerState* player, const AbilityData* row,
                                                           bool success, bool hotSpotVariation) {
    // A null row gives no director. hotSpotVariation is passed on as the switch for the
    // player-based variation, and the camera variant is 0, so among several sided candidates one
    // is drawn at random.
    return row ? GetResultPkg(player, row->AnimTrigger(), success, hotSpotVariation, false, 0) : nullptr;
}

// The pick: the outcome tag ("_Tie" for a success that could tie, "_Suc", "_Fail"; none at the
// end of the game) chooses the candidates (all but "Base" when none carries it); among several,
// the side tag ("_Off" with the user on offense, else "_Def") and then the camera variant ("v<n>";
// 0 draws one at random) choose, or a random candidate not named "Base" when none is sided.
Engine::TimelineDirector* CinemaTLController::GetResultPkg(const std::string& name, bool success, bool couldTie,
                                                           bool endOfGame, int camVar) {
    const auto found = ResultPkgDict.find(name);
    if (found == ResultPkgDict.end()) {
        Engine::Debug::LogError("playableObj not found : " + name);
        return nullptr;
    }
    // The banner is placed for the package before a director is chosen, so its position changes
    // even when the pick below ends with null.
    SetAbilityBanner(found->second.package.Get());
    // couldTie counts only for a success: success with couldTie gives "_Tie", success alone
    // "_Suc", and a failure "_Fail" whatever couldTie says.
    const std::string tag = endOfGame ? std::string() : success ? (couldTie ? "_Tie" : "_Suc") : "_Fail";
    std::vector<Engine::TimelineDirector*> candidates;
    for (const auto& player : found->second.players) {
        if (player && Contains(NameOf(player.Get()), tag)) {
            candidates.push_back(player.Get());
        }
    }
    if (candidates.empty()) {
        for (const auto& player : found->second.players) {
            if (player && !Contains(NameOf(player.Get()), "Base")) {
                candidates.push_back(player.Get());
            }
        }
    }
    // A lone candidate is returned without looking at its side or camera tag, so a request for
    // camera 2 accepts it even if its name has no "v2".
    if (candidates.size() <= 1) {
        return candidates.empty() ? nullptr : candidates.front();
    }
    // With CurrentTeam 0 and candidates "P_Suc_Off_v1", "P_Suc_Off_v2" and "P_Suc_Def_v1", the
    // first two are sided. camVar 2 returns the second, camVar 3 returns null instead of another
    // camera, and camVar 0 draws one of the two.
    const std::string side = CurrentTeam == 0 ? "_Off" : "_Def";
    std::vector<Engine::TimelineDirector*> sided;
    for (Engine::TimelineDirector* player : candidates) {
        if (Contains(NameOf(player), side)) {
            sided.push_back(player);
        }
    }
    if (!sided.empty()) {
        if (camVar != 0) {
            for (Engine::TimelineDirector* player : sided) {
                if (Contains(NameOf(player), "v" + std::to_string(camVar))) {
                    return player;
                }
            }
            return nullptr;
        }
        return sided[std::size_t(presentation.Next(0, int(sided.size())))];
    }
    // Reached only when no candidate carries the side tag. camVar plays no part here, and if only
    // "Base" directors remain the answer is null.
    std::vector<Engine::TimelineDirector*> unbased;
    for (Engine::TimelineDirector* player : candidates) {
        if (!Contains(NameOf(player), "Base")) {
            unbased.push_back(player);
        }
    }
    return unbased.empty() ? nullptr : unbased[std::size_t(presentation.Next(0, int(unbased.size())))];
}

bool CinemaTLController::HasShotResolutionAnimTrigger(int outcome) const {
    // PlayShotResolution relies on this test before it indexes shotResTLNames with [], which would
    // otherwise insert an empty name for an unknown outcome.
    const auto found = shotResTLNames.find(outcome);
    return found != shotResTLNames.end() && !found->second.empty();
}

// ---- plays ---------------------------------------------------------------------------------------

void CinemaTLController::PlayResultTL(const std::string& animTrigger, bool success, bool couldTie, int camVar,
                                      bool usePlayMarker, const std::function<void()>& callback) {
    isAbilitySuccess = success;
    // Must come before any callback is registered. OnPlayerStopped takes the whole pending list,
    // so callbacks added earlier would be spent on the stop of the old play.
    InterruptTimeline();
    if (callback) {
        SetTLStoppedEvent(callback);
    }
    // The director's own marker handlers: once added they stay for every later play.
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnAudioMarkerReceived);
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnAbilityVFXMarkerReceived);
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnJumpMarkerReceived);
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnCameraShakeMarkerReceived);
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnSlowmoMarkerReceived);
    SetTLMarkerReceivedEvent(this, &CinemaTLController::OnScoreMarkerReceived);
    // The key makes this replace an entry left by an earlier play instead of adding a second one.
    // The caller's callback above is registered without a key.
    SetTLStoppedEvent([this] { SetActiveTLNull(); }, "SetActiveTLNull");
    // The game camera holds its picture while the play's cameras hand back to it.
    SetTLStoppedEvent(
        [] {
            if (BattleWorldController::HasInstance()) {
                BattleWorldController::Instance()->FreezeGameCam(true);
            }
        },
        "FreezeGameCam");
    Engine::Debug::LogWarning("VRN : Attempt to play Timeline " + animTrigger);
    // The cast's player picks the trigger's variation by its slot's zones.
    Engine::TimelineDirector* player = GetResultPkg(resultPlayer, animTrigger, success, useAnimVariation, couldTie, camVar);
    Engine::Journey::Log("basketball play " + animTrigger + " " + NameOf(player) + " success=" + (success ? "1" : "0") +
                         " side=" + (CurrentTeam == 0 ? "user" : "opponent"));
    if (!player) {
        Engine::Debug::LogError("Package Not Found : " + animTrigger + ", success: " + (success ? "True" : "False"));
        // The callbacks registered above still run, so a caller waiting for the end of the play
        // gets it even though nothing was shown.
        ForceStop();
        return;
    }
    player->gameObject()->SetActive(true);
    CastResultPlay(player);
    // The active player is set before the start because the marker log and StopTLOnMarker read
    // activePlayer, and a marker may pass as soon as the director runs.
    SetActiveTL(player, animTrigger);
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(PlayResultTLCo(Engine::Ref<Engine::TimelineDirector>(player), usePlayMarker), "PlayResultTLCo");
    } else {
        // A director that cannot run routines starts the play at once all the same.
        StartResultPlayer(player, usePlayMarker);
    }
    if (BoardSFXManager::HasInstance()) {
        BoardSFXManager::Instance()->ResetPlayCounter();
    }
}

Engine::Routine CinemaTLController::PlayResultTLCo(Engine::Ref<Engine::TimelineDirector> player, bool usePlayMarker) {
    // The whole start happens in the routine's first step. The director comes in as a Ref by
    // value, and if it is gone by then StartResultPlayer receives null and returns.
    StartResultPlayer(player.Get(), usePlayMarker);
    co_await Engine::NextFrame{};
}

void CinemaTLController::StartResultPlayer(Engine::TimelineDirector* player, bool usePlayMarker) {
    // Each play starts with no shot under way and no hoop judgement pending.
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->ResetScoreDetectors();
    }
    // Tested only after the reset above, so the score detectors are cleared even when there is no
    // director to play.
    if (!player) {
        return;
    }
    player->Evaluate();
    if (usePlayMarker) {
        // The windowed form starts at the opening play marker and stops at the closing one.
        // Otherwise the director plays from where it stands.
        PlayTLOnMarker(player);
    } else {
        player->Play();
    }
    // The play shows the rig ball through its own cameras.
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->SwitchBallVisibilityBetweenRigAndRB(false, false);
    }
    if (BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->DisableGameCam();
        BattleWorldController::Instance()->Enable1on1Camera(false);
    }
}

void CinemaTLController::PlayResultTL(const PlayerState* player, const std::string& animTrigger, bool success,
                                      bool isBestAbility, bool dramatic, ResultTLType timelineType,
                                      const PlayerState* secondaryPlayer, bool couldTie, int camVar,
                                      bool usePlayMarker, const std::function<void()>& callback) {
    // The cast has to be set first: the overload called next reads resultPlayer to choose the
    // animation variation.
    SetResultCast(player, isBestAbility, dramatic, timelineType, secondaryPlayer);
    PlayResultTL(animTrigger, success, couldTie, camVar, usePlayMarker, callback);
}

void CinemaTLController::PlayShotResolution(const PlayerState* reboundPlayer, int outcome,
                                            const std::function<void()>& callback) {
    resultSecondaryPlayer = reboundPlayer;
    PlayShotResolution(outcome, callback);
}

void CinemaTLController::PlayShotResolution(int outcome, const std::function<void()>& callback) {
    // Returns before anything has changed: a running play goes on, the cast stays, and the
    // callback is not registered.
    if (!HasShotResolutionAnimTrigger(outcome)) {
        Engine::Debug::LogError(std::string("missing shot resolution TL name for: ") + (outcome == ShotMake ? "Make" : "Miss"));
        return;
    }
    // Always a best-ability presentation, on the rebounder, picked as a success.
    SetResultCast(resultSecondaryPlayer ? resultSecondaryPlayer : resultPlayer, true, false, ResultTLType::other, nullptr);
    if (ScenarioController::HasInstance()) {
        ScenarioController::Instance()->ResetCharacterParent();
    }
    // Whatever the last play used, a resolution picks its player's variation.
    useAnimVariation = true;
    // Make or miss is expressed by the package name alone. Within the package the pick asks for a
    // success that cannot tie, so "_Suc" directors are sought for a miss as well, with a random
    // camera variant.
    PlayResultTL(shotResTLNames[outcome], true, false, 0, false, callback);
}

void CinemaTLController::PlayPostAbilityTL(bool isEndOfGame, bool playerCouldWinGame,
                                           const std::function<void()>& callback) {
    InterruptTimeline();
    if (callback) {
        SetTLStoppedEvent(callback);
    }
    if (BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->FreezeGameCam(false);
    }
    // The high-energy scene needs both flags. End of game without a possible win uses
    // VictoryNormal, and so does a possible win before the end of the game.
    const auto level = eogTLNames.find(isEndOfGame && playerCouldWinGame ? VictoryHighEnergy : VictoryNormal);
    const std::string name = level == eogTLNames.end() ? std::string() : level->second;
    isEndOfgame = isEndOfGame;
    // At the end of the game the tag is empty and the success argument has no effect: all
    // directors are candidates and the side decides. Before the end, the false makes "_Fail"
    // directors the first choice.
    Engine::TimelineDirector* player = name.empty() ? nullptr : GetResultPkg(name, false, false, isEndOfGame, 0);
    Engine::Journey::Log("basketball play " + (name.empty() ? std::string("none") : name) + " " + NameOf(player) +
                         " success=1 side=" + (CurrentTeam == 0 ? "user" : "opponent"));
    if (!player) {
        // Nothing to show: the match goes on as though the scene had ended.
        ForceStop();
        return;
    }
    // The scene plays from the court's own orientation, cast with the winning side.
    if (ScenarioController::HasInstance()) {
        ScenarioController::Instance()->ResetCharacterParent();
    }
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    if (isEndOfGame && world && world->CharacterSpawnPoint) {
        world->CharacterSpawnPoint->SetLocalRotation(Engine::Quaternion::identity());
    }
    // Packages keep their directors' objects inactive between plays, so the chosen one is switched
    // on before it is cast and played.
    player->gameObject()->SetActive(true);
    FlipPackageForOffenseSide(player, CurrentTeam);
    SetActorListForPostAbility(GetActorTrackCount(player, "O") - 1);
    BindActors(player, true);
    SetActorVisibilityForTL();
    BindActorsToTargetGroup(player);
    BindCamera(player);
    SetActiveTL(player, std::string());
    // Registered after the missing-package branch, so on that path ForceStop runs only what was
    // pending plus the caller's callback. Unlike PlayResultTL, this scene adds no camera freeze at
    // its stop, as the game camera is enabled just below.
    SetTLStoppedEvent([this] { SetActiveTLNull(); }, "SetActiveTLNull");
    if (world) {
        world->Enable1on1Camera(false);
        world->EnableGameCam();
        world->ResetLookatTargetsForAll();
    }
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->EnableBall(false);
    }
    StartDelayedCloth();
    player->Evaluate();
    player->Play();
}

void CinemaTLController::NoPlayNavigationTL(int team, const std::function<void()>& onComplete) {
    const PlayerState* holder =
        BattleCourtMatch::HasInstance() ? BattleCourtMatch::Instance()->GetFocusedTeammate(team) : nullptr;
    Navigate(team, holder, onComplete);
}

void CinemaTLController::NoPlayNavigationTL(const PlayerState* hasBallActor, const std::function<void()>& onComplete) {
    // Without a ball carrier the side stays as it is, because CurrentTeam is passed back to
    // itself.
    Navigate(hasBallActor ? hasBallActor->GetPlayerIndex() : CurrentTeam, hasBallActor, onComplete);
}

void CinemaTLController::Navigate(int team, const PlayerState* holder, const std::function<void()>& onComplete) {
    // CurrentTeam drives later choices as well: the "_Off" or "_Def" tag in GetResultPkg, the flip
    // of an end scene, and the hoop watched by UseColliderForScoreMarker.
    CurrentTeam = team;
    BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->EnableBall(true);
    }
    InterruptTimeline();
    if (world) {
        // Has to follow the interruption: a result play's stop callbacks include freezing the game
        // camera, and unfreezing it earlier would be undone by them.
        world->FreezeGameCam(false);
    }
    if (characters) {
        characters->ShowAllModels(true);
    }
    // onComplete has exactly one route. With a hook it is handed over and not called here; without
    // one it is called at once.
    if (placementHook) {
        placementHook(team, holder, onComplete);
    } else if (onComplete) {
        onComplete();
    }
    // The live court again, around the ball carrier (the placement moves everyone a frame later).
    if (world) {
        world->Enable1on1Camera(false);
        world->FlipGameCam(team);
        world->ResetIdleParams(holder);
        world->EnableSetupGameCam(0);
    }
    StartDelayedCloth();
}

void CinemaTLController::StartDelayedCloth() {
    BattleCharacterController* characters =
        BattleCharacterController::HasInstance() ? BattleCharacterController::Instance() : nullptr;
    // An inactive object cannot run routines, so the delayed cloth step is skipped in that case.
    if (!characters || !gameObject()->activeInHierarchy()) {
        return;
    }
    Engine::Ref<BattleCharacterController> held(characters);
    StartRoutine([held]() -> Engine::Routine {
        if (held) {
            co_await held->DelayEnableCloth();
        }
    }, "DelayEnableCloth");
}

void CinemaTLController::SetActiveTL(Engine::TimelineDirector* player, const std::string& packageName) {
    // The three fields change together. The names serve the logs, while activePlayer is what
    // InterruptTimeline and StopTLOnMarker act on. A null player clears its name and reference,
    // and SetActiveTLNull clears the package name with them.
    activeAbilityName = packageName;
    activeTL = player ? NameOf(player) : std::string();
    activePlayer = Engine::Ref<Engine::TimelineDirector>(player);
}

void CinemaTLController::SetActiveTLNull() {
    SetActiveTL(nullptr, std::string());
}

void CinemaTLController::InterruptTimeline() {
    // Only a playing director is stopped. The stop reaches OnPlayerStopped through the package's
    // stopped event, so an interrupted play gets the same clean-up and callbacks.
    if (activePlayer && activePlayer->IsPlaying()) {
        activePlayer->Stop();
    }
}

// The window between the last opening and the last closing play-control marker.
void CinemaTLController::PlayTLOnMarker(Engine::TimelineDirector* player) {
    const TimelineMarker* open = nullptr;
    const TimelineMarker* close = nullptr;
    // With an opening marker at 1.0 and a closing one at 4.0, play runs from 1.0 to 4.0. Any
    // status other than On counts as closing.
    for (const TimelineMarker& marker : player->markers()) {
        if (marker.kind != TimelineMarkerKinds::Gameplay) {
            continue;
        }
        (marker.status == int(TLMarkerStatus::On) ? open : close) = &marker;
    }
    const double start = open ? open->time : 0.0;
    // Without a closing marker no stop handler is added and the director runs on to its own end.
    // Without an opening one the time is left alone.
    if (close) {
        auto* receiver = player->gameObject()->GetComponent<TimelineMarkerReceiver>();
        if (!receiver) {
            receiver = player->gameObject()->AddComponent<TimelineMarkerReceiver>();
        }
        receiver->Listen(player);
        // Added for this play only. OnPlayerStopped removes it again, unlike the handlers
        // registered by PlayResultTL, which stay.
        SetTLMarkerReceivedEvent(this, &CinemaTLController::StopTLOnMarker);
    }
    player->Play();
    if (open) {
        player->SetTime(start);
    }
}

void CinemaTLController::StopTLOnMarker(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Gameplay && marker.status == int(TLMarkerStatus::Off) && activePlayer) {
        activePlayer->Stop();
    }
}

// ---- stop ----------------------------------------------------------------------------------------

void CinemaTLController::SetTLStoppedEvent(const StopCallback& callback, const std::string& key) {
    // A keyed entry replaces the one with the same key and moves to the end of the order. Entries
    // without a key are never replaced and simply add up.
    if (!key.empty()) {
        RemoveTLStoppedEvent(key);
    }
    onTLStopped_.push_back({key, callback});
}

void CinemaTLController::RemoveTLStoppedEvent(const std::string& key) {
    std::erase_if(onTLStopped_, [&](const PendingCallback& c) { return c.key == key; });
}

std::vector<CinemaTLController::PendingCallback> CinemaTLController::TakeStopCallbacks() {
    std::vector<PendingCallback> taken;
    // Swapping empties the pending list before any callback runs. A callback that starts another
    // play therefore registers into a fresh list, and no entry runs twice.
    taken.swap(onTLStopped_);
    return taken;
}

void CinemaTLController::RunCallbacks(std::vector<PendingCallback>& taken) {
    // Runs in the order of registration. The vector is the caller's own, so a callback that
    // changes the pending list does not disturb this loop.
    for (PendingCallback& c : taken) {
        if (c.callback) {
            c.callback();
        }
    }
}

void CinemaTLController::ForceStop() {
    // Runs the pending callbacks without stopping any director. It serves the cases where no
    // director was found, and AdjustActorPosY reads the emptied list as the sign that its play is
    // over.
    std::vector<PendingCallback> taken = TakeStopCallbacks();
    RunCallbacks(taken);
}

void CinemaTLController::OnPlayerStopped(Engine::TimelineDirector* player) {
    Engine::Debug::Log("VRN : Timeline stopped " + NameOf(player));
    Engine::Journey::Log("basketball play stop " + NameOf(player) + " t=" + Seconds(player->time()));
    // The callbacks of this play, whatever the clean-up below adds.
    std::vector<PendingCallback> taken = TakeStopCallbacks();
    // A windowed play's closing marker must not cut the plays after it.
    RemoveTLMarkerReceivedEvent(this, &CinemaTLController::StopTLOnMarker);
    if (BattleWorldController::HasInstance()) {
        // A play cut short may never reach its closing slow-motion marker, so normal speed is
        // restored at each stop.
        BattleWorldController::Instance()->Slowmo(false);
    }
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->AdjustBallRigSize(1, 0);
    }
    // A jump cut short by the stop: the shooter is not left lifted under its temporary node.
    if (jumpNode_) {
        // The jump routine is stopped before its node is destroyed. The height animation was
        // started as a separate routine and is not stopped here; it ends by itself when it finds
        // the node gone.
        StopRoutine(jumpRoutine_);
        EndJump(true);
    }
    ReleaseCast(player);
    player->gameObject()->SetActive(false);
    // The callbacks run after the cast is released and the object switched off. If they ran
    // earlier, a callback that starts a new play, perhaps on this same director, would have that
    // play undone by this clean-up.
    RunCallbacks(taken);
}

void CinemaTLController::SetAbilityBanner(const Engine::GameObject* packageObject) {
    if (!packageObject || !bannerHooks.place) {
        return;
    }
    if (const auto* banner = packageObject->GetComponent<FX_AbilityBannerController>()) {
        bannerHooks.place(banner->bannerDirection, banner->bannerPosition, banner->bannerAngle);
    } else {
        // A package without its own banner settings gets a plain placement, so the position set
        // for the previous package does not carry over.
        bannerHooks.place(BannerDirection::FromLeftToRight, {}, 0);
    }
}

// ---- markers -------------------------------------------------------------------------------------

void CinemaTLController::OnTimelineMarkerReceived(const TimelineMarker& marker) {
    if (!TimelineMarkerKinds::IsKnown(marker.kind)) {
        Engine::Debug::LogWarning("TimelineMarker of unknown kind ignored: " + marker.kind);
        return;
    }
    // While the hoop supplies the score moment, the timeline's own score marker is dropped.
    // Letting it through would announce the score twice.
    if (usingColliderForScoreMarker && marker.kind == TimelineMarkerKinds::Score) {
        Engine::Debug::Log("Ignoring ScoreMarker while usingColliderForScoreMarker: " + marker.kind);
        return;
    }
    Engine::Debug::Log("TimelineMarker " + marker.kind + " received.");
    Engine::Journey::Log("basketball marker " + marker.kind + " " + activeTL + " t=" +
                         Seconds(activePlayer ? activePlayer->time() : 0.0));
    // Each handler receives every marker kind that got this far, so each one has to test the kind
    // itself.
    onTLMarkerReceived.Invoke(marker);
}

void CinemaTLController::OnAudioMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::SFX) {
        PlayMarkerSound(marker);
    }
}

void CinemaTLController::OnAbilityVFXMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind != TimelineMarkerKinds::VFX) {
        return;
    }
    // A marker without a "type" entry is still passed on, with an empty type. Any status other
    // than On is reported as off.
    const auto found = marker.extra.find("type");
    const std::string type = found == marker.extra.end() ? std::string() : found->second;
    const bool on = marker.status == int(TLMarkerStatus::On);
    if (VFXManagerVRN::HasInstance()) {
        VFXManagerVRN::Instance()->OnEffectMarker(type, on);
    }
    // The points banner only ever comes on by a marker; its "off" is the play's end.
    if (on && type == "VFXBanner" && bannerHooks.show) {
        bannerHooks.show(true);
    }
}

void CinemaTLController::OnJumpMarkerReceived(const TimelineMarker& marker) {
    // A second jump marker is ignored while a jump node exists. The members hold the state of a
    // single jump, and overwriting them would lose the first node.
    if (marker.kind == TimelineMarkerKinds::Jump && !jumpNode_ && gameObject()->activeInHierarchy()) {
        jumpRoutine_ = StartRoutine(AdjustActorPosY(), "AdjustActorPosY");
    }
}

void CinemaTLController::OnCameraShakeMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::CameraShake) {
        PlayCameraShake();
    }
}

void CinemaTLController::OnSlowmoMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Slowmo && BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->Slowmo(marker.status == int(TLMarkerStatus::On));
    }
}

void CinemaTLController::OnScoreMarkerReceived(const TimelineMarker& marker) {
    if (marker.kind == TimelineMarkerKinds::Score && BattleWorldController::HasInstance()) {
        BattleWorldController::Instance()->ResetLookatTargetsForAll();
    }
}

void CinemaTLController::PlayMarkerSound(const TimelineMarker& marker) {
    // The index stays -1 when the entry is missing, does not start with a number, or overflows an
    // int, since stoi throws in the last two cases. "12" gives 12 and "abc" gives -1.
    const auto found = marker.extra.find(kSoundIndexKey);
    int index = -1;
    if (found != marker.extra.end()) {
        try {
            index = std::stoi(found->second);
        } catch (const std::exception&) {
            index = -1;
        }
    }
    // A number past the generic list sounds nothing.
    if (!OrvCore::OrvSoundPlayer::HasGenericSound(index)) {
        Engine::Debug::Log("VRN : no generic sound " + std::to_string(index));
        return;
    }
    OrvCore::OrvSoundPlayer::PlayIndexedGenericSound(index, 0);
    Engine::Journey::Log("basketball sound generic " + std::to_string(index));
}

void CinemaTLController::PlayCameraShake() {
    const BattleWorldController* world = BattleWorldController::HasInstance() ? BattleWorldController::Instance() : nullptr;
    Engine::VirtualCamera* live = world && world->Brain ? world->Brain->ActiveVirtualCamera() : nullptr;
    // Only a shot with a noise profile shakes.
    if (!live || live->noiseFrequency <= 0) {
        return;
    }
    Engine::Journey::Log("basketball shake " + live->gameObject()->name + " gain=" + std::to_string(int(kShakeGain)));
    StartRoutine(ShakeCamera(Engine::Ref<Engine::VirtualCamera>(live), world->CameraShakeDuration));
}

Engine::Routine CinemaTLController::ShakeCamera(Engine::Ref<Engine::VirtualCamera> camera, float duration) {
    // Full gain is held for 0.1 seconds and then falls in a straight line to zero over the
    // duration. With a duration of 0.5, the amplitude is half of kShakeGain once 0.25 has passed.
    camera->noiseAmplitude = kShakeGain;
    co_await Engine::WaitForSeconds{0.1f};
    float passed = 0;
    while (camera) {
        const float fraction = duration > 0 ? std::clamp(passed / duration, 0.0f, 1.0f) : 1.0f;
        camera->noiseAmplitude = kShakeGain * (1 - fraction);
        // Left only after the amplitude has been written, so the last value is exactly 0. A
        // duration of 0 takes the fraction 1 and silences the camera on the first pass.
        if (passed >= duration) {
            break;
        }
        co_await Engine::NextFrame{};
        passed += Engine::Time::deltaTime();
    }
}

void CinemaTLController::UseColliderForScoreMarker() {
    ++colliderScoreMarkerCalls;
    // Two flags with different lifetimes: this one keeps timeline score markers out until the play
    // stops, while scoreAtHoopPending_ drops at the first report from the hoop.
    usingColliderForScoreMarker = true;
    scoreAtHoopPending_ = true;
    // The attacked hoop's detector gives the moment (make or miss alike), once.
    if (BattleWorldController::HasInstance()) {
        if (VRNBasketballScoreDetector* detector = BattleWorldController::Instance()->GetOpponentScoreDetector(CurrentTeam)) {
            // Ends an earlier watch before its token is overwritten, as without the token that
            // subscription could no longer be removed.
            StopHoopWatch();
            // The side is remembered because CurrentTeam may change before the watch ends, and
            // StopHoopWatch must find the same hoop again to detach from it.
            hoopWatchOffense_ = CurrentTeam;
            hoopToken_ = detector->scoreEvent.Subscribe([self = Engine::Ref<CinemaTLController>(this)](bool make) {
                if (self) {
                    self->OnCollisionForScoreMarkerMiss(make);
                }
            });
        }
        // The ball reaching the hoop's volume is the same moment, whichever comes first.
        if (BallTriggerVolumeDetector* volume =
                BattleWorldController::Instance()->GetOpponentBallTriggerVolumeDetector(CurrentTeam)) {
            // Set here as well, so that a hoop with only a trigger volume still counts as watched.
            hoopWatchOffense_ = CurrentTeam;
            // The volume has a single callback slot, so this assignment replaces whatever was
            // there, unlike the subscription above.
            volume->triggerEnterCallback = [self = Engine::Ref<CinemaTLController>(this)](Engine::Collider*) {
                if (self) {
                    self->OnCollisionForScoreMarker();
                }
            };
        }
    }
    // The hoop is watched for this play only: its stop ends the watch even when neither report
    // came (a ball that never got there). A watch kept until some report fires would hand a later
    // play's shot, or a loose ball, the score moment of a play that is over.
    SetTLStoppedEvent(
        [this] {
            StopUsingColliderForScoreMarker();
            scoreAtHoopPending_ = false;
            StopHoopWatch();
        },
        "StopUsingColliderForScoreMarker");
}

void CinemaTLController::StopHoopWatch() {
    // -1 means that nothing is being watched, so repeated calls, such as one at the score moment
    // and another at the play's stop, find nothing to do.
    if (hoopWatchOffense_ >= 0 && BattleWorldController::HasInstance()) {
        if (VRNBasketballScoreDetector* detector =
                BattleWorldController::Instance()->GetOpponentScoreDetector(hoopWatchOffense_)) {
            detector->scoreEvent.Unsubscribe(hoopToken_);
        }
        if (BallTriggerVolumeDetector* volume =
                BattleWorldController::Instance()->GetOpponentBallTriggerVolumeDetector(hoopWatchOffense_)) {
            volume->triggerEnterCallback = nullptr;
        }
    }
    hoopWatchOffense_ = -1;
}

void CinemaTLController::OnCollisionForScoreMarkerMiss(bool) {
    // Make or miss, the detector's judgement is the moment the ball reached the hoop.
    OnCollisionForScoreMarker();
}

void CinemaTLController::OnCollisionForScoreMarker() {
    // The first of the hoop's two reports is the shot's one score moment.
    if (!scoreAtHoopPending_) {
        return;
    }
    // The pending flag and the watch are cleared before the marker goes out, so a second report
    // arriving meanwhile finds the moment already used.
    scoreAtHoopPending_ = false;
    StopHoopWatch();
    TimelineMarker score;
    score.kind = TimelineMarkerKinds::Score;
    Engine::Journey::Log("basketball marker score " + activeTL + " t=" +
                         Seconds(activePlayer ? activePlayer->time() : 0.0));
    // Sent straight to the handlers: OnTimelineMarkerReceived would drop a score marker while the
    // hoop mode is on, and that mode lasts until the play stops.
    onTLMarkerReceived.Invoke(score);
}

Engine::Routine CinemaTLController::AdjustActorPosY() {
    Engine::GameObject* shooter = currentTLShooter.Get();
    CharacterModelScript* model = shooter ? shooter->GetComponent<CharacterModelScript>() : nullptr;
    Engine::Transform* spawn = BattleWorldController::HasInstance()
                                   ? BattleWorldController::Instance()->CharacterSpawnPoint.Get()
                                   : nullptr;
    // Only a character on a shooter's animation track jumps.
    if (!model || !currentShooterAnimTrack || !spawn) {
        co_return;
    }
    // The height is moved on this temporary parent and the shooter follows as its child. The node
    // is set to the shooter's position before the shooter is attached to it.
    Engine::GameObject* node = Engine::GameObject::Create("TempParentNode", spawn);
    node->transform()->SetRotation(spawn->rotation());
    node->transform()->SetPosition(shooter->transform()->position());
    jumpNode_ = Engine::Ref<Engine::GameObject>(node);
    // Kept in members, together with the node and the starting height, so that OnPlayerStopped can
    // finish the jump through EndJump without this routine.
    jumpShooter_ = currentTLShooter;
    jumpStartY_ = shooter->transform()->position().y;
    shooter->transform()->SetParent(node->transform(), true);
    // The size of the move is twice the offset, whatever its sign: an offsetY of -0.15 gives 0.3.
    // A model with sizeScale 0.9 then heads for 0.3, one with sizeScale 1 or more for -0.3. That
    // is a target height, not a distance added to the current one.
    const float lift = 2 * std::fabs(model->offsetY);
    StartRoutine(AnimateCharacterHeightOffset(jumpNode_, model->sizeScale < 1 ? lift : -lift, kJumpMove),
                 "AnimateCharacterHeightOffset");
    if (BallShooterController::HasInstance()) {
        BallShooterController::Instance()->AdjustBallRigSize(1, kJumpMove);
    }
    // The lift runs in its own routine beside this wait, so kJumpHold is counted from the start of
    // the lift, not from its end.
    co_await Engine::WaitForSeconds{kJumpHold};
    if (!jumpNode_) {
        co_return;
    }
    // The play's callbacks gone without its stop (a forced stop): down at once, as a stop would.
    if (onTLStopped_.empty()) {
        // The play is over without a stop to clean up after it, so the shooter is set back to the
        // recorded height instead of being animated down.
        EndJump(true);
        co_return;
    }
    // This move is awaited, unlike the lift, so the node is removed only after the descent.
    // EndJump then leaves the height as the animation left it.
    co_await AnimateCharacterHeightOffset(jumpNode_, 0, kJumpMove);
    EndJump(false);
}

Engine::Routine CinemaTLController::AnimateCharacterHeightOffset(Engine::Ref<Engine::GameObject> obj, float value,
                                                                 float duration) {
    if (!obj) {
        co_return;
    }
    const Engine::Vector3 from = obj->transform()->position();
    // Moves linearly to the absolute height value while x and z keep their starting values. From 0
    // to 0.3 over 0.2 seconds, the height is 0.075 after 0.05. The last step is clamped to the
    // exact target, and a duration of 0 skips the loop, leaving the height unchanged.
    for (float passed = 0; passed < duration;) {
        passed += Engine::Time::deltaTime();
        // Tested again after each frame, because EndJump may have destroyed the node while this
        // routine was waiting.
        if (!obj) {
            co_return;
        }
        const float f = duration > 0 ? std::clamp(passed / duration, 0.0f, 1.0f) : 1.0f;
        obj->transform()->SetPosition({from.x, from.y + (value - from.y) * f, from.z});
        co_await Engine::NextFrame{};
    }
}

void CinemaTLController::EndJump(bool restoreHeight) {
    Engine::Transform* spawn = BattleWorldController::HasInstance()
                                   ? BattleWorldController::Instance()->CharacterSpawnPoint.Get()
                                   : nullptr;
    if (jumpShooter_) {
        // The shooter leaves the node before the node is destroyed; a child still attached would
        // be destroyed with its parent.
        jumpShooter_->transform()->SetParent(spawn, true);
        // Only the height is put back. The shooter keeps the x and z it reached during the play.
        if (restoreHeight) {
            Engine::Vector3 at = jumpShooter_->transform()->position();
            at.y = jumpStartY_;
            jumpShooter_->transform()->SetPosition(at);
        }
    }
    if (jumpNode_) {
        Engine::Object::DestroyImmediate(jumpNode_.Get());
    }
    // Clearing the node is what lets OnJumpMarkerReceived accept the next jump.
    jumpNode_ = {};
    jumpShooter_ = {};
}

void CinemaTLController::Update() {
    // A tester's shortcut; a shipped client leaves the player's scene alone.
    if (DevTools::IsDeveloperRun() && Engine::Input::GetKeyDown(Engine::KeyCode::Backspace)) {
        InterruptTimeline();
    }
}

void CinemaTLController::OnDestroy() {
    // A director gone mid-shot leaves nothing of its own on the hoop.
    StopHoopWatch();
    UnloadAllResultAssetBundles();
}

// ---- bundles -------------------------------------------------------------------------------------

ResultPackageBundle* CinemaTLController::FindCached(const std::string& name) const {
    // The returned pointer is owned by the cache entry, so it should not be kept beyond
    // UnloadAllResultAssetBundles, which clears the cache.
    for (const auto& package : Cached) {
        if (package->packageName == name) {
            return package.get();
        }
    }
    return nullptr;
}

Engine::Routine CinemaTLController::LoadResultPackagesCo(std::shared_ptr<ResultPackageBundle> package) {
    // The bundle routine runs on the resource manager, so that a load in flight outlives the
    // director's routines.
    if (UsingBundles() && !package->resultPackageBundle) {
        // No callback is needed here: the load stores its bundle in the package, where LoadPrefab
        // looks for it. If none came, LoadPrefab falls back to Resources and then to the
        // placeholder.
        const Engine::RoutineHandle bundle = package->LoadResultAssetBundleAsync({});
        co_await bundle;
    }
    LoadPrefab(package->packageName);
}

void CinemaTLController::UnloadAllResultAssetBundles() {
    for (const auto& package : Cached) {
        package->UnloadResultAssetBundle();
    }
    // Drops only the cache's references. Instances in ResultPkgDict stay, and a routine still
    // loading keeps its own package alive.
    Cached.clear();
}

std::string ResultPackageBundle::GetResultAssetBundleName() const {
    // The row decides the bundle name when there is one. Otherwise the name is derived from the
    // package name as a generic animation package, and an empty package name gives an empty
    // result.
    if (abilityRow) {
        return abilityRow->GetResultAssetBundleName();
    }
    return packageName.empty() ? std::string()
                               : OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(
                                     OrvCore::ODBPackageType::GENERIC_ANIM, packageName, false);
}

Engine::RoutineHandle ResultPackageBundle::LoadResultAssetBundleAsync(Callback callback, std::any param) {
    // shared_from_this requires the package to be owned by a shared_ptr, as the entries
    // LoadResultPackages makes are. The routine's copy keeps the package alive until the load has
    // finished.
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(
        Run(shared_from_this(), std::move(callback), std::move(param)), "ResultPackageBundle.Load");
}

Engine::Routine ResultPackageBundle::LoadResultAssetBundle(Callback callback, std::any param) {
    // The same load as a plain routine, for a caller that runs or awaits it itself instead of
    // leaving it to the resource manager.
    return Run(shared_from_this(), std::move(callback), std::move(param));
}

// A package that is a move row's result bundle loads through the row (AbilityData::
// LoadResultAssetBundleAsync), so the row holds the bundle; the others are named by the match's
// timelines alone and load the same way here.
Engine::Routine ResultPackageBundle::Run(std::shared_ptr<ResultPackageBundle> self, Callback callback, std::any param) {
    if (AbilityData* row = self->abilityRow) {
        co_await row->LoadResultAssetBundleAsync(
            [self](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
                self->resultPackageBundle = bundle;
            },
            {});
        if (callback) {
            // Called even when the row's load brought nothing, so the receiver has to expect a
            // null bundle. The row's path returns here and never reaches the failure report below.
            callback(self->resultPackageBundle, param);
        }
        co_return;
    }
    const std::string name = self->GetResultAssetBundleName();
    // A bundle the manager already holds under this name is taken over without a new load.
    if (!self->resultPackageBundle) {
        if (auto held = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(name)) {
            self->resultPackageBundle = std::move(held);
        }
    }
    if (!self->resultPackageBundle) {
        // A second request for the same package waits for the first one's bundle.
        while (self->loading) {
            co_await Engine::NextFrame{};
        }
    }
    // Tested again after the wait: if the first request brought a bundle this one is done, and if
    // it failed this one makes its own attempt.
    if (!self->resultPackageBundle) {
        self->loading = true;
        // Cleared however the load ends, a stopped routine included.
        struct Clear {
            ResultPackageBundle* p;
            // Runs when the block is left or the coroutine frame is destroyed. Without it a
            // stopped load would leave loading set, and later requests would wait in the loop
            // above forever. self outlives this local, so the raw pointer stays valid.
            ~Clear() { p->loading = false; }
        } clear{self.get()};
        OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
        // The load may outlive a stopped routine: what it brings goes to shared storage.
        auto delivered = std::make_shared<LoadAssetBundleCallbackParam>();
        co_await resources->LoadAssetBundleCoroutine(
            false, name,
            [delivered](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
                delivered->assetBundle = bundle;
            },
            {}, true, false,
            resources->LoadSSFromODB() ? OrvCore::AssetBundleType::OnDemandBundle : OrvCore::AssetBundleType::None,
            false);
        self->resultPackageBundle = delivered->assetBundle;
    }
    // A missing bundle is reported as a failure only when the client is using bundles at all. In
    // either case the callback below still runs, with a null bundle.
    if (OrvCore::OrvResourceManager::Instance()->IsUsingAssetBundles() && !self->resultPackageBundle) {
        OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(OrvCore::ODBPackageType::GENERIC_ANIM, self->packageName,
                                                              name);
    }
    if (callback) {
        callback(self->resultPackageBundle, param);
    }
}

void ResultPackageBundle::UnloadResultAssetBundle() {
    // Both sides let go: the row unloads the bundle it holds, and this package drops its own
    // reference to it.
    if (abilityRow) {
        abilityRow->UnloadResultAssetBundle();
        resultPackageBundle.reset();
        return;
    }
    if (resultPackageBundle) {
        // Objects already made from it stay; nothing is queued.
        OrvCore::OrvAssetBundleManager::Instance()->UnloadAssetBundle(resultPackageBundle, false, false);
        // Reset only after the manager has been given the bundle. A later call then finds nothing
        // to unload and does nothing.
        resultPackageBundle.reset();
    }
}
