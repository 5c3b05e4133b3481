/*
 * Runs the cash contract popup in two modes: buying a contract through an offer, or following the
 * player's running one. The static openers pack the parameters and queue the screen; PushRoutine
 * unpacks them, then has Populate fill in what the contract's row fixes and RefreshDisplay what
 * depends on mode and progress. From then on ManagedUpdate keeps the offer pointer and the timer
 * text current. Populate also builds listRewardEntry, which the reward buttons index into. Start
 * runs the caller's callback, while claim goes on to the next drop's bag.
 */
#include "store/offers/CashContractDetailsController.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "campaign/tables/QuestDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/CountdownText.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Unicode.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "loot/grabbags/GrabBagManager.h"
#include "loot/grabbags/GrabBagMysteryDataManager.h"
#include "loot/grabbags/screens/GrabBagModalScript.h"
#include "store/StoreFeatureHooks.h"
#include "gear/economy/RewardEntry.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using OrvCore::OrvLocalization;

// A push parameter; a value of the wrong type is logged and read as none.
template <class T> T Parameter(const UIScreen::ScreenInfo& info, const char* key) {
    // The cast needs the exact type that was added, so a pointer stored without its const would
    // not be found as a const pointer. The fallback T{} is null for a pointer, false for a bool
    // and the enumerator of value 0 for the panel mode.
    try {
        return info.TryGet<T>(key);
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogWarning(std::string("cash contract screen: the parameter \"") + key + "\" has the wrong type");
        return T{};
    }
}

// A localised text with its placeholders filled; one that cannot be formatted is shown as it stands.
template <class... A> std::string Localised(const std::string& key, const A&... args) {
    const std::string text = OrvLocalization::Get(key);
    // The text comes from the localisation data; an exception escaping here would stop Populate
    // halfway and leave the rest of the popup unfilled.
    try {
        return Engine::Format(text, args...);
    } catch (const std::exception&) {
        return text;
    }
}

// Wraps a bare item id as a reward entry, so that tokens and pool items can share one list with
// the bonus items. Callers test the result for null.
std::shared_ptr<RewardEntry> EntryOf(const std::string& itemId) {
    return QuestData::CreateRewardEntry(itemId, 0, 0, -1, PosterUsageType::None, 0, true);
}

bool IsBoost(const std::shared_ptr<RewardEntry>& entry) {
    return entry && entry->ItemRewarded && entry->ItemRewarded->ItemType == InventoryItemType::Boost;
}

// The result can be empty in two ways, as a null pointer or as an optional without a value, so
// callers test both before they reach the contract.
std::optional<CashContracts::Contract>* Running() { return CashContracts::PlayerContract(); }

// A loose texture into an image; the image stays hidden when the file is not there.
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    // An empty path, which a row has when its picture column is empty, leaves the image as it is.
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get(), {}, {}, false, true,
                                                                                 {}, 0.25f);
    }
}

// The raw item pointer is borrowed from the entry and used only within this call.
bool IsBagToken(const std::shared_ptr<RewardEntry>& entry) {
    const InventoryItem* item = entry ? entry->ItemRewarded.get() : nullptr;
    return item && item->ItemType == InventoryItemType::Currency && item->Currency &&
           item->Currency->CurrencyCategory() == CurrencyCategoryEnum::BagToken;
}

} // namespace

// PushRoutine reads these values back by exact type, so the types added here and the types asked
// for there must change together.
void CashContractDetailsController::ShowBuy(OffersData* offer, const CashContractData* contract, OnClick onClick,
                                            std::any onClickParam) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infPanelMode, ContractDetailPanelMode::Buy);
    info->Add(infContractData, contract);
    info->Add(infOfferData, offer);
    info->Add(infOnClick, std::move(onClick));
    // A caller without a parameter of its own gets the offer as the parameter. PushRoutine
    // recognises this case, so that FollowOffer can replace the pointer when the offer's row
    // changes.
    info->Add(infOnClickParam, onClickParam.has_value() ? std::move(onClickParam) : std::any(offer));
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

