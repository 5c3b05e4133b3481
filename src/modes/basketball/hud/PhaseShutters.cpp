/*
 * Drives two pieces of match presentation with tweens and coroutines. The switch-team part picks
 * the two facing players from the match, shows their portraits and ratings, then hands over to a
 * coroutine that closes the shutters, plays the matchup, runs the caller's callback while the
 * screen is covered, and reopens. SetTeamInfo has to come first, since it builds the portraits and
 * ids the matchup selects from. The banner part stores a placement from the timeline director and
 * applies it when told to show, so the placement must arrive before the show.
 */
#include "modes/basketball/hud/PhaseShutters.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "teams/court/SportsAbilityData.h"
#include "ui/tweens/Tweens.h"

namespace {

// An empty path, a null image or an absent resource manager leaves the image as it is.
void Load(const std::string& path, Engine::Image* image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
    }
}

void Play(UITweenController* tween) {
    if (tween) {
        tween->Play(true);
    }
}

bool Playing(const UITweenController* tween) {
    return tween && tween->AnyTweenPlaying();
}

// The two lists run in parallel: with ids {a, b} and id b only the second portrait shows, and an
// id found nowhere hides them all. The size check comes first so that a shorter id list is not
// read past its end.
void ShowOnly(const std::vector<Engine::Ref<Engine::GameObject>>& portraits, const std::vector<std::string>& ids,
              const std::string& id) {
    for (std::size_t i = 0; i < portraits.size(); ++i) {
        if (portraits[i]) {
            portraits[i]->SetActive(i < ids.size() && ids[i] == id);
        }
    }
}

// Where the action bar takes flying gems and stats; none without the HUD's bar.
Engine::Transform* GemFXDestination() {
    const BattleHudControllerVRN* hud =
        BattleHudControllerVRN::HasInstance() ? BattleHudControllerVRN::Instance() : nullptr;
    const BattleHudActionBar* bar = hud ? hud->actionBar.Get() : nullptr;
    if (!bar) {
        return nullptr;
    }
    return bar->GemFXDestination ? bar->GemFXDestination.Get() : bar->transform();
}

// SetTeamInfo stores these ids and StartPhaseSeq looks them up, so both have to go through here to
// match. A missing player, character or form gives an empty id instead of a null access.
std::string RowId(const SportsPlayerState* player) {
    const CharacterItem* character = player ? player->Character().get() : nullptr;
    return character && character->Form ? character->Form->ID() : std::string();
}

} // namespace

// ---- shutters ----------------------------------------------------------------------------------------

void PhaseShutters::SetTeamInfo(int teamIndex, Engine::Color color, const std::string& teamImagePath) {
    // Colour and logo apply only to the team passed in; the portraits further down are rebuilt for
    // both sides, whichever team the call is for.
    if (teamIndex == 0 && colorizePlayerTeam) {
        colorizePlayerTeam->Colorize(color);
    } else if (teamIndex == 1 && colorizeOpponentTeam) {
        colorizeOpponentTeam->Colorize(color);
    }
    // The lower bound matters because the index is cast to an unsigned size next: -1 would turn
    // into a huge subscript.
    if (!teamImagePath.empty() && teamIndex >= 0 && teamIndex < int(img_TeamLogos.size())) {
        Load(teamImagePath, img_TeamLogos[std::size_t(teamIndex)].Get());
    }
    ScenicExtensions::DestroyAllChildren(playerCharactersRoot.Get());
    ScenicExtensions::DestroyAllChildren(opponentCharactersRoot.Get());
    // These lists describe the children just destroyed and are refilled by appending, so all four
    // are emptied together.
    playerPortraits.clear();
    opponentPortraits.clear();
    playerIDs.clear();
    opponentIDs.clear();
    const BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    for (int side = 0; side < 2; ++side) {
        Engine::GameObject* prefab = side == 0 ? playerCharactersPrefab.Get() : opponentCharactersPrefab.Get();
        Engine::Transform* root = side == 0 ? playerCharactersRoot.Get() : opponentCharactersRoot.Get();
        auto& portraits = side == 0 ? playerPortraits : opponentPortraits;
        auto& ids = side == 0 ? playerIDs : opponentIDs;
        // Without a template or a match the side keeps empty lists, and the matchup then has no
        // portrait to show for it.
        if (!prefab || !match) {
            continue;
        }
        for (PlayerState* player : match->GetTeamPlayers(side)) {
            Engine::GameObject* copy =
                ScenicExtensions::InstantiateAsChild(root ? root : transform(), prefab);
            const CharacterItem* character = player ? player->Character().get() : nullptr;
            if (character && character->Form) {
                Load(character->PortraitTextureBig(), copy->GetComponent<Engine::Image>());
            }
            // Copies start hidden; StartPhaseSeq later turns on the one that takes part. Portrait
            // and id are both appended for each player, even a null one, which keeps their indices
            // aligned.
            copy->SetActive(false);
            portraits.emplace_back(copy);
            ids.push_back(RowId(dynamic_cast<const SportsPlayerState*>(player)));
        }
        prefab->SetActive(false);
    }
}

