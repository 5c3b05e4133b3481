/*
 * Runs the one fight card popup that asks before quitting, leaving, looting, healing, joining or
 * buying tickets. PushRoutine copies the caller's info into fields, sets the texts and shows the
 * action button that fits the mode; the click handlers then act on those fields. Joining and
 * buying share the mIsJoining flag, which is set while a request is out. Replies may come after
 * the popup is gone, so they hold a reference they test first or their own copies of what they
 * need. A successful ticket conversion goes on to Join, and a successful join is passed on to the
 * lineup screen.
 */
#include "fightcard/FightClubModalsScript.h"

#include <algorithm>
#include <cmath>

#include "campaign/tables/LeagueData.h"
#include "characters/CharacterItem.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardCharacterTile.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardFeatureHooks.h"
#include "fightcard/FightCardTables.h"
#include "fightcard/FightClubController.h"
#include "session/economy/CurrencyManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/FindItemController.h"
#include "store/StoreDataManager.h"
#include "store/StorePackOfferPopup.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Orv::GameFeatures::FightCardFeature;
using Mode = FightClubModalsScript::modalModes;

// Runs during static initialization. The names must match the strings BuildModals passes to
// KeyButton, since the buttons refer to their handlers by name.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FightClubModalsScript>("OnClickClose", &FightClubModalsScript::OnClickClose);
    Register<FightClubModalsScript>("OnClickQuit", &FightClubModalsScript::OnClickQuit);
    Register<FightClubModalsScript>("OnClickLeave", &FightClubModalsScript::OnClickLeave);
    Register<FightClubModalsScript>("OnClickLoot", &FightClubModalsScript::OnClickLoot);
    Register<FightClubModalsScript>("OnClickHeal", &FightClubModalsScript::OnClickHeal);
    Register<FightClubModalsScript>("OnClickBuyAndHeal", &FightClubModalsScript::OnClickBuyAndHeal);
    Register<FightClubModalsScript>("OnClickJoin", &FightClubModalsScript::OnClickJoin);
    Register<FightClubModalsScript>("OnClickBuy", &FightClubModalsScript::OnClickBuy);
    Register<FightClubModalsScript>("OnClickFind", &FightClubModalsScript::OnClickFind);
    return true;
}();

std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

std::string Upper(const std::string& text) { return Engine::Unicode::ToUpper(text); }

std::string Replace(std::string text, std::string_view what, std::string_view with) {
    Engine::ReplaceAll(text, what, with);
    return text;
}

// A missing key quietly gives the fallback. A value that Get refuses gives it too but is logged,
// so a wrong type in the info does not throw out of PushRoutine.
template <class T> T InfoOr(const UIScreen::InfoPtr& info, const char* key, T fallback) {
    if (!info || !info->KeyExists(key)) {
        return fallback;
    }
    try {
        return info->Get<T>(key);
    } catch (const std::exception&) {
        Engine::Debug::LogError(std::string("fight card popup: \"") + key + "\" has another type; read as none");
        return fallback;
    }
}

// Looked up at each use, because the lineup screen may be gone by the time a reply arrives.
// Callers must accept null.
FightClubController* Lineup() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<FightClubController>() : nullptr;
}

