/*
 * Turns the server's faction messages into changes of the local faction state and into events for
 * the screens. RegisterFactionMessageHandlers ties handlers to message types on the bus; a handler
 * reads its arguments through Items, looks up the error code the bus holds for the type, edits
 * AllianceManager and its PlayerAlliance, and in many cases then raises an onProcess event.
 * Notices also come in over the faction's realtime channel, which JoinAlliance subscribes to and
 * LeaveAlliance drops, and only the types that IsFactionPushType lists get through from there.
 * Registration also sets the manager's hooks for sending requests, so it has to run before the
 * manager or the bus is expected to do faction work.
 */
#include "factions/FactionMessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/QLGlobals.h"
#include "core/RJUtilsClock.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "server/HXServer.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/PubNubManager.h"
#include "ui/popups/ToastController.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using Result = KQMultiplayer::AllianceProcessResult;
using T = KQMPMessageType;
using Json = Engine::Json::Value;

// Goes with the toasts about an accepted request, a new level and new applicants; the toast about
// a rejected request is shown without it.
constexpr const char* kAllianceLink = "quillfen://dat.Action.alliance";

// The items of a message after its code, read in order; reading past the end gives null.
class Items {
public:
    // Walks the cursor to its end once and keeps pointers into the message, not copies. The
    // message's JSON must therefore outlive the Items, and a handler that wants a value after it
    // returns has to copy it out, as Text and IdList do.
    explicit Items(MessageCursor cursor) {
        for (const Json* v = cursor.Current(); v; cursor.MoveNext(), v = cursor.Current()) {
            items_.push_back(v);
        }
    }
    std::size_t size() const { return items_.size(); }
    const Json* at(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    // Text conversion: null is the empty text, a number its digits.
    std::string Text(std::size_t i) const {
        const Json* v = at(i);
        if (!v || v->is_null()) {
            return {};
        }
        return v->is_string() ? std::string(v->as_string()) : Engine::Json::ToText(*v);
    }
    // A whole number, from a number or a numeric text; none for anything else.
    std::optional<std::int64_t> Int64(std::size_t i) const {
        // Fractions are cut towards zero, so 3.9 reads as 3. Callers that must tell a missing
        // number from a real 0 have to use this method, since Int folds both into 0.
        const Json* v = at(i);
        if (!v) {
            return std::nullopt;
        }
        if (v->is_int64()) {
            return v->as_int64();
        }
        if (v->is_uint64()) {
            return std::int64_t(v->as_uint64());
        }
        // Out of range the cast would be undefined: such a number is no whole number here.
        if (v->is_double() && v->as_double() >= -0x1p63 && v->as_double() < 0x1p63) {
            return std::int64_t(v->as_double());
        }
        if (v->is_string()) {
            const std::string text(v->as_string());
            std::int64_t out = 0;
            // Only the start of the text has to be a number: "12abc" reads as 12, while "abc", an
            // empty text or digits too large for 64 bits give none. The SET_MEMBER_RANK handler
            // needs the whole text to be a number and so does its own parse.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
            if (ec == std::errc() && end != text.data()) {
                return out;
            }
        }
        return std::nullopt;
    }
    // A missing or unreadable item comes out as 0. The result is narrowed to int, so long values
    // such as the chat time tokens must be read with Int64.
    int Int(std::size_t i) const { return int(Int64(i).value_or(0)); }
    double Number(std::size_t i) const {
        const Json* v = at(i);
        if (v && v->is_number()) {
            return v->to_number<double>();
        }
        // Read the invariant way: the process locale may write a decimal comma.
        double out = 0.0;
        return v && v->is_string() && Engine::TryParseDouble(v->as_string(), out) ? out : 0.0;
    }
    bool Bool(std::size_t i) const {
        const Json* v = at(i);
        // Takes a JSON bool, the texts "true" and "True", or a number that is not 0 once read as a
        // whole number. So 1 and "1" are true, while "0", "yes", 0.5 and a missing item are false.
        if (v && v->is_bool()) {
            return v->as_bool();
        }
        return Text(i) == "true" || Text(i) == "True" || Int(i) != 0;
    }
    // A JSON text item, parsed; none when it is no text or does not parse.
    std::optional<Json> Parsed(std::size_t i) const {
        // Lists and records travel as JSON text inside the JSON message, hence this second parse.
        // The text is parsed again on each call, and the result is a value of its own that does
        // not depend on the message.
        const Json* v = at(i);
        return v && v->is_string() ? Engine::Json::TryParse(v->as_string()) : std::nullopt;
    }

private:
    std::vector<const Json*> items_;
};

AllianceManager& Manager() {
    return AllianceManager::Instance();
}

AllianceData& MyFaction() {
    // Creates an empty faction on first use, so callers need no null check. The reference belongs
    // to the current PlayerAlliance object: once that pointer is replaced, as
    // ProcessPlayerAlliance does, a reference taken earlier no longer means the player's faction
    // and must be fetched again.
    AllianceManager& m = Manager();
    if (!m.PlayerAlliance) {
        m.PlayerAlliance = std::make_shared<AllianceData>();
    }
    return *m.PlayerAlliance;
}

bool IsMine(const std::string& allianceId) {
    // A plain text comparison. LeaveAlliance sets the ID to a single space, so after leaving,
    // neither the old faction's id nor an empty id in a late notice matches.
    return allianceId == MyFaction().ID;
}

std::string OwnPlayerId() {
    return AllianceManager::LocalPlayerId();
}

int CodeOf(const KQMultiplayer& bus, const std::string& type) {
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(type);
    // A type without a stored response counts as code 0, that is, as success. Handlers that call
    // Failed therefore also carry on for a notice that has no response of its own.
    return response ? response->errorCode : 0;
}

// The rule of the error check: a code other than 0 is logged with the prefix and the handler stops.
bool Failed(const KQMultiplayer& bus, const std::string& type, const char* prefix) {
    const int code = CodeOf(bus, type);
    if (code == 0) {
        return false;
    }
    Engine::Debug::LogWarning(std::string(prefix) + KQMultiplayer::TranslateErrorCode(code) + "(" +
                              std::to_string(code) + ")");
    return true;
}

void Remove(std::vector<std::string>& list, const std::string& id) {
    std::erase(list, id);
}

std::string Replace(std::string text, const std::string& token, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the token is not
    // replaced again and the loop ends. With token "a" and value "aa", "a-a" becomes "aa-a", the
    // search resumes at 2, and the result is "aa-aa". The token must not be empty, as an empty one
    // is found at each position.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

// Every faction toast is looked up: a player never sees a text key.
void Toast(const std::string& key, const std::string& link = {}) {
    OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get(key), link);
}

void Track(const std::string& action) {
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceDataV2(action, std::nullopt);
    }
}

