/*
 * Fills and runs one modal that confirms either a currency conversion or an offer. The static show
 * methods pack their arguments into a ScreenInfo and queue the push; PushRoutine unpacks it and
 * calls the filler for the mode, and the content appears once the opening tween is over. The
 * player's choice reaches the stored callback as true or false, and the decided flag stops a
 * second answer for the same filling. While an offer is open, Update follows its row and its timer
 * and may decline it without a tap. Closing goes through ProcessBack, which waits for whatever
 * stands over the modal.
 */
#include "store/StoreConfirmModals.h"

#include <any>

#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "store/StoreFeatureHooks.h"
#include "store/StoreMain.h"
#include "store/StoreOfferTile.h"
#include "store/StorePackOfferPopup.h"
#include "store/offers/OffersDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// An unknown id gives an empty name, so a text built with it lacks the word but shows no
// placeholder.
std::string CurrencyNameOf(const std::string& id) {
    const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true);
    return row ? row->CurrencyName() : std::string();
}

// The items the player can also come by in play; their conversion says so.
bool FoundInPlay(const std::string& itemId) {
    return itemId == "HealthPack" || itemId == "SimTicket" || itemId == "FightCardGenericTicket";
}

// Only the empty string, the "!!BLANK" key and one single space count as blank; two spaces would
// be used as a title.
bool IsBlankTitle(const std::string& title) { return title.empty() || title == "!!BLANK" || title == " "; }

template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key) {
    return StorePackOfferPopup::ReadParameter<T>(info, key);
}

} // namespace

// The push is queued, so the arguments travel in info until PushRoutine reads them. cbParam goes
// in as a Ref, but data stays a plain pointer and must still be valid when the push runs. Without
// a UIManager nothing opens and the callback is never called.
void StoreConfirmModals::ShowSingleConvertConfirmModal(Callback cb, Engine::Object* cbParam, StoreData* data,
                                                       int toAmount, GetHCPurhcaseTexts getHCPurchaseTexts) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoMode, StoreConfirmMode::CONVERSION);
    info->Add(infoCallback, std::move(cb));
    info->Add(infoCallbackParams, Engine::Ref<Engine::Object>(cbParam));
    info->Add(infoStoreData, data);
    info->Add(infoToAmount, toAmount);
    info->Add(infoHCPurhcaseTexts, std::move(getHCPurchaseTexts));
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

std::string StoreConfirmModals::GetCurrencyConversionDescriptionText(const StoreData& data, int fromAmount,
                                                                     int toAmount) {
    std::string text = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERT_COMMON");
    // The closing bracket is part of each token, so "<currency_from>" does not match inside
    // "<currency_from_amount>" and the order of the replacements does not matter. With a
    // fromAmount of 10, "<currency_from_amount> <currency_from>" becomes 10 followed by the
    // currency's name.
    Engine::ReplaceAll(text, "<currency_from_amount>", std::to_string(fromAmount));
    Engine::ReplaceAll(text, "<currency_to_amount>", std::to_string(toAmount));
    Engine::ReplaceAll(text, "<currency_from>", CurrencyNameOf(data.CurrencyConvertFrom));
    Engine::ReplaceAll(text, "<currency_to>", CurrencyNameOf(data.CurrencyConvertTo));
    return text;
}

// The offer itself is not packed: FillOffer takes it from the tile behind cbParam. If that is not
// a StoreOfferTile, the offer panel stays unfilled.
void StoreConfirmModals::Show(StoreMain::TabType tabType, Callback cb, StoreTile* cbParam) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoMode, StoreConfirmMode::OFFER);
    info->Add(infoCallback, std::move(cb));
    info->Add(infoCallbackParams, Engine::Ref<Engine::Object>(cbParam));
    info->Add(infoTabType, tabType);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

