/*
 * Binds a tile to one player and keeps its widgets in step with that player's ability. Populate
 * registers UpdateAbilityDisplay with the CostFilledEvent of the abilities in the player's set;
 * each event then reads the shown ability again and passes fill, counter, lock and readiness to
 * the setters. The player is a raw pointer guarded by a weak life token, which is tested before
 * the old player's handlers are removed. The lock flags are shared state and must be written
 * before SetBrightness and SetAbilityPhaseIndicator read them. OnClick sends a tap one of three
 * ways: hinting the locking gems, using the ability, or showing the tooltip.
 */
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"

#include <any>
#include <cmath>
#include <memory>
#include <string>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/effects/StatusEffectInfo.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "content/OrvResourceManager.h"
#include "core/Delegate.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/SportsPlayerState.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/DarkenAndRestoreColors.h"
#include "ui/widgets/UIWidthFillBar.h"

namespace {

Engine::Color Toward(Engine::Color from, Engine::Color to, float share) {
    return Engine::Color(from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
                         from.b + (to.b - from.b) * share, from.a);
}

// Team index 0 is taken as the user's. With no game running the answer is offense, so a tile can
// still be labelled.
bool UserOnOffense() {
    return !BattleGameVRN::HasInstance() || BattleGameVRN::Instance()->CurrentTeam().Index() == 0;
}

// Empty when the ability's form is not a SportsAbilityData or is worth less than one point;
// AbilityLabel takes that as the sign to try the other label. The player must not be null, which
// AbilityLabel checks.
std::string OffenseLabel(const SportsPlayerState* player) {
    const AbilityState* ability = player->OffensiveAbility;
    const auto* row = ability && ability->Item ? dynamic_cast<const SportsAbilityData*>(ability->Item->Form()) : nullptr;
    if (!row || row->PointsValue < 1) {
        return {};
    }
    std::string text = OrvCore::OrvLocalization::Get("!!BATTLE_POINTS_VALUE_SHORT");
    if (const auto at = text.find("<val>"); at != std::string::npos) {
        text.replace(at, 5, std::to_string(row->PointsValue));
    }
    return text;
}

std::string DefenseLabel(const SportsPlayerState* player) {
    const AbilityState* ability = player->DefensiveAbility;
    if (!ability || !ability->Item || !ability->Item->Form()) {
        return {};
    }
    return OrvCore::OrvLocalization::Get(ability->Item->Form()->Name());
}

} // namespace

std::string BattleHudCharacterTileScript::AbilityLabel(const SportsPlayerState* player, bool userOnOffense) {
    if (!player) {
        return {};
    }
    std::string text = userOnOffense ? OffenseLabel(player) : DefenseLabel(player);
    // A player with a play for only one phase keeps that label in the other phase, so the text is
    // empty only when both sides have nothing.
    if (text.empty()) {
        text = userOnOffense ? DefenseLabel(player) : OffenseLabel(player);
    }
    return text;
}

void BattleHudCharacterTileScript::Start() {
    // Populate may run before Start; the test for a player keeps Start from hiding a status effect
    // already shown.
    if (statusEffectRoot && !playerState) {
        statusEffectRoot->SetActive(false);
    }
}

// Registers or removes the tile's handler on each ability. The delegate is built anew on every
// call, so removal depends on two delegates for the same tile and method comparing equal.
void BattleHudCharacterTileScript::ListenToCharge(SportsPlayerState* player, bool listen) {
    if (!player) {
        return;
    }
    const auto update = OrvCore::Delegate<>::Bind(this, &BattleHudCharacterTileScript::UpdateAbilityDisplay);
    for (const auto& ability : player->AbilitySet) {
        if (!ability) {
            continue;
        }
        // Removed first, so that a player shown again is heard once.
        ability->CostFilledEvent = OrvCore::Delegate<>::Remove(ability->CostFilledEvent, update);
        if (listen) {
            ability->CostFilledEvent = OrvCore::Delegate<>::Combine(ability->CostFilledEvent, update);
        }
    }
}

void BattleHudCharacterTileScript::OnDestroy() {
    // The abilities' events hold a binding to this tile, so it has to be removed before the tile
    // goes. An expired token means playerState may dangle, and it is then not touched.
    if (!playerLife_.expired()) {
        ListenToCharge(playerState, false);
    }
    playerLife_.reset();
}

