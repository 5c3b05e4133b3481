/*
 * Runs a racer's skin screen: a row of look tiles, the list of boosts that owned skins bring, and
 * the previewing, buying and wearing of looks. A click puts the look on the racer at once, then
 * the screen sends the choice to the server; closing the screen goes back to the last confirmed
 * look, or the one worn on entry. A successful purchase starts the unlock presentation, and when
 * that is popped the counts, boosts and tile states are refreshed. Callbacks that can outlive a
 * tile or the screen hold an Engine::Ref and test it first.
 */
#include "roster/skins/RosterSkinSelectController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/parts/BuffData.h"
#include "loot/gacha/GachaEventDataManager.h"
#include "loot/gacha/GachaManager.h"
#include "navigation/DeepLinkHooks.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/skins/SkinModalController.h"
#include "roster/skins/SkinUnlockPresentationController.h"
#include "roster/skins/SkinUpsellController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "store/CurrencyPrompts.h"
#include "store/StorePackOfferPopup.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

void PlayTween(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

const QFResourceData* Resources() {
    // Points into the player's live save data, which PlayerInfoScript owns, so callers fetch it
    // anew for each use and do not keep it.
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
}

int Balance(const std::string& currencyID) {
    const QFResourceData* resources = Resources();
    return resources ? resources->GetCurrencyAmount(currencyID) : 0;
}

SkinData* SkinOfLook(const SkinVisualData* look) {
    return look && SkinDataManager::HasInstance() ? SkinDataManager::Instance().Find(look) : nullptr;
}

const SSGroupData* GroupOf(const CharacterItem& wrestler) {
    // Null for a racer without a Form, which the callers test for.
    return wrestler.Form ? wrestler.Form->SSGroup() : nullptr;
}

std::string WornLookID(const CharacterItem& wrestler) {
    // An empty string stands for a racer with no look on, so that two looks can be compared by id
    // without null checks.
    return wrestler.EquipedSkinVisual ? wrestler.EquipedSkinVisual->ID() : std::string();
}

// The skin id a journey line names for a look: the skin row's, "default" for the default look,
// the look's own id for a look without a row.
std::string LookName(const CharacterItem& wrestler, const SkinVisualData* look) {
    if (!look) {
        return "default";
    }
    const SSGroupData* group = GroupOf(wrestler);
    // Tested before the skin row is looked up, so a default look that also has a row is still
    // named default.
    if (group && group->DefaultSkinData() == look) {
        return "default";
    }
    const SkinData* skin = SkinOfLook(look);
    return skin ? skin->ID() : look->ID();
}

void ShowMessage(const std::string& title, const std::string& body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(title, body);
    }
}

void QueuePush(const std::string& name, UIScreen::InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(name, std::move(info));
    }
}

// Sends a request built on the session and holds input until its reply type arrives; done tells
// whether the server agreed. False when there is no session to send on.
bool SendBlocking(const char* what, OrvCore::KQMPMessageType awaited,
                  const std::function<std::shared_ptr<OrvCore::RJServerOp>(ServerSession&, OrvCore::MessageCallback)>& build,
                  std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        // On this path done is not called; the false result is the only sign that nothing was
        // sent.
        Engine::Debug::LogWarning(std::string(what) + ": no session to send");
        return false;
    }
    // The reply's body is ignored here and only the success flag is passed on.
    auto op = build(*manager->session, [done = std::move(done)](bool success, const Engine::Json::Object*) {
        if (done) {
            done(success);
        }
    });
    // The wait is set up before the request is executed, so the reply cannot come before the bus
    // is waiting for it. The predicate accepts any message of the awaited type.
    bus->BlockTillMessage(awaited, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

bool SendSetSkinToServer(const CharacterItem& wrestler, const std::optional<std::string>& skinID,
                         std::function<void(bool)> done) {
    const std::string id = wrestler.ID;
    // The builder may capture by reference because SendBlocking calls it before returning. Only
    // done lives on until the reply.
    return SendBlocking(
        "set skin", OrvCore::KQMPMessageType::SET_SKIN,
        [&](ServerSession& session, OrvCore::MessageCallback callback) {
            return Multiplayer::Multiplayer::SetSkin(session, id, skinID, std::move(callback));
        },
        std::move(done));
}

// The reply's inventory update (the skin owned, its new mark, the balance the server charged) is
// applied by the time the completion runs.
bool SendPurchaseToServer(const std::string& currencyID, int cost, const std::string& skinID,
                          std::function<void(bool)> done) {
    return SendBlocking(
        "purchase skin", OrvCore::KQMPMessageType::PURCHASE_ITEM,
        [&](ServerSession& session, OrvCore::MessageCallback callback) {
            return Multiplayer::Multiplayer::PurchaseItem(session, currencyID, cost, skinID, std::move(callback));
        },
        std::move(done));
}

} // namespace

// ---- the look tile ------------------------------------------------------------------------------

RosterSkinSelectTileScript::PurchaseHook& RosterSkinSelectTileScript::Purchase() {
    // Handed out by reference, so the sender can be replaced or emptied by assignment.
    // OnClickUnlockConfirmed tests for an empty one before calling it.
    static PurchaseHook hook = &SendPurchaseToServer;
    return hook;
}