// Opened without a tile, so there are no start and end dates, the timer stays hidden and Order()
// reports -1.
void StoreConfirmModals::Show(StoreMain::TabType tabType, Callback cb, OffersData* offer) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoMode, StoreConfirmMode::OFFER);
    info->Add(infoCallback, std::move(cb));
    info->Add(infoOfferData, offer);
    info->Add(infoTabType, tabType);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

Engine::Routine StoreConfirmModals::PushRoutine(InfoPtr info) {
    StoreConfirmMode mode = StoreConfirmMode::CONVERSION;
    OffersData* offer = nullptr;
    Callback cb;
    Engine::Ref<Engine::Object> param;
    StoreData* row = nullptr;
    int amount = 0;
    GetHCPurhcaseTexts texts;
    if (info) {
        if (info->KeyExists(infoMode)) {
            mode = Read<StoreConfirmMode>(*info, infoMode);
        }
        cb = Read<Callback>(*info, infoCallback);
        param = Read<Engine::Ref<Engine::Object>>(*info, infoCallbackParams);
        row = Read<StoreData*>(*info, infoStoreData);
        if (row) {
            prod_id = row->ID();
            // The row's own count is only the default, and an explicit amount replaces it below. A
            // row of 100 with a toAmount of 250 is filled for 250, and without that key for 100.
            amount = row->CurrencyCountTo;
        }
        if (info->KeyExists(infoToAmount)) {
            amount = Read<int>(*info, infoToAmount);
        }
        texts = Read<GetHCPurhcaseTexts>(*info, infoHCPurhcaseTexts);
        offer = Read<OffersData*>(*info, infoOfferData);
    }
    // Kept for Update, which follows the offer in OFFER mode only.
    mode_ = mode;
    if (mode == StoreConfirmMode::CONVERSION) {
        FillConversion(std::move(cb), param.Get(), row, amount, std::move(texts));
    } else if (mode == StoreConfirmMode::OFFER) {
        // Set only when the modal was opened for an offer alone; an offer that comes with a tile
        // is not known until FillOffer.
        if (offer) {
            OffersDataManager::Instance().OfferInteracted(offer);
        }
        FillOffer(std::move(cb), param.Get(), offer);
    }
    // The panel shows with its frame, which is made once the push is done: until then it would
    // stand over the store's tiles with nothing between them.
    SetContentOff();
    // info is given away here, so everything needed from it must have been read above.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void StoreConfirmModals::FillConversion(Callback cb, Engine::Object* cbParam, StoreData* row, int amount,
                                        GetHCPurhcaseTexts texts) {
    // The answer's state is set before the row is tested, so the modal can still be closed without
    // a row: the buy button then does nothing, and the close button still answers false.
    callback = std::move(cb);
    callbackParam.Reset(cbParam);
    getHCPurchaseTexts = std::move(texts);
    currentTabType = StoreMain::TabType::Gold;
    storeData = row;
    decided = false;
    if (!row) {
        Engine::Debug::LogWarning("store detail: a conversion without its store row", this);
        return;
    }
    // Works back from the amount to receive to what it costs. The price text, the description, the
    // balance test and the purchase prompt all use this one value.
    convertFromCost = row->GetFromAmount(amount);
    if (goldButtonArt) {
        // The balance against the cost, red when the balance falls short (a conversion never
        // costs less than 1, so the free text never shows).
        goldButtonArt->UpdateButtonPriceText(UIButtonArt::FormatPriceText(
            convertFromCost, StoreMain::PlayerBalance(row->CurrencyConvertFrom), true, {}, {}, false));
        goldButtonArt->UpdateButtonPriceIconByCurrencyData(
            CurrencyDataManager::Instance().GetData(row->CurrencyConvertFrom, true));
        ShowMainCurrencyCounters(false, true);
    }
    UIUtils::SetText(GoldDescriptionText, GetCurrencyConversionDescriptionText(*row, convertFromCost, amount));
    const CurrencyData* target = CurrencyDataManager::Instance().GetData(row->CurrencyConvertTo, true);
    // Either text is enough to show the skill block; it is hidden when both are empty or the
    // target currency is unknown.
    const bool skill = target && !(target->SkillName().empty() && target->SkillDesc().empty());
    UIUtils::SetShown(SkillParent, skill);
    if (skill) {
        UIUtils::SetText(SkillNameText, OrvCore::OrvLocalization::Get(target->SkillName()));
        UIUtils::SetText(SkillDescriptionText, OrvCore::OrvLocalization::Get(target->SkillDesc()));
    }
    UIUtils::SetText(val_GoldAmount, std::to_string(amount));
    if (GoldImage && row->CurrencyConvertToReward) {
        StoreOfferBonusTile::LoadRewardIcon(GoldImage.Get(), row->CurrencyConvertToReward, &originalImageSizes);
    }
    // Order() reads the tile from callbackParam, which therefore has to be set before this report.
    StoreMain::ReportGoldProposal(*row, QFAnalyticsManager::ProposalActionType::open, Order(), {},
                                  row->UpsellText, row->Description);
    // The reward is tested before FoundInPlay because its item id is read through the pointer. All
    // three conditions must hold for the hint to show.
    UIUtils::SetShown(FindObject, FeatureGateManager::IsFeatureActive(FeatureGate::FindEngagementCurrencies) &&
                                      row->CurrencyConvertToReward &&
                                      FoundInPlay(row->CurrencyConvertToReward->GetItemID()));
    contentRootToShow = contentRootGold;
    titleShown = IsBlankTitle(row->Name) ? OrvCore::OrvLocalization::Get("!!BUY") : row->Name;
    SetTitle(titleShown, false, titleWidth, true);
    SetTabVisibility(StoreMain::TabType::Gold);
}

