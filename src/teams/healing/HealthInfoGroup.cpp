/*
 * Shows one character's health and the button that heals it, and animates the bar when a heal
 * changes the HP. Populate sets the character; Refresh reads its HP, hides the group at full
 * health and otherwise settles the mode, which SetState applies to the button and RefreshCurrState
 * prices. A click sends a heal through HealingManager, opens the heal popup when packs are short,
 * or in help mode sends a help request. HealReply wraps the answer to a heal, so that the bar's
 * animation is started before the stored callback runs. ToggleTo and HealthChange share the
 * isAnimating lock, and while it is held Refresh leaves a set character's display alone.
 */
#include "teams/healing/HealthInfoGroup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "battle/model/GameStateData.h"
#include "campaign/tables/QuestDataManager.h"
#include "campaign/tables/QuestLoadoutDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/hud/BattleHudWidgets.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvPrefabManager.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "store/FindItemController.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealingManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

// The widget's two buttons, bound by name in every layout that places it.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<HealthInfoGroup>("OnClickHeal", &HealthInfoGroup::OnClickHeal);
    Engine::Methods::Register<HealthInfoGroup>("OnClickToggleHealButton",
                                               &HealthInfoGroup::OnClickToggleHealButton);
    // The value itself carries nothing: initialising the constant is what runs the two
    // registrations, during static initialisation.
    return true;
}();

// Missing resources count as zero packs, so a heal that costs anything then goes to the popup
// instead of being sent.
int OwnedPacks() {
    const QFResourceData* res = Economy::Resources();
    return res ? res->HealthPack() : 0;
}

std::string HPText(int current, int maximum) {
    return std::to_string(current) + "/" + std::to_string(maximum);
}

// An alliance without a real name counts as none. This decides both whether the toggle button
// shows and whether a tap on it may enter help mode.
bool InNamedFaction() {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    return faction && faction->hasRealAllianceName();
}

// The player's open help requests and the slots for them.
int FreeHelpSlots() {
    const QFPlayerData* player =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    // With 3 slots and 1 open request the result is 2. It can fall below zero when the slot count
    // is not available, which is why ApplyHelpState tests for less than 1 rather than for 0.
    const int open = player ? int(player->HealRequestedSS.size()) : 0;
    return (MiscParams::HasInstance() ? MiscParams::HealRequestSlotCount() : 0) - open;
}

// The fill is the bar's horizontal scale, so 0.25 draws a quarter of its width. HealthChange reads
// the same scale back as its starting point, so the two must keep using the same axis.
void SetFill(const Engine::Ref<Engine::Image>& bar, float fill) {
    if (bar) {
        bar->transform()->SetLocalScale({fill, 1, 1});
    }
}

} // namespace

void HealthInfoGroup::Awake() {
    CreateParts();
}

// Called from both Awake and Populate, so the parts exist whichever runs first. The
// healthBarScript test keeps the later call from creating a second bar.
void HealthInfoGroup::CreateParts() {
    if (healVFXPrefab) {
        healVFXPrefab.Reset(OrvCore::OrvPrefabManager::FixPrefab(healVFXPrefab.Get()));
    }
    if (!healthBarScript && healthBarPrefabRoot) {
        if (HealthBarScript* bar = HealthBarScript::CreateHealthBar(healthBarPrefabRoot.Get())) {
            healthBarScript.Reset(bar);
        }
    }
}

Engine::Image* HealthInfoGroup::FillImage() const {
    if (healthBarScript) {
        return healthBarScript->FillBar.Get();
    }
    return healthBar.Get();
}

void HealthInfoGroup::Populate(std::shared_ptr<CharacterItem> character) {
    CreateParts();
    wrestler = std::move(character);
    Refresh(false);
}

void HealthInfoGroup::SetHealActive(bool active) {
    UIUtils::SetShown(healthRootObject, active);
    for (const auto& follower : objsListToFollowRoot) {
        UIUtils::SetShown(follower, active);
    }
}

// Never waits: a false return means another routine is animating, and the routines try again on
// the next frame. Whoever gets true must clear isAnimating at its end, or later animations wait
// forever and Refresh stops updating.
bool HealthInfoGroup::AcquireAnimationLock() {
    if (isAnimating) {
        return false;
    }
    isAnimating = true;
    return true;
}

