// The framed popup "frontEnd_cash_contract_details" that presents one cash contract: the bag every
// drop brings, the bonuses of the first and last drops, the number of drops and a timer. In Buy
// mode it shows the contract as a proposal with its discount and the renewal countdown, and its
// "START" button hands the screen's offer to the opener's callback; in ShowActiveContract mode it
// shows the player's running contract (drops received, time to the next drop, the bonuses
// collected), and its "CLAIM" button asks the server for the drop that is due.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "store/offers/CashContracts.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Button;
}
class CashContractData;
class OffersData;
class RewardEntry;
class UITweenController;

enum class ContractDetailPanelMode : int { Buy = 0, ShowActiveContract = 1 };

class CashContractDetailsController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_cash_contract_details";
    static constexpr const char* infPanelMode = "panel_mode";
    static constexpr const char* infFromGBModal = "fromGBModal";
    static constexpr const char* infContractData = "contract_data";
    static constexpr const char* infOfferData = "offer_data";
    static constexpr const char* infOnClick = "onclick";
    static constexpr const char* infOnClickParam = "onclick_param";
    using OnClick = std::function<void(const std::any& param)>;

    // ---- display elements, placed by the template ------------------------------------------------
    Engine::Ref<Engine::Image> brandingImage;
    Engine::Ref<Engine::Image> hostIcon;
    Engine::Ref<Engine::GameObject> timerObject;
    Engine::Ref<Engine::TextLabel> timerText;
    Engine::Ref<Engine::TextLabel> mainDescriptionText;
    Engine::Ref<Engine::Image> detailsBagImage;
    std::vector<Engine::Ref<Engine::Image>> currencyImages;
    std::vector<Engine::Ref<Engine::TextLabel>> currencyAmountText;
    Engine::Ref<Engine::TextLabel> everyBagTitleText;
    Engine::Ref<Engine::TextLabel> everyBagPropositionText;
    Engine::Ref<Engine::TextLabel> totalBagsCountText;
    std::vector<Engine::Ref<Engine::Image>> firstBagFeatItemImages;
    std::vector<Engine::Ref<Engine::TextLabel>> firstBagFeatItemAmountsText;
    Engine::Ref<Engine::TextLabel> firstBagTitleText;
    Engine::Ref<Engine::TextLabel> firstBagDescriptionText;
    Engine::Ref<Engine::GameObject> firstBagEarnedBanner;
    Engine::Ref<Engine::Image> lastBagFeatItemImage;
    Engine::Ref<Engine::TextLabel> lastBagFeatItemAmountText;
    Engine::Ref<Engine::TextLabel> lastBagTitleText;
    Engine::Ref<Engine::TextLabel> lastBagDescriptionText;
    Engine::Ref<Engine::GameObject> lastBagEarnedBanner;
    Engine::Ref<Engine::GameObject> lastRewardPosterFX;
    Engine::Ref<Engine::GameObject> discountTag;
    Engine::Ref<Engine::TextLabel> discountText;
    Engine::Ref<Engine::TextLabel> bagsOpenedText;
    Engine::Ref<Engine::GameObject> startButton;
    Engine::Ref<Engine::GameObject> claimButton;
    // Reward button n shows reward n of rewards(); the last drop's bonus has its own button.
    std::vector<Engine::Ref<Engine::Button>> rewardButtons;
    Engine::Ref<Engine::Button> lastRewardButton;
    // The "collected" stamps of the first and last drops, played once the intro is over.
    Engine::Ref<UITweenController> firstBagCollectedTween;
    Engine::Ref<UITweenController> lastBagCollectedTween;
    // Copied onto a bonus image when its stamp lands.
    Engine::Ref<Engine::GameObject> claimFXTemplate;

    // Pushes the screen for a proposal's offer and contract row (Buy mode).
    static void ShowBuy(OffersData* offer, const CashContractData* contract, OnClick onClick, std::any onClickParam);
    // The screen in Buy mode for a proposal's active offer (or an offer's proposal); an error is
    // logged when there is none.
    static void OpenContractBuyScreen(const QFCashContractOffers::ContractOffer& contractOffer, OnClick callback,
                                      std::any callbackParam);
    static void OpenContractBuyScreen(OffersData& offer, OnClick callback, std::any callbackParam);
    // Pushes the screen on the player's running contract.
    static void ShowActive(bool fromGrabBagPopup);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    std::string GetAnalyticsProdID() override;
    void ManagedUpdate() override;

    void Populate();
    void RefreshDisplay();
    void OnTapRewardItem(int n);
    void OnClickLastReward();
    void OnClickStart();
    void OnClickClaim();
    // The claim effect on the first drop's first (1) or second (2) image, or the last drop's (3).
    void TriggerClaimFX(int index);
    // The stamps' ends: the claim effect on what they stamp.
    void OnFirstBagCollected();
    void OnLastBagCollected();

    ContractDetailPanelMode mode() const { return mPanelMode; }
    bool isDiscount() const { return mIsDiscount; }
    const std::vector<std::shared_ptr<RewardEntry>>& rewards() const { return listRewardEntry; }

private:
    const CashContractData* Shown() const;
    // Points the screen at the offers table's current row of its offer; false once the table no
    // longer holds it, the screen then closing as soon as nothing stands over it.
    bool FollowOffer();
    std::string TimerTextNow() const;
    // Plays the tween once the screen's intro is over.
    Engine::Routine TweenAfterIntro(Engine::Ref<UITweenController> tween);

    ContractDetailPanelMode mPanelMode = ContractDetailPanelMode::Buy;
    bool mEnteredFromGrabBags = false;
    const CashContractData* mCurrentDisplayingContract = nullptr;
    OffersData* mOffer = nullptr;
    // A new offers list from the server replaces every row: the screen finds its offer again by
    // id, and so does the start's parameter when it is that offer.
    std::string mOfferID;
    bool mOnClickParamIsOffer = false;
    bool mIsDiscount = false;
    OnClick mOnClick;
    std::any mOnClickParam;
    std::vector<std::shared_ptr<RewardEntry>> listRewardEntry;
    bool rewardButtonsBound_ = false;
};