void StoreConfirmModals::Awake() {
    PopupContentScreen::Awake();
    // The order matters: SetTabVisibility picks a root by its place in this list.
    modalRoots = {OffersModalObject, GoldModalObject, CashModalObject};
}

void StoreConfirmModals::SetTabVisibility(StoreMain::TabType tabType) {
    for (std::size_t i = 0; i < modalRoots.size(); ++i) {
        // A tab value of 1 shows the first root and 2 the second; a value outside 1 to 3 hides all
        // of them.
        UIUtils::SetShown(modalRoots[i], int(i) == int(tabType) - 1);
    }
    UIUtils::SetShown(ScreenMainRoot, true);
}

void StoreConfirmModals::HideDoneCallback() {
    // The next SetTabVisibility turns this root on again.
    UIUtils::SetShown(ScreenMainRoot, false);
}

void StoreConfirmModals::PostPush() {
    PopupContentScreen::PostPush();
    // The counters asked for while filling wait for the frame, which exists only now.
    if (isShowingCurrencyCounterSC || isShowingCurrencyCounterHC) {
        ShowMainCurrencyCounters(isShowingCurrencyCounterSC, isShowingCurrencyCounterHC);
    }
}

void StoreConfirmModals::PostTween() {
    PopupContentScreen::PostTween();
    // The filler chose this root; PushRoutine switched the content off, and it stays off until the
    // tween has ended.
    UIUtils::SetShown(contentRootToShow, true);
}

void StoreConfirmModals::GetOfferTimes(int& timeInitial, int& timeRemaining) const {
    OffersData::GetOfferTimes(offerStartDate, offerEndDate, timeInitial, timeRemaining);
}

// --- the offer panel ----------------------------------------------------------------------------------