// A list of faction records from a JSON text item; none when it is no list.
std::optional<std::vector<std::shared_ptr<AllianceData>>> Records(const std::string& type, const Items& items) {
    // Only a missing or non-list item gives none; an empty list gives an empty vector. Within a
    // list, entries that are no objects or that the reader throws on are left out and the rest are
    // kept, so one bad record does not cost the others. The logged text is cut to 200 characters.
    const std::optional<Json> parsed = items.Parsed(0);
    if (!parsed || !parsed->is_array()) {
        Engine::Debug::LogWarning("message " + type + ": no list of faction records: " + items.Text(0).substr(0, 200));
        return std::nullopt;
    }
    std::vector<std::shared_ptr<AllianceData>> out;
    for (const Json& entry : parsed->as_array()) {
        if (!entry.is_object()) {
            continue;
        }
        auto record = std::make_shared<AllianceData>();
        try {
            record->LoadFromDict(entry.as_object());
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("message " + type + ": unreadable faction record: " + e.what());
            continue;
        }
        out.push_back(std::move(record));
    }
    return out;
}

std::vector<std::string> IdList(const Items& items, std::size_t i) {
    std::vector<std::string> ids;
    // A missing item, unreadable text and an empty list all give an empty result. A caller for
    // whom an unreadable list must not look like an empty one has to check Parsed first, as the
    // handler of a rejected application does. Ids sent as numbers are turned into their digits.
    if (const std::optional<Json> parsed = items.Parsed(i); parsed && parsed->is_array()) {
        for (const Json& id : parsed->as_array()) {
            ids.push_back(id.is_string() ? std::string(id.as_string()) : Engine::Json::ToText(id));
        }
    }
    return ids;
}

std::shared_ptr<AllianceUserData> MemberRecord(const Engine::Json::Object& record) {
    // Rank 1 and the role Recruit are the starting values, set before LoadFromDict so that the
    // record is read over them and not the other way round.
    auto member = std::make_shared<AllianceUserData>("", "", 1, 0, 0, 0, 0);
    member->Role = "Recruit";
    member->LoadFromDict(record);
    return member;
}

// Member records of a JSON text item, each handed to use.
template <class Use> void ForEachMemberRecord(const std::string& type, const Items& items, Use use) {
    const std::optional<Json> parsed = items.Parsed(0);
    if (!parsed || !parsed->is_array()) {
        Engine::Debug::LogWarning("message " + type + ": no list of member records");
        return;
    }
    for (const Json& entry : parsed->as_array()) {
        if (!entry.is_object()) {
            continue;
        }
        try {
            // The call to use sits inside the try as well, so an exception from the caller's own
            // function is also logged as an unreadable record, and the loop goes on with the next
            // entry.
            use(MemberRecord(entry.as_object()));
        } catch (const std::exception& e) {
            Engine::Debug::LogWarning("message " + type + ": unreadable member record: " + e.what());
        }
    }
}

void ProcessPlayerAlliance(KQMultiplayer& bus, const std::string& type, const Items& items) {
    // Whatever the answer says (a faction, none, a refusal), the player's faction is no longer
    // awaited once it has been read.
    struct Answered {
        // As a destructor this runs on each way out of the function, early returns and exceptions
        // included, and after the listeners of onProcessPlayerAlliance have been called. A new
        // return path needs no call of its own.
        ~Answered() { Manager().PlayerAllianceAnswered(); }
    } answered;
    Result result = Result::Error;
    const int code = CodeOf(bus, type);
    if (code != 0) {
        Engine::Debug::LogWarning("Alliance creation/retrieval failed!: " + KQMultiplayer::TranslateErrorCode(code) +
                                  "(" + std::to_string(code) + ")");
        // Only an existing faction has a result of its own (a name in use comes as one).
        result = code == OrvCore::Number(OrvCore::QuillfenErrorCode::SYNDICATEALREADYEXISTS)
                     ? Result::ErrorCreateAlreadyExists
                     : Result::Error;
        // The refused create or join is over: a later load must not report it as done.
        if (type == OrvCore::MessageTypeText(T::ALLIANCE_CREATED)) {
            QLGlobals::CREATING_ALLIANCE = false;
        }
        bus.onProcessPlayerAlliance.Invoke(result);
        return;
    }
    const std::optional<Json> parsed = items.Parsed(0);
    // With no record or an empty one, PlayerAlliance stays as it was and the listeners get the
    // initial Error, even though the server reported no error code.
    if (!parsed || !parsed->is_object() || parsed->as_object().empty()) {
        bus.onProcessPlayerAlliance.Invoke(result);
        return;
    }
    const Engine::Json::Object& record = parsed->as_object();
    // Must be read before PlayerAlliance is swapped below: afterwards MyFaction() is the new
    // record, and a first entry could not be told from a refresh.
    const bool wasInFaction = MyFaction().hasRealAllianceName();
    // The new record becomes the player's faction before it is read: the reader tells analytics
    // the faction only when it is reading the player's own.
    std::shared_ptr<AllianceData> previous = Manager().PlayerAlliance;
    auto loaded = std::make_shared<AllianceData>();
    Manager().PlayerAlliance = loaded;
    try {
        loaded->LoadFromDict(record);
    } catch (const std::exception& e) {
        Engine::Debug::LogWarning("message " + type + ": unreadable faction record: " + e.what());
        // The reader may have thrown halfway, so the half-filled record is dropped and the earlier
        // faction is put back. Without this the player would be left with a faction of partly read
        // fields.
        Manager().PlayerAlliance = std::move(previous);
        bus.onProcessPlayerAlliance.Invoke(result);
        return;
    }
    // Taken from the server clock, not the device's, in milliseconds since the epoch.
    // ProcessAddAllianceMember sets the same field back to 0.
    bus.PlayerFactionLastUpdatedTime = OrvCore::RJClockUtils::UTCToEpochTimeMillis(OrvCore::RJClockUtils::ServerTimeUtc());
    // Subscribes to the faction's channel only when the player had no faction before, so a plain
    // refresh does not subscribe anew. Item 1 is the message threshold for the channel, 0 when it
    // is missing.
    if (!wasInFaction) {
        bus.JoinAlliance(loaded->ID, loaded->Name, items.Int64(1).value_or(0));
    }
    // The two flags tell why this record was asked for. The one that matches is cleared as it is
    // used, so the next load without a create or join reports SuccessPlayerFactionInfo. Creating
    // is looked at first and wins if both are set.
    if (QLGlobals::CREATING_ALLIANCE) {
        QLGlobals::CREATING_ALLIANCE = false;
        result = Result::SuccessCreate;
    } else if (QLGlobals::JOINING_ALLIANCE) {
        QLGlobals::JOINING_ALLIANCE = false;
        result = Result::SuccessJoin;
    } else {
        result = Result::SuccessPlayerFactionInfo;
    }
    Manager().PlayerAllianceLoaded = true;
    bus.onProcessPlayerAlliance.Invoke(result);
}

