/*
 * Decides whether a city cost can be met and, where it cannot, shows a popup that sells what is
 * short. AttemptPurchase checks capacity, builder, store rows and balances in that order, then
 * calls the caller back, buys directly or uses a Raise method, which packs its case into a
 * ScreenInfo and queues the screen. PushRoutine reads that back through ReadInfo, which picks the
 * mode whose Setup method fills the texts, price and purchase callback. Successful replies set
 * closeOnFocus and fireCallBackOnDisable: Update closes the popup once it has focus, and OnDisable
 * then runs the caller's callback.
 */
#include "city/CityUpsellPopup.h"

#include <algorithm>
#include <any>
#include <memory>
#include <utility>

#include "city/CityFeature.h"
#include "city/CityODBManager.h"
#include "city/CityParamsDataManager.h"
#include "city/jobs/JobHouse.h"
#include "city/jobs/JobHouseData.h"
#include "city/jobs/JobTypes.h"
#include "city/jobs/LatentJob.h"
#include "core/MainThread.h"
#include "core/ScenicUtils.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "crew/boosts/BoostEventCalendar.h"
#include "crew/calendar/EventCalendar.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "navigation/DeepLinkHooks.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "store/StoreMain.h"
#include "store/StorePackOfferPopup.h"
#include "store/UpsellUtils.h"
#include "store/offers/CashContractDataManager.h"
#include "store/offers/CashContractDetailsController.h"
#include "store/offers/CashContracts.h"
#include "ui/UIAssets.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

using Orv::GameFeatures::CityFeature;

namespace {

constexpr const char* kHardCurrency = "HardCurrency";
constexpr const char* kWorkerCurrency = "CityWorker";
constexpr const char* kTemplatePath = "UI/Popups/CityUpsell";

// Runs during static initialisation, so the names are known before a popup is built. BuildPopup
// attaches its buttons by these same strings, so a handler renamed here must be renamed there too.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<CityUpsellPopup>("OnClickPurchase", &CityUpsellPopup::OnClickPurchase);
    Engine::Methods::Register<CityUpsellPopup>("OnClickRoute", &CityUpsellPopup::OnClickRoute);
    Engine::Methods::Register<CityUpsellPopup>("OnClickFinish", &CityUpsellPopup::OnClickFinish);
    Engine::Methods::Register<CityUpsellPopup>("OnClickBuyBuilder", &CityUpsellPopup::OnClickBuyBuilder);
    Engine::Methods::Register<CityUpsellPopup>("OnClickCashContract", &CityUpsellPopup::OnClickCashContract);
    Engine::Methods::Register<CityUpsellPopup>("OnTapIncreaseCap", &CityUpsellPopup::OnTapIncreaseCap);
    return true;
}();

// Without player resources this reports 0, so any cost above 0 counts as short.
int Balance(const std::string& id) {
    QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(id) : 0;
}

// Without a UI manager the request is dropped, and the callback inside the info does not run.
void Push(UIScreen::InfoPtr info) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(CityUpsellPopup::kScreenName, std::move(info));
    }
}

std::string Loc(const char* key) { return OrvCore::OrvLocalization::Get(key); }

std::string Replace(std::string text, const std::string& marker, const std::string& value) {
    // The search goes on after the inserted text, so a value that contains the marker does not
    // make the loop run forever. The marker itself must not be empty, for an empty one is found at
    // every position.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size())) {
        text.replace(at, marker.size(), value);
    }
    return text;
}

// Falls back to the raw id, so a message still names something when the currency has no row.
std::string NameOf(const std::string& id) {
    if (CurrencyDataManager::HasInstance()) {
        if (const CurrencyData* row = CurrencyDataManager::Instance().GetData(id, true)) {
            return row->CurrencyName();
        }
    }
    return id;
}

// What the store row sells to cover at least `need`, and its price.
struct Conversion {
    // Null when no store row sells the currency; the amount and price are then 0 and the price
    // currency is empty.
    StoreData* row = nullptr;
    int amount = 0;
    int price = 0;
    std::string priceCurrency;
};

Conversion PriceOf(const std::string& currency, int need) {
    Conversion out;
    out.row = MiscParams::HasInstance() ? MiscParams::Instance().GetUpsellForCurrency(currency) : nullptr;
    if (out.row) {
        // The row sells in its own multiples, so the amount can be more than was needed. The price
        // is asked for that larger amount, not for the need.
        out.amount = out.row->GetToAmountInSmallestMultiple(need);
        out.price = out.row->GetFromAmount(out.amount);
        out.priceCurrency = out.row->CurrencyConvertFrom;
    }
    return out;
}

void SendConversion(const std::string& storeID, int amount, std::function<void(bool)> done) {
    UpsellUtils::Send(storeID, amount, std::move(done));
}

void LogBought(const std::string& currency, int amount, int price, const std::string& priceCurrency) {
    Engine::Journey::Log("upsell bought " + currency + " " + std::to_string(amount) + " for " +
                         std::to_string(price) + " " + priceCurrency);
}