void HealthInfoGroup::Refresh(bool) {
    if (!wrestler) {
        SetHealActive(false);
        UIUtils::SetInteractable(HealButtonArt, false);
        UIUtils::SetText(val_HealthPackCost, "--");
        return;
    }
    // A refresh during an animation would overwrite the half-way fill and number with the final
    // ones. HealthChange makes up for the skipped refresh by calling Refresh once it has released
    // the lock.
    if (isAnimating) {
        return;
    }
    int current = 0, maximum = 0;
    CurrentAndMaximum(current, maximum);
    if (current >= maximum) {
        SetHealActive(false);
        if (healthBarScript) {
            healthBarScript->SetHealth(float(current), float(maximum), HPText(current, maximum), true);
        }
        return;
    }
    SetHealActive(true);
    // Help mode is left out so that a refresh does not pull the player out of it while the
    // character is still at 0 HP.
    if (current <= 0 && m_CurrState != HealthInfoState::INJURED && m_CurrState != HealthInfoState::REQUEST_HELP) {
        SetState(HealthInfoState::INJURED);
    }
    UIUtils::SetText(healthLabel, HPText(current, maximum));
    // A label squeezed below a readable size is left out rather than shown illegible.
    if (healthLabel) {
        UIUtils::SetShown(healthLabel->gameObject(), healthLabel->RenderedFontSize() >= 10);
    }
    if (healthBarScript) {
        healthBarScript->SetHealth(float(current), float(maximum), HPText(current, maximum), true);
    } else {
        // 30 of 120 HP gives a fill of 0.25. A maximum of 0 draws an empty bar instead of dividing
        // by zero, and the clamp keeps HP outside the range from stretching the bar.
        SetFill(healthBar, maximum > 0 ? std::clamp(float(current) / float(maximum), 0.0f, 1.0f) : 0.0f);
    }
    // An opponent shows health only; the mode and price steps below concern the player's own heal
    // button.
    if (isOpponent) {
        return;
    }
    if (gameObject()->activeInHierarchy()) {
        if (current != 0 && m_CurrState == HealthInfoState::INJURED) {
            // A character that was at 0 HP and now has some, say 40, leaves the injured mode
            // through the tweened switch to the full heal.
            StartRoutine(ToggleTo(HealthInfoState::MAX_HEAL));
        } else if (current == 0 && m_CurrState != HealthInfoState::INJURED &&
                   m_CurrState != HealthInfoState::REQUEST_HELP) {
            StartRoutine(ToggleTo(HealthInfoState::INJURED));
        } else {
            // Applying the unchanged mode again is not idle: it re-reads what the button depends
            // on, such as the fight card, the faction and the free help slots.
            SetState(m_CurrState);
        }
    }
    RefreshCurrState();
}

// Needs a character to be set. Everything but a campaign opponent with a form and a quest that has
// waves gets 1, which leaves the boosted HP as it is.
float HealthInfoGroup::HealthFactor() const {
    // A campaign opponent is as strong as its first wave's loadout makes it; a feud's is itself.
    float factor = 1.0f;
    const PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    const QuestData* quest = holder ? holder->StateData.CurrentActiveQuest() : nullptr;
    if (!isOpponent || wrestler->InFactionFeud || !quest || !wrestler->Form) {
        return factor;
    }
    const auto* waves = quest->Waves();
    if (!waves || waves->empty()) {
        return factor;
    }
    const std::string& group = wrestler->Form->GroupID();
    for (const QuestLoadoutData* loadout : waves->front().Loadouts) {
        if (loadout && !group.empty() && loadout->c.find(group) != std::string::npos) {
            // The loop runs on after a match, so if several loadouts of the first wave match, the
            // last one's factor is used.
            factor = loadout->GetAIStatsFactor(0);
        }
    }
    return factor;
}

// Callers must make sure a character is set. On the pre-match screen both figures come from the
// health boosts times HealthFactor, cut to whole numbers: 101 HP at a factor of 1.5 is 151. On
// other screens the trainer-buff figures are used unscaled.
void HealthInfoGroup::CurrentAndMaximum(int& current, int& maximum) const {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    if (top && top->m_PrefabShortName == "frontEnd_preMatch") {
        const float factor = HealthFactor();
        const BoostController& boosts = BoostController::Instance();
        current = int(factor * float(boosts.GetWrestlerHealthBoost(*wrestler, false, isOpponent)));
        maximum = int(factor * float(boosts.GetWrestlerHealthBoost(*wrestler, true, isOpponent)));
        return;
    }
    BoostController::Instance().GetWrestlerHealthWithTrainerBuffR15(*wrestler, current, maximum);
}