void ProcessApproveAllianceInviteReceived(KQMultiplayer& bus, const Items& items) {
    const std::string id = items.Text(0), name = items.Text(1);
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (manager && manager->session) {
        // One approval makes the player's other applications pointless, so they are revoked. The
        // loop walks a copy because the answers to these revokes remove entries from the manager's
        // own list. Without a session the revokes are skipped, and the rest of the approval still
        // takes place.
        for (const std::string& other : std::set<std::string>(Manager().PendingApplications())) {
            if (other != id) {
                if (auto op = Multiplayer::Multiplayer::RevokeAllianceApplication(*manager->session, other, nullptr)) {
                    op->Execute();
                }
            }
        }
    }
    OrvCore::ToastController::ShowSimpleText(
        Replace(OrvCore::OrvLocalization::Get("!!FACTION_JOIN_REQUEST_ACCEPTED"), "<faction_name>", name), kAllianceLink);
    bus.JoinAlliance(id, name, 0);
    Track("Join");
    bus.onProcessAllianceJoinRequestAccepted.Invoke(id, name);
    // JoinAlliance only subscribes to the channels and leaves PlayerAlliance alone. The reset is
    // what asks the server for the new faction's record, through the requestPlayerAlliance hook.
    // It stands last, after the toast, the analytics entry and the event.
    Manager().Reset();
}

void ProcessAddAllianceMember(KQMultiplayer& bus, const Items& items) {
    const std::string id = items.Text(0), user = items.Text(1);
    if (!IsMine(id)) {
        Engine::Debug::LogWarning("Incorrect alliance provided while adding user!: Current: " + MyFaction().ID +
                                  " Provided: " + id);
        return;
    }
    AllianceData& mine = MyFaction();
    // The count grows only together with the id list, so the same notice arriving twice counts the
    // member once: with 5 members, the first notice makes it 6 and the second leaves it at 6.
    if (std::find(mine.MemberIds.begin(), mine.MemberIds.end(), user) == mine.MemberIds.end()) {
        ++mine.MemberCount;
        mine.MemberIds.push_back(user);
    }
    const std::string role = items.Text(3);
    // The notice holds the faction id, user id, name, role and the faction's new power, in that
    // order. The member's rank is not sent but derived from the role.
    auto member = std::make_shared<AllianceUserData>(items.Text(2), user, AllianceUserData::RoleToRank(role), 0, 0, 0, 0);
    member->Role = role;
    member->AllianceID = id;
    if (mine.hasRealAllianceName()) {
        mine.Power = float(items.Int(4));
    }
    bus.PlayerFactionLastUpdatedTime = 0;
    Manager().AddAllianceUserDataIfNotExist(member);
    // Listeners hear of the member as the notice gives it, also when a record was cached before.
    bus.onProcessAddAllianceMember.Invoke(member);
}

void ProcessRemoveAllianceMember(KQMultiplayer& bus, const Items& items) {
    const std::string id = items.Text(0), user = items.Text(2);
    // The notice holds the faction id at 0, the user at 2, the kicked mark at 3 and the faction's
    // new power at 4.
    const bool kicked = items.Bool(3);
    AllianceData& mine = MyFaction();
    // A removal from another faction says nothing about the player's own faction's power.
    if (mine.hasRealAllianceName() && IsMine(id)) {
        mine.Power = float(items.Int(4));
    }
    const std::string self = OwnPlayerId();
    if (IsMine(id) && user != self) {
        // Counted down only for a listed member: the same removal pushed twice, or one for a member
        // never listed here, would otherwise leave the count below the members.
        if (std::find(mine.MemberIds.begin(), mine.MemberIds.end(), user) != mine.MemberIds.end()) {
            --mine.MemberCount;
            Remove(mine.MemberIds, user);
        }
        Manager().RemoveAllianceUserData(user);
        bus.onProcessRemoveAllianceMember.Invoke(id, user, kicked);
    }
    // The player's own removal is acted on here only for a kick; a leave the player asked for is
    // carried out by the LEAVE_ALLIANCE answer. LeaveAlliance raises the removal event itself,
    // which is why the branch above, for other members, skips the player.
    if (kicked && user == self) {
        bus.LeaveAlliance(true);
    }
}

void ProcessUpdatePlayerAllianceData(KQMultiplayer& bus, const std::string& type, const Items& items) {
    if (!Failed(bus, type, "Failed to get updated Player Alliance Data: ")) {
        // A copy of the faction as it was before this notice changes it. LeaveAlliance hands it to
        // analytics for a kick, because by then the manager has been reset and the live record no
        // longer describes the faction that was left.
        Manager().PreUpdateAllianceDataForAnalytics = std::make_shared<AllianceData>(MyFaction().Clone());
        const std::string id = items.Text(0);
        std::string trimmed = id;
        std::erase(trimmed, ' ');
        // A blank id, spaces included, means the player has no faction. Only the name is cleared
        // then; the ID stays, because LeaveAlliance reads it to know which channel to unsubscribe
        // and does nothing when it is blank.
        if (trimmed.empty()) {
            MyFaction().Name.clear();
        } else {
            MyFaction().ID = id;
            MyFaction().Name = items.Text(2);
        }
        const std::string self = OwnPlayerId();
        const std::shared_ptr<AllianceUserData> member = Manager().GetAllianceUserData(self);
        const Json* roleItem = items.at(1);
        // Without a cached record of the player or a role given as non-empty text, the role and
        // the three id lists further on are all left as they were.
        if (member && roleItem && roleItem->is_string() && !roleItem->as_string().empty()) {
            const std::string role(roleItem->as_string());
            if (member->Role != role && FactionPermissionsDataManager::HasInstance()) {
                auto& table = FactionPermissionsDataManager::Instance();
                const FactionPermissionData* oldRow = table.GetData(member->Role, true);
                const FactionPermissionData* newRow = table.GetData(role, true);
                // A smaller FactionRank is the higher standing: going from 3 to 2 is a promotion,
                // from 2 to 3 a demotion. Two roles with the same rank change over without a toast
                // or an analytics entry, and so does a role the table does not know.
                if (oldRow && newRow && oldRow->FactionRank != newRow->FactionRank) {
                    if (!bus.RankToastDisabled && MyFaction().hasRealAllianceName()) {
                        const char* key = newRow->FactionRank < oldRow->FactionRank ? "!!FACTION_TOAST_PROMOTED"
                                                                                   : "!!FACTION_TOAST_DEMOTED";
                        OrvCore::ToastController::ShowSimpleText(Replace(OrvCore::OrvLocalization::Get(key), "<new_role>",
                                                                         OrvCore::OrvLocalization::Get(newRow->Name)));
                    }
                    Track("Assign Rank");
                }
            }
            Engine::Json::Object data;
            data["role"] = role;
            // Items 3, 4 and 5 hold the blocked, applied-to and inviting factions. Each key is
            // written even when its item is missing or unreadable, in which case the manager is
            // given an empty list for it.
            for (const auto& [key, index] : {std::pair{"blocked_syndicate_ids", 3}, std::pair{"pending_apply_syndicate_ids", 4},
                                             std::pair{"pending_invite_syndicate_ids", 5}}) {
                Engine::Json::Array ids;
                for (const std::string& fid : IdList(items, std::size_t(index))) {
                    ids.emplace_back(fid);
                }
                data[key] = std::move(ids);
            }
            Manager().LoadPlayerDataFromDict(data);
            // Has to come after the comparison above, since it overwrites the role that the
            // promotion toast is worked out from. It also raises the rank events for the screens.
            bus.OverwriteUserRole(self, role, -1);
        }
    }
    // The mute lasts for one message and ends here even when that message was a failure. It
    // silences the toast only; the analytics entry for the new rank is still made.
    bus.RankToastDisabled = false;
}

