/*
 * Offers publish/subscribe messaging with history and a clock, in two forms driven by Pump.
 * LocalService keeps everything in memory: calls queue work under a mutex, and Pump hands it to
 * the callbacks. LongPollService talks to a server over HTTP, with one long poll out at a time,
 * whose answer moves a cursor (token_) and delivers messages, while publish, history and time go
 * out as separate requests. Its delivered_ map holds the last token seen per channel, which lets a
 * poll read again from an earlier point without repeating messages.
 */
#include "engine/platform/PubSub.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

#include "engine/objects/Time.h"

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/WebRequest.h"

namespace Engine::PubSub {

namespace {
// Wall-clock time in steps of 100 nanoseconds, so one second is 10000000. The clock may be set
// back, which is why callers compare the result with the last token issued.
std::int64_t NowToken() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

// Steady clock, so changes to the system time cannot stretch or skip the wait before a poll is
// retried.
double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes matter here: a negative char would be invalid for isalnum and would index
    // kHex out of range. A comma becomes %2C, and a two-byte UTF-8 letter becomes two escapes.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Takes a token written either as a JSON string or as an integer. A missing value, another type or
// text that does not begin with a number gives 0, which callers treat as "no token".
std::int64_t ReadToken(const Json::Value* v) {
    std::int64_t out = 0;
    if (v && v->is_string()) {
        const std::string text(v->as_string());
        std::from_chars(text.data(), text.data() + text.size(), out);
    } else if (v && v->is_int64()) {
        out = v->as_int64();
    }
    return out;
}
} // namespace

// Returns indices into tokens, which must be in ascending order for "oldest" and "newest" below to
// hold. A negative start or end means that bound is not set.
std::vector<std::size_t> SelectHistory(const std::vector<std::int64_t>& tokens, const HistoryQuery& query) {
    const bool hasStart = query.start >= 0;
    const bool hasEnd = query.end >= 0;
    std::vector<std::size_t> in;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::int64_t t = tokens[i];
        bool ok = true;
        if (hasStart && hasEnd) {
            // The order of the bounds decides which one is included. With tokens 10, 20, 30, 40,
            // start 40 and end 20 pick 20 and 30, while start 20 and end 40 pick 30 and 40.
            ok = query.start > query.end ? (t >= query.end && t < query.start) : (t > query.start && t <= query.end);
        } else if (hasStart) {
            // A start alone pages backwards and excludes the start itself; an end alone takes that
            // token and everything newer.
            ok = t < query.start;
        } else if (hasEnd) {
            ok = t >= query.end;
        }
        if (ok) {
            in.push_back(i);
        }
    }
    // A negative count is treated as 0, which gives an empty selection.
    const std::size_t count = std::size_t(std::max(0, query.count));
    if (in.size() > count) {
        // Reverse keeps the oldest matches, otherwise the newest are kept; both stay in ascending
        // order. With 10, 20, 30, 40 and a count of 2, reverse gives 10, 20 and the default gives
        // 30, 40.
        if (query.reverse) {
            in.resize(count);
        } else {
            in.erase(in.begin(), in.end() - std::ptrdiff_t(count));
        }
    }
    return in;
}

// Builds the array [messages, first token, last token, channel]. The two tokens come from the ends
// of items, so a caller can use them as bounds for the next page; both are 0 when items is empty.
std::string HistoryPage(const std::vector<Message>& items, const HistoryQuery& query) {
    Json::Array list;
    for (const auto& m : items) {
        auto parsed = Json::TryParse(m.text);
        // Text that is valid JSON is embedded as that value, so the text 5 becomes a number; other
        // text goes in as a plain string.
        Json::Value message = parsed ? std::move(*parsed) : Json::Value(std::string_view(m.text));
        if (query.includeToken) {
            Json::Object item;
            item["message"] = std::move(message);
            item["timetoken"] = m.timetoken;
            list.emplace_back(std::move(item));
        } else {
            list.emplace_back(std::move(message));
        }
    }
    Json::Array page;
    page.emplace_back(std::move(list));
    page.emplace_back(items.empty() ? std::int64_t(0) : items.front().timetoken);
    page.emplace_back(items.empty() ? std::int64_t(0) : items.back().timetoken);
    page.emplace_back(query.channel);
    return Json::Write(Json::Value(std::move(page)));
}