void PhaseShutters::ClearFlyHolders() {
    ScenicExtensions::DestroyAllChildren(statFlyHolderPlayer.Get());
    ScenicExtensions::DestroyAllChildren(statFlyHolderOpponent.Get());
}

void PhaseShutters::CloseShutters(std::function<void()> callback) {
    if (!areShuttersOpen) {
        if (callback) {
            callback();
        }
        return;
    }
    // The flag drops before the tween starts, so a second call while the shutters are still
    // closing takes the early return, and its callback runs at once rather than after the tween.
    areShuttersOpen = false;
    Play(ResetTween.Get());
    ClearFlyHolders();
    UITweenController::PlayThen(CloseShuttersTween.Get(), this, [callback] {
        if (callback) {
            callback();
        }
    });
}

// When show is false or the flag is already set, nothing happens and the callback is not called.
void PhaseShutters::ShowSwitchTeamEffect(bool show, std::function<void()> callback) {
    if (show && !isShowingSwitchTeamEffect) {
        StartPhaseSeq(false, std::move(callback));
    }
}

void PhaseShutters::StartPhaseSeq(bool, std::function<void()> callback) {
    const BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    // Team 0 is the user's. Without a match the user counts as attacking and both ratings become
    // 0, which is a tie.
    const bool userOnOffense = !match || match->CurrentTeam().Index() == 0;
    const auto* attacker =
        match ? dynamic_cast<const SportsPlayerState*>(match->GetFocusedTeammate(match->CurrentTeam().Index())) : nullptr;
    const SportsPlayerState* defender = match ? match->GetDefender(attacker) : nullptr;
    // Turns attacker and defender into screen sides. If team 1 attacks, mine is the defender and
    // is rated by DefenseStats, theirs by OffenseStats; a defense of 80 against an offense of 75
    // then counts as better for the user.
    const SportsPlayerState* mine = userOnOffense ? attacker : defender;
    const SportsPlayerState* theirs = userOnOffense ? defender : attacker;
    const std::string offense = OrvCore::OrvLocalization::Get("!!PVP_OFFENSE");
    const std::string defense = OrvCore::OrvLocalization::Get("!!PVP_DEFENSE");
    if (val_PlayerPhase) {
        val_PlayerPhase->SetText(userOnOffense ? offense : defense);
    }
    if (val_OpponentPhase) {
        val_OpponentPhase->SetText(userOnOffense ? defense : offense);
    }
    ShowOnly(playerPortraits, playerIDs, RowId(mine));
    ShowOnly(opponentPortraits, opponentIDs, RowId(theirs));
    const int playerStat = mine ? (userOnOffense ? mine->OffenseStats.rating : mine->DefenseStats.rating) : 0;
    const int opponentStat = theirs ? (userOnOffense ? theirs->DefenseStats.rating : theirs->OffenseStats.rating) : 0;
    const auto* set = BattleGameVRN::GetParamSet();
    StartSequence(playerStat, opponentStat, set && set->UseActionBarStartingPercentFromStats, std::move(callback));
}

void PhaseShutters::StartSequence(int playerStat, int opponentStat, bool flyStats, std::function<void()> callback) {
    // Two sequences would drive the same tweens and labels, so a running one is stopped first. If
    // it had not reached its callback yet, that callback is not called.
    if (phaseCo_.IsRunning()) {
        StopRoutine(phaseCo_);
    }
    for (const auto& object : {vsOffense, vsDefense}) {
        if (object) {
            object->SetActive(false);
        }
    }
    // A run with flying stats leaves the plain labels inactive, so they are switched on again
    // before the new numbers go in.
    for (const auto& label : {val_PlayerStat, val_PlayerStat_Effect}) {
        if (label) {
            label->gameObject()->SetActive(true);
            label->SetText(std::to_string(playerStat));
        }
    }
    for (const auto& label : {val_OpponentStat, val_OpponentStat_Effect}) {
        if (label) {
            label->gameObject()->SetActive(true);
            label->SetText(std::to_string(opponentStat));
        }
    }
    ClearFlyHolders();
    // At most one of the two flags is true: 80 against 75 gives better, 75 against 75 gives tied,
    // and 70 against 75 gives neither, which selects the worse-stat tween.
    phaseCo_ = StartRoutine(Sequence(playerStat > opponentStat, playerStat == opponentStat, flyStats, std::move(callback)),
                            "PhaseSequence");
}

