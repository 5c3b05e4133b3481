// The prompts of a spend in hard or soft currency: a confirmation when the balance covers the
// cost, else the pack offer for the shortfall (hard currency) or the notice of a low balance with
// the way into the store. They show on the simple popup controller.
#pragma once
#include <functional>
#include <string>

namespace CurrencyPrompts {

using Callback = std::function<void()>;

// Where a spend was proposed (the location type and its context), for the analytics of the pack
// offer a shortfall opens.
struct ProposalContext {
    std::string locationType;
    std::string context;
};
inline ProposalContext StoreProposal() { return {"store", "store"}; }

// The pack offer for a hard-currency shortfall (amount missing, message, the spend to run once
// bought, where it was proposed). The store's pack popup fills it; without one the low-balance
// notice is shown instead.
using CashPackOffer =
    std::function<void(int shortfall, const std::string& message, Callback action, const ProposalContext& context)>;
inline CashPackOffer ShowCashPackOffer;

// The spend is in currencyId ("HardCurrency" unless told): its balance decides between the
// confirmation and the shortfall; a soft-currency spend takes the soft-currency prompt.
void ShowHardCurrencyPurchasePrompt(const std::string& confirmMsg, const std::string& insufficientActionMsg,
                                    int cost, Callback confirmCallback, const std::string& confirmTitle = {},
                                    const std::string& buttonYes = {}, const std::string& buttonNo = {},
                                    const ProposalContext& context = StoreProposal(),
                                    const std::string& currencyId = "HardCurrency");
void ShowNotEnoughHardCurrency(const std::string& message, int coinAmount, bool takeToBank = true,
                               const std::string& title = {});
void ShowSoftCurrencyPurchasePrompt(const std::string& confirmMsg, const std::string& insufficientString, int cost,
                                    Callback confirmCallback, bool takeToStore = true,
                                    const std::string& confirmTitle = {}, const std::string& insufficientTitle = {});
void ShowNotEnoughSoftCurrency(const std::string& message, int cost, bool takeToBank = true,
                               const std::string& title = {});

} // namespace CurrencyPrompts