Engine::GameObject* BuildModals() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot(FightClubModalsScript::PREFAB_NAME, 20);
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {860, 760});
    Paint(content, Engine::Color(0.12f, 0.1f, 0.22f));
    auto* popup = root->AddComponent<FightClubModalsScript>();
    popup->NoTitleBarTrigger = true;
    popup->frameRoot.Reset(frame);
    popup->contentRoot.Reset(content);
    Engine::Transform* at = content->transform();
    popup->val_Title.Reset(BlankText("Title", at, {0, 300}, {800, 80}, 44));
    popup->val_Body.Reset(BlankText("Body", at, {0, 60}, {800, 300}, 32));
    // Eight buttons share this position and would cover one another; PushRoutine leaves at most
    // one of them active. The find and close buttons have places of their own.
    const Engine::Vector2 action{160, -260};
    const Engine::Vector2 size{380, 130};
    popup->buyButton.Reset(KeyButton("BuyButton", at, action, size, "!!FC_BUY", popup, "OnClickBuy"));
    popup->quitButton.Reset(KeyButton("QuitButton", at, action, size, "!!FC_QUIT_CONFIRM", popup, "OnClickQuit"));
    popup->leaveButton.Reset(KeyButton("LeaveButton", at, action, size, "!!FC_LEAVE", popup, "OnClickLeave"));
    popup->joinButton.Reset(KeyButton("JoinButton", at, action, size, "!!FC_JOIN_TICKET", popup, "OnClickJoin"));
    // Both join buttons lead to OnClickJoin, which checks for a free play itself, so they differ
    // only in name and label.
    popup->freeJoinButton.Reset(KeyButton("FreeJoinButton", at, action, size, "!!FC_JOIN_FREE", popup, "OnClickJoin"));
    popup->healButton.Reset(KeyButton("HealButton", at, action, size, "!!HEAL", popup, "OnClickHeal"));
    popup->healAndBuyButton.Reset(KeyButton("HealAndBuyButton", at, action, size, "!!FC_HEAL_AND_BUY", popup, "OnClickBuyAndHeal"));
    popup->lootButton.Reset(KeyButton("LootButton", at, action, size, "!!BUTTON_LOOT", popup, "OnClickLoot"));
    popup->findButton.Reset(KeyButton("FindButton", at, {160, -120}, {380, 100}, "!!GEAR_SLOT_LABEL_FIND", popup, "OnClickFind"));
    KeyButton("CloseButton", at, {-240, -260}, {300, 130}, "!!CLOSE", popup, "OnClickClose");
    return root;
}

} // namespace

const char* FightClubModalsScript::ModeName(modalModes m) {
    switch (m) {
    case Mode::quitConfirm: return "quitConfirm";
    case Mode::leaveConfirm: return "leaveConfirm";
    case Mode::lootConfirm: return "lootConfirm";
    case Mode::healConfirm: return "healConfirm";
    case Mode::healAndBuyConfirm: return "healAndBuyConfirm";
    case Mode::joinConfirm: return "joinConfirm";
    case Mode::buyConfirm: return "buyConfirm";
    case Mode::autoFillFailed: return "autoFillFailed";
    }
    // Reached for a value outside the enum, such as the Mode(-1) that PushRoutine uses when no
    // mode was given.
    return "none";
}

