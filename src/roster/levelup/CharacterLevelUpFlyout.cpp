/*
 * Lets the player choose a target level for one character, shows its price and preview, and sends
 * the level-up. Refresh computes the targets and decides the state; ShowPanel, UpdatePreview and
 * CheckPossibleLevelUp then bring the widgets, the hub's stats and the button's particles in line
 * with setTargetLevel. Each plus or minus step runs those same three again. A level-up goes from
 * OnClickLevelUp, which checks the balances, to SendRequest, whose reply either starts
 * LevelUpSequence or refreshes the panel. Both ways end in a Refresh with firstRefresh set, which
 * puts the target back to the character's own level before a new one is suggested.
 */
#include "roster/levelup/CharacterLevelUpFlyout.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "city/CityUpsellPopup.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/racers/RacingCharacterItem.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "ui/input/InputLock.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using Economy::Resources;

// Without player resources the balance counts as 0, so callers need no check of their own.
int Held(std::string_view currency) {
    const QFResourceData* res = Resources();
    return res ? res->GetCurrencyAmount(currency) : 0;
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void SetButton(const Engine::Ref<Engine::Button>& button, bool shown, bool interactive) {
    if (Engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(shown);
        b->SetInteractable(interactive);
    }
}

// An open teams screen shows the superstar's stats as they were: it fills itself again when it
// next has focus.
void TellOpenTeamsScreen(const std::string& characterId) {
    RosterFeatureHooks::EnsureInstalled();
    if (RosterFeatureHooks::tellTeamsCharacterUpgraded && RosterFeatureHooks::tellTeamsCharacterUpgraded(characterId)) {
        Engine::Journey::Log("teams character upgraded " + characterId);
    }
}

} // namespace

void CharacterLevelUpFlyout::Populate(std::shared_ptr<CharacterItem> character, bool forceRefresh) {
    characterItem = std::move(character);
    Refresh();
    // Takes effect at the next refresh, as the hub reopens the panel.
    if (forceRefresh) {
        firstRefresh = true;
    }
}

void CharacterLevelUpFlyout::Refresh() {
    if (!characterItem) {
        return;
    }
    const int level = characterItem->Level;
    if (Engine::TextLabel* current = val_CurrentLevelCount.Get()) {
        current->SetText(std::to_string(level));
    }
    targets = ComputeLevelUpTargets(*characterItem, LevelUpRange::FromCurrentLevel);
    levelUpState = targets.state;
    // Outside Available there is nothing to choose, so the target follows the level. When
    // Available, it is reset only on a first refresh.
    if (levelUpState != LevelUpState::Available) {
        setTargetLevel = level;
    } else if (firstRefresh) {
        setTargetLevel = level;
        RefreshLevelUpButton();
        firstRefresh = false;
    }
    ShowPanel();
    UpdatePreview();
    // Runs last because it may step the target up by one, which draws the panel and the preview
    // again for the new target.
    CheckPossibleLevelUp(true);
}

void CharacterLevelUpFlyout::UpdatePreview() {
    if (!characterItem) {
        return;
    }
    // The copy is kept even without a hub above the flyout, so nextCharacterItem() answers either
    // way; the hub is shown it only if it is a racing character.
    nextCharacterItem_ = CopyAtLevel(*characterItem, setTargetLevel);
    RosterSuperstarHubController* hub = GetComponentInParent<RosterSuperstarHubController>();
    if (!hub) {
        return;
    }
    if (auto* racing = dynamic_cast<RacingCharacterItem*>(nextCharacterItem_.get())) {
        hub->PopulateStatsWithPreview(*racing);
    }
}

void CharacterLevelUpFlyout::RefreshLevelUpButton() {
    // The chosen level can be missing from the targets. Refresh then computes them anew, starts
    // from the character's level and comes back here for the prices, so this call must stop
    // instead of pricing the old target.
    if (!targets.HasTarget(setTargetLevel)) {
        firstRefresh = true;
        Refresh();
        return;
    }
    // These two members are what OnClickLevelUp checks and SendRequest pays, so they have to be
    // renewed with each change of target; ShowPanel does this by calling here.
    levelUpCost = targets.CurrencyCost(setTargetLevel);
    xpCost = targets.XPCost(setTargetLevel);
    if (UIButtonArt* art = LevelUpButtonArt.Get()) {
        art->UpdateButtonName("!!LEVEL_UP", true);
        std::vector<std::string> xpCurrencies;
        if (GantrekXPCurrencyValuesDataManager::HasInstance()) {
            xpCurrencies = GantrekXPCurrencyValuesDataManager::Instance().GetAllCurrencyIDs();
        }
        // The XP price carries the full list of XP currencies, as any mix of them can pay it. The
        // list stays empty when the currency table is not loaded.
        art->UpdateMultipurchaseByCosts({UIButtonArt::CostEntry(MiscParams::CharacterLevelUpCurrency(), levelUpCost),
                                         UIButtonArt::CostEntry(std::move(xpCurrencies), xpCost)});
    }
}

