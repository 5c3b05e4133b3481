/*
 * Drives one popup that serves many feud prompts: confirmations, healing, joining, buying, the
 * rules and the match summary. PushRoutine reads the mode and its values from the screen
 * information, has ForMode turn them into texts and a single action, and then shows the texts,
 * prices, timer and button that belong to it. The click handlers act on the values stored by that
 * push, and some play the outro before doing their work. Links to the lineup go through the shared
 * hooks of Lineup(), each tested before it is called. Closing forgets the feud, slot and
 * character, so whatever needs them must read them before the pop runs.
 */
#include "factions/feud/FactionFeudModalsScript.h"

#include <memory>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberTileScript.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/StoreDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

using M = FactionFeudModalsScript::modalModes;
using A = FactionFeudModalsScript::Action;
// Currency ids: they look up owned amounts, the ticket's store conversion and its currency record,
// and the hard currency one also names the resource bar to create.
constexpr const char* kTicket = "FightCardGenericTicket";
constexpr const char* kHardCurrency = "HardCurrency";
constexpr const char* kHealthPack = "HealthPack";

} // namespace

// Depends on its arguments alone, so the same mode and flags give the same content. Several modes
// share A::Leave because OnClickLeave runs whatever callback the push supplied; a new plain
// confirmation can use it without a button of its own.
FactionFeudModalsScript::Content FactionFeudModalsScript::ForMode(modalModes mode, int packCost, bool isAutoFillFail,
                                                                  bool isVictory) {
    switch (mode) {
    case M::quitConfirm:
        return {"!!FC_QUIT_TITLE", "!!FC_QUIT_DESC", A::Quit};
    case M::leaveConfirm:
        return {"!!FF_LEAVING_TITLE", "!!FF_LEAVING_DESC", A::Leave};
    case M::lootConfirm:
        return {"!!FC_GET_SS_TITLE", "!!FC_GET_SS_DESC", A::Loot};
    case M::healConfirm:
        return {"!!FF_MODAL_HEAL", "!!FF_MODAL_HEAL_DESC", A::Heal};
    case M::healAndBuyConfirm:
        // A pack cost of 0 means cash pays for everything, so the text and the button change
        // together. PushRoutine makes the same packCost test when it formats the body; the two
        // must agree, or the text gets the wrong number of arguments.
        return packCost < 1 ? Content{"!!FF_MODAL_BUY_ONLY_HEAL", "!!FF_MODAL_BUY_ONLY_HEAL_DESC", A::HealOnlyBuy}
                            : Content{"!!FF_MODAL_BUY_AND_HEAL", "!!FF_MODAL_BUY_AND_HEAL_DESC", A::HealAndBuy};
    case M::joinConfirm:
        return {"!!FC_MODAL_BEGIN_SEARCH", "!!FC_MODAL_BEGIN_SEARCH_DESC", A::Join};
    case M::buyConfirm:
        return {"!!FC_MODAL_NOT_ENOUGH_TOKENS", "!!FC_MODAL_NOT_ENOUGH_TOKENS_DESC", A::Buy};
    case M::autoFillFailed:
        // Both variants share a title; the flag decides the description and whether the button
        // leaves or goes for loot.
        return isAutoFillFail ? Content{"!!FC_AUTOFILL_FAIL_TITLE", "!!FF_AUTOFILL_FAIL_HEAL_DESC", A::Leave}
                              : Content{"!!FC_AUTOFILL_FAIL_TITLE", "!!FC_AUTOFILL_FAIL_DESC", A::Loot};
    case M::newFeudConfirm:
        return {"!!FF_MODAL_NEW_FEUD", "!!FF_MODAL_NEW_FEUD_DESC", A::Leave};
    case M::readyConfirm:
        return {"!!FF_MODAL_READY", "!!FF_MODAL_READY_DESC", A::Leave};
    case M::moreMembersConfirm:
    case M::noOpponentConfirm:
        return {"!!FF_MODAL_BRING_MORE", "!!FF_MODAL_BRING_MORE_DESC", A::Leave};
    case M::matchSummary:
        return {isVictory ? "!!ENDMATCH_VICTORY" : "!!ENDMATCH_DEFEATED", "", A::None};
    case M::feudRules:
        return {"!!FF_MODAL_RULES", "", A::None, true};
    }
    // Reached when the number matches no mode, which can happen because PushRoutine casts a plain
    // int to the enum.
    return {};
}