// The base versions answer with a failure inside the call itself, so a caller must be ready for
// done to run before the method returns.
void Service::Publish(const std::string&, const std::string&, PublishDone done) {
    if (done) {
        done(false, 0, "publishing is not offered");
    }
}

void Service::History(const HistoryQuery&, HistoryDone done) {
    if (done) {
        done(false, "history is not offered");
    }
}

void Service::Time(TimeDone done) {
    if (done) {
        done(false, 0, "time is not offered");
    }
}

void LocalService::Subscribe(const std::string& channel) {
    std::lock_guard lock(mutex_);
    // A channel already subscribed is not queued again, so repeated calls bring one connect
    // notice.
    if (channels_.insert(channel).second) {
        toConnect_.push_back(channel);
    }
}

void LocalService::Unsubscribe(const std::string& channel) {
    std::lock_guard lock(mutex_);
    channels_.erase(channel);
    // Queued rather than called here, so the handler runs from Pump with the mutex released.
    answers_.push_back([this, channel] {
        if (onDisconnect_) {
            onDisconnect_("disconnected " + channel);
        }
    });
}

bool LocalService::IsSubscribed(const std::string& channel) const {
    std::lock_guard lock(mutex_);
    return channels_.count(channel) != 0;
}

void LocalService::Publish(const std::string& channel, const std::string& text) {
    Publish(channel, text, nullptr);
}

void LocalService::Publish(const std::string& channel, const std::string& text, PublishDone done) {
    std::lock_guard lock(mutex_);
    // Keeps tokens strictly increasing even when two publishes fall in one clock step or the clock
    // goes back: after 500, a clock reading of 500 or less gives 501.
    lastToken_ = std::max(lastToken_ + 1, NowToken());
    Message m{channel, text, lastToken_};
    // The message is queued and logged whether or not the channel is subscribed. Pump checks the
    // subscription at delivery, and History reads the log.
    queue_.push_back(m);
    log_.push_back(m);
    sent_.push_back(Sent{m, Engine::Time::realtimeSinceStartupAsDouble()});
    if (done) {
        const std::int64_t token = lastToken_;
        answers_.push_back([done, token] { done(true, token, ""); });
    }
}

void LocalService::History(const HistoryQuery& query, HistoryDone done) {
    std::lock_guard lock(mutex_);
    // The failure flag is used up by one request; the next is answered normally.
    if (failHistory_) {
        failHistory_ = false;
        answers_.push_back([done] {
            if (done) {
                done(false, "history failed");
            }
        });
        return;
    }
    // The two vectors run in parallel, so an index from SelectHistory fits both. The log is in
    // publishing order, which gives the ascending tokens that function needs.
    std::vector<Message> onChannel;
    std::vector<std::int64_t> tokens;
    for (const auto& m : log_) {
        if (m.channel == query.channel) {
            onChannel.push_back(m);
            tokens.push_back(m.timetoken);
        }
    }
    std::vector<Message> picked;
    for (std::size_t i : SelectHistory(tokens, query)) {
        picked.push_back(onChannel[i]);
    }
    // The page is fixed at the time of the request: a message published before the answer is
    // delivered does not appear in it.
    std::string page = HistoryPage(picked, query);
    (holdHistory_ ? heldHistory_ : answers_).push_back([done, page] {
        if (done) {
            done(true, page);
        }
    });
}

void LocalService::HoldHistoryAnswers(bool hold) {
    std::lock_guard lock(mutex_);
    holdHistory_ = hold;
    if (!hold) {
        // Released answers join behind those already queued, in the order they were held, and run
        // at the next Pump.
        for (auto& answer : heldHistory_) {
            answers_.push_back(std::move(answer));
        }
        heldHistory_.clear();
    }
}

