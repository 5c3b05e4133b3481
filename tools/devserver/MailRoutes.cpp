/*
 * Keeps each player's mails and notification records as JSON arrays in the store and answers the
 * client's posts that list, read, delete, claim, send and acknowledge them. A change reads the
 * whole array under a lock, edits it in memory and writes it back, so handlers running at once do
 * not overwrite each other. Mails and notifications have separate keys and separate locks.
 * Claiming reaches beyond the mail: it adds the attachments to the currency in the holdings the
 * route hands in. Mail from players and from the test hook goes through DeliverMail, which stores
 * it first and then announces it on the recipient's push channel.
 */
#include "devserver/MailRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devserver/AccountRoutes.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/Clock.h"
#include "devserver/JsonValues.h"
#include "devserver/Players.h"
#include "devserver/PushHub.h"
#include "devserver/ReplayCache.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using JValue = Engine::Json::Value;
using Form = std::map<std::string, std::string>;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using T = KQMPMessageType;

// Compared exactly, so "inbox" is not a mailbox. A seed row, a range request or a test mail naming
// any other box is turned away.
const char* const kMailboxes[] = {"Inbox", "PVP", "FACTIONFEUD"};

// Held around every read-modify-write of a player's mail; taken after the holdings lock when both are.
std::mutex& MailLock() {
    // One mutex serves all players, because it also covers the mail counter they share. It is not
    // recursive: LoadMails, SaveMails and MakeMail count on the caller holding it and must not
    // take it themselves.
    static std::mutex lock;
    return lock;
}

// The whole mailbox set of a player lives under this one key; the box is a member of each mail,
// not part of the key.
std::string MailKey(const std::string& player) {
    return "mail/" + player;
}

bool KnownMailbox(const std::string& name) {
    for (const char* box : kMailboxes) {
        if (name == box) {
            return true;
        }
    }
    return false;
}

// Accepts IPv6 ::1 and the whole IPv4 range that begins with 127., compared as text. An address
// written in any other form is refused.
bool FromLoopback(const httplib::Request& req) {
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1" || req.remote_addr.starts_with("127.");
}

// A refusal also travels this way, with success set to true, and the client tells it from an
// answer by the code inside the message. Compare Failed, which sets success to false.
std::string OnlyMessage(JArray message) {
    JArray messages;
    messages.emplace_back(std::move(message));
    return ReplyOf(true, std::move(messages));
}

// The counter is shared by all players, so an id is unique across mailboxes. With nothing stored
// the count starts at 0 and the first id is "M1". Reading and writing back are two steps, so the
// caller must hold MailLock or two mails could get the same number.
std::string NextMailId(Store& store) {
    long long count = 0;
    const std::string text = store.Get("mail:count").value_or("0");
    std::from_chars(text.data(), text.data() + text.size(), count);
    store.Put("mail:count", std::to_string(++count));
    return "M" + std::to_string(count);
}

// Takes a fresh id each time it is called, so call it once per mail and keep the result. The date
// is passed in because seed mails are dated in the past.
JObject MakeMail(Store& store, const MailDraft& draft, long long date) {
    JObject mail;
    mail["mail_id"] = NextMailId(store);
    mail["mailbox"] = draft.mailbox;
    mail["src_id"] = draft.srcId;
    mail["src_name"] = draft.srcName;
    mail["subject"] = draft.subject;
    mail["body"] = draft.body;
    mail["date"] = date;
    if (draft.customData) {
        mail["custom_data"] = *draft.customData;
    }
    mail["read"] = false;
    mail["flagged"] = false;
    // A mail with nothing to claim counts as claimed.
    mail["claimed"] = !(draft.customData && draft.customData->contains("rewards"));
    return mail;
}

