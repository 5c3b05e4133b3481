/*
 * Builds, shows and closes the popup for missing hard currency. ShowCashPackOffer writes the
 * texts, packs them with the caller's two actions into a ScreenInfo and queues the screen by name;
 * PushRoutine later unpacks the same keys into members. The button opens the store and sets a
 * flag, and the next OnFocus closes the popup because of it. PopRoutine then runs the close
 * action.
 */
#include "store/StorePackOfferPopup.h"

#include <any>

#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "store/StoreMain.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

// A missing or mistyped parameter must not stop the popup from opening: a mistyped one comes back
// as T{}, so an amount reads as 0, a text as empty and an action as one that tests false.
template <class T> T Read(const UIScreen::ScreenInfo& info, const char* key) { return StorePackOfferPopup::ReadParameter<T>(info, key); }

} // namespace

std::string StorePackOfferPopup::FormatDetail(const std::string& localized, int amountRequired,
                                              const std::string& actionText) {
    // A placeholder the arguments cannot fill leaves the text as it stands, with a logged warning.
    return Engine::Format(localized, amountRequired, actionText);
}

void StorePackOfferPopup::ShowCashPackOffer(int amountRequired, const std::string& actionText, Action action,
                                            ProposalContext actionContext, Action closeAction) {
    std::string title = OrvCore::OrvLocalization::Get("!!GACHA_NOT_ENOUGH_CURRENCY");
    const std::string currency = OrvCore::OrvLocalization::Get("!!CURRENCY_HARD");
    Engine::ReplaceAll(title, "<currency>", currency);
    const std::string detail =
        FormatDetail(OrvCore::OrvLocalization::Get("!!CURRENCY_NEED_CASH_PROMPT"), amountRequired, actionText);
    // Each value must go in as exactly the type PushRoutine reads it with, or it is read as none.
    // That is why title and detail are added as std::string and the callbacks as Action.
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infType, Type::Cash);
    info->Add(infAmountReq, amountRequired);
    info->Add(infTitleText, title);
    info->Add(infDetailText, detail);
    info->Add(infAction, std::move(action));
    info->Add(infCloseAction, std::move(closeAction));
    info->Add(infContext, std::move(actionContext));
    Engine::Journey::Log("store upsell " + std::to_string(amountRequired));
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(kShortName, info);
    }
}

Engine::Routine StorePackOfferPopup::PushRoutine(InfoPtr info) {
    screenClosed = false;
    InfoParam = info;
    if (!info) {
        Engine::Debug::LogWarning("Need ScreenInfo for store pack offer popup.", this);
        co_return;
    }
    mReqAmount = Read<int>(*info, infAmountReq);
    if (!info->KeyExists(infType)) {
        Engine::Debug::LogWarning("Type not specified for store pack offer popup.", this);
        co_return;
    }
    mCurType = Read<Type>(*info, infType);
    SetTitle(Read<std::string>(*info, infTitleText), false, titleWidth, true);
    UIUtils::SetText(descLabel, Read<std::string>(*info, infDetailText));
    mAction = Read<Action>(*info, infAction);
    mCloseAction = Read<Action>(*info, infCloseAction);
    mActionContext = Read<ProposalContext>(*info, infContext);
    // From inside a match the popup cannot lead to the store.
    if (OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene()) {
        UIUtils::SetShown(viewMorePacksButton, false);
    }
    co_await Engine::NextFrame{};
}

void StorePackOfferPopup::OnClickViewHCPacks() { ShowStore("Cash"); }

void StorePackOfferPopup::ShowStore(const std::string& storeTab) {
    // While a screen is busy or one is queued the tap is dropped before the flag is set, so the
    // popup stays open and can be tapped again.
    if (UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() >= 1)) {
        return;
    }
    isCloseOnFocus = true;
    if (StoreMain::IsStoreMenuActive()) {
        StoreMain::OpenTab(storeTab);
        return;
    }
    // The tab name is matched without regard to case; a name that matches no member leaves None,
    // and the store is still shown.
    StoreMain::TabType tab = StoreMain::TabType::None;
    for (const auto& member : Engine::EnumTraits<StoreMain::TabType>::members) {
        if (Engine::EqualsIgnoreCase(member.name, storeTab)) {
            tab = member.value;
        }
    }
    StoreMain::Show(tab, StoreMain::OfferSortType::Default);
}

void StorePackOfferPopup::OnFocus() {
    if (isCloseOnFocus) {
        // Cleared before CloseScreen, so another focus event during the close does not close a
        // second time.
        isCloseOnFocus = false;
        CloseScreen();
    }
    PopupContentScreen::OnFocus();
}

// The exchange empties mCloseAction before the call, so a second pop, or one caused by the action
// itself, finds nothing to run.
Engine::Routine StorePackOfferPopup::PopRoutine() {
    // Only the close action: the pending action stays with the caller's next tap.
    if (Action close = std::exchange(mCloseAction, nullptr)) {
        close();
    }
    co_await Engine::NextFrame{};
}