void LocalService::Time(TimeDone done) {
    std::lock_guard lock(mutex_);
    // A dropped request never gets an answer, so its done is not called. Drops are used up before
    // failures: with one of each set, the first call is silent, the second fails and the third
    // succeeds.
    if (dropTime_ > 0) {
        --dropTime_;
        return;
    }
    if (failTime_ > 0) {
        --failTime_;
        answers_.push_back([done] {
            if (done) {
                done(false, 0, "time request failed");
            }
        });
        return;
    }
    // Never behind the last published token, even if the wall clock is.
    const std::int64_t now = std::max(lastToken_, NowToken());
    answers_.push_back([done, now] {
        if (done) {
            done(true, now, std::string());
        }
    });
}

void LocalService::Reconnect() {
    std::lock_guard lock(mutex_);
    ++reconnects_;
    // Forgets answers not yet delivered, held history included, so their callbacks never run.
    // Subscriptions, queued messages and the log stay.
    answers_.clear();
    heldHistory_.clear();
}

void LocalService::Resubscribe(const std::vector<std::string>& channels) {
    std::lock_guard lock(mutex_);
    ++resubscribes_;
    // A failed attempt leaves the subscriptions as they were and reports through onError_ at the
    // next Pump.
    if (failResubscribe_) {
        failResubscribe_ = false;
        answers_.push_back([this] {
            if (onError_) {
                onError_("resubscribe failed");
            }
        });
        return;
    }
    for (const auto& c : channels) {
        channels_.insert(c);
        // Unlike Subscribe, this queues a connect notice even for a channel that was already
        // subscribed.
        toConnect_.push_back(c);
    }
}

std::vector<LocalService::Sent> LocalService::Published() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

void LocalService::Pump() {
    std::vector<std::string> connect;
    std::deque<Message> messages;
    std::vector<std::function<void()>> answers;
    {
        // Takes the whole batch under the lock and runs it after release, since handlers may call
        // Publish or Subscribe, which lock the same mutex. What they queue waits for the next
        // Pump.
        std::lock_guard lock(mutex_);
        connect.swap(toConnect_);
        messages.swap(queue_);
        answers.swap(answers_);
    }
    for (const auto& answer : answers) {
        answer();
    }
    for (const auto& channel : connect) {
        if (onConnect_) {
            onConnect_(channel);
        }
    }
    for (const auto& m : messages) {
        // Asked again for each message, because an earlier handler in this batch may have
        // unsubscribed the channel.
        if (onMessage_ && IsSubscribed(m.channel)) {
            onMessage_(m);
        }
    }
}

LongPollService::LongPollService(std::string baseUrl, std::string authKey, std::string publishKey,
                                 std::string subscribeKey)
    : base_(std::move(baseUrl)), auth_(std::move(authKey)), publishKey_(std::move(publishKey)),
      subscribeKey_(std::move(subscribeKey)), alive_(std::make_shared<LongPollService*>(this)) {
    // Paths appended later begin with a slash, so trailing ones are removed from the base.
    while (!base_.empty() && base_.back() == '/') {
        base_.pop_back();
    }
}

// An empty key leaves its parameter out of the query altogether.
std::string LongPollService::KeyQuery(bool publishing) const {
    const std::string& key = publishing ? publishKey_ : subscribeKey_;
    if (key.empty()) {
        return {};
    }
    return std::string(publishing ? "&pub_key=" : "&sub_key=") + Escape(key);
}

// Clears the shared pointer-to-self before cancelling. Requests hold it weakly, but the poll
// callback keeps it locked while handlers run, so if a handler destroys the service, the null
// inside is what tells that callback to stop.
LongPollService::~LongPollService() {
    *alive_ = nullptr;
    for (auto id : pending_) {
        Http::Cancel(id);
    }
    if (inFlight_) {
        Http::Cancel(request_);
    }
}

// Reads the cursor as a number. Text that does not begin with one gives 0, meaning not connected
// yet.
std::int64_t LongPollService::Token() const {
    std::int64_t out = 0;
    std::from_chars(token_.data(), token_.data() + token_.size(), out);
    return out;
}

void LongPollService::RewindTo(std::int64_t token) {
    if (token <= 0) {
        return;
    }
    // Keeps the earliest point asked for: 500, then 300, then 400 leaves 300. The counter goes up
    // each time, so TakeAnswer can tell whether a request came after its poll had started.
    rewindTo_ = rewindTo_ == 0 ? token : std::min(rewindTo_, token);
    ++rewinds_;
}

