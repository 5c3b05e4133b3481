// The faction requests: membership, lookups and the officers' administration.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/QLGlobals.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

namespace {

using Form = Engine::Json::Object;

// The player's own faction goes by the session while the security gate is on.
void OwnFaction(Form& form, const std::string& allianceId) {
    // The gate is read each time a form is built, so a change of the gate affects the next request
    // and not the forms already made. With the gate on the form is left as it came in, without a
    // syndicate_id.
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_security)) {
        form["syndicate_id"] = allianceId;
    }
}

// Names the faction whatever the state of the security gate. It serves requests about a faction
// that the session cannot supply, such as one to join, to block or to apply to.
Form Faction(const std::string& allianceId) {
    Form form;
    form["syndicate_id"] = allianceId;
    return form;
}

// Form of most officer requests: the faction id under the gate's rule, plus one field. For faction
// F1, key color and value red it holds syndicate_id F1 and color red with the gate off, and only
// color red with it on. The key is written last, so it must not be syndicate_id, or it would
// replace the faction's id.
Form OwnFactionAnd(const std::string& allianceId, const char* key, const std::string& value) {
    Form form;
    OwnFaction(form, allianceId);
    form[key] = value;
    return form;
}

// One field and nothing else: no faction id is added and the gate is not consulted.
Form Single(const char* key, const std::string& value) {
    Form form;
    form[key] = value;
    return form;
}

} // namespace

// Raises shared state before it builds the op: the new faction's name becomes the sub type of the
// ongoing transaction, and CREATING_ALLIANCE is switched on. Both happen at build time, so they
// hold even before the caller runs the op, and this method does not reset them. All eight texts
// are sent as given, empty ones included.
Multiplayer::Op Multiplayer::CreateAlliance(ServerSession& s, Str tag, Str name, Str description, Str headline,
                                            Str symbol, Str language, Str recruitment_status, Str color, Cb callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = name;
    QLGlobals::CREATING_ALLIANCE = true;
    Form form;
    form["tag"] = tag;
    form["name"] = name;
    form["description"] = description;
    form["headline"] = headline;
    form["symbol"] = symbol;
    form["language"] = language;
    form["recruitment_status"] = recruitment_status;
    form["color"] = color;
    return Build(s, KQUrls::CREATE_ALLIANCE_URL, std::move(form), std::move(callback));
}

// Sends an empty form with the gate on or off, so the request itself never says which faction is
// meant.
Multiplayer::Op Multiplayer::GetPlayerAlliance(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_PLAYER_ALLIANCE_URL, Form(), std::move(callback));
}

Multiplayer::Op Multiplayer::GetOpenAlliances(ServerSession& s, Cb callback) {
    return Build(s, KQUrls::GET_OPEN_ALLIANCES_URL, Form(), std::move(callback));
}

