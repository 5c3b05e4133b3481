// The requests that read or change the player's balances, posters, characters and store offers.
#include "engine/util/Json.h"
#include "server/requests/Multiplayer.h"

#include "engine/util/Uuid.h"
#include "server/HXServer.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

namespace {

// Turns a list of ids into the text of one JSON array, keeping order and duplicates: the ids a, b,
// a become a three-element array, not two. An empty list becomes the text of an empty array, so a
// field filled from this is present even when there is nothing to name.
std::string IdsText(const std::vector<std::string>& ids) {
    Engine::Json::Array list;
    for (const auto& id : ids) {
        list.emplace_back(id);
    }
    // The result is a string, so a form field that takes it holds text and not a nested array. The
    // receiver has to parse that text once more after reading the form.
    return Engine::Json::Write(list);
}

} // namespace

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetAllCurrency(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    // The form is empty because the request has no parameters of its own. The callback was taken
    // by value, so moving it on hands over this function's copy; it must not be used after this
    // line.
    return Build(session, KQUrls::GET_ALL_CURRENCY, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetCurrency(ServerSession& session,
                                                              const std::vector<std::string>& names,
                                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // An empty names list still sends currency_ids, as an empty array. Leaving the field out would
    // be a different request, so the caller decides between this method and GetAllCurrency.
    form["currency_ids"] = IdsText(names);
    return Build(session, KQUrls::GET_CURRENCY, std::move(form), std::move(callback));
}

// Only a positive overrideToAmount reaches the form. With 500 the form carries override_to_amount
// as the number 500; with 0 or -5 the key is missing altogether and only package_id is sent.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ConvertCurrency(ServerSession& session,
                                                                  const std::string& packageId,
                                                                  OrvCore::MessageCallback callback,
                                                                  int overrideToAmount) {
    Engine::Json::Object form;
    form["package_id"] = packageId;
    // Zero and negative values mean that no override is wanted. Sending them anyway would put a
    // target amount in the form that the caller did not ask for.
    if (overrideToAmount > 0) {
        form["override_to_amount"] = overrideToAmount;
    }
    return Build(session, KQUrls::CONVERT_CURRENCY, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetAllCurrencyRegenerationTimers(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_ALL_CURRENCY_REGENERATION_TIMERS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetCurrencyRegenerationTimers(ServerSession& session, const std::vector<std::string>& names,
                                           OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // Uses the same key and the same array text as GetCurrency, so a change to how ids are encoded
    // in IdsText reaches both requests.
    form["currency_ids"] = IdsText(names);
    return Build(session, KQUrls::GET_CURRENCY_REGENERATION_TIMERS, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::PurchaseItem(ServerSession& session,
                                                               const std::string& currency_id, int amount,
                                                               const std::string& item_id,
                                                               OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["currency_id"] = currency_id;
    // The cost travels as decimal text, so an amount of 250 is sent as the string 250. Other
    // requests here, such as GrabBagOpen, put their amount in the form as a number; the two forms
    // are not interchangeable for a receiver that checks types.
    form["cost"] = std::to_string(amount);
    form["item_id"] = item_id;
    return Build(session, KQUrls::PURCHASE_ITEM, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetXP(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_XP, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPosters(ServerSession& session,
                                                             const std::vector<std::string>& ids,
                                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["poster_ids"] = IdsText(ids);
    return Build(session, KQUrls::GET_POSTERS, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetAllPosters(ServerSession& session,
                                                                OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_ALL_POSTERS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetDailyRewards(ServerSession& session,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_DAILY_REWARDS, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetOffers(ServerSession& session,
                                                            OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_OFFERS_URL, {}, std::move(callback));
}

// Sends two parallel lists, each encoded as its own JSON array text. They are tied together by
// position alone: for the offers a and b with the flags true and false, the first flag goes with a
// and the second with b. The lengths are not compared here, so the caller must pass one flag for
// each offer, in the same order.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::StoreOffersState(ServerSession& session,
                                                                   const std::vector<std::string>& offer_ids,
                                                                   const std::vector<bool>& offers_interacted,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["offer_ids"] = IdsText(offer_ids);
    Engine::Json::Array clicked;
    // The loop variable is a plain bool on purpose. A vector of bool hands out proxy objects
    // instead of real elements, and with auto the proxy itself would be passed to the JSON value.
    for (bool b : offers_interacted) {
        clicked.emplace_back(b);
    }
    form["is_clicked"] = Engine::Json::Write(clicked);
    return Build(session, KQUrls::STORE_OFFER_STATE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ResetOffersState(ServerSession& session,
                                                                   const std::vector<std::string>& offer_ids,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // Only the ids are sent, with no flags, under the same offer_ids key and in the same encoding
    // that StoreOffersState uses.
    form["offer_ids"] = IdsText(offer_ids);
    return Build(session, KQUrls::RESET_OFFER_STATE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CurrencyCraft(ServerSession& session,
                                                                const std::string& recipe_id,
                                                                OrvCore::MessageCallback callback) {
    // Records the recipe as the sub type of the transaction now under way, before the operation
    // exists. This is one shared value and not part of the request: each method that sets it
    // replaces what an earlier one left, and the form needs its own copy of the id.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = recipe_id;
    Engine::Json::Object form;
    form["recipe_id"] = recipe_id;
    return Build(session, KQUrls::CURRENCY_CRAFT, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetWrestlers(ServerSession& session,
                                                               OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_WRESTLERS_URL, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::UnlockWrestler(ServerSession& session,
                                                                 const std::string& wrestler_id,
                                                                 OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object form;
    // The form key is character_id although the parameter is called wrestler_id. The level up,
    // evolution and move requests below use the same key, so it has to be changed in all of them
    // together.
    form["character_id"] = wrestler_id;
    return Build(session, KQUrls::WRESTLER_UNLOCK_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RecruitWrestler(ServerSession& session,
                                                                  const std::string& poster_id,
                                                                  OrvCore::MessageCallback callback) {
    // The tag is the poster that is spent on the recruitment, because this request knows no
    // character id.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = poster_id;
    Engine::Json::Object form;
    form["poster_id"] = poster_id;
    return Build(session, KQUrls::WRESTLER_RECRUIT_URL, std::move(form), std::move(callback));
}

// Sends the amounts to spend as the text of a JSON object that maps each currency id to its
// number. An entry of 3 for the id a becomes a key a with the value 3. The map holds each id once,
// so no amount can hide another, and an empty map is sent as an empty object.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::LevelUpWrestler(ServerSession& session,
                                                                  const std::string& wrestler_id,
                                                                  const std::map<std::string, int>& xpCurrencyDict,
                                                                  OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object items;
    for (const auto& [id, amount] : xpCurrencyDict) {
        // Amounts are copied as they are. Zero or negative entries are not filtered out, so the
        // caller should add only the currencies it means to spend.
        items[id] = amount;
    }
    Engine::Json::Object form;
    form["character_id"] = wrestler_id;
    form["currency_dict"] = Engine::Json::Write(items);
    return Build(session, KQUrls::WRESTLER_LEVEL_UP_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::EvoWrestler(ServerSession& session, const std::string& wrestler_id,
                                                              OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object form;
    form["character_id"] = wrestler_id;
    return Build(session, KQUrls::WRESTLER_EVO_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::WrestlerAssignActiveMoves(ServerSession& session, const std::string& character_id,
                                       const std::vector<std::string>& ability_ids,
                                       OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = character_id;
    Engine::Json::Array ids;
    // Builds the same kind of array text as IdsText. The order of ability_ids is kept, so a caller
    // that cares about the position of a move controls it through this list.
    for (const auto& id : ability_ids) {
        ids.emplace_back(id);
    }
    Engine::Json::Object form;
    form["character_id"] = character_id;
    form["ability_ids"] = Engine::Json::Write(ids);
    return Build(session, KQUrls::WRESTLER_ASSIGN_ACTIVE_MOVES_URL, std::move(form), std::move(callback));
}

// Sends changes for several characters in one request: an object with one array of trainer ids per
// character, written as text once at the end. For x with the trainers a and b, and y with none,
// the object holds x with a two-element array and y with an empty one. A character left out of
// changes does not appear at all, which differs from one listed with no trainers.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::UpdateTrainers(ServerSession& session,
                            const std::vector<std::pair<std::string, std::vector<std::string>>>& changes,
                            OrvCore::MessageCallback callback) {
    Engine::Json::Object list;
    for (const auto& [character, trainers] : changes) {
        Engine::Json::Array ids;
        for (const auto& id : trainers) {
            ids.emplace_back(id);
        }
        // Assigning by key means that a character listed twice keeps only its last list; the lists
        // are not merged. The inner arrays stay real arrays, since writing them to text here would
        // encode them twice.
        list[character] = std::move(ids);
    }
    Engine::Json::Object form;
    form["changes"] = Engine::Json::Write(list);
    return Build(session, KQUrls::UPDATE_TRAINERS, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SetSkin(ServerSession& session, const std::string& superstarID,
                                                          const std::optional<std::string>& skinID,
                                                          OrvCore::MessageCallback callback) {
    // The tag is the skin, not the superstar. With no skin given it becomes empty, which also
    // clears whatever an earlier request had left there.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = skinID.value_or(std::string());
    Engine::Json::Object form;
    form["superstar_id"] = superstarID;
    // The key is sent even when skinID holds nothing, with empty text as its value. An absent skin
    // and an empty skin id therefore give the same request.
    form["skin_id"] = skinID.value_or(std::string());
    return Build(session, KQUrls::SET_SKIN, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CreateWeaponsFromCurrency(ServerSession& session,
                                                                            const std::string& weaponId,
                                                                            OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = weaponId;
    Engine::Json::Object form;
    form["weapon_id"] = weaponId;
    return Build(session, KQUrls::WEAPONS_UNLOCK_BY_CURRENCY, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetGachaDetails(ServerSession& session,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_GACHA_DETAILS, {}, std::move(callback));
}

// Assembles its operation here instead of calling Build, because the form needs a signature and a
// request id before it is handed over. A change made in Build does not reach this request.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::OpenGacha(ServerSession& session, const std::string& gacha_event_id,
                                                            bool useToken, int amount, int amountGuaranteed,
                                                            OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = gacha_event_id;
    // Kept as a string because it is used twice: joined to the server address for the post, and
    // passed to GetMessageHandler so that the reply handler gets the same path.
    const std::string path = KQUrls::OPEN_GACHA;
    Engine::Json::Object form;
    form["event_type_id"] = gacha_event_id;
    // The flag is text here, 1 or 0 as a string, while GrabBagOpen sends its flag of the same name
    // as a number. Changing the type also changes the form that gets signed.
    form["use_token"] = useToken ? "1" : "0";
    form["amount"] = amount;
    form["amount_guaranteed"] = amountGuaranteed;
    HXServer& server = session.Server();
    // Signing must come after the four fields above and before the two keys below. The signature
    // is made from the form as it stands here, so neither the signature nor request_id is part of
    // its input, and a new field that should be covered has to be set above this line.
    std::string signature = server.SignDictionary(form);
    form["signature"] = signature;
    // Built once: every retry of this operation posts this same form.
    form["request_id"] = Engine::Uuid::NewText();
    // The operation gets the plain address of tfServer, and the shared pointer returned here does
    // not keep that object alive, so the server has to outlive the operation. The form is moved
    // in, so every field must be set before this point.
    return std::make_shared<OrvCore::RJServerOpPostJson>(&server.tfServer, OrvCore::HXSettings::SERVER_URL + path,
                                                         std::move(form), GetMessageHandler(std::move(callback), path));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetDailyGachaToken(ServerSession& session,
                                                                     OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_DAILY_GACHA_TOKEN, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GrabBagOpen(ServerSession& session, const std::string& bagID,
                                                              bool useToken, int amount, bool isBuy,
                                                              OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = bagID;
    Engine::Json::Object form;
    form["bag_id"] = bagID;
    // Both flags go out as the numbers 1 and 0 and not as JSON booleans. Opening one bag with a
    // token and without buying gives use_token 1, amount 1 and is_buy 0.
    form["use_token"] = useToken ? 1 : 0;
    form["amount"] = amount;
    form["is_buy"] = isBuy ? 1 : 0;
    return Build(session, KQUrls::GRABBAG_OPEN, std::move(form), std::move(callback));
}

// Asks which bags can be had, narrowed by two flags that are always sent, so false arrives as 0
// and not as a missing key. The transaction tag is left alone, unlike in GrabBagOpen.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GrabBagPurchasable(ServerSession& session, bool tokenBagsOnly,
                                                                     bool isStore, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["use_token"] = tokenBagsOnly ? 1 : 0;
    form["is_store"] = isStore ? 1 : 0;
    return Build(session, KQUrls::GRABBAG_PURCHASABLE, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::OpenLockedLootBox(ServerSession& session, int lootBoxIndex,
                                                                    int totalOpponentTalent,
                                                                    OrvCore::MessageCallback callback) {
    // The tag is text, so the index is converted for it, while the form keeps the number: index 2
    // gives the tag 2 as a string and box_index 2 as an integer.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = std::to_string(lootBoxIndex);
    Engine::Json::Object form;
    form["box_index"] = lootBoxIndex;
    form["total_opponent_talent"] = totalOpponentTalent;
    return Build(session, KQUrls::OPEN_LOCKED_LOOT_BOX, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPlayerCashContracts(ServerSession& session,
                                                                         OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_PLAYER_CASH_CONTRACT_INFO, Engine::Json::Object{}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::StartCashContract(ServerSession& session,
                                                                    const std::string& currencyId,
                                                                    OrvCore::MessageCallback callback) {
    // Starting a contract is keyed by currency, whereas claiming one below is keyed by contract
    // id, so the tag holds a different kind of id in each of the two steps.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = currencyId;
    Engine::Json::Object form;
    form["currency_id"] = currencyId;
    return Build(session, KQUrls::START_CASH_CONTRACT, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ClaimCashContractRewards(ServerSession& session,
                                                                           const std::string& contractId,
                                                                           OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = contractId;
    Engine::Json::Object form;
    form["contract_id"] = contractId;
    return Build(session, KQUrls::CLAIM_CASH_CONTRACT_REWARDS, std::move(form), std::move(callback));
}

} // namespace Multiplayer