void FightClubModalsScript::RegisterTemplate() {
    // Both steps can be repeated without effect: a registered template is kept, and try_emplace
    // leaves an existing path alone.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildModals);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}

// Rounds up to whole packs: 7 missing at 5 per pack is 1.4, so 2 packs and 10 tickets. When
// nothing is missing or the pack size is below 1, the result is the empty purchase, which also
// prevents a division by zero.
FightClubModalsScript::TicketPurchase FightClubModalsScript::TicketPacks(int missing, int perPack) {
    if (missing < 1 || perPack < 1) {
        return {};
    }
    const int packs = int(std::ceil(float(missing) / float(perPack)));
    return {packs, packs * perPack};
}

// Without a card the cost is the largest int, so that no normal ticket count passes for enough. A
// card without a tier row costs 0.
int FightClubModalsScript::currentTicketCost() const {
    const FightCardTierData* tier = fightCard ? fightCard->TierData() : nullptr;
    return fightCard ? (tier ? tier->TicketCost : 0) : 2147483647;
}

// Gives 0 without a card, which also keeps the subtraction from the largest int in
// numTicketsNeeded within range.
int FightClubModalsScript::GetPlayerTicketCount() const {
    const FightCardTierData* tier = fightCard ? fightCard->TierData() : nullptr;
    const QFResourceData* resources = Economy::Resources();
    return tier && resources ? resources->GetCurrencyAmount(tier->TicketID) : 0;
}

// Clamped at zero: a cost of 5 with 8 tickets held needs 0, not -3.
int FightClubModalsScript::numTicketsNeeded() const { return std::max(0, currentTicketCost() - GetPlayerTicketCount()); }

// Null when the card has no tier or MiscParams has no instance, so callers test the row before
// they use it.
StoreData* FightClubModalsScript::GetTicketStoreData() const {
    const FightCardTierData* tier = fightCard ? fightCard->TierData() : nullptr;
    if (!tier) {
        Engine::Debug::LogError("No current fight card!");
        return nullptr;
    }
    return MiscParams::HasInstance() ? MiscParams::Instance().GetUpsellForCurrency(tier->TicketID) : nullptr;
}

// One popup serves every mode, so the request fields are read afresh, each with a fallback that
// wipes what the previous opening left. All reading from info has to happen before the last line,
// which moves it into the base class.
Engine::Routine FightClubModalsScript::PushRoutine(InfoPtr info) {
    TweenAutomatically = true;
    canClose = true;
    // No case below matches the fallback, which gives an empty title and body and no action
    // button.
    mode = InfoOr(info, kModeKey, Mode(-1));
    const std::string reqString = InfoOr(info, "reqString", std::string());
    currentCharBlade = InfoOr(info, "currentCharBlade", Engine::Ref<FightCardCharacterTileScript>());
    currentWrestler = InfoOr(info, "currentWrestler", CharacterPtr());
    // Whether the key was given is kept apart from its content: Heal takes an empty list as a list
    // and does not turn to the single character instead.
    hasWrestlerList = info && info->KeyExists("currentWrestlers");
    currentWrestlers = InfoOr(info, "currentWrestlers", std::vector<CharacterPtr>());
    packCost = InfoOr(info, "packCost", 0);
    cashCost = InfoOr(info, "cashCost", 0);
    fightCard = InfoOr(info, "fightCard", std::shared_ptr<FightCard>());
    // Join asks only whether this list was given, so an empty one passes its check.
    hasJoinWrestlers = info && info->KeyExists("joinWrestlers");
    joinWrestlers = InfoOr(info, "joinWrestlers", std::vector<std::string>());
    confirmCall = InfoOr(info, "confirmCall", std::function<void()>());
    const bool autoFillHeal = InfoOr(info, "isAutofillHeal", false);
    doJoin = InfoOr(info, "doJoin", false);
    // The lineup texts carry no name. They are used for a list, and also when there is no single
    // character to name.
    const bool lineupWording = hasWrestlerList || !currentWrestler;
    const std::string name = currentWrestler ? Loc(currentWrestler->Name()) : std::string();

    std::string title, body;
    Engine::Button* shown = nullptr;
    switch (mode) {
    case Mode::quitConfirm:
        title = Loc("!!FC_QUIT_TITLE"), body = Loc("!!FC_QUIT_DESC"), shown = quitButton.Get();
        break;
    case Mode::leaveConfirm:
        title = Loc("!!FC_LEAVING_TITLE"), body = Loc("!!FC_LEAVING_DESC"), shown = leaveButton.Get();
        break;
    case Mode::lootConfirm:
        title = Loc("!!FC_GET_SS_TITLE"), body = Replace(Loc("!!FC_GET_SS_DESC"), "{0}", reqString);
        shown = lootButton.Get();
        break;
    case Mode::healConfirm:
        title = Loc("!!FC_HEAL_TITLE");
        body = lineupWording ? Engine::Format(Loc("!!FF_MODAL_HEAL_DESC"), packCost)
                             : Engine::Format(Loc("!!FC_HEAL_DESC_HEALTH_PACKS"), name, packCost);
        shown = healButton.Get();
        break;
    case Mode::healAndBuyConfirm:
        title = Loc("!!FC_HEAL_TITLE");
        body = lineupWording ? Engine::Format(Loc("!!FF_MODAL_BUY_AND_HEAL_DESC"), packCost, cashCost)
                             : Engine::Format(Loc("!!FC_HEAL_DESC_HC"), name, packCost, cashCost);
        shown = healAndBuyButton.Get();
        break;
    case Mode::joinConfirm:
        title = Loc("!!FC_JOIN_FC"), body = Loc("!!FC_JOIN_CONFIRM");
        shown = fightCard && fightCard->FreePlaysAvailable() ? freeJoinButton.Get() : joinButton.Get();
        break;
    case Mode::buyConfirm: {
        const FightCardTierData* tier = fightCard ? fightCard->TierData() : nullptr;
        const std::string currency = tier ? Upper(Loc(tier->TicketID)) : std::string();
        const StoreData* row = GetTicketStoreData();
        // The prompt names the tickets of whole packs, not the gap: a cost of 10 with 3 held and 5
        // per pack offers 10 tickets, not 7.
        const TicketPurchase buy = TicketPacks(numTicketsNeeded(), row ? row->CurrencyCountTo : 0);
        title = Replace(Loc("!!FC_NOT_ENOUGH_TICKETS"), "<currency>", currency);
        body = Engine::Format(Loc("!!FC_BUY_TICKETS_PROMPT"), currency, buy.tickets);
        shown = buyButton.Get();
        ReportTicketProposal(int(QFAnalyticsManager::ProposalActionType::open));
        break;
    }
    case Mode::autoFillFailed:
        title = Loc("!!FC_AUTOFILL_FAIL_TITLE");
        body = Loc(autoFillHeal ? "!!FC_AUTOFILL_FAIL_HEAL_DESC" : "!!FC_AUTOFILL_FAIL_DESC");
        // This mode has no button of its own. The heal variant borrows the leave button, which
        // runs confirmCall, and the other borrows the loot button.
        shown = autoFillHeal ? leaveButton.Get() : lootButton.Get();
        break;
    }
    if (val_Title) {
        val_Title->SetText(Upper(title));
    }
    if (val_Body) {
        val_Body->SetText(body);
    }
    for (Engine::Button* button : {buyButton.Get(), quitButton.Get(), leaveButton.Get(), joinButton.Get(),
                                   freeJoinButton.Get(), healButton.Get(), healAndBuyButton.Get(), lootButton.Get()}) {
        if (button) {
            // Null buttons are skipped, so when shown is null nothing matches and the whole group
            // is switched off.
            button->gameObject()->SetActive(button == shown);
        }
    }
    // Has to follow the loop, because it reads whether the buy button was just switched on. The
    // find button therefore appears only beside the buy button.
    if (findButton) {
        findButton->gameObject()->SetActive(FeatureGateManager::IsFeatureActive(FeatureGate::FindEngagementCurrencies) &&
                                            buyButton && buyButton->gameObject()->activeSelf());
    }
    Engine::Journey::Log(std::string("fightclub modal ") + ModeName(mode));
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// The tile reference and confirmCall are not touched here: Heal resets the tile itself, and
// OnClickLeave takes the callback out before running it.
void FightClubModalsScript::DropReferences() {
    fightCard.reset();
    currentWrestler.reset();
    currentWrestlers.clear();
    doJoin = false;
}

// Also the way out for join and purchase steps that cannot go on. The references are dropped last,
// because CloseScreen may still need fightCard to look up the store row for its report.
void FightClubModalsScript::OnClickClose() {
    // Closing the notice gives up the leave it would have led to.
    FightClubController::ResetPostLeaveActions();
    if (canClose) {
        CloseScreen();
    }
    DropReferences();
}

// Quitting and leaving take the same path; what happens afterwards depends on the confirmCall the
// opener passed in.
void FightClubModalsScript::OnClickQuit() { OnClickLeave(); }

void FightClubModalsScript::OnClickLeave() {
    // Taken out before closing and calling, so that it runs at most once and a callback that opens
    // this popup again can set a new one. A moved-from function has no specified content, hence
    // the explicit null.
    auto call = std::move(confirmCall);
    confirmCall = nullptr;
    TweenAutomatically = false;
    CloseScreen();
    if (call) {
        call();
    }
}

void FightClubModalsScript::OnClickLoot() {
    // Does not go through OnClickClose, which would reset the post-leave actions.
    CloseScreen();
    FightClubController::LeaveForLoot();
}

// A click is ignored while a request is out. A free play or enough tickets leads straight to Join,
// and anything else goes to the upsell.
void FightClubModalsScript::OnClickJoin() {
    if (!fightCard || mIsJoining) {
        return;
    }
    if (fightCard->FreePlaysAvailable() || GetPlayerTicketCount() >= currentTicketCost()) {
        Join();
        return;
    }
    ShowBuyPrompt();
}

void FightClubModalsScript::ShowBuyPrompt() {
    TweenAutomatically = false;
    // The callback below keeps this shared pointer, so the card lives on after the popup has
    // closed. The tier and the missing count are also read before closing, while the popup still
    // holds its card.
    std::shared_ptr<FightCard> card = fightCard;
    const FightCardTierData* tier = card ? card->TierData() : nullptr;
    const int needed = numTicketsNeeded();
    CloseScreen();
    // The popup is already closed at this point, even when there is nothing to sell.
    if (needed < 1 || !card || !tier) {
        return;
    }
    // The upsell covers the full ticket cost; once it is held, one join is sent.
    FindItemController::ShowUpsellAndFind(
        tier->TicketID, tier->TicketCost, false,
        [card](bool success) {
            auto* feature = FightCardFeature::Instance();
            // The card may have been joined while the upsell was open, and then no second join is
            // sent.
            if (!success || !feature || card->Joined()) {
                return;
            }
            feature->Join(card, [](bool joined, const Engine::Json::Object*) {
                if (FightClubController* lineup = Lineup(); joined && lineup) {
                    lineup->OnJoinCallback();
                }
            });
        },
        true);
}

// What must be ready depends on the formations gate: with it on, the feature needs a non-empty
// loadout list; with it off, the opener must have passed joinWrestlers. Failing that check logs an
// error and leaves the popup open, while a missing card closes it.
void FightClubModalsScript::Join() {
    if (!fightCard) {
        OnClickClose();
        return;
    }
    auto* feature = FightCardFeature::Instance();
    // A gate manager that is not ready counts as the gate being off, so the joinWrestlers check
    // applies.
    if (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive("gate_fightcard_formations")) {
        if (!feature || !feature->Loadouts || feature->Loadouts->Items().empty()) {
            Engine::Debug::LogError("joinLoadout is invalid...");
            return;
        }
    } else if (!hasJoinWrestlers) {
        Engine::Debug::LogError("joinWrestlers is null...");
        return;
    }
    if (!feature) {
        OnClickClose();
        return;
    }
    // Set before sending, so that it holds even if the reply comes at once. JoinCallback clears
    // it.
    mIsJoining = true;
    Engine::Ref<FightClubModalsScript> self(this);
    feature->Join(fightCard, [self](bool success, const Engine::Json::Object*) {
        // The popup may be gone when the reply comes; the reply is then dropped.
        if (self) {
            self->JoinCallback(success);
        }
    });
}

// A join counts only when the flag is true and the stored code is not negative, so success with
// code -3 still takes the refusal path. The joining flag is cleared first, for both outcomes.
void FightClubModalsScript::JoinCallback(bool success) {
    mIsJoining = false;
    auto* feature = FightCardFeature::Instance();
    const std::string type =
        feature ? feature->PrefixString(Orv::GameFeatures::FightCardServerController::JOIN_FIGHT_CARD) : std::string();
    const int code = feature ? feature->Server->MessageErrorCode(type) : 0;
    const std::string league = fightCard && fightCard->League ? fightCard->League->ID() : std::string();
    // This reply decides: its own flag and the code stored under its own type.
    if (success && code >= 0) {
        const FightCardTierData* tier = fightCard ? fightCard->TierData() : nullptr;
        // The free play is taken while one was left before this join.
        const bool free = fightCard && fightCard->UsedFreePlayCount() < fightCard->Data->FreePlays;
        Engine::Journey::Log("fightcard join " + league +
                             (free || !tier ? std::string(" ok free")
                                            : " ok ticket " + tier->TicketID + " " + std::to_string(tier->TicketCost)));
        if (auto* analytics = QFAnalyticsManager::IfPresent(); analytics && fightCard) {
            const FightClubController* lineup = Lineup();
            int filled = 0;
            // Empty places are null entries in the list and do not count as filled.
            for (const auto& c : fightCard->Characters()) {
                filled += c ? 1 : 0;
            }
            // Without a lineup screen its reward tier, talent and autofill flag are reported as 0
            // and false. The last value is the tier's full ticket cost, whether or not a free play
            // was used.
            analytics->TrackFightCard(QFAnalyticsManager::FightCardProgress::start,
                                      fightCard->TransactionID().value_or(""), fightCard->Data->ID(),
                                      lineup ? lineup->CurrentRewardTier() : 0, filled,
                                      lineup ? lineup->lastKnownTalent : 0, lineup ? lineup->isAutofill : false,
                                      currentTicketCost());
        }
        TweenAutomatically = false;
        CloseScreen();
        GoToFightCardMap();
        return;
    }
    Engine::Journey::Log("fightcard join " + league + " refused " + std::to_string(code));
    if (OrvCore::SimplePopupController::HasInstance()) {
        // Only a negative code is written into the message text; a refusal with a code of 0 or
        // above gets the common wording. The code itself is passed along in both cases.
        OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
            Loc("!!ERROR_MATCH_START"),
            code < 0 ? Engine::Format(Loc("!!SERVER_RESPONSE"), code) : Loc("!!SERVER_RESPONSE_COMMON"), code);
    }
    OnClickClose();
}

void FightClubModalsScript::GoToFightCardMap() {
    if (FightClubController* lineup = Lineup()) {
        lineup->OnJoinCallback();
    }
}

// Finds the store row through fightCard, so it has to run before DropReferences. Without a row or
// analytics nothing is reported.
void FightClubModalsScript::ReportTicketProposal(int action) {
    const StoreData* row = GetTicketStoreData();
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!row || !analytics) {
        return;
    }
    const QFAnalyticsManager::StoreRow reported{row->ID(), row->CurrencyConvertFrom, row->CurrencyCountFrom, {}};
    analytics->TrackProposal_Gold(
        &reported,
        QFAnalyticsManager::ProposalContext{QFAnalyticsManager::ProposalLocationType::battle,
                                            QFAnalyticsManager::ProposalContext::descContinue},
        QFAnalyticsManager::ProposalActionType(action), -1, {}, {}, {}, {});
}

