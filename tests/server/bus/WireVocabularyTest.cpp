// The numbers of the wire's vocabulary are the server's: a renumbered member would make the client
// and the development server agree with each other and disagree with the real server.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/util/Enum.h"
#include "server/bus/QuillfenErrorCode.h"
#include "server/bus/WireVocabulary.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;

// Pins the members of the two wire enumerations to literal numbers and checks the text forms made
// from them. ExpectPinned walks a pinned table and the enumeration's EnumTraits list side by side,
// so the pairs must stand in the order of that list, which is not always numeric: OPEN_GACHA,
// 6000, comes after CURRENCY_CRAFT, 13000. A member added to the list needs its pair here at the
// same position. The numbers are written out instead of being read from the enumeration, since a
// table derived from it would follow a renumbering without failing. The later tests cover
// MessageTypeText and QuillfenErrorCodeName.
constexpr std::pair<KQMPMessageType, int> kTypes[] = {
    {KQMPMessageType::UNIQUE_PLAYERNAME_CHECK, 17},
    {KQMPMessageType::GET_PLAYER_PROFILE_BY_ID, 47},
    {KQMPMessageType::GET_PLAYER_PROFILE, 48},
    {KQMPMessageType::CHECK_SESSION_TOKEN, 90},
    {KQMPMessageType::CALLBACK_DATA, 1000},
    {KQMPMessageType::NONE, 2000},
    {KQMPMessageType::GET_TOURNAMENTS, 2001},
    {KQMPMessageType::JOIN_TOURNAMENT, 2003},
    {KQMPMessageType::REQUEST_OPPONENTS, 2005},
    {KQMPMessageType::MATCH_START, 2007},
    {KQMPMessageType::MATCH_CANCEL, 2008},
    {KQMPMessageType::MATCH_REVENGE, 2009},
    {KQMPMessageType::MATCH_RESULT, 2010},
    {KQMPMessageType::TOURNAMENT_LEADERBOARD, 2020},
    {KQMPMessageType::USER_LEADERBOARD, 2030},
    {KQMPMessageType::GLOBAL_LEADERBOARD, 2031},
    {KQMPMessageType::FACTION_LEADERBOARD, 2032},
    {KQMPMessageType::SET_PVP, 2040},
    {KQMPMessageType::GET_PVP, 2050},
    {KQMPMessageType::ACKNOWLEDGE_NOTIFICATION, 2070},
    {KQMPMessageType::GET_BATTLE_LOG, 2080},
    {KQMPMessageType::CLEAR_PVP_COOLDOWN, 2081},
    {KQMPMessageType::MARK_BATTLE_LOGS_READ, 2082},
    {KQMPMessageType::ADD_CURRENCY, 3010},
    {KQMPMessageType::SET_CURRENCY, 3011},
    {KQMPMessageType::CONVERT_CURRENCY, 3012},
    {KQMPMessageType::GET_CURRENCY, 3015},
    {KQMPMessageType::GET_ALL_CURRENCY, 3016},
    {KQMPMessageType::ADD_POSTERS, 3020},
    {KQMPMessageType::GET_POSTERS, 3025},
    {KQMPMessageType::GET_ALL_POSTERS, 3026},
    {KQMPMessageType::ADD_TO_XP, 3035},
    {KQMPMessageType::SET_XP, 3040},
    {KQMPMessageType::GET_XP, 3050},
    {KQMPMessageType::GET_DAILY_REWARDS, 3080},
    {KQMPMessageType::RESET_USER, 3082},
    {KQMPMessageType::GET_CURRENCY_REGEN_TIMERS, 3083},
    {KQMPMessageType::GET_ALL_CURRENCY_REGEN_TIMERS, 3084},
    {KQMPMessageType::PURCHASE_ITEM, 3085},
    {KQMPMessageType::PLAYER_LAST_ONLINE, 3090},
    {KQMPMessageType::GET_PLAYER_NAME, 3100},
    {KQMPMessageType::GET_BAN_STATUS, 3110},
    {KQMPMessageType::GET_PVE_PROGRESS, 3150},
    {KQMPMessageType::GET_MAP_TEMPLATE, 3154},
    {KQMPMessageType::REFRESH_PVE_LIMIT_BY_HC, 3157},
    {KQMPMessageType::CLAIM_LEAGUE_REWARDS, 3158},
    {KQMPMessageType::USE_CONSUMABLE, 3200},
    {KQMPMessageType::GET_RULES_BASED_EVENTS, 3400},
    {KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS, 3401},
    {KQMPMessageType::GET_RULES_BASED_EVENT_LEADERBOARD, 3402},
    {KQMPMessageType::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD, 3403},
    {KQMPMessageType::GET_RULES_BASED_EVENT_PROGRESS, 3404},
    {KQMPMessageType::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS, 3405},
    {KQMPMessageType::GIVE_RULES_BASED_EVENTS_PROGRESS, 3410},
    {KQMPMessageType::CLEAR_RULES_BASED_EVENTS_PROGRESS, 3411},
    {KQMPMessageType::ATTAIN_RULES_BASED_EVENTS_PROGRESS, 3412},
    {KQMPMessageType::GET_RULES_BASED_EVENTS_MISSION, 3413},
    {KQMPMessageType::SET_RULES_BASED_EVENTS_ALMOST_COMPLETION, 3414},
    {KQMPMessageType::CLEAR_RULES_BASED_EVENTS_MISSION, 3415},
    {KQMPMessageType::SET_SKIN, 3500},
    {KQMPMessageType::ADD_SKINS, 3510},
    {KQMPMessageType::REMOVE_SKINS, 3520},
    {KQMPMessageType::DEBUGCONSOLE, 5000},
    {KQMPMessageType::DEBUG_REQUEST_OPPONENTS, 5010},
    {KQMPMessageType::GET_GACHA_DETAILS, 6005},
    {KQMPMessageType::LEVEL_UP_WRESTLER, 7000},
    {KQMPMessageType::ADD_WRESTLER, 7001},
    {KQMPMessageType::UPDATE_WRESTLER, 7002},
    {KQMPMessageType::REMOVE_WRESTLER, 7003},
    {KQMPMessageType::GET_ALL_WRESTLERS, 7004},
    {KQMPMessageType::EVO_WRESTLER, 7005},
    {KQMPMessageType::RECRUIT_WRESTLER, 7007},
    {KQMPMessageType::UPGRADE_MOVE, 7008},
    {KQMPMessageType::ASSIGN_MOVES, 7009},
    {KQMPMessageType::UNLOCK_WRESTLER, 7013},
    {KQMPMessageType::UPDATE_TRAINERS, 7020},
    {KQMPMessageType::GET_OFFERS, 7050},
    {KQMPMessageType::STORE_OFFER_STATE, 7051},
    {KQMPMessageType::RESET_OFFER_STATE, 7052},
    {KQMPMessageType::START_MATCH, 8000},
    {KQMPMessageType::END_MATCH, 8001},
    {KQMPMessageType::RESURRECT, 8002},
    {KQMPMessageType::SIMULATE_MATCH, 8003},
    {KQMPMessageType::RESURRECT_ALL, 8006},
    {KQMPMessageType::INVENTORY_UPDATE_PARTIAL, 9000},
    {KQMPMessageType::INVENTORY_UPDATE_FULL, 9001},
    {KQMPMessageType::UPDATE_HEALTHPACK_TIMESTAMP, 9002},
    {KQMPMessageType::GEAR_EQUIP, 12000},
    {KQMPMessageType::GEAR_LEVEL_UPGRADE, 12001},
    {KQMPMessageType::GEAR_MULTI_EQUIP, 12002},
    {KQMPMessageType::GET_OWNED_WEAPONS, 12100},
    {KQMPMessageType::EQUIP_WEAPON, 12101},
    {KQMPMessageType::DROP_WEAPON, 12102},
    {KQMPMessageType::UPGRADE_WEAPON, 12103},
    {KQMPMessageType::INCREASE_WEAPON_LIMIT, 12104},
    {KQMPMessageType::CREATE_WEAPON, 12105},
    {KQMPMessageType::PROMOTE_WEAPON, 12106},
    {KQMPMessageType::CREATE_ALL_WEAPONS, 12107},
    {KQMPMessageType::CREATE_WEAPON_LIST, 12108},
    {KQMPMessageType::ADD_WEAPON_LEVELS, 12109},
    {KQMPMessageType::DUPLICATE_WEAPON, 12110},
    {KQMPMessageType::ADD_WEAPON_BOOST, 12111},
    {KQMPMessageType::FORCE_PROMOTE_WEAPON, 12112},
    {KQMPMessageType::WEAPONS_MAX_LEVEL_ALL, 12113},
    {KQMPMessageType::CURRENCY_CRAFT, 13000},
    {KQMPMessageType::OPEN_GACHA, 6000},
    {KQMPMessageType::GET_DAILY_GACHA_TOKEN, 3081},
    {KQMPMessageType::GRABBAG_OPEN, 6500},
    {KQMPMessageType::GRABBAG_PURCHASABLE, 6505},
    {KQMPMessageType::OPEN_LOCKED_LOOT_BOX, 8005},
    {KQMPMessageType::GRANT_VIDEO_REWARD, 97},
    {KQMPMessageType::RESET_ADVERT_REWARD_TIME, 3087},
    {KQMPMessageType::GET_PLAYER_CASH_CONTRACT_INFO, 3300},
    {KQMPMessageType::START_CASH_CONTRACT, 3301},
    {KQMPMessageType::CLAIM_CASH_CONTRACT_REWARDS, 3302},
    {KQMPMessageType::EXPEDITE_CASH_CONTRACT_TIME, 3303},
    {KQMPMessageType::DELETE_CASH_CONTRACTS, 3304},
    {KQMPMessageType::FINISH_CASH_CONTRACTS, 3305},
    {KQMPMessageType::CHAT_HISTORY_GLOBAL, 14001},
    {KQMPMessageType::CHAT_MESSAGE_GLOBAL, 14002},
    {KQMPMessageType::CHAT_HISTORY_FACTION, 14003},
    {KQMPMessageType::CHAT_MESSAGE_FACTION, 14004},
    {KQMPMessageType::CHAT_HISTORY_FFEUD, 14005},
    {KQMPMessageType::CHAT_MESSAGE_FFEUD, 14006},
    {KQMPMessageType::NEW_MAIL, 300},
    {KQMPMessageType::GET_MAIL, 301},
    {KQMPMessageType::GET_MAIL_HEADER, 302},
    {KQMPMessageType::GET_MAIL_BODY, 303},
    {KQMPMessageType::GET_MAIL_UNREAD, 304},
    {KQMPMessageType::CLAIM_MAIL_REWARDS, 310},
    {KQMPMessageType::GET_NOTIFICATIONS, 2060},
    {KQMPMessageType::GET_ALLIANCE, 202},
    {KQMPMessageType::GET_PIP_COUNT, 4002},
    {KQMPMessageType::HEAL_WRESTLER, 7006},
    {KQMPMessageType::HEAL_WRESTLER_BATCH, 7012},
};

