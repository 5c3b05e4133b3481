/*
 * Answers two questions about a numeric error code: its enumeration name and its display text. The
 * two come from different sources: names are looked up in the enumeration's traits, texts in the
 * constant table kTexts, and neither lookup consults the other. A code can therefore have a text
 * and no name, so a caller must handle a missing answer from each side on its own. Nothing here
 * holds mutable state, and the two functions can be called in any order.
 */
#include "server/bus/QuillfenErrorCode.h"

#include <array>
#include <utility>

namespace OrvCore {

namespace {
// The server's texts by code; -43, -45 and -46 have a text but no name.
constexpr std::array<std::pair<int, std::string_view>, 63> kTexts{{
    {Number(QuillfenErrorCode::PLAYERNOTFOUND), "Player not found!"},
    {Number(QuillfenErrorCode::PLAYERBUILDINGNOTFOUND), "Player Building not found!"},
    {Number(QuillfenErrorCode::PLAYERBUILDINGUPGRADEINPROGRESS),
     "Player Building already under upgrade/demolision!"},
    {Number(QuillfenErrorCode::NOTENOUGHBUILDERS), "Already upgrading/creating maximum allowed at a time!"},
    {Number(QuillfenErrorCode::BLUEPRINTNOTFOUND), "Building blueprint not found!"},
    {Number(QuillfenErrorCode::NOTENOUGHSOFT1), "Not enough Supply!"},
    {Number(QuillfenErrorCode::NOTENOUGHSOFT2), "Not enough Product!"},
    {Number(QuillfenErrorCode::NOTENOUGHSOFT3), "Not enough Dirty Cash!"},
    {Number(QuillfenErrorCode::NOTENOUGHSOFT4), "Not enough Clean Cash!"},
    {Number(QuillfenErrorCode::NOTENOUGHHARD1), "Not enough Credit Cards!"},
    {Number(QuillfenErrorCode::NOTENOUGHRESOURCES), "Not enough resources!"},
    {Number(QuillfenErrorCode::INCORRECTBUILDINGLEVEL), "Required Building not of correct level!"},
    {Number(QuillfenErrorCode::PLAYERBUILDINGCONVERTINGORREADYTOCOLLECT),
     "Player Building currently converting or ready to collect!"},
    {Number(QuillfenErrorCode::PLAYERBUILDINGNOTCONVERSIONTYPE), "Player Building is not conversion type!"},
    {Number(QuillfenErrorCode::PLAYERBUILDINGCONVERTINGORALREADYCOLLECTED),
     "Player Building currently converting or already collected!"},
    {Number(QuillfenErrorCode::SYNDICATEALREADYEXISTS), "Alliance already exists!"},
    {Number(QuillfenErrorCode::FAILEDTOCREATESYNDICATE), "Failed to create Alliance!"},
    {Number(QuillfenErrorCode::SYNDICATENOTFOUND), "Alliance not found!"},
    {Number(QuillfenErrorCode::ALREADYLEADER), "You are already the leader!"},
    {Number(QuillfenErrorCode::NOTENOUGHPRIVILEGES),
     "You do not have permissions! Check the Ranks section for permissions by rank!"},
    {Number(QuillfenErrorCode::NOTCURRENTOWNER), "You are not the current owner!"},
    {Number(QuillfenErrorCode::ONERANKHIGHER),
     "You must be at least one rank higher than the target player to promote!"},
    {Number(QuillfenErrorCode::CANNOTPROMOTETOHIGHER),
     "You cannot promote to a rank higher than or equal to yours!"},
    {Number(QuillfenErrorCode::SYNDICATENOTOPEN), "Alliance not open for enrollment, please apply to join!"},
    {Number(QuillfenErrorCode::SYNDICATEFULL), "Alliance is full!"},
    {Number(QuillfenErrorCode::SYNDICATEOPEN), "Alliance open for enrollment, please join directly!"},
    {Number(QuillfenErrorCode::CANNOTKICKSELF), "Cannot kick yourself!"},
    {Number(QuillfenErrorCode::SYNDICATEITEMBLUEPRINTNOTFOUND), "Alliance item not found in blueprints!"},
    {Number(QuillfenErrorCode::NOTENOUGHSYNDICATEFUNDS), "Alliance does not have enough funds!"},
    {Number(QuillfenErrorCode::NOTENOUGHSYNDICATEPOINTS), "You do not have enough Alliance Points!"},
    {Number(QuillfenErrorCode::HELPDATANOTFOUND), "Your help data could not be loaded!"},
    {Number(QuillfenErrorCode::HELPJOBALREADYEXISTS), "A help job record already exists!"},
    {Number(QuillfenErrorCode::HELPJOBNOTFOUND), "Help job record not found!"},
    {Number(QuillfenErrorCode::INVALIDINPUT), "Invalid input!"},
    {Number(QuillfenErrorCode::ALREADYPURCHASED), "Already Purchased!"},
    {Number(QuillfenErrorCode::PLAYERNAMENOTUNIQUE), "Name already taken!"},
    {Number(QuillfenErrorCode::ALREADYPARTOFANOTHERSYNDICATE), "Already part of another alliance!"},
    {Number(QuillfenErrorCode::CANNOTKICKLEADER), "Cannot kick the Leader!"},
    {Number(QuillfenErrorCode::LEADERCANNOTLEAVE),
     "Leader cannot leave! You may disband the alliance or transfer leadership!"},
    {Number(QuillfenErrorCode::MAILNOTFOUND), "Mail not found!"},
    {Number(QuillfenErrorCode::CANNOTBESPEDUP), "Speed Up cannot be applied!"},
    {Number(QuillfenErrorCode::NOTENOUGHSPEEDUPS), "Not enough Speed Up items to use!"},
    {-43, "Alliance Name already in use!"},
    {Number(QuillfenErrorCode::PLAYERNAMEPROFANE), "Player name invalid"},
    {-45, "Syndicate Logo Not Found"},
    {-46, "Syndicate Logo Cost Not Found"},
    {Number(QuillfenErrorCode::PLAYERRESEARCHNOTFOUND), "Player research not found!"},
    {Number(QuillfenErrorCode::PLAYERRESEARCHINPROGRESS), "Research is already in progress!"},
    {Number(QuillfenErrorCode::NOTENOUGHRESEARCHERS), "Not enough researches available!"},
    {Number(QuillfenErrorCode::SUGGESTALTERNATEPLAYERNAME),
     "Name already taken, but an alternate name was found."},
    {Number(QuillfenErrorCode::INVALIDTOURNAMENT), "Tournament expired or doesn't exist."},
    {Number(QuillfenErrorCode::INVALIDOPPONENT), "Invalid opponent."},
    {Number(QuillfenErrorCode::INVALIDBATTLE), "Invalid battle."},
    {Number(QuillfenErrorCode::INVALIDBATTLESTATE), "Invalid battle state."},
    {Number(QuillfenErrorCode::BATTLEINPROGRESS), "Match in progress."},
    {Number(QuillfenErrorCode::BATTLECANCELLED), "Match cancelled."},
    {Number(QuillfenErrorCode::OPPONENTSHIELDED), "Opponent is shielded."},
    {Number(QuillfenErrorCode::OPPONENTVERSIONMISMATCH), "Opponent version mismatch."},
    {Number(QuillfenErrorCode::NOGACHARESULTS), "No Gacha Results."},
    {Number(QuillfenErrorCode::USERRESOURCENOTFOUND), "User Resource not found."},
    {Number(QuillfenErrorCode::CURRENCYMISMATCH),
     "Currency mismatch, can't convert or can't find currency type."},
    {Number(QuillfenErrorCode::INSUFFICIENTFUNDS), "Insufficient Funds to buy or convert."},
    {Number(QuillfenErrorCode::INVALIDCONVERSION), "Invalid currency conversion."},
}};
} // namespace

// Takes a plain int rather than the enumeration, so a number straight from a message can be asked
// about without first casting it to a value that may not exist. The result is a view, not a copy
// of the name. For example, -43 matches no member and gives nullopt, although QuillfenErrorTexts
// has "Alliance Name already in use!" for it.
std::optional<std::string_view> QuillfenErrorCodeName(int code) {
    // A linear search in the order the traits list their members. If two members shared a number,
    // the one listed first would give the name.
    for (const auto& member : Engine::EnumTraits<QuillfenErrorCode>::members) {
        if (Number(member.value) == code) {
            return member.name;
        }
    }
    // An unknown code is an ordinary result, not a failure: nothing is logged or thrown, and the
    // caller decides what to show in place of a name.
    return std::nullopt;
}

// Builds a new map on each call and hands it over by value, so a caller may change or extend its
// copy without touching kTexts or another caller's table. A caller that looks up texts often
// should keep the map rather than ask again for each code.
std::map<int, std::string> QuillfenErrorTexts() {
    std::map<int, std::string> table;
    // The length of kTexts is written out as 63 and has to follow its rows. One row more than the
    // length does not compile, while a length larger than the rows leaves value-initialised pairs
    // at the end, which this loop would turn into an empty text for code 0.
    for (const auto& [code, text] : kTexts) {
        // The text is copied into an owning string, so the map does not depend on the views in
        // kTexts. emplace keeps the entry already present, so of two rows with the same code the
        // earlier one would win. The map orders by number, which puts -46 before -45 and -45
        // before -43, whatever the order of the rows.
        table.emplace(code, std::string(text));
    }
    return table;
}

} // namespace OrvCore
