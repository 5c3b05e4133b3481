// Economy analytics: every change of an owned item or currency ("sys.transaction.<type>.<desc>",
// routed under "sys.transaction"), the balance properties, the knock-on events of a transaction,
// gacha draws, contracts, the Fight Card league, offers and adverts.
#include <charconv>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "engine/util/Log.h"

using OrvCore::GetAnalyticsHost;

namespace {

// The whole text must be one decimal int. from_chars skips no leading blanks and accepts no plus
// sign, and the p != end test refuses whatever is left over. "12" gives 12 and "-5" gives -5,
// while "", "12 ", "1.5" and a number too large for int give nullopt.
std::optional<int> ReadInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || p != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

const char* LocationName(QFAnalyticsManager::ProposalLocationType l) {
    // Picked by the enumerator's numeric value, so the order here has to follow the enum and the
    // literal 8 below has to follow the length of this list. A value outside 0 to 7 is reported as
    // "home".
    static const char* const names[] = {"store", "roster", "loot", "map", "pvp", "battle", "faction", "home"};
    const int i = static_cast<int>(l);
    return i >= 0 && i < 8 ? names[i] : "home";
}

const char* ActionName(QFAnalyticsManager::ProposalActionType a) {
    // Indexed by the enumerator's value like the location names. A value outside 0 to 4 is
    // reported as "load", the same text as value 0.
    static const char* const names[] = {"load", "open", "accept", "decline", "complete"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 5 ? names[i] : "load";
}

} // namespace

void QFAnalyticsManager::TrackGameTransaction(const std::string& _item_id, const std::string& _item_name,
                                              double _quantity, double _balance, KeySet _extra,
                                              const Transaction& transaction) {
    // A null transaction is reported with the fields of a default-constructed record. The record
    // is a named local because t may refer to it until the end of the method.
    const QFAnalyticsTransaction fallback;
    const QFAnalyticsTransaction& t = transaction ? *transaction : fallback;
    // Suppresses the event and its knock-on events together. TrackCurrencyTransaction still writes
    // its balance properties after this return.
    if (t.ignoreGameTransactions) {
        return;
    }
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    const auto now = static_cast<std::uint32_t>(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));
    // The time entry is the span since the transaction started, not a time stamp, and it passes
    // through an unsigned 32-bit value, so it is never negative. The two currency change entries
    // start at 0 so that both keys are present for every item.
    KeySet keys{{"trans_type", t.mTransactionType},
                {"trans_desc", t.mTransactionDescription},
                {"item_id", _item_id},
                {"item_name", host.Localize(_item_name)},
                {"time", static_cast<double>(static_cast<std::uint32_t>(now - t.mTransactionStartTime))},
                {"quantity", _quantity},
                {"item_balance", _balance},
                {"transaction_id", t.mTransactionID},
                {"tickets", host.CurrencyAmount("FightCardGenericTicket")},
                {"soft_currency_change", 0},
                {"hard_currency_change", 0}};
    // Only the matching currency gets its change filled in: a quantity of -50 for "SoftCurrency"
    // sends soft_currency_change -50 and leaves hard_currency_change at 0.
    if (_item_id == "SoftCurrency") {
        keys.Set("soft_currency_change", _quantity);
    } else if (_item_id == "HardCurrency") {
        keys.Set("hard_currency_change", _quantity);
    }
    if (t.mTransactionSubType && !t.mTransactionSubType->empty()) {
        keys.Set("subtype_id", *t.mTransactionSubType);
    }
    const std::optional<std::string> infoContext = t.extra_info ? t.extra_info->TextOf("context") : std::nullopt;
    // Until the tutorial is finished the context is "tutorial" whatever the caller supplied. As
    // the daily reward check reads the context from these same keys, no daily_login event can
    // follow from a transaction in that time.
    if (!host.IsFTUEComplete()) {
        // The tutorial's context replaces the record's own, so the shared record drops it too.
        if (const Value* info =
                transaction && transaction->extra_info ? transaction->extra_info->Find("context") : nullptr) {
            // The text is logged before the removal because info points at the entry that is about
            // to be removed.
            Engine::Debug::LogWarning("[ANALYTICS] replacing transaction context during tutorial: " +
                                      info->ToText());
            // This changes the record behind the transaction pointer, not a copy. Another item
            // reported later with the same transaction finds no context there any more.
            transaction->extra_info->Remove("context");
        }
        if (const Value* extra = _extra.Find("context")) {
            Engine::Debug::LogWarning("[ANALYTICS] replacing transaction context during tutorial: " +
                                      extra->ToText());
            _extra.Remove("context");
        }
        keys.Set("context", "tutorial");
    } else if (infoContext) {
        keys.Set("context", *infoContext);
    }
    // The name carries the type and description, so "rewards" and "tutorial" give
    // "sys.transaction.rewards.tutorial". The keys are not moved into the call because the next
    // line still reads them.
    TrackEvent("sys.transaction." + t.mTransactionType + "." + t.mTransactionDescription, keys, "sys.transaction");
    _TrackKnockOnTransactionEvents(keys);
}