// Builds the screen's object tree in code and stores each part in the popup's references.
// RegisterTemplate registers this function as the template, so everything that changes with the
// mode is left hidden or empty here and filled in by PushRoutine.
Engine::GameObject* BuildPopup() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CityUpsell", 14);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {860, 900});
    auto* popup = root->AddComponent<CityUpsellPopup>();
    popup->NoTitleBarTrigger = true;
    popup->showCloseButton = true;
    popup->val_UpsellMessage.Reset(Label(Box("Message", content->transform(), {0, 300}, {800, 160}), "", 36));
    Engine::GameObject* items = Box("ItemRoot", content->transform(), {0, 80}, {800, 240});
    popup->ItemRoot.Reset(items);
    popup->val_Items.Reset(Label(Box("Items", items->transform(), {0, -100}, {780, 40}), "", 28));
    popup->ItemAttachPoint.Reset(Box("ItemAttachPoint", items->transform(), {-260, 0}, {200, 200}));
    popup->ItemAttachPointGrid.Reset(Box("ItemAttachPointGrid", items->transform(), {100, 0}, {520, 200}));
    // The item, over-limit and building panels have the same place and size. PushRoutine shows the
    // one that fits the mode and hides the other two.
    Engine::GameObject* overLimit = Box("OverLimitRoot", content->transform(), {0, 80}, {800, 240});
    popup->OverLimitRoot.Reset(overLimit);
    popup->img_OverLimitIcon.Reset(
        ArtImage("img_OverLimitIcon", overLimit->transform(), {-300, 40}, {120, 120}));
    popup->val_OverLimitCounter.Reset(Label(Box("Counter", overLimit->transform(), {0, 0}, {780, 120}), "", 40));
    Engine::GameObject* building = Box("BuildingRoot", content->transform(), {0, 80}, {800, 240});
    popup->BuildingRoot.Reset(building);
    popup->img_Building.Reset(ArtImage("img_Building", building->transform(), {-300, 40}, {160, 160}));
    popup->val_BuildingMessage.Reset(Label(Box("Building", building->transform(), {0, 50}, {780, 80}), "", 36));
    Engine::GameObject* track = Box("ProgressBarRoot", building->transform(), {0, -10}, {600, 30});
    // Starts with no width; UpdateProgress widens it up to the width of the track, 600 here.
    Engine::GameObject* fill = Box("Fill", track->transform(), {0, 0}, {0, 30});
    popup->ProgressBarRoot.Reset(track);
    // The idle builders breathe while nothing is being built.
    Engine::GameObject* idle = Box("WorkerIdleTween", building->transform(), {0, 40}, {160, 160});
    auto* idleTween = idle->AddComponent<TweenScale>();
    idleTween->target.Reset(idle->GetComponent<Engine::RectTransform>());
    idleTween->from = Engine::Vector3::one();
    idleTween->to = {1.05f, 1.05f, 1.0f};
    idleTween->duration = 1.0f;
    idleTween->style = UITweener::Style::PingPong;
    // Off in the template. SetupBuilders plays the group when no job is running, and PushRoutine
    // stops and resets it before each new push.
    idleTween->SetEnabled(false);
    auto* idleGroup = idle->AddComponent<UITweenController>();
    idleGroup->DisableInput = false;
    popup->WorkerIdleTween.Reset(idleGroup);
    popup->progBarTrackRect.Reset(track->GetComponent<Engine::RectTransform>());
    popup->progBarFillRect.Reset(fill->GetComponent<Engine::RectTransform>());
    popup->val_progTimer.Reset(Label(Box("Timer", building->transform(), {0, -50}, {780, 80}), "", 36));
    Engine::GameObject* contract = Box("WorkerCashContractRoot", building->transform(), {0, -140}, {780, 90});
    popup->WorkerCashContractRoot.Reset(contract);
    popup->img_CashContractIcon.Reset(
        ArtImage("img_CashContractIcon", contract->transform(), {-340, 0}, {80, 80}));
    popup->val_CashContractTitle.Reset(Label(Box("ContractTitle", contract->transform(), {-120, 0}, {500, 80}), "", 32));
    Engine::Button* contractButton = MakeButton("CashContractButton", contract->transform(), {260, 0}, {240, 80}, "");
    contractButton->onClick.AddPersistentListener(popup, "OnClickCashContract");
    // Takes the same place as the contract row above. OfferBuilderTime hides both and then shows
    // one of them at most.
    Engine::GameObject* worker = Box("WorkerConversionRoot", building->transform(), {0, -140}, {780, 90});
    popup->WorkerConversionRoot.Reset(worker);
    popup->val_2ndWorkerTime.Reset(
        Label(Box("val_2ndWorkerTime", worker->transform(), {-200, 0}, {360, 80}), "", 32));
    Engine::Button* buyWorker =
        MakeButton("PurchaseWorkerButton", worker->transform(), {200, 0}, {340, 90}, "");
    buyWorker->onClick.AddPersistentListener(popup, "OnClickBuyBuilder");
    popup->PurchaseWorkerButton.Reset(buyWorker);
    popup->img_PurchaseWorkerIcon.Reset(ArtImage("PriceIcon", buyWorker->transform(), {-130, -25}, {40, 40}));
    popup->val_WorkerPrice.Reset(Label(Box("Price", buyWorker->transform(), {0, -25}, {200, 40}), "", 28));
    Engine::GameObject* bar = Box("ButtonBarRoot", content->transform(), {0, -280}, {800, 160});
    popup->ButtonBarRoot.Reset(bar);
    popup->val_Price.Reset(Label(Box("Price", content->transform(), {0, -170}, {800, 60}), "", 34));
    // The purchase, route and finish buttons lie on top of each other in the bar, so whoever shows
    // one must see that the others are hidden.
    Engine::Button* buy = MakeButton("PurchaseButton", bar->transform(), {0, 0}, {500, 140}, "");
    buy->onClick.AddPersistentListener(popup, "OnClickPurchase");
    popup->PurchaseButton.Reset(buy);
    popup->img_PurchaseIcon.Reset(ArtImage("PriceIcon", content->transform(), {-200, -170}, {50, 50}));
    Engine::Button* route = MakeButton("RouteButton", bar->transform(), {0, 0}, {500, 140}, "");
    route->onClick.AddPersistentListener(popup, "OnClickRoute");
    popup->RouteButton.Reset(route);
    Engine::Button* finish = MakeButton("FinishButton", bar->transform(), {0, 0}, {500, 140}, "");
    finish->onClick.AddPersistentListener(popup, "OnClickFinish");
    finish->gameObject()->SetActive(false);
    popup->FinishButton.Reset(finish);
    Engine::Button* expand = MakeButton("ExpandInventoryButton", overLimit->transform(), {0, -90}, {400, 90},
                                        "!!WEAPON_BUTTON_EXPAND");
    expand->onClick.AddPersistentListener(popup, "OnTapIncreaseCap");
    popup->ExpandInventoryButton.Reset(expand);
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

void ShowCurrencyIcon(const Engine::Ref<Engine::Image>& image, const std::string& currency) {
    if (!image) {
        return;
    }
    // The image is switched on even when the currency has no row or no texture; it then keeps the
    // picture it had.
    image->gameObject()->SetActive(true);
    if (const CurrencyData* row = UIButtonArt::CurrencyRow(currency)) {
        const std::string texture = UIButtonArt::IconTextureOf(*row);
        if (!texture.empty()) {
            UIAssets::Current().LoadLooseTextureToImage(texture, image.Get(), {}, {});
        }
    }
}

void SetButtonText(const Engine::Ref<Engine::Button>& button, const std::string& text) {
    if (!button) {
        return;
    }
    // The caption is the first label found in the button's children, so a button whose caption is
    // set this way needs it ahead of any other label.
    if (auto* label = button->gameObject()->GetComponentInChildren<Engine::TextLabel>()) {
        label->SetText(text);
    }
}

} // namespace

const char* CityUpsellPopup::ModeName(PurchaseType type) {
    switch (type) {
    case PurchaseType::BuildersBusy: return "BuildersBusy";
    case PurchaseType::NormalCurrency: return "NormalCurrency";
    case PurchaseType::MultiCurrency: return "MultiCurrency";
    case PurchaseType::OverLimit: return "OverLimit";
    }
    // Reached only by a value outside the enum, since each mode returns from the switch.
    return "NormalCurrency";
}

// ---- the conversions ----------------------------------------------------------------------------------

CityUpsellPopup::MultiPurchaseProcess::MultiPurchaseProcess(const CostMap& costs, Callback done)
    : callback(std::move(done)) {
    // Works out all steps and prices when the process is made, so HCCost is known before anything
    // is bought and callers can compare it with the player's balance.
    for (const auto& [id, cost] : costs) {
        // Gems are what the conversions are paid with, so they get no step of their own.
        if (id == kHardCurrency) {
            continue;
        }
        const Conversion conversion = PriceOf(id, cost);
        // A currency that has no conversion is left out without a word. AttemptPurchase and
        // OnClickFinish therefore call PreCheckStoreData before they rely on a process covering
        // everything.
        if (!conversion.row) {
            continue;
        }
        multiCallbacks.push_back({conversion.row->ID(), id, conversion.amount, conversion.price,
                                  conversion.priceCurrency});
        // Steps priced in another currency still run but do not count towards the gem total. Two
        // steps of 30 and 15 gems give an HCCost of 45.
        if (conversion.priceCurrency == kHardCurrency) {
            HCCost += conversion.price;
        }
    }
}

void CityUpsellPopup::MultiPurchaseProcess::Start() {
    // A second tap while the steps are running is ignored, so no step is sent twice.
    if (isMakingPurchases) {
        return;
    }
    isMakingPurchases = true;
    if (OrvCore::MainThread::HasInstance()) {
        OrvCore::MainThread::Instance()->StartRoutine(Run());
        return;
    }
    // Without the main thread's runner (a bare test world) each reply starts the next step itself.
    RunStep();
}

Engine::Routine CityUpsellPopup::MultiPurchaseProcess::Run() {
    // The routine keeps the process alive: the popup that made it may close meanwhile.
    std::shared_ptr<MultiPurchaseProcess> self = shared_from_this();
    // Tells the reply handler that this loop starts the next step, so the handler must not do so
    // as well.
    self->stepsFromRoutine = true;
    while (self->isMakingPurchases) {
        // Looks once per frame and starts a step only while no reply is outstanding, which keeps
        // the conversions strictly one after another.
        if (!self->isWaitingForMultiCallback) {
            self->RunStep();
        }
        co_await Engine::NextFrame{};
    }
    self->stepsFromRoutine = false;
}

