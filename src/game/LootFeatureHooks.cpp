// The roster and store pieces that fill loot/'s slots; part of the composition root because it
// names them.
#include "loot/LootFeatureHooks.h"

#include <memory>

#include "city/InventoryModalsScript.h"
#include "engine/objects/GameObject.h"
#include "gear/economy/RewardEntry.h"
#include "home/MainMenuController.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/posters/PosterManagementController.h"
#include "roster/posters/PosterTiles.h"
#include "roster/promote/ActivatePromoteController.h"
#include "roster/skins/SkinTileScript.h"
#include "roster/tiles/ItemManager.h"
#include "session/tiles/RewardTiles.h"
#include "store/FindItemController.h"
#include "store/StoreMain.h"
#include "store/StorePackOfferPopup.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

// Fills each slot with a function that captures nothing and looks up its screen or manager when
// called. Install can therefore run before those screens exist, and running it again just puts the
// same functions back. It must run before loot code calls a slot.
void LootFeatureHooks::Install() {
    // The roster.
    refreshRosterInventory = [] {
        // Reaches the inventory only while it is the active tab of the roster hub. It is flagged
        // for a refresh rather than rebuilt on the spot.
        if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
            inventory->FlagForFullRefresh();
        }
    };
    pushPosterScreen = [](std::shared_ptr<UIScreen::ScreenInfo> info, const std::string& lootId) {
        // The loot id has to be added before the push, which moves info away. Without an id the
        // key is left out altogether, so the poster screen can tell the two cases apart.
        if (!lootId.empty()) {
            info->Add(PosterManagementController::KEY_LOOT_ID, lootId);
        }
        UIManager::Instance()->QueuePush(PosterManagementController::PREFAB_NAME, std::move(info));
    };
    showPosterDetails = [](PosterData* poster) { PosterManagementController::ShowPosterDetailsPopup(poster); };
    showActivatePromote = [](ActivatePromoteMode mode, const std::string& wrestlerID) {
        return ActivatePromoteController::Show(mode, wrestlerID);
    };
    populatePosterPanel = [](Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward,
                             PosterTileMode mode) -> Engine::GameObject* {
        // An ItemManager found in the scene counts even if it is not registered as the instance
        // yet. Only when both checks fail is the result null, and the caller gets no tile.
        if (!ItemManager::HasInstance() && !Engine::FindObjectOfType<ItemManager>()) {
            return nullptr;
        }
        return ItemManager::Instance()->PopulateItemPanel(parent, reward, mode, CurrencyTileScript::TileMode::WithoutAmount,
                                                          true, false);
    };
    // Same path as populatePosterPanel, but with the poster mode fixed to DisplayOnly because a
    // skin reward has no mode of its own to pass.
    populateSkinTile = [](Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward) -> Engine::GameObject* {
        if (!ItemManager::HasInstance() && !Engine::FindObjectOfType<ItemManager>()) {
            return nullptr;
        }
        return ItemManager::Instance()->PopulateItemPanel(parent, reward, PosterTileMode::DisplayOnly,
                                                          CurrencyTileScript::TileMode::WithoutAmount, true, false);
    };
    // The effect decides which component is looked for. A tile without that component ignores the
    // effect, but the tile pointer itself must not be null.
    playTileEffect = [](Engine::GameObject* tile, TileEffect effect) {
        // There is no default case, so a new TileEffect does nothing until it is given a case
        // here.
        switch (effect) {
        case TileEffect::SkinDuplicate:
        case TileEffect::SkinFlipOver:
        case TileEffect::SkinConvertedToCurrency:
            // The skin script is expected on the tile object itself, while the poster script below
            // may sit deeper in the tile.
            if (auto* skin = tile->GetComponent<SkinTileScript>()) {
                if (effect == TileEffect::SkinDuplicate) {
                    skin->PlayDuplicateTweens();
                } else if (effect == TileEffect::SkinFlipOver) {
                    skin->PlayDuplicateFlipOverTweens();
                } else {
                    skin->ShowConvertedToCurrency();
                }
            }
            break;
        case TileEffect::PosterPrepReveal:
        case TileEffect::PosterShowReveal:
            // The search takes in inactive children, so a poster that is hidden before its reveal
            // is still found.
            if (auto* poster = tile->GetComponentInChildren<PosterTileScript>(true)) {
                if (effect == TileEffect::PosterPrepReveal) {
                    poster->PrepNewReveal();
                } else {
                    poster->ShowNewReveal();
                }
            }
            break;
        }
    };
    setPosterTileClick = [](Engine::GameObject* tile, std::function<void(PosterTileScript*)> callback) {
        if (auto* poster = tile->GetComponentInChildren<PosterTileScript>(true)) {
            // Assigned, not added: a new callback replaces the one the tile had.
            poster->OnClickCallback = std::move(callback);
        }
    };
    posterOfTile = [](PosterTileScript* tile) { return tile->GetPosterData(); };
    // A tap on a skin reward tile opens the item detail modal, with its buttons.
    SkinTileScript::showRewardModal = [](const RewardEntry& entry) {
        // The entry is passed by reference and may end with the tap, so the modal gets a shared
        // copy of its own.
        InventoryModalsScript::ShowReward(std::make_shared<RewardEntry>(entry), false);
    };

    // The store.
    updateStoreBadgeCount = [] { OffersDataManager::Instance().UpdateStoreBadgeCount(); };
    showCashPackOffer = [](int shortfall, const std::string& actionText, std::function<void()> action,
                           const std::string& where) {
        // The one where value fills both parts of the context: a where of shop gives the pair
        // shop, shop.
        StorePackOfferPopup::ShowCashPackOffer(shortfall, actionText, std::move(action),
                                               StorePackOfferPopup::ProposalContext{where, where}, nullptr);
    };
    upsellAndFind = [](const std::string& currencyID, int amount) {
        FindItemController::ShowUpsellAndFind(currencyID, amount, true, nullptr, true);
    };
    refreshStoreGrabBagTiles = [] {
        // Without a store screen there is nothing to redraw, and the call does nothing.
        if (StoreMain* store = StoreMain::GetStoreScreen()) {
            store->RefreshGrabBagTiles(true, true);
        }
    };
    advertRewardWait = [] { return QFAdsManager::GetAdvertAvailableRewardTime(); };
    showRewardedVideo = [](QFAdsPlacementType placement) {
        if (QFAdsManager* ads = QFAdsManager::Instance()) {
            ads->ShowRewardedVideo(placement);
        }
    };
    // Keep the returned token and give it to unsubscribeAdvertRewards. No value means there was no
    // ads manager: nothing was subscribed and earned will never be called.
    subscribeAdvertRewards = [](std::function<void()> earned) -> std::optional<Engine::SubscriptionToken> {
        if (QFAdsManager* ads = QFAdsManager::Instance()) {
            return ads->OnRewardsEarned.Subscribe(std::move(earned));
        }
        return std::nullopt;
    };
    unsubscribeAdvertRewards = [](Engine::SubscriptionToken token) {
        // Both arguments are false so that letting go of a subscription does not create an ads
        // manager just to unsubscribe from it.
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->OnRewardsEarned.Unsubscribe(token);
        }
    };
    runningContractDrops = []() -> std::optional<ContractDrops> {
        const std::optional<CashContracts::Contract>* contract = CashContracts::PlayerContract();
        // Two levels can be empty: the pointer may be null, or it may point to an optional without
        // a contract. Both mean that no contract is running.
        if (!contract || !*contract) {
            return std::nullopt;
        }
        const CashContracts::Contract& running = **contract;
        // Claimed drops first, scheduled drops second. With 3 claimed out of a schedule of 30 the
        // result is 3 and 30. If the contract's data is missing it is 3 and 0, so the total can be
        // smaller than the claimed count and must not be divided by unchecked.
        return ContractDrops{running.BagCountAlreadyClaimed,
                             running.data ? int(running.data->RewardsSchedule().size()) : 0};
    };
    claimContractDrop = [](std::function<void(bool succeeded)> done) {
        // The callback moves into the inner function, which may run after this one has returned.
        // Of the claimed drop only the success flag is passed on, and done must not be empty.
        CashContracts::ClaimDrop(
            [done = std::move(done)](const CashContracts::ClaimedDrop& drop) { done(drop.succeeded); });
    };
    showActiveContract = [] { CashContractDetailsController::ShowActive(true); };
    contractTestReveal = [] {
        // Without a main menu the answer is false, the same as with the test switch off.
        return MainMenuController::HasInstance() && MainMenuController::Instance()->TestRevealContract;
    };
}