void RosterSkinSelectTileScript::Populate(std::shared_ptr<CharacterItem> character, SkinVisualData* look,
                                          Callback onClickCallback, Callback onPurchased) {
    // Comes before any field is set, since it clears both callbacks and needs the former skin to
    // end its subscription. This is what allows a tile to be populated a second time.
    Reset();
    wrestler = std::move(character);
    skinVisual = look;
    onSelectedCallback = std::move(onClickCallback);
    onPurchasedCallback = std::move(onPurchased);
    UIUtils::SetText(skinName, look ? look->SkinName() : std::string());
    if (look && look->SkinIcon() && !look->SkinIcon()->empty() && skinImage &&
        OrvCore::OrvResourceManager::HasInstance()) {
        // The load's id is kept so that Reset can stop a picture still on its way for the former
        // look.
        skinImageLoadId = OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            look->SkinIcon().value_or(""), skinImage.Get(), {}, {}, false, true, {}, 0.25f);
    }
    // The default look needs no unlocking: it starts as None, with no skin row and no
    // subscription. Any other look starts as Locked and stays so when it has no row or when there
    // is no manager of marks to ask.
    SkinStackType state = SkinStackType::None;
    if (!IsSkinVisualDefault()) {
        skin = SkinOfLook(look);
        state = SkinStackType::Locked;
        if (skin) {
            getInLootEvent = FindSkinInLoot(skin->ID());
            if (NewSkinsStackManager::HasInstance()) {
                Engine::Ref<RosterSkinSelectTileScript> self(this);
                stackToken_ = NewSkinsStackManager::Instance()->SubscribeToChanged(
                    skin->ID(), [self](SkinStackType changed) {
                        if (self) {
                            self->OnNewSkinStackChanged(changed);
                        }
                    });
                state = NewSkinsStackManager::Instance()->GetStackType(skin->ID());
            }
        }
    }
    UIUtils::SetShown(stackLabel, false);
    // Subscribing does not report the current state, so the first one is applied by hand through
    // the same method that later changes use.
    OnNewSkinStackChanged(state);
}

bool RosterSkinSelectTileScript::IsSkinVisualDefault() const {
    const SSGroupData* group = wrestler ? GroupOf(*wrestler) : nullptr;
    // The look is tested first, so a tile without one does not count as default in a group whose
    // default is null too.
    return skinVisual && group && group->DefaultSkinData() == skinVisual;
}

void RosterSkinSelectTileScript::OnNewSkinStackChanged(SkinStackType stackType) {
    // None shows neither icon: the lock belongs to Locked alone and the badge to New alone.
    UIUtils::SetShown(lockIcon, stackType == SkinStackType::Locked);
    UIUtils::SetShown(stackIcon, stackType == SkinStackType::New);
    UpdateSkinSelectState(stackType);
}

void RosterSkinSelectTileScript::UpdateSkinSelectState(SkinStackType stackType) {
    SkinSelect::LookFacts facts;
    facts.isDefault = IsSkinVisualDefault();
    facts.skin = skin;
    facts.mark = stackType;
    facts.inAcquiredList = wrestler && CharacterItemExtensions::IsAcquiredSkin(*wrestler, skinVisual);
    // The event was looked up once, in Populate. A loot event that appears later is not seen until
    // the tile is populated again.
    facts.hasLootEvent = !getInLootEvent.empty();
    SetButtonState(SkinSelect::TileState(facts, skinVisual ? skinVisual->ID() : std::string()));
}

void RosterSkinSelectTileScript::SetButtonState(ButtonState state) {
    buttonState = state;
    // Each of the three buttons belongs to one state, so in a state such as Acquired all of them
    // are hidden.
    UIUtils::SetShown(unavailableButton, state == ButtonState::Unavailable);
    UIUtils::SetShown(unlockButton, state == ButtonState::Purchasable);
    UIUtils::SetShown(lootButton, state == ButtonState::GetInLoot);
    if (state == ButtonState::Purchasable && skin && skin->Currency) {
        if (unlockCurrencyIcon && !skin->Currency->IconTexture().empty() &&
            OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                skin->Currency->IconTexture(), unlockCurrencyIcon.Get(), {}, {}, false, true, {}, 0.25f);
        }
        // A price in skin shards is drawn from both the balance and the cost, coloured by whether
        // the balance suffices, and Update keeps it current. For other currencies the bare cost is
        // shown, for example 500, which does not depend on the balance.
        UIUtils::SetText(unlockCost, skin->Currency->CurrencyCategory() == CurrencyCategoryEnum::SkinShardToken
                                         ? UpdateUnlockCostInSkinCurrency()
                                         : std::to_string(skin->Cost));
    }
    // The scale depends on buttonState, so it is worked out again after each change of state.
    UpdateButtonScale();
}

std::string RosterSkinSelectTileScript::UpdateUnlockCostInSkinCurrency() const {
    if (!skin || !skin->Currency) {
        return {};
    }
    return SkinSelect::UnlockCostInSkinCurrency(Balance(skin->Currency->ID()), skin->Cost, enoughSkinCurrencyColor,
                                                notEnoughSkinCurrencyColor);
}

void RosterSkinSelectTileScript::UpdateButtonScale() {
    if (!skinItemScaleRoot) {
        return;
    }
    const bool acquired = buttonState == ButtonState::Acquired;
    // Two facts pick one of four factors. A selected tile that is acquired takes
    // selectedScaleFactor, while an unselected one that is not acquired takes
    // unselectedLockedScaleFactor.
    const float scale = acquired ? (selected_ ? selectedScaleFactor : unselectedScaleFactor)
                                 : (selected_ ? selectedLockedScaleFactor : unselectedLockedScaleFactor);
    skinItemScaleRoot->transform()->SetLocalScale({scale, scale, 1});
}

void RosterSkinSelectTileScript::SetSelected(bool selected) {
    // Sets only the flag and the glow. The caller follows with UpdateButtonScale, and the tile's
    // next Update starts or stops the shimmer to match.
    selected_ = selected;
    UIUtils::SetShown(selectedGlow, selected);
}

std::string RosterSkinSelectTileScript::FindSkinInLoot(const std::string& skinId) {
    // The event lookup is itself a hook that may be unset, in which case no skin counts as being
    // in loot.
    if (!CharacterSelectUtils::AvailableLootEvents) {
        return {};
    }
    for (const auto& [eventId, items] : CharacterSelectUtils::AvailableLootEvents()) {
        // When several events hold the skin, the first one in the order of the lookup's result is
        // taken.
        if (std::find(items.begin(), items.end(), skinId) != items.end()) {
            return eventId;
        }
    }
    return {};
}