Engine::Routine PhaseShutters::Sequence(bool better, bool tied, bool flyStats, std::function<void()> callback) {
    // The wait is done by polling the tween, so no callback is passed. With the shutters already
    // closed the call returns at once, and the loop ends as soon as no closing tween is playing.
    CloseShutters({});
    while (Playing(CloseShuttersTween.Get())) {
        co_await Engine::NextFrame{};
    }
    if (switchTeamsSound) {
        OrvCore::OrvSoundPlayer::PlaySound(switchTeamsSound, true, false, true, 1.0f, 20, 1.0f);
    }
    isShowingSwitchTeamEffect = true;
    Play(ShowMatchupUpTween.Get());
    co_await Engine::WaitForSeconds{0.2f};
    Play(ShowVsTween.Get());
    co_await Engine::WaitForSeconds{0.2f};
    Play(ShowStatsTween.Get());
    co_await Engine::WaitForSeconds{0.5f};
    if (better) {
        Play(ShowBetterStatTween.Get());
        co_await Engine::WaitForSeconds{0.2f};
    } else if (!tied) {
        Play(ShowWorseStatTween.Get());
        co_await Engine::WaitForSeconds{0.2f};
    }
    if (flyStats) {
        const auto copyInto = [](Engine::Transform* holder, Engine::TextLabel* source, Engine::TextLabel* at, bool big) {
            if (!holder || !source) {
                return;
            }
            // The holder's parent moves to the label and the copy sits at local zero inside the
            // holder, so the copy starts from where the number stood.
            if (at && holder->parent()) {
                holder->parent()->SetPosition(at->transform()->position());
            }
            Engine::GameObject* copy = Engine::Instantiate(source->gameObject(), holder);
            copy->transform()->SetLocalPosition({0, 0, 0});
            copy->transform()->SetLocalScale(big ? Engine::Vector3{1.3f, 1.3f, 1} : Engine::Vector3{1, 1, 1});
        };
        // With better true the player's number is copied from the effect label at scale 1.3 and
        // the opponent's from the plain label at 1; otherwise it is the other way round. Each
        // plain label is hidden after its copy is made, so the number does not stay behind.
        copyInto(statFlyHolderPlayer.Get(), better ? val_PlayerStat_Effect.Get() : val_PlayerStat.Get(),
                 val_PlayerStat_Effect.Get(), better);
        if (val_PlayerStat) {
            val_PlayerStat->gameObject()->SetActive(false);
        }
        copyInto(statFlyHolderOpponent.Get(), better ? val_OpponentStat.Get() : val_OpponentStat_Effect.Get(),
                 val_OpponentStat_Effect.Get(), !better);
        if (val_OpponentStat) {
            val_OpponentStat->gameObject()->SetActive(false);
        }
        co_await Engine::WaitForSeconds{0.5f};
        // Runs while the shutters still cover the screen, before the reopening tween. With unequal
        // stats that is about 1.6 seconds after closing (0.2 + 0.2 + 0.5 + 0.2 + 0.5); a tie skips
        // one 0.2.
        if (callback) {
            callback();
        }
        // The anchors have to be in place before the transition tweens start, and can only be read
        // once the holders have been moved to the labels.
        PlaceStatFlyAnchors();
        areShuttersOpen = true;
        Play(ReOpenShuttersTween.Get());
        Play(ShowStatTransitionPlayerTween.Get());
        // The tween can finish after this coroutine has moved on, so the callback keeps a Ref and
        // checks it before raising the event.
        Engine::Ref<PhaseShutters> self(this);
        UITweenController::PlayThen(ShowStatTransitionOpponentTween.Get(), this, [self] {
            if (self) {
                self->StatTransitionFinishEvent.Invoke();
            }
        });
        // The burst comes after a fixed delay, whereas the finish event above depends on when the
        // opponent's tween ends.
        co_await Engine::WaitForSeconds{0.6f};
        SpawnActionBarBurst(better);
        isShowingSwitchTeamEffect = false;
        co_return;
    }
    co_await Engine::WaitForSeconds{0.5f};
    if (callback) {
        callback();
    }
    areShuttersOpen = true;
    Play(ReOpenShuttersTween.Get());
    co_await Engine::WaitForSeconds{0.6f};
    // No stat tween plays on this path, so the event is raised directly. Listeners still see
    // isShowingSwitchTeamEffect as true, because it is cleared only afterwards.
    StatTransitionFinishEvent.Invoke();
    isShowingSwitchTeamEffect = false;
}

