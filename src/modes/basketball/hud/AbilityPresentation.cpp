/*
 * Fills and animates the basketball HUD panels about abilities and player match-ups, reading
 * player, ability and match state and writing it into labels, icons, bars and tweens. The opponent
 * panel is the one with a lasting link to game state: Populate picks an ability or a gem,
 * subscribes to that ability's fill event, and later events refresh only the bar. The banner and
 * the one-on-one panels are filled first and then played through a tween, whose end runs the
 * caller's callback. The tool tip is filled once from the values its opener passes. Widgets are
 * tested before use, so a panel with an unset label or icon still fills the rest.
 */
#include "modes/basketball/hud/AbilityPresentation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/ScenarioController.h"
#include "engine/components/Camera.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "crew/boosts/BoostController.h"
#include "content/OrvResourceManager.h"
#include "core/Delegate.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {

// The callback is captured by copy because the tween can end long after this call has returned,
// when the caller's reference may be gone. An empty std::function is tested first, since calling
// one throws.
void PlayThen(UITweenController* tween, Engine::Object* owner, const std::function<void()>& callback) {
    UITweenController::PlayThen(tween, owner, [callback] {
        if (callback) {
            callback();
        }
    });
}

// Gives an empty string for a null player or one without a sports character, so callers can pass
// the result straight to a label.
std::string NameOf(const SportsPlayerState* player, bool full) {
    const SportsCharacterItem* sports = player ? player->SportsCharacter() : nullptr;
    return sports ? (full ? sports->GetFullName() : sports->GetGameName()) : std::string();
}

} // namespace

// ---- the opponent's panel -------------------------------------------------------------------------------

void OpponentAbilityDisplay::ListenTo(AbilityState* shown) {
    // The delegate is bound anew on each call, so Remove has to match it by its object and method
    // rather than by identity.
    const auto filled = OrvCore::Delegate<>::Bind(this, &OpponentAbilityDisplay::OnAbilityFilled);
    if (listened_) {
        listened_->CostFilledEvent = OrvCore::Delegate<>::Remove(listened_->CostFilledEvent, filled);
    }
    listened_ = shown;
    if (shown) {
        // Removing before combining keeps the handler in the event at most once, so one fill does
        // not refresh the bar twice.
        shown->CostFilledEvent = OrvCore::Delegate<>::Remove(shown->CostFilledEvent, filled);
        shown->CostFilledEvent = OrvCore::Delegate<>::Combine(shown->CostFilledEvent, filled);
    }
}