void RosterSkinSelectTileScript::SpawnWrestlerModel(const std::shared_ptr<CharacterItem>& character) {
    if (!character) {
        return;
    }
    // A low-end device gets the flat sprite on the hub screen instead of the model. It returns
    // even when that screen is not there, so the stand is not entered on such a device.
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        auto* hub = UIManager::HasInstance() ? UIManager::Instance()->GetScreen<RosterSuperstarHubController>() : nullptr;
        if (hub) {
            hub->SpawnWrestler2dSprite(*character);
        }
        return;
    }
    RosterFeatureHooks::EnsureInstalled();
    // Without a stand nothing is spawned, but the look that OnClick has just put on stays on the
    // racer.
    if (RosterFeatureHooks::standExists && RosterFeatureHooks::standExists()) {
        RosterFeatureHooks::enterStand(character, [](Engine::GameObject*) {});
    }
}

void RosterSkinSelectTileScript::OnClick() {
    // A click on the look already worn does nothing. OnPresentationFinished has to allow for this
    // when a skin to be selected is being previewed already.
    if (!wrestler || !skinVisual || wrestler->EquipedSkinVisual == skinVisual) {
        return;
    }
    // A racer whose skins are locked is turned away before anything has changed, so there is no
    // preview to undo.
    if (wrestler->IsSkinLocked) {
        ShowMessage(Loc("!!SKINS_SUPERSTAR_LOCKED_TITLE"), Loc("!!SKINS_SUPERSTAR_LOCKED_BODY"));
        return;
    }
    PlayTween(onClickTween);
    PlayTween(shimmerTween);
    // Must happen before the callback below, because OnSkinSelected reads the racer's worn look to
    // decide what to send. If the server refuses it, RestoreSkinToOriginal takes it off when the
    // screen closes.
    wrestler->EquipSkin(skinVisual->ID());
    Engine::Journey::Log("skin preview " + wrestler->ID + " " + LookName(*wrestler, skinVisual));
    SpawnWrestlerModel(wrestler);
    if (onSelectedCallback) {
        onSelectedCallback(this);
    }
}

void RosterSkinSelectTileScript::OnClickUnavailable() {
    if (!wrestler || !skinVisual) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("mode", SkinModalController::Mode::Unavailable);
    info->Add("wrestler", wrestler);
    info->Add("skinVisual", skinVisual);
    info->Add("skinDesc", Loc("!!SKINS_UNAVAILABLE"));
    QueuePush(SkinModalController::kShortName, std::move(info));
}

std::string RosterSkinSelectTileScript::LootRedirectText() const {
    // The tile holds the event's row id; the player reads the event's localised name.
    const GachaEventData* event = GachaEventDataManager::HasInstance() && !getInLootEvent.empty()
                                      ? GachaEventDataManager::Instance().GetData(getInLootEvent, true)
                                      : nullptr;
    std::string desc = Loc("!!SKINS_LOOT_REDIRECT");
    // Without an event row the placeholder is replaced by nothing, so the player does not see the
    // raw tag.
    Engine::ReplaceAll(desc, "<gacha>", event ? Loc(event->Name()) : std::string());
    return desc;
}

void RosterSkinSelectTileScript::OnClickLoot() {
    if (!wrestler || !skinVisual) {
        return;
    }
    const std::string desc = LootRedirectText();
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("mode", SkinModalController::Mode::Loot);
    info->Add("wrestler", wrestler);
    info->Add("skinVisual", skinVisual);
    info->Add("skinDesc", desc);
    // The cast makes the stored type a plain Component pointer and not the tile's own. A reader
    // has to ask for the type that was stored.
    info->Add("skinSelectTile", static_cast<Engine::Component*>(this));
    QueuePush(SkinModalController::kShortName, std::move(info));
}

int RosterSkinSelectTileScript::OwnedOfCost() const {
    // 0 stands for a skin without a currency as well as for an empty balance.
    return skin && skin->Currency ? Balance(skin->Currency->ID()) : 0;
}

void RosterSkinSelectTileScript::OnClickUnlock() {
    // A click that arrives once the tile has left the Purchasable state is dropped.
    if (buttonState != ButtonState::Purchasable || !skin || !skin->Currency || !wrestler) {
        return;
    }
    // Read once, so the chosen step and the shortfall offered below rest on the same balance. With
    // a cost of 500 and 320 owned, the pack offer is asked to cover 180.
    const int owned = OwnedOfCost();
    switch (SkinSelect::UnlockStepFor(skin->Currency, owned, skin->Cost)) {
    case SkinSelect::UnlockStep::Confirm: {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("mode", SkinModalController::Mode::Purchase);
        info->Add("wrestler", wrestler);
        info->Add("skinVisual", skinVisual);
        info->Add("skinCurrencyIcon", skin->Currency->IconTexture());
        // The price goes along as the tile draws it, which for shards includes the balance. The
        // bare cost serves when the tile has no price label.
        info->Add("skinCost", unlockCost ? unlockCost->text() : std::to_string(skin->Cost));
        info->Add("skinSelectTile", static_cast<Engine::Component*>(this));
        QueuePush(SkinModalController::kShortName, std::move(info));
        break;
    }
    case SkinSelect::UnlockStep::SkinShardUpsell: {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add("cost", skin->Cost);
        info->Add("isPremium", SkinSelect::IsPremiumShard(skin->Currency->ID()));
        QueuePush(SkinUpsellController::kShortName, std::move(info));
        break;
    }
    case SkinSelect::UnlockStep::CashPackOffer: {
        // The packs that cover the gems short; once bought, the unlock goes on.
        std::string action = OrvCore::OrvLocalization::Get("!!CURRENCY_CASH_FACTION_TOKEN_PURCHASE");
        Engine::ReplaceAll(action, "<currency>", skin->Currency->CurrencyName());
        Engine::Ref<RosterSkinSelectTileScript> self(this);
        StorePackOfferPopup::ShowCashPackOffer(
            skin->Cost - owned, action,
            [self] {
                if (self) {
                    // Goes straight to the purchase, without the confirming modal and without
                    // reading the local balance again. The reply tells whether it went through.
                    self->OnClickUnlockConfirmed();
                }
            },
            StorePackOfferPopup::ProposalContext{"roster", QFAnalyticsManager::ProposalContext::descPurchaseSkin},
            nullptr);
        break;
    }
    case SkinSelect::UnlockStep::NotEnoughSoftCurrency:
        CurrencyPrompts::ShowNotEnoughSoftCurrency(OrvCore::OrvLocalization::Get("!!NEED_MONEY_DESCRIPTION"),
                                                   skin->Cost, true,
                                                   OrvCore::OrvLocalization::Get("!!NEED_MONEY_TITLE"));
        break;
    case SkinSelect::UnlockStep::Nothing:
        break;
    }
}

