#include "store/offers/CashContractDetailsController.h"

#include <algorithm>
#include <climits>

#include "campaign/tables/QuestDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/CountdownText.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "loot/grabbags/GrabBagDataManager.h"
#include "loot/grabbags/GrabBagInfo.h"
#include "session/economy/RewardEntry.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContracts.h"
#include "store/offers/OffersDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using OrvCore::OrvLocalization;

// A push parameter; a value of the wrong type is logged and read as none.
template <class T> T Parameter(const UIScreen::ScreenInfo& info, const char* key) {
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
    try {
        return Engine::Format(text, args...);
    } catch (const std::exception&) {
        return text;
    }
}

std::shared_ptr<RewardEntry> EntryOf(const std::string& itemId) {
    return QuestData::CreateRewardEntry(itemId, 0, 0, -1, PosterUsageType::None, 0, true);
}

bool IsBoost(const std::shared_ptr<RewardEntry>& entry) {
    return entry && entry->ItemRewarded && entry->ItemRewarded->ItemType == InventoryItemType::Boost;
}

std::optional<CashContracts::Contract>* Running() { return CashContracts::PlayerContract(); }

} // namespace

void CashContractDetailsController::ShowBuy(OffersData* offer, const CashContractData* contract, OnClick onClick,
                                            std::any onClickParam) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infPanelMode, ContractDetailPanelMode::Buy);
    info->Add(infContractData, contract);
    info->Add(infOfferData, offer);
    info->Add(infOnClick, std::move(onClick));
    info->Add(infOnClickParam, onClickParam.has_value() ? std::move(onClickParam) : std::any(offer));
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

void CashContractDetailsController::ShowActive(bool fromGrabBagPopup) {
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infPanelMode, ContractDetailPanelMode::ShowActiveContract);
    info->Add(infFromGBModal, fromGrabBagPopup);
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

void CashContractDetailsController::Setup() { PopupContentScreen::Setup(); }

const CashContractData* CashContractDetailsController::Shown() const {
    if (mCurrentDisplayingContract) {
        return mCurrentDisplayingContract;
    }
    auto* contract = Running();
    return contract && *contract ? CashContracts::RowOf(**contract) : nullptr;
}

Engine::Routine CashContractDetailsController::PushRoutine(InfoPtr info) {
    screenClosed = false;
    InfoParam = info;
    mPanelMode = ContractDetailPanelMode::Buy;
    mEnteredFromGrabBags = false;
    mCurrentDisplayingContract = nullptr;
    mOffer = nullptr;
    if (info) {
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
        for (const auto& [key, value] : info->dict) {
            if (key == infOnClickParam) {
                mOnClickParam = value;
            }
        }
    }
    if (const CashContractData* contract = Shown()) {
        mIsDiscount = !contract->DiscountText().empty() && contract->DiscountText() != "0%";
    }
    SetTitle(OrvLocalization::Get("!!NAV_TITLE_CASHCONTRACTS"), false, titleWidth, true);
    Populate();
    RefreshDisplay();
    Engine::Journey::Log(std::string("contract screen ") +
                         (mPanelMode == ContractDetailPanelMode::Buy ? "buy " : "active ") +
                         (Shown() ? Shown()->ID() : std::string("(none)")));
    co_await Engine::NextFrame{};
}

Engine::Routine CashContractDetailsController::PopRoutine() { co_await Engine::NextFrame{}; }

std::string CashContractDetailsController::GetAnalyticsProdID() { return mOffer ? mOffer->ID : std::string(); }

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
    std::vector<GrabBagInfo::PoolGroup> groups;
    if (!bag) {
        Engine::Debug::LogWarning("CashContractDetailsController: baginfo is missing for [" + contract->ID() + "]");
    } else {
        if (!bag->BagPoolIDs.empty()) {
            groups = GrabBagInfo::GeneratePool(bag, 2);
        }
        for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
            const auto& items = groups[i].items;
            if (items.empty()) {
                continue;
            }
            const int low = items.front().val;
            const int high = items.back().val;
            const std::string amount = low == high ? std::to_string(low)
                                                   : Localised("!!GRAB_BAG_POOL_ITEM_GENERIC", low, high);
            if (i < currencyAmountText.size()) {
                UIUtils::SetText(currencyAmountText[i], amount);
            }
            if (auto entry = EntryOf(items.front().ItemID())) {
                listRewardEntry.push_back(std::move(entry));
            }
        }
    }
    UIUtils::SetText(everyBagTitleText, Localised(contract->TitleEveryDrop(), std::string()));
    // {0}/{2}: all drops' worth of each group's first item, {1}/{3} its name, {4} the drops.
    std::string values[4] = {"?", "?", "?", "?"};
    for (std::size_t i = 0; i < groups.size() && i < 2; ++i) {
        if (groups[i].items.empty()) {
            continue;
        }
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
            const std::string amount = IsBoost(bonus) ? OrvCore::BuildSeasonDaysString(bonus->Amount)
                                                      : std::to_string(bonus->Amount);
            if (i < firstBagFeatItemAmountsText.size()) {
                UIUtils::SetText(firstBagFeatItemAmountsText[i], amount);
            }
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
    UIUtils::SetText(lastBagFeatItemAmountText, lastBonus ? std::to_string(lastBonus->Amount) : std::string());
    UIUtils::SetText(lastBagTitleText, OrvLocalization::Get(contract->TitleLastDrop()));
    UIUtils::SetText(lastBagDescriptionText, OrvLocalization::Get(contract->DescriptionLastDrop()));
    if (lastBonus) {
        listRewardEntry.push_back(lastBonus);
    }
    SetTitle(Engine::Unicode::ToUpper(OrvLocalization::Get(contract->ContractName())), false, titleWidth, true);
}