// Rebuilds the whole panel for one player, or for none. With UseOpponentActiveAbilities set it
// shows an ability and its charge; otherwise it shows a gem with a full bar. At most one of
// ability and characterGem is set afterwards, and LogShown and ToolTipText rely on that.
void OpponentAbilityDisplay::Populate(const SportsPlayerState* sportsPlayer) {
    // Unsubscribes from the previous ability before anything else changes, so a player without an
    // ability leaves the panel listening to nothing.
    ListenTo(nullptr);
    player = sportsPlayer;
    ability = nullptr;
    characterGem = nullptr;
    // Resets to grey, so a player without a character row does not keep the previous player's
    // class colour.
    mainColor = Engine::Color(0.5f, 0.5f, 0.5f);
    const CharacterItem* character = sportsPlayer ? sportsPlayer->Character().get() : nullptr;
    if (val_PlayerName) {
        val_PlayerName->SetText(character ? NameOf(sportsPlayer, false)
                                          : OrvCore::OrvLocalization::Get("!!OPPONENT_TEAM"));
    }
    if (character && character->Form) {
        mainColor = character->Form->GetCharacterClassColor();
    }
    const auto* set = BattleGameVRN::GetParamSet();
    const BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    // Without a parameter set this is false, and the panel falls to the gem branch. Where it is
    // true, set is known to be non-null, which the later read of UseCharacterChargePhaseLimit
    // depends on.
    const bool abilityMode = set && set->UseOpponentActiveAbilities;
    if (abilityMode && colorize) {
        // Ability mode tints by the character's class; gem mode tints by the first colour of team
        // 1, the opponent, when that team has one.
        colorize->Colorize(mainColor);
    } else if (!abilityMode && colorizeTeam && match && match->Teams[1] && match->Teams[1]->TeamData &&
               match->Teams[1]->TeamData->HasColor(0)) {
        colorizeTeam->Colorize(match->Teams[1]->TeamData->GetColor(0));
    }
    std::string name;
    std::string icon;
    // Starts full, so the gem branch and a player without an ability show a complete bar.
    float progress = 1;
    if (abilityMode && sportsPlayer && match) {
        AbilityState* phase = sportsPlayer->GetCurrentPhaseAbility(match->CurrentTeam());
        if (phase && phase->Item && phase->Item->Form()) {
            name = phase->Item->Form()->Name();
            icon = phase->Item->Form()->MoveCardIconTexture();
        }
        // With no ability for the current phase and no phase limit on charging, the player's first
        // ability still drives the bar. Name and icon stay empty in that case, so the panel shows
        // the offense or defense text next to a live charge.
        if (!phase && !set->UseCharacterChargePhaseLimit && !sportsPlayer->AbilitySet.empty()) {
            phase = sportsPlayer->AbilitySet.front().get();
        }
        if (phase) {
            progress = phase->GetFillPercent();
            ability = phase;
            ListenTo(phase);
        }
    }
    if (!abilityMode && character && character->Form) {
        // Gem ids that name no row were left out when the row loaded.
        for (const CharacterGemData* gem : character->Form->CharacterGems) {
            // The first non-null gem wins; later ones are not shown.
            if (gem) {
                characterGem = gem;
                name = gem->DisplayName;
                icon = gem->iconPath;
                break;
            }
        }
    }
    // Must come after player, ability and characterGem are settled, because the log line is built
    // from those fields.
    LogShown();
    // Name and icon count only as a pair: a gem with a name but no icon path hides the root and
    // gets the phase text instead.
    const bool named = !name.empty() && !icon.empty();
    if (characterGemRoot) {
        characterGemRoot->SetActive(named);
    }
    if (named && img_AbilityIcon && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(icon, img_AbilityIcon.Get());
    }
    if (val_AbilityName) {
        // The text is from the opponent's side: when team 0 has the ball the opponent defends.
        // Without a match the user is taken to have the ball.
        const bool userBall = !match || match->CurrentTeam().Index() == 0;
        val_AbilityName->SetText(named ? OrvCore::OrvLocalization::Get(name)
                                       : OrvCore::OrvLocalization::Get(userBall ? "!!PVP_DEFENSE" : "!!PVP_OFFENSE"));
    }
    if (abilityProgressBar) {
        abilityProgressBar->SetProgress(progress, false);
    }
}

// Plays a tween only when the state changes. A repeated call, or a missing tween, runs the
// callback at once, so a caller waiting on it is not left hanging.
void OpponentAbilityDisplay::Show(bool show, std::function<void()> callback) {
    UITweenController* tween = nullptr;
    if (show != isShowing) {
        isShowing = show;
        if (show) {
            // The object is switched on before its tween starts. Hiding does not switch it off
            // here.
            gameObject()->SetActive(true);
        }
        tween = show ? ShowTween.Get() : HideTween.Get();
    }
    if (tween) {
        PlayThen(tween, this, callback);
    } else if (callback) {
        callback();
    }
}

// Handler for the listened ability's fill event. It reads the charge afresh instead of adding to
// the bar, so several fills in a row cannot make the bar drift.
void OpponentAbilityDisplay::OnAbilityFilled() {
    if (ability && abilityProgressBar) {
        abilityProgressBar->SetProgress(ability->GetFillPercent(), true);
    }
}

void OpponentAbilityDisplay::LogShown() const {
    const BattleGameVRN* match = BattleGameVRN::HasInstance() ? BattleGameVRN::Instance() : nullptr;
    // Stays -1 when there is no match, no player, or the player is not in that team's list.
    int index = -1;
    // A missing player or player type is logged as the opponent side, index 1.
    const int side = player && player->Type() ? player->Type()->Index() : 1;
    if (match && player && match->Teams[std::size_t(side)]) {
        const auto& players = match->Teams[std::size_t(side)]->Players;
        for (std::size_t i = 0; i < players.size(); ++i) {
            if (players[i].get() == player) {
                index = int(i);
            }
        }
    }
    std::string shown = "none";
    if (characterGem) {
        shown = "gem=" + characterGem->ID();
    } else if (ability && ability->Item) {
        shown = "ability=" + ability->Item->AbilityID;
    }
    Engine::Journey::Log(std::string("basketball rival ") + (side == 0 ? "user" : "opponent") + ":" +
                         std::to_string(index) + " " + shown);
}