void CityUpsellPopup::MultiPurchaseProcess::RunStep() {
    // The end of the list, also reached at once when there were no steps to begin with. The flags
    // are cleared before the callback runs, so it sees a process that has finished.
    if (mutliCallbackIndex >= multiCallbacks.size()) {
        isMakingPurchases = false;
        isWaitingForMultiCallback = false;
        if (Callback done = callback) {
            done();
        }
        return;
    }
    isWaitingForMultiCallback = true;
    // Copied, because the reply comes later and needs the step's values for the log. The captured
    // self keeps the process alive until then, even if the popup has gone.
    const Step step = multiCallbacks[mutliCallbackIndex];
    auto self = shared_from_this();
    SendConversion(step.storeID, step.amount, [self, step](bool success) {
        if (!success) {
            // The run ends here; a new start retries this step, never one already paid.
            self->isWaitingForMultiCallback = false;
            self->isMakingPurchases = false;
            Engine::Debug::LogWarning("CityUpsellPopup: conversion into " + step.currency + " refused");
            return;
        }
        LogBought(step.currency, step.amount, step.price, step.priceCurrency);
        // Moves on only after a success, so the index points at the first step not yet paid. If
        // the second of three steps is refused, a new start begins with the second.
        ++self->mutliCallbackIndex;
        // After the last step the waiting flag is still set when RunStep is called, so the routine
        // cannot enter it as well and the callback runs once.
        if (self->mutliCallbackIndex >= self->multiCallbacks.size()) {
            self->RunStep(); // calls back
            return;
        }
        // The next step starts on the frame after this reply.
        self->isWaitingForMultiCallback = false;
        if (!self->stepsFromRoutine) {
            self->RunStep();
        }
    });
}

// ---- the decision ---------------------------------------------------------------------------------------

void CityUpsellPopup::AttemptPurchase(Callback purchaseCallback, const CostMap& costs, bool requiresWorker,
                                      int newJobTime, bool autoPurchaseNonHCUpsells) {
    // Runs the whole decision again after a popup has done its work. The job time is passed as 0,
    // so the remaining boost time no longer raises the builder popup and only a lack of free
    // builders does. Automatic buying is off, so a remaining shortage is shown to the player.
    Callback retry = [purchaseCallback, costs, requiresWorker] {
        AttemptPurchase(purchaseCallback, costs, requiresWorker, 0, false);
    };
    // Comes first, because buying more of a currency is no help when the player's capacity cannot
    // hold the amount needed.
    for (const auto& [id, amount] : costs) {
        if (RaiseIfCostOverLimit(id, amount, retry)) {
            return;
        }
    }
    if (requiresWorker) {
        const bool free = CheckForFreeWorker();
        const int secondWorker = GetSecondWorkerBoostTime();
        // A free builder is not enough when the second builder's time would run out during the
        // job. With 600 seconds of boost left, a job of 900 seconds raises the popup and one of
        // 500 does not. A boost of 0 means none is running.
        if (!free || (secondWorker >= 1 && secondWorker <= newJobTime)) {
            // With no build job to speed up the popup is skipped and the purchase goes on to the
            // balance checks.
            if (Orv::Jobs::LatentJob* job = GetJobToSpeedUp()) {
                RaiseUpsellBuilderPopup(job, retry, newJobTime, false);
                return;
            }
        }
    }
    // Lists the currencies that are short, each with its full cost rather than the difference: a
    // balance of 80 against a cost of 100 gives an entry of 100.
    CostMap shortfall;
    for (const auto& [id, amount] : costs) {
        if (Balance(id) < amount) {
            shortfall.emplace_back(id, amount);
        }
    }
    // Done before anything is bought, so a currency that cannot be converted stops the purchase
    // before other conversions are paid for. The player has then seen the notice, and the callback
    // is not run.
    if (!PreCheckStoreData(shortfall)) {
        return;
    }
    if (shortfall.empty()) {
        if (purchaseCallback) {
            purchaseCallback();
        }
        return;
    }
    // Gems have no conversion to offer here, so this case goes to RaiseUpsellPopup, with the retry
    // running the decision again afterwards.
    if (shortfall.size() == 1 && shortfall.begin()->first == kHardCurrency) {
        RaiseUpsellPopup(kHardCurrency, shortfall.front().second, std::move(retry), nullptr, false);
        return;
    }
    if (autoPurchaseNonHCUpsells) {
        auto process = std::make_shared<MultiPurchaseProcess>(shortfall, purchaseCallback);
        // The gems must pay for the conversions and for any gem part of the cost itself.
        // Conversions of 40 gems plus a cost of 10 gems need a balance of 50; with less, the popup
        // is raised instead.
        const int gems = process->HCCost + CurrencyAmountParser::AmountOf(costs, kHardCurrency);
        if (Balance(kHardCurrency) >= gems) {
            process->Start();
            return;
        }
    }
    // Hands over the full costs, not the short ones; SetupMultiCurrency compares them with the
    // balances again when the popup opens.
    RaiseMultiUpsellPopup(costs, std::move(purchaseCallback));
}

bool CityUpsellPopup::RaiseIfCostOverLimit(const std::string& currencyID, int itemCost, Callback callback) {
    QFResourceData* resources = Economy::Resources();
    // A negative capacity counts as no limit, and this is also the answer when there are no player
    // resources.
    const int capacity = resources ? resources->GetCurrencyCapacity(currencyID) : -1;
    // All three conditions must hold. With a capacity of 500 and a cost of 800, a balance of 300
    // raises the popup, while a balance of 900 already covers the cost and passes.
    if (capacity >= 0 && capacity < itemCost && Balance(currencyID) < itemCost) {
        RaiseUpsellOverLimitPopup(currencyID, itemCost, std::move(callback));
        return true;
    }
    return false;
}

bool CityUpsellPopup::PreCheckStoreData(const CostMap& shortCosts) {
    for (const auto& [id, amount] : shortCosts) {
        (void)amount;
        // Without the parameter table no currency counts as convertible. The first one that fails
        // shows the notice and ends the check, so the player gets one message even if several
        // fail.
        if (MiscParams::HasInstance() && MiscParams::Instance().GetUpsellForCurrency(id)) {
            continue;
        }
        const std::string notice = Replace(Loc("!!UPSELL_CANNOT_UPSELL_CURRENCY"), "[0]", NameOf(id));
        if (OrvCore::SimplePopupController::HasInstance()) {
            OrvCore::SimplePopupController::Instance()->ShowNotice(notice, 1.0f);
        }
        return false;
    }
    return true;
}

bool CityUpsellPopup::CheckForFreeWorker() {
    CityFeature* city = CityFeature::Instance();
    if (!city) {
        // Without a city there are no builders to wait for, so the purchase is not held up.
        return true;
    }
    return city->city.jobHouses.CountBuildJobs() < city->GetBuildJobConcurrencyLimit();
}

// Gives the time left on the second builder's boost, or 0 when there is no calendar or the boost
// is not active. AttemptPurchase and OfferBuilderTime compare the result directly with a job's
// length, so both must be in the same unit.
int CityUpsellPopup::GetSecondWorkerBoostTime() {
    const EventCalendar* calendar = PlayerEventCalendar();
    if (!calendar) {
        return 0;
    }
    for (const BoostData* boost : BoostEventCalendar::GetActiveBoosts(*calendar)) {
        if (!boost || boost->ID() != kSecondWorkerBoostID) {
            continue;
        }
        if (EventCalendar::EventPtr event = calendar->FindEvent(kSecondWorkerBoostID)) {
            return event->GetRemainingTime();
        }
    }
    return 0;
}

Orv::Jobs::LatentJob* CityUpsellPopup::GetJobToSpeedUp() {
    CityFeature* city = CityFeature::Instance();
    if (!city) {
        return nullptr;
    }
    const std::vector<Orv::Jobs::BuildJob*> jobs = city->city.jobHouses.GetBuildJobs();
    // Takes the last job in the list. Null means nothing is being built, which AttemptPurchase
    // reads as no reason to stop.
    return jobs.empty() ? nullptr : jobs.back();
}

