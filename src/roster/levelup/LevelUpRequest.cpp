/*
 * Checks whether a level-up can be paid for, turns an XP price into a number of XP items and sends
 * the request. CheckBeforeSend comes first and Send follows only on Check::Send, since Send does
 * not look at the held amounts itself. Successful replies add to a shared count of owed
 * presentations, which StartPresentation lowers by one and ResetPresentations clears.
 */
#include "roster/levelup/LevelUpRequest.h"

#include <map>
#include <utility>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/GantrekXPCurrencyValuesDataManager.h"
#include "city/CityUpsellPopup.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/ToastController.h"

namespace LevelUpRequest {

namespace {

constexpr const char* kXPItem = "XP_Gantrek_1";
// Successful level-ups whose presentation has not started yet; it never drops below zero.
int owedPresentations = 0;

void SendThroughSession(const std::string& id, const XPItemDictionary& items, std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        Engine::Debug::LogWarning("no session to send the level-up of " + id);
        return;
    }
    const std::map<std::string, int> dict(items.begin(), items.end());
    // The reply's JSON is dropped here; only the success flag goes on to the caller.
    auto op = Multiplayer::Multiplayer::LevelUpWrestler(
        *manager->session, id, dict,
        [done = std::move(done)](bool success, const Engine::Json::Object*) { done(success); });
    // The block goes up before Execute, so it is in place before the request starts.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::LEVEL_UP_WRESTLER,
                                                             nullptr, op);
    }
    op->Execute();
}

} // namespace

void Send(const std::shared_ptr<CharacterItem>& character, const XPItemDictionary& items, int levelUpCost,
          std::function<void(bool success)> done) {
    if (!character) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // Taken before the request goes out, so the snapshot holds the stats from before the
        // level-up.
        analytics->TakeOwnedCharacterStatsSnapshot(character->ID);
        analytics->SetCharacterUpgradeCost(levelUpCost);
    }
    // The form's ID is the one sent; the character's own ID serves only when there is no form.
    const std::string id = character->Form ? character->Form->ID() : character->ID;
    // Kept by value in the reply, which compares it with the character after the level-up. The
    // reply also holds the shared pointer, so the character lives until then.
    const LevelUpSnapshot before = LevelUpSnapshot::Of(*character);
    auto reply = [character, before, items, done = std::move(done)](bool success) {
        if (success) {
            Engine::Journey::Log(LevelUpJourneyLine(*character, before, items));
            ++owedPresentations;
        }
        // Runs after the count was raised, so a callback that starts or resets presentations
        // already sees this one.
        if (done) {
            done(success);
        }
    };
    // A sender that has been set takes the place of the session path and gets the same reply.
    if (sender) {
        sender(id, items, std::move(reply));
        return;
    }
    SendThroughSession(id, items, std::move(reply));
}

int SingleItemCount(int xpCost) {
    if (xpCost <= 0) {
        return 0;
    }
    int value = GantrekXPCurrencyValuesDataManager::HasInstance()
                    ? GantrekXPCurrencyValuesDataManager::Instance().CalcXPValue(kXPItem, 1)
                    : 0;
    // Avoids a division by zero; each item then counts as 1 XP, so the count equals the XP cost.
    if (value <= 0) {
        value = 1;
    }
    // Rounds up, as items cannot be split: 250 XP at 100 each gives (250 + 99) / 100 = 3, and 200
    // gives 2. The sum is made in long long so that a large cost cannot overflow.
    return static_cast<int>((static_cast<long long>(xpCost) + value - 1) / value);
}

// The tests run in the order capacity, currency, XP items, and the first that fails shows its
// message and ends the check.
Check CheckBeforeSend(int levelUpCost, int xpCost, std::function<void()> retry) {
    const QFResourceData* res =
        PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData : nullptr;
    const std::string currency = MiscParams::CharacterLevelUpCurrency();
    if (res && LevelUpCurrencyOverCapacity(*res, currency, levelUpCost)) {
        OrvCore::ToastController::ShowSimpleText(
            OrvCore::OrvLocalization::Get("!!TOAST_UPSELL_FAILED_CURRENCY_MAX"));
        return Check::CapacityToast;
    }
    // Missing player data ends here as a currency shortage, so the item test below can rely on
    // res. The upsell is given the full price, not the shortfall.
    if (!res || res->GetCurrencyAmount(currency) < levelUpCost) {
        CityUpsellPopup::RaiseUpsellPopup(currency, levelUpCost, std::move(retry));
        return Check::CurrencyUpsell;
    }
    const int items = SingleItemCount(xpCost);
    if (res->GetCurrencyAmount(kXPItem) < items) {
        CityUpsellPopup::RaiseUpsellPopup(kXPItem, items, std::move(retry));
        return Check::ItemUpsell;
    }
    return Check::Send;
}

XPItemDictionary SingleItemDictionary(int xpCost) {
    // A cost of zero or less still gives one entry, with a count of 0.
    return {{kXPItem, SingleItemCount(xpCost)}};
}

// Takes one owed presentation; false tells the caller there is none to play, as after a reset.
bool StartPresentation() {
    if (owedPresentations <= 0) {
        return false;
    }
    --owedPresentations;
    Engine::Journey::Log("presentation start levelup");
    return true;
}

void EndPresentation() {
    // Only logs the end; the count was already lowered at the start.
    Engine::Journey::Log("presentation end levelup");
}

void ResetPresentations() {
    owedPresentations = 0;
}

} // namespace LevelUpRequest