void RosterSkinSelectTileScript::OnClickUnlockConfirmed() {
    if (!skin || !skin->Currency) {
        return;
    }
    // The currency, cost and id are copied out because the tile may be gone, or hold another look,
    // by the time the reply arrives.
    const std::string currency = skin->Currency->ID();
    const int cost = skin->Cost;
    const std::string skinID = skin->ID();
    Engine::Ref<RosterSkinSelectTileScript> self(this);
    auto done = [self, currency, cost, skinID](bool success) {
        if (!success) {
            Engine::Debug::LogWarning("skin unlock " + skinID + " refused");
            return;
        }
        // The amount told is what was asked; what was charged is the balance the server sent.
        Engine::Journey::Log("skin unlock " + skinID + " " + currency + ":" + std::to_string(cost));
        // The purchase is logged even when the tile no longer exists; only the step that leads
        // back to the screen needs it.
        if (self) {
            self->PurchaseItemCallback(true);
        }
    };
    if (Purchase()) {
        Purchase()(currency, cost, skinID, std::move(done));
    }
}

void RosterSkinSelectTileScript::PurchaseItemCallback(bool success) {
    // The tile does not redraw itself here. A new mark reaches it through its subscription, and
    // the screen's callback starts the unlock presentation.
    if (success && onPurchasedCallback) {
        onPurchasedCallback(this);
    }
}

void RosterSkinSelectTileScript::OnClickLootConfirmed() {
    if (getInLootEvent.empty()) {
        return;
    }
    // Details already at hand spare the request, and both ways end in OnGetGachaDetails.
    if (GachaManager::Exist(getInLootEvent)) {
        OnGetGachaDetails(true);
        return;
    }
    Engine::Ref<RosterSkinSelectTileScript> self(this);
    GachaManager::GetGachaDetails([self](bool success) {
        if (self) {
            self->OnGetGachaDetails(success);
        }
    });
}

void RosterSkinSelectTileScript::OnGetGachaDetails(bool success) {
    // A successful fetch need not contain this tile's event, so the event is looked up again and
    // nothing opens when it is absent.
    const GachaDetailInfo* details = success ? GachaManager::Exist(getInLootEvent) : nullptr;
    if (!details) {
        return;
    }
    Engine::Journey::Log("skin loot " + (skin ? skin->ID() : std::string()) + " " + getInLootEvent);
    // The skin's loot event opens through the link walk, from the home down to its screen.
    if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
        // The target is set before the walk is started.
        links->JumpToGacha(details->ID);
        links->StartDeepLinkJump(true);
    }
}

void RosterSkinSelectTileScript::ContinueShimmer() {
    const float delay = Engine::Random::Range(minDelay, maxDelay);
    // The handle is kept because Update reads it to tell whether a round is already under way.
    shimmerCo = StartRoutine(ShimmerRoutine(delay), "Shimmer");
    UpdateButtonScale();
}

void RosterSkinSelectTileScript::StopShimmering() {
    StopRoutine(shimmerCo);
    shimmerCo = {};
    UpdateButtonScale();
}

Engine::Routine RosterSkinSelectTileScript::ShimmerRoutine(float startDelay) {
    co_await Engine::WaitForSeconds{startDelay};
    // The selection may have changed during a wait, so it is tested again after each one.
    if (!selected_) {
        co_return;
    }
    PlayTween(shimmerTween);
    co_await Engine::WaitForSeconds{0.333f};
    if (selected_) {
        // The routine ends by starting its successor and storing the new handle, so Update finds a
        // running round and does not begin a second one beside it.
        shimmerCo = StartRoutine(ShimmerRoutine(Engine::Random::Range(minDelay, maxDelay)), "Shimmer");
    }
}

void RosterSkinSelectTileScript::Update() {
    // Compares the selection with the running routine every frame: a selected tile without a round
    // starts one, and an unselected tile with a round stops it. That is why SetSelected need not
    // deal with the shimmer.
    if (selected_ && !shimmerCo.IsRunning()) {
        ContinueShimmer();
    } else if (!selected_ && shimmerCo.IsRunning()) {
        StopShimmering();
    }
    // The balance may change while the screen is open; the cost's colour follows it.
    if (buttonState == ButtonState::Purchasable && skin && skin->Currency &&
        skin->Currency->CurrencyCategory() == CurrencyCategoryEnum::SkinShardToken) {
        UIUtils::SetText(unlockCost, UpdateUnlockCostInSkinCurrency());
    }
}

void RosterSkinSelectTileScript::CancelSkinImageLoad() {
    if (skinImageLoadId > 0 && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->StopLoadResourceCoroutine(skinImageLoadId);
    }
    // -1 means no load, so a second cancel in a row stops nothing.
    skinImageLoadId = -1;
}

