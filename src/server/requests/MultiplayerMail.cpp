// The mail and notification requests.
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Json.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

namespace Multiplayer {

namespace {

// Builds the requests for reading, flagging, deleting and sending mail, for claiming its rewards
// and for notifications. Arguments become fields of a JSON form that Build joins with an endpoint,
// and the op goes back to the caller without being run. Lists of ids are sent as JSON text in one
// string field, so a and b become ["a","b"] and an empty list becomes an empty array. The ranged
// mail request can also add segmentation variables, taken from an optional hook at the moment the
// form is built.
std::string IdsText(const std::vector<std::string>& ids) {
    Engine::Json::Array list;
    for (const std::string& id : ids) {
        list.emplace_back(id);
    }
    return Engine::Json::Write(Engine::Json::Value(list));
}

} // namespace

// Fetches part of a mailbox, with the previous mail's id, a date and a count to set the range. All
// four are sent even when empty or zero; no value is treated as a missing one.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetMail(ServerSession& session, const std::string& mailbox,
                                                         const std::string& prevMailId, long long date, int count,
                                                         OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mailbox"] = mailbox;
    form["prev_mail_id"] = prevMailId;
    form["date"] = std::int64_t(date);
    form["count"] = count;
    // The hook may be unset, and calling an empty function would throw, so the variables are
    // optional as a whole.
    if (segmentationVariables) {
        Engine::Json::Object vars;
        // The hook is called once per request, so the form holds the values of this moment and
        // later changes do not reach an op already built.
        for (const auto& [name, value] : segmentationVariables()) {
            vars[name] = value;
        }
        // An empty set leaves seg_vars out completely, so a hook that returns nothing gives the
        // same form as no hook.
        if (!vars.empty()) {
            // Nested as text, like the id lists: a variable tier with the value gold is sent as
            // the string {"tier":"gold"}.
            form["seg_vars"] = Engine::Json::Write(Engine::Json::Value(vars));
        }
    }
    return Build(session, KQUrls::GET_MAIL_RANGE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ReadMail(ServerSession& session, const std::string& mailId,
                                                           OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mail_id"] = mailId;
    return Build(session, KQUrls::READ_MAIL_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::DeleteMail(ServerSession& session, const std::string& mailId,
                                                            OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mail_id"] = mailId;
    return Build(session, KQUrls::DELETE_MAIL_URL, std::move(form), std::move(callback));
}

// Deletes several mails with one request. It has its own endpoint and its own key, json_mail_ids,
// so it is not simply the single delete with more ids.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::DeleteMail(ServerSession& session,
                                                            const std::vector<std::string>& mailIds,
                                                            OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["json_mail_ids"] = IdsText(mailIds);
    return Build(session, KQUrls::DELETE_MAIL_LIST_URL, std::move(form), std::move(callback));
}

// Uses the key mail_ids for its list, where the batch delete uses json_mail_ids, although both
// hold the same kind of text.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ClaimMailRewards(ServerSession& session,
                                                                  const std::vector<std::string>& mailIds,
                                                                  OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mail_ids"] = IdsText(mailIds);
    return Build(session, KQUrls::CLAIM_MAIL_REWARDS_URL, std::move(form), std::move(callback));
}

// Fetches a single mail by id. It shares its name with the ranged GetMail and is told apart by its
// shorter argument list.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetMail(ServerSession& session, const std::string& mailId,
                                                          OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mail_id"] = mailId;
    return Build(session, KQUrls::GET_MAIL_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetMailbox(ServerSession& session, const std::string& mailbox,
                                                            OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mailbox"] = mailbox;
    return Build(session, KQUrls::GET_MAILBOX_URL, std::move(form), std::move(callback));
}

// The form is empty, so the count is not narrowed to a mailbox.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetMailUnreadCount(ServerSession& session,
                                                                    OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_MAIL_UNREAD_URL, Engine::Json::Object(), std::move(callback));
}

// Sets or clears the flag with the same request; value says which, so repeating the call does not
// toggle it.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::FlagMail(ServerSession& session, const std::string& mailId,
                                                          bool value, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["mail_id"] = mailId;
    // The flag is sent as the number 1 or 0 rather than as a JSON boolean.
    form["value"] = value ? 1 : 0;
    return Build(session, KQUrls::FLAG_MAIL_URL, std::move(form), std::move(callback));
}

// The receiver is given by id. The subject, body and extra are sent unchanged, and an empty extra
// is still included.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SendUserMail(ServerSession& session, const std::string& dstId,
                                                              const std::string& subject, const std::string& body,
                                                              const std::string& extra,
                                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["dst_id"] = dstId;
    form["subject"] = subject;
    form["body"] = body;
    form["extra"] = extra;
    return Build(session, KQUrls::SEND_USER_MAIL_URL, std::move(form), std::move(callback));
}

// The same mail as SendUserMail, but the receiver is given by name under dst_name and through
// another endpoint. The parameter types are identical, so passing an id here would compile.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::SendUserMailByName(ServerSession& session,
                                                                    const std::string& dstName,
                                                                    const std::string& subject,
                                                                    const std::string& body, const std::string& extra,
                                                                    OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["dst_name"] = dstName;
    form["subject"] = subject;
    form["body"] = body;
    form["extra"] = extra;
    return Build(session, KQUrls::SEND_USER_MAIL_BY_NAME_URL, std::move(form), std::move(callback));
}

// Keeps two separate time marks, one for the player's own notifications and one for broadcasts, so
// that each stream can advance without the other.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetNotifications(ServerSession& session, std::uint64_t userTs,
                                                                  std::uint64_t broadcastTs,
                                                                  OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["user_ts"] = userTs;
    form["broadcast_ts"] = broadcastTs;
    return Build(session, KQUrls::GET_NOTIFICATIONS, std::move(form), std::move(callback));
}

// The notification ids go under the key mail_ids. There is no callback parameter, so a caller
// cannot learn the result through one; it still receives the op, which nothing here executes.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::AcknowledgeNotifications(ServerSession& session,
                                                                          const std::vector<std::string>& ids) {
    Engine::Json::Object form;
    form["mail_ids"] = IdsText(ids);
    return Build(session, KQUrls::ACK_NOTIFICATIONS, std::move(form), nullptr);
}

} // namespace Multiplayer