// The seed rows for a new player, oldest first (a row's "age_seconds" dates it before now).
JArray SeedMails(Store& store, const ServerOptions& options) {
    // An absent or malformed seed file gives an empty list, which LoadMails then stores like any
    // other; that player is not seeded again as long as the stored list stays readable.
    JArray mails;
    const auto seed = ReadJsonFile(options.dataDir / "devserver" / "mail" / "seed.json");
    const auto* rows = seed && seed->is_object() ? seed->as_object().if_contains("mails") : nullptr;
    if (!rows || !rows->is_array()) {
        return mails;
    }
    const long long now = options.clock->NowUnixSeconds();
    for (const auto& row : rows->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& cells = row.as_object();
        const std::string only = TextOf(cells, "only_with");
        // A row without "only_with" goes to everyone; one that names a switch is used just when
        // the server runs with that switch.
        if (!only.empty() && !options.switches.contains(only)) {
            continue;
        }
        MailDraft draft;
        draft.mailbox = TextOf(cells, "mailbox");
        // Checked before MakeMail, so a row left out uses up no mail id.
        if (!KnownMailbox(draft.mailbox)) {
            std::fprintf(stderr, "devserver: seed mail for mailbox \"%s\" left out\n", draft.mailbox.c_str());
            continue;
        }
        draft.srcId = TextOf(cells, "src_id");
        draft.srcName = TextOf(cells, "src_name");
        draft.subject = TextOf(cells, "subject");
        draft.body = TextOf(cells, "body");
        if (const auto* custom = cells.if_contains("custom_data"); custom && custom->is_object()) {
            draft.customData = custom->as_object();
        }
        // With now at 10000 and an age of 3600 the mail is dated 6400. A row without an age is
        // dated now. Ids are handed out in row order.
        mails.emplace_back(MakeMail(store, draft, now - IntOf(cells.if_contains("age_seconds"))));
    }
    return mails;
}

// Under MailLock.
JArray LoadMails(Store& store, const ServerOptions& options, const std::string& player) {
    // An empty stored array is still a mailbox, so a player who deleted everything is not seeded
    // again. Just a missing or unreadable entry leads to the seeds.
    if (const auto kept = store.Get(MailKey(player))) {
        if (auto parsed = Engine::Json::TryParse(*kept); parsed && parsed->is_array()) {
            return parsed->as_array();
        }
        std::fprintf(stderr, "devserver: mail of %s unreadable, seeding again\n", player.c_str());
    }
    // The seeds are stored at once, even when the caller only wants to read. Otherwise the next
    // load would make them again under new ids, and the ids the client already holds would match
    // nothing.
    JArray mails = SeedMails(store, options);
    store.Put(MailKey(player), Engine::Json::Write(JValue(mails)));
    return mails;
}

// Writes the whole array in place of the old one, so it must be given everything LoadMails
// returned, under the same hold of MailLock.
void SaveMails(Store& store, const std::string& player, const JArray& mails) {
    store.Put(MailKey(player), Engine::Json::Write(JValue(mails)));
}

// The pointer leads into the given array and lasts until that array is changed; look the mail up
// again after an erase. Null when no mail has the id.
JObject* FindMail(JArray& mails, const std::string& id) {
    for (auto& mail : mails) {
        if (mail.is_object() && TextOf(mail.as_object(), "mail_id") == id) {
            return &mail.as_object();
        }
    }
    return nullptr;
}

// A missing member or one of another kind counts as false. A reward mail without "claimed" is
// therefore still claimable and held back from deletion.
bool BoolOf(const JObject& o, const char* key) {
    const auto* v = o.if_contains(key);
    return v && v->is_bool() && v->as_bool();
}

// A reward mail whose rewards were not claimed yet must not be lost to a delete.
bool Deletable(const JObject& mail) {
    const auto* custom = mail.if_contains("custom_data");
    const bool hasRewards = custom && custom->is_object() && custom->as_object().contains("rewards");
    return !hasRewards || BoolOf(mail, "claimed");
}

// A list form field: a JSON array of texts; none when it is not one.
std::optional<std::vector<std::string>> IdList(const Form& form, const char* key) {
    return TextList(FormText(form, key));
}

// "<item>:<amount>" with a positive amount.
std::optional<std::pair<std::string, long long>> RewardText(std::string_view text) {
    // Splits at the first colon: "FactionToken:5" gives FactionToken and 5. "a:b:5" gives none,
    // since "b:5" is not a whole number, and so do ":5", "FactionToken:" and "FactionToken:0".
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    long long amount = 0;
    const std::string_view number = text.substr(colon + 1);
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), amount);
    if (ec != std::errc() || end != number.data() + number.size() || amount <= 0) {
        return std::nullopt;
    }
    return std::make_pair(std::string(text.substr(0, colon)), amount);
}