// The codes run downwards from -1 to -8001 with gaps, such as the one between -42 and -44. A gap
// is not an oversight to be closed by renumbering: every number stands for itself on the wire, and
// -43 is used further down as a code that has no name. Two tests read this table, the one that
// pins the numbers and the one that looks up the names, so a pair added here is covered by both.
constexpr std::pair<QuillfenErrorCode, int> kCodes[] = {
    {QuillfenErrorCode::PLAYERNOTFOUND, -1},
    {QuillfenErrorCode::PLAYERBUILDINGNOTFOUND, -2},
    {QuillfenErrorCode::PLAYERBUILDINGUPGRADEINPROGRESS, -3},
    {QuillfenErrorCode::NOTENOUGHBUILDERS, -4},
    {QuillfenErrorCode::BLUEPRINTNOTFOUND, -5},
    {QuillfenErrorCode::NOTENOUGHSOFT1, -6},
    {QuillfenErrorCode::NOTENOUGHSOFT2, -7},
    {QuillfenErrorCode::NOTENOUGHSOFT3, -8},
    {QuillfenErrorCode::NOTENOUGHSOFT4, -9},
    {QuillfenErrorCode::NOTENOUGHHARD1, -10},
    {QuillfenErrorCode::NOTENOUGHRESOURCES, -11},
    {QuillfenErrorCode::INCORRECTBUILDINGLEVEL, -12},
    {QuillfenErrorCode::PLAYERBUILDINGCONVERTINGORREADYTOCOLLECT, -13},
    {QuillfenErrorCode::PLAYERBUILDINGNOTCONVERSIONTYPE, -14},
    {QuillfenErrorCode::PLAYERBUILDINGCONVERTINGORALREADYCOLLECTED, -15},
    {QuillfenErrorCode::SYNDICATEALREADYEXISTS, -16},
    {QuillfenErrorCode::FAILEDTOCREATESYNDICATE, -17},
    {QuillfenErrorCode::SYNDICATENOTFOUND, -18},
    {QuillfenErrorCode::ALREADYLEADER, -19},
    {QuillfenErrorCode::NOTENOUGHPRIVILEGES, -20},
    {QuillfenErrorCode::NOTCURRENTOWNER, -21},
    {QuillfenErrorCode::ONERANKHIGHER, -22},
    {QuillfenErrorCode::CANNOTPROMOTETOHIGHER, -23},
    {QuillfenErrorCode::SYNDICATENOTOPEN, -24},
    {QuillfenErrorCode::SYNDICATEFULL, -25},
    {QuillfenErrorCode::SYNDICATEOPEN, -26},
    {QuillfenErrorCode::CANNOTKICKSELF, -27},
    {QuillfenErrorCode::SYNDICATEITEMBLUEPRINTNOTFOUND, -28},
    {QuillfenErrorCode::NOTENOUGHSYNDICATEFUNDS, -29},
    {QuillfenErrorCode::NOTENOUGHSYNDICATEPOINTS, -30},
    {QuillfenErrorCode::HELPDATANOTFOUND, -31},
    {QuillfenErrorCode::HELPJOBALREADYEXISTS, -32},
    {QuillfenErrorCode::HELPJOBNOTFOUND, -33},
    {QuillfenErrorCode::INVALIDINPUT, -34},
    {QuillfenErrorCode::ALREADYPURCHASED, -35},
    {QuillfenErrorCode::PLAYERNAMENOTUNIQUE, -36},
    {QuillfenErrorCode::ALREADYPARTOFANOTHERSYNDICATE, -37},
    {QuillfenErrorCode::CANNOTKICKLEADER, -38},
    {QuillfenErrorCode::LEADERCANNOTLEAVE, -39},
    {QuillfenErrorCode::MAILNOTFOUND, -40},
    {QuillfenErrorCode::CANNOTBESPEDUP, -41},
    {QuillfenErrorCode::NOTENOUGHSPEEDUPS, -42},
    {QuillfenErrorCode::PLAYERNAMEPROFANE, -44},
    {QuillfenErrorCode::PLAYERRESEARCHNOTFOUND, -50},
    {QuillfenErrorCode::PLAYERRESEARCHINPROGRESS, -51},
    {QuillfenErrorCode::NOTENOUGHRESEARCHERS, -52},
    {QuillfenErrorCode::NOTENOUGHTALENTPOINTS, -53},
    {QuillfenErrorCode::INSUFFICIENTPRIORRESEARCH, -54},
    {QuillfenErrorCode::SYNDICATERANKFULL, -56},
    {QuillfenErrorCode::SUGGESTALTERNATEPLAYERNAME, -60},
    {QuillfenErrorCode::INVALIDTOURNAMENT, -2000},
    {QuillfenErrorCode::INVALIDOPPONENT, -2010},
    {QuillfenErrorCode::INVALIDBATTLE, -2020},
    {QuillfenErrorCode::INVALIDBATTLESTATE, -2030},
    {QuillfenErrorCode::BATTLEINPROGRESS, -2040},
    {QuillfenErrorCode::BATTLECANCELLED, -2050},
    {QuillfenErrorCode::OPPONENTSHIELDED, -2055},
    {QuillfenErrorCode::OPPONENTREVENGED, -2056},
    {QuillfenErrorCode::OPPONENTVERSIONMISMATCH, -2058},
    {QuillfenErrorCode::ONMATCHCOOLDOWN, -2059},
    {QuillfenErrorCode::NOGACHARESULTS, -2060},
    {QuillfenErrorCode::USERRESOURCENOTFOUND, -2070},
    {QuillfenErrorCode::CURRENCYMISMATCH, -2080},
    {QuillfenErrorCode::INSUFFICIENTFUNDS, -2090},
    {QuillfenErrorCode::INSUFFICIENT_FUNDS_TO_START_MATCH, -2091},
    {QuillfenErrorCode::WRONGAMOUNTOFFUNDS, -2095},
    {QuillfenErrorCode::INVALIDITEMTYPE, -2096},
    {QuillfenErrorCode::UNSUPPORTEDITEMTYPE, -2097},
    {QuillfenErrorCode::INVALIDCONVERSION, -2100},
    {QuillfenErrorCode::CANNOTEXCEEDLIMIT, -2105},
    {QuillfenErrorCode::PVEREPLAYALREADYREFRESHED, -2110},
    {QuillfenErrorCode::PVEREPLAYLIMITED, -2111},
    {QuillfenErrorCode::PVEPROGRESSQUESTLOCKED, -2112},
    {QuillfenErrorCode::QUESTNOTMASTERED, -2116},
    {QuillfenErrorCode::ALREADYEXISTS, -2900},
    {QuillfenErrorCode::NOTFOUND, -2901},
    {QuillfenErrorCode::NOTOWNED, -2902},
    {QuillfenErrorCode::NOTREADY, -2903},
    {QuillfenErrorCode::ALREADYFINISHED, -2904},
    {QuillfenErrorCode::CANNOTEQUIP, -2905},
    {QuillfenErrorCode::GAME_REQUIREMENT_NOT_MET, -2906},
    {QuillfenErrorCode::FEATURE_DISABLED, -2907},
    {QuillfenErrorCode::ALREADYATMAXLEVEL, -3000},
    {QuillfenErrorCode::GANTREKNOTFOUND, -3001},
    {QuillfenErrorCode::ALREADYATFULLHEALTH, -3002},
    {QuillfenErrorCode::POSTERNOTFOUND, -3003},
    {QuillfenErrorCode::NOPOSTERDATA, -3004},
    {QuillfenErrorCode::MOVENOTFOUND, -3005},
    {QuillfenErrorCode::GANTREKINJURED, -3006},
    {QuillfenErrorCode::DATACOUNTMISMATCH, -3007},
    {QuillfenErrorCode::MATCHNOTSTARTED, -3008},
    {QuillfenErrorCode::NOTATMAXLEVEL, -3010},
    {QuillfenErrorCode::INVALIDFUSE, -3015},
    {QuillfenErrorCode::INVALIDEVO, -3016},
    {QuillfenErrorCode::INVALIDMATCHTYPE, -4000},
    {QuillfenErrorCode::NOGRABBAGRESULTS, -5000},
    {QuillfenErrorCode::GRABBAGNOSTOCK, -5001},
    {QuillfenErrorCode::GRABBAGNOTACTIVE, -5002},
    {QuillfenErrorCode::GEAR_NOT_OWNED, -7000},
    {QuillfenErrorCode::GEAR_INVALID_SLOT, -7001},
    {QuillfenErrorCode::GEAR_INVALID_INFO, -7002},
    {QuillfenErrorCode::GEAR_ALREADY_EQUIPPED, -7003},
    {QuillfenErrorCode::GEAR_NOT_ENOUGH_LEVEL, -7004},
    {QuillfenErrorCode::GEAR_NOT_ENOUGH_RARITY, -7005},
    {QuillfenErrorCode::GEAR_AT_MAX_LEVEL, -7006},
    {QuillfenErrorCode::GEAR_NOT_FULLY_EQUIPPED, -7007},
    {QuillfenErrorCode::CURRENCY_CRAFT_INVALID_RECIPE, -8000},
    {QuillfenErrorCode::CURRENCY_CRAFT_NOTENOUGH_COMPONENTS, -8001},
};