void LongPollService::Subscribe(const std::string& channel) {
    if (!channels_.insert(channel).second) {
        return;
    }
    // A channel's messages count from its subscription: those after the poll's cursor (or,
    // before the first connect, after the connect).
    if (inFlight_ && polledFrom_ > 0) {
        // The poll out now does not carry the channel, and its answer moves the cursor on past
        // whatever the channel gets meanwhile: the next poll reads again from where it read.
        delivered_.emplace(channel, polledFrom_);
        // For example, with a poll out from 100 whose answer moves the cursor to 150, the next
        // poll still starts at 100. Other channels skip what they already had through their own
        // delivered_ entries.
        RewindTo(polledFrom_);
    } else if (Token() > 0) {
        delivered_.emplace(channel, Token());
    }
}

void LongPollService::SubscribeSince(const std::string& channel, std::int64_t since) {
    if (since <= 0) {
        Subscribe(channel);
        return;
    }
    channels_.insert(channel);
    auto& last = delivered_[channel];
    // The higher value wins, so a channel already read up to 400 and asked for again since 300
    // does not repeat messages.
    last = std::max(last, since);
    // Messages from `since` on may lie behind the cursor (or before the first connect): the next
    // poll reads from there, and what the other channels had is not delivered again.
    RewindTo(since);
}

void LongPollService::Unsubscribe(const std::string& channel) {
    channels_.erase(channel);
    // Forgetting both entries lets a later subscription be announced again and start from the
    // cursor of that time.
    connected_.erase(channel);
    delivered_.erase(channel);
    // The next poll leaves the channel out: nothing more to wait for.
    if (onDisconnect_) {
        // Called directly, not from Pump, and last, after the service's own state is up to date.
        onDisconnect_("disconnected " + channel);
    }
}

bool LongPollService::IsSubscribed(const std::string& channel) const {
    return channels_.count(channel) != 0;
}

void LongPollService::Pump() {
    // One poll at a time; after a failure, none starts until retryAt_ has passed.
    if (!inFlight_ && !channels_.empty() && RealSeconds() >= retryAt_) {
        Poll();
    }
}

// Records what this poll asks for, since channels and rewinds may change before its answer
// arrives. TakeAnswer compares that record with the state it finds.
LongPollService::PollStart LongPollService::StartPoll() {
    PollStart poll;
    for (const auto& c : channels_) {
        poll.channels += (poll.channels.empty() ? "" : ",") + c;
    }
    // The first poll connects (so every channel has a cursor); later ones read from a rewind
    // that lies behind the cursor.
    const std::int64_t at = Token();
    // With the cursor at 500 and a rewind to 300, the poll starts from 300; a rewind to 600 is
    // ignored. With the cursor at 0, it sends 0 and the rewind waits for the poll after the
    // connect.
    const std::int64_t from = at > 0 && rewindTo_ > 0 && rewindTo_ < at ? rewindTo_ : at;
    poll.token = std::to_string(from);
    poll.rewind = rewinds_;
    polledFrom_ = from;
    inFlight_ = true;
    return poll;
}

void LongPollService::Poll() {
    const PollStart poll = StartPoll();
    Http::Request request;
    request.method = "GET";
    request.url = base_ + "/dev/push?channels=" + Escape(poll.channels) + "&tt=" + poll.token +
                  "&uuid=" + Escape(userId_) + "&auth=" + Escape(auth_) + KeyQuery(false);
    request.timeoutSeconds = 60;
    request.holdsRealTime = false;
    // Held weakly, so an answer arriving after the service is gone is dropped instead of touching
    // it.
    std::weak_ptr<LongPollService*> owner = alive_;
    request_ = Http::SendAsync(std::move(request), [owner, poll](const Http::Response& r) {
        auto alive = owner.lock();
        if (!alive || !*alive) {
            return;
        }
        LongPollService& self = **alive;
        auto value = r.status == 200 ? Json::TryParse(r.body) : std::nullopt;
        if (!value || !value->is_object()) {
            // The cursor and any rewind are left alone, so the retry reads from the same place.
            // The flag and the delay are set before onError_, so a handler that calls Reconnect
            // can override them.
            self.inFlight_ = false;
            // The service is down or refused: try again a little later.
            self.retryAt_ = RealSeconds() + 1.0;
            if (r.status != 0) {
                Debug::LogWarning("push channel refused with status " + std::to_string(r.status));
            }
            if (self.onError_) {
                self.onError_(r.status != 0 ? "push channel refused with status " + std::to_string(r.status)
                                            : "push channel unreachable");
            }
            return;
        }
        self.TakeAnswer(poll, r.body);
    });
}