void CharacterLevelUpFlyout::ShowPanel() {
    const int level = characterItem ? characterItem->Level : 1;
    const bool available = levelUpState == LevelUpState::Available;
    SetShown(connectingArrow, available && setTargetLevel > targets.minTargetLevel);
    if (Engine::TextLabel* selected = val_SelectedLevelCount.Get()) {
        selected->gameObject()->SetActive(available && setTargetLevel > targets.minTargetLevel);
    }
    if (available) {
        SetShown(cantLevelMessage, false);
        SetShown(levelMaxObj, false);
        RefreshLevelUpButton();
        // Each button stays visible at its end of the range but cannot be pressed: with targets 12
        // to 15, minus is off at 12 and plus is off at 15.
        SetButton(ButtonMinus, true, setTargetLevel > targets.minTargetLevel);
        SetButton(ButtonPlus, true, setTargetLevel < targets.maxTargetLevel);
        SetShown(LevelUpButton, setTargetLevel > level);
    } else {
        SetShown(cantLevelMessage, levelUpState == LevelUpState::LevelCapReached);
        if (levelUpState == LevelUpState::LevelCapReached) {
            if (Engine::TextLabel* text = cantLevelText.Get()) {
                text->SetText(OrvCore::OrvLocalization::Get("!!LEVEL_CAP_REACHED"));
            }
        }
        SetShown(levelMaxObj, levelUpState == LevelUpState::MaxLevelReached);
        // Closes the range to the current level, so a selection still running from a held button
        // finds no room to step.
        targets.minTargetLevel = targets.maxTargetLevel = targets.defaultTargetLevel = setTargetLevel = level;
        SetButton(ButtonMinus, false, false);
        SetButton(ButtonPlus, false, false);
        SetShown(LevelUpButton, false);
    }
    // Written after the branches, since both can change setTargetLevel: one sets it to the level,
    // the other may refresh by way of RefreshLevelUpButton.
    if (Engine::TextLabel* selected = val_SelectedLevelCount.Get()) {
        selected->SetText(std::to_string(setTargetLevel));
    }
}

// Decides whether the level-up button gets its particles. The first check, made by Refresh, prices
// the next level and moves the target there if the balances allow it; later checks price the level
// the player has chosen.
void CharacterLevelUpFlyout::CheckPossibleLevelUp(bool firstCheck) {
    if (levelUpState != LevelUpState::Available || !characterItem ||
        characterItem->Level >= targets.maxTargetLevel) {
        return;
    }
    int currencyCost = 0;
    int itemCost = 0;
    if (firstCheck) {
        const int next = characterItem->Level + 1;
        if (targets.HasTarget(next)) {
            // Put back to the current level so that the plus step below lands exactly one above
            // it: at level 12 the panel suggests 13, whatever was chosen before.
            setTargetLevel = characterItem->Level;
            currencyCost = targets.CurrencyCost(next);
            itemCost = targets.XPCost(next);
        }
    } else if (targets.HasTarget(setTargetLevel)) {
        currencyCost = targets.CurrencyCost(setTargetLevel);
        itemCost = targets.XPCost(setTargetLevel);
    }
    const int heldCurrency = Held(MiscParams::CharacterLevelUpCurrency());
    int heldItems = 0;
    for (const XPItemRow& row : XPItemRows()) {
        // An XP row without currency data is logged and left out of the total.
        if (!CurrencyDataManager::Instance().GetData(row.currencyId, false)) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + row.currencyId + "]");
            continue;
        }
        heldItems += Held(row.currencyId);
    }
    // Strictly below, as the panel has always lit it: an exact balance does not light the button.
    if (currencyCost < heldCurrency && itemCost < heldItems) {
        if (firstCheck) {
            // This step comes back into this method through AfterStep, but with firstCheck false,
            // so it goes no further than one level.
            OnClickXPSliderPlus();
        }
        SetParticles(true);
    } else {
        SetParticles(false);
    }
}

void CharacterLevelUpFlyout::AfterStep() {
    ShowPanel();
    UpdatePreview();
    CheckPossibleLevelUp(false);
}

void CharacterLevelUpFlyout::OnClickXPSliderPlus() {
    if (setTargetLevel < targets.maxTargetLevel) {
        ++setTargetLevel;
        AfterStep();
    }
}

void CharacterLevelUpFlyout::OnClickXPSliderMinus() {
    if (setTargetLevel > targets.minTargetLevel) {
        --setTargetLevel;
        AfterStep();
    }
}

