// The request builders: each returns a prepared, signed, not yet executed server operation.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/JsonFwd.h"
#include "server/ServerCallbacks.h"
#include "server/http/RJServer.h"

class ServerSession;

namespace OrvCore {
class KQMultiplayer;
class RJServerOp;
enum class ResponseFlag { Success = 0, None = 1, Invalid = 2, Retry = 3, Error = 4 };
} // namespace OrvCore

namespace Multiplayer {

using SuccessCallback = std::function<void(OrvCore::ResponseFlag flag)>;

// The chat room of a chat request.
enum class ChatChannel { Global = 0, Faction = 1, FFeud = 2 };

// The server paths the builders use, relative to the server URL. Requests of the server's set
// that this client never sends and whose paths it is not told (the debug grants and resets, the
// older character and resource calls, the cash-contract pushes that arrive without a request) have
// no entry: a path made up here could only be wrong.
struct KQUrls {
    static constexpr const char* POST_CHANGE_PLAYER_NAME = "kq_multiplayer/change_player_name/";
    static constexpr const char* CHECK_AND_SET_UNIQUE_PLAYER_NAME =
        "kq_multiplayer/check_and_set_player_name/";
    static constexpr const char* GET_PLAYER_PROFILE = "kq_multiplayer/get_player_profile/";
    static constexpr const char* GET_PLAYER_PROFILE_BY_ID = "kq_multiplayer/get_player_profile_by_id/";
    static constexpr const char* POST_CLIENT_DATA = "kq_multiplayer/set_client_data/";
    static constexpr const char* END_TUTORIAL = "kq_multiplayer/end_tutorial/";
    static constexpr const char* GET_WRESTLERS_URL = "kq_multiplayer/superstars/get/";
    static constexpr const char* REPORT_CHAT = "kq_multiplayer/report_chat/";

    static constexpr const char* SERVER_API_VERSION = "r6";
    static constexpr const char* SERVER_ENDPOINT_TOURNAMENT = "qf_tournament/r6/";
    static constexpr const char* SET_PVP = "qf_tournament/r6/set_pvp/";
    static constexpr const char* GET_PVP = "qf_tournament/r6/get_pvp/";
    static constexpr const char* CLEAR_PVP_COOLDOWN = "qf_tournament/r6/clear_match_cooldown/";
    static constexpr const char* GET_TOURNAMENTS = "qf_tournament/r6/get_tournaments/";
    static constexpr const char* JOIN_TOURNAMENT = "qf_tournament/r6/join_tournament/";
    static constexpr const char* REQUEST_OPPONENTS = "qf_tournament/r6/request_opponents/";
    static constexpr const char* MATCH_START = "qf_tournament/r6/match_start/";
    static constexpr const char* MATCH_CANCEL = "qf_tournament/r6/match_cancel/";
    static constexpr const char* MATCH_REVENGE = "qf_tournament/r6/match_revenge/";
    static constexpr const char* TOURNY_LEADERBOARD = "qf_tournament/r6/tourny_lb/";
    static constexpr const char* USER_LEADERBOARD = "qf_tournament/r6/user_lb/";
    static constexpr const char* GLOBAL_LEADERBOARD = "qf_tournament/r6/global_lb/";
    static constexpr const char* FACTION_LEADERBOARD = "qf_tournament/r6/syndicate_lb/";
    static constexpr const char* GET_BATTLE_LOG = "qf_tournament/r6/get_battle_log/";
    static constexpr const char* MARK_BATTLE_LOGS_READ = "qf_tournament/r6/mark_battle_logs_as_read/";
    static constexpr const char* GET_NOTIFICATIONS = "qf_tournament/r6/notify/get/";
    static constexpr const char* ACK_NOTIFICATIONS = "qf_tournament/r6/notify/ack/";

    static constexpr const char* GET_ALL_CURRENCY = "qf_userdata/get_all_user_currency/";
    static constexpr const char* GET_CURRENCY = "qf_userdata/get_user_currency/";
    static constexpr const char* CONVERT_CURRENCY = "qf_userdata/convert_user_currency/";
    static constexpr const char* GET_XP = "qf_userdata/get_user_xp/";
    static constexpr const char* GET_POSTERS = "qf_userdata/get_user_posters/";
    static constexpr const char* GET_ALL_POSTERS = "qf_userdata/get_all_user_posters/";
    static constexpr const char* GET_DAILY_REWARDS = "qf_userdata/get_daily_rewards/";
    static constexpr const char* GET_DAILY_GACHA_TOKEN = "qf_userdata/get_daily_gacha_token/";
    static constexpr const char* RESET_USER_FROM_TUTORIAL = "qf_userdata/reset_user_from_tutorial/";
    static constexpr const char* CURRENCY_CRAFT = "qf_userdata/create_from_recipe/";
    static constexpr const char* GET_ALL_CURRENCY_REGENERATION_TIMERS =
        "qf_inventory/get_all_currency_regen_timers/";
    static constexpr const char* GET_CURRENCY_REGENERATION_TIMERS = "qf_inventory/get_currency_regen_timers/";
    static constexpr const char* PURCHASE_ITEM = "qf_inventory/purchase_item/";
    static constexpr const char* USE_CONSUMABLE = "qf_consumables/use_consumable/";
    static constexpr const char* OPEN_GACHA = "qf_gacha/r7/open_gacha/";
    static constexpr const char* GET_GACHA_DETAILS = "qf_gacha/r7/get_gacha_details/";
    static constexpr const char* GET_OFFERS_URL = "offers/get_offers/";
    static constexpr const char* STORE_OFFER_STATE_URL = "offers/store_offer_state/";
    static constexpr const char* RESET_OFFER_STATE_URL = "offers/reset_offer_state/";

