/*
 * Queues the shard upsell and fills it in. Show puts the cost and the kind of shard into a
 * ScreenInfo, and PushRoutine reads them, picks the currency from the kind and writes the labels,
 * icon and redirect list before the base popup's own push runs. Missing data is logged and the
 * popup opens all the same.
 */
#include "roster/skins/SkinUpsellController.h"

#include <any>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "roster/skins/SkinSelectRules.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

void SkinUpsellController::Show(int cost, bool isPremium) {
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(KEY_COST, cost);
    info->Add(KEY_IS_PREMIUM, isPremium);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

Engine::Routine SkinUpsellController::PushRoutine(InfoPtr info) {
    // This 0 stands when a key is missing or the cost has the wrong type, and isPremium then keeps
    // the member's value. The cost is read first, so a mistyped isPremium still leaves the right
    // cost on show.
    int cost = 0;
    try {
        if (!info || !info->KeyExists(KEY_COST) || !info->KeyExists(KEY_IS_PREMIUM)) {
            Engine::Debug::LogError(std::string(kShortName) + " needs \"cost\" and \"isPremium\"");
        } else {
            cost = info->Get<int>(KEY_COST);
            isPremium = info->Get<bool>(KEY_IS_PREMIUM);
        }
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogError(std::string(kShortName) + " pushed with a value of the wrong type");
    }
    UIUtils::SetText(costAmount, std::to_string(cost));
    const std::string currencyID = SkinSelect::UpsellCurrency(isPremium);
    CurrencyData* currency =
        CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(currencyID, true) : nullptr;
    // A missing row loses only the icon and the description; the cost, balance and redirect list
    // do not depend on it.
    if (!currency) {
        Engine::Debug::LogError("DATA ERROR: db_Currency has no row " + currencyID + " for the skin upsell");
    } else {
        if (maskIcon) {
            currency->LoadTextureToImage(maskIcon.Get(), 0.25f, {});
        }
        UIUtils::SetText(descriptionText, OrvCore::OrvLocalization::Get(currency->Description()));
    }
    const QFResourceData* resources = Economy::Resources();
    UIUtils::SetText(haveAmount, std::to_string(resources ? resources->GetCurrencyAmount(currencyID) : 0));
    redirectCurrency = kRedirectCurrency;
    if (redirectList) {
        redirectList->Populate(redirectCurrency, false);
    }
    titleString = OrvCore::OrvLocalization::Get("!!SKINS_UPSELL_TITLE");
    // Awaited last, because info is moved away here and the reads above need it.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}
