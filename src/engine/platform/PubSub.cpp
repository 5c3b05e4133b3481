#include "engine/platform/PubSub.h"

#include <cctype>
#include <chrono>

#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/WebRequest.h"

namespace Engine::PubSub {

namespace {
std::int64_t NowToken() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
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
} // namespace

void LocalService::Subscribe(const std::string& channel) {
    std::lock_guard lock(mutex_);
    if (channels_.insert(channel).second) {
        toConnect_.push_back(channel);
    }
}

void LocalService::Unsubscribe(const std::string& channel) {
    std::lock_guard lock(mutex_);
    channels_.erase(channel);
}

bool LocalService::IsSubscribed(const std::string& channel) const {
    std::lock_guard lock(mutex_);
    return channels_.count(channel) != 0;
}

void LocalService::Publish(const std::string& channel, const std::string& text) {
    std::lock_guard lock(mutex_);
    lastToken_ = std::max(lastToken_ + 1, NowToken());
    queue_.push_back(Message{channel, text, lastToken_});
}

void LocalService::Pump() {
    std::vector<std::string> connect;
    std::deque<Message> messages;
    {
        std::lock_guard lock(mutex_);
        connect.swap(toConnect_);
        messages.swap(queue_);
    }
    for (const auto& channel : connect) {
        if (onConnect_) {
            onConnect_(channel);
        }
    }
    for (const auto& m : messages) {
        if (onMessage_ && IsSubscribed(m.channel)) {
            onMessage_(m);
        }
    }
}

LongPollService::LongPollService(std::string baseUrl, std::string authKey)
    : base_(std::move(baseUrl)), auth_(std::move(authKey)), alive_(std::make_shared<LongPollService*>(this)) {
    while (!base_.empty() && base_.back() == '/') {
        base_.pop_back();
    }
}

LongPollService::~LongPollService() {
    *alive_ = nullptr;
    if (inFlight_) {
        Http::Cancel(request_);
    }
}

void LongPollService::Subscribe(const std::string& channel) {
    channels_.insert(channel);
}

void LongPollService::Unsubscribe(const std::string& channel) {
    channels_.erase(channel);
    connected_.erase(channel);
}

bool LongPollService::IsSubscribed(const std::string& channel) const {
    return channels_.count(channel) != 0;
}

void LongPollService::Pump() {
    if (!inFlight_ && !channels_.empty() && RealSeconds() >= retryAt_) {
        Poll();
    }
}

void LongPollService::Poll() {
    std::string list;
    for (const auto& c : channels_) {
        list += (list.empty() ? "" : ",") + c;
    }
    Http::Request request;
    request.method = "GET";
    request.url = base_ + "/dev/push?channels=" + Escape(list) + "&tt=" + token_ + "&uuid=" + Escape(userId_) +
                  "&auth=" + Escape(auth_);
    request.timeoutSeconds = 60;
    request.holdsRealTime = false;
    inFlight_ = true;
    std::weak_ptr<LongPollService*> owner = alive_;
    request_ = Http::SendAsync(std::move(request), [owner](const Http::Response& r) {
        auto alive = owner.lock();
        if (!alive || !*alive) {
            return;
        }
        LongPollService& self = **alive;
        self.inFlight_ = false;
        auto value = r.status == 200 ? Json::TryParse(r.body) : std::nullopt;
        if (!value || !value->is_object()) {
            // The service is down or refused: try again a little later.
            self.retryAt_ = RealSeconds() + 1.0;
            if (r.status != 0) {
                Debug::LogWarning("push channel refused with status " + std::to_string(r.status));
            }
            return;
        }
        const auto& o = value->as_object();
        if (auto tt = o.find("tt"); tt != o.end() && tt->value().is_string()) {
            self.token_ = std::string(tt->value().as_string());
        }
        for (const auto& c : self.channels_) {
            if (self.connected_.insert(c).second && self.onConnect_) {
                self.onConnect_(c);
            }
        }
        if (auto list = o.find("messages"); list != o.end() && list->value().is_array()) {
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
                if (auto t = mo.find("tt"); t != mo.end() && t->value().is_string()) {
                    message.timetoken = std::stoll(std::string(t->value().as_string()));
                }
                if (self.onMessage_ && self.IsSubscribed(message.channel)) {
                    self.onMessage_(message);
                }
                if (!*alive) {
                    return;
                }
            }
        }
    });
}

} // namespace Engine::PubSub