void PhaseShutters::PlaceStatFlyAnchors() {
    if (statFlyFromPlayer && statFlyHolderPlayer) {
        statFlyFromPlayer->SetPosition(statFlyHolderPlayer->position());
    }
    if (statFlyFromOpponent && statFlyHolderOpponent) {
        statFlyFromOpponent->SetPosition(statFlyHolderOpponent->position());
    }
    if (Engine::Transform* destination = GemFXDestination(); destination && statFlyTo) {
        statFlyTo->SetPosition(destination->position());
        // The world position is taken over first and the offset applied in local space, so a local
        // y of 150 becomes 130.
        Engine::Vector3 below = statFlyTo->localPosition();
        below.y -= 20;
        statFlyTo->SetLocalPosition(below);
    }
}

void PhaseShutters::SpawnActionBarBurst(bool better) {
    const Engine::GameObject* burst = better ? ActionBarVFXPositive.Get() : ActionBarVFXNegative.Get();
    Engine::Transform* destination = GemFXDestination();
    if (!burst || !destination || !ParticleCanvasController::HasInstance()) {
        return;
    }
    Engine::GameObject* spawned = ParticleCanvasController::Instance()->SpawnVFX(burst, destination);
    // Only the positive burst is tinted; the negative one keeps its own colours.
    if (spawned && better) {
        GXProto::BattleVFXController::ColorizeVFX(spawned, positiveEffectColor, false);
    }
}

// ---- points banner -------------------------------------------------------------------------------------------

void BattleBannerControllerVRN::Awake() {
    OrvCore::Singleton<BattleBannerControllerVRN>::Awake();
    // The hooks capture nothing and look the singleton up on each call, so a call without a banner
    // controller is ignored. The direction is converted through its number, so both enums must
    // keep the same values.
    CinemaTLController::bannerHooks.place = [](::BannerDirection direction, Engine::Vector3 position, float angle) {
        if (HasInstance()) {
            BattleBannerControllerVRN* banner = Instance();
            banner->currentBannerDir = BannerDirection(int(direction));
            banner->currentBannerPos = position;
            banner->currentBannerAngle = angle;
        }
    };
    CinemaTLController::bannerHooks.show = [](bool show) {
        if (HasInstance()) {
            Instance()->PlayVFXPointBanner(show);
        }
    };
}

void BattleBannerControllerVRN::PlayVFXPointBanner(bool show) {
    // Stays 0 when no ability is in use or its row is not a SportsAbilityData, which leads to the
    // 2-point banner.
    int points = 0;
    if (BattleGameVRN::HasInstance()) {
        const AbilityState* ability = BattleGameVRN::Instance()->usingAbilityState();
        if (const auto* row = ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form())
                                                       : nullptr) {
            points = row->PointsValue;
        }
    }
    PlayPointBanner(show, points);
}

void BattleBannerControllerVRN::PlayPointBanner(bool show, int pointsValue) {
    const bool three = pointsValue == 3;
    UITweenController* showTween = three ? Show3PointerTween.Get() : Show2PointerTween.Get();
    UITweenController* hideTween = three ? Hide3PointerTween.Get() : Hide2PointerTween.Get();
    Engine::RectTransform* banner = three ? Banner3PointerObj.Get() : Banner2PointerObj.Get();
    if (showTween) {
        if (auto* slide = showTween->gameObject()->GetComponent<TweenPosition>()) {
            // Taking the absolute value first keeps the start distance while the direction sets
            // the sign, so repeated plays do not flip it: a from.x of -800 becomes 800 for right
            // to left and -800 for the other directions, None included.
            const float x = std::abs(slide->from.x);
            slide->from = Engine::Vector3{currentBannerDir == BannerDirection::FromRightToLeft ? x : -x, 0, 0};
        }
    }
    SetBannerPosRot(banner);
    if (show && banner) {
        banner->gameObject()->SetActive(true);
    }
    // With show false the slide start and placement are still updated, but no tween plays; hiding
    // is left to the delayed routine started with each show.
    if (show && showTween) {
        showTween->Play(true);
        if (hideTween) {
            StartRoutine(HideLater(Engine::Ref<UITweenController>(hideTween)), "HidePointBanner");
        }
    }
}

void BattleBannerControllerVRN::SetBannerPosRot(Engine::RectTransform* banner) {
    if (!banner) {
        return;
    }
    banner->SetAnchoredPosition({currentBannerPos.x, currentBannerPos.y});
    banner->SetLocalRotation(Engine::Quaternion::Euler(0, 0, currentBannerAngle));
}

Engine::Routine BattleBannerControllerVRN::HideLater(Engine::Ref<UITweenController> hide) {
    // The tween is checked after the wait, since it may be gone by then.
    co_await Engine::WaitForSeconds{kHideAfterSeconds};
    if (hide) {
        hide->Play(true);
    }
}
