// The popup "frontEnd_store_pack_popup" for a shortfall of hard currency: it says how much is
// missing and for what, and its button leads to the store's Cash tab. It never spends or grants
// anything, and never runs the caller's pending action; its close action runs once, when it pops.
#pragma once
#include <functional>
#include <string>

#include "engine/objects/Object.h"
#include "engine/util/Log.h"
#include <any>
#include "engine/ui/Text.h"
#include "store/CurrencyPrompts.h"
#include "ui/popups/PopupContentScreen.h"

class StorePackOfferPopup : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_store_pack_popup";
    static constexpr const char* infType = "type";
    static constexpr const char* infAmountReq = "amountReq";
    static constexpr const char* infTitleText = "title";
    static constexpr const char* infDetailText = "detail";
    static constexpr const char* infAction = "action";
    static constexpr const char* infCloseAction = "closeAction";
    static constexpr const char* infContext = "context";

    enum class Type { Invalid = 0, Cash = 1, Gold = 2 };
    using Action = std::function<void()>;
    // Where a proposal was made, for the analytics of the action.
    using ProposalContext = CurrencyPrompts::ProposalContext;
    static ProposalContext StoreContext() { return CurrencyPrompts::StoreProposal(); }

    Engine::Ref<Engine::TextLabel> descLabel;
    Engine::Ref<Engine::GameObject> viewMorePacksButton;

    static void ShowCashPackOffer(int amountRequired, const std::string& actionText, Action action,
                                  ProposalContext actionContext, Action closeAction);
    // The detail text; one that cannot be formatted is shown as it stands.
    static std::string FormatDetail(const std::string& localized, int amountRequired, const std::string& actionText);

    // A push parameter of the store's popups; a value of the wrong type is logged and read as none.
    template <class T> static T ReadParameter(const ScreenInfo& info, const char* key) {
        try {
            return info.TryGet<T>(key);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning(std::string("store popup: the parameter \"") + key + "\" has the wrong type");
            return T{};
        }
    }

    void OnClickViewHCPacks();
    void ShowStore(const std::string& storeTab);
    void OnClickAdsButton() {}
    int RequiredAmount() const { return mReqAmount; }
    bool HasPendingAction() const { return bool(mAction); }
    // The caller's proposal context the popup holds for its life.
    const ProposalContext& ActionContext() const { return mActionContext; }

    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void OnFocus() override;

private:
    Type mCurType = Type::Invalid;
    int mReqAmount = 0;
    Action mAction;
    Action mCloseAction;
    ProposalContext mActionContext;
    bool isCloseOnFocus = false;
};