// Each check looks at the finished keys and decides for itself, so one transaction can cause both
// events, one or none. The checks find their input by key name: renaming context, trans_desc,
// transaction_id, item_id or quantity in TrackGameTransaction would silently stop them.
void QFAnalyticsManager::_TrackKnockOnTransactionEvents(const KeySet& keys) {
    _TrackKnockOnDailyRewardsTransaction(keys);
    _TrackKnockOnPvPTransaction(keys);
}

// Recognises a daily reward by its description "Retention" and a context made of the prefix and a
// day. "Daily Reward - 7" sends daily_login with reward_number 7; "Daily Reward - 7b" and "Daily
// Reward - -1" send nothing.
void QFAnalyticsManager::_TrackKnockOnDailyRewardsTransaction(const KeySet& keys) {
    const auto context = keys.TextOf("context");
    // Comparing optionals makes a missing description count as a mismatch, so it needs no test of
    // its own.
    if (!context || keys.TextOf("trans_desc") != std::optional<std::string>("Retention")) {
        return;
    }
    static const std::string prefix = "Daily Reward - ";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    if (context->rfind(prefix, 0) != 0) {
        return;
    }
    if (auto day = ReadInt(std::string_view(*context).substr(prefix.size())); day && *day >= 0) {
        TrackDailyLoginReward(*day, keys.TextOf("transaction_id").value_or(""));
    }
}

// Treats the payment of the entry cost as the start of a battle: a match must be on, the item must
// be the entry currency, and the quantity must be a negative whole number.
void QFAnalyticsManager::_TrackKnockOnPvPTransaction(const KeySet& keys) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (!host.IsPvpMatch()) {
        return;
    }
    const auto currency = host.PvpEntryCostCurrency();
    const auto itemId = keys.TextOf("item_id");
    const OrvCore::AnalyticsValue* quantity = keys.Find("quantity");
    // All three are dereferenced below, so a missing one has to end the check here.
    if (!currency || !itemId || !quantity) {
        return;
    }
    // The quantity as it reads as an integer: a fractional amount does not.
    const auto amount = ReadInt(quantity->ToText());
    // Spending is negative, so a gain or a zero change in the same currency is not taken for an
    // entry. A currency for which the host has no name is refused as well.
    if (!host.CurrencyName(*currency) || !amount || *currency != *itemId || *amount >= 0) {
        return;
    }
    TrackPvPAction("battle", keys.TextOf("transaction_id").value_or(""));
}

void QFAnalyticsManager::TrackDailyLoginReward(int rewardDay, const std::string& _transactionID) {
    KeySet keys{{"reward_number", rewardDay}};
    // An empty id leaves the key out instead of sending an empty text. TrackPvPAction does the
    // same.
    if (!_transactionID.empty()) {
        keys.Set("transaction_id", _transactionID);
    }
    TrackEvent("daily_login", std::move(keys));
}