void FightClubModalsScript::CloseScreen() {
    if (mode == modalModes::buyConfirm) {
        ReportTicketProposal(int(QFAnalyticsManager::ProposalActionType::decline));
    }
    PopupContentScreen::CloseScreen();
}

void FightClubModalsScript::OnClickBuy() {
    ReportTicketProposal(int(QFAnalyticsManager::ProposalActionType::accept));
    BuyTickets();
}

void FightClubModalsScript::OnClickFind() {
    // Tested again at the click, since the gate was last read when the popup was filled.
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::FindEngagementCurrencies)) {
        return;
    }
    const StoreData* row = GetTicketStoreData();
    if (!row || !row->CurrencyConvertToReward) {
        Engine::Debug::LogError("fight card popup: the ticket store row names no currency to find");
        return;
    }
    FindItemController::ShowUpsellAndFind(FindItemController::targetCurrency, row->CurrencyConvertToReward);
}

// Can run more than once for one purchase, because the cash offer calls it again. Cost, balance
// and store row are therefore read anew instead of being carried over.
void FightClubModalsScript::BuyTickets() {
    if (!fightCard || mIsJoining) {
        return;
    }
    const int missing = currentTicketCost() - GetPlayerTicketCount();
    // The tickets may have arrived in the meantime; then nothing is bought and the join goes out
    // directly.
    if (missing < 1) {
        Join();
        return;
    }
    StoreData* row = GetTicketStoreData();
    if (!row) {
        OnClickClose();
        return;
    }
    const TicketPurchase buy = TicketPacks(missing, row->CurrencyCountTo);
    // 2 packs at 20 each cost 40; with 25 owned, the cash offer below asks for the missing 15.
    const int price = buy.packs * row->CurrencyCountFrom;
    const QFResourceData* resources = Economy::Resources();
    const int owned = resources ? resources->GetCurrencyAmount(row->CurrencyConvertFrom) : 0;
    if (owned < price) {
        TweenAutomatically = false;
        // Tweens are held back while the cash offer is up. The second callback allows them again,
        // unless a conversion or join has begun by then.
        PreventTweens = true;
        Engine::Ref<FightClubModalsScript> self(this);
        StorePackOfferPopup::ShowCashPackOffer(
            price - owned, Loc("!!CURRENCY_CASH_ACCESS_LOOT"),
            [self] {
                if (self) {
                    self->BuyTickets();
                }
            },
            StorePackOfferPopup::StoreContext(),
            [self] {
                if (self && !self->mIsJoining) {
                    self->TweenAutomatically = true;
                    self->PreventTweens = false;
                }
            });
        return;
    }
    Engine::Journey::Log("fightclub tickets buy " + std::to_string(buy.packs) + " pack(s) " + std::to_string(buy.tickets));
    BuyTicketsAndJoin(buy.tickets);
}