void HealthInfoGroup::SetState(HealthInfoState state) {
    m_CurrState = state;
    const bool interactive = wrestler && !wrestler->InFightCard && !wrestler->InFactionFeud;
    UIUtils::SetInteractable(HealButtonArt, interactive);
    // A character in a fight card keeps its button visible but disabled; one that is only in a
    // faction feud has the whole button group hidden.
    UIUtils::SetShown(HealButtonGroup, interactive || (wrestler && wrestler->InFightCard));
    if (state == HealthInfoState::REQUEST_HELP) {
        ApplyHelpState();
        return;
    }
    UIUtils::SetText(buttonLabel, OrvCore::OrvLocalization::Get("!!BUTTON_USE"));
    if (HealButtonArtSpawner) {
        HealButtonArtSpawner->UpdateButtonPriceIcon(HealModeSprite);
        HealButtonArtSpawner->UpdateIconScale(0.8f);
        HealButtonArtSpawner->UpdateButtonName(OrvCore::OrvLocalization::Get("!!BUTTON_USE"));
    }
    if (state == HealthInfoState::INJURED) {
        UIUtils::SetText(descriptionLabel, OrvCore::OrvLocalization::Get("!!HEAL", "Repair"));
    }
    // The single-heal mode leaves the toggle button as the mode before it had set it.
    if (state != HealthInfoState::SINGLE_HEAL) {
        UIUtils::SetShown(toggleButtonGroup, InNamedFaction());
    }
}

void HealthInfoGroup::ApplyHelpState() {
    // Without the faction's room a request cannot be followed: shown as asked, not to be tapped.
    ChatChannelManager* chats = ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
    const FactionChatChannel* room = chats ? chats->FactionChannel() : nullptr;
    const std::int64_t now = ScenicExtensions::UnixTimestamp(OrvCore::RJClockUtils::ServerTimeUtc());
    // The order of the tests matters: the room, the character and its form are checked for null
    // first, and only then are the later terms free to use them.
    const bool asked = !room || !wrestler || !wrestler->Form || room->requestingHelp || FreeHelpSlots() < 1 ||
                       room->HasPendingHelpRequest(wrestler->Form->ID(), now);
    const std::string name =
        OrvCore::OrvLocalization::Get(asked ? "!!ALLIANCE_REQUESTED_LABEL" : "!!FACTION_JOIN_REQUEST");
    UIUtils::SetText(buttonLabel, name);
    if (HealButtonArtSpawner) {
        HealButtonArtSpawner->UpdateButtonName(name);
        HealButtonArtSpawner->UpdateButtonPriceIcon(FactionModeSprite);
        HealButtonArtSpawner->UpdateIconScale(0.9f);
    }
    UIUtils::SetInteractable(HealButtonArt, !asked);
    UIUtils::SetShown(toggleButtonGroup, true);
}

void HealthInfoGroup::RefreshCurrState() {
    if (!wrestler) {
        return;
    }
    const auto showPrice = [this](const std::string& price, bool onCostLabel) {
        if (HealButtonArtSpawner) {
            HealButtonArtSpawner->UpdateButtonPriceText(price);
        }
        if (onCostLabel) {
            UIUtils::SetText(val_HealthPackCost, price);
        }
    };
    if (m_CurrState == HealthInfoState::REQUEST_HELP) {
        // A request costs one slot, so the price sets 1 against the slots still free, in place of
        // packs.
        const std::string price =
            isShortCostText ? std::string("1") : UIButtonArt::FormatPriceText(1, FreeHelpSlots(), true);
        showPrice(price, true);
        return;
    }
    const int cost = wrestler->GetRequiredHealthPackCountToMaxHealth();
    const int owned = OwnedPacks();
    std::string price = UIButtonArt::FormatPriceText(cost, owned, true);
    if (isShortCostText) {
        // The short form shows only the cost and marks a shortage by colour: a cost of 3 is plain
        // with 5 packs owned and red with 2.
        price = owned >= cost ? std::to_string(cost) : "<color=\"red\">" + std::to_string(cost) + "</color>";
    }
    showPrice(price, true);
    // A knocked-out character keeps the "!!HEAL" description its mode set, as its case asks,
    // rather than the HP the packs would give.
    if (m_CurrState != HealthInfoState::INJURED) {
        // The figure is what the packs give together, not the HP that is missing: 3 packs of 100
        // read "+300 HP".
        UIUtils::SetText(descriptionLabel,
                         Engine::Format("+{0:n0} {1}", cost * MiscParams::HealthPackHealAmount(),
                                        OrvCore::OrvLocalization::Get("!!HP", "HP")));
    }
}