// Builds rich text with the owner's full name on top. An empty result means there is nothing to
// tell, and OnClick then opens no tip.
std::string OpponentAbilityDisplay::ToolTipText() const {
    if (!player || (!ability && !characterGem)) {
        return {};
    }
    std::string text = "<size=120%><b>" + NameOf(player, true) + "</b><size=100%><br>";
    if (characterGem) {
        // A gem of no defined trigger is never placed.
        const std::string trigger =
            Engine::EnumToString(characterGem->trigger == CharacterGemData::PlacementTrigger::Invalid
                                     ? CharacterGemData::PlacementTrigger::None
                                     : characterGem->trigger);
        std::string key = "!!CHARGEM_TRIGGER_";
        for (const char c : trigger) {
            // The cast to unsigned char is needed because toupper is undefined for negative char
            // values. A trigger spelled "None" ends up as the key "!!CHARGEM_TRIGGER_NONE".
            key += char(std::toupper(static_cast<unsigned char>(c)));
        }
        return text + characterGem->GetParsedDescription(false) + "<br>" + "<i>" +
               OrvCore::OrvLocalization::Get("!!CHARACTER_GEM_ACTIVATES") + " " +
               OrvCore::OrvLocalization::Get(key) + "</i>";
    }
    // The gem branch has returned and the first check rejected having neither, so ability is
    // non-null from here on.
    if (ability->Item) {
        if (const auto description = ability->Item->GetParsedDescription(ability); description) {
            text += *description;
        }
    }
    std::string charging = OrvCore::OrvLocalization::Get("!!BATTLE_ABILITY_CHARGING");
    // Replaces the first occurrence of a placeholder and leaves the text alone when a translation
    // lacks it.
    const auto put = [&charging](const std::string& key, const std::string& value) {
        if (const auto at = charging.find(key); at != std::string::npos) {
            charging.replace(at, key.size(), value);
        }
    };
    // Rounds a partial charge up, while the small subtraction absorbs float error: 2.3 shows as 3,
    // but 2.00005 still shows as 2.
    put("<filled>", std::to_string(int(std::ceil(ability->CostFilled - 1e-4f))));
    put("<total>", std::to_string(ability->GetMaxFillAmount()));
    return text + "<br>" + charging;
}

void OpponentAbilityDisplay::OnClick() {
    const std::string text = ToolTipText();
    if (text.empty() || !UIToolTipController::HasInstance()) {
        return;
    }
    // The tip is anchored to toolTipRoot when that is set, otherwise to the panel itself.
    UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig, text, -1);
}

void OpponentAbilityDisplay::ShowActivationStartTween() {
    if (ActivateStartTween) {
        ActivateStartTween->Play(true);
    }
}

void OpponentAbilityDisplay::ShowActivationPulseTween() {
    if (ActivatePulseTween) {
        ActivatePulseTween->Play(true);
    }
}

void OpponentAbilityDisplay::ShowActivationDoneTween() {
    if (ActivateDoneTween) {
        ActivateDoneTween->Play(true);
    }
}

bool OpponentAbilityDisplay::IsTweening() const {
    return abilityProgressBar && abilityProgressBar->IsTweening();
}

// ---- the user's ability presentation ------------------------------------------------------------------------

void PlayerAbilityPresentation::SetTeamInfo(int, Engine::Color teamColor, const std::string& teamImagePath) {
    if (colorizer) {
        colorizer->Colorize(teamColor);
    }
    if (img_TeamLogo && !teamImagePath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(teamImagePath, img_TeamLogo.Get(), {},
                                                                                  {}, false, true, {}, 0.0f);
    }
}