// Expects a number of tickets, not packs: 2 packs of 5 arrive here as 10, and that is what
// ConvertCurrency receives.
void FightClubModalsScript::BuyTicketsAndJoin(int numBuyTickets) {
    StoreData* row = GetTicketStoreData();
    if (!row || !CurrencyManager::HasInstance()) {
        OnClickClose();
        return;
    }
    // Keeps OnClickJoin and BuyTickets from starting anything else until the reply, so a second
    // click cannot convert twice.
    mIsJoining = true;
    Engine::Ref<FightClubModalsScript> self(this);
    CurrencyManager::Instance()->ConvertCurrency(
        row->ID(),
        [self](bool success, const Engine::Json::Object*) {
            if (!self) {
                return;
            }
            if (success) {
                // Cleared before Join, which sets it again only when it really sends. If one of
                // its checks returned early, the flag would otherwise stay set and block the
                // buttons.
                self->mIsJoining = false;
                self->Join();
            } else {
                // A refused conversion charges nothing more: the popup closes.
                self->mIsJoining = false;
                // Going through OnClickLeave means a pending confirmCall still runs, which
                // OnClickClose would not do.
                self->OnClickLeave();
            }
        },
        numBuyTickets);
}

// CloseScreen does not call DropReferences, so Heal still finds the characters and the tile
// afterwards and clears them itself at its end.
void FightClubModalsScript::OnClickHeal() {
    CloseScreen();
    Heal(false);
}

