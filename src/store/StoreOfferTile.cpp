/*
 * Fills a store tile with either an offer or a bag, and keeps it current until it expires or is
 * removed. The two setups exclude each other: a filled offerID marks an offer, while a bag leaves
 * it empty and sets grabBagInfo instead. Update takes the offer's row again by id before it
 * touches the countdown, and a missing row or a passed end destroys the tile. The bonus tile shows
 * a single reward, and its click leads to poster details, a bag's contents or a loot popup,
 * depending on the reward.
 */
#include "store/StoreOfferTile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Resources.h"
#include "engine/util/Format.h"
#include "engine/util/Unicode.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "session/PlayerInfoScript.h"
#include "session/tutorial/TutorialHooks.h"
#include "store/StoreConfirmModals.h"
#include "store/StoreFeatureHooks.h"
#include "store/StoreMain.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

using OrvCore::OrvLocalization;

void StoreOfferTile::Setup(OnProcess process, OffersData* data, int idx, std::optional<Engine::DateTime> startdate,
                           std::optional<Engine::DateTime> enddate) {
    StoreTile::Setup(std::move(process), idx);
    offersData = data;
    // The id is the lasting link to the offer: RefreshOffer uses it to replace the offersData
    // pointer, which is only as good as its last lookup.
    offerID = data ? data->ID() : std::string();
    grabBagInfo.reset();
    startDate = startdate;
    endDate = enddate;
    const std::string title = data ? OrvLocalization::Get(data->Title()) : std::string();
    UIUtils::SetText(OfferTitle, title);
    UIUtils::SetText(OfferDescription, data ? OrvLocalization::Get(data->Description()) : std::string());
    // An offer is paid in real money, which this client does not sell: its button, which a bag's
    // price fills, names the offer it opens.
    UIUtils::SetText(PriceText, title);
    if (data && !data->StoreItemImage.empty()) {
        LoadPicture(MainBGImage.Get(), data->StoreItemImage);
    }
    const bool stockLine = data && data->ShouldShowStock();
    UIUtils::SetShown(LimitCountText, stockLine);
    if (stockLine) {
        // The current stock decides, not the maximum: 1 left of 5 gives the one-time text, 3 of 5
        // passes 3 and 5 to the format, and -2 of 5 passes 0 and 5.
        if (data->stock == 1) {
            UIUtils::SetText(LimitCountText, OrvLocalization::Get("!!STORE_ONE_TIME"));
        } else {
            // Never a negative stock on a tile.
            UIUtils::SetText(LimitCountText, Engine::Format(OrvLocalization::Get("!!STORE_STOCK_AVAILABLE"),
                                                            std::max(0, data->stock), data->stockMax));
        }
    }
    UpdateCountdownText();
    UpdateNewOfferStack();
    AttachIgnoreButtonInputToMainButton();
}

void StoreOfferTile::SetupGrabBag(OnProcess process, int idx, std::shared_ptr<GrabBagInfo> aGrabBagInfo) {
    StoreTile::Setup(std::move(process), idx);
    offersData = nullptr;
    // With an empty id RefreshOffer returns true without a lookup. A leftover id would bring the
    // old offer's row back on the next Update.
    offerID.clear();
    grabBagInfo = std::move(aGrabBagInfo);
    const GrabBagData* row = grabBagInfo ? grabBagInfo->data() : nullptr;
    if (!row) {
        return;
    }
    grabBagID = row->ID();
    if (!row->BackgroundTexture.empty()) {
        LoadPicture(MainBGImage.Get(), row->BackgroundTexture);
    }
    if (!row->BagTextureStore.empty()) {
        LoadPicture(GrabbagImage.Get(), row->BagTextureStore);
    }
    UIUtils::SetText(OfferTitle, row->DisplayName.empty()
                                     ? std::string()
                                     : Engine::Unicode::ToUpper(OrvLocalization::Get(row->DisplayName)));
    UIUtils::SetShown(OfferDescription, true);
    UIUtils::SetText(OfferDescription,
                     row->DescriptionStore.empty() ? std::string() : OrvLocalization::Get(row->DescriptionStore));
    UIUtils::SetText(PriceText, std::to_string(row->Cost));
    // With at least one unclaimed bag the tile gets no dates, so the countdown stays hidden and
    // the sale's end does not remove the tile. With none, the row's own sale window applies.
    if (grabBagInfo->unclaimedCount() < 1) {
        startDate = row->StartTime;
        endDate = row->EndTime;
    } else {
        startDate.reset();
        endDate.reset();
    }
    const bool limited = !row->HasUnlimitedStock();
    UIUtils::SetShown(LimitCountText, limited);
    if (limited) {
        UIUtils::SetText(LimitCountText,
                         OrvLocalization::Get("!!STORE_LIMIT") + " " + std::to_string(grabBagInfo->availableCount()));
    }
    if (CurrencyIcon && row->Curency && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(row->Curency->IconTexture(),
                                                                                 CurrencyIcon.Get(), {}, {}, false,
                                                                                 true, {}, 0.15f);
    }
    UpdateNewOfferStack();
    AttachIgnoreButtonInputToMainButton();
}