void QFAnalyticsManager::TrackPvPAction(const std::string& _action, const std::string& _transactionID) {
    KeySet keys;
    // The play_id belongs to the "battle" action alone, and only when a battle id is set. Other
    // actions go out without it even while mBattleID still holds a value.
    if (_action == "battle" && !mBattleID.empty()) {
        keys.Set("play_id", mBattleID);
    }
    if (!_transactionID.empty()) {
        keys.Set("transaction_id", _transactionID);
    }
    keys.Set("action", _action);
    TrackEvent("pvp", std::move(keys));
}

// Reports the change as a transaction, then stores the new total. The two steps are independent:
// an unknown currency id only logs a warning, and the total is still stored if the id is in the
// table below.
void QFAnalyticsManager::TrackCurrencyTransaction(const std::string& _currency_id, int _amount_change, int _total_amount,
                                                  const Transaction& transaction) {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    if (auto name = host.CurrencyName(_currency_id)) {
        TrackGameTransaction(_currency_id, *name, _amount_change, _total_amount, {}, transaction);
    } else {
        Engine::Debug::LogWarning("QFAnalytics Error: Can't find Currency Data.  id[" + _currency_id + "]");
    }
    // A null attribute means that the balance is kept as an event property only and is not passed
    // on as a marketing attribute.
    struct Balance {
        const char* currency;
        const char* property;
        const char* attribute;
    };
    // The player-versus-player currency has a property of its own: the faction's member count
    // must not be overwritten by a balance.
    static const Balance balances[] = {{"SoftCurrency", "soft_currency_balance", "lp.sc"},
                                       {"HardCurrency", "hard_currency_balance", "lp.hc"},
                                       {"PVPGachaToken", "pvp_gacha_tokens", nullptr},
                                       {"SkinShardToken", "skin_mask_currency", nullptr},
                                       {"QuestGachaToken", "quest_gacha_tokens", nullptr},
                                       {"PremiumGachaToken", "premium_gacha_tokens", nullptr},
                                       {"PVPCurrency", "pvp_currency_balance", nullptr}};
    // A currency that is not in the table changes no property. For "SoftCurrency" with a total of
    // 500, both soft_currency_balance and lp.sc become 500.
    for (const Balance& b : balances) {
        if (_currency_id == b.currency) {
            SetProperty(b.property, _total_amount);
            if (b.attribute) {
                // Passing true also asks for a segmentation refresh. Such requests are merged
                // while one is waiting, so a burst of currency changes does not start a refresh
                // for each.
                SetUserAttributeForLeanplum(b.attribute, _total_amount, true);
            }
        }
    }
}

void QFAnalyticsManager::TrackWrestlerRecruitGameTransaction(const std::string& _item_id, const std::string& _item_name,
                                                             double _quantity, Transaction transaction, KeySet _extra) {
    // The pointer was passed by value, so replacing it here does not touch the caller's. Without a
    // replacement the event would carry the type and description of the default record.
    if (!transaction) {
        Engine::Debug::LogWarning("[ANALYTICS] missing transaction for wrestler recruit. Will create a new transaction ID.");
        transaction = QFAnalyticsTransaction::Make("progression", "Superstar Recruit");
    }
    TrackGameTransaction(_item_id, _item_name, _quantity, 1, std::move(_extra), transaction);
}

void QFAnalyticsManager::TrackStartingQuantities() {
    // Made once before the loop, so all starting currencies are reported under the same
    // transaction.
    const Transaction transaction = QFAnalyticsTransaction::Make("rewards", "tutorial");
    for (const auto& [id, amount] : GetAnalyticsHost().OwnedCurrencies()) {
        if (amount > 0) {
            // The owned amount serves as both change and total: 300 coins are reported as a gain
            // of 300 that leads to a balance of 300. Currencies at zero or below are left out.
            TrackCurrencyTransaction(id, amount, amount, transaction);
        }
    }
}

void QFAnalyticsManager::TrackGrabBagOpenItem(const std::string& bagId, const Transaction& transaction) {
    // A bag without a known name is reported under its id, so item_name is not left blank for that
    // reason.
    const std::string name = GetAnalyticsHost().GrabBagName(bagId).value_or(bagId);
    // One opening is one bag used up, hence the fixed quantity of -1. The balance is sent as 0 and
    // is not looked up.
    TrackGameTransaction(bagId, name, -1, 0, {}, transaction);
}