void FightClubModalsScript::OnClickBuyAndHeal() {
    TweenAutomatically = false;
    CloseScreen();
    Heal(true);
}

void FightClubModalsScript::Heal(bool buyMissingPacks) {
    // What the heal goes on to is taken now: this popup is shared and may be closed or opened
    // again for something else before the reply comes.
    auto done = [join = doJoin, blade = currentCharBlade, wrestler = currentWrestler](bool success,
                                                                                   const Engine::Json::Object*) {
        // Works on the captured copies and does not touch the popup, so the reply needs no test of
        // whether the popup still exists.
        OnWrestlerHealed(success, join, blade, wrestler);
    };
    doJoin = false;
    // A given list goes before the single character. With neither of them no heal is requested,
    // and done is not called.
    if (hasWrestlerList) {
        // Only the racers below full HP are healed.
        std::vector<CharacterPtr> hurt;
        for (const auto& c : currentWrestlers) {
            // A character at 80 of 100 HP goes on the list, one at 100 of 100 does not. Null
            // entries, which stand for empty places, are skipped.
            if (c && c->CalculateCurrentHP() < c->GetStat(0)) {
                hurt.push_back(c);
            }
        }
        FightCardFeatureHooks::EnsureInstalled();
        // The hook can still be empty after the install call; the request is then dropped without
        // a message.
        if (FightCardFeatureHooks::healCharacters) {
            FightCardFeatureHooks::healCharacters(hurt, buyMissingPacks, done);
        }
    } else if (currentWrestler) {
        FightCardFeatureHooks::EnsureInstalled();
        if (FightCardFeatureHooks::healCharacter) {
            FightCardFeatureHooks::healCharacter(currentWrestler, buyMissingPacks, done);
        }
    }
    // Reset here because DropReferences leaves the tile alone. The reply has its own copy.
    currentCharBlade.Reset(nullptr);
    DropReferences();
}

// Uses only its arguments and the lineup screen found at reply time; doJoin is the value copied
// when the heal was started. A failed heal leaves the tile and the lineup as they were and starts
// no join.
void FightClubModalsScript::OnWrestlerHealed(bool success, bool doJoin, Engine::Ref<FightCardCharacterTileScript> blade,
                                             const CharacterPtr& wrestler) {
    if (!success) {
        Engine::Debug::LogError("Heal Wrestler Fail");
        return;
    }
    // The tile may be gone by now, or no tile was passed at all. The lineup is refreshed either
    // way.
    if (blade && wrestler) {
        blade->FightCardSetWrestler(wrestler, false, true);
    }
    if (FightClubController* lineup = Lineup()) {
        lineup->PopulateBlades();
        lineup->UpdateBuckets();
        if (doJoin) {
            // One join per heal. The heal popup may still be closing, so the join popup comes
            // once the lineup is on top again.
            lineup->JoinWhenOnTop();
        }
    }
}