// Presents either an ability or a match moment. A non-empty moment text blanks the player and
// ability names; otherwise the moment label is blanked, so nothing stays over from the previous
// banner.
void PlayerAbilityPresentation::SetAndShowAbility(const AbilityState* abilityState, std::function<void()> callback,
                                                  const std::string& matchMomentText) {
    // An owner that is not a SportsPlayerState gives null here; the banner then plays without a
    // tile copy and without a player name.
    const auto* owner = abilityState ? dynamic_cast<const SportsPlayerState*>(abilityState->OwnerPlayer()) : nullptr;
    if (BattleHudControllerVRN::HasInstance() && owner) {
        if (BattleHudCharacterTileScript* tile = BattleHudControllerVRN::Instance()->GetCharacterTileScript(owner)) {
            if (tweenFromTarget) {
                // Moves the tween's start point onto the player's tile before the show tween is
                // played.
                tweenFromTarget->transform()->SetPosition(tile->transform()->position());
            }
            if (copyTileAttachPoint) {
                Engine::GameObject* copy = Engine::Instantiate(tile->gameObject(), copyTileAttachPoint.Get());
                // Resets the local position and scale so the copy sits exactly on the attach
                // point, whatever offset the tile had in its own parent.
                copy->transform()->SetLocalPosition({0, 0, 0});
                copy->transform()->SetLocalScale({1, 1, 1});
            }
        }
    }
    const bool moment = !matchMomentText.empty();
    if (val_PlayerName) {
        val_PlayerName->SetText(moment ? std::string() : NameOf(owner, true));
    }
    if (val_AbilityName) {
        const bool named = !moment && abilityState && abilityState->Item && abilityState->Item->Form();
        val_AbilityName->SetText(named ? OrvCore::OrvLocalization::Get(abilityState->Item->Form()->Name()) : std::string());
    }
    if (val_MatchMomentText) {
        val_MatchMomentText->SetText(moment ? OrvCore::OrvLocalization::Get(matchMomentText) : std::string());
    }
    ShowAbilityTween(std::move(callback));
}

void PlayerAbilityPresentation::ShowAbilityTween(std::function<void()> callback) {
    isShowing = true;
    PlayThen(ShowTween.Get(), this, callback);
}

// Does nothing unless the banner is showing, so repeated calls play a single hide tween. The tile
// copy stays until that tween ends, so it remains visible while the banner leaves.
void PlayerAbilityPresentation::HideAbilityTween() {
    if (!isShowing) {
        return;
    }
    isShowing = false;
    // The Ref is tested again when the tween ends, so ClearCopy is not called on a banner
    // destroyed in the meantime.
    Engine::Ref<PlayerAbilityPresentation> self(this);
    PlayThen(HideTween.Get(), this, [self] {
        if (self) {
            self->ClearCopy();
        }
    });
}

void PlayerAbilityPresentation::ClearCopy() {
    if (!copyTileAttachPoint) {
        return;
    }
    ScenicExtensions::DestroyAllChildren(copyTileAttachPoint.Get());
}

// ---- one-on-one panels ------------------------------------------------------------------------------------------

void Player1v1StatsDisplay::Awake() {
    if (!line) {
        // The argument true includes inactive children, so the line is found even while it is
        // switched off.
        line = gameObject()->GetComponentInChildren<Engine::LineRenderer>(true);
    }
}

// hasAdvantage has three states: true lights the advantage icon, false the disadvantage icon, and
// an empty optional neither, because an empty optional equals neither true nor false.
void Player1v1StatsDisplay::Populate(CharacterModelScript* characterModel, const std::string& playerName, int stat,
                                     bool isOffense, std::optional<bool> hasAdvantage) {
    model = characterModel;
    if (val_Stats) {
        val_Stats->SetText(std::to_string(stat));
    }
    if (val_Position) {
        val_Position->SetText(OrvCore::OrvLocalization::Get(isOffense ? "!!BATTLE_OFFENSE_SHORT" : "!!BATTLE_DEFENSE_SHORT"));
    }
    if (val_Name) {
        val_Name->SetText(playerName);
    }
    if (AdvantageIcon) {
        AdvantageIcon->gameObject()->SetActive(hasAdvantage == true);
    }
    if (DisadvantageIcon) {
        DisadvantageIcon->gameObject()->SetActive(hasAdvantage == false);
    }
}

// A call that does not change the state returns without running the callback, unlike
// OpponentAbilityDisplay::Show, so callers must not wait on it in that case.
void Player1v1StatsController::ShowStats(bool show, std::function<void()> callback) {
    if (show == isShowingStats) {
        return;
    }
    isShowingStats = show;
    if (show) {
        // The panels are refilled only on the way in; hiding keeps their last content while the
        // tween plays.
        StartDisplayStats();
    }
    PlayThen(show ? ShowTween.Get() : HideTween.Get(), this, callback);
}

