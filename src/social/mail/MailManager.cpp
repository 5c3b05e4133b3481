/*
 * Keeps the player's mail in one mailbox per category and in step with the server. Bus messages
 * come in through the Process handlers: NEW_MAIL puts in a placeholder with little more than id
 * and date, and a GET_MAIL page later fills it or adds the full mail. Requests go out as server
 * operations for fetching, reading, claiming and deleting; claims and deletes change the model
 * only once the server has agreed. A mail is shared by its mailbox's date-ordered list and the
 * _Mail index by id, so adding and deleting must touch both. RegisterMessageHandlers has to run on
 * the bus before the handlers can receive anything.
 */
#include "social/mail/MailManager.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/RJUtils.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/SocialFeatureHooks.h"
#include "ui/popups/ToastController.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;

OrvCore::KQMultiplayer* Bus() {
    return KQMultiplayer::HasInstance() ? KQMultiplayer::Instance() : nullptr;
}

// The pointer is borrowed from the SessionManager, which keeps ownership, so it is fetched anew
// for each request and not stored. Null means there is no manager or no session yet.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// The error code of the last message of that type; 0 without one.
int LastCode(KQMPMessageType type) {
    // Without a bus there is no response to look at either, and the result is 0, the same as for a
    // message without an error.
    KQMultiplayer* bus = Bus();
    const auto* response = bus ? bus->GetMessageResponse(type) : nullptr;
    return response ? response->errorCode : 0;
}

// A failed mail message changes nothing and is reported to analytics.
bool Refused(KQMPMessageType type) {
    const int code = LastCode(type);
    if (code == 0) {
        return false;
    }
    // Analytics only gets the report: when it is missing, the message still counts as refused.
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->TrackErrorNotification("server_response_with_errorcode", std::to_string(code),
                                          OrvCore::MessageTypeText(type), "");
    }
    return true;
}

// The fallback covers a missing key and a value that is no string. A string that is present but
// empty is returned as it is.
std::string Text(const Engine::Json::Object& o, const char* key, std::string fallback = {}) {
    const auto* v = o.if_contains(key);
    return v && v->is_string() ? std::string(v->as_string()) : fallback;
}

// A flag as the server writes it: a boolean, an integer (non-zero is true), or "true", "false",
// "1" or "0"; false when missing or anything else.
bool Flag(const Engine::Json::Object& o, const char* key) {
    return OrvCore::RJUtils::LoadBool(o, key, false);
}

// A bare payload element is wrapped in a one-key object so that it goes through the same
// conversion rules as a record's field, instead of a second set of rules that could drift apart.
bool Flag(const Engine::Json::Value* v) {
    if (!v) {
        return false;
    }
    Engine::Json::Object holder;
    holder["flag"] = *v;
    return Flag(holder, "flag");
}

// Only whole numbers are taken. A missing value, a double, a string or a null gives 0, so callers
// that must tell 0 from a wrong type have to check the type first, as ProcessUnreadMailCount does.
long long Int64(const Engine::Json::Value* v) {
    if (!v) {
        return 0;
    }
    if (v->is_int64()) {
        return v->as_int64();
    }
    if (v->is_uint64()) {
        return static_cast<long long>(v->as_uint64());
    }
    return 0;
}

} // namespace

// ---- MailData -------------------------------------------------------------------------------------

std::string MailData::CustomDataUI() const {
    if (!CustomData) {
        return "";
    }
    const auto* ui = CustomData->if_contains("ui");
    if (!ui) {
        return "";
    }
    // A string is handed out without JSON quotes; a value of another kind, such as an object, is
    // written back to JSON text.
    return ui->is_string() ? std::string(ui->as_string()) : Engine::Json::Write(*ui);
}

// HasBookmark is what tells a real location at 0, 0, 0 from a mail that has none.
void MailData::SetBookmark(int x, int y, int k) {
    CoordX = x;
    CoordY = y;
    CoordK = k;
    HasBookmark = true;
}

// Only Mailbox::AddMail sets the mailbox pointer here, so a mail that was never added has no
// neighbour. After RemoveMail the pointer is still set, but the mail is no longer found in the
// list and the answer is null as well.
std::shared_ptr<MailData> MailData::GetNext() const {
    return mailbox ? mailbox->GetNext(*this) : nullptr;
}

std::shared_ptr<MailData> MailData::GetPrev() const {
    return mailbox ? mailbox->GetPrev(*this) : nullptr;
}

std::string MailData::CustomText(const char* key) const {
    return CustomData ? Text(*CustomData, key) : std::string();
}

// ---- Mailbox --------------------------------------------------------------------------------------