// Every member of a vocabulary enumeration is in the pinned table and the names table exactly once.
template <class E, std::size_t N> void ExpectPinned(const std::pair<E, int> (&pinned)[N]) {
    // Taken by reference from the traits of E, which the compiler deduces from the table passed
    // in. One helper therefore serves both enumerations, and a table cannot be compared with the
    // members of the wrong one.
    const auto& members = Engine::EnumTraits<E>::members;
    // This has to be an assertion that stops, because the loop indexes members with the table's
    // own length: with a shorter member list an expectation would report the difference and then
    // read past the end. It also catches a member that was added to the list without a pair. With
    // one extra member the sizes are N + 1 and N, and the helper returns before comparing
    // anything. It returns only from the helper, which is enough, as neither caller does anything
    // after it.
    ASSERT_EQ(std::size(members), N);
    // Local to one call, so repeats are looked for within one enumeration and not across the two.
    std::set<int> numbers;
    for (std::size_t i = 0; i < N; ++i) {
        // Checks the number of the pinned member itself, wherever it stands in the list. The label
        // is the name found at the same index in the member list, so it fits the row only while
        // the order agrees. If the next check fails at the same index, the name shown here belongs
        // to a different member.
        EXPECT_EQ(OrvCore::Number(pinned[i].first), pinned[i].second) << members[i].name;
        // Checks the position. If two pairs changed places in the table, both would keep their
        // right numbers and pass the check above, but this one would fail at both indexes.
        // Together with the equal sizes it shows that no listed member was left out in favour of
        // another.
        EXPECT_EQ(members[i].value, pinned[i].first) << members[i].name;
        // The language lets two enumerators share a value, so a repeat has to be looked for.
        // insert returns a pair whose second part is false when the number is already in the set:
        // if two rows both said 48, the first would go in and the second would be reported as
        // named twice. A shared number would make two message types impossible to tell apart in a
        // reply.
        EXPECT_TRUE(numbers.insert(pinned[i].second).second) << pinned[i].second << " is named twice";
    }
}

} // namespace