void CityUpsellPopup::RaiseMultiUpsellPopup(const CostMap& shortCosts, Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // The keys put into the info decide the mode, because ReadInfo tests which of them hold
    // something. A new kind of request needs a key of its own and a place in that order of tests.
    info->Add(infoShortCostsList, shortCosts);
    info->Add(infoCallback, std::move(callback));
    Push(std::move(info));
}

void CityUpsellPopup::RaiseUpsellOverLimitPopup(const std::string& currencyID, int targetAmt, Callback callback) {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoOverLimitID, currencyID);
    info->Add(infoOverLimitAmt, targetAmt);
    info->Add(infoCallback, std::move(callback));
    Push(std::move(info));
}

void CityUpsellPopup::RaiseUpsellBuilderPopup(Orv::Jobs::LatentJob* latentJob, Callback callback, int newJobTime,
                                              bool fromHud) {
    (void)fromHud;
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoBusyBuilder, true);
    info->Add(infoBuilderInfo, true);
    info->Add(infoNewJobTime, newJobTime);
    // The pointer may be null; SetupBuilders then shows the idle builders instead of a job.
    info->Add(infoLatentJobData, latentJob);
    info->Add(infoCallback, std::move(callback));
    Push(std::move(info));
}

void CityUpsellPopup::RaiseUpsellPopup(const std::string& lowCurrencyID, int lowCurrencyAmount, Callback callback,
                                       CityUpsellPopup* cityUpsellScreen, bool isFromStore) {
    // When the hook is set, gems are sold through the cash pack offer and this popup is not
    // pushed. Without the hook the request goes on to the normal popup.
    if (lowCurrencyID == kHardCurrency && CurrencyPrompts::ShowCashPackOffer) {
        // The offer needs to cover just the gap: a price of 100 with 30 gems in hand asks for 70.
        // The maximum keeps it from going below 0.
        const int missing = std::max(0, lowCurrencyAmount - Balance(kHardCurrency));
        Engine::Ref<CityUpsellPopup> screen(cityUpsellScreen);
        CurrencyPrompts::ShowCashPackOffer(
            missing, Loc("!!CURRENCY_CASH_ACCESS_LOOT"),
            [screen, lowCurrencyID, lowCurrencyAmount, callback, fromScreen = cityUpsellScreen != nullptr] {
                // The flag tells a request made without a popup from one whose popup has since
                // been destroyed. The first runs the callback directly; in the second the
                // reference is empty and the callback is dropped.
                if (!fromScreen) {
                    if (callback) {
                        callback();
                    }
                } else if (screen) {
                    screen->ReRaiseStorePackPopup(lowCurrencyID, lowCurrencyAmount, callback);
                }
            },
            CurrencyPrompts::StoreProposal());
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoLowCurrency, lowCurrencyID);
    info->Add(infoLowAmount, lowCurrencyAmount);
    info->Add(infoCallback, std::move(callback));
    info->Add(infoFromStore, isFromStore);
    Push(std::move(info));
}

void CityUpsellPopup::ReRaiseStorePackPopup(const std::string& lowCurrencyID, int lowCurrencyAmount,
                                            Callback theCallback) {
    // The balance is read again, because the offer's callback alone does not show that the player
    // now has enough.
    if (Balance(lowCurrencyID) >= lowCurrencyAmount) {
        if (theCallback) {
            theCallback();
        }
        return;
    }
    // Stops a routine that is still waiting, so two of them cannot each raise an offer.
    if (reRaiseRoutine.IsRunning()) {
        StopRoutine(reRaiseRoutine);
    }
    reRaiseRoutine = StartRoutine(ReRaiseRoutine(lowCurrencyID, lowCurrencyAmount, std::move(theCallback)));
}

Engine::Routine CityUpsellPopup::ReRaiseRoutine(std::string lowCurrencyID, int lowCurrencyAmount,
                                                Callback theCallback) {
    // Released however the routine ends, so a stopped unwind never leaves the input frozen.
    InputLock::Scope lock;
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Two different questions: whether the offer is anywhere on the screen stack, and whether it
    // is the top screen. The steps below first bring it to the top, then close it, then wait until
    // it has left the stack.
    auto offerOnStack = [ui] { return ui && ui->GetScreen(StorePackOfferPopup::kShortName) != nullptr; };
    auto offerOnTop = [ui] {
        UIScreen* top = ui ? ui->TopScreen() : nullptr;
        return top && top->m_PrefabShortName == StorePackOfferPopup::kShortName;
    };
    if (!offerOnTop() && offerOnStack()) {
        ui->QueuePopToScreen<StorePackOfferPopup>();
        // Stops waiting should the offer go by another way; else the lock would be held for good.
        while (!offerOnTop() && offerOnStack()) {
            co_await Engine::NextFrame{};
        }
    }
    if (offerOnTop()) {
        ui->TopScreen()->CloseScreen();
    }
    // The new offer is raised only after the old one has gone, so the stack does not hold two of
    // them at once.
    while (offerOnStack()) {
        co_await Engine::NextFrame{};
    }
    // Released before the next offer is raised, so that the offer opens with input working.
    lock.Release();
    RaiseUpsellPopup(lowCurrencyID, lowCurrencyAmount, std::move(theCallback), this, false);
}

// ---- the screen -------------------------------------------------------------------------------------------

void CityUpsellPopup::RegisterTemplate() {
    // May be called repeatedly: the template is registered once, and try_emplace leaves a path
    // that is already entered for this screen as it is.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildPopup);
    }
    UIPrefabs::Paths.try_emplace(kScreenName, kTemplatePath);
}

void CityUpsellPopup::Setup() {}

// Copies the info into the popup's fields and picks the mode. A key that the push did not set
// reads as an empty value, so fields from an earlier push are overwritten too.
bool CityUpsellPopup::ReadInfo(const UIScreen::ScreenInfo& info) {
    shortCosts = info.TryGet<CostMap>(infoShortCostsList);
    const std::string lowID = info.TryGet<std::string>(infoLowCurrency);
    lowCurrency = nullptr;
    if (!lowID.empty() && CurrencyDataManager::HasInstance()) {
        lowCurrency = CurrencyDataManager::Instance().GetData(lowID, true);
    }
    lowAmount = info.TryGet<int>(infoLowAmount);
    isBusyBuilder = info.TryGet<bool>(infoBusyBuilder);
    isBuilderInfo = info.TryGet<bool>(infoBuilderInfo);
    newJobTime = info.TryGet<int>(infoNewJobTime);
    latentJob = info.TryGet<Orv::Jobs::LatentJob*>(infoLatentJobData);
    jobHouse = info.TryGet<OrvCore::JobHouse*>(infoJobHouse);
    isFromStore = info.TryGet<bool>(infoFromStore);
    callback = info.TryGet<Callback>(infoCallback);
    overLimitID = info.TryGet<std::string>(infoOverLimitID);
    overLimitAmt = info.TryGet<int>(infoOverLimitAmt);
    // A currency id counts only if the currency table has a row for it. The crew id is accepted
    // separately below, since it stands for the part cache and not for a currency.
    const bool overLimitRow = !overLimitID.empty() && CurrencyDataManager::HasInstance() &&
                              CurrencyDataManager::Instance().GetData(overLimitID, true);
    validData = true;
    // The order settles which mode wins when an info fills several keys: builders, then over
    // limit, then several currencies, then a single one.
    if (isBusyBuilder) {
        purchaseType = PurchaseType::BuildersBusy;
    } else if (overLimitRow || overLimitID == infoOverLimitIDCrew) {
        purchaseType = PurchaseType::OverLimit;
    } else if (!shortCosts.empty()) {
        purchaseType = PurchaseType::MultiCurrency;
    } else if (lowCurrency) {
        purchaseType = PurchaseType::NormalCurrency;
    } else {
        Engine::Debug::LogWarning("Upsell Data is Invalid");
        validData = false;
    }
    return validData;
}