// No contract is passed, so Shown falls back to the row of the player's running contract.
void CashContractDetailsController::ShowActive(bool fromGrabBagPopup) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infPanelMode, ContractDetailPanelMode::ShowActiveContract);
    info->Add(infFromGBModal, fromGrabBagPopup);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

void CashContractDetailsController::Setup() {
    LoadArt(brandingImage, "UI/Misc/CashContract_Logo");
    // The flag keeps a repeated Setup from adding a second listener, which would make one tap act
    // twice. Each listener holds its own copy of i, the index that OnTapRewardItem looks up in
    // listRewardEntry.
    if (!rewardButtonsBound_) {
        rewardButtonsBound_ = true;
        for (std::size_t i = 0; i < rewardButtons.size(); ++i) {
            if (rewardButtons[i]) {
                rewardButtons[i]->onClick.AddListener([this, i] { OnTapRewardItem(static_cast<int>(i)); });
            }
        }
    }
    PopupContentScreen::Setup();
}

// A contract passed with the push wins over the running one. The running one is looked up again on
// each call, so the result can become null or change while the screen is open; callers test it
// each time.
const CashContractData* CashContractDetailsController::Shown() const {
    if (mCurrentDisplayingContract) {
        return mCurrentDisplayingContract;
    }
    auto* contract = Running();
    return contract && *contract ? CashContracts::RowOf(**contract) : nullptr;
}

Engine::Routine CashContractDetailsController::PushRoutine(InfoPtr info) {
    // Mode, contract, offer and click parameter are reset before the new parameters are read, so a
    // push without them does not show those of an earlier push.
    screenClosed = false;
    InfoParam = info;
    mPanelMode = ContractDetailPanelMode::Buy;
    mEnteredFromGrabBags = false;
    mCurrentDisplayingContract = nullptr;
    mOffer = nullptr;
    mOnClickParam.reset();
    if (info) {
        // The key is tested first, so a push that names no mode stays in Buy mode.
        if (info->KeyExists(infPanelMode)) {
            mPanelMode = Parameter<ContractDetailPanelMode>(*info, infPanelMode);
        }
        mEnteredFromGrabBags = Parameter<bool>(*info, infFromGBModal);
        mCurrentDisplayingContract = Parameter<const CashContractData*>(*info, infContractData);
        if (mPanelMode == ContractDetailPanelMode::Buy) {
            mOffer = Parameter<OffersData*>(*info, infOfferData);
        }
        mOnClick = Parameter<OnClick>(*info, infOnClick);
        mOnClickParam.reset();
        // The value is copied as a std::any, not read through Parameter, because only the callback
        // knows its type.
        for (const auto& [key, value] : info->dict) {
            if (key == infOnClickParam) {
                mOnClickParam = value;
            }
        }
    }
    // The id is kept as a copy, so FollowOffer can find the row again without reading through a
    // pointer that may be out of date.
    mOfferID = mOffer ? mOffer->ID() : std::string();
    // This form of any_cast gives null for another type instead of throwing. The flag is set only
    // when the parameter is the very offer on screen; a caller's own parameter is never replaced
    // later.
    OffersData* const* paramOffer = std::any_cast<OffersData*>(&mOnClickParam);
    mOnClickParamIsOffer = mOffer && paramOffer && *paramOffer == mOffer;
    // An empty text and "0%" both mean no discount; "20%" would turn the tag on.
    if (const CashContractData* contract = Shown()) {
        mIsDiscount = !contract->DiscountText().empty() && contract->DiscountText() != "0%";
    }
    // A general title that remains only when there is no contract; otherwise Populate replaces it
    // with the contract's name.
    SetTitle(OrvLocalization::Get("!!NAV_TITLE_CASHCONTRACTS"), false, titleWidth, true);
    // The order matters: RefreshDisplay blanks the descriptions of bags already earned, and
    // Populate, run after it, would write them back.
    Populate();
    RefreshDisplay();
    Engine::Journey::Log(std::string("contract screen ") +
                         (mPanelMode == ContractDetailPanelMode::Buy ? "buy " : "active ") +
                         (Shown() ? Shown()->ID() : std::string("(none)")));
    co_await Engine::NextFrame{};
}