void ProcessTransferOwnership(KQMultiplayer& bus, const std::string& type, const Items& items) {
    Engine::Debug::Log("**** ProcessTransferOwnership START ****");
    const std::string id = items.Text(0), previous = items.Text(1), next = items.Text(2);
    if (!Failed(bus, type, "Failed to transfer ownership of alliance!: ")) {
        if (!IsMine(id)) {
            Engine::Debug::LogWarning("Incorrect alliance provided for transfer of ownership!: Current: " + MyFaction().ID +
                                      " Provided: " + id);
        } else {
            MyFaction().Owner = next;
            // The table's own order decides, ties included, as for every other role step.
            std::string highest, below = "Recruit";
            if (FactionPermissionsDataManager::HasInstance()) {
                FactionPermissionsDataManager& roles = FactionPermissionsDataManager::Instance();
                highest = roles.GetHighestRole();
                // Minus one asks for the role one step under the highest, which the former owner
                // gets. If the table is absent or has no such step, the former owner becomes a
                // Recruit.
                if (const FactionPermissionData* step = roles.GetTargetRole(highest, -1)) {
                    below = step->ID();
                }
            }
            // Only cached member records are changed. Owner is set and the event raised whether or
            // not the two members are cached; a new leader without a record or a name costs just a
            // warning.
            const auto leader = Manager().GetAllianceUserData(next);
            if (leader) {
                leader->Role = highest;
                leader->Rank = AllianceUserData::RoleToRank(highest);
            }
            if (const auto old = Manager().GetAllianceUserData(previous)) {
                old->Role = below;
                old->Rank = AllianceUserData::RoleToRank(below);
            }
            if (!leader || leader->Name.empty()) {
                Engine::Debug::LogWarning("Couldn't find the name of the alliance owner!");
            }
            bus.onProcessTransferOwnership.Invoke(previous, next);
        }
    }
    Engine::Debug::Log("**** ProcessTransferOwnership END ****");
}

void ProcessUpdateAllianceData(KQMultiplayer& bus, const std::string& type, const Items& items) {
    if (Failed(bus, type, "Failed to update alliance data!: ")) {
        return;
    }
    const std::string id = items.Text(0);
    if (!IsMine(id)) {
        Engine::Debug::LogWarning("Incorrect alliance provided for updating alliance data!: Current: " + MyFaction().ID +
                                  " Provided: " + id);
        return;
    }
    AllianceData& mine = MyFaction();
    // Each notice changes one field: item 1 names it and item 2 holds its new value. A name not in
    // the chain changes nothing, but the listeners are still told.
    const std::string field = items.Text(1), value = items.Text(2);
    if (field == "language") {
        mine.Language = value;
    } else if (field == "symbol") {
        mine.Symbol = value;
    } else if (field == "color") {
        mine.Color = value;
    } else if (field == "headline") {
        mine.Headline = value;
    } else if (field == "description") {
        mine.Description = value;
    } else if (field == "recruitment_status") {
        mine.RecruitmentStatus = value;
    } else if (field == "name") {
        mine.Name = value;
    } else if (field == "influence") {
        mine.TotalInfluence = items.Int64(2).value_or(0);
    } else if (field == "syndicate_faction_feud_trophy") {
        mine.FactionFeudTrophy = items.Text(2);
    } else if (field == "power") {
        mine.Power = float(items.Int(2));
        // Only the cached members' power changes: the notice does not list who is a member.
        for (std::size_t i = 3; i < items.size(); i += 2) {
            // From item 3 on the notice lists pairs of member id and power. With items 3 to 6
            // being "a", 120, "b", 90, the loop sets a to 120 at i = 3 and b to 90 at i = 5. A
            // pair without its second half reads as power 0.
            if (const auto member = Manager().GetAllianceUserData(items.Text(i))) {
                member->PlayerPower = items.Int(i + 1);
            }
        }
    }
    bus.onProcessUpdateAllianceData.Invoke();
}

void ProcessUpdateFactionParameter(KQMultiplayer& bus, const std::string& type, const Items& items) {
    if (Failed(bus, type, "Failed to update alliance data!: ")) {
        return;
    }
    if (IsMine(items.Text(0))) {
        AllianceData& mine = MyFaction();
        // The old level has to be kept before it is overwritten, to notice a rise. From 4 to 5 is
        // tracked and toasted; the same or a lower level is stored silently, so a repeated notice
        // does not toast twice.
        const int before = mine.Level;
        mine.XPtoNext = items.Int(4);
        mine.Level = items.Int(3);
        mine.XP = items.Int(2);
        if (before < mine.Level) {
            Track("level_up");
            Toast("!!FACTION_LEVELED_UP", kAllianceLink);
        }
    }
    bus.onProcessUpdateAllianceData.Invoke();
}

// The store and catalogue keep no local items: a success changes nothing and only a failure is logged.
void StoreItemMessage(KQMultiplayer& bus, const std::string& type, const char* prefix) {
    Failed(bus, type, prefix);
}

} // namespace

// Copies the given record, which may be a snapshot and not the current faction. Rank and role come
// from elsewhere: from the player's cached member record at the time of the call. Those two keep
// their defaults when that record, the permissions table or the role's row is not there.
OrvCore::AnalyticsFaction FactionForAnalytics(const AllianceData& faction) {
    OrvCore::AnalyticsFaction out;
    out.hasRealName = faction.hasRealAllianceName();
    out.id = faction.ID;
    out.name = faction.Name;
    out.level = faction.Level;
    out.memberCount = faction.MemberCount;
    out.recruitmentStatus = faction.RecruitmentStatus;
    out.power = faction.Power;
    out.description = faction.Description;
    if (const auto me = AllianceManager::Instance().GetAllianceUserData(OwnPlayerId());
        me && FactionPermissionsDataManager::HasInstance()) {
        if (const FactionPermissionData* row =
                FactionPermissionsDataManager::Instance().GetData(me->Role, true)) {
            out.memberRank = row->FactionRank;
            out.memberRole = me->Role;
        }
    }
    return out;
}