Engine::Routine CityUpsellPopup::PushRoutine(InfoPtr info) {
    // The screen is kept between pushes: what an earlier push filled in goes first.
    for (const Engine::Ref<ItemTileScript>& tile : itemTiles) {
        if (tile) {
            Engine::Object::Destroy(tile->gameObject());
        }
    }
    itemTiles.clear();
    // Puts the parts back to their starting state, because the Setup methods change only what
    // differs from it. SetupBuilders, for example, hides the progress bar and the button bar when
    // nothing is being built.
    UIUtils::SetShown(WorkerConversionRoot, false);
    UIUtils::SetShown(WorkerCashContractRoot, false);
    UIUtils::SetShown(ProgressBarRoot, true);
    UIUtils::SetShown(ButtonBarRoot, true);
    UIUtils::SetShown(img_Building, true);
    if (WorkerIdleTween) {
        WorkerIdleTween->StopAndReset();
    }
    workerCurrencyPurchaseCallback = nullptr;
    // A mode that stops early (a currency without a conversion, a job without a house) writes
    // none of these, so the previous push's texts, picture and purchase must not stay behind.
    softCurrencyPurchaseCallback = nullptr;
    purchaseCurrency.clear();
    purchaseCurrencyCost = 0;
    UIUtils::SetText(val_UpsellMessage, "");
    UIUtils::SetText(val_Items, "");
    UIUtils::SetText(val_BuildingMessage, "");
    if (img_Building) {
        img_Building->SetSprite(nullptr);
    }
    cashContractOfferID.clear();
    // Flags left from an earlier push would close the new popup on its first focused frame or run
    // the new callback without a purchase.
    closeOnFocus = false;
    fireCallBackOnDisable = false;
    isFinishOnPurchase = false;
    progressTotalTime = 0;
    progressCurrentTime = 0;
    // The content is filled in before the base class's push routine runs at the end. With no info,
    // or an info that fits no mode, all panels and buttons are hidden instead.
    if (info && ReadInfo(*info)) {
        UIUtils::SetShown(BuildingRoot, purchaseType == PurchaseType::BuildersBusy);
        UIUtils::SetShown(ItemRoot, purchaseType == PurchaseType::NormalCurrency ||
                                        purchaseType == PurchaseType::MultiCurrency);
        UIUtils::SetShown(OverLimitRoot, purchaseType == PurchaseType::OverLimit);
        UIUtils::SetShown(RouteButton, false);
        UIUtils::SetShown(ExpandInventoryButton, false);
        std::string currency;
        int amount = 0;
        switch (purchaseType) {
        case PurchaseType::NormalCurrency:
            SetupNormalCurrency();
            currency = lowCurrency->ID();
            amount = lowAmount;
            break;
        case PurchaseType::MultiCurrency:
            SetupMultiCurrency();
            // Looks for the first short currency, and only for the log line below.
            for (const auto& [id, cost] : shortCosts) {
                if (Balance(id) < cost) {
                    currency = id;
                    amount = cost;
                    break;
                }
            }
            break;
        case PurchaseType::OverLimit:
            SetupOverLimit();
            currency = overLimitID;
            amount = overLimitAmt;
            break;
        case PurchaseType::BuildersBusy:
            SetupBuilders();
            currency = "CityWorker";
            amount = newJobTime;
            break;
        }
        Engine::Journey::Log(std::string("upsell ") + ModeName(purchaseType) + " " + currency + " " +
                             std::to_string(amount));
    } else {
        UIUtils::SetShown(BuildingRoot, false);
        UIUtils::SetShown(ItemRoot, false);
        UIUtils::SetShown(OverLimitRoot, false);
        UIUtils::SetShown(RouteButton, false);
        UIUtils::SetShown(ExpandInventoryButton, false);
        UIUtils::SetShown(PurchaseButton, false);
    }
    hasFocus = true;
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CityUpsellPopup::ShowPrice(const std::string& buttonKey) {
    // The paying currency's icon and the price against its balance, so a price the player cannot
    // pay reads as such; buying anyway opens the offer for that currency.
    UIUtils::SetShown(PurchaseButton, true);
    SetButtonText(PurchaseButton, Loc(buttonKey.c_str()));
    // Remembered so that UpdateSpeedUpPrice, which runs every frame, loads an icon again only when
    // the currency changes.
    priceIconCurrency = purchaseCurrency;
    ShowCurrencyIcon(img_PurchaseIcon, purchaseCurrency);
    UIUtils::SetText(val_Price,
                     UIButtonArt::FormatPriceText(purchaseCurrencyCost, Balance(purchaseCurrency)));
    if (!purchaseCurrency.empty() && !HasResourceBar(purchaseCurrency)) {
        CreateResourceBar(purchaseCurrency);
    }
}

void CityUpsellPopup::ShowItemTile(const std::string& currency, int amount) {
    ItemTileScript* tile = nullptr;
    // The first tile is created at the single attach point. Later ones are copies of it placed in
    // the grid, so without a first tile none of the others can appear. Populate then replaces what
    // the copy took over from the first.
    if (itemTiles.empty()) {
        tile = ItemAttachPoint ? ItemTileScript::CreateItemTile(ItemAttachPoint->transform()) : nullptr;
    } else if (ItemTileScript* first = itemTiles.front().Get(); first && ItemAttachPointGrid) {
        tile = Engine::Instantiate(first, ItemAttachPointGrid->transform());
    }
    if (!tile) {
        return;
    }
    // A tap on the tile shows the currency's tool tip, the tile's own click.
    tile->Populate(currency, ItemNumberOrientation::RewardFrame, amount);
    itemTiles.emplace_back(tile);
}

void CityUpsellPopup::SetupNormalCurrency() {
    const std::string id = lowCurrency->ID();
    const std::string name = lowCurrency->CurrencyName();
    SetTitle(isFromStore ? name : Replace(Loc("!!CITY_NOT_ENOUGH_TITLE"), "<val1>", name), false, titleWidth, true);
    // Gems have no conversion of their own, so the popup keeps its title but offers no purchase
    // button.
    if (id == kHardCurrency) {
        UIUtils::SetShown(PurchaseButton, false);
        return;
    }
    // A need of 250 may come back as a larger amount when the store row sells in bigger steps. The
    // texts, the tile and the request all use that amount, so the player sees exactly what is
    // sent.
    const Conversion conversion = PriceOf(id, lowAmount);
    if (!conversion.row) {
        UIUtils::SetShown(PurchaseButton, false);
        return;
    }
    std::string message;
    if (isFromStore) {
        message = Loc("!!SIM_GET_TICKETS_PURCHASE_DESC");
        message = Replace(message, "<cost2>", std::to_string(conversion.amount));
        message = Replace(message, "<currency2>", name);
        message = Replace(message, "<cost>", std::to_string(conversion.price));
        message = Replace(message, "<currency>", NameOf(conversion.priceCurrency));
    } else {
        message = Replace(Loc("!!CITY_NOT_ENOUGH_DESC"), "<val1>", std::to_string(conversion.amount) + " " + name);
    }
    UIUtils::SetText(val_UpsellMessage, message);
    UIUtils::SetText(val_Items, name + " x" + std::to_string(conversion.amount));
    ShowItemTile(id, conversion.amount);
    purchaseCurrency = conversion.priceCurrency;
    purchaseCurrencyCost = conversion.price;
    ShowPrice("!!BUTTON_BUY");
    Engine::Ref<CityUpsellPopup> self(this);
    // The conversion is captured as it was priced here, so the tap sends the amount that was
    // shown. If the popup is gone when the reply comes, the reply is ignored.
    softCurrencyPurchaseCallback = [self, id, conversion] {
        SendConversion(conversion.row->ID(), conversion.amount, [self, id, conversion](bool success) {
            if (self) {
                self->OnConversionReply(success, id, conversion.amount, conversion.price, conversion.priceCurrency);
            }
        });
    };
}

void CityUpsellPopup::SetupMultiCurrency() {
    SetTitle(Loc("!!CITY_NOT_ENOUGH_GEN_TITLE"), false, titleWidth, true);
    UIUtils::SetText(val_UpsellMessage, Loc("!!CITY_NOT_ENOUGH_GEN_DESC"));
    purchaseCurrency = kHardCurrency;
    purchaseCurrencyCost = 0;
    // Costs that the balance already covers are left out. A gem cost that is short goes straight
    // into the price; other short currencies are collected here for conversion.
    CostMap shortMap;
    for (const auto& [id, cost] : shortCosts) {
        if (Balance(id) >= cost) {
            continue;
        }
        if (id == kHardCurrency) {
            purchaseCurrencyCost += cost;
        } else {
            CurrencyAmountParser::Add(shortMap, id, cost);
        }
    }
    std::string items;
    for (const auto& [id, cost] : shortMap) {
        const Conversion conversion = PriceOf(id, cost);
        items += (items.empty() ? "" : "\n") + NameOf(id) + " x" + std::to_string(conversion.amount);
        ShowItemTile(id, conversion.amount);
    }
    UIUtils::SetText(val_Items, items);
    Engine::Ref<CityUpsellPopup> self(this);
    // After the last conversion the popup is not closed directly: the flags let Update close it
    // when it has focus, and OnDisable then runs the caller's callback.
    multiPurchaseProcess = std::make_shared<MultiPurchaseProcess>(shortMap, [self] {
        if (self) {
            self->closeOnFocus = true;
            self->fireCallBackOnDisable = true;
        }
    });
    // Adds the gems for the conversions to the gem cost gathered above. A short gem cost of 20 and
    // conversions worth 35 gems show a price of 55.
    purchaseCurrencyCost += multiPurchaseProcess->HCCost;
    ShowPrice("!!BUTTON_BUY");
    // Weak, so the popup's member decides how long an idle process lives and the purchase callback
    // does not extend it. A process that is running keeps itself alive.
    std::weak_ptr<MultiPurchaseProcess> process = multiPurchaseProcess;
    softCurrencyPurchaseCallback = [process] {
        if (auto running = process.lock()) {
            running->Start();
        }
    };
}

void CityUpsellPopup::SetupOverLimit() {
    UIUtils::SetShown(PurchaseButton, false);
    UIUtils::SetShown(RouteButton, true);
    QFResourceData* resources = Economy::Resources();
    const bool crew = overLimitID == infoOverLimitIDCrew;
    UIUtils::SetShown(ExpandInventoryButton, crew);
    // For a currency the counter shows the amount needed, not the balance: a cost of 800 with room
    // for 500 reads "800 / 500". The crew case replaces this with the number of parts owned.
    int owned = overLimitAmt;
    int capacity = 0;
    if (crew) {
        // The part cache: what the player owns over what it holds; the way out is the parts roster.
        SetTitle(Loc("!!CITY_OVERLIMIT_CREW_TITLE"), false, titleWidth, true);
        UIUtils::SetText(val_UpsellMessage, Loc("!!CITY_OVERLIMIT_CREW_DESC"));
        SetButtonText(RouteButton, Loc("!!NAV_TITLE_MANAGE_WEAPON"));
        owned = resources ? int(resources->Weapons.size()) : 0;
        capacity = resources ? resources->WeaponInventorySpace : 0;
        if (img_OverLimitIcon) {
            img_OverLimitIcon->SetSprite(overLimitCrewSprite);
            img_OverLimitIcon->SetEnabled(true);
        }
        // Captures the popup by plain pointer, which holds because the callback is a member of
        // that same popup. The popup is closed before the menu change begins.
        routeCallback = [this] {
            Close();
            if (DeepLinkHooks::Links* links = DeepLinkHooks::Current()) {
                links->StartMenuTransition(MenuType::Roster_Weapons, true);
            }
        };
    } else {
        SetTitle(Loc("!!CITY_OVERLIMIT_TITLE"), false, titleWidth, true);
        const char* message = overLimitID == "SoftCurrency_Supply" ? "!!CITY_OVERLIMIT_SUPPLY_DESC"
                              : overLimitID == "SoftCurrency_Oil"  ? "!!CITY_OVERLIMIT_OIL_DESC"
                                                                   : "!!CITY_OVERLIMIT_DESC";
        UIUtils::SetText(val_UpsellMessage, Loc(message));
        SetButtonText(RouteButton, Loc("!!CONTINUE"));
        ShowCurrencyIcon(img_OverLimitIcon, overLimitID);
        capacity = resources ? resources->GetCurrencyCapacity(overLimitID) : 0;
        routeCallback = [this] { Close(); };
    }
    UIUtils::SetText(val_OverLimitCounter, "<color=#D02626>" + std::to_string(owned) + "</color> / " +
                                               std::to_string(capacity));
}

void CityUpsellPopup::OnTapIncreaseCap() {
    // The expand button is shown for the part cache alone, and the handler keeps to the same case.
    if (purchaseType != PurchaseType::OverLimit || overLimitID != infoOverLimitIDCrew) {
        return;
    }
    if (const std::function<void()>& increase = IncreaseCapHook()) {
        increase();
        return;
    }
    Engine::Debug::LogWarning("no way to raise the part cache limit");
}

std::function<void()>& CityUpsellPopup::IncreaseCapHook() {
    // Held in a function, so the slot exists whenever it is first asked for, whatever order static
    // objects are set up in. It starts empty, in which case the tap logs a warning.
    static std::function<void()> hook;
    return hook;
}

void CityUpsellPopup::SetupBuilders() {
    OfferBuilderTime();
    SetTitle(Loc(isBuilderInfo ? "!!CITY_BUILDERS" : "!!CITY_NO_FREE_BUILDER"), false, titleWidth, true);
    UIUtils::SetText(val_UpsellMessage,
                     Loc(isBuilderInfo ? "!!CITY_BUIDLERS_WORKING_DESC" : "!!CITY_NO_FREE_BUILDER_DESC"));
    // The house that the build job belongs to replaces the one given in the info, so the picture,
    // the level text and the finish request refer to the job on screen.
    if (auto* build = dynamic_cast<Orv::Jobs::BuildJob*>(latentJob); build && build->jobHouse) {
        jobHouse = build->jobHouse;
    }
    buildingData = nullptr;
    if (latentJob && jobHouse) {
        // The picture and name come from the row of the level being built, and the text shows that
        // level too: a house at level 3 reads as being built to 4.
        buildingData = dynamic_cast<const BuildingData*>(jobHouse->GetNextLevelData());
    }
    if (latentJob && jobHouse) {
        const std::string name =
            buildingData ? OrvCore::OrvLocalization::Get(buildingData->Name()) : std::string();
        UIUtils::SetText(val_BuildingMessage,
                         Replace(Replace(Loc("!!CITY_BUILDING_TO_LEVEL"), "<val1>", name), "<val2>",
                                 std::to_string(jobHouse->Level + 1)));
    }
    if (buildingData && img_Building && CityODBManager::HasInstance()) {
        CityODBManager::Instance()->LoadBuildingSprite(buildingData->a, img_Building.Get(), "", nullptr);
    }
    // Idle builders: the job's parts are hidden, the message set above is replaced and the idle
    // animation starts. Returning here keeps the job pointer from being used below.
    if (!latentJob) {
        UIUtils::SetText(val_UpsellMessage, Loc("!!CITY_BUIDLERS_NOT_WORKING_DESC"));
        UIUtils::SetText(val_BuildingMessage, "");
        UIUtils::SetShown(img_Building, false);
        UIUtils::SetShown(ProgressBarRoot, false);
        UIUtils::SetShown(ButtonBarRoot, false);
        if (WorkerIdleTween) {
            WorkerIdleTween->Play();
        }
        return;
    }
    // No value, or an empty list, means the job has no speed-up price, so the button is hidden
    // rather than shown with a price of 0.
    if (const std::optional<CurrencyAmountMap> costs = latentJob->GetSpeedUpCosts(); costs && !costs->empty()) {
        purchaseCurrency = costs->begin()->first;
        purchaseCurrencyCost = costs->begin()->second;
        ShowPrice("!!BUTTON_FINISH");
    } else {
        UIUtils::SetShown(PurchaseButton, false);
    }
    const std::uint32_t remaining = latentJob->GetRemainingSeconds();
    // With nothing left to run no countdown starts, and both times stay at the 0 that PushRoutine
    // set; UpdateProgress then takes the job as complete.
    if (remaining > 0) {
        StartProgress(static_cast<float>(remaining), static_cast<float>(latentJob->GetDuration()));
    }
}

void CityUpsellPopup::OfferBuilderTime() {
    // Builder time for the new job, bought with gems instead of finishing the running job; which
    // offer a job of this length gets comes from the city's construction thresholds.
    UIUtils::SetShown(WorkerConversionRoot, false);
    UIUtils::SetShown(WorkerCashContractRoot, false);
    if (purchaseType != PurchaseType::BuildersBusy || !CityParamsDataManager::HasInstance()) {
        return;
    }
    const OrvCore::ParamsData* offer = nullptr;
    // The list is ascending, so the last threshold that is reached wins. With thresholds of 60,
    // 3600 and 28800 seconds, a job of 7200 takes the row for 3600. A job shorter than the first
    // threshold gets no offer.
    for (const auto& [seconds, row] : CityParamsDataManager::Instance().ConstructionUpsellThresholds) {
        if (seconds <= newJobTime) {
            offer = &row;
        }
    }
    if (!offer) {
        return;
    }
    const int boost = GetSecondWorkerBoostTime();
    // A boost that is already running covers part of the job, so that part is taken off: a job of
    // 5000 seconds with 2000 left on the boost needs 3000.
    const int need = newJobTime > boost && boost > 0 ? newJobTime - boost : newJobTime;
    if (boost >= need) {
        return;
    }
    // The row's text is a kind and, for a contract, an id after a colon. "CashContract:abc" gives
    // the two parts "CashContract" and "abc", while "Conversion" needs no second part.
    const std::vector<std::string> parts = OrvCore::DataTables::SplitList(offer->v.value_or(""), ':', true);
    if (!parts.empty() && parts.front() == "CashContract") {
        const QFCashContractOffers::ContractOffer* contract =
            parts.size() > 1 && FeatureGateManager::IsFeatureActive("gate_hc_contract")
                ? QFCashContractOffers::ForPlayer().GetOffer(parts[1])
                : nullptr;
        if (contract) {
            cashContractOfferID = parts[1];
            UIUtils::SetShown(WorkerCashContractRoot, true);
            if (img_CashContractIcon && contract->contractData &&
                !contract->contractData->HostIcon().empty()) {
                img_CashContractIcon->gameObject()->SetActive(true);
                UIAssets::Current().LoadLooseTextureToImage(contract->contractData->HostIcon(),
                                                            img_CashContractIcon.Get(), {}, {});
            }
            UIUtils::SetText(val_CashContractTitle, contract->contractData
                                                        ? OrvCore::OrvLocalization::Get(contract->contractData->ContractName())
                                                        : std::string());
        }
        // A contract row ends here even if its gate is off or the offer is not found, so it does
        // not turn into a gem conversion.
        return;
    }
    if (parts.empty() || parts.front() != "Conversion") {
        return;
    }
    const Conversion worker = PriceOf(kWorkerCurrency, need);
    if (!worker.row) {
        return;
    }
    UIUtils::SetShown(WorkerConversionRoot, true);
    purchaseWorkerCurrency = worker.priceCurrency;
    purchaseWorkerCurrencyCost = worker.price;
    SetButtonText(PurchaseWorkerButton, Loc("!!BUTTON_BUY"));
    ShowCurrencyIcon(img_PurchaseWorkerIcon, worker.priceCurrency);
    UIUtils::SetText(val_WorkerPrice,
                     UIButtonArt::FormatPriceText(worker.price, Balance(worker.priceCurrency)));
    UIUtils::SetText(val_2ndWorkerTime, PlayerInfoScript::BuildSeasonDaysString(worker.row->CurrencyCountTo));
    Engine::Ref<CityUpsellPopup> self(this);
    workerCurrencyPurchaseCallback = [self, worker] {
        SendConversion(worker.row->ID(), worker.amount, [self, worker](bool success) {
            if (self) {
                self->OnConversionReply(success, kWorkerCurrency, worker.amount, worker.price, worker.priceCurrency);
            }
        });
    };
}

void CityUpsellPopup::OnClickBuyBuilder() {
    if (!validData || !workerCurrencyPurchaseCallback) {
        return;
    }
    // Passes itself as the retry, so once the gem offer has been used the tap is repeated with a
    // fresh look at the balance.
    PayOrOffer(purchaseWorkerCurrency, purchaseWorkerCurrencyCost, workerCurrencyPurchaseCallback,
               &CityUpsellPopup::OnClickBuyBuilder);
}

// Shared by both purchase buttons. It pays when the balance covers the cost; otherwise it opens an
// offer for the paying currency and calls the given handler again afterwards. The handler returns
// here, so payment still depends on the balance at that time.
void CityUpsellPopup::PayOrOffer(const std::string& currency, int cost, const Callback& pay,
                                 void (CityUpsellPopup::*retry)()) {
    if (Balance(currency) >= cost) {
        pay();
        return;
    }
    Engine::Ref<CityUpsellPopup> self(this);
    RaiseUpsellPopup(
        currency, cost,
        [self, retry] {
            if (self) {
                (self.Get()->*retry)();
            }
        },
        this, false);
}

// Takes the seconds left and the full length of the job, in that order; the bar needs both to show
// a job that was already under way when the popup opened.
void CityUpsellPopup::StartProgress(float seconds, float duration) {
    if (seconds > 0) {
        progressTotalTime = duration;
        progressCurrentTime = seconds;
    }
}

void CityUpsellPopup::OnFocus() {
    // Update closes the popup only while this is set, so a popup covered by another screen waits
    // until it is on top again.
    hasFocus = true;
    PopupContentScreen::OnFocus();
}

void CityUpsellPopup::OnLostFocus() {
    hasFocus = false;
    PopupContentScreen::OnLostFocus();
}

void CityUpsellPopup::Update() {
    // Runs before the closing test below, so a job that completes in this frame can close the
    // popup in the same frame.
    if (validData && purchaseType == PurchaseType::BuildersBusy) {
        UpdateProgress();
        UpdateSpeedUpPrice();
    }
    if (closeOnFocus && hasFocus) {
        closeOnFocus = false;
        Close();
    }
}

void CityUpsellPopup::UpdateProgress() {
    const float width = progBarTrackRect ? progBarTrackRect->sizeDelta().x : 0.0f;
    auto fillTo = [&](float ratio) {
        if (progBarFillRect) {
            progBarFillRect->SetSizeDelta({width * std::clamp(ratio, 0.0f, 1.0f), progBarFillRect->sizeDelta().y});
        }
    };
    if (progressTotalTime > 0 && progressCurrentTime > 0) {
        progressCurrentTime -= Engine::Time::deltaTime();
        // Time left is turned into time done: 30 seconds left of 120 gives 0.75, which is 450 on a
        // track 600 wide. The last step can take the time below 0, which fillTo and the maximum in
        // the text both cut off.
        fillTo(1.0f - progressCurrentTime / progressTotalTime);
        UIUtils::SetText(val_progTimer,
                         OrvCore::ScenicUtils::FormatSecondsToHMS(static_cast<int>(std::max(0.0f, progressCurrentTime))));
        return;
    }
    // With no job on screen (idle builders) there is nothing to complete, and closing would end
    // the idle-builders popup on its first frame.
    if (!latentJob || progressTotalTime < 0) {
        return;
    }
    // The negative total marks the job as completed, and the test above then returns on each later
    // frame. A total of 0 passes that test, so a job with no time left at the push completes on
    // the first frame.
    progressTotalTime = -1; // completes once
    progressCurrentTime = 0;
    fillTo(1.0f);
    UIUtils::SetText(val_progTimer, Engine::Unicode::ToUpper(Loc("!!COMPLETED")));
    // With focus and a callback, completion counts as success and the caller is told. Otherwise
    // the popup closes without running the callback.
    if (hasFocus && callback) {
        closeOnFocus = true;
        fireCallBackOnDisable = true;
    } else {
        Close();
    }
}

void CityUpsellPopup::UpdateSpeedUpPrice() {
    // The price falls as the job runs and turns free near its end, so it is read every frame.
    const std::optional<CurrencyAmountMap> costs = latentJob ? latentJob->GetSpeedUpCosts() : std::nullopt;
    if (!costs || costs->empty()) {
        return;
    }
    // Costs below 1 count as free, and every one of them must be. The finish handler uses the same
    // test to decide what to send.
    const bool free = std::all_of(costs->begin(), costs->end(), [](const auto& cost) { return cost.second < 1; });
    if (free) {
        UIUtils::SetText(val_Price, Loc("!!FREE"));
        isFinishOnPurchase = true;
        SetButtonText(FinishButton, Loc("!!BUTTON_FINISH"));
        return;
    }
    UIUtils::SetShown(FinishButton, false);
    UIUtils::SetShown(PurchaseButton, true);
    SetButtonText(PurchaseButton, Loc("!!BUTTON_FINISH"));
    const auto& [currency, amount] = costs->back();
    if (!HasResourceBar(currency)) {
        CreateResourceBar(currency);
    }
    // The price text changes every frame, but the icon is loaded only when the paying currency is
    // a different one.
    if (currency != priceIconCurrency) {
        priceIconCurrency = currency;
        ShowCurrencyIcon(img_PurchaseIcon, currency);
    }
    UIUtils::SetText(val_Price, UIButtonArt::FormatPriceText(amount, Balance(currency)));
}

void CityUpsellPopup::OnDisable() {
    PopupContentScreen::OnDisable();
    // Set only after a success, so closing the popup by hand leaves the caller's callback unrun.
    if (!fireCallBackOnDisable) {
        return;
    }
    fireCallBackOnDisable = false;
    // Both the flag and the callback are cleared before the call, so a callback that raises this
    // popup again starts clean and cannot be run twice for one purchase.
    if (Callback done = std::exchange(callback, nullptr)) {
        Engine::Journey::Log("upsell done");
        done();
    }
}

void CityUpsellPopup::OnClickPurchase() {
    if (!validData) {
        return;
    }
    // In the builder mode the purchase button finishes the running job, and that price is read
    // anew from the job and not from the popup's stored cost.
    if (purchaseType == PurchaseType::BuildersBusy) {
        OnClickFinish();
        return;
    }
    if (purchaseType == PurchaseType::OverLimit || !softCurrencyPurchaseCallback) {
        return;
    }
    // If the paying currency is short, its offer opens and this handler runs again afterwards,
    // with the balance checked once more.
    PayOrOffer(purchaseCurrency, purchaseCurrencyCost, softCurrencyPurchaseCallback, &CityUpsellPopup::OnClickPurchase);
}

void CityUpsellPopup::OnClickFinish() {
    if (purchaseType != PurchaseType::BuildersBusy || !latentJob) {
        return;
    }
    const std::optional<CurrencyAmountMap> costs = latentJob->GetSpeedUpCosts();
    if (!costs) {
        // No speed-up price for this job: nothing to send.
        closeOnFocus = true;
        fireCallBackOnDisable = true;
        return;
    }
    CityFeature* city = CityFeature::Instance();
    auto* houseJob = dynamic_cast<Orv::Jobs::JobHouseLatentJob*>(latentJob);
    // Prefers the house found at the push and falls back to the one the job itself names. Without
    // a house, a city or its server nothing is sent and the popup stays open.
    OrvCore::JobHouse* house = jobHouse ? jobHouse : houseJob ? houseJob->jobHouse : nullptr;
    if (!city || !city->Server || !house) {
        return;
    }
    const std::string houseID = house->UniqueID.value_or("");
    const std::string jobID = latentJob->unique_id.value_or("");
    Engine::Ref<CityUpsellPopup> self(this);
    // A refused request changes nothing here, so the popup stays open and the player can tap
    // again.
    auto reply = [self](bool success, const Engine::Json::Object*) {
        if (success && self) {
            self->closeOnFocus = true;
            self->fireCallBackOnDisable = true;
        }
    };
    const bool free = std::all_of(costs->begin(), costs->end(), [](const auto& cost) { return cost.second < 1; });
    // A job that is free and has run out is claimed. One that is free but still running goes
    // through the speed-up request below.
    if (free && latentJob->IsFinished()) {
        city->Server->ClaimJob(houseID, jobID, reply);
        return;
    }
    QFResourceData* resources = Economy::Resources();
    if (free || (resources && resources->CanAfford(*costs))) {
        city->Server->SpeedUpJob(houseID, jobID, reply);
        return;
    }
    // The shortfall is bought in one go and the speed-up sent once, when all of it is covered;
    // offering each short currency on its own from the same tap would send one speed-up per offer.
    CostMap shortfall;
    for (const auto& [id, cost] : *costs) {
        if (Balance(id) < cost) {
            shortfall.emplace_back(id, cost);
        }
    }
    if (shortfall.size() == 1 && shortfall.front().first == kHardCurrency) {
        // The gem offer opens over this popup; once it covers the price this finish runs again.
        RaiseUpsellPopup(
            kHardCurrency, shortfall.front().second,
            [self] {
                if (self) {
                    self->OnClickFinish();
                }
            },
            this, false);
        return;
    }
    // The conversions leave out a currency that has none, and the speed-up would go short: such a
    // shortfall gets the notice and sends nothing. Gems are paid from the offer's price, not converted.
    CostMap converted;
    for (const auto& entry : shortfall) {
        if (entry.first != kHardCurrency) {
            converted.push_back(entry);
        }
    }
    if (!PreCheckStoreData(converted)) {
        return;
    }
    // The conversions take this popup's place, so the speed-up's success hands on to the caller
    // itself.
    Callback done = callback;
    // Captures the ids as strings and looks the city up again, because the house, the job or the
    // city may be gone when the conversions have finished. The speed-up is sent from the new
    // popup's callback, so it runs after that popup has closed.
    RaiseMultiUpsellPopup(*costs, [houseID, jobID, done] {
        if (CityFeature* c = CityFeature::Instance(); c && c->Server) {
            c->Server->SpeedUpJob(houseID, jobID, [done](bool success, const Engine::Json::Object*) {
                if (success && done) {
                    done();
                }
            });
        }
    });
}

void CityUpsellPopup::OnClickCashContract() {
    const QFCashContractOffers::ContractOffer* contract =
        cashContractOfferID.empty() ? nullptr : QFCashContractOffers::ForPlayer().GetOffer(cashContractOfferID);
    if (contract) {
        CashContractDetailsController::OpenContractBuyScreen(*contract, &StoreMain::OfferConfirmModalCallback, std::any{});
    }
}

void CityUpsellPopup::OnClickRoute() {
    if (routeCallback) {
        routeCallback();
    }
}

void CityUpsellPopup::OnConversionReply(bool success, const std::string& currency, int amount, int price,
                                        const std::string& priceCurrency) {
    if (!success) {
        return; // the popup stays open as it was
    }
    LogBought(currency, amount, price, priceCurrency);
    // Shared by the single-currency and builder-time purchases. The flags leave the closing to
    // Update, so the popup goes once it has focus and the caller's callback follows from
    // OnDisable.
    closeOnFocus = true;
    fireCallBackOnDisable = true;
}