void StoreOfferTile::Update() {
    if (!RefreshOffer()) {
        return;
    }
    // Skipping the countdown also skips the removal of an expired tile, which happens inside
    // UpdateCountdownText.
    if (!bHideTimer) {
        UpdateCountdownText();
    }
}

// On false the tile's game object has been handed to Destroy and offersData is null, so callers
// must stop there. A bag tile passes at once and keeps its null offersData.
bool StoreOfferTile::RefreshOffer() {
    if (offerID.empty()) {
        return true;
    }
    offersData = OffersDataManager::Instance().GetData(offerID);
    if (!offersData) {
        Engine::Object::Destroy(gameObject());
        return false;
    }
    return true;
}

void StoreOfferTile::UpdateCountdownText() {
    if (!CountdownText) {
        return;
    }
    // endDate decides only whether a countdown shows; for an offer the seconds come from its row.
    // Without an endDate the tile does not expire here.
    if (endDate) {
        int seconds = 0;
        if (!GetTimeLeft(seconds)) {
            Engine::Object::Destroy(gameObject());
            return;
        }
        UIUtils::SetText(CountdownText, PlayerInfoScript::BuildSeasonDaysString(seconds));
        UIUtils::SetShown(timerRoot, true);
    } else {
        UIUtils::SetShown(timerRoot, false);
    }
}