void Player1v1StatsController::MoveStats(bool initial, std::function<void()> callback) {
    // Set without checking the old value, so a later ShowStats(true) does nothing and
    // ShowStats(false) can hide the panels.
    isShowingStats = true;
    if (initial) {
        StartDisplayStats();
    }
    // The initial call fills the panels and plays the clash tween; later calls play the move tween
    // over the content already there.
    PlayThen(initial ? ClashTween.Get() : MoveTween.Get(), this, callback);
}

std::optional<float> Player1v1StatsController::ScreenXOf(const CharacterModelScript* model) {
    const Engine::Camera* camera = BattleWorldController::HasInstance() ? BattleWorldController::Instance()->BattleCamera.Get()
                                                                        : nullptr;
    if (!model || !camera) {
        return std::nullopt;
    }
    // A model without a pelvis is measured at its own root transform.
    const Engine::Transform* at = model->Pelvis ? model->Pelvis.Get() : model->transform();
    return camera->WorldToScreenPoint(at->position()).x;
}

void Player1v1StatsController::StartDisplayStats() {
    ScenarioCourt& court = ScenarioCourt::Current();
    // The defender is looked up from the attacker, so without a focus actor of the right type both
    // are null and the panels show empty names and ratings of 0.
    const auto* attacker = dynamic_cast<const SportsPlayerState*>(ScenarioController::GetFocusActor(true));
    const auto* defender = attacker ? dynamic_cast<const SportsPlayerState*>(court.GetDefender(*attacker)) : nullptr;
    CharacterModelScript* attackerModel = attacker ? court.GetCharacterModel(attacker) : nullptr;
    CharacterModelScript* defenderModel = defender ? court.GetCharacterModel(defender) : nullptr;
    const std::optional<float> attackerX = ScreenXOf(attackerModel);
    const std::optional<float> defenderX = ScreenXOf(defenderModel);
    // Unless both stand on screen, the attacker goes on the left.
    const bool placed = attackerX && defenderX;
    DisplayStats(attacker, placed ? *attackerX : 0.0f, defender, placed ? *defenderX : 1.0f, attackerModel,
                 defenderModel);
}

void Player1v1StatsController::DisplayStats(const SportsPlayerState* attacker, float attackerScreenX,
                                            const SportsPlayerState* defender, float defenderScreenX,
                                            CharacterModelScript* attackerModel, CharacterModelScript* defenderModel) {
    const int attack = attacker ? attacker->OffenseStats.rating : 0;
    const int defend = defender ? defender->DefenseStats.rating : 0;
    // Called once from each side with the ratings swapped. With 80 against 75 the attacker gets
    // true and the defender false; with 80 against 80 both get an empty optional and no icon.
    const auto advantage = [](int mine, int theirs) -> std::optional<bool> {
        if (mine == theirs) {
            return std::nullopt;
        }
        return mine > theirs;
    };
    // Slot 0 is the left panel. The comparison is strict, so at equal x the attacker goes to the
    // right.
    const bool attackerLeft = attackerScreenX < defenderScreenX;
    Player1v1StatsDisplay* attackerPanel = statsScripts[attackerLeft ? 0 : 1].Get();
    Player1v1StatsDisplay* defenderPanel = statsScripts[attackerLeft ? 1 : 0].Get();
    if (attackerPanel) {
        attackerPanel->Populate(attackerModel, NameOf(attacker, false), attack, true, advantage(attack, defend));
    }
    if (defenderPanel) {
        defenderPanel->Populate(defenderModel, NameOf(defender, false), defend, false, advantage(defend, attack));
    }
}

// ---- the ability tool tip --------------------------------------------------------------------------------------