// Switches the tile to another player, or to none. The old player's handlers go before playerState
// is overwritten, since that pointer is the only way back to them; passing the same player again
// also works.
void BattleHudCharacterTileScript::Populate(SportsPlayerState* player) {
    // A previous player that is gone took its abilities, and what they held of the tile, along.
    SportsPlayerState* previous = playerLife_.expired() ? nullptr : playerState;
    ListenToCharge(previous, false);
    ListenToCharge(player, true);
    playerState = player;
    playerLife_ = player ? player->LifeToken() : std::weak_ptr<const void>();
    if (!player) {
        // A tile for nobody shows nothing and cannot be used.
        if (val_abilityName) {
            val_abilityName->SetText("");
        }
        // Locking comes through SetAbilityLocked, which also darkens the tile and hides the name
        // root.
        SetAbilityLocked(true);
        SetAbilityReady(false);
        return;
    }
    const CharacterItem* character = player->Character().get();
    const CharacterItem* before = previous ? previous->Character().get() : nullptr;
    // The portrait is requested only when the character's form ID differs from that of the
    // previous, still living player, so repopulating with the same character does not load the
    // texture again.
    if (characterImage && character && character->Form &&
        (!before || !before->Form || before->Form->ID() != character->Form->ID()) &&
        OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            character->PortraitTextureODL(), characterImage.Get());
    }
    // The label depends on the phase at this moment; UpdateAbilityDisplay does not renew it.
    if (val_abilityName) {
        val_abilityName->SetText(AbilityLabel(player, UserOnOffense()));
    }
    if (character && character->Form) {
        const Engine::Color colour = character->Form->GetCharacterClassColor();
        const auto tint = [](const std::vector<Engine::Ref<Engine::Image>>& parts, Engine::Color c) {
            for (const auto& part : parts) {
                if (part) {
                    part->SetColor(c);
                }
            }
        };
        tint(coloredParts, colour);
        tint(coloredParts_Lighter, Toward(colour, Engine::Color::white(), 0.25f));
        tint(coloredParts_Lightest, Toward(colour, Engine::Color::white(), 0.5f));
        tint(coloredParts_Dark, Toward(colour, Engine::Color(0, 0, 0), 0.5f));
    }
    // The bar's charge flash runs from its colour now toward white.
    if (auto* flash = img_AbilityFillBar ? img_AbilityFillBar->GetComponent<TweenColor>() : nullptr) {
        flash->from = img_AbilityFillBar->color();
        flash->to = Toward(flash->from, Engine::Color::white(), 0.6f);
    }
    UpdateAbilityDisplay();
}

// The player keeps ownership of the returned ability. Null comes back when there is no player or
// nothing to show, and UpdateAbilityDisplay then locks the tile.
AbilityState* BattleHudCharacterTileScript::ShownAbility() const {
    if (!playerState) {
        return nullptr;
    }
    for (const auto& passive : playerState->PassiveAbilitySet) {
        if (passive) {
            return passive.get();
        }
    }
    const auto* set = BattleGameVRN::GetParamSet();
    if (set && set->UseCharacterChargePhaseLimit && BattleGameVRN::HasInstance()) {
        return playerState->GetCurrentPhaseAbility(BattleGameVRN::Instance()->CurrentTeam());
    }
    for (const auto& ability : playerState->AbilitySet) {
        if (ability) {
            return ability.get();
        }
    }
    return nullptr;
}