void Mailbox::AddMail(const std::shared_ptr<MailData>& data) {
    // The list runs from newest to oldest, and LastFetched relies on that order. The two ends are
    // tried first, as they need no search. With dates 30, 20, 10, a mail of 25 goes before the 20,
    // a second 20 goes before the first one, and a second 10 goes to the very end.
    data->mailbox = this;
    if (List.empty() || data->Date >= List.front()->Date) {
        List.insert(List.begin(), data);
        return;
    }
    if (data->Date <= List.back()->Date) {
        List.push_back(data);
        return;
    }
    // The search always finds a place: the check above has already taken the dates that are not
    // newer than the last mail.
    const auto at = std::find_if(List.begin(), List.end(), [&](const auto& m) { return m->Date <= data->Date; });
    List.insert(at, data);
}

// Mails are compared by address, not by id, so a copy of a mail removes nothing. An unread mail
// takes its share of the unread count with it; the count stops at 0 because the server can set it
// lower than the number of unread mails held.
void Mailbox::RemoveMail(const MailData& data) {
    const auto it = std::find_if(List.begin(), List.end(), [&](const auto& m) { return m.get() == &data; });
    if (it == List.end()) {
        return;
    }
    if (!data.IsRead) {
        Unread = std::max(0, Unread - 1);
    }
    List.erase(it);
}

void Mailbox::ReadMail(MailData& data) {
    // The count drops only on the first reading; opening the same mail again must not take another
    // one off.
    if (!data.IsRead) {
        Unread = std::max(0, Unread - 1);
    }
    data.IsRead = true;
}

std::shared_ptr<MailData> Mailbox::GetNext(const MailData& data) const {
    for (std::size_t i = 0; i < List.size(); ++i) {
        if (List[i].get() == &data) {
            // The step wraps around: in a list of three, the mail after index 2 is (2 + 1) % 3 =
            // 0. A lone mail is its own neighbour.
            return List[(i + 1) % List.size()];
        }
    }
    return nullptr;
}

std::shared_ptr<MailData> Mailbox::GetPrev(const MailData& data) const {
    for (std::size_t i = 0; i < List.size(); ++i) {
        if (List[i].get() == &data) {
            // The size is added before the 1 is taken off because the index is unsigned and would
            // wrap below 0. In a list of three, index 0 gives (0 + 3 - 1) % 3 = 2.
            return List[(i + List.size() - 1) % List.size()];
        }
    }
    return nullptr;
}

// Unread is left alone: it may come from the server and stand for mails that are not in the list.
void Mailbox::ClearFetched() {
    List.clear();
    FetchComplete = false;
    NewMailCount = 0;
}

// Gives the oldest mail of the unbroken fetched run that starts at the newest one. For fetched,
// fetched, placeholder, fetched it is the second mail; the fourth lies behind a gap and does not
// count. A placeholder in front gives null.
std::shared_ptr<MailData> Mailbox::LastFetched() const {
    if (List.empty() || !List.front()->IsFetched()) {
        return nullptr;
    }
    for (std::size_t i = 1; i < List.size(); ++i) {
        if (!List[i]->IsFetched()) {
            return List[i - 1];
        }
    }
    return List.back();
}

// Counts the mails in the list, placeholders included, while the Unread field is a stored number
// that can also cover mails not loaded yet. ProcessGetMail uses this count to replace the stored
// one after a page.
int Mailbox::CountUnreadMails() const {
    return static_cast<int>(std::count_if(List.begin(), List.end(), [](const auto& m) { return !m->IsRead; }));
}

// ---- MailManager ----------------------------------------------------------------------------------

MailManager::MailManager() {
    // The mailboxes exist from construction on. GetMailBox only looks them up and never makes one,
    // so mail of another category finds no box and is not stored.
    for (const char* category : {kInbox, kPVP, kFactionFeud}) {
        _Mailboxes.emplace(category, std::make_shared<Mailbox>(category));
    }
}

Mailbox* MailManager::GetMailBox(const std::string& category) {
    const auto it = _Mailboxes.find(category);
    return it == _Mailboxes.end() ? nullptr : it->second.get();
}

std::string MailManager::GetCategory(const Mailbox* box) const {
    for (const auto& [name, held] : _Mailboxes) {
        if (held.get() == box) {
            return name;
        }
    }
    return "";
}

// Searches the lists by address, so a mail that has been removed from its mailbox has no category,
// even if the caller still holds it.
std::string MailManager::GetCategory(const MailData& data) const {
    for (const auto& [name, held] : _Mailboxes) {
        if (std::any_of(held->List.begin(), held->List.end(), [&](const auto& m) { return m.get() == &data; })) {
            return name;
        }
    }
    return "";
}