// The offer's row takes precedence over endDate, and exactly 0 seconds still counts as time left.
// With neither a row nor an end date the result is true with 0 seconds, meaning no limit rather
// than expired.
bool StoreOfferTile::GetTimeLeft(int& seconds) const {
    if (offersData) {
        seconds = OffersData::WholeSeconds(offersData->GetTimeLeftInSec());
        return seconds >= 0;
    }
    if (endDate) {
        int days = 0, hours = 0, minutes = 0, secs = 0;
        const bool left = StoreMain::GetTimeLeft(*endDate, days, hours, minutes, secs);
        // A far end date (year 9999 means no end) overflows an int count of seconds: count wide and clamp.
        const std::int64_t total = ((std::int64_t(days) * 24 + hours) * 60 + minutes) * 60 + secs;
        // 2 days, 3 hours, 4 minutes and 5 seconds make 183845. An int holds a little over 24855
        // days of seconds, so anything longer shows as the largest int.
        seconds = int(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        return left;
    }
    seconds = 0;
    return true;
}

void StoreOfferTile::HideTimer() {
    // The flag is needed besides hiding the root, because the next Update would show it again for
    // a tile with an end date.
    bHideTimer = true;
    UIUtils::SetShown(timerRoot, false);
}

void StoreOfferTile::UpdateNewOfferStack() {
    if (!NewStack) {
        return;
    }
    if (offersData) {
        UIUtils::SetShown(NewStack, offersData->NewOffer);
    } else if (grabBagInfo) {
        auto* bubble = NewStack->GetComponent<StackBubbleSpawner>();
        // Without a spawner the method leaves the badge's visibility as it was.
        if (!bubble) {
            return;
        }
        const GrabBagData* row = grabBagInfo->data();
        const bool claimable = row && row->IsClaimable();
        UIUtils::SetShown(NewStack, claimable);
        if (claimable) {
            // The bubble draws -1 as "!".
            bubble->SetCount(-1, true);
        }
    }
}

void StoreOfferTile::AttachIgnoreButtonInputToMainButton() {
    if (!MainButton || !TutorialHooks::IsAnyTutorialActive()) {
        return;
    }
    std::vector<Engine::GameObject*> excludes;
    // The list is read once, when a setup ends; references that no longer resolve are left out.
    for (const auto& ref : TutorialHooks::ColliderRestrictionList) {
        if (Engine::GameObject* go = ref.Get()) {
            excludes.push_back(go);
        }
    }
    InputLock::ManuallyAttachIgnoreButtonInput(MainButton.Get(), excludes);
}

void StoreOfferTile::OnBuyButtonClicked() {
    if (!RefreshOffer()) {
        return;
    }
    if (offersData) {
        // Comes before both badge updates, so that they draw the state the interaction leaves
        // behind.
        OffersDataManager::Instance().OfferInteracted(offersData);
    }
    UpdateNewOfferStack();
    if (StoreMain* store = StoreMain::GetStoreScreen()) {
        store->UpdateNewOfferStack();
    }
    OnClick();
    if (clickSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    }
}

void StoreOfferTile::Remove(std::function<void()> finishCallback) {
    // The tween may end after the tile is already gone, and finishCallback may destroy it too, so
    // the object is held by a checked reference. The callback runs before the destruction; without
    // a tween both happen within this call.
    Engine::Ref<Engine::GameObject> self(gameObject());
    auto finish = [self, finishCallback = std::move(finishCallback)] {
        if (finishCallback) {
            finishCallback();
        }
        if (self) {
            Engine::Object::Destroy(self.Get());
        }
    };
    if (RemoveTileTween) {
        RemoveTileTween->PlayWithCallback(std::move(finish), true);
    } else {
        finish();
    }
}

// --- bonus tile -------------------------------------------------------------------------------------------

std::string StoreOfferBonusTile::CountText(int amount) {
    // A single item gets no count: 1 and 0 give an empty string, 5 gives "x" and the formatted 5.
    return amount > 1 ? "x" + OrvLocalization::GetFormattedNumber(amount) : std::string();
}

void StoreOfferBonusTile::LoadRewardIcon(Engine::Image* image, std::shared_ptr<RewardEntry> entry,
                                         StoreTile::ImageSizes* originalImageSizes) {
    if (!image || !entry) {
        return;
    }
    StoreMain::LoadSpriteToImage(
        image,
        [entry](Engine::Image* target, std::function<void()> done) {
            // The image is enabled only once its texture has arrived, and done then reports back
            // to LoadSpriteToImage. The captured entry keeps the reward alive until the load has
            // been started.
            entry->LoadItemTextureToImage(target, [target, done](const std::string&, const auto&, const std::any&) {
                target->SetEnabled(true);
                done();
            });
        },
        originalImageSizes);
}

void StoreOfferBonusTile::Populate(std::shared_ptr<RewardEntry> entry) {
    mEntry = std::move(entry);
    UIUtils::SetText(ItemDescription, mEntry ? mEntry->GetItemName() : std::string());
    if (ItemImage) {
        // Hidden first, so a tile filled a second time does not show the previous reward's picture
        // while the new one loads.
        ItemImage->SetEnabled(false);
        if (mEntry && mEntry->ItemRewarded) {
            LoadRewardIcon(ItemImage.Get(), mEntry, &originalImageSizes);
        }
    }
    StoreConfirmModals::SetupPosterStars(mEntry, PosterStarImage.Get(), PosterStarGrid.Get(), posterStarImages);
    const int amount = mEntry ? mEntry->Amount : 0;
    UIUtils::SetShown(ItemCount, amount > 1);
    UIUtils::SetText(ItemCount, CountText(amount));
    // A city worker boost's amount is how long it lasts.
    const InventoryItem* item = mEntry ? mEntry->ItemRewarded.get() : nullptr;
    const bool worker = item && item->ItemType == InventoryItemType::Boost && item->Boost &&
                        item->Boost->BoostResultValue2 == "Cityworker";
    UIUtils::SetShown(timerRoot, worker);
    // Must follow the count above, which would otherwise stay visible: an amount of 7200 would
    // read as "x" and a number, but goes to the timer as 7200 seconds.
    if (worker) {
        UIUtils::SetShown(ItemCount, false);
        UIUtils::SetText(val_timer, PlayerInfoScript::BuildSeasonDaysString(amount));
    }
}

void StoreOfferBonusTile::SetFactionBonusLabel(bool tf) {
    bFactionBonus = tf;
    UIUtils::SetShown(lblFactionBonus, tf);
}

// Posters and currencies react; any other reward, or none, ignores the click. A bag token opens
// the bag it belongs to, and other currencies open the loot popup.
void StoreOfferBonusTile::OnClick() {
    const InventoryItem* item = mEntry ? mEntry->ItemRewarded.get() : nullptr;
    if (!item) {
        return;
    }
    const std::string description = OrvLocalization::Get("!!OFFER_FACTION_BONUS_DESC");
    if (item->ItemType == InventoryItemType::Poster && item->Poster) {
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showPosterDetails) {
            StoreFeatureHooks::showPosterDetails(item->Poster);
        }
        return;
    }
    if (item->ItemType != InventoryItemType::Currency || !item->Currency) {
        return;
    }
    GrabBagData* row = item->Currency->CurrencyCategory() == CurrencyCategoryEnum::BagToken
                           ? GrabBagManager::Instance().GetFirstGrabBagInfoByTokenID(item->Currency->ID(), std::nullopt)
                           : nullptr;
    // Reached both by currencies that are not bag tokens and by tokens for which no bag was found.
    if (!row) {
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showLoot) {
            StoreFeatureHooks::showLoot(item->Currency, mEntry->Amount, true, bFactionBonus, description);
        }
        return;
    }
    // This bag is built only for the popup and does not come from GrabBagManager's stock; InfoView
    // mode and the false reward flag go with it.
    auto bag = std::make_shared<GrabBag>(nullptr, false);
    bag->Populate(row->ID(), row, 1);
    auto view = std::make_shared<GrabBagInfo>();
    view->SetAvailableGrabBag(bag);
    // The popup shows the groups built here, over every pool of the bag.
    view->generatedPools = view->GeneratePool(-1);
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::InfoView);
    info->Add("grabbag_progress_description", std::string());
    info->Add(GrabBagModalScript::infoGrabBagRewardAvailable, false);
    info->Add(GrabBagModalScript::infoCustomDescOnBottom, description);
    info->Add(GrabBagModalScript::infoGrabBag, view);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
    }
}