void RosterSkinSelectTileScript::Reset() {
    CancelSkinImageLoad();
    // Has to run while skin still holds the old row, because the manager files its subscriptions
    // under the skin's id. With skin cleared first, the old callback would stay registered.
    if (stackToken_ && skin && NewSkinsStackManager::HasInstance()) {
        NewSkinsStackManager::Instance()->UnsubscribeFromChanged(skin->ID(), stackToken_);
    }
    stackToken_ = 0;
    onSelectedCallback = nullptr;
    onPurchasedCallback = nullptr;
    skin = nullptr;
    // The racer, the look and the button state are left as they were; Populate sets them anew.
    getInLootEvent.clear();
}

void RosterSkinSelectTileScript::OnDestroy() {
    // Ends the subscription and any running picture load, which would otherwise go on after the
    // tile is gone.
    Reset();
}

// ---- the boost row ------------------------------------------------------------------------------

void RosterSkinSelectBoostTileScript::Populate(const std::string& boostID, int skinCount, int skinRequirement,
                                               bool isLast) {
    // Kept as a field and not only drawn: the screen counts the active rows before and after an
    // unlock to see whether the boosts have changed.
    isActive = SkinSelect::BoostActive(skinCount, skinRequirement);
    UIUtils::SetText(boostStatus, Loc(isActive ? "!!SKINS_ACTIVE" : "!!SKINS_REQUIRES"));
    if (boostStatus) {
        boostStatus->SetColor(Engine::Color::white());
    }
    UIUtils::SetText(boostStatusCount, std::to_string(skinRequirement));
    if (boostStatusCount) {
        boostStatusCount->SetColor(boostTextColor());
    }
    const BoostData* row =
        BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(boostID, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("DATA ERROR: db_SkinBoosts names boost '" + boostID +
                                "', which the boost table lacks; its row shows no description");
    }
    // A boost id without a row leaves the description empty, but the line keeps its status and its
    // required count, so the list still has one line for each table row.
    UIUtils::SetText(boostDescription, row ? BuffData(*row).Desc : std::string());
    if (boostDescription) {
        boostDescription->SetColor(boostDescriptionColor());
    }
    UIUtils::SetShown(divLine, !isLast);
}

// ---- the screen ---------------------------------------------------------------------------------

RosterSkinSelectController::SetSkinHook& RosterSkinSelectController::SendSetSkin() {
    // Replaceable in the same way as the tile's purchase sender; SetSkin does nothing while it is
    // empty.
    static SetSkinHook hook = &SendSetSkinToServer;
    return hook;
}

void RosterSkinSelectController::Show(std::shared_ptr<CharacterItem> wrestler) {
    auto info = std::make_shared<ScreenInfo>();
    // PushRoutine reads this key back as a shared pointer to a CharacterItem, so the key and the
    // type must stay the same in both places.
    info->Add("wrestler", std::move(wrestler));
    QueuePush(kShortName, std::move(info));
}

RosterSkinSelectController* RosterSkinSelectController::Current() {
    if (!UIManager::HasInstance()) {
        return nullptr;
    }
    return UIManager::Instance()->GetScreen<RosterSkinSelectController>();
}

void RosterSkinSelectController::Setup() {
    // The templates stay hidden as patterns. Each copy made from them is switched on by itself.
    UIUtils::SetShown(skinTileTemplate, false);
    UIUtils::SetShown(skinBoostTemplate, false);
}