void CharacterLevelUpFlyout::OnLevelSelectDown(bool plus) {
    // A quick second press can come while the first selection still sits in its pause. Left
    // running, it would see LevelSelectIsPressed true again, and two selections would step at
    // once.
    if (selectionCo) {
        StopRoutine(selectionCo);
    }
    LevelSelectIsPlus = plus;
    LevelSelectIsPressed = true;
    selectionCo = StartRoutine([this] { return ContinuousSelection(); }, "LevelSelect");
}

void CharacterLevelUpFlyout::OnLevelSelectUp() {
    // Only lowers the flag; the routine sees it after its current pause. A tap shorter than
    // LevelSelectPauseLong therefore gives exactly one step.
    LevelSelectIsPressed = false;
}

Engine::Routine CharacterLevelUpFlyout::ContinuousSelection() {
    // Once at once, twice after the long pause, then at every short one: 0, 0.5, 1.0, 1.1 ... s.
    int steps = 0;
    for (;;) {
        if (LevelSelectIsPlus) {
            OnClickXPSliderPlus();
        } else {
            OnClickXPSliderMinus();
        }
        // Heard on each turn of the loop, also when the target is already at the end of its range
        // and does not move.
        OrvCore::OrvSoundPlayer::PlayOneShot(buttonPressAudio);
        ++steps;
        co_await Engine::WaitForSeconds{steps < 3 ? LevelSelectPauseLong : LevelSelectPauseShort};
        if (!LevelSelectIsPressed) {
            co_return;
        }
    }
}

void CharacterLevelUpFlyout::OnClickLevelUp() {
    const QFResourceData* res = Resources();
    if (!characterItem || !res) {
        return;
    }
    // The upsell may outlive the hub that holds this flyout: its retry holds the flyout by handle.
    Engine::Ref<CharacterLevelUpFlyout> self(this);
    // The retry goes through every check again. If the player was short of both, buying the
    // level-up currency leads on to the check of the XP.
    auto retry = [self] {
        if (self) {
            self->OnClickLevelUp();
        }
    };
    const std::string currency = MiscParams::CharacterLevelUpCurrency();
    // An exact balance is enough here, unlike for the particles: a cost of 100 with 100 held goes
    // on, with the button unlit.
    if (res->GetCurrencyAmount(currency) < levelUpCost) {
        CityUpsellPopup::RaiseUpsellPopup(currency, levelUpCost, retry);
        return;
    }
    if (res->GetXPValueOfAllXPCurrencies() >= xpCost) {
        SendRequest();
        return;
    }
    // The XP upsell is raised only if the currency has data and an upsell is set up for it;
    // otherwise the tap ends here without a message.
    if (CurrencyDataManager::Instance().GetData("XP_Character_1", false) && MiscParams::HasInstance() &&
        MiscParams::Instance().GetUpsellForCurrency("XP_Character_1")) {
        CityUpsellPopup::RaiseUpsellPopup("XP_Character_1", xpCost, retry);
    }
}

void CharacterLevelUpFlyout::SendRequest() {
    if (RosterSuperstarHubController* hub = GetComponentInParent<RosterSuperstarHubController>()) {
        if (UITweenController* hide = hub->HideLevelUpFlyoutForLevelUpTween.Get()) {
            hide->Play();
        }
    }
    // Both keep their visibility and only stop taking presses, so the target cannot move while the
    // request is under way. The next ShowPanel sets them again.
    SetButton(ButtonPlus, ButtonPlus.Get() && ButtonPlus->gameObject()->activeSelf(), false);
    SetButton(ButtonMinus, ButtonMinus.Get() && ButtonMinus->gameObject()->activeSelf(), false);
    SetParticles(false);
    if (RosterInventoryController* inventory = RosterInventoryController::ActivePage()) {
        // Flagged before the reply, so the roster page rebuilds on its next focus even if the
        // request fails.
        inventory->FlagForFullRefresh();
    }
    lastSentItems = BuildCurrencyDictionary(xpCost);
    Engine::Ref<CharacterLevelUpFlyout> self(this);
    // Read before sending: the count-up needs the old level, and by the time it runs the character
    // may already hold the new one.
    const int fromLevel = characterItem->Level;
    LevelUpRequest::Send(characterItem, lastSentItems, levelUpCost, [self, fromLevel](bool success) {
        // The reply can arrive after the flyout is gone, so it is reached through the handle and
        // nothing is done if that is empty.
        CharacterLevelUpFlyout* flyout = self.Get();
        if (!flyout) {
            return;
        }
        RosterSuperstarHubController* hub = flyout->GetComponentInParent<RosterSuperstarHubController>();
        if (success && flyout->characterItem) {
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackLeanPlumTotalTalent(true);
            }
            // Only one sequence may run at a time, as each writes the level label and clears
            // levelUpCo at its end.
            if (flyout->levelUpCo) {
                flyout->StopRoutine(flyout->levelUpCo);
            }
            flyout->levelUpCo = flyout->StartRoutine(
                [flyout, fromLevel] { return flyout->LevelUpSequence(fromLevel); }, "LevelUp");
            TellOpenTeamsScreen(flyout->characterItem->ID);
        } else {
            // After a failure the panel is set up again from the character's level, which also
            // makes plus and minus usable as the range allows.
            flyout->firstRefresh = true;
            flyout->Refresh();
        }
        if (hub) {
            hub->RefreshStats();
        }
    });
}