int MailManager::GetMailCount(const std::string& category) {
    Mailbox* box = GetMailBox(category);
    return box ? static_cast<int>(box->List.size()) : 0;
}

std::shared_ptr<MailData> MailManager::GetMail(const std::string& id) const {
    const auto it = _Mail.find(id);
    return it == _Mail.end() ? nullptr : it->second;
}

// The event carries null here, whereas NewMail passes the mailbox, so listeners must accept both.
// An unknown category fires nothing and leaves the badges as they are.
void MailManager::SetUnreadCount(const std::string& category, int count) {
    Mailbox* box = GetMailBox(category);
    if (!box) {
        return;
    }
    box->Unread = count;
    OnNotifyNewMail.Invoke(nullptr);
    UpdateBadges();
}

// The counters go up before the event fires, so listeners already see the new numbers.
// NewMailCount is what TakeFetchCount later turns into the size of the next fetch. For an unknown
// category the event still fires, with null, and no mail is stored.
void MailManager::NewMail(const std::string& id, const std::string& category, bool, const std::string&,
                          long long date, std::optional<Engine::Json::Object> customData) {
    Mailbox* box = GetMailBox(category);
    if (box) {
        ++box->Unread;
        ++box->NewMailCount;
    }
    AddMail(id, category, date, std::move(customData));
    OnNotifyNewMail.Invoke(box);
    UpdateBadges();
}

// Makes the placeholder for an announced mail: only id, date and custom data are set, and the
// other fields keep their defaults until Fill gets the full record. An id already in _Mail is left
// untouched, so an announcement cannot overwrite a fetched mail.
void MailManager::AddMail(const std::string& id, const std::string& category, long long date,
                          std::optional<Engine::Json::Object> customData) {
    Mailbox* box = GetMailBox(category);
    if (!box || _Mail.contains(id)) {
        return;
    }
    auto mail = std::make_shared<MailData>();
    mail->Id = id;
    mail->Date = date;
    mail->CustomData = std::move(customData);
    box->AddMail(mail);
    _Mail.emplace(id, mail);
}