Engine::Routine CashContractDetailsController::PopRoutine() {
    co_await PopupContentScreen::PopRoutine();
}

// Empty in the active mode, because the offer is read from the parameters only when buying.
std::string CashContractDetailsController::GetAnalyticsProdID() {
    return mOffer ? mOffer->ID() : std::string();
}

// Builds listRewardEntry in a fixed order: the token, the first item of up to two pool groups, the
// first drop's bonuses and the last drop's first bonus. With two groups and two first bonuses, the
// token is entry 0, the groups are 1 and 2, the bonuses 3 and 4, and the last bonus is 5.
void CashContractDetailsController::Populate() {
    listRewardEntry.clear();
    const CashContractData* contract = Shown();
    if (!contract) {
        return;
    }
    // The bag every drop brings, from the first drop.
    const CashContractData::CashContractReward* first =
        contract->RewardsSchedule().empty() ? nullptr : &contract->RewardsSchedule().front();
    const GrabBagData* bag = first ? first->BaseBagData : nullptr;
    if (contract->Currency()) {
        if (auto token = EntryOf(contract->Currency()->ID())) {
            listRewardEntry.push_back(std::move(token));
        }
    }
    // Declared out here because the proposition text further down needs the groups too; when they
    // stay empty, that text shows its question marks.
    std::vector<GrabBagInfo::PoolGroup> groups;
    auto view = std::make_shared<GrabBagInfo>();
    if (bag) {
        view->SetAvailableGrabBag(std::make_shared<GrabBag>(const_cast<GrabBagData*>(bag), false));
    }
    // A missing bag costs only the pool amounts and pictures; the rest of the popup is still
    // filled.
    if (!view->data()) {
        Engine::Debug::LogWarning("CashContractDetailsController: baginfo is missing for [" + contract->ID() +
                                  "]" + (bag ? "  baseBag[" + bag->ID() + "]" : std::string()));
    } else {
        if (!bag->BagPoolIDs.empty()) {
            groups = GrabBagInfo::GeneratePool(bag, 2);
        }
        for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
            const auto& items = groups[i].items;
            if (items.empty()) {
                continue;
            }
            // The range is taken from the two ends of the list, so it relies on the items being
            // ordered by val. Values of 100, 250 and 500 show as a range from 100 to 500; a single
            // value shows as a plain number.
            const int low = items.front().val;
            const int high = items.back().val;
            const std::string amount = low == high ? std::to_string(low)
                                                   : Localised("!!GRAB_BAG_POOL_ITEM_GENERIC", low, high);
            if (i < currencyAmountText.size()) {
                UIUtils::SetText(currencyAmountText[i], amount);
            }
            // The group's own card is preferred, then the table's row for this type and pool. The
            // row is copied, so the shared pointer never owns an object that belongs to the table.
            std::shared_ptr<GrabBagMysteryData> card = groups[i].MysteryData();
            if (!card) {
                if (GrabBagMysteryData* row = GrabBagMysteryDataManager::Instance().GetMysteryData(
                        groups[i].type(), items.front().grabBagPool)) {
                    card = std::make_shared<GrabBagMysteryData>(*row);
                }
            }
            if (card) {
                if (i < currencyImages.size()) {
                    LoadArt(currencyImages[i], card->TextureName);
                }
            } else {
                Engine::Debug::LogError("Could not find GrabBagMysteryData for type: " +
                                        GrabBagInfo::PoolItemTypeName(groups[i].type()));
            }
            // One entry stands for the whole group, the same item whose value and name go into the
            // proposition text.
            if (auto entry = EntryOf(items.front().ItemID())) {
                listRewardEntry.push_back(std::move(entry));
            }
        }
    }
    LoadArt(detailsBagImage, contract->DetailsBagImage());
    // The empty argument fills the title's placeholder with nothing.
    UIUtils::SetText(everyBagTitleText, Localised(contract->TitleEveryDrop(), std::string()));
    // {0}/{2}: all drops' worth of each group's first item, {1}/{3} its name, {4} the drops.
    std::string values[4] = {"?", "?", "?", "?"};
    for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
        if (groups[i].items.empty()) {
            continue;
        }
        // Each group fills two places, an amount and a name: group 0 takes values 0 and 1, group 1
        // takes 2 and 3. Twelve drops of 250 give 3000. The product is formed as long long, so
        // large amounts do not overflow an int.
        values[2 * i] = std::to_string(static_cast<long long>(contract->NumDrops()) * groups[i].items.front().val);
        const auto entry = EntryOf(groups[i].items.front().ItemID());
        values[2 * i + 1] = entry ? entry->GetItemName() : std::string("?");
    }
    UIUtils::SetText(everyBagPropositionText, Localised(contract->DescriptionEveryDrop(), values[0], values[1],
                                                        values[2], values[3], contract->NumDrops()));
    UIUtils::SetText(totalBagsCountText, "x " + std::to_string(contract->NumDrops()));

    // The first drop's bonuses.
    if (first) {
        for (std::size_t i = 0; i < first->BonusItems.size(); ++i) {
            const auto& bonus = first->BonusItems[i];
            // A boost's Amount is a duration and is written as a time; other amounts are plain
            // numbers. The entry is used without a null test because the table's Populate keeps
            // only valid bonuses.
            const std::string amount = IsBoost(bonus) ? OrvCore::BuildSeasonDaysString(bonus->Amount)
                                                      : std::to_string(bonus->Amount);
            if (i < firstBagFeatItemAmountsText.size()) {
                UIUtils::SetText(firstBagFeatItemAmountsText[i], amount);
            }
            if (i < firstBagFeatItemImages.size() && firstBagFeatItemImages[i] && bonus) {
                bonus->LoadItemTextureToImage(firstBagFeatItemImages[i].Get(), {});
            }
            // Added even when the screen has no text or image slot left for this bonus.
            listRewardEntry.push_back(bonus);
        }
    }
    UIUtils::SetText(firstBagTitleText, OrvLocalization::Get(contract->TitleFirstDrop()));
    UIUtils::SetText(firstBagDescriptionText, OrvLocalization::Get(contract->DescriptionFirstDrop()));

    // The last drop's bonus; a last drop without one shows no amount.
    const CashContractData::CashContractReward* last =
        contract->RewardsSchedule().empty() ? nullptr : &contract->RewardsSchedule().back();
    const std::shared_ptr<RewardEntry> lastBonus =
        last && !last->BonusItems.empty() ? last->BonusItems.front() : nullptr;
    // This picture comes from the contract's row, whereas the first drop's pictures come from the
    // items themselves.
    LoadArt(lastBagFeatItemImage, contract->LastBonusTexture());
    UIUtils::SetText(lastBagFeatItemAmountText, lastBonus ? std::to_string(lastBonus->Amount) : std::string());
    UIUtils::SetText(lastBagTitleText, OrvLocalization::Get(contract->TitleLastDrop()));
    UIUtils::SetText(lastBagDescriptionText, OrvLocalization::Get(contract->DescriptionLastDrop()));
    if (lastBonus) {
        // Added after all others, because OnClickLastReward takes this bonus from the end of the
        // list.
        listRewardEntry.push_back(lastBonus);
    }
    // A boost's details say no more than its duration: its button does not react.
    for (std::size_t i = 0; i < rewardButtons.size() && i < listRewardEntry.size(); ++i) {
        // Button i is judged by entry i, so this loop has to run once the list is complete.
        if (rewardButtons[i] && IsBoost(listRewardEntry[i])) {
            rewardButtons[i]->SetInteractable(false);
            if (auto* scale = rewardButtons[i]->gameObject()->GetComponent<UIButtonScale>()) {
                Engine::Object::Destroy(scale);
            }
        }
    }
    LoadArt(hostIcon, contract->HostIcon());
    SetTitle(Engine::Unicode::ToUpper(OrvLocalization::Get(contract->ContractName())), false, titleWidth, true);
}