void CharacterLevelUpFlyout::SetParticles(bool on) {
    SetShown(LevelUpButtonParticles, on);
}

bool CharacterLevelUpFlyout::ParticlesPlaying() const {
    const Engine::GameObject* particles = LevelUpButtonParticles.Get();
    return particles && particles->activeSelf();
}

// Plays the effects and the banner, counts the level label up, then brings the panel back. Without
// a hub the parts that belong to it are left out, and the count-up and refresh still run.
Engine::Routine CharacterLevelUpFlyout::LevelUpSequence(int fromLevel) {
    RosterSuperstarHubController* hub = GetComponentInParent<RosterSuperstarHubController>();
    if (hub) {
        hub->isLevelUpAnimationPlaying = true;
        // Waits before the input lock is taken, so the player can still close whatever lies over
        // the hub; locking first could block the very tap that gives the hub its focus.
        while (!hub->hasFocus) {
            co_await Engine::NextFrame{};
        }
    }
    {
        InputLock::Scope lock;
        const bool told = LevelUpRequest::StartPresentation();
        RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::LevelUpParticles);
        if (hub) {
            hub->PlayIncreaseOVREffect();
        }
        RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::LevelUpAnimation);
        if (hub && hub->BannerAttachPoint) {
            BannerController::CreateAndShowBanner(hub->BannerAttachPoint.Get(), "!!BANNER_LEVEL_UP", kBannerSeconds);
        }
        co_await Engine::WaitForSeconds{kBannerSeconds};
        // Read after the banner rather than at the start, so the count ends at the level the
        // character has by then.
        const int toLevel = characterItem ? characterItem->Level : fromLevel;
        for (float elapsed = 0; elapsed < kCountUpSeconds;) {
            co_await Engine::NextFrame{};
            elapsed += Engine::Time::deltaTime();
            const float t = std::min(1.0f, elapsed / kCountUpSeconds);
            if (Engine::TextLabel* current = val_CurrentLevelCount.Get()) {
                // Rounding up moves the number from the first frame on: from 12 to 15, t = 0.1
                // gives 12.3 and shows 13, t = 0.5 gives 13.5 and shows 14. As t is capped at 1,
                // the last value is exactly 15.
                current->SetText(std::to_string(
                    static_cast<int>(std::ceil(static_cast<float>(fromLevel) + (toLevel - fromLevel) * t))));
            }
        }
        if (hub) {
            if (UITweenController* show = hub->ShowLevelUpFlyoutTween.Get()) {
                show->Play();
            }
        }
        // Makes Refresh start from the new level, with targets and prices counted from there.
        firstRefresh = true;
        Refresh();
        // Ended only if StartPresentation returned true, so that the two calls stay paired. This
        // and the refresh happen while input is still locked; the lock goes with the closing brace
        // below.
        if (told) {
            LevelUpRequest::EndPresentation();
        }
    }
    if (hub) {
        hub->isLevelUpAnimationPlaying = false;
    }
    // Clearing the handle is what makes IsLevelUpSequenceRunning() false again.
    levelUpCo = {};
}

void LevelSelectPressHandler::OnPointerDown(Engine::PointerEventData&) {
    if (CharacterLevelUpFlyout* panel = flyout.Get()) {
        pressed_ = true;
        panel->OnLevelSelectDown(plus);
    }
}

// Only the handler that took the press may end the selection: a release on minus without a press
// there leaves a held plus running.
void LevelSelectPressHandler::OnPointerUp(Engine::PointerEventData&) {
    if (CharacterLevelUpFlyout* panel = flyout.Get(); panel && pressed_) {
        panel->OnLevelSelectUp();
    }
    pressed_ = false;
}

void LevelSelectPressHandler::OnDisable() {
    // A button hidden mid-press gets no release; without this the selection would run on.
    if (CharacterLevelUpFlyout* panel = flyout.Get(); panel && pressed_) {
        panel->OnLevelSelectUp();
    }
    pressed_ = false;
}