namespace {

// Whether a mail record's fields have the types the server promises. A missing or null field
// keeps its default and a "location" that is no list is no bookmark, but a field of another type
// means the record is not what we think it is, so none of it is taken.
bool MailFieldsWellTyped(const Engine::Json::Object& mail) {
    auto absent = [&](const char* key) {
        const auto* v = mail.if_contains(key);
        return !v || v->is_null();
    };
    auto integer = [](const Engine::Json::Value& v) { return v.is_int64() || v.is_uint64(); };
    for (const char* key : {"subject", "mail_id", "src_id", "src_name", "portrait", "body"}) {
        // The absent test has to come first: at() is then only reached for a key that exists.
        if (!absent(key) && !mail.at(key).is_string()) {
            return false;
        }
    }
    for (const char* key : {"read", "flagged", "claimed"}) {
        if (absent(key)) {
            continue;
        }
        const auto& v = mail.at(key);
        if (v.is_bool() || integer(v)) {
            continue;
        }
        if (!v.is_string()) {
            return false;
        }
        const std::string_view text = v.as_string();
        if (!OrvCore::RJDetail::ParseBool(text) && text != "0" && text != "1") {
            return false;
        }
    }
    if (!absent("date") && !integer(mail.at("date"))) {
        return false;
    }
    if (!absent("custom_data") && !mail.at("custom_data").is_object()) {
        return false;
    }
    // Every element must be a whole number, even in a list too short to become a bookmark. So [1,
    // "a"] rejects the whole record, while [1, 2] passes and Fill simply sets no bookmark.
    if (const auto* location = mail.if_contains("location"); location && location->is_array()) {
        for (const auto& element : location->as_array()) {
            if (!integer(element)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Expects a record that MailFieldsWellTyped has accepted; it has no way to report a bad field and
// would just use the default. Filling a placeholder overwrites what the announcement brought,
// custom data included, even when the record has none.
void MailManager::Fill(MailData& data, const Engine::Json::Object& mail) {
    data.Id = Text(mail, "mail_id");
    data.IsRead = Flag(mail, "read");
    data.IsFlagged = Flag(mail, "flagged");
    data.IsClaimed = Flag(mail, "claimed");
    data.SrcId = Text(mail, "src_id");
    // The sender falls back to the source id before the check for the system sender, so a record
    // without src_name whose src_id is "System" gets the localized name too.
    data.Sender = Text(mail, "src_name", data.SrcId);
    if (data.Sender == "System") {
        data.Sender = OrvCore::OrvLocalization::Get(kAdminSender);
    }
    if (const auto* portrait = mail.if_contains("portrait"); portrait && portrait->is_string()) {
        data.Portrait = std::string(portrait->as_string());
    } else {
        data.Portrait.reset();
    }
    data.Subject = Text(mail, "subject");
    data.Body = Text(mail, "body");
    if (const auto* custom = mail.if_contains("custom_data"); custom && custom->is_object()) {
        data.CustomData = custom->as_object();
    } else {
        data.CustomData.reset();
    }
    data.Date = Int64(mail.if_contains("date"));
    // A bookmark needs at least three numbers; a fourth one or more would be ignored.
    if (const auto* location = mail.if_contains("location"); location && location->is_array() &&
                                                            location->as_array().size() > 2) {
        const auto& l = location->as_array();
        data.SetBookmark(static_cast<int>(Int64(&l[0])), static_cast<int>(Int64(&l[1])),
                         static_cast<int>(Int64(&l[2])));
    }
}

// False means only that the record has wrong types, which makes ProcessGetMail stop the page. An
// unknown category and a mail fetched earlier both return true, since the mails after them can
// still be read.
bool MailManager::AddMail(const std::string& category, const Engine::Json::Object& mail) {
    if (!MailFieldsWellTyped(mail)) {
        return false;
    }
    Mailbox* box = GetMailBox(category);
    if (!box) {
        return true;
    }
    const std::string id = Text(mail, "mail_id");
    std::shared_ptr<MailData> held = GetMail(id);
    if (held && held->IsFetched()) {
        // The read and claimed marks made here outlive what the server still says.
        return true;
    }
    if (held) {
        // The placeholder is filled where it stands.
        Fill(*held, mail);
    } else {
        held = std::make_shared<MailData>();
        // Fill has to run before the two inserts: the id it sets is the key in _Mail, and the date
        // it sets decides the place in the list.
        Fill(*held, mail);
        _Mail.emplace(held->Id, held);
        box->AddMail(held);
    }
    Engine::Journey::Log("mail got " + held->Id + " from " + held->SrcId + " \"" + held->Subject + "\"");
    return true;
}

// Changes the local model only; DeleteMailsOnServer calls it once the server has agreed. The mail
// leaves both the list and the index before the event, so listeners no longer find it there, but
// the pointer they get is still valid because the caller holds the mail.
void MailManager::DeleteMail(const std::shared_ptr<MailData>& data) {
    if (!data) {
        return;
    }
    if (data->mailbox) {
        data->mailbox->RemoveMail(*data);
    }
    _Mail.erase(data->Id);
    OnDeleteMail.Invoke(data.get());
    UpdateBadges();
}

// The event and the badge update also happen for a mail that was read before; only the count is
// guarded against that, in Mailbox::ReadMail.
void MailManager::ReadMail(const std::shared_ptr<MailData>& data) {
    if (!data) {
        return;
    }
    if (data->mailbox) {
        data->mailbox->ReadMail(*data);
    }
    OnReadMail.Invoke(data.get());
    UpdateBadges();
}

// The mail is marked here first and the server is told afterwards, without waiting for its answer.
// With no session the local mark still stands.
void MailManager::ReadMailAndTell(const std::shared_ptr<MailData>& data) {
    if (!data || data->Id.empty()) {
        return;
    }
    ReadMail(data);
    if (ServerSession* session = CurrentSession()) {
        if (auto op = Multiplayer::Multiplayer::ReadMail(*session, data->Id)) {
            op->Execute();
        }
    }
}

// Says how many mails to ask for, or nothing when the box needs no fetch. It uses up the
// announcements, so call it only when a request will follow. With 3 mails announced, a box that
// was complete asks for just those 3, while one that was never completed asks for kFullFetchCount.
std::optional<int> MailManager::TakeFetchCount(Mailbox& box) {
    if (!box.NeedsFetch()) {
        return std::nullopt;
    }
    int count = kFullFetchCount;
    if (box.NewMailCount >= 1) {
        const bool wasComplete = box.FetchComplete;
        const int announced = box.NewMailCount;
        // The flag must be lowered again, or FetchComplete would return early when this fetch ends
        // and its event would not fire.
        box.FetchComplete = false;
        box.NewMailCount = 0;
        count = wasComplete ? announced : kFullFetchCount;
    }
    return count;
}

std::shared_ptr<OrvCore::RJServerOp> MailManager::FetchMailbox(const std::string& category,
                                                               OrvCore::MessageCallback callback) {
    return FetchMailbox(GetMailBox(category), std::move(callback));
}

// The operation is returned without being run: the caller has to call Execute, as FetchMailboxNow
// does. Null means no box, no session or nothing to fetch.
std::shared_ptr<OrvCore::RJServerOp> MailManager::FetchMailbox(Mailbox* box, OrvCore::MessageCallback callback) {
    ServerSession* session = CurrentSession();
    if (!box || !session) {
        return nullptr;
    }
    // Taken only after the session check, because it resets NewMailCount; without a session the
    // announcements would be lost and no request sent.
    const std::optional<int> count = TakeFetchCount(*box);
    if (!count) {
        return nullptr;
    }
    return Multiplayer::Multiplayer::GetMail(*session, GetCategory(box), "", 0, *count, std::move(callback));
}

// True means that a request was started, not that mails have arrived; the outcome comes through
// the callback and ProcessGetMail. The wait for GET_MAIL is tied to the operation before it runs.
bool MailManager::FetchMailboxNow(Mailbox* box, OrvCore::MessageCallback callback) {
    std::shared_ptr<OrvCore::RJServerOp> op = FetchMailbox(box, std::move(callback));
    if (!op) {
        return false;
    }
    if (KQMultiplayer* bus = Bus()) {
        bus->BlockTillMessage(KQMPMessageType::GET_MAIL, nullptr, op);
    }
    op->Execute();
    return true;
}

// OnFetchComplete fires once per round: a second call does nothing until TakeFetchCount lowers the
// flag again.
void MailManager::FetchComplete(const std::string& category) {
    Mailbox* box = GetMailBox(category);
    if (!box || box->FetchComplete) {
        return;
    }
    box->FetchComplete = true;
    OnFetchComplete.Invoke(box);
}

std::optional<SocialFeatureHooks::Tournament> MailManager::AnnouncedTournament() {
    KQMultiplayer* bus = Bus();
    // Called before the hook is tested, so that a hook it puts in place is seen by the check
    // below.
    SocialFeatureHooks::EnsureInstalled();
    if (!bus || !bus->lastActiveTournamentEntry || !SocialFeatureHooks::tournament) {
        return std::nullopt;
    }
    return SocialFeatureHooks::tournament(*bus->lastActiveTournamentEntry);
}

std::string MailManager::CurrentTournamentId() {
    const auto tournament = AnnouncedTournament();
    return tournament ? tournament->id : std::string();
}

// Differs from CurrentTournamentId once time is up: a tournament with 0 seconds left still has a
// current id but no running one.
std::string MailManager::RunningTournamentId() {
    const auto tournament = AnnouncedTournament();
    return tournament && tournament->secondsToEnd > 0 ? tournament->id : std::string();
}

int MailManager::GetUnreadMailCount() {
    Mailbox* inbox = GetMailBox(kInbox);
    return inbox ? inbox->Unread : 0;
}

// Starts from the stored counts and takes off the unread mails of the current tournament, which
// GetUnclaimedFameRewards counts instead. With 5 unread in PVP, 2 of them from that tournament,
// and 1 unread in the feud box, the result is 5 - 2 + 1 = 4. Only mails in the list can be taken
// off.
int MailManager::GetUnreadRewardCount() {
    int count = 0;
    const std::string tourney = CurrentTournamentId();
    if (Mailbox* pvp = GetMailBox(kPVP)) {
        count += pvp->Unread;
        if (!tourney.empty()) {
            for (const auto& mail : pvp->List) {
                if (!mail->IsRead && mail->CustomText("tourney") == tourney) {
                    --count;
                }
            }
        }
    }
    if (Mailbox* feud = GetMailBox(kFactionFeud)) {
        count += feud->Unread;
    }
    return count;
}

int MailManager::GetUnclaimedFameRewards() {
    Mailbox* pvp = GetMailBox(kPVP);
    const std::string tourney = CurrentTournamentId();
    // Without a tournament the count must stop here: CustomText gives an empty text for mails that
    // lack the key, and they would all match an empty id.
    if (!pvp || tourney.empty()) {
        return 0;
    }
    return static_cast<int>(std::count_if(pvp->List.begin(), pvp->List.end(), [&](const auto& mail) {
        return mail->CustomText("tourney") == tourney && mail->CustomText("notify_id") != "LeaderboardReward" &&
               !mail->IsClaimed;
    }));
}

int MailManager::GetTotalMailCount() {
    return GetMailCount(kInbox);
}

// Counts read and unread mails alike and leaves out those of the current tournament. With 5 PVP
// mails, 2 of them from it, and 3 feud mails, the total is 3 + 3 = 6; with no tournament it is 8.
int MailManager::GetTotalRewardCount() {
    int count = 0;
    const std::string tourney = CurrentTournamentId();
    if (Mailbox* pvp = GetMailBox(kPVP)) {
        for (const auto& mail : pvp->List) {
            count += tourney.empty() || mail->CustomText("tourney") != tourney ? 1 : 0;
        }
    }
    return count + GetMailCount(kFactionFeud);
}

void MailManager::AddRewards() {
    // The balances come with the server's inventory update; the record only feeds the popup.
}

// While the player has not unlocked the mailbox, or no player data exists, the two stack counts
// keep their last values. The tournament bubble does not depend on that and is refreshed either
// way.
void MailManager::UpdateBadges() {
    const QFPlayerData* player = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                                                 : nullptr;
    if (player && player->IsFeatureUnlocked(MenuType::Mailbox)) {
        StackCountManager::Instance().Set(StackCountType::Stack_MailMessages, GetUnreadMailCount());
        StackCountManager::Instance().Set(StackCountType::Stack_MailRewards, GetUnreadRewardCount());
    }
    // The PVP hub's badge counts the milestone mails still to claim: it follows every mail change.
    const auto tournament = AnnouncedTournament();
    if (SocialFeatureHooks::updateTournamentBubble) {
        SocialFeatureHooks::updateTournamentBubble(tournament ? std::optional<std::string>(tournament->seasonId)
                                                              : std::nullopt);
    }
}

void MailManager::LogBox(const Mailbox& box) {
    Engine::Journey::Log("mail box " + box.Category() + " " + std::to_string(box.List.size()) + " unread " +
                         std::to_string(box.Unread));
}

// The list is flat, with id and amount taking turns, and each valid pair becomes "id:amount". So
// ["a", 5, "b", "10", "c"] gives "a:5" and "b:10", and the last id without an amount is dropped. A
// bad pair is skipped and the ones after it are still read.
std::vector<std::string> MailManager::RewardPairs(const Engine::Json::Object& rewardsDict) {
    std::vector<std::string> out;
    const auto* list = rewardsDict.if_contains("rewards");
    if (!list || !list->is_array()) {
        return out;
    }
    const auto& items = list->as_array();
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const auto& id = items[i];
        const auto& amount = items[i + 1];
        long long n = 0;
        bool whole = amount.is_int64() || amount.is_uint64();
        if (whole) {
            n = Int64(&amount);
        } else if (amount.is_string()) {
            const std::string_view t = amount.as_string();
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            // The whole text must be the number: "12x" stops before its end and is refused, as are
            // an empty text and a number too large for n.
            whole = ec == std::errc() && end == t.data() + t.size();
        }
        if (!id.is_string() || id.as_string().empty() || !whole) {
            continue;
        }
        out.push_back(std::string(id.as_string()) + ":" + std::to_string(n));
    }
    return out;
}

// Claims one mail and reports through done, if given: false at once when the mail, session, bus or
// operation is missing, otherwise whatever the callback finds. IsClaimed changes only in that
// callback.
void MailManager::ClaimMail(const std::shared_ptr<MailData>& data, std::function<void(bool)> done) {
    ServerSession* session = CurrentSession();
    KQMultiplayer* bus = Bus();
    if (!data || !session || !bus) {
        if (done) {
            done(false);
        }
        return;
    }
    // Clears the record of an earlier claim. The callback takes a filled RewardsDict as proof of
    // the grant, and an old one would make a claim without rewards look granted.
    RewardsDict.reset();
    Engine::Ref<MailManager> self(this);
    auto op = Multiplayer::Multiplayer::ClaimMailRewards(
        *session, {data->Id}, [self, data, done](bool success, const Engine::Json::Object*) {
            // A refusal keeps the Claim: marked claimed, the mail could never be claimed again.
            const bool granted = success && LastCode(KQMPMessageType::CLAIM_MAIL_REWARDS) == 0 && self &&
                                 self->RewardsDict.has_value();
            if (granted) {
                data->IsClaimed = true;
                std::string line = "mail claimed " + data->Id;
                for (const std::string& reward : RewardPairs(*self->RewardsDict)) {
                    line += " " + reward;
                }
                Engine::Journey::Log(line);
            } else {
                Engine::Journey::Log("mail claim refused " + data->Id);
            }
            if (done) {
                done(granted);
            }
        });
    if (!op) {
        if (done) {
            done(false);
        }
        return;
    }
    bus->BlockTillMessage(KQMPMessageType::CLAIM_MAIL_REWARDS, nullptr, op);
    op->Execute();
}

// The mails leave the model only in the callback, after the server's success. An empty list has
// nothing to do and reports true at once; a missing session reports false.
void MailManager::DeleteMailsOnServer(const std::vector<std::shared_ptr<MailData>>& mails,
                                      std::function<void(bool)> done) {
    ServerSession* session = CurrentSession();
    if (mails.empty() || !session) {
        if (done) {
            done(mails.empty());
        }
        return;
    }
    Engine::Ref<MailManager> self(this);
    // The list is captured by value, which keeps the mails alive until the answer comes and lets
    // the log line read the id after DeleteMail has dropped the model's own references.
    auto finished = [self, mails, done](bool success, const Engine::Json::Object*) {
        // The server keeps a mail whose delete failed: so does the model.
        if (success && self) {
            for (const auto& mail : mails) {
                self->DeleteMail(mail);
                Engine::Journey::Log("mail deleted " + mail->Id);
            }
        } else {
            Engine::Debug::LogWarning("mail: the delete was refused; the mails stay");
        }
        if (done) {
            done(success);
        }
    };
    std::shared_ptr<OrvCore::RJServerOp> op;
    // Several mails go out as one operation, so one answer decides for all of them: they leave the
    // model together or all stay.
    if (mails.size() == 1) {
        op = Multiplayer::Multiplayer::DeleteMail(*session, mails.front()->Id, finished);
    } else {
        std::vector<std::string> ids;
        for (const auto& mail : mails) {
            ids.push_back(mail->Id);
        }
        op = Multiplayer::Multiplayer::DeleteMail(*session, ids, finished);
    }
    if (op) {
        op->Execute();
    }
}

// ---- messages -------------------------------------------------------------------------------------

void MailManager::ProcessNewMail(OrvCore::MessageCursor payload) {
    if (Refused(KQMPMessageType::NEW_MAIL)) {
        return;
    }
    // The payload holds category, id, toast flag, preview, date and custom data, in that order.
    // The first two are required. Their pointers are read again after the cursor has moved on, so
    // the elements must stay in place until NewMail is called.
    const auto* category = payload.Current();
    if (!category || !category->is_string() || !payload.MoveNext()) {
        Engine::Debug::LogWarning("mail: a NEW_MAIL without its mail is ignored");
        return;
    }
    const auto* id = payload.Current();
    if (!id || !id->is_string() || !payload.MoveNext()) {
        Engine::Debug::LogWarning("mail: a NEW_MAIL without its mail is ignored");
        return;
    }
    const bool doToast = Flag(payload.Current());
    std::string preview;
    // The cursor moves to the preview only when the toast flag is set; without the flag, the
    // element after it is read as the date.
    if (doToast && payload.MoveNext() && payload.Current() && payload.Current()->is_string()) {
        preview = std::string(payload.Current()->as_string());
    }
    // A missing date stays 0, which places the placeholder after mails with later dates.
    long long date = 0;
    if (payload.MoveNext()) {
        date = Int64(payload.Current());
    }
    std::optional<Engine::Json::Object> custom;
    if (payload.MoveNext() && payload.Current() && payload.Current()->is_object()) {
        custom = payload.Current()->as_object();
    }
    // The gift toast follows notify_id alone and not the toast flag. It is shown after NewMail,
    // when the mail is already in the model.
    const bool gift = custom && Text(*custom, "notify_id") == "FactionGift";
    NewMail(std::string(id->as_string()), std::string(category->as_string()), doToast, preview, date, custom);
    if (gift) {
        OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get("!!TOAST_FACTION_GIFT"));
    }
}

void MailManager::ProcessGetMail(OrvCore::MessageCursor payload) {
    if (Refused(KQMPMessageType::GET_MAIL)) {
        return;
    }
    const auto* categoryValue = payload.Current();
    if (!categoryValue || !categoryValue->is_string() || categoryValue->as_string().empty() || !payload.MoveNext()) {
        return;
    }
    const std::string category(categoryValue->as_string());
    const bool end = Flag(payload.Current());
    Mailbox* box = GetMailBox(category);
    // A page without mails ends the fetch whatever its end flag says.
    if (!payload.MoveNext()) {
        FetchComplete(category);
        if (box) {
            LogBox(*box);
        }
        return;
    }
    do {
        const auto* text = payload.Current();
        std::optional<Engine::Json::Value> parsed;
        // A mail may come as a JSON object or as a text that holds one; both end up as the same
        // parsed value.
        if (text && text->is_string()) {
            parsed = Engine::Json::TryParse(text->as_string());
        } else if (text && text->is_object()) {
            parsed = *text;
        }
        if (!parsed || !parsed->is_object()) {
            // The page stops at a mail it cannot read; those before it stay. The mailbox stays
            // open, so the next fetch asks again.
            Engine::Debug::LogError("mail: a mail that is no JSON record stops the page");
            return;
        }
        if (!AddMail(category, parsed->as_object())) {
            Engine::Debug::LogError("mail: a mail whose fields have other types stops the page");
            return;
        }
    } while (payload.MoveNext());
    if (box) {
        // The recount replaces the stored number, which the announcements had raised, with what
        // the list really holds. It is done before OnReceiveMail so that listeners see the new
        // count, and it is not reached when a bad record stops the page.
        SetUnreadCount(category, box->CountUnreadMails());
    }
    OnReceiveMail.Invoke(box);
    // Comes after OnReceiveMail, so listeners hear of the mails before they hear that the fetch is
    // complete.
    if (end) {
        FetchComplete(category);
    }
    if (box) {
        LogBox(*box);
    }
}

void MailManager::ProcessUnreadMailCount(OrvCore::MessageCursor payload) {
    if (Refused(KQMPMessageType::GET_MAIL_UNREAD)) {
        return;
    }
    // The payload is a flat run of name and count, such as a name, 4, another name, 2. A last name
    // without a count is ignored. SetUnreadCount skips an unknown name, and the reading goes on
    // with the next pair.
    while (payload.Current()) {
        const auto* category = payload.Current();
        if (!payload.MoveNext()) {
            return;
        }
        const auto* count = payload.Current();
        // A pair of other types ends the reading there; the pairs before it stay set.
        if (!category->is_string() || !count || !(count->is_int64() || count->is_uint64())) {
            Engine::Debug::LogError(
                "mail: an unread count that is no mailbox name and whole number stops the list");
            return;
        }
        SetUnreadCount(std::string(category->as_string()), static_cast<int>(Int64(count)));
        if (!payload.MoveNext()) {
            return;
        }
    }
}

// Runs for the answer to ClaimMail and leaves the rewards in RewardsDict, where the claim's
// callback looks for them. On an error code RewardsDict is not filled, so the callback sees no
// grant.
void MailManager::ProcessClaimMailRewards(OrvCore::MessageCursor payload) {
    const int code = LastCode(KQMPMessageType::CLAIM_MAIL_REWARDS);
    if (code != 0) {
        // The server's own text of the code, once the player channel has brought the table.
        std::string text;
        if (KQMultiplayer* bus = Bus()) {
            const auto table = bus->ErrorCodes();
            if (auto it = table->find(code); it != table->end()) {
                text = it->second;
            }
        }
        Engine::Debug::LogWarning("Claim Rewards Failed " + std::to_string(code) + text);
        // Called only for its report to analytics; the code is already known to be non-zero, so
        // the result is not needed.
        Refused(KQMPMessageType::CLAIM_MAIL_REWARDS);
        return;
    }
    const auto* record = payload.Current();
    if (record && record->is_object()) {
        RewardsDict = record->as_object();
    } else {
        RewardsDict.reset();
    }
}

void MailManager::RegisterMessageHandlers(OrvCore::KQMultiplayer& bus) {
    // Turns a member function into a bus handler. The manager is looked up for each message
    // instead of being captured, so a message that arrives when no manager exists is dropped and
    // not sent to a dead object.
    auto with = [](void (MailManager::*handler)(OrvCore::MessageCursor)) {
        return [handler](const std::string&, OrvCore::MessageCursor payload) {
            if (MailManager::HasInstance()) {
                (MailManager::Instance()->*handler)(std::move(payload));
            }
        };
    };
    bus.AddCommMessageHandlerAction(KQMPMessageType::NEW_MAIL, with(&MailManager::ProcessNewMail));
    bus.AddCommMessageHandlerAction(KQMPMessageType::GET_MAIL, with(&MailManager::ProcessGetMail));
    bus.AddCommMessageHandlerAction(KQMPMessageType::GET_MAIL_UNREAD, with(&MailManager::ProcessUnreadMailCount));
    bus.AddCommMessageHandlerAction(KQMPMessageType::CLAIM_MAIL_REWARDS,
                                    with(&MailManager::ProcessClaimMailRewards));
    // This message is handled by the bus itself. The handler holds the bus by reference, so it
    // must not be called after the bus is gone.
    bus.AddCommMessageHandlerAction(KQMPMessageType::GET_NOTIFICATIONS,
                                    [&bus](const std::string& type, OrvCore::MessageCursor payload) {
                                        bus.ProcessGetNotifications(type, std::move(payload));
                                    });
}