void StoreConfirmModals::FillOffer(Callback cb, Engine::Object* cbParam, OffersData* offer) {
    callback = std::move(cb);
    callbackParam.Reset(cbParam);
    // Opened for an offer alone, the decision hands that offer back.
    callbackOffer_ = offer;
    decided = false;
    // An offer passed directly wins, and the tile is looked at only without one. The cast gives
    // null for any other kind of object; the method then returns below with the callback already
    // stored, so closing can still answer.
    auto* tile = offer ? nullptr : dynamic_cast<StoreOfferTile*>(cbParam);
    if (!offer && tile) {
        offer = tile->offersData;
    }
    if (!offer) {
        return;
    }
    offersData = offer;
    // The id outlives the row pointer: FollowOffer uses it to find the offer again in a later
    // list.
    offerID_ = offer->ID();
    prod_id = offer->ID();
    storeData = offer->hardCurrencyPackageID.empty()
                    ? nullptr
                    : StoreDataManager::Instance().GetData(offer->hardCurrencyPackageID, true);
    // Only a tile brings dates. Without an end date UpdateOfferTimerText hides the timer and never
    // declines the offer.
    offerStartDate = tile ? tile->startDate : std::nullopt;
    offerEndDate = tile ? tile->endDate : std::nullopt;
    ShowStockLine(*offer);
    UIUtils::SetText(OfferTitleText, offer->StoreItemName);
    UIUtils::SetText(OfferTaglineText, offer->StoreItemTagline);
    UIUtils::SetText(OfferDescriptionText, offer->StoreItemDescription);
    // Both featured places are blanked first, because the code below fills only as many as the
    // offer needs and a refill would otherwise keep the earlier texts and counts.
    for (auto* label : {OfferFeatItem1Desc.Get(), OfferFeatItem2Desc.Get()}) {
        if (label) {
            label->SetText("");
        }
    }
    for (auto* image : {OfferFeatItem1Image.Get(), OfferFeatItem2Image.Get()}) {
        if (image) {
            image->SetEnabled(false);
        }
    }
    for (auto* label : {OfferFeatItem1Count.Get(), OfferFeatItem2Count.Get()}) {
        if (label) {
            label->SetEnabled(false);
        }
    }
    // A tile may already be gone, so each reference is tested before its object is destroyed.
    for (const auto& old : bonusTiles) {
        if (old) {
            Engine::Object::Destroy(old->gameObject());
        }
    }
    bonusTiles.clear();
    UIUtils::SetShown(includesBonusContent, offer->bonuses.size() > 2);
    if (OffersScrollRect) {
        OffersScrollRect->SetEnabled(offer->bonuses.size() > 2);
    }
    RewardsForFeaturedSlots = {};
    // A package that gives currency takes the first featured place and pushes the bonuses one
    // place on.
    const bool package = storeData && storeData->CurrencyCountTo > 0;
    std::size_t slot = 0;
    if (package) {
        UIUtils::SetText(OfferFeatItem1Desc, storeData->GetBenefitCurrencyName().value_or(std::string()));
        const bool image = OfferFeatItem1Image && !storeData->PackageImage.empty();
        if (image) {
            OfferFeatItem1Image->SetEnabled(true);
            if (OrvCore::OrvResourceManager::HasInstance()) {
                OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                    storeData->PackageImage, OfferFeatItem1Image.Get(), {}, {}, false, true, {}, 0.25f);
            }
        }
        if (OfferFeatItem1Count) {
            OfferFeatItem1Count->SetEnabled(true);
            OfferFeatItem1Count->SetText("x" + OrvCore::OrvLocalization::GetFormattedNumber(storeData->CurrencyCountTo));
        }
        if (image && OfferFeatItem1Count) {
            // The entry is made only for the tap that shows the reward; if making it throws, the
            // picture and the count set above stay as they are.
            try {
                RewardsForFeaturedSlots[0] = std::make_shared<RewardEntry>(
                    storeData->CurrencyConvertTo, storeData->CurrencyCountTo, 0, 0, PosterUsageType::None);
            } catch (const std::exception&) {
                RewardsForFeaturedSlots[0].reset();
            }
            // An entry that could not be made leaves slot 0 to the first bonus.
            slot = RewardsForFeaturedSlots[0] ? 1 : 0;
        }
    }
    // Shown when there is something for the second place: one bonus is enough beside a package,
    // but two are needed without one.
    UIUtils::SetShown(bonusItem1Root, offer->bonuses.size() > (package ? 0u : 1u));
    // pair counts the featured places on screen, slot the entries OnTap can show. Take three
    // bonuses beside a package whose entry was made: both start at 1, the first bonus goes to
    // place 1 and slot 1, and the other two go to the grid. Without a package the first two
    // bonuses are featured and the third goes to the grid.
    int pair = package ? 1 : 0;
    const auto addGridTile = [this](const std::shared_ptr<RewardEntry>& entry, bool gift) {
        if (!BonusItemPrefab || !BonusItemGrid) {
            return;
        }
        StoreOfferBonusTile* bonusTile = Engine::Instantiate(BonusItemPrefab.Get(), BonusItemGrid.Get());
        bonusTile->gameObject()->SetActive(true);
        bonusTile->Populate(entry);
        if (gift) {
            bonusTile->SetFactionBonusLabel(true);
        }
        bonusTiles.emplace_back(bonusTile);
    };
    for (const auto& bonus : offer->bonuses) {
        if (slot < RewardsForFeaturedSlots.size()) {
            RewardsForFeaturedSlots[slot++] = bonus;
        }
        if (pair < 2) {
            ShowFeatured(pair++, bonus);
        } else {
            addGridTile(bonus, false);
        }
    }
    // Gifts go to the grid even when a featured place is free, and carry the faction label that
    // bonuses do not.
    for (const auto& gift : offer->gifts) {
        addGridTile(gift, true);
    }
    // Reported before the timer is looked at, so an offer that has already run out is logged as
    // opened first and declined after.
    ReportOffer(QFAnalyticsManager::ProposalActionType::open);
    if (OffersScrollRect) {
        // Input stays locked until ScrollToTop has run on a later frame. The flag records that
        // this modal owes one unlock, which either ScrollToTop or OnDestroy gives back.
        InputLock::Lock();
        scrollLockHeld_ = true;
        StartRoutine(ScrollToTop(), "ScrollToTop");
    }
    // Can decline the offer right here when its time is up, so the callback, the offer and the
    // dates must be set by now.
    UpdateOfferTimerText();
    SetTabVisibility(StoreMain::TabType::Offers);
    contentRootToShow = contentRootOffers;
    titleShown = IsBlankTitle(offer->StoreItemName) ? OrvCore::OrvLocalization::Get("!!BUY") : offer->StoreItemName;
    SetTitle(titleShown, false, titleWidth, true);
    Engine::Journey::Log("offer modal " + offer->ID() + " bonuses " + std::to_string(offer->bonuses.size()));
}