// The order matters: the values are read first, ForMode and ShowPrice work from them, and the base
// push comes last, once the popup's contents are set.
Engine::Routine FactionFeudModalsScript::PushRoutine(InfoPtr info) {
    canClose = true;
    // Every push reads every value afresh: a key this push lacks (or no information at all) reads as
    // empty, so nothing of an earlier push, its callback least of all, survives into this one.
    auto get = [&info]<class T>(const char* key, T fallback) {
        return info ? info->TryGet<T>(key) : fallback;
    };
    // A push without a mode is taken as mode 0.
    modalMode = modalModes(get("modalMode", 0));
    reqString = get("reqString", std::string());
    packCost = get("packCost", 0);
    cashCost = get("cashCost", 0);
    numMembers = get("numMembers", 0);
    numMembersMax = get("numMembersMax", 0);
    isAutoFillFeal = get("isAutoFillFeal", false);
    isVictory = get("isMatchVictory", false);
    mConfirmCallback = get("confirmCall", std::function<void()>());
    numTokensNeeded = get("tokenCost", 0);
    timerMsg = get("timerMsg", std::string());
    currentWrestler = get("currentWrestler", std::shared_ptr<CharacterItem>());
    currentSlot = get("currentSlot", Engine::Ref<Engine::Behaviour>());
    // Kept optional so that Join can tell a push that gave no list from one that gave an empty
    // list.
    joinWrestlers.reset();
    if (info && info->KeyExists("joinWrestlers")) {
        joinWrestlers = info->TryGet<std::vector<std::string>>("joinWrestlers");
    }
    // CloseWithoutOutro and OnClickBuy turn this off, so it has to be turned on again for each
    // push.
    TweenAutomatically = true;
    mIsJoining = false;
    timerRunning_ = false;
    currentFeud = FactionFeudManager::Instance().curFactionFeud;
    shown = ForMode(modalMode, packCost, isAutoFillFeal, isVictory);
    std::string body = shown.bodyKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(shown.bodyKey);
    // The arguments have to follow the order of the placeholders in the localized text:
    // moreMembersConfirm passes the maximum first, then the current count. Modes not listed show
    // their text unformatted.
    switch (modalMode) {
    case M::lootConfirm:
        body = Engine::Format(body, reqString);
        break;
    case M::healConfirm:
        body = Engine::Format(body, packCost);
        break;
    case M::healAndBuyConfirm:
        body = packCost < 1 ? Engine::Format(body, cashCost) : Engine::Format(body, packCost, cashCost);
        break;
    case M::joinConfirm:
    case M::buyConfirm:
        body = Engine::Format(body, numMembers);
        break;
    case M::moreMembersConfirm:
        body = Engine::Format(body, numMembersMax, numMembers);
        break;
    default:
        break;
    }
    if (titleText) {
        titleText->SetText(shown.titleKey.empty() ? std::string() : OrvCore::OrvLocalization::Get(shown.titleKey));
    }
    if (bodyText) {
        bodyText->SetText(body);
        // The rules and the match summary have no body key, so their body label is hidden here.
        bodyText->gameObject()->SetActive(!body.empty());
    }
    // Reads shown and the costs, so it must come after both are set.
    ShowPrice();
    const bool newFeud = modalMode == M::newFeudConfirm;
    UIUtils::SetShown(body2Text, newFeud);
    UIUtils::SetShown(timerMsgText, newFeud);
    UIUtils::SetShown(timerText, newFeud);
    if (newFeud) {
        UIUtils::SetText(body2Text, OrvCore::OrvLocalization::Get("!!FF_NEW_FEUD_DESC_2"));
        UIUtils::SetText(timerMsgText, timerMsg);
        timerRunning_ = true;
        timerWait_ = 0;
        // Draws the first count at once instead of a second later. It also replaces the timerMsg
        // just written with a start or end label, so the pushed message stays only when there is
        // no feud or the feud is already over.
        ShowTimer();
    }
    UIUtils::SetShown(FeudRulesRoot, shown.rules);
    if (shown.rules) {
        // The hook is optional, and calling an empty std::function would throw.
        if (const auto& pause = Lineup().pauseBuckets) {
            pause();
        }
        const std::string art = FactionFeudLeaderboardController::FirstPlaceTrophyPath(currentFeud.get(), nullptr);
        // Without a trophy path the images keep what they already show.
        if (!art.empty() && OrvCore::OrvResourceManager::HasInstance()) {
            for (const auto& image : TrophyODL) {
                if (image) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(art, image.Get());
                }
            }
        }
    }
    if (matchSummaryTile) {
        const bool summary = modalMode == M::matchSummary;
        matchSummaryTile->gameObject()->SetActive(summary);
        if (summary) {
            matchSummaryTile->Populate();
        }
    }
    // Pairs each button with its action. At most one matches shown.button; with A::None, as for
    // the rules and the summary, all of them are hidden.
    const std::pair<Engine::Ref<Engine::GameObject>*, Action> buttons[] = {
        {&buttonQuitObject, A::Quit},        {&buttonLeaveObject, A::Leave},
        {&buttonLootObject, A::Loot},        {&buttonHealObject, A::Heal},
        {&buttonHealAndBuyObject, A::HealAndBuy}, {&buttonHealOnlyBuyObject, A::HealOnlyBuy},
        {&buttonJoinObject, A::Join},        {&buttonBuyObject, A::Buy},
    };
    for (const auto& [button, action] : buttons) {
        UIUtils::SetShown(*button, action == shown.button);
    }
    // Takes the information away by move, so every read through get has to happen before this.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// One set of hooks shared by all instances, created on first use. Other code fills it in, and any