    static constexpr const char* CREATE_ALLIANCE_URL = "kq_syndicate/create_syndicate/";
    static constexpr const char* GET_ALLIANCE_URL = "kq_syndicate/get_syndicate/";
    static constexpr const char* GET_PLAYER_ALLIANCE_URL = "kq_syndicate/get_player_syndicate/";
    static constexpr const char* GET_OPEN_ALLIANCES_URL = "kq_syndicate/get_open_syndicates/";
    static constexpr const char* GET_OPEN_ALLIANCES_BY_NAME_URL = "kq_syndicate/get_open_syndicates_by_name/";
    static constexpr const char* GET_ALL_ALLIANCES_BY_NAME_URL = "kq_syndicate/get_all_syndicates_by_name/";
    static constexpr const char* GET_ALLIANCES_BY_LIST_URL = "kq_syndicate/get_other_syndicates/";
    static constexpr const char* PROMOTE_ALLIANCE_MEMBER_URL = "kq_syndicate/promote_syndicate_member/";
    static constexpr const char* DEMOTE_ALLIANCE_MEMBER_URL = "kq_syndicate/demote_syndicate_member/";
    static constexpr const char* PROMOTE_ALLIANCE_MEMBER_R12_URL =
        "kq_syndicate/r12/promote_syndicate_member/";
    static constexpr const char* DEMOTE_ALLIANCE_MEMBER_R12_URL = "kq_syndicate/r12/demote_syndicate_member/";
    static constexpr const char* JOIN_ALLIANCE_URL = "kq_syndicate/join_syndicate/";
    static constexpr const char* LEAVE_ALLIANCE_URL = "kq_syndicate/leave_syndicate/";
    static constexpr const char* DISBAND_ALLIANCE_URL = "kq_syndicate/disband_syndicate/";
    static constexpr const char* BLOCK_ALLIANCE_URL = "kq_syndicate/block_syndicate/";
    static constexpr const char* UNBLOCK_ALLIANCE_URL = "kq_syndicate/unblock_syndicate/";
    static constexpr const char* SYN_BLOCK_USER_URL = "kq_syndicate/block_user/";
    static constexpr const char* SYN_UNBLOCK_USER_URL = "kq_syndicate/unblock_user/";
    static constexpr const char* KICK_MEMBER_URL = "kq_syndicate/kick_member/";
    static constexpr const char* INVITE_TO_ALLIANCE_URL = "kq_syndicate/invite_to_syndicate/";
    static constexpr const char* ACCEPT_INVITE_ALLIANCE_URL = "kq_syndicate/accept_invite/";
    static constexpr const char* DECLINE_INVITE_ALLIANCE_URL = "kq_syndicate/decline_invite/";
    static constexpr const char* REVOKE_INVITE_ALLIANCE_URL = "kq_syndicate/revoke_invite/";
    static constexpr const char* APPLY_TO_ALLIANCE_URL = "kq_syndicate/apply_to_syndicate/";
    static constexpr const char* REVOKE_APPLY_ALLIANCE_URL = "kq_syndicate/revoke_application/";
    static constexpr const char* APPROVE_APPLY_ALLIANCE_URL = "kq_syndicate/approve_application/";
    static constexpr const char* REJECT_APPLY_ALLIANCE_URL = "kq_syndicate/reject_application/";
    static constexpr const char* SET_ALLIANCE_DESCRIPTION_URL = "kq_syndicate/set_syndicate_description/";
    static constexpr const char* SET_ALLIANCE_HEADLINE_URL = "kq_syndicate/set_syndicate_headline/";
    static constexpr const char* SET_ALLIANCE_SYMBOL_URL = "kq_syndicate/set_syndicate_symbol/";
    static constexpr const char* SET_ALLIANCE_LANGUAGE_URL = "kq_syndicate/set_syndicate_language/";
    static constexpr const char* SET_ALLIANCE_STATUS_URL = "kq_syndicate/set_syndicate_recruitment_status/";
    static constexpr const char* TRANSFER_LEADERSHIP_URL = "kq_syndicate/transfer_leadership/";
    static constexpr const char* SET_ALLIANCE_COLOR_URL = "kq_syndicate/set_syndicate_color/";
    static constexpr const char* BUY_ALLIANCE_COLOR_URL = "kq_syndicate/buy_syndicate_color/";
    static constexpr const char* UPDATE_LAST_ONLINE = "kq_syndicate/update_last_online/";
    static constexpr const char* DOES_ALLIANCE_EXIST = "kq_syndicate/does_syndicate_exist/";
    static constexpr const char* GET_HEAL_REQUEST_DATA = "kq_syndicate/get_heal_request_data/";
    static constexpr const char* SYNDICATE_SEND_MAIL = "kq_syndicate/send_mail/";
    static constexpr const char* SYNDICATE_PURCHASE_LOGO = "kq_syndicate/purchase_logo/";

    static constexpr const char* REQUEST_HEAL_URL = "qf_healtask/request_heal/";
    static constexpr const char* ACCEPT_HEAL_URL = "qf_healtask/accept_heal_request/";
    static constexpr const char* GET_PIP_COUNT = "qf_healtask/get_pip_count/";

    static constexpr const char* SEND_USER_MAIL_BY_NAME_URL = "kq_mail/send_user_mail_by_name/";
    static constexpr const char* SEND_USER_MAIL_URL = "kq_mail/send_user_mail/";
    static constexpr const char* SEND_SYN_MAIL_URL = "kq_mail/send_syn_mail/";
    static constexpr const char* SEND_TEST_MAIL_URL = "kq_mail/send_test_mail/";
    static constexpr const char* SEND_TEST_REPORT_URL = "kq_mail/send_test_report/";
    static constexpr const char* GET_MAILBOX_URL = "kq_mail/get_mailbox/";
    static constexpr const char* GET_MAIL_URL = "kq_mail/get_mail/";
    static constexpr const char* GET_MAIL_RANGE_URL = "kq_mail/get_mail_range/";
    static constexpr const char* DELETE_MAIL_URL = "kq_mail/delete_mail/";
    static constexpr const char* DELETE_MAIL_LIST_URL = "kq_mail/delete_mail_list/";
    static constexpr const char* READ_MAIL_URL = "kq_mail/read_mail/";
    static constexpr const char* FLAG_MAIL_URL = "kq_mail/flag_mail/";
    static constexpr const char* GET_MAIL_UNREAD_URL = "kq_mail/get_mail_unread/";
    static constexpr const char* CLAIM_MAIL_REWARDS_URL = "kq_mail/claim_mail_rewards/";

    static constexpr const char* WRESTLER_UNLOCK_URL = "qf_superstars/superstar/unlock/";
    static constexpr const char* WRESTLER_LEVEL_UP_URL = "qf_superstars/superstar/level_up/";
    static constexpr const char* WRESTLER_EVO_URL = "qf_superstars/superstar/evo/";
    static constexpr const char* WRESTLER_HEAL_URL = "qf_superstars/superstar/heal/";
    static constexpr const char* WRESTLER_HEAL_MAX_URL = "qf_superstars/superstar/heal_max/";
    static constexpr const char* WRESTLER_HEAL_MAX_BATCH_URL = "qf_superstars/superstar/heal_max_batch/";
    static constexpr const char* WRESTLER_RECRUIT_URL = "qf_superstars/superstar/recruit/";
    static constexpr const char* WRESTLER_UPGRADE_MOVE_URL = "qf_superstars/superstar/upgrade_move/";
    static constexpr const char* WRESTLER_ASSIGN_ACTIVE_MOVES_URL =
        "qf_superstars/superstar/assign_active_moves/";
    static constexpr const char* UPDATE_TRAINERS = "qf_superstars/superstar/update_trainers/";
    static constexpr const char* SET_SKIN = "qf_skins/set_skin/";