void StoreConfirmModals::ShowFeatured(int pair, const std::shared_ptr<RewardEntry>& entry) {
    Engine::TextLabel* desc = pair == 0 ? OfferFeatItem1Desc.Get() : OfferFeatItem2Desc.Get();
    Engine::Image* image = pair == 0 ? OfferFeatItem1Image.Get() : OfferFeatItem2Image.Get();
    Engine::TextLabel* count = pair == 0 ? OfferFeatItem1Count.Get() : OfferFeatItem2Count.Get();
    // The place stays blank for a null entry, as FillOffer left it.
    if (!entry) {
        return;
    }
    if (desc) {
        desc->SetText(OrvCore::OrvLocalization::Get(entry->GetItemName()));
    }
    if (image && entry->ItemRewarded) {
        // Switched off before the new icon is asked for; nothing else in this method switches it
        // on again.
        image->SetEnabled(false);
        StoreOfferBonusTile::LoadRewardIcon(image, entry, &originalImageSizes);
    }
    if (entry->ItemRewarded) {
        // Both pairs share one star row: a later pair's stars replace the earlier ones.
        SetupPosterStars(entry, PosterStarImage.Get(), PosterStarGrid.Get(), posterStarImages);
    }
    if (count) {
        // A single item shows no count: the label is off for an amount of 1 and on from 2.
        count->SetEnabled(entry->Amount > 1);
        // A boost's amount goes to the formatter that the offer timer feeds with seconds, so it
        // reads as a length of time and not as a number of pieces.
        const bool boost = entry->ItemRewarded && entry->ItemRewarded->ItemType == InventoryItemType::Boost;
        count->SetText(boost ? PlayerInfoScript::BuildSeasonDaysString(entry->Amount)
                             : StoreOfferBonusTile::CountText(entry->Amount));
    }
}

