// Every path of the builders' catalogue is one the game server answers: a signed post of a logged-in
// session to it reaches a route (a refusal of the empty form is an answer; "no such page" is not).
// A few requests the sample server has no route for yet are listed; a path outside that list that
// finds no route is a misspelt path on one side or the other.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "devserver/FeatureRoutes.h"
#include "server/requests/Multiplayer.h"
#include "support/ScriptedDevice.h"
#include "support/TestDevserver.h"

namespace {

using Multiplayer::KQUrls;

// The test pairs each constant's name with its path, plants a session in the store, and posts a
// signed form holding only a nonce to each path. It looks at the HTTP status and not at the body,
// so a route may refuse the form for any reason of its own and still pass. Paths without a route
// are gathered and reported together at the end.
TEST(PathCatalogue, EveryPathReachesAServerRoute) {
    // One catalogue constant. Both members are plain pointers that own nothing, so what they point
    // to has to outlive the table.
    struct Entry {
        // The constant's identifier as text. It makes the nonce, is looked up among the excused
        // names and labels a failure.
        const char* name;
        // The path as the catalogue has it, without a leading slash; the request adds one.
        const char* path;
    };
// The name and the path come from the same token, so they cannot drift apart: ROUTE(GET_XP) gives
// an Entry of "GET_XP" and KQUrls::GET_XP. A constant that is renamed or removed from KQUrls stops
// this file from compiling instead of quietly dropping out of the test. The macro is undefined
// right after the table to keep its short name out of the rest of the file.
#define ROUTE(n)                                                                                             \
    Entry {                                                                                                  \
#n, KQUrls::n                                                                                        \
    }
    // The table is written by hand, so a constant added to KQUrls is checked only once it has a
    // line here. The entries are posted from top to bottom to one server, and a request may meet
    // whatever the earlier ones left behind; that does no harm to the result, as only a missing
    // route counts.
    const std::vector<Entry> entries = {
        ROUTE(POST_CHANGE_PLAYER_NAME),
        ROUTE(CHECK_AND_SET_UNIQUE_PLAYER_NAME),
        ROUTE(GET_PLAYER_PROFILE),
        ROUTE(GET_PLAYER_PROFILE_BY_ID),
        ROUTE(POST_CLIENT_DATA),
        ROUTE(END_TUTORIAL),
        ROUTE(GET_WRESTLERS_URL),
        ROUTE(REPORT_CHAT),
        ROUTE(SET_PVP),
        ROUTE(GET_PVP),
        ROUTE(CLEAR_PVP_COOLDOWN),
        ROUTE(GET_TOURNAMENTS),
        ROUTE(JOIN_TOURNAMENT),
        ROUTE(REQUEST_OPPONENTS),
        ROUTE(MATCH_START),
        ROUTE(MATCH_CANCEL),
        ROUTE(MATCH_REVENGE),
        ROUTE(TOURNY_LEADERBOARD),
        ROUTE(USER_LEADERBOARD),
        ROUTE(GLOBAL_LEADERBOARD),
        ROUTE(FACTION_LEADERBOARD),
        ROUTE(GET_BATTLE_LOG),
        ROUTE(MARK_BATTLE_LOGS_READ),
        ROUTE(GET_NOTIFICATIONS),
        ROUTE(ACK_NOTIFICATIONS),
        ROUTE(GET_ALL_CURRENCY),
        ROUTE(GET_CURRENCY),
        ROUTE(CONVERT_CURRENCY),
        ROUTE(GET_XP),
        ROUTE(GET_POSTERS),
        ROUTE(GET_ALL_POSTERS),
        ROUTE(GET_DAILY_REWARDS),
        ROUTE(GET_DAILY_GACHA_TOKEN),
        ROUTE(RESET_USER_FROM_TUTORIAL),
        ROUTE(CURRENCY_CRAFT),
        ROUTE(GET_ALL_CURRENCY_REGENERATION_TIMERS),
        ROUTE(GET_CURRENCY_REGENERATION_TIMERS),
        ROUTE(PURCHASE_ITEM),
        ROUTE(USE_CONSUMABLE),
        ROUTE(OPEN_GACHA),
        ROUTE(GET_GACHA_DETAILS),
        ROUTE(GET_OFFERS_URL),
        ROUTE(STORE_OFFER_STATE_URL),
        ROUTE(RESET_OFFER_STATE_URL),
        ROUTE(CREATE_ALLIANCE_URL),
        ROUTE(GET_ALLIANCE_URL),
        ROUTE(GET_PLAYER_ALLIANCE_URL),
        ROUTE(GET_OPEN_ALLIANCES_URL),
        ROUTE(GET_OPEN_ALLIANCES_BY_NAME_URL),
        ROUTE(GET_ALL_ALLIANCES_BY_NAME_URL),
        ROUTE(GET_ALLIANCES_BY_LIST_URL),
        ROUTE(PROMOTE_ALLIANCE_MEMBER_URL),
        ROUTE(DEMOTE_ALLIANCE_MEMBER_URL),
        ROUTE(PROMOTE_ALLIANCE_MEMBER_R12_URL),
        ROUTE(DEMOTE_ALLIANCE_MEMBER_R12_URL),
        ROUTE(JOIN_ALLIANCE_URL),
        ROUTE(LEAVE_ALLIANCE_URL),
        ROUTE(DISBAND_ALLIANCE_URL),
        ROUTE(BLOCK_ALLIANCE_URL),
        ROUTE(UNBLOCK_ALLIANCE_URL),
        ROUTE(SYN_BLOCK_USER_URL),
        ROUTE(SYN_UNBLOCK_USER_URL),
        ROUTE(KICK_MEMBER_URL),
        ROUTE(INVITE_TO_ALLIANCE_URL),
        ROUTE(ACCEPT_INVITE_ALLIANCE_URL),
        ROUTE(DECLINE_INVITE_ALLIANCE_URL),
        ROUTE(REVOKE_INVITE_ALLIANCE_URL),
        ROUTE(APPLY_TO_ALLIANCE_URL),
        ROUTE(REVOKE_APPLY_ALLIANCE_URL),
        ROUTE(APPROVE_APPLY_ALLIANCE_URL),
        ROUTE(REJECT_APPLY_ALLIANCE_URL),
        ROUTE(SET_ALLIANCE_DESCRIPTION_URL),
        ROUTE(SET_ALLIANCE_HEADLINE_URL),
        ROUTE(SET_ALLIANCE_SYMBOL_URL),
        ROUTE(SET_ALLIANCE_LANGUAGE_URL),
        ROUTE(SET_ALLIANCE_STATUS_URL),
        ROUTE(TRANSFER_LEADERSHIP_URL),
        ROUTE(SET_ALLIANCE_COLOR_URL),
        ROUTE(BUY_ALLIANCE_COLOR_URL),
        ROUTE(UPDATE_LAST_ONLINE),
        ROUTE(DOES_ALLIANCE_EXIST),
        ROUTE(GET_HEAL_REQUEST_DATA),
        ROUTE(SYNDICATE_SEND_MAIL),
        ROUTE(SYNDICATE_PURCHASE_LOGO),
        ROUTE(REQUEST_HEAL_URL),
        ROUTE(ACCEPT_HEAL_URL),
        ROUTE(GET_PIP_COUNT),
        ROUTE(SEND_USER_MAIL_BY_NAME_URL),
        ROUTE(SEND_USER_MAIL_URL),
        ROUTE(SEND_SYN_MAIL_URL),
        ROUTE(SEND_TEST_MAIL_URL),
        ROUTE(SEND_TEST_REPORT_URL),
        ROUTE(GET_MAILBOX_URL),
        ROUTE(GET_MAIL_URL),
        ROUTE(GET_MAIL_RANGE_URL),
        ROUTE(DELETE_MAIL_URL),
        ROUTE(DELETE_MAIL_LIST_URL),
        ROUTE(READ_MAIL_URL),
        ROUTE(FLAG_MAIL_URL),
        ROUTE(GET_MAIL_UNREAD_URL),
        ROUTE(CLAIM_MAIL_REWARDS_URL),
        ROUTE(WRESTLER_UNLOCK_URL),
        ROUTE(WRESTLER_LEVEL_UP_URL),
        ROUTE(WRESTLER_EVO_URL),
        ROUTE(WRESTLER_HEAL_URL),
        ROUTE(WRESTLER_HEAL_MAX_URL),
        ROUTE(WRESTLER_HEAL_MAX_BATCH_URL),
        ROUTE(WRESTLER_RECRUIT_URL),
        ROUTE(WRESTLER_UPGRADE_MOVE_URL),
        ROUTE(WRESTLER_ASSIGN_ACTIVE_MOVES_URL),
        ROUTE(UPDATE_TRAINERS),
        ROUTE(SET_SKIN),
        ROUTE(START_MATCH),
        ROUTE(END_MATCH),
        ROUTE(SIMULATE_MATCH),
        ROUTE(RESURRECT),
        ROUTE(RESURRECT_ALL),
        ROUTE(OPEN_LOCKED_LOOT_BOX),
        ROUTE(GET_PVE_PROGRESS),
        ROUTE(GET_TODAYS_MAP_TEMPLATE_URL),
        ROUTE(DEBUG_UNLOCK_ALL_QUESTS),
        ROUTE(REFRESH_PVE_LIMIT_BY_HC),
        ROUTE(CLAIM_LEAGUE_REWARDS),
        ROUTE(GRABBAG_OPEN),
        ROUTE(GRABBAG_PURCHASABLE),
        ROUTE(GET_FACTION_FEUD),
        ROUTE(GET_FEUD_STATE),
        ROUTE(SAVE_FEUD_ROSTER),
        ROUTE(DELETE_FEUD_ROSTER),
        ROUTE(GET_FEUD_ROSTERS),
        ROUTE(JOIN_FEUD_MATCHMAKER),
        ROUTE(JOIN_TEAM),
        ROUTE(LEAVE_TEAM),
        ROUTE(GET_CURRENT_TEAM),
        ROUTE(FF_CLAIM_OPPONENT),
        ROUTE(FF_RELEASE_OPPONENT),
        ROUTE(FF_GET_TEAM_DATA),
        ROUTE(FF_GET_PENDING_TEAM_DATA),
        ROUTE(GET_BRAWL_PROGRESS),
        ROUTE(FF_GET_INDIVIDUAL_ROSTER),
        ROUTE(FF_END_BRAWL),
        ROUTE(FF_GET_LEADERBOARD),
        ROUTE(FF_GET_USER_LEADERBOARD),
        ROUTE(FF_GET_PREVIOUS_LEADERBOARD),
        ROUTE(FF_GET_PREVIOUS_USER_LEADERBOARD),
        ROUTE(GET_PLAYER_CASH_CONTRACT_INFO),
        ROUTE(START_CASH_CONTRACT),
        ROUTE(CLAIM_CASH_CONTRACT_REWARDS),
        ROUTE(GET_RULES_BASED_EVENTS),
        ROUTE(GET_RULES_BASED_EVENTS_PROGRESS),
        ROUTE(GET_RULES_BASED_EVENT_PROGRESS),
        ROUTE(GET_RULES_BASED_EVENT_LEADERBOARD),
        ROUTE(CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD),
        ROUTE(GET_RULES_BASED_EVENTS_MISSION),
        ROUTE(CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS),
        ROUTE(GANTREK_GEAR_EQUIP),
        ROUTE(GANTREK_GEAR_MULTI_EQUIP),
        ROUTE(GANTREK_GEAR_UPGRADE),
        ROUTE(WEAPONS_OWNED),
        ROUTE(WEAPONS_EQUIP),
        ROUTE(WEAPONS_DROP),
        ROUTE(WEAPONS_UPGRADE),
        ROUTE(WEAPONS_INCREASE_LIMIT),
        ROUTE(WEAPONS_PROMOTE),
        ROUTE(WEAPONS_ADD_LEVELS),
        ROUTE(DUPLICATE_WEAPON),
        ROUTE(ADD_WEAPON_BOOST),
        ROUTE(FORCE_PROMOTE_WEAPON),
        ROUTE(WEAPONS_MAX_LEVEL_ALL),
        ROUTE(WEAPONS_UNLOCK_BY_CURRENCY),
        ROUTE(CHAT_HISTORY_GLOBAL),
        ROUTE(CHAT_MESSAGE_GLOBAL),
        ROUTE(CHAT_HISTORY_FACTION),
        ROUTE(CHAT_MESSAGE_FACTION),
        ROUTE(CHAT_HISTORY_FFEUD),
        ROUTE(CHAT_MESSAGE_FFEUD),
    };
#undef ROUTE
    auto options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    // These two records stand in for a login: the first marks N1 as issued, the second ties it to
    // player p1. They must be in the store before the first post. The same N1 appears again in the
    // signature and in the cookie, and all of these have to change together.
    server.Store().Put("nonce:N1", "issued");
    server.Store().Put("session_player:N1", "p1");
    // Read from the data directory the server runs on, so both sides sign with the same secret.
    const std::string secret = Devserver::ReadSigningSecret(options.dataDir);
    httplib::Client client("127.0.0.1", server.Port());
    // Ten seconds and zero microseconds. A route that takes longer leaves an empty result, which
    // counts as unanswered below.
    client.set_read_timeout(10, 0);
    // These are names of constants, not paths, and must match the identifiers in the table letter
    // for letter; a misspelt name excuses nothing. An excused path is still posted, but its result
    // is ignored, even when a route answers. Once a route exists, its name has to be taken out
    // here for the path to be checked.
    const std::set<std::string> notServedYet = {"POST_CHANGE_PLAYER_NAME",
                                                "TOURNY_LEADERBOARD",
                                                "PROMOTE_ALLIANCE_MEMBER_URL",
                                                "DEMOTE_ALLIANCE_MEMBER_URL",
                                                "BLOCK_ALLIANCE_URL",
                                                "UNBLOCK_ALLIANCE_URL",
                                                "SYN_BLOCK_USER_URL",
                                                "SYN_UNBLOCK_USER_URL",
                                                "SET_ALLIANCE_LANGUAGE_URL",
                                                "SET_ALLIANCE_COLOR_URL",
                                                "BUY_ALLIANCE_COLOR_URL",
                                                "SEND_SYN_MAIL_URL",
                                                "SEND_TEST_MAIL_URL",
                                                "SEND_TEST_REPORT_URL",
                                                "GET_MAILBOX_URL",
                                                "GET_MAIL_URL",
                                                "FLAG_MAIL_URL",
                                                "GET_MAIL_UNREAD_URL",
                                                "RESURRECT",
                                                "GET_TODAYS_MAP_TEMPLATE_URL",
                                                "DEBUG_UNLOCK_ALL_QUESTS",
                                                "CHAT_HISTORY_FFEUD",
                                                "CHAT_MESSAGE_FFEUD"};
    // Misses are collected instead of asserted one by one, so a single run shows the whole list.
    std::vector<std::string> unanswered;
    for (const Entry& e : entries) {
        // The name makes the nonce unique to its entry, for example "u-GET_XP". A nonce shared
        // between two paths would make the second request a reuse of one already answered.
        std::map<std::string, std::string> form{{"unique_nonce", std::string("u-") + e.name}};
        // The signature covers the form as it is before the signature field exists. The right side
        // of an assignment is evaluated first since C++17, so the form holds only the nonce when
        // it is signed. Any further field has to be added above this line, or the signature will
        // not cover it.
        form["signature"] = Devserver::FormSignature(form, "N1", secret);
        // The session travels in the cookie, while the nonce and the signature go in the encoded
        // body. The joined path is a temporary that lives until the end of the whole statement, so
        // its c_str() stays valid during the call.
        auto res =
            client.Post((std::string("/") + e.path).c_str(), httplib::Headers{{"Cookie", "qf_session=N1"}},
                        Testing::ScriptedDevice::Encode(form), "application/x-www-form-urlencoded");
        // An empty result means no response came at all, and it is tested first because there is
        // no status to read then. Of the statuses only 404 counts as a missing route; a 400 or a
        // 200 with an error code inside passes.
        if ((!res || res->status == 404) && !notServedYet.contains(e.name)) {
            unanswered.push_back(std::string(e.name) + " " + e.path);
        }
    }
    // The printed list gives each constant with its path, which is what is needed to compare the
    // spelling with the server's route.
    EXPECT_TRUE(unanswered.empty()) << ::testing::PrintToString(unanswered);
}

} // namespace