void CashContractDetailsController::RefreshDisplay() {
    UIUtils::SetShown(bagsOpenedText.Get() ? bagsOpenedText->gameObject() : nullptr, true);
    UIUtils::SetShown(discountTag, mIsDiscount);
    const CashContractData* contract = Shown();
    const bool buy = mPanelMode == ContractDetailPanelMode::Buy;
    UIUtils::SetShown(startButton, buy && contract);
    UIUtils::SetShown(claimButton, false);
    if (!contract) {
        UIUtils::SetShown(timerObject, false);
        return;
    }
    if (buy) {
        UIUtils::SetText(discountText, contract->DiscountText());
        const int renewal = QFCashContractOffers::ForPlayer().GetRenewalTimeLeft();
        UIUtils::SetShown(timerObject, mIsDiscount && renewal > 0);
        UIUtils::SetText(timerText, TimerTextNow());
        UIUtils::SetText(bagsOpenedText, Localised(contract->TotalBagCountText(), contract->NumDrops()));
    } else {
        auto* running = Running();
        const CashContracts::Contract* mine = running && *running ? &**running : nullptr;
        const int claimed = mine ? mine->BagCountAlreadyClaimed : 0;
        UIUtils::SetShown(discountTag, false);
        UIUtils::SetText(bagsOpenedText, Localised(contract->DropReceivedText(), claimed, contract->NumDrops()));
        const bool allClaimed = claimed >= contract->NumDrops();
        UIUtils::SetShown(timerObject, !allClaimed);
        UIUtils::SetText(timerText, TimerTextNow());
        UIUtils::SetText(mainDescriptionText, allClaimed ? OrvLocalization::Get(contract->SpeechTextFinal())
                                                         : Localised(contract->SpeechTextDropComing(), claimed + 1));
        if (claimed >= 1) {
            UIUtils::SetText(firstBagDescriptionText, std::string());
            UIUtils::SetShown(firstBagEarnedBanner, true);
        }
        if (allClaimed) {
            UIUtils::SetText(lastBagDescriptionText, std::string());
            UIUtils::SetShown(lastBagEarnedBanner, true);
        }
        UIUtils::SetShown(claimButton, mine && !CashContracts::IsFinished(*mine));
    }
    const auto& last = contract->RewardsSchedule();
    const bool poster = !last.empty() && !last.back().BonusItems.empty() && last.back().BonusItems.front()->ItemRewarded &&
                        last.back().BonusItems.front()->ItemRewarded->ItemType == InventoryItemType::Poster;
    UIUtils::SetShown(lastRewardPosterFX, poster);
}

std::string CashContractDetailsController::TimerTextNow() const {
    if (mPanelMode == ContractDetailPanelMode::ShowActiveContract) {
        auto* running = Running();
        const long long seconds =
            running && *running ? CashContracts::SecondsToNextDrop(**running, QFCashContractOffers::Now()) : 0;
        return OrvCore::BuildSeasonDaysString(static_cast<int>(std::min<long long>(seconds, INT_MAX)));
    }
    const int left = QFCashContractOffers::ForPlayer().GetRenewalTimeLeft();
    return mIsDiscount && left > 0 ? OrvCore::BuildSeasonDaysString(left) : std::string();
}

void CashContractDetailsController::ManagedUpdate() {
    if (timerObject.Get() && timerObject->activeSelf()) {
        UIUtils::SetText(timerText, TimerTextNow());
    }
}

void CashContractDetailsController::OnTapRewardItem(int n) {
    if (n >= 0 && n < static_cast<int>(listRewardEntry.size()) && listRewardEntry[static_cast<std::size_t>(n)]) {
        Engine::Journey::Log("contract reward " + listRewardEntry[static_cast<std::size_t>(n)]->GetItemID());
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void CashContractDetailsController::OnClickLastReward() {
    if (!listRewardEntry.empty() && listRewardEntry.back()) {
        Engine::Journey::Log("contract reward " + listRewardEntry.back()->GetItemID());
    }
}

void CashContractDetailsController::OnClickStart() {
    if (mOnClick) {
        OnClick onClick = mOnClick;
        onClick(mOnClickParam);
    }
    CloseScreen();
}

void CashContractDetailsController::OnClickClaim() {
    // The next drop's bag, whose open asks the server; the server decides whether it is due.
    CloseScreen();
    CashContracts::OpenDropBag();
}