void CashContractDetailsController::RefreshDisplay() {
    UIUtils::SetShown(bagsOpenedText.Get() ? bagsOpenedText->gameObject() : nullptr, true);
    UIUtils::SetShown(discountTag, mIsDiscount);
    const CashContractData* contract = Shown();
    const bool buy = mPanelMode == ContractDetailPanelMode::Buy;
    UIUtils::SetShown(startButton, buy && contract);
    // Hidden up front, so that Buy mode and the early return below leave it hidden; only the
    // active branch can show it again.
    UIUtils::SetShown(claimButton, false);
    if (!contract) {
        UIUtils::SetShown(timerObject, false);
        return;
    }
    if (buy) {
        UIUtils::SetText(discountText, contract->DiscountText());
        const int renewal = QFCashContractOffers::ForPlayer().GetRenewalTimeLeft();
        // The countdown appears only for a discount that still has time left, the same condition
        // under which TimerTextNow returns a text.
        UIUtils::SetShown(timerObject, mIsDiscount && renewal > 0);
        UIUtils::SetText(timerText, TimerTextNow());
        UIUtils::SetText(bagsOpenedText, Localised(contract->TotalBagCountText(), contract->NumDrops()));
    } else {
        auto* running = Running();
        // Unwraps the pointer and then the optional into one plain pointer, null when no contract
        // runs; the claimed count is then 0.
        const CashContracts::Contract* mine = running && *running ? &**running : nullptr;
        const int claimed = mine ? mine->BagCountAlreadyClaimed : 0;
        // Overrides the discount state set above, since a contract already running has no price to
        // show.
        UIUtils::SetShown(discountTag, false);
        UIUtils::SetText(bagsOpenedText, Localised(contract->DropReceivedText(), claimed, contract->NumDrops()));
        // With 12 drops and 3 claimed, the count text gets 3 and 12, the timer stays and the
        // speech announces drop 4. At 12 claimed the timer goes and the final speech appears.
        const bool allClaimed = claimed >= contract->NumDrops();
        UIUtils::SetShown(timerObject, !allClaimed);
        UIUtils::SetText(timerText, TimerTextNow());
        UIUtils::SetText(mainDescriptionText, allClaimed ? OrvLocalization::Get(contract->SpeechTextFinal())
                                                         : Localised(contract->SpeechTextDropComing(), claimed + 1));
        if (claimed >= 1) {
            UIUtils::SetText(firstBagDescriptionText, std::string());
            UIUtils::SetShown(firstBagEarnedBanner, true);
            // The stamp lands before the player's eyes only right after the first claim.
            if (claimed == 1 && mEnteredFromGrabBags) {
                // In the other cases the tween is forced to its end, so the stamp is already in
                // place when the popup opens.
                StartRoutine(TweenAfterIntro(firstBagCollectedTween));
            } else if (firstBagCollectedTween) {
                firstBagCollectedTween->ForceEnd();
            }
        }
        if (allClaimed) {
            StartRoutine(TweenAfterIntro(lastBagCollectedTween));
            UIUtils::SetText(lastBagDescriptionText, std::string());
            UIUtils::SetShown(lastBagEarnedBanner, true);
        }
        // Shown as long as the contract is unfinished, even if the next drop is not due yet,
        // because that decision is left to the server.
        UIUtils::SetShown(claimButton, mine && !CashContracts::IsFinished(*mine));
    }
    const auto& last = contract->RewardsSchedule();
    // The tests run from left to right, so back and front are never called on an empty list.
    const bool poster = !last.empty() && !last.back().BonusItems.empty() && last.back().BonusItems.front()->ItemRewarded &&
                        last.back().BonusItems.front()->ItemRewarded->ItemType == InventoryItemType::Poster;
    UIUtils::SetShown(lastRewardPosterFX, poster);
}