// For routes whose client awaits a message of a certain type: the refusal has that type, with the
// error's number where an answer has 0.
std::string Refused(KQMPMessageType type, QuillfenErrorCode code) {
    return OnlyMessage(MessageOf(type, OrvCore::Number(code)));
}

// For routes that await no message type: the data stays empty and the reason is given as text.
std::string Failed(const char* why) {
    JObject reply;
    reply["success"] = false;
    reply["data"] = JArray();
    reply["error"] = why;
    return Engine::Json::Write(JValue(reply));
}

std::string Succeeded() {
    return ReplyOf(true, JArray());
}

std::string GetMailRange(Store& store, const ServerOptions& options, const std::string& player, const Form& form) {
    const std::string box = FormText(form, "mailbox");
    // The count stays 0 when the field is missing or does not start with a number, so those
    // requests are refused together with zero and negative counts.
    long long count = 0;
    const std::string countText = FormText(form, "count");
    std::from_chars(countText.data(), countText.data() + countText.size(), count);
    if (!KnownMailbox(box) || count <= 0) {
        return Refused(T::GET_MAIL, QuillfenErrorCode::INVALIDINPUT);
    }
    // Points into the mails loaded below rather than copying them; that array must stay unchanged
    // until the reply is built.
    std::vector<const JObject*> inBox;
    // Needed although this is a read, because LoadMails may seed and store a new mailbox.
    std::lock_guard lock(MailLock());
    const JArray mails = LoadMails(store, options, player);
    for (const auto& mail : mails) {
        if (mail.is_object() && TextOf(mail.as_object(), "mailbox") == box) {
            inBox.push_back(&mail.as_object());
        }
    }
    // Newest first; of equal dates the later arrival first, so that a fetch of the announced
    // count gets the mails just delivered.
    std::reverse(inBox.begin(), inBox.end());
    // The sort must be stable to keep the reversed order among equal dates. Stored as A at 10, B
    // at 20 and C at 20, the mails are reversed to C, B, A and stay so; an unstable sort could put
    // B before C.
    std::stable_sort(inBox.begin(), inBox.end(), [](const JObject* a, const JObject* b) {
        return IntOf(a->if_contains("date")) > IntOf(b->if_contains("date"));
    });
    JArray message = MessageOf(T::GET_MAIL, 0);
    message.emplace_back(box);
    // Tells the client whether this reply holds the whole box. With five mails and a count of 3 it
    // is false and three mails follow; with a count of 5 it is true.
    message.emplace_back(std::cmp_less_equal(inBox.size(), count));
    for (std::size_t i = 0; i < inBox.size() && std::cmp_less(i, count); ++i) {
        // Works on a copy so that the members can be dropped. The box is already named once at the
        // head of the message.
        JObject out = *inBox[i];
        out.erase("mailbox");
        out.erase("extra");
        // Each mail is added as JSON text inside a string, not as a nested object.
        message.emplace_back(Engine::Json::Write(JValue(out)));
    }
    return OnlyMessage(std::move(message));
}

// Marking a mail that was already read succeeds again; an unknown id fails and stores nothing.
std::string ReadMail(Store& store, const ServerOptions& options, const std::string& player, const Form& form) {
    std::lock_guard lock(MailLock());
    JArray mails = LoadMails(store, options, player);
    JObject* mail = FindMail(mails, FormText(form, "mail_id"));
    if (!mail) {
        return Failed("no such mail");
    }
    (*mail)["read"] = true;
    SaveMails(store, player, mails);
    return Succeeded();
}

// Deletes the mails that may go; false when any id was unknown or held back.
bool DeleteMails(Store& store, const ServerOptions& options, const std::string& player,
                 const std::vector<std::string>& ids) {
    std::lock_guard lock(MailLock());
    JArray mails = LoadMails(store, options, player);
    bool all = true;
    // The ids are handled one by one and a bad one does not stop the rest. An id listed twice is
    // deleted the first time and not found the second, which makes the result false.
    for (const std::string& id : ids) {
        JObject* mail = FindMail(mails, id);
        if (!mail || !Deletable(*mail)) {
            all = false;
            continue;
        }
        // Finds the array position of the mail by address, since FindMail returns no iterator. The
        // loop must end right after the erase, which invalidates both the iterator and the mail
        // pointer.
        for (auto it = mails.begin(); it != mails.end(); ++it) {
            if (it->is_object() && &it->as_object() == mail) {
                mails.erase(it);
                break;
            }
        }
    }
    // Stored even when the result is false: the mails that could go are gone, so false does not
    // mean that nothing was deleted.
    SaveMails(store, player, mails);
    return all;
}