void StoreConfirmModals::ShowStockLine(const OffersData& offer) {
    const bool stockLine = offer.ShouldShowStock();
    UIUtils::SetShown(OfferLimitText, stockLine);
    if (stockLine) {
        // A stock of exactly 1 gets the one-time text whatever stockMax is. Otherwise both numbers
        // are shown, with a negative stock raised to 0: a stock of -2 with a stockMax of 5 is
        // shown with 0 and 5.
        UIUtils::SetText(OfferLimitText,
                         offer.stock == 1
                             ? OrvCore::OrvLocalization::Get("!!STORE_ONE_TIME")
                             : Engine::Format(OrvCore::OrvLocalization::Get("!!STORE_STOCK_AVAILABLE"),
                                              std::max(0, offer.stock), offer.stockMax));
    }
}

void StoreConfirmModals::Update() {
    // FollowOffer must run first: it puts the current row in offersData, which the timer then
    // reads. When it returns false the modal is already closing and the timer is left alone.
    if (mode_ == StoreConfirmMode::OFFER && offersData && FollowOffer()) {
        UpdateOfferTimerText();
    }
}

// Finds the offer by id in the current list and swaps the stored pointers when the row has been
// replaced. Returns false only when the offer is gone and the modal has begun to close. The
// bonuses shown hold shared entries of their own, so they do not depend on the old row.
bool StoreConfirmModals::FollowOffer() {
    if (offerID_.empty()) {
        return true;
    }
    OffersData* row = OffersDataManager::Instance().GetData(offerID_);
    if (row == offersData) {
        return true;
    }
    // Changed only when the modal was opened for an offer alone; otherwise it stays null and the
    // tile remains the answer's parameter.
    if (callbackOffer_) {
        callbackOffer_ = row;
    }
    offersData = row;
    if (!row) {
        // The new list no longer sells the offer: as when it runs out, the caller hears a decline.
        // There is no row left to report on.
        Engine::Debug::Log("store detail: offer " + offerID_ + " is no longer on sale", this);
        // offersData is already null here, so ReportOffer sends nothing, and Update no longer gets
        // past its own test on later frames.
        OnClickOffersClose();
        return false;
    }
    // The server's row may carry another stock.
    ShowStockLine(*row);
    return true;
}

void StoreConfirmModals::UpdateOfferTimerText() {
    // Without the label nothing below runs, and that includes the test that closes an offer whose
    // time is up.
    if (!OfferTimerText) {
        return;
    }
    if (!offerEndDate) {
        UIUtils::SetShown(offerTimerRoot, false);
        return;
    }
    // The current row is asked for its end, so a new list can move it; the date copied from the
    // tile is used only without a row. A row that gives no end is handled as one that has run out.
    const std::optional<Engine::DateTime> end = offersData ? offersData->GetExpirationTime() : offerEndDate;
    int days = 0, hours = 0, minutes = 0, seconds = 0;
    if (!end || !StoreMain::GetTimeLeft(*end, days, hours, minutes, seconds)) {
        OnClickOffersClose();
        return;
    }
    // Turns the parts into seconds: 1 day, 2 hours, 3 minutes and 4 seconds give ((24 + 2) * 60 +
    // 3) * 60 + 4 = 93784.
    UIUtils::SetText(OfferTimerText,
                     PlayerInfoScript::BuildSeasonDaysString(((days * 24 + hours) * 60 + minutes) * 60 + seconds));
    UIUtils::SetShown(offerTimerRoot, true);
}