    static constexpr const char* START_MATCH = "qf_match/match/start_match/";
    static constexpr const char* END_MATCH = "qf_match/match/end_match/";
    static constexpr const char* SIMULATE_MATCH = "qf_match/match/simulate_match/";
    static constexpr const char* RESURRECT = "qf_match/match/resurrect/";
    static constexpr const char* RESURRECT_ALL = "qf_match/match/resurrect_all/";
    static constexpr const char* OPEN_LOCKED_LOOT_BOX = "qf_match/match/open_locked_loot_box/";
    static constexpr const char* GET_PVE_PROGRESS = "pve/progress/";
    static constexpr const char* GET_TODAYS_MAP_TEMPLATE_URL = "pve/get_league_map_template";
    static constexpr const char* DEBUG_UNLOCK_ALL_QUESTS = "pve/debug_unlock";
    static constexpr const char* REFRESH_PVE_LIMIT_BY_HC = "pve/refresh_pve_limit_by_hc/";
    static constexpr const char* CLAIM_LEAGUE_REWARDS = "pve/claim_league_rewards/";
    static constexpr const char* GRABBAG_OPEN = "qf_grabbag/open_bag/";
    static constexpr const char* GRABBAG_PURCHASABLE = "qf_grabbag/get_purchasable_bags/";

    static constexpr const char* GET_FACTION_FEUD = "qf_faction_feud/get_feud/";
    static constexpr const char* GET_FEUD_STATE = "qf_faction_feud/faction_feud/get_feud_state/";
    static constexpr const char* SAVE_FEUD_ROSTER =
        "qf_faction_feud/faction_feud/save_individual_faction_feud_roster/";
    static constexpr const char* DELETE_FEUD_ROSTER =
        "qf_faction_feud/faction_feud/remove_individual_faction_feud_roster/";
    static constexpr const char* GET_FEUD_ROSTERS = "qf_faction_feud/faction_feud/get_faction_feud_rosters/";
    static constexpr const char* JOIN_FEUD_MATCHMAKER =
        "qf_faction_feud/faction_feud/join_faction_feud_matchmaker/";
    static constexpr const char* JOIN_TEAM = "qf_faction_feud/faction_feud/join_team/";
    static constexpr const char* LEAVE_TEAM = "qf_faction_feud/faction_feud/leave_team/";
    static constexpr const char* GET_CURRENT_TEAM = "qf_faction_feud/faction_feud/get_current_team/";
    static constexpr const char* FF_CLAIM_OPPONENT = "qf_faction_feud/faction_feud/claim_opponent/";
    static constexpr const char* FF_RELEASE_OPPONENT = "qf_faction_feud/faction_feud/release_opponent/";
    static constexpr const char* FF_GET_TEAM_DATA = "qf_faction_feud/faction_feud/get_team_data/";
    static constexpr const char* FF_GET_PENDING_TEAM_DATA =
        "qf_faction_feud/faction_feud/get_pending_team_data/";
    static constexpr const char* GET_BRAWL_PROGRESS = "qf_faction_feud/faction_feud/get_brawl_progress/";
    static constexpr const char* FF_GET_INDIVIDUAL_ROSTER =
        "qf_faction_feud/faction_feud/get_individual_faction_feud_roster/";
    static constexpr const char* FF_END_BRAWL = "qf_faction_feud/faction_feud/end_brawl/";
    static constexpr const char* FF_GET_LEADERBOARD = "qf_faction_feud/faction_feud/get_leaderboard/";
    static constexpr const char* FF_GET_USER_LEADERBOARD =
        "qf_faction_feud/faction_feud/get_user_leaderboard/";
    static constexpr const char* FF_GET_PREVIOUS_LEADERBOARD =
        "qf_faction_feud/faction_feud/get_previous_leaderboard/";
    static constexpr const char* FF_GET_PREVIOUS_USER_LEADERBOARD =
        "qf_faction_feud/faction_feud/get_previous_user_leaderboard/";

    static constexpr const char* GET_PLAYER_CASH_CONTRACT_INFO = "qf_cashcontract/get_player_contract_info/";
    static constexpr const char* START_CASH_CONTRACT = "qf_cashcontract/start_contract/";
    static constexpr const char* CLAIM_CASH_CONTRACT_REWARDS = "qf_cashcontract/claim_contract_rewards/";

    static constexpr const char* GET_RULES_BASED_EVENTS = "qf_rules_events/get_active_events/";
    static constexpr const char* GET_RULES_BASED_EVENTS_PROGRESS = "qf_rules_events/get_progress/";
    static constexpr const char* GET_RULES_BASED_EVENT_PROGRESS = "qf_rules_events/get_event_progress/";
    static constexpr const char* GET_RULES_BASED_EVENT_LEADERBOARD = "qf_rules_events/get_leaderboard/";
    static constexpr const char* CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD =
        "qf_rules_events/claim_milestone_reward/";
    static constexpr const char* GET_RULES_BASED_EVENTS_MISSION = "qf_rules_events/get_missions/";
    static constexpr const char* CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS =
        "qf_rules_events/claim_all_milestone_rewards/";

    static constexpr const char* GANTREK_GEAR_EQUIP = "sb_gear/equip/";
    static constexpr const char* GANTREK_GEAR_MULTI_EQUIP = "sb_gear/multi_equip/";
    static constexpr const char* GANTREK_GEAR_UPGRADE = "sb_gear/upgrade/";
    static constexpr const char* WEAPONS_OWNED = "weapons/owned/";
    static constexpr const char* WEAPONS_EQUIP = "weapons/equip/";
    static constexpr const char* WEAPONS_DROP = "weapons/drop/";
    static constexpr const char* WEAPONS_UPGRADE = "weapons/upgrade/";
    static constexpr const char* WEAPONS_INCREASE_LIMIT = "weapons/increase_limit/";
    static constexpr const char* WEAPONS_PROMOTE = "weapons/promote_weapon/";
    static constexpr const char* WEAPONS_ADD_LEVELS = "weapons/add_levels/";
    static constexpr const char* DUPLICATE_WEAPON = "weapons/duplicate/";
    static constexpr const char* ADD_WEAPON_BOOST = "weapons/add_boost/";
    static constexpr const char* FORCE_PROMOTE_WEAPON = "weapons/force_promote_weapon/";
    static constexpr const char* WEAPONS_MAX_LEVEL_ALL = "weapons/max_all_levels/";
    static constexpr const char* WEAPONS_UNLOCK_BY_CURRENCY = "weapons/unlock_weapon_by_currency/";