Engine::Routine RosterSkinSelectController::PushRoutine(InfoPtr info) {
    try {
        currentWrestler = info ? info->TryGet<std::shared_ptr<CharacterItem>>("wrestler") : nullptr;
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(kShortName) + " pushed with a \"wrestler\" that is not a racer");
    }
    if (currentWrestler) {
        // Taken before a tile can be clicked, as this is the look to go back to until the server
        // confirms another.
        originalSkinVisualID = WornLookID(*currentWrestler);
        PopulateSkinOwned(*currentWrestler);
        PopulateSkinSelectScroller(currentWrestler);
        PopulateSkinBoostScroller(*currentWrestler);
        // Logged after the three populating calls, because it reads the owned text and the boost
        // rows they have just produced.
        Engine::Journey::Log("skin screen " + currentWrestler->ID + " wearing " +
                             LookName(*currentWrestler, currentWrestler->EquipedSkinVisual) + " owned " +
                             (skinsOwned ? skinsOwned->text() : std::string()) + " boosts " +
                             std::to_string(GetActiveSkinBoostInDisplay()) + "/" +
                             std::to_string(skinBoostTiles.size()));
    } else {
        Engine::Debug::LogError(std::string(kShortName) + " pushed without a racer: shown empty");
    }
    UIUtils::SetText(skinBoostButtonLabel, Loc("!!SKINS_VIEW_BOOSTS"));
    // Hidden first, so that ShowSkinBoosts below finds the rows not shown and really opens the
    // list instead of returning early.
    UIUtils::SetShown(skinBoostScrollView, false);
    // A presentation still owed from earlier starts on entry. It is flagged as automatic, and the
    // skin it shows is not selected afterwards.
    const bool started = currentWrestler && TryStartUnlockSequence(false, true);
    if (!skinBoostTiles.empty()) {
        UIUtils::SetInteractable(skinBoostButton, true);
        // The list does not open by itself when a presentation is about to come up.
        // OnPresentationFinished opens it later if the number of active boosts has changed.
        ShowSkinBoosts(!started, true);
    } else {
        // The disabled button is also the signal for OnClickNoBoosts to explain that there are no
        // boosts.
        UIUtils::SetInteractable(skinBoostButton, false);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine RosterSkinSelectController::PopRoutine() {
    // Takes off a look that the server has not confirmed by now.
    RestoreSkinToOriginal();
    co_await UIScreen::PopRoutine();
}

void RosterSkinSelectController::OnDestroy() {
    // The flag tells whether poppedToken_ belongs to a live subscription, so a screen that never
    // started a presentation unsubscribes nothing.
    if (subscribedToPops_ && UIManager::HasInstance()) {
        UIManager::Instance()->onScreenPopped.Unsubscribe(poppedToken_);
    }
    subscribedToPops_ = false;
}

void RosterSkinSelectController::PopulateSkinOwned(const CharacterItem& wrestler) {
    const int rows = SkinDataManager::HasInstance()
                         ? int(SkinDataManager::Instance().FindAll(wrestler.SSGroupID).size())
                         : 0;
    // The owned number comes from the racer and the total from the skin table's rows for the
    // racer's group. Without the table the total is 0.
    UIUtils::SetText(skinsOwned, SkinSelect::OwnedText(int(wrestler.acquiredSkinIDs.size()), rows));
}

void RosterSkinSelectController::PopulateSkinSelectScroller(const std::shared_ptr<CharacterItem>& wrestler) {
    // This refers to one of the tiles about to be destroyed; the loop below sets it again from the
    // look being worn.
    lastClickedSkinSelectTile.Reset();
    for (auto& tile : skinSelectTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    skinSelectTiles.clear();
    const SSGroupData* group = wrestler ? GroupOf(*wrestler) : nullptr;
    if (!group || !skinTileTemplate || !skinTileContainer) {
        return;
    }
    Engine::Ref<RosterSkinSelectController> self(this);
    const auto selected = [self](RosterSkinSelectTileScript* tile) {
        if (self) {
            self->OnSkinSelected(tile);
        }
    };
    const auto purchased = [self](RosterSkinSelectTileScript* tile) {
        if (self) {
            self->OnSkinPurchased(tile);
        }
    };
    const std::vector<SkinVisualData*> looks = SkinSelect::SortedLooks(group->SkinVisuals);
    const auto* templateRect = dynamic_cast<const Engine::RectTransform*>(skinTileTemplate->transform());
    const float step = templateRect ? templateRect->sizeDelta().x + 20 : 300;
    // Centres the row on 0. A template 280 wide gives a step of 300, so three looks sit at -300, 0
    // and 300, and two sit at -150 and 150.
    const float first = -step * float(looks.size() - 1) / 2;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        auto* tile = ScenicExtensions::InstantiateAsChild(skinTileContainer->transform(), skinTileTemplate.Get());
        if (!tile) {
            continue;
        }
        tile->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(tile->transform())) {
            rect->SetAnchoredPosition({first + step * float(i), 0});
        }
        // Has to come before the scaling below, because it settles the button state on which the
        // scale depends.
        tile->Populate(wrestler, looks[i], selected, purchased);
        const bool worn = looks[i] == wrestler->EquipedSkinVisual;
        tile->SetSelected(worn);
        tile->UpdateButtonScale();
        if (worn) {
            // Recorded as if it had been clicked, so that the first click on another tile knows
            // which one to deselect.
            lastClickedSkinSelectTile.Reset(tile);
            std::string name = Loc("!!SKINS_CURRENT");
            Engine::ReplaceAll(name, "<gear_name>", looks[i]->SkinName());
            UIUtils::SetText(currentEquippedSkinName, name);
        }
        skinSelectTiles.emplace_back(tile);
    }
}

void RosterSkinSelectController::PopulateSkinBoostScroller(const CharacterItem& wrestler) {
    for (auto& tile : skinBoostTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    skinBoostTiles.clear();
    const SSGroupData* group = GroupOf(wrestler);
    if (!group || !skinBoostTemplate || !skinBoostContainer || !SkinBoostsDataManager::HasInstance()) {
        return;
    }
    const std::vector<SkinBoostsData*> rows =
        SkinBoostsDataManager::Instance().GetBoostsOfGivenBoostGroupID(group->SkinBoostGroupID);
    const int owned = SkinDataManager::OwnedSkinCount(int(wrestler.acquiredSkinIDs.size()));
    const auto* templateRect = dynamic_cast<const Engine::RectTransform*>(skinBoostTemplate->transform());
    const float rowHeight = templateRect ? templateRect->sizeDelta().y : 80;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* tile = ScenicExtensions::InstantiateAsChild(skinBoostContainer->transform(), skinBoostTemplate.Get());
        if (!tile) {
            continue;
        }
        tile->gameObject()->SetActive(true);
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(tile->transform())) {
            // The offset points to the middle of the row: with rows 80 high, the first sits at -40
            // and the second at -120.
            rect->SetAnchoredPosition({0, -rowHeight * (float(i) + 0.5f)});
        }
        tile->Populate(rows[i]->BoostID, owned, rows[i]->SkinCount, i + 1 == rows.size());
        skinBoostTiles.emplace_back(tile);
    }
    if (auto* content = dynamic_cast<Engine::RectTransform*>(skinBoostContainer->transform())) {
        // The container takes the height of all rows together, 240 for three rows of 80, and
        // ManagedUpdate sizes the visible view from it.
        content->SetSizeDelta({content->sizeDelta().x, rowHeight * float(rows.size())});
    }
}

int RosterSkinSelectController::GetActiveSkinBoostInDisplay() const {
    return int(std::count_if(skinBoostTiles.begin(), skinBoostTiles.end(),
                             [](const auto& tile) { return tile && tile->isActive; }));
}

bool RosterSkinSelectController::BoostListShown() const {
    return skinBoostScrollView && skinBoostScrollView->activeSelf();
}

// Showing and hiding go by the rows' container, the part the player reads; the boost button
// goes by the scroll view around it.
bool RosterSkinSelectController::BoostRowsShown() const {
    // activeInHierarchy also looks at the parents, so hiding the scroll view is enough to make
    // this false while the container's own flag stays on.
    return skinBoostContainer && skinBoostContainer->activeInHierarchy();
}