// Works out one of three states in order: cooling down (counter shows the cooldown, bar empty),
// charging (counter shows what is left, bar part full), or ready (counter blank, bar full). A
// cooldown wins over any charge already gathered.
void BattleHudCharacterTileScript::UpdateAbilityDisplay() {
    // Any gem on an ability of the set locks the tile; a shown ability answers for itself below.
    isAbilityLockedByGem = false;
    if (playerState) {
        for (const auto& any : playerState->AbilitySet) {
            isAbilityLockedByGem = isAbilityLockedByGem || (any && any->IsAbilityLockedByGem());
        }
    }
    AbilityState* ability = ShownAbility();
    bool ready = false;
    if (ability) {
        std::string counter;
        if (ability->CurrentCooldown > 0) {
            counter = std::to_string(int(ability->CurrentCooldown));
            fillShown = 0;
        } else if (const float left = ability->CalcRemainingFillAmount(); left > 0) {
            // The charge still wanted, in whole points (4.2 of 6 filled wants 2).
            counter = std::to_string(int(std::ceil(left - 1e-4f)));
            fillShown = ability->GetFillPercent();
        } else {
            ready = true;
            fillShown = 1;
        }
        if (val_abilityCounterText) {
            val_abilityCounterText->SetText(counter);
        }
        // Replaces the result gathered over the whole set, so a shown ability that is free leaves
        // the tile unlocked even if another ability is held by a gem.
        isAbilityLockedByGem = ability->IsAbilityLockedByGem();
    }
    if (abilityFillBar) {
        abilityFillBar->fillPercent = fillShown;
    }
    if (abilityCounterRoot) {
        abilityCounterRoot->SetActive(!isAbilityLockedByGem);
    }
    // Having no ability counts as locked too, but only a gem lock sets isAbilityLockedByGem, which
    // decides the lock icon and what a tap does.
    SetAbilityLocked(!ability || isAbilityLockedByGem);
    SetAbilityReady(ready);
    SetAbilityPhaseIndicator(playerState && playerState->OffensiveAbility, playerState && playerState->DefensiveAbility);
}

void BattleHudCharacterTileScript::SetAbilityLocked(bool isLocked) {
    // The flag must be stored before SetBrightness runs, because that method refuses to brighten a
    // tile whose flag still says locked.
    isAbilityLocked = isLocked;
    if (abilityNameRoot) {
        abilityNameRoot->SetActive(!isLocked);
    }
    SetBrightness(!isLocked);
}

// Ready and not-ready art are always set to opposite states. The matching tween is asked to play
// on each call, even when the readiness did not change.
void BattleHudCharacterTileScript::SetAbilityReady(bool isReady) {
    for (const auto& art : readyArt) {
        if (art) {
            art->SetActive(isReady);
        }
    }
    for (const auto& art : notReadyArt) {
        if (art) {
            art->SetActive(!isReady);
        }
    }
    if (UITweenController* tween = isReady ? abilityReadyStartTween.Get() : abilityReadyStopTween.Get()) {
        tween->Play(true);
    }
}

// A gem lock takes precedence: its icon replaces the two-way icon, which otherwise shows only for
// a player with both an offensive and a defensive ability. phaseIcon_OffDef is switched off in
// either case.
void BattleHudCharacterTileScript::SetAbilityPhaseIndicator(bool isOffensive, bool isDefensive) {
    if (phaseIcon_OffDef) {
        phaseIcon_OffDef->SetActive(false);
    }
    if (isAbilityLockedByGem) {
        if (phaseIcon_Lock) {
            phaseIcon_Lock->SetActive(true);
        }
        if (phaseIcon_TwoWay) {
            phaseIcon_TwoWay->SetActive(false);
        }
        return;
    }
    if (phaseIcon_Lock) {
        phaseIcon_Lock->SetActive(false);
    }
    if (phaseIcon_TwoWay) {
        phaseIcon_TwoWay->SetActive(isOffensive && isDefensive);
    }
}

void BattleHudCharacterTileScript::SetBrightness(bool bright) {
    if (!darkener) {
        darkener = gameObject()->GetOrAddComponent<DarkenAndRestoreColors>();
    }
    // Other callers may ask for a bright tile at any time; a locked one stays dark until
    // SetAbilityLocked(false) clears the flag.
    if (bright && isAbilityLocked) {
        return;
    }
    if (bright) {
        if (dark_) {
            darkener->RestoreColors();
        }
    } else if (!dark_) {
        darkener->DarkenColors(DARKNESS_PERCENT);
    }
    // dark_ records what was last applied, so colours are darkened once and restored only after a
    // darkening, however often the same state is requested.
    dark_ = !bright;
}

// One stat-change multiplier among the player's effects is enough to show the marker, so the
// search ends at the first. No player means no marker.
void BattleHudCharacterTileScript::UpdateStatusEffects() {
    bool shown = false;
    if (playerState) {
        for (const auto& effect : playerState->statusEffectList()) {
            if (dynamic_cast<const StatChangeMultiplierStatusEffect*>(effect.get())) {
                shown = true;
                break;
            }
        }
    }
    ShowStatusEffect(shown);
}