    static constexpr const char* CHAT_HISTORY_GLOBAL = "sb_chat/history/global/";
    static constexpr const char* CHAT_MESSAGE_GLOBAL = "sb_chat/message/global/";
    static constexpr const char* CHAT_HISTORY_FACTION = "sb_chat/history/faction/";
    static constexpr const char* CHAT_MESSAGE_FACTION = "sb_chat/message/faction/";
    static constexpr const char* CHAT_HISTORY_FFEUD = "sb_chat/history/ffeud/";
    static constexpr const char* CHAT_MESSAGE_FFEUD = "sb_chat/message/ffeud/";
};

// What the end of a match reports to the server. Lists and maps go out as JSON text.
struct EndMatchRequest {
    std::string match_type = "pve";
    std::string book_id = "Default";
    std::string league_id = "Default";
    std::string quest_id = "Unknown";
    // 1 won, -1 quit, 0 lost: its sign is sent as "win".
    int match_outcome = 0;
    int lootGemsDestroyed = 0;
    int four_match = 0;
    int five_match = 0;
    std::vector<std::string> wrestler_ids;
    std::vector<int> damage_list;
    int stars = 0;
    int pins = 0;
    int pinned = 0;
    int totalPlayerTalent = 0;
    int totalOpponentTalent = 0;
    int difficulty = 0;
    std::vector<float> opponent_damage;
    std::vector<std::string> op_wrestler_ids;
    std::string battleId;
    // Character id -> damage, in order.
    std::vector<std::pair<std::string, int>> damageDealtByCharacterId;
    // The match's statistics record as JSON text; sent unchanged ("{}" when empty).
    std::string battleStats;
};

class Multiplayer {
public:
    // The standard reply handler: reads the reply envelope, queues its message list on the bus
    // for dispatch and then calls the callback with the reply's success. path names the request
    // in the journey log.
    static OrvCore::RJServer::JsonResponseHandler GetMessageHandler(OrvCore::MessageCallback callback,
                                                                    std::string path = {});