// The attachment of each listed mail that has one and was not claimed yet goes into the balances,
// once; the reply lists every granted reward as item, amount, item, amount...
std::string ClaimMailRewards(Store& store, const ServerOptions& options, const std::string& player,
                             JObject& holdings, const Form& form, bool& changed) {
    // Expects changed to come in false, as it is also used below to tell whether any mail was
    // claimed. The caller holds the holdings while MailLock is taken here, which is the lock order
    // to keep.
    const auto ids = IdList(form, "mail_ids");
    if (!ids || ids->empty()) {
        return Refused(T::CLAIM_MAIL_REWARDS, QuillfenErrorCode::INVALIDINPUT);
    }
    std::lock_guard lock(MailLock());
    JArray mails = LoadMails(store, options, player);
    JArray flat;
    JObject balances;
    JObject& currency = Member(holdings, "currency");
    for (const std::string& id : *ids) {
        JObject* mail = FindMail(mails, id);
        const auto* custom = mail ? mail->if_contains("custom_data") : nullptr;
        const auto* rewards = custom && custom->is_object() ? custom->as_object().if_contains("rewards") : nullptr;
        // Mails that are unknown, have no reward list or were claimed before are passed over
        // without an error. An id listed twice is granted once, because the first pass has set
        // "claimed" by the time the second looks.
        if (!mail || !rewards || !rewards->is_array() || BoolOf(*mail, "claimed")) {
            continue;
        }
        (*mail)["claimed"] = true;
        (*mail)["read"] = true;
        for (const auto& entry : rewards->as_array()) {
            const auto reward = entry.is_string() ? RewardText(entry.as_string()) : std::nullopt;
            if (!reward) {
                std::fprintf(stderr, "devserver: mail %s: a reward that is no <item>:<amount> left out\n", id.c_str());
                continue;
            }
            // The balance is read again for each entry, so repeated items add up. From 10
            // FactionToken, entries of 5 and 2 leave 17 in currency and in balances, while the
            // flat list keeps both: FactionToken, 5, FactionToken, 2.
            const long long balance = IntOf(currency.if_contains(reward->first)) + reward->second;
            currency[reward->first] = balance;
            balances[reward->first] = balance;
            flat.emplace_back(reward->first);
            flat.emplace_back(reward->second);
        }
        // Set per mail, not per reward: a mail with an empty or unreadable reward list still
        // counts as claimed, and can then be deleted.
        changed = true;
    }
    // Refused only when not one of the listed mails could be claimed; a partly valid list is
    // answered as a success.
    if (!changed) {
        return Refused(T::CLAIM_MAIL_REWARDS, QuillfenErrorCode::MAILNOTFOUND);
    }
    SaveMails(store, player, mails);
    JObject claimed;
    claimed["rewards"] = std::move(flat);
    JArray payload;
    payload.emplace_back(std::move(claimed));
    // Nothing was credited, so there are no new balances to report and the claim message goes out
    // alone.
    if (balances.empty()) {
        return OnlyMessage([&] {
            JArray m = MessageOf(T::CLAIM_MAIL_REWARDS, 0);
            for (auto& p : payload) {
                m.emplace_back(std::move(p));
            }
            return m;
        }());
    }
    // The balances sent are the new totals, not the amounts added; the amounts are in the payload.
    return UpdateThen("Currency", std::move(balances), T::CLAIM_MAIL_REWARDS, std::move(payload));
}

// Falls back to the player's id when no display name is stored or it is empty.
std::string SenderName(Store& store, const std::string& player) {
    const std::string name = store.Get("display_name_of_player/" + player).value_or("");
    return name.empty() ? player : name;
}

