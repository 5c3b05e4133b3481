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

std::string IdsText(const std::vector<std::string>& ids) {
    Engine::Json::Array list;
    for (const auto& id : ids) {
        list.emplace_back(id);
    }
    return Engine::Json::Write(list);
}

} // namespace

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetAllCurrency(ServerSession& session,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, "qf_userdata/get_all_user_currency/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetCurrency(ServerSession& session,
                                                              const std::vector<std::string>& names,
                                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["currency_ids"] = IdsText(names);
    return Build(session, "qf_userdata/get_user_currency/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ConvertCurrency(ServerSession& session,
                                                                  const std::string& packageId,
                                                                  OrvCore::MessageCallback callback,
                                                                  int overrideToAmount) {
    Engine::Json::Object form;
    form["package_id"] = packageId;
    if (overrideToAmount > 0) {
        form["override_to_amount"] = overrideToAmount;
    }
    return Build(session, "qf_userdata/convert_user_currency/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetAllCurrencyRegenerationTimers(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, "qf_inventory/get_all_currency_regen_timers/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::GetCurrencyRegenerationTimers(ServerSession& session, const std::vector<std::string>& names,
                                           OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["currency_ids"] = IdsText(names);
    return Build(session, "qf_inventory/get_currency_regen_timers/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::PurchaseItem(ServerSession& session,
                                                               const std::string& currency_id, int amount,
                                                               const std::string& item_id,
                                                               OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["currency_id"] = currency_id;
    form["cost"] = std::to_string(amount);
    form["item_id"] = item_id;
    return Build(session, "qf_inventory/purchase_item/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetXP(ServerSession& session, OrvCore::MessageCallback callback) {
    return Build(session, "qf_userdata/get_user_xp/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPosters(ServerSession& session,
                                                             const std::vector<std::string>& ids,
                                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["poster_ids"] = IdsText(ids);
    return Build(session, "qf_userdata/get_user_posters/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetAllPosters(ServerSession& session,
                                                                OrvCore::MessageCallback callback) {
    return Build(session, "qf_userdata/get_all_user_posters/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetDailyRewards(ServerSession& session,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, "qf_userdata/get_daily_rewards/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetOffers(ServerSession& session,
                                                            OrvCore::MessageCallback callback) {
    return Build(session, "offers/get_offers/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::StoreOffersState(ServerSession& session,
                                                                   const std::vector<std::string>& offer_ids,
                                                                   const std::vector<bool>& offers_interacted,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["offer_ids"] = IdsText(offer_ids);
    Engine::Json::Array clicked;
    for (bool b : offers_interacted) {
        clicked.emplace_back(b);
    }
    form["is_clicked"] = Engine::Json::Write(clicked);
    return Build(session, "offers/store_offer_state/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ResetOffersState(ServerSession& session,
                                                                   const std::vector<std::string>& offer_ids,
                                                                   OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["offer_ids"] = IdsText(offer_ids);
    return Build(session, "offers/reset_offer_state/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CurrencyCraft(ServerSession& session,
                                                                const std::string& recipe_id,
                                                                OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = recipe_id;
    Engine::Json::Object form;
    form["recipe_id"] = recipe_id;
    return Build(session, "qf_userdata/create_from_recipe/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetWrestlers(ServerSession& session,
                                                               OrvCore::MessageCallback callback) {
    return Build(session, "kq_multiplayer/superstars/get/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::UnlockWrestler(ServerSession& session,
                                                                 const std::string& wrestler_id,
                                                                 OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object form;
    form["character_id"] = wrestler_id;
    return Build(session, "qf_superstars/superstar/unlock/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::RecruitWrestler(ServerSession& session,
                                                                  const std::string& poster_id,
                                                                  OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = poster_id;
    Engine::Json::Object form;
    form["poster_id"] = poster_id;
    return Build(session, "qf_superstars/superstar/recruit/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::LevelUpWrestler(ServerSession& session,
                                                                  const std::string& wrestler_id,
                                                                  const std::map<std::string, int>& xpCurrencyDict,
                                                                  OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object items;
    for (const auto& [id, amount] : xpCurrencyDict) {
        items[id] = amount;
    }
    Engine::Json::Object form;
    form["character_id"] = wrestler_id;
    form["currency_dict"] = Engine::Json::Write(items);
    return Build(session, "qf_superstars/superstar/level_up/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::EvoWrestler(ServerSession& session, const std::string& wrestler_id,
                                                              OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    Engine::Json::Object form;
    form["character_id"] = wrestler_id;
    return Build(session, "qf_superstars/superstar/evo/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::WrestlerAssignActiveMoves(ServerSession& session, const std::string& character_id,
                                       const std::vector<std::string>& ability_ids,
                                       OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = character_id;
    Engine::Json::Array ids;
    for (const auto& id : ability_ids) {
        ids.emplace_back(id);
    }
    Engine::Json::Object form;
    form["character_id"] = character_id;
    form["ability_ids"] = Engine::Json::Write(ids);
    return Build(session, "qf_superstars/superstar/assign_active_moves/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::UpdateTrainers(ServerSession& session, const std::map<std::string, std::vector<std::string>>& changes,
                            OrvCore::MessageCallback callback) {
    Engine::Json::Object list;
    for (const auto& [character, trainers] : changes) {
        Engine::Json::Array ids;
        for (const auto& id : trainers) {
            ids.emplace_back(id);
        }
        list[character] = std::move(ids);
    }
    Engine::Json::Object form;
    form["changes"] = Engine::Json::Write(list);
    return Build(session, "qf_superstars/superstar/update_trainers/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SetSkin(ServerSession& session, const std::string& superstarID,
                                                          const std::optional<std::string>& skinID,
                                                          OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = skinID.value_or(std::string());
    Engine::Json::Object form;
    form["superstar_id"] = superstarID;
    form["skin_id"] = skinID.value_or(std::string());
    return Build(session, "qf_skins/set_skin/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CreateWeaponsFromCurrency(ServerSession& session,
                                                                            const std::string& weaponId,
                                                                            OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = weaponId;
    Engine::Json::Object form;
    form["weapon_id"] = weaponId;
    return Build(session, "weapons/unlock_weapon_by_currency/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetGachaDetails(ServerSession& session,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, "qf_gacha/r7/get_gacha_details/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::OpenGacha(ServerSession& session, const std::string& gacha_event_id,
                                                            bool useToken, int amount, int amountGuaranteed,
                                                            OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = gacha_event_id;
    const std::string path = "qf_gacha/r7/open_gacha/";
    Engine::Json::Object form;
    form["event_type_id"] = gacha_event_id;
    form["use_token"] = useToken ? "1" : "0";
    form["amount"] = amount;
    form["amount_guaranteed"] = amountGuaranteed;
    HXServer& server = session.Server();
    std::string signature = server.SignDictionary(form);
    form["signature"] = signature;
    // Built once: every retry of this operation posts this same form.
    form["request_id"] = Engine::Uuid::NewText();
    return std::make_shared<OrvCore::RJServerOpPostJson>(&server.tfServer, OrvCore::HXSettings::SERVER_URL + path,
                                                         std::move(form), GetMessageHandler(std::move(callback), path));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetDailyGachaToken(ServerSession& session,
                                                                     OrvCore::MessageCallback callback) {
    return Build(session, "qf_userdata/get_daily_gacha_token/", {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GrabBagOpen(ServerSession& session, const std::string& bagID,
                                                              bool useToken, int amount, bool isBuy,
                                                              OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = bagID;
    Engine::Json::Object form;
    form["bag_id"] = bagID;
    form["use_token"] = useToken ? 1 : 0;
    form["amount"] = amount;
    form["is_buy"] = isBuy ? 1 : 0;
    return Build(session, "qf_grabbag/open_bag/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GrabBagPurchasable(ServerSession& session, bool tokenBagsOnly,
                                                                     bool isStore, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["use_token"] = tokenBagsOnly ? 1 : 0;
    form["is_store"] = isStore ? 1 : 0;
    return Build(session, "qf_grabbag/get_purchasable_bags/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::OpenLockedLootBox(ServerSession& session, int lootBoxIndex,
                                                                    int totalOpponentTalent,
                                                                    OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = std::to_string(lootBoxIndex);
    Engine::Json::Object form;
    form["box_index"] = lootBoxIndex;
    form["total_opponent_talent"] = totalOpponentTalent;
    return Build(session, "qf_match/match/open_locked_loot_box/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPlayerCashContracts(ServerSession& session,
                                                                         OrvCore::MessageCallback callback) {
    return Build(session, "qf_cashcontract/get_player_contract_info/", Engine::Json::Object{}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::StartCashContract(ServerSession& session,
                                                                    const std::string& currencyId,
                                                                    OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = currencyId;
    Engine::Json::Object form;
    form["currency_id"] = currencyId;
    return Build(session, "qf_cashcontract/start_contract/", std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ClaimCashContractRewards(ServerSession& session,
                                                                           const std::string& contractId,
                                                                           OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = contractId;
    Engine::Json::Object form;
    form["contract_id"] = contractId;
    return Build(session, "qf_cashcontract/claim_contract_rewards/", std::move(form), std::move(callback));
}

} // namespace Multiplayer