    static std::shared_ptr<OrvCore::RJServerOp>
    ChangeMultiplayerName(ServerSession& session, const std::string& name, SuccessCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    CheckAndSetUniquePlayerName(ServerSession& session, const std::string& name, int maxLength,
                                OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetPlayerProfile(ServerSession& session,
                                                                 OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    GetPlayerProfileById(ServerSession& session, const std::string& user_id, OrvCore::MessageCallback callback);
    // Posts dict (a new empty one when none) to request + "/".
    static std::shared_ptr<OrvCore::RJServerOp> GenericRequest(ServerSession& session, const std::string& request,
                                                               std::optional<Engine::Json::Object> dict,
                                                               OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> SetClientData(ServerSession& session, const std::string& clientData,
                                                              SuccessCallback callback);
    // The player's PVP defence: "pName", "loadout" (the team's set-PVP form) and "talent".
    static std::shared_ptr<OrvCore::RJServerOp> SetPVPData(ServerSession& session, const std::string& playerName,
                                                           const std::string& loadout, int talent,
                                                           OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> EndTutorial(ServerSession& session,
                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ResetUserFromTutorial(ServerSession& session,
                                                                      OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> UpdateLastOnline(ServerSession& session,
                                                                 OrvCore::MessageCallback callback);
    // Switched off: nothing is sent and nothing calls back.
    static std::shared_ptr<OrvCore::RJServerOp> DebugConsole(ServerSession& session, const std::string& commandLine,
                                                             OrvCore::MessageCallback callback);

    // The common form: signs form, and returns the operation posting it to the server URL + path.
    static std::shared_ptr<OrvCore::RJServerOp> Build(ServerSession& session, const std::string& path,
                                                      Engine::Json::Object form,
                                                      OrvCore::MessageCallback callback);

    // Registers the handlers of the account messages (the session-token check and the no-op types) on the
    // bus.
    static void RegisterAccountHandlers(OrvCore::KQMultiplayer& bus);

    // ---- currencies, posters, inventory and store (MultiplayerEconomy.cpp) -------------------
    static std::shared_ptr<OrvCore::RJServerOp> GetAllCurrency(ServerSession& session,
                                                               OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetCurrency(ServerSession& session,
                                                            const std::vector<std::string>& currencyNames,
                                                            OrvCore::MessageCallback callback);
    // overrideToAmount is sent only when above 0.
    static std::shared_ptr<OrvCore::RJServerOp> ConvertCurrency(ServerSession& session,
                                                                const std::string& packageId,
                                                                OrvCore::MessageCallback callback,
                                                                int overrideToAmount = 0);
    static std::shared_ptr<OrvCore::RJServerOp>
    GetAllCurrencyRegenerationTimers(ServerSession& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    GetCurrencyRegenerationTimers(ServerSession& session, const std::vector<std::string>& currencyNames,
                                  OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> PurchaseItem(ServerSession& session, const std::string& currency_id,
                                                             int amount, const std::string& item_id,
                                                             OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetXP(ServerSession& session, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetPosters(ServerSession& session,
                                                           const std::vector<std::string>& poster_ids,
                                                           OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetAllPosters(ServerSession& session,
                                                              OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetDailyRewards(ServerSession& session,
                                                                OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetOffers(ServerSession& session,
                                                          OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> StoreOffersState(ServerSession& session,
                                                                 const std::vector<std::string>& offer_ids,
                                                                 const std::vector<bool>& offers_interacted,
                                                                 OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ResetOffersState(ServerSession& session,
                                                                 const std::vector<std::string>& offer_ids,
                                                                 OrvCore::MessageCallback callback);
    // Tags the next partial inventory update with the recipe id.
    static std::shared_ptr<OrvCore::RJServerOp> CurrencyCraft(ServerSession& session, const std::string& recipe_id,
                                                              OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetWrestlers(ServerSession& session,
                                                             OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    UnlockWrestler(ServerSession& session, const std::string& wrestler_id, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    RecruitWrestler(ServerSession& session, const std::string& poster_id, OrvCore::MessageCallback callback);
    // Spends the given XP currencies (id -> amount) on the character; the reply is LEVEL_UP_WRESTLER.
    static std::shared_ptr<OrvCore::RJServerOp> LevelUpWrestler(ServerSession& session,
                                                                const std::string& wrestler_id,
                                                                const std::map<std::string, int>& xpCurrencyDict,
                                                                OrvCore::MessageCallback callback);
    // Promotes the character to its group's next rarity; the reply is EVO_WRESTLER.
    static std::shared_ptr<OrvCore::RJServerOp>
    EvoWrestler(ServerSession& session, const std::string& wrestler_id, OrvCore::MessageCallback callback);
    // The character's active moves in slot order ("ability_ids" as a JSON array); the reply is
    // ASSIGN_MOVES with the character's record.
    static std::shared_ptr<OrvCore::RJServerOp> WrestlerAssignActiveMoves(ServerSession& session,
                                                                          const std::string& character_id,
                                                                          const std::vector<std::string>& ability_ids,
                                                                          OrvCore::MessageCallback callback);
    // character id -> its trainers' character ids, sent in the order given (the server empties an
    // old trainee's slot before it fills the new one); the reply is UPDATE_TRAINERS.
    static std::shared_ptr<OrvCore::RJServerOp>
    UpdateTrainers(ServerSession& session,
                   const std::vector<std::pair<std::string, std::vector<std::string>>>& changes,
                   OrvCore::MessageCallback callback);
    // No skin goes as the empty text; the reply is SET_SKIN.
    static std::shared_ptr<OrvCore::RJServerOp> SetSkin(ServerSession& session, const std::string& superstarID,
                                                        const std::optional<std::string>& skinID,
                                                        OrvCore::MessageCallback callback);
    // A tier-1 part paid from its unlock shards (CREATE_WEAPON).
    static std::shared_ptr<OrvCore::RJServerOp> CreateWeaponsFromCurrency(ServerSession& session,
                                                                          const std::string& weaponId,
                                                                          OrvCore::MessageCallback callback);
    // The details of the available loot events (GET_GACHA_DETAILS).
    static std::shared_ptr<OrvCore::RJServerOp> GetGachaDetails(ServerSession& session,
                                                                OrvCore::MessageCallback callback);
    // Opens a loot event (OPEN_GACHA): amount pulls, paid with the event's token or not, with
    // the event's guaranteed drop among them when amountGuaranteed is 1. A fresh "request_id" goes
    // after the signature, outside it: the server keys a draw by it, and a retry of this operation
    // resends the same one.
    static std::shared_ptr<OrvCore::RJServerOp> OpenGacha(ServerSession& session, const std::string& gacha_event_id,
                                                          bool useToken, int amount, int amountGuaranteed,
                                                          OrvCore::MessageCallback callback);
    // The free daily loot token (GET_DAILY_GACHA_TOKEN).
    static std::shared_ptr<OrvCore::RJServerOp> GetDailyGachaToken(ServerSession& session,
                                                                   OrvCore::MessageCallback callback);
    // Opens grab bags (GRABBAG_OPEN), bought first when isBuy; and the bags on sale
    // (GRABBAG_PURCHASABLE), only those paid with tokens when tokenBagsOnly.
    static std::shared_ptr<OrvCore::RJServerOp> GrabBagOpen(ServerSession& session, const std::string& bagID,
                                                            bool useToken, int amount, bool isBuy,
                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GrabBagPurchasable(ServerSession& session, bool tokenBagsOnly,
                                                                   bool isStore, OrvCore::MessageCallback callback);
    // Pays to open one of the post-match screen's locked boxes (OPEN_LOCKED_LOOT_BOX).
    static std::shared_ptr<OrvCore::RJServerOp> OpenLockedLootBox(ServerSession& session, int lootBoxIndex,
                                                                  int totalOpponentTalent,
                                                                  OrvCore::MessageCallback callback);
    // The player's cash contracts and proposals (GET_PLAYER_CASH_CONTRACT_INFO); a contract started
    // with a held token (START_CASH_CONTRACT); the running contract's ready drop
    // (CLAIM_CASH_CONTRACT_REWARDS). The start and the claim name their token or contract as the
    // transaction's sub-type.
    static std::shared_ptr<OrvCore::RJServerOp> GetPlayerCashContracts(ServerSession& session,
                                                                       OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> StartCashContract(ServerSession& session, const std::string& currencyId,
                                                                  OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ClaimCashContractRewards(ServerSession& session,
                                                                         const std::string& contractId,
                                                                         OrvCore::MessageCallback callback);

    // ---- gear and car parts (MultiplayerWeapons.cpp) --------------------------------------------
    // A character's gear: one slot (GEAR_EQUIP), several slots (GEAR_MULTI_EQUIP) or the next
    // gear level (GEAR_LEVEL_UPGRADE). Each names the character as the transaction's sub-type.
    static std::shared_ptr<OrvCore::RJServerOp> GantrekGearEquip(ServerSession& session, const std::string& _gantrek_id,
                                                                 int _slot, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GantrekGearMultiEquip(ServerSession& session,
                                                                      const std::string& _gantrek_id,
                                                                      const std::vector<int>& _slots,
                                                                      OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    GantrekGearLevelUpgrade(ServerSession& session, const std::string& _gantrek_id, OrvCore::MessageCallback callback);
    // The player's parts (GET_OWNED_WEAPONS).
    static std::shared_ptr<OrvCore::RJServerOp> GetWeaponsOwned(ServerSession& session,
                                                                OrvCore::MessageCallback callback);
    // The part into a character's slot (EQUIP_WEAPON); the server files it under its family.
    static std::shared_ptr<OrvCore::RJServerOp> WeaponEquip(ServerSession& session, const std::string& character_id,
                                                            const std::string& weapon_uid, int slot,
                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> WeaponDrop(ServerSession& session, const std::string& weapon_uid,
                                                           OrvCore::MessageCallback callback);
    // Merges the consumed parts into the part (UPGRADE_WEAPON). An empty list is never sent: the
    // request is refused on the spot with INVALIDINPUT, as the server would.
    static std::shared_ptr<OrvCore::RJServerOp> WeaponUpgrade(ServerSession& session, const std::string& weapon_uid,
                                                              const std::vector<std::string>& consumed_weapon_uids,
                                                              OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> WeaponIncreaseLimit(ServerSession& session,
                                                                    OrvCore::MessageCallback callback);
    // "additional_consumed_items" goes only for a list that is given and not empty (PROMOTE_WEAPON).
    static std::shared_ptr<OrvCore::RJServerOp>
    PromoteWeapon(ServerSession& session, const std::string& weapon_uid,
                  const std::optional<std::vector<std::string>>& weapon_consume_uids, OrvCore::MessageCallback callback);
    // Development requests, with no caller in the game.
    static std::shared_ptr<OrvCore::RJServerOp> AddWeaponLevels(ServerSession& session, const std::string& weapon_uid,
                                                                int num_levels, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> DuplicateWeapon(ServerSession& session, const std::string& weapon_uid,
                                                                OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> AddWeaponBoost(ServerSession& session, const std::string& weapon_uid,
                                                               OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    ForcePromoteWeapon(ServerSession& session, const std::string& weapon_uid, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> Max_All_Weapon_Levels(ServerSession& session,
                                                                      OrvCore::MessageCallback callback);

    // ---- matches (MultiplayerMatch.cpp) ---------------------------------------------------------
    // What the match builders read of the roster, set by the composition root from the match
    // feature: the start form's text of the starting characters (each owned character as its row
    // id with its trainer slots), and the note of a move upgrade about to be asked for. Unset,
    // every id goes as given with empty trainer slots, and no upgrade is noted.
    static inline std::function<std::string(const std::vector<std::string>& wrestlerIds)> startingCharacters;
    static inline std::function<void(const std::string& characterId, const std::string& abilityId)>
        expectAbilityUpgrade;
    // wrestler_ids are owned characters' ids; each goes as its row id with its trainer slots.
    // "pve" adds the quest's fields, then "ad_id" and "consumable_ids" only when not empty; "ff"
    // adds only "consumable_ids" when not empty; "pvp" nothing more. The reply is START_MATCH.
    static std::shared_ptr<OrvCore::RJServerOp>
    StartMatch(ServerSession& session, const std::vector<std::string>& wrestler_ids, const std::string& match_type,
               const std::string& book_id, int difficulty, const std::string& league_id,
               const std::string& quest_id, const std::vector<std::string>& consumable_ids,
               OrvCore::MessageCallback callback, const std::string& ad_id = {});
    // "four_match" and "five_match" go only while the faction-wars gate is on. The reply is
    // END_MATCH.
    static std::shared_ptr<OrvCore::RJServerOp> EndMatch(ServerSession& session, const EndMatchRequest& request,
                                                         OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    SimulateMatch(ServerSession& session, const std::optional<std::string>& bookId, const std::string& leagueId,
                  const std::string& questId, int difficulty, int matchCount, int totalOpponentTalent,
                  OrvCore::MessageCallback callback);
    // No screen of the game resurrects a single racer (the popup resurrects them all); kept for
    // the server's protocol.
    static std::shared_ptr<OrvCore::RJServerOp> Resurrect(ServerSession& session, const std::string& wrestlerId,
                                                          int resurrectCount, const std::string& battleId,
                                                          const std::optional<std::string>& stageId,
                                                          OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> ResurrectAll(ServerSession& session,
                                                             const std::vector<std::string>& wrestlerIds,
                                                             int resurrectCount, const std::string& battleId,
                                                             const std::optional<std::string>& stageId,
                                                             OrvCore::MessageCallback callback);
    // Healing with health packs: one character to full (HEAL_WRESTLER), a list to full
    // (HEAL_WRESTLER_BATCH, "wrestler_ids" as a JSON array) and a partial heal of one character
    // (HEAL_WRESTLER, naming it as the transaction's sub-type). The server charges the packs.
    static std::shared_ptr<OrvCore::RJServerOp>
    HealWrestler(ServerSession& session, const std::string& wrestler_id, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    HealWrestlerMax(ServerSession& session, const std::string& wrestler_id, OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> HealWrestlerListMax(ServerSession& session,
                                                                    const std::vector<std::string>& wrestler_ids,
                                                                    OrvCore::MessageCallback callback);
    // No screen asks for the day's map template; kept for the server's protocol.
    static std::shared_ptr<OrvCore::RJServerOp> GetTodaysMapTemplate(ServerSession& session,
                                                                     const std::string& league_id,
                                                                     int difficulty,
                                                                     OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp>
    UseConsumable(ServerSession& session, const std::string& consumableId, OrvCore::MessageCallback callback);
    // Upgrades one of a character's moves; its reply (UPGRADE_MOVE) raises that move's level once.
    static std::shared_ptr<OrvCore::RJServerOp> CharacterUpgradeAbility(ServerSession& session,
                                                                        const std::string& character_id,
                                                                        const std::string& ability_id,
                                                                        OrvCore::MessageCallback callback);
    // The PVP record (GET_PVP) and the start of a PVP match against an opponent (MATCH_START).
    static std::shared_ptr<OrvCore::RJServerOp> GetPVPData(ServerSession& session,
                                                           OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> MatchStart(ServerSession& session, const std::string& opponentId,
                                                           OrvCore::MessageCallback callback);

    // ---- the campaign progress (MultiplayerCampaign.cpp) ---------------------------------------
    // The full progress tree; the reply is GET_PVE_PROGRESS.
    static std::shared_ptr<OrvCore::RJServerOp> GetPVEProgress(ServerSession& session,
                                                               OrvCore::MessageCallback callback);
    // Buys a used-up replay limit back; "difficulty" goes as "normal", "hard" or "hell" (any
    // index but 1 and 2 as "normal"). The reply is REFRESH_PVE_LIMIT_BY_HC.
    static std::shared_ptr<OrvCore::RJServerOp> RefreshPVELimitByHC(ServerSession& session,
                                                                    const std::string& bookId, int difficulty,
                                                                    const std::string& leagueId,
                                                                    const std::string& questId,
                                                                    OrvCore::MessageCallback callback);
    // Claims a league's completion rewards; "difficulty" goes as its index. The reply is
    // CLAIM_LEAGUE_REWARDS. No screen of the game sends it; kept for the server's protocol.
    static std::shared_ptr<OrvCore::RJServerOp> ClaimLeagueRewards(ServerSession& session,
                                                                   const std::string& bookId, int difficulty,
                                                                   const std::string& leagueId,
                                                                   OrvCore::MessageCallback callback);
    // ---- live events and tournaments (MultiplayerEvents.cpp) -----------------------------------
    // The active rules-based events; the reply is GET_RULES_BASED_EVENTS.
    static std::shared_ptr<OrvCore::RJServerOp> GetRulesBasedEvents(ServerSession& session,
                                                                    OrvCore::MessageCallback callback);
    // The player's progress in them; the reply is GET_RULES_BASED_EVENTS_PROGRESS.
    static std::shared_ptr<OrvCore::RJServerOp>
    GetRulesBasedEventsProgress(ServerSession& session, OrvCore::MessageCallback callback);
    // The missions of the given event types (every type when none); the reply is
    // GET_RULES_BASED_EVENTS_MISSION.
    static std::shared_ptr<OrvCore::RJServerOp>
    GetRulesBasedEventsMission(ServerSession& session,
                               const std::optional<std::vector<std::string>>& eventTypes,
                               OrvCore::MessageCallback callback);
    // One event's progress; the server answers with the full progress list
    // (GET_RULES_BASED_EVENTS_PROGRESS).
    static std::shared_ptr<OrvCore::RJServerOp> GetRulesBasedEventProgress(ServerSession& session,
                                                                           const std::string& eventId,
                                                                           OrvCore::MessageCallback callback);
    // The event's leaderboard; the reply is GET_RULES_BASED_EVENT_LEADERBOARD.
    static std::shared_ptr<OrvCore::RJServerOp>
    GetRulesBasedEventLeaderboard(ServerSession& session, const std::string& eventId,
                                  OrvCore::MessageCallback callback);
    // Claims the event's next milestone reward, the event id tagging the claim's transaction; the
    // reply is CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD.
    static std::shared_ptr<OrvCore::RJServerOp>
    ClaimRulesBasedEventMilestoneReward(ServerSession& session, const std::string& eventId,
                                        OrvCore::MessageCallback callback);
    // Claims every claimable milestone of the events of the type ("Mission", "Achievement", ...);
    // the reply is CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS.
    static std::shared_ptr<OrvCore::RJServerOp>
    ClaimAllRulesBasedEventMilestoneRewards(ServerSession& session, const std::string& eventType,
                                            OrvCore::MessageCallback callback);
    // The PVP tournaments; the reply is GET_TOURNAMENTS.
    static std::shared_ptr<OrvCore::RJServerOp> GetTournaments(ServerSession& session,
                                                               OrvCore::MessageCallback callback);

    // ---- the PVP tournament, its opponents, boards and battle log (MultiplayerPvp.cpp) ----------
    static std::shared_ptr<OrvCore::RJServerOp> JoinTournament(ServerSession& session,
                                                               OrvCore::MessageCallback callback);
    // get_pvp, the UI blocked until GET_PVP (with the should-unblock callback), executed.
    static void ExecuteBlockingGetPVPData(ServerSession& session, OrvCore::MessageCallback callback,
                                          std::function<bool()> unblockUiCallback = nullptr);
    static std::shared_ptr<OrvCore::RJServerOp> ClearPVPCooldown(ServerSession& session,
                                                                 OrvCore::MessageCallback callback);
    // "refresh" 1 asks for a fresh set.
    static std::shared_ptr<OrvCore::RJServerOp> RequestOpponents(ServerSession& session, bool forcedRefresh,
                                                                 OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> RequestRevenge(ServerSession& session, const std::string& revengeId,
                                                               OrvCore::MessageCallback callback);
    // A developer's fixed set of opponents: the server has no such call, so the operation does nothing.
    static std::shared_ptr<OrvCore::RJServerOp>
    DebugRequestOpponents(ServerSession& session, const std::vector<std::string>& opponent_ids,
                          OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> MatchCancel(ServerSession& session,
                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetTournamentLeaderboard(ServerSession& session, int start, int stop,
                                                                         OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetUserLeaderboard(ServerSession& session,
                                                                   OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetGlobalLeaderboard(ServerSession& session,
                                                                     OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetFactionLeaderboard(ServerSession& session,
                                                                      OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetBattleLog(ServerSession& session,
                                                             OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> MarkBattleLogsAsRead(ServerSession& session,
                                                                     OrvCore::MessageCallback callback);
    // The room's history and service channel (14001, 14003 or 14005); "locale" for the global room.
    static std::string GetChatGetUrl(ChatChannel channel);
    static std::string GetChatPostUrl(ChatChannel channel);
    static std::shared_ptr<OrvCore::RJServerOp> GetChat(ServerSession& session, ChatChannel channel,
                                                       const std::string& locale, OrvCore::MessageCallback callback);
    // A line posted through the server (14002, 14004 or 14006), which passes it on.
    static std::shared_ptr<OrvCore::RJServerOp> PostChat(ServerSession& session, ChatChannel channel,
                                                        const std::string& message, const std::string& locale,
                                                        OrvCore::MessageCallback callback);
    // Another faction's record (202).
    static std::shared_ptr<OrvCore::RJServerOp>
    GetAlliance(ServerSession& session, const std::string& alliance_id, OrvCore::MessageCallback callback);
    // The faction help count (4002); the bus handler keeps it.
    static std::shared_ptr<OrvCore::RJServerOp> GetPIPCount(ServerSession& session);
    // A chat line reported as offensive; the answer is not read.
    static std::shared_ptr<OrvCore::RJServerOp> ReportChat(ServerSession& session, const std::string& chatRoom,
                                                          const std::string& chatterUuid,
                                                          const std::string& chatterUsername,
                                                          long long timestampMs, const std::string& chatContent,
                                                          const std::string& reporterUsername);

    // ---- mail (MultiplayerMail.cpp) -----------------------------------------------------------
    // Every segmentation variable's name and value text, for the mail fetch (the segmentation
    // layer fills it; unset or empty, no "seg_vars" is sent).
    static inline std::function<std::vector<std::pair<std::string, std::string>>()> segmentationVariables;
    // A mailbox from its newest end; the reply is GET_MAIL.
    static std::shared_ptr<OrvCore::RJServerOp> GetMail(ServerSession& session, const std::string& mailbox,
                                                       const std::string& prevMailId, long long date, int count,
                                                       OrvCore::MessageCallback callback);
    // The mail model sends it without a block and without a callback.
    static std::shared_ptr<OrvCore::RJServerOp> ReadMail(ServerSession& session, const std::string& mailId,
                                                         OrvCore::MessageCallback callback = nullptr);
    static std::shared_ptr<OrvCore::RJServerOp> DeleteMail(ServerSession& session, const std::string& mailId,
                                                          OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> DeleteMail(ServerSession& session,
                                                          const std::vector<std::string>& mailIds,
                                                          OrvCore::MessageCallback callback);
    // The reply is CLAIM_MAIL_REWARDS.
    static std::shared_ptr<OrvCore::RJServerOp> ClaimMailRewards(ServerSession& session,
                                                                const std::vector<std::string>& mailIds,
                                                                OrvCore::MessageCallback callback);
    // One mail by its id.
    static std::shared_ptr<OrvCore::RJServerOp> GetMail(ServerSession& session, const std::string& mailId,
                                                        OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetMailbox(ServerSession& session, const std::string& mailbox,
                                                          OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> GetMailUnreadCount(ServerSession& session,
                                                                  OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> FlagMail(ServerSession& session, const std::string& mailId, bool value,
                                                        OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> SendUserMail(ServerSession& session, const std::string& dstId,
                                                            const std::string& subject, const std::string& body,
                                                            const std::string& extra,
                                                            OrvCore::MessageCallback callback);
    static std::shared_ptr<OrvCore::RJServerOp> SendUserMailByName(ServerSession& session, const std::string& dstName,
                                                                  const std::string& subject, const std::string& body,
                                                                  const std::string& extra,
                                                                  OrvCore::MessageCallback callback);
    // Server notifications newer than the two times; the reply is GET_NOTIFICATIONS.
    static std::shared_ptr<OrvCore::RJServerOp> GetNotifications(ServerSession& session, std::uint64_t userTs,
                                                                std::uint64_t broadcastTs,
                                                                OrvCore::MessageCallback callback);
    // Sent without a callback.
    static std::shared_ptr<OrvCore::RJServerOp> AcknowledgeNotifications(ServerSession& session,
                                                                        const std::vector<std::string>& ids);

    // ---- factions (MultiplayerFactions.cpp) -------------------------------------------------------
    // The player's own faction id is left out of these forms while gate_faction_security is on:
    // the server then takes the player's own faction.
    using Op = std::shared_ptr<OrvCore::RJServerOp>;
    using Cb = OrvCore::MessageCallback;
    using Str = const std::string&;
    // Sets OnGoingTransactionSubType to the name and QLGlobals::CREATING_ALLIANCE first.
    static Op CreateAlliance(ServerSession& s, Str tag, Str name, Str description, Str headline, Str symbol,
                             Str language, Str recruitment_status, Str color, Cb callback);
    static Op GetPlayerAlliance(ServerSession& s, Cb callback);
    static Op GetOpenAlliances(ServerSession& s, Cb callback);
    static Op GetOpenAlliancesByName(ServerSession& s, Str name, Cb callback);
    static Op GetAllAlliancesByName(ServerSession& s, Str name, Cb callback);
    static Op GetOtherAlliances(ServerSession& s, const std::vector<std::string>& alliance_ids, Cb callback);
    // Sets QLGlobals::JOINING_ALLIANCE first.
    static Op JoinAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op LeaveAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op LeaderLeaveAlliance(ServerSession& s, Str alliance_id, Str new_leader_id, Cb callback);
    static Op DisbandAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op BlockAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op UnblockAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op AllianceBlockUser(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op AllianceUnblockUser(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op KickAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op InviteToAlliance(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op AcceptInviteToAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op DeclineInviteToAlliance(ServerSession& s, Str alliance_id, Cb callback);
    static Op ApplyToAlliance(ServerSession& s, Str alliance_id, Str message, Cb callback);
    static Op RevokeAllianceInvite(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op RevokeAllianceApplication(ServerSession& s, Str alliance_id, Cb callback);
    static Op ApproveAllianceApplication(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op RejectAllianceApplication(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback);
    static Op DoesAllianceExist(ServerSession& s, Str alliance_id, Cb callback);
    // The role argument of the older promote is not sent.
    static Op PromoteAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, int new_rank, Cb callback,
                                    Str new_role = {});
    static Op PromoteAllianceMember_V2(ServerSession& s, Str alliance_id, Str target_user_id, Str new_role,
                                       Cb callback = nullptr);
    static Op DemoteAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, int new_rank, Cb callback);
    static Op DemoteAllianceMember_V2(ServerSession& s, Str alliance_id, Str target_user_id, Str new_role,
                                      Cb callback = nullptr);
    static Op TransferLeadership(ServerSession& s, Str alliance_id, Str new_user_id, Cb callback);
    static Op SetAllianceDescription(ServerSession& s, Str alliance_id, Str description, Cb callback);
    static Op SetAllianceHeadline(ServerSession& s, Str alliance_id, Str headline, Cb callback);
    static Op SetAllianceSymbol(ServerSession& s, Str alliance_id, Str symbol, Cb callback);
    static Op SetAllianceColor(ServerSession& s, Str alliance_id, Str color, Cb callback);
    static Op BuyAllianceColor(ServerSession& s, Str alliance_id, Str color, Cb callback);
    static Op SetAllianceLanguage(ServerSession& s, Str alliance_id, Str language, Cb callback);
    // rec_status: "open", "closed" or "request_only".
    static Op SetAllianceStatus(ServerSession& s, Str alliance_id, Str rec_status, Cb callback);
    // SetAllianceStatus, the UI blocked until UPDATE_ALLIANCE_DATA (with the should-unblock
    // callback), executed.
    static void ExecuteBlockingSetAllianceStatus(ServerSession& s, Str alliance_id, Str rec_status, Cb callback,
                                                 std::function<bool()> uiCallback = nullptr);
    static Op SyndicateSendMessage(ServerSession& s, Str subject, Str body, Cb callback);
    static Op SyndicatePurchaseLogo(ServerSession& s, Str logo_id, Cb callback);

    // ---- help requests (MultiplayerHelp.cpp) ------------------------------------------------------
    // The faction's help with an injured character. The request and the acceptance set
    // OnGoingTransactionSubType to the character's static id first.
    static Op SendHealRequest(ServerSession& s, Str wrestlerUId, Str wrestlerId, std::uint32_t timeSubmission,
                              std::uint32_t timeExpire, Cb callback);
    static Op AcceptHealRequest(ServerSession& s, Str otherPlayerId, Str wrestlerId, Cb callback = nullptr);
    static Op GetHealRequestData(ServerSession& s, Cb callback = nullptr);

    // ---- faction feud (MultiplayerFeud.cpp) -------------------------------------------------------
    static Op GetFactionFeud(ServerSession& s, Cb callback);
    static Op GetFeudState(ServerSession& s, Cb callback);
    // wrestler_ids: the roster's lineups, each a list of character ids.
    static Op SaveFeudRoster(ServerSession& s, Str faction_feud_id, const std::vector<std::vector<std::string>>& wrestler_ids,
                             int total_talent, Cb callback);
    static Op DeleteFeudRoster(ServerSession& s, Str faction_feud_id, Cb callback);
    static Op GetFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback);
    static Op JoinFeudMatchmaker(ServerSession& s, Cb callback);
    static Op JoinTeam(ServerSession& s, Str currencyId, Cb callback);
    static Op LeaveTeam(ServerSession& s, Cb callback);
    static Op GetCurrentTeam(ServerSession& s, Cb callback);
    static Op ClaimOpponent(ServerSession& s, Str opponent_id, Str your_sub_team_id, Str their_sub_team_id, Cb callback);
    static Op ReleaseOpponent(ServerSession& s, Str opponent_id, Str sub_team_id, Cb callback);
    static Op GetTeamData(ServerSession& s, Str team_id, Cb callback);
    static Op GetPlayerTeamData(ServerSession& s, Cb callback);
    static Op GetBrawlProgress(ServerSession& s, Cb callback);
    static Op GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Cb callback);
    static Op GetIndividualFeudRosters(ServerSession& s, Str faction_feud_id, Str user_id, Cb callback);
    static Op GetFactionFeudLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback);
    static Op GetFactionFeudUserLeaderboard(ServerSession& s, Str faction_feud_id, Cb callback);
    static Op GetPreviousFactionFeudLeaderboard(ServerSession& s, Cb callback);
    static Op GetPreviousFactionFeudUserLeaderboard(ServerSession& s, Cb callback);
    static Op GetPendingTeamData(ServerSession& s, Cb callback);
    static Op EndBrawl(ServerSession& s, bool win, Cb callback);
    // Switched off, as the other debug console: nothing is sent.
    static Op DebugConsoleFactionFeud(ServerSession& s, Str commandLine, Cb callback);
};

} // namespace Multiplayer