BattlePlayerAbilityTooltip::Charge BattlePlayerAbilityTooltip::ChargeOf(const AbilityState& ability) {
    Charge charge;
    const int max = ability.MaxFillAmount;
    if (ability.CurrentCooldown > 0) {
        // The cast drops any fraction. The bar keeps the default fill of 0 during a cooldown.
        charge.text = std::to_string(int(ability.CurrentCooldown));
        return charge;
    }
    if (ability.CalcRemainingFillAmount() > 0) {
        const float fill = ability.GetFillPercent();
        // Turns the fraction back into units and rounds up: 0.5 of 5 is 2.5 and shows as "3 / 5".
        // The small subtraction keeps a product just above a whole number from jumping to the next
        // one.
        charge.text = std::to_string(int(std::ceil(fill * float(max) - 1e-4f))) + " / " + std::to_string(max);
        charge.fill = fill;
        return charge;
    }
    charge.text = std::to_string(max) + " / " + std::to_string(max);
    charge.fill = 1;
    charge.ready = true;
    return charge;
}

// Needs both the character and the ability. After the first check info, character and ability are
// all non-null, so the rest uses them without testing again.
void BattlePlayerAbilityTooltip::Populate(UIScreen::InfoPtr info) {
    const auto character = info ? info->TryGet<std::shared_ptr<SportsCharacterItem>>(infoSportsCharacterItem) : nullptr;
    AbilityState* ability = info ? info->TryGet<AbilityState*>(infoAbilityState) : nullptr;
    if (!character || !ability) {
        if (UIToolTipController::HasInstance()) {
            UIToolTipController::Instance()->CloseIfOpen();
        }
        return;
    }
    if (val_CharcaterName) {
        val_CharcaterName->SetText(character->GetFullName());
    }
    character->PopulatePersistentBuffs();
    // PopulatePersistentBuffs has to run first, because the list is built from the PersistentBuffs
    // it fills.
    const std::vector<BuffData> buffs = BoostController::GetBuffList(character->PersistentBuffs);
    if (val_Description) {
        // A missing description becomes an empty string, which also clears any text from an
        // earlier tip.
        val_Description->SetText(ability->Item ? ability->Item->GetParsedPreviewDescription(&buffs, false).value_or("")
                                               : std::string());
    }
    const AbilityData* row = ability->Item ? ability->Item->Form() : nullptr;
    if (img_Icon && row && !row->MoveCardIconTexture().empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->MoveCardIconTexture(),
                                                                                  img_Icon.Get());
    }
    const Charge charge = ChargeOf(*ability);
    if (val_Charge) {
        val_Charge->SetText(charge.text);
    }
    if (fillBar) {
        fillBar->fillPercent = charge.fill;
    }
    if (ready_Root) {
        ready_Root->SetActive(charge.ready);
    }
    if (img_FillBar && character->Form) {
        img_FillBar->SetColor(character->Form->GetCharacterClassColor());
    }
    const bool offense = info->TryGet<bool>(infoIsOffense);
    // The two-way flag counts only on offense; a defensive tip ignores it and shows the plain
    // defense phase.
    const bool twoWay = offense && info->TryGet<bool>(infoIsTwoWay);
    if (val_Phase) {
        val_Phase->SetText(OrvCore::OrvLocalization::Get(PhaseKey(offense, twoWay)));
    }
    if (phaseIcon_OffDef) {
        phaseIcon_OffDef->SetActive(!twoWay);
        // The icon is drawn for defense; offense mirrors it.
        Engine::Vector3 scale = phaseIcon_OffDef->transform()->localScale();
        // Both signs are written outright, so an icon mirrored for an earlier offense tip turns
        // back for defense.
        scale.x = offense ? -1.0f : 1.0f;
        phaseIcon_OffDef->transform()->SetLocalScale(scale);
    }
    if (phaseIcon_TwoWay) {
        phaseIcon_TwoWay->SetActive(twoWay);
    }
    std::string shown = charge.text;
    // Removes the spaces inside the charge, so "3 / 5" is logged as "3/5" and stays a single word
    // in the space-separated line.
    shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
    Engine::Journey::Log("basketball tip " + (ability->Item ? ability->Item->AbilityID : std::string("-")) + " " +
                         shown + (charge.ready ? " ready" : ""));
}

// Gives the localization key for the phase. Two-way needs offense as well, so (false, true) gives
// the defense key.
std::string BattlePlayerAbilityTooltip::PhaseKey(bool isOffense, bool isTwoWay) {
    if (isOffense && isTwoWay) {
        return "!!ABILITY_PHASE_TWO_WAY";
    }
    return isOffense ? "!!ABILITY_PHASE_OFFENSE" : "!!ABILITY_PHASE_DEFENSE";
}