void LongPollService::TakeAnswer(const PollStart& poll, const std::string& body) {
    inFlight_ = false;
    auto value = Json::TryParse(body);
    if (!value || !value->is_object()) {
        return;
    }
    const bool connecting = poll.token == "0";
    // If Subscribe asked for a rewind while the poll was out, the counts differ and the rewind is
    // kept for the next poll. A connect never clears it, because it read from 0.
    if (!connecting && poll.rewind == rewinds_) {
        // The poll read from every rewind asked for.
        rewindTo_ = 0;
    }
    std::weak_ptr<LongPollService*> owner = alive_;
    auto gone = [&owner] {
        auto alive = owner.lock();
        return !alive || !*alive;
    };
    const auto& o = value->as_object();
    if (auto tt = o.find("tt"); tt != o.end() && tt->value().is_string()) {
        // The cursor moves before any handler runs, so a channel subscribed from a handler starts
        // after this answer.
        token_ = std::string(tt->value().as_string());
    }
    if (connecting) {
        // The channels the connect carried start from it.
        for (std::size_t at = 0; at <= poll.channels.size();) {
            // Walks the comma-separated list: "a,b" gives "a" at position 0 and "b" at 2, then
            // stops at 4. An empty list gives nothing.
            const std::size_t comma = std::min(poll.channels.find(',', at), poll.channels.size());
            if (comma > at) {
                // emplace keeps an earlier start set by SubscribeSince: 300 stays 300 even when
                // the connect answers 500.
                delivered_.emplace(poll.channels.substr(at, comma - at), Token());
            }
            at = comma + 1;
        }
    }
    // Copied: a connect handler may subscribe or unsubscribe.
    const std::set<std::string> channels = channels_;
    for (const auto& c : channels) {
        // Insertion into connected_ succeeds once per channel until Unsubscribe, Reconnect or
        // Resubscribe removes it, so later polls do not announce it again.
        if (IsSubscribed(c) && connected_.insert(c).second && onConnect_) {
            onConnect_(c);
            // The handler may have destroyed the service, and members must not be touched after
            // that. The parsed answer is local and stays valid.
            if (gone()) {
                return;
            }
        }
    }
    auto list = o.find("messages");
    if (list == o.end() || !list->value().is_array()) {
        return;
    }
    for (const auto& m : list->value().as_array()) {
        if (!m.is_object()) {
            continue;
        }
        const auto& mo = m.as_object();
        Message message;
        if (auto c = mo.find("channel"); c != mo.end() && c->value().is_string()) {
            message.channel = std::string(c->value().as_string());
        }
        if (auto t = mo.find("text"); t != mo.end() && t->value().is_string()) {
            message.text = std::string(t->value().as_string());
        }
        message.timetoken = ReadToken(mo.if_contains("tt"));
        if (!IsSubscribed(message.channel)) {
            continue;
        }
        // Once per message: a token at or below the channel's last delivered one came before.
        auto& last = delivered_[message.channel];
        // With 200 delivered last, tokens 150 and 200 are skipped and 250 goes through. A message
        // without a token reads as 0 and is not filtered.
        if (message.timetoken != 0 && message.timetoken <= last) {
            continue;
        }
        // Updated before the handler runs, which may unsubscribe the channel and erase the entry
        // that last refers to.
        last = std::max(last, message.timetoken);
        if (onMessage_) {
            onMessage_(message);
            if (gone()) {
                return;
            }
        }
    }
}