void HealthInfoGroup::OnClickHealWrestler(bool maxHeal, OrvCore::MessageCallback callback) {
    isMaxHeal = maxHeal;
    // Stored before the check below, so the callback stays for later heals as well: HealReply
    // copies it for heals started from the button too.
    healCallback = std::move(callback);
    if (!wrestler || wrestler->GetTimeUntilFullHealth() <= 0) {
        return;
    }
    // The find flow answers later, perhaps after the widget or its character has gone, so the
    // lambda tests both before it sends anything. It also reads isMaxHeal at that moment, not at
    // the click.
    Engine::Ref<HealthInfoGroup> self(this);
    FindItemController::ShowUpsellAndFind(
        "HealthPack", 1, false,
        [self](bool success) {
            if (!success || !self || !self->wrestler) {
                return;
            }
            if (self->isMaxHeal) {
                HealingManager::SendHealMax(self->wrestler, self->HealReply());
            } else {
                HealingManager::SendPartialHeal(self->wrestler, self->HealReply());
            }
        },
        true);
}

Engine::GameObject* HealthInfoGroup::GetHealButtonRoot() const {
    return HealButtonArt ? HealButtonArt->gameObject() : nullptr;
}

void HealthInfoGroup::OnClickHeal() {
    if (!wrestler) {
        return;
    }
    if (m_CurrState == HealthInfoState::REQUEST_HELP) {
        auto* bus = OrvCore::KQMultiplayer::Instance();
        Engine::Ref<HealthInfoGroup> self(this);
        // The button shows the request's state again once it is answered (or never sent).
        auto reapply = [self] {
            if (self) {
                self->SetState(self->m_CurrState);
                self->RefreshCurrState();
            }
        };
        const bool sent =
            bus && bus->SendHealRequest(wrestler, [reapply](bool success, const Engine::Json::Object*) {
                // After a successful request the button waits for the alliance's heal-request data
                // to be updated. A false return is handled as an update that will not call back,
                // so the button is restored here instead.
                if (!success || !AllianceManager::UpdateHealRequestData([reapply](bool) { reapply(); })) {
                    reapply();
                }
            });
        if (!sent) {
            reapply();
        }
        return;
    }
    // SendHealMax does not check the balance, so the shortage has to be caught here: with 2 packs
    // owned and 3 needed the popup opens and no heal is sent from here.
    if (OwnedPacks() < wrestler->GetRequiredHealthPackCountToMaxHealth()) {
        CharacterHealModalController::OpenHealModal(
            {wrestler}, true, HealReply(), CharacterHealModalController::ModalType::REGULAR, nullptr, false);
        return;
    }
    HealingManager::SendHealMax(wrestler, HealReply());
}

// Reads the HP when it is called, so it must be built before the heal is sent. If 40 of 100 HP
// becomes 100, the reply animates to a fill of 1 and counts from 40 to 100; unchanged HP starts no
// animation. The stored callback is copied in and runs on failure too, even if the widget is gone.
OrvCore::MessageCallback HealthInfoGroup::HealReply() {
    int before = 0, maximum = 0;
    if (wrestler) {
        CurrentAndMaximum(before, maximum);
    }
    Engine::Ref<HealthInfoGroup> self(this);
    return [self, before, then = healCallback](bool success, const Engine::Json::Object* reply) {
        if (self && success && self->wrestler) {
            int now = 0, top = 0;
            self->CurrentAndMaximum(now, top);
            if (now != before && top > 0) {
                self->AnimateHealthChange(std::clamp(float(now) / float(top), 0.0f, 1.0f), before, now);
            }
        }
        if (then) {
            then(success, reply);
        }
    };
}