// An existing tile is filled again in place; otherwise the parent is emptied and the prefab
// instantiated there. The result is the filled tile's own object, which may lie below the prefab's
// root. If the prefab holds no tile, its unfilled root is returned, and null if nothing was made.
Engine::GameObject* StoreOfferTile::MakeSellPanel(std::shared_ptr<GrabBagInfo> view, const std::any& process,
                                                  Engine::GameObject* parent, Engine::GameObject* prefab,
                                                  Engine::Object* tile) {
    auto* shown = dynamic_cast<StoreOfferTile*>(tile);
    Engine::GameObject* made = nullptr;
    if (!shown && parent) {
        UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(parent));
        made = prefab ? Engine::Instantiate(prefab, parent->transform()) : nullptr;
        shown = made ? made->GetComponentInChildren<StoreOfferTile>(true) : nullptr;
    }
    Engine::GameObject* result = made;
    if (shown) {
        // Any content other than an OnProcess gives null here, and the tile then gets an empty
        // handler.
        const OnProcess* onProcess = std::any_cast<OnProcess>(&process);
        shown->SetupGrabBag(onProcess ? *onProcess : OnProcess{}, 0, std::move(view));
        // Has to come after SetupGrabBag, which shows this text for a bag with limited stock.
        UIUtils::SetShown(shown->LimitCountText, false);
        result = shown->gameObject();
    }
    if (parent) {
        parent->SetActive(true);
    }
    return result;
}