// Sends one event for one reward. A rarity below 1 counts as unknown: the key item_rarity is then
// given an empty value instead of the number.
void QFAnalyticsManager::TrackGacha(const std::string& gachaId, const GachaReward& _reward, int _pack_count,
                                    bool _useToken, const std::string& _transactionId, bool _isMaxPull) {
    TrackEvent("gacha_open", {{"gacha_id", gachaId},
                              {"transaction_id", _transactionId},
                              {"open_context", _useToken ? "reward" : "currency"},
                              {"pack_size", _pack_count},
                              {"item_id", _reward.itemId},
                              {"item_name", _reward.itemName},
                              {"item_quantity", _reward.amount},
                              {"item_rarity", _reward.rarity >= 1 ? Value(_reward.rarity) : Value()},
                              {"is_max_pull", _isMaxPull}});
}

void QFAnalyticsManager::TrackCashContractClaim(const std::string& gameSku, int secondsSinceAvailable,
                                                int nextAvailableSeconds, int bagsCollected, int totalBags) {
    TrackEvent("contract", {{"type", "collect"},
                            {"game_sku", gameSku},
                            {"timer", nextAvailableSeconds},
                            {"time_to_collect", secondsSinceAvailable},
                            {"grab_bags_collected", bagsCollected},
                            {"grab_bags_max", totalBags}});
}

void QFAnalyticsManager::TrackFightCard(FightCardProgress progress, const std::string& transactionId,
                                        const std::string& tournamentId, int rewardTier, int superstarsFilled,
                                        long long lockedPower, std::optional<bool> autoFill, std::optional<int> entryFee) {
    static const char* const names[] = {"start", "end", "forfiet", "sim"};
    // The mask keeps the index within the four names, so a new progress value needs both a name
    // and a wider mask. A value of 4 would be reported as "start".
    KeySet keys{{"type", names[static_cast<int>(progress) & 3]}};
    // Testing the optional and not its content lets an explicit false through. Only an argument
    // that was not given leaves the key out, and the entry fee below works the same way, so a fee
    // of 0 is sent.
    if (autoFill) {
        keys.Set("autofill", *autoFill);
    }
    keys.Set("superstars_filled", superstarsFilled);
    keys.Set("tournament_id", tournamentId);
    if (entryFee) {
        keys.Set("entry_fee", *entryFee);
    }
    // Sent as text, unlike the other figures of this event.
    keys.Set("reward_tier", std::to_string(rewardTier));
    keys.Set("squad_power", lockedPower);
    // The id passed in goes out as invasion_id. The transaction_id comes from
    // lastInvasionTransaction, which has to be set before this call to appear in the event.
    keys.Set("invasion_id", transactionId);
    keys.Set("transaction_id", lastInvasionTransaction ? Value(*lastInvasionTransaction) : Value());
    // The stored id is used up by one event. If nothing sets it again, the next fight_card event
    // has an empty transaction_id.
    lastInvasionTransaction.reset();
    TrackEvent("fight_card", std::move(keys));
}

// Common end of the offer, cash and gold variants below, which differ in the id, sku and texts
// they supply. The unnamed proposal type does not reach the event.
void QFAnalyticsManager::TrackProposal(const std::string& proposalID, ProposalLocationType location,
                                       const std::string& context, ProposalType, ProposalActionType action,
                                       const std::string& costCurrency, int costCurrencyQuantity, int order,
                                       const std::string& sku, const std::string& transactionID,
                                       const std::string& featuredItem) {
    KeySet keys{{"proposal_id", proposalID}, {"location", LocationName(location)}, {"action", ActionName(action)},
                {"context", context}};
    // Positions are sent counting from 1, so order 0 becomes position 1. A negative order means
    // that there is no position, and the key is left out.
    if (order >= 0) {
        keys.Set("position", order + 1);
    }
    if (!sku.empty()) {
        keys.Set("sku", sku);
        keys.Set("iap_id", sku);
    }
    if (!transactionID.empty()) {
        keys.Set("transaction_id", transactionID);
    }
    // The cost is sent even when the currency is empty or the quantity is 0, unlike the optional
    // texts around it.
    keys.Set("cost_currency", costCurrency);
    keys.Set("cost_currency_quantity", costCurrencyQuantity);
    if (!featuredItem.empty()) {
        keys.Set("featured_item", featuredItem);
    }
    TrackEvent("offer", std::move(keys));
}