// hook may still be empty when a handler runs.
FactionFeudModalsScript::LineupHooks& FactionFeudModalsScript::Lineup() {
    static LineupHooks hooks;
    return hooks;
}

void FactionFeudModalsScript::Update() {
    if (!timerRunning_ || !currentFeud) {
        return;
    }
    timerWait_ += Engine::Time::deltaTime();
    if (timerWait_ >= 1.0f) {
        // Subtracting instead of resetting keeps the remainder, so the ticks do not drift: frames
        // of 0.4 s reach 1.2, refresh the text and carry 0.2 over. A long frame still refreshes
        // only once.
        timerWait_ -= 1.0f;
        ShowTimer();
    }
}

void FactionFeudModalsScript::ShowTimer() {
    if (!currentFeud) {
        return;
    }
    // Before the start it counts to the start, then to the end; past both the last count stays.
    const Engine::DateTime now = OrvCore::RJUtils::ServerTimeUtc();
    double seconds = 0;
    // The start is tested first, because before the start the end lies in the future too and would
    // otherwise be counted down to.
    if (currentFeud->startTime > now) {
        UIUtils::SetText(timerMsgText, OrvCore::OrvLocalization::Get("!!STARTS_IN"));
        seconds = (currentFeud->startTime - now).TotalSeconds();
    } else if (currentFeud->endTime > now) {
        UIUtils::SetText(timerMsgText, OrvCore::OrvLocalization::Get("!!ENDS"));
        seconds = (currentFeud->endTime - now).TotalSeconds();
    } else {
        return;
    }
    // The fraction is cut off, so 59.9 seconds are shown as 59.
    UIUtils::SetText(timerText, PlayerInfoScript::BuildTimerString2(seconds > 0 ? int(seconds) : 0));
}