// Looks the name up in lower case, so the spelling of capitals does not matter. Empty when the
// name is empty or unknown. The unsigned char is needed because tolower is undefined for negative
// values.
std::string PlayerOfName(Store& store, const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.empty() ? std::string() : store.Get("player_name/" + lower).value_or("");
}

std::string SendUserMail(Store& store, const ServerOptions& options, PushHub& push, const std::string& from,
                         const std::string& to, const Form& form) {
    // Must come before DeliverMail, which would seed and store a mailbox for whatever id it is
    // given. MailLock must not be held here, since DeliverMail takes it.
    if (!PlayerExists(store, to)) {
        return Failed("unknown recipient");
    }
    MailDraft draft;
    draft.srcId = from;
    draft.srcName = SenderName(store, from);
    draft.subject = FormText(form, "subject");
    draft.body = FormText(form, "body");
    // What a player writes never becomes custom data: a player cannot send claimable rewards.
    DeliverMail(store, options, push, to, draft);
    return Succeeded();
}

// ---- notifications ------------------------------------------------------------------------------

std::string NotifyKey(const std::string& player) {
    // An empty player stands for the one list of broadcasts that all players share.
    return player.empty() ? std::string("notify_broadcast") : "notify/" + player;
}

// Guards the lists of all players and the broadcasts. No code here holds it together with
// MailLock, so the two have no order between them.
std::mutex& NotifyLock() {
    static std::mutex lock;
    return lock;
}

// Call under NotifyLock. A missing or unreadable list reads as empty, and nothing is written back
// here.
JArray LoadRecords(Store& store, const std::string& player) {
    if (const auto kept = store.Get(NotifyKey(player))) {
        if (auto parsed = Engine::Json::TryParse(*kept); parsed && parsed->is_array()) {
            return parsed->as_array();
        }
    }
    return JArray();
}

// A missing, malformed or too large number gives 0, which as a time makes GetNotifications return
// every record with a positive "ts".
unsigned long long U64Of(const std::string& text) {
    unsigned long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Accepts signed and unsigned integers, as a parsed number may be held as either. A missing,
// negative or non-integer "ts" becomes 0, and as 0 is never greater than the client's time, such a
// record is not sent.
unsigned long long TsOf(const JValue& record) {
    const auto* ts = record.is_object() ? record.as_object().if_contains("ts") : nullptr;
    if (!ts) {
        return 0;
    }
    if (ts->is_uint64()) {
        return ts->as_uint64();
    }
    return ts->is_int64() && ts->as_int64() > 0 ? static_cast<unsigned long long>(ts->as_int64()) : 0;
}

std::string GetNotifications(Store& store, const ServerOptions& options, const std::string& player, const Form& form) {
    // The client keeps one time for its own records and one for broadcasts. Only strictly newer
    // records are sent: with user_ts at 100, a record of 100 is left out and one of 101 is sent.
    const unsigned long long userTs = U64Of(FormText(form, "user_ts"));
    const unsigned long long broadcastTs = U64Of(FormText(form, "broadcast_ts"));
    JArray user;
    JArray broadcasts;
    {
        std::lock_guard lock(NotifyLock());
        for (auto& record : LoadRecords(store, player)) {
            if (TsOf(record) > userTs) {
                user.emplace_back(record);
            }
        }
        for (auto& record : LoadRecords(store, "")) {
            if (TsOf(record) > broadcastTs) {
                broadcasts.emplace_back(record);
            }
        }
    }
    JObject answer;
    answer["ts"] = static_cast<std::uint64_t>(options.clock->NowUnixSeconds());
    answer["user_notifies"] = std::move(user);
    answer["broadcasts"] = std::move(broadcasts);
    JArray message = MessageOf(T::GET_NOTIFICATIONS, 0);
    message.emplace_back(std::move(answer));
    return OnlyMessage(std::move(message));
}

std::string AckNotifications(Store& store, const std::string& player, const Form& form) {
    // The field is called "mail_ids", but its values are matched against the "id" of notification
    // records.
    const auto ids = IdList(form, "mail_ids");
    if (!ids) {
        return Failed("mail_ids is no list of ids");
    }
    const std::set<std::string> acked(ids->begin(), ids->end());
    std::lock_guard lock(NotifyLock());
    JArray kept;
    // Keeps what was not acknowledged, including records that are no objects. Unknown ids have no
    // effect, so a repeated acknowledgement succeeds. Only the list under the player's own key is
    // rewritten, so broadcasts stay for the others.
    for (auto& record : LoadRecords(store, player)) {
        if (!record.is_object() || !acked.contains(TextOf(record.as_object(), "id"))) {
            kept.emplace_back(std::move(record));
        }
    }
    store.Put(NotifyKey(player), Engine::Json::Write(JValue(kept)));
    return Succeeded();
}

} // namespace