void LongPollService::Send(const std::string& method, const std::string& url, const std::string& body,
                           std::function<void(long status, const std::string& body)> done) {
    Http::Request request;
    request.method = method;
    request.url = url;
    request.body = body;
    request.timeoutSeconds = 45;
    std::weak_ptr<LongPollService*> owner = alive_;
    // The id is known once SendAsync returns, but the callback needs it, so both share this cell.
    // The callback must not run before the insert into pending_ below.
    const auto id = std::make_shared<Http::RequestId>(0);
    *id = Http::SendAsync(std::move(request), [owner, done, id](const Http::Response& r) {
        auto alive = owner.lock();
        if (!alive || !*alive) {
            return;
        }
        (*alive)->pending_.erase(*id);
        // Runs after the id has left pending_, with no use of the service afterwards, so done may
        // reconnect or destroy it.
        if (done) {
            done(r.status, r.body);
        }
    });
    pending_.insert(*id);
}

void LongPollService::Publish(const std::string& channel, const std::string& text, PublishDone done) {
    Send("POST",
         base_ + "/dev/pubsub/publish/" + Escape(channel) + "?uuid=" + Escape(userId_) +
             "&auth=" + Escape(auth_) + KeyQuery(true),
         text, [done](long status, const std::string& body) {
             if (!done) {
                 return;
             }
             auto value = Json::TryParse(body);
             const Json::Object* o = value && value->is_object() ? &value->as_object() : nullptr;
             // Success needs both status 200 and a JSON object. Otherwise the server's own "error"
             // text is preferred to the general one.
             if (status == 200 && o) {
                 done(true, ReadToken(o->if_contains("tt")), "");
                 return;
             }
             std::string error = "publish refused with status " + std::to_string(status);
             if (o) {
                 if (const auto* e = o->if_contains("error"); e && e->is_string()) {
                     error = std::string(e->as_string());
                 }
             }
             done(false, 0, error);
         });
}

void LongPollService::History(const HistoryQuery& query, HistoryDone done) {
    // Bounds go out unchanged, negative "not set" values included; the selection is left to the
    // server, and a successful body is passed on unparsed.
    const std::string url = base_ + "/dev/pubsub/history?channel=" + Escape(query.channel) +
                            "&start=" + std::to_string(query.start) + "&end=" + std::to_string(query.end) +
                            "&count=" + std::to_string(query.count) +
                            "&reverse=" + (query.reverse ? "1" : "0") +
                            "&include_token=" + (query.includeToken ? "1" : "0") +
                            "&uuid=" + Escape(userId_) + "&auth=" + Escape(auth_) + KeyQuery(false);
    Send("GET", url, "", [done](long status, const std::string& body) {
        if (done) {
            done(status == 200, status == 200 ? body : "history refused with status " + std::to_string(status));
        }
    });
}

void LongPollService::Time(TimeDone done) {
    Send("GET", base_ + "/dev/pubsub/time", "", [done](long status, const std::string& body) {
        // The body is parsed on status 200 alone, and a reply that is not an object counts as a
        // failure.
        auto value = status == 200 ? Json::TryParse(body) : std::nullopt;
        const bool ok = value && value->is_object();
        if (done) {
            done(ok, ok ? ReadToken(value->as_object().if_contains("tt")) : 0,
                 ok ? std::string() : "time request failed with status " + std::to_string(status));
        }
    });
}

void LongPollService::Reconnect() {
    for (auto id : pending_) {
        Http::Cancel(id);
    }
    pending_.clear();
    if (inFlight_) {
        Http::Cancel(request_);
        inFlight_ = false;
    }
    // Makes each channel announce its connection again. The cursor, subscriptions and delivered
    // tokens stay, so polling resumes where it was.
    connected_.clear();
    // Lifts any wait after a failure, so the next Pump can poll at once.
    retryAt_ = 0;
}

void LongPollService::Resubscribe(const std::vector<std::string>& channels) {
    for (const auto& c : channels) {
        channels_.insert(c);
        // The named channels are announced again with the next successful poll; others keep their
        // connected state.
        connected_.erase(c);
    }
    if (inFlight_) {
        // The next poll carries the whole list at once, from the same token: what the cancelled
        // poll would have brought comes with it, once.
        Http::Cancel(request_);
        inFlight_ = false;
    }
}

} // namespace Engine::PubSub