// Picks the price by the button, not the mode. HealAndBuy fills the two separate price labels and
// leaves text empty, which hides the single label; each other priced action fills text only. bar
// stays empty when no resource bar has to be added.
void FactionFeudModalsScript::ShowPrice() {
    const QFResourceData* resources = Economy::Resources();
    // Without resource data the player counts as owning 0.
    auto owned = [resources](const std::string& id) { return resources ? resources->GetCurrencyAmount(id) : 0; };
    auto price = [&owned](int cost, const std::string& id) { return UIButtonArt::FormatPriceText(cost, owned(id)); };
    std::string text;
    std::string bar;
    switch (shown.button) {
    case A::Heal:
        text = price(packCost, kHealthPack);
        break;
    case A::HealOnlyBuy:
        bar = kHardCurrency;
        text = price(cashCost, kHardCurrency);
        break;
    case A::HealAndBuy:
        bar = kHardCurrency;
        UIUtils::SetText(packPriceText, price(packCost, kHealthPack));
        UIUtils::SetText(cashPriceText, price(cashCost, kHardCurrency));
        if (packPriceIcon) {
            packPriceIcon->SetSprite(healthPackSprite);
        }
        if (cashPriceIcon) {
            cashPriceIcon->SetSprite(hardCurrencySprite);
        }
        break;
    case A::Join:
        // A bare ticket count, not compared with what the player owns.
        text = std::to_string(numTokensNeeded);
        break;
    case A::Buy:
        // The tickets bought through their conversion when the store has one, else with cash.
        if (const StoreData* row = MiscParams::HasInstance() ? MiscParams::Instance().GetUpsellForCurrency(kTicket)
                                                             : nullptr) {
            bar = row->CurrencyConvertFrom;
            // The conversion's source amount is charged once per ticket: at 10 per ticket, 3
            // tickets are priced at 30 in the source currency. The same currency then gets the
            // resource bar.
            text = price(row->CurrencyCountFrom * numTokensNeeded, row->CurrencyConvertFrom);
        } else {
            bar = kHardCurrency;
            text = price(cashCost, kHardCurrency);
        }
        break;
    default:
        break;
    }
    UIUtils::SetText(priceText, text);
    UIUtils::SetShown(priceText, !text.empty());
    UIUtils::SetShown(twoPriceRoot, shown.button == A::HealAndBuy);
    // The check keeps a repeated push from adding a second bar for the same currency.
    if (!bar.empty() && !HasResourceBar(bar)) {
        CreateResourceBar(bar);
    }
}

// Runs the step at once when there is no outro tween, otherwise when the tween ends. Callers must
// therefore cope with both an immediate and a delayed call, and should not rely on anything after
// AfterOutro running first.
void FactionFeudModalsScript::AfterOutro(std::function<void()> then) {
    if (!OutroTween) {
        then();
        return;
    }
    Engine::Ref<FactionFeudModalsScript> self(this);
    ActivateOutroLostTween(
        [self, then = std::move(then)] {
            // The popup may be gone by the time the tween ends; this test is what lets the callers
            // capture a plain this.
            if (self) {
                then();
            }
        },
        false);
}

// For callers that have already played the outro or do not want one; the flag must be cleared
// before the close is requested.
void FactionFeudModalsScript::CloseWithoutOutro() {
    TweenAutomatically = false;
    CloseScreen();
}

void FactionFeudModalsScript::OnClickLoot() {
    AfterOutro([this] {
        // Closing first is safe: the close only queues the pop, which runs after the leave is registered.
        CloseWithoutOutro();
        if (const auto& leave = Lineup().leaveForLoot) {
            leave();
        }
    });
}

void FactionFeudModalsScript::OnClickJoin() {
    // With no tickets to pay for, the join goes ahead directly; otherwise the outro plays and the
    // buy prompt follows.
    if (numTokensNeeded < 1) {
        Join();
        return;
    }
    AfterOutro([this] { ShowBuyPrompt(); });
}

void FactionFeudModalsScript::OnClickBuy() {
    TweenAutomatically = false;
    AfterOutro([this] { Join(); });
}

void FactionFeudModalsScript::Join() {
    // An empty list passes this test; only a push without the joinWrestlers key stops here.
    if (!joinWrestlers) {
        Engine::Debug::LogWarning("joinWrestlers is null...");
        return;
    }
    mIsJoining = true;
}