// Changes the mode while the description is hidden: wait for the lock, play the hide tween, switch
// the state and price, play the show tween, release the lock. The wait loops test the tween again
// each frame because it may go away between frames.
Engine::Routine HealthInfoGroup::ToggleTo(HealthInfoState state) {
    while (!AcquireAnimationLock()) {
        co_await Engine::NextFrame{};
    }
    if (hideDescriptionTween) {
        hideDescriptionTween->Play();
        while (hideDescriptionTween && hideDescriptionTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    SetState(state);
    RefreshCurrState();
    if (showDescriptionTween) {
        showDescriptionTween->Play();
        while (showDescriptionTween && showDescriptionTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    isAnimating = false;
    if (m_CurrState == HealthInfoState::REQUEST_HELP) {
        // Entering help mode asks for fresh request data. No callback is passed, so a later
        // Refresh brings the result to the button.
        AllianceManager::UpdateHealRequestData(nullptr);
    }
}

void HealthInfoGroup::OnClickToggleHealButton() {
    if (m_CurrState == HealthInfoState::REQUEST_HELP) {
        // Leaving help mode skips the tweens. The Refresh that follows moves a character at 0 HP
        // on from the full heal to the injured mode, unless an animation holds the lock.
        SetState(HealthInfoState::MAX_HEAL);
        Refresh(false);
    } else if (InNamedFaction()) {
        StartRoutine(ToggleTo(HealthInfoState::REQUEST_HELP));
    }
}

// An overrideTime of -1 means the standard duration. A duration of 0 is allowed and puts the bar
// at its target in the routine's first pass, without waiting a frame.
void HealthInfoGroup::AnimateHealthChange(float targetFill, int startingHP, int targetHP, float overrideTime) {
    StartRoutine(HealthChange(targetFill, startingHP, targetHP,
                              overrideTime == -1 ? HEAL_FILL_ANIMATION_DURATION : overrideTime));
}

Engine::Routine HealthInfoGroup::HealthChange(float targetFill, int startingHP, int targetHP, float duration) {
    while (!AcquireAnimationLock()) {
        co_await Engine::NextFrame{};
    }
    const auto scaleOf = [this, targetFill] {
        Engine::Image* fill = FillImage();
        // Without a fill image the target is reported as already reached, so the loop below
        // finishes on its first pass.
        return fill ? fill->transform()->localScale().x : targetFill;
    };
    const float startFill = scaleOf();
    const bool rising = startFill < targetFill;
    // An HP of -1 means the figure is not known; the bar then moves without its number being
    // counted.
    const bool counted = startingHP != -1 && targetHP != -1 && wrestler;
    if (healthBarFill) {
        OrvCore::OrvSoundPlayer::PlayOneShot(healthBarFill);
    }
    if (healVFXPrefab && healVFXRoot) {
        if (Engine::GameObject* effect = Engine::Instantiate(healVFXPrefab.Get(), healVFXRoot.Get())) {
            effect->SetActive(true);
        }
    }
    float elapsed = 0;
    // The animation ends at its duration even when the curve never reaches its end (or a bar
    // script sets its fill from HP), so the lock is always given back.
    while (true) {
        if (scaleOf() == targetFill || elapsed >= duration) {
            if (!healthBarScript) {
                SetFill(healthBar, targetFill);
                if (counted) {
                    UIUtils::SetText(healthLabel,
                                     std::to_string(targetHP) + " / " + std::to_string(wrestler->GetStat(0)));
                }
            } else if (counted) {
                healthBarScript->SetHealth(float(targetHP), float(wrestler->GetStat(0)), std::string(), true);
            }
            if (healthBarFull && targetFill >= 1.0f) {
                OrvCore::OrvSoundPlayer::PlayOneShot(healthBarFull);
            }
            break;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
        const float progress = healFillAnimCurve.Evaluate(duration > 0 ? elapsed / duration : 1.0f);
        if (!healthBarScript) {
            float fill = startFill + (targetFill - startFill) * progress;
            // A curve may overshoot its end. Going from 0.2 to 0.8, a progress of 1.1 would give
            // 0.86, which is held at 0.8; a falling bar is held in the same way from below.
            // Reaching the target exactly also ends the loop early.
            if ((rising && fill > targetFill) || (!rising && fill < targetFill)) {
                fill = targetFill;
            }
            SetFill(healthBar, fill);
            if (counted) {
                // Rounded to the nearest whole HP: from 40 to 95, half-way is 67.5 and shows as
                // 68.
                const int hp = static_cast<int>(std::lround(float(startingHP) + float(targetHP - startingHP) * progress));
                UIUtils::SetText(healthLabel, std::to_string(hp) + " / " + std::to_string(wrestler->GetStat(0)));
            }
        } else if (counted) {
            // A bar script works out its own fill, so it is given the HP in between rather than a
            // scale.
            healthBarScript->SetHealth(float(startingHP) + float(targetHP - startingHP) * progress,
                                       float(wrestler->GetStat(0)), std::string(), true);
        }
    }
    // The lock must be released first, since Refresh returns early while isAnimating is set.
    isAnimating = false;
    Refresh(false);
}

void HealthInfoGroup::Update() {
    const float now = Engine::Time::realtimeSinceStartup();
    // A negative lastRefreshTime means no refresh has been made yet, so the first one comes at
    // once; after that more than kRefreshSeconds must pass between them.
    if ((val_counter || (wrestler && healthBarScript)) &&
        (lastRefreshTime < 0 || now - lastRefreshTime > kRefreshSeconds)) {
        lastRefreshTime = now;
        Refresh(false);
    }
}