// Stores the mail, announces it and returns its id. It does not check that the player exists; both
// callers here do so first. It must be called without MailLock.
std::string DeliverMail(Store& store, const ServerOptions& options, PushHub& push, const std::string& player,
                        const MailDraft& draft) {
    JObject mail;
    {
        std::lock_guard lock(MailLock());
        // Loaded before the new mail is made, so a first mailbox gets its seeds first: with the
        // counter at 0 and two seed rows they become M1 and M2, and this mail M3.
        JArray mails = LoadMails(store, options, player);
        mail = MakeMail(store, draft, options.clock->NowUnixSeconds());
        mails.emplace_back(mail);
        SaveMails(store, player, mails);
    }
    // Sent after the mail is stored and the lock released, so a client that fetches on hearing of
    // it finds the mail, and publishing does not hold up other mail requests.
    JArray message = MessageOf(T::NEW_MAIL, 0);
    message.emplace_back(draft.mailbox);
    message.emplace_back(mail["mail_id"]);
    message.emplace_back(false);
    message.emplace_back(mail["date"]);
    if (draft.customData) {
        message.emplace_back(*draft.customData);
    } else {
        // A null keeps the message at the same length when there is no custom data.
        message.emplace_back(nullptr);
    }
    push.Publish("user_" + player, Engine::Json::Write(JValue(message)));
    return TextOf(mail, "mail_id");
}

// A "ts" already in the record is kept, so the caller can date it; otherwise it gets the current
// time. An empty player adds a broadcast.
void AddNotification(Store& store, const ServerOptions& options, const std::string& player, JObject record) {
    if (!record.contains("ts")) {
        record["ts"] = static_cast<std::uint64_t>(options.clock->NowUnixSeconds());
    }
    std::lock_guard lock(NotifyLock());
    JArray records = LoadRecords(store, player);
    records.emplace_back(std::move(record));
    store.Put(NotifyKey(player), Engine::Json::Write(JValue(records)));
}

// Not a pure read: asking for a player without a mailbox seeds and stores one.
Engine::Json::Array MailsOf(Store& store, const ServerOptions& options, const std::string& player) {
    std::lock_guard lock(MailLock());
    return LoadMails(store, options, player);
}

void AddMailRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push) {
    // Every route goes through the signed, replayed post: a retried claim gets its first answer.
    auto post = [&](const char* path, KQMPMessageType awaited, auto answer) {
        // The awaited type is captured by value because the handler outlives this function. The
        // route handlers below hold the store, options and push hub by reference, so those must
        // outlive the server.
        AddPlayerHoldingsPost(
            http, path, [awaited] { return Refused(awaited, QuillfenErrorCode::INVALIDINPUT); }, options, store,
            replay, std::move(answer));
    };
    post("/kq_mail/get_mail_range/", T::GET_MAIL,
         [&store, &options](const std::string& player, JObject&, const Form& form, bool&) {
             return GetMailRange(store, options, player, form);
         });
    post("/kq_mail/read_mail/", T::NONE, [&store, &options](const std::string& player, JObject&, const Form& form, bool&) {
        return ReadMail(store, options, player, form);
    });
    post("/kq_mail/delete_mail/", T::NONE,
         [&store, &options](const std::string& player, JObject&, const Form& form, bool&) {
             const std::string id = FormText(form, "mail_id");
             // One id goes through the same path as a list, so an unclaimed reward mail is held
             // back here too.
             return DeleteMails(store, options, player, {id}) ? Succeeded() : Failed("mail not deleted");
         });
    post("/kq_mail/delete_mail_list/", T::NONE,
         [&store, &options](const std::string& player, JObject&, const Form& form, bool&) {
             const auto ids = IdList(form, "json_mail_ids");
             if (!ids) {
                 return Failed("json_mail_ids is no list of ids");
             }
             return DeleteMails(store, options, player, *ids) ? Succeeded() : Failed("some mails not deleted");
         });
    // The one route here that uses the holdings and sets changed; the others leave both alone.
    post("/kq_mail/claim_mail_rewards/", T::CLAIM_MAIL_REWARDS,
         [&store, &options](const std::string& player, JObject& holdings, const Form& form, bool& changed) {
             return ClaimMailRewards(store, options, player, holdings, form, changed);
         });
    post("/kq_mail/send_user_mail/", T::NONE,
         [&store, &options, &push](const std::string& player, JObject&, const Form& form, bool&) {
             return SendUserMail(store, options, push, player, FormText(form, "dst_id"), form);
         });
    post("/kq_mail/send_user_mail_by_name/", T::NONE,
         [&store, &options, &push](const std::string& player, JObject&, const Form& form, bool&) {
             // An unknown name gives an empty id, which SendUserMail puts to PlayerExists like any
             // other.
             return SendUserMail(store, options, push, player, PlayerOfName(store, FormText(form, "dst_name")), form);
         });
    post("/qf_tournament/r6/notify/get/", T::GET_NOTIFICATIONS,
         [&store, &options](const std::string& player, JObject&, const Form& form, bool&) {
             return GetNotifications(store, options, player, form);
         });
    post("/qf_tournament/r6/notify/ack/", T::NONE, [&store](const std::string& player, JObject&, const Form& form, bool&) {
        return AckNotifications(store, player, form);
    });

    // Test hooks, loopback only. POST /dev/mail/<player> delivers a mail (params mailbox, subject,
    // body, src_name, custom_data as JSON text); POST /dev/notify/<player> adds the JSON body as a
    // notification record ("broadcast" as the player adds a broadcast).
    http.Post(R"(/dev/mail/([A-Za-z0-9_\-]+))", [&options, &store, &push](const httplib::Request& req,
                                                                         httplib::Response& res) {
        if (!FromLoopback(req)) {
            res.status = 403;
            return;
        }
        MailDraft draft;
        // Without the param the mailbox keeps MailDraft's own default, which then has to pass the
        // same check.
        if (req.has_param("mailbox")) {
            draft.mailbox = req.get_param_value("mailbox");
        }
        if (!KnownMailbox(draft.mailbox)) {
            res.status = 400;
            res.set_content("no such mailbox", "text/plain");
            return;
        }
        draft.subject = req.get_param_value("subject");
        draft.body = req.get_param_value("body");
        if (req.has_param("src_name")) {
            draft.srcName = req.get_param_value("src_name");
        }
        if (req.has_param("custom_data")) {
            const auto custom = Engine::Json::TryParse(req.get_param_value("custom_data"));
            if (!custom || !custom->is_object()) {
                res.status = 400;
                res.set_content("custom_data is no JSON object", "text/plain");
                return;
            }
            draft.customData = custom->as_object();
        }
        // Mail is for a player an account was made for: a mailbox kept for any other id would
        // wait for whoever takes that id later.
        const std::string player = req.matches[1].str();
        if (!PlayerExists(store, player)) {
            res.status = 404;
            res.set_content("no such player", "text/plain");
            return;
        }
        // Answers with the new mail's id as plain text, so a test can go on to read, claim or
        // delete it.
        res.set_content(DeliverMail(store, options, push, player, draft), "text/plain");
    });
    http.Post(R"(/dev/notify/([A-Za-z0-9_\-]+))", [&options, &store](const httplib::Request& req,
                                                                      httplib::Response& res) {
        if (!FromLoopback(req)) {
            res.status = 403;
            return;
        }
        const auto record = Engine::Json::TryParse(req.body);
        if (!record || !record->is_object()) {
            res.status = 400;
            res.set_content("the body is no JSON object", "text/plain");
            return;
        }
        const std::string player = req.matches[1].str();
        // The body is stored as given, so a test can set "id" and "ts" itself; without an "id" the
        // record cannot be picked out by an acknowledgement.
        AddNotification(store, options, player == "broadcast" ? std::string() : player, record->as_object());
        res.set_content("ok", "text/plain");
    });
}

} // namespace Devserver
