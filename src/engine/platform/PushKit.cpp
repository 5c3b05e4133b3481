/*
 * Turns lines of JSON text into messages and raises them, with the device token, through two
 * process-wide events. DeliverDevicePushes drives the path: token first, then file text,
 * ParsePushLines, and one ReceiveMessage per message, each running before the next. The support
 * half is separate: nothing here passes it a token or message, so event listeners have to do that.
 * State on both sides sits in function-local statics, created at first use and shared by all
 * callers, with no locking of its own.
 */
#include "engine/platform/PushKit.h"

#include <filesystem>
#include <sstream>

#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace Engine::PushKit {

namespace {
DependencyStatus& Status() {
    static DependencyStatus status = DependencyStatus::Available;
    return status;
}
} // namespace

void SetDependencyStatus(DependencyStatus status) {
    Status() = status;
}

// The callback runs before this returns, so whatever it uses must be ready before the call; an
// empty callback is ignored.
void CheckAndFixDependencies(const std::function<void(DependencyStatus)>& done) {
    if (done) {
        done(Status());
    }
}

Event<const std::string&>& tokenReceived() {
    static Event<const std::string&> event;
    return event;
}

Event<const Message&>& messageReceived() {
    static Event<const Message&> event;
    return event;
}

void ReceiveToken(const std::string& token) {
    tokenReceived().Invoke(token);
}

void ReceiveMessage(const Message& message) {
    messageReceived().Invoke(message);
}

std::vector<Message> ParsePushLines(const std::string& text, int* skipped) {
    std::vector<Message> out;
    int left = 0;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the blank check, so the number in a warning matches the line in the file.
        ++number;
        // Blank lines are passed over without raising the skipped count; "\r" is included so that
        // an empty line with a Windows ending counts as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        std::string error;
        const std::optional<Json::Value> value = Json::TryParse(line, &error);
        if (!value || !value->is_object()) {
            Debug::LogWarning("push line " + std::to_string(number) + " is not a JSON object" +
                              (error.empty() ? std::string() : ": " + error));
            ++left;
            continue;
        }
        Message message;
        for (const auto& [key, member] : value->as_object()) {
            const std::string name(key);
            // A string goes in without its quotes, any other value as its JSON text: {"from": "a",
            // "title": "Hi", "n": 5} gives from "a" and data title "Hi", n "5".
            const std::string shown = member.is_string() ? std::string(member.as_string()) : Json::ToText(member);
            if (name == "from") {
                message.from = shown;
            } else {
                message.data[name] = shown;
            }
        }
        // Checked after the conversion to text, so a title of 7 passes as "7", while an empty
        // string is refused.
        const auto title = message.data.find("title");
        if (title == message.data.end() || title->second.empty()) {
            Debug::LogWarning("push line " + std::to_string(number) + " has no title: skipped");
            ++left;
            continue;
        }
        out.push_back(std::move(message));
    }
    if (skipped) {
        *skipped = left;
    }
    return out;
}

int DeliverDevicePushes(const std::string& folder) {
    // Raised ahead of the early returns, so listeners get the token even when no push is waiting;
    // they must be attached before this call.
    ReceiveToken("desktop-" + Device::UniqueIdentifier());
    const std::string path = (std::filesystem::path(folder) / "pushes.jsonl").string();
    // An empty folder would make the path a plain "pushes.jsonl" in the working directory, hence
    // the separate test.
    if (folder.empty() || !Files::Exists(path)) {
        return 0;
    }
    std::string text;
    try {
        text = Files::ReadAllText(path);
        // Emptied before delivery: a push that makes the game stop is not delivered again.
        Files::WriteAllText(path, "");
    } catch (const std::exception& error) {
        // Reached when either the read or the emptying throws; nothing is delivered in both cases.
        Debug::LogWarning(std::string("the device's pushes cannot be read: ") + error.what());
        return 0;
    }
    const std::vector<Message> messages = ParsePushLines(text);
    for (const Message& message : messages) {
        ReceiveMessage(message);
    }
    return int(messages.size());
}

} // namespace Engine::PushKit

namespace Engine::SupportKit {

namespace {
std::string& Token() {
    static std::string token;
    return token;
}
std::vector<std::map<std::string, std::string>>& Pushed() {
    static std::vector<std::map<std::string, std::string>> pushed;
    return pushed;
}
struct Kit {
    bool installed = false;
    int faqs = 0;
    CustomFields lastFields;
};
Kit& State() {
    static Kit kit;
    return kit;
}
} // namespace

void Install(const std::string& apiKey, const std::string& domain, const std::string& appId) {
    // The account values are settings; the stand-in keeps none of them.
    (void)apiKey, (void)domain, (void)appId;
    State().installed = true;
}

bool installed() {
    return State().installed;
}

// The count adds up over calls, while the fields of the latest call replace the earlier ones.
void ShowFAQs(const CustomFields& fields) {
    ++State().faqs;
    State().lastFields = fields;
}

int faqsShown() {
    return State().faqs;
}

const CustomFields& lastFAQFields() {
    return State().lastFields;
}

void RegisterDeviceToken(const std::string& token) {
    Token() = token;
}

void HandlePushNotification(const std::map<std::string, std::string>& data) {
    Pushed().push_back(data);
}

const std::string& deviceToken() {
    return Token();
}

const std::vector<std::map<std::string, std::string>>& pushedMessages() {
    return Pushed();
}

// References handed out by the getters stay valid and show the emptied state.
void Reset() {
    State() = Kit{};
    Token().clear();
    Pushed().clear();
}

} // namespace Engine::SupportKit