// Sends the same form as GetAllAlliancesByName; only the endpoint limits the search to open
// factions.
Multiplayer::Op Multiplayer::GetOpenAlliancesByName(ServerSession& s, Str name, Cb callback) {
    return Build(s, KQUrls::GET_OPEN_ALLIANCES_BY_NAME_URL, Single("syndicate_name", name),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::GetAllAlliancesByName(ServerSession& s, Str name, Cb callback) {
    return Build(s, KQUrls::GET_ALL_ALLIANCES_BY_NAME_URL, Single("syndicate_name", name),
                 std::move(callback));
}

// Looks up several factions with one request. The ids are packed into a JSON array and sent as
// text in a single field, so 12 and 34 become ["12","34"]. An empty list still sends the field,
// with an empty array.
Multiplayer::Op Multiplayer::GetOtherAlliances(ServerSession& s, const std::vector<std::string>& alliance_ids,
                                               Cb callback) {
    Engine::Json::Array ids;
    for (const std::string& id : alliance_ids) {
        ids.emplace_back(id);
    }
    return Build(s, KQUrls::GET_ALLIANCES_BY_LIST_URL,
                 Single("syndicate_ids", Engine::Json::Write(Engine::Json::Value(std::move(ids)))),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::JoinAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    // Set while building, not when the op runs or its reply arrives, so code that reads the flag
    // can see it before the request has started.
    QLGlobals::JOINING_ALLIANCE = true;
    return Build(s, KQUrls::JOIN_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

// With the security gate on this form is empty, and the request relies on the session alone to
// tell which faction is being left.
Multiplayer::Op Multiplayer::LeaveAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    Form form;
    OwnFaction(form, alliance_id);
    return Build(s, KQUrls::LEAVE_ALLIANCE_URL, std::move(form), std::move(callback));
}

// Uses the same endpoint as LeaveAlliance. The new_leader field is what tells the two requests
// apart, so it has to stay in the form even though the rest is identical.
Multiplayer::Op Multiplayer::LeaderLeaveAlliance(ServerSession& s, Str alliance_id, Str new_leader_id, Cb callback) {
    return Build(s, KQUrls::LEAVE_ALLIANCE_URL, OwnFactionAnd(alliance_id, "new_leader", new_leader_id),
                 std::move(callback));
}

// Follows the same rule as LeaveAlliance: alliance_id reaches the form only while the gate is off.
Multiplayer::Op Multiplayer::DisbandAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    Form form;
    OwnFaction(form, alliance_id);
    return Build(s, KQUrls::DISBAND_ALLIANCE_URL, std::move(form), std::move(callback));
}

// The id is that of the faction to block, not the player's own, so it goes through Faction and is
// sent under either state of the gate.
Multiplayer::Op Multiplayer::BlockAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::BLOCK_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

Multiplayer::Op Multiplayer::UnblockAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::UNBLOCK_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

// Here alliance_id is the player's own faction, which does the blocking, and the user is the
// target. That is why the id follows the gate, unlike the id in BlockAlliance.
Multiplayer::Op Multiplayer::AllianceBlockUser(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback) {
    return Build(s, KQUrls::SYN_BLOCK_USER_URL, OwnFactionAnd(alliance_id, "target_user_id", target_user_id),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::AllianceUnblockUser(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback) {
    return Build(s, KQUrls::SYN_UNBLOCK_USER_URL,
                 OwnFactionAnd(alliance_id, "target_user_id", target_user_id), std::move(callback));
}

// The member to remove is always named in target_user_id, while the faction's id may be left to
// the session.
Multiplayer::Op Multiplayer::KickAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback) {
    return Build(s, KQUrls::KICK_MEMBER_URL, OwnFactionAnd(alliance_id, "target_user_id", target_user_id),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::InviteToAlliance(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback) {
    return Build(s, KQUrls::INVITE_TO_ALLIANCE_URL,
                 OwnFactionAnd(alliance_id, "target_user_id", target_user_id), std::move(callback));
}

// Must name the faction in every case, since the player answers an invitation from a faction that
// is not yet their own. DeclineInviteToAlliance does the same.
Multiplayer::Op Multiplayer::AcceptInviteToAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::ACCEPT_INVITE_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

Multiplayer::Op Multiplayer::DeclineInviteToAlliance(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::DECLINE_INVITE_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

// Starts from the ungated faction form and adds the applicant's text. An empty message is still
// sent as a field rather than left out.
Multiplayer::Op Multiplayer::ApplyToAlliance(ServerSession& s, Str alliance_id, Str message, Cb callback) {
    Form form = Faction(alliance_id);
    form["message"] = message;
    return Build(s, KQUrls::APPLY_TO_ALLIANCE_URL, std::move(form), std::move(callback));
}

// The officers' side of withdrawing: the faction takes back an invitation, so the faction id
// follows the gate and the invited user is named.
Multiplayer::Op Multiplayer::RevokeAllianceInvite(ServerSession& s, Str alliance_id, Str target_user_id, Cb callback) {
    return Build(s, KQUrls::REVOKE_INVITE_ALLIANCE_URL,
                 OwnFactionAnd(alliance_id, "target_user_id", target_user_id), std::move(callback));
}

// The applicant's side of withdrawing: the player takes back their own application, so the form
// names the faction and no user.
Multiplayer::Op Multiplayer::RevokeAllianceApplication(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::REVOKE_APPLY_ALLIANCE_URL, Faction(alliance_id), std::move(callback));
}

// Takes the same form as RejectAllianceApplication, with the applicant in target_user_id. The
// decision is carried by the endpoint alone, so mixing up the two constants would reverse it
// without any change in the form.
Multiplayer::Op Multiplayer::ApproveAllianceApplication(ServerSession& s, Str alliance_id, Str target_user_id,
                                                        Cb callback) {
    return Build(s, KQUrls::APPROVE_APPLY_ALLIANCE_URL,
                 OwnFactionAnd(alliance_id, "target_user_id", target_user_id), std::move(callback));
}

Multiplayer::Op Multiplayer::RejectAllianceApplication(ServerSession& s, Str alliance_id, Str target_user_id,
                                                       Cb callback) {
    return Build(s, KQUrls::REJECT_APPLY_ALLIANCE_URL,
                 OwnFactionAnd(alliance_id, "target_user_id", target_user_id), std::move(callback));
}

// Asks about any faction by id, so the id is sent whatever the gate says.
Multiplayer::Op Multiplayer::DoesAllianceExist(ServerSession& s, Str alliance_id, Cb callback) {
    return Build(s, KQUrls::DOES_ALLIANCE_EXIST, Faction(alliance_id), std::move(callback));
}

namespace {

// Shared by the promotions and demotions. The rank arrives as a JSON value so that the same
// new_rank field can hold a number for the older pair of methods and a text for the V2 pair.
Form RankForm(const std::string& allianceId, const std::string& target, Engine::Json::Value rank) {
    Form form;
    OwnFaction(form, allianceId);
    form["target_user_id"] = target;
    form["new_rank"] = std::move(rank);
    return form;
}

} // namespace

// Sends the rank as a JSON number, widened to 64 bits for the JSON value. The last, unnamed
// parameter is accepted but not used, so whatever a caller passes there has no effect on the
// request.
Multiplayer::Op Multiplayer::PromoteAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, int new_rank,
                                                   Cb callback, Str) {
    return Build(s, KQUrls::PROMOTE_ALLIANCE_MEMBER_URL,
                 RankForm(alliance_id, target_user_id, std::int64_t(new_rank)), std::move(callback));
}

// Differs from PromoteAllianceMember in two ways that belong together: its own endpoint, and a
// role sent as text in new_rank instead of a number.
Multiplayer::Op Multiplayer::PromoteAllianceMember_V2(ServerSession& s, Str alliance_id, Str target_user_id,
                                                      Str new_role, Cb callback) {
    return Build(s, KQUrls::PROMOTE_ALLIANCE_MEMBER_R12_URL,
                 RankForm(alliance_id, target_user_id, Engine::Json::Value(new_role)), std::move(callback));
}

// The form does not show a direction: a promotion and a demotion to the same rank look alike, and
// the endpoint tells them apart.
Multiplayer::Op Multiplayer::DemoteAllianceMember(ServerSession& s, Str alliance_id, Str target_user_id, int new_rank,
                                                  Cb callback) {
    return Build(s, KQUrls::DEMOTE_ALLIANCE_MEMBER_URL,
                 RankForm(alliance_id, target_user_id, std::int64_t(new_rank)), std::move(callback));
}

// The text counterpart of DemoteAllianceMember, paired with its own endpoint just as the V2
// promotion is.
Multiplayer::Op Multiplayer::DemoteAllianceMember_V2(ServerSession& s, Str alliance_id, Str target_user_id,
                                                     Str new_role, Cb callback) {
    return Build(s, KQUrls::DEMOTE_ALLIANCE_MEMBER_R12_URL,
                 RankForm(alliance_id, target_user_id, Engine::Json::Value(new_role)), std::move(callback));
}

// The heir is sent as new_user_id here, while LeaderLeaveAlliance sends its new leader as
// new_leader. The two keys are not interchangeable.
Multiplayer::Op Multiplayer::TransferLeadership(ServerSession& s, Str alliance_id, Str new_user_id, Cb callback) {
    return Build(s, KQUrls::TRANSFER_LEADERSHIP_URL, OwnFactionAnd(alliance_id, "new_user_id", new_user_id),
                 std::move(callback));
}

// This and the setters after it change one property per request. The new value is sent as given,
// so an empty text is passed on and not treated as no change.
Multiplayer::Op Multiplayer::SetAllianceDescription(ServerSession& s, Str alliance_id, Str description, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_DESCRIPTION_URL,
                 OwnFactionAnd(alliance_id, "description", description), std::move(callback));
}

Multiplayer::Op Multiplayer::SetAllianceHeadline(ServerSession& s, Str alliance_id, Str headline, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_HEADLINE_URL, OwnFactionAnd(alliance_id, "headline", headline),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::SetAllianceSymbol(ServerSession& s, Str alliance_id, Str symbol, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_SYMBOL_URL, OwnFactionAnd(alliance_id, "symbol", symbol),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::SetAllianceColor(ServerSession& s, Str alliance_id, Str color, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_COLOR_URL, OwnFactionAnd(alliance_id, "color", color),
                 std::move(callback));
}

// Sends the same form as SetAllianceColor, with the color under the same key. Only the endpoint
// makes it a purchase.
Multiplayer::Op Multiplayer::BuyAllianceColor(ServerSession& s, Str alliance_id, Str color, Cb callback) {
    return Build(s, KQUrls::BUY_ALLIANCE_COLOR_URL, OwnFactionAnd(alliance_id, "color", color),
                 std::move(callback));
}

Multiplayer::Op Multiplayer::SetAllianceLanguage(ServerSession& s, Str alliance_id, Str language, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_LANGUAGE_URL, OwnFactionAnd(alliance_id, "language", language),
                 std::move(callback));
}

// The value goes under the key status, although CreateAlliance sends the same kind of value as
// recruitment_status.
Multiplayer::Op Multiplayer::SetAllianceStatus(ServerSession& s, Str alliance_id, Str rec_status, Cb callback) {
    return Build(s, KQUrls::SET_ALLIANCE_STATUS_URL, OwnFactionAnd(alliance_id, "status", rec_status),
                 std::move(callback));
}

// Unlike the other methods here, this one runs its op itself and returns nothing. It builds the
// ordinary status request, asks the bus to block until a faction data update arrives, and then
// executes. The callback goes to the op, while uiCallback only takes part in deciding when to
// unblock.
void Multiplayer::ExecuteBlockingSetAllianceStatus(ServerSession& s, Str alliance_id, Str rec_status, Cb callback,
                                                   std::function<bool()> uiCallback) {
    auto op = SetAllianceStatus(s, alliance_id, rec_status, std::move(callback));
    // Without a bus there is nothing to block on, so the wait is skipped and the request is still
    // executed below.
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        OrvCore::KQMultiplayer::OnShouldUnblockUIV2 unblock;
        // Without a uiCallback the unblock function is passed on empty. Wrapping an empty function
        // instead would give a callable that throws std::bad_function_call when it is invoked.
        if (uiCallback) {
            // Captured by value because the bus may call it after this method has returned. The
            // wrapper drops the message text, since uiCallback takes no argument, and passes its
            // bool result through.
            unblock = [uiCallback](const std::string&) { return uiCallback(); };
        }
        // Registered before Execute, so the wait is already in place when the request starts. The
        // op is handed over as well as run below, hence it is not moved.
        bus->BlockTillMessage(OrvCore::KQMPMessageType::UPDATE_ALLIANCE_DATA, std::move(unblock), op);
    }
    op->Execute();
}

// Carries only the mail's subject and body. The faction that receives it is not named, whatever
// the state of the gate.
Multiplayer::Op Multiplayer::SyndicateSendMessage(ServerSession& s, Str subject, Str body, Cb callback) {
    Form form;
    form["subject"] = subject;
    form["body"] = body;
    return Build(s, KQUrls::SYNDICATE_SEND_MAIL, std::move(form), std::move(callback));
}

// Takes no faction id at all, unlike BuyAllianceColor, which sends one while the gate is off.
Multiplayer::Op Multiplayer::SyndicatePurchaseLogo(ServerSession& s, Str logo_id, Cb callback) {
    return Build(s, KQUrls::SYNDICATE_PURCHASE_LOGO, Single("logo_id", logo_id), std::move(callback));
}

} // namespace Multiplayer