// Closes this popup first, then offers the missing tickets: through the lineup's modal when the
// store has a conversion for them, else as a message naming the count and the currency. The
// members are still readable after the close request, because Forget runs only when the queued pop
// does.
void FactionFeudModalsScript::ShowBuyPrompt() {
    CloseWithoutOutro();
    if (numTokensNeeded < 1) {
        return;
    }
    if (MiscParams::HasInstance() && MiscParams::Instance().GetUpsellForCurrency(kTicket)) {
        // The lineup's own modal offers the tickets for its racers.
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("modalMode", 6);
        info->Add("currentWrestler", currentWrestler);
        // A missing list is sent as an empty one, so the receiver finds a vector under this key
        // either way.
        info->Add("joinWrestlers", joinWrestlers.value_or(std::vector<std::string>{}));
        if (UIManager::HasInstance()) {
            UIManager::Instance()->QueuePush("frontEnd_fight_card_modals", info);
        }
        return;
    }
    const CurrencyData* ticket =
        CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(kTicket, true) : nullptr;
    if (!ticket) {
        Engine::Debug::LogWarning(std::string("Unable to find currency: ") + kTicket);
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!FF_NOT_ENOUGH_TOKENS"),
            Engine::Format(OrvCore::OrvLocalization::Get("!!FF_POPUP_NOT_ENOUGH_TOKENS_BUY_WITH_HC"), numTokensNeeded,
                           ticket->CurrencyName()));
    }
}

// The lineup's reset hook runs first, while the slot and character are still held; Forget comes
// last.
void FactionFeudModalsScript::OnClickClose() {
    if (const auto& reset = Lineup().resetOnClose) {
        reset();
    }
    timerRunning_ = false;
    CloseScreen();
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    Forget();
}

// Clears only the references to the feud, slot and character. The plain values stay until the next
// push overwrites them.
void FactionFeudModalsScript::Forget() {
    currentFeud.reset();
    currentSlot = nullptr;
    currentWrestler.reset();
}

Engine::Routine FactionFeudModalsScript::PopRoutine() {
    // Every way out forgets; the buy prompt has read the character by now.
    timerRunning_ = false;
    Forget();
    co_await PopupContentScreen::PopRoutine();
}

void FactionFeudModalsScript::Back() {
    UIManager* manager = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Ignored while a screen change is running or queued, so that Back cannot add a second close
    // to one in progress. Without a manager there is nothing to wait for and the popup closes.
    if (!manager || (!manager->isScreenBusy() && manager->QueueCount() == 0)) {
        OnClickClose();
    }
}

// Puts the healed character into the slot that opened the prompt, provided the slot, the character
// and the hook are all present. Both references are dropped in any case, so a repeated call places
// nothing.
void FactionFeudModalsScript::OnWrestlerHealed() {
    const auto& place = Lineup().placeInSlot;
    if (currentSlot && currentWrestler && place) {
        place(*currentSlot, currentWrestler);
    }
    currentSlot = nullptr;
    currentWrestler.reset();
}

void FactionFeudModalsScript::OnClickLeave() {
    // The callback is moved into a local before the close, so it no longer depends on this popup's
    // members. It runs after the close request, and a screen it queues therefore lines up behind
    // this popup's pop.
    auto confirm = std::move(mConfirmCallback);
    CloseWithoutOutro();
    if (confirm) {
        confirm();
    }
}

// Heals all damaged racers of the player's roster at once, not just currentWrestler. With no
// active feud or no roster there is nothing to heal and the popup simply closes.
void FactionFeudModalsScript::OnClickBuyAndHeal() {
    FactionFeudManager& feud = FactionFeudManager::Instance();
    if (feud.curState == FactionFeudManager::State::Inactive || !feud.curPlayerRoster) {
        CloseScreen();
        return;
    }
    Engine::Ref<FactionFeudModalsScript> self(this);
    // Must come before the hook is tested, since it is what installs the feature hooks.
    FactionsFeatureHooks::EnsureInstalled();
    if (!FactionsFeatureHooks::healWithPacksAndHardCurrency) {
        return;
    }
    FactionsFeatureHooks::healWithPacksAndHardCurrency(
        feud.curPlayerRoster->GetDamagedWrestlers(), [self](bool success, const Engine::Json::Object*) {
            // The answer may arrive after the popup has gone, so self is tested before it is used.
            if (!self) {
                return;
            }
            // A failed heal leaves the popup open, so the player can try again or close it.
            if (!success) {
                Engine::Debug::LogError("Heal Wrestler Fail");
                return;
            }
            if (UIManager::HasInstance()) {
                if (auto* hub = UIManager::Instance()->GetScreen<FactionFeudController>()) {
                    // Set before the close, so the hub already holds the join routing when this
                    // popup goes away; without a hub screen the step is skipped.
                    hub->routing = "join";
                }
            }
            self->CloseScreen();
        });
}