// A mismatch is reported for each row instead of ending at the first, so one run shows how far a
// shifted numbering reaches.
TEST(WireVocabulary, MessageTypesHaveTheServersNumbers) {
    ExpectPinned(kTypes);
}

// The sign is part of the pinned value: Number has to give -40 for MAILNOTFOUND, which is how a
// refused reply carries its code.
TEST(WireVocabulary, ErrorCodesHaveTheServersNumbers) {
    ExpectPinned(kCodes);
}

// The bus keys numbered messages by their decimal text, as they arrive in a reply.
TEST(WireVocabulary, MessageTypeTextIsTheDecimalNumber) {
    // Two, four and five digits show that the text has no padding, sign or separator. The exact
    // form matters because it is used as a key: a handler declared for 9000 is found only if the
    // type of an arriving message turns into the same "9000".
    EXPECT_EQ(OrvCore::MessageTypeText(KQMPMessageType::GET_PLAYER_PROFILE), "48");
    EXPECT_EQ(OrvCore::MessageTypeText(KQMPMessageType::INVENTORY_UPDATE_PARTIAL), "9000");
    EXPECT_EQ(OrvCore::MessageTypeText(KQMPMessageType::CURRENCY_CRAFT), "13000");
}

TEST(WireVocabulary, ErrorCodeNamesComeFromTheVocabulary) {
    // Every pinned code is looked up, not just a sample, and each lookup starts from the literal
    // number, as it would with a code taken from a reply.
    for (const auto& [code, number] : kCodes) {
        // The left side goes from a bare number to a name and the right side from the enumerator,
        // so both routes must agree. The lookup gives an optional, and an empty one is unequal to
        // any text, so a code without a name fails here as well. For -40 the name is MAILNOTFOUND,
        // the same text the bus gives for that code before its player channel is connected.
        EXPECT_EQ(OrvCore::QuillfenErrorCodeName(number), Engine::EnumToString(code));
    }
    // -43 falls in the gap between -42 and -44. The answer is an empty optional and not an empty
    // or invented name, so a caller can tell that there is none and choose its own fallback.
    EXPECT_EQ(OrvCore::QuillfenErrorCodeName(-43), std::nullopt) << "a code with a text but no name";
    // 0 is the code that accepted replies carry, as in [[3040,0,800,50]], and is not a member of
    // the error vocabulary, so it has no name either.
    EXPECT_EQ(OrvCore::QuillfenErrorCodeName(0), std::nullopt);
}