void StoreConfirmModals::OnTap(int slotIndex) {
    // Slots 0 and 1 are the only ones; a tap on an empty slot or with another index is ignored.
    if (slotIndex >= 0 && slotIndex < 2 && RewardsForFeaturedSlots[std::size_t(slotIndex)]) {
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showReward) {
            StoreFeatureHooks::showReward(RewardsForFeaturedSlots[std::size_t(slotIndex)], true);
        }
    }
}

// Serves the close button, an offer that has run out and an offer dropped from the list. Further
// calls only ask to close again, since decided is already set.
void StoreConfirmModals::OnClickOffersClose() {
    if (!decided) {
        decided = true;
        // Called through a copy, so the function being run stays alive even if the call replaces
        // the member.
        if (Callback cb = callback) {
            cb(false, DecisionParam());
        }
        ReportOffer(QFAnalyticsManager::ProposalActionType::decline);
    }
    ProcessBack();
}

StoreTile* StoreConfirmModals::CurrentTile() const {
    // Null when the object is gone or is not a store tile; Order() turns that into -1.
    return dynamic_cast<StoreTile*>(callbackParam.Get());
}

int StoreConfirmModals::Order() const {
    const StoreTile* tile = CurrentTile();
    return tile ? tile->itemIndex : -1;
}

void StoreConfirmModals::ReportOffer(QFAnalyticsManager::ProposalActionType action) const {
    if (offersData) {
        offersData->SendAnalytics(int(QFAnalyticsManager::ProposalLocationType::store), Order(), int(action),
                                  QFAnalyticsManager::ProposalContext::descStore);
    }
}

// Accepts the conversion when the balance covers the cost, otherwise offers to buy the missing
// currency. The balance is read afresh on each call, which lets the prompt call this again after a
// purchase. With a cost of 50, a balance of 50 is accepted and 49 leads to the prompt.
void StoreConfirmModals::OnClickGoldBuy() {
    if (!storeData || decided) {
        return;
    }
    const int balance = StoreMain::PlayerBalance(storeData->CurrencyConvertFrom);
    if (balance >= convertFromCost) {
        // The message is shown at once; the caller's request is answered later.
        decided = true;
        StoreMain::RepopulateOnFocus(true);
        if (OrvCore::SimplePopupController::HasInstance()) {
            const auto& reward = storeData->CurrencyConvertToReward;
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERSION_COMPLETE"),
                std::to_string(storeData->CurrencyCountTo) + " " +
                    (reward ? OrvCore::OrvLocalization::Get(reward->GetItemName()) : std::string()));
        }
        // The row and the order are taken before the callback, which may change the modal's
        // members; the report after it then still describes this conversion.
        StoreData* row = storeData;
        const int order = Order();
        Callback cb = callback;
        if (cb) {
            cb(true, DecisionParam());
        }
        StoreMain::ReportGoldProposal(*row, QFAnalyticsManager::ProposalActionType::accept, order);
        ProcessBack();
        return;
    }
    std::string title, body;
    std::string action = OrvCore::OrvLocalization::Get("!!CURRENCY_CONVERSION_ACTION");
    Engine::ReplaceAll(action, "<currency>", CurrencyNameOf(storeData->CurrencyConvertTo));
    if (getHCPurchaseTexts) {
        // The caller may overwrite all three texts. The action already holds a default with the
        // target currency's name, while the title and the body start empty.
        getHCPurchaseTexts(title, body, action);
    }
    if (IsBlankTitle(title)) {
        title = "!!BUY";
    }
    Engine::Ref<StoreConfirmModals> self(this);
    // Goes to the prompt as its callback. It may run much later, when the modal could be gone, so
    // it tests the reference and does not rely on a bare this.
    auto again = [self] {
        if (self) {
            self->OnClickGoldBuy();
        }
    };
    if (storeData->CurrencyConvertFrom == "SoftCurrency") {
        CurrencyPrompts::ShowSoftCurrencyPurchasePrompt(body, action, convertFromCost, again, true, title, {});
    } else if (storeData->CurrencyConvertFrom == "HardCurrency") {
        // The balance being short, the prompt opens the pack popup for the missing amount.
        CurrencyPrompts::ShowHardCurrencyPurchasePrompt(body, action, convertFromCost, again, title, {}, {},
                                                        {"roster", "revive"});
    }
    // Any other source currency: the tap has no effect. The modal stays open.
}