void QFAnalyticsManager::TrackProposal_Offer(const std::string& offerId, const StoreRow* hardCurrencyPackage,
                                             const std::string& featuredItem,
                                             const std::optional<ProposalContext>& context, ProposalActionType action,
                                             int order, const std::string&, const std::string&, int, int,
                                             const std::string& analyticsTransactionId) {
    if (!hardCurrencyPackage) {
        return;
    }
    // Without a context the location and text of a default ProposalContext are reported.
    const ProposalContext where = context.value_or(ProposalContext{});
    // The cost is negated, so a price of 100 is sent as -100, the sign that spending has in the
    // transactions. The transaction id is passed for a completed offer only; for other actions it
    // is empty and TrackProposal drops the key.
    TrackProposal(offerId, where.location, where.context, ProposalType::offer, action,
                  hardCurrencyPackage->convertFromCurrency, -hardCurrencyPackage->costQuantity, order,
                  hardCurrencyPackage->productIdGoogle,
                  action == ProposalActionType::complete ? analyticsTransactionId : std::string(), featuredItem);
}

// Works like the offer variant, but the store row's own id is the proposal id. A null row sends
// nothing.
void QFAnalyticsManager::TrackProposal_Cash(const StoreRow* storeData, const std::optional<ProposalContext>& context,
                                            ProposalActionType action, int order, const std::string& featuredItem,
                                            const std::string& analyticsTransactionId) {
    if (!storeData) {
        return;
    }
    const ProposalContext where = context.value_or(ProposalContext{});
    TrackProposal(storeData->id, where.location, where.context, ProposalType::offer, action,
                  storeData->convertFromCurrency, -storeData->costQuantity, order, storeData->productIdGoogle,
                  action == ProposalActionType::complete ? analyticsTransactionId : std::string(), featuredItem);
}

void QFAnalyticsManager::TrackProposal_Gold(const StoreRow* storeData,
                                            const std::optional<ProposalContext>& context,
                                            ProposalActionType action, int order,
                                            const std::string& /*taglineText*/,
                                            const std::string& /*bodyText*/, const std::string& featuredItem,
                                            const std::string& analyticsTransactionId) {
    if (!storeData) {
        return;
    }
    const ProposalContext where = context.value_or(ProposalContext{});
    // The empty sku makes TrackProposal leave out both sku and iap_id, while the cost still comes
    // from the store row.
    TrackProposal(storeData->id, where.location, where.context, ProposalType::offer, action,
                  storeData->convertFromCurrency, -storeData->costQuantity, order, std::string(),
                  action == ProposalActionType::complete ? analyticsTransactionId : std::string(), featuredItem);
}

// One event goes out for each entry, so an empty list sends nothing.
void QFAnalyticsManager::TrackOfferContents(const std::vector<OfferContent>& _db) {
    for (const OfferContent& offer : _db) {
        TrackEvent("offer_contents", {{"offer_id", offer.offerId}, {"item_name", offer.itemName}, {"quantity", offer.stock}});
    }
}

void QFAnalyticsManager::TrackAdWatchBegin(bool isOptionalAd, const std::string& adTypeString, QFAdsPlacementType _context) {
    TrackEvent("ad_start", {{"is_optional", isOptionalAd},
                            {"ad_type", adTypeString},
                            {"context_of_offer", Engine::EnumToString(_context)}});
}

void QFAnalyticsManager::TrackAdWatchEnd(bool isOptionalAd, const std::string& adTypeString) {
    // The context is not known to this method, so it is sent as null to keep the same three keys
    // as ad_start.
    TrackEvent("ad_end", {{"is_optional", isOptionalAd}, {"ad_type", adTypeString}, {"context_of_offer", nullptr}});
}