bool IsFactionPushType(const std::string& messageType) {
    // The list of types that may come in over the realtime channel. Answers to the player's own
    // requests, such as ALLIANCE_CREATED, JOIN_ALLIANCE or LEAVE_ALLIANCE, are not on it. A new
    // pushed notice needs an entry here besides its handler, or the callback in JoinAlliance drops
    // it with a warning.
    static const T kPushed[] = {T::APPLY_TO_ALLIANCE_RECEIVED,
                                T::INVITE_TO_ALLIANCE_RECEIVED,
                                T::REVOKE_APPLICATION_TO_ALLIANCE_RECEIVED,
                                T::APPROVE_INVITE_TO_ALLIANCE_RECEIVED,
                                T::REJECT_INVITE_TO_ALLIANCE_RECEIVED,
                                T::DECLINE_INVITE_TO_ALLIANCE_RECEIVED,
                                T::REVOKE_INVITE_TO_ALLIANCE_RECEIVED,
                                T::ADD_ALLIANCE_MEMBER,
                                T::REMOVE_ALLIANCE_MEMBER,
                                T::UPDATE_PLAYER_ALLIANCE_DATA,
                                T::SET_MEMBER_RANK,
                                T::TRANSFER_LEADERSHIP,
                                T::UPDATE_ALLIANCE_DATA,
                                T::UPDATE_FACTION_PARAMETER,
                                T::UPDATE_ALLIANCE_FUNDS,
                                T::APPLICANT_USER_DATA,
                                T::DISBAND_ALLIANCE,
                                T::GET_HEAL_REQUEST,
                                T::GET_ACCEPT_HEAL,
                                T::REMOVE_HEAL_REQUEST,
                                T::FEUD_MATCH_FOUND,
                                T::NO_FEUD_MATCH_FOUND,
                                T::UPDATE_TEAM,
                                T::FF_CLAIM_OPPONENT_BROADCAST,
                                T::FF_RELEASE_OPPONENT_BROADCAST,
                                T::TEAM_JOINED_MATCHMAKER,
                                T::FF_END_BRAWL_BROADCAST,
                                T::FF_END_MATCH_BROADCAST};
    for (T type : kPushed) {
        if (messageType == OrvCore::MessageTypeText(type)) {
            return true;
        }
    }
    return false;
}

namespace OrvCore {

// Gives the screens a reason they can show for a refused join, application or rank change.
// Anything else becomes the plain Error, and that includes code 0, which the join handler passes
// when the answer names no faction.
KQMultiplayer::AllianceProcessResult KQMultiplayer::GetfactionErrorCode(int code) {
    switch (code) {
    case Number(QuillfenErrorCode::SYNDICATENOTOPEN):
        return AllianceProcessResult::ErrorFactionIsRequestOnly;
    case Number(QuillfenErrorCode::SYNDICATEFULL):
        return AllianceProcessResult::ErrorFactionIsFull;
    case Number(QuillfenErrorCode::NOTENOUGHPRIVILEGES):
        return AllianceProcessResult::ErrorPermissionDenyed;
    case Number(QuillfenErrorCode::SYNDICATERANKFULL):
        return AllianceProcessResult::ErrorFactionRankFull;
    default:
        return AllianceProcessResult::Error;
    }
}

// Only sets up the channels: the player's faction record and member data are not touched here. The
// callback keeps a pointer to this bus, so the bus must live as long as the subscription. Without
// the realtime manager nothing happens, the chat channels included.
void KQMultiplayer::JoinAlliance(const std::string& allianceId, const std::string&,
                                 std::int64_t messageThreshold) {
    if (!PubNubManager::HasInstance() || !PubNubManager::Instance()) {
        return;
    }
    if (ChatChannelManager::HasInstance()) {
        ChatChannelManager::Instance()->SubscribeToFactionChannels(allianceId);
    }
    // A faction record can arrive before the realtime client is set up: the channel then waits
    // for it rather than being dropped.
    PubNubManager::Instance()->SubscribeOnceSetUp(
        allianceId,
        [this](const std::string& text, double) {
            // Only the faction's notices may come this way; anything else on the channel is dropped.
            auto parsed = Engine::Json::TryParse(text);
            // False tells the caller that nothing in the text was handled; it is also returned
            // further down when no message passes the filter.
            if (!parsed || !parsed->is_array() || parsed->as_array().empty()) {
                return false;
            }
            Engine::Json::Array kept;
            const Engine::Json::Array& list = parsed->as_array();
            auto keep = [&kept](const Engine::Json::Value& message) {
                if (!message.is_array() || message.as_array().empty()) {
                    return;
                }
                const Engine::Json::Value& type = message.as_array()[0];
                const std::string text = type.is_string() ? std::string(type.as_string()) : Engine::Json::ToText(type);
                if (IsFactionPushType(text)) {
                    kept.push_back(message);
                } else {
                    Engine::Debug::LogWarning("faction channel: message " + text + " may not arrive pushed, dropped");
                }
            };
            // The channel may carry one message, [type, ...], or a list of them, [[type, ...],
            // [type, ...]]; the first element tells which. Both end up as a list in kept, the form
            // handed on below. Of a list with two allowed messages and one refused, the two still
            // go through.
            if (list[0].is_array()) {
                for (const auto& message : list) {
                    keep(message);
                }
            } else {
                keep(*parsed);
            }
            if (kept.empty()) {
                return false;
            }
            const Engine::Json::Value value(std::move(kept));
            return UpdateMessagesHandler(&value, 0);
        },
        nullptr, messageThreshold, nullptr);
}

void KQMultiplayer::LeaveAlliance(bool isKicked) {
    AllianceData& mine = MyFaction();
    std::string trimmed = mine.ID;
    std::erase(trimmed, ' ');
    // A blank ID means there is no faction to leave. Since this method ends by setting the ID to a
    // space, a second call, such as a kick notice after a leave, stops here and raises no second
    // event.
    if (trimmed.empty()) {
        return;
    }
    // A copy, because Reset below gives up the faction the reference points into, while the id is
    // still needed for the event afterwards.
    const std::string id = mine.ID;
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    QFPlayerData* playerData = holder ? holder->SaveData.PlayerData.get() : nullptr;
    if (isKicked && playerData) {
        playerData->SaveJoinRequest(id);
    }
    if (ChatChannelManager::HasInstance()) {
        ChatChannelManager::Instance()->UnsubscribeToFactionChannels();
    }
    if (PubNubManager::HasInstance() && PubNubManager::Instance()) {
        PubNubManager::Instance()->Unsubscribe(id);
    }
    // Held here before the reset, so the snapshot stays alive for the kick report whatever Reset
    // does to the manager's own pointer.
    const std::shared_ptr<AllianceData> snapshot = Manager().PreUpdateAllianceDataForAnalytics;
    Manager().Reset();
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->ClearProperty("alliance_members", "int");
        analytics->ClearProperty("alliance_rank", "int");
        analytics->ClearProperty("alliance_role", "string");
        analytics->ClearProperty("alliance_id", "string");
        analytics->ClearProperty("alliance_name", "string");
    }
    if (isKicked) {
        if (playerData) {
            playerData->ShowKickPopup = true;
        }
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAllianceDataV2("Kick Out", std::nullopt,
                                           snapshot ? std::optional(FactionForAnalytics(*snapshot))
                                                    : std::nullopt);
        }
    }
    // Raised after the reset, so listeners find the manager already without the old faction, and
    // with the saved id. The subscriber set up at registration sees the player's own id and starts
    // the menu transition.
    onProcessRemoveAllianceMember.Invoke(id, OwnPlayerId(), isKicked);
    // Fetches the faction anew, since the reference taken at the top belongs to the record from
    // before the reset. The single space is the mark for no faction that the blank check above
    // looks for.
    MyFaction().ID = " ";
    // The feud of the faction left is no longer the player's: its matchups go, and the characters'
    // feud state is fetched anew.
    FactionFeudManager::Instance().ClearMatchups();
    QueueUnifiedUpdateAndRefresh();
}