void BattleHudCharacterTileScript::ShowStatusEffect(bool show) {
    if (statusEffectRoot) {
        statusEffectRoot->SetActive(show);
    }
}

void BattleHudCharacterTileScript::PlayAbilityFillEffect() {
    if (playedAbilityFillEffectThisTurn) {
        return;
    }
    // Set even when there is no tween, so later calls in the turn return early until
    // ResetForNewTurn.
    playedAbilityFillEffectThisTurn = true;
    if (abilityFillTween) {
        abilityFillTween->Play(true);
    }
}

void BattleHudCharacterTileScript::ActivateAbility() {
    if (!abilityUseTween) {
        return;
    }
    // The callback captures its own Ref to the stop tween instead of the tile, so it can run and
    // test that tween without reaching through this object.
    Engine::Ref<UITweenController> stop = abilityReadyStopTween;
    abilityUseTween->PlayWithCallback(
        [stop] {
            if (stop) {
                stop->Play(true);
            }
        },
        true);
}

// Describes the first ability of the set, which can differ from the one ShownAbility picks, for
// instance when a passive is shown. An empty set gives a null ability.
UIScreen::InfoPtr BattleHudCharacterTileScript::ToolTipInfo(const SportsPlayerState& player) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(BattlePlayerAbilityTooltip::infoSportsCharacterItem,
              std::dynamic_pointer_cast<SportsCharacterItem>(player.Character()));
    info->Add(BattlePlayerAbilityTooltip::infoAbilityState,
              player.AbilitySet.empty() ? static_cast<AbilityState*>(nullptr) : player.AbilitySet.front().get());
    const bool offense = player.OffensiveAbility != nullptr;
    info->Add(BattlePlayerAbilityTooltip::infoIsOffense, offense);
    // Two-way needs both abilities, so a player with only a defensive one gives false for both
    // flags.
    info->Add(BattlePlayerAbilityTooltip::infoIsTwoWay, offense && player.DefensiveAbility != nullptr);
    return info;
}

void BattleHudCharacterTileScript::OnHold() {
    if (!playerState || !abilityTooltipPrefab || !UIToolTipController::HasInstance()) {
        return;
    }
    // The tooltip is placed at toolTipRoot, or at the tile itself when no root is set.
    UIToolTipController::Instance()->Show((toolTipRoot ? toolTipRoot.Get() : gameObject())->transform()->position(),
                                          toolTipConfig, abilityTooltipPrefab.Get(), ToolTipInfo(*playerState), -1);
}

void BattleHudCharacterTileScript::OnClick() {
    if (!BattleGameVRN::HasInstance() || !playerState) {
        return;
    }
    BattleGameVRN* game = BattleGameVRN::Instance();
    // While the game does not accept moves, a tap does nothing at all, not even the tooltip.
    if (!game->OKToAcceptInputForMoveSimple()) {
        return;
    }
    if (isAbilityLockedByGem) {
        // The gems that hold the player's colour show themselves.
        const SportsCharacterItem* character = playerState->SportsCharacter();
        const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
        if (character && character->Form && board) {
            // Converted to the board's GemType before it goes into std::any, since any_cast gives
            // a value back only as the exact type that was stored.
            const GXProto::GemType colour =
                GXProto::GemTypeExtension::ToGXGemType(character->Form->GetCharacterClass());
            for (GXProto::PZGameBlock* gem :
                 board->FindBlocks(&GXProto::PZGame::IsAbilityLockGem, std::any(colour))) {
                gem->Bounce();
                gem->ShowHint(true);
            }
        }
        // A tap on a gem-locked tile ends here, even when no gems were found to hint.
        return;
    }
    // Asks for the current phase's ability and not the shown one, so a tile displaying a passive
    // still uses the play of the phase. If that is missing or cannot be used yet, the tap explains
    // it through the tooltip.
    AbilityState* ability = playerState->GetCurrentPhaseAbility(game->CurrentTeam());
    if (ability && ability->CanBeUsed()) {
        game->TryUseAbility(ability);
        ActivateAbility();
    } else {
        OnHold();
    }
}