// Gives the time to the next drop in the active mode and the offer's remaining renewal time when
// buying. RefreshDisplay and ManagedUpdate share it, so both write the same text.
std::string CashContractDetailsController::TimerTextNow() const {
    if (mPanelMode == ContractDetailPanelMode::ShowActiveContract) {
        auto* running = Running();
        const long long seconds =
            running && *running ? CashContracts::SecondsToNextDrop(**running, QFCashContractOffers::Now()) : 0;
        // The clamp comes before the narrowing to int: 3,000,000,000 seconds become 2,147,483,647
        // instead of a wrong, possibly negative, number.
        return OrvCore::BuildSeasonDaysString(static_cast<int>(std::min<long long>(seconds, INT_MAX)));
    }
    const int left = QFCashContractOffers::ForPlayer().GetRenewalTimeLeft();
    return mIsDiscount && left > 0 ? OrvCore::BuildSeasonDaysString(left) : std::string();
}

// Looks the offer up again by its id and returns whether the screen may go on. Without an id, as
// in the active mode, there is nothing to follow and the answer is yes.
bool CashContractDetailsController::FollowOffer() {
    if (mOfferID.empty()) {
        return true;
    }
    OffersData* row = OffersDataManager::Instance().GetData(mOfferID);
    if (row != mOffer) {
        // The old pointer is only compared, never read through. The click parameter receives the
        // new row as the same pointer type, so a callback that casts it still succeeds.
        mOffer = row;
        if (mOnClickParamIsOffer) {
            mOnClickParam = row;
        }
    }
    if (row) {
        return true;
    }
    // The new list no longer sells the contract's offer: nothing is left to start. The close pops
    // the top screen, so it waits for a screen standing over this one to go first.
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // While another screen is on top, the answer is false without a close; ManagedUpdate asks
    // again on later updates until this screen is on top.
    if (!screens || screens->TopScreen() == this) {
        CloseScreen();
    }
    return false;
}