bool RosterSkinSelectController::TryStartUnlockSequence(bool selectUnlockedSkin, bool isAutoUnlock) {
    if (!currentWrestler || !NewSkinsStackManager::HasInstance()) {
        return false;
    }
    // Kept in a field because the first of these ids is the one selected once the presentation is
    // over.
    unlockSkinIDs = NewSkinsStackManager::Instance()->GetSkinIDsForUnlockPresentation(currentWrestler->SSGroupID);
    if (unlockSkinIDs.empty()) {
        return false;
    }
    selectAfterUnlock = selectUnlockedSkin;
    // Subscribed before the push, so the end of the presentation cannot be missed, and only once,
    // even if a second sequence starts before the first has ended.
    if (UIManager::HasInstance() && !subscribedToPops_) {
        Engine::Ref<RosterSkinSelectController> self(this);
        poppedToken_ = UIManager::Instance()->onScreenPopped.Subscribe([self](UIScreen* screen) {
            if (self) {
                self->OnPresentationFinished(screen);
            }
        });
        subscribedToPops_ = true;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add("skinIDs", unlockSkinIDs);
    info->Add("isAuto", isAutoUnlock);
    QueuePush(SkinUnlockPresentationController::kShortName, std::move(info));
    return true;
}

void RosterSkinSelectController::OnPresentationFinished(UIScreen* screen) {
    // The event reports the popping of other screens too; the subscription is kept until the
    // presentation itself goes.
    if (!dynamic_cast<SkinUnlockPresentationController*>(screen)) {
        return;
    }
    if (subscribedToPops_ && UIManager::HasInstance()) {
        UIManager::Instance()->onScreenPopped.Unsubscribe(poppedToken_);
    }
    subscribedToPops_ = false;
    if (!currentWrestler) {
        return;
    }
    PopulateSkinOwned(*currentWrestler);
    // Counted from the drawn rows, so it must be read before they are rebuilt in the next step.
    const int activeBefore = GetActiveSkinBoostInDisplay();
    PopulateSkinBoostScroller(*currentWrestler);
    // A tile's state follows its mark; its owned list may have changed with the unlock.
    for (auto& tile : skinSelectTiles) {
        if (tile && tile->skin && NewSkinsStackManager::HasInstance()) {
            // Works out only the button state; the lock and badge icons follow the tile's own
            // subscription. The default look has no skin row and is skipped.
            tile->UpdateSkinSelectState(NewSkinsStackManager::Instance()->GetStackType(tile->skin->ID()));
        }
    }
    if (GetActiveSkinBoostInDisplay() != activeBefore) {
        ShowSkinBoosts(true, true);
    }
    if (!selectAfterUnlock || unlockSkinIDs.empty()) {
        return;
    }
    const std::string first = unlockSkinIDs.front();
    const SkinData* skin = SkinDataManager::HasInstance() ? SkinDataManager::Instance().GetData(first, true) : nullptr;
    const SkinVisualData* look = skin ? skin->FindSkinVisual() : nullptr;
    // When the bought look is already on as a preview, the tile's OnClick would return at once, so
    // the choice is sent directly.
    if (look && currentWrestler->EquipedSkinVisual == look) {
        SetSkin(first);
    } else if (look) {
        for (auto& tile : skinSelectTiles) {
            if (tile && tile->skinVisual == look) {
                // Takes the same way as a click by the player, with the check for a locked racer,
                // the preview, the deselecting of the former tile and the request.
                tile->OnClick();
                break;
            }
        }
    }
    // The skin modal may still be on the stack below the presentation, so the screens above this
    // one are popped.
    if (UIManager::HasInstance() && UIManager::Instance()->GetScreen(SkinModalController::kShortName)) {
        UIManager::Instance()->QueuePopToScreen<RosterSkinSelectController>();
    }
}

void RosterSkinSelectController::OnSkinSelected(RosterSkinSelectTileScript* tile) {
    if (!tile || !currentWrestler) {
        return;
    }
    // Skipped when the same tile is chosen again, which simply stays selected.
    if (lastClickedSkinSelectTile && lastClickedSkinSelectTile.Get() != tile) {
        lastClickedSkinSelectTile->SetSelected(false);
        lastClickedSkinSelectTile->UpdateButtonScale();
    }
    lastClickedSkinSelectTile.Reset(tile);
    tile->SetSelected(true);
    tile->UpdateButtonScale();
    std::string name = Loc("!!SKINS_CURRENT");
    Engine::ReplaceAll(name, "<gear_name>", tile->skinVisual ? tile->skinVisual->SkinName() : std::string());
    UIUtils::SetText(currentEquippedSkinName, name);

    const SSGroupData* group = GroupOf(*currentWrestler);
    if (group && currentWrestler->EquipedSkinVisual == group->DefaultSkinData()) {
        // The default look is sent as no skin id. It is handled before the row lookup, so a
        // default look without a row is not reported as an error.
        SetSkin(std::nullopt);
        return;
    }
    const SkinData* skin = SkinOfLook(currentWrestler->EquipedSkinVisual);
    // Nothing is sent for such a look. It stays on as a preview until the screen closes.
    if (!skin) {
        Engine::Debug::LogError("Skin visual " + WornLookID(*currentWrestler) +
                                " is not a default and doesn't have skin data");
        return;
    }
    if (NewSkinsStackManager::HasInstance()) {
        // Choosing a skin ends its new mark without waiting for the reply, so the mark stays gone
        // even if the server refuses. The tile hears of it through its subscription and redraws.
        NewSkinsStackManager::Instance()->Remove(skin->ID());
    }
    SetSkin(skin->ID());
}

void RosterSkinSelectController::OnSkinPurchased(RosterSkinSelectTileScript*) {
    // The boost list is put away before the presentation of the bought skin, which, unlike the one
    // on entry, selects the skin when it ends.
    ShowSkinBoosts(false, false);
    TryStartUnlockSequence(true, false);
}

void RosterSkinSelectController::SetSkin(const std::optional<std::string>& skinID) {
    if (!currentWrestler || !SendSetSkin()) {
        return;
    }
    Engine::Ref<RosterSkinSelectController> self(this);
    const std::string id = currentWrestler->ID;
    const std::string named = skinID.value_or("default");
    // Held weakly, so a pending request does not keep the racer alive, yet a racer that still
    // exists gets its record updated even after the screen has gone.
    std::weak_ptr<CharacterItem> wrestler = currentWrestler;
    SendSetSkin()(*currentWrestler, skinID, [self, id, named, wrestler, skinID](bool success) {
        if (success) {
            // The reply only confirms; the racer's record keeps the skin the server now holds.
            if (auto held = wrestler.lock()) {
                // The default look is recorded as an empty id.
                held->SkinID = skinID.value_or(std::string());
            }
            Engine::Journey::Log("skin set " + id + " " + named);
        }
        if (self) {
            self->SetSkinCallback(success);
        }
    });
}

void RosterSkinSelectController::SetSkinCallback(bool success) {
    if (success && currentWrestler) {
        // The confirmed look becomes the one RestoreSkinToOriginal goes back to. After a refusal
        // the earlier one stays in force.
        originalSkinVisualID = WornLookID(*currentWrestler);
    }
}

void RosterSkinSelectController::RestoreSkinToOriginal() {
    if (!currentWrestler || WornLookID(*currentWrestler) == originalSkinVisualID) {
        return;
    }
    // Only the racer in memory changes; no request goes out, because the server has not confirmed
    // the previewed look.
    currentWrestler->EquipSkin(originalSkinVisualID);
    Engine::Journey::Log("skin preview " + currentWrestler->ID + " " +
                         LookName(*currentWrestler, currentWrestler->EquipedSkinVisual) + " restored");
}

void RosterSkinSelectController::ShowSkinBoosts(bool isShown, bool autoShowing) {
    // Any waiting automatic hide is cancelled first, so an old timer cannot close a list that was
    // opened since. Asking to show a list that is already open therefore leaves it open with no
    // timer.
    StopRoutine(hideBoostCoroutine);
    hideBoostCoroutine = {};
    if (isShown) {
        if (BoostRowsShown()) {
            return;
        }
        UIUtils::SetText(skinBoostButtonLabel, Loc("!!SKINS_HIDE_BOOSTS"));
        UIUtils::SetShown(skinBoostScrollView, true);
        // Both objects are switched on because BoostRowsShown needs the container and all its
        // parents active.
        UIUtils::SetShown(skinBoostContainer, true);
        if (autoShowing) {
            // Only a list that opened by itself closes by itself; one opened through the button
            // stays until it is hidden.
            hideBoostCoroutine = StartRoutine(HideBoostsAfter(showBoostDuration), "HideBoosts");
        }
        PlayTween(showBoostListTween);
        return;
    }
    if (!BoostRowsShown()) {
        return;
    }
    UIUtils::SetText(skinBoostButtonLabel, Loc("!!SKINS_VIEW_BOOSTS"));
    PlayTween(hideBoostListTween);
    UIUtils::SetShown(skinBoostScrollView, false);
}

Engine::Routine RosterSkinSelectController::HideBoostsAfter(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Cleared before the call, because ShowSkinBoosts stops whatever routine this handle names,
    // and that would be the one now running.
    hideBoostCoroutine = {};
    ShowSkinBoosts(false, false);
}

void RosterSkinSelectController::ManagedUpdate() {
    if (!skinBoostScrollView || !skinBoostContainer) {
        return;
    }
    auto* view = dynamic_cast<Engine::RectTransform*>(skinBoostScrollView->transform());
    const auto* content = dynamic_cast<const Engine::RectTransform*>(skinBoostContainer->transform());
    if (!view || !content) {
        return;
    }
    const float h = content->sizeDelta().y;
    // The view follows the rows up to a cap and adds 45 on top. Rows 160 high in all give a view
    // of 205, provided the cap is not lower than 160.
    view->SetSizeDelta({view->sizeDelta().x, (h < maxBoostListHeight ? h : maxBoostListHeight) + 45});
}

void RosterSkinSelectController::OnClickBack() {
    // While the info panels are hidden, going back only brings them in again; it takes a second
    // press to close the screen.
    if (!mShowInfoUI) {
        OnClickViewMode();
        return;
    }
    PlayTween(HideViewModeButtonTween);
    CloseScreen();
}

void RosterSkinSelectController::OnClickViewMode() {
    mShowInfoUI = !mShowInfoUI;
    if (mShowInfoUI) {
        PlayTween(ShowInfoTween);
        PlayTween(HideViewModeTween);
    } else {
        PlayTween(HideInfoTween);
        PlayTween(ShowViewModeTween);
    }
}

void RosterSkinSelectController::OnClickInfo() {
    if (UIToolTipController::HasInstance() && skinInfoTarget) {
        UIToolTipController::Instance()->Show(skinInfoTarget.Get(),
                                              std::make_shared<UIToolTipController::Config>(skinInfoConfig),
                                              Loc("!!SKINS_INFO"));
    }
}

void RosterSkinSelectController::OnClickBoosts() {
    // Without the automatic flag no timer is started, and one still running from an automatic
    // opening is cancelled.
    ShowSkinBoosts(!BoostListShown(), false);
}

void RosterSkinSelectController::OnClickNoBoosts() {
    // Speaks up only while the button is disabled, which PushRoutine does for a racer without
    // boost rows.
    if (skinBoostButton && !skinBoostButton->interactable() && UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(skinBoostButton->gameObject(),
                                              std::make_shared<UIToolTipController::Config>(noBoostsConfig),
                                              Loc("!!SKIN_NO_BOOSTS"));
    }
}