void StoreConfirmModals::OnClickGoldClose() {
    if (!decided) {
        // Set before the callback, so a close asked for from inside it cannot answer twice.
        decided = true;
        if (Callback cb = callback) {
            cb(false, DecisionParam());
        }
        if (storeData) {
            StoreMain::ReportGoldProposal(*storeData, QFAnalyticsManager::ProposalActionType::decline, Order());
        }
    }
    ProcessBack();
}

void StoreConfirmModals::DestroyPosterStars(std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    for (const auto& star : stars) {
        if (star) {
            // Detached first, so an old star no longer counts among the grid's children when the
            // new ones are added, even if Destroy takes effect later.
            star->transform()->SetParent(nullptr);
            Engine::Object::Destroy(star.Get());
        }
    }
    stars.clear();
}

void StoreConfirmModals::SetupPosterStars(const std::shared_ptr<RewardEntry>& entry, Engine::Image* starTemplate,
                                          Engine::GameObject* grid, std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    // The old stars go before any test, so an entry that is not a poster leaves the row empty.
    DestroyPosterStars(stars);
    const InventoryItem* item = entry ? entry->ItemRewarded.get() : nullptr;
    if (!item || item->ItemType != InventoryItemType::Poster || !item->Poster || !item->Poster->CharacterToRecruit ||
        !starTemplate || !grid) {
        return;
    }
    const auto sprite = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance()->GetRarityStarSprite(0)
                                                           : nullptr;
    // One copy of the template per point of rarity: a rarity of 4 gives four stars, 0 gives none.
    // Without a shared sprite the copies keep the template's picture.
    for (int i = 0; i < item->Poster->Rarity(); ++i) {
        Engine::GameObject* star = Engine::Instantiate(starTemplate->gameObject(), grid->transform());
        if (!star) {
            continue;
        }
        star->SetActive(true);
        if (auto* image = star->GetComponent<Engine::Image>(); image && sprite) {
            image->SetSprite(sprite);
        }
        stars.emplace_back(star);
    }
}

void StoreConfirmModals::ProcessBack() {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Without a UIManager there is no stack to wait for, so the modal goes back directly.
    if (!screens || screens->TopScreen() == this) {
        Back();
        return;
    }
    // A prompt stands over the modal: it closes first. One wait is enough, however often asked.
    if (!waitingToClose_) {
        waitingToClose_ = true;
        StartRoutine(BackWhenOnTop(), "BackWhenOnTop");
    }
}

Engine::Routine StoreConfirmModals::BackWhenOnTop() {
    // Waits at least one frame before it looks at the stack, and also ends when the UIManager is
    // gone.
    do {
        co_await Engine::NextFrame{};
    } while (UIManager::HasInstance() && UIManager::Instance()->TopScreen() != this);
    // Cleared before Back, so a later request to close can start a new wait.
    waitingToClose_ = false;
    Back();
}

Engine::Routine StoreConfirmModals::ScrollToTop() {
    // The position is set one frame after the filling, when the tiles made there are already in
    // the grid.
    co_await Engine::NextFrame{};
    if (OffersScrollRect) {
        OffersScrollRect->SetVerticalNormalizedPosition(1);
    }
    // Cleared together with the unlock, so OnDestroy does not unlock a second time. The unlock
    // stands outside the scroll test because the lock must be given back even when the scroll rect
    // has gone in the meantime.
    scrollLockHeld_ = false;
    InputLock::Unlock();
}

void StoreConfirmModals::OnDestroy() {
    // A modal gone before the frame after its filling must not keep input locked.
    if (scrollLockHeld_) {
        scrollLockHeld_ = false;
        InputLock::Unlock();
    }
    PopupContentScreen::OnDestroy();
}