void CashContractDetailsController::ManagedUpdate() {
    if (!FollowOffer()) {
        return;
    }
    // Only the text changes here. Whether the timer is visible is decided by RefreshDisplay, and a
    // hidden one is not rewritten.
    if (timerObject.Get() && timerObject->activeSelf()) {
        UIUtils::SetText(timerText, TimerTextNow());
    }
}

// The tween is taken by value, so the routine holds its own reference across the waits; a
// reference to the caller's argument could outlive it. Two frames give the intro time to start, or
// its playing test could pass too early.
Engine::Routine CashContractDetailsController::TweenAfterIntro(Engine::Ref<UITweenController> tween) {
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (IntroTween) {
        // The intro reference is tested again on each pass, because the object may go away between
        // frames.
        while (IntroTween && IntroTween->AnyTweenPlaying()) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::WaitForSeconds{0.25f};
    if (tween) {
        tween->Play();
    }
}

// Index 1 and 2 stand for the first drop's two pictures, at positions 0 and 1, and index 3 for the
// last drop's picture. Other indices, or a missing image, produce no effect.
void CashContractDetailsController::TriggerClaimFX(int index) {
    if (!claimFXTemplate) {
        return;
    }
    Engine::Image* under = nullptr;
    if ((index == 1 || index == 2) && static_cast<std::size_t>(index - 1) < firstBagFeatItemImages.size()) {
        under = firstBagFeatItemImages[static_cast<std::size_t>(index - 1)].Get();
    } else if (index == 3) {
        under = lastBagFeatItemImage.Get();
    }
    if (under) {
        // The copy is placed under the picture and activated itself, so the template can remain
        // inactive.
        Engine::GameObject* fx = Engine::Instantiate(claimFXTemplate.Get(), under->gameObject()->transform());
        fx->SetActive(true);
    }
}

void CashContractDetailsController::OnFirstBagCollected() {
    TriggerClaimFX(1);
    const CashContractData* contract = Shown();
    // The second effect needs a second bonus; otherwise it would play over a picture that shows
    // nothing for this contract.
    if (contract && !contract->RewardsSchedule().empty() && contract->RewardsSchedule().front().BonusItems.size() > 1) {
        TriggerClaimFX(2);
    }
}

void CashContractDetailsController::OnLastBagCollected() { TriggerClaimFX(3); }

void CashContractDetailsController::OnTapRewardItem(int n) {
    // There may be more buttons than entries, so a tap beyond the list does nothing but play the
    // click sound.
    if (n >= 0 && n < static_cast<int>(listRewardEntry.size()) && listRewardEntry[static_cast<std::size_t>(n)]) {
        const auto& entry = listRewardEntry[static_cast<std::size_t>(n)];
        Engine::Journey::Log("contract reward " + entry->GetItemID());
        // The hooks are installed before showReward is tested; in the reverse order the first tap
        // could find it unset.
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showReward) {
            StoreFeatureHooks::showReward(entry, true);
        }
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void CashContractDetailsController::OnClickLastReward() {
    const CashContractData* contract = Shown();
    const auto* last = contract && !contract->RewardsSchedule().empty() ? &contract->RewardsSchedule().back() : nullptr;
    const std::shared_ptr<RewardEntry> lastBonus = last && !last->BonusItems.empty() ? last->BonusItems.front() : nullptr;
    // A bag token's bonus is best told by the bag it opens.
    if (IsBagToken(lastBonus)) {
        // A token that no bag is sold for falls through to the ordinary reward view below.
        if (GrabBagData* row = GrabBagDataManager::Instance().GetGrabBagDataByCurrency(
                lastBonus->ItemRewarded->Currency->ID())) {
            auto view = std::make_shared<GrabBagInfo>();
            view->SetAvailableGrabBag(std::make_shared<GrabBag>(row, false));
            auto info = std::make_shared<ScreenInfo>();
            info->Add(GrabBagModalScript::infoGrabBagMode, GrabBagModalScript::GrabBagMode::InfoView);
            info->Add("grabbag_progress_description", std::string());
            info->Add(GrabBagModalScript::infoGrabBagRewardAvailable, false);
            info->Add(GrabBagModalScript::infoCustomDescOnBottom, OrvLocalization::Get(contract->DescriptionLastDrop()));
            info->Add(GrabBagModalScript::infoGrabBag, view);
            if (UIManager::HasInstance()) {
                UIManager::Instance()->QueuePush(GrabBagModalScript::kShortName, info);
            }
            return;
        }
    }
    // When the last drop has a bonus, it is the end of the list, because Populate adds it last.
    if (!listRewardEntry.empty() && listRewardEntry.back()) {
        Engine::Journey::Log("contract reward " + listRewardEntry.back()->GetItemID());
        StoreFeatureHooks::EnsureInstalled();
        if (StoreFeatureHooks::showReward) {
            StoreFeatureHooks::showReward(listRewardEntry.back(), true);
        }
    }
}

void CashContractDetailsController::OnClickStart() {
    // Asked first, so the callback receives the current row and is not run at all once the offer
    // has gone.
    if (!FollowOffer()) {
        return;
    }
    if (mOnClick) {
        // The copy keeps the function alive while it runs, even if the call leads to mOnClick
        // being assigned again.
        OnClick onClick = mOnClick;
        onClick(mOnClickParam);
    }
    CloseScreen();
}

void CashContractDetailsController::OnClickClaim() {
    // The next drop's bag, whose open asks the server; the server decides whether it is due.
    CloseScreen();
    // Comes after the close because closing pops the top screen, which could otherwise be the
    // newly opened bag.
    CashContracts::OpenDropBag();
}

void CashContractDetailsController::OpenContractBuyScreen(const QFCashContractOffers::ContractOffer& contractOffer,
                                                          OnClick callback, std::any callbackParam) {
    // The row is looked up at the moment of opening, so an offer that has ended in the meantime is
    // logged and no screen appears.
    OffersData* offer = contractOffer.findActiveOfferData();
    if (!offer) {
        Engine::Debug::LogError("cash contract offer is missing or inactive: " + contractOffer.contractId + ", ");
        return;
    }
    ShowBuy(offer, contractOffer.contractData, std::move(callback), std::move(callbackParam));
}

void CashContractDetailsController::OpenContractBuyScreen(OffersData& offer, OnClick callback, std::any callbackParam) {
    // Finds the player's proposal that belongs to this row, since the proposal supplies the
    // contract to show; the overload above then does the rest.
    const QFCashContractOffers::ContractOffer* proposal = QFCashContractOffers::ForPlayer().GetOffer(offer);
    if (!proposal) {
        Engine::Debug::LogError("cannot find player cash contract offer for offer data: " + offer.ID());
        return;
    }
    OpenContractBuyScreen(*proposal, std::move(callback), std::move(callbackParam));
}