void KQMultiplayer::OverwriteUserRole(const std::string& targetUserId, const std::string& newRole, int) {
    const std::shared_ptr<AllianceUserData> member = Manager().GetAllianceUserData(targetUserId);
    // Only a cached member can change role; for anyone else nothing is changed and no event is
    // raised.
    if (!member) {
        return;
    }
    // Both old values are saved before the change because the events report them: the first passes
    // the former role, the second the former rank. The new rank is derived from the role, not from
    // the last argument. The events are raised even when the role stays the same; only the log
    // line needs a real change.
    const std::string previousRole = member->Role;
    const int previousRank = member->Rank;
    member->Role = newRole;
    member->Rank = AllianceUserData::RoleToRank(newRole);
    if (previousRole != newRole) {
        Engine::Journey::Log("faction role " + targetUserId + " " + previousRole + "->" + newRole);
    }
    onProcessSetMemberRankV2.Invoke(member, previousRole);
    onProcessSetMemberRank.Invoke(member, previousRank);
}

} // namespace OrvCore

void RegisterFactionMessageHandlers(KQMultiplayer& bus) {
    // A reset asks the server for the player's faction again, without blocking.
    Manager().requestPlayerAlliance = [] {
        // This hook and the ones below look the session up at each call instead of capturing it,
        // so they work with whichever session is current and do nothing while there is none.
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (manager && manager->session) {
            if (auto op = Multiplayer::Multiplayer::GetPlayerAlliance(*manager->session, nullptr)) {
                op->Execute();
            }
        }
    };
    Manager().sendHeartbeat = [] {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (manager && manager->session) {
            if (auto op = Multiplayer::Multiplayer::UpdateLastOnline(*manager->session, nullptr)) {
                op->Execute();
            }
        }
    };
    Manager().requestOtherAlliances = [](const std::vector<std::string>& ids) {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        if (manager && manager->session) {
            if (auto op = Multiplayer::Multiplayer::GetOtherAlliances(*manager->session, ids, nullptr)) {
                op->Execute();
            }
        }
    };
    // A session ended by a login on another device sends nothing more.
    Manager().gameReady = [] {
        SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
        return manager && manager->IsReady() && manager->session &&
               !manager->session->Server().tfServer.IsShortCircuited();
    };
    // The player's own removal takes the front end back to the faction entry.
    bus.onProcessRemoveAllianceMember.Subscribe([](const std::string&, const std::string& user, bool kicked) {
        // The empty check matters while the player's own id is not known yet: an empty user would
        // otherwise equal the empty own id and send the player out of the faction screens.
        if (!user.empty() && user == OwnPlayerId()) {
            Manager().ProcessKickedOutMenuTransition(kicked);
        }
    });
    // Adapts a handler of the form (bus, type, items) to what the bus expects and collects the
    // payload into Items once per message. The handler is copied into the stored function, so
    // local lambdas can be passed, but the bus is held by reference and must outlive its handlers.
    auto add = [&bus](T type, auto handler) {
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& t, MessageCursor payload) {
            handler(bus, t, Items(std::move(payload)));
        });
    };
    // Creating a faction and fetching the player's own are answered with the same kind of record.
    // The type matters for a refusal, where only the answer to a create clears the creating flag.
    add(T::ALLIANCE_CREATED, ProcessPlayerAlliance);
    add(T::GET_PLAYER_ALLIANCE, ProcessPlayerAlliance);
    auto openAlliances = [](KQMultiplayer& b, const std::string& t, const Items& items) {
        // Cleared first, so an empty or unreadable answer leaves no factions from an earlier
        // search behind; listeners then get null. On success the manager gets a copy of the list
        // before the original is moved into the event, and both share the same record objects.
        Manager().OpenAlliances.clear();
        auto records = Records(t, items);
        if (records && !records->empty()) {
            Manager().OpenAlliances = *records;
            b.onProcessOpenAlliances.Invoke(
                std::make_shared<const std::vector<std::shared_ptr<AllianceData>>>(std::move(*records)));
        } else {
            b.onProcessOpenAlliances.Invoke(nullptr);
        }
    };
    // ProcessOpenAlliances
    add(T::GET_OPEN_ALLIANCES, openAlliances);
    // ProcessOpenAlliancesByName
    add(T::GET_OPEN_ALLIANCES_BY_NAME, openAlliances);
    // ProcessAllAlliancesByName
    add(T::GET_ALL_ALLIANCES_BY_NAME, [](KQMultiplayer&, const std::string& t, const Items& items) {
        // Emptied before reading, so a failed search shows no earlier hits. No event is raised;
        // the result is only left in the manager.
        Manager().LastSearchResult.clear();
        if (auto records = Records(t, items)) {
            Manager().LastSearchResult = std::move(*records);
        }
    });
    // ProcessOtherAlliances
    add(T::GET_OTHER_ALLIANCES, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (items.Text(0) == "[]") {
            b.onProcessOtherAlliances.Invoke(nullptr);
            return;
        }
        auto records = Records(t, items);
        if (!records) {
            b.onProcessOtherAlliances.Invoke(nullptr);
            return;
        }
        // The records are added to those already held, not put in their place as with
        // OpenAlliances. This has to be done before the list is moved into the event below.
        for (const auto& record : *records) {
            Manager().OtherAlliances.push_back(record);
        }
        b.onProcessOtherAlliances.Invoke(
            std::make_shared<const std::vector<std::shared_ptr<AllianceData>>>(std::move(*records)));
    });
    // ProcessJoinAlliance
    add(T::JOIN_ALLIANCE, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        const int code = CodeOf(b, t);
        const std::string id = items.Text(0);
        // A join that names no faction joined none: taking it as success would make the player a
        // member of a faction without an id.
        if (code != 0 || id.empty()) {
            Engine::Debug::LogWarning("Failed to join alliance!: " + KQMultiplayer::TranslateErrorCode(code) + "(" +
                                      std::to_string(code) + ")");
            // The refused join is over: a later load must not report it as a join.
            QLGlobals::JOINING_ALLIANCE = false;
            b.onProcessPlayerAlliance.Invoke(KQMultiplayer::GetfactionErrorCode(code));
            return;
        }
        // The threshold is a chat time token of 17 digits, kept whole: rounded to a float it would
        // drop (or keep) the faction's notices pushed around the join by mistake.
        b.JoinAlliance(id, items.Text(1), items.Int64(2).value_or(0));
        // The joining flag stays set on success: the faction's record comes in a message of its
        // own, and ProcessPlayerAlliance then reports SuccessJoin and clears the flag.
        b.onProcessPlayerAlliance.Invoke(Result::SuccessJoinAlliance);
    });
    auto leave = [](const char* prefix) {
        // The returned handler keeps only the pointer to the prefix, so the text must live as long
        // as the bus, as a literal does. The check for the player's own faction keeps a disband
        // notice about another one, or a repeat after leaving, from doing anything.
        return [prefix](KQMultiplayer& b, const std::string& t, const Items& items) {
            if (!Failed(b, t, prefix) && IsMine(items.Text(0))) {
                b.LeaveAlliance(false);
            }
        };
    };
    // ProcessLeaveAlliance
    add(T::LEAVE_ALLIANCE, leave("Failed to leave alliance!: "));
    // ProcessDisbandAlliance
    add(T::DISBAND_ALLIANCE, leave("Failed to disband alliance!: "));
    // ProcessAllianceApplicationSent
    add(T::APPLY_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (Failed(b, t, "Failed to send alliance application to join!: ")) {
            b.onProcessPlayerAlliance.Invoke(KQMultiplayer::GetfactionErrorCode(CodeOf(b, t)));
            return;
        }
        // Remembered only once the server has accepted the application. The list is what
        // ProcessApproveAllianceInviteReceived later goes through to revoke the applications that
        // are left.
        Manager().AddPendingApplication(items.Text(0));
        b.onProcessPlayerAlliance.Invoke(Result::SuccessRequestJoin);
    });
    // ProcessAllianceApplicationReceived
    add(T::APPLY_TO_ALLIANCE_RECEIVED, [](KQMultiplayer& b, const std::string&, const Items& items) {
        // The RECEIVED types are on the push list and tell of something another player did; the
        // SENT types answer the player's own request. An application to another faction is ignored
        // here.
        if (IsMine(items.Text(0))) {
            MyFaction().PendingJoinUserIds.push_back(items.Text(1));
            b.onProcessAllianceApplicationReceived.Invoke(items.Text(1));
        }
    });
    // ProcessRevokeAllianceApplicationSent
    add(T::REVOKE_APPLICATION_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to revoke alliance application to join!: ")) {
            Manager().RemovePendingApplication(items.Text(0));
        }
    });
    // ProcessRevokeAllianceApplicationReceived
    add(T::REVOKE_APPLICATION_TO_ALLIANCE_RECEIVED, [](KQMultiplayer&, const std::string&, const Items& items) {
        if (IsMine(items.Text(0))) {
            Remove(MyFaction().PendingJoinUserIds, items.Text(1));
        }
    });
    // ProcessApproveAllianceInviteSent
    add(T::APPROVE_INVITE_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to approve pending alliance application to join!: ")) {
            Remove(MyFaction().PendingJoinUserIds, items.Text(1));
            b.onProcessApproveAllianceInviteSent.Invoke(items.Text(0), items.Text(1));
        }
    });
    // ProcessApproveAllianceInviteReceived
    add(T::APPROVE_INVITE_TO_ALLIANCE_RECEIVED, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to receive approval of pending alliance application to join!: ")) {
            ProcessApproveAllianceInviteReceived(b, items);
        }
    });
    // ProcessRejectAllianceInviteSent
    add(T::REJECT_INVITE_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to reject pending alliance application to join!: ") && IsMine(items.Text(0))) {
            // The applicant is item 2 in this answer, while in the approval's answer it is item 1.
            Remove(MyFaction().PendingJoinUserIds, items.Text(2));
            b.onProcessRejectAllianceInviteSent.Invoke(items.Text(2));
        }
    });
    // ProcessRejectAllianceInviteReceived
    add(T::REJECT_INVITE_TO_ALLIANCE_RECEIVED, [](KQMultiplayer&, const std::string& t, const Items& items) {
        // Checked before IdList, which would turn an unreadable list into an empty one and so wipe
        // the player's pending applications.
        if (!items.Parsed(4) || !items.Parsed(4)->is_array()) {
            Engine::Debug::LogWarning("message " + t + ": no list of pending applications, kept as it was");
        } else {
            Manager().SetPendingApplications(IdList(items, 4));
        }
        OrvCore::ToastController::ShowSimpleText(
            Replace(OrvCore::OrvLocalization::Get("!!FACTION_JOIN_REQUEST_REJECTED"), "<faction_name>", items.Text(2)));
    });
    // ProcessAllianceInviteSent
    add(T::INVITE_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items&) {
        Failed(b, t, "Failed to send alliance invite!: ");
    });
    // ProcessAllianceInviteReceived
    add(T::INVITE_TO_ALLIANCE_RECEIVED, [](KQMultiplayer&, const std::string&, const Items&) {});
    // ProcessAcceptAllianceInvite
    add(T::ACCEPT_INVITE_TO_ALLIANCE, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to accept alliance invite!: ")) {
            // The invite is dropped only on success, so a refused acceptance can be tried again.
            // As with an approved application, the channel is joined with threshold 0.
            Remove(Manager().PendingInviteAllianceIds, items.Text(0));
            b.JoinAlliance(items.Text(0), items.Text(1), 0);
        }
    });
    // ProcessDeclineInviteSent
    add(T::DECLINE_INVITE_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to decline alliance invite!: ")) {
            Remove(Manager().PendingInviteAllianceIds, items.Text(0));
        }
    });
    // ProcessDeclineInviteReceived
    add(T::DECLINE_INVITE_TO_ALLIANCE_RECEIVED, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to receive decline alliance invite!: ") && IsMine(items.Text(0))) {
            Remove(MyFaction().InvitedUserIds, items.Text(1));
        }
    });
    // ProcessRevokeAllianceInviteSent
    add(T::REVOKE_INVITE_TO_ALLIANCE_SENT, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (!Failed(b, t, "Failed to revoke alliance invite!: ") && IsMine(items.Text(0))) {
            Remove(MyFaction().InvitedUserIds, items.Text(1));
        }
    });
    // ProcessRevokeAllianceInviteReceived
    add(T::REVOKE_INVITE_TO_ALLIANCE_RECEIVED, [](KQMultiplayer&, const std::string&, const Items& items) {
        Remove(Manager().PendingInviteAllianceIds, items.Text(0));
    });
    // ProcessKickAllianceMember
    add(T::KICK_ALLIANCE_MEMBER, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        // A successful kick changes nothing here: the member is taken off the list by the
        // REMOVE_ALLIANCE_MEMBER notice. This answer only leads to a log entry, on failure or when
        // it names another faction.
        if (!Failed(b, t, "Failed to kick user!: ") && !IsMine(items.Text(0))) {
            Engine::Debug::LogWarning("Incorrect alliance provided while kicking user!: Current: " + MyFaction().ID +
                                      " Provided: " + items.Text(0));
        }
    });
    add(T::ADD_ALLIANCE_MEMBER, [](KQMultiplayer& b, const std::string&, const Items& items) {
        ProcessAddAllianceMember(b, items);
    });
    add(T::REMOVE_ALLIANCE_MEMBER, [](KQMultiplayer& b, const std::string&, const Items& items) {
        ProcessRemoveAllianceMember(b, items);
    });
    // ProcessBlockAlliance
    for (T type : {T::BLOCK_ALLIANCE_USER, T::BLOCK_ALLIANCE}) {
        add(type, [](KQMultiplayer&, const std::string&, const Items& items) {
            Manager().BlockedAllianceIds.push_back(items.Text(0));
        });
    }
    // ProcessUnblockAlliance
    for (T type : {T::UNBLOCK_ALLIANCE_USER, T::UNBLOCK_ALLIANCE}) {
        add(type, [](KQMultiplayer&, const std::string&, const Items& items) {
            Remove(Manager().BlockedAllianceIds, items.Text(0));
        });
    }
    // ProcessDoesAllianceExist
    add(T::DOES_ALLIANCE_EXIST, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        // Looser than Failed, which stops at any code but 0: here a positive code still passes and
        // the answer is reported. A negative code raises no event at all, so a listener must not
        // count on getting a reply.
        if (CodeOf(b, t) >= 0) {
            b.onProcessDoesAllianceExist.Invoke(items.Bool(0));
        }
    });

    // The officers' administration and the notices that keep every member's copy current.
    add(T::UPDATE_PLAYER_ALLIANCE_DATA, ProcessUpdatePlayerAllianceData);
    // ProcessSetMemberRank
    add(T::SET_MEMBER_RANK, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (Failed(b, t, "Failed to promote/demote alliance user!: ")) {
            b.onProcessPlayerAlliance.Invoke(KQMultiplayer::GetfactionErrorCode(CodeOf(b, t)));
            return;
        }
        // A standing that reads as a whole number is a bare rank without a role: the member gets
        // the role "None", which ranks below every real role.
        const Json* standing = items.at(1);
        bool isRank = standing && standing->is_number();
        if (standing && standing->is_string()) {
            const std::string text(standing->as_string());
            std::int64_t ignored = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), ignored);
            // The whole text has to be a number: "12" is a rank, while "12abc" and an empty text
            // are taken as role names. So are digits too large for 64 bits, because the conversion
            // reports an error for them.
            isRank = ec == std::errc() && !text.empty() && end == text.data() + text.size();
        }
        if (isRank) {
            b.OverwriteUserRole(items.Text(0), "None", items.Int(1));
        } else {
            b.OverwriteUserRole(items.Text(0), items.Text(1), -1);
        }
    });
    add(T::TRANSFER_LEADERSHIP, ProcessTransferOwnership);
    add(T::UPDATE_ALLIANCE_DATA, ProcessUpdateAllianceData);
    add(T::UPDATE_FACTION_PARAMETER, ProcessUpdateFactionParameter);
    // ProcessUpdateAllianceFunds
    add(T::UPDATE_ALLIANCE_FUNDS, [](KQMultiplayer&, const std::string&, const Items& items) {
        // Read as a decimal number, not a whole one, so that "12.5" keeps its fraction whatever
        // the locale of the process.
        MyFaction().Funds = float(items.Number(1));
    });
    // ProcessBuyAllianceColor
    add(T::BUY_ALLIANCE_COLOR, [](KQMultiplayer& b, const std::string& t, const Items& items) {
        if (Failed(b, t, "Failed to buy color!: ")) {
            return;
        }
        if (IsMine(items.Text(0))) {
            MyFaction().AvailableColors.push_back(items.Text(1));
        } else {
            Engine::Debug::LogWarning("Incorrect Alliance provided while purchasing color!: Current: " + MyFaction().ID +
                                      " Provided: " + items.Text(0));
        }
    });
    // ProcessAddAllianceStoreItem
    add(T::ADD_ALLIANCE_STORE_ITEM, [](KQMultiplayer& b, const std::string& t, const Items&) {
        StoreItemMessage(b, t, "Failed to add item to alliance store!: ");
    });
    // ProcessRemoveAllianceStoreItem
    add(T::REMOVE_ALLIANCE_STORE_ITEM, [](KQMultiplayer& b, const std::string& t, const Items&) {
        StoreItemMessage(b, t, "Failed to remove item from alliance store!: ");
    });
    // ProcessUpVoteAllianceCatalogItem
    add(T::UP_VOTE_ALLIANCE_CATALOG_ITEM, [](KQMultiplayer& b, const std::string& t, const Items&) {
        StoreItemMessage(b, t, "Failed to up-vote alliance catalog item!: ");
    });
    // ProcessDownVoteAllianceCatalogItem
    add(T::DOWN_VOTE_ALLIANCE_CATALOG_ITEM, [](KQMultiplayer& b, const std::string& t, const Items&) {
        StoreItemMessage(b, t, "Failed to down-vote alliance catalog item!: ");
    });
    // ProcessBuyAllianceStoreItem
    add(T::BUY_ALLIANCE_STORE_ITEM, [](KQMultiplayer& b, const std::string& t, const Items&) {
        StoreItemMessage(b, t, "Failed to buy alliance store item!: ");
    });
    // ProcessPlayersMatchingName
    add(T::GET_PLAYERS_MATCHING_NAME, [](KQMultiplayer&, const std::string& t, const Items& items) {
        // Emptied before the new matches are read, so an unreadable answer leaves an empty list
        // and not the players of the search before.
        Manager().InviteeUserData.clear();
        ForEachMemberRecord(t, items, [](std::shared_ptr<AllianceUserData> member) {
            Manager().InviteeUserData.push_back(std::move(member));
        });
    });
    // ProcessAllianceApplicants
    add(T::APPLICANT_USER_DATA, [](KQMultiplayer&, const std::string& t, const Items& items) {
        // The applicants go into the same cache as the members, where GetAllianceUserData looks
        // them up by id. The toast below is shown once per message, so three applicants in one
        // list make one toast.
        ForEachMemberRecord(t, items, [](std::shared_ptr<AllianceUserData> member) {
            Manager().AddAllianceUserData(std::move(member));
        });
        Toast("!!FACTION_JOIN_REQUEST_RECEIVED", kAllianceLink);
    });
    // ProcessSyndicateMessageSent, ProcessSyndicatePurchaseLogo
    for (T type : {T::SYNDICATE_SEND_MESSAGE, T::SYNDICATE_PURCHASE_LOGO}) {
        add(type, [](KQMultiplayer& b, const std::string& t, const Items&) {
            const OrvCore::KQMessageResponse* response = b.GetMessageResponse(t);
            // Only negative codes are logged here; a positive code passes without a word, unlike
            // in the handlers that use Failed. A success changes nothing locally.
            if (response && response->errorCode < 0) {
                KQMultiplayer::LogErrorToConsole(*response, t);
            }
        });
    }
}
